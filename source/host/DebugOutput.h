#pragma once
// Debugger output: the text a developer sees while the program runs. On this
// platform it goes to the standard error stream.
#include <functional>
#include <string>
#include <vector>

namespace host {

void outputDebugString(const std::string& text);
// The pieces in turn, each as outputDebugString sends it; without a sink they
// reach the standard error stream in one write.
void outputDebugStrings(const std::vector<std::string>& pieces);

// Takes what goes to the debugger's output in its place (tests); answers the
// sink it replaces.
using DebugOutputSink = std::function<void(const std::string& text)>;
DebugOutputSink setDebugOutputSink(DebugOutputSink sink);

// While one lives on this thread, the debugger output sent is text that the
// program's log holds already (a message writes itself there): a sink that
// keeps the output in that log leaves it out.
class AlreadyLoggedOutput {
public:
    AlreadyLoggedOutput();
    ~AlreadyLoggedOutput();
    AlreadyLoggedOutput(const AlreadyLoggedOutput&) = delete;
    AlreadyLoggedOutput& operator=(const AlreadyLoggedOutput&) = delete;
};
bool isOutputAlreadyLogged();

// Stops in the debugger when one is attached; does nothing otherwise, so that
// a "Debug" answer without a debugger does not kill the program.
void breakIntoDebugger();

// Raises the abort signal for whoever watches for it, then ends the process at
// once with the exit code (not with the signal's status).
[[noreturn]] void abortProcess(int exitCode);

} // namespace host
