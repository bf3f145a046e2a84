#pragma once
// The roof settings of a document.
#include "model/PendingObject.h"

class roofParms : public PendingObject<roofParms, "roofParms", 211> {
public:
    explicit roofParms(Document*) {}
};
