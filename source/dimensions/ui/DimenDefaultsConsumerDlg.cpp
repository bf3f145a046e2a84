/*
 * Edits a plan's dimension defaults in a short dialog. runDimensionDefaultsDialog fetches the
 * defaults into a local object, the dialog changes that object through a reference, and doModal
 * hands it back to the floor plan once the dialog is accepted. The number height and the interior
 * wall options take another path: applyPage sets them on the floor plan directly.
 */
#include "dimensions/ui/DimenDefaultsConsumerDlg.h"

#include <cmath>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

namespace {

// The program's null-pointer error.
constexpr int kDefaultsObjectMissing = 272000004;

// Plan options the interior wall choice sets.
constexpr int kInteriorAtSurfaceOption = 11;
// Switched off by applyPage for either choice. The centre choice is recognised by
// kInteriorAtSurfaceOption being off.
constexpr int kInteriorCentreOption = 12;
// Set together with kInteriorAtSurfaceOption, as is the next one, but not looked at when the
// dialog opens.
constexpr int kInteriorSurfaceOption2 = 19;
constexpr int kInteriorSurfaceOption3 = 31;

// The options are packed 32 to a word, so option 50 is bit 18 of word 1. n must lie within 0 to
// 127, as there is no check before the array is indexed.
bool optionBit(const std::array<uint32_t, 4>& words, int n)
{
    return (words[size_t(n / 32)] >> (n % 32) & 1U) != 0;
}

} // namespace

// The defaults are held by reference and changed in place, so the caller's object must outlive the
// dialog.
DimenDefaultsConsumerDlg::DimenDefaultsConsumerDlg(DimensionDefaults& defaults, TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kDialogBox), mDefaults(defaults)
{
    if (view != nullptr) {
        mDisplayOptions = view->getDisplayOptions();
    }
}

void DimenDefaultsConsumerDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxCheckBox(window, kNumbersAboveItem, "Place Numbers Above Line"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxCheckBox(window, kSixteenthsItem, "Display Dimensions to 1/16 Inch Accuracy"), 0,
                wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxStaticText(window, kInteriorLabelItem, "Locate Interior Wall Dimensions At:"), 0,
                wxLEFT | wxRIGHT | wxTOP, 8);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(new wxRadioButton(window, kCenterItem, "Center", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                wxALL, 4);
    radios->Add(new wxRadioButton(window, kSurfaceItem, "Surface"), 0, wxALL, 4);
    column->Add(radios, 0, wxLEFT, 18);
    auto* height = new wxBoxSizer(wxHORIZONTAL);
    height->Add(new wxStaticText(window, kHeightLabelItem, "Number Height"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    height->Add(new wxTextCtrl(window, kHeightItem, wxEmptyString, wxDefaultPosition, wxSize(100, -1)), 0, wxALL, 4);
    column->Add(height, 0, wxLEFT, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void DimenDefaultsConsumerDlg::initDialog(long)
{
    const basePlan* sheet = getViewPtr() != nullptr ? getViewPtr()->getBasePlanPtr() : nullptr;
    const lengthFormat format = mDefaults.getPrimaryFormat(nullptr);
    // Any placement other than 1 is shown unchecked, and applyPage then stores 0 for it.
    setItemValue(kNumbersAboveItem, mDefaults.mTextPlacement == 1);
    // Only a denominator of exactly 16 ticks the box.
    setItemValue(kSixteenthsItem, format.mDenominator == 16);
    checkRadioButton(kCenterItem, kSurfaceItem,
                     optionBit(mDisplayOptions, kInteriorAtSurfaceOption) ? kSurfaceItem : kCenterItem);
    // The height as a count of fine increments is a length in the unit's
    // steps (sixteenths of an inch, or millimetres).
    const plan* floor = sheet != nullptr ? const_cast<basePlan*>(sheet)->asFloorPlan() : nullptr;
    // Without a floor plan the field shows 0. That value is not stored, because applyPage returns
    // before reading it.
    setItemLength(kHeightItem, floor != nullptr ? floor->getDimensionLength() : 0, false, false);
    if (sheet != nullptr && sheet->isMetricDocument()) {
        hideItem(kSixteenthsItem);
    }
}

void DimenDefaultsConsumerDlg::applyPage(int)
{
    basePlan* sheet = getViewPtr() != nullptr ? getViewPtr()->getBasePlanPtr() : nullptr;
    const bool metric = sheet != nullptr && sheet->isMetricDocument();
    lengthFormat format = mDefaults.getPrimaryFormat(nullptr);
    // A metric document keeps its format unchanged, and the hidden 1/16 box is not consulted.
    if (!metric) {
        format.mFractional = true;
        format.mFeetInches = true;
        format.mFractionsOnly = true;
        format.mDenominator = isItemChecked(kSixteenthsItem) ? 16 : 1;
        format.mUnitName = "'";
        format.mSmallUnitName = "\"";
    }
    mDefaults.mPrimaryFormat = format;
    mDefaults.mTextPlacement = isItemChecked(kNumbersAboveItem) ? 1 : 0;
    plan* floor = sheet != nullptr ? sheet->asFloorPlan() : nullptr;
    // Without a floor plan only the format and the number placement have been recorded, and those
    // live in mDefaults.
    if (floor == nullptr) {
        return;
    }
    const bool surface = isButtonChecked(kSurfaceItem);
    floor->setDisplayOption(kInteriorCentreOption, false);
    // The three options move together: all on for Surface, all off for Center.
    for (const int option : {kInteriorAtSurfaceOption, kInteriorSurfaceOption2, kInteriorSurfaceOption3}) {
        floor->setDisplayOption(option, surface);
    }
    int16_t status = 0;
    const int32_t steps = getItemLength(kHeightItem, false, &status);
    // The height is stored as int16_t. An unreadable text, 0 or a count such as 40000 leaves the
    // plan's height as it was.
    if (status == 1 && steps > 0 && steps <= 32767) {
        floor->setDimensionLength(int16_t(steps));
    }
}

int DimenDefaultsConsumerDlg::doModal()
{
    const int result = modalDialog::doModal();
    // Zero and negative results count as not accepted, so the defaults are not stored and the
    // document is not marked as changed.
    if (result <= 0) {
        return result;
    }
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    // The sheet and the document are both checked before anything is stored, so a missing one is
    // reported before the defaults are written.
    if (sheet == nullptr) {
        VIX_THROW(kDefaultsObjectMissing, "getView().getBasePlanPtr()");
    }
    if (getDocPtr() == nullptr) {
        VIX_THROW(kDefaultsObjectMissing, "getDocPtr()");
    }
    if (plan* floor = sheet->asFloorPlan()) {
        floor->setDimensionDefaults(mDefaults);
    }
    // Comes after the new defaults are in the plan, and the window is then invalidated so that it
    // is drawn again with them.
    markDocumentChanged();
    view->invalidateWindow(true);
    return result;
}

bool runDimensionDefaultsDialog(TovelView* view, coreWindow* owner)
{
    if (view == nullptr || view->getBasePlanPtr() == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "NULL != view && NULL != view->getBasePlanPtr()");
        return false;
    }
    basePlan* sheet = view->getBasePlanPtr();
    // A 3D scene is turned away without a message, unlike a missing view or plan, which is
    // reported as a failed assertion.
    if (dynamic_cast<viewScene*>(sheet) != nullptr) {
        return false;
    }
    // Declared before the dialog, so it is destroyed after it. The dialog's reference depends on
    // this order.
    DimensionDefaults defaults;
    sheet->getDimensionDefaults(defaults);
    DimenDefaultsConsumerDlg dialog(defaults, view, owner);
    return dialog.doModal() > 0;
}
