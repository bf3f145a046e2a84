#pragma once
// Picture boxes.
#include "model/PendingObject.h"

class bmpBox : public PendingObject<bmpBox, "bmpBox", 75> {
};
