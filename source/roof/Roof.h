#pragma once
// Roof planes.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class edit;

class Roof : public PendingObject<Roof, "Roof", 50, 50, polyLineS> {
public:
    // An edit takes the roof: it is to be rebuilt when the selection ends.
    void prepareSelection(edit&) { mRebuildAtSelectionEnd = true; }
    bool isRebuildAtSelectionEndDue() const { return mRebuildAtSelectionEnd; }

private:
    bool mRebuildAtSelectionEnd = false;
};
