#pragma once
// The 3D extent of an object as a view asks for it: a centre and the corner
// points of the object's box.
#include <vector>

#include "foundation/Location3.h"

struct Object3DBounds {
    Location3 centre;
    std::vector<Location3> points;
};
