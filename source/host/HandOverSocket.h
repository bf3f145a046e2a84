#pragma once
// The channel on which a second start of the program hands its file to the
// copy that already runs: a Unix socket in a folder that only this user may
// enter. The running copy listens; the second copy sends one path and waits
// for the answer. Whoever connects must be this user, and a message is one
// bounded UTF-8 path, so another account cannot make the program open files.
#include <optional>
#include <string>

namespace host {

// The longest path a hand-over carries, in bytes (the platform's limit,
// without the closing NUL).
constexpr size_t kMaxHandOverPathBytes = 4095;

// Makes the folder (mode 0700) when it is missing and answers whether it is
// a real folder of this user that nobody else may enter.
bool ensurePrivateFolder(const std::string& folder);

// The answer of a hand-over, as the second copy sees it.
enum class HandOverResult {
    noListener, // nobody listens on the socket
    accepted,   // the running copy took the path
    refused,    // the running copy refused it (too long, not UTF-8, another user)
    failed      // the exchange broke off or timed out
};

// Sends the path to the copy listening on the socket and waits at most the
// given time for its answer.
HandOverResult sendHandOver(const std::string& socketPath, const std::string& path, int timeoutMs);

// Whether the message is one path a hand-over may carry: not empty, at most
// kMaxHandOverPathBytes, valid UTF-8 without NUL or other control characters.
bool isAcceptableHandOverPath(const std::string& path);

// The listening side, held by the running copy.
class HandOverListener {
public:
    HandOverListener() = default;
    ~HandOverListener();
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    // Listens on the socket (its folder must be private); a socket file left
    // behind by a copy that ended is replaced, a live one is not. False when
    // the socket cannot be made or another copy listens on it.
    bool listen(const std::string& socketPath);
    bool isListening() const { return mFd >= 0; }
    const std::string& socketPath() const { return mPath; }

    // Takes one waiting connection, if any, without blocking for one: the
    // path it carries when it is acceptable (the sender is answered), or
    // nothing. A sender of another user, or a bad message, is answered with a
    // refusal and its text is described in refusal.
    std::optional<std::string> acceptOne(std::string* refusal = nullptr);

    void close();

private:
    int mFd = -1;
    std::string mPath;
};

} // namespace host
