#pragma once
// Electrical objects.
#include "model/PendingObject.h"

class Electrical : public PendingObject<Electrical, "Electrical", 21> {
    // The object's number on its floor; -1 until the floor numbers it.
    int32_t mNumber = -1;

public:
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }

    explicit Electrical(Document*) {}
};
