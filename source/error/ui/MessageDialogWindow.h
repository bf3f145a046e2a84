#pragma once
// The program's message dialog: icon, text and answer buttons of one message,
// with its full details, a link to the support page of its code, a button that
// sends an error report, and, for messages whose answer may be remembered, a
// check box that keeps the answer.
#include <wx/dialog.h>

#include "error/MessageRecord.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace error::implementation {

// Window ids of the dialog and its controls.
constexpr int kMessageDialogId = 10006;
constexpr int kDetailsButtonId = 10000;
constexpr int kDetailsTextId = 10001;
constexpr int kRememberCheckId = 10002;
constexpr int kThirdAnswerButtonId = 10003;
constexpr int kSecondAnswerButtonId = wxID_OK;
constexpr int kFirstAnswerButtonId = wxID_CANCEL;
constexpr int kSendReportButtonId = 10007;
constexpr int kHelpDatabaseButtonId = 10008;

class MessageDialog : public wxDialog {
public:
    MessageDialog();
    MessageDialog(wxWindow* parent, const MessageRecord& record);

    bool create(wxWindow* parent);

    // The answer code of the pressed button, 0 until one is pressed.
    int getResult() const { return mResult; }
    // Whether the user asked for the answer to be remembered.
    bool getRemember() const { return mRemember; }
    const MessageRecord& getRecord() const { return mRecord; }

private:
    void createControls();
    void fitToControls();
    void answerWith(int answer, int buttonId);

    void onFirstButton(wxCommandEvent& event);
    void onSecondButton(wxCommandEvent& event);
    void onThirdButton(wxCommandEvent& event);
    void onSendReport(wxCommandEvent& event);
    void onCheckHelpDatabase(wxCommandEvent& event);
    void onRememberToggled(wxCommandEvent& event);
    void onDetails(wxCommandEvent& event);

    MessageRecord mRecord;
    int mResult = 0;
    bool mRemember = false;
    wxTextCtrl* mDetailsText = nullptr;
    wxButton* mDetailsButton = nullptr;
    wxCheckBox* mRememberCheck = nullptr;
    wxButton* mSendReportButton = nullptr;
    wxButton* mHelpDatabaseButton = nullptr;
    wxButton* mThirdButton = nullptr;
    wxButton* mSecondButton = nullptr;
    wxButton* mFirstButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MessageDialog);
    wxDECLARE_EVENT_TABLE();
};

} // namespace error::implementation
