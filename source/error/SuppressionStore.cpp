#include "error/SuppressionStore.h"

SuppressionStore::SuppressionStore(int scope) : mScope(scope) {}

void SuppressionStore::remember(const MessageRecord& record, int answer)
{
    if (mScope == 0) {
        return;
    }
    mAnswers.emplace(record, answer);
}

int SuppressionStore::lookup(const MessageRecord& record) const
{
    const auto found = mAnswers.find(record);
    return found == mAnswers.end() ? 0 : found->second;
}
