#pragma once
// Placing library symbols from the library: into the cabinet under the
// click (a sink into a base cabinet, an oven into a full-height one), at a
// height taken from such a cabinet (a hood under a wall cabinet), or as a
// symbol object of its own at a height chosen from the symbol's placement
// flags, the plan's default cabinets and the room's ceiling.
#include <cstdint>

class Location2;
class TovelView;
class baseSymbol;
class cabinet;
class lobject;
class plan;

// The answers of applySymbolToCabinet.
enum SymbolToCabinetResult : int32_t {
    kSymbolHeightTaken = 0,  // nothing to insert, or the placing height was taken from the cabinet
    kSymbolInserted = 1,     // the cabinet took the symbol
    kSymbolRefused = 2,      // refused or nothing done (told unless only asked)
    kSymbolTooBig = 3,       // too big for the cabinet
    kSymbolWrongCabinet = 4, // the cabinet does not take this kind of symbol
};

// The click height a view gives when it gives none.
constexpr int32_t kNoClickHeight = 2147483647;

// The object placed for a library symbol clicked at the point of the floor
// (the cabinet that took it, or a new symbol object), or null. The click
// height is in fine units. The library's symbol is not changed.
lobject* placeLibrarySymbol(TovelView* view, plan* floor, const Location2& point, int32_t clickHeight,
                            const baseSymbol& librarySymbol);
// Checks the symbol against the cabinet and puts it in, or takes its
// placing height from it.
int32_t applySymbolToCabinet(TovelView* view, cabinet& target, baseSymbol& symbol, bool queryOnly);
// Centres a wall-mounted object's heights (fine units) on the click height
// under the ceiling of the room at the point.
void fitToRoomHeight(const Location2& point, plan& floor, int32_t clickHeight, int32_t& top, int32_t& bottom);
// The same once the room's floor f and ceiling limit are known.
void fitBetweenFloorAndCeiling(int32_t clickHeight, int32_t floorHeight, int32_t ceilingLimit, int32_t& top,
                               int32_t& bottom);
