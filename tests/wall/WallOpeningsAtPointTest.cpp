// Which opening of a wall lies at a point: the plan's and the layers'
// filters, mulled units and their members, and a hinged door found on its
// open leaf.
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/WallOpeningIterator.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"

namespace {

// A floor that does not take the objects it is told to refuse.
class RefusingPlan : public plan {
public:
    using plan::plan;
    // Looks the object up by its address at the moment of the call, so a test can place an opening
    // first and refuse it afterwards. With an empty set the floor accepts everything.
    bool acceptsObject(const lobject& object) const override { return refused.count(&object) == 0; }
    std::set<const lobject*> refused;
};

struct OpeningsAtPoint : ::testing::Test {
    OpeningsAtPoint()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto made = std::make_unique<RefusingPlan>(&document);
        // The plain pointer is taken before the move below, which leaves made empty. It keeps the
        // derived type, through which the tests reach the refused set.
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = new Wall();
        // The line starts at the origin and runs along +x, so a position along the wall is also
        // the x of a point on it.
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
    }
    // Builds an opening that is not yet on the wall. The position is the opening's middle: 60 with
    // a width of 40 covers 40 to 80. The caller owns the result and either hands it to a unit
    // through addPart or releases it to the wall.
    template <class T>
    std::unique_ptr<T> make(double along, double width)
    {
        auto made = std::make_unique<T>(&document);
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setTopHeight(80 * 16);
        return made;
    }
    template <class T>
    T* add(double along, double width)
    {
        // Ownership is given up before the wall lists the opening. A unique_ptr kept here would
        // delete it on return, while the wall still points to it.
        T* placed = make<T>(along, width).release();
        wall->addOpening(placed, 0, false);
        return placed;
    }
    // Searches at a point on the wall's own line (y = 0). The found argument works both ways: it
    // returns the opening, and for a wall with an owner object it also carries in the candidate to
    // test.
    int16_t near(double along, opening*& found, int16_t type = 0, bool planFilter = false, bool layerFilter = false)
    {
        return wall->findOpeningNear(Location2(along, 0.0), planFilter, layerFilter, found, type, false);
    }

    // Owns the floor, which is handed over in the constructor; the two pointers below are plain
    // ones.
    Document document;
    RefusingPlan* floor = nullptr;
    Wall* wall = nullptr;
};

// --- The filters ---------------------------------------------------------------------------

struct FilterCase {
    // The two filter switches go to the search, while the refused and hidden fields set up the
    // floor. They are separate so that a case can refuse or hide an opening and leave the matching
    // filter off.
    bool planFilter;
    bool layerFilter;
    bool windowRefused;
    bool windowHidden;
    bool doorHidden;
    int expected; // 0 none, 1 the door, 2 the window
};

class OpeningsAtPointFilters : public OpeningsAtPoint, public ::testing::WithParamInterface<FilterCase> {};

// A door from 40 to 80 and, later in the list, a window from 47 to 77: at
// 61 the window wins unless a filter passes it over.
TEST_P(OpeningsAtPointFilters, AnOpeningThePlanRefusesOrWhoseLayerIsHiddenIsPassedOverOnlyWithItsFilter)
{
    const FilterCase& c = GetParam();
    door* first = add<door>(60.0, 40.0);
    nwindow* second = add<nwindow>(62.0, 30.0);
    // The openings get different layers so that one can be hidden without the other.
    first->setLayerId(LayerID(31));
    second->setLayerId(LayerID(32));
    if (c.windowRefused) {
        floor->refused.insert(second);
    }
    floor->setLayerDisplayed(LayerID(32), !c.windowHidden);
    floor->setLayerDisplayed(LayerID(31), !c.doorHidden);
    opening* found = nullptr;
    // 61 lies inside both openings, so passing over the window leaves the door to be found, and an
    // empty result needs both of them passed over.
    const int16_t code = near(61.0, found, 0, c.planFilter, c.layerFilter);
    // The cast gives the two branches a common type; a door pointer and an nwindow pointer do not
    // convert to each other.
    const opening* expected = c.expected == 1 ? static_cast<opening*>(first) : c.expected == 2 ? second : nullptr;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(code, expected != nullptr ? Wall::kInside : Wall::kNoOpening);
}

// In the first case everything is refused or hidden, yet the window is found because both filters
// are off. In the fifth the window is refused but only the layer filter is on, so it still wins.
// In the last the window falls to the plan filter and the door to the layer filter, which leaves
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, OpeningsAtPointFilters,
                         ::testing::Values(FilterCase{false, false, true, true, true, 2},
                                           FilterCase{true, false, true, false, false, 1},
                                           FilterCase{true, false, false, true, false, 2},
                                           FilterCase{false, true, false, true, false, 1},
                                           FilterCase{false, true, true, false, false, 2},
                                           FilterCase{false, true, false, true, true, 0},
                                           FilterCase{true, true, true, false, true, 0}));

// --- Mulled units ------------------------------------------------------------------------

// A unit from 40 to 80 of two windows, 40 to 60 and 60 to 80; with the
// point at 90 the second reaches to 95, past its unit's end (a unit whose
// width was not brought up to date).
struct MulledCase {
    double along;
    int16_t type;
    bool embedded;
    // Puts the second window's middle at 85 instead of 70, so that it covers 75 to 95 while the
    // unit still ends at 80.
    bool outerMemberReachesOut;
    int16_t code;
    int expected; // 0 none, 1 the unit
};

class OpeningsAtPointMulled : public OpeningsAtPoint, public ::testing::WithParamInterface<MulledCase> {};

TEST_P(OpeningsAtPointMulled, AMemberOfAMulledUnitIsFoundAsItsUnit)
{
    const MulledCase& c = GetParam();
    auto unit = make<mullOpening>(60.0, 40.0);
    // The unit takes ownership of the part, and the returned pointer lets the test name the member
    // later.
    opening* firstMember = unit->addPart(make<nwindow>(50.0, 20.0));
    unit->addPart(c.outerMemberReachesOut ? make<nwindow>(85.0, 20.0) : make<nwindow>(70.0, 20.0));
    mullOpening* placed = unit.release();
    wall->addOpening(placed, 0, false);
    // Only the unit was passed to addOpening. These two checks make sure that its member knows
    // both the unit and the wall before the search is judged.
    ASSERT_EQ(firstMember->getParentO(), placed);
    ASSERT_EQ(firstMember->getWall(), wall);
    lobject owner;
    opening* found = nullptr;
    if (c.embedded) {
        // A wall a window embeds tests the candidate it is given.
        wall->setOwnerObject(&owner);
        // The candidate going in is the member; what comes out below must be its unit.
        found = firstMember;
    }
    EXPECT_EQ(near(c.along, found, c.type), c.code);
    EXPECT_EQ(found, c.expected == 1 ? placed : nullptr);
    // The owner is a local object and the wall outlives it, so the link is cut here. The checks
    // above are EXPECTs, which do not leave the test early and skip this line.
    wall->setOwnerObject(nullptr);
}

// At 42 the candidate member starts at 40, so the point is near its start. At 90 the unit, which
// ends at 80, does not reach the point: types 0 and 10 find nothing, while type 1 finds the unit
// through its second window, near the end because 90 is 5 short of 95.
INSTANTIATE_TEST_SUITE_P(Cases, OpeningsAtPointMulled,
                         ::testing::Values(MulledCase{60.0, 0, false, false, Wall::kInside, 1},
                                           MulledCase{50.0, 1, false, false, Wall::kInside, 1},
                                           MulledCase{50.0, 0, true, false, Wall::kInside, 1},
                                           MulledCase{42.0, 0, true, false, Wall::kNearStart, 1},
                                           MulledCase{90.0, 0, false, true, Wall::kNoOpening, 0},
                                           MulledCase{90.0, 10, false, true, Wall::kNoOpening, 0},
                                           MulledCase{90.0, 1, false, true, Wall::kNearEnd, 1}));

// The first search is the control: the same window at the same point is found until the flag is
// set.
TEST_F(OpeningsAtPoint, AnOpeningMarkedAsAMemberOfAUnitThatIsNotKnownIsNotFound)
{
    nwindow* window = add<nwindow>(60.0, 36.0);
    opening* found = nullptr;
    EXPECT_EQ(near(60.0, found), Wall::kInside);
    EXPECT_EQ(found, window);
    // As read from a record whose unit this program left out.
    window->setStateFlags(opening::kMulledMemberFlag, true);
    ASSERT_EQ(window->getParentO(), nullptr);
    // found still holds the window from the first search, so the null expected below shows that a
    // failed search clears it.
    EXPECT_EQ(near(60.0, found), Wall::kNoOpening);
    EXPECT_EQ(found, nullptr);
}

// The walk of a wall's openings: the list alone, or each unit before its
// members, nested units entered in turn.
TEST_F(OpeningsAtPoint, TheOpeningWalkEntersMulledUnitsOnlyWhenAskedAndStopsAtAnEmptyEntry)
{
    nwindow* a = add<nwindow>(10.0, 10.0);
    auto outer = make<mullOpening>(40.0, 30.0);
    opening* b = outer->addPart(make<nwindow>(30.0, 10.0));
    auto innerMade = make<mullOpening>(45.0, 20.0);
    opening* c = innerMade->addPart(make<nwindow>(40.0, 10.0));
    opening* d = innerMade->addPart(make<door>(50.0, 10.0));
    // c and d were taken from innerMade before this move, which leaves it empty; from here the
    // inner unit is reached through the returned pointer.
    opening* inner = outer->addPart(std::move(innerMade));
    mullOpening* unit = outer.release();
    wall->addOpening(unit, 0, false);
    nwindow* e = add<nwindow>(90.0, 10.0);
    const auto walk = [&](WallOpeningIterator::Mode mode) {
        std::vector<opening*> met;
        WallOpeningIterator it(wall->getOpeningList(), mode);
        for (opening* each = it.next(); each != nullptr; each = it.next()) {
            met.push_back(each);
        }
        // With an empty entry in the list, this second call also shows that the walk does not
        // carry on behind the entry.
        EXPECT_EQ(it.next(), nullptr) << "an ended walk stays ended";
        return met;
    };
    // A unit comes before its parts, and the inner unit's parts c and d come before the walk
    // returns to the list for e.
    EXPECT_EQ(walk(WallOpeningIterator::kWithMembers), (std::vector<opening*>{a, unit, b, inner, c, d, e}));
    EXPECT_EQ(walk(WallOpeningIterator::kListOnly), (std::vector<opening*>{a, unit, e}));
    // The list is the wall's own, so this changes the wall: it now holds a, null, the unit and e,
    // and both modes must end after a.
    wall->getOpeningList().insert(wall->getOpeningList().begin() + 1, nullptr);
    EXPECT_EQ(walk(WallOpeningIterator::kWithMembers), (std::vector<opening*>{a}));
    EXPECT_EQ(walk(WallOpeningIterator::kListOnly), (std::vector<opening*>{a}));
    // Takes the empty entry out again, so the wall is left with the list it had.
    wall->getOpeningList().erase(wall->getOpeningList().begin() + 1);
}

TEST_F(OpeningsAtPoint, AWalkOfUnitsNestedDeeperThanTenLevelsEnds)
{
    for (const int depth : {10, 11}) {
        SCOPED_TRACE(depth);
        auto deepest = make<mullOpening>(60.0, 10.0);
        opening* window = deepest->addPart(make<nwindow>(60.0, 10.0));
        std::unique_ptr<opening> chain = std::move(deepest);
        // Starts at 1 because the deepest unit is already one level.
        for (int level = 1; level < depth; ++level) {
            auto around = make<mullOpening>(60.0, 10.0);
            around->addPart(std::move(chain));
            chain = std::move(around);
        }
        // The list holds a plain pointer; chain keeps the whole nest alive until the end of this
        // pass.
        std::vector<lobject*> list{chain.get()};
        WallOpeningIterator it(list, WallOpeningIterator::kWithMembers);
        int count = 0;
        opening* last = nullptr;
        // The bound of 100 keeps the test from hanging should the walk never end.
        for (opening* each = it.next(); each != nullptr && count < 100; each = it.next()) {
            last = each;
            ++count;
        }
        // With depth 10 the walk meets ten units and then the window, 11 in all. With depth 11 it
        // ends after the tenth unit, so neither the innermost unit nor the window is met.
        EXPECT_EQ(count, depth == 10 ? 11 : 10);
        EXPECT_EQ(last == window, depth == 10);
    }
}

// --- Parts of an opening at a point ---------------------------------------------------------

// A door from 45 to 75 whose leaf hangs at 45 and stands open 90 degrees
// to the wall's left, up to (45, 30); a double door's second leaf hangs at
// 75. The plan's pick distance is 5.5.
struct LeafCase {
    int32_t kind;
    double x;
    double y;
    // Does two things at once: the floor refuses the door and the search is run with the plan
    // filter.
    bool refusedWithFilter;
    bool found;
};

class OpeningsAtPointLeaf : public OpeningsAtPoint, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(OpeningsAtPointLeaf, AHingedDoorIsFoundOnItsOpenLeaf)
{
    const LeafCase& c = GetParam();
    // The cases are laid out around this distance; with another value their expected results would
    // not hold.
    ASSERT_DOUBLE_EQ(floor->getPickDistance(), 5.5);
    door* placed = add<door>(60.0, 30.0);
    placed->setDoorKind(c.kind);
    if (c.refusedWithFilter) {
        floor->refused.insert(placed);
    }
    // 7 is a marker: a hit on the leaf must leave part as it was, which is checked below.
    int16_t part = 7;
    double distance = 0.0;
    const Location2 point(c.x, c.y);
    EXPECT_EQ(wall->findOpeningPartAt(point, part, distance, c.refusedWithFilter), c.found ? placed : nullptr);
    if (c.found) {
        // The distance is signed and negative on the wall's left: a point at y = 15 gives -15.
        EXPECT_DOUBLE_EQ(distance, -c.y);
        EXPECT_EQ(part, 7);
    }
}

// Half the pick distance, 2.75, decides sideways: 47.7 is 2.7 from the leaf and is found, 47.8 is
// 2.8 from it and is not. Lengthwise a single leaf is as long as the door is wide, 30, so y = 29
// hits and 31 misses. The leaves of a double door are 15 long, so 10 hits and 20 misses.
INSTANTIATE_TEST_SUITE_P(Cases, OpeningsAtPointLeaf,
                         ::testing::Values(LeafCase{door::kKindHinged, 45.0, 15.0, false, true},
                                           LeafCase{door::kKindHinged, 47.7, 29.0, false, true},
                                           LeafCase{door::kKindHinged, 42.3, 15.0, false, true},
                                           LeafCase{door::kKindHinged, 47.8, 15.0, false, false},
                                           LeafCase{door::kKindHinged, 45.0, 31.0, false, false},
                                           LeafCase{door::kKindHinged, 75.0, 15.0, false, false},
                                           LeafCase{door::kKindHinged, 45.0, -15.0, false, false},
                                           LeafCase{door::kKindDoubleHinged, 75.0, 10.0, false, true},
                                           LeafCase{door::kKindDoubleHinged, 45.0, 10.0, false, true},
                                           LeafCase{door::kKindDoubleHinged, 45.0, 20.0, false, false},
                                           LeafCase{door::kKindSliding, 45.0, 15.0, false, false},
                                           LeafCase{door::kKindHinged, 45.0, 15.0, true, false}));

TEST_F(OpeningsAtPoint, AFireplaceThePlanRefusesIsPassedOverWithThePlanFilter)
{
    // On the wall's left, side 0, reaching 20 out of it.
    firePlaceO* fireplace = add<firePlaceO>(60.0, 40.0);
    fireplace->setDepth(20.0);
    floor->refused.insert(fireplace);
    int16_t part = 7;
    double distance = 0.0;
    // The fireplace is already refused here, but the filter is off, so it is found. The point is
    // outside the wall, whose face is at y = 3, and within the fireplace's depth.
    EXPECT_EQ(wall->findOpeningPartAt(Location2(60.0, 10.0), part, distance, false), fireplace);
    // Unlike a hit on a door's leaf, this one overwrites the 7.
    EXPECT_EQ(part, Wall::kInside);
    EXPECT_DOUBLE_EQ(distance, -10.0);
    EXPECT_EQ(wall->findOpeningPartAt(Location2(60.0, 10.0), part, distance, true), nullptr);
}

} // namespace
