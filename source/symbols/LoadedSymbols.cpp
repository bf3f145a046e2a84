/*
 * Keeps one process-wide list of symbol pointers without owning them; forgetting a symbol nulls
 * its entry instead of erasing it, so the other entries keep their positions.
 */
#include "symbols/LoadedSymbols.h"

#include <algorithm>

namespace {
std::vector<baseSymbol*>& symbols()
{
    static std::vector<baseSymbol*> list;
    return list;
}
} // namespace

void registerLoadedSymbol(baseSymbol* symbol)
{
    symbols().push_back(symbol);
}

void forgetSymbol(const baseSymbol* symbol)
{
    std::replace(symbols().begin(), symbols().end(), const_cast<baseSymbol*>(symbol), static_cast<baseSymbol*>(nullptr));
}

void clearLoadedSymbols()
{
    symbols().clear();
}

const std::vector<baseSymbol*>& getLoadedSymbols()
{
    return symbols();
}
