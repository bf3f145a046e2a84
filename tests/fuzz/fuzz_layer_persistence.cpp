// Layers on streams: the main layer group with its sets, a plain group, one
// set in today's form and as an old record, the preset names, and the layer
// records of old record files.
//
// Input: two bytes of stream version, one byte choosing the reader, then the
// stream.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/GroupOwner.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/LegacyLayerRecords.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"

namespace {

enum Reader : uint8_t {
    kMainGroup,
    kPlainGroup,
    kSet,
    kSetRecord,
    kPresetNames,
    kLegacyRecords,
    kReaderCount
};

constexpr int kLegacyTypes[] = {kLayerSetRecord, kOldLayerTableRecord, kOldLayerNamesRecord, kLayerNamesRecord,
                                kActiveLayerSetRecord};

void read(uint8_t reader, baseIOStream& stream, uint8_t extra)
{
    using testing_support::MainGroupOwner;
    switch ((reader & 0x0F) % kReaderCount) {
    case kMainGroup: {
        MainGroupOwner owner(false);
        owner.mMain.read(stream);
        owner.mMain.repairSetNameAfterRead();
        break;
    }
    case kPlainGroup: {
        MainGroupOwner owner(true);
        layerGroup group(&owner);
        group.read(stream);
        group.repairSetNameAfterRead();
        break;
    }
    case kSet: {
        layerSet set;
        set.read(stream);
        set.makeNamesUnique();
        break;
    }
    case kSetRecord: {
        layerSet set;
        set.readFromRecord(stream);
        break;
    }
    case kPresetNames: {
        layerSetDefaults names = layerSetDefaults::emptyForReading();
        names.read(stream);
        break;
    }
    case kLegacyRecords: {
        MainGroupOwner owner(true);
        const int type = kLegacyTypes[extra % std::size(kLegacyTypes)];
        owner.mMain.readLegacyRecord(stream, type);
        owner.mMain.endLegacyRecords();
        break;
    }
    }
}

std::vector<uint8_t> seed(uint8_t reader, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out{reader};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return fuzz::withVersion(kVersionNewest, out);
}

template <class Write>
std::vector<uint8_t> written(Write write)
{
    memoryBufferIOStream out;
    write(out);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kVersionBytes + 1) {
        return 0;
    }
    const uint8_t reader = data[fuzz::kVersionBytes];
    const uint8_t extra = reader >> 4;
    memoryBufferIOStream stream(std::vector<uint8_t>(data + fuzz::kVersionBytes + 1, data + size));
    stream.setVersion(fuzz::versionOf(data, size));
    try {
        read(reader, stream, extra);
    } catch (const baseIOStream::exception&) {
    } catch (const std::exception&) {
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    testing_support::MainGroupOwner plan;
    plan.mMain.createPresetSet(kCameraViewSet, "Camera View Set", false);
    plan.mMain.findSet("Camera View Set")->addLayer(33, "Deck", 2);
    plan.mMain.setCurrentSet("Camera View Set");
    seeds.add("main-group", seed(kMainGroup, written([&](baseIOStream& s) { plan.mMain.write(s); })));

    layerGroup floor(&plan);
    floor.setCurrentSet("Camera View Set");
    seeds.add("plain-group", seed(kPlainGroup, written([&](baseIOStream& s) { floor.write(s); })));

    layerSet set;
    set.addLayer(40, "Deck", 4);
    set.addLayer(-3, "Roof Planes", 1);
    const std::vector<uint8_t> setBytes = written([&](baseIOStream& s) { set.write(s); });
    seeds.add("set", seed(kSet, setBytes));
    seeds.add("set-record", seed(kSetRecord, setBytes));
    seeds.add("preset-names", seed(kPresetNames, written([&](baseIOStream& s) { layerSetDefaults().write(s); })));
    for (uint8_t i = 0; i < std::size(kLegacyTypes); ++i) {
        seeds.add("legacy-" + std::to_string(i), seed(uint8_t(kLegacyRecords | (i << 4)), setBytes));
    }
}
