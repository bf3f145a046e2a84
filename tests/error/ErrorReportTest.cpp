// The error-report header and its sending over TCP to a listener of the test
// on 127.0.0.1: what a server that takes everything receives, and how resets,
// silence and connections that never complete come out.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "error/ErrorReport.h"
#include "error/ErrorReportConnection.h"
#include "error/ReportServer.h"

using namespace report_server;

namespace {

// Cuts the header at its NULs, each NUL ending a field instead of standing between two. "a\0b\0"
// gives {"a", "b"}, and an empty field is kept as an empty string. Text after the last NUL is left
// in the field being built, which fails the check below the loop.
std::vector<std::string> fieldsOf(const std::string& header)
{
    std::vector<std::string> fields;
    std::string field;
    for (const char c : header) {
        if (c == '\0') {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    EXPECT_TRUE(field.empty()) << "the header ends with a NUL";
    return fields;
}

// The low eight bits of i * 7 + 3 give 3, 10, 17 and so on. Since 7 is odd, each run of 256 bytes
// holds every byte value once, NUL included, so a transfer that treated the dump as text would not
// compare equal.
std::string dumpBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 + 3);
    }
    return bytes;
}

// Records what a send reports: a value for every call, but a message only when one is given and
// not empty, so values is usually the longer list.
struct ProgressLog {
    std::vector<double> values;
    std::vector<std::string> messages;
    // The callback holds a pointer to this log, so the log must outlive the send that uses it.
    ErrorReportProgress recorder()
    {
        return [this](double value, const std::string* message) {
            values.push_back(value);
            if (message != nullptr && !message->empty()) {
                messages.push_back(*message);
            }
            return true;
        };
    }
};

// Waits short enough for a test: a poll every 20 ms, and at most about two seconds for connecting
// or closing.
ErrorReportTimings quick()
{
    ErrorReportTimings timings;
    timings.connectSeconds = 2.0;
    timings.pollSeconds = 0.02;
    timings.closeSeconds = 2.0;
    return timings;
}

std::string writeDumpFile(const std::string& bytes)
{
    const auto folder = testing_support::makeTempFolder("report-dump");
    const auto path = folder / "dump.txt";
    testing_support::writeFile(path, bytes);
    return path.string();
}

} // namespace

TEST(ErrorReportHeader, HoldsTheThirteenFieldsAndTellsWhetherADumpFollows)
{
    const ErrorReport plain = writeErrorReportHeader("WALL.CPP", "Error", 412, 272000123, "Wall is broken", "");
    // The line and error number come before the source name here, although the call passes the
    // name first. The last field is "0" because the dump path is empty.
    const std::vector<std::string> expected = {"twer", "1.0", "Olvaro", "9", "6", "1", "1", "Error",
                                               "412", "272000123", "WALL.CPP", "Wall is broken", "0"};
    EXPECT_EQ(fieldsOf(plain.getHeader()), expected);
    EXPECT_EQ(plain.getTotalSize(), plain.getHeader().size());

    const std::string path = writeDumpFile(dumpBytes(2048));
    const ErrorReport withDump = writeErrorReportHeader("WALL.CPP", "Error", 412, 272000123, "Wall is broken", path);
    std::vector<std::string> expectedWithDump = expected;
    expectedWithDump.back() = "1";
    EXPECT_EQ(fieldsOf(withDump.getHeader()), expectedWithDump);
    // The total counts the dump's bytes as well. The 13 fields hold 57 characters and 13 NULs, so
    // the header is 70 bytes and the total 2118.
    EXPECT_EQ(withDump.getTotalSize(), withDump.getHeader().size() + 2048);

    // A dump that has gone counts nothing.
    const ErrorReport missing = writeErrorReportHeader("A.CPP", "Error", 1, 2, "t", path + ".gone");
    EXPECT_EQ(missing.getTotalSize(), missing.getHeader().size());
}

TEST(ErrorReportSend, AListenerThatReadsEverythingAndClosesGetsHeaderAndDumpInChunks)
{
    Listener listener;
    ServerSetting setting(listener.server());
    const std::string dump = dumpBytes(2048);
    const ErrorReport report = writeErrorReportHeader("DRAW.CPP", "Error", 7, 272000004, "Oops", writeDumpFile(dump));
    std::string received;
    // The send waits for the peer to close, so the listener has to be served from a second thread.
    std::thread server([&] {
        const int peer = listener.accept();
        received = readFrom(peer);
        ::close(peer);
    });
    ProgressLog progress;
    EXPECT_EQ(sendErrorReport(report, progress.recorder(), quick()), kReportSent);
    // The thread writes received, so it may be read only after the join.
    server.join();
    EXPECT_EQ(received, report.getHeader() + dump);
    const double header = double(report.getHeader().size());
    // Connecting, sending the header, after it, the dump's message, then one
    // update for each of the two chunks and one for the empty read; while
    // it waits for the server to close, the same total again.
    std::vector<double> values = progress.values;
    // How often the total repeats depends on how long the close takes. The loop trims the repeats
    // to a single one and the line after it adds one back, so any longer run ends as exactly two.
    while (values.size() > 1 && values.back() == header + 2048 && values[values.size() - 2] == header + 2048) {
        values.pop_back();
    }
    values.push_back(header + 2048);
    const std::vector<double> afterConnect = {0.0, header, header, header + 1024, header + 2048, header + 2048};
    // Without six values the iterator arithmetic below would start before the vector's beginning.
    ASSERT_GE(values.size(), afterConnect.size());
    // Only the last six values are compared, so further updates made while connecting do not
    // matter.
    EXPECT_EQ(std::vector<double>(values.end() - afterConnect.size(), values.end()), afterConnect);
    EXPECT_EQ(progress.messages, (std::vector<std::string>{"Connecting to server...", "Sending message...",
                                                           "Sending debugging information..."}));
}

TEST(ErrorReportSend, AReportWithoutDumpSendsTheHeaderAlone)
{
    Listener listener;
    ServerSetting setting(listener.server());
    const ErrorReport report = writeErrorReportHeader("DRAW.CPP", "Warning", 7, 5, "Plain", "");
    std::string received;
    std::thread server([&] {
        const int peer = listener.accept();
        received = readFrom(peer);
        ::close(peer);
    });
    // A null progress callback is accepted.
    EXPECT_EQ(sendErrorReport(report, nullptr, quick()), kReportSent);
    server.join();
    EXPECT_EQ(received, report.getHeader());
}

TEST(ErrorReportSend, OnlyTheServersOrderlyCloseCountsAsSent)
{
    const ErrorReport report =
        writeErrorReportHeader("DRAW.CPP", "Error", 7, 272000004, "Oops", writeDumpFile(dumpBytes(2048)));
    const size_t headerSize = report.getHeader().size();
    struct Case {
        const char* what;
        bool reset; // else the server reads everything and keeps the connection open
    };
    for (const Case c : {Case{"reset after the header", true}, Case{"never closes", false}}) {
        Listener listener;
        ServerSetting setting(listener.server());
        // Written by the test thread while the server thread polls it, hence atomic.
        std::atomic<bool> done{false};
        std::thread server([&] {
            const int peer = listener.accept();
            if (c.reset) {
                readFrom(peer, headerSize);
                // Lingering switched on with a time of zero makes close() send a reset instead of
                // the orderly end of stream.
                linger hard{1, 0};
                ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            } else {
                readFrom(peer);
                while (!done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            ::close(peer);
        });
        ErrorReportTimings timings = quick();
        // The server that never closes is given up after 0.3 seconds instead of two.
        timings.closeSeconds = 0.3;
        EXPECT_THROW(sendErrorReport(report, nullptr, timings), NetworkError) << c.what;
        // Must be set before the join, or the server thread of the second case would loop forever.
        done = true;
        server.join();
    }
}

TEST(ErrorReportSend, WithoutAServerNothingIsSent)
{
    ServerSetting setting("");
    // The environment could otherwise name a server in place of the empty setting.
    unsetenv("OLVARO_ERROR_REPORT_SERVER");
    ProgressLog progress;
    const ErrorReport report = writeErrorReportHeader("A.CPP", "Error", 1, 2, "t", "");
    EXPECT_EQ(sendErrorReport(report, progress.recorder(), quick()), kReportNoConnection);
    // The connecting message is reported even when there is no server to try.
    EXPECT_EQ(progress.messages, std::vector<std::string>{"Connecting to server..."});

    // A host that does not resolve, and a port where nobody listens.
    int closedPort = 0;
    {
        // The listener lives only in this block, so its port is known but closed by the time it is
        // used.
        Listener gone;
        closedPort = gone.port();
    }
    // The last two fail as text: a space in the host, and a port above 65535.
    for (const std::string& server : {std::string("no-such-host.invalid"), "127.0.0.1:" + std::to_string(closedPort),
                                     std::string("bad host:12"), std::string("127.0.0.1:99999")}) {
        ServerSetting other(server);
        EXPECT_EQ(sendErrorReport(report, nullptr, quick()), kReportNoConnection) << server;
    }
}

TEST(ErrorReportConnect, AConnectionThatNeverCompletesTimesOutAfterTheAllowedPollsAndOneMore)
{
    // A listener whose queue is full and that never accepts: further
    // connection attempts stay pending.
    Listener listener(0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, as a blocking connect to the full queue would hold up the test itself.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(listener.port());
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The sockets stay open to the end, so that they go on filling the queue for both
        // attempts.
        fillers.push_back(s);
    }
    // Gives the fillers time to reach the queue before the measured attempt starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ErrorReportConnection connection;
    int checks = 0;
    // 40 polls allowed (total 40/64 s, polled every 1/64 s): the 41st ends it.
    const int result = connection.connectWithTimeout(
        "127.0.0.1", listener.port(),
        [&checks] {
            // Called once for each poll, so the count shows how many polls were made.
            // Sixty-fourths are exact in binary, so adding them up brings no rounding that could
            // shift the count by one.
            ++checks;
            return false;
        },
        40.0 / 64.0, 1.0 / 64.0);
    EXPECT_EQ(result, kReportTimedOut);
    EXPECT_EQ(checks, 41);

    // The user's cancel between polls stops it at once.
    ErrorReportConnection second;
    EXPECT_EQ(second.connectWithTimeout("127.0.0.1", listener.port(), [] { return true; }, 40.0 / 64.0, 1.0 / 64.0),
              kReportCancelled);
    for (const int s : fillers) {
        ::close(s);
    }
}

TEST(ErrorReportServerSetting, TakesAHostAndAnOptionalPort)
{
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
    };
    // For invalid texts the host and port columns are not compared. A colon needs a port from 1 to
    // 65535 after it: "host:" does not fall back to the default port, while a host without a colon
    // does.
    const Case cases[] = {
        {"reports.example.org", true, "reports.example.org", kErrorReportPort},
        {"127.0.0.1:4000", true, "127.0.0.1", 4000},
        {"", false, "", kErrorReportPort},
        {":4000", false, "", 4000},
        {"host:", false, "", kErrorReportPort},
        {"host:0", false, "", kErrorReportPort},
        {"host:70000", false, "", kErrorReportPort},
        {"user@host", false, "", kErrorReportPort},
        {"host/path", false, "", kErrorReportPort},
    };
    for (const Case& c : cases) {
        std::string host;
        // Starts at zero, which no valid row expects, so a port the parser failed to set would
        // show.
        uint16_t port = 0;
        EXPECT_EQ(parseErrorReportServer(c.text, host, port), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}
