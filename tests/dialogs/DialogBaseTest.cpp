// Dialogs laid out in toolkit code (under Xvfb): their first show, their
// place against the parent, and the keys F1 and Esc.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/HelpManager.h"
#include "common/TestSupport.h"
#include "dialogs/DialogBase.h"
#include "dialogs/DialogDriving.h"
#include "shell/CommandIds.h"

namespace {

using dialog_driving::settle;

class CountingDialog : public DialogBase {
public:
    explicit CountingDialog(wxWindow* parent) : DialogBase(parent, 4321, "Counting")
    {
        mText = new wxTextCtrl(this, wxID_ANY);
    }
    void initDialog() override { ++inits; }
    void onEscape() override { ++escapes; }

    wxTextCtrl* mText;
    int inits = 0;
    int escapes = 0;
};

TEST(DialogBaseTest, TheFirstShowInitialisesOnceAndKeysReachHelpAndEscape)
{
    testing_support::ensureGui();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Parent", wxPoint(120, 90), wxSize(400, 300));
    frame->Show();
    settle(100);
    auto* dialog = new CountingDialog(frame);
    EXPECT_EQ(dialog->GetPosition(), frame->ClientToScreen(wxPoint(30, 30)));
    dialog->Show();
    dialog->Show(false);
    dialog->Show();
    testing_support::pumpEventsUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
    EXPECT_EQ(dialog->inits, 1);

    wxUIActionSimulator user;
    const wxRect place = dialog->mText->GetScreenRect();
    user.MouseMove(place.GetLeft() + 5, place.GetTop() + place.GetHeight() / 2);
    settle(30);
    user.MouseClick();
    settle();
    dialog->mText->SetFocus();
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == dialog->mText; }, 2000);
    const int before = HelpManager::getRequestCount();
    user.Char(WXK_F1);
    testing_support::pumpEventsUntil([&] { return HelpManager::getRequestCount() > before; }, 2000);
    EXPECT_EQ(HelpManager::getRequestCount(), before + 1);
    EXPECT_EQ(HelpManager::getLastRequest().command, kCommandContextHelp);
    EXPECT_EQ(HelpManager::getLastRequest().context, 4321);
    user.Char(WXK_ESCAPE);
    testing_support::pumpEventsUntil([&] { return dialog->escapes > 0; }, 2000);
    EXPECT_EQ(dialog->escapes, 1);
    dialog->Destroy();
    frame->Destroy();
    settle();
}

} // namespace
