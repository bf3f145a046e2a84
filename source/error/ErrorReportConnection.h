#pragma once
// The TCP client that carries error reports to the maker's error-report
// server, on POSIX sockets (IPv4).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// A failure while talking to the error-report server.
class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const std::string& text) : std::runtime_error(text) {}
};

// The port the error-report server listens on.
constexpr uint16_t kErrorReportPort = 3240;

// The error-report server: "host" or "host:port" (port kErrorReportPort when
// left out). There is no built-in server: until one is set here, or in the
// environment variable OLVARO_ERROR_REPORT_SERVER, nothing is ever sent.
// Setting an empty text goes back to the environment's value.
void setErrorReportServer(const std::string& server);
std::string getErrorReportServer();
// The host and port of a server text; false when it has no host or a bad port.
bool parseErrorReportServer(const std::string& server, std::string& host, uint16_t& port);

// The first IPv4 address of a host name as dotted text; empty when it does not
// resolve to one.
std::string resolveHostAddress(const std::string& host);

// Results of connecting (and of sending a report).
enum ErrorReportResult : int {
    kReportNoConnection = 0,
    kReportTimedOut = 1,
    kReportCancelled = 2,
    kReportSent = 3,
};

class ErrorReportConnection {
public:
    // True when the user asks to stop.
    using CancelCheck = std::function<bool()>;

    // Creates the socket; raises NetworkError "Unable to create socket." when
    // it cannot.
    ErrorReportConnection();
    ~ErrorReportConnection();
    ErrorReportConnection(const ErrorReportConnection&) = delete;
    ErrorReportConnection& operator=(const ErrorReportConnection&) = delete;

    // Connects without blocking for longer than one interval at a time:
    // kReportSent when connected, kReportNoConnection when the host does not
    // resolve or the connection is refused, kReportCancelled when the check
    // asks to stop between polls, kReportTimedOut when it is still pending
    // after total / interval polls and one more.
    int connectWithTimeout(const std::string& host, uint16_t port, const CancelCheck& cancelled,
                           double totalSeconds, double intervalSeconds);
    // Sends every byte; -1 on a socket error, else the length.
    long sendAll(const char* data, size_t length);
    // Raises NetworkError "Unable to change socket blocking mode" on failure.
    void setBlocking(bool blocking);
    // Ends the sending side and waits, a poll interval at a time, for the
    // server to close the connection in order (whatever it sends meanwhile is
    // ignored): kReportSent when it did, kReportCancelled when the check asks
    // to stop; raises NetworkError when the connection is reset or the
    // server does not close it within the time.
    int finishSending(const CancelCheck& cancelled, double totalSeconds, double intervalSeconds);
    void close();

private:
    int mSocket = -1;
};
