#pragma once
// Runs a command line of the test's own making (never of outside text) and
// answers what it printed on both streams.
#include <cstdio>
#include <string>

namespace testing_support {

inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    return output;
}

} // namespace testing_support
