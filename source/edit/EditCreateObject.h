#pragma once
// The object factory of the drawing tools: the new objects that the edit
// controller's mode (a command id) draws or places at a point.
#include <vector>

class BillBoard;
class Location2;
class edit;
class lobject;
class plan;

// Clears objects and fills it with the mode's new objects. Placing commands
// need a plan window and pick their place under the pointer; the others
// construct one unplaced object. An unknown mode writes a debug line and
// raises the program's error.
void EditCreateObject(edit& controller, const Location2& point, bool preview, std::vector<lobject*>& objects);

// Whether the mode places its objects into something (a wall, the plan).
bool isPlacementMode(int mode);

// Whether the mode is one of the cabinet tools (base, wall, full height),
// which place a new cabinet where the click is.
bool isCabinetToolMode(int mode);

// The library symbol of the library browser's selection placed at the
// point of the controller's floor (into the cabinet under it, or as an
// object of its own); null when none was placed or the selection holds no
// symbol.
lobject* placeSelectedLibrarySymbol(edit& controller, const Location2& point);

// A copy of the picture standing at the point, put into the floor's
// pictures; a picture made in the other unit system (the library's) is
// converted into the plan's.
lobject* placeBillboardAt(plan& floor, const BillBoard& source, const Location2& point, bool sourceIsMetric);
