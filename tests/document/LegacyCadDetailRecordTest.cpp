// The CAD details of the oldest designs, one record file per floor: opened
// as a user opens them, a detail joins its floor's details at its number; an
// ordinary detail stored with an upper floor moves to the first floor, and
// the user is told; a wall's detail whose wall never came is let go; a
// damaged one is told once and left out, and the records after it are read.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLineRecordBytes.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "common/CadDetailBytes.h"
#include "common/OldRoomDesign.h"
#include "common/OldWallRecordBytes.h"
#include "common/PlacedBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/plan.h"

namespace {

constexpr int16_t kDetailRecord = 79;
// "The CAD detail %1% was stored with another floor and has been moved to
// the first floor."
constexpr int kMovedToFirstFloor = 272032210;

// The names of a floor's details by number; "" for an empty number.
std::vector<std::string> detailNames(plan* floor)
{
    std::vector<std::string> names;
    if (floor == nullptr) {
        return names;
    }
    SparsePtrArray<cadDetail*>& details = floor->getCadDetails();
    for (int32_t i = 0; i < details.size(); ++i) {
        cadDetail* detail = details.getAt(i);
        names.push_back(detail != nullptr ? detail->getTypeName() : "");
        if (detail != nullptr) {
            EXPECT_EQ(detail->getNumber(), i) << detail->getTypeName();
            EXPECT_EQ(detail->getPlanPtr(), floor) << detail->getTypeName();
        }
    }
    while (!names.empty() && names.back().empty()) {
        names.pop_back();
    }
    return names;
}

} // namespace

// The helper's record reads back as built, to its end.
TEST(LegacyCadDetailRecord, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> bytes = detail_bytes::detailRecord(2, -1, "Wall Detail - 1");
    EXPECT_TRUE(detail_bytes::detailReads(bytes, [&](const cadDetail& d, const baseIOStream& in) {
        return in.tell() == static_cast<int64_t>(bytes.size()) && d.getNumber() == 2 && d.getLink() == -1 &&
               d.getTypeName() == "Wall Detail - 1";
    }));
}

TEST(LegacyCadDetailRecord, ADetailJoinsItsFloorAndAnOrdinaryOneOfAnUpperFloorMovesToTheFirst)
{
    const std::vector<uint8_t> porch = detail_bytes::detailRecord(2, cadDetail::kOrdinaryKind, "Porch");
    const std::vector<uint8_t> cutByOne(porch.begin(), porch.end() - 1);
    const std::vector<uint8_t> half(porch.begin(), porch.begin() + long(porch.size() / 2));
    struct Case {
        const char* what;
        old_room_record::Records first;
        old_room_record::Records upper;
        int damage;
        int moved;
        std::vector<std::string> onFirst;
        std::vector<std::string> onUpper;
    };
    const std::vector<std::string> porchAt2 = {"", "", "Porch"};
    const std::vector<Case> cases = {
        {"on the first floor", {{kDetailRecord, porch}}, {}, 0, 0, porchAt2, {}},
        {"cut by one byte", {{kDetailRecord, cutByOne}}, {}, 1, 0, {}, {}},
        {"cut in half", {{kDetailRecord, half}}, {}, 1, 0, {}, {}},
        {"two of one number", {{kDetailRecord, porch}, {kDetailRecord, detail_bytes::detailRecord(2, 2, "Stair")}}, {}, 0, 0,
         {"Stair", "", "Porch"}, {}},
        {"ordinary, on an upper floor", {}, {{kDetailRecord, porch}}, 0, 1, {"Porch"}, {}},
        {"a framing detail, on an upper floor", {}, {{kDetailRecord, detail_bytes::detailRecord(1, 3, "Framing")}}, 0, 0, {},
         {"", "Framing"}},
        {"a wall's, on an upper floor", {}, {{kDetailRecord, detail_bytes::detailRecord(1, -2, "Wall Detail - 2")}}, 0, 0, {},
         {"", "Wall Detail - 2"}},
        {"a wall's whose wall never came", {}, {{kDetailRecord, detail_bytes::detailRecord(1, -9, "Wall Detail - 9")}}, 0, 0, {},
         {}},
    };
    const auto& corners = old_room_record::kRoomCorners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        old_room_record::OldRoomDesign f;
        f.design.writeBytes(2, old_room_record::roomFloorFile(corners, old_wall_record::wallsRound(corners), {},
                                                              c.upper));
        testing_support::ReportWatch watch(true);
        plan* first = f.open(c.first);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(f.document.getFloorPlan(2), nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kDetailRecord), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kSteppedOver), 2)
            << "the records after it are read, on each floor";
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), c.damage);
        EXPECT_EQ(watch.countCode(kMovedToFirstFloor), c.moved);
        if (c.moved != 0) {
            EXPECT_EQ(watch.count("Porch"), c.moved) << "the user is told which detail moved";
        }
        EXPECT_EQ(detailNames(first), c.onFirst);
        EXPECT_EQ(detailNames(f.document.getFloorPlan(2)), c.onUpper);
    }
}

// Up to 484 a detail's drawing follows it in records of its own: whole, the
// detail joins the floor with the line of its drawing; cut, it is told once
// and left out. Either way the drawing is the detail's, never the floor's,
// and the records after it are read.
TEST(LegacyCadDetailRecord, ADetailWhoseDrawingFollowsItKeepsItAndADamagedOneLeavesNoneOnTheFloor)
{
    constexpr int16_t kDrawingApart = 484;
    constexpr int16_t kDrawingRecord = 98;
    constexpr int16_t kLineRecord = 31;
    // A record of the floor's after the drawing's objects, which ends them:
    // one of a kind the floor still steps over, telling the user once.
    constexpr int16_t kFloorsNextRecord = 216;
    using DrawingApartDesign = old_room_record::OldRoomDesignOfVersion<kDrawingApart>;
    const std::vector<uint8_t> porch =
        detail_bytes::detailRecord(0, cadDetail::kOrdinaryKind, "Porch", kDrawingApart);
    // The unknown records the design gives without the detail.
    int unknownWithout = 0;
    {
        DrawingApartDesign f;
        testing_support::ReportWatch watch(true);
        ASSERT_NE(f.open({}), nullptr);
        unknownWithout = watch.count("314012225");
    }
    for (old_room_record::RecordCase c : old_room_record::wholeAndCutCases(kDetailRecord, porch)) {
        old_room_record::Records records;
        for (const auto& detail : c.records) {
            records.push_back(detail);
            records.emplace_back(kDrawingRecord, poly_bytes::pictureRecord(kDrawingApart, 0));
            records.emplace_back(kLineRecord, poly_bytes::lineRecord(kDrawingApart, 0, 0, 5, 0, 0));
            // The floor's next record, which ends the drawing's objects.
            records.emplace_back(kFloorsNextRecord, std::vector<uint8_t>{});
        }
        c.records = records;
        testing_support::ReportWatch watch(true);
        old_room_record::openEachCase<DrawingApartDesign>(
            kDetailRecord, {c}, [](const old_room_record::RecordCase& one, DrawingApartDesign&, plan& floor) {
                std::vector<size_t> lines;
                SparsePtrArray<cadDetail*>& details = floor.getCadDetails();
                for (int32_t i = 0; i < details.size(); ++i) {
                    if (cadDetail* detail = details.getAt(i)) {
                        EXPECT_EQ(detail->getTypeName(), "Porch");
                        size_t count = 0;
                        for (lobject* object : detail->getPicture().drawingObjects()) {
                            count += dynamic_cast<Line*>(object) != nullptr ? 1 : 0;
                        }
                        lines.push_back(count);
                    }
                }
                EXPECT_EQ(lines, one.keepsWhole ? std::vector<size_t>{1}
                                                : std::vector<size_t>());
                for (lobject* object : floor.getPicture().drawingObjects()) {
                    EXPECT_EQ(dynamic_cast<Line*>(object), nullptr) << "a line of a detail on the floor";
                }
            });
        EXPECT_EQ(watch.count("314012225"), unknownWithout) << c.what << ": a record of the detail met as the floor's";
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kFloorsNextRecord), 1)
            << c.what << ": the floor's record after the drawing is the floor's";
    }
}
