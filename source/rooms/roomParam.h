#pragma once
// The parameters of a room type.
#include "model/PendingObject.h"

class roomParam : public PendingObject<roomParam, "roomParam", 59> {
public:
    explicit roomParam(int32_t) {}
};
