#include "error/MiniDump.h"

MiniDumpWriter::MiniDumpWriter() = default;
MiniDumpWriter::~MiniDumpWriter() = default;

std::string MiniDumpWriter::write(void* /*context*/)
{
    // No dump writer is available yet: reports go on without a dump.
    mDumpPath.clear();
    return mDumpPath;
}
