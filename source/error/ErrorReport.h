#pragma once
// Error reports sent to the maker about a message shown in the message
// dialog: a header of NUL-terminated text fields with the message's
// particulars, followed on the same connection by the raw bytes of the dump
// file when there is one.
#include <cstdint>
#include <functional>
#include <string>

class MessageRecord;
class wxWindow;

class ErrorReport {
public:
    ErrorReport(std::string header, std::string dumpPath) : mHeader(std::move(header)), mDumpPath(std::move(dumpPath))
    {
    }
    const std::string& getHeader() const { return mHeader; }
    const std::string& getDumpPath() const { return mDumpPath; }
    // The header's length plus, with a dump path, the dump file's length (0
    // when the file is missing).
    uint64_t getTotalSize() const;

private:
    std::string mHeader;
    std::string mDumpPath;
};

// The 13 fields: "twer", "1.0", the product title, the program's major and
// minor version, the two parts of its build number, the kind name, the
// source line, the message code, the source file, the text, and "1" when a
// dump follows (a dump path is given) or "0".
ErrorReport writeErrorReportHeader(const std::string& sourceFile, const std::string& kindName, int line, int code,
                                   const std::string& text, const std::string& dumpPath);

// The progress shown while sending: the value so far and a new message (null
// keeps the one shown). Answers false when the user asked to stop.
using ErrorReportProgress = std::function<bool(double value, const std::string* message)>;

// How long the client waits: for the connection (polled every interval) and
// for the server to close it after the last byte.
struct ErrorReportTimings {
    double connectSeconds = 20.0;
    double pollSeconds = 0.5;
    double closeSeconds = 20.0;
};

// Sends the report to the error-report server: 0 could not connect (also when
// no server is set: then nothing leaves the machine), 1 the connection timed
// out, 2 the user stopped it, 3 the server took the whole report and closed
// the connection. Raises NetworkError when sending fails or the server resets
// the connection or never closes it, std::ios_base::failure when the dump
// file cannot be read; the connection is closed in every case.
int sendErrorReport(const ErrorReport& report, const ErrorReportProgress& progress,
                    const ErrorReportTimings& timings = {});

// The "Send Report" button of the message dialog: sends a report of the
// record (with the dump named by its extra text) under a progress dialog and
// tells the user how it went, in a box over parent. True when it went through
// (the button is then of no more use).
bool sendErrorReportFromDialog(const MessageRecord& record, wxWindow* parent);
