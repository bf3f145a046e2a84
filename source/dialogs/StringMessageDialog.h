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
// pressed, 2 otherwise; 0, with nothing shown, while the messaging system
// suppresses the entry's number.
int32_t stringMessageDialog(coreWindow* window, int32_t stringId);

// The message dialog of an entry "caption%text%first%second%third%check-box
// label%" with its check box, which starts in the given state and takes the
// state the user leaves it in. The third button stays hidden. Answers the
// pressed button: 1 for the first, 2 for the second (also when the dialog is
// closed otherwise); 0, with nothing shown and the state unchanged, while
// the messaging system suppresses the entry's number.
int32_t askWithCheckBox(coreWindow* window, int32_t stringId, bool& checked);
