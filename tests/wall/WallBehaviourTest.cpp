// A wall's settings as other code changes them: symbol kinds, materials,
// railing sizes, type names, opening repairs, the pony split height and the
// footing under a foundation wall.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallFooting.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"

namespace {

// Every test built on this gets its own document with one empty floor, so walls from one test
// never reach the next. Tests that need the foundation settings assert that pointer themselves,
// because the constructor does not check it.
struct WallFloor : ::testing::Test {
    WallFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        // The cast gives null when default 26 is not a foundation object, and the constructor goes
        // on regardless.
        settings = dynamic_cast<foundation*>(document.getGenInfo()->getDefault(26));
    }
    // The end vertices are made before the wall goes to the floor, so it arrives with corners that
    // other walls can share. The unique_ptr has let go by then: callers get a plain pointer and
    // must not delete it.
    Wall* addWall(Location2 a, Location2 b)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(a, b));
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(floor, nullptr);
        return made;
    }
    // A foundation wall whose bottom is the given segments (from, to,
    // height), 16 in footing 8 in high.
    Wall* addFoundationWall(Location2 a, Location2 b, const std::vector<std::array<double, 3>>& bottoms)
    {
        // The existing segments are cleared first, so the wall holds only the level bottoms passed
        // in and no top. Each piece gets the same height at its two ends, so a change of height
        // happens only where two pieces meet.
        Wall* wall = addWall(a, b);
        wall->setFoundationWall(true);
        wall->setFootingThickness(16.0);
        wall->setFootingHeight(8.0);
        std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
        segments.clear();
        for (const auto& [from, to, height] : bottoms) {
            WallHeightSegment bottom(WallHeightSegment::kBase, height, height);
            bottom.setPosition(0, from);
            bottom.setPosition(1, to);
            segments.push_back(bottom);
        }
        return wall;
    }
    // Returns copies in the order the wall holds them, so a result stays valid when the wall's
    // segments are later rebuilt or restored.
    static std::vector<WallHeightSegment> ofKind(const Wall& wall, int32_t kind)
    {
        std::vector<WallHeightSegment> found;
        for (const WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getKind() == kind) {
                found.push_back(s);
            }
        }
        return found;
    }

    // Declared ahead of the document, so the unit setting is in force before the document is built
    // and is undone only after the document is gone.
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    foundation* settings = nullptr;
};

// A mode out of range ends differently by route: 7 through setSymbolMode reads back as 0, while -3
// through setSymbolModeChecked reads back as 255. The validator itself lets -1 through unchanged.
TEST(WallBehaviour, SymbolModesAreKeptInRange)
{
    Wall wall;
    wall.setSymbolMode(0, 7);
    EXPECT_EQ(wall.getSymbolMode(0), 0);
    wall.setSymbolModeChecked(1, -3);
    EXPECT_EQ(wall.getSymbolMode(1), 255);
    wall.setSymbolModeChecked(2, 2);
    EXPECT_EQ(wall.getSymbolMode(2), 2);
    EXPECT_EQ(Wall::validateSymbolMode(0, -1), -1);
    EXPECT_FALSE(wall.symbolKindUsed(2));
    testing_support::ReportWatch watch(true);
    // Mode 1 for kind 3 is not taken: the value reads back as 0 and a report is raised. The check
    // asks for at least one report, so repeated reports do not fail it.
    wall.setSymbolMode(3, 1);
    EXPECT_EQ(wall.getSymbolMode(3), 0);
    EXPECT_GE(watch.count("314007940"), 1);
}

TEST_F(WallFloor, AMaterialBeyondTheFourIsRefused)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    testing_support::ReportWatch watch;
    // Index 4 is the first one past the slots 0 to 3. It must raise one report and leave every
    // slot at its unset value 0x8000.
    wall->setMaterialNumber(4, 12);
    EXPECT_EQ(watch.count("which < wNUMWALLMAT"), 1);
    for (int32_t which = 0; which < 4; ++which) {
        EXPECT_EQ(wall->getWallMaterial(which), 0x8000) << which;
    }
    wall->setMaterialNumber(3, 12);
    EXPECT_EQ(wall->getWallMaterial(3), 12);
    // The count is still 1, so the write to slot 3, the last valid index, raised no report of its
    // own.
    EXPECT_EQ(watch.count("which < wNUMWALLMAT"), 1);
}

TEST_F(WallFloor, ARailingsFirstMaterialGoesToItsRail)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->makeRailing();
    auto* rail = dynamic_cast<moldingObject*>(wall->getMouldings().getAt(0));
    ASSERT_NE(rail, nullptr);
    wall->setMaterialNumber(1, 33);
    // Number 33 went to slot 1 and must not reach the rail. The cast matters: 0x8000 as a signed
    // 16-bit number is -32768, while the plain literal is 32768 and would not equal it.
    EXPECT_EQ(rail->getMaterialNumber(0), static_cast<int16_t>(0x8000));
    wall->setMaterialNumber(0, 21);
    EXPECT_EQ(rail->getMaterialNumber(0), 21);
    // Without a plan a default asked for fails its check.
    Wall loose;
    testing_support::ReportWatch watch;
    loose.getMaterialNumber(nullptr, 2, true);
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);
}

// Member and profile sizes are whole sixteenths of the unit the thickness is given in, so
// thickness 4.0 matches a profile width of 64. At that thickness a member of 128 comes down to 96
// and one of 48 goes up to 64.
TEST(WallBehaviour, ARailingsMemberSizeFollowsItsThickness)
{
    UnitSystemGuard units(false);
    struct Case {
        int16_t memberBefore;
        int16_t memberAfter;
    } cases[] = {{8 * 16, 6 * 16}, {3 * 16, 4 * 16}};
    for (const Case& c : cases) {
        Wall wall;
        wall.makeRailing();
        wall.setThickness(4.0);
        wall.setMemberSize(c.memberBefore);
        // The thickness is the same as before, yet the call must still be made: it comes after the
        // new member size, and the adjusted size is read only after it. A setter that returned
        // early on an equal value could leave 128 or 48 in place.
        wall.setThickness(4.0);
        EXPECT_EQ(wall.getMemberSize(), c.memberAfter) << c.memberBefore;
        const auto* rail = dynamic_cast<const moldingObject*>(wall.getMouldings().getAt(0));
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->getProfileWidth(), 64);
        EXPECT_DOUBLE_EQ(wall.getRailWidth(), 4.0);
    }
    // A wall that is no railing only takes the thickness.
    Wall plain;
    plain.setMemberSize(100);
    plain.setThickness(4.0);
    EXPECT_EQ(plain.getMemberSize(), 100);
    EXPECT_DOUBLE_EQ(plain.getThickness(), 4.0);
}

// Each kind is applied once to a straight and once to a curved wall. Fence and deck are railings
// with one more flag, so their flags have to be looked at before the plain railing name is chosen.
// The curved id is not always the straight one plus 1: the plain wall goes from 6006 to 6008.
TEST(WallBehaviour, TypeNamesFollowTheKindAndTheShape)
{
    struct Case {
        const char* kind;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*make)(Wall&);
        int32_t straight;
        int32_t curved;
        const char* straightName;
        const char* curvedName;
    } cases[] = {
        {"pony", [](Wall& w) { w.setLowerWallTypeIndex(1); }, 6288, 6289, "Pony wall", "Curved pony wall"},
        {"fence", [](Wall& w) { w.setRailing(true); w.setRailingFlags(0x2000); }, 6294, 6295, "Fencing",
         "Curved fencing"},
        {"deck", [](Wall& w) { w.setRailing(true); w.setRailingFlags(0x20000); }, 6285, 6286, "Deck Railing",
         "Curved Deck Railing"},
        {"railing", [](Wall& w) { w.setRailing(true); }, 6290, 6291, "Railing", "Curved railing"},
        {"attic", [](Wall& w) { w.setAtticWall(true); }, 6292, 6293, "Attic wall", "Curved attic wall"},
        {"foundation", [](Wall& w) { w.setFoundationWall(true); }, 6296, 6297, "Foundation wall",
         "Curved foundation wall"},
        {"invisible", [](Wall& w) { w.setInvisible(true); }, 6298, 6299, "Invisible wall", "Curved invisible wall"},
        {"plain", [](Wall&) {}, 6006, 6008, "Wall", "Curved Wall"},
    };
    for (const Case& c : cases) {
        Wall straight;
        straight.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
        c.make(straight);
        EXPECT_EQ(straight.getTypeNameStringId(), c.straight) << c.kind;
        EXPECT_EQ(straight.getTypeName(), c.straightName) << c.kind;
        Wall curved;
        curved.setReferenceLine(cirArc(Location2(0, 0), 10.0, 0.0, 1.0, false));
        c.make(curved);
        ASSERT_TRUE(curved.isCurved());
        EXPECT_EQ(curved.getTypeNameStringId(), c.curved) << c.kind;
        EXPECT_EQ(curved.getTypeName(), c.curvedName) << c.kind;
    }
}

// Repair depends on the fault: a bad place goes to the middle of the wall, 50; too great a width
// is cut to the limit, but a negative one becomes 12; a bad clearance becomes 0. The width limit
// 123.2 equals 1.1 x (100 + 2 x 6), and the lower place limit -61.6 is half of it, negated.
TEST(WallBehaviour, OpeningsReadWithImpossiblePlacesAreRepaired)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall.setThickness(6.0);
    struct Case {
        double along;
        double width;
        int32_t clearance;
        double alongAfter;
        double widthAfter;
        int32_t clearanceAfter;
    } cases[] = {
        {120.0, 30.0, 0, 50.0, 30.0, 0},     // beyond 1.1 x the length
        {-60.0, 30.0, 0, -60.0, 30.0, 0},    // the lower limit is -61.6
        {-62.0, 30.0, 0, 50.0, 30.0, 0},     // below it
        {40.0, 130.0, 0, 40.0, 123.2, 0},    // wider than the limit
        {40.0, -5.0, 0, 40.0, 12.0, 0},      // a negative width
        {40.0, 30.0, -1, 40.0, 30.0, 0},     // a negative clearance
        {40.0, 30.0, 2000, 40.0, 30.0, 0},   // a clearance beyond the limit
        {40.0, 30.0, 1900, 40.0, 30.0, 1900} // within it
    };
    std::vector<opening*> placed;
    for (const Case& c : cases) {
        auto* made = new opening();
        made->setPositionAlong(c.along);
        made->setWidth(c.width);
        made->setCustomClearance(c.clearance);
        wall.addOpening(made, Wall::kAddQuiet, false);
        placed.push_back(made);
    }
    // The last opening is otherwise within all limits, so the negative second size is the only
    // thing to repair on it.
    placed.back()->setSecondCustomSize(-2.0);
    // The watch starts after the openings are added, so only reports from checkOpenings are
    // counted.
    testing_support::ReportWatch watch;
    wall.checkOpenings();
    for (size_t i = 0; i < placed.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(placed[i]->getPositionAlong(), c.alongAfter, 1e-12) << i;
        EXPECT_NEAR(placed[i]->getWidth(), c.widthAfter, 1e-12) << i;
        EXPECT_EQ(placed[i]->getCustomClearance(), c.clearanceAfter) << i;
    }
    EXPECT_DOUBLE_EQ(placed.back()->getSecondCustomSize(), 0.0);
    EXPECT_EQ(watch.countCode(272032199), 2);
    EXPECT_EQ(watch.countCode(272032200), 2);
    // Three, not two: the clearances -1 and 2000, and the negative second custom size set on the
    // last opening.
    EXPECT_EQ(watch.countCode(272032201), 3);
}

TEST_F(WallFloor, APonyWallSplitsAtTheDocumentsHeightWhenItFits)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    // This is a reference to the wall's own list, so each change below alters the wall at once and
    // the next call sees it.
    auto& segments = wall->getHeightSegments();
    segments.clear();
    segments.emplace_back(WallHeightSegment::kTop, 96.0, 100.0);
    segments.emplace_back(WallHeightSegment::kBase, 2.0, 0.0);
    auto* defaults = dynamic_cast<ponyWallDefaults*>(document.getGenInfo()->getDefault(16));
    ASSERT_NE(defaults, nullptr);
    EXPECT_DOUBLE_EQ(wall->getDefaultSplitHeight(), 48.0);
    // 200 in sixteenths is higher than the wall, whose top reaches 100. The document's height no
    // longer fits and the split falls to 50, half of that top.
    defaults->setLength(200 * 16);
    EXPECT_DOUBLE_EQ(wall->getDefaultSplitHeight(), 50.0);
    // Once the wall has a split segment of its own, no default is offered and the answer is 0.
    segments.emplace_back(WallHeightSegment::kPonySplit, 30.0, 30.0);
    EXPECT_DOUBLE_EQ(wall->getDefaultSplitHeight(), 0.0);

    Wall loose;
    testing_support::ReportWatch watch;
    EXPECT_DOUBLE_EQ(loose.getDefaultSplitHeight(), 0.0);
    EXPECT_EQ(watch.count("getBasePlanPtrAs<plan>() != NULL"), 1);
}

TEST_F(WallFloor, TheFootingTakesTheFoundationsSizes)
{
    ASSERT_NE(settings, nullptr);
    Wall* wall = addWall({0, 0}, {100, 0});
    // The settings hold sixteenths and the wall reads whole units: 20 x 16 comes back as 20.0.
    settings->setFootingWidth(20 * 16);
    settings->setFootingHeight(10 * 16);
    wall->resetFootingFromFoundation();
    EXPECT_DOUBLE_EQ(wall->getFootingThickness(), 20.0);
    EXPECT_DOUBLE_EQ(wall->getFootingHeight(), 10.0);
}

// --- Footings ------------------------------------------------------------------------

TEST_F(WallFloor, WallsOnPiersHaveNoFooting)
{
    ASSERT_NE(settings, nullptr);
    Wall* wall = addFoundationWall({0, 0}, {100, 0}, {{0, 100, 0}});
    EXPECT_TRUE(wall->hasFooting());
    // Only the document's settings change here, not the wall, so hasFooting must consult them on
    // each call. The refresh afterwards has to leave no footing segment behind.
    settings->setKind(foundation::kPiers);
    EXPECT_FALSE(wall->hasFooting());
    wall->refreshFooting();
    EXPECT_TRUE(ofKind(*wall, WallHeightSegment::kFootingBottom).empty());
}

// The footing is 8 high, so its bottom lies 8 under the wall's. A drop of 8 moves the step on from
// 50 to 58; one a sixteenth smaller leaves it at 50. A drop of 12 moves it back to 42, so the
// lower footing runs 8 under the higher piece. Rises of 8 and 12 move it on to 58, again with the
// lower footing running under the higher piece.
TEST_F(WallFloor, TheFootingStepsWhereTheBottomStepsByAFootingHeight)
{
    struct Case {
        double drop;
        double stepAt;
    } cases[] = {{8.0, 58.0}, {8.0 - 1.0 / 16.0, 50.0}, {12.0, 42.0}, {-8.0, 58.0}, {-12.0, 58.0}};
    for (const Case& c : cases) {
        Wall* wall = addFoundationWall({0, 0}, {100, 0}, {{0, 50, 0}, {50, 100, -c.drop}});
        wall->refreshFooting();
        const auto footing = ofKind(*wall, WallHeightSegment::kFootingBottom);
        ASSERT_EQ(footing.size(), 2u) << c.drop;
        EXPECT_DOUBLE_EQ(footing[0].getHeight(0), -8.0);
        EXPECT_DOUBLE_EQ(footing[1].getHeight(0), -8.0 - c.drop);
        EXPECT_DOUBLE_EQ(footing[0].getPosition(1), c.stepAt) << c.drop;
        EXPECT_DOUBLE_EQ(footing[1].getPosition(0), c.stepAt) << c.drop;
        // The wall's own bottom stays.
        ASSERT_EQ(ofKind(*wall, WallHeightSegment::kBase).size(), 2u);
    }
}

TEST_F(WallFloor, AStepNearATeeEndIsLeft)
{
    // Steps 10 and 11 from the start, where 1.3 x 16 / 2 = 10.4: at a tee
    // only the one beyond that is set back by the footing height.
    struct Case {
        double stepAt;
        bool tee;
        double footingStepAt;
    } cases[] = {{10.0, false, 18.0}, {10.0, true, 10.0}, {11.0, true, 19.0}};
    double y = 0.0;
    for (const Case& c : cases) {
        // Rows lie 200 apart and a through wall reaches only 50 to each side, so the walls of one
        // case cannot touch those of another.
        y += 200.0;
        Wall* wall = addFoundationWall({0, y}, {100, y}, {{0, c.stepAt, 0}, {c.stepAt, 100, -8}});
        if (c.tee) {
            Wall* through = addWall({0, y - 50}, {0, y + 50});
            // The start vertex of the stepped wall becomes a point within the through wall's run,
            // not one of its ends, and that makes the tee.
            through->insertVertexOrdered(wall->getVertices().front());
        }
        wall->refreshFooting();
        const auto footing = ofKind(*wall, WallHeightSegment::kFootingBottom);
        ASSERT_EQ(footing.size(), 2u);
        EXPECT_DOUBLE_EQ(footing[1].getPosition(0), c.footingStepAt) << c.stepAt << " " << c.tee;
    }
}

TEST_F(WallFloor, AStepThatSwallowsASegmentDropsIt)
{
    // The middle piece is only 5 long: set on by 8 it vanishes, and the
    // step from the first piece to the last (16 deep) is set back.
    Wall* wall = addFoundationWall({0, 0}, {100, 0}, {{0, 50, 0}, {50, 55, -8}, {55, 100, -16}});
    wall->refreshFooting();
    const auto footing = ofKind(*wall, WallHeightSegment::kFootingBottom);
    ASSERT_EQ(footing.size(), 2u);
    // The drop at 50 is exactly 8, so the step would move on to 58, past the middle piece's end at
    // 55, and that piece goes. The remaining step at 55 is 16 deep, more than the footing height,
    // so it moves back: 55 - 8 = 47.
    EXPECT_DOUBLE_EQ(footing[0].getPosition(1), 47.0);
    EXPECT_DOUBLE_EQ(footing[1].getPosition(0), 47.0);
    EXPECT_DOUBLE_EQ(footing[1].getHeight(0), -24.0);
}

// The neighbour's bottom must be at least 2 lower at the shared corner before the higher wall is
// stepped: 1.9 does nothing. The step takes the neighbour's height over 8.016, just more than half
// the 16 footing. The changes are temporary, so the saved profiles must be put back.
TEST_F(WallFloor, CornerStepsLastOnlyWhileTheViewIsBuilt)
{
    struct Case {
        double otherBottom;
        bool steps;
    } cases[] = {{-1.9, false}, {-2.0, true}};
    for (const Case& c : cases) {
        Wall* wall = addFoundationWall({0, 0}, {100, 0}, {{0, 100, 0}});
        Wall* other = addFoundationWall({0, 0}, {0, 100}, {{0, 100, c.otherBottom}});
        // The join needs two halves: the second wall takes over the first wall's vertex, and the
        // vertex is told of the second wall. With only one done, the corner would be known from
        // one side only.
        other->getVertices().front() = wall->getVertices().front();
        wall->getVertices().front()->addWall(other, false);
        const std::vector<WallHeightSegment> before = wall->getHeightSegments();
        const std::vector<WallHeightSegment> otherBefore = other->getHeightSegments();
        std::vector<SavedWallHeights> saved;
        addFoundationCornerSteps(*floor, saved);
        const auto bottoms = ofKind(*wall, WallHeightSegment::kBase);
        if (c.steps) {
            // In order along the wall: the step at the corner first.
            ASSERT_EQ(bottoms.size(), 2u);
            EXPECT_DOUBLE_EQ(bottoms[0].getPosition(0), 0.0);
            EXPECT_DOUBLE_EQ(bottoms[0].getPosition(1), 8.016);
            EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), c.otherBottom);
            EXPECT_DOUBLE_EQ(bottoms[0].getHeight(1), c.otherBottom);
            EXPECT_DOUBLE_EQ(bottoms[1].getPosition(0), 8.016);
            EXPECT_DOUBLE_EQ(bottoms[1].getPosition(1), 100.0);
        } else {
            EXPECT_EQ(wall->getHeightSegments(), before);
        }
        // The lower wall's profile is never stepped.
        EXPECT_EQ(other->getHeightSegments(), otherBefore);
        restoreWallHeights(saved);
        EXPECT_EQ(wall->getHeightSegments(), before);
        // Restoring also empties the list, so it can be used for the next build without old
        // profiles in it.
        EXPECT_TRUE(saved.empty());
        // The next case puts its walls on the same lines of the same floor, and the corner steps
        // are worked out for the whole floor. Taking the foundation mark off keeps these walls out
        // of that run.
        wall->setFoundationWall(false);
        other->setFoundationWall(false);
    }
}

TEST_F(WallFloor, AutomaticHeightsAndTheUniformHeight)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    EXPECT_TRUE(wall->isTopHeightAuto());
    wall->setTopHeightAuto(false);
    EXPECT_FALSE(wall->isTopHeightAuto());
    EXPECT_TRUE(wall->isBottomHeightAuto());
    // The bits mark heights that are not automatic: 0x100 for the top and 0x200 for the bottom. A
    // new wall, automatic at top and bottom, has neither set.
    EXPECT_EQ(wall->getWallFlags() & 0x300u, 0x100u);
    wall->setBottomHeightAuto(false);
    wall->setTopHeightAuto(true);
    EXPECT_EQ(wall->getWallFlags() & 0x300u, 0x200u);
    wall->setRetainingWall(true);
    // The top was set to automatic just above, but a retaining wall reports fixed heights at top
    // and bottom.
    EXPECT_FALSE(wall->isTopHeightAuto());
    EXPECT_FALSE(wall->isBottomHeightAuto());

    // The uniform height replaces the whole profile: a single split segment running to the wall's
    // end at 100 is left.
    wall->setUniformHeight(40.0);
    ASSERT_EQ(wall->getHeightSegments().size(), 1u);
    const WallHeightSegment& uniform = wall->getHeightSegments().front();
    EXPECT_EQ(uniform.getKind(), WallHeightSegment::kPonySplit);
    EXPECT_DOUBLE_EQ(uniform.getPosition(1), 100.0);
    EXPECT_DOUBLE_EQ(uniform.getHeight(0), 40.0);
    EXPECT_DOUBLE_EQ(uniform.getHeight(1), 40.0);
    EXPECT_TRUE(wall->hasKind5HeightSegment());
}

TEST(WallBehaviour, OpeningLinePointsMoveAcrossAndBack)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    // The point goes 10 back along the wall, 50 to 40, and 3 across to the right of its direction,
    // which for a wall running +x is -y.
    const Location2 p = wall.getOpeningLinePoint(Location2(50, 0), 3.0, 10.0, 0, 0.0);
    EXPECT_DOUBLE_EQ(p.x, 40.0);
    EXPECT_DOUBLE_EQ(p.y, -3.0);
    // With flag 0x10 and a last value of 4.0 the point is the same as before, so neither shifts it
    // on this straight wall.
    const Location2 q = wall.getOpeningLinePoint(Location2(50, 0), 3.0, 10.0, 0x10, 4.0);
    EXPECT_DOUBLE_EQ(q.x, 40.0);
    EXPECT_DOUBLE_EQ(q.y, -3.0);
}

} // namespace
