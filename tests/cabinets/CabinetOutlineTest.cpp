// A cabinet's plan outline (its sides in order, the flat corners cut into
// its front, its moves onto what stands against it) and the filler strips
// the materials list counts between the outline and those neighbours.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/SnapAlgorithm.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kCabinetRows = 15;

std::vector<Location2> startsOf(const polyLine& outline)
{
    std::vector<Location2> points;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        points.push_back(outline.getLine(i).getBox().getStart());
    }
    return points;
}

void expectPoints(const std::vector<Location2>& seen, const std::vector<Location2>& expected)
{
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(seen[i].y, expected[i].y, 1e-9) << i;
    }
}

struct OutlineFloor : CabinetFloor {
    testing_support::ReportWatch watch{true};
    std::vector<std::unique_ptr<Wall>> walls;

    // Width and depth in inches; the back's middle at (x, 0), facing +y.
    cabinet* add(uint8_t kind, int32_t widthInches, double depthInches, double x = 0.0)
    {
        auto* box = new cabinet(kind, info);
        box->setWidth(widthInches * 16);
        box->setDepthLine(pvector(Location2(x, 0), Vector2(0.0, 1.0, depthInches)));
        box->setBottomHeight(0);
        box->setTopHeight(36 * 16);
        box->setFlatCornerWidth(0);
        box->setPlan(floor);
        floor->addCabinet(box);
        return box;
    }
    Wall& wallAlong(const Location2& from, const Location2& to, double thickness)
    {
        walls.push_back(std::make_unique<Wall>());
        walls.back()->setReferenceLine(pvector(from, to));
        walls.back()->setThickness(thickness);
        return *walls.back();
    }
    // The filler rows of a calculated list: size text and count.
    std::vector<std::pair<std::string, int32_t>> fillers()
    {
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.calculate(nullptr, floor, nullptr, false);
        std::vector<std::pair<std::string, int32_t>> rows;
        for (const matRecord& row : list.rows(kCabinetRows)) {
            if (row.getDescription() == "Filler") {
                rows.emplace_back(row.getSize(), row.getCount());
            }
        }
        return rows;
    }
    ~OutlineFloor()
    {
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            if (cabinet* box = floor->getCabinets().getAt(i)) {
                for (int16_t side = 0; side < 4; ++side) {
                    box->setNearWall(side, nullptr);
                }
            }
        }
    }
};

void join(cabinet& first, int16_t firstSide, cabinet& second, int16_t secondSide)
{
    first.setNearWall(firstSide, &second);
    first.setFacingSide(secondSide, firstSide);
    second.setNearWall(secondSide, &first);
    second.setFacingSide(firstSide, secondSide);
}

using Fillers = std::vector<std::pair<std::string, int32_t>>;

} // namespace

// The 36 x 24 box runs round its sides 0, 3, 1, 2 from the back right
// corner; flat corners cut both front corners, unless a corner pilaster
// stands there.
TEST(CabinetOutline, SidesInOrderAndFlatCornersCutIntoTheFront)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    EXPECT_EQ(box->getOutlineSideCodes(), (std::vector<int16_t>{0, 3, 1, 2}));
    expectPoints(startsOf(*box->buildOutlinePolyLine(false)), {{-18, 0}, {-18, 24}, {18, 24}, {18, 0}});

    box->setFlatCornerWidth(2 * 16);
    EXPECT_EQ(box->getOutlineSideCodes(), (std::vector<int16_t>{0, 12, 3, 12, 1, 2}));
    expectPoints(startsOf(*box->buildOutlinePolyLine(false)),
                 {{-18, 0}, {-18, 22}, {-16, 24}, {16, 24}, {18, 22}, {18, 0}});
    box->setPullKind(4, 1);
    EXPECT_EQ(box->getOutlineSideCodes(), (std::vector<int16_t>{0, 3, 1, 2}));
}

// An outline edge is addressed by its side: a side edge gives the whole
// side line (a flat-corner cut shortens the outline edge, not the side), a
// cut gives the outline's own edge, an edge the outline lacks the front.
TEST(CabinetOutline, AnEdgeIsTheLineOfItsSideOrOfItsFlatCornerCut)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    box->setFlatCornerWidth(2 * 16);
    box->invalidateOutline();
    struct Case {
        int32_t edge;
        Location2 from;
        Location2 to;
    };
    const Case cases[] = {
        {0, {-18, 0}, {-18, 24}},  {1, {-18, 22}, {-16, 24}}, {2, {-18, 24}, {18, 24}}, {3, {16, 24}, {18, 22}},
        {4, {18, 24}, {18, 0}},    {5, {18, 0}, {-18, 0}},    {6, {-18, 24}, {18, 24}}, {-1, {-18, 24}, {18, 24}},
    };
    for (const Case& c : cases) {
        const pvector line = box->getEdgeBox(c.edge);
        EXPECT_NEAR(line.getStart().x, c.from.x, 1e-9) << c.edge;
        EXPECT_NEAR(line.getStart().y, c.from.y, 1e-9) << c.edge;
        EXPECT_NEAR(line.getEndPoint(ENDV).x, c.to.x, 1e-9) << c.edge;
        EXPECT_NEAR(line.getEndPoint(ENDV).y, c.to.y, 1e-9) << c.edge;
    }

    // A corner cabinet's third edge is its inner side 4; a stale outline
    // is rebuilt first, so the edges follow the corner's new size.
    cabinet* corner = plan.add(cabinet::kBase, 36, 36.0, 100.0);
    corner->setCorner(true);
    corner->setCornerSize(12.0F);
    corner->invalidateOutline();
    pvector inner = corner->getEdgeBox(2);
    EXPECT_NEAR(inner.getStart().x, 94.0, 1e-9);
    EXPECT_NEAR(inner.getStart().y, 36.0, 1e-9);
    EXPECT_NEAR(inner.getEndPoint(ENDV).y, 12.0, 1e-9);
    corner->setCornerSize(10.0F);
    corner->invalidateOutline();
    inner = corner->getEdgeBox(2);
    EXPECT_NEAR(inner.getStart().x, 92.0, 1e-9);
    EXPECT_NEAR(inner.getEndPoint(ENDV).y, 10.0, 1e-9);
}

// A handle that stands for a side of the box addresses the edges of that
// side of the 3D frame, in the side's own coordinates: across it, then up
// it (along the depth for the top and bottom).
TEST(CabinetOutline, ASideHandleAddressesTheEdgesOfThatSideOfTheBox)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 30, 24.0); // 36 high
    struct Case {
        HandleSide side;
        int32_t edge;
        Location2 start;
        Vector2 along;
    };
    const Case cases[] = {
        {HandleSide::Right, 1, {0, 36}, Vector2(1, 0, 24)},   {HandleSide::Left, 2, {24, 36}, Vector2(0, -1, 36)},
        {HandleSide::Back, 1, {0, 36}, Vector2(1, 0, 30)},    {HandleSide::Front, 3, {30, 0}, Vector2(-1, 0, 30)},
        {HandleSide::Top, 2, {30, 24}, Vector2(0, -1, 24)},   {HandleSide::Bottom, 0, {0, 0}, Vector2(0, 1, 24)},
        {HandleSide::Bottom, 9, {0, 0}, Vector2(0, 1, 24)},   {HandleSide::None, 1, {-15, 24}, Vector2(1, 0, 30)},
    };
    for (const Case& c : cases) {
        const pvector line = box->getEdgeBox(c.side, c.edge);
        const std::string what = std::to_string(int(c.side)) + " edge " + std::to_string(c.edge);
        EXPECT_NEAR(line.getStart().x, c.start.x, 1e-9) << what;
        EXPECT_NEAR(line.getStart().y, c.start.y, 1e-9) << what;
        EXPECT_NEAR(line.getVector().dx, c.along.dx, 1e-9) << what;
        EXPECT_NEAR(line.getVector().dy, c.along.dy, 1e-9) << what;
        EXPECT_NEAR(line.getLength(), c.along.length, 1e-9) << what;
    }

    // Handle edges 0..3 and 21 stand for the four upright sides; a side
    // goes back to its edge, the top and bottom to 7 and 8.
    const std::pair<int32_t, HandleSide> identities[] = {{0, HandleSide::Right}, {1, HandleSide::Left},
                                                         {2, HandleSide::Back},  {3, HandleSide::Front},
                                                         {21, HandleSide::Front}, {4, HandleSide::None},
                                                         {-1, HandleSide::None}};
    for (const auto& [edge, side] : identities) {
        EXPECT_EQ(cabinet::getSideHandleIdentity(edge), side) << edge;
    }
    const std::pair<HandleSide, int16_t> sides[] = {{HandleSide::Right, 0}, {HandleSide::Left, 1},
                                                    {HandleSide::Back, 2},  {HandleSide::Front, 3},
                                                    {HandleSide::Top, 7},   {HandleSide::Bottom, 8},
                                                    {HandleSide::None, 6}};
    for (const auto& [side, code] : sides) {
        EXPECT_EQ(cabinet::sideFromHandleIdentity(side), code) << int(side);
    }
}

// A corner cabinet's outline takes its two inner sides, or its one
// diagonal face.
TEST(CabinetOutline, CornerCabinetsRunRoundTheirLegs)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* corner = plan.add(cabinet::kBase, 36, 36.0);
    corner->setCorner(true);
    corner->setCornerSize(12.0F);
    EXPECT_EQ(corner->getOutlineSideCodes(), (std::vector<int16_t>{0, 3, 4, 5, 1, 2}));
    expectPoints(startsOf(*corner->buildOutlinePolyLine(false)),
                 {{-18, 0}, {-18, 36}, {-6, 36}, {-6, 12}, {18, 12}, {18, 0}});
    corner->setCabinetFlags(corner->getCabinetFlags() | cabinet::kDiagonalCornerFace);
    EXPECT_EQ(corner->getOutlineSideCodes(), (std::vector<int16_t>{0, 3, 4, 1, 2}));
}

// The stored outline is built when asked for and again once stale; a point
// is inside it or not.
TEST(CabinetOutline, TheStoredOutlineIsRebuiltWhenStale)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    EXPECT_TRUE(box->isInsideOutline(Location2(0, 12)));
    EXPECT_FALSE(box->isInsideOutline(Location2(0, 25)));
    EXPECT_FALSE(box->isOutlineStale());
    box->setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 30.0)));
    EXPECT_FALSE(box->isInsideOutline(Location2(0, 27)));
    box->invalidateOutline();
    EXPECT_TRUE(box->isInsideOutline(Location2(0, 27)));
    EXPECT_NEAR(box->getCentre().y, 15.0, 1e-9);
}

// A moved cabinet's centre is where it now stands, though the outline built
// before the move still stood at the old place.
TEST(CabinetOutline, TheCentreOfAMovedCabinetIsWhereItNowStands)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    ASSERT_NE(box->getPlanOutline(), nullptr);
    EXPECT_NEAR(box->getCentre().x, 0.0, 1e-9);
    EXPECT_NEAR(box->getCentre().y, 12.0, 1e-9);
    box->move(Location3(110, -20, 0));
    EXPECT_NEAR(box->getCentre().x, 110.0, 1e-9);
    EXPECT_NEAR(box->getCentre().y, -8.0, 1e-9);
    EXPECT_FALSE(box->isOutlineStale());
    EXPECT_TRUE(box->isInsideOutline(Location2(110, -8)));
}

// The adjusted outline moves an end onto the surface of the wall beside it;
// a slanting wall moves the front and back ends by different amounts.
TEST(CabinetOutline, TheAdjustmentMovesAnEndOntoTheWallSurface)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    // The wall's surface toward the cabinet stands at x = -23.
    box->setNearWall(0, &plan.wallAlong(Location2(-25, -10), Location2(-25, 40), 4.0));
    expectPoints(startsOf(*box->buildOutlinePolyLine(true)), {{-23, 0}, {-23, 24}, {18, 24}, {18, 0}});
    // The plain outline stays as it was.
    expectPoints(startsOf(*box->buildOutlinePolyLine(false)), {{-18, 0}, {-18, 24}, {18, 24}, {18, 0}});
    // A wall without thickness from (-22, -10) to (-28, 50) lies 5 beyond
    // the back end and 7.4 beyond the front end.
    box->setNearWall(0, nullptr);
    box->setNearWall(0, &plan.wallAlong(Location2(-22, -10), Location2(-28, 50), 0.0));
    const std::array<double, 2> moved = box->getOutlineAdjustment(0);
    EXPECT_NEAR(moved[0], 5.0, 1e-9);
    EXPECT_NEAR(moved[1], 7.4, 1e-9);
}

// Strips fill the gaps at the ends: against a wall both the front and the
// back strip, only the front one when the back stands against a wall.
TEST(CabinetFillers, AGapToAWallGivesAFrontAndABackStrip)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* box = plan.add(cabinet::kBase, 36, 24.0);
    box->setNearWall(0, &plan.wallAlong(Location2(-25, -10), Location2(-25, 40), 4.0));
    EXPECT_EQ(plan.fillers(), (Fillers{{"5\"x36\"", 2}}));
    box->setNearWall(2, &plan.wallAlong(Location2(-40, -2), Location2(40, -2), 4.0));
    EXPECT_EQ(plan.fillers(), (Fillers{{"5\"x36\"", 1}}));
    // Less than half an integer step is no strip; a copy lists none.
    box->setNearWall(0, &plan.wallAlong(Location2(-20.02, -10), Location2(-20.02, 40), 4.0));
    EXPECT_EQ(plan.fillers(), Fillers{});
    box->setNearWall(0, &plan.wallAlong(Location2(-25, -10), Location2(-25, 40), 4.0));
    box->setIsCopy(true);
    EXPECT_EQ(plan.fillers(), Fillers{});
}

// Two cabinets with a 4-inch gap between them: the gap is counted once,
// whole, whichever of them shares it.
TEST(CabinetFillers, AGapBetweenTwoCabinetsIsCountedOnceWhole)
{
    UnitSystemGuard units(false);
    struct Case {
        uint8_t first;
        uint8_t second;
    };
    for (const Case c : {Case{cabinet::kBase, cabinet::kBase}, Case{cabinet::kFullHeight, cabinet::kFullHeight},
                         Case{cabinet::kBase, cabinet::kFullHeight}, Case{cabinet::kFullHeight, cabinet::kBase}}) {
        OutlineFloor plan;
        cabinet* left = plan.add(c.first, 36, 24.0);
        cabinet* right = plan.add(c.second, 36, 24.0, 40.0);
        join(*left, 1, *right, 0);
        EXPECT_EQ(plan.fillers(), (Fillers{{"4\"x36\"", 2}})) << int(c.first) << " " << int(c.second);
    }
}

// Of two cabinets sharing a gap, the one listed first lists the whole gap's
// strips and the other none, whichever order they are listed in.
TEST(CabinetFillers, TheFirstCabinetListedTakesTheWholeSharedGap)
{
    UnitSystemGuard units(false);
    for (const bool leftFirst : {true, false}) {
        OutlineFloor plan;
        cabinet* left = plan.add(cabinet::kBase, 36, 24.0);
        cabinet* right = plan.add(cabinet::kBase, 36, 24.0, 40.0);
        join(*left, 1, *right, 0);
        matList list(matColumnSet::reportDefaults(), &plan.document, false);
        const auto strips = [&list] {
            Fillers rows;
            for (const matRecord& row : list.rows(kCabinetRows)) {
                if (row.getDescription() == "Filler") {
                    rows.emplace_back(row.getSize(), row.getCount());
                }
            }
            return rows;
        };
        cabinet* first = leftFirst ? left : right;
        cabinet* second = leftFirst ? right : left;
        first->addMaterialListItems(list);
        EXPECT_EQ(strips(), (Fillers{{"4\"x36\"", 2}})) << leftFirst;
        second->addMaterialListItems(list);
        EXPECT_EQ(strips(), (Fillers{{"4\"x36\"", 2}})) << leftFirst;
    }
}

// Between two cabinets 4 inches apart, two of a sort close half the gap
// each; of a base cabinet and another kind the base cabinet closes it all.
TEST(CabinetOutline, CabinetsShareTheGapBetweenThemByKind)
{
    UnitSystemGuard units(false);
    struct Case {
        uint8_t left;
        uint8_t right;
        double leftMoves;
        double rightMoves;
    };
    for (const Case c : {Case{cabinet::kBase, cabinet::kBase, 2.0, 2.0}, Case{cabinet::kWall, cabinet::kFullHeight, 2.0, 2.0},
                         Case{cabinet::kBase, cabinet::kFullHeight, 4.0, 0.0},
                         Case{cabinet::kFullHeight, cabinet::kBase, 0.0, 4.0}}) {
        OutlineFloor plan;
        cabinet* left = plan.add(c.left, 36, 24.0);
        cabinet* right = plan.add(c.right, 36, 24.0, 40.0);
        join(*left, 1, *right, 0);
        for (const double moved : left->getOutlineAdjustment(1)) {
            EXPECT_NEAR(moved, c.leftMoves, 1e-9) << int(c.left) << " " << int(c.right);
        }
        for (const double moved : right->getOutlineAdjustment(0)) {
            EXPECT_NEAR(moved, c.rightMoves, 1e-9) << int(c.left) << " " << int(c.right);
        }
    }
    // Against a corner cabinet the whole gap is closed.
    OutlineFloor plan;
    cabinet* left = plan.add(cabinet::kBase, 36, 24.0);
    cabinet* corner = plan.add(cabinet::kBase, 36, 36.0, 40.0);
    corner->setCorner(true);
    corner->setCornerSize(24.0F);
    join(*left, 1, *corner, 0);
    EXPECT_NEAR(left->getOutlineAdjustment(1)[0], 4.0, 1e-9);
}

// The cursor snaps to a cabinet's outline (the inner corner of a corner
// cabinet's legs too, which its plain box lacks); what the outline does not
// offer, the centre, comes from the plain box about the cabinet's middle.
TEST(CabinetOutline, TheCursorSnapsToTheOutlineAndToTheBoxCentre)
{
    UnitSystemGuard units(false);
    OutlineFloor plan;
    cabinet* corner = plan.add(cabinet::kBase, 36, 36.0);
    corner->setCorner(true);
    corner->setCornerSize(12.0F);
    SnapObject& snap = *corner;
    EXPECT_EQ(snap.getObject(), corner);
    struct Case {
        int32_t kind;
        Location2 cursor;
        bool found;
        Location2 target;
    };
    const Case cases[] = {
        {kSnapEndPoint, {-5.5, 12.5}, true, {-6, 12}},    // the inner corner of the legs
        {kSnapEndPoint, {17.6, 0.3}, true, {18, 0}},      // a back corner
        {kSnapMidPoint, {0.2, 0.4}, true, {0, 0}},        // the middle of the back
        {kSnapNearest, {10, 12.5}, true, {10, 12}},       // on the right leg's front
        {kSnapCenter, {0.3, 17.6}, true, {0, 18}},        // the box's centre
        {kSnapEndPoint, {-6, 24}, false, {}},             // nothing within reach
        {kSnapCenter, {3, 21}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.cursor.x << ", " << c.cursor.y);
        SnapExtensionList extensions;
        Location2 target;
        ASSERT_EQ(snap.getSnapGeometry(c.kind, c.cursor, 1.0, extensions, target), c.found);
        if (c.found) {
            EXPECT_NEAR(target.x, c.target.x, 1e-9);
            EXPECT_NEAR(target.y, c.target.y, 1e-9);
        }
    }
}
