#pragma once
// Revision clouds.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class RevisionCloud : public PendingObject<RevisionCloud, "RevisionCloud", 297, 297, polyLine> {
public:
    // A cloud is a mark over the drawing, never shown filled.
    bool canFill(const edit&) const override { return false; }
};
