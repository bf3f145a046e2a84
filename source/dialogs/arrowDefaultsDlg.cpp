#include "dialogs/arrowDefaultsDlg.h"

#include "edit/edit.h"
#include "shell/StringTable.h"

namespace {

constexpr int kCaptionText = 2605; // "Arrow Defaults"

} // namespace

arrowDefaultsDlg::arrowDefaultsDlg(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), true, &controller.getView(), owner, kHasArrowPanel, -1, -1)
{
    setTitle(loadResourceString(kCaptionText));
}

std::string arrowDefaultsDlg::getPageTitle(int title) const
{
    return title == 0 ? loadResourceString(kCaptionText) : attributesDlg::getPageTitle(title);
}

bool runArrowDefaultsDialog(edit& controller, coreWindow* owner)
{
    arrowDefaultsDlg dialog(controller, owner);
    return dialog.doModal() > 0;
}
