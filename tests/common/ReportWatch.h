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

} // namespace testing_support
