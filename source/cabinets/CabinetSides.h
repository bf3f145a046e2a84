#pragma once
// What the room outline asks of a cabinet's box: its sides as directed
// segments, the side standing against a line, whether it spans a height,
// and the footprints of cabinets of a kind joined into closed polygons.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/pvector.h"

class cabinet;
class polyLineS;

// The sides of the box in order round it: 0 the back, 2 the side from the
// back's end to the front, 1 the front, 3 the side back to the back's start.
// Index 4 (the corner side of a corner cabinet) is a box of no corner here:
// a side of no length.
pvector getCabinetSide(const cabinet& cab, int16_t index);
bool cabinetHasCornerSide(const cabinet& cab);
// The side lying on the line (parallel, within the tolerance of it and
// overlapping it); 4 for none.
int16_t cabinetSideAgainst(const cabinet& cab, const pvector& line, double tolerance);
// Whether the cabinet's vertical extent (integer units: its floor's
// elevation plus its bottom and top heights) holds the height.
bool cabinetHoldsHeight(const cabinet& cab, int32_t height);
// The gap the cabinet keeps from the wall behind it (none kept yet: 0),
// and whether that gap is used whole.
double getCabinetBackOffset(const cabinet& cab);
bool hasCabinetBackOffsetFlag(const cabinet& cab);

// The footprints of the cabinets of the kind whose vertical extent holds
// the height, joined where they touch or overlap, appended to out (at most
// capacity); answers the number written.
int connectPolygons(const std::vector<cabinet*>& cabinets, int32_t height, uint8_t kind,
                             std::vector<std::unique_ptr<polyLineS>>& out, int capacity);
