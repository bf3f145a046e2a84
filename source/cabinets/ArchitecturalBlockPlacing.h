#pragma once
// Architectural blocks of library elements placed into a plan.
#include <cstdint>

class Location2;
class TovelView;
class cabinet;
class libSymbolElement;

// The command that places architectural blocks from the library.
constexpr int32_t kPlaceArchitecturalBlockCommand = 597;

// A copy of the element's block (any library cabinet) put into the view's
// floor plan with its insert point at the point, fitted against the walls and
// cabinets there and offered to the view. Null for any command but 597,
// without a floor plan or a cabinet in the element, and when the block finds
// no room there or the view refuses it (the copy is deleted then).
cabinet* placeLibraryArchitecturalBlock(TovelView& view, const Location2& point, int32_t command,
                                        const libSymbolElement& element);
