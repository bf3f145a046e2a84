#pragma once
// Floor and ceiling platforms and decks.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class plan;

class platForm : public PendingObject<platForm, "platForm", 52, 52, polyLineS> {
public:
    // The first floor platform of the plan whose outline holds the point;
    // null for none.
    static platForm* findFloorAt(plan& floor, const Location2& point);

    // The elevation of the platform's top (model units) and the depth of
    // its structure below it (integer units).
    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    int16_t getStructureDepth() const { return mStructureDepth; }
    void setStructureDepth(int16_t depth) { mStructureDepth = depth; }
    // A ceiling platform covers the rooms below it; the others are floors
    // and decks that objects stand on.
    bool isCeiling() const { return mCeiling; }
    void setCeiling(bool ceiling) { mCeiling = ceiling; }
    // The first closed platform of the plan whose outline holds the point:
    // a ceiling platform above the point, else a floor platform or deck
    // under it; null for none.
    static platForm* findPlatformAt(plan& floor, const Location2& point, bool above);

private:
    double mElevation = 0.0;
    int16_t mStructureDepth = 0;
    bool mCeiling = false;
};
