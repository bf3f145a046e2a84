#pragma once
// The room passes the roof code runs before it reads the super rooms.
#include <functional>

class Document;

// Rebuilds the super rooms the roofs are built over: the list is emptied
// and the mode-202 pass run, then again (at most 10 more times) while the
// status check answers 2. Without a check the pass runs once.
void rebuildAllRoofs(Document& document, const std::function<int()>& statusCheck = {});
// The two passes by room class: mode 300 (roofsDirty -11) and 301 (-12).
void rebuildRoofRoomClasses(Document& document, bool second);
