// The roof sections of the oldest designs, one record file per floor: opened
// as a user opens them, each joins the roof master of the document's roof
// defaults in the slot it was stored in; a damaged one is told once and left
// out, and the records after it are read.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/PlacedBytes.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"

namespace {

constexpr int16_t kRoofSectionRecord = 53;
// A section of no slot: it belongs to no build.
constexpr int32_t kNoSlot = -1;

// A section of the record files' version with no edges, at the height and
// in the slot: zeros but for those, whose places are found by reading the
// record as the floor does.
std::vector<uint8_t> roofSectionRecord(double height, int32_t slot)
{
    const int16_t v = old_room_record::kVersion;
    std::vector<uint8_t> record = old_wall_record::zeroRecord(v, [](baseIOStream& s) { roofSec().read(s); });
    // The section's own part follows its polyline part: its flags, then its
    // height.
    const size_t heightAt =
        testing_support::emptyPartAt(v, [](baseIOStream& s) { roofSec().polyLineS::read(s); }).size() + 2;
    testing_support::ByteBuilder value;
    value.f64(height);
    old_room_record::putAt(record, heightAt, value.get());
    testing_support::ByteBuilder number;
    number.i32(slot);
    return testing_support::placedWhereRead(record, number.get(), heightAt, [&](const auto& tried) {
        return testing_support::readsAs<roofSec>(tried, v, [&](const roofSec& probe, const baseIOStream& in) {
            return probe.getPictureIndex() == slot && probe.getHeight() == height && in.remaining() == 0;
        });
    });
}

// The heights of the roof master's sections by slot; -1 for an empty slot;
// empty without a master.
std::vector<double> sectionHeights(plan& floor)
{
    std::vector<double> heights;
    roofParms* defaults = floor.getRoofDefaults();
    roofMaster* master = defaults != nullptr ? defaults->getRoofMaster() : nullptr;
    if (master == nullptr) {
        return heights;
    }
    for (int32_t i = 0; i < master->getSections().size(); ++i) {
        const roofSec* section = master->getSections().getAt(i);
        heights.push_back(section != nullptr ? section->getHeight() : -1.0);
        if (section != nullptr) {
            EXPECT_EQ(section->getOwnerMaster(), master);
            EXPECT_EQ(section->getPictureIndex(), i);
        }
    }
    return heights;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyRoofSectionRecord, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = roofSectionRecord(96.0, 2);
    roofSec read;
    EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
    EXPECT_EQ(read.getHeight(), 96.0);
    EXPECT_EQ(read.getPictureIndex(), 2);
}

// Whole, a section joins the roof master in its slot; cut, it is told once
// and left out; a section read after another takes its own slot; one of no
// slot is left out.
TEST(LegacyRoofSectionRecord, ASectionJoinsTheRoofMasterInItsSlotAndADamagedOneIsToldAndLeftOut)
{
    const std::vector<uint8_t> eaves = roofSectionRecord(96.0, 2);
    struct Case {
        old_room_record::RecordCase records;
        std::vector<double> heights;
    };
    std::vector<Case> cases;
    for (const old_room_record::RecordCase& c : old_room_record::wholeAndCutCases(kRoofSectionRecord, eaves)) {
        cases.push_back({c, c.keepsWhole ? std::vector<double>{-1.0, -1.0, 96.0} : std::vector<double>{}});
    }
    const std::vector<uint8_t> ridge = roofSectionRecord(150.0, 0);
    cases.push_back({{"two sections", {{kRoofSectionRecord, eaves}, {kRoofSectionRecord, ridge}}, 0, true},
                     {150.0, -1.0, 96.0}});
    cases.push_back({{"a section of no slot", {{kRoofSectionRecord, roofSectionRecord(96.0, kNoSlot)}}, 0, false}, {}});
    for (const Case& c : cases) {
        old_room_record::openEachCase(kRoofSectionRecord, {c.records},
                                      [&c](const old_room_record::RecordCase&, old_room_record::OldRoomDesign&,
                                           plan& floor) { EXPECT_EQ(sectionHeights(floor), c.heights); });
    }
}
