// The shapes derived from a cabinet's depth line and sizes: sides, normals,
// the 3D frame, the label anchor, the fixture line, the floor under it, the
// letters of its label code and the hardware counted at its ends.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingTestSupport.h"
#include "foundation/Units.h"
#include "rooms/roomParam.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

namespace {

// A cabinet with its back's middle at the origin facing +y.
std::unique_ptr<cabinet> boxAt(uint8_t kind, double widthMu, double depthMu)
{
    auto box = std::make_unique<cabinet>(kind, nullptr);
    box->setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, depthMu)));
    box->setWidth(int32_t(std::lround(widthMu * gLengthSubdivisions)));
    return box;
}

void expectLine(const pvector& line, Location2 from, Location2 to, const std::string& what)
{
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    EXPECT_NEAR(a.x, from.x, 1e-9) << what;
    EXPECT_NEAR(a.y, from.y, 1e-9) << what;
    EXPECT_NEAR(b.x, to.x, 1e-9) << what;
    EXPECT_NEAR(b.y, to.y, 1e-9) << what;
}

bool isEmptyLine(const pvector& line)
{
    return line.getLength() == 0.0 && line.getStart().x == 0.0 && line.getStart().y == 0.0;
}

} // namespace

// The sides of a plain 36 x 24 box, seen from its front: 0 right,
// 3 front, 1 left, 2 back, clockwise round it.
TEST(CabinetGeometry, ThePlainBoxHasItsFourSidesAndItsFrame)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    expectLine(box->getSide(0), {-18, 0}, {-18, 24}, "side 0");
    expectLine(box->getSide(3), {-18, 24}, {18, 24}, "side 3");
    expectLine(box->getSide(1), {18, 24}, {18, 0}, "side 1");
    expectLine(box->getSide(2), {18, 0}, {-18, 0}, "side 2");
    EXPECT_TRUE(isEmptyLine(box->getSide(4)));
    EXPECT_TRUE(isEmptyLine(box->getSide(5)));
    EXPECT_TRUE(isEmptyLine(box->getSide(-1)));

    box->setBottomHeight(32);
    box->setTopHeight(576);
    const cabinet::Axes axes = box->getAxes();
    EXPECT_DOUBLE_EQ(axes.origin.x, 18.0);
    EXPECT_DOUBLE_EQ(axes.origin.y, 24.0);
    EXPECT_DOUBLE_EQ(axes.origin.z, 2.0);
    EXPECT_DOUBLE_EQ(axes.x.x, -36.0);
    EXPECT_DOUBLE_EQ(axes.x.y, 0.0);
    EXPECT_DOUBLE_EQ(axes.y.x, 0.0);
    EXPECT_DOUBLE_EQ(axes.y.y, -24.0);
    EXPECT_DOUBLE_EQ(axes.z.z, 34.0);

    const std::pair<int16_t, Vector2> normals[] = {
        {0, Vector2(-1, 0)}, {1, Vector2(1, 0)}, {2, Vector2(0, -1)}, {3, Vector2(0, 1)}};
    for (const auto& [side, expected] : normals) {
        const Vector2 n = box->getSideNormal(side);
        EXPECT_DOUBLE_EQ(n.dx, expected.dx) << side;
        EXPECT_DOUBLE_EQ(n.dy, expected.dy) << side;
        EXPECT_DOUBLE_EQ(n.length, 1.0) << side;
    }
}

TEST(CabinetGeometry, TheFrameTakesTheDepthInWholeSteps)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24.02);
    EXPECT_DOUBLE_EQ(box->getAxes().y.y, -24.0);
    EXPECT_DOUBLE_EQ(box->getRoundedDepth(), 24.0);
}

// A 36 x 36 corner cabinet with legs of 12 has six sides that close
// round it; the diagonal version's side 4 cuts straight across.
TEST(CabinetGeometry, ACornerCabinetHasSixSidesThatCloseRoundIt)
{
    UnitSystemGuard units(false);
    for (const bool diagonal : {true, false}) {
        const auto box = boxAt(0, 36, 36);
        box->setCorner(true);
        box->setCornerSize(12.0F);
        uint32_t flags = box->getCabinetFlags() & ~cabinet::kDiagonalCornerFace;
        box->setCabinetFlags(diagonal ? flags | cabinet::kDiagonalCornerFace : flags);
        ASSERT_EQ(box->hasDiagonalCornerFace(), diagonal);
        expectLine(box->getSide(0), {-18, 0}, {-18, 36}, "side 0");
        expectLine(box->getSide(3), {-18, 36}, {-6, 36}, "side 3");
        if (diagonal) {
            expectLine(box->getSide(4), {-6, 36}, {18, 12}, "side 4");
        } else {
            expectLine(box->getSide(4), {-6, 36}, {-6, 12}, "side 4");
        }
        expectLine(box->getSide(5), {-6, 12}, {18, 12}, "side 5");
        expectLine(box->getSide(1), {18, 12}, {18, 0}, "side 1");
        expectLine(box->getSide(2), {18, 0}, {-18, 0}, "side 2");
    }
    // Shelves, soffits and partitions that are corners always have the
    // diagonal face.
    for (const uint8_t kind : {3, 4, 5}) {
        const auto box = boxAt(kind, 36, 36);
        box->setCorner(true);
        box->setCabinetFlags(box->getCabinetFlags() & ~cabinet::kDiagonalCornerFace);
        EXPECT_TRUE(box->hasDiagonalCornerFace()) << int(kind);
    }
}

TEST(CabinetGeometry, AnAngledFrontRunsBetweenItsTwoSideDepths)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    box->setShapeClass(4);
    box->setShapeParam(20 * 16, 0);
    box->setShapeParam(12 * 16, 1);
    expectLine(box->getSide(0), {-18, 0}, {-18, 20}, "side 0");
    expectLine(box->getSide(3), {-18, 20}, {18, 12}, "side 3");
    expectLine(box->getSide(1), {18, 12}, {18, 0}, "side 1");
    expectLine(box->getSide(2), {18, 0}, {-18, 0}, "side 2");
}

// The label anchor by kind and depth; shallow cabinets put it half
// a foot in.
TEST(CabinetGeometry, TheLabelAnchorFollowsKindAndDepth)
{
    UnitSystemGuard units(false);
    struct Case {
        uint8_t kind;
        double depth;
        bool corner;
        double expected;
    };
    const Case cases[] = {
        {0, 12.0, false, 6.0012}, {0, 24.0, false, 24.0 - 5.9988}, {1, 24.0, false, 12.0},
        {2, 24.0, false, 6.0012}, {3, 24.0, false, 0.0},           {0, 24.0, true, 18.0012},
        {1, 24.0, true, 18.0012}, {2, 24.0, true, 6.0012},         {0, 13.0, true, 6.0012},
        {1, 13.02, false, 6.0012}, {1, 13.05, false, 12.0},
    };
    for (const Case& c : cases) {
        const auto box = boxAt(c.kind, 36, c.depth);
        box->setCorner(c.corner);
        box->setLabelAnchor();
        const Location2 at = box->getLabelPosition();
        EXPECT_NEAR(at.x, 0.0, 1e-12) << int(c.kind) << " " << c.depth;
        EXPECT_NEAR(at.y, c.expected, 1e-12) << int(c.kind) << " " << c.depth << " " << c.corner;
    }
}

// A fixture stands 3 inches back from the front, centred in the
// free depth when the cabinet is too shallow, against the front when its
// symbol says so.
TEST(CabinetGeometry, TheFixtureLineKeepsThreeInchesFromTheFront)
{
    UnitSystemGuard units(false);
    struct Case {
        double depth;
        uint32_t flags;
        double start;
    };
    const Case cases[] = {{24.0, 0, 1.0}, {22.0, 0, 0.0}, {20.0, 0, 0.0}, {30.0, 0, 5.0}, {25.0, 0, 2.0}, {24.0, 0x800, 4.0}};
    for (const Case& c : cases) {
        const auto box = boxAt(0, 36, c.depth);
        baseSymbol sink(nullptr);
        sink.setDimension(1, 10.0);
        sink.setScale(1, 2.0);
        sink.setSymbolFlags(c.flags);
        const pvector line = box->getSymbolBox(sink);
        EXPECT_NEAR(line.getStart().y, c.start, 1e-12) << c.depth << " " << c.flags;
        EXPECT_NEAR(line.getStart().x, 0.0, 1e-12);
        EXPECT_DOUBLE_EQ(line.getLength(), 20.0);
        EXPECT_DOUBLE_EQ(line.getVector().dy, 1.0);
    }
}

// The floor under a cabinet is the plan's, or none when it ignores
// the floor; a floor change keeps the cabinet where it stood.
TEST(CabinetGeometry, TheFloorElevationAndAFloorChange)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    doc.floor->getRoomParam()->setFloorElevation(160);
    const auto box = boxAt(0, 36, 24);
    EXPECT_DOUBLE_EQ(box->getFloorElevation(), 0.0) << "outside every plan";
    box->setPlan(doc.floor);
    EXPECT_DOUBLE_EQ(box->getFloorElevation(), 10.0);
    box->setIgnoreFloor(true);
    EXPECT_DOUBLE_EQ(box->getFloorElevation(), 0.0);
    box->setIgnoreFloor(false);

    box->setTopHeight(576);
    box->setBottomHeight(0);
    box->setAppliedFloorHeight(0);
    box->setCabinetFlags(box->getCabinetFlags() & ~cabinet::kOutlineStale);
    box->applyFloorChange();
    EXPECT_EQ(box->getTopHeight(), 416);
    EXPECT_EQ(box->getBottomHeight(), -160);
    EXPECT_EQ(box->getAppliedFloorHeight(), 160);
    EXPECT_TRUE(box->isOutlineStale());
    box->applyFloorChange();
    EXPECT_EQ(box->getTopHeight(), 416) << "a second call with the same floor changes nothing";
}

TEST(CabinetGeometry, TheCodePrefixNamesKindAndShape)
{
    UnitSystemGuard units(false);
    struct Case {
        uint8_t kind;
        bool corner;
        uint32_t flags;
        uint8_t shape;
        const char* expected;
    };
    const Case cases[] = {
        {0, false, 0, 0, "B"},
        {1, false, 0, 0, "U"},
        {2, false, 0, 0, "W"},
        {3, false, 0, 0, ""},
        {0, true, cabinet::kLazySusan, 0, "LSB"},
        {0, true, cabinet::kLazySusan | cabinet::kDiagonalCornerFace, 0, "LSDB"},
        {2, true, cabinet::kDiagonalCornerFace, 0, "DCW"},
        {2, true, 0, 0, "LCW"},
        {0, false, cabinet::kFiller, 0, "BF"},
        {0, false, 0, 1, "EB"},
        {0, false, 0, 9, "EB"},
        {1, false, 0, 2, "RU"},
        {1, false, 0, 10, "RU"},
        {0, false, 0, 3, "PRB"},
        {2, false, 0, 4, "AW"},
        {2, false, 0, 5, "W"},
        {0, false, cabinet::kFiller, 4, "BF"},
    };
    for (const Case& c : cases) {
        const auto box = boxAt(c.kind, 36, 24);
        box->setCorner(c.corner);
        box->setCabinetFlags((box->getCabinetFlags() & ~(cabinet::kDiagonalCornerFace | cabinet::kLazySusan)) | c.flags);
        box->setShapeClass(c.shape);
        EXPECT_EQ(box->getCodePrefix(), c.expected) << int(c.kind) << c.corner << c.flags << int(c.shape);
    }
}

// Corner pilasters stand at free ends; front pilasters where a
// cabinet joins or stands against the right end, or where there is no
// corner pilaster; a cabinet against the left end does not count.
TEST(CabinetGeometry, EndHardwareIsCountedByWhatStandsAtEachEnd)
{
    UnitSystemGuard units(false);
    cabinet neighbour(0, nullptr);
    cabinet againstCabinet(0, nullptr);
    struct Case {
        int16_t corner;
        int16_t front;
        int16_t legs;
        cabinet* joined0;
        lobject* against0;
        cabinet* joined1;
        lobject* against1;
        int32_t corners;
        int32_t fronts;
        int32_t legCount;
    };
    const Case cases[] = {
        {1, 0, 0, nullptr, nullptr, nullptr, nullptr, 2, 0, 0},
        {1, 1, 0, nullptr, nullptr, nullptr, nullptr, 2, 0, 0},
        {0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 2, 0},
        {1, 1, 0, &neighbour, nullptr, &neighbour, nullptr, 0, 2, 0},
        {1, 1, 0, nullptr, &againstCabinet, nullptr, &againstCabinet, 0, 1, 0},
        {0, 1, 0, nullptr, &againstCabinet, nullptr, &againstCabinet, 0, 1, 0},
        {0, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 2},
    };
    for (const Case& c : cases) {
        cabinet box(0, nullptr);
        box.setPullKind(4, c.corner);
        box.setPullKind(3, c.front);
        box.setPullKind(5, c.legs);
        box.setSideNeighbour(0, c.joined0);
        box.setSideNeighbour(1, c.joined1);
        box.setNearWall(0, c.against0);
        box.setNearWall(1, c.against1);
        const cabinet::EndHardwareCount n = box.countEndHardware();
        EXPECT_EQ(n.cornerPilasters, c.corners) << c.corner << c.front;
        EXPECT_EQ(n.frontPilasters, c.fronts) << c.corner << c.front;
        EXPECT_EQ(n.legSupports, c.legCount);
        box.setSideNeighbour(0, nullptr);
        box.setSideNeighbour(1, nullptr);
        box.setNearWall(0, nullptr);
        box.setNearWall(1, nullptr);
    }
}

TEST(CabinetGeometry, PointOffsetsAreNegativeInsideTheBox)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    const std::pair<Location2, std::pair<double, double>> cases[] = {
        {{0, 12}, {-18, -12}}, {{-20, 12}, {2, -12}}, {{5, 30}, {-13, 6}}, {{25, -4}, {7, 4}}};
    for (const auto& [point, expected] : cases) {
        const auto [across, along] = box->getPointOffsets(point);
        EXPECT_DOUBLE_EQ(across, expected.first) << point.x << "," << point.y;
        EXPECT_DOUBLE_EQ(along, expected.second) << point.x << "," << point.y;
    }
}

TEST(CabinetGeometry, DimensionLinesMeasureTheSideOfTheirKind)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    box->setCounterTopThickness(24);
    box->setCountertopOverhang(16);
    const std::pair<int32_t, int16_t> kinds[] = {{5, 1}, {105, 1}, {6, 2}, {106, 2}, {7, 3}, {107, 3}, {4, 0}, {99, 0}};
    for (const auto& [kind, side] : kinds) {
        expectLine(box->getDimensionSideLine(kind), box->getSide(side).getStart(), box->getSide(side).getEndPoint(ENDV),
                   std::to_string(kind));
    }
    // Kinds 14 to 17 measure the countertop's edge.
    expectLine(box->getDimensionSideLine(17), {-18, 25}, {18, 25}, "17");
    expectLine(box->getDimensionSideLine(14), {-19, 0}, {-19, 24}, "14");
    box->setCabinetFlags(box->getCabinetFlags() | cabinet::kCustomCounterTop);
    expectLine(box->getDimensionSideLine(17), {-18, 24}, {18, 24}, "17 custom");
}

TEST(CabinetGeometry, TheElevationFaceRunsFromTheViewersLeftToRight)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    box->setBottomHeight(0);
    box->setTopHeight(576);
    cabinet::FrontFaceLine face = box->getFrontFaceLine();
    expectLine(face.line, {18, 24}, {-18, 24}, "plain");
    EXPECT_DOUBLE_EQ(face.midHeight, 18.0);
    EXPECT_DOUBLE_EQ(face.height, 36.0);
    box->setShapeClass(4);
    box->setShapeParam(20 * 16, 0);
    box->setShapeParam(12 * 16, 1);
    expectLine(box->getFrontFaceLine().line, {18, 12}, {-18, 12}, "angled");
    const auto soffit = boxAt(4, 24, 13);
    soffit->setBottomHeight(84 * 16);
    soffit->setTopHeight(96 * 16);
    soffit->setBacksplashThickness(64);
    face = soffit->getFrontFaceLine();
    expectLine(face.line, {12, 0}, {12, 13}, "soffit");
    EXPECT_DOUBLE_EQ(face.midHeight, 92.0);
    EXPECT_DOUBLE_EQ(face.height, 16.0);
}

// A corner fixture sits on the bisector of the corner, 1.5 inches
// back from the diagonal when there is room.
TEST(CabinetGeometry, FixturesArePlacedAlongTheDepthOrOnTheCornersBisector)
{
    UnitSystemGuard units(false);
    const auto box = boxAt(0, 36, 24);
    auto* cooktop = new baseSymbol(nullptr);
    cooktop->setDimension(1, 20.0);
    cooktop->setSymbolFlags(0x400);
    box->placeCornerFixture(cooktop);
    EXPECT_EQ(box->getFixtureSymbol(), cooktop);
    EXPECT_DOUBLE_EQ(box->getFixtureOffset()[0], 1.0);
    EXPECT_DOUBLE_EQ(box->getFixtureOffset()[2], 0.0);

    const auto corner = boxAt(0, 36, 36);
    corner->setCorner(true);
    corner->setCornerSize(12.0F);
    corner->setCabinetFlags(corner->getCabinetFlags() | cabinet::kDiagonalCornerFace);
    auto* sink = new baseSymbol(nullptr);
    sink->setDimension(0, 20.0);
    sink->setDimension(1, 20.0);
    sink->setSymbolFlags(0x400);
    corner->placeCornerFixture(sink);
    EXPECT_NEAR(corner->getFixtureOffset()[0], 8.797204, 1e-6);
    EXPECT_NEAR(corner->getFixtureOffset()[1], -9.202796, 1e-6);
    EXPECT_DOUBLE_EQ(corner->getFixtureOffset()[2], -45.0);
    corner->setCabinetFlags(corner->getCabinetFlags() & ~cabinet::kDiagonalCornerFace);
    corner->placeCornerFixture(sink);
    EXPECT_NEAR(corner->getFixtureOffset()[0], 7.283200, 1e-6);
}

TEST(CabinetGeometry, ASinkTurnsTheTopDrawerIntoAFalseDrawerOrABlank)
{
    UnitSystemGuard units(false);
    for (const bool apron : {false, true}) {
        const auto box = boxAt(0, 36, 24);
        box->setPanelSeparation(16);
        box->buildStandardFront();
        auto* sink = new baseSymbol(nullptr);
        sink->setSubtype(1);
        sink->setSymbolName(apron ? "Farm APRON sink" : "Double sink");
        box->placeCornerFixture(sink);
        const cabFaceSpec* front = box->getCabFace(3);
        EXPECT_EQ(front->getSectionKind(front->firstItemIndex()),
                  apron ? cabFaceSpec::cfBLANK : cabFaceSpec::cfFALSEDRAWER);
    }
}

// Faces built on another floor elevation than the one under the cabinet
// now are invalidated; faces on the same floor, or none built, stay.
TEST(CabinetGeometry, FacesBuiltOnAnotherFloorAreInvalidated)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    doc.floor->getRoomParam()->setFloorElevation(160);
    const auto box = boxAt(0, 36, 24);
    box->setPlan(doc.floor);
    box->setAppliedFloorElevation(10.0);
    box->setFacesValid(true);
    box->checkFloorChanged();
    EXPECT_TRUE(box->areFacesValid());
    box->setAppliedFloorElevation(0.0);
    box->checkFloorChanged();
    EXPECT_FALSE(box->areFacesValid());
    box->checkFloorChanged();
    EXPECT_FALSE(box->areFacesValid());
}

// A cabinet's bounds are its full extent: the box grown by the countertop
// overhang (not at a covered back, not at the sides when told so), end
// panels, and in 3D the range from its bottom to its top with a backsplash
// above a base cabinet's back.
TEST(CabinetGeometry, TheBoundsAreTheFullExtentOfTheBox)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        uint8_t kind;
        int16_t overhang;   // sixteenths
        int moreFlag;       // -1 none
        int32_t backsplash; // sixteenths
        int16_t sideFace;   // face type of both ends, 0 none
        double minX, maxX, minY, maxY, minZ, maxZ;
    };
    const Case cases[] = {
        {"wall cabinet", cabinet::kWall, 0, -1, 0, 0, -12, 12, 0, 24, 54, 84},
        {"base, overhang 1", cabinet::kBase, 16, -1, 0, 0, -13, 13, -1, 25, 54, 84},
        {"base, back kept", cabinet::kBase, 16, 1, 0, 0, -13, 13, 0, 25, 54, 84},
        {"base, sides kept", cabinet::kBase, 16, 0, 0, 0, -12, 12, -1, 25, 54, 84},
        {"base, backsplash at the back", cabinet::kBase, 0, 2, 64, 0, -12, 12, 0, 24, 54, 88},
        {"base, backsplash not at the back", cabinet::kBase, 0, -1, 64, 0, -12, 12, 0, 24, 54, 84},
        {"wall cabinet, backsplash below", cabinet::kWall, 0, -1, 64, 0, -12, 12, 0, 24, 50, 84},
        {"wall cabinet, paneled ends", cabinet::kWall, 0, -1, 0, 4, -12.75, 12.75, 0, 24, 54, 84},
    };
    for (const Case& c : cases) {
        auto box = boxAt(c.kind, 24, 24);
        box->setTopHeight(inSixteenths(84));
        box->setBottomHeight(inSixteenths(54));
        box->setCountertopOverhang(c.overhang);
        box->setBacksplashHeight(c.backsplash);
        box->setSymbolStyle(3, 2);
        for (int bit = 0; bit < 3; ++bit) {
            box->setMoreFlag(bit, bit == c.moreFlag);
        }
        if (c.sideFace != 0) {
            box->setFaceType(0, c.sideFace);
            box->setFaceType(1, c.sideFace);
        }
        BoundingBox solid(BoundingBox::kAllAxes);
        box->addToBounds(nullptr, solid);
        ASSERT_TRUE(solid.isValid()) << c.what;
        EXPECT_NEAR(solid.minX, c.minX, 1e-9) << c.what;
        EXPECT_NEAR(solid.maxX, c.maxX, 1e-9) << c.what;
        EXPECT_NEAR(solid.minY, c.minY, 1e-9) << c.what;
        EXPECT_NEAR(solid.maxY, c.maxY, 1e-9) << c.what;
        EXPECT_NEAR(solid.minZ, c.minZ, 1e-9) << c.what;
        EXPECT_NEAR(solid.maxZ, c.maxZ, 1e-9) << c.what;
        // Bounds of plan drawing take the plan box only.
        BoundingBox flat(1);
        box->addToBounds(nullptr, flat);
        EXPECT_EQ(flat.minX, solid.minX) << c.what;
        EXPECT_EQ(flat.maxY, solid.maxY) << c.what;
        EXPECT_EQ(flat.maxZ, -DBL_MAX) << c.what;
    }
}

// A cabinet joined at its end redraws with its neighbour: the bounds reach
// over the neighbour's box, turned or not.
TEST(CabinetGeometry, TheBoundsTakeTheNeighbourJoinedAtAnEnd)
{
    UnitSystemGuard units(false);
    auto left = boxAt(cabinet::kWall, 24, 12);
    auto right = boxAt(cabinet::kWall, 30, 12);
    right->setDepthLine(pvector(Location2(-27, 0), Vector2(0.0, 1.0, 12.0)));
    left->setSideNeighbour(0, right.get());
    BoundingBox flat(1);
    left->addToBounds(nullptr, flat);
    EXPECT_NEAR(flat.minX, -42.0, 1e-9);
    EXPECT_NEAR(flat.maxX, 12.0, 1e-9);
    EXPECT_NEAR(flat.minY, 0.0, 1e-9);
    EXPECT_NEAR(flat.maxY, 12.0, 1e-9);
    left->setSideNeighbour(0, nullptr);
}

namespace {

// A floor whose view shows it with a pick distance of 0.5 and, unless told
// otherwise, the fixtures option of automatic dimensions only (not the sides
// and tops options a new plan has).
struct DimensionedFloor : CabinetFloor {
    static constexpr int kFixturesOption = 2 * 32 + 24;
    TovelView view;
    DimensionedFloor()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setPickTolerance(0.5);
        info->setDisplayOption(kFixturesOption, true);
        info->setDisplayOption(4, false);
        info->setDisplayOption(5, false);
    }
};

std::vector<std::pair<int16_t, Location2>> offeredPoints(const dimenLine& line)
{
    std::vector<std::pair<int16_t, Location2>> points;
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        points.emplace_back(line.getPoint(i).pointId, line.getPoint(i).point);
    }
    return points;
}

} // namespace

// A cabinet offers the middle of its front appliance's line (401)
// and of its fixture's line (400) to a dimension line that spans them, with
// the view's fixtures option; a line that misses them gets neither.
TEST(CabinetGeometry, TheFixtureAndTheFrontApplianceAreOfferedToDimensions)
{
    UnitSystemGuard units(false);
    DimensionedFloor plan;
    auto box = boxAt(0, 36, 24);
    box->setDepthLine(pvector(Location2(100, 0), Vector2(0.0, 1.0, 24.0)));
    box->setPlan(plan.floor);
    box->setBottomHeight(0);
    box->setTopHeight(30 * 16);
    auto* sink = new baseSymbol(nullptr);
    sink->setDimension(1, 20.0);
    sink->setSymbolFlags(0x400);
    box->placeCornerFixture(sink);
    auto* oven = new baseSymbol(nullptr);
    oven->setDimension(1, 22.0);
    oven->setDimension(2, 10.0);
    oven->setSymbolFlags(0x800);
    box->buildApplianceFront(oven);

    // The sink starts 1 from the back (free depth 4), the oven stands
    // against the front (free depth 2).
    EXPECT_NEAR(box->getFixtureDimensionPoint(400).y, 11.0, 1e-12);
    EXPECT_NEAR(box->getFixtureDimensionPoint(401).y, 13.0, 1e-12);
    EXPECT_NEAR(box->getFixtureDimensionPoint(401).x, 100.0, 1e-12);

    dimenLine across(&plan.document, nullptr);
    across.setBaseSegment(pvector(Location2(50, 40), Location2(150, 40)));
    box->addDimensionPoints(across, plan.view);
    const auto points = offeredPoints(across);
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[0].first, 401);
    EXPECT_NEAR(points[0].second.x, 100.0, 1e-12);
    EXPECT_NEAR(points[0].second.y, 13.0, 1e-12);
    EXPECT_EQ(points[1].first, 400);
    EXPECT_NEAR(points[1].second.x, 100.0, 1e-12);
    EXPECT_NEAR(points[1].second.y, 11.0, 1e-12);

    // A line over x 0..60 misses both (the origin would lie on it).
    dimenLine aside(&plan.document, nullptr);
    aside.setBaseSegment(pvector(Location2(0, 40), Location2(60, 40)));
    box->addDimensionPoints(aside, plan.view);
    EXPECT_EQ(aside.getPointCount(), 0);

    // Without the option nothing is offered; without a fixture only the
    // appliance, and the fixture's point is the origin.
    plan.info->setDisplayOption(DimensionedFloor::kFixturesOption, false);
    dimenLine unasked(&plan.document, nullptr);
    unasked.setBaseSegment(across.getBaseSegment());
    box->addDimensionPoints(unasked, plan.view);
    EXPECT_EQ(unasked.getPointCount(), 0);
    plan.info->setDisplayOption(DimensionedFloor::kFixturesOption, true);
    box->setFixtureSymbol(nullptr);
    dimenLine applianceOnly(&plan.document, nullptr);
    applianceOnly.setBaseSegment(across.getBaseSegment());
    box->addDimensionPoints(applianceOnly, plan.view);
    ASSERT_EQ(applianceOnly.getPointCount(), 1);
    EXPECT_EQ(applianceOnly.getPoint(0).pointId, 401);
    EXPECT_EQ(box->getFixtureDimensionPoint(400).x, 0.0);
    EXPECT_EQ(box->getFixtureDimensionPoint(400).y, 0.0);
    EXPECT_EQ(box->getFixtureDimensionPoint(12).y, 0.0);
}

// With the view's sides option a cabinet offers each side whose start lies
// on the dimension line (codes 4..7); a dimension drawn along the surface of
// the wall the back stands against gets nothing of the back (code 6), while
// the same line over a cabinet standing there unlinked does. The tops option
// offers every side's top code (104..107) wherever the line runs.
TEST(CabinetGeometry, ADimensionAlongTheWallBehindDoesNotAttachToTheBack)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        bool linked;
        double y;
        bool tops;
        std::vector<int16_t> codes;
    };
    // Facing +y, the back on y = 3; the sides are tried in the order 1, 2,
    // 0, 3: side 0's line starts at the back, side 1's at the front.
    const Case cases[] = {
        {"along the wall behind", true, 3, false, {4}},
        {"along the same line, unlinked", false, 3, false, {6, 4}},
        {"along the front", true, 27, false, {5, 7}},
        {"along the wall behind, with tops", true, 3, true, {105, 4, 104, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CabinetWallFloor doc;
        TovelView view;
        view.setDocument(&doc.document);
        view.setBasePlanPtr(doc.floor);
        view.setPickTolerance(0.5);
        doc.info->setDisplayOption(4, true);
        doc.info->setDisplayOption(5, c.tops);
        cabinet* cab = nullptr;
        if (c.linked) {
            doc.wall({0, 0}, {120, 0});
            cab = doc.place(cabinet::kBase, {60, 9});
            ASSERT_NE(cab, nullptr);
            ASSERT_NE(cab->getAgainstWall(2), nullptr);
        } else {
            // Where the tool would put it, but in a plan without the wall.
            cab = new cabinet(Location2(60, 3), 24 * 16, 24 * 16, 36 * 16, 0, doc.floor);
            cab->setDepthLine(pvector(Location2(60, 3), Vector2(0, 1, 24)));
            cab->setSequenceNumber(doc.floor->addCabinet(cab));
            cab->update();
            ASSERT_EQ(cab->getNearWall(2), nullptr);
        }
        ASSERT_NEAR(cab->getDepthLine().getStart().y, 3.0, 1e-9);
        dimenLine along(&doc.document, nullptr);
        along.setBaseSegment(pvector(Location2(0, c.y), Location2(120, c.y)));
        cab->addDimensionPoints(along, view);
        std::vector<int16_t> codes;
        for (int32_t i = 0; i < along.getPointCount(); ++i) {
            codes.push_back(along.getPoint(i).pointId);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// The marks a cabinet gives a dimension line, and where they lie:
// a side line's middle when it runs the dimension line's way, else its
// start; the back's middle for code 1; the origin for a code it lacks.
TEST(CabinetGeometry, ADimensionMarkLiesOnTheSideLineOfItsCode)
{
    UnitSystemGuard units(false);
    DimensionedFloor plan;
    auto box = boxAt(0, 36, 24);
    box->setDepthLine(pvector(Location2(100, 0), Vector2(0.0, 1.0, 24.0)));
    dimenLine along(&plan.document, nullptr);
    along.setBaseSegment(pvector(Location2(0, 40), Location2(200, 40)));
    std::vector<dimenMark> marks;
    box->getDimensionMarks(along, marks);
    std::vector<int16_t> codes;
    for (const dimenMark& mark : marks) {
        EXPECT_EQ(mark.object, box.get());
        codes.push_back(mark.kind);
    }
    EXPECT_EQ(codes, (std::vector<int16_t>{400, 401, 4, 5, 6, 7, 14, 15, 16, 17, 104, 105, 106, 107}));

    // The front (side 3) runs from (82, 24) to (118, 24).
    dimenLine backwards(&plan.document, nullptr);
    backwards.setBaseSegment(pvector(Location2(200, 40), Location2(0, 40)));
    struct Case {
        const dimenLine* line;
        int16_t code;
        Location2 point;
    };
    const Case cases[] = {{&along, 7, {100, 24}},      {&backwards, 7, {82, 24}},  {&along, 107, {100, 24}},
                          {&along, 1, {100, 0}},       {&along, 4, {82, 0}},       {&along, 6, {118, 0}},
                          {&backwards, 6, {100, 0}},   {&along, 12, {0, 0}}};
    for (const Case& c : cases) {
        Location2 point;
        EXPECT_TRUE(box->getAttachPoint(point, *c.line, dimenLine::makeMark(box.get(), c.code)));
        EXPECT_NEAR(point.x, c.point.x, 1e-9) << c.code;
        EXPECT_NEAR(point.y, c.point.y, 1e-9) << c.code;
    }
    EXPECT_NEAR(box->getDimensionPoint(7).x, 82.0, 1e-9);
    EXPECT_NEAR(box->getDimensionPoint(105).x, 118.0, 1e-9);
}

namespace {

// The questions asked and the internal errors reported while a cabinet
// takes fixtures from the library.
std::vector<int32_t> askedCodes(const ScriptedAnswers& answers)
{
    std::vector<int32_t> codes;
    for (const MessageRecord& record : answers.dialogs) {
        codes.push_back(record.code);
    }
    return codes;
}

baseSymbol librarySymbol(uint32_t flags, int16_t type, double depth)
{
    baseSymbol symbol(nullptr);
    symbol.setSymbolFlags(flags);
    symbol.setSubtype(type);
    symbol.setDimension(0, 20.0);
    symbol.setDimension(1, depth);
    symbol.setDimension(2, 10.0);
    cabinet_test::giveTriangleMesh(symbol, Location3(0, 0, 0), Location3(20, 0, 0), Location3(0, depth, 10));
    return symbol;
}

} // namespace

// A fixture from the library is a copy: a top fixture placed along
// the depth line, a front appliance laid into the front; replacing one of
// its kind asks first, No keeping the old one; a cabinet in no floor plan
// and a symbol that is no fixture take nothing.
TEST(CabinetGeometry, AFixtureFromTheLibraryIsACopyPlacedByItsKind)
{
    UnitSystemGuard units(false);
    DimensionedFloor plan;
    auto* box = new cabinet(cabinet::kBase, plan.info);
    box->setDepthLine(pvector(Location2(100, 0), Vector2(0.0, 1.0, 24.0)));
    box->setWidth(36 * 16);
    box->setPlan(plan.floor);
    plan.floor->addCabinet(box);
    box->buildStandardFront();
    const baseSymbol sink = librarySymbol(0x400, 1, 20.0);
    const baseSymbol cooktop = librarySymbol(0x400, 4, 18.0);
    const baseSymbol oven = librarySymbol(0x800, 12, 22.0);
    const baseSymbol lamp = librarySymbol(0, 30, 10.0);

    testing_support::ReportWatch watch(true);
    EXPECT_FALSE(box->setFixtureFromLibrary(plan.view, lamp));
    EXPECT_EQ(watch.count("314009853"), 1);
    EXPECT_EQ(box->getFixtureSymbol(), nullptr);

    ScriptedAnswers answers;
    MessageModeGuard asking(kModeDialog);

    cabinet loose(cabinet::kBase, plan.info);
    loose.setPlan(nullptr);
    EXPECT_FALSE(loose.setFixtureFromLibrary(plan.view, sink));
    EXPECT_EQ(loose.getFixtureSymbol(), nullptr);

    ASSERT_TRUE(box->setFixtureFromLibrary(plan.view, sink));
    const baseSymbol* first = box->getFixtureSymbol();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &sink);
    EXPECT_EQ(first->getSubtype(), 1);
    EXPECT_TRUE(first->isMeshRegistered(*plan.info)) << "made for the view's document";
    // 1 from the back: free depth 4, the smaller of 4 - 3 and 4 / 2.
    EXPECT_NEAR(box->getSymbolBox(*first).getStart().y, 1.0, 1e-12);
    EXPECT_TRUE(askedCodes(answers).empty());

    // A second top fixture asks; No keeps the sink.
    answers.dialogAnswer = kAnswerNo;
    EXPECT_FALSE(box->setFixtureFromLibrary(plan.view, cooktop));
    EXPECT_EQ(box->getFixtureSymbol(), first);
    EXPECT_EQ(askedCodes(answers), (std::vector<int32_t>{272016900}));
    answers.dialogAnswer = kAnswerYes;
    ASSERT_TRUE(box->setFixtureFromLibrary(plan.view, cooktop));
    ASSERT_NE(box->getFixtureSymbol(), nullptr);
    EXPECT_EQ(box->getFixtureSymbol()->getSubtype(), 4);
    EXPECT_NEAR(box->getSymbolBox(*box->getFixtureSymbol()).getStart().y, 3.0, 1e-12);

    // The oven goes into the front, the cooktop stays on top.
    answers.dialogs.clear();
    ASSERT_TRUE(box->setFixtureFromLibrary(plan.view, oven));
    const auto [appliance, item] = box->getFrontApplianceSymbol();
    ASSERT_NE(appliance, nullptr);
    EXPECT_NE(appliance, &oven);
    EXPECT_EQ(appliance->getSubtype(), 12);
    EXPECT_EQ(box->getCabFace(3)->getSectionKind(item), cabFaceSpec::cfAPPLIANCE);
    EXPECT_EQ(box->getFixtureSymbol()->getSubtype(), 4);
    EXPECT_TRUE(askedCodes(answers).empty());

    // A sink into a front that holds an appliance asks OK or Cancel after
    // the question of replacing the cooktop; Cancel keeps the cooktop, which
    // a cooktop would replace without the second question.
    answers.dialogAnswer = kAnswerYes;
    EXPECT_TRUE(box->acceptsFixtureSymbol(cooktop));
    EXPECT_EQ(askedCodes(answers), (std::vector<int32_t>{272016900}));
    answers.dialogs.clear();
    answers.dialogAnswer = kAnswerCancel;
    EXPECT_FALSE(box->setFixtureFromLibrary(plan.view, sink));
    EXPECT_EQ(askedCodes(answers), (std::vector<int32_t>{272016900, 272016914}));
    EXPECT_EQ(box->getFixtureSymbol()->getSubtype(), 4);

    // A second oven asks too.
    answers.dialogs.clear();
    answers.dialogAnswer = kAnswerNo;
    EXPECT_FALSE(box->setFixtureFromLibrary(plan.view, oven));
    EXPECT_EQ(askedCodes(answers), (std::vector<int32_t>{272016900}));
    EXPECT_EQ(box->getFrontApplianceSymbol().first, appliance);
}
