#include "error/ErrorReportConnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::mutex gServerMutex;
std::string gServer;

constexpr const char* kServerVariable = "OLVARO_ERROR_REPORT_SERVER";

} // namespace

void setErrorReportServer(const std::string& server)
{
    const std::lock_guard<std::mutex> lock(gServerMutex);
    gServer = server;
}

std::string getErrorReportServer()
{
    {
        const std::lock_guard<std::mutex> lock(gServerMutex);
        if (!gServer.empty()) {
            return gServer;
        }
    }
    const char* value = std::getenv(kServerVariable);
    return value != nullptr ? std::string(value) : std::string();
}

bool parseErrorReportServer(const std::string& server, std::string& host, uint16_t& port)
{
    host.clear();
    port = kErrorReportPort;
    const size_t colon = server.rfind(':');
    std::string name = server;
    if (colon != std::string::npos) {
        const std::string digits = server.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const unsigned long value = std::stoul(digits);
        if (value == 0 || value > 65535) {
            return false;
        }
        port = static_cast<uint16_t>(value);
        name = server.substr(0, colon);
    }
    // A host name or dotted address only: no spaces, no user part, no path.
    if (name.empty() || name.find_first_of(" \t\r\n/@?#[]") != std::string::npos) {
        return false;
    }
    host = name;
    return true;
}

std::string resolveHostAddress(const std::string& host)
{
    if (host.empty()) {
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return {};
    }
    std::string text;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
            char buffer[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) != nullptr) {
                text = buffer;
            }
            break;
        }
    }
    freeaddrinfo(found);
    return text;
}

ErrorReportConnection::ErrorReportConnection()
{
    mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0) {
        throw NetworkError("Unable to create socket.");
    }
}

ErrorReportConnection::~ErrorReportConnection()
{
    close();
}

void ErrorReportConnection::close()
{
    if (mSocket >= 0) {
        ::close(mSocket);
        mSocket = -1;
    }
}

void ErrorReportConnection::setBlocking(bool blocking)
{
    const int flags = mSocket >= 0 ? fcntl(mSocket, F_GETFL, 0) : -1;
    if (flags < 0 || fcntl(mSocket, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) < 0) {
        throw NetworkError("Unable to change socket blocking mode");
    }
}

namespace {

timeval toTimeval(double seconds)
{
    timeval out{};
    const double whole = std::floor(seconds);
    out.tv_sec = static_cast<time_t>(whole);
    out.tv_usec = static_cast<suseconds_t>((seconds - whole) * 1e6);
    return out;
}

} // namespace

int ErrorReportConnection::connectWithTimeout(const std::string& host, uint16_t port, const CancelCheck& cancelled,
                                              double totalSeconds, double intervalSeconds)
{
    const std::string address = resolveHostAddress(host);
    if (address.empty() || mSocket < 0) {
        return kReportNoConnection;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
        return kReportNoConnection;
    }
    setBlocking(false);
    if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        setBlocking(true);
        return kReportSent;
    }
    if (errno != EINPROGRESS) {
        return kReportNoConnection;
    }
    const long allowed = intervalSeconds > 0.0 ? static_cast<long>(totalSeconds / intervalSeconds) : 0;
    long polls = 0;
    for (;;) {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(mSocket, &writable);
        FD_SET(mSocket, &failed);
        timeval wait = toTimeval(intervalSeconds);
        const int ready = ::select(mSocket + 1, nullptr, &writable, &failed, &wait);
        if (ready < 0 && errno != EINTR) {
            return kReportNoConnection;
        }
        if (ready > 0) {
            if (FD_ISSET(mSocket, &failed)) {
                return kReportNoConnection;
            }
            if (FD_ISSET(mSocket, &writable)) {
                // Writable also when the attempt failed: the socket's error tells.
                int error = 0;
                socklen_t size = sizeof error;
                if (getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
                    return kReportNoConnection;
                }
                setBlocking(true);
                return kReportSent;
            }
        }
        if (cancelled && cancelled()) {
            return kReportCancelled;
        }
        if (++polls > allowed) {
            return kReportTimedOut;
        }
    }
}

long ErrorReportConnection::sendAll(const char* data, size_t length)
{
    size_t sent = 0;
    while (sent < length) {
        // No SIGPIPE when the server has gone: the error comes back here.
        const ssize_t n = ::send(mSocket, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        sent += static_cast<size_t>(n);
    }
    return static_cast<long>(length);
}

int ErrorReportConnection::finishSending(const CancelCheck& cancelled, double totalSeconds, double intervalSeconds)
{
    if (mSocket < 0 || ::shutdown(mSocket, SHUT_WR) != 0) {
        throw NetworkError("Write of error information failed.");
    }
    // Bounded by time, not by polls alone: a server that keeps talking must
    // not hold the sender for ever.
    const int waitMs = std::max(1, static_cast<int>(std::lround(intervalSeconds * 1000.0)));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::lround(std::max(0.0, totalSeconds) * 1000.0));
    for (;;) {
        pollfd entry{mSocket, POLLIN, 0};
        const int ready = ::poll(&entry, 1, waitMs);
        if (ready < 0 && errno != EINTR) {
            throw NetworkError("The connection to the error-report server failed.");
        }
        if (ready > 0) {
            char discard[512];
            const ssize_t n = ::recv(mSocket, discard, sizeof discard, 0);
            if (n == 0) {
                return kReportSent;
            }
            if (n < 0 && errno != EINTR && errno != EAGAIN) {
                throw NetworkError("The error-report server reset the connection.");
            }
        } else if (cancelled && cancelled()) {
            return kReportCancelled;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw NetworkError("The error-report server did not confirm the report.");
        }
    }
}
