#pragma once
// Objects that own a library symbol through a link (placed symbols, symbol
// cabinets) hand it over the same way.
class SymbolLink;
class baseSymbol;
class lobject;

// Makes the symbol the link's target, owned by the owner; the previous
// target, told it has no owner any more, is handed back to the caller.
baseSymbol* replaceOwnedSymbol(SymbolLink& link, baseSymbol* symbol, lobject* owner);
