/*
 * Holds one strip of trim with its sizes, placement and the cross-section object it owns, and
 * gives it names, comparisons and a stored form. Names come from the cross-section when there is
 * one and otherwise from the kind, and the comparisons lean on those names, so a change to naming
 * also changes what counts as alike. Loading starts in read, which hands the last part of the
 * record to readGeometry. For the oldest records read only notes that a cross-section is due, and
 * convertAfterRead must then run while the file stands at the following record.
 */
#include "shape/moldingObject.h"

#include <cstring>
#include <memory>
#include <vector>

#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "materials/matDesc.h"
#include "model/TaggedObjectStream.h"
#include "shape/MoldingGeometry.h"
#include "shape/MoldingProfile.h"
#include "shell/StringTable.h"

namespace {

constexpr int kMoldingTypeNameString = 6680;
// A comma-separated list whose order must agree with the indices chosen in moldingKindName.
constexpr int kMoldingKindNamesString = 2698;
constexpr int kDefaultWordString = 2833;
// The material number of a molding record that stores none.
constexpr int16_t kMoldingMaterialDefault = -3;
// Sizes of old records are sixteenths of an inch.
constexpr double kMoldingSixteenth = 0.0625;
// Moldings change between the unit systems by this factor.
constexpr double kMoldingUnitFactor = 2.5;
// A molding of an old record file whose cross-section was not where its
// record announced it.
constexpr long long kMoldingLinkMissing = 314000794;
// A gap among the first slots of a molding list the page shows.
constexpr long long kMoldingListGap = 314007736;
// The record of an old molding name, and the records of library elements.
constexpr int16_t kMoldingKeyRecord = 94;
constexpr int16_t kLibraryElementRecordA = 102;
constexpr int16_t kLibraryElementRecordB = 104;

// The display name of a molding kind; empty for a kind without one. The
// names are read once.
std::string moldingKindName(int16_t kind)
{
    // Being static, the list stays as first loaded for the rest of the run.
    static const std::vector<std::string> names = loadCommaFields(kMoldingKindNamesString, 5);
    int index = -1;
    switch (kind) {
    case moldingObject::kBaseMolding: index = 0; break;
    case moldingObject::kChairRail: index = 1; break;
    case moldingObject::kCrownMolding: index = 2; break;
    case moldingObject::kHandrail: index = 3; break;
    // The kind values are not list positions: kGutter is 5 but its name is the fifth field, index
    // 4. Indexing the list by the kind itself would leave gutters without a name.
    case moldingObject::kGutter: index = 4; break;
    default: break;
    }
    // The size test covers a string that yields fewer fields than expected; the kind then counts
    // as nameless.
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : std::string();
}

// The manufacturer of a molding's cross-section; a cross-section without
// one and a molding without cross-section count as having none.
ManufacturerRef geometryManufacturer(const MoldingGeometry* geometry)
{
    const ManufacturerRef* reference = geometry != nullptr ? geometry->getGeometryManufacturer() : nullptr;
    return reference != nullptr ? *reference : ManufacturerRef();
}

} // namespace

// Takes ownership of the object whatever its class. Only a MoldingGeometry supplies sizes; with
// null or another class width and height stay 0.
moldingObject::moldingObject(lobject* geometry) : mGeometry(geometry)
{
    if (const MoldingGeometry* section = getGeometry()) {
        mWidth = section->getWidth();
        mHeight = section->getHeight();
    }
}

// The cross-section is cloned because each molding deletes its own in the destructor; sharing the
// pointer would delete it twice. A new field must be added to this list by hand, or copies
// silently get its default.
moldingObject::moldingObject(const moldingObject& other)
    : TypedObject(other), mWidth(other.mWidth), mHeight(other.mHeight), mOffset(other.mOffset),
      mOffsetFromBottom(other.mOffsetFromBottom), mKind(other.mKind), mInside(other.mInside), mFlag(other.mFlag),
      mLegacyLink(other.mLegacyLink), mGeometry(other.mGeometry != nullptr ? other.mGeometry->clone() : nullptr),
      mMaterial(other.mMaterial), mKindValue(other.mKindValue), mProfileWidth(other.mProfileWidth),
      mProfileHeight(other.mProfileHeight)
{
}

moldingObject::~moldingObject() { delete mGeometry; }

bool moldingObject::isEqualObject(const lobject& other) const
{
    const auto* that = dynamic_cast<const moldingObject*>(&other);
    if (that == nullptr) {
        return false;
    }
    // Cross-sections are compared by presence and name, not by shape. The presence test is needed
    // because getProfileName gives an empty string without a cross-section, which would otherwise
    // equal an unnamed one.
    return mKind == that->mKind && mWidth == that->mWidth && mHeight == that->mHeight && mOffset == that->mOffset &&
           mOffsetFromBottom == that->mOffsetFromBottom && mInside == that->mInside && mFlag == that->mFlag &&
           mLegacyLink == that->mLegacyLink && mMaterial == that->mMaterial && mKindValue == that->mKindValue &&
           mProfileWidth == that->mProfileWidth && mProfileHeight == that->mProfileHeight &&
           (mGeometry != nullptr) == (that->mGeometry != nullptr) && getProfileName() == that->getProfileName();
}

void moldingObject::setProfileSource(lobject* source)
{
    // Setting the object already held must do nothing, since the delete would destroy the very
    // object being kept.
    if (source != mGeometry) {
        delete mGeometry;
        mGeometry = source;
    }
}

const MoldingGeometry* moldingObject::getGeometry() const { return dynamic_cast<const MoldingGeometry*>(mGeometry); }

std::string moldingObject::getProfileName() const
{
    const MoldingGeometry* geometry = getGeometry();
    return geometry != nullptr ? geometry->getName() : std::string();
}

baseSymbol* moldingObject::getOwnerSymbol() const
{
    const lobject* owner = getOwner();
    return owner != nullptr && owner->numSymbols() > 0 ? owner->getSymbol(0) : nullptr;
}

// --- Names -------------------------------------------------------------------------------

std::string moldingObject::getName() const
{
    const MoldingGeometry* geometry = getGeometry();
    return geometry != nullptr ? geometry->getName() : getDefaultName();
}

std::string moldingObject::getDefaultName() const
{
    const std::string kind = moldingKindName(mKind);
    // The empty kind name is tested first so that a nameless kind gives an empty string rather
    // than the default word alone; getTypeName relies on that emptiness to choose its general
    // name.
    return kind.empty() ? std::string() : loadResourceString(kDefaultWordString) + " " + kind;
}

std::string moldingObject::getTypeName() const
{
    std::string name = getName();
    return name.empty() ? loadResourceString(kMoldingTypeNameString) : name;
}

// --- Comparing ---------------------------------------------------------------------------

bool moldingObject::matches(const moldingObject* one, const moldingObject* other)
{
    if (one == nullptr || other == nullptr) {
        return one == other;
    }
    // The looser comparison: kind, side, flag and material are left out. Kind still counts
    // indirectly without cross-sections, because getName then returns the default name of the
    // kind.
    return one->getName() == other->getName() && one->mWidth == other->mWidth && one->mHeight == other->mHeight &&
           one->mOffsetFromBottom == other->mOffsetFromBottom && one->mOffset == other->mOffset;
}

bool moldingObject::isIdenticalTo(const moldingObject& other) const
{
    // Stricter than matches, adding manufacturer, kind and both flags, yet material, kind value
    // and profile size do not count here as they do in isEqualObject.
    return getName() == other.getName() && geometryManufacturer(getGeometry()) == geometryManufacturer(other.getGeometry()) &&
           mWidth == other.mWidth && mHeight == other.mHeight && mOffset == other.mOffset &&
           mOffsetFromBottom == other.mOffsetFromBottom && mKind == other.mKind && mInside == other.mInside &&
           mFlag == other.mFlag;
}

bool moldingObject::moldingListsMatch(const SparsePtrArray<moldingObject*>* one,
                                      const SparsePtrArray<moldingObject*>* other)
{
    if (one == nullptr || other == nullptr) {
        return one == other;
    }
    if (one->size() != other->size()) {
        return false;
    }
    // Slots are compared by position, so the same moldings in another order do not match; two
    // empty slots at one index do.
    for (int32_t i = 0; i < one->size(); ++i) {
        if (!matches(one->getAt(i), other->getAt(i))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> moldingObject::listLines(const SparsePtrArray<moldingObject*>& list)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.size(); ++i) {
        count += list.getAt(i) != nullptr ? 1 : 0;
    }
    std::vector<std::string> lines;
    // The count of moldings, not of slots, bounds this loop. With slots A, empty, B the count is
    // 2, so slots 0 and 1 are visited: A gives "1:  A" and slot 1 is reported.
    for (int32_t i = 0; i < count; ++i) {
        const moldingObject* molding = list.getAt(i);
        if (molding == nullptr) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kMoldingListGap);
            continue;
        }
        lines.push_back(std::to_string(i + 1) + ":  " + molding->getName());
    }
    return lines;
}

int32_t moldingObject::deleteFromList(SparsePtrArray<moldingObject*>& list, int32_t index)
{
    if (moldingObject* molding = list.getAt(index)) {
        // The slot is emptied before the delete so that the list never holds a pointer to a
        // deleted molding, and compact then has an empty slot to close.
        list.setAt(index, nullptr);
        delete molding;
        list.compact();
    }
    // Runs even when nothing was deleted, so the answer always reflects what the list now holds.
    for (int32_t i = 0; i < list.size(); ++i) {
        if (list.getAt(i) != nullptr) {
            return 0;
        }
    }
    return -1;
}

void moldingObject::convertUnits(bool toImperial)
{
    // Going to imperial, a width of 10 becomes 4; going to metric, 4 becomes 10 again.
    const double factor = toImperial ? 1.0 / kMoldingUnitFactor : kMoldingUnitFactor;
    mWidth *= factor;
    mHeight *= factor;
    mOffset *= factor;
}

baseSymbol* moldingObject::getSymbol(int32_t) const
{
    // The index is ignored. numSymbols answers 1 even without a symbol, so callers must expect
    // null here.
    const MoldingGeometry* geometry = getGeometry();
    return geometry != nullptr ? geometry->getMoldingSymbol() : nullptr;
}

// --- Stream ------------------------------------------------------------------------------

baseIOStream& moldingObject::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for moldings: theirs keep
    // the defaults.
    if (isEmptyMoldingRecord(stream)) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    if (version >= kVersionMoldingMaterialRecord && version <= kVersionMoldingMaterialLast) {
        // The value is discarded, but it has to be read to bring the stream to the next field.
        matDesc retired;
        retired.read(stream);
    }
    uint8_t legacyLink = 0;
    if (version < kVersionMoldingLegacyLink) {
        legacyLink = stream.readInt32() != 0 ? 1 : 0;
    }
    double width = 0.0;
    double height = 0.0;
    double offset = 0.0;
    if (version < kVersionMoldingSizesAsDoubles) {
        // A stored 40 becomes 2.5 inches.
        width = stream.readInt16() * kMoldingSixteenth;
        height = stream.readInt16() * kMoldingSixteenth;
        offset = stream.readInt16() * kMoldingSixteenth;
    } else {
        width = stream.readDouble();
        height = stream.readDouble();
        offset = stream.readDouble();
    }
    const int16_t offsetFromBottom = stream.readInt16();
    const int16_t kind = version >= kVersionMoldingKind ? stream.readInt16() : int16_t(kNoKind);
    const uint8_t inside = version >= kVersionMoldingInside ? stream.readUInt8() : uint8_t(1);
    const uint8_t flag = version >= kVersionMoldingFlag ? stream.readUInt8() : uint8_t(0);
    int16_t materialNumber = kMoldingMaterialDefault;
    if (version >= kVersionMoldingMaterialNumber && version <= kVersionMoldingMaterialLast) {
        materialNumber = stream.readInt16();
        if (version < kVersionMoldingMaterialUnsetKept && materialNumber == MaterialObject::kUseDefault) {
            materialNumber = kMoldingMaterialDefault;
        }
    }
    // The cross-section last: what was read before it stays only when the
    // whole record could be read.
    readGeometry(stream, materialNumber);
    // Fields are assigned only from here on, after the last read from the stream.
    mWidth = width;
    mHeight = height;
    mOffset = offset;
    mOffsetFromBottom = offsetFromBottom;
    mKind = kind;
    mInside = inside;
    mFlag = flag;
    mLegacyLink = legacyLink;
    return stream;
}

void moldingObject::readGeometry(baseIOStream& stream, int16_t materialNumber)
{
    const int32_t version = stream.getVersion();
    // Held by a unique_ptr until the end, so a read that is left early by an exception frees the
    // half-read object and leaves the molding's present cross-section alone.
    std::unique_ptr<lobject> geometry;
    // In this range the profile follows the bool directly, without a class tag, so its class is
    // fixed. Older records match neither branch and end with no cross-section.
    if (version >= kVersionMoldingLegacyLink && version < kVersionMoldingGeometryTagged) {
        if (stream.readBool()) {
            auto profile = std::make_unique<MoldingProfile>();
            profile->read(stream);
            geometry = std::move(profile);
        }
    } else if (version >= kVersionMoldingGeometryTagged && stream.readBool()) {
        lobject* read = readObject(stream);
        if (read != nullptr && !isNullObject(read)) {
            if (dynamic_cast<MoldingGeometry*>(read) != nullptr) {
                geometry.reset(read);
            } else {
                tagged::rejectUnexpectedClass(read);
            }
        }
    }
    // In these versions the material number stood in the molding's record, so it is passed on to
    // part 0 of the profile. A molding symbol or a missing cross-section takes none.
    if (version < kVersionProfileMaterialNumber) {
        if (auto* profile = dynamic_cast<MoldingProfile*>(geometry.get())) {
            profile->setMaterialNumber(0, materialNumber);
        }
    }
    setProfileSource(geometry.release());
}

baseIOStream& moldingObject::write(baseIOStream& stream)
{
    // Order and types must mirror what read expects of the newest version. The bool before the
    // cross-section tells readGeometry whether an object follows.
    stream.writeDouble(mWidth);
    stream.writeDouble(mHeight);
    stream.writeDouble(mOffset);
    stream.writeInt16(mOffsetFromBottom);
    stream.writeInt16(mKind);
    stream.writeUInt8(mInside);
    stream.writeUInt8(mFlag);
    stream.writeBool(mGeometry != nullptr);
    if (mGeometry != nullptr) {
        mGeometry->writeObject(stream);
    }
    return stream;
}

void moldingObject::convertAfterRead(pictIO& file)
{
    if (file.getVersion() >= kVersionMoldingLegacyLink || mLegacyLink == 0) {
        return;
    }
    // Cleared before the record is examined, so a second call returns at once and does not consume
    // another record.
    mLegacyLink = 0;
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    int16_t type = -1;
    // The type is the 16-bit value at bytes 2 and 3, hence the minimum length of 4. A missing or
    // shorter record leaves it at -1, which matches no accepted type and leads to the failure
    // below.
    if (record != nullptr && length >= 4) {
        std::memcpy(&type, record + 2, sizeof type);
    }
    if (type == kMoldingKeyRecord || type == kLibraryElementRecordA || type == kLibraryElementRecordB) {
        // The old name is dropped: the molding shows its default name. The
        // library element that held the profile is not read by this program.
        return;
    }
    if (record != nullptr) {
        // The record does not belong to this molding, so it is given back before the file is
        // marked as failed.
        file.unreadRecord();
    }
    file.setFailed();
    reportInternalErrorCode(__FILE_NAME__, __LINE__, kMoldingLinkMissing);
}
