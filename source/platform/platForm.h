#pragma once
// Floor and ceiling platforms and decks.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class plan;

class platForm : public PendingObject<platForm, "platForm", 52, 52, polyLineS> {
public:
    // The first floor platform of the plan whose outline holds the point;
    // null for none.
    static platForm* findFloorAt(plan& floor, const Location2& point);
};
