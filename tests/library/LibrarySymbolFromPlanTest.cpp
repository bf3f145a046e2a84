// Symbol elements made from plan objects: the copy each keeps is ready to
// live outside the plan by its library kind, and library windows, doorways
// and doors are placed back into walls.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/ArchitecturalBlockPlacing.h"
#include "cabinets/cabinet.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "images/PlotLineArray.h"
#include "library/LibraryObjectReplace.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Base fixture for the tests: floor plan 1 of a document, one wall and one door in it. The wall
// runs along the x axis from the origin, so a distance along it is also the x of the point: 60
// along is (60, 0). Later tests rely on this when they compare a placing point with
// getPositionAlong().
struct SymbolElementFromPlan : ::testing::Test {
    SymbolElementFromPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        // The 6.0 gives a wall whose faces lie 3 to each side of its line. The cabinet test counts
        // on the face at y 3.
        wall->initFromLine(pvector(Location2(0, 0), Location2(400, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        doorway = new door(&document);
        doorway->setPositionAlong(60.0);
        // Widths of openings are in whole units, while their heights are in sixteenths: the door
        // is 36.0 wide and its top is at 80 * 16 = 1280. Cabinets take their width, depth and
        // height all in sixteenths.
        doorway->setWidth(36.0);
        doorway->setBottomHeight(0);
        doorway->setTopHeight(80 * 16);
        wall->addOpening(doorway, 0, false);
        // The distance along the wall and the point in the plan are set separately, so the point
        // is taken from the wall to agree with the 60.0 given above.
        doorway->setPosition(wall->getPointAlong(60.0));
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    door* doorway = nullptr;
};

// Each row builds an element straight from its constructor, so the kind alone, or the owner
// folder's kind, decides what the copy gives up. Both source objects outlive the loop, and they
// are checked again after every element and its copy are gone.
TEST_F(SymbolElementFromPlan, TheCopyOfEachKindLeavesItsWallAndPlanAsTheKindAsks)
{
    // A cabinet that knows its floor, and a door that sits in the wall.
    const cabinet module(Location2(30, 40), 320, 384, 576, 0, floor);
    ASSERT_EQ(module.getBasePlanPtr(), floor);
    ASSERT_EQ(doorway->getWall(), wall);
    // Owner for the row whose own kind is -1. That copy drops its wall as one of kind 4 does, yet
    // the element still reports -1 as its kind: the folder's kind guides the copying and is not
    // written into the element.
    libSymbolFolder doorways;
    doorways.setKind(4);
    struct Case {
        const char* what;
        const libElement* owner;
        // A reference, not a copy: the address of this very object is handed to the element and
        // later compared with the element's copy.
        const lobject& object;
        int32_t kind;
        bool keepsWall; // for the door: the copy still names the plan's wall
    } const cases[] = {
        {"doorway", nullptr, *doorway, 4, false},
        {"door as a window", nullptr, *doorway, 3, false},
        {"doorway of its folder's kind", &doorways, *doorway, -1, false},
        // Doors of the door kind and CAD-like kinds keep what they hold.
        {"door of the door kind", nullptr, *doorway, 7, true},
        {"door as a CAD block", nullptr, *doorway, 12, true},
        {"cabinet module", nullptr, module, 6, false},
        {"cabinet as an architectural block", nullptr, module, 19, false},
        // A copy joined to a plan leaves it whatever its kind.
        {"cabinet as a material", nullptr, module, 8, false},
        {"cabinet of no kind", nullptr, module, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const libSymbolElement element(c.owner, &c.object, true, c.kind);
        // The kind comes back just as it was given, -1 included.
        EXPECT_EQ(element.getKind(), c.kind);
        EXPECT_TRUE(element.isItem());
        ASSERT_NE(element.getObject(), nullptr);
        EXPECT_NE(element.getObject().get(), &c.object) << "a copy of its own";
        EXPECT_EQ(element.getObject()->getBasePlanPtr(), nullptr) << "the copy is in no plan";
        // The cast gives null for the cabinet rows, so the wall is checked for the door rows
        // alone.
        if (const auto* copy = dynamic_cast<const opening*>(element.getObject().get())) {
            // Compares two truth values. For kinds 7 and 12 the copy must still name the wall,
            // although the line above has just shown that it is in no plan.
            EXPECT_EQ(copy->getWall() == wall, c.keepsWall);
        }
    }
    // The plan keeps its own objects where they were.
    EXPECT_EQ(module.getBasePlanPtr(), floor);
    EXPECT_EQ(doorway->getWall(), wall);
    // Naming the wall does not put a copy into it. After nine elements have come and gone, two of
    // them with copies that named this wall, the list still holds just the plan's door.
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().front(), doorway);
}

// The constructor's last two arguments are a pair: draw info counts when plot lines come with it.
// The first element gets both, the second the info alone, and the third is a folder with neither.
TEST_F(SymbolElementFromPlan, PlotLinesAndTheirPlotDataAreTakenOnlyTogether)
{
    // The values differ from what an element without plot lines reports, such as 7 against 0 for
    // lineCount and 2 against 1 for plotDivisor, so a field that was not carried over shows up.
    libSymbolDrawInfo info;
    info.lineCount = 7;
    info.plotDivisor = 2;
    info.plotScale = 2.5f;
    info.width = 36.0;
    info.height = 80.0;
    info.extra = 9;
    auto lines = std::make_unique<PlotLineArray>();
    // The address is noted before the move, since the unique_ptr is empty afterwards. Equality
    // below then proves that the array was handed on and not copied.
    const PlotLineArray* given = lines.get();
    const libSymbolElement drawn(nullptr, doorway, true, 4, std::move(lines), &info);
    EXPECT_EQ(drawn.getPlotLines(), given) << "the element takes the array over";
    EXPECT_EQ(drawn.getDrawInfo().lineCount, 7);
    EXPECT_EQ(drawn.getDrawInfo().plotDivisor, 2);
    EXPECT_EQ(drawn.getDrawInfo().plotScale, 2.5f);
    EXPECT_EQ(drawn.getDrawInfo().width, 36.0);
    EXPECT_EQ(drawn.getDrawInfo().height, 80.0);
    EXPECT_EQ(drawn.getDrawInfo().extra, 9);

    // Plot data without plot lines is not taken; nor is anything made of a
    // folder without an object.
    const libSymbolElement undrawn(nullptr, doorway, true, 4, nullptr, &info);
    EXPECT_EQ(undrawn.getPlotLines(), nullptr);
    EXPECT_EQ(undrawn.getDrawInfo().lineCount, 0);
    // The divisor of an element without plot data is 1, not 0.
    EXPECT_EQ(undrawn.getDrawInfo().plotDivisor, 1);
    const libSymbolElement folder(nullptr, nullptr, false, 4);
    EXPECT_FALSE(folder.isItem());
    EXPECT_EQ(folder.getKind(), 4);
    EXPECT_EQ(folder.getObject(), nullptr);
}

// The same rule as in the first test, but reached through libraryManager::makeSymbolElement, the
// way the placing tests get their elements.
TEST_F(SymbolElementFromPlan, AddedToTheLibraryADoorwayKeepsNoWallOfThePlan)
{
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    const auto* copy = dynamic_cast<const opening*>(element->getObject().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWall(), nullptr);
    EXPECT_FALSE(copy->isPlaced());
}

// One element is placed three times under three kinds. Each round must add a new opening to the
// end of the wall's list and leave the library's copy without a wall, or the next round would
// start from a changed source.
TEST_F(SymbolElementFromPlan, LibraryWindowsDoorwaysAndDoorsArePlacedIntoTheWallAtThePoint)
{
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    for (const int32_t kind : {3, 4, 7}) {
        SCOPED_TRACE(kind);
        // Changing the kind does not copy the object again. The copy was made under kind 4 and has
        // already let go of its wall, so it stays free under kind 7 too, where a copy made afresh
        // would have kept the wall.
        element->setKind(kind);
        const size_t before = wall->getOpeningList().size();
        // The places are 90 apart and the door is 36 wide, so nothing overlaps: the fixture's door
        // covers 42 to 78, and the new ones 112 to 148, 202 to 238 and 292 to 328, all within the
        // wall's 400.
        const double along = kind == 3 ? 130.0 : kind == 4 ? 220.0 : 310.0;
        lobject* placed = element->createInstance(view, Location2(along, 0));
        ASSERT_NE(placed, nullptr);
        auto* made = dynamic_cast<opening*>(placed);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, element->getObject().get());
        EXPECT_EQ(made->getWall(), wall);
        EXPECT_NEAR(made->getPositionAlong(), along, 1e-6);
        EXPECT_EQ(wall->getOpeningList().size(), before + 1);
        EXPECT_EQ(wall->getOpeningList().back(), made);
        EXPECT_FALSE(floor->holdsObject(made)) << "an opening is the wall's, not a loose object of the plan";
        // The cast is to a reference, so a copy that is no opening would throw and fail the test
        // instead of passing as null.
        EXPECT_EQ(dynamic_cast<const opening&>(*element->getObject()).getWall(), nullptr)
            << "the library's copy stays out of the wall";
    }
    // Far from every wall nothing is placed.
    element->setKind(4);
    const size_t before = wall->getOpeningList().size();
    // An x of 120 lies within the wall's length, so it is the distance of 900 from the wall that
    // makes the placing fail. The failure is a quiet one: the watch must still be empty after it.
    EXPECT_EQ(element->createInstance(view, Location2(120, 900)), nullptr);
    EXPECT_EQ(wall->getOpeningList().size(), before);
    EXPECT_TRUE(watch.added().empty());
}

TEST_F(SymbolElementFromPlan, ADoorReplacedFromTheLibraryGivesItsPlaceInTheWallToTheNewOne)
{
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    // Kept as an address for the comparison below. The old door itself is not read again once the
    // handler has run.
    const door* old = doorway;
    {
        // The handler lives in a block of its own, so both its constructor and its destructor have
        // finished before the wall is looked at.
        LibraryObjectReplaceHandler swap(doorway, *element, view, 0);
    }
    // A count of one covers both halves of the swap: an old door left behind would make two, and a
    // new one that failed to join would make none.
    ASSERT_EQ(wall->getOpeningList().size(), 1u) << "one opening stands where the old one stood";
    auto* made = dynamic_cast<opening*>(wall->getOpeningList().front());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->getWall(), wall);
    EXPECT_NEAR(made->getPositionAlong(), 60.0, 1e-6);

    // An element that places nothing replaces nothing: the door stays in
    // its wall.
    const libSymbolElement empty(nullptr, nullptr, true, 4);
    {
        LibraryObjectReplaceHandler refused(made, empty, view, 0);
    }
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().front(), made);
    EXPECT_EQ(made->getWall(), wall);
}


// Follows one window the whole way: from the plan into the library, then from the library back
// into the same wall. Three distinct windows exist at the end, and size, heights and style flags
// must agree in all of them.
TEST_F(SymbolElementFromPlan, AWindowAddedFromThePlanIsCopiedAndPlacedBackIntoTheWall)
{
    auto* window = new nwindow(&document);
    window->setPositionAlong(200.0);
    window->setWidth(30.0);
    window->setBottomHeight(24 * 16);
    window->setTopHeight(72 * 16);
    // An arbitrary mark to follow through both copies; the test compares it and does not depend on
    // its meaning.
    window->setStyleFlags(0x41);
    wall->addOpening(window, 0, false);
    window->setPosition(wall->getPointAlong(200.0));
    ASSERT_EQ(window->getWall(), wall);

    // "Add to Library" as a window.
    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(*window, 3);
    ASSERT_NE(added, nullptr) << "a window can be added to the library";
    // makeLibraryElement returns the base element type. The pointer cast yields null for any other
    // kind of element, and shares ownership with added when it succeeds.
    auto element = std::dynamic_pointer_cast<libSymbolElement>(added);
    ASSERT_NE(element, nullptr);
    const auto* kept = dynamic_cast<const nwindow*>(element->getObject().get());
    ASSERT_NE(kept, nullptr) << "the element keeps a window";
    EXPECT_NE(kept, window);
    EXPECT_EQ(kept->getWidth(), 30.0);
    EXPECT_EQ(kept->getBottomHeight(), 24 * 16);
    EXPECT_EQ(kept->getTopHeight(), 72 * 16);
    EXPECT_EQ(kept->getStyleFlags(), 0x41);
    EXPECT_EQ(kept->getWall(), nullptr) << "the library's window sits in no wall";
    EXPECT_EQ(kept->getBasePlanPtr(), nullptr);
    // Counted with the plan's window already in the wall, so the placed one must raise it by
    // exactly one.
    const size_t inPlan = wall->getOpeningList().size();
    EXPECT_EQ(window->getWall(), wall) << "the plan's window stays where it was";

    // Placed back: a new window in the wall at the point, of the library's
    // window's size and style.
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);
    lobject* placed = element->createInstance(view, Location2(320, 0));
    // Casting a null pointer gives null, so the assertion below catches both a placing that failed
    // and an object of the wrong type.
    auto* made = dynamic_cast<nwindow*>(placed);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, window);
    EXPECT_NE(made, kept);
    EXPECT_EQ(made->getWall(), wall);
    // The plan's window sits at 200, so 320 shows that the place comes from the point given and
    // not from the window that was copied.
    EXPECT_NEAR(made->getPositionAlong(), 320.0, 1e-6);
    EXPECT_EQ(made->getWidth(), 30.0);
    EXPECT_EQ(made->getBottomHeight(), 24 * 16);
    EXPECT_EQ(made->getTopHeight(), 72 * 16);
    EXPECT_EQ(made->getStyleFlags(), 0x41);
    ASSERT_EQ(wall->getOpeningList().size(), inPlan + 1);
    EXPECT_EQ(wall->getOpeningList().back(), made);
    EXPECT_EQ(kept->getWall(), nullptr) << "the library's window stays out of the wall";
    EXPECT_TRUE(watch.added().empty());
}

// Points equal up to the rounding of a move.
::testing::AssertionResult nearPoint(const Location2& a, const Location2& b)
{
    if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// Every opening of a mulled unit, the unit first and nested units before
// their own parts.
std::vector<const opening*> unitAndParts(const opening& unit)
{
    std::vector<const opening*> all{&unit};
    if (const auto* mulled = dynamic_cast<const mullOpening*>(&unit)) {
        for (const opening* part : mulled->getParts()) {
            const std::vector<const opening*> inner = unitAndParts(*part);
            all.insert(all.end(), inner.begin(), inner.end());
        }
    }
    return all;
}

// The nested stack is the point of the test: copying, leaving the wall, being placed and being
// deleted must all reach parts of parts. The unit and its four descendants are compared index by
// index in the order unit, window, stack, lower window, upper window.
TEST_F(SymbolElementFromPlan, AMulledUnitAddedFromThePlanIsCopiedWithItsPartsAndPlacedBackIntoTheWall)
{
    // A unit 60 wide at 200: a window beside a stack of two windows.
    auto* unit = new mullOpening(&document);
    unit->setPositionAlong(200.0);
    unit->setWidth(60.0);
    unit->setBottomHeight(24 * 16);
    unit->setTopHeight(80 * 16);
    // Builds a part without a document and gives it to the unit, which owns it from then on.
    // Places along the wall are absolute, not relative to the unit: in a unit covering 170 to 230,
    // a part at 185 and 30 wide fills 170 to 200.
    const auto addWindow = [](mullOpening& to, double along, double width, int32_t bottom, int32_t top,
                              uint16_t style) {
        auto window = std::make_unique<nwindow>(nullptr);
        window->setPositionAlong(along);
        window->setWidth(width);
        window->setBottomHeight(bottom);
        window->setTopHeight(top);
        window->setStyleFlags(style);
        return to.addPart(std::move(window));
    };
    addWindow(*unit, 185.0, 30.0, 24 * 16, 80 * 16, 0x41);
    // addPart returns the part as a more general type; the static cast is sound because the object
    // was made as a mullOpening in the same expression. The pointer is needed to add the two inner
    // windows.
    auto* stack = static_cast<mullOpening*>(unit->addPart(std::make_unique<mullOpening>(nullptr)));
    stack->setPositionAlong(215.0);
    stack->setWidth(30.0);
    addWindow(*stack, 215.0, 30.0, 24 * 16, 50 * 16, 0x2);
    addWindow(*stack, 215.0, 30.0, 52 * 16, 80 * 16, 0x80);
    wall->addOpening(unit, 0, false);
    // The unit already stands at 200, so this does not change its distance. It is called where the
    // single openings call setPosition, and the parts are checked to be in the wall right after.
    unit->moveAlongWall(200.0);
    const std::vector<const opening*> source = unitAndParts(*unit);
    ASSERT_EQ(source.size(), 5u);
    for (const opening* each : source) {
        ASSERT_EQ(each->getWall(), wall) << "the parts sit in the unit's wall";
    }
    ASSERT_EQ(wall->getOpeningList().size(), 2u) << "the doorway and the unit; the parts are the unit's";

    // "Add to Library" as a window.
    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(*unit, 3);
    ASSERT_NE(added, nullptr) << "a mulled unit can be added to the library";
    auto element = std::dynamic_pointer_cast<libSymbolElement>(added);
    ASSERT_NE(element, nullptr);
    const auto* kept = dynamic_cast<const mullOpening*>(element->getObject().get());
    ASSERT_NE(kept, nullptr) << "the element keeps a mulled unit";
    const std::vector<const opening*> library = unitAndParts(*kept);
    ASSERT_EQ(library.size(), source.size());
    // The sizes of the two lists were asserted equal first, so the index is good for both.
    for (size_t i = 0; i < library.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(library[i]->which(), source[i]->which());
        EXPECT_EQ(library[i]->getWidth(), source[i]->getWidth());
        EXPECT_EQ(library[i]->getBottomHeight(), source[i]->getBottomHeight());
        EXPECT_EQ(library[i]->getTopHeight(), source[i]->getTopHeight());
        EXPECT_EQ(library[i]->getWall(), nullptr) << "nothing of the library's unit sits in the plan's wall";
        // Compares with every source opening, not just the one at the same index, so a plan's part
        // shared at any other place in the copy is found too.
        for (const opening* plans : source) {
            EXPECT_NE(library[i], plans) << "the library holds copies of its own";
        }
    }
    // The parent links must point inside the copy: the unit has no parent, its parts name the
    // copied unit, and the inner windows name the copied stack. A link left on the plan's unit
    // would tie the library to the plan.
    EXPECT_EQ(kept->getParentO(), nullptr);
    EXPECT_EQ(kept->getPart(0)->getParentO(), kept);
    EXPECT_EQ(kept->getPart(1)->getParentO(), kept);
    const auto* keptStack = dynamic_cast<const mullOpening*>(kept->getPart(1));
    ASSERT_NE(keptStack, nullptr);
    EXPECT_EQ(keptStack->getPart(0)->getParentO(), keptStack);
    EXPECT_EQ(dynamic_cast<const nwindow&>(*keptStack->getPart(1)).getStyleFlags(), 0x80);
    // The plan's unit keeps its own parts where they were.
    for (const opening* each : source) {
        EXPECT_EQ(each->getWall(), wall);
    }
    EXPECT_EQ(unit->getPart(1), stack);
    EXPECT_EQ(stack->getParentO(), unit);

    // Placed back at 320: a new unit in the wall whose parts keep their
    // places in it.
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);
    auto* made = dynamic_cast<mullOpening*>(element->createInstance(view, Location2(320, 0)));
    ASSERT_NE(made, nullptr);
    const std::vector<const opening*> placed = unitAndParts(*made);
    ASSERT_EQ(placed.size(), source.size());
    // Distance of each opening from the unit's centre, in the order of unitAndParts: the window is
    // at 185 - 200 = -15, the stack and both its windows at 215 - 200 = 15. Placed at 320, they
    // must stand at 320, 305, 335, 335 and 335.
    const double offsets[] = {0.0, -15.0, 15.0, 15.0, 15.0};
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(placed[i]->which(), source[i]->which());
        EXPECT_EQ(placed[i]->getWall(), wall);
        EXPECT_NEAR(placed[i]->getPositionAlong(), 320.0 + offsets[i], 1e-6);
        // The distance along the wall and the stored point must both have moved; a part with just
        // one of them updated fails here or on the line above.
        EXPECT_TRUE(nearPoint(placed[i]->getPosition(), wall->getPointAlong(320.0 + offsets[i])));
        EXPECT_EQ(placed[i]->getWidth(), source[i]->getWidth());
        EXPECT_EQ(placed[i]->getTopHeight(), source[i]->getTopHeight());
        for (const opening* other : source) {
            EXPECT_NE(placed[i], other);
        }
        for (const opening* other : library) {
            EXPECT_NE(placed[i], other);
        }
    }
    EXPECT_EQ(made->getPart(1)->getParentO(), made);
    ASSERT_EQ(wall->getOpeningList().size(), 3u) << "the new unit alone joins the wall's list";
    EXPECT_EQ(wall->getOpeningList().back(), made);
    for (const opening* each : library) {
        EXPECT_EQ(each->getWall(), nullptr) << "the library's unit stays out of the wall";
    }
    EXPECT_TRUE(watch.added().empty());

    // The plan's unit deleted (with its parts) leaves the library's and the
    // placed units theirs.
    unit->deleteFromPlan();
    EXPECT_EQ(wall->getOpeningList().size(), 2u);
    EXPECT_EQ(kept->getNopens(), 2);
    EXPECT_EQ(keptStack->getNopens(), 2);
    EXPECT_EQ(made->getPart(1)->getWidth(), 30.0);
}

// A block of two cabinets and a polyline, in the plan away from the wall.
struct BlockElementFromPlan : SymbolElementFromPlan {
    BlockElementFromPlan()
    {
        block = new ArchitecturalBlock;
        left = makeMember(100, 150);
        right = makeMember(124, 150);
        outline = new polyLineS2;
        outline->setFromPoints({{100, 180}, {150, 180}, {150, 190}}, false, false);
        block->addComponent(outline);
        floor->createRoomParams();
        // One call for the whole block, made after its parts are in. The members were created with
        // no plan, and the tests find them on the floor afterwards, so the block passes the plan
        // on to them.
        block->initForPlan(floor, floor);
        block->update();
    }
    // A base cabinet 24 wide and deep, its back centre at the point.
    cabinet* makeMember(double x, double y)
    {
        auto* member = new cabinet(Location2(x, y), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
        member->setKind(cabinet::kBase);
        member->setDepthLine(pvector(Location2(x, y), Vector2(0, 1, 24)));
        block->addMember(member);
        return member;
    }
    // Counts the filled slots of the floor's cabinet list. The list may have empty ones, so its
    // size is not the number of cabinets. Members of a block are not listed: the fixture's block
    // with its two cabinets counts as 1.
    int listedCabinets() const
    {
        int listed = 0;
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            listed += floor->getCabinets().getAt(i) != nullptr ? 1 : 0;
        }
        return listed;
    }

    ArchitecturalBlock* block = nullptr;
    cabinet* left = nullptr;
    cabinet* right = nullptr;
    polyLineS2* outline = nullptr;
};

TEST_F(BlockElementFromPlan, ABlockAddedFromThePlanKeepsACopyOfItsMembersOutsideThePlan)
{
    ASSERT_GE(block->getSequenceNumber(), 0);
    ASSERT_EQ(left->getBasePlanPtr(), floor);
    // Noted before the copy is made, both to work out the members' offsets and to prove afterwards
    // that the plan's block did not move.
    const Location2 insert = block->getInsertPoint();

    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(*block, 19);
    ASSERT_NE(added, nullptr) << "a block can be added to the library";
    auto* kept = dynamic_cast<ArchitecturalBlock*>(added->getObject().get());
    ASSERT_NE(kept, nullptr) << "the element keeps a block";
    EXPECT_NE(kept, block);
    EXPECT_TRUE(nearPoint(kept->getInsertPoint(), Location2(0, 0))) << "the library keeps it at the origin";
    EXPECT_EQ(kept->getWidth(), block->getWidth());
    EXPECT_EQ(kept->getBasePlanPtr(), nullptr);
    EXPECT_FALSE(kept->hasManager());
    ASSERT_EQ(kept->getMembers().size(), 2u);
    const cabinet* sources[] = {left, right};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const cabinet* member = kept->getMembers()[i];
        EXPECT_NE(member, sources[i]);
        EXPECT_EQ(member->getBlockComponent()->getOwner(), kept);
        // The copy was moved to the origin, so a member must stand there at its old offset from
        // the insert point. The expected value is worked out from the source and holds wherever
        // the block puts its insert point.
        EXPECT_TRUE(nearPoint(member->getDepthLine().getStart(),
                              Location2(0, 0) + (sources[i]->getDepthLine().getStart() - insert)))
            << "each member keeps its place in the block";
        EXPECT_EQ(member->getWidth(), sources[i]->getWidth());
        EXPECT_EQ(member->getBasePlanPtr(), nullptr) << "no member of the library's block is in a plan";
        EXPECT_FALSE(member->hasManager()) << "nor in the plan's document";
    }
    ASSERT_EQ(kept->getComponents().size(), 1u);
    EXPECT_NE(kept->getComponents()[0], outline);
    EXPECT_EQ(kept->getComponents()[0]->getOwner(), kept);
    // hasManager() is asked through ManagedObject. Asserting the cast first keeps a component of
    // another type from slipping past the check.
    const auto* keptManaged = dynamic_cast<const ManagedObject*>(kept->getComponents()[0]);
    ASSERT_NE(keptManaged, nullptr);
    EXPECT_FALSE(keptManaged->hasManager());
    EXPECT_EQ(kept->getComponents()[0]->getBasePlanPtr(), nullptr) << "nor its component";

    // The plan's block is as it was.
    EXPECT_EQ(block->getInsertPoint(), insert);
    EXPECT_EQ(left->getBlockComponent()->getOwner(), block);
    EXPECT_EQ(left->getBasePlanPtr(), floor);
    EXPECT_EQ(listedCabinets(), 1);
}

// The way back of the test before: the library's block is copied again and must join the floor as
// a full block, with one entry in the cabinet list and with its members and outline belonging to
// it alone.
TEST_F(BlockElementFromPlan, ALibraryBlockIsPlacedAtThePointAsANewBlockOfTheFloor)
{
    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(*block, 19);
    ASSERT_NE(added, nullptr);
    auto element = std::dynamic_pointer_cast<libSymbolElement>(added);
    ASSERT_NE(element, nullptr);
    auto* kept = dynamic_cast<ArchitecturalBlock*>(element->getObject().get());
    ASSERT_NE(kept, nullptr);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);

    const Location2 at(250, 300);
    lobject* placed = element->createInstance(view, at);
    auto* made = dynamic_cast<ArchitecturalBlock*>(placed);
    ASSERT_NE(made, nullptr) << "kind 19 places a block";
    EXPECT_NE(made, block);
    EXPECT_NE(made, kept);
    EXPECT_TRUE(nearPoint(made->getInsertPoint(), at));
    EXPECT_EQ(made->getBasePlanPtr(), floor);
    ASSERT_GE(made->getSequenceNumber(), 0);
    EXPECT_EQ(floor->getCabinets().getAt(made->getSequenceNumber()), made) << "the block is in the floor's list";
    EXPECT_EQ(listedCabinets(), 2) << "its members are not";
    EXPECT_FALSE(made->hasOption(cabinet::kBeingPlaced));
    ASSERT_EQ(made->getMembers().size(), 2u);
    const cabinet* sources[] = {left, right};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const cabinet* member = made->getMembers()[i];
        EXPECT_NE(member, sources[i]);
        EXPECT_NE(member, kept->getMembers()[i]);
        EXPECT_EQ(member->getBlockComponent()->getOwner(), made);
        EXPECT_EQ(member->getBasePlanPtr(), floor);
        EXPECT_TRUE(member->isInBlock());
        // A member carries its block's number without having a slot of its own. Looking that
        // number up in the floor's list therefore finds the block, not the member.
        EXPECT_EQ(member->getSequenceNumber(), made->getSequenceNumber());
        EXPECT_TRUE(nearPoint(member->getDepthLine().getStart(),
                              at + (sources[i]->getDepthLine().getStart() - block->getInsertPoint())));
    }
    ASSERT_EQ(made->getComponents().size(), 1u);
    EXPECT_EQ(made->getComponents()[0]->getOwner(), made);
    EXPECT_FALSE(floor->holdsObject(made->getComponents()[0])) << "a component stays the block's";
    // The library's block stays where the library keeps it, out of the plan.
    EXPECT_TRUE(nearPoint(kept->getInsertPoint(), Location2(0, 0)));
    EXPECT_EQ(kept->getMembers()[0]->getBasePlanPtr(), nullptr);
    EXPECT_TRUE(watch.added().empty());

    // Only the block command places it, and only into a floor plan.
    EXPECT_EQ(placeLibraryArchitecturalBlock(view, Location2(250, 450), 522, *element), nullptr);
    TovelView planless;
    EXPECT_EQ(placeLibraryArchitecturalBlock(planless, Location2(250, 450), kPlaceArchitecturalBlockCommand, *element),
              nullptr);
    EXPECT_EQ(listedCabinets(), 2);
}

// A base cabinet module kept by the library, placed through the block
// command: the copy stands at the point (backed against the wall when the
// point lies near one) and takes the plan default's door, drawer and hardware
// where it leaves them to the default; refusals leave the floor as it was.
TEST_F(BlockElementFromPlan, ALibraryCabinetIsCreatedAtThePointWithTheDefaultsPartsItLacks)
{
    // The floor's own default for base cabinets, not a copy, so symbols set on it here are what
    // the placing finds. Each is given a distinct object, so that a shared pointer can be told
    // from a copy.
    auto* fallback = dynamic_cast<cabinet*>(floor->getDefaultCabinet(cabinet::kBase));
    ASSERT_NE(fallback, nullptr);
    auto* defaultDoor = new baseSymbol(nullptr);
    auto* defaultDrawer = new baseSymbol(nullptr);
    auto* defaultEndPanel = new baseSymbol(nullptr);
    fallback->setDoorSymbol(defaultDoor);
    fallback->setDrawerSymbol(defaultDrawer);
    fallback->setEndPanelSymbol(defaultEndPanel);
    for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
        fallback->setPullSymbol(slot, new baseSymbol(nullptr));
    }

    cabinet module(Location2(0, 0), 30 * 16, 24 * 16, 36 * 16, 0, nullptr);
    module.setKind(cabinet::kBase);
    module.setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, 24)));
    module.setDoorStyle(cabinet::kDefault32);  // follows the default: filled
    module.setDrawerStyle(1);                  // its own framed drawer: kept
    module.setEndPanelStyle(cabinet::kDefault32);
    auto* ownEndPanel = new baseSymbol(nullptr);
    // The style says to follow the default, yet the module has a symbol. The symbol wins: an end
    // panel is filled in when there is none, whatever the style says.
    module.setEndPanelSymbol(ownEndPanel); // has its own: kept
    // Pull kinds mark "as the default" with kDefault16, where the styles above use kDefault32.
    // Slot 1 alone gets a kind of its own, so the loop starts at 2.
    module.setPullKind(0, cabinet::kDefault16);
    module.setPullKind(1, 3);
    for (int slot = 2; slot < cabinet::cPullCount; ++slot) {
        module.setPullKind(slot, cabinet::kDefault16);
    }
    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(module, 19);
    auto element = std::dynamic_pointer_cast<libSymbolElement>(added);
    ASSERT_NE(element, nullptr);
    const auto* kept = dynamic_cast<const cabinet*>(element->getObject().get());
    ASSERT_NE(kept, nullptr);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);

    struct Case {
        const char* what;
        // Case one: the box is 24 deep and centred on the point, so the back is at 250 + 12 = 262.
        // Case two: the point is 4.5 from the wall's line and the face is at 3, so the cabinet
        // moves 1.5.
        Location2 at;
        Location2 back; // where the copy's back centre stands
    } const cases[] = {
        // Fitting turns a free cabinet about its box to face the wall far
        // away: its box stays over the point, the back 12 in beyond it.
        {"in the open", Location2(300, 250), Location2(300, 262)},
        // The wall's face is at y 3: the back closes the 1.5 in gap.
        {"near the wall", Location2(300, 4.5), Location2(300, 3)},
    };
    // Starts from the cabinets already listed and goes up with each one placed, so the same number
    // serves the check after the loop and the one after the refusals.
    int listed = listedCabinets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cabinet* made = createCabinetFromLibrary(view, c.at, kPlaceArchitecturalBlockCommand, element.get());
        ASSERT_NE(made, nullptr);
        ++listed;
        EXPECT_NE(made, kept);
        EXPECT_EQ(made->getBasePlanPtr(), floor);
        ASSERT_GE(made->getSequenceNumber(), 0);
        EXPECT_EQ(floor->getCabinets().getAt(made->getSequenceNumber()), made);
        EXPECT_TRUE(nearPoint(made->getInsertPoint(), c.back));
        EXPECT_EQ(made->getWidth(), 30 * 16);
        EXPECT_FALSE(made->hasOption(cabinet::kBeingPlaced)) << "the creation mark is cleared";

        ASSERT_NE(made->getDoorSymbol(), nullptr) << "the default's door";
        EXPECT_NE(made->getDoorSymbol(), defaultDoor) << "a copy of it";
        // The module has drawer style 1 and no drawer symbol. The default does have one, so null
        // here shows that the style is asked before anything is filled in.
        EXPECT_EQ(made->getDrawerSymbol(), nullptr) << "a drawer of its own style gets none";
        ASSERT_NE(made->getEndPanelSymbol(), nullptr);
        // Different from the default's and from the module's own: what remains is the symbol
        // copied along with the cabinet, first into the library and then into the plan.
        EXPECT_NE(made->getEndPanelSymbol(), defaultEndPanel) << "its own end panel's copy stays";
        EXPECT_NE(made->getEndPanelSymbol(), ownEndPanel);
        for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
            SCOPED_TRACE(slot);
            if (slot == 1) {
                EXPECT_EQ(made->getPullSymbol(slot), nullptr) << "a hardware kind of its own gets none";
            } else {
                ASSERT_NE(made->getPullSymbol(slot), nullptr);
                EXPECT_NE(made->getPullSymbol(slot), fallback->getPullSymbol(slot));
            }
        }
    }
    EXPECT_EQ(listedCabinets(), listed);
    // The default's parts are filled into the placed copy. Had they gone into the library's
    // cabinet, it would carry this floor's defaults into every later placing.
    EXPECT_EQ(kept->getDoorSymbol(), nullptr) << "the library's cabinet is left as it is";
    EXPECT_TRUE(nearPoint(kept->getInsertPoint(), Location2(0, 0)));
    EXPECT_TRUE(watch.added().empty());

    // Refused: another command, no item, an item holding no cabinet, no plan.
    const std::shared_ptr<libObjectElement> doorItem = libraryManager::makeLibraryElement(*doorway, 4);
    auto doorElement = std::dynamic_pointer_cast<libSymbolElement>(doorItem);
    ASSERT_NE(doorElement, nullptr);
    TovelView planless;
    EXPECT_EQ(createCabinetFromLibrary(view, Location2(300, 150), 522, element.get()), nullptr);
    EXPECT_EQ(createCabinetFromLibrary(view, Location2(300, 150), kPlaceArchitecturalBlockCommand, nullptr), nullptr);
    // The element is a proper item, but it holds a door, so the object's type is what refuses it.
    EXPECT_EQ(createCabinetFromLibrary(view, Location2(300, 150), kPlaceArchitecturalBlockCommand, doorElement.get()),
              nullptr);
    EXPECT_EQ(createCabinetFromLibrary(planless, Location2(300, 150), kPlaceArchitecturalBlockCommand, element.get()),
              nullptr);
    EXPECT_EQ(listedCabinets(), listed) << "nothing was added by a refusal";
}

// The counterpart of the placing test, with the same block and the same point. The walls added
// here are the difference, so they are what turns the placing into a refusal.
TEST_F(BlockElementFromPlan, ABlockThatFindsNoRoomAtThePointIsNotPlacedAndSaysSo)
{
    const std::shared_ptr<libObjectElement> added = libraryManager::makeLibraryElement(*block, 19);
    ASSERT_NE(added, nullptr);
    auto element = std::dynamic_pointer_cast<libSymbolElement>(added);
    ASSERT_NE(element, nullptr);
    // Walls all round inside the block's box where it would stand.
    const Location2 corners[] = {{240, 295}, {260, 295}, {260, 305}, {240, 305}};
    // The corners form a 20 by 10 rectangle centred on the placing point (250, 300). The remainder
    // closes the ring: for i = 3 the wall runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
        auto* inside = new Wall();
        inside->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), {}, {}, 6.0, floor, 8);
        inside->initForPlan(floor, floor);
    }
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    // Made after the walls and the library element, so a message from setting them up is not
    // counted. The single record below then belongs to the refused placing.
    testing_support::ReportWatch watch;
    EXPECT_EQ(element->createInstance(view, Location2(250, 300)), nullptr);
    EXPECT_EQ(listedCabinets(), 1) << "nothing of the refused copy stays in the floor's list";
    const std::vector<MessageRecord> said = watch.added();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front().code, 272016029) << "the block cannot be placed";
}

} // namespace
