#include "dimensions/ui/forceAngDlg.h"

#include <algorithm>
#include <vector>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/SplitText.h"
#include "shell/StringTable.h"

namespace {

constexpr int kChoiceLabelsId = 2012;
constexpr int kUnreadableAngle = 272015397;
constexpr size_t kLongestAngleText = 80;

} // namespace

forceAngDlg::forceAngDlg(TovelView* view, edit* controller, int16_t* choice, int labelPair, double shownAngle,
                         int16_t rotationSign)
    : modalDialog(view, nullptr, kDialogId, kDialogBox), mEdit(controller), mChoice(choice),
      mLabelPair(std::clamp(labelPair, 0, 3)), mShownAngle(shownAngle), mSign(rotationSign < 0 ? -1 : 1)
{
    std::vector<std::string> labels = splitText(loadResourceString(kChoiceLabelsId), ',');
    labels.resize(std::max<size_t>(labels.size(), 8));
    mFirstLabel = labels[size_t(mLabelPair) * 2];
    mSecondLabel = labels[size_t(mLabelPair) * 2 + 1];
}

void forceAngDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxTextCtrl(window, kShownAngleItem, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                               wxTE_READONLY),
                0, wxEXPAND | wxALL, 6);
    column->Add(new wxTextCtrl(window, kAngleItem, wxEmptyString, wxDefaultPosition, wxSize(200, -1)), 0,
                wxEXPAND | wxLEFT | wxRIGHT, 6);
    column->Add(new wxRadioButton(window, kFirstChoiceItem, wxString::FromUTF8(mFirstLabel), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP),
                0, wxALL, 4);
    column->Add(new wxRadioButton(window, kSecondChoiceItem, wxString::FromUTF8(mSecondLabel)), 0, wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    window->SetSizer(column);
}

void forceAngDlg::initDialog(long)
{
    mChange = 0.0;
    const std::string shown = formatAngleString(mShownAngle, gAngleDisplayStyle, 0);
    setItemString(kShownAngleItem, shown);
    setItemString(kAngleItem, shown);
    mReadText = getItemText(kAngleItem);
    if (mChoice != nullptr) {
        const int16_t chosen = *mChoice != 0 ? 1 : 0;
        checkRadioButton(kFirstChoiceItem, kSecondChoiceItem, kFirstChoiceItem + chosen);
    } else {
        hideItem(kFirstChoiceItem);
        hideItem(kSecondChoiceItem);
    }
    setItemFocus(kAngleItem);
    if (auto* field = dynamic_cast<wxTextCtrl*>(getItemHandle(kAngleItem, 0))) {
        field->SelectAll();
    }
}

void forceAngDlg::readAngle()
{
    mReadText = getItemText(kAngleItem);
    std::string text = mReadText;
    text.resize(std::min(text.size(), kLongestAngleText));
    int16_t error = 0;
    double value = parseAngleString(text, nullptr, &error, 0);
    if (error != 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kUnreadableAngle, nullptr, text);
        value = mShownAngle;
    }
    mChange = (value - mShownAngle) * mSign;
}

void forceAngDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (itemId == kAngleItem && !cancelHasFocus()) {
        readAngle();
    }
}

void forceAngDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if ((itemId == kFirstChoiceItem || itemId == kSecondChoiceItem) && mChoice != nullptr) {
        checkRadioButton(kFirstChoiceItem, kSecondChoiceItem, itemId);
        *mChoice = itemId == kFirstChoiceItem ? 0 : 1;
    }
}

void forceAngDlg::applyPage(int)
{
    // What was typed counts even when the field never lost the focus; a
    // text already read is not read (nor reported) again.
    if (getItemText(kAngleItem) != mReadText) {
        readAngle();
    }
    if (mChoice != nullptr) {
        *mChoice = isButtonChecked(kSecondChoiceItem) ? 1 : 0;
    }
}

void forceAngDlg::cancelDialog(int)
{
    if (mChoice != nullptr) {
        *mChoice = 0;
    }
}

bool showRotateDialog(TovelView* view, edit* controller, int16_t* choice, int labelPair, double shownAngle,
                      int16_t rotationSign, double& change)
{
    if (view == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "view != NULL");
    }
    if (controller == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "editObj != NULL");
    }
    // Without them there is nothing to turn: the dialog is not shown.
    if (view == nullptr || controller == nullptr) {
        return false;
    }
    forceAngDlg dialog(view, controller, choice, labelPair, shownAngle, rotationSign);
    if (dialog.doModal() <= 0) {
        return false;
    }
    change = dialog.getChange();
    return true;
}
