#pragma once
// Text objects.
#include "model/PendingObject.h"

class textObj : public PendingObject<textObj, "textObj", 25> {
public:
    explicit textObj(Document*) {}
};
