#include "platform/FramingBlockTable.h"

#include <set>

namespace {
std::set<std::string>& blocks()
{
    static std::set<std::string> table;
    return table;
}
} // namespace

void noteFramingBlock(const std::string& name)
{
    blocks().insert(name);
}

int countFramingBlocks()
{
    return static_cast<int>(blocks().size());
}

void clearFramingBlockTable()
{
    blocks().clear();
}
