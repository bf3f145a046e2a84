// The symbols a cabinet links: its ten slots, its front items' symbols and
// the library symbols it takes from its default cabinet.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "foundation/GenProp.h"
#include "symbols/baseSymbol.h"

using testing_support::ReportWatch;

namespace {

// Counts the symbols of a kind alive, to see what deleting takes along.
baseSymbol* newSymbol(int32_t kind = 0, uint32_t flags = 0)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolKind(kind);
    symbol->setSymbolFlags(flags);
    return symbol;
}

} // namespace

// A slot set with keep leaves the old symbol to the caller; without
// keep it is deleted.
TEST(CabinetSymbols, ReplacingASlotKeepsOrDeletesTheOldSymbol)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    baseSymbol* first = newSymbol();
    box.setSymbol(1, first);
    EXPECT_EQ(box.getSymbol(1), first);
    EXPECT_EQ(box.getDoorSymbol(), first);
    baseSymbol* second = newSymbol();
    box.setSymbol(1, second, true);
    EXPECT_EQ(box.getSymbol(1), second);
    // Still alive: the caller owns it again and may delete it.
    first->setSymbolKind(4);
    EXPECT_EQ(first->getSymbolKind(), 4);
    delete first;
    baseSymbol* hinge = newSymbol();
    box.setSymbol(6, hinge);
    EXPECT_EQ(box.getPullSymbol(2), hinge);
    ReportWatch watch(true);
    box.setSymbol(10, newSymbol(), false);
    EXPECT_EQ(watch.count("314009840"), 1);
    EXPECT_EQ(box.getSymbol(99), nullptr);
    EXPECT_EQ(watch.count("314009842"), 1);
}

TEST(CabinetSymbols, FrontItemSymbolsFollowTheSlots)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    cabFaceSpec& front = box.getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(cabFaceSpec::cfDRAWER, 96);
    front.appendSection(cabFaceSpec::cfSEPARATION, 16);
    front.appendSection(cabFaceSpec::cfAPPLIANCE, 160);
    front.appendSection(cabFaceSpec::cfAUTOLEFTDOOR, 320);
    baseSymbol* oven = newSymbol(0, 0x800);
    oven->setSubtype(14);
    front.setSectionSymbol(oven, 2);
    baseSymbol* door = newSymbol();
    baseSymbol* drawer = newSymbol();
    box.setDoorSymbol(door);
    box.setDrawerSymbol(drawer);
    box.setDoorStyle(2);
    EXPECT_EQ(box.getFrontItemSymbol(0, 3), drawer);
    EXPECT_EQ(box.getFrontItemSymbol(1, 3), nullptr);
    EXPECT_EQ(box.getFrontItemSymbol(2, 3), oven);
    EXPECT_EQ(box.getFrontItemSymbol(3, 3), door);
    EXPECT_EQ(box.getFrontApplianceSymbol(), std::make_pair(oven, 2));
    EXPECT_TRUE(box.hasUndercounterAppliance());
    EXPECT_EQ(box.countFrontSymbolItems(), 1);
    EXPECT_EQ(box.numSymbols(), 11);
    EXPECT_EQ(box.getSymbol(10), oven);
    EXPECT_EQ(box.getItemStyleAndSymbol(cabFaceSpec::cfAUTOLEFTDOOR), std::make_pair(2, door));
    box.setDoorSymbol(nullptr);
    EXPECT_EQ(box.getItemStyleAndSymbol(cabFaceSpec::cfAUTOLEFTDOOR).first, 0) << "a library style without its symbol";
    EXPECT_EQ(cabinet::getPartIdForItemKind(7), 29);
    EXPECT_EQ(cabinet::getPartIdForItemKind(cabFaceSpec::cfDOUBLEDOOR), 32);
    EXPECT_EQ(cabinet::getPartIdForItemKind(cabFaceSpec::cfDRAWER), 67);
}

// A door left to the default follows the default cabinet's library
// door as a copy of its own.
TEST(CabinetSymbols, ADoorLeftToTheDefaultCopiesTheDefaultsLibraryDoor)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet& defaults = doc.defaultOf(0);
    baseSymbol* libraryDoor = newSymbol(5);
    defaults.setDoorSymbol(libraryDoor);
    defaults.setDoorStyle(2);
    defaults.setPullKind(0, 4);
    baseSymbol* libraryHandle = newSymbol(14);
    defaults.setPullSymbol(0, libraryHandle);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    box.setStyleFromChoice(1, 0);
    box.useDefaultStyle(1);
    ASSERT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_NE(box.getDoorSymbol(), libraryDoor);
    EXPECT_EQ(box.getDoorSymbol()->getSymbolKind(), 5);
    EXPECT_EQ(box.getDoorStyle(), INT_MAX);
    box.useDefaultStyle(4);
    EXPECT_EQ(box.getPullKind(0), cabinet::kDefault16);
    ASSERT_NE(box.getPullSymbol(0), nullptr);
    EXPECT_NE(box.getPullSymbol(0), libraryHandle);

    box.dropDefaultStyleSymbols();
    EXPECT_EQ(box.getDoorSymbol(), nullptr);
    EXPECT_EQ(box.getPullSymbol(0), nullptr);
    box.attachDefaultStyleSymbols();
    EXPECT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_NE(box.getPullSymbol(0), nullptr);

    box.dropDefaultStyleSymbols();
    box.inheritDefaultSymbols(defaults);
    EXPECT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_NE(box.getPullSymbol(0), nullptr);
    cabinet wall(2, doc.info);
    wall.setDoorStyle(INT_MAX);
    wall.inheritDefaultSymbols(defaults);
    EXPECT_EQ(wall.getDoorSymbol(), nullptr) << "only a default of the same kind";

    box.resolveStyleDefaults();
    EXPECT_EQ(box.getDoorStyle(), 0);
    box.setDrawerThickness(cabinet::kDefault16);
    box.resolveStyleDefaults();
    EXPECT_EQ(box.getDrawerThickness(), 12);
}

// What a cabinet makes of an appliance or a fixture hangs on the symbol's
// type (an undercounter appliance 14, a sink 1 to 3), never on its library
// kind: the same numbers as a library kind change nothing.
TEST(CabinetSymbols, AppliancesAndSinksAreKnownByTheirSymbolType)
{
    struct Case {
        int32_t libraryKind;
        int16_t type;
        bool undercounter;
        bool sink;
    };
    const Case cases[] = {
        {0, 14, true, false},
        {14, 10, false, false},
        {0, 2, false, true},
        {2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.libraryKind << "/" << c.type);
        cabinet base(cabinet::kBase, nullptr);
        base.setWidth(24 * 16);
        baseSymbol* appliance = newSymbol(c.libraryKind, 0x800);
        appliance->setSubtype(c.type);
        appliance->setDimension(2, 30.0);
        appliance->setSymbolName("Appliance");
        base.buildApplianceFront(appliance);
        // The schedule of base cabinets leaves an undercounter appliance out;
        // its name describes the cabinet.
        EXPECT_EQ(base.isSelectedByKindMask(0x1), !c.undercounter);
        EXPECT_EQ(base.getLabelDescription() == "Appliance", c.undercounter);

        // A sink on top of a full-height cabinet takes its top panel away;
        // any other top fixture, and an undercounter appliance on top, show
        // as "Has Appliance or Sink".
        cabinet tall(cabinet::kFullHeight, nullptr);
        baseSymbol* fixture = newSymbol(c.libraryKind, 0x400);
        fixture->setSubtype(c.type);
        tall.setFixtureSymbol(fixture);
        EXPECT_EQ(tall.hasTopPanel(), !c.sink);
        GenProp property;
        tall.getGenericPropertyValue(32, property);
        EXPECT_EQ(property.getLong(), c.undercounter ? 0 : 1);
    }
}
