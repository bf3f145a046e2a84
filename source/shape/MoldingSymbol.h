#pragma once
// Molding symbols.
#include "model/PendingObject.h"

class MoldingSymbol : public PendingObject<MoldingSymbol, "MoldingSymbol", 126> {
};
