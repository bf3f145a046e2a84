#pragma once
// Extent dimensions of a selected object: a transient dimension line across
// the object through an anchor point, from the nearest located wall parallel
// to it on one side to the nearest on the other, reduced to the object's own
// points and the wall points next to them.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class TovelView;
class dimenLine;
class lobject;

namespace ExtentDimensions {

// The points where the line through the anchor across the direction (along
// its left perpendicular) meets the nearest walls parallel to the direction
// on its negative and positive sides; a side without such a wall gets the
// anchor. Walls that are not located serve only when no other wall does.
void findBoundingWalls(const Location2& anchor, const Vector2& direction, TovelView& view, const lobject* skip,
                       Location2& negative, Location2& positive);

// Keeps of the line's marks those on the object and the nearest mark on
// either side of them; answers the index of the object's first mark in the
// kept marks, or -1 when no mark is on the object.
int32_t reduceToObjectMarks(dimenLine& line, const lobject& object);

// Builds the object's extent line (kind 5, of the view's plan but not in
// its list) through the
// anchor across the direction and appends it to lines; the object's marks
// carry the scratch flag. False when the line found fewer than two points
// or none on the object (the line is then deleted).
bool createExtentDimension(TovelView& view, const Location2& anchor, const Vector2& direction, lobject& object,
                           std::vector<dimenLine*>& lines, double offset);

} // namespace ExtentDimensions
