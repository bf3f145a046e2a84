#pragma once
// Surface material descriptions.
#include "model/PendingObject.h"

class matDesc : public PendingObject<matDesc, "matDesc", 57> {
};
