// The small questions the trim builders and dialogs ask of an opening: its
// own side, the options of a side, its place in mulled units, and the arch
// settings kept legal.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/TestSupport.h"
#include "openings/OpeningWallFixture.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"

namespace {

nwindow* windowAt(mullOpening& unit, double along, double width)
{
    auto made = std::make_unique<nwindow>(nullptr);
    made->setPositionAlong(along);
    made->setWidth(width);
    return static_cast<nwindow*>(unit.addPart(std::move(made)));
}

} // namespace

TEST(OpeningSides, TheOwnSideFollowsTheSideCodeOrForOtherCodesTheFlag)
{
    nwindow window(nullptr);
    struct Case {
        int16_t code;
        bool flag;
        bool side0Own;
        bool side1Own;
    };
    const Case cases[] = {
        {0, false, true, false}, {1, false, false, true}, {2, false, false, false},
        {2, true, true, false},  {3, true, true, false},  {1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " flag " << c.flag);
        window.setSide(c.code);
        window.setStateFlags(opening::kGapsSideByFlag, c.flag);
        EXPECT_EQ(window.isOwnSide(0), c.side0Own);
        EXPECT_EQ(window.isOwnSide(1), c.side1Own);
        // Every per-side bit follows the own side.
        window.setStateFlags(0xFFFFFFFFu & ~opening::kGapsSideByFlag & ~opening::kMulledMemberFlag, false);
        window.setStateFlags(0x800 | 0x100000, true);
        EXPECT_EQ(window.testCornerOption(0), c.side0Own);
        EXPECT_EQ(window.getLintelMode(0), c.side0Own ? 1 : 0);
        window.setStateFlags(0x400000, true);
        EXPECT_EQ(window.getLintelMode(0), c.side0Own ? 3 : 0);
        window.setStateFlags(0x800 | 0x100000 | 0x400000, false);
        window.setStateFlags(0x400 | 0x080000, true);
        EXPECT_EQ(window.testCornerOption(0), !c.side0Own);
        EXPECT_EQ(window.getLintelMode(0), c.side0Own ? 0 : 1);
        window.setStateFlags(0x400 | 0x080000, false);
    }
}

TEST(OpeningMulls, StackedMembersKnowWhetherTheirHeadIsFreeAndWhichIsAtTheBottom)
{
    nwindow alone(nullptr);
    EXPECT_EQ(alone.isHeadFree(), 2);
    EXPECT_EQ(alone.isAtStackBottom(), 2);

    // A stack of a wide window under two narrow ones side by side.
    mullOpening stack(nullptr);
    stack.setUnitFlags(mullOpening::kStacked);
    nwindow* low = windowAt(stack, 60.0, 40.0);
    auto row = std::make_unique<mullOpening>(nullptr);
    row->setPositionAlong(60.0);
    row->setWidth(40.0);
    mullOpening* upper = row.get();
    stack.addPart(std::move(row));
    nwindow* left = windowAt(*upper, 50.0, 20.0);
    nwindow* right = windowAt(*upper, 70.0, 20.0);
    EXPECT_EQ(low->isAtStackBottom(), 1);
    EXPECT_EQ(left->isAtStackBottom(), 0);
    // The row above overlaps the low window: its head is not free; the
    // row's windows have nothing above them.
    EXPECT_EQ(low->isHeadFree(), 0);
    EXPECT_EQ(left->isHeadFree(), 1);
    // Moved clear of it (touching by no more than 0.001), the head is free.
    upper->setPositionAlong(100.0 - 0.0005);
    EXPECT_EQ(low->isHeadFree(), 1);
    upper->setPositionAlong(100.0 - 0.002);
    EXPECT_EQ(low->isHeadFree(), 0);

    // Side by side, the neighbours; across the stack there are none.
    const opening* previous = nullptr;
    const opening* next = nullptr;
    right->getMullNeighbours(previous, next);
    EXPECT_EQ(previous, left);
    EXPECT_EQ(next, nullptr);
    left->getMullNeighbours(previous, next);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(next, right);
    low->getMullNeighbours(previous, next);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(left->getMullRoot(), &stack);
    // Without a wall a member has no chain.
    std::vector<opening*> chain;
    EXPECT_EQ(left->getMullChain(chain), 0);
}

TEST(OpeningArches, FlatHeadsAndBottoms)
{
    nwindow window(nullptr);
    EXPECT_TRUE(window.hasFlatHead());
    window.setHeadPoints({{0, 4}, {36, 4}});
    EXPECT_TRUE(window.hasFlatHead());
    window.setHeadPoints({{0, 4}, {36, 8}});
    EXPECT_FALSE(window.hasFlatHead());
    window.setHeadPoints({});
    window.setArchType(1);
    window.setArchHeight(16);
    EXPECT_FALSE(window.hasFlatHead());
    EXPECT_TRUE(window.hasFlatBottom());
    window.setSillSlope(2);
    EXPECT_FALSE(window.hasFlatBottom());
    mullOpening unit(nullptr);
    EXPECT_FALSE(unit.hasFlatHead());
    unit.setUnitFlags(mullOpening::kFlatHead);
    EXPECT_TRUE(unit.hasFlatHead());
    EXPECT_FALSE(unit.hasFlatBottom());
}

TEST(OpeningArches, ConstrainingKeepsEachArchTypeWithinTheWidthAndHeight)
{
    struct Case {
        double width;
        double limit;
        uint8_t type;
        uint32_t flags;
        double height;
        double radius;
        uint8_t wantType;
        uint32_t wantFlags;
        double wantHeight;
        double wantRadius;
        int32_t changed;
    };
    const uint32_t halves = opening::kHalfArchLeft | opening::kHalfArchRight;
    const Case cases[] = {
        // A round top too low for its half width becomes a broken arch.
        {36.0, 10.0, 1, 0, 18.0, 5.0, 2, 0, 10.0, 5.0, 0x1 | 0x4},
        // With room it takes the half width.
        {36.0, 40.0, 1, 0, 6.0, 5.0, 1, 0, 18.0, 5.0, 0x4},
        // An octagon's arch is its width over 2 + sqrt 2.
        {34.14, 40.0, 9, 0, 3.0, 5.0, 9, 0, 10.0, 5.0, 0x4},
        // Both half flags go; an elliptical arch takes none.
        {36.0, 40.0, 2, halves, 30.0, 5.0, 2, 0, 18.0, 5.0, 0x2 | 0x4},
        {36.0, 40.0, 4, opening::kHalfArchLeft, 8.0, 5.0, 4, 0, 8.0, 5.0, 0x2},
        // Reflected to the bottom only while the arch fits twice.
        {36.0, 30.0, 2, opening::kArchReflected, 16.0, 5.0, 2, 0, 16.0, 5.0, 0x2},
        {36.0, 40.0, 2, opening::kArchReflected, 16.0, 5.0, 2, opening::kArchReflected, 16.0, 5.0, 0},
        // A flat top has no arch; a Tudor arch's radius stays under it.
        {36.0, 40.0, 0, 0, 6.0, 5.0, 0, 0, 0.0, 5.0, 0x4},
        {36.0, 40.0, 6, 0, 4.0, 9.0, 6, 0, 4.0, 4.0, 0x8},
        // A double arch's radius reaches at least the circle through it.
        {36.0, 40.0, 7, 0, 6.0, 5.0, 7, 0, 6.0, 30.0, 0x8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " width " << c.width);
        uint8_t type = c.type;
        uint32_t flags = c.flags;
        double height = c.height;
        double radius = c.radius;
        EXPECT_EQ(opening::constrainArch(c.width, c.limit, type, flags, height, radius), c.changed);
        EXPECT_EQ(type, c.wantType);
        EXPECT_EQ(flags, c.wantFlags);
        EXPECT_DOUBLE_EQ(height, c.wantHeight);
        EXPECT_DOUBLE_EQ(radius, c.wantRadius);
    }
    // The options offered: half arches unless both are set or the type is
    // elliptical or trifoil; reflection only where the arch fits twice.
    EXPECT_EQ(opening::getArchOptions(36.0, 40.0, 2, 0, 10.0), 0x3);
    EXPECT_EQ(opening::getArchOptions(36.0, 40.0, 4, 0, 10.0), 0x1);
    EXPECT_EQ(opening::getArchOptions(36.0, 40.0, 2, halves, 10.0), 0x1);
    EXPECT_EQ(opening::getArchOptions(36.0, 18.0, 2, 0, 10.0), 0x2);
    EXPECT_EQ(opening::getArchOptions(36.0, 30.0, 1, 0, 10.0), 0x2);
}

TEST(OpeningDimensionPoints, AMarkMeasuresTheCentreOrAJambAlongTheWall)
{
    // A window 40 wide halfway along a wall from (0, 0) to (300, 400): its
    // jambs lie 20 either way along the wall, a unit step of (0.6, 0.8).
    opening3d_test::WallFixture home;
    home.wall->setReferenceLine(pvector(Location2(0, 0), Location2(300, 400)));
    nwindow window(home.document.get());
    home.place(window, 250.0, 40.0);
    window.moveAlongWall(250.0);
    const struct {
        int16_t kind;
        Location2 point;
    } cases[] = {{0, {150, 200}}, {opening::kDimensionCentre, {150, 200}}, {opening::kDimensionStartJamb, {138, 184}},
                 {opening::kDimensionEndJamb, {162, 216}}, {7, {150, 200}}};
    for (const auto& c : cases) {
        const Location2 at = window.getDimensionPoint(c.kind);
        EXPECT_NEAR(at.x, c.point.x, 1e-9) << "kind " << c.kind;
        EXPECT_NEAR(at.y, c.point.y, 1e-9) << "kind " << c.kind;
    }
    // Out of its wall an opening has only its place.
    nwindow loose(home.document.get());
    loose.setWidth(40.0);
    loose.setPosition(Location2(10, 20));
    for (const int16_t kind : {opening::kDimensionStartJamb, opening::kDimensionEndJamb}) {
        EXPECT_EQ(loose.getDimensionPoint(kind).distanceTo(Location2(10, 20)), 0.0) << "kind " << kind;
    }
}

TEST(OpeningDimensionPoints, OnACurvedWallTheJambsLieRoundTheArc)
{
    // A half circle of radius 100 round (100, 0); a window at the top of it
    // whose half width sweeps 30 degrees of the arc.
    opening3d_test::WallFixture home;
    cirArc arc;
    arc.setFromChord(pvector(Location2(0, 0), Location2(200, 0)), Location2(100, 0), 1);
    home.wall->setReferenceLine(arc);
    ASSERT_TRUE(home.wall->isCurved());
    const double pi = std::acos(-1.0);
    nwindow window(home.document.get());
    home.place(window, 50.0 * pi, 2.0 * 100.0 * pi / 6.0);
    window.moveAlongWall(50.0 * pi);
    const Location2 centre = window.getDimensionPoint(opening::kDimensionCentre);
    const Location2 start = window.getDimensionPoint(opening::kDimensionStartJamb);
    const Location2 end = window.getDimensionPoint(opening::kDimensionEndJamb);
    for (const Location2& p : {centre, start, end}) {
        EXPECT_NEAR(p.distanceTo(Location2(100, 0)), 100.0, 1e-6);
    }
    // Each jamb 15 degrees of chord from the centre, the first toward the
    // wall's start.
    const double chord = 2.0 * 100.0 * std::sin(pi / 12.0);
    EXPECT_NEAR(start.distanceTo(centre), chord, 1e-6);
    EXPECT_NEAR(end.distanceTo(centre), chord, 1e-6);
    EXPECT_LT(start.distanceTo(Location2(0, 0)), end.distanceTo(Location2(0, 0)));
}
