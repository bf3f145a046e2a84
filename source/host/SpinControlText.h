#pragma once
// Spin controls whose field shows more than the bare number (a zoom shown as
// "150%"): GTK's spin button lets only digits into its field unless it is
// told otherwise.
class wxSpinCtrl;

namespace host {

// Lets the control's field hold any text; false when the toolkit offers no
// such setting (the field then shows the bare number).
bool allowTextInSpinControl(wxSpinCtrl& control);
// Writes the field's text as it is, without the toolkit reading it as a
// number; false when it could not.
bool setSpinControlText(wxSpinCtrl& control, const char* text);

} // namespace host
