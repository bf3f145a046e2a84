/*
 * Holds a document's roof settings and moves them between memory and files of many versions.
 * roofParms owns the plain values, the floor entries (roofParmsA), the framing values
 * (roofParmsB), a default gutter, a default roof plane and an optional roof master. Writing has
 * one layout, while read picks readOldRecord or readBody by stream version, and readBody ends in
 * readTail, which can step over damaged trailing objects. For a range of middle versions the floor
 * entries lie in separate records, so convertAfterRead has to run after read. Defaults depend on
 * the global unit settings, which must be in place before an object is built.
 */
#include "roof/roofParms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "materials/upgradeMaterialIndex.h"
#include "cad/ExtrusionPolyLine3D.h"
#include "model/TypedObject.h"
#include "model/PendingRecordSkipped.h"
#include "model/TaggedObjectStream.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/roofMaster.h"
#include "shape/moldingObject.h"

namespace {

constexpr const char* kRoofParmsHeader = "roofParms";
constexpr const char* kRoofParmsSource = "roofparm";
// As a signed short this is -32768. It marks a material slot without a number of its own, which
// getMaterialNumber can replace by the plan's default.
constexpr int16_t kRoofParmsUnsetMaterial = static_cast<int16_t>(0x8000);
// Part of a record could not be read; what could be read is kept.
constexpr int32_t kRoofParmsDamagedPart = 272030113;
// In the old byte format a colour byte of 255 means no colour was given, so the material byte
// beside it decides.
constexpr uint8_t kRoofParmsNoLegacyByte = 255;
// Asked for a material number beyond the record's, set one there, asked for
// the default of an index that has none, and a floor record of another type
// in an old record file.
constexpr long long kMaterialIndexRead = 314002926;
constexpr long long kMaterialIndexWritten = 314002930;
constexpr long long kMaterialDefaultIndex = 314007997;
constexpr long long kRoofFloorRecordType = 314007899;

// The current unit system's integer length steps per inch, and whether it is
// metric.
int16_t roofStepsPerInch() { return gStepsPerInch; }
bool roofDocumentMetric() { return gUseMetric != 0; }

// The pitch of files without a stored one, from the old length word: an
// angle in minutes in metric documents, sixteenths of rise per foot of run
// otherwise.
double roofPitchFromOldLength(int16_t value)
{
    // 1800 minutes are 30 degrees, which gives a pitch of about 0.577.
    if (roofDocumentMetric()) {
        return std::tan(value / 60.0 * std::numbers::pi / 180.0);
    }
    // A foot has 12 * 16 = 192 sixteenths, so a stored 96 (6 inches of rise per foot) gives 0.5,
    // the same pitch applyDefaults sets.
    return value / 192.0;
}

// Reports under the header's name with the line the caller passes in. Callers in this code go on
// afterwards, so they need a fallback of their own for the bad value.
void roofParmsCheckFailed(int line, const char* condition)
{
    getMessagingSystem().assertionFailed(kRoofParmsHeader, line, -1, condition);
}

int16_t roofUpgradedMaterial(int16_t number, int32_t version)
{
    // upgradeMaterialIndex changes an unsigned number in place. The casts keep the bit pattern
    // both ways, so the unset mark goes in as 0x8000.
    auto value = static_cast<uint16_t>(number);
    upgradeMaterialIndex(value, version);
    return static_cast<int16_t>(value);
}

// The roof-plane flag bits that files before version 1432 kept in the roof
// defaults' flags.
constexpr uint32_t kRoofPlaneSquareSidesBit = 0x800;
constexpr uint32_t kRoofPlaneStyleBitA = 0x10000;
constexpr uint32_t kRoofPlaneStyleBitB = 0x20000;

} // namespace

// --- Floor entries ----------------------------------------------------------------

roofParmsA::roofParmsA()
{
    // Metric defaults are fixed numbers, the others scale with the steps per inch. The products
    // are formed before the division so that half inches survive: with 16 steps, 16 * 11 / 2 is
    // 88, or 5.5 inches. The first two values and the last three are plain numbers that do not
    // scale.
    const int16_t u = roofStepsPerInch();
    if (roofDocumentMetric()) {
        mValues = {10, 10, 38, 125, 450, 38, 250, 450, 18, 0, 0, 8};
    } else {
        mValues = {4,
                   4,
                   int16_t(u * 3 / 2),
                   int16_t(u * 11 / 2),
                   int16_t(u * 16),
                   int16_t(u / 2),
                   int16_t(u * 19 / 2),
                   int16_t(u * 16),
                   int16_t(u * 3 / 4),
                   0,
                   0,
                   8};
    }
}

baseIOStream& roofParmsA::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Before this version an entry was stored without the base object's part, so reading it there
    // would shift all values after it.
    if (v >= kVersionRoofFloorFramingEntries) {
        lobject::read(stream);
    }
    // Values collect in a local array and are taken over at the end, so a read that throws halfway
    // leaves the entry as it was.
    Values values{};
    for (size_t i = 0; i < 2; ++i) {
        // The first two values were single unsigned bytes before they became shorts; the other ten
        // have been shorts throughout.
        values[i] = v >= kVersionRoofDoubleValues ? stream.readInt16() : int16_t(stream.readUInt8());
    }
    for (size_t i = 2; i < kValueCount; ++i) {
        values[i] = stream.readInt16();
    }
    mValues = values;
    return stream;
}

baseIOStream& roofParmsA::write(baseIOStream& stream)
{
    // Writes the newest layout, with the base part first and all values as shorts. read expects
    // exactly this once both of its version checks pass.
    lobject::write(stream);
    for (const int16_t value : mValues) {
        stream.writeInt16(value);
    }
    return stream;
}

// --- Roof framing defaults --------------------------------------------------------

namespace {

// The stored order of the framing values.
constexpr std::array<size_t, roofParmsB::kValueCount> kRoofFramingOrder = {0,  1,  5,  3,  2,  6,  4,  7,  8,  9,
                                                                       10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                                       20, 21, 22, 23, 24, 25, 26, 27, 28};

} // namespace

roofParmsB::roofParmsB()
{
    const int32_t u = roofStepsPerInch();
    // Entries with a factor u are lengths in steps, so 12 * u is one foot; the rest are plain
    // numbers. The position in this list is the value's index, not its place in the file, which
    // kRoofFramingOrder gives.
    mValues = {12 * u, 4 * u, 0, 0, 32766, 4 * u, 0,      0, 12 * u, 24 * u, 0,      0,      5,      4,     20 * u,
               3,      8,     5 * u, 5, 4, 20 * u, 3, 8, 5 * u, 5, 2, 20 * u, 20 * u, 20 * u};
    for (size_t i = 0; i < kValueCount; ++i) {
        setValue(i, mValues[i]);
    }
}

baseIOStream& roofParmsB::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    // The values each version stores, in stored order: the first six, up
    // to b11, the rest.
    size_t stored = 0;
    // The checks build on each other, so the last one that passes sets the count. A stream older
    // than all three stores the base part and no values.
    if (v >= kVersionRoofFramingDefaults) {
        stored = 6;
    }
    if (v >= kVersionRoofFramingSecondGroup) {
        stored = 12;
    }
    if (v >= kVersionRoofFramingThirdGroup) {
        stored = kValueCount;
    }
    // Starting from the current values lets those the version does not store keep what the object
    // held. The copy is taken over once all reads have succeeded.
    auto values = mValues;
    for (size_t i = 0; i < stored; ++i) {
        // The file order differs from the index order near the start: the third stored value goes
        // to index 5 and the fifth to index 2. A file with six values therefore fills 0, 1, 5, 3,
        // 2 and 6, and leaves index 4 alone.
        const size_t index = kRoofFramingOrder[i];
        // One value takes four bytes in the file and the others two. write makes the same
        // distinction, and the two must agree or the rest of the record is misread.
        values[index] = index == kWideValue ? stream.readInt32() : int32_t(stream.readInt16());
    }
    mValues = values;
    return stream;
}

baseIOStream& roofParmsB::write(baseIOStream& stream)
{
    lobject::write(stream);
    for (const size_t index : kRoofFramingOrder) {
        if (index == kWideValue) {
            stream.writeInt32(mValues[index]);
        } else {
            // Values other than kWideValue are held as 32 bits but stored as 16, so they must stay
            // within -32768 to 32767 to come back unchanged.
            stream.writeInt16(static_cast<int16_t>(mValues[index]));
        }
    }
    return stream;
}

// --- Construction and copies ------------------------------------------------------

roofParms::roofParms(Document* document)
    : mDocument(document), mDefaultGutter(std::make_unique<Gutter>()), mDefaultRoofPlane(std::make_unique<Roof>())
{
    // The plain values come first, then one floor entry per floor of the document, with a minimum
    // of two even without a document. resizeFloorParms relies on at least one entry being there to
    // copy from.
    applyDefaults();
    const int32_t floors = document != nullptr ? document->getFloorCount() : 0;
    mFloorParms.resize(static_cast<size_t>(std::max(2, floors)));
}

// Resets the plain values, materials and framing defaults. Floor entries, the default gutter, the
// default roof plane, the roof master and mFrameUnframedLayers are left as they are.
void roofParms::applyDefaults()
{
    const int16_t u = roofStepsPerInch();
    mLengths = {0, int16_t(18 * u), int16_t(36 * u), 0, int16_t(18 * u), int16_t(18 * u), 0, 0, 0, 0};
    mPitch = 0.5;
    mFlags = kDefaultFlags;
    mAuxShort = 0;
    // The angle is kept in minutes, so 900 is 15 degrees.
    mAngle = 900;
    mRatio = 0.6;
    mEdgeLengths.fill(0.0);
    mRoofMaterials.fill(kRoofParmsUnsetMaterial);
    mFramingMaterials.fill(kRoofParmsUnsetMaterial);
    mFloorMask = 0;
    // Rafters and joists start 450 steps apart in metric documents and 16 inches apart otherwise;
    // convertAfterRead sets the same values.
    mFramingSpacing = roofDocumentMetric() ? int16_t(450) : int16_t(16 * u);
    mFramingKind = 0;
    mAuxByte1 = 0;
    mFramingDefaults = roofParmsB();
    mAuxByte2 = 0;
}

roofParms::roofParms(const roofParms& other)
    : lobject(other), mDocument(other.mDocument), mDefaultGutter(std::make_unique<Gutter>(*other.mDefaultGutter)),
      mDefaultRoofPlane(std::make_unique<Roof>(*other.mDefaultRoofPlane))
{
    // The gutter and roof plane are duplicated so that both objects can own theirs. The roof
    // master is not copied, so the new object starts without one.
    copyMembers(other);
}

roofParms& roofParms::operator=(const roofParms& other)
{
    // Assignment replaces the settings but keeps this object's own document pointer and roof
    // master, neither of which copyMembers touches.
    if (this != &other) {
        lobject::operator=(other);
        copyMembers(other);
        mDefaultGutter = std::make_unique<Gutter>(*other.mDefaultGutter);
        mDefaultRoofPlane = std::make_unique<Roof>(*other.mDefaultRoofPlane);
    }
    return *this;
}

// Shared by the copy constructor and assignment. A new plain field must be added here, or copies
// silently keep their old or initial value; owned objects are handled by the two callers.
void roofParms::copyMembers(const roofParms& other)
{
    mLengths = other.mLengths;
    mPitch = other.mPitch;
    mFlags = other.mFlags;
    mAuxShort = other.mAuxShort;
    mAngle = other.mAngle;
    mRatio = other.mRatio;
    mEdgeLengths = other.mEdgeLengths;
    mRoofMaterials = other.mRoofMaterials;
    mFramingMaterials = other.mFramingMaterials;
    mFloorMask = other.mFloorMask;
    mFramingSpacing = other.mFramingSpacing;
    mFramingKind = other.mFramingKind;
    mAuxByte1 = other.mAuxByte1;
    mFramingDefaults = other.mFramingDefaults;
    mAuxByte2 = other.mAuxByte2;
    mFloorParms = other.mFloorParms;
    mFrameUnframedLayers = other.mFrameUnframedLayers;
    // This is cleared instead of copied, so neither a new copy nor the target of an assignment
    // takes over the other object's value.
    mRoofFramingDue = 0;
    mDefaultPitchRatio = other.mDefaultPitchRatio;
    mDefaultRoofLength = other.mDefaultRoofLength;
    mStructureDepth = other.mStructureDepth;
    mListValues = other.mListValues;
    mDeckPosts = other.mDeckPosts;
}

roofParms::~roofParms()
{
    // Must come before the members go away: readBody may have handed the addresses of material
    // slots to the Clr2Matl table, which must not keep them once this object is gone.
    withdrawPendingMaterials();
    // The roof master goes first, then the default plane, then the gutter.
    mRoofMaster.reset();
    mDefaultRoofPlane.reset();
    mDefaultGutter.reset();
}

void roofParms::withdrawPendingMaterials()
{
    Clr2Matl& table = getClr2Matl();
    // The loops bind by reference because the table knows a slot by its address; the address of a
    // loop copy would match nothing. All slots are withdrawn, whether or not a conversion was
    // asked for them.
    for (const int16_t& number : mRoofMaterials) {
        table.withdraw(&number);
    }
    for (const int16_t& number : mFramingMaterials) {
        table.withdraw(&number);
    }
}

bool roofParms::operator==(const roofParms& other) const
{
    // Doubles are compared exactly, and for the roof master it matters only whether both sides
    // have one. The document, the default gutter, the default roof plane and several copied
    // fields, such as mDefaultPitchRatio and mDeckPosts, take no part, so equal objects can still
    // differ in those.
    return mLengths == other.mLengths && mPitch == other.mPitch && mFlags == other.mFlags &&
           mAuxShort == other.mAuxShort && mAngle == other.mAngle && mRatio == other.mRatio &&
           mEdgeLengths == other.mEdgeLengths && mRoofMaterials == other.mRoofMaterials &&
           mFramingMaterials == other.mFramingMaterials && mFloorMask == other.mFloorMask &&
           mFramingSpacing == other.mFramingSpacing && mFramingKind == other.mFramingKind &&
           mAuxByte1 == other.mAuxByte1 && mFramingDefaults == other.mFramingDefaults &&
           mAuxByte2 == other.mAuxByte2 && mFloorParms == other.mFloorParms &&
           (mRoofMaster != nullptr) == (other.mRoofMaster != nullptr) &&
           mFrameUnframedLayers == other.mFrameUnframedLayers;
}

// Takes ownership and destroys the previous master; passing null just removes it.
void roofParms::setRoofMaster(std::unique_ptr<roofMaster> master) { mRoofMaster = std::move(master); }

// Hands ownership to the caller and leaves this object without a master, which write then records
// as a zero byte.
std::unique_ptr<roofMaster> roofParms::releaseRoofMaster() { return std::move(mRoofMaster); }

// --- Header values ------------------------------------------------------------------

namespace {

// The slot of a bounded header array, null (after a failed check naming the
// bound) for an index outside it.
template <class Array>
auto* roofParmsSlot(Array& values, int32_t index, int line, const char* condition)
{
    // The sign is tested before the cast, since -1 as a size_t would be a huge number that the
    // size test alone would have to catch.
    if (index < 0 || static_cast<size_t>(index) >= values.size()) {
        roofParmsCheckFailed(line, condition);
        // The cast gives both returns the same pointer type, which the deduced return type
        // requires. It also keeps the pointer const when the array is const.
        return static_cast<decltype(&values[0])>(nullptr);
    }
    return &values[static_cast<size_t>(index)];
}

} // namespace

int16_t roofParms::getLength(int32_t index) const
{
    // The line number passed on is this one, so a report points at the accessor that got the bad
    // index. The result is then 0.
    const int16_t* slot = roofParmsSlot(mLengths, index, __LINE__, "type < 10");
    return slot != nullptr ? *slot : int16_t(0);
}

void roofParms::setLength(int32_t index, int16_t value)
{
    // An index out of range is reported and the value dropped; the other setters built on
    // roofParmsSlot do the same.
    if (int16_t* slot = roofParmsSlot(mLengths, index, __LINE__, "type < 10")) {
        *slot = value;
    }
}

void roofParms::setEdgeLength(int32_t index, double length)
{
    if (double* slot = roofParmsSlot(mEdgeLengths, index, __LINE__, "type < 8")) {
        *slot = length;
    }
}

int16_t roofParms::getRoofMaterial(int32_t index) const
{
    // Unlike getFramingMaterial, this gives the unset mark for an index out of range without
    // reporting it.
    return index >= 0 && index < numberOfRoofMaterials ? mRoofMaterials[static_cast<size_t>(index)]
                                                         : kRoofParmsUnsetMaterial;
}

void roofParms::setRoofMaterial(int32_t index, int16_t number)
{
    if (int16_t* slot = roofParmsSlot(mRoofMaterials, index, __LINE__, "type < numberOfRoofMaterials")) {
        *slot = number;
    }
}

int16_t roofParms::getFramingMaterial(int32_t index) const
{
    // The index counts within the framing materials. In the combined numbering of
    // getMaterialNumber these come first, so the two indexes agree here, while roof materials are
    // shifted.
    const int16_t* slot = roofParmsSlot(mFramingMaterials, index, __LINE__, "type < 4");
    return slot != nullptr ? *slot : kRoofParmsUnsetMaterial;
}

void roofParms::setFramingMaterial(int32_t index, int16_t number)
{
    if (int16_t* slot = roofParmsSlot(mFramingMaterials, index, __LINE__, "type < 4")) {
        *slot = number;
    }
}

// --- Floor entries --------------------------------------------------------------------

roofParmsA* roofParms::getFloorParms(int32_t index)
{
    // Null for an index without an entry, with no report. The pointer goes stale when the entries
    // are resized, removed or read again.
    return index >= 0 && static_cast<size_t>(index) < mFloorParms.size() ? &mFloorParms[static_cast<size_t>(index)]
                                                                           : nullptr;
}

const roofParmsA* roofParms::getFloorParms(int32_t index) const
{
    // The non-const overload only looks the entry up, so casting const away here changes nothing
    // and keeps the range test in one place.
    return const_cast<roofParms*>(this)->getFloorParms(index);
}

void roofParms::setFloorParms(int32_t index, const roofParmsA::Values& values)
{
    if (index < 0) {
        return;
    }
    // Grows the list until the index exists and does not shorten it. With two entries, setting
    // index 5 makes six: entries 2 to 4 copy entry 1, and entry 5 then gets the given values.
    resizeFloorParms(index + 1, true);
    mFloorParms[static_cast<size_t>(index)].setValues(values);
}

void roofParms::resizeFloorParms(int32_t count, bool growOnly)
{
    // A negative count is taken as zero. With growOnly false the list can also shrink, down to
    // nothing.
    const size_t wanted = static_cast<size_t>(std::max(0, count));
    const size_t oldSize = mFloorParms.size();
    if (growOnly && oldSize >= wanted) {
        return;
    }
    // With no last entry to copy from, this is reported and new entries get the constructor's
    // defaults for the current units.
    if (oldSize == 0) {
        roofParmsCheckFailed(__LINE__, "oldSize > 0");
        mFloorParms.resize(wanted);
        return;
    }
    // New entries copy the values of the last one there was.
    mFloorParms.resize(wanted, mFloorParms[oldSize - 1]);
}

void roofParms::removeFloorParms(int32_t index)
{
    // Entry 0 cannot be removed, so at least one entry stays for later growth to copy. An index
    // past the end is ignored.
    if (index <= 0 || static_cast<size_t>(index) >= mFloorParms.size()) {
        return;
    }
    // Later entries move down one place and the spare last one is dropped: removing 1 from A, B,
    // C, D leaves A, C, D.
    for (size_t i = static_cast<size_t>(index); i + 1 < mFloorParms.size(); ++i) {
        mFloorParms[i] = mFloorParms[i + 1];
    }
    mFloorParms.pop_back();
}

void roofParms::collectRoofPlanes(std::vector<Roof*>& planes) const
{
    if (mDocument == nullptr) {
        return;
    }
    // Appends to the caller's list without clearing it. The planes still belong to their floors'
    // pictures, so the pointers hold only as long as the objects stay there.
    mDocument->forEachFloor([&planes](plan& floorPlan) {
        const auto& objects = floorPlan.getPicture().getObjectList();
        for (int32_t k = 0; k < objects.size(); ++k) {
            if (auto* plane = dynamic_cast<Roof*>(objects.getAt(k))) {
                planes.push_back(plane);
            }
        }
    });
}

int16_t roofParms::getFramingKind(int32_t role) const
{
    // Any stored kind other than 1 applies to all roles alike. Kind 1 is split by role: role 1
    // gives 4, roles 2 to 4 give 0, and other roles give 1.
    if (mFramingKind != 1) {
        return mFramingKind;
    }
    if (role == 1) {
        return 4;
    }
    return role >= 2 && role <= 4 ? int16_t(0) : int16_t(1);
}

void roofParms::removeAllGutters()
{
    if (mDocument == nullptr) {
        return;
    }
    mDocument->forEachFloor([](plan& floorPlan) {
        picture& objects = floorPlan.getPicture();
        for (int32_t k = 0; k < objects.getObjectList().size(); ++k) {
            if (auto* gutter = dynamic_cast<Gutter*>(objects.getObjectList().getAt(k))) {
                // The gutter leaves the picture before it is deleted, so the picture is not left
                // pointing at a destroyed object.
                objects.removeObject(gutter, 0);
                delete gutter;
            }
        }
    });
}

// --- Materials ------------------------------------------------------------------------

int16_t roofParms::getMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolveDefault) const
{
    // The combined index counts the framing materials first and then the roof materials, so roof
    // material r sits at kFramingMaterialCount + r. setMaterialNumber uses the same numbering.
    int16_t number = kRoofParmsUnsetMaterial;
    if (index >= 0 && index < kFramingMaterialCount) {
        number = mFramingMaterials[static_cast<size_t>(index)];
    } else if (index >= kFramingMaterialCount && index < kMaterialCount) {
        number = mRoofMaterials[static_cast<size_t>(index - kFramingMaterialCount)];
    } else {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialIndexRead);
    }
    // Callers that pass resolveDefault as false can see the unset mark and so tell an inherited
    // material from a chosen one.
    if (number != kRoofParmsUnsetMaterial || !resolveDefault) {
        return number;
    }
    // Missing defaults are reported here, and the call below then answers with the unset mark.
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
    }
    return getDefaultMaterialNumber(defaults, index);
}

void roofParms::setMaterialNumber(int32_t index, int16_t number)
{
    if (index >= 0 && index < kFramingMaterialCount) {
        mFramingMaterials[static_cast<size_t>(index)] = number;
    } else if (index >= kFramingMaterialCount && index < kMaterialCount) {
        mRoofMaterials[static_cast<size_t>(index - kFramingMaterialCount)] = number;
    } else {
        // A bad index is reported and neither array is changed.
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialIndexWritten);
    }
}

int16_t roofParms::getDefaultMaterialNumber(int32_t index) const
{
    // Uses the document's own plan defaults; without a document the result is the unset mark.
    return getDefaultMaterialNumber(mDocument != nullptr ? mDocument->getGenInfo() : nullptr, index);
}

int16_t roofParms::getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index)
{
    if (defaults == nullptr) {
        return kRoofParmsUnsetMaterial;
    }
    // Several indexes share one default kind: 4 and 7, for instance, both ask for kind 23. An
    // index with no case of its own is reported and falls back to kind 8.
    int kind = 8;
    switch (index) {
    case 3: case 8: kind = 22; break;
    case 4: case 7: kind = 23; break;
    case 5: case 9: kind = 24; break;
    case 6: case 10: kind = 2; break;
    case 0: case 1: case 2: case 11: kind = 8; break;
    default: reportInternalErrorCode(__FILE_NAME__, __LINE__, kMaterialDefaultIndex); break;
    }
    return defaults->getDefaultMaterialNumber(kind);
}

void roofParms::collectMaterialIds(const genPlanInfo* defaults, std::set<int16_t>& ids) const
{
    for (int32_t i = 0; i < kMaterialCount; ++i) {
        // Defaults are resolved, so the set holds the materials in effect, with duplicates merged.
        // If defaults is null, slots without a number add the unset mark itself.
        ids.insert(getMaterialNumber(defaults, i, true));
    }
}

void roofParms::getMaterialPartNames(std::vector<std::string>& names)
{
    names.insert(names.end(), {"General", "Rafters", "Joists"});
}

// --- Writing ----------------------------------------------------------------------------

baseIOStream& roofParms::write(baseIOStream& stream)
{
    // Order and widths here must match what readBody takes for the newest version. A change to the
    // layout needs a new version check there, or existing files are misread.
    lobject::write(stream);
    for (const int16_t length : mLengths) {
        stream.writeInt16(length);
    }
    stream.writeDouble(mPitch);
    // A placeholder readers step over.
    stream.writeInt16(0);
    stream.writeInt16(mAuxShort);
    stream.writeInt16(mAngle);
    stream.writeDouble(mRatio);
    for (const double length : mEdgeLengths) {
        stream.writeDouble(length);
    }
    for (const int16_t number : mRoofMaterials) {
        stream.writeInt16(number);
    }
    for (const int16_t number : mFramingMaterials) {
        stream.writeInt16(number);
    }
    stream.writeUInt8(mFloorMask);
    mFramingDefaults.write(stream);
    stream.writeInt16(mFramingSpacing);
    stream.writeInt16(mFramingKind);
    stream.writeUInt8(mAuxByte1);
    stream.writeUInt32(mFlags);
    stream.writeUInt8(mAuxByte2);
    // The count is stored as a signed short, so 32767 entries are the limit. The check comes after
    // earlier values have been written, so a caller catching this is left with part of a record.
    if (mFloorParms.size() > size_t(INT16_MAX)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The roof settings hold too many floor framing entries.");
    }
    stream.writeInt16(static_cast<int16_t>(mFloorParms.size()));
    for (roofParmsA& entry : mFloorParms) {
        entry.write(stream);
    }
    // A byte tells whether a roof master follows, since it may be absent. The gutter and the roof
    // plane need no such byte because both constructors create them.
    stream.writeUInt8(mRoofMaster ? 1 : 0);
    if (mRoofMaster) {
        mRoofMaster->writeObject(stream);
    }
    mDefaultGutter->write(stream);
    mDefaultRoofPlane->write(stream);
    // Must stay the last byte of the record: after a failed read, readTail finds it by counting
    // back from the record's end.
    stream.writeUInt8(mFrameUnframedLayers);
    return stream;
}

// --- Reading ----------------------------------------------------------------------------

baseIOStream& roofParms::read(baseIOStream& stream)
{
    if (stream.getVersion() <= kVersionRoofParmsOldRecordLast) {
        readOldRecord(stream);
    } else {
        readBody(stream);
    }
    return stream;
}

void roofParms::handOldPlaneBits(uint32_t flags)
{
    // The three bits are cleared first and then set from the old flags, while the plane's other
    // bits stay. Style bit A works in reverse, being set when kOldPlainStyle is absent, so old
    // flags of 0 give a plane with just style bit A.
    constexpr uint32_t handed = kRoofPlaneSquareSidesBit | kRoofPlaneStyleBitA | kRoofPlaneStyleBitB;
    uint32_t plane = mDefaultRoofPlane->getRoofFlags() & ~handed;
    if ((flags & kOldSquareSides) != 0) {
        plane |= kRoofPlaneSquareSidesBit;
    }
    if ((flags & kOldStyleBit) != 0) {
        plane |= kRoofPlaneStyleBitB;
    }
    if ((flags & kOldPlainStyle) == 0) {
        plane |= kRoofPlaneStyleBitA;
    }
    mDefaultRoofPlane->setRoofFlags(plane);
}

void roofParms::readBody(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    // Older records carry eight bytes here that are not used, but they have to be passed to reach
    // the lengths.
    if (v < kVersionRoofFloorFramingEntries) {
        stream.skip(8);
    }
    for (int16_t& length : mLengths) {
        length = stream.readInt16();
    }
    // The pitch was first derived, then stored as a float, then as a double. Deriving it needs the
    // first length, so the lengths must be read before this.
    if (v >= kVersionRoofDoubleValues) {
        mPitch = stream.readDouble();
    } else if (v >= kVersionRoofPitchStored) {
        mPitch = stream.readFloat();
    } else {
        mPitch = roofPitchFromOldLength(mLengths[0]);
    }
    // Steps over the placeholder that write fills with 0.
    stream.readInt16();
    mAuxShort = stream.readInt16();
    mAngle = stream.readInt16();
    mRatio = v >= kVersionRoofDoubleValues ? stream.readDouble() : double(stream.readFloat());
    for (double& length : mEdgeLengths) {
        length = stream.readDouble();
    }
    if (v >= kVersionRoofMaterialNumbers) {
        for (int16_t& number : mRoofMaterials) {
            number = stream.readInt16();
        }
        for (int16_t& number : mFramingMaterials) {
            number = stream.readInt16();
        }
        // Before this version the sheathing slot was present in the file but its number is not
        // used. It is read to keep the position and then marked unset.
        if (v < kVersionRoofSheathing) {
            mRoofMaterials[kSheathingMaterial] = kRoofParmsUnsetMaterial;
        }
    } else {
        // Colour bytes, then material bytes, of the roof kinds and then of
        // the framing kinds.
        const auto readLegacy = [&stream, v](int16_t* numbers, size_t count) {
            // Both buffers are sized for the roof materials, the larger of the two groups passed
            // in, so count must not exceed that.
            std::array<uint8_t, numberOfRoofMaterials> colours{};
            std::array<uint8_t, numberOfRoofMaterials> materials{};
            stream.readBytes(colours.data(), count);
            stream.readBytes(materials.data(), count);
            for (size_t i = 0; i < count; ++i) {
                // With no colour but a material byte, the table gets the slot's address to fill
                // in, which is why the destructor has to withdraw it. In other cases the colour
                // byte itself is the material number and is upgraded for the file's version.
                if (colours[i] == kRoofParmsNoLegacyByte && materials[i] != kRoofParmsNoLegacyByte) {
                    getClr2Matl().convertColor(materials[i], &numbers[i]);
                } else {
                    numbers[i] = roofUpgradedMaterial(colours[i], v);
                }
            }
        };
        readLegacy(mRoofMaterials.data(), mRoofMaterials.size());
        readLegacy(mFramingMaterials.data(), mFramingMaterials.size());
    }
    mFloorMask = stream.readUInt8();
    if (v >= kVersionRoofFramingDefaults) {
        mFramingDefaults.read(stream);
        // Files in this version range hold a second set of framing values and eight shorts. They
        // are read and dropped so that the stream stands at the right place for the fields after
        // them.
        if (v >= kVersionRoofFramingScratch && v < kVersionRoofFramingScratchGone) {
            roofParmsB scratch;
            scratch.read(stream);
            stream.skip(8 * sizeof(int16_t));
        }
        // Older files used value 10 as a switch; now it is bit 0 of value 11. Stored values of 3
        // and 4 become 0 and 5. Where the file stores neither, the default 0 in value 10 leaves
        // both alone.
        if (v < kVersionRoofFramingScratch && mFramingDefaults.getValue(10) != 0) {
            mFramingDefaults.setValue(10, 0);
            mFramingDefaults.setValue(11, mFramingDefaults.getValue(11) | 1);
        }
    }
    if (v < kVersionRoofPlaneDefault) {
        // The framing sizes of the default roof plane, before it was stored
        // itself: eight widths, then eight depths.
        std::array<int16_t, 8> a{};
        std::array<int16_t, 8> b{};
        for (int16_t& value : a) {
            value = stream.readInt16();
        }
        for (int16_t& value : b) {
            value = stream.readInt16();
        }
        // All sixteen shorts must be read to stay in step, though only the first four widths and
        // five depths are used. The third width also serves as the fifth.
        mDefaultRoofPlane->setLegacyFramingSizes({a[0], a[1], a[2], a[3], a[2]}, {b[0], b[1], b[2], b[3], b[4]},
                                                 mDefaultRoofPlane.get());
    }
    mFramingSpacing = stream.readInt16();
    mFramingKind = stream.readInt16();
    if (v >= kVersionRoofAuxByte) {
        mAuxByte1 = stream.readUInt8();
    }
    mFlags = stream.readUInt32();
    // This is the same version limit below which readDefaultObjects leaves the default plane in
    // place, so the bits set here are not lost to a stored plane.
    if (v < kVersionRoofPlaneDefault) {
        handOldPlaneBits(mFlags);
    }
    // Files before this version get the bit turned on whatever they stored.
    if (v < kVersionRoofOldAutoBit) {
        mFlags |= 0x80000;
    }
    if (v < kVersionRoofFloorFramingEntries) {
        stream.skip(4);
    }
    if (v >= kVersionRoofRebuildAllFraming) {
        mAuxByte2 = stream.readUInt8();
    }
    if (v >= kVersionRoofFloorFramingEntries) {
        const int16_t count = stream.readInt16();
        // Smallest size of one entry, leaving out its base part: 2 * 2 + 20 = 24 bytes, or 22
        // while the first two values were bytes. The count is checked against it before a vector
        // is allocated from a number that may be damaged.
        const size_t entrySize = (v >= kVersionRoofDoubleValues ? 2 : 1) * 2 + 10 * sizeof(int16_t);
        stream.checkCount(count, entrySize);
        std::vector<roofParmsA> entries(static_cast<size_t>(count));
        for (roofParmsA& entry : entries) {
            entry.read(stream);
        }
        // The old entries are replaced only when all new ones have been read. Versions without
        // entries here keep the present ones until convertAfterRead.
        mFloorParms = std::move(entries);
    }
    // The version test must come first, since older files have no such byte and reading one would
    // shift the default objects that follow.
    if (v >= kVersionRoofMasterStored && stream.readUInt8() != 0) {
        mRoofMaster.reset(readTypedObject<roofMaster>(stream));
    }
    readTail(stream, v);
}

// The default gutter, the trim polyline of old files, the default roof plane
// and the molding of old files, then the last byte. Each is read into an
// object of its own and taken only when whole. When one of them cannot be
// read (data this program cannot read yet, or damage) and the record's
// length tells where it ends, the rest is stepped over to the last byte: the
// settings read before stay and the others keep their defaults.
void roofParms::readTail(baseIOStream& stream, int32_t v)
{
    const uint64_t lastBytes = v >= kVersionRoofRebuildAllFraming ? 1 : 0;
    const bool bounded = stream.hasRecordLength();
    // The end is worked out before any object is read, because a failed read leaves the stream at
    // an unknown place. At position 5000 with 300 bytes left the end is 5300, and stepping to the
    // last byte seeks to 5299.
    const uint64_t recordEnd = bounded ? stream.tell() + stream.bytesLeftInRecord() : 0;
    const auto stepToLastBytes = [&stream, recordEnd, lastBytes]() {
        // These are unsigned numbers, so without this test a record end smaller than lastBytes
        // would wrap to a huge position.
        if (recordEnd >= lastBytes) {
            stream.seek(recordEnd - lastBytes);
        }
    };
    try {
        readDefaultObjects(stream, v);
    } catch (const PendingRecordSkipped&) {
        // Without a record length there is no telling where the next field starts, so the
        // exception has to go on to the caller.
        if (!bounded) {
            throw;
        }
        stepToLastBytes();
    } catch (const baseIOStream::exception& error) {
        // A cancelled read is passed on even when the end is known, so that cancelling stops the
        // whole load and is not taken for damage.
        if (!bounded || error.getCode() == baseIOStream::kCancelled) {
            throw;
        }
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kRoofParmsDamagedPart);
        stepToLastBytes();
    }
    if (v >= kVersionRoofRebuildAllFraming) {
        mFrameUnframedLayers = stream.readUInt8();
    }
}

void roofParms::readDefaultObjects(baseIOStream& stream, int32_t v)
{
    // Each object replaces its default as soon as it is complete, so if the plane fails after the
    // gutter was read, the new gutter stays. The reads follow file order and cannot be rearranged.
    if (v >= kVersionGutterSettingsStored) {
        auto gutter = std::make_unique<Gutter>();
        gutter->read(stream);
        mDefaultGutter = std::move(gutter);
    } else if (getMaterialNumber(Gutter::kRoofMaterialPart) != kRoofParmsUnsetMaterial) {
        // Files without stored gutter settings let the default gutter follow the roof's gutter
        // material when one is set. This reads the material numbers, so they must have been read
        // by now.
        mDefaultGutter->applyRoofMaterial(*this);
    }
    std::unique_ptr<ExtrusionPolyLine3D> trims;
    // The trims come before the plane in the file but belong to it, so they are held here until
    // the plane has been read. Applied earlier, they would be lost when the new plane replaces the
    // old one.
    if (v >= kVersionRoofTrimPolyLine && v < kVersionRoofTrimObjectsInPlane) {
        trims = std::make_unique<ExtrusionPolyLine3D>();
        trims->read(stream);
    }
    if (v >= kVersionRoofPlaneDefault) {
        auto plane = std::make_unique<Roof>();
        plane->read(stream);
        mDefaultRoofPlane = std::move(plane);
    }
    if (trims) {
        // The listed moldings still belong to trims, which lives until this method returns.
        std::vector<const lobject*> objects;
        SparsePtrArray<moldingObject*>::iterator it(trims->getSubObjects());
        while (const moldingObject* molding = it.next()) {
            objects.push_back(molding);
        }
        mDefaultRoofPlane->replaceTrimObjects(objects);
    }
    // Another optional part with its own presence byte. It goes to the plane last, after any
    // replacement of the plane above.
    if (v >= kVersionRoofMoldingDefault && v < kVersionRoofMoldingInPlane && stream.readUInt8() != 0) {
        auto molding = std::make_unique<moldingObject>();
        molding->read(stream);
        mDefaultRoofPlane->setMolding(std::move(molding));
    }
}

// --- Old records ------------------------------------------------------------------------

void roofParms::readOldRecord(baseIOStream& stream)
{
    // Works in three stages: all fields go into locals in file order, the locals are corrected for
    // the version, and then the members are set. Framing defaults and the two auxiliary bytes are
    // not in this record and keep their present values.
    const int32_t v = stream.getVersion();
    if (v > kVersionRoofParmsOldRecordLast) {
        getMessagingSystem().assertionFailed(kRoofParmsSource, __LINE__, -1, "s.getVersion() <= 188");
    }
    lobject::read(stream);
    stream.skip(8);
    std::array<int16_t, 8> lengths{};
    for (int16_t& length : lengths) {
        length = stream.readInt16();
    }
    // What these three shorts mean depends on the version, so they wait in locals: the first may
    // hold the flags, the second becomes mAuxShort and the third is the angle in minutes.
    int16_t s1 = stream.readInt16();
    int16_t s2 = stream.readInt16();
    int16_t s3 = stream.readInt16();
    const float f0 = stream.readFloat();
    std::array<float, 5> edges{};
    for (float& edge : edges) {
        edge = stream.readFloat();
    }
    std::array<int16_t, 4> numbers{};
    for (int16_t& number : numbers) {
        number = stream.readInt16();
    }
    stream.skip(5);
    uint8_t mask = stream.readUInt8();
    std::array<uint8_t, 5> d{};
    std::array<uint8_t, 5> e{};
    stream.readBytes(d.data(), d.size());
    stream.readBytes(e.data(), e.size());
    std::array<int16_t, 4> p{};
    std::array<int16_t, 4> q{};
    for (int16_t& value : p) {
        value = stream.readInt16();
    }
    for (int16_t& value : q) {
        value = stream.readInt16();
    }
    const int16_t spacing = stream.readInt16();
    // Groups 1 to 10 of five values, one column per floor (the fifth for the
    // fourth floor and up).
    std::array<std::array<int16_t, 5>, 10> groups{};
    // Seven groups are in all old records; the last three follow only from the later version on
    // and otherwise stay zero.
    for (size_t g = 0; g < 7; ++g) {
        for (int16_t& value : groups[g]) {
            value = stream.readInt16();
        }
    }
    int16_t kind = 0;
    int32_t flags = 0;
    if (v >= kVersionRoofParmsOldYear179) {
        for (size_t g = 7; g < 9; ++g) {
            for (int16_t& value : groups[g]) {
                value = stream.readInt16();
            }
        }
        kind = stream.readInt16();
        flags = stream.readInt32();
        for (int16_t& value : groups[9]) {
            value = stream.readInt16();
        }
    }
    if (v < kVersionRoofParmsOldYear179) {
        s3 = 900;
    }
    // These files have no usable edge lengths, floor mask or flags, so fixed values stand in. A
    // mask of 31 has all five column bits set, which gives every floor entry below the old floor
    // bit.
    if (v < kVersionRoofParmsOldLengths) {
        edges.fill(0.0f);
        mask = 31;
        flags = 0x6F00;
    }
    if (v < kVersionRoofParmsOldAux) {
        s2 = 0;
    }
    // Between these two versions the flags were kept in the first short. The lower limit keeps
    // this from overwriting the fixed flags set above for still older files.
    if (v < kVersionRoofParmsOldYear179 && v >= kVersionRoofParmsOldLengths) {
        flags = s1;
        s1 = 0;
    }
    if (kind < 0 || kind > 9) {
        kind = 0;
    }
    // These two groups become values 9 and 10 of the floor entries. Anything outside 0 to 10 is
    // replaced by 0, their default.
    for (size_t g = 7; g < 9; ++g) {
        for (int16_t& value : groups[g]) {
            if (value < 0 || value > 10) {
                value = 0;
            }
        }
    }

    for (size_t i = 0; i < 8; ++i) {
        mLengths[i] = lengths[i];
    }
    mLengths[8] = 0;
    mLengths[9] = 0;
    mPitch = roofPitchFromOldLength(lengths[0]);
    mAuxShort = s2;
    // The angle is held between 6 and 60 degrees and put back into minutes: 900 stays 900, 0
    // becomes 360 and 4000 becomes 3600.
    const double degrees = std::clamp(s3 / 60.0, 6.0, 60.0);
    mAngle = static_cast<int16_t>(std::lround(degrees * 60.0));
    mRatio = f0;
    for (size_t i = 0; i < 5; ++i) {
        mEdgeLengths[i] = edges[i];
    }
    for (size_t i = 5; i < mEdgeLengths.size(); ++i) {
        mEdgeLengths[i] = 0.0;
    }
    mFramingMaterials.fill(kRoofParmsUnsetMaterial);
    for (size_t i = 0; i < 4; ++i) {
        // Only the low byte is the material number, so a stored 0x0112 gives 18. The upgrade for
        // the file's version follows at the end of this method.
        mRoofMaterials[i] = static_cast<int16_t>(numbers[i] & 0xFF);
    }
    for (size_t i = 4; i < mRoofMaterials.size(); ++i) {
        mRoofMaterials[i] = kRoofParmsUnsetMaterial;
    }
    // The mask's bits move into the floor entries below, so the record's own mask is cleared.
    mFloorMask = 0;
    mFramingSpacing = spacing;
    mFramingKind = kind;
    mFlags = static_cast<uint32_t>(flags);
    handOldPlaneBits(mFlags);
    // The framing sizes (p, q) belong to the default roof plane: pairs 0
    // to 3 in integer steps, pair 4 as pair 3.
    {
        Roof& plane = *mDefaultRoofPlane;
        // Pairs 2 and 3 are stored the other way round: pair 2 takes the fourth stored value and
        // pair 3 the third.
        constexpr size_t source[4] = {0, 1, 3, 2};
        for (int32_t pair = 0; pair < 4; ++pair) {
            plane.setFramingSize(pair, false, p[source[pair]] * gFineIncrement);
            plane.setFramingSize(pair, true, q[source[pair]] * gFineIncrement);
        }
        // Copies pair 3, so it has to follow the loop that sets it.
        plane.setFramingSize(4, false, plane.getFramingSize(3, false));
        plane.setFramingSize(4, true, plane.getFramingSize(3, true));
    }
    mFloorParms.clear();
    // Five stored columns become twelve floor entries: the first four floors have their own column
    // and floors 4 to 11 share the last, so entry 7 reads column 4.
    for (size_t l = 0; l < 12; ++l) {
        const size_t c = std::min<size_t>(l, 4);
        roofParmsA::Values values{};
        values[0] = d[c];
        values[1] = e[c];
        for (size_t g = 0; g < 9; ++g) {
            // Groups 0 to 8 land in values 2 to 10, after the two byte values; group 9 goes to
            // value 11, which also takes the floor's mask bit.
            values[2 + g] = groups[g][c];
        }
        values[11] = groups[9][c];
        if ((mask & (1u << c)) != 0) {
            values[11] = static_cast<int16_t>(values[11] | roofParmsA::kOldFloorBit);
        }
        roofParmsA entry;
        entry.setValues(values);
        mFloorParms.push_back(entry);
    }
    // Runs once all slots have their final raw numbers. Upgrading a number twice could map it
    // again, so nothing above does it.
    for (int16_t& number : mRoofMaterials) {
        number = roofUpgradedMaterial(number, v);
    }
    for (int16_t& number : mFramingMaterials) {
        number = roofUpgradedMaterial(number, v);
    }
}

void roofParms::convertAfterRead(pictIO& file)
{
    const int32_t v = file.getVersion();
    // Older records already gave their floor entries in readOldRecord and newer ones in readBody.
    // Going on for those would overwrite good entries and take records that belong to something
    // else.
    if (v <= kVersionRoofParmsOldRecordLast || v >= kVersionRoofFloorFramingEntries) {
        return;
    }
    // In this range even versions have eleven floor records and odd ones four.
    const size_t count = v % 2 == 0 ? 11 : 4;
    // The entries start as defaults, so when the loop below stops early at a missing or short
    // record, the remaining floors still have usable values.
    mFloorParms.assign(count, roofParmsA());
    for (size_t i = 0; i < count; ++i) {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        if (record == nullptr || length < pictIO::kHeaderSize) {
            break;
        }
        // The record type is in bytes 2 and 3 of the header, low byte first: 0x34 then 0x12 is
        // 0x1234.
        const auto type = static_cast<int16_t>(record[2] | (record[3] << 8));
        if (type != kRecordType) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kRoofFloorRecordType);
        }
        file.readObject(mFloorParms[i]);
    }
    // Here the mask read by readBody still says which floors have the bit, with floors from the
    // fifth on sharing bit 4. A mask of 0x11 marks entry 0 and entries 4 and up. This must follow
    // the reading of the records, which replaces the entries' values.
    if (v <= kVersionRoofLegacyFloorMask) {
        for (size_t i = 0; i < count; ++i) {
            if ((mFloorMask & (1u << std::min<size_t>(i, 4))) != 0) {
                roofParmsA& entry = mFloorParms[i];
                entry.setValue(11, static_cast<int16_t>(entry.getValue(11) | roofParmsA::kOldFloorBit));
            }
        }
    }
    // A record file read into new defaults keeps the default spacing and a
    // default roof plane style.
    mFramingSpacing = roofDocumentMetric() ? int16_t(450) : int16_t(16 * roofStepsPerInch());
}
