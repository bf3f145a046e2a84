#pragma once
// Where an object placed by a click into a 3D view lands in the plan: on the
// face under the cursor, pushed off it by an inch or into it, for the face
// kinds the placing command accepts.
#include <cstdint>

#include "foundation/Location2.h"

class TovelView;

// The plan point for a click at the device point; z receives its height.
// failed is 0 on success and 1 otherwise (then the point is (0, 0), z is 0
// and nothing changed). Unless ignoreCommand, the window's edit mode decides
// which faces are accepted. On success the scene's floor becomes the floor
// the object goes onto.
Location2 getPlacementPoint3D(TovelView* view, int32_t px, int32_t py, double& z, int16_t& failed,
                              bool ignoreCommand);
