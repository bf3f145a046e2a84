#pragma once
// The dialog of the plan's arrow defaults: the arrow page alone over the
// default object of a kind, captioned "Arrow Defaults".
#include <string>

#include "dialogs/attributesDlg.h"

class coreWindow;
class edit;

class arrowDefaultsDlg : public attributesDlg {
public:
    // Over the controller's objects and view. The controller holds a
    // plan's default object, whose optional values are set, so the page
    // offers no "Default" choices.
    arrowDefaultsDlg(edit& controller, coreWindow* owner);

    // Title 0 (the sheet's caption) is the dialog's own.
    std::string getPageTitle(int title) const override;
};

// Runs the dialog modally; true when it ended with OK.
bool runArrowDefaultsDialog(edit& controller, coreWindow* owner);
