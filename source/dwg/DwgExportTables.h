#pragma once
// The export services' process-wide map of names (text to text), emptied
// when the program ends.
#include <map>
#include <string>

namespace DWGDirectToolkit {

std::map<std::string, std::string>& exportNameMap();
void clearExportNameMap();

} // namespace DWGDirectToolkit
