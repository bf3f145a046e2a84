#pragma once
// Pollers that long operations (scene building, rendering, movies) call
// between their steps to notice Escape, an awaited key or the screen saver,
// without running the event loop: they look at the input queued for the
// program's windows and at the keys held down now. And a small scope guard
// that brackets a change of state.
#include <functional>
#include <memory>
#include <vector>

namespace host {
struct QueuedInput;
}

class msgHandler {
public:
    // What check answers.
    enum Answer : int {
        kCancel = 0, // the user cancelled the operation
        kStop = 1,   // stop polling: the awaited input came
        kNotMine = 2,
    };
    virtual ~msgHandler() = default;
    virtual int check() = 0;
};

// A queued Escape key press (taken from the queue), or Escape held down now,
// cancels.
class userEscape : public msgHandler {
public:
    int check() override;
};

// The awaited key, queued (and left there) or held down now, stops the
// polling.
class keyDown : public msgHandler {
public:
    explicit keyDown(int keyCode) : mKeyCode(keyCode) {}
    int check() override;
    int getKeyCode() const { return mKeyCode; }

private:
    int mKeyCode;
};

// A queued request to start the screen saver is swallowed and stops the
// polling.
class ignoreScreenSaver : public msgHandler {
public:
    int check() override;
};

class peekMessage {
public:
    explicit peekMessage(int repeatCount = 1) : mRepeatCount(repeatCount) {}
    void addUserEscape() { mHandlers.push_back(std::make_shared<userEscape>()); }
    void addIgnoreScreenSaver() { mHandlers.push_back(std::make_shared<ignoreScreenSaver>()); }
    void addKeyDown(int keyCode) { mHandlers.push_back(std::make_shared<keyDown>(keyCode)); }
    void addHandler(std::shared_ptr<msgHandler> handler) { mHandlers.push_back(std::move(handler)); }

    // Repeat count times: the handlers are asked in order; a cancel answers
    // true, a stop false at once; when none knew the input, one queued key
    // press is thrown away. False after the repetitions.
    bool poll();

private:
    int mRepeatCount;
    std::vector<std::shared_ptr<msgHandler>> mHandlers;
};

// Runs the begin action at once and the end action when the scope ends
// (either may be empty).
class ScopedAction {
public:
    ScopedAction(std::function<void()> begin, std::function<void()> end);
    ~ScopedAction();
    ScopedAction(const ScopedAction&) = delete;
    ScopedAction& operator=(const ScopedAction&) = delete;

private:
    std::function<void()> mBegin;
    std::function<void()> mEnd;
};
