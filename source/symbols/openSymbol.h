#pragma once
// Opening symbols.
#include "model/PendingObject.h"
#include "symbols/baseSymbol.h"

class openSymbol : public PendingObject<openSymbol, "openSymbol", 115, 115, baseSymbol> {
public:
    explicit openSymbol(Document* document) : PendingObject(document) {}
};
