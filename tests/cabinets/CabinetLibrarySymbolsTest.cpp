// A cabinet's door, drawer and end panel taken from a library object, the
// door style and hardware set by property from another cabinet, and the
// symbols parts of the model stand for.
#include <gtest/gtest.h>

#include <string>

#include "cabinets/CabinetFloor.h"
#include "cabinets/LibrarySymbolSource.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "symbols/baseSymbol.h"

using testing_support::ReportWatch;

namespace {

// A library object that makes symbols of one name and remembers what it
// was asked.
class NamedSymbolSource : public LibrarySymbolSource {
public:
    explicit NamedSymbolSource(std::string name) : mName(std::move(name)) {}
    // Keeps the address of the settings it is given, so a test can check that the cabinet passed
    // its own plan info. It stays null when this is never called.
    void resolveSettings(const genPlanInfo& info) override { resolvedFor = &info; }
    baseSymbol* makeSymbol(Document* document) const override
    {
        // The call is const, so the document is noted through a mutable member. The new symbol
        // goes to the caller, who has to take ownership of it.
        madeFor = document;
        auto* symbol = new baseSymbol(document);
        symbol->setSymbolName(mName);
        return symbol;
    }
    const genPlanInfo* resolvedFor = nullptr;
    mutable Document* madeFor = nullptr;

private:
    std::string mName;
};

// Makes a bare symbol with no document. The caller owns it until it is handed to a cabinet; one
// that is only compared needs an owner of its own.
baseSymbol* namedSymbol(const std::string& name, int32_t kind = 0)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolName(name);
    symbol->setSymbolKind(kind);
    return symbol;
}

} // namespace

TEST(CabinetLibrarySymbols, AFrontIsTakenFromALibraryObjectForThePlansDocument)
{
    CabinetFloor floor;
    cabinet box(cabinet::kBase, floor.info);
    box.setPlan(floor.floor);
    // An earlier door is in place first, so the check below shows that the library door replaces
    // it.
    box.setDoorSymbol(namedSymbol("old door"));
    NamedSymbolSource doors("Shaker Door");
    box.setLibraryDoor(doors);
    ASSERT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_EQ(box.getDoorSymbol()->getSymbolName(), "Shaker Door");
    // Style 2 marks a front drawn from a library symbol. The drawer keeps the same mark in style
    // slot 2 and the end panel in slot 3.
    EXPECT_EQ(box.getDoorStyle(), 2);
    EXPECT_EQ(doors.resolvedFor, floor.info);
    EXPECT_EQ(doors.madeFor, &floor.document);

    NamedSymbolSource drawers("Slab Drawer");
    box.setLibraryDrawer(drawers);
    ASSERT_NE(box.getDrawerSymbol(), nullptr);
    EXPECT_EQ(box.getDrawerSymbol()->getSymbolName(), "Slab Drawer");
    EXPECT_EQ(box.getSymbolStyle(2), 2);
    NamedSymbolSource panels("Beaded Panel");
    box.setLibraryEndPanel(panels);
    ASSERT_NE(box.getEndPanelSymbol(), nullptr);
    EXPECT_EQ(box.getEndPanelSymbol()->getSymbolName(), "Beaded Panel");
    EXPECT_EQ(box.getSymbolStyle(3), 2);
    EXPECT_EQ(box.getDoorSymbol()->getSymbolName(), "Shaker Door") << "each front keeps its own symbol";

    // Outside a plan the symbol is made without a document.
    cabinet loose(cabinet::kWall, nullptr);
    NamedSymbolSource more("Glass Door");
    loose.setLibraryDoor(more);
    ASSERT_NE(loose.getDoorSymbol(), nullptr);
    // The settings are passed by reference, so with no plan info there is nothing to pass and the
    // step has to be skipped.
    EXPECT_EQ(more.resolvedFor, nullptr);
    EXPECT_EQ(more.madeFor, nullptr);

    // A soffit takes no front.
    cabinet soffit(cabinet::kSoffit, floor.info);
    soffit.setPlan(floor.floor);
    NamedSymbolSource unused("Door");
    soffit.setLibraryDoor(unused);
    EXPECT_EQ(soffit.getDoorSymbol(), nullptr);
    // This soffit does stand in a plan with a document, so a null here means that no symbol was
    // made at all, unlike the loose cabinet above.
    EXPECT_EQ(unused.madeFor, nullptr);
}

// The property value has two forms. Zero or more is a library symbol's identifier, which has to
// match the source's door; a negative value is the complement of a plain style number and needs no
// symbol.
TEST(CabinetLibrarySymbols, TheDoorStylePropertyTakesTheSourcesDoorByItsIdentifier)
{
    ReportWatch watch(true);
    cabinet source(cabinet::kBase, nullptr);
    source.setDoorSymbol(namedSymbol("Raised Panel"));
    const int32_t id = cabinet::getLibrarySymbolId(*source.getDoorSymbol());
    EXPECT_GE(id, 0);
    const std::unique_ptr<baseSymbol> same(namedSymbol("Raised Panel"));
    // Same name but kind 3 instead of 0: the identifier depends on the kind as well as the name.
    const std::unique_ptr<baseSymbol> other(namedSymbol("Raised Panel", 3));
    EXPECT_EQ(cabinet::getLibrarySymbolId(*same), id) << "the same symbol in another document";
    EXPECT_NE(cabinet::getLibrarySymbolId(*other), id);

    cabinet box(cabinet::kBase, nullptr);
    box.setDoorSymbol(namedSymbol("Flat"));
    box.setDoorStyle(0);
    // Flipping the lowest bit gives a value that is still not negative but no longer matches the
    // source's door. The mismatch is reported, and both the door and style 0 stay as they were.
    box.setDoorStyleFromProperty(source, id ^ 1);
    EXPECT_EQ(watch.count("314007948"), 1);
    EXPECT_EQ(box.getDoorSymbol()->getSymbolName(), "Flat");
    EXPECT_EQ(box.getDoorStyle(), 0);

    box.setDoorStyleFromProperty(source, id);
    ASSERT_NE(box.getDoorSymbol(), nullptr);
    EXPECT_NE(box.getDoorSymbol(), source.getDoorSymbol()) << "a clone, not the source's own";
    EXPECT_EQ(box.getDoorSymbol()->getSymbolName(), "Raised Panel");
    EXPECT_EQ(box.getDoorStyle(), 2);

    // ~1 is -2, so the complement gives back style 1. The box drops its library door although the
    // source still has one.
    box.setDoorStyleFromProperty(source, ~1);
    EXPECT_EQ(box.getDoorSymbol(), nullptr);
    EXPECT_EQ(box.getDoorStyle(), 1);
    cabinet empty(cabinet::kBase, nullptr);
    box.setDoorStyleFromProperty(empty, id);
    // The count runs on from the first mismatch: a source without a door adds the second report,
    // and the two accepted calls between them add none.
    EXPECT_EQ(watch.count("314007948"), 2);
}

// Hardware follows the same rule as the door style, slot by slot, except that a symbol handed in
// directly comes before the identifier.
TEST(CabinetLibrarySymbols, AHardwarePropertyTakesAGivenOrTheSourcesSymbol)
{
    ReportWatch watch(true);
    cabinet source(cabinet::kBase, nullptr);
    source.setPullSymbol(2, namedSymbol("Euro Hinge"));
    const int32_t id = cabinet::getLibrarySymbolId(*source.getPullSymbol(2));

    cabinet box(cabinet::kBase, nullptr);
    box.setPullKind(2, 1);
    box.setPullFromProperty(source, 2, id ^ 1);
    EXPECT_EQ(watch.count("314007949"), 1);
    EXPECT_EQ(box.getPullSymbol(2), nullptr);
    EXPECT_EQ(box.getPullKind(2), 1);

    box.setPullFromProperty(source, 2, id);
    ASSERT_NE(box.getPullSymbol(2), nullptr);
    EXPECT_NE(box.getPullSymbol(2), source.getPullSymbol(2));
    EXPECT_EQ(box.getPullSymbol(2)->getSymbolName(), "Euro Hinge");
    // The kind that means "from the library" is asked for by slot, not written as a fixed number.
    EXPECT_EQ(box.getPullKind(2), cabinet::getLibraryPullKind(2));

    // A symbol handed over is taken whatever the source holds.
    baseSymbol* knob = namedSymbol("Knob");
    // The box keeps this very pointer, not a clone, and so takes it over from the test. The 7 is
    // not checked against the source.
    box.setPullFromProperty(source, 0, 7, knob);
    EXPECT_EQ(box.getPullSymbol(0), knob);
    EXPECT_EQ(box.getPullKind(0), cabinet::getLibraryPullKind(0));

    // ~3 is -4, which decodes to plain kind 3 and clears the knob just set.
    box.setPullFromProperty(source, 0, ~3);
    EXPECT_EQ(box.getPullSymbol(0), nullptr);
    EXPECT_EQ(box.getPullKind(0), 3);

    // A slot out of range is a failed check; the handed symbol is freed.
    box.setPullFromProperty(source, 6, 0, namedSymbol("Stray"));
    box.setPullFromProperty(source, -1, ~1);
    EXPECT_EQ(watch.count("hId >= 0 && hId < cPullCount"), 2);
}

TEST(CabinetLibrarySymbols, PartsOfTheModelStandForTheFixtureTheDoorOrTheCabinet)
{
    cabinet box(cabinet::kBase, nullptr);
    baseSymbol* fixture = namedSymbol("Sink");
    baseSymbol* door = namedSymbol("Door");
    box.setFixtureSymbol(fixture);
    box.setDoorSymbol(door);
    EXPECT_EQ(box.getSymbolForPart(0), fixture);
    EXPECT_EQ(box.getSymbolForPart(5), door);
    EXPECT_EQ(box.getSymbolForPart(6), &box);
    // These are the numbers beside the known parts 0, 5 and 6, along with a negative and a larger
    // one; each gives null instead of falling back to the cabinet.
    for (const int32_t part : {-1, 1, 4, 7, 32}) {
        EXPECT_EQ(box.getSymbolForPart(part), nullptr) << part;
    }
}

// Panels, frames and the parts of surface groups 4 to 6 are made of the
// object their record names; other recorded parts name none.
TEST(CabinetLibrarySymbols, RecordedSurfacePartsNameTheirObjects)
{
    cabinet box(cabinet::kBase, nullptr);
    cabinet panel(cabinet::kBase, nullptr);
    cabinet frame(cabinet::kBase, nullptr);
    cabinet groupFour(cabinet::kBase, nullptr);
    cabinet groupFive(cabinet::kBase, nullptr);
    cabinet groupSix(cabinet::kBase, nullptr);
    cabinet groupEight(cabinet::kBase, nullptr);
    // Each record pairs a part number with the object it is made of. The objects are locals of
    // this test, so the box may refer to them but must not delete them.
    box.setSurfacePartRecords({{30, &panel}, {31, &frame}, {1, &groupFour}, {17, &groupFive}, {9, &groupSix},
                               {25, &groupEight}});
    EXPECT_EQ(box.getPartObject(30), &panel);
    EXPECT_EQ(box.getPartObject(31), &frame);
    EXPECT_EQ(box.getPartObject(1), &groupFour);
    EXPECT_EQ(box.getPartObject(17), &groupFive);
    EXPECT_EQ(box.getPartObject(9), &groupSix);
    EXPECT_EQ(box.getPartObject(25), nullptr) << "group 8 names no object";
    // Part 1 of the same group has a record, yet part 4 finds nothing: the lookup goes by the
    // exact part number, not by its group.
    EXPECT_EQ(box.getPartObject(4), nullptr) << "group 4 without a record";
    // Records are not carried over by copying, so a copy names no part objects until it is given
    // records of its own.
    const cabinet copy(box);
    EXPECT_TRUE(copy.getSurfacePartRecords().empty());
}
