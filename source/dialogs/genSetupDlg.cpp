/*
 * Shows the plan's scrolling, grid and resizing defaults on one page and stores them when the page
 * is applied. Opening fills the fields from the plan info taken from the view, and applying reads
 * the fields again and writes the results there; without plan info both steps do nothing. Lengths
 * are handled as whole fine units, and the fitting functions bring typed values into range before
 * they are stored. The scroll field is refitted when it loses the focus and again on apply, the
 * snap unit on apply alone.
 */
#include "dialogs/genSetupDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "model/editGrid.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kPlanDefaultsTitle = "Plan Defaults";
// Fine units of one inch and of one centimetre.
constexpr int32_t kSixteenthsPerInch = 16;
constexpr int32_t kMillimetresPerCentimetre = 10;
// The largest int16_t, so a value capped here survives the cast to the 16-bit fields.
constexpr int32_t kLargestSnapUnit = 32767;

int32_t finePerBaseUnit(bool metric)
{
    return metric ? kMillimetresPerCentimetre : kSixteenthsPerInch;
}

bool usesMetric()
{
    return gUseMetric != 0;
}

} // namespace

genSetupDlg::genSetupDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kDialogBox), mInfo(view != nullptr ? view->getGenInfo() : nullptr)
{
}

std::string genSetupDlg::getPageTitle(int) const
{
    return kPlanDefaultsTitle;
}

// Clamps first and then rounds to the nearest multiple, halves going up. In inches 25 sixteenths
// become (25 + 8) / 16 = 2 inches, stored as 32. In metric the least value, 25, itself rounds up,
// so 30 is the smallest result.
int16_t genSetupDlg::fitScrollDistance(int32_t fineUnits, bool metric)
{
    const int32_t least = metric ? 25 : 16;
    const int32_t most = metric ? 6000 : 3840;
    const int32_t per = finePerBaseUnit(metric);
    const int32_t kept = std::clamp(fineUnits, least, most);
    return static_cast<int16_t>((kept + per / 2) / per * per);
}

// Unlike the scroll distance, the unit is not rounded to a whole inch or centimetre: 20 sixteenths
// stay 20. The result is never below 1, which keeps the grid spacing above zero.
int16_t genSetupDlg::fitSnapUnit(int32_t fineUnits, bool readable, bool metric)
{
    if (!readable || fineUnits <= 0) {
        return static_cast<int16_t>(finePerBaseUnit(metric));
    }
    return static_cast<int16_t>(std::min(fineUnits, kLargestSnapUnit));
}

void genSetupDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxCheckBox(window, kResizeFixtures, "Fixtures and Furniture May be Resized"), 0, wxALL, 6);
    column->Add(new wxCheckBox(window, kIgnoreCasings, "Window/Door Casing Ignored When Resizing"), 0,
                wxLEFT | wxRIGHT | wxBOTTOM, 6);
    auto* scroll = new wxBoxSizer(wxHORIZONTAL);
    scroll->Add(new wxStaticText(window, kScrollLabel, "Inches Scrolled by Arrow Key"), 1,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    scroll->Add(new wxTextCtrl(window, kScrollDistance, "", wxDefaultPosition, window->FromDIP(wxSize(90, -1))), 0);
    column->Add(scroll, 0, wxEXPAND | wxALL, 6);
    auto* snap = new wxStaticBoxSizer(wxVERTICAL, window, "Snap Grid Settings");
    snap->Add(new wxCheckBox(snap->GetStaticBox(), kShowGrid, "Show Reference Grid"), 0, wxALL, 4);
    snap->Add(new wxCheckBox(snap->GetStaticBox(), kUseSnap, "Use Snap Grid/Units"), 0, wxALL, 4);
    auto* unit = new wxBoxSizer(wxHORIZONTAL);
    unit->Add(new wxStaticText(snap->GetStaticBox(), kSnapLabel, "Snap Unit (inches)"), 1,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    unit->Add(new wxTextCtrl(snap->GetStaticBox(), kSnapUnit, "", wxDefaultPosition, window->FromDIP(wxSize(90, -1))),
              0);
    snap->Add(unit, 0, wxEXPAND | wxALL, 4);
    column->Add(snap, 0, wxEXPAND | wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void genSetupDlg::initDialog(long)
{
    if (mInfo == nullptr) {
        return;
    }
    const bool metric = usesMetric();
    const int32_t per = finePerBaseUnit(metric);
    setItemValue(kResizeFixtures, mInfo->hasDisplayOption(kResizeFixturesOption));
    setItemValue(kIgnoreCasings, mInfo->hasDisplayOption(kIgnoreCasingsOption));
    // The plan keeps this distance in inches or centimetres, so 1.5 inches become 24 fine units.
    // applyPage divides by the same factor on the way back.
    mScrollDistance = static_cast<int16_t>(
        std::clamp<long>(std::lround(mInfo->getArrowScrollDistance() * per), -32767, 32767));
    setItemLength(kScrollDistance, mScrollDistance, false, false);
    setItemString(kScrollLabel, metric ? "MM Scrolled by Hotkeys:" : "Inches Scrolled by Hotkeys:");
    const editGrid& snapGrid = mInfo->getSnapGrid();
    mSnapUnit = static_cast<int16_t>(std::clamp<long>(std::lround(snapGrid.mSpacing), 0, kLargestSnapUnit));
    mUseSnap = snapGrid.mSnap;
    mShowGrid = mInfo->getReferenceGrid().mShown;
    if (metric) {
        setItemString(kSnapLabel, "Snap Unit (mm):");
    }
    setItemValue(kShowGrid, mShowGrid);
    setItemLength(kSnapUnit, mSnapUnit, false, false);
    setItemValue(kUseSnap, mUseSnap);
    // The unit can be edited only while snapping is on; onCommand repeats this when the check box
    // is clicked.
    enableSnapItems(mUseSnap);
}

void genSetupDlg::enableSnapItems(bool on)
{
    setItemEnabled(kSnapUnit, on);
    setItemEnabled(kSnapLabel, on);
}

// A status of -1 marks an entry that cannot be read; the last good distance then stays in
// mScrollDistance and the field is left as typed. Otherwise the field is rewritten only if fitting
// changed the number, so 25 sixteenths turn into 32.
void genSetupDlg::refitScrollDistance()
{
    int16_t status = 1;
    const int32_t typed = getItemLength(kScrollDistance, false, &status);
    if (status == -1) {
        return;
    }
    const int16_t fitted = fitScrollDistance(typed, usesMetric());
    mScrollDistance = fitted;
    if (fitted != typed) {
        setItemLength(kScrollDistance, fitted, false, false);
    }
}

int genSetupDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    // The upper 16 bits carry the notification code, which tells a loss of focus or a click from
    // other messages of the same item.
    const auto code = static_cast<uint16_t>(value >> 16);
    if (itemId == kScrollDistance && code == kNotifyKillFocus) {
        refitScrollDistance();
    } else if (itemId == kUseSnap && code == kNotifyClicked) {
        enableSnapItems(isItemChecked(kUseSnap));
    }
    return 1;
}

void genSetupDlg::applyPage(int)
{
    if (mInfo == nullptr) {
        return;
    }
    const bool metric = usesMetric();
    // The options are the document's plan defaults, which every floor view
    // of the document shows.
    mInfo->setDisplayOption(kResizeFixturesOption, isItemChecked(kResizeFixtures));
    mInfo->setDisplayOption(kIgnoreCasingsOption, isItemChecked(kIgnoreCasings));
    // The field may hold an entry that has not been refitted yet, so this must run before
    // mScrollDistance is stored.
    refitScrollDistance();
    mInfo->setArrowScrollDistance(double(mScrollDistance) / finePerBaseUnit(metric));
    int16_t status = 1;
    const int32_t typed = getItemLength(kSnapUnit, true, &status);
    mSnapUnit = fitSnapUnit(typed, status != -1, metric);
    editGrid& snapGrid = mInfo->getSnapGrid();
    if (mSnapUnit > 0.0000001) {
        snapGrid.mSpacing = mSnapUnit;
    }
    snapGrid.mSnap = isItemChecked(kUseSnap);
    mInfo->getReferenceGrid().mShown = isItemChecked(kShowGrid);
    // The frame's menu shows the same flag as a check mark and is brought in line here. Without a
    // frame, a menu bar or a checkable item this is skipped.
    if (gFrameWindow != nullptr && gFrameWindow->GetMenuBar() != nullptr) {
        if (wxMenuItem* item = gFrameWindow->GetMenuBar()->FindItem(kReferenceGridCommand);
            item != nullptr && item->IsCheckable()) {
            item->Check(mInfo->getReferenceGrid().mShown);
        }
    }
    markDocumentChanged();
}

bool runPlanDefaultsDialog(TovelView* view, coreWindow* owner)
{
    if (view == nullptr) {
        return false;
    }
    bool accepted = false;
    // With a runner no genSetupDlg is made, so neither initDialog nor applyPage is reached from
    // here and only the answer is passed on.
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = genSetupDlg::kTemplate;
        request.title = kPlanDefaultsTitle;
        request.buttons = {"OK", "Cancel", "Help"};
        accepted = runDialog(request, 0) == IDOK;
    } else {
        genSetupDlg dialog(view, owner);
        accepted = dialog.doModal() > 0;
    }
    // The plan is drawn again either way: the dialog may have covered it.
    view->invalidateWindow(true);
    return accepted;
}
