// The edge record of roof plane edges: its stored form in every layout,
// damaged input, its copies, the curved edges it holds, the lines along it
// and the edge lines made with a record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "roof/Roof.h"
#include "roof/RoofFromSurface.h"
#include "roof/curveRoofEdge.h"
#include "roof/roofEd.h"
#include "roof/roofSurf.h"

using testing_support::ReportWatch;

namespace {

// The fields of a record that a layout holds, written the way a file of
// that version holds them.
struct OldRecord {
    // Chooses the branches taken in oldRecordBytes. The bytes themselves do not tell the layout,
    // so the same number must go to readInto.
    int32_t version = kVersionNewest;
    // Older layouts store the word whole. The newer one stores only bits 0 to 10, a byte each, so
    // a flag set as bit 15 would be lost there.
    uint16_t flagWord = 0;
    uint8_t gutterFlags = 0;
    // In whole units. For layouts without the double it is scaled by 256 into an int16_t, so it
    // must stay from -128 to just under 128.
    double offset = 0.0;
    double startCut = roofEd::kNoCut;
    double endCut = roofEd::kNoCut;
    // Presence bytes of the curved slots the version stores.
    std::vector<uint8_t> curves;
    // Set this only with a version that stores the presence byte: the line itself is written
    // whenever this is true, whatever the version.
    bool extraObject = false;
    // Only the count is written, never any lines to go with it, so a value other than 0 makes a
    // damaged record.
    int32_t alongCount = 0;
};

// Lays the fields down one by one in their stored order, each version test acting on r.version.
// The stream stays at the newest version, so nested objects (the base part, curved edges, the
// dropped line) are written in their newest form even for an old record.
std::vector<uint8_t> oldRecordBytes(const OldRecord& r)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    roofEd blank;
    // The qualified call writes the base class part alone; a plain write would put a whole roofEd
    // record here.
    blank.utility::write(out);
    out.writeInt32(3);
    if (r.version >= kVersionRoofPlaneEdgeFlagBytes) {
        for (int i = 0; i < 11; ++i) {
            out.writeUInt8(uint8_t((r.flagWord >> i) & 1));
        }
    } else {
        out.writeUInt16(r.flagWord);
    }
    if (r.version >= kVersionRoofPlaneEdgeGutterFlags) {
        out.writeUInt8(r.gutterFlags);
        out.writeUInt8(0);
    }
    if (r.version >= kVersionRoofPlaneEdgeOffset) {
        out.writeDouble(r.offset);
    } else {
        // Fixed point in steps of 1/256: -1.5 is stored as -384. Anything finer than a step is cut
        // off by the cast.
        out.writeInt16(int16_t(r.offset * 256.0));
    }
    out.writeDouble(r.startCut);
    out.writeDouble(r.endCut);
    if (r.version >= kVersionRoofPlaneEdgeAlongLines) {
        out.writeInt32(r.alongCount);
        // Three doubles follow the count in this layout, whatever the count says.
        for (double v : {1.0, 2.0, 3.0}) {
            out.writeDouble(v);
        }
    }
    if (r.version >= kVersionRoofPlaneEdgeEndLines) {
        // One empty reference, written twice, stands for both end lines of an edge that has none.
        SmartIDPtr<ManagedObject> none;
        none.writeIdentity(out);
        none.writeIdentity(out);
    }
    // One presence byte for each slot, followed by the object only when the byte is not 0. The
    // list must be as long as the number of slots the version stores, or every field after it is
    // read from the wrong place.
    for (uint8_t present : r.curves) {
        out.writeUInt8(present);
        if (present != 0) {
            curveRoofEdge curve;
            curve.writeObject(out);
        }
    }
    // The presence byte exists only in this window of versions; before and after it the record
    // ends with the curved slots.
    if (r.version >= kVersionRoofPlaneExtraPlane && r.version < kVersionRoofsCurrent) {
        out.writeUInt8(r.extraObject ? 1 : 0);
    }
    if (r.extraObject) {
        Line dropped(pvector(Location2(0, 0), Location2(1, 0)));
        dropped.writeObject(out);
    }
    return out.bytes();
}

// Reads the bytes at the version into the record; answers the bytes left.
uint64_t readInto(roofEd& record, const std::vector<uint8_t>& bytes, int32_t version, Document* document = nullptr)
{
    // The version has to be set before the read, as it decides which fields are looked for. A
    // result of 0 means the reader took exactly what the layout holds; a field too few leaves
    // bytes over.
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    in.setDocument(document);
    record.read(in);
    return in.remaining();
}

} // namespace

TEST(RoofEdgeRecord, WritingThenReadingGivesEveryField)
{
    roofEd record;
    record.setJoinedPlane(7);
    // Flags 0, 3, 6 and so on are set and those between are not, so a flag read into its
    // neighbour's place shows up.
    for (size_t i = 0; i < roofEd::kFlagCount; ++i) {
        record.setFlag(roofEd::Flag(i), uint8_t(i % 3 == 0 ? 1 : 0));
    }
    // The fractions used here are exact in binary, which is why the values read back can be
    // compared with EXPECT_EQ.
    record.setLowerOffset(-2.375);
    record.setCut(0, 4.5);
    record.setCut(1, roofEd::kNoCut);
    record.setPoint({1.5, -2.5, 96.25});
    auto curve = std::make_shared<curveRoofEdge>();
    // Three points make two edges. The point (8, 3) given for the cut lies beside the second of
    // them, so the cut is expected on edge 1.
    curve->setFromPoints({{0, 0}, {5, 1}, {9, 1.5}}, false, false);
    curve->setCutFromPoint(1, Location2(8, 3));
    record.setCurvedEdge(2, curve);
    int scratch = 0;
    record.setScratch(&scratch);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    record.write(out);
    // Writing clears the scratch pointer in the record that is written.
    EXPECT_EQ(record.getScratch(), nullptr);

    roofEd back;
    // Set beforehand, so that the null found after reading shows that the read clears it too.
    back.setScratch(&scratch);
    EXPECT_EQ(readInto(back, out.bytes(), kVersionNewest), 0u);
    EXPECT_EQ(back.getJoinedPlane(), 7);
    for (size_t i = 0; i < roofEd::kFlagCount; ++i) {
        EXPECT_EQ(back.getFlag(roofEd::Flag(i)), record.getFlag(roofEd::Flag(i))) << i;
    }
    EXPECT_EQ(back.getLowerOffset(), -2.375);
    EXPECT_EQ(back.getCut(0), 4.5);
    EXPECT_EQ(back.getCut(1), roofEd::kNoCut);
    EXPECT_EQ(back.getPoint().x, 1.5);
    EXPECT_EQ(back.getPoint().y, -2.5);
    EXPECT_EQ(back.getPoint().z, 96.25);
    EXPECT_EQ(back.getScratch(), nullptr);
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        EXPECT_EQ(back.getCurvedEdge(slot) != nullptr, slot == 2) << slot;
    }
    ASSERT_NE(back.getCurvedEdge(2), nullptr);
    // The curved edge must point back to the record that was read, not to the one it was written
    // from.
    EXPECT_EQ(back.getCurvedEdge(2)->getEdgeRecord(), &back);
    EXPECT_EQ(back.getCurvedEdge(2)->numEdges(), 2);
    EXPECT_EQ(back.getCurvedEdge(2)->getCutEdge(1), 1);
    // Written again, the same bytes.
    memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
    back.write(again);
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(RoofEdgeRecord, OlderLayoutsReadTheirOwnFields)
{
    // The flag word: bits 0 and 15 are flags 0 and 10; the gutter flags
    // came later.
    {
        roofEd record;
        OldRecord r{.version = 1532, .flagWord = 0x8001, .curves = {0, 0, 0, 0}};
        EXPECT_EQ(readInto(record, oldRecordBytes(r), r.version), 0u);
        for (size_t i = 0; i < roofEd::kFlagCount; ++i) {
            EXPECT_EQ(record.getFlag(roofEd::Flag(i)), i == 0 || i == 10 ? 1 : 0) << i;
        }
    }
    // The dropped bits give nothing.
    {
        roofEd record;
        // Five of the word's sixteen bits have no flag any more, which leaves eleven and agrees
        // with bit 15 giving flag 10 above.
        OldRecord r{.version = 1532, .flagWord = uint16_t((1 << 4) | (1 << 6) | (1 << 7) | (1 << 11) | (1 << 13)),
                    .curves = {0, 0, 0, 0}};
        readInto(record, oldRecordBytes(r), r.version);
        for (size_t i = 0; i < roofEd::kFlagCount; ++i) {
            EXPECT_EQ(record.getFlag(roofEd::Flag(i)), 0) << i;
        }
    }
    // Three curved slots before the fourth, slot 0 left as it was.
    {
        roofEd record;
        auto kept = std::make_shared<curveRoofEdge>();
        // Slot 0 is filled first, so that a reader which cleared or replaced it would be noticed
        // by the pointer comparison below.
        record.setCurvedEdge(0, kept);
        // The three presence bytes belong to slots 1, 2 and 3: the leading 1 fills slot 1, not
        // slot 0.
        OldRecord r{.version = 1474, .curves = {1, 0, 0}};
        EXPECT_EQ(readInto(record, oldRecordBytes(r), r.version), 0u);
        EXPECT_EQ(record.getCurvedEdge(0), kept.get());
        EXPECT_NE(record.getCurvedEdge(1), nullptr);
        EXPECT_EQ(record.getCurvedEdge(2), nullptr);
    }
    // One more object, read and dropped.
    {
        roofEd record;
        OldRecord r{.version = 1500, .curves = {0, 0, 0, 0}, .extraObject = true};
        // With 0 bytes left, the line behind the presence byte was read as well; skipping the byte
        // alone would leave it in the stream.
        EXPECT_EQ(readInto(record, oldRecordBytes(r), r.version), 0u);
    }
    // The offset in 1/256 of a unit.
    {
        roofEd record;
        OldRecord r{.version = 1484, .offset = -1.5, .curves = {0, 0, 0, 0}, .extraObject = false};
        readInto(record, oldRecordBytes(r), r.version);
        EXPECT_EQ(record.getLowerOffset(), -1.5);
    }
}

// A rebuild of the rooms is due only when everything comes together: version 1101, flag bit 0 set
// and a large end value that is not kNoCut. Each later case changes one of these. The limit lies
// somewhere from 99 to 200; the cases do not fix it closer.
TEST(RoofEdgeRecord, OldFreeEdgesWithLargeEndValuesCallForARebuild)
{
    struct Case {
        int32_t version;
        uint16_t flags;
        double end;
        bool roomsDue;
    };
    for (const Case& c : {Case{1101, 1, 200.0, true}, Case{1101, 0, 200.0, false}, Case{1101, 1, 99.0, false},
                          Case{1101, 1, roofEd::kNoCut, false}, Case{1102, 1, 200.0, false}}) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        // Marked valid first, so that rooms found invalid afterwards can only come from the read.
        document.setRoomsValid();
        roofEd record;
        // The start cut keeps its default of kNoCut, so the end value alone decides.
        OldRecord r{.version = c.version, .flagWord = c.flags, .endCut = c.end, .curves = {0, 0, 0}};
        readInto(record, oldRecordBytes(r), r.version, &document);
        EXPECT_EQ(document.roomsInvalid(), c.roomsDue) << c.version << " " << c.flags << " " << c.end;
        // Files of these versions hold neither the lines along the edge
        // nor its end lines: the fascia is due in any case.
        EXPECT_TRUE(document.fasciaInvalid());
    }
}

TEST(RoofEdgeRecord, DamagedRecordsAreRefused)
{
    // A count of lines beyond what the record can hold.
    {
        roofEd record;
        // The count is 268435456. It must be refused by its size, and the list must still be empty
        // afterwards.
        OldRecord r{.curves = {0, 0, 0, 0}, .alongCount = 1 << 28};
        EXPECT_THROW(readInto(record, oldRecordBytes(r), r.version), baseIOStream::exception);
        EXPECT_TRUE(record.getAlongLines().empty());
    }
    {
        roofEd record;
        OldRecord r{.curves = {0, 0, 0, 0}, .alongCount = -1};
        EXPECT_THROW(readInto(record, oldRecordBytes(r), r.version), baseIOStream::exception);
    }
    // Cut short anywhere.
    OldRecord whole{.curves = {0, 1, 0, 0}};
    const std::vector<uint8_t> bytes = oldRecordBytes(whole);
    // The cuts fall near the front, in the middle and just before the last byte. That byte is only
    // the presence byte of an empty slot, yet its loss must be an error too.
    for (size_t keep : {size_t(2), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        roofEd record;
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
        EXPECT_ANY_THROW(readInto(record, cut, kVersionNewest)) << keep;
    }
}

TEST(RoofEdgeRecord, ACurvedSlotOfAnotherClassStaysEmpty)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    roofEd blank;
    blank.write(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The last slot's presence byte, then a line where a curved edge belongs.
    bytes.back() = 1;
    memoryBufferIOStream tail(kVersionNewest, baseIOStream::kAccessWrite, 0);
    Line stranger(pvector(Location2(0, 0), Location2(5, 0)));
    stranger.writeObject(tail);
    bytes.insert(bytes.end(), tail.bytes().begin(), tail.bytes().end());
    roofEd record;
    ReportWatch watch;
    // The stranger is read to its end before it is dropped, so the stream stays in step and
    // nothing is left over. The mismatch gives one report and no exception.
    EXPECT_EQ(readInto(record, bytes, kVersionNewest), 0u);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(record.getCurvedEdge(3), nullptr);
}

TEST(RoofEdgeRecord, CopiesTakeTheirOwnCurvedEdgesAndAssignmentsNone)
{
    roofEd record;
    record.setJoinedPlane(4);
    record.setCurvedEdge(1, std::make_shared<curveRoofEdge>());
    record.setCurvedEdge(3, std::make_shared<curveRoofEdge>());
    int scratch = 0;
    record.setScratch(&scratch);

    // The copy constructor clones the curved edges and ties each clone to the copy, while the
    // originals stay tied to their record. The scratch pointer is not taken over.
    roofEd copy(record);
    EXPECT_EQ(copy.getJoinedPlane(), 4);
    EXPECT_EQ(copy.getScratch(), nullptr);
    for (size_t slot : {size_t(1), size_t(3)}) {
        ASSERT_NE(copy.getCurvedEdge(slot), nullptr);
        EXPECT_NE(copy.getCurvedEdge(slot), record.getCurvedEdge(slot));
        EXPECT_EQ(copy.getCurvedEdge(slot)->getEdgeRecord(), &copy);
        EXPECT_EQ(record.getCurvedEdge(slot)->getEdgeRecord(), &record);
    }

    roofEd target;
    // Held by a shared pointer here too, so the edge outlives its release by the target and can
    // still be asked for its record.
    auto held = std::make_shared<curveRoofEdge>();
    target.setCurvedEdge(0, held);
    target = record;
    EXPECT_EQ(target.getJoinedPlane(), 4);
    // Unlike the copy constructor, assignment does take the scratch pointer.
    EXPECT_EQ(target.getScratch(), &scratch);
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        EXPECT_EQ(target.getCurvedEdge(slot), nullptr) << slot;
    }
    // The curved edge the target let go of no longer names it.
    EXPECT_EQ(held->getEdgeRecord(), nullptr);
}

TEST(RoofEdgeRecord, DestroyingARecordItsEdgeStillHoldsIsReported)
{
    Line edge(pvector(Location2(0, 0), Location2(5, 0)));
    ReportWatch watch(true);
    auto* record = new roofEd();
    record->setOwnerObject(&edge);
    delete record;
    EXPECT_EQ(watch.count("314008112"), 1);
    // One its edge let go of goes quietly.
    ReportWatch quiet(true);
    delete edge.setUtility(new roofEd());
    EXPECT_EQ(quiet.count("314008112"), 0);
}

TEST(RoofEdgeRecord, SectionEdgesGiveTheirEndValuesAndMarks)
{
    roofSurf surface(Line(pvector(Location2(0, 0), Location2(10, 0))));
    surface.setPitchAngle(30.0);
    surface.computePlane();
    surface.allocateEdges(3);
    surface.setNumEdges(3);
    // The second argument is the way from the start, not the end point: (10, 0, 0) with (-5, 4, 2)
    // ends at (5, 4, 2), where the next edge starts, and the last one comes back to the origin.
    surface.setEdgeSegment(0, segment3({0, 0, 0}, {10, 0, 0}));
    surface.setEdgeSegment(1, segment3({10, 0, 0}, {-5, 4, 2}));
    surface.setEdgeSegment(2, segment3({5, 4, 2}, {-5, -4, -2}));
    // An end value of 127 on the surface stands for no cut and must come out as kNoCut; 126 just
    // below it is a real value and is kept.
    surface.edge(0)->mStartCut = 127.0;
    surface.edge(0)->mEndCut = 126.0;
    // Counted in 1/256 of a unit on the surface: 64 becomes 0.25 in the record.
    surface.edge(0)->mLowerOffset = 64;
    surface.edge(1)->mEaveMatched = 1;
    surface.edge(1)->mCornerCollapsed = 1;
    surface.edge(1)->mKind = 2;
    std::unique_ptr<Roof> plane(makeRoofPlaneFromSurface(surface));
    ASSERT_NE(plane, nullptr);
    auto* first = dynamic_cast<roofEd*>(plane->getLine(0).getUtility());
    auto* second = dynamic_cast<roofEd*>(plane->getLine(1).getUtility());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getCut(0), roofEd::kNoCut);
    EXPECT_EQ(first->getCut(1), 126.0);
    EXPECT_EQ(first->getLowerOffset(), 0.25);
    EXPECT_EQ(second->getFlag(roofEd::kFree), 1);
    EXPECT_EQ(second->getFlag(roofEd::kJoined), 1);
    EXPECT_EQ(second->getJoinedPlane(), 2);
    EXPECT_EQ(first->getScratch(), nullptr);
}

TEST(RoofEdgeRecord, TheLinesAlongAnEdgeAreKeptOnceAndTakenOutByTheirLine)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    Line b(pvector(Location2(0, 1), Location2(10, 1)));
    Line c(pvector(Location2(0, 2), Location2(10, 2)));
    using Ref = SmartIDPtr<ManagedObject>;
    roofEd record;
    record.addAlongLines({Ref(&a), Ref(&b)});
    // b again, by a reference of its own, and c: only c is new.
    record.addAlongLines({Ref(&b), Ref(&c), Ref(&c)});
    // Lists the objects behind the references, since two separate references to one line count as
    // the same line here.
    const auto objects = [&record]() {
        std::vector<const ManagedObject*> held;
        for (const Ref& r : record.getAlongLines()) {
            held.push_back(r.getCachedObject());
        }
        return held;
    };
    EXPECT_EQ(objects(), (std::vector<const ManagedObject*>{&a, &b, &c}));
    // Put straight into the list, past the check in addAlongLines, to get a second b: a, b, c, b
    // before the removal.
    record.getAlongLines().push_back(Ref(&b));
    record.removeAlongLine(b);
    EXPECT_EQ(objects(), (std::vector<const ManagedObject*>{&a, &c})) << "every reference to b goes, the order stays";
    // Taking out a line that is not in the list changes nothing.
    record.removeAlongLine(b);
    EXPECT_EQ(objects().size(), 2u);
    record.getAlongLines().clear();
}

TEST(RoofEdgeRecord, EdgeLinesComeWithRecordsOfTheirOwn)
{
    // The line comes back as a bare pointer that the caller owns.
    std::unique_ptr<Line> made(roofEd::makeEdgeLine(pvector(Location2(1, 2), Location2(4, 6))));
    auto* record = dynamic_cast<roofEd*>(made->getUtility());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getOwnerObject(), made.get());
    EXPECT_EQ(made->getEndPoint(ENDV), Location2(4, 6));

    Roof plane;
    Line* first = roofEd::appendEdgeLine(plane, Location2(0, 0), Vector2(1.0, 0.0, 1.0), 30.0);
    Line* second = roofEd::appendEdgeLine(plane, Location2(30, 0), Vector2(0.0, 1.0, 1.0), 20.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(plane.numEdges(), 2);
    EXPECT_EQ(&plane.getLine(1), second) << "appended as the last edge";
    // The end is the start moved along the direction by the length: (30, 0) going 20 in y gives
    // (30, 20).
    EXPECT_EQ(second->getEndPoint(ENDV), Location2(30, 20));
    EXPECT_NE(dynamic_cast<roofEd*>(second->getUtility()), nullptr);
    // A line that already stands in an outline is not taken again.
    Roof other;
    // -1 is the refusal; taking the line would leave two outlines holding the same one.
    EXPECT_EQ(other.appendEdge(first), -1);

    // Edges without a record get one; a record there stays.
    plane.appendEdge(new Line(pvector(Location2(30, 20), Location2(0, 0))));
    // Remembered before the call, so that the last check can tell a record left in place from a
    // fresh one.
    roofEd* kept = dynamic_cast<roofEd*>(first->getUtility());
    roofEd::attachMissingRecords(plane);
    for (int32_t e = 0; e < plane.numEdges(); ++e) {
        EXPECT_NE(dynamic_cast<roofEd*>(plane.getLine(e).getUtility()), nullptr) << e;
    }
    EXPECT_EQ(first->getUtility(), kept);
}
