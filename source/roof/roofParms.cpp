#include "roof/roofParms.h"

#include <cstdint>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"

baseIOStream& roofParms::write(baseIOStream& stream)
{
    stream.writeUInt32(mFlagWord);
    stream.writeUInt8(mSwitchByte);
    stream.writeUInt8(mRebuildAllFraming);
    stream.writeInt32(mFloorEntryCount);
    writeFloorParms(stream);
    return stream;
}

void roofParms::writeFloorParms(baseIOStream& stream) const
{
    if (mFloorParms.size() > size_t(INT16_MAX)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The roof settings hold too many floor framing entries.");
    }
    stream.writeInt16(static_cast<int16_t>(mFloorParms.size()));
    for (const auto& [words, held] : mFloorParms) {
        stream.writeUInt8(held ? 1 : 0);
        if (held) {
            for (size_t i = kFirstStoredFloorParmWord; i < kFloorParmWords; ++i) {
                stream.writeInt16(words[i]);
            }
        }
    }
}

std::vector<std::pair<roofParms::FloorParms, bool>> roofParms::readFloorParms(baseIOStream& stream)
{
    const int16_t count = stream.readInt16();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The roof settings hold a negative floor framing count.");
    }
    // Each entry takes at least its presence byte.
    stream.checkCount(count, 1);
    std::vector<std::pair<FloorParms, bool>> entries(static_cast<size_t>(count));
    for (auto& [words, held] : entries) {
        const uint8_t presence = stream.readUInt8();
        if (presence > 1) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A floor framing entry of the roof settings is damaged.");
        }
        held = presence == 1;
        words.fill(0);
        if (held) {
            for (size_t i = kFirstStoredFloorParmWord; i < kFloorParmWords; ++i) {
                words[i] = stream.readInt16();
            }
        }
    }
    return entries;
}

baseIOStream& roofParms::read(baseIOStream& stream)
{
    const uint32_t flags = stream.readUInt32();
    const uint8_t switchByte = stream.readUInt8();
    const uint8_t rebuildAll = stream.getVersion() >= kVersionRoofRebuildAllFraming ? stream.readUInt8() : 0;
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The roof settings hold a negative floor count.");
    }
    std::vector<std::pair<FloorParms, bool>> floorParms;
    if (stream.getVersion() >= kVersionRoofFloorFramingEntries) {
        floorParms = readFloorParms(stream);
    }
    mFlagWord = flags;
    mSwitchByte = switchByte;
    mRebuildAllFraming = rebuildAll;
    mFloorEntryCount = count;
    mFloorParms = std::move(floorParms);
    return stream;
}

namespace {

constexpr int16_t kRoofParmsUnsetMaterial = static_cast<int16_t>(0x8000);
// Asked for a material number beyond the record's, set one there, and asked
// for the default of an index that has none.
constexpr long long kMaterialIndexRead = 314002926;
constexpr long long kMaterialIndexWritten = 314002930;
constexpr long long kMaterialDefaultIndex = 314007997;

} // namespace

int16_t roofParms::getMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolveDefault) const
{
    int16_t number = kRoofParmsUnsetMaterial;
    if (index >= 0 && index < kMaterialCount) {
        number = mMaterials[static_cast<size_t>(index)];
    } else {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialIndexRead);
    }
    if (number != kRoofParmsUnsetMaterial || !resolveDefault) {
        return number;
    }
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
    }
    return getDefaultMaterialNumber(defaults, index);
}

void roofParms::setMaterialNumber(int32_t index, int16_t number)
{
    if (index < 0 || index >= kMaterialCount) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialIndexWritten);
        return;
    }
    mMaterials[static_cast<size_t>(index)] = number;
}

int16_t roofParms::getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index)
{
    if (defaults == nullptr) {
        return kRoofParmsUnsetMaterial;
    }
    int kind = 8;
    switch (index) {
    case 3: case 8: kind = 22; break;
    case 4: case 7: kind = 23; break;
    case 5: case 9: kind = 24; break;
    case 6: case 10: kind = 2; break;
    case 0: case 1: case 2: case 11: kind = 8; break;
    default: reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialDefaultIndex); break;
    }
    return defaults->getDefaultMaterialNumber(kind);
}

double roofParms::getStoredValue(int32_t index) const
{
    if (index < 0 || index >= kStoredValueCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "type < 8");
        return 0.0;
    }
    return mStoredValues[static_cast<size_t>(index)];
}

void roofParms::setStoredValue(int32_t index, double value)
{
    if (index < 0 || index >= kStoredValueCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "type < 8");
        return;
    }
    mStoredValues[static_cast<size_t>(index)] = value;
}
