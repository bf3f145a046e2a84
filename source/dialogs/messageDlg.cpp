#include "dialogs/messageDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/HelpManager.h"
#include "error/MessagingSystem.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"

namespace {

constexpr int16_t kMessageDialogId = 1173;
constexpr int16_t kMessageDialogWithHelpId = 1176;
constexpr int16_t kMessageCheckBoxDialogId = 1708;
constexpr int16_t kHelpTopicWithOwnLayout = 922;
constexpr int32_t kMessageTextId = 200;
constexpr int32_t kSecondButtonId = 100;
constexpr int32_t kCheckBoxId = 99;

int16_t templateOf(bool withCheckBox, int16_t helpTopic)
{
    if (withCheckBox) {
        return kMessageCheckBoxDialogId;
    }
    return helpTopic == kHelpTopicWithOwnLayout ? kMessageDialogWithHelpId : kMessageDialogId;
}

} // namespace

messageDlg::messageDlg(coreWindow* owner, int32_t stringId, bool withCheckBox, bool showCancel, int16_t helpTopic)
    : modalDialog(nullptr, owner, templateOf(withCheckBox, helpTopic), kDialogBox), mWithCheckBox(withCheckBox),
      mShowCancel(showCancel), mHelpTopic(helpTopic)
{
    loadStringList(stringId, withCheckBox ? 6 : 5, '%', mTexts);
    mTexts.resize(6);
}

void messageDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(window, kMessageTextId, "Message"), 0, wxALL, 10);
    if (mWithCheckBox) {
        column->Add(new wxCheckBox(window, kCheckBoxId, "Check Box"), 0, wxLEFT | wxRIGHT, 10);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "&Yes"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, kSecondButtonId, "&No"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "&Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, kDialogHelpButtonId, "&Help"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND | wxALL, 4);
    window->SetSizer(column);
}

void messageDlg::initDialog(long)
{
    if (!mTexts[0].empty()) {
        SetTitle(wxString::FromUTF8(mTexts[0]));
    }
    const int32_t textIds[] = {kMessageTextId, IDOK, kSecondButtonId, IDCANCEL, kCheckBoxId};
    for (size_t i = 0; i < std::size(textIds); ++i) {
        if (!mTexts[i + 1].empty() && (textIds[i] != kCheckBoxId || mWithCheckBox)) {
            setItemString(textIds[i], mTexts[i + 1]);
        }
    }
    setItemVisible(kDialogHelpButtonId, mHelpTopic > 0 && !mShowCancel);
    setItemVisible(kSecondButtonId, mShowNo);
    setItemVisible(IDCANCEL, mShowCancel);
    if (mWithCheckBox) {
        setItemValue(kCheckBoxId, mChecked);
    }
    Layout();
}

int messageDlg::onCommand(int32_t itemId, uint32_t, wxWindow*, int)
{
    if (itemId == kSecondButtonId) {
        acceptDialog(2);
    } else if (itemId == kCheckBoxId) {
        mChecked = isItemChecked(kCheckBoxId);
    }
    return 1;
}

void messageDlg::onHelp(int)
{
    acceptDialog(2);
    HelpManager::handleCommand(kCommandContextHelp, mHelpTopic);
}

int showMessageDialog(coreWindow* owner, int32_t stringId, bool showCancel, int16_t helpTopic)
{
    if (getMessagingSystem().isSuppressed(stringId)) {
        return 0;
    }
    messageDlg dialog(owner, stringId, false, showCancel, helpTopic);
    return dialog.doModal();
}

int showMessageWithCheckBox(coreWindow* owner, int32_t stringId, bool& checked, bool showCancel, int16_t helpTopic)
{
    if (getMessagingSystem().isSuppressed(stringId)) {
        return 0;
    }
    messageDlg dialog(owner, stringId, true, showCancel, helpTopic);
    dialog.setChecked(checked);
    const int answer = dialog.doModal();
    checked = dialog.isChecked();
    return answer;
}
