// Solid railings beside stairs and landings: the contacts and the openings
// cut to them.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/WallHeights.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "wall/WallHeightPass.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallStairOpenings.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// One plain opening over a solid railing 240 long and 4 thick along +x from
// the origin (its side 1 faces -y), 36 above the floor up to 72.
struct StairScene {
    StairScene()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        railing = new Wall();
        railing->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 6.0, floor, 8);
        railing->setDocument(document);
        railing->setThickness(4.0);
        testing_support::setWallHeights(*railing, 0.0, 72.0);
        railing->setRailing(true);
        railing->setRailingFlags(0x4);
        auto* gap = new platOpen(&document);
        gap->setPositionAlong(120.0);
        gap->setWidth(240.0);
        gap->setBottomHeight(36 * 16);
        gap->setTopHeight(72 * 16);
        railing->addOpening(gap, Wall::kAddQuiet, false);
    }
    void place(lobject* object)
    {
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        objects.setAt(objects.size(), object);
    }
    // A straight flight 36 wide along its walking line, rising from bottom by
    // rise (model units).
    stairSection* addStair(Location2 from, Location2 to, double bottom, double rise)
    {
        auto* stair = new stairSection;
        stair->setClosed(false);
        stair->deleteAllEdges();
        stair->appendEdge(new Line(pvector(from, to)));
        stair->setWidth(36.0);
        stair->setBottomHeight(int32_t(std::lround(bottom * 16)));
        stair->setRise(int32_t(std::lround(rise * 16)));
        place(stair);
        return stair;
    }
    // A landing over x0..x1 between y0 and y1 (y0 > y1), its outline
    // clockwise.
    landing* addLanding(double x0, double x1, double y0, double y1, double height)
    {
        auto* platform = new landing;
        const Location2 corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
            platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        platform->setClosed(true);
        platform->setHeight(int32_t(std::lround(height * 16)));
        place(platform);
        return platform;
    }
    // A ceiling platform over the whole scene, its underside at 109.
    void addCeiling(uint32_t flags)
    {
        auto* ceiling = new platForm();
        const Location2 corners[] = {{-100, 100}, {400, 100}, {400, -100}, {-100, -100}};
        for (int i = 0; i < 4; ++i) {
            ceiling->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        ceiling->recalculate();
        ceiling->setPlatKind(platForm::kTopCeiling);
        ceiling->setElevation(110.0);
        ceiling->setThicknessSteps(16);
        ceiling->setPlatFlags(flags);
        floor->addPlatform(ceiling, -1);
    }
    struct Gap {
        double left, right;
        int32_t bottom;
        int16_t rise;
    };
    std::vector<Gap> gaps() const
    {
        std::vector<Gap> found;
        for (lobject* object : railing->getOpeningList()) {
            if (auto* gap = dynamic_cast<platOpen*>(object)) {
                found.push_back({gap->getLeftEnd(), gap->getRightEnd(), gap->getBottomHeight(), gap->getRise()});
            }
        }
        std::sort(found.begin(), found.end(), [](const Gap& a, const Gap& b) { return a.left < b.left; });
        return found;
    }
    // The floor's room defaults put the floor at this height (divisions).
    int32_t floorBase() const { return floor->getRoomPar().getFloorHeight(); }

    Document document;
    plan* floor = nullptr;
    Wall* railing = nullptr;
};

struct StairRailing : ::testing::Test, StairScene {
    using Gap = StairScene::Gap;
};

void expectGaps(const std::vector<StairScene::Gap>& got, const std::vector<StairScene::Gap>& want,
                const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].left, want[i].left, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].right, want[i].right, 1e-9) << what << " #" << i;
        EXPECT_EQ(got[i].bottom, want[i].bottom) << what << " #" << i;
        EXPECT_EQ(got[i].rise, want[i].rise) << what << " #" << i;
    }
}

TEST_F(StairRailing, AFlightBesideTheRailingGetsOneSlopedOpeningAndThePartsBeforeAndAfterKeepTheirBottom)
{
    // Walking +x 20 off side 1: its left side runs on the railing's face.
    addStair({60, -20}, {168, -20}, 0.0, 72.0);
    makeStairOpenings(*railing);
    const int32_t bottom = 36 * 16;
    // From 36 above the floor at its foot to 108 at its head, rising
    // toward the railing's end.
    expectGaps(gaps(), {{0, 60, bottom, 0}, {60, 168, bottom - floorBase(), -72 * 16}, {168, 240, bottom, 0}},
               "flight");
    for (lobject* object : railing->getOpeningList()) {
        EXPECT_EQ(static_cast<platOpen*>(object)->getTopHeight(), 72 * 16);
    }
    EXPECT_NE(railing->getRailingFlags() & 0x8000, 0u);

    // Made once: a second pass leaves them as they are.
    const std::vector<Gap> before = gaps();
    makeStairOpenings(*railing);
    expectGaps(gaps(), before, "second pass");
}

TEST_F(StairRailing, ALandingBesideTheRailingGetsALevelOpeningAtItsHeight)
{
    addLanding(80, 140, -2, -40, 30.0);
    makeStairOpenings(*railing);
    const int32_t bottom = 36 * 16;
    expectGaps(gaps(), {{0, 80, bottom, 0}, {80, 140, (30 + 36) * 16 - floorBase(), 0}, {140, 240, bottom, 0}},
               "landing");
}

TEST_F(StairRailing, OnlyAVisibleSolidRailingNotMadeBeforeFollowsTheStairs)
{
    struct Case {
        const char* what;
        bool railing;
        bool invisible;
        uint32_t flags;
        size_t openings;
    };
    const Case cases[] = {
        {"a solid railing", true, false, 0x4, 3},
        {"an open railing", true, false, 0x0, 1},
        {"an invisible railing", true, true, 0x4, 1},
        {"a wall", false, false, 0x4, 1},
        {"made before", true, false, 0x8004, 1},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        fresh.addLanding(80, 140, -2, -40, 30.0);
        Wall* railing = fresh.railing;
        railing->setRailing(c.railing);
        railing->setInvisible(c.invisible);
        railing->setRailingFlags(c.flags);
        makeStairOpenings(*railing);
        EXPECT_EQ(fresh.gaps().size(), c.openings) << c.what;
    }
}

TEST_F(StairRailing, WithStairsOnBothSidesTheSideWhoseFirstContactIsHigherIsTakenSideOneWhenEqual)
{
    struct Case {
        const char* what;
        // Each side's flight: its bottom, and whether it climbs toward the
        // railing's end.
        double bottom0;
        bool up0;
        double bottom1;
        bool up1;
        int16_t side;
    };
    const Case cases[] = {
        {"side 1 higher", 10.0, true, 20.0, true, 1},
        {"side 0 higher", 20.0, true, 10.0, true, 0},
        {"equal", 0.0, false, 0.0, true, 1},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        // Side 0 lies toward +y.
        fresh.addStair(c.up0 ? Location2(60, 20) : Location2(168, 20), c.up0 ? Location2(168, 20) : Location2(60, 20),
                       c.bottom0, 72.0);
        fresh.addStair(c.up1 ? Location2(60, -20) : Location2(168, -20), c.up1 ? Location2(168, -20) : Location2(60, -20),
                       c.bottom1, 72.0);
        makeStairOpenings(*fresh.railing);
        const std::vector<Gap> got = fresh.gaps();
        ASSERT_EQ(got.size(), 3u) << c.what;
        const double bottom = c.side == 0 ? c.bottom0 : c.bottom1;
        const bool up = c.side == 0 ? c.up0 : c.up1;
        EXPECT_EQ(got[1].bottom, int32_t(std::lround((bottom + 36.0) * 16)) - fresh.floorBase()) << c.what;
        EXPECT_EQ(got[1].rise, up ? -72 * 16 : 72 * 16) << c.what;
    }
}

TEST_F(StairRailing, AnEdgeAlongTheRailingForSixInchesOrLessIsNoContact)
{
    struct Case {
        const char* what;
        bool flight;
        double reach;
        size_t openings;
    };
    // Both start beyond the railing's start and reach along it.
    const Case cases[] = {
        {"landing 6", false, 6.0, 1},
        {"landing 6.5", false, 6.5, 2},
        {"flight 6", true, 6.0, 1},
        {"flight 6.5", true, 6.5, 2},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        if (c.flight) {
            fresh.addStair({-60, -20}, {c.reach, -20}, 0.0, 24.0);
        } else {
            fresh.addLanding(-60, c.reach, -2, -40, 30.0);
        }
        makeStairOpenings(*fresh.railing);
        EXPECT_EQ(fresh.gaps().size(), c.openings) << c.what;
    }
}

TEST_F(StairRailing, AnEdgeRunningAgainstTheRailingsSideOrAwayFromItIsNoContact)
{
    struct Case {
        const char* what;
        double x0, x1, y0, y1;
        size_t contacts;
    };
    const Case cases[] = {
        {"clockwise on side 1", 80, 140, -2, -40, 1},
        {"anticlockwise on side 1", 140, 80, -2, -40, 0},
        {"an inch and a half off", 80, 140, -3.5, -40, 0},
        {"an inch off", 80, 140, -3.0, -40, 1},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        fresh.addLanding(c.x0, c.x1, c.y0, c.y1, 30.0);
        EXPECT_EQ(findStairContacts(*fresh.railing, 1).size(), c.contacts) << c.what;
        EXPECT_TRUE(findStairContacts(*fresh.railing, 0).empty()) << c.what;
    }
}

TEST_F(StairRailing, AFlightAndALandingMeetWhereTheFlightsSlopeReachesTheLanding)
{
    // The flight climbs 72 over 108 to x 168; the landing at 60 beyond
    // starts 6 short of its head: they meet where the slope reaches 60, at
    // x 150.
    addStair({60, -20}, {168, -20}, 0.0, 72.0);
    addLanding(162, 220, -2, -40, 60.0);
    const std::vector<StairContact> contacts = findStairContacts(*railing, 1);
    ASSERT_EQ(contacts.size(), 2u);
    std::vector<WallHeightSegment> segments;
    bool raise = true;
    collectStairContacts(*railing, contacts, 0.0, segments, raise);
    EXPECT_FALSE(raise);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].getPosition(1), 150.0, 1e-9);
    EXPECT_NEAR(segments[1].getPosition(0), 150.0, 1e-9);
    EXPECT_NEAR(segments[0].getHeight(1), 60.0, 1e-9);
    EXPECT_NEAR(segments[1].getHeight(0), 60.0, 1e-9);
    EXPECT_NEAR(segments[1].getPosition(1), 220.0, 1e-9);
}

TEST_F(StairRailing, UnderTheCeilingPlatformTheContactsStopAtItsUnderside)
{
    struct Case {
        const char* what;
        bool flight;
        double bottom, rise;
        uint32_t platformFlags;
        // The segments left: start, end, their heights, and whether the
        // tops are to be raised instead.
        std::vector<std::array<double, 4>> segments;
        bool raise;
    };
    // The underside lies at 109; the opening's bottom adds 36.
    const Case cases[] = {
        {"a landing above it", false, 80.0, 0.0, 0, {{80, 140, 109, 109}}, false},
        {"a landing below it", false, 70.0, 0.0, 0, {{80, 140, 106, 106}}, false},
        {"a flight wholly above", true, 80.0, 20.0, 0, {{60, 168, 109, 109}}, false},
        // Split at its middle; the two then meet where the slope reaches
        // the underside.
        {"a flight through it", true, 0.0, 108.0, 0, {{60, 133, 36, 109}, {133, 168, 109, 109}}, false},
        {"a platform left out", true, 0.0, 108.0, platForm::kNoFaces, {{60, 168, 36, 144}}, true},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        fresh.addCeiling(c.platformFlags);
        if (c.flight) {
            fresh.addStair({60, -20}, {168, -20}, c.bottom, c.rise);
        } else {
            fresh.addLanding(80, 140, -2, -40, c.bottom);
        }
        std::vector<WallHeightSegment> segments;
        bool raise = !c.raise;
        collectStairContacts(*fresh.railing, findStairContacts(*fresh.railing, 1), 36.0, segments, raise);
        EXPECT_EQ(raise, c.raise) << c.what;
        ASSERT_EQ(segments.size(), c.segments.size()) << c.what;
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i].getPosition(0), c.segments[i][0], 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(segments[i].getPosition(1), c.segments[i][1], 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(segments[i].getHeight(0), c.segments[i][2], 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(segments[i].getHeight(1), c.segments[i][3], 1e-9) << c.what << " #" << i;
        }
    }
}

TEST_F(StairRailing, TheWallHeightsPassMakesTheStairOpeningsOfItsRailings)
{
    addLanding(80, 140, -2, -40, 30.0);
    computeWallHeights(document, 0, nullptr);
    ASSERT_TRUE(floor->getWalls().contains(railing));
    const std::vector<Gap> got = gaps();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[1].left, 80.0, 1e-9);
    EXPECT_NEAR(got[1].right, 140.0, 1e-9);
    EXPECT_NE(railing->getRailingFlags() & 0x8000, 0u);
}

// The railing's openings are laid out again at each of its updates and at
// the document's rebuild: the stairs' openings must come back as they were,
// the landing's level one with them, and none twice.
TEST(StairRailingAgain, TheOpeningsOfAFlightAndALandingOutlastTheRailingsUpdatesAndTheRebuild)
{
    struct Case {
        const char* what;
        void (*again)(StairScene&);
    };
    const Case cases[] = {
        {"the railing's update", [](StairScene& scene) { scene.railing->update(); }},
        {"its openings laid out again", [](StairScene& scene) { scene.railing->refreshPlatformOpenings(); }},
        {"the document's rebuild", [](StairScene& scene) { scene.document.makeAllPlats(); }},
        {"two updates and a rebuild",
         [](StairScene& scene) {
             scene.railing->update();
             scene.railing->update();
             scene.document.makeAllPlats();
         }},
    };
    for (const Case& c : cases) {
        StairScene scene;
        scene.addStair({20, -20}, {128, -20}, 0.0, 72.0);
        scene.addLanding(150, 210, -2, -40, 60.0);
        // The railing's own layout, then the heights pass fits it to them.
        scene.railing->refreshPlatformOpenings();
        computeWallHeights(scene.document, 0, nullptr);
        const std::vector<StairScene::Gap> first = scene.gaps();
        ASSERT_TRUE(std::any_of(first.begin(), first.end(), [](const StairScene::Gap& g) { return g.rise != 0; }))
            << c.what << ": the flight made no sloped opening";
        ASSERT_TRUE(std::any_of(first.begin(), first.end(),
                                [](const StairScene::Gap& g) {
                                    return g.rise == 0 && g.left <= 150.0 && std::fabs(g.right - 210.0) < 1e-6;
                                }))
            << c.what << ": the landing made no level opening";
        c.again(scene);
        expectGaps(scene.gaps(), first, c.what);
        EXPECT_NE(scene.railing->getRailingFlags() & 0x8000, 0u) << c.what;
    }
}

// Under a ceiling left out of the model the railing's tops were raised when
// its openings were first cut; cut again at its updates, they stay there.
TEST_F(StairRailing, TheTopsRaisedForALeftOutCeilingAreRaisedOnceThroughTheRailingsUpdates)
{
    addCeiling(platForm::kNoFaces);
    addStair({60, -20}, {168, -20}, 0.0, 108.0);
    // The tops of the railing, then those of its openings.
    const auto tops = [this] {
        std::vector<double> found;
        for (const WallHeightSegment& s : railing->getHeightSegments()) {
            if (s.getKind() == WallHeightSegment::kTop) {
                found.push_back(s.getHeight(0));
                found.push_back(s.getHeight(1));
            }
        }
        for (lobject* object : railing->getOpeningList()) {
            found.push_back(static_cast<platOpen*>(object)->getTopHeight());
        }
        return found;
    };
    const std::vector<double> before = tops();
    railing->refreshPlatformOpenings();
    makeStairOpenings(*railing);
    const std::vector<double> raised = tops();
    ASSERT_FALSE(raised.empty());
    ASSERT_NE(raised, before) << "the fixture's tops were not raised";
    const std::vector<Gap> first = gaps();
    railing->update();
    railing->update();
    EXPECT_EQ(tops(), raised);
    expectGaps(gaps(), first, "after two updates");
}

TEST_F(StairRailing, AContactAtTheRailingsEndRunsPastItOrToItsLayerLinesWhenTheRailingAsks)
{
    struct Case {
        const char* what;
        uint32_t flags;
        double left, right;
    };
    // A lone railing's layer lines end square at its ends.
    const Case cases[] = {
        {"past both ends", 0x4, -1.0, 241.0},
        {"to the lines at the start", 0x4 | 0x40000000u, 0.0, 241.0},
        {"to the lines at the end", 0x4 | 0x80000000u, -1.0, 240.0},
    };
    for (const Case& c : cases) {
        StairScene fresh;
        fresh.railing->setRailingFlags(c.flags);
        fresh.addLanding(-60, 300, -2, -40, 30.0);
        makeStairOpenings(*fresh.railing);
        const std::vector<Gap> got = fresh.gaps();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_NEAR(got[0].left, c.left, 1e-9) << c.what;
        EXPECT_NEAR(got[0].right, c.right, 1e-9) << c.what;
    }
    WallHeightSegment segment(WallHeightSegment::kTop, 40.0, 50.0);
    segment.setPosition(0, 5.0);
    segment.setPosition(1, 100.0);
    EXPECT_EQ(fitSegmentToWallEnd(*railing, &segment, 0), -1);
    EXPECT_NEAR(segment.getPosition(0), 0.0, 1e-9);
    EXPECT_EQ(fitSegmentToWallEnd(*railing, &segment, 1), -1);
    EXPECT_NEAR(segment.getPosition(1), 240.0, 1e-9);
    EXPECT_EQ(fitSegmentToWallEnd(*railing, nullptr, 2), 0);
}

TEST_F(StairRailing, AnEmptyContactListFailsItsCheck)
{
    testing_support::ReportWatch watch;
    std::vector<WallHeightSegment> segments(1);
    bool raise = true;
    collectStairContacts(*railing, {}, 0.0, segments, raise);
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(watch.count("!wallEnt.empty()"), 1);
}

} // namespace
