/*
 * Replaces the edit of a finished creation gesture with one over the objects it made, provided
 * that gesture is still the window's move edit.
 */
#include "edit/MadeObjectSelection.h"

#include "edit/EditInfo.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"

bool keepMadeObjectsSelected(edit& gesture, const std::vector<lobject*>& made, int32_t mode, const Location2& point)
{
    EditInfo* editInfo = gesture.getEditInfo();
    if (made.empty() || editInfo == nullptr || editInfo->getMoveEdit() != &gesture) {
        return false;
    }
    TovelView& view = gesture.getView();
    edit* kept = nullptr;
    // Only a lone object outside 3D gets an object edit; in a 3D view even one goes through the
    // list edit.
    if (made.size() == 1 && !view.is3DView()) {
        FindInfoResult picked(made.front());
        picked.mDistance = 0.0;
        kept = newEditForObject(view, point, picked);
        kept->setReturnMode(mode);
    } else {
        kept = newEditForList(view, mode, made, true);
    }
    kept->setMode(mode);
    // The window ends the gesture's edit after this release and keeps the
    // new one.
    editInfo->setMoveEdit(kept);
    editInfo->setMode(mode);
    return true;
}
