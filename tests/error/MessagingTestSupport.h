#pragma once
// Helpers for tests of the messaging system: an answerer that stands in for
// the person in front of the message box and the message dialog, and a view
// of what a test added to the history and the log.
#include <string>
#include <vector>

#include "common/StateGuards.h"
#include "error/MessageDialog.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"

// Starts the test with an empty history. A report that repeats one of the
// last two seconds at the same place with the same text is not shown again,
// and the history outlives every test: an earlier test, or the same test in
// an earlier round of a repeated run, would make this test's first report a
// duplicate. The records are dropped through the history's limit, which is
// put back at once.
inline void startWithEmptyHistory()
{
    MessagingSystem& messages = getMessagingSystem();
    const size_t limit = messages.getHistoryLimit();
    messages.setHistoryLimit(0);
    messages.setHistoryLimit(limit);
}

struct ScriptedAnswers {
    // The answers stand for the messages shown from now on: none of the
    // history's records makes one of them a duplicate.
    ScriptedAnswers() { startWithEmptyHistory(); }
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    std::vector<host::MessageBoxRequest> boxes;
    std::vector<MessageRecord> dialogs;
    int boxAnswer = 0; // 0: the default button
    int dialogAnswer = kAnswerOK;

private:
    // Declared after what they fill, so that they are taken out first.
    testing_support::HookGuard<host::MessageBoxAnswerer> mBox{
        host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& request) {
            boxes.push_back(request);
            return boxAnswer ? boxAnswer : host::defaultAnswer(request.style);
        }};
    testing_support::HookGuard<error::implementation::MessageDialogPresenter> mDialog{
        error::implementation::setMessageDialogPresenter, [this](MessageRecord& record) {
            dialogs.push_back(record);
            return dialogAnswer;
        }};
};

// The records a test added to the history since it was made.
class HistoryMark {
public:
    HistoryMark() : mStart(getMessagingSystem().recordCount()) {}
    std::vector<MessageRecord> added() const
    {
        return getMessagingSystem().historySince(mStart);
    }

private:
    size_t mStart;
};
