// Room outlines built from real walls: edges along the walls' faces towards
// the room, open sides, door recesses, corners and gaps, open edges moved
// into their walls, containment and the area texts.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/CabinetSides.h"
#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "foundation/AreaFormat.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "platform/platForm.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomLine.h"
#include "wall/WallEdgeFit.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"
#include "wall/WallTypeLines.h"
#include "document/genPlanInfo.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct OutlineFloor : ::testing::Test, WallPlan {
    // The room of the floor that holds the point (wall tracing, not its
    // outline).
    room* roomAt(Location2 p) { return floor->findRoomAt(p, -1, nullptr); }
    // A 16 by 12 foot rectangle of centre lines.
    std::vector<Wall*> rectangle() { return loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}}); }
    // The rectangle split at x = 96, its right half split again at y by a
    // wall from the split to the right wall: the wall at x = 96, the left
    // room and the two rooms on the right.
    struct Halves {
        Wall* split = nullptr;
        room* left = nullptr;
        room* lower = nullptr;
        room* upper = nullptr;
        bool found() const { return left != nullptr && lower != nullptr && upper != nullptr && lower != upper; }
    };
    Halves halvesWithTheRightSplitAt(double y)
    {
        const std::vector<Wall*> walls = rectangle();
        Halves made;
        made.split = splitAt(96, 144);
        Wall* divider = branch(made.split, {96, y}, {192, y}, false);
        walls[1]->insertVertexOrdered(vertexAt({192, y}));
        divider->update();
        made.left = roomAt({40, 72});
        made.lower = roomAt({150, y / 2.0});
        made.upper = roomAt({150, (y + 144.0) / 2.0});
        return made;
    }
    std::vector<std::unique_ptr<polyLineS>> outlineOf(const room& r, uint16_t flags, int32_t height = 16)
    {
        std::vector<std::unique_ptr<polyLineS>> pieces;
        r.buildOutline(height, pieces, flags, nullptr, 0);
        return pieces;
    }
};

const roomLine& recordOf(const polyLine& outline, int32_t i)
{
    return static_cast<const roomLine&>(outline.getLine(i).getRoomLineOrDefault());
}

double shoelaceOf(const polyLine& outline)
{
    std::vector<Location2> corners;
    outline.getVertices(corners);
    double twice = 0.0;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        twice += corners[i].x * corners[j].y - corners[j].x * corners[i].y;
    }
    return twice / 2.0;
}

TEST_F(OutlineFloor, FourPlainWallsGiveOneOutlineOfFourEdgesAlongTheirInnerFaces)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    const auto pieces = outlineOf(*inside, 0);
    ASSERT_EQ(pieces.size(), 1u);
    polyLine& outline = *pieces.front();
    ASSERT_EQ(outline.numEdges(), 4);
    EXPECT_TRUE(outline.isClosed());
    std::vector<const lobject*> owners;
    for (int32_t i = 0; i < 4; ++i) {
        const roomLine& record = recordOf(outline, i);
        owners.push_back(record.getSource());
        EXPECT_TRUE(record.getSide() == 0 || record.getSide() == 1);
        EXPECT_EQ(record.getFlags(), 0);
        EXPECT_EQ(record.getFlags2(), 0);
        const Wall* wall = dynamic_cast<const Wall*>(record.getSource());
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(record.getWallIndex(), wall->getPlanIndex());
        // Every edge lies on its wall's face, half the thickness off the
        // centre line, towards the room.
        const Location2 middle = outline.getLine(i).getPosition();
        EXPECT_NEAR(std::fabs(wall->getSignedDistance(middle)), 3.0, 1e-9);
    }
    for (Wall* wall : walls) {
        EXPECT_EQ(std::count(owners.begin(), owners.end(), wall), 1);
    }
    EXPECT_NEAR(shoelaceOf(outline), 186.0 * 138.0, 1e-6);
    EXPECT_NEAR(outline.getSignedArea(), 186.0 * 138.0, 1e-6);
    // The room's numbers come from that outline.
    EXPECT_NEAR(inside->getInteriorArea(), 186.0 * 138.0, 1e-6);
}

TEST_F(OutlineFloor, TheLayoutsAreasAreTheShoelaceOfTheirInnerFaceOutlines)
{
    struct Layout {
        const char* name;
        std::vector<Location2> corners;
        Location2 inside;
        double area;
        double perimeter;
    };
    const std::vector<Layout> layouts = {
        {"rectangle", {{0, 0}, {240, 0}, {240, 120}, {0, 120}}, {120, 60}, 234.0 * 114.0, 2.0 * (234.0 + 114.0)},
        {"L", {{0, 0}, {240, 0}, {240, 120}, {120, 120}, {120, 240}, {0, 240}}, {60, 60}, 234.0 * 114.0 + 114.0 * 120.0,
         234.0 + 114.0 + 120.0 + 120.0 + 114.0 + 234.0},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WallPlan plan;
        plan.loop(layout.corners);
        room* r = plan.floor->findRoomAt(layout.inside, -1, nullptr);
        ASSERT_NE(r, nullptr);
        std::vector<std::unique_ptr<polyLineS>> pieces;
        r->buildOutline(16, pieces, 0x4, nullptr, 0);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), layout.area, 1e-6);
        EXPECT_NEAR(r->getInteriorArea(), layout.area, 1e-6);
        EXPECT_NEAR(pieces.front()->getPerimeter(), layout.perimeter, 1e-6);
    }
}

TEST_F(OutlineFloor, WallsThatBoundNoRoomSurfaceGiveOpenEdges)
{
    struct Case {
        const char* name;
        void (*make)(Wall&);
        int32_t height;
        bool open;
    };
    const std::vector<Case> cases = {
        {"invisible", [](Wall& w) { w.setInvisible(true); }, 16, true},
        {"railing without the wall flag", [](Wall& w) { w.setRailing(true); }, 16, true},
        {"solid railing at floor level",
         [](Wall& w) {
             w.setRailing(true);
             w.setRailingFlags(0x4);
         },
         16, false},
        {"solid railing more than 4 in below the height",
         [](Wall& w) {
             w.setRailing(true);
             w.setRailingFlags(0x4);
             w.setRailingHeight(36 * 16);
         },
         (36 + 5) * 16, true},
        {"beam far above the floor", [](Wall& w) { w.setBeam(true); }, 16, true},
        {"plain wall", [](Wall&) {}, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallPlan plan;
        const std::vector<Wall*> walls = plan.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
        room* r = plan.floor->findRoomAt({96, 72}, -1, nullptr);
        ASSERT_NE(r, nullptr);
        c.make(*walls[0]);
        std::vector<std::unique_ptr<polyLineS>> pieces;
        r->buildOutline(c.height, pieces, 0, nullptr, 0);
        ASSERT_FALSE(pieces.empty());
        const polyLine& outline = *pieces.front();
        int open = 0;
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            const roomLine& record = recordOf(outline, i);
            if ((record.getFlags() & RoomLineFlag::kOpen) != 0) {
                ++open;
                EXPECT_EQ(record.getSource(), walls[0]);
            }
        }
        EXPECT_EQ(open, c.open ? 1 : 0);
    }
    // A beam is open only where it hangs more than 4 in above the outline
    // height: 5 in below the ceiling open, 3 in below closed.
    WallPlan plan;
    const std::vector<Wall*> walls = plan.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* r = plan.floor->findRoomAt({96, 72}, -1, nullptr);
    ASSERT_NE(r, nullptr);
    walls[0]->setBeam(true);
    const double ceiling = r->getCeilingElevation();
    for (const double below : {5.0, 3.0}) {
        std::vector<std::unique_ptr<polyLineS>> pieces;
        r->buildOutline(int32_t(std::lround((ceiling - below) * 16)), pieces, 0, nullptr, 0);
        ASSERT_FALSE(pieces.empty());
        int open = 0;
        for (int32_t i = 0; i < pieces.front()->numEdges(); ++i) {
            open += (recordOf(*pieces.front(), i).getFlags() & RoomLineFlag::kOpen) != 0;
        }
        EXPECT_EQ(open, below > 4.0 ? 1 : 0) << below << " in below a ceiling at " << ceiling;
    }
}

// A door in the bottom wall of the rectangle, 36 wide at x = 96.
door* addDoor(Wall& wall, bool withSymbol)
{
    auto* made = new door(nullptr);
    made->setWidth(36.0);
    made->setPositionAlong(96.0);
    made->setTopHeight(80 * 16);
    made->setBottomHeight(0);
    made->setWall(&wall);
    // Any symbol will do: only whether the door has one counts.
    static int someSymbol = 0;
    made->setSymbolPtr(withSymbol ? reinterpret_cast<baseSymbol*>(&someSymbol) : nullptr);
    wall.getOpeningList().push_back(made);
    return made;
}

// The stretches of the outline's edges along the bottom wall (y = 3) that
// are open and those that are not, as x ranges.
struct BottomStretches {
    std::vector<std::pair<double, double>> open, closed;
};

BottomStretches bottomStretchesOf(const polyLine& outline)
{
    BottomStretches found;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const pvector line = outline.getLine(i).getPvector();
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        if (std::fabs(a.y - 3.0) > 1e-6 || std::fabs(b.y - 3.0) > 1e-6) {
            continue;
        }
        const bool open = (recordOf(outline, i).getFlags() & 0x20) != 0;
        (open ? found.open : found.closed).emplace_back(std::min(a.x, b.x), std::max(a.x, b.x));
    }
    return found;
}

TEST_F(OutlineFloor, AWallLowerThanTheOutlineHeightLeavesTheRoomOpenOverIt)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    // The bottom wall stands 36 in high all along.
    walls[0]->getHeightSegments() = {WallHeightSegment(1, 36.0, 36.0)};
    walls[0]->getHeightSegments().front().setPosition(0, 0.0);
    walls[0]->getHeightSegments().front().setPosition(1, 192.0);
    {
        // At 48 in its whole edge is open; at 30 in, within its height, not.
        // (Room outline polylines keep edges of different marks apart.)
        const auto high = outlineOf(*inside, 0x104, 48 * 16);
        ASSERT_EQ(high.size(), 1u);
        const BottomStretches above = bottomStretchesOf(*high.front());
        ASSERT_EQ(above.open.size(), 1u);
        EXPECT_TRUE(above.closed.empty());
        EXPECT_NEAR(above.open.front().first, 3.0, 1e-6);
        EXPECT_NEAR(above.open.front().second, 189.0, 1e-6);
        // Left out of the perimeter.
        double counted = 0.0;
        for (int32_t i = 0; i < high.front()->numEdges(); ++i) {
            counted += high.front()->getLine(i).getEffectiveLength();
        }
        EXPECT_NEAR(counted, 2.0 * 138.0 + 186.0, 1e-6);
        const auto low = outlineOf(*inside, 0x104, 30 * 16);
        ASSERT_EQ(low.size(), 1u);
        const BottomStretches within = bottomStretchesOf(*low.front());
        EXPECT_TRUE(within.open.empty());
        ASSERT_EQ(within.closed.size(), 1u);
    }
    // Sloping from 0 at its start to 96 in at its end: at 48 in the edge
    // along it is open from the corner to where the wall reaches 47 in
    // (x = 94), split there, the rest closed.
    walls[0]->getHeightSegments().front().setHeight(0, 0.0);
    walls[0]->getHeightSegments().front().setHeight(1, 96.0);
    const RoomWallSide* link = nullptr;
    for (const auto& each : inside->getWallSides()) {
        if (each->wall == walls[0]) {
            link = each.get();
        }
    }
    ASSERT_NE(link, nullptr);
    OutlineEdges edges(1);
    edges[0].a = {3, 3};
    edges[0].b = {189, 3};
    edges[0].wall = walls[0];
    EXPECT_EQ(markLowWallEdge(edges, 0, *link, 48.0), 1);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(edges[0].isOpen());
    EXPECT_TRUE(edges[0].noPerimeter);
    EXPECT_FALSE(edges[1].isOpen());
    EXPECT_NEAR(edges[0].b.x, 94.0, 1e-9);
    EXPECT_NEAR(edges[1].a.x, 94.0, 1e-9);
    EXPECT_NEAR(edges[1].b.x, 189.0, 1e-9);
    // Running the other way the low piece is the edge's end.
    OutlineEdges back(1);
    back[0].a = {189, 3};
    back[0].b = {3, 3};
    EXPECT_EQ(markLowWallEdge(back, 0, *link, 48.0), 1);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].isOpen());
    EXPECT_TRUE(back[1].isOpen());
    // Below 1 in past the start nothing is low: nothing changes.
    OutlineEdges level(1);
    level[0].a = {3, 3};
    level[0].b = {189, 3};
    EXPECT_EQ(markLowWallEdge(level, 0, *link, 2.0), -1);
    EXPECT_EQ(level.size(), 1u);
    EXPECT_FALSE(level[0].isOpen());
}

TEST_F(OutlineFloor, AWallSteppingBelowTheHeightKeepsItsOpenStretchApartInEveryOutlineAndOutOfThePerimeter)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    // The bottom wall slopes from 0 at its start to 96 in at its end: at
    // 48 in the room is open over it up to x = 94.
    walls[0]->getHeightSegments() = {WallHeightSegment(1, 0.0, 96.0)};
    walls[0]->getHeightSegments().front().setPosition(0, 0.0);
    walls[0]->getHeightSegments().front().setPosition(1, 192.0);
    // Plain outlines (area callers) and room outline polylines alike.
    for (const uint16_t flags : {uint16_t(0x4), uint16_t(0x104), uint16_t(0x100)}) {
        SCOPED_TRACE(flags);
        const auto pieces = outlineOf(*inside, flags, 48 * 16);
        ASSERT_EQ(pieces.size(), 1u);
        const BottomStretches bottom = bottomStretchesOf(*pieces.front());
        ASSERT_EQ(bottom.open.size(), 1u);
        ASSERT_EQ(bottom.closed.size(), 1u);
        EXPECT_NEAR(bottom.open.front().first, 3.0, 1e-6);
        EXPECT_NEAR(bottom.open.front().second, 94.0, 1e-6);
        EXPECT_NEAR(bottom.closed.front().first, 94.0, 1e-6);
        EXPECT_NEAR(bottom.closed.front().second, 189.0, 1e-6);
        // The perimeter counts the closed stretch only.
        EXPECT_NEAR(pieces.front()->getPerimeter(), 2.0 * 138.0 + 186.0 + 95.0, 1e-6);
        EXPECT_NEAR(pieces.front()->sumEdges(), 2.0 * 138.0 + 2.0 * 186.0, 1e-6);
    }
    // Standing 36 in high all along, the wall leaves the whole edge open at
    // 48 in: the perimeter has three sides.
    walls[0]->getHeightSegments().front().setHeight(0, 36.0);
    walls[0]->getHeightSegments().front().setHeight(1, 36.0);
    const auto open = outlineOf(*inside, 0x104, 48 * 16);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NEAR(open.front()->getPerimeter(), 2.0 * 138.0 + 186.0, 1e-6);
}

TEST_F(OutlineFloor, DoorsMakeRecessesOnlyWhenAskedAndDeepOnlyWithASymbol)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    std::unique_ptr<door> plainDoor(addDoor(*walls[0], false));

    // Without flag 0x1 nothing changes.
    EXPECT_EQ(outlineOf(*inside, 0x4).front()->numEdges(), 4);
    // A plain door recess has no depth: its jambs vanish and one edge runs
    // across the opening. Doors of other kinds, or with the option bit 0x20,
    // recess into the wall (right through it, the outer loop lying across).
    struct Kind {
        int32_t kind;
        uint8_t options;
        bool recess;
    };
    const Kind kinds[] = {{door::kKindDoorway, 0, false}, {door::kKindHinged, 0, false},
                          {door::kKindDoubleHinged, 0, false}, {door::kKindSliding, 0, false},
                          {door::kKindPocket, 0, true},          {door::kKindBifold, 0, true},
                          {door::kKindHinged, 0x20, true}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        SCOPED_TRACE(int(k.options));
        plainDoor->setDoorKind(k.kind);
        plainDoor->setThirdOptions(k.options);
        const auto pieces = outlineOf(*inside, 0x1);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces.front()->numEdges(), k.recess ? 8 : 4);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), 186.0 * 138.0 + (k.recess ? 36.0 * 6.0 : 0.0), 1e-6);
    }
    walls[0]->getOpeningList().clear();
    std::unique_ptr<door> symbolDoor(addDoor(*walls[0], true));
    const auto pieces = outlineOf(*inside, 0x1);
    ASSERT_EQ(pieces.size(), 1u);
    const polyLine& outline = *pieces.front();
    int recess = 0;
    int back = 0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const roomLine& record = recordOf(outline, i);
        if ((record.getFlags() & RoomLineFlag::kRecess) != 0) {
            ++recess;
            EXPECT_EQ(record.getSource(), symbolDoor.get());
        }
        if ((record.getFlags() & RoomLineFlag::kRecessBack) != 0) {
            ++back;
        }
    }
    EXPECT_EQ(recess, 3);
    EXPECT_EQ(back, 1);
    // Half the wall, doubled towards the outer loop across: 6 deep, right
    // through the wall.
    EXPECT_NEAR(shoelaceOf(outline), 186.0 * 138.0 + 36.0 * 6.0, 1e-6);
    walls[0]->getOpeningList().clear();
}

// The edges of an outline that cross the opening (0x04), as their records
// and lines.
std::vector<std::pair<roomLine, pvector>> crossingsOf(const polyLine& outline)
{
    std::vector<std::pair<roomLine, pvector>> found;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const roomLine& record = recordOf(outline, i);
        if ((record.getFlags() & RoomLineFlag::kCrossing) != 0 && (record.getFlags() & RoomLineFlag::kOpen) != 0) {
            found.emplace_back(record, outline.getLine(i).getPvector());
        }
    }
    return found;
}

TEST_F(OutlineFloor, TheStretchAcrossADoorReachesPastItsWidthByTheJambDepthOnTheRoomsSide)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    std::unique_ptr<door> d(addDoor(*walls[0], false));
    // Jamb offsets of frame and trim in sixteenths: 1 1/2 + 1/2 in on side
    // 0, 4 + 1 in on side 1.
    d->setSideOffsets(0, 24, 8);
    d->setSideOffsets(1, 64, 16);
    struct Case {
        bool jambs;
        double depth[2];
    };
    for (const Case& c : {Case{true, {2.0, 5.0}}, Case{false, {0.0, 0.0}}}) {
        d->setJamb(0, c.jambs);
        d->setJamb(1, c.jambs);
        const auto pieces = outlineOf(*inside, 0x40);
        ASSERT_EQ(pieces.size(), 1u);
        const auto across = crossingsOf(*pieces.front());
        ASSERT_EQ(across.size(), 1u) << "jambs " << c.jambs;
        const roomLine& record = across.front().first;
        EXPECT_EQ(record.getSource(), d.get());
        const pvector& line = across.front().second;
        const double lo = std::min(line.getStart().x, line.getEndPoint(ENDV).x);
        const double hi = std::max(line.getStart().x, line.getEndPoint(ENDV).x);
        const double depth = c.depth[record.getSide() != 0 ? 1 : 0];
        EXPECT_NEAR(lo, 78.0 - depth, 1e-9) << "jambs " << c.jambs;
        EXPECT_NEAR(hi, 114.0 + depth, 1e-9) << "jambs " << c.jambs;
        EXPECT_NEAR(line.getStart().y, 3.0, 1e-9);
    }
    walls[0]->getOpeningList().clear();
}

TEST_F(OutlineFloor, AnOpenEdgeAcrossAnUncasedDoorOfTwoSizesMovesIntoItsWall)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    std::unique_ptr<door> d(addDoor(*walls[0], false));
    // The room across the bottom wall is the outer loop: an edge that moves
    // goes to the far face, y = -3, a notch 36 by 6 out of the room.
    struct Case {
        int16_t sizes;
        int16_t casedSide;  // -1 none
        double y;
        double area;
    };
    const double plain = 186.0 * 138.0;
    for (const Case& c : {Case{2, -1, -3.0, plain + 36.0 * 6.0}, Case{3, -1, -3.0, plain + 36.0 * 6.0},
                          Case{1, -1, 3.0, plain}, Case{0, -1, 3.0, plain}, Case{2, 0, 3.0, plain},
                          Case{2, 1, 3.0, plain}}) {
        d->setSizeCount(c.sizes);
        d->setCasing(0, c.casedSide == 0, c.casedSide == 0 ? 48 : 0);
        d->setCasing(1, c.casedSide == 1, c.casedSide == 1 ? 48 : 0);
        const auto pieces = outlineOf(*inside, 0x42);
        ASSERT_EQ(pieces.size(), 1u);
        const auto across = crossingsOf(*pieces.front());
        ASSERT_EQ(across.size(), 1u) << "sizes " << c.sizes << " cased " << c.casedSide;
        const pvector& line = across.front().second;
        EXPECT_NEAR(line.getStart().y, c.y, 1e-9) << "sizes " << c.sizes << " cased " << c.casedSide;
        EXPECT_NEAR(std::fabs(line.getVector().dx) * line.getLength(), 36.0, 1e-9);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), c.area, 1e-6) << "sizes " << c.sizes << " cased " << c.casedSide;
    }
    walls[0]->getOpeningList().clear();
}

// A bay or a bow window standing out of the room's wall: the outline leaves
// the wall's face at the window's footprint and follows it round, its sides
// marked as the window's (bay 0x08, bow 0x10) and the window their source;
// a bow holding no door is open only at outline height 0; a footprint on
// the wall's other side or a window whose ceiling is below the outline
// height leaves the wall's face as it is.
TEST_F(OutlineFloor, BayAndBowWindowsTakeTheOutlineRoundTheirFootprints)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    const int16_t roomSide = rooms_test::sideOfRoomOn(*inside, walls[0]);
    ASSERT_GE(roomSide, 0);
    // The room's face of the bottom wall is y = 3; the windows stand out of
    // the far face (y = -3) by 24.
    const std::vector<Location2> bayCorners{{60, 3}, {66, -27}, {126, -27}, {132, 3}};
    const double bayArea = (72.0 + 60.0) / 2.0 * 30.0;
    const std::vector<Location2> bowPoints{{60, 3}, {70, -20}, {96, -27}, {122, -20}, {132, 3}};
    // The bow's points, in turn, as the outline adds them below the face.
    double bowArea = 0.0;
    for (size_t i = 0; i + 1 < bowPoints.size(); ++i) {
        bowArea += (bowPoints[i + 1].x - bowPoints[i].x) * ((3.0 - bowPoints[i].y) + (3.0 - bowPoints[i + 1].y)) / 2.0;
    }
    const double plain = 186.0 * 138.0;
    struct Case {
        bool bow;
        bool reversed;    // the footprint listed from its other end
        bool otherSide;   // standing out of the wall's other side
        double ceiling;   // the window's own ceiling over the floor
        int32_t height;   // outline height
        int32_t windowEdges;
        bool open;
        double area;
    };
    const Case cases[] = {
        {false, false, false, 0.0, 16, 3, false, plain + bayArea},
        {false, true, false, 0.0, 16, 3, false, plain + bayArea},
        {true, false, false, 0.0, 16, 4, false, plain + bowArea},
        {true, true, false, 0.0, 0, 4, true, plain + bowArea},
        {false, false, true, 0.0, 16, 0, false, plain},
        {false, false, false, 60.0, 60 * 16, 3, false, plain + bayArea},
        {false, false, false, 60.0, 61 * 16, 0, false, plain},
    };
    for (const Case& c : cases) {
        std::unique_ptr<lobject> window;
        BayFootprint* footprint = nullptr;
        if (c.bow) {
            auto made = std::make_unique<bowWindow>(nullptr);
            footprint = made.get();
            window = std::move(made);
        } else {
            auto made = std::make_unique<bayWindow>(nullptr);
            footprint = made.get();
            window = std::move(made);
        }
        std::vector<Location2> points = c.bow ? bowPoints : bayCorners;
        if (c.reversed) {
            std::reverse(points.begin(), points.end());
        }
        footprint->setFootprint(points);
        footprint->setFootprintSide(c.otherSide ? int16_t(1 - roomSide) : roomSide);
        footprint->setFootprintCeiling(c.ceiling);
        walls[0]->getOpeningList().push_back(window.get());
        const auto pieces = outlineOf(*inside, 0x4, c.height);
        walls[0]->getOpeningList().clear();
        ASSERT_EQ(pieces.size(), 1u) << "bow " << c.bow << " height " << c.height;
        const polyLine& outline = *pieces.front();
        int windowEdges = 0;
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            const roomLine& record = recordOf(outline, i);
            const uint8_t mark = c.bow ? RoomLineFlag::kBowEdge : RoomLineFlag::kBayEdge;
            if ((record.getFlags() & (RoomLineFlag::kBowEdge | RoomLineFlag::kBayEdge)) != 0) {
                ++windowEdges;
                EXPECT_EQ(record.getFlags() & (RoomLineFlag::kBowEdge | RoomLineFlag::kBayEdge), mark);
                EXPECT_EQ(record.getSource(), window.get());
                EXPECT_EQ((record.getFlags() & RoomLineFlag::kOpen) != 0, c.open) << "height " << c.height;
            }
        }
        EXPECT_EQ(windowEdges, c.windowEdges) << "bow " << c.bow << " height " << c.height;
        EXPECT_EQ(outline.numEdges(), 4 + (c.windowEdges > 0 ? c.windowEdges + 1 : 0));
        EXPECT_NEAR(shoelaceOf(outline), c.area, 1e-6) << "bow " << c.bow << " height " << c.height;
    }
}

TEST_F(OutlineFloor, NearlyStraightJointsTakeTheFaceEndNotAFarIntersection)
{
    // 4 and 6 inch walls meeting end to end with a bend of one degree.
    auto* a = wall({0, 0}, {120, 0}, false);
    a->setThickness(4.0);
    const double bend = M_PI / 180.0;
    auto* b = wall({120, 0}, {120 + 120 * std::cos(bend), 120 * std::sin(bend)}, false);
    b->setThickness(6.0);
    const Location2 corner = getSideCorner(*a, 0, *b, 0, {120, 0});
    // The faces meet about 57 in from the joint; the corner stays at the
    // end of a's face.
    EXPECT_NEAR(corner.x, 120.0, 1e-9);
    EXPECT_NEAR(std::fabs(corner.y), 2.0, 1e-9);
    // Walls at a right angle meet at their faces' intersection.
    auto* c = wall({0, 0}, {0, 120}, false);
    const Location2 square = getSideCorner(*a, 1, *c, 0, {0, 0});
    EXPECT_NEAR(std::fabs(square.x), 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(square.y), 2.0, 1e-9);
}

TEST(OutlineGaps, AGapOfMoreThanAHundredthOfAnInchGetsAnEdge)
{
    for (const double gap : {0.04, 0.06}) {
        OutlineEdges edges(2);
        edges[0].a = {0, 0};
        edges[0].b = {100, 0};
        edges[1].a = {100 + gap, 0};
        edges[1].b = {0, 0};
        closeOutlineGaps(edges);
        EXPECT_EQ(edges.size(), gap > 0.05 ? 3u : 2u) << gap;
    }
}

TEST_F(OutlineFloor, OpenEdgesMoveToTheWallsMiddleOrFarFace)
{
    // Two rooms side by side, split by an invisible wall at x = 96.
    rectangle();
    Wall* across = splitAt(96, 144);
    room* left = roomAt({40, 72});
    room* right = roomAt({150, 72});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, right);
    across->setInvisible(true);
    auto edgeOnSplit = [&](const polyLine& outline) {
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            if (recordOf(outline, i).getSource() == across) {
                return outline.getLine(i).getPosition().x;
            }
        }
        return -1.0;
    };
    // Between rooms of one level the outline runs along the centre line.
    EXPECT_NEAR(edgeOnSplit(*outlineOf(*left, 0x2).front()), 96.0, 1e-9);
    // Without the adjustment it stays on the face.
    EXPECT_NEAR(edgeOnSplit(*outlineOf(*left, 0).front()), 93.0, 1e-9);
    // Floors 2 in apart: the far face.
    right->setFloorAndCeiling(2.0, 109.0);
    EXPECT_NEAR(edgeOnSplit(*outlineOf(*left, 0x6).front()), 99.0, 1e-9);
}

// Across an invisible wall at x = 96 stand two rooms, split at y = 75,
// just past the middle of the left room's edge on that wall (y = 72). When
// the room across the middle is not valid, the room a twentieth of the
// edge's length further on (y = 78.9) decides: its floor 2 in lower takes
// the edge to the far face.
TEST_F(OutlineFloor, AnOpenEdgeWithNoValidRoomAcrossItsMiddleAsksALittleFurtherOn)
{
    const Halves halves = halvesWithTheRightSplitAt(75);
    ASSERT_TRUE(halves.found());
    halves.split->setInvisible(true);
    halves.upper->setFloorAndCeiling(2.0, 109.0);
    const auto edgeOnSplit = [&]() {
        const auto pieces = outlineOf(*halves.left, 0x6);
        EXPECT_EQ(pieces.size(), 1u);
        double x = -1.0;
        int found = 0;
        for (int32_t i = 0; !pieces.empty() && i < pieces.front()->numEdges(); ++i) {
            if (recordOf(*pieces.front(), i).getSource() == halves.split) {
                x = pieces.front()->getLine(i).getPosition().x;
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
        return x;
    };
    // The lower room across the middle, level with the left room: the
    // centre line.
    EXPECT_NEAR(edgeOnSplit(), 96.0, 1e-9);
    halves.lower->setValid(false);
    EXPECT_NEAR(edgeOnSplit(), 99.0, 1e-9);
    halves.lower->setValid(true);
}

TEST_F(OutlineFloor, ARoomAtAJunctionWithAWallRunningThroughKeepsItsOutline)
{
    // The split wall meets the bottom and top walls in their middles: the
    // free-wall-end pass meets end codes of walls running through there.
    rectangle();
    splitAt(96, 144);
    room* left = roomAt({40, 72});
    ASSERT_NE(left, nullptr);
    const auto pieces = outlineOf(*left, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(shoelaceOf(*pieces.front()), 90.0 * 138.0, 1e-6);
}

TEST_F(OutlineFloor, ContainmentTestsTheFaceOfTheNearestWall)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->containsPoint({96, 72}, nullptr, 1, 0));
    EXPECT_FALSE(inside->containsPoint({96, -20}, nullptr, 1, 0));
    // Inside the bottom wall's thickness on the outer side: only with the
    // allowance.
    EXPECT_FALSE(inside->containsPoint({96, -1}, nullptr, 1, 0));
    EXPECT_TRUE(inside->containsPoint({96, -1}, nullptr, 1, 1));
    // A free wall standing in the room is passed over.
    wall({60, 60}, {130, 60});
    EXPECT_TRUE(inside->containsPoint({96, 62}, nullptr, 1, 0));
}

TEST_F(OutlineFloor, AreaTextsInDisplayUnits)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->setSignedArea(14400.0);
    EXPECT_EQ(inside->getStandardAreaText(), "100 sq ft");
    EXPECT_EQ(formatAreaWithUnit(100.0), "100 sq ft");
    EXPECT_EQ(formatAreaNumber(1234.0), "1234");
    // In a metric document the number is read in hundredths, in square
    // metres.
    UnitSystemGuard metric(true);
    EXPECT_EQ(formatAreaWithUnit(1234.0), "12.34 sq m");
}

TEST_F(OutlineFloor, TheOuterLoopShowsTheFootprintLessTheGarage)
{
    rectangle();
    splitAt(96, 144);
    room* garage = roomAt({150, 72});
    room* outer = nullptr;
    for (room* r : rooms()) {
        if (r->getRoomType() == RoomType::kExterior) {
            outer = r;
        }
    }
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(outer, nullptr);
    const double before = outer->getStandardAreaNumber();
    garage->setRoomTypeChecked(26);
    garage->setSignedArea(200.0 * 144.0);
    EXPECT_NEAR(outer->getStandardAreaNumber(), before - 200.0, 1.0);
}

TEST_F(OutlineFloor, SettingTheSameLabelAgainChangesNothing)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getRoomText(), nullptr);
    inside->setRoomTypeChecked(16);
    inside->refreshLabel();
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "BEDROOM");
    const int32_t id = inside->getRoomTextId();
    const int32_t count = floor->getPicture().getObjectList().size();
    inside->setRoomText(label, true);
    EXPECT_EQ(inside->getRoomText(), label);
    EXPECT_EQ(inside->getRoomTextId(), id);
    EXPECT_EQ(floor->getPicture().getObjectList().size(), count);
}

TEST(OutlineRouting, RoutingFromSideZeroToThreeGivesFourEdges)
{
    cabinet box(Location2(0, 0), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
    OutlineEdges edges;
    const pvector first = getCabinetSide(box, 0).getReversed();
    const pvector last = getCabinetSide(box, 3).getReversed();
    const int count = buildEdgesAroundObject(last.getPointAlong(last.getLength() / 2.0, STARTV), edges, box, 0,
                                             first.getPointAlong(first.getLength() / 2.0, STARTV), 3);
    ASSERT_EQ(count, 4);
    for (const OutlineEdge& edge : edges) {
        EXPECT_EQ(edge.flags & RoomLineFlag::kAroundBox, RoomLineFlag::kAroundBox);
    }
    // The pieces run along sides 0, 2, 1 and 3 in turn.
    const int16_t order[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cabinetSideAgainst(box, edges[size_t(k)].line(), 0.001), order[k]) << k;
    }
}

} // namespace

TEST_F(OutlineFloor, BelowAPonyWallsSplitTheOutlineFollowsItsLowerPartsFace)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    // The bottom wall's lower part is of a wall type 12 thick, split from
    // its main part 40 in above the floor.
    genPlanInfo& info = *document.getGenInfo();
    const int16_t lowerType = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 12.0}, 0));
    walls[0]->getLowerPart().setWallTypeIndex(lowerType);
    ASSERT_TRUE(walls[0]->isPonyWall());
    WallHeightSegment split;
    split.init(WallHeightSegment::kPonySplit, 40.0, 0, 0.0, 192.0);
    walls[0]->getHeightSegments().push_back(split);
    // The wall's faces on the room's side (side 0, where y = -offset).
    const double upperFace = -walls[0]->getLayerLineOffset(0, 100, 1);
    const double lowerFace = -walls[0]->getLayerLineOffset(0, 100, 2);
    ASSERT_GT(std::fabs(upperFace - lowerFace), 0.5);
    const auto lowestY = [](const polyLine& outline) {
        std::vector<Location2> corners;
        outline.getVertices(corners);
        double y = 1e9;
        for (const Location2& p : corners) {
            y = std::min(y, p.y);
        }
        return std::make_pair(y, corners);
    };
    // One inch above the floor: on the lower part's face, the side walls'
    // edges meeting it there.
    const auto below = outlineOf(*inside, 0x104, 16);
    ASSERT_EQ(below.size(), 1u);
    const auto [belowY, belowCorners] = lowestY(*below.front());
    EXPECT_NEAR(belowY, lowerFace, 1e-9);
    int onFace = 0;
    for (const Location2& p : belowCorners) {
        if (std::fabs(p.y - lowerFace) < 1e-9) {
            ++onFace;
            EXPECT_TRUE(std::fabs(p.x - 3.0) < 1e-9 || std::fabs(p.x - 189.0) < 1e-9) << p.x;
        }
    }
    EXPECT_EQ(onFace, 2);
    // Above the split: on the main part's face.
    const auto above = outlineOf(*inside, 0x104, 48 * 16);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_NEAR(lowestY(*above.front()).first, upperFace, 1e-9);
}

TEST_F(OutlineFloor, AnInvisibleRailingIsClosedOnlyWhereTheRoomAcrossStandsAboveTheOutlineHeight)
{
    // The left half, and the right half split again at y = 72; the wall at
    // x = 96 becomes an invisible railing.
    const Halves halves = halvesWithTheRightSplitAt(72);
    ASSERT_TRUE(halves.found());
    Wall* railing = halves.split;
    room* left = halves.left;
    room* lowRight = halves.lower;
    room* highRight = halves.upper;
    railing->setRailing(true);
    railing->setInvisible(true);
    const RoomWallSide* link = nullptr;
    for (const auto& each : left->getWallSides()) {
        if (each->wall == railing) {
            link = each.get();
        }
    }
    ASSERT_NE(link, nullptr);
    // The upper room across stands 60 in up: at a 48 in outline height the
    // railing closes the left room along it and leaves it open along the
    // lower room. The rooms across differ in level, so the split is where
    // the upper room's own edge begins, past the shelf wall's face.
    highRight->setFloorAndCeiling(60.0, 169.0);
    const int32_t level = 48 * 16;
    struct Case {
        Location2 a;
        Location2 b;
        bool firstOpen;
    };
    // The left room's edge runs down the wall; the other way round too.
    for (const Case& c : {Case{{93, 141}, {93, 3}, false}, Case{{93, 3}, {93, 141}, true}}) {
        OutlineEdges edges(1);
        edges[0].a = c.a;
        edges[0].b = c.b;
        edges[0].wall = railing;
        edges[0].flags = RoomLineFlag::kOpen;
        edges[0].noPerimeter = true;
        EXPECT_EQ(splitEdgeAtNeighbourLevels(edges, 0, *link, level, floor), 1u);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(edges[0].isOpen(), c.firstOpen);
        EXPECT_EQ(edges[1].isOpen(), !c.firstOpen);
        EXPECT_EQ(edges[0].noPerimeter, c.firstOpen);
        EXPECT_NEAR(edges[0].b.y, 75.0, 1e-9);
        EXPECT_NEAR(edges[1].a.y, 75.0, 1e-9);
        EXPECT_NEAR(edges[1].b.y, c.b.y, 1e-9);
        EXPECT_NEAR(edges[0].a.x, 93.0, 1e-9);
        EXPECT_NEAR(edges[1].b.x, 93.0, 1e-9);
    }
    // Both rooms across on one floor, the lower one's ceiling at 40 in:
    // split at the wall point itself.
    lowRight->setFloorAndCeiling(0.0, 40.0);
    highRight->setFloorAndCeiling(0.0, 109.0);
    {
        OutlineEdges edges(1);
        edges[0].a = {93, 3};
        edges[0].b = {93, 141};
        EXPECT_EQ(splitEdgeAtNeighbourLevels(edges, 0, *link, level, floor), 1u);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_FALSE(edges[0].isOpen());
        EXPECT_TRUE(edges[1].isOpen());
        EXPECT_NEAR(edges[0].b.y, 72.0, 1e-9);
    }
    // Through the outline build: with both rooms across raised the railing
    // edge is closed; within four inches of their floors, or without any
    // of the flags 0x4c, it is open.
    lowRight->setFloorAndCeiling(60.0, 169.0);
    highRight->setFloorAndCeiling(60.0, 169.0);
    auto railingEdgeOpen = [&](uint16_t flags, int32_t height) {
        const auto pieces = outlineOf(*left, flags, height);
        int found = 0;
        bool open = false;
        for (int32_t i = 0; pieces.size() == 1 && i < pieces.front()->numEdges(); ++i) {
            if (std::fabs(pieces.front()->getLine(i).getPosition().x - 93.0) < 1e-6) {
                ++found;
                open = (recordOf(*pieces.front(), i).getFlags() & 0x20) != 0;
            }
        }
        EXPECT_EQ(found, 1) << flags << " at " << height;
        return open;
    };
    EXPECT_FALSE(railingEdgeOpen(0x104, level));
    EXPECT_TRUE(railingEdgeOpen(0x104, 62 * 16));
    EXPECT_TRUE(railingEdgeOpen(0x100, level));
    // With only the upper room raised, the built outline keeps both pieces
    // of the railing edge: open along the lower room, closed along the
    // upper one.
    lowRight->setFloorAndCeiling(0.0, 109.0);
    for (const uint16_t flags : {uint16_t(0x4), uint16_t(0x104)}) {
        SCOPED_TRACE(flags);
        const auto pieces = outlineOf(*left, flags, level);
        ASSERT_EQ(pieces.size(), 1u);
        std::vector<std::pair<double, bool>> along; // (lower y, open)
        for (int32_t i = 0; i < pieces.front()->numEdges(); ++i) {
            const pvector line = pieces.front()->getLine(i).getPvector();
            if (std::fabs(line.getStart().x - 93.0) < 1e-6 && std::fabs(line.getEndPoint(ENDV).x - 93.0) < 1e-6) {
                along.emplace_back(std::min(line.getStart().y, line.getEndPoint(ENDV).y),
                                   (recordOf(*pieces.front(), i).getFlags() & 0x20) != 0);
            }
        }
        std::sort(along.begin(), along.end());
        ASSERT_EQ(along.size(), 2u);
        EXPECT_TRUE(along[0].second);
        EXPECT_FALSE(along[1].second);
        EXPECT_NEAR(along[1].first, 75.0, 1e-6);
    }
}

TEST_F(OutlineFloor, AJointPointIsFittedOntoTheFaceOfItsEdgesWall)
{
    const std::vector<Wall*> walls = rectangle();
    const int32_t bottom = walls[0]->getPlanIndex();
    // The bottom wall's face towards the room is at y = 3; an edge along it
    // running right, its end point a little off.
    const pvector along(Location2(3, 3), Location2(150, 3));
    Location2 point(150.0, 4.5);
    EXPECT_NE(fitPointToEdgeWall(floor, bottom, along, 1, point), 0);
    EXPECT_NEAR(point.x, 150.0, 1e-9);
    EXPECT_NEAR(point.y, 3.0, 1e-9);
    // The edge along the outer face (running left, room outside): y = -3.
    const pvector outside(Location2(150, -3), Location2(60, -3));
    point = Location2(60.0, -1.0);
    EXPECT_NE(fitPointToEdgeWall(floor, bottom, outside, 1, point), 0);
    EXPECT_NEAR(point.y, -3.0, 1e-9);
    // Past the wall's end the point stays at the end of the face.
    point = Location2(197.0, 3.0);
    EXPECT_NE(fitPointToEdgeWall(floor, bottom, along, 1, point), 0);
    EXPECT_NEAR(point.x, 192.0, 1e-9);
    // Too far from the face, no such wall, no floor: nothing moves.
    for (const auto& [index, from] : {std::pair{bottom, Location2(100, 20)}, std::pair{int32_t(9999), Location2(100, 4)},
                                      std::pair{int32_t(-1), Location2(100, 4)}}) {
        point = from;
        EXPECT_EQ(fitPointToEdgeWall(floor, index, along, 1, point), 0) << index;
        EXPECT_EQ(point, from);
    }
    point = Location2(100, 4);
    EXPECT_EQ(fitPointToEdgeWall(nullptr, bottom, along, 1, point), 0);
}

TEST_F(OutlineFloor, AnOpenEdgeSteppingIntoItsWallClearsTheSurfaceLayerOfTheWallItContinues)
{
    // The bottom is two walls in line: an ordinary one from x = 0 to 96 and
    // an invisible one from 96 to 192.
    const std::vector<Wall*> walls = loop({{0, 0}, {96, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    walls[1]->setInvisible(true);
    // The room's outline steps into the invisible wall where the ordinary
    // one ends; the step lies on x.
    auto stepAt = [&]() {
        const auto pieces = outlineOf(*inside, 0x2);
        double x = -1.0;
        int found = 0;
        for (int32_t i = 0; pieces.size() == 1 && i < pieces.front()->numEdges(); ++i) {
            const Line& line = pieces.front()->getLine(i);
            const Location2 a = line.getEndPoint(STARTV);
            const Location2 b = line.getEndPoint(ENDV);
            if (std::fabs(a.x - b.x) < 1e-9 && a.x > 50 && a.x < 150 && std::max(a.y, b.y) < 10.0) {
                x = a.x;
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
        return x;
    };
    // A wall without a type of its own: at the wall's end.
    EXPECT_NEAR(stepAt(), 96.0, 1e-9);
    // A type whose first layer is half an inch thick: half an inch on.
    genPlanInfo& info = *document.getGenInfo();
    const int16_t typed = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    walls[0]->getMainPart().setWallTypeIndex(typed);
    EXPECT_NEAR(stepAt(), 96.5, 1e-9);
}

namespace {

// A cabinet 24 by 24 in with its back against the bottom wall's inner face
// (y = 3) at x = 88..112, standing from the floor to 36 in, listed on the
// floor.
struct StandingCabinet {
    StandingCabinet(plan* floor, uint8_t kind) : box(Location2(100.0, 27.0), 24 * 16, 24 * 16, 36 * 16, 0, floor)
    {
        box.setKind(kind);
        list = &floor->getCabinets();
        slot = list->size();
        list->setAt(slot, &box);
    }
    ~StandingCabinet() { list->setAt(slot, nullptr); }
    cabinet box;
    SparsePtrArray<cabinet*>* list;
    int32_t slot;
};

// The edges of an outline that are open, cross an object and come from the
// cabinet.
int cabinetCrossingsOf(const polyLine& outline, const cabinet& box)
{
    int found = 0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const roomLine& record = recordOf(outline, i);
        if (record.getSource() == &box && (record.getFlags() & RoomLineFlag::kCrossing) != 0 &&
            (record.getFlags() & RoomLineFlag::kOpen) != 0) {
            ++found;
        }
    }
    return found;
}

TEST_F(OutlineFloor, OnlySoffitsAtTheHeightAreCutOutAndOtherCabinetsSplitOnlyInMoldingMode)
{
    struct Case {
        const char* name;
        uint8_t kind;
        uint16_t flags;
        int32_t height;
        double area;   // of the outline
        int crossings; // open edges across the cabinet
    };
    const double plain = 186.0 * 138.0;
    const std::vector<Case> cases = {
        {"shelf", cabinet::kShelf, 0x4, 16, plain, 0},
        {"shelf in molding mode", cabinet::kShelf, 0x40, 16, plain, 0},
        {"partition", cabinet::kPartition, 0x4, 16, plain, 0},
        {"partition in molding mode", cabinet::kPartition, 0x40, 16, plain, 0},
        {"soffit at its height", cabinet::kSoffit, 0x4, 16, plain - 24.0 * 24.0, 0},
        {"soffit in molding mode", cabinet::kSoffit, 0x40, 16, plain - 24.0 * 24.0, 0},
        {"soffit below the height", cabinet::kSoffit, 0x4, 40 * 16, plain, 0},
        {"base cabinet", cabinet::kBase, 0x4, 16, plain, 0},
        {"base cabinet in molding mode", cabinet::kBase, 0x40, 16, plain, 1},
        {"base cabinet below the height", cabinet::kBase, 0x40, 40 * 16, plain, 0},
    };
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandingCabinet standing(floor, c.kind);
        const auto pieces = outlineOf(*inside, c.flags, c.height);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), c.area, 1e-6);
        EXPECT_EQ(cabinetCrossingsOf(*pieces.front(), standing.box), c.crossings);
        // The edges a soffit cut gives the outline are room lines too.
        for (int32_t i = 0; i < pieces.front()->numEdges(); ++i) {
            EXPECT_EQ(pieces.front()->getLine(i).getUtilityType(), utility::kRoomLine) << i;
        }
    }
}

// A room measures its interior from the outline pieces without copying
// them: its interior area and outline corners must be, bit for bit, those of
// the copies buildOutline hands out at the same height (the largest piece
// first, its curved edges cut into 2 degree chords).
TEST_F(OutlineFloor, ARoomsInteriorAreaAndOutlineAreThoseOfTheOutlineItBuilds)
{
    // A skewed room far from the origin: its corners and area are not whole
    // numbers, and a sum taken another way shows in the last bits. Two
    // walls in line along one side give two edges the outline's clean-up
    // merges into one.
    enum class Walls { kRectangle, kSkewed, kTwoInLine, kHalfDisc };
    const Vector2 kSkewedShift(4999.9, 3001.7);
    struct Case {
        const char* name;
        Walls walls;
        bool soffit;
        size_t corners;
    };
    for (const Case c : {Case{"rectangle", Walls::kRectangle, false, 4}, Case{"skewed", Walls::kSkewed, false, 6},
                         Case{"two walls in line", Walls::kTwoInLine, false, 4},
                         Case{"rectangle with a soffit", Walls::kRectangle, true, 4},
                         Case{"half disc", Walls::kHalfDisc, false, 41}}) {
        SCOPED_TRACE(c.name);
        WallPlan fresh;
        switch (c.walls) {
        case Walls::kRectangle:
            fresh.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
            break;
        case Walls::kSkewed: {
            std::vector<Location2> corners = {{0, 0},      {191.3, 7.1},  {260.2, 80.4},
                                              {203.7, 150.9}, {90.5, 171.7}, {-11.2, 139.4}};
            for (Location2& p : corners) {
                p = p + kSkewedShift;
            }
            fresh.loop(corners);
            break;
        }
        case Walls::kTwoInLine:
            // The wall leaving the join keeps the two walls apart.
            fresh.loop({{0, 0}, {96, 0}, {192, 0}, {192, 144}, {0, 144}});
            fresh.wall({96, 0}, {96, -60});
            break;
        case Walls::kHalfDisc:
            fresh.wall({-120, 0}, {120, 0});
            fresh.arcWall({120, 0}, {-120, 0}, {0, 0});
            break;
        }
        std::unique_ptr<StandingCabinet> standing;
        if (c.soffit) {
            standing = std::make_unique<StandingCabinet>(fresh.floor, cabinet::kSoffit);
        }
        const Location2 at = c.walls == Walls::kHalfDisc ? Location2(0, 60)
                             : c.walls == Walls::kSkewed  ? Location2(96, 100) + kSkewedShift
                                                          : Location2(96, 100);
        room* inside = fresh.floor->findRoomAt(at, -1, nullptr);
        ASSERT_NE(inside, nullptr);
        if (c.walls == Walls::kTwoInLine) {
            ASSERT_EQ(inside->getWallSides().size(), 5u);
        }
        inside->computeOutlineArea(false);
        const int32_t height =
            int32_t(std::lround(getRoomFloorLevel(inside, fresh.floor, true) * gLengthSubdivisions)) + gStepsPerInch;
        std::vector<std::unique_ptr<polyLineS>> pieces;
        inside->buildOutline(height, pieces, 0x4, nullptr, 0);
        ASSERT_FALSE(pieces.empty());
        double area = 0.0;
        for (const auto& piece : pieces) {
            area += piece->getSignedArea();
        }
        EXPECT_EQ(inside->getInteriorArea(), area);
        const std::unique_ptr<polyLineS> straight(pieces.front()->toSegments(2.0, 0.0, DBL_MAX));
        std::vector<Location2> corners;
        straight->getVertices(corners);
        std::reverse(corners.begin(), corners.end());
        ASSERT_EQ(inside->getOutline().size(), corners.size());
        EXPECT_GE(corners.size(), c.corners);
        if (c.walls == Walls::kTwoInLine) {
            EXPECT_EQ(corners.size(), 4u) << "the two edges in line are one";
        }
        for (size_t k = 0; k < corners.size(); ++k) {
            EXPECT_EQ(inside->getOutline()[k].x, corners[k].x) << "corner " << k;
            EXPECT_EQ(inside->getOutline()[k].y, corners[k].y) << "corner " << k;
        }
        if (c.soffit) {
            EXPECT_NEAR(area, 186.0 * 138.0 - 24.0 * 24.0, 1e-6);
        }
    }
}

TEST_F(OutlineFloor, TheOffsetFlagMovesEveryEdgeOutByHalfAFoot)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    const auto pieces = outlineOf(*inside, 0x80);
    ASSERT_EQ(pieces.size(), 1u);
    // 7.5 beyond each inner face: the faces at 3 and 189, 3 and 141.
    double box[4] = {1e9, 1e9, -1e9, -1e9};
    std::vector<Location2> corners;
    pieces.front()->getVertices(corners);
    ASSERT_EQ(corners.size(), 4u);
    for (const Location2& p : corners) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    }
    EXPECT_NEAR(box[0], -4.5, 1e-9);
    EXPECT_NEAR(box[1], -4.5, 1e-9);
    EXPECT_NEAR(box[2], 196.5, 1e-9);
    EXPECT_NEAR(box[3], 148.5, 1e-9);
    EXPECT_NEAR(shoelaceOf(*pieces.front()), 201.0 * 153.0, 1e-6);
}

TEST_F(OutlineFloor, ADoorRecessIsHalfTheWallDeepDoubledTowardsALowerRoomOrAnOpenOne)
{
    struct Case {
        const char* name;
        void (*across)(room&);
        double depth;
    };
    const std::vector<Case> cases = {
        {"a room of the same level", [](room&) {}, 3.0},
        {"a lower room", [](room& r) { r.setFloorAndCeiling(-2.0, 105.0); }, 6.0},
        {"a higher room", [](room& r) { r.setFloorAndCeiling(2.0, 109.0); }, 3.0},
        {"a room of type 7", [](room& r) { r.setRoomTypeChecked(7); }, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallPlan plan;
        plan.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
        Wall* across = plan.splitAt(96, 144);
        room* left = plan.floor->findRoomAt({40, 72}, -1, nullptr);
        room* right = plan.floor->findRoomAt({150, 72}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        c.across(*right);
        door made(nullptr);
        made.setWidth(36.0);
        made.setPositionAlong(72.0);
        made.setTopHeight(80 * 16);
        made.setBottomHeight(0);
        made.setWall(across);
        static int someSymbol = 0;
        made.setSymbolPtr(reinterpret_cast<baseSymbol*>(&someSymbol));
        across->getOpeningList().push_back(&made);
        std::vector<std::unique_ptr<polyLineS>> pieces;
        left->buildOutline(16, pieces, 0x1, nullptr, 0);
        across->getOpeningList().clear();
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), 90.0 * 138.0 + 36.0 * c.depth, 1e-6);
    }
}

// A door with a symbol in the wall between two rooms of one level recesses
// half the wall deep, unless a floor platform across ends within a foot of
// the point 6 in past the door's middle on the room's face (x = 99): then
// the recess reaches that far.
TEST(OutlineDoorRecess, TowardsARoomOfOneLevelItStopsAtTheEdgeOfAFloorPlatformAcross)
{
    struct Case {
        double platformFrom;  // the platform's left edge; none when 0
        bool bulging;         // that edge an arc reaching 2.5 in further left at y = 72
        double depth;
    };
    const Case cases[] = {{0.0, false, 3.0}, {97.5, false, 1.5}, {90.0, false, 9.0}, {86.0, false, 3.0},
                          {97.5, true, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformFrom << " " << c.bulging);
        WallPlan fresh;
        fresh.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
        Wall* across = fresh.splitAt(96, 144);
        room* left = fresh.floor->findRoomAt(Location2(40, 72), -1, nullptr);
        ASSERT_NE(left, nullptr);
        if (c.platformFrom > 0.0) {
            auto* platform = new platForm();
            platform->setFromPoints({{c.platformFrom, 3.0}, {189.0, 3.0}, {189.0, 141.0}, {c.platformFrom, 141.0}}, false,
                                    true);
            if (c.bulging) {
                // Through (x - 2.5, 72): radius (69^2 + 2.5^2) / 5 round a
                // centre to the east.
                const double radius = (69.0 * 69.0 + 2.5 * 2.5) / 5.0;
                ArcGeometry arc;
                arc.setFromPoints({c.platformFrom, 141.0}, {c.platformFrom, 3.0},
                                  {c.platformFrom - 2.5 + radius, 72.0}, 1);
                platform->curveEdge(3, arc);
            }
            platform->recalculate();
            platform->setPlatKind(platForm::kFloor);
            fresh.floor->addPlatform(platform, -1);
        }
        const std::unique_ptr<door> made(addDoor(*across, true));
        made->setPositionAlong(72.0);
        std::vector<std::unique_ptr<polyLineS>> pieces;
        left->buildOutline(16, pieces, 0x1, nullptr, 0);
        across->getOpeningList().clear();
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NEAR(shoelaceOf(*pieces.front()), 90.0 * 138.0 + 36.0 * c.depth, 1e-6);
    }
}

TEST_F(OutlineFloor, AnOpenEdgeBesideTheOuterLoopMovesToTheWallsFarFace)
{
    const std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    walls[0]->setInvisible(true);
    const auto edgeOnWall = [&](const polyLine& outline) {
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            if (recordOf(outline, i).getSource() == walls[0]) {
                return outline.getLine(i).getPosition().y;
            }
        }
        return 1e9;
    };
    EXPECT_NEAR(edgeOnWall(*outlineOf(*inside, 0).front()), 3.0, 1e-9);
    // The room across is the outer loop: the far face, whatever the levels.
    EXPECT_NEAR(edgeOnWall(*outlineOf(*inside, 0x2).front()), -3.0, 1e-9);
    EXPECT_NEAR(edgeOnWall(*outlineOf(*inside, 0x6).front()), -3.0, 1e-9);
}

TEST_F(OutlineFloor, TheWalkThroughOpenWallsGathersAtMostThirtyNineRooms)
{
    // A row of 41 rooms 24 in wide, split by walls that are made invisible.
    const double width = 41 * 24.0;
    loop({{0, 0}, {width, 0}, {width, 48}, {0, 48}});
    std::vector<Wall*> splits;
    for (int k = 1; k < 41; ++k) {
        splits.push_back(splitAt(24.0 * k, 48));
    }
    room* first = roomAt({12, 24});
    ASSERT_NE(first, nullptr);
    std::vector<int32_t> sequences;
    first->collectOpenlyConnectedRooms(sequences, nullptr);
    EXPECT_EQ(sequences.size(), 1u);
    // Open only as far as the fifth room: five.
    for (int k = 0; k < 4; ++k) {
        splits[size_t(k)]->setInvisible(true);
    }
    first->collectOpenlyConnectedRooms(sequences, nullptr);
    EXPECT_EQ(sequences.size(), 5u);
    for (Wall* split : splits) {
        split->setInvisible(true);
    }
    first->collectOpenlyConnectedRooms(sequences, nullptr);
    ASSERT_EQ(sequences.size(), 39u);
    // In walk order, the rooms nearest first.
    EXPECT_EQ(sequences.front(), first->getSequence());
    const room* last = roomAt({24.0 * 38 + 12, 24});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(sequences.back(), last->getSequence());
}

} // namespace

// A wall standing into the room from its bottom wall ends in a free end: the
// outline turns round it by an edge across the end. A wall type whose first
// layer (half an inch) is not its main layer covers that end too: the edge
// stands out by the layer, the stub's faces running on to it.
TEST_F(OutlineFloor, TheEdgeRoundAFreeWallEndStandsOutByTheWallsSurfaceLayer)
{
    std::vector<Wall*> walls = rectangle();
    Wall* stub = branch(walls[0], {96, 0}, {96, 72});
    room* inside = roomAt({48, 72});
    ASSERT_NE(inside, nullptr);
    const auto tipOf = [&](const room& r) {
        const auto pieces = outlineOf(r, 0x104, 16);
        EXPECT_EQ(pieces.size(), 1u);
        std::vector<Location2> corners;
        if (!pieces.empty()) {
            pieces.front()->getVertices(corners);
        }
        double tip = -1e9;
        int near = 0;
        for (const Location2& p : corners) {
            if (std::fabs(p.x - 96.0) < 4.0 && p.y > 36.0) {
                tip = std::max(tip, p.y);
                ++near;
            }
        }
        EXPECT_EQ(near, 2);
        return tip;
    };
    EXPECT_NEAR(tipOf(*inside), 72.0, 1e-9);
    genPlanInfo& info = *document.getGenInfo();
    const int16_t typed = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    stub->getMainPart().setWallTypeIndex(typed);
    EXPECT_NEAR(tipOf(*inside), 72.5, 1e-9);
}

// A door in a curved wall: in molding mode the stretch across it is split
// out of the edge along the wall's face, so the pieces stay on the arc and
// the outline keeps the area it has without the door.
TEST(OutlineCurvedWall, TheStretchAcrossADoorInACurvedWallIsCutAlongTheArc)
{
    WallPlan fresh;
    fresh.wall({-120, 0}, {120, 0});
    Wall* curved = fresh.arcWall({120, 0}, {-120, 0}, {0, 0});
    room* inside = fresh.floor->findRoomAt(Location2(0, 60), -1, nullptr);
    ASSERT_NE(inside, nullptr);
    const auto outline = [&]() {
        std::vector<std::unique_ptr<polyLineS>> pieces;
        inside->buildOutline(16, pieces, 0x40, nullptr, 0);
        EXPECT_EQ(pieces.size(), 1u);
        return pieces.empty() ? nullptr : std::move(pieces.front());
    };
    const auto plain = outline();
    ASSERT_NE(plain, nullptr);
    // Doors at places round the arc: the middle, a third of the way and
    // 60 in; the stretch across each is centred on its place.
    for (const double along : {curved->getLength() / 2.0, curved->getLength() / 3.0, 60.0}) {
        SCOPED_TRACE(along);
        auto* made = new door(nullptr);
        made->setWidth(36.0);
        made->setPositionAlong(along);
        made->setTopHeight(80 * 16);
        made->setBottomHeight(0);
        made->setWall(curved);
        curved->getOpeningList().push_back(made);
        const std::unique_ptr<door> owned(made);
        const auto cut = outline();
        ASSERT_NE(cut, nullptr);
        EXPECT_NEAR(cut->getSignedArea(), plain->getSignedArea(), 1e-6 * std::fabs(plain->getSignedArea()));
        int arcs = 0, openArcs = 0;
        for (int32_t i = 0; i < cut->numEdges(); ++i) {
            const Line& line = cut->getLine(i);
            if (!line.isArc()) {
                continue;
            }
            ++arcs;
            if ((recordOf(*cut, i).getFlags() & RoomLineFlag::kOpen) != 0) {
                ++openArcs;
                // 36 in round the face.
                EXPECT_NEAR(line.getLength(), 36.0, 1e-6);
                // Its middle at the door's turn round the wall's centre.
                const Location2 middle = line.pointAtDistance2(line.getLength() / 2.0, STARTV);
                EXPECT_NEAR(120.0 * std::atan2(middle.y, middle.x), along, 1e-6);
            }
        }
        EXPECT_EQ(arcs, 3);
        EXPECT_EQ(openArcs, 1);
        curved->getOpeningList().clear();
    }
}

namespace {

// A half-round room: a straight wall across the diameter and a curved wall
// of radius 120 round the centre (0, 0), both 6 in thick; the room's faces
// are the line y = 3 and the circle of radius 117.
struct HalfRoundRoom {
    WallPlan plan;
    Wall* curved = nullptr;
    room* inside = nullptr;

    HalfRoundRoom()
    {
        plan.wall({-120, 0}, {120, 0});
        curved = plan.arcWall({120, 0}, {-120, 0}, {0, 0});
        inside = plan.floor->findRoomAt(Location2(0, 60), -1, nullptr);
    }
    // A door 36 in wide in the middle of the curved wall, put in as the
    // program puts openings into walls.
    door* addDoor(int32_t kind)
    {
        auto* made = new door(nullptr);
        made->setWidth(36.0);
        made->setPositionAlong(curved->getLength() / 2.0);
        made->setTopHeight(80 * 16);
        made->setBottomHeight(0);
        made->setDoorKind(kind);
        curved->addOpening(made, 0, false);
        return made;
    }
    std::unique_ptr<polyLineS> outline(uint16_t flags) const
    {
        std::vector<std::unique_ptr<polyLineS>> pieces;
        inside->buildOutline(16, pieces, flags, nullptr, 0);
        EXPECT_EQ(pieces.size(), 1u);
        return pieces.empty() ? nullptr : std::move(pieces.front());
    }
    // The area inside the faces: the circle of radius 117 cut at y = 3.
    static double plainArea()
    {
        const double r = 117.0;
        return r * r * std::acos(3.0 / r) - 3.0 * std::sqrt(r * r - 9.0);
    }
};

} // namespace

// A pocket door in a curved wall recesses right through it (the outer loop
// lies across). The recess's jambs run along the radius; its back runs round
// the wall's centre at the far face, so the room gains the ring sector
// behind the door. An opening not marked as standing in a curved wall gets
// a straight back and loses the circular segment behind that chord.
TEST(OutlineCurvedWall, ADoorRecessInACurvedWallHasAnArcAtItsBack)
{
    const double angle = 36.0 / 117.0;
    const double sector = angle / 2.0 * (123.0 * 123.0 - 117.0 * 117.0);
    const double segment = 123.0 * 123.0 / 2.0 * (angle - std::sin(angle));
    struct Case {
        bool inCurvedWall;
        double area;
    };
    const Case cases[] = {{true, HalfRoundRoom::plainArea() + sector},
                          {false, HalfRoundRoom::plainArea() + sector - segment}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inCurvedWall);
        HalfRoundRoom half;
        ASSERT_NE(half.inside, nullptr);
        const std::unique_ptr<door> made(half.addDoor(door::kKindPocket));
        ASSERT_NE(made->getStateFlags() & 0x2000, 0u);
        if (!c.inCurvedWall) {
            made->setStateFlags(0x2000, false);
        }
        const auto cut = half.outline(0x1);
        ASSERT_NE(cut, nullptr);
        EXPECT_NEAR(std::fabs(cut->getSignedArea()), c.area, 1e-6 * c.area);
        int backs = 0, jambs = 0;
        for (int32_t i = 0; i < cut->numEdges(); ++i) {
            const Line& line = cut->getLine(i);
            const roomLine& record = recordOf(*cut, i);
            if ((record.getFlags() & RoomLineFlag::kRecess) == 0) {
                continue;
            }
            EXPECT_EQ(record.getSource(), made.get());
            // Both ends of every recess edge lie at the door's edges: on
            // the radii at half its width round the face either side of
            // the top.
            for (const Location2& end : {line.getStart(), line.getEndPoint(ENDV)}) {
                EXPECT_NEAR(std::fabs(std::atan2(end.x, end.y)), angle / 2.0, 1e-9);
            }
            if ((record.getFlags() & RoomLineFlag::kRecessBack) == 0) {
                ++jambs;
                EXPECT_FALSE(line.isArc());
                EXPECT_NEAR(line.getLength(), 6.0, 1e-9);
                continue;
            }
            ++backs;
            EXPECT_NEAR(line.getStart().distanceTo(Location2(0, 0)), 123.0, 1e-9);
            EXPECT_NEAR(line.getEndPoint(ENDV).distanceTo(Location2(0, 0)), 123.0, 1e-9);
            ASSERT_EQ(line.isArc(), c.inCurvedWall);
            if (c.inCurvedWall) {
                const auto& arc = static_cast<const cirArc&>(line);
                EXPECT_NEAR(arc.getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
                EXPECT_NEAR(arc.getRadius(), 123.0, 1e-9);
                EXPECT_NEAR(arc.getLength(), 123.0 * angle, 1e-6);
            }
        }
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(jambs, 2);
        half.curved->getOpeningList().clear();
    }
}

// In molding mode the stretch across an opening in a curved wall reaches
// half its width and its jamb depth round the face. An opening that bends
// with the wall has its width along the wall's line, radius 120: on the
// face of radius 117 it reaches 117/120 of that.
TEST(OutlineCurvedWall, TheStretchAcrossAnOpeningThatBendsWithItsWallReachesAsFarAlongTheWallsLine)
{
    struct Case {
        uint32_t state;
        double reach;
    };
    const Case cases[] = {{0x2000, 2.0 * 19.0},
                          {0x4000, 2.0 * 19.0},
                          {0x6000, 2.0 * 19.0 * 117.0 / 120.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HalfRoundRoom half;
        ASSERT_NE(half.inside, nullptr);
        const std::unique_ptr<door> made(half.addDoor(door::kKindHinged));
        made->setStateFlags(0x6000, false);
        made->setStateFlags(c.state, true);
        // A jamb 1 in deep on both sides.
        for (int16_t side = 0; side < 2; ++side) {
            made->setJamb(side, true);
            made->setSideOffsets(side, 16, 0);
        }
        const auto cut = half.outline(0x40);
        ASSERT_NE(cut, nullptr);
        EXPECT_NEAR(std::fabs(cut->getSignedArea()), HalfRoundRoom::plainArea(), 1e-6 * HalfRoundRoom::plainArea());
        int crossings = 0;
        for (int32_t i = 0; i < cut->numEdges(); ++i) {
            const Line& line = cut->getLine(i);
            if ((recordOf(*cut, i).getFlags() & RoomLineFlag::kCrossing) == 0) {
                continue;
            }
            ++crossings;
            EXPECT_TRUE(line.isArc());
            EXPECT_EQ(recordOf(*cut, i).getSource(), made.get());
            EXPECT_NEAR(line.getLength(), c.reach, 1e-6);
            // Evenly about the top of the circle.
            EXPECT_NEAR(line.getStart().x, -line.getEndPoint(ENDV).x, 1e-9);
        }
        EXPECT_EQ(crossings, 1);
        half.curved->getOpeningList().clear();
    }
}
// An invisible curved wall gives an open edge round its face; the
// open-edge adjustment moves it into the wall round the wall's centre (to
// the far face beside the outer loop or a room of another floor level, to
// the middle between rooms of one level), the straight face across the
// room running on to meet it.
TEST(OutlineCurvedWall, AnOpenEdgeAlongACurvedWallMovesIntoItRoundTheWallsCentre)
{
    // The half-round room alone, or with a room round it inside a
    // rectangle 400 by 200 (its bottom wall running on along the diameter).
    struct Case {
        bool roomAround;
        bool floorsApart;
        uint16_t flags;
        double radius;
    };
    const Case cases[] = {{false, false, 0x0, 117.0}, {false, false, 0x2, 123.0}, {true, false, 0x2, 120.0},
                          {true, false, 0x6, 120.0},  {true, true, 0x6, 123.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roomAround << " " << c.floorsApart << " " << c.flags);
        WallPlan plan;
        if (c.roomAround) {
            plan.wall({-200, 0}, {-120, 0}, false);
            plan.wall({120, 0}, {200, 0}, false);
            plan.wall({200, 0}, {200, 200}, false);
            plan.wall({200, 200}, {-200, 200}, false);
            plan.wall({-200, 200}, {-200, 0}, false);
        }
        plan.wall({-120, 0}, {120, 0});
        Wall* curved = plan.arcWall({120, 0}, {-120, 0}, {0, 0});
        room* inside = plan.floor->findRoomAt(Location2(0, 60), -1, nullptr);
        ASSERT_NE(inside, nullptr);
        if (c.roomAround) {
            room* around = plan.floor->findRoomAt(Location2(180, 100), -1, nullptr);
            ASSERT_NE(around, nullptr);
            ASSERT_NE(around, inside);
            if (c.floorsApart) {
                around->setFloorAndCeiling(2.0, 109.0);
            }
        }
        curved->setInvisible(true);
        std::vector<std::unique_ptr<polyLineS>> pieces;
        inside->buildOutline(16, pieces, c.flags, nullptr, 0);
        ASSERT_EQ(pieces.size(), 1u);
        const polyLineS& outline = *pieces.front();
        ASSERT_EQ(outline.numEdges(), 2);
        const double r = c.radius;
        const double reach = std::sqrt(r * r - 9.0);
        int arcs = 0;
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            const Line& line = outline.getLine(i);
            for (const Location2& end : {line.getStart(), line.getEndPoint(ENDV)}) {
                EXPECT_NEAR(std::fabs(end.x), reach, 1e-9);
                EXPECT_NEAR(end.y, 3.0, 1e-9);
            }
            if (!line.isArc()) {
                continue;
            }
            ++arcs;
            EXPECT_EQ(recordOf(outline, i).getSource(), curved);
            EXPECT_NE(recordOf(outline, i).getFlags() & RoomLineFlag::kOpen, 0);
            const auto& arc = static_cast<const cirArc&>(line);
            EXPECT_NEAR(arc.getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
            EXPECT_NEAR(arc.getRadius(), r, 1e-9);
        }
        EXPECT_EQ(arcs, 1);
        const double area = r * r * std::acos(3.0 / r) - 3.0 * reach;
        EXPECT_NEAR(std::fabs(pieces.front()->getSignedArea()), area, 1e-6 * area);
    }
}

// The outer loop of a floor is its first room of type 0, in slot order.
TEST(PlanRoomQueries, TheExteriorRoomIsTheFirstRoomOfTypeZeroInSlotOrder)
{
    WallPlan fresh;
    EXPECT_EQ(fresh.floor->getExteriorRoom(), nullptr);
    fresh.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* inside = fresh.floor->findRoomAt(Location2(96, 72), -1, nullptr);
    ASSERT_NE(inside, nullptr);
    std::vector<room*> all = fresh.rooms();
    ASSERT_EQ(all.size(), 2u);
    room* outer = all[0] == inside ? all[1] : all[0];
    ASSERT_EQ(outer->getRoomType(), RoomType::kExterior);
    EXPECT_EQ(fresh.floor->getExteriorRoom(), outer);
    // With both of type 0 the one in the lower slot answers.
    const int16_t kept = inside->getRoomType();
    inside->setRoomType(RoomType::kExterior);
    EXPECT_EQ(fresh.floor->getExteriorRoom(), all[0]);
    outer->setRoomType(16);
    EXPECT_EQ(fresh.floor->getExteriorRoom(), inside);
    outer->setRoomType(RoomType::kExterior);
    inside->setRoomType(kept);
}

namespace {

// A door that tells whether it has a muntin pattern and counts how often
// the pattern was made again.
struct MuntinCountingDoor : door {
    explicit MuntinCountingDoor(bool pattern) : door(nullptr), withPattern(pattern) {}
    bool hasMuntinData() const override { return withPattern; }
    void rebuildMuntins() override { ++rebuilt; }
    bool withPattern;
    int rebuilt = 0;
};

} // namespace

// Telling the walls' openings makes again the muntin patterns of openings
// that have one and stand in a wall of a plan; a wall outside a plan and an
// opening without a pattern are left alone.
TEST(PlanRoomQueries, TellingTheWallsOpeningsRemakesEachMuntinPatternInThePlan)
{
    WallPlan fresh;
    Wall* inPlan = fresh.wall({0, 0}, {192, 0});
    Wall outside;
    MuntinCountingDoor patterned(true), plain(false), away(true);
    inPlan->getOpeningList() = {&patterned, &plain};
    patterned.setWall(inPlan);
    plain.setWall(inPlan);
    outside.getOpeningList() = {&away};
    away.setWall(&outside);
    EXPECT_EQ(fresh.floor->notifyWallOpenings(), 1);
    EXPECT_EQ(patterned.rebuilt, 1);
    EXPECT_EQ(plain.rebuilt, 0);
    outside.refreshOpeningMuntins();
    EXPECT_EQ(away.rebuilt, 0);
    EXPECT_EQ(fresh.floor->notifyWallOpenings(), 1);
    EXPECT_EQ(patterned.rebuilt, 2);
    inPlan->getOpeningList().clear();
    outside.getOpeningList().clear();
}

namespace {

// A square polyline from (x, y) with sides of the length, of positive area
// or, as a hole, of negative area.
std::unique_ptr<polyLineS> squarePiece(double x, double y, double size, bool hole)
{
    const Location2 corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    auto piece = std::make_unique<polyLineS>();
    piece->setFromPointArray(corners, 4, true);
    piece->fixOrientation();
    if (hole) {
        piece->reverse();
    }
    return piece;
}

} // namespace

// Polygons handed to the room code get a room-line record on every edge, a
// record already there kept; each polygon of negative area becomes a hole of
// the first positive polygon before or after it that holds it, and the list
// closes up in its order. A negative polygon that nothing holds stays.
TEST(RoomLinesAttached, EdgesGetRecordsAndHolesGoIntoTheFirstPolygonHoldingThem)
{
    std::vector<std::unique_ptr<polyLineS>> pieces;
    pieces.push_back(squarePiece(10, 10, 10, true));     // 0: a hole in 1 only
    pieces.push_back(squarePiece(0, 0, 100, false));     // 1
    pieces.push_back(squarePiece(40, 40, 20, false));    // 2: inside 1
    pieces.push_back(squarePiece(45, 45, 5, true));      // 3: in 1 and 2: goes to 1
    pieces.push_back(squarePiece(500, 500, 10, true));   // 4: held by none
    pieces.push_back(squarePiece(200, 0, 50, false));    // 5
    pieces.push_back(squarePiece(210, 10, 10, true));    // 6: a hole in 5
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_EQ(pieces[i]->getSignedArea() < 0.0, i == 0 || i == 3 || i == 4 || i == 6) << i;
    }
    pieces[5]->getLine(0).getOrCreateRoomLine().setFlags(RoomLineFlag::kOpen);
    const roomLine* kept = static_cast<const roomLine*>(pieces[5]->getLine(0).getUtility());
    pieces[5]->getLine(1).getOrCreateWallPolyEdge();
    const polyLineS* outer = pieces[1].get();
    const polyLineS* inner = pieces[2].get();
    const polyLineS* lone = pieces[4].get();
    const polyLineS* far = pieces[5].get();
    const polyLineS* holes[] = {pieces[0].get(), pieces[3].get(), pieces[6].get()};

    attachRoomLines(pieces);

    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].get(), outer);
    EXPECT_EQ(pieces[1].get(), inner);
    EXPECT_EQ(pieces[2].get(), lone);
    EXPECT_EQ(pieces[3].get(), far);
    EXPECT_EQ(outer->countHoles(), 2);
    EXPECT_EQ(outer->getNextLoop(), holes[0]);
    EXPECT_EQ(holes[0]->getNextLoop(), holes[1]);
    EXPECT_EQ(inner->countHoles(), 0);
    EXPECT_EQ(lone->countHoles(), 0);
    EXPECT_FALSE(lone->isContained());
    EXPECT_EQ(far->countHoles(), 1);
    EXPECT_EQ(far->getNextLoop(), holes[2]);
    for (const polyLineS* hole : holes) {
        EXPECT_TRUE(hole->isHole());
    }
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        for (const polyLineS* loop = piece.get(); loop != nullptr; loop = loop->getNextLoop()) {
            for (int32_t i = 0; i < loop->numEdges(); ++i) {
                EXPECT_EQ(loop->getLine(i).getUtilityType(), utility::kRoomLine) << i;
            }
        }
    }
    EXPECT_EQ(far->getLine(0).getUtility(), kept);
    EXPECT_EQ(kept->getFlags(), RoomLineFlag::kOpen);
}
