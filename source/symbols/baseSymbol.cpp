/*
 * Implements a library symbol: its sizes, stretch positions, flags, materials, and the 2D block
 * and 3D mesh it shows. Geometry is either held privately or named by ids into the tables of the
 * symbol's document, so the moving and copying methods look a part up through the old document
 * first, enter it in the new one, and change the document last. Reading gathers the symbol's own
 * fields in a temporary record, upgrades old layouts there, and hands them over together. Sizes
 * are stored as inches and stretch numbers as fine units, and the accessors convert both.
 * Construction and destruction keep a shared list of loaded symbols in step.
 */
#include "symbols/baseSymbol.h"

#include "foundation/VixUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "edit/FlagScope.h"
#include "error/MessagingSystem.h"
#include "foundation/TextEncoding.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "materials/MaterialMoves.h"
#include "materials/matRecord.h"
#include "shape/ManufacturerTable.h"
#include "symbols/sym3DDxf.h"

namespace {

// A list stored as its int32 count and then its items: a negative count, or
// one the rest of the stream cannot hold at minBytes an item, is refused
// before anything is allocated.
template <class Item, class ReadOne>
void readSymbolValueList(baseIOStream& stream, size_t minBytes, const char* negativeCount, std::vector<Item>& items,
                     ReadOne readOne)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, negativeCount);
    }
    // The count is tested against the bytes left before reserve, so a damaged count throws here
    // instead of asking for a huge allocation. A count of zero passes and leaves the list as it
    // came.
    stream.checkCount(count, minBytes);
    items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        items.push_back(readOne());
    }
}

constexpr long long kMeshIdMissing = 314007850;
constexpr long long kCloneWithoutMesh = 314007851;
// A material number of old streams that means "none", and the plan default
// it sits beside.
constexpr int32_t kSymbolNoMaterial = -32768;
constexpr int32_t kDefaultMaterialMarker = -32767;
// The least bytes a material number and a part name take.
constexpr size_t kStoredMaterialBytes = 4;
constexpr size_t kStoredPartNameBytes = 5;

// A failed check of an index, reported with its condition.
bool symbolIndexChecked(bool inRange, int line, const char* condition)
{
    // The failure is reported with the caller's line, and the debugger is entered if the messaging
    // system asks for it. The result is handed back either way, so accessors can go on with a
    // harmless default after a failed check.
    if (!inRange && getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, condition)) {
        host::breakIntoDebugger();
    }
    return inRange;
}

bool axisInRange(int axis)
{
    return symbolIndexChecked(axis >= 0 && axis < baseSymbol::kDimenCount, __LINE__, "d >= 0 && d < kDimenCount");
}

bool scaleAxisInRange(int axis)
{
    return symbolIndexChecked(axis >= 0 && axis < 3, __LINE__, "d >= 0 && d < 3");
}

bool stretchSlotInRange(int number)
{
    return symbolIndexChecked(number >= 0 && number < baseSymbol::kStretchSlots, __LINE__, "num >= 0 && num < 6");
}

// A text of old symbol streams: an int32 length and the bytes, no NUL.
std::string readOldSymbolName(baseIOStream& stream)
{
    const int32_t length = stream.readInt32();
    if (length < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A symbol name has a negative length.");
    }
    stream.checkCount(length, 1);
    std::string text(static_cast<size_t>(length), '\0');
    stream.readBytes(text.data(), text.size());
    // The stored length may run past a NUL inside the bytes. Cutting at the first NUL keeps the
    // tail out of the name before it is converted to UTF-8; a length of zero gives an empty name.
    text.resize(std::strlen(text.c_str()));
    return toUtf8FromStored(text);
}

} // namespace

// --- Construction ---------------------------------------------------------------------

baseSymbol::baseSymbol(Document* document) : ManagedObject(document)
{
    // Each constructor enters the object in the list of loaded symbols and the destructor takes it
    // out. A new constructor has to do the same, or getLoadedSymbolGeometryIndices will miss its
    // symbols.
    registerLoadedSymbol(this);
}

// The private block, the private mesh and the manufacturer are duplicated, so the two symbols do
// not share ownership. The library element, owner and block source are copied as they stand and
// refer to the same objects as before. The surface normal starts at zero rather than being taken
// over.
baseSymbol::baseSymbol(const baseSymbol& other)
    : lobject(other),
      privilegedObject(other),
      ManagedObject(other),
      mDimensions(other.mDimensions),
      mStretchNumbers(other.mStretchNumbers),
      mStretchCount(other.mStretchCount),
      mScale(other.mScale),
      mPlacementHeight(other.mPlacementHeight),
      mFlags(other.mFlags),
      mSubtype(other.mSubtype),
      mKind(other.mKind),
      mBlockId(other.mBlockId),
      mMeshId(other.mMeshId),
      bs_Material(other.bs_Material),
      mPartNames(other.mPartNames),
      mElevation(other.mElevation),
      mLightLength(other.mLightLength),
      mColor(other.mColor),
      mLibraryElement(other.mLibraryElement),
      mIsFixtureRecord(other.mIsFixtureRecord),
      mPlanRotation(other.mPlanRotation),
      mHasInsertOffset(other.mHasInsertOffset),
      mInsertOffset(other.mInsertOffset),
      mBlockOffset(other.mBlockOffset),
      mFindsOldLibraryMesh(other.mFindsOldLibraryMesh),
      mOwner(other.mOwner),
      mBlockSource(other.mBlockSource),
      mManufacturer(other.mManufacturer ? std::make_unique<ManufacturerRef>(*other.mManufacturer) : nullptr),
      mSurfaceNormal{0.0, 0.0, 0.0},
      mListComponent(other.mListComponent),
      mLibrarySymbol(other.mLibrarySymbol),
      mMaterialPartIndex(other.mMaterialPartIndex)
{
    if (other.mCadBlock) {
        mCadBlock.reset(other.mCadBlock->clone());
    }
    if (other.mGeometry) {
        mGeometry.reset(other.mGeometry->clone());
    }
    registerLoadedSymbol(this);
}

baseSymbol::~baseSymbol() { forgetSymbol(this); }

lobject* baseSymbol::clone() const { return clone(false, nullptr); }

baseSymbol* baseSymbol::clone(bool detach, Document* target) const
{
    // The new symbol is held by a unique_ptr while it is filled, so an exception in copyInto does
    // not leak it. The caller owns the pointer that is returned.
    auto copy = std::make_unique<baseSymbol>(target);
    copyInto(*copy, detach, target);
    return copy.release();
}

// Fills an existing symbol, so the caller chooses the object and its document. Without detach the
// block and mesh ids are copied unchanged and still refer to the tables of the source's document.
// With detach and a target they are replaced by ids of the target's tables.
void baseSymbol::copyInto(baseSymbol& made, bool detach, Document* target) const
{
    baseSymbol* copy = &made;
    copy->privilegedObject::operator=(*this);
    copy->mPlacementHeight = mPlacementHeight;
    copy->mFlags = mFlags;
    copy->mSubtype = mSubtype;
    copy->mKind = mKind;
    copy->mBlockId = mBlockId;
    copy->mMeshId = mMeshId;
    copy->mElevation = mElevation;
    copy->mLightLength = mLightLength;
    copy->mColor = mColor;
    copy->mIsFixtureRecord = mIsFixtureRecord;
    copy->mFindsOldLibraryMesh = mFindsOldLibraryMesh;
    copy->mBlockSource = mBlockSource;
    if (mOldLibraryRef) {
        copy->mOldLibraryRef = std::make_unique<OldLibraryRef>(*mOldLibraryRef);
    }
    if (mOldFixtureInfo) {
        copy->mOldFixtureInfo = std::make_unique<OldFixtureInfo>(*mOldFixtureInfo);
    }
    if (mPendingMaterials) {
        copy->mPendingMaterials = std::make_unique<std::array<int16_t, 8>>(*mPendingMaterials);
    }
    copy->mDimensions = mDimensions;
    copy->mScale = mScale;
    copy->mInsertOffset = mInsertOffset;
    copy->mHasInsertOffset = mHasInsertOffset;
    copy->mStretchNumbers = mStretchNumbers;
    copy->mStretchCount = mStretchCount;
    copy->mSurfaceNormal = {0.0, 0.0, 0.0};
    copy->mLibrarySymbol = mLibrarySymbol;
    copy->mMaterialPartIndex = mMaterialPartIndex;
    copy->mListComponent = mListComponent;
    if (mCadBlock) {
        copy->mCadBlock.reset(mCadBlock->clone());
    }
    if (mGeometry) {
        copy->mGeometry.reset(mGeometry->clone());
    }
    // The part lists are prepared on the source itself, despite the const, and before they are
    // copied. Doing it after the two assignments below would leave the copy with the unprepared
    // lists.
    if (mPartNames.empty()) {
        const_cast<baseSymbol*>(this)->ensureMaterialParts(nullptr, nullptr);
    }
    copy->bs_Material = bs_Material;
    copy->mPartNames = mPartNames;
    // The block and mesh are looked up through this symbol, not the copy: the copied ids mean
    // something in the source's tables and would pick unrelated entries in the target's. The new
    // ids are then written to the copy.
    if (detach && target != nullptr) {
        if (genPlanInfo* info = target->getGenInfo(); info != nullptr) {
            // The block joins the target's block list, and the mesh its
            // table; an equal one there serves for either.
            if (cadBlock* block = findPlanBlock(); block != nullptr) {
                copy->mBlockId = block->carryInto(*info);
            }
            if (const sym3DDxf* mesh = getMesh(true); mesh != nullptr) {
                copy->mMeshId = -1;
                copy->registerMesh(mesh, *info);
            } else {
                // A symbol without a shape (a sized box) has no mesh to
                // carry; only one that names a mesh it cannot give is a fault.
                if (mMeshId >= 0) {
                    reportInternalError(__FILE_NAME__, __LINE__, kCloneWithoutMesh);
                }
                copy->mMeshId = -1;
            }
        }
        // getMesh asks the library element and the block source before the document's table.
        // Clearing both makes the detached copy use the target's table, which its new ids refer
        // to.
        copy->mLibraryElement = nullptr;
        copy->mBlockSource = nullptr;
    }
    copy->mPlanRotation = mPlanRotation;
    copy->mBlockOffset = mBlockOffset;
    if (mManufacturer) {
        copy->mManufacturer = std::make_unique<ManufacturerRef>(*mManufacturer);
    }
}

// --- Sizes -----------------------------------------------------------------------------

int32_t baseSymbol::fineToCaller(int32_t stored)
{
    // Stored values count sixteenths where metric callers count twenty-fifths, so 16 becomes 25
    // and 10 becomes 15.625, rounded to 16. Outside metric mode the number passes unchanged.
    return gUseMetric != 0 ? int32_t(std::lround(double(stored) / 16.0 * 25.0)) : stored;
}

int32_t baseSymbol::callerToFine(int32_t value)
{
    // Going from stored to caller and back returns the same number, since the rounding error
    // shrinks below one half. The other direction can shift: a metric 1 is stored as 0.64, rounded
    // to 1, and reads back as 1.5625, rounded to 2.
    return gUseMetric != 0 ? int32_t(std::lround(double(value) / 25.0 * 16.0)) : value;
}

double baseSymbol::getDimension(int axis) const
{
    // Sizes are held in inches as floats and given out in round units. An axis out of range is
    // reported and answers 0.0, while the setter reports it and changes nothing.
    return axisInRange(axis) ? double(mDimensions[size_t(axis)]) * gRoundUnitsPerInch : 0.0;
}

void baseSymbol::setDimension(int axis, double size)
{
    if (axisInRange(axis)) {
        mDimensions[size_t(axis)] = float(size / gRoundUnitsPerInch);
    }
}

int32_t baseSymbol::getDimensionSteps(int axis) const
{
    return int32_t(std::lround(getDimension(axis) * gLengthSubdivisions));
}

double baseSymbol::getScale(int axis) const
{
    return scaleAxisInRange(axis) ? double(mScale[size_t(axis)]) : 1.0;
}

void baseSymbol::setScale(int axis, double factor)
{
    if (scaleAxisInRange(axis)) {
        mScale[size_t(axis)] = float(factor);
    }
}

void baseSymbol::scale(const Location2&, double sx, double sy)
{
    setScale(0, toFloat(getScale(0) * sx));
    // An sy of zero means the same factor in both directions. With a scale of 2 on both axes, sx
    // 1.5 and sy 0 give 3 and 3. The third axis keeps its scale, and the location plays no part.
    setScale(1, toFloat(getScale(1) * (sy == 0.0 ? sx : sy)));
}

int32_t baseSymbol::getStretchNumber(int axis, int number) const
{
    if (!axisInRange(axis) || !stretchSlotInRange(number)) {
        return 0;
    }
    // Numbers are kept in fine units and converted at this boundary, so changing gUseMetric
    // changes what callers see but not what is stored. A bad axis or slot is reported and reads as
    // 0.
    return fineToCaller(mStretchNumbers[size_t(axis)][size_t(number)]);
}

void baseSymbol::setStretchNumber(int axis, int number, int32_t value)
{
    if (axisInRange(axis) && stretchSlotInRange(number)) {
        mStretchNumbers[size_t(axis)][size_t(number)] = callerToFine(value);
    }
}

double baseSymbol::getStretchPosition(int axis, int number) const
{
    return getStretchNumber(axis, number) * gFineIncrement;
}

uint8_t baseSymbol::getStretchCount(int axis) const
{
    return axisInRange(axis) ? mStretchCount[size_t(axis)] : 0;
}

void baseSymbol::setStretchCount(int axis, uint8_t count)
{
    if (axisInRange(axis)) {
        mStretchCount[size_t(axis)] = count;
    }
}

// Turns the scale of one axis into offsets at its stretch positions, the added length being spread
// over them. False means there is nothing to stretch: a bad axis, or a scale within 0.001 of 1.
// True with a count of zero leaves the zones untouched, and otherwise just the entries the count
// needs are written, so callers must go by the count.
bool baseSymbol::getStretchZones(int axis, std::array<double, 4>& zones, double& factor) const
{
    factor = 1.0;
    if (!axisInRange(axis)) {
        return false;
    }
    const float s = mScale[size_t(axis)];
    const double e = double(s) - 1.0;
    if (std::fabs(e) < 0.001) {
        return false;
    }
    uint8_t n = mStretchCount[size_t(axis)];
    if (n == 0) {
        return true;
    }
    const double p0 = getStretchPosition(axis, 0);
    const double p1 = getStretchPosition(axis, 1);
    // The added length is the unscaled size times the scale less one. A size of 24 at scale 1.25
    // adds 6, and at 0.75 it gives -6, so shrinking follows the same path with the sign turned.
    const double a = getDimension(axis) * e;
    constexpr double kSamePosition = 2.220446049250313e-16;
    int32_t first = 0;
    int32_t last = 0;
    int count = n;
    // This count value is a mode and not a number of positions: the stretch lies between positions
    // 0 and 1. If the two coincide there is no span to divide by, so the axis is handled as one
    // with a single position.
    if (n == kStretchBetweenTwo) {
        if (std::fabs(p0 - p1) <= kSamePosition) {
            n = 1;
            first = last = getStretchNumber(axis, 0);
        } else {
            first = last = (getStretchNumber(axis, 0) + getStretchNumber(axis, 1)) / 2;
        }
        count = 1;
    } else {
        first = getStretchNumber(axis, 0);
        // The clamp keeps the index inside the slots for counts larger than the array. The first
        // and last numbers stand for the lowest and highest position, which holds as long as the
        // numbers are in ascending order, as sortStretchNumbers leaves them.
        last = getStretchNumber(axis, std::clamp<int>(n, 1, kStretchSlots) - 1);
    }
    // Growth goes to the side all the positions lie on, else both ways; a
    // single position across the width always grows both ways.
    if (first > 0 && (count > 1 || axis > 0)) {
        zones[0] = 0.0;
    } else if (last < 0 && (count > 1 || axis > 0)) {
        zones[0] = -a;
    } else {
        zones[0] = -a / 2.0;
    }
    switch (n) {
    case 1:
        zones[1] = zones[0] + a;
        break;
    case 2:
        zones[1] = zones[0] + a * 0.5;
        zones[2] = zones[0] + a;
        break;
    case 3:
        zones[1] = zones[0] + a * 0.333333333333;
        zones[2] = zones[0] + a * 0.666666666666;
        zones[3] = zones[0] + a;
        break;
    case kStretchBetweenTwo:
        if (std::fabs(p1 - p0) > kSamePosition) {
            // The factor is the growth per unit of length between the two positions. For positions
            // -4 and 8 with 6 added it is 0.5, which puts the zones at -2 and 4, still 6 apart.
            factor = a / (p1 - p0);
        }
        if (getStretchNumber(axis, 0) > 0) {
            zones[0] = 0.0;
            zones[1] = a;
        } else if (getStretchNumber(axis, 1) < 0) {
            zones[0] = -a;
            zones[1] = 0.0;
        } else {
            // With the positions on both sides of zero, each end moves in proportion to its
            // distance from zero, so the point at zero stays where it is.
            zones[0] = factor * p0;
            zones[1] = factor * p1;
        }
        break;
    default:
        break;
    }
    return true;
}

// Puts the used positions of each axis in ascending order, which getStretchZones relies on to tell
// which side they lie on. Slots beyond the count are not moved.
void baseSymbol::sortStretchNumbers()
{
    for (size_t d = 0; d < 3; ++d) {
        // The between-two mode uses two slots whatever its numeric value, so it is translated
        // before it serves as a length. Other counts above 3 are reported and then limited to the
        // slots, which keeps the end of the sort inside the array.
        size_t n = mStretchCount[d] == kStretchBetweenTwo ? 2 : mStretchCount[d];
        if (n > 3) {
            symbolIndexChecked(false, __LINE__, "numExp <= 3");
            n = std::min<size_t>(n, kStretchSlots);
        }
        std::sort(mStretchNumbers[d].begin(), mStretchNumbers[d].begin() + long(n));
    }
}

int32_t baseSymbol::getElevationSteps() const { return fineToCaller(mElevation); }

void baseSymbol::setElevationSteps(int32_t steps) { mElevation = callerToFine(steps); }

double baseSymbol::getLightLength() const { return mLightLength * gRoundUnitsPerInch; }

void baseSymbol::setBlockOffset(const Vector2& offset)
{
    mBlockOffset = offset;
    // The direction is kept and just the length is converted, from round units to inches.
    mBlockOffset.setLength(offset.length / gRoundUnitsPerInch);
}

bool baseSymbol::setFlags(uint32_t bits)
{
    // The answer is taken before the bits are set and is true when none of them was set. With
    // flags 0x1 and bits 0x3 it is false, and the flags become 0x3.
    const bool noneBefore = (mFlags & bits) == 0;
    mFlags |= bits;
    return noneBefore;
}

bool baseSymbol::clearFlags(uint32_t bits)
{
    // This is not the mirror of setFlags: true means the bits were all set before. With flags 0x1
    // and bits 0x3 it is false, though the flags still become 0.
    const bool allBefore = (mFlags & bits) == bits;
    mFlags &= ~bits;
    return allBefore;
}

// --- Kinds -----------------------------------------------------------------------------

namespace {

// One row of defaults for a symbol kind. The kind getters read their answer from here, so a new
// kind needs one row in the table, plus a look at the methods that test kind numbers directly.
struct SymbolKindRow {
    int32_t kind;
    int32_t listCategory;
    int32_t defaultLayer;
    int32_t labelLayer;
    int32_t defaultMaterial;
};

// Kinds 0, 1 and 16 choose their category by subtype (see
// getKindListCategory); their category here is the fixtures one.
constexpr SymbolKindRow kSymbolKinds[] = {
    {0, 17, -8, -77, -12},   {1, 17, -9, -78, -16},   {2, 20, -10, -48, -27},  {3, 13, -25, -20, -4},
    {4, 14, -5, -20, -5},    {5, 15, -6, -20, -10},   {6, 15, -6, -20, -10},   {7, 14, -5, -20, -5},
    {11, 0, -43, -81, -3},   {13, 0, 0, -20, -26},    {14, 21, -30, -80, -6},  {15, 8, -43, -81, -10},
    {16, 17, -44, -77, -12}, {17, 19, -45, -78, -16}, {18, 0, -46, -79, -12},  {21, 26, -69, -84, -26},
    {22, 0, -63, -83, -12},
};
// Stands in for kinds without a row, so the lookup has an answer for whatever number a stream
// holds and its callers need no check.
constexpr SymbolKindRow kOtherSymbolKind{-1, 0, 0, -20, -10};

const SymbolKindRow& symbolKindRow(int32_t kind)
{
    for (const SymbolKindRow& row : kSymbolKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kOtherSymbolKind;
}

} // namespace

int32_t baseSymbol::getKindListCategory(int32_t kind, int16_t subtype)
{
    // The subtype decides within these three kinds. Subtype 12 gives 18 for each of them, while
    // subtype 120 gives 19 for kinds 0 and 1 but 17 for kind 16, which is excluded from the second
    // test.
    if (kind == 0 || kind == 1 || kind == 16) {
        if (subtype >= 10 && subtype <= 19) {
            return 18;
        }
        if (subtype >= 100 && kind != 16) {
            return 19;
        }
        return 17;
    }
    return symbolKindRow(kind).listCategory;
}

int32_t baseSymbol::getKindDefaultLayer(int32_t kind) { return symbolKindRow(kind).defaultLayer; }

int32_t baseSymbol::getKindLabelLayer(int32_t kind) { return symbolKindRow(kind).labelLayer; }

int32_t baseSymbol::getKindDefaultMaterial(int32_t kind) { return symbolKindRow(kind).defaultMaterial; }

bool baseSymbol::isPlacedKind(int32_t kind)
{
    return (kind >= 0 && kind <= 2) || kind == 5 || (kind >= 14 && kind <= 18) || kind == 21 || kind == 22;
}

// Tests the symbol against a mask whose bits mean different things for each kind class. In class
// 3, bit 0x20 accepts kinds 0 and 16 whatever their placement flags; in class 4, bit 0x4 accepts
// both kinds 1 and 17. A kind that does not belong to the class asked for is refused.
bool baseSymbol::matchesPlacement(int32_t kindClass, uint32_t mask) const
{
    if (kindClass == 3 && (mKind == 0 || mKind == 16)) {
        // The flags are tried in the order A, B, C and the first one set decides, so a symbol with
        // both A and B answers to 0x1 and not to 0x2. Without a flag the kind picks the bit: 0x8
        // for kind 0, 0x10 for kind 16.
        if ((mFlags & kPlacementClassA) != 0) {
            return (mask & (0x1 | 0x20)) != 0;
        }
        if ((mFlags & kPlacementClassB) != 0) {
            return (mask & (0x2 | 0x20)) != 0;
        }
        if ((mFlags & kPlacementClassC) != 0) {
            return (mask & (0x4 | 0x20)) != 0;
        }
        return (mask & ((mKind == 0 ? 0x8u : 0x10u) | 0x20u)) != 0;
    }
    if (kindClass == 4 && (mKind == 1 || mKind == 17)) {
        return (mask & ((mKind == 1 ? 0x1u : 0x2u) | 0x4u)) != 0;
    }
    return false;
}

void baseSymbol::getAnchorCodes(int& x, int& y, int& z) const
{
    x = 2;
    y = 1;
    z = 3;
    // Subtype 2 alone departs from the codes 2, 1, 3. Wall mounted gives 2, 1, 2, and neither wall
    // mounted nor anchored at the top gives 2, 2, 3. The cabinet and top flags are tested first,
    // so they set z to 1 even on a wall mounted symbol.
    if (mSubtype == 2) {
        if ((mFlags & kWallMounted) == 0) {
            y = 2;
        }
        if ((mFlags & (kStandsOnCabinet | kAnchorAtTop)) != 0) {
            z = 1;
        } else if ((mFlags & kWallMounted) != 0) {
            z = 2;
        }
    }
}

Location3 baseSymbol::getAnchorPoint() const
{
    const sym3DDxf* mesh = getMesh(false);
    // A symbol without a mesh has nothing to measure, so it is anchored at its origin.
    if (mesh == nullptr) {
        return Location3(0.0, 0.0, 0.0);
    }
    int x = 0;
    int y = 0;
    int z = 0;
    getAnchorCodes(x, y, z);
    return mesh->getAnchorPoint(x, y, z);
}

// --- Equality --------------------------------------------------------------------------

bool baseSymbol::isSameSymbol(const baseSymbol& other) const
{
    return getName() == other.getName() && mFlags == other.mFlags && mKind == other.mKind &&
           mScale == other.mScale;
}

bool baseSymbol::operator==(const baseSymbol& other) const
{
    if (!privilegedObject::operator==(other)) {
        return false;
    }
    for (int d = 0; d < kDimenCount; ++d) {
        if (getDimension(d) != other.getDimension(d)) {
            return false;
        }
    }
    // Both sides must have a manufacturer or both lack one. That is settled first, so the values
    // are dereferenced when both are present.
    const bool sameManufacturer = (mManufacturer == nullptr) == (other.mManufacturer == nullptr) &&
                                  (mManufacturer == nullptr || *mManufacturer == *other.mManufacturer);
    return getName() + getSizeText() == other.getName() + other.getSizeText() &&
           mPlacementHeight == other.mPlacementHeight && mFlags == other.mFlags && mSubtype == other.mSubtype &&
           mKind == other.mKind && mColor == other.mColor && sameManufacturer;
}

bool baseSymbol::isSameAs(const lobject* other) const
{
    // Compares the stored ids and not the geometry behind them, so the answer has meaning for
    // symbols whose ids refer to the same tables. A null or an object of another type fails the
    // cast and is unequal.
    const auto* symbol = dynamic_cast<const baseSymbol*>(other);
    return symbol != nullptr && mFlags == symbol->mFlags && mSubtype == symbol->mSubtype &&
           mMeshId == symbol->mMeshId && mBlockId == symbol->mBlockId && mDimensions == symbol->mDimensions &&
           mScale == symbol->mScale && bs_Material == symbol->bs_Material;
}

bool baseSymbol::hasSameKindAndName(const lobject* other) const
{
    const auto* symbol = dynamic_cast<const baseSymbol*>(other);
    return symbol != nullptr && other->which() == which() && symbol->mKind == mKind &&
           symbol->getName() + symbol->getSizeText() == getName() + getSizeText();
}

// --- Materials -------------------------------------------------------------------------

std::string baseSymbol::getMaterialPartName(int32_t part) const
{
    return part >= 0 && size_t(part) < mPartNames.size() ? mPartNames[size_t(part)] : std::string();
}

void baseSymbol::setMaterialPartName(int32_t part, const std::string& name)
{
    if (part >= 0 && size_t(part) < mPartNames.size()) {
        mPartNames[size_t(part)] = name;
    }
}

std::vector<int32_t> getLoadedSymbolGeometryIndices()
{
    std::vector<int32_t> indices;
    // Indices follow the order of the loaded list and are not made unique: two symbols that share
    // geometry contribute the same index twice.
    for (const baseSymbol* symbol : getLoadedSymbols()) {
        if (symbol != nullptr) {
            indices.push_back(symbol->getGeometryIndex());
        }
    }
    return indices;
}

// --- Block and mesh lookup ----------------------------------------------------------------


bool baseSymbol::acceptsMaterial() const
{
    // The owner answers for the symbol here, in findRoom and for the label record. Without an
    // owner the symbol accepts materials, has room -1, and hands out the label record of its
    // lobject base.
    return mOwner != nullptr ? mOwner->acceptsMaterial() : true;
}

int32_t baseSymbol::findRoom(basePlan* plan) const
{
    return mOwner != nullptr ? mOwner->findRoom(plan) : -1;
}

ScheduleRef& baseSymbol::getLabelRecord()
{
    return mOwner != nullptr ? mOwner->getLabelRecord() : lobject::getLabelRecord();
}

bool baseSymbol::hasLabelRecord() const
{
    return mOwner != nullptr && mOwner->hasLabelRecord();
}

void baseSymbol::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    moveMaterialsBetweenDocuments(*this, plan, sourcePlan);
}

LayerID baseSymbol::getLabelLayer() const
{
    return LayerID(getKindLabelLayer(mKind));
}

Document* baseSymbol::getDocument() const
{
    // Null comes back both for a symbol without a manager and for one whose manager is not a
    // Document, so callers have to allow for it.
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

genPlanInfo* baseSymbol::findPlanInfo() const
{
    Document* document = getDocument();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

// Looks for the mesh in a fixed order: the private copy, the library element, the old library, the
// block source, then the document's table. The first source that applies decides, even if it has
// no mesh. The argument does not affect the result, and the caller does not own what is returned.
const sym3DDxf* baseSymbol::getMesh(bool) const
{
    if (const sym3DDxf* own = getMesh3D(); own != nullptr) {
        return own;
    }
    if (mLibraryElement != nullptr) {
        return mLibraryElement->getMesh();
    }
    if (mMeshId < 0) {
        // A symbol of an old library keeps asking for its mesh until found.
        if (mOldLibraryRef) {
            // The reference is copied so that its strings outlive the call even if the member they
            // came from is replaced meanwhile. The const is cast away because this lookup works on
            // the symbol itself.
            const OldLibraryRef ref = *mOldLibraryRef;
            return const_cast<baseSymbol*>(this)->getOldLibraryMesh(ref.libraryFileName, ref.symbolName,
                                                                    ref.kindIndex);
        }
        return nullptr;
    }
    if (mBlockSource != nullptr) {
        const sym3DDxf* mesh = mBlockSource->getMesh();
        // The source's mesh counts if its table index is the id this symbol holds. On a mismatch
        // the answer is null, without a second try in the document's table.
        return mesh != nullptr && mesh->mTableIndex == mMeshId ? mesh : nullptr;
    }
    // Without a table at hand the id stays: the mesh may be found later.
    genPlanInfo* info = findPlanInfo();
    if (info == nullptr) {
        return nullptr;
    }
    const auto& table = info->getSymbolDxfMap();
    const auto entry = table.find(mMeshId);
    if (entry == table.end() || !entry->second) {
        // With a table at hand, an id that has no entry is an inconsistency and is reported. That
        // differs from the missing table above, which is an ordinary state.
        reportInternalError(__FILE_NAME__, __LINE__, kMeshIdMissing);
        return nullptr;
    }
    entry->second->mOwnedCopy = false;
    return entry->second.get();
}

// Points the symbol at a mesh in the table, reusing an entry with equal content before adding a
// new one. True means that an entry was added. A null mesh leaves the id as it was, so a caller
// that wants it cleared must do that itself.
bool baseSymbol::registerMesh(const sym3DDxf* mesh, genPlanInfo& info)
{
    if (mesh == nullptr) {
        return false;
    }
    for (const auto& [id, held] : info.getSymbolDxfMap()) {
        if (held && held->isSameAs(*mesh)) {
            mMeshId = id;
            return false;
        }
    }
    mMeshId = info.addSymbolDxf(*mesh);
    sym3DDxf& entry = info.getSymbolDxfEntry(mMeshId);
    entry.mSourceName = mLibraryElement != nullptr ? mLibraryElement->getName() : std::string();
    return true;
}

bool baseSymbol::isMeshRegistered(const genPlanInfo& info) const
{
    // Symbols that draw their mesh from a library element or a block source are answered without a
    // search, even if the table happens to hold an equal mesh.
    if (mLibraryElement != nullptr || mBlockSource != nullptr) {
        return false;
    }
    const sym3DDxf* mesh = getMesh(false);
    if (mesh == nullptr) {
        return false;
    }
    for (const auto& [id, held] : info.getSymbolDxfMap()) {
        if (held && held->isSameAs(*mesh)) {
            return true;
        }
    }
    return false;
}

// Moves the symbol with its geometry into another document. Both lookups run while the symbol
// still belongs to its old document, because its ids are valid there. Changing the document first
// would resolve the old ids in the new tables.
void baseSymbol::transferToDocument(Document& target)
{
    if (genPlanInfo* info = target.getGenInfo(); info != nullptr) {
        if (cadBlock* block = findPlanBlock(); block != nullptr) {
            mBlockId = block->carryInto(*info);
        }
        if (const sym3DDxf* mesh = getMesh(true); mesh != nullptr) {
            // The table keeps its own copy; the source table keeps its entry.
            const sym3DDxf copy(*mesh);
            registerMesh(&copy, *info);
        }
        // The block source answers for ids of its own tables. Left in place, getMesh would compare
        // its mesh with the new id and find nothing.
        mBlockSource = nullptr;
    }
    // The identity alone: the block and the mesh are across already.
    ManagedObject::setDocument(target);
}

void baseSymbol::setDocument(managedDocument& document)
{
    auto* target = dynamic_cast<Document*>(&document);
    const bool joinsAnother = !hasManager() || &getManager() != &document;
    // While an identity is being read, the ids that follow in the stream already refer to the
    // stream's document, so no geometry may be carried over. A symbol without a manager counts as
    // joining another document and does bring its parts along.
    if (target != nullptr && joinsAnother && !mReadingIdentity) {
        transferToDocument(*target);
        return;
    }
    ManagedObject::setDocument(document);
}

// Places the block and mesh in the carrier under the ids they already have, so block 4 goes to
// slot 4 and mesh 7 to entry 7. The symbol is not changed, unlike in transferToDocument, where it
// takes new ids.
void baseSymbol::carryEntriesInto(Document& carrier) const
{
    genPlanInfo* info = carrier.getGenInfo();
    if (info == nullptr || findPlanInfo() == info) {
        return;
    }
    if (cadBlock* block = findPlanBlock(); block != nullptr && mBlockId >= 0) {
        block->carryIntoSlot(carrier, mBlockId);
    }
    if (const sym3DDxf* mesh = getMesh(true); mesh != nullptr && mMeshId >= 0) {
        // An entry already held under this id is left alone, so carrying several symbols that
        // share a mesh stores it once.
        if (info->getSymbolDxfMap().count(mMeshId) == 0) {
            info->setSymbolDxf(*mesh, mMeshId);
        }
    }
}

void baseSymbol::joinCarrier(Document& carrier)
{
    genPlanInfo* info = carrier.getGenInfo();
    if (hasManager() || info == nullptr) {
        return;
    }
    // Only a symbol whose every id names an entry there: a lookup of a
    // missing one would be an internal error, where unmanaged it finds none.
    SparsePtrArray<cadBlock*>& blocks = info->getCadBlocks();
    // A negative id names no block and needs no entry. The size is tested before the slot is read,
    // since the id may come from a larger table.
    const bool blockThere = mBlockId < 0 || (mBlockId < blocks.size() && blocks.getAt(mBlockId) != nullptr);
    const bool meshThere = mMeshId < 0 || info->getSymbolDxfMap().count(mMeshId) != 0;
    if (blockThere && meshThere) {
        // The base method is called directly: the override would treat this as a move and register
        // the parts again, while here the ids have just been found to be valid.
        ManagedObject::setDocument(carrier);
    }
}

void baseSymbol::centerDepthOffset()
{
    constexpr double kLeastOffsetChange = 0.001;
    const double halfDepth = double(mDimensions[1]) / 2.0;
    // An offset that already matches half the depth ends the call, so repeating it does not shift
    // the mesh again. A depth of 24 inches gives an offset of 12.
    if (std::fabs(halfDepth * gRoundUnitsPerInch - mInsertOffset[1] * gRoundUnitsPerInch) < kLeastOffsetChange) {
        return;
    }
    const sym3DDxf* mesh = getMesh(true);
    if (mesh == nullptr) {
        return;
    }
    // The offset is recorded after a mesh has been found, so a symbol without one stays unmarked
    // and can be handled later. The shift is made on a copy, because the mesh found may belong to
    // a library element or a table that other symbols use.
    mInsertOffset[1] = halfDepth;
    auto moved = std::make_unique<sym3DDxf>(*mesh);
    moved->translate(0.0, halfDepth, 0.0);
    setMeshFromLibrary(findPlanInfo(), std::move(moved));
}

void baseSymbol::copyGeometryToPlan(basePlan& plan)
{
    if (genPlanInfo* info = plan.getGenInfo(); info != nullptr) {
        // The table keeps its own copy of the mesh.
        registerMesh(getMesh(true), *info);
        if (cadBlock* block = findPlanBlock(); block != nullptr) {
            mBlockId = block->carryInto(*info);
        }
    }
    // The document changes after the mesh and block are entered in the plan's tables, since
    // finding them depends on the old one. The base method is used so that the parts are not
    // carried over a second time.
    if (Document* document = plan.getDocument(); document != nullptr && getDocument() != document) {
        ManagedObject::setDocument(*document);
    }
    mBlockSource = nullptr;
}

// --- Untagged storage ----------------------------------------------------------------------

bool baseSymbol::canStoreUntagged(const baseIOStream&) { return true; }

baseSymbol* baseSymbol::readUntagged(baseIOStream& stream)
{
    // The unique_ptr frees the half-read symbol if read throws. On success the caller takes
    // ownership.
    auto symbol = std::make_unique<baseSymbol>(stream.getDocument());
    symbol->read(stream);
    return symbol.release();
}

baseSymbol* baseSymbol::readOptionalUntagged(baseIOStream& stream)
{
    return stream.readUInt8() != 0 ? readUntagged(stream) : nullptr;
}

void baseSymbol::writeOptionalUntagged(baseIOStream& stream, baseSymbol* symbol)
{
    const bool stored = symbol != nullptr && canStoreUntagged(stream);
    // The byte tells readOptionalUntagged whether a symbol follows. A null symbol is stored as the
    // single byte 0 and read back as null.
    stream.writeUInt8(stored ? 1 : 0);
    if (stored) {
        symbol->writeUntagged(stream);
    }
}

// --- Stored form -----------------------------------------------------------------------------

std::string baseSymbol::cleanOldName(const std::string& name)
{
    std::string text = name;
    // An old name may hold two texts separated by an exclamation mark, of which the part after it
    // is for metric use. "B24!B60" gives "B60" in metric mode and "B24" otherwise. What follows a
    // byte of value 1 is then dropped from the chosen part.
    if (const size_t bang = text.find('!'); bang != std::string::npos) {
        text = gUseMetric != 0 ? text.substr(bang + 1) : text.substr(0, bang);
    }
    if (const size_t cut = text.find('\x01'); cut != std::string::npos) {
        text.resize(cut);
    }
    return text;
}

// Stores the newest layout. The order of the fields has to match what read and readOwnFields
// expect, because nothing in the stream marks where a field begins. A field added here needs a
// version test on the reading side.
baseIOStream& baseSymbol::write(baseIOStream& stream)
{
    writeIdentity(stream);
    lobject::write(stream);
    writePrivileged(stream);
    mListComponent.write(stream);
    stream.writeUInt32(mFlags);
    stream.writeInt16(mSubtype);
    stream.writeInt32(mKind);
    stream.writeInt32(mBlockId);
    stream.writeInt32(mMeshId);
    stream.writeInt32(mElevation);
    stream.writeDouble(mLightLength);
    mColor.write(stream);
    // Only the presence of a library element is stored, not which one. On reading, a 1 lets the
    // symbol keep the element it was given beforehand, and a 0 makes it drop it.
    stream.writeUInt8(mLibraryElement != nullptr ? 1 : 0);
    for (float size : mDimensions) {
        stream.writeFloat(size);
    }
    for (float factor : mScale) {
        stream.writeFloat(factor);
    }
    for (const auto& axis : mStretchNumbers) {
        for (int32_t number : axis) {
            stream.writeInt32(number);
        }
    }
    for (uint8_t count : mStretchCount) {
        stream.writeUInt8(count);
    }
    // Numbers of the oldest records take their places before they are stored.
    if (mPendingMaterials) {
        // The list grows to eight if it is shorter, and the first eight numbers are then replaced.
        // With ten materials the last two survive. Resetting the pending numbers keeps a second
        // write from overwriting later changes, and means that writing alters the symbol.
        if (bs_Material.size() < mPendingMaterials->size()) {
            bs_Material.resize(mPendingMaterials->size(), kSymbolNoMaterial);
        }
        std::copy(mPendingMaterials->begin(), mPendingMaterials->end(), bs_Material.begin());
        mPendingMaterials.reset();
    }
    stream.writeInt32(int32_t(bs_Material.size()));
    for (int32_t number : bs_Material) {
        stream.writeInt32(number);
    }
    stream.writeInt32(int32_t(mPartNames.size()));
    for (const std::string& name : mPartNames) {
        stream.writeString(name);
    }
    stream.writeDouble(mPlanRotation);
    stream.writeUInt8(mOldLibraryRef ? 1 : 0);
    if (mOldLibraryRef) {
        stream.writeString(mOldLibraryRef->libraryFileName);
        stream.writeString(mOldLibraryRef->symbolName);
        stream.writeInt32(mOldLibraryRef->kindIndex);
    }
    mBlockOffset.write(stream);
    stream.writeUInt8(mHasInsertOffset ? 1 : 0);
    // The offsets are stored even when the flag before them is 0, so the reader takes them without
    // testing it.
    for (double offset : mInsertOffset) {
        stream.writeDouble(offset);
    }
    stream.writeUInt8(mManufacturer ? 1 : 0);
    if (mManufacturer) {
        stream.writeInt32(mManufacturer->getId());
    }
    return stream;
}

baseIOStream& baseSymbol::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionSymbolOwnLayout) {
        // The oldest records have a layout of their own and are handled entirely by that method,
        // so none of the steps below apply to them.
        readOldFixtureRecord(stream);
        return stream;
    }
    // 1-4: identity, base parts and the old name.
    if (v >= kVersionSymbolIdentity) {
        // The ids read below name the tables of the stream's document.
        const FlagScope reading(mReadingIdentity);
        readIdentity(stream);
    } else if (Document* document = stream.getDocument(); document != nullptr) {
        ManagedObject::setDocument(*document);
    }
    lobject::read(stream);
    // The attributes, the list component and the symbol's own fields are read into locals and
    // assigned once readOwnFields has returned. If the stream throws before that, those members
    // keep their old values. The locals start as copies, so parts an old stream lacks keep their
    // current value too.
    privilegedObject attributes(*this);
    attributes.readPrivileged(stream);
    materialListComponentObj listComponent(mListComponent);
    if (v >= kVersionSymbolListComponent) {
        listComponent.read(stream);
    }
    if (v < kVersionSymbolNameInAttributes) {
        attributes.setName(cleanOldName(readOldSymbolName(stream)));
    }
    StoredFields fields;
    bool rebuildParts = false;
    readOwnFields(stream, fields, rebuildParts);
    privilegedObject::operator=(attributes);
    mListComponent = listComponent;
    takeFields(fields);
    // Streams may hold the positions in any order, so they are sorted once the counts are in
    // place, because the counts say how many slots take part.
    sortStretchNumbers();
    if (mOldLibraryRef && mMeshId < 0) {
        const OldLibraryRef ref = *mOldLibraryRef;
        getOldLibraryMesh(ref.libraryFileName, ref.symbolName, ref.kindIndex);
    }
    basePlan* plan = stream.getCurrentPlan();
    // Part names are rebuilt just when the stream has a current plan. Without one the lists stay
    // as they were read, and copyInto makes up empty part names later.
    if (plan != nullptr && rebuildParts) {
        ensureMaterialParts(plan, nullptr);
    }
    return stream;
}

// Reads the fields in stream order into the record and brings old values to their present meaning
// on the way. Of the symbol itself it consults just the library element. rebuildParts is set when
// the part names still have to be made and is not reset here, so the caller must start it as
// false.
void baseSymbol::readOwnFields(baseIOStream& stream, StoredFields& f, bool& rebuildParts)
{
    const int32_t v = stream.getVersion();
    // 5-10: flags, subtype, kind, ids and elevation.
    f.flags = stream.readUInt32();
    f.subtype = stream.readInt16();
    f.kind = stream.readInt32();
    // Older streams numbered the kinds above 12 one higher, so a stored 14 becomes 13. This must
    // come before the tests on kind below, which use the present numbers.
    if (v < kVersionSymbolKindsRenumbered && f.kind > 12) {
        --f.kind;
    }
    f.blockId = stream.readInt32();
    f.meshId = stream.readInt32();
    f.elevation = v >= kVersionSymbolWideValues ? stream.readInt32() : int32_t(stream.readInt16());
    // 11: the placement classes of older fixtures.
    if (v < kVersionSymbolPlacementClasses && (f.kind == 0 || f.kind == 16)) {
        // The class bits are cleared first, so what an old stream held there does not pass for a
        // class. Bit 0x8000 then gives class A, and otherwise one of the three lower bits gives
        // class B. Class C does not arise from old flags.
        f.flags &= ~(kPlacementClassA | kPlacementClassB | kPlacementClassC);
        if ((f.flags & 0x8000u) != 0) {
            f.flags |= kPlacementClassA;
        } else if ((f.flags & (0x1000u | 0x2000u | 0x4000u)) != 0) {
            f.flags |= kPlacementClassB;
        }
    }
    // 12-14: light length, colour and the library element flag.
    if (v >= kVersionSymbolLightLength) {
        f.lightLength = stream.readDouble();
    }
    if (v >= kVersionSymbolColor) {
        f.color.read(stream);
    } else {
        f.color.setFromColorIndex(stream.readInt16(), false);
    }
    if (v >= kVersionSymbolLibraryFlag) {
        f.keepsLibraryElement = stream.readUInt8() != 0;
    }
    // The flag in the stream is not enough: the element must also have been set on this symbol
    // before reading, as readLibraryRecord does.
    const bool hasElement = f.keepsLibraryElement && mLibraryElement != nullptr;
    // 15: kinds 0 and 1 are one family split at subtype 100.
    if (v < kVersionSymbolKindsSplit) {
        // Without an element the subtype wins: kind 0 with subtype 120 becomes kind 1. With an
        // element the kind wins and the subtype is reset to the start of its range, here 0. Kind 1
        // with subtype 30 likewise becomes kind 0, or keeps its kind and takes subtype 100.
        if (f.kind == 0 && f.subtype >= 100) {
            if (hasElement) {
                f.subtype = 0;
            } else {
                f.kind = 1;
            }
        } else if (f.kind == 1 && f.subtype < 100) {
            if (hasElement) {
                f.subtype = 100;
            } else {
                f.kind = 0;
            }
        }
    }
    // 16-19: sizes, scales and stretch positions.
    for (float& size : f.dimensions) {
        size = stream.readFloat();
    }
    for (float& factor : f.scale) {
        factor = stream.readFloat();
    }
    for (auto& axis : f.stretchNumbers) {
        for (int32_t& number : axis) {
            number = v >= kVersionSymbolWideValues ? stream.readInt32() : int32_t(stream.readInt16());
        }
    }
    for (uint8_t& count : f.stretchCount) {
        count = stream.readUInt8();
        // Counts of 0 to 3 and the between-two mode are the values getStretchZones has cases for,
        // so another value is refused as bad data.
        if (count > 3 && count != kStretchBetweenTwo) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A library symbol has a bad stretch count.");
        }
    }
    // 20, 21: materials and part names.
    if (v >= kVersionSymbolMaterialParts) {
        readSymbolValueList(stream, kStoredMaterialBytes, "A library symbol has a negative material count.", f.materials,
                        [&] { return stream.readInt32(); });
        readSymbolValueList(stream, kStoredPartNameBytes, "A library symbol has a negative part count.", f.partNames,
                        [&] { return stream.readString(); });
    } else {
        for (int i = 0; i < 8; ++i) {
            int32_t number = stream.readInt16();
            // Negative numbers other than the two markers do not name a material, so a stored -5
            // becomes the "none" value. The markers themselves are kept as read.
            if (number < 0 && number != kDefaultMaterialMarker && number != kSymbolNoMaterial) {
                number = kSymbolNoMaterial;
            }
            f.materials.push_back(number);
        }
        rebuildParts = true;
    }
    // 22: older streams kept the top of the symbol as its elevation.
    if (v < kVersionSymbolElevationBottom && f.kind != 2) {
        const int32_t steps = fineToCaller(f.elevation);
        const int32_t height = int32_t(std::lround(double(f.dimensions[2]) * gRoundUnitsPerInch * gLengthSubdivisions));
        // Taking the height away from the top gives the bottom: outside metric mode, 96 steps with
        // a height of 30 become 66. A value no larger than the height is left as it is. The
        // comparison is made in caller steps, so the result is converted back before it is stored.
        if (steps > height) {
            f.elevation = callerToFine(steps - height);
        }
    }
    // 23-26: rotation, old library reference, block and insertion offsets.
    f.planRotation = v >= kVersionSymbolPlanRotation ? stream.readDouble() : 180.0;
    // The version is tested first, so the flag byte is consumed just from streams that contain it.
    // Swapping the two conditions would shift everything that follows in older streams.
    if (v >= kVersionSymbolOldLibraryRef && stream.readUInt8() != 0) {
        auto ref = std::make_unique<OldLibraryRef>();
        ref->libraryFileName = stream.readString();
        ref->symbolName = stream.readString();
        ref->kindIndex = v >= kVersionSymbolWideValues ? stream.readInt32() : int32_t(stream.readInt16());
        f.oldLibraryRef = std::move(ref);
    }
    if (v >= kVersionSymbolBlockOffset) {
        f.blockOffset.read(stream);
    }
    if (v >= kVersionSymbolInsertOffset) {
        f.hasInsertOffset = stream.readUInt8() != 0;
        for (double& offset : f.insertOffset) {
            offset = stream.readDouble();
        }
    }
    // 27: streams that name no parts get them named from the plan.
    if (v >= kVersionSymbolPartsRebuilt && !hasElement && f.partNames.empty()) {
        rebuildParts = true;
    }
    // 28: the manufacturer.
    if (v >= kVersionSymbolManufacturer) {
        std::unique_ptr<int32_t> holder;
        if (stream.readOptionalValue(holder)) {
            f.manufacturer = std::move(holder);
        }
    }
}

// Hands the record over to the symbol. The lists and the old library reference are moved out, so
// the record must not be used afterwards. Parts missing from the record, such as the manufacturer,
// are cleared here instead of keeping an earlier value.
void baseSymbol::takeFields(StoredFields& f)
{
    mFlags = f.flags;
    mSubtype = f.subtype;
    mKind = f.kind;
    mBlockId = f.blockId;
    mMeshId = f.meshId;
    mElevation = f.elevation;
    mLightLength = f.lightLength;
    mColor = f.color;
    // The element can be dropped here but not set, since the stream does not say which one it was.
    if (!f.keepsLibraryElement) {
        mLibraryElement = nullptr;
    }
    mDimensions = f.dimensions;
    mScale = f.scale;
    mStretchNumbers = f.stretchNumbers;
    mStretchCount = f.stretchCount;
    bs_Material = std::move(f.materials);
    mPartNames = std::move(f.partNames);
    mPlanRotation = f.planRotation;
    mOldLibraryRef = std::move(f.oldLibraryRef);
    mBlockOffset = f.blockOffset;
    mHasInsertOffset = f.hasInsertOffset;
    mInsertOffset = f.insertOffset;
    mManufacturer = f.manufacturer ? std::make_unique<ManufacturerRef>(*f.manufacturer) : nullptr;
}

void baseSymbol::setManufacturerId(int32_t id)
{
    mManufacturer = std::make_unique<ManufacturerRef>(id);
}

void baseSymbol::readLibraryRecord(pictIO& reader, libSymbolElement* element, int16_t type, const char* expected)
{
    const uint8_t* record = reader.getBuffer();
    // The type sits in bytes 2 and 3 of the record, low byte first, so 0x34 followed by 0x12 reads
    // as 0x1234.
    const auto stored = int16_t(uint16_t(record[2] | (record[3] << 8)));
    if (stored != type) {
        // The record is put back before the throw, so a caller that catches the error finds the
        // reader where it was.
        reader.unreadRecord();
        throw baseIOStream::exception(baseIOStream::kBadData, expected);
    }
    // The element has to be set before the object is read, because readOwnFields looks at it when
    // it upgrades old kinds and decides about part names. If the record says there is no element,
    // takeFields removes it again.
    setLibraryElement(element);
    reader.readObject(*this);
}
