#pragma once
// Painting a plan polygon in a fill record: its pattern, spacing, angle and
// colour. Boxes and polylines paint their areas through it.
#include <vector>

#include "foundation/Location2.h"

class drawingContext;
class fillStyle;

// Nothing for a record whose pattern number is 0.
void fillPolygonVectorWithStyle(drawingContext& context, const std::vector<Location2>& points, const fillStyle& fill);
