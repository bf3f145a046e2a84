#pragma once
// How a pressed toolbar button hands its command on: posted to the main frame
// like a menu choice, or run by the command handler the toolbar manager keeps
// for it. Neither does anything while a modal dialog runs or while the
// toolbars are being customised.
#include <cstdint>

#include "shell/CommandIds.h"

class TovelView;

// The window kind in which copying an object places no copy at once.
constexpr int kNoPasteAfterCopyWindowKind = 4;

// Posts the command to the main frame. Copying an object (652) also runs the
// paste (657) in the active child window at once, unless that is a window of
// kind 4, so that the copy to place is ready before the posted copy arrives.
void postCommandToFrame(int32_t command);
// Runs the command's handler with the view, the command and the argument when
// either of its tests takes it.
void runToolbarCommandHandler(TovelView* view, int32_t command, int32_t argument);
