#pragma once
// The 3D device transform of 3D and elevation views: model points to pixels
// through a camera.
#include "model/PendingObject.h"

class devTrans3 : public PendingObject<devTrans3, "devTrans3", 85> {
};
