// The roof master's building services: sections in height order and the
// surfaces of other floors handed to sections of their floor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

roofSec* sectionAt(double height, int16_t floor = 0)
{
    auto* section = new roofSec();
    section->setHeight(height);
    section->setFloor(floor);
    return section;
}

// Surfaces along a line, of the given floors in order.
void addSurfacesOfFloors(roofSec& loop, const std::vector<int16_t>& floors)
{
    for (size_t i = 0; i < floors.size(); ++i) {
        auto* s = new roofSurf(Line(pvector(Location2(double(i), 0), Location2(double(i) + 1.0, 0))));
        s->setFloor(floors[i]);
        s->setPitchAngle(double(i));
        loop.appendEdge(s);
    }
}

std::vector<double> heightsOf(const roofMaster& master)
{
    std::vector<double> heights;
    for (int32_t i = 0; i < master.getSections().size(); ++i) {
        if (const roofSec* s = master.getSections().getAt(i)) {
            heights.push_back(s->getHeight());
        }
    }
    return heights;
}

// A clockwise rectangle section of surfaces at the pitch.
roofSec* rectangleAt(double x0, double x1, double height, double pitch, int16_t group = 4, double y0 = 0,
                     double y1 = 100)
{
    roofSec* section = sectionAt(height);
    section->setGroup(group);
    const Location2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i) {
        auto* s = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % 4])));
        s->setPitchAngle(pitch + i);
        section->appendEdge(s);
    }
    return section;
}

} // namespace

TEST(RoofMasterSections, SectionsAtOneHeightUniteWhenThePreferenceSaysSo)
{
    testing_support::FlagPreferenceGuard unite(178, true);
    struct Case {
        double height;
        bool merge;
        int16_t group;
        size_t sections;
    };
    const Case cases[] = {
        {100.005, true, 4, 1},
        {100.02, true, 4, 2},
        {100.005, false, 4, 2},
        {100.005, true, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height + c.group + (c.merge ? 1000 : 0));
        roofMaster master;
        master.addSection(rectangleAt(0, 200, 100.0, 30.0), true);
        roofSec* result = master.addSection(rectangleAt(100, 300, c.height, 40.0, c.group), c.merge);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(heightsOf(master).size(), c.sections);
        EXPECT_EQ(result->getOwnerMaster(), &master);
        if (c.sections == 1) {
            // One outline over both, its surfaces taken from the two.
            ASSERT_EQ(result->numEdges(), 4);
            EXPECT_NEAR(result->getSignedArea(), 300.0 * 100.0, 1e-6);
            int fromFirst = 0;
            int fromSecond = 0;
            for (int32_t i = 0; i < 4; ++i) {
                const double pitch = result->surface(i)->getPitchAngle();
                fromFirst += pitch < 40.0 ? 1 : 0;
                fromSecond += pitch >= 40.0 ? 1 : 0;
            }
            EXPECT_GE(fromFirst, 1);
            EXPECT_GE(fromSecond, 1);
            EXPECT_EQ(result->getGroup(), 4);
        }
    }
}

// The height at which a section's next level can be united with a higher
// section: the lowest of those above it (by more than 0.01) that share its
// group and come within a unit of it, that were not built already and that
// start a roof of their own; under either polygon setting. A section
// already built is not united either.
TEST(RoofMasterSections, ALevelStopsAtTheLowestHigherSectionItCanBeUnitedWith)
{
    struct Case {
        const char* name;
        double from;
        double height;
        int16_t group;
        bool settled;
        double unite;
        // Every surface of the higher section continues one below it: a
        // next level of a roof already rising.
        bool rising = false;
    };
    for (const bool pairwise : {false, true}) {
        testing_support::FlagPreferenceGuard unite(178, pairwise);
        for (const Case& c : std::vector<Case>{
                 {"beside it, higher", 200, 110.0, 4, false, 110.0},
                 {"overlapping it, higher", 150, 120.0, 4, false, 120.0},
                 {"beside it, lower", 200, 90.0, 4, false, -1.0},
                 {"at its height within a hundredth", 200, 100.005, 4, false, -1.0},
                 {"three units away", 203, 110.0, 4, false, -1.0},
                 {"of another roof group", 200, 110.0, 5, false, -1.0},
                 {"built already", 200, 110.0, 4, true, -1.0},
                 {"a level of a roof already rising", 200, 110.0, 4, false, -1.0, true},
             }) {
            SCOPED_TRACE(std::string(c.name) + (pairwise ? ", pairwise" : ""));
            roofMaster master;
            roofSec* low = master.addSection(rectangleAt(0, 200, 100.0, 30.0), false);
            // A higher one far off, and the one of the case.
            master.addSection(rectangleAt(1000, 1200, 130.0, 30.0), false);
            roofSec* other = master.addSection(rectangleAt(c.from, c.from + 200, c.height, 30.0, c.group), false);
            ASSERT_NE(low, nullptr);
            ASSERT_NE(other, nullptr);
            for (int32_t i = 0; c.rising && i < other->numEdges(); ++i) {
                other->surface(i)->setChainHead(low->surface(i));
            }
            std::unordered_set<const roofSec*> settled{low};
            if (c.settled) {
                settled.insert(other);
            }
            EXPECT_DOUBLE_EQ(master.uniteHeightAbove(*low, &settled), c.unite);
            // A level piece at that height joins the section there unless
            // that one was built.
            const size_t before = master.presentSections().size();
            master.addSection(rectangleAt(180, 210, c.height, 30.0), true, &settled);
            const bool joins = c.group == 4 && !c.settled && c.from <= 210;
            EXPECT_EQ(master.presentSections().size(), before + (joins ? 0 : 1));
        }
    }
}

TEST(RoofMasterSections, WithoutThePreferenceASectionWithoutAreaIsDropped)
{
    testing_support::FlagPreferenceGuard unite(178, false);
    roofMaster master;
    EXPECT_EQ(master.addSection(sectionAt(100.0), true), nullptr);
    roofSec* kept = master.addSection(rectangleAt(0, 200, 100.0, 30.0), true);
    EXPECT_EQ(master.indexOf(kept), 0);
}

// Without the preference, sections of one height and group that touch or
// overlap become one; a gap of more than a unit, another group or another
// height keeps them apart.
TEST(RoofMasterSections, WithoutThePreferenceSectionsThatMeetAreUnited)
{
    testing_support::FlagPreferenceGuard unite(178, false);
    struct Case {
        const char* name;
        double secondFrom;
        int16_t secondGroup;
        double secondHeight;
        size_t sections;
    };
    for (const Case& c : std::vector<Case>{
             {"side by side", 200, 4, 100.0, 1},
             {"overlapping", 190, 4, 100.0, 1},
             {"two units apart", 202, 4, 100.0, 2},
             {"another roof group", 200, 5, 100.0, 2},
             {"another height", 200, 4, 100.5, 2},
         }) {
        SCOPED_TRACE(c.name);
        roofMaster master;
        master.addSection(rectangleAt(0, 200, 100.0, 30.0), true);
        roofSec* second = rectangleAt(c.secondFrom, 400, c.secondHeight, 30.0, c.secondGroup);
        roofSec* stored = master.addSection(second, true);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(master.presentSections().size(), c.sections);
        EXPECT_GE(master.indexOf(stored), 0);
        if (c.sections == 1) {
            EXPECT_NEAR(std::fabs(stored->getSignedArea()), 400.0 * 100.0, 1e-6);
            EXPECT_EQ(stored->getGroup(), 4);
            EXPECT_DOUBLE_EQ(stored->getHeight(), 100.0);
        }
    }
}

TEST(RoofMasterSections, TheFloorAboveCutsWhatItCovers)
{
    testing_support::FlagPreferenceGuard unite(178, true);
    {
        // Covered exactly: the lower section goes.
        roofMaster master;
        roofSec* lower = rectangleAt(0, 300, 100.0, 30.0);
        roofSec* upper = rectangleAt(0, 300, 200.0, 45.0);
        upper->setFloor(1);
        master.addSection(lower, false);
        master.addSection(upper, false);
        master.cutByFloorAbove(0);
        EXPECT_EQ(heightsOf(master), (std::vector<double>{200.0}));
        EXPECT_GE(master.indexOf(upper), 0);
    }
    {
        // Covered on its left: the right part stays, with its own surfaces.
        roofMaster master;
        roofSec* lower = rectangleAt(0, 300, 100.0, 30.0);
        roofSec* upper = rectangleAt(-10, 100, 200.0, 45.0, 4, -10, 110);
        upper->setFloor(1);
        master.addSection(lower, false);
        master.addSection(upper, false);
        // A section at its floor's default ceiling is left alone.
        roofSec* atDefault = rectangleAt(0, 300, 100.0, 30.0, 9);
        atDefault->setSecBits(roofSec::kDefaultCeiling);
        master.addSection(atDefault, false);
        master.cutByFloorAbove(0);
        EXPECT_EQ(heightsOf(master), (std::vector<double>{100.0, 100.0, 200.0}));
        roofSec* piece = nullptr;
        for (int32_t i = 0; i < master.getSections().size(); ++i) {
            roofSec* s = master.getSections().getAt(i);
            if (s != nullptr && s->getFloor() == 0 && s != atDefault) {
                piece = s;
            }
        }
        ASSERT_NE(piece, nullptr);
        EXPECT_NEAR(piece->getSignedArea(), 200.0 * 100.0, 1e-6);
        EXPECT_NEAR(std::fabs(atDefault->getSignedArea()), 300.0 * 100.0, 1e-6);
        bool eaveKept = false;
        for (int32_t i = 0; i < piece->numEdges(); ++i) {
            eaveKept = eaveKept || piece->surface(i)->getPitchAngle() == 32.0;
        }
        EXPECT_TRUE(eaveKept);
    }
}

TEST(RoofMasterSections, SectionsGoInHeightOrderAndEqualHeightsAfterTheOthers)
{
    roofMaster master;
    master.insertSorted(sectionAt(200.0));
    master.insertSorted(sectionAt(100.0));
    master.insertSorted(sectionAt(300.0));
    roofSec* equal = sectionAt(100.00005);
    master.insertSorted(equal);
    roofSec* below = sectionAt(99.9998);
    master.insertSorted(below);
    EXPECT_EQ(heightsOf(master), (std::vector<double>{99.9998, 100.0, 100.00005, 200.0, 300.0}));
    EXPECT_EQ(master.indexOf(equal), 2);
    EXPECT_EQ(equal->getOwnerMaster(), &master);
    EXPECT_EQ(master.indexOf(below), 0);
    // Slots left empty count as nothing: inserting before an occupied slot
    // closes them.
    delete master.takeSection(0);
    roofSec* low = sectionAt(50.0);
    master.insertSorted(low);
    EXPECT_EQ(master.indexOf(low), 0);
    EXPECT_EQ(master.indexOf(equal), 2);
    EXPECT_EQ(heightsOf(master), (std::vector<double>{50.0, 100.0, 100.00005, 200.0, 300.0}));
}

TEST(RoofMasterSections, SurfacesOfAnotherFloorMoveThirtyTwoAtATime)
{
    Document document;
    for (int32_t i = 0; i < 3; ++i) {
        document.setFloorPlan(i, std::make_unique<plan>(&document));
    }
    roofMaster master;
    // 40 surfaces of floor 2 and two of its own in one loop.
    roofSec* mixed = sectionAt(100.0, 1);
    std::vector<int16_t> floors(40, 2);
    floors.insert(floors.begin() + 5, 1);
    floors.push_back(1);
    addSurfacesOfFloors(*mixed, floors);
    mixed->setGroup(7);
    master.insertSorted(mixed);
    // An outer section whose surfaces all leave goes; one whose hole keeps
    // surfaces stays, the hole that empties goes.
    roofSec* leaving = sectionAt(120.0, 1);
    addSurfacesOfFloors(*leaving, {2, 2, 2});
    master.insertSorted(leaving);
    roofSec* holding = sectionAt(140.0, 1);
    addSurfacesOfFloors(*holding, {2, 2});
    auto* keptHole = new roofSec();
    addSurfacesOfFloors(*keptHole, {1, 1, 1});
    auto* emptiedHole = new roofSec();
    addSurfacesOfFloors(*emptiedHole, {2, 2, 2});
    holding->addContained(keptHole, true);
    holding->addContained(emptiedHole, true);
    master.insertSorted(holding);

    master.regroupSurfacesByFloor(document);

    // mixed keeps its 2 own and 8 of the 40; a new section of floor 2 took 32.
    EXPECT_EQ(mixed->numEdges(), 10);
    EXPECT_EQ(mixed->surface(0)->getFloor(), 1);
    EXPECT_EQ(mixed->surface(0)->getPitchAngle(), 5.0);
    EXPECT_EQ(mixed->surface(1)->getFloor(), 2);
    EXPECT_EQ(mixed->surface(1)->getPitchAngle(), 33.0);
    EXPECT_EQ(mixed->surface(9)->getPitchAngle(), 41.0);
    std::vector<roofSec*> ofFloor1;
    std::vector<roofSec*> ofFloor2;
    for (int32_t i = 0; i < master.getSections().size(); ++i) {
        roofSec* s = master.getSections().getAt(i);
        ASSERT_NE(s, nullptr) << "slot " << i;
        EXPECT_EQ(master.indexOf(s), i);
        EXPECT_EQ(s->getOwnerMaster(), &master);
        (s->getFloor() == 2 ? ofFloor2 : ofFloor1).push_back(s);
    }
    // The section whose surfaces all left is gone.
    EXPECT_EQ(ofFloor1, (std::vector<roofSec*>{mixed, holding}));
    ASSERT_EQ(ofFloor2.size(), 3u);
    int32_t fromMixed = 0;
    for (roofSec* s : ofFloor2) {
        if (s->getGroup() == 7) {
            ++fromMixed;
            EXPECT_EQ(s->numEdges(), 32);
            EXPECT_EQ(s->surface(0)->getPitchAngle(), 0.0);
            EXPECT_EQ(s->surface(31)->getPitchAngle(), 32.0);
            EXPECT_EQ(s->getHeight(), 100.0);
            EXPECT_EQ(s->countHoles(), 0);
        }
    }
    EXPECT_EQ(fromMixed, 1);
    EXPECT_EQ(holding->numEdges(), 0);
    EXPECT_EQ(holding->countHoles(), 1);
    EXPECT_EQ(holding->getNextLoop(), keptHole);
    EXPECT_EQ(master.getSections().size(), 5);
}
