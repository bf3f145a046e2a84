#pragma once
// Text written along a line of the plan (labels of lines and edges), labels
// centred under a point, and the white-out box behind a text.
#include <cstdint>
#include <string>

class Location2;
class Vector2;
class drawingContext;
class pvector;
class rgbColor;

// The text height of object labels in plan units: 2.5 in imperial units,
// 6 in metric.
double standardLabelTextHeight();

// Whether text along a line of this direction is turned round to stay
// upright (its angle above 90 and up to 270 degrees): then it runs from the
// line's end towards its start.
bool turnsTextAlongLine(const Vector2& direction);

// Draws the text centred at a distance along the line from its start,
// moved sideways by the offset (positive to the line's left), its top edge
// there, running with the line turned by the view's rotation and kept
// upright: a line running leftwards gets its text the other way round.
// height is the text height in plan units; nothing for an empty text.
void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, const rgbColor& colour);

// Option bits of the labels below.
constexpr uint32_t kTextAlongLineBackground = 0x1; // clear the box behind the text first

// The label form: the text runs with the line as it points (turned by the
// view's rotation), centred at the distance along it. A side offset of zero
// puts it 1.55 text heights to the line's right; a negative offset is moved
// a further 3.1 text heights that way, so that a label on the right clears
// the line as far as one on the left does.
void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, uint32_t options, const rgbColor& colour);
// The side offset the label form uses for a given one.
double labelSideOffset(double offset, double height);

// A label centred under a plan point, 1.55 text heights below it as the
// screen shows it, whatever the view's rotation; in the highlight colour
// while the context highlights.
void drawLabelAtPoint(drawingContext& context, const Location2& point, const std::string& text, double height,
                      const rgbColor& colour);

// Paints the box that the text covers in the context's background colour:
// from the device position along the device direction (a unit vector) by the
// text's extent in the device's current font, and across it by the text's
// height. drawTextBackground takes a plan position and direction.
void fillTextBox(drawingContext& context, const std::string& text, const Location2& devicePosition,
                 const Location2& deviceDirection);
void drawTextBackground(drawingContext& context, const std::string& text, const Location2& planPosition,
                        const Location2& planDirection);
