#pragma once
// A box in space given as a corner and its three edge vectors, and the
// edges of its sides as the edit framework addresses them.
#include <cstdint>

#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/HandleSide.h"

struct BoxFrame {
    // The corner the three edges start from.
    Location3 origin;
    // The width, depth and height edges; each vector's magnitude is the
    // box's size along it.
    Location3 x;
    Location3 y;
    Location3 z;

    // Edge `index` of the side a handle stands for, in the side's own face
    // coordinates: the side is the rectangle [0, p] x [0, q], p along the
    // side's u direction and q along its v direction (an end, Right or
    // Left, spans the depth and the height; Back and Front the width and
    // the height; Top and Bottom the width and the depth). Edge 0 runs up
    // from (0, 0), 1 along the top from (0, q), 2 down from (p, q), 3 back
    // along the bottom from (p, 0); any other index is edge 0. A handle
    // that names no side gives the edges of the unit square.
    static pvector getEdge(const BoxFrame& frame, HandleSide handle, int32_t index);
};
