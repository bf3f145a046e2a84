#pragma once
// Watching what code reports: messages are only logged while a watch lives,
// and the watch answers the records added since it was made. It counts by
// the history's record numbers, not by its length, so it still sees new
// records once the history is full and drops one old record for each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/StateGuards.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"

namespace testing_support {

class ReportWatch {
public:
    // With showInternalErrors the internal-error trace is on while it lives.
    explicit ReportWatch(bool showInternalErrors = false)
    {
        if (showInternalErrors) {
            mShown.emplace();
        }
        mMark = getMessagingSystem().recordCount();
    }
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    std::vector<MessageRecord> added() const
    {
        return getMessagingSystem().historySince(mMark);
    }

    // How many added records carry the text.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const MessageRecord& record : added()) {
            n += record.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // How many added records carry the message code.
    int countCode(int code) const
    {
        int n = 0;
        for (const MessageRecord& record : added()) {
            n += record.code == code ? 1 : 0;
        }
        return n;
    }

private:
    std::optional<InternalErrorsShown> mShown;
    MessageModeGuard mGuard{kModeLogOnly};
    uint64_t mMark = 0;
};

// Thousands of damaged reads report thousands of times: the message history
// keeps only the last few while the guard lives, so that it is not full for
// the tests that run after, and the debug output that echoes every report
// (and the timings of every floor built) is dropped meanwhile: tens of
// megabytes a sweep that the test's runner would read and keep, and that
// no check looks at (the checks see the reports through the history).
class ShortHistoryGuard {
public:
    ShortHistoryGuard() : mLimit(getMessagingSystem().getHistoryLimit()) { getMessagingSystem().setHistoryLimit(16); }
    ~ShortHistoryGuard() { getMessagingSystem().setHistoryLimit(mLimit); }
    ShortHistoryGuard(const ShortHistoryGuard&) = delete;
    ShortHistoryGuard& operator=(const ShortHistoryGuard&) = delete;

private:
    size_t mLimit;
    testing_support::HookGuard<host::DebugOutputSink> mQuiet{host::setDebugOutputSink,
                                                              [](const std::string&) {}};
};

} // namespace testing_support
