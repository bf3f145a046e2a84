#pragma once
// Schedules: tables placed in a plan that list the objects of one kind found
// in the document (doors, windows, cabinets, fixtures, furniture, electrical
// objects, room finishes, plants), one row per group of identical objects,
// with a number per row, a count and an optional totals line. The table is
// the text object's own string (tab-separated cells, CR LF lines), made
// again by every rebuild and never stored. The document's defaults keep one
// schedule per kind, from which placed ones are copied.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/Visitor.h"
#include "text/objectLabel.h"
#include "text/textObj.h"

class Document;
class basePlan;
class Location2;
class TovelView;
class baseIOStream;
class pictIO;
class plan;
class drawingContext;
class edit;
class lobject;
class scheduleRow;

// One entry of the column choices the schedule dialog shows.
struct scheduleColumnChoice {
    std::string title;
    uint8_t selected = 0;
    int16_t columnId = 86;
};

class schedule : public textObj {
public:
    static constexpr const char* kClassName = "schedule";
    static constexpr int16_t kType = 110;
    static constexpr int32_t kTypeNameString = 6110;

    // The kinds.
    static constexpr int32_t kScheduleDoor = 0;
    static constexpr int32_t kScheduleWindow = 1;
    static constexpr int32_t kScheduleCabinet = 2;
    static constexpr int32_t kScheduleFixture = 3;
    static constexpr int32_t kScheduleFurniture = 4;
    static constexpr int32_t kScheduleElectrical = 5;
    static constexpr int32_t kScheduleRoomFinish = 6;
    static constexpr int32_t kSchedulePlant = 7;
    static constexpr int32_t kKindCount = 8;

    // Column positions, sub-category columns and the column ids.
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxSubCategories = 32;
    static constexpr int32_t kStandardColumnCount = 86;
    static constexpr uint8_t kColumnEnd = 255;
    static constexpr int16_t kSpareColumn = 86;
    static constexpr int32_t kFirstSubCategoryColumn = 100;
    // Ids above this name sub-category columns.
    static constexpr int32_t kLastBuiltInColumnCode = 99;
    // The header line's room.
    static constexpr size_t kHeaderBufferSize = 1024;

    // mState: the table text reflects the plan.
    static constexpr int32_t kTextCurrent = 0x1;

    // The index of a kind's default schedule among the plan defaults, its
    // label prefix and its default include mask; -1, "" and 0 outside the
    // kinds.
    static int scheduleDefaultIndex(int32_t kind);
    static const char* defaultPrefix(int32_t kind);
    static uint32_t defaultIncludeMask(int32_t kind);

    // A door schedule of the defaults (the object factory's constructor);
    // a document registers it.
    schedule(Document* document, std::nullptr_t);
    // A default schedule of the kind with the kind's defaults.
    schedule(int32_t kind, Document* document);
    // Copies everything but the rows, the totals and the registration.
    schedule(const schedule& other);
    ~schedule() override;
    // The settings, the text object part and the columns of another.
    void assign(const schedule& other);

    VISITABLE_AS(schedule, textObj)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new schedule(*this); }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString; }
    // Schedules have a layer of their own.
    static constexpr int32_t kScheduleLayer = -42;
    void getTypeLayerId(LayerID& id) const override;

    // --- Settings ------------------------------------------------------------------
    // The floor whose objects are listed; negative for every floor.
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    int32_t getScheduleKind() const { return mKind; }
    void setScheduleKind(int32_t kind) { mKind = kind; }
    uint32_t getIncludeMask() const { return mIncludeMask; }
    void setIncludeMask(uint32_t mask) { mIncludeMask = mask; }
    const std::string& getTitle() const { return mTitle; }
    void setTitle(const std::string& title) { mTitle = title; }
    const objectLabel& getLabelSettings() const { return mLabel; }
    objectLabel& getLabelSettings() { return mLabel; }
    // The prefix, style, size and flags of a label.
    void setLabelFrom(const objectLabel& label);
    bool isDefaultObject() const { return mIsDefaultObject != 0; }
    void setDefaultObject(bool on) { mIsDefaultObject = on ? 1 : 0; }
    int32_t getState() const { return mState; }
    bool isTextCurrent() const { return (mState & kTextCurrent) != 0; }
    void setTextCurrent(bool current) { mState = current ? (mState | kTextCurrent) : (mState & ~kTextCurrent); }
    // The include mask, label prefix, default columns and title of the kind.
    void applyKindDefaults();

    // --- Columns ---------------------------------------------------------------------
    // The number of columns before the end value.
    int32_t numColumns() const;
    // The id at a position; -1 past the list.
    int32_t getColumnCode(int32_t column) const;
    // Replaces the list (at most 64 ids of 0 to 254); names are dropped.
    void setColumnCodes(const std::vector<int32_t>& codes);
    // The name kept at a position (a sub-category column's); empty for none.
    std::string getColumnName(int32_t column) const;
    int16_t getColumnReserved(int32_t column) const { return mColumnReserved.at(size_t(column)); }
    // The name of a sub-category column id: its item's name, else the name
    // kept at the first position of the id; empty when it has none.
    std::string getCustomColumnName(int32_t code) const;
    // Names the first position of a column id.
    void setCustomColumnName(int32_t code, const std::string& name);
    // The title of a column id: the data file's title (areas with their
    // unit), a sub-category item's name, or empty.
    std::string getColumnTitle(int32_t id) const;
    // The kind's heading word and the closing word.
    std::string makeDefaultTitle() const;
    // The material categories whose items are a kind's sub-category columns.
    static std::vector<int32_t> getCategoryIds(int32_t kind);
    // The kind's sub-category items taken again, and the sub-category
    // columns matched to them by name (a column without a match leaves).
    // Answers the number of items.
    int32_t refreshSubCategories();
    // The kind's standard columns and then its sub-category columns.
    void buildAvailableColumns();
    const std::vector<int16_t>& getAvailableColumns() const { return mAvailableColumns; }
    // The 64 choices: the offered columns, title-cased, the current ones
    // marked.
    std::vector<scheduleColumnChoice> getColumnChoices();
    // The selected choices become the column list.
    void applyColumnChoices(const std::vector<scheduleColumnChoice>& choices);
    // The kind's default columns, matched by title.
    void setDefaultColumns();
    // The column list, names, reserved values and sub-category items of
    // another schedule.
    void copyColumnsFrom(const schedule& other);

    // --- Building ---------------------------------------------------------------------
    // Gathers the document's objects of the kind into numbered rows, writes
    // the numbers back (unless keepReferences) and makes the table text.
    // detach takes the numbers away from the listed objects instead and
    // leaves the text. Nothing for a default schedule or without a document.
    void rebuild(Document* document, bool detach, bool keepReferences);
    // One object with a count into the rows.
    void addObject(lobject& object, int32_t count, bool keepReferences);
    // The title line (when the heading flag is set) and the column titles.
    std::string makeHeaderLine() const;
    // The totals of the last rebuild, by column id.
    const std::map<int16_t, double>& getTotals() const { return mTotals; }
    // The running totals a cell text adds to.
    std::map<int16_t, double>& totals() { return mTotals; }

    // The plan whose picture holds the schedule, and its document; null for
    // a schedule in no plan.
    basePlan* getOwnerPlan() const;
    Document* getOwnerDocument() const;

    // --- Object operations ----------------------------------------------------------------
    using textObj::update;
    int32_t update(int32_t flags) override;
    void drawObject(drawingContext& context) override;
    // The listed objects lose their numbers and this schedule first.
    void deleteFromPlan() override;
    // The schedule dialog (the Text page) for the edited schedule; on OK the
    // table is made again.
    int32_t openDialog(edit& context) override;
    // Every layout of the record; the writer writes the newest, without the
    // table text.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The label records of old plan files that name the kind, in the order
    // read.
    const std::vector<objectLabel>& getLabels() const { return mLegacyLabels; }
    void addLabel(const objectLabel& label) { mLegacyLabels.push_back(label); }
    // Whether the table text is out of date.
    bool isOutOfDate() const { return !isTextCurrent(); }
    void setOutOfDate(bool outOfDate) { setTextCurrent(!outOfDate); }

private:
    void removeColumnAt(int position);
    void resetColumns();
    // Before version 1472 a default window schedule also shows column 83.
    void upgradeColumns(int32_t version);

    int16_t mFloor = 0;
    std::array<int16_t, kMaxColumns> mColumnReserved{};
    // kMaxColumns + 1: a full list has no end value.
    std::array<uint8_t, kMaxColumns + 1> mColumns{};
    std::array<std::string, kMaxColumns + 1> mColumnNames{};
    int32_t mState = 0;
    std::vector<const char*> mSubCategoryIds;
    int32_t mKind = kScheduleDoor;
    uint32_t mIncludeMask = 0;
    std::string mTitle;
    objectLabel mLabel;
    uint8_t mIsDefaultObject = 1;
    std::vector<int16_t> mAvailableColumns;
    std::map<int16_t, double> mTotals;
    std::vector<objectLabel> mLegacyLabels;
    // The rows of the rebuild that runs, by key; null between rebuilds.
    std::map<std::string, scheduleRow>* mRows = nullptr;
};

// The door and window include test: whether the mask bit that decides for
// the opening in a schedule of the kind is set.
struct OpeningScheduleFacts {
    int16_t type = 0;         // 9 door, 10 window, 11 bay, 12 bow, 55 mulled unit
    int16_t doorKind = 0;     // resolved door kind
    int16_t doorStyle = 0;    // the door's own style code
    uint8_t windowType = 0;   // resolved window type
    uint8_t ownWindowType = 0; // the window's own type byte
    uint32_t flags = 0;       // the opening's flag word
};
// The flag word's bits: left out of schedules, scheduled as a unit, a
// mulled unit of doors.
constexpr uint32_t kOpeningExcludedFromSchedules = 1u << 26;
constexpr uint32_t kOpeningScheduledAsUnit = 1u << 27;
constexpr uint32_t kOpeningDoorUnit = 1u << 30;
// The mask bit that decides, -1 for an opening the kind never lists.
int scheduleOpeningMaskBit(const OpeningScheduleFacts& facts, int32_t kind);
bool scheduleIncludesOpening(const OpeningScheduleFacts& facts, int32_t kind, uint32_t mask);
// The facts of an opening object.
OpeningScheduleFacts openingScheduleFacts(const lobject& object);
// The mask bit of a room type in room-finish schedules; -1 for none.
int scheduleRoomMaskBit(int32_t roomType);

// The number cell with the label prefix: at least two digits, zero-filled.
std::string scheduleNumberText(const std::string& prefix, int32_t number);
// Replaces the number and count placeholders of a row key, one pass left
// to right; inserted text is never searched again.
std::string expandScheduleRowKey(const std::string& key, const std::string& numberText, int32_t count);
// A total as the table shows it: imperial whole numbers, metric hundredths
// with one or two decimals.
std::string formatScheduleTotal(double value, bool metric);
// The sorted rows numbered: rows that carry a number keep it (the first in
// order when two claim one), the others take the free numbers from the
// lowest on. Answers each row's number; only the numbers in use are held.
std::vector<int32_t> numberScheduleRows(const std::vector<int32_t>& carried);

// Rebuilds every schedule of the document whose text is not current.
void rebuildAllSchedules(Document& document);
// Marks the schedules of a kind (every kind for -1) out of date.
void invalidateSchedulesOfKind(Document& document, int32_t kind);
// A placed schedule of the kind made from the plan's default, at a point:
// only plant schedules are made. None when the view's layer takes no
// object.
schedule* createSchedule(TovelView& view, const Location2& point, int32_t kind, bool keepReferences);
// A schedule read from the current record of an old plan file. With a plan
// it joins the plan's picture, and schedules of files that stored no label
// take the label of the plan's default schedule of their kind; old default
// settings become the kind's defaults. Null (reported by the reader) for a
// damaged record.
schedule* createScheduleFromRecord(pictIO& file, plan* floor);
