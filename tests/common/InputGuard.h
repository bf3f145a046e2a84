#pragma once
// The queued input and the live keys for one test: the queue starts and ends
// empty, and no key is held down unless the test says so.
#include <wx/defs.h>

#include "host/QueuedInput.h"

namespace testing_support {

class InputGuard {
public:
    InputGuard() : mPrevious(host::setKeyHeldSource(&noKeys)) { host::clearQueuedInput(); }
    ~InputGuard()
    {
        host::clearQueuedInput();
        host::setKeyHeldSource(mPrevious);
    }
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;
    static bool noKeys(int) { return false; }
    static bool escapeHeld(int key) { return key == WXK_ESCAPE; }

private:
    host::KeyHeldSource mPrevious;
};

} // namespace testing_support
