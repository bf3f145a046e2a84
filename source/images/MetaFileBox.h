#pragma once
// Metafiles placed in plans.
#include "model/PendingObject.h"

class MetaFileBox : public PendingObject<MetaFileBox, "MetaFileBox", 295> {
};
