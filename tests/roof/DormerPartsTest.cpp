// The dormer's walls and planes: links both ways, the host wall and where
// the dormer meets it, and what a building wall does to the dormers that
// stand in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "RoofPlaneFixture.h"
#include "rooms/WallPlanFixture.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "foundation/WindUtilState.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

// A building wall 6 thick along the x axis from (0, 0) to (240, 0), and a
// wall dormer 40 wide running up +y from its face, its two side walls
// ending in the wall.
struct WallDormer : ::testing::Test {
    void SetUp() override
    {
        host = house.wall({0, 0}, {240, 0});
        right = house.branch(host, {120, 0}, {120, 40});
        left = house.branch(host, {80, 0}, {80, 40});
        dormer = place(new dormerBox(), {100, 0}, {0, 1});
        dormer->setDormWall(right, dormerBox::kRightWall);
        dormer->setDormWall(left, dormerBox::kLeftWall);
    }
    // Into the floor's objects, as a placed dormer is.
    dormerBox* place(dormerBox* made, Location2 origin, Vector2 direction)
    {
        made->setAxis(pvector(origin, Vector2(direction.dx, direction.dy, 40.0)));
        made->setWidth(40.0);
        house.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(house.document);
        return made;
    }
    // New side walls in the host, linked as the first ones were.
    void relinkSideWalls()
    {
        right = house.branch(host, {120, 0}, {120, 40});
        left = house.branch(host, {80, 0}, {80, 40});
        dormer->setDormWall(right, dormerBox::kRightWall);
        dormer->setDormWall(left, dormerBox::kLeftWall);
    }
    bool onFloor(const lobject* object) const
    {
        const auto& objects = house.floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (objects.getAt(i) == object) {
                return true;
            }
        }
        return false;
    }

    rooms_test::WallPlan house;
    Wall* host = nullptr;
    Wall* right = nullptr;
    Wall* left = nullptr;
    dormerBox* dormer = nullptr;
};

} // namespace

TEST_F(WallDormer, APartBelongsToOneDormerAndLeavesItByItsSlot)
{
    auto* other = place(new dormerBox(), {200, 0}, {0, 1});
    EXPECT_EQ(right->getDormer(), dormer);
    EXPECT_EQ(dormer->findDormWall(right), 0);
    EXPECT_EQ(dormer->findDormWall(left), 2);
    EXPECT_EQ(dormer->findDormWall(host), -1);
    {
        // Another dormer's wall: the check, and the wall points to its new
        // dormer all the same.
        ReportWatch watch;
        EXPECT_TRUE(other->setDormWall(right, dormerBox::kFrontWall));
        EXPECT_EQ(watch.count("cwall->getParentDormer() == NULL && dormWall[wallNo] == NULL"), 1);
        EXPECT_EQ(right->getDormer(), other);
        EXPECT_EQ(other->getWall(dormerBox::kFrontWall), right);
    }
    {
        // A free wall into a free slot links quietly.
        Wall* back = house.wall({80, 40}, {120, 40});
        ReportWatch watch;
        EXPECT_TRUE(dormer->setDormWall(back, dormerBox::kBackWall));
        EXPECT_EQ(watch.count("dormWall[wallNo]"), 0);
        EXPECT_TRUE(dormer->removeDormWall(back));
        EXPECT_EQ(back->getDormer(), nullptr);
        EXPECT_EQ(dormer->getWall(dormerBox::kBackWall), nullptr);
        // A wall that is not the dormer's: the check, no slot changes.
        EXPECT_TRUE(dormer->removeDormWall(host));
        EXPECT_EQ(watch.count("wallNo >= 0"), 1);
        EXPECT_EQ(dormer->getWall(dormerBox::kLeftWall), left);
    }

    Roof* footprint = roof_test::rectanglePlane(40.0, 40.0, 30.0, 100.0).release();
    Roof* upper = roof_test::rectanglePlane(40.0, 20.0, 30.0, 100.0).release();
    Roof* foreign = roof_test::rectanglePlane(10.0, 10.0, 30.0, 100.0).release();
    for (Roof* plane : {footprint, upper, foreign}) {
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
    }
    EXPECT_TRUE(dormer->setDormPlane(footprint, 0));
    EXPECT_TRUE(dormer->setDormPlaneE(upper, 1));
    EXPECT_TRUE(other->setDormPlane(foreign, 2));
    EXPECT_EQ(dormer->findDormPlane(footprint), 0);
    EXPECT_EQ(dormer->findDormPlaneE(upper), 1);
    EXPECT_EQ(dormer->findDormPlane(upper), -1);
    EXPECT_EQ(dormer->getDormPlaneE(1), upper);
    EXPECT_EQ(upper->getParentDormer(), dormer);
    {
        ReportWatch watch;
        EXPECT_TRUE(dormer->setDormPlaneE(foreign, 1));
        EXPECT_EQ(watch.count("dormPlaneE[roofNo]"), 1);
        EXPECT_EQ(foreign->getParentDormer(), dormer);
        EXPECT_TRUE(dormer->removeDormPlane(foreign));
        EXPECT_EQ(foreign->getParentDormer(), nullptr);
        // The plane it replaced is no longer in a slot of the dormer.
        EXPECT_EQ(dormer->findDormPlaneE(upper), -1);
    }
    // A plane of neither array changes nothing.
    foreign->setParentDormer(other);
    EXPECT_TRUE(dormer->removeDormPlane(upper));
    EXPECT_TRUE(dormer->removeDormPlane(foreign));
    EXPECT_EQ(foreign->getParentDormer(), other);
    EXPECT_EQ(other->getDormPlane(2), foreign);
    EXPECT_EQ(dormer->getDormPlane(0), footprint);
    EXPECT_EQ(footprint->getParentDormer(), dormer);

    // Deleting a plane takes it out of its dormer: the slot names nothing.
    ASSERT_FALSE(dormer->getPlaneReference(0).getTargetID() == simpleID());
    footprint->deleteFromPlan();
    EXPECT_EQ(dormer->getDormPlane(0), nullptr);
    EXPECT_TRUE(dormer->getPlaneReference(0).getTargetID() == simpleID());
}

TEST_F(WallDormer, WhatCountsAsBuilt)
{
    EXPECT_TRUE(dormer->hasDormerParts());
    dormerBox bare;
    EXPECT_FALSE(bare.hasDormerParts());
    auto* eyebrow = place(new dormerBox(), {200, 0}, {0, 1});
    eyebrow->setRoofType(dormerBox::kEyebrow);
    Roof* footprint = roof_test::rectanglePlane(40.0, 40.0, 30.0, 100.0).release();
    Roof* roof = roof_test::rectanglePlane(40.0, 20.0, 30.0, 100.0).release();
    for (Roof* plane : {footprint, roof}) {
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
    }
    eyebrow->setDormPlane(footprint, 0);
    EXPECT_FALSE(eyebrow->hasDormerParts());
    eyebrow->setDormPlane(roof, 1);
    EXPECT_TRUE(eyebrow->hasDormerParts());
    eyebrow->setRoofType(dormerBox::kGable);
    EXPECT_FALSE(eyebrow->hasDormerParts());
}

// The dormer's parts in their order: the openings of its front (here a
// kept one), its walls by slot, then its planes, dormPlane before
// dormPlaneE; a plane's soffit and a kept line are no parts of it but
// count among what it builds again.
TEST_F(WallDormer, ItsPartsAreItsFrontsOpeningsThenItsWallsThenItsPlanes)
{
    auto kept = std::make_unique<nwindow>(&house.document);
    const nwindow* window = kept.get();
    dormer->addHostOpening(std::move(kept));
    Roof* lower = roof_test::rectanglePlane(40.0, 20.0, 30.0, 100.0).release();
    Roof* upper = roof_test::rectanglePlane(40.0, 20.0, 30.0, 100.0).release();
    for (Roof* plane : {lower, upper}) {
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
    }
    dormer->setDormPlaneE(upper, 0);
    dormer->setDormPlane(lower, 1);
    auto* soffit = new Roof(*lower, false);
    soffit->setSoffit(true);
    house.floor->getPicture().addObject(soffit, -1, 1);
    ASSERT_TRUE(lower->setSoffitAt(0, soffit));

    std::vector<lobject*> parts;
    dormer->collectParts(parts);
    const std::vector<lobject*> expected = {const_cast<nwindow*>(window), right, left, lower, upper};
    EXPECT_EQ(parts, expected);

    std::vector<const lobject*> built;
    dormer->collectBuiltParts(built);
    EXPECT_NE(std::find(built.begin(), built.end(), soffit), built.end()) << "the soffit of its plane";
    for (const lobject* part : expected) {
        EXPECT_NE(std::find(built.begin(), built.end(), part), built.end());
    }
    EXPECT_EQ(std::find(built.begin(), built.end(), host), built.end()) << "the house wall is none of the dormer's";
}

TEST_F(WallDormer, TheHostIsTheWallBothSideWallsEndOnAndItsStretchIsBetweenTheirInnerFaces)
{
    std::array<double, 2> at{-1, -1};
    EXPECT_EQ(dormer->findHostWall(nullptr, false), host);
    EXPECT_EQ(dormer->findHostWall(&at, false), host);
    // The side walls' inner faces, 3 in inside their lines.
    EXPECT_NEAR(at[0], 83.0, 1e-9);
    EXPECT_NEAR(at[1], 117.0, 1e-9);

    // The side walls in each other's slots: the stretch comes out sorted.
    dormer->removeDormWall(right);
    dormer->removeDormWall(left);
    dormer->setDormWall(left, dormerBox::kRightWall);
    dormer->setDormWall(right, dormerBox::kLeftWall);
    at = {-1, -1};
    EXPECT_EQ(dormer->findHostWall(&at, false), host);
    EXPECT_LE(at[0], at[1]);
    EXPECT_NEAR(at[0], 77.0, 1e-9);
    EXPECT_NEAR(at[1], 123.0, 1e-9);

    // A front wall of its own is the host.
    Wall* front = house.wall({80, 2}, {120, 2});
    dormer->setDormWall(front, dormerBox::kFrontWall);
    EXPECT_EQ(dormer->findHostWall(nullptr, false), front);
    // Not on a floor plan: no host.
    dormerBox loose;
    loose.setDormWall(front, dormerBox::kFrontWall);
    EXPECT_EQ(loose.findHostWall(nullptr, false), nullptr);
}

TEST_F(WallDormer, SideWallsEndingOnTwoWallsGiveNoHostAtEitherPlacement)
{
    Wall* second = house.wall({0, 80}, {240, 80});
    Wall* far = house.branch(second, {150, 80}, {150, 120});
    dormer->removeDormWall(left);
    dormer->setDormWall(far, dormerBox::kLeftWall);
    // The last placement runs the same way: the retry finds nothing either.
    dormer->invalidate();
    std::array<double, 2> at{-1, -1};
    EXPECT_EQ(dormer->findHostWall(nullptr, false), nullptr);
    EXPECT_EQ(dormer->findHostWall(&at, false), nullptr);
    EXPECT_EQ(dormer->findHostWall(nullptr, true), nullptr);
    // A missing side wall: none either.
    dormer->removeDormWall(far);
    EXPECT_EQ(dormer->findHostWall(nullptr, false), nullptr);
}

TEST_F(WallDormer, AHostThatBelongsToADormerIsNoneAndTheLastPlacementIsTriedAgain)
{
    // Turned round, the side walls end on the host at their far ends: the
    // placement of the last build still finds the wall.
    dormer->invalidate();
    dormer->setAxis(pvector(Location2(100, 40), Vector2(0.0, -1.0, 40.0)));
    EXPECT_EQ(dormer->findHostWall(nullptr, false), host);
    dormer->setLastPlacement(dormer->currentPlacement());
    EXPECT_EQ(dormer->findHostWall(nullptr, false), nullptr);

    dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, 1.0, 40.0)));
    auto* other = place(new dormerBox(), {200, 0}, {0, 1});
    other->setDormWall(host, dormerBox::kBackWall);
    EXPECT_EQ(dormer->findHostWall(nullptr, false), nullptr);
}

TEST_F(WallDormer, AnEyebrowTakesTheWallAtItsFrontAndItsStretchIsNotSorted)
{
    dormer->setRoofType(dormerBox::kEyebrow);
    dormer->removeDormWall(right);
    dormer->removeDormWall(left);
    // 2 in off the line: within the search distance.
    dormer->setAxis(pvector(Location2(100, 2), Vector2(0.0, 1.0, 40.0)));
    std::array<double, 2> at{-1, -1};
    EXPECT_EQ(dormer->findHostWall(&at, false), host);
    // Position 0 is the right side (x 120 for a dormer running up +y).
    EXPECT_NEAR(at[0], 120.0, 1e-9);
    EXPECT_NEAR(at[1], 80.0, 1e-9);
    dormer->setAxis(pvector(Location2(100, 10), Vector2(0.0, 1.0, 40.0)));
    EXPECT_EQ(dormer->findHostWall(nullptr, false), nullptr);
}

TEST_F(WallDormer, AWindowFindsTheDormerNearestItAlongTheWall)
{
    auto* second = place(new dormerBox(), {200, 0}, {0, 1});
    Wall* r2 = house.branch(host, {220, 0}, {220, 40});
    Wall* l2 = house.branch(host, {180, 0}, {180, 40});
    second->setDormWall(r2, dormerBox::kRightWall);
    second->setDormWall(l2, dormerBox::kLeftWall);
    EXPECT_EQ(host->findDormerAtWallPosition(90.0), dormer);
    EXPECT_EQ(host->findDormerAtWallPosition(160.0), second);
    // A tie goes to the first in the floor's order.
    EXPECT_EQ(host->findDormerAtWallPosition(150.0), dormer);
    // A dormer's own front wall answers its dormer; its side walls none.
    Wall* front = house.wall({300, 0}, {340, 0});
    auto* fronted = place(new dormerBox(), {320, 0}, {0, 1});
    fronted->setDormWall(front, dormerBox::kFrontWall);
    EXPECT_EQ(front->findDormerAtWallPosition(0.0), fronted);
    EXPECT_EQ(right->findDormerAtWallPosition(0.0), nullptr);
}

TEST_F(WallDormer, MovingTheWallBringsSquareDormersBackOntoItsFaceAndDeletingItDeletesThem)
{
    // The dormer runs up +y, the wall's side 0: its front goes to y = -3.
    dormer->setAxis(pvector(Location2(100, -10), Vector2(0.0, 1.0, 40.0)));
    const int32_t fascia = house.document.getFasciaInvalidations();
    EXPECT_TRUE(host->followHostWall(false));
    EXPECT_NEAR(dormer->getPosition().x, 100.0, 1e-9);
    EXPECT_NEAR(dormer->getPosition().y, -3.0, 1e-9);
    EXPECT_GT(house.document.getFasciaInvalidations(), fascia);
    // Then it is rebuilt: with no roof under it, its walls went.
    EXPECT_EQ(dormer->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_EQ(dormer->getWall(dormerBox::kLeftWall), nullptr);
    relinkSideWalls();

    // At an angle it stays where it is.
    const double c = std::sqrt(0.5);
    dormer->setAxis(pvector(Location2(100, -10), Vector2(c, c, 40.0)));
    dormer->setLastPlacement({100, -10, 0, 1, 40});
    ASSERT_EQ(dormer->findHostWall(nullptr, false), host);
    EXPECT_TRUE(host->followHostWall(false));
    EXPECT_NEAR(dormer->getPosition().x, 100.0, 1e-9);
    EXPECT_NEAR(dormer->getPosition().y, -10.0, 1e-9);
    relinkSideWalls();

    // A wall no dormer stands in answers false.
    Wall* lone = house.wall({0, 300}, {100, 300});
    EXPECT_FALSE(lone->followHostWall(false));
    EXPECT_FALSE(right->followHostWall(true));

    dormer->setAxis(pvector(Location2(100, -3), Vector2(0.0, 1.0, 40.0)));
    ASSERT_TRUE(onFloor(dormer));
    const auto wallsLeft = [this] {
        int n = 0;
        for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
            n += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        return n;
    };
    const int before = wallsLeft();
    host->deleteFromPlan();
    EXPECT_FALSE(onFloor(dormer));
    // The dormer's side walls went with it.
    EXPECT_EQ(wallsLeft(), before - 3);
}

TEST_F(WallDormer, APitchBelowMinus99IsThePlansDefaultAndAShedTakesItsOwn)
{
    dormer->setPitch(-100.0);
    house.document.getRoofParms().setPitch(0.5);
    EXPECT_NEAR(dormer->getDormerPitch(), 26.56505117707799, 1e-12);
    house.document.getRoofParms().setPitch(1.0);
    EXPECT_NEAR(dormer->getDormerPitch(), 45.0, 1e-12);
    // Off any plan: 6 in 12.
    dormerBox loose;
    loose.setPitch(-100.0);
    EXPECT_NEAR(loose.getDormerPitch(), 26.56505117707799, 1e-12);
    // -99 is a pitch of its own.
    dormer->setPitch(-99.0);
    EXPECT_EQ(dormer->getDormerPitch(), -99.0);
    dormer->setPitch(30.0);
    EXPECT_EQ(dormer->getDormerMainPitch(), 30.0);
    dormer->setRoofType(dormerBox::kShed);
    dormer->setShedPitch(11.0);
    EXPECT_EQ(dormer->getDormerMainPitch(), 11.0);
}

TEST_F(WallDormer, WithoutAWallTypeTheWallsTakeTheDefaultThickness)
{
    dormer->setWallType(0);
    EXPECT_EQ(dormer->getDormerWallType(), 0);
    EXPECT_EQ(dormer->getDormerWallThickness(), WindUtilState::getDefaultWallThickness());
    dormer->setWallType(-3);
    EXPECT_EQ(dormer->getDormerWallType(), 0);
    const genPlanInfo& info = *house.document.getGenInfo();
    int32_t typed = -1;
    for (int32_t i = 1; i < info.getWallTypeCount() && typed < 0; ++i) {
        const double thickness = house.document.getWallType(i).getThickness();
        if (thickness > 0.0 && thickness != WindUtilState::getDefaultWallThickness()) {
            typed = i;
        }
    }
    ASSERT_GT(typed, 0) << "the plan has no wall type of its own thickness";
    dormer->setWallType(typed);
    EXPECT_EQ(dormer->getDormerWallType(), typed);
    EXPECT_EQ(dormer->getDormerWallThickness(), house.document.getWallType(typed).getThickness());
}

TEST_F(WallDormer, TheRidgeOfATwoPitchRoofIsTheLowerPlaneWhereTheLowerPitchIsTheSteeper)
{
    // Both planes rise from y = 0 into -y; the level line moved 10 in that way.
    Roof* lower = roof_test::rectanglePlane(40.0, 40.0, 45.0, 100.0).release();
    Roof* upper = roof_test::rectanglePlane(40.0, 40.0, 14.036243467926479, 100.0).release();
    for (Roof* plane : {lower, upper}) {
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
    }
    dormer->setDormPlane(lower, 1);
    dormer->setDormPlaneE(upper, 1);
    const Location2 at(20.0, -10.0);
    const double steep = lower->getSurfaceHeightAt(at, 2, -1);
    const double flat = upper->getSurfaceHeightAt(at, 2, -1);
    ASSERT_GT(steep, flat + 5.0);
    dormer->setRoofType(dormerBox::kGambrel);
    dormer->setPitch(45.0);
    dormer->setUpperPitch(14.036243467926479);
    EXPECT_NEAR(dormer->getDormerRidgeHeight(-10.0), flat, 1e-9);
    dormer->setUpperPitch(60.0);
    EXPECT_NEAR(dormer->getDormerRidgeHeight(-10.0), steep, 1e-9);
    // One pitch: the first plane alone.
    dormer->setRoofType(dormerBox::kGable);
    dormer->setUpperPitch(14.036243467926479);
    EXPECT_NEAR(dormer->getDormerRidgeHeight(-10.0), steep, 1e-9);
    // Without a first plane the second one answers; without both the check.
    dormer->removeDormPlane(lower);
    dormer->setDormPlane(upper, 2);
    EXPECT_NEAR(dormer->getDormerRidgeHeight(-10.0), flat, 1e-9);
    dormer->removeDormPlane(upper);
    ReportWatch watch;
    dormer->getDormerRidgeHeight(0.0);
    EXPECT_EQ(watch.count("getDormPlane(useIndex) != NULL"), 1);
}

TEST_F(WallDormer, MaterialsCapturedFromThePartsComeBackAfterARebuild)
{
    Roof* plane = roof_test::rectanglePlane(40.0, 40.0, 30.0, 100.0).release();
    house.floor->getPicture().addObject(plane, -1, 0);
    plane->setDocument(house.document);
    dormer->setDormPlaneE(plane, 2);
    plane->setMaterialNumber(3, 41);
    right->setMaterialNumber(2, 17);
    dormer->captureDormerMaterials();
    EXPECT_EQ(dormer->getPlaneMaterial(6, 3), 41);
    EXPECT_EQ(dormer->getWallMaterial(0, 2), 17);
    // Missing parts keep their entries unset.
    EXPECT_EQ(dormer->getPlaneMaterial(1, 3), lobject::kNoMaterial);
    EXPECT_EQ(dormer->getWallMaterial(1, 2), lobject::kNoMaterial);

    // New parts in the same slots take them back.
    plane->setMaterialNumber(3, 5);
    right->setMaterialNumber(2, 6);
    dormer->applyDormerMaterials();
    EXPECT_EQ(plane->getMaterialNumber(3), 41);
    EXPECT_EQ(right->getMaterialNumber(2), 17);
}

TEST_F(WallDormer, APointIsBeyondTheFaceOnTheSideTheVectorPointsTo)
{
    struct Case {
        Location2 point;
        Vector2 toward;
        bool beyond;
    };
    // Side 1 (to the right of the wall running +x) is -y.
    const Case cases[] = {
        {{50, -3.0}, Vector2(0.0, -1.0, 1.0), true},  {{50, -2.9}, Vector2(0.0, -1.0, 1.0), false},
        {{50, 3.0}, Vector2(0.0, 1.0, 1.0), true},    {{50, 2.9}, Vector2(0.0, 1.0, 1.0), false},
        {{50, -8.0}, Vector2(0.0, 1.0, 1.0), false},  {{50, 8.0}, Vector2(0.0, -1.0, 1.0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dormerBox::isBeyondWallFace(c.point, *host, c.toward), c.beyond) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(WallDormer, ADormerBesideAnotherRunningTheSameWayIsNear)
{
    struct Case {
        Location2 origin;
        Vector2 direction;
        bool near;
    };
    // This dormer: 40 wide and 40 deep from (100, 0) up +y.
    const double c = std::sqrt(0.5);
    const Case cases[] = {
        {{145.0, 0.0}, {0, 1}, true},   // 5 in between the sides
        {{146.0, 0.0}, {0, 1}, false},  // 6 in
        {{145.0, 41.0}, {0, 1}, true},  // the axes 1 in apart
        {{145.0, 42.5}, {0, 1}, false}, // 2.5 in apart
        {{145.0, 0.0}, {c, c}, false},  // another way
        {{145.0, 40.0}, {0, -1}, false},
    };
    EXPECT_FALSE(dormer->isNearOtherDormer());
    for (const Case& each : cases) {
        dormerBox* other = place(new dormerBox(), each.origin, each.direction);
        EXPECT_EQ(dormer->isNearOtherDormer(), each.near) << each.origin.x << ", " << each.origin.y;
        EXPECT_EQ(house.floor->getPicture().removeObject(other, 1) >= 0, true);
        delete other;
    }
    dormerBox loose;
    EXPECT_TRUE(loose.isNearOtherDormer());
}

// Whatever goes first, a dormer or one of its parts, the other is left
// pointing at nothing: a closed document, an undo snapshot or a read that
// stops half way destroys them without their own deletion.
TEST_F(WallDormer, WhicheverGoesFirstTheDormerAndItsPartsLetGoOfEachOther)
{
    // The dormer goes first: its walls and planes no longer point to it.
    {
        auto gone = std::make_unique<dormerBox>();
        Wall* front = house.wall({300, 0}, {340, 0});
        Roof* footprint = roof_test::rectanglePlane(300.0, 0.0, 40.0, 40.0).release();
        house.floor->getPicture().addObject(footprint, -1, 0);
        footprint->setDocument(house.document);
        auto loose = roof_test::rectanglePlane(300.0, 40.0, 40.0, 40.0);
        gone->setDocument(house.document);
        gone->setDormWall(front, dormerBox::kFrontWall);
        gone->setDormPlane(footprint, 0);
        gone->setDormPlaneE(loose.get(), 1);
        EXPECT_EQ(gone->linkedPartCount(), 3u);
        gone.reset();
        EXPECT_EQ(front->getDormer(), nullptr);
        EXPECT_EQ(footprint->getParentDormer(), nullptr);
        EXPECT_EQ(loose->getParentDormer(), nullptr);
        // And the wall left behind is an ordinary wall again.
        EXPECT_TRUE(front->isManagedObject());
    }
    // The parts go first: the dormer forgets them and its own end touches
    // nothing that is gone.
    {
        auto stays = std::make_unique<dormerBox>();
        auto wall = std::make_unique<Wall>();
        auto plane = roof_test::rectanglePlane(0.0, 0.0, 40.0, 40.0);
        stays->setDormWall(wall.get(), dormerBox::kBackWall);
        stays->setDormPlane(plane.get(), 2);
        EXPECT_EQ(stays->linkedPartCount(), 2u);
        wall.reset();
        EXPECT_EQ(stays->linkedPartCount(), 1u);
        plane.reset();
        EXPECT_EQ(stays->linkedPartCount(), 0u);
        stays.reset();
    }
    // A part taken over by another dormer is the new one's alone.
    {
        auto first = std::make_unique<dormerBox>();
        auto second = std::make_unique<dormerBox>();
        auto wall = std::make_unique<Wall>();
        auto plane = roof_test::rectanglePlane(0.0, 0.0, 40.0, 40.0);
        first->setDormWall(wall.get(), dormerBox::kFrontWall);
        first->setDormPlane(plane.get(), 1);
        {
            ReportWatch watch; // the check of a part that has a dormer
            second->setDormWall(wall.get(), dormerBox::kFrontWall);
            second->setDormPlane(plane.get(), 1);
        }
        EXPECT_EQ(first->linkedPartCount(), 0u);
        EXPECT_EQ(second->linkedPartCount(), 2u);
        first.reset();
        EXPECT_EQ(wall->getDormer(), second.get());
        EXPECT_EQ(plane->getParentDormer(), second.get());
        second.reset();
        EXPECT_EQ(wall->getDormer(), nullptr);
        EXPECT_EQ(plane->getParentDormer(), nullptr);
    }
    // Unlinking lets go both ways; a copy of a dormer links none of its
    // parts, so dropping the copy leaves them to the dormer.
    {
        auto wall = std::make_unique<Wall>();
        dormer->setDormWall(wall.get(), dormerBox::kBackWall);
        const size_t linked = dormer->linkedPartCount();
        dormer->removeDormWall(wall.get());
        EXPECT_EQ(dormer->linkedPartCount(), linked - 1);
        EXPECT_EQ(wall->getDormer(), nullptr);
        auto copy = std::unique_ptr<dormerBox>(static_cast<dormerBox*>(dormer->clone()));
        EXPECT_EQ(copy->linkedPartCount(), 0u);
        copy.reset();
        EXPECT_EQ(right->getDormer(), dormer);
        EXPECT_EQ(left->getDormer(), dormer);
    }
}
