#pragma once
// The display options of a materials-list window: which floor and which
// supplier its sheet shows.
#include <cstdint>
#include <string>

class TovelView;
class matList;
class wxWindow;

// Item ids of the dialog.
constexpr int kMatItemsFloorChoice = 1001;
constexpr int kMatItemsSupplierText = 1002;

// Runs the dialog over the window with the floor filter (-1 all floors) and
// the supplier filter (empty for all); true when the user confirmed a
// change, which the filters then hold.
bool showMatFilterDlg(TovelView* view, wxWindow* window, const matList& list, int16_t& floorFilter,
                     std::string& supplierFilter);
