/*
 * Tests an array of object pointers whose slots may be empty, then the numbering and ownership
 * rules shared by containers of CAD plans. Slot contents are rendered as short strings such as
 * "1--2", so one comparison covers order, gaps and size. The arrays hold raw pointers: lines from
 * a pool stay owned by the pool, while lines made by new or by a stream read are freed through
 * deleteAll, and the two must not be mixed. The plan tests put a minimal container on the shared
 * base class and take it through adding, finding, removing and storing its running number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "StreamTestSupport.h"
#include "document/CadPlanOwner.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "error/VixException.h"

namespace {

using stream_test::errorCodeOf;

using SparsePtrArrayLines = SparsePtrArray<Line*>;

// Owns the lines a test puts into arrays.
class LinePool {
public:
    Line* make(double x)
    {
        // The start x doubles as the line's label in slotsOf. Each line is its own heap object, so
        // pointers handed out earlier stay valid when the vector grows.
        mLines.push_back(std::make_unique<Line>(pvector(Location2(x, 0.0), Location2(x, 1.0))));
        return mLines.back().get();
    }

private:
    // Declare the pool before the arrays that use it, so that the lines are destroyed after them.
    std::vector<std::unique_ptr<Line>> mLines;
};

// The slots as text: the start x of each line, '-' for an empty slot.
std::string slotsOf(const SparsePtrArrayLines& lines)
{
    std::string text;
    for (int32_t i = 0; i < lines.size(); ++i) {
        const Line* line = lines.getAt(i);
        text += line == nullptr ? std::string("-") : std::to_string(int(line->getStart().x));
    }
    return text;
}

} // namespace

TEST(SparsePtrArray, SettingAndEmptyingSlotsKeepsSizeAndFirstFree)
{
    // Two rules are traced here: the array never ends in an empty slot, and the first free index
    // is the lowest empty slot, or the size when there is none. Emptying slot 5 of "-----1"
    // therefore leaves size 0, and refilling slot 1 of "1-2" moves the first free index from 1
    // past the occupied slot 2 to 3.
    LinePool pool;
    Line* a = pool.make(1);
    Line* b = pool.make(2);
    struct Step {
        int32_t index;
        bool store; // a line (a, or b from the second store on) or null
        std::string slots;
        int32_t firstFree;
    };
    // Each table runs on a fresh array.
    const std::vector<std::vector<Step>> tables = {
        {{5, true, "-----1", 0}, {5, false, "", 0}},
        {{0, true, "1", 1}, {1, true, "12", 2}, {2, true, "122", 3}, {1, false, "1-2", 1}, {1, true, "122", 3}},
        {{0, true, "1", 1}, {3, true, "1--2", 1}, {3, false, "1", 1}},
        {{2, true, "--1", 0}, {0, true, "2-1", 1}, {1, false, "2-1", 1}, {2, false, "2", 1}},
    };
    for (size_t t = 0; t < tables.size(); ++t) {
        SparsePtrArrayLines lines;
        bool first = true;
        for (const Step& step : tables[t]) {
            Line* object = step.store ? (first ? a : b) : nullptr;
            // Stays true over emptying steps and turns false at the first store, so a goes in once
            // per table and b every time after.
            first = first && !step.store;
            // The answer is the index passed in, even when a null store trims the array to below
            // that index.
            EXPECT_EQ(lines.setAt(step.index, object), step.index);
            EXPECT_EQ(slotsOf(lines), step.slots) << "table " << t << ", slot " << step.index;
            EXPECT_EQ(lines.getFirstFree(), step.firstFree) << "table " << t << ", slot " << step.index;
        }
    }
}

TEST(SparsePtrArray, LookupsAnswerMissesWithMinusOne)
{
    LinePool pool;
    Line* a = pool.make(1);
    Line* b = pool.make(2);
    Line* stranger = pool.make(9);
    // The array becomes "1-12", with one line in two slots, so that lookups and removal have a
    // duplicate to deal with.
    SparsePtrArrayLines lines;
    lines.setAt(0, a);
    lines.setAt(2, a);
    lines.setAt(3, b);
    EXPECT_EQ(lines.getAt(-1), nullptr);
    EXPECT_EQ(lines.getAt(4), nullptr);
    EXPECT_EQ(lines.indexOf(a), 0);
    EXPECT_EQ(lines.indexOf(stranger), -1);
    // Slot 1 is empty, yet asking for null does not find it: an empty slot is no match.
    EXPECT_EQ(lines.indexOf(nullptr), -1);
    EXPECT_FALSE(lines.contains(stranger));
    // Occupied slots are counted, not distinct objects: a counts twice and b once.
    EXPECT_EQ(lines.countObjects(), 3);
    EXPECT_EQ(lines.remove(stranger), -1);
    EXPECT_EQ(lines.remove(a), 0) << "only the first slot holding it";
    EXPECT_EQ(slotsOf(lines), "--12");
    EXPECT_EQ(lines.getFirstFree(), 0);
    // A negative index is refused before anything moves, as the unchanged slots below show.
    EXPECT_EQ(lines.insertAt(a, -1), -1);
    EXPECT_EQ(slotsOf(lines), "--12");
}

TEST(SparsePtrArray, InsertingShiftsCompactsAndRenumbers)
{
    LinePool pool;
    Line* a = pool.make(1);
    Line* x = pool.make(5);
    Line* b = pool.make(2);
    SparsePtrArrayLines lines;
    lines.setAt(0, a);
    lines.setAt(2, b);
    // The array is "1-2" before the call. The gap is used up, so b ends in slot 2 again and the
    // first free index equals the size, 3.
    EXPECT_EQ(lines.insertAt(x, 1), 1);
    EXPECT_EQ(slotsOf(lines), "152");
    EXPECT_EQ(lines.getFirstFree(), 3);
    // After insertAt the picture index of each line matches its slot, including the lines that
    // were there before.
    EXPECT_EQ(a->getPictureIndex(), 0);
    EXPECT_EQ(x->getPictureIndex(), 1);
    EXPECT_EQ(b->getPictureIndex(), 2);
}

TEST(SparsePtrArray, PlacingObjectsThatStandInNoList)
{
    struct Case {
        const char* what;
        // -1 stands for an object that is in no list; any other value here makes insertObjectAt
        // refuse it, even though this array does not hold it.
        int32_t sequence; // of the new object
        int32_t index;
        int32_t answer;
        std::string slots;
    };
    // Unlike insertAt, insertObjectAt leaves the gaps alone: placing 9 at slot 2 of "1--2" gives
    // "1-92". Only an occupied target slot pushes the later lines up, as when "12" becomes "192".
    const Case cases[] = {
        {"before an occupied slot", -1, 1, 1, "192"},
        {"into an empty slot", -1, 2, 2, "1-92"},
        {"beyond the end", -1, 4, 4, "1--29"},
        {"already in a list", 4, 1, -1, "1--2"},
        {"negative index", -1, -2, -1, "1--2"},
    };
    for (const Case& c : cases) {
        LinePool pool;
        SparsePtrArrayLines lines;
        Line* a = pool.make(1);
        Line* b = pool.make(2);
        lines.setAt(0, a);
        lines.setAt(3, b);
        // This case needs "12" instead of "1--2". Emptying slot 3 also trims the gap at slot 2, so
        // the array ends right after b.
        if (std::string(c.what) == "before an occupied slot") {
            lines.setAt(1, b);
            lines.setAt(3, nullptr);
        }
        Line* object = pool.make(9);
        object->setPictureIndex(c.sequence);
        EXPECT_EQ(lines.insertObjectAt(object, c.index), c.answer) << c.what;
        EXPECT_EQ(slotsOf(lines), c.slots) << c.what;
        // Success stores the new slot in the object; a refusal must leave its old picture index
        // untouched.
        EXPECT_EQ(object->getPictureIndex(), c.answer == -1 ? c.sequence : c.answer) << c.what;
    }
    LinePool pool;
    SparsePtrArrayLines lines;
    EXPECT_EQ(lines.insertObjectAt(nullptr, 0), -1);
}

TEST(SparsePtrArray, CompactKeepsOrderAndIterationSkipsEmptySlots)
{
    LinePool pool;
    SparsePtrArrayLines lines;
    lines.setAt(1, pool.make(1));
    lines.setAt(4, pool.make(2));
    lines.setAt(6, pool.make(3));
    std::string seen;
    auto walk = lines.objects();
    while (Line* line = walk.next()) {
        // The walk's index is the slot of the line just returned, not a running count, hence 1, 4
        // and 6.
        seen += std::to_string(int(line->getStart().x)) + "@" + std::to_string(walk.index()) + " ";
    }
    EXPECT_EQ(seen, "1@1 2@4 3@6 ");
    // An exhausted walk keeps answering null, so asking once more does no harm.
    EXPECT_EQ(walk.next(), nullptr);
    auto typed = lines.objects();
    int count = 0;
    // The typed walk ends at null as well; all three lines qualify as CADObject, so none is passed
    // over.
    while (typed.nextOf<CADObject>() != nullptr) {
        ++count;
    }
    EXPECT_EQ(count, 3);
    lines.compact();
    EXPECT_EQ(slotsOf(lines), "123");
    EXPECT_EQ(lines.getFirstFree(), 3);
}

TEST(SparsePtrArray, DeleteAllDeletesFromTheLastSlot)
{
    SparsePtrArrayLines lines;
    // These lines come from new because deleteAll deletes what the slots hold; a pool line would
    // be deleted twice.
    lines.setAt(0, new Line());
    lines.setAt(3, new Line());
    lines.deleteAll();
    EXPECT_EQ(lines.size(), 0);
    EXPECT_EQ(lines.getFirstFree(), 0);
}

// A table kept beside an array trusts an unchanged stamp to mean unchanged
// slots: every change moves it, a lookup does not, and no two arrays ever
// show one stamp once either has changed.
TEST(SparsePtrArray, EverySlotChangeMovesTheStampAndNoTwoArraysShareOne)
{
    LinePool pool;
    SparsePtrArrayLines lines;
    SparsePtrArrayLines others;
    // An array that has not changed yet shows 0, so two fresh arrays do share a stamp until one of
    // them changes.
    EXPECT_EQ(lines.getSlotChangeStamp(), 0u);
    std::vector<uint64_t> seen;
    // Each call checks this array's stamp against all recorded from both arrays, then changes the
    // other array and checks that one too. A counter kept per array would fail here, since both
    // would count through the same numbers.
    auto expectMoved = [&](const char* what) {
        const uint64_t stamp = lines.getSlotChangeStamp();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), stamp), 0) << what;
        seen.push_back(stamp);
        // The other array changes between: its stamps are never this one's.
        others.setAt(0, pool.make(9));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), others.getSlotChangeStamp()), 0) << what;
        seen.push_back(others.getSlotChangeStamp());
    };
    Line* first = pool.make(1);
    lines.setAt(0, first);
    expectMoved("a store into a new slot");
    lines.setAt(0, pool.make(2));
    expectMoved("another object in the same slot");
    lines.setAt(2, pool.make(3));
    lines.setAt(2, nullptr);
    expectMoved("a slot emptied (trimming the end)");
    lines.setAt(3, pool.make(4));
    lines.compact();
    expectMoved("a compaction");
    // The line first was replaced in slot 0 earlier, so this puts it back in front of the
    // compacted "24" and gives "124", the three objects counted below.
    lines.insertAt(first, 0);
    expectMoved("an insertion");

    const uint64_t before = lines.getSlotChangeStamp();
    EXPECT_NE(lines.getAt(0), nullptr);
    EXPECT_EQ(lines.indexOf(first), 0);
    EXPECT_EQ(lines.countObjects(), 3);
    EXPECT_EQ(lines.getSlotChangeStamp(), before) << "a lookup is no change";
}

TEST(SparsePtrArray, WritesCountPresenceAndTaggedObjects)
{
    testing_support::ReportWatch watch;
    LinePool pool;
    SparsePtrArrayLines lines;
    lines.setAt(0, pool.make(1));
    lines.setAt(2, pool.make(2));
    memoryBufferIOStream out;
    lines.write(out);
    // The layout is a four-byte count with the low byte first, then for each slot a presence byte,
    // followed by the object only if that byte is 1.
    const std::vector<uint8_t>& bytes = out.bytes();
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{3, 0, 0, 0, 1}));
    EXPECT_EQ(bytes[5], 0xCD) << "the object carries its marker";
    memoryBufferIOStream one;
    // Writes the same line as the first slot on its own to learn the size of one object. The
    // offsets below build on it: the first object starts at byte 5, so the empty slot's presence
    // byte is at 5 + objectSize.
    Line(pvector(Location2(1, 0), Location2(1, 1))).writeObject(one, true);
    const size_t objectSize = one.bytes().size();
    ASSERT_EQ(bytes.size(), 4 + 1 + objectSize + 1 + 1 + objectSize);
    EXPECT_EQ(bytes[5 + objectSize], 0) << "the empty slot";
    EXPECT_EQ(bytes[6 + objectSize], 1) << "the third slot";

    memoryBufferIOStream in(bytes);
    SparsePtrArrayLines back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(slotsOf(back), "1-2");
    EXPECT_EQ(back.getFirstFree(), 1);
    // The lines in this array were created by read and belong to no pool, so they have to be
    // deleted here.
    back.deleteAll();
    EXPECT_TRUE(watch.added().empty());
}

TEST(SparsePtrArray, StoredCountsBeyondTheDataAreBadDataBeforeAnyReserve)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    };
    // A count is plausible only if at least one presence byte per slot is left: three slots with
    // two bytes remaining are refused. The third count reads as -1. The last case fails earlier,
    // as two of the count's four bytes are missing, and so gives a different code.
    const Case cases[] = {
        {"the largest count", {0xFF, 0xFF, 0xFF, 0x3F}, baseIOStream::kBadData},
        {"beyond any array", {0x00, 0x00, 0x00, 0x40}, baseIOStream::kBadData},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF}, baseIOStream::kBadData},
        {"three slots, two presence bytes", {3, 0, 0, 0, 0, 0}, baseIOStream::kBadData},
        {"no whole count", {3, 0}, baseIOStream::kReadPastEnd},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream in(c.bytes);
        SparsePtrArrayLines lines;
        EXPECT_EQ(errorCodeOf([&] { lines.read(in); }), c.code) << c.what;
        EXPECT_EQ(lines.size(), 0) << c.what;
    }
    // Two slots with two presence bytes pass the count check; both are empty, so trimming leaves
    // nothing.
    memoryBufferIOStream empty(std::vector<uint8_t>{2, 0, 0, 0, 0, 0});
    SparsePtrArrayLines lines;
    lines.read(empty);
    EXPECT_EQ(lines.size(), 0) << "empty slots do not survive a read";
}

TEST(SparsePtrArray, ObjectsOfAnotherClassLeaveTheirSlotEmpty)
{
    testing_support::ReportWatch watch;
    SparsePtrArrayLines lines;
    lines.setAt(0, new Line());
    memoryBufferIOStream out;
    lines.write(out);
    // The stream already holds the written bytes, so the line can go before they are read back.
    lines.deleteAll();
    memoryBufferIOStream in(out.bytes());
    SparsePtrArray<cadPlan*> plans;
    plans.read(in);
    // The stored line does not fit an array of cadPlan, so it is reported once and its slot stays
    // empty, which trimming then removes. The read itself does not throw.
    EXPECT_EQ(plans.size(), 0);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
}

namespace {

// The smallest container of CAD plans: the shared behaviour on its own list.
class PlanShelf : public CadPlanOwner {
public:
    // The list is private to this class, so the shared code reaches it only through these
    // overrides, which pass it on to the base helpers.
    std::optional<cadPlan*> findCadPlan(int32_t number) const override { return findIn(mCadPlans, number); }
    cadPlan* addCadPlan(std::unique_ptr<cadPlan> addItem, bool assignNumber) override
    {
        return addTo(mCadPlans, std::move(addItem), assignNumber, __FILE_NAME__, __LINE__);
    }
    std::unique_ptr<cadPlan> removeCadPlan(cadPlan* item) override { return removeFrom(mCadPlans, item); }
    const CadPlanList& plans() const { return mCadPlans; }

private:
    CadPlanList mCadPlans;
};

} // namespace

TEST(CadPlanOwner, NumbersFindsAndRemovesItsCadPlans)
{
    PlanShelf shelf;
    cadPlan* first = shelf.adoptCadPlan(std::make_unique<cadPlan>(nullptr), true);
    auto own = std::make_unique<cadPlan>(nullptr);
    own->setNumber(40);
    // With assignNumber false the plan keeps its own 40 and the running number does not move, so
    // the next adopted plan gets 2 and not 41.
    cadPlan* kept = shelf.addCadPlan(std::move(own), false);
    cadPlan* second = shelf.adoptCadPlan(std::make_unique<cadPlan>(nullptr), true);
    EXPECT_EQ(first->getNumber(), 1);
    EXPECT_EQ(kept->getNumber(), 40);
    EXPECT_EQ(second->getNumber(), 2);
    EXPECT_EQ(shelf.getNextCadPlanId(), 3);
    EXPECT_EQ(first->getCadPlanOwner(), &shelf);
    EXPECT_EQ(shelf.findCadPlan(40), std::optional<cadPlan*>(kept));
    EXPECT_EQ(shelf.findCadPlan(7), std::nullopt);

    PlanShelf other;
    // The foreign plan also gets number 1, like first, because each container counts for itself.
    // That removeCadPlan returns null shows that it goes by the object and not by its number.
    cadPlan* foreign = other.adoptCadPlan(std::make_unique<cadPlan>(nullptr), true);
    EXPECT_EQ(shelf.removeCadPlan(foreign), nullptr);
    EXPECT_EQ(shelf.plans().size(), 3u);
    std::unique_ptr<cadPlan> taken = shelf.removeCadPlan(kept);
    EXPECT_EQ(taken.get(), kept);
    ASSERT_EQ(shelf.plans().size(), 2u);
    EXPECT_EQ(shelf.plans()[0].get(), first);
    EXPECT_EQ(shelf.plans()[1].get(), second);
}

TEST(CadPlanOwner, RefusesMissingAndOwnedCadPlans)
{
    PlanShelf shelf;
    try {
        shelf.adoptCadPlan(nullptr, true);
        ADD_FAILURE() << "a null CAD plan was taken";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), 272000004);
        // The text names the checked expression: adoptCadPlan tests its own cp before handing on,
        // while a direct addCadPlan reports addItem.
        EXPECT_EQ(std::string(error.what()), "cp.get()");
        testing_support::ReportWatch watch;
        error.report();
        ASSERT_EQ(watch.added().size(), 1u);
        EXPECT_NE(watch.added()[0].text.find("A required object is missing (cp.get())"), std::string::npos)
            << watch.added()[0].text;
    }
    try {
        shelf.addCadPlan(nullptr, true);
        ADD_FAILURE() << "a null CAD plan was added";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), 272000004);
        EXPECT_EQ(std::string(error.what()), "addItem.get()");
    }
    PlanShelf other;
    cadPlan* owned = other.adoptCadPlan(std::make_unique<cadPlan>(nullptr), true);
    // Removal hands the plan back but leaves its recorded owner in place, which is why adopting it
    // elsewhere is refused below.
    std::unique_ptr<cadPlan> again = other.removeCadPlan(owned);
    try {
        shelf.adoptCadPlan(std::move(again), true);
        ADD_FAILURE() << "an owned CAD plan was taken";
    } catch (const std::runtime_error& error) {
        // Searching backwards from position 0 is a test for a prefix; the rest of the message is
        // left unchecked.
        EXPECT_EQ(std::string(error.what()).rfind("Expression 'cp->getOwner() == NULL' failed in '", 0), 0u)
            << error.what();
    }
    EXPECT_TRUE(shelf.plans().empty());
    // None of the refused plans used up a number.
    EXPECT_EQ(shelf.getNextCadPlanId(), 1);
}

TEST(CadPlanOwner, RunningNumberIsStoredAfterVersion1482)
{
    PlanShelf shelf;
    shelf.setNextCadPlanId(9);
    memoryBufferIOStream out;
    shelf.write(out);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{9, 0, 0, 0}));
    struct Case {
        int32_t version;
        int32_t next;
        uint64_t left;
    };
    // The same four bytes are read at both versions. At 1483 they give 9 and nothing is left; at
    // 1482 they are not touched, so 4 bytes remain and the new container keeps its starting number
    // 1.
    for (const Case c : {Case{1483, 9, 0}, Case{1482, 1, 4}}) {
        memoryBufferIOStream in(out.bytes());
        in.setVersion(c.version);
        PlanShelf back;
        back.read(in);
        EXPECT_EQ(back.getNextCadPlanId(), c.next) << c.version;
        EXPECT_EQ(in.remaining(), c.left) << c.version;
    }
}
