#pragma once
// Plan files damaged on purpose, the way a cut or a damaged copy reaches the
// program: the bytes of a plan the program saved, changed by hand.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// The file with its per-plan defaults left out: the presence byte after the
// header (magic, version, kind) says none, and the defaults' record (marker,
// type, the length word and what it counts) is gone. The floors that follow
// are then read with no defaults before them. Unchanged when the bytes are
// too short to hold the record.
inline std::string withoutPlanDefaults(const std::string& bytes)
{
    constexpr size_t kPresence = 10;
    constexpr size_t kLengthWord = 15;
    if (bytes.size() < kLengthWord + 4) {
        return bytes;
    }
    size_t counted = 0;
    for (size_t k = 0; k < 4; ++k) {
        counted |= size_t(uint8_t(bytes[kLengthWord + k])) << (8 * k);
    }
    if (kLengthWord + counted >= bytes.size()) {
        return bytes;
    }
    return bytes.substr(0, kPresence) + std::string(1, '\0') + bytes.substr(kLengthWord + counted);
}

} // namespace testing_support
