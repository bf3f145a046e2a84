#pragma once
// Task-modal warning boxes over a window (or the active window).
#include <string>

class wxWindow;

// A warning box with the text and caption (none: no caption); the box's answer.
int showWarning(wxWindow* parent, const std::string& message, const char* caption);
// The same with string-table texts; a caption id of 0 or less gives none.
int showWarningById(wxWindow* parent, int textId, int captionId);
