#pragma once
// Where the CAD blocks and 3D geometry of library symbols are kept once per
// document: offered a copy, the store answers the index it keeps it under and
// whether it took the copy (an equal one may already be there).
#include <cstdint>

class baseSymbol;
class lobject;

class SymbolStore {
public:
    virtual ~SymbolStore() = default;
    // kept is set when the store took ownership of the copy.
    virtual int32_t offerBlock(lobject* block, bool& kept) = 0;
    virtual int32_t offerGeometry(lobject* geometry, bool& kept) = 0;
};

// Offers copies of the symbol's block and mesh (its private copies, else
// those it shows from its document or block source) to the store; the symbol
// takes the indices the store answers (-1 for a part it lacks), the library
// mark, and gives up its identity in its document.
void offerSymbolParts(baseSymbol& symbol, SymbolStore& store, bool librarySymbol);
