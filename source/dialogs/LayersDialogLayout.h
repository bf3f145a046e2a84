#pragma once
// The rows of the Display Options dialog around its layer list: the layer
// set and whether edits reach every set, the layer commands, and the line
// style and weight of the selected layers.
class TovelView;
class wxSizer;
class wxWindow;

wxSizer* buildSetRow(wxWindow* window);
wxSizer* buildCommandRow(wxWindow* window);
// The line style list shows the view's styles; without the document's line
// styles it stays empty.
wxSizer* buildLineRow(wxWindow* window, TovelView* view);
