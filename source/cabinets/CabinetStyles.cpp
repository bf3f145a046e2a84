// The styles of a cabinet's doors, drawers, end panels and hardware: the
// choice lists they are picked from, how values left to the default resolve,
// the thickness and projection of fronts, and the counts the materials list
// takes of each symbol.
#include <array>
#include <climits>

#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// Maps between three forms of a style: the value stored in the cabinet, the index in a choice
// list, and the value in force after asking the default cabinet. Kinds 1 to 3 are fronts with a
// field each, kinds 4 to 9 are hardware kept in the pull slots at kind - 4, and kind 0 is the
// fixture, which stores no style. One table row per kind bounds the values and the choices. The
// functions taking a kind report a bad one as an internal error, while the part functions at the
// end filter the number first and answer a neutral value.
constexpr long long kStyleKindGet = 314009867;
constexpr long long kStyleKindSet = 314009868;
constexpr long long kStyleChoiceKind = 314009866;
constexpr long long kStyleFromChoiceKind = 314009865;
constexpr long long kStyleSetChoiceKind = 314009864;
constexpr long long kStyleTableKind = 314006299;
constexpr long long kStyleKindCodeKind = 314006399;
constexpr long long kStyleBuiltInKind = 314009841;
constexpr long long kStyleLibrarySlot = 314009870;
constexpr long long kStyleUnknownSymbol = 314002785;

// Per symbol kind 0..9: the style value that stands for a library symbol,
// the last choice index, the library filter mask and the accepted symbol kind.
struct StyleKindRow {
    // Values from 0 up to this one are valid styles, and lastChoice is one greater in each row
    // because choice 0 means the default. The range checks and the choice conversions rely on
    // that.
    int32_t libraryValue;
    int32_t lastChoice;
    int32_t filterMask;
    int32_t symbolKind;
};
constexpr std::array<StyleKindRow, 10> kStyleKinds{{
    {0, 1, 1, 0},
    {2, 3, 32, 5},
    {2, 3, 32, 5},
    {2, 3, 32, 5},
    {4, 5, 0x4000, 14},
    {4, 5, 0x4000, 14},
    {2, 3, 0x4000, 14},
    {1, 2, 0x8000, 15},
    {1, 2, 0x8000, 15},
    {1, 2, 0x8000, 15},
}};

// Fronts mark a defaulted style with kDefault32, hardware with kDefault16, so the two groups
// cannot share their sentinel tests.
bool isFrontStyleKind(int kind) { return kind >= 1 && kind <= 3; }
bool isHardwareStyleKind(int kind) { return kind >= 4 && kind <= 9; }

} // namespace

int32_t cabinet::getSymbolStyle(int kind) const
{
    switch (kind) {
    case 0:
        return 0;
    case 1:
        return mDoorStyle;
    case 2:
        return mDrawerStyle;
    case 3:
        return mEndPanelStyle;
    default:
        if (isHardwareStyleKind(kind)) {
            return mPullKinds[size_t(kind - 4)];
        }
        reportInternalError(__FILE_NAME__, __LINE__, kStyleKindGet);
        return 0;
    }
}

void cabinet::setSymbolStyle(int kind, int32_t value)
{
    if (isFrontStyleKind(kind)) {
        // Anything but 0 to 2 or kDefault32 is stored as 0. That includes the marker for mixed
        // styles, which setStyleFromChoice therefore writes to the field directly.
        const int32_t stored = (value >= 0 && value <= 2) || value == kDefault32 ? value : 0;
        (kind == 1 ? mDoorStyle : (kind == 2 ? mDrawerStyle : mEndPanelStyle)) = stored;
        return;
    }
    if (isHardwareStyleKind(kind)) {
        const int32_t library = kStyleKinds[size_t(kind)].libraryValue;
        // Checked at full width before the cast to 16 bits, so a large value cannot wrap into a
        // valid one.
        const bool valid = value == kDefault16 || (value >= 0 && value <= library);
        mPullKinds[size_t(kind - 4)] = static_cast<int16_t>(valid ? value : 0);
        return;
    }
    reportInternalError(__FILE_NAME__, __LINE__, kStyleKindSet);
}

int32_t cabinet::styleFromChoice(int kind, int32_t index)
{
    if (kind < 1 || kind > 9) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleChoiceKind);
        return 0;
    }
    // The index for mixed styles passes through unchanged; other indexes outside the list become
    // style 0.
    if (index == -1) {
        return -1;
    }
    if (index < 0 || index > kStyleKinds[size_t(kind)].lastChoice) {
        return 0;
    }
    // Choice 0 is the default and the rest are shifted by one: for kind 4, choice 5 gives style 4,
    // the library symbol. The answer is kDefault16 for fronts too, so a caller storing a front
    // style must translate it.
    return index == 0 ? kDefault16 : index - 1;
}

int32_t cabinet::choiceFromStyle(int kind) const
{
    if (kind == 0) {
        return 0;
    }
    if (kind < 0 || kind > 9) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleFromChoiceKind);
        return 0;
    }
    const int32_t style = getSymbolStyle(kind);
    if (isFrontStyleKind(kind)) {
        if (style == kDefault32) {
            return 0;
        }
    } else if (style == kDefault16) {
        return 0;
    }
    const int32_t last = kStyleKinds[size_t(kind)].lastChoice;
    // The reverse shift: for kind 4, style 4 gives choice 5. A value with no place in the list,
    // such as the mixed markers 255 and -1, shows as choice 0, just as the default does.
    return style >= 0 && style + 1 <= last ? style + 1 : 0;
}

void cabinet::setStyleFromChoice(int kind, int32_t index)
{
    if (isFrontStyleKind(kind)) {
        if (index < 0) {
            // Several cabinets of different styles edited together.
            (kind == 1 ? mDoorStyle : (kind == 2 ? mDrawerStyle : mEndPanelStyle)) = 255;
            return;
        }
        const int32_t style = styleFromChoice(kind, index);
        // Swaps the sentinel for the one fronts use; setSymbolStyle would otherwise not recognise
        // it as the default and would store 0.
        setSymbolStyle(kind, style == kDefault16 ? kDefault32 : style);
        return;
    }
    if (isHardwareStyleKind(kind)) {
        // Written directly because setSymbolStyle would turn -1 into 0. Indexes from 0 up are
        // already bounded by styleFromChoice.
        mPullKinds[size_t(kind - 4)] = static_cast<int16_t>(index < 0 ? -1 : styleFromChoice(kind, index));
        return;
    }
    reportInternalError(__FILE_NAME__, __LINE__, kStyleSetChoiceKind);
}

int32_t cabinet::getLastStyleChoice(int kind)
{
    if (kind < 0 || kind > 9) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleTableKind);
        return 0;
    }
    return kStyleKinds[size_t(kind)].lastChoice;
}

int32_t cabinet::getSymbolFilterMask(int kind)
{
    if (kind < 0 || kind > 9) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleTableKind);
        return 1;
    }
    return kStyleKinds[size_t(kind)].filterMask;
}

int32_t cabinet::getSymbolKindCode(int kind)
{
    if (kind < 0 || kind > 9) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleKindCodeKind);
        return 0;
    }
    return kStyleKinds[size_t(kind)].symbolKind;
}

int16_t cabinet::getLibraryPullKind(int slot)
{
    if (slot < 0 || slot >= cPullCount) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleLibrarySlot);
        return 0;
    }
    // Slot 0 is kind 4, so slots 0 and 1 answer 4, slot 2 answers 2 and the last three answer 1.
    return static_cast<int16_t>(kStyleKinds[size_t(slot + 4)].libraryValue);
}

namespace {

int32_t resolvedFrontStyle(const cabinet& box, int32_t own, bool resolve, int kind)
{
    if (own != cabinet::kDefault32 || !resolve) {
        return own;
    }
    const cabinet* defaults = box.getDefaultCabinet();
    // Takes the default cabinet's stored style without resolving it further, so kDefault32 can
    // still come back, as it also does when there is no default cabinet. Callers must be ready for
    // it.
    return defaults != nullptr ? defaults->getSymbolStyle(kind) : own;
}

} // namespace

int32_t cabinet::getResolvedDoorStyle(bool resolve) const { return resolvedFrontStyle(*this, mDoorStyle, resolve, 1); }

int32_t cabinet::getResolvedDrawerStyle(bool resolve) const
{
    return resolvedFrontStyle(*this, mDrawerStyle, resolve, 2);
}

int32_t cabinet::getResolvedEndPanelStyle(bool resolve) const
{
    return resolvedFrontStyle(*this, mEndPanelStyle, resolve, 3);
}

int16_t cabinet::getResolvedPullKind(int slot, bool resolve) const
{
    const int16_t own = getPullKind(slot);
    if (own != kDefault16 || !resolve) {
        return own;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mPullKinds[size_t(slot)] != kDefault16) {
        return defaults->mPullKinds[size_t(slot)];
    }
    // Unlike a front style, a resolved pull kind ends at 0 when the default cabinet is missing or
    // has none set.
    return 0;
}

int16_t cabinet::getPullPosition(int index, bool resolve) const
{
    const int16_t own = getPullPosition(index);
    // The index is checked before the default's array is read; one out of range gets whatever the
    // single-argument overload answers.
    if (own != kDefault16 || !resolve || index < 0 || index >= cPullPosCount) {
        return own;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mPullPositions[size_t(index)] != kDefault16) {
        return defaults->mPullPositions[size_t(index)];
    }
    return 0;
}

int32_t cabinet::getDoorThickness(bool resolve) const
{
    if (mDoorThickness != kDefault16 || !resolve) {
        return mDoorThickness;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mDoorThickness != kDefault16) {
        return defaults->mDoorThickness;
    }
    return 3 * gStepsPerInch / 4;
}

int32_t cabinet::getDrawerThickness(bool resolve) const
{
    if (mDrawerThickness != kDefault16 || !resolve) {
        return mDrawerThickness;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mDrawerThickness != kDefault16) {
        return defaults->mDrawerThickness;
    }
    return 3 * gStepsPerInch / 4;
}

bool cabinet::usesBuiltInStyle(int kind) const
{
    switch (kind) {
    case 1:
        // Only 2, the library value of fronts, counts as not built in, so a style still at the
        // sentinel after resolving is treated as built in.
        return getResolvedDoorStyle(true) != 2;
    case 2:
        return getResolvedDrawerStyle(true) != 2;
    case 3:
        return getResolvedEndPanelStyle(true) != 2;
    default:
        if (isHardwareStyleKind(kind)) {
            return getResolvedPullKind(kind - 4, true) != kStyleKinds[size_t(kind)].libraryValue;
        }
        reportInternalError(__FILE_NAME__, __LINE__, kStyleBuiltInKind);
        return false;
    }
}

void cabinet::convertLegacyStyleCodes()
{
    for (int32_t* style : {&mDoorStyle, &mDrawerStyle, &mEndPanelStyle}) {
        // In the front styles and in the five slots below, the old code for the default is one
        // past the library value. It must be converted before it reaches setSymbolStyle, which
        // would take it as invalid and store 0.
        if (*style == 3) {
            *style = kDefault32;
        }
    }
    // The old "use the default" kinds of the hardware slots.
    constexpr std::array<int16_t, 5> kLegacyDefaultKinds{5, 5, 3, 2, 2};
    for (size_t slot = 0; slot < kLegacyDefaultKinds.size(); ++slot) {
        if (mPullKinds[slot] == kLegacyDefaultKinds[slot]) {
            mPullKinds[slot] = kDefault16;
        }
    }
}

double cabinet::getDoorRecess(bool isDrawer) const
{
    if (hasOption(kDoorsInset) && !isDrawer) {
        // An inset door is set back by its own thickness, so getFrontProjection adds the two to 0
        // and the door ends flush. Other fronts, and drawers even on a cabinet with inset doors,
        // stand one fine step off: a thickness of 12 steps projects 13.
        return -getDoorThickness(true) * gFineIncrement;
    }
    return gFineIncrement;
}

double cabinet::getFrontProjection(bool isDrawer) const
{
    const int32_t thickness = isDrawer ? getDrawerThickness(true) : getDoorThickness(true);
    return thickness * gFineIncrement + getDoorRecess(isDrawer);
}

int32_t cabinet::getSymbolQuantity(const baseSymbol* symbol) const
{
    if (symbol != nullptr) {
        // Answered before the front summary is worked out, since these count once whatever the
        // fronts are.
        if (symbol == getFixtureSymbol() || symbol == getEndPanelSymbol()) {
            return 1;
        }
        const FrontSummary summary = getFrontSummary();
        if (symbol == getDoorSymbol()) {
            return summary.doorCount;
        }
        if (symbol == getDrawerSymbol()) {
            return summary.drawerCount;
        }
        const EndHardwareCount ends = countEndHardware();
        // The order must follow the pull slots, because the loop below uses the slot number as the
        // index into both.
        const int32_t perSlot[cPullCount] = {summary.doorHandleCount, summary.drawerHandleCount, summary.hingeCount,
                                             ends.frontPilasters,     ends.cornerPilasters,      ends.legSupports};
        for (int slot = 0; slot < cPullCount; ++slot) {
            if (symbol == getPullSymbol(slot)) {
                return perSlot[slot];
            }
        }
        // A symbol with this flag that matched nothing above counts once without an error. A null
        // or otherwise unmatched symbol is reported and also counts as 1.
        if ((symbol->getSymbolFlags() & 0x800) != 0) {
            return 1;
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kStyleUnknownSymbol);
    return 1;
}

// --- The parts as the dialogs choose them ------------------------------------------------

namespace {

bool isPart(int32_t part) { return part >= 0 && part <= 9; }

} // namespace

int32_t cabinet::getPartChoiceCount(int32_t part) const
{
    // The answer is the last choice index, not the number of entries: 3 for part 1, whose indexes
    // run from 0 to 3.
    return isPart(part) ? kStyleKinds[size_t(part)].lastChoice : 0;
}

int32_t cabinet::getPartLibraryCategories(int32_t part) const
{
    return isPart(part) ? kStyleKinds[size_t(part)].filterMask : 0;
}

int32_t cabinet::getPartSymbolKind(int32_t part) const
{
    // An unknown part answers 255, because 0 is the symbol kind of the fixture's row.
    return isPart(part) ? kStyleKinds[size_t(part)].symbolKind : 255;
}

int32_t cabinet::getPartStyle(int32_t part) const
{
    return isPart(part) ? getSymbolStyle(part) : 0;
}

void cabinet::setPartStyle(int32_t part, int32_t style)
{
    // The fixture has no style of its own.
    if (isPart(part) && part != 0) {
        setSymbolStyle(part, style);
    }
}

int32_t cabinet::getPartChoice(int32_t part) const
{
    return isPart(part) ? choiceFromStyle(part) : 0;
}

void cabinet::setPartChoice(int32_t part, int32_t choice)
{
    if (isPart(part) && part != 0) {
        // A negative choice is passed on and marks the part as having mixed styles.
        setStyleFromChoice(part, choice);
    }
}

void cabinet::setPartToDefault(int32_t part)
{
    if (isPart(part) && part != 0) {
        useDefaultStyle(part);
    }
}

bool cabinet::partUsesBuiltInChoice(int32_t part) const
{
    // The fixture is always a library symbol.
    return isPart(part) && part != 0 && usesBuiltInStyle(part);
}
