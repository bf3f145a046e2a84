/*
 * Answers a message request through the installed answerer, through standard error or through a
 * modal dialog, tried in that order. The dialog is built from one style value: its low four bits
 * pick the buttons and what closing means, the next four the icon. Buttons, close box and Escape
 * lead to one method that stores the answer and ends the modal loop, after which the caller reads
 * it from the dialog. The answerer is a single process-wide object that stays in force until it is
 * replaced.
 */
#include "host/SystemMessageBox.h"

#include <cstdio>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace host {

namespace {

MessageBoxAnswerer& answererSlot()
{
    // Constructed on the first call, so an answerer can be installed even while other static
    // objects are being initialised.
    static MessageBoxAnswerer answerer;
    return answerer;
}

struct ButtonChoice {
    int answer;
    const char* label;
};

// The order matters three times: it is the order on screen, the order in which own labels are
// matched, and its first entry is the default button.
std::vector<ButtonChoice> buttonsOf(unsigned style)
{
    // Style 0x34 gives 0x4 here, the Yes and No set; its 0x30 part is left for the icon.
    switch (style & kMbButtonMask) {
    case kMbOkCancel: return {{kIdOk, "OK"}, {kIdCancel, "Cancel"}};
    case kMbAbortRetryIgnore: return {{kIdAbort, "Abort"}, {kIdRetry, "Retry"}, {kIdIgnore, "Ignore"}};
    case kMbYesNoCancel: return {{kIdYes, "Yes"}, {kIdNo, "No"}, {kIdCancel, "Cancel"}};
    case kMbYesNo: return {{kIdYes, "Yes"}, {kIdNo, "No"}};
    case kMbRetryCancel: return {{kIdRetry, "Retry"}, {kIdCancel, "Cancel"}};
    default: return {{kIdOk, "OK"}};
    }
}

// The answer given when the box is closed without a button: Cancel where the
// set has one, OK for a lone OK button, nothing otherwise (the close box is
// then disabled, as the system box does).
int closeAnswer(unsigned style)
{
    switch (style & kMbButtonMask) {
    case kMbOk: return kIdOk;
    case kMbOkCancel:
    case kMbYesNoCancel:
    case kMbRetryCancel: return kIdCancel;
    default: return 0;
    }
}

// Window ids of the buttons are the answer codes offset into the user range.
constexpr int kButtonIdBase = 6000;

class SystemMessageDialog : public wxDialog {
public:
    SystemMessageDialog(const MessageBoxRequest& request)
        : wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(request.caption), wxDefaultPosition,
                   wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | (closeAnswer(request.style) ? wxCLOSE_BOX : 0))
        , mStyle(request.style)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        wxArtID art;
        switch (request.style & kMbIconMask) {
        case kMbIconError: art = wxART_ERROR; break;
        case kMbIconQuestion: art = wxART_QUESTION; break;
        case kMbIconWarning: art = wxART_WARNING; break;
        case kMbIconInformation: art = wxART_INFORMATION; break;
        default: break;
        }
        // Without a known icon value art stays empty, and the text takes the whole row.
        if (!art.empty()) {
            row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)),
                     0, wxALL, 10);
        }
        row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(request.text)), 1, wxALL | wxEXPAND, 10);
        top->Add(row, 1, wxEXPAND);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer(1);
        bool first = true;
        size_t index = 0;
        for (const ButtonChoice& choice : buttonsOf(request.style)) {
            // Labels go by position: for Yes and No with the labels "Save" and "", the first
            // button reads Save and the second stays No. Labels beyond the set are not read.
            const std::string own = index < request.labels.size() ? request.labels[index] : std::string();
            ++index;
            // Yes (6) gets window id 6006, from which onButton gets 6 back.
            auto* button = new wxButton(this, kButtonIdBase + choice.answer,
                                        own.empty() ? wxString(choice.label) : wxString::FromUTF8(own));
            if (first) {
                button->SetDefault();
                button->SetFocus();
                first = false;
            }
            buttons->Add(button, 0, wxALL, 5);
        }
        top->Add(buttons, 0, wxEXPAND | wxALL, 5);
        SetSizerAndFit(top);
        CentreOnScreen();
        Bind(wxEVT_BUTTON, &SystemMessageDialog::onButton, this);
        Bind(wxEVT_CLOSE_WINDOW, &SystemMessageDialog::onClose, this);
        // Stops wxDialog from handling Escape by itself, so that onKey can apply the same rule as
        // the close box.
        SetEscapeId(wxID_NONE);
        Bind(wxEVT_CHAR_HOOK, &SystemMessageDialog::onKey, this);
    }

    int answer() const { return mAnswer; }

private:
    void finish(int answer)
    {
        // Stored before the modal loop ends, as answer() is read once ShowModal has returned.
        mAnswer = answer;
        EndModal(answer);
    }
    void onButton(wxCommandEvent& event)
    {
        const int answer = event.GetId() - kButtonIdBase;
        if (answer >= kIdOk && answer <= kIdNo) {
            finish(answer);
        } else {
            event.Skip();
        }
    }
    void onClose(wxCloseEvent& event)
    {
        if (const int answer = closeAnswer(mStyle)) {
            finish(answer);
        } else {
            // Refused in sets such as Yes and No, where no button stands for closing.
            event.Veto();
        }
    }
    void onKey(wxKeyEvent& event)
    {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            if (const int answer = closeAnswer(mStyle)) {
                finish(answer);
            }
            // Escape is used up even when it has no answer, so it goes no further.
            return;
        }
        event.Skip();
    }

    unsigned mStyle;
    int mAnswer = 0;
};

} // namespace

int defaultAnswer(unsigned style)
{
    // Every set has at least one button, so front() is valid for unknown styles too.
    return buttonsOf(style).front().answer;
}

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    return std::exchange(answererSlot(), std::move(answerer));
}

int messageBox(const std::string& text, const std::string& caption, unsigned style)
{
    return messageBox(text, caption, style, {});
}

int messageBox(const std::string& text, const std::string& caption, unsigned style,
               const std::vector<std::string>& labels)
{
    MessageBoxRequest request{text, caption, style, labels};
    // Asked before the GUI check, so an answerer also works without a wx application.
    if (answererSlot()) {
        return answererSlot()(request);
    }
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return defaultAnswer(style);
    }
    // EndModal leaves the dialog object alive, so its answer can still be read here.
    SystemMessageDialog dialog(request);
    dialog.ShowModal();
    return dialog.answer();
}

} // namespace host
