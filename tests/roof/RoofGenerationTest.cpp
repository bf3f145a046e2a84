// Sections raised level by level and the automatic roof they give: hip
// roofs over rectangles, L and T outlines, and the document's roof step
// over walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/WallHeights.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "cad/Line.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/roofBaseline.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "roof/RoofTestPlanes.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

using testing_support::ReportWatch;

namespace {

const double kHalfPitch = std::atan(0.5) * 180.0 / std::numbers::pi;

// A clockwise section through the corners at the height, every surface at
// the pitch.
roofSec* levelSectionOf(const std::vector<Location2>& corners, double height, double pitch)
{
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

// A raised section and the one section of its next level (whose surfaces
// name the lower ones as their chain heads).
struct TwoLevels {
    std::unique_ptr<roofSec> lower;
    std::unique_ptr<roofSec> upper;
};

// An arm 20 wide under a bar 40 deep at pitch 45, the bar's top surface
// set up by the caller, raised to its first event (where the arm has
// closed, at 10).
TwoLevels ellNextLevel(const std::function<void(roofSurf&)>& setUpTop = {})
{
    std::unique_ptr<roofSec> ell(levelSectionOf({{0, 0}, {0, 100}, {100, 100}, {100, 60}, {20, 60}, {20, 0}}, 0.0, 45.0));
    if (setUpTop) {
        setUpTop(*ell->surface(1));
    }
    ell->prepareSection();
    double r = -1.0;
    ell->eventFromSideLines(r);
    EXPECT_NEAR(r, 10.0, 1e-9);
    ell->raiseTo(r);
    std::vector<roofSec*> next = ell->makeNextLevel(r);
    EXPECT_EQ(next.size(), 1u);
    for (size_t i = 1; i < next.size(); ++i) {
        delete next[i];
    }
    return {std::move(ell), std::unique_ptr<roofSec>(next.empty() ? nullptr : next.front())};
}

// The 3D corners of a surface's outline, edge by edge.
std::vector<Location3> faceCorners(const roofSurf& s)
{
    std::vector<Location3> corners;
    for (int32_t e = 0; e < s.getNumEdges(); ++e) {
        corners.push_back(s.edgeSegment(e).getStart());
    }
    return corners;
}

// Whether one of the corners is the point.
bool hasPoint(const std::vector<Location3>& corners, const Location3& p, double tolerance = 1e-6)
{
    return std::any_of(corners.begin(), corners.end(), [&](const Location3& c) {
        return std::fabs(c.x - p.x) < tolerance && std::fabs(c.y - p.y) < tolerance && std::fabs(c.z - p.z) < tolerance;
    });
}

struct RoofHouse : rooms_test::WallPlan {
    std::vector<Roof*> planes() { return roof_test::roofPlanesIn(floor->getPicture()); }
    // The roof planes made from the super rooms of these walls.
    std::vector<Roof*> build(uint32_t flags = Document::kRoofQuiet)
    {
        document.makeAllRoofs(flags);
        return planes();
    }
    // Every corner of every plane, lifted onto its plane.
    std::vector<Location3> corners(const std::vector<Roof*>& found)
    {
        std::vector<Location3> all;
        for (Roof* plane : found) {
            const roofSurf* source = plane->getSourceSurface();
            EXPECT_NE(source, nullptr);
            if (source != nullptr) {
                const std::vector<Location3> c = faceCorners(*source);
                all.insert(all.end(), c.begin(), c.end());
            }
        }
        return all;
    }
    // The planes wholly outside (every corner), the others kept; the kept
    // ones are the roof whose corners were plain.
    std::vector<Roof*> planesOutside(const std::vector<Roof*>& found, const std::function<bool(const Location3&)>& outside,
                                     const std::vector<Location3>& plain)
    {
        std::vector<Roof*> out;
        std::vector<Roof*> kept;
        for (Roof* plane : found) {
            const std::vector<Location3> c = corners({plane});
            (std::all_of(c.begin(), c.end(), outside) ? out : kept).push_back(plane);
        }
        const std::vector<Location3> left = corners(kept);
        EXPECT_EQ(left.size(), plain.size()) << "the house's roof changed";
        for (const Location3& p : plain) {
            EXPECT_TRUE(hasPoint(left, p)) << p.x << "," << p.y << "," << p.z;
        }
        return out;
    }
    // Where two of the planes cover one plan point, the lower one's
    // covering must stay under the upper one's rafters: planes that cross
    // or lie in one another fail. Sampled every 2 units over the planes'
    // extent, a little inside each outline; the first clash described, ""
    // for none. Given planes among, only where one of the two is among them.
    static std::string clash(const std::vector<Roof*>& found, const std::vector<Roof*>& among = {})
    {
        const auto inside = [](const Roof& plane, const Location2& q) {
            const int32_t n = plane.numEdges();
            double winding = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                const Location2 a = plane.getLine(i).getStart();
                const Location2 b = plane.getLine((i + 1) % n).getStart();
                const double ax = a.x - q.x;
                const double ay = a.y - q.y;
                const double bx = b.x - q.x;
                const double by = b.y - q.y;
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                // Within 0.05 of an edge counts as outside: planes meet there.
                if (length > 0.0 && std::fabs(ax * by - ay * bx) / length < 0.05 &&
                    ax * (b.x - a.x) + ay * (b.y - a.y) <= 0.0 && bx * (b.x - a.x) + by * (b.y - a.y) >= 0.0) {
                    return false;
                }
                winding += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
            }
            return std::fabs(winding) > 3.0;
        };
        double minX = 1e9;
        double minY = 1e9;
        double maxX = -1e9;
        double maxY = -1e9;
        for (const Roof* plane : found) {
            for (int32_t i = 0; i < plane->numEdges(); ++i) {
                const Location2 p = plane->getLine(i).getStart();
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
        }
        for (double x = minX + 0.5; x < maxX; x += 2.0) {
            for (double y = minY + 0.5; y < maxY; y += 2.0) {
                std::vector<const Roof*> over;
                for (const Roof* plane : found) {
                    if (inside(*plane, Location2(x, y))) {
                        over.push_back(plane);
                    }
                }
                for (size_t i = 0; i < over.size(); ++i) {
                    for (size_t j = i + 1; j < over.size(); ++j) {
                        const Roof* low = over[i];
                        const Roof* high = over[j];
                        if (!among.empty() && std::find(among.begin(), among.end(), low) == among.end() &&
                            std::find(among.begin(), among.end(), high) == among.end()) {
                            continue;
                        }
                        if (low->getHeightAt(x, y, Roof::kReferenceSurface) >
                            high->getHeightAt(x, y, Roof::kReferenceSurface)) {
                            std::swap(low, high);
                        }
                        const double gap = high->getHeightAt(x, y, Roof::kBottomOfRafters) -
                                           low->getHeightAt(x, y, Roof::kTopOfCovering);
                        if (gap < -1e-6) {
                            return "planes meet inside each other at " + std::to_string(x) + "," + std::to_string(y) +
                                   " (" + std::to_string(gap) + ")";
                        }
                    }
                }
            }
        }
        return "";
    }
};

struct GeneratedRoof : ::testing::Test, RoofHouse {
};

// A door 36 wide in the first wall of the outline, its top at the height.
struct DoorGableCase {
    double doorTop;
    double doorAt;
    std::vector<Location2> corners;
    // The left wall (the last of the outline) a "Full Gable Wall".
    bool gableWall = false;
};

// Which side of the ridge over x a gable plane's corners lie on: +1 the
// greater x.
double sideOfRidge(const std::vector<Location3>& corners, double x)
{
    return std::any_of(corners.begin(), corners.end(), [x](const Location3& p) { return p.x > x + 1.0; }) ? 1.0 : -1.0;
}

door* placeGabledDoor(RoofHouse& house, Wall& wall, const DoorGableCase& k)
{
    auto* front = new door(&house.document);
    front->setPositionAlong(k.doorAt);
    front->setWidth(36.0);
    front->setSide(0);
    front->setTopHeight(int32_t(std::lround(k.doorTop * 16.0)));
    wall.addOpening(front, 0, false);
    return front;
}

// Straight-skeleton cases, hand-computed: each corner a plan point and
// its offset from the outline (height = base + offset × tan pitch).
struct SkeletonCase {
    const char* name;
    std::vector<Location2> outline;
    size_t faces;
    std::vector<Location3> skeleton;
};

} // namespace

TEST(RoofSectionLevels, RaisingWithinHalfAHundredthChangesNothing)
{
    std::unique_ptr<roofSec> section(levelSectionOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 50.0, 30.0));
    section->prepareSection();
    EXPECT_EQ(section->raiseTo(50.004), 1);
    EXPECT_EQ(section->getSecFlags() & roofSec::kRaised, 0);
    EXPECT_EQ(section->surface(0)->getNumEdges(), 0);
    EXPECT_EQ(section->raiseTo(50.006), 0);
    EXPECT_NE(section->getSecFlags() & roofSec::kRaised, 0);
    // Every surface reaches the new height with a top edge.
    for (int32_t i = 0; i < 4; ++i) {
        const roofSurf& s = *section->surface(i);
        ASSERT_EQ(s.getNumEdges(), 4) << i;
        EXPECT_EQ(s.edgeKind(0), -1);
        EXPECT_EQ(s.edgeKind(2), -3);
        EXPECT_NEAR(s.edgeSegment(2).getStart().z, 50.006, 1e-9);
        EXPECT_EQ(s.edgeKind(1), (i + 1) % 4);
        EXPECT_EQ(s.edgeKind(3), (i + 3) % 4);
    }
    // A section of vertical surfaces answers so.
    std::unique_ptr<roofSec> walls(levelSectionOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 50.0, 90.0));
    walls->surface(0)->setSurfFlags(roofSurf::kVertical);
    for (int32_t i = 0; i < 4; ++i) {
        walls->surface(i)->setSurfFlags(roofSurf::kVertical);
    }
    walls->prepareSection();
    EXPECT_EQ(walls->raiseTo(60.0) & 1, 1);
}

TEST(RoofSectionLevels, TheNextEventIsWhereSideLinesMeetOrACornerReachesAPlane)
{
    std::unique_ptr<roofSec> rectangle(levelSectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0}}, 96.0, kHalfPitch));
    rectangle->prepareSection();
    EXPECT_EQ(rectangle->nextEventHeight(), -1.0);
    double r = rectangle->nextEventHeight();
    rectangle->eventFromSideLines(r);
    // The short ends close at half the width in.
    EXPECT_NEAR(r, 96.0 + 120.0 * 0.5, 1e-9);

    // A T: the stem (40 wide) closes first, at 20 in; but the corners where
    // it meets the bar (80 deep) turn back into the section and nothing
    // meets before the stem closes.
    std::unique_ptr<roofSec> tee(levelSectionOf(
        {{0, 0}, {0, 80}, {200, 80}, {200, 0}, {120, 0}, {120, -100}, {80, -100}, {80, 0}}, 0.0, 45.0));
    tee->prepareSection();
    double t = -1.0;
    tee->eventFromSideLines(t);
    EXPECT_NEAR(t, 20.0, 1e-9);

    // A stop height lower than any event is where the section stops.
    rectangle->surface(1)->setStopHeightFine(int32_t(std::lround(100.0 / gFineIncrement)));
    double s = -1.0;
    rectangle->eventFromSideLines(s);
    EXPECT_NEAR(s, 100.0, gFineIncrement);
}

TEST(RoofSectionLevels, ACornerWhereTwoGablesTurnInRisesUntilASlopedPlanePassesOverIt)
{
    // An L whose inner corner (50, 50) lies between two vertical surfaces;
    // over it the left surface, at 30 degrees, is the lowest plane.
    const std::vector<Location2> ell{{0, 0}, {0, 100}, {100, 100}, {100, 50}, {50, 50}, {50, 0}};
    struct Case {
        const char* name;
        std::vector<int32_t> vertical;
        double event;
    };
    const double over = 10.0 + std::tan(30.0 * std::numbers::pi / 180.0) * 50.0;
    const std::vector<Case> cases = {
        {"no vertical surfaces", {}, -1.0},
        {"the two inner surfaces vertical", {3, 4}, over},
        {"one of them alone", {4}, -1.0},
        {"two vertical surfaces round an outer corner", {1, 2}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<roofSec> section(levelSectionOf(ell, 10.0, 45.0));
        section->surface(0)->setPitchAngle(30.0);
        for (const int32_t k : c.vertical) {
            section->surface(k)->setSurfFlags(section->surface(k)->getSurfFlags() | roofSurf::kVertical);
        }
        section->prepareSection();
        EXPECT_NEAR(section->nextEventHeight(), c.event, 1e-9);
    }
}

TEST(RoofSectionLevels, TheNextLevelStartsFromTheTopEdgesAndKeepsThePitches)
{
    // At 10 in the arm has closed and the rest of the bar goes on as a
    // smaller section one level up.
    TwoLevels levels = ellNextLevel();
    ASSERT_NE(levels.upper, nullptr);
    const std::unique_ptr<roofSec>& upper = levels.upper;
    EXPECT_DOUBLE_EQ(upper->getHeight(), 10.0);
    // The arm's end closed and its sides met: the bar's top, its end, its
    // lower side and its other end stay.
    ASSERT_EQ(upper->numEdges(), 4);
    for (int32_t i = 0; i < upper->numEdges(); ++i) {
        const roofSurf& s = *upper->surface(i);
        EXPECT_EQ(s.getPitchAngle(), 45.0);
        EXPECT_NEAR(s.getBaseHeight(), 10.0, 1e-9);
        ASSERT_NE(s.getChainHead(), nullptr);
        // Each runs along the top of the surface below it, the same way.
        const Vector2 d = s.getDirection(STARTV);
        const Vector2 e = s.getChainHead()->getDirection(STARTV);
        EXPECT_NEAR(d.dx * e.dx + d.dy * e.dy, 1.0, 1e-9);
    }
    EXPECT_GT(upper->getArea(), 0.0);

    // A rectangle leaves only its ridge: no section above it.
    std::unique_ptr<roofSec> rectangle(levelSectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0}}, 96.0, kHalfPitch));
    rectangle->prepareSection();
    rectangle->raiseTo(96.0 + 60.0);
    EXPECT_TRUE(rectangle->makeNextLevel(96.0 + 60.0).empty());
}

TEST(RoofSectionLevels, ASurfaceWhoseStopHeightTheLevelReachesTakesItsUpperPitch)
{
    // The same arm under a bar as above: the next level starts at 10.
    for (const double above : {0.05, 0.2}) {
        SCOPED_TRACE(above);
        roofSurf* top = nullptr;
        TwoLevels levels = ellNextLevel([&](roofSurf& surface) {
            top = &surface;
            surface.setStopHeightFine(int32_t(std::lround((10.0 + above) / gFineIncrement)));
            surface.setUpperPitch(1536);
            surface.setSurfFlags(roofSurf::kCornerBreaks);
        });
        ASSERT_NE(levels.upper, nullptr);
        const std::unique_ptr<roofSec>& upper = levels.upper;
        const roofSurf* over = nullptr;
        for (int32_t i = 0; i < upper->numEdges(); ++i) {
            if (upper->surface(i)->getChainHead() == top) {
                over = upper->surface(i);
            }
        }
        ASSERT_NE(over, nullptr);
        if (above < 0.1) {
            EXPECT_NEAR(over->getPitchAngle(), std::atan(0.5) * 180.0 / std::numbers::pi, 1e-9);
            EXPECT_NE(over->getSurfFlags() & roofSurf::kUpperPitchSloped, 0u);
            EXPECT_EQ(over->getSurfFlags() & roofSurf::kCornerBreaks, 0u);
            EXPECT_EQ(over->getUpperPitch(), -1);
            EXPECT_EQ(over->getStopHeightFine(), -1);
        } else {
            EXPECT_EQ(over->getPitchAngle(), 45.0);
            EXPECT_EQ(over->getSurfFlags() & roofSurf::kUpperPitchSloped, 0u);
            EXPECT_EQ(over->getUpperPitch(), 1536);
        }
    }
}

TEST(RoofSectionLevels, ACornerThatReachesAnEdgeSplitsTheNextLevel)
{
    // A bar 100 deep with a notch 30 wide cut 80 into it: the notch's inner
    // corners reach the far side's plane at 10 in (where the 20 left is
    // half the remaining depth), and the level splits in two there.
    std::unique_ptr<roofSec> notched(levelSectionOf(
        {{0, 0}, {0, 100}, {300, 100}, {300, 0}, {165, 0}, {165, 80}, {135, 80}, {135, 0}}, 0.0, 45.0));
    notched->prepareSection();
    double r = -1.0;
    notched->eventFromSideLines(r);
    ASSERT_NEAR(r, 10.0, 1e-9);
    notched->raiseTo(r);
    std::vector<roofSec*> next = notched->makeNextLevel(r);
    std::vector<std::unique_ptr<roofSec>> owned(next.begin(), next.end());
    ASSERT_EQ(owned.size(), 2u);
    for (const auto& piece : owned) {
        EXPECT_GT(piece->getArea(), 0.0);
        EXPECT_GE(piece->numEdges(), 4);
    }
}

TEST(RoofGeneration, OutlinesGiveTheirStraightSkeletonsAsHipsAndRidges)
{
    const double t = std::tan(kHalfPitch * std::numbers::pi / 180.0);
    const std::vector<SkeletonCase> cases = {
        {"rectangle 360 x 240",
         {{0, 0}, {0, 240}, {360, 240}, {360, 0}},
         4,
         {{120, 120, 120 * t}, {240, 120, 120 * t}}},
        {"square", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 4, {{50, 50, 50 * t}}},
        {"L of equal arms 40 wide",
         {{0, 0}, {0, 120}, {40, 120}, {40, 40}, {120, 40}, {120, 0}},
         6,
         {{20, 20, 20 * t}, {20, 100, 20 * t}, {100, 20, 20 * t}, {40, 40, 0.0}}},
        {"T with a stem 40 wide and a bar 80 deep",
         {{0, 0}, {0, 80}, {200, 80}, {200, 0}, {120, 0}, {120, -100}, {80, -100}, {80, 0}},
         8,
         {{100, -80, 20 * t}, {40, 40, 40 * t}, {160, 40, 40 * t}, {100, 20, 20 * t}}},
        {"U with arms 30 wide under a bar 40 deep",
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {70, 0}, {70, 60}, {30, 60}, {30, 0}},
         8,
         {{15, 15, 15 * t}, {85, 15, 15 * t}, {15, 75, 15 * t}, {85, 75, 15 * t}, {20, 80, 20 * t}, {80, 80, 20 * t}}},
        // A tooth narrower than a tenth standing on one side: its end
        // stays, so that its two sides close into a ridge under it and the
        // side it stands on runs on beneath.
        {"a rectangle with a tooth 0.08 wide",
         {{0, 0}, {100, 0}, {100, 60}, {50.04, 60}, {50.04, 80}, {49.96, 80}, {49.96, 60}, {0, 60}},
         8,
         {{50, 79.96, 0.04 * t}, {50, 59.96, 0.04 * t}, {30, 30, 30 * t}, {70, 30, 30 * t}}},
        // The outer columns close at offsets 10 and 10.15: the second event
        // comes 0.075 above the first level, and still counts.
        {"three columns whose outer two close 0.15 apart",
         {{0, 0}, {0, 240}, {20, 240}, {20, 234}, {56, 234}, {56, 246}, {76.3, 246}, {76.3, 0}},
         8,
         {{10, 224, 10 * t},
          {10, 230, 10 * t},
          {66.15, 223.85, 10.15 * t},
          {66.15, 235.85, 10.15 * t},
          {38.15, 38.15, 38.15 * t},
          {38.15, 195.85, 38.15 * t}}},
        // Two columns that close 0.044 apart: when the first has closed,
        // the second's top is 0.089 long, and still closes in a ridge of
        // its own (the nodes are the anchor skeleton's, to 1e-6).
        {"a skyline of four columns whose middle two close 0.044 apart",
         {{0, 0},
          {0, 167.41541065510415},
          {54.033195659581502, 167.41541065510415},
          {54.033195659581502, 204.99616023598122},
          {80.381114029461941, 204.99616023598122},
          {80.381114029461941, 136.17237618699735},
          {108.83549158607951, 136.17237618699735},
          {108.83549158607951, 180.57317594670025},
          {135.27227889057968, 180.57317594670025},
          {135.27227889057968, 0}},
         10,
         {{67.207154844522, 191.822201051041, 13.173959184940 * t},
          {67.207154844522, 154.241451470164, 13.173959184940 * t},
          {122.053885238330, 167.354782294450, 13.218393652250 * t},
          {122.053885238330, 122.953982534747, 13.218393652250 * t},
          {40.190557014731, 127.224853640373, 40.190557014731 * t},
          {40.190557014731, 95.981819172266, 40.190557014731 * t},
          {67.636139445290, 67.636139445290, 67.636139445290 * t},
          {67.636139445290, 68.536236741708, 67.636139445290 * t}}},
        // A skyline of ten columns, two of which close at 29.929 and 29.938
        // in: the second event comes 0.0046 above the first level, and
        // still gets a level of its own (the anchor skeleton's nodes).
        {"a skyline of ten columns two of which close 0.009 apart",
         {
          {0, 0},
          {0, 200.534636640261},
          {21.841685127880609, 200.534636640261},
          {21.841685127880609, 258.16360844884741},
          {45.213636092414127, 258.16360844884741},
          {45.213636092414127, 117.93857052471898},
          {70.721939862304964, 117.93857052471898},
          {70.721939862304964, 223.69545231878021},
          {130.5803964412145, 223.69545231878021},
          {130.5803964412145, 205.03821789035453},
          {188.78824206885704, 205.03821789035453},
          {188.78824206885704, 169.38593174847244},
          {209.08448196489371, 169.38593174847244},
          {209.08448196489371, 181.14746682122689},
          {236.16957357826061, 181.14746682122689},
          {236.16957357826061, 222.2282684264425},
          {257.12251874320344, 222.2282684264425},
          {257.12251874320344, 101.7602787254811},
          {310.67195136527715, 101.7602787254811},
          {310.67195136527715, 203.80532399551956},
          {370.54871024468571, 203.80532399551956},
          {370.54871024468571, 0}},
         22,
         {
          {246.646046160732, 211.751795843971, 10.476472582471 * t},
          {246.646046160732, 170.670994238755, 10.476472582471 * t},
          {33.527660610147, 188.848661157994, 11.685975482267 * t},
          {33.527660610147, 246.477632966581, 11.685975482267 * t},
          {22.606818046207, 177.927818594054, 22.606818046207 * t},
          {22.606818046207, 95.331752478512, 22.606818046207 * t},
          {233.103500354049, 145.366913359318, 24.019018389155 * t},
          {233.103500354049, 157.128448432072, 24.019018389155 * t},
          {100.651168151760, 193.766224029325, 29.929228289455 * t},
          {100.651168151760, 175.108989600900, 29.929228289455 * t},
          {340.610330804981, 173.866944555815, 29.938379439704 * t},
          {340.610330804981, 71.821899285777, 29.938379439704 * t},
          {319.668570881945, 50.880139362741, 50.880139362741 * t},
          {206.242379380463, 50.880139362741, 50.880139362741 * t},
          {58.969285262359, 58.969285262359, 58.969285262359 * t},
          {129.691225124664, 58.969285262359, 58.969285262359 * t},
          {129.755090965581, 110.352780645196, 59.033151103276 * t},
          {129.755090965581, 146.005066787079, 59.033151103276 * t},
          {172.429552868967, 84.692965874236, 84.692965874236 * t},
          {155.414905736541, 84.692965874236, 84.692965874236 * t}}},
    };
    for (const SkeletonCase& c : cases) {
        SCOPED_TRACE(c.name);
        roofMaster master;
        // Turned to run clockwise when given the other way.
        std::vector<Location2> outline = c.outline;
        double twice = 0.0;
        for (size_t i = 0; i < outline.size(); ++i) {
            const Location2& a = outline[i];
            const Location2& b = outline[(i + 1) % outline.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        if (twice > 0.0) {
            std::reverse(outline.begin(), outline.end());
        }
        master.insertSorted(levelSectionOf(outline, 0.0, kHalfPitch));
        std::vector<const roofSurf*> heads;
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
                break;
            }
            processSectionLevel(master, *pending);
            if ((pending->getSecFlags() & roofSec::kRaised) == 0) {
                pending->setSecFlags(roofSec::kRaised);
            }
        }
        std::vector<Location3> all;
        size_t faces = 0;
        for (int32_t i = 0; i < master.getSections().size(); ++i) {
            const roofSec* s = master.getSections().getAt(i);
            for (int32_t k = 0; s != nullptr && k < s->numEdges(); ++k) {
                const roofSurf& surface = *s->surface(k);
                faces += surface.getChainHead() == nullptr ? 1 : 0;
                const std::vector<Location3> p = faceCorners(surface);
                all.insert(all.end(), p.begin(), p.end());
            }
        }
        EXPECT_EQ(faces, c.faces);
        // The faces cover the outline once, and no level keeps an arm that
        // closed (two edges running back along each other).
        double covered = 0.0;
        for (int32_t i = 0; i < master.getSections().size(); ++i) {
            const roofSec* s = master.getSections().getAt(i);
            for (int32_t k = 0; s != nullptr && k < s->numEdges(); ++k) {
                const std::vector<Location3> p = faceCorners(*s->surface(k));
                for (size_t m = 0; m < p.size(); ++m) {
                    const Location3& a = p[m];
                    const Location3& b = p[(m + 1) % p.size()];
                    covered -= 0.5 * (a.x * b.y - b.x * a.y);
                }
                const Vector2 d = s->surface(k)->getDirection(STARTV);
                const Vector2 e = s->surface((k + 1) % s->numEdges())->getDirection(STARTV);
                EXPECT_GT(d.dx * e.dx + d.dy * e.dy, -0.999) << "section " << i << " edge " << k;
            }
        }
        EXPECT_NEAR(covered, std::fabs(0.5 * twice), 1e-6);
        for (const Location3& p : c.skeleton) {
            EXPECT_TRUE(hasPoint(all, p)) << p.x << ", " << p.y << ", " << p.z;
        }
        // No face reaches above the highest skeleton point.
        double top = 0.0;
        for (const Location3& p : c.skeleton) {
            top = std::max(top, p.z);
        }
        for (const Location3& p : all) {
            EXPECT_LE(p.z, top + 1e-6);
        }
    }
}

TEST_F(GeneratedRoof, FourWallsGiveAHipRoofOfFourPlanesAtTheDefaultPitch)
{
    // 30 x 20 ft to the wall centres; the walls are 6 thick, so the roof
    // bears on their outer faces, 366 x 246.
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 4u);
    ASSERT_NEAR(kHalfPitch, 26.565, 0.001);
    double ridge = -1.0;
    int triangles = 0;
    for (Roof* plane : found) {
        EXPECT_NEAR(plane->getPitchAngle(), kHalfPitch, 1e-9);
        triangles += plane->numEdges() == 3 ? 1 : 0;
        const roofSurf* source = plane->getSourceSurface();
        ASSERT_NE(source, nullptr);
        for (int32_t e = 0; e < source->getNumEdges(); ++e) {
            ridge = std::max(ridge, source->edgeSegment(e).getStart().z);
        }
    }
    // Two hip ends and two sides meeting in one ridge, half the outer
    // width in at half a unit up per unit in.
    EXPECT_EQ(triangles, 2);
    const double base = found.front()->getBaseHeight();
    EXPECT_NEAR(ridge - base, 123.0 * 0.5, 1e-6);
    const std::vector<Location3> all = corners(found);
    EXPECT_TRUE(hasPoint(all, {-3 + 123, -3 + 123, ridge}));
    EXPECT_TRUE(hasPoint(all, {363 - 123, -3 + 123, ridge}));

    // A second build replaces the planes of the first.
    EXPECT_EQ(build().size(), 4u);
}

TEST_F(GeneratedRoof, AnLOfUnequalArmsGivesFacesThatCoverTheRoomOnce)
{
    // An arm 120 wide (to the wall centres) on a bar 240 deep: the arm's
    // roof closes first and the bar's faces go on above it.
    loop({{0, 0}, {480, 0}, {480, 240}, {120, 240}, {120, 480}, {0, 480}});
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 6u);
    double area = 0.0;
    double top = 0.0;
    for (Roof* plane : found) {
        area += std::fabs(plane->getArea());
        const roofSurf* source = plane->getSourceSurface();
        ASSERT_NE(source, nullptr);
        for (int32_t e = 0; e < source->getNumEdges(); ++e) {
            top = std::max(top, source->edgeSegment(e).getStart().z - plane->getBaseHeight());
        }
    }
    // The outline of the walls' outer faces (3 out) and the 18 of the eave
    // overhang beyond, in plan: 522 x 282 and 162 x 240 above it.
    EXPECT_NEAR(area, 522.0 * 282.0 + 162.0 * 240.0, 1e-6);
    EXPECT_NEAR(top, 123.0 * 0.5, 1e-6);
}

// Each plane's baseline lies on the outer face of the wall under it, and
// its eave edge the eave overhang of the roof defaults beyond, lowered by
// the overhang's rise at the plane's pitch; the planes meet at their hips.
TEST_F(GeneratedRoof, EachPlaneBearsOnItsWallsOuterFaceAndReachesOutByTheOverhang)
{
    struct Case {
        const char* name;
        std::vector<Location2> centres;
        int16_t overhangSteps;
    };
    for (const Case& c : std::vector<Case>{
             {"rectangle, default overhang", {{0, 0}, {360, 0}, {360, 240}, {0, 240}}, -1},
             {"L, 24 in overhang", {{0, 0}, {480, 0}, {480, 240}, {120, 240}, {120, 480}, {0, 480}}, 24 * 16},
             {"rectangle, no overhang", {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0},
         }) {
        SCOPED_TRACE(c.name);
        RoofHouse fixture;
        const std::vector<Wall*> walls = fixture.loop(c.centres);
        if (c.overhangSteps >= 0) {
            fixture.document.getRoofParms().setLength(1, c.overhangSteps);
        }
        const double overhang = fixture.document.getRoofParms().getLength(1) * gFineIncrement;
        const std::vector<Roof*> found = fixture.build();
        ASSERT_EQ(found.size(), c.centres.size());
        for (Roof* plane : found) {
            const pvector baseline = plane->getBaseline().getPvector();
            const Vector2& d = baseline.getVector();
            // The wall under the baseline: parallel, and its outer face (half
            // its thickness outside its centre line, to the baseline's left)
            // on the baseline's line.
            const Wall* under = nullptr;
            for (const Wall* wall : walls) {
                const pvector& ref = wall->getReferenceLine();
                const Vector2& w = ref.getVector();
                const double across = (baseline.getStart().x - ref.getStart().x) * -d.dy +
                                      (baseline.getStart().y - ref.getStart().y) * d.dx;
                if (std::fabs(w.dx * d.dy - w.dy * d.dx) < 1e-9 &&
                    std::fabs(across - wall->getThickness() / 2.0) < 1e-6) {
                    under = wall;
                }
            }
            ASSERT_NE(under, nullptr) << "a baseline on no wall's outer face, from " << baseline.getStart().x << ","
                                      << baseline.getStart().y;
            // The eave edge: the surface's first edge, parallel to the
            // baseline, the overhang out and its rise down.
            const roofSurf* source = plane->getSourceSurface();
            ASSERT_NE(source, nullptr);
            const segment3& eave = source->edgeSegment(0);
            const double out = (eave.getStart().x - baseline.getStart().x) * -d.dy +
                               (eave.getStart().y - baseline.getStart().y) * d.dx;
            EXPECT_NEAR(out, overhang, 1e-6);
            const double rise = overhang * std::tan(plane->getPitchAngle() * std::numbers::pi / 180.0);
            EXPECT_NEAR(eave.getStart().z, plane->getBaseHeight() - rise, 1e-6);
            EXPECT_NEAR(eave.getOffset().z, 0.0, 1e-9);
            // Every corner of the plane lies on its plane.
            for (int32_t e = 0; e < source->getNumEdges(); ++e) {
                const Location3& p = source->edgeSegment(e).getStart();
                EXPECT_NEAR(plane->getHeightAt(p.x, p.y, 1), p.z, 1e-6);
            }
        }
        // Every corner of one plane is a corner of another: the faces meet
        // at hips, valleys and ridges, the eave corners included.
        const std::vector<Location3> all = fixture.corners(found);
        for (size_t i = 0; i < all.size(); ++i) {
            int same = 0;
            for (size_t j = 0; j < all.size(); ++j) {
                same += j != i && all[i].distanceTo(all[j]) < 1e-6 ? 1 : 0;
            }
            EXPECT_GE(same, 1) << all[i].x << "," << all[i].y << "," << all[i].z;
        }
    }
}

TEST_F(GeneratedRoof, WithTheSectionsKeptThePlansHoldThemAndTheNextRunBuildsFromThem)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    EXPECT_TRUE(build(Document::kRoofQuiet | Document::kRoofSectionsToPlans).empty());
    int kept = 0;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* section = dynamic_cast<roofSec*>(objects.getAt(i))) {
            EXPECT_TRUE(section->isGenerated());
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(build(Document::kRoofQuiet | Document::kRoofFromKeptSections).size(), 4u);
    // The kept section stays in the plan.
    int still = 0;
    for (int32_t i = 0; i < objects.size(); ++i) {
        still += dynamic_cast<roofSec*>(objects.getAt(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(still, 1);
}

TEST(RoofGenerationSpine, WithoutFloorOneNothingIsBuiltAndEachRunSaysSo)
{
    Document document;
    for (int run = 0; run < 3; ++run) {
        ReportWatch watch;
        document.makeAllRoofs(0);
        EXPECT_EQ(watch.countCode(272009002), 1) << "run " << run;
    }
    // A floor missing between others is reported the same way.
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    ReportWatch watch;
    document.makeAllRoofs(Document::kRoofQuiet);
    EXPECT_EQ(watch.countCode(272009002), 1);
}

// The roof planes of one floor (soffits aside).
std::vector<Roof*> planesOnFloor(Document& document, int32_t floor)
{
    std::vector<Roof*> found;
    if (plan* each = document.getFloorPlan(floor)) {
        SparsePtrArray<lobject*>& objects = each->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i)); plane != nullptr && !plane->isSoffit()) {
                found.push_back(plane);
            }
        }
    }
    return found;
}

// The sloped roof area the materials list counts.
double listedRoofArea(Document& document)
{
    matList list;
    RoofEdgeTotals edges;
    std::vector<double> areas;
    std::vector<int16_t> materials;
    roofAreasByMaterial(list, document, edges, areas, materials);
    double total = 0.0;
    for (double area : areas) {
        total += area;
    }
    return total;
}

TEST_F(GeneratedRoof, AFloorUnderAnotherGetsNoRoofOnlyTheTopFloorIsRoofed)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    ASSERT_EQ(build().size(), 4u);
    const double oneFloorArea = listedRoofArea(document);
    ASSERT_GT(oneFloorArea, 0.0);

    // A second floor made from the first: its outer walls copied up.
    document.insertFloor(nullptr, 1, false, 2);
    plan* second = document.getFloorPlan(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getWalls().countObjects(), 4);
    for (uint32_t flags : {uint32_t(Document::kRoofQuiet), uint32_t(0)}) {
        SCOPED_TRACE(flags);
        document.makeAllRoofs(flags);
        EXPECT_EQ(planesOnFloor(document, 1).size(), 0u) << "floor 1 lies under floor 2";
        const std::vector<Roof*> upper = planesOnFloor(document, 2);
        ASSERT_EQ(upper.size(), 4u);
        for (Roof* plane : upper) {
            EXPECT_NEAR(plane->getBaseHeight(), second->getCeilingElevation(), 1e-6);
        }
        EXPECT_NEAR(listedRoofArea(document), oneFloorArea, 1e-6) << "only floor 2's roof is counted";
    }
}

// A ring of walls round a court whose room the user left without a roof:
// the roof covers the ring from the walls' outer faces on both sides, out
// by the overhang, and leaves the court open. The ring is 180 deep at the
// ends of the court and 240 at its sides, so the ends close first, where
// the court's eave corners reach the outer eaves.
TEST_F(GeneratedRoof, ACourtWithoutARoofIsLeftOpenAndTheRingRoundItRoofed)
{
    loop({{0, 0}, {600, 0}, {600, 480}, {0, 480}});
    loop({{240, 180}, {360, 180}, {360, 300}, {240, 300}});
    floor->rebuildRooms(1, Document::kCurrentFileVersion);
    // With the court roofed, one hip roof covers it all.
    ASSERT_EQ(build().size(), 4u);
    room* court = floor->findRoomAt({300, 240}, -1, nullptr);
    ASSERT_NE(court, nullptr);
    court->getRoomPar()->setFlags(court->getRoomPar()->getFlags() | roomParam::kSuppressRoof);
    document.invalidateRooms();
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 8u) << "four planes round the outside, four round the court";
    const double o = document.getRoofParms().getLength(1) * gFineIncrement;
    ASSERT_GT(o, 0.0);
    // The planes' baselines stand on the walls' outer faces at their top.
    const double wallTop = found.front()->getBaseHeight();
    double covered = 0.0;
    for (Roof* plane : found) {
        EXPECT_NEAR(plane->getPitchAngle(), kHalfPitch, 1e-9);
        EXPECT_FALSE(plane->isInside(Location2(300, 240))) << "a plane covers the court";
        const std::vector<Location3> p = faceCorners(*plane->getSourceSurface());
        for (size_t m = 0; m < p.size(); ++m) {
            covered -= 0.5 * (p[m].x * p[(m + 1) % p.size()].y - p[(m + 1) % p.size()].x * p[m].y);
        }
    }
    // The walls are 6 thick: outer faces 606 x 486 and the court 114
    // square, each eave out by the overhang.
    EXPECT_NEAR(covered, (606.0 + 2 * o) * (486.0 + 2 * o) - (114.0 - 2 * o) * (114.0 - 2 * o), 1e-6);
    // Half the depth of an end in from either eave, up half as much.
    const double half = 0.5 * ((183.0 + o) - (-3.0 - o));
    const double z = wallTop - 0.5 * o + 0.5 * half;
    const std::vector<Location3> all = corners(found);
    for (const Location3& node : {Location3(243 + o - half, -3 - o + half, z), Location3(357 - o + half, -3 - o + half, z),
                                  Location3(243 + o - half, 483 + o - half, z),
                                  Location3(357 - o + half, 483 + o - half, z)}) {
        EXPECT_TRUE(hasPoint(all, node)) << node.x << ", " << node.y << ", " << node.z - wallTop;
    }
}

// A court wall's own pitch shapes the plane that rises from it.
TEST_F(GeneratedRoof, ACourtWallsOwnPitchShapesThePlaneRisingFromIt)
{
    loop({{0, 0}, {600, 0}, {600, 480}, {0, 480}});
    const std::vector<Wall*> court = loop({{240, 180}, {360, 180}, {360, 300}, {240, 300}});
    court[0]->setDialogLowerPitch(192);
    floor->rebuildRooms(1, Document::kCurrentFileVersion);
    room* open = floor->findRoomAt({300, 240}, -1, nullptr);
    ASSERT_NE(open, nullptr);
    open->getRoomPar()->setFlags(open->getRoomPar()->getFlags() | roomParam::kSuppressRoof);
    document.invalidateRooms();
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 8u);
    int steep = 0;
    for (Roof* plane : found) {
        const bool isSteep = std::fabs(plane->getPitchAngle() - 45.0) < 1e-9;
        EXPECT_TRUE(isSteep || std::fabs(plane->getPitchAngle() - kHalfPitch) < 1e-9) << plane->getPitchAngle();
        if (isSteep) {
            ++steep;
            // It rises from the court's side of that wall, away from the court.
            const pvector baseline = plane->getBaseline().getPvector();
            EXPECT_NEAR(baseline.getStart().y, baseline.getEndPoint(ENDV).y, 1e-6);
            EXPECT_LT(baseline.getStart().y, 183.0 + 1e-6);
            EXPECT_GT(baseline.getStart().y, 177.0 - 1e-6 - 18.0);
        }
    }
    EXPECT_EQ(steep, 1);
}

// A stairwell (an open-below room whose walls stand free inside the top
// floor's room) makes a super room of its own; the roof of the floor around
// it covers it already, so it gets no roof of its own, nor does the floor
// below it.
TEST_F(GeneratedRoof, AStairwellInTheTopFloorGetsNoRoofOfItsOwn)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    ASSERT_EQ(build().size(), 4u);
    const double oneFloorArea = listedRoofArea(document);
    document.insertFloor(nullptr, 1, false, 2);
    plan* second = document.getFloorPlan(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getWalls().countObjects(), 4);
    floor = second;
    vertices.clear();
    loop({{40, 40}, {100, 40}, {100, 200}, {40, 200}});
    second->rebuildRooms(1, Document::kCurrentFileVersion);
    room* well = room::findAt(*second, Location2(70, 120));
    ASSERT_NE(well, nullptr);
    well->setRoomType(int16_t(RoomType::kOpenBelow));
    document.invalidateRooms();
    document.makeAllRoofs(Document::kRoofQuiet);
    EXPECT_EQ(planesOnFloor(document, 1).size(), 0u) << "floor 1 got a roof under the stairwell";
    EXPECT_EQ(planesOnFloor(document, 2).size(), 4u) << "the stairwell got a roof of its own";
    EXPECT_NEAR(listedRoofArea(document), oneFloorArea, 1e-6) << "the house's roof is counted once";
}

TEST_F(GeneratedRoof, ThePartOfAFloorThatNoFloorCoversKeepsItsRoof)
{
    // Floor 1 twice as long as floor 2 over its west half: the east half
    // lies open to the roof.
    loop({{0, 0}, {720, 0}, {720, 240}, {0, 240}});
    document.insertFloor(nullptr, 2, false, 2);
    plan* first = floor;
    plan* second = document.getFloorPlan(2);
    ASSERT_NE(second, nullptr);
    floor = second;
    vertices.clear();
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    floor = first;
    document.makeAllRoofs(Document::kRoofQuiet);

    EXPECT_EQ(planesOnFloor(document, 2).size(), 4u);
    const std::vector<Roof*> lower = planesOnFloor(document, 1);
    ASSERT_FALSE(lower.empty()) << "the open half of floor 1 is roofed";
    for (Roof* plane : lower) {
        EXPECT_NEAR(plane->getBaseHeight(), first->getCeilingElevation(), 1e-6);
        // Nothing of floor 1's roof reaches in under floor 2, whose
        // outer face stands at 363.
        const roofSurf* source = plane->getSourceSurface();
        ASSERT_NE(source, nullptr);
        for (int32_t e = 0; e < source->getNumEdges(); ++e) {
            EXPECT_GE(source->edgeSegment(e).getStart().x, 363.0 - 1e-6);
        }
    }
}

TEST_F(GeneratedRoof, TwentySectionsInARowThatBuildNoSlopeEndTheBuild)
{
    for (const int idleSections : {19, 20}) {
        SCOPED_TRACE(idleSections);
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            floor->getPicture().deleteObjectAt(i);
        }
        // Walls only, lower than the one sloped section.
        for (int k = 0; k < idleSections; ++k) {
            roofSec* walls = levelSectionOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 10.0 + k, 90.0);
            for (int32_t e = 0; e < walls->numEdges(); ++e) {
                walls->surface(e)->setSurfFlags(roofSurf::kVertical);
            }
            walls->setSecBits(roofSec::kGeneratedSection);
            floor->getPicture().addObject(walls);
        }
        roofSec* sloped = levelSectionOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 100.0, 30.0);
        sloped->setSecBits(roofSec::kGeneratedSection);
        floor->getPicture().addObject(sloped);
        EXPECT_EQ(build(Document::kRoofQuiet | Document::kRoofFromKeptSections).size(), idleSections < 20 ? 4u : 0u);
    }
}

TEST_F(GeneratedRoof, AGeneratedTwinOfAPlaneTheUserEditedGoes)
{
    // The twins are found by the area the planes share, under either polygon
    // algorithm; the plane beside the square shares only an edge with it.
    for (const bool oldBooleans : {false, true}) {
        SCOPED_TRACE(oldBooleans ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(178, oldBooleans);
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            floor->getPicture().deleteObjectAt(i);
        }
        const auto plane = [&](const std::vector<Location2>& corners, double base, uint32_t flags) {
            auto* made = new Roof();
            for (size_t i = 0; i < corners.size(); ++i) {
                made->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
            }
            made->setClosed(true);
            made->recalculate();
            made->getBaseline().setPvector(pvector(corners[0], corners[1]));
            made->setElevation(base);
            made->setPitchAngle(30.0);
            made->setRoofFlags(flags);
            floor->getPicture().addObject(made);
            made->setDocument(document);
            return made;
        };
        const std::vector<Location2> square = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        const std::vector<Location2> half = {{0, 0}, {0, 40}, {100, 40}, {100, 0}};
        const std::vector<Location2> beside = {{0, 0}, {-100, 0}, {-100, 100}, {0, 100}};
        plane(square, 100.0, 0x2000000);
        plane(square, 100.05, 0x1000000);
        Roof* twin = plane(square, 100.05, 0);
        Roof* smaller = plane(half, 100.0, 0);
        Roof* higher = plane(square, 100.2, 0);
        Roof* apart = plane(beside, 100.0, 0);
        document.removeDuplicateRoofPlanes();
        const std::vector<Roof*> left = planes();
        const auto has = [&](const Roof* p) { return std::find(left.begin(), left.end(), p) != left.end(); };
        EXPECT_EQ(left.size(), 4u);
        EXPECT_FALSE(has(twin));
        EXPECT_FALSE(has(smaller));
        EXPECT_TRUE(has(higher));
        EXPECT_TRUE(has(apart));
    }
}

TEST_F(GeneratedRoof, EveryDocumentRebuildReplacesThePlanesOfTheOneBefore)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    const uint16_t flags = Document::kRebuildPlatforms | Document::kRebuildRoofs;
    document.BuildRoofFloorsCeilings(flags, false);
    EXPECT_EQ(planes().size(), 4u);
    document.BuildRoofFloorsCeilings(flags, false);
    EXPECT_EQ(planes().size(), 4u);
    document.getRoofParms().setFlagWord(document.getRoofParms().getFlagWord() | roofParms::kAutoRebuildRoofs);
    document.BuildRoofFloorsCeilings(document.getRebuildFlags(), false);
    EXPECT_EQ(planes().size(), 4u);
    document.BuildRoofFloorsCeilings(flags, false);
    EXPECT_EQ(planes().size(), 4u);
    document.rebuildIfNeeded(nullptr);
    EXPECT_EQ(planes().size(), 4u);
}

TEST_F(GeneratedRoof, WithAutomaticRebuildsTheFirstBuildMakesOneRoof)
{
    document.getRoofParms().setFlagWord(document.getRoofParms().getFlagWord() | roofParms::kAutoRebuildRoofs);
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.BuildRoofFloorsCeilings(Document::kRebuildPlatforms | Document::kRebuildRoofs, false);
    EXPECT_EQ(planes().size(), 4u);
    document.rebuildIfNeeded(nullptr);
    EXPECT_EQ(planes().size(), 4u);
}

TEST_F(GeneratedRoof, PlanesReadBackFromAFileGiveWayToTheirRebuiltTwinsUnlessTheUserEditedThem)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 4u);
    // As read from a file: no plane knows the build that made it. One was
    // moved by the user; a skylight and a plane away from the house were
    // drawn by hand.
    for (Roof* plane : found) {
        plane->setSourceSurface(nullptr);
    }
    found[0]->setRoofFlags(found[0]->getRoofFlags() | 0x1000000);
    // The skylight lies right on a plane, and still stays.
    auto* skylight = new Roof(*found[2]);
    skylight->setSkylight(true);
    floor->getPicture().addObject(skylight);
    auto* elsewhere = new Roof(*found[1]);
    elsewhere->moveBy(Vector2(1000, 0));
    floor->getPicture().addObject(elsewhere);
    const std::vector<Roof*> rebuilt = build();
    // The edited plane stays and its new twin goes as a duplicate; the three
    // others give way to their new twins; the hand-made ones stay.
    ASSERT_EQ(rebuilt.size(), 6u);
    EXPECT_NE(std::find(rebuilt.begin(), rebuilt.end(), found[0]), rebuilt.end());
    EXPECT_NE(std::find(rebuilt.begin(), rebuilt.end(), skylight), rebuilt.end());
    EXPECT_NE(std::find(rebuilt.begin(), rebuilt.end(), elsewhere), rebuilt.end());
    const auto fresh = std::count_if(rebuilt.begin(), rebuilt.end(),
                                     [](const Roof* plane) { return plane->getSourceSurface() != nullptr; });
    EXPECT_EQ(fresh, 3) << "the three unedited planes read back are built anew";
}

// A plan saved with its hip roof and opened again: its planes know no
// build any more. Gables put on the short walls change the roof, and Build
// Roof must leave only the two new planes, not the old hip ends beside them,
// while a plane the user made (a copy moved off the house) stays.
TEST_F(GeneratedRoof, ARebuildOfAReopenedPlanReplacesTheOldPlanesAndKeepsTheUsersOwn)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    const std::vector<Roof*> first = build();
    ASSERT_EQ(first.size(), 4u);
    auto* drawn = new Roof(*first[0]);
    drawn->moveBy(Vector2(2000, 0));
    floor->getPicture().addObject(drawn);
    drawn->setDocument(document);
    EXPECT_TRUE(first[0]->isMadeByRoofBuild());
    EXPECT_FALSE(drawn->isMadeByRoofBuild()) << "a copy is the user's";

    memoryBufferIOStream saved(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    ASSERT_EQ(document.writeToStream(saved), 0);
    saved.seek(0);
    Document reread;
    bool cancelled = false;
    ASSERT_TRUE(reread.readFromStream(saved, cancelled));
    plan* reopened = reread.getFloorPlan(1);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(roof_test::roofPlanesIn(reopened->getPicture()).size(), 5u);

    int32_t gables = 0;
    for (int32_t i = 0; i < reopened->getWalls().size(); ++i) {
        Wall* wall = reopened->getWalls().getAt(i);
        if (wall != nullptr && wall->getLength() < 300) {
            wall->setWallFlags(wall->getWallFlags() | 0x2);
            ++gables;
        }
    }
    ASSERT_EQ(gables, 2);
    reread.makeAllRoofs(Document::kRoofQuiet);
    const std::vector<Roof*> rebuilt = roof_test::roofPlanesIn(reopened->getPicture());
    int32_t fresh = 0;
    int32_t kept = 0;
    for (const Roof* plane : rebuilt) {
        if (plane->getSourceSurface() != nullptr) {
            ++fresh;
        } else if (plane->getBaseline().getStart().x > 1000) {
            ++kept;
        }
    }
    EXPECT_EQ(fresh, 2) << "the gable roof is built";
    EXPECT_EQ(kept, 1) << "the plane the user made stays";
    EXPECT_EQ(rebuilt.size(), 3u) << "no plane of the old hip roof is left";
}

TEST_F(GeneratedRoof, AKeptSectionChangedWhileRoofsRebuildThemselvesBringsTheRebuildBack)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    EXPECT_TRUE(build(Document::kRoofQuiet | Document::kRoofSectionsToPlans).empty());
    roofSec* kept = nullptr;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size() && kept == nullptr; ++i) {
        kept = dynamic_cast<roofSec*>(objects.getAt(i));
    }
    ASSERT_NE(kept, nullptr);
    roofParms& settings = document.getRoofParms();
    for (const bool automatic : {false, true}) {
        settings.setFlagWord(automatic ? settings.getFlagWord() | roofParms::kAutoRebuildRoofs
                                       : settings.getFlagWord() & ~roofParms::kAutoRebuildRoofs);
        document.setRoomsValid();
        document.getGenInfo()->setBuildFlags(document.getGenInfo()->getBuildFlags() | genPlanInfo::kFasciaValid);
        kept->update(0);
        EXPECT_EQ(document.roomsInvalid(), automatic) << automatic;
        EXPECT_EQ(document.fasciaInvalid(), automatic) << automatic;
    }
    // A section of the roof builder, in no plan, changes nothing.
    roofSec loose;
    document.setRoomsValid();
    loose.update(0);
    EXPECT_FALSE(document.roomsInvalid());
}

// Full Gable Wall on the two short walls: the roof is two planes meeting
// at a ridge over the middle, running from rake to rake: the gable walls'
// outer faces and the gable overhang beyond them.
TEST_F(GeneratedRoof, FullGableWallsOnTheShortWallsGiveTwoPlanesAndARidgeFromRakeToRake)
{
    const std::vector<Wall*> walls = loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    walls[1]->setWallFlags(walls[1]->getWallFlags() | 0x2);
    walls[3]->setWallFlags(walls[3]->getWallFlags() | 0x2);
    document.getRoofParms().setLength(5, 12 * 16);
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 2u);
    // The eaves 18 out and 9 down; the rakes 12 past the gables' outer faces.
    const double rake = 3 + 12;
    for (Roof* plane : found) {
        EXPECT_NEAR(plane->getPitchAngle(), kHalfPitch, 1e-9);
        EXPECT_EQ(plane->numEdges(), 4);
    }
    const std::vector<Location3> all = corners(found);
    ASSERT_EQ(all.size(), 8u);
    const double base = found.front()->getBaseHeight();
    for (const Location3& p : std::vector<Location3>{{-rake, -21, base - 9},
                                                     {360 + rake, -21, base - 9},
                                                     {-rake, 261, base - 9},
                                                     {360 + rake, 261, base - 9},
                                                     {-rake, 120, base + 61.5},
                                                     {360 + rake, 120, base + 61.5}}) {
        EXPECT_TRUE(hasPoint(all, p)) << p.x << "," << p.y << "," << p.z - base;
    }
    // Without the gables the same walls give a hip roof.
    walls[1]->setWallFlags(walls[1]->getWallFlags() & ~0x2u);
    walls[3]->setWallFlags(walls[3]->getWallFlags() & ~0x2u);
    EXPECT_EQ(build().size(), 4u);
}

// Full Gable Wall on the left wall of a 30 x 20 ft house with a shed to
// its left: the two long slopes run out over the gable wall to rakes the
// gable overhang (18) past its outer face, unless the shed stands in that
// overhang; then they end at the wall's face. The gable's own section edge
// moves out with them.
TEST(GeneratedGableRoof, AGableWallsRakesReachOutByTheGableOverhangUnlessAnotherRoofIsInTheWay)
{
    UnitSystemGuard units(false);
    struct Case {
        double shedWall;
        double rake;
    };
    // The shed's right wall centre 12 left of the house's (faces 6 apart),
    // then 120 left of it.
    for (const Case c : {Case{-12.0, -3.0}, Case{-120.0, -21.0}}) {
        SCOPED_TRACE(c.shedWall);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        walls[3]->setWallFlags(walls[3]->getWallFlags() | 0x2);
        house.loop({{c.shedWall - 120, 60}, {c.shedWall, 60}, {c.shedWall, 180}, {c.shedWall - 120, 180}});
        const std::vector<Roof*> found = house.build();
        // The house's planes reach past x = 100; the shed's do not.
        std::vector<Roof*> ours;
        for (Roof* plane : found) {
            const std::vector<Location3> c2 = house.corners({plane});
            if (std::any_of(c2.begin(), c2.end(), [](const Location3& p) { return p.x > 100.0; })) {
                ours.push_back(plane);
            }
        }
        ASSERT_EQ(ours.size(), 3u);
        double left = 1e9;
        int reachLeft = 0;
        for (Roof* plane : ours) {
            double own = 1e9;
            for (const Location3& p : house.corners({plane})) {
                own = std::min(own, p.x);
            }
            reachLeft += std::fabs(own - c.rake) < 1e-6 ? 1 : 0;
            left = std::min(left, own);
        }
        EXPECT_NEAR(left, c.rake, 1e-6);
        // Both long slopes end there; the hip is at the far end.
        EXPECT_EQ(reachLeft, 2);
        // The gable edge of the house's section lies on the rake line too.
        const roofMaster* master = house.document.getRoofParms().getRoofMaster();
        ASSERT_NE(master, nullptr);
        int gables = 0;
        for (roofSec* section : const_cast<roofMaster*>(master)->presentSections()) {
            for (int32_t i = 0; i < section->numEdges(); ++i) {
                const roofSurf* e = section->surfaceOrNull(i);
                if (e != nullptr && e->isVertical() && (e->getSurfFlags() & roofSurf::kCornerBreaks) != 0) {
                    ++gables;
                    EXPECT_NEAR(e->getPvector().getStart().x, c.rake, 1e-6);
                    EXPECT_EQ((e->getSurfFlags() & roofSurf::kMovedOutAsGable) != 0, c.rake < -3.0);
                }
            }
        }
        EXPECT_EQ(gables, 1);
    }
}

// A gable line drawn along a wall gives the roof the gable that "Full Gable
// Wall" on that wall gives.
TEST_F(GeneratedRoof, AGableLineAlongAWallGivesTheGableThatFullGableWallGives)
{
    const std::vector<Wall*> walls = loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    walls[1]->setWallFlags(walls[1]->getWallFlags() | 0x2);
    std::vector<Location3> byWall = corners(build());
    walls[1]->setWallFlags(walls[1]->getWallFlags() & ~0x2u);
    ASSERT_EQ(build().size(), 4u);

    // On the wall's centre line, 3 inside its outer face.
    auto* line = new Line(pvector(Location2(360, 0), Location2(360, 240)));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
    floor->getPicture().addObject(line);
    const std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 3u);
    const std::vector<Location3> byLine = corners(found);
    ASSERT_EQ(byLine.size(), byWall.size());
    for (const Location3& p : byWall) {
        EXPECT_TRUE(hasPoint(byLine, p)) << p.x << "," << p.y << "," << p.z;
    }
}

// A wall's own pitch reaches the plane over it only.
TEST_F(GeneratedRoof, AWallsOwnPitchShapesThePlaneOverIt)
{
    const std::vector<Wall*> walls = loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    walls[0]->setDialogLowerPitch(192);
    std::vector<Roof*> found = build();
    ASSERT_EQ(found.size(), 4u);
    // The steeper plane starts out from the wall face (y = -3) by as much
    // as its fascia would otherwise hang below the others': the overhang
    // less the default eave's drop over its own slope.
    const roofParms& defaults = document.getRoofParms();
    const double overhang = defaults.getLength(1) * gFineIncrement;
    const double outward = overhang - overhang * defaults.getPitch() / 1.0;
    ASSERT_GT(outward, 0.0);
    int steep = 0;
    for (Roof* plane : found) {
        const pvector baseline = plane->getBaseline().getPvector();
        const double line = -3.0 - outward;
        const bool overFirst = std::fabs(baseline.getStart().y - line) < 1e-6 &&
                               std::fabs(baseline.getEndPoint(ENDV).y - line) < 1e-6;
        EXPECT_NEAR(plane->getPitchAngle(), overFirst ? 45.0 : kHalfPitch, 1e-9);
        steep += overFirst ? 1 : 0;
    }
    EXPECT_EQ(steep, 1);
    // Every plane's eave, overhang and all, ends at one fascia height.
    std::vector<double> fascias;
    for (Roof* plane : found) {
        ASSERT_NE(plane->getSourceSurface(), nullptr);
        const std::vector<Location3> c = faceCorners(*plane->getSourceSurface());
        double lowest = c.empty() ? 0.0 : c.front().z;
        for (const Location3& p : c) {
            lowest = std::min(lowest, p.z);
        }
        fascias.push_back(lowest);
    }
    for (const double f : fascias) {
        EXPECT_NEAR(f, fascias.front(), 1e-6);
    }
}

// A notch in the walls narrower than the least alcove size (3 ft by
// default) leaves the roof as over the plain rectangle: four planes; a
// notch 4 ft wide is followed by the roof. Both are deeper than half their
// width, so that no eave bridges them.
TEST(GeneratedRoofAlcoves, ANotchNarrowerThanTheLeastAlcoveIsRoofedOver)
{
    UnitSystemGuard units(false);
    struct Case {
        double width;
        bool filled;
    };
    for (const Case c : {Case{24.0, true}, Case{48.0, false}}) {
        SCOPED_TRACE(c.width);
        RoofHouse house;
        const double l = 180.0 + c.width / 2;
        const double r = 180.0 - c.width / 2;
        house.loop({{0, 0}, {r, 0}, {r, 30}, {l, 30}, {l, 0}, {360, 0}, {360, 240}, {0, 240}});
        const std::vector<Roof*> found = house.build();
        if (c.filled) {
            EXPECT_EQ(found.size(), 4u);
        } else {
            EXPECT_GT(found.size(), 4u);
        }
    }
}

// A gable over a low front door: the house keeps its roof, and a small
// gable roof of its own stands over the door, its eaves as far below the
// house's as the door's top is below the ceiling, its ridge under the
// house's eave (a door whose marker crosses the join of two wall pieces
// gets one gable).
TEST(GeneratedGableRoof, AGableOverTheFrontDoorGivesItASmallGableRoofBelowTheEaves)
{
    UnitSystemGuard units(false);
    const DoorGableCase cases[] = {
        {60.0, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
        {64.0, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
        // The marker from 155 to 215, the walls joined at 200.
        {60.0, 185.0, {{0, 0}, {200, 0}, {360, 0}, {360, 240}, {0, 240}}},
    };
    for (const DoorGableCase& k : cases) {
        const double doorTop = k.doorTop;
        SCOPED_TRACE(testing::Message() << doorTop << " " << k.corners.size());
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop(k.corners);
        const std::vector<Location3> plain = house.corners(house.build());
        ASSERT_EQ(house.planes().size(), 4u);
        door* front = placeGabledDoor(house, *walls[0], k);
        ASSERT_TRUE(front->setGableOverOpening(2));
        double floor = 0.0;
        double ceiling = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        front->getRoomHeightLimits(floor, ceiling, bottom, top);
        ASSERT_NEAR(top, doorTop, 1e-9);
        ASSERT_NEAR(ceiling, 97.125, 1e-9);

        const std::vector<Roof*> found = house.build();
        ASSERT_EQ(found.size(), 6u);
        EXPECT_EQ(RoofHouse::clash(found), "");
        std::vector<Roof*> gable;
        std::vector<Roof*> main;
        for (Roof* plane : found) {
            const std::vector<Location3> c = house.corners({plane});
            const bool out = std::all_of(c.begin(), c.end(), [](const Location3& p) { return p.y < -2.0; });
            (out ? gable : main).push_back(plane);
        }
        // The house's roof is the one it had without the gable.
        const std::vector<Location3> kept = house.corners(main);
        ASSERT_EQ(kept.size(), plain.size());
        for (const Location3& p : plain) {
            EXPECT_TRUE(hasPoint(kept, p)) << p.x << "," << p.y << "," << p.z;
        }
        // The gable roof: 60 wide (the door and a foot each side), 30 deep
        // from the wall's face (y = -3). Its baseline is the ceiling's
        // height less the height from the door's top to the ceiling: the
        // door's top; its ridge, over the door's middle, rises half the
        // width at six in twelve; its eaves hang the 18 in overhang out and
        // 9 lower, its gable end the 18 in gable overhang out from its front.
        ASSERT_EQ(gable.size(), 2u);
        for (Roof* plane : gable) {
            const std::vector<Location3> c = house.corners({plane});
            ASSERT_EQ(c.size(), 4u);
            const double x = k.doorAt;
            const double side = c[0].x > x ? 1.0 : -1.0;
            for (const Location3& expected :
                 {Location3(x + side * 48.0, -3.0, doorTop - 9.0), Location3(x + side * 48.0, -51.0, doorTop - 9.0),
                  Location3(x, -51.0, doorTop + 15.0), Location3(x, -3.0, doorTop + 15.0)}) {
                EXPECT_TRUE(hasPoint(c, expected)) << expected.x << "," << expected.y << "," << expected.z;
            }
        }
        // The door's marker gone, the next build has the house's roof alone.
        ASSERT_TRUE(front->setGableOverOpening(1));
        EXPECT_EQ(house.build().size(), 4u);
    }
}

// A door so high that a small gable over it at the roof's pitch would
// rise into the house's eave (its ridge at the top + 15, the eave's
// underside about 82): the gable keeps its own roof, its eaves and width,
// at the steepest pitch that brings its ridge's covering down to the
// eave's underside where the eave ends (y = -21); when even half a degree
// is too steep (top 81.5), it bears that much lower, by less than its
// rafters' depth (5.5). Nothing of one plane lies in another; the house
// keeps its roof.
TEST(GeneratedGableRoof, AGableTooSteepForTheEaveOverItHasItsRidgeBroughtDownUnderTheEave)
{
    UnitSystemGuard units(false);
    const DoorGableCase cases[] = {
        {80.0, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
        {80.0, 185.0, {{0, 0}, {200, 0}, {360, 0}, {360, 240}, {0, 240}}},
        // The ridge (85) under the eave's plane (88.125) but in its rafters.
        {70.0, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
        {81.5, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
    };
    for (const DoorGableCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.doorTop << " " << k.corners.size());
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop(k.corners);
        const std::vector<Location3> plain = house.corners(house.build());
        ASSERT_EQ(house.planes().size(), 4u);
        door* front = placeGabledDoor(house, *walls[0], k);
        ASSERT_TRUE(front->setGableOverOpening(2));

        const std::vector<Roof*> found = house.build();
        ASSERT_EQ(found.size(), 6u);
        EXPECT_EQ(RoofHouse::clash(found), "");
        const std::vector<Roof*> gable =
            house.planesOutside(found, [](const Location3& p) { return p.y < -2.0; }, plain);
        ASSERT_EQ(gable.size(), 2u);
        Roof* eave = nullptr;
        for (Roof* plane : found) {
            if (std::find(gable.begin(), gable.end(), plane) == gable.end() &&
                plane->getHeightAt(k.doorAt, 0.0, Roof::kReferenceSurface) < 100.0) {
                eave = plane;
            }
        }
        ASSERT_NE(eave, nullptr);
        const double x = k.doorAt;
        for (Roof* plane : gable) {
            const double pitch = plane->getPitchAngle();
            EXPECT_GT(pitch, 0.5 - 1e-9);
            EXPECT_LT(pitch, kHalfPitch - 1.0);
            const double base = plane->getBaseHeight();
            if (k.doorTop < 81.0) {
                EXPECT_GT(pitch, 0.5 + 1e-3);
                EXPECT_NEAR(base, k.doorTop, 1e-6);
            } else {
                EXPECT_NEAR(pitch, 0.5, 1e-9);
                EXPECT_LT(base, k.doorTop - 1e-3);
                EXPECT_GT(base, k.doorTop - 5.5);
            }
            const double rise = std::tan(pitch * std::numbers::pi / 180.0);
            const std::vector<Location3> c = house.corners({plane});
            const double side = sideOfRidge(c, x);
            for (const Location3& expected :
                 {Location3(x + side * 48.0, -3.0, base - 18.0 * rise), Location3(x + side * 48.0, -51.0, base - 18.0 * rise),
                  Location3(x, -51.0, base + 30.0 * rise), Location3(x, -3.0, base + 30.0 * rise)}) {
                EXPECT_TRUE(hasPoint(c, expected, 1e-6)) << expected.x << "," << expected.y << "," << expected.z;
            }
            // Its ridge's covering just under the eave's rafters where the
            // eave ends.
            const double gap = eave->getHeightAt(x, -20.999, Roof::kBottomOfRafters) -
                               plane->getHeightAt(x, -20.999, Roof::kTopOfCovering);
            EXPECT_GE(gap, -1e-6);
            EXPECT_LT(gap, 0.01);
        }
        ASSERT_TRUE(front->setGableOverOpening(1));
        EXPECT_EQ(house.build().size(), 4u);
    }
}

// A door that reaches so near the ceiling that no small gable over it
// finds room under the house's eave: the gable bears at the house's own
// height and is part of its roof, its ridge running back from its front,
// 18 past the 30-deep outline, to where it meets the front slope, its
// valleys starting on the eave's line 48 either side of the door. Nothing
// of one plane lies in another.
TEST(GeneratedGableRoof, AGableWithNoRoomUnderTheEaveOverItBecomesPartOfTheHousesRoof)
{
    UnitSystemGuard units(false);
    const DoorGableCase cases[] = {
        {97.125, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}},
        {90.0, 185.0, {{0, 0}, {200, 0}, {360, 0}, {360, 240}, {0, 240}}},
        // The house's ridge then runs on to the gable's rake.
        {97.125, 180.0, {{0, 0}, {360, 0}, {360, 240}, {0, 240}}, true},
    };
    for (const DoorGableCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.doorTop << " " << k.corners.size() << " " << k.gableWall);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop(k.corners);
        if (k.gableWall) {
            walls.back()->setWallFlags(walls.back()->getWallFlags() | 0x2);
        }
        const size_t plainPlanes = house.build().size();
        ASSERT_EQ(plainPlanes, k.gableWall ? 3u : 4u);
        door* front = placeGabledDoor(house, *walls[0], k);
        ASSERT_TRUE(front->setGableOverOpening(2));

        const std::vector<Roof*> found = house.build();
        EXPECT_EQ(RoofHouse::clash(found), "");
        const double x = k.doorAt;
        const double eave = 97.125 - 9.0;
        const double ridge = 97.125 + 15.0;
        std::vector<Roof*> gable;
        for (Roof* plane : found) {
            const std::vector<Location3> c = house.corners({plane});
            if (std::any_of(c.begin(), c.end(), [](const Location3& p) { return p.y < -22.0; })) {
                gable.push_back(plane);
            }
        }
        ASSERT_EQ(gable.size(), 2u);
        for (Roof* plane : gable) {
            const std::vector<Location3> c = house.corners({plane});
            const double side = sideOfRidge(c, x);
            for (const Location3& expected : {Location3(x + side * 48.0, -21.0, eave), Location3(x + side * 48.0, -51.0, eave),
                                              Location3(x, -51.0, ridge), Location3(x, 27.0, ridge)}) {
                EXPECT_TRUE(hasPoint(c, expected)) << expected.x << "," << expected.y << "," << expected.z;
            }
        }
        // The house's eave corners and ridge stay where they were.
        const std::vector<Location3> all = house.corners(found);
        const double ridgeFrom = k.gableWall ? -21.0 : 120.0;
        for (const Location3& p : {Location3(-21, -21, eave), Location3(381, -21, eave), Location3(ridgeFrom, 120, 158.625),
                                   Location3(240, 120, 158.625), Location3(-21, 261, eave), Location3(381, 261, eave)}) {
            EXPECT_TRUE(hasPoint(all, p)) << p.x << "," << p.y << "," << p.z;
        }
        ASSERT_TRUE(front->setGableOverOpening(1));
        EXPECT_EQ(house.build().size(), plainPlanes);
    }
}


namespace {

// A bump-out window placed by its tool (342 a bay, 344 a bow) at the point
// of the wall and listed by it, its top at top; null when the tool makes
// none.
BumpOutWindow* placeUnit(Wall& wall, const Location2& at, int32_t tool, double top)
{
    std::unique_ptr<opening> made(wall.createOpening(at, 0, tool, nullptr, nullptr, false));
    auto* unit = dynamic_cast<BumpOutWindow*>(made.get());
    if (unit == nullptr) {
        return nullptr;
    }
    wall.addOpening(made.release(), 0, true);
    wall.update(Wall::kUpdateInPlan);
    unit->setTopHeight(int32_t(std::lround(top * 16.0)));
    unit->updateWallHeights();
    return unit;
}

} // namespace

// A 30 x 20 ft house with a bay window (45-degree sides, 50 wide, its
// walls' centre lines 12 out) in the middle of its front wall (y = 0, 6
// thick, its outer face at y = -3). Under the ceiling (97.125) the bay gets
// a small roof of three hipped planes of its own on its small walls, which
// stand a third of a foot over its top; the house keeps its four planes.
// As tall as the room, or so tall that its own roof would rise through the
// house's eave (top 90: the roof would reach 100 at the wall, the eave's
// underside 91), the house's front slope is carried on down over the bay
// in one plane of its own; the bay's small walls then come down to its
// underside. No plane lies in another.
TEST(GeneratedBayRoof, ABayGetsASmallRoofOfItsOwnOrTheEaveCarriedDownOverIt)
{
    UnitSystemGuard units(false);
    for (const double bayTop : {80.0, 90.0, 97.125}) {
        SCOPED_TRACE(bayTop);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        const std::vector<Location3> plain = house.corners(house.build());
        ASSERT_EQ(house.planes().size(), 4u);
        auto* bay = dynamic_cast<bayWindow*>(placeUnit(*walls[0], Location2(180.0, 0.0), 342, bayTop));
        ASSERT_NE(bay, nullptr);
        ASSERT_NEAR(bay->getWidth(), 50.0, 1e-9);
        ASSERT_NEAR(bay->getDepth(), 12.0, 1e-9);

        ReportWatch watch;
        const std::vector<Roof*> found = house.build();
        EXPECT_TRUE(watch.added().empty());
        EXPECT_EQ(RoofHouse::clash(found), "");
        const std::vector<Roof*> over =
            house.planesOutside(found, [](const Location3& p) { return p.y < -2.0; }, plain);
        std::vector<Location3> corners = house.corners(over);
        if (bayTop < 85.0) {
            // Three planes: the front and two hips, bearing at 84 on the
            // bay's outer faces, the eaves 18 out and 9 lower, the hips
            // meeting the wall's face 12 higher than the front's eave line.
            ASSERT_EQ(over.size(), 3u);
            const double base = bayTop + 4.0;
            for (const Location3& p : corners) {
                EXPECT_TRUE(std::fabs(p.z - (base - 9.0)) < 1e-6 || (std::fabs(p.y + 3.0) < 1e-6 && p.z > base))
                    << p.x << "," << p.y << "," << p.z;
            }
            // The front's outer face runs 13 either side of the middle, its
            // 45-degree sides meet the wall's face 25 out: the eaves follow
            // them all round, mitred at the corners, the hips meeting the
            // wall's face 12 x sqrt 2 in from the sides (each side alike).
            const double mitre = 18.0 * std::tan(std::numbers::pi / 8.0);
            for (const double side : {-1.0, 1.0}) {
                EXPECT_TRUE(hasPoint(corners, Location3(180.0 + side * (13.0 + mitre), -33.0, base - 9.0), 1e-5));
                EXPECT_TRUE(
                    hasPoint(corners, Location3(180.0 + side * (25.0 + 18.0 * std::sqrt(2.0)), -3.0, base - 9.0), 1e-5));
                EXPECT_TRUE(
                    hasPoint(corners, Location3(180.0 + side * (25.0 - 12.0 * std::sqrt(2.0)), -3.0, base + 6.0), 1e-5));
            }
            // The small walls keep their tops: no roof comes down on them.
            for (int element = 0; element < bay->getElementCount(); ++element) {
                const Wall* small = bay->getSideWall(element);
                for (const int16_t end : {int16_t(0), int16_t(1)}) {
                    bool failed = false;
                    EXPECT_NEAR(small->getHeightAt(small->getEndPoint(end), 1, 0, failed), base, 1e-6);
                }
            }
        } else {
            // One plane in the house's front slope, from the house's eave
            // on to 18 past the bay's front.
            ASSERT_EQ(over.size(), 1u);
            for (const Location3& p : corners) {
                EXPECT_NEAR(p.z, 97.125 - (-3.0 - p.y) * 0.5, 1e-6) << p.x << "," << p.y;
            }
            EXPECT_NEAR(std::min_element(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.y < b.y; })->y,
                        -33.0, 1e-6);
            // The small walls' tops come down to its underside; a roof less
            // than two inches under their top leaves it (they stand into its
            // rafters, not through it).
            const double reach = bayTop > 96.0 ? 1e-6 : 2.0;
            bay->updateWallHeights();
            for (int element = 0; element < bay->getElementCount(); ++element) {
                const Wall* small = bay->getSideWall(element);
                for (const int16_t end : {int16_t(0), int16_t(1)}) {
                    const Location2 at = small->getEndPoint(end);
                    bool failed = false;
                    EXPECT_NEAR(small->getHeightAt(at, 1, 0, failed),
                                over[0]->getHeightAt(at.x, at.y, Roof::kBottomOfRafters), reach)
                        << element << " end " << end;
                }
            }
        }
        // The bay taken out, the next build has the house's roof alone.
        walls[0]->deleteOpening(bay);
        EXPECT_EQ(house.build().size(), 4u);
    }
}

// The same house with its right wall (x = 360, outer face 363) a "Full
// Gable Wall" and a bay as tall as the room in its middle: no slope comes
// down to that wall to carry on over the bay, so the bay gets a small
// roof of three hipped planes of its own, bearing at the ceiling on its
// outer faces, and the house keeps its roof of two slopes and a hip.
TEST(GeneratedBayRoof, ABayAsTallAsTheRoomUnderAGableEndGetsASmallRoofOfItsOwn)
{
    UnitSystemGuard units(false);
    RoofHouse house;
    const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    walls[1]->setWallFlags(walls[1]->getWallFlags() | 0x2);
    const std::vector<Location3> plain = house.corners(house.build());
    ASSERT_EQ(house.planes().size(), 3u);
    auto* bay = dynamic_cast<bayWindow*>(placeUnit(*walls[1], Location2(360.0, 120.0), 342, 97.125));
    ASSERT_NE(bay, nullptr);
    ASSERT_GT(bay->getSideWall(bayWindow::CENTRAL)->getEndPoint(0).x, 365.0) << "the bay stands inside";

    const std::vector<Roof*> found = house.build();
    ASSERT_EQ(found.size(), 6u);
    const std::vector<Roof*> over = house.planesOutside(found, [](const Location3& p) { return p.x > 362.0; }, plain);
    // The bay's front's outer face at x = 375: the eaves 18 out and 9 under
    // the ceiling, the hips meeting the wall's face 6 over it.
    ASSERT_EQ(over.size(), 3u);
    for (const Location3& p : house.corners(over)) {
        EXPECT_TRUE(std::fabs(p.z - 88.125) < 1e-6 || (std::fabs(p.x - 363.0) < 1e-6 && p.z > 97.125))
            << p.x << "," << p.y << "," << p.z;
    }
    // Mitred round its 45-degree sides, each side alike.
    const double mitre = 18.0 * std::tan(std::numbers::pi / 8.0);
    for (const double side : {-1.0, 1.0}) {
        EXPECT_TRUE(hasPoint(house.corners(over), Location3(393.0, 120.0 + side * (13.0 + mitre), 88.125), 1e-5));
        EXPECT_TRUE(
            hasPoint(house.corners(over), Location3(363.0, 120.0 + side * (25.0 + 18.0 * std::sqrt(2.0)), 88.125), 1e-5));
        EXPECT_TRUE(
            hasPoint(house.corners(over), Location3(363.0, 120.0 + side * (25.0 - 12.0 * std::sqrt(2.0)), 103.125), 1e-5));
    }
}

// The same house with a bow window of five sections in its front wall.
// Under the ceiling it gets a small roof of five planes, one over each
// section, their eaves 18 out and 9 under its small walls' tops (84),
// none reaching back past the wall's face; the house keeps its roof. As
// tall as the room it stands wholly under the house's eave overhang
// (11.5 deep against 18), which covers it: no plane of its own, none lying
// in the house's.
TEST(GeneratedBayRoof, ABowGetsAPlaneOverEachOfItsSections)
{
    UnitSystemGuard units(false);
    for (const double bowTop : {80.0, 97.125}) {
        SCOPED_TRACE(bowTop);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        const std::vector<Location3> plain = house.corners(house.build());
        BumpOutWindow* bow = placeUnit(*walls[0], Location2(180.0, 0.0), 344, bowTop);
        ASSERT_NE(bow, nullptr);
        ASSERT_EQ(bow->getWalls().size(), 5u);

        const std::vector<Roof*> found = house.build();
        EXPECT_EQ(RoofHouse::clash(found), "");
        const std::vector<Roof*> over =
            house.planesOutside(found, [](const Location3& p) { return p.y < -2.0; }, plain);
        if (bowTop > 96.0) {
            EXPECT_EQ(over.size(), 0u);
            continue;
        }
        ASSERT_EQ(over.size(), 5u);
        std::vector<double> eaveAngles;
        for (Roof* plane : over) {
            std::vector<Location3> eave;
            for (const Location3& p : house.corners({plane})) {
                EXPECT_LT(p.y, -3.0 + 1e-6) << p.x << "," << p.y << "," << p.z;
                EXPECT_GT(p.y, -33.0) << p.x << "," << p.y << "," << p.z;
                EXPECT_LT(p.z, 84.0 + 6.0) << p.x << "," << p.y << "," << p.z;
                if (std::fabs(p.z - 75.0) < 1e-6) {
                    eave.push_back(p);
                }
            }
            ASSERT_EQ(eave.size(), 2u);
            eaveAngles.push_back(std::atan2(std::fabs(eave[1].y - eave[0].y), std::fabs(eave[1].x - eave[0].x)));
        }
        // Five sections, five ways their eaves run (the middle level, the
        // others turned further round a pair at a time).
        std::sort(eaveAngles.begin(), eaveAngles.end());
        EXPECT_NEAR(eaveAngles[0], 0.0, 1e-6);
        EXPECT_NEAR(eaveAngles[1], eaveAngles[2], 1e-6);
        EXPECT_NEAR(eaveAngles[3], eaveAngles[4], 1e-6);
        EXPECT_GT(eaveAngles[1], 0.1);
        EXPECT_GT(eaveAngles[3], eaveAngles[1] + 0.1);
    }
}

namespace {

// The small roof of a bay under the ceiling (top 80, 50 wide, 45-degree
// sides) at x = at in the front wall (outer face y = -3) of a house whose
// planes were plain before: three hipped planes outside the face, their
// eaves 18 out at 75 and mitred round the bay, the hips meeting the wall's
// face over 84, every point of the bay's outline (half a unit in from its
// sides) under one of them, and none lying in another plane; the house's
// planes as they were.
void expectBaysOwnSmallRoof(RoofHouse& house, const std::vector<Roof*>& found, const std::vector<Location3>& plain,
                            const bayWindow& bay, double at)
{
    const std::vector<Roof*> over = house.planesOutside(found, [](const Location3& p) { return p.y < -2.0; }, plain);
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(RoofHouse::clash(found, over), "");
    const std::vector<Location3> corners = house.corners(over);
    for (const Location3& p : corners) {
        EXPECT_TRUE(std::fabs(p.z - 75.0) < 1e-6 || (std::fabs(p.y + 3.0) < 1e-6 && p.z > 84.0))
            << p.x << "," << p.y << "," << p.z;
    }
    const double mitre = 18.0 * std::tan(std::numbers::pi / 8.0);
    for (const double side : {-1.0, 1.0}) {
        EXPECT_TRUE(hasPoint(corners, Location3(at + side * (13.0 + mitre), -33.0, 75.0), 1e-5));
        EXPECT_TRUE(hasPoint(corners, Location3(at + side * (25.0 + 18.0 * std::sqrt(2.0)), -3.0, 75.0), 1e-5));
    }
    const std::vector<Location2> outline = bay.getOuterOutline(Location2(0, -3), Vector2(1.0, 0.0, 1.0));
    ASSERT_GE(outline.size(), 4u);
    const auto inside = [&](const Location2& q) {
        const size_t n = outline.size();
        double turn = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Location2& a = outline[i];
            const Location2& b = outline[(i + 1) % n];
            const double cross = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / a.distanceTo(b);
            if (std::fabs(cross) < 0.5 || (turn != 0.0 && cross * turn < 0.0)) {
                return false;
            }
            turn = cross;
        }
        return true;
    };
    int sampled = 0;
    for (double x = at - 30.0; x <= at + 30.0; x += 1.0) {
        for (double y = -20.5; y < -3.0; y += 1.0) {
            if (!inside(Location2(x, y))) {
                continue;
            }
            ++sampled;
            EXPECT_TRUE(std::any_of(over.begin(), over.end(),
                                    [&](const Roof* plane) { return plane->isInside(Location2(x, y)); }))
                << x << "," << y;
        }
    }
    EXPECT_GT(sampled, 300);
}

} // namespace

// The 30 x 20 ft house (walls 108 high) with a wall across it at x = 180
// and its two rooms at ceilings of 108 and 120: each room has a roof of
// its own, the right one's front edge ending at the wall's far face
// (x = 177), the left one's at 183. A bay under the ceiling in the room at
// 108, placed across that wall (where both edges hold its middle) or
// beside it, so that its outline reaches past the end of one of the two
// edges, gets one small roof over its whole outline, as one in the middle
// of a wall does.
TEST(GeneratedBayRoof, ABayAcrossTheWallBetweenTwoRoofsGetsOneSmallRoofOverItsWholeOutline)
{
    UnitSystemGuard units(false);
    struct Case {
        double at;
        double leftCeiling;
        double rightCeiling;
    };
    for (const Case& c : {Case{180.0, 120.0, 108.0}, Case{200.0, 120.0, 108.0}, Case{160.0, 108.0, 120.0}}) {
        SCOPED_TRACE(c.at);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        std::vector<Wall*> all = walls;
        all.push_back(house.wall({180, 0}, {180, 240}));
        for (Wall* wall : all) {
            testing_support::setWallHeights(*wall, 0.0, 108.0);
        }
        house.floor->rebuildRooms(1, Document::kCurrentFileVersion);
        room* left = house.floor->findRoomAt({90, 120}, -1, nullptr);
        room* right = house.floor->findRoomAt({270, 120}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        left->getRoomPar()->setCeilingHeight(int32_t(std::lround(c.leftCeiling * gLengthSubdivisions)));
        right->getRoomPar()->setCeilingHeight(int32_t(std::lround(c.rightCeiling * gLengthSubdivisions)));
        house.document.invalidateRooms();
        const std::vector<Location3> plain = house.corners(house.build());
        const size_t plainPlanes = house.planes().size();
        auto* bay = dynamic_cast<bayWindow*>(placeUnit(*walls[0], Location2(c.at, 0.0), 342, 80.0));
        ASSERT_NE(bay, nullptr);
        ASSERT_NEAR(bay->getWidth(), 50.0, 1e-9);
        expectBaysOwnSmallRoof(house, house.build(), plain, *bay, c.at);
        walls[0]->deleteOpening(bay);
        EXPECT_EQ(house.build().size(), plainPlanes);
    }
}

// The 30 x 20 ft house (ceiling 97.125) with a gable line along the right
// half of its front wall: the front edge is cut at x = 180 into a gable
// and an eave. A bay under the ceiling across the cut, or beside it so
// that it reaches past the end of one piece, gets its small roof over its
// whole outline from the piece that holds its middle; nothing of it lies
// in the house's roof.
TEST(GeneratedBayRoof, ABayAcrossTheEndOfAGableLineGetsASmallRoofOverItsWholeOutline)
{
    UnitSystemGuard units(false);
    for (const double at : {180.0, 170.0, 190.0}) {
        SCOPED_TRACE(at);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        auto line = std::make_unique<Line>(pvector(Location2(180, 1), Location2(363, 1)));
        line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
        house.floor->getPicture().addObject(line.release());
        const std::vector<Location3> plain = house.corners(house.build());
        ASSERT_EQ(RoofHouse::clash(house.planes()), "");
        auto* bay = dynamic_cast<bayWindow*>(placeUnit(*walls[0], Location2(at, 0.0), 342, 80.0));
        ASSERT_NE(bay, nullptr);
        const std::vector<Roof*> found = house.build();
        EXPECT_EQ(RoofHouse::clash(found), "");
        expectBaysOwnSmallRoof(house, found, plain, *bay, at);
    }
}

// The 30 x 20 ft house (ceiling 97.125) with a roof line across it at
// x = 300: its roof ends there, reaching on past it by its eave overhang,
// and its front edge ends at the line. A bay under the ceiling at x = 284
// reaches past the edge's end and gets its small roof over its whole
// outline; one at x = 290 would rise into the overhang of the roof's end
// (its small roof bears at 84 on its outer faces, which reach x = 315 on
// the wall's face, and from x = 313 on the overhang's underside stands
// under its covering) and gets none. Nothing lies in the house's roof,
// which keeps its planes.
TEST(GeneratedBayRoof, ABayPastTheEndOfItsWallsRoofGetsASmallRoofOnlyWhereItKeepsUnderTheRoofsEnd)
{
    UnitSystemGuard units(false);
    for (const double at : {284.0, 290.0}) {
        SCOPED_TRACE(at);
        RoofHouse house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        auto line = std::make_unique<Line>(pvector(Location2(300, 243), Location2(300, -3)));
        line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
        house.floor->getPicture().addObject(line.release());
        const std::vector<Location3> plain = house.corners(house.build());
        const size_t plainPlanes = house.planes().size();
        ASSERT_EQ(RoofHouse::clash(house.planes()), "");
        auto* bay = dynamic_cast<bayWindow*>(placeUnit(*walls[0], Location2(at, 0.0), 342, 80.0));
        ASSERT_NE(bay, nullptr);
        const std::vector<Roof*> found = house.build();
        EXPECT_EQ(RoofHouse::clash(found), "");
        if (at < 285.0) {
            expectBaysOwnSmallRoof(house, found, plain, *bay, at);
        } else {
            EXPECT_EQ(found.size(), plainPlanes);
            EXPECT_TRUE(house.planesOutside(found, [](const Location3& p) { return p.y < -2.0; }, plain).empty());
        }
    }
}

// A 30 x 20 ft house whose left wall is a "Full Gable Wall" and whose
// front wall steps out 12 over 2 ft in its middle: the roof rises past the
// step's small hip (at 104.625) on up to the ridge, which runs from the
// gable's rake (18 out) to the far hip, 61.5 over the baseline.
TEST(GeneratedGableRoof, AGableWallHouseWithAStepInItsFrontRisesPastTheStepToItsRidge)
{
    UnitSystemGuard units(false);
    RoofHouse house;
    const std::vector<Wall*> walls =
        house.loop({{0, 0}, {168, 0}, {168, -12}, {192, -12}, {192, 0}, {360, 0}, {360, 240}, {0, 240}});
    walls[7]->setWallFlags(walls[7]->getWallFlags() | 0x2);
    const std::vector<Roof*> found = house.build();
    EXPECT_EQ(RoofHouse::clash(found), "");
    const std::vector<Location3> all = house.corners(found);
    for (const Location3& p : {Location3(-21, 120, 158.625), Location3(240, 120, 158.625), Location3(180, 0, 104.625),
                               Location3(-21, 261, 88.125), Location3(-21, -21, 88.125)}) {
        EXPECT_TRUE(hasPoint(all, p)) << p.x << "," << p.y << "," << p.z;
    }
    // Every corner lies on the roof's slopes between the eaves and the
    // ridge.
    for (const Location3& p : all) {
        EXPECT_GT(p.z, 88.125 - 1e-6);
        EXPECT_LT(p.z, 158.625 + 1e-6);
    }
}

namespace {

// A house and a wing across one of its walls, their rooms at their own
// ceilings.
struct WingCase {
    const char* name;
    std::vector<Location2> outline;
    // The wall between house and wing, and a point in the wing.
    Location2 a;
    Location2 b;
    Location2 inWing;
    // Hand-computed corners of the roof.
    std::vector<Location3> nodes;
    // The outer faces of the walls round house and wing, as boxes (x0, y0)
    // to (x1, y1).
    std::vector<std::pair<Location2, Location2>> footprint;
};

// The houses with a wing: a T, an L, and an annex across a whole wall; the
// corners of their roofs left to the tests.
std::vector<WingCase> wingHouses()
{
    return {
        {"a T: a wing before the middle of the front",
         {{0, 0}, {120, 0}, {120, -240}, {240, -240}, {240, 0}, {360, 0}, {360, 240}, {0, 240}},
         {120, 0},
         {240, 0},
         {180, -120},
         {},
         {{{-3, -3}, {363, 243}}, {{117, -243}, {243, -3}}}},
        {"an L: a wing at the end of the front",
         {{0, 0}, {0, -240}, {120, -240}, {120, 0}, {360, 0}, {360, 240}, {0, 240}},
         {0, 0},
         {120, 0},
         {60, -120},
         {},
         {{{-3, -3}, {363, 243}}, {{-3, -243}, {123, -3}}}},
        {"an annex across the whole east wall",
         {{0, 0}, {360, 0}, {600, 0}, {600, 240}, {360, 240}, {0, 240}},
         {360, 0},
         {360, 240},
         {480, 120},
         {},
         {{{-3, -3}, {603, 243}}}},
    };
}

// The roof planes over the case's house (ceiling 108) and wing.
std::vector<Roof*> buildWingHouse(RoofHouse& h, const WingCase& c, double wingCeiling)
{
    h.loop(c.outline);
    h.wall(c.a, c.b);
    h.floor->rebuildRooms(1, Document::kCurrentFileVersion);
    room* house = h.floor->findRoomAt({180, 120}, -1, nullptr);
    room* wing = h.floor->findRoomAt(c.inWing, -1, nullptr);
    EXPECT_NE(house, nullptr);
    EXPECT_NE(wing, nullptr);
    EXPECT_NE(house, wing);
    if (house == nullptr || wing == nullptr || house == wing) {
        return {};
    }
    house->getRoomPar()->setCeilingHeight(int32_t(std::lround(108 * gLengthSubdivisions)));
    wing->getRoomPar()->setCeilingHeight(int32_t(std::lround(wingCeiling * gLengthSubdivisions)));
    h.document.invalidateRooms();
    return h.build();
}

// The first point of the footprint, sampled every 4 units off the lines
// the roofs' corners stand on, that no plane covers; "" for none.
std::string uncoveredPoint(const std::vector<Roof*>& planes,
                           const std::vector<std::pair<Location2, Location2>>& footprint)
{
    for (const auto& [from, to] : footprint) {
        for (double x = from.x + 0.37; x < to.x; x += 4.0) {
            for (double y = from.y + 0.71; y < to.y; y += 4.0) {
                if (std::none_of(planes.begin(), planes.end(),
                                 [&](const Roof* plane) { return plane->isInside(Location2(x, y)); })) {
                    return std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    return "";
}

} // namespace

// A wing whose walls stand a foot lower than the house's, across one of
// the house's walls: the wing's roof rises until it reaches the house's
// wall tops and then goes on with the house's roof as one, so that its
// ridge runs into the house's roof and its slopes meet the house's in
// valleys. Nothing of the wing's roof stands above the house's, and the
// house keeps the four planes of its hip roof (one may be cut in two by
// the wing's roof rising into it).
TEST_F(GeneratedRoof, AWingWithLowerWallsRunsItsRoofIntoTheHousesInValleys)
{
    // The walls are 6 thick; the roofs bear on their outer faces, the wing's
    // along the house on the far face of the wall between them. A wing 120
    // wide (126 outside) is 63 to its ridge: 31.5 up, 127.5; the house's
    // front face at y = -3 is at 108, and its roof reaches 127.5 39 in. The
    // corners: where the valleys, running on down past the house's wall
    // tops, meet the house's eave 18 out and 9 lower (the wing's slopes end
    // under it), where they meet the wing's ridge on the house's roof, and
    // the ridge's far end.
    std::vector<WingCase> cases = wingHouses();
    cases[0].nodes = {{123, -21, 99}, {237, -21, 99}, {180, 36, 127.5}, {180, -180, 127.5}};
    cases[1].nodes = {{3, -21, 99}, {117, -21, 99}, {60, 36, 127.5}, {60, -180, 127.5}};
    // The annex is as deep as the house: 246 outside, 123 to its ridge at
    // 157.5, which meets the house's east hip 99 in from its face.
    cases[2].nodes = {{381, 3, 99}, {381, 237, 99}, {264, 120, 157.5}, {480, 120, 157.5}};
    for (const WingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoofHouse h;
        const std::vector<Roof*> found = buildWingHouse(h, c, 96.0);
        std::vector<Roof*> wingPlanes;
        std::vector<Roof*> housePlanes;
        for (Roof* plane : found) {
            EXPECT_NEAR(plane->getPitchAngle(), kHalfPitch, 1e-9);
            (plane->getBaseHeight() < 100.0 ? wingPlanes : housePlanes).push_back(plane);
        }
        EXPECT_EQ(wingPlanes.size(), 3u);
        EXPECT_EQ(roof_test::distinctPlanes(wingPlanes), 3u);
        EXPECT_EQ(roof_test::distinctPlanes(housePlanes), 4u);
        const std::vector<Location3> all = h.corners(found);
        for (const Location3& p : c.nodes) {
            EXPECT_TRUE(hasPoint(all, p)) << p.x << "," << p.y << "," << p.z;
        }
        EXPECT_EQ(uncoveredPoint(found, c.footprint), "") << "a gap in the roof";
        // No corner of the wing's roof stands above the house's roof over it.
        for (const Location3& p : h.corners(wingPlanes)) {
            for (Roof* over : housePlanes) {
                if (over->isInside(Location2(p.x, p.y))) {
                    EXPECT_LE(p.z, over->getHeightAt(p.x, p.y, 1) + 1e-6) << p.x << "," << p.y << "," << p.z;
                }
            }
        }
    }
}

// A wing whose walls stand a foot taller than the house's: the house's
// roof rises against the wing's wall, from the corners where the wall
// leaves the house's eaves as two small planes that meet in a ridge
// before the wall, and once over the wing's wall tops goes on with the
// wing's roof as one, in valleys. Every point over the walls is roofed.
TEST_F(GeneratedRoof, AWingWithTallerWallsTakesTheHousesRoofRisingAgainstItWithoutAGap)
{
    // The house's edge along the wing runs between the wing's wall centres
    // (at 120 and 240 across a T's front): its two small planes rise 30 in
    // to 138, where their ridge runs from the valleys' meeting 33 into the
    // wing to the hips' 57 into the house; the wing's ridge (126 outside,
    // 63 to it) stands at 151.5, its end 60 in from the wall where the
    // wing's slopes towards the house meet. The wing's slope towards the
    // house falls from its wall top (120 at y = 3) to its eave 18 into the
    // house as the house's front rises: they meet level 9 in (115.5), the
    // small planes reaching down to that line 45 either side of x = 180.
    std::vector<WingCase> cases = wingHouses();
    cases[0].nodes = {{135, 12, 115.5}, {225, 12, 115.5}, {180, -33, 138}, {180, 57, 138}, {180, -60, 151.5},
                      {180, -180, 151.5}};
    // The wing's east slope (eave 18 out at x = 141, 111) reaches that line
    // 9 in.
    cases[1].nodes = {{132, 12, 115.5}, {60, -60, 151.5}, {60, -180, 151.5}};
    // The house's roof goes on into the annex's roof between valleys up to
    // its ridge (169.5), which ends on the annex's; the valleys come down
    // to the annex's eave, 18 out from its wall (x = 339, 111).
    cases[2].nodes = {{339, 3, 111}, {339, 237, 111}, {456, 120, 169.5}, {480, 120, 181.5}};
    // Off the middle of the front, the two small planes meet at x = 108 in
    // the corner where their hips and valleys meet.
    cases.push_back({"a wing off the middle of the front",
                     {{0, 0}, {48, 0}, {48, -240}, {168, -240}, {168, 0}, {360, 0}, {360, 240}, {0, 240}},
                     {48, 0},
                     {168, 0},
                     {108, -120},
                     {{108, -33, 138}, {108, 57, 138}, {108, -60, 151.5}, {108, -180, 151.5}},
                     {{{-3, -3}, {363, 243}}, {{45, -243}, {171, -3}}}});
    for (const WingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoofHouse h;
        const std::vector<Roof*> found = buildWingHouse(h, c, 120.0);
        ASSERT_FALSE(found.empty());
        for (Roof* plane : found) {
            EXPECT_NEAR(plane->getPitchAngle(), kHalfPitch, 1e-9);
        }
        const std::vector<Location3> all = h.corners(found);
        for (const Location3& p : c.nodes) {
            EXPECT_TRUE(hasPoint(all, p)) << p.x << "," << p.y << "," << p.z;
        }
        EXPECT_EQ(uncoveredPoint(found, c.footprint), "") << "a gap in the roof";
    }
}

// The plane a wing's roof runs into (the house's front either side of a
// T's wing, the east hip beside an annex) is one roof plane, whether the
// wing's walls are lower or taller: a plane per plane of the roof, and no
// line across a slope between two pieces of one plane.
TEST_F(GeneratedRoof, ThePlaneAWingsRoofRunsIntoIsOnePlane)
{
    // The T's front plane: the eave 402 long (-21 to 381), the ridge 120
    // (120 to 240) 141 up the slope, less the triangle under the valleys
    // (the lower wing's meet 57 above its 114 between the eave's pieces);
    // beside the taller wing less what lies under the wing's roof: its
    // eaves' 162 (99 to 261) from the house's eave to the level valley 33
    // up, but for the 9 x 9 corners there, and the small planes' triangle,
    // 90 wide and 45 up, over it.
    const std::vector<std::pair<double, double>> ceilings{
        {96.0, 36801.0 - 114.0 * 57.0 / 2.0}, {120.0, 36801.0 - (162.0 * 33.0 - 81.0 + 90.0 * 45.0 / 2.0)}};
    for (const auto& [wingCeiling, frontArea] : ceilings) {
        for (const WingCase& c : wingHouses()) {
            SCOPED_TRACE(std::string(c.name) + (wingCeiling < 108.0 ? ", lower" : ", taller"));
            RoofHouse h;
            const std::vector<Roof*> found = buildWingHouse(h, c, wingCeiling);
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found.size(), roof_test::distinctPlanes(found));
            EXPECT_EQ(roof_test::edgeWithinOnePlane(found), "") << "a line across a slope of one plane";
            if (c.a.x != 120.0) {
                continue;
            }
            // The T: one plane faces the front from the house's eave.
            std::vector<Roof*> fronts;
            for (Roof* plane : found) {
                const roofSurf* source = plane->getSourceSurface();
                if (source != nullptr && source->normal().normalized().y < -0.4 &&
                    std::fabs(plane->getBaseHeight() - 108.0) < 1e-6) {
                    fronts.push_back(plane);
                }
            }
            EXPECT_EQ(fronts.size(), 1u);
            if (fronts.size() == 1) {
                EXPECT_NEAR(std::fabs(fronts.front()->getArea()), frontArea, 1e-6);
            }
        }
    }
}


namespace {

// The roofs of the wing houses, their wings a foot lower and a foot
// taller than the house, each handed to the check.
void eachWingHouseRoof(const std::function<void(const WingCase&, const std::vector<Roof*>&)>& check)
{
    for (const double wingCeiling : {96.0, 120.0}) {
        for (const WingCase& c : wingHouses()) {
            SCOPED_TRACE(std::string(c.name) + (wingCeiling < 108.0 ? ", lower" : ", taller"));
            RoofHouse h;
            const std::vector<Roof*> found = buildWingHouse(h, c, wingCeiling);
            EXPECT_GT(found.size(), 4u);
            check(c, found);
        }
    }
}

} // namespace

// Beside the valleys where a wing's roof runs into the house's, neither
// roof runs on under the other: the house's eave overhang does not run
// over a lower wing's slopes (they end under its eave) and a taller wing's
// eave overhang does not dip under the house's roof. No two planes cover
// one plan point, nothing of one plane lies in another's rafters, and the
// walls stay roofed.
TEST_F(GeneratedRoof, NoSlopeBesideAWingsValleysRunsUnderAnotherOfItsRoof)
{
    eachWingHouseRoof([](const WingCase& c, const std::vector<Roof*>& found) {
        EXPECT_EQ(RoofHouse::clash(found), "");
        for (size_t i = 0; i < found.size(); ++i) {
            for (size_t j = i + 1; j < found.size(); ++j) {
                EXPECT_LT(intersectionArea(*found[i], found[j]), 1.0) << "planes " << i << " and " << j;
            }
        }
        EXPECT_EQ(uncoveredPoint(found, c.footprint), "") << "a gap in the roof";
    });
}

// Where a level of the build stops (at the wing's wall tops or its
// roof's height) the hips and valleys that run on past it are one edge of
// their plane each, not pieces in line.
TEST_F(GeneratedRoof, EachHipAndValleyOfAWingHouseIsOneEdge)
{
    eachWingHouseRoof([](const WingCase&, const std::vector<Roof*>& found) {
        for (const Roof* plane : found) {
            const int32_t n = plane->numEdges();
            for (int32_t i = 0; i < n; ++i) {
                const Location2 a = plane->getLine(i).getStart();
                const Location2 b = plane->getLine(i).getEndPoint(ENDV);
                const Location2 e = plane->getLine((i + 1) % n).getEndPoint(ENDV);
                const double cross = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x);
                const double dot = (b.x - a.x) * (e.x - b.x) + (b.y - a.y) * (e.y - b.y);
                EXPECT_FALSE(std::fabs(cross) < 1e-6 && dot > 0.0)
                    << "edges in line at " << b.x << "," << b.y << " of the plane based at " << plane->getBaseHeight();
            }
        }
    });
}
