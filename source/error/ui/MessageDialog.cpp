#include "error/MessageDialog.h"

#include <cctype>
#include <utility>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "foundation/WebAddress.h"
#include "shell/ProgramVersion.h"
#include "shell/ServerSettings.h"
#include "shell/StringTable.h"
#include "shell/WindowShell.h"
#include "error/ErrorReport.h"
#include "error/ui/MessageDialogWindow.h"
#include "error/MessagingSystem.h"
#include "error/ShowingScope.h"
#include "error/SuppressionStore.h"

namespace error::implementation {

namespace {

constexpr int kDoNotShowAgainText = 8983;
constexpr int kRememberChoiceText = 8984;
constexpr int kDuringSessionText = 8985;
constexpr int kDetailsText = 8986;
constexpr int kSendReportText = 8994;
constexpr int kHelpDatabaseText = 8996;

constexpr const char* kSupportPagePath = "/support/displayfaq.php?version=%1%&message=%2%";

MessageDialogPresenter& presenterSlot()
{
    static MessageDialogPresenter presenter;
    return presenter;
}

WebPageLauncher& launcherSlot()
{
    static WebPageLauncher launcher;
    return launcher;
}

wxString stringText(int id)
{
    return wxString::FromUTF8(loadResourceString(id));
}

wxString detailsLabel(bool shown)
{
    return stringText(kDetailsText) + (shown ? " <<" : " >>");
}

// The message-box art of an icon kind; none for kinds the dialog does not know.
wxArtID iconArt(int iconKind)
{
    switch (iconKind) {
    case 0:
    case 4: return wxART_ERROR;
    case 1: return wxART_WARNING;
    case 2: return wxART_INFORMATION;
    case 3: return wxART_QUESTION;
    default: return {};
    }
}

// Dialogs need a running GUI toolkit; without one messages go to the
// system message box, which falls back to standard error.
bool canShowDialogs()
{
    return wxTheApp != nullptr && wxTheApp->IsGUI();
}

wxWindow* messageDialogParent()
{
    return frameMainWindow();
}

} // namespace

MessageDialogPresenter setMessageDialogPresenter(MessageDialogPresenter presenter)
{
    return std::exchange(presenterSlot(), std::move(presenter));
}

WebPageLauncher setWebPageLauncher(WebPageLauncher launcher)
{
    return std::exchange(launcherSlot(), std::move(launcher));
}

std::string getSupportPageAddress(int code)
{
    return getSupportServerAddress() + formatMessageText(kSupportPagePath, {getProgramVersionText(), code});
}

bool openSupportPage(int code)
{
    const std::string address = getSupportPageAddress(code);
    if (!isAllowedWebAddress(address)) {
        return false;
    }
    if (const WebPageLauncher launcher = launcherSlot()) {
        return launcher(address);
    }
    return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
}

wxIMPLEMENT_DYNAMIC_CLASS(MessageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(MessageDialog, wxDialog)
    EVT_BUTTON(kFirstAnswerButtonId, MessageDialog::onFirstButton)
    EVT_BUTTON(kSecondAnswerButtonId, MessageDialog::onSecondButton)
    EVT_BUTTON(kThirdAnswerButtonId, MessageDialog::onThirdButton)
    EVT_BUTTON(kSendReportButtonId, MessageDialog::onSendReport)
    EVT_BUTTON(kHelpDatabaseButtonId, MessageDialog::onCheckHelpDatabase)
    EVT_CHECKBOX(kRememberCheckId, MessageDialog::onRememberToggled)
    EVT_BUTTON(kDetailsButtonId, MessageDialog::onDetails)
wxEND_EVENT_TABLE()

MessageDialog::MessageDialog() = default;

MessageDialog::MessageDialog(wxWindow* parent, const MessageRecord& record) : mRecord(record)
{
    create(parent);
}

bool MessageDialog::create(wxWindow* parent)
{
    if (!wxDialog::Create(parent, kMessageDialogId, wxString::FromUTF8(mRecord.kind.name), wxDefaultPosition,
                          wxSize(500, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxCLIP_CHILDREN)) {
        return false;
    }
    // Commands of the dialog's controls stay in the dialog.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    createControls();
    fitToControls();
    Centre();
    return true;
}

void MessageDialog::createControls()
{
    const int iconKind = mRecord.kind.iconKind;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(messageRow, 0, wxEXPAND | wxALL, 5);
    const wxArtID art = iconArt(iconKind);
    if (!art.empty()) {
        messageRow->Add(new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)),
                        0, wxALL, 5);
    }
    messageRow->Add(new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(mRecord.text)), 0, wxALL, 5);

    // Errors and warnings offer the full formatted message, hidden at first.
    auto* detailsColumn = new wxBoxSizer(wxVERTICAL);
    top->Add(detailsColumn, 0, wxALL, 5);
    if (iconKind != 2 && iconKind != 3 && iconKind != 4) {
        mDetailsButton = new wxButton(this, kDetailsButtonId, detailsLabel(false));
        detailsColumn->Add(mDetailsButton, 0, wxALL, 5);
        mDetailsText = new wxTextCtrl(this, kDetailsTextId, wxString::FromUTF8(mRecord.format()), wxDefaultPosition,
                                      wxSize(450, 75), wxTE_MULTILINE | wxTE_READONLY | wxTE_AUTO_URL);
        mDetailsText->Hide();
        detailsColumn->Add(mDetailsText, 0, wxEXPAND | wxALL, 5);
    }

    if (mRecord.kind.rememberScope != 0) {
        auto* rememberColumn = new wxBoxSizer(wxVERTICAL);
        top->Add(rememberColumn, 0, wxALL, 5);
        rememberColumn->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxSize(450, 1), wxLI_HORIZONTAL),
                            0, wxEXPAND | wxALL, 5);
        wxString label = stringText(mRecord.buttons == kButtonsOK ? kDoNotShowAgainText : kRememberChoiceText);
        if (mRecord.kind.rememberScope == 1) {
            label += stringText(kDuringSessionText);
        }
        mRememberCheck = new wxCheckBox(this, kRememberCheckId, label);
        mRememberCheck->SetValue(false);
        // A vertical column has no vertical alignment of its own; the box
        // sits in the middle of its row height as it is.
        rememberColumn->Add(mRememberCheck, 0, wxALL, 5);
    }

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mHelpDatabaseButton = new wxButton(this, kHelpDatabaseButtonId, stringText(kHelpDatabaseText));
    buttonRow->Add(mHelpDatabaseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (iconKind == 0 || iconKind == 1) {
        mSendReportButton = new wxButton(this, kSendReportButtonId, stringText(kSendReportText));
        buttonRow->Add(mSendReportButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    buttonRow->AddStretchSpacer(1000000);
    const ButtonSet& buttons = mRecord.buttons;
    if (buttons.third != 0) {
        mThirdButton = new wxButton(this, kThirdAnswerButtonId, wxString::FromUTF8(getAnswerLabel(buttons.third)));
        buttonRow->Add(mThirdButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    if (buttons.second != 0) {
        mSecondButton = new wxButton(this, kSecondAnswerButtonId, wxString::FromUTF8(getAnswerLabel(buttons.second)));
        buttonRow->Add(mSecondButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    mFirstButton = new wxButton(this, kFirstAnswerButtonId, wxString::FromUTF8(getAnswerLabel(buttons.first)));
    buttonRow->Add(mFirstButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mFirstButton->SetDefault();
    mFirstButton->SetFocus();
    // The stretch spacer keeps the answer buttons at the right edge.
    top->Add(buttonRow, 0, wxEXPAND | wxALL, 5);
}

void MessageDialog::fitToControls()
{
    // Without this the old minimum would keep the dialog from shrinking.
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
}

void MessageDialog::answerWith(int answer, int buttonId)
{
    mResult = answer;
    if (IsModal()) {
        EndModal(buttonId);
    } else {
        SetReturnCode(buttonId);
        Hide();
    }
}

void MessageDialog::onFirstButton(wxCommandEvent&)
{
    answerWith(mRecord.buttons.first, kFirstAnswerButtonId);
}

void MessageDialog::onSecondButton(wxCommandEvent&)
{
    answerWith(mRecord.buttons.second, kSecondAnswerButtonId);
}

void MessageDialog::onThirdButton(wxCommandEvent&)
{
    answerWith(mRecord.buttons.third, kThirdAnswerButtonId);
}

void MessageDialog::onSendReport(wxCommandEvent&)
{
    // A report that went through is not sent twice from this dialog.
    if (sendErrorReportFromDialog(mRecord, this) && mSendReportButton != nullptr) {
        mSendReportButton->Disable();
    }
}

void MessageDialog::onCheckHelpDatabase(wxCommandEvent&)
{
    // A page that cannot be opened is no reason to bother the user.
    openSupportPage(mRecord.code);
}

void MessageDialog::onRememberToggled(wxCommandEvent&)
{
    // The flag follows the box, so that it always says what the user sees.
    mRemember = mRememberCheck != nullptr && mRememberCheck->GetValue();
}

void MessageDialog::onDetails(wxCommandEvent&)
{
    if (mDetailsText == nullptr) {
        return;
    }
    const bool show = !mDetailsText->IsShown();
    mDetailsText->Show(show);
    mDetailsButton->SetLabel(detailsLabel(show));
    fitToControls();
}

} // namespace error::implementation

int MessagingSystem::showMessageDialog(MessageRecord& record)
{
    using namespace error::implementation;
    SuppressionStore& store = getStore(record.kind);
    if (store.getScope() != 0) {
        if (const int remembered = store.lookup(record)) {
            return remembered;
        }
    }
    const MessageDialogPresenter presenter = presenterSlot();
    if (!presenter && !canShowDialogs()) {
        return showMessageBox(record);
    }
    ShowingScope showing(*this);
    int answer = kAnswerNone;
    bool remember = false;
    if (presenter) {
        answer = presenter(record);
    } else {
        MessageDialog dialog(messageDialogParent(), record);
        dialog.ShowModal();
        answer = dialog.getResult();
        remember = dialog.getRemember();
    }
    record.shown = true;
    if (remember) {
        store.remember(record, answer);
    }
    return answer;
}
