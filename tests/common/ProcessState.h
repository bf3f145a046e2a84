#pragma once
// Whether a process of the machine still runs.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace testing_support {

// The process exists and is not a zombie waiting for whoever adopted it.
inline bool processRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const size_t name = line.rfind(')');
    return name == std::string::npos || name + 2 >= line.size() || line[name + 2] != 'Z';
}

} // namespace testing_support
