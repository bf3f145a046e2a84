#pragma once
// Placed library symbol objects.
#include "cabinets/cabinet.h"
#include "model/PendingObject.h"

class SymbolObject : public PendingObject<SymbolObject, "SymbolObject", 123, 123, cabinet> {
public:
    // A library symbol drawn as a box: one material, no front, no side
    // links and no ends that join.
    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool isBoxQuery() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return true; }
    bool isSingleMaterial() const override { return true; }
};
