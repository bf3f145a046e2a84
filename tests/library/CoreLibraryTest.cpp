// The core library the build writes: every object of it stored under its
// folder with its kind, loaded back as the object the program places (doors
// and windows of their kinds, symbols of their sizes, plants with their
// data); written again it replaces the old file whole, and a write that
// cannot finish says so and leaves nothing half written.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlockPlacing.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cabinets/cabFaceSpec.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/FileVersions.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalPlacing.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "images/imageObj.h"
#include <wx/image.h>
#include "library/CoreLibrary.h"
#include "library/FrontFloor.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/libElement.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibraryView.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "shape/firePlaceC.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace fs = std::filesystem;

namespace {

class CoreLibrary : public testing::Test {
protected:
    CoreLibrary()
        : mRoot(testing_support::makeTempFolder("core_library")), mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
        mFolder = mRoot / "Core Libraries";
        mFile = mFolder / kCoreLibraryFileName;
    }
    ~CoreLibrary() override { LibraryDatabaseManager::terminate(); }

    fs::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
    fs::path mFolder;
    fs::path mFile;
};

// Every element of the written library, by its name.
std::map<std::string, std::shared_ptr<libObjectElement>> elementsByName(const fs::path& file)
{
    LibraryDatabase database(file.string());
    std::map<std::string, std::shared_ptr<libObjectElement>> elements;
    for (const auto& [id, name] : database.getElementNames()) {
        elements[name] = database.loadLibraryElement(id);
    }
    return elements;
}

// Each item's folder path below the top level ("Olvaro Core Library/Doors").
void collectFolders(const LibraryViewLevel& level, const std::string& path, std::map<int64_t, std::string>& into)
{
    for (const int64_t id : level.items) {
        into[id] = path;
    }
    for (const LibraryViewLevel& folder : level.folders) {
        collectFolders(folder, path.empty() ? folder.name : path + "/" + folder.name, into);
    }
}

// A first floor in the document, shown by the view.
plan* viewOfNewFloor(Document& document, TovelView& view)
{
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    view.setBasePlanPtr(floor);
    view.setDocument(&document);
    return floor;
}

TEST_F(CoreLibrary, HoldsTheProgramsObjectsEachUnderItsFolderAsTheObjectItPlaces)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    ASSERT_TRUE(fs::exists(mFile));
    EXPECT_FALSE(fs::exists(mFolder / (std::string(kCoreLibraryFileName) + ".new")));

    const std::vector<CoreLibraryEntry> contents = coreLibraryContents();
    std::set<int> kinds;
    for (const CoreLibraryEntry& entry : contents) {
        kinds.insert(entry.kind);
    }
    // Fixtures, furnishings, electrical items, windows, doorways, doors,
    // materials, outdoor fixtures and furnishings, blocks (cabinets and a
    // fireplace), plants.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 7, 8, 16, 17, 19, 21}));

    LibraryDatabase database(mFile.string());
    EXPECT_EQ(database.getCategoryId(), CoreCategory);
    EXPECT_TRUE(database.isLocked());
    ASSERT_EQ(database.getElementCount(), static_cast<int>(contents.size()));
    std::unique_ptr<LibraryView> view = database.loadLibraryView(1);
    ASSERT_NE(view, nullptr);
    const LibraryViewLevel top = getViewLevels(*view);
    ASSERT_EQ(top.folders.size(), 1u) << "one top folder: the library";
    EXPECT_EQ(top.folders.front().name, kCoreLibraryTitle);
    EXPECT_TRUE(top.items.empty());
    std::map<int64_t, std::string> folders;
    collectFolders(top, "", folders);
    EXPECT_EQ(folders.size(), contents.size()) << "every item is filed once";

    // The doors are of their own kinds; every window type once.
    const std::map<std::string, int> doorKinds = {
        {"Hinged Door", door::kKindHinged},   {"Double Hinged Door", door::kKindDoubleHinged},
        {"Sliding Door", door::kKindSliding}, {"Pocket Door", door::kKindPocket},
        {"Bifold Door", door::kKindBifold},   {"Garage Door", door::kKindGarage},
        {"Doorway", door::kKindDoorway},
    };
    std::set<int> windowTypes;
    int windows = 0;
    int materials = 0;
    int electrical = 0;
    int blocks = 0;
    const std::map<int64_t, std::string> names = database.getElementNames();
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(name);
        const auto entry = std::find_if(contents.begin(), contents.end(),
                                        [&name = name](const CoreLibraryEntry& e) { return e.name == name; });
        ASSERT_NE(entry, contents.end());
        EXPECT_EQ(folders[id], std::string(kCoreLibraryTitle) + "/" + entry->folder);
        std::shared_ptr<libObjectElement> element = database.loadLibraryElement(id);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getKind(), entry->kind);
        EXPECT_FALSE(element->isMetric());
        lobject* object = element->getObject().get();
        ASSERT_NE(object, nullptr);
        switch (entry->kind) {
        case 4:
        case 7: {
            const auto* made = dynamic_cast<const door*>(object);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getDoorKind(), doorKinds.at(name));
            EXPECT_EQ(made->getWall(), nullptr) << "taken out of the wall it was made in";
            EXPECT_GE(made->getWidth(), 30.0);
            break;
        }
        case 3: {
            const auto* made = dynamic_cast<const nwindow*>(object);
            ASSERT_NE(made, nullptr);
            EXPECT_NE(made->getOwnWindowType(), 0);
            windowTypes.insert(made->getOwnWindowType());
            ++windows;
            break;
        }
        case 21: {
            const auto* plant = dynamic_cast<const plantImage*>(object);
            ASSERT_NE(plant, nullptr);
            EXPECT_EQ(plant->getCommonName(), name);
            EXPECT_FALSE(plant->getScientificName().empty());
            EXPECT_GT(plant->getMatureHeight(), 0.0);
            EXPECT_GT(plant->getHeight(), 0);
            const PlantDataRecord data = database.loadPlantDataRecord(id);
            EXPECT_TRUE(data.present) << "found by the plant search";
            EXPECT_NE(data.plantType, 0);
            break;
        }
        case 8: {
            const auto* material = dynamic_cast<const matDesc*>(object);
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->getName(), name);
            ++materials;
            break;
        }
        case 19: {
            const auto* made = dynamic_cast<const cabinet*>(object);
            ASSERT_NE(made, nullptr);
            EXPECT_GT(made->getWidth(), 0);
            EXPECT_GT(made->getTopHeight(), made->getBottomHeight());
            ++blocks;
            break;
        }
        case 2: {
            // Each says where it goes (floor 0x4, ceiling 0x8, wall 0x10),
            // as the electrical tool asks.
            const auto* symbol = dynamic_cast<const baseSymbol*>(object);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->getSymbolKind(), 2);
            EXPECT_NE(symbol->getSymbolFlags() & 0x1c, 0u);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GT(symbol->getDimension(axis), 0.5) << axis;
            }
            ++electrical;
            break;
        }
        default: {
            const auto* symbol = dynamic_cast<const baseSymbol*>(object);
            ASSERT_NE(symbol, nullptr);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GT(symbol->getDimension(axis), 10.0) << axis;
            }
            EXPECT_EQ(symbol->getSymbolKind(), entry->kind);
        }
        }
    }
    EXPECT_EQ(windows, 15);
    EXPECT_GT(materials, 10);
    EXPECT_GE(electrical, 6);
    EXPECT_EQ(blocks, 4);
    EXPECT_EQ(windowTypes.size(), 15u) << "each window type once";
}

TEST_F(CoreLibrary, ADoorAndAWindowOfTheLibraryGoIntoAWallAsTheyWereStoredAtTheirRealSize)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    ASSERT_TRUE(elements["Double Hinged Door"] && elements["Double Casement Window"]);

    // The library measures in inches; a plan in centimetres takes its doors
    // and windows at their real size.
    const struct {
        bool metric;
        double factor;
    } cases[] = {{false, 1.0}, {true, 2.5}};
    const testing_support::PickDistanceGuard pickDistance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric ? "metric plan" : "imperial plan");
        const UnitSystemGuard units(c.metric);
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(1);
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240 * c.factor, 0)), {}, {}, 6.0 * c.factor, floor,
                           8);
        wall->initForPlan(floor, floor);
        const auto* doorElement = dynamic_cast<const libSymbolElement*>(elements["Double Hinged Door"].get());
        const auto* windowElement = dynamic_cast<const libSymbolElement*>(elements["Double Casement Window"].get());
        ASSERT_TRUE(doorElement != nullptr && windowElement != nullptr);
        // The placing commands of library doors and windows.
        opening* placedDoor = placeLibraryOpeningOnFloor(*floor, Location2(60 * c.factor, 0), 526, *doorElement,
                                                         Wall::kNoClickElevation, false);
        ASSERT_NE(placedDoor, nullptr);
        const auto* doubleDoor = dynamic_cast<const door*>(placedDoor);
        ASSERT_NE(doubleDoor, nullptr);
        EXPECT_EQ(doubleDoor->getDoorKind(), door::kKindDoubleHinged);
        EXPECT_DOUBLE_EQ(doubleDoor->getWidth(), 60.0 * c.factor);
        EXPECT_EQ(doubleDoor->getWall(), wall);
        opening* placedWindow = placeLibraryOpeningOnFloor(*floor, Location2(180 * c.factor, 0), 522, *windowElement,
                                                           Wall::kNoClickElevation, false);
        ASSERT_NE(placedWindow, nullptr);
        const auto* casement = dynamic_cast<const nwindow*>(placedWindow);
        ASSERT_NE(casement, nullptr);
        EXPECT_EQ(casement->getOwnWindowType(), 11);
        EXPECT_DOUBLE_EQ(casement->getWidth(), 48.0 * c.factor);
    }
}

// The library's electrical items placed as the browser's electrical command
// places them: an outlet and a switch clicked by a wall go onto it, a ceiling
// light clicked in the room hangs from the ceiling, and a switch clicked away
// from every wall is refused with a word to the user.
TEST_F(CoreLibrary, ItsElectricalItemsGoOntoAWallOrTheCeilingWhereTheyAreClicked)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    const UnitSystemGuard units(false);
    const testing_support::PickDistanceGuard pickDistance;
    Document document;
    TovelView view;
    plan* floor = viewOfNewFloor(document, view);
    // A room of four walls round a 240 by 160 rectangle.
    const Location2 corners[] = {{0, 0}, {240, 0}, {240, 160}, {0, 160}};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, floor, 8);
        wall->setDocument(document);
        walls.push_back(wall);
    }
    for (Wall* wall : walls) {
        wall->update(Wall::kUpdateInPlan);
    }
    floor->rebuildRooms(kVersionNewest);
    const struct {
        const char* name;
        Location2 click;
        bool placed;
        bool onWall;
    } cases[] = {
        {"Duplex Outlet", {100, 5}, true, true},
        {"Single Pole Switch", {236, 80}, true, true},
        {"Ceiling Light", {120, 80}, true, false},
        {"Three Way Switch", {120, 80}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* element = dynamic_cast<const libSymbolElement*>(elements[c.name].get());
        ASSERT_NE(element, nullptr);
        testing_support::ReportWatch watch;
        Electrical* item = placeElectrical(view, kPlaceLibraryElectrical, c.click, element, kNoRequestedHeight);
        ASSERT_EQ(item != nullptr, c.placed);
        if (item == nullptr) {
            EXPECT_FALSE(watch.added().empty()) << "the user is told why nothing was placed";
            continue;
        }
        ASSERT_NE(item->getSymbol(), nullptr);
        EXPECT_EQ(item->getSymbol()->getName(), c.name);
        EXPECT_EQ(item->getAttachedWall() != nullptr, c.onWall);
    }
}

// The library's cabinets and fireplace placed as the browser places a block:
// each stands in the floor's cabinet list at the point, backed against the
// wall clicked by, of its kind, at the sizes and heights the cabinet tools
// give a new plan of the same units (the library measures in inches, and a
// plan in centimetres takes them at their real size).
TEST_F(CoreLibrary, ItsCabinetsAndFireplaceStandAgainstTheWallClickedByAtTheToolsSizes)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    const struct {
        const char* name;
        uint8_t kind;
        bool fireplace;
    } items[] = {
        {"Base Cabinet", cabinet::kBase, false},
        {"Wall Cabinet", cabinet::kWall, false},
        {"Full Height Cabinet", cabinet::kFullHeight, false},
        {"Fireplace", cabinet::kBase, true},
    };
    const testing_support::PickDistanceGuard pickDistance;
    for (const double factor : {1.0, 2.5}) {
        SCOPED_TRACE(factor == 1.0 ? "imperial plan" : "metric plan");
        const UnitSystemGuard units(factor != 1.0);
        Document document;
        TovelView view;
        plan* floor = viewOfNewFloor(document, view);
        // A wall along y = 0, 6 in thick: its face at y = 3 in.
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(480 * factor, 0)), {}, {}, 6.0 * factor, floor, 8);
        wall->initForPlan(floor, floor);
        double x = 60.0;
        for (const auto& item : items) {
            SCOPED_TRACE(item.name);
            const auto* element = dynamic_cast<const libSymbolElement*>(elements[item.name].get());
            ASSERT_NE(element, nullptr);
            testing_support::ReportWatch watch;
            const Location2 click(x * factor, 4.5 * factor);
            cabinet* made = placeLibraryArchitecturalBlock(view, click, kPlaceArchitecturalBlockCommand, *element);
            x += 100.0;
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(watch.added().empty());
            ASSERT_GE(made->getSequenceNumber(), 0);
            EXPECT_EQ(floor->getCabinets().getAt(made->getSequenceNumber()), made);
            EXPECT_EQ(made->getKind(), item.kind);
            EXPECT_EQ(dynamic_cast<firePlaceC*>(made) != nullptr, item.fireplace);
            EXPECT_NEAR(made->getInsertPoint().y, 3.0 * factor, 0.05 * factor) << "backed against the wall";
            EXPECT_NEAR(made->getInsertPoint().x, click.x, 0.05 * factor);
            if (item.fireplace) {
                EXPECT_NEAR(made->getWidth() / double(gLengthSubdivisions), 48.0 * factor, 0.01);
                // The fireplace's own sizes, which its drawing, its faces and
                // a plan read again take, are those of the cabinet it is.
                const auto* fire = dynamic_cast<const firePlaceC*>(made);
                ASSERT_NE(fire, nullptr);
                const firePlace& sizes = fire->getFirePlace();
                EXPECT_EQ(double(sizes.mWidth), 48.0 * factor);
                EXPECT_EQ(made->getWidth(), sizes.mWidth * gLengthSubdivisions);
                EXPECT_NEAR(made->getDepthLine().getLength(), sizes.getTotalDepth(), 0.001);
                EXPECT_EQ(double(sizes.mFireboxDepth), 18.0 * factor);
                EXPECT_EQ(made->getTopHeight() - made->getBottomHeight(), sizes.mHeight * gLengthSubdivisions);
                continue;
            }
            const cabinet tool(item.kind, document.getGenInfo());
            EXPECT_EQ(made->getWidth(), tool.getWidth());
            EXPECT_EQ(made->getTopHeight(), tool.getTopHeight());
            EXPECT_EQ(made->getBottomHeight(), tool.getBottomHeight());
            EXPECT_NEAR(made->getDepthLine().getLength(), tool.getDepthLine().getLength(), 0.05 * factor);
        }
    }
}

// The thumbnail an element draws into a cell of an off-screen picture with
// a white ground, the view in front: the box of its ink and the count of
// pixels inked (all zero when nothing was drawn).
struct CellInk {
    IntRect box{};
    int pixels = 0;
    // Row by row, whether each pixel of the cell is inked.
    int width = 0;
    std::vector<bool> inked;
    bool at(int x, int y) const { return inked[size_t(y) * size_t(width) + size_t(x)]; }
};

CellInk drawnThumbnail(const libElement& element, TovelView& view, int width, int height)
{
    constexpr uint32_t kGround = 0x00FFFFFF;
    auto bitmap = std::make_shared<host::Bitmap>(width, height);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kGround);
    {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(&view, holder);
        context.setTransform(devTrans());
        library_thumbnails::drawThumbnail(element, context, IntRect{0, 0, width, height}, false, 0);
    }
    CellInk ink;
    ink.box = IntRect{width, height, 0, 0};
    ink.width = width;
    ink.inked.assign(size_t(width) * size_t(height), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (bitmap->pixels[size_t(y) * size_t(width) + size_t(x)] != kGround) {
                ink.inked[size_t(y) * size_t(width) + size_t(x)] = true;
                ++ink.pixels;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
        }
    }
    if (ink.pixels == 0) {
        ink.box = IntRect{};
    }
    return ink;
}

TEST_F(CoreLibrary, ItsCabinetsShowTheirFrontsInTheirThumbnailsAsTallAsTheyAre)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    library_test::FrontFloor front;
    TovelView& view = front.view;
    constexpr int kCell = 120;
    for (const char* name : {"Base Cabinet", "Wall Cabinet", "Full Height Cabinet", "Fireplace"}) {
        SCOPED_TRACE(name);
        const auto* element = dynamic_cast<const libSymbolElement*>(elements[name].get());
        ASSERT_NE(element, nullptr);
        const auto* stored = dynamic_cast<const cabinet*>(element->getObject().get());
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(element->getPlotLines(), nullptr) << "the library keeps no drawing of it";
        testing_support::ReportWatch watch;
        const CellInk ink = drawnThumbnail(*element, view, kCell, kCell);
        EXPECT_TRUE(watch.added().empty()) << "drawing it reported an error";
        ASSERT_GT(ink.pixels, 0) << "the cell stays blank";
        const int wide = ink.box.right - ink.box.left;
        const int high = ink.box.bottom - ink.box.top;
        // Fitted into the cell, 5 pixels free round it, at its own shape:
        // the front as wide and as high as the cabinet is.
        EXPECT_GE(ink.box.left, 4);
        EXPECT_GE(ink.box.top, 4);
        EXPECT_LE(ink.box.right, kCell - 4);
        EXPECT_LE(ink.box.bottom, kCell - 4);
        EXPECT_GE(std::max(wide, high), kCell - 12) << "not fitted to the cell";
        const double shape = double(stored->getTopHeight() - stored->getBottomHeight()) / double(stored->getWidth());
        EXPECT_NEAR(double(high) / double(wide), shape, shape * 0.15) << wide << " x " << high;
        // More than its outline: the lines of its front inside it.
        EXPECT_GT(ink.pixels, 2 * (wide + high) + 40);
    }
}

// Seen from its front, the fireplace shows its mouth: the lintel across
// the mouth's width at the mouth's height and a jamb down either side, where
// its sizes put them in the drawing. Seen from behind, or with its faces
// turned into its masonry, it would be a plain outline.
TEST_F(CoreLibrary, ItsFireplacesThumbnailShowsTheMouthInItsFront)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    const auto* element = dynamic_cast<const libSymbolElement*>(elements["Fireplace"].get());
    ASSERT_NE(element, nullptr);
    const auto* stored = dynamic_cast<const firePlaceC*>(element->getObject().get());
    ASSERT_NE(stored, nullptr);
    const firePlace& sizes = stored->getFirePlace();
    ASSERT_EQ(sizes.mNoFirebox, 0);
    // The drawing spans the body's width and height.
    ASSERT_LE(sizes.mHearthWidth, sizes.mWidth);
    library_test::FrontFloor front;
    constexpr int kCell = 120;
    const CellInk ink = drawnThumbnail(*element, front.view, kCell, kCell);
    ASSERT_GT(ink.pixels, 0);
    const double wide = ink.box.right - ink.box.left;
    const double high = ink.box.bottom - ink.box.top;
    const auto column = [&](double across) { return ink.box.left + int(std::lround(across / sizes.mWidth * wide)); };
    const auto row = [&](double up) { return ink.box.bottom - 1 - int(std::lround(up / sizes.mHeight * high)); };
    const double mouthLeft = (sizes.mWidth - sizes.mFireboxWidth) / 2.0 + sizes.mFireboxOffset;
    const int left = column(mouthLeft);
    const int right = column(mouthLeft + sizes.mFireboxWidth);
    const int lintel = row(sizes.mHearthHeight + sizes.mFireboxHeight);
    const int sill = row(sizes.mHearthHeight);
    ASSERT_GT(right - left, 10);
    ASSERT_GT(sill - lintel, 10);
    // Ink within a pixel of the place, across or along the line.
    const auto nearRow = [&](int x, int y) { return ink.at(x, y - 1) || ink.at(x, y) || ink.at(x, y + 1); };
    const auto nearColumn = [&](int x, int y) { return ink.at(x - 1, y) || ink.at(x, y) || ink.at(x + 1, y); };
    int lintelInked = 0;
    for (int x = left + 2; x <= right - 2; ++x) {
        lintelInked += nearRow(x, lintel) ? 1 : 0;
    }
    EXPECT_GE(lintelInked, (right - left - 3) * 9 / 10) << "no lintel over the mouth";
    for (const int jamb : {left, right}) {
        int jambInked = 0;
        for (int y = lintel + 2; y <= sill - 2; ++y) {
            jambInked += nearColumn(jamb, y) ? 1 : 0;
        }
        EXPECT_GE(jambInked, (sill - lintel - 3) * 9 / 10) << "no jamb at column " << jamb;
    }
}

TEST_F(CoreLibrary, ItsPlantsStandAsPicturesOfThemselvesWithClearGroundAroundThem)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    int plants = 0;
    for (const auto& [name, element] : elementsByName(mFile)) {
        const auto* plant = dynamic_cast<const plantImage*>(element->getObject().get());
        if (plant == nullptr) {
            continue;
        }
        SCOPED_TRACE(name);
        ++plants;
        const fs::path path(plant->getImagePath());
        EXPECT_EQ(path.filename().string(), name + ".png");
        EXPECT_EQ(path.parent_path().filename().string(), "Plants");
        imageObj picture;
        ASSERT_TRUE(picture.loadFromPath(path.string())) << path;
        const wxImage& pixels = picture.getWxImage();
        ASSERT_TRUE(pixels.HasAlpha() || pixels.HasMask());
        const int w = pixels.GetWidth();
        const int h = pixels.GetHeight();
        // As wide for its height as the plant stands.
        EXPECT_NEAR(double(w) / h, plant->getWidthToHeightRatio(), 0.01);
        // Clear round the plant, so that 3D views show what stands behind.
        EXPECT_TRUE(pixels.IsTransparent(0, 0));
        EXPECT_TRUE(pixels.IsTransparent(w - 1, 0));
        int solid = 0;
        int leafy = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (pixels.IsTransparent(x, y)) {
                    continue;
                }
                ++solid;
                leafy += pixels.GetGreen(x, y) > pixels.GetRed(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(solid, w * h / 4) << "too little of a plant";
        EXPECT_LT(solid, w * h * 9 / 10) << "no ground round it";
        EXPECT_GT(leafy, solid / 3) << "not green";
    }
    EXPECT_EQ(plants, 10);
}

TEST_F(CoreLibrary, ItsItemsWithoutAShapeKeepNoEmptyDrawing)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    // Fixtures, furniture and electrical items are sized boxes with no mesh,
    // drawn while the generator's plan is the front view: what they would
    // keep is a drawing of no lines.
    for (const char* name : {"Kitchen Sink", "Refrigerator", "Queen Bed", "Sofa", "Duplex Outlet", "Ceiling Light"}) {
        SCOPED_TRACE(name);
        const auto* element = dynamic_cast<const libSymbolElement*>(elements[name].get());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getPlotLines(), nullptr) << "an empty drawing was kept";
    }
}

TEST_F(CoreLibrary, EveryItemsCellDrawsWithoutAnInternalErrorAndOneWithoutADrawingShowsItsLabelAlone)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    ASSERT_FALSE(elements.empty());
    library_test::FrontFloor front;
    TovelView& view = front.view;
    getPrefMgr().setInt(library_browser::kAttributesPreference, library_browser::kShowItemLabels);
    constexpr int kCell = 120;
    constexpr uint32_t kGround = 0x00FFFFFF;
    int labelsAlone = 0;
    for (const auto& [name, element] : elements) {
        SCOPED_TRACE(name);
        ASSERT_NE(element, nullptr);
        auto bitmap = std::make_shared<host::Bitmap>(kCell, kCell);
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kGround);
        testing_support::ReportWatch watch(true);
        {
            auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
            windContext context(&view, holder);
            context.setTransform(devTrans());
            library_thumbnails::drawThumbnail(*element, context, IntRect{0, 0, kCell, kCell}, true, 0);
        }
        EXPECT_TRUE(watch.added().empty()) << "drawing its cell reported " << watch.added().front().text;
        const auto* symbol = dynamic_cast<const libSymbolElement*>(element.get());
        if (symbol == nullptr || symbol->getPlotLines() != nullptr || symbol->getKind() == 2 ||
            dynamic_cast<const ArchitecturalBlock*>(symbol->getObject().get()) != nullptr) {
            continue;
        }
        // Without a drawing: the name at the foot of the cell, nothing above.
        ++labelsAlone;
        int labelTop = kCell;
        {
            auto probe = std::make_shared<host::Bitmap>(kCell, kCell);
            auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(probe));
            windContext context(&view, holder);
            library_thumbnails::drawLabel(*element, context, 0, 0, kCell, kCell, labelTop);
        }
        ASSERT_LT(labelTop, kCell);
        int above = 0;
        int below = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                if (bitmap->pixels[size_t(y) * kCell + size_t(x)] != kGround) {
                    (y < labelTop ? above : below) += 1;
                }
            }
        }
        EXPECT_EQ(above, 0) << "something drawn above the label";
        EXPECT_GT(below, 20) << "no label";
    }
    // The fixtures, furniture and outdoor items among them.
    EXPECT_GE(labelsAlone, 20);
}

TEST_F(CoreLibrary, ItsItemsWithoutAShapeArePlacedWithoutAnInternalError)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    Document document;
    TovelView view;
    plan* floor = viewOfNewFloor(document, view);
    // Placed as the browser places a fixture or a piece of furniture: a
    // copy of its symbol joins the plan.
    for (const char* name : {"Bathtub", "Kitchen Sink", "Refrigerator", "Queen Bed", "Sofa"}) {
        SCOPED_TRACE(name);
        const auto* element = dynamic_cast<const libSymbolElement*>(elements[name].get());
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->getSymbol(), nullptr);
        ASSERT_EQ(element->getMesh(), nullptr) << "the item has a shape now: the case is gone";
        testing_support::ReportWatch watch(true);
        std::unique_ptr<SymbolObject> placed(
            SymbolObject::createAt(&view, floor, Location2(60, 80), *element->getSymbol()));
        ASSERT_NE(placed, nullptr);
        ASSERT_NE(placed->getLinkedSymbol(), nullptr);
        EXPECT_EQ(placed->getLinkedSymbol()->getName(), name);
        EXPECT_TRUE(watch.added().empty()) << "placing it reported " << watch.added().front().text;
    }
    // A symbol that names a mesh its plan does not hold has lost its shape:
    // that is still told.
    baseSymbol lost(&document);
    lost.setName("Lost");
    lost.setStoreIndices(-1, 7);
    testing_support::ReportWatch watch(true);
    const std::unique_ptr<baseSymbol> copy(lost.clone(true, &document));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(watch.count("314007851"), 1);
}

TEST_F(CoreLibrary, WrittenAgainItReplacesTheOldFileWhole)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    // A file left by a write that was stopped is no part of the new one.
    testing_support::writeFile(mFolder / (std::string(kCoreLibraryFileName) + ".new"), "stopped half way");
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    LibraryDatabase database(mFile.string());
    EXPECT_EQ(database.getElementCount(), static_cast<int>(coreLibraryContents().size()));
    EXPECT_FALSE(fs::exists(mFolder / (std::string(kCoreLibraryFileName) + ".new")));
}

TEST_F(CoreLibrary, AWriteThatCannotFinishSaysWhyAndLeavesNothingHalfWritten)
{
    // No folder can be made where a file lies.
    testing_support::writeFile(mRoot / "a file", "x");
    const std::string noFolder = writeCoreLibrary((mRoot / "a file" / "Core Libraries").string());
    EXPECT_NE(noFolder.find("could not be made"), std::string::npos) << noFolder;

    // An unfinished file that cannot be cleared away stops the write.
    const fs::path partial = mFolder / (std::string(kCoreLibraryFileName) + ".new");
    fs::create_directories(partial / "kept");
    const std::string noClearing = writeCoreLibrary(mFolder.string());
    EXPECT_NE(noClearing.find("could not be removed"), std::string::npos) << noClearing;
    EXPECT_FALSE(fs::exists(mFile));
    fs::remove_all(partial);

    // The finished file cannot take the place of a folder of that name.
    fs::create_directories(mFile / "kept");
    const std::string noMove = writeCoreLibrary(mFolder.string());
    EXPECT_NE(noMove.find("could not be moved"), std::string::npos) << noMove;
    EXPECT_TRUE(fs::is_directory(mFile / "kept"));
    EXPECT_FALSE(fs::exists(mFolder / (std::string(kCoreLibraryFileName) + ".new")));
}

TEST_F(CoreLibrary, ReadByTheBrowserTheUsersCopyStaysAsItWasInstalled)
{
    // The user's copy follows a newer installation only while its bytes are
    // those installed: opening and reading it must not change them.
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    const fs::path copy = fs::path(getCoreLibrariesFolder()) / kCoreLibraryFileName;
    fs::create_directories(copy.parent_path());
    fs::copy_file(mFile, copy, fs::copy_options::overwrite_existing);
    const std::string installed = testing_support::readFile(mFile);
    {
        LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
        LibraryDatabase* database = manager.getDatabase(copy.string());
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->getCategoryId(), CoreCategory);
        EXPECT_FALSE(database->getElementNames().empty());
        ASSERT_NE(database->loadLibraryView(1), nullptr);
        LibraryDatabaseManager::terminate();
    }
    EXPECT_EQ(testing_support::readFile(copy), installed);
    EXPECT_FALSE(fs::exists(copy.string() + "-journal"));
}

} // namespace

namespace {

// A library path names an item by the folders the browser shows: with the
// library's name, without it, or the folders alone; a wrong library, folder
// or name finds nothing.
TEST_F(CoreLibrary, ALibraryPathFindsTheItemInItsFolder)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    const fs::path copy = fs::path(getCoreLibrariesFolder()) / kCoreLibraryFileName;
    fs::create_directories(copy.parent_path());
    fs::copy_file(mFile, copy, fs::copy_options::overwrite_existing);
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    const std::string library = kCoreLibraryTitle;
    const struct {
        std::string path;
        const char* name;
    } cases[] = {
        {library + ":Electrical/Ceiling Light", "Ceiling Light"},
        {":Electrical/Ceiling Light", "Ceiling Light"},
        {"Electrical/Ceiling Light", "Ceiling Light"},
        {library + ":Plants/Trees/River Birch", "River Birch"},
        {library + ":Plants/River Birch", nullptr},
        {"Other Library:Electrical/Ceiling Light", nullptr},
        {library + ":Fixtures/Ceiling Light", nullptr},
        {library + ":Electrical/Ceiling Lamp", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LibraryObjectReference found = manager.findByPath(c.path);
        ASSERT_EQ(found.id.has_value(), c.name != nullptr);
        if (c.name == nullptr) {
            continue;
        }
        EXPECT_EQ(found.databasePath, copy.string());
        LibraryDatabase* database = manager.getDatabase(found.databasePath);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->getElementName(*found.id), c.name);
    }
}

} // namespace

namespace {

// A labelled cell of the browser drawn for the element, the view in front:
// the ink above its label (box and count) and the ink of the label's rows.
struct LabelledCellInk {
    CellInk picture;
    int label = 0;
};

LabelledCellInk drawnLabelledCell(const libElement& element, TovelView& view, int size)
{
    constexpr uint32_t kGround = 0x00FFFFFF;
    auto bitmap = std::make_shared<host::Bitmap>(size, size);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kGround);
    int labelTop = size;
    {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(&view, holder);
        context.setTransform(devTrans());
        library_thumbnails::drawThumbnail(element, context, IntRect{0, 0, size, size}, true, 0);
        auto probe = std::make_shared<host::Bitmap>(size, size);
        windContext measure(&view, std::make_shared<host::DCHolder>(std::make_unique<host::Device>(probe)));
        library_thumbnails::drawLabel(element, measure, 0, 0, size, size, labelTop);
    }
    LabelledCellInk ink;
    ink.picture.box = IntRect{size, size, 0, 0};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (bitmap->pixels[size_t(y) * size_t(size) + size_t(x)] == kGround) {
                continue;
            }
            if (y >= labelTop) {
                ++ink.label;
                continue;
            }
            CellInk& above = ink.picture;
            ++above.pixels;
            above.box.left = std::min(above.box.left, x);
            above.box.top = std::min(above.box.top, y);
            above.box.right = std::max(above.box.right, x + 1);
            above.box.bottom = std::max(above.box.bottom, y + 1);
        }
    }
    if (ink.picture.pixels == 0) {
        ink.picture.box = IntRect{0, labelTop, 0, labelTop};
    }
    return ink;
}

// The library's doors, doorway and windows show their exterior elevation
// above their label: drawn inside the cell, as tall for their width as the
// opening is (its trim round it), with lines inside the outline.
TEST_F(CoreLibrary, ItsDoorsAndWindowsShowTheirElevationAboveTheirLabel)
{
    ASSERT_EQ(writeCoreLibrary(mFolder.string()), "");
    std::map<std::string, std::shared_ptr<libObjectElement>> elements = elementsByName(mFile);
    library_test::FrontFloor front;
    getPrefMgr().setInt(library_browser::kAttributesPreference, library_browser::kShowItemLabels);
    constexpr int kCell = 120;
    for (const char* name : {"Hinged Door", "Double Hinged Door", "Doorway", "Double Hung Window", "Triple Casement Window"}) {
        SCOPED_TRACE(name);
        const auto* element = dynamic_cast<const libSymbolElement*>(elements[name].get());
        ASSERT_NE(element, nullptr);
        const auto* stored = dynamic_cast<const opening*>(element->getObject().get());
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(element->getPlotLines(), nullptr) << "the library keeps no drawing of it";
        testing_support::ReportWatch watch(true);
        const LabelledCellInk ink = drawnLabelledCell(*element, front.view, kCell);
        EXPECT_TRUE(watch.added().empty()) << "drawing its cell reported " << watch.added().front().text;
        EXPECT_GT(ink.label, 20) << "no label";
        ASSERT_GT(ink.picture.pixels, 0) << "nothing above the label";
        const IntRect& box = ink.picture.box;
        const int wide = box.right - box.left;
        const int high = box.bottom - box.top;
        EXPECT_GE(box.left, 4);
        EXPECT_GE(box.top, 4);
        EXPECT_LE(box.right, kCell - 4);
        const double shape = (stored->getTopHeight() - stored->getBottomHeight()) * gFineIncrement / stored->getWidth();
        EXPECT_NEAR(double(high) / double(wide), shape, shape * 0.3) << wide << " x " << high;
        EXPECT_GT(ink.picture.pixels, 2 * (wide + high) + 40) << "its outline alone";
    }
}

} // namespace
