#pragma once
// Watching what code reports: messages are only logged while a watch lives,
// and the watch answers the records added since it was made.
#include <cstddef>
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
        // A full history drops its oldest records as new ones come, which
        // would hide what is added: the records of earlier tests make room.
        MessagingSystem& messages = getMessagingSystem();
        if (messages.history().size() > messages.getHistoryLimit() / 2) {
            const size_t limit = messages.getHistoryLimit();
            messages.setHistoryLimit(0);
            messages.setHistoryLimit(limit);
        }
        mMark = messages.history().size();
    }
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    std::vector<MessageRecord> added() const
    {
        const auto& history = getMessagingSystem().history();
        return {history.begin() + static_cast<std::ptrdiff_t>(mMark), history.end()};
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
    size_t mMark = 0;
};

} // namespace testing_support
