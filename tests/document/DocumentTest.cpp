// The document object: its start values, the list of open documents, what it
// deletes when it goes; the floor plan's start values and clearing; the
// contact record.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "cabinets/cabinet.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "images/BillBoard.h"
#include "model/SmartID.h"
#include "rooms/room.h"
#include "StreamTestSupport.h"
#include "view3d/camera.h"
#include "wall/Wall.h"

namespace {

using testing_support::ByteBuilder;

using testing_support::FlagPreferenceGuard;
using testing_support::IntPreferenceGuard;
using testing_support::ReportWatch;

constexpr int kPrefUndoLevels = 81;
// Must match the code the document reports with. The destruction test expects zero such reports,
// which a wrong number would also give; the registered case that expects one report would catch
// it.
constexpr int kObjectsStillRegistered = 272032184;

// How many reports of the code the watch saw.
int reportsOfInDocument(const ReportWatch& watch, int code)
{
    // Counts exact matches of the code among the records the watch has added, so reports with
    // other codes do not disturb the result.
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

// Stores an object in the first free slot of an array.
template <class Array, class T>
void put(Array& array, T* object)
{
    // The array receives a raw pointer, so the object must come from new: the floor or document
    // that holds the array deletes it, as the CountedWall test shows.
    array.setAt(array.getFirstFree(), object);
}

// The open documents from the newest on.
std::vector<const Document*> openDocuments()
{
    // The list is walked from gDocumentList through getNextDocument(). The pointers own nothing,
    // so after a document has gone they are good for comparing addresses only.
    std::vector<const Document*> list;
    for (const Document* d = gDocumentList; d != nullptr; d = d->getNextDocument()) {
        list.push_back(d);
    }
    return list;
}

TEST(DocumentObject, OpenDocumentsListTheNewestFirstAndLoseTheOnesThatGo)
{
    // Documents that are already open stay in the list, so the expectations are built on this
    // snapshot instead of on an empty list.
    const std::vector<const Document*> before = openDocuments();
    auto first = std::make_unique<Document>();
    auto second = std::make_unique<Document>();
    EXPECT_EQ(gDocumentList, second.get());
    EXPECT_EQ(second->getNextDocument(), first.get());
    EXPECT_EQ(openDocuments().size(), before.size() + 2);

    // The older document goes first: it is not the head of the list, so second must be linked past
    // it to the documents that were open before.
    first.reset();
    std::vector<const Document*> expected{second.get()};
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(openDocuments(), expected);

    // Now the head itself goes, and gDocumentList has to move on to the next document.
    second.reset();
    EXPECT_EQ(openDocuments(), before);
}

TEST(DocumentObject, TheMiddleOfThreeLeavesTheOthersLinked)
{
    const std::vector<const Document*> before = openDocuments();
    Document oldest;
    auto middle = std::make_unique<Document>();
    Document newest;
    // The middle document has a neighbour on both sides, so its removal must join newest directly
    // to oldest.
    middle.reset();
    EXPECT_EQ(newest.getNextDocument(), &oldest);
    std::vector<const Document*> expected{&newest, &oldest};
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(openDocuments(), expected);
}

TEST(DocumentObject, ANewDocumentTakesItsStartValues)
{
    for (const int32_t levels : {0, 7, 50}) {
        // The preference is set before the document is constructed, because the undo levels are
        // taken over at that moment; 0 is kept as it is and not replaced by a default.
        IntPreferenceGuard undoLevels(kPrefUndoLevels, levels);
        Document document;
        EXPECT_EQ(document.getUndoLevels(), levels);
        EXPECT_EQ(document.getFileVersion(), 1537);
        EXPECT_EQ(document.getFloorCount(), 0);
        // A new document has no genPlanInfo until ensureGenPlanInfo() or createGenPlanInfo() is
        // called.
        EXPECT_EQ(document.getGenInfo(), nullptr);
        EXPECT_EQ(document.getNextCadPlanId(), 1);
        EXPECT_EQ(document.getNextCadPlanNumber(), 1);
        // A document number of -1 means none has been assigned, while the cad plan ids and numbers
        // start from 1.
        EXPECT_EQ(document.getDocumentNumber(), -1);
        EXPECT_TRUE(document.isNoLegacyFileOpened());
        EXPECT_TRUE(document.shouldWarnTestVersion());
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(document.isLayout());
        EXPECT_FALSE(document.isWritingUndo());
        EXPECT_EQ(document.getUnsavedChanges(), 0);
        EXPECT_EQ(document.getDocFlags(), 0u);
        EXPECT_EQ(document.getReservedValue(), 0);
        EXPECT_TRUE(document.getFileName().empty());
        EXPECT_EQ(document.getObjectList().size(), 0);
        EXPECT_TRUE(document.getCadPlans().empty());
    }
}

TEST(DocumentObject, ChangesCountAndANegativeUnsavedCountIsRefused)
{
    ReportWatch watch(true);
    Document document;
    document.countChange();
    document.countChange();
    EXPECT_EQ(document.getChangeCount(), 2);
    EXPECT_EQ(document.getUnsavedChanges(), 2);
    // A negative count is refused with a report and the old value stays: after two changes it is
    // still 2. Zero is accepted below and clears the count.
    document.setUnsavedChanges(-1);
    EXPECT_EQ(document.getUnsavedChanges(), 2);
    EXPECT_EQ(watch.count("count >= 0"), 1);
    document.setUnsavedChanges(0);
    EXPECT_EQ(document.getUnsavedChanges(), 0);
}

// Counts the deletions of the objects a test hands to a document.
struct CountedWall : Wall {
    // The counter is held by reference and must outlive the wall, which is why the test declares
    // it outside the block that destroys the document.
    explicit CountedWall(int& deletions) : mDeletions(deletions) {}
    // Overrides the virtual destructor, so a deletion through a base class pointer is counted too.
    ~CountedWall() override { ++mDeletions; }
    int& mDeletions;
};

TEST(DocumentObject, DestructionDeletesFloorsCadPlansAndObjects)
{
    int deletions = 0;
    {
        auto document = std::make_unique<Document>();
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        // One counted wall belongs to floor 1 and two go into the document's own object list,
        // which makes the 3 deletions expected at the end. A lower number means a leak, a higher
        // one a double deletion.
        put(document->getFloorPlan(1)->getWalls(), new CountedWall(deletions));
        put(document->getObjectList(), new CountedWall(deletions));
        put(document->getObjectList(), new CountedWall(deletions));
        document->addCadPlan(std::make_unique<cadPlan>(document.get()), true);
        // The watch starts after the setup, so what it sees comes from the destruction.
        ReportWatch watch(true);
        document.reset();
        EXPECT_EQ(reportsOfInDocument(watch, kObjectsStillRegistered), 0) << "nothing was still registered";
    }
    EXPECT_EQ(deletions, 3);
}

struct RegisteredCase {
    // The same leftover object is reported once with this preference on and not at all with it
    // off.
    bool internalErrorsShown;
    int reports;
};

TEST(DocumentObject, ObjectsStillRegisteredAreReportedOnlyWithInternalErrorsShown)
{
    for (const RegisteredCase c : {RegisteredCase{true, 1}, RegisteredCase{false, 0}}) {
        ReportWatch watch;
        FlagPreferenceGuard shown(kPrefDisplayInternalErrors, c.internalErrorsShown);
        auto document = std::make_unique<Document>();
        SmartID* reference = new SmartID();
        // Enters the reference in the document's ID table, where findObject() can then look it up
        // by its ID.
        reference->setDocument(*document);
        // Someone else keeps the reference alive past its document.
        const std::shared_ptr<ManagedObject> kept = document->getIDManager().findObject(reference->getID());
        ASSERT_TRUE(kept);
        document.reset();
        EXPECT_EQ(reportsOfInDocument(watch, kObjectsStillRegistered), c.reports) << c.internalErrorsShown;
        // The kept object outlives the table, so its ID must have been reset; otherwise it would
        // still refer to a document that is gone.
        EXPECT_TRUE(kept->getID().isNone()) << "released from the table that went";
    }
}

TEST(Plans, ANewFloorTakesItsStartValues)
{
    Document document;
    plan floor(&document);
    // The floor is built directly and never handed to setFloorPlan(), so it has no number yet.
    EXPECT_EQ(floor.getFloorNumber(), -1);
    // Rooms and counter tops start out dirty and the bounds invalid, so nothing derived is taken
    // as current before it has been worked out.
    EXPECT_EQ(floor.getRoomsDirty(), 1);
    EXPECT_EQ(floor.getNextCadPlanId(), 1);
    EXPECT_NE(floor.getRoomParam(), nullptr);
    EXPECT_TRUE(floor.areCounterTopsDirty());
    EXPECT_EQ(floor.getPlanFlags(), 0);
    EXPECT_EQ(floor.getPlanValue(), 0);
    EXPECT_FALSE(floor.areBoundsValid());
    EXPECT_EQ(floor.which(), 30);
    EXPECT_EQ(floor.getWalls().size(), 0);
    EXPECT_EQ(floor.getRooms().size(), 0);
    EXPECT_TRUE(floor.getCadPlans().empty());
}

TEST(Plans, TypeNamesCarryTheFloorNumber)
{
    Document document;
    for (const int16_t number : {int16_t(0), int16_t(2), int16_t(11)}) {
        // The plan is built without a number and takes it from the slot it is put into, so slot 11
        // gives "Floor 11". Slots may be filled with gaps between them.
        document.setFloorPlan(number, std::make_unique<plan>(&document));
        EXPECT_EQ(document.getFloorPlan(number)->getTypeName(), "Floor " + std::to_string(number));
    }
}

TEST(Plans, ClearAllDeletesEveryListAndASecondRunIsHarmless)
{
    Document document;
    plan floor(&document);
    // The floor takes over every object created here; the test deletes none of them itself.
    put(floor.getWalls(), new Wall());
    put(floor.getRooms(), new room());
    put(floor.getCabinets(), new cabinet());
    floor.getCameras().push_back(new camera(&document));
    floor.getBillboards().push_back(new BillBoard(&document));
    floor.getDimensionList().push_back(new dimenLine(&document, nullptr));
    floor.getAnnotationList().push_back(new Wall());
    floor.addCadPlan(std::make_unique<cadPlan>(&document), true);

    // The second run meets empty lists and a room parameter that is already null, and must cope
    // with both.
    for (int run = 0; run < 2; ++run) {
        floor.clearAll();
        EXPECT_EQ(floor.getWalls().size(), 0) << run;
        EXPECT_EQ(floor.getRooms().size(), 0) << run;
        EXPECT_EQ(floor.getCabinets().size(), 0) << run;
        EXPECT_TRUE(floor.getCameras().empty()) << run;
        EXPECT_TRUE(floor.getBillboards().empty()) << run;
        EXPECT_TRUE(floor.getDimensionList().empty()) << run;
        EXPECT_TRUE(floor.getAnnotationList().empty()) << run;
        EXPECT_TRUE(floor.getCadPlans().empty()) << run;
        // The constructor creates the room parameter but clearAll() does not replace it, so code
        // that uses a cleared floor has to expect null.
        EXPECT_EQ(floor.getRoomParam(), nullptr) << run;
    }
}

// --- Contact records ------------------------------------------------------------

userInfo filledRecord()
{
    // Every field gets a different value, so two fields swapped in reading or writing show up in
    // the comparison.
    userInfo record;
    record.name = "Ann Lee";
    record.company = "Lee & Co";
    record.phone = "555-0100";
    record.secondPhone = "555-0101";
    record.cellPhone = "555-0102";
    record.fax = "555-0103";
    record.website = "lee.example";
    record.email = "ann@lee.example";
    record.street = "1 Main St";
    record.city = "Springfield";
    record.state = "OR";
    record.zipCode = "97477";
    record.country = "USA";
    return record;
}

std::vector<std::string> fieldsOf(const userInfo& r)
{
    // This is the order in which the strings stand in the stream. The round trip builds its
    // expected bytes from it, so it has to change together with userInfo::write().
    return {r.name,    r.company, r.phone,  r.secondPhone, r.cellPhone, r.fax,    r.website,
            r.email,   r.street,  r.city,   r.state,       r.zipCode,   r.country};
}

TEST(UserInformation, AnEmptyRecordIsThirteenEmptyStrings)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, baseIOStream::kAccessReadWrite);
    userInfo().write(out);
    ByteBuilder expected;
    for (int i = 0; i < 13; ++i) {
        expected.str("");
    }
    // Thirteen strings in 65 bytes means that an empty string still takes 5 bytes.
    EXPECT_EQ(bytes.size(), 65u);
    EXPECT_EQ(bytes, expected.get());
}

TEST(UserInformation, RoundTripsEveryFieldInOrder)
{
    std::vector<uint8_t> bytes;
    userInfo written = filledRecord();
    Dyn_BuffIOStream out(bytes, 1537, baseIOStream::kAccessReadWrite);
    written.write(out);
    ByteBuilder expected;
    for (const std::string& field : fieldsOf(written)) {
        expected.str(field);
    }
    // The bytes are checked against a separately built record, because a field order that is wrong
    // in the same way in write() and read() would survive the round trip alone.
    EXPECT_EQ(bytes, expected.get());

    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
    userInfo read;
    read.read(in);
    EXPECT_EQ(fieldsOf(read), fieldsOf(written));
    // Nothing may be left over, or whatever follows the record in a stream would be read from the
    // wrong place.
    EXPECT_EQ(in.remaining(), 0u);
}

struct OldRecordCase {
    int32_t version;
    int strings;
};

TEST(UserInformation, OldVersionsCarryNineStringsAndKeepThePhoneFields)
{
    // Version 1266 is the last with nine strings and 1267 the first with thirteen; 1000 stands for
    // the older ones.
    for (const OldRecordCase c : {OldRecordCase{1266, 9}, OldRecordCase{1000, 9}, OldRecordCase{1267, 13}}) {
        ByteBuilder stored;
        for (int i = 0; i < c.strings; ++i) {
            stored.str("f" + std::to_string(i));
        }
        std::vector<uint8_t> bytes = stored.get();
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        // The record is filled beforehand, so fields that an old stream does not carry can be seen
        // to keep their values instead of being emptied.
        userInfo record = filledRecord();
        record.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        std::vector<std::string> expected;
        if (c.strings == 9) {
            const userInfo before = filledRecord();
            // The first three strings fill name, company and phone. The next four fields are not
            // stored and stay as they were, so "f3" lands in the email and "f8" in the country.
            expected = {"f0", "f1", "f2", before.secondPhone, before.cellPhone, before.fax, before.website,
                        "f3", "f4", "f5", "f6",               "f7",             "f8"};
        } else {
            for (int i = 0; i < 13; ++i) {
                expected.push_back("f" + std::to_string(i));
            }
        }
        EXPECT_EQ(fieldsOf(record), expected) << c.version;
    }
}

TEST(UserInformation, ATruncatedRecordIsRefused)
{
    ByteBuilder stored;
    // After one complete string comes a bare 1000000 where the company should start, with no text
    // behind it, so read() has to end in an error instead of returning a half-filled record.
    stored.str("name").i32(1000000);
    std::vector<uint8_t> bytes = stored.get();
    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
    userInfo record;
    EXPECT_GE(stream_test::errorCodeOf([&] { record.read(in); }), 0);
}

} // namespace
