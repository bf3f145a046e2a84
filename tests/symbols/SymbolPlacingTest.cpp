// Placing library symbols: into the cabinet under the click, at a height
// taken from it, or as a symbol object of its own at the height its
// placement flags, the default cabinets and the ceiling give.
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "cabinets/CabinetWallFloor.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "symbols/SymbolObject.h"
#include "symbols/SymbolPlacing.h"
#include "symbols/baseSymbol.h"

namespace {

// Report codes the tests count through ReportWatch. This one is expected for a sink wider than its
// cabinet and for a hood wider than the wall cabinet above it.
constexpr int kTooBig = 272016004;
constexpr int kAskSinkAlone = 272012932;
constexpr int kNotAFixture = 272016001;
constexpr int kNeedsBase = 272016011;
constexpr int kNotIntoWallCabinet = 272016013;

// Cabinet heights and sizes are whole sixteenths of an inch, while symbol dimensions stay in
// inches. The cast drops whatever is left below a sixteenth: 10 gives 160 and 10.1 gives 161.
int32_t fine(double inches)
{
    return int32_t(inches * 16);
}

// The flags steer the placing: in these tests 0x400 goes with sinks, 0x4 with a hanging hood, 0x8
// with something that stands on top and 0 with ordinary furniture. The sizes are in inches.
baseSymbol placingSymbol(uint32_t flags, double w, double d, double h, const std::string& name = "Sink")
{
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, w);
    symbol.setDimension(1, d);
    symbol.setDimension(2, h);
    symbol.setSymbolFlags(flags);
    symbol.setSymbolName(name);
    return symbol;
}

// A cabinet put straight into the floor's list, back middle at the point,
// facing +y (sizes in inches).
cabinet* putCabinet(CabinetWallFloor& doc, uint8_t kind, Location2 back, double width, double depth, double top,
                    double bottom)
{
    auto* made = new cabinet(back, fine(width), fine(depth), fine(top), fine(bottom), doc.floor);
    made->setKind(kind);
    // Unlike the constructor's sizes, the depth line is in inches. From (100, 100) with depth 24
    // it ends at (100, 124), so a click at (100, 110) falls inside the cabinet.
    made->setDepthLine(pvector(back, Vector2(0.0, 1.0, depth)));
    made->setSequenceNumber(doc.floor->addCabinet(made));
    return made;
}

// Symbols placed by themselves share the floor's list with the cabinets, so the cast picks them
// out. A cabinet that took a fixture does not count.
int countSymbolObjects(CabinetWallFloor& doc)
{
    int n = 0;
    for (int32_t i = 0; i < doc.floor->getCabinets().size(); ++i) {
        n += dynamic_cast<SymbolObject*>(doc.floor->getCabinets().getAt(i)) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(SymbolPlacing, FixturesGoIntoTheCabinetUnderTheClickWhenTheyFit)
{
    UnitSystemGuard imperial(false);
    // cabinetSize serves as both width and depth, in inches. A message of 0 means that no report
    // at all may appear.
    struct Case {
        const char* what;
        uint32_t flags;
        double symbolWidth;
        uint8_t cabinetKind;
        bool corner;
        double cabinetSize;
        bool neighbour;
        bool inserted;
        int message;
    };
    // The corner rows lie on either side of the diagonal of a 36-inch square: 36 times the square
    // root of 2 is about 50.91, so 50.9 goes in and 51.0 does not. The second row repeats the
    // first with a neighbour, which is enough to let the 30-inch sink into the 24-inch cabinet.
    const Case cases[] = {
        {"sink too wide, alone", 0x400, 30, cabinet::kBase, false, 24, false, false, kTooBig},
        {"sink too wide, a cabinet beside", 0x400, 30, cabinet::kBase, false, 24, true, true, 0},
        {"sink that fits", 0x400, 20, cabinet::kBase, false, 24, false, true, 0},
        {"sink into a wall cabinet", 0x400, 20, cabinet::kWall, false, 24, false, false, kNotIntoWallCabinet},
        {"sink into a full-height cabinet", 0x400, 20, cabinet::kFullHeight, false, 24, false, false, kNeedsBase},
        {"corner sink within the diagonal", 0x400, 50.9, cabinet::kBase, true, 36, false, true, 0},
        {"corner sink past the diagonal", 0x400, 51.0, cabinet::kBase, true, 36, false, false, kTooBig},
    };
    for (const Case& c : cases) {
        CabinetWallFloor doc;
        testing_support::ReportWatch watch;
        cabinet* target = putCabinet(doc, c.cabinetKind, {100, 100}, c.cabinetSize, c.cabinetSize, 36, 0);
        target->setCorner(c.corner);
        if (c.neighbour) {
            // A cabinet is placed by its back middle, so the two touch: the target covers x 88 to
            // 112 and this one 112 to 136. Only the target is given the link.
            cabinet* beside = putCabinet(doc, cabinet::kBase, {100 + c.cabinetSize, 100}, 24, 24, 36, 0);
            target->setSideNeighbour(0, beside);
        }
        const baseSymbol sink = placingSymbol(c.flags, c.symbolWidth, 22, 10, c.corner ? "Corner Sink" : "Sink");
        lobject* placed = placeLibrarySymbol(nullptr, doc.floor, {100, 110}, kNoClickHeight, sink);
        EXPECT_EQ(placed != nullptr, c.inserted) << c.what;
        // Inserting a fixture returns the cabinet that took it, not a new object. With a neighbour
        // it must still be the clicked cabinet.
        EXPECT_EQ(placed, c.inserted ? target : nullptr) << c.what;
        EXPECT_EQ(target->getFixtureSymbol() != nullptr, c.inserted) << c.what;
        EXPECT_EQ(countSymbolObjects(doc), 0) << c.what << ": nothing placed by itself";
        if (c.message != 0) {
            EXPECT_EQ(watch.countCode(c.message), 1) << c.what;
        } else {
            EXPECT_TRUE(watch.added().empty()) << c.what;
        }
    }
}

TEST(SymbolPlacing, ASinkClickedBesideTheCabinetsIsAskedForAndStandsAtTheBaseCabinetTop)
{
    UnitSystemGuard imperial(false);
    CabinetWallFloor doc;
    testing_support::ReportWatch watch;
    putCabinet(doc, cabinet::kBase, {100, 100}, 24, 24, 36, 0);
    const baseSymbol sink = placingSymbol(0x400, 30, 22, 10);
    lobject* placed = placeLibrarySymbol(nullptr, doc.floor, {300, 300}, kNoClickHeight, sink);
    EXPECT_EQ(watch.countCode(kAskSinkAlone), 1);
    auto* object = dynamic_cast<SymbolObject*>(placed);
    ASSERT_NE(object, nullptr);
    // The expected height is that of the document's default base cabinet, not of the one placed
    // above. Requiring it to be non-zero keeps a sink left on the floor from passing.
    const int32_t baseTop = doc.defaultOf(cabinet::kBase).getTopHeight();
    EXPECT_NE(baseTop, 0);
    EXPECT_EQ(object->getBottomHeight(), baseTop);
    EXPECT_EQ(object->getTopHeight(), baseTop + fine(10));
    EXPECT_EQ(countSymbolObjects(doc), 1);
    EXPECT_EQ(sink.getPlacementHeight(), 0) << "the library's symbol is not changed";
}

TEST(SymbolPlacing, AHoodHangsUnderTheWallCabinetUnderTheClick)
{
    UnitSystemGuard imperial(false);
    CabinetWallFloor doc;
    putCabinet(doc, cabinet::kWall, {100, 100}, 30, 12, 84, 54);
    const baseSymbol hood = placingSymbol(0x4, 30, 20, 12, "Range Hood");
    auto* object = dynamic_cast<SymbolObject*>(placeLibrarySymbol(nullptr, doc.floor, {100, 105}, kNoClickHeight, hood));
    ASSERT_NE(object, nullptr);
    // The hood's top meets the cabinet's bottom at 54 inches, and its own 12 inches reach down to
    // 42. Equal widths of 30 still fit.
    EXPECT_EQ(object->getBottomHeight(), fine(42));
    EXPECT_EQ(object->getTopHeight(), fine(54));

    // Wider than the cabinet: refused, nothing placed.
    CabinetWallFloor narrow;
    testing_support::ReportWatch watch;
    putCabinet(narrow, cabinet::kWall, {100, 100}, 24, 12, 84, 54);
    EXPECT_EQ(placeLibrarySymbol(nullptr, narrow.floor, {100, 105}, kNoClickHeight, hood), nullptr);
    EXPECT_EQ(watch.countCode(kTooBig), 1);
    EXPECT_EQ(countSymbolObjects(narrow), 0);
}

TEST(SymbolPlacing, AWallMountedObjectIsCentredOnTheClickUnderTheCeiling)
{
    struct Case {
        int32_t click;
        int32_t top;
        int32_t bottom;
    };
    // The object is 24 high, so a click at 60 gives 72 and 48. At 90 the top would be 102 and is
    // brought down to the ceiling at 96. At 5 the bottom would be -7, and it ends at 1, one unit
    // above the floor.
    for (const Case c : {Case{60, 72, 48}, Case{90, 96, 72}, Case{5, 25, 1}}) {
        // The call reads both heights and overwrites them, so they are set afresh for each case.
        // Their difference is the object's height.
        int32_t top = 24;
        int32_t bottom = 0;
        fitBetweenFloorAndCeiling(c.click, 0, 96, top, bottom);
        EXPECT_EQ(top, c.top) << c.click;
        EXPECT_EQ(bottom, c.bottom) << c.click;
    }
    // The click is measured from the room's floor.
    int32_t top = 24;
    int32_t bottom = 0;
    // 70 less the floor's 10 is 60, so the heights match the first case above.
    fitBetweenFloorAndCeiling(70, 10, 96, top, bottom);
    EXPECT_EQ(top, 72);
    EXPECT_EQ(bottom, 48);
    // No click height: the heights stay.
    UnitSystemGuard imperial(false);
    CabinetWallFloor doc;
    top = 24;
    bottom = 0;
    fitToRoomHeight({10, 10}, *doc.floor, kNoClickHeight, top, bottom);
    EXPECT_EQ(top, 24);
    EXPECT_EQ(bottom, 0);
}

TEST(SymbolPlacing, AnOrdinaryFixtureIsNeverPutIntoACabinet)
{
    UnitSystemGuard imperial(false);
    CabinetWallFloor doc;
    cabinet* target = putCabinet(doc, cabinet::kBase, {100, 100}, 24, 24, 36, 0);
    baseSymbol chair = placingSymbol(0, 20, 20, 30, "Chair");
    {
        testing_support::ReportWatch watch;
        // The last argument decides whether the refusal is reported: true stays silent, false
        // gives the code. A separate watch for each call keeps the two apart.
        EXPECT_EQ(applySymbolToCabinet(nullptr, *target, chair, true), kSymbolRefused);
        EXPECT_TRUE(watch.added().empty());
    }
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(applySymbolToCabinet(nullptr, *target, chair, false), kSymbolRefused);
        EXPECT_EQ(watch.countCode(kNotAFixture), 1);
    }
    EXPECT_EQ(target->getFixtureSymbol(), nullptr);
    // Placed, it stands by itself on the floor.
    auto* object = dynamic_cast<SymbolObject*>(placeLibrarySymbol(nullptr, doc.floor, {300, 300}, kNoClickHeight, chair));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getBottomHeight(), 0);
    EXPECT_EQ(object->getTopHeight(), fine(30));
    EXPECT_EQ(target->getFixtureSymbol(), nullptr);
}

TEST(SymbolPlacing, APlacedSymbolObjectTakesNoSecondSymbol)
{
    UnitSystemGuard imperial(false);
    CabinetWallFloor doc;
    const baseSymbol chair = placingSymbol(0, 20, 20, 30, "Chair");
    auto* object = dynamic_cast<SymbolObject*>(placeLibrarySymbol(nullptr, doc.floor, {300, 300}, kNoClickHeight, chair));
    ASSERT_NE(object, nullptr);
    testing_support::ReportWatch watch;
    baseSymbol sink = placingSymbol(0x400, 10, 10, 10);
    // The sink is narrower than the 20-inch chair, so its width is not what gets it refused.
    EXPECT_EQ(applySymbolToCabinet(nullptr, *object, sink, false), kSymbolRefused);
    EXPECT_EQ(watch.countCode(272016016), 1);
    // A symbol that stands on top takes the object's top.
    baseSymbol lamp = placingSymbol(0x8, 5, 5, 12, "Lamp");
    // The call writes the height into the symbol it is given, so the lamp cannot be const. The
    // result differs from a refusal although the object takes no symbol in.
    EXPECT_EQ(applySymbolToCabinet(nullptr, *object, lamp, false), kSymbolHeightTaken);
    EXPECT_EQ(lamp.getPlacementHeight(), object->getTopHeight());
}
