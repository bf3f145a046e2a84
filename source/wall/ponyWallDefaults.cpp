/*
 * Holds the defaults for new pony walls, fits their wall type indexes to the plan's list and
 * streams them. The fitting happens only in the constructor that takes plan defaults; copying,
 * reading and the setters store indexes unchecked.
 */
#include "wall/ponyWallDefaults.h"

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"

ponyWallDefaults::ponyWallDefaults(genPlanInfo* planInfo) : lowerWallHeight(48 * gStepsPerInch)
{
    if (planInfo == nullptr) {
        return;
    }
    // The types must exist before the count is used below, or both indexes would be cut to 0.
    if (planInfo->getWallTypeCount() == 0) {
        planInfo->ensureWallTypes(-1);
    }
    // With two wall types last is 1, so the indexes 1 and 2 both become 1; the lower bound 0 keeps
    // an empty list from giving -1.
    const int32_t last = std::max(planInfo->getWallTypeCount() - 1, 0);
    upperWallTypeIndex = static_cast<int16_t>(std::min<int32_t>(upperWallTypeIndex, last));
    lowerWallTypeIndex = static_cast<int16_t>(std::min<int32_t>(lowerWallTypeIndex, last));
}

ponyWallDefaults::ponyWallDefaults(const ponyWallDefaults& other)
    : lobject(other),
      alignment(other.alignment),
      upperWallTypeIndex(other.upperWallTypeIndex),
      lowerWallTypeIndex(other.lowerWallTypeIndex),
      lowerWallHeight(other.lowerWallHeight),
      keepOpeningsOffSplit(other.keepOpeningsOffSplit)
{
}

baseIOStream& ponyWallDefaults::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the defaults without data: such
    // a record keeps them.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    // Old layouts kept the indexes in 32 bits, of which the low 16 count.
    auto readIndex = [&] {
        return v >= kVersionPonyIndexesShort ? stream.readInt16() : static_cast<int16_t>(stream.readUInt32() & 0xFFFF);
    };
    // Values go into locals first, so a read that throws midway leaves no mix of old and new
    // settings.
    const int32_t readAlignment = stream.readInt32();
    const int16_t upper = readIndex();
    const int16_t lower = readIndex();
    const int32_t height = stream.readInt32();
    // A file too old to hold the switch leaves the current setting in place.
    const uint8_t keepOff = v >= kVersionPonyOpeningsOffSplit ? stream.readUInt8() : keepOpeningsOffSplit;
    alignment = readAlignment;
    upperWallTypeIndex = upper;
    lowerWallTypeIndex = lower;
    lowerWallHeight = height;
    keepOpeningsOffSplit = keepOff;
    return stream;
}

baseIOStream& ponyWallDefaults::write(baseIOStream& stream)
{
    lobject::write(stream);
    // Order and widths follow the newest branch of read(): 4 + 2 + 2 + 4 + 1 = 13 bytes.
    stream.writeInt32(alignment);
    stream.writeInt16(upperWallTypeIndex);
    stream.writeInt16(lowerWallTypeIndex);
    stream.writeInt32(lowerWallHeight);
    stream.writeUInt8(keepOpeningsOffSplit);
    return stream;
}
