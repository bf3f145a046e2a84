#pragma once
// The read-outs that editing writes into the main frame's status bar: a
// length or an angle in the distance field, a segment's distance and angle,
// and the pointer's coordinates.
class Location2;
class Location3;
class TovelView;

namespace statusBar {

// The field that shows lengths, angles and segments.
constexpr int kDistanceField = 1;
// The field that shows the pointer's coordinates.
constexpr int kCoordinateField = 2;
// The field that shows the floor of the front plan view.
constexpr int kFloorField = 3;

// The angle (radians) in degrees, in the program's angle format.
void showAngle(double radians);
// "X: x, Y: y, Z: z" in the document's units, when coordinates are shown.
void showCoordinates(const Location3& point);
// The length in the document's units.
void showLength(double length);
// The distance from start to end plus the extra length and, beyond 0.1, the
// segment's angle.
void showSegment(const Location2& start, const Location2& end, double extraLength);
// The view's floor ("Floor: " and its number) for a floor plan view that
// shows a floor; an empty field for any other view.
void showViewInfo(const TovelView* view);

} // namespace statusBar
