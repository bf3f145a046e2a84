// Front pilasters, module splits and legs of cabinets in 3D: where a
// pilaster stands at the ends of a front and how it cuts the front line
// back, the pilaster and its toe-kick block built in front of the box, the
// front edge divided into modules, and the legs at the ends of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "materials/matRecord.h"
#include "rooms/roomParam.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using cabinet_test::Extent;
using cabinet_test::extentOf;
using cabinet_test::facesOfKind;

// A symbol whose mesh fills its box: x across its width about the middle,
// its front at y = -depth, its back at y = 0, z up its height.
baseSymbol* boxSymbol(double width, double depth, double height)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setDimension(0, width);
    symbol->setDimension(1, depth);
    symbol->setDimension(2, height);
    auto mesh = std::make_unique<sym3DDxf>();
    const double w = width / 2.0;
    const Location3 corners[2][3] = {{Location3(-w, -depth, 0), Location3(w, 0, 0), Location3(w, 0, height)},
                                     {Location3(-w, 0, height), Location3(w, -depth, height), Location3(-w, -depth, 0)}};
    for (const auto& triangle : corners) {
        sym3DFace face;
        face.vertCount = 3;
        for (int k = 0; k < 3; ++k) {
            face.mVertices[k] = triangle[k];
        }
        mesh->mFaces.push_back(face);
    }
    symbol->setMeshFromLibrary(nullptr, std::move(mesh));
    return symbol;
}

// Cabinets facing +y with the middle of their back at (x, 0): side 0 lies
// at x - width/2, side 1 at x + width/2; 24 deep unless said.
struct PilasterFloor : CabinetFloor {
    std::vector<std::unique_ptr<cabinet>> cabinets;

    cabinet& make(double x, double width = 24.0, double depth = 24.0)
    {
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, 0.0), inSixteenths(width), inSixteenths(-depth),
                                                     inSixteenths(36.0), 0, floor));
        cabinet& made = *cabinets.back();
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, depth)));
        made.setCounterTopThickness(inSixteenths(1.5));
        made.setPullKind(4, 0);
        made.setPullKind(5, 0);
        return made;
    }
    // A front pilaster 3 inches wide from a symbol 2 wide and 1 deep.
    static void givePilaster(cabinet& box)
    {
        box.setPullKind(3, 1);
        box.setPullPosition(3, inSixteenths(3.0));
        box.setPullSymbol(3, boxSymbol(2.0, 1.0, 30.0));
    }
    // Side 0 of a stands against side 1 of b.
    static void join(cabinet& a, cabinet& b)
    {
        a.setContact(0, &b, 1);
        b.setContact(1, &a, 0);
    }
};

// The front run of a cabinet facing +y: left to right along its front.
std::unique_ptr<polyLine> pilasterFrontRun(double left, double right, double y)
{
    auto run = std::make_unique<polyLine>();
    auto* edge = new Line(pvector(Location2(left, y), Location2(right, y)));
    cabinet::setEdgeTag(*edge, 3);
    run->appendEdge(edge);
    run->setClosed(false);
    return run;
}

// The box-kind faces made of the test symbols' triangles (the body's are
// quadrilaterals).
std::vector<Face*> symbolFacesOf(plan3D& model)
{
    std::vector<Face*> found;
    for (Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
        if (face->getVertices().size() == 3) {
            found.push_back(face);
        }
    }
    return found;
}

// How many materials-list rows the hardware slot's kind adds to the
// cabinet's walk (the kind is switched off on the way).
size_t rowsOfHardware(cabinet& box, int slot)
{
    std::vector<matRecord> rows;
    box.buildAlongOutline(cabinet::BuildTarget{nullptr, &rows});
    const size_t with = rows.size();
    box.setPullKind(slot, 0);
    rows.clear();
    box.buildAlongOutline(cabinet::BuildTarget{nullptr, &rows});
    return with - rows.size();
}

} // namespace

// Where the front pilaster stands at an end: its own beside nothing or a
// wall, none beside a cabinet whose side lies behind the front or with a
// corner pilaster, the neighbour's or one at the joint where the
// neighbour's side reaches the front line.
TEST(CabinetFrontPilasters, TheExtentAtAnEndFollowsWhatStandsThere)
{
    struct Case {
        const char* what;
        int neighbour;  // 0 none, 1 the same depth, 2 twice as deep, 3 a wall
        bool neighbourPilaster;
        bool cornerPilaster;
        int16_t extent;
        double centre;
    };
    const Case cases[] = {
        {"alone", 0, false, false, 1, 1.5},
        {"alone, corner pilaster", 0, false, true, 0, 0.0},
        {"beside a cabinet", 1, false, false, 0, 0.0},
        {"beside a wall", 3, false, false, 1, 1.5},
        {"beside a deep cabinet", 2, false, false, 3, 0.0},
        {"beside a deep cabinet with a pilaster", 2, true, false, 2, 0.0},
    };
    for (const Case& c : cases) {
        CabinetWallFloor f;
        auto a = std::make_unique<cabinet>(Location2(0, 0), inSixteenths(24), inSixteenths(-24), inSixteenths(36), 0,
                                           f.floor);
        a->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        PilasterFloor::givePilaster(*a);
        a->setPullKind(4, c.cornerPilaster ? 1 : 0);
        std::unique_ptr<cabinet> b;
        if (c.neighbour == 1 || c.neighbour == 2) {
            const double depth = c.neighbour == 1 ? 24.0 : 48.0;
            b = std::make_unique<cabinet>(Location2(-24, 0), inSixteenths(24), inSixteenths(-depth), inSixteenths(36), 0,
                                          f.floor);
            b->setDepthLine(pvector(Location2(-24.0, 0.0), Vector2(0.0, 1.0, depth)));
            b->setPullKind(3, c.neighbourPilaster ? 1 : 0);
            PilasterFloor::join(*a, *b);
        } else if (c.neighbour == 3) {
            a->setContact(0, f.wall(Location2(-15, -10), Location2(-15, 40)), 0);
        }
        double width = 0.0;
        double centre = -1.0;
        EXPECT_EQ(a->getFrontPilasterExtent(0, width, centre), c.extent) << c.what;
        EXPECT_NEAR(width, 3.0, 1e-9) << c.what;
        if (c.extent != 0) {
            EXPECT_NEAR(centre, c.centre, 1e-9) << c.what;
        }
        // The symbol is fitted to the width, its depth alike.
        EXPECT_NEAR(a->getPullSymbol(3)->getScale(0), 1.5, 1e-6) << c.what;
        EXPECT_NEAR(a->getPullSymbol(3)->getScale(1), 1.5, 1e-6) << c.what;
        // The other end stands free.
        EXPECT_EQ(a->getFrontPilasterExtent(1, width, centre), c.cornerPilaster ? 0 : 1) << c.what;
        a->setContact(0, nullptr, 0);
        if (b != nullptr) {
            b->setContact(1, nullptr, 0);
        }
    }
    // Without a symbol, or on another class, there is none.
    PilasterFloor f;
    cabinet& plain = f.make(0.0);
    plain.setPullKind(3, 1);
    double width = 0.0;
    double centre = 0.0;
    EXPECT_EQ(plain.getFrontPilasterExtent(0, width, centre), 0);
    PilasterFloor::givePilaster(plain);
    plain.setShapeClass(4);
    EXPECT_EQ(plain.getFrontPilasterExtent(0, width, centre), 0);
}

// The front line stops at each front pilaster (status 2): a lone 24-inch
// cabinet keeps 18 inches between its two 3-inch pilasters, one beside a
// neighbour keeps 21.
TEST(CabinetFrontPilasters, TheFrontLineStopsAtThePilasters)
{
    PilasterFloor f;
    cabinet& a = f.make(0.0);
    PilasterFloor::givePilaster(a);
    int32_t status = 0;
    pvector line = a.getTrimmedFrontLine(status, nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(line.getLength(), 18.0, 1e-9);
    EXPECT_NEAR(line.getStart().x, 9.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).x, -9.0, 1e-9);
    cabinet& b = f.make(-24.0);
    PilasterFloor::join(a, b);
    line = a.getTrimmedFrontLine(status, nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(line.getLength(), 21.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).x, -12.0, 1e-9);
    a.setPullKind(3, 0);
    line = a.getTrimmedFrontLine(status, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(line.getLength(), 24.0, 1e-9);
}

// The pilaster stands in front of the box at the end of the front, from
// the bottom to the top given, as wide as the pilaster and as deep as its
// fitted symbol; with a toe kick and pilasters to the floor a block fills
// the toe-kick recess under it.
TEST(CabinetFrontPilasters, APilasterStandsInFrontAtTheEndWithItsBlockInTheRecess)
{
    struct Case {
        int16_t end;
        uint32_t flags;
        double lowX;
        double highX;
    };
    for (const Case c : {Case{0, 0, -12.0, -9.0}, Case{1, 0, 9.0, 12.0}, Case{0, 0x1000000, -12.0, -9.0}}) {
        PilasterFloor f;
        cabinet& a = f.make(0.0);
        PilasterFloor::givePilaster(a);
        a.setCabinetFlags(a.getCabinetFlags() | c.flags);
        a.setToeKickHeight(inSixteenths(4.0));
        const std::unique_ptr<polyLine> run = pilasterFrontRun(-12.0, 12.0, 24.0);
        plan3D model(f.floor, f.info);
        a.buildFrontPilaster(cabinet::BuildTarget{&model, nullptr}, *run, c.end, 34.5, 4.0);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBox);
        std::vector<Face*> pilaster;
        std::vector<Face*> block;
        for (Face* face : faces) {
            (face->getVertices().size() == 3 ? pilaster : block).push_back(face);
        }
        const Extent p = extentOf(pilaster);
        ASSERT_EQ(p.faces, 2) << c.end;
        EXPECT_NEAR(p.lowX, c.lowX, 1e-4) << c.end;
        EXPECT_NEAR(p.highX, c.highX, 1e-4) << c.end;
        EXPECT_NEAR(p.lowY, 24.0, 1e-4) << c.end;
        EXPECT_NEAR(p.highY, 25.5, 1e-4) << c.end;
        EXPECT_NEAR(p.lowZ, 4.0, 1e-4) << c.end;
        EXPECT_NEAR(p.highZ, 34.5, 1e-4) << c.end;
        const Extent b = extentOf(block);
        if (c.flags == 0) {
            // Neither end stiles nor pilasters reach the floor: no block.
            EXPECT_EQ(b.faces, 0);
            continue;
        }
        ASSERT_GT(b.faces, 0);
        EXPECT_NEAR(b.lowX, c.lowX, 1e-4);
        EXPECT_NEAR(b.highX, c.highX, 1e-4);
        EXPECT_NEAR(b.lowY, 24.0 - a.getToeKickInset() / 16.0, 1e-4);
        EXPECT_NEAR(b.highY, 24.0, 1e-4);
        EXPECT_NEAR(b.lowZ, 0.0, 1e-4);
        EXPECT_NEAR(b.highZ, 4.0, 1e-4);
    }
}

// In a whole build the doors stop at the pilasters: none reaches into the
// three inches at either end of the front.
TEST(CabinetFrontPilasters, TheDoorsOfABuiltCabinetStopAtItsPilasters)
{
    for (const bool pilasters : {false, true}) {
        CabinetWallFloor f;
        f.wall(Location2(-63, -3), Location2(63, -3));
        cabinet* box = f.place(cabinet::kBase, Location2(0, 6));
        ASSERT_NE(box, nullptr);
        box->setPullKind(5, 0);
        box->setPullKind(4, 0);
        if (pilasters) {
            PilasterFloor::givePilaster(*box);
        } else {
            box->setPullKind(3, 0);
        }
        plan3D model(f.floor, f.info);
        box->build3D(model);
        const Extent doors = extentOf(facesOfKind(model, cabinet::kSurfaceDoor));
        ASSERT_GT(doors.faces, 0) << pilasters;
        if (pilasters) {
            EXPECT_GE(doors.lowX, -9.0 - 1e-9);
            EXPECT_LE(doors.highX, 9.0 + 1e-9);
        } else {
            EXPECT_LT(doors.lowX, -10.0);
            EXPECT_GT(doors.highX, 10.0);
        }
    }
}

// Two modules split the front in the middle of the line left between the
// pilasters and neighbours, three into equal thirds of it; without the
// setting the edge stays whole.
TEST(CabinetFrontModules, TheFrontEdgeIsSplitIntoEqualModulesOfTheFreeFront)
{
    struct Case {
        uint32_t modules;
        bool pilaster;
        std::vector<double> lengths;
    };
    const Case cases[] = {
        {0, false, {24.0}},
        {0x40000, false, {12.0, 12.0}},
        {0x80000, false, {8.0, 8.0, 8.0}},
        // The neighbour on the left: 21 inches from it to the pilaster.
        {0x40000, true, {10.5, 13.5}},
        {0x80000, true, {7.0, 7.0, 10.0}},
    };
    for (const Case& c : cases) {
        PilasterFloor f;
        cabinet& a = f.make(0.0);
        cabinet& b = f.make(-24.0);
        PilasterFloor::join(a, b);
        if (c.pilaster) {
            PilasterFloor::givePilaster(a);
        }
        a.setCabinetFlags(a.getCabinetFlags() | c.modules);
        const std::unique_ptr<CounterTop> outline = a.makeBoxOutline(cabinet::kSurfaceBox);
        a.splitFrontEdge(*outline, 3);
        ASSERT_EQ(outline->numEdges(), 3 + int32_t(c.lengths.size())) << c.modules << c.pilaster;
        double x = -12.0;
        for (size_t k = 0; k < c.lengths.size(); ++k) {
            const Line& piece = outline->getLine(3 + int32_t(k));
            EXPECT_NEAR(piece.getLength(), c.lengths[k], 1e-9) << c.modules << c.pilaster << k;
            EXPECT_NEAR(piece.getStart().x, x, 1e-9) << c.modules << c.pilaster << k;
            EXPECT_EQ(cabinet::getEdgeTag(piece), 3) << k;
            x += c.lengths[k];
        }
        EXPECT_NEAR(x, 12.0, 1e-9);
    }
    // Pilasters at both ends: three modules of 6 inches between them.
    PilasterFloor f;
    cabinet& alone = f.make(0.0);
    PilasterFloor::givePilaster(alone);
    alone.setCabinetFlags(alone.getCabinetFlags() | 0x80000);
    const std::unique_ptr<CounterTop> outline = alone.makeBoxOutline(cabinet::kSurfaceBox);
    alone.splitFrontEdge(*outline, 3);
    ASSERT_EQ(outline->numEdges(), 6);
    EXPECT_NEAR(outline->getLine(3).getLength(), 9.0, 1e-9);
    EXPECT_NEAR(outline->getLine(4).getLength(), 6.0, 1e-9);
    EXPECT_NEAR(outline->getLine(5).getLength(), 9.0, 1e-9);
}

// Legs stand at the outer ends of a straight run: at the left end of the
// run the first pair holds the run's two corners (48 inches apart) and the
// second the depth there; the corners inside the run have none.
TEST(CabinetLegs, LegsStandOnceAtEachEndOfAStraightRun)
{
    PilasterFloor f;
    cabinet& a = f.make(0.0);
    cabinet& b = f.make(-24.0);
    PilasterFloor::join(a, b);
    const std::unique_ptr<CounterTop> outlineA = a.makeBoxOutline(cabinet::kSurfaceBox);
    const std::unique_ptr<CounterTop> outlineB = b.makeBoxOutline(cabinet::kSurfaceBox);
    pvector first[2];
    pvector second[2];
    // The front edge is edge 3; its start (end 0) lies at the left.
    EXPECT_EQ(a.getLegPoints(*outlineA, 3, 0, first, second), nullptr);
    const cabinet* far = a.getLegPoints(*outlineA, 3, 1, first, second);
    ASSERT_EQ(far, &b);
    EXPECT_NEAR(first[1].getStart().x, 12.0, 1e-9);
    EXPECT_NEAR(first[1].getStart().y, 24.0, 1e-9);
    EXPECT_NEAR(first[0].getStart().x, -36.0, 1e-9);
    EXPECT_NEAR(first[0].getStart().y, 24.0, 1e-9);
    EXPECT_NEAR(first[0].getStart().distanceTo(first[1].getStart()), 48.0, 1e-9);
    EXPECT_NEAR(second[0].getStart().distanceTo(second[1].getStart()), 24.0, 1e-9);
    EXPECT_NEAR(second[1].getStart().y, 0.0, 1e-9);
    // From the other end of the run, the first cabinet is the far one.
    EXPECT_EQ(b.getLegPoints(*outlineB, 3, 1, first, second), nullptr);
    EXPECT_EQ(b.getLegPoints(*outlineB, 3, 0, first, second), &a);
    // Side edges carry no legs; nor do other classes.
    EXPECT_EQ(a.getLegPoints(*outlineA, 0, 0, first, second), nullptr);
    a.setShapeClass(4);
    EXPECT_EQ(a.getLegPoints(*outlineA, 3, 1, first, second), nullptr);
}

// A cabinet on legs gets a leg symbol under each corner of its front and
// back from the floor up to the box bottom, mirrored at the start; it has
// no toe kick then.
TEST(CabinetLegs, ACabinetOnLegsHasThemUnderItsBoxInsteadOfAToeKick)
{
    PilasterFloor f;
    cabinet& a = f.make(0.0);
    a.setToeKickHeight(inSixteenths(4.0));
    a.setPullKind(5, 1);
    a.setPullSymbol(5, boxSymbol(2.0, 2.0, 4.0));
    plan3D model(f.floor, f.info);
    a.build3D(model);
    const std::vector<Face*> legs = symbolFacesOf(model);
    // Two legs under the front and two under the back.
    EXPECT_EQ(legs.size(), 8U);
    const Extent e = extentOf(legs);
    EXPECT_NEAR(e.lowZ, 0.0, 1e-4);
    EXPECT_NEAR(e.highZ, 4.0 - 0.05, 1e-4);
    EXPECT_EQ(facesOfKind(model, cabinet::kSurfaceToeKick).size(), 0U);
    EXPECT_EQ(rowsOfHardware(a, 5), 4U);
}

// Corner pilasters stand on the four cut corners of a free-standing
// cabinet, each on the middle of its corner edge and facing out of it.
TEST(CabinetFrontPilasters, CornerPilastersStandOnTheCutCorners)
{
    PilasterFloor f;
    cabinet& a = f.make(0.0);
    a.setPullKind(4, 1);
    a.setPullPosition(3, inSixteenths(3.0));
    a.setPullSymbol(4, boxSymbol(2.0, 1.0, 30.0));
    plan3D model(f.floor, f.info);
    a.build3D(model);
    const std::vector<Face*> pilasters = symbolFacesOf(model);
    ASSERT_EQ(pilasters.size(), 8U);
    // Each stands on the middle of a cut 3 inches long and reaches out of it
    // by its fitted depth of 1.5 inches.
    const double half = 3.0 / std::sqrt(2.0) / 2.0;
    const double out = 1.5 / std::sqrt(2.0);
    const Extent e = extentOf(pilasters);
    EXPECT_NEAR(e.highX, 12.0 - half + out + 1.5 / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(e.lowX, -e.highX, 1e-4);
    EXPECT_NEAR(e.lowY, -out + half - 1.5 / std::sqrt(2.0), 1e-4);
    EXPECT_EQ(rowsOfHardware(a, 4), 4U);
}

// A build remembers the floor elevation it stood on: the faces of a cabinet
// on a raised floor stay valid until the floor moves.
TEST(CabinetBuild3D, FacesBuiltOnARaisedFloorStayValidUntilItMoves)
{
    PilasterFloor f;
    f.floor->getRoomParam()->setFloorElevation(160);
    cabinet& a = f.make(0.0);
    ASSERT_NEAR(a.getFloorElevation(), 10.0, 1e-9);
    plan3D model(f.floor, f.info);
    a.build3D(model);
    EXPECT_NEAR(a.getAppliedFloorElevation(), 10.0, 1e-9);
    a.setFacesValid(true);
    a.checkFloorChanged();
    EXPECT_TRUE(a.areFacesValid());
    f.floor->getRoomParam()->setFloorElevation(320);
    a.checkFloorChanged();
    EXPECT_FALSE(a.areFacesValid());
}

// A front of two modules between pilasters: the doors stop at the
// pilasters at the cabinet's ends but run on to the middle of the front,
// where only the centre stile parts them.
TEST(CabinetFrontPilasters, ModulesReachThePilastersOnlyAtTheCabinetsEnds)
{
    CabinetWallFloor f;
    f.wall(Location2(-63, -3), Location2(63, -3));
    cabinet* box = f.place(cabinet::kBase, Location2(0, 6), 36);
    ASSERT_NE(box, nullptr);
    box->setPullKind(5, 0);
    box->setPullKind(4, 0);
    PilasterFloor::givePilaster(*box);
    box->setCabinetFlags(box->getCabinetFlags() | 0x40000);
    plan3D model(f.floor, f.info);
    box->build3D(model);
    const std::vector<Face*> doors = facesOfKind(model, cabinet::kSurfaceDoor);
    ASSERT_FALSE(doors.empty());
    const Extent e = extentOf(doors);
    EXPECT_GE(e.lowX, -15.0 - 1e-9);
    EXPECT_LE(e.highX, 15.0 + 1e-9);
    // The doors come within an inch of the middle from both sides.
    double nearestLeft = -1e9;
    double nearestRight = 1e9;
    for (const Face* face : doors) {
        for (const Location3& p : face->getVertices()) {
            if (p.x < 0.0) {
                nearestLeft = std::max(nearestLeft, p.x);
            } else {
                nearestRight = std::min(nearestRight, p.x);
            }
        }
    }
    EXPECT_GT(nearestLeft, -1.0);
    EXPECT_LT(nearestRight, 1.0);
}

// Under a corner pilaster of a cabinet with flat sides and end stiles to
// the floor, a block fills the toe-kick height from the pilaster back to
// the toe kick of the front beside it.
TEST(CabinetFrontPilasters, ACornerPilastersBlockReachesTheToeKickBesideIt)
{
    for (const bool flat : {false, true}) {
        PilasterFloor f;
        cabinet& a = f.make(0.0);
        a.setPullKind(4, 1);
        a.setPullPosition(3, inSixteenths(3.0));
        a.setPullSymbol(4, boxSymbol(2.0, 1.0, 30.0));
        a.setToeKickHeight(inSixteenths(4.0));
        a.setCabinetFlags(a.getCabinetFlags() | 0x400000 | (flat ? cabinet::kFlatSides : 0));
        const std::unique_ptr<CounterTop> outline = a.makeBoxOutline(cabinet::kSurfaceBox);
        ASSERT_EQ(a.insertCornerPieces(*outline, false), 4) << flat;
        // The corner before the right side: between the front and the right.
        const Line& corner = outline->getLine(0);
        ASSERT_EQ(cabinet::getEdgeTag(corner), cabinet::kFlatCornerEdge) << flat;
        ASSERT_EQ(cabinet::getEdgeTag(outline->getLine(1)), 1) << flat;
        plan3D model(f.floor, f.info);
        a.buildCornerPilaster(cabinet::BuildTarget{&model, nullptr}, corner, 34.5, 4.0);
        std::vector<Face*> block;
        for (Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
            if (face->getVertices().size() != 3) {
                block.push_back(face);
            }
        }
        const Extent e = extentOf(block);
        ASSERT_GT(e.faces, 0) << flat;
        EXPECT_NEAR(e.lowZ, 0.0, 1e-9) << flat;
        EXPECT_NEAR(e.highZ, 4.0, 1e-9) << flat;
        const double inset = a.getToeKickInset() / 16.0;
        if (flat) {
            // Down to the front's toe kick, the inset behind the front.
            EXPECT_NEAR(e.lowY, 24.0 - inset, 1e-9);
        } else {
            // Back along the corner's bisector by the inset times root two.
            const Location2 middle = corner.getPosition();
            EXPECT_NEAR(e.lowY, middle.y - inset - 1.5 / std::sqrt(2.0), 1e-6);
        }
    }
}

// Library hardware: a drawer handle of the library kind is its symbol's mesh
// standing at the handle spot on the front face, its base at the handle's
// height; hinges of the symbol kind are the hinge symbol with its middle at
// each hinge height, while built-in hinges stay plates whatever symbol the
// cabinet holds. All of it is hardware.
TEST(CabinetFrontPilasters, LibraryHandlesAndHingesAreTheirSymbolsAtTheirSpots)
{
    PilasterFloor f;
    cabinet& a = f.make(0.0);
    a.setDoorThickness(12);
    a.setPullKind(1, 4);
    a.setPullSymbol(1, boxSymbol(4.0, 1.0, 1.0));
    plan3D model(f.floor, f.info);
    // A drawer front along the front at y = 24: its handle at x = 0, z = 31,
    // on the front face 13/16 out.
    const pvector leaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
    EXPECT_EQ(a.buildFrontHandle(model, leaf, 5, 34.0, 28.0), 2);
    std::vector<Face*> handle = facesOfKind(model, cabinet::kSurfaceHardware);
    ASSERT_EQ(handle.size(), 2U);
    Extent e = extentOf(handle);
    EXPECT_NEAR(e.lowZ, 31.0, 1e-9);
    EXPECT_NEAR(e.highZ, 32.0, 1e-9);
    for (const Face* face : handle) {
        for (const Location3& p : face->getVertices()) {
            EXPECT_LE(Location2(p.x, p.y).distanceTo(Location2(0.0, 24.8125)), std::hypot(2.0, 1.0) + 1e-9);
        }
    }
    // Without its symbol nothing stands there.
    a.setPullSymbol(1, nullptr);
    EXPECT_EQ(a.buildFrontHandle(model, leaf, 5, 34.0, 28.0), 0);

    struct Case {
        int16_t hingeKind;
        size_t faces;
    };
    // A door from 4 to 34 with hinges 3 in from its ends: at 7 and 31.
    for (const Case c : {Case{2, 4}, Case{1, 14}}) {
        plan3D doors(f.floor, f.info);
        a.setPullKind(2, c.hingeKind);
        a.setPullPosition(2, inSixteenths(3.0));
        a.setPullSymbol(2, boxSymbol(0.5, 0.5, 3.0));
        EXPECT_EQ(a.buildDoorHinges(doors, leaf, 16, 34.0, 4.0), int32_t(c.faces)) << c.hingeKind;
        const std::vector<Face*> hinges = facesOfKind(doors, cabinet::kSurfaceHardware);
        ASSERT_EQ(hinges.size(), c.faces) << c.hingeKind;
        if (c.hingeKind != 2) {
            continue;
        }
        for (size_t k = 0; k < 2; ++k) {
            const Extent one = extentOf({hinges[2 * k], hinges[2 * k + 1]});
            const double middle = k == 0 ? 7.0 : 31.0;
            EXPECT_NEAR(one.lowZ, middle - 1.5, 1e-9) << k;
            EXPECT_NEAR(one.highZ, middle + 1.5, 1e-9) << k;
        }
    }
}
