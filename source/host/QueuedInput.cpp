/*
 * Keeps posted input in one queue, oldest first, and reads the live keyboard separately from it.
 * Peeking and removing both pick the first entry of a kind through findFirst(), so a removal after
 * a peek takes the entry that was seen, provided nothing else removed input in between.
 */
#include "host/QueuedInput.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include <wx/app.h>
#include <wx/utils.h>

namespace host {

namespace {

// GUI thread only, as the windows that take the input.
std::deque<QueuedInput> gQueue;
KeyHeldSource gKeyHeldSource = nullptr;

// Entries of other kinds are passed over and keep their places; end() means none was found.
std::deque<QueuedInput>::iterator findFirst(InputKind kind)
{
    return std::find_if(gQueue.begin(), gQueue.end(), [kind](const QueuedInput& entry) { return entry.kind == kind; });
}

} // namespace

void postInput(const QueuedInput& input)
{
    gQueue.push_back(input);
}

std::optional<QueuedInput> peekInput(InputKind kind)
{
    const auto it = findFirst(kind);
    if (it == gQueue.end()) {
        return std::nullopt;
    }
    return *it;
}

bool removeInput(InputKind kind)
{
    const auto it = findFirst(kind);
    if (it == gQueue.end()) {
        return false;
    }
    gQueue.erase(it);
    return true;
}

size_t queuedInputCount()
{
    return gQueue.size();
}

void clearQueuedInput()
{
    gQueue.clear();
}

bool isKeyHeldNow(int keyCode)
{
    // An installed source is asked before any toolkit check, so it works without a display.
    if (gKeyHeldSource != nullptr) {
        return gKeyHeldSource(keyCode);
    }
    // The keyboard is read through the toolkit's display connection.
    if (wxTheApp == nullptr || !wxTheApp->IsGUI() || std::getenv("DISPLAY") == nullptr) {
        return false;
    }
    return wxGetKeyState(static_cast<wxKeyCode>(keyCode));
}

// Returns the former source so that the caller can put it back afterwards.
KeyHeldSource setKeyHeldSource(KeyHeldSource source)
{
    const KeyHeldSource previous = gKeyHeldSource;
    gKeyHeldSource = source;
    return previous;
}

} // namespace host
