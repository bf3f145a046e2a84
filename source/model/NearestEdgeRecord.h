#pragma once
// What an edit asks an object for when it looks for the edge nearest a point:
// the point, and what the object answers about the edge there.
#include <cstdint>

#include "foundation/Location2.h"

class lobject;

struct NearestEdgeRecord {
    // Where the edge is looked for.
    Location2 point;
    // The edge number found; -1 until an object answers.
    int32_t edge = -1;
    // For an edge of a polyline: the polyline, its kind and its own index in
    // the list that holds it.
    lobject* owner = nullptr;
    int16_t ownerType = 0;
    int32_t ownerIndex = -1;
};
