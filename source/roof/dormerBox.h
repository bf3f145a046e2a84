#pragma once
// Dormers.
#include "model/PendingObject.h"

class dormerBox : public PendingObject<dormerBox, "dormerBox", 64> {
};
