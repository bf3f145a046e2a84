// A cabinet made round a library symbol: its kind, sizes from the symbol and
// the front view's default cabinets, where the symbol goes, the door's
// placeholder materials, and the symbols it refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

using testing_support::ReportWatch;

namespace {

// The floor shown by the front view while the test runs, with default
// cabinets whose sizes no built-in value has.
struct SymbolCabinetFloor {
    SymbolCabinetFloor() : saved(getFrontView())
    {
        view.setDocument(&doc.document);
        view.setBasePlanPtr(doc.floor);
        setFrontView(&view);
        cabinet& base = doc.defaultOf(cabinet::kBase);
        base.setWidth(30 * 16);
        base.setTopHeight(552);
        base.setDepthLine(pvector(Location2(0, 0), Vector2(0, -1, 22.3)));
        cabinet& tall = doc.defaultOf(cabinet::kFullHeight);
        tall.setWidth(20 * 16);
        tall.setTopHeight(90 * 16);
        tall.setDepthLine(pvector(Location2(0, 0), Vector2(0, -1, 23.0)));
    }
    ~SymbolCabinetFloor() { setFrontView(saved); }
    SymbolCabinetFloor(const SymbolCabinetFloor&) = delete;
    SymbolCabinetFloor& operator=(const SymbolCabinetFloor&) = delete;

    UnitSystemGuard units{false};
    TovelView* saved;
    CabinetFloor doc;
    TovelView view;
};

// Where the cabinet keeps the symbol it was made round.
enum class Holds { Door, Drawer, Appliance, Fixture, Nothing };

baseSymbol* madeFromLibrarySymbol(int32_t category, int16_t type, uint32_t flags, std::array<double, 3> size,
                          double widthScale = 1.0)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolKind(category);
    symbol->setSubtype(type);
    symbol->setSymbolFlags(flags);
    for (int axis = 0; axis < 3; ++axis) {
        symbol->setDimension(axis, size[size_t(axis)]);
    }
    symbol->setScale(0, widthScale);
    return symbol;
}

bool frontShows(const cabinet& box, const baseSymbol* symbol)
{
    const cabFaceSpec* front = box.getCabFace(3);
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        if (front->getSectionKind(i) == cabFaceSpec::cfAPPLIANCE && front->getSectionSymbol(i) == symbol) {
            return true;
        }
    }
    return false;
}

int doorItems(const cabinet& box)
{
    const cabFaceSpec* front = box.getCabFace(3);
    int doors = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        doors += cabFaceSpec::isDoorKind(front->getSectionKind(i)) ? 1 : 0;
    }
    return doors;
}

int applianceItems(const cabinet& box)
{
    const cabFaceSpec* front = box.getCabFace(3);
    int appliances = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        appliances += front->getSectionKind(i) == cabFaceSpec::cfAPPLIANCE ? 1 : 0;
    }
    return appliances;
}

} // namespace

TEST(CabinetFromSymbol, TheSymbolDecidesTheKindTheSizesAndWhereItGoes)
{
    struct Case {
        const char* name;
        bool frontView;
        int32_t category;
        int16_t type;
        uint32_t flags;
        std::array<double, 3> size;
        double widthScale;
        uint8_t kind;
        int32_t width;
        double depth;
        int32_t top;
        Holds holds;
    };
    const Case cases[] = {
        // Fronts take the default cabinet's width, depth and height.
        {"door", true, 5, 0, 0, {15, 0.75, 30}, 1.0, 0, 480, 22.3125, 552, Holds::Door},
        {"drawer", true, 5, 0, 0x100, {15, 0.75, 6}, 1.0, 0, 480, 22.3125, 552, Holds::Drawer},
        // A tall built-in appliance makes a full-height cabinet two inches
        // wider than itself, half a unit deeper when it is the deeper.
        {"wall oven", true, 0, 12, 0x800, {30, 25, 50}, 1.0, 1, 512, 25.5, 90 * 16, Holds::Appliance},
        {"refrigerator", true, 0, 18, 0x800, {30, 25, 50}, 1.0, 1, 512, 25.5, 90 * 16, Holds::Appliance},
        // Other built-ins stand in a base cabinet; the width scale counts.
        {"dishwasher", true, 0, 10, 0x800, {24, 21, 34}, 1.25, 0, 512, 22.3125, 552, Holds::Appliance},
        // A tall type without the built-in flag is no appliance front.
        {"sink", true, 0, 12, 0x400, {33, 22, 9}, 1.0, 0, 560, 22.5, 552, Holds::Fixture},
        // Without a front view there is no default cabinet: the symbol's
        // own sizes, at least one unit deep.
        {"door, no view", false, 5, 0, 0, {15, 0.75, 30}, 1.0, 0, 272, 1.25, 480, Holds::Door},
        {"cooktop, no view", false, 0, 0, 0x400, {20, 0.3, 10}, 1.0, 0, 352, 1.0, 160, Holds::Fixture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolCabinetFloor floor;
        if (!c.frontView) {
            setFrontView(nullptr);
        }
        baseSymbol* symbol = madeFromLibrarySymbol(c.category, c.type, c.flags, c.size, c.widthScale);
        ReportWatch watch(true);
        cabinet box(symbol);
        EXPECT_EQ(watch.count("314009855"), 0);
        EXPECT_EQ(box.getKind(), c.kind);
        EXPECT_EQ(box.getWidth(), c.width);
        EXPECT_DOUBLE_EQ(box.getDepthLine().getLength(), c.depth);
        EXPECT_EQ(box.getDepthLine().getVector().dx, 0.0);
        EXPECT_EQ(box.getDepthLine().getVector().dy, -1.0);
        EXPECT_EQ(box.getTopHeight(), c.top);
        EXPECT_EQ(box.getBottomHeight(), 0);
        EXPECT_FALSE(box.isCorner());
        EXPECT_EQ(box.getPlan(), nullptr) << "the cabinet is told no plan";
        EXPECT_EQ(box.getDoorSymbol() == symbol, c.holds == Holds::Door);
        EXPECT_EQ(box.getDoorStyle() == 2, c.holds == Holds::Door);
        EXPECT_EQ(box.getDrawerSymbol() == symbol, c.holds == Holds::Drawer);
        EXPECT_EQ(box.getDrawerStyle() == 2, c.holds == Holds::Drawer);
        EXPECT_EQ(frontShows(box, symbol), c.holds == Holds::Appliance);
        EXPECT_EQ(box.getFixtureSymbol() == symbol, c.holds == Holds::Fixture);
        if (c.holds != Holds::Appliance) {
            EXPECT_GT(doorItems(box), 0) << "the standard front";
        }
    }
}

// A tall appliance goes into a full-height cabinet; by its symbol type a
// refrigerator or a tall appliance fills the front down to the floor while
// an oven is closed off below, and the label names ovens and tall
// appliances. The library category (0 here) plays no part.
TEST(CabinetFromSymbol, ATallApplianceIsLaidOutByItsSymbolType)
{
    struct Case {
        int16_t type;
        bool fullUnit;
        const char* labelPrefix;
    };
    const Case cases[] = {
        {12, false, "OTC"},
        {13, true, "RTC"},
        {18, true, "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SymbolCabinetFloor floor;
        baseSymbol* appliance = madeFromLibrarySymbol(0, c.type, 0x800, {30, 25, 50});
        cabinet box(appliance);
        ASSERT_EQ(box.getKind(), cabinet::kFullHeight);
        const cabFaceSpec* front = box.getCabFace(3);
        ASSERT_NE(front, nullptr);
        ASSERT_GT(front->numSections(), 0);
        const int16_t last = front->getSectionKind(front->numSections() - 1);
        EXPECT_EQ(last == cabFaceSpec::cfAPPLIANCE, c.fullUnit);
        EXPECT_EQ(last == cabFaceSpec::cfSEPARATION, !c.fullUnit);
        EXPECT_EQ(box.getLabelCode().rfind(c.labelPrefix, 0), 0U) << box.getLabelCode();
    }
}

TEST(CabinetFromSymbol, ACornerSinkMakesACornerCabinetThreeFeetEachWay)
{
    SymbolCabinetFloor floor;
    baseSymbol* sink = madeFromLibrarySymbol(0, 0, 0x400 | 0x800000, {30, 20, 9});
    cabinet box(sink);
    EXPECT_TRUE(box.isCorner());
    EXPECT_EQ(box.getWidth(), 36 * 16);
    EXPECT_DOUBLE_EQ(box.getDepthLine().getLength(), 36.0);
    EXPECT_FLOAT_EQ(box.getCornerSize(), 24.0F);
    EXPECT_EQ(box.getFixtureSymbol(), sink);
    EXPECT_EQ(box.getFixtureOffset()[2], -45.0) << "set on the corner's bisector";
    EXPECT_EQ(box.getTopHeight(), 552);
}

TEST(CabinetFromSymbol, ALibraryDoorTakesTheDefaultCabinetsDoorAndGlassMaterials)
{
    SymbolCabinetFloor floor;
    cabinet& defaults = floor.doc.defaultOf(cabinet::kBase);
    defaults.setMaterialNumber(2, 7);
    defaults.setMaterialNumber(5, 8);
    baseSymbol* door = madeFromLibrarySymbol(5, 0, 0, {15, 0.75, 30});
    door->setMaterials({-11, -22, 4});
    cabinet box(door);
    EXPECT_EQ(door->getMaterials(), (std::vector<int32_t>{7, 8, 4}));

    // Without a plan to resolve them the placeholders stay for the writer.
    setFrontView(nullptr);
    baseSymbol* loose = madeFromLibrarySymbol(5, 0, 0, {15, 0.75, 30});
    loose->setMaterials({-11, -22, 4});
    cabinet planless(loose);
    EXPECT_EQ(loose->getMaterials(), (std::vector<int32_t>{-11, -22, 4}));
}

TEST(CabinetFromSymbol, ASymbolThatIsNoFrontApplianceOrFixtureIsRefused)
{
    SymbolCabinetFloor floor;
    ReportWatch watch(true);
    cabinet plain(madeFromLibrarySymbol(0, 12, 0x200, {30, 20, 30}));
    EXPECT_EQ(watch.count("314009855"), 1);
    EXPECT_EQ(plain.getKind(), cabinet::kBase);
    EXPECT_EQ(plain.getWidth(), 30 * 16 + 32) << "sized by the symbol all the same";
    EXPECT_EQ(plain.getFixtureSymbol(), nullptr);
    EXPECT_EQ(plain.getDoorSymbol(), nullptr);
    EXPECT_EQ(plain.getDrawerSymbol(), nullptr);
    cabinet none(nullptr);
    EXPECT_EQ(watch.count("314009855"), 2);
    EXPECT_EQ(none.getFixtureSymbol(), nullptr);

    // A front too low for an appliance does not keep it.
    cabinet& defaults = floor.doc.defaultOf(cabinet::kBase);
    defaults.setTopHeight(7 * 16);
    cabinet low(madeFromLibrarySymbol(0, 10, 0x800, {24, 21, 34}));
    EXPECT_EQ(applianceItems(low), 0);
    EXPECT_EQ(low.getFixtureSymbol(), nullptr);
    EXPECT_EQ(watch.count("314009855"), 2);
}
