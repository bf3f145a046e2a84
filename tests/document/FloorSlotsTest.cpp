// Creating, moving and emptying floors, their reference floors and flags, and
// the lists a floor keeps its objects in.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "images/pictframe.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/FloorUtilities.h"
#include "rooms/roomParam.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "openings/door.h"
#include "roof/roofParms.h"
#include "wall/wallCorner.h"

using testing_support::ReportWatch;

namespace {

// A document whose slots hold floors where the mask says so.
void fillFloors(Document& document, const std::vector<bool>& present)
{
    for (size_t i = 0; i < present.size(); ++i) {
        // An absent floor is stored as an explicit null, so the mask also overwrites slots that
        // are already in use. A second call on the same document puts new plans in the slots, and
        // pointers fetched before it must be fetched again.
        document.setFloorPlan(static_cast<int32_t>(i), present[i] ? std::make_unique<plan>(&document) : nullptr);
    }
}

} // namespace

// The expected slots show how the search runs. An upper floor takes the nearest filled slot below
// it and passes over empty ones: floor 3 skips empty slot 2 and gets 1. With nothing below, the
// search turns upwards, so floor 1 gets 2 when slots 0 and 1 are empty, and floor 0 gets 1.
TEST(FloorSlots, ReferenceFloorsFollowTheSearchDirection)
{
    struct Case {
        std::vector<bool> present;
        int floor;
        int expected; // -1: none
    };
    const Case cases[] = {
        {{true, false}, 1, 0},
        {{false, false, true}, 1, 2},
        {{true, true, false, true}, 3, 1},
        {{false, false, false, false, false}, 5, -1},
        {{true, true, true}, 0, 1},
        {{true, true, true}, 2, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so no floor of an earlier case can be found as a
        // reference.
        Document document;
        fillFloors(document, c.present);
        const plan* found = document.getReferenceFloor(c.floor);
        // Addresses are compared, so the reference must be the very floor in the expected slot. In
        // the fourth case floor 5 lies past the five empty slots 0 to 4, and the answer is null.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : document.getFloorPlan(c.expected)) << c.floor;
    }
}

// The top floor is the highest one that is not an attic. With two plain floors it is slot 1 and
// there is no attic; with four floors and the flag on slot 3 it drops to slot 2.
TEST(FloorSlots, TopAndAtticFloors)
{
    Document document;
    fillFloors(document, {true, true});
    EXPECT_EQ(document.getTopFloor(), document.getFloorPlan(1));
    EXPECT_EQ(document.getAtticFloor(), nullptr);

    // This replaces the two floors above as well as adding two, so the checks below fetch every
    // floor again.
    fillFloors(document, {true, true, true, true});
    document.getFloorPlan(3)->setAtticFloor(true);
    EXPECT_EQ(document.getTopFloor(), document.getFloorPlan(2));
    EXPECT_EQ(document.getAtticFloor(), document.getFloorPlan(3));
    std::string text;
    // The last argument decides whether the attic flag counts. With true, slot 3 reads "Attic";
    // with false, the same floor is named by its number.
    document.getFloorLabel(text, 3, true);
    EXPECT_EQ(text, "Attic");
    document.getFloorLabel(text, 3, false);
    EXPECT_EQ(text, "3rd");
    document.getFloorName(text, 3, false);
    EXPECT_EQ(text, "3rd Floor");
}

TEST(FloorSlots, StoringBeyondTheEndGrowsSlotsAndRoofRecords)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    fillFloors(document, {true, true});
    // Slot 5 is far past the two filled ones. The list grows to six, and the slots between stay
    // null instead of getting floors of their own.
    document.setFloorPlan(5, std::make_unique<plan>(&document));
    EXPECT_EQ(document.getFloorCount(), 6);
    for (const int empty : {2, 3, 4}) {
        EXPECT_EQ(document.getFloorPlan(empty), nullptr) << empty;
    }
    // The roof keeps one record per slot, empty slots included, so its count must follow the slot
    // count both when the list grows and when it shrinks.
    EXPECT_EQ(document.getRoofParms().getFloorParmsCount(), 6);
    EXPECT_EQ(document.getFloorPlan(5)->getFloorNumber(), 5);

    // Emptying the last slot shrinks the list; a middle one keeps the count.
    document.removeFloorPlan(1);
    EXPECT_EQ(document.getFloorCount(), 6);
    // Only the emptied last slot goes. Slots 1 to 4 are all empty by now, yet the count falls from
    // 6 to 5 and no further: empty slots left at the end are not trimmed along with it.
    document.removeFloorPlan(5);
    EXPECT_EQ(document.getFloorCount(), 5);
    EXPECT_EQ(document.getRoofParms().getFloorParmsCount(), 5);
}

TEST(FloorSlots, MovingToSlotZeroMakesTheFoundation)
{
    Document document;
    fillFloors(document, {false, true, true, true});
    // Taken before the move, this pointer proves that the same plan object changes slots and that
    // no copy is made.
    plan* third = document.getFloorPlan(3);
    // Slot 0 is empty at this point, so the move displaces no other floor.
    document.moveFloor(3, 0);
    EXPECT_EQ(document.getFloorPlan(0), third);
    EXPECT_EQ(document.getFloorPlan(3), nullptr);
    EXPECT_TRUE(third->isFoundationFloor());
    EXPECT_EQ(third->getFloorNumber(), 0);

    // The way back must undo both marks: the foundation flag is tied to slot 0, and the floor
    // number follows the slot.
    document.moveFloor(0, 3);
    EXPECT_FALSE(third->isFoundationFloor());
    EXPECT_EQ(third->getFloorNumber(), 3);
    EXPECT_GT(document.getChangeCount(), 0);
}

TEST(FloorSlots, CreatedFloorsTakeTheirReferenceSettings)
{
    Document document;
    // Floor 1 is the only floor, so it is the reference both for floor 2 above it and for slot 0
    // below it.
    fillFloors(document, {false, true});
    document.getFloorPlan(1)->setPlanValue(42);
    plan* created = document.createFloor(2);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getPlanValue(), 42);
    // The foundation flag comes from the slot alone, as floor 1, the only reference available, is
    // not a foundation. Room defaults must be present even though this document has no plan
    // defaults.
    plan* foundation = document.createFloor(0);
    ASSERT_NE(foundation, nullptr);
    EXPECT_TRUE(foundation->isFoundationFloor());
    EXPECT_NE(foundation->getRoomParam(), nullptr);
}

// A floor made from another takes the other floor's value, room defaults
// and sheet, but keeps the flags of its own room defaults, and its own
// ceiling height when its plan flags mark it to; a floor without room
// defaults keeps a new floor's, and without the other floor's it keeps its
// own, each told once.
TEST(FloorSlots, AFloorCopiedFromAnotherKeepsItsOwnRoomFlagsAndWhenMarkedItsCeiling)
{
    // Serves as the yardstick for floors that fall back on a new floor's room defaults, so the
    // expected values follow the constructor and are not written out as numbers.
    const roomParam fresh(true);
    constexpr uint32_t kOwnFlags = roomParam::kSuppressRoof;
    // The first floor's defaults on a stem-wall slab say that its floor is
    // carried from below: no floor above may take that.
    constexpr uint32_t kOtherFlags = roomParam::kFloorSupplied | roomParam::kMonolithicSlab;
    // The two bools say which of the floors still has room defaults when the copy starts. The
    // fields from flags to stem are what the copying floor must hold afterwards.
    struct Case {
        const char* name;
        bool ownDefaults;
        bool otherDefaults;
        int16_t planFlags;
        uint32_t flags;
        int32_t ceiling;
        int32_t stem;
        // One failed assertion is expected for each floor without room defaults, so the count runs
        // from 0 to 2.
        int assertions;
    };
    // The numbers tell where a value came from: ceiling 1700 and stem wall 500 belong to the other
    // floor, 1200 and 300 to the floor itself. The keep flag protects the ceiling only, so
    // "ceiling kept" ends with 1200 beside 500. Plan flag 0x1 alone protects nothing. A floor
    // stripped of its defaults has no 1200 left to keep and shows a new floor's ceiling instead.
    const Case cases[] = {
        {"both", true, true, 0, kOwnFlags, 1700, 500, 0},
        {"ceiling kept", true, true, plan::kPlanKeepsCeilingHeight, kOwnFlags, 1200, 500, 0},
        {"attic, ceiling kept", true, true, 0x1 | plan::kPlanKeepsCeilingHeight, kOwnFlags, 1200, 500, 0},
        {"attic", true, true, 0x1, kOwnFlags, 1700, 500, 0},
        {"none of its own", false, true, 0, fresh.getFlags(), 1700, 500, 1},
        {"none of its own, ceiling kept", false, true, plan::kPlanKeepsCeilingHeight, fresh.getFlags(),
         fresh.getCeilingHeight(), 500, 1},
        {"none from the other", true, false, 0, kOwnFlags, 1200, 300, 1},
        {"none at all", false, false, 0, fresh.getFlags(), fresh.getCeilingHeight(), fresh.getStemWallHeight(), 2},
    };
    for (const Case& c : cases) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        fillFloors(document, {false, true, true});
        // Slot 0 stays empty, so floor 1 is the source and floor 2 the one that copies. No slot is
        // refilled within a case, which keeps both references valid.
        plan& other = *document.getFloorPlan(1);
        plan& floor = *document.getFloorPlan(2);
        other.setPlanValue(42);
        other.getRoomParam()->setFlags(kOtherFlags);
        other.getRoomParam()->setCeilingHeight(1700);
        other.getRoomParam()->setStemWallHeight(500);
        pictframe* sheet = other.getPicture().ensureSheetFrame();
        ASSERT_NE(sheet, nullptr);
        // The axis runs from x 10 to x 310 at the same y, which gives the length of 300 checked on
        // the copied sheet.
        sheet->setAxis(pvector(Location2(10.0, -20.0), Location2(310.0, -20.0)));
        sheet->setWidth(200.0);
        floor.getRoomParam()->setFlags(kOwnFlags);
        floor.getRoomParam()->setCeilingHeight(1200);
        floor.getRoomParam()->setStemWallHeight(300);
        floor.setPlanFlags(c.planFlags);
        // The defaults are dropped only after they were filled in, because the setters above go
        // through the pointer. From here the floor's 1200 and 300 are gone.
        if (!c.ownDefaults) {
            floor.setRoomParams(nullptr);
        }
        if (!c.otherDefaults) {
            other.setRoomParams(nullptr);
        }
        // The watch starts after the setup, so that only reports made by the copy itself are
        // counted.
        ReportWatch watch;
        floor.copySettingsFromFloor(&other);
        EXPECT_EQ(watch.count("Assertion failed"), c.assertions) << c.name;
        EXPECT_EQ(floor.getPlanValue(), 42) << c.name;
        const roomParam* copied = floor.getRoomParam();
        ASSERT_NE(copied, nullptr) << c.name;
        EXPECT_NE(copied, other.getRoomParam()) << c.name << ": a copy, not the other floor's own";
        EXPECT_EQ(copied->getFlags(), c.flags) << c.name;
        EXPECT_EQ(copied->getCeilingHeight(), c.ceiling) << c.name;
        EXPECT_EQ(copied->getStemWallHeight(), c.stem) << c.name;
        // The plan flags steer the copy but are not copied: they must come out as they went in.
        EXPECT_EQ(floor.getPlanFlags(), c.planFlags) << c.name;
        const pictframe* copiedSheet = floor.getPicture().findSheetFrame();
        ASSERT_NE(copiedSheet, nullptr) << c.name;
        // The sheet must be a separate object with equal geometry. A shared one would tie later
        // edits of one floor's sheet to the other floor.
        EXPECT_NE(copiedSheet, sheet) << c.name;
        EXPECT_EQ(copiedSheet->getAxis().getStart(), Location2(10.0, -20.0)) << c.name;
        EXPECT_DOUBLE_EQ(copiedSheet->getAxis().getLength(), 300.0) << c.name;
        EXPECT_DOUBLE_EQ(copiedSheet->getWidth(), 200.0) << c.name;
    }

    // A floor the document builds above another: a new floor's flags, the
    // floor below's ceiling and the rest.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    fillFloors(document, {false, true});
    // These flags must stop at floor 1. The created floor is compared with a new floor's flags,
    // while its ceiling of 1700 and subfloor of 12 come from below.
    document.getFloorPlan(1)->getRoomParam()->setFlags(kOtherFlags);
    document.getFloorPlan(1)->getRoomParam()->setCeilingHeight(1700);
    document.getFloorPlan(1)->getRoomParam()->setSubfloorThickness(12);
    plan* above = document.createFloor(2);
    ASSERT_NE(above, nullptr);
    ASSERT_NE(above->getRoomParam(), nullptr);
    EXPECT_EQ(above->getRoomParam()->getFlags(), fresh.getFlags());
    EXPECT_EQ(above->getRoomParam()->getCeilingHeight(), 1700);
    EXPECT_EQ(above->getRoomParam()->getSubfloorThickness(), 12);
}

TEST(FloorSlots, RemovedFloorsLeaveTheirViews)
{
    Document document;
    fillFloors(document, {true, true});
    TovelView view;
    view.setBasePlanPtr(document.getFloorPlan(1));
    // View slots outlive the test, and the view is a local object. The old entry is saved and put
    // back so that no later code finds a pointer to a destroyed view.
    TovelView* previous = getViewSlot(0);
    setViewSlot(0, &view);
    // The view is reached through its slot, so it has to be registered before the floor goes.
    // Removal must clear the view's base plan, which would otherwise point to a deleted floor.
    document.removeFloorPlan(1);
    setViewSlot(0, previous);
    EXPECT_EQ(view.getBasePlanPtr(), nullptr);
    EXPECT_EQ(document.getFloorCount(), 1);
}

TEST(FloorSlots, FlagsLeaveTheFoundationAtZeroAndTheAtticAtTheTop)
{
    Document document;
    fillFloors(document, {true, true, true});
    // Floor 1 gets both flags although a middle floor may have neither. The update has to clear
    // them, mark slot 0, which is not flagged by hand here, and leave the attic flag on the top
    // floor.
    document.getFloorPlan(1)->setFoundationFloor(true);
    document.getFloorPlan(1)->setAtticFloor(true);
    document.getFloorPlan(2)->setAtticFloor(true);
    document.updateFloorFlags();
    EXPECT_TRUE(document.getFloorPlan(0)->isFoundationFloor());
    EXPECT_FALSE(document.getFloorPlan(1)->isFoundationFloor());
    EXPECT_FALSE(document.getFloorPlan(1)->isAtticFloor());
    EXPECT_TRUE(document.getFloorPlan(2)->isAtticFloor());
}

TEST(FloorLists, CabinetsAreNumberedPerGroupFillingGaps)
{
    Document document;
    plan floor(&document);
    std::vector<cabinet*> cabinets;
    // A number of -1 asks for a new one, while 0 and 2 are already given and stay. The first -1
    // takes the free 1; the second finds 2 in use and takes 3.
    for (const int number : {-1, 0, 2, -1}) {
        auto* object = new cabinet();
        object->setScheduleNumber(number);
        // The floor takes the cabinet over, so the test keeps plain pointers and deletes none of
        // them.
        floor.addCabinet(object);
        cabinets.push_back(object);
    }
    floor.numberCabinets();
    const int expected[] = {1, 0, 2, 3};
    for (size_t i = 0; i < cabinets.size(); ++i) {
        EXPECT_EQ(cabinets[i]->getScheduleNumber(), expected[i]) << i;
    }
}

TEST(FloorLists, CabinetSlotsAreReusedAndCompacted)
{
    Document document;
    plan floor(&document);
    auto* a = new cabinet();
    auto* b = new cabinet();
    EXPECT_EQ(floor.addCabinet(a), 0);
    EXPECT_EQ(floor.addCabinet(b), 1);
    // A null cabinet is refused with -1 and must not use up a slot.
    EXPECT_EQ(floor.addCabinet(nullptr), -1);
    // The slot is cleared before the delete, because the list would otherwise still lead the floor
    // to a destroyed cabinet. Clearing it leaves the object itself to the caller.
    floor.getCabinets().setAt(0, nullptr);
    delete a;
    auto* c = new cabinet();
    // The gap at slot 0 is filled before the list grows, so the result is 0 and not 2.
    EXPECT_EQ(floor.addCabinet(c), 0);
    floor.getCabinets().setAt(0, nullptr);
    delete c;
    // Slot 0 is empty again and b sits in slot 1. Compacting moves b down and must also renumber
    // it, since a cabinet carries its own slot index.
    floor.compactCabinets();
    EXPECT_EQ(floor.getCabinets().getAt(0), b);
    EXPECT_EQ(b->getSequenceNumber(), 0);
}

// A cabinet that counts its updates.
class CountingCabinet : public cabinet {
public:
    // The base class update is not called, so the counter is the only effect and the cabinet needs
    // no finished setup.
    void update() override { ++updates; }
    int updates = 0;
};

TEST(FloorLists, CabinetsFiledUnderAnotherIndexTakeTheirSlotAndAllUpdate)
{
    Document document;
    plan floor(&document);
    std::vector<CountingCabinet*> cabinets;
    for (const int32_t slot : {1, 4}) {
        auto* object = new CountingCabinet();
        // Writing the slot directly bypasses addCabinet, which allows gaps: slots 0, 2 and 3 stay
        // empty. The sequence number is therefore set by hand to match.
        floor.getCabinets().setAt(slot, object);
        object->setSequenceNumber(slot);
        cabinets.push_back(object);
    }
    floor.fixLegacyCabinets(1537);
    EXPECT_EQ(cabinets[0]->updates, 0) << "indexes in order: nothing to update";
    EXPECT_EQ(cabinets[1]->updates, 0);
    // The cabinet in slot 4 now claims index 7. The slot wins, so the next pass sets the number
    // back to 4, and this one mismatch makes both cabinets update, including the one that was in
    // order.
    cabinets[1]->setSequenceNumber(7);
    floor.fixLegacyCabinets(1537);
    EXPECT_EQ(cabinets[1]->getSequenceNumber(), 4);
    EXPECT_EQ(cabinets[0]->getSequenceNumber(), 1);
    EXPECT_EQ(cabinets[0]->updates, 1) << "every cabinet updates once";
    EXPECT_EQ(cabinets[1]->updates, 1);
}

// A default cabinet with a side material of its own (or none).
class MaterialCabinet : public cabinet {
public:
    explicit MaterialCabinet(int16_t side) : mSide(side) {}
    // Only part 2 answers with the chosen material; any other part number gives 0.
    int16_t getMaterialNumber(int32_t part) const override { return part == 2 ? mSide : 0; }

private:
    int16_t mSide;
};

TEST(FloorLists, OldFirstFloorsTakeTheCabinetSideMaterialFromTheOldCabinetMaterial)
{
    // The constant does not fit a signed 16-bit value as written, so the cast turns it into
    // -32768, which here marks a cabinet without a side material.
    constexpr int16_t kUnset = static_cast<int16_t>(0x8000);
    struct Case {
        int32_t version;
        int floor;
        int16_t wallCabinetSide;
        bool taken;
    };
    // The first case meets every condition, and each of the others breaks just one: no side
    // material on default object 7, a version one higher, or a floor other than 1.
    for (const Case c : {Case{694, 1, 3, true}, Case{694, 1, kUnset, false}, Case{695, 1, 3, false},
                         Case{694, 2, 3, false}}) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.setDefaultObject(5, new MaterialCabinet(4));
        // Object 6 is left empty on purpose. The first case still takes the material, so a missing
        // default object does not block it, whereas an unset side on object 7 does.
        info.setDefaultObject(6, nullptr);
        info.setDefaultObject(7, new MaterialCabinet(c.wallCabinetSide));
        info.setDefaultMaterialNumber(10, 21);
        info.setDefaultMaterialNumber(11, 22);
        document.setFloorPlan(c.floor, std::make_unique<plan>(&document));
        document.getFloorPlan(c.floor)->fixLegacyCabinets(c.version);
        // Taking the material means that entry 11 receives entry 10's 21 in place of its own 22.
        // Entry 10 is only read and keeps its value in all cases.
        EXPECT_EQ(info.getDefaultMaterialNumber(11), c.taken ? 21 : 22) << c.version << " " << c.floor;
        EXPECT_EQ(info.getDefaultMaterialNumber(10), 21);
    }
}

TEST(FloorLists, FreeObjectsHoldDoorsAndWindowsOnceAndOwnThem)
{
    Document document;
    // The floor sits on the heap so that the test can destroy it at a chosen point, while the
    // document still exists.
    auto floor = std::make_unique<plan>(&document);
    auto* opening = new door(&document);
    opening->setPosition(Location2(120, 40));
    // The outlet is refused below, so the test remains its owner and the smart pointer deletes it.
    // The cabinet can live on the stack for the same reason.
    auto outlet = std::make_unique<Electrical>(&document);
    cabinet box;
    const segment3 frame(Location3(120, 40, 0), Location3(0, 1, 0));
    FreePlanObject* held = floor->addFreeObject(opening, frame);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getHeldObject(), opening);
    EXPECT_EQ(held->getPlan(), floor.get());
    // The wrapper knows the place; the door itself waits at the origin.
    EXPECT_EQ(held->getPosition(), Location2(120, 40));
    EXPECT_EQ(opening->getPosition(), Location2(0, 0));
    // The second call passes an empty frame, yet the existing wrapper comes back. Two wrappers for
    // one door would both claim to own it.
    EXPECT_EQ(floor->addFreeObject(opening, segment3()), held) << "the same object is held once";
    EXPECT_EQ(floor->addFreeObject(outlet.get(), frame), nullptr) << "an item standing free is no free object";
    EXPECT_EQ(floor->addFreeObject(&box, frame), nullptr) << "a cabinet is never a free object";
    EXPECT_EQ(floor->getFreeObjects(), (std::vector<FreePlanObject*>{held}));

    // A released entry leaves the list and lets go of its door, which the
    // caller deletes; asking again makes a new one.
    floor->removeFreeObject(opening);
    EXPECT_TRUE(floor->getFreeObjects().empty());
    floor->clearPendingList();
    // The cabinet was never held; asking to remove it must pass without effect.
    floor->removeFreeObject(&box);
    FreePlanObject* again = floor->addFreeObject(opening, frame);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getHeldObject(), opening);
    // The floor deletes its wrappers and the doors they still hold (a
    // leak or a double delete shows under the sanitizers).
    floor.reset();
}

TEST(FloorLists, AFreeObjectMovesToAnotherFloor)
{
    Document first;
    Document second;
    // Both floors are declared after their documents and are therefore destroyed before them.
    plan source(&first);
    plan target(&second);
    FreePlanObject* held = source.addFreeObject(new door(&first), segment3());
    ASSERT_NE(held, nullptr);
    // The wrapper itself changes hands: it leaves the source list, joins the target list and
    // points to its new floor. If it stayed in both lists, both floors would own it.
    source.moveFreeObjectTo(target, held);
    EXPECT_TRUE(source.getFreeObjects().empty());
    EXPECT_EQ(target.getFreeObjects(), (std::vector<FreePlanObject*>{held}));
    EXPECT_EQ(held->getPlan(), &target);
    // An entry the floor does not hold is not handed on.
    source.moveFreeObjectTo(target, held);
    EXPECT_EQ(target.getFreeObjects().size(), 1u);
}

TEST(FloorLists, CadDetailsMoveBetweenFloorsInOrder)
{
    Document document;
    plan source(&document);
    plan target(&document);
    std::vector<cadDetail*> details;
    // Kinds 2 and 3 are moved by the call with true, and kind 5 stays behind. Placing it between
    // them shows that the order of the moved ones survives the gap.
    for (const int kind : {2, 5, 3}) {
        auto* detail = new cadDetail(&document);
        detail->setKind(kind);
        source.addCadDetail(detail);
        details.push_back(detail);
    }
    EXPECT_EQ(details[2]->getNumber(), 2);
    // This detail occupies target slot 0, so the moved ones land in slots 1 and 2. The third
    // detail thus has number 2 on both floors.
    target.addCadDetail(new cadDetail(&document));
    source.moveCadDetailsTo(target, true);
    EXPECT_EQ(source.getCadDetails().countObjects(), 1);
    EXPECT_EQ(target.getCadDetails().getAt(1), details[0]);
    EXPECT_EQ(target.getCadDetails().getAt(2), details[2]);
    EXPECT_EQ(details[2]->getNumber(), 2);

    plan empty(&document);
    // A source without details adds nothing: the target keeps its own detail and the two moved
    // ones, three in all.
    empty.moveCadDetailsTo(target, false);
    EXPECT_EQ(target.getCadDetails().countObjects(), 3);
}

TEST(FloorLists, WallCornersAreHeldOnce)
{
    Document document;
    plan floor(&document);
    auto* corner = new wallCorner(&document);
    EXPECT_EQ(floor.addWallCorner(corner), 0);
    // The second call returns the existing slot. A repeated entry would make the floor hold one
    // corner twice.
    EXPECT_EQ(floor.addWallCorner(corner), 0);
    EXPECT_EQ(floor.getWallCorners().countObjects(), 1);
}

namespace {

// Puts a view in front for the test and the previous one back.
class FrontViewGuard {
public:
    // The old front view is read in the initializer, before the body replaces it. The other order
    // would save the new view.
    explicit FrontViewGuard(TovelView* view) : mPrevious(getFrontView()) { setFrontView(view); }
    ~FrontViewGuard() { setFrontView(mPrevious); }
    // A copy would put the previous view back a second time, possibly after another view had come
    // to the front.
    FrontViewGuard(const FrontViewGuard&) = delete;
    FrontViewGuard& operator=(const FrontViewGuard&) = delete;

private:
    TovelView* mPrevious;
};

} // namespace

TEST(FloorSlots, ToolbarsShowTheFrontViewsFloor)
{
    Document document;
    fillFloors(document, {true, true, true});
    document.getFloorPlan(2)->setAtticFloor(true);
    TovelView view;
    // Declared after the view, the guard is destroyed first, so the front view never points to a
    // view that is gone.
    const FrontViewGuard front(&view);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    view.setBasePlanPtr(document.getFloorPlan(1));
    toolbars.updateFloorDisplay();
    EXPECT_EQ(toolbars.getFloorDisplay(), "1");
    // The attic flag outranks the number: floor 2 shows "A", not "2".
    view.setBasePlanPtr(document.getFloorPlan(2));
    toolbars.updateFloorDisplay();
    EXPECT_EQ(toolbars.getFloorDisplay(), "A");
    // The toolbar manager is a shared instance, so a view without a floor must blank the text and
    // not leave the last floor's "A" standing.
    view.setBasePlanPtr(nullptr);
    toolbars.updateFloorDisplay();
    EXPECT_EQ(toolbars.getFloorDisplay(), "");
}

TEST(FloorLists, MisfiledCadDetailsAreDeleted)
{
    Document document;
    plan floor(&document);
    auto* kept = new cadDetail(&document);
    floor.addCadDetail(kept);
    auto* misfiled = new cadDetail(&document);
    misfiled->setNumber(0);
    // Storing by slot leaves the number alone, so this detail sits in slot 3 with number 0, which
    // slot 0 already holds. The check deletes it, and the pointer must not be used afterwards.
    floor.setCadDetailAt(3, misfiled);
    auto* unnumbered = new cadDetail(&document);
    floor.setCadDetailAt(5, unnumbered);
    ReportWatch watch(true);
    floor.checkDetailNumbers();
    EXPECT_EQ(floor.getCadDetails().getAt(0), kept);
    EXPECT_EQ(floor.getCadDetails().getAt(3), nullptr);
    EXPECT_EQ(floor.getCadDetails().getAt(5), unnumbered);
    EXPECT_EQ(unnumbered->getNumber(), 5) << "a detail that came without a number is known by its slot";
    // Only the misfiled detail is reported; giving a number to the unnumbered one is silent.
    EXPECT_EQ(watch.count("314001558"), 1);
}

TEST(FloorLists, SetAsideObjectsGoAtTheEnd)
{
    Document document;
    plan floor(&document);
    // With nothing set aside there is no list at all. The call must accept that and not create
    // one.
    floor.deleteDiscardedObjects();
    EXPECT_EQ(floor.getDiscardedObjects(), nullptr);
    floor.discardObject(new wallCorner(&document));
    floor.discardObject(new wallCorner(&document));
    ASSERT_NE(floor.getDiscardedObjects(), nullptr);
    EXPECT_EQ(floor.getDiscardedObjects()->countObjects(), 2);
    // The list goes together with its two corners, so the getter returns null again and not an
    // empty list.
    floor.deleteDiscardedObjects();
    EXPECT_EQ(floor.getDiscardedObjects(), nullptr);
}

TEST(FloorSlots, CadDetailsOfKinds2To4GatherOnTheFirstFloor)
{
    Document document;
    fillFloors(document, {true, true, true});
    auto* section = new cadDetail(&document);
    // Kind 3 lies in the gathered range and moves from floor 2 to slot 1, which is the first
    // floor; slot 0 is the foundation. Kind 7 lies outside the range and stays where it is.
    section->setKind(3);
    document.getFloorPlan(2)->addCadDetail(section);
    auto* own = new cadDetail(&document);
    own->setKind(7);
    document.getFloorPlan(0)->addCadDetail(own);
    document.gatherCadDetailsOnFirstFloor();
    EXPECT_EQ(document.getFloorPlan(1)->getCadDetails().getAt(0), section);
    EXPECT_EQ(document.getFloorPlan(2)->getCadDetails().countObjects(), 0);
    EXPECT_EQ(document.getFloorPlan(0)->getCadDetails().getAt(0), own);
}

TEST(FloorSlots, ANewTopFloorStandsOnTheFloorBelowAtOnce)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* first = document.getFloorPlan(1);
    ASSERT_NE(first, nullptr);
    // With slot 1 as the last one in use, the new floor goes into slot 2.
    plan* second = addTopFloor(document, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(document.getFloorPlan(2), second);
    const roomParam& below = first->getRoomPar();
    // Over floor 1's floor and ceiling height, with the floor structure of
    // floor 1's framing entry between them (12 in without one).
    int32_t depth = 192;
    if (const roofParmsA::Values* words = document.getRoofParms().getFloorValues(1)) {
        depth = (*words)[6] + (*words)[8];
    }
    const int32_t expected = below.getFloorHeight() + below.getCeilingHeight() + depth;
    // Guards the test itself: if the floor and ceiling heights were both zero, the fallback depth
    // alone would satisfy the next check.
    EXPECT_GT(expected, 192);
    EXPECT_EQ(second->getRoomPar().getFloorElevation(), expected);
    EXPECT_GT(second->getFloorElevation(), first->getCeilingElevation());
}
