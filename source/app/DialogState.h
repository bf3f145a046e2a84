#pragma once
// What the running dialogs tell the application's key handling: the id of the
// dialog that is up, and the text entry dialog while it runs.
#include <cstdint>

class wxWindow;

// The id of the dialog that is up; 0 when none is.
extern int16_t gCurrentDialogId;
// The text entry dialog (or the schedule dialog) while it runs, else null.
extern wxWindow* gTextEntryWindow;

// The id of the text entry dialog and of its text box.
constexpr int16_t kTextEntryDialogId = 1030;
constexpr int kTextEntryBoxId = 102;
// The id of the command event the key handling posts to the text entry
// dialog's parent: its integer is 3 for Enter and 5 for Escape.
constexpr int kTextEntryKeyMessage = 1137;
