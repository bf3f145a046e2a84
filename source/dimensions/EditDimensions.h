#pragma once
// The dimension lines that belong to an edit's selection: the lines of the
// whole document that measure a selected object, gathered into the edit's
// list, and the list let go again when the selection changes or an edit
// ends.
#include <cstdint>
#include <vector>

class Document;
class TovelView;
class basePlan;
class dimenLine;
class lobject;

// Appends to the list, once each, the dimension lines of every plan of the
// document (floors and CAD plans) with a mark on the object; the mark that
// ties a newly listed line to it gets its scratch flag. 0 for no object,
// else the number of lines added.
int32_t collectAttachedDimensions(Document* document, const lobject* object, std::vector<dimenLine*>& list);
// The same over one plan's dimension lines.
int32_t collectAttachedDimensionsOfPlan(const basePlan& sheet, const lobject* object, std::vector<dimenLine*>& list);

// Empties the list: each line stops being always shown; lines of the other
// kinds than the axis-locked ones lose their scratch flags, a plan's own line
// shown in the view is drawn again and its start moved onto its first mark,
// a transient line (the list's own) is deleted. With a line drawn again the
// view's plan is redrawn once more. The view must exist.
void releaseEditDimensions(TovelView* view, std::vector<dimenLine*>& list);
