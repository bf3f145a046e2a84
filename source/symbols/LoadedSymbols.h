#pragma once
// The library symbols made since a document was last opened, in the order
// they were made; an entry becomes null when its symbol goes away.
#include <vector>

class baseSymbol;

void registerLoadedSymbol(baseSymbol* symbol);
void forgetSymbol(const baseSymbol* symbol);
void clearLoadedSymbols();
const std::vector<baseSymbol*>& getLoadedSymbols();
