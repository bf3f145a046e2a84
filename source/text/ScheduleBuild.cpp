// Building a schedule from the plan: the objects of the kind are gathered,
// grouped into rows by their cell texts, numbered so that numbers stay with
// their objects, written back into the objects, and turned into the table
// text. Also the passes that rebuild every schedule and the placing of a
// new schedule.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/pictIO.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/LengthFormatting.h"
#include "images/BillBoard.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "text/ScheduleRef.h"
#include "text/schedule.h"
#include "wall/Wall.h"

// One row while a rebuild runs: the objects grouped in it, its number (the
// first carried by one of them; -1 none yet), its key (the cell texts joined
// by tabs), the sum of the counts, and whether the last object added carried
// a number.
class scheduleRow {
public:
    std::vector<lobject*> objects;
    // Counted from 0; scheduleNumberText adds one for display, so 0 is shown as "01".
    int32_t number = -1;
    std::string key;
    int32_t count = 0;
    // Set from the object that opens the row and not changed by later ones. When it is false, the
    // write-back in rebuild passes over the whole row.
    bool numberable = true;
    bool hasNumber = false;
};

namespace {

constexpr int16_t kScheduledDoorType = 9;
constexpr int16_t kWindowType = 10;
constexpr int16_t kBayWindowType = 11;
constexpr int16_t kBowWindowType = 12;
constexpr int16_t kScheduledMulledUnitType = 55;
// The window types of mask bits 6 to 21.
constexpr uint8_t kWindowTypesOfBits[] = {3, 4, 6, 7, 10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29, 30};
constexpr int kFirstWindowTypeBit = 6;
constexpr uint8_t kOwnWindowTypeBit5 = 31;
constexpr int16_t kDoorStyleBit4 = 10;

// Room types and their mask bits in room-finish schedules.
struct RoomBit {
    int32_t type;
    int bit;
};
// Each type has a bit of its own, and the bits 0 to 26 are all taken. A type without an entry,
// such as 5, gets -1 from scheduleRoomMaskBit and is left out of the schedule.
constexpr RoomBit kRoomBits[] = {{2, 5},   {3, 21},  {4, 6},   {6, 1},   {7, 20},  {8, 15},  {9, 7},
                                 {10, 10}, {11, 13}, {12, 18}, {13, 2},  {14, 17}, {15, 16}, {16, 3},
                                 {17, 24}, {18, 19}, {19, 9},  {20, 12}, {21, 4},  {22, 8},  {23, 23},
                                 {24, 14}, {25, 25}, {26, 11}, {27, 22}, {28, 0},  {255, 26}};

// A nested rebuild (one schedule's rebuild leading to another's) does
// nothing.
bool gRebuilding = false;

bool maskHas(uint32_t mask, int bit)
{
    // The range is tested before the shift, since shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. A bit of -1, the answer for "not scheduled", thus comes out as
    // false.
    return bit >= 0 && bit < 32 && (mask & (1u << unsigned(bit))) != 0;
}

// Rows with a number that their last object carries first, by number; then
// rows with a number only the first object carried; then the others.
int rowGroup(const scheduleRow& row)
{
    if (row.number >= 0) {
        return row.hasNumber ? 0 : 1;
    }
    return 2;
}

} // namespace

// --- Pure steps --------------------------------------------------------------------------------

int scheduleOpeningMaskBit(const OpeningScheduleFacts& facts, int32_t kind)
{
    if (kind == schedule::kScheduleDoor) {
        if (facts.type == kScheduledDoorType) {
            switch (facts.doorKind) {
            case 0:
            case 1:
            case 2:
                return facts.doorKind;
            case 3:
                // Kind 3 takes two bits, 3 and 4, told apart by the style. That is why the kinds
                // after it move up by one: 4 gives bit 5 and 6 gives bit 7.
                return facts.doorStyle == kDoorStyleBit4 ? 4 : 3;
            case 4:
            case 5:
            case 6:
                return facts.doorKind + 1;
            default:
                return -1;
            }
        }
        if (facts.type == kScheduledMulledUnitType && (facts.flags & kOpeningDoorUnit) != 0) {
            return 8;
        }
        return -1;
    }
    if (kind != schedule::kScheduleWindow) {
        return -1;
    }
    switch (facts.type) {
    // A door of kind 3 with this style has bit 4 in door schedules and bit 3 here, so the same
    // object can be listed in both kinds of schedule.
    case kScheduledDoorType:
        return (facts.flags & kOpeningExcludedFromSchedules) == 0 && facts.doorKind == 3 &&
                       facts.doorStyle == kDoorStyleBit4
                   ? 3
                   : -1;
    case kWindowType: {
        // The window's own type is tested before the table, so 31 gives bit 5 whatever windowType
        // holds.
        if (facts.ownWindowType == kOwnWindowTypeBit5) {
            return 5;
        }
        for (size_t i = 0; i < std::size(kWindowTypesOfBits); ++i) {
            if (kWindowTypesOfBits[i] == facts.windowType) {
                // The place in the table decides the bit: window type 7 stands at index 3 and
                // gives 6 + 3 = 9. Inserting or reordering entries would change what masks already
                // set select.
                return kFirstWindowTypeBit + int(i);
            }
        }
        return -1;
    }
    case kBayWindowType:
        return (facts.flags & kOpeningScheduledAsUnit) != 0 ? 2 : -1;
    case kBowWindowType:
        return (facts.flags & kOpeningScheduledAsUnit) != 0 ? 1 : -1;
    case kScheduledMulledUnitType:
        // This is the counterpart of the door branch above: the door-unit flag sends a mulled unit
        // to bit 8 of door schedules, its absence to bit 4 of window schedules, so one unit does
        // not pass for both.
        return (facts.flags & kOpeningDoorUnit) == 0 ? 4 : -1;
    default:
        return -1;
    }
}

bool scheduleIncludesOpening(const OpeningScheduleFacts& facts, int32_t kind, uint32_t mask)
{
    return maskHas(mask, scheduleOpeningMaskBit(facts, kind));
}

OpeningScheduleFacts openingScheduleFacts(const lobject& object)
{
    OpeningScheduleFacts facts;
    facts.type = object.which();
    if (const auto* unit = dynamic_cast<const opening*>(&object)) {
        facts.flags = unit->getStateFlags();
        facts.doorKind = unit->getDoorKindInEffect();
    }
    if (const auto* leaf = dynamic_cast<const door*>(&object)) {
        // For a door this value replaces the kind read through the opening above, so the order of
        // the two blocks matters.
        facts.doorKind = leaf->getDoorKind(true);
        facts.doorStyle = leaf->getDoorStyle(false);
    }
    if (const auto* pane = dynamic_cast<const nwindow*>(&object)) {
        facts.windowType = pane->getWindowType();
        facts.ownWindowType = pane->getKindValue();
    }
    return facts;
}

int scheduleRoomMaskBit(int32_t roomType)
{
    for (const RoomBit& entry : kRoomBits) {
        if (entry.type == roomType) {
            return entry.bit;
        }
    }
    return -1;
}

std::string scheduleNumberText(const std::string& prefix, int32_t number)
{
    // The sum is made in 64 bits because numberScheduleRows can hand out INT32_MAX, where adding
    // one in 32 bits would overflow. Examples: 0 gives "01", 9 gives "10", 99 gives "100".
    std::string digits = std::to_string(int64_t(number) + 1);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return prefix + digits;
}

std::string expandScheduleRowKey(const std::string& key, const std::string& numberText, int32_t count)
{
    std::string countText = std::to_string(count);
    // Counts are padded with blanks to three places: 7 becomes two blanks and "7", while 1000
    // keeps its four digits.
    if (countText.size() < 3) {
        countText.insert(0, 3 - countText.size(), ' ');
    }
    // One pass over the key: what is inserted is never searched, so a cell
    // that itself reads "!!1" after the number cannot expand again.
    std::string out;
    out.reserve(key.size() + numberText.size() + countText.size());
    size_t at = 0;
    while (at < key.size()) {
        // compare stops at the end of the key, so a shorter tail is simply unequal and is copied
        // character by character. With number text "D01" and count 2, a key of "!!1", "Oak" and
        // "!!2" gives "D01", "Oak" and "2" after two blanks, the tabs between them kept.
        if (key.compare(at, 3, "!!1") == 0) {
            out += numberText;
            at += 3;
        } else if (key.compare(at, 3, "!!2") == 0) {
            out += countText;
            at += 3;
        } else {
            out += key[at++];
        }
    }
    return out;
}

std::string formatScheduleTotal(double value, bool metric)
{
    if (!metric) {
        // Rounded to a whole number, halves away from zero: 2.5 gives "3".
        return std::to_string(std::llround(value));
    }
    return formatFixedString(value / 100.0, 2, 1);
}

std::vector<int32_t> numberScheduleRows(const std::vector<int32_t>& carried)
{
    std::vector<int32_t> numbers(carried.size(), -1);
    // Only the numbers in use are kept, however large they are.
    std::set<int64_t> used;
    // In the first pass a carried number goes to the first row that has it; a later row with the
    // same number is left at -1 and treated as new. Carried {2, -1, 2, 0} leaves {2, -1, -1, 0}
    // here and ends as {2, 1, 3, 0}.
    for (size_t i = 0; i < carried.size(); ++i) {
        if (carried[i] >= 0 && used.insert(carried[i]).second) {
            numbers[i] = carried[i];
        }
    }
    int64_t next = 0;
    for (size_t i = 0; i < carried.size(); ++i) {
        if (numbers[i] >= 0) {
            continue;
        }
        // The lowest free number is taken, so gaps are filled before the numbering grows. next
        // does not go back, since everything below it is already in use.
        while (used.count(next) != 0) {
            ++next;
        }
        numbers[i] = int32_t(std::min<int64_t>(next, INT32_MAX));
        used.insert(next++);
    }
    return numbers;
}

// --- The rebuild -----------------------------------------------------------------------------

void schedule::addObject(lobject& object, int32_t count, bool keepReferences)
{
    // mRows points to a map only while rebuild gathers; a call at another time has no rows to add
    // to.
    if (mRows == nullptr) {
        return;
    }
    ScheduleRef* reference = object.hasLabelRecord() ? &object.getLabelRecord() : nullptr;
    if (!keepReferences && reference != nullptr) {
        reference->setSchedule(this);
    }
    std::string key;
    const int32_t columns = numColumns();
    for (int32_t i = 0; i < columns; ++i) {
        if (i > 0) {
            key += '\t';
        }
        // The joined cell texts decide the grouping: objects that agree in every column share a
        // row. A cell reading "!!1" or "!!2" stays unexpanded in the key, so neither the number
        // nor the count splits rows; rebuild fills them in once both are known.
        key += object.getScheduleColumnText(*this, i);
    }
    const int32_t carried = reference != nullptr ? reference->getID() : -1;
    const bool hasNumber = reference != nullptr && reference->hasNumber();
    auto found = mRows->find(key);
    if (found != mRows->end()) {
        scheduleRow& row = found->second;
        row.objects.push_back(&object);
        // The first number of 0 or more found in the group stays the row's number. hasNumber below
        // follows the latest object instead, and rowGroup uses it to rank rows.
        if (row.number < 0) {
            row.number = carried;
        }
        row.hasNumber = hasNumber;
        row.count += count;
    } else {
        scheduleRow row;
        row.objects.push_back(&object);
        row.number = carried;
        row.hasNumber = hasNumber;
        row.numberable = reference != nullptr;
        // The row holds its key as well because rebuild sorts pointers to rows, from which the
        // map's key can't be reached.
        row.key = key;
        row.count = count;
        mRows->emplace(key, std::move(row));
    }
}

namespace {

// The gatherers of the kinds, over one floor's plan.
class Gatherer {
public:
    Gatherer(schedule& table, bool keepReferences) : mTable(table), mKeep(keepReferences) {}

    void floor(plan& floorPlan)
    {
        const int32_t kind = mTable.getScheduleKind();
        switch (kind) {
        case schedule::kScheduleDoor:
        case schedule::kScheduleWindow:
            forEachOpening(floorPlan, [&](lobject& object) {
                if (kind == schedule::kScheduleDoor) {
                    addDoorOrMulledUnit(object, 1);
                } else {
                    addWindowObject(object);
                }
            });
            break;
        case schedule::kScheduleCabinet:
            forEachCabinet(floorPlan, [&](cabinet& box) { addCabinetParts(box, 1); });
            break;
        case schedule::kScheduleFixture:
        case schedule::kScheduleFurniture:
            forEachCabinet(floorPlan, [&](cabinet& box) { addFixtureParts(box, 1); });
            break;
        case schedule::kScheduleElectrical:
            // The loop runs over a copy of the list, so a change to the plan's own list while a
            // row is added would not upset it.
            for (Electrical* item : std::vector<Electrical*>(floorPlan.getElectricals())) {
                if (item != nullptr) {
                    addElectrical(*item, 1);
                }
            }
            break;
        case schedule::kScheduleRoomFinish: {
            SparsePtrArray<room*>& rooms = floorPlan.getRooms();
            for (int32_t i = 0; i < rooms.size(); ++i) {
                if (room* space = rooms.getAt(i)) {
                    addRoom(*space, 1);
                }
            }
            break;
        }
        case schedule::kSchedulePlant:
            // Placed plant symbols are listed through the library symbol
            // they show, which takes the number of the object showing it.
            forEachCabinet(floorPlan, [&](cabinet& box) {
                auto* shown = dynamic_cast<SymbolObject*>(&box);
                baseSymbol* symbol = shown != nullptr && shown->isPlant() ? shown->getLinkedSymbol() : nullptr;
                if (symbol != nullptr) {
                    mTable.addObject(*symbol, 1, mKeep);
                }
            });
            for (BillBoard* billboard : floorPlan.getBillboards()) {
                if (auto* plant = dynamic_cast<plantImage*>(billboard)) {
                    mTable.addObject(*plant, 1, mKeep);
                }
            }
            break;
        default:
            break;
        }
    }

private:
    template <class Function>
    static void forEachOpening(plan& floorPlan, Function&& function)
    {
        SparsePtrArray<Wall*>& walls = floorPlan.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall == nullptr) {
                continue;
            }
            // The list is copied: a rebuild changes no wall.
            const std::vector<lobject*> openings = wall->getOpeningList();
            for (lobject* object : openings) {
                if (object != nullptr) {
                    function(*object);
                }
            }
        }
    }

    template <class Function>
    static void forEachCabinet(plan& floorPlan, Function&& function)
    {
        SparsePtrArray<cabinet*>& boxes = floorPlan.getCabinets();
        for (int32_t i = 0; i < boxes.size(); ++i) {
            if (cabinet* box = boxes.getAt(i)) {
                function(*box);
            }
        }
    }

    bool passes(const lobject& object) const
    {
        // The exclusion flag is tested here for every kind that comes through passes, because
        // scheduleOpeningMaskBit looks at it in just one of its cases.
        const OpeningScheduleFacts facts = openingScheduleFacts(object);
        return (facts.flags & kOpeningExcludedFromSchedules) == 0 &&
               scheduleIncludesOpening(facts, mTable.getScheduleKind(), mTable.getIncludeMask());
    }

    void addDoorOrMulledUnit(lobject& object, int32_t count)
    {
        const OpeningScheduleFacts facts = openingScheduleFacts(object);
        // Anything but a mulled unit, and a unit scheduled as one, is added itself or dropped.
        // This is also where the recursion over members ends.
        if (facts.type != kScheduledMulledUnitType || (facts.flags & kOpeningScheduledAsUnit) != 0) {
            if (passes(object)) {
                mTable.addObject(object, count, mKeep);
            }
            return;
        }
        // A mulled unit not scheduled as one lists its members, in order
        // (a unit among them its own members in turn).
        const auto* unit = dynamic_cast<const mullOpening*>(&object);
        if (unit == nullptr) {
            VIX_THROW(kVixNullPointer, "mullO");
        }
        for (opening* member : unit->getParts()) {
            // Each member is tested against the mask by itself. In a door schedule, a unit of one
            // door and two plain windows therefore adds the door alone, since the windows get no
            // bit there.
            addDoorOrMulledUnit(*member, count);
        }
    }

    void addWindowObject(lobject& object)
    {
        const OpeningScheduleFacts facts = openingScheduleFacts(object);
        if (facts.type == kScheduledMulledUnitType) {
            // Mulled units share the path of the door schedule. That works for windows too,
            // because passes takes the kind from the table and not from the caller.
            addDoorOrMulledUnit(object, 1);
            return;
        }
        if (facts.type == kBayWindowType && (facts.flags & kOpeningScheduledAsUnit) == 0) {
            // Each window of the bay that stands is listed, not the bay.
            if (const auto* bay = dynamic_cast<const bayWindow*>(&object)) {
                for (int32_t e = 0; e < bay->getElementCount(); ++e) {
                    nwindow* pane = bay->getElement(e);
                    // Panes are tested and added one at a time, so panes with different cell texts
                    // land in different rows while equal ones add up in one.
                    if (pane != nullptr && pane->canBuild() && passes(*pane)) {
                        mTable.addObject(*pane, 1, mKeep);
                    }
                }
            }
            return;
        }
        if (facts.type == kBowWindowType && (facts.flags & kOpeningScheduledAsUnit) == 0) {
            // The bow's sections share one window: it counts once a section.
            if (const auto* bow = dynamic_cast<const bowWindow*>(&object)) {
                nwindow* pane = bow->getSectionCount() > 0 ? bow->getElement(0) : nullptr;
                if (pane != nullptr && passes(*pane)) {
                    // A bow of 5 sections adds one object with a count of 5. The section count is
                    // tested above, before element 0 is asked for.
                    mTable.addObject(*pane, bow->getSectionCount(), mKeep);
                }
            }
            return;
        }
        if (passes(object)) {
            mTable.addObject(object, 1, mKeep);
        }
    }

    void addCabinetParts(cabinet& box, int32_t count)
    {
        std::vector<cabinet*> listed;
        if (auto* block = dynamic_cast<ArchitecturalBlock*>(&box)) {
            // For a block, the collected parts are what gets listed, and the choice by mask is
            // left to the block; the test in the other branch is for a cabinet that stands alone.
            block->collectByKindMask(int32_t(mTable.getIncludeMask()), listed);
        } else if (box.isSelectedByKindMask(int32_t(mTable.getIncludeMask()))) {
            listed.push_back(&box);
        }
        for (cabinet* part : listed) {
            if (part == nullptr) {
                VIX_THROW(kVixNullPointer, "*iter");
            }
            mTable.addObject(*part, count, mKeep);
        }
    }

    void addFixtureParts(cabinet& box, int32_t count)
    {
        std::vector<lobject*> listed;
        // The schedule's kind is passed along with the mask, which lets fixture and furniture
        // schedules share this path.
        box.collectMatchingSymbols(mTable.getScheduleKind(), mTable.getIncludeMask(), listed);
        for (lobject* part : listed) {
            if (part == nullptr) {
                VIX_THROW(kVixNullPointer, "*iter");
            }
            mTable.addObject(*part, count, mKeep);
        }
    }

    void addElectrical(Electrical& item, int32_t count)
    {
        if (item.isScheduledBy(mTable.getIncludeMask())) {
            mTable.addObject(item, count, mKeep);
        }
    }

    void addRoom(room& space, int32_t count)
    {
        if (maskHas(mTable.getIncludeMask(), scheduleRoomMaskBit(space.getRoomType()))) {
            mTable.addObject(space, count, mKeep);
        }
    }

    schedule& mTable;
    bool mKeep;
};

} // namespace

std::string schedule::makeHeaderLine() const
{
    std::string header;
    if ((getTextFlags() & kHeading) != 0) {
        // The title line takes at most the room the header has.
        header = mTitle.substr(0, kHeaderBufferSize - 3) + "\r\n";
    }
    const int32_t columns = numColumns();
    bool any = false;
    for (int32_t i = 0; i < columns; ++i) {
        const std::string title = getColumnTitle(getColumnCode(i));
        // The header is kept at least one character below the buffer size, so this unsigned
        // subtraction can't wrap. The first title that doesn't fit ends the loop, and shorter
        // titles after it are left out as well, so the titles shown are an unbroken run from the
        // first column.
        if (kHeaderBufferSize - header.size() < title.size() + 2) {
            break;
        }
        header += title;
        header += '\t';
        any = true;
    }
    if (any) {
        // The tab after the last title is turned into the line end: "A", tab, "B", tab becomes
        // "A", tab, "B" and a line break, with no empty column at the end.
        header.back() = '\r';
        header += '\n';
    } else if (header.empty()) {
        // Without a title line and without columns the header is still one empty line, so the rows
        // start on the second line.
        header = "\r\n";
    }
    return header;
}

void schedule::rebuild(Document* document, bool detach, bool keepReferences)
{
    if (document == nullptr || isDefaultObject() || gRebuilding) {
        return;
    }
    struct Guard {
        // The flag is cleared by the destructor, so the early return for detach or an exception
        // from a gatherer doesn't leave all later rebuilds blocked.
        Guard() { gRebuilding = true; }
        ~Guard() { gRebuilding = false; }
    } guard;
    refreshSubCategories();
    std::map<std::string, scheduleRow> rows;
    // The sums of the previous rebuild are dropped before any object is added; what mTotals holds
    // after the gathering decides whether there is a totals line.
    mTotals.clear();
    // addObject reaches this local map through mRows. The reset object is declared after the map
    // and so is destroyed before it, which leaves no moment when mRows points to a dead map.
    mRows = &rows;
    struct RowsReset {
        std::map<std::string, scheduleRow>*& rows;
        ~RowsReset() { rows = nullptr; }
    } rowsReset{mRows};

    Gatherer gather(*this, keepReferences);
    for (int32_t f = 0; f < document->getFloorCount(); ++f) {
        plan* floorPlan = document->getFloorPlan(f);
        // A negative mFloor takes in all floors; otherwise the one floor with that index is
        // gathered.
        if (floorPlan != nullptr && (mFloor < 0 || mFloor == f)) {
            gather.floor(*floorPlan);
        }
    }

    // Sorted: the rows in key order, then by group and number.
    std::vector<scheduleRow*> sorted;
    // Pointers to the rows can be sorted because the elements of a std::map stay where they are,
    // and nothing is inserted once the gathering is over.
    sorted.reserve(rows.size());
    for (auto& entry : rows) {
        sorted.push_back(&entry.second);
    }
    // The sort has to be stable: rows without a number compare equal and keep the key order of the
    // map, so new rows are numbered by their cell texts. Rows that carry the same number in the
    // same group also stay in key order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const scheduleRow* a, const scheduleRow* b) {
        const int ga = rowGroup(*a);
        const int gb = rowGroup(*b);
        if (ga != gb) {
            return ga < gb;
        }
        return ga < 2 && a->number < b->number;
    });
    std::vector<int32_t> carried;
    carried.reserve(sorted.size());
    for (const scheduleRow* row : sorted) {
        carried.push_back(row->number);
    }
    // The order just made settles who keeps a disputed number. If two rows carry 4, the one whose
    // last object has a number comes first and keeps it, and the other gets the lowest free
    // number.
    const std::vector<int32_t> numbers = numberScheduleRows(carried);
    for (size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->number = numbers[i];
    }

    // With keepReferences the objects are left untouched, and the numbers appear in the table's
    // text alone.
    if (!keepReferences) {
        for (scheduleRow* row : sorted) {
            if (!row->numberable) {
                continue;
            }
            for (lobject* object : row->objects) {
                // numberable speaks for the object that opened the row, so each object is asked
                // again before its record is used.
                if (object->hasLabelRecord()) {
                    // The number is stored counted from 0, as the next rebuild reads it back
                    // through getID; this is how an object keeps its number. Detaching stores -1,
                    // which counts as no number, and clears the link to the schedule.
                    object->getLabelRecord().setID(detach ? -1 : row->number);
                    object->getLabelRecord().setSchedule(detach ? nullptr : this);
                }
                // Objects are invalidated on their own plan, and only while the schedule itself
                // has an owner plan.
                if (basePlan* where = object->getBasePlanPtr(); where != nullptr && getOwnerPlan() != nullptr) {
                    where->invalidateObject(object, 0, false);
                }
            }
        }
    }
    // A detached schedule ends here, with its objects released and its text left as it was.
    if (detach) {
        return;
    }

    // The table is listed by number, no longer by group. Gaps stay visible: two rows that carry 0
    // and 5 are shown as "01" and "06".
    std::sort(sorted.begin(), sorted.end(),
              [](const scheduleRow* a, const scheduleRow* b) { return a->number < b->number; });
    std::string text = makeHeaderLine();
    const std::string& prefix = mLabel.getPrefix();
    for (size_t i = 0; i < sorted.size(); ++i) {
        text += expandScheduleRowKey(sorted[i]->key, scheduleNumberText(prefix, sorted[i]->number), sorted[i]->count);
        // Line breaks stand between lines only. The last row gets one when a totals line follows,
        // so the text doesn't end in an empty row.
        if (i + 1 < sorted.size() || !mTotals.empty()) {
            text += "\r\n";
        }
    }
    if (!mTotals.empty()) {
        const bool metric = document->isMetric();
        const int32_t columns = numColumns();
        for (int32_t i = 0; i < columns; ++i) {
            const auto total = mTotals.find(int16_t(getColumnCode(i)));
            // The label fills the first column when that has no sum, and no tab precedes it. Each
            // later column starts with its tab even without a sum, which keeps the sums under
            // their columns: a single sum of 12 in the third column gives "Totals: ", two tabs and
            // "12".
            if (i == 0 && total == mTotals.end()) {
                text += "Totals: ";
                continue;
            }
            text += '\t';
            if (total != mTotals.end()) {
                text += formatScheduleTotal(total->second, metric);
            }
        }
    }
    // The whole text is put in capitals, with header, number prefix and totals label. Bytes
    // outside a to z are not changed, so accented letters keep their case.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    setText(text, false);
    // The mark makes rebuildAllSchedules pass over this table until invalidateSchedulesOfKind
    // clears it.
    setTextCurrent(true);
    fitToText();
}

// --- Passes over the document ---------------------------------------------------------------

namespace {

std::vector<schedule*> documentSchedules(Document& document)
{
    // The schedules are collected first and worked on afterwards, so no rebuild runs in the middle
    // of the walk over the document's objects.
    std::vector<schedule*> schedules;
    document.forEachObject([&](lobject& object) {
        if (auto* table = dynamic_cast<schedule*>(&object)) {
            schedules.push_back(table);
        }
    });
    return schedules;
}

} // namespace

void rebuildAllSchedules(Document& document)
{
    // While updates are held, invalidateSchedulesOfKind returns at once, so a rebuild can't mark
    // tables done earlier in the loop as out of date. The former state is put back, not simply
    // false, so a hold set by the caller outlasts this pass.
    const bool was = document.holdsScheduleUpdates();
    document.setHoldScheduleUpdates(true);
    struct Restore {
        Document& document;
        bool was;
        ~Restore() { document.setHoldScheduleUpdates(was); }
    } restore{document, was};
    for (schedule* table : documentSchedules(document)) {
        // Changed plants find every schedule of the document, also those
        // read or pasted.
        if (table->hasManager()) {
            document.registerReferenceOwner(*table);
        }
        // This test comes after the registration, so that tables whose text is current are
        // registered too.
        if (table->isTextCurrent()) {
            continue;
        }
        basePlan* where = table->getOwnerPlan();
        // The table is invalidated before and after the rebuild because fitToText may change its
        // size: once for the old extent, once for the new.
        if (where != nullptr) {
            where->invalidateObject(table, 0, false);
        }
        table->rebuild(&document, false, false);
        if (where != nullptr) {
            where->invalidateObject(table, 0, false);
        }
    }
    document.setSchedulesCurrent(true);
}

void invalidateSchedulesOfKind(Document& document, int32_t kind)
{
    if (document.holdsScheduleUpdates()) {
        return;
    }
    for (schedule* table : documentSchedules(document)) {
        // A kind of -1 stands for all kinds. The document's own mark below is cleared even when no
        // table matches.
        if (kind == -1 || table->getScheduleKind() == kind) {
            table->setTextCurrent(false);
        }
    }
    document.setSchedulesCurrent(false);
}

schedule* createScheduleFromRecord(pictIO& file, plan* floor)
{
    // Held by a unique_ptr until the record is read, so a failed read frees the table.
    auto table = std::make_unique<schedule>(file.getDocument(), nullptr);
    if (!file.readObject(*table)) {
        return nullptr;
    }
    const int32_t version = file.getVersion();
    if (floor != nullptr) {
        // Files up to this version take the label settings from the floor's default schedule of
        // the same kind. Without a floor there are no defaults to ask, and the label stays as
        // read.
        if (version <= kVersionScheduleLabelFromDefaults) {
            genPlanInfo* info = floor->getGenInfo();
            if (info == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "genInfo != NULL");
            } else if (const schedule* defaults =
                           info->getDefaultSchedule(schedule::scheduleDefaultIndex(table->getScheduleKind()))) {
                table->setLabelFrom(defaults->getLabelSettings());
            }
        }
    }
    // In this span of versions a table read as a default object gets the defaults of its kind and
    // becomes an ordinary one. With the mark left on, rebuild would return at once and the table
    // would not be filled.
    if (version >= kVersionScheduleOldDefaultsFrom && version <= kVersionScheduleOldDefaultsUpTo && table->isDefaultObject()) {
        table->applyKindDefaults();
        table->setDefaultObject(false);
    }
    // From here the raw pointer is the one handle: with a floor it goes into that floor's picture,
    // without one the caller alone has it.
    schedule* read = table.release();
    if (floor != nullptr) {
        floor->getPicture().addObject(read);
    }
    return read;
}

schedule* createSchedule(TovelView& view, const Location2& point, int32_t kind, bool keepReferences)
{
    // Only plant schedules are placed through this function; for any other kind the caller gets
    // null and nothing is changed.
    if (kind != schedule::kSchedulePlant) {
        return nullptr;
    }
    auto* floorPlan = dynamic_cast<plan*>(view.getBasePlanPtr());
    Document* document = view.getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    const schedule* defaults = info != nullptr ? info->getDefaultSchedule(schedule::scheduleDefaultIndex(kind)) : nullptr;
    if (floorPlan == nullptr || defaults == nullptr) {
        return nullptr;
    }
    auto* table = new schedule(*defaults);
    // A default of -1 lists all floors and is kept. Any other value is replaced by the number of
    // the floor the table is placed on.
    if (table->getFloor() != -1) {
        table->setFloor(floorPlan->getFloorNumber());
    }
    // The copy must lose the default mark before the rebuild below, which does nothing for a
    // default object.
    table->setDefaultObject(false);
    floorPlan->getPicture().addObject(table, -1, 0);
    table->setTextFlags(uint8_t(table->getTextFlags() | textObj::kGrid | textObj::kColumnTitles));
    table->setFitFlags(uint8_t(table->getFitFlags() | textObj::kFitWidth));
    table->setTextCurrent(false);
    // The table is already in the picture when its layer is checked, so on refusal it is taken out
    // before it is deleted; otherwise the picture would hold a dangling pointer.
    if (!view.ensureLayerUsable(table->getEffectiveLayerId())) {
        floorPlan->getPicture().removeObject(table, 0);
        delete table;
        return nullptr;
    }
    if (table->hasManager()) {
        document->registerReferenceOwner(*table);
    }
    // The rebuild has to come before the placing, because fitToText settles the width that the
    // shift is worked out from.
    table->rebuild(document, false, keepReferences);
    // The point is the left end of the box's top edge.
    const double half = table->getWidth() / 2.0;
    // The axis is first put on the point with its direction kept, then moved by half the width at
    // a right angle to that direction. With a width of 60 and a direction of (0, -1), half is 30
    // and the move is (30, 0).
    table->setAxis(pvector(point, table->getAxis().getVector()));
    const Vector2 direction = table->getAxisDirection(STARTV);
    table->moveBy(Vector2(-direction.dy * half, direction.dx * half));
    return table;
}
