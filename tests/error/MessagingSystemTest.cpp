/*
 * Drives the one shared messaging system with reports, questions and failed checks, and judges it
 * by three traces: the boxes and dialogs caught by scripted answers, the records in the history,
 * and the text in the log. The mode on top of a stack decides whether a message throws, is shown,
 * waits in a queue or is only recorded, while suppressed and held codes bypass that choice.
 * History, log, queue and limits outlive a single test, so tests take a mark before they act and
 * compare only what came later. Guards put modes, limits and flags back when their scope ends, in
 * reverse order of declaration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "shell/PrefMgr.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "error/FailedCheckHold.h"
#include "error/MessageCatalog.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/MessagingTestSupport.h"
#include "error/SuppressionStore.h"
#include "foundation/StrUtils.h"
#include "host/DebugOutput.h"

namespace {

constexpr int kSomeCode = 272000002;
constexpr int kOtherCode = 272000004;

// The message log as written since it was made: the log file lives as long
// as the process, so what earlier tests (or earlier rounds of a repeated
// run) wrote is left out.
class LogMark {
public:
    // Remembers the size of the log in bytes, which serves as the offset where the search begins.
    // This relies on the log only growing while the mark is in use.
    LogMark() : mStart(testing_support::readFile(getMessageLog().getPath()).size()) {}

    size_t count(const std::string& needle) const
    {
        const std::string log = testing_support::readFile(getMessageLog().getPath());
        size_t count = 0;
        // Stepping on by one byte, not by the length of the needle, would count overlapping
        // matches too. A needle should therefore be specific, such as a file name with its line
        // number in brackets.
        for (size_t at = log.find(needle, mStart); at != std::string::npos; at = log.find(needle, at + 1)) {
            ++count;
        }
        return count;
    }

private:
    size_t mStart;
};

} // namespace

TEST(MessageModes, ThrowModeThrowsLogicErrorExceptForInformation)
{
    const LogMark logged;
    ScriptedAnswers answers;
    MessageModeGuard guard(kModeThrow);
    try {
        getMessagingSystem().report("ThrowMode.cpp", 1, kError, kSomeCode);
        FAIL() << "an error report in mode 0 must throw";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("ThrowMode.cpp(1): Error #272000002"), std::string::npos);
    }
    // Information is the one kind here that does not throw in this mode. The caller gets no
    // exception and no box, so the log is where the message can still be found.
    EXPECT_NO_THROW(getMessagingSystem().report("ThrowMode.cpp", 2, kInformation, kSomeCode));
    EXPECT_EQ(logged.count("ThrowMode.cpp(2): Information"), 1u) << "the dropped record is still logged";
    // A failed check throws as well, even though it carries the code -1 and has no catalog entry
    // to name. The two checks below show that throwing replaces the display and does not come on
    // top of it.
    EXPECT_THROW(getMessagingSystem().assertionFailed("ThrowMode.cpp", 3, -1, "x > 0"), std::logic_error);
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(answers.dialogs.empty());
}

TEST(MessageModes, LogOnlyAndSilentShowNothingButLogAndRecord)
{
    const LogMark logged;
    // The 9 stands for a mode outside the named ones: such a value must act like the quiet modes
    // and not fall through to a box.
    for (const int mode : {kModeLogOnly, kModeSilent, 9}) {
        ScriptedAnswers answers;
        HistoryMark mark;
        MessageModeGuard guard(mode);
        // A file name for each mode keeps the log counts apart, because one log mark spans all
        // three rounds.
        const std::string file = "Quiet" + std::to_string(mode) + ".cpp";
        getMessagingSystem().report(file.c_str(), 5, kWarning, kSomeCode);
        // Nobody is asked in these modes, so callers must be ready for kAnswerNone, which is none
        // of the buttons they offered. The question still adds a history record, hence two records
        // a round.
        EXPECT_EQ(getMessagingSystem().ask(file.c_str(), 6, kQuestion, kSomeCode, kButtonsYesNo), kAnswerNone);
        EXPECT_TRUE(answers.boxes.empty()) << "mode " << mode;
        EXPECT_TRUE(answers.dialogs.empty()) << "mode " << mode;
        ASSERT_EQ(mark.added().size(), 2u) << "mode " << mode;
        EXPECT_EQ(logged.count(file + "(5): Warning #272000002"), 1u) << "mode " << mode;
    }
}

TEST(MessageModes, EmptyStackShowsATaskModalMessageBoxCaptionedWithTheKind)
{
    DefaultMessageModeScope defaultMode;
    ScriptedAnswers answers;
    ASSERT_EQ(getMessagingSystem().currentMode(), kModeMessageBox);
    getMessagingSystem().report("Box.cpp", 7, kWarning, kSomeCode);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Warning");
    // The box gets the catalog text after wrapping, so the expected text has to go through the
    // same wrapping.
    EXPECT_EQ(answers.boxes[0].text, wordWrapped(getErrorMessageText(kSomeCode), 80, 1));
    EXPECT_EQ(answers.boxes[0].style, host::kMbTaskModal | host::kMbIconWarning | host::kMbOk);
}

TEST(MessageModes, MessageBoxMapsButtonSetsAndAnswers)
{
    DefaultMessageModeScope defaultMode;
    struct Case {
        ButtonSet buttons;
        unsigned style;
        int pressed;
        int answer;
    };
    const Case cases[] = {
        {kButtonsOK, host::kMbOk, host::kIdOk, kAnswerOK},
        {kButtonsOKCancel, host::kMbOkCancel, host::kIdCancel, kAnswerCancel},
        {kButtonsYesNo, host::kMbYesNo, host::kIdNo, kAnswerNo},
        {kButtonsYesNoCancel, host::kMbYesNoCancel, host::kIdYes, kAnswerYes},
        {kButtonsRetryCancel, host::kMbRetryCancel, host::kIdRetry, kAnswerRetry},
        {kButtonsAbortRetryIgnore, host::kMbAbortRetryIgnore, host::kIdIgnore, kAnswerIgnore},
        {kButtonsAbortRetryIgnore, host::kMbAbortRetryIgnore, host::kIdAbort, kAnswerAbort},
        // The assertion set has no system box of its own: a lone OK.
        {kButtonsAssertion, host::kMbOk, host::kIdOk, kAnswerOK},
    };
    int line = 100;
    for (const Case& c : cases) {
        ScriptedAnswers answers;
        answers.boxAnswer = c.pressed;
        const int answer = getMessagingSystem().ask("Buttons.cpp", ++line, kQuestion, kSomeCode, c.buttons);
        EXPECT_EQ(answer, c.answer) << "line " << line;
        ASSERT_EQ(answers.boxes.size(), 1u);
        // The style packs buttons, icon and modality into one number. The masks pick out one part
        // each, so this test doesn't depend on the modality flag.
        EXPECT_EQ(answers.boxes[0].style & host::kMbButtonMask, c.style) << "line " << line;
        EXPECT_EQ(answers.boxes[0].style & host::kMbIconMask, host::kMbIconQuestion);
        EXPECT_EQ(answers.boxes[0].caption, "Question");
    }
}

TEST(MessageModes, DialogModeHoldsReportsUntilFlushButAsksAtOnce)
{
    ScriptedAnswers answers;
    answers.dialogAnswer = kAnswerYes;
    MessageModeGuard guard(kModeDialog);
    getMessagingSystem().report("Deferred.cpp", 1, kWarning, kSomeCode);
    getMessagingSystem().report("Deferred.cpp", 2, kError, kOtherCode);
    EXPECT_TRUE(answers.dialogs.empty());
    EXPECT_EQ(getMessagingSystem().deferred().size(), 2u);

    EXPECT_EQ(getMessagingSystem().ask("Deferred.cpp", 3, kQuestion, kSomeCode, kButtonsYesNo), kAnswerYes);
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].line, 3);

    getMessagingSystem().flushDeferredMessages();
    ASSERT_EQ(answers.dialogs.size(), 3u);
    EXPECT_EQ(answers.dialogs[1].line, 1);
    EXPECT_EQ(answers.dialogs[2].line, 2);
    EXPECT_TRUE(getMessagingSystem().deferred().empty());
    EXPECT_TRUE(answers.boxes.empty());
}

// The hold mode is pushed above the dialog mode, and a flush looks at the top of the stack only.
// While hold is on top, both records stay queued; once it is released, dialog mode is on top again
// and the same call shows them, oldest first.
TEST(MessageModes, HoldModeKeepsTheQueueThroughFlushesUntilDialogModeIsOnTop)
{
    ScriptedAnswers answers;
    MessageModeGuard dialog(kModeDialog);
    MessageModeGuard hold(kModeHold);
    getMessagingSystem().report("Hold.cpp", 1, kWarning, kSomeCode);
    getMessagingSystem().report("Hold.cpp", 2, kWarning, kOtherCode);
    getMessagingSystem().flushDeferredMessages();
    EXPECT_EQ(getMessagingSystem().deferred().size(), 2u);
    EXPECT_TRUE(answers.dialogs.empty());

    hold.release();
    getMessagingSystem().flushDeferredMessages();
    ASSERT_EQ(answers.dialogs.size(), 2u);
    EXPECT_EQ(answers.dialogs[0].line, 1);
    EXPECT_EQ(answers.dialogs[1].line, 2);
}

TEST(MessageModes, FlushDoesNothingOutsideDialogMode)
{
    ScriptedAnswers answers;
    {
        // The queue belongs to the messaging system and not to the mode, so the record outlives
        // this guard.
        MessageModeGuard hold(kModeHold);
        getMessagingSystem().report("Stay.cpp", 1, kWarning, kSomeCode);
    }
    // With an empty stack (message-box mode) a flush leaves held records alone.
    getMessagingSystem().flushDeferredMessages();
    EXPECT_FALSE(getMessagingSystem().deferred().empty());
    {
        // Besides checking that dialog mode drains the queue, this step leaves none of this test's
        // records behind for later tests.
        MessageModeGuard dialog(kModeDialog);
        getMessagingSystem().flushDeferredMessages();
    }
    EXPECT_TRUE(getMessagingSystem().deferred().empty());
}

TEST(MessageModes, ReportsArrivingDuringAFlushAreLoggedNotLost)
{
    const LogMark logged;
    ScriptedAnswers answers;
    // Replaces the presenter that answers has just installed, so answers.dialogs stays empty here.
    // Being declared later, this guard is destroyed first and the hooks are undone in reverse
    // order.
    testing_support::HookGuard presenter(error::implementation::setMessageDialogPresenter, [](MessageRecord& record) {
        // Only the outer record triggers a new report. Without this condition a presenter called
        // for the inner record would report again, and so on without end.
        if (record.file == "Flush.cpp") {
            getMessagingSystem().report("FlushInner.cpp", 77, kWarning, kOtherCode);
        }
        return kAnswerOK;
    });
    MessageModeGuard dialog(kModeDialog);
    getMessagingSystem().report("Flush.cpp", 1, kWarning, kSomeCode);
    getMessagingSystem().flushDeferredMessages();
    EXPECT_EQ(logged.count("FlushInner.cpp(77): Warning #272000004"), 1u);
    EXPECT_TRUE(getMessagingSystem().deferred().empty());
}

TEST(MessageModeGuard, ReleasingTwicePopsOnce)
{
    MessageModeGuard outer(kModeSilent);
    {
        MessageModeGuard inner(kModeLogOnly);
        EXPECT_EQ(getMessagingSystem().currentMode(), kModeLogOnly);
        // The guard must remember that it has already popped. With silent below log-only, the
        // first release leaves silent on top; if the second release or the destructor popped
        // again, the mode of the outer guard would be lost.
        inner.release();
        inner.release();
        EXPECT_EQ(getMessagingSystem().currentMode(), kModeSilent);
    }
    EXPECT_EQ(getMessagingSystem().currentMode(), kModeSilent);
}

TEST(DuplicateSuppression, IdenticalOkReportsWithinTwoSecondsShowOnceAndLogTwice)
{
    const LogMark logged;
    DefaultMessageModeScope defaultMode;
    ScriptedAnswers answers;
    HistoryMark mark;
    // The second report has the same place, code and text as the first and follows at once. Only
    // its box is held back: the history and the log both get it, so no occurrence is lost.
    for (int i = 0; i < 2; ++i) {
        getMessagingSystem().report("Twice.cpp", 42, kWarning, kSomeCode);
    }
    EXPECT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(mark.added().size(), 2u);
    EXPECT_EQ(logged.count("Twice.cpp(42): Warning"), 2u);

    // Questions never count as duplicates; neither do other texts.
    getMessagingSystem().ask("Twice.cpp", 42, kQuestion, kSomeCode, kButtonsYesNo);
    getMessagingSystem().ask("Twice.cpp", 42, kQuestion, kSomeCode, kButtonsYesNo);
    getMessagingSystem().report("Twice.cpp", 42, kWarning, kOtherCode);
    // One box from the loop, two from the questions and one from the other code make four.
    EXPECT_EQ(answers.boxes.size(), 4u);
}

// Keeps the history limit of the messaging system for its lifetime.
class HistoryLimitGuard {
public:
    HistoryLimitGuard() : mWas(getMessagingSystem().getHistoryLimit()) {}
    ~HistoryLimitGuard() { getMessagingSystem().setHistoryLimit(mWas); }
    HistoryLimitGuard(const HistoryLimitGuard&) = delete;
    HistoryLimitGuard& operator=(const HistoryLimitGuard&) = delete;

private:
    size_t mWas;
};

TEST(MessageHistory, KeepsOnlyTheNewestRecordsUpToItsLimit)
{
    // Checked before the guard and the new limit. It also fails if an earlier test has left a
    // changed limit behind.
    EXPECT_EQ(getMessagingSystem().getHistoryLimit(), MessagingSystem::kMostHistoryRecords);
    HistoryLimitGuard limit;
    MessageModeGuard logOnly(kModeLogOnly);
    getMessagingSystem().setHistoryLimit(3);
    EXPECT_LE(getMessagingSystem().history().size(), 3u) << "a smaller limit drops the oldest at once";
    for (int line = 1; line <= 7; ++line) {
        getMessagingSystem().report("Bounded.cpp", line, kWarning, kSomeCode);
    }
    const auto& history = getMessagingSystem().history();
    ASSERT_EQ(history.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(history[i].line, int(5 + i)) << "oldest first, the newest kept";
    }
}

// Once the history is full its size stays at three, so a mark made from the size would find
// nothing new. The mark is a running count of records instead, and each record carries its number
// in that count. historySince returns the kept records whose number is higher than the mark.
TEST(MessageHistory, NumbersRecordsPastItsLimitSoThatAMarkStillFindsTheNewOnes)
{
    HistoryLimitGuard limit;
    MessageModeGuard logOnly(kModeLogOnly);
    getMessagingSystem().setHistoryLimit(3);
    for (int line = 1; line <= 3; ++line) {
        getMessagingSystem().report("Full.cpp", line, kWarning, kSomeCode);
    }
    // The history is full: every new record drops an old one.
    const uint64_t mark = getMessagingSystem().recordCount();
    const testing_support::ReportWatch watch;
    for (int line = 4; line <= 5; ++line) {
        getMessagingSystem().report("Full.cpp", line, kWarning, kSomeCode);
    }
    EXPECT_EQ(getMessagingSystem().recordCount(), mark + 2);
    std::vector<MessageRecord> since = getMessagingSystem().historySince(mark);
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[0].line, 4);
    EXPECT_EQ(since[1].line, 5);
    EXPECT_EQ(since[1].sequence, mark + 2);
    EXPECT_EQ(watch.countCode(kSomeCode), 2);

    // Records after the mark that the cap dropped again are gone; the kept
    // ones are still answered.
    for (int line = 6; line <= 8; ++line) {
        getMessagingSystem().report("Full.cpp", line, kWarning, kSomeCode);
    }
    since = getMessagingSystem().historySince(mark);
    ASSERT_EQ(since.size(), 3u);
    EXPECT_EQ(since.front().line, 6);
    EXPECT_EQ(watch.countCode(kSomeCode), 3);
    EXPECT_TRUE(getMessagingSystem().historySince(getMessagingSystem().recordCount()).empty());
}

// The duplicate check goes back over a bounded number of records, so that a flood of messages does
// not make each report slower. The price is that a repeat can be shown again when enough others
// came in between.
TEST(DuplicateSuppression, LooksOnlyAtTheNewestRecords)
{
    DefaultMessageModeScope defaultMode;
    ScriptedAnswers answers;
    getMessagingSystem().report("Flood.cpp", 1, kWarning, kSomeCode);
    ASSERT_EQ(answers.boxes.size(), 1u);
    // As many other shown messages as the check looks at push the first one
    // out of its reach, however recent it is.
    for (size_t i = 0; i < MessagingSystem::kMostDuplicateCandidates; ++i) {
        // Each report has a line of its own, so none is a duplicate of another and each takes up
        // one of the places the check looks at.
        getMessagingSystem().report("Flood.cpp", int(100 + i), kWarning, kOtherCode);
    }
    const size_t before = answers.boxes.size();
    getMessagingSystem().report("Flood.cpp", 1, kWarning, kSomeCode);
    EXPECT_EQ(answers.boxes.size(), before + 1);
    // The report just before is now the newest record, so this one is recognised as its repeat and
    // adds no box.
    getMessagingSystem().report("Flood.cpp", 1, kWarning, kSomeCode);
    EXPECT_EQ(answers.boxes.size(), before + 1) << "a duplicate within reach is still held back";
}

// Developer builds offer Abort and Debug at a failed check; the guard turns
// that on (or off) for a test, whatever the build.
class AssertionsMayEnd {
public:
    explicit AssertionsMayEnd(bool offer) : mPrevious(MessagingSystem::setAssertionsMayEndProgram(offer)) {}
    ~AssertionsMayEnd() { MessagingSystem::setAssertionsMayEndProgram(mPrevious); }
    AssertionsMayEnd(const AssertionsMayEnd&) = delete;
    AssertionsMayEnd& operator=(const AssertionsMayEnd&) = delete;

private:
    bool mPrevious;
};

TEST(Assertions, AReleaseBuildReportsTheCheckWithOKAndGoesOn)
{
#ifdef NDEBUG
    // This has to come before the guard below, which overwrites the default of the build.
    EXPECT_FALSE(MessagingSystem::assertionsMayEndProgram()) << "a release build offers to end the program";
#endif
    AssertionsMayEnd release(false);
    ScriptedAnswers answers;
    MessageModeGuard dialog(kModeDialog);
    // Whatever comes back, the program goes on and breaks into no debugger.
    for (const int answer : {kAnswerOK, kAnswerAbort, kAnswerDebug}) {
        answers.dialogAnswer = answer;
        // The scripted answer may be one that the dialog did not offer. With the setting off,
        // Abort must not end the process and Debug must not return true.
        EXPECT_FALSE(getMessagingSystem().assertionFailed("Check.cpp", 20 + answer, -1, "count >= 0"));
    }
    // No flush is needed: a failed check is shown at once in dialog mode, unlike a report.
    ASSERT_EQ(answers.dialogs.size(), 3u);
    EXPECT_EQ(answers.dialogs[0].text, "Assertion failed:  count >= 0");
    EXPECT_EQ(answers.dialogs[0].buttons, kButtonsOK);
    EXPECT_EQ(answers.dialogs[0].kind, kError);
}

TEST(Assertions, TextAnswerAndDebugRequest)
{
    AssertionsMayEnd developer(true);
    ScriptedAnswers answers;
    MessageModeGuard dialog(kModeDialog);
    answers.dialogAnswer = kAnswerIgnore;
    EXPECT_FALSE(getMessagingSystem().assertionFailed("Check.cpp", 9, -1, "count >= 0"));
    answers.dialogAnswer = kAnswerDebug;
    // True is the request to break into the debugger. The messaging system doesn't break itself,
    // it leaves that to the caller, and Ignore returns false.
    EXPECT_TRUE(getMessagingSystem().assertionFailed("Check.cpp", 10, -1, "count >= 0"));
    ASSERT_EQ(answers.dialogs.size(), 2u);
    EXPECT_EQ(answers.dialogs[0].text, "Assertion failed:  count >= 0");
    EXPECT_EQ(answers.dialogs[0].code, -1);
    EXPECT_EQ(answers.dialogs[0].buttons, kButtonsAssertion);
    EXPECT_EQ(answers.dialogs[0].kind, kError);
}

TEST(AssertionsDeathTest, AbortAnswerEndsTheProgramWithExitCodeThree)
{
    // The statement runs in a child process, so neither the exit nor the guards inside it touch
    // the other tests. If assertionFailed returned, the child would reach the end of the block
    // without exiting and the test would fail. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            AssertionsMayEnd developer(true);
            ScriptedAnswers answers;
            answers.dialogAnswer = kAnswerAbort;
            MessageModeGuard dialog(kModeDialog);
            getMessagingSystem().assertionFailed("Abort.cpp", 1, -1, "false");
        },
        testing::ExitedWithCode(3), "");
}

TEST(AssertionsDeathTest, AbortKeepsWhatTheUserChangedBeforeTheProgramEnds)
{
    // The hook tells by its own exit code that it ran before the end.
    EXPECT_EXIT(
        {
            AssertionsMayEnd developer(true);
            MessagingSystem::setBeforeEndingHook([] { std::_Exit(42); });
            ScriptedAnswers answers;
            answers.dialogAnswer = kAnswerAbort;
            MessageModeGuard dialog(kModeDialog);
            getMessagingSystem().assertionFailed("Abort.cpp", 2, -1, "false");
        },
        testing::ExitedWithCode(42), "");
}

// Suppression goes further than the log-only mode: the message leaves no history record and no log
// line, and a question comes back with kAnswerNone. It works by code, and it ends with the scope
// of the suppressor.
TEST(Suppression, SuppressedCodesAreNeitherLoggedNorShown)
{
    const LogMark logged;
    ScriptedAnswers answers;
    HistoryMark mark;
    {
        error::implementation::SpecificMessageSuppressor suppressor(kSomeCode);
        EXPECT_TRUE(getMessagingSystem().isSuppressed(kSomeCode));
        EXPECT_FALSE(getMessagingSystem().isSuppressed(kOtherCode));
        getMessagingSystem().report("Suppressed.cpp", 1, kWarning, kSomeCode);
        EXPECT_EQ(getMessagingSystem().ask("Suppressed.cpp", 2, kQuestion, kSomeCode, kButtonsYesNo), kAnswerNone);
    }
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(mark.added().empty());
    EXPECT_EQ(logged.count("Suppressed.cpp"), 0u);
    {
        // With false as its second argument the object exists but suppresses nothing, so a caller
        // can decide at run time without a branch around the scope.
        error::implementation::SuppressErrorOptional notNow(kSomeCode, false);
        EXPECT_FALSE(getMessagingSystem().isSuppressed(kSomeCode));
        error::implementation::SuppressErrorOptional now(kSomeCode, true);
        EXPECT_TRUE(getMessagingSystem().isSuppressed(kSomeCode));
    }
    EXPECT_FALSE(getMessagingSystem().isSuppressed(kSomeCode));
}

TEST(FailedCheckHold, HeldChecksAndReportsOfItsCodeAreLoggedAndCountedButNotShown)
{
    const LogMark logged;
    AssertionsMayEnd developer(true);
    ScriptedAnswers answers;
    MessageModeGuard dialog(kModeDialog);
    HistoryMark mark;
    {
        error::FailedCheckHold outer(kSomeCode);
        {
            error::FailedCheckHold inner(kOtherCode);
            // The inner hold holds its own code; the outer one still holds its.
            EXPECT_FALSE(getMessagingSystem().assertionFailed("Held.cpp", 1, kSomeCode, "read == stored"));
            getMessagingSystem().assertionFailedMessage("Held.cpp", 2, kSomeCode);
            getMessagingSystem().report("Held.cpp", 3, kError, kSomeCode);
            getMessagingSystem().report("Held.cpp", 4, kWarning, kOtherCode);
            EXPECT_EQ(inner.heldCount(), 1);
        }
        EXPECT_EQ(outer.heldCount(), 3);
        // Other codes are shown as ever, also while the hold lives.
        getMessagingSystem().assertionFailed("Shown.cpp", 5, -1, "count >= 0");
        // Would show any held report that had slipped into the queue. The total of two dialogs at
        // the end depends on it.
        getMessagingSystem().flushDeferredMessages();
        // The inner hold has ended, so its code is no longer found, while the outer one is still
        // registered.
        EXPECT_EQ(error::FailedCheckHold::holding(kOtherCode), nullptr);
        EXPECT_EQ(error::FailedCheckHold::holding(kSomeCode), &outer);
    }
    EXPECT_EQ(error::FailedCheckHold::holding(kSomeCode), nullptr);
    // Once the hold has ended, the code is shown again.
    getMessagingSystem().report("Shown.cpp", 6, kError, kSomeCode);
    getMessagingSystem().flushDeferredMessages();
    ASSERT_EQ(answers.dialogs.size(), 2u);
    EXPECT_EQ(answers.dialogs[0].text, "Assertion failed:  count >= 0");
    EXPECT_EQ(answers.dialogs[1].code, kSomeCode);
    EXPECT_EQ(mark.added().size(), 2u) << "only what was shown went through the display step";
    for (const int line : {1, 2, 3, 4}) {
        EXPECT_EQ(logged.count("Held.cpp(" + std::to_string(line) + ")"), 1u) << "held line " << line << " is logged";
    }
}

TEST(RememberedAnswers, RememberedAnswerIsGivenWithoutShowingAndClearedOnReset)
{
    DefaultMessageModeScope defaultMode;
    ScriptedAnswers answers;
    MessageRecord key("", 0, kWarning, 272000010, "", kButtonsOK, "none");
    getMessagingSystem().getStore(kWarning).remember(key, kAnswerOK);
    EXPECT_EQ(getMessagingSystem().ask("Remembered.cpp", 1, kWarning, 272000010, kButtonsOK), kAnswerOK);
    EXPECT_TRUE(answers.boxes.empty());
    getMessagingSystem().clearRememberedAnswers();
    // Same code and buttons as before; after the reset the question must reach the box again.
    getMessagingSystem().ask("Remembered.cpp", 2, kWarning, 272000010, kButtonsOK);
    EXPECT_EQ(answers.boxes.size(), 1u);
}

TEST(InternalErrors, ShownOnlyWhilePreference200IsOn)
{
    const LogMark logged;
    ScriptedAnswers answers;
    MessageModeGuard quiet(kModeLogOnly);
    HistoryMark mark;
    testing_support::FlagPreferenceGuard hidden(kPrefDisplayInternalErrors, false);
    // With the preference off the call leaves no trace at all, not even in the log, although
    // log-only mode would have recorded an ordinary report.
    reportInternalError("Trace.cpp", 1, 314001234);
    EXPECT_TRUE(mark.added().empty());
    EXPECT_EQ(logged.count("Trace.cpp(1)"), 0u);

    {
        testing_support::InternalErrorsShown shown;
        reportInternalError("Trace.cpp", 2, 314001234, "further", 5);
    }
    const auto added = mark.added();
    ASSERT_EQ(added.size(), 1u);
    // The record carries the fixed code of the general message; the reported number goes into its
    // text as the first value.
    EXPECT_EQ(added[0].code, 272000001);
    EXPECT_EQ(added[0].kind, kWarning);
    const std::string expected = wordWrapped(formatMessageText(getErrorMessageText(272000001), {314001234}), 80, 1);
    EXPECT_EQ(added[0].text, expected);
    // The comparison above would also pass if the catalog text had no placeholder. This check
    // makes sure that the number really appears.
    EXPECT_NE(added[0].text.find("314001234"), std::string::npos);
}

TEST(MessageValues, UnknownCodesAndOddTextsNeverThrow)
{
    MessageModeGuard quiet(kModeLogOnly);
    HistoryMark mark;
    // The code has no catalog entry, so there are no placeholders to fill. The values are put in
    // brackets after the fallback text instead.
    EXPECT_NO_THROW(getMessagingSystem().report("Values.cpp", 1, kWarning, 271999999, nullptr, {}, {"a", 3}));
    const auto added = mark.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].text.find("No message available"), std::string::npos);
    EXPECT_NE(added[0].text.find("(a, 3)"), std::string::npos) << "values of an unknown code are kept";

    struct Case {
        std::string text;
        MessageValues values;
        std::string expected;
    };
    // A placeholder is one or two digits between percent signs, with a number from 1 up; other
    // text stays as it is. In "%%1%%" the first sign is followed by no digit and is kept, "%1%"
    // becomes v, and the last sign is kept: "%v%". A number beyond the values given yields
    // nothing, but an empty list leaves the whole text untouched. The ten-digit numbers must not
    // overflow the parser.
    const Case cases[] = {
        {"Open %1% now", {"plan.plan"}, "Open plan.plan now"},
        {"%2% before %1%", {"one", "two"}, "two before one"},
        {"Only %1%", {"x", "dropped"}, "Only x"},
        {"Needs %1% and %2%", {"x"}, "Needs x and "},
        {"Number %1%", {42}, "Number 42"},
        {"No placeholders", {"dropped"}, "No placeholders"},
        {"Broken %", {"v"}, "Broken %"},
        {"Huge %4444444444% number", {"v"}, "Huge %4444444444% number"},
        {"Huge %4444444444 open", {"v"}, "Huge %4444444444 open"},
        {"Zero %0% is text", {"v"}, "Zero %0% is text"},
        {"Three digits %100% are text", {"v"}, "Three digits %100% are text"},
        {"Two digits %12% take the twelfth", {"v"}, "Two digits  take the twelfth"},
        {"50% of %1%", {"v"}, "50% of v"},
        {"%%1%%", {"v"}, "%v%"},
        {"%1%%1%", {"v"}, "vv"},
        {"Sign %-1% and %+1% are text", {"v"}, "Sign %-1% and %+1% are text"},
        {"Old style %s and %d stay", {"v"}, "Old style %s and %d stay"},
        {"Placeholders %1% stay without values", {}, "Placeholders %1% stay without values"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatMessageText(c.text, c.values), c.expected) << c.text;
    }
}

TEST(MessageRecordFormat, FourLinesWithPlaceKindQuotedTextTimeAndBuild)
{
    setenv("TZ", "UTC", 1);
    // The record is formatted in local time, and the C library takes up the changed TZ only after
    // this call. In UTC the time gives 14:05:09, written as 2:05:09 PM, and month and day have no
    // leading zero.
    tzset();
    MessageRecord record("Walls.cpp", 123, kWarning, 272011005, "The wall is too short.", kButtonsOK, "x");
    record.time = 1236434709; // 2009-03-07 14:05:09 UTC
    EXPECT_EQ(record.format(),
              "Walls.cpp(123): Warning #272011005\n"
              "\"The wall is too short.\"\n"
              "3/7/2009 2:05:09 PM\n"
              "Build: 9.6.1.1\n");
}

TEST(MessageRecordOrder, KeyedByCodeAndAssertionsByPlace)
{
    const MessageRecord a("a.cpp", 1, kError, 5, "one", kButtonsOK, "x");
    const MessageRecord b("b.cpp", 9, kWarning, 5, "two", kButtonsOK, "x");
    // Neither is less than the other, so an ordered container treats both as one key, although
    // file, line, kind and text differ.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    const MessageRecord c("a.cpp", 2, kError, -1, "", kButtonsOK, "x");
    const MessageRecord d("a.cpp", 3, kError, -1, "", kButtonsOK, "x");
    const MessageRecord e("b.cpp", 1, kError, -1, "", kButtonsOK, "x");
    EXPECT_TRUE(c < d);
    // The file decides before the line: a.cpp(3) sorts ahead of b.cpp(1). Failed checks share the
    // code -1, so without the place they would all fall together.
    EXPECT_TRUE(d < e);
    EXPECT_TRUE(c < a);
}

TEST(MessageRecordText, WrappedAtEightyColumns)
{
    const std::string words =
        "This message is long enough that it has to be broken into two lines somewhere past the eightieth column.";
    const MessageRecord record("w.cpp", 1, kWarning, 1, words, kButtonsOK, "x");
    const size_t feed = record.text.find('\n');
    ASSERT_NE(feed, std::string::npos);
    // Column 80 falls inside the word "past". A break before that word is at offset 77 and one
    // after it at 82, and both are accepted.
    EXPECT_LE(feed, 82u);
    // The break replaces the blank and adds nothing, so putting a blank back restores the text. A
    // second break would make this fail.
    EXPECT_EQ(record.text.substr(0, feed) + " " + record.text.substr(feed + 1), words);
}
