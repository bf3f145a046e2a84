#pragma once
// What a notebook's tab strip needs: the width in which every tab shows
// side by side, without the scroll arrows that hide the tabs beyond them.
class wxNotebook;

namespace dialog_widgets {

// The least width (pixels) of the notebook with all its tabs shown; 0 when
// the toolkit cannot tell.
int tabStripWidth(wxNotebook& book);

} // namespace dialog_widgets
