#pragma once
// The main frame's status bar as the rest of the program writes to it: its
// six fields, the command prompts, the messages and the read-outs of
// editing (a length, a distance and angle, an angle, the pointer's
// coordinates), the floor of the front view and the drawing time.
#include <cstdint>
#include <string>
#include <vector>

class Location2;
class Location3;
class TovelView;

namespace statusBar {

// The fields, by index.
constexpr int kPromptField = 0;
constexpr int kMessageField = 1;
constexpr int kFloorField = 2;
// Kept empty and without width so that the later fields keep their indices.
constexpr int kUnusedField = 3;
constexpr int kCoordinateField = 4;
constexpr int kDrawTimeField = 5;
constexpr int kFieldCount = 6;
// The field that shows lengths, angles and segments.
constexpr int kDistanceField = kMessageField;

// The widths of the fields from the preferences (the first takes the rest
// of the bar); empty when the bar is switched off, which then keeps the
// toolkit's single field.
std::vector<int> fieldWidths();

// The text of a field; empty for an index the bar does not have.
std::string getFieldText(int field);
// Writes a field unless it already shows the text; an index the bar does
// not have is ignored.
void setFieldText(int field, const std::string& text);

void setMessage(const std::string& text);
std::string getMessage();
// Shows or hides the bar by its preference, then writes the prompt field
// unless the frame is minimised.
void setPrompt(const std::string& text);
// The status prompt of a command (0 or a command without one clears the
// field). The same command again writes nothing, but 0 always writes.
void showCommandPrompt(int32_t commandId);
// Forgets the last command shown, so that the next one writes.
void forgetCommandPrompt();

// The angle (radians) in degrees, in the program's angle format.
void showAngle(double radians);
// "X: x, Y: y, Z: z" in the document's units, when coordinates are shown
// and the program is not busy.
void showCoordinates(const Location3& point);
// The length in the document's units.
void showLength(double length);
// The distance from start to end plus the extra length and, beyond 0.1, the
// segment's angle, in columns.
void showSegment(const Location2& start, const Location2& end, double extraLength);
void showDistanceAndAngle(const Location2& from, const Location2& to);
// The view's floor: "Floor: " and its number for a plan view or a 3D view
// of one floor, "All Floors" for a 3D view of the whole building, an empty
// field for any other view.
void showViewFloor(const TovelView* view);
// The drawing time of the last redraw.
void setDrawTimeText(const std::string& text);

} // namespace statusBar
