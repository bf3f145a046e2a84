#pragma once
// Placing electrical items with one click: outlets, lights and switches of
// the document's defaults, and electrical library items.
#include <cstdint>

class Electrical;
class Location2;
class TovelView;
class libSymbolElement;

// The placement indexes of the electrical commands (the command number
// minus the first one's), and of a library item.
constexpr int32_t kPlaceOutlet110 = 0;
constexpr int32_t kPlaceOutlet220 = 1;
constexpr int32_t kPlaceLight = 2;
constexpr int32_t kPlaceSwitch = 3;
constexpr int32_t kPlaceLibraryElectrical = 8;
// The first electrical command and the library item's command.
constexpr int kFirstElectricalCommand = 462;
constexpr int kLastElectricalCommand = 465;
constexpr int kPlaceElectricalCommand = 470;
// No requested height: a plan view gives none.
constexpr int32_t kNoRequestedHeight = 2147483647;

// A new item at the point of the plan the view shows: on the wall within 12
// units when its symbol goes on walls, else standing free; its kind adapted
// to the room it faces, then offered to the view. The requested height (fine
// units above the floor's base) comes from a 3D click. Null, with a message
// where the user can do something about it, when nothing was placed.
Electrical* placeElectrical(TovelView& view, int32_t index, const Location2& point, const libSymbolElement* element,
                            int32_t requestedHeight);
