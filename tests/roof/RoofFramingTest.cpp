// Roof framing: the members it makes and their kinds, the spans across a
// plane, the rafter layout, joint members, fascia, openings, member ends,
// the floor's finish and the whole rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "platform/FramingRoutines.h"
#include "platform/MemberMeeting.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofBuild.h"
#include "roof/RoofFraming.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "roof/trussInfo.h"
#include "rooms/WallPlanFixture.h"
#include "RoofTestPlanes.h"

namespace {

using Kind = frameBox::Kind;
namespace rf = roof_framing;

// The baseline runs from a to b and the plane rises away from it; base is the height passed along
// with the pitch. Edge i runs from corner i to the next corner, so the order of the corners
// decides which edge index a test must use. The returned plane stands on no floor yet: pass it to
// add() before framing it.
Roof* framingPlane(const std::vector<Location2>& corners, Location2 a, Location2 b, double pitch, double base)
{
    Roof* plane = roof_test::planeOver(corners, a, b, pitch, base);
    plane->resetLayers();
    return plane;
}

// Combines the test base with the wall plan, which supplies document, floor, wall() and loop().
// Tests that need a second floor point floor at another plan, and every helper here then works on
// that one, since they read floor at each call.
struct RoofFraming : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        return plane;
    }
    // A gable over 0..100 x 0..60, its ridge along y = 30: south, north.
    std::pair<Roof*, Roof*> gable(double pitch = 45.0)
    {
        // Both planes start at height 100 on their eaves and rise over a run of 30, so at the
        // default 45 degrees the ridge stands at 130. The corners are ordered so that edge 1 is
        // the ridge in both planes, and later tests address it by that index.
        Roof* south = add(framingPlane({{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 0}, {0, 0}, pitch, 100.0));
        Roof* north = add(framingPlane({{100, 60}, {100, 30}, {0, 30}, {0, 60}}, {0, 60}, {100, 60}, pitch, 100.0));
        return {south, north};
    }
    roofParms& roofs() { return document.getRoofParms(); }
    // Takes every member and the planes given off the floor.
    void clear(const std::vector<Roof*>& planes)
    {
        // members() hands back its own vector, so taking objects out of the picture does not
        // disturb this loop. An object has to leave the picture's list before it is deleted, or
        // the list would keep a dangling pointer.
        for (frameBox* m : members()) {
            floor->getPicture().removeObject(m, 0);
            delete m;
        }
        for (Roof* plane : planes) {
            floor->getPicture().removeObject(plane, 0);
            delete plane;
        }
    }
    // Results come in picture order, which is the order of creation for members added one after
    // another; the rafter run test depends on that. An empty filter takes every member. Planes,
    // walls and other objects fail the cast and are skipped, while classes derived from frameBox,
    // such as frameBlocking, are found too.
    std::vector<frameBox*> members(const std::function<bool(const frameBox&)>& which = {})
    {
        std::vector<frameBox*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* m = dynamic_cast<frameBox*>(objects.getAt(i));
            if (m != nullptr && (!which || which(*m))) {
                found.push_back(m);
            }
        }
        return found;
    }
    // Without a plane this gives the common rafters of the whole floor. With one, it keeps those
    // whose rf::memberPlane is that plane, so neighbouring planes can be counted apart.
    std::vector<frameBox*> commons(const Roof* plane = nullptr)
    {
        return members([&](const frameBox& m) {
            return rf::isCommonRafter(m) && (plane == nullptr || rf::memberPlane(m) == plane);
        });
    }
    // The edge record hangs on the line as its utility object. The cast gives null when the line
    // carries no roofEd, and the callers dereference the result at once, so use it only on edges
    // that have a record.
    static roofEd* record(const Roof& plane, int32_t edge)
    {
        return dynamic_cast<roofEd*>(plane.getLine(edge).getUtility());
    }
};

} // namespace

TEST(RafterGrid, SnapsToTheNextGridLineBeyondHalfARafter)
{
    struct Case {
        double a, b, result;
        int32_t steps;
    };
    // steps counts the grid lines left between the result and b: from 16 toward 100 there are 32,
    // 48, 64, 80 and 96, so 5. A start on a grid line moves on to the next one, 16 giving 32.
    // Going down, 40 gives 32, but 32.5 lies only 0.5 past 32, less than half of the 1.5 rafter,
    // and so gives 16.
    for (const Case c : {Case{3, 100, 16, 5}, Case{15.5, 100, 16, 5}, Case{16, 100, 32, 4}, Case{-0.5, 100, 16, 5},
                         Case{-40, -100, -48, 3}, Case{40, 0, 32, 2},
                         Case{32.5, 0, 16, 1}}) {
        SCOPED_TRACE(testing::Message() << c.a << " toward " << c.b);
        // No case expects -1, so a call that failed to write its output argument would show.
        int32_t steps = -1;
        EXPECT_DOUBLE_EQ(rf::snapToRafterGrid(c.a, c.b, 16.0, 1.5, steps), c.result);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(RoofFraming, ARunOfAHundredAtSixteenPlacesSevenRaftersSquareToTheBaseline)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 200}, {120, 200}, {120, 0}}, {120, 0}, {0, 0}, 30.0, 100.0));
    // Without the eave fascia the span is not pulled back from the eave, so each rafter covers the
    // full 200 from y = 0 to the top in plan.
    plane->setBuildOption(rf::kEaveFasciaOption, 0);
    // The baseline runs from x = 120 toward x = 0: layout position p stands
    // at x = 120 - p.
    const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
    // Positions 0, 16, 32, 48, 64, 80 and 96 fit into the run of 100, the next, 112, does not. The
    // call returns the position of the last rafter laid, not the end of the run.
    const double last = rf::placeRafterRun(*plane, *floor, frame, 0.0, 100.0, 16.0);
    EXPECT_DOUBLE_EQ(last, 96.0);
    const auto made = commons(plane);
    ASSERT_EQ(made.size(), 7u);
    for (size_t i = 0; i < made.size(); ++i) {
        // Relies on the rafters coming back in the order they were laid: the first at x = 120, the
        // second at 104, the last at 24.
        EXPECT_NEAR(made[i]->getAxis().getStart().x, 120.0 - 16.0 * double(i), 1e-9);
        EXPECT_NEAR(made[i]->getLength(), 200.0, 1e-9) << "eave to top without fascia clearance";
        EXPECT_NEAR(std::fabs(made[i]->getAxis().getDirection(STARTV).dy), 1.0, 1e-12);
        EXPECT_EQ(made[i]->getTypeNameStringId(), 6310);
        EXPECT_GT(made[i]->getEndHeight(ENDV), made[i]->getEndHeight(STARTV)) << "rising up the slope";
    }
}

TEST_F(RoofFraming, RaftersOfOneRunCloserThanTheirWidthStandARafterApart)
{
    // A spacing of 1 with rafters 1.5 wide: each rafter of the run moves
    // off the one laid just before it, or gives way where it would stand on it.
    Roof* plane = add(framingPlane({{0, 0}, {0, 200}, {120, 200}, {120, 0}}, {120, 0}, {0, 0}, 30.0, 100.0));
    plane->setBuildOption(rf::kEaveFasciaOption, 0);
    const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
    // At a spacing of 1 the layout positions lie closer together than the rafters are wide, so
    // laying one at every position would make them overlap.
    rf::placeRafterRun(*plane, *floor, frame, 0.0, 6.0, 1.0);
    std::vector<double> xs;
    for (const frameBox* r : commons(plane)) {
        xs.push_back(r->getAxis().getStart().x);
    }
    // A rafter may have been moved off its layout position, so the list is sorted before
    // neighbours are compared.
    std::sort(xs.begin(), xs.end());
    // With fewer than two rafters the loop below would compare nothing and pass for no reason.
    ASSERT_GE(xs.size(), 2u);
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i] - xs[i - 1], 1.5 - 1e-9) << "two rafters of the run overlap";
    }
}

TEST_F(RoofFraming, ARafterBesideATrimmerIsSkippedOrMovedToStandARafterAway)
{
    struct Case {
        double gap;
        size_t rafters;
        double centre;
    };
    // The rafter's x works out at 60 + gap. At 0.7 its centre is within half a rafter, 0.75, of
    // the trimmer and it is left out. At 1.0 and -1.2 the two would still overlap, so it moves to
    // 1.5 away on its own side, at 61.5 or 58.5. At 2.0 it already stands clear and keeps its
    // place at 62.
    for (const Case c : {Case{0.7, 0, 0}, Case{1.0, 1, 1.5}, Case{-1.2, 1, -1.5}, Case{2.0, 1, 2.0}}) {
        SCOPED_TRACE(c.gap);
        Roof* plane = add(framingPlane({{0, 0}, {0, 200}, {120, 200}, {120, 0}}, {120, 0}, {0, 0}, 30.0, 100.0));
        // A trimmer at x = 60; the rafter's position lies gap off it.
        frameBox* trimmer = rf::newRoofMember(pvector(Location2(60, 20), Location2(60, 180)), {1.5, 5.5}, *floor, *plane);
        trimmer->setKind(Kind::isTrimmer, true);
        const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
        // Start and end of the run are the same position, so at most one rafter is laid. Position
        // 60 - gap, measured from x = 120, lands at x = 60 + gap.
        rf::placeRafterRun(*plane, *floor, frame, 60.0 - c.gap, 60.0 - c.gap, 16.0);
        const auto made = commons(plane);
        ASSERT_EQ(made.size(), c.rafters);
        if (!made.empty()) {
            EXPECT_NEAR(made[0]->getAxis().getStart().x - 60.0, c.centre, 1e-9);
        }
        // The trimmer has to go too, or it would still stand at x = 60 beside the trimmer of the
        // next case.
        clear({plane});
    }
}

TEST_F(RoofFraming, ASpanUnderFourUnitsGetsNoRafter)
{
    // With the fascia option off, the span across the plane equals its depth, so 3.9 falls just
    // under the least span of 4 and 4.2 just over it. With the option on, the fascia clearance
    // would shorten the span and blur the limit.
    for (const double depth : {3.9, 4.2}) {
        SCOPED_TRACE(depth);
        Roof* plane = add(framingPlane({{0, 0}, {0, depth}, {50, depth}, {50, 0}}, {50, 0}, {0, 0}, 30.0, 100.0));
        plane->setBuildOption(rf::kEaveFasciaOption, 0);
        const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
        rf::placeRafterRun(*plane, *floor, frame, 20.0, 20.0, 16.0);
        EXPECT_EQ(commons(plane).size(), depth > 4.0 ? 1u : 0u);
        clear({plane});
    }
}

TEST_F(RoofFraming, WithEaveFasciaASpanStopsTheFasciaWidthInsideTheEaveAndHalfARidgeShortOfAFramedRidge)
{
    auto [south, north] = gable();
    // The ridge clearance applies to a framed ridge, so the joint member has to be laid before the
    // line is clipped.
    roofs().analyseRoofEdges(true, false);
    ASSERT_EQ(south->getBuildOption(rf::kEaveFasciaOption), 1) << "set on a new plane";
    std::vector<rf::Crossing> crossings;
    // Square to the eave (y = 0) and the framed ridge (y = 30).
    ASSERT_EQ(rf::clipFramingLine(*south, pvector(Location2(50, 10), Location2(50, 20)), crossings), 2);
    // Positions are measured along the line from its start at y = 10. The eave at y = 0 is
    // therefore at -10 and the ridge at y = 30 at 20; the fascia width is added to the first and
    // half the ridge width taken from the second.
    EXPECT_NEAR(crossings[0].position, -10.0 + south->getFramingSize(3, false), 1e-9);
    EXPECT_NEAR(crossings[1].position, 20.0 - south->getFramingSize(1, false) / 2.0, 1e-9);
    south->setBuildOption(rf::kEaveFasciaOption, 0);
    ASSERT_EQ(rf::clipFramingLine(*south, pvector(Location2(50, 10), Location2(50, 20)), crossings), 2);
    EXPECT_NEAR(crossings[0].position, -10.0, 1e-9);
    EXPECT_NEAR(crossings[1].position, 20.0, 1e-9) << "nothing pulls back from edges along the baseline";
    // Edges square to the baseline still do: the rake at x = 0.
    ASSERT_EQ(rf::clipFramingLine(*south, pvector(Location2(10, 10), Location2(20, 10)), crossings), 2);
    // This line runs along the slope's contour and leaves the plane by the rake at x = 0, 10
    // behind its start. The eave option is still off here, yet the fascia width is held back, so
    // the option governs edges along the baseline and not the rakes.
    EXPECT_NEAR(crossings[0].position, -10.0 + south->getFramingSize(3, false), 1e-9);
}

TEST_F(RoofFraming, APlumbMemberAcrossTheSlopeTakesTheLowerOfItsCornerHeights)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0));
    frameBox* level = rf::newRoofMember(pvector(Location2(10, 50), Location2(90, 50)), {1.5, 5.5}, *floor, *plane);
    rf::setMemberEndHeights(*level);
    // The member lies along y = 50 and is 1.5 wide, so its downhill face is at y = 49.25. On a 45
    // degree plane the surface there is 0.75 lower than at the centre line. A plumb member has to
    // take that lower height, or its top corner would stick out through the roof surface.
    const double low = plane->getSurfaceHeightAt({10, 49.25}, 1, -1);
    EXPECT_NEAR(level->getEndHeight(STARTV), low, 1e-9);
    EXPECT_NEAR(level->getEndHeight(ENDV), low, 1e-9);
    level->setKind(Kind::followsRoofPlane, true);
    // The end heights are not kept up to date by setKind: they must be worked out again whenever
    // followsRoofPlane changes, here giving the height at the centre line.
    rf::setMemberEndHeights(*level);
    EXPECT_NEAR(level->getEndHeight(STARTV), plane->getSurfaceHeightAt({10, 50}, 1, -1), 1e-9) << "tilted: the centre";
}

TEST_F(RoofFraming, ALineAcrossAHoleGivesTwoSpansEndingTwoRafterWidthsFromIt)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    plane->setBuildOption(rf::kEaveFasciaOption, 0);
    Roof* hole = roof_test::holeIn(*plane, {{40, 40}, {40, 60}, {60, 60}, {60, 40}});
    ASSERT_NE(hole, nullptr);
    // The hole takes part in clipping as a loop chained to the plane, so the test makes sure of
    // the chain and of the contained mark before it counts crossings.
    ASSERT_EQ(plane->getNextLoop(), hole);
    ASSERT_TRUE(hole->isContained());
    std::vector<rf::Crossing> crossings;
    ASSERT_EQ(rf::clipFramingLine(*plane, pvector(Location2(50, 10), Location2(50, 20)), crossings), 4);
    // Measured from the line's start at y = 10.
    EXPECT_NEAR(crossings[0].position, -10.0, 1e-9) << "the eave, no fascia clearance with the option off";
    // Crossings come in pairs that bound the spans: the first runs from the eave to below the
    // hole, the second from above the hole to the top. The hole's edges at y = 40 and 60 lie at 30
    // and 50 on the line, and two rafter widths, 3, are kept on either side.
    EXPECT_NEAR(crossings[1].position, 30.0 - 3.0, 1e-9);
    EXPECT_NEAR(crossings[2].position, 50.0 + 3.0, 1e-9);
    EXPECT_NEAR(crossings[3].position, 90.0, 1e-9);

    // At 45 degrees the span stops short of the whole hole edge it meets:
    // two rafter widths before the edge's nearer end, and starts again two
    // widths past the farther end of the edge it leaves by. The line
    // y = x - 10 from (10, 0) meets the hole's lower edge at (50, 40) and
    // leaves by its right edge at (60, 50).
    const double r2 = std::sqrt(2.0);
    ASSERT_EQ(rf::clipFramingLine(*plane, pvector(Location2(10, 0), Location2(20, 10)), crossings), 4);
    // The line runs in the direction (1, 1) from (10, 0), so a point's position on it is ((x - 10)
    // + y) / r2. That puts the corner (40, 40) at 70 / r2 and the corner (60, 60) at 110 / r2.
    EXPECT_NEAR(crossings[1].position, 70.0 / r2 - 3.0, 1e-9) << "before the corner (40, 40)";
    EXPECT_NEAR(crossings[2].position, 110.0 / r2 + 3.0, 1e-9) << "past the corner (60, 60)";
    // With the hole's upper headers left out, the clearance divides by the
    // sine instead, halved for the span starting again.
    rf::setNoUpperHeaders(*hole, true);
    ASSERT_EQ(rf::clipFramingLine(*plane, pvector(Location2(10, 0), Location2(20, 10)), crossings), 4);
    // Now the clearance is measured from where the line itself meets the hole: (50, 40) is at 80 /
    // r2 and (60, 50) at 100 / r2. The 3 divided by the sine of 45 degrees is 3 * r2, and half of
    // that, 1.5 * r2, applies where the span starts again.
    EXPECT_NEAR(crossings[1].position, 80.0 / r2 - 3.0 * r2, 1e-9);
    EXPECT_NEAR(crossings[2].position, 100.0 / r2 + 1.5 * r2, 1e-9);
    rf::setNoUpperHeaders(*hole, false);
}

TEST_F(RoofFraming, AMemberBearsOnAnEaveOnlyCloseToItAndSquareToIt)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    // The flag goes onto the plane before any member is made, because newRoofMember decides on the
    // bearing of the ends while it creates the member.
    plane->setRoofFlags(plane->getRoofFlags() | rf::kFrameSquareToPlane);
    // The eave (100,0)-(0,0) free and level.
    record(*plane, 3)->setFlag(roofEd::kFree, 1);
    record(*plane, 3)->setFlag(roofEd::kLevel, 1);
    struct Case {
        double fromEave;
        double lean;
        bool supported;
    };
    // The distance limit is 2 and does not include 2 itself: 1.99 bears, 2.0 does not. A lean of
    // 0.2 shifts the far end by 10 over a run of 50, about 11 degrees off square, and that is
    // enough to lose the bearing even 0.4 from the eave.
    for (const Case c : {Case{0.4, 0, true}, Case{1.99, 0, true}, Case{2.0, 0, false}, Case{0.4, 0.2, false}}) {
        SCOPED_TRACE(testing::Message() << c.fromEave << " lean " << c.lean);
        frameBox* m = rf::newRoofMember(pvector(Location2(50, c.fromEave), Location2(50 + 50 * c.lean, c.fromEave + 50)),
                                        {1.5, 5.5}, *floor, *plane);
        // roofEndFlag0 belongs to the start of the member, which lies at the eave, and
        // roofEndFlag1 to the far end up the slope, which has no eave near it and stays unmarked
        // in every case.
        EXPECT_EQ(m->getKind(Kind::roofEndFlag0), c.supported);
        EXPECT_FALSE(m->getKind(Kind::roofEndFlag1));
        EXPECT_TRUE(m->getKind(Kind::isRafter));
        EXPECT_EQ(rf::memberPlane(*m), plane);
        EXPECT_NEAR(m->getEndHeight(STARTV), plane->getSurfaceHeightAt({50 + 0.0, c.fromEave}, 1, -1), 1e-6);
    }
}

TEST_F(RoofFraming, LumberKindsFollowTheRoleOnlyForIJoists)
{
    struct Case {
        int16_t setting;
        int32_t role;
        int16_t kind;
    };
    // Under setting 1 the lumber kind depends on the role: 4 for a ridge, 1 for a common rafter, 0
    // for fascia and lookouts. Under setting 2 the role makes no difference and every one tried
    // gets 2.
    for (const Case c : {Case{1, rf::kRoleRidge, 4}, Case{1, rf::kRoleFascia, 0}, Case{1, rf::kRoleCommon, 1},
                         Case{1, rf::kRoleLookout, 0}, Case{2, rf::kRoleRidge, 2}, Case{2, rf::kRoleFascia, 2},
                         Case{2, rf::kRoleCommon, 2}}) {
        roofs().setFramingKind(c.setting);
        EXPECT_EQ(rf::roofMemberLumberKind(&roofs(), c.role), c.kind) << c.setting << " role " << c.role;
    }
}

TEST_F(RoofFraming, BlockingNearlyLevelIsTiltedWithTheRoof)
{
    // A plane rising 1 in 10 along +y; blocking running up it by the rise.
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0},
                                   std::atan(0.1) * 180.0 / std::numbers::pi, 100.0));
    // On a slope of 1 in 10, a rise of 0.99 takes a run of 9.9 and a rise of 1.0 a run of 10.
    // Blocking that rises less than 1 between its ends counts as nearly level and is tilted; at 1
    // it is left plumb.
    for (const auto& [rise, tilted] : {std::pair{0.99, true}, std::pair{1.0, false}}) {
        SCOPED_TRACE(rise);
        frameBox* b = rf::newRoofBlocking(pvector(Location2(50, 10), Location2(50, 10 + rise * 10.0)), {1.5, 5.5},
                                          *floor, *plane);
        EXPECT_TRUE(b->getKind(Kind::isBlocking));
        EXPECT_EQ(b->getKind(Kind::followsRoofPlane), tilted);
        EXPECT_EQ(b->getTypeNameStringId(), 6315);
    }
}

TEST_F(RoofFraming, OneRidgeMemberCoversAGableRidgeAndAContinuingThirdPlaneExtendsIt)
{
    auto [south, north] = gable();
    // A further pair continuing the ridge line to x = 150; the joints
    // between planes lying in one plane get no member.
    Roof* east = add(framingPlane({{150, 60}, {150, 30}, {100, 30}, {100, 60}}, {100, 60}, {150, 60}, 45.0, 100.0));
    add(framingPlane({{100, 0}, {100, 30}, {150, 30}, {150, 0}}, {150, 0}, {100, 0}, 45.0, 100.0));
    // The first pair's ridge runs from x = 0 to 100 and the second pair's from 100 to 150, all at
    // y = 30. The edge analysis, asked to frame the joints, has to join them into one member of
    // 150 rather than lay one for each pair.
    roofs().analyseRoofEdges(true, false);
    const auto ridges = members([](const frameBox& m) { return m.getKind(Kind::isRidge); });
    ASSERT_EQ(ridges.size(), 1u);
    const frameBox& ridge = *ridges[0];
    EXPECT_EQ(ridge.getTypeNameStringId(), 6312);
    EXPECT_NEAR(ridge.getLength(), 150.0, 1e-9);
    EXPECT_NEAR(ridge.getAxis().getStart().y, 30.0, 1e-9);
    EXPECT_NEAR(ridge.getWidth(), south->getFramingSize(1, false), 1e-12);
    // The base of 100 plus the run of 30 at 45 degrees.
    EXPECT_NEAR(ridge.getEndHeight(STARTV), 130.0, 1e-6);
    for (Roof* plane : {south, north, east}) {
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            const Line& l = plane->getLine(i);
            if (std::fabs(l.getEndPoint(STARTV).y - 30.0) < 1e-9 && std::fabs(l.getEndPoint(ENDV).y - 30.0) < 1e-9) {
                // Once a joint is framed, the edge's joined plane field holds the picture index of
                // the member that covers it. Every ridge edge must point at the one member and be
                // marked as counted, including the edge of the continuing plane.
                EXPECT_EQ(record(*plane, i)->getJoinedPlane(), ridge.getPictureIndex());
                EXPECT_EQ(record(*plane, i)->getFlag(roofEd::kCounted), 1);
            }
        }
    }
    // A second run replaces the member, it does not add one.
    roofs().analyseRoofEdges(true, false);
    EXPECT_EQ(members([](const frameBox& m) { return m.getKind(Kind::isRidge); }).size(), 1u);
}

TEST_F(RoofFraming, AnEdgeJoinedToItsOwnLoopGetsNoMemberAndOneRunningOnIsCovered)
{
    auto [south, north] = gable();
    // With false as its first argument the analysis leaves the edges with records but lays no
    // member, which the check for an empty floor further down relies on.
    roofs().analyseRoofEdges(false, false);
    for (int32_t i = 0; i < south->numEdges(); ++i) {
        record(*south, i)->setFlag(roofEd::kCounted, 0);
        // Marking every edge as joined to its own loop takes away the reason for a joint member,
        // even though a fitting partner edge is passed in below.
        record(*south, i)->setJoinedPlane(roofEd::kJoinedOwnLoop);
    }
    const RoofEdgeRef partner{north, 1, 0};
    // The result is the length of edge covered. Zero means nothing was framed, and the picture
    // must stay empty as well.
    EXPECT_EQ(rf::frameRoofJoint(*south, 1, &partner, 1, -1, *floor), 0.0);
    EXPECT_TRUE(members().empty());

    // Joined as it should be, to an edge that runs on along its line: the
    // member covers both, and the length of both is counted.
    record(*south, 1)->setJoinedPlane(roofEd::kUntouched);
    Roof* east = add(framingPlane({{150, 60}, {150, 30}, {100, 30}, {100, 60}}, {100, 60}, {150, 60}, 45.0, 100.0));
    const RoofEdgeRef onward{east, 1, 0};
    // The edge of the south plane gives 100 and the onward edge 50, so both the returned length
    // and the one member made measure 150.
    EXPECT_NEAR(rf::frameRoofJoint(*south, 1, &onward, 1, -1, *floor), 150.0, 1e-9);
    const auto made = members();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->getLength(), 150.0, 1e-9);
    EXPECT_EQ(record(*east, 1)->getJoinedPlane(), made[0]->getPictureIndex());
}

TEST_F(RoofFraming, AGablePlaneGetsTwoGableFasciaAndAnEaveFasciaWithTheOption)
{
    // The option affects only the eave: the two rakes get fascia either way, so the count is 3
    // with it and 2 without.
    for (const bool eave : {true, false}) {
        SCOPED_TRACE(eave);
        auto [south, north] = gable();
        south->setBuildOption(rf::kEaveFasciaOption, eave ? 1 : 0);
        roofs().analyseRoofEdges(true, false);
        // The joints are analysed first, because the edge records tell which edges are free and
        // need fascia and which are joined to another plane.
        rf::frameEaveAndGable(*floor, *south);
        const auto fascia = members([](const frameBox& m) { return m.getKind(Kind::isFascia); });
        ASSERT_EQ(fascia.size(), eave ? 3u : 2u);
        for (const frameBox* f : fascia) {
            EXPECT_EQ(f->getTypeNameStringId(), 6311);
            EXPECT_LE(f->getEndHeight(STARTV), f->getEndHeight(ENDV) + 1e-9) << "uphill";
            // Inside the outline by half its width.
            const Location2 mid = f->getAxis().getMidPoint();
            // The south plane covers 0..100 by 0..30. A fascia laid on the edge line or outside it
            // would have its midpoint on or past one of these bounds.
            EXPECT_TRUE(mid.x > 0.0 && mid.x < 100.0 && mid.y > 0.0 && mid.y < 30.0);
        }
        clear({south, north});
    }
}

TEST_F(RoofFraming, ASquareSkylightGetsFourTrimmersAndFourHeaders)
{
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square);
        Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0));
        if (square) {
            plane->setRoofFlags(plane->getRoofFlags() | rf::kFrameSquareToPlane);
        }
        ASSERT_NE(roof_test::holeIn(*plane, {{40, 40}, {40, 60}, {60, 60}, {60, 40}}), nullptr);
        rf::frameRoofOpenings(*plane, *floor);
        const auto trimmers = members([](const frameBox& m) { return m.getKind(Kind::isTrimmer); });
        const auto headers = members([](const frameBox& m) { return m.getKind(Kind::isHeader); });
        // Four trimmers and four headers are the whole of it: this rectangular opening needs no
        // members besides those two kinds.
        EXPECT_EQ(members().size(), 8u);
        ASSERT_EQ(trimmers.size(), 4u);
        ASSERT_EQ(headers.size(), 4u);
        std::vector<double> xs;
        for (const frameBox* t : trimmers) {
            xs.push_back(t->getAxis().getStart().x);
        }
        std::sort(xs.begin(), xs.end());
        // The members on each side are doubled and 1.5 wide, so their centres lie 0.75 and 2.25
        // outside the opening: 39.25 and 37.75 on the left of x = 40, 60.75 and 62.25 on the right
        // of x = 60.
        EXPECT_NEAR(xs[0], 37.75, 1e-9);
        EXPECT_NEAR(xs[1], 39.25, 1e-9);
        EXPECT_NEAR(xs[2], 60.75, 1e-9);
        EXPECT_NEAR(xs[3], 62.25, 1e-9);
        std::vector<double> ys;
        for (const frameBox* h : headers) {
            ys.push_back(h->getAxis().getStart().y);
            EXPECT_EQ(h->getTypeNameStringId(), 6314);
            EXPECT_EQ(h->getKind(Kind::followsRoofPlane), square);
        }
        std::sort(ys.begin(), ys.end());
        // A header tilted with the roof keeps its thickness square to the slope, so seen in plan
        // its offsets shrink by the cosine of the pitch, at 45 degrees from 0.75 to about 0.53.
        // The trimmers run up the slope and are level across their width, so their offsets are the
        // same in both cases.
        const double k = square ? std::cos(std::numbers::pi / 4.0) : 1.0;
        EXPECT_NEAR(ys[0], 40.0 - 3.0 * 0.75 * k, 1e-9);
        EXPECT_NEAR(ys[1], 40.0 - 0.75 * k, 1e-9);
        EXPECT_NEAR(ys[2], 60.0 + 0.75 * k, 1e-9);
        EXPECT_NEAR(ys[3], 60.0 + 3.0 * 0.75 * k, 1e-9);
        clear({plane});
    }
}

TEST_F(RoofFraming, MeetingMembersCutAngleAndTheirRanks)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    frameBox* joist = rf::newRoofMember(pvector(Location2(10, 10), Location2(10, 90)), {1.5, 5.5}, *floor, *plane);
    frameBox* twin = rf::newRoofMember(pvector(Location2(12, 10), Location2(12, 90)), {1.5, 5.5}, *floor, *plane);
    // The twin stands 2 from the joist and both run the same way. Parallel members are not taken
    // as meeting, so the search from the twin's end finds nothing.
    EXPECT_EQ(member_meeting::findMeetingMember(twin->getAxis().getEndPoint(ENDV), floor->getPicture(), {}, twin, {}),
              nullptr)
        << "two parallel joists never meet";
    // The point is 0.5 off the joist's axis, inside its half width of 0.75.
    const frameBox* met =
        member_meeting::findMeetingMember(Location2(10.5, 50), floor->getPicture(), {}, nullptr, {twin});
    EXPECT_EQ(met, joist);
    // Angles are in sixtieths of a degree: a cut along (1, 1) is 45 degrees off square for a
    // member running in +y, so 45 * 60 = 2700. A cut along (1, 0) is square to the member and
    // gives 0.
    EXPECT_EQ(member_meeting::setEndAngle(*joist, ENDV, 0, {10, 90}, Vector2(1.0, 1.0)), 2700);
    EXPECT_EQ(member_meeting::setEndAngle(*joist, STARTV, 5, {10, 10}, Vector2(1.0, -1.0)), -2700);
    // Called with 5, the angle worked out at the start end is read back from the second cut angle
    // and not the plain end cut.
    EXPECT_EQ(joist->getSecondCutAngle(STARTV), -2700);
    EXPECT_EQ(member_meeting::setEndAngle(*joist, ENDV, 0, {10, 90}, Vector2(1.0, 0.0)), 0);
    // An end index of 2 stores nothing.
    const int16_t before = joist->getEndCutAngle(ENDV);
    EXPECT_EQ(member_meeting::setEndAngle(*joist, 2, 0, {10, 90}, Vector2(1.0, 1.0)), 0);
    // A member has the ends 0 and 1 only, so the setters have to ignore other indexes; writing
    // through them would change a neighbouring value.
    joist->setEndCutAngle(2, 1234);
    joist->setEndBevel(2, 99);
    EXPECT_EQ(joist->getEndCutAngle(ENDV), before);
    EXPECT_EQ(joist->getEndBevel(ENDV), 0);

    frameBox ridge;
    ridge.setKind(Kind::isRidge, true);
    frameBox rafter;
    // The result tells how the first member stands to the second: 2 means it gives way and is
    // fitted to the other, 1 that they rank alike, 0 that it ranks above. A ridge outranks a
    // rafter, whichever of the two is asked about first.
    EXPECT_EQ(member_meeting::compareMemberRanks(rafter, STARTV, ridge), 2);
    EXPECT_EQ(member_meeting::compareMemberRanks(ridge, STARTV, ridge), 1);
    EXPECT_EQ(member_meeting::compareMemberRanks(ridge, STARTV, rafter), 0);
    EXPECT_EQ(member_meeting::compareMemberRanks(rafter, STARTV, rafter), 1);
    frameBox blocking;
    blocking.setKind(Kind::isBlocking, true);
    EXPECT_EQ(member_meeting::compareFasciaAndBlocking(blocking, rafter), 2) << "blocking fits to the joist";
    EXPECT_EQ(member_meeting::compareFasciaAndBlocking(rafter, blocking), 0) << "a joist is not fitted to blocking";
}

TEST_F(RoofFraming, TheFinishDropsSliversAndMitresEaveFasciaAtAHipCorner)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    // The limit for a sliver lies at 0.9: lengths of 0.8 and 0.89 are dropped by the finish, 0.9
    // itself stays.
    for (const double length : {0.8, 0.89, 0.9}) {
        rf::newRoofMember(pvector(Location2(50, 50), Vector2(0.0, 1.0, length)), {1.5, 5.5}, *floor, *plane);
    }
    // Two level fascia meeting near the corner (0, 0), and a pair whose
    // heights differ by 7.
    frameBox* a = rf::newRoofMember(pvector(Location2(60, 0.75), Location2(0.5, 0.75)), {1.5, 5.5}, *floor, *plane);
    frameBox* b = rf::newRoofMember(pvector(Location2(0.75, 60), Location2(0.75, 0.5)), {1.5, 5.5}, *floor, *plane);
    // The axes of these two cross at (0.75, 0.75), and each runs 0.25 past that point, to 0.5.
    // Equal heights let the finish treat them as one corner, and the tilt of each is what marks
    // the other's end as bearing on a tilted neighbour.
    for (frameBox* f : {a, b}) {
        f->setKind(Kind::isFascia, true);
        f->setKind(Kind::followsRoofPlane, true);
        f->setEndHeights(100.0, 100.0);
    }
    frameBox* c = rf::newRoofMember(pvector(Location2(100, 40), Location2(100, 99.5)), {1.5, 5.5}, *floor, *plane);
    frameBox* d = rf::newRoofMember(pvector(Location2(40, 100), Location2(99.5, 100)), {1.5, 5.5}, *floor, *plane);
    c->setKind(Kind::isFascia, true);
    d->setKind(Kind::isFascia, true);
    c->setEndHeights(100.0, 100.0);
    // The second pair has the same shape of corner near (100, 100), but with one member 7 higher
    // than the other, so the two pass each other and must not be mitred.
    d->setEndHeights(107.0, 107.0);
    rf::finishFloorRoofFraming(*floor);
    // Only the kept sliver is shorter than 1, so this filter separates it from the four fascia.
    const auto shortOnes = members([](const frameBox& m) { return m.getLength() < 1.0; });
    ASSERT_EQ(shortOnes.size(), 1u);
    EXPECT_NEAR(shortOnes[0]->getLength(), 0.9, 1e-9);
    EXPECT_NEAR(a->getAxis().getEndPoint(ENDV).x, 0.75, 1e-9) << "trimmed to the mitre through the crossing";
    EXPECT_NEAR(b->getAxis().getEndPoint(ENDV).y, 0.75, 1e-9);
    // The sign depends on which side of the member the neighbour lies, so the test accepts a 45
    // degree cut either way.
    EXPECT_EQ(a->getEndCutAngle(ENDV) == 2700 || a->getEndCutAngle(ENDV) == -2700, true);
    EXPECT_TRUE(a->getKind(Kind::roofEndFlag1)) << "its neighbour is tilted";
    EXPECT_NEAR(c->getAxis().getEndPoint(ENDV).y, 99.5, 1e-9) << "7 apart in height: left alone";
    EXPECT_NEAR(d->getAxis().getEndPoint(ENDV).x, 99.5, 1e-9);
}

namespace {

// A roof truss along the line, 1.5 wide, its record holding the flags.
frameBox* addTruss(plan& floor, const pvector& axis, int32_t flags, double low, double high)
{
    // The two heights set the ends of the truss and, with them, the range of heights in which it
    // meets other members. The flags go into a trussInfo record hung on the member, where the
    // fitting step reads how this truss treats what runs into it.
    auto* truss = new frameBox();
    truss->setAxis(axis);
    truss->setWidth(1.5);
    truss->setDepth(3.5);
    truss->setKind(Kind::isTruss, true);
    truss->setEndHeights(low, high);
    auto* record = new trussInfo();
    record->setTrussFlags(flags);
    // setUtility hands back the record that was there before, and the caller has to free it.
    // Deleting null does nothing, so this also works on a member that had none.
    delete truss->setUtility(record);
    floor.getPicture().addObject(truss, floor.getPicture().getObjectList().size(), 1);
    return truss;
}

} // namespace

TEST_F(RoofFraming, AHipRoofOverFourWallsIsFramedOnlyWhenAskedAndKeptMembersSurvive)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    std::vector<Roof*> planes;
    auto& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* p = dynamic_cast<Roof*>(objects.getAt(i))) {
            planes.push_back(p);
        }
    }
    ASSERT_EQ(planes.size(), 4u);
    roofs().setFrameUnframedLayers(0);
    // Framing is due for either of two reasons: an explicit request, or planes with unframed
    // layers while the setting to frame them is on. Both are turned off here, so that turning on
    // the second alone shows its effect.
    roofs().setRoofFramingDue(0);
    EXPECT_FALSE(roofFramingDue(document)) << "framing off and no request";
    roofs().setFrameUnframedLayers(1);
    EXPECT_TRUE(roofFramingDue(document)) << "unframed planes";

    // A kept member, a kept sliver and a floor joist.
    frameBox* kept = rf::newRoofMember(pvector(Location2(100, 100), Location2(100, 140)), {1.5, 5.5}, *floor, *planes[0]);
    kept->setKind(Kind::keepOnRebuild, true);
    kept->setMemberNumber(4242);
    frameBox* keptSliver =
        rf::newRoofMember(pvector(Location2(150, 100), Location2(150, 100.5)), {1.5, 5.5}, *floor, *planes[0]);
    // Being marked to keep saves a member from the rebuild, but not from the finish: this one is
    // 0.5 long, under the limit for slivers, and has to go.
    keptSliver->setKind(Kind::keepOnRebuild, true);
    frameBox* joist = createFramingMember(pvector(Location2(10, 10), Location2(10, 200)), 1.5, floor->getPicture());
    // A floor joist is no roof member, so the rebuild leaves the very object in place, which is
    // why it can be looked up by its pointer afterwards.
    joist->setKind(Kind::isFloor, true);
    frameBox* stale = rf::newRoofMember(pvector(Location2(200, 100), Location2(200, 140)), {1.5, 5.5}, *floor, *planes[0]);

    // Building removes the members of the last build, lays the new ones and marks the planes as
    // framed; finishing then fits the ends and drops slivers. The finish works on members already
    // laid, so the order matters.
    buildRoofFraming(document);
    finishRoofFraming(document);
    EXPECT_FALSE(roofFramingDue(document)) << "every plane marked";
    const auto all = members();
    EXPECT_NE(std::find(all.begin(), all.end(), joist), all.end());
    // (The pointers of deleted members may be taken again by new ones.)
    const auto at = [&](Location2 start, double length) {
        // Looks for a member by where it starts and how long it is. The count is 0 when no member
        // of the new framing has the place and length of the deleted one.
        return std::count_if(all.begin(), all.end(), [&](const frameBox* m) {
            return m->getAxis().getStart().distanceTo(start) < 1e-9 && std::fabs(m->getLength() - length) < 1e-9;
        });
    };
    EXPECT_EQ(at({150, 100}, 0.5), 0) << "a kept sliver goes";
    EXPECT_EQ(at({200, 100}, 40.0), 0) << "a member of the last build goes";
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const frameBox* m) { return m->getMemberNumber() == 4242; }), 1)
        << "the kept member stays";

    // One ridge and four hips, each running uphill, fascia round the
    // eaves, rafters at 16 in.
    const auto ridges = members([](const frameBox& m) { return rf::isRoofMember(m) && m.getKind(Kind::isRidge); });
    EXPECT_EQ(ridges.size(), 5u);
    for (const frameBox* r : ridges) {
        EXPECT_LE(r->getEndHeight(STARTV), r->getEndHeight(ENDV) + 1e-9);
    }
    const auto fascia = members([](const frameBox& m) { return m.getKind(Kind::isFascia); });
    EXPECT_EQ(fascia.size(), 4u);
    const double spacing = rf::rafterSpacing(&document);
    EXPECT_DOUBLE_EQ(spacing, 16.0);
    for (Roof* plane : planes) {
        auto rafters = commons(plane);
        ASSERT_GE(rafters.size(), 3u);
        const Vector2 along = plane->getBaseline().getDirection(STARTV);
        std::vector<double> at;
        for (const frameBox* r : rafters) {
            // Projects each start point onto the baseline direction, which gives the layout
            // position whichever way the plane faces, so the four planes can share one check.
            at.push_back(r->getAxis().getStart().x * along.dx + r->getAxis().getStart().y * along.dy);
        }
        std::sort(at.begin(), at.end());
        // Rafters may share a layout position, and the repeats would show up as gaps of zero.
        at.erase(std::unique(at.begin(), at.end(), [](double x, double y) { return std::fabs(x - y) < 1e-6; }),
                 at.end());
        // Every gap is the spacing but the last.
        for (size_t i = 1; i + 1 < at.size(); ++i) {
            EXPECT_NEAR(at[i] - at[i - 1], spacing, 1e-6) << i;
        }
    }

    // A new plane makes the framing due again; a second build lays the same.
    const size_t count = members().size();
    // The first build left every plane marked as framed, so without this request nothing would
    // make the framing due again. The equal count shows that the old members are replaced and not
    // added to.
    roofs().setRoofFramingDue(1);
    buildRoofFraming(document);
    finishRoofFraming(document);
    EXPECT_EQ(members().size(), count);
    Roof* fresh = add(framingPlane({{500, 0}, {500, 50}, {600, 50}, {600, 0}}, {600, 0}, {500, 0}, 30.0, 100.0));
    EXPECT_TRUE(roofFramingDue(document));
    // The new plane is the only reason the framing is due, so marking its layers as framed clears
    // it without a build.
    fresh->markLayersFramed();
    EXPECT_FALSE(roofFramingDue(document));

    // A roof truss across the front rafters: the next build stops them at it.
    addTruss(*floor, pvector(Location2(100, 60), Location2(260, 60)), 0, 0.0, 1000.0);
    roofs().setRoofFramingDue(1);
    buildRoofFraming(document);
    int stopped = 0;
    for (const frameBox* r : members([](const frameBox& m) { return rf::isCommonRafter(m); })) {
        const Location2 a = r->getAxis().getStart();
        const Location2 b = r->getAxis().getEndPoint(ENDV);
        // Leaves only the rafters of the front plane that stand under the truss: those running
        // along y, with x from 100 to 260. The ridge is at y = 120, halfway through the depth of
        // 240, so a rafter reaching past 130 belongs to the back plane.
        if (std::fabs(a.x - b.x) > 1e-6 || a.x < 100.0 || a.x > 260.0 || std::max(a.y, b.y) > 130.0) {
            continue;
        }
        // The truss lies along y = 60 and is 1.5 wide, so its near face is at 59.25.
        EXPECT_LT(std::max(a.y, b.y), 60.0 - 0.75 + 1e-6) << "a rafter runs through the truss at x = " << a.x;
        ++stopped;
    }
    // Without a least count the loop would also pass if the filter let no rafter through.
    EXPECT_GE(stopped, 5);
}

TEST_F(RoofFraming, LookoutsUnderAGableOverhangStandAtMostTheirSpacingApartOverTheirPlane)
{
    const double pitch = std::atan(0.5) * 180.0 / std::numbers::pi;
    for (const double wallAt : {24.75, 60.0}) {
        SCOPED_TRACE(wallAt);
        // Each case on a floor of its own: the walls stay with the plan.
        if (wallAt > 50.0) {
            document.setFloorPlan(2, std::make_unique<plan>(&document));
            // The fixture's floor now points at the new plan, so add(), members(), wall() and
            // clear() all work there and the wall of the first case cannot serve the second.
            floor = document.getFloorPlan(2);
        }
        // A 6-in-12 plane 183.5 up the slope with its gable edge at x = 0 and
        // a wall under the gable overhang, 24 in inside it (or 60, too far).
        // The lookouts share the 90 from the top to the middle (less half a
        // lookout): three of them, 30 apart.
        Roof* plane = add(framingPlane({{0, 0}, {0, 183.5}, {150, 183.5}, {150, 0}}, {150, 0}, {0, 0}, pitch, 100.0));
        Wall* wall = this->wall({wallAt, -10}, {wallAt, 200});
        ASSERT_NE(wall, nullptr);
        plane->setBuildOption(rf::kEaveFasciaOption, 0);
        // Edge 0 is the rake at x = 0. It has to be free, joined to no other plane, to count as a
        // gable edge that gets fascia and lookouts.
        record(*plane, 0)->setFlag(roofEd::kFree, 1);
        const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
        // The first rafter 24 in inside the wall.
        rf::placeRafterRun(*plane, *floor, frame, 150.0 - wallAt - 24.0, 0.0, 16.0);
        // Comes after the rafters, because a lookout runs in to the first rafter past the wall and
        // needs it to be there.
        rf::frameEaveAndGable(*floor, *plane);
        auto lookouts = members([](const frameBox& m) { return m.getKind(Kind::isLookout); });
        if (wallAt > 50.0) {
            EXPECT_TRUE(lookouts.empty()) << "no wall within 50 of the fascia";
        } else {
            ASSERT_EQ(lookouts.size(), 3u);
            std::sort(lookouts.begin(), lookouts.end(),
                      [](const frameBox* a, const frameBox* b) { return a->getAxis().getStart().y < b->getAxis().getStart().y; });
            // The spacing of 48 is measured up the slope, so in plan it shrinks by the cosine of
            // the pitch: at 6 in 12 that is about 42.9. Sharing out the length gives gaps of 30,
            // which stay under it; dividing it into two gaps is the fewest that would.
            const double spacing = 48.0 * std::cos(pitch * std::numbers::pi / 180.0);
            for (size_t i = 0; i < lookouts.size(); ++i) {
                const frameBox& l = *lookouts[i];
                EXPECT_EQ(l.getTypeNameStringId(), 6313);
                EXPECT_TRUE(l.getKind(Kind::followsRoofPlane));
                EXPECT_NEAR(l.getAxis().getStart().x, 0.75, 1e-9) << "from the fascia line";
                EXPECT_GT(l.getAxis().getEndPoint(ENDV).x, wallAt) << "in past the wall to the first rafter";
                for (const int16_t end : {STARTV, ENDV}) {
                    // A lookout stands 0.0625 above the plane's surface height at both of its
                    // ends.
                    EXPECT_NEAR(l.getEndHeight(end), plane->getSurfaceHeightAt(l.getAxis().getEndPoint(end), 1, -1) + 0.0625,
                                1e-9);
                }
                if (i > 0) {
                    const double gap = l.getAxis().getStart().y - lookouts[i - 1]->getAxis().getStart().y;
                    EXPECT_GT(gap, 0.0);
                    EXPECT_LE(gap, spacing + 1e-9);
                }
            }
        }
        clear({plane});
    }
}

TEST_F(RoofFraming, BlockingOverAWallStandsBetweenNeighbouringRaftersButNotWhereALookoutRuns)
{
    for (const bool lookout : {false, true}) {
        SCOPED_TRACE(lookout);
        // Each case on a floor of its own: the walls stay with the plan.
        if (lookout) {
            document.setFloorPlan(2, std::make_unique<plan>(&document));
            floor = document.getFloorPlan(2);
        }
        Roof* plane = add(framingPlane({{0, 0}, {0, 60}, {100, 60}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
        plane->setBuildOption(rf::kEaveFasciaOption, 0);
        Wall* wall = this->wall({-20, 10}, {120, 10});
        ASSERT_NE(wall, nullptr);
        // The blocking is laid over the walls listed on the plane. A wall that merely stands
        // beneath it on the floor has to be added to that list first.
        plane->addWall(wall);
        const pvector frame(plane->getBaseline().getEndPoint(STARTV), plane->getBaseline().getEndPoint(ENDV));
        // Rafters at x = 90, 74, 58, 42 and 26.
        rf::placeRafterRun(*plane, *floor, frame, 10.0, 90.0, 16.0);
        ASSERT_EQ(commons(plane).size(), 5u);
        if (lookout) {
            // The lookout runs across the whole plane 0.75 from the wall's line, so it fills each
            // of the four bays and leaves no room for any block.
            frameBox* l = rf::newRoofMember(pvector(Location2(0, 10.75), Location2(100, 10.75)), {1.5, 3.5}, *floor, *plane);
            l->setKind(Kind::isLookout, true);
        }
        rf::frameBlockingOverWalls(*plane, *floor);
        const auto blocks = members([](const frameBox& m) { return m.getKind(Kind::isBlocking); });
        // Five rafters leave four bays between them, and each gets one block. The stretches
        // outside the outer rafters, below x = 26 and above 90, get none, as the bounds below
        // check.
        EXPECT_EQ(blocks.size(), lookout ? 0u : 4u);
        for (const frameBox* b : blocks) {
            // Blocking made for a roof also carries the rafter kind, so filters for rafters by
            // kind alone will find it too.
            EXPECT_TRUE(b->getKind(Kind::isRafter));
            EXPECT_GE(std::min(b->getAxis().getStart().x, b->getAxis().getEndPoint(ENDV).x), 26.0 - 1e-9);
            EXPECT_LE(std::max(b->getAxis().getStart().x, b->getAxis().getEndPoint(ENDV).x), 90.0 + 1e-9);
        }
        clear({plane});
    }
}

TEST_F(RoofFraming, ARidgeCrossingAHeaderSplitsThereAndAShortPieceGoes)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 0.0, 100.0));
    frameBox* ridge = rf::newRoofMember(pvector(Location2(0, 50), Location2(100, 50)), {1.5, 7.25}, *floor, *plane);
    ridge->setKind(Kind::isRidge, true);
    // A single header at x = 40, a doubled one 3.5 wide at 96.75.
    for (const auto& [x, width] : {std::pair{40.0, 1.5}, std::pair{96.75, 3.5}}) {
        frameBox* header = rf::newRoofMember(pvector(Location2(x, 30), Location2(x, 70)), {width, 7.25}, *floor, *plane);
        header->setKind(Kind::isHeader, true);
    }
    // The dropped piece is 1.5 long, longer than the 0.9 at which a loose member survives the
    // finish. A piece left over from splitting a ridge is thus held to a larger least length than
    // a member laid on its own.
    rf::finishFloorRoofFraming(*floor);
    std::vector<double> pieces;
    for (const frameBox* m : members([](const frameBox& m) { return m.getKind(Kind::isRidge); })) {
        pieces.push_back(m->getLength());
    }
    std::sort(pieces.begin(), pieces.end());
    // 0 to 39.25, 40.75 to 95, and the piece past the second header (98.5
    // to 100, 1.5 long) dropped.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0], 39.25, 1e-9);
    EXPECT_NEAR(pieces[1], 95.0 - 40.75, 1e-9);
}

TEST_F(RoofFraming, AtTheEndOfALevelRidgeTheKingRafterMeetsItsEndAndTheSquareRaftersItsSides)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    frameBox* ridge = rf::newRoofMember(pvector(Location2(30, 50), Location2(70, 50)), {1.5, 7.25}, *floor, *plane);
    ridge->setKind(Kind::isRidge, true);
    ridge->setEndHeights(150.0, 150.0);
    // In line past the ridge's start, and two square to it, all sloped.
    frameBox* king = rf::newRoofMember(pvector(Location2(0, 50), Location2(29.5, 50)), {1.5, 5.5}, *floor, *plane);
    frameBox* south = rf::newRoofMember(pvector(Location2(30.1, 0), Location2(30.1, 49.5)), {1.5, 5.5}, *floor, *plane);
    frameBox* north = rf::newRoofMember(pvector(Location2(30.1, 100), Location2(30.1, 50.5)), {1.5, 5.5}, *floor, *plane);
    frameBox* flat = rf::newRoofMember(pvector(Location2(29.8, 20), Location2(29.8, 49.6)), {1.5, 5.5}, *floor, *plane);
    for (frameBox* m : {king, south, north}) {
        m->setEndHeights(100.0, 130.0);
    }
    // A rise of 1 over 29.6 makes this one nearly level. It ends close to the ridge just as the
    // sloped ones do, so only its slope can keep it from being fitted.
    flat->setEndHeights(100.0, 101.0);
    // Only the ridge and one of its ends are passed: the rafters near that end are found on the
    // floor. The king rafter is drawn out from 29.5 to the ridge's end at x = 30, while the square
    // ones are pulled back from 0.5 off the axis to the faces, 0.75 off it. Each one fitted gets
    // roofFlag13.
    rf::fitRidgeEnd(*ridge, STARTV);
    EXPECT_NEAR(king->getAxis().getEndPoint(ENDV).x, 30.0, 1e-9);
    EXPECT_TRUE(king->getKind(Kind::roofFlag13));
    EXPECT_NEAR(south->getAxis().getEndPoint(ENDV).y, 49.25, 1e-9) << "on the ridge's south side";
    EXPECT_NEAR(north->getAxis().getEndPoint(ENDV).y, 50.75, 1e-9) << "on its north side";
    EXPECT_TRUE(south->getKind(Kind::roofFlag13));
    EXPECT_FALSE(flat->getKind(Kind::roofFlag13)) << "rising 1 in 29.6 is not sloped";
    EXPECT_NEAR(flat->getAxis().getEndPoint(ENDV).y, 49.6, 1e-9);
}

TEST_F(RoofFraming, AnEndFitsToTheFaceOfTheMemberItMeetsAndAHipCutsItAtItsAngle)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 0.0, 100.0));
    frameBox* ridge = rf::newRoofMember(pvector(Location2(0, 50), Location2(100, 50)), {1.5, 7.25}, *floor, *plane);
    ridge->setKind(Kind::isRidge, true);
    frameBox* rafter = rf::newRoofMember(pvector(Location2(20, 0), Location2(20, 49.5)), {1.5, 5.5}, *floor, *plane);
    // The result is the member the end was fitted to, or null when it was left alone. The rafter's
    // end at 49.5 lies inside the ridge and comes back to its near face at 50 - 0.75.
    EXPECT_EQ(member_meeting::fitMemberEnd(*rafter, ENDV, {}, 0), ridge);
    EXPECT_NEAR(rafter->getAxis().getEndPoint(ENDV).y, 49.25, 1e-9) << "on the ridge's face";
    EXPECT_EQ(rafter->getEndCutAngle(ENDV), 0);
    // The ridge is not fitted to the rafter.
    EXPECT_EQ(member_meeting::fitMemberEnd(*ridge, STARTV, {}, 0), nullptr);

    frameBox* hip = rf::newRoofMember(pvector(Location2(60, 0), Location2(100, 40)), {1.5, 7.25}, *floor, *plane);
    hip->setKind(Kind::isRidge, true);
    frameBox* jack = rf::newRoofMember(pvector(Location2(90, 60), Location2(90, 31)), {1.5, 5.5}, *floor, *plane);
    // The hip follows y = x - 60, so at x = 90 its axis is at y = 30 and its face 0.75 * sqrt(2),
    // about 1.06, higher. The jack's end moves from 31 to about 31.06, and is cut at 45 degrees.
    EXPECT_EQ(member_meeting::fitMemberEnd(*jack, ENDV, {}, 0), hip);
    EXPECT_EQ(std::abs(jack->getEndCutAngle(ENDV)), 2700);
    // Its centre on the hip's face, half the hip's width square to it.
    const Location2 end = jack->getAxis().getEndPoint(ENDV);
    // The distance from the line y = x - 60 is the difference of both sides divided by sqrt(2); it
    // has to come out at half the hip's width.
    EXPECT_NEAR(std::fabs((end.x - 60.0) - end.y) / std::sqrt(2.0), 0.75, 1e-9);
}

TEST_F(RoofFraming, ACeilingPlanesMembersAreCeilingMembersAndGoWithTheNextRebuild)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 20.0, 100.0));
    // The flag has to be on the plane before the member is made, since newRoofMember reads it to
    // add the ceiling kind on top of the rafter kind.
    plane->setRoofFlags(plane->getRoofFlags() | Roof::kCeilingPlane);
    frameBox* joist = rf::newRoofMember(pvector(Location2(20, 0), Location2(20, 90)), {1.5, 5.5}, *floor, *plane);
    EXPECT_TRUE(joist->getKind(Kind::isRafter));
    EXPECT_TRUE(joist->getKind(Kind::isCeiling));
    EXPECT_EQ(joist->getTypeNameStringId(), 6310);
    std::vector<rf::Crossing> crossings;
    // The option is turned on explicitly to show that the kind of plane overrides it: the span
    // still starts right at the edge, at 0.
    plane->setBuildOption(rf::kEaveFasciaOption, 1);
    ASSERT_EQ(rf::clipFramingLine(*plane, pvector(Location2(50, 0), Location2(50, 100)), crossings), 2);
    EXPECT_NEAR(crossings[0].position, 0.0, 1e-9) << "no fascia on a ceiling plane";
    rf::deleteRoofMembers(document);
    EXPECT_TRUE(members().empty());
}

TEST_F(RoofFraming, FasciaMitredOnPlanesFramedSquareToThemselvesGetMatchingBevels)
{
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square);
        // A south plane rising to +y and a west plane rising to +x meet at
        // the hip corner (0, 0); their eave fascia run into the corner.
        Roof* south = add(framingPlane({{0, 0}, {50, 50}, {100, 50}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0));
        Roof* west = add(framingPlane({{0, 0}, {0, 100}, {50, 100}, {50, 50}}, {0, 0}, {0, 100}, 45.0, 100.0));
        for (Roof* plane : {south, west}) {
            if (square) {
                plane->setRoofFlags(plane->getRoofFlags() | rf::kFrameSquareToPlane);
            }
        }
        frameBox* a = rf::newRoofMember(pvector(Location2(60, 0.75), Location2(0.5, 0.75)), {1.5, 5.5}, *floor, *south);
        frameBox* b = rf::newRoofMember(pvector(Location2(0.75, 60), Location2(0.75, 0.5)), {1.5, 5.5}, *floor, *west);
        for (frameBox* f : {a, b}) {
            f->setKind(Kind::isFascia, true);
            f->setKind(Kind::followsRoofPlane, square);
            f->setEndHeights(100.0, 100.0);
        }
        // The bevels come from the finish, when it mitres the two fascia at the corner. Only
        // planes framed square to themselves, with tilted fascia, need one: there the mitre is not
        // plumb in the member's own frame.
        rf::finishFloorRoofFraming(*floor);
        if (square) {
            EXPECT_NE(a->getEndBevel(ENDV), 0);
            // The signs may differ, since the members come to the corner from different sides, but
            // equal amounts are needed for the two cut faces to close.
            EXPECT_EQ(std::abs(a->getEndBevel(ENDV)), std::abs(b->getEndBevel(ENDV)));
            EXPECT_LT(std::abs(a->getEndBevel(ENDV)), 30000);
        } else {
            EXPECT_EQ(a->getEndBevel(ENDV), 0) << "plumb fascia meet square";
            EXPECT_EQ(b->getEndBevel(ENDV), 0);
        }
        EXPECT_EQ(a->getEndBevel(STARTV), 0);
        clear({south, west});
    }
}

TEST_F(RoofFraming, TheLowEndOfAHipOnASquareFramedPlaneRestsOnATiltedFasciaRunningPastIt)
{
    struct Case {
        bool square;
        bool tilted;
        double across;
        bool supported;
    };
    // The bearing takes all three conditions together: a plane framed square to itself, a tilted
    // fascia, and the fascia near enough across. The limit lies between 2.0 and 3.5; the last two
    // cases drop one of the other conditions at a distance that would do.
    for (const Case c : {Case{true, true, 2.0, true}, Case{true, true, 3.5, false}, Case{true, false, 2.0, false},
                         Case{false, true, 2.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.square << c.tilted << " " << c.across);
        Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0));
        if (c.square) {
            plane->setRoofFlags(plane->getRoofFlags() | rf::kFrameSquareToPlane);
        }
        // A hip falling to (50, 10); an eave fascia along y = 10 - across,
        // 20 below it, so that no end fitting takes it.
        frameBox* hip = rf::newRoofMember(pvector(Location2(50, 10), Location2(90, 50)), {1.5, 7.25}, *floor, *plane);
        hip->setKind(Kind::isRidge, true);
        hip->setEndHeights(100.0, 140.0);
        frameBox* fascia =
            rf::newRoofMember(pvector(Location2(0, 10 - c.across), Location2(100, 10 - c.across)), {1.5, 5.5}, *floor, *plane);
        fascia->setKind(Kind::isFascia, true);
        fascia->setKind(Kind::followsRoofPlane, c.tilted);
        fascia->setEndHeights(80.0, 80.0);
        rf::finishFloorRoofFraming(*floor);
        // The hip is drawn from its low end, at height 100, to its high end at 140, so the bearing
        // shows on roofEndFlag0 and the high end must stay unmarked.
        EXPECT_EQ(hip->getKind(Kind::roofEndFlag0), c.supported);
        EXPECT_FALSE(hip->getKind(Kind::roofEndFlag1));
        clear({plane});
    }
}

TEST_F(RoofFraming, ATriangularOpeningGetsMembersAlongItsSlopedSides)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    ASSERT_NE(roof_test::holeIn(*plane, {{40, 40}, {50, 60}, {60, 40}}), nullptr);
    rf::frameRoofOpenings(*plane, *floor);
    // Trimmers run along y and headers along x, so a member with a real part in both directions
    // can only be one that follows a slanting side.
    const auto sloped = members([](const frameBox& m) {
        const Vector2 d = m.getAxis().getDirection(STARTV);
        return std::fabs(d.dx) > 0.1 && std::fabs(d.dy) > 0.1;
    });
    ASSERT_EQ(sloped.size(), 2u);
    for (const frameBox* m : sloped) {
        // Half a rafter outside the side it follows.
        const Location2 mid = m->getAxis().getMidPoint();
        const double toLeft = std::fabs(2.0 * (mid.x - 40.0) - (mid.y - 40.0)) / std::sqrt(5.0);
        const double toRight = std::fabs(2.0 * (60.0 - mid.x) - (mid.y - 40.0)) / std::sqrt(5.0);
        EXPECT_NEAR(std::min(toLeft, toRight), 0.75, 1e-9);
        EXPECT_TRUE(mid.x < 45.0 || mid.x > 55.0) << "outside the opening";
    }
    EXPECT_EQ(members([](const frameBox& m) { return m.getKind(Kind::isTrimmer); }).size(), 4u);
    EXPECT_EQ(members([](const frameBox& m) { return m.getKind(Kind::isHeader); }).size(), 4u);
}

namespace {

// The distance of the point from the line through a and b, positive to the
// line's left.
double leftOf(const Location2& a, const Location2& b, const Location2& p)
{
    // The cross product of the line's direction with the vector to the point, divided by the
    // line's length. The two points must differ, or this divides by zero.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
}

// A five-sided opening with a peaked top: its sides x = 40 and 60 from y =
// base up to base + 16, its peak at (52, base + 18).
std::vector<Location2> peakedOpening(double base)
{
    // The corners go up the left side, over the peak and down the right, so the outside lies to
    // the left of each slope when it is followed from left to right. With a base of 80 the sides
    // end at 96 and the peak at 98, 2 under a top at y = 100.
    return {{40, base}, {40, base + 16}, {52, base + 18}, {60, base + 16}, {60, base}};
}

} // namespace

TEST_F(RoofFraming, APeakedOpeningUnderThePlanesTopIsFramedUpToTheEdgeInsteadOfGettingUpperHeaders)
{
    // The doubled members take the way out past the peak that runs the
    // farther: up its left slope to the top, or on along its right slope to
    // the far rake.
    enum Way { kNone, kLeftSlope, kRightSlope };
    struct Case {
        const char* name;
        std::vector<Location2> hole;
        bool askedForEveryOpening;
        size_t trimmers, headers, sloped;
        Way way;
    };
    // With the peak at (52, 98) the left slope, 1 in 6, runs on 12 across before it reaches the
    // top at 100, the right slope, 1 in 4, only 8, so the left one wins. With the peak at (52, 68)
    // both reach a rake first: the left slope has 48 to go to x = 100, the right slope 52 to x =
    // 0, so the right one wins.
    const std::vector<Case> cases{
        {"peak two rafters under the top", peakedOpening(80), false, 4, 2, 2, kLeftSlope},
        {"peak well inside the plane", peakedOpening(50), false, 4, 4, 2, kNone},
        {"well inside, the defaults asking for it", peakedOpening(50), true, 4, 2, 2, kRightSlope},
        {"a rectangle under the top", {{40, 80}, {40, 98}, {60, 98}, {60, 80}}, false, 4, 4, 0, kNone},
        {"the same rectangle the other way round", {{60, 80}, {60, 98}, {40, 98}, {40, 80}}, false, 4, 4, 0, kNone},
        // The top's fascia leaves the trimmers short of the peak: a peaked
        // top takes the span that passes its foot, a level top none.
        {"peak within the fascia of the top", peakedOpening(81.5), false, 4, 4, 2, kNone},
        {"a rectangle within the fascia of the top", {{40, 80}, {40, 99.5}, {60, 99.5}, {60, 80}}, false, 0, 4, 0, kNone},
    };
    // Under this setting ridge lumber is of kind 4, different from the rafters' 1, so the check of
    // the member type further down can tell that the doubled members use it.
    roofs().setFramingKind(1);
    const uint32_t flags = roofs().getFlagWord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets or clears the bit outright, so no case depends on the one before it or on the
        // defaults. The saved word goes back at the end.
        roofs().setFlagWord(c.askedForEveryOpening ? flags | rf::kFrameOpeningsToEdge : flags & ~rf::kFrameOpeningsToEdge);
        Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
        Roof* hole = roof_test::holeIn(*plane, c.hole);
        ASSERT_NE(hole, nullptr);
        rf::frameRoofOpenings(*plane, *floor);
        double mMin = 1e9, mMax = -1e9;
        for (const Location2& p : c.hole) {
            mMin = std::min(mMin, p.y);
            mMax = std::max(mMax, p.y);
        }
        const auto trimmers = members([](const frameBox& m) { return m.getKind(Kind::isTrimmer); });
        const auto headers = members([](const frameBox& m) { return m.getKind(Kind::isHeader); });
        // roofFlag12 marks the doubled members that run on to the plane's edge. Whatever is
        // neither one of these nor a header or trimmer follows a slope of the peak, so the four
        // groups together cover all members.
        const auto toEdge = members([](const frameBox& m) { return m.getKind(Kind::roofFlag12); });
        const auto sloped = members([](const frameBox& m) {
            return !m.getKind(Kind::isHeader) && !m.getKind(Kind::isTrimmer) && !m.getKind(Kind::roofFlag12);
        });
        EXPECT_EQ(trimmers.size(), c.trimmers);
        EXPECT_EQ(headers.size(), c.headers);
        EXPECT_EQ(toEdge.size(), c.way == kNone ? 0u : 2u);
        EXPECT_EQ(sloped.size(), c.sloped);
        // The choice is recorded on the hole itself, and clipping reads it there to pick the
        // clearance for rafters beside the opening.
        EXPECT_EQ(rf::hasNoUpperHeaders(*hole), c.way != kNone);
        for (const frameBox* t : trimmers) {
            EXPECT_LE(t->getAxis().getStart().y, mMin + 1e-9) << "a trimmer starts below the opening";
            EXPECT_GT(std::max(t->getAxis().getStart().y, t->getAxis().getEndPoint(ENDV).y), mMin + 10.0);
        }
        if (c.way != kNone) {
            for (const frameBox* header : headers) {
                EXPECT_LT(header->getAxis().getStart().y, mMin) << "only the lower headers";
            }
        }
        // The doubled members lie half a rafter and a rafter and a half
        // outside the slope they follow, from the opening's top line out past
        // the peak to the plane's edge, of the ridge lumber.
        std::vector<double> offsets;
        for (const frameBox* m : toEdge) {
            const bool left = c.way == kLeftSlope;
            // a and b go from left to right on either slope, so that leftOf gives positive
            // distances outside the opening. The sides end 2 below the peak, hence mMax - 2.
            const Location2 a = left ? Location2(40, mMax - 2.0) : Location2(52, mMax);
            const Location2 b = left ? Location2(52, mMax) : Location2(60, mMax - 2.0);
            const pvector& axis = m->getAxis();
            EXPECT_TRUE(axis.getDirection(STARTV).isParallelTo(Vector2(a, b), 1e-9));
            offsets.push_back(leftOf(a, b, axis.getStart()));
            EXPECT_NEAR(axis.getStart().y, mMax, 1e-9) << "starts on the opening's top line";
            const Location2 out = axis.getEndPoint(ENDV);
            EXPECT_GT((left ? 1.0 : -1.0) * axis.getDirection(STARTV).dx, 0.0) << "runs on the way past the peak";
            EXPECT_GT(out.y, mMax);
            EXPECT_TRUE(plane->isInside(out));
            // The nearest of the top and the two rakes. The lower edge is left out, since these
            // members only climb from the opening's top line. An end may stop short of the edge by
            // the clearance for fascia, hence a tolerance of two fascia widths.
            const double toEdgeOfPlane = std::min({100.0 - out.x, out.x, 100.0 - out.y});
            EXPECT_LT(toEdgeOfPlane, 2.0 * plane->getFramingSize(3, false)) << "reaches the plane's edge";
            EXPECT_EQ(m->getMemberType(), 4);
        }
        std::sort(offsets.begin(), offsets.end());
        // The cases without a way to the edge have no offsets to compare.
        if (offsets.size() == 2) {
            EXPECT_NEAR(offsets[0], 0.75, 1e-9);
            EXPECT_NEAR(offsets[1], 2.25, 1e-9);
        }
        // Without them, each slope of the peak has a member half a rafter
        // outside it from the opening's side up to its top line.
        for (const frameBox* m : sloped) {
            const pvector& axis = m->getAxis();
            // The sloped members may be drawn in either direction, so their ends are sorted by
            // height in plan before the checks.
            const Location2 low = axis.getStart().y < axis.getEndPoint(ENDV).y ? axis.getStart() : axis.getEndPoint(ENDV);
            const Location2 high = axis.getStart().y < axis.getEndPoint(ENDV).y ? axis.getEndPoint(ENDV) : axis.getStart();
            EXPECT_NEAR(high.y, mMax, 1e-9);
            const bool left = low.x < 50.0;
            EXPECT_NEAR(low.x, left ? 40.0 : 60.0, 1e-9) << "from the opening's side line";
            const Location2 a = left ? Location2(40, mMax - 2.0) : Location2(52, mMax);
            const Location2 b = left ? Location2(52, mMax) : Location2(60, mMax - 2.0);
            EXPECT_NEAR(leftOf(a, b, low), 0.75, 1e-9) << "half a rafter outside its slope";
            EXPECT_NEAR(leftOf(a, b, high), 0.75, 1e-9);
        }
        clear({plane});
    }
    roofs().setFlagWord(flags);
}

TEST_F(RoofFraming, AJointMemberAlongAFramedEdgeOfAnOpeningStopsAtTheOpeningsSides)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    Roof* hole = roof_test::holeIn(*plane, {{40, 40}, {40, 60}, {60, 60}, {60, 40}});
    ASSERT_NE(hole, nullptr);
    // A valley member along the opening's top edge, running past both sides,
    // and one standing clear of the opening.
    frameBox* valley = rf::newRoofMember(pvector(Location2(20, 60), Location2(75, 60)), {1.5, 7.25}, *floor, *plane);
    valley->setKind(Kind::isRidge, true);
    // This name hides the fixture's clear() for the rest of the test.
    frameBox* clear = rf::newRoofMember(pvector(Location2(20, 80), Location2(75, 80)), {1.5, 7.25}, *floor, *plane);
    clear->setKind(Kind::isRidge, true);
    struct Mark {
        int32_t edge;
        frameBox* member;
        bool counted;
    };
    // Edge 1 is the opening's top side at y = 60 and edge 3 its bottom side. A joined edge names
    // its member by picture index, so both members must be on the floor before their index is
    // read. Only the counted mark tells the framing that the edge is framed and that its member is
    // to be trimmed.
    for (const Mark mark : {Mark{1, valley, true}, Mark{3, clear, false}}) {
        auto* record = new roofEd();
        record->setFlag(roofEd::kCounted, mark.counted ? 1 : 0);
        record->setJoinedPlane(mark.member->getPictureIndex());
        // The hole's line takes over the new record, and the one it gives back has to be freed.
        delete hole->getLine(mark.edge).setUtility(record);
    }
    rf::frameRoofOpenings(*plane, *floor);
    // The valley ran from x = 20 to 75 and now covers just the opening's top side, 40 to 60.
    EXPECT_NEAR(valley->getAxis().getStart().x, 40.0, 1e-9);
    EXPECT_NEAR(valley->getAxis().getEndPoint(ENDV).x, 60.0, 1e-9);
    EXPECT_NEAR(clear->getAxis().getStart().x, 20.0, 1e-9) << "an edge not framed leaves its mate alone";
    EXPECT_NEAR(clear->getAxis().getEndPoint(ENDV).x, 75.0, 1e-9);
}

TEST_F(RoofFraming, AMembersSideOutlineRunsBetweenItsEndCutsOverItsDepth)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    struct Case {
        const char* name;
        double rise;
        int16_t cut0, cut1;
        double from, to;
    };
    // A level member 40 long, 1.5 wide, 7.25 deep; a 45 degree plan cut
    // through the centre reaches half the width beyond each end.
    const double L = 40.0;
    // The outline lies in the member's own frame, x along its top edge and y downward as negative.
    // A 45 degree cut through the centre moves a corner by half the width, 0.75, so the length
    // runs from -0.75 to 40.75. A rise of 30 over 40 makes the edge 50 long.
    for (const Case c : {Case{"square ends", 0.0, 0, 0, 0.0, L}, Case{"45 degree cuts", 0.0, 2700, 2700, -0.75, L + 0.75},
                         Case{"a cut of 180 degrees is square", 0.0, 10800, 0, 0.0, L},
                         Case{"sloped, square ends", 30.0, 0, 0, 0.0, 50.0}}) {
        SCOPED_TRACE(c.name);
        frameBox* m = rf::newRoofMember(pvector(Location2(30, 10), Location2(70, 10)), {1.5, 7.25}, *floor, *plane);
        m->setEndHeights(100.0, 100.0 + c.rise);
        m->setEndCutAngle(STARTV, c.cut0);
        m->setEndCutAngle(ENDV, c.cut1);
        const auto outline = rf::memberSideOutline(*m);
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->numEdges(), 4);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int32_t i = 0; i < outline->numEdges(); ++i) {
            const Location2 p = outline->getLine(i).getEndPoint(STARTV);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minX, c.from, 1e-9);
        EXPECT_NEAR(maxX, c.to, 1e-9);
        EXPECT_NEAR(maxY, 0.0, 1e-12) << "the top of end 0 is the origin";
        EXPECT_NEAR(minY, -7.25, 1e-12);
        EXPECT_TRUE(outline->isClosed());
        // Takes only the member away; the plane stays for the next case.
        clear({});
    }
    // Start and end are the same point, so there is no direction to build a side frame from. The
    // outline comes back as null, and the soffit cut has to cope with that and report that it cut
    // nothing.
    frameBox* point = rf::newRoofMember(pvector(Location2(30, 10), Location2(30, 10)), {1.5, 7.25}, *floor, *plane);
    point->setEndHeights(100.0, 100.0);
    EXPECT_EQ(rf::memberSideOutline(*point), nullptr) << "a member of no length has no outline";
    EXPECT_FALSE(rf::cutMemberAtSoffits(*point));
}

TEST_F(RoofFraming, APlumbSawnRafterOverASoffitIsCutAlongItsSurface)
{
    // A 30 degree plane rising from its eave at y = 0 (height 100); a level
    // soffit 3 under the eave's top from y = -2 to y = 12 below it.
    const double soffitHeight = 97.0;
    const double soffitEnd = 12.0;
    // The soffit is a level plane of its own that is not added to the picture: it is reached only
    // through the plane, as the soffit of its edge 0. Clearing a case therefore names the main
    // plane alone.
    const auto eaveWithSoffit = [&](bool cuts) {
        Roof* plane = add(framingPlane({{0, -2}, {0, 100}, {100, 100}, {100, -2}}, {100, 0}, {0, 0}, 30.0, 100.0));
        plane->setBuildOption(rf::kSoffitCutOption, cuts ? 1 : 0);
        Roof* soffit = roof_test::planeOver({{0, -2}, {0, soffitEnd}, {100, soffitEnd}, {100, -2}}, {100, 0}, {0, 0},
                                            0.0, soffitHeight);
        soffit->setSoffit(true);
        EXPECT_TRUE(plane->setSoffitAt(0, soffit));
        return plane;
    };
    struct Case {
        const char* name;
        int16_t lumber;
        bool tilted, option;
        bool cut;
    };
    // A cut needs all of it: sawn lumber or LVL, a member standing plumb, and a plane that asks
    // for soffit cuts. Each of the other cases drops a single one of these.
    for (const Case c : {Case{"lumber", frameBox::kLumber, false, true, true}, Case{"LVL", 4, false, true, true},
                         Case{"I-joist", 1, false, true, false}, Case{"C-channel", frameBox::kCChannel, false, true, false},
                         Case{"tilted with the roof", frameBox::kLumber, true, true, false},
                         Case{"the plane asks for no soffit cuts", frameBox::kLumber, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Roof* plane = eaveWithSoffit(c.option);
        ASSERT_NE(plane->getSoffit(0), nullptr);
        ASSERT_NEAR(plane->getSoffit(0)->getHeightAt(50, 5, Roof::kReferenceSurface), soffitHeight, 1e-9);
        frameBox* rafter = rf::newRoofMember(pvector(Location2(50, 0), Location2(50, 60)), {1.5, 7.25}, *floor, *plane);
        rafter->setMemberType(c.lumber);
        rafter->setKind(Kind::followsRoofPlane, c.tilted);
        // The lumber kind and the tilt were changed after the member was made, and the height of
        // its ends depends on the tilt, so they are worked out anew before the cut.
        rf::setMemberEndHeights(*rafter);
        const auto full = rf::memberSideOutline(*rafter);
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(rf::cutMemberAtSoffits(*rafter), c.cut);
        const polyLineS2* outline = rafter->getCustomOutline();
        ASSERT_EQ(outline != nullptr, c.cut);
        if (outline == nullptr) {
            clear({plane});
            continue;
        }
        // Seen from the side, no corner of the cut outline lies under the
        // soffit where the rafter passes over it, some lie on it, and past
        // the soffit the rafter keeps its whole depth.
        const rf::MemberSideFrame frame = rf::memberSidePlane(*rafter);
        int onSoffit = 0;
        bool fullDepthBeyond = false;
        for (int32_t i = 0; i < outline->numEdges(); ++i) {
            const Location2 p = outline->getLine(i).getEndPoint(STARTV);
            // Turns an outline corner back into the building's coordinates: the frame's origin
            // plus x along the member plus y down its depth. The rafter runs in +y, so component 1
            // is the distance from the eave in plan, and component 2 is the height.
            const double planAlong = frame.origin[1] + p.x * frame.x[1] + p.y * frame.y[1];
            const double z = frame.origin[2] + p.x * frame.x[2] + p.y * frame.y[2];
            if (planAlong < soffitEnd - 1e-6) {
                EXPECT_GE(z, soffitHeight - 1e-6) << "a corner under the soffit at " << planAlong;
            }
            onSoffit += std::fabs(z - soffitHeight) < 1e-6 ? 1 : 0;
            fullDepthBeyond = fullDepthBeyond || (planAlong > soffitEnd + 1.0 && std::fabs(p.y + 7.25) < 1e-6);
        }
        EXPECT_GE(onSoffit, 2);
        EXPECT_TRUE(fullDepthBeyond);
        // The sign of an area depends on which way round the outline is drawn, so only the sizes
        // are compared. The margin of 1 keeps a mere redrawing of the full outline from passing as
        // a cut.
        EXPECT_LT(std::fabs(outline->getArea()), std::fabs(full->getArea()) - 1.0);
        // The next cut starts from the member's own outline again.
        rafter->setEndHeights(soffitHeight + 20.0, soffitHeight + 40.0);
        // The ends now stand 20 and 40 above the soffit, far more than the rafter's depth of 7.25.
        // The call has to drop the outline of the earlier cut as well, or the raised rafter would
        // keep a notch that no longer fits.
        EXPECT_FALSE(rf::cutMemberAtSoffits(*rafter)) << "a rafter high over the soffit is not cut";
        EXPECT_EQ(rafter->getCustomOutline(), nullptr) << "the old cut outline stays";
        clear({plane});
    }
    // The floor's finish cuts its members.
    Roof* plane = eaveWithSoffit(true);
    frameBox* rafter = rf::newRoofMember(pvector(Location2(50, 0), Location2(50, 60)), {1.5, 7.25}, *floor, *plane);
    rafter->setMemberType(frameBox::kLumber);
    rf::finishFloorRoofFraming(*floor);
    EXPECT_NE(rafter->getCustomOutline(), nullptr);
}


TEST_F(RoofFraming, RoofTrussesCutBackTheRaftersAndRidgesThatRunIntoThem)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    const auto rafterAt = [&](const pvector& line) {
        frameBox* m = rf::newRoofMember(line, {1.5, 7.25}, *floor, *plane);
        // Marks the member as coming from a rafter layout, as the real layout does, so that the
        // fitting step treats it as a rafter.
        m->setKind(Kind::fromJoistRun, true);
        return m;
    };
    // A rafter up the slope into a truss across it ends on the truss's
    // lower side; one across a truss that cuts no rafter runs on.
    frameBox* rafter = rafterAt(pvector(Location2(20, 0), Location2(20, 90)));
    frameBox* past = rafterAt(pvector(Location2(80, 0), Location2(80, 90)));
    addTruss(*floor, pvector(Location2(0, 60), Location2(50, 60)), 0, 80.0, 140.0);
    // Flag 0x4 marks a truss that cuts no rafter, so the rafter at x = 80 crosses it and keeps its
    // full 90.
    addTruss(*floor, pvector(Location2(60, 60), Location2(100, 60)), 0x4, 80.0, 140.0);
    // A rafter lying along a truss goes.
    rafterAt(pvector(Location2(5, 30), Location2(5, 90)));
    // The truss's axis is only 0.5 from the rafter's and both are 1.5 wide, so they would occupy
    // the same space over the rafter's whole length. Cutting it back would leave nothing of use.
    addTruss(*floor, pvector(Location2(5.5, 20), Location2(5.5, 95)), 0, 80.0, 140.0);
    // A ridge across a truss is cut in two at its faces.
    frameBox* ridge = rf::newRoofMember(pvector(Location2(30, 80), Location2(30, 99)), {1.5, 9.25}, *floor, *plane);
    ridge->setKind(Kind::isRidge, true);
    addTruss(*floor, pvector(Location2(25, 90), Location2(35, 90)), 0, 80.0, 140.0);
    fitFramingToTrusses(document, 1);

    EXPECT_NEAR(rafter->getAxis().getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(rafter->getAxis().getEndPoint(ENDV).y, 60.0 - 0.75, 1e-9) << "ends on the truss's lower side";
    // Shortening a sloped member changes the height at its new end. The height has to follow the
    // roof surface at y = 59.25; with the old end height kept, the rafter would become steeper.
    EXPECT_NEAR(rafter->getEndHeight(ENDV), plane->getSurfaceHeightAt({20, 59.25}, 1, -1), 1e-6)
        << "its end keeps to its slope";
    EXPECT_NEAR(past->getAxis().getEndPoint(ENDV).y, 90.0, 1e-9);
    const auto along = members([](const frameBox& m) { return m.getKind(Kind::fromJoistRun) && m.getAxis().getStart().x < 10; });
    EXPECT_TRUE(along.empty()) << "the rafter along a truss stays";
    std::vector<std::pair<double, double>> pieces;
    for (const frameBox* m : members([](const frameBox& m) { return m.getKind(Kind::isRidge); })) {
        // A piece may be drawn either way, so each is stored low end first. The truss at y = 90
        // has its faces at 89.25 and 90.75, and the ridge from 80 to 99 is left on both sides of
        // it.
        pieces.emplace_back(std::min(m->getAxis().getStart().y, m->getAxis().getEndPoint(ENDV).y),
                            std::max(m->getAxis().getStart().y, m->getAxis().getEndPoint(ENDV).y));
    }
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 80.0, 1e-9);
    EXPECT_NEAR(pieces[0].second, 90.0 - 0.75, 1e-9);
    EXPECT_NEAR(pieces[1].first, 90.0 + 0.75, 1e-9);
    EXPECT_NEAR(pieces[1].second, 99.0, 1e-9);
}

TEST_F(RoofFraming, ALevelRidgeCrossingThreeMembersBecomesABlockingRow)
{
    for (const int crossed : {2, 3}) {
        SCOPED_TRACE(crossed);
        Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
        for (int i = 0; i < crossed; ++i) {
            // The members stand at x = 20, 36 and, in the second case, 52, all under the ridge
            // line from 10 to 90.
            frameBox* m = rf::newRoofMember(pvector(Location2(20.0 + 16.0 * i, 0), Location2(20.0 + 16.0 * i, 90)),
                                            {1.5, 7.25}, *floor, *plane);
            m->setKind(Kind::fromJoistRun, true);
        }
        frameBox* ridge = rf::newRoofMember(pvector(Location2(10, 50), Location2(90, 50)), {1.5, 9.25}, *floor, *plane);
        ridge->setKind(Kind::isRidge, true);
        // No truss stands on this floor: turning a ridge into blocking is part of the same step,
        // and depends only on how many members the ridge crosses.
        fitFramingToTrusses(document, 1);
        const auto ridges = members([](const frameBox& m) { return m.getKind(Kind::isRidge); });
        const auto rows = members([](const frameBox& m) { return m.getKind(Kind::isBlocking); });
        EXPECT_EQ(ridges.size(), crossed >= 3 ? 0u : 1u);
        // The ridge is replaced by a single row object on the same line, not by one block for each
        // bay.
        ASSERT_EQ(rows.size(), crossed >= 3 ? 1u : 0u);
        if (!rows.empty()) {
            EXPECT_NEAR(rows[0]->getAxis().getStart().y, 50.0, 1e-9);
        }
        clear({plane});
    }
}

TEST_F(RoofFraming, ALookoutStoppedAtAGableTrussReachesOnToTheTrussBehindIt)
{
    Roof* plane = add(framingPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    frameBox* lookout = rf::newRoofMember(pvector(Location2(0, 50), Location2(10, 50)), {1.5, 3.5}, *floor, *plane);
    lookout->setKind(Kind::isLookout, true);
    frameBox* beyond = rf::newRoofMember(pvector(Location2(0, 70), Location2(10, 70)), {1.5, 3.5}, *floor, *plane);
    beyond->setKind(Kind::isLookout, true);
    // Past a plain truss and the gable truss to the truss behind that.
    addTruss(*floor, pvector(Location2(4, 40), Location2(4, 60)), 0, 80.0, 140.0);
    addTruss(*floor, pvector(Location2(8, 40), Location2(8, 60)), 0x2 | 0x10, 80.0, 140.0);
    addTruss(*floor, pvector(Location2(32, 40), Location2(32, 60)), 0, 80.0, 140.0);
    addTruss(*floor, pvector(Location2(8, 65), Location2(8, 75)), 0x2 | 0x10, 80.0, 140.0);
    addTruss(*floor, pvector(Location2(115, 65), Location2(115, 75)), 0, 80.0, 140.0);
    // The first lookout ends at x = 10, just past the gable truss at 8. The truss behind stands at
    // 32, so the lookout goes on to its near face at 31.25. For the second lookout the next truss
    // is at 115, 107 behind its gable truss, and it keeps its length.
    fitFramingToTrusses(document, 1);
    EXPECT_NEAR(lookout->getAxis().getEndPoint(ENDV).x, 32.0 - 0.75, 1e-9);
    EXPECT_NEAR(beyond->getAxis().getEndPoint(ENDV).x, 10.0, 1e-9) << "the truss behind lies too far";
}

TEST(RoofFramingObjects, TheFramingMemberOfAnObjectIsWhatACastFinds)
{
    frameBox member;
    frameBlocking row;
    Roof plane;
    polyLineS2 outline;
    // The list has a member, a class derived from it, two objects that are no members, and null.
    // The last must give null back and not be dereferenced.
    for (lobject* object : std::vector<lobject*>{&member, &row, &plane, &outline, nullptr}) {
        EXPECT_EQ(rf::asFramingMember(object), object != nullptr ? dynamic_cast<frameBox*>(object) : nullptr);
    }
    EXPECT_EQ(rf::asFramingMember(&row), static_cast<frameBox*>(&row));
}
