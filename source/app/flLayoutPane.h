#pragma once
// A docked bar's stored layout and the docking manager's pane record: the
// record a bar is captured into and applied from.
#include "shell/flLayoutInfo.h"

class wxAuiPaneInfo;

// Pane alignments of the stored record.
constexpr int32_t kAlignTop = 0;
constexpr int32_t kAlignBottom = 1;
constexpr int32_t kAlignLeft = 2;
constexpr int32_t kAlignRight = 3;

// The layout of a pane: its sizes, where it floats, its side, row and place
// in the row, its name and whether it is docked, floating or hidden. The
// floating size is the window's own size while the pane floats (or is
// hidden from floating).
flLayoutInfo captureLayout(const wxAuiPaneInfo& pane);
// Gives a pane the stored layout.
void applyLayout(const flLayoutInfo& layout, wxAuiPaneInfo& pane);
