#pragma once
// A font as the formatting records describe one: height, weight, slant,
// lines, character set, pitch and family, and a face of at most 31
// characters.
#include <cstdint>
#include <string>

namespace host {

struct LogFont {
    static constexpr size_t kMaxFace = 31;
    int32_t height = 0;
    int32_t weight = 0; // 400 normal, 700 bold, 0 not given
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName;
};

} // namespace host
