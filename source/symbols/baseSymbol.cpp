#include "symbols/baseSymbol.h"

std::vector<int32_t> getLoadedSymbolGeometryIndices()
{
    std::vector<int32_t> indices;
    for (const baseSymbol* symbol : getLoadedSymbols()) {
        if (symbol != nullptr) {
            indices.push_back(symbol->getGeometryIndex());
        }
    }
    return indices;
}
