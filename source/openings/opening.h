#pragma once
// The base of the objects that stand in a wall opening: doors and windows.
#include "model/lobject.h"

class opening : public lobject {
public:
    opening() = default;
    explicit opening(Document*) {}
};
