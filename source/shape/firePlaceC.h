#pragma once
// Free-standing fireplaces.
#include "cabinets/cabinet.h"
#include "model/PendingObject.h"

class firePlaceC : public PendingObject<firePlaceC, "firePlaceC", 17, 17, cabinet> {
};
