#include "host/DebugOutput.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace host {

void outputDebugString(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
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
