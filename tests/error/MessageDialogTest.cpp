// The program's message dialog, driven on screen (under Xvfb) the way a user
// would: buttons pressed by id, Escape through the key hook, the remember box
// ticked.
#include <gtest/gtest.h>

#include <thread>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "shell/ServerSettings.h"
#include "shell/StringTable.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageDialog.h"
#include "error/ui/MessageDialogWindow.h"
#include "error/MessagingSystem.h"
#include "error/ReportServer.h"
#include "error/SuppressionStore.h"
#include "host/SystemMessageBox.h"

using error::implementation::MessageDialog;
namespace ids = error::implementation;

namespace {

constexpr int kCodeA = 272000002;
constexpr int kCodeB = 272000003;
constexpr int kCodeC = 272000004;

MessageDialog* shownMessageDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<MessageDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs an action on the message dialog once one is on screen (or on every
// one that comes), looking for it on a short timer while a modal loop runs.
// Destroying the script ends its watch, so a dialog that never came leaves
// nothing behind that could press the buttons of a later one.
class DialogScript {
public:
    enum Repeat { kOnce, kEveryDialog };

    explicit DialogScript(std::function<void(MessageDialog&)> action, Repeat repeat = kOnce)
        : mAction(std::move(action)), mRepeat(repeat)
    {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
        mTimer.StartOnce(kPollMilliseconds);
    }
    ~DialogScript() { mTimer.Stop(); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    int runs() const { return mRuns; }

private:
    static constexpr int kPollMilliseconds = 5;

    void look()
    {
        MessageDialog* dialog = shownMessageDialog();
        if (dialog == nullptr) {
            mTimer.StartOnce(kPollMilliseconds);
            return;
        }
        ++mRuns;
        mAction(*dialog);
        if (mRepeat == kEveryDialog) {
            mTimer.StartOnce(kPollMilliseconds);
        }
    }

    std::function<void(MessageDialog&)> mAction;
    Repeat mRepeat;
    wxTimer mTimer;
    int mRuns = 0;
};

void press(MessageDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void pressEscape(MessageDialog& dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

void tickRemember(MessageDialog& dialog)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ids::kRememberCheckId));
    ASSERT_NE(box, nullptr);
    box->SetValue(true);
    wxCommandEvent toggled(wxEVT_CHECKBOX, ids::kRememberCheckId);
    toggled.SetInt(1);
    toggled.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(toggled);
}

std::string labelOf(const MessageDialog& dialog, int id)
{
    const wxWindow* window = dialog.FindWindow(id);
    return window ? window->GetLabel().utf8_string() : std::string();
}

// An action pressing the buttons of the given ids one after the other.
std::function<void(MessageDialog&)> pressInTurn(std::vector<int> buttonIds)
{
    return [buttonIds](MessageDialog& dialog) {
        for (const int id : buttonIds) {
            press(dialog, id);
        }
    };
}

// Stands in for the browser for its lifetime and keeps the addresses it got.
struct RecordedWebPages {
    std::vector<std::string> opened;
    testing_support::HookGuard<ids::WebPageLauncher> launcher{ids::setWebPageLauncher,
                                                             [this](const std::string& address) {
                                                                 opened.push_back(address);
                                                                 return true;
                                                             }};
};

int askInDialogMode(const MessageKind& kind, int code, const ButtonSet& buttons, int line)
{
    MessageModeGuard dialogMode(kModeDialog);
    return getMessagingSystem().ask("DialogTest.cpp", line, kind, code, buttons);
}

// Message dialogs are the real thing here: no presenter, a live toolkit, and
// any failed toolkit check fails the test instead of opening a box.
class MessageDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mPreviousAssert = wxSetAssertHandler(&MessageDialogTest::onToolkitAssert);
        getMessagingSystem().clearRememberedAnswers();
    }
    void TearDown() override
    {
        getMessagingSystem().clearRememberedAnswers();
        getMessagingSystem().getStore(kInformation).save();
        wxSetAssertHandler(mPreviousAssert);
    }

    static void onToolkitAssert(const wxString& file, int line, const wxString&, const wxString& condition,
                                const wxString& message)
    {
        ADD_FAILURE() << "toolkit check failed: " << file.utf8_string() << ":" << line << " "
                      << condition.utf8_string() << " " << message.utf8_string();
    }

    // The program's own dialog, whatever presenter was installed.
    testing_support::HookGuard<ids::MessageDialogPresenter> mNoPresenter{ids::setMessageDialogPresenter, {}};
    wxAssertHandler_t mPreviousAssert = nullptr;
};

} // namespace

TEST_F(MessageDialogTest, EscapeAndTheCloseBoxAnswerTheFirstButton)
{
    struct Case {
        ButtonSet buttons;
        bool escape; // else the close box
        int answer;
    };
    const Case cases[] = {
        {kButtonsYesNoCancel, true, kAnswerCancel},
        {kButtonsYesNo, true, kAnswerNo},
        {kButtonsOK, true, kAnswerOK},
        {kButtonsYesNoCancel, false, kAnswerCancel},
        {kButtonsYesNo, false, kAnswerNo},
        {kButtonsAbortRetryIgnore, false, kAnswerIgnore},
    };
    int line = 10;
    for (const Case& c : cases) {
        DialogScript script([&c](MessageDialog& dialog) {
            if (c.escape) {
                pressEscape(dialog);
            } else {
                dialog.Close();
            }
        });
        EXPECT_EQ(askInDialogMode(kQuestion, kCodeA, c.buttons, ++line), c.answer) << "line " << line;
        EXPECT_EQ(script.runs(), 1);
        ASSERT_FALSE(getMessagingSystem().history().empty());
        EXPECT_TRUE(getMessagingSystem().history().back().shown);
    }
}

TEST_F(MessageDialogTest, AnswerButtonsStandInOrderAndAnswerTheirCodes)
{
    struct Case {
        ButtonSet buttons;
        std::vector<std::string> labels; // left to right
        int pressedId;
        int answer;
    };
    const Case cases[] = {
        {kButtonsYesNoCancel, {"Yes", "No", "Cancel"}, ids::kSecondAnswerButtonId, kAnswerNo},
        {kButtonsYesNoCancel, {"Yes", "No", "Cancel"}, ids::kThirdAnswerButtonId, kAnswerYes},
        {kButtonsYesNo, {"Yes", "No"}, ids::kSecondAnswerButtonId, kAnswerYes},
        {kButtonsOKCancel, {"OK", "Cancel"}, ids::kSecondAnswerButtonId, kAnswerOK},
        {kButtonsAbortRetryIgnore, {"Abort", "Retry", "Ignore"}, ids::kThirdAnswerButtonId, kAnswerAbort},
        {kButtonsAssertion, {"Abort", "Debug", "Ignore"}, ids::kSecondAnswerButtonId, kAnswerDebug},
        {kButtonsOK, {"OK"}, ids::kFirstAnswerButtonId, kAnswerOK},
    };
    int line = 100;
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        std::vector<int> lefts;
        bool firstIsDefault = false;
        DialogScript script([&](MessageDialog& dialog) {
            for (const int id : {ids::kThirdAnswerButtonId, ids::kSecondAnswerButtonId, ids::kFirstAnswerButtonId}) {
                if (wxWindow* button = dialog.FindWindow(id)) {
                    labels.push_back(button->GetLabel().utf8_string());
                    lefts.push_back(button->GetPosition().x);
                }
            }
            firstIsDefault = dialog.GetDefaultItem() == dialog.FindWindow(ids::kFirstAnswerButtonId);
            press(dialog, c.pressedId);
        });
        EXPECT_EQ(askInDialogMode(kQuestion, kCodeA, c.buttons, ++line), c.answer) << "line " << line;
        EXPECT_EQ(labels, c.labels) << "line " << line;
        for (size_t i = 1; i < lefts.size(); ++i) {
            EXPECT_LT(lefts[i - 1], lefts[i]) << "line " << line;
        }
        EXPECT_TRUE(firstIsDefault) << "line " << line;
    }
}

TEST_F(MessageDialogTest, ControlsFollowTheKindOfTheMessage)
{
    const std::string doNotShow = loadResourceString(8983);
    const std::string rememberChoice = loadResourceString(8984);
    const std::string session = loadResourceString(8985);
    struct Case {
        const MessageKind* kind;
        ButtonSet buttons;
        bool details;
        bool sendReport;
        std::string rememberLabel; // empty: no remember box
    };
    const Case cases[] = {
        {&kError, kButtonsOK, true, true, ""},
        {&kWarning, kButtonsOK, true, true, doNotShow + session},
        {&kInformation, kButtonsOK, false, false, doNotShow},
        {&kErrorNoDetails, kButtonsOK, false, false, ""},
        {&kQuestion, kButtonsYesNo, false, false, ""},
        {&kQuestionRememberSession, kButtonsYesNo, false, false, rememberChoice + session},
        {&kQuestionRememberAlways, kButtonsOKCancel, false, false, rememberChoice},
    };
    int line = 200;
    for (const Case& c : cases) {
        struct Seen {
            bool details = false, detailsText = false, sendReport = false, help = false, icon = false;
            std::string title, remember, helpLabel, sendLabel, detailsLabel;
            int id = 0;
        } seen;
        DialogScript script([&seen](MessageDialog& dialog) {
            seen.details = dialog.FindWindow(ids::kDetailsButtonId) != nullptr;
            seen.detailsText = dialog.FindWindow(ids::kDetailsTextId) != nullptr;
            seen.sendReport = dialog.FindWindow(ids::kSendReportButtonId) != nullptr;
            seen.help = dialog.FindWindow(ids::kHelpDatabaseButtonId) != nullptr;
            seen.remember = labelOf(dialog, ids::kRememberCheckId);
            seen.helpLabel = labelOf(dialog, ids::kHelpDatabaseButtonId);
            seen.sendLabel = labelOf(dialog, ids::kSendReportButtonId);
            seen.detailsLabel = labelOf(dialog, ids::kDetailsButtonId);
            seen.title = dialog.GetTitle().utf8_string();
            seen.id = dialog.GetId();
            for (wxWindow* child : dialog.GetChildren()) {
                seen.icon = seen.icon || dynamic_cast<wxStaticBitmap*>(child) != nullptr;
            }
            press(dialog, ids::kFirstAnswerButtonId);
        });
        const std::string what = c.kind->name + " line " + std::to_string(line + 1);
        askInDialogMode(*c.kind, kCodeA, c.buttons, ++line);
        ASSERT_EQ(script.runs(), 1) << what;
        EXPECT_EQ(seen.id, ids::kMessageDialogId);
        EXPECT_EQ(seen.title, c.kind->name) << what;
        EXPECT_TRUE(seen.icon) << what;
        EXPECT_TRUE(seen.help) << what;
        EXPECT_EQ(seen.helpLabel, "Check Help Database");
        EXPECT_EQ(seen.details, c.details) << what;
        EXPECT_EQ(seen.detailsText, c.details) << what;
        EXPECT_EQ(seen.sendReport, c.sendReport) << what;
        if (c.details) {
            EXPECT_EQ(seen.detailsLabel, "Details >>");
        }
        if (c.sendReport) {
            EXPECT_EQ(seen.sendLabel, "Send Report");
        }
        EXPECT_EQ(seen.remember, c.rememberLabel) << what;
    }
}

TEST_F(MessageDialogTest, DetailsButtonShowsAndHidesTheFormattedMessage)
{
    struct Step {
        bool shown;
        std::string label;
        int height;
    };
    std::vector<Step> steps;
    std::string details;
    DialogScript script([&](MessageDialog& dialog) {
        auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ids::kDetailsTextId));
        ASSERT_NE(text, nullptr);
        details = text->GetValue().utf8_string();
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_FALSE(text->IsEditable());
        for (int i = 0; i < 3; ++i) {
            steps.push_back({text->IsShown(), labelOf(dialog, ids::kDetailsButtonId), dialog.GetSize().y});
            press(dialog, ids::kDetailsButtonId);
        }
        press(dialog, ids::kFirstAnswerButtonId);
    });
    askInDialogMode(kError, kCodeB, kButtonsOK, 300);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FALSE(steps[0].shown);
    EXPECT_EQ(steps[0].label, "Details >>");
    EXPECT_TRUE(steps[1].shown);
    EXPECT_EQ(steps[1].label, "Details <<");
    EXPECT_GT(steps[1].height, steps[0].height);
    EXPECT_FALSE(steps[2].shown);
    EXPECT_EQ(steps[2].label, "Details >>");
    EXPECT_EQ(steps[2].height, steps[0].height);
    EXPECT_NE(details.find("DialogTest.cpp(300): Error #272000003\n"), std::string::npos) << details;
    EXPECT_NE(details.find("Build: 9.6.1.1"), std::string::npos) << details;
}

TEST_F(MessageDialogTest, HelpDatabaseButtonOpensTheSupportPageOfTheCode)
{
    RecordedWebPages pages;
    DialogScript script(pressInTurn({ids::kHelpDatabaseButtonId, ids::kFirstAnswerButtonId}));
    EXPECT_EQ(askInDialogMode(kQuestion, kCodeC, kButtonsYesNo, 400), kAnswerNo);
    ASSERT_EQ(pages.opened.size(), 1u);
    EXPECT_EQ(pages.opened[0], "https://" + std::string(kSupportHost) +
                             "/support/displayfaq.php?version=9.6&message=272000004");
}

TEST_F(MessageDialogTest, SendReportTellsWhetherTheReportWentThrough)
{
    std::vector<host::MessageBoxRequest> boxes;
    {
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer,
                                            [&boxes](const host::MessageBoxRequest& request) {
                                                boxes.push_back(request);
                                                return host::kIdOk;
                                            });
        DialogScript script(pressInTurn({ids::kSendReportButtonId, ids::kFirstAnswerButtonId}));
        EXPECT_EQ(askInDialogMode(kWarning, kCodeA, kButtonsOK, 500), kAnswerOK);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Send Error");
    EXPECT_EQ(boxes[0].text, loadResourceString(3091));
    EXPECT_EQ(boxes[0].style & host::kMbIconMask, host::kMbIconInformation);
    EXPECT_EQ(boxes[0].style & host::kMbButtonMask, host::kMbOk);
}

TEST_F(MessageDialogTest, SendReportToAServerThatTakesItTellsOfSuccessAndDisablesTheButton)
{
    report_server::Listener listener;
    report_server::ServerSetting setting(listener.server());
    std::string received;
    std::thread server([&] {
        const int peer = listener.accept();
        received = report_server::readFrom(peer);
        ::close(peer);
    });
    std::vector<host::MessageBoxRequest> boxes;
    bool enabledAfter = true;
    {
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer,
                                            [&boxes](const host::MessageBoxRequest& request) {
                                                boxes.push_back(request);
                                                return host::kIdOk;
                                            });
        DialogScript script([&enabledAfter](MessageDialog& dialog) {
            press(dialog, ids::kSendReportButtonId);
            enabledAfter = dialog.FindWindow(ids::kSendReportButtonId)->IsEnabled();
            press(dialog, ids::kFirstAnswerButtonId);
        });
        EXPECT_EQ(askInDialogMode(kWarning, kCodeA, kButtonsOK, 501), kAnswerOK);
    }
    server.join();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Send Complete");
    EXPECT_EQ(boxes[0].text, loadResourceString(3088));
    EXPECT_FALSE(enabledAfter);
    // The header of the message, which has no dump to follow.
    EXPECT_EQ(received.rfind(std::string("twer\0" "1.0\0" "Olvaro\0", 16), 0), 0u);
    EXPECT_EQ(received.back(), '\0');
    EXPECT_EQ(received[received.size() - 2], '0');
}

TEST(SupportPage, OnlyWebAddressesOfThePlainHostAreOpened)
{
    RecordedWebPages pages;
    struct Case {
        const char* setting;
        std::string address; // empty: refused
    };
    const Case cases[] = {
        {"help.example.org", "https://help.example.org/support/displayfaq.php?version=9.6&message=7"},
        {"http://localhost:8080/", "http://localhost:8080/support/displayfaq.php?version=9.6&message=7"},
        {"HTTPS://[::1]:8443", "HTTPS://[::1]:8443/support/displayfaq.php?version=9.6&message=7"},
        {"file:///etc", ""},
        {"javascript:alert(1)", ""},
        {"someone@help.example.org", ""},
        {"help.example.org/a b", ""},
        {"ftp://help.example.org", ""},
        {"https://", ""},
    };
    for (const Case& c : cases) {
        setenv("OLVARO_SUPPORT_HOST", c.setting, 1);
        pages.opened.clear();
        EXPECT_EQ(ids::openSupportPage(7), !c.address.empty()) << c.setting;
        if (c.address.empty()) {
            EXPECT_TRUE(pages.opened.empty()) << c.setting;
        } else {
            EXPECT_EQ(ids::getSupportPageAddress(7), c.address);
            ASSERT_EQ(pages.opened.size(), 1u) << c.setting;
            EXPECT_EQ(pages.opened[0], c.address);
        }
    }
    unsetenv("OLVARO_SUPPORT_HOST");
    EXPECT_EQ(ids::getSupportPageAddress(7),
              "https://" + std::string(kSupportHost) + "/support/displayfaq.php?version=9.6&message=7");
}

TEST_F(MessageDialogTest, TickedPermanentAnswersAreWrittenAndReadBackByANewStore)
{
    // An information message and a question remembered for good; the file
    // lists them by ascending code, whatever order they were answered in.
    DialogScript info([](MessageDialog& dialog) {
        tickRemember(dialog);
        press(dialog, ids::kFirstAnswerButtonId);
    });
    EXPECT_EQ(askInDialogMode(kInformation, kCodeC, kButtonsOK, 600), kAnswerOK);
    DialogScript question([](MessageDialog& dialog) {
        tickRemember(dialog);
        press(dialog, ids::kSecondAnswerButtonId);
    });
    EXPECT_EQ(askInDialogMode(kQuestionRememberAlways, kCodeA, kButtonsYesNo, 601), kAnswerYes);
    ASSERT_EQ(info.runs() + question.runs(), 2);

    {
        // Answered from the store without a dialog, from any place raising the code.
        DialogScript notExpected(pressInTurn({ids::kFirstAnswerButtonId}),
                                 DialogScript::kEveryDialog);
        EXPECT_EQ(askInDialogMode(kInformation, kCodeC, kButtonsOK, 602), kAnswerOK);
        EXPECT_EQ(askInDialogMode(kQuestionRememberAlways, kCodeA, kButtonsYesNo, 603), kAnswerYes);
        EXPECT_EQ(notExpected.runs(), 0);
    }

    SuppressionStore& store = getMessagingSystem().getStore(kInformation);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(testing_support::readFile(store.getFilePath()), "272000002 Yes\n272000004 OK\n");

    // The next session's store reads them back.
    SuppressionStore nextSession(2);
    EXPECT_EQ(nextSession.getFilePath(), store.getFilePath());
    EXPECT_EQ(nextSession.lookup(MessageRecord("Other.cpp", 9, kInformation, kCodeC, "other text", kButtonsOK, "")),
              kAnswerOK);
    EXPECT_EQ(nextSession.lookup(MessageRecord("", 0, kInformation, kCodeA, "", kButtonsOK, "")), kAnswerYes);

    // Resetting the message boxes shows them again, and the file is emptied.
    getMessagingSystem().clearRememberedAnswers();
    DialogScript again(pressInTurn({ids::kFirstAnswerButtonId}));
    askInDialogMode(kInformation, kCodeC, kButtonsOK, 604);
    EXPECT_EQ(again.runs(), 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(testing_support::readFile(store.getFilePath()), "");
}

TEST_F(MessageDialogTest, TickedWarningIsAnsweredFromTheSessionStoreOnly)
{
    // Not ticked: asked again.
    for (int line : {700, 701}) {
        DialogScript script(pressInTurn({ids::kFirstAnswerButtonId}));
        EXPECT_EQ(askInDialogMode(kWarning, kCodeB, kButtonsOK, line), kAnswerOK);
        EXPECT_EQ(script.runs(), 1) << line;
    }
    {
        DialogScript script([](MessageDialog& dialog) {
            tickRemember(dialog);
            press(dialog, ids::kFirstAnswerButtonId);
        });
        EXPECT_EQ(askInDialogMode(kWarning, kCodeB, kButtonsOK, 702), kAnswerOK);
        EXPECT_EQ(script.runs(), 1);
    }
    {
        DialogScript notExpected(pressInTurn({ids::kFirstAnswerButtonId}),
                                 DialogScript::kEveryDialog);
        EXPECT_EQ(askInDialogMode(kWarning, kCodeB, kButtonsOK, 703), kAnswerOK);
        EXPECT_EQ(notExpected.runs(), 0);
    }
    // Kept for the session only: nothing reaches the file, and a later
    // session knows nothing of it.
    EXPECT_EQ(getMessagingSystem().getStore(kWarning).getScope(), 1);
    EXPECT_NE(getMessagingSystem().getStore(kWarning).lookup(MessageRecord("", 0, kWarning, kCodeB, "", kButtonsOK, "")),
              0);
    getMessagingSystem().getStore(kInformation).save();
    SuppressionStore nextSession(2);
    EXPECT_EQ(nextSession.lookup(MessageRecord("", 0, kWarning, kCodeB, "", kButtonsOK, "")), 0);

    getMessagingSystem().clearRememberedAnswers();
    DialogScript again(pressInTurn({ids::kFirstAnswerButtonId}));
    askInDialogMode(kWarning, kCodeB, kButtonsOK, 704);
    EXPECT_EQ(again.runs(), 1);
}

TEST_F(MessageDialogTest, APresenterStandsInForTheDialogButNotForTheStores)
{
    int presented = 0;
    testing_support::HookGuard presenter(ids::setMessageDialogPresenter, [&presented](MessageRecord&) {
        ++presented;
        return kAnswerNo;
    });
    getMessagingSystem().getStore(kQuestionRememberSession)
        .remember(MessageRecord("", 0, kQuestionRememberSession, kCodeC, "", kButtonsYesNo, ""), kAnswerYes);
    EXPECT_EQ(askInDialogMode(kQuestionRememberSession, kCodeC, kButtonsYesNo, 800), kAnswerYes);
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(askInDialogMode(kQuestionRememberSession, kCodeB, kButtonsYesNo, 801), kAnswerNo);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(getMessagingSystem().history().back().shown);
}
