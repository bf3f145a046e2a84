#pragma once
// Whether a modal dialog is running: set while any dialog, message box or
// file chooser of the toolkit runs modally, so that commands that come from
// elsewhere (toolbar buttons) wait until it is closed. The windows keep it.
extern bool gModalDialogActive;
