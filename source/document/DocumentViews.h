#pragma once
// The document's side of the table of views: finding the views that show a
// document, closing them together, and what is recorded of each view while
// the document is emptied and read again (undo and redo).
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"

class Document;
class TovelView;
class basePlan;
class edit;
class materialsListBuilder;

// What is recorded of one view across a reload.
struct ViewState {
    TovelView* view = nullptr;
    // Plan view: the floor it showed and the floor it goes back to.
    int16_t viewFloor = -1;
    int16_t previousFloor = -1;
    // The floor of the plan, mirroring CAD plan or CAD detail shown.
    int16_t floor = -1;
    // 3D view: its scene; null for plan views.
    basePlan* plan = nullptr;
    // 3D view: the number of its mirroring CAD plan; CAD-detail view: the
    // detail's id; -1 without one.
    int32_t objectId = 0;
    // 3D view with a mirroring CAD plan: that CAD plan's transforms.
    devTrans transform;
    devTrans3 sceneTransform;
    // Materials-list view: the name of the list it showed.
    std::string listName;
};
using ViewStateList = std::list<ViewState>;

// Empties views, then appends every live view of the document, in slot order.
void collectDocumentViews(const Document* document, std::vector<TovelView*>& views);
// The same, keeping the views whose sheet is the plan.
void collectPlanViews(const Document* document, const basePlan* plan, std::vector<TovelView*>& views);

// When view is the document's last plan view, every other window of the
// document is asked to close; false at the first refusal.
bool closeOtherDocumentWindows(const Document* document, const TovelView* view);

// The edit controller of the first plan window that has one, whatever its
// document; null when none.
edit* findAnyPlanWindowEdit();

// Whether every slot of the table of views holds a live view; reported
// (272012035) when it does.
bool viewTableFull();
// The first slot of the table of views that holds no live view; -1 when
// every slot does.
int32_t firstFreeViewSlot();
// The slot of the table that holds the view; -1 when none does.
int32_t viewSlotOf(const TovelView* view);

