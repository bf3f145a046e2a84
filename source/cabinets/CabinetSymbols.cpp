// The symbols a cabinet links: its ten slots, the symbols of its front
// items, and the library symbols it takes from its default cabinet.
#include <climits>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr long long kSymbolIndexGet = 314009842;
constexpr long long kSymbolIndexSet = 314009840;
constexpr long long kApplianceWithoutSymbol = 314009838;
constexpr long long kFrontSymbolIndex = 314009836;
constexpr long long kDefaultStyleKind = 314009869;

constexpr uint32_t kApplianceSymbolFlag = 0x800;
constexpr int32_t kLibraryFrontStyle = 2;
constexpr int kFrontSide = 3;
constexpr int kSlotCount = cabinet::kSymbolSlotCount;

// Passes null through, so callers may hand over an empty slot's target. Otherwise the caller gets
// its own copy, and the cabinet doesn't end up linking the very symbol its default cabinet links.
baseSymbol* cloneSymbol(const baseSymbol* symbol)
{
    return symbol != nullptr ? static_cast<baseSymbol*>(symbol->clone()) : nullptr;
}

} // namespace

SymbolLink* cabinet::slotLink(int index)
{
    return const_cast<SymbolLink*>(static_cast<const cabinet*>(this)->slotLink(index));
}

// Slots 0 to 3 are separate members, and the indexes from 4 up run through mPullSymbols, so index
// 6 is mPullSymbols[2]. A null answer means the index is no slot at all; an empty slot still gives
// a link. getSymbol and setSymbol rely on that difference.
const SymbolLink* cabinet::slotLink(int index) const
{
    switch (index) {
    case 0:
        return &mFixtureSymbol;
    case 1:
        return &mDoorSymbol;
    case 2:
        return &mDrawerSymbol;
    case 3:
        return &mEndPanelSymbol;
    default:
        return index >= 4 && index < kSlotCount ? &mPullSymbols[size_t(index - 4)] : nullptr;
    }
}

// The index space runs slots first, then front items, then members. getSymbol splits an index by
// the same three counts in the same order, so the two must change together. Empty slots count too,
// which makes null a normal answer for an index below kSlotCount.
int32_t cabinet::numSymbols() const { return kSlotCount + countFrontSymbolItems() + getMemberCount(); }

baseSymbol* cabinet::getSymbol(int32_t index) const
{
    if (const SymbolLink* link = slotLink(index); link != nullptr) {
        return static_cast<baseSymbol*>(link->getTarget());
    }
    const int32_t frontSymbols = countFrontSymbolItems();
    if (index >= kSlotCount && index < kSlotCount + frontSymbols) {
        return getFrontSymbol(index - kSlotCount);
    }
    // With ten slots and two front symbols, index 12 becomes member 0. A negative index stays
    // negative here, fails the range check below and ends in the error report.
    const int32_t member = index - kSlotCount - frontSymbols;
    if (member >= 0 && member < getMemberCount()) {
        int32_t seen = 0;
        for (lobject* object : mSubObjects->getSlots()) {
            // The null test comes first, so empty entries don't advance seen and member numbers
            // count only real objects.
            if (object != nullptr && seen++ == member) {
                return object->getSymbol(0);
            }
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kSymbolIndexGet);
    return nullptr;
}

// Only the slots can be set. Front item and member indexes are valid for getSymbol but are
// reported here and change nothing.
void cabinet::setSymbol(int32_t index, baseSymbol* symbol, bool keep)
{
    SymbolLink* link = slotLink(index);
    if (link == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kSymbolIndexSet);
        return;
    }
    // The old target must be released before setTarget replaces it. When the symbol is already the
    // target the release is skipped, since it would let go of the one about to be set.
    if (keep && link->getTarget() != symbol) {
        link->releaseTarget();
    }
    link->setTarget(symbol);
}

// Kinds without a branch give style 0 and no symbol. An appliance gives style 0 with the first
// flagged appliance symbol of the front, whichever section was asked about.
std::pair<int32_t, baseSymbol*> cabinet::getItemStyleAndSymbol(int16_t itemKind) const
{
    int32_t style = 0;
    baseSymbol* symbol = nullptr;
    if (cabFaceSpec::isDoorKind(itemKind) || itemKind == cabFaceSpec::cfDOORPANEL) {
        style = getResolvedDoorStyle(true);
        symbol = getDoorSymbol();
    } else if (itemKind == cabFaceSpec::cfDRAWER || itemKind == cabFaceSpec::cfDOUBLEDRAWER ||
               itemKind == cabFaceSpec::cfFALSEDRAWER) {
        style = getResolvedDrawerStyle(true);
        symbol = getDrawerSymbol();
    } else if (itemKind == 7) {
        style = getResolvedEndPanelStyle(true);
        symbol = getEndPanelSymbol();
    } else if (itemKind == cabFaceSpec::cfAPPLIANCE) {
        symbol = getFrontApplianceSymbol().first;
    }
    // A library style needs a symbol to show, so a door whose style resolves to 2 while its slot
    // is empty comes back as style 0 with null.
    if (style == kLibraryFrontStyle && symbol == nullptr) {
        style = 0;
    }
    return {style, symbol};
}

baseSymbol* cabinet::getFrontItemSymbol(int32_t item, int side) const
{
    const cabFaceSpec* face = getCabFace(side);
    if (face == nullptr || item < 0 || item >= face->numSections()) {
        return nullptr;
    }
    const int16_t kind = face->getSectionKind(item);
    if (kind == cabFaceSpec::cfAPPLIANCE) {
        // The section's own symbol wins. Without one the error is reported, yet the fixture slot
        // still serves as a substitute, and that may be null as well.
        if (baseSymbol* own = face->getSectionSymbol(item); own != nullptr) {
            return own;
        }
        reportInternalError(__FILE_NAME__, __LINE__, kApplianceWithoutSymbol);
        return getFixtureSymbol();
    }
    if ((kind >= 4 && kind <= 11) || kind == cabFaceSpec::cfDOORPANEL || (kind >= 16 && kind <= 18)) {
        return getItemStyleAndSymbol(kind).second;
    }
    return nullptr;
}

// Goes by the flag on the symbol, not by the section kind, and stops at the first match. A missing
// front face skips the loop and gives null with index -1.
std::pair<baseSymbol*, int32_t> cabinet::getFrontApplianceSymbol() const
{
    const cabFaceSpec* front = getCabFace(kFrontSide);
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        baseSymbol* symbol = front->getSectionSymbol(i);
        if (symbol != nullptr && (symbol->getSymbolFlags() & kApplianceSymbolFlag) != 0) {
            return {symbol, i};
        }
    }
    return {nullptr, -1};
}

bool cabinet::hasUndercounterAppliance() const
{
    const baseSymbol* symbol = getFrontApplianceSymbol().first;
    return symbol != nullptr && symbol->getSubtype() == 14;
}

// Counts a section that has its own symbol, or an appliance section that can borrow the fixture
// symbol. getFrontSymbol must apply the same rule, or the indexes in getSymbol shift. With one
// section having a symbol, one plain section and one bare appliance, a filled fixture slot gives 2
// and an empty one gives 1.
int32_t cabinet::countFrontSymbolItems() const
{
    const cabFaceSpec* front = getCabFace(kFrontSide);
    int32_t count = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        const bool appliance = front->getSectionKind(i) == cabFaceSpec::cfAPPLIANCE;
        if (front->getSectionSymbol(i) != nullptr || (appliance && getFixtureSymbol() != nullptr)) {
            ++count;
        }
    }
    return count;
}

baseSymbol* cabinet::getFrontSymbol(int32_t n) const
{
    const cabFaceSpec* front = getCabFace(kFrontSide);
    int32_t seen = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections() && n >= 0; ++i) {
        baseSymbol* symbol = front->getSectionSymbol(i);
        if (symbol == nullptr && front->getSectionKind(i) == cabFaceSpec::cfAPPLIANCE) {
            symbol = getFixtureSymbol();
        }
        // Sections without a symbol don't advance seen, so n numbers the symbols and not the
        // sections. A negative n never enters the loop and is reported.
        if (symbol != nullptr && seen++ == n) {
            return symbol;
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kFrontSymbolIndex);
    return nullptr;
}

int32_t cabinet::getPartIdForItemKind(int16_t itemKind)
{
    if (itemKind == 7) {
        return 29;
    }
    return cabFaceSpec::isDoorKind(itemKind) ? 32 : 67;
}

bool cabinet::resolveStyleDefaults()
{
    // Only values that still hold the default marker are replaced: styles by 0, thicknesses by
    // three quarters of an inch in steps. Pull kinds are not resolved here.
    for (int32_t* style : {&mDoorStyle, &mDrawerStyle, &mEndPanelStyle}) {
        if (*style == kDefault32) {
            *style = 0;
        }
    }
    for (int16_t* thickness : {&mDoorThickness, &mDrawerThickness}) {
        if (*thickness == kDefault16) {
            *thickness = static_cast<int16_t>(3 * gStepsPerInch / 4);
        }
    }
    return true;
}

void cabinet::dropDefaultStyleSymbols()
{
    // For 1 to 9 the style kind is also the slot index; slot 0, the fixture, is left alone. Kinds
    // 1 to 3 mark a default with the 32-bit value and the pulls with the 16-bit one, so each must
    // be compared with its own marker.
    for (int kind = 1; kind <= 9; ++kind) {
        const bool defaulted = kind <= 3 ? getSymbolStyle(kind) == kDefault32 : getSymbolStyle(kind) == kDefault16;
        if (defaulted) {
            slotLink(kind)->setTarget(nullptr);
        }
    }
}

void cabinet::attachDefaultStyleSymbols()
{
    if (mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
        return;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults == nullptr) {
        return;
    }
    for (int kind = 1; kind <= 9; ++kind) {
        const bool defaulted = kind <= 3 ? getSymbolStyle(kind) == kDefault32 : getSymbolStyle(kind) == kDefault16;
        SymbolLink* link = slotLink(kind);
        // Fills only empty slots, so a symbol already linked stays. The default cabinet's style
        // isn't asked here, just whether its slot holds something.
        if (defaulted && link->isEmpty() && !defaults->slotLink(kind)->isEmpty()) {
            link->setTarget(cloneSymbol(static_cast<const baseSymbol*>(defaults->slotLink(kind)->getTarget())));
        }
    }
}

void cabinet::inheritDefaultSymbols(const cabinet& defaultCabinet)
{
    if (defaultCabinet.mKind != mKind) {
        return;
    }
    static const char* const kMissing[] = {"cab.getCabinetDoor() != NULL", "cab.getCabinetDrawer() != NULL",
                                           "cab.getCabinetEndPanel() != NULL"};
    for (int kind = 1; kind <= 3; ++kind) {
        if (getSymbolStyle(kind) != kDefault32) {
            continue;
        }
        // The slot is emptied before the default's style is known. If that style takes no library
        // symbol, or its symbol is missing, the slot stays empty.
        slotLink(kind)->setTarget(nullptr);
        if (defaultCabinet.getSymbolStyle(kind) == kLibraryFrontStyle) {
            const auto* source = static_cast<const baseSymbol*>(defaultCabinet.slotLink(kind)->getTarget());
            if (source == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, kMissing[kind - 1]);
                continue;
            }
            slotLink(kind)->setTarget(cloneSymbol(source));
        }
    }
    for (int slot = 0; slot < cPullCount; ++slot) {
        if (mPullKinds[size_t(slot)] != kDefault16) {
            continue;
        }
        SymbolLink* link = slotLink(slot + 4);
        link->setTarget(nullptr);
        // The library kind depends on the pull slot, so it is looked up for each one. Pull slot 2
        // is compared here and uses link 6.
        if (defaultCabinet.mPullKinds[size_t(slot)] == getLibraryPullKind(slot)) {
            const auto* source = static_cast<const baseSymbol*>(defaultCabinet.slotLink(slot + 4)->getTarget());
            if (source == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cab.getPullSymbol(i) != NULL");
                continue;
            }
            link->setTarget(cloneSymbol(source));
        }
    }
    // Runs once after both loops, when the slots hold their final symbols. A default cabinet of
    // another kind returns earlier and leaves the faces as they are.
    updateFaces(kFrontSide);
}

void cabinet::useDefaultStyle(int kind)
{
    if (mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtrAs<plan>() != NULL");
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "defCab != NULL");
    }
    // This can become true only when defaults is not null, which is why the last step uses
    // defaults without a test of its own. Without a default cabinet the style is still set to the
    // default marker, but no symbol is copied.
    bool library = false;
    if (kind >= 1 && kind <= 3) {
        setSymbolStyle(kind, kDefault32);
        library = defaults != nullptr && defaults->getSymbolStyle(kind) == kLibraryFrontStyle;
    } else if (kind >= 4 && kind <= 9) {
        mPullKinds[size_t(kind - 4)] = kDefault16;
        library = defaults != nullptr && defaults->mPullKinds[size_t(kind - 4)] == getLibraryPullKind(kind - 4);
    } else {
        reportInternalError(__FILE_NAME__, __LINE__, kDefaultStyleKind);
        return;
    }
    if (library && !defaults->slotLink(kind)->isEmpty()) {
        slotLink(kind)->setTarget(cloneSymbol(static_cast<const baseSymbol*>(defaults->slotLink(kind)->getTarget())));
    }
}
