// The dialog base driven on screen (under Xvfb): dialogs run by their kind
// and pressed by their buttons, items read and written by their kind, and
// controllers watching single notifications of single controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/DialogState.h"
#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/WindowEventController.h"
#include "dialogs/modalDialog.h"
#include "dialogs/windowItem.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"

namespace {

// While a sheet runs, gCurrentDialogId is this number plus the current page, so page 1 reads as
// 4401.
constexpr int16_t kTestDialogId = 4400;
// The page number is added to this id and to the next one, giving 50 and 60 on page 0 and 51 and
// 61 on page 1.
constexpr int32_t kNestedButtonId = 50;
constexpr int32_t kTextId = 60;

// One notification as the dialog heard it. The defaulted comparison lets a test check the whole
// sequence against a vector.
struct Command {
    int32_t id;
    uint16_t code;
    bool operator==(const Command&) const = default;
};

// A dialog whose behaviour each test sets, keeping what happened to it.
class ScriptDialog : public modalDialog {
public:
    using modalDialog::modalDialog;
    // Reports the end of the dialog through a flag outside it, since a deleted dialog can no
    // longer be asked.
    ~ScriptDialog() override
    {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    int pages = 1;
    bool validates = true;
    bool pageChangeAllowed = true;
    bool styleButton = false;
    std::function<void(ScriptDialog&)> onInit;
    std::function<void(ScriptDialog&, int32_t)> onItem;
    bool* destroyed = nullptr;

    // The records below are only ever appended to, so they show order and repeats as well as what
    // happened.
    std::vector<Command> commands;
    std::vector<int> applied;
    std::vector<int> cancelled;
    int validations = 0;

    int getPageCount() const override { return pages; }
    std::string getPageTitle(int page) const override { return page == 0 ? "Script" : "Page " + std::to_string(page); }
    // The modeless tests make this dialog with a null owner.
    bool ownerlessOK() const override { return true; }
    // Counts each call before answering, so a refused OK is counted too.
    bool validateDialog(int) override
    {
        ++validations;
        return validates;
    }
    void applyPage(int page) override { applied.push_back(page); }
    void cancelDialog(int page) override { cancelled.push_back(page); }
    bool validatePageChange(int) override { return pageChangeAllowed; }
    bool wantsStyleButton() const override { return styleButton; }
    // The check is needed because calling an empty std::function throws, and most tests set no
    // onInit.
    void initDialog(long) override
    {
        if (onInit) {
            onInit(*this);
        }
    }
    int onCommand(int32_t itemId, uint32_t value, wxWindow*, int) override
    {
        // The notification code sits in the upper 16 bits of the value. The command is recorded
        // before onItem runs, so a handler can look at commands.back() to see what it is being
        // called for.
        commands.push_back({itemId, static_cast<uint16_t>(value >> 16)});
        if (onItem) {
            onItem(*this, itemId);
        }
        return 1;
    }

    // Adds the page number to the ids, so the controls of two pages can be told apart within one
    // dialog.
    void buildPage(int page, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxTextCtrl(window, kTextId + page), 0, wxEXPAND | wxALL, 4);
        column->Add(new wxButton(window, kNestedButtonId + page, "Nested"), 0, wxALL, 4);
        // A plain dialog gets its own OK and Cancel here; for a sheet none are made, and the test
        // presses the sheet's own wxID_OK.
        if (!isSheet()) {
            auto* buttons = new wxBoxSizer(wxHORIZONTAL);
            buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
            buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
            column->Add(buttons);
        }
        // The window owns the sizer from here on and deletes it.
        window->SetSizer(column);
    }
};

// Clicks a control the way the toolkit reports a clickInModalDialog.
void clickInModalDialog(wxWindow* control)
{
    // A missing control ends this helper with a failure, so press can hand over the result of
    // FindWindow unchecked.
    ASSERT_NE(control, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

void press(modalDialog& dialog, int32_t id)
{
    clickInModalDialog(dialog.FindWindow(id));
}

// Only the notification is sent; the keyboard focus stays where it is. This lets a test make a
// focus loss at a chosen moment.
void loseFocus(wxWindow* control)
{
    ASSERT_NE(control, nullptr);
    wxFocusEvent event(wxEVT_KILL_FOCUS, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

using dialog_driving::OnScreen;

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        // The hook is global and holds this fixture, so TearDown has to clear it before the
        // fixture is gone.
        gDialogAcceptHook = [this] { ++mAccepted; };
    }
    void TearDown() override { gDialogAcceptHook = {}; }
    int mAccepted = 0;
};

} // namespace

TEST_F(DialogTest, DialogsRunByTheirRules)
{
    // The owner the placed dialogs are placed against.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(100, 80), wxSize(300, 200));
    frame->Show();
    coreWindowDeprecated owner(frame);
    // Written by the case "system placement" and read by the one after it, so those two have to
    // keep their order.
    wxPoint systemPlace(-1, -1);

    // setUp runs before the dialog opens, drive while it is on screen and check after it has
    // closed. An empty setUp or check is skipped, but drive is called without a test and must be
    // given.
    struct Case {
        const char* what;
        int32_t kind;
        int32_t x, y;
        std::function<void(ScriptDialog&)> setUp;
        std::function<void(ScriptDialog&)> drive;
        std::function<void(ScriptDialog&, int result)> check;
    };
    const Case cases[] = {
        {"OK refused by validation", modalDialog::kDialogBox, -1, -1,
         [](ScriptDialog& d) { d.validates = false; },
         [](ScriptDialog& d) {
             press(d, IDOK);
             EXPECT_TRUE(d.IsModal());
             EXPECT_TRUE(d.applied.empty());
             EXPECT_EQ(gCurrentDialogId, kTestDialogId);
             // The refused OK leaves the modal loop running, so the script has to cancel to end
             // it.
             press(d, IDCANCEL);
         },
         [this](ScriptDialog& d, int result) {
             EXPECT_EQ(result, 0);
             // The one validation belongs to OK; Cancel closes the dialog without asking.
             EXPECT_EQ(d.validations, 1);
             EXPECT_TRUE(d.applied.empty());
             EXPECT_EQ(d.cancelled, std::vector<int>{0});
             EXPECT_EQ(mAccepted, 0);
         }},
        {"OK accepted", modalDialog::kDialogBox, -1, -1, {}, [](ScriptDialog& d) { press(d, IDOK); },
         [this](ScriptDialog& d, int result) {
             EXPECT_EQ(result, 1);
             EXPECT_EQ(d.applied, std::vector<int>{0});
             EXPECT_EQ(mAccepted, 1);
             // OK is handled by the base class and does not arrive as a command.
             EXPECT_TRUE(d.commands.empty());
         }},
        {"IDOK losing the focus", modalDialog::kDialogBox, -1, -1, {},
         [](ScriptDialog& d) {
             // A focus loss carries the id of OK but another code. It must reach the dialog as a
             // plain command and not accept it.
             loseFocus(d.FindWindow(IDOK));
             EXPECT_TRUE(d.IsModal());
             press(d, IDCANCEL);
         },
         [](ScriptDialog& d, int result) {
             EXPECT_EQ(result, 0);
             EXPECT_EQ(d.commands, (std::vector<Command>{{IDOK, kNotifyKillFocus}}));
             EXPECT_EQ(d.validations, 0);
         }},
        {"events while a command runs", modalDialog::kDialogBox, -1, -1,
         [](ScriptDialog& d) {
             // While this handler runs, the dialog takes no further events: OK does not close it,
             // the new text sends no command, and the second press of the same button does not
             // call the handler again, which would otherwise never end. The text itself does
             // change.
             d.onItem = [](ScriptDialog& dialog, int32_t id) {
                 if (id == kNestedButtonId) {
                     press(dialog, IDOK);
                     dialog.setItemText(kTextId, "changed");
                     press(dialog, kNestedButtonId);
                 }
             };
         },
         [](ScriptDialog& d) {
             press(d, kNestedButtonId);
             EXPECT_TRUE(d.IsModal());
             EXPECT_EQ(d.getItemText(kTextId), "changed");
             press(d, IDCANCEL);
         },
         [](ScriptDialog& d, int result) {
             EXPECT_EQ(result, 0);
             // One command for the outer press; the three events made inside the handler left
             // none.
             EXPECT_EQ(d.commands, (std::vector<Command>{{kNestedButtonId, kNotifyClicked}}));
             EXPECT_EQ(d.validations, 0);
         }},
        {"a refused page change", modalDialog::kPropertySheet, -1, -1,
         [](ScriptDialog& d) {
             // Two pages make the sheet worth turning, and the refusal is lifted later in the same
             // run.
             d.pages = 2;
             d.pageChangeAllowed = false;
         },
         [](ScriptDialog& d) {
             wxNotebook* book = d.getSheetBook();
             ASSERT_NE(book, nullptr);
             EXPECT_EQ(gCurrentDialogId, kTestDialogId);
             book->SetSelection(1);
             // The book may go back to page 0 only after further events, so the test waits up to a
             // second for it.
             testing_support::pumpEventsUntil([book] { return book->GetSelection() == 0; }, 1000);
             EXPECT_EQ(book->GetSelection(), 0);
             EXPECT_EQ(d.getCurrentPage(), 0);
             // A page is built when it is first shown, so the refused change must not have made
             // the text field 61.
             EXPECT_EQ(d.getItemHandle(kTextId + 1, 1), nullptr) << "the page was built before it was shown";
             d.pageChangeAllowed = true;
             book->SetSelection(1);
             EXPECT_EQ(book->GetSelection(), 1);
             EXPECT_EQ(d.getCurrentPage(), 1);
             EXPECT_EQ(gCurrentDialogId, kTestDialogId + 1);
             EXPECT_NE(d.getItemHandle(kTextId + 1, -1), nullptr);
             press(d, wxID_OK);
         },
         [](ScriptDialog& d, int result) {
             EXPECT_EQ(result, 1);
             // One validation for each of the two pages, which are then applied in page order.
             // validatePageChange has its own answer and is not counted here.
             EXPECT_EQ(d.validations, 2);
             EXPECT_EQ(d.applied, (std::vector<int>{0, 1}));
         }},
        {"system placement", modalDialog::kDialogBox, -1, -1, {},
         [&systemPlace](ScriptDialog& d) {
             // The toolkit reports where the dialog went once the display
             // has placed it; until then the position reads as the origin.
             testing_support::pumpEventsUntil([&d] { return d.GetScreenPosition() != wxPoint(0, 0); }, 2000);
             systemPlace = d.GetScreenPosition();
             press(d, IDCANCEL);
         },
         [](ScriptDialog& d, int) { EXPECT_TRUE(d.isPositioned()); }},
        {"one offset of -1", modalDialog::kDialogBox, -1, 40, {},
         [&systemPlace](ScriptDialog& d) {
             // A single -1 leaves the whole placement to the system, so the 40 has no effect and
             // the dialog lands where the case before it did.
             testing_support::pumpEventsUntil([&] { return d.GetScreenPosition() == systemPlace; }, 2000);
             EXPECT_EQ(d.GetScreenPosition(), systemPlace);
             press(d, IDCANCEL);
         },
         {}},
        {"both offsets", modalDialog::kDialogBox, 30, 40, {},
         [frame](ScriptDialog& d) {
             // The offsets count from the owner's corner on the screen. It is asked from the frame
             // because a window manager may have put the frame elsewhere than the requested (100,
             // 80).
             const wxPoint expected = frame->GetScreenPosition() + wxPoint(30, 40);
             testing_support::pumpEventsUntil([&] { return d.GetScreenPosition() == expected; }, 2000);
             EXPECT_EQ(d.GetScreenPosition(), expected);
             press(d, IDCANCEL);
         },
         {}},
        {"the angle style button", modalDialog::kDialogBox, -1, -1,
         [](ScriptDialog& d) {
             d.styleButton = true;
             // The argument chooses the button: false asks for the angle style and true for the
             // number style.
             d.onInit = [](ScriptDialog& dialog) { dialog.addStyleButton(false); };
         },
         [](ScriptDialog& d) {
             wxWindow* style = d.FindWindow(kAngleStyleButtonId);
             ASSERT_NE(style, nullptr);
             EXPECT_EQ(style->GetLabel(), "Ang Style...");
             EXPECT_EQ(d.FindWindow(kNumberStyleButtonId), nullptr);
             // Checks the row from left to right: OK, Cancel, then the style button.
             EXPECT_LT(d.FindWindow(IDOK)->GetPosition().x, d.FindWindow(IDCANCEL)->GetPosition().x);
             EXPECT_LT(d.FindWindow(IDCANCEL)->GetPosition().x, style->GetPosition().x);
             press(d, IDCANCEL);
         },
         {}},
        {"the number style button", modalDialog::kDialogBox, -1, -1,
         [](ScriptDialog& d) {
             // styleButton stays false here. After both calls only the number button may exist.
             d.onInit = [](ScriptDialog& dialog) {
                 dialog.addStyleButton(false);
                 dialog.addStyleButton(true);
             };
         },
         [](ScriptDialog& d) {
             wxWindow* style = d.FindWindow(kNumberStyleButtonId);
             ASSERT_NE(style, nullptr);
             EXPECT_EQ(style->GetLabel(), "Num Style...");
             EXPECT_EQ(d.FindWindow(kAngleStyleButtonId), nullptr);
             press(d, IDCANCEL);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the count of accepted dialogs starts again for each.
        mAccepted = 0;
        ScriptDialog dialog(nullptr, &owner, kTestDialogId, c.kind, c.x, c.y);
        if (c.setUp) {
            c.setUp(dialog);
        }
        // Set up before doModal, which blocks; the script then runs from inside the dialog's modal
        // loop.
        OnScreen script(dialog, [&] { c.drive(dialog); });
        const int result = dialog.doModal();
        // Without this check a case whose script never ran could pass unnoticed.
        EXPECT_EQ(script.runs(), 1);
        // Whatever way the dialog ended, no dialog may be left as the current one and the owner
        // must take input again.
        EXPECT_EQ(gCurrentDialogId, 0);
        EXPECT_EQ(gCurrentDialog, nullptr);
        EXPECT_TRUE(frame->IsEnabled());
        if (c.check) {
            c.check(dialog, result);
        }
    }
    frame->Destroy();
}

TEST_F(DialogTest, AModelessDialogStaysUntilTheEventFilterRemovesIt)
{
    // Saved before the program's application object is made, since making a wxApp replaces the
    // global instance.
    wxAppConsole* const testApp = wxApp::GetInstance();
    testing_support::AppInstanceGuard instance;
    applicationManager app;
    // The toolkit goes on with the test's own application; the program's
    // filter is asked by hand.
    wxApp::SetInstance(testApp);
    bool destroyed = false;
    // Made with new and never deleted by the test: the window is destroyed once the filter has
    // found it finished.
    auto* dialog = new ScriptDialog(nullptr, nullptr, kTestDialogId, modalDialog::kModelessDialog);
    dialog->destroyed = &destroyed;
    app.registerModelessWindow(7, dialog);
    // For a modeless dialog the call shows the window and returns 1 at once, without a modal loop.
    EXPECT_EQ(dialog->doModal(), 1);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(gModelessDialog, dialog);
    EXPECT_EQ(gCurrentDialogId, 0);

    wxCommandEvent anyEvent(wxEVT_MENU, 1);
    // In wxWidgets -1 lets an event go on as usual, and 1 ends it as handled. An unfinished dialog
    // must leave events alone.
    EXPECT_EQ(app.FilterEvent(anyEvent), -1);
    EXPECT_FALSE(destroyed);
    press(*dialog, IDOK);
    // OK applies the page and marks the dialog as finished but neither hides nor deletes it; that
    // is left to the next filtered event.
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->applied, std::vector<int>{0});
    EXPECT_EQ(mAccepted, 1);
    // Taken out of the table, the finished window goes at the next idle
    // time: the event that finds it finished may come from its own handler.
    EXPECT_EQ(app.FilterEvent(anyEvent), 1);
    EXPECT_FALSE(destroyed);
    // Idle processing deletes the windows that wait for it, which sets the flag.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(gModelessDialog, nullptr);
    EXPECT_EQ(app.FilterEvent(anyEvent), -1);
}

namespace {

constexpr int32_t kCheckId = 101;
constexpr int32_t kModalDialogLengthId = 102;
constexpr int32_t kAngleId = 103;
constexpr int32_t kChoiceId = 104;
constexpr int32_t kModalDialogListId = 105;
constexpr int32_t kStaticId = 106;

class ItemsDialog : public ScriptDialog {
public:
    // Modeless, so doModal returns at once and a test can work on the dialog from its own body.
    ItemsDialog() : ScriptDialog(nullptr, nullptr, kTestDialogId, kModelessDialog) {}
    void buildPage(int page, wxWindow* window) override
    {
        // Has to run first: it sets the sizer that is fetched on the next line.
        ScriptDialog::buildPage(page, window);
        wxSizer* column = window->GetSizer();
        column->Add(new wxCheckBox(window, kCheckId, "Check"));
        column->Add(new wxTextCtrl(window, kModalDialogLengthId));
        column->Add(new wxTextCtrl(window, kAngleId));
        column->Add(new wxChoice(window, kChoiceId));
        column->Add(new wxListBox(window, kModalDialogListId));
        // The text is a number on purpose, to show that a static control still reads as 0.
        column->Add(new wxStaticText(window, kStaticId, "12"));
    }
};

// An items dialog up on screen with the focus in it, settled. The display's
// focus is first set back as a fresh display has it: after an earlier test's
// focused window went, the dialog's field would hear a focus loss of its own
// as the dialog takes the focus.
std::unique_ptr<ItemsDialog> showItemsDialog()
{
    testing_support::resetKeyboardFocus();
    auto dialog = std::make_unique<ItemsDialog>();
    dialog->doModal();
    dialog->Raise();
    // Waits until the dialog is active and the focus lies in one of its controls, so that late
    // focus events are not recorded as commands of the test.
    testing_support::pumpEventsUntil(
        [&] {
            const wxWindow* focus = wxWindow::FindFocus();
            // The cast is needed because wxGetTopLevelParent takes a pointer to a non-const
            // window.
            return dialog->IsActive() && focus != nullptr && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) ==
                                                                 dialog.get();
        },
        2000);
    dialog_driving::settle();
    return dialog;
}

} // namespace

TEST_F(DialogTest, ItemKindsAreTheNativeClassesOfTheControls)
{
    auto dialog = showItemsDialog();
    struct Case {
        int32_t id;
        const char* kind;
    };
    // The kinds follow the native window classes, so a check box counts as a Button and a choice
    // as a ComboBox.
    const Case cases[] = {{IDOK, "Button"},         {kCheckId, "Button"},  {kModalDialogLengthId, "Edit"},
                          {kChoiceId, "ComboBox"},  {kModalDialogListId, "ListBox"}, {kStaticId, "Static"}};
    for (const Case& c : cases) {
        // Kinds are compared by address, so the expected text has to go through internString as
        // well.
        EXPECT_EQ(dialog->getItemKind(c.id), internString(c.kind)) << c.id;
    }
    EXPECT_EQ(dialog->getItemKind(999), nullptr);
    EXPECT_EQ(dialog->getItemValue(kStaticId), 0) << "a static control has no value";
    EXPECT_EQ(dialog->getItemKind(IDOK, 3), nullptr) << "a dialog box has no page 3";
}

TEST_F(DialogTest, CheckBoxesTurnThreeStateAndBack)
{
    auto dialog = showItemsDialog();
    auto* box = static_cast<wxCheckBox*>(dialog->FindWindow(kCheckId));
    struct Step {
        int32_t value;
        bool threeState;
        int32_t read;
    };
    // Each step starts from what the one before it left. 2 turns on the third state and selects
    // it. -1 and -2 both turn it off: after 2, -1 leaves the box unchecked, while -2 keeps a value
    // of 1 or 0. Setting 0 or 1 leaves the mode as it was.
    const Step steps[] = {
        {2, true, 2}, {-1, false, 0}, {1, false, 1}, {-2, false, 1}, {2, true, 2}, {0, true, 0}, {-2, false, 0},
    };
    for (const Step& step : steps) {
        dialog->setItemValue(kCheckId, step.value);
        EXPECT_EQ(box->Is3State(), step.threeState) << step.value;
        EXPECT_EQ(dialog->getItemValue(kCheckId), step.read) << step.value;
    }
}

TEST_F(DialogTest, LengthFieldsReadDefaultsEmptyAndBadTexts)
{
    auto dialog = showItemsDialog();
    // Messages go only to the log while this lives, so a bad text does not stop the test with a
    // message box.
    MessageModeGuard logOnly(kModeLogOnly);
    const bool wasMetric = gUseMetric != 0;
    struct Case {
        const char* text;
        bool metric;
        bool quiet;
        bool cancelFocused;
        // 1 is a length, 0 an empty field, -1 an unreadable text and -2 the letter D for the
        // default.
        int16_t status;
        int32_t value;
        int reported; // 0: nothing
    };
    // Imperial lengths are sixteenths: 12 inches give 192, and -1'6 is -18 inches, or -288. Metric
    // ones are millimetres, so 150 stays 150. An unreadable text is reported under a code for its
    // unit system, unless the call is quiet or Cancel has the focus.
    const Case cases[] = {
        {"d", false, false, false, -2, 0, 0},
        {"D", false, false, false, -2, 0, 0},
        {"(D)", true, false, false, -2, 0, 0},
        {"", false, false, false, 0, 0, 0},
        {"   ", true, false, false, 0, 0, 0},
        {"12", false, false, false, 1, 192, 0},
        {"-1'6", false, false, false, 1, -288, 0},
        {"150", true, false, false, 1, 150, 0},
        {"12x", false, false, false, -1, 0, 272015400},
        {"12x", true, false, false, -1, 0, 272015401},
        {"12x", false, true, false, -1, 0, 0},
        {"12x", true, false, true, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.metric ? " metric" : " imperial"));
        // The text means another length in each system, so the units are set before the field is
        // read.
        setMetricUnits(c.metric);
        dialog->setItemText(kModalDialogLengthId, c.text);
        // The focus is put outside the length field in each case, so finding it there afterwards
        // shows that the read moved it.
        dialog->setItemFocus(c.cancelFocused ? IDCANCEL : kChoiceId);
        testing_support::pumpEventsUntil([&] { return dialog->cancelHasFocus() == c.cancelFocused; }, 1000);
        ASSERT_EQ(dialog->cancelHasFocus(), c.cancelFocused);
        // The record is shared by the whole program, so only messages after this point count for
        // the case.
        const size_t before = getMessagingSystem().recordCount();
        // No case expects 9, so a call that does not write the status is noticed.
        int16_t status = 9;
        EXPECT_EQ(dialog->getItemLength(kModalDialogLengthId, c.quiet, &status), c.value);
        EXPECT_EQ(status, c.status);
        const std::vector<MessageRecord> history = getMessagingSystem().historySince(before);
        if (c.reported == 0) {
            EXPECT_TRUE(history.empty());
        } else {
            ASSERT_EQ(history.size(), 1u);
            EXPECT_EQ(history.back().code, c.reported);
            EXPECT_EQ(history.back().kind.name, "Information");
        }
        // Quiet reads and reads with Cancel focused bring the focus back too, although they report
        // nothing.
        if (c.status == -1) {
            EXPECT_TRUE(dialog->itemHasFocus(kModalDialogLengthId)) << "the focus returns to the field";
        }
    }
    // The unit system is global; later tests need the one they started with.
    setMetricUnits(wasMetric);
}

TEST_F(DialogTest, AnglesAreBroughtIntoTheirRange)
{
    auto dialog = showItemsDialog();
    struct Case {
        const char* text;
        double degrees;
        bool rewritten;
    };
    // Full turns are removed where that helps: 270 becomes -90 and 350 becomes -10. For 100 no
    // turn fits, as -260 is out of range too, so it stops at the limit of 90. 45 fits and its text
    // is left as typed.
    const Case cases[] = {{"270", -90, true}, {"45", 45, false}, {"100", 90, true}, {"350", -10, true}};
    for (const Case& c : cases) {
        dialog->setItemText(kAngleId, c.text);
        EXPECT_DOUBLE_EQ(dialog->readAngleItem(kAngleId, kAngleStyleDecimal, -90, 90), c.degrees) << c.text;
        const std::string shown = dialog->getItemText(kAngleId);
        if (c.rewritten) {
            EXPECT_EQ(shown, formatAngleString(c.degrees, kAngleStyleDecimal, 0)) << c.text;
            EXPECT_NE(shown, c.text);
        } else {
            EXPECT_EQ(shown, c.text);
        }
    }
}

TEST_F(DialogTest, ListsTakeMissingTextsAndNumbers)
{
    auto dialog = showItemsDialog();
    for (const int32_t list : {kChoiceId, kModalDialogListId}) {
        SCOPED_TRACE(list);
        dialog->addItemText(list, "first");
        // A null text still makes an entry, with a placeholder, and the call returns its index.
        EXPECT_EQ(dialog->addItemText(list, nullptr), 1);
        EXPECT_EQ(dialog->getListEntryText(list, 1), "*MISSING TEXT*");
        // Replaces the two entries from before with "None" and the numbers 1 to 3, each carrying
        // its number as data, and selects the entry with data 2.
        dialog->fillNumberList(list, 3, 2);
        ASSERT_EQ(dialog->getListCount(list, false), 4);
        const char* texts[] = {"None", "1", "2", "3"};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(dialog->getListEntryText(list, i), texts[i]);
            EXPECT_EQ(dialog->getItemData(list, i), i);
        }
        EXPECT_EQ(dialog->getItemValue(list), 2);
        EXPECT_EQ(dialog->getSelectedListText(list), "2");
        dialog->selectItemData(list, 77);
        EXPECT_EQ(dialog->getItemValue(list), 0) << "data no entry carries selects the first";
        // The search ignores case: "none" finds "None".
        EXPECT_EQ(dialog->findListEntry(list, "none"), 0);
    }
}

namespace {

// A custom item over a control of the dialog, counting what reaches it.
class CountingItem : public windowItem {
public:
    using windowItem::windowItem;
    // One count per kind of notification, so one that arrives at the wrong handler shows as well.
    int clicked = 0, changed = 0, focusLost = 0;
    void onClicked() override { ++clicked; }
    void onValueChanged() override { ++changed; }
    void onEditKillFocus() override { ++focusLost; }
};

} // namespace

TEST_F(DialogTest, ATakenOverControlHearsItsNotificationsAndKeepsItsBehaviour)
{
    auto dialog = showItemsDialog();
    // The items are declared after the dialog, so they are destroyed before it and never outlive
    // their controls.
    CountingItem button(dialog.get(), kNestedButtonId);
    CountingItem text(dialog.get(), kTextId);
    ASSERT_EQ(button.getHandle(), dialog->FindWindow(kNestedButtonId));
    press(*dialog, kNestedButtonId);
    // Setting the text from code sends a change notification just as typing does.
    dialog->setItemText(kTextId, "typed");
    loseFocus(dialog->FindWindow(kTextId));
    EXPECT_EQ(button.clicked, 1);
    EXPECT_EQ(text.changed, 1);
    EXPECT_EQ(text.focusLost, 1);
    EXPECT_EQ(text.clicked, 0);
    // The control still is what it was, and the dialog still hears it.
    EXPECT_EQ(dialog->getItemText(kTextId), "typed");
    // The dialog hears the same three events in the order they were made. The focus was settled
    // beforehand, so no other focus loss is mixed in.
    EXPECT_EQ(dialog->commands, (std::vector<Command>{{kNestedButtonId, kNotifyClicked},
                                                      {kTextId, kNotifyTextChange},
                                                      {kTextId, kNotifyKillFocus}}));
}

TEST_F(DialogTest, ControllersHookTheDialogOnceAndFireOnTheirCodeOnly)
{
    auto dialog = showItemsDialog();
    // What the handlers saw, each with the last command the dialog had
    // handled when it ran (focus changes leave commands of their own).
    std::vector<std::string> seen;
    dialog->onItem = [&seen](ScriptDialog& d, int32_t id) {
        // Reads the command that onCommand stored just before calling this handler.
        if (d.commands.back().code != kNotifyKillFocus) {
            seen.push_back("dialog " + std::to_string(id));
        }
    };
    // Held by pointers so that the test can destroy one controller at a chosen moment and look at
    // what remains.
    auto first = std::make_unique<WindowEventController>();
    auto second = std::make_unique<WindowEventController>();
    first->connect(dialog.get(), kNestedButtonId, kNotifyClicked, [&seen] {
        seen.push_back("first");
        return 0L;
    });
    // Watches the OK button for a code that a click does not send, so it must stay silent below.
    second->connect(dialog.get(), IDOK, kNotifySelectionChange, [&seen] {
        seen.push_back("second");
        return 0L;
    });
    second->connect(dialog.get(), kTextId, kNotifyTextChange, [&seen] {
        seen.push_back("text");
        return 0L;
    });
    // The same control and code as in the first controller: both have to fire, neither replacing
    // the other.
    second->connect(dialog.get(), kNestedButtonId, kNotifyClicked, [&seen] {
        seen.push_back("second clickInModalDialog");
        return 0L;
    });
    EXPECT_TRUE(isWindowHooked(dialog.get()));
    // One connection from the first controller and three from the second, all on one hooked
    // window.
    EXPECT_EQ(countWindowEvents(dialog.get()), 4u);

    press(*dialog, kNestedButtonId);
    // The dialog handles the command first, then the controllers run in the order they were
    // connected.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 50", "first", "second clickInModalDialog"}));
    seen.clear();
    // Makes OK refuse to finish the dialog, which is still needed for the steps below.
    dialog->validates = false;
    press(*dialog, IDOK);
    EXPECT_TRUE(seen.empty()) << "a clickInModalDialog is no selection change";
    dialog->setItemText(kTextId, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 60", "text"}));

    seen.clear();
    // Silences the first controller without disconnecting it: after enableAll it fires again in
    // its old place, ahead of the second.
    first->disableAll();
    press(*dialog, kNestedButtonId);
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 50", "second clickInModalDialog"}));
    first->enableAll();
    seen.clear();
    press(*dialog, kNestedButtonId);
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 50", "first", "second clickInModalDialog"}));

    // Destroying a controller removes its own connections, here one of four. The window stays
    // hooked because the second still has three.
    first.reset();
    EXPECT_TRUE(isWindowHooked(dialog.get()));
    EXPECT_EQ(countWindowEvents(dialog.get()), 3u);
    seen.clear();
    press(*dialog, kNestedButtonId);
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 50", "second clickInModalDialog"}));
    // With the last controller gone the hook goes too.
    second.reset();
    EXPECT_FALSE(isWindowHooked(dialog.get()));
    EXPECT_EQ(countWindowEvents(dialog.get()), 0u);
    seen.clear();
    dialog->setItemText(kTextId, "y");
    // The dialog itself still hears the text change after the unhooking; only the controllers have
    // fallen silent.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 60"}));
}
