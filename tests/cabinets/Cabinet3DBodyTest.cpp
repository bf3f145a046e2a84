// Cabinet bodies in 3D: the measures and side tests the builders ask, the
// outline shapes, and the panels and strips built into a floor's model,
// each checked on one or two cabinets by faces and measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

int32_t sixteenths(double inches) { return static_cast<int32_t>(std::lround(inches * 16.0)); }

// Cabinets facing +y with the middle of their back at (x, 0): side 0 lies
// at x - width/2, side 1 at x + width/2.
struct BodyFloor : CabinetFloor {
    std::vector<std::unique_ptr<cabinet>> cabinets;

    cabinet& make(double x, double width, double depth, double top = 36.0, double bottom = 0.0)
    {
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, 0.0), sixteenths(width), sixteenths(-depth),
                                                     sixteenths(top), sixteenths(bottom), floor));
        cabinet& made = *cabinets.back();
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, depth)));
        made.setCounterTopThickness(sixteenths(1.5));
        made.setToeKickHeight(cabinet::kDefault16);
        return made;
    }
    // Side 0 of a stands against side 1 of b.
    static void join(cabinet& a, cabinet& b)
    {
        a.setContact(0, &b, 1);
        b.setContact(1, &a, 0);
    }
};

void makePlainFlatSides(cabinet& box)
{
    box.setCabinetFlags(box.getCabinetFlags() | cabinet::kFlatSides | 0x400000);
    box.setPullKind(3, 0);
    box.setPullKind(4, 0);
}

// Frame widths of a sixteenth: a frameless front.
void makeFrameless(cabinet& box)
{
    box.setSeparation(1, 0, 3);
    box.setSeparation(1, 1, 3);
    box.setSeparation(1, 4, 3);
}

using cabinet_test::facesOfKind;

double highestZ(const std::vector<Face*>& faces)
{
    double z = -1e9;
    for (const Face* face : faces) {
        for (const Location3& p : face->getVertices()) {
            z = std::max(z, p.z);
        }
    }
    return z;
}

} // namespace

TEST(CabinetMeasures, TheBoxRunsAboveTheToeKickUnlessRaisedAndBelowTheCountertop)
{
    struct Case {
        double bottom;
        double boxBottom;
    };
    // Raised by a sixteenth or more, a base cabinet has no toe kick.
    for (const Case c : {Case{0.0, 4.0}, Case{1.0 / 16.0, 1.0 / 16.0}, Case{2.0, 2.0}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0, 36.0, c.bottom);
        double top = 0.0;
        double bottom = 0.0;
        box.getBoxExtent(top, bottom);
        EXPECT_DOUBLE_EQ(bottom, c.boxBottom) << c.bottom;
        EXPECT_DOUBLE_EQ(top, 34.5) << c.bottom;
        // Built, only the cabinet on the floor shows a toe kick.
        plan3D model(f.floor, f.info);
        box.build3D(model);
        EXPECT_FALSE(facesOfKind(model, cabinet::kSurfaceBox).empty()) << c.bottom;
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceToeKick).empty(), c.bottom > 0.0) << c.bottom;
    }
}

TEST(CabinetMeasures, TheFrontRecessFollowsTheFrameAndInsetDoorsAndNeverPassesTheDepth)
{
    struct Case {
        bool frameless;
        bool inset;
        double depth;
        double recess;
    };
    for (const Case c : {Case{false, false, 24.0, 0.75}, Case{false, true, 24.0, 0.75}, Case{true, false, 24.0, 0.0},
                         Case{true, true, 24.0, 1.0}, Case{false, false, 0.5, 0.5}, Case{true, true, 0.5, 0.5}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, c.depth);
        box.setDoorThickness(sixteenths(1.0));
        if (c.frameless) {
            makeFrameless(box);
        }
        if (c.inset) {
            box.setCabinetFlags(box.getCabinetFlags() | cabinet::kDoorsInset);
        }
        EXPECT_EQ(box.hasFramelessFront(), c.frameless);
        EXPECT_DOUBLE_EQ(box.getFrontRecess(), c.recess) << c.frameless << c.inset << c.depth;
        EXPECT_DOUBLE_EQ(box.getPanelThickness(), std::min(0.75, c.depth - c.recess));
    }
}

TEST(CabinetMeasures, ADoorOverThirtySixInchesGetsAThirdHinge)
{
    EXPECT_EQ(cabinet::getHingeCount(30.0), 2);
    EXPECT_EQ(cabinet::getHingeCount(36.0), 2);
    EXPECT_EQ(cabinet::getHingeCount(36.0 + 1.0 / 16.0), 3);
}

TEST(CabinetMeasures, AMoldingLiesOnTheCountertopTheBoxOrTheToeKickByItsDistance)
{
    struct Case {
        double distance;
        bool fromBottom;
        int32_t kind;
        double elevation;
    };
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    for (const Case c : {Case{0.5, false, cabinet::kSurfaceCountertop, 35.5}, Case{2.0, false, cabinet::kSurfaceBox, 34.0},
                         Case{1.5, false, cabinet::kSurfaceBox, 34.5}, Case{2.0, true, cabinet::kSurfaceToeKick, 2.0},
                         Case{5.0, true, cabinet::kSurfaceBox, 5.0}}) {
        int32_t kind = 0;
        EXPECT_DOUBLE_EQ(box.getMoldingElevation(c.distance, c.fromBottom, kind), c.elevation) << c.distance;
        EXPECT_EQ(kind, c.kind) << c.distance;
    }
    // Without a countertop every distance from the top is on the box.
    box.setCounterTopThickness(0);
    int32_t kind = 0;
    EXPECT_DOUBLE_EQ(box.getMoldingElevation(0.5, false, kind), 35.5);
    EXPECT_EQ(kind, cabinet::kSurfaceBox);
}

TEST(CabinetMeasures, ASideStaysCoveredUnlessTheNeighbourLeavesMoreThanAHundredthOfAnInch)
{
    struct Case {
        double neighbourDepth;
        bool plainFlat;
        int16_t code;
    };
    for (const Case c : {Case{24.0, true, cabinet::kEdgeSideCovered}, Case{23.99, true, cabinet::kEdgeSideCovered},
                         Case{23.98, true, cabinet::kEdgeSideOpen}, Case{20.0, false, cabinet::kEdgeSideCovered}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& b = f.make(-24.0, 24.0, c.neighbourDepth);
        if (c.plainFlat) {
            makePlainFlatSides(a);
        }
        BodyFloor::join(a, b);
        const std::unique_ptr<CounterTop> outline = a.makeBoxOutline(cabinet::kSurfaceBox);
        ASSERT_EQ(outline->numEdges(), 4);
        const Line& side0 = outline->getLine(2);
        ASSERT_EQ(cabinet::getEdgeTag(side0), 0);
        EXPECT_EQ(a.classifyOutlineEdge(cabinet::kSurfaceBox, &side0), c.code) << c.neighbourDepth;
        // Nothing stands against side 1: it is open.
        EXPECT_EQ(a.classifyOutlineEdge(cabinet::kSurfaceBox, &outline->getLine(0)), cabinet::kEdgeSideOpen);
    }
}

TEST(CabinetMeasures, EdgesAreClassedByTagAndFrontAndASwitchedOffSideHasNone)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
    Line& back = outline->getLine(1);
    Line& front = outline->getLine(3);
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceBox, &front), cabinet::kEdgeFront);
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceBox, &back), cabinet::kEdgeBackOpen);
    cabinet::setFrontFaceEdge(back, true);
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceBox, &back), cabinet::kEdgeBackFront);
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceToeKick, &back), cabinet::kEdgeBackOpen);
    // The back's panel switch off.
    box.setMoreFlag(3, false);
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceBox, &back), cabinet::kEdgeNone);
    testing_support::ReportWatch watch;
    EXPECT_EQ(box.classifyOutlineEdge(cabinet::kSurfaceBox, nullptr), cabinet::kEdgeNone);
    EXPECT_EQ(watch.count("cline != NULL"), 1);
}

TEST(CabinetMeasures, AnEndCabinetAlwaysShowsItsShapedSide)
{
    struct Case {
        uint8_t shapeClass;
        bool side0;
        bool side1;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{9, false, true},
                         Case{10, false, true}, Case{3, true, true}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& left = f.make(-24.0, 24.0, 24.0);
        cabinet& right = f.make(24.0, 24.0, 24.0);
        a.setShapeClass(c.shapeClass);
        BodyFloor::join(a, left);
        BodyFloor::join(right, a);
        EXPECT_EQ(a.isSideExposed(0, cabinet::kSurfaceBox), c.side0) << int(c.shapeClass);
        EXPECT_EQ(a.isSideExposed(1, cabinet::kSurfaceBox), c.side1) << int(c.shapeClass);
    }
}

TEST(CabinetMeasures, TheBoxFaceOfTheLowerClassStopsShortAtACorner)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
    double insets[2] = {1.0, 1.0};
    const bool keep[2] = {false, false};
    // The open back (3) between two open sides (4): it stops short at both
    // ends by the panel stock.
    box.getEdgeEndInsets(cabinet::kSurfaceBox, *outline, 1, 4, insets, keep);
    EXPECT_DOUBLE_EQ(insets[0], -0.75);
    EXPECT_DOUBLE_EQ(insets[1], -0.75);
    // An open side (4) before the front (7) stops at the front recess; after
    // the back it runs through.
    box.getEdgeEndInsets(cabinet::kSurfaceBox, *outline, 2, 4, insets, keep);
    EXPECT_DOUBLE_EQ(insets[0], 0.0);
    EXPECT_DOUBLE_EQ(insets[1], -0.75);
    const bool keepEnd[2] = {false, true};
    box.getEdgeEndInsets(cabinet::kSurfaceBox, *outline, 1, 4, insets, keepEnd);
    EXPECT_DOUBLE_EQ(insets[0], -0.75);
    EXPECT_DOUBLE_EQ(insets[1], 0.0);
}

TEST(CabinetMeasures, AFixtureOverhangingBySoMuchAsAnInchDoesNotOverhang)
{
    struct Case {
        double fixtureWidth;
        double overhang;
        bool overhanging;
    };
    for (const Case c : {Case{26.0, 1.0, false}, Case{26.125, 1.0625, true}, Case{20.0, 0.0, false}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& b = f.make(-24.0, 24.0, 24.0);
        BodyFloor::join(a, b);
        auto* sink = new baseSymbol(nullptr);
        sink->setSymbolFlags(0x400);
        sink->setDimension(0, c.fixtureWidth);
        sink->setDimension(1, 20.0);
        a.setFixtureSymbol(sink);
        EXPECT_NEAR(a.getFixtureOverhang(0), c.overhang, 1e-9) << c.fixtureWidth;
        EXPECT_EQ(a.hasOverhangingFixture(0), c.overhanging) << c.fixtureWidth;
        // The neighbour sees it from its side.
        EXPECT_EQ(b.hasOverhangingFixture(1), c.overhanging) << c.fixtureWidth;
    }
}

TEST(CabinetMeasures, ASideStandsFreeBesideANeighbourWhoseSideIsMoreThanAnInchBehind)
{
    struct Case {
        double neighbourDepth;
        bool exposed;
    };
    for (const Case c : {Case{24.0, false}, Case{23.0, false}, Case{22.9, true}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& b = f.make(-24.0, 24.0, c.neighbourDepth);
        BodyFloor::join(a, b);
        EXPECT_EQ(a.isSideExposedBeside(3, 0), c.exposed) << c.neighbourDepth;
    }
    BodyFloor f;
    cabinet& alone = f.make(0.0, 24.0, 24.0);
    EXPECT_TRUE(alone.isSideExposedBeside(3, 0));
}

TEST(CabinetMeasures, TheBottomPanelRisesToADoorBottomLessThanTwoInchesAboveIt)
{
    struct Case {
        double drawer;
        double panel;
    };
    // Box from 4 up to 34.5; the usual panel top is 4.75.
    for (const Case c : {Case{0.0, 4.75}, Case{1.75, 5.75}, Case{3.0, 4.75}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        const double door = 30.5 - c.drawer;
        front.appendSection(8, sixteenths(door));
        if (c.drawer > 0.0) {
            front.appendSection(5, sixteenths(c.drawer));
        }
        EXPECT_DOUBLE_EQ(box.getBottomPanelElevation(), c.panel) << c.drawer;
    }
}

TEST(CabinetOutlineShapes, BowedAndShapedOutlinesByClass)
{
    // Bow depth 0: straight; positive: bulging out (the centre behind the
    // front at y = 24); negative: curved in.
    struct Bow {
        int16_t depth;
        int arc;
    };
    for (const Bow c : {Bow{0, 0}, Bow{32, 1}, Bow{-32, -1}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 36.0, 24.0);
        box.setShapeClass(5);
        box.setShapeParam(c.depth, 0);
        const std::unique_ptr<Line> front = box.makeOutlineEdge(3, cabinet::kSurfaceBox);
        EXPECT_EQ(cabinet::getEdgeTag(*front), 3);
        if (c.arc == 0) {
            EXPECT_EQ(front->which(), 31);
            continue;
        }
        ASSERT_EQ(front->which(), 40) << c.depth;
        const auto& arc = dynamic_cast<const cirArc&>(*front);
        // Through both corners, bowed by 2 inches.
        EXPECT_NEAR(arc.getRadius(), (18.0 * 18.0 + 4.0) / 4.0, 1e-9);
        EXPECT_EQ(arc.getCenter().y < 24.0, c.arc > 0) << c.depth;
    }
}

TEST(CabinetOutlineShapes, ARightRadiusEndsFrontStartsLaterBehindABackPieceOverAnInchAndAHalf)
{
    struct Case {
        double width;
        int32_t frontStart;
    };
    for (const Case c : {Case{22.5, 2}, Case{22.5 - 1.0 / 16.0, 3}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, c.width, 24.0);
        box.setShapeClass(2);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        int32_t frontStart = 0;
        int32_t frontCount = -1;
        const std::unique_ptr<CounterTop> shaped =
            box.makeEndOutline(*outline, cabinet::kSurfaceBox, frontStart, frontCount);
        ASSERT_NE(shaped, nullptr);
        EXPECT_EQ(frontStart, c.frontStart) << c.width;
        EXPECT_EQ(frontCount, 0);
        ASSERT_GE(shaped->numEdges(), 4);
        EXPECT_EQ(shaped->getLine(3).which(), 40);
    }
}

TEST(CabinetOutlineShapes, APeninsulaRadiusSitsItsCentreAnInchForwardFromNineInchesDeep)
{
    struct Case {
        double depth;
        double along;
        int arcs;
    };
    // 36 wide: the centre lies off the reference line, so two arcs.
    for (const Case c : {Case{8.0 + 15.0 / 16.0, 0.0, 2}, Case{9.0, 1.0, 2}, Case{19.0, 1.0, 1}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 36.0, c.depth);
        box.setShapeClass(3);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        Location3 corners[4];
        for (int i = 0; i < 4; ++i) {
            const Location2 p = outline->getLine(i).getStart();
            corners[i] = Location3(p.x, p.y, 0.0);
        }
        Location2 centre;
        double radius = 0.0;
        box.getEndShape(corners, centre, radius);
        EXPECT_NEAR(centre.y, c.along, 1e-12) << c.depth;
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> shaped =
            box.makeEndOutline(*outline, cabinet::kSurfaceBox, frontStart, frontCount);
        int arcs = 0;
        for (const Line* edge : shaped->getEdges()) {
            arcs += edge->which() == 40 ? 1 : 0;
        }
        EXPECT_EQ(arcs, c.arcs) << c.depth;
    }
}

TEST(CabinetOutlineShapes, AStraightEdgeShorterThanAnInchAndAHalfContinuingAnArcJoinsItsRun)
{
    struct Case {
        double depth;
        int16_t tag;
    };
    // Right Radius End 24 wide: the front piece after the arc is 1 long at
    // depth 24 and 1.5 at depth 23.5.
    for (const Case c : {Case{24.0, cabinet::kTagArcRunEnd}, Case{23.5, 3}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, c.depth);
        box.setShapeClass(2);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> shaped =
            box.makeEndOutline(*outline, cabinet::kSurfaceBox, frontStart, frontCount);
        ASSERT_EQ(shaped->numEdges(), 5);
        EXPECT_NEAR(shaped->getLine(4).getLength(), 24.0 - (c.depth - 1.0), 1e-9);
        EXPECT_EQ(cabinet::getEdgeTag(shaped->getLine(4)), c.tag) << c.depth;
        EXPECT_EQ(box.getEdgeSide(shaped->getLine(4)), 3);
    }
}

TEST(CabinetOutlineShapes, AClassWithoutAnEndShapeGivesAnEmptyOutline)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    testing_support::ReportWatch watch(true);
    const std::unique_ptr<CounterTop> shaped = box.makeEndOutline(*outline, cabinet::kSurfaceBox, frontStart, frontCount);
    ASSERT_NE(shaped, nullptr);
    EXPECT_EQ(shaped->numEdges(), 0);
    EXPECT_EQ(watch.added().size(), 1U);
    // Not four edges: nothing.
    outline->removeEdgeAt(3, false);
    EXPECT_EQ(box.makeEndOutline(*outline, cabinet::kSurfaceBox, frontStart, frontCount), nullptr);
}

TEST(CabinetBoxPanels, AFramedBaseCabinetWithATopSectionOfKindTwelveHasItsTopPanelHalfAnInchDown)
{
    struct Case {
        int16_t topKind;
        bool frameless;
        double panelTop; // 0: none
    };
    for (const Case c : {Case{12, false, 35.5}, Case{12, true, 34.5}, Case{5, true, 34.5}, Case{5, false, 0.0}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        if (c.frameless) {
            makeFrameless(box);
        }
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        front.appendSection(c.topKind, sixteenths(6.0));
        front.appendSection(8, sixteenths(24.5));
        plan3D model(f.floor, f.info);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        box.buildTopPanel(model, *outline);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBox);
        ASSERT_EQ(!faces.empty(), c.panelTop > 0.0) << c.topKind << c.frameless;
        if (faces.empty()) {
            continue;
        }
        EXPECT_DOUBLE_EQ(highestZ(faces), c.panelTop) << c.topKind << c.frameless;
        for (const Face* face : faces) {
            EXPECT_EQ(face->mObjectNumber, -100);
        }
    }
}

TEST(CabinetBoxPanels, ABottomPanelOnlyWhereTheLowestDoorEndsAboveIt)
{
    struct Case {
        double doorBottomAboveBox;
        double panelTop; // 0: none
    };
    // The box bottom at 4: a door down to it leaves no room for a panel; a
    // drawer of an inch below the door lifts the panel to the door bottom.
    for (const Case c : {Case{0.0, 0.0}, Case{1.0, 5.0}, Case{6.0, 4.75}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        front.appendSection(8, sixteenths(30.5 - c.doorBottomAboveBox));
        if (c.doorBottomAboveBox > 0.0) {
            front.appendSection(5, sixteenths(c.doorBottomAboveBox));
        }
        plan3D model(f.floor, f.info);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        box.buildBottomPanel(model, *outline);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBox);
        EXPECT_EQ(!faces.empty(), c.panelTop > 0.0) << c.doorBottomAboveBox;
        if (!faces.empty()) {
            EXPECT_DOUBLE_EQ(highestZ(faces), c.panelTop) << c.doorBottomAboveBox;
        }
    }
}

TEST(CabinetBoxPanels, AStripShorterThanAHundredthBuildsNothingAndATallOneFlagsItsSides)
{
    struct Case {
        double length;
        int32_t mode;
        bool built;
        bool flagged;
    };
    for (const Case c : {Case{0.009, 0, false, false}, Case{0.011, 1, true, false}, Case{2.0, 0, true, true},
                         Case{2.0, 1, true, false}, Case{10.0, 0, true, false}, Case{10.0, 2, true, true}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        plan3D model(f.floor, f.info);
        polyLine outer;
        outer.setFromPoints({Location2(0.0, 0.0), Location2(20.0, 0.0)}, false, false);
        polyLine inner;
        inner.setFromPoints({Location2(0.0, 0.75), Location2(20.0, 0.75)}, false, false);
        cabinet::StripRequest request;
        request.model = &model;
        request.kind = cabinet::kSurfaceToeKick;
        request.start = 5.0;
        request.end = 5.0 + c.length;
        request.top = 4.0;
        request.bottom = 0.0;
        request.startDirection = Vector2(0.0, 1.0, 1.0);
        request.endDirection = Vector2(0.0, 1.0, 1.0);
        request.outline = &outer;
        request.inner = &inner;
        request.mode = c.mode;
        const int32_t built = box.buildOutlineStrip(request);
        EXPECT_EQ(built > 0, c.built) << c.length << " " << c.mode;
        bool flagged = false;
        for (const Face* face : facesOfKind(model, cabinet::kSurfaceToeKick)) {
            flagged = flagged || (face->mSide && face->mOption != 0);
            for (const Location3& p : face->getVertices()) {
                EXPECT_LE(p.z, 4.0);
            }
        }
        EXPECT_EQ(flagged, c.flagged) << c.length << " " << c.mode;
    }
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    cabinet::StripRequest request;
    EXPECT_THROW(box.buildOutlineStrip(request), VixException);
}

TEST(CabinetBoxPanels, CopyingTheFrontToTheBackMirrorsItsFrameWidths)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    box.getOrMakeCabFace(3).setSideSeparation(16, 0);
    box.getOrMakeCabFace(3).setSideSeparation(32, 1);
    box.getOrMakeCabFace(3).appendSection(8, sixteenths(30.5));
    std::unique_ptr<cabFaceSpec> previous = box.copyCabFace(3, 2);
    EXPECT_EQ(previous, nullptr);
    ASSERT_NE(box.getCabFace(2), nullptr);
    EXPECT_EQ(box.getCabFace(2)->getSideSeparation(0), 32);
    EXPECT_EQ(box.getCabFace(2)->getSideSeparation(1), 16);
    EXPECT_EQ(box.getCabFace(2)->numSections(), 1);
    // The front stays as it was; a second copy hands back the first.
    EXPECT_EQ(box.getCabFace(3)->getSideSeparation(0), 16);
    previous = box.copyCabFace(3, 2);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->getSideSeparation(0), 32);
    testing_support::ReportWatch watch;
    EXPECT_EQ(box.copyCabFace(1, 2), nullptr);
    EXPECT_EQ(box.copyCabFace(3, 4), nullptr);
    EXPECT_EQ(watch.added().size(), 2U);
}

TEST(CabinetBoxPanels, ASlabBetweenTwoSegmentsAndAVerticalRectangle)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    plan3D model(f.floor, f.info);
    box.buildSlabBetween(model, 10.0, 9.25, cabinet::kSurfaceBox, pvector(Location2(0, 0), Location2(10, 0)),
                         pvector(Location2(10, 5), Location2(0, 5)));
    const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBox);
    // Top, bottom and four sides.
    EXPECT_EQ(faces.size(), 6U);
    EXPECT_DOUBLE_EQ(highestZ(faces), 10.0);
    Location3 points[5];
    cabinet::makeVerticalRectangle(Location2(0, 0), Location2(3, 4), 7.0, 1.0, points);
    EXPECT_EQ(points[0].z, 1.0);
    EXPECT_EQ(points[2].x, 3.0);
    EXPECT_EQ(points[2].z, 7.0);
    EXPECT_EQ(points[4].x, points[0].x);
    EXPECT_EQ(points[4].z, points[0].z);
}
TEST(CabinetOutlinePolygon, EachPartsOutlineIsOffsetMarkedAndSetToTheBoxHeights)
{
    struct Case {
        int32_t kind;
        double halfWidth;
        double back;
        double front;
    };
    // Toe kick: in by the 3-inch inset all round; countertop: out by the
    // one-inch overhang; box: as it stands.
    for (const Case c : {Case{cabinet::kSurfaceBox, 12.0, 0.0, 24.0}, Case{cabinet::kSurfaceToeKick, 9.0, 3.0, 21.0},
                         Case{cabinet::kSurfaceCountertop, 13.0, -1.0, 25.0}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        box.setCountertopOverhang(16);
        box.setToeKickDepth(48);
        int32_t frontStart = -1;
        int32_t frontCount = -1;
        std::vector<std::unique_ptr<CounterTop>> pieces;
        const std::unique_ptr<CounterTop> outline = box.getOutline(c.kind, frontStart, frontCount, &pieces);
        ASSERT_NE(outline, nullptr) << c.kind;
        ASSERT_EQ(outline->numEdges(), 4);
        EXPECT_EQ(pieces.size(), 1U);
        EXPECT_EQ(frontStart, 3);
        EXPECT_EQ(frontCount, 0);
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        outline->getBox2D(left, top, right, bottom);
        EXPECT_NEAR(std::max(std::fabs(left), std::fabs(right)), c.halfWidth, 1e-9) << c.kind;
        EXPECT_NEAR(std::min(top, bottom), c.back, 1e-9) << c.kind;
        EXPECT_NEAR(std::max(top, bottom), c.front, 1e-9) << c.kind;
        EXPECT_DOUBLE_EQ(outline->getElevation(), 36.0);
        EXPECT_DOUBLE_EQ(outline->getThickness(), 36.0);
        for (int i = 0; i < 4; ++i) {
            const Line& edge = outline->getLine(i);
            EXPECT_EQ(cabinet::isFrontFaceEdge(edge), i == 3) << i;
            EXPECT_FALSE(cabinet::isHiddenEdge(edge));
        }
    }
}

TEST(CabinetOutlinePolygon, AnOutlineCollapsingToAnEdgeGivesNoOutline)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    box.setWidth(0);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::vector<std::unique_ptr<CounterTop>> pieces;
    EXPECT_EQ(box.getOutline(cabinet::kSurfaceBox, frontStart, frontCount, &pieces), nullptr);
    EXPECT_TRUE(pieces.empty());
    // Nothing of it is built in 3D.
    box.getOrMakeCabFace(3).appendSection(16, sixteenths(30.5));
    plan3D model(f.floor, f.info);
    box.build3D(model);
    EXPECT_TRUE(model.getFaces().empty()) << model.getFaces().size();
    // Nor its toe kick or its countertop, offset from it.
    for (const int32_t kind : {cabinet::kSurfaceToeKick, cabinet::kSurfaceCountertop}) {
        EXPECT_EQ(box.getOutline(kind, frontStart, frontCount, nullptr), nullptr) << kind;
    }
}

TEST(CabinetOutlinePolygon, AnAngledFrontDropsEdgesUnderHalfAnInchExceptInItsCountertop)
{
    struct Case {
        int32_t kind;
        int32_t edges;
    };
    for (const Case c : {Case{cabinet::kSurfaceBox, 3}, Case{cabinet::kSurfaceToeKick, 3},
                         Case{cabinet::kSurfaceCountertop, 4}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        box.setCountertopOverhang(0);
        // The toe kick flush with the box, so that its outline is the box's.
        box.setToeKickDepth(0);
        box.setShapeClass(4);
        // The right side only a quarter inch deep, the left one 24.
        box.setShapeParam(4, 0);
        box.setShapeParam(sixteenths(24.0), 1);
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> outline = box.getOutline(c.kind, frontStart, frontCount, nullptr);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->numEdges(), c.edges) << c.kind;
    }
}

TEST(CabinetOutlinePolygon, ABackAgainstAWallIsMarkedAndAShapedEndSetsItsFrontStart)
{
    CabinetWallFloor f;
    Wall* wall = f.wall(Location2(-50, -3), Location2(50, -3));
    auto box = std::make_unique<cabinet>(Location2(0, 0), sixteenths(24), sixteenths(-24), sixteenths(36), 0, f.floor);
    box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
    box->setContact(2, wall, 0);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::unique_ptr<CounterTop> outline = box->getOutline(cabinet::kSurfaceBox, frontStart, frontCount, nullptr);
    ASSERT_NE(outline, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((outline->getLine(i).getTag() & cabinet::kEdgeAgainstWall) != 0, i == 1) << i;
    }
    // A Right Radius End: the front runs from the third edge, and only its
    // arc carries the front.
    box->setShapeClass(2);
    outline = box->getOutline(cabinet::kSurfaceBox, frontStart, frontCount, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(frontStart, 2);
    int fronts = 0;
    for (const Line* edge : outline->getEdges()) {
        if (cabinet::isFrontFaceEdge(*edge)) {
            ++fronts;
            EXPECT_EQ(edge->which(), 40);
        }
    }
    EXPECT_EQ(fronts, 1);
    box->setContact(2, nullptr, 0);
}

// The countertop overhang leaves every side that is not exposed on its side
// line: the back against a wall stays on the wall's surface line instead of
// running the overhang into the wall, and so does a flat back or flat side.
TEST(CabinetOutlinePolygon, TheCountertopOverhangStopsAtTheWallBehindAndAtFlatSides)
{
    struct Case {
        bool wallBehind;
        bool flatBack;
        bool flatSides;
        double back;
        double halfWidth;
    };
    for (const Case c : {Case{false, false, false, -1.0, 13.0}, Case{true, false, false, 0.0, 13.0},
                         Case{false, true, false, 0.0, 13.0}, Case{false, false, true, -1.0, 12.0}}) {
        CabinetWallFloor f;
        // A wall 6 thick whose surface line towards the cabinet is y = 0.
        Wall* wall = f.wall(Location2(-50, -3), Location2(50, -3));
        auto box = std::make_unique<cabinet>(Location2(0, 0), sixteenths(24), sixteenths(-24), sixteenths(36), 0,
                                             f.floor);
        box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        box->setCountertopOverhang(16);
        if (c.wallBehind) {
            box->setContact(2, wall, 0);
        }
        box->setMoreFlag(1, c.flatBack);
        box->setMoreFlag(0, c.flatSides);
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        const std::unique_ptr<CounterTop> top =
            box->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
        ASSERT_NE(top, nullptr);
        double left = 0.0;
        double low = 0.0;
        double right = 0.0;
        double high = 0.0;
        top->getBox2D(left, low, right, high);
        EXPECT_NEAR(std::min(low, high), c.back, 1e-9) << c.wallBehind << c.flatBack;
        EXPECT_NEAR(std::max(low, high), 25.0, 1e-9);
        EXPECT_NEAR(-left, c.halfWidth, 1e-9) << c.flatSides;
        EXPECT_NEAR(right, c.halfWidth, 1e-9) << c.flatSides;
        // The marks do not outlive the offset: the builders see plain edges.
        for (const Line* edge : top->getEdges()) {
            EXPECT_FALSE(cabinet::isHiddenEdge(*edge));
        }
        box->setContact(2, nullptr, 0);
    }
}

// Two base cabinets side by side against a wall: their countertops meet on
// the shared side line, and the one top of both lies on the wall's surface.
TEST(CabinetOutlinePolygon, TwoBaseCabinetsAgainstAWallShareOneTopOffTheWall)
{
    CabinetWallFloor f;
    Wall* wall = f.wall(Location2(-50, -3), Location2(50, -3));
    std::vector<std::unique_ptr<cabinet>> boxes;
    for (const double x : {12.0, -12.0}) {
        boxes.push_back(std::make_unique<cabinet>(Location2(x, 0), sixteenths(24), sixteenths(-24), sixteenths(36), 0,
                                                  f.floor));
        cabinet& box = *boxes.back();
        box.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, 24.0)));
        box.setCounterTopThickness(sixteenths(1.5));
        box.setCountertopOverhang(16);
        box.setContact(2, wall, 0);
    }
    BodyFloor::join(*boxes[0], *boxes[1]);
    std::vector<std::unique_ptr<CounterTop>> slabs;
    boxes[0]->buildCountertopPieces(slabs, false);
    ASSERT_EQ(slabs.size(), 1U);
    double left = 0.0;
    double low = 0.0;
    double right = 0.0;
    double high = 0.0;
    slabs[0]->getBox2D(left, low, right, high);
    EXPECT_NEAR(std::min(low, high), 0.0, 1e-9);
    EXPECT_NEAR(std::max(low, high), 25.0, 1e-9);
    EXPECT_NEAR(left, -25.0, 1e-9);
    EXPECT_NEAR(right, 25.0, 1e-9);
    // The one top of both: the area of 50 by 25, no seam left inside.
    EXPECT_NEAR(std::fabs(slabs[0]->getSignedArea()), 50.0 * 25.0, 1e-6);
    for (std::unique_ptr<cabinet>& box : boxes) {
        box->setContact(0, nullptr, 0);
        box->setContact(1, nullptr, 0);
        box->setContact(2, nullptr, 0);
    }
}

namespace {

// The corners of every face of a kind, in the model's order.
std::vector<std::vector<Location3>> cornersOfKind(plan3D& model, int32_t kind)
{
    std::vector<std::vector<Location3>> corners;
    for (const Face* face : facesOfKind(model, kind)) {
        corners.push_back(face->getVertices());
    }
    return corners;
}

bool sameCorners(const std::vector<std::vector<Location3>>& a, const std::vector<std::vector<Location3>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) {
            return false;
        }
        for (size_t j = 0; j < a[i].size(); ++j) {
            if (a[i][j].distanceTo(b[i][j]) > 1e-9) {
                return false;
            }
        }
    }
    return true;
}

baseSymbol* overhangingSink()
{
    auto* sink = new baseSymbol(nullptr);
    sink->setSymbolFlags(0x400);
    sink->setDimension(0, 26.125);
    sink->setDimension(1, 20.0);
    return sink;
}

} // namespace

TEST(CabinetSidePanels, AnOverhangingFixtureCutsAFootOffTheSidePanelOrRemovesIt)
{
    struct Case {
        double top;
        bool fixture;
        double sideTop; // 0: no side panel on side 0
    };
    // Box from 4 up to the top less the 1.5 countertop; under the fixture
    // 12 less, and nothing when under 4 would remain.
    for (const Case c : {Case{36.0, false, 34.5}, Case{36.0, true, 22.5}, Case{21.5, true, 8.0},
                         Case{21.0, true, 0.0}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0, c.top);
        cabinet& b = f.make(-24.0, 24.0, 24.0, c.top);
        BodyFloor::join(a, b);
        if (c.fixture) {
            a.setFixtureSymbol(overhangingSink());
        }
        plan3D model(f.floor, f.info);
        a.buildSidePanels(model);
        // The faces standing on side 0's line, x = -12.
        double sideTop = 0.0;
        for (const Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
            bool onSide = true;
            double minY = 1e9;
            double maxY = -1e9;
            for (const Location3& p : face->getVertices()) {
                onSide = onSide && std::fabs(p.x + 12.0) < 0.76;
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            if (onSide && maxY - minY > 10.0) {
                sideTop = std::max(sideTop, highestZ({const_cast<Face*>(face)}));
            }
        }
        EXPECT_NEAR(sideTop, c.sideTop, 1e-9) << c.top << c.fixture;
    }
}

TEST(CabinetSidePanels, FlatSidesBesideNothingRunDownToTheFloorAndTakeTheToeKickAway)
{
    struct Case {
        bool flat;
        double sideBottom;
        bool toeKickSide;
    };
    for (const Case c : {Case{false, 4.0, true}, Case{true, 0.0, false}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        if (c.flat) {
            makePlainFlatSides(a);
        }
        plan3D model(f.floor, f.info);
        a.buildBodyPanels(model);
        double sideBottom = 1e9;
        for (const Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
            for (const Location3& p : face->getVertices()) {
                if (std::fabs(p.x + 12.0) < 1e-9) {
                    sideBottom = std::min(sideBottom, p.z);
                }
            }
        }
        EXPECT_DOUBLE_EQ(sideBottom, c.sideBottom) << c.flat;
        // A toe-kick face along the side (x constant, near -12).
        bool toeKickSide = false;
        for (const Face* face : facesOfKind(model, cabinet::kSurfaceToeKick)) {
            double minX = 1e9;
            double maxX = -1e9;
            double minY = 1e9;
            double maxY = -1e9;
            for (const Location3& p : face->getVertices()) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            toeKickSide = toeKickSide || (maxX < -5.0 && maxX - minX < 1.0 && maxY - minY > 10.0);
        }
        EXPECT_EQ(toeKickSide, c.toeKickSide) << c.flat;
        EXPECT_FALSE(facesOfKind(model, cabinet::kSurfaceToeKick).empty());
    }
}

TEST(CabinetSidePanels, ToeKicksReadOnlyTheLinesTheirOwnBuildStoredAndRebuildsAgree)
{
    // A plain flat-sided cabinet 20 high beside a neighbour 3 inches
    // shallower at the back: its side panel's start runs on to the back and
    // stores where it ends.
    auto makePair = [](BodyFloor& floor) -> cabinet& {
        cabinet& box = floor.make(0.0, 24.0, 24.0, 20.0);
        cabinet& shallower = floor.make(-24.0, 24.0, 21.0, 20.0);
        shallower.setDepthLine(pvector(Location2(-24.0, 3.0), Vector2(0.0, 1.0, 21.0)));
        makePlainFlatSides(box);
        BodyFloor::join(box, shallower);
        return box;
    };
    BodyFloor f;
    cabinet& a = makePair(f);
    plan3D first(f.floor, f.info);
    a.buildBodyPanels(first);
    ASSERT_TRUE(a.getPanelEndLines().starts[0].has_value());
    plan3D again(f.floor, f.info);
    a.buildBodyPanels(again);
    EXPECT_TRUE(sameCorners(cornersOfKind(first, cabinet::kSurfaceBox), cornersOfKind(again, cabinet::kSurfaceBox)));
    EXPECT_TRUE(
        sameCorners(cornersOfKind(first, cabinet::kSurfaceToeKick), cornersOfKind(again, cabinet::kSurfaceToeKick)));

    // Now a sink overhangs side 0: the side panel is gone and stores
    // nothing, so the toe kick ends as a cabinet built so from the start.
    a.setFixtureSymbol(overhangingSink());
    plan3D withSink(f.floor, f.info);
    a.buildBodyPanels(withSink);
    EXPECT_FALSE(a.getPanelEndLines().starts[0].has_value());

    BodyFloor g;
    cabinet& fresh = makePair(g);
    fresh.setFixtureSymbol(overhangingSink());
    plan3D freshModel(g.floor, g.info);
    fresh.buildBodyPanels(freshModel);
    EXPECT_FALSE(facesOfKind(freshModel, cabinet::kSurfaceToeKick).empty());
    EXPECT_TRUE(sameCorners(cornersOfKind(withSink, cabinet::kSurfaceToeKick),
                            cornersOfKind(freshModel, cabinet::kSurfaceToeKick)));
}

TEST(CabinetSidePanels, AFacePolylineWithoutEdgesIsTheMissingObjectError)
{
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    cabinet::PlainPanelRequest request;
    EXPECT_THROW(a.buildPlainPanels(request), VixException);
    polyLine empty;
    request.face = &empty;
    EXPECT_THROW(a.buildPlainPanels(request), VixException);
}

namespace {

// The front opening line of a cabinet facing +y: across its front from
// the left end (side 0) to the right.
pvector frontLineOf(const cabinet& box)
{
    const pvector side = box.getSide(3);
    return side.getStart().x < side.getEndPoint(ENDV).x ? side : side.getReversed();
}

} // namespace

TEST(CabinetDrawerBoxes, DrawersNearTheTopGiveWayToAnOverhangingFixtureOnlyThere)
{
    struct Case {
        bool fixture;
        size_t boxes;
    };
    // A drawer of 6 at the top and one of 6 more than 12 below the top.
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& b = f.make(-24.0, 24.0, 24.0);
        BodyFloor::join(a, b);
        if (c.fixture) {
            a.setFixtureSymbol(overhangingSink());
        }
        cabFaceSpec& front = a.getOrMakeCabFace(3);
        front.appendSection(5, sixteenths(6.0));
        front.appendSection(8, sixteenths(10.0));
        front.appendSection(5, sixteenths(14.5));
        plan3D model(f.floor, f.info);
        EXPECT_EQ(a.buildDrawerBoxes(model, frontLineOf(a), 0.0, 0.0), 3);
        // Each box: three slabs and a bottom of six faces each.
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceDrawerFront).size(), 24 * c.boxes) << c.fixture;
    }
}

TEST(CabinetDrawerBoxes, ADoubleDrawersBoxesReachPastTheMiddleByHalfTheStile)
{
    BodyFloor f;
    cabinet& a = f.make(0.0, 36.0, 24.0);
    a.setSeparation(32, 4, 3);
    a.getOrMakeCabFace(3).appendSection(6, sixteenths(30.5));
    plan3D model(f.floor, f.info);
    a.buildDrawerBoxes(model, frontLineOf(a), 1.0, 1.0);
    const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceDrawerFront);
    EXPECT_EQ(faces.size(), 48U);
    // Line from x = -18, L = 36, g = 2: the first box ends at (L + g) / 2
    // less 1.75, the second starts at (L - g) / 2 plus 1.75.
    auto hasX = [&](double x) {
        for (const Face* face : faces) {
            for (const Location3& p : face->getVertices()) {
                if (std::fabs(p.x - x) < 1e-9) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasX(-18.0 + 19.0 - 1.75));
    EXPECT_TRUE(hasX(-18.0 + 17.0 + 1.75));
    EXPECT_TRUE(hasX(-18.0 + 1.75));
    EXPECT_TRUE(hasX(18.0 - 1.75));
    EXPECT_FALSE(hasX(0.0 - 1.75));
}

TEST(CabinetDrawerBoxes, RadiusEndsAndPeninsulasHaveNoDrawerBoxes)
{
    for (const uint8_t shape : {uint8_t(0), uint8_t(2), uint8_t(3), uint8_t(10)}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setShapeClass(shape);
        a.getOrMakeCabFace(3).appendSection(5, sixteenths(30.5));
        plan3D model(f.floor, f.info);
        a.buildDrawerBoxes(model, frontLineOf(a), 0.0, 0.0);
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceDrawerFront).empty(), shape != 0) << int(shape);
    }
}

TEST(CabinetHardware, HandleSpotsByFrontKindAndCabinetKind)
{
    struct Case {
        uint8_t cabinetKind;
        int16_t sectionKind;
        double top;
        double bottom;
        int16_t drawerIn;
        int16_t drawerDown;
        std::vector<double> along;
        double z;
    };
    // Door handle 2 in from the edge and 3 from the top (or bottom).
    const std::vector<Case> cases = {
        {cabinet::kBase, 5, 34.0, 28.0, 0, 0, {12.0}, 31.0},          // centred, halfway up
        {cabinet::kBase, 5, 34.0, 28.0, 32, 16, {2.0, 22.0}, 33.0},   // two, 2 in, 1 down
        {cabinet::kBase, 16, 34.0, 4.0, 0, 0, {22.0}, 31.0},          // left door
        {cabinet::kBase, 17, 34.0, 4.0, 0, 0, {2.0}, 31.0},           // right door
        {cabinet::kWall, 9, 84.0, 54.0, 0, 0, {2.0}, 57.0},           // up from the bottom
        {cabinet::kFullHeight, 8, 84.0, 4.0, 0, 0, {22.0}, 36.0},     // 36 above the floor
        {cabinet::kFullHeight, 8, 30.0, 4.0, 0, 0, {22.0}, 27.0},     // a lower door: u below its top
        {cabinet::kBase, 12, 34.0, 28.0, 0, 0, {}, 0.0},              // no handle
        {cabinet::kShelf, 5, 34.0, 28.0, 0, 0, {}, 0.0},              // no hardware on shelves
    };
    for (const Case& c : cases) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0, c.cabinetKind == cabinet::kBase ? 36.0 : 90.0);
        a.setKind(c.cabinetKind);
        a.setPullPosition(0, 32);
        a.setPullPosition(1, 48);
        a.setPullPosition(4, c.drawerIn);
        a.setPullPosition(5, c.drawerDown);
        const pvector leaf(Location2(0.0, 0.0), Vector2(1.0, 0.0, 24.0));
        const std::vector<cabinet::HandleSpot> spots = a.getHandleSpots(leaf, c.sectionKind, c.top, c.bottom);
        ASSERT_EQ(spots.size(), c.along.size()) << int(c.cabinetKind) << " " << c.sectionKind;
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_DOUBLE_EQ(spots[i].point.x, c.along[i]) << int(c.cabinetKind) << " " << c.sectionKind;
            EXPECT_DOUBLE_EQ(spots[i].z, c.z) << int(c.cabinetKind) << " " << c.sectionKind;
        }
    }
}

TEST(CabinetHardware, HingesSitInByTheirPositionButNeverMoreThanAThirdOfTheDoor)
{
    struct Case {
        double top;
        int16_t inset;
        std::vector<double> elevations;
    };
    // Bottom at 4: a 40-inch door with 3-inch insets; a 6-inch door whose
    // 5-inch inset is cut to 2.
    for (const Case& c : {Case{44.0, 48, {7.0, 24.0, 41.0}}, Case{10.0, 80, {6.0, 8.0}}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setPullPosition(2, c.inset);
        EXPECT_EQ(a.getHingeElevations(c.top, 4.0), c.elevations) << c.top;
    }
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    a.setPullPosition(2, 48);
    a.setPullKind(2, 1);
    EXPECT_EQ(a.getHingeElevations(40.0, 4.0).size(), 2U);
    EXPECT_EQ(a.getHingeElevations(40.0 + 1.0 / 16.0, 4.0).size(), 3U);
    plan3D model(f.floor, f.info);
    const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
    // Six sides and a front per plate, two plates.
    EXPECT_EQ(a.buildDoorHinges(model, leaf, 16, 34.0, 4.0), 14);
    EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceHardware).size(), 14U);
    EXPECT_EQ(a.buildDoorHinges(model, leaf, 5, 34.0, 4.0), 0);
    a.setKind(cabinet::kPartition);
    EXPECT_EQ(a.buildDoorHinges(model, leaf, 16, 34.0, 4.0), 0);
}

TEST(CabinetHardware, AKnobIsBuiltOnTheFrontFaceOfItsLeaf)
{
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    a.setPullKind(1, 1);
    a.setDoorThickness(12);
    plan3D model(f.floor, f.info);
    // The drawer front along the cabinet's front at y = 24, running so that
    // its right normal points out of the front.
    const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
    EXPECT_EQ(a.buildFrontHandle(model, leaf, 5, 34.0, 28.0), 33);
    const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceHardware);
    ASSERT_EQ(faces.size(), 33U);
    double nearest = 1e9;
    double farthest = -1e9;
    for (const Face* face : faces) {
        for (const Location3& p : face->getVertices()) {
            nearest = std::min(nearest, p.y);
            farthest = std::max(farthest, p.y);
            EXPECT_NEAR(p.x, 0.0, 0.5 + 1e-9);
            EXPECT_NEAR(p.z, 31.0, 0.5 + 1e-9);
        }
    }
    // From the front face (door thickness and a sixteenth out) 7/8 out.
    EXPECT_NEAR(nearest, 24.0 + 0.8125, 1e-9);
    EXPECT_NEAR(farthest, 24.0 + 0.8125 + 0.875, 1e-9);
    // No knob kind: nothing.
    a.setPullKind(1, 0);
    EXPECT_EQ(a.buildFrontHandle(model, leaf, 5, 34.0, 28.0), 0);
}

TEST(CabinetCornerPieces, FlatCornersAreCutWhereNothingStandsAndAPilasterWins)
{
    struct Case {
        int16_t flatCorner;
        bool wallBehind;
        bool pilaster;
        int32_t corners;
        double cut;
    };
    for (const Case c : {Case{0, false, false, 0, 0.0}, Case{32, false, false, 4, 2.0}, Case{32, true, false, 2, 2.0},
                         Case{32, false, true, 4, 3.0}}) {
        CabinetWallFloor f;
        Wall* wall = f.wall(Location2(-50, -3), Location2(50, -3));
        auto box =
            std::make_unique<cabinet>(Location2(0, 0), sixteenths(24), sixteenths(-24), sixteenths(36), 0, f.floor);
        box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        box->setFlatCornerWidth(c.flatCorner);
        if (c.wallBehind) {
            box->setContact(2, wall, 0);
        }
        if (c.pilaster) {
            box->setPullKind(4, 1);
            box->setPullSymbol(4, new baseSymbol(nullptr));
            box->setPullPosition(3, sixteenths(3.0));
        }
        const std::unique_ptr<CounterTop> outline = box->makeBoxOutline(cabinet::kSurfaceBox);
        EXPECT_EQ(box->insertCornerPieces(*outline, false), c.corners) << c.flatCorner << c.wallBehind << c.pilaster;
        EXPECT_EQ(outline->numEdges(), 4 + c.corners);
        for (const Line* edge : outline->getEdges()) {
            if (cabinet::getEdgeTag(*edge) == cabinet::kFlatCornerEdge) {
                EXPECT_NEAR(edge->getLength(), c.cut, 1e-9);
            }
        }
        box->setContact(2, nullptr, 0);
    }
}

// A corner whose edges are not square to each other gets no cut; the
// square corners of the same outline do.
TEST(CabinetCornerPieces, ACornerThatIsNotSquareIsNotCut)
{
    CabinetWallFloor f;
    auto box = std::make_unique<cabinet>(Location2(0, 0), sixteenths(24), sixteenths(-24), sixteenths(36), 0, f.floor);
    box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
    const std::unique_ptr<CounterTop> square = box->makeBoxOutline(cabinet::kSurfaceBox);
    ASSERT_EQ(square->numEdges(), 4);
    // The same outline with the start of its last edge moved 4 back along
    // the edge before it: the corners at both ends of that edge are skewed.
    std::vector<Location2> points;
    for (const Line* edge : square->getEdges()) {
        points.push_back(edge->getStart());
    }
    const Location2 before = points[2];
    const Location2 moved = points[3];
    const double length = before.distanceTo(moved);
    points[3] = Location2(moved.x + (before.x - moved.x) * 4.0 / length, moved.y + (before.y - moved.y) * 4.0 / length);
    polyLine skewed;
    skewed.setFromPoints(points, false, true);
    ASSERT_EQ(skewed.numEdges(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        cabinet::setEdgeTag(skewed.getLine(i), cabinet::getEdgeTag(square->getLine(i)));
    }
    for (int32_t i = 0; i < 4; ++i) {
        bool squareFailed = true;
        box->getCornerCut(*square, i, 2.0, squareFailed);
        EXPECT_FALSE(squareFailed) << i;
        bool skewedFailed = false;
        box->getCornerCut(skewed, i, 2.0, skewedFailed);
        // Edge 3 starts and edge 0 starts at the ends of the moved edge.
        EXPECT_EQ(skewedFailed, i == 3 || i == 0) << i;
    }
}

TEST(CabinetFronts, ABevelThatDoesNotFitIntoHalfTheLeafLeavesAPlainSlab)
{
    struct Case {
        int16_t bevel;
        double height;
        size_t faces;
        double outermost; // how far out the front reaches
    };
    // Door 3/4 thick: the slab from 1/16 out to 13/16; a bevel keeps the
    // outer face 6/16 back and raises a centre to 13/16.
    for (const Case c : {Case{0, 30.0, 6, 0.8125}, Case{8, 30.0, 10, 0.8125}, Case{48, 5.5, 6, 0.8125},
                         Case{48, 6.0, 10, 0.8125}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setBevelAmount(c.bevel);
        a.setDoorThickness(12);
        plan3D model(f.floor, f.info);
        const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
        EXPECT_EQ(a.buildSlabFront(model, leaf, 4.0 + c.height, 4.0, 3, 16), int32_t(c.faces)) << c.bevel;
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceDoor);
        ASSERT_EQ(faces.size(), c.faces) << c.bevel;
        double far = 0.0;
        double nearest = 1e9;
        for (const Face* face : faces) {
            EXPECT_EQ(face->mSideCode, 3);
            for (const Location3& p : face->getVertices()) {
                far = std::max(far, p.y - 24.0);
                nearest = std::min(nearest, p.y - 24.0);
            }
        }
        EXPECT_NEAR(far, c.outermost, 1e-9) << c.bevel;
        EXPECT_NEAR(nearest, 0.0625, 1e-9) << c.bevel;
    }
}

TEST(CabinetFronts, GlassDoorsTakeTheGlassKindInPlainStyleAndTheGlassLetterFramed)
{
    struct Case {
        bool glass;
        int16_t kind;
        int32_t plainSurface;
        const char* letter;
    };
    for (const Case& c : {Case{false, 16, cabinet::kSurfaceDoor, "c"}, Case{true, 16, cabinet::kSurfaceGlass, "s"},
                          Case{true, 14, cabinet::kSurfaceGlass, "s"}, Case{true, 5, cabinet::kSurfaceDrawerFront, "c"},
                          Case{true, 7, cabinet::kSurfaceFrontItem, "c"}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        if (c.glass) {
            a.setCabinetFlags(a.getCabinetFlags() | cabinet::kGlassDoors);
        }
        EXPECT_EQ(a.getFrontSurfaceKind(c.kind, true), c.plainSurface) << c.glass << c.kind;
        EXPECT_STREQ(a.getFramedFrontStyleLetter(c.kind), c.letter) << c.glass << c.kind;
    }
}

TEST(CabinetFronts, DoubleDoorLeavesAreLeftAndRightDoorsAndALibraryStyleWithoutSymbolIsASlab)
{
    for (const int16_t kind : {int16_t(10), int16_t(11), int16_t(18)}) {
        EXPECT_EQ(cabinet::getHandleKind(kind, 0), 16);
        EXPECT_EQ(cabinet::getHandleKind(kind, 1), 17);
    }
    EXPECT_EQ(cabinet::getHandleKind(9, 0), 9);
    EXPECT_EQ(cabinet::getHandleKind(5, 1), 5);
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    a.setDoorStyle(2);
    a.setPullKind(0, 1);
    a.setPullPosition(0, 32);
    a.setPullPosition(1, 48);
    plan3D model(f.floor, f.info);
    // Half of a double door, hinged on side 0: a left door, its knob 2 in
    // from the far end of the leaf.
    const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 12.0));
    EXPECT_EQ(a.buildFront(model, leaf, 34.0, 4.0, 0, 3, 10), 6);
    EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceDoor).size(), 6U);
    const std::vector<Face*> knob = facesOfKind(model, cabinet::kSurfaceHardware);
    ASSERT_EQ(knob.size(), 33U);
    EXPECT_NEAR(knob.front()->getVertices().front().x, 12.0 - 10.0, 0.5);
}

namespace {

// How far out (in y) the faces of a kind reach within an x range, and how
// far in.
std::pair<double, double> depthRangeOf(plan3D& model, int32_t kind, double fromX, double toX)
{
    double nearest = 1e9;
    double farthest = -1e9;
    for (const Face* face : facesOfKind(model, kind)) {
        bool inside = true;
        for (const Location3& p : face->getVertices()) {
            inside = inside && p.x > fromX - 1e-9 && p.x < toX + 1e-9;
        }
        if (inside) {
            for (const Location3& p : face->getVertices()) {
                nearest = std::min(nearest, p.y);
                farthest = std::max(farthest, p.y);
            }
        }
    }
    return {nearest, farthest};
}

} // namespace

TEST(CabinetFronts, AFramedFrontIsAFrameTwoAndAHalfInchesWideRoundARecessedOrGlazedCentre)
{
    // A door leaf 24 wide from x = 12 to x = -12 along y = 24, looking to
    // +y; 3/4 thick, standing from 1/16 to 13/16 in front of the leaf line.
    struct Case {
        bool glass;
        double height;
        size_t doorFaces;
        size_t glassFaces;
    };
    for (const Case c : {Case{false, 30.0, 30, 0}, Case{true, 30.0, 24, 6}, Case{false, 4.0, 6, 0}}) {
        SCOPED_TRACE(std::to_string(c.glass) + " " + std::to_string(c.height));
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setDoorStyle(1);
        a.setDoorThickness(12);
        if (c.glass) {
            a.setCabinetFlags(a.getCabinetFlags() | cabinet::kGlassDoors);
        }
        plan3D model(f.floor, f.info);
        const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
        EXPECT_EQ(a.buildFramedFront(model, leaf, 4.0 + c.height, 4.0, 3, 16), int32_t(c.doorFaces + c.glassFaces));
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceDoor).size(), c.doorFaces);
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceGlass).size(), c.glassFaces);
        // The stiles stand the whole thickness.
        const auto [stileIn, stileOut] = depthRangeOf(model, cabinet::kSurfaceDoor, 9.5, 12.0);
        EXPECT_NEAR(stileIn, 24.0625, 1e-9);
        EXPECT_NEAR(stileOut, 24.8125, 1e-9);
        if (c.height < 5.0) {
            continue; // no room for a centre: one slab
        }
        const auto [centreIn, centreOut] =
            depthRangeOf(model, c.glass ? cabinet::kSurfaceGlass : cabinet::kSurfaceDoor, -9.5, 9.5);
        if (c.glass) {
            // An eighth-inch pane midway through the thickness.
            EXPECT_NEAR(centreIn, 24.375, 1e-9);
            EXPECT_NEAR(centreOut, 24.5, 1e-9);
        } else {
            // The rails are inside that range too, at full thickness; the
            // panel between them is set back by half the thickness.
            const auto [panelIn, panelOut] = depthRangeOf(model, cabinet::kSurfaceDoor, -9.5, 9.5);
            EXPECT_NEAR(panelIn, 24.0625, 1e-9);
            EXPECT_NEAR(panelOut, 24.8125, 1e-9);
            size_t recessed = 0;
            for (const Face* face : facesOfKind(model, cabinet::kSurfaceDoor)) {
                bool front = true;
                for (const Location3& p : face->getVertices()) {
                    front = front && std::fabs(p.y - 24.4375) < 1e-9 && p.z > 6.5 - 1e-9 && p.z < 31.5 + 1e-9;
                }
                recessed += front ? 1 : 0;
            }
            EXPECT_EQ(recessed, 1u);
        }
    }
    // Upside down: an internal error and nothing built.
    testing_support::ReportWatch watch(true);
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    plan3D model(f.floor, f.info);
    EXPECT_EQ(a.buildFramedFront(model, pvector(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0)), 4.0, 4.0, 3, 16),
              0);
    EXPECT_TRUE(model.getFaces().empty());
    EXPECT_GE(watch.count("314009859"), 1);
}

TEST(CabinetFronts, AFramedStyleBuildsTheFrameAndStillItsHandle)
{
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    a.setDoorStyle(1);
    a.setPullKind(0, 1);
    a.setPullPosition(0, 32);
    a.setPullPosition(1, 48);
    plan3D model(f.floor, f.info);
    const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 12.0));
    EXPECT_EQ(a.buildFront(model, leaf, 34.0, 4.0, 0, 3, 10), 30);
    EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceDoor).size(), 30U);
    EXPECT_FALSE(facesOfKind(model, cabinet::kSurfaceHardware).empty());
}

namespace {

// A front face along y = 0 from x = 0 to 24, its inner copy 3/4 behind.
struct FrontFace {
    polyLine face;
    polyLine inner;
    FrontFace()
    {
        face.setFromPoints({Location2(0.0, 0.0), Location2(24.0, 0.0)}, false, false);
        inner.setFromPoints({Location2(0.0, 0.75), Location2(24.0, 0.75)}, false, false);
        cabinet::setEdgeTag(face.getLine(0), 3);
        cabinet::setEdgeTag(inner.getLine(0), 3);
    }
};

bool hasBoxVertexAtX(plan3D& model, double x)
{
    for (const Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
        for (const Location3& p : face->getVertices()) {
            if (std::fabs(p.x - x) < 1e-9) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(CabinetFaceFrames, StilesFillersAndPanelsByTheSectionsOfTheFace)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, double>> sections;
        bool frameless;
        bool stileBetweenDoors;
        double applianceWidth;
        int32_t pieces;
    };
    const std::vector<Case> cases = {
        {"door", {{16, 30.5}}, false, false, 0.0, 2},
        {"frameless", {{16, 30.5}}, true, false, 0.0, 0},
        {"double door", {{10, 30.5}}, false, false, 0.0, 2},
        {"double door, stile", {{10, 30.5}}, false, true, 0.0, 3},
        {"double drawer", {{6, 30.5}}, false, false, 0.0, 3},
        {"appliance filling", {{15, 30.5}}, false, false, 21.85, 2},
        {"appliance narrower", {{15, 30.5}}, false, false, 21.7, 4},
        {"blank of a sixteenth", {{2, 1.0 / 16.0}, {16, 30.5 - 1.0 / 16.0}}, false, false, 0.0, 2},
        {"blank of an eighth", {{2, 2.0 / 16.0}, {16, 30.5 - 2.0 / 16.0}}, false, false, 0.0, 3},
    };
    for (const Case& c : cases) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        if (c.frameless) {
            makeFrameless(a);
        }
        if (c.stileBetweenDoors) {
            a.setCabinetFlags(a.getCabinetFlags() | cabinet::kStileOrGroundCover);
        }
        cabFaceSpec& front = a.getOrMakeCabFace(3);
        for (const auto& [kind, size] : c.sections) {
            front.appendSection(kind, sixteenths(size));
        }
        if (c.applianceWidth > 0.0) {
            auto* oven = new baseSymbol(nullptr);
            oven->setDimension(0, c.applianceWidth);
            front.setSectionSymbol(oven, 0);
        }
        FrontFace face;
        plan3D model(f.floor, f.info);
        cabinet::FaceFrameRequest request;
        request.model = &model;
        request.face = &face.face;
        request.inner = &face.inner;
        request.edgeIndex = 3;
        request.frontStart = 3;
        EXPECT_EQ(a.buildFaceFrame(request), c.pieces) << c.what;
    }
}

TEST(CabinetFaceFrames, ACentreStileOrAFillerSpansOnlyItsOwnSectionOfAFaceOfSeveral)
{
    // A drawer over a double door, or over an appliance 20 wide in its
    // 22-inch opening, over a drawer: the centre stile between the door
    // leaves, or the filler beside the appliance (from 1 to 2), runs from
    // that section's top to its bottom, never over the drawers.
    struct Case {
        const char* what;
        int16_t middleKind;
        double lowX, highX; // the window the piece lies in
        double probeX;      // a vertex of the piece lies beyond it
        int32_t pieces;
    };
    for (const Case& c : {Case{"double door", 10, 11.0, 13.0, 12.0, 3}, Case{"appliance", 15, 0.5, 2.5, 1.5, 4}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setCabinetFlags(a.getCabinetFlags() | cabinet::kStileOrGroundCover);
        cabFaceSpec& front = a.getOrMakeCabFace(3);
        front.appendSection(5, sixteenths(6.0));
        front.appendSection(c.middleKind, sixteenths(18.5));
        front.appendSection(5, sixteenths(6.0));
        if (c.middleKind == 15) {
            auto* oven = new baseSymbol(nullptr);
            oven->setDimension(0, 20.0);
            front.setSectionSymbol(oven, 1);
        }
        FrontFace face;
        plan3D model(f.floor, f.info);
        cabinet::FaceFrameRequest request;
        request.model = &model;
        request.face = &face.face;
        request.inner = &face.inner;
        request.edgeIndex = 3;
        request.frontStart = 3;
        EXPECT_EQ(a.buildFaceFrame(request), c.pieces) << c.what;
        const double frontTop = a.getFloorElevation() + a.getFaceItemTop(0, 3) * gFineIncrement;
        std::vector<Face*> pieces;
        for (Face* piece : facesOfKind(model, cabinet::kSurfaceBox)) {
            bool inWindow = true;
            bool beyond = false;
            for (const Location3& p : piece->getVertices()) {
                inWindow = inWindow && p.x > c.lowX && p.x < c.highX;
                beyond = beyond || p.x > c.probeX;
            }
            if (inWindow && beyond) {
                pieces.push_back(piece);
            }
        }
        ASSERT_FALSE(pieces.empty()) << c.what;
        const cabinet_test::Extent extent = cabinet_test::extentOf(pieces);
        EXPECT_NEAR(extent.highZ, frontTop - 6.0, 1e-6) << c.what;
        EXPECT_NEAR(extent.lowZ, frontTop - 24.5, 1e-6) << c.what;
    }
}

TEST(CabinetFaceFrames, OfThreeModulesOnlyTheThirdHasTheFrontsRightEndStile)
{
    for (const int32_t module : {0, 1, 2}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setCabinetFlags(a.getCabinetFlags() | 0x80000);
        a.getOrMakeCabFace(3).appendSection(16, sixteenths(30.5));
        FrontFace face;
        plan3D model(f.floor, f.info);
        cabinet::FaceFrameRequest request;
        request.model = &model;
        request.face = &face.face;
        request.inner = &face.inner;
        request.edgeIndex = 3 + module;
        request.frontStart = 3;
        a.buildFaceFrame(request);
        // The end stile of the front is one inch wide; between modules half
        // the stile width.
        EXPECT_EQ(hasBoxVertexAtX(model, 23.0), module == 2) << module;
        EXPECT_EQ(hasBoxVertexAtX(model, 1.0), module == 0) << module;
    }
    BodyFloor f;
    cabinet& a = f.make(0.0, 24.0, 24.0);
    a.getOrMakeCabFace(3).appendSection(16, sixteenths(30.5));
    cabinet::FaceFrameRequest request;
    EXPECT_THROW(a.buildFaceFrame(request), VixException);
}

namespace {

using Box3 = cabinet_test::Extent;

bool inside(const Location3& p, double lx, double hx, double ly, double hy)
{
    return p.x >= lx - 1e-9 && p.x <= hx + 1e-9 && p.y >= ly - 1e-9 && p.y <= hy + 1e-9;
}

// The box round the faces of one cabinet (by its plan index) and kind.
Box3 boxOf(plan3D& model, int32_t owner, int32_t kind)
{
    std::vector<Face*> faces;
    for (Face* face : facesOfKind(model, kind)) {
        if (face->mObjectNumber == owner) {
            faces.push_back(face);
        }
    }
    return cabinet_test::extentOf(faces);
}

// The area of a face lying flat at an elevation; 0 for any other face.
double horizontalAreaAt(const Face& face, double z)
{
    const std::vector<Location3>& p = face.getVertices();
    double twice = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        if (std::fabs(p[k].z - z) > 1e-9) {
            return 0.0;
        }
        const Location3& q = p[(k + 1) % p.size()];
        twice += p[k].x * q.y - q.x * p[k].y;
    }
    return std::fabs(twice) / 2.0;
}

} // namespace

// A run placed the way the cabinet tool places it: two base cabinets side by
// side along a wall from the room's corner, a third against the other wall
// of the corner, and a wall cabinet over the first two. Built into one
// model, every cabinet shows its box, fronts, toe kick and countertop where
// it stands, and nothing of one reaches into a wall or another's box.
TEST(CabinetRun3D, EachCabinetOfARunIsBuiltWholeWhereItStands)
{
    CabinetWallFloor f;
    f.wall(Location2(-63, -3), Location2(63, -3));
    f.wall(Location2(-63, -3), Location2(-63, 80));
    struct Case {
        uint8_t kind;
        Location2 click;
        double width, depth, top, bottom;
        // The footprint the cabinet is to stand on, from its back to the
        // front line the doors are hung on.
        double lowX, highX, lowY, highY;
        bool frontAlongY;
    };
    const Case cases[] = {
        {cabinet::kBase, Location2(-48, 6), 24, 24, 36, 0, -60, -36, 0, 24, true},
        {cabinet::kBase, Location2(-24, 6), 24, 24, 36, 0, -36, -12, 0, 24, true},
        {cabinet::kBase, Location2(-54, 36), 24, 24, 36, 0, -60, -36, 24, 48, false},
        {cabinet::kWall, Location2(-36, 3), 30, 12, 84, 54, -51, -21, 0, 12, true},
    };
    std::vector<cabinet*> placed;
    for (const Case& c : cases) {
        placed.push_back(f.place(c.kind, c.click, c.width, c.depth, c.top, c.bottom));
        ASSERT_NE(placed.back(), nullptr);
    }
    plan3D model(f.floor, f.info);
    for (cabinet* box : placed) {
        box->build3D(model);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const Case& c = cases[i];
        const int32_t owner = placed[i]->getSequenceNumber();
        const bool base = c.kind == cabinet::kBase;
        const Box3 body = boxOf(model, owner, cabinet::kSurfaceBox);
        ASSERT_GT(body.faces, 0) << i;
        // The body and its panels within the footprint: no corner of a
        // panel out past its sides, its back or its front line.
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            if (face->mObjectNumber == owner && face->mKind == cabinet::kSurfaceBox) {
                for (const Location3& p : face->getVertices()) {
                    EXPECT_TRUE(inside(p, c.lowX, c.highX, c.lowY, c.highY))
                        << i << ": (" << p.x << " " << p.y << " " << p.z << ")";
                }
            }
        }
        EXPECT_NEAR(body.lowX, c.lowX, 1e-9) << i;
        EXPECT_NEAR(body.highX, c.highX, 1e-9) << i;
        EXPECT_NEAR(body.lowZ, base ? 4.0 : 54.0, 1e-9) << i;
        EXPECT_LE(body.highZ, c.top - (base ? 0.5 : 0.0) + 1e-9) << i;
        // Doors below the top of the box, hung in front of its front line.
        const Box3 doors = boxOf(model, owner, cabinet::kSurfaceDoor);
        ASSERT_GT(doors.faces, 0) << i;
        const double frontLow = c.frontAlongY ? doors.lowY : doors.lowX;
        const double frontHigh = c.frontAlongY ? doors.highY : doors.highX;
        const double frontLine = c.frontAlongY ? c.highY : c.highX;
        EXPECT_GT(frontLow, frontLine) << i;
        EXPECT_LE(frontHigh, frontLine + 0.75 + 0.1) << i;
        EXPECT_GE(doors.lowZ, body.lowZ) << i;
        EXPECT_LE(doors.highZ, c.top - (base ? 1.5 : 0.0)) << i;
        const Box3 toeKick = boxOf(model, owner, cabinet::kSurfaceToeKick);
        const Box3 top = boxOf(model, owner, cabinet::kSurfaceCountertop);
        if (base) {
            // A drawer over the door, the toe kick under the box set back
            // from the front, the countertop over it all.
            const Box3 drawer = boxOf(model, owner, cabinet::kSurfaceDrawerFront);
            ASSERT_GT(drawer.faces, 0) << i;
            EXPECT_GE(drawer.lowZ, doors.highZ) << i;
            ASSERT_GT(toeKick.faces, 0) << i;
            EXPECT_NEAR(toeKick.lowZ, 0.0, 1e-9) << i;
            EXPECT_NEAR(toeKick.highZ, 4.0, 1e-9) << i;
            EXPECT_LT(c.frontAlongY ? toeKick.highY : toeKick.highX, frontLine - 2.0) << i;
            ASSERT_GT(top.faces, 0) << i;
            EXPECT_NEAR(top.lowZ, 34.5, 1e-9) << i;
            EXPECT_NEAR(top.highZ, 36.0, 1e-9) << i;
            // The bottom panel fills the inside of the box: 24 wide less
            // the two sides, 24 deep less the back and the frame.
            double bottomPanel = 0.0;
            for (const std::unique_ptr<Face>& face : model.getFaces()) {
                if (face->mObjectNumber == owner && face->mKind == cabinet::kSurfaceBox) {
                    bottomPanel = std::max(bottomPanel, horizontalAreaAt(*face, 5.0));
                }
            }
            EXPECT_NEAR(bottomPanel, 22.5 * 22.5, 1e-6) << i;
            // It stays off the walls behind and beside.
            EXPECT_GE(top.lowX, -60.0 - 1e-9) << i;
            EXPECT_GE(top.lowY, 0.0 - 1e-9) << i;
        } else {
            EXPECT_EQ(toeKick.faces, 0) << i;
            EXPECT_EQ(top.faces, 0) << i;
        }
    }
    // Side by side: the countertops meet at the shared side and the second
    // box starts where the first ends.
    EXPECT_NEAR(boxOf(model, placed[0]->getSequenceNumber(), cabinet::kSurfaceCountertop).highX, -36.0, 1e-9);
    EXPECT_NEAR(boxOf(model, placed[1]->getSequenceNumber(), cabinet::kSurfaceCountertop).lowX, -36.0, 1e-9);
    // Round the corner: the third box starts in front of the first.
    EXPECT_GE(boxOf(model, placed[2]->getSequenceNumber(), cabinet::kSurfaceBox).lowY, 24.0 - 1e-9);
}

// A sink on a base cabinet shows on its top: the fixture's mesh is built
// with the cabinet's plan index, its base on the countertop; a fixture
// standing at the far end is not placed with the cabinet.
TEST(CabinetRun3D, TheFixtureSymbolStandsOnTheTopUnlessItStandsAtTheFarEnd)
{
    struct Case {
        uint32_t flags;
        bool placed;
    };
    for (const Case c : {Case{0x400, true}, Case{0, true}, Case{0x800, false}}) {
        CabinetWallFloor f;
        f.wall(Location2(-63, -3), Location2(63, -3));
        cabinet* box = f.place(cabinet::kBase, Location2(0, 6));
        ASSERT_NE(box, nullptr);
        auto* sink = new baseSymbol(nullptr);
        sink->setSymbolFlags(c.flags);
        sink->setDimension(0, 20.0);
        sink->setDimension(1, 16.0);
        cabinet_test::giveTriangleMesh(*sink, Location3(0, 0, 0), Location3(4, 0, 0), Location3(0, -2, 1));
        box->setFixtureSymbol(sink);
        plan3D model(f.floor, f.info);
        box->build3D(model);
        const Box3 fixture = boxOf(model, box->getSequenceNumber(), 1);
        EXPECT_EQ(fixture.faces > 0, c.placed) << c.flags;
        if (c.placed) {
            EXPECT_NEAR(fixture.lowZ, 36.0, 1e-9) << c.flags;
            EXPECT_GT(fixture.highZ, 36.0) << c.flags;
            // Over the cabinet, not at the plan's origin or beside it.
            EXPECT_GE(fixture.lowX, -12.0 - 1e-9) << c.flags;
            EXPECT_LE(fixture.highX, 12.0 + 1e-9) << c.flags;
            EXPECT_GE(fixture.lowY, -1e-9) << c.flags;
            EXPECT_LE(fixture.highY, 25.0) << c.flags;
        }
        // The body is built either way.
        EXPECT_GT(boxOf(model, box->getSequenceNumber(), cabinet::kSurfaceBox).faces, 0) << c.flags;
    }
}

// An appliance in the front (a dishwasher) stands on the bottom of its
// section: its mesh is built with the cabinet, at the front's middle.
TEST(CabinetRun3D, AnApplianceSectionsSymbolStandsOnTheBottomOfItsSection)
{
    CabinetWallFloor f;
    f.wall(Location2(-63, -3), Location2(63, -3));
    cabinet* box = f.place(cabinet::kBase, Location2(0, 6));
    ASSERT_NE(box, nullptr);
    cabFaceSpec& front = box->getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(cabFaceSpec::cfSEPARATION, 16);
    front.appendSection(cabFaceSpec::cfDRAWER, 96);
    front.appendSection(cabFaceSpec::cfSEPARATION, 16);
    front.appendSection(cabFaceSpec::cfAPPLIANCE, 320);
    auto* appliance = new baseSymbol(nullptr);
    appliance->setSymbolFlags(0x800);
    // Reaching back into the box from the front.
    cabinet_test::giveTriangleMesh(*appliance, Location3(-2, 0, 0), Location3(2, 0, 0), Location3(0, 2, 3));
    front.setSectionSymbol(appliance, 3);
    plan3D model(f.floor, f.info);
    box->build3D(model);
    const Box3 placed = boxOf(model, box->getSequenceNumber(), 1);
    ASSERT_GT(placed.faces, 0);
    // The last section reaches down to the toe kick: the appliance stands
    // on it, 4 inches up, not at the section's top 8 inches below the box's.
    EXPECT_NEAR(placed.lowZ, box->getFaceItemTop(4, 3) / 16.0, 1e-9);
    EXPECT_NEAR(placed.lowZ, 4.0, 1e-9);
    // At the front line's middle, where the far end of the reference line is.
    EXPECT_NEAR((placed.lowX + placed.highX) / 2.0, 0.0, 1e-9);
    EXPECT_LE(placed.highY, 24.0 + 1e-9);
    EXPECT_GE(placed.lowY, 24.0 - 2.0 - 1e-9);
}

// A soffit whose top rises to its front is one sloped body: its top runs
// from the top height at the back up by the rise at the front, its
// underside follows the slope, and nothing else is built for it.
TEST(CabinetRun3D, ASoffitWithARiseIsOneSlopedBody)
{
    BodyFloor f;
    cabinet& soffit = f.make(0.0, 30.0, 12.0, 96.0, 84.0);
    soffit.setKind(cabinet::kSoffit);
    soffit.setBacksplashThickness(sixteenths(4.0));
    ASSERT_EQ(soffit.getSoffitRise(), 64);
    plan3D model(f.floor, f.info);
    soffit.build3D(model);
    ASSERT_EQ(model.getFaces().size(), 6U);
    EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceSoffit).size(), 6U);
    double backTop = -1e9;
    double frontTop = -1e9;
    double backBottom = 1e9;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        for (const Location3& p : face->getVertices()) {
            if (std::fabs(p.y) < 1e-9) {
                backTop = std::max(backTop, p.z);
                backBottom = std::min(backBottom, p.z);
            } else if (std::fabs(p.y - 12.0) < 1e-9) {
                frontTop = std::max(frontTop, p.z);
            }
        }
    }
    EXPECT_NEAR(backTop, 96.0, 1e-9);
    EXPECT_NEAR(frontTop, 100.0, 1e-9);
    EXPECT_NEAR(backBottom, 96.0 - 12.0 * std::sqrt(1.0 + (4.0 / 12.0) * (4.0 / 12.0)), 1e-9);
    // The same soffit without a rise is the flat prism of the others.
    soffit.setBacksplashThickness(0);
    plan3D flat(f.floor, f.info);
    soffit.build3D(flat);
    EXPECT_NEAR(highestZ(facesOfKind(flat, cabinet::kSurfaceSoffit)), 96.0, 1e-9);
}

// The run of an arc: straight pieces tagged as leading into it, the edge
// itself, and the pieces tagged as continuing it.
TEST(CabinetOutlineShapes, AnArcRunSumsThePiecesLeadingIntoItAndContinuingIt)
{
    // Edges 1, 2, 3, 4 and 5 long: two leading pieces, the middle edge, one
    // continuing piece and a plain side.
    polyLine outline;
    const int16_t tags[] = {cabinet::kTagArcRunStart, cabinet::kTagArcRunStart, 3, cabinet::kTagArcRunEnd, 1};
    double x = 0.0;
    for (int k = 0; k < 5; ++k) {
        auto* edge = new Line(pvector(Location2(x, 0.0), Location2(x + k + 1.0, 0.0)));
        x += k + 1.0;
        cabinet::setEdgeTag(*edge, tags[k]);
        outline.appendEdge(edge);
    }
    struct Case {
        int32_t from;
        double leading, continuing;
        int32_t arc, after;
    };
    for (const Case c : {Case{0, 3.0, 4.0, 2, 4}, Case{1, 2.0, 4.0, 2, 4}, Case{2, 0.0, 4.0, 2, 4},
                         Case{3, 0.0, 0.0, 3, 4}, Case{4, 0.0, 0.0, 4, 5}}) {
        double lengths[2] = {-1.0, -1.0};
        const Line* arc = nullptr;
        EXPECT_EQ(cabinet::getArcRunLengths(&outline, c.from, lengths, &arc), c.after) << c.from;
        EXPECT_NEAR(lengths[0], c.leading, 1e-12) << c.from;
        EXPECT_NEAR(lengths[1], c.continuing, 1e-12) << c.from;
        EXPECT_EQ(arc, &outline.getLine(c.arc)) << c.from;
        EXPECT_EQ(cabinet::getRunEnd(outline, c.from), c.after) << c.from;
    }
    double lengths[2] = {0.0, 0.0};
    const Line* arc = nullptr;
    EXPECT_THROW(cabinet::getArcRunLengths(nullptr, 0, lengths, &arc), VixException);
    EXPECT_THROW(cabinet::getArcRunLengths(&outline, 5, lengths, &arc), VixException);
}

// Round a room's corner: a base cabinet placed with its side against the
// front of a wider one standing in the corner (a blind corner) turns the
// corner with it, and each holds the other as its partner at the touching
// end. Against a cabinet no wider than its own depth it is not joined.
TEST(CabinetRun3D, ACabinetPlacedAgainstTheFrontOfAWiderOneTurnsTheCornerWithIt)
{
    struct Case {
        double firstWidth;
        bool joined;
    };
    for (const Case c : {Case{36, true}, Case{42, true}, Case{24, false}}) {
        CabinetWallFloor f;
        const auto [first, second] = f.blindCorner(c.firstWidth);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The second one's right side lies on the first one's front line.
        const pvector side = second->getSide(1);
        ASSERT_NEAR(side.getEndPoint(STARTV).y, 24.0, 1e-9) << c.firstWidth;
        ASSERT_NEAR(side.getEndPoint(ENDV).y, 24.0, 1e-9) << c.firstWidth;
        EXPECT_EQ(second->getFrCorner(1), c.joined ? first : nullptr) << c.firstWidth;
        EXPECT_EQ(first->getFrCorner(0), c.joined ? second : nullptr) << c.firstWidth;
        EXPECT_EQ(first->getFrCorner(1), nullptr) << c.firstWidth;
        EXPECT_EQ(second->getFrCorner(0), nullptr) << c.firstWidth;
        // The front is not a contact of the first one.
        EXPECT_EQ(first->getNearWall(3), nullptr) << c.firstWidth;
        if (!c.joined) {
            continue;
        }
        // Built: the first one's doors and drawers stop short of the second
        // one's front (x = -36), the second one's fronts stand off the first
        // one's (y = 24), and neither reaches into the other's box.
        plan3D model(f.floor, f.info);
        first->build3D(model);
        second->build3D(model);
        const Box3 secondBox = boxOf(model, second->getSequenceNumber(), cabinet::kSurfaceBox);
        for (const int32_t kind : {cabinet::kSurfaceDoor, cabinet::kSurfaceDrawerFront}) {
            const Box3 firstFronts = boxOf(model, first->getSequenceNumber(), kind);
            const Box3 secondFronts = boxOf(model, second->getSequenceNumber(), kind);
            ASSERT_GT(firstFronts.faces, 0) << c.firstWidth;
            ASSERT_GT(secondFronts.faces, 0) << c.firstWidth;
            EXPECT_GT(firstFronts.lowX, secondBox.highX) << c.firstWidth;
            EXPECT_GT(firstFronts.lowX, -36.0) << c.firstWidth;
            // The far ends keep their one-inch face-frame stile.
            EXPECT_NEAR(firstFronts.highX, -61.0 + c.firstWidth, 1e-9) << c.firstWidth;
            EXPECT_GT(secondFronts.lowY, 24.75) << c.firstWidth;
            EXPECT_NEAR(secondFronts.highY, 47.0, 1e-9) << c.firstWidth;
        }
    }
}

// The front line of a blind-corner cabinet is cut 1.5 inches short of its
// corner partner's front (a front pilaster's width plus half an inch
// instead) and keeps a whole number of inches; the partner's own line is
// cut at its start the same way.
TEST(CabinetRun3D, TheFrontLineStopsShortOfTheCornerPartnersFrontInWholeInches)
{
    struct Case {
        double firstWidth;
        int16_t pilasterSixteenths;
        double kept;
    };
    const Case cases[] = {{42, 0, 16}, {45, 0, 19}, {42, 32, 15}, {42, 40, 15}, {42, 48, 14}};
    for (const Case& c : cases) {
        CabinetWallFloor f;
        const auto [first, second] = f.blindCorner(c.firstWidth);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(first->getFrCorner(0), second) << c.firstWidth;
        if (c.pilasterSixteenths > 0) {
            first->setPullKind(3, 1);
            first->setPullPosition(3, c.pilasterSixteenths);
        }
        int32_t status = 0;
        const pvector line = first->getTrimmedFrontLine(status, nullptr);
        EXPECT_EQ(status, 1) << c.firstWidth << " " << c.pilasterSixteenths;
        EXPECT_NEAR(line.getStart().x, -60.0 + c.firstWidth, 1e-9) << c.firstWidth;
        EXPECT_NEAR(line.getStart().y, 24.0, 1e-9) << c.firstWidth;
        EXPECT_NEAR(line.getLength(), c.kept, 1e-9) << c.firstWidth << " " << c.pilasterSixteenths;
        EXPECT_LT(line.getVector().dx, 0.0) << c.firstWidth;
        const pvector other = second->getTrimmedFrontLine(status, nullptr);
        EXPECT_EQ(status, 1) << c.firstWidth;
        EXPECT_NEAR(other.getStart().y, 26.0, 1e-9) << c.firstWidth;
        EXPECT_NEAR(other.getLength(), 22.0, 1e-9) << c.firstWidth;
    }
    // Alone, the line is the reversed front and is not cut.
    CabinetWallFloor f;
    f.wall(Location2(-63, -3), Location2(63, -3));
    cabinet* alone = f.place(cabinet::kBase, Location2(0, 6));
    ASSERT_NE(alone, nullptr);
    int32_t status = 1;
    const pvector line = alone->getTrimmedFrontLine(status, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(line.getStart().x, 12.0, 1e-9);
    EXPECT_NEAR(line.getLength(), 24.0, 1e-9);
}

namespace {

struct ShelfItem {
    int16_t kind;
    double size;
};

// The distinct heights of the corners of the faces of a kind.
std::vector<double> heightsOfKind(plan3D& model, int32_t kind)
{
    std::vector<double> heights;
    for (const Face* face : facesOfKind(model, kind)) {
        for (const Location3& p : face->getVertices()) {
            if (std::none_of(heights.begin(), heights.end(), [&](double z) { return std::fabs(z - p.z) < 1e-6; })) {
                heights.push_back(p.z);
            }
        }
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

// Each shelf top and its underside three quarters of an inch below.
std::vector<double> shelfHeights(const std::vector<double>& tops)
{
    std::vector<double> heights;
    for (const double top : tops) {
        heights.push_back(top);
        heights.push_back(top - 0.75);
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

void expectHeights(const std::vector<double>& found, const std::vector<double>& wanted, const char* what)
{
    ASSERT_EQ(found.size(), wanted.size()) << what;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i], wanted[i], 1e-9) << what << " #" << i;
    }
}

CabinetShelf listedShelf(double spacing, int32_t mode = CabinetShelf::kFullDepth, double depth = 0.0)
{
    return CabinetShelf(0.75, depth, spacing, mode);
}

} // namespace

TEST(CabinetBoxPanels, TheFrontsDoorAndOpenItemsHoldTheirShelvesAndARailUnderOneCarriesAShelf)
{
    struct Case {
        const char* what;
        std::vector<ShelfItem> items;
        // Listed shelves of item 0 (none: automatic), spread evenly or not.
        std::vector<CabinetShelf> listed;
        bool even;
        std::vector<double> tops;
    };
    // The box runs from the toe kick at 4 up to 34.5 under the countertop.
    const std::vector<Case> cases = {
        {"automatic door of 30", {{8, 30.0}}, {}, false, {11.6875, 19.375, 27.0625}},
        {"drawer", {{5, 30.0}}, {}, false, {}},
        {"door of 14.9", {{8, 14.9375}}, {}, false, {}},
        {"listed, the third past the top", {{1, 30.5}}, {listedShelf(10), listedShelf(10), listedShelf(10)}, false,
         {14.75, 25.5}},
        {"listed, spread evenly", {{1, 30.5}}, {listedShelf(1), listedShelf(1)}, true,
         {4.0 + 29.0 / 3.0 + 0.75, 4.0 + 2.0 * (29.0 / 3.0 + 0.75)}},
        {"thin rail between doors", {{8, 20.0}, {12, 0.5}, {8, 10.0}}, {}, false, {24.875, 14.625}},
        {"thin rail as the last item", {{8, 30.0}, {12, 0.5}}, {}, false, {4.75, 12.1875, 19.875, 27.5625}},
        {"rail under a drawer", {{5, 10.0}, {12, 0.5}, {8, 20.0}}, {}, false, {14.375}},
    };
    for (const Case& c : cases) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        for (const ShelfItem& item : c.items) {
            ASSERT_TRUE(front.appendSection(item.kind, sixteenths(item.size))) << c.what;
        }
        if (!c.listed.empty()) {
            cabSectionSpec& first = front.getSection(0);
            first.getShelves() = c.listed;
            first.setAutomaticShelves(false);
            first.setEvenlySpaced(c.even);
        }
        const std::vector<CabinetShelf> before = front.getSection(0).getShelves();
        plan3D model(f.floor, f.info);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        front.buildSectionFaces(model, *outline);
        expectHeights(heightsOfKind(model, cabinet::kSurfaceBox), shelfHeights(c.tops), c.what);
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceBox).size(), 6 * c.tops.size()) << c.what;
        // Building leaves the item's own list as it was.
        EXPECT_EQ(front.getSection(0).getShelves(), before) << c.what;
    }
}

TEST(CabinetBoxPanels, AShelfCutBackByItsDepthModeAndShelvesOnlyInABoxWithPanels)
{
    struct Case {
        int32_t mode;
        double depth;
        double front; // the shelf's front edge; the box front at 24
    };
    // The inside is 24 - 1.5 deep: half of it, or less the shelf depth, is
    // cut away at the front.
    for (const Case c : {Case{CabinetShelf::kFullDepth, 0.0, 24.0}, Case{CabinetShelf::kHalfDepth, 0.0, 12.75},
                         Case{CabinetShelf::kCutFront, 10.0, 11.5}, Case{CabinetShelf::kCutFront, 30.0, 24.0}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        front.appendSection(1, sixteenths(30.5));
        front.getSection(0).getShelves() = {listedShelf(5.0, c.mode, c.depth)};
        front.getSection(0).setAutomaticShelves(false);
        front.getSection(0).setEvenlySpaced(false);
        plan3D model(f.floor, f.info);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        front.buildSectionFaces(model, *outline);
        const cabinet_test::Extent e = cabinet_test::extentOf(facesOfKind(model, cabinet::kSurfaceBox));
        EXPECT_EQ(e.faces, 6) << c.mode;
        EXPECT_NEAR(e.lowY, 0.0, 1e-9) << c.mode;
        EXPECT_NEAR(e.highY, c.front, 1e-9) << c.mode;
        EXPECT_NEAR(e.highZ, 9.75, 1e-9) << c.mode;
    }
    // The box panels build the shelves of the front, unless no side has a
    // panel.
    for (const bool panels : {true, false}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        box.getOrMakeCabFace(3).appendSection(8, sixteenths(30.0));
        for (const int bit : {3, 4, 5}) {
            box.setMoreFlag(bit, panels);
        }
        plan3D model(f.floor, f.info);
        const std::unique_ptr<CounterTop> outline = box.makeBoxOutline(cabinet::kSurfaceBox);
        box.buildBoxPanels(model, *outline);
        const std::vector<double> heights = heightsOfKind(model, cabinet::kSurfaceBox);
        const bool shelf =
            std::any_of(heights.begin(), heights.end(), [](double z) { return std::fabs(z - 19.375) < 1e-9; });
        EXPECT_EQ(shelf, panels);
    }
}

namespace {

baseSymbol* countertopSink(uint32_t flags, double width)
{
    auto* sink = new baseSymbol(nullptr);
    sink->setSymbolFlags(flags);
    sink->setDimension(0, width);
    sink->setDimension(1, 16.0);
    return sink;
}

} // namespace

TEST(CabinetCountertop, ASinkCutsItsOpeningWhenTheTopHoldsItAndTheOpeningHasSides)
{
    struct Case {
        uint32_t flags;
        double width;
        bool cut;
    };
    // The sink of 20 by 16 set 4 in from the back, or the same standing on
    // the cabinet (no cut-out), or one wider than the top.
    for (const Case c : {Case{0x400, 20.0, true}, Case{0, 20.0, false}, Case{0x400, 30.0, false}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        box.setFixtureSymbol(countertopSink(c.flags, c.width));
        box.setFixtureOffset({4.0, 0.0, 0.0});
        std::vector<std::unique_ptr<CounterTop>> slabs;
        box.buildCountertopPieces(slabs, true);
        ASSERT_EQ(slabs.size(), 1U);
        ASSERT_EQ(slabs[0]->countHoles(), c.cut ? 1 : 0) << c.flags << " " << c.width;
        plan3D model(f.floor, f.info);
        box.buildCountertop(model);
        // The upright faces inside the top: the walls of the opening.
        std::vector<Face*> walls;
        for (Face* face : facesOfKind(model, cabinet::kSurfaceCountertop)) {
            const cabinet_test::Extent e = cabinet_test::extentOf({face});
            if (e.highZ - e.lowZ > 1.0 && e.lowX > -10.5 && e.highX < 10.5 && e.lowY > 3.5 && e.highY < 20.5) {
                walls.push_back(face);
            }
        }
        ASSERT_EQ(walls.size(), c.cut ? 4U : 0U) << c.flags << " " << c.width;
        if (c.cut) {
            const cabinet_test::Extent e = cabinet_test::extentOf(walls);
            EXPECT_NEAR(e.lowX, -10.0, 1e-9);
            EXPECT_NEAR(e.highX, 10.0, 1e-9);
            EXPECT_NEAR(e.lowY, 4.0, 1e-9);
            EXPECT_NEAR(e.highY, 20.0, 1e-9);
            EXPECT_NEAR(e.lowZ, 34.5, 1e-9);
            EXPECT_NEAR(e.highZ, 36.0, 1e-9);
        }
    }
}

TEST(CabinetCountertop, TheTopTakesTheFlatCornersOfTheBoxUnlessACornerPilasterStandsThere)
{
    struct Case {
        int16_t flatCorner;
        bool pilaster;
        int32_t edges;
    };
    for (const Case c : {Case{0, false, 4}, Case{32, false, 8}, Case{32, true, 4}}) {
        BodyFloor f;
        cabinet& box = f.make(0.0, 24.0, 24.0);
        box.setFlatCornerWidth(c.flatCorner);
        if (c.pilaster) {
            box.setPullKind(4, 1);
        }
        std::vector<std::unique_ptr<CounterTop>> slabs;
        box.buildCountertopPieces(slabs, true);
        ASSERT_EQ(slabs.size(), 1U);
        EXPECT_EQ(slabs[0]->numEdges(), c.edges) << c.flatCorner << c.pilaster;
    }
}

// Where a run of outline edges begins after a gentle turn (under 45
// degrees) its end is cut along the corner's bisector; at a sharper turn it
// is cut along the edge before it, unless that edge is a corner piece
// shorter than about 2.12 inches. A 45-degree chamfer is a sharp turn.
TEST(CabinetOutlineShapes, ARunIsMitredAtAGentleTurnOrBesideAShortCornerPiece)
{
    struct Case {
        const char* what;
        std::vector<Location2> points; // closed; the run is edge 2 alone
        int16_t tagBefore;             // the tag of edge 1, the edge before the run
        bool mitred;
    };
    const double a20 = 2.0 / std::sqrt(2.0);
    const double a22 = 2.2 / std::sqrt(2.0);
    const Location2 gentle(20.0 + 4.0 * std::cos(M_PI / 3.0), 4.0 * std::sin(M_PI / 3.0));
    const std::vector<Case> cases = {
        {"square corner", {{0, 0}, {12, 0}, {24, 0}, {24, 24}, {0, 24}}, 3, false},
        {"square corner after a long corner piece", {{0, 0}, {12, 0}, {24, 0}, {24, 24}, {0, 24}},
         cabinet::kFlatCornerEdge, false},
        {"a 30-degree turn", {{0, 0}, {20, 0}, gentle, {gentle.x, 24}, {0, 24}}, 3, true},
        {"chamfer of 2", {{0, 0}, {24 - a20, 0}, {24, a20}, {24, 24}, {0, 24}}, cabinet::kFlatCornerEdge, true},
        {"chamfer of 2.2", {{0, 0}, {24 - a22, 0}, {24, a22}, {24, 24}, {0, 24}}, cabinet::kFlatCornerEdge, false},
        {"a plain edge of 2 at 45 degrees", {{0, 0}, {24 - a20, 0}, {24, a20}, {24, 24}, {0, 24}}, 3, false},
    };
    for (const Case& c : cases) {
        polyLine outline;
        outline.setFromPoints(c.points, false, true);
        ASSERT_EQ(outline.numEdges(), 5) << c.what;
        for (int32_t i = 0; i < 5; ++i) {
            cabinet::setEdgeTag(outline.getLine(i), i == 1 ? c.tagBefore : 3);
        }
        cabinet::OutlineRun run;
        ASSERT_TRUE(cabinet::getOutlineRun(outline, 2, 3, 0.0, run)) << c.what;
        ASSERT_NE(run.run, nullptr);
        EXPECT_EQ(run.run->numEdges(), 1) << c.what;
        EXPECT_EQ(run.mitred[0], c.mitred) << c.what;
        // The run ends at a square corner.
        EXPECT_FALSE(run.mitred[1]) << c.what;
        const Vector2 before = cabinet::getEdgeTravelDirection(outline.getLine(1), true);
        const Vector2 along = cabinet::getEdgeTravelDirection(outline.getLine(2), false);
        const Vector2 cut = run.startDirection;
        const double length = std::hypot(cut.dx, cut.dy);
        ASSERT_GT(length, 0.0) << c.what;
        const double withBefore = (cut.dx * before.dx + cut.dy * before.dy) / length;
        const double withRun = (cut.dx * along.dx + cut.dy * along.dy) / length;
        if (c.mitred) {
            // Across the corner at equal angles to both edges.
            EXPECT_NEAR(std::fabs(withBefore), std::fabs(withRun), 1e-9) << c.what;
            EXPECT_LT(std::fabs(withRun), 0.99) << c.what;
        } else {
            // Along the edge before the run.
            EXPECT_NEAR(std::fabs(withBefore), 1.0, 1e-9) << c.what;
        }
    }
}

// An angled front whose side reaches behind the back crosses the back: of
// the two pieces only the one of positive area is kept, and it is the
// result (the triangle of 19.2 by 24 in front of the back line).
TEST(CabinetOutlinePolygon, AnOutlineCrossingItselfKeepsOnlyItsPieceOfPositiveArea)
{
    BodyFloor f;
    cabinet& box = f.make(0.0, 24.0, 24.0);
    box.setShapeClass(4);
    box.setShapeParam(sixteenths(-6.0), 0);
    box.setShapeParam(sixteenths(24.0), 1);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::vector<std::unique_ptr<CounterTop>> pieces;
    const std::unique_ptr<CounterTop> outline = box.getOutline(cabinet::kSurfaceBox, frontStart, frontCount, &pieces);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(pieces.size(), 1U);
    EXPECT_GT(outline->getSignedArea(), 0.0);
    EXPECT_NEAR(outline->getSignedArea(), 0.5 * 19.2 * 24.0, 1e-6);
    EXPECT_NEAR(pieces[0]->getSignedArea(), 0.5 * 19.2 * 24.0, 1e-6);
    double left = 0.0;
    double low = 0.0;
    double right = 0.0;
    double high = 0.0;
    outline->getBox2D(left, low, right, high);
    EXPECT_NEAR(std::min(low, high), 0.0, 1e-9);
    EXPECT_GE(outline->getFirstLine()->getLength(), 0.02);
    // Without a list the same piece is the result.
    const std::unique_ptr<CounterTop> alone = box.getOutline(cabinet::kSurfaceBox, frontStart, frontCount, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_NEAR(alone->getSignedArea(), 0.5 * 19.2 * 24.0, 1e-6);
}

// Joined at its left end with a partner whose front turns away from its own
// by less than about 72 degrees (|cos| above 0.3), the front line is cut at
// the meeting point with no allowance; a partner nearer square takes 1.5
// inches off. The partner's front meets this front 20.6 inches along it.
TEST(CabinetRun3D, APartnerWhoseFrontIsNotSquareToThisOneTakesNoAllowance)
{
    struct Case {
        double cosine; // of the angle between the two fronts' directions
        double kept;
    };
    for (const Case c : {Case{0.0, 19.0}, Case{0.25, 19.0}, Case{0.35, 20.0}, Case{0.7071, 20.0}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& partner = f.make(-30.0, 24.0, 24.0);
        a.setPullKind(3, 0);
        partner.setPullKind(3, 0);
        const Vector2 d(std::sqrt(1.0 - c.cosine * c.cosine), c.cosine, 24.0);
        const Location2 meet(-8.6, 24.0);
        partner.setDepthLine(pvector(Location2(meet.x - d.dx * 24.0, meet.y - d.dy * 24.0), d));
        a.setEndLink(0, &partner);
        int32_t status = 0;
        const pvector line = a.getTrimmedFrontLine(status, nullptr);
        EXPECT_EQ(status, 1) << c.cosine;
        EXPECT_NEAR(line.getStart().x, 12.0, 1e-9) << c.cosine;
        EXPECT_NEAR(line.getStart().y, 24.0, 1e-9) << c.cosine;
        EXPECT_NEAR(line.getLength(), c.kept, 1e-9) << c.cosine;
        a.setEndLink(0, nullptr);
    }
}

// Closet shelves, soffits and partitions carry no hardware: no handle on a
// door or drawer and no hinges, whatever the hardware settings say; the
// same door on a base cabinet has both.
TEST(CabinetHardware, ShelvesSoffitsAndPartitionsGetNoHandlesAndNoHinges)
{
    for (const uint8_t kind : {cabinet::kBase, cabinet::kShelf, cabinet::kSoffit, cabinet::kPartition}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setKind(kind);
        a.setPullKind(0, 1);
        a.setPullKind(1, 1);
        a.setPullKind(2, 1);
        a.setPullPosition(2, 48);
        const bool hardware = kind == cabinet::kBase;
        plan3D model(f.floor, f.info);
        const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
        for (const int16_t section : {int16_t(5), int16_t(16), int16_t(17)}) {
            EXPECT_EQ(a.getHandleSpots(leaf, section, 34.0, 4.0).empty(), !hardware) << int(kind) << " " << section;
            EXPECT_EQ(a.buildFrontHandle(model, leaf, section, 34.0, 4.0) > 0, hardware) << int(kind) << " " << section;
        }
        EXPECT_EQ(a.buildDoorHinges(model, leaf, 16, 34.0, 4.0) > 0, hardware) << int(kind);
        EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceHardware).empty(), !hardware) << int(kind);
    }
}

// The cabinets of a plan built twice in a row give the same faces: what
// one cabinet's build leaves behind never reaches another's. Two flat-sided
// cabinets each stand beside one 3 inches shallower; the side panel of the
// second stores where it ends for its toe kick, while the first, under an
// overhanging sink, has no side panel there and finds its toe kick's end on
// its own, in the second build as in the first.
TEST(CabinetRun3D, TwoBuildsInARowOfThePlanGiveTheSameFaces)
{
    BodyFloor f;
    std::vector<cabinet*> order;
    for (const double x : {0.0, 100.0}) {
        cabinet& box = f.make(x, 24.0, 24.0, 20.0);
        cabinet& shallower = f.make(x - 24.0, 24.0, 21.0, 20.0);
        shallower.setDepthLine(pvector(Location2(x - 24.0, 3.0), Vector2(0.0, 1.0, 21.0)));
        makePlainFlatSides(box);
        BodyFloor::join(box, shallower);
        order.push_back(&box);
        order.push_back(&shallower);
    }
    order[0]->setFixtureSymbol(overhangingSink());
    auto buildAll = [&](plan3D& model) {
        for (cabinet* box : order) {
            box->build3D(model);
        }
    };
    plan3D first(f.floor, f.info);
    buildAll(first);
    ASSERT_TRUE(order[2]->getPanelEndLines().starts[0].has_value());
    plan3D second(f.floor, f.info);
    buildAll(second);
    ASSERT_FALSE(facesOfKind(first, cabinet::kSurfaceToeKick).empty());
    EXPECT_EQ(first.getFaces().size(), second.getFaces().size());
    for (const int32_t kind : {cabinet::kSurfaceBox, cabinet::kSurfaceToeKick, cabinet::kSurfaceCountertop,
                               cabinet::kSurfaceDoor, cabinet::kSurfaceDrawerFront, cabinet::kSurfaceHardware}) {
        EXPECT_TRUE(sameCorners(cornersOfKind(first, kind), cornersOfKind(second, kind))) << kind;
    }
}

namespace {

// The distance from a point to the segment a-b.
double distanceToSegment(const Location3& p, const Location3& a, const Location3& b)
{
    const Location3 ab = b.difference(a);
    const Location3 ap = p.difference(a);
    const double t = std::clamp(ap.dot(ab) / ab.dot(ab), 0.0, 1.0);
    const Location3 q(a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t);
    return p.distanceTo(q);
}

} // namespace

// A bar pull is a round bar of 0.18 inch radius bent into a U: two legs 3
// inches apart standing an inch out of the front face, across the front
// for the horizontal kind and up and down for the vertical one, joined at
// their outer ends. Every corner of its faces lies on that bar.
TEST(CabinetHardware, ABarPullIsAUOfRoundBarStandingOutOfTheFront)
{
    struct Case {
        int16_t pull;
        bool vertical;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        a.setPullKind(1, c.pull);
        a.setDoorThickness(12);
        plan3D model(f.floor, f.info);
        // A drawer front along the front at y = 24: its handle at x = 0,
        // z = 31, and the front face 13/16 out.
        const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
        const int32_t built = a.buildFrontHandle(model, leaf, 5, 34.0, 28.0);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceHardware);
        ASSERT_GT(faces.size(), 8U) << c.pull;
        EXPECT_EQ(built, int32_t(faces.size())) << c.pull;
        const double face = 24.0 + 0.8125;
        const Location3 o = c.vertical ? Location3(0.0, 0.0, 1.5) : Location3(1.5, 0.0, 0.0);
        const Location3 p1(o.x, face, 31.0 + o.z);
        const Location3 p2(o.x, face + 1.0, 31.0 + o.z);
        const Location3 p3(-o.x, face + 1.0, 31.0 - o.z);
        const Location3 p4(-o.x, face, 31.0 - o.z);
        const cabinet_test::Extent e = cabinet_test::extentOf(faces);
        for (const Face* piece : faces) {
            EXPECT_EQ(piece->mObjectNumber, -100);
            for (const Location3& p : piece->getVertices()) {
                const double nearest =
                    std::min({distanceToSegment(p, p1, p2), distanceToSegment(p, p2, p3), distanceToSegment(p, p3, p4)});
                // On the bar's surface or the square round it that the sweep
                // also draws (the round's extent, 0.18 cos 22.5 each way); a
                // mitred bend stretches one side by the square root of 2.
                EXPECT_GT(nearest, 0.18 - 1e-6) << c.pull;
                EXPECT_LT(nearest, std::sqrt(3.0) * 0.18 * std::cos(M_PI / 8.0) + 1e-6) << c.pull;
                EXPECT_GE(p.y, face - 1e-6) << c.pull;
            }
        }
        EXPECT_NEAR(e.lowY, face, 1e-6) << c.pull;
        EXPECT_NEAR(e.highY, face + 1.0 + 0.18, 0.18 * (std::sqrt(2.0) - 1.0) + 1e-6) << c.pull;
        const double round = 2.0 * 0.18 * std::cos(M_PI / 8.0);
        EXPECT_NEAR(e.highX - e.lowX, c.vertical ? round : 3.0 + round, 1e-9) << c.pull;
        EXPECT_NEAR(e.highZ - e.lowZ, c.vertical ? 3.0 + round : round, 1e-9) << c.pull;
    }
}

// In a blind corner the front of the cabinet in the corner is cut short of
// its partner's front (16 of its 42 inches kept, from x = -18 to -34): its
// left end stile reaches over the blind part, from the wall to an inch past
// the cut, so that no opening is left between the partner and the doors.
TEST(CabinetRun3D, TheEndStileOfABlindCornerReachesOverItsBlindPart)
{
    CabinetWallFloor f;
    const auto [first, second] = f.blindCorner(42);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->getFrCorner(0), second);
    plan3D model(f.floor, f.info);
    first->build3D(model);
    const int32_t owner = first->getSequenceNumber();
    // The box faces in the front's plane running the box's height: the end
    // stiles.
    double reach = -1e9;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face->mObjectNumber != owner || face->mKind != cabinet::kSurfaceBox) {
            continue;
        }
        bool inFront = true;
        double highX = -1e9;
        double lowX = 1e9;
        double highZ = -1e9;
        double lowZ = 1e9;
        for (const Location3& p : face->getVertices()) {
            inFront = inFront && p.y > 23.0 - 1e-9 && p.y < 24.0 + 1e-9;
            highX = std::max(highX, p.x);
            lowX = std::min(lowX, p.x);
            highZ = std::max(highZ, p.z);
            lowZ = std::min(lowZ, p.z);
        }
        if (inFront && lowX < -59.0 && highZ - lowZ > 20.0) {
            reach = std::max(reach, highX);
        }
    }
    EXPECT_NEAR(reach, -33.0, 1e-9);
    // The doors still begin at the cut.
    const Box3 doors = boxOf(model, owner, cabinet::kSurfaceDoor);
    ASSERT_GT(doors.faces, 0);
    EXPECT_GT(doors.lowX, -35.0);
}

// A cabinet joined at one end by a partner whose front crosses its front
// line is covered on its FRONT from that end to where the two fronts meet
// (for the toe kick, where the two recessed toe-kick lines meet), and the
// remainder of its front there is built as a strip up to that point, two
// hundredths past it at the start and stopping two hundredths short of it
// at the end.
TEST(CabinetRun3D, APartnerAcrossAnEndCoversTheFrontUpToWhereTheFrontsMeet)
{
    struct Case {
        int16_t end;
        double meetX;
        double partnerX;
        double stripLow;
        double stripHigh;
    };
    // a's front runs from x = -12 (end 0) to x = 12 (end 1) at y = 24.
    for (const Case c : {Case{0, -8.6, -30.0, -12.0, -8.58}, Case{1, 8.6, 30.0, 8.62, 12.0}}) {
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        cabinet& partner = f.make(c.partnerX, 24.0, 24.0);
        const double away = c.end == 0 ? 1.0 : -1.0;
        partner.setDepthLine(pvector(Location2(c.meetX - away * 24.0, 24.0), Vector2(away, 0.0, 24.0)));

        auto frontRun = [&](std::unique_ptr<polyLine>& face, std::unique_ptr<polyLine>& inner) {
            face = std::make_unique<polyLine>();
            face->appendEdge(a.getCustomOutlineEdge(3, false).release());
            face->setClosed(false);
            inner = std::make_unique<polyLine>(*face);
            inner->offsetOutline(-0.75);
        };
        std::unique_ptr<polyLine> face;
        std::unique_ptr<polyLine> inner;
        frontRun(face, inner);
        ASSERT_NEAR(face->getFirstLine()->getStart().x, -12.0, 1e-9);

        // Alone: nothing covers the front and no remainder is built.
        {
            const cabinet::SideCover cover = a.getSideCover(3, cabinet::kSurfaceBox);
            EXPECT_FALSE(cover.covered[0]);
            EXPECT_FALSE(cover.covered[1]);
            EXPECT_NEAR(cover.ends[0].x, -12.0, 1e-9);
            EXPECT_NEAR(cover.ends[1].x, 12.0, 1e-9);
            plan3D model(f.floor, f.info);
            EXPECT_EQ(a.buildExposedSideRemainder(model, cabinet::kSurfaceBox, 3, *face, *inner), 0);
        }

        a.setEndLink(c.end, &partner);
        const cabinet::SideCover cover = a.getSideCover(3, cabinet::kSurfaceBox);
        const size_t e = size_t(c.end);
        EXPECT_TRUE(cover.covered[e]) << c.end;
        EXPECT_FALSE(cover.covered[1 - e]) << c.end;
        EXPECT_NEAR(cover.ends[e].x, c.meetX, 1e-9) << c.end;
        EXPECT_NEAR(cover.ends[e].y, 24.0, 1e-9) << c.end;
        // The partner runs on out of the box, away from a's front.
        EXPECT_NEAR(cover.directions[e].dx, 0.0, 1e-9) << c.end;
        EXPECT_NEAR(cover.directions[e].dy, 1.0, 1e-9) << c.end;
        EXPECT_NEAR(cover.ends[1 - e].x, c.end == 0 ? 12.0 : -12.0, 1e-9) << c.end;

        // The toe kick's lines are both set back by their insets.
        const double inset = a.getToeKickInset() / 16.0;
        const double theirs = partner.getToeKickInset() / 16.0;
        ASSERT_GT(inset, 0.0);
        ASSERT_GT(theirs, 0.0);
        const cabinet::SideCover toe = a.getSideCover(3, cabinet::kSurfaceToeKick);
        EXPECT_TRUE(toe.covered[e]) << c.end;
        EXPECT_NEAR(toe.ends[e].x, c.meetX - away * theirs, 1e-9) << c.end;
        EXPECT_NEAR(toe.ends[e].y, 24.0 - inset, 1e-9) << c.end;

        plan3D model(f.floor, f.info);
        ASSERT_GT(a.buildExposedSideRemainder(model, cabinet::kSurfaceBox, 3, *face, *inner), 0) << c.end;
        const auto strip = cabinet_test::extentOf(facesOfKind(model, cabinet::kSurfaceBox));
        EXPECT_NEAR(strip.lowX, c.stripLow, 1e-6) << c.end;
        EXPECT_NEAR(strip.highX, c.stripHigh, 1e-6) << c.end;
        EXPECT_NEAR(strip.highY, 24.0, 1e-6) << c.end;

        // The FRONT run of the toe kick builds the remainder beside its own
        // panel: more faces than without the partner, the extra ones
        // within the covered part.
        cabinet::PlainPanelRequest request;
        request.kind = cabinet::kSurfaceToeKick;
        request.face = face.get();
        request.inner = inner.get();
        request.startDirection = Vector2(0.0, -1.0, 1.0);
        request.endDirection = Vector2(0.0, -1.0, 1.0);
        plan3D joined(f.floor, f.info);
        request.model = &joined;
        const int32_t withPartner = a.buildPlainPanels(request);
        a.setEndLink(c.end, nullptr);
        plan3D single(f.floor, f.info);
        request.model = &single;
        const int32_t alone = a.buildPlainPanels(request);
        EXPECT_GT(alone, 0) << c.end;
        EXPECT_GT(withPartner, alone) << c.end;
    }
}

TEST(CabinetSidePanels, AClosedToeKickSideIsBuiltAsABoxPanelAndAnOpenOneAsARecess)
{
    // Flat sides without their second option: the side panels stop at the
    // toe kick, and the toe kick of each flat side is closed; its panel runs
    // flush with the box and is built as the box's panels are, with the
    // edges of its long faces marked.
    struct Case {
        bool flat;
        double outermostX;
        bool marked;
    };
    for (const Case c : {Case{false, -9.0, false}, Case{true, -12.0, true}}) {
        SCOPED_TRACE(c.flat);
        BodyFloor f;
        cabinet& a = f.make(0.0, 24.0, 24.0);
        if (c.flat) {
            a.setCabinetFlags(a.getCabinetFlags() | cabinet::kFlatSides);
        }
        EXPECT_EQ(a.isToeKickOpen(0), !c.flat);
        EXPECT_EQ(a.isToeKickOpen(1), !c.flat);
        EXPECT_TRUE(a.isToeKickOpen(3));
        plan3D model(f.floor, f.info);
        a.buildBodyPanels(model);
        // The toe-kick faces along the left side.
        double outermost = 1e9;
        bool marked = false;
        int sideFaces = 0;
        for (const Face* face : facesOfKind(model, cabinet::kSurfaceToeKick)) {
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            for (const Location3& p : face->getVertices()) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            if (maxX < -5.0 && maxY - minY > 10.0) {
                ++sideFaces;
                outermost = std::min(outermost, minX);
                marked = marked || (face->mSide && face->mOption != 0);
            }
        }
        EXPECT_GT(sideFaces, 0);
        EXPECT_NEAR(outermost, c.outermostX, 1e-9);
        EXPECT_EQ(marked, c.marked);
    }
}
