#include "dialogs/allowedAngDlg.h"

#include <cstdio>
#include <numeric>
#include <utility>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "foundation/VixUtil.h"
#include "shell/StringTable.h"

namespace {

// The four texts of the dialog, comma-separated.
constexpr int kAllowedAngleFormats = 2253;

// The format's one %d filled in.
std::string withNumber(const std::string& format, int number)
{
    char text[256] = {};
    std::snprintf(text, sizeof(text), format.c_str(), number);
    return text;
}

} // namespace

allowedAngDlg::allowedAngDlg(TovelView* view, std::vector<double> angles, std::vector<double> weights,
                             double allowedWeight)
    : modalDialog(view, nullptr, kTemplate, kDialogBox), mAngles(std::move(angles)), mWeights(std::move(weights)),
      mAllowedWeight(allowedWeight)
{
}

std::string allowedAngDlg::getPageTitle(int) const
{
    return "Allowed Angles";
}

void allowedAngDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(window, kOffShareItem, wxEmptyString), 0, wxEXPAND | wxALL, 6);
    column->Add(new wxStaticText(window, kMovedAwayItem, wxEmptyString), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    column->Add(new wxRadioButton(window, kRotateItem, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    column->Add(new wxRadioButton(window, kAddEntriesItem, wxEmptyString), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    column->Add(new wxRadioButton(window, kLeaveItem, "Leave the walls as they are"), 0,
                wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    window->SetSizer(column);
}

void allowedAngDlg::initDialog(long param)
{
    modalDialog::initDialog(param);
    mFormats.clear();
    loadStringList(kAllowedAngleFormats, 4, ',', mFormats);
    mFormats.resize(4);
    const double off = std::accumulate(mWeights.begin(), mWeights.end(), 0.0);
    const double total = off + mAllowedWeight;
    // Shares of the whole selection in whole percent.
    const auto percent = [total](double part) { return total > 0.0 ? toShort(100.0 * part / total) : int16_t{0}; };
    setItemString(kOffShareItem, withNumber(mFormats[0], percent(off)));
    setItemString(kMovedAwayItem, withNumber(mFormats[1], percent(mAllowedWeight)));
    setItemString(kRotateItem, withNumber(mFormats[2], percent(mWeights.empty() ? 0.0 : mWeights.front())));
    // The leading groups of more than a hundredth of the selection.
    mEntryCount = 0;
    while (mEntryCount < kMostEntries && size_t(mEntryCount) < mWeights.size() &&
           mWeights[size_t(mEntryCount)] > 0.01 * total) {
        ++mEntryCount;
    }
    setItemString(kAddEntriesItem, withNumber(mFormats[3], mEntryCount));
    setButtonChecked(kRotateItem + mChoice, true);
    if (wxWindow* ok = getItemHandle(IDOK)) {
        ok->SetFocus();
    }
}

int allowedAngDlg::onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page)
{
    if (itemId >= kRotateItem && itemId <= kLeaveItem) {
        setButtonChecked(itemId, true);
        mChoice = static_cast<int16_t>(itemId - kRotateItem);
        return 1;
    }
    modalDialog::onCommand(itemId, value, control, page);
    return 1;
}

int16_t askAllowedAnglesAction(TovelView* view, const std::vector<double>& angles, const std::vector<double>& weights,
                               double allowedWeight, int16_t& entryCount)
{
    allowedAngDlg dialog(view, angles, weights, allowedWeight);
    if (dialog.doModal() <= 0) {
        return -1;
    }
    entryCount = dialog.getEntryCount();
    return dialog.getChoice();
}
