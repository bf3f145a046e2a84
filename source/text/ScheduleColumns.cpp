// Schedule columns: the titles from the materials data file, the columns
// each kind offers, its defaults, the sub-category columns of the master
// list and the choices the schedule dialog shows.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "shell/StringTable.h"
#include "text/schedule.h"



namespace {

// Titles are indexed by column id, so this count has to equal the number of standard ids;
// getColumnTitle indexes the vector on that condition alone.
constexpr int kScheduleTitleCount = schedule::kStandardColumnCount;
// One word for each of the eight kinds, then the closing word that makeDefaultTitle puts after it.
constexpr int kHeadingCount = 9;
constexpr int kAreaUnitImperial = 8040;
constexpr int kAreaUnitMetric = 8041;
// A sub-category column without a name.
constexpr long long kUnnamedSubCategoryColumn = 314002870;

// The standard columns each kind offers, in order.
const std::vector<int16_t>& offeredColumns(int32_t kind)
{
    static const std::vector<int16_t> tables[schedule::kKindCount] = {
        {0, 26, 1, 2, 3, 5, 15, 17, 4, 84, 9, 6, 7, 20, 21, 22, 23, 24, 85},
        {0, 26, 1, 2, 3, 5, 15, 17, 4, 83, 85, 9, 6},
        {0, 26, 1, 2, 5, 15, 16, 17, 9, 18, 19, 20, 80, 81, 82},
        {0, 26, 1, 2, 5, 15, 16, 17, 9},
        {0, 26, 1, 2, 5, 15, 16, 17, 9},
        {0, 1, 2, 5, 15, 16, 17, 25, 9},
        {27, 28, 2, 29, 30, 31, 58, 59, 32, 41, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
         52, 53, 54, 55, 56, 57},
        {0, 1, 60, 61, 62, 63, 64, 65, 66, 79, 67, 68, 69, 71, 72, 70, 78, 73, 74, 75, 77, 76},
    };
    static const std::vector<int16_t> none;
    return kind >= 0 && kind < schedule::kKindCount ? tables[kind] : none;
}

// The default columns of each kind, matched by their titles.
const std::vector<int16_t>& defaultColumns(int32_t kind)
{
    // A default id need not be offered: kind 0 lists 12, 13, 14 and 8, which its offered table
    // lacks. Such an id only lends its title, which setDefaultColumns compares with the titles of
    // the offered columns. The order within a row has no effect on the finished table.
    static const std::vector<int16_t> tables[schedule::kKindCount] = {
        {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 7, 12, 13, 14, 8, 85},
        {0, 26, 1, 2, 3, 5, 15, 17, 4, 9, 6, 12, 13, 14, 83, 85},
        {0, 26, 1, 2, 5, 15, 16, 17, 9, 12, 13, 14},
        {0, 1, 2, 5, 15, 16, 17, 9, 13, 14},
        {0, 1, 2, 5, 15, 16, 17, 9, 12, 14},
        {0, 1, 2, 5, 15, 16, 17, 25, 9, 12, 13, 14},
        {27, 2, 30, 32, 33, 38, 42, 44, 46, 48, 52, 54, 58},
        {1, 0, 60, 61, 62, 64, 70, 78, 75},
    };
    static const std::vector<int16_t> none;
    return kind >= 0 && kind < schedule::kKindCount ? tables[kind] : none;
}

// The data file's texts, loaded once a run (again while the first title is
// still empty, as when the file could not be read).
const std::vector<std::string>& standardTitles()
{
    static std::vector<std::string> titles(kScheduleTitleCount);
    if (titles[0].empty()) {
        // What the read returns goes back through setMatFileFill, so the two calls belong
        // together. The resize then gives every id an entry, however many the read left in the
        // vector.
        const int32_t before = readMatFileItem("SCHEDULETITLES", kScheduleTitleCount, titles, false);
        setMatFileFill(before);
        titles.resize(kScheduleTitleCount);
    }
    return titles;
}

const std::vector<std::string>& headingWords()
{
    static std::vector<std::string> words(kHeadingCount);
    if (words[kHeadingCount - 1].empty()) {
        const int32_t before = readMatFileItem("SCHEDULEHEADING", kHeadingCount, words, false);
        setMatFileFill(before);
        words.resize(kHeadingCount);
    }
    return words;
}

} // namespace

// An id falls into one of two ranges: below kStandardColumnCount it indexes the file's titles,
// from kFirstSubCategoryColumn on it indexes the names refreshSubCategories collected last.
// Another id, or a position with no name behind it, gives an empty string.
std::string schedule::getColumnTitle(int32_t id) const
{
    if (id >= 0 && id < kStandardColumnCount) {
        std::string title = standardTitles()[size_t(id)];
        if (id == 29 || id == 30) {
            title += " (" + loadResourceString(gUseMetric != 0 ? kAreaUnitMetric : kAreaUnitImperial) + " )";
        }
        return title;
    }
    const int32_t item = id - kFirstSubCategoryColumn;
    if (item >= 0 && item < kMaxSubCategories) {
        return size_t(item) < mSubCategoryIds.size() && mSubCategoryIds[size_t(item)] != nullptr
                   ? std::string(mSubCategoryIds[size_t(item)])
                   : std::string();
    }
    return {};
}

std::string schedule::makeDefaultTitle() const
{
    // The words run window, door, cabinet ...: the first two kinds swap.
    static constexpr int kWordOfKind[kKindCount] = {1, 0, 2, 3, 4, 5, 6, 7};
    const std::vector<std::string>& words = headingWords();
    const std::string& closing = words[kHeadingCount - 1];
    if (mKind < 0 || mKind >= kKindCount) {
        return closing;
    }
    return words[size_t(kWordOfKind[mKind])] + " " + closing;
}

// The order of the numbers sets the order of the sub-category columns: for kScheduleFixture the
// items of 17 come before those of 18. A kind without a case has no such columns.
std::vector<int32_t> schedule::getCategoryIds(int32_t kind)
{
    switch (kind) {
    case kScheduleDoor:
        return {14};
    case kScheduleWindow:
        return {13};
    case kScheduleCabinet:
        return {15};
    case kScheduleFixture:
        return {17, 18, 22, 23};
    case kScheduleFurniture:
        return {19};
    case kScheduleElectrical:
        return {20};
    default:
        return {};
    }
}

// The id of a sub-category column is only a position in mSubCategoryIds and shifts when the master
// list changes; the lasting identity is the text in mColumnNames. So the list is rebuilt first,
// then each such column is looked up by name and renumbered. If its item moved from position 2 to
// 1, its id goes from kFirstSubCategoryColumn + 2 to kFirstSubCategoryColumn + 1. Returns the
// number of items collected.
int32_t schedule::refreshSubCategories()
{
    mSubCategoryIds.clear();
    for (const int32_t category : getCategoryIds(mKind)) {
        for (const matSubCategory& item : MatMgr::getSubCategories()) {
            // Items past kMaxSubCategories are passed over, so a column named after one of them
            // finds no match for it below.
            if (item.number == category && int(mSubCategoryIds.size()) < kMaxSubCategories) {
                mSubCategoryIds.push_back(item.name);
            }
        }
    }
    int position = 0;
    while (position < kMaxColumns && mColumns[size_t(position)] != kColumnEnd) {
        if (mColumns[size_t(position)] < kFirstSubCategoryColumn) {
            ++position;
            continue;
        }
        const std::string& name = mColumnNames[size_t(position)];
        if (name.empty()) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kUnnamedSubCategoryColumn);
            ++position;
            continue;
        }
        int match = -1;
        for (size_t m = 0; m < mSubCategoryIds.size(); ++m) {
            if (mSubCategoryIds[m] != nullptr && compareStrings(name, mSubCategoryIds[m], true) == 0) {
                match = int(m);
                break;
            }
        }
        if (match < 0) {
            // The item is gone: the column leaves and the next one moves in.
            removeColumnAt(position);
            continue;
        }
        // Ids are stored in bytes, so the highest sub-category id has to stay within 255. Where
        // two items share a name, the first one is taken.
        mColumns[size_t(position)] = uint8_t(kFirstSubCategoryColumn + match);
        ++position;
    }
    return int32_t(mSubCategoryIds.size());
}

void schedule::buildAvailableColumns()
{
    // The refresh comes first because the ids appended below are positions in the list it
    // rebuilds.
    const int32_t items = refreshSubCategories();
    mAvailableColumns = offeredColumns(mKind);
    for (int32_t i = 0; i < items && int(mAvailableColumns.size()) < kMaxColumns; ++i) {
        mAvailableColumns.push_back(int16_t(kFirstSubCategoryColumn + i));
    }
}

// Returns kMaxColumns entries whatever the kind; those past mAvailableColumns keep their default
// values. Building the list can renumber or remove current columns, so it has to happen before
// they are read below.
std::vector<scheduleColumnChoice> schedule::getColumnChoices()
{
    std::vector<scheduleColumnChoice> choices(kMaxColumns);
    buildAvailableColumns();
    for (size_t k = 0; k < mAvailableColumns.size() && k < choices.size(); ++k) {
        choices[k].title = titleCased(getColumnTitle(mAvailableColumns[k]));
        choices[k].columnId = mAvailableColumns[k];
    }
    // The current columns in offered order: a column standing before the
    // one matched last is not marked.
    size_t from = 0;
    // Offered 0, 1, 60 with current 1, 0: column 1 matches at index 1 and sets from to 2, so 0 is
    // no longer found and stays unmarked. A current id that is not found leaves from alone and
    // does not hide the ones after it.
    for (int32_t i = 0; i < numColumns(); ++i) {
        const int16_t id = int16_t(mColumns[size_t(i)]);
        for (size_t k = from; k < mAvailableColumns.size(); ++k) {
            if (choices[k].columnId == id) {
                choices[k].selected = 1;
                from = k + 1;
                break;
            }
        }
    }
    return choices;
}

// The choices have to come from getColumnChoices with mAvailableColumns unchanged since: entry k
// stands for mAvailableColumns[k], and its columnId is not looked at. The new columns follow the
// offered order.
void schedule::applyColumnChoices(const std::vector<scheduleColumnChoice>& choices)
{
    const std::array<uint8_t, kMaxColumns + 1> formerIds = mColumns;
    std::array<std::string, kMaxColumns + 1> formerNames;
    formerNames.swap(mColumnNames);
    const int formerCount = numColumns();
    std::array<bool, kMaxColumns + 1> taken{};
    bool changed = false;
    int out = 0;
    for (size_t k = 0; k < mAvailableColumns.size() && k < choices.size(); ++k) {
        if (choices[k].selected == 0) {
            continue;
        }
        if (out >= kMaxColumns) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ind < maxSCHEDULECOL");
            break;
        }
        const uint8_t id = uint8_t(mAvailableColumns[k]);
        if (out >= formerCount || formerIds[size_t(out)] != id) {
            changed = true;
        }
        mColumns[size_t(out)] = id;
        // A kept column takes its name along to its new position, matched by id. The former slot
        // is marked because its name has been moved out and must not be used again.
        for (int former = 0; former < formerCount; ++former) {
            if (!taken[size_t(former)] && formerIds[size_t(former)] == id) {
                mColumnNames[size_t(out)] = std::move(formerNames[size_t(former)]);
                taken[size_t(former)] = true;
                break;
            }
        }
        ++out;
    }
    // A full table gets no end mark here, so a loop over mColumns has to stop at kMaxColumns as
    // well, as the one in refreshSubCategories does.
    if (out < kMaxColumns) {
        mColumns[size_t(out)] = kColumnEnd;
    }
    if (changed) {
        setFitWidth(true);
        fitToText();
    }
    // A sub-category column keeps its item's name, to be found again when
    // the master list changes.
    for (int i = 0; i < out; ++i) {
        if (mColumns[size_t(i)] >= kFirstSubCategoryColumn && mColumnNames[size_t(i)].empty()) {
            mColumnNames[size_t(i)] = getColumnTitle(mColumns[size_t(i)]);
        }
    }
}

// Selection goes by title and not by id: an offered column is chosen when its title equals that of
// one of the default ids. The marks getColumnChoices set for the current columns are overwritten,
// but the call is still needed, as it fills the mAvailableColumns that applyColumnChoices reads.
void schedule::setDefaultColumns()
{
    std::vector<scheduleColumnChoice> choices = getColumnChoices();
    std::set<std::string> titles;
    for (const int16_t id : defaultColumns(mKind)) {
        // Without the data file's titles nothing matches.
        if (std::string title = titleCased(getColumnTitle(id)); !title.empty()) {
            titles.insert(std::move(title));
        }
    }
    for (size_t k = 0; k < choices.size(); ++k) {
        // Only offered columns; spare entries have no title to match.
        choices[k].selected = k < mAvailableColumns.size() && titles.count(choices[k].title) != 0 ? 1 : 0;
    }
    applyColumnChoices(choices);
}
