// Foundation walls in the platform rebuild: their bottoms drop under the
// floor structure of the rooms beside them.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "openings/bayWindow.h"
#include "platform/FoundationWallHeights.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomTrace.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/roomLine.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

using rooms_test::WallPlan;

// Foundation walls round a rectangle, each with its bottom at -10 over its
// length; the room inside.
struct FoundationBottoms : ::testing::Test {
    FoundationBottoms()
    {
        p.document.getGenInfo()->makeDefault(26);
        walls = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        for (Wall* wall : walls) {
            wall->setFoundationWall(true);
            // A bottom the platforms gave it in this rebuild.
            WallHeightSegment bottom(WallHeightSegment::kBase, -10.0, -10.0);
            bottom.setPosition(0, 0.0);
            bottom.setPosition(1, wall->getLength());
            bottom.setSourceType(WallHeightSegment::kSourcePlatform);
            wall->getHeightSegments() = {bottom};
        }
        // Without a stem wall height the rooms give the walls no bottoms
        // of their own: only the drop shows.
        p.floor->getRoomParam()->setStemWallHeight(roomParam::kUnset);
        p.floor->rebuildRooms(kVersionNewest);
        for (room* r : p.rooms()) {
            if (r->getRoomType() != RoomType::kExterior) {
                inside = r;
            }
        }
    }
    static double bottomOf(const Wall& wall) { return wall.getHeightSegments().front().getHeight(0); }
    WallPlan p;
    std::vector<Wall*> walls;
    room* inside = nullptr;
};

TEST_F(FoundationBottoms, UnderAThickFloorStructureTheBottomDropsByIt)
{
    ASSERT_NE(inside, nullptr);
    // A floor structure of 12 in (11 and a subfloor of 1) beats the slab of 4.
    inside->getRoomPar()->setFloorStructureThickness(11 * 16);
    inside->getRoomPar()->setSubfloorThickness(16);
    lowerFoundationWalls(p.document, 1);
    for (Wall* wall : walls) {
        EXPECT_DOUBLE_EQ(bottomOf(*wall), -22.0);
        EXPECT_DOUBLE_EQ(wall->getHeightSegments().front().getHeight(1), -22.0);
    }
}

TEST_F(FoundationBottoms, BesideAThinFloorStructureTheSlabThicknessCounts)
{
    ASSERT_NE(inside, nullptr);
    inside->getRoomPar()->setFloorStructureThickness(2 * 16);
    inside->getRoomPar()->setSubfloorThickness(0);
    EXPECT_TRUE(lowerWallBottom(*walls[0]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -14.0);
}

TEST_F(FoundationBottoms, BetweenAMonolithicSlabAndTheOutsideTheBottomStays)
{
    ASSERT_NE(inside, nullptr);
    inside->setRoomFlags(inside->getRoomFlags() | 0x10);
    for (Wall* wall : walls) {
        EXPECT_FALSE(lowerWallBottom(*wall));
        EXPECT_DOUBLE_EQ(bottomOf(*wall), -10.0);
    }
}

TEST_F(FoundationBottoms, OnlyFoundationWallsWithAutomaticBottomsMove)
{
    walls[0]->setFoundationWall(false);
    walls[1]->setBottomHeightAuto(false);
    EXPECT_FALSE(lowerWallBottom(*walls[0]));
    EXPECT_FALSE(lowerWallBottom(*walls[1]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -10.0);
    EXPECT_DOUBLE_EQ(bottomOf(*walls[1]), -10.0);
    // A floor the document lacks: nothing.
    lowerFoundationWalls(p.document, 7);
    EXPECT_DOUBLE_EQ(bottomOf(*walls[2]), -10.0);
}

TEST_F(FoundationBottoms, ABottomStoredWithTheWallDoesNotDropAgain)
{
    ASSERT_NE(inside, nullptr);
    // Read from a file or set by an earlier pass: lowering it at every
    // rebuild would sink the wall further each time.
    walls[0]->getHeightSegments().front().setSourceType(0);
    EXPECT_FALSE(lowerWallBottom(*walls[0]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -10.0);
}

TEST_F(FoundationBottoms, TheRoomsBesideAWallGiveItTheirStemWallBottoms)
{
    ASSERT_NE(inside, nullptr);
    // The floor's stem wall height under the room's ceiling, then the
    // room's own stem wall elevation.
    p.floor->getRoomParam()->setStemWallHeight(30 * 16);
    const double ceiling = inside->getCeilingElevation();
    Wall& wall = *walls[0];
    wall.getHeightSegments().clear();
    setBottomFromRooms(wall);
    bool failed = true;
    const Location2 middle = wall.getReferenceLine().getMidPoint();
    EXPECT_DOUBLE_EQ(wall.getHeightAt(middle, WallHeightSegment::kBase, 0, failed), ceiling - 30.0);
    EXPECT_FALSE(failed);

    inside->getRoomPar()->setStemWallHeight(-40 * 16);
    wall.getHeightSegments().clear();
    // A bottom ending 6 in short of the wall's end reaches it; one lying
    // wholly off the wall goes.
    WallHeightSegment shortOne(WallHeightSegment::kBase, -10.0, -10.0);
    shortOne.setPosition(0, 6.0);
    shortOne.setPosition(1, 50.0);
    WallHeightSegment off(WallHeightSegment::kBase, -10.0, -10.0);
    off.setPosition(0, wall.getLength() + 1.0);
    off.setPosition(1, wall.getLength() + 20.0);
    wall.getHeightSegments() = {shortOne, off};
    setBottomFromRooms(wall);
    EXPECT_DOUBLE_EQ(wall.getHeightAt(middle, WallHeightSegment::kBase, 0, failed), -40.0);
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() == WallHeightSegment::kBase) {
            EXPECT_LT(segment.getPosition(0), wall.getLength() - 0.1);
            EXPECT_GT(segment.getPosition(1), 0.1);
        }
    }
}

// Two foundation walls meeting at the origin, the first along x with a
// wall joining it 3 in from the corner; the tops are given per wall as
// (start, end, height) stretches.
struct CornerSteps : ::testing::Test {
    struct Top {
        double start, end, height;
    };
    static void setTops(Wall& wall, const std::vector<Top>& tops)
    {
        wall.getHeightSegments().clear();
        for (const Top& t : tops) {
            WallHeightSegment top(WallHeightSegment::kTop, t.height, t.height);
            top.setPosition(0, t.start);
            top.setPosition(1, t.end);
            wall.getHeightSegments().push_back(top);
        }
    }
    void build(bool crossing)
    {
        along = p.wall({0, 0}, {120, 0});
        up = p.wall({0, 0}, {0, 96});
        along->setFoundationWall(true);
        up->setFoundationWall(true);
        if (crossing) {
            across = p.branch(along, {3, 0}, {3, -40});
            setTops(*across, {{0, 40, -20}});
        }
        // The wall along x steps up 10 in from the corner; the others stay
        // low.
        setTops(*along, {{0, 10, -20}, {10, 120, 0}});
        setTops(*up, {{0, 96, -20}});
    }
    double stepOf() const
    {
        const std::vector<WallHeightSegment>& tops = along->getHeightSegments();
        EXPECT_DOUBLE_EQ(tops[0].getPosition(1), tops[1].getPosition(0));
        return tops[0].getPosition(1);
    }
    WallPlan p;
    Wall* along = nullptr;
    Wall* up = nullptr;
    Wall* across = nullptr;
};

TEST_F(CornerSteps, TheOddTopStepsAtTheFurthestCrossingFaceOfTheOtherCornerWalls)
{
    build(true);
    ASSERT_EQ(along->getVertices().size(), 3u);
    fixFoundationCornerSteps(*p.floor);
    // The corner wall's faces cross at -3 and 3, the joining wall's at 0
    // and 6.
    EXPECT_DOUBLE_EQ(stepOf(), 6.0);
    // Handled once: a second pass finds it there.
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 6.0);
}

TEST_F(CornerSteps, WithoutACrossingWallTheStepStays)
{
    build(false);
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 10.0);
}

TEST_F(CornerSteps, WhenATopComesFromTheRoomsTheStepStays)
{
    build(true);
    across->getHeightSegments().clear();
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 10.0);
}

// A slab floor platform over the rectangle with the flags, standing where
// the point is.
platForm* addSlabPlatform(plan& floor, Location2 low, Location2 high, uint32_t flags, Location2 at)
{
    auto* made = new platForm();
    made->setFromPoints({low, {high.x, low.y}, high, {low.x, high.y}}, false, true);
    made->reverse();
    made->setPlatKind(platForm::kFloor);
    made->setPlatFlags(flags);
    made->setFloorType(platForm::kSlabFloorType);
    made->setInteriorPoint(at);
    floor.addPlatform(made, -1);
    return made;
}

// The floor's platforms, in slot order.
std::vector<platForm*> platformsOf(plan& floor)
{
    std::vector<platForm*> found;
    auto all = floor.getPlatforms().objects();
    while (platForm* each = all.next()) {
        found.push_back(each);
    }
    return found;
}

// A slab room of the first floor: a rectangle of walls 6 thick, the room
// inside on a slab (its floor structure type 7), and the floor platform a
// previous pass left for it.
struct TemporarySlabs : ::testing::Test {
    TemporarySlabs()
    {
        p.document.getGenInfo()->makeDefault(26);
        walls = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        p.floor->rebuildRooms(kVersionNewest);
        for (room* r : p.rooms()) {
            if (r->getRoomType() != RoomType::kExterior) {
                inside = r;
            }
        }
        inside->getRoomPar()->setFlags(inside->getRoomPar()->getFlags() | roomParam::kMonolithicSlab);
        inside->getRoomPar()->setFloorStructureThickness(4 * 16);
        inside->getRoomPar()->setSubfloorThickness(0);
    }
    // A floor platform over the square with the flags, standing where the
    // point is.
    platForm* slab(double x0, double y0, double side, uint32_t flags, Location2 at)
    {
        return addSlabPlatform(*p.floor, {x0, y0}, {x0 + side, y0 + side}, flags, at);
    }
    std::vector<platForm*> platforms() const { return platformsOf(*p.floor); }
    WallPlan p;
    std::vector<Wall*> walls;
    room* inside = nullptr;
};

TEST_F(TemporarySlabs, TheLastPassesSlabPlatformIsReplacedInTheSameStepByOneFromTheRoom)
{
    ASSERT_NE(inside, nullptr);
    slab(20, 20, 60, platForm::kRetaining, inside->getLabelPoint());
    lowerFoundationWalls(p.document, 1);
    std::vector<platForm*> now = platforms();
    ASSERT_EQ(now.size(), 1u);
    const platForm& made = *now[0];
    EXPECT_EQ(made.getPlatKind(), platForm::kFloor);
    EXPECT_EQ(made.getPlatFlags(), platForm::kRetaining);
    EXPECT_EQ(made.getFloorType(), platForm::kSlabFloorType);
    EXPECT_DOUBLE_EQ(made.getElevation(), inside->getFloorElevation());
    EXPECT_EQ(made.getThicknessSteps(), 4 * 16);
    EXPECT_EQ(made.getFloorNo(), 1);
    EXPECT_EQ(made.getRoomNo(), inside->getSequence());
    EXPECT_EQ(made.getInteriorPoint(), inside->getLabelPoint());
    EXPECT_EQ(made.getPlatformPlan(), p.floor);
    // The room's outline along the inner wall faces: 114 x 90.
    EXPECT_NEAR(std::fabs(made.getArea()), 114.0 * 90.0, 1e-6);
    for (const Line* edge : made.getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->edgeFlags, platEd::kFloorEdge);
    }
    // The next pass finds the new one and replaces it in turn.
    lowerFoundationWalls(p.document, 1);
    now = platforms();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NEAR(std::fabs(now[0]->getArea()), 114.0 * 90.0, 1e-6);
}

TEST_F(TemporarySlabs, OnlyAFacedSlabPlatformOverARoomOfNoMonolithicSlabIsReplaced)
{
    ASSERT_NE(inside, nullptr);
    struct Case {
        uint32_t platformFlags;
        int16_t floorType;
        uint32_t roomFlags;
        bool replaced;
    };
    const Case cases[] = {
        {platForm::kRetaining, platForm::kSlabFloorType, 0, true},
        // Built without faces, or not a slab: another pass's platform.
        {platForm::kRetaining | platForm::kNoFaces, platForm::kSlabFloorType, 0, false},
        {0, platForm::kSlabFloorType, 0, false},
        {platForm::kRetaining, 3, 0, false},
        // Over a monolithic slab room.
        {platForm::kRetaining, platForm::kSlabFloorType, 0x10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformFlags << " " << c.floorType << " " << c.roomFlags);
        inside->setRoomFlags(c.roomFlags);
        platForm* old = slab(20, 20, 60, c.platformFlags, inside->getLabelPoint());
        old->setFloorType(c.floorType);
        lowerFoundationWalls(p.document, 1);
        const std::vector<platForm*> now = platforms();
        if (c.replaced) {
            ASSERT_EQ(now.size(), 1u);
            EXPECT_NE(now[0]->getThicknessSteps(), 0);
            EXPECT_NEAR(std::fabs(now[0]->getArea()), 114.0 * 90.0, 1e-6);
        } else {
            ASSERT_EQ(now.size(), 1u);
            EXPECT_EQ(now[0], old);
        }
        for (platForm* each : now) {
            p.floor->removePlatform(each);
            delete each;
        }
    }
}

TEST_F(TemporarySlabs, ALowRoomsSlabBuildsNoFacesAndARoomWithTheSlabFlagsGetsNone)
{
    ASSERT_NE(inside, nullptr);
    inside->setRoomFlags(0x40);
    slab(20, 20, 60, platForm::kRetaining, inside->getLabelPoint());
    lowerFoundationWalls(p.document, 1);
    std::vector<platForm*> now = platforms();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->getPlatFlags(), platForm::kRetaining | platForm::kNoFaces);

    // A room that stands on the foundation's slab (flag 0x01) gets no
    // slab platform of its own; the old one still goes.
    p.floor->removePlatform(now[0]);
    delete now[0];
    inside->setRoomFlags(0x01);
    slab(20, 20, 60, platForm::kRetaining, inside->getLabelPoint());
    std::vector<platForm*> old = platforms();
    rebuildTemporaryPlatforms(*p.floor, old);
    EXPECT_EQ(platforms().size(), 1u);
}

TEST_F(TemporarySlabs, TheRebuildReplacesTheSlabPlatformOfARoomBesideARetainingWall)
{
    ASSERT_NE(inside, nullptr);
    // The platform pass marks the slab's floor platform for the wall; the
    // foundation step then makes it from the room.
    walls[0]->setRetainingWall(true);
    p.document.makeAllPlats();
    std::vector<platForm*> floorsMade;
    for (platForm* each : platforms()) {
        if (each->getPlatKind() == platForm::kFloor) {
            floorsMade.push_back(each);
        }
    }
    ASSERT_EQ(floorsMade.size(), 1u);
    EXPECT_EQ(floorsMade[0]->getPlatFlags(), platForm::kRetaining);
    EXPECT_EQ(floorsMade[0]->getFloorType(), platForm::kSlabFloorType);
    EXPECT_EQ(floorsMade[0]->getRoomNo(), inside->getSequence());
}

TEST(SlabPlatformOutline, ARunOfBumpOutEdgesKeepsItsMarkAndItsFirstEdgeIsMarkedToo)
{
    polyLineS outline;
    outline.setFromPoints({{0, 0}, {0, 10}, {5, 12}, {10, 10}, {10, 0}}, false, true);
    const std::vector<Line*> edges = outline.getEdges();
    ASSERT_EQ(edges.size(), 5u);
    // The two edges round the bump-out.
    edges[1]->getOrCreateRoomLine().setFlags(0x08);
    edges[2]->getOrCreateRoomLine().setFlags(0x08);
    edges[3]->getOrCreateRoomLine().setFlags(0x20);
    const std::unique_ptr<platForm> made = makePlatformFromOutline(outline, 12.5, 64, 1);
    EXPECT_EQ(made->getPlatKind(), platForm::kFloor);
    EXPECT_DOUBLE_EQ(made->getElevation(), 12.5);
    EXPECT_EQ(made->getThicknessSteps(), 64);
    EXPECT_EQ(made->getFloorNo(), 1);
    const std::vector<Line*> copied = made->getEdges();
    ASSERT_EQ(copied.size(), 5u);
    const uint8_t expected[5] = {platEd::kFloorEdge, uint8_t(platEd::kFloorEdge | platEd::kInserted | platEd::kFirstInserted),
                                 uint8_t(platEd::kFloorEdge | platEd::kInserted), platEd::kFloorEdge,
                                 platEd::kFloorEdge};
    for (size_t i = 0; i < copied.size(); ++i) {
        const platEd* record = platEd::of(*copied[i]);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->edgeFlags, expected[i]) << i;
    }
}

// A first-floor wall over a foundation wall with a slab platform on one
// side: the foundation wall's top and the wall's bottom meet at the floor
// on the other side.
TEST(SlabEdges, AWallWithASlabOnOneSideMeetsTheFoundationWallBelowAtTheOtherFloor)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    const auto straight = [](plan& on, Location2 a, Location2 b) {
        auto* made = new Wall;
        made->setReferenceLine(pvector(a, b));
        made->setThickness(6.0);
        made->getVertices() = {std::make_shared<WallVertex>(a), std::make_shared<WallVertex>(b)};
        for (const WallVertexPtr& vertex : made->getVertices()) {
            vertex->addWall(made, false);
        }
        made->moveToPlan(&on, nullptr);
        return made;
    };
    plan& first = *document.getFloorPlan(1);
    Wall* upper = straight(first, {0, 0}, {100, 0});
    Wall* lower = straight(*document.getFloorPlan(0), {0, 0}, {100, 0});
    lower->setFoundationWall(true);
    const auto square = [&first](double x0, double y0, double side, uint32_t flags, double elevation) {
        auto* made = new platForm();
        made->setFromPoints({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, false, true);
        made->reverse();
        made->setPlatKind(platForm::kFloor);
        made->setPlatFlags(flags);
        made->setElevation(elevation);
        made->setThicknessSteps(12 * 16);
        first.addPlatform(made, -1);
        return made;
    };
    // The slab to the left of the wall (y > 0), the framed floor to its
    // right, its edge under the wall's middle.
    platForm* slabBeside = square(0, 5, 100, platForm::kRetaining, -4.0);
    square(-10, -80, 82, 0, 0.0);
    for (Wall* wall : {upper, lower}) {
        WallHeightSegment top(WallHeightSegment::kTop, 90.0, 90.0);
        top.setPosition(0, 0.0);
        top.setPosition(1, 100.0);
        WallHeightSegment bottom(WallHeightSegment::kBase, -30.0, -30.0);
        bottom.setPosition(0, 0.0);
        bottom.setPosition(1, 100.0);
        // The foundation wall's top came from the slab: it starts at the
        // new height too; the upper wall's bottom from elsewhere.
        if (wall == lower) {
            top.setSourceObject(slabBeside);
        }
        wall->getHeightSegments() = {top, bottom};
    }
    const std::vector<platForm*> old{slabBeside};
    alignWallsOnSlabEdges(first, old);
    // The floor on the right holds the wall's middle: its underside.
    const std::vector<WallHeightSegment>& below = lower->getHeightSegments();
    EXPECT_DOUBLE_EQ(below[0].getHeight(0), -12.0);
    EXPECT_DOUBLE_EQ(below[0].getHeight(1), -12.0);
    EXPECT_DOUBLE_EQ(below[1].getHeight(0), -30.0);
    const std::vector<WallHeightSegment>& above = upper->getHeightSegments();
    EXPECT_DOUBLE_EQ(above[1].getHeight(0), -30.0);
    EXPECT_DOUBLE_EQ(above[1].getHeight(1), -12.0);
    EXPECT_DOUBLE_EQ(above[0].getHeight(0), 90.0);

    // With a slab on both sides the wall is left alone.
    square(0, -80, 100, platForm::kRetaining, -4.0);
    std::vector<platForm*> both{slabBeside, first.getPlatforms().getAt(2)};
    upper->getHeightSegments()[1].setHeight(0, -30.0);
    upper->getHeightSegments()[1].setHeight(1, -30.0);
    alignWallsOnSlabEdges(first, both);
    EXPECT_DOUBLE_EQ(upper->getHeightSegments()[1].getHeight(1), -30.0);
    // Over a wall that is no foundation wall neither moves.
    lower->setFoundationWall(false);
    alignWallsOnSlabEdges(first, old);
    EXPECT_DOUBLE_EQ(upper->getHeightSegments()[1].getHeight(1), -30.0);
}

// Two slab rooms of the first floor, parted at x = 60 by an inner wall, and
// the slab platforms a previous pass left over them.
struct SlabRoomsMerged : ::testing::Test {
    SlabRoomsMerged()
    {
        p.document.getGenInfo()->makeDefault(26);
        p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        inner = p.splitAt(60, 96);
        p.floor->rebuildRooms(kVersionNewest);
        left = p.floor->findRoomAt({30, 48}, -1, nullptr);
        right = p.floor->findRoomAt({90, 48}, -1, nullptr);
    }
    // A slab platform over x0..x1 of the rooms' inner faces (y 3 to 93),
    // standing in the room whose label it holds.
    void slab(double x0, double x1)
    {
        const double leftX = left->getLabelPoint().x;
        const Location2 label = x0 < leftX && leftX < x1 ? left->getLabelPoint() : right->getLabelPoint();
        addSlabPlatform(*p.floor, {x0, 3}, {x1, 93}, platForm::kRetaining, label);
    }
    std::vector<platForm*> platforms() const { return platformsOf(*p.floor); }
    WallPlan p;
    Wall* inner = nullptr;
    room* left = nullptr;
    room* right = nullptr;
};

TEST_F(SlabRoomsMerged, RoomsPartedByAWallInsideTheirSlabGetOneSlabPlatformAndOtherWallsKeepThemApart)
{
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, right);
    const double whole = 114.0 * 90.0;
    const double half = 54.0 * 90.0;
    enum class Inner { Plain, Railing, Foundation };
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> slabs;
        Inner inner;
        std::vector<double> areas; // of the platforms made, in order
    };
    const Case cases[] = {
        {"one slab under both rooms", {{3, 117}}, Inner::Plain, {whole}},
        {"a slab for each room", {{3, 57}, {63, 117}}, Inner::Plain, {half, half}},
        // The slab stops 2 in past the wall's face: the point a thickness
        // beside the wall's middle lies off it; the room off the slab gets
        // none.
        {"the wall on the slab's edge", {{3, 65}}, Inner::Plain, {half}},
        // The rooms' outlines meet at a railing's line.
        {"a railing inside the slab", {{3, 117}}, Inner::Railing, {57.0 * 90.0, 57.0 * 90.0}},
        {"a foundation wall inside the slab", {{3, 117}}, Inner::Foundation, {half, half}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inner->setRailing(c.inner == Inner::Railing);
        inner->setFoundationWall(c.inner == Inner::Foundation);
        for (const auto& [x0, x1] : c.slabs) {
            slab(x0, x1);
        }
        // Twice: the next pass finds the platforms this one made.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            lowerFoundationWalls(p.document, 1);
            const std::vector<platForm*> now = platforms();
            ASSERT_EQ(now.size(), c.areas.size());
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_NEAR(std::fabs(now[i]->getArea()), c.areas[i], 1e-6) << i;
                // Linked to the room it stands in.
                const room* linked = p.floor->getRooms().getAt(now[i]->getRoomNo());
                ASSERT_NE(linked, nullptr);
                EXPECT_EQ(now[i]->getInteriorPoint(), linked->getLabelPoint());
                EXPECT_TRUE(linked == left || linked == right);
            }
            // The marks go with the pass; the floor's rooms stay as they are.
            EXPECT_FALSE(anyWallInsideTemporaryPlatform());
            EXPECT_EQ(p.floor->findRoomAt({30, 48}, -1, nullptr), left);
            EXPECT_EQ(p.floor->findRoomAt({90, 48}, -1, nullptr), right);
        }
        for (platForm* each : platforms()) {
            p.floor->removePlatform(each);
            delete each;
        }
    }
}

} // namespace

namespace {

// A bay in a foundation wall of a room reaches from the wall's bottom to
// its top, measured from the room's floor; a second pass gives the same
// heights. A wall that is no foundation wall, or has no bottom of its own
// there, leaves the bay as it is.
TEST(FoundationBumpOutHeights, ABayInAFoundationWallReachesFromItsBottomToItsTopAtEveryPass)
{
    rooms_test::WallPlan p;
    p.document.getGenInfo()->makeDefault(26);
    std::vector<Wall*> walls = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    p.floor->rebuildRooms(kVersionNewest);
    Wall* wall = walls[0];
    auto* bay = new bayWindow(&p.document, 60.0, 36.0, 0, wall);
    wall->addOpening(bay, 0, true);
    p.floor->rebuildRooms(kVersionNewest);
    room* inside = p.floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    inside->setFloorAndCeiling(-12.0, 84.0);
    double roomFloor = 0.0;
    double roomCeiling = 0.0;
    ASSERT_TRUE(bay->getRoomHeightLimits(roomFloor, roomCeiling));
    const auto heights = [wall](double bottom, double top) {
        std::vector<WallHeightSegment> segments;
        for (const auto& [kind, height] : {std::pair{WallHeightSegment::kBase, bottom}, std::pair{WallHeightSegment::kTop, top}}) {
            WallHeightSegment segment(kind, height, height);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, wall->getLength());
            segments.push_back(segment);
        }
        wall->getHeightSegments() = segments;
    };
    heights(roomFloor - 30.0, roomCeiling + 2.5);
    const int32_t bottomBefore = bay->getBottomHeight();
    const int32_t topBefore = bay->getTopHeight();

    refitBumpOutsInWall(*wall);
    EXPECT_EQ(bay->getBottomHeight(), bottomBefore) << "not a foundation wall";
    EXPECT_EQ(bay->getTopHeight(), topBefore);

    wall->setFoundationWall(true);
    const int32_t span = static_cast<int32_t>(std::lround((roomCeiling - roomFloor) * 16.0));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        refitBumpOutsInWall(*wall);
        EXPECT_EQ(bay->getBottomHeight(), -30 * 16);
        EXPECT_EQ(bay->getTopHeight(), span + 40);
    }
    // Without a bottom of its own the wall says nothing of the bay's.
    wall->getHeightSegments().erase(wall->getHeightSegments().begin());
    bay->setBottomHeight(0);
    refitBumpOutsInWall(*wall);
    EXPECT_EQ(bay->getBottomHeight(), 0);
}

} // namespace
