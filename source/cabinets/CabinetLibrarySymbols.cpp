// A cabinet's door, drawer and end panel taken from a library object, and
// the door style and hardware chosen by property from another cabinet's
// library symbols.
#include <cstdint>
#include <memory>
#include <string>

#include "cabinets/LibrarySymbolSource.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr const char* kLibrarySymbolSource = "source/cabinets/CabinetLibrarySymbols";
// A door style property naming a symbol the source cabinet's door is not.
constexpr int kDoorStyleIdMismatch = 314007948;
// A hardware property naming a symbol the source cabinet's slot is not.
constexpr int kPullIdMismatch = 314007949;
// The style kinds of the door, the drawer and the end panel, and of the
// first hardware slot.
constexpr int kDoorStyleKind = 1;
constexpr int kDrawerStyleKind = 2;
constexpr int kEndPanelStyleKind = 3;
constexpr int kFirstPullStyleKind = 4;
// The style of a front taken from a library symbol.
constexpr int32_t kLibraryTakenStyle = 2;
// The plan's windows are invalidated before the symbol changes and
// redrawn after it.
constexpr int32_t kInvalidateBefore = -1;
constexpr int32_t kInvalidateAfter = 2;
// The parts that name a symbol: the fixture, the door, the cabinet itself.
constexpr int32_t kFixtureSymbolPart = 0;
constexpr int32_t kDoorSymbolPart = 5;
constexpr int32_t kCabinetSymbolPart = 6;

void reportLibrarySymbolCheck(int line, const char* condition)
{
    if (getMessagingSystem().assertionFailed(kLibrarySymbolSource, line, -1, condition)) {
        host::breakIntoDebugger();
    }
}

baseSymbol* cloneLibrarySymbol(const baseSymbol& symbol) { return static_cast<baseSymbol*>(symbol.clone()); }

// Takes a symbol from the library object for the style kind's slot.
void takeLibraryFront(cabinet& box, LibrarySymbolSource& source, int styleKind)
{
    if (box.isSingleMaterial()) {
        return;
    }
    basePlan* plan = box.getPlan();
    if (plan != nullptr) {
        plan->invalidateObject(&box, kInvalidateBefore, true);
        if (const genPlanInfo* info = plan->getGenInfo(); info != nullptr) {
            source.resolveSettings(*info);
        }
    }
    auto set = [&](baseSymbol* symbol) {
        switch (styleKind) {
        case kDoorStyleKind:
            box.setDoorSymbol(symbol);
            break;
        case kDrawerStyleKind:
            box.setDrawerSymbol(symbol);
            break;
        default:
            box.setEndPanelSymbol(symbol);
            break;
        }
    };
    set(nullptr);
    set(source.makeSymbol(plan != nullptr ? plan->getDocument() : nullptr));
    box.setSymbolStyle(styleKind, kLibraryTakenStyle);
    if (plan != nullptr) {
        plan->invalidateObject(&box, kInvalidateAfter, true);
    }
}

} // namespace

void cabinet::setLibraryDoor(LibrarySymbolSource& source) { takeLibraryFront(*this, source, kDoorStyleKind); }

void cabinet::setLibraryDrawer(LibrarySymbolSource& source) { takeLibraryFront(*this, source, kDrawerStyleKind); }

void cabinet::setLibraryEndPanel(LibrarySymbolSource& source)
{
    takeLibraryFront(*this, source, kEndPanelStyleKind);
}

int32_t cabinet::getLibrarySymbolId(const baseSymbol& symbol)
{
    // FNV-1a over the name and the kind: the same for the same library
    // symbol in every document and session.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (const char c : symbol.getSymbolName()) {
        mix(static_cast<uint8_t>(c));
    }
    const auto kind = static_cast<uint32_t>(symbol.getSymbolKind());
    for (int shift = 0; shift < 32; shift += 8) {
        mix(static_cast<uint8_t>(kind >> shift));
    }
    return static_cast<int32_t>(hash & 0x7fffffffu);
}

void cabinet::setDoorStyleFromProperty(const cabinet& source, int32_t value)
{
    if (value < 0) {
        setDoorSymbol(nullptr);
        setDoorStyle(~value);
        return;
    }
    const baseSymbol* door = source.getDoorSymbol();
    if (door == nullptr || getLibrarySymbolId(*door) != value) {
        reportInternalError(__FILE_NAME__, __LINE__, kDoorStyleIdMismatch);
        return;
    }
    setDoorSymbol(cloneLibrarySymbol(*door));
    setDoorStyle(kLibraryTakenStyle);
}

void cabinet::setPullFromProperty(const cabinet& source, int slot, int32_t value, baseSymbol* symbol)
{
    std::unique_ptr<baseSymbol> given(symbol);
    if (slot < 0 || slot >= cPullCount) {
        reportLibrarySymbolCheck(__LINE__, "hId >= 0 && hId < cPullCount");
        return;
    }
    if (value < 0) {
        setPullSymbol(slot, nullptr);
        setPullKind(slot, static_cast<int16_t>(~value));
        return;
    }
    if (given == nullptr) {
        const baseSymbol* own = source.getPullSymbol(slot);
        if (own == nullptr || getLibrarySymbolId(*own) != value) {
            reportInternalError(__FILE_NAME__, __LINE__, kPullIdMismatch);
            return;
        }
        given.reset(cloneLibrarySymbol(*own));
    }
    setPullSymbol(slot, given.release());
    setSymbolStyle(kFirstPullStyleKind + slot, getLibraryPullKind(slot));
}

lobject* cabinet::getSymbolForPart(int32_t part)
{
    switch (part) {
    case kFixtureSymbolPart:
        return getFixtureSymbol();
    case kDoorSymbolPart:
        return getDoorSymbol();
    case kCabinetSymbolPart:
        return this;
    default:
        return nullptr;
    }
}
