// Preparing sections: break surfaces where gables meet eaves and at convex
// corners, walls above the section, one pitch across a gable, edge offsets
// and breaks carried over to the pieces of a cut section.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

struct Side {
    Location2 from;
    double pitch;
    uint32_t flags;
};

// A closed section of surfaces from each side's point to the next one's.
std::unique_ptr<roofSec> preparedSectionOf(const std::vector<Side>& sides)
{
    auto section = std::make_unique<roofSec>();
    section->setHeight(96.0);
    for (size_t i = 0; i < sides.size(); ++i) {
        auto* s = new roofSurf(Line(pvector(sides[i].from, sides[(i + 1) % sides.size()].from)));
        s->setPitchAngle(sides[i].pitch);
        s->setSurfFlags(sides[i].flags);
        s->setBaseHeight(96.0);
        s->setFloor(int16_t(i));
        section->appendEdge(s);
    }
    return section;
}

constexpr uint32_t kGable = roofSurf::kVertical;

// The bottom edge of a clockwise 360 x 240 rectangle as an eave and then a
// gable (or the other way round), the rest eaves.
std::unique_ptr<roofSec> eaveAndGable(bool gableFirst, uint32_t gableFlags)
{
    const double p0 = gableFirst ? 90.0 : 30.0;
    const double p1 = gableFirst ? 30.0 : 90.0;
    const uint32_t f0 = gableFirst ? gableFlags : 0;
    const uint32_t f1 = gableFirst ? 0 : gableFlags;
    return preparedSectionOf({{{0, 0}, 30, 0}, {{0, 240}, 30, 0}, {{360, 240}, 30, 0}, {{360, 0}, p0, f0}, {{200, 0}, p1, f1}});
}

} // namespace

TEST(RoofSectionPreparation, AGableAfterAnEaveGetsOneBreakOfLengthZero)
{
    for (const bool gableFirst : {false, true}) {
        SCOPED_TRACE(gableFirst);
        auto section = eaveAndGable(gableFirst, kGable);
        section->insertGableBreaks(96.0, 0.0001);
        ASSERT_EQ(section->numEdges(), 6);
        roofSurf* breakSurface = section->surface(4);
        EXPECT_EQ(breakSurface->getLength(), 0.0);
        EXPECT_EQ(breakSurface->getStart().x, 200.0);
        EXPECT_EQ(breakSurface->getStart().y, 0.0);
        EXPECT_EQ(breakSurface->getPitchAngle(), 30.0);
        EXPECT_EQ(breakSurface->getBaseHeight(), 96.0);
        EXPECT_NE(breakSurface->getSurfFlags() & roofSurf::kBreakSurface, 0u);
        // The floor of the surface after it.
        EXPECT_EQ(breakSurface->getFloor(), 4);
        // Square to the gable: the gable's right normal when it comes first,
        // its left normal when it comes second.
        EXPECT_NEAR(breakSurface->getDirection(STARTV).dx, 0.0, 1e-12);
        EXPECT_NEAR(breakSurface->getDirection(STARTV).dy, gableFirst ? 1.0 : -1.0, 1e-12);
        // Once there, the break is used again rather than doubled.
        section->insertGableBreaks(96.0, 0.0001);
        EXPECT_EQ(section->numEdges(), 6);
    }
}

TEST(RoofSectionPreparation, AGableThatMayMergeIsCoveredByTheEave)
{
    for (const bool gableFirst : {false, true}) {
        SCOPED_TRACE(gableFirst);
        auto section = eaveAndGable(gableFirst, kGable | roofSurf::kMergeVertical);
        section->insertGableBreaks(96.0, 0.0001);
        ASSERT_EQ(section->numEdges(), 4);
        roofSurf* eave = section->surface(3);
        EXPECT_EQ(eave->getPitchAngle(), 30.0);
        EXPECT_NEAR(eave->getStart().x, 360.0, 1e-12);
        EXPECT_NEAR(eave->getEndPoint(ENDV).x, 0.0, 1e-12);
    }
}

TEST(RoofSectionPreparation, ConvexCornersBetweenBreakingSurfacesGetTwoBreaks)
{
    const uint32_t c = roofSurf::kCornerBreaks;
    auto section = preparedSectionOf({{{0, 0}, 30, c}, {{0, 240}, 30, c}, {{360, 240}, 30, c | roofSurf::kMergeVertical},
                              {{360, 0}, 30, c}});
    section->insertCornerBreaks(45.0);
    // The corners at (0, 0) and (0, 240) break; the two beside the surface
    // with 0x100 do not.
    ASSERT_EQ(section->numEdges(), 8);
    // Before surface 1 (now at 5): the predecessor's right normal, then the
    // surface's left normal.
    roofSurf* first = section->surface(3);
    roofSurf* second = section->surface(4);
    EXPECT_EQ(first->getLength(), 0.0);
    EXPECT_EQ(first->getPitchAngle(), 45.0);
    EXPECT_EQ(first->getStart().y, 240.0);
    EXPECT_NEAR(first->getDirection(STARTV).dx, 1.0, 1e-12);
    EXPECT_NEAR(second->getDirection(STARTV).dy, 1.0, 1e-12);
    EXPECT_NE(second->getSurfFlags() & roofSurf::kBreakSurface, 0u);
    EXPECT_EQ(section->surface(5)->getStart().x, 0.0);
    EXPECT_EQ(section->surface(5)->getEndPoint(ENDV).x, 360.0);
    EXPECT_EQ(section->surface(0)->getLength(), 0.0);
}

TEST(RoofSectionPreparation, EavesBesideAGableTakeOnePitch)
{
    struct Case {
        double a;
        uint32_t aFlags;
        double b;
        uint32_t bFlags;
        double aAfter;
        double bAfter;
    };
    const uint32_t brk = roofSurf::kBreakSurface;
    const Case cases[] = {
        {30.0, brk, 30.05, 0, 30.0, 30.05}, // closer than 0.1: kept
        {30.0, brk, 35.0, 0, 35.0, 35.0},   // the break takes the other's
        {30.0, 0, 35.0, brk, 30.0, 30.0},
        {30.0, brk, 40.0, brk, 40.0, 40.0}, // both breaks: the one nearer 38
        {30.0, 0, 40.0, 0, 30.0, 40.0},     // no break: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + c.b);
        auto section = preparedSectionOf({{{0, 0}, c.a, c.aFlags}, {{0, 240}, 90, kGable}, {{360, 240}, c.b, c.bFlags},
                                  {{360, 0}, 30, 0}});
        section->harmonisePitches(38.0);
        EXPECT_EQ(section->surface(0)->getPitchAngle(), c.aAfter);
        EXPECT_EQ(section->surface(2)->getPitchAngle(), c.bAfter);
    }
}

TEST(RoofSectionPreparation, SurfacesAboveTheSectionBecomeWalls)
{
    auto section = preparedSectionOf({{{0, 0}, 30, roofSurf::kCornerBreaks}, {{0, 240}, 30, 0}, {{360, 240}, 30, 0}});
    section->surface(0)->setBaseHeight(97.5);
    section->surface(1)->setBaseHeight(96.9);
    section->makeVerticalAbove();
    roofSurf* wall = section->surface(0);
    EXPECT_EQ(wall->getPitchAngle(), 90.0);
    EXPECT_EQ(wall->getBaseHeight(), 96.0);
    EXPECT_EQ(wall->getSurfFlags(), roofSurf::kVertical);
    EXPECT_NE(wall->getFlags2() & 0x20, 0);
    EXPECT_EQ(section->surface(1)->getPitchAngle(), 30.0);
    EXPECT_EQ(section->surface(1)->getBaseHeight(), 96.9);
}

TEST(RoofSectionPreparation, EdgeOffsetsMoveACopyAndNoOffsetsTheSectionItself)
{
    auto section = preparedSectionOf({{{0, 0}, 30, 0}, {{0, 240}, 30, 0}, {{360, 240}, 30, 0}, {{360, 0}, 30, 0}});
    std::unique_ptr<roofSec> slot;
    EXPECT_EQ(section->applyEdgeOffsets(slot), section.get());
    EXPECT_EQ(slot, nullptr);

    section->surface(0)->setEdgeOffset(6.0);
    roofSec* moved = section->applyEdgeOffsets(slot);
    ASSERT_NE(moved, section.get());
    EXPECT_EQ(moved, slot.get());
    // The west edge moves by 6 along its left: outwards, to x = -6; the
    // section stays as it was.
    EXPECT_NEAR(moved->surface(0)->getStart().x, -6.0, 1e-9);
    EXPECT_NEAR(moved->surface(0)->getEndPoint(ENDV).x, -6.0, 1e-9);
    EXPECT_NEAR(moved->surface(1)->getStart().x, -6.0, 1e-9);
    EXPECT_EQ(section->surface(0)->getStart().x, 0.0);
}

TEST(RoofSectionPreparation, APieceOfACutSectionTakesOverItsBreaks)
{
    auto source = eaveAndGable(false, kGable);
    source->insertGableBreaks(96.0, 0.0001);
    ASSERT_EQ(source->numEdges(), 6);
    auto piece = eaveAndGable(false, kGable);
    piece->copyGableEnds(*source);
    ASSERT_EQ(piece->numEdges(), 6);
    EXPECT_EQ(piece->surface(4)->getLength(), 0.0);
    EXPECT_NE(piece->surface(4)->getSurfFlags() & roofSurf::kBreakSurface, 0u);
    EXPECT_EQ(piece->surface(5)->getPitchAngle(), 90.0);
}
