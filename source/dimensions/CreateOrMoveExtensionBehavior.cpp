#include "dimensions/CreateOrMoveExtensionBehavior.h"

#include <cstddef>

#include "dimensions/dimenLine.h"
#include "edit/SnapQuery.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "model/SnapObject.h"
#include "model/lobject.h"

CreateOrMoveExtensionBehavior::CreateOrMoveExtensionBehavior(edit& controller, int32_t behaviorId)
    : GenericEditBehavior(&controller, behaviorId, true)
{
}

bool CreateOrMoveExtensionBehavior::canEditObject(const lobject& object) const
{
    return dynamic_cast<const dimenLine*>(&object) != nullptr;
}

void CreateOrMoveExtensionBehavior::doEdit(lobject& object)
{
    auto* line = dynamic_cast<dimenLine*>(&object);
    if (line == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "dlptr");
        return;
    }
    const int handle = getSelectedHandle();
    if (handle < 0 || static_cast<size_t>(handle) >= line->getMarks().size()) {
        return;
    }
    // What the pointer snapped to, when it is an object of the plan.
    const SnapSettings* snap = getEdit().getPointerSnap();
    lobject* snapped = snap != nullptr ? dynamic_cast<lobject*>(snap->mObject) : nullptr;
    line->moveExtensionTo(static_cast<size_t>(handle), getBehaviorId() == kCreateExtensionBehaviorId,
                          getCurrentPoint(), getEdit().getView(), snapped);
}
