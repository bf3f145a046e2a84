#include "error/ErrorReport.h"

#include <algorithm>
#include <fstream>
#include <ios>
#include <vector>

#include "error/ErrorReportConnection.h"
#include "error/MessageRecord.h"
#include "foundation/FileUtils.h"
#include "host/SystemMessageBox.h"
#include "shell/ProgramVersion.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kReportMagic = "twer";
constexpr const char* kReportFormat = "1.0";
constexpr const char* kProductTitle = "Olvaro";
constexpr size_t kDumpChunk = 1024;

constexpr int kConnectingText = 3093;
constexpr int kSendingMessageText = 3094;
constexpr int kSendingDumpText = 3095;

// "9.6" -> "9" and "6": the parts of a dotted version text.
std::pair<std::string, std::string> splitVersion(const std::string& text)
{
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        return {text, "0"};
    }
    return {text.substr(0, dot), text.substr(dot + 1)};
}

void addFieldInErrorReport(std::string& out, const std::string& field)
{
    out += field;
    out.push_back('\0');
}

} // namespace

uint64_t ErrorReport::getTotalSize() const
{
    uint64_t total = mHeader.size();
    if (!mDumpPath.empty()) {
        total += fileLength(mDumpPath);
    }
    return total;
}

ErrorReport writeErrorReportHeader(const std::string& sourceFile, const std::string& kindName, int line, int code,
                                   const std::string& text, const std::string& dumpPath)
{
    const auto [major, minor] = splitVersion(getProgramVersionText());
    const auto [build1, build2] = splitVersion(getProgramBuildText());
    std::string header;
    addFieldInErrorReport(header, kReportMagic);
    addFieldInErrorReport(header, kReportFormat);
    addFieldInErrorReport(header, kProductTitle);
    addFieldInErrorReport(header, major);
    addFieldInErrorReport(header, minor);
    addFieldInErrorReport(header, build1);
    addFieldInErrorReport(header, build2);
    addFieldInErrorReport(header, kindName);
    addFieldInErrorReport(header, std::to_string(line));
    addFieldInErrorReport(header, std::to_string(code));
    addFieldInErrorReport(header, sourceFile);
    addFieldInErrorReport(header, text);
    addFieldInErrorReport(header, dumpPath.empty() ? "0" : "1");
    return ErrorReport(std::move(header), dumpPath);
}

int sendErrorReport(const ErrorReport& report, const ErrorReportProgress& progress, const ErrorReportTimings& timings)
{
    const auto update = [&progress](double value, const std::string* message) {
        return !progress || progress(value, message);
    };
    const std::string connecting = loadResourceString(kConnectingText);
    update(0.0, &connecting);

    std::string host;
    uint16_t port = kErrorReportPort;
    if (!parseErrorReportServer(getErrorReportServer(), host, port)) {
        // No server is set: nothing is sent anywhere.
        return kReportNoConnection;
    }
    ErrorReportConnection connection;
    const std::string empty;
    const auto cancelled = [&update, &empty] { return !update(0.0, &empty); };
    const int connected = connection.connectWithTimeout(host, port, cancelled, timings.connectSeconds,
                                                        timings.pollSeconds);
    if (connected != kReportSent) {
        return connected;
    }
    const std::string sendingMessage = loadResourceString(kSendingMessageText);
    if (!update(0.0, &sendingMessage)) {
        return kReportCancelled;
    }
    const std::string& header = report.getHeader();
    if (connection.sendAll(header.data(), header.size()) != static_cast<long>(header.size())) {
        throw NetworkError("Write of error information failed.");
    }
    double total = static_cast<double>(header.size());
    if (!update(total, nullptr)) {
        return kReportCancelled;
    }
    // The server says nothing back; only its orderly close of the connection
    // after the last byte shows that it took the whole report.
    const auto finish = [&] {
        return connection.finishSending([&update, total] { return !update(total, nullptr); }, timings.closeSeconds,
                                        timings.pollSeconds);
    };
    if (report.getDumpPath().empty()) {
        return finish();
    }
    const std::string sendingDump = loadResourceString(kSendingDumpText);
    if (!update(total, &sendingDump)) {
        return kReportCancelled;
    }
    std::ifstream dump(report.getDumpPath(), std::ios::binary);
    if (!dump) {
        throw std::ios_base::failure("Bad stream for dump file.");
    }
    std::vector<char> chunk(kDumpChunk);
    for (;;) {
        dump.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<size_t>(dump.gcount());
        if (connection.sendAll(chunk.data(), count) != static_cast<long>(count)) {
            throw NetworkError("Write of dump file failed.");
        }
        total += static_cast<double>(count);
        if (!update(total, nullptr)) {
            return kReportCancelled;
        }
        if (count < chunk.size()) {
            return finish();
        }
    }
}
