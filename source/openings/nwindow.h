#pragma once
// Windows.
#include "model/PendingObject.h"
#include "openings/opening.h"

class nwindow : public PendingObject<nwindow, "nwindow", 10, 10, opening> {
public:
    explicit nwindow(Document*) {}
};
