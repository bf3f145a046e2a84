#pragma once
// Architectural blocks of library elements placed into a plan.
#include <cstdint>

class Location2;
class TovelView;
class cabinet;
class libSymbolElement;

// The command that places architectural blocks from the library.
constexpr int32_t kPlaceArchitecturalBlockCommand = 597;

// Whether a cabinet may be made in the view now: false without a floor plan;
// on a floor whose creation log is on, the note is written to the log first.
bool checkPlanCreateLog(TovelView& view);

// A copy of the library item's cabinet (a cabinet module or a block) made in
// the view's floor plan with its insert point at the point, fitted against the
// walls and cabinets there and offered to the view; the door, drawer, end
// panel and hardware it leaves to the default get copies of the symbols of
// the plan's default cabinet of its kind. Null for any kind but 597, without
// an item, a floor plan or a cabinet in the item, and when the copy finds no
// room there or the view refuses it (the copy is deleted then).
cabinet* createCabinetFromLibrary(TovelView& view, const Location2& point, int32_t kind,
                                  const libSymbolElement* item);

// A copy of the element's block (any library cabinet) put into the view's
// floor plan with its insert point at the point, fitted against the walls and
// cabinets there and offered to the view. Null for any command but 597,
// without a floor plan or a cabinet in the element, and when the block finds
// no room there or the view refuses it (the copy is deleted then).
cabinet* placeLibraryArchitecturalBlock(TovelView& view, const Location2& point, int32_t command,
                                        const libSymbolElement& element);
