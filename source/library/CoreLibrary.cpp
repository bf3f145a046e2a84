#include "library/CoreLibrary.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryGenerator.h"
#include "library/LibraryView.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "materials/matDesc.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "shell/AppPaths.h"
#include "shell/ProgressShow.h"
#include "shell/fileString.h"
#include "shell/TovelView.h"
#include "shape/firePlaceC.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// Library kinds (the browser's categories of objects).
constexpr int kCoreFixtureKind = 0;
constexpr int kCoreFurnishingKind = 1;
constexpr int kCoreElectricalKind = 2;
constexpr int kCoreWindowKind = 3;
constexpr int kCoreDoorwayKind = 4;
constexpr int kCoreDoorKind = 7;
constexpr int kCoreExteriorFixtureKind = 16;
constexpr int kCoreExteriorFurnishingKind = 17;
constexpr int kCorePlantKind = 21;
// Cabinets and free-standing fireplaces are kept as blocks: the block
// placing command puts any library cabinet against the wall or cabinet
// clicked by, where a cabinet module has no placing command of its own.
constexpr int kCoreBlockKind = 19;
constexpr int kCoreMaterialKind = 8;

// The placing commands of the door and window tools.
constexpr int32_t kHingedDoorTool = 335;
constexpr int32_t kSlidingDoorTool = 336;
constexpr int32_t kPocketDoorTool = 337;
constexpr int32_t kBifoldDoorTool = 338;
constexpr int32_t kGarageDoorTool = 339;
constexpr int32_t kWindowTool = 341;
constexpr int32_t kDoorwayTool = 20051;

// Plan symbols of plant pictures and the plant type bits.
constexpr int32_t kTreeSymbol = 0;
constexpr int32_t kShrubSymbol = 2;
constexpr int32_t kFlowerSymbol = 3;
constexpr int32_t kPlantSymbol = 8;
constexpr int kAnnual = 0;
constexpr int kBulb = 1;
constexpr int kCactus = 2;
constexpr int kPerennial = 3;
constexpr int kShrub = 4;
constexpr int kTree = 5;

// Sizes are in inches: the library is imperial, and a plan in metric units
// converts what it places.
struct OpeningSpec {
    const char* name;
    const char* folder;
    int kind;
    int32_t tool;
    double width;
    int32_t windowType;  // windows only
    int32_t leaves;      // hinged doors: 1 or 2
};

const OpeningSpec kOpenings[] = {
    {"Hinged Door", "Doors", kCoreDoorKind, kHingedDoorTool, 36.0, 0, 1},
    {"Double Hinged Door", "Doors", kCoreDoorKind, kHingedDoorTool, 60.0, 0, 2},
    {"Sliding Door", "Doors", kCoreDoorKind, kSlidingDoorTool, 72.0, 0, 1},
    {"Pocket Door", "Doors", kCoreDoorKind, kPocketDoorTool, 30.0, 0, 1},
    {"Bifold Door", "Doors", kCoreDoorKind, kBifoldDoorTool, 48.0, 0, 1},
    {"Garage Door", "Doors", kCoreDoorKind, kGarageDoorTool, 96.0, 0, 1},
    {"Doorway", "Doorways", kCoreDoorwayKind, kDoorwayTool, 36.0, 0, 1},
    {"Fixed Glass Window", "Windows", kCoreWindowKind, kWindowTool, 36.0, 4, 0},
    {"Single Hung Window", "Windows", kCoreWindowKind, kWindowTool, 36.0, 6, 0},
    {"Double Hung Window", "Windows", kCoreWindowKind, kWindowTool, 36.0, 7, 0},
    {"Single Casement Window", "Windows", kCoreWindowKind, kWindowTool, 24.0, 10, 0},
    {"Double Casement Window", "Windows", kCoreWindowKind, kWindowTool, 48.0, 11, 0},
    {"Triple Casement Window", "Windows", kCoreWindowKind, kWindowTool, 72.0, 12, 0},
    {"Left Sliding Window", "Windows", kCoreWindowKind, kWindowTool, 48.0, 16, 0},
    {"Right Sliding Window", "Windows", kCoreWindowKind, kWindowTool, 48.0, 17, 0},
    {"Triple Sliding Window", "Windows", kCoreWindowKind, kWindowTool, 72.0, 18, 0},
    {"Single Awning Window", "Windows", kCoreWindowKind, kWindowTool, 36.0, 22, 0},
    {"Double Awning Window", "Windows", kCoreWindowKind, kWindowTool, 60.0, 23, 0},
    {"Triple Awning Window", "Windows", kCoreWindowKind, kWindowTool, 84.0, 24, 0},
    {"Single Hopper Window", "Windows", kCoreWindowKind, kWindowTool, 36.0, 28, 0},
    {"Double Hopper Window", "Windows", kCoreWindowKind, kWindowTool, 60.0, 29, 0},
    {"Triple Hopper Window", "Windows", kCoreWindowKind, kWindowTool, 84.0, 30, 0},
};

struct SymbolSpec {
    const char* name;
    const char* folder;
    int kind;
    double width;
    double depth;
    double height;
    // Where an electrical item goes (on the floor, the ceiling or a wall)
    // and what it is (a switch, an outlet, a light).
    uint32_t placement = 0;
    // The height an item of it is placed at above the floor, when it is
    // neither an outlet nor a switch (those take the plan's heights).
    double mountHeight = 0.0;
};

// The placements of electrical items.
constexpr uint32_t kOnFloor = 0x4;
constexpr uint32_t kOnCeiling = 0x8;
constexpr uint32_t kOnWall = 0x10;
constexpr uint32_t kSwitchItem = 0x20;
constexpr uint32_t kOutletItem = 0x40;
constexpr uint32_t kLightItem = 0x80;
// Switches of two and of three or more in a circuit.
constexpr uint32_t kThreeWayItem = 0x400;
constexpr uint32_t kFourWayItem = 0x800;

const SymbolSpec kSymbols[] = {
    {"Kitchen Sink", "Fixtures", kCoreFixtureKind, 33.0, 22.0, 36.0},
    {"Bathroom Sink", "Fixtures", kCoreFixtureKind, 20.0, 18.0, 34.0},
    {"Toilet", "Fixtures", kCoreFixtureKind, 20.0, 28.0, 30.0},
    {"Bathtub", "Fixtures", kCoreFixtureKind, 60.0, 30.0, 20.0},
    {"Shower", "Fixtures", kCoreFixtureKind, 36.0, 36.0, 80.0},
    {"Refrigerator", "Fixtures", kCoreFixtureKind, 36.0, 30.0, 70.0},
    {"Range", "Fixtures", kCoreFixtureKind, 30.0, 26.0, 36.0},
    {"Dishwasher", "Fixtures", kCoreFixtureKind, 24.0, 24.0, 34.0},
    {"Washer", "Fixtures", kCoreFixtureKind, 27.0, 28.0, 38.0},
    {"Dryer", "Fixtures", kCoreFixtureKind, 27.0, 28.0, 38.0},
    {"Water Heater", "Fixtures", kCoreFixtureKind, 22.0, 22.0, 60.0},
    {"Queen Bed", "Furniture", kCoreFurnishingKind, 60.0, 80.0, 24.0},
    {"Twin Bed", "Furniture", kCoreFurnishingKind, 39.0, 75.0, 24.0},
    {"Sofa", "Furniture", kCoreFurnishingKind, 84.0, 36.0, 32.0},
    {"Armchair", "Furniture", kCoreFurnishingKind, 32.0, 34.0, 34.0},
    {"Dining Table", "Furniture", kCoreFurnishingKind, 72.0, 36.0, 30.0},
    {"Dining Chair", "Furniture", kCoreFurnishingKind, 18.0, 20.0, 36.0},
    {"Desk", "Furniture", kCoreFurnishingKind, 48.0, 24.0, 30.0},
    {"Bookcase", "Furniture", kCoreFurnishingKind, 36.0, 12.0, 72.0},
    {"Dresser", "Furniture", kCoreFurnishingKind, 60.0, 20.0, 34.0},
    {"Nightstand", "Furniture", kCoreFurnishingKind, 20.0, 16.0, 24.0},
    {"Duplex Outlet", "Electrical", kCoreElectricalKind, 3.0, 1.0, 5.0, kOnWall | kOutletItem},
    {"GFCI Outlet", "Electrical", kCoreElectricalKind, 3.0, 1.5, 5.0, kOnWall | kOutletItem},
    {"220V Outlet", "Electrical", kCoreElectricalKind, 4.0, 1.5, 5.0, kOnWall | kOutletItem},
    {"Floor Outlet", "Electrical", kCoreElectricalKind, 4.0, 4.0, 1.0, kOnFloor | kOutletItem},
    {"Single Pole Switch", "Electrical", kCoreElectricalKind, 3.0, 1.0, 5.0, kOnWall | kSwitchItem},
    {"Three Way Switch", "Electrical", kCoreElectricalKind, 3.0, 1.0, 5.0, kOnWall | kSwitchItem | kThreeWayItem},
    {"Four Way Switch", "Electrical", kCoreElectricalKind, 3.0, 1.0, 5.0, kOnWall | kSwitchItem | kFourWayItem},
    {"Ceiling Light", "Electrical", kCoreElectricalKind, 12.0, 12.0, 6.0, kOnCeiling | kLightItem},
    {"Wall Light", "Electrical", kCoreElectricalKind, 8.0, 6.0, 10.0, kOnWall | kLightItem, 72.0},
    {"Smoke Detector", "Electrical", kCoreElectricalKind, 6.0, 6.0, 2.0, kOnCeiling},
    {"Air Conditioner", "Outdoor", kCoreExteriorFixtureKind, 30.0, 30.0, 30.0},
    {"Barbecue Grill", "Outdoor", kCoreExteriorFixtureKind, 48.0, 24.0, 42.0},
    {"Garden Bench", "Outdoor", kCoreExteriorFurnishingKind, 60.0, 24.0, 34.0},
    {"Picnic Table", "Outdoor", kCoreExteriorFurnishingKind, 72.0, 60.0, 30.0},
    {"Patio Table", "Outdoor", kCoreExteriorFurnishingKind, 42.0, 42.0, 29.0},
};

struct PlantSpec {
    const char* name;
    const char* folder;
    const char* scientificName;
    int plantType;
    int32_t planSymbol;
    double matureHeight;  // inches
};

const PlantSpec kPlants[] = {
    {"River Birch", "Plants/Trees", "Betula nigra", kTree, kTreeSymbol, 600.0},
    {"Flowering Dogwood", "Plants/Trees", "Cornus florida", kTree, kTreeSymbol, 300.0},
    {"Eastern Redbud", "Plants/Trees", "Cercis canadensis", kTree, kTreeSymbol, 300.0},
    {"Boxwood", "Plants/Shrubs", "Buxus sempervirens", kShrub, kShrubSymbol, 48.0},
    {"Hydrangea", "Plants/Shrubs", "Hydrangea macrophylla", kShrub, kShrubSymbol, 60.0},
    {"Lavender", "Plants/Perennials", "Lavandula angustifolia", kPerennial, kFlowerSymbol, 24.0},
    {"Hosta", "Plants/Perennials", "Hosta plantaginea", kPerennial, kFlowerSymbol, 24.0},
    {"Marigold", "Plants/Annuals", "Tagetes erecta", kAnnual, kFlowerSymbol, 18.0},
    {"Tulip", "Plants/Bulbs", "Tulipa gesneriana", kBulb, kFlowerSymbol, 18.0},
    {"Agave", "Plants/Cacti and Succulents", "Agave americana", kCactus, kPlantSymbol, 48.0},
};

// Makes a view the front view for a while, the earlier one back after.
// The line drawings made meanwhile show no progress: the generator runs
// where no window can show.
class CoreFrontViewScope {
public:
    explicit CoreFrontViewScope(TovelView* view)
        : mSaved(getFrontView()), mSavedProgress(setProgressShowMaker(nullptr))
    {
        setFrontView(view);
    }
    ~CoreFrontViewScope()
    {
        setFrontView(mSaved);
        setProgressShowMaker(mSavedProgress);
    }
    CoreFrontViewScope(const CoreFrontViewScope&) = delete;
    CoreFrontViewScope& operator=(const CoreFrontViewScope&) = delete;

private:
    TovelView* mSaved;
    ProgressShowMaker mSavedProgress;
};

// A new plan of the generator's own, whose view is the front view while it
// lasts: the library's line drawings are drawn in the front view.
class CoreDrawingPlan {
public:
    CoreDrawingPlan() : mFront(&mView)
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setDocument(&mDocument);
        mView.setBasePlanPtr(mDocument.getFloorPlan(1));
    }
    CoreDrawingPlan(const CoreDrawingPlan&) = delete;
    CoreDrawingPlan& operator=(const CoreDrawingPlan&) = delete;

    Document& document() { return mDocument; }
    plan* floor() { return mDocument.getFloorPlan(1); }

private:
    Document mDocument;
    TovelView mView;
    const CoreFrontViewScope mFront;
};

// Cabinets of each kind the cabinet tools make, at the sizes those tools
// give a new plan, and a free-standing fireplace.
struct CabinetSpec {
    const char* name;
    const char* folder;
    uint8_t cabinetKind;
    bool fireplace;
};

const CabinetSpec kCabinets[] = {
    {"Base Cabinet", "Cabinets", cabinet::kBase, false},
    {"Wall Cabinet", "Cabinets", cabinet::kWall, false},
    {"Full Height Cabinet", "Cabinets", cabinet::kFullHeight, false},
    {"Fireplace", "Fireplaces", cabinet::kBase, true},
};

// Plain coloured materials, by the kind of surface they are for; a 3D view
// paints a surface with the one chosen.
struct MaterialSpec {
    const char* name;
    const char* folder;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

const MaterialSpec kMaterials[] = {
    {"Red Brick", "Materials/Masonry", 150, 60, 45},
    {"Grey Stone", "Materials/Masonry", 130, 128, 122},
    {"Concrete", "Materials/Masonry", 175, 172, 165},
    {"White Siding", "Materials/Siding", 235, 235, 228},
    {"Cedar Siding", "Materials/Siding", 160, 100, 60},
    {"Asphalt Shingles", "Materials/Roofing", 70, 70, 72},
    {"Clay Roof Tiles", "Materials/Roofing", 180, 85, 50},
    {"Walnut", "Materials/Wood", 95, 65, 45},
    {"Pine", "Materials/Wood", 215, 180, 120},
    {"Cherry", "Materials/Wood", 150, 75, 50},
    {"Ceramic Floor Tile", "Materials/Flooring", 210, 205, 195},
    {"Carpet", "Materials/Flooring", 120, 110, 100},
    {"White Paint", "Materials/Paint", 245, 245, 240},
    {"Sage Paint", "Materials/Paint", 160, 175, 145},
    {"Clear Glass", "Materials/Glass", 200, 225, 235},
};

// A free stretch of wall for each opening.
constexpr double kWallStep = 120.0;

std::vector<std::string> folderPath(const std::string& folder)
{
    std::vector<std::string> path{kCoreLibraryTitle};
    size_t start = 0;
    while (start <= folder.size()) {
        const size_t slash = folder.find('/', start);
        const size_t end = slash == std::string::npos ? folder.size() : slash;
        if (end > start) {
            path.push_back(folder.substr(start, end - start));
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return path;
}

class CoreLibraryGenerator : public LibraryGenerator {
public:
    bool prepare() override { return true; }
    void generate() override;
    void finish() override {}
    std::string getName() const override { return kCoreLibraryTitle; }

private:
    // Stores the element and files it under its folder.
    void add(libObjectElement& element, const std::string& name, const std::string& folder);
    void addOpenings();
    void addSymbols();
    void addPlants();
    void addCabinets();
    void addMaterials();

    LibraryDatabase* mDatabase = nullptr;
    std::unique_ptr<LibraryView> mView;
};

void CoreLibraryGenerator::add(libObjectElement& element, const std::string& name, const std::string& folder)
{
    element.setName(name);
    element.setMetric(false);
    element.refreshCopyright();
    const int64_t id = mDatabase->storeLibraryObject(element);
    mView->addItem(id, folderPath(folder));
}

void CoreLibraryGenerator::addOpenings()
{
    // Each opening is made as a user makes one, by its tool in a wall of a
    // plan, and taken into the library as Add to Library takes it: out of
    // its wall, keeping what it was given. Its thumbnail is the line
    // drawing of its exterior elevation, drawn in the front view.
    CoreDrawingPlan drawing;
    plan* floor = drawing.floor();
    const double length = kWallStep * (std::size(kOpenings) + 1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0.0, 0.0), Location2(length, 0.0)), {}, {}, 6.0, floor, 8);
    wall->initForPlan(floor, floor);
    double along = kWallStep;
    for (const OpeningSpec& spec : kOpenings) {
        opening* made = placeOpeningInNearestWall(*floor, Location2(along, 0.0), Wall::kNoClickElevation, spec.tool,
                                                  nullptr, false);
        along += kWallStep;
        if (made == nullptr) {
            throw std::runtime_error(std::string("the core library's ") + spec.name + " could not be made");
        }
        made->setWidth(spec.width);
        if (auto* window = dynamic_cast<nwindow*>(made)) {
            window->setWindowType(static_cast<uint8_t>(spec.windowType));
        }
        if (auto* placedDoor = dynamic_cast<door*>(made); placedDoor != nullptr && spec.leaves == 2) {
            placedDoor->setLeafCount(2);
        }
        made->update(1);
        libSymbolElement element(nullptr, made, true, spec.kind);
        element.computePlotLines(*made);
        add(element, spec.name, spec.folder);
    }
}

std::vector<std::unique_ptr<plight>> fixtureLights(const SymbolSpec& spec)
{
    // One bulb, lit: under a ceiling fixture by half its height, in front of
    // a wall fixture by half its depth.
    auto bulb = std::make_unique<plight>(0);
    bulb->setLightKind(plight::kPointLight);
    bulb->setFlags(plight::kLightOn | plight::kLightAttenuated | plight::kLightOwnedByObject);
    plight::FixtureSettings place = bulb->getFixtureSettings();
    if ((spec.placement & kOnCeiling) != 0) {
        place.fixtureOffset2 = spec.height / 2.0;
    } else {
        place.fixtureOffset2 = spec.depth / 2.0;
    }
    bulb->setFixtureSettings(place);
    std::vector<std::unique_ptr<plight>> lights;
    lights.push_back(std::move(bulb));
    return lights;
}

void CoreLibraryGenerator::addSymbols()
{
    // The browser's thumbnail of an item is the line drawing its element
    // keeps, drawn in the front view.
    CoreDrawingPlan drawing;
    for (const SymbolSpec& spec : kSymbols) {
        auto symbol = std::make_shared<baseSymbol>(nullptr);
        symbol->setDimension(0, spec.width);
        symbol->setDimension(1, spec.depth);
        symbol->setDimension(2, spec.height);
        symbol->setSymbolKind(spec.kind);
        symbol->setSymbolFlags(spec.placement);
        if (spec.mountHeight > 0.0) {
            symbol->setElevationSteps(static_cast<int32_t>(spec.mountHeight * gStepsPerInch));
        }
        symbol->setName(spec.name);
        libSymbolElement element(symbol);
        element.setKind(spec.kind);
        if ((spec.placement & kLightItem) != 0) {
            element.setLightSources(fixtureLights(spec));
        }
        element.computePlotLines(*symbol);
        add(element, spec.name, spec.folder);
    }
}

void CoreLibraryGenerator::addPlants()
{
    for (const PlantSpec& spec : kPlants) {
        auto plant = std::make_shared<plantImage>(nullptr);
        plant->setScientificName(spec.scientificName);
        plant->setCommonName(spec.name);
        plant->setMatureHeight(spec.matureHeight);
        plant->setAttribute(plantObject::kPlantType, spec.plantType, true);
        plant->setSymbolStyle(static_cast<int16_t>(spec.planSymbol));
        // The picture it stands as in 3D, one of the program's own images
        // (found again below any images folder where the program is moved).
        const std::string picture = getProgramDataFolder() + "Images/Plants/" + spec.name + ".png";
        if (!fileString(picture).exists()) {
            throw std::runtime_error("the picture " + picture + " of the plant " + spec.name + " was not found");
        }
        plant->setImagePath(picture);
        plant->setWidthToHeightRatio(spec.plantType == kTree ? 0.8 : 1.0);
        // Placed at half its mature height, in sixteenths of an inch.
        plant->setHeight(static_cast<int32_t>(spec.matureHeight * 8.0));
        libObjectElement element(plant, true);
        element.setKind(kCorePlantKind);
        add(element, spec.name, spec.folder);
    }
}

void CoreLibraryGenerator::addCabinets()
{
    // Sized as the cabinet tools size a new cabinet of the kind in a new
    // plan, the back's middle at the origin.
    // The browser's thumbnail of a cabinet is the line drawing the element
    // keeps, which is drawn in the front view.
    CoreDrawingPlan drawing;
    Document& document = drawing.document();
    plan* floor = drawing.floor();
    for (const CabinetSpec& spec : kCabinets) {
        std::unique_ptr<cabinet> made;
        if (spec.fireplace) {
            made = std::make_unique<firePlaceC>(Location2(0.0, 0.0), floor);
        } else {
            const cabinet sizes(spec.cabinetKind, document.getGenInfo());
            const auto depth = static_cast<int32_t>(std::lround(sizes.getDepthLine().getLength() * gLengthSubdivisions));
            made = std::make_unique<cabinet>(Location2(0.0, 0.0), sizes.getWidth(), depth, sizes.getTopHeight(),
                                             sizes.getBottomHeight(), floor);
            made->setKind(spec.cabinetKind);
            // Its front as the cabinet tools give a new cabinet: the doors
            // and drawers of the plan's default cabinet of the kind, or the
            // standard front without one.
            if (const cabinet* standard = made->getDefaultCabinet()) {
                for (int side = 0; side < cabinet::ALLSIDES; ++side) {
                    if (const cabFaceSpec* face = standard->getCabFace(side)) {
                        made->setCabFace(side, new cabFaceSpec(*face));
                    }
                }
            } else {
                made->buildStandardFront();
            }
            made->updateFaces(cabinet::ALLSIDES);
        }
        made->update();
        // Taken as Add to Library takes a cabinet for the block kind.
        const std::shared_ptr<libObjectElement> element = libraryManager::makeLibraryElement(*made, kCoreBlockKind);
        if (element == nullptr || element->getObject() == nullptr) {
            throw std::runtime_error(std::string("the core library's ") + spec.name + " could not be made");
        }
        add(*element, spec.name, spec.folder);
    }
}

void CoreLibraryGenerator::addMaterials()
{
    for (const MaterialSpec& spec : kMaterials) {
        auto material = std::make_shared<matDesc>();
        material->setName(spec.name);
        material->setColour(rgbColor(spec.red, spec.green, spec.blue));
        libObjectElement element(material, true);
        element.setKind(kCoreMaterialKind);
        add(element, spec.name, spec.folder);
    }
}

void CoreLibraryGenerator::generate()
{
    mDatabase = openTarget();
    if (mDatabase == nullptr) {
        throw std::runtime_error("the core library could not be opened");
    }
    mView = mDatabase->loadLibraryView(1);
    if (mView == nullptr) {
        throw std::runtime_error("the core library has no library view");
    }
    const UnitSystemGuard imperial(false);
    addOpenings();
    addSymbols();
    addPlants();
    addCabinets();
    addMaterials();
    mDatabase->storeLibraryView(1, std::move(mView));
    mDatabase->setCategoryId(CoreCategory);
    // What ships with the program is not edited in place.
    mDatabase->setLocked(true);
}

} // namespace

std::vector<CoreLibraryEntry> coreLibraryContents()
{
    std::vector<CoreLibraryEntry> entries;
    for (const OpeningSpec& spec : kOpenings) {
        entries.push_back({spec.name, spec.folder, spec.kind});
    }
    for (const SymbolSpec& spec : kSymbols) {
        entries.push_back({spec.name, spec.folder, spec.kind});
    }
    for (const PlantSpec& spec : kPlants) {
        entries.push_back({spec.name, spec.folder, kCorePlantKind});
    }
    for (const CabinetSpec& spec : kCabinets) {
        entries.push_back({spec.name, spec.folder, kCoreBlockKind});
    }
    for (const MaterialSpec& spec : kMaterials) {
        entries.push_back({spec.name, spec.folder, kCoreMaterialKind});
    }
    return entries;
}

std::string writeCoreLibrary(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return "the folder " + folder + " could not be made: " + ec.message();
    }
    const fs::path target = fs::path(folder) / kCoreLibraryFileName;
    const fs::path partial = fs::path(folder) / (std::string(kCoreLibraryFileName) + ".new");
    fs::remove(partial, ec);
    if (ec) {
        return "the unfinished file " + partial.string() + " could not be removed: " + ec.message();
    }
    const auto dropPartial = [&partial] {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(partial.string() + "-journal", ignored);
    };
    try {
        {
            CoreLibraryGenerator generator;
            generator.run(partial.string());
        }
        // Every connection to the new file closes before it is checked and
        // moved into place.
        LibraryDatabaseManager::terminate();
        LibraryDatabase written(partial.string());
        if (written.getCategoryId() != CoreCategory ||
            written.getElementCount() != static_cast<int>(coreLibraryContents().size())) {
            dropPartial();
            return "the core library written into " + partial.string() + " is not complete";
        }
    } catch (const std::exception& failure) {
        LibraryDatabaseManager::terminate();
        dropPartial();
        return std::string("the core library could not be written: ") + failure.what();
    }
    fs::rename(partial, target, ec);
    if (ec) {
        dropPartial();
        return "the core library could not be moved to " + target.string() + ": " + ec.message();
    }
    return {};
}
