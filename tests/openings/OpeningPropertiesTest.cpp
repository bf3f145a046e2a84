// The generic properties doors, windows and mulled units share: what each
// number reads, what setting it does, and copying from another opening.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace {

// Puts a straight wall 200 long and 6 thick on floor 1 of a fresh document, so openings placed at
// 40, 100 and 160 along it all stand within its length. The unit system is chosen for each
// instance, so a test that covers both systems builds one PropertyPlan for each.
struct PropertyPlan {
    explicit PropertyPlan(bool metric) : units(metric)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        // The default doors have to exist before a door asks for its default opening; the casing
        // test asserts that it finds one.
        document.getGenInfo()->ensureDefaultObjects();
        auto made = std::make_unique<plan>(&document);
        // The plain pointer is taken before the plan is moved into the document, because made is
        // empty afterwards.
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(200, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }
    // Stands a new opening on the wall and returns it for direct inspection; the tests do not
    // delete it. Along and width are in inches, while top and bottom are in height steps, so with
    // 16 steps to the inch a top of 1280 is 80 in. The measures are set before the wall receives
    // the opening.
    template <class T>
    T* place(double along, double width, int32_t top, int32_t bottom)
    {
        auto* made = new T(&document);
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setTopHeight(top);
        made->setBottomHeight(bottom);
        wall->addOpening(made, 0, false);
        return made;
    }

    testing_support::PickDistanceGuard pick;
    // Declared before the document, so the unit system is in force while the document is built and
    // stays so until it has been destroyed, members being destroyed in reverse order.
    UnitSystemGuard units;
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

// Expects a whole-number property. An index that yields no value fails here, so the check of an
// unknown index calls getGenericPropertyValue itself.
int32_t read(const opening& object, int32_t index)
{
    GenProp value;
    object.getGenericPropertyValue(index, value);
    EXPECT_EQ(value.getType(), gpLONG) << index;
    return value.getLong();
}

// Gives no sign of whether the opening took the number, so a test of an ignored or refused write
// has to read the state back.
void write(opening& object, int32_t index, int32_t number)
{
    GenProp value;
    value.setLong(number);
    object.setGenericPropertyValue(index, value);
}

} // namespace

TEST(OpeningProperties, ACasingWidthFromTheDefaultsReadsTheirSizeAndWritingItBackKeepsItFromThem)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        PropertyPlan home(metric);
        door* leaf = home.place<door>(60.0, 36.0, 80 * gStepsPerInch, 0);
        leaf->setTrimSize(0, opening::kSizeFromDefault);
        ASSERT_NE(leaf->getDefaultOpening(), nullptr);
        // A new plan's default door has casings of the plan's casing size,
        // which the door reads.
        EXPECT_EQ(read(*leaf, 11), metric ? 87 : 56);
        // A default door that leaves its casing unset too gives the built-in
        // 3 nominal inches.
        home.document.getGenInfo()->getDefaultAs<door>(leaf->isOnInteriorWall() ? 2 : 1).setTrimSize(
            0, opening::kSizeFromDefault);
        // Confirms that the default just changed, number 2 for an interior wall or 1 otherwise, is
        // the one this door consults.
        EXPECT_EQ(leaf->getDefaultOpening()->getTrimSize(0), opening::kSizeFromDefault);
        // 3 in is 3 x 16 = 48 steps in imperial units and 3 x 25 = 75 in metric ones.
        EXPECT_EQ(read(*leaf, 11), metric ? 75 : 48);
        // Writing the number just read must leave the marker in place; storing 48 or 75 as the
        // door's own size would cut it off from later changes of the default. 40 differs from
        // both, so it is stored.
        write(*leaf, 11, metric ? 75 : 48);
        EXPECT_EQ(leaf->getTrimSize(0), opening::kSizeFromDefault);
        write(*leaf, 11, 40);
        EXPECT_EQ(leaf->getTrimSize(0), 40);
        EXPECT_EQ(read(*leaf, 11), 40);
    }
}

TEST(OpeningProperties, HeightsMoveTheTopOrTheBottomByTheKindOfOpening)
{
    PropertyPlan home(false);
    nwindow* window = home.place<nwindow>(40.0, 30.0, 1280, 0);
    // Property 2 is the top. Moving it carries the window along at its old height of 1280, so the
    // bottom goes from 0 to 1400 - 1280 = 120.
    write(*window, 2, 1400);
    EXPECT_EQ(window->getTopHeight(), 1400);
    EXPECT_EQ(window->getBottomHeight(), 120);
    EXPECT_EQ(read(*window, 1), 1280);

    nwindow* other = home.place<nwindow>(100.0, 30.0, 1280, 0);
    // Property 1 is the height. A window keeps its top and moves its bottom, to 1280 - 960 = 320;
    // the door below keeps its bottom at 0 and lowers its top to 960.
    write(*other, 1, 960);
    EXPECT_EQ(other->getTopHeight(), 1280);
    EXPECT_EQ(other->getBottomHeight(), 320);
    door* leaf = home.place<door>(160.0, 30.0, 1280, 0);
    write(*leaf, 1, 960);
    EXPECT_EQ(leaf->getTopHeight(), 960);
    EXPECT_EQ(leaf->getBottomHeight(), 0);
}

TEST(OpeningProperties, FlagsReadAsTheirBitsAndTheAnswersOfTheOpeningsPlaceIgnoreWrites)
{
    PropertyPlan home(false);
    nwindow* window = home.place<nwindow>(40.0, 30.0, 1280, 640);
    window->setSide(1);
    // Property 33 reads nonzero while the label is suppressed, so writing 0 brings the label back
    // and any nonzero number, such as 5, hides it.
    EXPECT_EQ(read(*window, 33), 0);
    window->setStateFlags(opening::kLabelSuppressedFlag, true);
    EXPECT_NE(read(*window, 33), 0);
    write(*window, 33, 0);
    EXPECT_TRUE(window->showsLabel());
    write(*window, 33, 5);
    EXPECT_FALSE(window->showsLabel());
    // Lintel and casing bits, one a property.
    const struct {
        int32_t index;
        uint32_t bit;
    } bits[] = {{5, 0x200}, {17, 0x80000}, {18, 0x100000}, {23, 0x1000000}, {24, 0x2000000}, {31, 0x10000000}, {32, 0x8000000}};
    for (const auto& b : bits) {
        SCOPED_TRACE(b.index);
        // Comparing the whole flag word with its earlier value shows that a write touches its own
        // bit and no neighbouring one.
        const uint32_t before = window->getStateFlags();
        write(*window, b.index, 1);
        EXPECT_EQ(window->getStateFlags(), before | b.bit);
        EXPECT_EQ(read(*window, b.index), 1);
        write(*window, b.index, 0);
        EXPECT_EQ(window->getStateFlags(), before & ~b.bit);
    }
    // Recessed: bit 0x40 follows only with 0x100.
    write(*window, 9, 0x40);
    EXPECT_EQ(read(*window, 9), 0);
    // 0x140 is 0x100 and 0x40 together, so both bits are kept. Written through property 9 and read
    // through 10, it shows that the two share these bits.
    write(*window, 9, 0x140);
    EXPECT_EQ(read(*window, 10), 0x140);

    EXPECT_EQ(read(*window, 29), 1);
    EXPECT_EQ(read(*window, 30), 0);
    EXPECT_EQ(read(*window, 35), 0);
    // Properties 29, 30 and 35 are worked out from the opening, so writing 7 must change neither
    // their answers nor a state flag. The first follows the side code, 1 for side 1 and 0 for side
    // 3; the second is 0 for a window and 1 for a mulled unit.
    const uint32_t flags = window->getStateFlags();
    for (const int32_t index : {29, 30, 35}) {
        write(*window, index, 7);
    }
    EXPECT_EQ(read(*window, 29), 1);
    EXPECT_EQ(read(*window, 30), 0);
    EXPECT_EQ(read(*window, 35), 0);
    EXPECT_EQ(window->getStateFlags(), flags);
    window->setSide(3);
    EXPECT_EQ(read(*window, 29), 0);
    mullOpening unit(&home.document);
    GenProp value;
    unit.getGenericPropertyValue(30, value);
    EXPECT_EQ(value.getLong(), 1);

    // An index outside the list, whether 80 or -1, is reported once and has no other effect: the
    // read leaves the value without a type and the write leaves the flags alone.
    testing_support::ReportWatch watch(true);
    GenProp none;
    window->getGenericPropertyValue(80, none);
    EXPECT_EQ(none.getType(), gpNONE);
    EXPECT_EQ(watch.count("314007950"), 1);
    const uint32_t unchanged = window->getStateFlags();
    write(*window, -1, 1);
    EXPECT_EQ(watch.count("314007951"), 1);
    EXPECT_EQ(window->getStateFlags(), unchanged);
}

// The lite counts and the count of rays fanning out from an arch read the
// window's own settings and set them: the lites as counts of one or more
// (stored one less, at most eight), the rays as kept.
TEST(OpeningProperties, TheLiteCountsAndTheArchsRayCountAreTheWindowsOwn)
{
    PropertyPlan home(false);
    nwindow* window = home.place<nwindow>(40.0, 30.0, 1280, 640);
    const struct {
        int32_t index;
        int32_t written;
        int32_t readBack;
        // The window's own getter for the setting, so each row checks the stored number as well as
        // the one read back. Writing 4 lites stores 3 and reads 4; writing 12 is cut to 8 and
        // stores 7. Rays have no such offset, and 0 is a legal count.
        int16_t (nwindow::*own)() const;
        int16_t stored;
    } cases[] = {
        {6, 4, 4, &nwindow::getLitesAcross, 3},
        {7, 3, 3, &nwindow::getLitesVertical, 2},
        {6, 12, 8, &nwindow::getLitesAcross, 7},
        {8, 5, 5, &nwindow::getRayMullionCount, 5},
        {8, 0, 0, &nwindow::getRayMullionCount, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(c.written);
        write(*window, c.index, c.written);
        EXPECT_EQ((window->*c.own)(), c.stored);
        EXPECT_EQ(read(*window, c.index), c.readBack);
    }
    // A window's ray count set directly reads as the property.
    window->setRayMullionCount(7);
    EXPECT_EQ(read(*window, 8), 7);
}

TEST(OpeningProperties, AWidthMustFitTheFreeSpanAroundTheOpening)
{
    PropertyPlan home(false);
    nwindow* window = home.place<nwindow>(40.0, 20.0, 1280, 640);
    home.place<nwindow>(80.0, 20.0, 1280, 640);
    // Widths travel in sixteenths of an inch: 20 x 16 = 320.
    EXPECT_EQ(read(*window, 0), 320);
    {
        // The watch starts after both windows are placed, so it counts reports from the width
        // changes alone.
        testing_support::ReportWatch watch;
        // The neighbour's jamb stands 30 from the middle, the wall's start
        // 40 (less the clearance at the end).
        write(*window, 0, 50 * 16);
        // Centred at 40, a width of 50 runs from 15 to 65 and clears the neighbour's jamb at 70. A
        // width of 70 would run from 5 to 75, so it is refused with one report and the width stays
        // 50.
        EXPECT_EQ(window->getWidth(), 50.0);
        EXPECT_EQ(watch.countCode(272008310), 0);
        write(*window, 0, 70 * 16);
        EXPECT_EQ(window->getWidth(), 50.0);
        EXPECT_EQ(watch.countCode(272008310), 1);
    }
}

TEST(OpeningProperties, CopyingTakesTheCheckedPropertiesOfAnOpeningOfTheSameKindOnly)
{
    PropertyPlan home(false);
    nwindow* target = home.place<nwindow>(40.0, 30.0, 1280, 640);
    nwindow* source = home.place<nwindow>(100.0, 30.0, 1400, 400);
    door* leaf = home.place<door>(160.0, 30.0, 1300, 0);
    source->setTrimSize(1, 60);
    // Differs from the target's material but is left unchecked below, so it shows that copying
    // skips what is not selected.
    source->setGlassMaterial(9);
    TovelView view;
    edit controller{view};
    std::unique_ptr<GenPropList> list(target->getGenericPropertyList(controller));
    ASSERT_NE(list, nullptr);
    // The entries' positions are the property numbers used throughout these tests, so adding or
    // reordering one shifts the numbers after it; the names at 0, 33 and 36 pin the order.
    ASSERT_EQ(list->size(), 37u);
    EXPECT_EQ(list->getEntry(0).name, "Width");
    EXPECT_EQ(list->getEntry(33).name, "Plan View Label Present");
    EXPECT_EQ(list->getEntry(36).name, "Rough Opening Bottom");
    GenPropList& selection = *list;
    selection.setChecked(2, true);
    // Property 12 is the trim size of side 1, as 11 is that of side 0.
    selection.setChecked(12, true);
    // A source of another kind is refused as a whole: the result is false and even the checked
    // top, which doors have too, stays put.
    EXPECT_FALSE(target->copyGenericProperties(selection, leaf));
    EXPECT_EQ(target->getTopHeight(), 1280);
    EXPECT_TRUE(target->copyGenericProperties(selection, source));
    EXPECT_EQ(target->getTopHeight(), 1400);
    // The copied top moves the window as a direct write does. Its height of 1280 - 640 = 640 is
    // kept, giving 1400 - 640 = 760 and not the source's bottom of 400.
    EXPECT_EQ(target->getBottomHeight(), 760);
    EXPECT_EQ(target->getTrimSize(1), 60);
    EXPECT_NE(target->getGlassMaterial(), 9) << "not checked";
    // A unit of windows goes with windows, a unit of doors with doors.
    mullOpening unit(&home.document);
    EXPECT_TRUE(unit.copyGenericProperties(selection, source));
    EXPECT_FALSE(leaf->copyGenericProperties(selection, &unit));
    // This flag turns the unit from one of windows into one of doors, so the door now accepts it
    // and the window refuses it.
    unit.setStateFlags(0x40000000, true);
    EXPECT_TRUE(leaf->copyGenericProperties(selection, &unit));
    EXPECT_FALSE(target->copyGenericProperties(selection, &unit));
}
