#include "foundation/MessagePollers.h"

#include "host/QueuedInput.h"

namespace {

// The key code of the Escape key in the queued input (the toolkit's, which
// is the character's).
constexpr int kEscapeKeyCode = 27;

} // namespace

int userEscape::check()
{
    const auto first = host::peekInput(host::InputKind::KeyDown);
    if (first && first->keyCode == kEscapeKeyCode) {
        host::removeInput(host::InputKind::KeyDown);
        return kCancel;
    }
    if (!first && host::isKeyHeldNow(kEscapeKeyCode)) {
        return kCancel;
    }
    return kNotMine;
}

int keyDown::check()
{
    const auto first = host::peekInput(host::InputKind::KeyDown);
    if (first) {
        return first->keyCode == mKeyCode ? kStop : kNotMine;
    }
    return host::isKeyHeldNow(mKeyCode) ? kStop : kNotMine;
}

int ignoreScreenSaver::check()
{
    if (host::peekInput(host::InputKind::ScreenSaver)) {
        host::removeInput(host::InputKind::ScreenSaver);
        return kStop;
    }
    return kNotMine;
}

bool peekMessage::poll()
{
    for (int repeat = 0; repeat < mRepeatCount; ++repeat) {
        bool allNotMine = true;
        for (const auto& handler : mHandlers) {
            const int answer = handler->check();
            if (answer == msgHandler::kCancel) {
                return true;
            }
            if (answer == msgHandler::kStop) {
                return false;
            }
            allNotMine = allNotMine && answer == msgHandler::kNotMine;
        }
        if (allNotMine) {
            // A key press nobody waits for is not left to act later.
            host::removeInput(host::InputKind::KeyDown);
        }
    }
    return false;
}

ScopedAction::ScopedAction(std::function<void()> begin, std::function<void()> end)
    : mBegin(std::move(begin)), mEnd(std::move(end))
{
    if (mBegin) {
        mBegin();
    }
}

ScopedAction::~ScopedAction()
{
    if (mEnd) {
        mEnd();
    }
}
