#pragma once
// The arc of old files.
#include "cad/Line.h"
#include "model/PendingObject.h"

// The arc of old files: a Line that reads the old arc layout and is
// written back as a Line.
class arcc_v11 : public PendingObject<arcc_v11, "arcc_v11", 31, 31, Line> {
};
