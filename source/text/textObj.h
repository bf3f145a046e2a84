#pragma once
// Text objects.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class textObj : public PendingObject<textObj, "textObj", 25, 25, CADObject> {
public:
    explicit textObj(Document*) {}

    virtual bool hasHyperlink() const { return false; }
};
