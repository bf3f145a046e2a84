// The layer records of the oldest designs, one record file per floor: opened
// as a user opens them, the layer sets, their named layers and the name of
// the current set become the document's; a damaged record is told once and
// the rest of the run and of the floor read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LayerRecordBytes.h"
#include "common/OldRoomDesign.h"
#include "common/OldWallFloorFile.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"

namespace {

// A version whose layer sets come as records of their own.
constexpr int16_t kLayerRecordsVersion = 400;
constexpr int16_t kSetRecord = 77;
constexpr int16_t kNamedLayersRecord = 231;
constexpr int16_t kCurrentSetRecord = 232;
constexpr int16_t kLayerGroupRecord = 256;

std::vector<uint8_t> layerRecordBytes(const layer_bytes::LayerPersistenceBytes& bytes)
{
    return bytes.data;
}

// A design of the version whose layer sets come as records.
struct OldLayerDesign : old_room_record::OldDesignFolder {
    OldLayerDesign() : OldDesignFolder("legacylayers", false) {}

    plan* open(const old_room_record::Records& after)
    {
        const auto& corners = old_room_record::kRoomCorners;
        return openFloorFile(old_room_record::roomFloorFile(
            corners, old_wall_record::wallsRound(corners, kLayerRecordsVersion), {}, after, kLayerRecordsVersion));
    }
};

} // namespace

// A run of layer records, however it starts, gives the document its set,
// current, with the layers of its named-layer records (seen in the negative
// layers' record, which gives layer -6 another colour than the set's own
// record: the layers 0 and up that no object uses are dropped after
// reading); a damaged record in it is told once, keeps the layers read
// before the damage, and the records after it are read; a run longer than
// the unknown records a pass steps over no longer ends the floor's records.
TEST(LegacyPlanLayerRecords, TheLayerSetsOfTheRecordsBecomeTheDocumentsAndADamagedOneIsToldOnce)
{
    constexpr int kSetsRed = 40;
    constexpr int kNamedRed = 99;
    const std::vector<uint8_t> set = layerRecordBytes(layer_bytes::setRecord400("Old Set", kSetsRed));
    const std::vector<uint8_t> named = layerRecordBytes(layer_bytes::namedLayersRecord400("Porch"));
    const std::vector<uint8_t> negative = layerRecordBytes(layer_bytes::negativeLayersRecord400(kNamedRed));
    const std::vector<uint8_t> current = layerRecordBytes(layer_bytes::activeSetRecord("Old Set"));
    struct Case {
        old_room_record::RecordCase records;
        // The red of layer -6 in the set read.
        int red;
    };
    const auto runWith = [&](const std::vector<uint8_t>& negativeRecord, int namedRecords) {
        old_room_record::Records run = {{kSetRecord, set}};
        for (int i = 0; i < namedRecords; ++i) {
            run.push_back({kNamedLayersRecord, named});
        }
        run.push_back({kNamedLayersRecord, negativeRecord});
        run.push_back({kCurrentSetRecord, current});
        return run;
    };
    old_room_record::Records afterGroupRecord = runWith(negative, 1);
    afterGroupRecord.insert(afterGroupRecord.begin(), {kLayerGroupRecord, {}});
    const std::vector<Case> cases = {
        {{"the run", runWith(negative, 1), 0, true}, kNamedRed},
        {{"the run after its group's record", afterGroupRecord, 0, true}, kNamedRed},
        {{"twelve records of named layers", runWith(negative, 11), 0, true}, kNamedRed},
        // The layers read before the damage stay.
        {{"the negative layers cut by one byte", runWith(old_room_record::cut(negative, 1), 1), 1, false}, kNamedRed},
        {{"the negative layers cut in half", runWith(old_room_record::cut(negative, negative.size() / 2), 1), 1, false},
         kSetsRed},
    };
    for (const Case& c : cases) {
        old_room_record::openEachCase<OldLayerDesign>(
            kSetRecord, {c.records}, [&c](const old_room_record::RecordCase&, OldLayerDesign& f, plan&) {
                MainLayerGroup& layers = f.document.getGenInfo()->getLayerGroup();
                EXPECT_EQ(layers.getCurrentSetName(), "Old Set");
                const std::shared_ptr<const layerSet> read = layers.getLayerSetConst();
                ASSERT_TRUE(read);
                EXPECT_EQ(read->getLegacyNegativeCount(), 30);
                const std::shared_ptr<const layerSpec> cabinets = read->getLayerConst(-6);
                ASSERT_NE(cabinets, nullptr);
                EXPECT_EQ(cabinets->getColor().red, c.red);
            });
    }
}
