#pragma once
// Revision clouds.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class RevisionCloud : public PendingObject<RevisionCloud, "RevisionCloud", 297, 297, polyLine> {
};
