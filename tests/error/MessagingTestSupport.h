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

struct ScriptedAnswers {
    ScriptedAnswers() = default;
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
