// The spline outline of a spline polyline: automatic handles, sampling,
// reversal, its stream record (newest layout, old record files, damaged and
// truncated records) and its drawing by pixels.
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <stdexcept>

#include <gtest/gtest.h>

#include "cad/Spline.h"
#include "cad/polyLine.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "draw/DrawFixture.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineRecordBytes.h"
#include "PolyLineTestSupport.h"

using cad_test::Bytes;
using poly_bytes::polyRecordHead;
using poly_test::chain;

namespace {

// A spline polyline through the points, its curve sampled.
std::unique_ptr<polyLineS2> splineThrough(std::initializer_list<Location2> points, bool close)
{
    // convertToSpline must hand back the same object. The unique_ptr made here therefore still
    // owns the polyline that is returned.
    auto poly = chain<polyLineS2>(points, close);
    poly->setClosed(close);
    lobject* leftover = nullptr;
    EXPECT_EQ(poly->convertToSpline(leftover), poly.get());
    EXPECT_TRUE(poly->isSpline());
    // The curve's edges are samples of the curve, and several tests look at them at once, so they
    // are built here. After this call isDirty() is false.
    poly->getSplinePtr()->regenerate();
    return poly;
}

// Looks only at the ends of the sampled edges. A point in the middle of a sampled edge is not
// found, so this answers for vertices, where a segment of the curve has to end exactly.
bool curvePassesThrough(const spline& curve, const Location2& p)
{
    for (const Line* edge : curve.getEdges()) {
        if (edge->getEndPoint(STARTV).distanceTo(p) < 1e-9 || edge->getEndPoint(ENDV).distanceTo(p) < 1e-9) {
            return true;
        }
    }
    return false;
}

// Copies the points by value in slot order, so a list taken before a change can be compared with
// one taken after it. Empty slots are skipped: index i is slot i only while no earlier slot is
// empty.
std::vector<std::pair<Location2, Location2>> recordPoints(const spline& curve)
{
    std::vector<std::pair<Location2, Location2>> points;
    for (int32_t slot = 0; slot < curve.numCtrlPointSlots(); ++slot) {
        if (const CtrlPoints* record = curve.getCtrlPointsAt(slot)) {
            points.emplace_back(record->mP1, record->mP2);
        }
    }
    return points;
}

// Calls write() directly, not writeObject(). The spline is the last thing in the body, so tests
// find its fields by counting back from the end.
std::vector<uint8_t> bodyOf(lobject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

// Damaged bytes make read() throw. The exception passes through to the caller, and the unique_ptr
// frees the half-read polyline on the way.
std::unique_ptr<polyLineS2> readBodyInSpline(const std::vector<uint8_t>& bytes)
{
    memoryBufferIOStream in(bytes);
    auto poly = std::make_unique<polyLineS2>();
    poly->read(in);
    return poly;
}

// A tolerance of 0.0 asks for equal coordinates. Tests use it where points must be carried over as
// they are, not calculated again.
void expectNearInSpline(const Location2& a, const Location2& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

} // namespace

TEST(Spline, AClosedSquareGetsHandlesAlongTheDiagonalsAndPassesEveryVertex)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    const spline& curve = *poly->getSplinePtr();
    ASSERT_EQ(curve.countCtrlPoints(), 4);
    for (const Line* edge : poly->getEdges()) {
        const CtrlPoints* record = curve.findCtrlPoints(edge);
        ASSERT_NE(record, nullptr);
        const Vector2 startHandle(edge->getEndPoint(STARTV), record->mP1);
        const Vector2 endHandle(edge->getEndPoint(ENDV), record->mP2);
        for (const Vector2& handle : {startHandle, endHandle}) {
            // A handle is 0.35 of its edge: 0.35 * 10 = 3.5. dx and dy hold the unit direction, so
            // on a diagonal both are sqrt(0.5) in size, whatever the length.
            EXPECT_NEAR(handle.length, 3.5, 1e-12);
            EXPECT_NEAR(std::fabs(handle.dx), std::sqrt(0.5), 1e-12) << "diagonal";
            EXPECT_NEAR(std::fabs(handle.dy), std::sqrt(0.5), 1e-12) << "diagonal";
        }
        // Handles on both sides of a vertex are opposite: the curve is smooth.
        EXPECT_NEAR(startHandle.dot(Vector2(edge->getEndPoint(STARTV), edge->getEndPoint(ENDV))), std::sqrt(0.5),
                    1e-12);
    }
    for (const Location2& vertex : {Location2(0, 0), Location2(0, 10), Location2(10, 10), Location2(10, 0)}) {
        EXPECT_TRUE(curvePassesThrough(curve, vertex)) << vertex.x << ", " << vertex.y;
    }
    EXPECT_TRUE(curve.isClosed());
    EXPECT_FALSE(curve.isDirty());
    // The curve bulges out of the square: its area is larger.
    EXPECT_GT(std::fabs(curve.getArea()), 100.0);
}

TEST(Spline, ASingleStraightEdgeKeepsItsHandlesOnTheChordAndSamplesToOneEdge)
{
    auto poly = splineThrough({{0, 0}, {10, 0}}, false);
    const spline& curve = *poly->getSplinePtr();
    const auto points = recordPoints(curve);
    ASSERT_EQ(points.size(), 1u);
    // With no neighbouring edge to turn towards, both handles stay on the chord, 0.35 * 10 from
    // each end: x = 3.5 and x = 10 - 3.5 = 6.5.
    expectNearInSpline(points[0].first, Location2(3.5, 0), 1e-12, "P1");
    expectNearInSpline(points[0].second, Location2(6.5, 0), 1e-12, "P2");
    // A curve whose handles lie on its chord never turns, so one sampled edge describes it
    // completely.
    ASSERT_EQ(curve.numEdges(), 1);
    expectNearInSpline(curve.getLine(0).getEndPoint(ENDV), Location2(10, 0), 1e-12, "ends at E");
}

TEST(Spline, OpenEndsAreShapedSymmetricallyAndEverySegmentEndsAtItsVertex)
{
    auto poly = splineThrough({{0, 0}, {10, 0}, {20, 10}}, false);
    const spline& curve = *poly->getSplinePtr();
    const Line& first = poly->getLine(0);
    const CtrlPoints* record = curve.findCtrlPoints(&first);
    ASSERT_NE(record, nullptr);
    // The first segment's start handle mirrors its end handle about the
    // chord's perpendicular: it leaves the chord.
    EXPECT_GT(std::fabs(first.sideOf(record->mP1)), 0.001);
    // Two handles lying flat on the chord would pass this check and the next one too, which is why
    // the check above first shows that the handle leaves the chord.
    EXPECT_NEAR(Vector2(first.getEndPoint(STARTV), record->mP1).length,
                Vector2(first.getEndPoint(ENDV), record->mP2).length, 1e-12);
    // The first edge runs along y = 0, so a mirror image about its perpendicular keeps y. Equal y
    // together with equal handle length shows the symmetry.
    EXPECT_NEAR(record->mP1.y, record->mP2.y, 1e-12);
    for (const Location2& vertex : {Location2(0, 0), Location2(10, 0), Location2(20, 10)}) {
        EXPECT_TRUE(curvePassesThrough(curve, vertex)) << vertex.x;
    }
    EXPECT_FALSE(curve.isClosed());
}

TEST(Spline, ReversingReversesTheRecordOrderAndEachRecordsPoints)
{
    auto poly = splineThrough({{0, 0}, {10, 0}, {20, 10}, {35, 5}}, false);
    spline& curve = *poly->getSplinePtr();
    curve.setKeepControlPoints(true);
    const auto before = recordPoints(curve);
    ASSERT_EQ(before.size(), 3u);
    poly->reverse();
    const auto after = recordPoints(curve);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // With three records, after[0].P1 must be before[2].P2 and after[2].P2 must be
        // before[0].P1. Swapping only the order or only the points would run each segment's
        // handles the wrong way round.
        expectNearInSpline(after[i].first, before[2 - i].second, 0.0, "P1 of " + std::to_string(i));
        expectNearInSpline(after[i].second, before[2 - i].first, 0.0, "P2 of " + std::to_string(i));
    }
    // Each record still shapes the edge it is attached to, from its start.
    for (const Line* edge : poly->getEdges()) {
        const CtrlPoints* record = curve.findCtrlPoints(edge);
        ASSERT_NE(record, nullptr);
        // The lookup by edge and the lookup by slot must agree: after the reversal, slot i still
        // belongs to the edge with list index i.
        EXPECT_EQ(record, curve.getCtrlPointsAt(edge->getListIndex()));
    }
}

// --- Stream ------------------------------------------------------------------------------------

TEST(SplineRecord, ThePolylineCarriesTheSplineRecordWithItsControlPoints)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    spline& curve = *poly->getSplinePtr();
    curve.setKeepControlPoints(true);
    curve.setLinkHandles(false);
    curve.setAngleTolerance(2.5);
    curve.moveHandleBy(&poly->getLine(1), Vector2(1.0, 0.0), 0);
    // Taken after the handle was moved, so that the points read back are compared with the moved
    // handle and not with the automatic one.
    const auto points = recordPoints(curve);
    const std::vector<uint8_t> bytes = bodyOf(*poly);
    // The record ends with the count and the four 32-byte records.
    ASSERT_GE(bytes.size(), 4u + 4 * 32);
    // Each control point record is four 8-byte numbers, x and y of two points, so four records
    // take 128 bytes and the 4-byte count starts 132 bytes before the end.
    const size_t countAt = bytes.size() - 4 * 32 - 4;
    EXPECT_EQ(bytes[countAt], 4);
    // The count is stored low byte first. 4 fits in the first byte, so the other three are zero.
    EXPECT_EQ(bytes[countAt + 1] | bytes[countAt + 2] | bytes[countAt + 3], 0);
    // The two bytes just before the count are the flags, link handles first.
    EXPECT_EQ(bytes[countAt - 2], 0) << "link handles";
    EXPECT_EQ(bytes[countAt - 1], 1) << "keep control points";

    auto back = readBodyInSpline(bytes);
    ASSERT_TRUE(back->isSpline());
    ASSERT_NE(back->getSplinePtr(), nullptr);
    const spline& read = *back->getSplinePtr();
    EXPECT_EQ(read.getRecordType(), 237);
    EXPECT_DOUBLE_EQ(read.getAngleTolerance(), 2.5);
    EXPECT_FALSE(read.getLinkHandles());
    EXPECT_TRUE(read.getKeepControlPoints());
    const auto readPoints = recordPoints(read);
    ASSERT_EQ(readPoints.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        expectNearInSpline(readPoints[i].first, points[i].first, 0.0, "P1");
        expectNearInSpline(readPoints[i].second, points[i].second, 0.0, "P2");
        // The 32 bytes of a record hold only its points and no edge. On reading, record i has to
        // be attached to edge i of the new polyline.
        EXPECT_EQ(read.getCtrlPointsAt(int32_t(i))->mEdge, &back->getLine(int32_t(i)));
    }
}

TEST(SplineRecord, CountsBeyondTheRecordAreRefusedAndBeyondTheOwnersEdgesCapped)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    const std::vector<uint8_t> bytes = bodyOf(*poly);
    const size_t countAt = bytes.size() - 4 * 32 - 4;
    {
        // Five records for four edges: the fifth is dropped.
        std::vector<uint8_t> more = bytes;
        more[countAt] = 5;
        // The fifth record really is in the data, copied from the last one, so the count agrees
        // with the bytes and only the number of edges limits it. The range comes from the other
        // vector, as a vector must not insert a range of itself.
        more.insert(more.end(), bytes.end() - 32, bytes.end());
        auto back = readBodyInSpline(more);
        ASSERT_NE(back->getSplinePtr(), nullptr);
        EXPECT_EQ(back->getSplinePtr()->countCtrlPoints(), 4);
    }
    // 5 needs 160 bytes where 128 are left, and -1 is negative. 0x10000000 times 32 is 2^33, which
    // wraps to 0 in 32 bits, so a size worked out in 32 bits would seem to fit.
    for (const int32_t count : {5, -1, 0x10000000}) {
        std::vector<uint8_t> damaged = bytes;
        for (int i = 0; i < 4; ++i) {
            damaged[countAt + size_t(i)] = uint8_t((uint32_t(count) >> (8 * i)) & 0xFF);
        }
        // The message is checked as well as the exception, because data that merely runs out also
        // throws. Only the named count shows that it was refused before the records were read.
        try {
            readBodyInSpline(damaged);
            ADD_FAILURE() << count << " was read";
        } catch (const baseIOStream::exception& e) {
            EXPECT_NE(std::string(e.what()).find("control point count"), std::string::npos) << e.what();
        }
    }
}

TEST(SplineRecord, DamagedTaggedRecordsAreRefusedWithAReportAndTheNextObjectReads)
{
    testing_support::ReportWatch watch;
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    object_test::FileLikeStream out;
    poly->writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The count sits before the four records at the end of the object.
    bytes[bytes.size() - 4 * 32 - 4 + 3] = 0x40;
    // With 0x40 in its highest byte the count reads 0x40000004. Times 32, that wraps in 32 bits to
    // 128, just the bytes that are there. The damage is inside the record, so its head and length
    // still hold and the reader can find the object of type 6 appended here.
    object_test::appendRecord(bytes, 6, {});
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<lobject> refused(readObject(in));
    // Read through readObject, the damage ends in a null pointer and a report, whereas calling
    // read() directly lets the exception out.
    EXPECT_EQ(refused, nullptr);
    EXPECT_GE(watch.added().size(), 1u) << "reported";
    std::unique_ptr<lobject> after(readObject(in));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->which(), 6);
}

TEST(SplineRecord, TruncatedRecordsFailAtEveryCut)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}}, true);
    const std::vector<uint8_t> whole = bodyOf(*poly);
    // Every length from 0 to one byte short of the whole is tried. A shorter body must never be
    // taken for a complete one, not even when the cut falls between two fields.
    for (size_t keep = 0; keep < whole.size(); ++keep) {
        EXPECT_THROW(readBodyInSpline(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep))), baseIOStream::exception)
            << keep;
    }
}

TEST(SplineRecord, Version676KeepsControlPoints)
{
    auto owner = chain<polyLineS2>({{0, 0}, {10, 0}}, false);
    Bytes body;
    // One flag byte stands before the count here, against two in the newest layout: the body has
    // no byte for keeping the control points.
    body.append(polyRecordHead(676, {}).get()).i32(0).f64(5.0).u8(1).i32(0);
    memoryBufferIOStream in(body.get());
    // The body is read without anything around it that would tell the stream its version. It has
    // to be set before read() and match the version the head was built for.
    in.setVersion(676);
    spline curve(owner.get());
    // Set to false first, so that the true found afterwards can only come from read().
    curve.setKeepControlPoints(false);
    curve.read(in);
    EXPECT_TRUE(curve.getKeepControlPoints());
    // Nothing left over means that the reader took this layout's fields and did not look for those
    // of a newer one.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(SplineRecordFile, Version403TakesTheControlPointRecordsThatFollow)
{
    auto owner = chain<polyLineS2>({{0, 0}, {10, 0}, {20, 10}}, false);
    Bytes body;
    body.append(polyRecordHead(403, {.legacyCount = 0, .boxWord = 0}).get()).f64(5.0).u8(1);
    // Makes the points (a, b) and (a + 1, b + 1). For (1, 2) these are P1 = (1, 2) and P2 = (2,
    // 3), for (3, 4) they are P1 = (3, 4) and P2 = (4, 5), so every point can be told apart.
    auto pointsRecord = [](double a, double b) {
        Bytes record;
        record.f64(a).f64(b).f64(a + 1).f64(b + 1);
        return record.get();
    };
    std::string file;
    auto add = [&file](int16_t type, const std::vector<uint8_t>& payload) {
        // The stored length counts its own two bytes and the two of the type. A record of control
        // points has 32 + 4 = 36, written low byte first as 0x24 0x00.
        const int length = int(payload.size()) + 4;
        file += char(length & 0xFF);
        file += char((length >> 8) & 0xFF);
        file += char(type & 0xFF);
        file += char((type >> 8) & 0xFF);
        file.append(payload.begin(), payload.end());
    };
    add(237, body.get());
    add(238, pointsRecord(1, 2));
    add(238, pointsRecord(3, 4));
    // Ends the run of control point records: a reader that took whatever follows the spline would
    // swallow this one as well.
    add(77, std::vector<uint8_t>(6, 0));
    const auto path = testing_support::makeTempFolder("spline-records") / "legacy.pl1";
    testing_support::writeFile(path, file);
    pictIO records;
    ASSERT_GE(records.open(path.string(), 0), 0);
    records.setVersion(403);
    int16_t length = 0;
    // Fetches the spline's own record, type 237. readObject then starts from it and goes on to the
    // records of type 238 behind it.
    ASSERT_NE(records.readRecord(length, false), nullptr);
    spline curve(owner.get());
    records.readObject(curve);
    const auto points = recordPoints(curve);
    ASSERT_EQ(points.size(), 2u) << "the two records that follow, none in the spline's own";
    expectNearInSpline(points[0].first, Location2(1, 2), 0.0, "first P1");
    expectNearInSpline(points[1].second, Location2(4, 5), 0.0, "second P2");
    EXPECT_EQ(curve.getCtrlPointsAt(1)->mEdge, &owner->getLine(1));
    // The record that is no control point is left for the next reader.
    const uint8_t* next = records.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    // The returned record starts with its head: bytes 0 and 1 are the length, byte 2 is the low
    // byte of the type.
    EXPECT_EQ(next[2], 77);
}

// --- Pixels --------------------------------------------------------------------------------------

TEST(SplinePixels, TheCurveRunsThroughTheCornersAndBulgesOutOfTheSquare)
{
    using namespace draw_test;
    Scene scene;
    auto poly = splineThrough({{20, 20}, {20, 80}, {80, 80}, {80, 20}}, true);
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        poly->drawObject(scene.context);
    }
    const auto painted = scene.target.painted();
    // Accepts a painted pixel at most one step away in x and y, as the curve's points fall between
    // pixels and are rounded.
    auto paintedNear = [&painted](int32_t x, int32_t y) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (painted.count({x + dx, y + dy}) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const auto& corner : {std::pair{20, 20}, {20, 80}, {80, 80}, {80, 20}}) {
        EXPECT_TRUE(paintedNear(corner.first, corner.second)) << corner.first << ", " << corner.second;
    }
    // Handles of 21 along the diagonals put each side's middle 11.14 outside
    // the square; the straight sides are not drawn.
    for (const auto& middle : {std::pair{50, 9}, {50, 91}, {9, 50}, {91, 50}}) {
        // The numbers: 0.35 * 60 = 21, along the diagonal 21 * 0.7071 = 14.85 outwards, and the
        // middle of the curve reaches three quarters of that, 11.14. So 20 - 11.14 = 8.86 is pixel
        // 9, and 80 + 11.14 = 91.14 is pixel 91.
        EXPECT_TRUE(paintedNear(middle.first, middle.second)) << middle.first << ", " << middle.second;
    }
    // The curve passes about 11 pixels from the middle of each side, so the one-pixel margin
    // cannot mistake it for a straight side.
    for (const auto& side : {std::pair{50, 20}, {50, 80}, {20, 50}, {80, 50}}) {
        EXPECT_FALSE(paintedNear(side.first, side.second)) << side.first << ", " << side.second;
    }
    // The curve lies between 8.86 and 91.14. The limits 7 and 93 leave it nearly two pixels for
    // rounding and the width of the line.
    for (const auto& [x, y] : painted) {
        EXPECT_TRUE(x >= 7 && x <= 93 && y >= 7 && y <= 93) << x << ", " << y;
    }
}

// --- What the curve answers for its polyline ------------------------------------------------

TEST(SplineOutline, AreaPerimeterInsideTestAndBoundsAreTheCurves)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    const spline& curve = *poly->getSplinePtr();
    EXPECT_DOUBLE_EQ(poly->getArea(), curve.getArea());
    EXPECT_GT(std::fabs(poly->getArea()), 100.0) << "the square's own area would be 100";
    EXPECT_DOUBLE_EQ(poly->getPerimeter(), curve.getPerimeter());
    EXPECT_GT(poly->getPerimeter(), 40.0);
    // Just outside the square's side, inside the bulge of the curve.
    EXPECT_TRUE(poly->isInside(Location2(5, -0.5)));
    // At x = 5 the curve reaches y = -1.86, three quarters of 3.5 * 0.7071. That puts -0.5 inside
    // and -5 outside.
    EXPECT_FALSE(poly->isInside(Location2(5, -5)));
    Location2 point;
    Line* edge = nullptr;
    poly->pointAtDistance(point, curve.getPerimeter() / 2, edge);
    ASSERT_NE(edge, nullptr);
    // The edge handed back belongs to the spline and not to the polyline that was asked, so a
    // caller must not look for it among the polyline's own edges.
    EXPECT_EQ(edge->getOwnerPolyLine(), static_cast<const polyLine*>(&curve)) << "a point of the curve's edge";

    BoundingBox bounds(0);
    poly->addToBounds(nullptr, bounds);
    // The bulge goes to about -1.86 and 11.86, while bounds taken from the straight sides would
    // stop at 0 and 10.
    EXPECT_LT(bounds.minY, -0.5) << "the bulge below the square";
    EXPECT_GT(bounds.maxX, 10.5) << "the bulge right of the square";

    // The plain square measures itself.
    auto plain = chain<polyLineS2>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    EXPECT_NEAR(std::fabs(plain->getArea()), 100.0, 1e-9);
    // The same point counted as inside for the spline above, so the difference comes from the
    // curve alone.
    EXPECT_FALSE(plain->isInside(Location2(5, -0.5)));
}

TEST(SplineOutline, AMovedVertexCarriesTheHandlesOnBothSidesOfIt)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    spline& curve = *poly->getSplinePtr();
    const std::vector<std::pair<Location2, Location2>> before = recordPoints(curve);
    const Vector2 by(Location2(0, 0), Location2(2, 3));
    // Vertex 0 is the start of edge 0 and, closed, the end of edge 3.
    poly->setVertex(0, by);
    const std::vector<std::pair<Location2, Location2>> after = recordPoints(curve);
    ASSERT_EQ(after.size(), 4u);
    // The handle starts at about (-2.475, 2.475) and moves with its vertex by (2, 3) to about
    // (-0.475, 5.475).
    expectNearInSpline(after[0].first, Location2(before[0].first.x + 2, before[0].first.y + 3), 1e-12, "start handle");
    expectNearInSpline(after[3].second, Location2(before[3].second.x + 2, before[3].second.y + 3), 1e-12, "end handle");
    // The handles at the far ends must not change at all: automatic handles worked out afresh
    // would also move these and lose what a user had set.
    expectNearInSpline(after[0].second, before[0].second, 0.0, "far handle of edge 0");
    expectNearInSpline(after[1].first, before[1].first, 0.0, "edge 1");
    expectNearInSpline(after[3].first, before[3].first, 0.0, "far handle of edge 3");
    // Only the control points have followed the vertex. The sampled edges are out of date until
    // the curve is regenerated.
    EXPECT_TRUE(curve.isDirty());

    // Open: the first vertex has no edge arriving at it.
    auto open = splineThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    const auto openBefore = recordPoints(*open->getSplinePtr());
    open->setVertex(0, by);
    const auto openAfter = recordPoints(*open->getSplinePtr());
    // In a closed outline this handle would move too, as the last edge would arrive at vertex 0.
    // An open one must not wrap round from the first edge to the last.
    expectNearInSpline(openAfter[1].second, openBefore[1].second, 0.0, "the last edge's end handle");
    expectNearInSpline(openAfter[0].first, Location2(openBefore[0].first.x + 2, openBefore[0].first.y + 3), 1e-12, "first");
}

TEST(SplineOutline, AnOffsetScalesEachEdgesHandlesWithTheEdge)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    spline& curve = *poly->getSplinePtr();
    poly->offsetOutline(1.0);
    ASSERT_EQ(poly->numEdges(), 4);
    const double side = poly->getLine(0).getLength();
    // With an unchanged side the scale would be 1 and the checks below would pass without any
    // scaling.
    ASSERT_NE(side, 10.0) << "the offset changed nothing";
    for (const Line* edge : poly->getEdges()) {
        const CtrlPoints* record = curve.findCtrlPoints(edge);
        ASSERT_NE(record, nullptr);
        // 3.5 of 10 scaled with the edge, still along the diagonal.
        const Vector2 startHandle(edge->getEndPoint(STARTV), record->mP1);
        // The length follows the side that was measured, so the check holds for an offset either
        // way: a side of 12 gives 4.2, a side of 8 gives 2.8.
        EXPECT_NEAR(startHandle.length, 3.5 * side / 10.0, 1e-9);
        EXPECT_NEAR(std::fabs(startHandle.dx), std::sqrt(0.5), 1e-9);
    }
    // No regenerate() is called here: the offset itself has to leave the sampled edges running
    // through the new corners.
    EXPECT_TRUE(curvePassesThrough(curve, poly->getLine(0).getEndPoint(STARTV)));
}

TEST(SplineOutline, SnapsToTheCurvesEndsAndToItsNearestPoint)
{
    auto open = splineThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    const spline& curve = *open->getSplinePtr();
    SnapExtensionList extensions;
    Location2 found;
    // The point is sqrt(0.04 + 0.01) = 0.22 from the end (10, 10), within the 0.5 allowed.
    EXPECT_TRUE(curve.getSnapGeometry(0, Location2(9.8, 10.1), 0.5, extensions, found));
    expectNearInSpline(found, Location2(10, 10), 1e-12, "the end");
    EXPECT_EQ(extensions.size(), 1u);
    EXPECT_TRUE(curve.getSnapGeometry(0, Location2(0.1, -0.1), 0.5, extensions, found));
    expectNearInSpline(found, Location2(0, 0), 1e-12, "the start");
    // The distance here is 0, yet there is no snap: this kind of snap knows only the two ends of
    // the whole curve.
    EXPECT_FALSE(curve.getSnapGeometry(0, Location2(0, 10), 0.5, extensions, found)) << "an inner vertex";
    // On the curve: the nearest point of its sampled edges, which runs
    // through the middle vertex.
    EXPECT_TRUE(curve.getSnapGeometry(17, Location2(0.2, 10.2), 0.5, extensions, found));
    // The vertex (0, 10) lies on the curve, 0.28 from the point, so the nearest point can be no
    // farther away than that. The exact place depends on the sampling and is left open.
    EXPECT_LT(found.distanceTo(Location2(0.2, 10.2)), Location2(0, 10).distanceTo(Location2(0.2, 10.2)) + 1e-12);
    EXPECT_FALSE(curve.getSnapGeometry(17, Location2(20, 20), 0.5, extensions, found));
    EXPECT_FALSE(curve.getSnapGeometry(2, Location2(0, 0), 0.5, extensions, found));
}

TEST(SplineOutline, AHitIsMeasuredToTheCurveNotToTheStraightSides)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    auto plain = chain<polyLineS2>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    const auto measure = [](lobject& object) {
        FindInfo info(5.0);
        info.mPoint = Location2(5, -2);
        FindInfoResult result(&object);
        object.findHit(info, result);
        // Only the size of the distance is compared, not its sign.
        return std::fabs(result.mDistance);
    };
    const double toCurve = measure(*poly->getSplinePtr());
    EXPECT_NEAR(measure(*plain), 2.0, 1e-9);
    // The curve's lowest point at x = 5 is about -1.86, so the point at y = -2 is about 0.14 from
    // it but 2 from the straight side.
    ASSERT_LT(toCurve, 2.0) << "the curve bulges toward the point";
    EXPECT_DOUBLE_EQ(measure(*poly), toCurve);
}

TEST(SplineOutline, AMovedEndCarriesItsHandleAlong)
{
    auto open = splineThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    const auto before = recordPoints(*open->getSplinePtr());
    open->setEndPoint(1, Location2(12, 13), 0);
    auto after = recordPoints(*open->getSplinePtr());
    ASSERT_EQ(after.size(), 2u);
    expectNearInSpline(open->getLastLine()->getEndPoint(ENDV), Location2(12, 13), 1e-12, "the end");
    // The end went from (10, 10) to (12, 13), so its handle moves by the same (2, 3) and keeps its
    // length and direction.
    expectNearInSpline(after[1].second, Location2(before[1].second.x + 2, before[1].second.y + 3), 1e-12, "end handle");
    expectNearInSpline(after[0].first, before[0].first, 0.0, "start handle");
    open->setEndPoint(0, Location2(-1, 0), 0);
    after = recordPoints(*open->getSplinePtr());
    // The first list still serves for comparison, as moving the other end left the start handle
    // alone. This end moves by (-1, 0), so only x changes.
    expectNearInSpline(after[0].first, Location2(before[0].first.x - 1, before[0].first.y), 1e-12, "start handle");
    // The check below looks at the sampled edges, which are rebuilt here from the moved handles.
    open->getSplinePtr()->regenerate();
    EXPECT_TRUE(curvePassesThrough(*open->getSplinePtr(), Location2(-1, 0)));
}

// An edge that joined the polyline after its spline was made has no control
// points: fitting its segment gives it the default ones, and the curve runs
// on through its far vertex.
TEST(SplineOutline, FittingTheSegmentOfANewEdgeGivesItControlPointsAndExtendsTheCurve)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    spline& curve = *poly->getSplinePtr();
    ASSERT_EQ(recordPoints(curve).size(), 2u);
    poly->appendEdge(new Line(pvector(Location2(10, 10), Location2(10, 0))));
    const Line* added = &poly->getLine(2);
    // Control points are found by the edge they belong to. Appending an edge does not create any,
    // so code that looks them up has to expect null.
    EXPECT_EQ(curve.findCtrlPoints(added), nullptr);

    poly->updateSplineSegment(2);
    const CtrlPoints* record = curve.findCtrlPoints(added);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(recordPoints(curve).size(), 3u);
    EXPECT_FALSE(curve.isDirty());
    EXPECT_TRUE(curvePassesThrough(curve, Location2(10, 0)));
    // The start of the curve is still there: fitting the last segment adds to the samples and does
    // not replace the earlier ones.
    EXPECT_TRUE(curvePassesThrough(curve, Location2(0, 0)));

    // After an edit the curve is rebuilt.
    poly->setVertex(1, Vector2(Location2(0, 0), Location2(1, 1)));
    // setVertex only marks the curve as out of date. afterEdit does the rebuilding, so an edit has
    // to finish with it.
    EXPECT_TRUE(curve.isDirty());
    poly->afterEdit();
    EXPECT_FALSE(curve.isDirty());
}

TEST(SplineOutline, FittingASegmentNeedsASplinePolylineAndAnEdgeOfIt)
{
    auto poly = splineThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    auto plain = chain<polyLineS2>({{0, 0}, {0, 10}, {10, 10}}, false);
    struct Case {
        polyLineS2* poly;
        int32_t index;
        const char* check;
    };
    // The polyline has two edges, so 2 is the first index past the end and -1 the nearest one
    // below the range. The plain polyline gets a valid index, so that only the missing spline can
    // fail the check.
    for (const Case& c : {Case{plain.get(), 0, "isSpline()"}, Case{poly.get(), 2, "segment"},
                          Case{poly.get(), -1, "segment"}}) {
        try {
            c.poly->updateSplineSegment(c.index);
            ADD_FAILURE() << "no failed check " << c.check;
        } catch (const std::runtime_error& error) {
            // A failed check throws a runtime_error whose text contains the condition. Finding it
            // shows that the expected check failed and not some other one.
            EXPECT_NE(std::string(error.what()).find(c.check), std::string::npos) << error.what();
        }
    }
    // Without a spline an edit leaves the polyline as it was.
    const std::vector<uint8_t> before = bodyOf(*plain);
    // Comparing the written bytes covers everything the polyline stores, not just its vertices.
    plain->afterEdit();
    EXPECT_EQ(bodyOf(*plain), before);
}
