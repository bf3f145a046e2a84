// The edges of a new section joined where the walls left them: a wall line
// drawn in pieces is one roof edge, stepped edges are joined by a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// The wall option that makes the roof rise as a gable over the wall.
constexpr uint32_t kFullGableWall = 0x2;

// The south wall of a house 480 x 240 drawn in pieces, split where the
// list says (0 < x < 480); one setting may be put on the first piece.
struct PiecedSouthWall : rooms_test::WallPlan {
    PiecedSouthWall(const std::vector<double>& splits, int16_t firstPieceRise, uint32_t firstPieceFlags)
    {
        std::vector<Location2> corners{{0, 0}};
        for (double x : splits) {
            corners.push_back({x, 0});
        }
        for (const Location2& p : std::vector<Location2>{{480, 0}, {480, 240}, {0, 240}}) {
            corners.push_back(p);
        }
        const std::vector<Wall*> walls = loop(corners);
        walls.front()->setDialogLowerPitch(firstPieceRise);
        walls.front()->setWallFlags(walls.front()->getWallFlags() | firstPieceFlags);
        floor->rebuildRooms(1, Document::kCurrentFileVersion);
    }
    size_t planes()
    {
        size_t count = 0;
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            count += plane != nullptr && !plane->isSoffit() ? 1 : 0;
        }
        return count;
    }
    // The section of the house's super room.
    std::unique_ptr<roofSec> section()
    {
        rebuildAllRoofs(document);
        SparsePtrArray<room*>& supers = document.getSuperRoomList();
        for (int32_t i = 0; i < supers.size(); ++i) {
            room* r = supers.getAt(i);
            if (r != nullptr && r->getRoomType() == 200) {
                return std::unique_ptr<roofSec>(makeSectionFromRoom(*r, document));
            }
        }
        return nullptr;
    }
};

// The edges of the section along the south wall's outer face (y = -3);
// breaks of no length between a gable and an eave are not counted.
std::vector<const roofSurf*> southEdges(const roofSec& section)
{
    std::vector<const roofSurf*> found;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        const roofSurf* s = section.surface(i);
        if (s->getLength() > 0.01 && std::fabs(s->getStart().y + 3.0) < 0.01 &&
            std::fabs(s->getEndPoint(ENDV).y + 3.0) < 0.01) {
            found.push_back(s);
        }
    }
    return found;
}

double degreesOfRise(double risePer12)
{
    return std::atan(risePer12 / 12.0) * 180.0 / std::numbers::pi;
}

} // namespace

// A wall line drawn as several walls gives one eave and the house its hip
// roof of four planes; pieces whose walls carry other roof settings (their
// own pitch, a gable) keep edges of their own.
TEST(SectionEdgeJoins, AWallLineDrawnInPiecesIsOneEaveUnlessThePiecesDiffer)
{
    struct Case {
        const char* name;
        std::vector<double> splits;
        int16_t firstRise;
        uint32_t firstFlags;
        size_t southEdges;
        bool hip;
    };
    for (const Case& c : std::vector<Case>{
             {"one wall", {}, 0, 0, 1, true},
             {"two walls in line", {200}, 0, 0, 1, true},
             {"three walls in line", {160, 320}, 0, 0, 1, true},
             {"a short piece first", {40}, 0, 0, 1, true},
             {"the first piece at its own pitch", {200}, 128, 0, 2, false},
             {"the first piece a gable", {200}, 0, kFullGableWall, 2, false},
         }) {
        SCOPED_TRACE(c.name);
        PiecedSouthWall house(c.splits, c.firstRise, c.firstFlags);
        const std::unique_ptr<roofSec> section = house.section();
        ASSERT_NE(section, nullptr);
        const std::vector<const roofSurf*> south = southEdges(*section);
        EXPECT_EQ(south.size(), c.southEdges);
        if (south.size() != c.southEdges) {
            continue;
        }
        int32_t edges = 0;
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            edges += section->surface(i)->getLength() > 0.01 ? 1 : 0;
        }
        EXPECT_EQ(edges, int32_t(3 + c.southEdges));
        // Together the south edges run the whole wall line, end to end.
        double length = 0.0;
        for (const roofSurf* s : south) {
            length += s->getLength();
        }
        EXPECT_NEAR(length, 486.0, 0.01);
        const roofSurf* west = nullptr;
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            if (std::fabs(section->surface(i)->getStart().x + 3.0) < 0.01 &&
                std::fabs(section->surface(i)->getEndPoint(ENDV).x + 3.0) < 0.01) {
                west = section->surface(i);
            }
        }
        ASSERT_NE(west, nullptr);
        if (c.firstRise > 0) {
            // The piece at its own pitch is the one at the west end.
            const roofSurf* own = south.front()->getStart().x < south.back()->getStart().x ? south.front() : south.back();
            EXPECT_NEAR(own->getPitchAngle(), degreesOfRise(8.0), 0.01);
        }
        if ((c.firstFlags & kFullGableWall) != 0) {
            EXPECT_EQ(std::count_if(south.begin(), south.end(), [](const roofSurf* s) { return s->isVertical(); }), 1);
        }
        if (c.hip) {
            house.document.makeAllRoofs(Document::kRoofQuiet);
            EXPECT_EQ(house.planes(), 4u);
        }
    }
}

namespace {

// A clockwise section through the corners (y up: the inside to the right
// of every edge), every edge sloped at 30 degrees unless listed vertical.
std::unique_ptr<roofSec> sectionThrough(const std::vector<std::pair<Location2, Location2>>& edges,
                                        const std::vector<bool>& vertical)
{
    auto section = std::make_unique<roofSec>();
    for (size_t i = 0; i < edges.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(edges[i].first, edges[i].second)));
        surface->setPitchAngle(vertical[i] ? 90.0 : 30.0);
        surface->setSurfFlags(vertical[i] ? roofSurf::kVertical : 0);
        surface->setBaseHeight(100.0);
        surface->setFloor(1);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(100.0);
    return section;
}

bool samePoint(const Location2& a, const Location2& b)
{
    return a.distanceTo(b) < 1e-6;
}

} // namespace

// The joins of two edges one at a time: which edge goes, what the one that
// stays reaches to, where a connector stands.
TEST(SectionEdgeJoins, TwoEdgesJoinByTheirKindAndTheirPlace)
{
    using Join = roofSec::EdgeJoin;
    // West edge up, then the north edge in two pieces, then east and south.
    const Location2 sw{0, 0};
    const Location2 nw{0, 100};
    const Location2 ne{200, 100};
    const Location2 se{200, 0};
    struct Case {
        const char* name;
        Location2 pieceEnd;   // the end of the first north piece
        Location2 pieceStart; // the start of the second north piece
        bool firstVertical;
        bool secondVertical;
        bool curvedFirst;
        Join expected;
        int32_t edgesAfter;
    };
    for (const Case& c : std::vector<Case>{
             {"a short piece goes into the long one after it", {40, 100}, {40, 100}, false, false, false,
              Join::kPreviousMerged, 4},
             {"a short piece after a long one goes into it", {160, 100}, {160, 100}, false, false, false,
              Join::kEdgeMerged, 4},
             {"pieces off line by less than the tolerance", {160, 100}, {160, 100.05}, false, false, false,
              Join::kEdgeMerged, 4},
             {"a gable and an eave in line stay", {100, 100}, {100, 100}, true, false, false, Join::kNone, 5},
             {"a curved piece stays", {160, 100}, {160, 100}, false, false, true, Join::kNone, 5},
             {"a gable stepped out from an eave gets a wall across the step", {100, 100}, {100, 110}, true, false,
              false, Join::kConnectorAdded, 6},
             {"two eaves stepped apart stay", {100, 100}, {100, 110}, false, false, false, Join::kNone, 5},
         }) {
        SCOPED_TRACE(c.name);
        const Location2 secondEnd = c.pieceStart.y != ne.y ? Location2(ne.x, c.pieceStart.y) : ne;
        std::unique_ptr<roofSec> section =
            sectionThrough({{sw, nw}, {nw, c.pieceEnd}, {c.pieceStart, secondEnd}, {secondEnd, se}, {se, sw}},
                           {false, c.firstVertical, c.secondVertical, false, false});
        if (c.curvedFirst) {
            section->surface(1)->setWallIndex(0);
        }
        roofSurf* first = section->surface(1);
        roofSurf* second = section->surface(2);
        EXPECT_EQ(section->joinRoofEdges(1, 2), c.expected);
        EXPECT_EQ(section->numEdges(), c.edgesAfter);
        switch (c.expected) {
        case Join::kPreviousMerged:
            // The second piece stays and reaches back to the first's start.
            EXPECT_EQ(section->surface(1), second);
            EXPECT_TRUE(samePoint(second->getStart(), nw));
            EXPECT_TRUE(samePoint(second->getEndPoint(ENDV), secondEnd));
            EXPECT_TRUE(samePoint(section->surface(0)->getEndPoint(ENDV), nw));
            break;
        case Join::kEdgeMerged:
            EXPECT_EQ(section->surface(1), first);
            EXPECT_TRUE(samePoint(first->getStart(), nw));
            // It meets the east edge where their lines cross.
            EXPECT_NEAR(first->getEndPoint(ENDV).x, 200.0, 1e-6);
            EXPECT_TRUE(samePoint(first->getEndPoint(ENDV), section->surface(2)->getStart()));
            break;
        case Join::kConnectorAdded: {
            const roofSurf* connector = section->surface(2);
            EXPECT_NE(connector, first);
            EXPECT_NE(connector, second);
            EXPECT_TRUE(connector->isVertical());
            EXPECT_EQ(connector->getPitchAngle(), 90.0);
            EXPECT_TRUE(samePoint(connector->getStart(), c.pieceEnd));
            EXPECT_TRUE(samePoint(connector->getEndPoint(ENDV), c.pieceStart));
            EXPECT_EQ(section->surface(3), second);
            break;
        }
        default:
            EXPECT_EQ(section->surface(1), first);
            EXPECT_EQ(section->surface(2), second);
            EXPECT_TRUE(samePoint(first->getEndPoint(ENDV), c.pieceEnd));
            break;
        }
    }
}

// Edges that turn but do not touch are drawn on to where their lines
// cross; edges that touch are left as they are.
TEST(SectionEdgeJoins, TurningEdgesThatDoNotMeetAreDrawnToTheirCrossing)
{
    std::unique_ptr<roofSec> section =
        sectionThrough({{{0, 0}, {0, 90}}, {{10, 100}, {200, 100}}, {{200, 100}, {200, 0}}, {{200, 0}, {0, 0}}},
                       {false, false, false, false});
    EXPECT_EQ(section->joinRoofEdges(0, 1), roofSec::EdgeJoin::kEndsMoved);
    EXPECT_TRUE(samePoint(section->surface(0)->getEndPoint(ENDV), {0, 100}));
    EXPECT_TRUE(samePoint(section->surface(1)->getStart(), {0, 100}));
    EXPECT_EQ(section->joinRoofEdges(1, 2), roofSec::EdgeJoin::kNone);
    EXPECT_TRUE(samePoint(section->surface(1)->getEndPoint(ENDV), {200, 100}));
}

// The walk round the outline joins the pair that closes it too, and leaves
// a triangle its three edges.
TEST(SectionEdgeJoins, TheWalkJoinsRoundTheWholeOutline)
{
    // The south edge in two pieces: the last edge and the first.
    std::unique_ptr<roofSec> square = sectionThrough(
        {{{30, 0}, {0, 0}}, {{0, 0}, {0, 100}}, {{0, 100}, {100, 100}}, {{100, 100}, {100, 0}}, {{100, 0}, {30, 0}}},
        {false, false, false, false, false});
    square->joinEdgesAround();
    ASSERT_EQ(square->numEdges(), 4);
    int32_t south = 0;
    for (int32_t i = 0; i < square->numEdges(); ++i) {
        const roofSurf* s = square->surface(i);
        if (samePoint(s->getStart(), {100, 0}) && samePoint(s->getEndPoint(ENDV), {0, 0})) {
            ++south;
        }
    }
    EXPECT_EQ(south, 1);

    std::unique_ptr<roofSec> triangle = sectionThrough({{{0, 0}, {0, 100}}, {{0, 100}, {100, 0}}, {{100, 0}, {0, 0}}},
                                                       {false, false, false});
    triangle->joinEdgesAround();
    EXPECT_EQ(triangle->numEdges(), 3);
}

// An edge and the edge before or after it meet where their lines cross;
// edges that are not neighbours, or run in parallel, are left.
TEST(SectionEdgeJoins, NeighboursMeetWhereTheirLinesCross)
{
    std::unique_ptr<roofSec> section =
        sectionThrough({{{0, 0}, {0, 90}}, {{10, 100}, {190, 100}}, {{200, 90}, {200, 0}}, {{200, 0}, {0, 0}}},
                       {false, false, false, false});
    EXPECT_FALSE(section->meetNeighbourAt(0, 2)) << "not neighbours";
    EXPECT_TRUE(samePoint(section->surface(0)->getEndPoint(ENDV), {0, 90}));
    EXPECT_TRUE(section->meetNeighbourAt(1, 2));
    EXPECT_TRUE(samePoint(section->surface(1)->getEndPoint(ENDV), {200, 100}));
    EXPECT_TRUE(samePoint(section->surface(2)->getStart(), {200, 100}));
    EXPECT_TRUE(section->meetNeighbourAt(1, 0));
    EXPECT_TRUE(samePoint(section->surface(0)->getEndPoint(ENDV), {0, 100}));
    EXPECT_TRUE(samePoint(section->surface(1)->getStart(), {0, 100}));

    std::unique_ptr<roofSec> parallel =
        sectionThrough({{{0, 0}, {0, 100}}, {{0, 100}, {100, 100}}, {{100, 100}, {100, 0}}, {{100, 0}, {50, 5}},
                        {{50, 5}, {0, 5}}},
                       {false, false, false, false, false});
    EXPECT_FALSE(parallel->meetNeighbourAt(1, 1));
}
