#pragma once
// Windows.
#include "model/PendingObject.h"

class nwindow : public PendingObject<nwindow, "nwindow", 10> {
public:
    explicit nwindow(Document*) {}
};
