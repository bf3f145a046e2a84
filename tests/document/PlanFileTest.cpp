// The plan and layout file: header, version check, floors, and the way back.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "common/PlanLines.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Road.h"
#include "terrain/RoadJoint.h"
#include "terrain/Terrain.h"

using stream_test::errorCodeOf;
using testing_support::ReportWatch;
using testing_support::linesOf;

namespace {

// The bytes come back by value, so they outlive the local stream. The tests patch, cut or compare
// them at fixed offsets.
std::vector<uint8_t> writeDocument(Document& document)
{
    memoryBufferIOStream stream;
    document.write(stream);
    return stream.bytes();
}

// The count runs over everything the watch has gathered since it was made, not since the last
// call. A test that counts twice with one watch must look for a different code or expect the
// running total.
int countCodeInPlanFile(const ReportWatch& watch, int code)
{
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

// The header of a plan of the version, and an empty body after it.
std::vector<uint8_t> emptyPlanBytes(int32_t version, int32_t kind)
{
    // A saved empty document is patched in place: two magic bytes, then the version at offset 2
    // and the kind at offset 6, four bytes each. The body keeps the newest version's form, so
    // another version number suits only reads that are refused at the header.
    Document source;
    std::vector<uint8_t> bytes = writeDocument(source);
    std::memcpy(bytes.data() + 2, &version, 4);
    std::memcpy(bytes.data() + 6, &kind, 4);
    return bytes;
}

void addLine(plan& floor, double x0, double y0, double x1, double y1)
{
    // The line is handed over as a raw pointer and not deleted here; the floor has it from now on.
    floor.addObject(new Line(pvector(Location2(x0, y0), Location2(x1, y1))));
}

// Returns a road that belongs to no floor yet, so the caller must add it to one. The edges are
// rebuilt last, once the width and the centre line are both in place.
TerrainSpace::Road* straightRoad(const Location2& from, const Location2& to, double width)
{
    auto* road = new TerrainSpace::Road(nullptr, false, false, false);
    road->setWidth(width);
    road->getCentreLine().appendEdge(new Line(pvector(from, to)));
    road->rebuildEdges();
    return road;
}

// Looks only through the annotation list of floor 1, which must exist. An empty entry is skipped
// because a dynamic_cast of null gives null, and the roads keep their order in the list, so
// callers may index them.
std::vector<TerrainSpace::Road*> roadsOf(Document& document)
{
    std::vector<TerrainSpace::Road*> roads;
    for (lobject* object : document.getFloorPlan(1)->getAnnotationList()) {
        if (auto* road = dynamic_cast<TerrainSpace::Road*>(object)) {
            roads.push_back(road);
        }
    }
    return roads;
}

void savePlanFile(Document& document, const std::filesystem::path& path)
{
    // The stream lives only as long as this call, so it is gone before a caller opens the same
    // path for reading.
    fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
    document.write(out);
}

void readPlanFile(Document& document, const std::filesystem::path& path)
{
    fileIOStream in(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    document.read(in);
}

// Floor 1 of the document: an empty entry, then a road whose end is joined
// onto the side of another.
void addJoinedRoads(Document& document)
{
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    // An empty entry first: it is not read back, the roads' places move up.
    floor.getAnnotationList().push_back(nullptr);
    // The target runs along y = 0 with a width of 10. The other road comes down x = 50 from y = 80
    // and stops at y = 2, so before the snap its last point already lies within the target's
    // width, halfway along it.
    TerrainSpace::Road* target = straightRoad(Location2(0, 0), Location2(100, 0), 10);
    TerrainSpace::Road* joined = straightRoad(Location2(50, 80), Location2(50, 2), 6);
    floor.addObject(target);
    floor.addObject(joined);
    // Both roads are on the floor before they are joined. End 1 is the last point of the centre
    // line, here (50, 2). A failed ASSERT leaves only this helper, and the caller carries on.
    ASSERT_TRUE(TerrainSpace::snapEndToSide(*joined, 1, *target));
    // A straight road without joints has four edges. The join splits one side into three pieces,
    // so 4 - 1 + 3 = 6.
    ASSERT_EQ(target->getEdges().size(), 6u);
}

// A new folder holding joined.plan, a plan of addJoinedRoads.
std::filesystem::path folderWithJoinedRoads()
{
    testing_support::ensureGui();
    const auto folder = testing_support::makeTempFolder("planfile");
    // This document is destroyed on return, so whoever reads the folder has nothing but the file
    // to rebuild the joints from.
    Document source;
    addJoinedRoads(source);
    savePlanFile(source, folder / "joined.plan");
    return folder;
}

// The roads of addJoinedRoads, read back, are joined as they were.
void expectRoadsJoinedAgain(Document& document)
{
    ASSERT_NE(document.getFloorPlan(1), nullptr);
    const std::vector<TerrainSpace::Road*> roads = roadsOf(document);
    // Three entries went into the list and two come back, since the empty one is dropped. The
    // target was added first, so it is roads[0].
    ASSERT_EQ(roads.size(), 2u);
    TerrainSpace::Road* target = roads[0];
    TerrainSpace::Road* joined = roads[1];
    EXPECT_EQ(TerrainSpace::findJointAtEnd(*joined, 1), target);
    ASSERT_EQ(target->getEdges().size(), 6u);
    // The split side's middle piece sits at index 2, and it is the piece that must lead back to
    // the joined road. Together with the check at the end of the joined road, this tests the joint
    // from both sides.
    EXPECT_EQ(TerrainSpace::findJointOnEdge(*target, target->getEdges()[2]), joined) << "the middle piece";
    ASSERT_EQ(joined->getJoints().size(), 1u);
    EXPECT_EQ(target->getJoints().size(), 1u);
    // The joint keeps the roads fitted: the target moved, the joined
    // road's end follows.
    target->moveBy(Vector2(0, -2));
    EXPECT_EQ(TerrainSpace::findJointAtEnd(*joined, 1), target);
    // Undoes the move above, so the document is left as it was found. Callers save it afterwards
    // or run these same checks on it a second time.
    target->moveBy(Vector2(0, 2));
}

} // namespace

TEST(PlanFile, EmptyPlanIsTheHeaderAndTheDeviceTransform)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document plainDocument;
    const std::vector<uint8_t> plain = writeDocument(plainDocument);
    // The transform is written on its own to learn its length, so the offsets below don't depend
    // on a fixed size for it.
    memoryBufferIOStream transform;
    plainDocument.getDeviceTransform().write(transform);
    // The 31 bytes are 2 for the magic, 4 for the version, 4 for the kind, 1 for the defaults flag
    // and 20 for the five 32-bit values that follow the transform.
    ASSERT_EQ(plain.size(), 31 + transform.bytes().size());
    EXPECT_EQ(plain[0], 0x01);
    EXPECT_EQ(plain[1], 0x7E);
    int32_t version = 0;
    int32_t kind = 0;
    std::memcpy(&version, plain.data() + 2, 4);
    std::memcpy(&kind, plain.data() + 6, 4);
    EXPECT_EQ(version, 1537);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(plain[10], 0) << "no defaults";
    // The transform starts at offset 11, after 2 + 4 + 4 + 1 bytes, and the five closing values
    // start where it ends.
    const size_t afterTransform = 11 + transform.bytes().size();
    int32_t tail[5];
    std::memcpy(tail, plain.data() + afterTransform, sizeof tail);
    EXPECT_EQ(tail[0], 0) << "floor count";
    EXPECT_EQ(tail[1], 1) << "next CAD plan id";
    EXPECT_EQ(tail[2], 0) << "CAD plan count";

    Document layoutDocument;
    layoutDocument.setLayout(true);
    const std::vector<uint8_t> layout = writeDocument(layoutDocument);
    // A layout has two more bytes than a plan, a marker of 1 and 0 directly after the kind.
    // Everything from offset 10 on therefore moves up by two.
    ASSERT_EQ(layout.size(), plain.size() + 2);
    std::memcpy(&kind, layout.data() + 6, 4);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(layout[10], 1);
    EXPECT_EQ(layout[11], 0);
}

TEST(PlanFile, FloorsAreWrittenByNumberAndGapsStayEmpty)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document source;
    // Number 2 is left out on purpose: the file must hold three floors, while the document read
    // back must still have a place for the gap.
    for (const int floor : {0, 1, 3}) {
        source.setFloorPlan(floor, std::make_unique<plan>(&source));
    }
    memoryBufferIOStream stream;
    source.write(stream);
    const std::vector<uint8_t>& bytes = stream.bytes();
    memoryBufferIOStream transform;
    source.getDeviceTransform().write(transform);
    int32_t count = 0;
    // The floor count is the first value after the transform. It counts the floors that exist, 3,
    // not the highest number.
    std::memcpy(&count, bytes.data() + 11 + transform.bytes().size(), 4);
    EXPECT_EQ(count, 3);

    Document copy;
    memoryBufferIOStream in(bytes);
    copy.read(in);
    // The count in memory is the highest floor number plus one, 3 + 1 = 4, with a null entry for
    // floor 2. Code that walks the floors by number has to expect null.
    EXPECT_EQ(copy.getFloorCount(), 4);
    EXPECT_NE(copy.getFloorPlan(0), nullptr);
    EXPECT_NE(copy.getFloorPlan(1), nullptr);
    EXPECT_EQ(copy.getFloorPlan(2), nullptr);
    ASSERT_NE(copy.getFloorPlan(3), nullptr);
    EXPECT_EQ(copy.getFloorPlan(3)->getFloorNumber(), 3);
}

TEST(PlanFile, KindFieldDecidesPlanOrLayout)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    struct Case {
        bool startsAsLayout;
        int32_t kind;
        bool endsAsLayout;
    };
    // Kind 1 gives a plan, and kind 2 a layout whichever way the document started. Kind 7 is
    // neither, and it turns the document into the opposite of what it was: a plan becomes a layout
    // and a layout becomes a plan.
    const Case cases[] = {{false, 1, false}, {false, 2, true}, {true, 2, true}, {false, 7, true}, {true, 7, false}};
    for (const Case& c : cases) {
        // These bytes come from a plain plan and so hold no marker. It has to be put in at offset
        // 10 (2 + 4 + 4) whenever the read will end as a layout, or the fields after it would be
        // read two bytes off.
        std::vector<uint8_t> bytes = emptyPlanBytes(1537, c.kind);
        if (c.endsAsLayout) {
            // A layout reads the marker after the kind.
            bytes.insert(bytes.begin() + 10, {1, 0});
        }
        Document document;
        document.setLayout(c.startsAsLayout);
        memoryBufferIOStream in(bytes);
        document.read(in);
        EXPECT_EQ(document.isLayout(), c.endsAsLayout) << c.kind;
    }
}

TEST(PlanFile, VersionsOutsideTheRangeAndBadMagicAreRefused)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    ReportWatch watch;
    struct Case {
        int32_t version;
        int message;
        int code;
    };
    // 1538 is one above the newest version, 1537, and 151 lies below the accepted range. Both end
    // with code 3 but report different messages, which is why a single watch can expect a count of
    // 1 for each.
    for (const Case& c : {Case{1538, 272011613, 3}, Case{151, 272011608, 3}}) {
        Document document;
        memoryBufferIOStream in(emptyPlanBytes(c.version, 1));
        EXPECT_EQ(errorCodeOf([&] { document.read(in); }), c.code) << c.version;
        EXPECT_EQ(countCodeInPlanFile(watch, c.message), 1) << c.version;
    }
    std::vector<uint8_t> bytes = emptyPlanBytes(1537, 1);
    // Only the first magic byte is changed; version and kind stay valid. The refusal therefore
    // comes from the magic alone, with its own code 2 and its own message.
    bytes[0] = 0x02;
    Document document;
    memoryBufferIOStream in(bytes);
    EXPECT_EQ(errorCodeOf([&] { document.read(in); }), 2);
    EXPECT_EQ(countCodeInPlanFile(watch, 272030116), 1);
}

TEST(PlanFile, TestVersionsAreToldOncePerDocument)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    ReportWatch watch;
    Document document;
    // 1104 is accepted silently and 1105 is a version that gives the warning. Whichever version a
    // document accepts first settles it, so after 1104 this document stays silent for 1105 as
    // well.
    EXPECT_TRUE(document.checkVersion(1104));
    EXPECT_EQ(countCodeInPlanFile(watch, 272011626), 0);
    EXPECT_TRUE(document.checkVersion(1105));
    EXPECT_TRUE(document.checkVersion(1105));
    EXPECT_EQ(countCodeInPlanFile(watch, 272011626), 0) << "the first accepted version ends the warnings";

    Document fresh;
    EXPECT_TRUE(fresh.checkVersion(1105));
    // 1105 came first here and has warned already, so 1200 adds nothing and the total stays at 1.
    // The document still takes over the number of the latest check.
    EXPECT_TRUE(fresh.checkVersion(1200));
    EXPECT_EQ(countCodeInPlanFile(watch, 272011626), 1);
    EXPECT_EQ(fresh.getFileVersion(), 1200);
}

TEST(PlanFile, FileEndingAfterItsFloorsEndsWithEndOfData)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document source;
    std::vector<uint8_t> bytes = writeDocument(source);
    // The last 20 bytes are the five 32-bit values after the transform, so only the header and the
    // transform are left. The read runs out of data there and must end with code 0, unlike the
    // codes 2 and 3 of a refused header.
    bytes.resize(bytes.size() - 20);
    Document document;
    memoryBufferIOStream in(bytes);
    EXPECT_EQ(errorCodeOf([&] { document.read(in); }), 0);
}

TEST(PlanFile, CadLinesComeBackFromAPlanFile)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const auto path = testing_support::makeTempFolder("planfile") / "first.plan";
    {
        // The inner block ends both the stream and the source document before the file is looked
        // at, so the checks below see only what was saved.
        Document source;
        source.setGenInfo(std::make_unique<genPlanInfo>(&source));
        source.setFloorPlan(1, std::make_unique<plan>(&source));
        addLine(*source.getFloorPlan(1), 0, 0, 120, 0);
        addLine(*source.getFloorPlan(1), 120, 0, 120, 96.5);
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        source.write(out);
    }
    EXPECT_TRUE(Document::isPlanFile(path.string()));
    EXPECT_EQ(peekPlanFileVersion(path.string()), 1537);

    // Made after the writing, so an empty result speaks for the reading alone.
    ReportWatch watch;
    Document copy;
    fileIOStream in(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    copy.read(in);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_NE(copy.getGenInfo(), nullptr);
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    const std::vector<Line*> lines = linesOf(*copy.getFloorPlan(1));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getPvector().getStart(), Location2(0, 0));
    // Coordinates are compared exactly. That works because 96.5 has an exact binary form and goes
    // through the file as it is.
    EXPECT_EQ(lines[1]->getPvector().getEndPoint(ENDV), Location2(120, 96.5));
}

TEST(PlanFile, ElevationPointsComeBackWithTheirPointsAndHeights)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const auto path = testing_support::makeTempFolder("planfile") / "points.plan";
    // The fractions here and in the heights are halves and quarters, which a double holds exactly,
    // so the values read back can be compared with == instead of a tolerance.
    const Location2 at[] = {{10, 20}, {-300.5, 44}};
    const double heights[] = {-6.25, 1234.5};
    {
        Document source;
        source.setGenInfo(std::make_unique<genPlanInfo>(&source));
        source.setFloorPlan(1, std::make_unique<plan>(&source));
        // The terrain comes after the points in the plan's list.
        for (int i = 0; i < 2; ++i) {
            auto* point = new TerrainSpace::ElevationPoint(&source, 0);
            point->setCentre(at[i]);
            point->setElevation(heights[i]);
            source.getFloorPlan(1)->addObject(point);
        }
        auto* terrain = new TerrainSpace::Terrain();
        source.getFloorPlan(1)->addObject(terrain);
        // The same terrain is registered twice, as an object of the floor and as the terrain of
        // the general info. After reading, the points must lead to the one that the general info
        // gives.
        source.getGenInfo()->setTerrain(terrain);
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        source.write(out);
    }

    ReportWatch watch;
    Document copy;
    fileIOStream in(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    copy.read(in);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    std::vector<const TerrainSpace::ElevationPoint*> points;
    for (const lobject* object : copy.getFloorPlan(1)->getAnnotationList()) {
        if (const auto* point = dynamic_cast<const TerrainSpace::ElevationPoint*>(object)) {
            points.push_back(point);
        }
    }
    ASSERT_EQ(points.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(points[i]->getCentre(), at[i]) << i;
        EXPECT_EQ(points[i]->getElevation(), heights[i]) << i;
        EXPECT_EQ(points[i]->getShape(), TerrainSpace::ElevationPoint::kShape) << i;
        // The points read before their terrain are its elevation data.
        ASSERT_NE(copy.getGenInfo()->getTerrain(), nullptr);
        // This compares addresses: each point must refer to the very terrain object of the copy,
        // not to one equal to it.
        EXPECT_EQ(points[i]->getTerrain(), copy.getGenInfo()->getTerrain()) << i;
    }
}

TEST(PlanFile, RoadsJoinedInAPlanAreJoinedAgainWhenReadAndSavedAgain)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::filesystem::path folder = folderWithJoinedRoads();
    // The order of the names matters, because the first pass writes again.plan and the second
    // reads it. The second pass thus checks a file saved from a document that was itself read.
    for (const char* name : {"joined.plan", "again.plan"}) {
        SCOPED_TRACE(name);
        ReportWatch watch;
        Document copy;
        readPlanFile(copy, folder / name);
        EXPECT_TRUE(watch.added().empty());
        expectRoadsJoinedAgain(copy);
        if (std::string(name) == "joined.plan") {
            // Saved after the checks, which have moved the target and put it back, so the file
            // holds the roads in their first position.
            savePlanFile(copy, folder / "again.plan");
        }
    }
}

// Roads are joined again however many documents are open and whatever was
// read before: a plan of plain lines read first, then the roads' plan beside
// the open one.
TEST(PlanFile, RoadsOfAPlanReadBesideAnotherOpenPlanAreJoinedAgain)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::filesystem::path folder = folderWithJoinedRoads();
    {
        Document lines;
        lines.setGenInfo(std::make_unique<genPlanInfo>(&lines));
        lines.setFloorPlan(1, std::make_unique<plan>(&lines));
        addLine(*lines.getFloorPlan(1), 0, 0, 10, 0);
        addLine(*lines.getFloorPlan(1), 0, 5, 10, 5);
        savePlanFile(lines, folder / "lines.plan");
    }
    // This document stays open to the end of the test, so the later reads of the same file happen
    // while its roads are still alive.
    Document first;
    readPlanFile(first, folder / "joined.plan");
    {
        SCOPED_TRACE("the first plan");
        expectRoadsJoinedAgain(first);
    }
    Document plain;
    readPlanFile(plain, folder / "lines.plan");
    ASSERT_NE(plain.getFloorPlan(1), nullptr);
    EXPECT_EQ(linesOf(*plain.getFloorPlan(1)).size(), 2u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ReportWatch watch;
        // A new document for each round, destroyed before the next, so the second round also
        // follows the closing of a plan with the same roads.
        Document second;
        readPlanFile(second, folder / "joined.plan");
        EXPECT_TRUE(watch.added().empty());
        expectRoadsJoinedAgain(second);
    }
    SCOPED_TRACE("the first plan, still open");
    // The checks run a second time on this document to show that reading and closing the others
    // left its joints alone.
    expectRoadsJoinedAgain(first);
}

TEST(PlanFile, NotAPlanFileAnswersFalse)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const auto path = stream_test::fileWith("other.plan", "not a plan");
    EXPECT_FALSE(Document::isPlanFile(path.string()));
    // The version is -1 when the file is no plan, so a caller can tell it from a real version
    // number.
    EXPECT_EQ(peekPlanFileVersion(path.string()), -1);
    EXPECT_FALSE(Document::isPlanFile((path.parent_path() / "missing.plan").string()));
}

namespace {

// A stored transform scale that is no number.
constexpr int kScaleNotANumber = 272011607;

// The stored form of a device transform.
std::vector<uint8_t> transformBytes(const devTrans& transform)
{
    memoryBufferIOStream stream;
    // A copy is written, so the caller's const transform can be passed in and stays untouched.
    devTrans(transform).write(stream);
    return stream.bytes();
}

// An empty plan of version 1104 holding the transform: the header, no
// defaults, the transform, no floors and the reserved value.
std::vector<uint8_t> version1104PlanWith(const devTrans& transform)
{
    Document source;
    source.setDeviceTransform(transform);
    const std::vector<uint8_t> newest = writeDocument(source);
    const size_t floorsAt = 11 + transformBytes(transform).size();
    // The newest file is kept up to and including its floor count, that is 11 bytes, the transform
    // and 4 more. The other 16 closing bytes are dropped, and the older form ends with the four
    // zero bytes added below.
    std::vector<uint8_t> bytes(newest.begin(), newest.begin() + static_cast<long>(floorsAt + 4));
    const int32_t version = 1104;
    std::memcpy(bytes.data() + 2, &version, 4);
    bytes.insert(bytes.end(), 4, 0); // the reserved value
    return bytes;
}

} // namespace

TEST(PlanFile, AnOldTransformOutOfRangeBecomesTheNewDocumentsOwn)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::vector<uint8_t> fresh = transformBytes(Document().getDeviceTransform());
    // Copied by value because the unnamed document is gone at the end of this statement; a
    // reference to its transform would be left dangling.
    devTrans wellMade = Document().getDeviceTransform();
    wellMade.scaleBy(2.0, 2.0);
    wellMade.centreOnOrigin();
    devTrans negativeX = wellMade;
    negativeX.scaleBy(-1.0, 1.0);
    // The four transforms that follow each differ from the well-made one in a single respect, so a
    // reset can be traced to that one condition.
    devTrans positiveY = wellMade;
    positiveY.scaleBy(1.0, -1.0);
    devTrans notANumber = wellMade;
    notANumber.scaleBy(std::nan(""), 1.0);
    devTrans movedOff = wellMade;
    movedOff.translate(-5.0, 0.0);
    struct Case {
        const char* name;
        // A reference, not a copy: the message check below recognises the not-a-number case by the
        // address of its transform.
        const devTrans& stored;
        bool reset;
    };
    const Case cases[] = {{"negative x scale", negativeX, true},
                          {"positive y scale", positiveY, true},
                          {"scale not a number", notANumber, true},
                          {"device area starts left of 0", movedOff, true},
                          {"in range", wellMade, false}};
    for (const Case& c : cases) {
        ReportWatch watch;
        Document read;
        memoryBufferIOStream in(version1104PlanWith(c.stored));
        read.read(in);
        // Nothing may be left over, which shows that the shortened file matches what a read of
        // version 1104 takes in.
        EXPECT_EQ(in.remaining(), 0u) << c.name;
        const std::vector<uint8_t> after = transformBytes(read.getDeviceTransform());
        if (c.reset) {
            // The whole transform is replaced, not just the value out of range: the bytes equal
            // those of a new document, whose plan origin lies at (200, 150) on the device.
            EXPECT_EQ(after, fresh) << c.name;
            const Location2 origin = read.getDeviceTransform().planToDevice(Location2(0.0, 0.0));
            EXPECT_EQ(origin.x, 200.0) << c.name;
            EXPECT_EQ(origin.y, 150.0) << c.name;
        } else {
            EXPECT_EQ(after, transformBytes(c.stored)) << c.name;
        }
        // A stored scale that is no number is told when the transform reads.
        for (const MessageRecord& record : watch.added()) {
            EXPECT_EQ(record.code, &c.stored == &notANumber ? kScaleNotANumber : 0) << c.name;
        }
    }
    // Later versions keep what they stored.
    std::vector<uint8_t> later = writeDocument(*[&] {
        auto source = std::make_unique<Document>();
        source->setDeviceTransform(movedOff);
        return source;
    }());
    Document read;
    memoryBufferIOStream in(later);
    read.read(in);
    // This is the same transform that was reset when it came from version 1104. Here the file has
    // the newest version, and it must come back byte for byte.
    EXPECT_EQ(transformBytes(read.getDeviceTransform()), transformBytes(movedOff));
}

TEST(PlanFile, ARoadsCentreAndCurbLinesLieInItsPictureAndAReadRoadSavesTheSameBytes)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    testing_support::ensureGui();
    // The road among the floor's CAD objects.
    const auto roadOf = [](Document& document) -> TerrainSpace::Road* {
        // Searches the floor's picture, not the annotation list that roadsOf goes through. It
        // therefore finds the road with the curb and never the drawn one, and gives null if there
        // is none.
        const auto& objects = document.getFloorPlan(1)->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* road = dynamic_cast<TerrainSpace::Road*>(objects.getAt(i))) {
                return road;
            }
        }
        return nullptr;
    };
    const auto readBack = [](Document& document, const std::vector<uint8_t>& bytes) {
        memoryBufferIOStream in(bytes);
        document.read(in);
    };
    // Whether the road's centre line and curb line lie in its picture with
    // an identity in the document.
    const auto partsJoined = [](const TerrainSpace::Road& road, const Document& document) {
        const TerrainSpace::RoadCurbLine* curb = road.getCurb().getCurbLine();
        const polyLine& centre = road.getCentreLine();
        // The order of the tests matters: the manager is asked for only once hasManager has said
        // there is one, and the curb line is used only after the null check.
        return road.getPicture() != nullptr && centre.getPicture() == road.getPicture() && centre.hasManager() &&
               &centre.getManager() == &document && curb != nullptr && curb->getPicture() == road.getPicture() &&
               curb->hasManager();
    };

    Document source;
    source.setGenInfo(std::make_unique<genPlanInfo>(&source));
    source.setFloorPlan(1, std::make_unique<plan>(&source));
    auto* made = new TerrainSpace::Road(nullptr, false, false, false);
    made->setWidth(40);
    made->getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(300, 0))));
    // The curb is turned on before the edges are rebuilt, and the check on the finished road needs
    // a curb line to be there.
    made->getCurb().setEnabled(true);
    made->rebuildEdges();
    source.getFloorPlan(1)->getPicture().addObject(made, -1, 1);
    EXPECT_TRUE(partsJoined(*made, source)) << "a road added to a floor's picture";
    EXPECT_TRUE(made->isManagedIn(source));
    // A road drawn in the plan lies among its annotations; it saves the same
    // bytes too.
    auto* drawn = new TerrainSpace::Road(nullptr, false, false, false);
    drawn->getCentreLine().appendEdge(new Line(pvector(Location2(0, 200), Location2(300, 260))));
    drawn->rebuildEdges();
    // Goes into the annotation list, whereas the first road went into the picture, so the saved
    // file holds a road in each of the two places.
    source.getFloorPlan(1)->addObject(drawn);
    const std::vector<uint8_t> saved = writeDocument(source);

    // Opened, saved, opened again and saved again unchanged: the same bytes,
    // the lines keeping the identities they were saved with.
    const auto savedAgain = [&](const std::vector<uint8_t>& bytes, const char* what) {
        SCOPED_TRACE(what);
        ReportWatch watch;
        Document copy;
        readBack(copy, bytes);
        EXPECT_TRUE(watch.added().empty());
        TerrainSpace::Road* road = roadOf(copy);
        // An EXPECT and a return by hand, since a failing ASSERT returns nothing and this lambda
        // must return bytes.
        EXPECT_NE(road, nullptr);
        if (road == nullptr) {
            return std::vector<uint8_t>();
        }
        EXPECT_TRUE(partsJoined(*road, copy)) << "a road read";
        EXPECT_EQ(road->getEdges().size(), 4u);
        const std::vector<uint8_t> first = writeDocument(copy);
        Document again;
        readBack(again, first);
        const std::vector<uint8_t> second = writeDocument(again);
        // Two saves of read documents are compared, not a save with the bytes passed in. Lines
        // without an identity gain one on reading, so an earlier file may change on its first save
        // but must stay the same from then on.
        EXPECT_EQ(second, first);
        TerrainSpace::Road* reread = roadOf(again);
        if (reread != nullptr && reread->getCurb().getCurbLine() != nullptr) {
            EXPECT_EQ(reread->getCentreLine().getID(), road->getCentreLine().getID());
            EXPECT_EQ(reread->getCurb().getCurbLine()->getID(), road->getCurb().getCurbLine()->getID());
        }
        return first;
    };
    savedAgain(saved, "this build's file");

    // A file of an earlier build: the road's centre and curb lines carry no
    // identity. It opens, and its lines join the document.
    made->getCentreLine().releaseIdentity();
    made->getCurb().getCurbLine()->releaseIdentity();
    const std::vector<uint8_t> older = writeDocument(source);
    // Shows that releasing the identities really changes the file. If both were equal, the last
    // call would only repeat the one before.
    ASSERT_NE(older, saved);
    savedAgain(older, "an earlier build's file");
}
