// A cabinet as a member of a floor plan: its list slot, moving between
// plans, schedule selection, overlaps and unit conversion.
#include <gtest/gtest.h>

#include <memory>

#include "cabinets/CabinetWallFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"

// The sequence number doubles as the index into the plan's cabinet list. It is 0 or more while the
// cabinet holds a slot and -1 otherwise, and detach leaves null in the slot.
TEST(CabinetInPlan, ACabinetTakesAndGivesUpItsSlotButABlockMemberHasNone)
{
    CabinetWallFloor doc;
    auto* cab = new cabinet(cabinet::kBase, doc.info);
    cab->moveToPlan(doc.floor, nullptr);
    ASSERT_GE(cab->getSequenceNumber(), 0);
    EXPECT_EQ(doc.floor->getCabinets().getAt(cab->getSequenceNumber()), cab);
    // The slot is saved before detach because the cabinet's own number is -1 afterwards and could
    // no longer find the entry.
    const int32_t slot = cab->getSequenceNumber();
    cab->detach();
    EXPECT_EQ(cab->getSequenceNumber(), -1);
    EXPECT_EQ(doc.floor->getCabinets().getAt(slot), nullptr);
    delete cab;

    // A cabinet of the floor: a block member is not searched among it.
    ASSERT_NE(doc.place(cabinet::kBase, {200, 200}), nullptr);
    cabinet member(cabinet::kBase, doc.info);
    // The block flag has to be set before moveToPlan, which then records the plan but gives out no
    // slot.
    member.setInBlock(true);
    member.moveToPlan(doc.floor, nullptr);
    EXPECT_EQ(member.getSequenceNumber(), -1);
    EXPECT_EQ(member.getPlan(), doc.floor);
    std::vector<cabinet*> around;
    // The plan already holds the cabinet placed at (200, 200), so an empty result can't come from
    // an empty list.
    member.collectPlanCabinets(around);
    EXPECT_TRUE(around.empty());
}

TEST(CabinetInPlan, ADeletedCabinetLeavesItsSlotAndItsNeighboursForgetIt)
{
    CabinetWallFloor doc;
    cabinet* first = doc.place(cabinet::kBase, {100, 100});
    cabinet* second = doc.place(cabinet::kBase, {124, 100});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Either side 0 or side 1 may hold the link, so the test doesn't depend on which way the
    // cabinets face. Without this link the null checks after the delete would prove nothing.
    ASSERT_NE(second->getNearWall(1) == first || second->getNearWall(0) == first, false);
    const int32_t slot = second->getSequenceNumber();
    delete second;
    EXPECT_EQ(doc.floor->getCabinets().getAt(slot), nullptr);
    // A link left on one of the four sides would point to freed memory.
    for (int16_t side = 0; side < 4; ++side) {
        EXPECT_EQ(first->getNearWall(side), nullptr) << side;
    }
}

TEST(CabinetInPlan, ScheduleKindsSelectByBitAndAnUnselectedCabinetLosesItsSchedule)
{
    CabinetWallFloor doc;
    struct Case {
        uint8_t kind;
        int32_t bit;
    };
    for (const Case c : {Case{cabinet::kBase, 0x1}, Case{cabinet::kWall, 0x2}, Case{cabinet::kFullHeight, 0x4},
                         Case{cabinet::kSoffit, 0x8}, Case{cabinet::kShelf, 0x10}, Case{cabinet::kPartition, 0x20}}) {
        cabinet cab(c.kind, doc.info);
        cab.setScheduleId(7);
        // The matching query must come first: isSelectedByKindMask also changes the cabinet,
        // resetting its schedule id to -1 when the mask misses its kind.
        EXPECT_TRUE(cab.isSelectedByKindMask(c.bit)) << int(c.kind);
        EXPECT_EQ(cab.getScheduleId(), 7);
        // The mask holds the low seven bits except the cabinet's own. For kWall it is 0x7F & ~0x2
        // = 0x7D.
        EXPECT_FALSE(cab.isSelectedByKindMask(0x7F & ~c.bit)) << int(c.kind);
        EXPECT_EQ(cab.getScheduleId(), -1);
    }
}

TEST(CabinetInPlan, OverlapsCountOnlyCabinetsOfOverlappingHeight)
{
    CabinetWallFloor doc;
    auto put = [&](uint8_t kind, double x, int32_t bottom, int32_t top) {
        // Widths, depths and heights are in sixteenths of an inch, so 24 * 16 is 24 inches, while
        // the location is in whole inches. The constructor takes top before bottom, the reverse of
        // this lambda.
        auto* made = new cabinet(Location2(x, 0), 24 * 16, 24 * 16, top, bottom, doc.floor);
        made->setKind(kind);
        made->setSequenceNumber(doc.floor->addCabinet(made));
        return made;
    };
    cabinet* base = put(cabinet::kBase, 0, 0, 36 * 16);
    // In plan this cabinet overlaps the base cabinet by 14 inches, but it spans heights 54 to 84
    // against 0 to 36, so neither counts the other.
    cabinet* wall = put(cabinet::kWall, 10, 54 * 16, 84 * 16);
    EXPECT_FALSE(base->overlapsOtherCabinet());
    EXPECT_FALSE(wall->overlapsOtherCabinet());
    cabinet* other = put(cabinet::kBase, 23.99, 0, 36 * 16);
    // 0.01 by 24 inches: less than half a square unit.
    EXPECT_FALSE(other->overlapsOtherCabinet());
    // Replacing the depth line moves the cabinet while keeping its direction and depth. From x =
    // 23 it shares 1 by 24 inches with the first base cabinet, well over the threshold.
    other->setDepthLine(pvector(Location2(23, 0), other->getDepthLine().getVector()));
    EXPECT_TRUE(other->overlapsOtherCabinet());
    EXPECT_TRUE(base->overlapsOtherCabinet());
}

TEST(CabinetInPlan, UnitConversionScalesLengthsAndKeepsTheMarkers)
{
    CabinetWallFloor doc;
    cabinet cab(cabinet::kBase, doc.info);
    cab.setWidth(24 * 16);
    cab.setTopHeight(36 * 16);
    // The kDefault values are markers held in length fields. Scaling them like lengths would turn
    // them into ordinary heights.
    cab.setToeKickHeight(cabinet::kDefault16);
    cab.setBacksplashHeight(cabinet::kDefault32);
    // 24.01 inches is 384.16 sixteenths, which rounds to 384 and converts to 384 * 25 / 16 = 600
    // steps, or 60.0. Without the rounding the length would be 60.025.
    cab.setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, 24.01)));
    cab.convertUnits(true);
    EXPECT_EQ(cab.getWidth(), 24 * 25);
    EXPECT_EQ(cab.getTopHeight(), 36 * 25);
    EXPECT_EQ(cab.getToeKickHeight(), cabinet::kDefault16);
    EXPECT_EQ(cab.getBacksplashHeight(), cabinet::kDefault32);
    // The depth is rounded to whole steps first.
    EXPECT_NEAR(cab.getDepthLine().getLength(), 60.0, 1e-9);
    cab.convertUnits(false);
    EXPECT_EQ(cab.getWidth(), 24 * 16);
    // Converting back gives 24.0 and not 24.01: the fraction dropped by the first conversion is
    // lost.
    EXPECT_NEAR(cab.getDepthLine().getLength(), 24.0, 1e-9);
}

TEST(CabinetInPlan, ACopyOfALinkedCountertopBelongsToNoCabinet)
{
    CounterTop top;
    top.setFromPoints({{0, 0}, {24, 0}, {24, 24}, {0, 24}}, false, true);
    top.setCabinetIndex(3);
    top.setFitOptions(CounterTop::kElevationFollowsCabinets);
    // The copy drops the cabinet link but keeps the fit options and the edges, and the source
    // keeps its link.
    const CounterTop copy(top);
    EXPECT_EQ(copy.getCabinetIndex(), -1);
    EXPECT_EQ(copy.getFitOptions(), CounterTop::kElevationFollowsCabinets);
    EXPECT_EQ(copy.numEdges(), top.numEdges());
    EXPECT_EQ(top.getCabinetIndex(), 3);
}

// Copies made for pasting, for another plan and by the polygon operations
// stay countertops, and so do their sink holes.
TEST(CabinetInPlan, CopiesOfACountertopAreCountertopsWithTheirHoles)
{
    CounterTop top;
    top.setFromPoints({{0, 0}, {48, 0}, {48, 24}, {0, 24}}, false, true);
    top.setCabinetIndex(2);
    auto* hole = new CounterTop;
    // The hole lies inside the outer loop and its points run the opposite way round.
    hole->setFromPoints({{10, 6}, {10, 18}, {30, 18}, {30, 6}}, false, true);
    hole->setHole(true);
    ASSERT_TRUE(top.addContained(hole, true));
    EXPECT_EQ(top.getTypeNameStringId(), 6201);
    EXPECT_EQ(hole->getTypeNameStringId(), 6245);
    EXPECT_EQ(loadResourceString(6201), "Custom countertop (polyline)");
    EXPECT_EQ(loadResourceString(6245), "Hole in custom countertop polyline");

    const CounterTop copied(top);
    ASSERT_EQ(copied.countHoles(), 1);
    // The cast checks that the copied hole is still a CounterTop and not a plain polyline.
    EXPECT_NE(dynamic_cast<const CounterTop*>(copied.getNextLoop()), nullptr);

    struct Copy {
        const char* how;
        // The copies are held as lobject so that one table can take all three results and free
        // them, and the cast in the loop can check their real type.
        std::unique_ptr<lobject> copy;
        size_t edges;
        int32_t holes;
    };
    Copy copies[] = {
        {"clone", std::unique_ptr<lobject>(top.clone()), 4, 1},
        {"for another plan", std::unique_ptr<lobject>(top.getPolyLineFor(nullptr)), 4, 1},
        {"empty", std::unique_ptr<lobject>(top.cloneEmpty()), 0, 0},
    };
    for (const Copy& entry : copies) {
        // The trace names the failing copy, since the checks in the loop are the same for each
        // entry.
        SCOPED_TRACE(entry.how);
        const auto* copy = dynamic_cast<const CounterTop*>(entry.copy.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getCabinetIndex(), -1);
        EXPECT_EQ(size_t(copy->numEdges()), entry.edges);
        ASSERT_EQ(copy->countHoles(), entry.holes);
        if (entry.holes > 0) {
            const auto* copiedHole = dynamic_cast<const CounterTop*>(copy->getNextLoop());
            ASSERT_NE(copiedHole, nullptr);
            EXPECT_TRUE(copiedHole->isHole());
            EXPECT_EQ(copiedHole->numEdges(), hole->numEdges());
        }
    }
    // A hole copied alone has no chain of its own.
    std::unique_ptr<polyLineS> loop(hole->copyAsLoop());
    ASSERT_NE(dynamic_cast<CounterTop*>(loop.get()), nullptr);
    EXPECT_FALSE(loop->isContained());
    EXPECT_EQ(loop->countHoles(), 0);
}

// A countertop whose own material is unset takes the countertop material of
// its floor's default base cabinet, else the floor's default countertop
// material; one in no floor plan has no default. Its other parts are its
// moldings', which have none here.
TEST(CabinetInPlan, AnUnsetCountertopMaterialComesFromTheDefaultBaseCabinetOrThePlan)
{
    CabinetFloor doc;
    doc.info->setDefaultMaterialNumber(9, 14);
    auto* top = new CounterTop;
    top->setFromPoints({{0, 0}, {24, 0}, {24, 24}, {0, 24}}, false, true);
    top->setOwner(&doc.floor->getPicture(), false);
    doc.floor->getPicture().addObject(top);
    EXPECT_EQ(top->getMaterialNumber(int32_t(0)), lobject::kNoMaterial);
    EXPECT_EQ(top->numMaterialParts(), 1);

    // Here -32768 leaves the default cabinet's material unset, so the lookup falls through to the
    // plan's 14. Once it is 6, the cabinet's value wins.
    doc.defaultOf(cabinet::kBase).setMaterialNumber(int32_t(0), int16_t(-32768));
    EXPECT_EQ(top->getDefaultMaterialNumber(0), 14) << "the plan's default";
    doc.defaultOf(cabinet::kBase).setMaterialNumber(int32_t(0), int16_t(6));
    EXPECT_EQ(top->getDefaultMaterialNumber(0), 6) << "the default base cabinet's";
    // The countertop has one material part, so index 1 gets no default even though the cabinet's
    // material is set.
    EXPECT_EQ(top->getDefaultMaterialNumber(1), lobject::kNoMaterial);

    const CounterTop loose;
    EXPECT_EQ(loose.getDefaultMaterialNumber(0), lobject::kNoMaterial);
}

// A countertop fitted to the cabinet under it is unlinked once that cabinet
// is deleted and no other cabinet's centre lies under it.
TEST(CabinetInPlan, ACountertopWhoseCabinetWasDeletedBelongsToNoCabinet)
{
    CabinetFloor doc;
    auto* cab = new cabinet(Location2(12, 0), 24 * 16, 24 * 16, 36 * 16, 0, doc.floor);
    // The depth line runs from (12, 0) to (12, 24), inside the countertop's square from -1 to 25.
    cab->setDepthLine(pvector(Location2(12, 0), Vector2(0, 1, 24)));
    cab->setCounterTopThickness(24);
    cab->setSequenceNumber(doc.floor->addCabinet(cab));
    auto* top = new CounterTop;
    top->setFromPoints({{-1, -1}, {25, -1}, {25, 25}, {-1, 25}}, false, true);
    // The elevation of 36.0 equals the cabinet's top height of 36 * 16 sixteenths, and the
    // thickness of 1.5 equals its 24 sixteenths.
    top->setElevation(36.0);
    top->setThickness(1.5);
    doc.floor->getPicture().addObject(top);
    // Fitting depends on this flag, so it is set before the first fit.
    doc.floor->setCounterTopsDirty(true);
    doc.floor->fitCounterTopsIfDirty();
    ASSERT_EQ(top->getCabinetIndex(), cab->getSequenceNumber());
    delete cab;
    // The flag isn't set by hand this time: the deletion itself has to lead to the unlinking.
    doc.floor->fitCounterTopsIfDirty();
    EXPECT_EQ(top->getCabinetIndex(), -1);
}
