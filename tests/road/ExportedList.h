#pragma once
// A materials list the program exports as text through File > Export
// Materials List, and the fields of its lines.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "road/FileDialogs.h"
#include "road/RoadSession.h"

namespace road {

// File > Export Materials List... of the list in front, into the path;
// whether the file came.
inline bool exportMaterialsList(RoadSession& session, const std::filesystem::path& path)
{
    using namespace std::chrono_literals;
    session.chooseMenu({"alt+f", "e"});
    answerFileDialog(session, "^Write Materials Export File$", path.string(), false);
    for (int i = 0; i < 50 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(200ms);
    }
    return std::filesystem::exists(path);
}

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
