/*
 * Opens the specification dialog for the selected wall hatches and remembers which page was shown.
 * Each page change is written to one variable shared by the whole program, and the next dialog
 * reads it as its start page, whichever hatch it is opened for.
 */
#include "dialogs/wallHatchDialog.h"

#include "edit/edit.h"
#include "openings/whatch.h"
#include "shell/StringTable.h"

namespace {

constexpr int kWallHatchTitle = 8358;
// Shared by every wall hatch dialog for the program's run.
int16_t gLastWallHatchPage = 0;

} // namespace

wallHatchDialog::wallHatchDialog(std::vector<lobject*> objects, bool optionalValue, TovelView* view,
                                 coreWindow* owner)
    : attributesDlg(std::move(objects), optionalValue, view, owner, kPanelMask, -1, -1)
{
}

std::string wallHatchDialog::getPageTitle(int page) const
{
    if (page == 0) {
        static const std::string title = loadResourceString(kWallHatchTitle);
        return title;
    }
    return attributesDlg::getPageTitle(page);
}

int wallHatchDialog::getStartPage() const { return gLastWallHatchPage; }

void wallHatchDialog::setCurrentPage(int page)
{
    gLastWallHatchPage = static_cast<int16_t>(page);
    attributesDlg::setCurrentPage(page);
}

int16_t wallHatchDialog::getLastPage() { return gLastWallHatchPage; }

void wallHatchDialog::setLastPage(int16_t page) { gLastWallHatchPage = page; }

int32_t whatch::openDialog(edit& context)
{
    // While another dialog is current the call returns 0 and builds no second one.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    wallHatchDialog dialog(getDialogSelection(context), false, &context.getView(), nullptr);
    return dialog.doModal();
}
