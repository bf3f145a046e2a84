// The truss information record of a framing member: its values, flags,
// label offsets, text and length through a saved plan file and an undo
// snapshot, the layouts of older files, cut records refused, the empty
// records of earlier builds, copies, and a record destroyed while owned.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "platform/frameBox.h"
#include "roof/trussInfo.h"
#include "wall/WallFraming.h"

namespace {

using testing_support::FileSettings;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;

// "Part of the file could not be read correctly."
constexpr int kTrussPartNotRead = 272030113;

// A text of 48 bytes with zeros inside it and bytes above 127.
trussInfo::Text trussTestText()
{
    // The array starts zeroed, so bytes 18 to 46 stay zero between the words and the last byte.
    trussInfo::Text text{};
    const char* words = "W-truss\0 4/12 \xE9t\xFF";
    // The 18 bytes are 17 characters and the literal's closing zero. Code that treated the text as
    // a C string would stop after the 7 characters of "W-truss".
    std::memcpy(text.data(), words, 18);
    // A last byte other than zero shows up a copy that drops the end of the text.
    text[47] = 0x7F;
    return text;
}

// A record with every field apart from its default.
void fillTrussRecord(trussInfo& record)
{
    record.setValue(0, 7);
    record.setValue(1, -300);
    // The values take 16 bits each in the stream, so 32000 still fits below the limit of 32767.
    record.setValue(2, 32000);
    record.setPairValue(0, 12);
    record.setPairValue(1, -1);
    // The top bit makes the flags negative as an int32_t, so the sign bit has to survive the round
    // trip too.
    record.setTrussFlags(trussInfo::kFloorTrussFlag | 0x80 | 0x2 | int32_t(0x80000000u));
    record.setLabelOffsets(-40, 96);
    record.setText(trussTestText());
    // Differs from both defaults, 48 and 120, so a length that was never read can't pass for this
    // one.
    record.setTrussLength(77.5);
}

// Must list the same values as fillTrussRecord; change the two together. The length is compared
// exactly, since 77.5 has an exact binary form.
void expectFilledTrussRecord(const trussInfo& record)
{
    EXPECT_EQ(record.getValue(0), 7);
    EXPECT_EQ(record.getValue(1), -300);
    EXPECT_EQ(record.getValue(2), 32000);
    EXPECT_EQ(record.getPairValue(0), 12);
    EXPECT_EQ(record.getPairValue(1), -1);
    EXPECT_EQ(record.getTrussFlags(), trussInfo::kFloorTrussFlag | 0x80 | 0x2 | int32_t(0x80000000u));
    EXPECT_TRUE(record.hasTrussFlag(trussInfo::kFloorTrussFlag));
    EXPECT_EQ(record.getLabelAcross(), -40);
    EXPECT_EQ(record.getLabelAlong(), 96);
    EXPECT_TRUE(record.getText() == trussTestText());
    EXPECT_EQ(record.getTrussLength(), 77.5);
}

// A plan whose first floor holds one truss along x, 96 long, carrying a
// filled record.
struct TrussRecordPlan {
    TrussRecordPlan() : document(testing_support::makePlanDocument())
    {
        plan& floor = *document->getFloorPlan(1);
        truss = new frameBox();
        // Runs from x -24 to 72, so the middle of the truss, from which the label is offset, is
        // (24, -48).
        truss->setAxis(pvector(Location2(-24.0, -48.0), Location2(72.0, -48.0)));
        truss->setWidth(24.0);
        truss->setDepth(9.25);
        truss->setKind(frameBox::Kind::isTruss, true);
        truss->setKind(frameBox::Kind::isFloor, true);
        truss->setMemberNumber(12);
        auto* record = new trussInfo();
        fillTrussRecord(*record);
        // setUtility takes the new record and hands back the one it replaces, which the caller
        // must delete; deleting null does nothing.
        delete truss->setUtility(record);
        floor.getPicture().addObject(truss, floor.getPicture().getObjectList().size(), 1);
    }

    std::unique_ptr<Document> document;
    // Points at the member placed in the document's floor and is not freed here, so it is of use
    // only while the document lives.
    frameBox* truss = nullptr;
};

// The record of the one truss of the first floor, or null.
const trussInfo* trussRecordOf(Document& document)
{
    const std::vector<frameBox*> members = framingMembersOf(document.getFloorPlan(1)->getPicture());
    if (members.size() != 1) {
        // Marks the test as failed without stopping it; the null returned then trips the caller's
        // ASSERT_NE.
        ADD_FAILURE() << members.size() << " members on the first floor";
        return nullptr;
    }
    // Also null when the member has no utility or one of another type. The record still belongs to
    // the member.
    return dynamic_cast<const trussInfo*>(members[0]->getUtility());
}

TEST(TrussInfoRecord, EveryFieldComesBackFromTheSavedPlanFileAndAnUndoSnapshot)
{
    FileSettings settings("truss-info-record");
    const std::string path = settings.file("trusses.plan");
    TrussRecordPlan made;
    // The label lies off the truss's middle by the record's offsets: 6 in
    // along the truss, 2.5 in to its left.
    const Location2 label = made.truss->getLabelPosition();
    // From the middle (24, -48), 96 units along add 6 to x and -40 across adds 2.5 to y, giving
    // (30, -45.5). A negative offset across thus lies to the left of the truss's direction.
    EXPECT_NEAR(label.x, 24.0 + 96 * gFineIncrement, 1e-9);
    EXPECT_NEAR(label.y, -48.0 + 40 * gFineIncrement, 1e-9);
    ASSERT_EQ(made.document->saveToFile(path, false), 0);
    {
        // Set up before the file is opened, so that a report made during reading is counted.
        const ReportWatch watch;
        Document reopened;
        ASSERT_TRUE(reopened.open(path, false));
        EXPECT_EQ(reportsOf(watch, kTrussPartNotRead), 0);
        const trussInfo* record = trussRecordOf(reopened);
        ASSERT_NE(record, nullptr);
        expectFilledTrussRecord(*record);
        const std::vector<frameBox*> members = framingMembersOf(reopened.getFloorPlan(1)->getPicture());
        // The record's own bytes hold no owner, so the link to the new member has to be made again
        // on reading.
        EXPECT_EQ(record->getOwnerObject(), members[0]);
        const Location2 back = members[0]->getLabelPosition();
        EXPECT_NEAR(back.x, label.x, 1e-9);
        EXPECT_NEAR(back.y, label.y, 1e-9);
    }
    Document restored;
    // Both the writing and the reading document are switched to undo mode for the transfer, and
    // each is switched back right after it.
    made.document->setWritingUndo(true);
    memoryBufferIOStream snapshot;
    made.document->write(snapshot);
    made.document->setWritingUndo(false);
    restored.setWritingUndo(true);
    // A second stream over the same bytes, so reading starts at the first byte of the snapshot.
    memoryBufferIOStream in(snapshot.bytes());
    restored.read(in);
    restored.setWritingUndo(false);
    const trussInfo* record = trussRecordOf(restored);
    ASSERT_NE(record, nullptr);
    expectFilledTrussRecord(*record);
}

// The record's own part in an older layout: the values, the pair and the
// flags, then what the version holds.
std::vector<uint8_t> olderTrussRecord(int32_t version)
{
    memoryBufferIOStream out;
    // Versions below 300 begin with an extra 32-bit number. The part is therefore 18 bytes long at
    // version 180, 70 at 181, 66 at 1492 and 74 at 1493.
    if (version < 300) {
        out.writeInt32(0);
    }
    // The first three are the values and the last two the pair, so getValue(2) is -7 and
    // getPairValue(1) is 9.
    for (const int16_t value : {int16_t(5), int16_t(6), int16_t(-7), int16_t(8), int16_t(9)}) {
        out.writeInt16(value);
    }
    out.writeInt32(trussInfo::kFloorTrussFlag);
    // Version 180 is the last without offsets and text, 181 the first with them.
    if (version > 180) {
        out.writeInt16(-16);
        out.writeInt16(33);
        const trussInfo::Text text = trussTestText();
        out.writeBytes(text.data(), text.size());
    }
    // Version 1492 is the last without a length; the reader then has to keep the default.
    if (version > 1492) {
        out.writeDouble(61.25);
    }
    return out.bytes();
}

TEST(TrussInfoRecord, OlderFilesReadWhatTheyHoldAndKeepTheDefaultsOfTheRest)
{
    struct Case {
        int32_t version;
        bool metric;
        int16_t across;
        int16_t along;
        bool withText;
        double length;
    };
    // The versions lie on both sides of each layout change. Where the file has no length, both
    // unit systems are tried, as the default is 48 or, in metric, 120.
    const Case cases[] = {
        {180, false, 0, 0, false, 48.0},   {180, true, 0, 0, false, 120.0},  {181, false, -16, 33, true, 48.0},
        {1492, false, -16, 33, true, 48.0}, {1492, true, -16, 33, true, 120.0}, {1493, false, -16, 33, true, 61.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.metric ? " metric" : ""));
        // Must come before the record is built, because a new record takes its default length from
        // the unit system in force.
        UnitSystemGuard unitSystem(c.metric);
        const std::vector<uint8_t> bytes = olderTrussRecord(c.version);
        memoryBufferIOStream in(bytes);
        // The bytes carry no version of their own, so the stream has to be told before the read
        // which layout to expect.
        in.setVersion(c.version);
        trussInfo record;
        record.read(in);
        // The reader must use up exactly the old layout, the extra leading number included;
        // otherwise whatever follows in a real file would be read from the wrong place.
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(record.getValue(0), 5);
        EXPECT_EQ(record.getValue(2), -7);
        EXPECT_EQ(record.getPairValue(1), 9);
        EXPECT_TRUE(record.hasTrussFlag(trussInfo::kFloorTrussFlag));
        EXPECT_EQ(record.getLabelAcross(), c.across);
        EXPECT_EQ(record.getLabelAlong(), c.along);
        EXPECT_TRUE(record.getText() == (c.withText ? trussTestText() : trussInfo::Text{}));
        EXPECT_EQ(record.getTrussLength(), c.length);
    }
}

TEST(TrussInfoRecord, TheRecordIsTheSameBytesOnAFileAndInMemory)
{
    FileSettings settings("truss-info-bytes");
    const std::string path = settings.file("record.bin");
    trussInfo record;
    fillTrussRecord(record);
    memoryBufferIOStream memory;
    // The memory stream transfers byte-wise and the file stream does not, so the two writes cover
    // both ways of transfer.
    ASSERT_TRUE(memory.transfersByteWise());
    record.write(memory);
    {
        fileIOStream file(path, Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        ASSERT_FALSE(file.transfersByteWise());
        record.write(file);
        // Closed before the file is read back, so that everything written has reached it.
        file.close();
    }
    const std::string onFile = readFile(path);
    // Five 16-bit numbers and the 32-bit flags make 14 bytes, the two offsets 4, the text 48 and
    // the length 8: 74 in all.
    ASSERT_EQ(memory.bytes().size(), 14u + 4u + 48u + 8u);
    EXPECT_EQ(onFile, std::string(memory.bytes().begin(), memory.bytes().end()));
    // The text lies whole after the offsets.
    const trussInfo::Text text = trussTestText();
    // The text starts at byte 18, after the 14 bytes of values and flags and the 4 of offsets.
    EXPECT_EQ(std::memcmp(memory.bytes().data() + 18, text.data(), text.size()), 0);
}

TEST(TrussInfoRecord, ARecordCutAtAnyByteIsRefusedAndChangesNothing)
{
    trussInfo record;
    fillTrussRecord(record);
    memoryBufferIOStream out;
    record.writeObject(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    {
        // The uncut bytes are read first, which shows that the failures below come from the cut
        // alone.
        memoryBufferIOStream whole(bytes);
        std::unique_ptr<lobject> read(readObject(whole));
        const auto* back = dynamic_cast<const trussInfo*>(read.get());
        ASSERT_NE(back, nullptr);
        expectFilledTrussRecord(*back);
        EXPECT_EQ(whole.tell(), bytes.size());
    }
    // Runs from an empty stream to one that lacks only its last byte.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        // Stays null when readObject throws; if it returns an object after all, the delete below
        // frees it.
        lobject* read = nullptr;
        EXPECT_THROW(read = readObject(part), baseIOStream::exception) << "cut at " << cut;
        delete read;
    }
    // The record's own part cut short leaves the record it was read into
    // as it was.
    memoryBufferIOStream own;
    record.write(own);
    for (size_t cut = 0; cut < own.bytes().size(); ++cut) {
        memoryBufferIOStream part(std::vector<uint8_t>(own.bytes().begin(), own.bytes().begin() + cut));
        // Set before the record is built, so that its default length is the 48 expected below.
        UnitSystemGuard unitSystem(false);
        trussInfo kept;
        try {
            kept.read(part);
            ADD_FAILURE() << "a record cut at " << cut << " read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd) << "cut at " << cut;
        }
        // Must hold even where the cut comes after this field: at 70 bytes only the length is
        // incomplete, yet the values must still be 0. So read can't store any field before it has
        // them all.
        EXPECT_EQ(kept.getValue(0), 0) << "cut at " << cut;
        EXPECT_EQ(kept.getTrussFlags(), 0) << "cut at " << cut;
        EXPECT_EQ(kept.getLabelAcross(), 0) << "cut at " << cut;
        EXPECT_EQ(kept.getLabelAlong(), 0) << "cut at " << cut;
        EXPECT_TRUE(kept.getText() == trussInfo::Text{}) << "cut at " << cut;
        EXPECT_EQ(kept.getTrussLength(), 48.0) << "cut at " << cut;
    }
}

// Earlier builds wrote no data for the record.
struct EarlierBuildTrussInfo : trussInfo {
    // Drops only the record's own fields; writeObject still writes what readObject needs to
    // recognise the object.
    baseIOStream& write(baseIOStream& stream) override { return stream; }
};

TEST(TrussInfoRecord, AnEmptyRecordOfAnEarlierBuildReadsWithTheDefaultsAndTheNextRecordReads)
{
    FileSettings settings("truss-info-earlier");
    const std::string path = settings.file("records.bin");
    EarlierBuildTrussInfo empty;
    trussInfo filled;
    fillTrussRecord(filled);
    {
        fileIOStream out(path, Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        empty.writeObject(out);
        // Follows the empty record directly, so a reader that took even one byte too many for the
        // first would spoil the second.
        filled.writeObject(out);
        out.close();
    }
    const ReportWatch watch;
    fileIOStream in(path, Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    std::unique_ptr<lobject> first(readObject(in));
    const auto* kept = dynamic_cast<const trussInfo*>(first.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getLabelAcross(), 0);
    EXPECT_EQ(kept->getLabelAlong(), 0);
    EXPECT_EQ(kept->getTrussFlags(), 0);
    EXPECT_TRUE(kept->getText() == trussInfo::Text{});
    EXPECT_EQ(kept->getTrussLength(), 48.0);
    std::unique_ptr<lobject> second(readObject(in));
    const auto* next = dynamic_cast<const trussInfo*>(second.get());
    ASSERT_NE(next, nullptr);
    expectFilledTrussRecord(*next);
    // A record without data is accepted silently; it must not be reported as damage.
    EXPECT_TRUE(watch.added().empty());
}

TEST(TrussInfoRecord, CopiesTakeEveryFieldAndARecordDestroyedWhileOwnedIsReported)
{
    {
        // The guard comes first because the length is chosen as the temporary record is built.
        UnitSystemGuard unitSystem(true);
        EXPECT_EQ(trussInfo().getTrussLength(), 120.0);
    }
    TrussRecordPlan made;
    // Refers to the record still held by the truss, so it can't be used once that record is taken
    // and deleted below.
    const auto& original = dynamic_cast<const trussInfo&>(*made.truss->getUtility());
    // A copy of the member carries a copy of its record, owned by the copy.
    const std::unique_ptr<lobject> member(made.truss->clone());
    // Only a view of the clone; the unique_ptr above owns it.
    auto* copiedMember = dynamic_cast<frameBox*>(member.get());
    ASSERT_NE(copiedMember, nullptr);
    const auto* copiedRecord = dynamic_cast<const trussInfo*>(copiedMember->getUtility());
    ASSERT_NE(copiedRecord, nullptr);
    EXPECT_NE(copiedRecord, &original);
    EXPECT_EQ(copiedRecord->getOwnerObject(), copiedMember);
    expectFilledTrussRecord(*copiedRecord);
    // Assignment and copyFrom take the fields and keep the owner.
    trussInfo other;
    // Handed to the copied member, which owns it from then on; the record it replaces is deleted
    // on the next line.
    trussInfo* target = new trussInfo();
    delete copiedMember->setUtility(target);
    target->copyFrom(original);
    expectFilledTrussRecord(*target);
    EXPECT_EQ(target->getOwnerObject(), copiedMember);
    *target = other;
    // The assignment did take the default fields, 0 in place of 96, while the owner stayed.
    EXPECT_EQ(target->getLabelAlong(), 0);
    EXPECT_EQ(target->getOwnerObject(), copiedMember);
    const std::unique_ptr<lobject> cloned(original.clone());
    expectFilledTrussRecord(dynamic_cast<const trussInfo&>(*cloned));
    // A record cloned by itself belongs to no member, unlike one copied along with its member.
    EXPECT_EQ(dynamic_cast<const trussInfo&>(*cloned).getOwnerObject(), nullptr);

    const ReportWatch watch(true);
    // Given up by its member first: nothing to report.
    delete made.truss->takeUtility();
    EXPECT_EQ(watch.count("314008113"), 0);
    // Still linked to its member: reported, and destroyed all the same.
    auto* linked = new trussInfo();
    // Sets the link from the record's side only. The truss gave up its record above and doesn't
    // hold this one, so the delete leaves it no dangling pointer.
    linked->setOwnerObject(made.truss);
    delete linked;
    // The count covers the whole watch, so 1 means that this delete alone was reported.
    EXPECT_EQ(watch.count("314008113"), 1);
}

} // namespace
