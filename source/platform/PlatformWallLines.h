#pragma once
// The platform edges that lie on wall lines, drawn in a floor plan.
#include <cstdint>

class Document;
class drawingContext;

// While the platform wall-line layer (-12) is displayed in the context, the
// wall-line edges of the floor's top-storey ceilings and of the next floor's
// other platforms, those that carry rims on moved edges, drawn on that layer.
void drawPlatformWallLines(drawingContext& context, const Document& document, int32_t floor);
