// The plan outline of an opening (open at either jamb, round the casings of
// the faces that show trim), the hole it cuts through its wall, and the mate
// it makes in the other wall of a double wall, whose outline it unites with
// its own.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "foundation/BoundingBox.h"
#include "foundation/GenProp.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"
#include "rooms/room.h"

namespace {

struct OutlineExtent {
    double left = 1e300;
    double right = -1e300;
    double low = 1e300;
    double high = -1e300;
};

OutlineExtent outlineExtentOf(const polyLine& outline)
{
    std::vector<Location2> points;
    outline.getVertices(points);
    OutlineExtent e;
    for (const Location2& p : points) {
        e.left = std::min(e.left, p.x);
        e.right = std::max(e.right, p.x);
        e.low = std::min(e.low, p.y);
        e.high = std::max(e.high, p.y);
    }
    return e;
}

// Whether some edge of the outline runs across the wall at x (both ends
// there).
bool outlineHasJambAt(const polyLine& outline, double x)
{
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const Line& edge = outline.getLine(i);
        if (std::fabs(edge.getEndPoint(0).x - x) < 1e-9 && std::fabs(edge.getEndPoint(1).x - x) < 1e-9) {
            return true;
        }
    }
    return false;
}

// An imperial floor with a wall along the x axis from 0 to 100, 6 thick
// (faces at y = -3 and 3), and a window 30 wide at 50 (jambs at 35, 65),
// 44 to 80 nominal inches above the floor.
struct OutlineFloor {
    OutlineFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = addWall(Location2(0, 0), Location2(100, 0));
        window = new nwindow(&document);
        window->setPositionAlong(50.0);
        window->setPosition(Location2(50.0, 0.0));
        window->setWidth(30.0);
        window->setBottomHeight(static_cast<int32_t>(std::lround(44.0 / gFineIncrement)));
        window->setTopHeight(static_cast<int32_t>(std::lround(80.0 / gFineIncrement)));
        wall->addOpening(window, Wall::kAddQuiet, true);
    }
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        made->setDocument(document);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), made);
        return made;
    }
    // The rooms along the whole of face 0 and face 1 of the wall; false
    // when either does not link.
    bool linkRooms(room& face0, room& face1)
    {
        auto start = std::make_shared<WallVertex>(Location2(0.0, 0.0));
        auto end = std::make_shared<WallVertex>(Location2(100.0, 0.0));
        wall->getVertices() = {start, end};
        face0.addWallSide(wall, 0, start.get(), end.get());
        face1.addWallSide(wall, 1, end.get(), start.get());
        return face0.linkWallSides() && face1.linkWallSides();
    }
    std::unique_ptr<polyLine> outline(opening& which, int32_t mode)
    {
        polyLine* holder = nullptr;
        which.getOutlinePolyLine(holder, mode);
        return std::unique_ptr<polyLine>(holder);
    }
    std::unique_ptr<polyLine> hole(opening& which, int32_t mode)
    {
        polyLine* holder = nullptr;
        which.getHolePolyLine(holder, mode);
        return std::unique_ptr<polyLine>(holder);
    }
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    nwindow* window = nullptr;
};

TEST(OpeningOutline, TheClosedOutlineIsTheRectangleAcrossTheWallAndEachOpenOneLeavesOutAJamb)
{
    OutlineFloor scene;
    const auto closed = scene.outline(*scene.window, -1);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_EQ(closed->numEdges(), 4);
    const OutlineExtent e = outlineExtentOf(*closed);
    EXPECT_NEAR(e.left, 35.0, 1e-9);
    EXPECT_NEAR(e.right, 65.0, 1e-9);
    EXPECT_NEAR(e.low, -3.0, 1e-9);
    EXPECT_NEAR(e.high, 3.0, 1e-9);
    EXPECT_TRUE(outlineHasJambAt(*closed, 35.0));
    EXPECT_TRUE(outlineHasJambAt(*closed, 65.0));
    // Its top at 80 above the floor, the height 36 thick.
    const auto* heights = dynamic_cast<const polyLineS2*>(closed.get());
    ASSERT_NE(heights, nullptr);
    EXPECT_NEAR(heights->getThickness(), 36.0, 1e-9);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    scene.window->getRoomHeightLimits(floorZ, ceiling, bottom, top);
    EXPECT_NEAR(heights->getElevation(), top, 1e-9);

    struct Case {
        int32_t mode;
        bool jamb0;
        bool jamb1;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}}) {
        const auto open = scene.outline(*scene.window, c.mode);
        EXPECT_FALSE(open->isClosed()) << c.mode;
        EXPECT_EQ(open->numEdges(), 3) << c.mode;
        EXPECT_EQ(outlineHasJambAt(*open, 35.0), c.jamb0) << c.mode;
        EXPECT_EQ(outlineHasJambAt(*open, 65.0), c.jamb1) << c.mode;
    }

    // Without a wall: an empty outline and hole, and no edge; the holder's
    // earlier outline gives way to the empty one.
    scene.wall->unlinkOpening(scene.window);
    std::unique_ptr<nwindow> loose(scene.window);
    loose->setWall(nullptr);
    polyLine* holder = nullptr;
    loose->setWall(scene.wall);
    loose->getOutlinePolyLine(holder, -1);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->numEdges(), 4);
    loose->setWall(nullptr);
    loose->getOutlinePolyLine(holder, -1);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->numEdges(), 0);
    delete holder;
    EXPECT_EQ(scene.hole(*loose, -1)->numEdges(), 0);
    Location2 from;
    Location2 to;
    EXPECT_FALSE(loose->getPlanEdge(0, from, to));
}

// A face that shows trim runs round its casing, its width beyond each
// jamb and a nominal inch out of the face; a face whose casing is
// suppressed, or every face while the plan ignores casings, stays plain.
TEST(OpeningOutline, AFaceWithTrimRunsRoundItsCasingUnlessThePlanIgnoresCasings)
{
    OutlineFloor scene;
    scene.window->setTrimSize(0, static_cast<int16_t>(std::lround(2.0 * gLengthSubdivisions)));
    scene.window->setTrimSize(1, static_cast<int16_t>(std::lround(4.0 * gLengthSubdivisions)));
    scene.window->setTrimSize(4, 0);
    scene.window->setTrimSize(5, 0);
    ASSERT_NEAR(scene.window->getSizeLength(1), 4.0, 1e-9);
    EXPECT_EQ(scene.outline(*scene.window, -1)->numEdges(), 4) << "no casing run without the flags";
    scene.window->setStateFlags(0x4000, true);

    // The face lines of the wall: face 0 at y = -3 or 3, face 1 on the other.
    std::array<Location2, 4> corners;
    ASSERT_TRUE(scene.window->getPlanCorners(corners));
    const double face0 = corners[0].y;
    const double face1 = corners[3].y;
    const double out0 = face0 < face1 ? -1.0 : 1.0;

    const auto cased = scene.outline(*scene.window, -1);
    EXPECT_TRUE(cased->isClosed());
    EXPECT_EQ(cased->numEdges(), 4 + 2 * 4);
    OutlineExtent e = outlineExtentOf(*cased);
    // Face 0 takes the exterior casing (4 beyond each jamb), face 1 the
    // interior one (2), each an inch out.
    EXPECT_NEAR(e.left, 31.0, 1e-9);
    EXPECT_NEAR(e.right, 69.0, 1e-9);
    EXPECT_NEAR(out0 < 0 ? e.low : e.high, face0 + out0, 1e-9);
    EXPECT_NEAR(out0 < 0 ? e.high : e.low, face1 - out0, 1e-9);

    scene.window->setStateFlags(opening::kExteriorCasingSuppressed, true);
    scene.window->setSide(0);
    const auto oneFace = scene.outline(*scene.window, -1);
    EXPECT_EQ(oneFace->numEdges(), 4 + 4);
    scene.window->setStateFlags(opening::kExteriorCasingSuppressed, false);

    scene.document.getGenInfo()->setDisplayOption(55, true);
    const auto plain = scene.outline(*scene.window, -1);
    e = outlineExtentOf(*plain);
    EXPECT_EQ(plain->numEdges(), 4);
    EXPECT_NEAR(e.left, 35.0, 1e-9);
    EXPECT_NEAR(e.right, 65.0, 1e-9);
    scene.document.getGenInfo()->setDisplayOption(55, false);
}

TEST(OpeningOutline, TheHoleTakesHalfThePlansClearanceAtEachJambAboveAndBelow)
{
    OutlineFloor scene;
    scene.window->setTrimSize(1, static_cast<int16_t>(std::lround(4.0 * gLengthSubdivisions)));
    scene.window->setStateFlags(0x4000, true);
    // Eight fine steps (half an inch): a quarter inch each way.
    scene.document.getGenInfo()->setOpeningClearance(8);
    const auto hole = scene.hole(*scene.window, -1);
    EXPECT_TRUE(hole->isClosed());
    EXPECT_EQ(hole->numEdges(), 4) << "the hole has no casing";
    const OutlineExtent e = outlineExtentOf(*hole);
    EXPECT_NEAR(e.left, 34.75, 1e-9);
    EXPECT_NEAR(e.right, 65.25, 1e-9);
    EXPECT_NEAR(e.low, -3.0, 1e-9);
    EXPECT_NEAR(e.high, 3.0, 1e-9);
    const auto* heights = dynamic_cast<const polyLineS2*>(hole.get());
    ASSERT_NE(heights, nullptr);
    EXPECT_NEAR(heights->getThickness(), 36.5, 1e-9);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    scene.window->getRoomHeightLimits(floorZ, ceiling, bottom, top);
    EXPECT_NEAR(heights->getElevation(), top + 0.25, 1e-9);
    const auto open = scene.hole(*scene.window, 1);
    EXPECT_EQ(open->numEdges(), 3);
    EXPECT_FALSE(outlineHasJambAt(*open, 34.75));
    EXPECT_TRUE(outlineHasJambAt(*open, 65.25));
}

// A double wall: a second furred wall against the first's face at y = 3.
struct MateDoubleWall : OutlineFloor {
    MateDoubleWall()
    {
        wall->setFurred(true);
        other = addWall(Location2(0, 6), Location2(100, 6));
        other->setFurred(true);
        wall->updateAttachedWalls();
    }
    // A door 20 wide at 80 along the first wall, as high as the window.
    door* addDoor()
    {
        auto* entry = new door(&document);
        entry->setPositionAlong(80.0);
        entry->setPosition(Location2(80.0, 0.0));
        entry->setWidth(20.0);
        entry->setBottomHeight(0);
        entry->setTopHeight(window->getTopHeight());
        wall->addOpening(entry, Wall::kAddQuiet, true);
        return entry;
    }
    Wall* other = nullptr;
};

TEST(OpeningMates, AMateIsMadeOnceInThePairedWallAndItsOutlineJoinsTheOpenings)
{
    MateDoubleWall scene;
    ASSERT_EQ(scene.wall->getPairedWall(*scene.window), scene.other);
    opening* mate = scene.window->makeMate();
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->getWall(), scene.other);
    EXPECT_NE(dynamic_cast<nwindow*>(mate), nullptr);
    EXPECT_NEAR(mate->getPositionAlong(), 50.0, 1e-9);
    EXPECT_NEAR(mate->getWidth(), 30.0, 1e-9);
    EXPECT_EQ(mate->getTopHeight(), scene.window->getTopHeight());
    EXPECT_EQ(mate->getSide(), 4);
    EXPECT_NE(scene.window->getFlags2() & opening::kMadeItsMate, 0u);
    EXPECT_NE(mate->getFlags2() & opening::kMadeAsMate, 0u);
    EXPECT_EQ(scene.window->getOpeningMate(), mate);
    EXPECT_EQ(mate->getOpeningMate(), scene.window);
    // A plain mate shows no trim.
    EXPECT_FALSE(mate->hasTrimOnFace(0));
    EXPECT_FALSE(mate->hasTrimOnFace(1));

    EXPECT_TRUE(scene.window->isManagedObject());
    EXPECT_FALSE(mate->isManagedObject()) << "a made mate is managed through its opening";
    EXPECT_EQ(scene.window->makeMate(), mate) << "twice gives the same mate";
    EXPECT_EQ(scene.other->getOpeningList().size(), 1u);

    // The two rectangles touch along the faces at y = 3: one polygon over
    // both walls.
    const auto united = scene.outline(*scene.window, -1);
    EXPECT_TRUE(united->isClosed());
    EXPECT_EQ(united->getNextLoop(), nullptr);
    const OutlineExtent e = outlineExtentOf(*united);
    EXPECT_NEAR(e.left, 35.0, 1e-6);
    EXPECT_NEAR(e.right, 65.0, 1e-6);
    EXPECT_NEAR(e.low, -3.0, 1e-6);
    EXPECT_NEAR(e.high, 9.0, 1e-6);
    // The open outline is the opening's own.
    EXPECT_NEAR(outlineExtentOf(*scene.outline(*scene.window, 0)).high, 3.0, 1e-9);

    scene.window->setMateReference(opening::MateReference{});
    EXPECT_TRUE(mate->isManagedObject()) << "a mate whose opening is gone stands on its own";
    scene.window->setMateReference(mate->getMateReference());
    EXPECT_TRUE(scene.window->deleteMadeMate());
    EXPECT_TRUE(scene.other->getOpeningList().empty());
    EXPECT_EQ(scene.window->getOpeningMate(), nullptr);
    EXPECT_FALSE(scene.window->deleteMadeMate());
    EXPECT_NEAR(outlineExtentOf(*scene.outline(*scene.window, -1)).high, 3.0, 1e-9) << "a gone mate is not joined";
}

TEST(OpeningMates, NoMateForAnEditCopyOrAnOpeningBeyondItsPairAndARoughHoleGrowsByItsCasing)
{
    MateDoubleWall scene;
    scene.window->setFlags2(opening::kEditCopy);
    EXPECT_EQ(scene.window->makeMate(), nullptr);
    scene.window->setFlags2(0);
    // The second wall ends at 60: the window reaches past it.
    scene.other->setReferenceLine(pvector(Location2(0, 6), Location2(60, 6)));
    scene.wall->updateAttachedWalls();
    EXPECT_EQ(scene.window->makeMate(), nullptr);
    EXPECT_TRUE(scene.other->getOpeningList().empty());
    scene.other->setReferenceLine(pvector(Location2(0, 6), Location2(100, 6)));
    scene.wall->updateAttachedWalls();

    // A rough hole: two mate casings wider, one higher at the top and lower
    // at the bottom.
    scene.window->setMateKind(1);
    scene.window->setMateCasing(0, 16);
    scene.window->setMateCasing(1, 8);
    opening* mate = scene.window->makeMate();
    ASSERT_NE(mate, nullptr);
    EXPECT_NEAR(mate->getWidth(), 30.0 + 2.0 * 16 * gFineIncrement, 1e-9);
    EXPECT_EQ(mate->getTopHeight(), scene.window->getTopHeight() + 8);
    EXPECT_EQ(mate->getBottomHeight(), scene.window->getBottomHeight() - 8);
    EXPECT_EQ(mate->getMateKind(), 1);
    EXPECT_TRUE(scene.window->deleteMadeMate());

    // A door makes a door.
    door* entry = scene.addDoor();
    opening* doorMate = entry->makeMate();
    ASSERT_NE(doorMate, nullptr);
    EXPECT_NE(dynamic_cast<door*>(doorMate), nullptr);
    EXPECT_TRUE(entry->deleteMadeMate());
}

// A double wall with rooms on both faces of its first wall, the outside
// one exterior, and without the window: the stage for an opening that has
// a body of its own.
struct RoomedDoubleWall : MateDoubleWall {
    RoomedDoubleWall()
    {
        outside.setFloorAndCeiling(0.0, 96.0);
        inside.setFloorAndCeiling(0.0, 96.0);
        outside.setRoomType(0);
        linked = linkRooms(outside, inside);
        wall->unlinkOpening(window);
        window->setWall(nullptr);
        delete window;
        window = nullptr;
    }
    room outside;
    room inside;
    bool linked = false;
};

// A bay window or a fireplace (out of either face) in a double wall is
// matched by a door that faces as the wall does there, where a window's
// mate faces neither side.
TEST(OpeningMates, ABayWindowsOrFireplacesMateIsADoorFacingAsTheWall)
{
    struct Case {
        const char* name;
        bool fireplace;
        int16_t side;
    };
    const Case cases[] = {
        {"bay window", false, 0},
        {"fireplace out of face 0", true, 0},
        {"fireplace out of face 1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomedDoubleWall scene;
        ASSERT_TRUE(scene.linked);
        const int16_t facing = scene.wall->getSideAt(50.0, 335);
        ASSERT_TRUE(facing == 0 || facing == 1);
        opening* body = nullptr;
        if (c.fireplace) {
            auto* fireplace = new firePlaceO(&scene.document);
            fireplace->placeInWall(scene.wall, 50.0, 36.0, c.side);
            body = fireplace;
        } else {
            body = new bayWindow(&scene.document, 50.0, 36.0, c.side, scene.wall);
        }
        scene.wall->addOpening(body, Wall::kAddQuiet, true);
        ASSERT_GT(body->getWidth(), 0.0);
        opening* mate = body->makeMate();
        ASSERT_NE(mate, nullptr);
        EXPECT_NE(dynamic_cast<door*>(mate), nullptr);
        EXPECT_EQ(mate->getSide(), facing);
        EXPECT_EQ(body->makeMate(), mate);
        EXPECT_TRUE(body->deleteMadeMate());
    }
}

// A full copy takes the window's sash and lites, its flags of the mate
// mask, its casing and sill choices and its label; a plain mate takes the
// mask too but shows no casing, sill or label.
TEST(OpeningMates, AFullCopyTakesTheWindowsOwnSettingsAndAPlainMateHidesItsTrim)
{
    MateDoubleWall scene;
    nwindow& window = *scene.window;
    window.setWindowType(3);
    window.setSashDepth(40);
    window.setSashSideWidth(24);
    window.setLitesAcross(4);
    window.setLitesVertical(3);
    window.setLitePattern(2);
    window.setRayMullionCount(5);
    window.setRayFlag(true);
    constexpr uint32_t kInMask = 0x1 | 0x200 | 0x20000 | 0x800000;
    constexpr uint32_t kOutsideMask = 0x100;
    window.setStateFlags(kInMask | kOutsideMask | opening::kInteriorCasingSuppressed, true);
    window.setThirdOptions(0x01);
    window.setMateKind(2);
    auto* full = dynamic_cast<nwindow*>(window.makeMate());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getMateKind(), 2);
    EXPECT_EQ(full->getOwnWindowType(), 3);
    EXPECT_EQ(full->getSashDepth(), 40);
    EXPECT_EQ(full->getSashSideWidth(), 24);
    EXPECT_EQ(full->getLitesAcross(), 3);
    EXPECT_EQ(full->getLitesVertical(), 2);
    EXPECT_EQ(full->getLitePattern(), 2);
    EXPECT_EQ(full->getRayMullionCount(), 5);
    EXPECT_TRUE(full->getRayFlag());
    EXPECT_EQ(full->getStateFlags() & 0x860E0Fu, kInMask);
    EXPECT_EQ(full->getStateFlags() & kOutsideMask, 0u);
    EXPECT_EQ(full->getStateFlags() & (opening::kInteriorCasingSuppressed | opening::kExteriorCasingSuppressed),
              opening::kInteriorCasingSuppressed);
    EXPECT_EQ(full->getStateFlags() & opening::kLabelSuppressedFlag, 0u);
    EXPECT_EQ(full->getThirdOptions() & 0x21, 0x01);
    ASSERT_TRUE(window.deleteMadeMate());

    window.setMateKind(0);
    opening* plain = window.makeMate();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getStateFlags() & 0x860E0Fu, kInMask);
    EXPECT_EQ(plain->getStateFlags() & (opening::kInteriorCasingSuppressed | opening::kExteriorCasingSuppressed |
                                        opening::kLabelSuppressedFlag),
              opening::kInteriorCasingSuppressed | opening::kExteriorCasingSuppressed |
                  opening::kLabelSuppressedFlag);
    EXPECT_EQ(plain->getThirdOptions() & 0x21, 0x21);
    EXPECT_NE(dynamic_cast<nwindow*>(plain)->getSashDepth(), 40) << "a plain mate keeps its own sash";
    ASSERT_TRUE(window.deleteMadeMate());
}

// A full-copy door in a paired wall that runs the other way is the door
// seen from the other end: its hinge jamb and swing side are named the
// other way round; in a wall that runs the same way they stay. Mirroring
// exchanges the flags of the two jambs.
TEST(OpeningMates, AFullCopyDoorInAWallRunningTheOtherWayIsMirrored)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "paired wall reversed" : "paired wall the same way");
        MateDoubleWall scene;
        if (reversed) {
            scene.other->setReferenceLine(pvector(Location2(100, 6), Location2(0, 6)));
            scene.wall->updateAttachedWalls();
        }
        door* entry = scene.addDoor();
        entry->setHingeSide(0);
        entry->setDoorStyle(11);
        entry->setDoorFlags(entry->getDoorFlags() | 0x200);
        entry->setMateKind(2);
        ASSERT_EQ(scene.wall->getPairedWall(*entry), scene.other);
        auto* copy = dynamic_cast<door*>(entry->makeMate());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getDoorStyle(), 11);
        EXPECT_EQ(copy->getDoorFlags(), entry->getDoorFlags());
        EXPECT_EQ(copy->getStoredHingeSide(), reversed ? 1 : 0);
        EXPECT_EQ(copy->getSwingSide(), reversed ? 1 - entry->getSwingSide() : entry->getSwingSide());
        EXPECT_TRUE(entry->deleteMadeMate());
    }
    nwindow loose(nullptr);
    loose.setStateFlags(0x1 | 0x4 | opening::kHalfArchLeft | 0x100, true);
    loose.mirrorOpening();
    EXPECT_EQ(loose.getStateFlags() & (0xFu | opening::kHalfArchLeft | opening::kHalfArchRight | 0x100u),
              0x2u | 0x8u | opening::kHalfArchRight | 0x100u);
}

// The round arch of a rough-hole mate grows by the mate casing about the
// same centre: its circle's centre stands where the opening's does.
TEST(OpeningMates, ARoughHolesRoundArchKeepsTheArchsCentre)
{
    MateDoubleWall scene;
    nwindow& window = *scene.window;
    window.setArchType(2);
    window.setArchHeight(static_cast<int16_t>(std::lround(6.0 / gFineIncrement)));
    window.setMateKind(1);
    window.setMateCasing(0, 16);
    window.setMateCasing(1, 16);
    opening* mate = window.makeMate();
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->getArchType(), 2);
    const auto centreHeight = [](const opening& o) {
        const double half = o.getWidth() / 2.0;
        const double rise = o.getArchHeight() * gFineIncrement;
        const double radius = (rise * rise + half * half) / (2.0 * rise);
        return o.getTopHeight() * gFineIncrement - radius;
    };
    EXPECT_GT(mate->getArchHeight(), window.getArchHeight());
    EXPECT_NEAR(centreHeight(*mate), centreHeight(window), gFineIncrement);
    ASSERT_TRUE(window.deleteMadeMate());
}

} // namespace

namespace {

// Without rooms beside it the window's wall gives the floor and the
// ceiling; heights are integer steps (16 a nominal inch here).
TEST(OpeningRoomFit, TheHeightsFollowTheTargetUnderTheRoomsTopAndOntoTheLowestBottom)
{
    OutlineFloor scene;
    nwindow& w = *scene.window;
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    w.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    const auto steps = [](double length) { return static_cast<int32_t>(std::lround(length * gLengthSubdivisions)); };
    const int32_t base = steps(floorZ);
    ASSERT_GE(steps(ceiling - floorZ), 1500) << "a wall at least 94 in high";
    const auto place = [&](int32_t b, int32_t t) {
        w.setBottomHeight(b);
        w.setTopHeight(t);
        w.setWidth(30.0);
    };
    struct Case {
        int32_t target;
        int32_t maxTop;
        int32_t minBottom;
        int32_t bottom;
        int32_t top;
        bool answer;
        double width;
    };
    const Case cases[] = {
        // Missed by the target: centred on it, the height kept.
        {base + 600, 100000, 0, 600 - 288, 600 + 288, false, 30.0},
        {base + 1400, 1500, 0, 1500 - 576, 1500, false, 30.0},
        // Hit by the target: left where it is.
        {base + 1000, 100000, 0, 704, 1280, false, 30.0},
        // Under a lower top: moved down whole.
        {base + 1000, 1200, 0, 624, 1200, false, 30.0},
        // Onto the lowest bottom, its top held under the top: shrunk.
        {base + 1000, 1000, 600, 600, 1000, true, 30.0},
        // Left under 3 in high: no width.
        {base + 690, 700, 660, 660, 700, true, 0.0},
        // The lowest bottom is never below the floor.
        {base + 200, 250, -100, 0, 250, true, 30.0},
    };
    for (const Case& c : cases) {
        place(704, 1280);
        EXPECT_EQ(w.fitToRoomHeight(c.target, c.maxTop, c.minBottom), c.answer) << c.target << " " << c.maxTop;
        EXPECT_EQ(w.getBottomHeight(), c.bottom) << c.target << " " << c.maxTop;
        EXPECT_EQ(w.getTopHeight(), c.top) << c.target << " " << c.maxTop;
        EXPECT_EQ(w.getWidth(), c.width) << c.target << " " << c.maxTop;
    }
    // No target: nothing moves, and the answer is whether the width is
    // below a nominal inch.
    place(704, 1280);
    EXPECT_FALSE(w.fitToRoomHeight(opening::kNoTargetTop, 10, 2000));
    EXPECT_EQ(w.getBottomHeight(), 704);
    EXPECT_EQ(w.getTopHeight(), 1280);
    w.setWidth(0.5);
    EXPECT_TRUE(w.fitToRoomHeight(opening::kNoTargetTop, 10, 2000));
    EXPECT_EQ(w.getTopHeight(), 1280);
}

TEST(OpeningRoomFit, AnOpeningReachesBeyondItsWallAboveItsTopOrBelowItsBottom)
{
    OutlineFloor scene;
    nwindow& w = *scene.window;
    // The wall's own heights: from 0 to 100.
    scene.wall->getHeightSegments().clear();
    WallHeightSegment base(WallHeightSegment::kBase, 0.0, 0.0);
    base.setPosition(0, 0.0);
    base.setPosition(1, scene.wall->getLength());
    WallHeightSegment roof(WallHeightSegment::kTop, 100.0, 100.0);
    roof.setPosition(0, 0.0);
    roof.setPosition(1, scene.wall->getLength());
    scene.wall->getHeightSegments() = {base, roof};
    const Location2 at = scene.wall->getPointAlong(w.getPositionAlong());
    bool failedTop = false;
    bool failedBase = false;
    const double wallTop = scene.wall->getHeightAt(at, WallHeightSegment::kTop, 2, failedTop);
    const double wallBase = scene.wall->getHeightAt(at, WallHeightSegment::kBase, 2, failedBase);
    ASSERT_FALSE(failedTop);
    ASSERT_FALSE(failedBase);
    ASSERT_EQ(wallTop, 100.0);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    w.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    EXPECT_FALSE(w.reachesBeyondWall(true));
    EXPECT_FALSE(w.reachesBeyondWall(false));
    const auto steps = [](double length) { return static_cast<int32_t>(std::lround(length * gLengthSubdivisions)); };
    w.setTopHeight(steps(wallTop - floorZ) + 16);
    EXPECT_TRUE(w.reachesBeyondWall(true));
    EXPECT_FALSE(w.reachesBeyondWall(false));
    w.setTopHeight(steps(wallTop - floorZ));
    EXPECT_FALSE(w.reachesBeyondWall(true)) << "level with the wall's top";
    w.setBottomHeight(steps(wallBase - floorZ) - 16);
    EXPECT_TRUE(w.reachesBeyondWall(false));
    // An opening too narrow to be built reaches nowhere.
    w.setWidth(0.05);
    EXPECT_FALSE(w.reachesBeyondWall(false));
    w.setWidth(30.0);
    // Where the wall has no height of its own the plan's heights do not
    // count.
    scene.wall->getHeightSegments().clear();
    EXPECT_FALSE(w.reachesBeyondWall(false));
    w.setTopHeight(100000);
    EXPECT_FALSE(w.reachesBeyondWall(true));
    scene.wall->unlinkOpening(&w);
    w.setWall(nullptr);
    EXPECT_FALSE(w.reachesBeyondWall(false));
    delete &w;
}

} // namespace

namespace {

// A new window in a wall joins the plan's current window layer: the first
// layer keeps 44 to 80 nominal inches; a higher layer n stands from
// 15 n + 68 inches, a foot high, a fixed light without sills; and every new
// window stays under the lower ceiling of the rooms beside it.
TEST(WindowLayer, ANewWindowInAWallStandsAtItsLayersHeightUnderTheRoomsCeiling)
{
    OutlineFloor scene;
    genPlanInfo& info = *scene.document.getGenInfo();
    const auto inches = [](int32_t steps) { return steps / double(gStepsPerInch); };
    struct Case {
        uint8_t layer;
        double bottom;
        double top;
        uint8_t type;
        uint8_t sills;
    };
    for (const Case& c : {Case{0, 44.0, 80.0, 0, 0}, Case{2, 98.0, 110.0, 4, 33}, Case{1, 83.0, 95.0, 4, 33}}) {
        info.setWindowLayer(c.layer);
        nwindow made(&scene.document, 20.0, 100.0, 0, scene.wall, 341, nullptr, false);
        EXPECT_EQ(made.getKindValue(), c.layer);
        EXPECT_DOUBLE_EQ(inches(made.getBottomHeight()), c.bottom) << int(c.layer);
        EXPECT_DOUBLE_EQ(inches(made.getTopHeight()), c.top) << int(c.layer);
        if (c.layer > 0) {
            EXPECT_EQ(made.getOwnWindowType(), c.type);
        }
        EXPECT_EQ(made.getThirdOptions() & 33, c.sills) << int(c.layer);
        made.setWall(nullptr);
    }
    info.setWindowLayer(0);
}

// A new window over a cabinet against its wall stands on the cabinet's top
// and its countertop, unless that is no higher than the window's bottom or
// leaves less than 6 nominal inches under its top; a cabinet beside the
// window does not count.
TEST(WindowLayer, ANewWindowOverACabinetStandsOnItsTopAndCountertop)
{
    struct Case {
        const char* name;
        double at;
        uint8_t kind;
        double topInches;
        double bottomInches;
    };
    const Case cases[] = {
        {"base cabinet under it", 50.0, cabinet::kBase, 48.0, 49.5},
        {"wall cabinet, no countertop", 50.0, cabinet::kWall, 48.0, 48.0},
        {"cabinet overlapping one jamb", 70.0, cabinet::kBase, 48.0, 49.5},
        {"no higher than the bottom", 50.0, cabinet::kBase, 36.0, 44.0},
        {"too close under the top", 50.0, cabinet::kBase, 73.0, 44.0},
        {"beside the window", 95.0, cabinet::kBase, 48.0, 44.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineFloor scene;
        const auto steps = [](double inches) { return static_cast<int32_t>(std::lround(inches * gStepsPerInch)); };
        // 12 inches wide against face 1, its back at the wall's face.
        cabinet cab(Location2(c.at, -3.0), steps(12.0), steps(24.0), steps(c.topInches), 0, scene.floor);
        cab.setKind(c.kind);
        cab.setCounterTopThickness(steps(1.5));
        scene.wall->addSideCabinet(&cab, 1);
        nwindow made(&scene.document, 50.0, 100.0, 0, scene.wall, 341, nullptr, true);
        ASSERT_NEAR(made.getWidth(), 36.0, 1e-9);
        EXPECT_EQ(made.getBottomHeight(), steps(c.bottomInches));
        EXPECT_EQ(made.getTopHeight(), steps(80.0));
        made.setWall(nullptr);
        scene.wall->unregisterCabinet(&cab);
    }
}

TEST(WindowLayer, ANewWindowMovesDownWholeUnderALowCeilingAndItsBottomStopsAtTheFloor)
{
    OutlineFloor scene;
    // Rooms on both faces of the wall, the lower ceiling 72 in.
    auto startVertex = std::make_shared<WallVertex>(Location2(0.0, 0.0));
    auto endVertex = std::make_shared<WallVertex>(Location2(100.0, 0.0));
    scene.wall->getVertices() = {startVertex, endVertex};
    room one;
    room two;
    one.setFloorAndCeiling(0.0, 96.0);
    two.setFloorAndCeiling(0.0, 72.0);
    one.addWallSide(scene.wall, 0, startVertex.get(), endVertex.get());
    ASSERT_TRUE(one.linkWallSides());
    two.addWallSide(scene.wall, 1, endVertex.get(), startVertex.get());
    ASSERT_TRUE(two.linkWallSides());
    const auto inches = [](int32_t steps) { return steps / double(gStepsPerInch); };
    struct Case {
        double ceiling;
        double bottom;
        double top;
    };
    for (const Case& c : {Case{96.0, 44.0, 80.0}, Case{72.0, 36.0, 72.0}, Case{30.0, 0.0, 30.0}}) {
        two.setFloorAndCeiling(0.0, c.ceiling);
        nwindow made(&scene.document, 20.0, 100.0, 0, scene.wall, 341, nullptr, false);
        EXPECT_DOUBLE_EQ(inches(made.getBottomHeight()), c.bottom) << c.ceiling;
        EXPECT_DOUBLE_EQ(inches(made.getTopHeight()), c.top) << c.ceiling;
        made.setWall(nullptr);
    }
}

} // namespace

namespace {

// The window's extent: from jamb to jamb and its trim beyond, across the
// wall a nominal inch deeper each way and a nominal inch toward the
// outside; with every axis, from an inch under the floor to the top and its
// trim.
TEST(OpeningBounds, AWindowReachesItsTrimBeyondTheJambsAndAnInchOutOfTheWall)
{
    OutlineFloor scene;
    nwindow& w = *scene.window;
    w.setSide(0);
    const double trim = w.getSideTrim();
    ASSERT_GT(trim, 0.0);
    BoundingBox plane(0);
    w.addToBounds(nullptr, plane);
    ASSERT_TRUE(plane.isValid());
    EXPECT_NEAR(plane.minX, 35.0 - trim, 1e-9);
    EXPECT_NEAR(plane.maxX, 65.0 + trim, 1e-9);
    EXPECT_NEAR(plane.maxY - plane.minY, 8.0, 1e-9);
    const int16_t face = w.getExteriorFace();
    const double outward = scene.wall->getSurfaceOffset(face, scene.wall->getCurrentPart()) > 0.0 ? 1.0 : -1.0;
    const Vector2 right = scene.wall->getRightNormalAt(Location2(50, 0));
    EXPECT_NEAR((plane.maxY + plane.minY) / 2.0, outward * right.dy, 1e-9) << "an inch toward the outside";
    // Sharing a casing with a neighbour widens it by the interior casing.
    w.setStateFlags(0x1, true);
    BoundingBox shared(0);
    w.addToBounds(nullptr, shared);
    EXPECT_NEAR(shared.maxX - plane.maxX, w.getSizeLength(0), 1e-9);
    w.setStateFlags(0x1, false);

    BoundingBox all;
    w.addToBounds(nullptr, all);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    w.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    EXPECT_NEAR(all.minZ, floorZ - 1.0, 1e-9);
    EXPECT_NEAR(all.maxZ, top + w.getTopTrim(), 1e-9);
    w.setSillSlope(8);
    BoundingBox sloped;
    w.addToBounds(nullptr, sloped);
    EXPECT_NEAR(sloped.minZ, floorZ - 4.0, 1e-9);
}

} // namespace

namespace {

// A mulled unit's extent takes in what its members reach beyond the
// unit's own box: a door's swing out of the wall, and a unit inside it
// that stands wider than the outer one says.
TEST(OpeningBounds, AMulledUnitReachesAsFarAsTheOpeningsItHolds)
{
    OutlineFloor scene;
    auto* unit = new mullOpening(&scene.document);
    unit->setPositionAlong(80.0);
    unit->setWidth(24.0);
    auto entry = std::make_unique<door>(&scene.document);
    entry->setDoorKind(door::kKindHinged);
    entry->setPositionAlong(80.0);
    entry->setWidth(24.0);
    entry->setBottomHeight(0);
    entry->setTopHeight(80 * 16);
    entry->setSwingAngle(90.0);
    door* leaf = static_cast<door*>(unit->addPart(std::move(entry)));
    unit->updateEdges();
    scene.wall->addOpening(unit, Wall::kAddQuiet, true);
    ASSERT_NEAR(leaf->getSwingRadius(), 24.0, 1e-9);
    BoundingBox own(0);
    leaf->addToBounds(nullptr, own);
    BoundingBox whole(0);
    unit->addToBounds(nullptr, whole);
    ASSERT_GT(std::max(-own.minY, own.maxY), 24.0) << "the door alone reaches its swing";
    EXPECT_LE(whole.minY, own.minY);
    EXPECT_GE(whole.maxY, own.maxY);
    EXPECT_GT(std::max(-whole.minY, whole.maxY), 24.0) << "so does the unit that holds it";

    // A unit inside, wider than the outer unit's own width.
    auto inner = std::make_unique<mullOpening>(&scene.document);
    inner->setPositionAlong(80.0);
    inner->setWidth(36.0);
    opening* innerWindow = inner->addPart(std::make_unique<nwindow>(&scene.document));
    innerWindow->setPositionAlong(80.0);
    innerWindow->setWidth(36.0);
    unit->releasePart(0);
    unit->addPart(std::move(inner));
    BoundingBox wide(0);
    unit->addToBounds(nullptr, wide);
    BoundingBox alone(0);
    innerWindow->addToBounds(nullptr, alone);
    EXPECT_NEAR(wide.minX, alone.minX, 1e-9);
    EXPECT_NEAR(wide.maxX, alone.maxX, 1e-9);
}

// A hinged door's extent reaches its swing radius out of the wall on its
// swing side, and on both sides when it swings both ways; a sliding door's
// is its opening's.
TEST(OpeningBounds, AHingedDoorReachesItsSwingOutOfTheWall)
{
    OutlineFloor scene;
    auto* entry = new door(&scene.document);
    entry->setDoorKind(door::kKindHinged);
    entry->setPositionAlong(80.0);
    entry->setPosition(Location2(80.0, 0.0));
    entry->setWidth(24.0);
    entry->setBottomHeight(0);
    entry->setTopHeight(scene.window->getTopHeight());
    entry->setSwingAngle(90.0);
    scene.wall->addOpening(entry, Wall::kAddQuiet, true);
    ASSERT_NEAR(entry->getSwingRadius(), 24.0, 1e-9);
    const auto reach = [&](double& low, double& high) {
        BoundingBox box(0);
        entry->addToBounds(nullptr, box);
        low = box.minY;
        high = box.maxY;
    };
    double low = 0.0;
    double high = 0.0;
    reach(low, high);
    // One side reaches past the wall's face by the leaf's sweep; the other
    // only the opening's inch or two.
    EXPECT_GT(std::max(-low, high), 24.0);
    EXPECT_LT(std::min(-low, high), 6.0);
    entry->setDoorFlags(entry->getDoorFlags() | door::kFlagBothWays);
    reach(low, high);
    EXPECT_GT(-low, 24.0);
    EXPECT_GT(high, 24.0);
    entry->setDoorKind(door::kKindSliding);
    reach(low, high);
    EXPECT_LT(std::max(-low, high), 6.0);
    // A garage door reaches its height out of the wall on its swing side.
    entry->setDoorFlags(entry->getDoorFlags() & ~door::kFlagBothWays);
    entry->setDoorKind(door::kKindGarage);
    ASSERT_GT(entry->getSwingRadius(), 24.0);
    reach(low, high);
    EXPECT_NEAR(std::max(-low, high), entry->getSwingRadius(), 1e-6);
    EXPECT_LT(std::min(-low, high), 6.0);
}

} // namespace

namespace {

// A pocket door's closed outline runs on into its pocket along the middle
// of the wall: a single leaf its whole width on its hinge side, a double
// one half of it each way.
TEST(DoorOutline, APocketDoorsOutlineTakesInItsTravelIntoThePocket)
{
    OutlineFloor scene;
    auto* pocket = new door(&scene.document);
    pocket->setDoorKind(door::kKindPocket);
    pocket->setPositionAlong(50.0);
    pocket->setPosition(Location2(50.0, 0.0));
    pocket->setWidth(20.0);
    pocket->setBottomHeight(0);
    pocket->setTopHeight(scene.window->getTopHeight());
    scene.wall->unlinkOpening(scene.window);
    std::unique_ptr<nwindow> gone(scene.window);
    gone->setWall(nullptr);
    scene.wall->addOpening(pocket, Wall::kAddQuiet, true);
    struct Case {
        int16_t hinge;
        double left;
        double right;
    };
    for (const Case& c : {Case{0, 20.0, 60.0}, Case{1, 40.0, 80.0}}) {
        pocket->setHingeSide(c.hinge);
        const auto outline = scene.outline(*pocket, -1);
        EXPECT_TRUE(outline->isClosed());
        const OutlineExtent e = outlineExtentOf(*outline);
        EXPECT_NEAR(e.left, c.left, 1e-6) << c.hinge;
        EXPECT_NEAR(e.right, c.right, 1e-6) << c.hinge;
        EXPECT_NEAR(e.low, -3.0, 1e-6);
        EXPECT_NEAR(e.high, 3.0, 1e-6);
        const auto* heights = dynamic_cast<const polyLineS2*>(outline.get());
        ASSERT_NE(heights, nullptr);
        EXPECT_NEAR(heights->getThickness(), scene.window->getTopHeight() * gFineIncrement, 1e-9);
        // The open outlines stay the opening's own.
        EXPECT_NEAR(outlineExtentOf(*scene.outline(*pocket, 0)).left, 40.0, 1e-9);
    }
    pocket->setDoorKind(door::kKindHinged);
    const OutlineExtent hinged = outlineExtentOf(*scene.outline(*pocket, -1));
    EXPECT_NEAR(hinged.left, 40.0, 1e-9);
    EXPECT_NEAR(hinged.right, 60.0, 1e-9);
}

// The casing extent is the wider face's casing; a suppressed casing counts
// only while its face's trim bit is clear.
TEST(DoorOutline, TheCasingExtentIsTheWiderCasingWithSuppressedOnesByTheirTrimBits)
{
    door entry(nullptr);
    entry.setTrimSize(0, static_cast<int16_t>(std::lround(3.0 * gLengthSubdivisions)));
    entry.setTrimSize(1, static_cast<int16_t>(std::lround(5.0 * gLengthSubdivisions)));
    struct Case {
        uint32_t suppressed;
        uint8_t trim;
        double extent;
    };
    const Case cases[] = {
        {0, 0, 5.0},
        {opening::kExteriorCasingSuppressed, 0, 5.0},
        {opening::kExteriorCasingSuppressed, 0x20, 3.0},
        {opening::kExteriorCasingSuppressed | opening::kInteriorCasingSuppressed, 0x21, 0.0},
        {opening::kInteriorCasingSuppressed, 0x21, 5.0},
        {opening::kExteriorCasingSuppressed | opening::kInteriorCasingSuppressed, 0x20, 3.0},
    };
    for (const Case& c : cases) {
        entry.setStateFlags(opening::kExteriorCasingSuppressed | opening::kInteriorCasingSuppressed, false);
        entry.setStateFlags(c.suppressed, true);
        entry.setThirdOptions(c.trim);
        EXPECT_NEAR(entry.getCasingTrimExtent(), c.extent, 1e-9) << c.suppressed << " " << int(c.trim);
    }
}

} // namespace

namespace {

// A door whose leaf symbol, library object or own manufacturer locks it
// takes no property writes; with a leaf symbol it answers that symbol's
// manufacturer.
TEST(DoorLock, ALockedDoorTakesNoPropertyWrites)
{
    ManufacturerRecord locked;
    locked.name = "Locked doors";
    locked.materialLock = true;
    ManufacturerTable::instance().setRecord(990175, locked);
    ManufacturerRecord open;
    open.name = "Open doors";
    ManufacturerTable::instance().setRecord(990176, open);
    Document document;
    const auto styleAfterWrite = [](door& made, int32_t style) {
        GenProp write;
        write.setLong(style);
        made.setGenericPropertyValue(38, write);
        return made.getDoorStyle();
    };
    {
        door made(&document);
        made.setDoorStyle(1);
        EXPECT_FALSE(made.isManufacturerLocked());
        EXPECT_EQ(styleAfterWrite(made, -11), 10) << "an unlocked door takes the write";
        auto* leaf = new baseSymbol(&document);
        leaf->setManufacturerRef(990176);
        made.setDoorSymbol(leaf);
        ASSERT_NE(made.getManufacturerRef(), nullptr);
        EXPECT_EQ(made.getManufacturerRef()->getId(), 990176);
        EXPECT_FALSE(made.isManufacturerLocked());
        leaf->setManufacturerRef(990175);
        EXPECT_TRUE(made.isManufacturerLocked());
        made.setDoorStyle(1);
        EXPECT_EQ(styleAfterWrite(made, -11), 1) << "a locked leaf keeps the door as it is";
        GenProp flag;
        flag.setLong(1);
        made.setGenericPropertyValue(44, flag);
        EXPECT_EQ(made.getDoorFlags() & door::kFlagDouble, 0u);
    }
}

} // namespace

namespace {

// The door's material parts in the dialogs: the leaf's names give way to a
// leaf symbol's own, the trim's to a library object's, and a door with
// both lists none.
TEST(DoorLock, MaterialPartNamesGiveWayToTheSymbolsThatNameTheirOwn)
{
    Document document;
    door made(&document);
    const auto names = [&] {
        std::vector<std::string> all;
        for (int32_t part = 0; part < made.numMaterialParts(); ++part) {
            all.push_back(made.getMaterialPartName(part));
        }
        return all;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), (Names{"Door", "Door Glass", "Handle", "Interior Trim", "Exterior Trim"}));
    EXPECT_EQ(made.getMaterialPartName(5), "");
    made.setDoorSymbol(new baseSymbol(&document));
    EXPECT_EQ(names(), (Names{"", "", "Handle", "Interior Trim", "Exterior Trim"}));
    made.setOpeningSymbol(std::make_unique<openSymbol>(&document));
    EXPECT_EQ(names(), (Names{"", "", "", "", ""}));
    made.deleteDoorSymbol();
    EXPECT_EQ(names(), (Names{"Door", "Door Glass", "Handle", "", ""}));
}

} // namespace

namespace {

// A window needs 6 nominal inches of free wall, and a railing takes one
// only when its wall flag 0x4 allows; a refused window keeps no width and
// the user is told why (a preview is refused without a word).
TEST(WindowLayer, ANarrowStretchOrARailingRefusesANewWindowWithItsMessage)
{
    OutlineFloor scene;
    struct Case {
        double freeWidth;
        bool railing;
        uint32_t wallFlags;
        bool preview;
        double width;
        int32_t message;
    };
    const Case cases[] = {
        {6.0, false, 0, false, 6.0, 0},
        {5.9, false, 0, false, 0.0, 272028002},
        {5.9, false, 0, true, 0.0, 0},
        {30.0, true, 0, false, 0.0, 272028006},
        {30.0, true, 0x4, false, 30.0, 0},
    };
    for (const Case& c : cases) {
        scene.wall->setRailing(c.railing);
        scene.wall->setWallFlags(c.wallFlags);
        const testing_support::ReportWatch watch;
        nwindow made(&scene.document, 20.0, c.freeWidth, 0, scene.wall, 341, nullptr, c.preview);
        EXPECT_DOUBLE_EQ(made.getWidth(), c.width) << c.freeWidth << " " << c.railing;
        for (const int32_t code : {272028002, 272028006}) {
            EXPECT_EQ(watch.countCode(code), code == c.message ? 1 : 0) << c.freeWidth << " " << c.railing;
        }
        made.setWall(nullptr);
    }
    scene.wall->setRailing(false);
    scene.wall->setWallFlags(0);
}

} // namespace
