#pragma once
// Cabinets drawn by a library symbol.
#include "model/PendingObject.h"

class SymbolCabinet : public PendingObject<SymbolCabinet, "SymbolCabinet", 125> {
};
