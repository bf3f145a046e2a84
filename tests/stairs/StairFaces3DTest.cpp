// Stair sections in 3D: the treads, risers, supports, side pieces and the
// carpet runner each step builds into its floor's model, and the rebuild a
// change of the section's elevations asks for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/roomParam.h"
#include "stairs/StairFaces3D.h"
#include "stairs/StairFlights.h"
#include "stairs/StairRails.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "shape/moldingObject.h"
#include "cad/Line.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr int32_t kTread = 54;
constexpr int32_t kRunner = 55;
constexpr int32_t kRiser = 56;
constexpr int32_t kSide = 104;
constexpr int32_t kUnderside = 106;

// Floors 1 and 2, floor 2's floor 109.125 in up, and a straight flight 147
// in long (its walk line the running line) on floor 1, fitted between them.
struct StairFloor {
    Document document;
    plan* first = nullptr;
    stairSection* section = nullptr;

    explicit StairFloor(void (*adjust)(stairSection&) = nullptr)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        first->setFloorNumber(1);
        first->getRoomPar().setFloorElevation(0);
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        plan* second = document.getFloorPlan(2);
        second->setFloorNumber(2);
        second->getRoomPar().setFloorElevation(int32_t(std::lround(109.125 * 16)));
        auto flight = flightThrough({{0, 0}, {147, 0}});
        flight->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
        section = flight.release();
        first->getPicture().addObject(section, -1, 0);
        if (adjust != nullptr) {
            adjust(*section);
        }
        section->updateStaircase(&document);
    }
};

std::vector<const Face*> facesOfKind(plan3D& model, int32_t kind)
{
    std::vector<const Face*> found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->mKind == kind) {
            found.push_back(face.get());
        }
    }
    return found;
}

bool isLevel(const Face& face)
{
    const auto& v = face.getVertices();
    return std::all_of(v.begin(), v.end(), [&](const Location3& p) { return std::fabs(p.z - v[0].z) < 1e-9; });
}

// The heights of the level faces of a kind that look up, lowest first.
std::vector<double> upwardLevels(plan3D& model, int32_t kind)
{
    std::vector<double> levels;
    for (const Face* face : facesOfKind(model, kind)) {
        if (isLevel(*face) && face->getUnitNormal().dz > 0.5) {
            levels.push_back(face->getVertices()[0].z);
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

struct ZSpan {
    double low = 1e9;
    double high = -1e9;
};

ZSpan spanOf(const Face& face)
{
    ZSpan span;
    for (const Location3& p : face.getVertices()) {
        span.low = std::min(span.low, p.z);
        span.high = std::max(span.high, p.z);
    }
    return span;
}

} // namespace

TEST(StairFaces3D, AStraightFlightBuildsATreadPerTreadLineAtItsStepHeightAndARiserUnderEach)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor;
    stairSection& section = *floor.section;
    const StairSectionFields& f = section.fields();
    ASSERT_GT(f.numTreads, 5);
    const double riser = f.riserHeight;
    ASSERT_NEAR(riser * (f.numTreads + 1), 109.125, 1e-9);

    // The floor's model builds the section with its other objects.
    plan3D model(floor.first, floor.document.getGenInfo());
    model.build(nullptr);
    EXPECT_TRUE(section.areFacesValid());

    // One tread for each tread line below the top line, each with its top at
    // its step's height: the first one riser over the floor, the last one
    // riser under the floor above. Top, bottom and four sides each.
    const std::vector<double> treads = upwardLevels(model, kTread);
    ASSERT_EQ(int(treads.size()), f.numTreads);
    for (int i = 0; i < f.numTreads; ++i) {
        EXPECT_NEAR(treads[size_t(i)], 0.001 + (i + 1) * riser, 1e-9) << i;
    }
    EXPECT_NEAR(treads.back(), 109.125 - riser, 1e-2);
    EXPECT_EQ(int(facesOfKind(model, kTread).size()), 6 * f.numTreads);
    // Every tread reaches the nosing (1 in) over the riser and over both
    // open sides: 36 + 2 wide and tread width + 1 deep.
    for (const Face* face : facesOfKind(model, kTread)) {
        if (isLevel(*face) && face->getUnitNormal().dz > 0.5) {
            double lowY = 1e9, highY = -1e9, lowX = 1e9, highX = -1e9;
            for (const Location3& p : face->getVertices()) {
                lowY = std::min(lowY, p.y);
                highY = std::max(highY, p.y);
                lowX = std::min(lowX, p.x);
                highX = std::max(highX, p.x);
            }
            EXPECT_NEAR(highY - lowY, 38.0, 1e-9);
            EXPECT_NEAR(highX - lowX, f.treadWidth + 1.0, 1e-6);
        }
    }

    // A riser under every tread, from the tread below (the floor for the
    // first) up to the tread's underside; none at the top line.
    const std::vector<const Face*> risers = facesOfKind(model, kRiser);
    ASSERT_EQ(int(risers.size()), f.numTreads);
    std::vector<ZSpan> spans;
    for (const Face* face : risers) {
        spans.push_back(spanOf(*face));
    }
    std::sort(spans.begin(), spans.end(), [](const ZSpan& a, const ZSpan& b) { return a.low < b.low; });
    for (int i = 0; i < f.numTreads; ++i) {
        const double below = i == 0 ? 0.001 : 0.001 + i * riser;
        EXPECT_NEAR(spans[size_t(i)].low, below, 1e-9) << i;
        EXPECT_NEAR(spans[size_t(i)].high, 0.001 + (i + 1) * riser - 1.0, 1e-9) << i;
    }

    // Open on both sides: a side face on each side under every tread, and
    // the underside from the first step off the floor (a large stringer base
    // stands the first two on it).
    EXPECT_EQ(int(facesOfKind(model, kSide).size()), 2 * f.numTreads);
    EXPECT_EQ(int(facesOfKind(model, kUnderside).size()), f.numTreads - 2);
    // Every face of the stair is the section's and carries its index.
    const int32_t index = floor.first->getPicture().getObjectList().indexOf(&section);
    for (const int32_t kind : {kTread, kRiser, kSide, kUnderside}) {
        for (const Face* face : facesOfKind(model, kind)) {
            EXPECT_EQ(face->mObjectNumber, index);
            EXPECT_EQ(face->getOwnerObject(), &section);
        }
    }
}

TEST(StairFaces3D, RiserFlagsChooseRisersSupportsOrNoneAndTheTopLineTreadComesOnlyWhenAsked)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        void (*adjust)(stairSection&);
        int risersPerStep;
        int treads;    // beyond numTreads
        int treadFaces; // per tread
    };
    const Case cases[] = {
        {"closed risers", nullptr, 1, 0, 6},
        {"open risers, one central support",
         [](stairSection& s) {
             s.setOptionBit(stairSection::kFlagOpenRisers, true);
             s.setOptionBit(stairSection::kFlagCentralSupport, true);
         },
         1, 0, 6},
        {"open risers, three supports", [](stairSection& s) { s.setOptionBit(stairSection::kFlagOpenRisers, true); },
         3, 0, 6},
        {"open risers on side stringers",
         [](stairSection& s) {
             s.setOptionBit(stairSection::kFlagOpenRisers, true);
             s.setOptionBit(stairSection::kFlagSideStringers, true);
         },
         0, 0, 6},
        {"no tread thickness", [](stairSection& s) { s.fields().treadThickness = 0; }, 1, 0, 1},
        {"a top tread", [](stairSection& s) { s.setOptionBit(stairSection::kFlagTopTread, true); }, 1, 1, 6},
        {"a top tread too shallow to build",
         [](stairSection& s) {
             s.setOptionBit(stairSection::kFlagTopTread, true);
             s.fields().nosing = 1; // a sixteenth: 36 x 1/16 is under 6 square inches
         },
         1, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StairFloor floor(c.adjust);
        const StairSectionFields& f = floor.section->fields();
        plan3D model(floor.first, floor.document.getGenInfo());
        model.build(nullptr);
        const int treads = f.numTreads + c.treads;
        EXPECT_EQ(int(upwardLevels(model, kTread).size()), treads);
        EXPECT_EQ(int(facesOfKind(model, kTread).size()), c.treadFaces * treads);
        EXPECT_EQ(int(facesOfKind(model, kRiser).size()), c.risersPerStep * f.numTreads);
        // The sides stand whatever the risers are.
        EXPECT_GE(int(facesOfKind(model, kSide).size()), 2 * f.numTreads);
    }
}

TEST(StairFaces3D, SupportsUnderOpenRisersStandWhereTheyBelong)
{
    const UnitSystemGuard imperial(false);
    // One central support 5 in wide, or three 1.5 in wide at 2, the middle
    // and the side 1 end, along the 36 in step line (side 0 at y = 18).
    struct Case {
        bool central;
        std::vector<std::pair<double, double>> spans; // along the step line
    };
    const double s = (36.0 - 2.0) / 2.0;
    const Case cases[] = {{true, {{15.5, 20.5}}},
                          {false, {{1.25, 2.75}, {2.0 + s - 0.75, 2.0 + s + 0.75}, {35.25, 36.75}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.central);
        StairFloor floor(c.central ? [](stairSection& x) {
            x.setOptionBit(stairSection::kFlagOpenRisers, true);
            x.setOptionBit(stairSection::kFlagCentralSupport, true);
        }
                                   : [](stairSection& x) { x.setOptionBit(stairSection::kFlagOpenRisers, true); });
        plan3D model(floor.first, floor.document.getGenInfo());
        model.build(nullptr);
        const stepObj& first = *floor.section->getStep(0);
        std::set<std::pair<long, long>> found;
        for (const Face* face : facesOfKind(model, kRiser)) {
            double low = 1e9, high = -1e9;
            for (const Location3& p : face->getVertices()) {
                const double along = first.getLine().distanceAlong(STARTV, Location2(p.x, p.y));
                low = std::min(low, along);
                high = std::max(high, along);
            }
            found.insert({std::lround(low * 100), std::lround(high * 100)});
        }
        ASSERT_EQ(found.size(), c.spans.size());
        for (const auto& [from, to] : c.spans) {
            EXPECT_EQ(found.count({std::lround(from * 100), std::lround(to * 100)}), 1u) << from << ".." << to;
        }
    }
}

TEST(StairFaces3D, TheRunnerIsHalfItsWidthLessHalfAnInchAndLiesOnlyOverClosedRisers)
{
    const UnitSystemGuard imperial(false);
    stairSection bare;
    for (const auto& [fineWidth, half] : {std::pair{576, 17.5}, std::pair{24, 0.75}, std::pair{32, 1.0}, std::pair{40, 0.75}}) {
        bare.fields().runnerWidth = int16_t(fineWidth);
        EXPECT_DOUBLE_EQ(bare.getRunnerHalfWidth(), half) << fineWidth;
    }
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        StairFloor floor(open ? [](stairSection& s) {
            s.fields().runnerWidth = 576;
            s.setOptionBit(stairSection::kFlagOpenRisers, true);
        }
                              : [](stairSection& s) { s.fields().runnerWidth = 576; });
        plan3D model(floor.first, floor.document.getGenInfo());
        model.build(nullptr);
        const std::vector<double> runner = upwardLevels(model, kRunner);
        if (open) {
            EXPECT_TRUE(facesOfKind(model, kRunner).empty());
            continue;
        }
        // A level face 0.65 in over every tread, 35 in wide, and where it
        // wraps over the top edge a strip lying on the floor above.
        const StairSectionFields& f = floor.section->fields();
        ASSERT_EQ(int(runner.size()), f.numTreads + 1);
        for (int i = 0; i < f.numTreads; ++i) {
            EXPECT_NEAR(runner[size_t(i)], 0.001 + (i + 1) * f.riserHeight + 0.65, 1e-9);
        }
        EXPECT_NEAR(runner.back(), floor.section->getStep(f.numTreads)->getElevation(), 1e-9);
        for (const Face* face : facesOfKind(model, kRunner)) {
            double lowY = 1e9, highY = -1e9;
            for (const Location3& p : face->getVertices()) {
                lowY = std::min(lowY, p.y);
                highY = std::max(highY, p.y);
            }
            EXPECT_NEAR(highY - lowY, 35.0, 1e-9);
        }
    }
}

TEST(StairFaces3D, AChangeOfTheSectionsElevationsAfterABuildAsksForOneRebuild)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor;
    stairSection& section = *floor.section;
    plan3D model(floor.first, floor.document.getGenInfo());
    model.build(nullptr);
    ASSERT_TRUE(section.areFacesValid());
    ASSERT_FALSE(section.getFaces().empty());
    EXPECT_DOUBLE_EQ(section.getBuiltTop(), section.getTopElevation());
    EXPECT_DOUBLE_EQ(section.getBuiltBottom(), section.getBottomElevation());
    // Unchanged: nothing is asked.
    EXPECT_FALSE(section.checkFacesCurrent());
    EXPECT_TRUE(section.areFacesValid());

    section.setTopElevation(section.getTopElevation() + 16);
    prepareStairs(*floor.first);
    EXPECT_FALSE(section.areFacesValid()) << "the faces built for the old top stay";
    EXPECT_TRUE(section.getFaces().empty());
    // Asked once: the stale faces are gone and nothing more is asked.
    EXPECT_FALSE(section.checkFacesCurrent());
    // A bottom moved likewise.
    section.build3DFaces(model);
    section.setFacesValid(true);
    EXPECT_FALSE(section.checkFacesCurrent());
    section.setBottomElevation(section.getBottomElevation() - 16);
    EXPECT_TRUE(section.checkFacesCurrent());
}

TEST(StairFaces3D, ABuildWithoutAPlanOrModelBuildsNothing)
{
    const UnitSystemGuard imperial(false);
    auto loose = flightThrough({{0, 0}, {147, 0}});
    EXPECT_EQ(loose->build3D(nullptr), 0);
    StairFloor floor;
    EXPECT_EQ(floor.section->build3D(nullptr), 0);
    plan3D model(floor.first, floor.document.getGenInfo());
    EXPECT_EQ(floor.section->build3D(&model), floor.section->fields().numTreads + 1);
}

TEST(StairHandrails, AMoldingsDropGrowsWithTheSlopeUpToTwoAndAHalfTimesItsThickness)
{
    const UnitSystemGuard imperial(false);
    for (const auto& [slope, drop] : {std::pair{0.0, 2.0}, std::pair{1.0, 2.0 / std::cos(std::atan(1.0))},
                                      std::pair{3.0, 5.0}, std::pair{100.0, 5.0}}) {
        EXPECT_NEAR(stairRailDrop(2.0, slope), drop, 1e-12) << slope;
    }
    EXPECT_NEAR(stairRailDrop(2.0, 1.0), 2.83, 0.005);
}

TEST(StairHandrails, BalustersAlongATreadAreOneMoreThanFitAndEvenlySpaced)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        double length;
        double width;
        int count;
        double spacing;
    };
    for (const Case& c : {Case{10.5, 1.2, 2, 5.25}, Case{5.0, 1.2, 1, 5.0}, Case{11.4, 1.2, 3, 3.8},
                          Case{0.000001, 1.2, 0, 0.0}}) {
        double spacing = -1.0;
        EXPECT_EQ(stairBalusterCount(c.length, c.width, spacing), c.count) << c.length;
        EXPECT_NEAR(spacing, c.spacing, 1e-12) << c.length;
    }
}

TEST(StairHandrails, TreadChunksCloseTogetherMergeMidwayAndFarApartStaySeparatePoints)
{
    const UnitSystemGuard imperial(false);
    const std::vector<Location3> rail{{0, 0, 30}, {10, 0, 37}};
    struct Case {
        const char* what;
        std::vector<Location3> chunk;
        std::vector<Location3> expected;
    };
    const Case cases[] = {
        {"an inch apart", {{11, 0, 37}, {21, 0, 44}}, {{0, 0, 30}, {10.5, 0, 37}, {21, 0, 44}}},
        {"ten inches apart", {{20, 0, 37}, {30, 0, 44}}, {{0, 0, 30}, {10, 0, 37}, {20, 0, 37}, {30, 0, 44}}},
        {"five inches on, turning", {{10, 5, 37}, {10, 15, 44}}, {{0, 0, 30}, {10, 2.5, 37}, {10, 15, 44}}},
        {"an inch and a half on, straight on", {{11.5, 0, 38.05}, {21.5, 0, 45.05}},
         {{0, 0, 30}, {10, 0, 37}, {11.5, 0, 38.05}, {21.5, 0, 45.05}}},
        {"five inches on, straight on", {{15, 0, 40.5}, {25, 0, 47.5}},
         {{0, 0, 30}, {10, 0, 37}, {15, 0, 40.5}, {25, 0, 47.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Location3> joined = rail;
        joinStairRailChunk(joined, c.chunk);
        ASSERT_EQ(joined.size(), c.expected.size());
        for (size_t i = 0; i < joined.size(); ++i) {
            EXPECT_NEAR(joined[i].x, c.expected[i].x, 1e-12) << i;
            EXPECT_NEAR(joined[i].y, c.expected[i].y, 1e-12) << i;
            EXPECT_NEAR(joined[i].z, c.expected[i].z, 1e-12) << i;
        }
    }
    // The first chunk is the rail.
    std::vector<Location3> empty;
    joinStairRailChunk(empty, rail);
    EXPECT_EQ(empty.size(), 2u);
}

TEST(StairHandrails, PointsOnAStraightRunAreDroppedAndBendsStay)
{
    const UnitSystemGuard imperial(false);
    std::vector<Location3> points{{0, 0, 0}, {10, 0, 7}, {20, 0, 14}, {20.0005, 0, 21}, {30, 0, 21}, {40, 0, 21}};
    removeCollinearPoints(points);
    // (10, 0, 7) lies on the run; (20, 0, 14) starts the steep piece;
    // (20.0005, 0, 21) ends it; (30, 0, 21) lies on the level run.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[1].x, 20.0);
    EXPECT_DOUBLE_EQ(points[2].x, 20.0005);
    EXPECT_DOUBLE_EQ(points[3].x, 40.0);
}

TEST(StairHandrails, ARisingRailTurningSquareRunsLevelFromTwoInchesBeforeTheCornerToFourAfter)
{
    const UnitSystemGuard imperial(false);
    // Up along x to the corner (20, 0, 10), then up along y.
    const Location3 corner(20, 0, 10);
    const std::vector<Location3> square{{0, 0, 0}, corner, {20, 20, 20}};
    std::vector<Location3> points = square;
    levelRailTurns(points, 0, points.size() - 1);
    ASSERT_EQ(points.size(), 5u);
    // Each segment runs 2 across for 1 up.
    const double run = 2.0 / std::sqrt(5.0);
    EXPECT_NEAR(points[1].x, 20.0 - 2.0 * run, 1e-9);
    EXPECT_NEAR(points[1].y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(points[1].z, 10.0);
    EXPECT_DOUBLE_EQ(points[2].x, corner.x);
    EXPECT_DOUBLE_EQ(points[2].z, 10.0);
    EXPECT_NEAR(points[3].x, 20.0, 1e-9);
    EXPECT_NEAR(points[3].y, 4.0 * run, 1e-9);
    EXPECT_DOUBLE_EQ(points[3].z, 10.0);
    EXPECT_DOUBLE_EQ(points[4].z, 20.0);

    // Turns that stay as they are.
    struct Case {
        const char* what;
        std::vector<Location3> points;
        size_t first;
        size_t last;
    };
    const std::vector<Case> untouched = {
        {"an incoming run of 7 in", {{14, 0, 6.5}, {20, 0, 10}, {20, 20, 20}}, 0, 2},
        {"level runs", {{0, 0, 10}, {20, 0, 10}, {20, 20, 10}}, 0, 2},
        {"a gentle bend", {{0, 0, 0}, {20, 0, 10}, {40, 8, 20}}, 0, 2},
        {"steep runs", {{0, 0, 0}, {5, 0, 20}, {5, 5, 40}}, 0, 2},
        {"the corner outside the shaped stretch", square, 2, 2},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.what);
        std::vector<Location3> kept = c.points;
        levelRailTurns(kept, c.first, c.last);
        ASSERT_EQ(kept.size(), c.points.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_DOUBLE_EQ(kept[i].z, c.points[i].z);
            EXPECT_DOUBLE_EQ(kept[i].x, c.points[i].x);
        }
    }
    // A rail at its 424 points takes no more.
    std::vector<Location3> full(421, Location3(0, 0, 0));
    full.insert(full.end(), square.begin(), square.end());
    levelRailTurns(full, 421, 423);
    EXPECT_EQ(full.size(), 424u);
    EXPECT_DOUBLE_EQ(full[422].x, corner.x);
}

TEST(StairHandrails, EachRailedSideGetsARailAtTheHandrailHeightAndTwoBalustersPerTread)
{
    const UnitSystemGuard imperial(false);
    for (const bool railed : {true, false}) {
        SCOPED_TRACE(railed);
        StairFloor floor(railed ? static_cast<void (*)(stairSection&)>(nullptr) : [](stairSection& s) {
            s.setOptionBit(stairSection::kFlagRailing0, false);
            s.setOptionBit(stairSection::kFlagRailing0 + 1, false);
        });
        const stairSection& section = *floor.section;
        const StairSectionFields& f = section.fields();
        plan3D model(floor.first, floor.document.getGenInfo());
        model.build(nullptr);
        const std::vector<const Face*> rails = facesOfKind(model, 58);
        const std::vector<const Face*> balusters = facesOfKind(model, 60);
        if (!railed) {
            EXPECT_TRUE(rails.empty());
            EXPECT_TRUE(balusters.empty());
            continue;
        }
        ASSERT_FALSE(rails.empty());
        // Treads 9.8 in apart: two balusters per tread and side, four sides
        // and a top each.
        const double run = section.getStep(1)->getLine().getStart().x - section.getStep(0)->getLine().getStart().x;
        double spacing = 0.0;
        ASSERT_EQ(stairBalusterCount(run, f.balusterWidth / 16.0, spacing), 2);
        EXPECT_EQ(int(balusters.size()), 2 * 2 * 5 * f.numTreads);
        // The molding, its drop deep on the slope, stands on the rail line:
        // its top meets the handrail height over the top line. The rails run
        // along both sides, half a baluster in.
        double top = -1e9, low = 1e9, north = -1e9, south = 1e9;
        for (const Face* face : rails) {
            for (const Location3& p : face->getVertices()) {
                top = std::max(top, p.z);
                low = std::min(low, p.z);
                north = std::max(north, p.y);
                south = std::min(south, p.y);
            }
        }
        const double slope = f.riserHeight / run;
        const double drop = stairRailDrop(2.0, slope);
        const double topLine = section.getStep(f.numTreads)->getElevation();
        EXPECT_NEAR(top, topLine + f.handrailHeight / 16.0, 0.1);
        EXPECT_NEAR(low, section.getStep(0)->getElevation() + f.handrailHeight / 16.0 - drop - slope, 1e-6);
        const double halfBaluster = f.balusterWidth / 32.0;
        EXPECT_NEAR(north, 18.0 - halfBaluster + 1.0, 1e-6);
        EXPECT_NEAR(south, -18.0 + halfBaluster - 1.0, 1e-6);
    }
}

namespace {

// Every default material kind of the plan gets a number of its own: 200
// and the kind.
void numberDefaultMaterials(genPlanInfo& defaults)
{
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        defaults.setDefaultMaterialNumber(kind, int16_t(200 + kind));
    }
}

} // namespace

TEST(StairMaterials, SlotsFallBackOnThePlanDefaultOfTheirKindAndTheRailingSetsTheHandrails)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor;
    stairSection& section = *floor.section;
    genPlanInfo& defaults = *floor.document.getGenInfo();
    numberDefaultMaterials(defaults);
    ASSERT_EQ(defaults.getDefaultMaterialNumber(21), 221);
    const int kinds[] = {21, 1, 20, 0, 19, 19, 20, -1, 2};
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(section.getMaterialNumber(slot), stairSection::kMaterialFromDefault);
        const int16_t expected = kinds[slot] < 0 ? stairSection::kMaterialFromDefault
                                                 : defaults.getDefaultMaterialNumber(kinds[slot]);
        EXPECT_EQ(section.getDefaultMaterialNumber(slot), expected);
        EXPECT_EQ(section.getMaterialNumber(slot, true), expected);
    }
    EXPECT_EQ(section.getMaterialNumber(0, true), 221);
    EXPECT_EQ(section.getMaterialNumber(7, true), stairSection::kMaterialFromDefault);
    // The railing: a chosen number reaches every handrail molding, the
    // default makes them follow the section.
    const moldingObject& rail = *section.getHandrailMoldings().getAt(0);
    section.setMaterialNumber(stairSection::kRailingMaterialSlot, 7);
    EXPECT_EQ(section.getMaterialNumber(4), 7);
    EXPECT_EQ(rail.getMaterialNumber(0), 7);
    section.setMaterialNumber(stairSection::kRailingMaterialSlot, stairSection::kMaterialFromDefault);
    EXPECT_EQ(rail.getMaterialNumber(0), stairSection::kMoldingFollowsOwner);
    EXPECT_EQ(rail.getMaterialNumber(0), -19);
}

TEST(StairMaterials, TheIdsListedLeaveOutTheUndersideAndWhatALibrarySymbolStandsIn)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor;
    stairSection& section = *floor.section;
    for (int slot = 0; slot < 9; ++slot) {
        section.setMaterialNumber(slot, int16_t(100 + slot));
    }
    auto listed = [&section] {
        std::set<int16_t> ids;
        section.collectMaterialIds(ids);
        return ids;
    };
    EXPECT_EQ(listed(), (std::set<int16_t>{100, 101, 102, 103, 104, 105, 106, 108}));
    section.getSymbolLink(0).setTarget(new Line());
    EXPECT_EQ(listed(), (std::set<int16_t>{100, 101, 102, 103, 104, 105, 108}));
    section.getSymbolLink(1).setTarget(new Line());
    EXPECT_EQ(listed(), (std::set<int16_t>{100, 101, 102, 103, 104, 108}));
}

TEST(StairMaterials, TheFacesOfEachPartTakeTheirSlotsMaterial)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor;
    stairSection& section = *floor.section;
    genPlanInfo& defaults = *floor.document.getGenInfo();
    numberDefaultMaterials(defaults);
    // Two materials of the plan, the tread's and the railing's
    // defaults, given the other way round.
    const int16_t treadDefault = defaults.getDefaultMaterialNumber(21);
    const int16_t railDefault = defaults.getDefaultMaterialNumber(19);
    ASSERT_NE(treadDefault, railDefault);
    section.setMaterialNumber(0, railDefault);
    section.setMaterialNumber(2, treadDefault);
    plan3D model(floor.first, floor.document.getGenInfo());
    model.build(nullptr);
    for (const Face* face : facesOfKind(model, kTread)) {
        EXPECT_EQ(face->mMaterialIndex, railDefault);
    }
    for (const Face* face : facesOfKind(model, kRiser)) {
        EXPECT_EQ(face->mMaterialIndex, treadDefault);
    }
    ASSERT_FALSE(facesOfKind(model, kTread).empty());
}

TEST(StairSectionEdits, AnEditedSectionsWidthIsTheWidthTheNextNewSectionStartsWith)
{
    const UnitSystemGuard imperial(false);
    stairSection::forgetEditedWidth();
    StairFloor floor;
    stairSection& section = *floor.section;
    ASSERT_DOUBLE_EQ(stairSection().getWidth(), 39.0);
    section.setWidth(44.0);
    // A quiet registration (a read, a rebuild) remembers nothing.
    section.registerWithDocument(floor.first, true);
    EXPECT_NE(stairSection().getWidth(), 44.0);
    section.registerWithDocument(floor.first, false);
    EXPECT_DOUBLE_EQ(stairSection().getWidth(), 44.0);
    {
        // Not in a document of the other unit system.
        const UnitSystemGuard metric(true);
        EXPECT_DOUBLE_EQ(stairSection().getWidth(), 100.0);
    }
    // Forgotten, new sections start from the unit system's own width again.
    stairSection::forgetEditedWidth();
    EXPECT_DOUBLE_EQ(stairSection().getWidth(), 39.0);
}

TEST(StairHandrails, ABottomNewelStandsAtTheFootOfEachRailedSideInPlaceOfABaluster)
{
    const UnitSystemGuard imperial(false);
    StairFloor floor([](stairSection& s) { s.setOptionBit(26, true); });
    const stairSection& section = *floor.section;
    const StairSectionFields& f = section.fields();
    plan3D model(floor.first, floor.document.getGenInfo());
    model.build(nullptr);
    // A square post on each side: four sides and a top, from the floor up
    // the railing height, its centre 0.2 in before the first tread line.
    const std::vector<const Face*> newels = facesOfKind(model, 59);
    ASSERT_EQ(newels.size(), 10u);
    double low = 1e9, high = -1e9, front = 1e9, back = -1e9;
    for (const Face* face : newels) {
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
            front = std::min(front, p.x);
            back = std::max(back, p.x);
        }
    }
    const double floorLevel = section.getStep(0)->getElevation() - f.riserHeight;
    EXPECT_NEAR(low, floorLevel, 1e-9);
    EXPECT_NEAR(high, floorLevel + f.railingHeight2 / 16.0, 1e-9);
    const double half = f.railWidthFine / 32.0;
    EXPECT_NEAR((front + back) / 2.0, -0.2, 1e-9);
    EXPECT_NEAR(back - front, 2.0 * half, 1e-9);
    // The post takes the first baluster's place on the first tread.
    EXPECT_EQ(int(facesOfKind(model, 60).size()), 2 * 5 * (2 * f.numTreads - 1));
}

TEST(StairFaces3D, WithoutOpenUnderneathEachOpenSideIsClosedDownToTheStaircasesBottom)
{
    const UnitSystemGuard imperial(false);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        StairFloor floor(open ? static_cast<void (*)(stairSection&)>(nullptr)
                              : [](stairSection& s) { s.setOptionBit(stairSection::kFlagOpenUnderneath, false); });
        const StairSectionFields& f = floor.section->fields();
        plan3D model(floor.first, floor.document.getGenInfo());
        model.build(nullptr);
        const std::vector<const Face*> walls = facesOfKind(model, 57);
        if (open) {
            EXPECT_TRUE(walls.empty());
            continue;
        }
        // Under every step off the floor, on both sides, seen from both.
        ASSERT_EQ(int(walls.size()), 2 * (f.numTreads - 2));
        for (const Face* face : walls) {
            EXPECT_TRUE(face->hasFlag(Face::kTwoSided));
            const ZSpan span = spanOf(*face);
            EXPECT_NEAR(span.low, f.staircaseBottom + 0.125, 1e-9);
            for (const Location3& p : face->getVertices()) {
                // An inch in from the sides.
                EXPECT_NEAR(std::fabs(p.y), 17.0, 1e-9);
            }
        }
    }
}

namespace {

// Floors 1 and 2 (floor 2 at 109.125), and on floor 1 two 36-wide flights
// along y = 0, from x = 0 to 105 and from 141 to 246, joined by a landing
// clicked between them, their staircase brought up to date.
struct FlightsAcrossAGap {
    Document document;
    plan* first = nullptr;
    landing* platform = nullptr;
    stairSection* lower = nullptr;

    FlightsAcrossAGap()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        first->setFloorNumber(1);
        first->getRoomPar().setFloorElevation(0);
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        document.getFloorPlan(2)->setFloorNumber(2);
        document.getFloorPlan(2)->getRoomPar().setFloorElevation(int32_t(std::lround(109.125 * 16)));
        for (const auto& [from, to] : {std::pair{0.0, 105.0}, std::pair{141.0, 246.0}}) {
            auto flight = flightThrough({{from, 0}, {to, 0}});
            flight->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
            first->getPicture().addObject(flight.release(), -1, 0);
        }
        platform = makeJunctionAt(kDrawStairsMode, Location2(123, 0), first->getPicture(), &document);
        lower = dynamic_cast<stairSection*>(first->getPicture().getObjectList().getAt(0));
        if (lower != nullptr) {
            lower->updateStaircase(&document);
        }
    }
};

} // namespace

TEST(StairFaces3D, ALandingBetweenTwoFlightsCarriesRailsAlongItsTwoFreeSidesAtTheRailingHeight)
{
    const UnitSystemGuard imperial(false);
    FlightsAcrossAGap joined;
    landing* platform = joined.platform;
    stairSection* lower = joined.lower;
    ASSERT_TRUE(platform != nullptr && lower != nullptr);
    plan3D model(joined.first, joined.document.getGenInfo());
    model.build(nullptr);
    const double railTop = (platform->getTopElevation() + lower->fields().railingHeight) / 16.0;
    // The landing's rails: level tops at the railing height, over its two
    // sides y = 18 and y = -18 (less half a baluster), none across the
    // flights' ends at x = 105 and x = 141.
    std::set<long> sides;
    int tops = 0;
    for (const Face* face : facesOfKind(model, 59)) {
        if (face->getOwnerObject() != platform) {
            continue;
        }
        EXPECT_LE(spanOf(*face).high, railTop + 1e-9);
        if (isLevel(*face) && face->getUnitNormal().dz > 0.5) {
            ++tops;
            EXPECT_NEAR(face->getVertices()[0].z, railTop, 1e-9);
            double y = 0.0;
            for (const Location3& p : face->getVertices()) {
                y += p.y / double(face->getVertices().size());
                EXPECT_GT(p.x, 104.0);
                EXPECT_LT(p.x, 142.0);
            }
            sides.insert(std::lround(y));
        }
    }
    EXPECT_EQ(tops, 2);
    EXPECT_EQ(sides, (std::set<long>{-17, 17}));
    // Without railings on its stair the landing has none.
    lower->setOptionBit(stairSection::kFlagRailing0, false);
    lower->setOptionBit(stairSection::kFlagRailing0 + 1, false);
    plan3D bare(joined.first, joined.document.getGenInfo());
    bare.build(nullptr);
    for (const Face* face : facesOfKind(bare, 59)) {
        EXPECT_NE(face->getOwnerObject(), platform);
    }
}

TEST(StairFaces3D, ALandingBetweenTwoFlightsShowsItsSlabAtItsTopWithTheRiserBandUnderIt)
{
    const UnitSystemGuard imperial(false);
    FlightsAcrossAGap joined;
    landing* platform = joined.platform;
    stairSection* lower = joined.lower;
    ASSERT_TRUE(platform != nullptr && lower != nullptr);
    plan3D model(joined.first, joined.document.getGenInfo());
    model.build(nullptr);
    EXPECT_TRUE(platform->areFacesValid());
    const double top = platform->getTopElevation() / 16.0;
    ASSERT_GT(top, 0.0);
    const std::vector<double> tops = upwardLevels(model, 61);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_NEAR(tops[0], top, 1e-9);
    // Under the one-inch slab, a band one riser deep, closed below.
    ASSERT_FALSE(facesOfKind(model, kRiser).empty());
    double bottom = 1e9;
    for (const Face* face : facesOfKind(model, kUnderside)) {
        if (isLevel(*face)) {
            bottom = std::min(bottom, face->getVertices()[0].z);
            EXPECT_LT(face->getUnitNormal().dz, -0.5) << "the landing's underside looks down";
        }
    }
    EXPECT_NEAR(bottom, top - 1.0 - lower->fields().riserHeight, 1e-9);
    int bandSides = 0;
    for (const Face* face : facesOfKind(model, kRiser)) {
        if (face->getOwnerObject() == platform) {
            ++bandSides;
            EXPECT_NEAR(spanOf(*face).low, bottom, 1e-9);
            EXPECT_NEAR(spanOf(*face).high, top - 1.0, 1e-9);
        }
    }
    EXPECT_EQ(bandSides, platform->numEdges());
    for (const Face* face : facesOfKind(model, 61)) {
        EXPECT_EQ(face->getOwnerObject(), platform);
    }
}

namespace {

// How far out to side 0 (towards +y) the treads' top faces at the height
// reach.
double treadTopReach(plan3D& model, double height)
{
    double reach = -1e9;
    for (const Face* face : facesOfKind(model, kTread)) {
        if (!isLevel(*face) || face->getUnitNormal().dz < 0.5 || std::fabs(face->getVertices()[0].z - height) > 1e-6) {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            reach = std::max(reach, p.y);
        }
    }
    return reach;
}

} // namespace

TEST(StairFaces3D, ATreadWithAPlanPolygonTakesItsShapeIn3D)
{
    const UnitSystemGuard imperial(false);
    // Side 0 (y = 18) of the start flares 6 in out at the corner and 3 in at
    // the shoulder: the first treads get polygons reaching out there.
    StairFloor plain;
    StairFloor flared([](stairSection& section) {
        section.fields().flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
    });
    ASSERT_EQ(plain.section->getTreadPolygon(0), nullptr);
    ASSERT_NE(flared.section->getTreadPolygon(0), nullptr);
    const double first = flared.section->getStep(0)->getElevation();
    plan3D plainModel(plain.first, plain.document.getGenInfo());
    plainModel.build(nullptr);
    plan3D flaredModel(flared.first, flared.document.getGenInfo());
    flaredModel.build(nullptr);
    // A plain tread overhangs its open side by the nosing only.
    EXPECT_LT(treadTopReach(plainModel, first), 20.0);
    // The flared first tread reaches the flare's corner, 6 in out.
    EXPECT_NEAR(treadTopReach(flaredModel, first), 24.0, 0.5);
    // Further up, past the flare, the treads keep the band.
    const int32_t last = flared.section->fields().numTreads - 1;
    ASSERT_EQ(flared.section->getTreadPolygon(last), nullptr);
    EXPECT_LT(treadTopReach(flaredModel, flared.section->getStep(last)->getElevation()), 20.0);
}
