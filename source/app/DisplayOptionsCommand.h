#pragma once
// Display Options of a plan window.

class basePlanWindow;

// The window's selection is dropped, then the layers dialog runs for the
// window's view on the set its plan is drawn with. True after OK.
bool showDisplayOptions(basePlanWindow& window);
