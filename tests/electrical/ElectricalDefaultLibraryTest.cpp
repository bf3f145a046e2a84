// The electrical defaults found in the libraries: a new plan takes the core
// library's outlets, switches and lights for the items its defaults name,
// so the electrical commands place them; the user is told which defaults
// stay missing, and with file searches suppressed nothing is looked up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/FileVersions.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "electrical/ElectricalPlacing.h"
#include "electrical/LegacyElectricalPaths.h"
#include "foundation/Units.h"
#include "library/CoreLibrary.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/OpenglLight.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace fs = std::filesystem;
using testing_support::ReportWatch;

namespace {

constexpr int kMissingDefault = 272004608;
constexpr int kSuppressFileSearches = 175;

// The core library written once for the suite; each test installs a copy.
fs::path& writtenCoreLibrary()
{
    static fs::path file;
    return file;
}

class ElectricalDefaultLibrary : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path folder = testing_support::makeTempFolder("electrical_core_library");
        LibraryDatabaseManager::terminate();
        const std::string failure = writeCoreLibrary(folder.string());
        ASSERT_EQ(failure, "");
        writtenCoreLibrary() = folder / kCoreLibraryFileName;
    }

    ElectricalDefaultLibrary()
        : mRoot(testing_support::makeTempFolder("electrical_defaults")),
          mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
    }
    ~ElectricalDefaultLibrary() override { LibraryDatabaseManager::terminate(); }

    // The core library where the program finds it, and the libraries open.
    void openLibraries()
    {
        const fs::path copy = fs::path(getCoreLibrariesFolder()) / kCoreLibraryFileName;
        fs::create_directories(copy.parent_path());
        fs::copy_file(writtenCoreLibrary(), copy, fs::copy_options::overwrite_existing);
        LibraryDatabaseManager::getInstance();
    }

    static void givePlanDefaults(Document& document)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    }

    static ElectricalDefaultInfo* defaultsOf(Document& document)
    {
        return dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
    }

    fs::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
    const UnitSystemGuard mUnits{false};
    testing_support::PickDistanceGuard mPickDistance;
};

// A new plan as File > New makes it, shown in a view.
struct NewPlanInView {
    NewPlanInView()
    {
        newBlankDocument(document, false);
        floor = document->getFloorPlan(1);
        view.setBasePlanPtr(floor);
        view.setDocument(document.get());
    }
    std::shared_ptr<Document> document;
    plan* floor = nullptr;
    TovelView view;
};

TEST_F(ElectricalDefaultLibrary, ANewPlanTakesTheCoreLibrarysItemForEveryKindItHasOneFor)
{
    openLibraries();
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    ElectricalDefaultInfo* defaults = defaultsOf(*document);
    ASSERT_NE(defaults, nullptr);
    // The core library's item of each kind; none for the outdoor light.
    const char* const expected[ElectricalDefaultInfo::kKindCount] = {
        "Duplex Outlet",      "GFCI Outlet", "GFCI Outlet",   "220V Outlet",  "Single Pole Switch",
        "Three Way Switch",   "Four Way Switch", "Single Pole Switch", "Wall Light", "Ceiling Light",
        "Floor Outlet",       "Floor Outlet", "Wall Light",   nullptr,
    };
    for (int kind = 1; kind <= ElectricalDefaultInfo::kKindCount; ++kind) {
        SCOPED_TRACE(getElectricalKindName(kind));
        const Electrical* item = defaults->getDefaultItem(kind, false);
        const char* name = expected[kind - 1];
        if (name == nullptr) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(defaults->getDefaults().at(kind).mLibraryName, "Mushroom") << "the name is kept";
            continue;
        }
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getSymbol(), nullptr);
        EXPECT_EQ(item->getSymbol()->getName(), name);
        EXPECT_EQ(item->getSymbol()->getLibraryElement(), nullptr) << "a copy of its own";
        EXPECT_EQ(item->getKind(), kind);
        EXPECT_EQ(defaults->getDefaults().at(kind).mLibraryName, name) << "named by its symbol once found";
    }
    // The switches say how many of them share a circuit.
    EXPECT_NE(defaults->getDefaultItem(6, false)->getSymbolFlags() & Electrical::kThreeWaySymbol, 0u);
    EXPECT_NE(defaults->getDefaultItem(7, false)->getSymbolFlags() & Electrical::kFourWaySymbol, 0u);
}

// A room of four walls round a 240 by 160 rectangle in a new plan; the
// commands of the Build > Electrical menu clicked in it.
TEST_F(ElectricalDefaultLibrary, TheElectricalCommandsOfANewPlanPlaceTheCoreLibrarysItems)
{
    openLibraries();
    NewPlanInView made;
    const std::shared_ptr<Document>& document = made.document;
    plan* floor = made.floor;
    TovelView& view = made.view;
    const Location2 corners[] = {{0, 0}, {240, 0}, {240, 160}, {0, 160}};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, floor, 8);
        wall->setDocument(*document);
        walls.push_back(wall);
    }
    for (Wall* wall : walls) {
        wall->update(Wall::kUpdateInPlan);
    }
    floor->rebuildRooms(kVersionNewest);

    const struct {
        int32_t index;
        Location2 click;
        const char* symbol;
        bool onWall;
    } cases[] = {
        {kPlaceOutlet110, {120, 9}, "Duplex Outlet", true},
        {kPlaceOutlet110, {120, 80}, "Floor Outlet", false},
        {kPlaceOutlet220, {236, 60}, "220V Outlet", true},
        {kPlaceSwitch, {9, 80}, "Single Pole Switch", true},
        {kPlaceLight, {120, 80}, "Ceiling Light", false},
        {kPlaceLight, {120, 154}, "Wall Light", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        ReportWatch watch;
        Electrical* item = placeElectrical(view, c.index, c.click, nullptr, kNoRequestedHeight);
        ASSERT_NE(item, nullptr) << "nothing placed";
        EXPECT_EQ(watch.countCode(kMissingDefault), 0);
        ASSERT_NE(item->getSymbol(), nullptr);
        EXPECT_EQ(item->getSymbol()->getName(), c.symbol);
        EXPECT_EQ(item->getAttachedWall() != nullptr, c.onWall);
    }
}

TEST_F(ElectricalDefaultLibrary, WithoutOpenLibrariesNothingIsFoundAndTheToolSaysWhichItemIsMissing)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    ElectricalDefaultInfo* defaults = defaultsOf(*document);
    ASSERT_NE(defaults, nullptr);
    for (const auto& [kind, entry] : defaults->getDefaults()) {
        EXPECT_EQ(entry.mItem, nullptr) << kind;
    }
    EXPECT_FALSE(LibraryDatabaseManager::exists()) << "a lookup opened the libraries";
    ReportWatch watch;
    EXPECT_EQ(findLegacyLibraryElement(ElectricalDefaultInfo::builtInLibraryName(1), true), nullptr);
    ASSERT_EQ(watch.countCode(kMissingDefault), 1);
    EXPECT_EQ(watch.count("Outlets/Wall Mounted/110V/Duplex"), 1) << "the path is named";
}

TEST_F(ElectricalDefaultLibrary, TheUserIsToldOfTheDefaultsStillMissingOneByNameMoreByNumber)
{
    openLibraries();
    Document document;
    givePlanDefaults(document);
    {
        ElectricalDefaultInfo defaults;
        ReportWatch watch;
        defaults.resolveAll(&document, true);
        ASSERT_EQ(watch.countCode(kMissingDefault), 1);
        EXPECT_EQ(watch.count("\"Mushroom\""), 1) << "the one missing, by its name";
        EXPECT_NE(defaults.getDefaultItem(1, false), nullptr);
    }
    {
        // A kind beyond the fourteen, named by nothing any library holds.
        ElectricalDefaultInfo defaults;
        defaults.resetKind(20);
        ReportWatch watch;
        defaults.resolveAll(&document, true);
        ASSERT_EQ(watch.countCode(kMissingDefault), 1);
        EXPECT_EQ(watch.count("2 default electrical objects"), 1) << "more than one, by their number";
    }
    {
        ElectricalDefaultInfo defaults;
        ReportWatch watch;
        defaults.resolveAll(&document, false);
        EXPECT_EQ(watch.countCode(kMissingDefault), 0) << "quiet without report";
    }
}

TEST_F(ElectricalDefaultLibrary, WithFileSearchesSuppressedNothingIsLookedUpNorReported)
{
    openLibraries();
    getPrefMgr().setInt(kSuppressFileSearches, 1);
    Document document;
    givePlanDefaults(document);
    ElectricalDefaultInfo defaults;
    ReportWatch watch;
    defaults.resolveAll(&document, true);
    EXPECT_EQ(watch.countCode(kMissingDefault), 0);
    for (const auto& [kind, entry] : defaults.getDefaults()) {
        EXPECT_EQ(entry.mItem, nullptr) << kind;
    }
    // A kind asked for alone is still looked up.
    EXPECT_NE(defaults.resolveDefault(5, &document, false), nullptr);
}

TEST_F(ElectricalDefaultLibrary, AnElementWithoutASymbolLeavesTheKindWithoutAnItem)
{
    openLibraries();
    Document document;
    givePlanDefaults(document);
    ElectricalDefaultInfo defaults;
    ASSERT_NE(defaults.resolveDefault(10, &document, false), nullptr);
    defaults.setDefaultFromElement(10, nullptr, &document);
    EXPECT_EQ(defaults.getDefaultItem(10, false), nullptr);
    // The stand-ins are the compatibility paths' only: another name finds
    // nothing, with the name told.
    EXPECT_EQ(coreElectricalStandIn("~7.0 & Prior Compatibility:Switches/Wall Mounted/Three Way"), "Three Way Switch");
    EXPECT_EQ(coreElectricalStandIn("Switches/Wall Mounted/Three Way"), "Three Way Switch");
    EXPECT_EQ(coreElectricalStandIn("Mushroom"), "");
    ReportWatch watch;
    EXPECT_EQ(findLegacyLibraryElement("Lighting/Nowhere/Lamp", true), nullptr);
    EXPECT_EQ(watch.count("Lighting/Nowhere/Lamp"), 1);
    // The core library's own path finds its item directly.
    const std::shared_ptr<libSymbolElement> found =
        findLegacyLibraryElement(std::string(kCoreLibraryTitle) + ":Electrical/Smoke Detector", false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getSymbol()->getName(), "Smoke Detector");
}

// Items of old files name their symbols by type codes: read into a floor,
// each takes the symbol of the library item its code names (the core
// library's stand-in for an old compatibility item), and the code goes;
// a code the libraries have no item for stays, and the user is told.
TEST_F(ElectricalDefaultLibrary, AnOldItemsTypeCodeBecomesTheLibraryItemsSymbolWhenItIsRead)
{
    openLibraries();
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    const struct {
        int32_t code;
        const char* symbol;
    } cases[] = {
        {10, "Duplex Outlet"},
        {4, "Single Pole Switch"},
        {50, "Smoke Detector"},
        {62, nullptr},
        {99, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Electrical stored(nullptr);
        stored.setLegacyType(c.code);
        memoryBufferIOStream out;
        stored.write(out);
        memoryBufferIOStream in(out.bytes());
        in.setCurrentPlan(floor);
        Electrical item(nullptr);
        ReportWatch watch;
        item.read(in);
        if (c.symbol == nullptr) {
            EXPECT_EQ(item.getSymbol(), nullptr);
            EXPECT_NE(item.getLegacyType(), Electrical::kNoLegacyType) << "the code is kept";
            // A code with a library path is told of; one without names none.
            EXPECT_EQ(watch.countCode(kMissingDefault), c.code == 62 ? 1 : 0);
            continue;
        }
        ASSERT_NE(item.getSymbol(), nullptr);
        EXPECT_EQ(item.getSymbol()->getName(), c.symbol);
        EXPECT_EQ(item.getSymbol()->getLibraryElement(), nullptr);
        EXPECT_EQ(item.getLegacyType(), Electrical::kNoLegacyType);
        EXPECT_EQ(watch.countCode(kMissingDefault), 0);
    }
}

// An item stored with a kind and no symbol takes the kind's default item
// when it is read into a floor whose defaults hold one; else it keeps the
// kind, and nothing is said.
TEST_F(ElectricalDefaultLibrary, AnItemOfAKindWithoutASymbolTakesTheKindsItemWhenItIsRead)
{
    for (const bool libraries : {true, false}) {
        SCOPED_TRACE(libraries ? "libraries open" : "no libraries");
        LibraryDatabaseManager::terminate();
        if (libraries) {
            openLibraries();
        }
        std::shared_ptr<Document> document;
        newBlankDocument(document, false);
        Electrical stored(nullptr);
        stored.setKindValue(6);
        memoryBufferIOStream out;
        stored.write(out);
        memoryBufferIOStream in(out.bytes());
        in.setCurrentPlan(document->getFloorPlan(1));
        Electrical item(nullptr);
        ReportWatch watch;
        item.read(in);
        EXPECT_EQ(watch.countCode(kMissingDefault), 0);
        if (!libraries) {
            EXPECT_EQ(item.getSymbol(), nullptr);
            EXPECT_EQ(item.getKind(), 6);
            continue;
        }
        ASSERT_NE(item.getSymbol(), nullptr);
        EXPECT_EQ(item.getSymbol()->getName(), "Three Way Switch");
        EXPECT_EQ(item.getKind(), Electrical::skNONE) << "the kind's symbol was taken";
    }
}

// The core library's light fixtures come with a lit bulb: placed in a new
// plan, the ceiling light holds it under itself and the wall light in front
// of the wall's face; the renderer puts each bulb at the fixture's height
// plus its own.
TEST_F(ElectricalDefaultLibrary, PlacedLightFixturesHoldTheirBulbsWhereTheFixtureHoldsThem)
{
    openLibraries();
    NewPlanInView made;
    const std::shared_ptr<Document>& document = made.document;
    plan* floor = made.floor;
    TovelView& view = made.view;
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 6.0, floor, 8);
    wall->setDocument(*document);
    wall->update(Wall::kUpdateInPlan);

    const struct {
        Location2 click;
        const char* symbol;
        bool onWall;
        // Where the bulb is: along the plan and its height from the fixture.
        Location2 bulb;
        double height;
    } cases[] = {
        // 12 inches deep by 6 high: 3 below it, under its middle.
        {{120, 80}, "Ceiling Light", false, {120, 80}, -3.0},
        // 6 deep on the wall's upper face (at y 3): 3 out from the face.
        {{60, 6}, "Wall Light", true, {60, 6}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        Electrical* item = placeElectrical(view, kPlaceLight, c.click, nullptr, kNoRequestedHeight);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getSymbol(), nullptr);
        EXPECT_EQ(item->getSymbol()->getName(), c.symbol);
        EXPECT_EQ(item->getAttachedWall() != nullptr, c.onWall);
        const std::vector<plight*> lights = item->getLights();
        ASSERT_EQ(lights.size(), 1u) << "the fixture's bulb";
        const plight& bulb = *lights.front();
        EXPECT_NE(bulb.getFlags() & plight::kLightOn, 0);
        EXPECT_NE(bulb.getFlags() & plight::kLightOwnedByObject, 0);
        EXPECT_NEAR(bulb.getPosition().x, c.bulb.x, 1e-6);
        EXPECT_NEAR(bulb.getPosition().y, c.bulb.y, 1e-6);
        EXPECT_NEAR(bulb.getHeight(), c.height, 1e-6);
        // Aimed as the fixture faces.
        const Electrical::PlacementFrame frame = item->getPlacementFrame();
        EXPECT_NEAR(bulb.getDirection().dx, frame.facing.dx, 1e-9);
        EXPECT_NEAR(bulb.getDirection().dy, frame.facing.dy, 1e-9);

        // The renderer's light stands at the fixture's elevation plus the
        // bulb's height.
        const std::unique_ptr<OpenglLight> alone = makeOpenglLight(bulb, nullptr, -1);
        const std::unique_ptr<OpenglLight> held = makeOpenglLight(bulb, item, 0);
        ASSERT_TRUE(alone && held);
        int16_t mount = 0;
        const double elevation = item->getCenterElevation(mount);
        EXPECT_GT(elevation, 12.0) << "off the floor";
        double moved = 0.0;
        for (size_t i = 0; i < 3; ++i) {
            moved += (held->position[i] - alone->position[i]) * (held->position[i] - alone->position[i]);
        }
        EXPECT_NEAR(std::sqrt(moved), elevation, 1e-3);
    }
}

} // namespace
