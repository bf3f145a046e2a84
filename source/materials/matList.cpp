/*
 * Holds the rows of a materials list by category, merges added rows into them, and moves lists and
 * column layouts between memory, preferences, streams and text. The collecting floor is set first;
 * addRecord then raises the count of a matching row, fills a free slot or appends. The columns
 * take part in this: a visible floor column keeps the rows of different floors apart, and the
 * layout kind helps decide whether a row's extra is folded into its count. The stream functions
 * write and read their fields in the same order, and a master list is rebuilt from dotted IDs such
 * as "A3.1".
 */
#include "materials/matList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "materials/MatMgr.h"
#include "materials/materialsListBuilder.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kMatListSourceFile = "MatList";
constexpr int kColumnTitlesString = 2702;

// The smallest stored column: four numbers, an empty title and three bytes.
constexpr size_t kMinStoredColumnBytes = 4 * 4 + 1 + 2;

// addRecord stamps this floor on the rows it stores and compares it when it looks for a row to
// merge with. Each thread has its own value, so it has to be set on the thread that gathers.
thread_local int16_t gCollectingFloor = -1;

struct DefaultColumn {
    int32_t id;
    int32_t position;
    int32_t width;
    bool visible;
    uint8_t cellKind;
};

// The columns are stored under their ID, so the order on screen comes from the position field and
// not from the order of the braces. A repeated ID would replace the earlier column.
matColumnSet buildColumns(int32_t kind, std::initializer_list<DefaultColumn> columns)
{
    matColumnSet set;
    set.setLayoutKind(kind);
    for (const DefaultColumn& column : columns) {
        matColumnInfo info;
        info.position = column.position;
        info.width = column.width;
        info.title = matColumnSet::columnTitle(column.id);
        info.visible = column.visible;
        info.cellKind = column.cellKind;
        set.columns()[column.id] = info;
    }
    return set;
}

std::string trimmedInMatList(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Empty fields are kept, so "a", two tabs and "b" give three fields and later ones stay in their
// places. Even an empty line gives one field, which lets readMasterList use the first without a
// test.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The row field a master-file field number stands for, by file version.
int masterFieldOf(int j, int version)
{
    // Fields that a version lacks are jumped over, and each step tests the number as the steps
    // before it left it, so their order matters. In version 3, field 5 becomes 6, then 7, then 8,
    // the quantity: floor, count and unit are not in the file. In version 0, field 9 becomes 11
    // and then 12, the price. Version 2 takes the numbers as they are.
    int f = j;
    if (version >= 3) {
        if (j >= 3) {
            f = j + 1;
        }
        if (f >= 6) {
            ++f;
        }
        if (f >= 7) {
            ++f;
        }
    }
    if (version < 1 && f >= 9) {
        f += 2;
    }
    if (version < 2 && f >= 11) {
        f += 1;
    }
    return f;
}

bool startsWithX(const std::string& text)
{
    return !text.empty() && text[0] == 'x';
}

void setMasterField(matRecord& row, int field, const std::string& text)
{
    // The money fields carry one character in front of the number, which is dropped: "$12.50" is
    // read as 12.50. An empty field stays empty.
    const auto afterFirst = [&]() { return text.empty() ? std::string() : text.substr(1); };
    switch (field) {
    case 1: row.setItemNumber(readIntegerText(text)); break;
    case 2: row.setItemVariant(readIntegerText(text)); break;
    case 3: row.setFloor(static_cast<int16_t>(readIntegerText(text))); break;
    case 4: row.setSizeText(text); break;
    case 5: row.setDescription(text); break;
    case 6: row.setCount(readIntegerText(text)); break;
    case 7: {
        const int32_t type = unitTypeOfText(text);
        // 255 is the answer for a unit text that is not accepted here, and such a row gets unit
        // type 0.
        row.setUnitType(static_cast<int8_t>(type == 255 ? 0 : type));
        break;
    }
    // A quantity of zero, a negative one or a field without a number becomes at least 1.
    case 8: row.setQuantity(static_cast<int16_t>(std::max(readIntegerText(text), 1))); break;
    case 9: row.setMarkup(readDecimalText(text)); break;
    case 10: row.setLabor(readDecimalText(afterFirst())); break;
    case 11: row.setEquipment(readDecimalText(afterFirst())); break;
    // The price is kept in whole cents. Rounding is needed because a product such as 0.29 * 100
    // lies just under 29 in binary and a plain conversion would cut it to 28.
    case 12: row.setPrice(static_cast<int32_t>(std::lround(readDecimalText(afterFirst()) * 100.0))); break;
    case 13: row.setSupplier(text); break;
    case 14: row.setCode(text); break;
    case 15: row.setComment(text); break;
    case 16: row.setManufacturer(text); break;
    case 17: row.setDefault(startsWithX(text)); break;
    case 18: row.setUse(startsWithX(text)); break;
    default: break;
    }
}

// The category whose code the ID starts with; -1 for none.
int32_t categoryOfId(const std::string& id)
{
    if (id.size() < 2) {
        return -1;
    }
    // A code of one letter counts only with a digit behind it; otherwise an ID like "AB12" would
    // be taken for category "A" when that one comes first in the loop.
    const bool digitSecond = id[1] >= '0' && id[1] <= '9';
    for (int32_t category = 0; category < kCodedCategories; ++category) {
        const std::string code = categoryCode(category);
        if ((code.size() == 2 && id.compare(0, 2, code) == 0) || (code.size() == 1 && id[0] == code[0] && digitSecond)) {
            return category;
        }
    }
    return -1;
}

// Appends a field of the export: the comma-separated form quotes fields that
// hold a separator, a quote or a line break, so that the columns stay in
// place; the text form turns tabs and line breaks inside a field into blanks.
void appendField(std::string& out, const std::string& text, bool commaSeparated)
{
    if (commaSeparated) {
        // A field without special characters is written bare. In a quoted field each inner quote
        // is doubled, so a"b becomes "a""b".
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
            return;
        }
        out += '"';
        for (const char c : text) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
        out += '"';
        return;
    }
    // The replacement starts at this field's first character; from the start of the text it would
    // also wipe out the tabs and line ends that separate the earlier fields.
    const size_t start = out.size();
    out += text;
    std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                    [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
}

std::string exportField(const std::string& text, bool commaSeparated)
{
    std::string out;
    appendField(out, text, commaSeparated);
    return out;
}

std::string priceText(int32_t cents)
{
    // The 64-bit value lets even the smallest 32-bit number change its sign without overflow. 1205
    // cents give "$12.05" and -5 cents give "-$0.05".
    const int64_t value = cents;
    const int64_t magnitude = value < 0 ? -value : value;
    const int64_t fraction = magnitude % 100;
    return std::string(value < 0 ? "-$" : "$") + std::to_string(magnitude / 100) + "." + (fraction < 10 ? "0" : "") +
           std::to_string(fraction);
}

std::string amountText(const matRecord& row, double value)
{
    // A row with decimals is written with the six places of "%f"; others are rounded to a whole
    // number, ties to the even one.
    if (row.decimals() > 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%f", value);
        return buffer;
    }
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

} // namespace

int16_t getCollectingFloor()
{
    return gCollectingFloor;
}

void setCollectingFloor(int16_t floor)
{
    gCollectingFloor = floor;
}

matExportOptions& getMatExportOptions()
{
    // There is one set of options for the whole program, and callers change it through the
    // reference.
    static matExportOptions options;
    return options;
}

// --- matColumnSet ----------------------------------------------------------------

std::string matColumnSet::columnTitle(int32_t id)
{
    // IDs start at 1 and the string list at 0. An ID outside 1 to 20 has an empty title.
    if (id < 1 || id > 20) {
        return {};
    }
    return getStringListItem(kColumnTitlesString, static_cast<size_t>(id - 1), ',');
}

// This layout has the floor column, ID 3, and shows it, so addRecord keeps the rows of different
// floors apart. The master and components layouts lack it and merge across floors.
matColumnSet matColumnSet::reportDefaults()
{
    return buildColumns(kReportLayout, {{1, 1, 10, true, kCellText},
                                        {3, 2, 6, true, kCellInteger},
                                        {4, 3, 12, true, kCellText},
                                        {5, 4, 16, true, kCellText},
                                        {6, 5, 6, true, kCellInteger},
                                        {7, 6, 6, true, kCellInteger},
                                        {8, 7, 4, true, kCellText},
                                        {10, 8, 10, true, kCellMoney},
                                        {13, 9, 10, true, kCellMoney},
                                        {17, 10, 10, true, kCellText}});
}

matColumnSet matColumnSet::masterDefaults()
{
    return buildColumns(kMasterLayout, {{1, 1, 10, true, kCellText},
                                        {20, 2, 4, true, kCellCheck},
                                        {14, 3, 10, false, kCellText},
                                        {18, 4, 10, true, kCellText},
                                        {16, 5, 8, true, kCellText},
                                        {4, 6, 12, true, kCellText},
                                        {5, 7, 16, true, kCellText},
                                        {9, 8, 8, true, kCellInteger},
                                        {10, 9, 10, true, kCellMoney},
                                        {11, 10, 10, false, kCellPercent},
                                        {12, 11, 10, false, kCellMoney},
                                        {19, 12, 10, false, kCellMoney},
                                        {15, 13, 10, true, kCellCheck},
                                        {17, 14, 10, true, kCellText}});
}

matColumnSet matColumnSet::componentsDefaults()
{
    return buildColumns(kComponentsLayout, {{1, 1, 10, true, kCellText},
                                            {20, 2, 4, true, kCellCheck},
                                            {2, 3, 12, true, kCellText},
                                            {14, 4, 10, true, kCellText},
                                            {18, 5, 10, true, kCellText},
                                            {16, 6, 8, true, kCellText},
                                            {4, 7, 12, true, kCellText},
                                            {5, 8, 16, true, kCellText},
                                            {6, 9, 6, true, kCellInteger},
                                            {7, 10, 6, true, kCellInteger},
                                            {8, 11, 4, true, kCellText},
                                            {10, 12, 10, true, kCellMoney},
                                            {11, 13, 10, true, kCellPercent},
                                            {12, 14, 10, true, kCellMoney},
                                            {19, 15, 10, true, kCellMoney},
                                            {13, 16, 10, true, kCellMoney},
                                            {17, 17, 10, true, kCellText}});
}

// A stored record is four version bytes, lowest first, and then the columns as write puts them
// out. Whatever cannot be used, be it too short, of an unknown version, broken off or without
// columns, gives the defaults for that preference number.
matColumnSet matColumnSet::ofPreference(int number)
{
    matColumnSet defaults = number == kPrefMasterColumns       ? masterDefaults()
                            : number == kPrefComponentsColumns ? componentsDefaults()
                                                               : reportDefaults();
    const std::vector<uint8_t>& record = getPrefMgr().getRecord(number);
    // Four bytes would be a version with nothing behind it.
    if (record.size() <= 4) {
        return defaults;
    }
    const int32_t version = static_cast<int32_t>(static_cast<uint32_t>(record[0]) | (static_cast<uint32_t>(record[1]) << 8) |
                                                 (static_cast<uint32_t>(record[2]) << 16) |
                                                 (static_cast<uint32_t>(record[3]) << 24));
    // The version steers which fields read expects, so one newer than this program knows cannot be
    // read.
    if (version < 1 || version > kVersionNewest) {
        return defaults;
    }
    std::vector<uint8_t> bytes(record.begin() + 4, record.end());
    Dyn_BuffIOStream stream(bytes, version, baseIOStream::kAccessRead);
    matColumnSet stored;
    // The columns are read into a separate set, so a failure halfway leaves no partly filled
    // layout behind.
    try {
        stored.read(stream);
    } catch (const baseIOStream::exception&) {
        return defaults;
    }
    return stored.mColumns.empty() ? defaults : stored;
}

void matColumnSet::storePreference(int number, const matColumnSet& columns)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
    columns.write(stream);
    std::vector<uint8_t> record;
    const uint32_t version = static_cast<uint32_t>(kVersionNewest);
    // The version goes in front of the columns byte by byte, lowest first, which is the order in
    // which ofPreference puts it together again.
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<uint8_t>(version >> shift));
    }
    record.insert(record.end(), bytes.begin(), bytes.end());
    getPrefMgr().getRecord(number) = std::move(record);
}

const matColumnInfo* matColumnSet::find(int32_t id) const
{
    const auto found = mColumns.find(id);
    return found == mColumns.end() ? nullptr : &found->second;
}

// The order and widths here are those that read expects for the newest version. A field added here
// needs a version test there, or older preferences and lists can no longer be read.
void matColumnSet::write(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mColumns.size()));
    stream.writeInt32(mLayoutKind);
    for (const auto& [id, info] : mColumns) {
        stream.writeInt32(id);
        stream.writeInt32(info.position);
        stream.writeInt32(info.width);
        stream.writeString(info.title);
        stream.writeBool(info.visible);
        stream.writeUInt8(info.cellKind);
        stream.writeBool(info.fixedDisplay);
    }
}

void matColumnSet::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    mColumns.clear();
    const int32_t count = stream.readInt32();
    if (v >= kVersionMatRowUse) {
        // The layout kind was 16 bits wide in earlier versions. Reading the wrong width would
        // shift every field after it.
        mLayoutKind = v < kVersionMatRowWideSheetRow ? stream.readInt16() : stream.readInt32();
    }
    // The count comes from the stored data, so it is checked against the smallest size of a column
    // before the loop runs by it.
    stream.checkCount(count, kMinStoredColumnBytes);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = stream.readInt32();
        matColumnInfo info;
        info.position = stream.readInt32();
        info.width = stream.readInt32();
        info.title = stream.readString();
        info.visible = stream.readBool();
        info.cellKind = stream.readUInt8();
        info.fixedDisplay = v >= kVersionMatColumnFixed ? stream.readBool() : false;
        mColumns[id] = info;
    }
    // Data from before the equipment column gets one right after labor. With labor at 13, the
    // columns from 14 on move up by one and equipment takes 14. The shift has to come before the
    // insertion, or the new column would move as well.
    if (v < kVersionMatRowEquipment) {
        const auto labor = mColumns.find(kColumnLabor);
        if (labor != mColumns.end()) {
            const int32_t laborPosition = labor->second.position;
            for (auto& [id, info] : mColumns) {
                if (info.position > laborPosition) {
                    ++info.position;
                }
            }
            matColumnInfo equipment;
            equipment.position = laborPosition + 1;
            equipment.width = 10;
            equipment.title = columnTitle(kColumnEquipment);
            equipment.visible = true;
            equipment.cellKind = kCellMoney;
            mColumns[kColumnEquipment] = equipment;
        }
    }
    // Older data has no layout kind, so it is told from the columns: a default column means the
    // master layout, a missing floor column the components layout, and anything else the report
    // layout. The first two then get the use column at the end.
    if (v < kVersionMatRowUse) {
        mLayoutKind = mColumns.count(kColumnDefault) != 0   ? kMasterLayout
                      : mColumns.count(kColumnFloor) == 0 ? kComponentsLayout
                                                          : kReportLayout;
        if (mLayoutKind != kReportLayout) {
            matColumnInfo use;
            use.position = static_cast<int32_t>(mColumns.size()) + 1;
            use.width = 2;
            use.title = columnTitle(kColumnUse);
            use.visible = true;
            use.cellKind = kCellCheck;
            mColumns[kColumnUse] = use;
        }
    }
    // The stored title of column 5 is replaced by the present one; its position and width stay as
    // they were.
    if (v < kVersionMatColumnDescription) {
        const auto description = mColumns.find(5);
        if (description != mColumns.end()) {
            description->second.title = columnTitle(5);
        }
    }
}

// --- matList -------------------------------------------------------------------------

matList::matList() = default;

// The shown categories come from one of two preferences: a master list takes its own even when it
// has a document, and a list with neither keeps the initial value.
matList::matList(const matColumnSet& columns, Document* document, bool master) : mDocument(document), mMaster(master)
{
    applyColumns(columns);
    if (master) {
        mShownCategories = static_cast<uint32_t>(getPrefMgr().getInt(kPrefMasterCategories));
    } else if (document != nullptr) {
        mShownCategories = static_cast<uint32_t>(getPrefMgr().getInt(kPrefMaterialCategories));
    }
}

matList::~matList() = default;

void matList::setBuilder(std::unique_ptr<materialsListBuilder> builder)
{
    mBuilder = std::move(builder);
}

void matList::applyColumns(const matColumnSet& columns)
{
    mColumns = columns;
    // Both setColumns and read come through here, so the floor column has a fixed display whatever
    // the given or stored columns say.
    const auto floor = mColumns.columns().find(matColumnSet::kColumnFloor);
    if (floor != mColumns.columns().end()) {
        floor->second.fixedDisplay = true;
    }
}

void matList::setColumns(const matColumnSet& columns)
{
    applyColumns(columns);
}

// A missing floor column counts as hidden. This changes more than the display, since addRecord
// merges rows of all floors when it is hidden.
bool matList::isFloorHidden() const
{
    const matColumnInfo* floor = mColumns.find(matColumnSet::kColumnFloor);
    return floor == nullptr || !floor->visible;
}

std::optional<std::pair<double, double>> matList::getReferenceRange() const
{
    if (!mHasReferenceRange) {
        return std::nullopt;
    }
    return std::make_pair(mReferenceFrom, mReferenceTo);
}

void matList::setReferenceRange(double from, double to)
{
    mReferenceFrom = from;
    mReferenceTo = to;
    mHasReferenceRange = true;
}

// A master list stays modified here; its mark is cleared by write, read and readMasterList.
void matList::clearModified()
{
    if (!mMaster) {
        mModified = false;
    }
}

void matList::clearRows()
{
    for (auto& category : mRows) {
        category.clear();
    }
}

// Adds an amount of a row to its category. On return ioCount holds the count that the merged row
// had before, or 0 if there was none or a manual row was reset. The value passed in matters for
// negative amounts alone. The result tells whether a row was appended, an existing place was used
// or nothing was added; a mere reduction also answers kNotAdded.
int matList::addRecord(const matRecord& row, int32_t category, int32_t& ioCount, int32_t amount, bool keepData,
                       bool resetManual, bool markMixed)
{
    const matRecord copy(row);
    if (category < 0 || category >= kMatCategoryCount) {
        getMessagingSystem().report(kMatListSourceFile, 1229, kError, static_cast<int>(kCategoryOutOfRange));
        return kNotAdded;
    }
    // Each category has one bit in the mask, and rows of a category whose bit is off are turned
    // away without a message.
    if (((mAcceptedCategories >> category) & 1u) == 0) {
        return kNotAdded;
    }
    std::vector<matRecord>& rows = mRows[static_cast<size_t>(category)];
    size_t freeSlot = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        // A negative count marks a row as free. The first such slot is used before the list grows;
        // a count of 0 does not free a row.
        if (rows[i].getCount() < 0) {
            freeSlot = i;
            break;
        }
    }
    const uint32_t mask = mMergeDetails ? matRecord::kMergeDetails : matRecord::kMergeBasic;
    const bool floorHidden = isFloorHidden();
    const int16_t floor = gCollectingFloor;
    std::optional<size_t> merged;
    std::optional<size_t> lastEqual;
    for (size_t i = 0; i < rows.size(); ++i) {
        matRecord& existing = rows[i];
        // Free slots are not compared, and with a visible floor column neither are rows of another
        // floor.
        if (existing.getCount() < 0 || (!floorHidden && existing.getFloor() != floor)) {
            continue;
        }
        if (!copy.matchesRow(existing, mask)) {
            continue;
        }
        // Rows can match and still refuse to merge. The search then goes on, and the last row of
        // this sort later lends its data to the new one.
        std::optional<matRecord> joined = existing.mergeWith(copy, mask);
        if (joined) {
            // Just the joined sub-rows are taken over at this point; the existing row keeps its
            // other data, and its count is set further down.
            existing.getSubRows() = std::move(joined->getSubRows());
            merged = i;
            break;
        }
        lastEqual = i;
    }
    // In this mode a row's extra becomes part of its count. Components layouts and master lists
    // keep the two apart.
    const bool foldExtra =
        mMergeDetails && mColumns.getLayoutKind() != matColumnSet::kComponentsLayout && !mMaster;
    const int32_t folded = foldExtra ? copy.getExtra() : 0;
    const int32_t passedCount = ioCount;
    if (merged) {
        ioCount = std::max(rows[*merged].getCount(), 0);
        // With a count of 10, an extra of 2 and an amount of -3, the row is left with 10 - 2 - 3 =
        // 5, because adding 3 of it had given 5. An amount larger than the count stops at 0.
        if (amount < 0 && amount != passedCount) {
            if (ioCount == 0) {
                getMessagingSystem().report(kMatListSourceFile, 1326, kError, static_cast<int>(kNothingToReduce));
            } else {
                // A negative amount takes back what adding it gave (the
                // amount and the folded extra), never below nothing.
                rows[*merged].setCount(std::max(0, ioCount - folded + amount));
            }
        }
    } else {
        ioCount = 0;
    }
    // An amount of 0 ends here, so callers need not test for it. A negative one goes on to be
    // stored only if it equals the ioCount passed in; otherwise the reduction above was its whole
    // effect.
    if (!(amount > 0 || (amount < 0 && amount == passedCount))) {
        return kNotAdded;
    }
    int result = kReused;
    size_t target = 0;
    if (merged) {
        target = *merged;
    } else if (freeSlot == rows.size()) {
        rows.push_back(copy);
        target = rows.size() - 1;
        result = kAppended;
    } else {
        target = freeSlot;
    }
    matRecord& stored = rows[target];
    // A new row gets its data here, and with keepData a merged one has its data replaced. If an
    // equal row was found that would not merge, its data is used with the new row's sub-rows, so
    // what it holds carries over to the new row.
    if (keepData || !merged) {
        if (lastEqual) {
            matRecord equal = rows[*lastEqual];
            equal.setSubRows(row.getSubRows());
            stored = std::move(equal);
        } else {
            stored = copy;
        }
        // The extra is added to the count below, so it is cleared to keep it from being counted
        // twice.
        if (foldExtra) {
            stored.setExtra(0);
        }
    }
    // With ioCount at 0 the amount replaces the count of a manual row where it would otherwise be
    // added to it.
    if (copy.isManual() && resetManual) {
        ioCount = 0;
    }
    // An earlier count of 5, a folded extra of 2 and an amount of 3 give 10.
    stored.setCount(ioCount + folded + amount);
    // This has to follow the assignments above, which bring along the floor and category of the
    // copied row.
    stored.setFloorAndCategory(floor, static_cast<uint16_t>(category));
    // The row is marked as mixed when it was merged with an earlier one or when a manual row was
    // reset. A call with keepData leaves the mark alone unless markMixed is set.
    if (!keepData || markMixed) {
        stored.setMixedSources(merged.has_value() || (copy.isManual() && resetManual));
    }
    return result;
}

// The answer has one bit for each kind of result that occurred, at the place given by addRecord's
// result, so a caller can test whether anything was appended. Rows not marked as used are passed
// over unless the other list is a master or has the components layout.
uint8_t matList::addList(const matList& other, bool keepData, bool resetManual, bool markMixed)
{
    uint8_t results = 0;
    const bool everyRow = other.mColumns.getLayoutKind() == matColumnSet::kComponentsLayout || other.mMaster;
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        for (const matRecord& row : other.rows(category)) {
            if (!everyRow && !row.isUsed()) {
                continue;
            }
            int32_t ioCount = 0;
            const int result = addRecord(row, category, ioCount, row.getCount(), keepData, resetManual, markMixed);
            results = static_cast<uint8_t>(results | (1u << result));
        }
    }
    return results;
}

// The row goes in the place of the category's primary row, or else of the first row that is not
// manual. If there is neither, it is added like any other with its own count.
void matList::takeCategoryRow(matRecord& row)
{
    const int32_t category = row.getCategory();
    if (category >= kMatCategoryCount) {
        getMessagingSystem().report(kMatListSourceFile, 1229, kError, static_cast<int>(kCategoryOutOfRange));
        return;
    }
    std::vector<matRecord>& rows = mRows[static_cast<size_t>(category)];
    auto found = std::find_if(rows.begin(), rows.end(), [](const matRecord& r) { return r.isPrimary(); });
    if (found == rows.end()) {
        found = std::find_if(rows.begin(), rows.end(), [](const matRecord& r) { return !r.isManual(); });
    }
    if (found != rows.end()) {
        *found = row;
        row.setPrimary(true);
        return;
    }
    int32_t ioCount = 0;
    addRecord(row, category, ioCount, row.getCount(), false, false, false);
}

bool matList::findCategoryRow(matRecord& row, int32_t category) const
{
    if (category < 0 || category >= kMatCategoryCount) {
        return false;
    }
    const std::vector<matRecord>& rows = mRows[static_cast<size_t>(category)];
    // The first pass looks for a primary row, the second for one that is not manual. In both the
    // display count must be above 0, so a row that was reset is not found.
    for (const bool primary : {true, false}) {
        for (const matRecord& candidate : rows) {
            const bool kind = primary ? candidate.isPrimary() : !candidate.isManual();
            if (kind && candidate.displayCount() > 0) {
                row = candidate;
                return true;
            }
        }
    }
    return false;
}

// Data is carried over to rows that match; a source row without a match is not added. The target
// keeps its own count, except that a manual row takes the source's count when keepManual is set
// and the source is not mixed.
void matList::updateFrom(const matList& other, bool keepManual)
{
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        for (const matRecord& source : other.rows(category)) {
            for (matRecord& target : rows(category)) {
                if (!target.matchesRow(source, matRecord::kMergeBasic)) {
                    continue;
                }
                if (target.isManual() && keepManual && !source.isMixedSources()) {
                    target = source;
                } else {
                    const int32_t count = target.getCount();
                    target = source;
                    target.setCount(count);
                }
            }
        }
    }
}

// Columns, name and category masks stay as they are; just the rows are replaced.
void matList::copyRowsFrom(const matList& other)
{
    if (&other != this) {
        mRows = other.mRows;
    }
}

void matList::collectManualRows(std::vector<matRecord>& rows) const
{
    rows.clear();
    for (const auto& category : mRows) {
        for (const matRecord& row : category) {
            if (row.isManual()) {
                rows.push_back(row);
            }
        }
    }
}

void matList::appendRowsTo(std::vector<matRecord>& rows, int32_t category) const
{
    // -1 means all categories in order. Any other number out of range adds nothing and gives no
    // message, unlike forEachRow.
    if (category == -1) {
        for (const auto& each : mRows) {
            rows.insert(rows.end(), each.begin(), each.end());
        }
    } else if (category >= 0 && category < kMatCategoryCount) {
        const auto& each = mRows[static_cast<size_t>(category)];
        rows.insert(rows.end(), each.begin(), each.end());
    }
}

// The function gets a reference into the list, so it may change rows but must not add or remove
// any in the category being walked, which would invalidate the loop.
void matList::forEachRow(const std::function<void(matRecord&)>& function, int32_t category)
{
    if (category != -1 && (category < 0 || category >= kMatCategoryCount)) {
        getMessagingSystem().assertionFailed(kMatListSourceFile, 154, -1, "!\"Out of Range\"");
        return;
    }
    for (int32_t c = 0; c < kMatCategoryCount; ++c) {
        if (category == -1 || category == c) {
            for (matRecord& row : mRows[static_cast<size_t>(c)]) {
                function(row);
            }
        }
    }
}

void matList::forEachRow(const std::function<void(const matRecord&)>& function, int32_t category) const
{
    if (category != -1 && (category < 0 || category >= kMatCategoryCount)) {
        getMessagingSystem().assertionFailed(kMatListSourceFile, 172, -1, "!\"Out of Range\"");
        return;
    }
    for (int32_t c = 0; c < kMatCategoryCount; ++c) {
        if (category == -1 || category == c) {
            for (const matRecord& row : mRows[static_cast<size_t>(c)]) {
                function(row);
            }
        }
    }
}

// The rows stay in place with a count of 0, so their data is still there when addRecord finds a
// match later. Manual rows keep their count unless force is set, but sub-rows are set to 0 in
// either case.
void matList::resetCounts(bool force)
{
    for (auto& category : mRows) {
        for (matRecord& row : category) {
            if (force || !row.isManual()) {
                row.setCount(0);
            }
            row.forEachSubRow([](matRecord& sub) { sub.setCount(0); }, true);
        }
    }
}

void matList::renumberCategories()
{
    for (size_t c = 0; c < mRows.size(); ++c) {
        for (matRecord& row : mRows[c]) {
            row.setCategory(static_cast<uint16_t>(c));
        }
    }
}

// The row itself is tested before its direct sub-rows; deeper levels are not searched. The pointer
// leads into the list and is good only until rows are added or removed. The category may be null
// if the caller has no use for it.
matRecord* matList::findRowBySheetRow(int32_t sheetRow, int32_t* category)
{
    for (size_t c = 0; c < mRows.size(); ++c) {
        for (matRecord& row : mRows[c]) {
            matRecord* found = row.getSheetRow() == sheetRow ? &row : nullptr;
            for (size_t s = 0; found == nullptr && s < row.getSubRows().size(); ++s) {
                if (row.getSubRows()[s].getSheetRow() == sheetRow) {
                    found = &row.getSubRows()[s];
                }
            }
            if (found != nullptr) {
                if (category != nullptr) {
                    *category = static_cast<int32_t>(c);
                }
                return found;
            }
        }
    }
    return nullptr;
}

// Rows with a count of 0 and free slots are included, sub-rows are not.
size_t matList::rowCount() const
{
    size_t count = 0;
    for (const auto& category : mRows) {
        count += category.size();
    }
    return count;
}

void matList::write(baseIOStream& stream)
{
    stream.writeUInt32(mShownCategories);
    stream.writeUInt32(mAcceptedCategories);
    stream.writeBool(mMaster);
    // The number of categories is not written, so read relies on the same kMatCategoryCount; a
    // change of that constant changes the format.
    for (const auto& category : mRows) {
        stream.writeInt32(static_cast<int32_t>(category.size()));
        for (const matRecord& row : category) {
            row.write(stream);
        }
    }
    mColumns.write(stream);
    stream.writeString(mName);
    mModified = false;
}

void matList::read(baseIOStream& stream)
{
    mShownCategories = stream.readUInt32();
    mAcceptedCategories = stream.readUInt32();
    mMaster = stream.readBool();
    for (auto& category : mRows) {
        category.clear();
        const int32_t count = stream.readInt32();
        // The count is checked before reserve, which would otherwise ask for memory by an
        // unchecked stored number.
        stream.checkCount(count, matRecord::kMinStoredBytes);
        category.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            matRecord row;
            row.read(stream);
            category.push_back(std::move(row));
        }
    }
    matColumnSet columns;
    columns.read(stream);
    // Going through applyColumns sets the floor column's fixed display again after loading.
    applyColumns(columns);
    mName = stream.readString();
    mModified = false;
}

// --- Text files ------------------------------------------------------------------------

std::string matList::exportText(const matExportOptions& options) const
{
    const bool comma = options.kind == matExportOptions::kCommaSeparated;
    const std::string s = comma ? "," : "\t";
    const std::string lineEnd = "\r\n";
    const auto title = [&](int32_t id) {
        const matColumnInfo* info = mColumns.find(id);
        return exportField(info != nullptr ? info->title : matColumnSet::columnTitle(id), comma);
    };
    std::string out;
    if (!options.noHeader) {
        // The first title is quoted in both forms. readMasterList knows the heading line by it,
        // with or without the quotes.
        out += "\"" + (mColumns.find(1) != nullptr ? mColumns.find(1)->title : matColumnSet::columnTitle(1)) + "\"" + s;
        if (mMaster) {
            for (const int32_t id : {4, 5, 9, 10, 17}) {
                out += title(id) + s;
            }
            out += title(15);
            if (!options.noUseColumn) {
                out += s + title(20);
            }
        } else {
            for (const int32_t id : {3, 4, 5, 6, 7, 8, 10, 17}) {
                out += title(id) + s;
            }
        }
        out += lineEnd;
    }
    // The lambda calls itself for sub-rows and therefore needs a std::function to name it. Each
    // level adds its number to the ID: row "A3" has "A3.1", and that one has "A3.1.1".
    std::function<void(const matRecord&, const std::string&)> writeRow = [&](const matRecord& row,
                                                                              const std::string& id) {
        appendField(out, id, comma);
        out += s;
        if (!mMaster) {
            out += std::to_string(row.getFloor());
            out += s;
        }
        appendField(out, row.sizeJoined(), comma);
        out += s;
        appendField(out, row.descriptionText(), comma);
        out += s;
        if (mMaster) {
            out += std::to_string(row.getQuantity());
            out += s;
        } else {
            // A list that is no master writes the floor, counts and unit; a master writes the
            // quantity and its marks. These fields have to stay in step with the titles above.
            out += amountText(row, row.displayCount());
            out += s;
            out += amountText(row, row.displayExtra());
            out += s;
            appendField(out, row.shownUnitText(), comma);
            out += s;
        }
        out += priceText(row.getPrice());
        out += s;
        appendField(out, row.getComment(), comma);
        out += s;
        if (mMaster) {
            out += row.isDefault() ? "x" : " ";
            out += s;
            if (!options.noUseColumn) {
                out += row.isUsed() ? "x" : " ";
                out += s;
            }
        }
        out += lineEnd;
        int32_t number = 0;
        for (const matRecord& sub : row.getSubRows()) {
            writeRow(sub, id + "." + std::to_string(++number));
        }
    };
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        const std::string code = categoryCode(category);
        int32_t number = 0;
        for (const matRecord& row : mRows[static_cast<size_t>(category)]) {
            // The number goes up for rows that are left out too, so the ID tells the row's place
            // in the category: if the first row has a count of 0, the second is still written as
            // "A2".
            ++number;
            if (mMaster || row.getCount() > 0) {
                writeRow(row, code + std::to_string(number));
            }
        }
    }
    return out;
}

bool matList::writeText(pictIO* output, const matExportOptions& options) const
{
    if (output == nullptr) {
        getMessagingSystem().report(kMatListSourceFile, 2254, kError, static_cast<int>(kNoExportOutput));
        return false;
    }
    const ScopedWaitCursorDisable waitCursorOff;
    const std::string text = exportText(options);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // The line end stays with its line, so the pieces written one after the other make up the
        // exact text.
        end = end == std::string::npos ? text.size() : end + 2;
        output->writeText(text.substr(start, end - start));
        start = end;
    }
    return true;
}

// Replaces all rows by those of a master file. The first line may give the version, a line that
// starts with "--" opens a section, and the lines of the master section become rows, nested by the
// dots in their IDs. Lines before that section and lines with an unknown ID are passed over.
void matList::readMasterList(pictIO& input)
{
    clearRows();
    std::vector<char> buffer(MatMgr::kMasterLineLimit + 1);
    const auto nextLine = [&](std::string& line) {
        if (input.readLine(buffer.data(), static_cast<int32_t>(buffer.size())) == nullptr) {
            return false;
        }
        line.assign(buffer.data());
        return true;
    };
    const auto sectionTitle = [](const std::string& line) -> std::string {
        // The two dashes and the character after them are cut off, so "-- Master List --" becomes
        // "Master List --". The length test keeps the cut inside the line.
        return line.size() > 3 && line.compare(0, 2, "--") == 0 ? line.substr(3) : std::string();
    };
    int version = 0;
    bool firstLine = true;
    bool inMaster = false;
    bool inSubCategories = false;
    matRecord row;
    // These are the rows still open, from a top row down to its deepest sub-row. A row is stored
    // only once no further sub-rows can follow, because storing it copies or moves it away.
    std::vector<matRecord> open;
    const auto popTo = [&](size_t depth) {
        while (open.size() > depth) {
            // The finished row is taken off first, so that the last open row is then its parent.
            // Without a parent it goes into its category.
            matRecord done = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                mRows[done.getCategory()].push_back(std::move(done));
            } else {
                open.back().addSubRow(done);
            }
        }
    };
    const auto endMasterSection = [&]() {
        // The rows still open have to be stored here, or the last row of the section and its
        // sub-rows would be lost.
        popTo(0);
        inMaster = false;
        mMaster = true;
        mModified = false;
    };
    std::string line;
    while (nextLine(line)) {
        if (firstLine) {
            firstLine = false;
            const size_t marker = line.find("Version = ");
            if (marker != std::string::npos) {
                // The number stands 10 characters after the start of the marker. A file without
                // the marker is read as version 0.
                version = readIntegerText(line.substr(marker + 10));
            }
        }
        // From this heading on, the remaining lines all go to MatMgr, even one that looks like
        // another heading.
        if (inSubCategories) {
            MatMgr::addSubCategory(line);
            continue;
        }
        const std::string title = sectionTitle(trimmedInMatList(line));
        // The section is closed before the heading is looked at, so a second "Master List --"
        // heading can open it again.
        if (inMaster && trimmedInMatList(line).compare(0, 2, "--") == 0) {
            endMasterSection();
        }
        if (title.rfind("Master List --", 0) == 0) {
            inMaster = true;
            continue;
        }
        if (title.rfind("Sub Categories --", 0) == 0) {
            inSubCategories = true;
            continue;
        }
        if (!inMaster) {
            continue;
        }
        const std::vector<std::string> fields = splitTabs(trimmedInMatList(line));
        const std::string id = trimmedInMatList(fields[0]);
        if (id == "ID" || id == "\"ID\"") {
            continue;
        }
        const int32_t category = categoryOfId(id);
        if (category < 0) {
            continue;
        }
        for (size_t j = 1; j < fields.size(); ++j) {
            setMasterField(row, masterFieldOf(static_cast<int>(j), version), fields[j]);
        }
        row.setCategory(static_cast<uint16_t>(category));
        // "A3.1" has one dot and so a depth of 2: the open rows are cut back to one, which stores
        // an earlier "A3.0" under "A3" and leaves "A3" open as the parent. "A4" has a depth of 1
        // and closes them all.
        const size_t depth = static_cast<size_t>(std::count(id.begin(), id.end(), '.')) + 1;
        popTo(depth - 1);
        open.push_back(row);
    }
    // A file may end inside the section, with no heading to close it.
    if (inMaster) {
        endMasterSection();
    }
}
