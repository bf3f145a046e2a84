#pragma once
// The menu side of the command availability table, kept apart so that the
// table itself needs no toolkit header.
#include <cstdint>
#include <map>

class wxMenuBar;

// The main frame's menu bar; null when there is no frame or it has none.
wxMenuBar* getFrameMenuBar();

// Enables each menu item of the menu bar whose id the table holds exactly
// when its mask holds the window kind's bit, in ascending id order; items
// the table does not hold keep their state. A null menu bar is left alone.
void applyCommandAvailability(wxMenuBar* menuBar, const std::map<int32_t, int32_t>& table, int32_t windowKindBit);
