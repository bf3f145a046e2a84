#include "dialogs/DialogRunner.h"

#include <algorithm>
#include <utility>

#include "dialogs/StringMessageDialog.h"
#include "foundation/SplitText.h"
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

std::vector<std::string> splitDialogStrings(const std::string& entry)
{
    return splitText(entry, '%');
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
