// A section's links to the landings at its ends: a staircase whose links
// agree keeps them, and its update reports nothing; a link to an object that
// is no landing, to a landing that no longer names the section, or to a
// landing edge that has left the section's end is dropped, and the update
// reports the stale links once.
#include <cstdint>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

constexpr int kStaleLinks = 272004295;
constexpr int kEdgeOffEnd = 272004296;

// Two flights along x joined by a landing between 105 and 141.
struct LandedFlights {
    UnitSystemGuard units{false};
    TwoFloors floors{108.0};
    JoinedFlights made = joinedFlights(floors);
    stairSection* lower = made.lower;
    stairSection* upper = made.upper;
    landing* platform = made.platform;

    // The landing's edge record naming the section's end, or null.
    landEdge* recordOf(const stairSection& section, int end) const
    {
        for (int32_t i = 0; i < platform->numEdges(); ++i) {
            landEdge* record = platform->getEdgeRecord(i);
            if (record != nullptr && record->sectionIndex == section.getPictureIndex() && record->sectionEnd == end) {
                return record;
            }
        }
        return nullptr;
    }
};

TEST(StairLandingLinks, LinksThatAgreeStayAndTheUpdateReportsNothing)
{
    LandedFlights s;
    ASSERT_NE(s.platform, nullptr);
    ASSERT_EQ(s.lower->getJunctionIndex(1), s.platform->getPictureIndex());
    ASSERT_EQ(s.upper->getJunctionIndex(0), s.platform->getPictureIndex());
    const testing_support::ReportWatch watch;
    EXPECT_FALSE(s.lower->checkLandingLinks(true));
    s.lower->update(0);
    EXPECT_EQ(watch.added().size(), 0u);
    EXPECT_EQ(s.lower->getJunctionIndex(1), s.platform->getPictureIndex());
    EXPECT_EQ(s.upper->getJunctionIndex(0), s.platform->getPictureIndex());
    EXPECT_NE(s.recordOf(*s.upper, 0), nullptr);
}

TEST(StairLandingLinks, AStaleLinkIsDroppedAndTheUpdateReportsItOnce)
{
    struct Case {
        const char* what;
        void (*spoil)(LandedFlights&);
        int offEndReports;
    };
    const Case cases[] = {
        {"the landing no longer names the section",
         [](LandedFlights& s) { s.recordOf(*s.lower, 1)->clearLink(); }, 0},
        {"the link names an object that is no landing",
         [](LandedFlights& s) { s.lower->setJunctionIndex(1, s.upper->getPictureIndex()); }, 0},
        {"the landing's edge has left the section's end",
         [](LandedFlights& s) {
             // The flight shortened by 10 under its link: its end cap no
             // longer meets the landing.
             s.lower->getLine(0).moveEnd(ENDV, Location2(95, 0));
             s.lower->recalculate();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LandedFlights s;
        ASSERT_NE(s.platform, nullptr);
        c.spoil(s);
        const testing_support::ReportWatch watch;
        s.lower->update(0);
        EXPECT_EQ(watch.countCode(kStaleLinks), 1);
        EXPECT_EQ(watch.countCode(kEdgeOffEnd), c.offEndReports);
        EXPECT_EQ(s.lower->getJunctionIndex(1), -1) << "the stale link stayed";
        EXPECT_EQ(s.lower->getJunctionIndex(0), -1);
        // The other flight's link was sound and stays.
        EXPECT_EQ(s.upper->getJunctionIndex(0), s.platform->getPictureIndex());
        // Checked again, nothing is left to clear.
        EXPECT_FALSE(s.lower->checkLandingLinks(true));
    }
}

// Deep, the landing's edges naming a section whose end does not point back
// lose that link; not deep, they keep it.
TEST(StairLandingLinks, DeepTheLandingForgetsSectionsThatDoNotPointBack)
{
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep);
        LandedFlights s;
        ASSERT_NE(s.platform, nullptr);
        s.upper->setJunctionIndex(0, -1);
        ASSERT_NE(s.recordOf(*s.upper, 0), nullptr);
        EXPECT_EQ(s.lower->checkLandingLinks(deep), deep);
        EXPECT_EQ(s.recordOf(*s.upper, 0) == nullptr, deep);
        EXPECT_EQ(s.lower->getJunctionIndex(1), s.platform->getPictureIndex()) << "the lower flight's own link is sound";
    }
}

} // namespace
