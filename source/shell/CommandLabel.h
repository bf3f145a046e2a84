#pragma once
// Readable labels of menu commands, for places that name a command outside
// its menu (the hot-key editor and file, lists of commands).
#include <cstdint>
#include <string>

// A menu label as text: every '&' and every "..." removed, and the
// accelerator part after a tab either cut off (cutAtTab) or kept in square
// brackets after a space ("Save\tCtrl+S" gives "Save [Ctrl+S]").
std::string cleanCommandLabel(const std::string& label, bool cutAtTab);

// The label of a command, cleaned as above. The text is the command's entry
// in the string table; a command without one gives "" (no report).
std::string getCommandLabel(int32_t commandId, bool cutAtTab);
