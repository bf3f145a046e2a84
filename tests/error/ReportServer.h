#pragma once
// A listening socket of the test on 127.0.0.1 that stands in for the
// error-report server, and the server setting for one test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "error/ErrorReportConnection.h"

namespace report_server {

// A listening socket on a free port of 127.0.0.1.
class Listener {
public:
    explicit Listener(int backlog = 4)
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(mSocket, backlog), 0);
        socklen_t size = sizeof address;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (mSocket >= 0) {
            ::close(mSocket);
        }
    }
    uint16_t port() const { return mPort; }
    std::string server() const { return "127.0.0.1:" + std::to_string(mPort); }
    int accept() const { return ::accept(mSocket, nullptr, nullptr); }

private:
    int mSocket = -1;
    uint16_t mPort = 0;
};

// Reads up to limit bytes (all when limit is 0) until the peer ends sending.
inline std::string readFrom(int socket, size_t limit = 0)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const size_t want = limit == 0 ? sizeof buffer : std::min(sizeof buffer, limit - bytes.size());
        if (want == 0) {
            break;
        }
        const ssize_t n = ::recv(socket, buffer, want, 0);
        if (n <= 0) {
            break;
        }
        bytes.append(buffer, size_t(n));
    }
    return bytes;
}

// The server setting for one test.
class ServerSetting {
public:
    explicit ServerSetting(const std::string& server) { setErrorReportServer(server); }
    ~ServerSetting() { setErrorReportServer(""); }
};


} // namespace report_server
