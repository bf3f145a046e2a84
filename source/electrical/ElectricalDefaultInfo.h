#pragma once
// The default settings of electrical objects.
#include "model/PendingObject.h"

class ElectricalDefaultInfo : public PendingObject<ElectricalDefaultInfo, "ElectricalDefaultInfo", 0, 267> {
};
