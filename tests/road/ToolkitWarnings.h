// The toolkit's warnings and failed checks that the real program wrote to its
// terminal during a road session, for road tests that must see none.
#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "road/RoadSession.h"

namespace road {

// The toolkit's warning and failed-check lines in the program's output so far.
inline std::vector<std::string> toolkitWarnings(const RoadSession& session)
{
    static const std::regex kWarning("(Gtk|Gdk|GLib[-A-Za-z]*)-(WARNING|CRITICAL) \\*\\*");
    std::vector<std::string> found;
    for (const char* name : {"stderr.log", "program.log"}) {
        std::ifstream in(session.folder() / name);
        std::string line;
        while (std::getline(in, line)) {
            if (std::regex_search(line, kWarning)) {
                found.push_back(line);
            }
        }
    }
    return found;
}

// The lines, each on a line of its own, for a failure message.
inline std::string joinedLines(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const std::string& line : lines) {
        out << "\n  " << line;
    }
    return out.str();
}

} // namespace road
