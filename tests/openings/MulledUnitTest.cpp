// Mulled units: the walk over a wall's openings in each of its modes, the
// edits that take a unit's members along, and the unit's record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/TaggedObjectStream.h"
#include "openings/WallOpeningIterator.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace {

struct MulledUnit : ::testing::Test {
    MulledUnit()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto made = std::make_unique<plan>(&document);
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(200, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
    }
    template <class T>
    std::unique_ptr<T> make(double along, double width)
    {
        auto made = std::make_unique<T>(&document);
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setTopHeight(80 * 16);
        made->setBottomHeight(40 * 16);
        return made;
    }
    // A unit of windows at the given places, 20 wide each, centred on the
    // middle of the first and the last.
    std::unique_ptr<mullOpening> unitOf(const std::vector<double>& places)
    {
        auto unit = make<mullOpening>((places.front() + places.back()) / 2.0,
                                      places.back() - places.front() + 20.0);
        for (const double along : places) {
            unit->addPart(make<nwindow>(along, 20.0));
        }
        return unit;
    }
    std::vector<opening*> walk(WallOpeningIterator it)
    {
        std::vector<opening*> met;
        for (opening* each = it.next(); each != nullptr && met.size() < 50; each = it.next()) {
            met.push_back(each);
        }
        EXPECT_EQ(it.next(), nullptr) << "an ended walk stays ended";
        return met;
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

} // namespace

TEST_F(MulledUnit, EachModeOfTheWalkMeetsTheUnitsAndTheirMembersInItsOrder)
{
    nwindow* plain = make<nwindow>(10.0, 20.0).release();
    wall->addOpening(plain, 0, false);
    mullOpening* unit = unitOf({60.0, 80.0, 100.0}).release();
    wall->addOpening(unit, 0, false);
    opening* a = unit->getPart(0);
    opening* b = unit->getPart(1);
    opening* c = unit->getPart(2);
    using W = WallOpeningIterator;
    EXPECT_EQ(walk(W(*wall, W::kMembersOnly)), (std::vector<opening*>{plain, a, b, c}));
    EXPECT_EQ(walk(W(*wall, W::kWithMembers)), (std::vector<opening*>{plain, unit, a, b, c}));
    EXPECT_EQ(walk(W(*wall, W::kUnitsAfter)), (std::vector<opening*>{plain, a, b, c, unit}));
    EXPECT_EQ(walk(W(*wall, W::kListOnly)), (std::vector<opening*>{plain, unit}));
    // A unit that holds a bit of the stop mask is one opening in every mode.
    unit->setStateFlags(mullOpening::kOneHoleFlag, true);
    for (const W::Mode mode : {W::kMembersOnly, W::kWithMembers, W::kUnitsAfter, W::kListOnly}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(walk(W(*wall, mode, false, mullOpening::kOneHoleFlag)), (std::vector<opening*>{plain, unit}));
    }
    EXPECT_EQ(walk(W(*wall, W::kMembersOnly, false, mullOpening::kLabelSuppressedFlag)),
              (std::vector<opening*>{plain, a, b, c}));
    unit->setStateFlags(mullOpening::kOneHoleFlag, false);

    // One opening: a plain window once; a unit first, then what it holds
    // (mode 1), or only what it holds (mode 0), or itself last (mode 2).
    EXPECT_EQ(walk(W(plain, W::kWithMembers)), (std::vector<opening*>{plain}));
    EXPECT_EQ(walk(W(plain, W::kMembersOnly)), (std::vector<opening*>{plain}));
    EXPECT_EQ(walk(W(unit, W::kWithMembers)), (std::vector<opening*>{unit, a, b, c}));
    EXPECT_EQ(walk(W(unit, W::kMembersOnly)), (std::vector<opening*>{a, b, c}));
    EXPECT_EQ(walk(W(unit, W::kUnitsAfter)), (std::vector<opening*>{a, b, c, unit}));
    EXPECT_EQ(walk(W(unit, W::kWithMembers, false, mullOpening::kOneHoleFlag)), (std::vector<opening*>{unit, a, b, c}));
    unit->setStateFlags(mullOpening::kOneHoleFlag, true);
    EXPECT_EQ(walk(W(unit, W::kMembersOnly, false, mullOpening::kOneHoleFlag)), (std::vector<opening*>{unit}));
}

TEST_F(MulledUnit, OfAStackOnlyTheLowestIsWalkedWhenAskedAndThePathNamesTheUnitsEntered)
{
    auto row = unitOf({150.0, 170.0});
    mullOpening* inner = row.get();
    auto stack = make<mullOpening>(160.0, 40.0);
    stack->setUnitFlags(mullOpening::kStacked);
    opening* lower = stack->addPart(make<nwindow>(160.0, 40.0));
    stack->addPart(std::move(row));
    mullOpening* unit = stack.release();
    wall->addOpening(unit, 0, false);
    using W = WallOpeningIterator;
    EXPECT_EQ(walk(W(*wall, W::kMembersOnly, true)), (std::vector<opening*>{lower}));
    EXPECT_EQ(walk(W(*wall, W::kWithMembers, true)), (std::vector<opening*>{unit, lower}));
    EXPECT_EQ(walk(W(*wall, W::kMembersOnly)),
              (std::vector<opening*>{lower, inner->getPart(0), inner->getPart(1)}));
    // Side by side the flag changes nothing.
    unit->setUnitFlags(0);
    EXPECT_EQ(walk(W(*wall, W::kMembersOnly, true)),
              (std::vector<opening*>{lower, inner->getPart(0), inner->getPart(1)}));

    // What goes with a unit: its own members, and an inner unit's its own.
    std::vector<lobject*> members;
    unit->collectMembers(members);
    EXPECT_EQ(members, (std::vector<lobject*>{lower, inner}));
    members.clear();
    inner->collectMembers(members);
    EXPECT_EQ(members, (std::vector<lobject*>{inner->getPart(0), inner->getPart(1)}));

    W it(*wall, W::kMembersOnly);
    std::vector<mullOpening*> path;
    EXPECT_EQ(it.next(), lower);
    EXPECT_EQ(it.getUnitPath(path), 1);
    EXPECT_EQ(path, (std::vector<mullOpening*>{unit}));
    EXPECT_EQ(it.next(), inner->getPart(0));
    EXPECT_EQ(it.getUnitPath(path), 2);
    EXPECT_EQ(path, (std::vector<mullOpening*>{inner, unit}));
}

TEST_F(MulledUnit, MirroringReversesARowAboutItsMiddleAndExchangesTheSideFlags)
{
    mullOpening* unit = unitOf({10.0, 40.0, 70.0}).release();
    opening* first = unit->getPart(0);
    opening* middle = unit->getPart(1);
    opening* last = unit->getPart(2);
    first->setStateFlags(0x1 | 0x8 | 0x100, true);
    last->setStateFlags(0x2, true);
    // Without a wall nothing changes.
    unit->mirrorSides();
    EXPECT_EQ(unit->getPart(0), first);
    EXPECT_EQ(first->getPositionAlong(), 10.0);

    wall->addOpening(unit, 0, false);
    unit->mirrorSides();
    EXPECT_EQ(unit->getPart(0), last);
    EXPECT_EQ(unit->getPart(1), middle);
    EXPECT_EQ(unit->getPart(2), first);
    EXPECT_EQ(last->getPositionAlong(), 10.0);
    EXPECT_EQ(middle->getPositionAlong(), 40.0);
    EXPECT_EQ(first->getPositionAlong(), 70.0);
    EXPECT_EQ(first->getStateFlags() & 0x10F, 0x2u | 0x4u | 0x100u);
    EXPECT_EQ(last->getStateFlags() & 0xF, 0x1u);

    // A stack keeps its order from the bottom.
    unit->setUnitFlags(mullOpening::kStacked);
    unit->mirrorSides();
    EXPECT_EQ(unit->getPart(0), last);
    EXPECT_EQ(last->getPositionAlong(), 70.0);
}

TEST_F(MulledUnit, MovingTheTopTakesEveryMemberAndInnerUnitAlongAndConversionKeepsUnsetEdges)
{
    auto outer = unitOf({20.0, 40.0});
    auto innerMade = unitOf({60.0, 80.0});
    mullOpening* inner = innerMade.get();
    outer->addPart(std::move(innerMade));
    std::vector<opening*> all{outer.get(), outer->getPart(0), outer->getPart(1), inner, inner->getPart(0),
                              inner->getPart(1)};
    inner->getPart(1)->setBottomHeight(30 * 16);
    std::vector<std::pair<int32_t, int32_t>> before;
    for (const opening* each : all) {
        before.emplace_back(each->getTopHeight(), each->getBottomHeight());
    }
    outer->setTop(outer->getTopHeight() + 12);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->getTopHeight(), before[i].first + 12);
        EXPECT_EQ(all[i]->getBottomHeight(), before[i].second + 12);
    }
    // A new bottom keeps the height.
    outer->setBottom(0);
    EXPECT_EQ(outer->getBottomHeight(), 0);
    EXPECT_EQ(outer->getTopHeight(), 40 * 16);
    EXPECT_EQ(inner->getPart(1)->getBottomHeight(), -10 * 16);

    // The edges follow the members: the first jamb's from the first, the
    // second's from the last member (the inner unit, its lower bottom).
    outer->updateEdges();
    EXPECT_EQ(outer->getBottomHeight(), -10 * 16);
    EXPECT_EQ(outer->getTopHeight(), 40 * 16);
    EXPECT_EQ(outer->getBottomEdge(0), 10 * 16);
    EXPECT_EQ(outer->getBottomEdge(1), 0);
    EXPECT_EQ(outer->getTopEdge(1), 50 * 16);

    outer->setTopEdge(0, mullOpening::kEdgeNotSet);
    outer->setTopEdge(1, 160);
    outer->setMullionSize(0, 8);
    outer->convertUnits(true);
    EXPECT_EQ(outer->getTopEdge(0), mullOpening::kEdgeNotSet);
    EXPECT_EQ(outer->getTopEdge(1), 250);
    EXPECT_EQ(outer->getMullionSize(0), 13);
    EXPECT_DOUBLE_EQ(inner->getPart(0)->getPositionAlong(), 150.0);
}

TEST_F(MulledUnit, TheRecordHoldsTheMembersWrittenAndAnEmptyEntryLeavesNoGap)
{
    auto unit = unitOf({20.0, 40.0, 60.0});
    unit->setUnitFlags(mullOpening::kFlatHead | mullOpening::kHoldsDoor);
    unit->setAuxSize(7);
    unit->setTopEdge(1, 321);
    unit->setBottomEdge(0, -5);
    unit->setDoorMaterial(12);
    unit->setMullionSize(1, 9);
    unit->setAuxMaterial(4);
    std::unique_ptr<opening> gone = unit->releasePart(1);
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(unit->getNopens(), 3);
    auto doorMade = make<door>(80.0, 30.0);
    unit->addPart(std::move(doorMade));

    memoryBufferIOStream out;
    out.setFileLike(true);
    unit->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    in.setFileLike(true);
    in.setCurrentPlan(floor);
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<mullOpening*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), out.bytes().size());
    ASSERT_EQ(back->getNopens(), 3);
    EXPECT_EQ(back->getPart(0)->which(), 10);
    EXPECT_EQ(back->getPart(0)->getPositionAlong(), 20.0);
    EXPECT_EQ(back->getPart(1)->getPositionAlong(), 60.0);
    EXPECT_EQ(back->getPart(2)->which(), 9);
    for (const opening* member : back->getParts()) {
        EXPECT_EQ(member->getParentO(), back);
    }
    EXPECT_EQ(back->getUnitFlags(), mullOpening::kFlatHead | mullOpening::kHoldsDoor);
    EXPECT_EQ(back->getAuxSize(), 7);
    EXPECT_EQ(back->getTopEdge(1), 321);
    EXPECT_EQ(back->getBottomEdge(0), -5);
    EXPECT_EQ(back->getDoorMaterial(), 12);
    EXPECT_EQ(back->getMullionSize(1), 9);
    EXPECT_EQ(back->getAuxMaterial(), 4);
    EXPECT_EQ(back->getTypeNameStringId(), 6055);
    // The unit's label layer is that of windows unless it is flagged to go
    // with door labels.
    EXPECT_EQ(back->getLabelLayer(), LayerID(-19));
    back->setStateFlags(mullOpening::kDoorLabelLayerFlag, true);
    EXPECT_EQ(back->getLabelLayer(), LayerID(-39));
}

TEST_F(MulledUnit, AMemberCountBeyondWhatAUnitOrItsRecordHoldsIsRefusedAndTheNextObjectRead)
{
    auto unit = unitOf({20.0, 40.0});
    // The count stands after the window's part and the layout word: a unit
    // without members has no more than its own fields after it.
    memoryBufferIOStream empty;
    empty.setFileLike(true);
    mullOpening bare(&document);
    bare.writeObject(empty);
    const size_t countAt = empty.bytes().size() - (2 + 2 + 16 + 32 + 2 + 4 + 2);
    for (const int16_t count : {int16_t(21), int16_t(-1), int16_t(3), int16_t(20)}) {
        SCOPED_TRACE(count);
        memoryBufferIOStream file;
        file.setFileLike(true);
        unit->writeObject(file);
        const size_t unitEnd = file.bytes().size();
        nwindow after(&document);
        after.setWidth(30.0);
        after.writeObject(file);
        std::vector<uint8_t> bytes = file.bytes();
        int16_t stored = 0;
        std::memcpy(&stored, bytes.data() + countAt, 2);
        ASSERT_EQ(stored, 2);
        std::memcpy(bytes.data() + countAt, &count, 2);
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setCurrentPlan(floor);
        std::unique_ptr<lobject> first(readObject(in));
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(in.tell(), unitEnd);
        std::unique_ptr<lobject> second(readObject(in));
        ASSERT_NE(dynamic_cast<nwindow*>(second.get()), nullptr);
        EXPECT_EQ(static_cast<nwindow*>(second.get())->getWidth(), 30.0);
    }
}

// A member of a mulled unit is deleted by its unit only: asked on its own,
// it stays in the unit as it was.
TEST_F(MulledUnit, AMemberAskedToDeleteItselfStaysInItsUnit)
{
    std::unique_ptr<mullOpening> unit = unitOf({10.0, 40.0});
    opening* member = unit->getPart(1);
    member->deleteFromPlan();
    EXPECT_EQ(unit->getPart(1), member);
    EXPECT_EQ(member->getParentO(), unit.get());
    EXPECT_EQ(member->getWidth(), 20.0);
}

namespace {

// A member placed along the wall with its width and its heights in inches.
struct Placed {
    double along;
    double width;
    double bottom;
    double top;
};

std::unique_ptr<nwindow> placedWindow(Document& document, const Placed& at)
{
    auto made = std::make_unique<nwindow>(&document);
    made->setPositionAlong(at.along);
    made->setWidth(at.width);
    made->setBottomHeight(int32_t(at.bottom * 16));
    made->setTopHeight(int32_t(at.top * 16));
    return made;
}

std::unique_ptr<mullOpening> placedUnit(Document& document, const std::vector<Placed>& members, bool stacked)
{
    auto unit = std::make_unique<mullOpening>(&document);
    unit->setUnitFlags(stacked ? mullOpening::kStacked : 0u);
    double left = members.front().along - members.front().width / 2.0;
    double right = left;
    for (const Placed& at : members) {
        unit->addPart(placedWindow(document, at));
        left = std::min(left, at.along - at.width / 2.0);
        right = std::max(right, at.along + at.width / 2.0);
    }
    // The unit spans its members.
    unit->setPositionAlong((left + right) / 2.0);
    unit->setWidth(right - left);
    unit->updateEdges();
    return unit;
}

} // namespace

// Between neighbours of a row the wall is open from one's jamb to the
// other's over the heights both share; between those of a stack from the
// lower one's top to the upper one's bottom across the width both share.
TEST_F(MulledUnit, EachPairOfNeighboursOpensTheWallWhereItsMullionStands)
{
    using Hole = mullOpening::MullionHole;
    struct Case {
        const char* name;
        bool stacked;
        std::vector<Placed> members;
        std::vector<Hole> holes;
    };
    const Case cases[] = {
        {"door and window", false, {{20, 30, 0, 80}, {55, 36, 36, 72}}, {{35, 37, 36, 72}}},
        {"window and door", false, {{20, 36, 36, 72}, {55, 30, 0, 80}}, {{38, 40, 36, 72}}},
        {"touching", false, {{20, 30, 0, 80}, {50, 30, 0, 80}}, {}},
        {"a hair apart", false, {{20, 30, 0, 80}, {50.005, 30, 0, 80}}, {}},
        {"heights apart", false, {{20, 30, 0, 40}, {55, 30, 44, 80}}, {}},
        {"stack", true, {{60, 36, 40, 80}, {60, 30, 82, 96}}, {{45, 75, 80, 82}}},
        // Tops within three inches line up at the lower; bottoms five
        // apart do not.
        {"row of three",
         false,
         {{20, 30, 36, 72}, {55, 36, 36, 80}, {90, 30, 41, 70}},
         {{35, 37, 36, 70}, {73, 75, 41, 70}}},
        {"bottoms line up",
         false,
         {{20, 30, 36, 72}, {55, 36, 35, 80}, {90, 30, 38, 72}},
         {{35, 37, 38, 72}, {73, 75, 38, 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<mullOpening> unit = placedUnit(document, c.members, c.stacked);
        std::vector<Hole> holes;
        unit->buildMullionHoles(holes, false);
        ASSERT_EQ(holes.size(), c.holes.size());
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_NEAR(holes[i].left, c.holes[i].left, 1e-9) << i;
            EXPECT_NEAR(holes[i].right, c.holes[i].right, 1e-9) << i;
            EXPECT_NEAR(holes[i].bottom, c.holes[i].bottom, 1e-9) << i;
            EXPECT_NEAR(holes[i].top, c.holes[i].top, 1e-9) << i;
        }
        const std::vector<opening*> parts = unit->getParts();
        EXPECT_EQ(unit->getHoleOpenings(false), std::vector<const opening*>(parts.begin(), parts.end()))
            << "each member cuts its own hole";
    }
}

// A unit inside a unit opens the wall between its own members too, unless
// it is set to cut one hole and the holes are asked so; an arched unit is
// cut whole.
TEST_F(MulledUnit, AnInnerUnitAddsItsOwnMullionsUnlessItCutsOneHoleAndAnArchedUnitIsCutWhole)
{
    auto row = std::make_unique<mullOpening>(&document);
    opening* left = row->addPart(placedWindow(document, {20, 30, 36, 72}));
    auto* stack = static_cast<mullOpening*>(
        row->addPart(placedUnit(document, {{55, 36, 0, 60}, {55, 36, 62, 80}}, true)));
    const std::vector<opening*> stacked = stack->getParts();
    ASSERT_EQ(stack->getTopHeight(), 80 * 16) << "the inner unit spans its members";

    std::vector<mullOpening::MullionHole> holes;
    row->buildMullionHoles(holes, true);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_DOUBLE_EQ(holes[0].left, 35.0) << "beside the inner unit";
    EXPECT_DOUBLE_EQ(holes[0].right, 37.0);
    EXPECT_DOUBLE_EQ(holes[0].bottom, 36.0);
    EXPECT_DOUBLE_EQ(holes[0].top, 72.0);
    EXPECT_DOUBLE_EQ(holes[1].bottom, 60.0) << "within the inner unit";
    EXPECT_DOUBLE_EQ(holes[1].top, 62.0);
    EXPECT_EQ(row->getHoleOpenings(true), (std::vector<const opening*>{left, stacked[0], stacked[1]}));

    stack->setStateFlags(mullOpening::kOneHoleFlag, true);
    holes.clear();
    row->buildMullionHoles(holes, true);
    EXPECT_EQ(holes.size(), 1u) << "the flagged inner unit is one hole";
    EXPECT_EQ(row->getHoleOpenings(true), (std::vector<const opening*>{left, stack}));
    holes.clear();
    row->buildMullionHoles(holes, false);
    EXPECT_EQ(holes.size(), 2u) << "unless one hole is not asked for";
    EXPECT_EQ(row->getHoleOpenings(false), (std::vector<const opening*>{left, stacked[0], stacked[1]}));

    row->setStateFlags(mullOpening::kOneHoleFlag, true);
    holes.clear();
    row->buildMullionHoles(holes, true);
    EXPECT_TRUE(holes.empty());
    EXPECT_EQ(row->getHoleOpenings(true), (std::vector<const opening*>{row.get()}));
    row->setStateFlags(mullOpening::kOneHoleFlag, false);

    row->setArchType(1);
    row->setArchHeight(6 * 16);
    holes.clear();
    row->buildMullionHoles(holes, false);
    EXPECT_TRUE(holes.empty());
    EXPECT_EQ(row->getHoleOpenings(false), (std::vector<const opening*>{row.get()}));
}

// Units are the same when they are laid out alike, of one door material,
// and hold the same openings in the same order.
TEST_F(MulledUnit, AUnitIsTheSameAsAnotherOnlyWhenItsLayoutDoorMaterialAndMembersMatch)
{
    const std::unique_ptr<mullOpening> unit = unitOf({10.0, 40.0});
    unit->addPart(std::make_unique<door>(&document));
    EXPECT_TRUE(unit->isSameAs(unit.get()));
    const std::unique_ptr<lobject> copy(unit->clone());
    EXPECT_TRUE(unit->isSameAs(copy.get())) << "a copy is the same";
    nwindow plain(&document);
    EXPECT_FALSE(unit->isSameAs(&plain));
    EXPECT_FALSE(unit->isSameAs(nullptr));

    struct Case {
        const char* name;
        std::function<void(mullOpening&)> change;
    };
    const Case cases[] = {
        {"stacked", [](mullOpening& u) { u.setUnitFlags(mullOpening::kStacked); }},
        {"door material", [](mullOpening& u) { u.setDoorMaterial(7); }},
        {"one more member", [this](mullOpening& u) { u.addPart(make<nwindow>(70.0, 20.0)); }},
        {"an empty entry", [](mullOpening& u) { u.releasePart(1); }},
        {"a member unlike", [](mullOpening& u) { static_cast<door*>(u.getPart(2))->setDoorMaterial(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<lobject> changed(unit->clone());
        auto* other = static_cast<mullOpening*>(changed.get());
        c.change(*other);
        EXPECT_FALSE(unit->isSameAs(other));
        EXPECT_FALSE(other->isSameAs(unit.get()));
    }
    // The same openings in another order.
    const std::unique_ptr<mullOpening> reordered = unitOf({10.0});
    reordered->addPart(std::make_unique<door>(&document));
    reordered->addPart(make<nwindow>(40.0, 20.0));
    EXPECT_FALSE(unit->isSameAs(reordered.get()));
    std::unique_ptr<mullOpening> inOrder = unitOf({10.0, 40.0});
    inOrder->addPart(std::make_unique<door>(&document));
    EXPECT_TRUE(unit->isSameAs(inOrder.get())) << "a unit made anew of the same openings";
}

// The level-top bit follows the members: a row is level when every member
// has a level head at one height, a stack when its top member has one; a
// unit inside another passes the change on.
TEST_F(MulledUnit, TheLevelTopBitFollowsTheMembersHeadsAndPassesOutward)
{
    struct Case {
        const char* name;
        bool stacked;
        std::vector<Placed> members;
        int archedMember;
        bool level;
    };
    const Case cases[] = {
        {"row at one height", false, {{20, 30, 0, 80}, {55, 30, 36, 80}}, -1, true},
        {"row of two heights", false, {{20, 30, 0, 80}, {55, 36, 36, 72}}, -1, false},
        {"row with an arch", false, {{20, 30, 0, 80}, {55, 30, 36, 80}}, 1, false},
        {"stack, arched below", true, {{60, 36, 0, 40}, {60, 36, 42, 80}}, 0, true},
        {"stack, arched on top", true, {{60, 36, 0, 40}, {60, 36, 42, 80}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<mullOpening> unit = placedUnit(document, c.members, c.stacked);
        if (c.archedMember >= 0) {
            unit->getPart(c.archedMember)->setArchType(1);
            unit->getPart(c.archedMember)->setArchHeight(6 * 16);
        }
        // Started the wrong way, the bit turns and says so once.
        unit->setUnitFlags(c.level ? unit->getUnitFlags() & ~mullOpening::kFlatHead
                                   : unit->getUnitFlags() | mullOpening::kFlatHead);
        EXPECT_TRUE(unit->refreshFlatTop());
        EXPECT_EQ(unit->hasFlatHead(), c.level);
        EXPECT_FALSE(unit->refreshFlatTop());
        EXPECT_EQ(unit->isStacked(), c.stacked) << "the layout stays";
    }

    // A row of a window and a level stack: an arch on the stack's top
    // member leaves both units uneven, and taking it off levels both.
    auto row = std::make_unique<mullOpening>(&document);
    row->addPart(placedWindow(document, {20, 30, 0, 80}));
    auto* stack =
        static_cast<mullOpening*>(row->addPart(placedUnit(document, {{55, 36, 0, 40}, {55, 36, 42, 80}}, true)));
    row->updateEdges();
    EXPECT_TRUE(stack->hasFlatHead());
    EXPECT_TRUE(row->hasFlatHead()) << "a row of level heads at one height";
    stack->getPart(1)->setArchType(1);
    stack->getPart(1)->setArchHeight(6 * 16);
    EXPECT_TRUE(stack->refreshFlatTop());
    EXPECT_FALSE(stack->hasFlatHead());
    EXPECT_FALSE(row->hasFlatHead()) << "the outer unit follows the inner one";
    stack->getPart(1)->setArchType(0);
    EXPECT_TRUE(stack->refreshFlatTop());
    EXPECT_TRUE(row->hasFlatHead());

    // In a wall, a member's own update keeps its unit's bit.
    mullOpening* placed = row.release();
    wall->addOpening(placed, 0, false);
    opening* window = placed->getPart(0);
    window->setTopHeight(76 * 16);
    window->update(Wall::kUpdateInPlan);
    EXPECT_FALSE(placed->hasFlatHead()) << "the window now stands lower than the stack";
    window->setTopHeight(80 * 16);
    window->update(Wall::kUpdateInPlan);
    EXPECT_TRUE(placed->hasFlatHead());
    // So does the unit's own update after its members changed.
    window->setTopHeight(76 * 16);
    placed->update(Wall::kUpdateInPlan);
    EXPECT_FALSE(placed->hasFlatHead());
}
