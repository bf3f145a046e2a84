/*
 * Builds, copies, links and measures a cabinet: a box given by a depth line from the middle of its
 * back to the middle of its front, a width, and a top and bottom height. Each constructor starts
 * with initMembers, then takes its sizes from arguments, a built-in table, a library symbol or
 * another cabinet. Widths, heights and thicknesses are integer steps, while the depth line and
 * outline points are doubles; gFineIncrement turns steps into the latter. Contacts with walls and
 * other cabinets are raw pointers, and a cabinet lists in mNamedBy those that point at it, so its
 * destructor can clear their pointers. New links must therefore go through setAgainstSlot and
 * setEndSlot, which keep slot and list in step.
 */
#include "cabinets/cabinet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <typeinfo>

#include "cabinets/cabFaceSpec.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Clr2Matl.h"
#include "symbols/baseSymbol.h"
#include "host/DebugOutput.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kCabinetSource = "source/cabinet";
// A kind constructor given a kind that does not exist.
constexpr long long kCabinetBadKind = 314007749;
// A library symbol a cabinet cannot be made round: neither a front, a
// built-in appliance nor a countertop fixture.
constexpr long long kCabinetSymbolUnusable = 314009855;
// The symbol flags that decide what a cabinet made round a symbol does
// with it: a drawer front, a countertop fixture, a built-in appliance, a
// corner sink.
constexpr uint32_t kSymbolDrawerFlag = 0x100;
constexpr uint32_t kSymbolCountertopFlag = 0x400;
constexpr uint32_t kSymbolBuiltInFlag = 0x800;
constexpr uint32_t kSymbolCornerFlag = 0x800000;
// A shape class that does not exist.
// The number added to a cabinet's sequence number where a side stands
// against a cabinet rather than a wall.
constexpr int32_t kCabinetAgainstOffset = 10000;

// The built-in sizes of the kinds, in inches: width, depth, top, bottom.
struct CabinetKindSizes {
    double width;
    double depth;
    double top;
    double bottom;
};
// Indexed directly by the cabinet kind, so the rows must stay in the order of the kind numbers and
// a new kind needs a row of its own.
constexpr CabinetKindSizes kCabinetKindSizes[] = {
    {24, 24, 36, 0}, {24, 24, 84, 0}, {24, 12, 84, 54}, {24, 12, 70, 69.25}, {24, 13, 108, 84}, {0.75, 12, 70, 0},
};

// The plan's default material kinds the slots of a new cabinet take.
constexpr int kSlotDefaultMaterialKinds[cabinet::cabNumberOfMaterials] = {9, 10, 11, 10, 9, 22, 6};

// Reports a failed check and stops in the debugger only if the messaging system asks for it. It
// returns to the caller either way, so each caller still has to leave with a fallback or skip its
// work.
void reportCabinetCheck(int line, const char* condition)
{
    if (getMessagingSystem().assertionFailed(kCabinetSource, line, -1, condition)) {
        host::breakIntoDebugger();
    }
}

} // namespace

// Gives the symbol links their owner and the arrays their "use the default" markers. Constructors
// call it before anything else, because they set or clone symbols into these links later and
// overwrite just some of the markers.
void cabinet::initMembers()
{
    mDepthLine = pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 24.0 * gFineIncrement));
    mMaterialNumbers.fill(kDefaultMaterial);
    mPullPositions.fill(kDefault16);
    mFixtureSymbol.setOwner(this);
    mDoorSymbol.setOwner(this);
    mDrawerSymbol.setOwner(this);
    mEndPanelSymbol.setOwner(this);
    for (SymbolLink& link : mPullSymbols) {
        link.setOwner(this);
    }
}

cabinet::cabinet()
{
    initMembers();
}

cabinet::cabinet(const Location2& point, int32_t width, int32_t depth, int32_t top, int32_t bottom, basePlan* plan)
{
    initMembers();
    // The sign of the depth only chooses the direction: a depth of 24 steps runs toward negative
    // y, one of -24 toward positive y, and both give a line of length 24 * gFineIncrement.
    const double length = std::abs(depth) * gFineIncrement;
    mDepthLine = pvector(point, Vector2(0.0, depth < 0 ? 1.0 : -1.0, length));
    mWidth = width;
    mTopHeight = top;
    mBottomHeight = bottom;
    mPlan = plan;
}

// Makes the standard cabinet of a kind, with its back at the origin and its front toward negative
// y. It belongs to no plan yet, and without plan info its material numbers stay at
// kDefaultMaterial.
cabinet::cabinet(uint8_t kind, genPlanInfo* info)
{
    initMembers();
    // The kind indexes the size table below, so a value past kPartition is reported and replaced
    // by kBase before it is used.
    if (kind > kPartition) {
        reportInternalError(kCabinetSource, __LINE__, kCabinetBadKind);
        kind = kBase;
    }
    mKind = kind;
    const int32_t inch = gStepsPerInch;
    const CabinetKindSizes& sizes = kCabinetKindSizes[kind];
    mWidth = static_cast<int32_t>(sizes.width * inch);
    mDepthLine = pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, static_cast<int32_t>(sizes.depth * inch) * gFineIncrement));
    mTopHeight = static_cast<int32_t>(sizes.top * inch);
    mBottomHeight = static_cast<int32_t>(sizes.bottom * inch);
    mOptionFlags |= kFlatSides;
    // Sets bit 0 and clears bits 1 and 2; the other bits keep their values.
    mMoreFlags = static_cast<uint8_t>((mMoreFlags | 0x1) & ~0x6);
    mFill.setAngle(0);
    mPanelSeparation = static_cast<int16_t>(inch);
    mBacksplashHeight = 0;
    // The multiplication comes before the integer division: at 16 steps to the inch, 3 * 16 / 4
    // gives 12 steps, whereas 3 / 4 on its own would give 0.
    mBacksplashThickness = kind == kSoffit ? 0 : 3 * inch / 4;
    mCountertopThickness = static_cast<int16_t>(kind == kBase ? 3 * inch / 2 : 0);
    mCountertopOverhang = static_cast<int16_t>(inch);
    mToeKickDepth = static_cast<int16_t>(3 * inch);
    mToeKickHeight = static_cast<int16_t>(4 * inch);
    mDoorThickness = static_cast<int16_t>(3 * inch / 4);
    mDrawerThickness = mDoorThickness;
    mFlatCornerWidth = 0;
    mPullPositions = {static_cast<int16_t>(1.12501 * inch), static_cast<int16_t>(3 * inch),
                      static_cast<int16_t>(3 * inch), static_cast<int16_t>(2 * inch), 0, 0};
    if (info != nullptr) {
        for (int slot = 0; slot < cabNumberOfMaterials; ++slot) {
            // Slot 1 of a soffit takes material kind 0 in place of the 10 in the table; the other
            // slots follow the table for each kind of cabinet.
            const int materialKind = slot == 1 && kind == kSoffit ? 0 : kSlotDefaultMaterialKinds[slot];
            mMaterialNumbers[size_t(slot)] = info->getDefaultMaterialNumber(materialKind);
        }
    }
    // New cabinets copy the faces of their kind's default cabinet, so the
    // default carries the standard front a cabinet of its size gets.
    buildStandardFront();
}

// Makes a cabinet round a library symbol and takes the symbol over: it ends up in the cabinet, or
// is deleted here when it cannot be used. Callers must not delete it or go on using it without
// first checking that the cabinet holds it. A null symbol is reported and leaves a blank cabinet
// with the values of initMembers.
cabinet::cabinet(baseSymbol* symbol)
{
    initMembers();
    if (symbol == nullptr) {
        reportInternalError(kCabinetSource, __LINE__, kCabinetSymbolUnusable);
        return;
    }
    const uint32_t flags = symbol->getSymbolFlags();
    const int16_t type = symbol->getSubtype();
    const bool builtIn = (flags & kSymbolBuiltInFlag) != 0;
    mKind = builtIn && (type == 12 || type == 13 || type == 18) ? kFullHeight : kBase;

    // The sizes follow the default cabinet of the kind, in the plan of the
    // front view: the cabinet is in no plan yet.
    const TovelView* front = getFrontView();
    const basePlan* floor = front != nullptr ? front->getBasePlanPtr() : nullptr;
    // mKind must be settled before this call, since the lookup goes by it. The result is null
    // without a front view or a default cabinet, so each use below has a fallback.
    const cabinet* defaults = getDefaultCabinetIn(floor);
    const bool frontSymbol = symbol->isKind5();
    // The cabinet is made at least as deep as the default one. In depth line units, a symbol 26
    // deep counts as 26.5 and wins over a default of 24, while one 20 deep counts as 20.5 and the
    // default's 24 stays.
    const double symbolDepth = symbol->getDimension(1) * symbol->getScale(1) + 0.5;
    const double defaultDepth = defaults != nullptr ? defaults->getRoundedDepth() : 1.0;
    mDepthLine = pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, std::max(symbolDepth, defaultDepth)));
    // A door or drawer front does not set the width; the default cabinet does. Other symbols, and
    // fronts without a default to follow, get a cabinet two inches wider than the symbol.
    if (frontSymbol && defaults != nullptr) {
        mWidth = defaults->mWidth;
    } else {
        mWidth = toInt(symbol->getDimension(0) * symbol->getScale(0) * gLengthSubdivisions + 2.0 * gStepsPerInch);
    }
    mTopHeight = defaults != nullptr ? defaults->mTopHeight
                                     : toInt(symbol->getDimension(2) * symbol->getScale(2) * gLengthSubdivisions);
    mBottomHeight = 0;
    // A corner sink overrides the depth and width worked out above with a square of 3 by 3 feet
    // and a corner size of 2 feet; only the heights are kept.
    if ((flags & kSymbolCornerFlag) != 0) {
        const double foot = gUnitsPerFoot;
        mDepthLine = pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 3.0 * foot));
        mWidth = toInt(3.0 * foot * gLengthSubdivisions);
        mIsCorner = 1;
        mCornerSize = static_cast<float>(2.0 * foot);
    }

    if (frontSymbol) {
        if ((flags & kSymbolDrawerFlag) != 0) {
            setDrawerSymbol(symbol);
            mDrawerStyle = 2;
        } else {
            setDoorSymbol(symbol);
            mDoorStyle = 2;
        }
        buildStandardFront();
        // The door's placeholder materials settle in the plan its sizes came
        // from; without one the writer settles them once it has a plan.
        if (floor != nullptr) {
            applyDoorMaterials(*floor);
        }
    } else if (builtIn) {
        buildApplianceFront(symbol);
        // A front too low for the appliance lays out without it: the cabinet
        // keeps no symbol it does not show.
        if (!frontHoldsSymbol(symbol)) {
            // Nothing in the front points at the symbol at this stage, so without this delete it
            // would have no owner left.
            delete symbol;
        }
    } else if ((flags & kSymbolCountertopFlag) != 0) {
        buildStandardFront();
        placeCornerFixture(symbol);
    } else {
        // The sizes are already set at this point, but no front is built, so the result is a bare
        // box.
        reportInternalError(kCabinetSource, __LINE__, kCabinetSymbolUnusable);
        delete symbol;
    }
}

// Looks for the symbol in the sections of face 3, the front, by comparing pointers. A copy of the
// same symbol does not count, which suits the caller's question of whether this very object found
// an owner.
bool cabinet::frontHoldsSymbol(const baseSymbol* symbol) const
{
    const cabFaceSpec* face = getCabFace(3);
    if (face == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < face->numSections(); ++i) {
        if (face->getSectionSymbol(i) == symbol) {
            return true;
        }
    }
    return false;
}

// Makes a deep copy of the faces, symbols and subobjects. The pointers to walls and neighbouring
// cabinets are left empty on purpose of safety in the links: copying them directly would bypass
// the mNamedBy lists, and the other cabinet's destructor could not clear them.
cabinet::cabinet(const cabinet& other)
    : lobject(other), privilegedObject(other), genericLabelInfo(other), ManagedObject(other),
      DistributedObjectChild(other), FillInterface(other)
{
    initMembers();
    mIsCopy = other.mIsCopy;
    mDepthLine = other.mDepthLine;
    mPlan = other.mPlan;
    mKind = other.mKind;
    mWidth = other.mWidth;
    mTopHeight = other.mTopHeight;
    mBottomHeight = other.mBottomHeight;
    mPanelSeparation = other.mPanelSeparation;
    mOptionFlags = other.mOptionFlags;
    mMoreFlags = other.mMoreFlags;
    mLibraryFront = other.mLibraryFront;
    mSecondLibraryKind = other.mSecondLibraryKind;
    for (int side = 0; side < ALLSIDES; ++side) {
        if (const cabFaceSpec* face = other.mFaceSpecs[size_t(side)].get()) {
            // Going through setCabFace makes the copied face belong to this cabinet; a plain
            // pointer assignment would leave it with the owner it was copied with.
            setCabFace(side, new cabFaceSpec(*face));
        }
    }
    mLabelOffset[0] = other.mLabelOffset[0];
    mLabelOffset[1] = other.mLabelOffset[1];
    mShapeClass = other.mShapeClass;
    mShapeParams = other.mShapeParams;
    mCornerSize = other.mCornerSize;
    mIsCorner = other.mIsCorner;
    mBacksplashHeight = other.mBacksplashHeight;
    mLayer = other.mLayer;
    mBacksplashThickness = other.mBacksplashThickness;
    mCountertopThickness = other.mCountertopThickness;
    mCountertopOverhang = other.mCountertopOverhang;
    mToeKickHeight = other.mToeKickHeight;
    mToeKickDepth = other.mToeKickDepth;
    mFixtureOffset = other.mFixtureOffset;
    mFlatCornerWidth = other.mFlatCornerWidth;
    mMaterialNumbers = other.mMaterialNumbers;
    mFixtureSymbol.cloneFrom(other.mFixtureSymbol);
    mDoorSymbol.cloneFrom(other.mDoorSymbol);
    mDrawerSymbol.cloneFrom(other.mDrawerSymbol);
    mEndPanelSymbol.cloneFrom(other.mEndPanelSymbol);
    mDoorStyle = other.mDoorStyle;
    mDrawerStyle = other.mDrawerStyle;
    mEndPanelStyle = other.mEndPanelStyle;
    mPullKinds = other.mPullKinds;
    for (int i = 0; i < cPullCount; ++i) {
        mPullSymbols[size_t(i)].cloneFrom(other.mPullSymbols[size_t(i)]);
    }
    mPullPositions = other.mPullPositions;
    setBevelAmount(other.mBevelAmount);
    mDoorThickness = other.mDoorThickness;
    mDrawerThickness = other.mDrawerThickness;
    if (other.mSubObjects != nullptr && other.mSubObjects->size() > 0) {
        mSubObjects = other.mSubObjects->clone();
    }
    mInBlock = other.mInBlock;
    // Inside a block the stored numbers are the record of the contacts, and refreshLinkNumbers
    // leaves them alone there, so they must come from the source. Outside a block they are worked
    // out again from the pointers.
    if (mInBlock != 0) {
        mAgainstSeq = other.mAgainstSeq;
        mAgainstSide = other.mAgainstSide;
        mSideNeighbourSeq = other.mSideNeighbourSeq;
    }
    mScheduleRef = other.mScheduleRef;
    mFill = other.getFill();
    if (other.mAuxValue != nullptr) {
        mAuxValue = std::make_unique<int32_t>(*other.mAuxValue);
    }
    mListComponent = other.mListComponent;
    mLibrarySymbol = other.mLibrarySymbol;
    invalidateOutline();
}

// Having a sequence number is not enough, since another cabinet may stand in the list at that
// number. Only when the plan's entry is this very object does it count as listed; cabinets in a
// block never do.
bool cabinet::isListedInFloor() const
{
    if (mSequenceNumber < 0 || mInBlock != 0) {
        return false;
    }
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    return floor != nullptr && floor->getCabinets().getAt(mSequenceNumber) == this;
}

// The steps depend on their order. The countertop check needs the plan and the list entry, so it
// runs before detach. The cabinets that point here are then told to let go, and last this
// cabinet's own links and parts are released.
cabinet::~cabinet()
{
    // A custom countertop that rested on this base cabinet is fitted again
    // without it when the plan next needs its countertops.
    if (hasOption(kCustomCounterTop) && mKind == kBase && isListedInFloor()) {
        mPlan->getPlanPtr()->setCounterTopsDirty(true);
    }
    // It leaves its plan's list; the walls and cabinets it stood against
    // forget it; they stay.
    detach();
    // Every cabinet that names this one forgets it, whether or not this one
    // names it back: contacts found at different times, or read from a file,
    // need not point at each other, and any one left would dangle.
    for (cabinet* namer : std::vector<cabinet*>(mNamedBy)) {
        // dropLinksTo clears the namer's slots without changing mNamedBy. A cabinet that points
        // here from two slots is in the list twice, and the second call simply finds nothing left
        // to clear.
        namer->dropLinksTo(*this);
    }
    mNamedBy.clear();
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        if (auto* wall = dynamic_cast<Wall*>(mAgainstObject[size_t(side)])) {
            wall->unregisterCabinet(this);
        }
        // Emptying the slot also takes this cabinet out of the other one's mNamedBy. If the entry
        // stayed, the other cabinet's destructor would later call dropLinksTo on a deleted object.
        setAgainstSlot(size_t(side), nullptr);
    }
    for (size_t side = 0; side < size_t(SIDES); ++side) {
        setEndSlot(side, nullptr);
    }
    for (auto& face : mFaceSpecs) {
        face.reset();
    }
    mFixtureSymbol.setTarget(nullptr);
    mDoorSymbol.setTarget(nullptr);
    mDrawerSymbol.setTarget(nullptr);
    mEndPanelSymbol.setTarget(nullptr);
    for (SymbolLink& link : mPullSymbols) {
        link.setTarget(nullptr);
    }
    if (mSubObjects != nullptr) {
        mSubObjects->deleteAll();
        mSubObjects.reset();
    }
    mOutline.reset();
    mAuxValue.reset();
    // Material numbers of old files may still wait for their colour table.
    for (int16_t& number : mMaterialNumbers) {
        // The table is given the address of each number, so these requests must be gone before the
        // memory of this cabinet is.
        getClr2Matl().withdraw(&number);
    }
}

// Kind 5 gives a copy of the library front, or null if there is none; kinds 6 and 19 give a copy
// of the cabinet itself; other kinds give null. The caller owns the result.
std::unique_ptr<lobject> cabinet::makeLibrarySymbol(int32_t kind) const
{
    switch (kind) {
    case 5: return mLibraryFront ? mLibraryFront->cloneAtOrigin() : nullptr;
    case 6:
    case 19: return cloneAtOrigin();
    default: return nullptr;
    }
}

lobject* cabinet::clone() const
{
    // The exact type is compared because a derived class that does not override clone would
    // otherwise be cut down to a plain cabinet here.
    if (typeid(*this) != typeid(cabinet)) {
        return lobject::clone();
    }
    return new cabinet(*this);
}

double cabinet::getInteriorDepth() const
{
    // Takes off 0.75 inch twice, so a cabinet 24 inches deep has 22.5 inches inside. There is no
    // lower limit: a depth under 1.5 inches gives a negative result.
    return mDepthLine.getLength() - 2.0 * 0.75 * gRoundUnitsPerInch;
}

void cabinet::setMoreFlag(int bit, bool on)
{
    if (bit < 0 || bit > 7) {
        return;
    }
    const auto mask = static_cast<uint8_t>(1U << bit);
    mMoreFlags = static_cast<uint8_t>(on ? (mMoreFlags | mask) : (mMoreFlags & ~mask));
}

const cabinet* cabinet::getDefaultCabinet() const { return getDefaultCabinetIn(mPlan); }

const cabinet* cabinet::getDefaultCabinetIn(const basePlan* floor) const
{
    if (floor == nullptr) {
        return nullptr;
    }
    const auto* defaults = dynamic_cast<const cabinet*>(floor->getDefaultCabinet(mKind));
    // A default cabinet is not its own default. It gets null here, so lookups such as
    // getSeparation move on to their built-in value instead of asking the same object again.
    return defaults == this ? nullptr : defaults;
}

// Takes the first value that is set: the cabinet's own, then that of the plan's default cabinet of
// this kind, then one inch. The argument plays no part.
int32_t cabinet::getSeparation(int) const
{
    if (mPanelSeparation != kDefault16) {
        return mPanelSeparation;
    }
    if (const cabinet* defaults = getDefaultCabinet(); defaults != nullptr && defaults->mPanelSeparation != kDefault16) {
        return defaults->mPanelSeparation;
    }
    return gStepsPerInch;
}

void cabinet::setBevelAmount(int16_t value)
{
    // Tests the sign bit, so a negative value such as -5 is stored as 0. Values above three inches
    // are cut to three inches, and the copy constructor uses this setter to keep the same range.
    if ((static_cast<uint16_t>(value) & 0x8000) != 0) {
        mBevelAmount = 0;
        return;
    }
    mBevelAmount = static_cast<int16_t>(std::min<int32_t>(value, 3 * gStepsPerInch));
}

void cabinet::setShapeClass(uint8_t value)
{
    mShapeClass = value;
    validateShapeClass();
}

void cabinet::setShapeParam(int16_t value, int which)
{
    if (which < 0 || which >= 2) {
        reportCabinetCheck(__LINE__, "which < 2");
        return;
    }
    mShapeParams[size_t(which)] = value;
}

int16_t cabinet::getPullKind(int which) const
{
    if (which < 0 || which >= cPullCount) {
        reportCabinetCheck(__LINE__, "which < cPullCount");
        return 0;
    }
    return mPullKinds[size_t(which)];
}

void cabinet::setPullKind(int which, int16_t kind)
{
    if (which < 0 || which >= cPullCount) {
        reportCabinetCheck(__LINE__, "which < cPullCount");
        return;
    }
    mPullKinds[size_t(which)] = kind;
}

int16_t cabinet::getPullPosition(int which) const
{
    if (which < 0 || which >= cPullPosCount) {
        reportCabinetCheck(__LINE__, "which < cPullPosCount");
        return kDefault16;
    }
    return mPullPositions[size_t(which)];
}

void cabinet::setPullPosition(int which, int16_t position)
{
    if (which < 0 || which >= cPullPosCount) {
        reportCabinetCheck(__LINE__, "which < cPullPosCount");
        return;
    }
    mPullPositions[size_t(which)] = position;
}

// The label is kept as an offset from the start of the depth line, so it moves along with the
// cabinet. A label at (110, 45) with the start at (100, 50) is stored as (10, -5); with the start
// at (200, 50) it then reads as (210, 45).
Location2 cabinet::getLabelPosition() const
{
    const Location2& start = mDepthLine.getStart();
    return Location2(start.x + mLabelOffset[0], start.y + mLabelOffset[1]);
}

void cabinet::setLabelPosition(const Location2& position)
{
    const Location2& start = mDepthLine.getStart();
    mLabelOffset[0] = position.x - start.x;
    mLabelOffset[1] = position.y - start.y;
}

void cabinet::setAuxValue(int32_t value)
{
    if (mAuxValue == nullptr) {
        mAuxValue = std::make_unique<int32_t>(value);
    } else {
        *mAuxValue = value;
    }
}

int16_t cabinet::getMaterialNumber(int32_t part) const
{
    if (part < 0 || part >= cabNumberOfMaterials) {
        return kDefaultMaterial;
    }
    // A cabinet of a single material answers slot 1 for each valid part. The setter writes to the
    // same slot, so the other slots keep their numbers for when the option is turned off.
    return mMaterialNumbers[isSingleMaterial() ? 1 : size_t(part)];
}

void cabinet::setMaterialNumber(int32_t part, int16_t number)
{
    if (part < 0 || part >= cabNumberOfMaterials) {
        reportCabinetCheck(__LINE__, "which >= 0 && which < cabNumberOfMaterials");
        return;
    }
    mMaterialNumbers[isSingleMaterial() ? 1 : size_t(part)] = number;
}

baseSymbol* cabinet::getFixtureSymbol() const
{
    // The cast is not checked at run time. It relies on the link holding nothing but a baseSymbol,
    // which the type of the setter's argument ensures; the other symbol getters work the same way.
    return static_cast<baseSymbol*>(mFixtureSymbol.getTarget());
}

void cabinet::setFixtureSymbol(baseSymbol* symbol)
{
    mFixtureSymbol.setTarget(symbol);
}

baseSymbol* cabinet::getDoorSymbol() const
{
    return static_cast<baseSymbol*>(mDoorSymbol.getTarget());
}

void cabinet::setDoorSymbol(baseSymbol* symbol)
{
    mDoorSymbol.setTarget(symbol);
}

baseSymbol* cabinet::getDrawerSymbol() const
{
    return static_cast<baseSymbol*>(mDrawerSymbol.getTarget());
}

void cabinet::setDrawerSymbol(baseSymbol* symbol)
{
    mDrawerSymbol.setTarget(symbol);
}

baseSymbol* cabinet::getEndPanelSymbol() const
{
    return static_cast<baseSymbol*>(mEndPanelSymbol.getTarget());
}

void cabinet::setEndPanelSymbol(baseSymbol* symbol)
{
    mEndPanelSymbol.setTarget(symbol);
}

baseSymbol* cabinet::getPullSymbol(int which) const
{
    if (which < 0 || which >= cPullCount) {
        reportCabinetCheck(__LINE__, "which < cPullCount");
        return nullptr;
    }
    return static_cast<baseSymbol*>(mPullSymbols[size_t(which)].getTarget());
}

void cabinet::setPullSymbol(int which, baseSymbol* symbol)
{
    if (which < 0 || which >= cPullCount) {
        reportCabinetCheck(__LINE__, "which < cPullCount");
        // The caller has handed the symbol over, so it is deleted even when there is no slot for
        // it. setCabFace treats a face for a bad side in the same way.
        delete symbol;
        return;
    }
    mPullSymbols[size_t(which)].setTarget(symbol);
}

cabFaceSpec* cabinet::getCabFace(int which) const
{
    if (which < 0 || which >= ALLSIDES) {
        reportCabinetCheck(__LINE__, "which < ALLSIDES");
        return nullptr;
    }
    return mFaceSpecs[size_t(which)].get();
}

void cabinet::setCabFace(int which, cabFaceSpec* face)
{
    if (which < 0 || which >= ALLSIDES) {
        reportCabinetCheck(__LINE__, "which < ALLSIDES");
        delete face;
        return;
    }
    // Without this test, reset would delete the old face, which is the same object, and leave the
    // side holding a pointer to freed memory.
    if (mFaceSpecs[size_t(which)].get() == face) {
        // Installing the face the side already has keeps it.
        return;
    }
    mFaceSpecs[size_t(which)].reset(face);
    if (face != nullptr) {
        face->setOwnerCabinet(this);
        face->adoptSections();
    }
}

cabFaceSpec& cabinet::getOrMakeCabFace(int which)
{
    // A reference has to be returned, so a side out of range is not reported but answered with the
    // last side's face, which is made if it is missing.
    const int side = which >= 0 && which < ALLSIDES ? which : ALLSIDES - 1;
    if (mFaceSpecs[size_t(side)] == nullptr) {
        setCabFace(side, new cabFaceSpec(this));
    }
    return *mFaceSpecs[size_t(side)];
}

// Takes over the new list and drops the old one. The array holds plain pointers, so its objects
// are deleted first. Passing null empties the cabinet and sets mHasSubObjects to 0.
void cabinet::setSubObjects(std::unique_ptr<SparsePtrArray<lobject*>> objects)
{
    if (mSubObjects != nullptr) {
        mSubObjects->deleteAll();
    }
    mSubObjects = std::move(objects);
    mHasSubObjects = mSubObjects != nullptr ? 1 : 0;
}

int32_t cabinet::getAgainstSeq(int16_t side) const
{
    if (side < 0 || side >= ALLSIDES) {
        reportCabinetCheck(__LINE__, "which < ALLSIDES");
        return -1;
    }
    return mAgainstSeq[size_t(side)];
}

void cabinet::setAgainstSeq(int16_t side, int32_t value)
{
    if (side < 0 || side >= ALLSIDES) {
        reportCabinetCheck(__LINE__, "which < ALLSIDES");
        return;
    }
    mAgainstSeq[size_t(side)] = value;
}

cabinet* cabinet::getSideNeighbour(int16_t side) const
{
    if (side < 0 || side >= SIDES) {
        reportCabinetCheck(__LINE__, "side < SIDES");
        return nullptr;
    }
    return mSideNeighbour[size_t(side)];
}

// Sets the link in one direction only: the neighbour learns through mNamedBy that it is named, but
// its own side slot is not changed. Joining two cabinets both ways takes a call on each.
void cabinet::setSideNeighbour(int16_t side, cabinet* neighbour)
{
    if (side < 0 || side >= SIDES) {
        reportCabinetCheck(__LINE__, "side < SIDES");
        return;
    }
    // The outline's ends follow what is joined there.
    invalidateOutline();
    setEndSlot(size_t(side), neighbour);
}

// Changes one contact slot and keeps the other cabinet's mNamedBy in step. Walls and cabinets
// share these slots, and the bit for a side is set exactly while it holds a cabinet. The old
// object is touched only if its bit is set, so a wall pointer is replaced without being followed.
void cabinet::setAgainstSlot(size_t side, lobject* object)
{
    lobject*& slot = mAgainstObject[side];
    if (slot == object) {
        return;
    }
    const auto bit = uint8_t(1U << side);
    if ((mAgainstCabinetBits & bit) != 0) {
        static_cast<cabinet*>(slot)->forgetNamer(this);
        mAgainstCabinetBits = uint8_t(mAgainstCabinetBits & ~bit);
    }
    slot = object;
    if (auto* now = dynamic_cast<cabinet*>(object)) {
        now->mNamedBy.push_back(this);
        mAgainstCabinetBits = uint8_t(mAgainstCabinetBits | bit);
    }
}

void cabinet::setEndSlot(size_t side, cabinet* neighbour)
{
    cabinet*& slot = mSideNeighbour[side];
    if (slot == neighbour) {
        return;
    }
    if (slot != nullptr) {
        slot->forgetNamer(this);
    }
    slot = neighbour;
    if (neighbour != nullptr) {
        // One entry is added for each slot, not for each cabinet. If A names B both as a contact
        // and as an end neighbour, B's list holds A twice, and clearing one of the slots leaves
        // the other entry in place.
        neighbour->mNamedBy.push_back(this);
    }
}

void cabinet::forgetNamer(const cabinet* namer)
{
    const auto at = std::find(mNamedBy.begin(), mNamedBy.end(), namer);
    if (at != mNamedBy.end()) {
        // Removes a single entry, matching the one slot that was just cleared. Removing them all
        // would lose track of a second slot that still points here.
        mNamedBy.erase(at);
    }
}

// Called by the destructor of the cabinet that is going away. It writes the slots directly rather
// than through the setters, because the other cabinet clears its whole mNamedBy itself once the
// calls are done.
void cabinet::dropLinksTo(const cabinet& gone)
{
    for (size_t side = 0; side < size_t(ALLSIDES); ++side) {
        if (mAgainstObject[side] == &gone) {
            mAgainstObject[side] = nullptr;
            // The bit has to go together with the pointer: if it stayed set, the next
            // setAgainstSlot for this side would call forgetNamer through a null pointer.
            mAgainstCabinetBits = uint8_t(mAgainstCabinetBits & ~(1U << side));
            invalidateOutline();
        }
    }
    for (cabinet*& slot : mSideNeighbour) {
        if (slot == &gone) {
            slot = nullptr;
            invalidateOutline();
        }
    }
}

int32_t cabinet::getSideNeighbourSeq(int16_t side) const
{
    return side >= 0 && side < SIDES ? mSideNeighbourSeq[size_t(side)] : -1;
}

// Turns the pointers into numbers, with -1 for nothing there. Cabinets in a block keep the numbers
// they have.
void cabinet::refreshLinkNumbers()
{
    if (mInBlock != 0) {
        return;
    }
    for (size_t side = 0; side < size_t(ALLSIDES); ++side) {
        mAgainstSeq[side] = -1;
        if (const auto* wall = dynamic_cast<const Wall*>(mAgainstObject[side])) {
            mAgainstSeq[side] = wall->getPlanIndex();
        } else if (const auto* other = dynamic_cast<const cabinet*>(mAgainstObject[side])) {
            // Walls and cabinets share this field, and the offset tells them apart: wall 7 is
            // stored as 7, cabinet 7 as 10007. This needs wall indexes to stay below 10000. The
            // neighbour numbers below carry no offset, as those slots hold only cabinets.
            mAgainstSeq[side] = kCabinetAgainstOffset + other->getSequenceNumber();
        }
    }
    for (size_t side = 0; side < size_t(SIDES); ++side) {
        mSideNeighbourSeq[side] = mSideNeighbour[side] != nullptr ? mSideNeighbour[side]->getSequenceNumber() : -1;
    }
}

void cabinet::getSideEndPoints(int16_t side, bool reversed, Location2& first, Location2& second) const
{
    // n, the left normal of the depth direction, points to side 0.
    const Vector2 d = getFrontDirection();
    const double half = mWidth * gFineIncrement / 2.0;
    const double depth = mDepthLine.getLength();
    const Location2 back = mDepthLine.getStart();
    const Location2 front(back.x + d.dx * depth, back.y + d.dy * depth);
    const double nx = -d.dy * half;
    const double ny = d.dx * half;
    const Location2 backRight(back.x + nx, back.y + ny);
    const Location2 backLeft(back.x - nx, back.y - ny);
    const Location2 frontRight(front.x + nx, front.y + ny);
    const Location2 frontLeft(front.x - nx, front.y - ny);
    // The sides run round the box in one direction, each starting where the one before it ended:
    // 0, 3, 1, then 2, the back. For a width and depth of 24, with the back at the origin and the
    // front toward negative y, side 0 goes from (12, 0) to (12, -24) and side 3 from there to
    // (-12, -24). fitToWallLine depends on which end comes first.
    switch (side) {
    case 0:
        first = backRight;
        second = frontRight;
        break;
    case 1:
        first = frontLeft;
        second = backLeft;
        break;
    case 3:
        first = frontRight;
        second = frontLeft;
        break;
    default:
        first = backLeft;
        second = backRight;
        break;
    }
    if (reversed) {
        std::swap(first, second);
    }
}

Location2 cabinet::getSidePoint(int16_t side) const
{
    Location2 first;
    Location2 second;
    getSideEndPoints(side, false, first, second);
    return first;
}

// Projects the corners of the footprint onto the direction and takes the spread. A box 24 wide and
// 12 deep measures 24 along its width and about 25.5 at 45 degrees. The direction must have length
// 1 for the result to be a distance.
double cabinet::getExtentAlong(const Vector2& direction) const
{
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const Location2& corner : getFootprint()) {
        const double t = corner.x * direction.dx + corner.y * direction.dy;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return high - low;
}

// Finds which side lies along a wall line, or 4 if none does. Only parallel and square positions
// fit, within a small tolerance on the direction. range receives the stretch of the line the
// cabinet covers, measured from the line's start; it is filled only once direction and distance
// have passed, so it means nothing when the answer is 4.
int16_t cabinet::fitToWallLine(const pvector& line, double tolerance, double range[2]) const
{
    constexpr double kDirectionTolerance = 0.0001;
    const Vector2 d = getFrontDirection();
    const Vector2 l = line.getDirection(STARTV);
    auto same = [&](double x, double y) {
        return std::fabs(d.dx - x) < kDirectionTolerance && std::fabs(d.dy - y) < kDirectionTolerance;
    };
    int16_t side = 4;
    // Example with the line running along positive x and the room below it: a cabinet whose depth
    // direction is (0, -1) has its back to the wall and matches side 2, while one facing along the
    // line, (1, 0), touches it with side 0.
    if (same(l.dx, l.dy)) {
        side = 0;
    } else if (same(-l.dx, -l.dy)) {
        side = 1;
    } else if (same(-l.dy, l.dx)) {
        side = 3;
    } else if (same(l.dy, -l.dx)) {
        side = 2;
    } else {
        return 4;
    }
    // The line's signed distance, positive on its right: into the room.
    const Location2 point = getSidePoint(side);
    const Location2& start = line.getStart();
    const double distance = (start.y - point.y) * l.dx - (start.x - point.x) * l.dy;
    // The side may stand up to the tolerance away from the line on the room side, or less than one
    // unit behind it.
    if (distance > tolerance || distance <= -1.0) {
        return 4;
    }
    range[0] = line.distanceAlong(STARTV, point);
    // The first point of the chosen side is the one met first along the line, so adding the extent
    // gives the far end. A cabinet starting at 30 and 24 wide covers 30 to 54.
    range[1] = range[0] + getExtentAlong(l);
    // Rejects a cabinet that starts beyond the end of the line or ends at or before its start. One
    // that overlaps the line only in part still fits, and its range may reach past either end.
    if (line.getLength() < range[0] || range[1] <= 0.0) {
        return 4;
    }
    return side;
}

lobject* cabinet::getNearWall(int16_t side) const
{
    return side >= 0 && side < ALLSIDES ? mAgainstObject[size_t(side)] : nullptr;
}

void cabinet::setNearWall(int16_t side, lobject* wall)
{
    if (side < 0 || side >= ALLSIDES) {
        return;
    }
    const bool hadOne = mAgainstObject[size_t(side)] != nullptr;
    if (mAgainstObject[size_t(side)] != wall) {
        invalidateOutline();
    }
    setAgainstSlot(size_t(side), wall);
    // update runs only when the side goes from free to occupied or back. Replacing one wall by
    // another just invalidates the outline.
    if (hadOne != (wall != nullptr)) {
        update();
    }
}

void cabinet::setFacingSide(int16_t wallSide, int16_t which)
{
    VIX_ASSERT(which < ALLSIDES);
    if (which >= 0 && which < ALLSIDES) {
        mAgainstSide[size_t(which)] = wallSide;
    }
}

int16_t cabinet::getFacingSide(int16_t side) const
{
    // A side out of range gives 0, which is also a real side number, so the answer cannot be used
    // to tell whether the argument was valid.
    return side >= 0 && side < ALLSIDES ? mAgainstSide[size_t(side)] : 0;
}

// Gives the four corners in the order back, front, front, back, starting on the side 1 edge. That
// is the opposite way round from getCrossSection, which starts at the back corner of side 0.
std::vector<Location2> cabinet::getFootprint() const
{
    const double half = mWidth * gFineIncrement * 0.5;
    const Location2 back = mDepthLine.getStart();
    const Location2 front = mDepthLine.getEndPoint(ENDV);
    const Vector2& depth = mDepthLine.getVector();
    // Sideways, to the right of the depth direction.
    const double sx = depth.dy * half;
    const double sy = -depth.dx * half;
    return {{back.x + sx, back.y + sy}, {front.x + sx, front.y + sy}, {front.x - sx, front.y - sy},
            {back.x - sx, back.y - sy}};
}

// Appends four edges as pairs of points, so each corner appears twice and the answer is 8, not 4.
// Points already in the vector are kept. The height and the list of objects are not used.
int32_t cabinet::getCrossSection(int32_t, std::vector<Location2>& points, std::span<lobject* const>) const
{
    // A plain box has the same outline at every height. Seen from the front,
    // side 0 is the right side, then the front, the left side and the back.
    const Location2 back = mDepthLine.getStart();
    const Vector2& d = mDepthLine.getVector();
    const double depth = mDepthLine.getLength();
    const double half = mWidth * gFineIncrement / 2.0;
    const double nx = -d.dy;
    const double ny = d.dx;
    const Location2 front(back.x + d.dx * depth, back.y + d.dy * depth);
    const Location2 backRight(back.x + nx * half, back.y + ny * half);
    const Location2 backLeft(back.x - nx * half, back.y - ny * half);
    const Location2 frontRight(front.x + nx * half, front.y + ny * half);
    const Location2 frontLeft(front.x - nx * half, front.y - ny * half);
    const Location2 outline[] = {backRight, frontRight, frontRight, frontLeft,
                                 frontLeft, backLeft,   backLeft,   backRight};
    points.insert(points.end(), std::begin(outline), std::end(outline));
    return static_cast<int32_t>(std::size(outline));
}
