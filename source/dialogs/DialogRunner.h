#pragma once
// Runs the program's modal dialogs. A runner installed here answers them in
// place of the user (tests, scripted runs).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class lobject;

struct DialogRequest {
    // The dialog's resource id, or the string-table id of a message dialog.
    int32_t resourceId = 0;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    // A message dialog with a check box: its label, and its state, which the
    // runner may change like the user does.
    std::string checkLabel;
    bool* checkState = nullptr;
    // The objects an object dialog edits.
    std::vector<lobject*> objects;
};

using DialogRunner = std::function<int32_t(const DialogRequest&)>;

// Installs a runner and returns the previous one; an empty one removes it.
DialogRunner setDialogRunner(DialogRunner runner);
// Whether a runner is installed.
bool hasDialogRunner();
// The installed runner's answer for the request; fallback without one.
int32_t runDialog(const DialogRequest& request, int32_t fallback);
