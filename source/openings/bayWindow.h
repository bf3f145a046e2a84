#pragma once
// Bay and bow windows.
#include "model/PendingObject.h"

// A bay window.
class bayWindow : public PendingObject<bayWindow, "bayWindow", 11> {
public:
    explicit bayWindow(Document*) {}
};

// A bow window.
class bowWindow : public PendingObject<bowWindow, "bowWindow", 12> {
public:
    explicit bowWindow(Document*) {}
};
