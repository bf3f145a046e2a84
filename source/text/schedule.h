#pragma once
// Schedules.
#include <cstddef>

#include "model/PendingObject.h"
#include "text/textObj.h"

class schedule : public PendingObject<schedule, "schedule", 110, 110, textObj> {
public:
    schedule(Document* document, std::nullptr_t) : PendingObject(document) {}
};
