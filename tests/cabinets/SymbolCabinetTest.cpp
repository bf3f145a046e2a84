// Symbol cabinets: the stored form of the body symbol, the openings and the
// toe-kick outline at the versions where they came, the body symbol that
// follows every resize, comparison, and the leaves built into the openings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/SymbolCabinet.h"
#include "cabinets/cabFaceSpec.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

using testing_support::ByteBuilder;

namespace {

baseSymbol* bodyOfWidth(double width, const std::string& name = "Vanity")
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setDimension(0, width);
    symbol->setDimension(1, 21.0);
    symbol->setDimension(2, 34.5);
    symbol->setSymbolName(name);
    return symbol;
}

std::vector<SymbolCabinet::Opening> twoOpenings()
{
    return {{Location3(24.0, 0.0, 0.0), Location3(-12.0, 0.0, 4.0), 6.0, 5},
            {Location3(24.0, 0.0, 0.0), Location3(-12.0, 0.0, 11.0), 22.0, 16}};
}

// A symbol whose mesh is one small triangle, 4 wide, reaching 2 back from
// its front and 1 up.
baseSymbol* symbolWithTriangle(uint32_t flags)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolFlags(flags);
    symbol->setDimension(0, 4.0);
    symbol->setDimension(1, 2.0);
    symbol->setDimension(2, 1.0);
    cabinet_test::giveTriangleMesh(*symbol, Location3(-2, 0, 0), Location3(2, 0, 0), Location3(0, 2, 1));
    return symbol;
}

// A 24-wide base symbol cabinet, 21 deep and 34.5 high, its back on the
// x axis and its front towards +y.
struct BaseSymbolCabinet {
    CabinetFloor f;
    SymbolCabinet box{Location2(0.0, 0.0), inSixteenths(24.0), inSixteenths(-21.0), inSixteenths(34.5), 0, f.floor};
    BaseSymbolCabinet()
    {
        box.setKind(cabinet::kBase);
        box.setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 21.0)));
        box.setBodySymbol(bodyOfWidth(24.0));
        box.setCounterTopThickness(inSixteenths(1.5));
        for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
            box.setPullKind(slot, 0);
        }
    }
    // The model holds this cabinet's faces only.
    static cabinet_test::Extent facesOf(plan3D& model, int32_t kind)
    {
        return cabinet_test::extentOf(cabinet_test::facesOfKind(model, kind));
    }
};

std::vector<uint8_t> symbolPartBytes(SymbolCabinet& box)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    box.writeSymbolPart(out);
    return out.bytes();
}

std::vector<uint8_t> taggedBytes(lobject& object)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    object.writeObject(out);
    return out.bytes();
}

} // namespace

TEST(SymbolCabinet, ACabinetWithoutABodyWritesAnEmptySymbolAndReadsItBack)
{
    UnitSystemGuard imperial(false);
    SymbolCabinet box;
    EXPECT_EQ(box.which(), 125);
    EXPECT_EQ(box.getBodySymbol(), nullptr);
    const std::vector<uint8_t> bytes = taggedBytes(box);
    memoryBufferIOStream in(bytes);
    std::unique_ptr<SymbolCabinet> read(readTypedObject<SymbolCabinet>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_NE(read->getBodySymbol(), nullptr) << "the empty symbol becomes the body";
    EXPECT_EQ(read->getBodySymbol()->getOwner(), read.get());
    EXPECT_TRUE(read->getOpenings().empty());
    EXPECT_EQ(read->getToeKickOutline(), nullptr);
}

TEST(SymbolCabinet, BodyOpeningsAndToeKickAreKeptAndCopied)
{
    UnitSystemGuard imperial(false);
    SymbolCabinet box;
    box.setBodySymbol(bodyOfWidth(24.0));
    box.setOpenings(twoOpenings());
    auto toeKick = std::make_unique<polyLineS2>();
    toeKick->appendEdge(new Line(pvector(Location2(0, 0), Location2(20, 0))));
    toeKick->appendEdge(new Line(pvector(Location2(20, 0), Location2(20, 3))));
    toeKick->appendEdge(new Line(pvector(Location2(20, 3), Location2(0, 0))));
    box.setToeKickOutline(std::move(toeKick));

    memoryBufferIOStream in(taggedBytes(box));
    std::unique_ptr<SymbolCabinet> read(readTypedObject<SymbolCabinet>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read->getOpenings(), twoOpenings());
    ASSERT_NE(read->getToeKickOutline(), nullptr);
    EXPECT_EQ(read->getToeKickOutline()->numEdges(), 3);
    ASSERT_NE(read->getBodySymbol(), nullptr);
    EXPECT_EQ(read->getBodySymbol()->getSymbolName(), "Vanity");

    const SymbolCabinet copy(box);
    ASSERT_NE(copy.getBodySymbol(), nullptr);
    EXPECT_NE(copy.getBodySymbol(), box.getBodySymbol()) << "a clone of its own";
    EXPECT_EQ(copy.getBodySymbol()->getOwner(), &copy);
    EXPECT_NE(copy.getToeKickOutline(), box.getToeKickOutline());
    EXPECT_EQ(copy.getOpenings(), twoOpenings());
    EXPECT_EQ(copy.numSymbols(), box.numSymbols());
    EXPECT_EQ(copy.getSymbol(copy.numSymbols() - 1), copy.getBodySymbol());
    EXPECT_EQ(copy.getSymbol(copy.numSymbols()), nullptr);
}

TEST(SymbolCabinet, OlderStreamsLackTheOpeningsAndThenTheToeKick)
{
    UnitSystemGuard imperial(false);
    // The null object where the body goes: the body's own layout changed
    // after these versions, and the tail is what is looked at here.
    const std::vector<uint8_t> symbolBytes = taggedBytes(getNullObject());

    struct Case {
        int32_t version;
        bool openings;
        bool toeKick;
    };
    for (const Case& c : {Case{1270, false, false}, Case{1271, true, false}, Case{1278, true, false},
                          Case{1279, true, true}}) {
        ByteBuilder b;
        for (uint8_t byte : symbolBytes) {
            b.u8(byte);
        }
        if (c.openings) {
            b.i32(1).f64(24.0).f64(0.0).f64(0.0).f64(-12.0).f64(0.0).f64(4.0).f64(6.0).i16(6);
        }
        if (c.toeKick) {
            b.u8(0);
        }
        SymbolCabinet box;
        box.setBodySymbol(bodyOfWidth(24.0));
        box.setOpenings(twoOpenings());
        box.setToeKickOutline(std::make_unique<polyLineS2>());
        memoryBufferIOStream in(b.data);
        in.setVersion(c.version);
        box.readSymbolPart(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(box.getBodySymbol(), nullptr) << c.version;
        ASSERT_EQ(box.getOpenings().size(), c.openings ? 1u : 2u) << c.version;
        if (c.openings) {
            EXPECT_EQ(box.getOpenings()[0].kind, 6);
            EXPECT_EQ(box.getOpenings()[0].start.x, -12.0);
            EXPECT_EQ(box.getOpenings()[0].start.z, 4.0);
        }
        EXPECT_EQ(box.getToeKickOutline() != nullptr, !c.toeKick) << "a presence byte of 0 takes the outline away";
    }
}

TEST(SymbolCabinet, DamagedAndTruncatedStreamsAreRefused)
{
    UnitSystemGuard imperial(false);
    SymbolCabinet source;
    source.setOpenings(twoOpenings());
    const std::vector<uint8_t> bytes = symbolPartBytes(source);
    // The tail after the body: the count, two records and the presence byte.
    const size_t tail = 4 + 2 * 58 + 1;
    ASSERT_GT(bytes.size(), tail);
    for (size_t cut = bytes.size() - tail; cut < bytes.size(); ++cut) {
        SymbolCabinet box;
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        in.setVersion(kVersionNewest);
        EXPECT_THROW(box.readSymbolPart(in), baseIOStream::exception) << cut;
    }
    // An opening count beyond what the stream holds, and a negative one.
    for (const int32_t count : {3, 1000000000, -1}) {
        std::vector<uint8_t> damaged = bytes;
        const size_t at = bytes.size() - tail;
        for (int i = 0; i < 4; ++i) {
            damaged[at + size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        }
        SymbolCabinet box;
        memoryBufferIOStream in(damaged);
        in.setVersion(kVersionNewest);
        EXPECT_THROW(box.readSymbolPart(in), baseIOStream::exception) << count;
        EXPECT_TRUE(box.getOpenings().empty()) << count;
    }
}

TEST(SymbolCabinet, ResizingScalesTheBodyIntoTheBox)
{
    UnitSystemGuard imperial(false);
    CabinetFloor f;
    SymbolCabinet box(Location2(0.0, 0.0), inSixteenths(24.0), inSixteenths(-21.0), inSixteenths(34.5), 0, f.floor);
    box.setBodySymbol(bodyOfWidth(24.0));
    box.resizeWidth(inSixteenths(30.0));
    EXPECT_EQ(box.getWidth(), inSixteenths(30.0));
    EXPECT_DOUBLE_EQ(box.getBodySymbol()->getScale(0), 1.25);
    box.resizeDepth(42.0);
    EXPECT_DOUBLE_EQ(box.getBodySymbol()->getScale(1), 2.0);
    box.setTopAndBottom(inSixteenths(69.0), 0);
    EXPECT_DOUBLE_EQ(box.getBodySymbol()->getScale(2), 2.0);
    EXPECT_EQ(box.getTopHeight(), inSixteenths(69.0));

    // A base cabinet with a 1.5-inch countertop reports its top plus 1.5.
    box.setKind(cabinet::kBase);
    box.setCounterTopThickness(inSixteenths(1.5));
    EXPECT_DOUBLE_EQ(box.getReportedTop(), 70.5);
}

TEST(SymbolCabinet, CabinetsWithDifferentBodiesAreNotTheSame)
{
    UnitSystemGuard imperial(false);
    SymbolCabinet a;
    a.setBodySymbol(bodyOfWidth(24.0, "Vanity"));
    SymbolCabinet b(a);
    EXPECT_TRUE(a.isSameAs(&b));
    b.setBodySymbol(bodyOfWidth(24.0, "Hutch"));
    b.getBodySymbol()->setSymbolFlags(baseSymbol::kMirrored);
    EXPECT_FALSE(a.isSameAs(&b));
    const cabinet plain;
    EXPECT_FALSE(a.isSameAs(&plain));
}

TEST(SymbolCabinet, ADoubleDrawerOpeningBuildsOneLeaf)
{
    UnitSystemGuard imperial(false);
    CabinetFloor f;
    SymbolCabinet box(Location2(0.0, 0.0), inSixteenths(24.0), inSixteenths(-21.0), inSixteenths(34.5), 0, f.floor);
    box.setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 21.0)));
    for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
        box.setPullKind(slot, 0);
    }
    box.setOpenings({{Location3(24.0, 0.0, 0.0), Location3(-12.0, 0.0, 4.0), 6.0, 6}});
    plan3D openings(f.floor, f.info);
    const int32_t built = box.buildOpenings(openings);
    ASSERT_GT(built, 0);

    // The same leaf built alone: the opening's edge turned onto the front,
    // past it by the overlaps.
    const double side = box.getSidewaysOverlay(3) * gFineIncrement;
    const double end = box.getVerticalOverlay(3) * gFineIncrement;
    const double base = box.getFloorElevation() + 4.0;
    plan3D single(f.floor, f.info);
    const int32_t alone = box.buildFront(single, pvector(Location2(12.0 + side, 0.0), Vector2(-1.0, 0.0, 24.0 + 2 * side)),
                                         base + 6.0 + end, base - end, cabinet::getLeafHingeSide(6, false), 3, 6);
    EXPECT_EQ(built, alone) << "one leaf, not the two of a double drawer";
    EXPECT_EQ(openings.getFaces().size(), single.getFaces().size());

    // Kinds without a leaf build nothing.
    box.setOpenings({{Location3(24.0, 0.0, 0.0), Location3(-12.0, 0.0, 4.0), 6.0, 2}});
    plan3D blank(f.floor, f.info);
    EXPECT_EQ(box.buildOpenings(blank), 0);
    EXPECT_TRUE(blank.getFaces().empty());
}

// The whole build of a symbol cabinet: the countertop, then the backsplash,
// then the fixture symbol standing on the top (the countertop's top is the
// cabinet's top height).
TEST(SymbolCabinet, TheBuildAddsTheBacksplashAndTheFixtureOnTheTop)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    c.box.setBacksplashHeight(inSixteenths(4.0));
    c.box.setMoreFlag(2, true);
    c.box.setFixtureSymbol(symbolWithTriangle(0));
    plan3D model(c.f.floor, c.f.info);
    c.box.build3DFaces(model);
    const cabinet_test::Extent top = c.facesOf(model, cabinet::kSurfaceCountertop);
    ASSERT_GT(top.faces, 0);
    EXPECT_NEAR(top.highZ, 34.5, 1e-9) << "the countertop's top is the cabinet's";
    const cabinet_test::Extent splash = c.facesOf(model, cabinet::kSurfaceBacksplash);
    ASSERT_GT(splash.faces, 0) << "no backsplash";
    EXPECT_NEAR(splash.highZ, 38.5, 1e-9) << "4 inches over the countertop";
    const cabinet_test::Extent fixture = c.facesOf(model, 1);
    ASSERT_GT(fixture.faces, 0) << "no fixture";
    EXPECT_NEAR(fixture.lowZ, 34.5, 1e-9) << "the fixture stands on the cabinet's top";
    EXPECT_GE(fixture.lowX, -12.0 - 1e-9);
    EXPECT_LE(fixture.highX, 12.0 + 1e-9);
}

// An appliance opening holds the cabinet's appliance at its own size,
// standing on the opening's bottom, not stretched over the opening.
TEST(SymbolCabinet, AnApplianceOpeningPlacesTheApplianceOnItsBottomAtItsOwnSize)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    cabFaceSpec& front = c.box.getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(cabFaceSpec::cfAPPLIANCE, inSixteenths(30.0));
    front.setSectionSymbol(symbolWithTriangle(0x800), 0);
    ASSERT_NE(c.box.getItemStyleAndSymbol(cabFaceSpec::cfAPPLIANCE).second, nullptr);
    c.box.setOpenings({{Location3(24.0, 0.0, 0.0), Location3(-12.0, 0.0, 4.0), 28.0, 15}});
    plan3D model(c.f.floor, c.f.info);
    c.box.buildOpenings(model);
    const cabinet_test::Extent placed = c.facesOf(model, 1);
    ASSERT_GT(placed.faces, 0);
    const double end = c.box.getVerticalOverlay(3) * gFineIncrement;
    EXPECT_NEAR(placed.lowZ, c.box.getFloorElevation() + 4.0 - end, 1e-9);
    EXPECT_NEAR(placed.highZ - placed.lowZ, 1.0, 1e-9) << "as high as its mesh";
    EXPECT_NEAR(placed.highX - placed.lowX, 4.0, 1e-9) << "as wide as its mesh, not the opening";
    EXPECT_NEAR((placed.lowX + placed.highX) / 2.0, 0.0, 1e-9);
}

// The bounds are the body where it stands, topped by the countertop and
// the backsplash; plan bounds leave the heights alone.
TEST(SymbolCabinet, BoundsHoldTheBodyWhereItStandsWithItsTop)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    c.box.setDepthLine(pvector(Location2(100.0, 50.0), Vector2(0.0, 1.0, 21.0)));
    c.box.setBacksplashHeight(inSixteenths(4.0));
    BoundingBox solid(BoundingBox::kAllAxes);
    c.box.addToBounds(nullptr, solid);
    ASSERT_TRUE(solid.isValid());
    EXPECT_NEAR(solid.minX, 88.0, 1e-9);
    EXPECT_NEAR(solid.maxX, 112.0, 1e-9);
    EXPECT_NEAR(solid.minY, 50.0, 1e-9);
    EXPECT_NEAR(solid.maxY, 71.0, 1e-9);
    EXPECT_NEAR(solid.minZ, 0.0, 1e-9);
    EXPECT_NEAR(solid.maxZ, 34.5 + 1.5 + 4.0, 1e-9);

    BoundingBox planOnly(1);
    c.box.addToBounds(nullptr, planOnly);
    EXPECT_NEAR(planOnly.minX, 88.0, 1e-9);
    EXPECT_NEAR(planOnly.maxY, 71.0, 1e-9);

    // Without a body the cabinet's own box still shows where it stands.
    c.box.deleteBodySymbol();
    BoundingBox bare(BoundingBox::kAllAxes);
    c.box.addToBounds(nullptr, bare);
    ASSERT_TRUE(bare.isValid());
    EXPECT_GT(bare.minX, 80.0);
    EXPECT_GT(bare.minY, 40.0);
}

namespace {

// The plan outline of BaseSymbolCabinet with a notch 8 wide and 3 deep cut
// into the middle of its front, in the order of the box outline (sides 1,
// 2, 0, then the front in three runs round the notch).
std::unique_ptr<polyLineS2> closedSymbolOutline(const std::vector<Location2>& corners)
{
    auto outline = std::make_unique<polyLineS2>();
    for (size_t i = 0; i < corners.size(); ++i) {
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline->setClosed(true);
    return outline;
}

std::unique_ptr<polyLineS2> notchedSymbolOutline()
{
    return closedSymbolOutline({{12, 21}, {12, 0}, {-12, 0}, {-12, 21}, {-4, 21}, {-4, 18}, {4, 18}, {4, 21}});
}

// Reads the cabinet back the way a plan file holds it.
std::unique_ptr<SymbolCabinet> symbolCabinetReadBack(SymbolCabinet& box)
{
    memoryBufferIOStream in(taggedBytes(box));
    std::unique_ptr<SymbolCabinet> read(readTypedObject<SymbolCabinet>(in));
    EXPECT_EQ(in.remaining(), 0u);
    return read;
}

bool hasSymbolCountertopVertex(const std::vector<Face*>& faces, double x, double y)
{
    for (const Face* face : faces) {
        for (const Location3& p : face->getVertices()) {
            if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// An outline the cabinet was given comes back with it from the stored form;
// its 3D outlines are that outline, the first edge on each side's line
// tagged with the side, hidden where the side is not exposed and marked
// where a wall stands against it.
TEST(SymbolCabinet, AnOutlineOfItsOwnIsReadBackAndTaggedBySides)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    c.box.setCustomOutline(notchedSymbolOutline());
    ASSERT_TRUE(c.box.hasCustomOutline());
    std::unique_ptr<SymbolCabinet> read = symbolCabinetReadBack(c.box);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->hasCustomOutline()) << "the stored outline is the cabinet's own";
    Wall wall;
    read->setNearWall(2, &wall);

    int32_t frontStart = -1;
    int32_t frontCount = -1;
    std::vector<std::unique_ptr<CounterTop>> pieces;
    std::unique_ptr<CounterTop> box = read->getOutline(cabinet::kSurfaceBox, frontStart, frontCount, &pieces);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(frontStart, 0);
    EXPECT_EQ(frontCount, 0);
    ASSERT_EQ(box->numEdges(), 8) << "the notched outline, not the box";
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->numEdges(), 8);
    EXPECT_NEAR(box->getElevation(), read->getFloorElevation() + 34.5, 1e-9);
    EXPECT_NEAR(box->getThickness(), 34.5, 1e-9);
    // Edge i lies on side expected[i]; -1: on no side's line, or a second
    // edge on the front's line.
    const int16_t expected[8] = {1, 2, 0, 3, -1, -1, -1, -1};
    const std::vector<Line*> edges = box->getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Line& edge = *edges[i];
        const bool against = (edge.getTag() & cabinet::kEdgeAgainstWall) != 0;
        if (expected[i] < 0) {
            EXPECT_EQ(edge.getTag(), 0) << "edge " << i << " is left untagged";
            continue;
        }
        EXPECT_EQ(cabinet::getEdgeTag(edge), expected[i]) << "edge " << i;
        EXPECT_EQ(cabinet::isHiddenEdge(edge), !read->isSideExposed(expected[i], cabinet::kSurfaceBox)) << i;
        EXPECT_EQ(against, expected[i] == 2) << "edge " << i;
    }
    EXPECT_TRUE(cabinet::isHiddenEdge(*edges[1])) << "the back against the wall is hidden";
    EXPECT_FALSE(cabinet::isHiddenEdge(*edges[3]));
    // The stored outline itself is left as it was given.
    for (Line* edge : static_cast<const polyLine*>(read->getOutline())->getEdges()) {
        EXPECT_EQ(edge->getTag(), 0);
    }

    // The plan outline is the notched one, and stays through a resize, a
    // wall change and a stale mark stored with it.
    read->resizeWidth(inSixteenths(30.0));
    read->setNearWall(2, nullptr);
    EXPECT_EQ(read->getPlanOutline()->numEdges(), 8);
    read->setCabinetFlags(read->getCabinetFlags() | cabinet::kOutlineStale);
    std::unique_ptr<SymbolCabinet> again = symbolCabinetReadBack(*read);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->hasCustomOutline());
    EXPECT_EQ(again->getPlanOutline()->numEdges(), 8);
    const SymbolCabinet copy(*again);
    ASSERT_TRUE(copy.hasCustomOutline());
    EXPECT_NE(copy.getOutline(), again->getOutline());

    // Moved, the outline goes along; given none, the box outline is back.
    again->move(Location3(10.0, 5.0, 0.0));
    const polyLine* moved = again->getPlanOutline();
    ASSERT_EQ(moved->numEdges(), 8);
    EXPECT_NEAR(moved->getEdges()[0]->getStart().x, 22.0, 1e-9);
    EXPECT_NEAR(moved->getEdges()[0]->getStart().y, 26.0, 1e-9);
    again->setCustomOutline(nullptr);
    EXPECT_FALSE(again->hasCustomOutline());
    EXPECT_EQ(again->getPlanOutline()->numEdges(), 4);
}

// The countertop of a cabinet with an outline of its own follows the
// outline, widened by the overhang where its sides are exposed.
TEST(SymbolCabinet, TheCountertopFollowsTheOutlineOfItsOwn)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    c.box.setCountertopOverhang(inSixteenths(1.0));
    c.box.setCustomOutline(notchedSymbolOutline());
    std::unique_ptr<SymbolCabinet> read = symbolCabinetReadBack(c.box);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCountertopOverhang(true), inSixteenths(1.0));
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::unique_ptr<CounterTop> top = read->getOutline(cabinet::kSurfaceCountertop, frontStart, frontCount, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->numEdges(), 8);
    // The notch's bottom corner moves out by the overhang, into the notch.
    bool notchCorner = false;
    for (Line* edge : top->getEdges()) {
        notchCorner = notchCorner || (std::fabs(edge->getStart().x + 3.0) < 1e-9 && std::fabs(edge->getStart().y - 19.0) < 1e-9);
    }
    EXPECT_TRUE(notchCorner);

    plan3D model(c.f.floor, c.f.info);
    read->build3DFaces(model);
    const std::vector<Face*> faces = cabinet_test::facesOfKind(model, cabinet::kSurfaceCountertop);
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(hasSymbolCountertopVertex(faces, -3.0, 19.0)) << "the countertop is cut round the notch";
    EXPECT_TRUE(hasSymbolCountertopVertex(faces, 3.0, 19.0));
    const cabinet_test::Extent extent = cabinet_test::extentOf(faces);
    EXPECT_NEAR(extent.highY, 22.0, 1e-9) << "the front overhangs by an inch";
}

// A box outline built for the plan is not stored as an outline of the
// cabinet's own: read back, the cabinet still follows its resizes.
TEST(SymbolCabinet, ABuiltPlanOutlineIsNotStoredAsItsOwn)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    ASSERT_EQ(c.box.getPlanOutline()->numEdges(), 4);
    ASSERT_NE(c.box.getOutline(), nullptr);
    EXPECT_FALSE(c.box.hasCustomOutline());
    std::unique_ptr<SymbolCabinet> read = symbolCabinetReadBack(c.box);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(c.box.getOutline(), nullptr) << "the written cabinet keeps its outline";
    EXPECT_FALSE(read->hasCustomOutline());
    read->resizeWidth(inSixteenths(30.0));
    const polyLine* outline = read->getPlanOutline();
    double lowX = 1e9;
    double highX = -1e9;
    for (Line* edge : outline->getEdges()) {
        lowX = std::min(lowX, edge->getStart().x);
        highX = std::max(highX, edge->getStart().x);
    }
    EXPECT_NEAR(highX - lowX, 30.0, 1e-9) << "the outline follows the new width";
}

// The toe-kick outline is kept in the symbol's own coordinates (its front
// towards -y) and turned and moved to where the cabinet stands.
TEST(SymbolCabinet, TheToeKickOutlineStandsWhereTheCabinetStands)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    // Back at (100, 50), its front towards +x.
    c.box.setDepthLine(pvector(Location2(100.0, 50.0), Vector2(1.0, 0.0, 21.0)));
    const std::vector<Location2> corners = {{-10, -1}, {10, -1}, {10, -18}, {-10, -18}};
    c.box.setToeKickOutline(closedSymbolOutline(corners));
    std::unique_ptr<SymbolCabinet> read = symbolCabinetReadBack(c.box);
    ASSERT_NE(read, nullptr);

    int32_t frontStart = -1;
    int32_t frontCount = -1;
    std::vector<std::unique_ptr<CounterTop>> pieces;
    std::unique_ptr<CounterTop> kick = read->getOutline(cabinet::kSurfaceToeKick, frontStart, frontCount, &pieces);
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(frontStart, 0);
    ASSERT_EQ(kick->numEdges(), 4);
    ASSERT_EQ(pieces.size(), 1u);
    // (x, y) of the symbol lands at (100 - y, 50 + x).
    const std::vector<Line*> edges = kick->getEdges();
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(edges[i]->getStart().x, 100.0 - corners[i].y, 1e-9) << i;
        EXPECT_NEAR(edges[i]->getStart().y, 50.0 + corners[i].x, 1e-9) << i;
    }
    // The symbol's outline is left where it was; the box keeps its own.
    EXPECT_NEAR(read->getToeKickOutline()->getEdges()[0]->getStart().x, -10.0, 1e-9);
    std::unique_ptr<CounterTop> box = read->getOutline(cabinet::kSurfaceBox, frontStart, frontCount, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->numEdges(), 4);
    EXPECT_EQ(frontStart, 3) << "the box outline of a cabinet";
}

// A molding low enough to lie on the toe kick runs round the toe-kick
// outline, not round the body's box.
TEST(SymbolCabinet, AMoldingOnTheToeKickFollowsTheToeKickOutline)
{
    UnitSystemGuard imperial(false);
    BaseSymbolCabinet c;
    c.box.setFlatCornerWidth(0);
    ASSERT_GT(c.box.getToeKickHeight(true), inSixteenths(2.0));
    moldingObject base;
    base.setHeight(2.0);
    base.setProjection(0.5);
    base.setElevation(0.0);
    base.setElevationReference(1);
    SparsePtrArray<lobject*> moldings;
    moldings.setAt(0, &base);
    c.box.setMoldings(&moldings);
    auto lengthOfRuns = [](const SymbolCabinet& box) {
        cabinet::MoldingRunList runs;
        box.addMoldingRuns(runs);
        double length = 0.0;
        for (const cabinet::MoldingRun& entry : runs) {
            if (entry.run != nullptr) {
                for (const Line* edge : entry.run->getEdges()) {
                    length += edge->getLength();
                }
            }
        }
        return length;
    };
    EXPECT_NEAR(lengthOfRuns(c.box), 24.0 + 2.0 * 21.0, 1e-6) << "round the box, the back left out";
    c.box.setToeKickOutline(closedSymbolOutline({{-10, -1}, {10, -1}, {10, -18}, {-10, -18}}));
    EXPECT_NEAR(lengthOfRuns(c.box), 2.0 * (20.0 + 17.0), 1e-6) << "round the toe-kick outline";
}
