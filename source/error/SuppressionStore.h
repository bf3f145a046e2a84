#pragma once
// Remembered answers of one remember scope: 0 never remembers, 1 remembers for
// the session, 2 also keeps its answers in "Dialogs Suppressed.int".
#include <map>
#include <string>

#include "error/MessageRecord.h"

class SuppressionStore {
public:
    explicit SuppressionStore(int scope);

    int getScope() const { return mScope; }

    // Stores the answer unless the scope is 0 or the code has one already.
    void remember(const MessageRecord& record, int answer);
    // The remembered answer for the record's code, 0 for none.
    int lookup(const MessageRecord& record) const;
    void clear() { mAnswers.clear(); }
    bool empty() const { return mAnswers.empty(); }

private:
    int mScope;
    std::map<MessageRecord, int> mAnswers;
};
