#pragma once
// What an item mounted on a wall reads of the objects standing at the wall:
// the front of a bay or bow window it stands in, and the cabinets that stand
// out from the wall's face at its height.
#include <cstdint>

class Wall;

// Whether the distance along the wall falls inside one of its bay or bow
// windows; offset is then the signed distance, along the wall's right
// normal, from the wall line to the window's walls there (negative for a
// unit standing out on the left).
bool getBayOffset(const Wall& wall, double along, double& offset);

// How far (fine units) the cabinets on the wall's side (0 left, 1 right)
// stand out from it at the distance along and the height (fine units above
// the floor): the deepest one that spans that place; 0 when none does.
int32_t getCabinetProjection(const Wall& wall, int16_t side, double along, int32_t heightFine);
