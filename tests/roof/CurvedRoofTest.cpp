// Curved (barrel) roof planes: the curve data and its stored form in every
// layout, the strips the builder makes and the heights, normals and slopes
// flat and curved planes answer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "model/TaggedObjectStream.h"
#include "roof/ProfileFace.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/curveRoofJoins.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/RoofPlaneFixture.h"
#include "rooms/WallPlanFixture.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

using testing_support::ReportWatch;
namespace fs = std::filesystem;

namespace {

constexpr double kCurvedPi = std::numbers::pi;

using roof_test::rectanglePlane;

struct CurvedRoof : ::testing::Test, rooms_test::WallPlan {
    // A plane of the floor's picture, as roof generation places them.
    Roof* addPlane(std::unique_ptr<Roof> plane)
    {
        Roof* raw = plane.release();
        floor->getPicture().addObject(raw);
        raw->setDocument(document);
        return raw;
    }
    // A level barrel 240 long and 120 across, its arc ending 30 degrees
    // off the chord: radius 120, centre 60 in from the baseline.
    Roof* addBarrel(double curveAngle = 30.0, double pitch = 0.0)
    {
        Roof* plane = addPlane(rectanglePlane(240, 120, pitch, 96));
        plane->makeCurveData(curveAngle);
        plane->getCurveData()->rebuild();
        return plane;
    }
};

std::vector<uint8_t> written(lobject& object)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    object.writeObject(out);
    return out.bytes();
}

std::unique_ptr<rCurveData> readCurve(const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(version);
    return std::unique_ptr<rCurveData>(readTypedObject<rCurveData>(in));
}

// The curve's own fields in a version's layout, stations from the writer.
struct Layout {
    int32_t version = kVersionNewest;
    int32_t stations = 2;
    // Bytes of one bound, and one bound with a polygon.
    std::vector<uint8_t> bound;
    std::vector<uint8_t> boundWithPolygon;
};

// Writes one bound as the writer of the version did.
std::vector<uint8_t> boundBytes(int32_t version, double offset, const Location3& normal, bool withPolygon,
                                bool foreignPolygon = false)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    out.writeDouble(offset);
    out.writeDouble(offset * 0.5);
    out.writeDouble(-10.0);
    out.writeDouble(250.0);
    out.writeInt32(7);
    const Location3 start(1.0, -offset, 96.0);
    const Location3 along(260.0, 0.0, 0.0);
    if (version >= kVersionRoofSurfaceNormal) {
        along.write(out);
        start.write(out);
        normal.write(out);
    } else {
        // A direction, length and flag, then the start; floats before 3D
        // values became doubles.
        for (float f : {1.0f, 0.0f, 0.0f, 260.0f}) {
            out.writeFloat(f);
        }
        out.writeUInt8(1);
        for (float f : {float(start.x), float(start.y), float(start.z)}) {
            out.writeFloat(f);
        }
        const double length = normal.magnitude();
        for (float f : {float(normal.x / length), float(normal.y / length), float(normal.z / length), float(length)}) {
            out.writeFloat(f);
        }
        out.writeUInt8(1);
    }
    out.writeDouble(normal.dot(start));
    out.writeInt32(withPolygon ? 2 : 0);
    if (withPolygon) {
        out.writeUInt8(1);
        if (foreignPolygon) {
            Line line(pvector(Location2(0, 0), Location2(5, 0)));
            line.writeObject(out);
        } else {
            polyLineS square;
            square.setFromPoints({{0, 0}, {10, 0}, {10, -10}, {0, -10}}, false, true);
            square.writeObject(out);
        }
        // An empty entry at the end is dropped.
        out.writeUInt8(0);
    }
    return out.bytes();
}

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The curve's fields before its stations, in the version's layout, with
// one station of three or four bounds (and the extra one of 1421-1506).
std::vector<uint8_t> curveBytes(int32_t version, int32_t stationCount)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    out.writeDouble(25.0);
    out.writeDouble(1.5);
    out.writeDouble(2.5);
    if (version >= kVersionCurveRadiusAxis) {
        out.writeDouble(-80.0);
        for (double v : {0.0, 1.0, 0.0, 5.0, 6.0, 7.0}) {
            out.writeDouble(v);
        }
    }
    if (version >= kVersionCurveStepAngle) {
        out.writeUInt8(0);
        out.writeDouble(0.2);
    }
    out.writeUInt8(0);
    out.writeUInt8(1);
    pvector(Location2(3, 4), Vector2(0.0, 1.0, 50.0)).write(out);
    const pvector curveLine(Location2(0, -120), Vector2(1.0, 0.0, 240.0));
    if (version >= kVersionRoofPlaneBaselineRecord) {
        roofBaseline line;
        line.setPvector(curveLine);
        line.write(out);
    } else {
        curveLine.write(out);
    }
    out.writeInt32(stationCount);
    std::vector<uint8_t> bytes = out.bytes();
    // Polygons of the layouts before geometry followed the CAD part are
    // not written by today's writer.
    const bool polygons = version >= kVersionCadGeometryAfter;
    for (int32_t s = 0; s < std::min(stationCount, 1); ++s) {
        if (version >= kVersionCurveFourBounds) {
            append(bytes, boundBytes(version, 99.0, {0, 0, 1}, false));
        }
        append(bytes, boundBytes(version, 10.0, {0, 0.6, 0.8}, polygons));
        append(bytes, boundBytes(version, 20.0, {0, 0, 1}, false));
        append(bytes, boundBytes(version, 30.0, {0, 0, 1}, false));
        if (version >= kVersionCurveExtraBound && version < kVersionRoofsCurrent) {
            append(bytes, boundBytes(version, 77.0, {0, 0, 1}, polygons));
        }
    }
    return bytes;
}

// The code of the stream error the read throws; -1 for none.
template <class Read>
int badDataCode(Read read)
{
    try {
        read();
    } catch (const baseIOStream::exception& e) {
        return e.getCode();
    }
    return -1;
}

std::unique_ptr<rCurveData> readCurveFields(const std::vector<uint8_t>& bytes, int32_t version, uint64_t& left)
{
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(version);
    auto curve = std::make_unique<rCurveData>();
    curve->read(in);
    left = in.remaining();
    return curve;
}

} // namespace

// --- The data and its stored form --------------------------------------------------------

TEST_F(CurvedRoof, NewCurveDataHasTheDefaultsAndNoStrips)
{
    rCurveData curve;
    EXPECT_EQ(curve.getNumSeg(), 0);
    EXPECT_EQ(curve.getRadius(), 100.0);
    EXPECT_EQ(curve.getAxis().getOffset().x, 1.0);
    EXPECT_EQ(curve.getStepAngle(), 0.1308996938995747);
    EXPECT_TRUE(curve.isStepDirty());
    EXPECT_TRUE(curve.followsBaseline());
    EXPECT_EQ(curve.getCurveBaseline().getOwner(), &curve);
    curve.getStations().resize(1);
    EXPECT_EQ(curve.getNumSeg(), 0);
    curve.getStations().resize(3);
    EXPECT_EQ(curve.getNumSeg(), 2);
    // A negative index is a failed check, never another station's value.
    ReportWatch watch;
    curve.setOffset(-1, 1, 5.0);
    EXPECT_EQ(curve.getOffset(-1, 1), 0.0);
    EXPECT_EQ(curve.getOffset(0, 1), 0.0);
    EXPECT_EQ(watch.count("index >= 0"), 2);
}

TEST_F(CurvedRoof, TheNewestLayoutGivesBackEveryFieldAndStripPolygon)
{
    Roof* plane = addBarrel();
    rCurveData& curve = *plane->getCurveData();
    curve.setSpare(0, 4.5);
    curve.setEndsAtCurveBaseline(true);
    curve.getStations()[1].mBounds[2].mSpareInt = 11;
    ASSERT_GE(curve.getNumSeg(), 3);
    const std::unique_ptr<rCurveData> back = readCurve(written(curve), kVersionNewest);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOwnerPlane(), nullptr);
    EXPECT_EQ(back->getCurveAngle(), 30.0);
    EXPECT_EQ(back->getSpare(0), 4.5);
    EXPECT_TRUE(back->endsAtCurveBaseline());
    EXPECT_EQ(back->getRadius(), curve.getRadius());
    EXPECT_EQ(back->getAxis().getStart().y, curve.getAxis().getStart().y);
    EXPECT_EQ(back->getStepAngle(), curve.getStepAngle());
    ASSERT_EQ(back->getNumStations(), curve.getNumStations());
    EXPECT_EQ(back->getStations()[1].mBounds[2].mSpareInt, 11);
    for (int32_t i = 0; i < curve.getNumStations(); ++i) {
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(back->getOffset(i, k), curve.getOffset(i, k)) << i << " " << k;
            EXPECT_EQ(back->getRise(i, k), curve.getRise(i, k));
            EXPECT_EQ(back->getExtent(i, k, 1), curve.getExtent(i, k, 1));
            EXPECT_EQ(back->getGenerator(i, k).getOffset().x, curve.getGenerator(i, k).getOffset().x);
            EXPECT_EQ(back->getNormal(i, k).y, curve.getNormal(i, k).y);
            EXPECT_EQ(back->getPlaneOffset(i, k), curve.getPlaneOffset(i, k));
            ASSERT_EQ(back->getPolygons(i, k).size(), curve.getPolygons(i, k).size());
            for (size_t j = 0; j < curve.getPolygons(i, k).size(); ++j) {
                EXPECT_NEAR(std::fabs(back->getPolygon(i, k, j)->getArea()),
                            std::fabs(curve.getPolygon(i, k, j)->getArea()), 1e-9);
            }
        }
    }
    // And the plane carries it through its own record.
    std::unique_ptr<Roof> copy(dynamic_cast<Roof*>([&] {
        memoryBufferIOStream in(written(*plane));
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        return readObject(in);
    }()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getCurveData(), nullptr);
    EXPECT_EQ(copy->getCurveData()->getOwnerPlane(), copy.get());
    EXPECT_EQ(copy->getCurveData()->getNumStations(), curve.getNumStations());
}

TEST_F(CurvedRoof, OlderLayoutsReadTheirOwnFields)
{
    struct Case {
        int32_t version;
        bool radiusStored;
        bool stepStored;
    };
    for (const Case& c : {Case{1035, false, false}, Case{1426, false, false}, Case{1474, true, false},
                          Case{1500, true, false}, Case{1507, true, false}, Case{1536, true, true}}) {
        SCOPED_TRACE(c.version);
        uint64_t left = 1;
        const std::unique_ptr<rCurveData> curve = readCurveFields(curveBytes(c.version, 1), c.version, left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(curve->getCurveAngle(), 25.0);
        EXPECT_EQ(curve->getSpare(1), 2.5);
        EXPECT_EQ(curve->getRadius(), c.radiusStored ? -80.0 : 100.0);
        // Without a stored radius and axis the curve is built after the read.
        EXPECT_EQ(curve->isRebuildDue(), !c.radiusStored);
        EXPECT_EQ(curve->getAxis().getOffset().x, c.radiusStored ? 0.0 : 1.0);
        EXPECT_EQ(curve->getAxis().getStart().z, c.radiusStored ? 7.0 : 0.0);
        EXPECT_EQ(curve->getStepAngle(), c.stepStored ? 0.2 : rCurveData::kDefaultStepAngle);
        EXPECT_EQ(curve->isStepDirty(), !c.stepStored);
        EXPECT_FALSE(curve->followsBaseline());
        EXPECT_TRUE(curve->endsAtCurveBaseline());
        EXPECT_EQ(curve->getDirectionLine().getLength(), 50.0);
        EXPECT_EQ(curve->getCurveBaseline().getEndPoint(STARTV).y, -120.0);
        EXPECT_EQ(curve->getCurveBaseline().getLength(), 240.0);
        ASSERT_EQ(curve->getNumStations(), 1);
        // Files before the fourth bound copy the plane's bound to the top,
        // its polygons with it, each its own.
        EXPECT_EQ(curve->getOffset(0, 0), c.version >= kVersionCurveFourBounds ? 99.0 : 10.0);
        EXPECT_EQ(curve->getOffset(0, 1), 10.0);
        EXPECT_EQ(curve->getOffset(0, 3), 30.0);
        EXPECT_EQ(curve->getStations()[0].mBounds[1].mSpareInt, 7);
        EXPECT_NEAR(curve->getNormal(0, 1).y, 0.6, 1e-6);
        if (c.version < kVersionCadGeometryAfter) {
            continue;
        }
        ASSERT_EQ(curve->getPolygons(0, 1).size(), 1u);
        EXPECT_EQ(curve->getPolygon(0, 1, 0)->numEdges(), 4);
        if (c.version < kVersionCurveFourBounds) {
            ASSERT_EQ(curve->getPolygons(0, 0).size(), 1u);
            EXPECT_NE(curve->getPolygon(0, 0, 0), curve->getPolygon(0, 1, 0));
        } else {
            EXPECT_TRUE(curve->getPolygons(0, 0).empty());
        }
    }
}

TEST_F(CurvedRoof, OldGeneratorsAndNormalsAreLengthsAlongDirections)
{
    // Before 1306 a bound keeps its generator as a direction, a length and
    // a start, and its normal as a direction and a length.
    const std::vector<uint8_t> bytes = boundBytes(1305, 10.0, {0.0, 0.0, 2.0}, false);
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(1305);
    rCurveBound bound;
    bound.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(bound.mGenerator.getOffset().x, 260.0);
    EXPECT_EQ(bound.mGenerator.getOffset().y, 0.0);
    EXPECT_EQ(bound.mGenerator.getStart().y, -10.0);
    EXPECT_EQ(bound.mGenerator.getStart().z, 96.0);
    EXPECT_EQ(bound.mNormal.z, 2.0);
    EXPECT_EQ(bound.mExtent[1], 250.0);
}

TEST_F(CurvedRoof, DamagedCurveRecordsAreRefused)
{
    // More stations than the bytes left can hold: refused as damaged before
    // anything is made for them.
    {
        std::vector<uint8_t> bytes = curveBytes(kVersionNewest, std::numeric_limits<int32_t>::max());
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        rCurveData curve;
        EXPECT_EQ(badDataCode([&] { curve.read(in); }), baseIOStream::kBadData);
    }
    {
        std::vector<uint8_t> bytes = curveBytes(kVersionNewest, -1);
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        rCurveData curve;
        EXPECT_THROW(curve.read(in), baseIOStream::exception);
    }
    // A polygon entry that holds another class stays empty.
    {
        ReportWatch watch;
        const std::vector<uint8_t> bytes = boundBytes(kVersionNewest, 10.0, {0, 0, 1}, true, true);
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        rCurveBound bound;
        bound.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_TRUE(bound.mPolygons.empty());
        EXPECT_EQ(watch.count("tobj != NULL"), 1);
    }
    // A polygon count beyond the bytes left.
    {
        std::vector<uint8_t> bytes = boundBytes(kVersionNewest, 10.0, {0, 0, 1}, false);
        bytes.resize(bytes.size() - 4);
        memoryBufferIOStream tail(kVersionNewest, baseIOStream::kAccessWrite, 0);
        tail.writeInt32(std::numeric_limits<int32_t>::max());
        append(bytes, tail.bytes());
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        rCurveBound bound;
        EXPECT_EQ(badDataCode([&] { bound.read(in); }), baseIOStream::kBadData);
    }
}

TEST_F(CurvedRoof, ACopyOwnsItsPolygonsAndAMoveShiftsThePlaneConstants)
{
    Roof* plane = addBarrel();
    rCurveData& curve = *plane->getCurveData();
    ASSERT_FALSE(curve.getPolygons(0, 1).empty());
    const double area = curve.getPolygon(0, 1, 0)->getArea();
    {
        rCurveData copy(curve);
        EXPECT_EQ(copy.getOwnerPlane(), nullptr);
        EXPECT_EQ(copy.getCurveBaseline().getOwner(), &copy);
        ASSERT_EQ(copy.getPolygons(0, 1).size(), curve.getPolygons(0, 1).size());
        EXPECT_NE(copy.getPolygon(0, 1, 0), curve.getPolygon(0, 1, 0));
        copy.getStations()[0].mBounds[1].mPolygons.clear();
    }
    ASSERT_FALSE(curve.getPolygons(0, 1).empty());
    EXPECT_EQ(curve.getPolygon(0, 1, 0)->getArea(), area);

    rCurveData moved(curve);
    const Location3 by(5.0, -3.0, 2.0);
    moved.move(by);
    for (int32_t i = 0; i < curve.getNumSeg(); ++i) {
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(moved.getNormal(i, k).y, curve.getNormal(i, k).y);
            EXPECT_NEAR(moved.getPlaneOffset(i, k), curve.getPlaneOffset(i, k) + curve.getNormal(i, k).dot(by), 1e-9);
            EXPECT_NEAR(moved.getGenerator(i, k).getStart().z, curve.getGenerator(i, k).getStart().z + 2.0, 1e-12);
        }
    }
    EXPECT_NEAR(moved.getCurveBaseline().getEndPoint(STARTV).x, curve.getCurveBaseline().getEndPoint(STARTV).x + 5.0,
                1e-12);
    // A mirror across the baseline's line throws the strips to the other
    // side: generator points and normals reflect, the planes follow.
    rCurveData mirrored(curve);
    mirrored.mirror(pvector(Location2(0, 0), Vector2(1.0, 0.0, 1.0)));
    const int32_t last = curve.getNumSeg() - 1;
    EXPECT_NEAR(mirrored.getGenerator(last, 1).getStart().y, -curve.getGenerator(last, 1).getStart().y, 1e-12);
    EXPECT_NEAR(mirrored.getNormal(0, 1).y, -curve.getNormal(0, 1).y, 1e-12);
    EXPECT_NEAR(mirrored.getPlaneOffset(0, 1), curve.getPlaneOffset(0, 1), 1e-9);
}

// --- The builder ---------------------------------------------------------------------------

TEST_F(CurvedRoof, TheArcPassesThroughTheNearAndFarEdgesAtTheCurveAngle)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    EXPECT_NEAR(curve.getRadius(), 120.0, 1e-9);
    const Location3& centre = curve.getAxis().getStart();
    EXPECT_NEAR(centre.y, -60.0, 1e-9);
    EXPECT_NEAR(centre.z, 96.0 - 120.0 * std::cos(kCurvedPi / 6.0), 1e-9);
    EXPECT_NEAR(curve.getAxis().getOffset().x, 1.0, 1e-12);
    // Every layer-1 generator lies on the arc and spans the outline, found
    // 0.01 inside it at either end.
    ASSERT_GE(curve.getNumStations(), 3);
    for (int32_t i = 0; i < curve.getNumStations(); ++i) {
        const segment3& g = curve.getGenerator(i, 1);
        const double dy = g.getStart().y - centre.y;
        const double dz = g.getStart().z - centre.z;
        EXPECT_NEAR(std::hypot(dy, dz), 120.0, 1e-9) << i;
        EXPECT_NEAR(g.getStart().x, 0.0, 1e-9);
        EXPECT_NEAR(g.getOffset().x, 240.0, 1e-9);
        EXPECT_NEAR(curve.getOffset(i, 1), -g.getStart().y, 1e-9);
    }
    EXPECT_NEAR(curve.getGenerator(0, 1).getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(curve.getGenerator(curve.getNumStations() - 1, 1).getStart().y, -120.0, 1e-9);
    EXPECT_NEAR(curve.getGenerator(0, 1).getStart().z, 96.0, 1e-9);
    // The covering lies outside the plane, the underside inside, by their
    // offsets along the radius.
    const double top = plane->getLayerOffset(0, false);
    const double under = plane->getLayerOffset(2, false);
    ASSERT_GT(top, 0.0);
    ASSERT_LT(under, 0.0);
    const segment3& crownTop = curve.getGenerator(1, 0);
    const segment3& crownUnder = curve.getGenerator(1, 2);
    EXPECT_NEAR(std::hypot(crownTop.getStart().y - centre.y, crownTop.getStart().z - centre.z), 120.0 + top, 1e-9);
    EXPECT_NEAR(std::hypot(crownUnder.getStart().y - centre.y, crownUnder.getStart().z - centre.z), 120.0 + under,
                1e-9);
}

TEST_F(CurvedRoof, AStraightCurveHasARadiusOfAHundredSlopeLengths)
{
    Roof* plane = addBarrel(0.0, 20.0);
    EXPECT_NEAR(plane->getCurveData()->getRadius(), 100.0 * 120.0 / std::cos(20.0 * kCurvedPi / 180.0), 1e-9);
    // A curve bending up has a negative radius; its stations still run from
    // the near edge to the far one.
    Roof* up = addBarrel(-30.0);
    const rCurveData& curve = *up->getCurveData();
    EXPECT_NEAR(curve.getRadius(), -120.0, 1e-9);
    EXPECT_NEAR(curve.getGenerator(0, 1).getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(curve.getGenerator(0, 1).getOffset().x, 240.0, 1e-9);
    EXPECT_LT(curve.getGenerator(1, 1).getStart().z, 96.0);
    EXPECT_LT(curve.getGenerator(1, 1).getStart().y, curve.getGenerator(0, 1).getStart().y);
}

TEST_F(CurvedRoof, StationAnglesAreTheStepsBetweenTheEndsWithTheEndsExact)
{
    const double step = 7.5 * kCurvedPi / 180.0;
    const std::vector<double> angles = rCurveData::stationAngles(0.1, 0.5, step);
    ASSERT_EQ(angles.size(), 5u);
    const double expected[] = {0.1, 0.1309, 0.2618, 0.3927, 0.5};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(angles[i], expected[i], 5e-5) << i;
    }
    EXPECT_EQ(angles.front(), 0.1);
    EXPECT_EQ(angles.back(), 0.5);
    // Running the other way, and a multiple within 1.1920929e-7 of an end
    // taking its place.
    const std::vector<double> back = rCurveData::stationAngles(0.5, 0.1, step);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back.front(), 0.5);
    EXPECT_NEAR(back[1], 0.3927, 5e-5);
    const std::vector<double> near = rCurveData::stationAngles(step - 1e-7, 3.0 * step, step);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near.front(), step - 1e-7);
    EXPECT_EQ(near.back(), 3.0 * step);
    // Between two multiples: just the ends.
    const std::vector<double> inside = rCurveData::stationAngles(0.01, 0.02, step);
    EXPECT_EQ(inside, (std::vector<double>{0.01, 0.02}));
}

TEST_F(CurvedRoof, StripsAreCutOnTheRoofAndTheUndersideOnly)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    double area1 = 0.0;
    double area2 = 0.0;
    for (int32_t s = 0; s < curve.getNumSeg(); ++s) {
        EXPECT_TRUE(curve.getPolygons(s, 0).empty()) << s;
        EXPECT_TRUE(curve.getPolygons(s, 3).empty()) << s;
        EXPECT_FALSE(curve.getPolygons(s, 1).empty()) << s;
        for (const auto& piece : curve.getPolygons(s, 1)) {
            area1 += std::fabs(piece->getArea());
        }
        for (const auto& piece : curve.getPolygons(s, 2)) {
            area2 += std::fabs(piece->getArea());
        }
    }
    // The strips of a layer cover the whole outline once.
    EXPECT_NEAR(area1, 240.0 * 120.0, 1e-6);
    EXPECT_NEAR(area2, 240.0 * 120.0, 1e-6);
    EXPECT_TRUE(curve.getPolygons(curve.getNumSeg(), 1).empty());
    EXPECT_EQ(curve.getNormal(curve.getNumSeg(), 1).z, 0.0);
}

TEST_F(CurvedRoof, TheTolerancesFollowThePlansUnitSystem)
{
    // The first two stations lie 0.07 apart across the plane: kept in an
    // imperial plan (tolerance 0.04), dropped in a metric one (0.1), also
    // when a metric plan is built after an imperial one.
    const double step = 7.5 * kCurvedPi / 180.0;
    const auto stationsOf = [&](bool metric) {
        UnitSystemGuard units(metric);
        // Radius 120: the arc's near end lies 0.07 across the plane from
        // the station at the third step.
        const double sine = std::sin(3.0 * step) + 0.07 / 120.0;
        Roof* plane = addPlane(rectanglePlane(240, 240.0 * sine, 0.0, 96));
        const double angle = std::asin(sine) * 180.0 / kCurvedPi;
        plane->makeCurveData(angle);
        plane->getCurveData()->setStepDirty(false);
        plane->getCurveData()->setStepAngle(step);
        plane->getCurveData()->rebuild();
        return plane->getCurveData()->getNumStations();
    };
    const int32_t imperial = stationsOf(false);
    const int32_t metric = stationsOf(true);
    EXPECT_EQ(imperial, metric + 1);
    EXPECT_EQ(stationsOf(false), imperial);
}

// --- Queries -------------------------------------------------------------------------------

TEST_F(CurvedRoof, HeightsAndNormalsComeFromTheStripUnderThePoint)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    const Location3& centre = curve.getAxis().getStart();
    const auto arc = [&](double y) { return centre.z + std::sqrt(120.0 * 120.0 - (y - centre.y) * (y - centre.y)); };
    // Under each generator the height is the arc's; between two the strip
    // lies under the arc by at most its sagitta, measured upright on a
    // strip as steep as 30 degrees.
    const double sagitta = 120.0 * (1.0 - std::cos(curve.getStepAngle() / 2.0)) / std::cos(kCurvedPi / 6.0);
    for (int32_t i = 0; i < curve.getNumStations(); ++i) {
        const double y = curve.getGenerator(i, 1).getStart().y;
        EXPECT_NEAR(plane->getSurfaceHeightAt(Location2(100, y), 1, -1), arc(y), 1e-9) << i;
    }
    for (double y = -1.0; y > -119.0; y -= 7.3) {
        const double z = plane->getSurfaceHeightAt(Location2(37, y), 1, -1);
        EXPECT_LE(z, arc(y) + 1e-9) << y;
        EXPECT_GE(z, arc(y) - sagitta - 1e-9) << y;
    }
    // A point just outside the first generator takes the first strip.
    EXPECT_EQ(curve.findSegment(Location2(10, 0.005), 1).segment, 0);
    EXPECT_TRUE(curve.findSegment(Location2(10, 0.005), 1).outside);
    EXPECT_NEAR(plane->getSurfaceHeightAt(Location2(10, 0.5), 1, -1),
                (curve.getPlaneOffset(0, 1) - curve.getNormal(0, 1).y * 0.5 - curve.getNormal(0, 1).x * 10.0) /
                    curve.getNormal(0, 1).z,
                1e-9);
    EXPECT_LT(plane->getSurfaceHeightAt(Location2(10, 0.5), 1, -1), 96.0);
    EXPECT_FALSE(curve.findSegment(Location2(10, -30), 1).outside);
    EXPECT_EQ(curve.findSegment(Location2(10, -119.999), 1).segment, curve.getNumSeg() - 1);
    // The slope falls past the crown: positive on the near half, negative
    // on the far half; along the curve direction it is level.
    EXPECT_GT(plane->getSignedSlopeSine(Location2(50, -10), 1, false), 0.3);
    EXPECT_LT(plane->getSignedSlopeSine(Location2(50, -110), 1, false), -0.3);
    EXPECT_NEAR(plane->getSlopeAngleAt(Location2(50, -110), 1), -plane->getSlopeAngleAt(Location2(50, -10), 1), 1e-9);
    EXPECT_NEAR(plane->getSlopeAlong(pvector(Location2(10, -20), Location2(200, -20)), 0, 1), 0.0, 1e-12);
    EXPECT_GT(plane->getSlopeAlong(pvector(Location2(10, -20), Location2(10, -40)), 0, 1), 0.2);
    EXPECT_LT(plane->getSlopeAlong(pvector(Location2(10, -100), Location2(10, -110)), 0, 1), -0.2);
    const Location3 n = plane->getNormalAt(Location2(50, -10), 1, false);
    EXPECT_NEAR(n.magnitude(), 1.0, 1e-12);
    EXPECT_GT(n.y, 0.0);
    EXPECT_GT(n.z, 0.0);
    // The highest point lies over the crown generator.
    Location2 top;
    const double highest = plane->getHighestPointAlong(pvector(Location2(20, 0), Location2(20, -120)), 1, &top);
    EXPECT_NEAR(highest, arc(-60.0), 0.5);
    EXPECT_NEAR(top.x, 20.0, 1e-9);
    EXPECT_NEAR(top.y, -60.0, 120.0 * std::sin(curve.getStepAngle()));
    // The lowest of the outer generators' heights.
    EXPECT_NEAR(plane->getCurveLowestHeight(1), 96.0, 1e-9);
}

TEST_F(CurvedRoof, ASingleStationPlaneAnswersWithItsFlatHeights)
{
    Roof* plane = addPlane(rectanglePlane(240, 120, 30.0, 96));
    rCurveData* curve = plane->makeCurveData(20.0);
    curve->getStations().resize(1);
    const Location2 p(40, -50);
    EXPECT_EQ(curve->findSegment(p, 1).segment, -1);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(plane->getSurfaceHeightAt(p, k, -1), plane->getHeightAt(p.x, p.y, k)) << k;
    }
    EXPECT_EQ(plane->getLevelOffset(100.0, 1).count, 0);
}

TEST_F(CurvedRoof, AVerticalLineOverASeamMeetsTheSurfaceOnce)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    const Location3 seam = curve.getGenerator(2, 1).getStart() + Location3(50.0, 0.0, 0.0);
    const std::vector<Location3> points =
        plane->intersectLine(segment3(Location3(seam.x, seam.y, 0.0), Location3(0.0, 0.0, 500.0)), 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].z, seam.z, 1e-9);
    // A level line across the barrel under its crown meets it twice, in
    // order along the line.
    const double z = 100.0;
    const std::vector<Location3> across =
        plane->intersectLine(segment3(Location3(80.0, 10.0, z), Location3(0.0, -140.0, 0.0)), 1);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_GT(across[0].y, across[1].y);
    EXPECT_NEAR(plane->getSurfaceHeightAt(Location2(80.0, across[0].y), 1, -1), z, 1e-9);
    bool found = false;
    const Location3 nearest = plane->intersectLineNearest(
        segment3(Location3(80.0, 10.0, z), Location3(0.0, -140.0, 0.0)), 1, true, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(nearest.y, across[1].y);
    // The same level seen as crossings of the layer: one rising, one
    // falling, at the plan distances from the baseline.
    const Roof::LevelOffset level = plane->getLevelOffset(z, 1);
    ASSERT_EQ(level.count, 2);
    EXPECT_TRUE(level.rising);
    EXPECT_FALSE(level.rising2);
    EXPECT_NEAR(level.offset, -across[0].y, 1e-9);
    EXPECT_NEAR(level.offset2, -across[1].y, 1e-9);
    // Above the whole roof: no crossing, and not above.
    const Roof::LevelOffset over = plane->getLevelOffset(500.0, 1);
    EXPECT_EQ(over.count, 0);
    EXPECT_FALSE(over.above);
}

TEST_F(CurvedRoof, AFlatPlanesLevelOffsetIsTheInverseOfItsHeightOnEveryLayer)
{
    Roof* plane = addPlane(rectanglePlane(240, 120, 35.0, 96));
    for (int32_t k = 0; k < 4; ++k) {
        if (k != 1) {
            ASSERT_NE(plane->getLayerOffset(k, false), 0.0) << k;
        }
        const Roof::LevelOffset level = plane->getLevelOffset(130.0, k);
        EXPECT_EQ(level.count, 1);
        EXPECT_EQ(level.segment, -1);
        EXPECT_TRUE(level.rising);
        const Location2 at(50.0, -level.offset);
        EXPECT_NEAR(plane->getSurfaceHeightAt(at, k, -1), 130.0, 1e-9) << k;
    }
    EXPECT_EQ(plane->getCurveLowestHeight(1), -1.7976931348623157e308);
    EXPECT_EQ(plane->getCurveStepAngle(), 7.5 * kCurvedPi / 180.0);
    // A flat plane's slope is its pitch everywhere.
    EXPECT_NEAR(plane->getSlopeAngleAt(Location2(30, -30), 1), 35.0, 1e-12);
    EXPECT_NEAR(plane->getSlopeAlong(pvector(Location2(10, -20), Location2(10, -40)), 0, 1),
                std::tan(35.0 * kCurvedPi / 180.0), 1e-12);
}

TEST_F(CurvedRoof, APlanesGeometryFollowsItsBaselinePitchAndSlope)
{
    std::unique_ptr<Roof> level = rectanglePlane(240, 120, 0.0, 96);
    const Location3 up = level->getComputedNormal();
    EXPECT_NEAR(up.z, 1.0, 1e-15);
    std::unique_ptr<Roof> plane = rectanglePlane(240, 120, 30.0, 96);
    EXPECT_EQ(plane->getEffectivePitch(), 30.0);
    EXPECT_EQ(plane->getLevelLine().getStart().x, plane->getBaseline().getPvector().getStart().x);
    const Location3 n = plane->getComputedNormal();
    EXPECT_NEAR(n.x, plane->getNormal()[0], 1e-12);
    EXPECT_NEAR(n.y, plane->getNormal()[1], 1e-12);
    EXPECT_NEAR(n.z, plane->getNormal()[2], 1e-12);
    // A sloped baseline measured from its end: the level line and the
    // baseline in space end at the baseline's end, at the base height.
    plane->setBaselineSlope(10.0);
    plane->setSlopeFromEnd(true);
    plane->recompute();
    EXPECT_GT(plane->getEffectivePitch(), 30.0);
    const pvector line = plane->getLevelLine();
    EXPECT_NEAR(line.getEndPoint(ENDV).x, 240.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).y, 0.0, 1e-9);
    const segment3 baseline = plane->getBaselineSegment();
    const Location3 end = baseline.getStart() + baseline.getOffset();
    EXPECT_NEAR(end.x, 240.0, 1e-9);
    EXPECT_NEAR(end.z, 96.0, 1e-9);
    EXPECT_NEAR(baseline.getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(baseline.getStart().z, 96.0 + 240.0 * std::tan(10.0 * kCurvedPi / 180.0), 1e-9);
    // Both ends lie in the plane.
    const Location3 pn(plane->getNormal()[0], plane->getNormal()[1], plane->getNormal()[2]);
    EXPECT_NEAR(pn.dot(baseline.getStart()), pn.dot(end), 1e-9);
    const Location3 computed = plane->getComputedNormal();
    EXPECT_NEAR(computed.dot(pn), 1.0, 1e-12);
}

// --- Curved edges --------------------------------------------------------------------------

namespace {

std::shared_ptr<curveRoofEdge> curveThrough(const std::vector<Location2>& points)
{
    auto curve = std::make_shared<curveRoofEdge>();
    curve->setFromPoints(points, false, false);
    return curve;
}

} // namespace

TEST_F(CurvedRoof, ACurvedEdgeKeepsItsCutsInItsRecord)
{
    const std::shared_ptr<curveRoofEdge> curve = curveThrough({{0, 0}, {10, -2}, {20, -3}, {30, -2}});
    ASSERT_EQ(curve->numEdges(), 3);
    EXPECT_FALSE(curve->isComplete());
    // A cut from a point goes to its projection on the nearest edge.
    curve->setCutFromPoint(0, Location2(4, 1));
    curve->setCutFromPoint(1, Location2(25, -10));
    EXPECT_EQ(curve->getCutEdge(0), 0);
    EXPECT_EQ(curve->getCutEdge(1), 2);
    EXPECT_TRUE(curve->isComplete());
    const Location2 foot = curve->getCutPoint(0);
    EXPECT_NEAR((foot.x - 0.0) * -2.0 - (foot.y - 0.0) * 10.0, 0.0, 1e-9);
    EXPECT_NEAR((4.0 - foot.x) * 10.0 + (1.0 - foot.y) * -2.0, 0.0, 1e-9);

    const std::vector<uint8_t> bytes = written(*curve);
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(kVersionNewest);
    std::unique_ptr<curveRoofEdge> back(readTypedObject<curveRoofEdge>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->numEdges(), 3);
    EXPECT_EQ(back->getCutEdge(1), 2);
    EXPECT_EQ(back->getCutPoint(0).x, foot.x);
    EXPECT_EQ(back->getCutPoint(1).y, curve->getCutPoint(1).y);
    EXPECT_EQ(back->getEdgeRecord(), nullptr);

    // A cut edge beyond the curve's edges reads as not cut.
    curve->setCutEdge(1, 3);
    curve->setCutEdge(0, -7);
    memoryBufferIOStream damaged(written(*curve));
    damaged.setFileLike(true);
    damaged.setVersion(kVersionNewest);
    std::unique_ptr<curveRoofEdge> checked(readTypedObject<curveRoofEdge>(damaged));
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->getCutEdge(0), -1);
    EXPECT_EQ(checked->getCutEdge(1), -1);
    curve->setCutEdge(1, 2);
    curve->setCutEdge(0, 0);

    // The cut points move with the curve.
    curveRoofEdge moved(*curve);
    moved.move(Location3(3.0, 4.0, 0.0));
    EXPECT_EQ(moved.getCutPoint(1).x, curve->getCutPoint(1).x + 3.0);
    EXPECT_EQ(moved.getCutPoint(1).y, curve->getCutPoint(1).y + 4.0);
    moved.mirror(pvector(Location2(0, 0), Vector2(1.0, 0.0, 1.0)));
    EXPECT_NEAR(moved.getCutPoint(1).y, -(curve->getCutPoint(1).y + 4.0), 1e-12);

    // In a plane's edge record: found through the plane; a copy names no
    // record; clearing the slot lets the curve go.
    Roof* plane = addPlane(rectanglePlane(240, 120, 30.0, 96));
    Roof::setRoofSurface(plane->getLine(2));
    roofEd* record = plane->getEdgeRecord(2);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(plane->hasCurvedEdges());
    record->setCurvedEdge(1, curve);
    EXPECT_EQ(curve->getEdgeRecord(), record);
    EXPECT_EQ(plane->getCurvedEdge(2, 1), curve.get());
    EXPECT_EQ(plane->getCurvedEdge(2, 0), nullptr);
    EXPECT_EQ(plane->getCurvedEdge(7, 1), nullptr);
    EXPECT_TRUE(plane->hasCurvedEdges());
    const curveRoofEdge copy(*curve);
    EXPECT_EQ(copy.getEdgeRecord(), nullptr);
    EXPECT_EQ(copy.getCutEdge(1), 2);
    std::weak_ptr<curveRoofEdge> watch = curve;
    plane->clearCurvedEdge(2, 1);
    EXPECT_EQ(plane->getCurvedEdge(2, 1), nullptr);
    EXPECT_EQ(curve->getEdgeRecord(), nullptr);
    EXPECT_FALSE(plane->hasCurvedEdges());
    EXPECT_FALSE(watch.expired());
}

TEST_F(CurvedRoof, EmptyRecordsOfEarlierBuildsReadAsNewObjects)
{
    // Earlier builds wrote the two classes with no data of their own.
    for (const int16_t type : {rCurveData::kWhich, curveRoofEdge::kWhich}) {
        // The tagged frame of an object without data: the marker, the type,
        // then a length that covers only itself.
        memoryBufferIOStream frame(kVersionNewest, baseIOStream::kAccessWrite, 0);
        frame.setFileLike(true);
        frame.writeInt16(kTaggedObjectMarker);
        frame.writeInt16(type);
        frame.writeInt32(4);
        memoryBufferIOStream in(frame.bytes());
        in.setFileLike(true);
        in.setVersion(kVersionNewest);
        std::unique_ptr<lobject> object(readObject(in));
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(object->which(), type);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

// --- Faces ---------------------------------------------------------------------------------

TEST_F(CurvedRoof, TheBarrelShowsItsStripsFacingOutAndItsUndersideFacingDown)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    plan3D model(floor, document.getGenInfo());
    plane->build3DFaces(model);
    int32_t top = 0;
    int32_t under = 0;
    int32_t seams = 0;
    double topArea = 0.0;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwner() != plane) {
            continue;
        }
        const std::vector<Location3>& v = face->getVertices();
        ASSERT_GE(v.size(), 3u);
        const Vector3 n = polygonNormal(v.data(), v.size());
        const bool onTop = face->mLayerIndex == 1;
        ASSERT_TRUE(onTop || face->mLayerIndex == 2) << face->mLayerIndex;
        (onTop ? top : under) += 1;
        EXPECT_EQ(n.dz > 0.0, onTop);
        // Every corner between the layer's outer generators lies on the
        // arc's strip: within the sagitta under the arc of its layer (past
        // them the outer strips run on to the outline).
        const Location3& centre = curve.getAxis().getStart();
        const int32_t k = onTop ? 1 : 2;
        const double radius = 120.0 + plane->getLayerOffset(k, false);
        const double nearY = curve.getGenerator(0, k).getStart().y;
        const double farY = curve.getGenerator(curve.getNumStations() - 1, k).getStart().y;
        for (const Location3& p : v) {
            if (p.y > nearY + 1e-9 || p.y < farY - 1e-9) {
                continue;
            }
            const double r = std::hypot(p.y - centre.y, p.z - centre.z);
            EXPECT_LE(r, radius + 1e-9);
            EXPECT_GE(r, radius * std::cos(curve.getStepAngle() / 2.0) - 1e-9);
        }
        for (int32_t e = 0; e < face->getVertexCount(); ++e) {
            const Location3& a = v[size_t(e)];
            const Location3& b = v[size_t((e + 1) % face->getVertexCount())];
            // A seam runs along a generator inside the outline.
            const bool alongInside = std::fabs(a.y - b.y) < 1e-9 && a.y < -1e-6 && a.y > -120.0 + 1e-6;
            if (alongInside) {
                ++seams;
                EXPECT_TRUE(face->isEdgeHidden(e)) << a.y;
            }
        }
        if (onTop) {
            double area = 0.0;
            for (size_t i = 0; i < v.size(); ++i) {
                const Location3& a = v[i];
                const Location3& b = v[(i + 1) % v.size()];
                area += a.x * b.y - b.x * a.y;
            }
            topArea += std::fabs(area) / 2.0;
        }
    }
    EXPECT_EQ(top, curve.getNumSeg());
    EXPECT_EQ(under, curve.getNumSeg());
    EXPECT_GT(seams, 0);
    EXPECT_NEAR(topArea, 240.0 * 120.0, 1e-6);
}

TEST_F(CurvedRoof, AnArcThatCannotReachTheFarEdgeTrimsThePlaneAtItsLastGenerator)
{
    // A half circle ending at a curve baseline 60 in: the plane runs on to
    // 120, out of the arc's reach.
    Roof* plane = addPlane(rectanglePlane(240, 120, 0.0, 96));
    rCurveData* curve = plane->makeCurveData(90.0);
    curve->setEndsAtCurveBaseline(true);
    curve->getCurveBaseline().setFromPoints(Location2(0, -60), Location2(240, -60));
    EXPECT_TRUE(curve->rebuild());
    EXPECT_NEAR(curve->getRadius(), 30.0, 1e-9);
    // The outline now ends at the last generator, and starts again with an
    // edge along it.
    for (const Line* edge : plane->getEdges()) {
        EXPECT_GE(edge->getEndPoint(STARTV).y, -60.0 - 1e-9);
    }
    EXPECT_NEAR(std::fabs(plane->getArea()), 240.0 * 60.0, 1e-6);
    EXPECT_EQ(plane->numEdges(), 4);
    EXPECT_GT(plane->getLine(0).getDirection(STARTV).dx, 0.99);
    // The next build fits.
    EXPECT_FALSE(curve->rebuild());
    EXPECT_NEAR(curve->getGenerator(curve->getNumStations() - 1, 1).getStart().y, -60.0, 1e-9);
    EXPECT_NEAR(curve->getGenerator(curve->getNumStations() / 2, 1).getStart().z, 96.0 + 30.0, 1e-6);
    // A curve data without a plane in a document builds nothing.
    rCurveData loose;
    EXPECT_FALSE(loose.rebuild());
    EXPECT_EQ(loose.getNumStations(), 0);
}

// --- Contours and profiles ------------------------------------------------------------------

TEST_F(CurvedRoof, AContourRunsThroughTheStripsAsOneLineAtItsHeight)
{
    // A barrel whose baseline rises along its length: at 120 the roof is
    // reached along a U from the near eave round the crown to the far eave.
    Roof* plane = addPlane(rectanglePlane(240, 120, 0.0, 96));
    plane->setBaselineSlope(10.0);
    plane->recompute();
    plane->makeCurveData(30.0);
    plane->getCurveData()->rebuild();
    const rCurveData& curve = *plane->getCurveData();
    const std::vector<std::unique_ptr<polyLineS>> contours = curve.getContours(120.0);
    ASSERT_EQ(contours.size(), 1u);
    const polyLineS& line = *contours.front();
    EXPECT_EQ(line.numEdges(), curve.getNumSeg());
    const std::vector<Line*> edges = line.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Location2 a = edges[i]->getEndPoint(STARTV);
        EXPECT_NEAR(plane->getSurfaceHeightAt(a, 1, -1), 120.0, 1e-6) << i;
        if (i + 1 < edges.size()) {
            const Location2 end = edges[i]->getEndPoint(ENDV);
            const Location2 next = edges[i + 1]->getEndPoint(STARTV);
            EXPECT_LT(std::hypot(end.x - next.x, end.y - next.y), 1e-9) << i;
        }
    }
    const Location2 first = edges.front()->getEndPoint(STARTV);
    const Location2 last = edges.back()->getEndPoint(ENDV);
    const double reach = 24.0 / std::tan(10.0 * kCurvedPi / 180.0);
    // Each piece runs with its strip's normal on its left: from the far
    // eave round to the near one.
    EXPECT_NEAR(first.y, -120.0, 1e-9);
    EXPECT_NEAR(first.x, reach, 1e-6);
    EXPECT_NEAR(last.y, 0.0, 1e-9);
    EXPECT_NEAR(last.x, reach, 1e-6);
    // Over the whole roof, and under it: no contour.
    EXPECT_TRUE(curve.getContours(500.0).empty());
    EXPECT_TRUE(curve.getContours(0.0).empty());
    // Falling along its length, the roof is reached at 80 from the near
    // eave first, so the pieces come in the line's own order.
    Roof* falling = addPlane(rectanglePlane(240, 120, 0.0, 96));
    falling->setBaselineSlope(-10.0);
    falling->recompute();
    falling->makeCurveData(30.0);
    falling->getCurveData()->rebuild();
    const std::vector<std::unique_ptr<polyLineS>> down = falling->getCurveData()->getContours(80.0);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down.front()->numEdges(), falling->getCurveData()->getNumSeg());
    EXPECT_NEAR(down.front()->getEdges().front()->getEndPoint(STARTV).y, 0.0, 1e-9);
    EXPECT_NEAR(down.front()->getEdges().back()->getEndPoint(ENDV).y, -120.0, 1e-9);
}

TEST_F(CurvedRoof, AContourAlongAStripEndsOnItsConnectingSides)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    const rCurveData::SegmentContour along = curve.getSegmentContour(0, 100.0);
    ASSERT_TRUE(along.found);
    EXPECT_TRUE(along.onConnectingSide[0]);
    EXPECT_TRUE(along.onConnectingSide[1]);
    EXPECT_NEAR(along.line.getLength(), 240.0, 1e-9);
    EXPECT_NEAR(plane->getSurfaceHeightAt(along.line.getMidPoint(), 1, -1), 100.0, 1e-9);
    // The strip's normal lies on the contour's left: the line runs along +x
    // on the near side, where the normal leans towards the baseline (+y).
    EXPECT_GT(along.line.getDirection(STARTV).dx, 0.99);
    EXPECT_FALSE(curve.getSegmentContour(0, 200.0).found);
    // The two sides' pieces do not touch: two contours.
    EXPECT_EQ(curve.getContours(100.0).size(), 2u);
}

TEST_F(CurvedRoof, AHeightProfileBendsWhereItsLineCrossesGenerators)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    const pvector across(Location2(50, 5), Location2(50, -125));
    polyLine profile;
    plane->getHeightProfile(across, 10.0, 100.0, 1, 2.5, profile, false);
    // Both ends and the six generators between.
    ASSERT_EQ(profile.numEdges(), 7);
    const std::vector<Line*> edges = profile.getEdges();
    EXPECT_EQ(edges.front()->getEndPoint(STARTV).x, 10.0);
    EXPECT_EQ(edges.back()->getEndPoint(ENDV).x, 100.0);
    for (const Line* edge : edges) {
        const Location2 p = edge->getEndPoint(STARTV);
        EXPECT_NEAR(p.y, plane->getSurfaceHeightAt(across.getPointAlong(p.x, STARTV), 1, -1) + 2.5, 1e-9);
    }
    EXPECT_NEAR(edges[1]->getEndPoint(STARTV).x, 5.0 - curve.getGenerator(1, 1).getStart().y, 1e-9);
    // An end within 0.1 of a generator takes its place; reversed, the
    // points run from the far end.
    const double generator = 5.0 - curve.getGenerator(6, 1).getStart().y;
    polyLine close;
    plane->getHeightProfile(across, 10.0, generator + 0.05, 1, 0.0, close, true);
    ASSERT_EQ(close.numEdges(), 6);
    EXPECT_EQ(close.getEdges().front()->getEndPoint(STARTV).x, generator + 0.05);
    EXPECT_EQ(close.getEdges().back()->getEndPoint(ENDV).x, 10.0);
}

TEST_F(CurvedRoof, ACurveAttachedToAnEdgeIsTurnedToItsWayAndCutAtItsNeighbours)
{
    Roof* plane = addPlane(rectanglePlane(100, 100, 30.0, 96));
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        Roof::setRoofSurface(plane->getLine(i));
    }
    // Edge 2 runs from (100, -100) back to (0, -100); the curve is drawn the
    // other way, sagging into the plane, past both corners.
    const std::shared_ptr<curveRoofEdge> curve = curveThrough({{-10, -100}, {50, -90}, {110, -100}});
    int32_t edge = 2;
    ASSERT_TRUE(attachCurvedEdge(curve, *plane, edge, 1));
    EXPECT_EQ(edge, 2);
    EXPECT_EQ(plane->getCurvedEdge(2, 1), curve.get());
    EXPECT_EQ(curve->getEdgeRecord(), plane->getEdgeRecord(2));
    EXPECT_TRUE(plane->hasCurvedEdges());
    // Turned: it now starts at the edge's start side.
    EXPECT_EQ(curve->getLine(0).getEndPoint(STARTV).x, 110.0);
    ASSERT_TRUE(curve->isComplete());
    EXPECT_EQ(curve->getCutEdge(0), 0);
    EXPECT_EQ(curve->getCutEdge(1), 1);
    EXPECT_NEAR(curve->getCutPoint(0).x, 100.0, 1e-12);
    EXPECT_NEAR(curve->getCutPoint(0).y, -100.0 + 10.0 / 6.0, 1e-12);
    EXPECT_NEAR(curve->getCutPoint(1).x, 0.0, 1e-12);
    EXPECT_NEAR(curve->getCutPoint(1).y, -100.0 + 10.0 / 6.0, 1e-12);
    // No edge there: nothing attached.
    int32_t beyond = 9;
    EXPECT_FALSE(attachCurvedEdge(curveThrough({{0, 0}, {1, 0}}), *plane, beyond, 1));
    // A curve that stops short of its neighbours is cut where it comes
    // closest to them.
    const std::shared_ptr<curveRoofEdge> shortCurve = curveThrough({{90, -100}, {50, -95}, {10, -100}});
    int32_t again = 2;
    EXPECT_TRUE(attachCurvedEdge(shortCurve, *plane, again, 0));
    EXPECT_EQ(plane->getCurvedEdge(2, 0), shortCurve.get());
    // Two curves on the plane's own layer, the second taking the first's place.
    int32_t third = 2;
    const std::shared_ptr<curveRoofEdge> replacing = curveThrough({{110, -100}, {50, -92}, {-10, -100}});
    EXPECT_TRUE(attachCurvedEdge(replacing, *plane, third, 1));
    EXPECT_EQ(plane->getCurvedEdge(2, 1), replacing.get());
    EXPECT_EQ(curve->getEdgeRecord(), nullptr);
    // Beside a curved neighbour the two curves are cut where they cross.
    const std::shared_ptr<curveRoofEdge> side = curveThrough({{100, 10}, {95, -50}, {100, -110}});
    int32_t right = 1;
    ASSERT_TRUE(attachCurvedEdge(side, *plane, right, 3));
    const std::shared_ptr<curveRoofEdge> back = curveThrough({{110, -100}, {50, -90}, {-10, -100}});
    int32_t far = 2;
    ASSERT_TRUE(attachCurvedEdge(back, *plane, far, 3));
    EXPECT_LT(back->getCutPoint(0).x, 100.0 - 0.5);
    EXPECT_NEAR(back->getCutPoint(0).x, side->getCutPoint(1).x, 1e-9);
    EXPECT_NEAR(back->getCutPoint(0).y, side->getCutPoint(1).y, 1e-9);
    EXPECT_EQ(side->getCutEdge(1), 1);
}

// --- Joins -------------------------------------------------------------------------------------

namespace {

// A flat plane on the outline rising at 45 degrees from its baseline,
// 36 high there, its edges roof surfaces.
std::unique_ptr<Roof> flatPlaneOn(const std::vector<Location2>& corners, const Location2& from, const Location2& to)
{
    auto plane = std::make_unique<Roof>();
    std::vector<pvector> sides;
    for (size_t i = 0; i < corners.size(); ++i) {
        sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    }
    plane->setFromSegments(sides.data(), int32_t(sides.size()));
    plane->getBaseline().setFromPoints(from, to);
    plane->setPitchAngle(45.0);
    plane->setBaseHeight(36.0);
    plane->recompute();
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        Roof::setRoofSurface(plane->getLine(i));
    }
    return plane;
}

// A plane over x from 240 to 300 rising from its baseline along x = 300
// towards the barrel at 45 degrees: at the barrel's eaves both stand at 96.
std::unique_ptr<Roof> leanToPlane()
{
    return flatPlaneOn({{240, 0}, {300, 0}, {300, -120}, {240, -120}}, {300, 0}, {300, -120});
}

} // namespace

// A barrel with roof-surface edges and the lean-to beside its east side.
std::pair<Roof*, Roof*> addBarrelAndLeanTo(CurvedRoof& test)
{
    Roof* barrel = test.addBarrel();
    for (int32_t i = 0; i < barrel->numEdges(); ++i) {
        Roof::setRoofSurface(barrel->getLine(i));
    }
    return {barrel, test.addPlane(leanToPlane())};
}

TEST_F(CurvedRoof, ABarrelJoinsAFlatNeighbourAlongTheCurveWhereTheyMeet)
{
    const auto [barrel, lean] = addBarrelAndLeanTo(*this);
    int32_t edge = 1;
    int32_t other = 3;
    ASSERT_TRUE(joinCurvedRoofs(*barrel, edge, *lean, other, false));
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_NE(barrel->getCurvedEdge(edge, k), nullptr) << k;
        ASSERT_NE(lean->getCurvedEdge(other, k), nullptr) << k;
        EXPECT_TRUE(barrel->getCurvedEdge(edge, k)->isComplete()) << k;
    }
    // On the plane's own layer the curve runs where both planes stand at
    // the same height: in from the eaves at 240 to 224 under the crown.
    const curveRoofEdge& curve = *barrel->getCurvedEdge(edge, 1);
    double least = 1e9;
    for (const Line* piece : curve.getEdges()) {
        const Location2 p = piece->getEndPoint(STARTV);
        EXPECT_NEAR(barrel->getSurfaceHeightAt(p, 1, -1), lean->getSurfaceHeightAt(p, 1, -1), 1e-6);
        least = std::min(least, p.x);
    }
    EXPECT_NEAR(least, 300.0 - (curve.getEdges().empty() ? 0.0 : 112.0769 - 36.0), 0.01);
    EXPECT_NEAR(curve.getCutPoint(0).x, 240.0, 1e-6);
    EXPECT_NEAR(curve.getCutPoint(0).y, 0.0, 1e-6);
    EXPECT_NEAR(curve.getCutPoint(1).y, -120.0, 1e-6);
    // One-sided: the neighbour keeps no curve.
    int32_t again = 1;
    int32_t theirs = 3;
    ASSERT_TRUE(joinCurvedRoofs(*barrel, again, *lean, theirs, true));
    EXPECT_NE(barrel->getCurvedEdge(again, 1), nullptr);
    EXPECT_EQ(lean->getCurvedEdge(theirs, 1), nullptr);
    // Two flat planes do not join.
    Roof* flat = addPlane(rectanglePlane(240, 120, 30.0, 96));
    for (int32_t i = 0; i < flat->numEdges(); ++i) {
        Roof::setRoofSurface(flat->getLine(i));
    }
    int32_t f = 1;
    int32_t l = 3;
    EXPECT_FALSE(joinCurvedRoofs(*flat, f, *lean, l, false));
    EXPECT_EQ(flat->getCurvedEdge(1, 1), nullptr);
    EXPECT_EQ(lean->getCurvedEdge(3, 1), nullptr);
}

namespace {

// The corners of the polygon and four points along each side between them.
std::vector<Location2> pointsAlongSides(const polyLine& polygon)
{
    std::vector<Location2> points;
    for (const Line* side : polygon.getEdges()) {
        const Location2 a = side->getEndPoint(STARTV);
        const Location2 b = side->getEndPoint(ENDV);
        for (int i = 0; i < 5; ++i) {
            points.emplace_back(a.x + (b.x - a.x) * i / 5.0, a.y + (b.y - a.y) * i / 5.0);
        }
    }
    return points;
}

} // namespace

// Two barrels at right angles: the main one over x 0..240, y -120..0 (its
// arc across y, crown 112 at y = -60) with its south eave split at x 80
// and 160, and a smaller one over x 80..160, y -200..-120 (its arc across
// x, crown 106.7 at x = 120) running into the main one's south side.
// The main barrel's edge 3 and the wing's edge 1 are the shared eave.
std::pair<Roof*, Roof*> addTwoBarrels(CurvedRoof& test)
{
    Roof* main = test.addPlane(roof_test::levelPlaneOnOutline({{0, 0}, {240, 0}, {240, -120}, {160, -120}, {80, -120}, {0, -120}}, 96.0));
    main->makeCurveData(30.0);
    main->getCurveData()->rebuild();
    Roof* wing = test.addPlane(roof_test::levelPlaneOnOutline({{80, -200}, {80, -120}, {160, -120}, {160, -200}}, 96.0));
    wing->makeCurveData(30.0);
    wing->getCurveData()->rebuild();
    return {main, wing};
}

TEST_F(CurvedRoof, TwoBarrelsAtRightAnglesAreCutAlongTheCurveWhereTheyMeet)
{
    const auto [mainPlane, wingPlane] = addTwoBarrels(*this);
    ASSERT_GT(mainPlane->getCurveData()->getNumSeg(), 1);
    ASSERT_GT(wingPlane->getCurveData()->getNumSeg(), 1);
    Roof& main = *mainPlane;
    Roof& wing = *wingPlane;
    // Before the join the wing's crown stands above the main barrel's eave.
    ASSERT_GT(wing.getSurfaceHeightAt(Location2(120, -120), 1, -1), main.getSurfaceHeightAt(Location2(120, -120), 1, -1) + 5.0);
    int32_t edge = 3;
    int32_t other = 1;
    ASSERT_TRUE(joinCurvedRoofs(main, edge, wing, other, false));
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_NE(main.getCurvedEdge(edge, k), nullptr) << k;
        ASSERT_NE(wing.getCurvedEdge(other, k), nullptr) << k;
        EXPECT_TRUE(main.getCurvedEdge(edge, k)->isComplete()) << k;
        EXPECT_TRUE(wing.getCurvedEdge(other, k)->isComplete()) << k;
    }
    // The join line: where both surfaces stand at one height, from the
    // wing's eave corners up into the main barrel's south slope, highest
    // over the wing's crown where the main barrel reaches the wing's
    // crown height (y = -60 - sqrt(120^2 - (106.72 - 96 + 103.92)^2)).
    const curveRoofEdge& curve = *main.getCurvedEdge(edge, 1);
    double reach = -1e9;
    Location2 top;
    for (const Line* piece : curve.getEdges()) {
        const Location2 p = piece->getEndPoint(STARTV);
        if (p.x < 80.0 - 1e-6 || p.x > 160.0 + 1e-6) {
            continue;
        }
        EXPECT_NEAR(main.getSurfaceHeightAt(p, 1, -1), wing.getSurfaceHeightAt(p, 1, -1), 1e-6) << p.x << " " << p.y;
        if (p.y > reach) {
            reach = p.y;
            top = p;
        }
    }
    EXPECT_NEAR(top.x, 120.0, 8.0);
    EXPECT_NEAR(reach, -95.5, 1.5);
    for (const curveRoofEdge* c : std::vector<const curveRoofEdge*>{&curve, wing.getCurvedEdge(other, 1)}) {
        EXPECT_NEAR(std::min(c->getCutPoint(0).x, c->getCutPoint(1).x), 80.0, 1e-6);
        EXPECT_NEAR(std::max(c->getCutPoint(0).x, c->getCutPoint(1).x), 160.0, 1e-6);
        EXPECT_NEAR(c->getCutPoint(0).y, -120.0, 1e-6);
        EXPECT_NEAR(c->getCutPoint(1).y, -120.0, 1e-6);
    }
    // The faces: no point along the sides of the main barrel's strips on
    // its south slope over the wing stands below the wing's surface, and
    // none of the wing's over the main barrel below the main barrel's; the
    // wing's strips reach up to the join line.
    double wingReach = -1e9;
    for (const int32_t k : {1, 2}) {
        for (int32_t s = 0; s < main.getCurveData()->getNumSeg(); ++s) {
            for (const auto& polygon : main.getCurveData()->getPolygons(s, k)) {
                for (const Location2& p : pointsAlongSides(*polygon)) {
                    if (p.x > 80.0 + 1e-6 && p.x < 160.0 - 1e-6 && p.y < -60.0) {
                        EXPECT_GE(main.getSurfaceHeightAt(p, k, -1), wing.getSurfaceHeightAt(p, k, -1) - 1e-6)
                            << k << ": " << p.x << " " << p.y;
                    }
                }
            }
        }
        for (int32_t s = 0; s < wing.getCurveData()->getNumSeg(); ++s) {
            for (const auto& polygon : wing.getCurveData()->getPolygons(s, k)) {
                for (const Location2& p : pointsAlongSides(*polygon)) {
                    if (p.y > -120.0 + 1e-6) {
                        EXPECT_GE(wing.getSurfaceHeightAt(p, k, -1), main.getSurfaceHeightAt(p, k, -1) - 1e-6)
                            << k << ": " << p.x << " " << p.y;
                    }
                    if (k == 1) {
                        wingReach = std::max(wingReach, p.y);
                    }
                }
            }
        }
    }
    EXPECT_NEAR(wingReach, reach, 1e-6);
    // In 3D the same: the faces of each plane stand on or above the other's
    // surface where they pass over it, and the wing's faces reach the join.
    plan3D model(floor, document.getGenInfo());
    main.build3DFaces(model);
    wing.build3DFaces(model);
    int32_t mainFaces = 0;
    int32_t wingFaces = 0;
    double wingFaceReach = -1e9;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || (face->getOwner() != &main && face->getOwner() != &wing)) {
            continue;
        }
        const bool onMain = face->getOwner() == &main;
        const Roof& under = onMain ? wing : main;
        const int32_t k = face->mLayerIndex;
        ASSERT_TRUE(k == 1 || k == 2) << k;
        (onMain ? mainFaces : wingFaces) += 1;
        const std::vector<Location3>& v = face->getVertices();
        for (size_t e = 0; e < v.size(); ++e) {
            const Location3& a = v[e];
            const Location3& b = v[(e + 1) % v.size()];
            for (int i = 0; i < 5; ++i) {
                const double f = i / 5.0;
                const Location3 p(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
                const bool over = onMain ? p.x > 80.0 + 1e-6 && p.x < 160.0 - 1e-6 && p.y < -60.0 : p.y > -120.0 + 1e-6;
                if (over) {
                    EXPECT_GE(p.z, under.getSurfaceHeightAt(Location2(p.x, p.y), k, -1) - 1e-6)
                        << (onMain ? "main " : "wing ") << k << ": " << p.x << " " << p.y;
                }
            }
            if (!onMain && k == 1) {
                wingFaceReach = std::max(wingFaceReach, a.y);
            }
        }
    }
    EXPECT_GT(mainFaces, 0);
    EXPECT_GT(wingFaces, 0);
    EXPECT_NEAR(wingFaceReach, reach, 1e-6);
}

namespace {

// Saves the document, reads it into the other and answers the roof planes
// of its first floor, soffits left out.
void saveAndReadPlanes(Document& document, Document& read, const char* name, std::vector<Roof*>& planes)
{
    const fs::path path = fs::path(::testing::TempDir()) / name;
    ASSERT_EQ(document.saveToFile(path.string(), true), 0);
    {
        fileIOStream stream(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
        bool cancelled = false;
        ASSERT_TRUE(read.readFromStream(stream, cancelled));
        ASSERT_FALSE(cancelled);
    }
    fs::remove(path);
    SparsePtrArray<lobject*>& objects = read.getFloorPlan(1)->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i)); plane != nullptr && !plane->isSoffit()) {
            planes.push_back(plane);
        }
    }
}

} // namespace

TEST_F(CurvedRoof, AfterReadingAPlanJoinedPlanesAreJoinedAgainOnAllFourLayers)
{
    Roof* barrel = addBarrel();
    for (int32_t i = 0; i < barrel->numEdges(); ++i) {
        Roof::setRoofSurface(barrel->getLine(i));
    }
    Roof* lean = addPlane(leanToPlane());
    int32_t edge = 1;
    int32_t other = 3;
    ASSERT_TRUE(joinCurvedRoofs(*barrel, edge, *lean, other, false));
    // The file keeps only the plane's own layer's curves.
    for (const int32_t k : {0, 2, 3}) {
        barrel->clearCurvedEdge(edge, k);
        lean->clearCurvedEdge(other, k);
    }
    Document read;
    std::vector<Roof*> planes;
    ASSERT_NO_FATAL_FAILURE(saveAndReadPlanes(document, read, "curved-roof-rejoin.plan", planes));
    ASSERT_EQ(planes.size(), 2u);
    Roof* readBarrel = planes[0]->getCurveData() != nullptr ? planes[0] : planes[1];
    Roof* readLean = readBarrel == planes[0] ? planes[1] : planes[0];
    ASSERT_NE(readBarrel->getCurveData(), nullptr);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NE(readBarrel->getCurvedEdge(1, k), nullptr) << k;
        EXPECT_NE(readLean->getCurvedEdge(3, k), nullptr) << k;
    }
    EXPECT_TRUE(isReversedCurve(*readBarrel->getCurvedEdge(1, 1), *readLean->getCurvedEdge(3, 1)));
}

TEST_F(CurvedRoof, AfterReadingAPlanTwoJoinedBarrelsAreJoinedAgainAndCutAlongTheirCurve)
{
    const auto [main, wing] = addTwoBarrels(*this);
    int32_t edge = 3;
    int32_t other = 1;
    ASSERT_TRUE(joinCurvedRoofs(*main, edge, *wing, other, false));
    for (const int32_t k : {0, 2, 3}) {
        main->clearCurvedEdge(edge, k);
        wing->clearCurvedEdge(other, k);
    }
    Document read;
    std::vector<Roof*> planes;
    ASSERT_NO_FATAL_FAILURE(saveAndReadPlanes(document, read, "two-barrels-rejoin.plan", planes));
    ASSERT_EQ(planes.size(), 2u);
    Roof* readMain = planes[0]->numEdges() == 6 ? planes[0] : planes[1];
    Roof* readWing = readMain == planes[0] ? planes[1] : planes[0];
    ASSERT_NE(readMain->getCurveData(), nullptr);
    ASSERT_NE(readWing->getCurveData(), nullptr);
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_NE(readMain->getCurvedEdge(3, k), nullptr) << k;
        ASSERT_NE(readWing->getCurvedEdge(1, k), nullptr) << k;
        EXPECT_TRUE(readWing->getCurvedEdge(1, k)->isComplete()) << k;
    }
    // The wing's underside strips reach up the main barrel's slope to the
    // join line of that layer again.
    double curveReach = -1e9;
    for (const Line* piece : readWing->getCurvedEdge(1, 2)->getEdges()) {
        curveReach = std::max(curveReach, piece->getEndPoint(STARTV).y);
    }
    double stripReach = -1e9;
    for (int32_t s = 0; s < readWing->getCurveData()->getNumSeg(); ++s) {
        for (const auto& polygon : readWing->getCurveData()->getPolygons(s, 2)) {
            for (const Line* side : polygon->getEdges()) {
                stripReach = std::max(stripReach, side->getEndPoint(STARTV).y);
            }
        }
    }
    EXPECT_GT(curveReach, -120.0 + 10.0);
    EXPECT_NEAR(stripReach, curveReach, 1e-6);
}

TEST_F(CurvedRoof, ALineUnderTheBarrelStepsFromGeneratorToGenerator)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    // A wall line across the barrel, away from the baseline.
    const Line wall(pvector(Location2(50, 5), Location2(50, -125)));
    std::vector<double> stops;
    std::vector<bool> outers;
    double at = 0.0;
    for (int guard = 0; guard < 40; ++guard) {
        double next = 0.0;
        bool outer = false;
        plane->findGeneratorCrossing(wall, 1, at, next, outer);
        if (next == at) {
            break;
        }
        stops.push_back(next);
        outers.push_back(outer);
        at = next;
    }
    ASSERT_EQ(int32_t(stops.size()), curve.getNumStations());
    for (int32_t i = 0; i < curve.getNumStations(); ++i) {
        EXPECT_NEAR(stops[size_t(i)], 5.0 - curve.getGenerator(i, 1).getStart().y, 1e-9) << i;
        // Running away from the baseline, only the last is the outermost.
        EXPECT_EQ(outers[size_t(i)], i == curve.getNumStations() - 1) << i;
    }
    // Running back, towards the baseline, the first generator is.
    const Line back(pvector(Location2(50, -125), Location2(50, 5)));
    double next = 0.0;
    bool outer = false;
    double from = 125.0 - 0.5;
    plane->findGeneratorCrossing(back, 1, from, next, outer);
    EXPECT_NEAR(next, 125.0, 1e-9);
    EXPECT_TRUE(outer);
    // A flat plane has no generators.
    Roof* flat = addPlane(rectanglePlane(240, 120, 30.0, 96));
    EXPECT_EQ(flat->findGeneratorCrossing(wall, 1, 3.0, next, outer), 0);
    EXPECT_EQ(next, 3.0);
    EXPECT_TRUE(outer);
}

TEST_F(CurvedRoof, TheOutlinesAtAHeightCloseTheContoursAlongTheRegion)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    std::vector<std::unique_ptr<polyLineS>> outlines;
    EXPECT_FALSE(plane->getCurvedOutlines(100.0, plane, outlines));
    ASSERT_EQ(outlines.size(), 2u);
    // The bands between each eave and the line where the roof reaches 100.
    const std::vector<std::unique_ptr<polyLineS>> contours = curve.getContours(100.0);
    ASSERT_EQ(contours.size(), 2u);
    const double nearY = contours[0]->getLine(0).getEndPoint(STARTV).y;
    const double farY = contours[1]->getLine(0).getEndPoint(STARTV).y;
    EXPECT_NEAR(std::fabs(outlines[0]->getArea()), 240.0 * std::fabs(nearY), 1e-6);
    EXPECT_NEAR(std::fabs(outlines[1]->getArea()), 240.0 * (120.0 - std::fabs(farY)), 1e-6);
    for (const auto& outline : outlines) {
        EXPECT_TRUE(outline->isClosed());
        const std::vector<Line*> edges = outline->getEdges();
        for (size_t i = 0; i < edges.size(); ++i) {
            const Location2 end = edges[i]->getEndPoint(ENDV);
            const Location2 next = edges[(i + 1) % edges.size()]->getEndPoint(STARTV);
            EXPECT_LT(std::hypot(end.x - next.x, end.y - next.y), 1e-9) << i;
        }
    }
    // Over the roof: nothing, and the roof lies below; under the eaves:
    // nothing, and it does not.
    std::vector<std::unique_ptr<polyLineS>> none;
    EXPECT_TRUE(plane->getCurvedOutlines(500.0, plane, none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(plane->getCurvedOutlines(50.0, plane, none));
    EXPECT_TRUE(none.empty());
    // A barrel bending up lies wholly above a height under its middle.
    Roof* bowl = addBarrel(-30.0);
    EXPECT_FALSE(bowl->getCurvedOutlines(20.0, bowl, none));
    EXPECT_TRUE(none.empty());
}

TEST(CurvedRoofProfile, AFaceStandsUpFromAHeightProfileAlongAPlanLine)
{
    // A gable's top: up from 96 to 130 half way and down again over 100.
    polyLine profile;
    profile.setFromPoints({Location2(0, 96), Location2(50, 130), Location2(100, 96)}, false, true);
    ASSERT_EQ(profile.numEdges(), 3);
    const pvector line(Location2(10, 20), Location2(10, 120));
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Face face(3);
        ASSERT_TRUE(setFaceFromProfile(face, profile, line, reversed));
        const std::vector<Location3>& v = face.getVertices();
        const double along[3] = {0.0, 50.0, 100.0};
        const double height[3] = {96.0, 130.0, 96.0};
        for (int i = 0; i < 3; ++i) {
            const int k = reversed ? 2 - i : i;
            EXPECT_NEAR(v[size_t(i)].x, 10.0, 1e-12) << i;
            EXPECT_NEAR(v[size_t(i)].y, 20.0 + along[k], 1e-12) << i;
            EXPECT_NEAR(v[size_t(i)].z, height[k], 1e-12) << i;
        }
    }
    // A face of another vertex count is left as it is.
    Face other(4);
    const std::vector<Location3> before = other.getVertices();
    ReportWatch watch;
    EXPECT_FALSE(setFaceFromProfile(other, profile, line, false));
    EXPECT_EQ(watch.count("getVertexCount() == numeric_cast<size_t>(poly->numEdges())"), 1);
    ASSERT_EQ(other.getVertices().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(other.getVertices()[i].z, before[i].z);
    }
}

TEST_F(CurvedRoof, ACurveReadWithoutItsRadiusIsBuiltOnceThePlaneStandsInTheDocument)
{
    for (const bool due : {true, false}) {
        SCOPED_TRACE(due);
        Roof* plane = addPlane(rectanglePlane(240, 120, 0.0, 96));
        plane->makeCurveData(30.0);
        rCurveData* curve = plane->getCurveData();
        ASSERT_EQ(curve->getNumStations(), 0);
        curve->setRebuildDue(due);
        rejoinCurvedRoofsAfterRead(document);
        EXPECT_EQ(curve->getNumStations() > 0, due);
        EXPECT_FALSE(curve->isRebuildDue());
        if (due) {
            // The arc of the 120 chord ending 30 degrees off it.
            EXPECT_NEAR(std::fabs(curve->getRadius()), 120.0, 1e-6);
        }
        floor->getPicture().deleteObjectAt(floor->getPicture().getObjectList().size() - 1);
    }
}

TEST_F(CurvedRoof, ACurvedWallUnderTheBarrelStepsFromGeneratorToGeneratorAlongItsArc)
{
    Roof* plane = addBarrel();
    const rCurveData& curve = *plane->getCurveData();
    // A half circle of radius 50 about (120, -60), from its top clockwise
    // through (170, -60) to its bottom: it crosses each generator between
    // y = -10 and -110 once, on its way down.
    const double pi = std::numbers::pi;
    const cirArc wall(Location2(120, -60), 50.0, pi / 2.0, -pi / 2.0, true);
    ASSERT_NEAR(wall.getLength(), pi * 50.0, 1e-9);
    std::vector<double> crossed;
    for (int32_t i = 0; i < curve.getNumStations(); ++i) {
        const double y = curve.getGenerator(i, 1).getStart().y;
        if (y < -10.0 && y > -110.0) {
            crossed.push_back(y);
        }
    }
    ASSERT_GE(crossed.size(), 2u);
    std::vector<double> stops;
    double at = 0.0;
    for (int guard = 0; guard < 40; ++guard) {
        double next = 0.0;
        bool outer = false;
        plane->findGeneratorCrossing(wall, 1, at, next, outer);
        if (next == at || next > wall.getLength()) {
            break;
        }
        stops.push_back(next);
        at = next;
    }
    ASSERT_EQ(stops.size(), crossed.size());
    for (size_t k = 0; k < stops.size(); ++k) {
        // Each stop lies on the arc where it meets the next generator down.
        const Location2 p = wall.pointAtDistance2(stops[k], STARTV);
        EXPECT_GT(p.x, 120.0) << k;
        EXPECT_NEAR(p.y, crossed[k], 1e-6) << k;
    }

    // Three quarters of the circle, on round to its left: after the bottom
    // the arc comes back up across the generators below its centre (the
    // middle one where it ends), each met now at the second of its two
    // crossings.
    const cirArc round(Location2(120, -60), 50.0, pi / 2.0, pi, true);
    std::vector<double> again = crossed;
    for (auto it = crossed.rbegin(); it != crossed.rend(); ++it) {
        if (*it < -60.0 + 1e-6) {
            again.push_back(*it);
        }
    }
    std::vector<Location2> points;
    at = 0.0;
    for (int guard = 0; guard < 60; ++guard) {
        double next = 0.0;
        bool outer = false;
        plane->findGeneratorCrossing(round, 1, at, next, outer);
        if (next == at || next > round.getLength()) {
            break;
        }
        points.push_back(round.pointAtDistance2(next, STARTV));
        at = next;
    }
    ASSERT_EQ(points.size(), again.size());
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].x > 120.0, k < crossed.size()) << k;
        EXPECT_NEAR(points[k].y, again[k], 1e-6) << k;
    }
}

// --- Drawing in plan along the curves ------------------------------------------------------

namespace {

// A plan scene one unit a pixel with y up: plan (x, y) at pixel (x, -y).
struct UpwardScene : draw_test::Scene {
    UpwardScene() : draw_test::Scene(260, 220)
    {
        devTrans flipped;
        flipped.scaleBy(1.0, -1.0);
        context.setTransform(flipped);
    }
    // Painted pixels of the column between the plan heights.
    int inkInColumn(int x, double fromY, double toY) const
    {
        int count = 0;
        for (int row = int(std::floor(-toY)); row <= int(std::ceil(-fromY)); ++row) {
            count += target.at(x, row) != draw_test::kWhite ? 1 : 0;
        }
        return count;
    }
    // Painted pixels of the row at the plan height between the columns.
    int inkInRow(double y, int fromX, int toX) const
    {
        int count = 0;
        for (int x = fromX; x <= toX; ++x) {
            for (int row = int(std::lround(-y)) - 1; row <= int(std::lround(-y)) + 1; ++row) {
                count += target.at(x, row) != draw_test::kWhite ? 1 : 0;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(CurvedRoof, TwoJoinedBarrelsAreDrawnInPlanAlongTheCurveWhereTheyMeet)
{
    const auto [mainPlane, wingPlane] = addTwoBarrels(*this);
    int32_t edge = 3;
    int32_t other = 1;
    ASSERT_TRUE(joinCurvedRoofs(*mainPlane, edge, *wingPlane, other, false));
    // The curve's highest point, over the wing's crown, stands 24.5 north
    // of the straight shared eave at y = -120.
    const curveRoofEdge& curve = *mainPlane->getCurvedEdge(edge, 1);
    double crown = -1e9;
    for (const Line* piece : curve.getEdges()) {
        crown = std::max(crown, piece->getEndPoint(STARTV).y);
    }
    ASSERT_GT(crown, -100.0);
    for (Roof* plane : {mainPlane, wingPlane}) {
        UpwardScene scene;
        plane->draw(scene.context);
        const bool isMain = plane == mainPlane;
        // Ink along the curve at its middle, well off the chord.
        EXPECT_GT(scene.inkInColumn(120, crown - 2.0, crown + 2.0), 0) << isMain;
        // None on the straight chord between its ends, away from the ends
        // where the curve comes down to it.
        EXPECT_EQ(scene.inkInRow(-120.0, 100, 140), 0) << isMain;
        // The plane's other sides are drawn as they stand.
        EXPECT_GT(scene.inkInColumn(isMain ? 20 : 80, -121.0, -119.0) + scene.inkInColumn(isMain ? 120 : 82, -1.0, 1.0) +
                      scene.inkInRow(-200.0, 100, 140),
                  0)
            << isMain;
    }
    // The version drawn is kept while the plane's edges stay, and made again
    // when asked for afresh.
    Roof* kept = mainPlane->getCurvedPlane(1, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->numEdges(), mainPlane->numEdges() - 1 +
                                    (curve.getCutEdge(1) - curve.getCutEdge(0) + 1));
    EXPECT_TRUE(kept->isCurvedVersion());
}

TEST_F(CurvedRoof, ACurvedPlaneKeepsItsVersionWhileItsEdgesStayAndAFlatOneHasNone)
{
    Roof* flat = addPlane(rectanglePlane(240, 120, 30.0, 96));
    EXPECT_EQ(flat->getCurvedPlane(1, false), nullptr);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(flat->getLinkedPlane(k), nullptr) << k;
    }
    // Drawn as it stands.
    UpwardScene scene;
    flat->draw(scene.context);
    EXPECT_GT(scene.inkInRow(-120.0, 100, 140), 0);

    const auto [mainPlane, wingPlane] = addTwoBarrels(*this);
    int32_t edge = 3;
    int32_t other = 1;
    ASSERT_TRUE(joinCurvedRoofs(*mainPlane, edge, *wingPlane, other, false));
    mainPlane->getCurvedPlane(4, false);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NE(mainPlane->getLinkedPlane(k), nullptr) << k;
    }
    // The kept version is told by a mark of its own; a version made again
    // is a fresh copy of the plane, without it.
    Roof* kept = mainPlane->getCurvedPlane(1, false);
    ASSERT_NE(kept, nullptr);
    kept->setBaseHeight(1234.5);
    ASSERT_NE(mainPlane->getCurvedPlane(1, false), nullptr);
    EXPECT_EQ(mainPlane->getCurvedPlane(1, false)->getBaseHeight(), 1234.5);
    // A refresh makes it again.
    Roof* fresh = mainPlane->getCurvedPlane(1, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getBaseHeight(), mainPlane->getBaseHeight());
    fresh->setBaseHeight(1234.5);
    EXPECT_EQ(mainPlane->getCurvedPlane(1, false)->getBaseHeight(), 1234.5);
    // An edge more on the plane (its west side split) makes the next
    // request build the version again, with that edge in it.
    const int32_t before = fresh->numEdges();
    Line& west = mainPlane->getLine(5);
    const Location2 a = west.getEndPoint(STARTV);
    const Location2 b = west.getEndPoint(ENDV);
    const Location2 middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    auto* half = dynamic_cast<Line*>(west.clone());
    ASSERT_NE(half, nullptr);
    half->setPvector(pvector(middle, b));
    west.setPvector(pvector(a, middle));
    ASSERT_GE(mainPlane->insertEdge(half, 6), 0);
    mainPlane->recalculate();
    Roof* rebuilt = mainPlane->getCurvedPlane(1, false);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getBaseHeight(), mainPlane->getBaseHeight());
    EXPECT_EQ(rebuilt->numEdges(), before + 1);
    // Letting the curves go leaves the plane straight-edged, without
    // versions.
    mainPlane->clearLinkedPlanes(false);
    EXPECT_FALSE(mainPlane->hasCurvedEdges());
    EXPECT_EQ(mainPlane->getLinkedPlane(1), nullptr);
    EXPECT_EQ(mainPlane->getCurvedPlane(1, false), nullptr);
}

TEST_F(CurvedRoof, ABarrelAndItsFlatNeighbourAreDrawnInPlanAlongTheCurveWhereTheyMeet)
{
    const auto [barrel, lean] = addBarrelAndLeanTo(*this);
    int32_t edge = 1;
    int32_t other = 3;
    ASSERT_TRUE(joinCurvedRoofs(*barrel, edge, *lean, other, false));
    // The curve's farthest point in from the straight side at x = 240.
    double least = 1e9;
    double across = 0.0;
    for (const Line* piece : barrel->getCurvedEdge(edge, 1)->getEdges()) {
        const Location2 p = piece->getEndPoint(STARTV);
        if (p.x < least) {
            least = p.x;
            across = p.y;
        }
    }
    ASSERT_LT(least, 240.0 - 10.0);
    for (Roof* plane : {barrel, lean}) {
        const bool isBarrel = plane == barrel;
        UpwardScene scene;
        plane->draw(scene.context);
        // Ink where the curve reaches farthest in, none along the straight
        // side between its ends.
        int ink = 0;
        for (int x = int(std::floor(least)) - 2; x <= int(std::ceil(least)) + 2; ++x) {
            ink += scene.inkInColumn(x, across - 1.0, across + 1.0);
        }
        EXPECT_GT(ink, 0) << isBarrel;
        int straight = 0;
        for (int x = 239; x <= 241; ++x) {
            straight += scene.inkInColumn(x, -100.0, -20.0);
        }
        EXPECT_EQ(straight, 0) << isBarrel;
    }
}

TEST_F(CurvedRoof, AnEdgeIsCollapsedWhenTheCutsOfTheCurvesBesideItComeTogether)
{
    Roof* plane = addPlane(rectanglePlane(100, 100, 30.0, 96));
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        Roof::setRoofSurface(plane->getLine(i));
    }
    // Curves on the top and bottom edges running down and up into the
    // right side (edge 1), cut there at y = -44 and y = -45: that side, 100
    // long as it stands, keeps 1 between the cuts.
    int32_t top = 0;
    ASSERT_TRUE(attachCurvedEdge(curveThrough({{-10, 0}, {50, -24}, {110, -48}}), *plane, top, 1));
    int32_t bottom = 2;
    ASSERT_TRUE(attachCurvedEdge(curveThrough({{110, -40}, {50, -70}, {-10, -100}}), *plane, bottom, 1));
    ASSERT_NEAR(plane->getCurvedEdge(0, 1)->getCutPoint(1).y, -44.0, 1e-9);
    ASSERT_NEAR(plane->getCurvedEdge(2, 1)->getCutPoint(0).y, -45.0, 1e-9);
    EXPECT_TRUE(plane->isEdgeCollapsed(1, 2.0));
    EXPECT_FALSE(plane->isEdgeCollapsed(1, 0.5));
    // The left side keeps 91 between the cuts at its ends; an edge the
    // plane does not have is not collapsed.
    EXPECT_FALSE(plane->isEdgeCollapsed(3, 2.0));
    EXPECT_FALSE(plane->isEdgeCollapsed(7, 1e9));
}

// --- Joins made as the roofs are built ------------------------------------------------------

namespace {

// A curved plane and the plane beside it as the test makes them, unjoined,
// with the edges they share (the curved plane's running from chordStart
// to chordEnd).
struct SharedEdgeCase {
    const char* name;
    std::pair<Roof*, Roof*> (*make)(CurvedRoof&);
    int32_t curvedEdge;
    int32_t otherEdge;
    Location2 chordStart;
    Location2 chordEnd;
};

const SharedEdgeCase kSharedEdgeCases[] = {
    {"BarrelBesideAFlatPlane", addBarrelAndLeanTo, 1, 3, {240, 0}, {240, -120}},
    {"TwoBarrelsAtRightAngles", addTwoBarrels, 3, 1, {160, -120}, {80, -120}},
};

void PrintTo(const SharedEdgeCase& c, std::ostream* os) { *os << c.name; }

struct CurvedRoofBuild : CurvedRoof, ::testing::WithParamInterface<SharedEdgeCase> {};

// The read plane whose outline starts where the plane's does.
Roof* readTwinOf(const Roof& plane, const std::vector<Roof*>& read)
{
    const Location2 start = plane.getLine(0).getEndPoint(STARTV);
    for (Roof* candidate : read) {
        if (candidate->numEdges() == plane.numEdges() &&
            candidate->getLine(0).getEndPoint(STARTV).distanceTo(start) < 1e-9) {
            return candidate;
        }
    }
    return nullptr;
}

void expectSameCurve(const curveRoofEdge& built, const curveRoofEdge& read, const std::string& what)
{
    ASSERT_EQ(read.numEdges(), built.numEdges()) << what;
    for (int32_t j = 0; j < built.numEdges(); ++j) {
        EXPECT_LT(read.getLine(j).getEndPoint(STARTV).distanceTo(built.getLine(j).getEndPoint(STARTV)), 1e-9)
            << what << " vertex " << j;
    }
    for (int end = 0; end < 2; ++end) {
        EXPECT_EQ(read.getCutEdge(end), built.getCutEdge(end)) << what << " end " << end;
        EXPECT_LT(read.getCutPoint(end).distanceTo(built.getCutPoint(end)), 1e-9) << what << " end " << end;
    }
}

} // namespace

TEST_P(CurvedRoofBuild, BuildingTheRoofsJoinsACurvedPlaneToThePlaneSharingItsEdgeAsReadingThePlanDoes)
{
    const SharedEdgeCase& c = GetParam();
    const auto [curved, other] = c.make(*this);
    ASSERT_EQ(curved->getCurvedEdge(c.curvedEdge, 1), nullptr);
    ASSERT_EQ(other->getCurvedEdge(c.otherEdge, 1), nullptr);

    document.BuildRoofFloorsCeilings(Document::kRebuildRoofs, false);

    // Both planes stand, their shared edges carrying the meeting line on
    // every layer, cut at the neighbours, the one the other run backwards.
    for (int32_t k = 0; k < 4; ++k) {
        const curveRoofEdge* mine = curved->getCurvedEdge(c.curvedEdge, k);
        const curveRoofEdge* theirs = other->getCurvedEdge(c.otherEdge, k);
        ASSERT_NE(mine, nullptr) << k;
        ASSERT_NE(theirs, nullptr) << k;
        EXPECT_TRUE(mine->isComplete()) << k;
        EXPECT_TRUE(theirs->isComplete()) << k;
        EXPECT_TRUE(isReversedCurve(*mine, *theirs)) << k;
    }
    // On the plane's own layer it is where both surfaces stand at one height.
    const curveRoofEdge& curve = *curved->getCurvedEdge(c.curvedEdge, 1);
    for (int32_t j = curve.getCutEdge(0) + 1; j <= curve.getCutEdge(1); ++j) {
        const Location2 p = curve.getLine(j).getEndPoint(STARTV);
        EXPECT_NEAR(curved->getSurfaceHeightAt(p, 1, -1), other->getSurfaceHeightAt(p, 1, -1), 1e-6) << j;
    }

    // Built again, the planes keep the same join.
    std::vector<std::unique_ptr<curveRoofEdge>> first;
    for (int32_t k = 0; k < 4; ++k) {
        first.push_back(std::make_unique<curveRoofEdge>(*curved->getCurvedEdge(c.curvedEdge, k)));
        first.push_back(std::make_unique<curveRoofEdge>(*other->getCurvedEdge(c.otherEdge, k)));
    }
    const int32_t curvedEdges = curved->numEdges();
    const int32_t otherEdges = other->numEdges();
    document.BuildRoofFloorsCeilings(Document::kRebuildRoofs, false);
    ASSERT_EQ(curved->numEdges(), curvedEdges);
    ASSERT_EQ(other->numEdges(), otherEdges);
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_NE(curved->getCurvedEdge(c.curvedEdge, k), nullptr) << k;
        ASSERT_NE(other->getCurvedEdge(c.otherEdge, k), nullptr) << k;
        expectSameCurve(*first[size_t(2 * k)], *curved->getCurvedEdge(c.curvedEdge, k), "again, curved " + std::to_string(k));
        expectSameCurve(*first[size_t(2 * k + 1)], *other->getCurvedEdge(c.otherEdge, k), "again, other " + std::to_string(k));
    }

    // Saved and read, the plan holds the same curves.
    Document read;
    std::vector<Roof*> planes;
    ASSERT_NO_FATAL_FAILURE(saveAndReadPlanes(document, read, "built-curved-join.plan", planes));
    Roof* readCurved = readTwinOf(*curved, planes);
    Roof* readOther = readTwinOf(*other, planes);
    for (int32_t k = 0; k < 4; ++k) {
        for (const auto& [built, again, edge, what] :
             {std::tuple(curved, readCurved, c.curvedEdge, "curved"), std::tuple(other, readOther, c.otherEdge, "other")}) {
            const curveRoofEdge* a = again->getCurvedEdge(edge, k);
            ASSERT_NE(a, nullptr) << what << " " << k;
            expectSameCurve(*built->getCurvedEdge(edge, k), *a, std::string(what) + " layer " + std::to_string(k));
        }
    }

    // In plan both planes are drawn along the curve, not along the chord:
    // ink where the curve between its cuts stands farthest off it, none on
    // its middle.
    const double chordX = c.chordEnd.x - c.chordStart.x;
    const double chordY = c.chordEnd.y - c.chordStart.y;
    const double chordLength = std::hypot(chordX, chordY);
    Location2 farthest = c.chordStart;
    double off = 0.0;
    const curveRoofEdge& shown = *curved->getCurvedEdge(c.curvedEdge, 1);
    for (int32_t j = shown.getCutEdge(0) + 1; j <= shown.getCutEdge(1); ++j) {
        const Location2 p = shown.getLine(j).getEndPoint(STARTV);
        const double d = std::fabs((p.x - c.chordStart.x) * chordY - (p.y - c.chordStart.y) * chordX) / chordLength;
        if (d > off) {
            off = d;
            farthest = p;
        }
    }
    ASSERT_GT(off, 10.0);
    for (Roof* plane : {curved, other}) {
        const bool isCurved = plane == curved;
        UpwardScene scene;
        plane->draw(scene.context);
        int ink = 0;
        for (int x = int(std::floor(farthest.x)) - 2; x <= int(std::ceil(farthest.x)) + 2; ++x) {
            ink += scene.inkInColumn(x, farthest.y - 1.0, farthest.y + 1.0);
        }
        EXPECT_GT(ink, 0) << isCurved;
        int straight = 0;
        for (double t = 0.3; t <= 0.7; t += 0.05) {
            const double x = c.chordStart.x + chordX * t;
            const double y = c.chordStart.y + chordY * t;
            for (int dx = -1; dx <= 1; ++dx) {
                straight += scene.inkInColumn(int(std::lround(x)) + dx, y - 1.0, y + 1.0);
            }
        }
        EXPECT_EQ(straight, 0) << isCurved;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedEdges, CurvedRoofBuild, ::testing::ValuesIn(kSharedEdgeCases),
                         [](const ::testing::TestParamInfo<SharedEdgeCase>& info) { return info.param.name; });

TEST_F(CurvedRoof, BuildingTheRoofsLeavesPlanesThatShareNoWholeEdgeWithTheBarrelStraight)
{
    Roof* barrel = addBarrel();
    for (int32_t i = 0; i < barrel->numEdges(); ++i) {
        Roof::setRoofSurface(barrel->getLine(i));
    }
    // East, a plane an inch off the barrel's side; west, one whose side
    // runs on 60 past each end of the barrel's.
    Roof* apart = addPlane(flatPlaneOn({{241, 0}, {301, 0}, {301, -120}, {241, -120}}, {301, 0}, {301, -120}));
    Roof* longer = addPlane(flatPlaneOn({{-60, 60}, {0, 60}, {0, -180}, {-60, -180}}, {-60, -180}, {-60, 60}));
    document.BuildRoofFloorsCeilings(Document::kRebuildRoofs, false);
    for (const Roof* plane : {barrel, apart, longer}) {
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_FALSE(plane->hasCurvedEdgesOn(k)) << plane->getLine(0).getEndPoint(STARTV).x << " " << k;
        }
    }
    EXPECT_EQ(barrel->numEdges(), 4);
    EXPECT_EQ(apart->numEdges(), 4);
    // The longer side is not bent to the barrel: its corners stay.
    for (const Location2& corner : {Location2(-60, 60), Location2(0, 60), Location2(0, -180), Location2(-60, -180)}) {
        bool found = false;
        for (const Line* side : longer->getEdges()) {
            found = found || side->getEndPoint(STARTV).distanceTo(corner) < 1e-9;
        }
        EXPECT_TRUE(found) << corner.x << " " << corner.y;
    }
}
