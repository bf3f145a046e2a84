// A door given a leaf from the library, a plan's default door checked for
// a leaf style, and a door lined up with another door's bottom.
#include <memory>

#include <gtest/gtest.h>

#include "OpeningWallFixture.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"

namespace {

// A doorway of a width in the fixture's wall, and a library element whose
// symbol is named "Panel leaf".
struct LeafScene {
    explicit LeafScene(double width) : units(false)
    {
        // The door is built on the fixture's document, so it has to go before the fixture does;
        // the destructor sees to that.
        gap = std::make_unique<door>(home.document.get());
        gap->setDoorKind(door::kKindDoorway);
        gap->setBottomHeight(0);
        // Heights count sixteenths of an inch here: 80 * 16 = 1280 steps is an 80 inch opening
        // from a bottom of 0.
        gap->setTopHeight(80 * 16);
        home.place(*gap, 60.0, width);
        auto symbol = std::make_shared<baseSymbol>(nullptr);
        symbol->setSymbolName("Panel leaf");
        element = std::make_unique<libSymbolElement>(symbol);
    }
    ~LeafScene()
    {
        // Taken out of the wall while the door still exists, since `gap` and not the wall owns it.
        home.takeOut(*gap);
        gap.reset();
    }

    // Declared first, so the unit system is set before the fixture is built and restored after it
    // is gone.
    UnitSystemGuard units;
    opening3d_test::WallFixture home;
    std::unique_ptr<door> gap;
    std::unique_ptr<libSymbolElement> element;
};

} // namespace

TEST(DoorLibraryLeaf, ADoorwayGivenALibraryLeafHangsItOneLeafOrTwoByItsWidth)
{
    struct Case {
        double width;
        int32_t kind;
        bool twoLeaves;
    };
    // The two widths only bracket the change from one leaf to two: 32 gives one and 48 gives two,
    // and nothing here fixes the width between them.
    for (const Case& c : {Case{48.0, door::kKindDoubleHinged, true}, Case{32.0, door::kKindHinged, false}}) {
        SCOPED_TRACE(c.width);
        LeafScene scene(c.width);
        // Cleared after the scene's own edits, so the flag checked at the end can only come from
        // setLibraryLeaf.
        scene.home.document->setModified(false);
        ASSERT_TRUE(scene.gap->setLibraryLeaf(scene.home.floor, *scene.element));
        EXPECT_EQ(scene.gap->getDoorKind(), c.kind);
        EXPECT_EQ(scene.gap->isDouble(), c.twoLeaves);
        EXPECT_EQ(scene.gap->getDoorStyle(), 2);
        ASSERT_NE(scene.gap->getDoorSymbol(), nullptr);
        EXPECT_EQ(scene.gap->getDoorSymbol()->getSymbolName(), "Panel leaf");
        EXPECT_NE(scene.gap->getDoorSymbol(), scene.element->getSymbol()) << "the element keeps its own";
        EXPECT_TRUE(scene.home.document->isModified());
    }
    // A hinged door keeps its kind and takes the new leaf in the old one's
    // place.
    LeafScene hinged(36.0);
    hinged.gap->setDoorKind(door::kKindHinged);
    // This symbol is given no name, so finding "Panel leaf" afterwards shows it was replaced.
    hinged.gap->setDoorSymbol(new baseSymbol(hinged.home.document.get()));
    ASSERT_TRUE(hinged.gap->setLibraryLeaf(hinged.home.floor, *hinged.element));
    EXPECT_EQ(hinged.gap->getDoorKind(), door::kKindHinged);
    EXPECT_EQ(hinged.gap->getDoorSymbol()->getSymbolName(), "Panel leaf");
}

TEST(DoorLibraryLeaf, WithoutAPlanOrASymbolNothingChanges)
{
    LeafScene scene(48.0);
    const testing_support::ReportWatch watch(true);
    EXPECT_FALSE(scene.gap->setLibraryLeaf(nullptr, *scene.element));
    EXPECT_EQ(watch.count("pln != NULL"), 1);
    const libSymbolElement empty(std::shared_ptr<lobject>{});
    // The plan is valid this time, leaving the element's null symbol as the sole reason for
    // refusal.
    EXPECT_FALSE(scene.gap->setLibraryLeaf(scene.home.floor, empty));
    EXPECT_EQ(scene.gap->getDoorKind(), door::kKindDoorway);
    EXPECT_EQ(scene.gap->getDoorSymbol(), nullptr);
    // Style 2 goes with a library leaf, so a refused call must not leave it behind.
    EXPECT_NE(scene.gap->getDoorStyle(), 2);
}

TEST(DoorLibraryLeaf, ADefaultDoorNamesItsLeafStyleAndADoorStandsOnAnothersBottom)
{
    const testing_support::ReportWatch watch(true);
    door fallback(nullptr);
    fallback.setDoorStyle(door::kFromDefault);
    fallback.checkAsDefault();
    EXPECT_EQ(fallback.getDoorStyle(), 1);
    EXPECT_EQ(watch.count("314005557"), 1);
    fallback.setDoorStyle(11);
    fallback.checkAsDefault();
    // A style already named is kept, and the report count stays at the one from the first check.
    EXPECT_EQ(fallback.getDoorStyle(), 11);
    EXPECT_EQ(watch.count("314005557"), 1);

    door raised(nullptr);
    raised.setBottomHeight(16);
    raised.setTopHeight(16 + 1280);
    door low(nullptr);
    low.setBottomHeight(-32);
    low.setTopHeight(1000);
    // The whole door moves and keeps its height: 1000 - (-32) = 1032, so the top lands at 16 +
    // 1032 = 1048.
    low.matchBottomHeight(&raised);
    EXPECT_EQ(low.getBottomHeight(), 16);
    EXPECT_EQ(low.getTopHeight(), 16 + 1032);
    baseSymbol notADoor(nullptr);
    // An object that is not a door is ignored, leaving the bottom at 16.
    low.matchBottomHeight(&notADoor);
    EXPECT_EQ(low.getBottomHeight(), 16);
}
