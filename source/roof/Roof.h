#pragma once
// Roof planes.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class edit;

class Roof : public PendingObject<Roof, "Roof", 50, 50, polyLineS> {
public:
    bool isSolid() const override { return true; }
    // A plane that only cuts a hole for a skylight.
    virtual bool isSkylightHole() const { return false; }
    // Whether the edit's selected curved edge can be made straight.
    virtual bool canStraightenSelectedEdge(edit&) const { return false; }
    // An edit takes the roof: it is to be rebuilt when the selection ends.
    void prepareSelection(edit&) { mRebuildAtSelectionEnd = true; }
    bool isRebuildAtSelectionEndDue() const { return mRebuildAtSelectionEnd; }

private:
    bool mRebuildAtSelectionEnd = false;
};
