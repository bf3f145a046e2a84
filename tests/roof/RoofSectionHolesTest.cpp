// Sections with holes raised level by level: a courtyard's roof covers the
// ring round it and leaves the court open, holes are handed on to the next
// level or cut out of it, and a hole that must stay below a height goes
// once the roof is above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

const double kHolePitch = std::atan(0.5) * 180.0 / std::numbers::pi;
const double kHoleTan = 0.5;
// The preference that has the polygon operations walk the crossings.
constexpr int32_t kHoleOldBooleans = 178;

double holeTwiceArea(const std::vector<Location2>& corners)
{
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

// A loop through the corners at the height, every surface at the pitch,
// turned so that the roof rises into the ring: clockwise for the outline,
// anticlockwise for a hole.
roofSec* holeLoopOf(std::vector<Location2> corners, double height, double pitch, bool hole)
{
    if ((holeTwiceArea(corners) > 0.0) != hole) {
        std::reverse(corners.begin(), corners.end());
    }
    auto* section = new roofSec();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(pitch);
        surface->setBaseHeight(height);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(height);
    return section;
}

// An outline at height 0 with one hole.
roofSec* holeRingOf(const std::vector<Location2>& outline, const std::vector<Location2>& court, double pitch = kHolePitch)
{
    roofSec* section = holeLoopOf(outline, 0.0, pitch, false);
    roofSec* hole = holeLoopOf(court, 0.0, pitch, true);
    EXPECT_TRUE(section->addContained(hole, true));
    section->setHeight(0.0);
    return section;
}

// The master's sections raised one after the other until none is left.
void holeRaiseAll(roofMaster& master)
{
    for (int guard = 0; guard < 50; ++guard) {
        roofSec* pending = nullptr;
        for (int32_t i = 0; i < master.getSections().size(); ++i) {
            roofSec* s = master.getSections().getAt(i);
            if (s != nullptr && (s->getSecFlags() & roofSec::kRaised) == 0) {
                pending = s;
                break;
            }
        }
        if (pending == nullptr) {
            return;
        }
        processSectionLevel(master, *pending);
        pending->setSecFlags(int16_t(pending->getSecFlags() | roofSec::kRaised));
    }
    ADD_FAILURE() << "the levels did not come to an end";
}

// Every roof face of every loop of every section of the master, as the 3D
// corners of its outline.
std::vector<std::vector<Location3>> holeFaces(roofMaster& master)
{
    std::vector<std::vector<Location3>> faces;
    for (int32_t i = 0; i < master.getSections().size(); ++i) {
        const roofSec* s = master.getSections().getAt(i);
        for (const polyLineS* loop = s; loop != nullptr; loop = loop->getNextLoop()) {
            const auto* section = dynamic_cast<const roofSec*>(loop);
            for (int32_t k = 0; section != nullptr && k < section->numEdges(); ++k) {
                const roofSurf& surface = *section->surface(k);
                std::vector<Location3> corners;
                for (int32_t e = 0; e < surface.getNumEdges(); ++e) {
                    corners.push_back(surface.edgeSegment(e).getStart());
                }
                if (!corners.empty()) {
                    faces.push_back(std::move(corners));
                }
            }
        }
    }
    return faces;
}

double holeFaceArea(const std::vector<Location3>& p)
{
    double twice = 0.0;
    for (size_t m = 0; m < p.size(); ++m) {
        twice += p[m].x * p[(m + 1) % p.size()].y - p[(m + 1) % p.size()].x * p[m].y;
    }
    return -0.5 * twice;
}

bool holeHasPoint(const std::vector<std::vector<Location3>>& faces, const Location3& p)
{
    for (const auto& face : faces) {
        for (const Location3& c : face) {
            if (std::fabs(c.x - p.x) < 1e-6 && std::fabs(c.y - p.y) < 1e-6 && std::fabs(c.z - p.z) < 1e-6) {
                return true;
            }
        }
    }
    return false;
}

// Whether the plan point lies strictly inside the rectangle.
bool holeInsideBox(const Location3& p, double x0, double y0, double x1, double y1)
{
    return p.x > x0 + 1e-6 && p.x < x1 - 1e-6 && p.y > y0 + 1e-6 && p.y < y1 - 1e-6;
}

struct CourtCase {
    const char* name;
    std::vector<Location2> outline;
    // The court, a rectangle (x0, y0, x1, y1).
    double court[4];
    // Hand-computed nodes of the straight skeleton: plan point and offset.
    std::vector<Location3> skeleton;
};

} // namespace

TEST(RoofSectionHoles, ACourtyardIsRoofedOverTheRingOnlyOnItsStraightSkeleton)
{
    const std::vector<CourtCase> cases = {
        // A ring 30 wide all round: every side closes at once, 15 in, in a
        // ridge round the court, with hips out to the corners.
        {"square ring 30 wide",
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
         {30, 30, 70, 70},
         {{15, 15, 15}, {85, 15, 15}, {15, 85, 15}, {85, 85, 15}}},
        // Narrow sides 30 deep, wide sides 40: the narrow ones close first,
        // 15 in, where the court's corners reach the outer eaves; the wide
        // sides go on to close in ridges of their own, 20 in.
        {"ring 40 wide at the sides, 30 at the ends",
         {{0, 0}, {0, 100}, {120, 100}, {120, 0}},
         {40, 30, 80, 70},
         {{25, 15, 15}, {95, 15, 15}, {25, 85, 15}, {95, 85, 15}, {20, 20, 20}, {20, 80, 20}, {100, 20, 20},
          {100, 80, 20}}},
    };
    // The polygon operations of either kind (preference 178 picks the
    // crossing walk) give the same roof.
    for (const bool walk : {false, true}) {
    SCOPED_TRACE(walk ? "crossing walk" : "ring operations");
    testing_support::FlagPreferenceGuard guard(kHoleOldBooleans, walk);
    for (const CourtCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double x0 = c.court[0];
        const double y0 = c.court[1];
        const double x1 = c.court[2];
        const double y1 = c.court[3];
        roofMaster master;
        master.insertSorted(holeRingOf(c.outline, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}));
        holeRaiseAll(master);
        const std::vector<std::vector<Location3>> faces = holeFaces(master);
        // The faces cover the ring once: the outline's area less the court.
        double covered = 0.0;
        double top = 0.0;
        for (const Location3& p : c.skeleton) {
            top = std::max(top, p.z * kHoleTan);
        }
        for (const auto& face : faces) {
            covered += holeFaceArea(face);
            for (const Location3& p : face) {
                EXPECT_FALSE(holeInsideBox(p, x0, y0, x1, y1)) << p.x << ", " << p.y;
                EXPECT_LE(p.z, top + 1e-6) << p.x << ", " << p.y;
            }
        }
        const double ring = std::fabs(0.5 * holeTwiceArea(c.outline)) - (x1 - x0) * (y1 - y0);
        EXPECT_NEAR(covered, ring, 1e-6);
        for (const Location3& p : c.skeleton) {
            const Location3 node(p.x, p.y, p.z * kHoleTan);
            EXPECT_TRUE(holeHasPoint(faces, node)) << node.x << ", " << node.y << ", " << node.z;
        }
    }
    }
}

namespace {

// A square 100 on a side at pitch 45 with a hole, both raised to 10, and
// the one section of the next level (the square grown in by 10).
struct RaisedWithHole {
    std::unique_ptr<roofSec> section;
    std::vector<roofSec*> next;
    ~RaisedWithHole()
    {
        for (roofSec* s : next) {
            delete s;
        }
    }
};

void holeRaiseWith(RaisedWithHole& r, const std::vector<Location2>& hole, double holeHeight, double limit)
{
    r.section.reset(holeLoopOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 0.0, 45.0, false));
    roofSec* loop = holeLoopOf(hole, holeHeight, 45.0, true);
    loop->setLimitHeight(limit);
    ASSERT_TRUE(r.section->addContained(loop, true));
    r.section->setHeight(0.0);
    r.section->prepareSection();
    r.section->raiseTo(10.0);
    if (holeHeight < 10.0) {
        loop->raiseTo(10.0);
    }
    r.next = r.section->makeNextLevel(10.0);
    ASSERT_EQ(r.next.size(), 1u);
    EXPECT_NEAR(r.next.front()->getArea(), 6400.0, 1e-6);
}

// The area the section covers: its outline less its further loops.
double holeRegionArea(const roofSec& s)
{
    double area = s.getArea();
    for (const polyLineS* loop = s.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        area += loop->getArea();
    }
    return area;
}

int holeLoopCount(const roofSec& s)
{
    int n = 0;
    for (const polyLineS* loop = s.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        ++n;
    }
    return n;
}

} // namespace

TEST(RoofSectionHoles, AHoleGoesOnToTheNextLevelUnlessTheLevelHasReachedItsLimitHeight)
{
    struct Case {
        double limit;
        bool handedOn;
    };
    // The level stands at 10.
    for (const Case c : {Case{-1.0, true}, Case{20.0, true}, Case{10.5, true}, Case{10.0, false}, Case{5.0, false}}) {
        SCOPED_TRACE(c.limit);
        RaisedWithHole r;
        holeRaiseWith(r, {{40, 40}, {40, 60}, {60, 60}, {60, 40}}, 0.0, c.limit);
        r.section->distributeLoops(r.next, true);
        ASSERT_EQ(r.next.size(), 1u);
        const roofSec& upper = *r.next.front();
        if (c.handedOn) {
            // The raised hole's own next level: the court grown out by 10,
            // a further loop of the new section at its height.
            ASSERT_EQ(holeLoopCount(upper), 1);
            const auto* hole = dynamic_cast<const roofSec*>(upper.getNextLoop());
            ASSERT_NE(hole, nullptr);
            EXPECT_NEAR(hole->getArea(), -1600.0, 1e-6);
            EXPECT_NEAR(hole->getHeight(), 10.0, 1e-9);
            EXPECT_NEAR(hole->getLimitHeight(), c.limit, 0.0);
            EXPECT_NEAR(holeRegionArea(upper), 6400.0 - 1600.0, 1e-6);
        } else {
            EXPECT_EQ(holeLoopCount(upper), 0);
            EXPECT_NEAR(holeRegionArea(upper), 6400.0, 1e-6);
        }
    }
}

TEST(RoofSectionHoles, AHoleReachingOverTheNextLevelsOutlineIsCutOutOfIt)
{
    // A loop starting higher (20, not raised at 10) that reaches out over
    // the level's side at 90: its copy is cut out of the level, leaving a
    // notch 30 deep and 20 wide, and no further loop.
    RaisedWithHole r;
    holeRaiseWith(r, {{60, 40}, {60, 60}, {100, 60}, {100, 40}}, 20.0, -1.0);
    r.section->distributeLoops(r.next, true);
    ASSERT_EQ(r.next.size(), 1u);
    const roofSec& upper = *r.next.front();
    EXPECT_EQ(holeLoopCount(upper), 0);
    EXPECT_NEAR(holeRegionArea(upper), 6400.0 - 600.0, 1e-6);
    EXPECT_EQ(upper.numEdges(), 8);
    EXPECT_NEAR(upper.getHeight(), 10.0, 1e-9);
    // Every edge is a surface at the level's height; the notch's sides
    // slope like the hole's.
    for (int32_t i = 0; i < upper.numEdges(); ++i) {
        const roofSurf* s = upper.surfaceOrNull(i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_NEAR(s->getPitchAngle(), 45.0, 1e-9) << i;
    }
}

TEST(RoofSectionHoles, CuttingAHoleOutOfASectionSplitsItOrTakesItWhole)
{
    for (const bool walk : {false, true}) {
    SCOPED_TRACE(walk ? "crossing walk" : "ring operations");
    testing_support::FlagPreferenceGuard guard(kHoleOldBooleans, walk);
    // A strip across the square cuts it in two; the first piece takes the
    // section's place, the second comes after it.
    std::vector<roofSec*> sections{holeLoopOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 5.0, 30.0, false)};
    sections.front()->setGroup(3);
    ASSERT_TRUE(roofSec::subtractLoop(sections, 0, holeLoopOf({{40, -10}, {40, 110}, {60, 110}, {60, -10}}, 5.0, 30.0, true)));
    ASSERT_EQ(sections.size(), 2u);
    for (roofSec* s : sections) {
        EXPECT_NEAR(s->getArea(), 4000.0, 1e-6);
        EXPECT_NEAR(s->getHeight(), 5.0, 1e-9);
        EXPECT_EQ(s->getGroup(), 3);
    }
    // A hole over the whole of a section leaves nothing of it.
    std::unique_ptr<roofSec> kept(sections.back());
    sections.pop_back();
    EXPECT_FALSE(roofSec::subtractLoop(sections, 0, holeLoopOf({{-1, -1}, {-1, 101}, {101, 101}, {101, -1}}, 5.0, 30.0, true)));
    EXPECT_TRUE(sections.empty());
    // Missing inputs change nothing.
    std::vector<roofSec*> one{kept.release()};
    EXPECT_FALSE(roofSec::subtractLoop(one, 0, nullptr));
    EXPECT_FALSE(roofSec::subtractLoop(one, 1, holeLoopOf({{0, 0}, {0, 1}, {1, 1}}, 5.0, 30.0, true)));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one.front()->getArea(), 4000.0, 1e-6);
    delete one.front();
    }
}

TEST(RoofSectionHoles, ACornerOfAWalledHoleRisesUntilTheOutlinesPlanePassesOverIt)
{
    // A light well 20 square with upright walls in a square 100 at a
    // pitch of 6 in 12: the well's corners stand 40 in from the eaves, so
    // the roof reaches them at 20.
    std::unique_ptr<roofSec> section(holeLoopOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 0.0, kHolePitch, false));
    EXPECT_EQ(section->nextEventHeight(), -1.0);
    roofSec* well = holeLoopOf({{40, 40}, {40, 60}, {60, 60}, {60, 40}}, 0.0, 90.0, true);
    for (int32_t i = 0; i < well->numEdges(); ++i) {
        well->surface(i)->setSurfFlags(well->surface(i)->getSurfFlags() | roofSurf::kVertical);
    }
    ASSERT_TRUE(section->addContained(well, true));
    section->setHeight(0.0);
    section->prepareSection();
    EXPECT_NEAR(section->nextEventHeight(), 20.0, 1e-9);
}
