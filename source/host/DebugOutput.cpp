#include "host/DebugOutput.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace host {

namespace {

DebugOutputSink& debugSink()
{
    static DebugOutputSink sink;
    return sink;
}

} // namespace

void outputDebugString(const std::string& text)
{
    if (debugSink()) {
        debugSink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void outputDebugStrings(const std::vector<std::string>& pieces)
{
    if (debugSink()) {
        for (const std::string& piece : pieces) {
            debugSink()(piece);
        }
        return;
    }
    // The standard error stream is unbuffered: one system call a piece.
    std::string text;
    for (const std::string& piece : pieces) {
        text += piece;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

namespace {

thread_local int gAlreadyLogged = 0;

} // namespace

AlreadyLoggedOutput::AlreadyLoggedOutput()
{
    ++gAlreadyLogged;
}

AlreadyLoggedOutput::~AlreadyLoggedOutput()
{
    --gAlreadyLogged;
}

bool isOutputAlreadyLogged()
{
    return gAlreadyLogged > 0;
}

DebugOutputSink setDebugOutputSink(DebugOutputSink sink)
{
    DebugOutputSink previous = std::move(debugSink());
    debugSink() = std::move(sink);
    return previous;
}

namespace {

bool debuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

} // namespace

void breakIntoDebugger()
{
    if (debuggerAttached()) {
        std::raise(SIGTRAP);
    }
}

namespace {

int gAbortExitCode = 3;

void exitOnAbort(int)
{
    _exit(gAbortExitCode);
}

} // namespace

void abortProcess(int exitCode)
{
    gAbortExitCode = exitCode;
    std::signal(SIGABRT, exitOnAbort);
    std::raise(SIGABRT);
    _exit(exitCode);
}

} // namespace host
