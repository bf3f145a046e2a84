#pragma once
// Architectural blocks: cabinets that group other objects.
#include "cabinets/cabinet.h"
#include "model/PendingObject.h"

class ArchitecturalBlock : public PendingObject<ArchitecturalBlock, "ArchitecturalBlock", 15, 16, cabinet> {
};
