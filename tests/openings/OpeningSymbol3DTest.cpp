// Openings drawn by a library symbol in 3D: the symbol's mesh fills the
// hole in the wall from face to face, its front on the exterior face; the
// units of a symbol of several are built one by one at their own places and
// widths; a symbol that shows only the wall's surfaces leaves the opening
// without casings; an opening joined to its neighbour's casings builds its
// symbol with their chain, a mulled member stands as its symbol; a window
// has no units of its own to build.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "common/ReportWatch.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/OpeningWallFixture.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

using opening3d_test::Extent;
using opening3d_test::facesOfCode;

constexpr int32_t kSymbolCode = 41;
constexpr int32_t kLeafCode = '*';

// A symbol 36 wide, 4 deep and 48 high whose mesh is its front (material
// part 0, at y = 0) and its back (part 1, at y = -4), both painted with the
// material number given.
std::unique_ptr<openSymbol> makeBoxSymbol(Document& document, int16_t material)
{
    auto symbol = std::make_unique<openSymbol>(&document);
    testing_support::shapeAsPanel(*symbol, 36.0, 4.0, 48.0, material, &document, 1);
    return symbol;
}

// The y of every symbol face made from the mesh face of a material part;
// NaN when they do not all lie at one y.
double yOfPart(plan3D& model, int32_t part)
{
    double y = std::nan("");
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->mKind != kSymbolCode || face->mBuilderMaterial != part) {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            if (std::isnan(y)) {
                y = p.y;
            } else if (std::fabs(p.y - y) > 1e-6) {
                return std::nan("");
            }
        }
    }
    return y;
}

// The extent of the symbol faces an opening owns.
Extent symbolFacesOf(plan3D& model, const opening& owner)
{
    Extent found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->mKind == kSymbolCode && face->getOwnerObject() == &owner) {
            ++found.count;
            for (const Location3& p : face->getVertices()) {
                found.add(p);
            }
        }
    }
    return found;
}

// A door that notes each unit it is asked to build before building it.
class UnitNotingDoor : public door {
public:
    using door::door;
    struct Unit {
        double position;
        double width;
        int32_t top;
    };
    std::vector<Unit> units;
    void buildSymbolUnit3D(plan3D* model) override
    {
        units.push_back({getPositionAlong(), getWidth(), getTopHeight()});
        door::buildSymbolUnit3D(model);
    }
};

// A closed hinged door 36 wide at 60 along the wall, from the floor to 80,
// its symbol in three door units 12 wide centred at 48, 60 and 72.
struct ThreeUnitDoor : opening3d_test::WallFixture {
    UnitNotingDoor shut{document.get()};
    ThreeUnitDoor()
    {
        shut.setDoorKind(door::kKindHinged);
        shut.setDoorFlags(door::kFlagDrawnClosed);
        shut.setSide(1);
        shut.setBottomHeight(0);
        shut.setTopHeight(80 * 16);
        place(shut, 60.0, 36.0);
        auto symbol = makeBoxSymbol(*document, 1);
        symbol->setUnitCount(3);
        symbol->setDoorUnitMask(0x7);
        for (int i = 0; i < 3; ++i) {
            symbol->setUnit(i, (12 - 12 * i) * 16, 12 * 16);
        }
        shut.setOpeningSymbol(std::move(symbol));
    }
};

} // namespace

// The symbol stands in the hole from the exterior face to the other face,
// its depth stretched to the wall's 6 and its width scaled with the
// symbol's own scale, from the window's bottom up; its front lies on the
// exterior face whichever side that is.
TEST(OpeningSymbol3D, TheSymbolFillsTheHoleFromTheExteriorFace)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        int16_t side;
        double width;
        double frontY;
    };
    const Case cases[] = {
        {"exterior on the wall's side-0 face", 1, 36.0, 3.0},
        {"exterior on the wall's side-1 face", 0, 36.0, -3.0},
        {"a symbol scaled to half its width", 1, 18.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opening3d_test::WallFixture f;
        nwindow window(f.document.get());
        f.placeWindow(window, c.side, c.width);
        auto symbol = makeBoxSymbol(*f.document, 1);
        symbol->setScale(0, c.width / 36.0);
        window.setOpeningSymbol(std::move(symbol));
        auto model = f.model();
        window.buildFaces(*model);
        const Extent found = symbolFacesOf(*model, window);
        ASSERT_GT(found.count, 0);
        EXPECT_NEAR(found.minX, 60.0 - c.width / 2.0, 1e-6);
        EXPECT_NEAR(found.maxX, 60.0 + c.width / 2.0, 1e-6);
        EXPECT_NEAR(found.minY, -3.0, 1e-6);
        EXPECT_NEAR(found.maxY, 3.0, 1e-6);
        EXPECT_NEAR(found.minZ, 32.0, 1e-6);
        EXPECT_NEAR(found.maxZ, 80.0, 1e-6);
        EXPECT_NEAR(yOfPart(*model, 0), c.frontY, 1e-6);
        EXPECT_NEAR(yOfPart(*model, 1), -c.frontY, 1e-6);
        // The faces carry the wall's number, as the wall's own faces do.
        for (const auto& face : model->getFaces()) {
            if (face != nullptr && face->mKind == kSymbolCode) {
                EXPECT_EQ(face->mObjectNumber, f.wall->getPlanIndex());
            }
        }
        // Through the opening entry of the 3D model the symbol is built too.
        auto again = f.model();
        again->addOpeningFaces(window, 2, 0);
        EXPECT_EQ(symbolFacesOf(*again, window).count, found.count);
        f.takeOut(window);
    }
}

// Each of the three units is built as a door of its own width at its own
// place, the top at the bottom plus the symbol's height as scaled; the door's
// position, width and top are its own again afterwards, and the widths
// asked for hold the top, each unit's width in sixteenths and a closing 0.
TEST(OpeningSymbol3D, ASymbolOfThreeUnitsBuildsEachUnitAtItsPlaceAndWidth)
{
    UnitSystemGuard units(false);
    ThreeUnitDoor f;
    auto model = f.model();
    std::vector<int32_t> widths;
    f.shut.buildSymbol3D(model.get(), 0, &widths);
    ASSERT_EQ(f.shut.units.size(), 3u);
    const double places[] = {48.0, 60.0, 72.0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(f.shut.units[i].position, places[i], 1e-9);
        EXPECT_NEAR(f.shut.units[i].width, 12.0, 1e-9);
        EXPECT_EQ(f.shut.units[i].top, 48 * 16);
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{48 * 16, 192, 192, 192, 0}));
    // A symbol stretched to the door's height takes its units up with it.
    f.shut.units.clear();
    f.shut.getOpeningSymbol()->setScale(2, 80.0 / 48.0);
    f.shut.buildSymbol3D(nullptr, 2, &widths);
    EXPECT_TRUE(f.shut.units.empty()) << "without a model nothing is built";
    EXPECT_EQ(widths.front(), 80 * 16);
    EXPECT_DOUBLE_EQ(f.shut.getPositionAlong(), 60.0);
    EXPECT_DOUBLE_EQ(f.shut.getWidth(), 36.0);
    EXPECT_EQ(f.shut.getTopHeight(), 80 * 16);
    // The leaves stand in their units: together they span the door, none
    // crosses from one unit into the next, and none rises above the units' top.
    const Extent leaves = facesOfCode(*model, kLeafCode);
    ASSERT_GT(leaves.count, 0);
    EXPECT_NEAR(leaves.minX, 42.0, 0.5);
    EXPECT_NEAR(leaves.maxX, 78.0, 0.5);
    EXPECT_LE(leaves.maxZ, 48.0 + 1e-6);
    for (const auto& face : model->getFaces()) {
        if (face == nullptr || face->mKind != kLeafCode) {
            continue;
        }
        double low = 1e300;
        double high = -1e300;
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        for (const double jamb : {54.0, 66.0}) {
            EXPECT_FALSE(low < jamb - 1e-6 && high > jamb + 1e-6) << low << " to " << high;
        }
    }
    EXPECT_GT(symbolFacesOf(*model, f.shut).count, 0);
}

// What each kind of build makes: the symbol and the units, the symbol
// alone, the units alone; a doorway, which has no leaves, builds its symbol
// and goes through its units whatever else is asked, but builds nothing
// when only the units are asked for.
TEST(OpeningSymbol3D, TheBuildKindChoosesTheSymbolTheUnitsOrBoth)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        int32_t doorKind;
        int kind;
        bool symbolFaces;
        size_t units;
        bool leaves;
    };
    const Case cases[] = {
        {"both", door::kKindHinged, 0, true, 3, true},
        {"the symbol only", door::kKindHinged, 1, true, 0, false},
        {"the units only", door::kKindHinged, 2, false, 3, true},
        {"a doorway asked for the symbol only", door::kKindDoorway, 1, true, 3, false},
        {"a doorway asked for its units only", door::kKindDoorway, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeUnitDoor f;
        f.shut.setDoorKind(c.doorKind);
        auto model = f.model();
        f.shut.buildSymbol3D(model.get(), c.kind, nullptr);
        EXPECT_EQ(symbolFacesOf(*model, f.shut).count > 0, c.symbolFaces);
        EXPECT_EQ(f.shut.units.size(), c.units);
        EXPECT_EQ(facesOfCode(*model, kLeafCode).count > 0, c.leaves);
    }
}

// A symbol whose faces all show the wall's own surfaces leaves the opening
// without interior and exterior casings; one that shows a material of its
// own keeps them.
TEST(OpeningSymbol3D, ASymbolShowingOnlyWallSurfacesTakesTheCasingsAway)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        int16_t material;
        int16_t casing;
    };
    const Case cases[] = {
        {"a material of its own", 1, 48},
        {"the wall's surface", -32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opening3d_test::WallFixture f;
        nwindow window(f.document.get());
        f.placeWindow(window, 1, 36.0);
        window.setTrimSize(0, 48);
        window.setTrimSize(1, 48);
        window.setOpeningSymbol(makeBoxSymbol(*f.document, c.material));
        auto model = f.model();
        EXPECT_EQ(window.placeSymbol3D(model.get()), 0);
        EXPECT_GT(facesOfCode(*model, 51).count + facesOfCode(*model, kSymbolCode).count, 0);
        EXPECT_EQ(window.getTrimSize(0), c.casing);
        EXPECT_EQ(window.getTrimSize(1), c.casing);
        f.takeOut(window);
    }
}

// A window drawn by a symbol whose casings are joined to those of the
// window before it is built with that window's chain: its symbol stands in
// its own hole, once, however the two are asked to build.
TEST(OpeningSymbol3D, AJoinedWindowBuildsItsSymbolWithTheChain)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow plain(f.document.get());
    f.placeWindow(plain, 1, 10.0, 45.0);
    plain.setChainFlags(opening::kJoinedToNext);
    nwindow drawn(f.document.get());
    f.placeWindow(drawn, 1, 10.0, 55.0);
    auto symbol = makeBoxSymbol(*f.document, 1);
    symbol->setScale(0, 10.0 / 36.0);
    drawn.setOpeningSymbol(std::move(symbol));

    auto alone = f.model();
    drawn.placeSymbol3D(alone.get());
    const int lone = symbolFacesOf(*alone, drawn).count;
    ASSERT_GT(lone, 0);

    auto model = f.model();
    plain.buildFaces(*model);
    drawn.buildFaces(*model);
    const Extent found = symbolFacesOf(*model, drawn);
    EXPECT_EQ(found.count, lone);
    EXPECT_NEAR(found.minX, 50.0, 1e-6);
    EXPECT_NEAR(found.maxX, 60.0, 1e-6);
    f.takeOut(drawn);
    f.takeOut(plain);
}

// A window has no units of its own to build: each door unit of its symbol
// is reported as an internal error, the symbol still stands and the unit
// widths are still gathered.
TEST(OpeningSymbol3D, AWindowAskedToBuildAUnitReportsItHasNone)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window, 1, 36.0);
    auto symbol = makeBoxSymbol(*f.document, 1);
    symbol->setUnitCount(2);
    symbol->setDoorUnitMask(0x3);
    symbol->setUnit(0, 9 * 16, 18 * 16);
    symbol->setUnit(1, -9 * 16, 18 * 16);
    window.setOpeningSymbol(std::move(symbol));
    const testing_support::ReportWatch watch(true);
    auto model = f.model();
    std::vector<int32_t> widths;
    window.buildSymbol3D(model.get(), 0, &widths);
    EXPECT_EQ(watch.count("314007849"), 2);
    EXPECT_GT(symbolFacesOf(*model, window).count, 0);
    EXPECT_EQ(widths, (std::vector<int32_t>{(32 + 48) * 16, 288, 288, 0}));
    EXPECT_DOUBLE_EQ(window.getWidth(), 36.0);
    f.takeOut(window);
}

// A member of a mulled unit drawn by a library symbol stands as its symbol
// in its own hole, its faces marked with the unit's place in the wall (the
// member itself is not listed by the wall).
TEST(OpeningSymbol3D, AMulledMembersSymbolStandsInItsHoleMarkedWithTheUnitsPlace)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow first(f.document.get());
    f.placeWindow(first, 1, 20.0, 15.0);
    mullOpening unit(f.document.get());
    for (const double at : {45.0, 75.0}) {
        auto window = std::make_unique<nwindow>(f.document.get());
        window->setPositionAlong(at);
        window->setWidth(30.0);
        window->setBottomHeight(32 * 16);
        window->setTopHeight(80 * 16);
        window->setSide(1);
        unit.addPart(std::move(window));
    }
    unit.setBottomHeight(32 * 16);
    unit.setTopHeight(80 * 16);
    unit.setSide(1);
    f.place(unit, 60.0, 60.0);
    opening* member = unit.getPart(1);
    ASSERT_NE(member, nullptr);
    auto symbol = makeBoxSymbol(*f.document, 1);
    symbol->setScale(0, 30.0 / 36.0);
    member->setOpeningSymbol(std::move(symbol));

    auto model = f.model();
    model->addOpeningFaces(unit, 2, 0);
    const Extent found = symbolFacesOf(*model, *member);
    ASSERT_GT(found.count, 0);
    EXPECT_NEAR(found.minX, 60.0, 1e-6);
    EXPECT_NEAR(found.maxX, 90.0, 1e-6);
    for (const auto& face : model->getFaces()) {
        if (face != nullptr && face->getOwnerObject() == member && face->mKind == kSymbolCode) {
            EXPECT_EQ(face->mSideCode, 1) << "the unit stands second in the wall's list";
        }
    }
    f.takeOut(unit);
    f.takeOut(first);
}
