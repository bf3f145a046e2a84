#pragma once
// The roof sections of a document.
#include "model/PendingObject.h"

class roofMaster : public PendingObject<roofMaster, "roofMaster", 265> {
};
