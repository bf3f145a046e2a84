#include "images/ui/printOptionsDlg.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "document/basePlan.h"
#include "foundation/LengthFormatting.h"
#include "images/printOptions.h"
#include "images/sheetSetup.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kEntireSheetText = 2954;
constexpr int kToScaleText = 2955;
constexpr int32_t kLeastPercent = 20;
constexpr int32_t kMostPercent = 200;

const sheetSetup* sheetOf(const TovelView* view)
{
    const basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    return sheet != nullptr ? sheet->findSheetSetup() : nullptr;
}

} // namespace

std::string drawingScaleText(const drawingScale& scale)
{
    return scale.format();
}

printOptionsDlg::printOptionsDlg(TovelView* view, coreWindow* owner, printOptions& options, bool vectorView)
    : modalDialog(view, owner, kTemplateId, kDialogBox), mOptions(options), mVectorView(vectorView)
{
}

bool printOptionsDlg::offersScaling() const
{
    return getView() != nullptr && !mVectorView;
}

void printOptionsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxRadioButton(window, kCurrentScreen, "Current Screen", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP),
                0, wxALL, 4);
    column->Add(new wxRadioButton(window, kEntireSheet, "Entire Sheet"), 0, wxALL, 4);
    auto* fit = new wxBoxSizer(wxHORIZONTAL);
    fit->Add(new wxRadioButton(window, kFitToPaper, "Fit to Paper", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 4);
    fit->Add(new wxTextCtrl(window, kPercent, "", wxDefaultPosition, wxSize(60, -1)), 0, wxALL, 4);
    fit->Add(new wxStaticText(window, wxID_STATIC, "%"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(fit, 0);
    column->Add(new wxRadioButton(window, kToScale, "To Scale:"), 0, wxALL, 4);
    column->Add(new wxCheckBox(window, kPrintInColor, "Print in Color"), 0, wxALL, 4);
    auto* weight = new wxBoxSizer(wxHORIZONTAL);
    weight->Add(new wxStaticText(window, kLineWeightLabel, "Line Weight:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    weight->Add(new wxTextCtrl(window, kLineWeight, "", wxDefaultPosition, wxSize(60, -1)), 0, wxALL, 4);
    column->Add(weight, 0);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void printOptionsDlg::initDialog(long)
{
    setItemValue(kPrintInColor, mOptions.printInColor);
    setItemNumber(kPercent, mOptions.fitPercent, false);
    setItemNumber(kLineWeight, mOptions.lineWeight, false);
    const sheetSetup* setup = sheetOf(getView());
    if (offersScaling()) {
        hideItem(kLineWeightLabel);
        hideItem(kLineWeight);
        if (setup != nullptr) {
            setItemString(kToScale, loadResourceString(kToScaleText) + drawingScaleText(setup->getScale()));
        }
        const bool toScale = getPrefMgr().getInt(kPrintToScalePref) >= 1;
        checkRadioButton(kFitToPaper, kToScale, toScale ? kToScale : kFitToPaper);
    } else {
        disableItem(kToScale);
        disableItem(kPercent);
        if (mVectorView) {
            mOptions.printCurrentScreen = 1;
            disableItem(kEntireSheet);
        }
        checkRadioButton(kFitToPaper, kToScale, kFitToPaper);
    }
    const bool wholeSheet =
        (setup != nullptr && setup->showsSheet()) || (getView() != nullptr && getView()->isPrintPreview());
    const bool entire = wholeSheet && isItemEnabled(kEntireSheet);
    checkRadioButton(kCurrentScreen, kEntireSheet, entire ? kEntireSheet : kCurrentScreen);
    if (setup != nullptr) {
        setItemString(kEntireSheet, loadResourceString(kEntireSheetText) + setup->getPaperName());
    }
    // The sheet's paper and the drawing scale lengthen their choices' texts
    // and the line weight may have been hidden: fitted again, no choice is
    // given less room than its text needs.
    if (GetSizer() != nullptr) {
        GetSizer()->SetSizeHints(this);
        Layout();
    }
}

int printOptionsDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto notification = static_cast<uint16_t>(value >> 16);
    if ((itemId == kCurrentScreen || itemId == kEntireSheet) && notification == kNotifyClicked) {
        checkRadioButton(kCurrentScreen, kEntireSheet, itemId);
        mOptions.printCurrentScreen = itemId == kCurrentScreen ? 1 : 0;
    } else if ((itemId == kFitToPaper || itemId == kToScale) && notification == kNotifyClicked) {
        checkRadioButton(kFitToPaper, kToScale, itemId);
    } else if (itemId == kPercent && notification == kNotifyTextChange && isItemEnabled(kFitToPaper)) {
        // Typing a share chooses fitting to the paper.
        if (!isButtonChecked(kFitToPaper)) {
            checkRadioButton(kFitToPaper, kToScale, kFitToPaper);
        }
    } else if (itemId == kPercent && notification == kNotifyKillFocus) {
        const int32_t typed = getItemInteger(kPercent);
        const int32_t held = std::clamp(typed, kLeastPercent, kMostPercent);
        if (held != typed) {
            setItemNumber(kPercent, held, false);
        }
    }
    return 1;
}

void printOptionsDlg::applyPage(int)
{
    const sheetSetup* setup = sheetOf(getView());
    const double factor = setup != nullptr ? setup->getDrawingScale() : mOptions.scale;
    mOptions.printCurrentScreen = isButtonChecked(kCurrentScreen) ? 1 : 0;
    if (isButtonChecked(kFitToPaper)) {
        mOptions.scale = 0.0;
        getPrefMgr().setInt(kPrintToScalePref, 0);
    } else if (isButtonChecked(kToScale)) {
        mOptions.scale = factor;
        getPrefMgr().setInt(kPrintToScalePref, 1);
    }
    mOptions.printInColor = isItemChecked(kPrintInColor);
    getPrefMgr().setInt(kPrintInColorPref, mOptions.printInColor ? 1 : 0);
    const int32_t percent = std::clamp(getItemInteger(kPercent), kLeastPercent, kMostPercent);
    mOptions.fitPercent = static_cast<int16_t>(percent);
    getPrefMgr().setInt(kPrintPageScalePref, percent);
    if (const int32_t weight = getItemInteger(kLineWeight); weight > 0) {
        mOptions.lineWeight = static_cast<int16_t>(weight);
    }
}

printImageDlg::printImageDlg(TovelView* view, coreWindow* owner, printOptions& options)
    : modalDialog(view, owner, kTemplateId, kDialogBox), mOptions(options)
{
}

void printImageDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* copies = new wxBoxSizer(wxHORIZONTAL);
    copies->Add(new wxStaticText(window, wxID_STATIC, "Copies:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    copies->Add(new wxTextCtrl(window, kCopies, "", wxDefaultPosition, wxSize(60, -1)), 0, wxALL, 4);
    column->Add(copies, 0);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void printImageDlg::initDialog(long)
{
    mOptions.copies = std::max<int16_t>(mOptions.copies, 1);
    setItemNumber(kCopies, mOptions.copies, false);
}

void printImageDlg::applyPage(int)
{
    const std::string text = getItemText(kCopies);
    int32_t copies = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && *first == ' ') {
        ++first;
    }
    while (last != first && last[-1] == ' ') {
        --last;
    }
    const auto [end, error] = std::from_chars(first, last, copies);
    if (error == std::errc() && end == last && copies >= 1 && copies <= std::numeric_limits<int16_t>::max()) {
        mOptions.copies = static_cast<int16_t>(copies);
    }
}
