#pragma once
// Gutters.
#include "cad/ExtrusionPolyLine.h"
#include "model/PendingObject.h"

class roofParms;

class Gutter : public PendingObject<Gutter, "Gutter", 269, 269, ExtrusionPolyLine> {
public:
    // Takes its settings from the document's roof defaults.
    void takeRoofDefaults(const roofParms&) { ++mDefaultsTaken; }
    int getDefaultsTaken() const { return mDefaultsTaken; }

private:
    int mDefaultsTaken = 0;
};
