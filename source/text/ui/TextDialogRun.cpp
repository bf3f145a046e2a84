#include "text/ui/TextDialogRun.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/modalDialog.h"
#include "document/basePlan.h"

namespace {

// The parts of the plan to draw anew: where the object was, then all of it.
constexpr int32_t kTextRedrawOldArea = -1;
constexpr int32_t kTextRedrawWhole = 2;

} // namespace

int runTextDialog(modalDialog& dialog, int32_t resourceId, const std::string& title,
                  const std::vector<lobject*>& objects, basePlan* plan, const std::function<void(lobject&)>& refit)
{
    int result = 0;
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = resourceId;
        request.title = title;
        request.objects = objects;
        result = runDialog(request, 0);
    } else {
        result = dialog.modalDialog::doModal();
    }
    if (result != 0) {
        for (lobject* object : objects) {
            if (plan != nullptr) {
                plan->invalidateObject(object, kTextRedrawOldArea, false);
            }
            refit(*object);
            if (plan != nullptr) {
                plan->invalidateObject(object, kTextRedrawWhole, true);
            }
        }
    }
    return result;
}
