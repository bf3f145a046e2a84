#pragma once
// Marks the edit controller draws over a selected object: the start and end
// marks of the selected edge and the indicator of the face being edited.
class Line;
class Location3;
class drawingContext;
class edit;

// "S" near the start and "E" near the end of the line, twelve device units
// plus the offset inside each end. Only with "Start and End Line Indicators
// 2" on, a single-object edit and the controller showing line indicators.
void drawLineIndicators(drawingContext& context, const Line& line, double offset, edit& controller);

// The plane of an edited face: the parallelogram at the corner spanned by
// the two side vectors, in model space, drawn through the context as its
// plan projection.
void drawEditPlaneIndicator(drawingContext& context, edit& controller, const Location3& corner,
                            const Location3& first, const Location3& second, bool flag);
