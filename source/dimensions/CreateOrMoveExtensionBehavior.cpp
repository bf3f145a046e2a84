#include "dimensions/CreateOrMoveExtensionBehavior.h"

#include <cstddef>

#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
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
    line->moveExtensionTo(static_cast<size_t>(handle), getBehaviorId() == kCreateExtensionBehaviorId,
                          getCurrentPoint(), getEdit().getView());
}
