// Fitting cabinet outlines to walls and neighbours: the ends of a
// four-edge outline cut on lines, and the countertop's sides moved onto a
// wall or half-way to a neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cabinets/CabinetWallFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "error/VixException.h"
#include "foundation/Units.h"

namespace {

std::unique_ptr<cabinet> fittingBoxAt(CabinetWallFloor& f, double x, double width = 24.0)
{
    auto made = std::make_unique<cabinet>(Location2(x, 0), inSixteenths(width), inSixteenths(-24), inSixteenths(36), 0,
                                          f.floor);
    made->setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, 24.0)));
    made->setCounterTopThickness(inSixteenths(1.5));
    made->setCountertopOverhang(inSixteenths(1.0));
    return made;
}

// The x of the outline's left side (edge 2) and right side (edge 0).
double sideX(const polyLine& outline, int32_t edge)
{
    const Line& line = outline.getLine(edge);
    EXPECT_NEAR(line.getStart().x, line.getEndPoint(ENDV).x, 1e-9) << edge;
    return line.getStart().x;
}

} // namespace

// Ends cut on lines: the back and front are cut where they meet the lines
// and the side between the cuts rebuilt; lines that never meet them leave
// the outline as it was.
TEST(CabinetOutlineFitting, AnOutlineEndIsCutOnTwoLinesOrLeftAlone)
{
    CabinetWallFloor f;
    const std::unique_ptr<cabinet> box = fittingBoxAt(f, 0.0);
    const std::unique_ptr<CounterTop> outline = box->makeBoxOutline(cabinet::kSurfaceBox);
    const pvector across(Location2(-10.0, -5.0), Location2(-10.0, 30.0));
    const pvector slanted(Location2(-9.0, -5.0), Location2(-7.0, 30.0));
    ASSERT_TRUE(cabinet::trimOutlineEnd(*outline, 0, across, slanted));
    EXPECT_NEAR(outline->getLine(1).getEndPoint(ENDV).x, -10.0, 1e-9);
    EXPECT_NEAR(outline->getLine(2).getStart().x, -10.0, 1e-9);
    EXPECT_NEAR(outline->getLine(2).getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(outline->getLine(3).getStart().x, -9.0 + 2.0 * 29.0 / 35.0, 1e-9);
    EXPECT_NEAR(outline->getLine(2).getEndPoint(ENDV).distanceTo(outline->getLine(3).getStart()), 0.0, 1e-9);
    ASSERT_TRUE(cabinet::trimOutlineEnd(*outline, 1, pvector(Location2(11, -5), Location2(11, 30)),
                                        pvector(Location2(11, -5), Location2(11, 30))));
    EXPECT_NEAR(sideX(*outline, 0), 11.0, 1e-9);
    EXPECT_NEAR(outline->getLine(0).getStart().y, 24.0, 1e-9);
    // Lines along the back and front meet neither.
    const pvector along(Location2(-20.0, 0.0), Location2(20.0, 0.0));
    EXPECT_FALSE(cabinet::trimOutlineEnd(*outline, 0, along, along));
    EXPECT_NEAR(outline->getLine(2).getStart().x, -10.0, 1e-9);
    EXPECT_NEAR(outline->getLine(2).getStart().y, 0.0, 1e-9);
    CounterTop three;
    three.appendEdge(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    three.appendEdge(new Line(pvector(Location2(1, 0), Location2(0, 1))));
    three.appendEdge(new Line(pvector(Location2(0, 1), Location2(0, 0))));
    EXPECT_FALSE(cabinet::trimOutlineEnd(three, 0, across, across));
}

// A countertop side moves onto the wall surface beside it, half-way to a
// normal neighbour an inch away, and all the way to a neighbour of another
// class, which itself stays; with nothing there it keeps its overhang.
TEST(CabinetOutlineFitting, TheCountertopSidesMeetTheWallOrTheNeighbourHalfWay)
{
    struct Case {
        const char* what;
        int beside;  // 0 nothing, 1 a normal cabinet, 2 an angled-front cabinet, 3 a wall
        double left;
        double neighbourRight;
    };
    const Case cases[] = {
        {"nothing", 0, -13.0, 0.0},
        {"a cabinet", 1, -12.5, -12.5},
        {"an angled front", 2, -13.0, -13.0},
        {"a wall", 3, -13.0, 0.0},
    };
    for (const Case& c : cases) {
        CabinetWallFloor f;
        const std::unique_ptr<cabinet> a = fittingBoxAt(f, 0.0);
        std::unique_ptr<cabinet> b;
        if (c.beside == 1 || c.beside == 2) {
            b = fittingBoxAt(f, -25.0);
            if (c.beside == 2) {
                // An angled front whose sides are 24 deep, as the box's.
                b->setShapeClass(4);
                b->setShapeParam(inSixteenths(24.0), 0);
                b->setShapeParam(inSixteenths(24.0), 1);
            }
            a->setContact(0, b.get(), 1);
            b->setContact(1, a.get(), 0);
        } else if (c.beside == 3) {
            a->setContact(0, f.wall(Location2(-16, -10), Location2(-16, 40)), 0);
        }
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> top = a->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
        ASSERT_NE(top, nullptr) << c.what;
        ASSERT_EQ(top->numEdges(), 4) << c.what;
        EXPECT_NEAR(sideX(*top, 2), c.left, 1e-9) << c.what;
        EXPECT_NEAR(sideX(*top, 0), 13.0, 1e-9) << c.what;
        if (b != nullptr) {
            const std::unique_ptr<CounterTop> theirs =
                b->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
            ASSERT_NE(theirs, nullptr) << c.what;
            EXPECT_NEAR(sideX(*theirs, 0), c.neighbourRight, 1e-9) << c.what;
            a->setContact(0, nullptr, 0);
            b->setContact(1, nullptr, 0);
        } else {
            a->setContact(0, nullptr, 0);
        }
    }
}

// The reference line of a side: the facing wall surface run against the
// side, the neighbour's facing side stretched by its overhang for the
// countertop, or this side reversed with nothing there.
TEST(CabinetOutlineFitting, ASidesReferenceLineIsTheWallSurfaceOrTheNeighboursSide)
{
    CabinetWallFloor f;
    const std::unique_ptr<cabinet> a = fittingBoxAt(f, 0.0);
    const pvector own = a->getSide(0);
    pvector line = a->getSideReferenceLine(0, cabinet::kSurfaceBox);
    EXPECT_NEAR(line.getStart().distanceTo(own.getEndPoint(ENDV)), 0.0, 1e-9);
    a->setContact(0, f.wall(Location2(-16, -10), Location2(-16, 40)), 0);
    line = a->getSideReferenceLine(0, cabinet::kSurfaceBox);
    EXPECT_NEAR(line.getStart().x, -13.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).x, -13.0, 1e-9);
    EXPECT_LT(line.getDirection(STARTV).dy * own.getDirection(STARTV).dy, 0.0);
    a->setContact(0, nullptr, 0);
    const std::unique_ptr<cabinet> b = fittingBoxAt(f, -25.0);
    a->setContact(0, b.get(), 1);
    line = a->getSideReferenceLine(0, cabinet::kSurfaceCountertop);
    EXPECT_NEAR(line.getLength(), 26.0, 1e-9);
    EXPECT_NEAR(line.getStart().x, -13.0, 1e-9);
    EXPECT_NEAR(a->getSideReferenceLine(0, cabinet::kSurfaceBox).getLength(), 24.0, 1e-9);
    a->setContact(0, nullptr, 0);
}

// A bow front's toe kick: the short edges beside the arc move in by the
// inset, the arc and the sides are cut to them and the short edges become
// the arc's runs; the outline must have six edges with the arc two before
// its end (an outline with four is left alone).
TEST(CabinetOutlineFitting, ABowFrontsToeKickIsTrimmedBesideItsArc)
{
    const double startAngle = std::atan2(24.0, -10.0);
    const double endAngle = std::atan2(24.0, 10.0);
    CounterTop outline;
    outline.appendEdge(new Line(pvector(Location2(12, 20), Location2(12, 0))));
    outline.appendEdge(new Line(pvector(Location2(12, 0), Location2(-12, 0))));
    outline.appendEdge(new Line(pvector(Location2(-12, 0), Location2(-12, 20))));
    outline.appendEdge(new Line(pvector(Location2(-12, 20), Location2(-10, 22))));
    outline.appendEdge(new cirArc(Location2(0, -2), 26.0, startAngle, endAngle, true));
    outline.appendEdge(new Line(pvector(Location2(10, 22), Location2(12, 20))));
    outline.setClosed(true);
    ASSERT_NEAR(outline.getLine(4).getStart().distanceTo(Location2(-10, 22)), 0.0, 1e-9);
    ASSERT_TRUE(cabinet::trimBowFrontToeKick(&outline, 1.0));
    ASSERT_EQ(outline.numEdges(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        const Line& edge = outline.getLine(i);
        const Line& next = outline.getLine((i + 1) % 6);
        EXPECT_NEAR(edge.getEndPoint(ENDV).distanceTo(next.getStart()), 0.0, 1e-9) << i;
    }
    EXPECT_EQ(cabinet::getEdgeTag(outline.getLine(3)), cabinet::kTagArcRunStart);
    EXPECT_EQ(cabinet::getEdgeTag(outline.getLine(5)), cabinet::kTagArcRunEnd);
    // The short edges keep their direction.
    for (const int32_t i : {3, 5}) {
        const Line& edge = outline.getLine(i);
        const Vector2 d = edge.getDirection(STARTV);
        EXPECT_NEAR(std::fabs(d.dx), std::sqrt(0.5), 1e-9) << i;
        EXPECT_NEAR(std::fabs(d.dy), std::sqrt(0.5), 1e-9) << i;
    }
    // Moved in towards the middle: the left one now runs along y - x = 32 - sqrt(2) from the left side.
    EXPECT_NEAR(outline.getLine(3).getStart().x, -12.0, 1e-9);
    EXPECT_NEAR(outline.getLine(3).getStart().y, 20.0 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(outline.getLine(5).getEndPoint(ENDV).x, 12.0, 1e-9);
    EXPECT_NEAR(outline.getLine(5).getEndPoint(ENDV).y, 20.0 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(outline.getLine(4).getStart().distanceTo(Location2(0, -2)), 26.0, 1e-9);
    EXPECT_NEAR(outline.getLine(2).getStart().x, -12.0, 1e-9);
    EXPECT_NEAR(outline.getLine(0).getEndPoint(ENDV).x, 12.0, 1e-9);
    // A four-edge outline stays as it is; a missing outline is an error.
    CabinetWallFloor f;
    const std::unique_ptr<cabinet> box = fittingBoxAt(f, 0.0);
    const std::unique_ptr<CounterTop> plain = box->makeBoxOutline(cabinet::kSurfaceBox);
    EXPECT_FALSE(cabinet::trimBowFrontToeKick(plain.get(), 1.0));
    EXPECT_THROW(cabinet::trimBowFrontToeKick(nullptr, 1.0), VixException);
}

namespace {

// A 36 by 36 corner cabinet with a diagonal face, its back's middle at the
// origin, facing +y, its wings as deep as given.
std::unique_ptr<cabinet> fittingCornerAt(CabinetWallFloor& floor, float wings = 24.0f)
{
    std::unique_ptr<cabinet> corner = fittingBoxAt(floor, 0.0, 36.0);
    corner->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 36.0)));
    corner->setCorner(true);
    corner->setCornerSize(wings);
    corner->setCabinetFlags(corner->getCabinetFlags() | cabinet::kDiagonalCornerFace);
    return corner;
}

// Whether the outline has a corner at the point.
bool fittingHasVertex(const polyLine& outline, const Location2& p, double tolerance = 1e-9)
{
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.getLine(i).getStart().distanceTo(p) < tolerance) {
            return true;
        }
    }
    return false;
}

} // namespace

// A 36 by 36 corner cabinet with a diagonal face from (6, 36) to (18, 24)
// (wings 24 deep) and a 24-deep normal cabinet against the end of one wing:
// on its right (standing along the back) or on its front (standing round the
// corner, facing +x). The ends against each other are hidden, so the offset
// leaves them; the corner cabinet's end and the neighbour's side then move
// so that the offset diagonal meets the neighbour's offset front exactly at
// the end they share: for the countertop 1 inch out, for the toe kick by
// the inset in, tan(22.5 degrees) of the offset along the end.
TEST(CabinetOutlineFitting, ACornerCabinetsDiagonalMeetsTheNeighboursFrontAtTheirEnd)
{
    const double f = std::tan(std::atan(1.0) / 2.0);
    struct Case {
        const char* what;
        bool onRight;
        int32_t kind;
    };
    const Case cases[] = {
        {"right, countertop", true, cabinet::kSurfaceCountertop},
        {"right, toe kick", true, cabinet::kSurfaceToeKick},
        {"front, countertop", false, cabinet::kSurfaceCountertop},
        {"front, toe kick", false, cabinet::kSurfaceToeKick},
    };
    for (const Case& c : cases) {
        CabinetWallFloor floor;
        const std::unique_ptr<cabinet> corner = fittingCornerAt(floor);
        ASSERT_TRUE(corner->hasDiagonalCornerFace());
        EXPECT_NEAR(corner->getCornerOffsetFactor(), f, 1e-12);
        std::unique_ptr<cabinet> beside;
        if (c.onRight) {
            beside = fittingBoxAt(floor, 30.0);
            corner->setContact(1, beside.get(), 0);
            beside->setContact(0, corner.get(), 1);
        } else {
            beside = fittingBoxAt(floor, 0.0);
            beside->setDepthLine(pvector(Location2(-18.0, 48.0), Vector2(1.0, 0.0, 24.0)));
            corner->setContact(3, beside.get(), 1);
            beside->setContact(1, corner.get(), 3);
        }
        ASSERT_EQ(beside->getSide(c.onRight ? 0 : 1).getStart().distanceTo(c.onRight ? Location2(18, 0)
                                                                                   : Location2(6, 36)),
                  0.0)
            << c.what;
        const bool top = c.kind == cabinet::kSurfaceCountertop;
        const double o = top ? 1.0 : -corner->getToeKickInset() / 16.0;
        ASSERT_NEAR(beside->getToeKickInset(), corner->getToeKickInset(), 0) << c.what;
        ASSERT_GT(std::fabs(o), 0.5) << c.what;
        // Where the offset diagonal (x + y = 42 + o sqrt 2) crosses the
        // neighbour's offset front.
        const Location2 meet = c.onRight ? Location2(18.0 + f * o, 24.0 + o) : Location2(6.0 + o, 36.0 + f * o);
        ASSERT_NEAR(meet.x + meet.y, 42.0 + o * std::sqrt(2.0), 1e-12) << c.what;
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> mine = corner->getOutline(c.kind, frontStart, frontCount, nullptr);
        const std::unique_ptr<CounterTop> theirs = beside->getOutline(c.kind, frontStart, frontCount, nullptr);
        ASSERT_NE(mine, nullptr) << c.what;
        ASSERT_NE(theirs, nullptr) << c.what;
        ASSERT_EQ(theirs->numEdges(), 4) << c.what;
        EXPECT_TRUE(fittingHasVertex(*mine, meet)) << c.what;
        EXPECT_TRUE(fittingHasVertex(*theirs, meet)) << c.what;
        // The neighbour's side along the corner cabinet's end runs back to
        // its back, square to it.
        const Line& side = theirs->getLine(c.onRight ? 2 : 0);
        const Vector2 d = side.getDirection(STARTV);
        EXPECT_NEAR(c.onRight ? d.dx : d.dy, 0.0, 1e-9) << c.what;
        corner->setContact(c.onRight ? 1 : 3, nullptr, 0);
        beside->setContact(c.onRight ? 0 : 1, nullptr, 0);
    }
}

// A corner cabinet whose wings are as deep as the cabinet has no diagonal
// to meet: nothing moves.
TEST(CabinetOutlineFitting, ADiagonalOfNoLengthMovesNoEnd)
{
    CabinetWallFloor floor;
    const std::unique_ptr<cabinet> corner = fittingCornerAt(floor, 36.0f);
    EXPECT_EQ(corner->getCornerOffsetFactor(), 0.0);
    const std::unique_ptr<cabinet> beside = fittingBoxAt(floor, 30.0);
    corner->setContact(1, beside.get(), 0);
    beside->setContact(0, corner.get(), 1);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    const std::unique_ptr<CounterTop> theirs =
        beside->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NEAR(sideX(*theirs, 2), 18.0, 1e-9);
    corner->setContact(1, nullptr, 0);
    beside->setContact(0, nullptr, 0);
}

// The top of a corner cabinet and of the cabinet beside it is one slab
// without a notch where the diagonal meets the neighbour's front: the L of
// the corner cabinet and the neighbour's box, each an inch out where free.
TEST(CabinetOutlineFitting, ACornerCabinetAndItsNeighbourShareOneTopWithoutANotch)
{
    const double f = std::tan(std::atan(1.0) / 2.0);
    CabinetWallFloor floor;
    const std::unique_ptr<cabinet> corner = fittingCornerAt(floor);
    const std::unique_ptr<cabinet> beside = fittingBoxAt(floor, 30.0);
    corner->setContact(1, beside.get(), 0);
    beside->setContact(0, corner.get(), 1);
    std::vector<std::unique_ptr<CounterTop>> slabs;
    corner->buildCountertopPieces(slabs, false);
    ASSERT_EQ(slabs.size(), 1U);
    const double r = std::sqrt(2.0);
    const std::vector<Location2> expected{{-19, -1}, {43, -1}, {43, 25}, {18 + f, 25}, {5 + r, 37}, {-19, 37}};
    double area = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Location2& a = expected[i];
        const Location2& b = expected[(i + 1) % expected.size()];
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_NEAR(std::fabs(slabs[0]->getSignedArea()), std::fabs(area) / 2.0, 1e-6);
    for (const Location2& p : expected) {
        EXPECT_TRUE(fittingHasVertex(*slabs[0], p, 1e-6)) << p.x << " " << p.y;
    }
    corner->setContact(1, nullptr, 0);
    beside->setContact(0, nullptr, 0);
}

// A neighbour with a countertop of its own drawn beside this cabinet: when
// the edge of that countertop facing this side lies within 3 inches of the
// side's middle, this cabinet's countertop ends on it; farther away it is
// ignored and the countertop fits the neighbour as without one.
TEST(CabinetOutlineFitting, ANeighboursOwnCountertopCutsTheTopOnlyWithinThreeInches)
{
    struct Case {
        const char* what;
        bool custom;
        double gap; // from this cabinet's side to the custom countertop's edge
        bool cut;
    };
    const Case cases[] = {
        {"no custom countertop", false, 0.0, false},
        {"2.9 inches away", true, 2.9, true},
        {"3.1 inches away", true, 3.1, false},
    };
    double fitted = 0.0;
    for (const Case& c : cases) {
        CabinetWallFloor f;
        const std::unique_ptr<cabinet> a = fittingBoxAt(f, 0.0);
        const std::unique_ptr<cabinet> b = fittingBoxAt(f, -24.0);
        b->setSequenceNumber(7);
        a->setContact(0, b.get(), 1);
        b->setContact(1, a.get(), 0);
        if (c.custom) {
            b->setCabinetFlags(b->getCabinetFlags() | cabinet::kCustomCounterTop);
            auto* top = new CounterTop;
            const double edge = -12.0 - c.gap;
            top->setFromPoints({{-40, 0}, {edge, 0}, {edge, 25}, {-40, 25}}, false, true);
            top->setCabinetIndex(7);
            f.floor->getPicture().addObject(top);
        }
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> top = a->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
        ASSERT_NE(top, nullptr) << c.what;
        ASSERT_EQ(top->numEdges(), 4) << c.what;
        const double left = sideX(*top, 2);
        if (!c.custom) {
            fitted = left;
        }
        EXPECT_NEAR(left, c.cut ? -12.0 - c.gap : fitted, 1e-9) << c.what;
        EXPECT_NEAR(sideX(*top, 0), 13.0, 1e-9) << c.what;
        a->setContact(0, nullptr, 0);
        b->setContact(1, nullptr, 0);
    }
    // Touching, the two countertops meet on the shared side line.
    EXPECT_NEAR(fitted, -12.0, 1e-9);
}
