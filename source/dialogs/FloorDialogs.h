#pragma once
// The dialogs the document runs as it makes a floor: the foundation
// settings ("Foundation Defaults") and how a new floor's plan is made ("New
// Floor"). Only what callers need; the dialogs themselves are declared in
// foundationDlg.h and newWorkingPlanDlg.h.
#include <cstdint>

#include "shell/UserQuestions.h"

class TovelView;
class coreWindow;
class foundation;

// The foundation settings dialog's resource id.
constexpr int32_t kFoundationDialogId = 1110;

// Runs the foundation settings dialog for the view on the settings; mode 0
// opens it to build a foundation, any other mode for the defaults. False
// without settings or when the dialog was cancelled. Without an owner the
// dialog sits over the main frame. With a dialog runner installed the runner
// answers in its place.
bool editFoundation(TovelView* view, foundation* settings, int32_t mode, coreWindow* owner = nullptr);

// The new floor dialog's resource id.
constexpr int32_t kNewFloorDialogId = 885;
// Its answers (kNewFloorFromBelow, ...) are those of shell/UserQuestions.h.

// Asks how the new floor is made: 0 when cancelled, else kNewFloorFromBelow
// or kNewFloorBlank; after OK moveRoof holds the roof option, after Cancel
// it is left as it was. The dialog sits over the main frame.
int32_t askNewFloorKind(TovelView* view, int32_t newFloor, int32_t referenceFloor, bool& moveRoof, bool insert);
