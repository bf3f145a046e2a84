// Platforms made from rooms: a room's floor and ceiling platforms along its
// walls, the joins of its sides, and the document rebuild that makes every
// floor's platforms, attaches holes and keeps rooms of different kinds apart.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "openings/platOpen.h"
#include "platform/DocumentPlatforms.h"
#include "platform/JoinedWalls.h"
#include "platform/PlatformShapes.h"
#include "platform/PlatformFromRoom.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomSurfaceFaces.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "roof/roofParms.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"
#include "wall/WallPlatformOpenings.h"
#include "wall/WallTypeLines.h"
#include "wall/WallVertex.h"

namespace {

// WalledFloors on which walls 6 thick are drawn as the wall tool leaves them:
// walls that meet share their vertex, and the last wall of a loop updates,
// which finds the rooms.
struct WalledFloors {
    Document document;
    JoinedVertices vertices;

    explicit WalledFloors(std::vector<int> numbers)
    {
        UnitSystemGuard units(false);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int n : numbers) {
            document.setFloorPlan(n, std::make_unique<plan>(&document));
        }
        // The floor entries give the floor heights and the rooms' floor and
        // ceiling platforms the same 12 in (floor joists and subfloor, and
        // ceiling joists), so that a floor meets the ceiling under it.
        roofParms& defaults = document.getRoofParms();
        for (int32_t i = 0; i < defaults.getFloorParmsCount(); ++i) {
            roofParmsA::Values values = defaults.getFloorParms(i)->getValues();
            values[3] = 192;
            values[6] = 180;
            values[8] = 12;
            defaults.setFloorParms(i, values);
        }
    }
    plan& floor(int n) { return *document.getFloorPlan(n); }

    Wall* wall(plan& on, Location2 a, Location2 b, bool update) { return drawJoinedWall(on, vertices, a, b, update); }
    // A closed loop of walls on a floor.
    std::vector<Wall*> loop(int n, const std::vector<Location2>& corners)
    {
        vertices.clear();
        std::vector<Wall*> made;
        for (size_t i = 0; i < corners.size(); ++i) {
            made.push_back(wall(floor(n), corners[i], corners[(i + 1) % corners.size()], i + 1 == corners.size()));
        }
        return made;
    }
    room* insideRoom(int n)
    {
        SparsePtrArray<room*>& rooms = floor(n).getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (room* r = rooms.getAt(i); r != nullptr && r->getRoomType() != RoomType::kExterior &&
                                          r->getSignedArea() > 0.0) {
                return r;
            }
        }
        return nullptr;
    }
    std::vector<platForm*> platforms(int n, int32_t kind)
    {
        std::vector<platForm*> found;
        auto all = floor(n).getPlatforms().objects();
        while (platForm* p = all.next()) {
            if (p->getPlatKind() == kind) {
                found.push_back(p);
            }
        }
        return found;
    }
};

// A 12 x 16 ft room on floor 1 (centre lines), walls 6 in thick.
const std::vector<Location2> kRoomCorners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};

TEST(PlatformFromRoom, AOneStoreyHouseGetsAFloorAlongItsWallsAndATopStoreyCeiling)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    const std::vector<Wall*> walls = floors.loop(1, kRoomCorners);
    room* inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    floors.document.makeAllPlats();

    EXPECT_TRUE(floors.platforms(1, platForm::kCeilingBelow).empty());
    const std::vector<platForm*> floorsMade = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(floorsMade.size(), 1u);
    const platForm& floorPlatform = *floorsMade[0];
    EXPECT_EQ(floorPlatform.getElevation(), getRoomFloorLevel(inside, &floors.floor(1), true));
    EXPECT_EQ(floorPlatform.getFloorNo(), 1);
    EXPECT_EQ(floorPlatform.getRoomNo(), inside->getSequence());
    EXPECT_EQ(floorPlatform.getInteriorPoint(), inside->getLabelPoint());
    EXPECT_EQ(floorPlatform.getPlatformPlan(), &floors.floor(1));
    // Along the inner wall faces: 186 x 138.
    EXPECT_DOUBLE_EQ(std::abs(floorPlatform.getArea()), 186.0 * 138.0);
    ASSERT_EQ(floorPlatform.numEdges(), 4);
    std::vector<bool> named(walls.size(), false);
    for (const Line* edge : floorPlatform.getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->edgeFlags & platEd::kFloorEdge, platEd::kFloorEdge);
        const Wall* wall = floors.floor(1).getWalls().getAt(record->wallNo);
        ASSERT_NE(wall, nullptr);
        named[size_t(record->wallNo)] = true;
        // The edge runs along its wall, 3 in off its centre line.
        const pvector& line = wall->getReferenceLine();
        const Location2 mid = edge->getPosition();
        EXPECT_NEAR(std::abs((mid.x - line.getStart().x) * line.getVector().dy -
                             (mid.y - line.getStart().y) * line.getVector().dx),
                    3.0, 1e-9);
    }
    EXPECT_EQ(std::count(named.begin(), named.end(), true), 4);

    const std::vector<platForm*> ceilings = floors.platforms(1, platForm::kTopCeiling);
    ASSERT_EQ(ceilings.size(), 1u);
    EXPECT_EQ(ceilings[0]->getUnderside(), getRoomCeilingLevel(inside, &floors.floor(1), 1));
    EXPECT_GT(ceilings[0]->getThicknessSteps(), 0);
    EXPECT_EQ(ceilings[0]->getPlatFlags(), 0u);

    // A second rebuild gives the same platforms again, not more.
    floors.document.makeAllPlats();
    EXPECT_EQ(floors.floor(1).getPlatforms().countObjects(), 2);
}

TEST(PlatformFromRoom, TheRebuildLinksEveryEdgeOfARoomsFloorToTheFaceOfItsWall)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    const std::vector<Wall*> walls = floors.loop(1, kRoomCorners);
    ASSERT_NE(floors.insideRoom(1), nullptr);
    floors.document.makeAllPlats();
    const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->numEdges(), 4);
    for (const Line* edge : made[0]->getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        // Every edge of a floor made from a room carries the floor mark; the
        // link takes it all the same.
        EXPECT_EQ(record->edgeFlags & platEd::kFloorEdge, platEd::kFloorEdge);
        ASSERT_EQ(record->wallLinkByte & 0x01, 0x01);
        const Wall* wall = floors.floor(1).getWalls().getAt(record->wallNo);
        ASSERT_NE(wall, nullptr);
        // The face points lie on the wall's two faces, 3 in either side of
        // its centre line, along the whole inner face of the room's side.
        const pvector& line = wall->getReferenceLine();
        for (const Location2& face : record->wallFaces) {
            EXPECT_NEAR(std::abs((face.x - line.getStart().x) * line.getVector().dy -
                                 (face.y - line.getStart().y) * line.getVector().dx),
                        3.0, 1e-9);
        }
        EXPECT_NEAR(std::hypot(record->wallFaces[2].x - record->wallFaces[0].x,
                               record->wallFaces[2].y - record->wallFaces[0].y),
                    std::hypot(edge->getEndPoint(1).x - edge->getEndPoint(0).x,
                               edge->getEndPoint(1).y - edge->getEndPoint(0).y),
                    1e-6);
        EXPECT_GE(record->wallFaceSide, 0);
    }
}

// The rebuild clears the heights platforms made on the walls before it
// starts, but for those the user fixed (a top or base whose automatic switch
// is off, a footing bottom set by hand, a pony split), and lowers wall flag
// 0x8000. Each segment, made by a platform, has a height no rebuild gives,
// apart from the others', as the defaults a wall gets afterwards may take a
// fixed height from the wall joined at its end.
TEST(PlatformRebuild, TheClearingKeepsOnlyTheWallHeightsTheUserFixedAndLowersTheRebuildFlag)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    const std::vector<Wall*> walls = floors.loop(1, kRoomCorners);
    ASSERT_NE(floors.insideRoom(1), nullptr);
    const auto addSegment = [](Wall& wall, int32_t kind, double height, int16_t source) {
        WallHeightSegment segment(kind, height, height);
        segment.setSourceType(source);
        segment.setPosition(0, 0.0);
        segment.setPosition(1, wall.getLength());
        wall.getHeightSegments().push_back(segment);
    };
    const auto holds = [](const Wall& wall, int32_t kind, double height) {
        const std::vector<WallHeightSegment>& list = wall.getHeightSegments();
        return std::any_of(list.begin(), list.end(), [&](const WallHeightSegment& s) {
            return s.getKind() == kind && s.getHeight(0) == height;
        });
    };
    struct Case {
        const char* what;
        int wall;
        int32_t kind;
        double height;
        uint32_t flags;
        bool footingByHand;
        bool kept;
        int16_t source = WallHeightSegment::kSourcePlatform;
    };
    // Drawn heights (no source) and a roof's go by the same rules as the
    // platforms'.
    constexpr int16_t drawn = 0;
    const Case cases[] = {
        {"automatic top", 0, WallHeightSegment::kTop, 777.0, 0, false, false},
        {"top with its switch off", 1, WallHeightSegment::kTop, 555.0, Wall::kFixedTopHeights, false, true},
        {"automatic base", 2, WallHeightSegment::kBase, -333.0, 0, false, false},
        {"base with its switch off", 3, WallHeightSegment::kBase, -222.0, Wall::kFixedBaseHeights, false, true},
        {"automatic footing bottom", 0, WallHeightSegment::kFootingBottom, -444.0, 0, false, false},
        {"footing bottom by hand", 1, WallHeightSegment::kFootingBottom, -111.0, 0, true, true},
        {"pony split", 2, WallHeightSegment::kPonySplit, 666.0, 0, false, true},
        {"override top", 3, WallHeightSegment::kOverrideTop, 888.0, 0, false, false},
        {"drawn automatic top", 0, WallHeightSegment::kTop, 771.0, 0, false, false, drawn},
        {"drawn top with its switch off", 3, WallHeightSegment::kTop, 551.0, Wall::kFixedTopHeights, false, true, drawn},
        {"drawn automatic base", 2, WallHeightSegment::kBase, -331.0, 0, false, false, drawn},
        {"drawn base with its switch off", 1, WallHeightSegment::kBase, -221.0, Wall::kFixedBaseHeights, false, true,
         drawn},
        {"drawn automatic footing bottom", 0, WallHeightSegment::kFootingBottom, -441.0, 0, false, false, drawn},
        {"drawn pony split", 2, WallHeightSegment::kPonySplit, 661.0, 0, false, true, drawn},
        {"drawn room height", 3, WallHeightSegment::kRoomHeight, 881.0, 0, false, false, drawn},
        {"a roof's automatic top", 0, WallHeightSegment::kTop, 772.0, 0, false, false, WallHeightSegment::kSourceRoof},
        {"a roof's height", 1, WallHeightSegment::kRoofHeight, 882.0, 0, false, false, WallHeightSegment::kSourceRoof},
    };
    for (const Case& c : cases) {
        Wall& wall = *walls[size_t(c.wall)];
        wall.setWallFlags(wall.getWallFlags() | c.flags);
        if (c.footingByHand) {
            wall.setAutoFootingBottom(false);
        }
        addSegment(wall, c.kind, c.height, c.source);
    }
    Wall& flagged = *walls[0];
    flagged.setWallFlags(flagged.getWallFlags() | 0x8000u);

    floors.document.makeAllPlats();

    for (const Case& c : cases) {
        EXPECT_EQ(holds(*walls[size_t(c.wall)], c.kind, c.height), c.kept) << c.what;
    }
    EXPECT_EQ(flagged.getWallFlags() & 0x8000u, 0u);
    // The walls still stand on the room's floor and reach its ceiling.
    for (Wall* wall : walls) {
        bool failed = false;
        EXPECT_FALSE(wall->getHeightSegments().empty());
        (void)wall->getHeightAt(wall->getPointAlong(wall->getLength() / 2.0), WallHeightSegment::kTop, 0, failed);
        EXPECT_FALSE(failed);
    }
}

// The rebuild drops the automatic platform openings and those platform
// edges left, lays a railing's out again and has the room's floor edge leave
// its opening on each wall along it, the same at every rebuild; an opening
// marked in another way is nothing the rebuild makes again and stays.
TEST(PlatformRebuild, TheClearingDropsTheAutomaticPlatformOpeningsAndARailingGetsItsOwnAgain)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    const std::vector<Wall*> walls = floors.loop(1, kRoomCorners);
    ASSERT_NE(floors.insideRoom(1), nullptr);
    Wall& plain = *walls[0];
    const auto place = [](Wall& wall, double left, double right, int byte) {
        auto* gap = new platOpen(wall.getDocument(), left, right, 4, &wall);
        if (byte >= 0) {
            gap->setFlagByte(byte, 1);
        }
        wall.addOpening(gap, Wall::kAddQuiet, true);
        return gap;
    };
    place(plain, 10.0, 30.0, -1);
    place(plain, 40.0, 60.0, platOpen::kFlagFromRoofEdge);
    platOpen* kept = place(plain, 70.0, 90.0, platOpen::kFlagSkipSide1);
    Wall& railing = *walls[1];
    railing.setRailing(true);
    place(railing, 10.0, 30.0, -1);

    const auto ofKind = [](const Wall& wall, int byte) {
        std::vector<platOpen*> found;
        for (lobject* object : wall.getOpeningList()) {
            auto* gap = dynamic_cast<platOpen*>(object);
            if (gap != nullptr && (byte < 0 ? gap->isAutomatic() : gap->getFlagByte(byte) != 0)) {
                found.push_back(gap);
            }
        }
        return found;
    };
    // The floor's edge runs along each wall's inside face, from the face of
    // the wall joined at one end to that of the other (6 in walls).
    const auto expectRebuilt = [&]() {
        EXPECT_TRUE(ofKind(plain, -1).empty());
        EXPECT_TRUE(ofKind(plain, platOpen::kFlagFromRoofEdge).empty());
        ASSERT_EQ(plain.getOpeningList().size(), 2u);
        EXPECT_EQ(ofKind(plain, platOpen::kFlagSkipSide1), std::vector<platOpen*>{kept});
        for (Wall* wall : {&plain, &railing}) {
            const std::vector<platOpen*> edge = ofKind(*wall, platOpen::kFlagFromFloorEdge);
            ASSERT_EQ(edge.size(), 1u);
            EXPECT_NEAR(edge[0]->getLeftEnd(), 3.0, 1e-9);
            EXPECT_NEAR(edge[0]->getRightEnd(), wall->getLength() - 3.0, 1e-9);
        }
        // The railing's one laid-out opening covers the floor edge's and
        // reaches 3 in beyond it at each end.
        const std::vector<platOpen*> laid = ofKind(railing, -1);
        ASSERT_EQ(laid.size(), 1u);
        EXPECT_NEAR(laid[0]->getLeftEnd(), 0.0, 1e-9);
        EXPECT_NEAR(laid[0]->getRightEnd(), railing.getLength(), 1e-9);
        EXPECT_EQ(railing.getOpeningList().size(), 2u);
    };
    floors.document.makeAllPlats();
    expectRebuilt();
    const int32_t top = ofKind(railing, -1).empty() ? 0 : ofKind(railing, -1)[0]->getTopHeight();
    floors.document.makeAllPlats();
    expectRebuilt();
    ASSERT_EQ(ofKind(railing, -1).size(), 1u);
    EXPECT_EQ(ofKind(railing, -1)[0]->getTopHeight(), top);
}

// An opening in an outer wall of an upper floor reaches no higher than the
// underside of a platform standing just outside that wall over the floor
// below (a porch roof, say), when that underside lies above the railing
// height and below the top it would have.
TEST(PlatformOpeningTop, AnOuterWallsOpeningStopsUnderTheFloorBelowsPlatformJustOutside)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1, 2});
    const std::vector<Wall*> walls = floors.loop(2, kRoomCorners);
    room* inside = floors.insideRoom(2);
    ASSERT_NE(inside, nullptr);
    const Wall& wall = *walls[0];
    const int16_t side = wall.getSideAt(96.0, 0);
    ASSERT_TRUE(side == 0 || side == 1) << side;
    // A platform outside along the wall, up to half an inch from its face
    // (at y -3), its underside at 100.
    platForm* porch = facedPlatform(box(-20, -20, 212, -3.5), platForm::kCeilingBelow, 112.0).release();
    porch->setFloorNo(2);
    floors.floor(2).addPlatform(porch, -1);
    ASSERT_NE(porch, nullptr);
    ASSERT_DOUBLE_EQ(porch->getUnderside(), 100.0);
    struct Case {
        const char* what;
        double top;
        double base;
        double expected;
    };
    const Case cases[] = {
        {"under a higher top", 150.0, 0.0, 100.0},
        {"the top lower than the underside", 90.0, 0.0, 90.0},
        {"the underside within the railing height", 150.0, 70.0, 150.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(getOpeningTopLimit(c.top, c.base, 0.0, 192.0, wall), c.expected) << c.what;
    }
    // A platform that makes no faces, or rooms that keep the opening's top,
    // leave the top.
    porch->setPlatFlags(porch->getPlatFlags() | 0x1);
    EXPECT_DOUBLE_EQ(getOpeningTopLimit(150.0, 0.0, 0.0, 192.0, wall), 150.0);
    porch->setPlatFlags(porch->getPlatFlags() & ~0x1u);
    ASSERT_NE(inside->getRoomPar(), nullptr);
    inside->getRoomPar()->setFlags(inside->getRoomPar()->getFlags() | 0x2);
    EXPECT_DOUBLE_EQ(getOpeningTopLimit(150.0, 0.0, 0.0, 192.0, wall), 150.0);
}

// On a curved outer wall the platform is looked for beyond the arc's middle,
// across its face: here the wall bulges 24 out (down) between the room's
// corners, and the porch stands half an inch off that face, where the
// straight line between the wall's ends lies 24 away.
TEST(PlatformOpeningTop, ACurvedOuterWallLooksForThePlatformBeyondItsArcsMiddle)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1, 2});
    const std::vector<Wall*> walls = floors.loop(2, kRoomCorners);
    ASSERT_NE(floors.insideRoom(2), nullptr);
    Wall& wall = *walls[0];
    // Radius 204 about (96, 180): through both ends and (96, -24).
    const double a0 = std::atan2(-180.0, -96.0);
    const double a1 = std::atan2(-180.0, 96.0);
    wall.setReferenceLine(cirArc(Location2(96, 180), 204.0, a0, a1, false));
    ASSERT_TRUE(wall.isCurved());
    ASSERT_NEAR(wall.getPointAlong(wall.getLength() / 2.0).y, -24.0, 1e-9);
    const int16_t side = wall.getSideAt(96.0, 0);
    ASSERT_TRUE(side == 0 || side == 1) << side;
    platForm* porch = facedPlatform(box(-20, -60, 212, -27.5), platForm::kCeilingBelow, 112.0).release();
    porch->setFloorNo(2);
    floors.floor(2).addPlatform(porch, -1);
    ASSERT_DOUBLE_EQ(porch->getUnderside(), 100.0);
    EXPECT_DOUBLE_EQ(getOpeningTopLimit(150.0, 0.0, 0.0, wall.getLength(), wall), 100.0);
}

// The rebuild takes each room as its walls stand now: a wall moved after the
// room's last update (its vertices carried over, nothing updated) moves the
// floor platform's edge, and a cabinet set down in the room since then is
// attached to the wall its back stands against.
TEST(PlatformRebuild, RoomsMovedOrFurnishedSinceTheirLastUpdateAreTakenAsTheyStandNow)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    const std::vector<Wall*> walls = floors.loop(1, kRoomCorners);
    floors.document.makeAllPlats();
    // One room, one floor platform along its walls.
    ASSERT_EQ(floors.platforms(1, platForm::kFloor).size(), 1u);

    // The east wall (x = 192) goes 48 further east.
    Wall* east = walls[1];
    for (const WallVertexPtr& vertex : east->getVertices()) {
        vertex->setLocation(Location2(240, vertex->getLocation().y));
    }
    east->setReferenceLine(pvector(Location2(240, 0), Location2(240, 144)));
    // A 24 in cabinet with its back on the south wall's inner face (y = 3).
    auto* cab = new cabinet;
    cab->setDepthLine(pvector(Location2(96, 3), Vector2(0.0, 1.0, 24.0)));
    cab->setWidth(24 * 16);
    cab->setSequenceNumber(floors.floor(1).addCabinet(cab));

    floors.document.makeAllPlats();
    const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(std::abs(made[0]->getArea()), 234.0 * 138.0);
    EXPECT_EQ(cab->getNearWall(2), walls[0]);
    const auto& registered = walls[0]->getSideCabinets(0);
    EXPECT_NE(std::find(registered.begin(), registered.end(), cab), registered.end());
}

TEST(PlatformFromRoom, AFloorsPlatformsAreKeptThroughSavingAndReopening)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    floors.loop(1, kRoomCorners);
    floors.document.makeAllPlats();
    plan& source = floors.floor(1);
    ASSERT_EQ(source.getPlatforms().countObjects(), 2);
    memoryBufferIOStream out;
    source.write(out);
    plan copy(&floors.document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&floors.document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.getPlatforms().countObjects(), 2);
    for (int32_t i = 0; i < copy.getPlatforms().size(); ++i) {
        const platForm* original = source.getPlatforms().getAt(i);
        const platForm* back = copy.getPlatforms().getAt(i);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getPlatformPlan(), &copy);
        EXPECT_EQ(back->getListIndex(), i);
        EXPECT_EQ(back->getPlatKind(), original->getPlatKind());
        EXPECT_EQ(back->getElevation(), original->getElevation());
        EXPECT_EQ(back->getThicknessSteps(), original->getThicknessSteps());
        ASSERT_EQ(back->numEdges(), original->numEdges());
        for (int32_t e = 0; e < back->numEdges(); ++e) {
            EXPECT_EQ(platEd::of(back->getLine(e))->wallNo, platEd::of(original->getLine(e))->wallNo);
            EXPECT_EQ(back->getLine(e).getStart(), original->getLine(e).getStart());
        }
    }
}

TEST(PlatformFromRoom, RoomParametersAndDecksSetTheFlags)
{
    UnitSystemGuard units(false);
    WalledFloors floors({1});
    floors.loop(1, kRoomCorners);
    room* inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    // No ceiling platform: a ceiling without faces or thickness.
    inside->getRoomPar()->setFlags(0x02);
    std::unique_ptr<platForm> ceiling(makePlatformFromRoom(*inside, platForm::kTopCeiling));
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(ceiling->getPlatFlags(), platForm::kNoFaces);
    EXPECT_EQ(ceiling->getThicknessSteps(), 0);
    EXPECT_EQ(ceiling->getElevation(), getRoomCeilingLevel(inside, &floors.floor(1), 1));
    // A deck.
    inside->getRoomPar()->setFlags(0);
    inside->setRoomType(RoomType::kDeck);
    std::unique_ptr<platForm> deck(makePlatformFromRoom(*inside, platForm::kFloor));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getPlatFlags(), platForm::kDeck);
    for (const Line* edge : deck->getEdges()) {
        EXPECT_EQ(platEd::of(*edge)->edgeFlags, platEd::kFloorEdge);
    }
    // A monolithic slab, and a floor without faces.
    inside->setRoomType(RoomType::kUnspecified);
    inside->getRoomPar()->setFlags(0x200);
    std::unique_ptr<platForm> slab(makePlatformFromRoom(*inside, platForm::kFloor));
    EXPECT_EQ(slab->getPlatFlags(), platForm::kMonolithicSlab);
    EXPECT_EQ(slab->getFloorType(), platForm::kSlabFloorType);
    inside->getRoomPar()->setFlags(0x01 | 0x20 | 0x100);
    std::unique_ptr<platForm> open(makePlatformFromRoom(*inside, platForm::kFloor));
    EXPECT_EQ(open->getPlatFlags(), platForm::kNoFaces | platForm::kNoFacesBoth);
    EXPECT_EQ(open->getThicknessSteps(), 0);
}

TEST(PlatformFromRoom, SidesThatMeetAreJoinedMergedOrBridged)
{
    UnitSystemGuard units(false);
    struct Case {
        double offset;
        int32_t merged;
        int32_t edges;
    };
    // A side that ends 0.05 in off the next side's line is merged into it;
    // at 0.2 in a connecting edge goes in.
    for (const Case c : {Case{0.0, 1, 1}, Case{0.05, 1, 1}, Case{0.2, 0, 3}}) {
        SCOPED_TRACE(c.offset);
        platForm platform;
        Line* first = platForm::makeEdge(false);
        first->setPvector(pvector(Location2(0, 0), Location2(100, 0)));
        Line* second = platForm::makeEdge(false);
        second->setPvector(pvector(Location2(100, c.offset), Location2(150, c.offset)));
        platform.appendEdge(first);
        platform.appendEdge(second);
        EXPECT_EQ(joinPlatformEdges(platform, first, second), c.merged);
        EXPECT_EQ(int32_t(platform.getEdges().size()), c.edges);
        if (c.merged == 1) {
            EXPECT_NEAR(first->getLength(), 150.0, 1e-9);
        }
    }
    // Two sides at a corner meet at their crossing.
    platForm corner;
    Line* a = platForm::makeEdge(false);
    a->setPvector(pvector(Location2(0, 0), Location2(90, 0)));
    Line* b = platForm::makeEdge(false);
    b->setPvector(pvector(Location2(100, 10), Location2(100, 50)));
    corner.appendEdge(a);
    corner.appendEdge(b);
    EXPECT_EQ(joinPlatformEdges(corner, a, b), 0);
    EXPECT_EQ(a->getEndPoint(ENDV), Location2(100, 0));
    EXPECT_EQ(b->getStart(), Location2(100, 0));
    EXPECT_EQ(int32_t(corner.getEdges().size()), 2);
}

TEST(PlatformRebuild, AFloorMissingBetweenFloorsMakesNothing)
{
    UnitSystemGuard units(false);
    WalledFloors floors({1, 3});
    floors.loop(1, kRoomCorners);
    testing_support::ReportWatch watch;
    floors.document.makeAllPlats();
    EXPECT_EQ(watch.countCode(272009020), 1);
    EXPECT_EQ(floors.floor(1).getPlatforms().countObjects(), 0);
    EXPECT_EQ(floors.floor(3).getPlatforms().countObjects(), 0);
}

// The lowest and highest point of the faces a floor's platforms of one kind
// add to a 3D model.
std::pair<double, double> platformFaceHeights(WalledFloors& floors, int n, int32_t kind)
{
    plan3D model(nullptr, nullptr);
    for (platForm* platform : floors.platforms(n, kind)) {
        platform->buildFaces(model);
    }
    double low = 1e9;
    double high = -1e9;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
        }
    }
    return {low, high};
}

TEST(PlatformRebuild, FloorAndCeilingSlabsTakeTheFloorsFramingSettings)
{
    // The floors' framing entries as a new document has them: floor joists
    // 9 1/2 in on a 3/4 in subfloor, ceiling joists 5 1/2 in; a one-storey
    // and a two-storey house.
    UnitSystemGuard units(false);
    constexpr int32_t floorStructure = 164;
    constexpr int32_t ceilingStructure = 88;
    {
        WalledFloors floors({0, 1});
        roofParms& defaults = floors.document.getRoofParms();
        for (int32_t i = 0; i < defaults.getFloorParmsCount(); ++i) {
            defaults.setFloorParms(i, roofParmsA().getValues());
        }
        floors.loop(1, kRoomCorners);
        floors.document.makeAllPlats();
        const int32_t ceiling1 = floors.floor(1).getRoomParam()->getCeilingHeight();
        ASSERT_EQ(floors.platforms(1, platForm::kFloor).size(), 1u);
        ASSERT_EQ(floors.platforms(1, platForm::kTopCeiling).size(), 1u);
        EXPECT_EQ(floors.platforms(1, platForm::kFloor)[0]->getThicknessSteps(), floorStructure);
        EXPECT_EQ(floors.platforms(1, platForm::kTopCeiling)[0]->getThicknessSteps(), ceilingStructure);
        const auto [floorLow, floorHigh] = platformFaceHeights(floors, 1, platForm::kFloor);
        EXPECT_DOUBLE_EQ(floorLow, -floorStructure / 16.0);
        EXPECT_DOUBLE_EQ(floorHigh, 0.0);
        const auto [ceilingLow, ceilingHigh] = platformFaceHeights(floors, 1, platForm::kTopCeiling);
        EXPECT_DOUBLE_EQ(ceilingLow, ceiling1 / 16.0);
        EXPECT_DOUBLE_EQ(ceilingHigh, (ceiling1 + ceilingStructure) / 16.0);
    }
    {
        const struct {
            int32_t floorStructure;
            int32_t ceilingStructure;
        } c{floorStructure, ceilingStructure};
        WalledFloors floors({0, 1, 2});
        roofParms& defaults = floors.document.getRoofParms();
        for (int32_t i = 0; i < defaults.getFloorParmsCount(); ++i) {
            defaults.setFloorParms(i, roofParmsA().getValues());
        }
        floors.loop(1, kRoomCorners);
        floors.loop(2, kRoomCorners);
        floors.document.makeAllPlats();
        const double step = 1.0 / gLengthSubdivisions;
        const int32_t ceiling1 = floors.floor(1).getRoomParam()->getCeilingHeight();
        // Floor 2 stands on floor 1's ceiling height and the floor structure.
        const int32_t base2 = floors.floor(2).getRoomParam()->getFloorHeight();
        EXPECT_EQ(base2, ceiling1 + c.floorStructure);

        const std::vector<platForm*> floor1 = floors.platforms(1, platForm::kFloor);
        const std::vector<platForm*> floor2 = floors.platforms(2, platForm::kFloor);
        const std::vector<platForm*> ceiling = floors.platforms(2, platForm::kCeilingBelow);
        ASSERT_EQ(floor1.size(), 1u);
        ASSERT_EQ(floor2.size(), 1u);
        ASSERT_EQ(ceiling.size(), 1u);
        EXPECT_EQ(floor1[0]->getThicknessSteps(), c.floorStructure);
        EXPECT_EQ(floor2[0]->getThicknessSteps(), c.floorStructure);
        EXPECT_EQ(ceiling[0]->getThicknessSteps(), c.ceilingStructure);
        // Floor 2's slab fills the structure between the floors: from floor
        // 1's ceiling to floor 2's floor; floor 1's ceiling platform hangs
        // from floor 2's slab inside it and stands nowhere above it.
        EXPECT_DOUBLE_EQ(floor2[0]->getElevation(), base2 * step);
        EXPECT_DOUBLE_EQ(floor2[0]->getUnderside(), ceiling1 * step);
        EXPECT_DOUBLE_EQ(ceiling[0]->getUnderside(), ceiling1 * step);
        EXPECT_LE(ceiling[0]->getElevation(), floor2[0]->getElevation());

        // What the 3D model shows of them.
        const auto [floorLow, floorHigh] = platformFaceHeights(floors, 1, platForm::kFloor);
        EXPECT_DOUBLE_EQ(floorLow, -c.floorStructure * step);
        EXPECT_DOUBLE_EQ(floorHigh, 0.0);
        const auto [ceilingLow, ceilingHigh] = platformFaceHeights(floors, 2, platForm::kCeilingBelow);
        EXPECT_DOUBLE_EQ(ceilingLow, ceiling1 * step);
        EXPECT_DOUBLE_EQ(ceilingHigh, (ceiling1 + c.ceilingStructure) * step);
        EXPECT_LE(ceilingHigh, base2 * step);
        const auto [upperLow, upperHigh] = platformFaceHeights(floors, 2, platForm::kFloor);
        EXPECT_DOUBLE_EQ(upperLow, ceiling1 * step);
        EXPECT_DOUBLE_EQ(upperHigh, base2 * step);

        // A deeper floor joist on floor 2's entry deepens its slab and lifts
        // the floor; the rooms' own thickness wins over the entry.
        roofParmsA::Values deeper = defaults.getFloorParms(1)->getValues();
        deeper[6] = int16_t(deeper[6] + 2 * gStepsPerInch);
        defaults.setFloorParms(1, deeper);
        floors.document.makeAllPlats();
        ASSERT_EQ(floors.platforms(2, platForm::kFloor).size(), 1u);
        EXPECT_EQ(floors.platforms(2, platForm::kFloor)[0]->getThicknessSteps(),
                  c.floorStructure + 2 * gStepsPerInch);
        EXPECT_EQ(floors.floor(2).getRoomParam()->getFloorHeight(), ceiling1 + c.floorStructure + 2 * gStepsPerInch);
        floors.insideRoom(1)->getRoomPar()->setFloorStructureThickness(int16_t(3 * gStepsPerInch));
        floors.document.makeAllPlats();
        ASSERT_EQ(floors.platforms(1, platForm::kFloor).size(), 1u);
        // 3 in of structure on the entry's 3/4 in subfloor.
        EXPECT_EQ(floors.platforms(1, platForm::kFloor)[0]->getThicknessSteps(), 3 * 16 + 12);
    }
}

// In 3D a room shows its floor from above at its floor height and its
// ceiling from below at its ceiling height, between the slabs over and
// under it.
TEST(PlatformRebuild, ARoomShowsItsFloorFromAboveAndItsCeilingFromBelow)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    floors.loop(1, kRoomCorners);
    floors.document.makeAllPlats();
    room* inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    plan3D model(&floors.floor(1), nullptr);
    inside->build3DFaces(model);
    const double ceiling = getRoomCeilingLevel(inside, &floors.floor(1), 1);
    const auto planArea = [](const Face& face) {
        const std::vector<Location3>& v = face.getVertices();
        double twice = 0.0;
        for (size_t i = 0; i < v.size(); ++i) {
            twice += v[i].x * v[(i + 1) % v.size()].y - v[(i + 1) % v.size()].x * v[i].y;
        }
        return std::fabs(twice) / 2.0;
    };
    double floorArea = 0.0;
    double ceilingArea = 0.0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        const Vector3 n = face->computeNormal();
        const double z = face->getVertices().front().z;
        if (face->mKind == kFloorSurfaceFaceKind) {
            EXPECT_DOUBLE_EQ(z, 0.0);
            EXPECT_GT(n.dz, 0.5) << "the floor is seen from above";
            floorArea += planArea(*face);
        } else if (face->mKind == kCeilingSurfaceFaceKind) {
            EXPECT_DOUBLE_EQ(z, ceiling);
            EXPECT_LT(n.dz, -0.5) << "the ceiling is seen from the room";
            ceilingArea += planArea(*face);
        }
    }
    // Both span the room inside its walls.
    EXPECT_NEAR(floorArea, 186.0 * 138.0, 1e-6);
    EXPECT_NEAR(ceilingArea, 186.0 * 138.0, 1e-6);
}

TEST(PlatformRebuild, TwoStoreysCarryTheLowerCeilingsOnTheUpperFloor)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1, 2});
    floors.loop(1, kRoomCorners);
    floors.loop(2, kRoomCorners);
    floors.document.makeAllPlats();
    EXPECT_EQ(floors.platforms(1, platForm::kFloor).size(), 1u);
    EXPECT_TRUE(floors.platforms(1, platForm::kTopCeiling).empty());
    const std::vector<platForm*> lowerCeilings = floors.platforms(2, platForm::kCeilingBelow);
    ASSERT_EQ(lowerCeilings.size(), 1u);
    EXPECT_EQ(lowerCeilings[0]->getFloorNo(), 2);
    EXPECT_EQ(floors.platforms(2, platForm::kFloor).size(), 1u);
    EXPECT_EQ(floors.platforms(2, platForm::kTopCeiling).size(), 1u);
    // Floor 2's default floor stands on floor 1's ceiling and 12 in of structure.
    EXPECT_EQ(floors.floor(2).getRoomParam()->getFloorHeight(),
              floors.floor(1).getRoomParam()->getCeilingHeight() + 192);
    // Elevations are the document's: floor 2's floor stands where floor 1's
    // ceiling platform ends at the top, and the earlier of the two (the
    // floor) is the platform over floor 1 either way.
    platForm* upperFloor = floors.platforms(2, platForm::kFloor)[0];
    EXPECT_EQ(upperFloor->getElevation(), lowerCeilings[0]->getElevation());
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(96, 72), 1, false, false), upperFloor);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(96, 72), 1, true, false), upperFloor);
    lowerCeilings[0]->setElevation(upperFloor->getElevation() - 1.0);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(96, 72), 1, true, false), lowerCeilings[0]);
}

// A 12 x 16 ft house on floor 1 split by a wall at x = 120 into a wide room
// on the left (inner faces 3..117) and a narrow one on the right (123..189).
struct SplitHouse {
    WalledFloors floors;
    room* left = nullptr;
    room* right = nullptr;

    explicit SplitHouse(std::vector<int> numbers = {0, 1}) : floors(std::move(numbers))
    {
        UnitSystemGuard units(false);
        floors.loop(1, {{0, 0}, {120, 0}, {192, 0}, {192, 144}, {120, 144}, {0, 144}});
        floors.wall(floors.floor(1), {120, 0}, {120, 144}, true);
        left = floors.floor(1).findRoomAt({60, 72}, -1, nullptr);
        right = floors.floor(1).findRoomAt({156, 72}, -1, nullptr);
    }
};

// The extent of a platform's outline, by its edges' ends.
struct OutlineExtent {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};
OutlineExtent outlineExtentOf(const platForm& platform)
{
    OutlineExtent e;
    for (const Line* edge : platform.getEdges()) {
        for (const Location2& p : {edge->getStart(), edge->getEndPoint(ENDV)}) {
            e.minX = std::min(e.minX, p.x);
            e.minY = std::min(e.minY, p.y);
            e.maxX = std::max(e.maxX, p.x);
            e.maxY = std::max(e.maxY, p.y);
        }
    }
    return e;
}
bool leftOf(const platForm* a, const platForm* b)
{
    return outlineExtentOf(*a).minX < outlineExtentOf(*b).minX;
}

// What a floor platform of the split house should be: its x range along the
// inner faces, its elevation and its room numbers (the wide room, the attic
// room; -1 for none; 0 and 1 stand for the left and the right room).
struct ExpectedFloor {
    double fromX;
    double toX;
    double elevation;
    int roomNo;
    int roomNo2;
};

TEST(PlatformRebuild, RoomsOfOneFloorHeightShareAFloorPlatformAndOthersGetTheirOwn)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        void (*arrange)(SplitHouse&);
        std::vector<ExpectedFloor> floors;
        size_t ceilings;
    };
    const Case cases[] = {
        {"two rooms at one height", [](SplitHouse&) {}, {{3, 189, 0.0, 0, -1}}, 1},
        // Where two floors meet, the higher one runs on over the wall to the
        // lower room's face.
        {"the right room 6 in higher",
         [](SplitHouse& h) { h.right->getRoomPar()->setFloorHeight(6 * 16); },
         {{3, 117, 0.0, 0, -1}, {117, 189, 6.0, 1, -1}},
         1},
        // A garage's floor gives way to the room's beside it: it runs to the
        // room's face.
        {"a garage beside a room at its height",
         [](SplitHouse& h) { h.right->setRoomType(26); },
         {{3, 117, 0.0, 0, -1}, {117, 189, 0.0, 1, -1}},
         1},
        {"a garage beside a slab room",
         [](SplitHouse& h) {
             h.left->setRoomType(27);
             h.right->setRoomType(26);
         },
         {{3, 117, 0.0, 0, -1}, {123, 189, 0.0, 1, -1}},
         1},
        {"a deck beside a garage",
         [](SplitHouse& h) {
             h.left->setRoomType(26);
             h.right->setRoomType(RoomType::kDeck);
         },
         {{3, 117, 0.0, 0, -1}, {123, 189, 0.0, 1, -1}},
         1},
        // The attic room's ceiling is not the room's: a ceiling of its own.
        {"an attic room beside a room", [](SplitHouse& h) { h.right->setRoomType(RoomType::kAttic); },
         {{3, 189, 0.0, 0, 1}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitHouse house;
        ASSERT_NE(house.left, nullptr);
        ASSERT_NE(house.right, nullptr);
        c.arrange(house);
        const int32_t leftFloor = house.left->getRoomPar()->getFloorHeight();
        const int32_t rightFloor = house.right->getRoomPar()->getFloorHeight();
        house.floors.document.makeAllPlats();
        const int32_t numbers[2] = {house.left->getSequence(), house.right->getSequence()};
        std::vector<platForm*> made = house.floors.platforms(1, platForm::kFloor);
        ASSERT_EQ(made.size(), c.floors.size());
        std::sort(made.begin(), made.end(), leftOf);
        for (size_t i = 0; i < made.size(); ++i) {
            const ExpectedFloor& want = c.floors[i];
            const OutlineExtent box = outlineExtentOf(*made[i]);
            EXPECT_NEAR(box.minX, want.fromX, 1e-9) << i;
            EXPECT_NEAR(box.maxX, want.toX, 1e-9) << i;
            EXPECT_NEAR(box.minY, 3.0, 1e-9) << i;
            EXPECT_NEAR(box.maxY, 141.0, 1e-9) << i;
            EXPECT_NEAR(std::fabs(made[i]->getArea()), (want.toX - want.fromX) * 138.0, 1e-6) << i;
            EXPECT_DOUBLE_EQ(made[i]->getElevation(), want.elevation) << i;
            EXPECT_EQ(made[i]->getRoomNo(), numbers[want.roomNo]) << i;
            EXPECT_EQ(made[i]->getRoomNo2(), want.roomNo2 < 0 ? -1 : numbers[want.roomNo2]) << i;
        }
        // One ceiling height: one ceiling over the house.
        const std::vector<platForm*> ceilings = house.floors.platforms(1, platForm::kTopCeiling);
        ASSERT_EQ(ceilings.size(), c.ceilings);
        if (c.ceilings == 1) {
            EXPECT_NEAR(std::fabs(ceilings[0]->getArea()), 186.0 * 138.0, 1e-6);
        }
        // The rooms keep their own floor heights.
        EXPECT_EQ(house.left->getRoomPar()->getFloorHeight(), leftFloor);
        EXPECT_EQ(house.right->getRoomPar()->getFloorHeight(), rightFloor);
    }
}

// The wall between the two rooms of a layered type, 6 thick: drywall half
// an inch thick on its left (side 0), studs to 5, siding an inch thick on
// its right (side 1). The floor lines on the right room's side lie on the
// studs' face (x = 122), on the left room's side on the drywall (x = 117).
TEST(PlatformRebuild, AFloorOverALayeredWallRunsToTheLineOfTheSideThatGoverns)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        int32_t leftFloor;
        int32_t rightFloor;
        double leftTo;
        double rightFrom;
    };
    const Case cases[] = {
        {"the left room 6 in higher: on over the wall to the studs' face", 6 * 16, 0, 122, 122},
        {"the right room 6 in higher: on over the wall to the drywall", 0, 6 * 16, 117, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitHouse house;
        ASSERT_NE(house.right, nullptr);
        genPlanInfo& info = *house.floors.document.getGenInfo();
        const int16_t type = int16_t(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        Wall* divider = nullptr;
        for (const auto& link : house.left->getWallSides()) {
            if (link->wall->getReferenceLine().getStart().x == 120 && link->wall->getEndPoint(ENDV).x == 120) {
                divider = link->wall;
            }
        }
        ASSERT_NE(divider, nullptr);
        divider->getMainPart().setWallTypeIndex(type);
        house.left->getRoomPar()->setFloorHeight(c.leftFloor);
        house.right->getRoomPar()->setFloorHeight(c.rightFloor);
        house.floors.document.makeAllPlats();
        std::vector<platForm*> made = house.floors.platforms(1, platForm::kFloor);
        ASSERT_EQ(made.size(), 2u);
        std::sort(made.begin(), made.end(), leftOf);
        const OutlineExtent leftBox = outlineExtentOf(*made[0]);
        const OutlineExtent rightBox = outlineExtentOf(*made[1]);
        EXPECT_NEAR(leftBox.minX, 3.0, 1e-9);
        EXPECT_NEAR(leftBox.maxX, c.leftTo, 1e-9);
        EXPECT_NEAR(rightBox.minX, c.rightFrom, 1e-9);
        EXPECT_NEAR(rightBox.maxX, 189.0, 1e-9);
        EXPECT_NEAR(std::fabs(made[0]->getArea()), (c.leftTo - 3.0) * 138.0, 1e-6);
        EXPECT_NEAR(std::fabs(made[1]->getArea()), (189.0 - c.rightFrom) * 138.0, 1e-6);
    }
}

// Outer walls of a layered type round one room, 6 thick: a 1 in layer on
// the side away from the room, studs, a 0.5 in layer towards it. A room on
// the wall's side 0 (the walls drawn anticlockwise) meets it on that side's
// outermost line, 3 in off the centre line; a room on side 1 (drawn
// clockwise) meets it on the studs' face, 2.5 in off, under the inner layer.
// The outside never governs, so floor and ceiling keep to the room's side.
TEST(PlatformRebuild, OuterWallsOfLayersMeetTheFloorAndCeilingOnTheLineOfTheRoomsSide)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        std::vector<double> lines;
        double inset;
    };
    const Case cases[] = {
        {"drawn anticlockwise: the room on side 0", kRoomCorners, {0.0, 0.5, 5.0, 6.0}, 3.0},
        {"drawn clockwise: the room on side 1", {{0, 0}, {0, 144}, {192, 144}, {192, 0}}, {0.0, 1.0, 5.5, 6.0}, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalledFloors floors({0, 1});
        const std::vector<Wall*> walls = floors.loop(1, c.corners);
        genPlanInfo& info = *floors.document.getGenInfo();
        const int16_t type = int16_t(info.getWallTypeCount());
        ASSERT_GE(type, 1);
        info.addWallType(wallTypeWithLines(c.lines, 1));
        for (Wall* wall : walls) {
            wall->getMainPart().setWallTypeIndex(type);
        }
        ASSERT_NE(floors.insideRoom(1), nullptr);
        floors.document.makeAllPlats();
        for (const int32_t kind : {platForm::kFloor, platForm::kTopCeiling}) {
            SCOPED_TRACE(kind);
            const std::vector<platForm*> made = floors.platforms(1, kind);
            ASSERT_EQ(made.size(), 1u);
            const OutlineExtent box = outlineExtentOf(*made[0]);
            EXPECT_NEAR(box.minX, c.inset, 1e-9);
            EXPECT_NEAR(box.maxX, 192.0 - c.inset, 1e-9);
            EXPECT_NEAR(box.minY, c.inset, 1e-9);
            EXPECT_NEAR(box.maxY, 144.0 - c.inset, 1e-9);
            EXPECT_EQ(made[0]->numEdges(), 4);
            EXPECT_NEAR(std::fabs(made[0]->getArea()), (192.0 - 2 * c.inset) * (144.0 - 2 * c.inset), 1e-6);
        }
    }
}

// A railing between two rooms parts their floors as a wall does: where the
// right room stands 6 in higher, its floor runs on under the railing to the
// lower room's face; at one height each floor keeps to its own face of the
// railing, and the ceiling over both stays one.
TEST(PlatformRebuild, ARailingBetweenTwoFloorHeightsCarriesTheHigherFloorToTheLowerRoomsFace)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        int32_t rightFloor;
        double leftTo;
        double rightFrom;
    };
    const Case cases[] = {
        {"the right room 6 in higher", 6 * 16, 117, 117},
        {"the left room 6 in higher", -6 * 16, 123, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitHouse house;
        Wall* divider = nullptr;
        auto all = house.floors.floor(1).getWalls().objects();
        while (Wall* wall = all.next()) {
            if (wall->getReferenceLine().getStart().x == 120 && wall->getEndPoint(ENDV).x == 120) {
                divider = wall;
            }
        }
        ASSERT_NE(divider, nullptr);
        divider->setRailing(true);
        divider->update();
        room* left = house.floors.floor(1).findRoomAt({60, 72}, -1, nullptr);
        room* right = house.floors.floor(1).findRoomAt({156, 72}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        right->getRoomPar()->setFloorHeight(c.rightFloor);
        house.floors.document.makeAllPlats();
        std::vector<platForm*> made = house.floors.platforms(1, platForm::kFloor);
        ASSERT_EQ(made.size(), 2u);
        std::sort(made.begin(), made.end(), leftOf);
        EXPECT_NEAR(outlineExtentOf(*made[0]).minX, 3.0, 1e-9);
        EXPECT_NEAR(outlineExtentOf(*made[0]).maxX, c.leftTo, 1e-9);
        EXPECT_NEAR(outlineExtentOf(*made[1]).minX, c.rightFrom, 1e-9);
        EXPECT_NEAR(outlineExtentOf(*made[1]).maxX, 189.0, 1e-9);
        EXPECT_NEAR(std::fabs(made[0]->getArea()), (c.leftTo - 3.0) * 138.0, 1e-6);
        EXPECT_NEAR(std::fabs(made[1]->getArea()), (189.0 - c.rightFrom) * 138.0, 1e-6);
        const std::vector<platForm*> ceilings = house.floors.platforms(1, platForm::kTopCeiling);
        ASSERT_EQ(ceilings.size(), 1u);
        EXPECT_NEAR(std::fabs(ceilings[0]->getArea()), 186.0 * 138.0, 1e-6);
    }
}

// A 16 x 12 ft room on floor 1 whose east wall is a half circle of radius
// 72 about (192, 72), bulging out from x = 192; walls 6 thick. The bottom
// and top walls run on into the arc tangentially. Answers the curved wall.
Wall* drawHalfCircleRoom(WalledFloors& floors, bool update)
{
    floors.vertices.clear();
    plan& on = floors.floor(1);
    floors.wall(on, {0, 0}, {192, 0}, false);
    Wall* east = floors.wall(on, {192, 0}, {192, 144}, false);
    east->setReferenceLine(cirArc(Location2(192, 72), 72.0, -M_PI / 2.0, M_PI / 2.0, false));
    floors.wall(on, {192, 144}, {0, 144}, false);
    floors.wall(on, {0, 144}, {0, 0}, update);
    return east;
}

// A room whose east wall is a half circle bulging 72 out: its floor and
// ceiling follow the wall's inner face as an arc of radius 69 about the
// wall's centre, from the bottom wall's face to the top wall's, not the
// chord; the arc edge names its wall.
TEST(PlatformRebuild, ACurvedWallGivesTheFloorAndCeilingAnArcAlongItsInnerFace)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    plan& on = floors.floor(1);
    Wall* east = drawHalfCircleRoom(floors, true);
    ASSERT_TRUE(east->isCurved());
    ASSERT_NE(floors.insideRoom(1), nullptr);
    floors.document.makeAllPlats();
    const double area = 189.0 * 138.0 + M_PI * 69.0 * 69.0 / 2.0;
    for (const int32_t kind : {platForm::kFloor, platForm::kTopCeiling}) {
        SCOPED_TRACE(kind);
        const std::vector<platForm*> made = floors.platforms(1, kind);
        ASSERT_EQ(made.size(), 1u);
        int arcs = 0;
        for (const Line* edge : made[0]->getEdges()) {
            if (!edge->isArc()) {
                continue;
            }
            ++arcs;
            const auto& arc = static_cast<const cirArc&>(*edge);
            EXPECT_NEAR(arc.getCenter().distanceTo(Location2(192, 72)), 0.0, 1e-9);
            EXPECT_NEAR(arc.getRadius(), 69.0, 1e-9);
            for (const Location2& end : {edge->getStart(), edge->getEndPoint(ENDV)}) {
                EXPECT_NEAR(end.x, 192.0, 1e-6);
                EXPECT_NEAR(std::fabs(end.y - 72.0), 69.0, 1e-6);
            }
            const Location2 middle = edge->pointAtDistance2(edge->getLength() / 2.0, STARTV);
            EXPECT_NEAR(middle.x, 261.0, 1e-6);
            EXPECT_NEAR(middle.y, 72.0, 1e-6);
            ASSERT_NE(platEd::of(*edge), nullptr);
            EXPECT_EQ(on.getWalls().getAt(platEd::of(*edge)->wallNo), east);
        }
        EXPECT_EQ(arcs, 1);
        EXPECT_NEAR(std::fabs(made[0]->getArea()), area, 1e-3);
    }
}

// The half-circle room again, its bottom wall running on tangentially into
// the arc at (192, 0) and the arc into its top wall at (192, 144), with a
// room 6 in lower across one straight wall, walled off by a wall going out
// at the junction. The higher room's floor runs on over that straight wall
// to the lower room's face (y = -3) and stops at the side wall's face
// (x = 189); the arc keeps to the room's own face (r 69 about (192, 72)),
// its end moved round its circle to where it crosses that face, and the
// step between them follows x = 189.
TEST(PlatformRebuild, ACurvedWallRunningOnIntoAStraightOneJoinsTheFloorThatRunsOverTheStraightWall)
{
    UnitSystemGuard units(false);
    const double rise = std::sqrt(69.0 * 69.0 - 3.0 * 3.0);
    struct Case {
        const char* name;
        // The lower room below the bottom wall (the bottom wall runs into
        // the arc), or above the top wall (the arc runs into the top wall).
        bool above;
    };
    const Case cases[] = {{"straight into curved: the lower room below", false},
                          {"curved into straight: the lower room above", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = [&](double x, double y) { return c.above ? Location2(x, 144.0 - y) : Location2(x, y); };
        WalledFloors floors({0, 1});
        plan& on = floors.floor(1);
        drawHalfCircleRoom(floors, false);
        // The lower room's walls, drawn so that none runs on from the
        // end of a wall it continues (which would join the two).
        std::vector<std::pair<Location2, Location2>> lower = {
            {at(192, 0), at(192, -96)}, {at(192, -96), at(0, -96)}, {at(0, -96), at(0, 0)}};
        if (c.above) {
            std::reverse(lower.begin(), lower.end());
            for (auto& [from, to] : lower) {
                std::swap(from, to);
            }
        }
        for (size_t i = 0; i < lower.size(); ++i) {
            floors.wall(on, lower[i].first, lower[i].second, i + 1 == lower.size());
        }
        room* high = on.findRoomAt({96, 72}, -1, nullptr);
        room* low = on.findRoomAt(at(96, -48), -1, nullptr);
        ASSERT_NE(high, nullptr);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(high, low);
        low->getRoomPar()->setFloorHeight(-6 * 16);
        floors.document.makeAllPlats();
        std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
        ASSERT_EQ(made.size(), 2u);
        const platForm* highFloor = nullptr;
        const platForm* lowFloor = nullptr;
        for (const platForm* p : made) {
            (p->getRoomNo() == high->getSequence() ? highFloor : lowFloor) = p;
        }
        ASSERT_NE(highFloor, nullptr);
        ASSERT_NE(lowFloor, nullptr);

        const Location2 onStraight = at(189, -3);
        const Location2 onArc = at(189, 72.0 - rise);
        const std::vector<Line*> edges = highFloor->getEdges();
        ASSERT_GE(edges.size(), 5u);
        int arcs = 0;
        int steps = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            const Line& edge = *edges[i];
            const Line& next = *edges[(i + 1) % edges.size()];
            // Closed: each edge starts where the one before ends.
            EXPECT_NEAR(edge.getEndPoint(ENDV).distanceTo(next.getStart()), 0.0, 1e-6) << i;
            const Location2 s = edge.getStart();
            const Location2 e = edge.getEndPoint(ENDV);
            if (edge.isArc()) {
                ++arcs;
                const auto& arc = static_cast<const cirArc&>(edge);
                EXPECT_NEAR(arc.getCenter().distanceTo(Location2(192, 72)), 0.0, 1e-9);
                EXPECT_NEAR(arc.getRadius(), 69.0, 1e-9);
                EXPECT_NEAR(std::min(s.distanceTo(onArc), e.distanceTo(onArc)), 0.0, 1e-6);
                EXPECT_NEAR(std::min(s.distanceTo(at(192, 141)), e.distanceTo(at(192, 141))), 0.0, 1e-6);
            } else if ((s.distanceTo(onStraight) < 1e-6 && e.distanceTo(onArc) < 1e-6) ||
                       (s.distanceTo(onArc) < 1e-6 && e.distanceTo(onStraight) < 1e-6)) {
                ++steps;
            }
        }
        EXPECT_EQ(arcs, 1);
        EXPECT_EQ(steps, 1);
        // The box from (3, -3) to (189, 141), the half disc right of x = 192
        // and the strip under the arc between x = 189 and 192.
        const double strip = 3.0 * 69.0 + 0.5 * (3.0 * rise + 69.0 * 69.0 * std::asin(3.0 / 69.0));
        const double area = 186.0 * 144.0 + M_PI * 69.0 * 69.0 / 2.0 + strip;
        EXPECT_NEAR(std::fabs(highFloor->getArea()), area, 1e-6);
        // The lower floor keeps to its own faces and meets the higher one
        // along the wall's far face.
        const OutlineExtent box = outlineExtentOf(*lowFloor);
        EXPECT_NEAR(box.minX, 3.0, 1e-9);
        EXPECT_NEAR(box.maxX, 189.0, 1e-9);
        EXPECT_NEAR(std::min(box.minY, box.maxY), c.above ? 147.0 : -93.0, 1e-9);
        EXPECT_NEAR(std::max(box.minY, box.maxY), c.above ? 237.0 : -3.0, 1e-9);
        EXPECT_NEAR(std::fabs(lowFloor->getArea()), 186.0 * 90.0, 1e-6);
    }
}

// The half-circle room with a room 6 in lower wrapped round its arc, walled
// off from the outside by walls going out at both junctions (x = 192). The
// higher floor runs on over the arc to its far face (r 75) and stops at
// those walls' faces (x = 195): each straight side's floor line ends where
// it crosses x = 195, the arc's ends are the lower room's corners there,
// and the two floors meet along the arc.
TEST(PlatformRebuild, AFloorRunningOnOverACurvedWallStopsAtTheWallsThatPartTheRoomAcrossFromTheOutside)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    plan& on = floors.floor(1);
    drawHalfCircleRoom(floors, false);
    floors.wall(on, {192, 0}, {192, -48}, false);
    floors.wall(on, {192, -48}, {300, -48}, false);
    floors.wall(on, {300, -48}, {300, 192}, false);
    floors.wall(on, {300, 192}, {192, 192}, false);
    floors.wall(on, {192, 192}, {192, 144}, true);
    room* high = on.findRoomAt({96, 72}, -1, nullptr);
    room* low = on.findRoomAt({280, 72}, -1, nullptr);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, low);
    low->getRoomPar()->setFloorHeight(-6 * 16);
    floors.document.makeAllPlats();
    const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(made.size(), 2u);
    const double drop = std::sqrt(75.0 * 75.0 - 3.0 * 3.0);
    // The circle r 75 beyond its chord at x = 195.
    const double beyondChord = 75.0 * 75.0 * std::acos(3.0 / 75.0) - 3.0 * drop;
    const Location2 arcEnds[2] = {{195, 72.0 - drop}, {195, 72.0 + drop}};
    for (const platForm* p : made) {
        const bool isHigh = p->getRoomNo() == high->getSequence();
        SCOPED_TRACE(isHigh ? "the higher floor" : "the lower floor");
        const std::vector<Line*> edges = p->getEdges();
        int arcs = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            const Line& edge = *edges[i];
            EXPECT_NEAR(edge.getEndPoint(ENDV).distanceTo(edges[(i + 1) % edges.size()]->getStart()), 0.0, 1e-6)
                << i;
            if (!edge.isArc()) {
                continue;
            }
            ++arcs;
            const auto& arc = static_cast<const cirArc&>(edge);
            EXPECT_NEAR(arc.getCenter().distanceTo(Location2(192, 72)), 0.0, 1e-9);
            EXPECT_NEAR(arc.getRadius(), 75.0, 1e-9);
            for (const Location2& end : arcEnds) {
                EXPECT_NEAR(std::min(edge.getStart().distanceTo(end), edge.getEndPoint(ENDV).distanceTo(end)), 0.0,
                            1e-6);
            }
        }
        EXPECT_EQ(arcs, 1);
        if (isHigh) {
            // The box from (3, 3) to (195, 141) and the circle beyond it;
            // each straight side ends at x = 195 and steps to the arc.
            EXPECT_NEAR(outlineExtentOf(*p).minY, 72.0 - drop, 1e-6);
            EXPECT_NEAR(std::fabs(p->getArea()), 192.0 * 138.0 + beyondChord, 1e-6);
        } else {
            // Inside faces 195..297 by -45..189, less the same piece.
            EXPECT_NEAR(std::fabs(p->getArea()), 102.0 * 234.0 - beyondChord, 1e-6);
        }
    }
}

TEST(PlatformRebuild, CeilingsOfTwoHeightsAndARoomOverTwoFloors)
{
    UnitSystemGuard units(false);
    // The right room's ceiling 1 ft higher: two ceilings, each at its room's
    // ceiling, over one floor.
    {
        SplitHouse house;
        ASSERT_NE(house.right, nullptr);
        const int32_t standard = house.left->getCeilingHeight(0);
        house.right->getRoomPar()->setCeilingHeight(standard + 12 * 16);
        house.floors.document.makeAllPlats();
        EXPECT_EQ(house.floors.platforms(1, platForm::kFloor).size(), 1u);
        std::vector<platForm*> ceilings = house.floors.platforms(1, platForm::kTopCeiling);
        ASSERT_EQ(ceilings.size(), 2u);
        std::sort(ceilings.begin(), ceilings.end(), leftOf);
        // The lower ceiling runs over the wall between to the higher room's
        // face (x = 123); the higher one keeps to its own.
        EXPECT_NEAR(outlineExtentOf(*ceilings[0]).maxX, 123.0, 1e-9);
        EXPECT_NEAR(outlineExtentOf(*ceilings[1]).minX, 123.0, 1e-9);
        EXPECT_NEAR(std::fabs(ceilings[0]->getArea()), 120.0 * 138.0, 1e-6);
        EXPECT_NEAR(std::fabs(ceilings[1]->getArea()), 66.0 * 138.0, 1e-6);
        EXPECT_DOUBLE_EQ(ceilings[0]->getUnderside(), getRoomCeilingLevel(house.left, &house.floors.floor(1), 1));
        EXPECT_DOUBLE_EQ(ceilings[1]->getUnderside(), getRoomCeilingLevel(house.right, &house.floors.floor(1), 1));
    }
    // The split house under a one-room floor 2: floor 2 carries one ceiling
    // of both rooms below, under its own floor.
    {
        SplitHouse house({0, 1, 2});
        house.floors.loop(2, kRoomCorners);
        house.floors.document.makeAllPlats();
        EXPECT_EQ(house.floors.platforms(1, platForm::kFloor).size(), 1u);
        EXPECT_TRUE(house.floors.platforms(1, platForm::kTopCeiling).empty());
        const std::vector<platForm*> below = house.floors.platforms(2, platForm::kCeilingBelow);
        ASSERT_EQ(below.size(), 1u);
        EXPECT_NEAR(std::fabs(below[0]->getArea()), 186.0 * 138.0, 1e-6);
        const std::vector<platForm*> upper = house.floors.platforms(2, platForm::kFloor);
        ASSERT_EQ(upper.size(), 1u);
        EXPECT_DOUBLE_EQ(upper[0]->getElevation(), below[0]->getElevation());
        EXPECT_EQ(house.floors.platforms(2, platForm::kTopCeiling).size(), 1u);
    }
}

TEST(PlatformRebuild, TheGarageSeparationMovesTheKindsApartFromTheSavedHeights)
{
    UnitSystemGuard units(false);
    SplitHouse house;
    ASSERT_NE(house.right, nullptr);
    house.right->setRoomType(26);
    for (room* r : {house.left, house.right}) {
        r->getRoomPar()->setAltFloorHeight(r->getRoomPar()->getFloorHeight());
    }
    const auto heights = [&house] {
        separateGarages(house.floors.floor(1));
        return std::pair{house.left->getRoomPar()->getFloorHeight(), house.right->getRoomPar()->getFloorHeight()};
    };
    // The garage goes 1/16 in below its saved height; the room stays.
    EXPECT_EQ(heights(), std::pair(roomParam::kUnset, -1));
    // A deck beside it goes 2/16 in down: apart from the garage already.
    house.left->setRoomType(RoomType::kDeck);
    EXPECT_EQ(heights(), std::pair(-2, -1));
    // A room saved 1/16 in low meets the garage there: the garage's class
    // goes 5/16 in lower again.
    house.left->setRoomType(RoomType::kUnspecified);
    house.left->getRoomPar()->setFloorHeight(-1);
    house.left->getRoomPar()->setAltFloorHeight(-1);
    EXPECT_EQ(heights(), std::pair(-1, -6));
}

TEST(PlatformRebuild, HolesJoinTheSmallestPlatformAroundThemOrAreDropped)
{
    UnitSystemGuard units(false);
    WalledFloors floors({1});
    plan& here = floors.floor(1);
    const auto square = [&here](double x0, double y0, double side, bool hole, int32_t kind) {
        auto* p = new platForm();
        p->setFromPoints({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, false, true);
        // Outlines run clockwise (positive area), holes the other way.
        if (!hole) {
            p->reverse();
        }
        p->setPlatKind(kind);
        p->setInteriorPoint({x0 + side / 2, y0 + side / 2});
        here.addPlatform(p, -1);
        return p;
    };
    platForm* big = square(0, 0, 100, false, 2);
    platForm* small = square(10, 10, 40, false, 2);
    platForm* hole = square(20, 20, 10, true, 2);
    // A second hole in the same platform, its box not yet made: joining
    // gives it the box of its edges.
    platForm* second = square(32, 14, 6, true, 2);
    second->resetBox();
    platForm* otherKind = square(200, 0, 100, false, 3);
    testing_support::ReportWatch watch(true);
    // A lone floor hole of 5 square inches goes quietly; one of 9 square
    // inches, of another kind, is reported.
    square(500, 500, std::sqrt(5.0), true, 2);
    square(250, 20, 3.0, true, 2);
    square(600, 600, 3.0, true, 3);
    ASSERT_GT(hole->getArea(), -101.0);
    attachPlatformHoles(here);
    EXPECT_EQ(hole->getContainer(), small);
    EXPECT_EQ(second->getContainer(), small);
    EXPECT_EQ(small->countHoles(), 2);
    EXPECT_EQ(big->countHoles(), 0);
    EXPECT_EQ(otherKind->countHoles(), 0);
    EXPECT_EQ(here.getPlatforms().countObjects(), 3);
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    second->getBox2D(left, top, right, bottom);
    EXPECT_EQ(std::vector<double>({left, top, right, bottom}), std::vector<double>({32.0, 20.0, 38.0, 14.0}));
    EXPECT_EQ(watch.count("314003446"), 1); // the 9 sq in floor hole over the kind-3 platform
    EXPECT_EQ(watch.count("314003447"), 1);
}

// A platform made of the points, clockwise (positive area) for an outline,
// the other way for a hole, on the floor.
platForm* loopOnFloor(plan& floor, std::vector<Location2> points, bool hole, const Location2& interior)
{
    auto* p = new platForm();
    p->setFromPoints(points, false, true);
    if ((p->getArea() > 0.0) == hole) {
        p->reverse();
    }
    p->setPlatKind(platForm::kFloor);
    p->setInteriorPoint(interior);
    floor.addPlatform(p, -1);
    return p;
}

TEST(PlatformRebuild, AHoleJoinsAnOutlineExactlyWhenTheOutlinesOwnTestHoldsItsPoint)
{
    UnitSystemGuard units(false);
    // A slanted outline and one with an all but upright side; the probes
    // lie well inside and outside, under vertices, on and next to edges.
    const std::vector<std::vector<Location2>> outlines = {
        {{0, 0}, {100, 10}, {90, 80}, {5, 100}},
        {{0, 0}, {60, 0}, {60, 60}, {0.000001, 60}},
    };
    const std::vector<Location2> probes = {
        {50, 50}, {150, 50}, {100, 40}, {50, 5}, {50, 5 + 1e-12}, {50, 5 - 1e-12}, {5, 99.99}, {-1, -1},
        {90, 80}, {90, 30}, {47.5, 90.0}, {0.0000005, 30}, {0.0000015, 30}, {30, 60}, {60, 30}, {59.999999999, 30},
    };
    int inside = 0;
    for (size_t o = 0; o < outlines.size(); ++o) {
        for (const Location2& probe : probes) {
            WalledFloors floors({1});
            plan& here = floors.floor(1);
            platForm* outline = loopOnFloor(here, outlines[o], false, {0, 0});
            // A small hole far off whose interior point is the probe: only
            // the point decides where it goes.
            platForm* hole = loopOnFloor(here, {{500, 500}, {502, 500}, {502, 502}, {500, 502}}, true, probe);
            const bool holds = outline->isInside(probe);
            inside += holds ? 1 : 0;
            attachPlatformHoles(here);
            if (holds) {
                EXPECT_EQ(hole->getContainer(), outline) << "outline " << o << " at " << probe.x << ", " << probe.y;
            } else {
                EXPECT_EQ(outline->countHoles(), 0) << "outline " << o << " at " << probe.x << ", " << probe.y;
            }
        }
    }
    // Both answers are among the probes.
    EXPECT_GT(inside, 4);
    EXPECT_LT(inside, int(2 * probes.size()) - 4);
}

TEST(PlatformRebuild, HolesOnAFloorOfManyPlatformsFindTheSmallestAroundThemUnderAWideOne)
{
    UnitSystemGuard units(false);
    WalledFloors floors({1});
    plan& here = floors.floor(1);
    const auto square = [&here](double x0, double y0, double side, bool hole) {
        return loopOnFloor(here, {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, hole,
                           {x0 + side / 2, y0 + side / 2});
    };
    // One outline over the whole floor, listed first, then a grid of small
    // rooms with a hole in each, and holes in the gaps between them.
    platForm* wide = square(-10, -10, 1220, false);
    std::vector<platForm*> rooms;
    std::vector<platForm*> roomHoles;
    std::vector<platForm*> gapHoles;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            rooms.push_back(square(column * 100.0, row * 100.0, 80, false));
            roomHoles.push_back(square(column * 100.0 + 30, row * 100.0 + 30, 20, true));
            gapHoles.push_back(square(column * 100.0 + 85, row * 100.0 + 85, 10, true));
        }
    }
    // On the shared edge of two touching rooms the first in the list wins
    // an equal area.
    platForm* left = square(2000, 0, 50, false);
    platForm* right = square(2050, 0, 50, false);
    platForm* between = loopOnFloor(here, {{700, 700}, {703, 700}, {703, 703}, {700, 703}}, true, {2050, 25});
    attachPlatformHoles(here);
    for (size_t k = 0; k < rooms.size(); ++k) {
        EXPECT_EQ(roomHoles[k]->getContainer(), rooms[k]) << k;
        EXPECT_EQ(gapHoles[k]->getContainer(), wide) << k;
    }
    EXPECT_EQ(wide->countHoles(), int(gapHoles.size()));
    EXPECT_EQ(between->getContainer(), left->isInside({2050, 25}) ? left : right);
    EXPECT_EQ(left->countHoles() + right->countHoles(), 1);
}

} // namespace

namespace {

TEST(PlatformFromRoom, TheRebuildKeepsTheFloorsRoomsAndAFloorBuiltAboveGivesRoomsAboveAndBelow)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    floors.loop(1, kRoomCorners);
    room* inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    const int32_t slot = inside->getSequence();
    floors.document.makeAllPlats();
    // The rooms the floor found are the rooms it keeps.
    EXPECT_EQ(floors.floor(1).getRooms().getAt(slot), inside);
    EXPECT_TRUE(inside->isValid());
    EXPECT_EQ(floors.insideRoom(1), inside);
    // The pass left one super room of each kind round the room.
    int floorGroups = 0;
    int ceilingGroups = 0;
    SparsePtrArray<room*>& supers = floors.document.getSuperRoomList();
    for (int32_t i = 0; i < supers.size(); ++i) {
        if (const room* r = supers.getAt(i)) {
            floorGroups += r->getRoomType() == RoomType::kFloorGroup ? 1 : 0;
            ceilingGroups += r->getRoomType() == RoomType::kCeilingGroup ? 1 : 0;
        }
    }
    EXPECT_EQ(floorGroups, 1);
    EXPECT_EQ(ceilingGroups, 1);

    // A floor built above from this one: after the rebuild it has its own
    // room over this one.
    floors.document.insertFloor(nullptr, 1, false, 2);
    ASSERT_NE(floors.document.getFloorPlan(2), nullptr);
    floors.document.makeAllPlats();
    room* upper = floors.insideRoom(2);
    ASSERT_NE(upper, nullptr);
    inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->findRoomOnAdjacentFloor(1, nullptr, nullptr), upper);
    EXPECT_EQ(upper->findRoomOnAdjacentFloor(2, nullptr, nullptr), inside);
    // The floor above stands on this floor's ceiling: fitting the ceiling
    // to it keeps the floor's default.
    EXPECT_EQ(inside->fitCeilingToFloorAbove(1), 0);
    EXPECT_EQ(inside->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    EXPECT_DOUBLE_EQ(inside->getCeilingElevation(), floors.floor(1).getCeilingElevation());
}

} // namespace

TEST(PlatformFromRoom, AFloorPlatformTakesTheRoomsSubfloorMaterialWithTheFloorsRoomDefaults)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    floors.loop(1, kRoomCorners);
    room* inside = floors.insideRoom(1);
    ASSERT_NE(inside, nullptr);
    const auto floorPlatformMaterial = [&floors] {
        floors.document.makeAllPlats();
        const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
        return made.size() == 1 ? made[0]->getMaterialNo() : int16_t(-1);
    };
    // A new floor's room defaults give the subfloor "as the next layer".
    EXPECT_EQ(floorPlatformMaterial(), roomParam::kNextLayerMaterial);
    // The floor's default subfloor of the room's floor kind.
    floors.floor(1).getRoomParam()->getFloorMaterials()[size_t(inside->getFloorKind())][4] = 17;
    EXPECT_EQ(floorPlatformMaterial(), 17);
    // The room's own subfloor comes first.
    floors.insideRoom(1)->setMaterialNumber(7, 23);
    EXPECT_EQ(floorPlatformMaterial(), 23);
    // Ceilings carry no material of their own.
    for (const platForm* ceiling : floors.platforms(1, platForm::kTopCeiling)) {
        EXPECT_EQ(ceiling->getMaterialNo(), roomParam::kUnsetMaterial);
    }
}

TEST(PlatformFromRoom, APlatformsSurfaceIsListedWithItsRoomsFloorOrCeilingCovering)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1, 2});
    floors.loop(1, kRoomCorners);
    floors.loop(2, kRoomCorners);
    genPlanInfo* defaults = floors.document.getGenInfo();
    defaults->setDefaultMaterialNumber(1, 11);
    defaults->setDefaultMaterialNumber(2, 12);
    floors.document.makeAllPlats();
    const std::vector<platForm*> floorsOf1 = floors.platforms(1, platForm::kFloor);
    const std::vector<platForm*> tops = floors.platforms(2, platForm::kTopCeiling);
    const std::vector<platForm*> below = floors.platforms(2, platForm::kCeilingBelow);
    ASSERT_EQ(floorsOf1.size(), 1u);
    ASSERT_EQ(tops.size(), 1u);
    ASSERT_EQ(below.size(), 1u) << "the ceiling of the room on floor 1 is kept on floor 2";
    // A new floor's subfloor stands for the layers above it: the floor
    // covering, the plan's floor material.
    EXPECT_EQ(floorsOf1[0]->getMaterialNo(), roomParam::kNextLayerMaterial);
    EXPECT_EQ(floorsOf1[0]->getSurfaceMaterialNumber(defaults), 11);
    // Ceilings take their room's ceiling covering; the one kept on the floor
    // above finds its room on the floor below.
    EXPECT_EQ(tops[0]->getSurfaceMaterialNumber(defaults), 12);
    EXPECT_EQ(below[0]->getSourceRoom(), floors.insideRoom(1));
    EXPECT_EQ(tops[0]->getSourceRoom(), floors.insideRoom(2));
    floors.insideRoom(1)->setMaterialNumber(2, 31);
    floors.insideRoom(2)->setMaterialNumber(2, 32);
    EXPECT_EQ(below[0]->getSurfaceMaterialNumber(defaults), 31);
    EXPECT_EQ(tops[0]->getSurfaceMaterialNumber(defaults), 32);
    EXPECT_EQ(tops[0]->getSurfaceMaterialNumber(nullptr), roomParam::kUnsetMaterial);
    // A number of the platform's own stands.
    floors.insideRoom(1)->setMaterialNumber(7, 23);
    floors.document.makeAllPlats();
    const std::vector<platForm*> remade = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(remade.size(), 1u);
    EXPECT_EQ(remade[0]->getSurfaceMaterialNumber(defaults), 23);
    // Without the plan's defaults or a room nothing is looked up.
    platForm loose;
    loose.setPlatKind(platForm::kTopCeiling);
    EXPECT_EQ(loose.getSourceRoom(), nullptr);
    EXPECT_EQ(loose.getSurfaceMaterialNumber(defaults), roomParam::kUnsetMaterial);
}

namespace {

// A 12 x 16 ft room whose bottom wall carries a bay window standing 2 ft out
// of its outer face: the footprint starts and ends on the room's face of the
// wall.
struct BayWindowRoom {
    WalledFloors floors{{0, 1}};
    std::vector<Wall*> walls;
    bayWindow* bay = nullptr;
    room* inside = nullptr;

    BayWindowRoom()
    {
        walls = floors.loop(1, kRoomCorners);
        inside = floors.insideRoom(1);
        bay = new bayWindow(&floors.document);
        bay->setFootprint({{60, 3}, {72, -24}, {120, -24}, {132, 3}});
        walls[0]->getOpeningList().push_back(bay);
    }
    double ceiling() { return getRoomCeilingLevel(inside, &floors.floor(1), 0); }
    double areaOf(int32_t kind)
    {
        std::unique_ptr<platForm> made(makePlatformFromRoom(*inside, kind));
        return made != nullptr ? std::fabs(made->getArea()) : 0.0;
    }
};

constexpr double kPlainRoomArea = 186.0 * 138.0;
constexpr double kBayArea = (72.0 + 48.0) / 2.0 * 27.0;

} // namespace

TEST(PlatformFromRoom, FloorsFollowEveryBayWindowAndCeilingsOnlyThoseAtTheirHeight)
{
    UnitSystemGuard units(false);
    BayWindowRoom r;
    ASSERT_NE(r.inside, nullptr);
    EXPECT_NEAR(r.areaOf(platForm::kFloor), kPlainRoomArea + kBayArea, 1e-6);
    // The window's ceiling 1 in off the room's still carries the ceiling out.
    r.bay->setFootprintCeiling(r.ceiling() + 1.0);
    EXPECT_NEAR(r.areaOf(platForm::kTopCeiling), kPlainRoomArea + kBayArea, 1e-6);
    r.bay->setFootprintCeiling(r.ceiling() - 1.5);
    EXPECT_NEAR(r.areaOf(platForm::kTopCeiling), kPlainRoomArea, 1e-6);
    EXPECT_NEAR(r.areaOf(platForm::kFloor), kPlainRoomArea + kBayArea, 1e-6) << "floors follow at any height";
    // A window that keeps the ceiling flat.
    r.bay->setFootprintCeiling(r.ceiling());
    r.bay->setFootprintFlags(BayFootprint::kCeilingStaysFlat);
    EXPECT_NEAR(r.areaOf(platForm::kTopCeiling), kPlainRoomArea, 1e-6);
}

TEST(PlatformFromRoom, TheFootprintEdgesAreMarkedAsInsertedAndNameTheirWall)
{
    UnitSystemGuard units(false);
    BayWindowRoom r;
    ASSERT_NE(r.inside, nullptr);
    std::unique_ptr<platForm> made(makePlatformFromRoom(*r.inside, platForm::kFloor));
    ASSERT_NE(made, nullptr);
    int32_t first = 0;
    int32_t inserted = 0;
    for (const Line* edge : made->getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        if ((record->edgeFlags & platEd::kInserted) != 0) {
            ++inserted;
            EXPECT_EQ(record->wallNo, r.floors.floor(1).getWalls().indexOf(r.walls[0]));
            EXPECT_LT(std::min(edge->getStart().y, edge->getEndPoint(ENDV).y), 3.0 - 1e-9);
        }
        if ((record->edgeFlags & platEd::kFirstInserted) != 0) {
            ++first;
        }
    }
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(first, 1);
    // A footprint that does not reach the wall's face is reported and left out.
    r.bay->setFootprint({{60, 10}, {72, -24}, {120, -24}, {132, 10}});
    testing_support::ReportWatch watch(true);
    EXPECT_NEAR(r.areaOf(platForm::kFloor), kPlainRoomArea, 1e-6);
    EXPECT_EQ(watch.count("pltFirst != NULL"), 1);
}

namespace {

// The rebuild's "splitPlats" step: the floor of a one-room house over a
// support drawn on floor 0 splits where the joists on either side differ.
// Joist direction lines west (depth 148) and east (the depth given) of
// x = 96 on the framing plan.
void addJoistLines(plan& framing, int16_t eastDepth)
{
    for (const auto& [x, depth] : {std::pair{48.0, int16_t(148)}, std::pair{144.0, eastDepth}}) {
        auto* joists = new Line(pvector(Location2(x, 60), Location2(x, 80)));
        joists->setFlags(uint8_t(joists->getFlags() | CADObject::kJoistDirectionLine));
        joists->setJoistSize(depth);
        joists->setJoistSpacing(256);
        framing.getPicture().addObject(joists);
    }
}

TEST(PlatformRebuild, TheFloorSplitsAlongASupportWhereItsJoistsDiffer)
{
    UnitSystemGuard units(false);
    for (const int16_t eastDepth : {int16_t(148), int16_t(180)}) {
        WalledFloors floors({0, 1});
        floors.loop(1, kRoomCorners);
        plan& framing = floors.floor(0);
        auto* support = new Line(pvector(Location2(96, -20), Location2(96, 164)));
        support->setFlags(uint8_t(support->getFlags() | CADObject::kBearingLine));
        framing.getPicture().addObject(support);
        addJoistLines(framing, eastDepth);
        floors.document.makeAllPlats();
        const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
        ASSERT_EQ(made.size(), eastDepth == 148 ? 1u : 2u);
        double area = 0.0;
        for (const platForm* p : made) {
            area += std::abs(p->getArea());
            EXPECT_EQ(p->getThicknessSteps(), p->isInside({144, 70}) ? eastDepth : 148);
        }
        EXPECT_DOUBLE_EQ(area, 186.0 * 138.0);
    }
}

// A support with a 2-in jog splits the floor into two platforms whose shared
// boundary steps; the rebuild closes the step so that they overlap a joist
// width beyond it.
TEST(PlatformRebuild, PlatformsSplitAlongAJoggedSupportCloseTheJog)
{
    UnitSystemGuard units(false);
    WalledFloors floors({0, 1});
    floors.loop(1, kRoomCorners);
    plan& framing = floors.floor(0);
    auto* support = new polyLine();
    const Location2 corners[] = {{96, -20}, {96, 100}, {98, 100}, {98, 164}};
    for (int i = 0; i + 1 < 4; ++i) {
        support->appendEdge(new Line(pvector(corners[i], corners[i + 1])));
    }
    support->setFlags(uint8_t(support->getFlags() | CADObject::kBearingLine));
    framing.getPicture().addObject(support);
    addJoistLines(framing, 180);
    floors.document.makeAllPlats();
    const std::vector<platForm*> made = floors.platforms(1, platForm::kFloor);
    ASSERT_EQ(made.size(), 2u);
    // The shorter jog edge (x = 98, north of y = 100) moved across the 2 in
    // jog and a floor joist width (the default entry's 0.5 in) beyond, to
    // x = 95.5, and the neighbour's edge on it moved with it: the step now
    // lies 0.5 in to the other side.
    const auto holder = [&made](Location2 point) -> const platForm* {
        for (const platForm* p : made) {
            if (p->isInside(point)) {
                return p;
            }
        }
        return nullptr;
    };
    const platForm* east = holder({150, 70});
    const platForm* west = holder({40, 70});
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(west, east);
    EXPECT_EQ(holder({96, 120}), east);
    EXPECT_EQ(holder({95, 120}), west);
    EXPECT_EQ(holder({95.5, 50}), west);
    EXPECT_EQ(holder({96.5, 50}), east);
    EXPECT_DOUBLE_EQ(std::abs(east->getArea()) + std::abs(west->getArea()), 186.0 * 138.0);
    EXPECT_DOUBLE_EQ(std::abs(west->getArea()), 93.0 * 97.0 + 92.5 * 41.0);
}

} // namespace
