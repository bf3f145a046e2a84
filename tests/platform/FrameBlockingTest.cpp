// Blocking rows: the entries of the members they cross, their trimmed ends,
// the entries kept through end moves, the footprint of staggered rows and
// the blocks drawn between the crossed members.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"

namespace {

using BlockingKind = frameBox::Kind;

template <class T = frameBox>
T* addMember(plan& where, const Location2& a, const Location2& b, double width)
{
    auto* member = new T();
    member->setAxis(pvector(a, b));
    member->setWidth(width);
    member->setDepth(9.25);
    member->setEndHeights(96.0, 96.0);
    member->setKind(BlockingKind::isFloor, true);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

// Joists across y = 50 at the given x, and a row along y = 50 from 0 to 100.
struct RowAcross {
    explicit RowAcross(const std::vector<double>& xs, double joistWidth = 1.5, double rowWidth = 1.5)
    {
        for (const double x : xs) {
            joists.push_back(addMember(floor, {x, 0.0}, {x, 100.0}, joistWidth));
        }
        row = addMember<frameBlocking>(floor, {0.0, 50.0}, {100.0, 50.0}, rowWidth);
        row->rebuildEntries();
    }
    std::vector<double> positions() const
    {
        std::vector<double> out;
        for (const blockEntry& e : row->getEntries()) {
            out.push_back(e.position);
        }
        return out;
    }
    UnitSystemGuard units{false};
    plan floor{nullptr};
    std::vector<frameBox*> joists;
    frameBlocking* row = nullptr;
};

TEST(BlockingRow, EntriesAtTheCrossingsAndEndsAtTheMembersNearThem)
{
    RowAcross r({4.0, 24.0, 48.0, 72.0, 97.0});
    // The joists within 6 in of the ends add no entry: the row stops at
    // their facing sides.
    EXPECT_DOUBLE_EQ(r.row->getAxis().getStart().x, 4.75);
    EXPECT_DOUBLE_EQ(r.row->getAxis().getEndPoint(ENDV).x, 96.25);
    ASSERT_EQ(r.row->getEntries().size(), 3u);
    EXPECT_NEAR(r.positions()[0], 24.0 - 4.75, 1e-9);
    EXPECT_NEAR(r.positions()[2], 72.0 - 4.75, 1e-9);
    EXPECT_EQ(r.row->getEntries()[1].memberIndex, 2);
    EXPECT_EQ(r.row->getEntries()[1].width, 1.5);
    EXPECT_EQ(r.row->getSkewAngle(), 0);

    // A joist that has moved is dropped by the check of the plan's rows;
    // a row that is a beam is left alone.
    r.joists[1]->setAxis(pvector(Location2(30.0, 0.0), Location2(30.0, 100.0)));
    r.row->setKind(BlockingKind::isBeam, true);
    validatePlanBlocking(r.floor.getPicture());
    EXPECT_EQ(r.row->getEntries().size(), 3u);
    r.row->setKind(BlockingKind::isBeam, false);
    validatePlanBlocking(r.floor.getPicture());
    EXPECT_EQ(r.row->getEntries().size(), 2u);
    // One whose place in the picture is empty too.
    delete r.floor.getPicture().takeObjectAt(3);
    r.row->validateEntries();
    EXPECT_EQ(r.row->getEntries().size(), 1u);
}

TEST(BlockingRow, NeighboursCloserThanTwoInchesMerge)
{
    // Facing sides 1.9 apart: one entry over both.
    RowAcross close({30.0, 33.4});
    ASSERT_EQ(close.row->getEntries().size(), 1u);
    EXPECT_NEAR(close.row->getEntries()[0].position, (34.15 + 29.25) / 2.0, 1e-9);
    EXPECT_NEAR(close.row->getEntries()[0].width, 1.9 + 3.0, 1e-9);
    RowAcross apart({30.0, 33.6});
    EXPECT_EQ(apart.row->getEntries().size(), 2u);
}

TEST(BlockingRow, SteepCrossingsAndSecondSkewsAddNoEntry)
{
    UnitSystemGuard units(false);
    plan floor(nullptr);
    // 46 degrees off square: |r| above 1.01.
    const double steep = std::tan(46.0 * 3.141592653589793 / 180.0);
    addMember(floor, {40.0 - 50.0 * steep, 0.0}, {40.0 + 50.0 * steep, 100.0}, 1.5);
    // 10 degrees off square, then a square one.
    const double lean = std::tan(10.0 * 3.141592653589793 / 180.0);
    addMember(floor, {60.0 - 50.0 * lean, 0.0}, {60.0 + 50.0 * lean, 100.0}, 1.5);
    addMember(floor, {80.0, 0.0}, {80.0, 100.0}, 1.5);
    auto* row = addMember<frameBlocking>(floor, {0.0, 50.0}, {100.0, 50.0}, 1.5);
    row->rebuildEntries();
    ASSERT_EQ(row->getEntries().size(), 1u);
    EXPECT_NEAR(row->getEntries()[0].position, 60.0, 1e-9);
    EXPECT_EQ(std::abs(row->getSkewAngle()), 600);
}

TEST(BlockingRow, MovingAnEndDropsOrShiftsTheEntries)
{
    RowAcross r({24.0, 48.0, 72.0});
    ASSERT_EQ(r.row->getEntries().size(), 3u);
    // End 1 in past the last crossing.
    r.row->setCorner(ENDV, {70.0, 50.0});
    EXPECT_EQ(r.positions(), (std::vector<double>{24.0, 48.0}));
    // End 0 on by 30: the first is left behind, the other moves back.
    r.row->setCorner(STARTV, {30.0, 50.0});
    ASSERT_EQ(r.positions().size(), 1u);
    EXPECT_NEAR(r.positions()[0], 18.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.row->getLength(), 40.0);
}

TEST(BlockingRow, ARowOffersNoSnapTargetsWhereAMemberWould)
{
    RowAcross r({24.0, 48.0, 72.0});
    const Location2 centre = r.row->getPosition();
    for (const int32_t kind : {0, 1, 2, 17}) {
        SCOPED_TRACE(kind);
        SnapExtensionList rowExtensions;
        Location2 at;
        EXPECT_FALSE(r.row->getSnapGeometry(kind, centre, 100.0, rowExtensions, at));
        EXPECT_TRUE(rowExtensions.empty());
    }
    // The same query on a plain member finds its centre.
    SnapExtensionList extensions;
    Location2 at;
    EXPECT_TRUE(r.joists.front()->getSnapGeometry(2, r.joists.front()->getPosition(), 1.0, extensions, at));
}

TEST(BlockingRow, StaggeredRowsAnswerForTheirDoubledFootprint)
{
    UnitSystemGuard units(false);
    frameBlocking row;
    row.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    row.setWidth(2.0);
    const pvector plain = row.getMemberSide(0);
    EXPECT_DOUBLE_EQ(plain.getStart().y, 1.0);
    row.setKind(BlockingKind::staggeredLeft, true);
    EXPECT_DOUBLE_EQ(row.getMemberSide(0).getStart().y, 1.0);
    row.setKind(BlockingKind::staggeredLeft, false);
    row.setKind(BlockingKind::staggeredRight, true);
    EXPECT_DOUBLE_EQ(row.getMemberSide(0).getStart().y, 2.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(1).getStart().x, 100.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(1).getStart().y, -2.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(2).getStart().y, -2.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(2).getEndPoint(ENDV).y, 2.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(3).getStart().y, 2.0);
    EXPECT_DOUBLE_EQ(row.getMemberSide(4).getLength(), 100.0);
}

TEST(BlockingRow, BlocksAreDrawnInTheGapsBetweenTheMembers)
{
    RowAcross r({60.0, 120.0, 180.0}, 8.0, 12.0);
    r.row->setAxis(pvector(Location2(20.0, 50.0), Location2(220.0, 50.0)));
    r.row->rebuildEntries();
    ASSERT_EQ(r.row->getEntries().size(), 3u);
    const std::vector<std::unique_ptr<frameBox>> blocks = r.row->makeBlocks(false);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_NEAR(blocks[0]->getLength(), 40.0 - 4.0, 1e-9);
    EXPECT_NEAR(blocks[1]->getAxis().getStart().x, 64.0, 1e-9);
    EXPECT_NEAR(blocks[1]->getLength(), 52.0, 1e-9);
    EXPECT_NEAR(blocks[3]->getAxis().getEndPoint(ENDV).x, 220.0, 1e-9);

    draw_test::Scene scene(260, 120);
    r.row->drawObject(scene.context);
    std::set<int32_t> columns;
    for (const auto& [x, y] : scene.target.painted()) {
        columns.insert(x);
    }
    for (const double joist : {60.0, 120.0, 180.0}) {
        EXPECT_EQ(columns.count(int32_t(joist)), 0u) << "no block where a joist crosses, at " << joist;
    }
    for (const int32_t gap : {40, 90, 150, 200}) {
        EXPECT_EQ(columns.count(gap), 1u) << gap;
    }
    // Without entries the row draws whole.
    r.row->setEntries({});
    draw_test::Scene whole(260, 120);
    r.row->drawObject(whole.context);
    std::set<int32_t> wholeColumns;
    for (const auto& [x, y] : whole.target.painted()) {
        wholeColumns.insert(x);
    }
    EXPECT_EQ(wholeColumns.count(120), 1u);
}

} // namespace

// A floor of joists, members at every angle and members alongside the rows,
// crossed by rows square, skewed and past the members' ends: the rows find
// the same entries, ends and skews from an index of the members as walking
// every member, rebuilt one after another in the same picture.
TEST(BlockingRow, RowsAcrossManyMembersFindTheSameEntriesFromTheIndex)
{
    UnitSystemGuard units(false);
    plan floor(nullptr);
    uint32_t seed = 12345;
    const auto next = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * double(seed >> 8) / double(1u << 24);
    };
    for (int k = 0; k < 60; ++k) {
        const double x = 8.0 + 16.0 * k;
        addMember(floor, {x, k % 7 == 0 ? 210.0 : 0.0}, {x, k % 5 == 0 ? 190.0 : 400.0}, 1.5);
    }
    for (int k = 0; k < 150; ++k) {
        const Location2 a{next(0.0, 960.0), next(0.0, 400.0)};
        const double angle = next(0.0, 6.283185307179586);
        const double length = next(20.0, 300.0);
        addMember(floor, a, {a.x + length * std::cos(angle), a.y + length * std::sin(angle)}, next(1.5, 3.5));
    }
    for (int k = 0; k < 10; ++k) {
        const double x = next(0.0, 900.0);
        addMember(floor, {x, 100.0 + next(-1.0, 1.0)}, {x + next(10.0, 80.0), 100.0 + next(-1.0, 1.0)}, 1.5);
    }
    std::vector<frameBlocking*> rows;
    std::vector<pvector> axes;
    for (int k = 0; k < 60; ++k) {
        const double y = 20.0 + 30.0 * (k % 12);
        const double x = next(0.0, 900.0);
        const double rise = k % 3 == 0 ? next(-60.0, 60.0) : 0.0;
        axes.emplace_back(Location2(x, y), Location2(x + next(20.0, 200.0), y + rise));
        rows.push_back(addMember<frameBlocking>(floor, axes.back().getStart(), axes.back().getEndPoint(ENDV), 1.5));
    }
    // A row that grows to the joist past its end, and after it a shallower
    // row (one the first does not brace) across the part it grew by.
    addMember(floor, {2100.0, 0.0}, {2100.0, 200.0}, 1.5);
    axes.emplace_back(Location2(2000.0, 50.0), Location2(2090.0, 50.0));
    rows.push_back(addMember<frameBlocking>(floor, axes.back().getStart(), axes.back().getEndPoint(ENDV), 1.5));
    axes.emplace_back(Location2(2095.0, 20.0), Location2(2095.0, 80.0));
    rows.push_back(addMember<frameBlocking>(floor, axes.back().getStart(), axes.back().getEndPoint(ENDV), 1.5));
    rows.back()->setDepth(2.0);

    struct Found {
        std::vector<blockEntry> entries;
        Location2 start, end;
        int16_t skew = 0;
    };
    const auto rebuildAll = [&](bool fromIndex) {
        for (size_t k = 0; k < rows.size(); ++k) {
            rows[k]->setAxis(axes[k]);
            rows[k]->setSkewAngle(0);
        }
        FramingMemberIndex index(floor.getPicture());
        std::vector<Found> found;
        for (frameBlocking* row : rows) {
            if (fromIndex) {
                row->rebuildEntries(index);
            } else {
                row->rebuildEntries();
            }
            found.push_back({row->getEntries(), row->getAxis().getStart(), row->getAxis().getEndPoint(ENDV),
                             row->getSkewAngle()});
        }
        return found;
    };
    const std::vector<Found> walked = rebuildAll(false);
    const std::vector<Found> indexed = rebuildAll(true);

    size_t entries = 0;
    size_t trimmed = 0;
    size_t skewed = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(indexed[k].entries, walked[k].entries);
        EXPECT_EQ(indexed[k].start, walked[k].start);
        EXPECT_EQ(indexed[k].end, walked[k].end);
        EXPECT_EQ(indexed[k].skew, walked[k].skew);
        entries += walked[k].entries.size();
        trimmed += walked[k].start != axes[k].getStart() || walked[k].end != axes[k].getEndPoint(ENDV) ? 1 : 0;
        skewed += walked[k].skew != 0 ? 1 : 0;
    }
    ASSERT_EQ(walked.back().entries.size(), 1u);
    EXPECT_EQ(walked.back().entries[0].memberIndex, floor.getPicture().getObjectList().size() - 2);
    // The layout reaches every rule: many crossings, ends trimmed, skews.
    EXPECT_GT(entries, 200u);
    EXPECT_GT(trimmed, 20u);
    EXPECT_GT(skewed, 5u);

    // An index of another picture is not taken.
    plan other(nullptr);
    FramingMemberIndex otherIndex(other.getPicture());
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k]->setAxis(axes[k]);
    }
    rows[0]->rebuildEntries(otherIndex);
    EXPECT_EQ(rows[0]->getEntries(), walked[0].entries);
}
