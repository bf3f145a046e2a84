#include "dialogs/foundationDlg.h"

#include "dialogs/DialogRunner.h"
#include "wall/foundation.h"

namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

} // namespace

bool editFoundation(TovelView*, foundation* settings, int32_t mode)
{
    if (settings == nullptr) {
        return false;
    }
    DialogRequest request;
    request.resourceId = kFoundationDialogId;
    request.title = mode == 0 ? "Build Foundation" : "Foundation Defaults";
    request.buttons = {"OK", "Cancel"};
    request.objects.push_back(settings);
    // The dialog's controls are not built on this platform yet: without a
    // runner it counts as cancelled and the settings stay as they are.
    return runDialog(request, kCancel) == kOk;
}
