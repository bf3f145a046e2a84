// The foundation level: the walls, rooms and piers Build Foundation makes
// under a first floor, and the steps it is made of.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/door.h"
#include "openings/pierO.h"
#include "platform/platForm.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "rooms/RoomWallSide.h"
#include "rooms/WallPlanFixture.h"
#include "wall/FoundationBuilder.h"
#include "wall/foundation.h"

namespace {

using rooms_test::WallPlan;

pvector seg(double x0, double y0, double x1, double y1) { return pvector(Location2(x0, y0), Location2(x1, y1)); }

std::vector<Wall*> wallsOf(plan& floor)
{
    std::vector<Wall*> walls;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (Wall* w = floor.getWalls().getAt(i)) {
            walls.push_back(w);
        }
    }
    return walls;
}

std::vector<room*> roomsOf(plan& floor)
{
    std::vector<room*> rooms;
    for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
        if (room* r = floor.getRooms().getAt(i)) {
            rooms.push_back(r);
        }
    }
    return rooms;
}

room* firstTypedRoom(plan& floor)
{
    for (room* r : roomsOf(floor)) {
        if (r->getRoomType() != RoomType::kExterior) {
            return r;
        }
    }
    return nullptr;
}

// The piers of a wall, by their places along it from its start.
std::vector<double> pierPlaces(const Wall& wall)
{
    std::vector<double> places;
    for (lobject* object : wall.getOpeningList()) {
        if (auto* pier = dynamic_cast<pierO*>(object)) {
            EXPECT_TRUE(pier->isBuilderMade());
            places.push_back(pier->getPositionAlong());
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

// The room side that lies on the wall.
const RoomWallSide* sideOn(const room& r, const Wall* wall)
{
    for (const auto& side : r.getWallSides()) {
        if (side->wall == wall) {
            return side.get();
        }
    }
    return nullptr;
}

struct FoundationLevel : ::testing::Test {
    WallPlan p;
    foundation settings;

    plan* buildOnRectangle(int16_t kind)
    {
        p.loop({{0, 0}, {240, 0}, {240, 192}, {0, 192}});
        p.floor->rebuildRooms(kVersionNewest);
        settings.setKind(kind);
        return buildFoundationFloor(*p.floor, nullptr, &settings, 0);
    }
};

TEST_F(FoundationLevel, FourJoinedWallsGetFourJoinedFoundationWallsWithFootings)
{
    settings.setPierSpacing(1234);
    plan* made = buildOnRectangle(foundation::kWallsWithFootings);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, p.document.getFloorPlan(0));
    EXPECT_TRUE(made->isFoundationFloor());
    // The whole settings become the document's foundation defaults.
    ASSERT_NE(getDefaultFoundation(made), nullptr);
    EXPECT_EQ(getDefaultFoundation(made)->getPierSpacing(), 1234);

    const std::vector<Wall*> walls = wallsOf(*made);
    ASSERT_EQ(walls.size(), 4u);
    for (Wall* wall : walls) {
        EXPECT_TRUE(wall->isFoundationWall());
        EXPECT_DOUBLE_EQ(wall->getThickness(), settings.getWallThickness() * 0.0625);
        EXPECT_DOUBLE_EQ(wall->getFootingThickness(), settings.getFootingWidth() * 0.0625);
        EXPECT_DOUBLE_EQ(wall->getFootingHeight(), settings.getFootingHeight() * 0.0625);
        // Each end is shared with the next wall round the building.
        for (const WallVertexPtr& end : wall->getVertices()) {
            EXPECT_EQ(end->getWalls().size(), 2u);
        }
        // Under a first-floor wall, running along it.
        bool under = false;
        for (Wall* above : wallsOf(*p.floor)) {
            under = under || (above->isParallelToWall(*wall, 0.0001) &&
                              std::fabs(above->getSignedDistance(wall->getReferenceLine().getMidPoint())) < 8.0);
        }
        EXPECT_TRUE(under);
    }
    // The foundation floor lies one wall height less the slab below the
    // first floor and its floor structure.
    EXPECT_EQ(made->getRoomPar().getCeilingHeight(), settings.getWallHeight() - settings.getSlabThickness());
    EXPECT_LT(made->getRoomPar().getFloorHeight(), p.floor->getRoomPar().getFloorHeight() -
                                                       made->getRoomPar().getCeilingHeight() + 1);
    EXPECT_NE(firstTypedRoom(*made), nullptr);
}

TEST_F(FoundationLevel, AMonolithicSlabMakesEveryFoundationRoomASlab)
{
    plan* made = buildOnRectangle(foundation::kSlab);
    ASSERT_NE(made, nullptr);
    int32_t typed = 0;
    for (room* r : roomsOf(*made)) {
        if (r->getRoomType() == RoomType::kExterior) {
            continue;
        }
        ++typed;
        EXPECT_EQ(r->getRoomFlags() & 0x11u, 0x11u);
        EXPECT_NE(r->getFloorHeightRaw(), roomParam::kUnset);
        EXPECT_EQ(r->getRoomPar()->getCeilingHeight(), r->getFloorHeightRaw());
    }
    EXPECT_GT(typed, 0);
}

TEST_F(FoundationLevel, PiersStandAlongAPierFoundation)
{
    plan* made = buildOnRectangle(foundation::kPiers);
    ASSERT_NE(made, nullptr);
    int32_t piers = 0;
    for (Wall* wall : wallsOf(*made)) {
        piers += static_cast<int32_t>(pierPlaces(*wall).size());
    }
    // Walls of about 240 and 192 with piers 96 apart: three a wall or more.
    EXPECT_GE(piers, 8);
}

// A short wall between two walls at right angles goes when it is no longer
// than 8 in; the two walls then meet at the corner.
TEST(FoundationJogs, ShortJogsBetweenPerpendicularWallsGo)
{
    struct Case {
        double jog;
        bool removed;
    };
    for (const Case c : {Case{8.0, true}, Case{8.1, false}, Case{4.0, true}}) {
        WallPlan p;
        Wall* a = p.wall({0, 0}, {100, 0}, false);
        p.wall({100, 0}, {100, c.jog}, false);
        Wall* b = p.wall({100, c.jog}, {100, 100}, false);
        EXPECT_EQ(removeShortJogs(*p.floor, 1.0), c.removed ? 1 : 0) << c.jog;
        EXPECT_EQ(wallsOf(*p.floor).size(), c.removed ? 2u : 3u);
        if (c.removed) {
            EXPECT_EQ(a->getVertices().back(), b->getVertices().front());
            EXPECT_NEAR(b->getReferenceLine().getStart().y, 0.0, 1e-9);
            EXPECT_NEAR(a->getLength(), 100.0, 1e-9);
        }
    }
}

TEST(FoundationPlatformEdges, ShortEdgesAreProbedAtTheMiddleOnly)
{
    WallPlan p;
    for (const auto& [length, probes] : {std::pair{19.9, 1}, std::pair{20.0, 3}}) {
        int16_t code = -1;
        int32_t count = 0;
        const pvector edge = seg(0, 0, length, 0);
        const pvector piece = uncoveredEdgePiece(edge, false, *p.floor, 0, 8.0, 1.0, code, &count);
        EXPECT_EQ(count, probes) << length;
        EXPECT_EQ(code, 1);
        EXPECT_DOUBLE_EQ(piece.getLength(), length);
    }
    int16_t code = -1;
    uncoveredEdgePiece(seg(0, 0, 30, 0), true, *p.floor, 0, 8.0, 1.0, code);
    EXPECT_EQ(code, 0);
}

TEST(FoundationPlatformEdges, AWallAlongTheEdgeLeavesTheStretchBeforeOrAfterIt)
{
    WallPlan p;
    p.wall({40, 1}, {160, 1}, false);
    const pvector edge = seg(0, 0, 200, 0);
    int16_t code = -1;
    pvector before = uncoveredEdgePiece(edge, false, *p.floor, 0, 8.0, 1.0, code);
    EXPECT_EQ(code, 2);
    EXPECT_NEAR(before.getEndPoint(ENDV).x, 40.0, 1e-9);
    EXPECT_NEAR(before.getStart().x, 0.0, 1e-9);
    pvector after = uncoveredEdgePiece(edge, false, *p.floor, 1, 8.0, 1.0, code);
    EXPECT_EQ(code, 2);
    EXPECT_NEAR(after.getStart().x, 160.0, 1e-9);
    // A covered stretch shorter than the least overlap does not count.
    WallPlan q;
    q.wall({40, 1}, {46, 1}, false);
    uncoveredEdgePiece(seg(0, 0, 80, 0), false, *q.floor, 0, 8.0, 1.0, code);
    EXPECT_EQ(code, 1);
}

struct FoundationChains : ::testing::Test {
    FoundationChains()
    {
        p.document.getGenInfo()->makeDefault(26);
        floor = p.document.createFloor(0);
        build.document = &p.document;
        build.newFloor = floor;
        build.settings = &settings;
        build.foundationFloor = true;
        settings.setKind(foundation::kPiers);
    }
    WallPlan p;
    foundation settings;
    plan* floor = nullptr;
    FoundationBuild build;
};

TEST_F(FoundationChains, AnOpenChainWhoseEndFindsNoWallMakesNone)
{
    EXPECT_EQ(buildWallChain(build, {seg(0, 0, 0, 50), seg(0, 50, 40, 50)}), 0);
    EXPECT_TRUE(wallsOf(*floor).empty());
    EXPECT_TRUE(build.chains.empty());
}

TEST_F(FoundationChains, EveryChainIsRecordedAndGetsItsPiers)
{
    constexpr int kChains = 120;
    // One wall for each chain to end on.
    for (int i = 0; i < kChains; ++i) {
        auto* base = new Wall;
        base->setReferenceLine(seg(i * 60.0 - 10, 0, i * 60.0 + 50, 0));
        base->setThickness(8.0);
        base->createEndVertices(false);
        base->moveToPlan(floor, nullptr);
    }
    for (int i = 0; i < kChains; ++i) {
        const double x = i * 60.0;
        // Round the platform, which lies on each piece's left.
        EXPECT_EQ(buildWallChain(build, {seg(x + 40, 0, x + 40, 50), seg(x + 40, 50, x, 50),
                                         seg(x, 50, x, 0)}),
                  3)
            << i;
    }
    ASSERT_EQ(build.chains.size(), static_cast<size_t>(kChains));
    for (const FoundationChainRecord& record : build.chains) {
        EXPECT_NE(record.firstWall, nullptr);
        EXPECT_NE(record.lastWall, record.firstWall);
        EXPECT_EQ(record.pointsValid, 1);
    }
    floor->rebuildRooms(1, kVersionNewest);
    EXPECT_EQ(placePiersAlongChains(build), kChains);
}

// Piers on a square room 100 on a side, 96 apart and 12 wide.
struct PierSpacing : ::testing::Test {
    PierSpacing()
    {
        walls = p.loop({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        p.floor->rebuildRooms(kVersionNewest);
        inside = firstTypedRoom(*p.floor);
    }
    int32_t placeOn(Wall* wall, bool closed)
    {
        const RoomWallSide* side = sideOn(*inside, wall);
        EXPECT_NE(side, nullptr);
        return side != nullptr ? placePiersAlongSides(*inside, *p.floor, settings, closed, side, side) : 0;
    }
    WallPlan p;
    std::vector<Wall*> walls;
    room* inside = nullptr;
    foundation settings;
};

TEST_F(PierSpacing, AClosedRunRoundARoomStandsAtEachStartAndMiddle)
{
    ASSERT_NE(inside, nullptr);
    const RoomWallSide* first = inside->getWallSides().front().get();
    const RoomWallSide* last = inside->getWallSides().back().get();
    EXPECT_EQ(placePiersAlongSides(*inside, *p.floor, settings, true, first, last), 8);
    for (Wall* wall : walls) {
        EXPECT_EQ(pierPlaces(*wall), (std::vector<double>{0.0, 50.0})) << wall->getLength();
    }
}

TEST_F(PierSpacing, APieceEndingAtAnOpeningGetsAPierAtItsEndAndTheOpeningItsGap)
{
    ASSERT_NE(inside, nullptr);
    Wall* wall = walls[0];
    const RoomWallSide* side = sideOn(*inside, wall);
    ASSERT_NE(side, nullptr);
    // A door 16 wide whose gap (its width and a pier's) starts 80 from the
    // side's start: the piece before it is 80 long.
    auto* opening = new door(&p.document);
    opening->setWidth(16.0);
    const double centre = 80.0 + (16.0 + 12.0) / 2;
    opening->setPositionAlong(side->side == 1 ? wall->getLength() - centre : centre);
    wall->addOpening(opening, 0, true);
    placeOn(wall, true);
    std::vector<double> places = pierPlaces(*wall);
    if (side->side == 1) {
        for (double& place : places) {
            place = wall->getLength() - place;
        }
        std::sort(places.begin(), places.end());
    }
    // 80 long, under the spacing of 96: a pier at its start and, as it ends
    // at the door, one at its end; none in the door's gap of 28 after it.
    EXPECT_EQ(places, (std::vector<double>{0.0, 80.0}));
}

TEST_F(PierSpacing, APieceUnderThreePierWidthsGetsOnePierAtItsMiddle)
{
    ASSERT_NE(inside, nullptr);
    // Piers 40 wide, 150 apart: each side of 100 is under three widths and
    // one spacing.
    settings.setPierWidth(static_cast<int16_t>(40 * 16));
    settings.setPierSpacing(static_cast<int16_t>(150 * 16));
    const RoomWallSide* first = sideOn(*inside, walls[1]);
    ASSERT_NE(first, nullptr);
    const RoomWallSide* second = first->nextInRoom();
    ASSERT_NE(second->wall, walls[1]);
    // The first side's pier stands at its middle; the next side's first pier
    // would stand one step (its whole length) in, at its end: none.
    EXPECT_EQ(placePiersAlongSides(*inside, *p.floor, settings, true, first, second), 1);
    EXPECT_EQ(pierPlaces(*walls[1]), (std::vector<double>{50.0}));
    EXPECT_TRUE(pierPlaces(*second->wall).empty());
    // A closed run whose last piece takes the middle and ends at no opening
    // loses its first pier again.
    EXPECT_EQ(placeOn(walls[3], true), 0);
    EXPECT_TRUE(pierPlaces(*walls[3]).empty());
}

TEST_F(PierSpacing, PlacesOnSideOneAreRoundedFromTheWallsFarEnd)
{
    // The outside of the square lies on side 1 of its walls.
    room* outside = nullptr;
    for (room* r : roomsOf(*p.floor)) {
        outside = r->getRoomType() == RoomType::kExterior ? r : outside;
    }
    ASSERT_NE(outside, nullptr);
    // A piece of 80.8 under three pier widths (30 each): one pier at its
    // middle, 40.4 from the side's end, rounded to 40.
    settings.setPierWidth(static_cast<int16_t>(30 * 16));
    Wall* wall = walls[2];
    const RoomWallSide* side = sideOn(*outside, wall);
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->side, 1);
    auto* opening = new door(&p.document);
    opening->setWidth(2.0);
    const double centre = 80.8 + (2.0 + 30.0) / 2;
    opening->setPositionAlong(wall->getLength() - centre);
    wall->addOpening(opening, 0, true);
    EXPECT_EQ(placePiersAlongSides(*outside, *p.floor, settings, true, side, side), 1);
    EXPECT_EQ(pierPlaces(*wall), (std::vector<double>{wall->getLength() - 40.0}));
}

} // namespace

namespace {

// An 8 thick foundation wall along x at y on the floor.
Wall* addFoundationWall(plan& floor, double x0, double x1, double y)
{
    auto* wall = new Wall;
    wall->setReferenceLine(seg(x0, y, x1, y));
    wall->setThickness(8.0);
    wall->setFoundationWall(true);
    wall->createEndVertices(false);
    wall->moveToPlan(&floor, nullptr);
    return wall;
}

// A first-floor wall with a fireplace at 60 along it, and a foundation floor
// under it.
struct FoundationFireplaces : ::testing::Test {
    FoundationFireplaces()
    {
        p.document.getGenInfo()->makeDefault(26);
        foundationFloor = p.document.createFloor(0);
        above = p.wall({0, 0}, {120, 0}, false);
        fireplace = new firePlaceO(&p.document, *above, 60.0, 40.0, 1);
        fireplace->setDepth(2.0);
        fireplace->getFirePlace().mFireboxDepth = 22;
        above->addOpening(fireplace, 0, true);
    }
    Wall* foundationWall(double x0, double x1, double y) { return addFoundationWall(*foundationFloor, x0, x1, y); }
    std::vector<firePlaceC*> freeStanding() const
    {
        std::vector<firePlaceC*> found;
        for (int32_t i = 0; i < foundationFloor->getCabinets().size(); ++i) {
            if (auto* f = dynamic_cast<firePlaceC*>(foundationFloor->getCabinets().getAt(i))) {
                found.push_back(f);
            }
        }
        return found;
    }
    WallPlan p;
    plan* foundationFloor = nullptr;
    Wall* above = nullptr;
    firePlaceO* fireplace = nullptr;
};

TEST_F(FoundationFireplaces, AFireplaceWithoutAWallUnderItStandsFreeSolidAndWithoutHearth)
{
    // A parallel wall 9 away is too far; one whose end lies 5 from the
    // fireplace's place is too short.
    foundationWall(0, 120, 9.0);
    foundationWall(-100, 55, 2.0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    const std::vector<firePlaceC*> standing = freeStanding();
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0]->getFirePlace().mNoFirebox, 1);
    EXPECT_EQ(standing[0]->getFirePlace().mHearthDepth, 0);
    EXPECT_EQ(standing[0]->getFirePlace().mFireboxDepth, 22);
    EXPECT_EQ(standing[0]->getWidth(), 40 * 16);
    EXPECT_EQ(foundationFloor->getCabinets().getAt(standing[0]->getSequenceNumber()), standing[0]);
    for (Wall* wall : wallsOf(*foundationFloor)) {
        EXPECT_TRUE(wall->getOpeningList().empty());
    }
}

TEST_F(FoundationFireplaces, AFireplaceOverAParallelWallGoesIntoItFacingTheSameWay)
{
    // The wall under runs the other way, 6 from its end: the fireplace's side
    // turns with it.
    Wall* under = foundationWall(120, 54, 2.0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    EXPECT_TRUE(freeStanding().empty());
    ASSERT_EQ(under->getOpeningList().size(), 1u);
    auto* made = dynamic_cast<firePlaceO*>(under->getOpeningList()[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, fireplace);
    EXPECT_EQ(made->getSide(), 0);
    EXPECT_DOUBLE_EQ(made->getPositionAlong(), 60.0);
    EXPECT_DOUBLE_EQ(made->getWidth(), 40.0);
    EXPECT_EQ(made->getFirePlace().mNoFirebox, 1);
    EXPECT_EQ(made->getFirePlace().mHearthDepth, 0);
    EXPECT_EQ(made->getFirePlace().mFireboxDepth, 22);
    // The face stays in plan where the fireplace above has it: 3 out to the
    // surface above and 2 deep puts it at y = -5; the surface of side 0 of
    // the wall under lies at y = 2 - 4, 3 short of it.
    EXPECT_NEAR(made->getDepth(), 3.0, 1e-9);
    EXPECT_EQ(above->getOpeningList().size(), 1u);
}

TEST_F(FoundationFireplaces, MakingAWallFireplaceOfAnotherObjectFails)
{
    Wall* under = foundationWall(0, 120, 2.0);
    door notAFireplace(&p.document);
    EXPECT_EQ(makeWallFireplace(notAFireplace, *under), nullptr);
}

} // namespace

namespace {

// A first-floor wall along x with a bay or bow window at 60 on side 0, and
// a foundation floor under it.
struct FoundationBumpOuts : ::testing::Test {
    FoundationBumpOuts()
    {
        p.document.getGenInfo()->makeDefault(26);
        foundationFloor = p.document.createFloor(0);
        above = p.wall({0, 0}, {120, 0}, false);
    }
    Wall* foundationWall(double x0, double x1, double y) { return addFoundationWall(*foundationFloor, x0, x1, y); }
    std::vector<BumpOutWindow*> bumpOutsOf(const Wall& wall) const
    {
        std::vector<BumpOutWindow*> found;
        for (lobject* object : wall.getOpeningList()) {
            if (auto* unit = dynamic_cast<BumpOutWindow*>(object)) {
                found.push_back(unit);
            }
        }
        return found;
    }
    WallPlan p;
    plan* foundationFloor = nullptr;
    Wall* above = nullptr;
};

TEST_F(FoundationBumpOuts, ABayReachingTheFloorGoesIntoTheWallUnderItWithItsShapeAndItsSideTurned)
{
    auto* bay = new bayWindow(&p.document, 60.0, 36.0, 0, above);
    above->addOpening(bay, 0, true);
    bay->setSideAngle(60.0);
    bay->changeDepth(10.0);
    bay->setBumpOutFlags(bay->getBumpOutFlags() | BumpOutWindow::kNoDepthDimension);
    ASSERT_EQ(bay->getBottomHeight(), 0);
    ASSERT_NEAR(bay->getDepth(), 10.0, 1e-9);
    // The wall under runs the other way.
    Wall* under = foundationWall(120, 0, 2.0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    const std::vector<BumpOutWindow*> carried = bumpOutsOf(*under);
    ASSERT_EQ(carried.size(), 1u);
    auto* made = dynamic_cast<bayWindow*>(carried[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, bay);
    EXPECT_EQ(made->getWall(), under);
    EXPECT_EQ(made->getSide(), 1);
    EXPECT_DOUBLE_EQ(made->getPositionAlong(), 60.0);
    EXPECT_NEAR(made->getWidth(), 36.0, 1e-9);
    EXPECT_NEAR(made->getDepth(), 10.0, 1e-9);
    EXPECT_NEAR(made->getSideCos(), 0.5, 1e-9);
    EXPECT_EQ(made->getBumpOutFlags() & 0x30u, BumpOutWindow::kNoDepthDimension);
    EXPECT_EQ(bumpOutsOf(*above).size(), 1u) << "the bay above stays";
}

// A bay standing at an angle a new side angle is not turned to (past
// square, as a file may hold it) goes down at that angle, its side walls as
// long as those above (its front runs to them across its own wall).
TEST_F(FoundationBumpOuts, ABayAtAnAngleANewOneIsNotTurnedToGoesDownAtThatAngle)
{
    auto* bay = new bayWindow(&p.document, 60.0, 48.0, 0, above);
    above->addOpening(bay, 0, true);
    bay->setSideCos(std::cos(120.0 * Vector2::kPi / 180.0));
    bay->rebuild();
    Wall* under = foundationWall(0, 120, 2.0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    const std::vector<BumpOutWindow*> carried = bumpOutsOf(*under);
    ASSERT_EQ(carried.size(), 1u);
    auto* made = dynamic_cast<bayWindow*>(carried[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->getSideCos(), bay->getSideCos(), 1e-12);
    EXPECT_NEAR(made->getWidth(), bay->getWidth(), 1e-9);
    EXPECT_NEAR(made->getDepth(), bay->getDepth(), 1e-9);
    for (const int i : {bayWindow::STARTV, bayWindow::ENDV}) {
        EXPECT_NEAR(made->getSideWall(i)->getLength(), bay->getSideWall(i)->getLength(), 1e-6) << "wall " << i;
    }
}

TEST_F(FoundationBumpOuts, ABowKeepsItsSectionsAndOneAboveTheFloorOrWithoutAWallUnderStaysAbove)
{
    auto* bow = new bowWindow(&p.document, 60.0, 48.0, 0, above, 4);
    above->addOpening(bow, 0, true);
    ASSERT_EQ(bow->getBottomHeight(), 0);
    // Too far from the bow's place: nothing goes down.
    Wall* far = foundationWall(0, 120, 9.0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    EXPECT_TRUE(bumpOutsOf(*far).empty());

    Wall* under = foundationWall(0, 120, 2.0);
    // Raised off the floor it stays above too.
    bow->setBottomHeight(16);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    EXPECT_TRUE(bumpOutsOf(*under).empty());

    bow->setBottomHeight(0);
    carryDownBumpOutsAndFireplaces(*foundationFloor, p.floor);
    const std::vector<BumpOutWindow*> carried = bumpOutsOf(*under);
    ASSERT_EQ(carried.size(), 1u);
    auto* made = dynamic_cast<bowWindow*>(carried[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSide(), 0);
    EXPECT_EQ(made->getSectionCount(), bow->getSectionCount());
    EXPECT_NEAR(made->getWidth(), bow->getWidth(), 1e-9);
    EXPECT_NEAR(made->getDepth(), bow->getDepth(), 1e-9);
}

TEST(PierSpacingLong, APieceOf100EndingAtADoorGetsPiersAtItsStartMiddleAndEnd)
{
    WallPlan p;
    const std::vector<Wall*> walls = p.loop({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    p.floor->rebuildRooms(kVersionNewest);
    room* inside = firstTypedRoom(*p.floor);
    ASSERT_NE(inside, nullptr);
    const RoomWallSide* side = sideOn(*inside, walls[0]);
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->side, 0);
    // A door 24 wide: its gap of 36 runs from 100 to 136.
    auto* opening = new door(&p.document);
    opening->setWidth(24.0);
    opening->setPositionAlong(118.0);
    walls[0]->addOpening(opening, 0, true);
    foundation settings;
    placePiersAlongSides(*inside, *p.floor, settings, true, side, side);
    // Then 64 to the corner: one pier at the start of that piece.
    EXPECT_EQ(pierPlaces(*walls[0]), (std::vector<double>{0.0, 50.0, 100.0, 136.0}));
}

TEST_F(FoundationFireplaces, AFreeStandingFireplaceStandsAsHighAsTheFoundationRoomUnderIt)
{
    auto* standing = new firePlaceC;
    standing->setDepthLine(seg(40, 40, 40, 60));
    standing->getFirePlace().mHearthDepth = 20;
    p.floor->addCabinet(standing);
    foundationFloor->getRoomPar().setCeilingHeight(700);
    carryDownFreestandingFireplaces(*foundationFloor, *p.floor);
    const std::vector<firePlaceC*> copies = freeStanding();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], standing);
    EXPECT_EQ(copies[0]->getFirePlace().mNoFirebox, 1);
    EXPECT_EQ(copies[0]->getFirePlace().mHearthDepth, 0);
    EXPECT_EQ(standing->getFirePlace().mHearthDepth, 20);
    // No room stands there: the floor's own ceiling height.
    EXPECT_EQ(copies[0]->getTopHeight(), 700);
}

} // namespace

namespace {

// Floor platforms of the first floor, and the foundation floor under them.
struct FoundationPlatformWalls : ::testing::Test {
    FoundationPlatformWalls()
    {
        p.document.getGenInfo()->makeDefault(26);
        build.document = &p.document;
        build.firstFloor = p.floor;
        build.newFloor = p.document.createFloor(0);
        build.settings = &settings;
        build.foundationFloor = true;
    }
    platForm* addPlatform(const std::vector<Location2>& corners)
    {
        auto* made = new platForm;
        for (size_t i = 0; i < corners.size(); ++i) {
            made->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        made->setClosed(true);
        made->recalculate();
        made->setPlatKind(platForm::kFloor);
        p.floor->addPlatform(made, -1);
        return made;
    }
    WallPlan p;
    foundation settings;
    FoundationBuild build;
};

TEST_F(FoundationPlatformWalls, APlatformWithNoNeighbourGetsNoWall)
{
    addPlatform({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    buildPlatformEdgeWalls(build);
    EXPECT_TRUE(wallsOf(*build.newFloor).empty());
}

TEST_F(FoundationPlatformWalls, TwoPlatformsBackToBackGetAWallMidwayBetweenThem)
{
    // Two platforms 2 apart along x = 100 and 102; the foundation walls round
    // the outside already stand, so only the shared edge is uncovered.
    addPlatform({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    addPlatform({{102, 0}, {102, 100}, {200, 100}, {200, 0}});
    for (const auto& [a, b] : {std::pair{Location2(0, -4), Location2(200, -4)},
                               std::pair{Location2(200, -4), Location2(200, 104)},
                               std::pair{Location2(200, 104), Location2(0, 104)},
                               std::pair{Location2(0, 104), Location2(0, -4)}}) {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(a, b));
        wall->setThickness(8.0);
        wall->createEndVertices(false);
        wall->moveToPlan(build.newFloor, nullptr);
    }
    buildPlatformEdgeWalls(build);
    int32_t between = 0;
    for (Wall* wall : wallsOf(*build.newFloor)) {
        const pvector& line = wall->getReferenceLine();
        if (std::fabs(line.getStart().x - 101.0) < 1e-6 && std::fabs(line.getEndPoint(ENDV).x - 101.0) < 1e-6) {
            ++between;
            EXPECT_TRUE(wall->isFoundationWall());
        }
    }
    EXPECT_EQ(between, 1);
    EXPECT_EQ(build.chains.size(), 1u);
}

} // namespace

// A bay on the floor of a room goes down into the foundation wall under it,
// and the foundation room under the room takes the bay's floor in too, as
// the room above does: its area is the one a fresh trace of the foundation
// floor with the bay in place gives.
TEST_F(FoundationLevel, TheRoomUnderABayReachingTheFloorTakesTheBayIn)
{
    const std::vector<Wall*> walls = p.loop({{0, 0}, {240, 0}, {240, 192}, {0, 192}});
    Wall* front = nullptr;
    for (Wall* wall : walls) {
        if (wall->getEndPoint(0).y == 0.0 && wall->getEndPoint(1).y == 0.0) {
            front = wall;
        }
    }
    ASSERT_NE(front, nullptr);
    // Placed as the bay tool places it: out of the house, the wall updated.
    auto* bay = new bayWindow(&p.document, front->getDistanceAlong(Location2(120.0, 0.0)), 48.0, 0, front);
    front->addOpening(bay, 0, true);
    if (bay->getSideWall(bayWindow::CENTRAL)->getEndPoint(0).y > 0.0) {
        bay->setSide(1);
        bay->rebuild();
    }
    front->update(Wall::kUpdateInPlan);
    ASSERT_LT(bay->getSideWall(bayWindow::CENTRAL)->getEndPoint(0).y, 0.0) << "the bay stands out of the house";
    ASSERT_EQ(bay->getBottomHeight(), 0);
    p.floor->rebuildRooms(kVersionNewest);
    const room* upstairs = firstTypedRoom(*p.floor);
    ASSERT_NE(upstairs, nullptr);
    const double plain = 234.0 * 186.0;
    ASSERT_GT(upstairs->getInteriorArea(), plain + 100.0) << "the room above takes the bay in";

    settings.setKind(foundation::kWallsWithFootings);
    plan* below = buildFoundationFloor(*p.floor, nullptr, &settings, 0);
    ASSERT_NE(below, nullptr);
    Wall* carrier = nullptr;
    for (Wall* wall : wallsOf(*below)) {
        for (lobject* object : wall->getOpeningList()) {
            if (dynamic_cast<bayWindow*>(object) != nullptr) {
                carrier = wall;
            }
        }
    }
    ASSERT_NE(carrier, nullptr) << "the bay went down into the foundation wall";
    const room* basement = firstTypedRoom(*below);
    ASSERT_NE(basement, nullptr);
    const double built = basement->getInteriorArea();
    // The foundation floor traced again with the bay in place.
    carrier->update(Wall::kUpdateInPlan);
    const room* traced = firstTypedRoom(*below);
    ASSERT_NE(traced, nullptr);
    EXPECT_GT(traced->getInteriorArea(), built - 1e-6) << "the fresh trace is no smaller";
    EXPECT_NEAR(built, traced->getInteriorArea(), 1e-6) << "the room under the bay was left without it";
}
