// 3D polylines: their stored forms of each version, joining, breaking, the
// joins made when they are registered, and the edit proxies that show them
// as 2D polylines in an edit plane.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLine3DObject.h"
#include "cad/PolyLine3DProxy.h"
#include "cad/picture.h"
#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/TovelView.h"
#include "edit/EditSurfaceData.h"
#include "model/FindInfo.h"
#include "model/ObjectReference.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/transform3.h"
#include "view3d/viewScene.h"
#include "CadStreamBytes.h"
#include "PictureTestSupport.h"
#include "RecordingContext.h"

namespace {

using cad_test::Bytes;

PolyLine3DObject* makePath(const std::vector<Location3>& points)
{
    auto* object = new PolyLine3DObject();
    object->setFromPoints(points);
    return object;
}

bool samePoint3(const Location3& a, const Location3& b, double tolerance = 0.0)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// The CAD part of a record of the version (the box in front before 1413).
Bytes cadPartOf(int32_t version)
{
    Bytes box;
    box.segment(version, 0, 0, 0, 1, 0);
    cad_test::CadPart part;
    part.leadingGeometry = box.get();
    Bytes bytes;
    bytes.append(cad_test::cadPart(version, part));
    return bytes;
}

void putPoint(Bytes& bytes, const Location3& p)
{
    bytes.f64(p.x).f64(p.y).f64(p.z);
}

void arcRecord(Bytes& bytes, const arc3& arc)
{
    putPoint(bytes, arc.start);
    putPoint(bytes, arc.end);
    putPoint(bytes, arc.centre);
    putPoint(bytes, arc.normal);
}

std::unique_ptr<PolyLine3DObject> readAt(int32_t version, const std::vector<uint8_t>& bytes, size_t* left = nullptr)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    auto object = std::make_unique<PolyLine3DObject>();
    object->read(in);
    if (left != nullptr) {
        *left = size_t(in.remaining());
    }
    return object;
}

std::vector<uint8_t> written(PolyLine3DObject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

} // namespace

TEST(PolyLine3DRecord, PointListsOfVersion1000GiveSegmentsClosedWhenTheLastPointIsTheFirst)
{
    const Location3 p0{0, 0, 1}, p1{10, 0, 2}, p2{10, 10, 3};
    struct Case {
        Location3 p3;
        bool closed;
    };
    for (const Case& c : {Case{p0, true}, Case{{0, 10, 4}, false}}) {
        Bytes bytes = cadPartOf(1000);
        bytes.i32(4);
        for (const Location3& p : {p0, p1, p2, c.p3}) {
            putPoint(bytes, p);
        }
        size_t left = 99;
        const auto object = readAt(1000, bytes.get(), &left);
        EXPECT_EQ(left, 0u) << "the record is read to its end";
        const PolyLine3DPath& path = object->getPath();
        ASSERT_EQ(path.segments.size(), 3u);
        const std::vector<Location3> expected{p0, p1, p2, c.p3};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(samePoint3(path.segments[i].start, expected[i])) << i;
            EXPECT_TRUE(samePoint3(path.segments[i].end, expected[i + 1])) << i;
            EXPECT_TRUE(path.segments[i].isVisible());
            EXPECT_FALSE(path.segments[i].hasArc());
        }
        EXPECT_EQ(path.isClosed(), c.closed);
    }
}

TEST(PolyLine3DRecord, TheArcTableOfVersion1054NamesSegmentsAndAnIndexBeyondThemIsReportedAndSkipped)
{
    const Location3 p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 5, 0};
    const arc3 half({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 1});
    const arc3 stray({9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {0, 0, 1});
    Bytes bytes = cadPartOf(1054);
    bytes.i32(3);
    for (const Location3& p : {p0, p1, p2}) {
        putPoint(bytes, p);
    }
    bytes.u8(0); // open
    bytes.i32(2);
    bytes.i32(0);
    arcRecord(bytes, half);
    bytes.i32(7);
    arcRecord(bytes, stray);
    testing_support::ReportWatch watch;
    size_t left = 99;
    const auto object = readAt(1054, bytes.get(), &left);
    EXPECT_EQ(left, 0u);
    const std::vector<MessageRecord> reports = watch.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 272011607);
    EXPECT_NE(reports[0].extra.find("names segment 7"), std::string::npos) << reports[0].extra;
    const PolyLine3DPath& path = object->getPath();
    ASSERT_EQ(path.segments.size(), 2u);
    ASSERT_TRUE(path.segments[0].hasArc());
    EXPECT_TRUE(*path.segments[0].arc == half);
    EXPECT_FALSE(path.segments[1].hasArc());
    EXPECT_FALSE(path.isClosed());
}

TEST(PolyLine3DRecord, TheNewestLayoutReadsBackEqualWithArcsFlagsAndTheClosedFlag)
{
    PolyLine3DObject source;
    source.setFromPoints({{0, 0, 0}, {2, 0, 0}, {2, 4, 1}, {0, 0, 0}});
    source.getPath().segments[0].arc = std::make_unique<arc3>(arc3({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    source.setVisible(1, false);
    source.setClosed(true);
    const std::vector<uint8_t> bytes = written(source);
    size_t left = 99;
    const auto back = readAt(kVersionNewest, bytes, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(back->isSameGeometry(source));
    EXPECT_TRUE(back->isClosed());
    EXPECT_TRUE(back->isVisible(0));
    EXPECT_FALSE(back->isVisible(1));
    ASSERT_TRUE(back->hasArc(0));
    EXPECT_FALSE(back->hasArc(2));
}

TEST(PolyLine3DRecord, DamagedAndTruncatedRecordsAreRefusedWithAStreamError)
{
    PolyLine3DObject source;
    source.setFromPoints({{0, 0, 0}, {2, 0, 0}, {2, 4, 1}});
    const std::vector<uint8_t> good = written(source);
    const size_t cad = good.size() - (4 + 2 * PolyLine3DSegment::kStoredSizeStraight + 1);
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Damage damages[] = {
        {"a negative segment count", cad + 3, 0x80},
        {"a segment count beyond the record", cad + 1, 0x40},
        {"an arc mark that is neither 0 nor 1", cad + 4 + 48, 2},
        {"a closed flag that is neither 0 nor 1", good.size() - 1, 7},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes = good;
        bytes[damage.at] = damage.value;
        auto target = std::make_unique<PolyLine3DObject>();
        target->setFromPoints({{5, 5, 5}, {6, 6, 6}});
        memoryBufferIOStream in(bytes);
        try {
            target->read(in);
            ADD_FAILURE() << damage.what << " was read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData) << damage.what;
        }
        // The path is replaced only by a complete one.
        ASSERT_EQ(target->getPath().segments.size(), 1u) << damage.what;
        EXPECT_TRUE(samePoint3(target->getPath().segments[0].start, {5, 5, 5})) << damage.what;
    }
    for (size_t keep = cad; keep < good.size(); ++keep) {
        memoryBufferIOStream in(std::vector<uint8_t>(good.begin(), good.begin() + long(keep)));
        PolyLine3DObject target;
        EXPECT_THROW(target.read(in), baseIOStream::exception) << keep;
    }
}

TEST(PolyLine3DJoin, JoiningAPolylineToItselfClosesIt)
{
    std::unique_ptr<PolyLine3DObject> object(makePath({{0, 0, 0}, {4, 0, 1}, {4, 4, 2}, {0.5, 0, 0}}));
    ASSERT_TRUE(object->joinEnds(1, *object, 0));
    EXPECT_TRUE(object->isClosed());
    ASSERT_EQ(object->getPath().segments.size(), 3u);
    EXPECT_TRUE(samePoint3(object->getPath().segments.back().end, object->getPath().segments.front().start));
    EXPECT_FALSE(object->joinEnds(2, *object, 0)) << "ends other than 0 and 1 fail";
}

TEST(PolyLine3DJoin, BreakingOpensAClosedPathAtTheVertexAndSplitsAnOpenOne)
{
    picture objects;
    PolyLine3DObject* closed =
        poly_test::placed(objects, makePath({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 2}, {0, 0, 0}}));
    closed->setClosed(true);
    ASSERT_EQ(closed->breakAt(2), closed);
    EXPECT_FALSE(closed->isClosed());
    ASSERT_EQ(closed->getPath().segments.size(), 4u);
    EXPECT_TRUE(samePoint3(closed->getVertex(0), {4, 4, 1})) << "the path now starts at vertex 2";
    EXPECT_TRUE(samePoint3(closed->getVertex(4), {4, 4, 1}));
    EXPECT_EQ(poly_test::countObjects(objects), 1);

    PolyLine3DObject* open = poly_test::placed(objects, makePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}}));
    PolyLine3DObject* head = open->breakAt(1);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head, open);
    EXPECT_EQ(poly_test::countObjects(objects), 3) << "the copy joins the same picture";
    EXPECT_EQ(head->getPicture(), &objects);
    ASSERT_EQ(head->getPath().segments.size(), 1u);
    ASSERT_EQ(open->getPath().segments.size(), 2u);
    EXPECT_TRUE(samePoint3(head->getVertex(1), {1, 0, 0}));
    EXPECT_TRUE(samePoint3(open->getVertex(0), {1, 0, 0}));
    EXPECT_EQ(open->breakAt(0), nullptr);
    EXPECT_EQ(open->breakAt(2), nullptr);

    PolyLine3DObject loose;
    loose.setFromPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(loose.breakAt(1), nullptr) << "an object in no picture does not break";
}

// The object registered survives its join; the neighbour it took in is
// gone from the picture (AddressSanitizer would see it touched again).
TEST(PolyLine3DJoin, RegisteringJoinsAtTheEndsAndTheRegisteredObjectSurvives)
{
    Document document;
    plan floor(&document);
    picture& objects = floor.getPicture();
    PolyLine3DObject* neighbour = poly_test::placed(objects, makePath({{-5, 0, 3}, {0, 0, 3}}));
    PolyLine3DObject* far = poly_test::placed(objects, makePath({{10, 10, 0}, {10, 0, 5}}));
    // Meets the neighbour's end in plan at another height, and the far
    // one's end in plan at its height.
    PolyLine3DObject* drawn = poly_test::placed(objects, makePath({{0, 0, 1}, {10, 0, 5}}));
    (void)neighbour;
    (void)far;
    drawn->registerWithDocument(&floor, false);
    EXPECT_EQ(poly_test::countObjects(objects), 1) << "both neighbours were taken in";
    ASSERT_EQ(objects.getObjectList().getAt(drawn->getPictureIndex()), drawn);
    // The chain as the far neighbour's join at its end makes it.
    const std::vector<Location3> expected{{10, 10, 0}, {10, 0, 5}, {0, 0, 3}, {-5, 0, 3}};
    ASSERT_EQ(drawn->getPath().segments.size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(samePoint3(drawn->getVertex(i), expected[i])) << i;
    }
    EXPECT_FALSE(drawn->isClosed());
}

TEST(PolyLine3DJoin, RegisteringWithTheSkipFlagJoinsNothing)
{
    Document document;
    plan floor(&document);
    picture& objects = floor.getPicture();
    poly_test::placed(objects, makePath({{-5, 0, 3}, {0, 0, 3}}));
    PolyLine3DObject* drawn = poly_test::placed(objects, makePath({{0, 0, 3}, {10, 0, 5}}));
    drawn->registerWithDocument(&floor, true);
    EXPECT_EQ(poly_test::countObjects(objects), 2);
}

TEST(PolyLine3DProxy, AnInsertedEdgeTakesTheNeighbouringDepthsAndKeepsThemAfterTheWriteBack)
{
    // A path in a tilted plane: the proxy of segment 0 edits in that plane.
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 0}, {4, 0, 2}, {8, 0, 4}});
    object.setVisible(1, false);
    PolyLine3DEditPlane plane;
    plane.origin = {0, 0, 0};
    plane.xAxis = {1, 0, 0};
    plane.yAxis = {0, 0, 1};
    plane.normal = {0, -1, 0};
    {
        PolyLine3DProxy proxy(object, plane);
        ASSERT_EQ(proxy.numEdges(), 2);
        EXPECT_EQ(proxy.getDepths(), (std::vector<double>{0, 0, 0, 0}));
        EXPECT_EQ(proxy.getLine(1).getLineFlags() & Line::kLineFlag0, Line::kLineFlag0)
            << "an invisible segment is a marked edge";
        // Depths that differ per end show which ones the new edge takes.
        const_cast<std::vector<double>&>(proxy.getDepths()) = {1, 2, 3, 4};
        auto* inserted = new Line(pvector(Location2(4, 2), Location2(6, 3)));
        ASSERT_EQ(proxy.insertEdge(inserted, 1), 1);
        EXPECT_EQ(proxy.getDepths(), (std::vector<double>{1, 2, 2, 3, 3, 4}));
        auto* atStart = new Line(pvector(Location2(-2, -1), Location2(0, 0)));
        proxy.insertEdge(atStart, 0);
        EXPECT_EQ(proxy.getDepths(), (std::vector<double>{1, 1, 1, 2, 2, 3, 3, 4}));
        auto* atEnd = new Line(pvector(Location2(8, 4), Location2(9, 5)));
        proxy.insertEdge(atEnd, 4);
        EXPECT_EQ(proxy.getDepths(), (std::vector<double>{1, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
    }
    // Written back: plane y is world z, depth d is world y = -d.
    const PolyLine3DPath& path = object.getPath();
    ASSERT_EQ(path.segments.size(), 5u);
    EXPECT_TRUE(samePoint3(path.segments[2].start, {4, -2, 2}, 1e-12)) << "the inserted edge starts at depth 2";
    EXPECT_TRUE(samePoint3(path.segments[2].end, {4, -3, 2}, 1e-12))
        << "and ends where the next edge starts, at depth 3";
    EXPECT_TRUE(path.segments[0].isVisible());
    EXPECT_FALSE(path.segments[1].isVisible()) << "the old segment at that index was invisible";
    EXPECT_TRUE(path.segments[2].isVisible());
    for (size_t i = 0; i + 1 < path.segments.size(); ++i) {
        EXPECT_TRUE(samePoint3(path.segments[i].end, path.segments[i + 1].start)) << i;
    }
}

TEST(PolyLine3DProxy, AClosedProxyWrapsTheDepthsAndStaysClosedAndSurplusDepthsAreDropped)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 0, 1}});
    object.setClosed(true);
    {
        PolyLine3DProxy proxy(object, 0);
        EXPECT_TRUE(proxy.isClosed());
        const_cast<std::vector<double>&>(proxy.getDepths()) = {1, 2, 3, 4, 5, 6};
        proxy.insertEdge(new Line(pvector(Location2(0, 0), Location2(1, 1))), 0);
        EXPECT_EQ(proxy.getDepths(), (std::vector<double>{6, 1, 1, 2, 3, 4, 5, 6}));
        proxy.deleteEdge(&proxy.getLine(3));
        proxy.deleteEdge(&proxy.getLine(2));
    }
    const PolyLine3DPath& path = object.getPath();
    EXPECT_EQ(path.segments.size(), 2u) << "deleting edges shortens the path";
    EXPECT_TRUE(path.isClosed());
    EXPECT_TRUE(samePoint3(path.segments.back().end, path.segments.front().start));
}

TEST(PolyLine3DProxy, AConstProxyNeverChangesItsSource)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 1}, {4, 0, 1}, {4, 4, 1}});
    const PolyLine3DPath before = object.getPath();
    {
        PolyLine3DProxyConst proxy(object, 0);
        proxy.deleteEdge(&proxy.getLine(1));
        EXPECT_EQ(proxy.numEdges(), 1);
    }
    EXPECT_TRUE(object.getPath() == before);
    EXPECT_EQ(object.getPath().segments.size(), 2u);
}

TEST(PolyLine3DEditPlane, TheEditPlaneOfASegmentHoldsItAndItsNeighbourAndFacesTheViewer)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 5}, {4, 0, 5}, {4, 4, 5}});
    const auto plane = object.makeEditSurface(1);
    ASSERT_TRUE(plane.has_value());
    EXPECT_TRUE(samePoint3(plane->normal, {0, 0, 1}));
    EXPECT_TRUE(samePoint3(plane->origin, {0, 0, 5}));
    EXPECT_TRUE(samePoint3(plane->xAxis, {1, 0, 0}));
    PolyLine3DObject upright;
    upright.setFromPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}});
    const auto wall = upright.makeEditSurface(0);
    ASSERT_TRUE(wall.has_value());
    EXPECT_TRUE(samePoint3(wall->normal, {0, -1, 0}, 1e-15)) << "square to the segment and its neighbour";
    EXPECT_TRUE(samePoint3(wall->xAxis, {1, 0, 0}, 1e-15));
    EXPECT_FALSE(PolyLine3DObject().makeEditSurface(0).has_value());
}

TEST(PolyLine3DEditPlane, AnEditSurfaceGivesTheSamePlaneAsTheEditPlaneItWasMadeFrom)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 0}, {4, 0, 2}, {8, 0, 4}});
    PolyLine3DEditPlane plane;
    plane.origin = {1, 2, 3};
    plane.xAxis = {1, 0, 0};
    plane.yAxis = {0, 0, 1};
    plane.normal = {0, -1, 0};
    PolyLine3DProxyConst fromPlane(object, plane);
    PolyLine3DProxyConst fromSurface(object, toSurface(plane));
    ASSERT_EQ(fromSurface.numEdges(), 2);
    EXPECT_EQ(fromSurface.getDepths(), fromPlane.getDepths());
    EXPECT_EQ(fromPlane.getDepths(), (std::vector<double>{2, 2, 2, 2}));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(fromSurface.getLine(i).getEndPoint(STARTV).isClose(fromPlane.getLine(i).getEndPoint(STARTV), 4))
            << i;
    }
}

TEST(PolyLine3DDraw, SegmentsDrawAsPlanLinesAndArcsByTheirChords)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 5}, {4, 0, 7}, {4, 4, 9}});
    // Half a turn about (4, 2) in the plane z = 7: 24 chords of 7.5 degrees.
    object.getPath().segments[1].arc =
        std::make_unique<arc3>(arc3({4, 0, 7}, {4, 4, 7}, {4, 2, 7}, {0, 0, 1}));
    object.getPath().segments[1].end = {4, 4, 7};
    cad_test::RecordingContext context;
    object.drawObject(context);
    ASSERT_EQ(context.lines.size(), 1u + 24u);
    EXPECT_TRUE(context.lines[0].from == Location2(0, 0) && context.lines[0].to == Location2(4, 0));
    for (size_t i = 1; i < context.lines.size(); ++i) {
        EXPECT_NEAR(context.lines[i].to.distanceTo(Location2(4, 2)), 2.0, 1e-12) << i;
        EXPECT_GE(context.lines[i].to.x, 4.0 - 1e-12) << "counter-clockwise about +z from (4, 0) runs through x > 4";
    }
}

TEST(PolyLine3DHit, ThePickTakesTheSegmentNearestTheViewerAmongThoseWithinTheTolerance)
{
    // Segments 0 and 2 cross the same plan point, segment 2 higher up.
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 1}, {10, 0, 1}, {10, 5, 4}, {5, -5, 4}});
    struct Case {
        Location2 pick;
        int32_t index;
        double distance;
    };
    const Case cases[] = {
        {{7.5, 0.0}, 2, 0.0},  // both cross here: the higher wins
        {{2.0, 0.5}, 0, -0.5}, // only segment 0, on its left (signed)
        {{10.0, 2.5}, 1, 0.0},
        {{2.0, 3.0}, -1, 0.0}, // beyond the tolerance of every segment
        {{-1.5, 0.0}, -1, 0.0}, // beyond the end of segment 0
    };
    for (const Case& c : cases) {
        FindInfo info(1.0);
        info.mPoint = c.pick;
        FindInfoResult result(&object);
        object.findHit(info, result);
        EXPECT_EQ(result.mIndex, c.index) << c.pick.x << "," << c.pick.y;
        if (c.index >= 0) {
            EXPECT_EQ(result.mPart, 2);
            const auto* surface = dynamic_cast<const Polyline3DEditSurfaceData*>(result.mData.get());
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->getSegmentIndex(), c.index);
            EXPECT_NEAR(result.mDistance, c.distance, 1e-12) << c.pick.x << "," << c.pick.y;
        } else {
            EXPECT_GT(result.mDistance, 1.0);
        }
    }
}

TEST(PolyLine3DProxy, AnEdgeOffsetInItsEditPlaneIsWrittenBackAtTheSameHeight)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}});
    const pvector before = object.getEdgeBox(1);
    EXPECT_NEAR(before.getLength(), 10.0, 1e-12);
    object.offsetEdge(1, 2.0);
    const PolyLine3DPath& path = object.getPath();
    ASSERT_EQ(path.segments.size(), 2u);
    for (const PolyLine3DSegment& segment : path.segments) {
        EXPECT_NEAR(segment.start.z, 3.0, 1e-12);
        EXPECT_NEAR(segment.end.z, 3.0, 1e-12);
    }
    EXPECT_NEAR(std::fabs(path.segments[1].start.x - 10.0), 2.0, 1e-12) << "the edge moved square to itself";
    EXPECT_NEAR(path.segments[1].start.x, path.segments[1].end.x, 1e-12);
    EXPECT_TRUE(samePoint3(path.segments[0].end, path.segments[1].start, 1e-12));
    EXPECT_EQ(object.offsetEdge(5, 1.0), -1);

    object.getPath().segments[0].arc = std::make_unique<arc3>(arc3({0, 0, 3}, {12, 0, 3}, {6, 0, 3}, {0, 0, 1}));
    EXPECT_FALSE(object.edgeQuery(0, 0));
    EXPECT_TRUE(object.edgeQuery(1, 0));
    EXPECT_FALSE(object.edgeQuery(2, 0));
    EXPECT_EQ(object.getEdge(0), nullptr);
    EXPECT_FALSE(object.hasArc(0)) << "straightened";
}

TEST(PolyLine3DJoin, TheBreakToolSplitsASegmentAtThePickAndBreaksAtAVertex)
{
    picture objects;
    PolyLine3DObject* object = poly_test::placed(objects, makePath({{0, 0, 0}, {10, 0, 10}, {10, 10, 10}}));
    object->setVisible(0, false);
    FindInfo inside(0.5);
    inside.mPoint = Location2(2.5, 0.1);
    ASSERT_EQ(object->breakAtPick(inside), object);
    ASSERT_EQ(object->getPath().segments.size(), 3u);
    EXPECT_TRUE(samePoint3(object->getVertex(1), {2.5, 0, 2.5}, 1e-12)) << "the same fraction in space";
    EXPECT_FALSE(object->isVisible(1)) << "the new segment keeps the visibility";

    FindInfo atVertex(0.5);
    atVertex.mPoint = Location2(10, 0);
    PolyLine3DObject* head = object->breakAtPick(atVertex);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(poly_test::countObjects(objects), 2);
    EXPECT_EQ(head->getPath().segments.size(), 2u);
    EXPECT_EQ(object->getPath().segments.size(), 1u);

    FindInfo miss(0.5);
    miss.mPoint = Location2(5, 5);
    EXPECT_EQ(object->breakAtPick(miss), nullptr);
}

TEST(PolyLine3DProxy, AProxyOfAnObjectInAPictureJoinsNoListAndLeavesThePictureAsItWas)
{
    Document document;
    plan floor(&document);
    picture& objects = floor.getPicture();
    PolyLine3DObject* object = poly_test::placed(objects, makePath({{0, 0, 2}, {6, 0, 2}, {6, 6, 2}}));
    {
        PolyLine3DProxy proxy(*object, 0);
        EXPECT_EQ(proxy.getPicture(), &objects) << "the proxy takes the source's picture as owner";
        proxy.offsetEdge(0, 1.0, nullptr);
    }
    EXPECT_EQ(poly_test::countObjects(objects), 1);
    EXPECT_EQ(objects.getObjectList().getAt(object->getPictureIndex()), object);
    ASSERT_EQ(object->getPath().segments.size(), 2u);
    EXPECT_NEAR(std::fabs(object->getVertex(0).y), 1.0, 1e-12) << "the edit was written back";
    EXPECT_NEAR(object->getVertex(0).z, 2.0, 1e-12);
}

TEST(PolyLine3DProxy, EndPointEditsWorkInTheEditPlaneOfTheEndSegmentAndKeepTheChain)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}});
    EXPECT_TRUE(object.canEditEdges());
    EXPECT_TRUE(object.canMoveEnds());
    EXPECT_TRUE(object.canCurveEdges());
    EXPECT_TRUE(object.canStraightenEdges());

    const Location2 start = object.getEndPoint(0);
    const Location2 end = object.getEndPoint(1);
    EXPECT_NEAR(start.x, 0.0, 1e-12);
    EXPECT_NEAR(start.y, 0.0, 1e-12);
    EXPECT_NEAR(end.x, 10.0, 1e-12);
    EXPECT_NEAR(end.y, 10.0, 1e-12);

    object.setEndPoint(0, Location2(-2, 0), 0);
    EXPECT_TRUE(samePoint3(object.getVertex(0), {-2, 0, 3}, 1e-12));
    EXPECT_EQ(object.endEdgeOperation(0, 1, Location2(10, 12), 0), &object);
    EXPECT_TRUE(samePoint3(object.getVertex(2), {10, 12, 3}, 1e-12));
    object.setEndEdge(0, Location2(1, 1), Location2(4, 1));
    const PolyLine3DPath& path = object.getPath();
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_TRUE(samePoint3(path.segments[0].start, {1, 1, 3}, 1e-12));
    EXPECT_TRUE(samePoint3(path.segments[0].end, path.segments[1].start, 0.0)) << "the chain stays joined";

    // A sloped end moves in its own plane: along the plane's x axis, at
    // the same depth.
    PolyLine3DObject sloped;
    sloped.setFromPoints({{0, 0, 0}, {10, 0, 5}, {10, 10, 5}});
    const PolyLine3DEditPlane plane = sloped.makeEditSurface(1).value();
    const Location3 oldEnd = sloped.getVertex(2);
    const Location3 oldMiddle = sloped.getVertex(1);
    const Location2 q = sloped.getEndPoint(1);
    sloped.setEndPoint(1, Location2(q.x + 1.0, q.y), 0);
    const Location3 moved = sloped.getVertex(2).difference(oldEnd);
    EXPECT_TRUE(samePoint3(moved, plane.xAxis, 1e-9));
    EXPECT_TRUE(samePoint3(sloped.getVertex(1), oldMiddle, 1e-9)) << "the rest of the path stays";

    // Edits of indices the path does not have change nothing.
    const PolyLine3DPath before = sloped.getPath();
    sloped.edgeOperation(7, 0);
    EXPECT_FALSE(sloped.insertVertex(-1, Location2(0, 0)));
    EXPECT_FALSE(sloped.edgeOperation2(9, 0));
    EXPECT_EQ(sloped.curveEdge(4), nullptr);
    EXPECT_EQ(sloped.getEdgeBox(3, 0).getLength(), 0.0);
    EXPECT_TRUE(sloped.getPath() == before);
    PolyLine3DObject empty;
    empty.setEndPoint(1, Location2(1, 1), 0);
    EXPECT_EQ(empty.endEdgeOperation(0, 0, Location2(1, 1), 0), &empty);
    EXPECT_EQ(empty.numEdges(), 0);
}

TEST(PolyLine3DProxy, TheEndFormsOfTheEdgeQueriesAndStraighteningTakeTheFirstOrTheLastSegment)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    object.getPath().segments[2].arc = std::make_unique<arc3>(arc3({10, 10, 0}, {0, 10, 0}, {5, 10, 0}, {0, 0, 1}));
    struct Case {
        bool atEnd;
        bool straight;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        EXPECT_EQ(object.edgeQueryAtEnd(99, 0, c.atEnd), c.straight) << c.atEnd;
    }
    EXPECT_EQ(object.getEdgeAtEnd(0, false), nullptr);
    EXPECT_TRUE(object.hasArc(2)) << "the first segment was straightened, not the last";
    EXPECT_EQ(object.getEdgeAtEnd(0, true), nullptr);
    EXPECT_FALSE(object.hasArc(2));
    EXPECT_TRUE(object.edgeQueryAtEnd(0, 0, true));
    PolyLine3DObject empty;
    EXPECT_FALSE(empty.edgeQueryAtEnd(0, 0, false));
    EXPECT_FALSE(empty.edgeQueryAtEnd(0, 0, true));
}

TEST(PolyLine3DHit, TheNearestSegmentNamesTheEditSurfaceAndAPickNamesTheSegmentForTheEdit)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 1}, {10, 0, 1}, {10, 5, 4}, {5, -5, 4}});
    struct Case {
        Location3 point;
        int32_t index;
    };
    const Case cases[] = {
        {{3, -1, 1}, 0},
        {{11, 2, 2.5}, 1},
        {{6, -4, 4}, 2},
        {{10, 0, 1}, 0}, // on the vertex of segments 0 and 1: the first
    };
    Document document;
    plan floor(&document);
    for (const Case& c : cases) {
        const Polyline3DEditSurfaceData surface = object.closestPoint(&floor, c.point);
        EXPECT_EQ(surface.getSegmentIndex(), c.index) << c.point.x << "," << c.point.y;
        EXPECT_EQ(surface.getPlan(), &floor);
    }
    EXPECT_EQ(PolyLine3DObject().closestPoint(nullptr, {0, 0, 0}).getSegmentIndex(), -1);

    FindInfo onBoth(1.0);
    onBoth.mPoint = Location2(7.5, 0.0);
    EXPECT_EQ(object.getEditInfo(onBoth), 2) << "the higher of the two crossing segments";
    FindInfo miss(1.0);
    miss.mPoint = Location2(2.0, 3.0);
    EXPECT_EQ(object.getEditInfo(miss), -1);
}

TEST(PolyLine3DProxy, AReferenceNamesAnEdgeByIndexAndAMissingEdgeIsReportedAsFailed)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 1}, {10, 0, 1}, {10, 5, 4}});
    struct Case {
        int32_t subIndex;
        bool failed;
        Location2 start;
        Location2 end;
    };
    const Case cases[] = {
        {0, false, {0, 0}, {10, 0}},
        {1, false, {10, 0}, {10, 5}},
        {2, true, {0, 0}, {0, 1}},
        {-1, true, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        ObjectReference record;
        record.subIndex = c.subIndex;
        bool failed = !c.failed;
        const pvector line = object.resolveReference(record, failed);
        EXPECT_EQ(failed, c.failed) << c.subIndex;
        const Location2 start = line.getStart();
        const Location2 end = c.failed ? Location2(start.x + line.getVector().dx, start.y + line.getVector().dy)
                                       : line.getEndPoint(ENDV);
        EXPECT_NEAR(start.x, c.start.x, 1e-12) << c.subIndex;
        EXPECT_NEAR(start.y, c.start.y, 1e-12) << c.subIndex;
        EXPECT_NEAR(end.x, c.end.x, 1e-12) << c.subIndex;
        EXPECT_NEAR(end.y, c.end.y, 1e-12) << c.subIndex;
        if (c.failed) {
            EXPECT_EQ(line.getLength(), 0.0);
        }
        const pvector plain = static_cast<const lobject&>(object).resolveReference(record);
        EXPECT_NEAR(plain.getLength(), line.getLength(), 0.0);
    }

    // The edit proxy the object hands out shows every segment in the plane
    // of its first one, and leaves the object as it was.
    const PolyLine3DPath before = object.getPath();
    {
        std::unique_ptr<PolyLine3DProxyConst> proxy = object.makeEditProxy();
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->numEdges(), 2);
        const Polyline3DEditSurfaceData surface(nullptr, 1);
        EXPECT_EQ(proxy->numEdgesOnSurface(&surface), 2) << "every edge on the edit's own surface";
        EXPECT_EQ(&proxy->getSource(), &object);
        const PolyLine3DEditPlane plane = object.makeEditSurface(0).value();
        const Location3 inPlane = makeEditPlaneTransform(plane).transformPoint(object.getVertex(1));
        const Location2 corner = proxy->getLine(1).getStart();
        EXPECT_NEAR(corner.x, inPlane.x, 1e-9);
        EXPECT_NEAR(corner.y, inPlane.y, 1e-9);
    }
    EXPECT_TRUE(object.getPath() == before);
}

namespace {

// A floor of a document with plan defaults, shown by a view that asks for
// end marks.
struct DimensionedFloor {
    DimensionedFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        view.setBasePlanPtr(&floor);
        view.setPickTolerance(0.5);
        setEndMarks(true);
        document.getGenInfo()->setDisplayOption(kDimensionPointsBit, false);
    }
    // The display option numbers of the view's dimension points and end
    // marks (bits 0x2000 and 0x4000 of its first option word).
    static constexpr int kDimensionPointsBit = 13;
    static constexpr int kEndMarksBit = 14;
    void setEndMarks(bool on) { document.getGenInfo()->setDisplayOption(kEndMarksBit, on); }

    Document document;
    plan floor{&document};
    TovelView view;
};

class FeedbackPolyLine3D : public PolyLine3DObject {
public:
    void drawEditFeedback(edit&, bool shown) override { calls.push_back(shown); }
    std::vector<bool> calls;
};

} // namespace

TEST(PolyLine3DDimensions, TheProjectedEdgesOfferPointsAndMarksInTheObjectsName)
{
    DimensionedFloor floor;
    PolyLine3DObject* object =
        poly_test::placed(floor.floor.getPicture(), makePath({{0, 0, 2}, {4, 0, 5}, {4, 3, 5}}));
    dimenLine dimension(&floor.document, nullptr);
    dimension.setBaseSegment(pvector(Location2(4, -1), Location2(4, 5)));
    object->addDimensionPoints(dimension, floor.view);
    ASSERT_GT(dimension.getPointCount(), 0);
    for (int32_t i = 0; i < dimension.getPointCount(); ++i) {
        const DimensionPoint& entry = dimension.getPoint(i);
        EXPECT_EQ(entry.object, object) << i;
        EXPECT_EQ(entry.owner, object) << i;
        EXPECT_NEAR(entry.point.x, 4.0, 1e-12) << "the vertices on the line, seen in plan";
    }
    floor.setEndMarks(false);
    dimenLine quiet(&floor.document, nullptr);
    quiet.setBaseSegment(dimension.getBaseSegment());
    object->addDimensionPoints(quiet, floor.view);
    EXPECT_EQ(quiet.getPointCount(), 0) << "the view asks for neither";

    dimenLine across(&floor.document, nullptr);
    across.setBaseSegment(pvector(Location2(-1, -2), Location2(6, -2)));
    std::vector<dimenMark> marks;
    object->getDimensionMarks(across, marks);
    ASSERT_EQ(marks.size(), 4u) << "the start and end marks of each edge";
    for (const dimenMark& mark : marks) {
        EXPECT_EQ(mark.object, object);
        Location2 point;
        ASSERT_TRUE(object->getAttachPoint(point, across, mark));
        const Location3 vertex = object->getVertex(size_t(mark.mLegacySubIndex) + (mark.kind == 105 ? 1 : 0));
        EXPECT_NEAR(point.x, vertex.x, 1e-12) << mark.mLegacySubIndex << " " << mark.kind;
        EXPECT_NEAR(point.y, vertex.y, 1e-12) << mark.mLegacySubIndex << " " << mark.kind;
    }
    EXPECT_EQ(marks[0].mLegacySubIndex, 0);
    EXPECT_EQ(marks[1].mLegacySubIndex, 0);
    EXPECT_EQ(marks[2].mLegacySubIndex, 1);
    EXPECT_EQ(marks[3].kind, dimenLine::kEndMark);
    // A mark that names no edge is placed by the edge whose point lies
    // nearest its own.
    dimenMark loose = marks[3];
    loose.mLegacySubIndex = -1;
    loose.point = Location2(4.1, 2.9);
    Location2 point;
    ASSERT_TRUE(object->getAttachPoint(point, across, loose));
    EXPECT_NEAR(point.y, 3.0, 1e-12);
}

TEST(PolyLine3DDimensions, TheEditFeedbackTakesThePlanDefaultsAndAnEditWithoutThemIsAFault)
{
    DimensionedFloor floor;
    FeedbackPolyLine3D object;
    object.setFromPoints({{0, 0, 0}, {4, 0, 1}});
    {
        edit controller(floor.view);
        object.drawDimensionEditFeedback(controller);
        floor.document.getGenInfo()->getTempDimenDefaults().setShown(false);
        object.drawDimensionEditFeedback(controller);
    }
    EXPECT_EQ(object.calls, (std::vector<bool>{true, false}));

    Document bare;
    TovelView view;
    view.setDocument(&bare);
    edit controller(view);
    try {
        object.drawDimensionEditFeedback(controller);
        ADD_FAILURE() << "no fault";
    } catch (const VixException& fault) {
        EXPECT_EQ(fault.getCode(), kVixNullPointer);
    }
    EXPECT_EQ(object.calls.size(), 2u);
}

TEST(PolyLine3DSnap, EndsMidpointsAndNearestPointsOfTheSegmentsSeenInPlan)
{
    PolyLine3DObject object;
    object.setFromPoints({{0, 0, 0}, {10, 0, 4}, {10, 10, 4}});
    SnapExtensionList extensions;
    struct Case {
        int32_t kind;
        Location2 point;
        bool found;
        Location2 result;
    };
    const Case cases[] = {
        {0, {9.7, 0.3}, true, {10, 0}},
        {0, {0.2, -0.2}, true, {0, 0}},
        {0, {5, 0.2}, false, {}},
        {1, {5.3, 0.1}, true, {5, 0}},
        {1, {10.2, 5.1}, true, {10, 5}},
        {17, {3, 0.4}, true, {3, 0}},
        {17, {10.3, 7}, true, {10, 7}},
        {17, {-0.4, 0}, true, {0, 0}}, // clamped to the segment
        {17, {5, 3}, false, {}},
        {2, {10, 0}, false, {}}, // no other kind
    };
    for (const Case& c : cases) {
        Location2 result(-99, -99);
        EXPECT_EQ(object.getSnapGeometry(c.kind, c.point, 0.5, extensions, result), c.found) << c.kind;
        if (c.found) {
            EXPECT_NEAR(result.x, c.result.x, 1e-12) << c.kind << " " << c.point.x;
            EXPECT_NEAR(result.y, c.result.y, 1e-12) << c.kind << " " << c.point.y;
        }
    }
    // An arc's midpoint lies on the arc.
    PolyLine3DObject curved;
    curved.setFromPoints({{0, 0, 0}, {10, 0, 0}});
    curved.getPath().segments[0].arc = std::make_unique<arc3>(arc3({0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {0, 0, 1}));
    Location2 middle;
    ASSERT_TRUE(curved.getSnapGeometry(1, Location2(5, -5.2), 0.5, extensions, middle));
    EXPECT_NEAR(std::hypot(middle.x - 5.0, middle.y), 5.0, 1e-9);
    EXPECT_NEAR(middle.x, 5.0, 1e-9);
}

// As a plan polyline the path is seen through the plan's 3D transform: a
// scene looking along +y maps (x, y, z) to (x, z); without a plan, or in a
// plan without one, it is the plan view of the path.
TEST(PolyLine3DConversion, ThePolylineIsThePathSeenThroughThePlansTransform)
{
    std::unique_ptr<PolyLine3DObject> object(makePath({{0, 0, 0}, {4, 2, 5}, {4, 7, 9}}));
    Document document;
    viewScene scene(&document, nullptr);
    transform3 front;
    front.setMatrix({1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1});
    scene.setSceneTransform(front);
    plan floor(&document);
    struct Case {
        const char* what;
        const basePlan* plan;
        std::vector<Location2> starts;
    };
    const Case cases[] = {
        {"no plan", nullptr, {{0, 0}, {4, 2}}},
        {"a floor plan", &floor, {{0, 0}, {4, 2}}},
        {"a scene seen from the front", &scene, {{0, 0}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<polyLineS2> seen(object->toPolyLine(c.plan));
        ASSERT_EQ(seen->numEdges(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(seen->getLine(i).getStart().x, c.starts[size_t(i)].x, 1e-12);
            EXPECT_NEAR(seen->getLine(i).getStart().y, c.starts[size_t(i)].y, 1e-12);
        }
    }
    const std::unique_ptr<polyLineS2> plain(object->toPolyLine());
    EXPECT_NEAR(plain->getLine(1).getEndPoint(ENDV).y, 7.0, 1e-12);
}
