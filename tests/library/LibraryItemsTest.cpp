// Working with library items: finding the item a plan object came from, the
// categories an object is added under, and which library objects may
// replace a placed object.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cad/Line.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "document/Document.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "edit/WaitCursorManager.h"
#include "error/VixException.h"
#include "document/ObjectTraversal.h"
#include "document/plan.h"
#include "error/MessagingTestSupport.h"
#include "images/Backdrop.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "symbols/sprinklerObject.h"
#include "library/ui/LibraryObjectReplaceDialog.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "draw/lineStyle.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "library/ui/AddToLibraryAsDialog.h"
#include "library/AddToLibraryBehavior.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryObjectReplace.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "library/libSymbolElement.h"
#include "materials/matDesc.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/bayWindow.h"
#include "cabinets/EditCabinetSymbolInst.h"
#include "cabinets/cabinet.h"
#include "shape/firePlaceO.h"
#include "symbols/plantSymbol.h"
#include "shape/ExtrusionProfile.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "symbols/openSymbol.h"
#include "symbols/plantImage.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "foundation/Units.h"
#include "model/Visitor.h"

namespace fs = std::filesystem;

namespace {

// --- Replacing -----------------------------------------------------------------------

TEST(LibraryReplace, EachKindOfObjectHasItsReplaceMask)
{
    // Most of these objects are built with a null argument and stand in no document or plan, so
    // the mask has to come from the object's own class and state alone.
    door aDoor(nullptr);
    nwindow aWindow(nullptr);
    mullOpening aUnit(nullptr);
    BillBoard aBillboard(nullptr);
    plantImage aPlant(nullptr);
    ArchitecturalBlock aBlock;
    Electrical anOutlet(nullptr);
    cadBlockInst aCadBlock(nullptr);
    struct Row {
        const lobject* object;
        uint32_t mask;
    };
    // A mask carries one bit per library category, bit n for category n. The door's 0x10 is 1 << 4
    // and the window's 0x8 is 1 << 3. The billboard's 0x200200 joins bits 21 and 9, while the
    // block's 0x4fc063 joins bits 0, 1, 5, 6, 14 to 19 and 22.
    const Row rows[] = {{&aBillboard, 0x200200}, {&aPlant, 0x200000}, {&aDoor, 0x10},     {&aWindow, 0x8},
                        {&aUnit, 0x8},           {&aBlock, 0x4fc063}, {&anOutlet, 0x4},   {&aCadBlock, 0x1000}};
    for (const Row& row : rows) {
        // A new watch for each row keeps the count to that row's call, so a report names the type
        // that caused it.
        testing_support::ReportWatch watch(true);
        EXPECT_EQ(library_replace::replaceMaskOf(*row.object), row.mask) << "type " << row.object->which();
        EXPECT_EQ(watch.count("314007754"), 0);
    }
    // A line style has no category of its own to be replaced from. The answer is then an empty
    // mask together with one internal error report, so callers are expected to ask
    // canReplaceFromLibrary first.
    lineStyle style;
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(library_replace::replaceMaskOf(style), 0u);
    EXPECT_EQ(watch.count("314007754"), 1) << "an object no library item replaces is an internal error";
}

// "Replace from Library..." is offered for exactly the objects a library
// kind may replace: those the dialog has a category mask for, never a bay
// window, a fireplace opening, a window inside a mulled unit, the symbol of
// a cabinet's part or a drawing line.
TEST(LibraryReplace, OnlyObjectsALibraryKindReplacesOfferTheReplaceCommand)
{
    door aDoor(nullptr);
    nwindow aWindow(nullptr);
    mullOpening aUnit(nullptr);
    BillBoard aBillboard(nullptr);
    plantImage aPlantImage(nullptr);
    plantSymbol aPlantSymbol(nullptr);
    cabinet aCabinet;
    ArchitecturalBlock aBlock;
    SymbolObject aFixture;
    Electrical anOutlet(nullptr);
    cadBlockInst aCadBlock(nullptr);
    bayWindow aBay(nullptr);
    firePlaceO aFireplace(nullptr);
    // This window is the same class as aWindow and differs only in its parent. It shows that the
    // offer depends on where a window belongs and not just on its type: a window of its own is
    // offered, a part of a unit is not.
    nwindow aUnitsWindow(nullptr);
    aUnitsWindow.setParentO(&aUnit);
    EditCabinetSymbolInst aPartSymbol;
    lineStyle aStyle;
    polyLine anOutline;
    struct Row {
        lobject* object;
        bool offered;
    };
    // When a class gains or loses the replace command, its row here has to change with it. Each
    // true row must also have a nonzero replace mask, which the end of the loop checks.
    const Row rows[] = {{&aDoor, true},         {&aWindow, true},      {&aUnit, true},       {&aBillboard, true},
                        {&aPlantImage, true},   {&aPlantSymbol, true}, {&aCabinet, true},    {&aBlock, true},
                        {&aFixture, true},      {&anOutlet, true},     {&aCadBlock, true},   {&aBay, false},
                        {&aFireplace, false},   {&aUnitsWindow, false}, {&aPartSymbol, false}, {&aStyle, false},
                        {&anOutline, false}};
    Document document;
    TovelView view;
    view.setDocument(&document);
    for (const Row& row : rows) {
        const std::string kind = "type " + std::to_string(row.object->which());
        EXPECT_EQ(row.object->canReplaceFromLibrary(), row.offered) << kind;
        // Each row gets its own controller, so behaviors collected for one object cannot carry
        // over to the next.
        edit controller(view);
        controller.setObject(row.object);
        // Behavior 151 is the one the factory turns into kReplaceFromLibraryCommand. The collected
        // behaviors have to agree with canReplaceFromLibrary, otherwise the command would appear
        // for an object that denies it, or stay hidden for one that allows it.
        EXPECT_EQ(collectAllowedBehaviors(controller).count(151), row.offered ? 1u : 0u) << kind;
        // The objects belong to this function and not to the controller, so the controller lets go
        // of the object before it is destroyed at the end of the pass.
        controller.setObject(nullptr);
        if (row.offered) {
            // The dialog the command opens knows what may take its place.
            testing_support::ReportWatch watch(true);
            EXPECT_NE(library_replace::replaceMaskOf(*row.object), 0u) << kind;
            EXPECT_EQ(watch.count("314007754"), 0) << kind;
        }
    }
    // The parent was set by hand and the window was never added to the unit's parts. The link is
    // taken back before the two objects are destroyed, so neither is torn down while still tied to
    // the other.
    aUnitsWindow.setParentO(nullptr);
}

// Compatibility takes three inputs: the mask of the placed object, the category of the library
// item and, where the category alone does not settle it, the item's object. Rows with a null
// object show the categories that are decided without looking at the object.
TEST(LibraryReplace, OnlySuitableCategoriesAreAccepted)
{
    BillBoard billboard(nullptr);
    openSymbol symbol(nullptr);
    matDesc material;
    struct Row {
        uint32_t mask;
        int32_t category;
        const lobject* object;
        bool accepted;
    };
    // The category's bit in the mask is not the whole rule. Mask 0x10 holds only bit 4, yet
    // category 7 is accepted with it as well, so a doorway may be replaced by a door item.
    // Category 3 is refused there, and a window's 0x8 takes neither 4 nor 7.
    const Row rows[] = {
        {0x10, 4, nullptr, true},        {0x10, 7, nullptr, true},         {0x10, 3, nullptr, false},
        {0x8, 3, nullptr, true},         {0x8, 4, nullptr, false},         {0x8, 7, nullptr, false},
        {0x200000, 21, &symbol, true},   {0x200000, 21, &billboard, true}, {0x200000, 21, &material, false},
        {0x200000, 9, &billboard, false}, {0x200200, 9, &billboard, true},  {0x200200, 21, &billboard, true},
        {0x4fc063, 6, nullptr, true},    {0x4fc063, 22, nullptr, true},    {0x4, 2, nullptr, true},
        {0x1000, 12, nullptr, true},     {0x1000, 2, nullptr, false},      {0x4fc063, 13, nullptr, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(library_replace::isCompatible(row.mask, row.category, row.object), row.accepted)
            << "mask " << std::hex << row.mask << std::dec << " category " << row.category;
    }
    // Bit 8 is the materials category. It is set in 0x1ffffff and in 0x100 but not in 0x4fc063,
    // and the answer is no for all three, so the refusal does not depend on the bit.
    for (const uint32_t mask : {0x1ffffffu, 0x100u, 0x4fc063u}) {
        EXPECT_FALSE(library_replace::isCompatible(mask, 8, &material)) << "materials never replace an object";
    }
    // Categories 20 and 255 are refused and also reported, once each, even with the mask of bits 0
    // to 24 that would include 20. An unsuitable category such as 3 for a door is an ordinary
    // refusal, while these two count as internal errors.
    testing_support::ReportWatch watch(true);
    EXPECT_FALSE(library_replace::isCompatible(0x1ffffff, 20, nullptr));
    EXPECT_FALSE(library_replace::isCompatible(0x1ffffff, 255, nullptr));
    EXPECT_EQ(watch.count("314007758"), 2);
}

// The factory is given a behavior number and returns an object that carries a command number. The
// two numberings are separate, and this test ties them together for the library commands.
TEST(LibraryCommands, TheBehaviourFactoryMakesTheLibraryCommands)
{
    Document document;
    TovelView view;
    view.setDocument(&document);
    edit controller(view);
    // The numbers 149 to 151 are also what collectAllowedBehaviors returns, so a change of
    // numbering has to reach both places.
    const struct {
        int32_t behavior;
        int32_t command;
    } rows[] = {{149, kAddToLibraryCommand}, {150, kAddToLibraryAsCommand}, {151, kReplaceFromLibraryCommand}};
    for (const auto& row : rows) {
        std::unique_ptr<EditBehavior> made = EditBehaviorFactory::create(row.behavior, controller);
        auto* command = dynamic_cast<EditCommandBehavior*>(made.get());
        ASSERT_NE(command, nullptr) << row.behavior;
        EXPECT_EQ(command->getCommandId(), row.command) << row.behavior;
        // Both adding commands share one behavior class and differ by their command id, which
        // later decides whether the user is asked for a category. Replacing must not be made as
        // that class.
        EXPECT_EQ(dynamic_cast<AddToLibraryBehavior*>(made.get()) != nullptr, row.behavior != 151);
    }
}

// A floor plan of its own document, shown in a view.
struct FloorInView {
    FloorInView()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(&floor);
    }
    // The order of the members matters. The plan is built from the document's address and the view
    // is pointed at both, so they are constructed in this order and destroyed in reverse, with the
    // view going first.
    Document document;
    plan floor{&document};
    TovelView view;
};

// The handler does its work in its constructor, and replaced() only tells the outcome. Both
// handlers here use mode 0, which replaces the selected object alone.
TEST(LibraryReplace, AnElementThatMakesNoInstanceLeavesTheOldObjectInItsPlan)
{
    FloorInView home;
    plan& floor = home.floor;
    TovelView& view = home.view;
    auto* old = new door(nullptr);
    floor.addObject(old);

    // An element with a null object can make no instance. The handler must find that out before it
    // takes the old door out of the plan, otherwise the user would lose the door and get nothing
    // for it.
    libObjectElement empty(nullptr, true);
    LibraryObjectReplaceHandler keep(old, empty, view, 0);
    EXPECT_FALSE(keep.replaced());
    EXPECT_TRUE(floor.holdsObject(old)) << "nothing takes its place";

    // The same old door is used again, which is possible only because the first attempt left it in
    // place. This time the element holds a door of category 4, so the swap goes through.
    libObjectElement doorway(std::make_shared<door>(nullptr), true);
    doorway.setKind(4);
    LibraryObjectReplaceHandler swap(old, doorway, view, 0);
    EXPECT_TRUE(swap.replaced());
    ASSERT_EQ(floor.getAnnotationList().size(), 1u);
    // After the swap the old pointer is compared as an address and never followed. The list must
    // still hold exactly one object, a different one, of type 9, the type code of a door.
    EXPECT_NE(floor.getAnnotationList().front(), old);
    EXPECT_EQ(floor.getAnnotationList().front()->which(), 9);
}

// Replacing an object with a library element of the other unit system puts
// the element's object in at its real size, converted as a fixture placed
// from that library is (an inch is 2.5 cm); in the plan's own units it comes
// as it is stored. The library's object is left as it was.
TEST(LibraryReplace, AnObjectFromALibraryOfOtherUnitsComesInAtItsRealSize)
{
    // The expected numbers are in the plan's units. Width and height are integers in fine units,
    // 16 to the inch or 10 to the centimetre, while depth is a plain length. So 30 inches give 30
    // * 16 = 480 and 75 cm give 75 * 10 = 750.
    struct Case {
        bool libraryMetric;
        bool planMetric;
        int32_t fixtureWidth;
        double fixtureDepth;
        double pictureScale;
        int32_t pictureHeight;
    };
    // The library's fixture is 30 x 22 inches (75 x 55 cm), its picture
    // 160 fine units high.
    const Case cases[] = {
        {false, true, 750, 55.0, 2.5, 250},
        {true, false, 480, 22.0, 0.4, 102},
        {false, false, 480, 22.0, 1.0, 160},
        {true, true, 750, 55.0, 1.0, 160},
    };
    const testing_support::PickDistanceGuard pickDistance;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "library metric " << c.libraryMetric << ", plan metric " << c.planMetric);
        std::shared_ptr<SymbolObject> fixture;
        std::shared_ptr<plantImage> picture;
        {
            // The library's objects are built while the library's unit system is in force, because
            // setDimension turns lengths into fine units by the current system. The block ends
            // this guard before the plan's system is set, so the two never overlap.
            UnitSystemGuard library(c.libraryMetric);
            const double inch = c.libraryMetric ? 2.5 : 1.0;
            baseSymbol sink(nullptr);
            sink.setDimension(0, 30 * inch);
            sink.setDimension(1, 22 * inch);
            sink.setDimension(2, 36 * inch);
            fixture = std::make_shared<SymbolObject>(sink, nullptr);
            picture = std::make_shared<plantImage>(nullptr);
            picture->setWidthToHeightRatio(1.0);
            picture->setHeight(160);
        }
        // These values are read before any replacement, so that the checks at the end can tell
        // whether placing changed the library's own objects.
        const int32_t storedWidth = fixture->getWidth();
        const double storedHalfWidth = picture->getHalfWidth();
        libObjectElement fixtureElement(fixture, true);
        // The element states the unit system its object was stored in. The handler converts when
        // this differs from the plan's system, and the four cases cover both directions and both
        // equal pairs.
        fixtureElement.setMetric(c.libraryMetric);
        libObjectElement pictureElement(picture, true);
        pictureElement.setMetric(c.libraryMetric);

        // This guard stays until the end of the pass, so the plan is built, the objects are placed
        // and the results are read all in the plan's units.
        UnitSystemGuard planUnits(c.planMetric);
        FloorInView home;
        std::vector<lobject*> olds;
        std::vector<Location2> places;
        for (double x : {100.0, 200.0}) {
            // Plain lines serve as the old objects. The handler replaces whatever it is given, and
            // whether the replace command is offered for a class is decided elsewhere, before a
            // handler is made.
            olds.push_back(new Line(pvector(Location2(x, 50.0), Location2(x + 10.0, 50.0))));
            home.floor.addObject(olds.back());
            // The positions are noted before the swap, because the lines are no longer in the plan
            // when the new objects are compared with them.
            places.push_back(olds.back()->getPosition());
        }
        LibraryObjectReplaceHandler first(olds[0], fixtureElement, home.view, 0);
        LibraryObjectReplaceHandler second(olds[1], pictureElement, home.view, 0);
        ASSERT_TRUE(first.replaced());
        ASSERT_TRUE(second.replaced());
        SymbolObject* placedFixture = nullptr;
        plantImage* placedPicture = nullptr;
        // The placed objects are found by class and not by their index, so the test does not
        // depend on the order in which the plan holds them.
        home.floor.forEachObject(
            [&](lobject& object) {
                if (auto* found = dynamic_cast<SymbolObject*>(&object)) {
                    placedFixture = found;
                } else if (auto* found = dynamic_cast<plantImage*>(&object)) {
                    placedPicture = found;
                }
            },
            VisitReach::plain);
        ASSERT_NE(placedFixture, nullptr);
        ASSERT_NE(placedPicture, nullptr);
        // The whole-number sizes must match exactly after rounding, while the depth is a
        // floating-point length and is compared with a small tolerance.
        EXPECT_EQ(placedFixture->getWidth(), c.fixtureWidth);
        EXPECT_NEAR(placedFixture->getDepthLine().getLength(), c.fixtureDepth, 1e-9);
        EXPECT_EQ(placedFixture->getPosition(), places[0]);
        EXPECT_DOUBLE_EQ(placedPicture->getHalfWidth(), storedHalfWidth * c.pictureScale);
        EXPECT_EQ(placedPicture->getHeight(), c.pictureHeight);
        EXPECT_EQ(placedPicture->getPosition(), places[1]);
        // The element shares its object with the library. The conversion therefore has to work on
        // the placed copy; scaling the shared object would make each further placement from the
        // same item bigger or smaller than the last.
        EXPECT_EQ(fixture->getWidth(), storedWidth) << "the library's fixture";
        EXPECT_EQ(picture->getHeight(), 160) << "the library's picture";
    }
}

// A door that stands in the room it is told.
class DoorInRoom : public door {
public:
    explicit DoorInRoom(int32_t room) : door(nullptr), mRoom(room) {}
    // The room is normally worked out from the plan. Returning a fixed number lets the test put
    // doors in different rooms without drawing walls, and -1 stands for a door in no room.
    int32_t findRoom(basePlan*) const override { return mRoom; }

private:
    int32_t mRoom;
};

// Mode 1 limits the search to the room of the selected object and mode 2 takes the whole floor.
// The selected object comes first in the result.
TEST(LibraryReplace, InTheRoomOnlyTheIdenticalObjectsOfTheSameRoomCount)
{
    FloorInView home;
    std::vector<door*> doors;
    // The doors differ only in their rooms. For doors[2] in room 4 the room search gives doors[2]
    // and doors[0], and leaves out doors[1] in room 7 and doors[3], which is in no room.
    for (const int32_t room : {4, 7, 4, -1}) {
        doors.push_back(new DoorInRoom(room));
        home.floor.addObject(doors.back());
    }
    EXPECT_EQ(library_replace::collectIdentical(*doors[2], home.floor, 1),
              (std::vector<lobject*>{doors[2], doors[0]}));
    // A door in no room still counts as identical to itself, so the list is not empty and the
    // selected object is still replaced.
    EXPECT_EQ(library_replace::collectIdentical(*doors[3], home.floor, 1), (std::vector<lobject*>{doors[3]}));
    EXPECT_EQ(library_replace::collectIdentical(*doors[2], home.floor, 2).size(), 4u) << "the floor holds all";
}

TEST(LibraryReplace, OnTheFloorEveryIdenticalObjectIsReplacedAndOnlyThose)
{
    FloorInView home;
    plan& floor = home.floor;
    TovelView& view = home.view;
    std::vector<door*> doors;
    for (int i = 0; i < 3; ++i) {
        doors.push_back(new door(nullptr));
        doors.back()->setWidth(30.0);
        floor.addObject(doors.back());
    }
    // The window is as wide as the doors, so width alone cannot be what makes two objects
    // identical; the class has to match too.
    auto* window = new nwindow(nullptr);
    window->setWidth(30.0);
    floor.addObject(window);

    const std::vector<lobject*> identical = library_replace::collectIdentical(*doors[1], floor, 2);
    // doors[1] was selected, so it leads the list, and the others follow in the order in which
    // they were added.
    EXPECT_EQ(identical, (std::vector<lobject*>{doors[1], doors[0], doors[2]})) << "itself first, then the same doors";

    auto doorway = std::make_shared<door>(nullptr);
    doorway->setWidth(36.0);
    libObjectElement element(doorway, true);
    element.setKind(4);
    LibraryObjectReplaceHandler swap(doors[1], element, view, 2);
    // A multiset of type and width is compared because only the final contents matter here, not
    // the order in which the replacements land in the list. Duplicates have to be counted, since
    // all three new doors look the same.
    std::multiset<std::pair<int16_t, double>> kept;
    for (const lobject* object : floor.getAnnotationList()) {
        // The cast is to a reference, so an object that is not an opening would throw and fail the
        // test instead of being passed over.
        kept.insert({object->which(), dynamic_cast<const opening&>(*object).getWidth()});
    }
    EXPECT_EQ(kept, (std::multiset<std::pair<int16_t, double>>{{9, 36.0}, {9, 36.0}, {9, 36.0}, {10, 30.0}}))
        << "every door replaced, the window kept";
}

namespace {

// A door that notes, when it is told it is about to be replaced, whether it
// still stands in its plan and how many replacements (36 wide) stand there.
class NotedDoor : public door
{
public:
    // The plan and the list of notes are held by reference and must outlive any call of
    // prepareForReplace on this door.
    NotedDoor(plan& floor, std::vector<std::pair<const lobject*, size_t>>& notes)
        : door(nullptr), mFloor(floor), mNotes(notes)
    {
    }
    // The handler calls this on the old object. The override looks at the plan at that very
    // moment, which shows the order of the handler's steps and not only their final result.
    void prepareForReplace() override
    {
        size_t replacements = 0;
        bool standing = false;
        for (const lobject* object : mFloor.getAnnotationList()) {
            standing = standing || object == this;
            const auto* placed = dynamic_cast<const opening*>(object);
            // The old doors are 30 wide and the library's door is 36, so the width alone tells
            // replacements from doors still waiting. Both are whole numbers that a double holds
            // exactly, so comparing with == is reliable.
            replacements += placed != nullptr && placed->getWidth() == 36.0 ? 1 : 0;
        }
        // A null pointer is noted when the door has already left the plan, which then fails the
        // comparison with the expected door.
        mNotes.push_back({standing ? this : nullptr, replacements});
    }

private:
    plan& mFloor;
    std::vector<std::pair<const lobject*, size_t>>& mNotes;
};

} // namespace

// Preparing and replacing must alternate, door by door. With three doors the notes read 0, 1 and 2
// replacements; if all the doors were prepared first they would read 0, 0 and 0.
TEST(LibraryReplace, EachIdenticalObjectIsPreparedOnceJustBeforeItIsReplaced)
{
    FloorInView home;
    plan& floor = home.floor;
    std::vector<std::pair<const lobject*, size_t>> notes;
    std::vector<door*> doors;
    for (int i = 0; i < 3; ++i) {
        doors.push_back(new NotedDoor(floor, notes));
        doors.back()->setWidth(30.0);
        floor.addObject(doors.back());
    }
    // The expected order is taken before the swap, since afterwards the three doors are no longer
    // in the plan to be collected. The pointers are then used only as addresses.
    const std::vector<lobject*> order = library_replace::collectIdentical(*doors[1], floor, 2);
    ASSERT_EQ(order.size(), 3u);

    auto doorway = std::make_shared<door>(nullptr);
    doorway->setWidth(36.0);
    libObjectElement element(doorway, true);
    element.setKind(4);
    LibraryObjectReplaceHandler swap(doors[1], element, home.view, 2);
    ASSERT_EQ(notes.size(), 3u) << "one call for each identical door";
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].first, order[i]) << "call " << i << ": in list order, while the door still stands";
        EXPECT_EQ(notes[i].second, i) << "call " << i << ": after the doors before it were replaced, before itself";
    }
}

// One watch serves the whole test. The failures report under different numbers, 314007753 for the
// base element and 314007757 for a kind that nothing places, so the counts do not mix.
TEST(LibraryInstances, EachElementPlacesWhatItsKindPlacesOrSaysWhyNot)
{
    // The top height checked below is in fine units, 16 to the inch, so the unit system is fixed
    // first: a chair 30 high must give 30 * 16 = 480.
    UnitSystemGuard imperial(false);
    Document document;
    plan floor(&document);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    testing_support::ReportWatch watch(true);

    // The base element places nothing and says so as an internal error.
    libElement base(true, 0);
    EXPECT_EQ(base.createInstance(view, Location2(1, 2)), nullptr);
    EXPECT_EQ(watch.count("314007753"), 1);

    // An object element without an object is a null-pointer failure.
    libObjectElement empty(nullptr, true);
    // The failure is caught by hand and not with EXPECT_THROW, because both its code and its text
    // are checked. Creating an instance directly throws for a missing object, while the replace
    // handler with the same kind of element just reports that nothing was replaced.
    try {
        empty.createInstance(view, Location2(1, 2));
        ADD_FAILURE() << "no failure without an object";
    } catch (const VixException& failure) {
        EXPECT_EQ(failure.getCode(), kVixNullPointer);
        EXPECT_NE(std::string(failure.what()).find("object"), std::string::npos);
    }

    // An object element places a copy of its object at the point.
    auto line = std::make_shared<Line>(pvector(Location2(0, 0), Location2(10, 0)));
    libObjectElement lineElement(line, true);
    // The library line's position is kept for comparison, because placing must move the copy and
    // leave the shared original alone.
    const Location2 libraryPosition = line->getPosition();
    lobject* placed = lineElement.createInstance(view, Location2(50, 60));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, line.get());
    EXPECT_TRUE(floor.holdsObject(placed));
    EXPECT_EQ(placed->getPosition(), Location2(50, 60));
    EXPECT_EQ(line->getPosition(), libraryPosition) << "the library's object stays where it was";

    // A symbol element of a furnishing kind goes through the symbol
    // placing rules; a kind that nothing places is an internal error.
    auto chair = std::make_shared<baseSymbol>(nullptr);
    // Dimension 0 is the width, 1 the depth and 2 the height, in units of the current system.
    chair->setDimension(0, 20);
    chair->setDimension(1, 20);
    chair->setDimension(2, 30);
    chair->setSymbolName("Chair");
    libSymbolElement furnishing(chair);
    furnishing.setKind(1);
    auto* symbolObject = dynamic_cast<SymbolObject*>(furnishing.createInstance(view, Location2(300, 300)));
    ASSERT_NE(symbolObject, nullptr);
    EXPECT_EQ(symbolObject->getTopHeight(), 30 * 16);
    // The same chair is used with another kind. The symbol itself is placeable, so the null result
    // and the report come from the element's kind 5 alone.
    libSymbolElement drawers(chair);
    drawers.setKind(5);
    EXPECT_EQ(drawers.createInstance(view, Location2(300, 300)), nullptr);
    EXPECT_EQ(watch.count("314007757"), 1);
}

TEST(LibraryInstances, VisitorsOfLibraryElementsMeetEveryElementClass)
{
    // The visitor knows only libElement, in a changeable and a const form, and meets the derived
    // folders, items and symbols through that base. Const visits are noted as negative type codes,
    // so one list shows which of the two overloads was called.
    struct ElementVisitor : BaseVisitor, Visitor<libElement>, Visitor<const libElement> {
        bool visit(libElement& element) override
        {
            seen.push_back(element.which());
            return true;
        }
        bool visit(const libElement& element) override
        {
            seen.push_back(-element.which());
            return true;
        }
        std::vector<int> seen;
    };
    // This visitor does not know library elements at all. An element must then fall back to being
    // visited as a plan object, otherwise general visitors would pass over it.
    struct ObjectVisitor : BaseVisitor, Visitor<lobject> {
        bool visit(lobject& object) override
        {
            seen.push_back(object.which());
            return true;
        }
        std::vector<int> seen;
    };
    libElement base(true, 0);
    libFolder folder;
    libObjectElement item(nullptr, true);
    libSymbolElement symbol(nullptr);
    libSymbolFolder symbolFolder;
    ElementVisitor elements;
    ObjectVisitor objects;
    for (lobject* element : std::initializer_list<lobject*>{&base, &folder, &item, &symbol, &symbolFolder}) {
        EXPECT_TRUE(element->accept(elements));
        // The cast picks the const accept, which must reach the const visit; hence each element
        // leaves its code and then the negated code, such as 105 and -105.
        EXPECT_TRUE(static_cast<const lobject*>(element)->accept(elements));
        EXPECT_TRUE(element->accept(objects)) << "a visitor of plan objects still meets the element";
    }
    // Each class keeps its own type code even when it is visited as its base: 105 for the base
    // element, 106 for the folder, 257 for the object element, 100 for the symbol element and 107
    // for the symbol folder.
    EXPECT_EQ(elements.seen, (std::vector<int>{105, -105, 106, -106, 257, -257, 100, -100, 107, -107}));
    EXPECT_EQ(objects.seen, (std::vector<int>{105, 106, 257, 100, 107}));
}

TEST(LibraryReplace, TheDialogKeepsDoorsOutOfTheRoomModeAndTakesOnlyItems)
{
    testing_support::ensureGui();
    // The mode is remembered for the whole program, so the earlier value is saved here and put
    // back at the end. It is set to 1, replacing in the room, which is exactly the mode a door may
    // not use.
    const int32_t remembered = library_replace::getRememberedMode();
    library_replace::setRememberedMode(1);
    // The hook reads this variable by reference at each call, so the script below decides what the
    // chooser will hand back by assigning it just before chooseLibraryItem.
    std::shared_ptr<libObjectElement> offered;
    testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t mask, const LibraryItemData&) {
            EXPECT_EQ(mask, 0x10u) << "the chooser shows the door's categories";
            return offered;
        });
    ScriptedAnswers answers;
    door aDoor(nullptr);
    bool roomEnabled = true;
    int32_t shownMode = -1;
    bool okAtFirst = true;
    bool okWithItem = false;
    std::string shownName;
    bool stayedForMaterial = false;
    {
        // The script has to be set up before doModal, which does not return until the dialog is
        // closed. It runs once the dialog is on screen and closes it with the second click on OK.
        testing_support::WhenShown<LibraryObjectReplaceDialog> drive([&](LibraryObjectReplaceDialog& dialog) {
            roomEnabled = dialog.isItemEnabled(LibraryObjectReplaceDialog::kReplaceInRoom);
            shownMode = dialog.getMode();
            okAtFirst = dialog.isItemEnabled(IDOK);
            // A Materials item is chosen: OK refuses it.
            offered = std::make_shared<libObjectElement>(std::make_shared<matDesc>(), true);
            offered->setName("Walnut");
            offered->setKind(8);
            dialog.chooseLibraryItem();
            testing_support::clickControl(dialog, IDOK);
            stayedForMaterial = dialog.IsShown();
            // A Doors item is taken.
            offered = std::make_shared<libObjectElement>(std::make_shared<door>(nullptr), true);
            offered->setName("Panel Door");
            offered->setKind(7);
            dialog.chooseLibraryItem();
            okWithItem = dialog.isItemEnabled(IDOK);
            shownName = dialog.getItemText(LibraryObjectReplaceDialog::kSelectedText);
            testing_support::clickControl(dialog, IDOK);
        });
        LibraryObjectReplaceDialog dialog(nullptr, nullptr, aDoor);
        EXPECT_GT(dialog.doModal(), 0);
        ASSERT_NE(dialog.getChosenElement(), nullptr);
        EXPECT_EQ(dialog.getChosenElement()->getName(), "Panel Door");
    }
    EXPECT_FALSE(roomEnabled) << "doors are not replaced room by room";
    // The door cannot use mode 1, so the dialog falls back to mode 0. Closing with OK then
    // remembers 0, which is why the remembered mode has changed by the end.
    EXPECT_EQ(shownMode, 0) << "a remembered room mode becomes the selected object";
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(stayedForMaterial);
    // The refused material must have shown a message box with string 2800. The first box is the
    // one compared, since the material was tried before the door.
    ASSERT_FALSE(answers.boxes.empty());
    EXPECT_EQ(answers.boxes.front().text, loadResourceString(2800));
    EXPECT_TRUE(okWithItem);
    EXPECT_EQ(shownName, "Panel Door");
    EXPECT_EQ(library_replace::getRememberedMode(), 0);
    library_replace::setRememberedMode(remembered);
    // The library manager is shared by the whole program, so the current element is cleared and
    // later tests do not start with one left over.
    libraryManager::getInstance().setCurrentElement(nullptr);
}

// --- Adding: categories by class ------------------------------------------------------

void drawRectangle(polyLine& outline, bool clockwise)
{
    std::vector<Location2> corners = {{0, 0}, {0, 10}, {4, 10}, {4, 0}};
    if (clockwise) {
        std::reverse(corners.begin(), corners.end());
    }
    for (size_t k = 0; k < corners.size(); ++k) {
        // The modulo joins the last corner to the first: with four corners, k = 3 draws from
        // corner 3 back to corner 0, so the outline has no gap when it is marked closed.
        outline.appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    outline.setClosed(true);
    // The outline's derived values are worked out last, when all edges are present and the closed
    // mark is set.
    outline.recalculate();
}

// A new visitor is made for each question, because it gathers its categories as it visits. The
// command is part of the question, as the same object may offer more under Add As.
std::vector<int32_t> categoriesOf(const lobject& object, int32_t command)
{
    AddToLibraryBehavior::CategoriesVisitor visitor(command);
    object.accept(visitor);
    return visitor.getCategories();
}

TEST(AddToLibraryCategories, EachClassOffersItsCategories)
{
    lineStyle text;
    door plainDoor(nullptr);
    door leafDoor(nullptr);
    // Giving the door a library door is what adds category 7. A plain door offers only the
    // doorway, category 4.
    leafDoor.setLibraryDoor(std::make_shared<BillBoard>(nullptr));
    nwindow window(nullptr);
    mullOpening unitWithDoor(nullptr);
    // A mulled unit is classed by its parts: one door makes it a doorway of category 4, while a
    // unit of windows alone counts as a window of category 3.
    unitWithDoor.addPart(std::make_unique<door>(nullptr));
    mullOpening unitOfWindows(nullptr);
    unitOfWindows.addPart(std::make_unique<nwindow>(nullptr));
    BillBoard billboard(nullptr);
    plantImage plant(nullptr);
    Electrical outlet(nullptr);
    cadBlockInst cadBlock(nullptr);
    using Kinds = std::vector<int32_t>;
    // The value 255 means that no category fits, and chooseCategory turns it into an empty answer.
    EXPECT_EQ(categoriesOf(text, kAddToLibraryCommand), Kinds{255});
    EXPECT_EQ(categoriesOf(plainDoor, kAddToLibraryAsCommand), Kinds{4});
    EXPECT_EQ(categoriesOf(leafDoor, kAddToLibraryAsCommand), (Kinds{4, 7}));
    EXPECT_EQ(categoriesOf(leafDoor, kAddToLibraryCommand), Kinds{4}) << "Add to Library always makes a doorway";
    EXPECT_EQ(categoriesOf(window, kAddToLibraryCommand), Kinds{3});
    EXPECT_EQ(categoriesOf(unitWithDoor, kAddToLibraryCommand), Kinds{4});
    EXPECT_EQ(categoriesOf(unitOfWindows, kAddToLibraryCommand), Kinds{3});
    EXPECT_EQ(categoriesOf(billboard, kAddToLibraryCommand), Kinds{9});
    // The category a plant image is added under is 9, while its replace mask is 0x200000, bit 21.
    // Adding and replacing follow separate tables, so one cannot be worked out from the other.
    EXPECT_EQ(categoriesOf(plant, kAddToLibraryCommand), Kinds{9});
    EXPECT_EQ(categoriesOf(outlet, kAddToLibraryCommand), Kinds{2});
    EXPECT_EQ(categoriesOf(cadBlock, kAddToLibraryCommand), Kinds{12});
}

TEST(AddToLibraryCategories, OutlinesAreProfilesOnlyOfTheirTypeCodes)
{
    polyLine turned;
    drawRectangle(turned, false);
    polyLine other;
    drawRectangle(other, true);
    ASSERT_EQ(turned.which(), 36);
    // A negative product means that the two areas have opposite signs and that neither is zero, so
    // exactly one outline of each direction is available below.
    ASSERT_LT(turned.getSignedArea() * other.getSignedArea(), 0.0) << "the two run opposite ways";
    // The direction is read from the area itself, so the test holds whichever sign the drawing
    // order gives.
    polyLine& negative = turned.getSignedArea() < 0.0 ? turned : other;
    polyLine& positive = turned.getSignedArea() < 0.0 ? other : turned;
    EXPECT_EQ(categoriesOf(negative, kAddToLibraryCommand), std::vector<int32_t>{11})
        << "a closed outline of negative area is turned before it is asked";
    EXPECT_EQ(categoriesOf(positive, kAddToLibraryCommand), std::vector<int32_t>{11});
    // The outline was asked for its categories just above and still fails here, so the turning was
    // done on something other than the caller's outline.
    EXPECT_FALSE(canMakeMoldingProfile(negative)) << "the profile test itself wants the profile's own way";
    // A single edge encloses nothing. Apart from not being closed it is the same class as the
    // outlines above, so openness is what refuses it.
    polyLine open;
    open.appendEdge(new Line(pvector(Location2(0, 0), Location2(0, 10))));
    open.recalculate();
    EXPECT_EQ(categoriesOf(open, kAddToLibraryCommand), std::vector<int32_t>{255});
    // The same closed rectangle in a derived class carries another type code, so the code is what
    // decides here and not the shape. Codes 48 and 49 are left out of the check.
    polyLineS2 regionLike;
    drawRectangle(regionLike, false);
    ASSERT_NE(regionLike.which(), 36);
    if (regionLike.which() != 48 && regionLike.which() != 49) {
        EXPECT_EQ(categoriesOf(regionLike, kAddToLibraryCommand), std::vector<int32_t>{255});
    }
}

// --- Adding: the question ----------------------------------------------------------------

class AddToLibraryQuestion : public testing::Test {
protected:
    // These two are filled in and read by the hook through this object. They are declared before
    // the guard, so they are built earlier and still exist when the guard is destroyed.
    std::vector<std::vector<int32_t>> asked;
    // What the user is to answer next. Left empty, it stands for Cancel.
    std::optional<int32_t> answer;
    testing_support::HookGuard<AddToLibraryBehavior::CategoryQuestion> mQuestion{
        AddToLibraryBehavior::setCategoryQuestion, [this](const std::vector<int32_t>& allowed) {
            asked.push_back(allowed);
            return answer;
        }};
};

// The plain command must run without any question. It takes category 4 even for a door that could
// also go under 7, and it leaves the list of chosen categories untouched, since nothing was chosen
// by the user.
TEST_F(AddToLibraryQuestion, AddToLibraryNeverAsksAndSkipsWhatTheLibraryCannotHold)
{
    lineStyle text;
    std::vector<int32_t> chosen;
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(text, kAddToLibraryCommand, chosen), std::nullopt);
    door leafDoor(nullptr);
    leafDoor.setLibraryDoor(std::make_shared<BillBoard>(nullptr));
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(leafDoor, kAddToLibraryCommand, chosen), 4);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(AddToLibraryQuestion, AddAsAsksOncePerRunForTheSameCategories)
{
    door first(nullptr);
    door second(nullptr);
    first.setLibraryDoor(std::make_shared<BillBoard>(nullptr));
    second.setLibraryDoor(std::make_shared<BillBoard>(nullptr));
    // The caller owns this list and passes it along for all objects of one run. It carries an
    // answer from one object to the next, and a new list starts a new run.
    std::vector<int32_t> chosen;
    answer = 7;
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(first, kAddToLibraryAsCommand, chosen), 7);
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(second, kAddToLibraryAsCommand, chosen), 7);
    ASSERT_EQ(asked.size(), 1u) << "the second door takes the category chosen for the first";
    EXPECT_EQ(asked[0], (std::vector<int32_t>{4, 7}));

    door plain(nullptr);
    // With an empty list nothing has been chosen yet, so the user is asked even though category 4
    // is the only possibility.
    std::vector<int32_t> fresh;
    answer = 4;
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(plain, kAddToLibraryAsCommand, fresh), 4);
    ASSERT_EQ(asked.size(), 2u) << "a single category is asked too";
    EXPECT_EQ(asked[1], std::vector<int32_t>{4});

    // Cancel skips only that object.
    nwindow window(nullptr);
    // The window's category 3 is not covered by the earlier choice of 4, so the question is put
    // and cancelled. Cancel must leave the list as it was, or the later objects of the run would
    // lose the choice already made.
    answer.reset();
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(window, kAddToLibraryAsCommand, fresh), std::nullopt);
    EXPECT_EQ(fresh, std::vector<int32_t>{4});
    door another(nullptr);
    // The answer is still empty at this point, so a question would give nothing. Getting 4 proves
    // that it came from the list, and the count of questions stays at 3.
    EXPECT_EQ(AddToLibraryBehavior::chooseCategory(another, kAddToLibraryAsCommand, fresh), 4);
    EXPECT_EQ(asked.size(), 3u);
}

TEST(AddToLibraryAsDialogWindow, OpensWhereTheLastOneClosedAndOffersTheNamedCategories)
{
    testing_support::ensureGui();
    // The position is shared by all dialogs of this class, so a known one is set first and the
    // test does not depend on what an earlier dialog left behind.
    AddToLibraryAsDialog::setRememberedPosition(wxPoint(150, 150));
    wxPoint openedAt;
    std::vector<std::string> entries;
    {
        testing_support::WhenShown<AddToLibraryAsDialog> cancel([&](AddToLibraryAsDialog& dialog) {
            openedAt = dialog.GetPosition();
            for (int32_t i = 0; i < dialog.getListCount(AddToLibraryAsDialog::kCategoryCombo, false); ++i) {
                entries.push_back(dialog.getListEntryText(AddToLibraryAsDialog::kCategoryCombo, i));
            }
            // The dialog is moved before it is cancelled, because the position has to be
            // remembered however the dialog is closed.
            dialog.Move(wxPoint(310, 220));
            testing_support::clickControl(dialog, IDCANCEL);
        });
        AddToLibraryAsDialog dialog({4});
        EXPECT_EQ(dialog.doModal(), 0);
        EXPECT_EQ(dialog.getCategory(), 255) << "Cancel chooses nothing";
    }
    EXPECT_EQ(openedAt, wxPoint(150, 150));
    EXPECT_EQ(entries, std::vector<std::string>{"Doorways"});
    EXPECT_EQ(AddToLibraryAsDialog::getRememberedPosition(), wxPoint(310, 220));
    {
        // The first script ended with its own block, so this one alone drives the second dialog.
        testing_support::WhenShown<AddToLibraryAsDialog> ok([&](AddToLibraryAsDialog& dialog) {
            openedAt = dialog.GetPosition();
            // The entry is chosen by its category number and not by its place in the list, which
            // holds just the categories offered.
            dialog.selectItemData(AddToLibraryAsDialog::kCategoryCombo, 7);
            testing_support::clickControl(dialog, IDOK);
        });
        AddToLibraryAsDialog dialog({4, 7});
        EXPECT_GT(dialog.doModal(), 0);
        EXPECT_EQ(dialog.getCategory(), 7);
    }
    EXPECT_EQ(openedAt, wxPoint(310, 220)) << "the second dialog opens where the first one closed";
}

// --- Finding ---------------------------------------------------------------------------

class LibraryFinding : public testing::Test {
protected:
    LibraryFinding()
        : mRoot(testing_support::makeTempFolder("library_finding")), mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        // Databases opened by earlier tests are dropped first, so the next call of getInstance
        // opens them under the temporary folders set here. Without this a test could read or write
        // another test's items.
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
    }
    // The databases are closed while the temporary folders and settings are still in force; the
    // members that guard them are destroyed only after this body has run.
    ~LibraryFinding() override { LibraryDatabaseManager::terminate(); }

    // Stores a copy of the object as a library item and returns its id. The name and the category
    // belong to the item, not to the object, so a test can store an object under a name that
    // differs from its own.
    int64_t store(const std::string& path, const lobject& object, const std::string& name, int32_t kind)
    {
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
        EXPECT_NE(database, nullptr);
        auto element = libObjectElement::makeLibraryCopy(object);
        element->setName(name);
        element->setKind(kind);
        // The item is written inside a transaction and has to be committed before the searches
        // below can rely on it.
        LibraryDatabaseTransaction transaction(*database);
        const int64_t id = database->storeLibraryObject(*element);
        transaction.commit();
        return id;
    }

    // The order matters: the folder must exist before the environment variable that points into it
    // is set, and the preferences are guarded before the constructor's body changes them.
    fs::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
};

// An item with the symbol's name is stored all the same, so the empty result comes from the
// category and not from an empty library.
TEST_F(LibraryFinding, ASymbolOfNoCategoryGetsTheTopBitAndFindsNothing)
{
    openSymbol symbol(nullptr);
    symbol.setSymbolKind(255);
    store(LibraryDatabaseManager::getUserLibraryPath(), symbol, symbol.getTypeName(), 0);
    FindObjectInLibraryVisitor visitor(symbol);
    // Bit 31 lies outside the 25 categories of 0x1ffffff, so a mask for kind 255 matches none of
    // them.
    EXPECT_EQ(visitor.getTypeMask(), 0x80000000u);
    EXPECT_EQ(visitor.getCriteria().types, std::vector<int32_t>{255});
    EXPECT_FALSE(visitor.getRecord().has_value());
}

TEST_F(LibraryFinding, MaterialsAreFoundByNameAndValueNotByTheirNumber)
{
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    matDesc oak;
    oak.setName("Oak Floor");
    oak.setColour(rgbColor(150, 100, 50));
    matDesc other;
    other.setName("Oak Floor");
    other.setColour(rgbColor(10, 10, 10));
    // The material of the same name but another colour is stored first. A search that stopped at
    // the first match by name would return this one.
    store(user, other, "Oak Floor", 8);
    const int64_t id = store(user, oak, "Oak Floor", 8);
    // The number belongs to the placed copy and has nothing to do with the library, so a different
    // one must not prevent the match.
    matDesc placed(oak);
    placed.setNumber(42);
    FindObjectInLibraryVisitor found(placed);
    EXPECT_EQ(found.getTypeMask(), 0x100u);
    ASSERT_TRUE(found.getRecord().has_value());
    EXPECT_EQ(found.getRecord()->id, id) << "the equal one, not the first of the name";
    EXPECT_EQ(found.getRecord()->databasePath, user);

    // Apart from the name this is the stored material, so both name and value have to agree.
    matDesc renamed(oak);
    renamed.setName("Ash Floor");
    EXPECT_FALSE(FindObjectInLibraryVisitor(renamed).getRecord().has_value()) << "no item of that name";
    matDesc unnamed(oak);
    unnamed.setName("");
    FindObjectInLibraryVisitor empty(unnamed);
    EXPECT_FALSE(empty.getRecord().has_value()) << "an empty name finds nothing";
    // Even when no item is found the mask is still given, here 1 << 8, so a chooser can open on
    // the right category.
    EXPECT_EQ(empty.getTypeMask(), 0x100u);
}

TEST_F(LibraryFinding, OfEqualLineStylesTheFirstTheSearchReturnsIsFound)
{
    lineStyle dashed;
    dashed.addElement(lineStyleElement{2.0});
    dashed.addElement(lineStyleElement{-1.0});
    const std::string import = LibraryDatabaseManager::getImportLibraryPath();
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    // The two items have different names and equal styles. Line styles are matched by value within
    // category 23, so both are candidates and the order of the search decides.
    const int64_t inUser = store(user, dashed, "Dashes", 23);
    const int64_t inImport = store(import, dashed, "Dashes too", 23);
    std::vector<ElementQueryRow> rows;
    LibrarySearchCriteria criteria;
    criteria.filterTypes = true;
    criteria.types = {23};
    // The test runs the same search itself and takes its first row as the expected answer, so it
    // makes no assumption about which database is searched first.
    LibraryDatabaseManager::getInstance().search(criteria, rows);
    ASSERT_EQ(rows.size(), 2u);
    FindObjectInLibraryVisitor visitor(dashed);
    EXPECT_EQ(visitor.getTypeMask(), 0x800000u);
    ASSERT_TRUE(visitor.getRecord().has_value());
    EXPECT_EQ(visitor.getRecord()->databasePath, rows.front().databasePath);
    // The id to expect depends on the database the first row came from, so the path is checked
    // before it.
    EXPECT_EQ(visitor.getRecord()->id, rows.front().databasePath == user ? inUser : inImport);
    lineStyle dotted;
    dotted.addElement(lineStyleElement{0.0});
    EXPECT_FALSE(FindObjectInLibraryVisitor(dotted).getRecord().has_value());
}

TEST_F(LibraryFinding, BackdropsAndSprinklersAreFoundOnlyWhenEqual)
{
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    Backdrop sky;
    sky.setFromLegacy((mRoot / "sky.jpg").string(), 360, 90);
    Backdrop dusk;
    dusk.setFromLegacy((mRoot / "dusk.jpg").string(), 360, 90);
    // The backdrop that must not be found is stored first, so taking the first item of category 10
    // would give the wrong id.
    store(user, dusk, "Dusk", 10);
    const int64_t skyId = store(user, sky, "Sky", 10);
    sprinklerObject wide(nullptr);
    wide.setSprayRadius(240.0);
    sprinklerObject narrow(nullptr);
    narrow.setSprayRadius(60.0);
    const int64_t wideId = store(user, wide, "Wide", 22);

    // These two are copies of stored objects with one setting changed, so that setting alone must
    // be enough to break the match.
    Backdrop panorama(sky);
    panorama.setFlag(1);
    sprinklerObject turned(wide);
    turned.setSprayArc(90.0);
    const struct {
        const char* name;
        const lobject& object;
        uint32_t mask;
        int64_t found;
    } cases[] = {
        {"the same backdrop", sky, 0x400u, skyId},
        {"a backdrop of other settings", panorama, 0x400u, -1},
        {"the same sprinkler", wide, 0x400000u, wideId},
        {"a sprinkler of another radius", narrow, 0x400000u, -1},
        {"a sprinkler of another arc", turned, 0x400000u, -1},
    };
    for (const auto& c : cases) {
        FindObjectInLibraryVisitor visitor(c.object);
        EXPECT_EQ(visitor.getTypeMask(), c.mask) << c.name;
        // An absent record is written as -1, which lets found and not found cases share one table.
        EXPECT_EQ(visitor.getRecord() ? visitor.getRecord()->id : -1, c.found) << c.name;
    }
}

TEST_F(LibraryFinding, AHeadTakenFromTheLibraryFindsItsItemAgain)
{
    // Sprinkler Head starts its next choice from a copy of the head the
    // chooser handed back: the chooser then opens on that head's item.
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    // The head is stored in a symbol element, as the library keeps sprinkler heads, and so it
    // bypasses store(), which would wrap it in a plain object element.
    libSymbolElement rotor(std::make_shared<sprinklerObject>(nullptr));
    rotor.setName("Rotor");
    rotor.setKind(22);
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(user);
    ASSERT_NE(database, nullptr);
    int64_t id = -1;
    {
        LibraryDatabaseTransaction transaction(*database);
        id = database->storeLibraryObject(rotor);
        transaction.commit();
    }
    // Loading goes by id and database path together, as a chooser hands an item back.
    const auto taken = libraryManager::getInstance().loadElement(LibraryItemData{id, user, ""});
    ASSERT_NE(taken, nullptr);
    const auto* head = dynamic_cast<const sprinklerObject*>(taken->getObject().get());
    ASSERT_NE(head, nullptr);
    // The search is made with a copy of the loaded head, so the match has to rest on its values
    // and not on being the same object in memory.
    const sprinklerObject next(*head);
    const FindObjectInLibraryVisitor visitor(next);
    ASSERT_TRUE(visitor.getRecord().has_value());
    EXPECT_EQ(visitor.getRecord()->id, id);
}

TEST_F(LibraryFinding, AMoldingIsFoundWhereverItSitsButNotInAnotherSize)
{
    moldingObject base(nullptr);
    base.setProjection(2.0);
    base.setHeight(8.0);
    const int64_t id = store(LibraryDatabaseManager::getUserLibraryPath(), base, base.getTypeName(), 11);
    // What the library holds of it, as a placed molding is compared with.
    const auto stored = LibraryDatabaseManager::getInstance()
                            .getDatabase(LibraryDatabaseManager::getUserLibraryPath())
                            ->loadLibraryElement(id);
    ASSERT_NE(stored, nullptr);
    // This pointer refers to the object inside the loaded element, which therefore has to be kept
    // until the last comparison.
    const auto* kept = dynamic_cast<const moldingObject*>(stored->getObject().get());
    ASSERT_NE(kept, nullptr);

    // Elevation, its reference and the side describe where a molding is placed. They are left out
    // of the comparison, so this copy still leads back to the item.
    moldingObject raised(*kept);
    raised.setElevation(30.0);
    raised.setElevationReference(1);
    raised.setSideFlag(0);
    // Height, projection, index and profile describe the molding itself. Each copy changes one of
    // them, and each change alone must prevent a match.
    moldingObject taller(*kept);
    taller.setHeight(kept->getHeight() + 4.0);
    moldingObject deeper(*kept);
    deeper.setProjection(kept->getProjection() + 1.0);
    moldingObject otherKind(*kept);
    otherKind.setIndex(static_cast<int16_t>(kept->getIndex() + 3));
    moldingObject profiled(*kept);
    auto* ogee = new MoldingProfile();
    ogee->setProfileName("Ogee");
    profiled.setProfileSource(ogee);
    const struct {
        const char* name;
        const moldingObject& molding;
        int64_t found;
    } cases[] = {
        {"the same molding", *kept, id},
        {"the same molding placed higher, from the bottom, outside", raised, id},
        {"a taller molding", taller, -1},
        {"a deeper molding", deeper, -1},
        {"a molding of another kind", otherKind, -1},
        {"a molding of another profile", profiled, -1},
    };
    for (const auto& c : cases) {
        FindObjectInLibraryVisitor visitor(c.molding);
        EXPECT_EQ(visitor.getTypeMask(), 0x800u) << c.name;
        EXPECT_EQ(visitor.getRecord() ? visitor.getRecord()->id : -1, c.found) << c.name;
    }
}

TEST(LibraryCopies, AnObjectThatCannotCopyItselfHasNoLibraryCopy)
{
    // The plain plan object makes no copy of itself.
    lobject plain;
    // Making a library copy depends on the object being able to copy itself. When it cannot, the
    // call throws and does not return an element without an object.
    EXPECT_THROW(libObjectElement::makeLibraryCopy(plain), VixException);
    Backdrop sky;
    sky.setImagePath("sky.jpg");
    const std::shared_ptr<libObjectElement> copy = libObjectElement::makeLibraryCopy(sky);
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<Backdrop*>(copy->getObject().get());
    ASSERT_NE(copied, nullptr);
    // The copy must be a separate object, so later changes to the placed backdrop do not reach the
    // library.
    EXPECT_NE(copied, &sky);
    EXPECT_EQ(copied->getImagePath(), "sky.jpg");
}

TEST_F(LibraryFinding, TheChooserOpensOnTheItemAnObjectCameFrom)
{
    matDesc oak;
    oak.setName("Oak Floor");
    const int64_t id = store(LibraryDatabaseManager::getUserLibraryPath(), oak, "Oak Floor", 8);
    // The hook notes the mask and the starting item of each call. That is all the chooser is told,
    // so it is enough to check where it would open.
    std::vector<std::pair<uint32_t, LibraryItemData>> opened;
    std::vector<bool> waitCursorWhileOpen;
    std::shared_ptr<libObjectElement> picked = libObjectElement::makeLibraryCopy(oak);
    testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t mask, const LibraryItemData& start) {
            opened.emplace_back(mask, start);
            waitCursorWhileOpen.push_back(WaitCursorManager::getInstance().isEnabled());
            return picked;
        });
    WaitCursorManager& waitCursor = WaitCursorManager::getInstance();
    const bool wasEnabled = waitCursor.isEnabled();
    // The wait cursor is switched on first, so finding it off while the chooser is open means that
    // the manager turned it off for that time.
    waitCursor.setEnabled(true);
    libraryManager& manager = libraryManager::getInstance();
    // The active element is what the browser is placing and the chosen one is what a chooser
    // returned. The test sets the first to show that choosing leaves it alone.
    const auto placing = std::make_shared<libObjectElement>(std::make_shared<matDesc>(), true);
    manager.setActiveElement(placing);
    coreWindow* noOwner = nullptr;
    EXPECT_TRUE(manager.chooseLibraryItem(noOwner, oak)) << "OK on a picked item";
    EXPECT_EQ(manager.getChosenElement(), picked) << "the pick is handed back";
    EXPECT_EQ(manager.getActiveElement(), placing) << "not what the browser places";
    // A null pick makes the hook answer as Cancel does. The earlier choice must be cleared, or a
    // caller that ignored the result would use an old item.
    picked = nullptr;
    EXPECT_FALSE(manager.chooseLibraryItem(noOwner, oak)) << "Cancel chooses nothing";
    EXPECT_EQ(manager.getChosenElement(), nullptr) << "and the earlier pick is not handed back again";
    manager.setActiveElement(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, 0x100u);
    EXPECT_EQ(opened[0].second.id, id);
    EXPECT_EQ(opened[0].second.databasePath, LibraryDatabaseManager::getUserLibraryPath());
    EXPECT_EQ(waitCursorWhileOpen, (std::vector<bool>{false, false})) << "no wait cursor while the user chooses";
    EXPECT_TRUE(waitCursor.isEnabled()) << "and it may show again afterwards";
    // The wait cursor manager is shared by the whole program, so the setting found at the start is
    // put back.
    waitCursor.setEnabled(wasEnabled);
    // A missing owner is accepted by chooseLibraryItem, as the calls above show, but
    // chooseFromLibrary throws for it.
    EXPECT_THROW(manager.chooseFromLibrary(noOwner, 0x8), VixException) << "the plain chooser needs its owner";
}

TEST_F(LibraryFinding, AnObjectOfNoListedClassOpensEveryCategory)
{
    door aDoor(nullptr);
    FindObjectInLibraryVisitor visitor(aDoor);
    // With no rule for the door's class the mask is 0x1ffffff, bits 0 to 24, which lets the
    // chooser show everything. The empty list of types goes with it: there is nothing to search
    // for, so no record is found.
    EXPECT_EQ(visitor.getTypeMask(), 0x1ffffffu);
    EXPECT_FALSE(visitor.getRecord().has_value());
    EXPECT_TRUE(visitor.getCriteria().types.empty());
}

} // namespace
