#pragma once
// A reference to a line of a plan object that can be kept while the object
// is elsewhere in memory: its floor, its place in its plan's list, which of
// its lines (sub-index), and the point the reference was made at.
#include <cstdint>

#include "foundation/Location2.h"

struct ObjectReference {
    int32_t floor = -1;
    int32_t index = -1;
    int32_t subIndex = -1;
    Location2 point;
};
