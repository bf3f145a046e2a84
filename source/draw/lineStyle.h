#pragma once
// Line styles.
#include "model/PendingObject.h"

class lineStyle : public PendingObject<lineStyle, "lineStyle", 293> {
};
