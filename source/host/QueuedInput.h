#pragma once
// Input that has come for the program's windows and waits to be handled, and
// the live state of the keyboard. Long operations look at both between their
// steps, without running the event loop (which would run commands in the
// middle of the operation).
#include <cstddef>
#include <optional>

namespace host {

enum class InputKind {
    KeyDown,     // a key press: keyCode is a WXK_ code or a character
    ScreenSaver, // a request to start the screen saver
};

struct QueuedInput {
    InputKind kind = InputKind::KeyDown;
    int keyCode = 0;
};

// Appends to the queue.
void postInput(const QueuedInput& input);
// The first queued entry of the kind, left in the queue; none when there is none.
std::optional<QueuedInput> peekInput(InputKind kind);
// Removes the first queued entry of the kind; false when there is none.
bool removeInput(InputKind kind);
size_t queuedInputCount();
void clearQueuedInput();

// Whether the key is held down at this moment, as the toolkit reads the
// keyboard; false without the toolkit's display. A source set here answers in
// its place (tests); an empty one goes back to the toolkit.
bool isKeyHeldNow(int keyCode);
using KeyHeldSource = bool (*)(int keyCode);
KeyHeldSource setKeyHeldSource(KeyHeldSource source);

} // namespace host
