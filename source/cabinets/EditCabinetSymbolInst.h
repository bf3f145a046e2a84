#pragma once
// The symbol of a cabinet's part (a door, a drawer front) that an edit works
// on in the cabinet's place; edits reach the cabinet through it.
#include "cad/cadBlockInst.h"

class cabinet;

class EditCabinetSymbolInst : public cadBlockInst {
public:
    VISITABLE_AS(EditCabinetSymbolInst, cadBlockInst)

    EditCabinetSymbolInst() : cadBlockInst(nullptr) {}

    // The cabinet the symbol belongs to; null for none. Not owned.
    cabinet* getOwnerCabinet() const { return mOwner; }
    void setOwnerCabinet(cabinet* owner) { mOwner = owner; }
    // The cabinet is what gets replaced, never the symbol of its part.
    bool canReplaceFromLibrary() const override { return false; }

private:
    cabinet* mOwner = nullptr;
};
