/*
 * Implements one row of a materials list, and the extra rows that a single object carries. Counts
 * are held in an internal unit chosen by the row's unit type and the unit system in use, and
 * toDisplay and fromDisplay turn them into the unit shown and back. Equal rows are found by
 * matchesRow under a bit mask and summed by mergeWith, which treats sub-rows the same way. Reading
 * follows the stream version from fixed-width records up to the current layout, while writing
 * knows the current one. matExtra wraps a list and turns older annotations and accessories into
 * rows of it.
 */
#include "materials/matRecord.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/matAnnotation.h"
#include "materials/matDesc.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/materialListAPI.h"
#include "model/lobject.h"

namespace {

constexpr const char* kMatRecordSourceFile = "MatRec";

// Nearest integer, ties to the even neighbour.
double roundEven(double value)
{
    // The tie rule is that of the current floating-point rounding mode, by default to even: 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

int32_t roundToInt32(double value)
{
    return toInt(roundEven(value));
}

// The first four members are indexes into the unit names of getUnitConv(): the unit a count is
// stored in and the unit it is shown in by default, for both unit systems. The decimals belong to
// the shown unit.
struct UnitKind {
    int internalImperial;
    int internalMetric;
    int shownImperial;
    int shownMetric;
    int16_t decimalsImperial;
    int16_t decimalsMetric;
};

// Unit-table indexes of the unit kinds; -1 stands for no unit name.
const UnitKind* unitKindOf(int type)
{
    // The number after each entry is the unit type, and the switch below relies on this order, so
    // a new entry needs its own case. Type 14, for example, is stored in unit 8 and shown in unit
    // 4 with two decimals when metric is on.
    static constexpr UnitKind kKinds[] = {
        {0, 2, 0, 4, 0, 0},       // 2
        {3, 5, 3, 4, 0, 0},       // 3
        {9, 11, 9, 10, 2, 2},     // 5
        {17, 19, 17, 18, 2, 2},   // 7
        {23, 19, 22, 18, 2, 2},   // 8
        {0, 2, 3, 4, 0, 2},       // 11
        {7, 8, 9, 4, 2, 2},       // 14
    };
    switch (type) {
    case 2: return &kKinds[0];
    case 3: return &kKinds[1];
    case 5: return &kKinds[2];
    case 7: return &kKinds[3];
    case 8: return &kKinds[4];
    case 11: return &kKinds[5];
    case 14: return &kKinds[6];
    // Types without an entry have no convertible unit: their unit names come out empty and their
    // decimals are 0.
    default: return nullptr;
    }
}

constexpr char kCategoryCodes[] = "GNSPDMFOM SFF S EXR INFLWBW D C T FXA FUE H P MEPTDWLSAC";
// Two characters per category plus the terminating zero. Codes of one letter must keep their
// blank, or the codes after them would shift.
static_assert(sizeof(kCategoryCodes) == 2 * kCodedCategories + 1);

bool isAsciiLetterInMatRecord(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a fixed-width text field: a 0-terminated string in its field.
std::string readFixedText(baseIOStream& stream, size_t width)
{
    // The stream moves on by the full width whatever the text's length. A field filled to its last
    // byte without a zero keeps all its characters, since c_str() ends it.
    std::string field(width, '\0');
    stream.readBytes(field.data(), width);
    field.resize(std::strlen(field.c_str()));
    return field;
}

const std::array<std::vector<std::string>, 2>& unitTexts()
{
    // The texts of both unit systems are read once and kept; the system is
    // chosen at each use.
    static std::array<std::vector<std::string>, 2> texts;
    static bool loaded = false;
    if (!loaded) {
        // Set before the reads, so they are tried once per run; whatever they leave is what
        // unitTypeText works with from then on.
        loaded = true;
        readMatFileItem("UNITTEXT", 9, texts[0], false);
        readMatFileItem("UNITTEXTM", 9, texts[1], false);
    }
    return texts;
}

} // namespace

namespace {

bool isBlankByte(char c)
{
    // The range from tab to carriage return covers the line feed, vertical tab and form feed too.
    // The test does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a text as collapseWhitespace(text, true) writes it, without making
// the copy: merging rows compares many texts, most of them different.
class CollapsedText {
public:
    explicit CollapsedText(const std::string& text) : mText(text)
    {
        // Leading blanks are passed here, so a blank met in next() follows a character or belongs
        // to the end of the text.
        while (mAt < mText.size() && isBlankByte(mText[mAt])) {
            ++mAt;
        }
    }
    // The next character; false at the end.
    bool next(char& c)
    {
        if (mAt >= mText.size()) {
            return false;
        }
        // " Oak  Board " reads as "oak board". A run keeps its first character as it is, so a tab
        // between two words does not equal a blank there.
        const char here = mText[mAt++];
        if (!isBlankByte(here)) {
            c = toLowerAscii(here);
            return true;
        }
        // A run of whitespace reads as its first character, and not at all
        // at the end of the text.
        while (mAt < mText.size() && isBlankByte(mText[mAt])) {
            ++mAt;
        }
        c = here;
        // When the run reaches the end of the text, c has been set but the answer is false, so
        // callers must look at the answer first.
        return mAt < mText.size();
    }

private:
    // A reference, not a copy: the text has to outlive the reader.
    const std::string& mText;
    size_t mAt = 0;
};

} // namespace

bool matTextEqual(const std::string& a, const std::string& b)
{
    if (a == b) {
        return true;
    }
    CollapsedText left(a);
    CollapsedText right(b);
    for (;;) {
        char l = 0;
        char r = 0;
        const bool hasLeft = left.next(l);
        // Both readers advance in every round before anything is decided, so they stay in step; if
        // one ends before the other, the texts differ.
        if (hasLeft != right.next(r)) {
            return false;
        }
        if (!hasLeft) {
            return true;
        }
        if (l != r) {
            return false;
        }
    }
}

std::string trimLeadingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Tabs are kept, and a text of blanks alone comes back unchanged.
    return first == std::string::npos ? text : text.substr(first);
}

std::string categoryCode(int32_t category)
{
    if (category < 0 || category >= kCodedCategories) {
        return {};
    }
    // Each code takes two places, so category 4 starts at place 8, where "M " loses its blank and
    // gives "M". Numbers outside the coded categories give an empty text.
    const char* code = kCategoryCodes + 2 * category;
    return code[1] == ' ' ? std::string(1, code[0]) : std::string(code, 2);
}

std::string unitTypeText(int32_t type)
{
    const auto& texts = unitTexts()[gUseMetric != 0 ? 1 : 0];
    // Types outside the table keep index 0 and share the text of type 0. Type 11 borrows entry 3
    // in metric and entry 0 otherwise, and type 14 borrows entry 5.
    size_t index = 0;
    if (type == 11) {
        index = gUseMetric != 0 ? 3 : 0;
    } else if (type == 14) {
        index = 5;
    } else if (type >= 0 && type <= 8) {
        index = static_cast<size_t>(type);
    }
    // Guards against a data file item that gave fewer texts than expected, or none.
    return index < texts.size() ? texts[index] : std::string();
}

int32_t unitTypeOfText(const std::string& text)
{
    if (text.empty() || text == " ") {
        return 0;
    }
    // The first match wins, and the texts compared are those of the unit system now in use. Types
    // 11 and 14 are not tried, as they share the texts of types 0, 3 and 5; a text that matches
    // nothing gives 255.
    for (int32_t type = 0; type <= 8; ++type) {
        const std::string candidate = unitTypeText(type);
        if (candidate.size() == text.size() &&
            std::equal(candidate.begin(), candidate.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return type;
        }
    }
    return 255;
}

// --- matRecord ---------------------------------------------------------------

matRecord::matRecord() = default;
matRecord::matRecord(const matRecord& other) = default;
matRecord& matRecord::operator=(const matRecord& other) = default;
matRecord::matRecord(matRecord&& other) noexcept = default;
matRecord& matRecord::operator=(matRecord&& other) noexcept = default;
matRecord::~matRecord() = default;

void matRecord::reset()
{
    // The three texts moved over are what survives; the rest, sub-rows and owner included, returns
    // to the state of a new row.
    matRecord fresh;
    fresh.mSubCategory = std::move(mSubCategory);
    fresh.mManufacturer = std::move(mManufacturer);
    fresh.mSupplier = std::move(mSupplier);
    *this = std::move(fresh);
}

std::string sizeBaseOf(const std::string& size)
{
    const size_t marker = size.find('^');
    if (marker == std::string::npos) {
        return size;
    }
    // The character before the first '^' is a separator and goes with it: "AB-^CD" has the base
    // "AB". A marker at the very start leaves no base.
    return marker == 0 ? std::string() : size.substr(0, marker - 1);
}

std::string sizeJoinedOf(const std::string& size)
{
    const size_t marker = size.find('^');
    if (marker == std::string::npos) {
        return size;
    }
    // Drops the separator and the marker but keeps what follows: "AB-^CD" gives "ABCD". With the
    // marker first there is no separator to drop.
    const size_t cut = marker == 0 ? 0 : marker - 1;
    return size.substr(0, cut) + size.substr(marker + 1);
}

std::string matRecord::sizeBase() const
{
    // An empty override counts as none; otherwise it replaces the whole stored size before the cut
    // is made.
    return sizeBaseOf(mSizeOverride.empty() ? mSize : mSizeOverride);
}

std::string matRecord::sizeJoined() const
{
    return sizeJoinedOf(mSizeOverride.empty() ? mSize : mSizeOverride);
}

const std::string& matRecord::descriptionText() const
{
    return mDescriptionOverride.empty() ? mDescription : mDescriptionOverride;
}

int32_t matRecord::subCategoryNameIndex() const
{
    // -1 means that the row has no index of its own, and its category number serves instead.
    return mSubCategoryIndex == -1 ? static_cast<int32_t>(mCategory) : mSubCategoryIndex;
}

void matRecord::addMaterialName(const matDesc* material)
{
    if (material == nullptr) {
        return;
    }
    addMaterialName(material->getName());
}

void matRecord::addMaterialName(const std::string& name)
{
    // The text is UTF-8: bytes of 0x80 and above are never letters, so the
    // letters of multi-byte characters are left as they are.
    std::string text = " - " + name;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 'A' || c > 'Z') {
            continue;
        }
        // A capital stays only when it has no letter on either side: "OAK Type A" is added as " -
        // oak type A". Changing the text in place is harmless, because a lowered letter still
        // counts as a letter for its neighbour.
        const bool letterBefore = i > 0 && isAsciiLetterInMatRecord(static_cast<unsigned char>(text[i - 1]));
        const bool letterAfter = i + 1 < text.size() && isAsciiLetterInMatRecord(static_cast<unsigned char>(text[i + 1]));
        if (letterBefore || letterAfter) {
            text[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    // Goes to the stored description, so descriptionText() does not show it while an override is
    // set.
    mDescription += text;
}

std::string matRecord::columnText(int32_t column) const
{
    // The numbers are the column ids of matColumnSet. Counts and extras come out as stored,
    // without conversion to the shown unit, and the size keeps its '^' marker.
    switch (column) {
    case 1: return categoryCode(mCategory);
    case 2: return mSubCategory;
    case 3: return std::to_string(mFloor);
    case 4: return mSize;
    case 5: return descriptionText();
    case 6: return std::to_string(mCount);
    case 7: return std::to_string(mExtra);
    case 8: return unitTypeText(mUnitType);
    case 9: return std::to_string(mQuantity);
    case 14: return mSupplier;
    case 15: return mIsDefault ? "1" : "0";
    case 16: return mCode;
    case 17: return mComment;
    case 18: return mManufacturer;
    case 20: return mUse ? "1" : "0";
    // The amounts are formatted by the window and the exports themselves.
    case 10:
    case 11:
    case 12:
    case 13:
    case 19:
        return {};
    default:
        reportInternalError(kMatRecordSourceFile, 838, kUnknownColumn);
        return {};
    }
}

// --- Units -------------------------------------------------------------------

std::string matRecord::internalUnitName() const
{
    // toDisplay and fromDisplay take the empty name of a type without a unit kind as the sign to
    // leave out the unit conversion.
    const UnitKind* kind = unitKindOf(mUnitType);
    if (kind == nullptr) {
        return {};
    }
    return getUnitConv().getUnitName(gUseMetric != 0 ? kind->internalMetric : kind->internalImperial);
}

std::string matRecord::displayUnitName() const
{
    const UnitKind* kind = unitKindOf(mUnitType);
    if (kind == nullptr) {
        return {};
    }
    return getUnitConv().getUnitName(gUseMetric != 0 ? kind->shownMetric : kind->shownImperial);
}

int16_t matRecord::defaultDecimals() const
{
    const UnitKind* kind = unitKindOf(mUnitType);
    if (kind == nullptr) {
        return 0;
    }
    // Type 11, for example, shows two decimals in metric and none otherwise.
    return gUseMetric != 0 ? kind->decimalsMetric : kind->decimalsImperial;
}

std::string matRecord::unitTextOf() const
{
    // Gives the name the unit converter works with, whereas shownUnitText() falls back to the text
    // of the materials data file.
    return mCustomUnit ? mUnitText : displayUnitName();
}

int16_t matRecord::decimals() const
{
    return mCustomUnit ? mUnitDecimals : defaultDecimals();
}

void matRecord::refreshUnitDefaults()
{
    // A custom unit is left alone. For other rows this brings the stored text and decimals back in
    // line with the unit type and the unit system in use.
    if (!mCustomUnit) {
        mUnitText = displayUnitName();
        mUnitDecimals = defaultDecimals();
    }
}

void matRecord::setUnitText(const std::string& text)
{
    // Has to come before mCustomUnit is set below: from then on decimals() answers from
    // mUnitDecimals, and this call fills it for a row that is just turning custom.
    refreshUnitDefaults();
    // The count itself is converted just for a manual row that already has a custom unit and was
    // not merged from several sources. In other cases, or when the two units do not convert into
    // each other, the number stays and the text alone changes.
    if (mManual && mCustomUnit && !mUnitText.empty() && !mMixedSources) {
        double converted = 0.0;
        if (getUnitConv().convert(mUnitText, text, mCount, &converted)) {
            mCount = roundToInt32(converted);
        }
    }
    mUnitText = text;
    mCustomUnit = true;
}

std::string matRecord::shownUnitText() const
{
    return mCustomUnit ? mUnitText : unitTypeText(mUnitType);
}

double matRecord::toDisplay(double value) const
{
    const std::string internal = internalUnitName();
    if (internal.empty()) {
        // Quarters are shown as whole units, ties to even: 10 quarters are 2.5 and show as 2,
        // while 6 are 1.5 and also show as 2.
        return mUnitType == kUnitQuarters ? roundEven(value / 4.0) : value;
    }
    const unitConv& units = getUnitConv();
    double out = 0.0;
    // The row's own unit is tried first. If the converter cannot reach it, the value is given in
    // the default unit of the type; if that fails too, it is reported and returned unconverted.
    if (units.convert(internal, unitTextOf(), value, &out) || units.convert(internal, displayUnitName(), value, &out)) {
        return out;
    }
    reportInternalError(kMatRecordSourceFile, 493, kToDisplayFailed);
    return value;
}

double matRecord::fromDisplay(double value)
{
    const std::string internal = internalUnitName();
    if (internal.empty()) {
        // The reverse of toDisplay: 3 shown units are stored as 12 quarters. Stored amounts are
        // whole numbers, so the result is rounded.
        return roundEven(mUnitType == kUnitQuarters ? value * 4.0 : value);
    }
    const unitConv& units = getUnitConv();
    double out = 0.0;
    if (units.convert(unitTextOf(), internal, value, &out)) {
        return roundEven(out);
    }
    const std::string shown = displayUnitName();
    // The row's unit text could not be converted, so the row takes the default unit of its type
    // and the value is read as given in that unit. A call can therefore change the row's unit as
    // well as answer a number.
    setUnitText(shown);
    if (units.convert(shown, internal, value, &out)) {
        return roundEven(out);
    }
    reportInternalError(kMatRecordSourceFile, 527, kFromDisplayFailed);
    mUnitType = 0;
    refreshUnitDefaults();
    return value;
}

void matRecord::setDisplayCount(double value)
{
    // Rounds once more because fromDisplay hands the value back unrounded when no unit converts.
    mCount = roundToInt32(fromDisplay(value));
}

void matRecord::setDisplayExtra(double value)
{
    mExtra = toShort(fromDisplay(value));
}

// --- Comparing and merging ---------------------------------------------------

bool matRecord::matchesRow(const matRecord& other, uint32_t mask) const
{
    // Compared whatever the mask holds; a mask of 0 matches on the item number alone. Category,
    // floor and use flag are not looked at, so a caller for whom they matter has to compare them
    // itself.
    if (mItemNumber != other.mItemNumber) {
        return false;
    }
    // A clear bit skips the comparison altogether, so texts that the mask does not ask for cost
    // nothing.
    const auto textDiffers = [&](uint32_t bit, const std::string& a, const std::string& b) {
        return (mask & bit) != 0 && !matTextEqual(a, b);
    };
    if ((mask & kMatchVariant) != 0 && mItemVariant != other.mItemVariant) {
        return false;
    }
    if (textDiffers(kMatchDescription, mDescription, other.mDescription) ||
        textDiffers(kMatchSize, mSize, other.mSize) || textDiffers(kMatchSupplier, mSupplier, other.mSupplier) ||
        textDiffers(kMatchManufacturer, mManufacturer, other.mManufacturer) ||
        textDiffers(kMatchCode, mCode, other.mCode) ||
        textDiffers(kMatchSizeOverride, mSizeOverride, other.mSizeOverride) ||
        textDiffers(kMatchDescriptionOverride, mDescriptionOverride, other.mDescriptionOverride) ||
        textDiffers(kMatchComment, mComment, other.mComment)) {
        return false;
    }
    // The tests from here on compare texts as they are shown, after overrides. A row of size "AB"
    // matches one whose override is "AB" here, though kMatchSize or kMatchSizeOverride could tell
    // them apart.
    if ((mask & kMatchSizeJoined) != 0 && !matTextEqual(sizeJoined(), other.sizeJoined())) {
        return false;
    }
    if ((mask & kMatchDescriptionText) != 0 && !matTextEqual(descriptionText(), other.descriptionText())) {
        return false;
    }
    if ((mask & kMatchUnitText) != 0 && !matTextEqual(unitTextOf(), other.unitTextOf())) {
        return false;
    }
    if ((mask & kMatchSizeBase) != 0 && !matTextEqual(sizeBase(), other.sizeBase())) {
        return false;
    }
    return true;
}

std::optional<matRecord> matRecord::mergeWith(const matRecord& other, uint32_t mask) const
{
    // Neither row is changed, and an empty result means that they stay separate. Rows with
    // different numbers of sub-rows do not merge.
    if (!matchesRow(other, mask) || mSubRows.size() != other.mSubRows.size()) {
        return std::nullopt;
    }
    std::vector<matRecord> merged;
    merged.reserve(mSubRows.size());
    for (const matRecord& sub : mSubRows) {
        std::optional<matRecord> partner;
        for (const matRecord& candidate : other.mSubRows) {
            partner = sub.mergeWith(candidate, mask);
            if (partner) {
                break;
            }
        }
        // One sub-row without a partner refuses the whole merge. The order of the sub-rows may
        // differ between the two rows, as every candidate of the other row is tried.
        if (!partner) {
            return std::nullopt;
        }
        merged.push_back(std::move(*partner));
    }
    // Texts, unit and price are taken from this row; the other one gives its count and extra.
    matRecord result(*this);
    // Rows of two different objects, one in use and one not: the unused side adds nothing. 5 used
    // and 3 unused give 5 and a used row. With the same owner, or without one, they give 8 and
    // keep this row's use flag.
    if (mUse != other.mUse && mOwner != nullptr && other.mOwner != nullptr && mOwner != other.mOwner) {
        result.mCount = (mUse ? mCount : 0) + (other.mUse ? other.mCount : 0);
        result.mExtra = static_cast<int16_t>((mUse ? mExtra : 0) + (other.mUse ? other.mExtra : 0));
        result.mUse = true;
    } else {
        result.mCount = mCount + other.mCount;
        result.mExtra = static_cast<int16_t>(mExtra + other.mExtra);
    }
    // Stays clear just for two manual rows of one and the same object. A set flag later keeps
    // setUnitText from converting the count.
    result.mMixedSources = !(mManual && other.mManual && mOwner != nullptr && mOwner == other.mOwner);
    result.mSubRows = std::move(merged);
    return result;
}

void matRecord::compactSubRows(uint32_t mask)
{
    for (size_t i = 0; i < mSubRows.size(); ++i) {
        for (size_t j = i + 1; j < mSubRows.size();) {
            std::optional<matRecord> merged = mSubRows[i].mergeWith(mSubRows[j], mask);
            if (merged) {
                mSubRows[i] = std::move(*merged);
                // The erase moves the next sub-row to place j, so j is not advanced here. Equal
                // sub-rows with counts 2, 3 and 4 end as one with 9 at the place of the first.
                mSubRows.erase(mSubRows.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
}

// --- Sub-rows ----------------------------------------------------------------

void matRecord::setSubRows(const std::vector<matRecord>& rows)
{
    // Handing a row its own sub-rows leaves them untouched.
    if (&rows != &mSubRows) {
        mSubRows = rows;
    }
}

void matRecord::forEachSubRow(const std::function<void(matRecord&)>& function, bool recursive)
{
    // Checked up front so that an empty function is refused even when the row has no sub-rows.
    if (!function) {
        throw std::bad_function_call();
    }
    for (matRecord& sub : mSubRows) {
        // A sub-row is visited before its own sub-rows. The function may change the row it gets
        // but must not add to or remove from the vector being walked.
        function(sub);
        if (recursive) {
            sub.forEachSubRow(function, true);
        }
    }
}

void matRecord::setOwnerOfSubRows(materialListComponentObj* owner)
{
    // The row's own owner stays as it is; sub-rows at every depth get the new one, which mergeWith
    // compares.
    for (matRecord& sub : mSubRows) {
        sub.mOwner = owner;
        sub.setOwnerOfSubRows(owner);
    }
}

void matRecord::clearCounts(bool force)
{
    // Counts entered by hand survive unless forced. A manual row that keeps its count still passes
    // the call on to its sub-rows, and extras are not cleared.
    if (force || !mManual) {
        mCount = 0;
    }
    for (matRecord& sub : mSubRows) {
        sub.clearCounts(force);
    }
}

void matRecord::setFloorAndCategory(int16_t floor, uint16_t category)
{
    mFloor = floor;
    mCategory = category;
    // Sub-rows at every depth follow their row, so the whole tree is filed under one floor and
    // category.
    for (matRecord& sub : mSubRows) {
        sub.setFloorAndCategory(floor, category);
    }
}

// --- Stream ------------------------------------------------------------------

void matRecord::write(baseIOStream& stream) const
{
    if (mQuantity < 1) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 224, -1, "quantity >= 1");
    }
    // The order and widths from here on are the file format, and read() takes them back in the
    // same order. A field added here needs its place and a version test there. The unit decimals,
    // the mixed-sources mark and the owner are not stored.
    stream.writeUInt16(mCategory);
    stream.writeInt32(mSheetRow);
    stream.writeInt32(mItemNumber);
    stream.writeInt32(mItemVariant);
    stream.writeInt8(mUnitType);
    stream.writeInt16(mFloor);
    stream.writeInt32(mPrice);
    stream.writeInt32(mCount);
    stream.writeInt16(mExtra);
    stream.writeInt16(mQuantity);
    stream.writeString(mSubCategory);
    stream.writeString(mManufacturer);
    stream.writeString(mSupplier);
    stream.writeString(mSize);
    stream.writeString(mDescription);
    stream.writeString(mCode);
    stream.writeString(mComment);
    stream.writeBool(mEdited);
    stream.writeBool(mHidden);
    stream.writeBool(mIsDefault);
    stream.writeDouble(mMarkup);
    stream.writeDouble(mLabor);
    stream.writeDouble(mEquipment);
    stream.writeBool(mUse);
    stream.writeString(mSizeOverride);
    stream.writeString(mDescriptionOverride);
    stream.writeBool(mManual);
    stream.writeBool(mCustomUnit);
    stream.writeString(mUnitText);
    stream.writeInt16(mSubCategoryIndex);
    stream.writeBool(mPrimary);
    stream.writeInt32(static_cast<int32_t>(mSubRows.size()));
    for (const matRecord& sub : mSubRows) {
        sub.write(stream);
    }
    // Follows the sub-rows, so it can be read only after all of them have been taken from the
    // stream.
    stream.writeBool(mInComponentList);
}

void matRecord::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Read into a new row: fields that an older file lacks are not touched, and sub-rows are
    // appended to those already there.
    if (v < kVersionMatRowFields) {
        readFixedWidth(stream);
        return;
    }
    mCategory = stream.readUInt16();
    // Older files hold some numbers in fewer bytes: the sheet row in two, the item number, variant
    // and floor in one each.
    mSheetRow = v >= kVersionMatRowWideSheetRow ? stream.readInt32() : stream.readInt16();
    mItemNumber = v >= kVersionMatRowWideItem ? stream.readInt32() : stream.readUInt8();
    mItemVariant = v >= kVersionMatRowWideItem ? stream.readInt32() : stream.readUInt8();
    mUnitType = stream.readInt8();
    mFloor = v >= kVersionMatRowWideSheetRow ? stream.readInt16() : stream.readInt8();
    mPrice = stream.readInt32();
    mCount = stream.readInt32();
    mExtra = stream.readInt16();
    mQuantity = stream.readInt16();
    mSubCategory = stream.readString();
    mManufacturer = stream.readString();
    mSupplier = stream.readString();
    mSize = stream.readString();
    mDescription = stream.readString();
    mCode = stream.readString();
    mComment = stream.readString();
    mEdited = stream.readBool();
    mHidden = stream.readBool();
    if (v < kVersionMatRowHiddenUnpadded) {
        // Older files have a filler byte after the hidden flag; without the skip every later field
        // would be read one byte off.
        stream.skip(1);
    }
    mIsDefault = stream.readBool();
    if (v >= kVersionMatRowMarkup) {
        mMarkup = stream.readDouble();
        mLabor = stream.readDouble();
    }
    if (v >= kVersionMatRowEquipment) {
        mEquipment = stream.readDouble();
    }
    if (v >= kVersionMatRowUse) {
        mUse = stream.readBool();
    }
    if (v >= kVersionMatRowOverrides) {
        mSizeOverride = stream.readString();
        mDescriptionOverride = stream.readString();
    }
    if (v >= kVersionMatRowManual) {
        mManual = stream.readBool();
    }
    if (v >= kVersionMatRowCustomUnit) {
        mCustomUnit = stream.readBool();
        mUnitText = stream.readString();
    }
    if (v >= kVersionMatRowSubCategoryIndex) {
        mSubCategoryIndex = stream.readInt16();
    }
    if (v >= kVersionMatRowPrimary) {
        mPrimary = stream.readBool();
    }
    if (v >= kVersionMatRowSubRows) {
        const int32_t count = stream.readInt32();
        if (count > 0) {
            // The count comes from the file, so it is checked before memory is reserved for it.
            stream.checkCount(count, matRecord::kMinStoredBytes);
            mSubRows.reserve(mSubRows.size() + static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                matRecord sub;
                sub.read(stream);
                mSubRows.push_back(std::move(sub));
            }
        }
    }
    if (v >= kVersionMatRowInComponentList) {
        mInComponentList = stream.readBool();
    }
}

void matRecord::readFixedWidth(baseIOStream& stream)
{
    // These records are 387 bytes long and carry no lengths, so the field widths and the skips
    // between them must add up exactly.
    mCategory = stream.readUInt16();
    mSize = readFixedText(stream, 34);
    mItemNumber = stream.readUInt8();
    mItemVariant = stream.readUInt8();
    mDescription = readFixedText(stream, 42);
    mUnitType = stream.readInt8();
    stream.skip(1);
    mCount = stream.readInt32();
    mExtra = stream.readInt16();
    mPrice = stream.readInt32();
    stream.skip(2 + 4);
    mCode = readFixedText(stream, 17);
    stream.skip(3);
    mSheetRow = stream.readInt16();
    stream.skip(2);
    mComment = readFixedText(stream, 82);
    mSupplier = readFixedText(stream, 82);
    mFloor = stream.readInt8();
    mQuantity = stream.readInt16();
    // write() expects a quantity of at least 1.
    if (mQuantity <= 0) {
        mQuantity = 1;
    }
    stream.skip(2);
    const int32_t flags = stream.readInt32();
    // Three bits of the flag word are used: a value of 9 means edited and default, but not hidden.
    mEdited = (flags & 1) != 0;
    mHidden = (flags & 2) != 0;
    mIsDefault = (flags & 8) != 0;
    mManufacturer = readFixedText(stream, 82);
    mSubCategory = readFixedText(stream, 10);
}

// --- matExtra ------------------------------------------------------------------

matExtra::matExtra() : mMaterials(std::make_unique<matList>())
{
    // Repeated wherever this class fills or replaces the list, so that it ends up with detail
    // merging off.
    mMaterials->setMergeDetails(false);
}

matExtra::matExtra(const matExtra& other) : mMaterials(std::make_unique<matList>()), mFlags(other.mFlags)
{
    // Each matExtra owns a list of its own, so the rows are copied into a new one. Annotations not
    // yet turned into rows are not copied.
    if (other.mMaterials) {
        mMaterials->copyRowsFrom(*other.mMaterials);
    }
    mMaterials->setMergeDetails(false);
}

matExtra& matExtra::operator=(const matExtra& other)
{
    if (this != &other) {
        // The new list is complete before it replaces the old one, so a copy that throws leaves
        // this object as it was.
        auto list = std::make_unique<matList>();
        if (other.mMaterials) {
            list->copyRowsFrom(*other.mMaterials);
        }
        list->setMergeDetails(false);
        mMaterials = std::move(list);
        mFlags = other.mFlags;
    }
    return *this;
}

matExtra::~matExtra() = default;

// The list stays owned by this object; callers must not delete it or keep the pointer beyond an
// assignment, which replaces the list.
matList* matExtra::getList()
{
    if (!mMaterials) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1302, -1, "meMaterials != NULL");
    }
    return mMaterials.get();
}

void matExtra::write(baseIOStream& stream) const
{
    if (!mMaterials) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1280, -1, "meMaterials != NULL");
        return;
    }
    // Annotations are not written; what they hold reaches a file once annotationsToRows has put it
    // into rows.
    mMaterials->write(stream);
    stream.writeUInt8(mFlags);
}

void matExtra::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    if (!mMaterials) {
        mMaterials = std::make_unique<matList>();
    }
    // Newer streams hold the list and the flags, the ones before them an annotation and
    // accessories. For still older versions nothing more is taken here; their records are read by
    // readRecords.
    if (v >= kVersionMatExtraList) {
        mMaterials->read(stream);
        mMaterials->setMergeDetails(false);
        mFlags = stream.readUInt8();
    } else if (v >= kVersionMatExtraLegacy) {
        readLegacy(stream);
    }
}

void matExtra::readLegacy(baseIOStream& stream)
{
    // Older files say whether an annotation follows.
    if (stream.getVersion() < kVersionMatExtraAnnotationAlways) {
        if (stream.readUInt8() != 0) {
            auto annotation = std::make_unique<matAnnotation>();
            annotation->read(stream);
            mAnnotations.push_back(std::move(annotation));
        }
        // A second byte tells whether accessories follow. From kVersionMatExtraAnnotationAlways on
        // neither byte exists, and both parts are read without asking.
        if (stream.readUInt8() == 0) {
            return;
        }
    } else {
        auto annotation = std::make_unique<matAnnotation>();
        annotation->read(stream);
        mAnnotations.push_back(std::move(annotation));
    }
    matAccessories accessories(mMaterials.get());
    accessories.read(stream);
}

void matExtra::readRecords(pictIO& file)
{
    constexpr int16_t kAccessoriesType = 88;
    if (file.getVersion() >= kVersionMatExtraLegacy) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1407, -1, "lun.getVersion() <= 480");
    }
    if (!mMaterials) {
        mMaterials = std::make_unique<matList>();
    }
    const auto typeOf = [](const uint8_t* record) {
        // The type is a 16-bit number with its low byte first, in bytes 2 and 3 of the record.
        return static_cast<int16_t>(record[2] | (record[3] << 8));
    };
    for (;;) {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        if (record == nullptr) {
            return;
        }
        const int16_t type = typeOf(record);
        if (type == matAnnotation::kType) {
            auto annotation = std::make_unique<matAnnotation>();
            pictIOStreamIn in(file, file.getVersion());
            annotation->read(in);
            const uint8_t* next = file.readRecord(length, false);
            // The text of an annotation may come as a record of its own right after it. Any other
            // record is pushed back, so that the loop meets it next.
            if (next != nullptr && typeOf(next) == matAnnotationText::kType) {
                pictIOStreamIn text(file, file.getVersion());
                annotation->readText(text);
            } else if (next != nullptr) {
                file.pushBackRecord();
            }
            mAnnotations.push_back(std::move(annotation));
        } else if (type == kAccessoriesType) {
            pictIOStreamIn in(file, file.getVersion());
            matAccessories(mMaterials.get()).read(in);
        } else if (type == matRecord::kManualRecordType) {
            pictIOStreamIn in(file, file.getVersion());
            matRecord row;
            row.read(in);
            // Marks the row as entered by hand, so clearCounts without force keeps its count.
            row.setManual(true);
            int32_t ioCount = 0;
            // The amount added is at least 1: a stored count of 0 or less goes in as 1.
            mMaterials->addRecord(row, row.getCategory(), ioCount, row.getCount() > 0 ? row.getCount() : 1, false,
                                  false, false);
        } else {
            // The first record of a foreign type ends the run and is left for the next reader.
            file.pushBackRecord();
            return;
        }
    }
}

void matExtra::annotationsToRows(materialListAPI* owner)
{
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1346, -1, "owner != NULL");
    }
    const auto* object = dynamic_cast<const lobject*>(owner);
    for (const std::unique_ptr<matAnnotation>& annotation : mAnnotations) {
        if (annotation == nullptr) {
            getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1352, -1, "anno != NULL");
            continue;
        }
        // Values can be placed only while the owner belongs to a plan. The annotations are dropped
        // at the end in either case, so the owner has to be in its plan before this is called.
        if (owner == nullptr || object == nullptr || object->getBasePlanPtr() == nullptr || !mMaterials) {
            continue;
        }
        // Comes before the lookup so that findCategoryRow sees the list as the refresh leaves it.
        owner->refreshComponent();
        matRecord row;
        if (!mMaterials->findCategoryRow(row, owner->getMaterialCategory())) {
            continue;
        }
        std::string value;
        // Values the annotation lacks leave the row's own text alone. The changes are made on the
        // local row and reach the list through takeCategoryRow below.
        if (annotation->getValue(matAnnotation::kProductCode, value)) {
            row.setCode(value);
        }
        if (annotation->getValue(matAnnotation::kSupplier, value)) {
            row.setSupplier(value);
        }
        if (annotation->getValue(matAnnotation::kManufacturer, value)) {
            row.setManufacturer(value);
        }
        if (annotation->getValue(matAnnotation::kComment, value)) {
            row.setComment(value);
        }
        mMaterials->takeCategoryRow(row);
    }
    while (!mAnnotations.empty()) {
        mAnnotations.pop_back();
    }
}

void matExtra::fixMaterials(lobject& owner)
{
    annotationsToRows(&owner);
}

// --- matAccessories --------------------------------------------------------------

matAccessories::matAccessories(matList* list) : mList(list)
{
    // The list is borrowed, not owned, and must outlive this reader.
    if (mList == nullptr) {
        getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1127, -1, "maMatList != NULL");
    }
}

void matAccessories::write(baseIOStream&) const
{
    // Accessories are an old layout that is read but no longer written; their rows are stored with
    // the list of matExtra.
    getMessagingSystem().assertionFailed(kMatRecordSourceFile, 1164, -1, "false");
}

void matAccessories::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionObjectUnpadded) {
        stream.skip(4 + 8);
    }
    const int32_t kind = stream.readInt32();
    // Rows follow only for kind 1, and only from kVersionMatAccessoryRows on; otherwise reading
    // ends after the kind.
    if (kind != 1 || v < kVersionMatAccessoryRows) {
        return;
    }
    const int32_t count = stream.readInt32();
    if (count <= 0) {
        return;
    }
    stream.checkCount(count, matRecord::kMinStoredBytes);
    for (int32_t i = 0; i < count; ++i) {
        matRecord row;
        row.read(stream);
        row.setManual(true);
        // Without a list the rows are still read, which keeps the stream in place for what
        // follows, and then dropped.
        if (mList != nullptr) {
            int32_t ioCount = 0;
            mList->addRecord(row, row.getCategory(), ioCount, row.getCount() > 0 ? row.getCount() : 1, false, false,
                             false);
        }
    }
}
