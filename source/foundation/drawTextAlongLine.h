#pragma once
// Text written along a line of the plan: labels of lines and edges.
#include <string>

class drawingContext;
class pvector;
class rgbColor;

// Draws the text centred at a distance along the line from its start,
// moved sideways by the offset (positive to the line's left), its top edge
// there, running with the line turned by the view's rotation and kept
// upright: a line running leftwards gets its text the other way round.
// height is the text height in plan units; nothing for an empty text.
void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, const rgbColor& colour);
