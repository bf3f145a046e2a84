#pragma once
// Reading back the lines of a materials list's text export.
#include <string>
#include <vector>

// Each line of the export split at its tabs; complete tells whether the
// text ends with the end of its last line.
inline std::vector<std::vector<std::string>> exportLines(const std::string& text, bool& complete)
{
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        std::vector<std::string> fields;
        const std::string line = text.substr(start, end - start);
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        lines.push_back(fields);
        start = end + 2;
    }
    complete = start == text.size();
    return lines;
}
