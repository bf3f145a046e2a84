#pragma once
// A face of a 3D view's model marked on the window: filled and outlined in
// one pen and one brush where the view's 3D projection shows it.
#include "foundation/rgbColor.h"

class Face;
class drawingContext;

// Nothing without a view, for a face of fewer than three vertices, or for
// one reaching out of the view's depth range (behind the eye).
void drawFaceHighlight(drawingContext& context, const Face& face, const rgbColor& penColour,
                       const rgbColor& fillColour);
