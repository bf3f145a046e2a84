#pragma once
// Collections of electrical objects.
#include "model/PendingObject.h"

class ElectricalCollection : public PendingObject<ElectricalCollection, "ElectricalCollection", 278> {
};
