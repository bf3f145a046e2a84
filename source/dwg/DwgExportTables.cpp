#include "dwg/DwgExportTables.h"

namespace DWGDirectToolkit {

std::map<std::string, std::string>& exportNameMap()
{
    static std::map<std::string, std::string> names;
    return names;
}

void clearExportNameMap()
{
    exportNameMap().clear();
}

} // namespace DWGDirectToolkit
