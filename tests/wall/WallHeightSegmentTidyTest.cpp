// Tidying a wall's height profile before roofs are built: sloped segments
// cut where they rise through a level top, level segments joined.
#include <gtest/gtest.h>

#include <vector>

#include "wall/WallHeightSegment.h"
#include "wall/WallHeightSegmentTidy.h"

namespace {

// Builds small height profiles by hand, runs clipSlopedHeightSegments or mergeHeightSegments on
// them and checks what is left. Both functions change the vector in place, so a test reads the
// result from the same vector it passed in. The clipping tests put a level kind 2 segment at
// height 100 first, as the top that the second segment is measured against. The merging tests vary
// one property of a pair at a time to show what keeps two segments apart.
WallHeightSegment tidySegment(int32_t kind, double from, double to, double h0, double h1, int16_t first = 0,
                              int16_t last = 0)
{
    WallHeightSegment s(kind, h0, h1);
    s.setPosition(0, from);
    s.setPosition(1, to);
    // Layers default to 0 and 0, so two segments count as the same source unless a test gives them
    // other layers.
    s.setLayers(first, last);
    return s;
}

// These checks don't stop the test, so one call can report several wrong values. Callers assert
// the size first, since indexing past the end would be undefined.
void expectSegment(const WallHeightSegment& s, int32_t kind, double from, double to, double h0, double h1)
{
    EXPECT_EQ(s.getKind(), kind);
    EXPECT_NEAR(s.getPosition(0), from, 1e-9);
    EXPECT_NEAR(s.getPosition(1), to, 1e-9);
    EXPECT_NEAR(s.getHeight(0), h0, 1e-9);
    EXPECT_NEAR(s.getHeight(1), h1, 1e-9);
}

} // namespace

TEST(WallHeightTidy, ASlopedSegmentRisingThroughALevelTopIsCutWhereItMeetsIt)
{
    // Rising from 80 to 120 under a top at 100: below the top up to 50, the
    // slope kept above it.
    std::vector<WallHeightSegment> s{tidySegment(2, 0, 100, 100, 100), tidySegment(1, 0, 100, 80, 120)};
    // The slope gains 40 over 100, so it reaches 100 at (100 - 80) / 0.4 = 50. The sloped
    // remainder keeps its place at index 1 and the level piece is added behind it.
    clipSlopedHeightSegments(s);
    ASSERT_EQ(s.size(), 3u);
    expectSegment(s[1], 1, 50, 100, 100, 120);
    expectSegment(s[2], 1, 0, 50, 100, 100);

    // Falling the other way: the end is the one below.
    s = {tidySegment(2, 0, 100, 100, 100), tidySegment(3, 0, 100, 120, 80)};
    clipSlopedHeightSegments(s);
    ASSERT_EQ(s.size(), 3u);
    expectSegment(s[1], 3, 0, 50, 120, 100);
    expectSegment(s[2], 3, 50, 100, 100, 100);

    // A crossing 0.05 from the start leaves no level piece worth keeping.
    s = {tidySegment(2, 0, 100, 100, 100), tidySegment(1, 0, 100, 99.95, 199.95)};
    // Rising 1 per unit from 99.95, the slope meets 100 at 0.05. The sloped piece still starts
    // there, though nothing is added for the stretch before it.
    clipSlopedHeightSegments(s);
    ASSERT_EQ(s.size(), 2u);
    expectSegment(s[1], 1, 0.05, 100, 100, 199.95);
}

TEST(WallHeightTidy, SegmentsTheTopCoversOrTooShortGoAndOthersStay)
{
    struct Case {
        const char* name;
        WallHeightSegment segment;
        // Counts the top as well: 1 means the segment was removed, 2 that it stayed.
        size_t left;
    };
    // The level case rises only 0.05 and stays although it lies under the top. The kind 2 case
    // stays although it slopes.
    for (const Case& c : std::vector<Case>{
             {"wholly under the top", tidySegment(1, 10, 90, 50, 60), 1},
             {"under it but reaching past its end", tidySegment(1, 10, 150, 50, 60), 2},
             {"shorter than 0.1", tidySegment(1, 10, 10.05, 50, 60), 1},
             {"level", tidySegment(1, 0, 100, 50, 50.05), 2},
             {"a top itself", tidySegment(2, 0, 100, 50, 60), 2},
             {"above the top", tidySegment(1, 0, 100, 110, 130), 2},
         }) {
        std::vector<WallHeightSegment> s{tidySegment(2, 0, 100, 100, 100), c.segment};
        clipSlopedHeightSegments(s);
        EXPECT_EQ(s.size(), c.left) << c.name;
    }
}

TEST(WallHeightTidy, LevelSegmentsOfOneKindHeightAndSourceBecomeOne)
{
    struct Case {
        const char* name;
        WallHeightSegment other;
        bool mergeKind1;
        size_t left;
    };
    // Heights 0.05 apart still join, and the result keeps the first segment's 100 rather than an
    // average; 0.2 apart is too much.
    for (const Case& c : std::vector<Case>{
             {"overlapping", tidySegment(2, 50, 120, 100, 100), true, 1},
             {"touching", tidySegment(2, 60, 120, 100.05, 100.05), true, 1},
             {"apart", tidySegment(2, 70, 120, 100, 100), true, 2},
             {"another height", tidySegment(2, 50, 120, 100.2, 100.2), true, 2},
             {"another kind", tidySegment(1, 50, 120, 100, 100), true, 2},
             {"sloped", tidySegment(2, 50, 120, 100, 110), true, 2},
             {"other layers", tidySegment(2, 50, 120, 100, 100, 3, 4), true, 2},
         }) {
        std::vector<WallHeightSegment> s{tidySegment(2, 0, 60, 100, 100), c.other};
        mergeHeightSegments(s, c.mergeKind1, true);
        ASSERT_EQ(s.size(), c.left) << c.name;
        if (c.left == 1) {
            expectSegment(s[0], 2, 0, 120, 100, 100);
        }
    }
    // Kinds 1 and 2 join only where the wall lets them.
    std::vector<WallHeightSegment> ones{tidySegment(1, 0, 60, 100, 100), tidySegment(1, 50, 120, 100, 100)};
    mergeHeightSegments(ones, false, true);
    EXPECT_EQ(ones.size(), 2u);
    // The refused call before left both segments in place, so the same pair can be used again
    // here.
    mergeHeightSegments(ones, true, true);
    EXPECT_EQ(ones.size(), 1u);
    std::vector<WallHeightSegment> twos{tidySegment(2, 0, 60, 100, 100), tidySegment(2, 50, 120, 100, 100)};
    mergeHeightSegments(twos, true, false);
    EXPECT_EQ(twos.size(), 2u);
}

TEST(WallHeightTidy, OfTwoLayerRangesTheSingleLayerSpansBothAndTheOtherNarrows)
{
    // A single layer 0 and layers 0 to 2: layer 0 spans both stretches, the
    // other keeps layer 2 alone.
    std::vector<WallHeightSegment> s{tidySegment(2, 50, 120, 100, 100, 0, 2), tidySegment(2, 0, 60, 100, 100, 0, 0)};
    mergeHeightSegments(s, true, true);
    ASSERT_EQ(s.size(), 2u);
    int single = 0;
    for (const WallHeightSegment& each : s) {
        // The segments are told apart by their last layer, so the test doesn't depend on their
        // order after merging.
        if (each.getLastLayer() == 0) {
            ++single;
            expectSegment(each, 2, 0, 120, 100, 100);
        } else {
            EXPECT_EQ(each.getFirstLayer(), 2);
            EXPECT_EQ(each.getLastLayer(), 2);
        }
    }
    // Without this count, two segments both narrowed to layer 2 would pass the loop.
    EXPECT_EQ(single, 1);
}
