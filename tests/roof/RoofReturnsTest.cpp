// Roof returns: the small planes that turn a roof's eave along its gable
// walls, the eave steps they put into the roof, their rebuild and their
// removal under a dormer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofReturns.h"
#include "roof/dormerBox.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;
using Corners = std::vector<Location2>;

// A house 360 wide whose walls (6 thick) stand on a floor: the eave wall
// along y = 0 and the gable walls at x = 0 and x = 360, each asking for
// returns. Over it one slope of a gable roof: its eave 18 outside the wall
// line at y = -18, its rakes 15 outside the gable walls' lines (12 beyond
// their outer faces), rising at 30 degrees from a height of 100.
struct ReturnHouse : rooms_test::WallPlan {
    Wall* eaveWall = nullptr;
    Wall* leftWall = nullptr;
    Wall* rightWall = nullptr;
    Roof* slope = nullptr;

    void house(int32_t floorIndex = 1)
    {
        plan* roofFloor = floor;
        if (floorIndex != 1) {
            document.setFloorPlan(floorIndex, std::make_unique<plan>(&document));
            floor = document.getFloorPlan(floorIndex);
        }
        eaveWall = wall({0, 0}, {360, 0});
        leftWall = wall({0, 0}, {0, 240});
        rightWall = wall({360, 0}, {360, 240});
        floor = roofFloor;
        for (Wall* gable : {leftWall, rightWall}) {
            gable->setRoofReturnByte(0, 1);
        }
        slope = add(planeOver({{375, -18}, {-15, -18}, {-15, 120}, {375, 120}}, {375, -18}, {-15, -18}, 30.0, 100.0));
    }
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        plane->setDocument(document);
        return plane;
    }
    // The return planes of the floor, left to right.
    std::vector<Roof*> returns()
    {
        std::vector<Roof*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* p = dynamic_cast<Roof*>(objects.getAt(i));
            if (p != nullptr && !p->isSoffit() && (p->getRoofFlags() & roof_returns::kReturnPlane) != 0) {
                found.push_back(p);
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const Roof* a, const Roof* b) { return a->getLine(0).getStart().x < b->getLine(0).getStart().x; });
        return found;
    }
    // A wall length of inches in the divisions the walls store.
    static int32_t divisions(double inches) { return int32_t(std::lround(inches * gStepsPerInch)); }
};

struct RoofReturns : ::testing::Test, ReturnHouse {};

Corners cornersOf(const Roof& plane)
{
    Corners corners;
    for (const Line* edge : plane.getEdges()) {
        corners.push_back(edge->getStart());
    }
    return corners;
}

// The outline runs through the corners in order, each edge ending where the
// next starts.
::testing::AssertionResult hasCorners(const Roof& plane, const Corners& expected)
{
    const Corners got = cornersOf(plane);
    std::string text;
    for (const Location2& p : got) {
        text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }
    if (got.size() != expected.size()) {
        return ::testing::AssertionFailure() << got.size() << " corners:" << text;
    }
    for (size_t i = 0; i < got.size(); ++i) {
        const Location2 end = plane.getLine(int32_t(i)).getEndPoint(ENDV);
        if (got[i].distanceTo(expected[i]) > 1e-9 || end.distanceTo(expected[(i + 1) % got.size()]) > 1e-9) {
            return ::testing::AssertionFailure() << "corner " << i << " of" << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Each gable corner of the slope gets a return: a plane along the rake, 36
// long (the walls' return length), reaching in to the gable wall's outer
// face, its end at the eave cut back square across; it rises from the
// rake at the slope's pitch from the eave's height. Building them again
// gives the same planes, and a gable wall that asks for none gets none.
TEST_F(RoofReturns, GableCornersTurnTheEaveAlongTheGableWalls)
{
    house();
    ASSERT_EQ(roof_returns::rebuildRoofReturns(document), 2);
    const Corners left{{-15, -18}, {-15, 18}, {-3, 18}, {-3, -6}};
    const Corners right{{375, 18}, {375, -18}, {363, -6}, {363, 18}};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const std::vector<Roof*> made = returns();
        ASSERT_EQ(made.size(), 2u);
        EXPECT_TRUE(hasCorners(*made[0], left));
        EXPECT_TRUE(hasCorners(*made[1], right));
        for (Roof* r : made) {
            EXPECT_EQ(r->getBaseline().getPvector().getStart(), r->getLine(0).getStart());
            EXPECT_EQ(r->getBaseline().getPvector().getEndPoint(ENDV), r->getLine(0).getEndPoint(ENDV));
            EXPECT_DOUBLE_EQ(r->getBaseHeight(), 100.0);
            EXPECT_DOUBLE_EQ(r->getPitchAngle(), 30.0);
            EXPECT_NE(r->getRoofFlags() & (1u << 16), 0u) << "the first option is on";
            EXPECT_NE(r->getEdgeRecord(0), nullptr);
            // The plane rises away from the rake.
            EXPECT_GT(r->getHeightAt(-9.0 + (r == made[1] ? 378.0 : 0.0), 0.0, Roof::kReferenceSurface), 100.0);
        }
        // The slope itself keeps its outline.
        EXPECT_TRUE(hasCorners(*slope, {{375, -18}, {-15, -18}, {-15, 120}, {375, 120}}));
        bool changed = false;
        EXPECT_EQ(roof_returns::rebuildRoofReturns(document, &changed), 2);
        EXPECT_TRUE(changed);
    }
    leftWall->setRoofReturnByte(0, 0);
    EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 1);
    ASSERT_EQ(returns().size(), 1u);
    EXPECT_TRUE(hasCorners(*returns()[0], right));
    rightWall->setRoofReturnByte(0, 0);
    EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 0);
    EXPECT_TRUE(returns().empty());
}

// A square corner takes a free eave; a corner turned away from square must
// turn well back (the rake's direction against the eave's below -0.4) and
// its eave must be joined: at 100 degrees there is no return.
TEST_F(RoofReturns, AnOtherThanSquareCornerMustTurnWellBackOverAJoinedEave)
{
    struct Case {
        double lean; // degrees the rake and gable wall lean in from square
        bool freeEave;
        size_t returns;
    };
    const Case cases[] = {{0.0, true, 1}, {0.0, false, 1}, {10.0, false, 0}, {30.0, true, 0}, {30.0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        SCOPED_TRACE(c.freeEave);
        rooms_test::WallPlan here;
        const double phi = c.lean * std::numbers::pi / 180.0;
        const Location2 top(240.0 * std::tan(phi), 240.0);
        here.wall({0, 0}, {360, 0});
        Wall* gable = here.wall({0, 0}, top);
        gable->setRoofReturnByte(0, 1);
        // The rake 15 out from the gable wall's line, from the eave at y =
        // -18 to y = 120.
        const Vector2 w(std::sin(phi), std::cos(phi));
        const Vector2 out(-std::cos(phi), std::sin(phi));
        const auto onRake = [&](double y) {
            const double t = (y - 15.0 * out.dy) / w.dy;
            return Location2(15.0 * out.dx + t * w.dx, y);
        };
        Roof* plane = planeOver({{375, -18}, onRake(-18), onRake(120), {375, 120}}, {375, -18}, {-15, -18}, 30.0, 100.0);
        here.floor->getPicture().addObject(plane);
        plane->setDocument(here.document);
        plane->setEdgeFree(0, c.freeEave ? 1 : 0);
        roof_returns::rebuildRoofReturns(here.document);
        size_t made = 0;
        auto& objects = here.floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* p = dynamic_cast<Roof*>(objects.getAt(i));
            made += p != nullptr && (p->getRoofFlags() & roof_returns::kReturnPlane) != 0 ? 1 : 0;
        }
        EXPECT_EQ(made, c.returns);
    }
}

// The walls are looked for from the top floor down to floor 1: the same
// house on floor 0 gives no return.
TEST_F(RoofReturns, AWallOfTheGroundFloorNeverGivesAReturn)
{
    house(0);
    EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 0);
    EXPECT_TRUE(returns().empty());
    // The same walls drawn again on floor 1 give both.
    eaveWall = wall({0, 0}, {360, 0});
    leftWall = wall({0, 0}, {0, 240});
    rightWall = wall({360, 0}, {360, 240});
    leftWall->setRoofReturnByte(0, 1);
    rightWall->setRoofReturnByte(0, 1);
    EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 2);
}

// A return shorter than its width is made as wide as long, its inner edge
// shrinking to nothing: a triangle. A return with a gable-side piece
// (kind 1) is cut back square at both ends, and folds to a triangle on its
// first edge when shorter than twice its width.
TEST_F(RoofReturns, AShortReturnIsRaisedToItsWidthAndFoldsToATriangle)
{
    struct Case {
        const char* what;
        double inches;
        int32_t kind;
        Corners left;
    };
    const Case cases[] = {
        {"short plain", 6.0, 0, {{-15, -18}, {-15, -6}, {-3, -6}}},
        {"kind 1", 36.0, 1, {{-15, -18}, {-15, 18}, {-3, 6}, {-3, -6}}},
        {"kind 1 folded", 20.0, 1, {{-15, -18}, {-15, 2}, {-5, -8}}},
    };
    house();
    rightWall->setRoofReturnByte(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leftWall->setRoofReturnLength(divisions(c.inches));
        leftWall->setRoofReturnKind(c.kind);
        ASSERT_EQ(roof_returns::rebuildRoofReturns(document), 1);
        ASSERT_EQ(returns().size(), 1u);
        EXPECT_TRUE(hasCorners(*returns()[0], c.left));
    }
}

// With the soffit option the inner edge stops further from the eave (its
// width over the cosine of the slope's turn under a tipped plane), unless
// the slope has level soffits.
TEST_F(RoofReturns, TheSoffitOptionCutsTheInnerEdgeBackFurther)
{
    house();
    rightWall->setRoofReturnByte(0, 0);
    leftWall->setRoofReturnSoffitOption(1);
    for (const bool level : {false, true}) {
        SCOPED_TRACE(level);
        const uint32_t flags = slope->getRoofFlags();
        slope->setRoofFlags(level ? flags | Roof::kLevelSoffits : flags & ~Roof::kLevelSoffits);
        ASSERT_EQ(roof_returns::rebuildRoofReturns(document), 1);
        const Roof& made = *returns()[0];
        ASSERT_EQ(made.numEdges(), 4);
        const Location2 inner = made.getLine(3).getStart();
        EXPECT_DOUBLE_EQ(inner.x, -3.0);
        if (level) {
            EXPECT_DOUBLE_EQ(inner.y, -6.0);
        } else {
            EXPECT_GT(inner.y, -6.0 + 1e-3);
            EXPECT_LT(inner.y, -6.0 + 1.0) << "the cut back is a small part of the width";
        }
    }
}

// A return of the far-side kind (2) runs along the whole gable wall to the
// outer face of the wall that turns away at the wall's far corner. Without
// that wall a return at the start of its edge is a plain one, and one at
// the end of its edge is not made; where another plane comes down over
// its far end, the return ends where it meets that plane.
TEST_F(RoofReturns, AFarSideReturnRunsToTheFarWallOrEndsUnderThePlaneAbove)
{
    struct Case {
        const char* what;
        bool farWall;
        bool planeAbove;
        size_t returns;
        Corners left;
        Corners right;
    };
    // The plane above falls 45 degrees towards +y from a height of 100 at
    // y = 12: it meets the return (rising tan 30 per unit from x = -15)
    // at y = 12 on the rake's line and 12 tan 30 lower at x = -3.
    const double t = std::tan(std::numbers::pi / 6.0);
    const Case cases[] = {
        {"far wall", true, false, 2, {{-15, -18}, {-15, 243}, {-3, 243}, {-3, -6}},
         {{375, 243}, {375, -18}, {363, -6}, {363, 243}}},
        {"no far wall", false, false, 1, {{-15, -18}, {-15, 18}, {-3, 18}, {-3, -6}}, {}},
        {"plane above", false, true, 1, {{-15, -18}, {-15, 12}, {-3, 12 - 12 * t}, {-3, -6}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReturnHouse here;
        here.house();
        for (Wall* gable : {here.leftWall, here.rightWall}) {
            gable->setRoofReturnKind(2);
        }
        if (c.farWall) {
            here.wall({0, 240}, {360, 240});
        }
        if (c.planeAbove) {
            here.add(planeOver({{-20, 30}, {0, 30}, {0, 0}, {-20, 0}}, {-20, 12}, {0, 12}, 45.0, 100.0));
        }
        EXPECT_EQ(roof_returns::rebuildRoofReturns(here.document), int32_t(c.returns));
        const std::vector<Roof*> made = here.returns();
        ASSERT_EQ(made.size(), c.returns);
        EXPECT_TRUE(hasCorners(*made[0], c.left));
        if (c.returns > 1) {
            EXPECT_TRUE(hasCorners(*made[1], c.right));
        }
    }
}

// An eave extension steps the slope's eave out past each rake, a step edge
// running back to the rake, and moves the return out with it; the next
// rebuild takes the steps out before it puts them in again, and once the
// walls ask for no extension the slope has its own outline back.
TEST_F(RoofReturns, AnEaveExtensionStepsTheEaveAndComesOutAgainOnTheNextRebuild)
{
    house();
    for (Wall* gable : {leftWall, rightWall}) {
        gable->setRoofReturnExtension(divisions(6.0));
    }
    const Corners stepped{{381, -18}, {-21, -18}, {-15, -12}, {-15, 120}, {375, 120}, {375, -12}};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 2);
        EXPECT_TRUE(hasCorners(*slope, stepped));
        EXPECT_EQ(slope->getRoofFlags() & (roof_returns::kStepAtEdgeEnd | roof_returns::kStepAtEdgeStart),
                  roof_returns::kStepAtEdgeEnd | roof_returns::kStepAtEdgeStart);
        ASSERT_EQ(returns().size(), 2u);
        EXPECT_TRUE(hasCorners(*returns()[0], {{-21, -18}, {-21, 18}, {-3, 18}, {-3, 0}}));
        EXPECT_TRUE(hasCorners(*returns()[1], {{381, 18}, {381, -18}, {363, 0}, {363, 18}}));
        for (int32_t i = 0; i < slope->numEdges(); ++i) {
            EXPECT_NE(slope->getEdgeRecord(i), nullptr) << i;
        }
    }
    for (Wall* gable : {leftWall, rightWall}) {
        gable->setRoofReturnExtension(0);
    }
    EXPECT_EQ(roof_returns::rebuildRoofReturns(document), 2);
    EXPECT_TRUE(hasCorners(*slope, {{375, -18}, {-15, -18}, {-15, 120}, {375, 120}}));
    EXPECT_EQ(slope->getRoofFlags() & (roof_returns::kStepAtEdgeEnd | roof_returns::kStepAtEdgeStart), 0u);
}

// At the corner's wall vertex no third wall may stand as high as the two;
// an invisible one does not count.
TEST_F(RoofReturns, AThirdHighWallAtTheCornerStopsTheReturn)
{
    struct Case {
        const char* what;
        bool third;
        bool invisible;
        size_t returns;
    };
    const Case cases[] = {{"two walls", false, false, 2}, {"a third", true, false, 1}, {"an invisible third", true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReturnHouse here;
        here.house();
        if (c.third) {
            Wall* third = here.wall({0, 0}, {-60, 0});
            third->setInvisible(c.invisible);
        }
        roof_returns::rebuildRoofReturns(here.document);
        EXPECT_EQ(here.returns().size(), c.returns);
    }
}

// An eave wall of a dormer gives the returns of the dormer's settings when
// its use byte is set, even where the gable wall asks for none, and none
// when it is clear.
TEST_F(RoofReturns, ADormersEaveWallGivesTheDormersReturns)
{
    house();
    leftWall->setRoofReturnByte(0, 0);
    rightWall->setRoofReturnByte(0, 0);
    dormerBox dormer;
    dormer.setReturnLength(divisions(24.0));
    eaveWall->setDormer(&dormer);
    for (const uint8_t use : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(use));
        dormer.setReturnUse(use);
        EXPECT_EQ(roof_returns::rebuildRoofReturns(document), use != 0 ? 2 : 0);
    }
    ASSERT_EQ(returns().size(), 2u);
    EXPECT_TRUE(hasCorners(*returns()[0], {{-15, -18}, {-15, 6}, {-3, 6}, {-3, -6}}));
    eaveWall->setDormer(nullptr);
}

// A dormer takes away the return planes with an eave corner on its ridge
// line (from its plane 1's last baseline edge's end to its plane 3's first
// one's start, in space): a ridge a few units higher takes none.
TEST_F(RoofReturns, ADormerTakesAwayTheReturnsAlongItsRidge)
{
    for (const double ridge : {100.0, 105.0}) {
        SCOPED_TRACE(ridge);
        ReturnHouse here;
        here.house();
        ASSERT_EQ(roof_returns::rebuildRoofReturns(here.document), 2);
        Roof* one = here.add(planeOver({{-60, -30}, {-15, -30}, {-15, -60}, {-60, -60}}, {-60, -30}, {-15, -30}, 30.0, ridge));
        Roof* three = here.add(planeOver({{-15, 30}, {-60, 30}, {-60, 60}, {-15, 60}}, {-15, 30}, {-60, 30}, 30.0, ridge));
        dormerBox dormer;
        dormer.setPlane(1, one);
        dormer.setPlane(3, three);
        const bool under = ridge < 101.0;
        EXPECT_EQ(roof_returns::removeReturnsUnderDormer(dormer), under ? 1 : 0);
        const std::vector<Roof*> left = here.returns();
        ASSERT_EQ(left.size(), under ? 1u : 2u);
        EXPECT_GT(left.back()->getLine(0).getStart().x, 300.0) << "the far return stays";
        dormerBox planeless;
        planeless.setPlane(1, one);
        EXPECT_EQ(roof_returns::removeReturnsUnderDormer(planeless), 0);
    }
}

// The document's fascia step builds the returns after the edge analysis,
// and their edges are analysed in turn; building it again keeps two.
TEST_F(RoofReturns, TheFasciaStepBuildsTheReturns)
{
    house();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        document.getGenInfo()->clearFasciaValid();
        ASSERT_TRUE(document.fasciaInvalid());
        document.buildFasciaAndGutters();
        const std::vector<Roof*> made = returns();
        ASSERT_EQ(made.size(), 2u);
        // The edge analysis reached the returns: their inner edges, on no
        // other plane's, are free.
        EXPECT_EQ(made[0]->isEdgeFree(1), 1);
        EXPECT_EQ(made[1]->isEdgeFree(3), 1);
    }
}

// Over a house with Full Gable Walls asking for returns, the roof the
// program builds gets a return at each of its four gable corners from the
// fascia step: at the front left one a plane along the rake (12 past the
// gable wall's outer face) from the eave 21 out, 36 long.
TEST_F(RoofReturns, AGeneratedGableRoofGetsAReturnAtEachGableCorner)
{
    const std::vector<Wall*> walls = loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    for (Wall* gable : {walls[1], walls[3]}) {
        gable->setWallFlags(gable->getWallFlags() | 0x2);
        gable->setRoofReturnByte(0, 1);
    }
    document.getRoofParms().setLength(5, 12 * 16);
    document.makeAllRoofs(Document::kRoofQuiet);
    document.getGenInfo()->clearFasciaValid();
    document.buildFasciaAndGutters();
    const std::vector<Roof*> made = returns();
    ASSERT_EQ(made.size(), 4u);
    bool frontLeft = false;
    for (Roof* r : made) {
        // The edge analysis splits the inner edge where the eave wall meets
        // it: the corners are among the outline's points.
        const Corners points = cornersOf(*r);
        bool all = true;
        for (const Location2& p : Corners{{-15, -21}, {-15, 15}, {-3, 15}, {-3, -9}}) {
            all = all && std::any_of(points.begin(), points.end(), [&](const Location2& q) { return q.distanceTo(p) < 1e-9; });
        }
        frontLeft = frontLeft || (all && std::fabs(std::fabs(r->getArea()) - 12.0 * (36.0 + 24.0) / 2.0) < 1e-6);
        EXPECT_EQ(r->getLine(0).getLength(), 36.0);
        EXPECT_NE(r->getSoffit(0), nullptr) << "the return has its soffit";
    }
    EXPECT_TRUE(frontLeft) << "no return at the front left gable corner";
}
