/*
 * Hands one path from one process to another over a Unix stream socket. A message is four length
 * bytes followed by the text, and the reply is a single byte. sendHandOver() is the sending side;
 * HandOverListener binds the socket, and its acceptOne() takes one connection, checks the sender
 * before reading anything, reads the message and answers. Both sides go through readFully() and
 * writeFully(), which measure their waits against a fixed end time rather than per call. listen()
 * also uses sendHandOver() as a probe, to tell a live socket file from a stale one.
 */
#include "host/HandOverSocket.h"

#include "foundation/TextEncoding.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace host {

namespace {

// The answers of the running copy.
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
// How long the running copy waits for the message of a connected sender.
constexpr int kReadTimeoutMs = 2000;

using Clock = std::chrono::steady_clock;

bool fillAddress(const std::string& socketPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must be shorter than the field, so that at least one zero byte of the memset stays
    // behind it as the terminator.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    return true;
}

// Never negative, because poll() takes a negative timeout as "wait without limit"; a deadline that
// has passed gives 0, which only looks and returns.
int remainingMs(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the descriptor is ready for the events or the time is up.
bool waitFor(int fd, short events, Clock::time_point end)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(end));
        if (ready > 0) {
            // A hang-up counts as ready: the next recv() then delivers what is still buffered or
            // reports the end. An error without either gives false.
            return (entry.revents & (events | POLLHUP)) != 0;
        }
        // Only an interrupting signal leads to another round, and the remaining time is worked out
        // anew, so signals don't lengthen the wait.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool readFully(int fd, char* data, size_t size, Clock::time_point end)
{
    size_t done = 0;
    while (done < size) {
        if (!waitFor(fd, POLLIN, end)) {
            return false;
        }
        const ssize_t got = ::recv(fd, data + done, size - done, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that the other side closed before all bytes came, which is a failure here
        // just like an error.
        if (got <= 0) {
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

bool writeFully(int fd, const char* data, size_t size, Clock::time_point end)
{
    size_t done = 0;
    while (done < size) {
        if (!waitFor(fd, POLLOUT, end)) {
            return false;
        }
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    return true;
}

// Asks the kernel for the credentials of the peer, so nothing the peer sends can influence the
// answer.
bool isSameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

} // namespace

bool ensurePrivateFolder(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // The result of mkdir() is not looked at, since the folder may exist already; this check
    // decides. lstat() doesn't follow a symbolic link, so a link to a folder fails S_ISDIR. Mode
    // 0750 fails too, as 0750 & 0077 leaves 0050.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0077) == 0;
}

bool isAcceptableHandOverPath(const std::string& path)
{
    if (path.empty() || path.size() > kMaxHandOverPathBytes || !isValidUtf8(path)) {
        return false;
    }
    for (const char c : path) {
        // The cast matters where char is signed: the bytes of multi-byte characters, 0x80 and up,
        // would be negative and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

HandOverResult sendHandOver(const std::string& socketPath, const std::string& path, int timeoutMs)
{
    sockaddr_un address{};
    if (!fillAddress(socketPath, address)) {
        return HandOverResult::noListener;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return HandOverResult::failed;
    }
    // A connect that fails is reported as noListener, which is the answer listen() looks for when
    // it probes a socket file.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return HandOverResult::noListener;
    }
    // One deadline covers header, text and answer together; it starts after the connect.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The length goes first, little-endian, so that the receiver can refuse
    // an overlong message before it reads it.
    const auto length = static_cast<uint32_t>(path.size() > UINT32_MAX ? UINT32_MAX : path.size());
    // A path of 300 bytes (0x012C) is announced as 2C 01 00 00.
    const char header[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                            static_cast<char>((length >> 16) & 0xFF), static_cast<char>((length >> 24) & 0xFF)};
    HandOverResult result = HandOverResult::failed;
    char answer = 0;
    if (writeFully(fd, header, sizeof header, end)) {
        // A receiver that refuses the length answers at once and may close
        // before the text is sent: its answer is read either way.
        if (length <= kMaxHandOverPathBytes) {
            writeFully(fd, path.data(), path.size(), end);
        }
        if (readFully(fd, &answer, 1, end)) {
            // Any answer byte other than kAccepted counts as a refusal; no answer in time leaves
            // the result at failed.
            result = answer == kAccepted ? HandOverResult::accepted : HandOverResult::refused;
        }
    }
    ::close(fd);
    return result;
}

HandOverListener::~HandOverListener()
{
    close();
}

bool HandOverListener::listen(const std::string& socketPath)
{
    // The former socket goes first, so a failure further down leaves the object not listening.
    close();
    sockaddr_un address{};
    if (!fillAddress(socketPath, address)) {
        return false;
    }
    // Non-blocking, so that acceptOne() returns at once when no connection waits.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno has to be tested before lstat() can overwrite it. The probe sends an empty path
        // with no time to wait: a live copy accepts the connection, so the result is something
        // other than noListener and its file stays.
        struct stat info {};
        // A socket file nobody answers on was left by a copy that ended.
        const bool stale = errno == EADDRINUSE && ::lstat(socketPath.c_str(), &info) == 0 &&
                           S_ISSOCK(info.st_mode) && sendHandOver(socketPath, {}, 0) == HandOverResult::noListener;
        if (!stale || ::unlink(socketPath.c_str()) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return false;
        }
    }
    // The mode is set before listen(), because nobody can connect until then.
    if (::chmod(socketPath.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlink(socketPath.c_str());
        return false;
    }
    mFd = fd;
    mPath = socketPath;
    return true;
}

std::optional<std::string> HandOverListener::acceptOne(std::string* refusal)
{
    if (mFd < 0) {
        return std::nullopt;
    }
    const int fd = ::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Answers, closes the connection and yields nothing. It has its own 200 ms, since the reading
    // deadline may already have run out when it is called.
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(200);
        writeFully(fd, &kRefused, 1, end);
        ::close(fd);
        if (refusal != nullptr) {
            *refusal = why;
        }
        return std::nullopt;
    };
    if (!isSameUser(fd)) {
        return refuse("the sender is another user");
    }
    // The same deadline serves header, text and answer, so a slow sender can't stretch it by
    // sending bytes singly.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    unsigned char header[4] = {};
    if (!readFully(fd, reinterpret_cast<char*>(header), sizeof header, end)) {
        return refuse("the message broke off");
    }
    // The top byte is widened to unsigned before the shift, because a value from 0x80 up would not
    // fit an int there. The bytes 2C 01 00 00 give 300.
    const uint32_t length = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
    // Checked before the string is allocated, so the announced length can't demand more than
    // kMaxHandOverPathBytes. The empty message of a listen() probe ends here.
    if (length == 0 || length > kMaxHandOverPathBytes) {
        return refuse("the path is empty or too long");
    }
    std::string path(length, '\0');
    if (!readFully(fd, path.data(), length, end)) {
        return refuse("the message broke off");
    }
    if (!isAcceptableHandOverPath(path)) {
        return refuse("the path is not a valid text");
    }
    // The path is returned even if the sender has gone and the answer can't be delivered.
    writeFully(fd, &kAccepted, 1, end);
    ::close(fd);
    return path;
}

// May be called repeatedly. The socket file is removed only while this object holds the listening
// socket, so a listen() that failed because of a live copy never deletes that copy's file.
void HandOverListener::close()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
        ::unlink(mPath.c_str());
    }
    mPath.clear();
}

} // namespace host
