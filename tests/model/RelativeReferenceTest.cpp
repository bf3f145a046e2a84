/*
 * These tests attach the ends of lines to other lines and check where the ends resolve, before and
 * after the target changes. Attaching stores an anchor index, an offset and the target's frame in
 * the reference, and enters the target and holder as a pair in the document's registry. The
 * position is worked out from the target's current geometry when asked for; a holder's own segment
 * moves only when the document updates the holders of an edited target. Later tests cover who
 * keeps a registry pair alive, the stream layout of several versions, and the renumbering that
 * must finish before ids read from a stream can be used.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/RelativeReferenceRegistry.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "model/idManager.h"
#include "StreamBytesSupport.h"

namespace {

using stream_test::StreamBytes;

// Offsets are kept as a direction and a length, so a resolved point has been through
// multiplication and rotation. Results are therefore compared within this margin and not exactly.
constexpr double kTolerance = 1e-9;

// A line that reads and writes its CAD part (identity and arrow record).
class StreamedLine : public Line {
public:
    StreamedLine() = default;
    explicit StreamedLine(const pvector& segmentInRelativeReference) : Line(segmentInRelativeReference) {}
    // Calling the CADObject version directly passes over whatever Line does itself, so the segment
    // is not restored. A test has to set it again after reading before it asks for positions.
    baseIOStream& read(baseIOStream& stream) override { return CADObject::read(stream); }
    baseIOStream& write(baseIOStream& stream) override { return CADObject::write(stream); }
};

// A target without outline points.
class NoOutline : public Line {
public:
    using Line::Line;
    // Adding nothing leaves a reference without any point to anchor to, which is a different case
    // from a target that cannot be found.
    void addPositionTo(std::vector<Location2>&) const override {}
};

// The order of the points matters: the frame of a target runs from its start to its end. (0, 0) to
// (10, 0) gives the frame (1, 0) with length 10, and swapping the points turns every offset
// around.
pvector segmentInRelativeReference(double x0, double y0, double x1, double y1)
{
    return pvector(Location2(x0, y0), Location2(x1, y1));
}

void expectPoint(const Location2& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kTolerance);
    EXPECT_NEAR(actual.y, y, kTolerance);
}

// Direction and length are checked apart because a zero offset still carries a direction: after
// snapping, (0, 1) with length 0 is expected.
void expectVector(const Vector2& actual, double dx, double dy, double length)
{
    EXPECT_NEAR(actual.dx, dx, kTolerance);
    EXPECT_NEAR(actual.dy, dy, kTolerance);
    EXPECT_NEAR(actual.length, length, kTolerance);
}

// A target line from (0, 0) to (10, 0) and a holder line with arrow ends,
// both in one document.
struct AttachFixture {
    // Declared before the lines, so it is destroyed after them; the lines are registered in it and
    // can still reach it while they go.
    Document document;
    Line target{segmentInRelativeReference(0, 0, 10, 0)};
    Line holder{segmentInRelativeReference(5, 8, 5, 0)};

    AttachFixture()
    {
        target.setDocument(document);
        holder.setDocument(document);
        // The end record must exist before end() is used, since end() dereferences it without a
        // check.
        holder.makeEndRecord();
    }
    // Looks the record up on each call, so it shows the end the holder has now, even after a test
    // has stored another attachment there.
    RelativeReference& end() { return holder.getEndRecord()->getEnd(); }
    std::vector<int> ownersOfTarget() const
    {
        std::vector<int> owners;
        document.getRelativeReferences().getOwners(target.getID(), owners);
        return owners;
    }
};

} // namespace

// --- Attaching --------------------------------------------------------------------------------

TEST(RelativeReference, AttachMeasuresFromTheNearestOutlinePoint)
{
    // The anchor is the index of the outline point: 0 for the midpoint, 1 for the start, 2 for the
    // end. The point (5, 3) is nearest to the midpoint (5, 0), which leaves an offset of 3
    // upwards. On a tie the lower index wins: (2.5, 1) is as far from (0, 0) as from (5, 0) and
    // gets anchor 0.
    struct Case {
        const char* name;
        Location2 point;
        bool snap;
        bool keepSnapping;
        int anchor;
        Vector2 offset;
        bool snapAfter;
    };
    // The outline points of a line are its midpoint, start and end.
    const Case cases[] = {
        {"at the midpoint", {5, 0}, true, false, 0, Vector2(), true},
        {"at the start", {0, 0}, true, false, 1, Vector2(), true},
        {"at the end", {10, 0}, true, false, 2, Vector2(), true},
        {"away, snapping given up", {5, 3}, true, false, 0, Vector2(0, 1, 3), false},
        {"away, snapping kept", {5, 3}, true, true, 0, Vector2(), true},
        {"away without snapping", {13, 0}, false, false, 2, Vector2(1, 0, 3), false},
        {"equally near start and midpoint", {2.5, 1}, false, false, 0, Vector2(-2.5, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachFixture f;
        // The other cases rely on a new end snapping already. When snapping is on and the point
        // lies off the outline, keepSnapping decides: true drops the offset, false keeps it and
        // turns snapping off.
        if (!c.snap) {
            f.end().setSnapToVertex(false);
        }
        f.end().attach(f.target, f.holder, c.point, c.keepSnapping);
        EXPECT_EQ(f.end().getTargetID(), f.target.getID());
        EXPECT_EQ(f.end().getOwnerID(), f.holder.getID());
        EXPECT_EQ(f.end().getAnchorIndex(), c.anchor);
        expectVector(f.end().getOffset(), c.offset.dx, c.offset.dy, c.offset.length);
        expectVector(f.end().getTargetFrame(), 1, 0, 10);
        EXPECT_EQ(f.end().getSnapToVertex(), c.snapAfter);
        EXPECT_EQ(f.ownersOfTarget(), std::vector<int>{int(f.holder.getID().value())});
        // Dependence is found through the attached ends, so the holder depends on the target but
        // not on itself.
        EXPECT_TRUE(f.holder.dependsOn(f.target));
        EXPECT_FALSE(f.holder.dependsOn(f.holder));
    }
}

// The loose line was never given a document, so it has no id the reference could keep. Attaching
// must then leave both ids unset, since half a pair would name a holder without a target.
TEST(RelativeReference, AttachToAnUnmanagedTargetChangesNothing)
{
    AttachFixture f;
    Line loose(segmentInRelativeReference(0, 0, 4, 0));
    f.end().attach(loose, f.holder, Location2(1, 0), false);
    EXPECT_TRUE(f.end().getTargetID().isNone());
    EXPECT_TRUE(f.end().getOwnerID().isNone());
}

// Turning the snap on discards the offset for good. The end starts 3 above the midpoint, drops to
// (5, 0), and stays there when the flag goes off again, because the old length of 3 is no longer
// stored.
TEST(RelativeReference, SnapFlagSwitchesBetweenVertexAndOffset)
{
    AttachFixture f;
    f.end().attach(f.target, f.holder, Location2(5, 3), false);
    ASSERT_FALSE(f.end().getSnapToVertex());
    // On: the position snaps to the outline point.
    f.end().setSnapToVertex(true);
    expectPoint(f.end().getPosition(), 5, 0);
    expectVector(f.end().getOffset(), 0, 1, 0);
    // Off again: the position stays, now as an offset of zero.
    f.end().setSnapToVertex(false);
    expectPoint(f.end().getPosition(), 5, 0);
    EXPECT_FALSE(f.end().getSnapToVertex());
}

// --- Resolving ----------------------------------------------------------------------------------

TEST(RelativeReference, PositionFollowsTheTargetsGeometry)
{
    // The offset turns with the target's frame. With the target turned to (0, 0)-(0, 10), the
    // midpoint is (0, 5) and the offset (0, 3) becomes (-3, 0), giving (-3, 5). Reversed, it
    // becomes (0, -3), giving (5, -3). An index outside the outline, 7 or -1, falls back to the
    // last point: (10, 0) plus (0, 3) is (10, 3).
    struct Case {
        const char* name;
        pvector moved;
        int anchor;
        Location2 expected;
    };
    // Attached 3 above the midpoint of (0, 0)-(10, 0).
    const Case cases[] = {
        {"unchanged", segmentInRelativeReference(0, 0, 10, 0), 0, {5, 3}},
        {"moved", segmentInRelativeReference(2, 1, 12, 1), 0, {7, 4}},
        {"turned by 90 degrees", segmentInRelativeReference(0, 0, 0, 10), 0, {-3, 5}},
        {"reversed", segmentInRelativeReference(10, 0, 0, 0), 0, {5, -3}},
        {"anchor beyond the outline", segmentInRelativeReference(0, 0, 10, 0), 7, {10, 3}},
        {"negative anchor", segmentInRelativeReference(0, 0, 10, 0), -1, {10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachFixture f;
        f.end().attach(f.target, f.holder, Location2(5, 3), false);
        // Set after attaching, so the offset measured from the midpoint is kept and only the point
        // it is applied to changes.
        f.end().setAnchorIndex(c.anchor);
        f.target.setPvector(c.moved);
        expectPoint(f.end().getPosition(), c.expected.x, c.expected.y);
    }
}

TEST(RelativeReference, PositionWithoutTargetOrOutline)
{
    // Without a document the target id cannot be looked up, and the position is the origin instead
    // of an error.
    RelativeReference unmanaged;
    unmanaged.setTargetID(simpleID(2));
    expectPoint(unmanaged.getPosition(), 0, 0);

    Document document;
    NoOutline empty(segmentInRelativeReference(1, 1, 3, 1));
    empty.setDocument(document);
    RelativeReference reference;
    reference.setDocument(document);
    reference.setTargetID(empty.getID());
    // The offset of 2 must not show in the result: with no outline point to start from, the
    // position is the origin and not (2, 0).
    reference.setOffset(Vector2(1, 0, 2));
    expectPoint(reference.getPosition(), 0, 0);

    // A target id that names nothing.
    reference.setTargetID(simpleID(900));
    // A managed reference whose id is unknown to its document is an error and throws, unlike the
    // two cases above that yield the origin.
    EXPECT_THROW(reference.getPosition(), VixException);
}

// Changing the target's segment alone does not reach its holders. Registering it again with the
// flag false does, without a separate call to updateRelativeReferences.
TEST(RelativeReference, RegisteringAnEditedTargetMovesItsHolders)
{
    AttachFixture f;
    f.end().attach(f.target, f.holder, Location2(5, 0), false);
    f.target.setPvector(segmentInRelativeReference(0, 3, 10, 3));
    // Registration with the skip flag leaves the holders alone.
    f.target.registerWithDocument(nullptr, true);
    expectPoint(f.holder.getPvector().getEndPoint(ENDV), 5, 0);
    f.target.registerWithDocument(nullptr, false);
    expectPoint(f.holder.getPvector().getEndPoint(ENDV), 5, 3);
}

TEST(RelativeReference, HolderEndFollowsItsTarget)
{
    AttachFixture f;
    f.end().attach(f.target, f.holder, Location2(5, 0), false);
    ASSERT_TRUE(f.end().getSnapToVertex());

    f.target.setPvector(segmentInRelativeReference(0, 3, 10, 3));
    // The result is 1 because the one holder moved. Only its attached end goes to the new midpoint
    // (5, 3); the start has no attachment and keeps its place.
    EXPECT_EQ(f.document.updateRelativeReferences(f.target), 1);
    expectPoint(f.holder.getPvector().getEndPoint(ENDV), 5, 3);
    expectPoint(f.holder.getPvector().getStart(), 5, 8);
    // Nothing changed since: the holder stays where it is.
    EXPECT_EQ(f.document.updateRelativeReferences(f.target), 0);
    // An object nobody refers to.
    EXPECT_EQ(f.document.updateRelativeReferences(f.holder), 0);
}

// Ids are unique only within one document, so a match needs the same document as well as the same
// number. Comparing numbers alone would let an edit in one document move lines in another.
TEST(RelativeReference, AnEndRefersOnlyToTheObjectOfItsOwnDocument)
{
    // Two documents numbering their objects alike: the same number names a
    // different object in each.
    AttachFixture own;
    AttachFixture other;
    // The rest of the test proves nothing unless the two numbers really are equal, so it stops
    // here if they differ.
    ASSERT_EQ(own.target.getID(), other.target.getID());
    own.end().attach(own.target, own.holder, Location2(5, 0), false);

    EXPECT_TRUE(own.end().refersTo(own.target));
    EXPECT_FALSE(own.end().refersTo(other.target));
    EXPECT_TRUE(own.holder.dependsOn(own.target));
    EXPECT_FALSE(own.holder.dependsOn(other.target));
    // The other document's object moving leaves the end where it is.
    other.target.setPvector(segmentInRelativeReference(0, 3, 10, 3));
    // targetChanged returns whether the holder moved. Here it must be false, although the id of
    // the changed object equals the one the end keeps.
    EXPECT_FALSE(own.holder.targetChanged(other.target));
    expectPoint(own.holder.getPvector().getEndPoint(ENDV), 5, 0);
    // Its own target still moves it.
    own.target.setPvector(segmentInRelativeReference(0, 4, 10, 4));
    EXPECT_TRUE(own.holder.targetChanged(own.target));
    expectPoint(own.holder.getPvector().getEndPoint(ENDV), 5, 4);
    // An end outside every document refers to nothing, whatever number it keeps.
    RelativeReference loose;
    loose.setTargetID(own.target.getID());
    EXPECT_FALSE(loose.refersTo(own.target));
}

// --- Registry ---------------------------------------------------------------------------------

TEST(RelativeReference, RegistryKeepsOwnersPerTarget)
{
    // When the target has an entry, getOwners replaces the list it is given: the 42 is gone, and
    // the owners come back in ascending order without duplicates, so adding 9, 4 and 9 gives {4,
    // 9}. Callers that collect owners of several targets cannot pass the same list each time and
    // expect it to grow.
    RelativeReferenceRegistry registry;
    std::vector<int> owners{42};
    registry.getOwners(simpleID(1), owners);
    EXPECT_EQ(owners, std::vector<int>{42}); // no entry: the list stays

    registry.addOwner(simpleID(1), simpleID(9));
    registry.addOwner(simpleID(0x80000001u), simpleID(4)); // the new-id flag does not count
    registry.addOwner(simpleID(1), simpleID(9));
    registry.getOwners(simpleID(1), owners);
    EXPECT_EQ(owners, (std::vector<int>{4, 9}));

    registry.removeOwner(simpleID(1), simpleID(4));
    registry.removeOwner(simpleID(1), simpleID(9));
    owners = {42};
    registry.getOwners(simpleID(1), owners);
    // The entry outlives its last owner, so the list is emptied here, whereas a target without an
    // entry leaves the list as it was.
    EXPECT_TRUE(owners.empty());

    EXPECT_FALSE(registry.hasEntry(simpleID(5)));
    // Removing from a target that has no entry creates an empty one, so hasEntry does not tell
    // whether the target has owners.
    registry.removeOwner(simpleID(5), simpleID(9));
    EXPECT_TRUE(registry.hasEntry(simpleID(5)));
}

// Both ways of letting go must take the pair out of the registry; a pair left behind would name a
// holder that no longer refers to the target. Reset also puts the anchor and the frame back to
// their starting values.
TEST(RelativeReference, RegistryForgetsReleasedAndResetReferences)
{
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "release" : "reset");
        AttachFixture f;
        f.end().attach(f.target, f.holder, Location2(5, 0), false);
        ASSERT_EQ(f.ownersOfTarget().size(), 1u);
        if (release) {
            f.end().releaseIdentity();
        } else {
            f.end().reset();
            EXPECT_EQ(f.end().getAnchorIndex(), 0);
            expectVector(f.end().getTargetFrame(), 0, 1, 0);
        }
        EXPECT_TRUE(f.ownersOfTarget().empty());
        EXPECT_TRUE(f.end().getTargetID().isNone());
    }
}

// The registry holds one pair for a target and holder, however many references stand behind it. A
// reference that goes away may therefore remove the pair only when no end stored in the holder
// still needs it.
TEST(RelativeReference, AnEndStoredInALineAnswersToTheLineAndAWorkingCopyLeavesNothingBehind)
{
    AttachFixture f;
    const std::vector<int> holderOnly{int(f.holder.getID().withoutFlag().value())};
    // Attached on a working copy and stored: the stored end names the line as
    // its holder, and the pair outlives the copy.
    {
        RelativeReference working;
        working.attach(f.target, f.holder, Location2(5, 0), false);
        // Storing the working copy has to leave the line with an end of its own, because the copy
        // is destroyed at the end of this block while the end is still used below.
        f.holder.setEndAttachment(working);
        EXPECT_EQ(f.end().getOwnerID(), f.holder.getID());
    }
    EXPECT_EQ(f.end().getOwnerID(), f.holder.getID());
    EXPECT_EQ(f.ownersOfTarget(), holderOnly);
    f.target.moveBy(Vector2(0.0, 1.0, 2.0));
    EXPECT_EQ(f.document.updateRelativeReferences(f.target), 1);
    expectPoint(f.holder.getPvector().getEndPoint(ENDV), 5, 2);

    // Both ends on the same target: the working copy of the start goes, the
    // pair stays for the stored ends.
    {
        RelativeReference working;
        // The target was moved up by 2 and now runs from (0, 2) to (10, 2), so this point is its
        // end and the attachment snaps without an offset.
        working.attach(f.target, f.holder, Location2(10, 2), false);
        f.holder.setStartAttachment(working);
    }
    EXPECT_EQ(f.ownersOfTarget(), holderOnly);
    EXPECT_EQ(f.holder.getStartAttachment().getOwnerID(), f.holder.getID());

    // Both ends cleared: the target has no holder left.
    f.holder.setStartAttachment(RelativeReference());
    f.holder.setEndAttachment(RelativeReference());
    EXPECT_TRUE(f.ownersOfTarget().empty());

    // A copy that was attached and never stored leaves no pair behind.
    {
        RelativeReference discarded;
        discarded.attach(f.target, f.holder, Location2(5, 0), false);
        ASSERT_EQ(f.ownersOfTarget(), holderOnly);
    }
    EXPECT_TRUE(f.ownersOfTarget().empty());
    EXPECT_EQ(f.document.updateRelativeReferences(f.target), 0);
}

// Start and end share one registry pair. If clearing one of them removed it, the document would no
// longer find the line when the target moves, and the end still tied would stay behind.
TEST(RelativeReference, ClearingOneEndKeepsTheTieOfTheOtherEndToTheSameTarget)
{
    // A line tied at both ends to one target; one end is then cleared, in
    // either order. The other end must still follow the target.
    for (const bool clearEnd : {true, false}) {
        SCOPED_TRACE(clearEnd ? "end cleared" : "start cleared");
        AttachFixture f;
        const std::vector<int> holderOnly{int(f.holder.getID().withoutFlag().value())};
        {
            RelativeReference start;
            start.attach(f.target, f.holder, Location2(0, 0), false);
            f.holder.setStartAttachment(start);
            RelativeReference end;
            end.attach(f.target, f.holder, Location2(10, 0), false);
            f.holder.setEndAttachment(end);
        }
        // Attaching does not set the geometry, so the line is laid onto the target here. Without
        // this it would still run from (5, 8) to (5, 0) and the distances below would differ.
        f.holder.setPvector(segmentInRelativeReference(0, 0, 10, 0));
        if (clearEnd) {
            f.holder.setEndAttachment(RelativeReference());
        } else {
            f.holder.setStartAttachment(RelativeReference());
        }
        EXPECT_EQ(f.ownersOfTarget(), holderOnly);

        f.target.moveBy(Vector2(0.0, 1.0, 3.0));
        EXPECT_EQ(f.document.updateRelativeReferences(f.target), 1);
        // The tied end goes onto the moved target (on the vertex nearest the
        // line's other end); the cleared end stays where it was.
        if (clearEnd) {
            // An update chooses the vertex anew. The target is now (0, 3)-(10, 3) and the free end
            // lies at (10, 0): the distance is 3 to (10, 3), about 5.8 to the midpoint and about
            // 10.4 to (0, 3). The start, attached at (0, 0), therefore goes to (10, 3).
            expectPoint(f.holder.getPvector().getStart(), 10, 3);
            expectPoint(f.holder.getPvector().getEndPoint(ENDV), 10, 0);
        } else {
            expectPoint(f.holder.getPvector().getStart(), 0, 0);
            expectPoint(f.holder.getPvector().getEndPoint(ENDV), 0, 3);
        }

        // The last end cleared: now the target has no holder.
        if (clearEnd) {
            f.holder.setStartAttachment(RelativeReference());
        } else {
            f.holder.setEndAttachment(RelativeReference());
        }
        EXPECT_TRUE(f.ownersOfTarget().empty());
    }
}

// The references are members of the record, which lives on the stack, so the document does not own
// their memory. When the document goes it must only detach them; afterwards hasManager is false
// and the record can be destroyed normally.
TEST(RelativeReference, TheReferencesOfARecordOutlivingItsDocumentAreNotTheTablesToFree)
{
    // An arrow record held by value whose document goes first: the table
    // must not free the references it keeps.
    struct Holder {
        ArrowRecord record;
    };
    Holder holder;
    {
        auto document = std::make_unique<Document>();
        holder.record.setDocument(*document);
        ASSERT_TRUE(holder.record.getStart().hasManager());
        ASSERT_TRUE(holder.record.getEnd().hasManager());
        document.reset();
    }
    EXPECT_FALSE(holder.record.getStart().hasManager());
    EXPECT_FALSE(holder.record.getEnd().hasManager());
}

// --- Stream form ------------------------------------------------------------------------------

TEST(RelativeReference, StreamFormOfEachVersion)
{
    // The versions stand in pairs on both sides of a change: the owner id is present from 1236 but
    // not in 1235, and the snap flag from 1069 but not in 1068. The full form takes 65 bytes: four
    // 32-bit integers, six doubles and one flag byte. Version 1068 lacks 4 + 1 of them and takes
    // 60.
    struct Case {
        int32_t version;
        bool hasOwner;
        bool hasSnapFlag;
    };
    const Case cases[] = {{1537, true, true}, {1236, true, true}, {1235, false, true}, {1069, false, true},
                          {1068, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        StreamBytes bytes;
        bytes.i32(-1);
        if (c.hasOwner) {
            bytes.i32(6);
        }
        // The order is target id, anchor index, offset and target frame, each of the last two as
        // direction and length. The values differ from field to field, so a reader that mixes up
        // two fields is noticed.
        bytes.i32(3).i32(2).f64(0.6).f64(0.8).f64(5).f64(1).f64(0).f64(10);
        if (c.hasSnapFlag) {
            bytes.u8(0);
        }
        EXPECT_EQ(bytes.data.size(),
                  RelativeReference::kStoredSize - (c.hasOwner ? 0 : 4) - (c.hasSnapFlag ? 0 : 1));
        memoryBufferIOStream stream(bytes.data);
        // The version has to be set before reading, as it decides which fields are expected. Were
        // one too many or too few read, the fields after it would shift and the remaining count
        // would not end at 0.
        stream.setVersion(c.version);
        RelativeReference reference;
        reference.readIdentity(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(reference.getOwnerID().isNone(), !c.hasOwner);
        if (c.hasOwner) {
            EXPECT_EQ(reference.getOwnerID().value(), 6u);
        }
        EXPECT_EQ(reference.getTargetID().value(), 3u);
        EXPECT_EQ(reference.getAnchorIndex(), 2);
        expectVector(reference.getOffset(), 0.6, 0.8, 5);
        expectVector(reference.getTargetFrame(), 1, 0, 10);
        // Files without the flag snap; the stored flag here is off.
        EXPECT_EQ(reference.getSnapToVertex(), !c.hasSnapFlag);
    }

    RelativeReference written;
    memoryBufferIOStream out;
    // Writing gives the full form, with owner id and snap flag, even for a reference that was
    // never attached.
    written.writeIdentity(out);
    EXPECT_EQ(out.bytes().size(), RelativeReference::kStoredSize);
}

// --- Remapping --------------------------------------------------------------------------------

TEST(RelativeReference, ReadTargetAndHolderFollowAfterRemap)
{
    // Ids in a stream are those of the source document. After reading, the reference must be moved
    // to the new ids along with the objects it names, and the registry of the new document must
    // receive the pair under those ids.
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "snapping" : "with offset");
        Document source;
        StreamedLine target(segmentInRelativeReference(0, 0, 10, 0));
        StreamedLine holder(segmentInRelativeReference(5, 8, 5, 0));
        target.setDocument(source);
        holder.setDocument(source);
        holder.makeEndRecord();
        holder.getEndRecord()->getEnd().attach(target, holder, snap ? Location2(5, 0) : Location2(5, 3), false);
        memoryBufferIOStream stream;
        target.write(stream);
        holder.write(stream);

        // The new document has objects of its own, so the read ones are renumbered.
        Document document;
        // These take ids in the new document before anything is read; without them the read lines
        // could keep their old ids and the test would not see a missed renumbering.
        StreamedLine residents[3];
        for (StreamedLine& resident : residents) {
            resident.setDocument(document);
        }
        memoryBufferIOStream in(stream.bytes());
        in.setDocument(&document);
        StreamedLine readTarget;
        StreamedLine readHolder;
        readTarget.read(in);
        readHolder.read(in);
        // Remapping waits until both lines are read, since a reference can be translated only once
        // the object it names has its new id.
        document.getIDManager().finishRemapAll();

        ASSERT_NE(readTarget.getID(), target.getID());
        const RelativeReference& end = readHolder.getEndRecord()->getEnd();
        EXPECT_EQ(end.getTargetID(), readTarget.getID());
        EXPECT_EQ(end.getOwnerID(), readHolder.getID());
        std::vector<int> owners;
        document.getRelativeReferences().getOwners(readTarget.getID(), owners);
        EXPECT_EQ(owners, std::vector<int>{int(readHolder.getID().value())});

        // Geometry is not part of the CAD part's stream: give both their lines.
        readTarget.setPvector(segmentInRelativeReference(0, 3, 10, 3));
        readHolder.setPvector(segmentInRelativeReference(5, 8, 5, 0));
        const double above = snap ? 0.0 : 3.0;
        // The target now lies at height 3. A snapping end resolves to (5, 3); one attached 3 above
        // the line resolves to (5, 6), so the offset has survived the stream.
        expectPoint(end.getPosition(), 5, 3 + above);
        EXPECT_EQ(document.updateRelativeReferences(readTarget), 1);
        expectPoint(readHolder.getPvector().getEndPoint(ENDV), 5, 3 + above);
    }
}

// No object has the id 700, so the remap drops the owner, keeps the valid target and makes one
// report. Without an owner there is no holder to enter, and the registry list stays empty.
TEST(RelativeReference, LostOwnerIsDroppedOnRemap)
{
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    Document document;
    Line target(segmentInRelativeReference(0, 0, 10, 0));
    target.setDocument(document);
    RelativeReference reference;
    reference.setDocument(document);
    reference.setOwnerID(simpleID(700));
    reference.setTargetID(target.getID());
    reference.remapIDs();
    EXPECT_TRUE(reference.getOwnerID().isNone());
    EXPECT_EQ(reference.getTargetID(), target.getID());
    // Stops the test when no report was added, as the next line would otherwise look at an older
    // record or at an empty history.
    ASSERT_EQ(getMessagingSystem().recordCount(), before + 1);
    EXPECT_EQ(getMessagingSystem().history().back().code, 272032273);
    std::vector<int> owners;
    document.getRelativeReferences().getOwners(target.getID(), owners);
    EXPECT_TRUE(owners.empty());

    // An unmanaged reference names nothing after a remap.
    RelativeReference loose;
    loose.setOwnerID(simpleID(1));
    loose.setTargetID(simpleID(2));
    // Without a document there is no table to translate the ids with, so both are cleared instead
    // of keeping numbers that could match some unrelated object later.
    loose.remapIDs();
    EXPECT_TRUE(loose.getOwnerID().isNone());
    EXPECT_TRUE(loose.getTargetID().isNone());
}
