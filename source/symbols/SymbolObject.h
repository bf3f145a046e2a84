#pragma once
// Placed library symbol objects.
#include "cabinets/cabinet.h"
#include "model/PendingObject.h"

class SymbolObject : public PendingObject<SymbolObject, "SymbolObject", 123, 123, cabinet> {
};
