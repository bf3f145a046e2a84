// The library paths of old electrical type codes.
#include <gtest/gtest.h>

#include <string>

#include "electrical/ElectricalDefaultInfo.h"
#include "electrical/LegacyElectricalPaths.h"

namespace {

// Looks up single codes against fixed paths, then pairs of codes that share a path, then counts
// the codes that have one, and last compares two default item names with the same paths.
TEST(LegacyElectricalPaths, CodesTheTableHoldsGiveTheirPathsAndOthersNone)
{
    const std::string prior = "~7.0 & Prior Compatibility:";
    struct Case {
        int32_t code;
        std::string path;
    };
    // Code 62 expects a bare name, so the prefix is part of single paths and not put before every
    // result.
    for (const Case& c : {Case{4, ""}, Case{46, ""}, Case{58, ""}, Case{76, ""}, Case{-1, ""}, Case{0, ""},
                          Case{1000000, ""}, Case{62, "Mushroom"},
                          Case{2, prior + "Outlets/Wall Mounted/220V/220V (low res)"},
                          Case{28, prior + "Lighting/Surface Mounted Flourescent/48\" Surface Mounted"},
                          Case{75, prior + "Fans & Exhaust/Exhaust Fans/Exhaust (Wall mounted)"}}) {
        EXPECT_EQ(legacyElectricalPath(c.code), c.path) << c.code;
    }
    // Codes 2 and 17 share a path, so a path does not lead back to one code.
    EXPECT_EQ(legacyElectricalPath(2), legacyElectricalPath(17));
    EXPECT_EQ(legacyElectricalPath(6), legacyElectricalPath(10));
    int held = 0;
    // Counts codes, not distinct paths: 2 and 17 add one each. A code added at 200 or above would
    // go uncounted.
    for (int32_t code = -5; code < 200; ++code) {
        held += legacyElectricalPath(code).empty() ? 0 : 1;
    }
    // The table's rows hold 56 codes.
    EXPECT_EQ(held, 56);
    // The defaults name their kinds' items by these paths.
    EXPECT_EQ(ElectricalDefaultInfo::builtInLibraryName(1), legacyElectricalPath(6));
    EXPECT_EQ(ElectricalDefaultInfo::builtInLibraryName(14), "Mushroom");
}

} // namespace
