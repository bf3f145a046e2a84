#include "dialogs/DialogRunner.h"

#include <algorithm>
#include <utility>

#include "dialogs/StringMessageDialog.h"
#include "dialogs/attributesDlg.h"
#include "shell/StringTable.h"
#include "host/SystemMessageBox.h"

namespace {

DialogRunner& installedRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

DialogRunner setDialogRunner(DialogRunner runner)
{
    return std::exchange(installedRunner(), std::move(runner));
}

bool hasDialogRunner()
{
    return static_cast<bool>(installedRunner());
}

int32_t runDialog(const DialogRequest& request, int32_t fallback)
{
    const DialogRunner& runner = installedRunner();
    return runner ? runner(request) : fallback;
}

attributesDlg::attributesDlg(std::vector<lobject*> objects, bool flag, TovelView* view, coreWindow* parent,
                             int32_t value, int32_t first, int32_t second)
    : mObjects(std::move(objects)), mFlag(flag), mView(view), mParent(parent), mValue(value), mFirst(first),
      mSecond(second)
{
}

int32_t attributesDlg::doModal()
{
    DialogRequest request;
    request.resourceId = mValue;
    request.title = mTitle;
    request.objects = mObjects;
    // The dialog's pages are not built on this platform yet: without a runner
    // the dialog counts as cancelled and nothing is changed.
    return runDialog(request, 0);
}

std::vector<std::string> splitDialogStrings(const std::string& entry)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : entry) {
        if (c == '%') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

int32_t stringMessageDialog(coreWindow*, int32_t stringId)
{
    std::vector<std::string> pieces = splitDialogStrings(loadResourceString(stringId));
    pieces.resize(std::max<size_t>(pieces.size(), 4));
    DialogRequest request;
    request.resourceId = stringId;
    request.title = pieces[0];
    request.text = pieces[1];
    request.buttons = {pieces[2], pieces[3]};
    if (hasDialogRunner()) {
        return runDialog(request, 2);
    }
    const int answer = host::messageBox(request.text, request.title, host::kMbOkCancel | host::kMbIconQuestion);
    return answer == host::kIdOk ? 1 : 2;
}
