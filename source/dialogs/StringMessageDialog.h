#pragma once
// The message dialog whose texts are one string-table entry:
// "title%text%first button%second button%".
#include <cstdint>
#include <string>
#include <vector>

class coreWindow;

// The pieces of the entry, split at '%'.
std::vector<std::string> splitDialogStrings(const std::string& entry);

// Shows the dialog of the entry; answers 1 when the first button (OK) was
// pressed, 2 otherwise.
int32_t stringMessageDialog(coreWindow* window, int32_t stringId);
