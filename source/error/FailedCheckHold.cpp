#include "error/FailedCheckHold.h"

namespace error {

namespace {

// The innermost hold of the thread; holds nest as scopes do.
thread_local FailedCheckHold* gInnermostHold = nullptr;

} // namespace

FailedCheckHold::FailedCheckHold(int code) : mCode(code), mOuter(gInnermostHold)
{
    gInnermostHold = this;
}

FailedCheckHold::~FailedCheckHold()
{
    gInnermostHold = mOuter;
}

FailedCheckHold* FailedCheckHold::holding(int code)
{
    for (FailedCheckHold* hold = gInnermostHold; hold != nullptr; hold = hold->mOuter) {
        if (hold->mCode == code) {
            return hold;
        }
    }
    return nullptr;
}

} // namespace error
