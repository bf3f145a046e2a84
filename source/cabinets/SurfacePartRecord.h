#pragma once
// A surface part of a cabinet's 3D body and the object it is made of (an
// end panel, a door, a drawer, a panel of a member object), as the 3D
// builder records them.
#include <cstdint>

class lobject;

struct SurfacePartRecord {
    int32_t partCode = 0;
    lobject* object = nullptr;
};
