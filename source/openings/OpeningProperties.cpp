// The generic properties every door, window and mulled unit shares (0 to
// 36): sizes, arch, lites, trim, rough openings, flags and the library
// symbol, read and set by number, and copied from another opening of the
// same kind.
#include <cmath>
#include <cstdint>
#include <memory>

#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

namespace {

// Each property number is turned into calls on the opening's own accessors: flagBit picks out the
// on/off properties first, and a switch handles the rest. Reading and writing share that layout,
// and copyGenericProperties builds on both, reading a value from two openings and writing it only
// where they differ. Writes by number stop at a locked layer, and a new width must also pass
// setWidthWithinSpan. Since one property can move another, copying runs in rising order and
// rescales the symbol last.
constexpr int32_t kLastOpeningProperty = 36;
// The names of properties 0 to 36, eight to a string.
constexpr int32_t kOpeningPropertyStrings = 2660;
// A width that misses the free span of its wall.
constexpr int kWidthMissesSpan = 272008310;
constexpr long long kUnknownPropertyRead = 314007950;
constexpr long long kUnknownPropertySet = 314007951;
// The wall number a bay, bow or bump-out window's walls answer.
constexpr int32_t kUnitWallNumber = 10000;
// The option bits the properties reach.
constexpr uint32_t kArchReflected = 0x200;
constexpr uint32_t kRecessed = 0x100;
// Counts only together with kRecessed; the read masks it out when kRecessed is clear.
constexpr uint32_t kRecessedFurther = 0x40;
constexpr uint32_t kInteriorLintel = 0x80000;
constexpr uint32_t kExteriorLintel = 0x100000;
// A mulled unit of doors.
constexpr uint32_t kUnitOfDoors = 0x40000000;

// Gives 0 for a property that is not a plain on/off bit, and both callers take that as the signal
// to go on to their own switch. A new flag property therefore needs just a case here.
uint32_t flagBit(int32_t index)
{
    switch (index) {
    case 5:
        return kArchReflected;
    case 17:
        return kInteriorLintel;
    case 18:
        return kExteriorLintel;
    case 23:
        return opening::kInteriorCasingSuppressed;
    case 24:
        return opening::kExteriorCasingSuppressed;
    case 31:
        return mullOpening::kOneHoleFlag;
    case 32:
        return mullOpening::kOneLabelFlag;
    case 33:
        return opening::kLabelSuppressedFlag;
    default:
        return 0;
    }
}

// Doors, and units of doors, go with doors; windows and units of windows
// with windows; a hatch with hatches.
int kindGroup(const opening& object)
{
    switch (object.which()) {
    case 9:
        return 1;
    case 10:
        return 2;
    case 55:
        return (object.getStateFlags() & kUnitOfDoors) != 0 ? 1 : 2;
    case 28:
        return 3;
    // Group 0 never matches, not even another 0, because copyGenericProperties turns it away
    // before comparing groups.
    default:
        return 0;
    }
}

} // namespace

// Doors, windows and mulled units get 37 entries, one for each number from 0 to 36. A hatch gets
// null, although kindGroup gives it a group for copying.
GenPropList* opening::getGenericPropertyList(edit& controller)
{
    if (which() != 9 && which() != 10 && which() != 55) {
        return nullptr;
    }
    return buildGenPropList(&controller, kOpeningPropertyStrings, kLastOpeningProperty + 1, nullptr);
}

// The value is reset first, so after an unknown number it holds a default GenProp and not what the
// caller passed in.
void opening::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    value = GenProp();
    if (index < 0 || index > kLastOpeningProperty) {
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownPropertyRead);
        return;
    }
    if (const uint32_t bit = flagBit(index)) {
        value.setLong((getStateFlags() & bit) != 0 ? 1 : 0);
        return;
    }
    const auto* window = dynamic_cast<const nwindow*>(this);
    switch (index) {
    case 0:
        // The width is a real length while the property counts steps of gFineIncrement, so the
        // quotient is rounded, not cut: 575.9999 reads as 576. The heights are already held in
        // such steps and need no conversion.
        value.setLong(static_cast<int32_t>(std::rint(getWidth() / gFineIncrement)));
        break;
    case 1:
        value.setLong(getTopHeight() - getBottomHeight());
        break;
    case 2:
        value.setLong(getTopHeight());
        break;
    case 3:
        value.setLong(getArchType());
        break;
    case 4:
        value.setLong(getArchHeight());
        break;
    case 6:
        value.setLong(window != nullptr ? window->getLitesAcross() + 1 : 0);
        break;
    case 7:
        value.setLong(window != nullptr ? window->getLitesVertical() + 1 : 0);
        break;
    case 8:
        value.setLong(window != nullptr ? window->getRayMullionCount() : 0);
        break;
    case 9:
    case 10: {
        // Both numbers answer the same pair of bits. Flags of 0x140 read as 320, 0x100 as 256, and
        // 0x40 alone as 0.
        const uint32_t flags = getStateFlags();
        value.setLong(static_cast<int32_t>((flags & kRecessed) != 0 ? flags & (kRecessed | kRecessedFurther)
                                                                    : flags & kRecessed));
        break;
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        value.setLong(getSize(index - 11));
        break;
    case 19:
    case 20:
        value.setLong(getLintelExtension(index - 19));
        break;
    case 21:
        value.setLong(getSideGap());
        break;
    case 22:
        value.setLong(getTopGap());
        break;
    case 36:
        value.setLong(getBottomGap());
        break;
    case 25:
    case 26:
        value.setLong(getCasingMaterial(index - 25));
        break;
    case 27:
        value.setLong(getGlassMaterial());
        break;
    case 28:
        value.setLong(getMuntinWidth());
        break;
    case 29:
        value.setLong(getSide() == 0 || getSide() == 1 ? 1 : 0);
        break;
    case 30:
        value.setLong(which() == 55 ? 1 : 0);
        break;
    case 34:
        value.setLong(getOpeningSymbol() != nullptr ? cabinet::librarySymbolId(*getOpeningSymbol()) : -1);
        break;
    case 35: {
        // A wall owned by another opening answers kUnitWallNumber before any floor is asked.
        // Otherwise the answer is the wall's index in its floor's list, with -1 for no wall or no
        // floor.
        const Wall* wall = getWall();
        if (wall == nullptr) {
            value.setLong(-1);
        } else if (dynamic_cast<const opening*>(wall->getOwner()) != nullptr) {
            value.setLong(kUnitWallNumber);
        } else {
            plan* floor = wall->getFloor();
            value.setLong(floor != nullptr ? floor->getWalls().indexOf(wall) : -1);
        }
        break;
    }
    default:
        break;
    }
}

// Without a wall or a plan there is nothing to ask, and the opening counts as unlocked. A locked
// layer under the symbol is enough to hold the opening, even when the opening's own layer is free.
bool opening::isOnLockedLayer() const
{
    const Wall* wall = getWall();
    const basePlan* where = wall != nullptr ? wall->getPlan() : nullptr;
    if (where == nullptr) {
        return false;
    }
    if (where->isLayerLocked(getEffectiveLayerId())) {
        return true;
    }
    const baseSymbol* symbol = getOpeningSymbol();
    return symbol != nullptr && where->isLayerLocked(symbol->getEffectiveLayerId());
}

// A locked opening is left alone without a message or a result, so a caller that must know has to
// read the value back. The lock is tested before the flags and so covers the on/off properties
// too.
void opening::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    if (index < 0 || index > kLastOpeningProperty) {
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownPropertySet);
        return;
    }
    if (isOnLockedLayer()) {
        return;
    }
    // A value of another type counts as 0, which clears a flag.
    const int32_t number = value.getType() == gpLONG ? value.getLong() : 0;
    if (const uint32_t bit = flagBit(index)) {
        setStateFlags(bit, number != 0);
        return;
    }
    auto* window = dynamic_cast<nwindow*>(this);
    switch (index) {
    case 0:
        // The result is not used here: a width that does not fit leaves the old one standing, and
        // the user has already been told.
        setWidthWithinSpan(number * gFineIncrement);
        break;
    case 1:
        // A door keeps its bottom and moves its head; the others keep the head and move the
        // bottom. A window from 34 to 82 given a height of 60 ends up from 22 to 82.
        if (which() == 9) {
            setTopHeight(getBottomHeight() + number);
        } else {
            setBottomHeight(getTopHeight() - number);
        }
        break;
    case 2: {
        // The height must be taken before the top moves, because the whole opening is shifted.
        // From 34 to 82, a new top of 90 keeps the height of 48 and puts the bottom at 42.
        const int32_t height = getTopHeight() - getBottomHeight();
        setTopHeight(number);
        setBottomHeight(number - height);
        break;
    }
    case 3:
        setArchType(static_cast<uint8_t>(number));
        break;
    case 4:
        setArchHeight(static_cast<int16_t>(number));
        break;
    case 6:
        if (window != nullptr) {
            window->setLitesAcross(static_cast<int16_t>(number));
        }
        break;
    case 7:
        if (window != nullptr) {
            window->setLitesVertical(static_cast<int16_t>(number));
        }
        break;
    case 8:
        if (window != nullptr) {
            window->setRayMullionCount(static_cast<int16_t>(number));
        }
        break;
    case 9:
    case 10: {
        // 320 sets both bits and 256 sets the first and clears the second. 0 clears the first but
        // leaves the second stored, where a read no longer shows it.
        setStateFlags(kRecessed, (number & int32_t(kRecessed)) != 0);
        if ((number & int32_t(kRecessed)) != 0) {
            setStateFlags(kRecessedFurther, (number & int32_t(kRecessedFurther)) != 0);
        }
        break;
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: {
        const int n = index - 11;
        const opening* fallback = getDefaultOpening();
        // A size equal to the default opening's is stored as kSizeFromDefault instead of as a
        // number. The default opening itself is left out, since it would be referring to itself.
        const bool asDefault = fallback != nullptr && fallback != this && fallback->getSize(n) == number;
        setTrimSize(n, asDefault ? kSizeFromDefault : static_cast<int16_t>(number));
        break;
    }
    case 19:
    case 20:
        setLintelExtension(index - 19, static_cast<uint8_t>(number));
        break;
    case 21:
        // One call sets all three gaps, so the two that stay are read and handed back. The same
        // goes for 22 and 36.
        setRoughOpeningGaps(static_cast<int16_t>(number), getTopGap(), getBottomGap());
        break;
    case 22:
        setRoughOpeningGaps(getSideGap(), static_cast<int16_t>(number), getBottomGap());
        break;
    case 36:
        setRoughOpeningGaps(getSideGap(), getTopGap(), static_cast<int16_t>(number));
        break;
    case 25:
    case 26:
        setCasingMaterial(index - 25, static_cast<int16_t>(number));
        break;
    case 27:
        setGlassMaterial(static_cast<int16_t>(number));
        break;
    case 28:
        setMuntinWidth(static_cast<int16_t>(number));
        break;
    default:
        // 29, 30, 34 (set from a source opening only) and 35 are not set.
        break;
    }
}

// Without a wall there is no span to respect and the width is taken as given. On false the old
// width stays and the wall is not updated.
bool opening::setWidthWithinSpan(double width)
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        setWidth(width);
        return true;
    }
    double start = 0.0;
    double end = wall->getLength();
    wall->findFreeSpan(this, getPositionAlong(), start, end, 0, nullptr, Wall::kNoBandTop, Wall::kNoBandBottom, false,
                       false);
    // The opening widens evenly about its position, so the nearer end of the span sets the limit.
    // At position 100 in a span from 40 to 130 the distances are 60 and 30, and the widest opening
    // is 60.
    const double room = 2.0 * std::min(end - getPositionAlong(), getPositionAlong() - start);
    // The negated form also refuses a NaN width, which a plain "greater than" test would let
    // through.
    if (!(width <= room)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kWidthMissesSpan);
        return false;
    }
    setWidth(width);
    wall->update();
    return true;
}

// False means that the source is null, no opening, or of another kind. True means only that the
// kinds agree, even if nothing was checked or nothing differed.
bool opening::copyGenericProperties(const GenPropList& selection, const lobject* source)
{
    const auto* from = dynamic_cast<const opening*>(source);
    if (from == nullptr || kindGroup(*from) == 0 || kindGroup(*from) != kindGroup(*this)) {
        return false;
    }
    bool changed = false;
    for (size_t i = 0; i < selection.size() && i <= size_t(kLastOpeningProperty); ++i) {
        if (!selection.getEntry(i).checked) {
            continue;
        }
        GenProp mine;
        GenProp theirs;
        // Read afresh in each pass, because an earlier property may have moved this one. For a
        // window from 34 to 82 and a source from 30 to 90, property 1 gives 22 to 82, and property
        // 2 then shifts that to 30 to 90.
        getGenericPropertyValue(static_cast<int32_t>(i), mine);
        from->getGenericPropertyValue(static_cast<int32_t>(i), theirs);
        if (!mine.differs(theirs)) {
            continue;
        }
        if (i == 34) {
            // The library symbol comes over as a copy of the source's.
            if (const openSymbol* symbol = from->getOpeningSymbol()) {
                // The setter ignores 34, as an id alone does not carry the symbol. The clone
                // passes into this opening's ownership and the source keeps its own.
                setOpeningSymbol(std::unique_ptr<openSymbol>(static_cast<openSymbol*>(symbol->clone())));
                changed = true;
            }
            continue;
        }
        setGenericPropertyValue(static_cast<int32_t>(i), theirs);
        changed = true;
    }
    // The symbol is stretched to the opening's new size.
    if (openSymbol* symbol = getOpeningSymbol(); changed && symbol != nullptr) {
        const double width = symbol->getDimension(0);
        const double height = symbol->getDimension(2);
        // A size of zero would divide by zero, so that axis keeps its scale. Otherwise the scale
        // is the opening's size over the symbol's: 36 over 30 gives 1.2.
        if (width > 0.0) {
            symbol->setScale(0, getWidth() / width);
        }
        if (height > 0.0) {
            // The height is in steps of gFineIncrement and the symbol's in length, so it is
            // converted before dividing.
            symbol->setScale(2, (getTopHeight() - getBottomHeight()) * gFineIncrement / height);
        }
    }
    return true;
}
