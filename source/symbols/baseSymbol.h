#pragma once
// Library symbols.
#include "model/PendingObject.h"

class baseSymbol : public PendingObject<baseSymbol, "baseSymbol", 114> {
public:
    explicit baseSymbol(Document*) {}
};
