#pragma once
// The fields of a line of a materials list the program exported as text.
#include <sstream>
#include <string>
#include <vector>

namespace road {

// The tab-separated fields of the line, as written (quotes kept).
inline std::vector<std::string> tabFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

} // namespace road
