// The railing symbols of a stair section (baluster, newel, panel) and the
// modes that say whether each comes from the library or is built in.
#include "stairs/stairSection.h"

#include "document/Document.h"
#include "document/basePlan.h"
#include "error/VixException.h"
#include "symbols/baseSymbol.h"

namespace {

// The mode that takes the symbol from the library: 2 for balusters and
// newels, 1 for panels.
int16_t librarySymbolMode(int kind)
{
    return kind == 2 ? 1 : 2;
}

} // namespace

// Null comes back for a kind outside 0 to 2, and also when the link's target is not a baseSymbol.
baseSymbol* stairSection::getSymbol(int32_t kind) const
{
    return kind >= 0 && kind <= 2 ? dynamic_cast<baseSymbol*>(getSymbolLink(kind).getTarget()) : nullptr;
}

void stairSection::setSymbol(int32_t kind, baseSymbol* symbol, bool keep)
{
    if (kind < 0 || kind > 2) {
        return;
    }
    SymbolLink& link = getSymbolLink(kind);
    lobject* target = symbol;
    // Setting the symbol already linked changes nothing, whatever keep says.
    if (link.getTarget() == target) {
        return;
    }
    if (keep) {
        // The old symbol goes back to whoever holds it elsewhere.
        link.releaseTarget();
    }
    link.setTarget(target);
}

// A kind outside 0 to 2 reads as mode 0 against a library mode of 2, so it counts as not library.
bool stairSection::isSymbolSlotNotLibrary(int kind) const
{
    return getSymbolMode(kind) != librarySymbolMode(kind);
}

int32_t stairSection::getSymbolChoiceCount(int kind)
{
    return kind == 0 || kind == 1 ? 2 : kind == 2 ? 1 : 0;
}

int32_t stairSection::getSymbolCategory(int kind)
{
    return kind >= 0 && kind <= 2 ? kLibraryCategoryRailingSymbols : 0;
}

// The pointer leads into mFields, so a write through it changes the section; an unknown kind gives
// null, which callers must test.
int16_t* stairSection::symbolModeField(int kind)
{
    switch (kind) {
    case 0:
        return &mFields.balusterType;
    case 1:
        return &mFields.newelType;
    case 2:
        return &mFields.panelType;
    default:
        return nullptr;
    }
}

int16_t stairSection::getSymbolMode(int kind) const
{
    // The cast only lets the const getter share the switch; the field is read, not written.
    const int16_t* field = const_cast<stairSection*>(this)->symbolModeField(kind);
    return field != nullptr ? *field : 0;
}

// A mode outside the kind's range, -1 included, is stored as 0: mode 2 stays 2 for a newel but
// becomes 0 for a panel.
void stairSection::setSymbolMode(int kind, int16_t mode)
{
    const int16_t highest = kind == 2 ? 1 : 2;
    if (int16_t* field = symbolModeField(kind)) {
        *field = mode >= 0 && mode <= highest ? mode : 0;
    }
}

// Choice -1 passes through for any kind; a choice the kind lacks, such as 2 for a panel, gives 0.
int16_t stairSection::symbolModeForChoice(int kind, int32_t choice)
{
    if (choice == -1) {
        return -1;
    }
    if (choice == 1 && kind >= 0 && kind <= 2) {
        return 1;
    }
    if (choice == 2 && (kind == 0 || kind == 1)) {
        return 2;
    }
    return 0;
}

int32_t stairSection::symbolChoiceForMode(int kind, int16_t mode)
{
    // The same map both ways.
    return symbolModeForChoice(kind, mode);
}

void stairSection::setSymbolChoice(int kind, int32_t choice)
{
    // Any negative choice is stored as -1, so -3 does not fall to 0 as it would in
    // symbolModeForChoice.
    if (int16_t* field = symbolModeField(kind)) {
        *field = choice < 0 ? int16_t(-1) : symbolModeForChoice(kind, choice);
    }
}

void stairSection::moveBetweenPlans(basePlan* oldPlan, basePlan* newPlan)
{
    // This test comes before the null checks, so two null plans return quietly while a single null
    // throws.
    if (oldPlan == newPlan) {
        return;
    }
    if (oldPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "oldPlan");
    }
    if (newPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "newPlan");
    }
    Document* target = newPlan->getDocument();
    // Symbols are transferred only when the document changes, not between floors of one document.
    if (target == nullptr || target == oldPlan->getDocument()) {
        return;
    }
    for (int32_t kind = 0; kind < numSymbols(); ++kind) {
        if (baseSymbol* symbol = getSymbol(kind)) {
            symbol->transferToDocument(*target);
        }
    }
}

void stairSection::transferToPlan(basePlan& from, basePlan& to)
{
    path::transferToPlan(from, to);
    moveBetweenPlans(&from, &to);
}
