#pragma once
// Dumps of the process state, attached to error reports.
#include <string>

class MiniDumpWriter {
public:
    MiniDumpWriter();
    ~MiniDumpWriter();
    MiniDumpWriter(const MiniDumpWriter&) = delete;
    MiniDumpWriter& operator=(const MiniDumpWriter&) = delete;

    // Writes a dump for a fault context, or of the current state when the
    // context is null; answers the dump file's path, empty when none was written.
    std::string write(void* context);

    const std::string& getDumpPath() const { return mDumpPath; }

private:
    std::string mDumpPath;
};
