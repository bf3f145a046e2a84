#pragma once
// The order of the snaps while walls are drawn or dragged: the edit
// behaviours put the two snaps of walls in front of the list the edit
// framework built, so that a wall's point lines up with another wall's lines
// before it snaps to anything nearer.
#include "edit/SnapQuery.h"

// With "Walls Only Snap On Allowed Angles", and the edited object a wall,
// the allowed-angle snap moves to the front; then, with "Cad Snap to
// Intersections", a new guide-crossing snap of walls goes before it.
void putWallAngleSnapsFirst(SnapAlgorithmList& algorithms, bool editsWall);

// With "Cad Snap to Intersections", the offset snap of walls goes to the
// front (one of them: the drag of a wall may have put one in already).
void putWallOffsetSnapFirst(SnapAlgorithmList& algorithms);
