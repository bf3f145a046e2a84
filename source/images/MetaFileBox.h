#pragma once
// Metafiles placed in plans.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class MetaFileBox : public PendingObject<MetaFileBox, "MetaFileBox", 295, 295, CADObject> {
};
