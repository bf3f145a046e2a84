// The schedule object: its kinds, construction and copying, and its record.
#include "text/schedule.h"

#include <algorithm>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "model/LayerID.h"

namespace {

struct KindFacts {
    const char* prefix;
    uint32_t includeMask;
    int defaultIndex;
};

constexpr KindFacts kScheduleKindFacts[schedule::kKindCount] = {
    {"D", 510u, 17},        {"W", 4194262u, 18}, {"C", 7u, 19},          {"A", 31u, 20},
    {"F", 3u, 21},          {"E", 15u, 22},      {"R", 134217727u, 33}, {"P", 0u, 34},
};

// Drawing a default schedule: an internal error.
constexpr long long kDefaultScheduleDrawn = 314002647;

// The legacy object type codes of the kinds in records before 1430.
int32_t kindOfLegacyCode(int16_t code)
{
    switch (code) {
    case 9:
        return schedule::kScheduleDoor;
    case 10:
        return schedule::kScheduleWindow;
    case 15:
        return schedule::kScheduleCabinet;
    case 19:
        return schedule::kScheduleFixture;
    case 20:
        return schedule::kScheduleFurniture;
    case 21:
        return schedule::kScheduleElectrical;
    default:
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        return schedule::kScheduleDoor;
    }
}

// An int32 length L, then L + 1 bytes; the text ends at the L-th byte.
std::string readCountedText(baseIOStream& stream, const char* what)
{
    const int32_t length = stream.readInt32();
    if (length < 0 || uint64_t(length) >= stream.remaining()) {
        throw baseIOStream::exception(baseIOStream::kBadData, std::string("A schedule's ") + what +
                                                                  " runs past its record.");
    }
    std::string text(size_t(length) + 1, '\0');
    stream.readBytes(text.data(), text.size());
    text.resize(size_t(length));
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

void writeCountedText(baseIOStream& stream, const std::string& text)
{
    stream.writeInt32(int32_t(text.size()));
    stream.writeBytes(text.c_str(), text.size() + 1);
}

} // namespace

int schedule::scheduleDefaultIndex(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kScheduleKindFacts[kind].defaultIndex : -1;
}

const char* schedule::defaultPrefix(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kScheduleKindFacts[kind].prefix : "";
}

uint32_t schedule::defaultIncludeMask(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kScheduleKindFacts[kind].includeMask : 0u;
}

schedule::schedule(Document* document, std::nullptr_t) : textObj(document)
{
    resetColumns();
}

schedule::schedule(int32_t kind, Document* document) : textObj(document), mKind(kind)
{
    resetColumns();
    applyKindDefaults();
}

schedule::schedule(const schedule& other)
    : textObj(other), mFloor(other.mFloor), mState(other.mState), mKind(other.mKind),
      mIncludeMask(other.mIncludeMask), mTitle(other.mTitle), mLabel(other.mLabel),
      mIsDefaultObject(other.mIsDefaultObject)
{
    resetColumns();
    copyColumnsFrom(other);
}

schedule::~schedule() = default;

void schedule::assign(const schedule& other)
{
    if (&other == this) {
        return;
    }
    mKind = other.mKind;
    mFloor = other.mFloor;
    mIncludeMask = other.mIncludeMask;
    mTitle = other.mTitle;
    setLabelFrom(other.mLabel);
    mIsDefaultObject = other.mIsDefaultObject;
    mState = other.mState;
    textObj::operator=(other);
    copyColumnsFrom(other);
}

void schedule::setLabelFrom(const objectLabel& label)
{
    mLabel.setPrefix(label.getPrefix());
    mLabel.setStyle(label.getStyle());
    mLabel.setSize(label.getSize());
    mLabel.setFlags(label.getFlags());
}

void schedule::applyKindDefaults()
{
    mIncludeMask = defaultIncludeMask(mKind);
    mLabel.setPrefix(defaultPrefix(mKind));
    setDefaultColumns();
    mTitle = makeDefaultTitle();
}

void schedule::resetColumns()
{
    mColumnReserved.fill(0);
    mColumns.fill(0);
    mColumns[0] = kColumnEnd;
    mColumns[kMaxColumns] = kColumnEnd;
    for (std::string& name : mColumnNames) {
        name.clear();
    }
}

int32_t schedule::numColumns() const
{
    int32_t count = 0;
    while (count < kMaxColumns && mColumns[size_t(count)] != kColumnEnd) {
        ++count;
    }
    return count;
}

int32_t schedule::getColumnCode(int32_t column) const
{
    if (column < 0 || column >= numColumns()) {
        return -1;
    }
    return mColumns[size_t(column)];
}

void schedule::setColumnCodes(const std::vector<int32_t>& codes)
{
    resetColumns();
    size_t position = 0;
    for (const int32_t code : codes) {
        if (position >= size_t(kMaxColumns) || code < 0 || code >= kColumnEnd) {
            break;
        }
        mColumns[position++] = uint8_t(code);
    }
    if (position < size_t(kMaxColumns)) {
        mColumns[position] = kColumnEnd;
    }
}

std::string schedule::getColumnName(int32_t column) const
{
    return column >= 0 && column < kMaxColumns ? mColumnNames[size_t(column)] : std::string();
}

std::string schedule::getCustomColumnName(int32_t code) const
{
    const int32_t item = code - kFirstSubCategoryColumn;
    if (item >= 0 && size_t(item) < mSubCategoryIds.size() && mSubCategoryIds[size_t(item)] != nullptr) {
        return mSubCategoryIds[size_t(item)];
    }
    for (int32_t i = 0; i < numColumns(); ++i) {
        if (mColumns[size_t(i)] == code && !mColumnNames[size_t(i)].empty()) {
            return mColumnNames[size_t(i)];
        }
    }
    return {};
}

void schedule::setCustomColumnName(int32_t code, const std::string& name)
{
    for (int32_t i = 0; i < numColumns(); ++i) {
        if (mColumns[size_t(i)] == code) {
            mColumnNames[size_t(i)] = name;
            return;
        }
    }
}

void schedule::removeColumnAt(int position)
{
    for (int i = position; i < kMaxColumns - 1; ++i) {
        mColumns[size_t(i)] = mColumns[size_t(i) + 1];
        mColumnNames[size_t(i)] = std::move(mColumnNames[size_t(i) + 1]);
        mColumnReserved[size_t(i)] = mColumnReserved[size_t(i) + 1];
    }
    mColumns[kMaxColumns - 1] = kColumnEnd;
    mColumnNames[kMaxColumns - 1].clear();
}

void schedule::copyColumnsFrom(const schedule& other)
{
    mColumnNames = other.mColumnNames;
    mColumns = other.mColumns;
    mColumnReserved = other.mColumnReserved;
    mTotals.clear();
    mSubCategoryIds = other.mSubCategoryIds;
    if (getOwnerPlan() != nullptr && !isDefaultObject()) {
        rebuild(getOwnerDocument(), false, false);
    }
}

void schedule::upgradeColumns(int32_t version)
{
    constexpr int16_t kWindowColumn83 = 83;
    if (version >= kVersionScheduleWindowColumn83 || !isDefaultObject() || mKind != kScheduleWindow) {
        return;
    }
    std::vector<scheduleColumnChoice> choices = getColumnChoices();
    for (scheduleColumnChoice& choice : choices) {
        if (choice.columnId == kWindowColumn83) {
            choice.selected = 1;
        }
    }
    applyColumnChoices(choices);
}

// --- Object operations --------------------------------------------------------------------

void schedule::getTypeLayerId(LayerID& id) const
{
    id = LayerID(kScheduleLayer);
}

basePlan* schedule::getOwnerPlan() const
{
    if (basePlan* where = getBasePlanPtr()) {
        return where;
    }
    return getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
}

Document* schedule::getOwnerDocument() const
{
    const basePlan* where = getOwnerPlan();
    return where != nullptr ? where->getDocument() : nullptr;
}

int32_t schedule::update(int32_t flags)
{
    // The table follows the plan: one rebuild while it is out of date.
    if (!isTextCurrent()) {
        rebuild(getOwnerDocument(), false, false);
    }
    return textObj::update(flags);
}

void schedule::deleteFromPlan()
{
    rebuild(getOwnerDocument(), true, false);
    // The update on the way out must not number the objects again.
    setTextCurrent(true);
    textObj::deleteFromPlan();
}

void schedule::drawObject(drawingContext& context)
{
    if (isDefaultObject()) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kDefaultScheduleDrawn);
        return;
    }
    textObj::drawObject(context);
}

baseIOStream& schedule::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    textObj::read(stream);
    mKind = v >= kVersionScheduleKindCode ? stream.readInt32() : kindOfLegacyCode(stream.readInt16());
    if (mKind < 0 || mKind >= kKindCount) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A schedule's kind is unknown.");
    }
    mFloor = stream.readInt16();
    if (v < kVersionScheduleUnpadded) {
        stream.skip(132);
    }
    const size_t stored = v >= kVersionSchedule64Columns ? size_t(kMaxColumns) : size_t(kMaxColumns / 2);
    for (size_t i = 0; i < stored; ++i) {
        mColumnReserved[i] = stream.readInt16();
    }
    if (v < kVersionScheduleUnpadded) {
        stream.skip(1202);
    }
    for (size_t i = 0; i < stored; ++i) {
        mColumns[i] = stream.readUInt8();
    }
    mColumns[kMaxColumns] = kColumnEnd;
    for (std::string& name : mColumnNames) {
        name.clear();
    }
    if (v < kVersionScheduleUnpadded) {
        // Record references of the old record table; the names are lost.
        stream.checkCount(33, 4);
        stream.skip(33 * 4);
    } else {
        const int32_t count = stream.readInt32();
        // Each name takes at least its length, its position and its NUL.
        if (count < 0 || count > kMaxColumns) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A schedule holds too many column names.");
        }
        stream.checkCount(count, 9);
        for (int32_t n = 0; n < count; ++n) {
            const int32_t length = stream.readInt32();
            const int32_t position = stream.readInt32();
            if (length < 0 || uint64_t(length) >= stream.remaining()) {
                throw baseIOStream::exception(baseIOStream::kBadData, "A schedule's column name runs past its record.");
            }
            std::string name(size_t(length) + 1, '\0');
            stream.readBytes(name.data(), name.size());
            name.resize(std::min(size_t(length), name.find('\0')));
            if (position >= 0 && position < kMaxColumns) {
                mColumnNames[size_t(position)] = std::move(name);
            }
        }
    }
    // The text is made again at the first update.
    mState = stream.readInt32() & ~kTextCurrent;
    if (v >= kVersionScheduleIncludeMask) {
        mIncludeMask = stream.readUInt32();
    }
    if (v < kVersionScheduleUnpadded) {
        stream.skip(128);
        setText(std::string());
    }
    if (v >= kVersionScheduleLabelPrefix && v <= kVersionScheduleRefNamed) {
        mLabel.setPrefix(stream.readString());
    }
    if (v >= kVersionScheduleTitle) {
        mTitle = readCountedText(stream, "title");
    }
    if (v >= kVersionScheduleLabel) {
        mLabel.read(stream);
        mIsDefaultObject = stream.readUInt8();
    }
    if (v < kVersionScheduleIncludeMask) {
        applyKindDefaults();
        mIsDefaultObject = 0;
    }
    upgradeColumns(v);
    return stream;
}

baseIOStream& schedule::write(baseIOStream& stream)
{
    // The table is made again from the plan; it is not stored.
    const std::string table = getText();
    setText(std::string());
    try {
        textObj::write(stream);
    } catch (...) {
        setText(table);
        throw;
    }
    setText(table);
    stream.writeInt32(mKind);
    stream.writeInt16(mFloor);
    for (const int16_t value : mColumnReserved) {
        stream.writeInt16(value);
    }
    for (size_t i = 0; i < size_t(kMaxColumns); ++i) {
        stream.writeUInt8(mColumns[i]);
    }
    int32_t named = 0;
    for (size_t i = 0; i < size_t(kMaxColumns); ++i) {
        named += mColumnNames[i].empty() ? 0 : 1;
    }
    stream.writeInt32(named);
    for (size_t i = 0; i < size_t(kMaxColumns); ++i) {
        if (mColumnNames[i].empty()) {
            continue;
        }
        stream.writeInt32(int32_t(mColumnNames[i].size()));
        stream.writeInt32(int32_t(i));
        stream.writeBytes(mColumnNames[i].c_str(), mColumnNames[i].size() + 1);
    }
    stream.writeInt32(mState);
    stream.writeUInt32(mIncludeMask);
    writeCountedText(stream, mTitle);
    mLabel.write(stream);
    stream.writeUInt8(mIsDefaultObject);
    return stream;
}
