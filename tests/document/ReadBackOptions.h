#pragma once
// What a plan file's first reading writes back: a new plan's display options
// are brought up to date when a file of this program is read, so the bytes
// of a plan saved at once and of the same plan opened and saved differ there
// and nowhere else.
#include <array>
#include <cstdint>
#include <string>

#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"

namespace testing_support {

// The bytes with the 16 option bytes that follow the creator stamp (int16
// 259, int16 9) fixed up as reading the file fixes them.
inline std::string withReadBackOptions(std::string bytes)
{
    const std::string stamp("\x03\x01\x09\x00", 4);
    const size_t at = bytes.find(stamp);
    if (at == std::string::npos || at + stamp.size() + 16 > bytes.size()) {
        return bytes;
    }
    const size_t first = at + stamp.size();
    // The fix-ups switch the unit system to the document's.
    UnitSystemGuard units(gUseMetric != 0);
    std::array<uint32_t, 4> words{};
    for (size_t k = 0; k < 16; ++k) {
        words[k / 4] |= uint32_t(uint8_t(bytes[first + k])) << (8 * (k % 4));
    }
    genPlanInfo info(nullptr);
    info.setDisplayOptions(words);
    info.setCreatorProduct(259);
    info.fixDisplayOptions(kVersionNewest);
    words = info.getDisplayOptions();
    for (size_t k = 0; k < 16; ++k) {
        bytes[first + k] = static_cast<char>(uint8_t(words[k / 4] >> (8 * (k % 4))));
    }
    return bytes;
}

} // namespace testing_support
