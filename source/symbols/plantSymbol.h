#pragma once
// Plant symbols.
#include "model/PendingObject.h"
#include "symbols/baseSymbol.h"

class plantSymbol : public PendingObject<plantSymbol, "plantSymbol", 121, 121, baseSymbol> {
public:
    explicit plantSymbol(Document* document) : PendingObject(document) {}
};
