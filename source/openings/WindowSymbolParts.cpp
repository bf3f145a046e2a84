// The window symbols (curtains, blinds, exterior surround, capital and
// sill) as parts that the window dialog's choosers pick: none, the default
// window's, or a library symbol of the window's own.
#include <memory>

#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"

namespace {

// The window symbols are parts 1 to 5.
constexpr int32_t kFirstSymbolPart = 1;
// Two built-in choices: the default window's symbol, and none.
constexpr int32_t kSymbolChoices = 2;
constexpr int16_t kStateNone = 0;
constexpr int16_t kStateOwn = 1;
// Curtains and blinds come from the library's category 0, the exterior
// symbols from category 15; the symbol kind is the category.
constexpr int32_t kInteriorSymbolCategory = 0;
constexpr int32_t kExteriorSymbolCategory = 15;
constexpr int32_t kFirstExteriorSlot = 2;

int windowSymbolSlotOf(int32_t part)
{
    return part >= kFirstSymbolPart && part < kFirstSymbolPart + nwindow::kSymbolCount ? part - kFirstSymbolPart : -1;
}

} // namespace

int32_t nwindow::getPartChoiceCount(int32_t part) const
{
    return windowSymbolSlotOf(part) >= 0 ? kSymbolChoices : 0;
}

int32_t nwindow::getPartSymbolKind(int32_t part) const
{
    const int slot = windowSymbolSlotOf(part);
    if (slot < 0) {
        return 255;
    }
    return slot < kFirstExteriorSlot ? kInteriorSymbolCategory : kExteriorSymbolCategory;
}

int32_t nwindow::getPartLibraryCategories(int32_t part) const
{
    return windowSymbolSlotOf(part) >= 0 ? int32_t(1u << getPartSymbolKind(part)) : 0;
}

int32_t nwindow::getPartStyle(int32_t part) const
{
    const int slot = windowSymbolSlotOf(part);
    return slot >= 0 ? getSymbolStateOf(slot) : 0;
}

void nwindow::setPartStyle(int32_t part, int32_t style)
{
    if (const int slot = windowSymbolSlotOf(part); slot >= 0) {
        setSymbolStateOf(slot, static_cast<int16_t>(style));
    }
}

int32_t nwindow::getPartChoice(int32_t part) const
{
    switch (getPartStyle(part)) {
    case kSizeFromDefault:
        return 0;
    case kStateNone:
        return 1;
    default:
        return kSymbolChoices;
    }
}

void nwindow::setPartChoice(int32_t part, int32_t choice)
{
    if (choice < 0 || windowSymbolSlotOf(part) < 0) {
        return;
    }
    setPartStyle(part, choice == 0 ? kSizeFromDefault : choice == 1 ? kStateNone : kStateOwn);
}

void nwindow::setPartToDefault(int32_t part)
{
    const int slot = windowSymbolSlotOf(part);
    if (slot < 0) {
        return;
    }
    setSymbolStateOf(slot, kSizeFromDefault);
    const nwindow* fallback = getDefaultWindow();
    if (fallback != nullptr && fallback != this && fallback->getSymbolStateOf(slot) == kStateOwn) {
        if (const baseSymbol* symbol = fallback->getWindowSymbol(slot)) {
            std::unique_ptr<lobject> copy(symbol->clone());
            if (auto* typed = dynamic_cast<baseSymbol*>(copy.get())) {
                static_cast<void>(copy.release());
                setWindowSymbol(slot, std::unique_ptr<baseSymbol>(typed));
            }
        }
    }
}

void nwindow::refreshFromDefaults()
{
    if (getDefaultWindow() == nullptr) {
        return;
    }
    for (int slot = 0; slot < kSymbolCount; ++slot) {
        if (getSymbolStateOf(slot) == kSizeFromDefault) {
            setWindowSymbol(slot, nullptr);
            setPartToDefault(slot + kFirstSymbolPart);
        }
    }
}

bool nwindow::partUsesBuiltInChoice(int32_t part) const
{
    // A window without the symbol keeps none.
    return windowSymbolSlotOf(part) >= 0 && getPartStyle(part) == kStateNone;
}

baseSymbol* nwindow::getSymbol(int32_t index) const
{
    const int slot = windowSymbolSlotOf(index);
    return slot >= 0 ? getWindowSymbol(slot) : opening::getSymbol(index);
}

void nwindow::setSymbol(int32_t index, baseSymbol* symbol)
{
    setSymbol(index, symbol, false);
}

void nwindow::setSymbol(int32_t index, baseSymbol* symbol, bool keepOld)
{
    const int slot = windowSymbolSlotOf(index);
    if (slot < 0) {
        opening::setSymbol(index, symbol, keepOld);
        return;
    }
    auto& held = mWindowSymbols[static_cast<size_t>(slot)].value;
    if (held.get() == symbol) {
        return;
    }
    if (keepOld) {
        // The caller holds the replaced symbol.
        static_cast<void>(held.release());
    }
    held.reset(symbol);
}
