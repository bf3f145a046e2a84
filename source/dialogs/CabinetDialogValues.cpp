/*
 * Holds the values of the cabinet dialog and tries every edit on a clone, so the real object stays
 * untouched until apply. The constructor measures the free room beside the object once; editWidth
 * uses it as a limit, and apply uses it to decide whether the object must shift. Each edit method
 * returns the value that now holds, which is the old one if the input was refused. Lengths are
 * kept as whole dialog steps and turned back into model units with gFineIncrement where needed.
 */
#include "dialogs/CabinetDialogValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cabinets/cabinet.h"
#include "foundation/Units.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sprinklerObject.h"

namespace {

// Room beside the object is measured up to 800 inches.
constexpr double kMostRoomInches = 800.0;

// Rounds to the nearest step, with halves going away from zero, rather than cutting off.
int32_t dialogSteps(double modelUnits)
{
    return static_cast<int32_t>(std::lround(modelUnits * gLengthSubdivisions));
}

constexpr double kCabinetDialogFullTurn = 2.0 * std::numbers::pi;

// The placed symbol of an object, null for an object without one.
baseSymbol* placedSymbolOf(cabinet& object)
{
    auto* placed = dynamic_cast<SymbolObject*>(&object);
    return placed != nullptr ? placed->getLinkedSymbol() : nullptr;
}

} // namespace

CabinetDialogValues::CabinetDialogValues(cabinet& object) : mCopy(static_cast<cabinet*>(object.clone()))
{
    mOpeningWidth = object.getWidth();
    lobject* objects[4];
    double gaps[4];
    int16_t sides[4];
    object.findAgainstObjects(objects, gaps, sides);
    const double most = kMostRoomInches * gUnitsPerInch;
    // Entry 0 is the right side and entry 1 the left. The cap bounds the gap before it is turned
    // into a whole number.
    mRightGap = dialogSteps(std::min(gaps[0], most));
    mLeftGap = dialogSteps(std::min(gaps[1], most));
    // The widest the object can get between its neighbours: a width of 960 with gaps of 320 and
    // 160 gives 1440.
    mFreeSpan = object.getWidth() + mRightGap + mLeftGap;
    // Set on the clone explicitly, because sizeFieldsEnabled asks the clone and not the object.
    mCopy->setInBlock(object.isInBlock());
    mLocked = object.getManufacturerFlag();
    if (const auto* head = dynamic_cast<const sprinklerObject*>(placedSymbolOf(object))) {
        mSprinkler = true;
        // A stored 0 waters a full circle.
        const double degrees = head->getSprayArc();
        // Stored in degrees, held here in radians: 90 becomes about 1.571. apply converts back.
        mSprayAngle = degrees == 0.0 ? kCabinetDialogFullTurn : degrees * std::numbers::pi / 180.0;
        mSprayAngle = std::clamp(mSprayAngle, 0.0, kCabinetDialogFullTurn);
        mSprayRadius = head->getSprayRadius();
    }
    readWorkingValues();
}

CabinetDialogValues::~CabinetDialogValues() = default;

void CabinetDialogValues::readWorkingValues()
{
    // The bottom has to be read first, as the height is the top less the bottom.
    mFloorToBottom = mCopy->getBottomHeight();
    mHeight = mCopy->getTopHeight() - mFloorToBottom;
    mWidth = mCopy->getWidth();
    mDepth = dialogSteps(mCopy->getDepthLine().getLength());
}

int32_t CabinetDialogValues::editHeight(int32_t value, bool readable)
{
    // Unreadable, negative or unchanged input leaves the clone alone. A 0 gets through and is
    // raised to 1 by the clamp. The bottom stays in place and the top moves.
    if (!readable || value < 0 || value == mHeight) {
        return mHeight;
    }
    mHeight = std::clamp(value, 1, gUseMetric != 0 ? 30050 : 30912);
    mCopy->setTopAndBottom(mHeight + mFloorToBottom, mFloorToBottom);
    return mHeight;
}

int32_t CabinetDialogValues::editFloorToBottom(int32_t value, bool readable)
{
    // Negative values are allowed here, down to -8000. The height is kept, so the top moves along:
    // with a height of 100, raising the bottom from 0 to 50 puts the top at 150.
    if (!readable || value == mFloorToBottom) {
        return mFloorToBottom;
    }
    mFloorToBottom = std::clamp(value, -8000, gUseMetric != 0 ? 30000 : 30880);
    mCopy->setTopAndBottom(mHeight + mFloorToBottom, mFloorToBottom);
    return mFloorToBottom;
}

int32_t CabinetDialogValues::editWidth(int32_t value, bool readable)
{
    if (!readable || value < 0 || value == mWidth) {
        return mWidth;
    }
    const auto [low, high] = mCopy->getWidthLimits();
    const int32_t most = std::min(dialogSteps(high), mFreeSpan);
    // The lower limit is itself held to the upper one, since std::clamp needs its bounds in order.
    // With limits of 300 to 2000 but a free span of 250, both bounds become 250.
    mWidth = std::clamp(value, std::min(dialogSteps(low), most), most);
    mCopy->resizeWidth(mWidth);
    return mWidth;
}

int32_t CabinetDialogValues::editDepth(int32_t value, bool readable)
{
    if (!readable || value < 0 || value == mDepth) {
        return mDepth;
    }
    const auto [low, high] = mCopy->getDepthLimits();
    // The upper limit is raised to the lower one if need be, again to keep the bounds in order.
    // Free room beside the object plays no part in the depth.
    mDepth = std::clamp(value, dialogSteps(low), std::max(dialogSteps(low), dialogSteps(high)));
    mCopy->resizeDepth(mDepth * gFineIncrement);
    return mDepth;
}

bool CabinetDialogValues::sizeFieldsEnabled() const
{
    return !mCopy->isInBlock();
}

bool CabinetDialogValues::getFollows() const
{
    return (mCopy->getCabinetFlags() & cabinet::kFollowsSurroundings) != 0;
}

void CabinetDialogValues::setFollows(bool follows)
{
    // The bit is cleared first and then set if wanted, so the other flags pass through unchanged.
    const uint32_t flags = mCopy->getCabinetFlags() & ~cabinet::kFollowsSurroundings;
    mCopy->setCabinetFlags(follows ? flags | cabinet::kFollowsSurroundings : flags);
}

bool CabinetDialogValues::hasSymbol() const
{
    return placedSymbolOf(*mCopy) != nullptr;
}

bool CabinetDialogValues::getReversed() const
{
    const baseSymbol* symbol = placedSymbolOf(*mCopy);
    return symbol != nullptr && (symbol->getSymbolFlags() & baseSymbol::kMirrored) != 0;
}

void CabinetDialogValues::setReversed(bool reversed)
{
    if (baseSymbol* symbol = placedSymbolOf(*mCopy)) {
        if (reversed) {
            symbol->setFlags(baseSymbol::kMirrored);
        } else {
            symbol->clearFlags(baseSymbol::kMirrored);
        }
    }
}

void CabinetDialogValues::resetToSymbolSize()
{
    baseSymbol* symbol = placedSymbolOf(*mCopy);
    if (symbol == nullptr) {
        return;
    }
    // The scales go back to 1 before the dimensions are read below. Axis 2 gives the height, 0 the
    // width and 1 the depth.
    for (int axis = 0; axis < 3; ++axis) {
        symbol->setScale(axis, 1.0);
    }
    mCopy->invalidateOutline();
    mCopy->setTopHeight(mFloorToBottom + dialogSteps(symbol->getDimension(2)));
    mCopy->setWidth(dialogSteps(symbol->getDimension(0)));
    mCopy->setDepthIu(dialogSteps(symbol->getDimension(1)));
    // Reads the fields back from the clone, so they show what it actually took on.
    readWorkingValues();
}

void CabinetDialogValues::setSprayAngle(double radians)
{
    mSprayAngle = std::clamp(radians, 0.0, kCabinetDialogFullTurn);
}

void CabinetDialogValues::apply(cabinet& object) const
{
    object.invalidateOutline();
    object.setTopAndBottom(mCopy->getTopHeight(), mCopy->getBottomHeight());
    object.resizeDepth(mCopy->getDepthLine().getLength());
    const uint32_t follow = cabinet::kFollowsSurroundings;
    // Only the follow bit is taken from the clone; the object's other flags stay its own.
    object.setCabinetFlags((object.getCabinetFlags() & ~follow) | (mCopy->getCabinetFlags() & follow));
    object.resizeWidth(mCopy->getWidth());
    object.updateFaces(3);
    if (baseSymbol* symbol = placedSymbolOf(object)) {
        if (getReversed()) {
            symbol->setFlags(baseSymbol::kMirrored);
        } else {
            symbol->clearFlags(baseSymbol::kMirrored);
        }
        if (auto* head = dynamic_cast<sprinklerObject*>(symbol); head != nullptr && mSprinkler) {
            head->setSprayArc(mSprayAngle * 180.0 / std::numbers::pi);
            head->setSprayRadius(mSprayRadius);
        }
    }
    for (int16_t side = 0; side < cabinet::SIDES; ++side) {
        if (cabinet* neighbour = object.getSideNeighbour(side)) {
            neighbour->invalidateOutline();
        }
    }
    const int32_t change = object.getWidth() - mOpeningWidth;
    // The object is shifted only if its width changed and it stood directly against something on
    // at least one side at opening.
    if ((mRightGap != 0 && mLeftGap != 0) || change == 0) {
        return;
    }
    // Half the change, halves to even.
    const int32_t h = static_cast<int32_t>(std::nearbyint(change / 2.0));
    double shift = 0.0;
    // Half the growth is reckoned for each side, and a side with less room pushes the object the
    // other way. Growing by 40 with gaps of 0 right and 100 left gives h = 20 and a shift of 20 to
    // the left. With the gaps swapped, it is 20 to the right. A narrower object has h of 0 or less
    // and, with gaps of 0 or more, stays put.
    if (mRightGap < h) {
        shift = h - mRightGap;
    } else if (mLeftGap >= h) {
        return;
    } else {
        shift = -(h - mLeftGap);
    }
    // Side 1 is the left, as in the gaps, so a negative shift moves the object to the right.
    const Vector2 towardsLeft = object.getSideNormal(1);
    const double distance = shift * gFineIncrement;
    object.move(Location3(towardsLeft.dx * distance, towardsLeft.dy * distance, 0.0));
}
