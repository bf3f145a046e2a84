#pragma once
// Openings placed by a click: into the wall nearest the point, and the
// windows, doorways and doors of library elements placed so.
#include <cstdint>

class Location2;
class TovelView;
class libSymbolElement;
class lobject;
class opening;
class plan;

// The opening the wall nearest the point makes for the command (the library
// object, for the library commands 522, 525 and 526, is what it copies); a
// placed one (not a preview) goes into the wall's list and the wall is
// updated. Null without the floor's defaults, off every wall, or when the
// wall has no room for it.
opening* placeOpeningInNearestWall(plan& floor, const Location2& point, int32_t elevation, int32_t command,
                                   lobject* libraryObject, bool preview);

// The element's window, doorway or door placed into the wall at the point of
// the view's floor with its placing command (522, 525 or 526); null without
// a floor, an object or a wall there, or when the wall has no room for it.
opening* placeLibraryOpening(TovelView& view, const Location2& point, int32_t command,
                             const libSymbolElement& element, int32_t elevation, bool preview);
// The same on a floor; an opening of a library in the other unit system
// comes in with its lengths converted to the plan's.
opening* placeLibraryOpeningOnFloor(plan& floor, const Location2& point, int32_t command,
                                    const libSymbolElement& element, int32_t elevation, bool preview);
