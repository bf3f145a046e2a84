#pragma once
// Task-modal warning boxes over a window (or the active window).
#include <string>

class wxWindow;

// A warning box with the text and caption (none: no caption); the box's answer.
int showWarning(wxWindow* parent, const std::string& message, const char* caption);
// The same with string-table texts; a caption id of 0 or less gives none.
int showWarningById(wxWindow* parent, int textId, int captionId);
// A warning box with OK and Cancel; 1 for OK, 2 for Cancel.
int showWarningOkCancel(wxWindow* parent, const std::string& message, const char* caption);
int showWarningOkCancelById(wxWindow* parent, int textId, int captionId);
// A warning box whose text is formatted as printf does, cut to 255 characters.
int showWarningFormatted(wxWindow* parent, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
