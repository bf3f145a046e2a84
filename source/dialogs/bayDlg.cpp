// The bay, box and bow window dialog, and the opening of it from a window.
#include "dialogs/bayDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "document/basePlan.h"
#include "edit/edit.h"
#include "openings/BumpOutWindow.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "shell/StringTable.h"

namespace {

constexpr int kBayTitle = 8362;
constexpr int kBayGeneralTitle = 2064;

} // namespace

// The shared pages work on the whole selection, while this page edits just the controller's first
// object, so the casts below decide whether there is anything to edit.
bayDlg::bayDlg(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kHasLayerPanel, -1, -1)
{
    lobject* object = controller.getFirstObject();
    // Each cast gives null when there is no object or it is of another type, which is why
    // buildPage and applyPage test mWindow before using it.
    mWindow = dynamic_cast<BumpOutWindow*>(object);
    mBay = dynamic_cast<bayWindow*>(object);
    mBow = dynamic_cast<bowWindow*>(object);
}

bayDlg::~bayDlg() = default;

std::string bayDlg::getPageTitle(int title) const
{
    // Title 0 is the caption of the whole sheet and title n + 1 belongs to page n, so the bay
    // page, page 0, answers to title 1.
    if (title == 0) {
        return loadResourceString(kBayTitle);
    }
    if (title == kBayPage + 1) {
        return loadResourceString(kBayGeneralTitle);
    }
    return attributesDlg::getPageTitle(title);
}

int bayDlg::getPageTemplateId(int page) const
{
    return page == kBayPage ? kTemplate : attributesDlg::getPageTemplateId(page);
}

void bayDlg::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kBayPage) {
        attributesDlg::buildPage(page, pageWindow);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The ids given here are how buildPage, onCommand and applyPage find the boxes again; the
    // order of the list only sets the order on the page.
    for (const auto& [id, label] :
         {std::pair{kExistingRoofItem, "Use Existing Roof"}, std::pair{kExtendRoofItem, "Extend Existing Roof"},
          std::pair{kRectangularRoofItem, "Force Rectangular Roof"},
          std::pair{kNoDimensionItem, "Suppress Dimension"}}) {
        column->Add(new wxCheckBox(pageWindow, id, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    }
    column->AddSpacer(12);
    pageWindow->SetSizer(column);
    if (mWindow == nullptr) {
        return;
    }
    // Boxes are only checked here: they start cleared.
    const uint32_t options = mWindow->getBumpOutFlags();
    // The setButtonChecked calls below name no page, so this page is made current while they run
    // and the former one is put back afterwards. The qualified call goes past the override in
    // attributesDlg.
    const int16_t current = getCurrentPage();
    modalDialog::setCurrentPage(page);
    if ((options & kExtendRoof) != 0) {
        setButtonChecked(kExtendRoofItem, true);
    }
    if ((options & kRectangularRoof) != 0) {
        setButtonChecked(kRectangularRoofItem, true);
    }
    if ((options & kExistingRoof) != 0) {
        setButtonChecked(kExistingRoofItem, true);
    }
    // Both bits must be set for the box to be checked: 0x30 checks it, 0x10 alone leaves it
    // cleared.
    if ((options & kNoDimensions) == kNoDimensions) {
        setButtonChecked(kNoDimensionItem, true);
    }
    modalDialog::setCurrentPage(current);
}

int bayDlg::onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page)
{
    if (page != kBayPage) {
        return attributesDlg::onCommand(itemId, value, control, page);
    }
    // Using the roof that stands excludes extending it or squaring it off.
    if ((itemId == kExtendRoofItem || itemId == kRectangularRoofItem) && isButtonChecked(itemId, page)) {
        setButtonChecked(kExistingRoofItem, false, page);
    } else if (itemId == kExistingRoofItem && isButtonChecked(itemId, page)) {
        setButtonChecked(kExtendRoofItem, false, page);
        setButtonChecked(kRectangularRoofItem, false, page);
    }
    return 1;
}

void bayDlg::applyPage(int page)
{
    if (page != kBayPage) {
        attributesDlg::applyPage(page);
        return;
    }
    if (mWindow == nullptr) {
        return;
    }
    // Sets or clears the bits of one mask and keeps the rest: with 0x05 and the existing roof box
    // cleared, 0x05 & ~0x04 leaves 0x01.
    auto bit = [this, page](uint32_t options, uint32_t mask, int32_t item) {
        return isButtonChecked(item, page) ? options | mask : options & ~mask;
    };
    // Starting from the window's own word, not from zero, keeps the option bits that have no box
    // on this page.
    uint32_t options = mWindow->getBumpOutFlags();
    options = bit(options, kExtendRoof, kExtendRoofItem);
    options = bit(options, kRectangularRoof, kRectangularRoofItem);
    options = bit(options, kExistingRoof, kExistingRoofItem);
    options = bit(options, kNoDimensions, kNoDimensionItem);
    // An unchanged word ends here, so OK without an edit neither invalidates nor writes to the
    // window.
    if (options == mWindow->getBumpOutFlags()) {
        return;
    }
    basePlan* plan = getPlanPtr();
    if (plan != nullptr) {
        // Invalidated once with the old options and again after the change, so that both states
        // are covered. Without a plan the options are still written.
        plan->invalidateObject(mWindow, 2, true);
    }
    mWindow->setBumpOutFlags(options);
    if (plan != nullptr) {
        plan->invalidateObject(mWindow, 2, true);
    }
}

void bayDlg::cancelDialog(int page)
{
    // The page changes nothing before OK.
    if (page != kBayPage) {
        attributesDlg::cancelDialog(page);
    }
}

bool openBayDialog(edit& controller, coreWindow* owner)
{
    bayDlg dialog(controller, owner);
    return dialog.doModal() > 0;
}

int32_t BumpOutWindow::openDialog(edit& context)
{
    // One dialog at a time.
    if (gCurrentDialog != nullptr) {
        // The same 0 comes back after Cancel, so the caller cannot tell a dialog that was not
        // opened from one that was dismissed.
        return 0;
    }
    return openBayDialog(context, nullptr) ? 1 : 0;
}
