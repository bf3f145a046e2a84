#pragma once
// What the tests read of the SVG documents the program writes.
#include <string>

namespace testing_support {

// The picture an SVG document carries, as its encoded image data (the
// element names around it are numbered anew for every document); empty when
// it carries none.
inline std::string embeddedSvgImage(const std::string& svg)
{
    const std::string mark = "base64,";
    const size_t start = svg.find(mark);
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = svg.find('"', start);
    return end == std::string::npos ? std::string() : svg.substr(start + mark.size(), end - start - mark.size());
}

} // namespace testing_support
