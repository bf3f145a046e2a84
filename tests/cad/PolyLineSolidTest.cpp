// Polyline solids and their floor-plan rectangles: the record of every
// version, the pair deleting each other, the thickness, the bounds, and what
// an elevation camera sees.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolyLineSolid.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditSurfaceData.h"
#include "edit/edit.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/SnapAlgorithm.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "model/fillStyle.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/TovelView.h"
#include "view3d/CameraValues.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "view3d/plan3D.h"
#include "PolyLineRecordBytes.h"
#include "PolyLineTestSupport.h"
#include "RecordingContext.h"

using cad_test::Bytes;
using poly_bytes::heightsHead;
using testing_support::ReportWatch;

namespace {

// An upright solid facing -y, its outline 20 across and 96 high in its
// frame, 6 thick; its rectangle follows it.
std::unique_ptr<PolyLineSolid> uprightSolid()
{
    auto solid = std::make_unique<PolyLineSolid>(true);
    solid->appendEdge(poly_test::segment({0, 0}, {20, 0}));
    solid->appendEdge(poly_test::segment({20, 0}, {20, 96}));
    solid->appendEdge(poly_test::segment({20, 96}, {0, 96}));
    solid->appendEdge(poly_test::segment({0, 96}, {0, 0}));
    solid->setFrame(Location3(1, 0, 0), Location3(0, 0, 1), Location3(0, -1, 0));
    solid->setElevation(-10.0);
    solid->Slab::setThickness(6.0);
    solid->recalculate();
    return solid;
}

// A hole of half the size of an upright solid, in its middle; null when
// the solid refuses it.
PolyLineSolid* addHalfSizeHole(PolyLineSolid& solid)
{
    auto hole = uprightSolid();
    hole->scale(Location2(10, 48), 0.5, 0.5);
    if (!solid.addContained(hole.get(), true)) {
        return nullptr;
    }
    return hole.release();
}

// The polyline part of a solid without edges: kind 24, the thickness and
// the elevation as the version stores them (files of 412 and later).
Bytes solidBody(int32_t version, double thickness, double elevation)
{
    Bytes bytes = heightsHead(version, 0x01);
    if (version >= 900) {
        bytes.f64(thickness).u8(0).i16(0).i32(0).i32(0).i32(0).i16(int16_t(0x8000)).u8(24).i32(0).f64(elevation).u8(0);
        if (version >= 926) {
            bytes.u8(0);
        }
    } else {
        const auto steps = [](double v) { return int16_t(std::lround(v / gFineIncrement)); };
        bytes.i16(steps(thickness)).i16(0).i16(0).i16(0).i16(0).zeros(6).i16(int16_t(0x8000)).u8(24);
        bytes.i32(steps(elevation));
    }
    return bytes;
}

// A frame axis as files before 1089 stored it: a vector, of floats before
// 1414.
Bytes& storedVector(Bytes& bytes, int32_t version, double x, double y, double z, double length)
{
    if (version < 1414) {
        bytes.f32(float(x)).f32(float(y)).f32(float(z)).f32(float(length));
    } else {
        bytes.f64(x).f64(y).f64(z).f64(length);
    }
    return bytes.u8(0);
}

void expectSamePoint(const Location3& a, const Location3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

struct CountedSolid : PolyLineSolid {
    explicit CountedSolid(int& deaths) : PolyLineSolid(true), mDeaths(deaths) {}
    ~CountedSolid() override { ++mDeaths; }
    int& mDeaths;
};

} // namespace

// A new solid: kind 24, the world frame, elevation and thickness 1; the
// upright one owns a rectangle that names the solid.
TEST(PolyLineSolid, NewSolidsAndTheirRectangles)
{
    PolyLineSolid flat(false);
    EXPECT_EQ(flat.getPolyType(), PolyLineSolid::kSolidKind);
    EXPECT_EQ(flat.which(), 119);
    EXPECT_EQ(flat.getTypeNameStringId(), 6224);
    EXPECT_EQ(flat.getTypeName(), "Polyline solid");
    EXPECT_TRUE(flat.hasNoSolid());
    EXPECT_FALSE(flat.isVertical());
    EXPECT_FALSE(flat.isSelectable());
    expectSamePoint(flat.getNormal(), Location3(0, 0, 1));
    EXPECT_DOUBLE_EQ(flat.getElevation(), 1.0);
    EXPECT_DOUBLE_EQ(flat.getThickness(), 1.0);

    PolyLineSolid upright(true);
    ASSERT_NE(upright.getVerticalPolyLine(), nullptr);
    EXPECT_TRUE(upright.isVertical());
    EXPECT_EQ(upright.getVerticalPolyLine()->getPolyLineSolid(), &upright);
    EXPECT_EQ(upright.getVerticalPolyLine()->which(), 119);
    EXPECT_EQ(upright.getVerticalPolyLine()->getTypeNameStringId(), 6224);
    EXPECT_EQ(upright.getVerticalPolyLine()->getTypeName(), "Polyline solid");
    EXPECT_EQ(upright.getVerticalPolyLine()->getGeometryObject(), &upright);
    EXPECT_TRUE(upright.getVerticalPolyLine()->isLocked());
}

// Deleting the rectangle deletes its solid, once; deleting the solid takes
// its rectangle with it; a copy has a rectangle of its own.
TEST(PolyLineSolid, TheSolidAndItsRectangleDeleteEachOtherOnce)
{
    int deaths = 0;
    auto* solid = new CountedSolid(deaths);
    delete solid->getVerticalPolyLine();
    EXPECT_EQ(deaths, 1);

    deaths = 0;
    solid = new CountedSolid(deaths);
    delete solid;
    EXPECT_EQ(deaths, 1);

    auto original = uprightSolid();
    std::unique_ptr<lobject> copy(original->clone());
    auto* copied = dynamic_cast<PolyLineSolid*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getVerticalPolyLine(), nullptr);
    EXPECT_NE(copied->getVerticalPolyLine(), original->getVerticalPolyLine());
    EXPECT_EQ(copied->getVerticalPolyLine()->getPolyLineSolid(), copied);
    expectSamePoint(copied->getNormal(), original->getNormal());
}

// The rectangle runs from the top face's centre to the bottom face's, as
// long as the solid is thick and as wide as the outline; the bounds of an
// upright solid span its outline's height in z.
TEST(PolyLineSolid, TheRectangleAndBoundsFollowTheSolid)
{
    auto solid = uprightSolid();
    const VerticalPolyLine& box = *solid->getVerticalPolyLine();
    // Top at h = -10 along (0, -1, 0): y = 10; bottom at h = -16: y = 16.
    EXPECT_NEAR(box.getAxis().getStart().x, 10.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getStart().y, 10.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getEndPoint(ENDV).y, 16.0, 1e-9);
    EXPECT_NEAR(box.getLength(), 6.0, 1e-9);
    EXPECT_NEAR(box.getWidth(), 20.0, 1e-9);

    BoundingBox bounds(0, 1, 0);
    solid->addToBounds(nullptr, bounds);
    EXPECT_NEAR(bounds.minZ, 0.0, 1e-9);
    EXPECT_NEAR(bounds.maxZ, 96.0, 1e-9);
    EXPECT_NEAR(bounds.minY, 10.0, 1e-9);
    EXPECT_NEAR(bounds.maxY, 16.0, 1e-9);
    EXPECT_NEAR(bounds.minX, 0.0, 1e-9);
    EXPECT_NEAR(bounds.maxX, 20.0, 1e-9);
}

// A negative thickness turns the rectangle round, its end kept; the solid
// is derived again from it and faces the other way.
TEST(PolyLineSolid, ANegativeThicknessReversesTheRectangle)
{
    auto solid = uprightSolid();
    const pvector before = solid->getVerticalPolyLine()->getAxis();
    const Location2 end = before.getEndPoint(ENDV);
    solid->setThickness(-4.0);
    const pvector& after = solid->getVerticalPolyLine()->getAxis();
    EXPECT_NEAR(after.getLength(), 4.0, 1e-9);
    EXPECT_NEAR(after.getDirection(STARTV).dx, -before.getDirection(STARTV).dx, 1e-9);
    EXPECT_NEAR(after.getDirection(STARTV).dy, -before.getDirection(STARTV).dy, 1e-9);
    EXPECT_NEAR(after.getEndPoint(ENDV).x, end.x, 1e-9);
    EXPECT_NEAR(after.getEndPoint(ENDV).y, end.y, 1e-9);
    EXPECT_NEAR(solid->getThickness(), 4.0, 1e-9);
    expectSamePoint(solid->getNormal(), Location3(0, 1, 0));

    // A positive one keeps the direction and the end.
    auto other = uprightSolid();
    const pvector was = other->getVerticalPolyLine()->getAxis();
    other->setThickness(9.0);
    EXPECT_NEAR(other->getVerticalPolyLine()->getLength(), 9.0, 1e-9);
    EXPECT_NEAR(other->getVerticalPolyLine()->getAxis().getEndPoint(ENDV).y, was.getEndPoint(ENDV).y, 1e-9);
    expectSamePoint(other->getNormal(), Location3(0, -1, 0));
}

// What an elevation camera sees: a horizontal solid never; an upright one
// only along its line of sight, in front of the camera and within its clip;
// one whose normal points the way the camera looks needs turning first.
TEST(PolyLineSolid, ElevationCamerasAndTheFlip)
{
    // The solid faces -y and spans y 10..16.
    struct Case {
        const char* name;
        int32_t kind;
        Location3 position;
        Location3 direction;
        bool clips;
        double clip;
        bool shown;
        bool flip;
    };
    const Case cases[] = {
        {"looking at its face", 4, {10, -100, 0}, {0, 1, 0}, false, 0, true, false},
        {"a plan kind of view", 2, {10, -100, 0}, {0, 1, 0}, false, 0, false, false},
        {"looking across it", 5, {10, -100, 0}, {1, 0, 0}, false, 0, false, false},
        {"standing behind it, looking at it", 6, {10, 100, 0}, {0, -1, 0}, false, 0, true, true},
        {"standing past it", 4, {10, 50, 0}, {0, 1, 0}, false, 0, false, false},
        {"clipped short of it", 4, {10, -100, 0}, {0, 1, 0}, true, 50, false, false},
        {"clipped beyond it", 4, {10, -100, 0}, {0, 1, 0}, true, 200, true, false},
    };
    auto solid = uprightSolid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraValues camera;
        camera.viewKind = c.kind;
        camera.position = c.position;
        camera.direction = c.direction;
        camera.clips = c.clips;
        camera.clipDistance = c.clip;
        bool flip = false;
        EXPECT_EQ(solid->isShownFrom(camera, flip), c.shown);
        EXPECT_EQ(flip, c.flip);
    }

    PolyLineSolid flat(false);
    CameraValues elevation;
    elevation.viewKind = 4;
    bool flip = false;
    EXPECT_FALSE(flat.isShownFrom(elevation, flip)) << "a horizontal solid is never shown in elevations";
    EXPECT_TRUE(flat.isShownIn(nullptr, flip));

    // Turned, it occupies the same space and faces the camera behind it.
    BoundingBox before(0, 1, 0);
    solid->addToBounds(nullptr, before);
    const Location2 start = solid->getVerticalPolyLine()->getAxis().getStart();
    solid->flip();
    expectSamePoint(solid->getNormal(), Location3(0, 1, 0));
    expectSamePoint(solid->getXAxis(), Location3(-1, 0, 0));
    EXPECT_DOUBLE_EQ(solid->getElevation(), 16.0);
    EXPECT_NEAR(solid->getVerticalPolyLine()->getAxis().getEndPoint(ENDV).y, start.y, 1e-9);
    BoundingBox after(0, 1, 0);
    solid->addToBounds(nullptr, after);
    EXPECT_NEAR(after.minX, before.minX, 1e-9);
    EXPECT_NEAR(after.maxX, before.maxX, 1e-9);
    EXPECT_NEAR(after.minY, before.minY, 1e-9);
    EXPECT_NEAR(after.maxY, before.maxY, 1e-9);
    EXPECT_NEAR(after.minZ, before.minZ, 1e-9);
    EXPECT_NEAR(after.maxZ, before.maxZ, 1e-9);
    CameraValues behind;
    behind.viewKind = 6;
    behind.position = Location3(10, 100, 0);
    behind.direction = Location3(0, -1, 0);
    EXPECT_TRUE(solid->isShownFrom(behind, flip));
    EXPECT_FALSE(flip) << "turned once, it needs no more";
}

// Today's record: the slab part, the rectangle when there is one, and the
// frame; a rectangle flag other than 0 or 1, a frame axis of no direction,
// and a record cut short are refused and what follows still reads.
TEST(PolyLineSolid, RecordRoundTripAndDamagedRecords)
{
    for (const bool upright : {false, true}) {
        SCOPED_TRACE(upright);
        auto solid = upright ? uprightSolid() : std::make_unique<PolyLineSolid>(false);
        if (!upright) {
            solid->appendEdge(poly_test::segment({0, 0}, {5, 0}));
            solid->appendEdge(poly_test::segment({5, 0}, {0, 5}));
            solid->appendEdge(poly_test::segment({0, 5}, {0, 0}));
            solid->setFrame(Location3(0, 1, 0), Location3(-1, 0, 0), Location3(0, 0, 1));
            solid->recalculate();
        }
        object_test::FileLikeStream out;
        solid->writeObject(out);
        const std::vector<uint8_t> bytes = out.bytes();
        object_test::FileLikeStream in(bytes);
        std::unique_ptr<PolyLineSolid> back(readTypedObject<PolyLineSolid>(in));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back->isVertical(), upright);
        expectSamePoint(back->getXAxis(), solid->getXAxis());
        expectSamePoint(back->getYAxis(), solid->getYAxis());
        expectSamePoint(back->getNormal(), solid->getNormal());
        EXPECT_DOUBLE_EQ(back->getElevation(), solid->getElevation());
        EXPECT_DOUBLE_EQ(back->getThickness(), solid->getThickness());
        EXPECT_EQ(back->numEdges(), solid->numEdges());
        if (upright) {
            EXPECT_EQ(back->getVerticalPolyLine()->getPolyLineSolid(), back.get());
            EXPECT_EQ(back->getVerticalPolyLine()->getAxis().getStart(), solid->getVerticalPolyLine()->getAxis().getStart());
            EXPECT_DOUBLE_EQ(back->getVerticalPolyLine()->getWidth(), 20.0);
        }

        // The frame is the last 72 bytes, the rectangle flag before it (or
        // before the rectangle's record).
        const size_t frameAt = bytes.size() - 72;
        std::vector<uint8_t> badNormal = bytes;
        for (size_t i = 0; i < 24; ++i) {
            badNormal[frameAt + 48 + i] = 0;
        }
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(bytes.size() - 20));
        const int32_t cutLength = int32_t(cut.size() - 4);
        std::memcpy(&cut[4], &cutLength, 4);
        for (const auto& damaged : {badNormal, cut}) {
            std::vector<uint8_t> stream = damaged;
            object_test::appendRecord(stream, 6, {});
            object_test::FileLikeStream damagedIn(stream);
            ReportWatch watch;
            std::unique_ptr<lobject> refused(readObject(damagedIn));
            EXPECT_EQ(refused, nullptr);
            EXPECT_GE(watch.added().size(), 1u) << "the damage is reported";
            std::unique_ptr<lobject> next(readObject(damagedIn));
            ASSERT_NE(next, nullptr) << "what follows still reads";
            EXPECT_EQ(next->which(), 6);
        }
    }

    // The rectangle flag of a horizontal solid made 2.
    PolyLineSolid flat(false);
    object_test::FileLikeStream out;
    flat.write(out);
    std::vector<uint8_t> body = out.bytes();
    body[body.size() - 73] = 2;
    memoryBufferIOStream in(body);
    in.setVersion(kVersionNewest);
    PolyLineSolid damaged(false);
    EXPECT_THROW(damaged.read(in), baseIOStream::exception);
}

// Older layouts: before 640 an upright solid (type 63) stored its rectangle
// first, lying along the solid, and took its thickness from the rectangle's
// width and its frame from the rectangle; from 642 to 1088 the frame is
// three vectors, reset to the world axes for horizontal solids before 1086;
// before 915 a negative thickness is made positive.
TEST(PolyLineSolid, OlderLayouts)
{
    {
        SCOPED_TRACE("version 600, type 63");
        const int32_t v = 600;
        Bytes bytes;
        bytes.append(poly_bytes::boxPart(v, 0, 0, {.x = 0, .y = 0, .dx = 1, .dy = 0, .length = 10, .width = 4}));
        bytes.append(solidBody(v, 1.0, 0.0).get());
        memoryBufferIOStream in(bytes.get());
        in.setVersion(v);
        PolyLineSolid solid(true);
        solid.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        ASSERT_TRUE(solid.isVertical());
        EXPECT_NEAR(solid.getThickness(), 4.0, 1e-9) << "as thick as the old rectangle was wide";
        const VerticalPolyLine& box = *solid.getVerticalPolyLine();
        EXPECT_NEAR(box.getLength(), 4.0, 1e-9);
        EXPECT_NEAR(box.getWidth(), 10.0, 1e-9);
        EXPECT_NEAR(box.getAxis().getStart().x, 5.0, 1e-9);
        EXPECT_NEAR(box.getAxis().getStart().y, -2.0, 1e-9);
        expectSamePoint(solid.getNormal(), Location3(0, -1, 0));
        expectSamePoint(solid.getXAxis(), Location3(1, 0, 0));
        expectSamePoint(solid.getYAxis(), Location3(0, 0, 1));
        EXPECT_NEAR(solid.getElevation(), 2.0, 1e-9);
    }
    struct Case {
        int32_t version;
        double thickness;
        bool worldFrame;
        double thicknessRead;
    };
    // Stored axes (0, 2, 0), (-3, 0, 0), (0, 0, 1): unit vectors, kept or
    // replaced by the world frame.
    const Case cases[] = {
        {905, -3.0, true, 3.0},
        {1000, -3.0, true, -3.0},
        {1085, 2.0, true, 2.0},
        {1086, 2.0, false, 2.0},
        {1089, 2.0, false, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes = solidBody(c.version, c.thickness, 7.0);
        bytes.u8(0);
        if (c.version >= 1089) {
            bytes.f64(0).f64(2).f64(0).f64(-3).f64(0).f64(0).f64(0).f64(0).f64(1);
        } else {
            storedVector(bytes, c.version, 0, 1, 0, 2);
            storedVector(bytes, c.version, -1, 0, 0, 3);
            storedVector(bytes, c.version, 0, 0, 1, 1);
        }
        memoryBufferIOStream in(bytes.get());
        in.setVersion(c.version);
        PolyLineSolid solid(false);
        solid.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_FALSE(solid.isVertical());
        EXPECT_DOUBLE_EQ(solid.getThickness(), c.thicknessRead);
        if (c.worldFrame) {
            expectSamePoint(solid.getXAxis(), Location3(1, 0, 0));
            expectSamePoint(solid.getYAxis(), Location3(0, 1, 0));
        } else if (c.version >= 1089) {
            expectSamePoint(solid.getXAxis(), Location3(0, 2, 0));
            expectSamePoint(solid.getYAxis(), Location3(-3, 0, 0));
        } else {
            expectSamePoint(solid.getXAxis(), Location3(0, 1, 0));
            expectSamePoint(solid.getYAxis(), Location3(-1, 0, 0));
        }
        expectSamePoint(solid.getNormal(), Location3(0, 0, 1));

        // Cut short in the frame: the stream's error.
        std::vector<uint8_t> cut = bytes.get();
        cut.resize(cut.size() - 5);
        memoryBufferIOStream shortIn(cut);
        shortIn.setVersion(c.version);
        PolyLineSolid damaged(false);
        EXPECT_THROW(damaged.read(shortIn), baseIOStream::exception);
    }
}

// An upright solid's faces stand in its frame: its top face in the plane of
// its top (y = 10), its bottom at y = 16, four sides between them, all of
// the solid's face kind; a horizontal one builds the faces of a slab.
TEST(PolyLineSolid, FacesStandInTheSolidsFrame)
{
    auto solid = uprightSolid();
    plan3D model(nullptr, nullptr);
    solid->build3DFaces(model);
    ASSERT_EQ(model.getFaces().size(), 6u) << "top, bottom and four sides";
    std::vector<double> capY;
    for (const auto& face : model.getFaces()) {
        EXPECT_EQ(face->mKind, uint32_t(PolyLineSolid::kSolidFaceKind));
        ASSERT_EQ(face->getVertexCount(), 4);
        double low = 1e300;
        double high = -1e300;
        for (const Location3& v : face->getVertices()) {
            low = std::min(low, v.y);
            high = std::max(high, v.y);
            EXPECT_GE(v.z, -1e-9);
            EXPECT_LE(v.z, 96.0 + 1e-9);
            EXPECT_GE(v.x, -1e-9);
            EXPECT_LE(v.x, 20.0 + 1e-9);
        }
        if (high - low < 1e-9) {
            capY.push_back(low);
        } else {
            EXPECT_NEAR(low, 10.0, 1e-9);
            EXPECT_NEAR(high, 16.0, 1e-9);
        }
    }
    std::sort(capY.begin(), capY.end());
    ASSERT_EQ(capY.size(), 2u);
    EXPECT_NEAR(capY[0], 10.0, 1e-9);
    EXPECT_NEAR(capY[1], 16.0, 1e-9);

    PolyLineSolid flat(false);
    flat.appendEdge(poly_test::segment({0, 0}, {5, 0}));
    flat.appendEdge(poly_test::segment({5, 0}, {5, 5}));
    flat.appendEdge(poly_test::segment({5, 5}, {0, 0}));
    flat.recalculate();
    plan3D flatModel(nullptr, nullptr);
    flat.build3DFaces(flatModel);
    ASSERT_EQ(flatModel.getFaces().size(), 5u);
    for (const auto& face : flatModel.getFaces()) {
        for (const Location3& v : face->getVertices()) {
            EXPECT_GE(v.z, -1e-9);
            EXPECT_LE(v.z, 1.0 + 1e-9);
        }
    }
}

// Hit in an elevation whose camera looks the way the solid's normal points,
// the solid is turned first (its outline mirrored into the view's sense)
// and then hit; a camera looking across it never hits it.
TEST(PolyLineSolid, AnUprightSolidIsTurnedBeforeItIsHit)
{
    Document document;
    cadPlan elevation(&document);
    elevation.setViewKind(4);
    elevation.setEyePoint(Location3(10, 100, 0));
    elevation.setViewDirection(Location3(0, -1, 0));
    TovelView view;
    view.setBasePlanPtr(&elevation);
    const auto pick = [](double x0, double y0, double x1, double y1) {
        BoundingBox box;
        box.extendXY(Location2(x0, y0));
        box.extendXY(Location2(x1, y1));
        return box;
    };

    auto solid = uprightSolid();
    EXPECT_FALSE(solid->hitTest(view, pick(19, 40, 21, 42), 0)) << "the edge at x = 20 is turned away";
    // Turned, the edge at x = 20 lies at x = -20.
    EXPECT_TRUE(solid->hitTest(view, pick(-21, 40, -19, 42), 0));
    expectSamePoint(solid->getNormal(), Location3(0, 1, 0));
    EXPECT_TRUE(solid->hitTest(view, pick(-21, 40, -19, 42), 0)) << "and stays turned";

    // Facing the camera, it is hit as it lies.
    auto facing = uprightSolid();
    elevation.setEyePoint(Location3(10, -100, 0));
    elevation.setViewDirection(Location3(0, 1, 0));
    EXPECT_TRUE(facing->hitTest(view, pick(19, 40, 21, 42), 0));
    expectSamePoint(facing->getNormal(), Location3(0, -1, 0));

    auto across = uprightSolid();
    elevation.setViewDirection(Location3(1, 0, 0));
    EXPECT_FALSE(across->hitTest(view, pick(19, 40, 21, 42), 0));
    expectSamePoint(across->getNormal(), Location3(0, -1, 0));
}

// The rectangle's outline polyline takes the height the solid spans in z,
// whatever its elevation and thickness along its normal; a rectangle
// without a solid refuses.
TEST(PolyLineSolid, TheRectangleOutlineSpansTheSolidsHeight)
{
    auto solid = uprightSolid();
    polyLine* holder = nullptr;
    polyLine* outline = solid->getVerticalPolyLine()->getOutlinePolyLine(holder, -1);
    std::unique_ptr<polyLine> owned(holder);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline, holder);
    EXPECT_EQ(outline->numEdges(), 4);
    EXPECT_DOUBLE_EQ(outline->getElevation(), 96.0);
    EXPECT_DOUBLE_EQ(outline->getThickness(), 96.0);

    VerticalPolyLine alone;
    polyLine* other = nullptr;
    EXPECT_THROW(alone.getOutlinePolyLine(other, -1), std::runtime_error);
    delete other;
}

// Moved, an upright solid and its rectangle go together: its bounds move by
// the offset; mirrored through its rectangle, it faces the mirrored way.
TEST(PolyLineSolid, MovingAndMirroringAnUprightSolid)
{
    auto solid = uprightSolid();
    BoundingBox before(0, 1, 0);
    solid->addToBounds(nullptr, before);
    const Location2 start = solid->getVerticalPolyLine()->getAxis().getStart();
    solid->move(Location3(5, 3, 0));
    BoundingBox after(0, 1, 0);
    solid->addToBounds(nullptr, after);
    EXPECT_NEAR(after.minX, before.minX + 5, 1e-9);
    EXPECT_NEAR(after.maxX, before.maxX + 5, 1e-9);
    EXPECT_NEAR(after.minY, before.minY + 3, 1e-9);
    EXPECT_NEAR(after.maxY, before.maxY + 3, 1e-9);
    EXPECT_NEAR(after.minZ, before.minZ, 1e-9);
    EXPECT_NEAR(solid->getVerticalPolyLine()->getAxis().getStart().x, start.x + 5, 1e-9);
    EXPECT_NEAR(solid->getVerticalPolyLine()->getAxis().getStart().y, start.y + 3, 1e-9);

    // Mirrored about y = 0 its rectangle runs toward -y: it faces +y, and
    // spans y -19..-13.
    solid->mirror(pvector(Location2(0, 0), Vector2(1, 0)));
    expectSamePoint(solid->getNormal(), Location3(0, 1, 0));
    BoundingBox mirrored(0, 1, 0);
    solid->addToBounds(nullptr, mirrored);
    EXPECT_NEAR(mirrored.minY, -19.0, 1e-9);
    EXPECT_NEAR(mirrored.maxY, -13.0, 1e-9);
    EXPECT_NEAR(mirrored.minX, 5.0, 1e-9);
    EXPECT_NEAR(mirrored.maxX, 25.0, 1e-9);
}

// An upright solid takes as a hole an upright solid of its direction whose
// top is not below its own, turning to face one that faces the other way;
// a plain polyline never. A horizontal one takes any. Among enclosing
// upright solids a hole keeps the one of the greatest elevation.
TEST(PolyLineSolid, WhichHolesAnUprightSolidTakes)
{
    auto outline = uprightSolid();
    auto hole = uprightSolid();
    EXPECT_TRUE(outline->acceptsHole(*hole)) << "same top";
    hole->setElevation(-12.0);
    EXPECT_FALSE(outline->acceptsHole(*hole)) << "its top lies below the outline's";
    polyLineS2 plain;
    EXPECT_FALSE(outline->acceptsHole(plain));

    auto turned = uprightSolid();
    turned->flip();
    auto facing = uprightSolid();
    EXPECT_TRUE(turned->acceptsHole(*facing));
    // Turned back to face the hole's way.
    expectSamePoint(turned->getNormal(), Location3(0, -1, 0));

    auto across = uprightSolid();
    across->setFrame(Location3(0, 1, 0), Location3(0, 0, 1), Location3(1, 0, 0));
    EXPECT_FALSE(outline->acceptsHole(*across));

    PolyLineSolid flat(false);
    EXPECT_TRUE(flat.acceptsHole(plain));

    // Among enclosing upright solids the one of the greatest elevation wins.
    polyLineS2* chosen = nullptr;
    auto low = uprightSolid();
    low->setElevation(-20.0);
    auto high = uprightSolid();
    high->setElevation(-5.0);
    hole->chooseContainer(outline.get(), chosen);
    EXPECT_EQ(chosen, outline.get());
    hole->chooseContainer(low.get(), chosen);
    EXPECT_EQ(chosen, outline.get()) << "a lower elevation does not replace it";
    hole->chooseContainer(high.get(), chosen);
    EXPECT_EQ(chosen, high.get());
}

// Updated in a floor plan, a solid is a polyline: its edges are not matched
// to walls (a slab's lose their wall marks where no wall runs).
TEST(PolyLineSolid, UpdatingLeavesTheEdgesWallMarks)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    picture& objects = document.getFloorPlan(1)->getPicture();
    const auto marked = [](polyLine& poly) {
        for (Line* edge : poly.getEdges()) {
            edge->setLineFlags(uint8_t(edge->getLineFlags() | 0x08));
        }
        return &poly;
    };
    const auto marks = [](const polyLine& poly) {
        int count = 0;
        for (const Line* edge : poly.getEdges()) {
            count += (edge->getLineFlags() & 0x08) != 0 ? 1 : 0;
        }
        return count;
    };
    auto* slab = poly_test::square<Slab>(0, 0, 100).release();
    objects.addObject(marked(*slab), -1, 0);
    slab->update(0);
    ASSERT_EQ(marks(*slab), 0) << "the slab's edges are matched to the walls, of which there are none";

    auto* solid = new PolyLineSolid(false);
    solid->appendEdge(poly_test::segment({0, 0}, {100, 0}));
    solid->appendEdge(poly_test::segment({100, 0}, {100, 100}));
    solid->appendEdge(poly_test::segment({100, 100}, {0, 100}));
    solid->appendEdge(poly_test::segment({0, 100}, {0, 0}));
    objects.addObject(marked(*solid), -1, 0);
    EXPECT_EQ(solid->update(0), 0);
    EXPECT_EQ(marks(*solid), 4);
}

// Copies for other plans: drawings and scenes get the solid with its holes
// and rectangle; another floor the plain copy, at the same elevation (a
// slab's copy would rise by the floors' difference).
TEST(PolyLineSolid, CopiesForOtherPlans)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* first = document.getFloorPlan(1);
    plan* second = document.getFloorPlan(2);
    second->getRoomParam()->setFloorHeight(1000);
    ASSERT_GT(getRoomFloorLevel(nullptr, second, true), getRoomFloorLevel(nullptr, first, true));

    auto* solid = uprightSolid().release();
    auto hole = uprightSolid();
    hole->scale(Location2(10, 48), 0.5, 0.5);
    ASSERT_TRUE(solid->addContained(hole.release(), true));
    first->getPicture().addObject(solid, -1, 0);

    cadPlan drawing(&document);
    std::unique_ptr<polyLine> shown(solid->getPolyLineFor(&drawing));
    auto* copy = dynamic_cast<PolyLineSolid*>(shown.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getNextLoop(), nullptr) << "the holes come along";
    EXPECT_NE(dynamic_cast<PolyLineSolid*>(copy->getNextLoop()), nullptr);
    ASSERT_NE(copy->getVerticalPolyLine(), nullptr);
    EXPECT_EQ(copy->getVerticalPolyLine()->getPolyLineSolid(), copy);

    std::unique_ptr<polyLine> upstairs(solid->getPolyLineFor(second));
    auto* moved = dynamic_cast<PolyLineSolid*>(upstairs.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->getElevation(), solid->getElevation());
    EXPECT_EQ(moved->getNextLoop(), nullptr);

    std::unique_ptr<polyLine> whole(solid->getPolyLine());
    ASSERT_NE(dynamic_cast<PolyLineSolid*>(whole.get()), nullptr);
    EXPECT_NE(whole->getNextLoop(), nullptr);
}

// What is set on an upright solid reaches its rectangle: colour, line style
// and weight, the label and mark flags, flags 4 and 5, the layer and the
// fill; joining a picture, the rectangle joins it too, and a picture given
// the rectangle takes the solid in its place.
TEST(PolyLineSolid, AttributesReachTheRectangle)
{
    auto solid = uprightSolid();
    const VerticalPolyLine& box = *solid->getVerticalPolyLine();
    solid->setColor(rgbColor(10, 20, 30));
    EXPECT_EQ(box.getColor(), rgbColor(10, 20, 30));
    solid->setLineStyle(7);
    EXPECT_EQ(box.getLineStyle(), 7);
    solid->setLineWeight(9);
    EXPECT_EQ(box.getLineWeight(), 9);
    LayerID layer;
    solid->setLayerId(LayerID(12));
    box.getLayerId(layer);
    EXPECT_EQ(layer, LayerID(12));
    fillStyle fill;
    fill.setPattern(5);
    fill.setAngle(45);
    solid->setFill(fill);
    EXPECT_EQ(box.getFill(), fill);

    struct Flag {
        const char* name;
        void (PolyLineSolid::*set)(bool);
        bool (CADObject::*get)() const;
    };
    const Flag flags[] = {
        {"show length", &PolyLineSolid::setShowLength, &CADObject::getShowLength},
        {"show angle", &PolyLineSolid::setShowAngle, &CADObject::getShowAngle},
        {"show axis angle", &PolyLineSolid::setShowAxisAngle, &CADObject::getShowAxisAngle},
        {"angle reversed", &PolyLineSolid::setAngleReversed, &CADObject::getAngleReversed},
        {"mark A", &PolyLineSolid::setExclusiveMarkA, &CADObject::getExclusiveMarkA},
        {"mark B", &PolyLineSolid::setExclusiveMarkB, &CADObject::getExclusiveMarkB},
        {"flag 4", &PolyLineSolid::setFlag4, &CADObject::getFlag4},
        {"flag 5", &PolyLineSolid::setFlag5, &CADObject::getFlag5},
    };
    for (const Flag& f : flags) {
        for (const bool on : {true, false}) {
            ((*solid).*f.set)(on);
            EXPECT_EQ((box.*f.get)(), on) << f.name;
            EXPECT_EQ(((*solid).*f.get)(), on) << f.name;
        }
    }
    // A new upright solid sets flags 4 and 5 on both.
    PolyLineSolid fresh(true);
    EXPECT_TRUE(fresh.getVerticalPolyLine()->getFlag4());
    EXPECT_TRUE(fresh.getVerticalPolyLine()->getFlag5());

    picture objects;
    PolyLineSolid* placed = solid.release();
    objects.addObject(placed, -1, 0);
    EXPECT_EQ(box.getPicture(), &objects);

    auto* other = uprightSolid().release();
    const int32_t slot = objects.addObject(other->getVerticalPolyLine(), -1, 0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(objects.getObjectList().getAt(slot), other);
    EXPECT_EQ(other->getPicture(), &objects);
    EXPECT_EQ(other->getVerticalPolyLine()->getPicture(), &objects);
}

namespace {

BoundingBox boundsOf(const PolyLineSolid& solid)
{
    BoundingBox box(0, 1, 0);
    solid.addToBounds(nullptr, box);
    return box;
}

void expectBounds(const BoundingBox& box, double x0, double x1, double y0, double y1, double z0, double z1)
{
    EXPECT_NEAR(box.minX, x0, 1e-9);
    EXPECT_NEAR(box.maxX, x1, 1e-9);
    EXPECT_NEAR(box.minY, y0, 1e-9);
    EXPECT_NEAR(box.maxY, y1, 1e-9);
    EXPECT_NEAR(box.minZ, z0, 1e-9);
    EXPECT_NEAR(box.maxZ, z1, 1e-9);
}

} // namespace

// A plan transform turns an upright solid in space, its frame with it, and
// its rectangle follows; a 3D move lifts it along its own y axis; a
// horizontal solid turns in plan.
TEST(PolyLineSolid, TransformsActOnTheSolidInSpace)
{
    auto solid = uprightSolid();
    expectBounds(boundsOf(*solid), 0, 20, 10, 16, 0, 96);
    ::transform quarter;
    quarter.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    solid->transform(quarter);
    // (x, y) becomes (-y, x).
    expectBounds(boundsOf(*solid), -16, -10, 0, 20, 0, 96);
    expectSamePoint(solid->getNormal(), Location3(1, 0, 0));
    expectSamePoint(solid->getYAxis(), Location3(0, 0, 1));
    const VerticalPolyLine& box = *solid->getVerticalPolyLine();
    EXPECT_NEAR(box.getLength(), 6.0, 1e-9);
    EXPECT_NEAR(box.getWidth(), 20.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getStart().x, -10.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getStart().y, 10.0, 1e-9);

    solid->transform3D(makeTranslation3(Location3(1, 2, 4)));
    expectBounds(boundsOf(*solid), -15, -9, 2, 22, 4, 100);
    EXPECT_NEAR(box.getAxis().getStart().x, -9.0, 1e-9);

    PolyLineSolid flat(false);
    flat.appendEdge(poly_test::segment({0, 0}, {40, 0}));
    flat.appendEdge(poly_test::segment({40, 0}, {40, 10}));
    flat.appendEdge(poly_test::segment({40, 10}, {0, 10}));
    flat.appendEdge(poly_test::segment({0, 10}, {0, 0}));
    ::transform aboutCorner;
    aboutCorner.setRotationAbout(Location2(40, 10), 0.0, 1.0);
    flat.transform(aboutCorner);
    // (x, y) becomes (50 - y, x - 30).
    expectBounds(boundsOf(flat), 40, 50, -30, 10, 0, 1);
    expectSamePoint(flat.getNormal(), Location3(0, 0, 1));
    expectSamePoint(flat.getXAxis(), Location3(1, 0, 0));
}

// Offsetting on a face of a solid: the top face moves the top, the bottom
// face the bottom, the other staying; other faces answer their index less
// three; off a face the polyline's edge moves.
TEST(PolyLineSolid, OffsettingTheTopAndBottomFaces)
{
    TovelView view;
    edit onFace(view);
    onFace.setSurfaceParams(std::make_shared<PolylineEditSurfaceData>(0));

    auto bottom = uprightSolid();
    EXPECT_EQ(bottom->offsetEdge(3, 2.0, &onFace), 1);
    EXPECT_NEAR(bottom->getThickness(), 8.0, 1e-9);
    EXPECT_NEAR(bottom->getElevation(), -10.0, 1e-9);
    expectBounds(boundsOf(*bottom), 0, 20, 10, 18, 0, 96);
    EXPECT_NEAR(bottom->getVerticalPolyLine()->getAxis().getStart().y, 10.0, 1e-9);
    EXPECT_NEAR(bottom->getVerticalPolyLine()->getLength(), 8.0, 1e-9);

    auto top = uprightSolid();
    EXPECT_EQ(top->offsetEdge(1, 2.0, &onFace), 1);
    EXPECT_NEAR(top->getThickness(), 8.0, 1e-9);
    EXPECT_NEAR(top->getElevation(), -8.0, 1e-9);
    expectBounds(boundsOf(*top), 0, 20, 8, 16, 0, 96);

    auto side = uprightSolid();
    EXPECT_EQ(side->offsetEdge(5, 2.0, &onFace), 2);
    EXPECT_NEAR(side->getThickness(), 6.0, 1e-9);

    auto edge = uprightSolid();
    edit plain(view);
    edge->offsetEdge(2, 4.0, &plain);
    EXPECT_NEAR(edge->getThickness(), 6.0, 1e-9);
    expectBounds(boundsOf(*edge), 0, 20, 10, 16, 0, 92);
}

// Placed with a block, an upright solid's rectangle is scaled along and
// across by the scales of its direction, transformed and moved, and the
// solid follows it; a hole places nothing of its own.
TEST(PolyLineSolid, PlacingAnUprightSolidScalesItsRectangle)
{
    // The rectangle runs along +y: its length takes the y scale.
    auto solid = uprightSolid();
    solid->reshape(2.0, 3.0, ::transform(), Location3(1, 1, 0));
    const VerticalPolyLine& box = *solid->getVerticalPolyLine();
    EXPECT_NEAR(box.getLength(), 18.0, 1e-9);
    EXPECT_NEAR(box.getWidth(), 40.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getStart().x, 11.0, 1e-9);
    EXPECT_NEAR(box.getAxis().getStart().y, 11.0, 1e-9);
    EXPECT_NEAR(solid->getThickness(), 18.0, 1e-9);
    expectBounds(boundsOf(*solid), -9, 31, 11, 29, 0, 96);

    auto hole = uprightSolid();
    auto outline = uprightSolid();
    PolyLineSolid* held = hole.release();
    ASSERT_TRUE(outline->addContained(held, true));
    const pvector before = held->getVerticalPolyLine()->getAxis();
    held->reshape(2.0, 3.0, ::transform(), Location3(1, 1, 0));
    EXPECT_NEAR(held->getVerticalPolyLine()->getAxis().getStart().x, before.getStart().x, 1e-9);
    EXPECT_NEAR(held->getVerticalPolyLine()->getLength(), before.getLength(), 1e-9);

    PolyLineSolid flat(false);
    flat.appendEdge(poly_test::segment({0, 0}, {10, 0}));
    flat.appendEdge(poly_test::segment({10, 0}, {10, 10}));
    flat.appendEdge(poly_test::segment({10, 10}, {0, 0}));
    flat.setElevation(5.0);
    flat.reshape(2.0, 3.0, ::transform(), Location3(1, 1, 7));
    expectBounds(boundsOf(flat), 1, 21, 1, 31, 4, 5);
}

// In a floor plan (or in no plan) an upright outline snaps as its
// rectangle and its holes not at all; point snaps, and drawings, ask the
// polyline.
TEST(PolyLineSolid, SnapsInPlanGoToTheRectangle)
{
    auto solid = uprightSolid();
    SnapExtensionList extensions;
    Location2 at;
    ASSERT_TRUE(solid->getSnapGeometry(kSnapCenter, Location2(10, 13), 1.0, extensions, at));
    EXPECT_NEAR(at.x, 10.0, 1e-9);
    EXPECT_NEAR(at.y, 13.0, 1e-9);
    EXPECT_FALSE(solid->getSnapGeometry(kSnapCenter, Location2(10, 48), 1.0, extensions, at))
        << "the outline's own centre lies in its frame";

    auto outline = uprightSolid();
    PolyLineSolid* hole = uprightSolid().release();
    ASSERT_TRUE(outline->addContained(hole, true));
    EXPECT_FALSE(hole->getSnapGeometry(kSnapCenter, Location2(10, 13), 1.0, extensions, at));

    Document document;
    cadPlan drawing(&document);
    picture drawn(&drawing);
    auto* shown = uprightSolid().release();
    drawn.addObject(shown, -1, 0);
    for (const Location2 p : {Location2(10, 13), Location2(10, 48), Location2(0, 0)}) {
        Location2 own;
        Location2 polyline;
        SnapExtensionList a;
        SnapExtensionList b;
        EXPECT_EQ(shown->getSnapGeometry(kSnapCenter, p, 1.0, a, own),
                  shown->Slab::getSnapGeometry(kSnapCenter, p, 1.0, b, polyline));
        EXPECT_EQ(own, polyline);
    }
}

// Moves and mirrors in the frame act on the outline as it lies in its
// plane, the rectangle following.
TEST(PolyLineSolid, MovesAndMirrorsInItsFrame)
{
    auto solid = uprightSolid();
    solid->moveLocal(Location3(2, 3, 0));
    expectBounds(boundsOf(*solid), 2, 22, 10, 16, 3, 99);
    EXPECT_NEAR(solid->getVerticalPolyLine()->getAxis().getStart().x, 12.0, 1e-9);
    solid->mirrorLocal(pvector(Location2(0, 0), Vector2(0, 1)));
    expectBounds(boundsOf(*solid), -22, -2, 10, 16, 3, 99);
    expectSamePoint(solid->getNormal(), Location3(0, -1, 0));
}

namespace {

// A solid that tells what its rectangle passed on to it.
struct ListeningSolid : PolyLineSolid {
    ListeningSolid() : PolyLineSolid(true) {}
    bool isManagedObject() const override { return true; }
    int32_t openDialog(edit&) override { return ++mDialogs; }
    void copyMaterialsFrom(const genPlanInfo*, const lobject& other) override { mMaterialsFrom = &other; }
    void moveToPlan(basePlan* plan, basePlan*) override { mPlacedIn = plan; }
    int mDialogs = 0;
    const lobject* mMaterialsFrom = nullptr;
    basePlan* mPlacedIn = nullptr;
};

} // namespace

// The rectangle answers through its solid: management, dialogs, materials,
// the second type name, placing into a plan, becoming a solid body and
// copying; without a solid these refuse.
TEST(PolyLineSolid, TheRectangleAnswersThroughItsSolid)
{
    auto solid = std::make_unique<ListeningSolid>();
    VerticalPolyLine& box = *solid->getVerticalPolyLine();
    EXPECT_TRUE(box.isManagedObject());
    TovelView view;
    edit controller(view);
    EXPECT_EQ(box.openDialog(controller), 1);
    PolyLineSolid other(false);
    box.copyMaterialsFrom(nullptr, other);
    EXPECT_EQ(solid->mMaterialsFrom, &other);
    EXPECT_EQ(box.getTypeNameStringId2(), solid->getTypeNameStringId2());
    Document document;
    plan floor(&document);
    box.moveToPlan(&floor, nullptr);
    EXPECT_EQ(solid->mPlacedIn, &floor);

    auto upright = uprightSolid();
    EXPECT_TRUE(upright->getVerticalPolyLine()->canConvertToSolid());
    upright->Slab::setThickness(0.0);
    EXPECT_FALSE(upright->getVerticalPolyLine()->canConvertToSolid());

    auto withHole = uprightSolid();
    ASSERT_TRUE(withHole->addContained(uprightSolid().release(), true));
    VerticalPolyLine* copied = withHole->getVerticalPolyLine()->getPolyLine();
    ASSERT_NE(copied, nullptr);
    PolyLineSolid* copy = copied->getPolyLineSolid();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, withHole.get());
    EXPECT_NE(copy->getNextLoop(), nullptr);
    delete copied;

    VerticalPolyLine alone;
    EXPECT_THROW(alone.isManagedObject(), std::runtime_error);
    EXPECT_THROW(alone.openDialog(controller), std::runtime_error);
    EXPECT_FALSE(alone.canConvertToSolid());
}

// Dimensioned in a floor plan an upright solid is its rectangle; in an
// elevation drawing it is measured as a polyline once turned to face the
// camera, and not at all where the drawing does not show it; with no
// dimension option set it offers nothing.
TEST(PolyLineSolid, DimensionsMeasureWhatTheViewShows)
{
    auto solid = uprightSolid();
    dimenLine dimension(nullptr, nullptr);
    dimension.setBaseSegment(pvector(Location2(-5, 10), Location2(-5, 16)));
    const auto kindsOf = [&](DimensionableInterface& object) {
        std::vector<dimenMark> marks;
        object.getDimensionMarks(dimension, marks);
        std::vector<int16_t> kinds;
        for (const dimenMark& mark : marks) {
            kinds.push_back(mark.kind);
        }
        return kinds;
    };
    const std::vector<int16_t> rectangle = kindsOf(*solid->getVerticalPolyLine());
    ASSERT_FALSE(rectangle.empty());
    EXPECT_EQ(kindsOf(*solid), rectangle);

    // Lying in an elevation drawing seen from behind.
    Document document;
    cadPlan elevation(&document);
    elevation.setViewKind(4);
    elevation.setEyePoint(Location3(10, 100, 0));
    elevation.setViewDirection(Location3(0, -1, 0));
    picture drawn(&elevation);
    auto* shown = uprightSolid().release();
    drawn.addObject(shown, -1, 0);
    dimenLine measured(nullptr, nullptr);
    measured.setBaseSegment(pvector(Location2(5, 0), Location2(5, 96)));
    std::vector<dimenMark> marks;
    shown->getDimensionMarks(measured, marks);
    std::vector<dimenMark> asPolyline;
    shown->Slab::getDimensionMarks(measured, asPolyline);
    EXPECT_EQ(marks.size(), asPolyline.size());
    EXPECT_FALSE(marks.empty());
    // Turned to face the camera.
    expectSamePoint(shown->getNormal(), Location3(0, 1, 0));

    elevation.setViewDirection(Location3(1, 0, 0));
    auto* across = uprightSolid().release();
    drawn.addObject(across, -1, 0);
    std::vector<dimenMark> none;
    across->getDimensionMarks(measured, none);
    EXPECT_TRUE(none.empty());

    // A hole that would need turning is not measured, nor turned.
    elevation.setViewDirection(Location3(0, -1, 0));
    auto* outline = uprightSolid().release();
    PolyLineSolid* hole = uprightSolid().release();
    ASSERT_TRUE(outline->addContained(hole, true));
    drawn.addObject(outline, -1, 0);
    ASSERT_EQ(hole->getPicture(), &drawn);
    hole->getDimensionMarks(measured, none);
    EXPECT_TRUE(none.empty());
    expectSamePoint(hole->getNormal(), Location3(0, -1, 0));

    // Offered points need a dimension option of the view.
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->setDisplayOption(13, false);
    document.getGenInfo()->setDisplayOption(14, false);
    plan floor(&document);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    view.setPickTolerance(0.5);
    dimenLine offered(&document, nullptr);
    offered.setBaseSegment(pvector(Location2(0, 0), Location2(0, 30)));
    auto plain = uprightSolid();
    plain->addDimensionPoints(offered, view);
    EXPECT_EQ(offered.getPointCount(), 0);
    document.getGenInfo()->setDisplayOption(13, true);
    document.getGenInfo()->setDisplayOption(14, true);
    dimenLine byRectangle(&document, nullptr);
    byRectangle.setBaseSegment(offered.getBaseSegment());
    plain->getVerticalPolyLine()->addDimensionPoints(byRectangle, view);
    plain->addDimensionPoints(offered, view);
    ASSERT_GT(byRectangle.getPointCount(), 0);
    ASSERT_EQ(offered.getPointCount(), byRectangle.getPointCount());
    for (int32_t i = 0; i < offered.getPointCount(); ++i) {
        EXPECT_EQ(offered.getPoint(i).pointId, byRectangle.getPoint(i).pointId);
        EXPECT_EQ(offered.getPoint(i).point, byRectangle.getPoint(i).point);
    }
}

// An elevation scene shows an upright solid by its camera: looking at its
// face, not across it, and a back-clipped camera not beyond its far plane.
TEST(PolyLineSolid, AnElevationSceneShowsWhatItsCameraSees)
{
    auto solid = uprightSolid();
    Document document;
    camera eye(nullptr);
    eye.setElevationCamera(true);
    eye.setPosition(Location2(10, -100));
    eye.setEyeElevation(0.0);
    viewScene scene(&document, nullptr);
    scene.setViewType(4);
    bool flip = true;
    EXPECT_FALSE(solid->isShownIn(&scene, flip)) << "a scene without a camera";
    scene.setCamera(&eye);
    struct Case {
        const char* name;
        Vector2 direction;
        bool backClip;
        bool shown;
    };
    // The solid's face lies 110 from the eye.
    const Case cases[] = {
        {"looking at its face", Vector2(0, 1, 100), false, true},
        {"looking across it", Vector2(1, 0, 100), false, false},
        {"clipped short of it", Vector2(0, 1, 100), true, false},
        {"clipped beyond it", Vector2(0, 1, 200), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye.setDirection(c.direction);
        eye.setHasBackClip(c.backClip);
        EXPECT_EQ(solid->isShownIn(&scene, flip), c.shown);
        EXPECT_FALSE(flip);
    }
    scene.setViewType(2);
    eye.setDirection(Vector2(0, 1, 100));
    eye.setHasBackClip(false);
    EXPECT_FALSE(solid->isShownIn(&scene, flip)) << "not an elevation";
}

// The holes of an upright solid go with it, in its plane: moved and turned,
// a hole keeps its place in the outline and takes the outline's frame.
TEST(PolyLineSolid, TheHolesOfAnUprightSolidGoWithIt)
{
    auto solid = uprightSolid();
    PolyLineSolid* held = addHalfSizeHole(*solid);
    ASSERT_NE(held, nullptr);
    expectBounds(boundsOf(*held), 5, 15, 10, 16, 24, 72);

    solid->move(Location3(5, 3, 0));
    expectBounds(boundsOf(*held), 10, 20, 13, 19, 24, 72);
    EXPECT_NEAR(held->getElevation(), solid->getElevation(), 1e-9);

    ::transform quarter;
    quarter.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    solid->transform(quarter);
    expectBounds(boundsOf(*solid), -19, -13, 5, 25, 0, 96);
    expectBounds(boundsOf(*held), -19, -13, 10, 20, 24, 72);
    expectSamePoint(held->getNormal(), Location3(1, 0, 0));
    expectSamePoint(held->getXAxis(), solid->getXAxis());
}

namespace {

// A square polyline solid (or slab) of the given size, its lower left corner
// at (x, y) in its frame.
template <class Solid>
Solid* solidSquare(Solid* poly, double x, double y, double size)
{
    const Location2 corners[] = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
    for (size_t i = 0; i < 4; ++i) {
        poly->appendEdge(poly_test::segment(corners[i], corners[(i + 1) % 4]));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// The extent of every line a drawing drew.
BoundingBox drawnExtent(const cad_test::RecordingContext& context)
{
    BoundingBox box(0, 1, 0);
    for (const cad_test::RecordingContext::LineCall& line : context.lines) {
        box.extendPoint(Location3(line.from.x, line.from.y, 0.0));
        box.extendPoint(Location3(line.to.x, line.to.y, 0.0));
    }
    return box;
}

} // namespace

// Drawn as an object, an upright solid is its rectangle and its hole
// nothing; selection and edit feedback draw the outline itself; a
// horizontal solid draws its outline either way.
TEST(PolyLineSolid, TheRectangleIsDrawnAndFeedbackDrawsTheOutline)
{
    auto solid = uprightSolid();
    PolyLineSolid* held = addHalfSizeHole(*solid);
    ASSERT_NE(held, nullptr);

    cad_test::RecordingContext asObject;
    solid->drawObject(asObject);
    ASSERT_FALSE(asObject.lines.empty());
    // The rectangle: x 0..20 across, y 10..16 from the top face to the bottom.
    expectBounds(drawnExtent(asObject), 0, 20, 10, 16, 0, 0);

    cad_test::RecordingContext ofTheHole;
    held->drawObject(ofTheHole);
    held->getVerticalPolyLine()->drawObject(ofTheHole);
    EXPECT_TRUE(ofTheHole.lines.empty()) << "a hole's rectangle is not drawn";

    cad_test::RecordingContext asFeedback;
    solid->drawWith(asFeedback);
    // The outline in its frame: 20 across and 96 high.
    expectBounds(drawnExtent(asFeedback), 0, 20, 0, 96, 0, 0);
    cad_test::RecordingContext again;
    solid->drawObject(again);
    EXPECT_NEAR(drawnExtent(again).maxY, 16.0, 1e-9) << "the object is its rectangle again afterwards";

    PolyLineSolid* flat = solidSquare(new PolyLineSolid(false), 0, 0, 30);
    const std::unique_ptr<PolyLineSolid> flatOwner(flat);
    for (const bool feedback : {false, true}) {
        SCOPED_TRACE(feedback);
        cad_test::RecordingContext context;
        if (feedback) {
            flat->drawWith(context);
        } else {
            flat->drawObject(context);
        }
        expectBounds(drawnExtent(context), 0, 30, 0, 30, 0, 0);
    }
}

// Two overlapping holes are reported, when a hole is updated, with the
// message of what they are holes of: a polyline solid's own, a slab's.
TEST(PolyLineSolid, OverlappingHolesReportTheSolidsMessage)
{
    struct Case {
        const char* name;
        bool solid;
        bool upright;
        int32_t message;
    };
    const Case cases[] = {
        {"horizontal solid", true, false, 272004891},
        {"upright solid", true, true, 272004891},
        {"slab", false, false, 272004886},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&c]() -> Slab* {
            if (c.solid) {
                return new PolyLineSolid(c.upright);
            }
            return new Slab();
        };
        std::unique_ptr<Slab> outline(solidSquare(make(), 0, 0, 20));
        Slab* a = solidSquare(make(), 1, 1, 4);
        Slab* b = solidSquare(make(), 10, 10, 4);
        for (Slab* hole : {a, b}) {
            hole->setHole(true);
            ASSERT_TRUE(outline->addContained(hole, true));
        }
        ReportWatch watch;
        a->update(0);
        EXPECT_EQ(watch.added().size(), 0u) << "apart, they are not reported";
        Slab* c2 = solidSquare(make(), 3, 3, 4);
        c2->setHole(true);
        ASSERT_TRUE(outline->addContained(c2, true));
        a->update(0);
        EXPECT_EQ(watch.countCode(c.message), 1);
        EXPECT_EQ(watch.added().size(), 1u) << "only that message";
    }
}
