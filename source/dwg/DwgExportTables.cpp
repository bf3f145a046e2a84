#include "dwg/DwgExportTables.h"

#include <set>

namespace {
std::set<std::string>& names()
{
    static std::set<std::string> table;
    return table;
}
} // namespace

void noteDwgExportName(const std::string& name)
{
    names().insert(name);
}

int countDwgExportNames()
{
    return static_cast<int>(names().size());
}

void clearDwgExportTables()
{
    names().clear();
}
