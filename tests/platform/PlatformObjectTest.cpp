// The platform object: its stored form in every version, its edge records,
// copies, the floor's platform list and the lookups of the platform over or
// under a point.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLineRecordBytes.h"
#include "cad/cirArc.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "OldPlatformBytes.h"

namespace {

using Bytes = testing_support::ByteBuilder;
using platform_bytes::OldMembers;

// A closed rectangle platform (x0, y0)-(x1, y1).
std::unique_ptr<platForm> rectangle(double x0, double y0, double x1, double y1)
{
    // The corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1), and (i + 1) % 4 takes the fourth
    // edge back to corner 0, which closes the outline. Callers go on to dereference platEd::of()
    // on these edges unchecked, so they rely on each edge having its record by the time this
    // returns.
    auto platform = std::make_unique<platForm>();
    const Location2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        platform->appendEdge(new Line(pvector(c[i], c[(i + 1) % 4])));
    }
    platform->recalculate();
    return platform;
}

std::vector<uint8_t> written(lobject& object)
{
    // No version is set on this stream, while the tests read the bytes back as kVersionNewest. The
    // stream's default therefore has to be the layout that version reads.
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

TEST(PlatformRecord, OlderMemberLayoutsReadWithTheirWidthsAndDefaults)
{
    // One row per stored version, chosen mostly on both sides of a layout change: 414 and 415 for
    // the floor values, 1087 and 1088 for flag 0x100, 1461 and 1462 for the tag byte. The booleans
    // say whether the version stores the member or the reader has to supply its default.
    struct Case {
        int32_t v;
        uint32_t flags;   // stored
        uint32_t expect;  // read back
        bool aux;
        bool floorValues;
        uint8_t tag;
        bool legacyLayer;
    };
    // In the 1087 row the stored 0x1C0 reads back as 0xC0, because bit 0x100 is dropped before
    // version 1088. From 1088 on the same value survives whole.
    const Case cases[] = {
        {167, 0x80, 0x80, false, false, 0, true},        {250, 0x80, 0x80, true, false, 0, true},
        {414, 0x80, 0x80, true, false, 0, true},         {415, 0x80, 0x80, true, true, 0, true},
        {899, 0x80, 0x80, true, true, 0, true},          {1000, 0x80, 0x80, true, true, 0, true},
        {1087, 0x1C0, 0xC0, true, true, 0, false},       {1088, 0x1C0, 0x1C0, true, true, 0, false},
        {1461, 0x10, 0x10, true, true, 0, false},        {1462, 0x10, 0x10, true, true, 5, false},
        {kVersionNewest, 0x200, 0x200, true, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        OldMembers record;
        record.flags = c.flags;
        // The same version number drives both the layout that is built and the one the reader
        // expects. A member read with the wrong width shifts those after it and shows up as
        // leftover bytes or wrong values.
        const std::vector<uint8_t> bytes = record.bytes(c.v);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.v);
        platForm back;
        back.readMembers(in);
        EXPECT_EQ(in.remaining(), 0u);
        // Before version 900 the elevation passes through a float, so the expected value is
        // rounded the same way and can be compared exactly.
        EXPECT_EQ(back.getElevation(), c.v >= 900 ? record.elevation : double(float(record.elevation)));
        EXPECT_EQ(back.getThicknessSteps(), 150);
        EXPECT_EQ(back.getInteriorPoint(), record.interior);
        EXPECT_EQ(back.getFloorNo(), 1);
        EXPECT_EQ(back.getPlatKind(), 3);
        EXPECT_EQ(back.getPlatFlags(), c.expect);
        EXPECT_EQ(back.getRoomNo(), -1);
        EXPECT_EQ(back.getRoomNo2(), -1);
        EXPECT_EQ(back.getLinkedPlatNo(), 4);
        EXPECT_EQ(back.getAuxVector().dy, c.aux ? 1.0 : 0.0);
        EXPECT_EQ(back.getAuxVector().length, c.aux ? 5.0 : 0.0);
        // -32768 and 32766 are what a platform holds when its record brings no material or floor
        // type. A platform converted from a polyline starts with the same two values.
        EXPECT_EQ(back.getMaterialNo(), c.floorValues ? 21 : -32768);
        EXPECT_EQ(back.getFloorType(), c.floorValues ? 7 : 32766);
        EXPECT_EQ(back.getExtraThickness(), c.floorValues ? 8 : 0);
        EXPECT_EQ(back.getTagByte(), c.tag);
        if (c.legacyLayer) {
            LayerID layer;
            back.getLayerId(layer);
            EXPECT_EQ(layer.value(), -55);
        }
    }
}

TEST(PlatformRecord, OlderEdgeRecordsReadWithTheirWidthsAndDefaults)
{
    struct Case {
        int32_t v;
        bool wall;
        bool moveIn;
        // The count's width changes with the version: absent up to 403, a byte from 404, an int32
        // from 900. The rows use zero segments, so the count is the last thing in the record.
        int segmentCountBytes; // 0 none, 1 a byte, 4 an int32
    };
    const Case cases[] = {{250, false, false, 0}, {403, false, false, 0}, {404, false, false, 1},
                          {447, true, false, 1},  {899, true, false, 1},  {900, true, false, 4},
                          {1211, true, true, 4},  {kVersionNewest, true, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Bytes b;
        // The oldest layout puts nine more bytes before the edge's own members. The reader has to
        // skip them, or edgeByte would read 0 instead of 3.
        if (c.v < 300) {
            b.zeros(4 + 5);
        }
        b.u8(3).u8(0x84).i16(2).i16(40);
        // The link is two bytes before version 900 and four from then on. Storing -1 also checks
        // that the narrow form is sign-extended: read as unsigned it would come back as 65535.
        c.v >= 900 ? b.i32(-1) : b.i16(-1);
        // The optional members stand in a fixed order, wall number, real value, then segment
        // count, so these blocks can't be swapped.
        if (c.wall) {
            b.i32(6);
        }
        if (c.moveIn) {
            b.f64(2.25);
        }
        if (c.segmentCountBytes == 1) {
            b.u8(0);
        } else if (c.segmentCountBytes == 4) {
            b.i32(0);
        }
        memoryBufferIOStream in(b.data);
        in.setVersion(c.v);
        platEd back;
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.edgeByte, 3);
        EXPECT_EQ(back.edgeFlags, 0x84);
        EXPECT_EQ(back.rimCount, 2);
        EXPECT_EQ(back.rimHeight, 40);
        EXPECT_EQ(back.edgeLink, -1);
        EXPECT_EQ(back.wallNo, c.wall ? 6 : -1);
        EXPECT_EQ(back.edgeReal, c.moveIn ? 2.25 : 0.0);
    }
}

TEST(PlatformRecordFile, EdgesKeptAsRecordsAfterAnOldPlatformBecomeItsOutline)
{
    // At this version an edge record has neither a wall number nor a segment count, and the edges
    // follow the platform as separate file records. That is why wallNo is expected to be -1 below.
    constexpr int32_t v = 403;
    // The platform: its polyline part without edges, then its own part.
    // The polyline part: closed, edges to follow, then a chain word that
    // makes it an outline of its own.
    cad_test::Bytes platform = poly_bytes::polyRecordHead(v, {.legacyCount = 0, .boxWord = 0x0001});
    platform.i32(0).i32(1).zeros(4);
    platform.append(OldMembers().bytes(v));
    std::vector<std::pair<int16_t, std::vector<uint8_t>>> records{{52, platform.get()}};
    // Three lines and a half circle from (0, 100) round (-50, 50) to (0, 0).
    records.push_back({31, poly_bytes::lineRecord(v, 0, 0, 100, 0)});
    records.push_back({31, poly_bytes::lineRecord(v, 100, 0, 100, 100)});
    records.push_back({31, poly_bytes::lineRecord(v, 100, 100, 0, 100)});
    cad_test::Bytes arc;
    // The arc record starts with a plain line record for its end points, then gives centre (0,
    // 50), radius 50 and the angles from 90 to 270 degrees. It passes 180 degrees at (-50, 50), so
    // it bulges out of the square and adds about 3927 to the area of 10000.
    arc.append(poly_bytes::lineRecord(v, 0, 100, 0, 0));
    arc.f64(0).f64(50).f64(50).f64(M_PI / 2.0).f64(3.0 * M_PI / 2.0).i16(1).zeros(2);
    records.push_back({40, arc.get()});
    records.push_back({77, std::vector<uint8_t>(6, 0)}); // the next object's record
    pictIO file;
    ASSERT_GE(file.open(poly_bytes::recordFile("v403.plan", records).string(), 0), 0);
    file.setVersion(v);
    int16_t length = 0;
    // The platform's record has to be the current one before readObject() runs. That call then
    // goes on through the following records to gather the edges.
    ASSERT_NE(file.readRecord(length, false), nullptr);
    platForm back;
    file.readObject(back);
    EXPECT_EQ(back.getElevation(), double(float(OldMembers().elevation)));
    ASSERT_EQ(back.numEdges(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Line& edge = back.getLine(i);
        // The edges were read from records of their own, so the owner link can't come from the
        // stored bytes. It has to be set when each edge joins the platform.
        EXPECT_EQ(edge.getOwnerPolyLine(), &back);
        const platEd* record = platEd::of(edge);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getOwnerObject(), &edge);
        EXPECT_EQ(record->wallNo, -1);
        EXPECT_EQ(dynamic_cast<const cirArc*>(&edge) != nullptr, i == 3);
    }
    EXPECT_EQ(back.getLine(1).getStart(), Location2(100, 0));
    EXPECT_TRUE(back.isClosed());
    // The square and the half circle beside it.
    EXPECT_NEAR(std::fabs(back.getArea()), 100.0 * 100.0 + M_PI * 50.0 * 50.0 / 2.0, 1.0);
    // The record that is no edge is left for the next reader.
    const uint8_t* next = file.readRecord(length, false);
    // Gathering the edges means looking at a record before knowing whether it is one. If the
    // reader consumed the first foreign record, the next object in the file would be lost, and
    // this call would not return kind 77.
    ASSERT_NE(next, nullptr);
    // The kind stands after the first two bytes of the record.
    EXPECT_EQ(next[2], 77);
}

// A floor platform with two holes and edge records that carry values.
std::unique_ptr<platForm> platformWithTwoHoles()
{
    // The values are mostly different from the defaults and from each other, so a member that is
    // lost or swapped on the way through a stream or a copy changes a result.
    auto outline = rectangle(0, 0, 200, 100);
    outline->setElevation(-1.5);
    outline->setThicknessSteps(192);
    outline->setFloorNo(1);
    outline->setPlatFlags(0x48);
    outline->setRoomNo(3);
    outline->setRoomNo2(-1);
    outline->setMaterialNo(17);
    outline->setFloorType(2);
    outline->setTagByte(1);
    outline->setInteriorPoint({50, 50});
    platEd* first = platEd::of(outline->getLine(0));
    first->wallNo = 9;
    first->rimCount = 1;
    first->rimHeight = 64;
    first->edgeReal = 1.25;
    // The two heights differ so that their order can be checked: getHeight(1) has to give the
    // second, 108.0.
    first->heightSegments.emplace_back(1, 96.0, 108.0);
    for (const auto& [x0, x1] : {std::pair{20.0, 40.0}, std::pair{120.0, 160.0}}) {
        auto hole = rectangle(x0, 20, x1, 60);
        // The hole has to run against the direction of its outline, and rectangle() builds both
        // the same way round.
        hole->reverse();
        hole->setElevation(-1.5);
        hole->setHole(true);
        // release() hands the hole to the outline, which owns it from here on.
        outline->addContained(hole.release(), true);
    }
    return outline;
}

TEST(PlatformRecord, APlatformWithTwoHolesReadsBackByteForByte)
{
    auto outline = platformWithTwoHoles();
    const std::vector<uint8_t> bytes = written(*outline);
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    platForm back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.countHoles(), 2);
    EXPECT_EQ(back.numEdges(), 4);
    EXPECT_EQ(back.getPlatFlags(), 0x48u);
    EXPECT_EQ(back.getRoomNo(), 3);
    EXPECT_EQ(back.getTagByte(), 1);
    const platEd* edge = platEd::of(back.getLine(0));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->wallNo, 9);
    EXPECT_EQ(edge->rimHeight, 64);
    EXPECT_EQ(edge->edgeReal, 1.25);
    ASSERT_EQ(edge->heightSegments.size(), 1u);
    EXPECT_EQ(edge->heightSegments[0].getHeight(1), 108.0);
    // The walk starts at the outline itself and goes on through its holes. The cast checks that
    // the holes come back as platforms and not as plain polylines.
    for (const polyLineS* loop = &back; loop != nullptr; loop = loop->getNextLoop()) {
        EXPECT_NE(dynamic_cast<const platForm*>(loop), nullptr);
        for (const Line* e : loop->getEdges()) {
            EXPECT_NE(platEd::of(*e), nullptr);
        }
    }
    // Writing the copy again also covers the members that have no check of their own above: a
    // value lost in reading would change the bytes.
    EXPECT_EQ(written(back), bytes);
}

TEST(PlatformRecord, CutAndDamagedRecordsAreStreamErrors)
{
    auto outline = platformWithTwoHoles();
    const std::vector<uint8_t> bytes = written(*outline);
    // The cuts start at an empty stream and go up in steps of seven bytes. The bound is strict, so
    // the complete record, which would read without an error, is not among them.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        in.setVersion(kVersionNewest);
        platForm probe;
        EXPECT_THROW(probe.read(in), baseIOStream::exception);
    }
    // An edge record that counts more height segments than the bytes left.
    for (const int64_t count : {int64_t(-1), int64_t(2), int64_t(0x7FFFFFFF)}) {
        SCOPED_TRACE(count);
        Bytes b;
        b.u8(0).u8(0).i16(0).i16(0).i32(-1).i32(-1).f64(0.0).i32(count).zeros(40);
        memoryBufferIOStream in(b.data);
        in.setVersion(kVersionNewest);
        platEd probe;
        // EXPECT_THROW would check only the type of the exception. The error code matters here
        // too, so the exception is caught by hand and a read that returns normally is reported as
        // a failure.
        try {
            probe.read(in);
            ADD_FAILURE() << "read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        }
        // A refused record must not leave a half-filled list behind.
        EXPECT_TRUE(probe.heightSegments.empty());
    }
}

// --- Copies, names and layers ------------------------------------------------------------------

TEST(PlatformObject, CopiesKeepTheirHolesOnlyAsObjectCopies)
{
    auto outline = platformWithTwoHoles();
    std::unique_ptr<platForm> copy(outline->copyWithHoles());
    EXPECT_EQ(copy->countHoles(), 2);
    // The interior point is not carried over: the source has (50, 50) and the copy starts again at
    // (0, 0). The other members checked here do come along.
    EXPECT_EQ(copy->getInteriorPoint(), Location2(0, 0));
    EXPECT_EQ(copy->getPlatFlags(), 0x48u);
    EXPECT_EQ(copy->getRoomNo(), 3);
    EXPECT_EQ(copy->getThicknessSteps(), 192);
    EXPECT_EQ(copy->getTagByte(), 1);
    EXPECT_EQ(platEd::of(copy->getLine(0))->wallNo, 9);
    for (const polyLineS* hole = copy->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        const auto* typed = dynamic_cast<const platForm*>(hole);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getElevation(), -1.5);
        // The copied holes have to point at the new outline. A link to the source would dangle
        // once the source is destroyed.
        EXPECT_EQ(typed->getContainer(), copy.get());
    }
    // clone() copies the outline with its four edges but leaves the holes out. Code that needs
    // them has to call copyWithHoles().
    std::unique_ptr<lobject> cloned(outline->clone());
    auto* clone = dynamic_cast<platForm*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->countHoles(), 0);
    EXPECT_EQ(clone->numEdges(), 4);
}

TEST(PlatformObject, ConvertedPolylinesGiveEveryEdgeAPlatformRecord)
{
    polyLineS source;
    // Three points give three edges because the closing one, from (10, 10) back to (0, 0), is
    // counted as well.
    source.setFromPoints({{0, 0}, {10, 0}, {10, 10}}, false, true);
    const platForm converted(source);
    EXPECT_TRUE(converted.isClosed());
    ASSERT_EQ(converted.numEdges(), 3);
    for (const Line* edge : converted.getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        // The record has to name the edge of the converted platform. One still tied to an edge of
        // the source polyline would refer to the wrong object.
        EXPECT_EQ(record->getOwnerObject(), edge);
        EXPECT_EQ(record->wallNo, -1);
    }
    EXPECT_EQ(converted.getPlatKind(), platForm::kFloor);
    EXPECT_EQ(converted.getMaterialNo(), -32768);
    EXPECT_EQ(converted.getFloorType(), 32766);
}

TEST(PlatformObject, NameAndDefaultLayerFollowTheKind)
{
    platForm platform;
    EXPECT_EQ(platform.which(), 52);
    EXPECT_EQ(platform.getTypeNameStringId(), 6052);
    EXPECT_EQ(platform.getTypeNameStringId2(), 6052);
    // Kind 2 has a layer of its own, while kinds 1 and 3 share one. The same platform is switched
    // from kind to kind, so the layer has to be worked out from the current kind on each call.
    for (const auto& [kind, layer] : {std::pair{1, -59}, std::pair{2, -58}, std::pair{3, -59}}) {
        platform.setPlatKind(kind);
        EXPECT_EQ(platform.getDefaultLayer(), layer) << kind;
    }
}

// --- The floor's platform list -------------------------------------------------------------------

struct Floors {
    Document document;
    // Floors 0 to count - 1 each get a plan. A floor number at or past count has none, so floor()
    // must not be called with it.
    Floors(int count)
    {
        for (int i = 0; i < count; ++i) {
            document.setFloorPlan(i, std::make_unique<plan>(&document));
        }
    }
    plan& floor(int n) { return *document.getFloorPlan(n); }
    // The kind and elevation are set before the platform joins the list. The pointer returned is
    // for looking only: while the platform is listed, the tests leave its deletion to the floor.
    platForm* add(int n, double x0, double y0, double x1, double y1, int32_t kind, double elevation)
    {
        platForm* platform = rectangle(x0, y0, x1, y1).release();
        platform->setPlatKind(kind);
        platform->setElevation(elevation);
        // An index of -1 asks for the first free slot, so on a fresh floor platforms are numbered
        // 0, 1, 2 in the order they are added.
        floor(n).addPlatform(platform, -1);
        return platform;
    }
};

TEST(PlanPlatforms, AddingAndRemovingKeepSlotsAndPlanLinks)
{
    Floors floors(2);
    plan& here = floors.floor(1);
    platForm* first = floors.add(1, 0, 0, 10, 10, 2, 0);
    platForm* second = floors.add(1, 0, 0, 10, 10, 2, 0);
    EXPECT_EQ(first->getListIndex(), 0);
    EXPECT_EQ(second->getListIndex(), 1);
    EXPECT_EQ(second->getPlatformPlan(), &here);
    EXPECT_EQ(second->getBasePlanPtr(), &here);

    // The holes of an outline learn the plan too.
    auto* hole = rectangle(2, 2, 4, 4).release();
    hole->reverse();
    first->addContained(hole, true);
    // The hole joined while its outline was already listed. Taking the outline out and adding it
    // again makes addPlatform() pass the plan on to the hole. The explicit slot 5 lies past the
    // end of the list and leaves slot 0 free for the last check.
    here.removePlatform(first);
    EXPECT_EQ(here.addPlatform(first, 5), 5);
    EXPECT_EQ(hole->getPlatformPlan(), &here);

    // A hole is refused.
    {
        // The watch collects the failed-condition reports, and its count adds up: one after the
        // hole, two after the null pointer.
        testing_support::ReportWatch watch;
        EXPECT_EQ(here.addPlatform(hole, -1), -1);
        EXPECT_EQ(watch.count("plat != NULL && plat->isNotContained()"), 1);
        EXPECT_EQ(here.addPlatform(nullptr, -1), -1);
        EXPECT_EQ(watch.count("plat != NULL && plat->isNotContained()"), 2);
    }
    // A platform whose stored index names another slot stays where it is.
    platForm* stray = rectangle(0, 0, 1, 1).release();
    // Slot 1 belongs to second. removePlatform() must compare the pointer in the slot and not
    // trust the stored index alone, or it would throw out the wrong platform.
    stray->setPictureIndex(1);
    EXPECT_EQ(here.removePlatform(stray), -1);
    EXPECT_EQ(here.getPlatforms().getAt(1), second);
    EXPECT_EQ(second->getListIndex(), 1);
    // The stray never entered a list, so nobody else owns it.
    delete stray;

    EXPECT_EQ(here.removePlatform(second), 1);
    // The slot is emptied and not closed up, so the indexes stored in the other platforms stay
    // valid.
    EXPECT_EQ(here.getPlatforms().getAt(1), nullptr);
    EXPECT_EQ(second->getListIndex(), -1);
    EXPECT_EQ(second->getPlatformPlan(), nullptr);
    EXPECT_EQ(here.removePlatform(second), -1);
    // The first free slot takes it again.
    EXPECT_EQ(here.addPlatform(second, -1), 0);
}

TEST(PlanPlatforms, EdgesNameTheirWallsOnTheRightFloor)
{
    Floors floors(3);
    platForm* floorPlatform = floors.add(1, 0, 0, 10, 10, 2, 0);
    platForm* ceiling = floors.add(2, 0, 0, 10, 10, 1, 0);
    // Wall number 0 looks like a real wall, unlike the default -1, so the lookups below have to
    // cope with a number that has no wall behind it.
    platEd::of(floorPlatform->getLine(0))->wallNo = 0;
    platEd::of(ceiling->getLine(0))->wallNo = 0;
    // The floors next to them.
    ceiling->setFloorNo(2);
    floorPlatform->setFloorNo(1);
    // Argument 1 asks for the floor under the platform and 0 for the one over it. A floor platform
    // or a ceiling of kind 1 on floor n lies between floors n - 1 and n.
    EXPECT_EQ(floorPlatform->getAdjacentFloorPlan(floors.document, 1), &floors.floor(0));
    EXPECT_EQ(floorPlatform->getAdjacentFloorPlan(floors.document, 0), &floors.floor(1));
    EXPECT_EQ(ceiling->getAdjacentFloorPlan(floors.document, 1), &floors.floor(1));
    // A top ceiling lies over its own floor, so the answers move up by one: floor 2 is under it,
    // and floor 3, which would be over it, does not exist here.
    ceiling->setPlatKind(platForm::kTopCeiling);
    EXPECT_EQ(ceiling->getAdjacentFloorPlan(floors.document, 1), &floors.floor(2));
    EXPECT_EQ(ceiling->getAdjacentFloorPlan(floors.document, 0), nullptr);
    ceiling->setPlatKind(platForm::kCeilingBelow);
    // No walls stand on these floors: nothing is found, and nothing breaks.
    EXPECT_EQ(floorPlatform->getEdgeWall(0), nullptr);
    EXPECT_EQ(ceiling->getEdgeWall(0), nullptr);
    EXPECT_EQ(floorPlatform->getEdgeWall(1), nullptr);
    // The rectangle has edges 0 to 3, so 17 is out of range and has to give null as well.
    EXPECT_EQ(floorPlatform->getEdgeWall(17), nullptr);
    double rim = -1;
    EXPECT_FALSE(floorPlatform->getMaxRimHeight(rim));
    platEd::of(floorPlatform->getLine(2))->rimCount = 1;
    platEd::of(floorPlatform->getLine(2))->rimHeight = 32;
    platEd::of(floorPlatform->getLine(3))->rimHeight = 320; // no rim marker: left out
    // The height comes back in units that depend on this setting. With it, 16 steps make one unit,
    // so 32 steps give 2.0; the unmarked 320 would have given 20.0.
    UnitSystemGuard units(false);
    EXPECT_TRUE(floorPlatform->getMaxRimHeight(rim));
    EXPECT_EQ(rim, 2.0);
}

// --- Lookups -----------------------------------------------------------------------------------------

TEST(PlatformLookups, TheListAndTheKindsFollowTheModeAndTheFloor)
{
    // Floors 0..2 and the attic as floor 3.
    Floors floors(4);
    floors.floor(3).setAtticFloor(true);
    platForm* floor1 = floors.add(1, 0, 0, 100, 100, 2, 0);
    platForm* ceiling1 = floors.add(2, 0, 0, 100, 100, 1, 120);
    platForm* floor2 = floors.add(2, 0, 0, 100, 100, 2, 130);
    platForm* top2 = floors.add(2, 0, 0, 100, 100, 3, 250);
    const Location2 p(50, 50);
    // Over floor 1: the list of floor 2, kinds 1 and 2; the highest.
    EXPECT_EQ(findPlatformAt(&floors.floor(1), p, 1, false, false), floor2);
    // Reversing mode 1 turns the choice from the highest, 130, to the lowest, 120. The kind-3
    // platform at 250 in the same list is no candidate.
    EXPECT_EQ(findPlatformAt(&floors.floor(1), p, 1, true, false), ceiling1);
    // Mode 0 chooses like mode 1 and gives the lowest, whatever reverse says.
    EXPECT_EQ(findPlatformAt(&floors.floor(1), p, 0, false, false), ceiling1);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), p, 0, true, false), ceiling1);
    // Under floor 1: its own list.
    EXPECT_EQ(findPlatformAt(&floors.floor(1), p, 2, false, false), floor1);
    // Floor 2 is the top storey: over it, its own kind-3 platforms.
    EXPECT_EQ(findPlatformAt(&floors.floor(2), p, 1, false, false), top2);
    // Under floor 2: kinds 1 and 2 of its own list, the lowest unless reversed.
    EXPECT_EQ(findPlatformAt(&floors.floor(2), p, 2, false, false), ceiling1);
    EXPECT_EQ(findPlatformAt(&floors.floor(2), p, 2, true, false), floor2);
    // On the attic: nothing over it, the floor below's kind 3 under it.
    EXPECT_EQ(findPlatformAt(&floors.floor(3), p, 1, false, false), nullptr);
    // Only the kind-3 platform of floor 2 is taken here, although the platforms at 120 and 130 in
    // that list cover the point too.
    EXPECT_EQ(findPlatformAt(&floors.floor(3), p, 2, false, false), top2);
    EXPECT_EQ(findPlatformAt(nullptr, p, 1, false, false), nullptr);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(150, 50), 2, false, false), nullptr);
}

TEST(PlatformLookups, HolesLoseToRealContainmentAndEqualHeightsKeepTheFirst)
{
    Floors floors(2);
    platForm* big = floors.add(1, 0, 0, 100, 100, 2, 10);
    auto* hole = rectangle(40, 40, 60, 60).release();
    hole->reverse();
    big->addContained(hole, true);
    const Location2 inHole(50, 50);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), inHole, 2, false, false), big);
    // The last argument decides about a point in a hole. When false, the platform around the hole
    // still serves as a fallback; when true, it is no match at all.
    EXPECT_EQ(findPlatformAt(&floors.floor(1), inHole, 2, false, true), nullptr);
    // A smaller platform filling the hole wins, even though it lies higher.
    platForm* filler = floors.add(1, 40, 40, 60, 60, 2, 30);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), inHole, 2, false, false), filler);
    int32_t status = -1;
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), inHole, 2, false, false, status), 30.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(findPlanPlatformAt(floors.floor(1), inHole, 2), filler);
    // Equal elevations keep the earlier platform of the list.
    platForm* twin = floors.add(1, 0, 0, 100, 100, 2, 10);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(10, 10), 2, false, false), big);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(10, 10), 2, true, false), big);
    // Lowered to 5 the twin wins at once, which shows that it was a candidate before and lost only
    // through the tie.
    twin->setElevation(5);
    EXPECT_EQ(findPlatformAt(&floors.floor(1), Location2(10, 10), 2, false, false), twin);
}

TEST(PlatformLookups, ElevationsAtAPointTakeTheSmallestPlatformAndTheUnderside)
{
    UnitSystemGuard units(false);
    Floors floors(2);
    platForm* ceiling = floors.add(1, 0, 0, 100, 100, 3, 120);
    // At 16 steps to the unit, 160 steps are 10 units, so the underside lies at 120 - 10 = 110.
    // The small platform's 16 steps are 1 unit and give 110 - 1 = 109.
    ceiling->setThicknessSteps(160);
    floors.add(1, 0, 0, 50, 50, 3, 110)->setThicknessSteps(16);
    int32_t status = -1;
    // Kind 1 on the top storey finds its kind-3 ceiling; the underside.
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), Location2(75, 75), 1, false, false, status), 110.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), Location2(25, 25), 1, false, false, status), 109.0);
    // A platform without faces counts only when flags are not checked.
    ceiling->setPlatFlags(platForm::kNoFaces);
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), Location2(75, 75), 3, false, true, status), 0.0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), Location2(25, 25), 3, false, true, status), 109.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(getPlatformElevationAt(floors.floor(1), Location2(500, 5), 3, false, false, status), 0.0);
    EXPECT_EQ(status, 1);
}

} // namespace

// A platform that goes to another floor stands in that floor's platform
// list, not among its general objects, whichever way it arrives.
TEST(PlanPlatforms, APlatformArrivingOnAFloorStandsInItsPlatformList)
{
    // Each entry is a way of bringing a platform from floor 1 to floor 2. Both have to end in the
    // same state, so they share the checks below.
    const std::vector<std::pair<std::string, std::function<bool(platForm&, plan&)>>> arrivals = {
        {"moved to the floor", [](platForm& platform, plan&) { return platform.moveToFloor(2); }},
        {"added as an object", [](platForm& platform, plan& target) {
             // addObject() is given a platform that no longer stands in its old floor's list, so
             // it has to be taken out there first.
             platform.getPlatformPlan()->removePlatform(&platform);
             return target.addObject(&platform) == &platform;
         }},
    };
    for (const auto& [name, arrive] : arrivals) {
        SCOPED_TRACE(name);
        Floors floors(3);
        // This platform takes slot 0 of the target floor. The arriving one held slot 0 on its old
        // floor, so index 1 shows that it was numbered anew and did not keep its old index.
        platForm* staying = floors.add(2, 50, 50, 60, 60, platForm::kFloor, 0);
        platForm* moving = floors.add(1, 0, 0, 10, 10, platForm::kFloor, 0);
        ASSERT_TRUE(arrive(*moving, floors.floor(2)));
        EXPECT_EQ(moving->getPlatformPlan(), &floors.floor(2));
        EXPECT_EQ(moving->getBasePlanPtr(), &floors.floor(2));
        EXPECT_EQ(floors.floor(1).getPlatforms().getAt(0), nullptr);
        // The slot after the one the floor's own platform holds.
        EXPECT_EQ(moving->getListIndex(), 1);
        EXPECT_EQ(floors.floor(2).getPlatforms().getAt(1), moving);
        EXPECT_EQ(floors.floor(2).getPlatforms().getAt(0), staying);
        // The platform must not be registered twice. If it were among the general objects as well,
        // the floor would hold it in two places.
        EXPECT_FALSE(floors.floor(2).holdsObject(moving));
        EXPECT_TRUE(floors.floor(2).getAnnotationList().empty());
        // Leaving again takes it out of the list it joined.
        moving->detach();
        EXPECT_EQ(floors.floor(2).getPlatforms().getAt(1), nullptr);
        floors.floor(2).removeObject(moving);
        // Once detached, the platform is in no list, so the test has to delete it. Deleting it
        // while still listed would leave a dangling pointer in the slot.
        delete moving;
    }
}
