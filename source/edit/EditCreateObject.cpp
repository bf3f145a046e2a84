#include "edit/EditCreateObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "cad/PolygonInfo.h"
#include "cabinets/cabinet.h"
#include "cad/CadRect.h"
#include "edit/CopyManager.h"
#include "edit/CreationBehavior.h"
#include "edit/ManagedMatDesc.h"
#include "edit/PainterSettings.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "edit/EditInfo.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalPlacing.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "cabinets/ArchitecturalBlockPlacing.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "document/plan.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "host/DebugOutput.h"
#include "terrain/ElevationLine.h"
#include "text/CreateRichTextBehavior.h"
#include "text/TextBox.h"
#include "text/schedule.h"
#include "terrain/ElevationPoint.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainGardenFeature.h"
#include "view3d/PlacementPoint3D.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "stairs/stairSection.h"
#include "shape/firePlaceC.h"
#include "symbols/SymbolPlacing.h"
#include "symbols/baseSymbol.h"
#include "symbols/sprinklerObject.h"
#include "cad/Line.h"
#include "images/BillBoard.h"
#include "wall/wallCorner.h"

namespace {

using TerrainSpace::ElevationLine;
using TerrainSpace::FlatRegion;
using TerrainSpace::Hill;
using TerrainSpace::Road;
using TerrainSpace::TerrainFeature;

bool isMetric()
{
    return gUseMetric != 0;
}

// Imperial and metric value of a size.
double sized(double imperial, double metric)
{
    return isMetric() ? metric : imperial;
}

// Commands whose objects are placed into something; ranges inclusive.
constexpr std::array<std::array<int, 2>, 24> kPlacementCommands{{
    {299, 299},     {335, 339},     {525, 525},     {20051, 20051}, {340, 344},     {355, 355},
    {522, 522},     {356, 357},     {455, 455},     {458, 458},     {552, 552},     {877, 879},
    {20129, 20129}, {457, 457},     {476, 476},     {462, 465},     {470, 470},     {466, 467},
    {503, 503},     {526, 526},     {544, 545},     {597, 597},     {837, 837},     {20222, 20222},
}};
constexpr int kPlaceLibraryPlant = 23481;
// The placing modes of a plant image and of other pictures.
constexpr int kPlacePlantImageMode = 466;
constexpr int kPlaceImageMode = 467;
// CAD > Text > Text with Arrow.
constexpr int kTextWithArrowCommand = 299;
// Terrain > Plant > Plant Schedule.
constexpr int kPlacePlantSchedule = 837;

// The kinds of the plan's defaults that the road tools copy.
constexpr int kRoadDefaultsKind = 11;
constexpr int kSidewalkDefaultsKind = 12;

// A copy of the plan's road or sidewalk defaults at the tool's width; a
// new road of the kind without a document.
Road* newRoad(edit& controller, int defaultsKind, double imperialWidth, double metricWidth)
{
    Road* road = nullptr;
    Document* document = controller.getView().getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (const auto* defaults = info != nullptr ? dynamic_cast<const Road*>(info->getDefault(defaultsKind)) : nullptr) {
        road = new Road(*defaults);
    } else {
        road = new Road(nullptr, defaultsKind == kSidewalkDefaultsKind, false, false);
    }
    road->setWidth(sized(imperialWidth, metricWidth));
    return road;
}

TerrainFeature* newFeature(const rgbColor& colour, double elevation)
{
    auto* feature = new TerrainFeature(0);
    feature->setColor(colour);
    feature->setElevation(elevation);
    return feature;
}

// The corner board and quoin tools.
constexpr int kPlaceCornerBoards = 356;
constexpr int kPlaceQuoins = 357;
// The library object placement mode.
constexpr int kPlaceLibraryObject = 874;
constexpr int kEditCreateObjectPaintWithMaterial = 23478;

// A copy of the object of the library browser's selection, told its
// document; none when the selection holds no object for a plan (a material).
lobject* copyOfLibraryObject(edit& controller)
{
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    if (!element || !element->getObject()) {
        VIX_THROW(kVixRequiredConditionFailed, "element->getObject().get()");
    }
    if (dynamic_cast<const matDesc*>(element->getObject().get()) != nullptr) {
        return nullptr;
    }
    lobject* copy = element->getObject()->clone();
    if (copy != nullptr) {
        if (Document* document = controller.getView().getDocument()) {
            copy->adaptToDocument(*document);
        }
    }
    return copy;
}

// The camera a camera tool drags: a full camera view of the whole house.
lobject* newPlacedCamera(edit& controller)
{
    auto* made = new camera(controller.getView().getDocument());
    made->setCamViewType(9);
    made->setWholeHouse(true);
    return made;
}

// The construction branch: one new object, or none for a mode whose kind of
// object the program cannot make.
lobject* constructFor(edit& controller, int mode, const Location2& point, bool& known)
{
    known = true;
    switch (mode) {
    case 563:
        return new CadRect();
    case 827:
    case 20027:
    case 841:
        return new TerrainFeature(0);
    case 835: {
        auto* line = new ElevationLine(0);
        line->appendEdge(newLineAt(point));
        line->setClosed(false);
        return line;
    }
    case 843:
        return new ElevationLine(1);
    case 844:
    case 20203: {
        // A road has no curb when drawn, whatever its defaults say.
        Road* road = newRoad(controller, kRoadDefaultsKind, 144.0, 360.0);
        road->getCurb().setEnabled(false);
        return road;
    }
    case 848:
    case 20204:
        return newRoad(controller, kSidewalkDefaultsKind, 36.0, 90.0);
    case 861:
        return new TerrainFeature(1);
    case 20001:
        return new Hill(true, true);
    case 20002:
        return new Hill(false, true);
    case 20003:
        return new Hill(true, false);
    case 20004:
        return new Hill(false, false);
    case 20005:
        return new FlatRegion();
    case 20006:
        return newFeature(rgbColor(73, 73, 73), 1.0);
    case 20007:
        return newFeature(rgbColor(150, 150, 150), 1.0);
    case 20008:
    case 20009:
    case 20201: {
        auto* bed = new TerrainGardenFeature();
        bed->setColor(rgbColor(150, 75, 0));
        return bed;
    }
    case 20010:
    case 20202: {
        auto* pond = new TerrainFeature(0);
        pond->setColor(rgbColor(0, 0, 255));
        return pond;
    }
    case 20092:
        return newCadLine(controller, point);
    case 20124:
    case 20128: {
        // A pipe of one edge from the click, which the drag stretches.
        auto* pipe = new SprinklerLine();
        pipe->appendEdge(new Line(pvector(point, Vector2(0.0, 0.0))));
        return pipe;
    }
    case 20205: {
        Road* stream = newRoad(controller, kSidewalkDefaultsKind, 18.0, 45.0);
        stream->setColor(rgbColor(0, 0, 255));
        stream->setElevation(0.0);
        return stream;
    }
    case 20206:
    case 20207: {
        Road* wall = newRoad(controller, kSidewalkDefaultsKind, 6.0, 15.0);
        wall->setElevation(sized(60.0, 150.0));
        return wall;
    }
    case 20208:
    case 20209: {
        Road* curb = newRoad(controller, kSidewalkDefaultsKind, 4.0, 10.0);
        curb->setElevation(sized(4.0, 10.0));
        return curb;
    }
    case 20210:
    case 20211:
        return newFeature(rgbColor(150, 150, 150), 1.0);
    case kCommandGlassHouseCamera:
    case kCommandCamera:
        return newPlacedCamera(controller);
    case 834: {
        // A new point repeats the settings of the last one the user set up.
        basePlan* sheet = controller.getView().getBasePlanPtr();
        TerrainSpace::Terrain* terrain = sheet != nullptr ? sheet->getOwnTerrain() : nullptr;
        if (std::unique_ptr<lobject> last = terrain != nullptr ? terrain->takeElevationPointTemplate() : nullptr) {
            return last.release();
        }
        return new TerrainSpace::ElevationPoint(controller.getView().getDocument(), 0);
    }
    case kEditCreateObjectPaintWithMaterial: {
        // The painter's tools hold the material they paint with as an object.
        Document* document = controller.getView().getDocument();
        return document != nullptr ? new ManagedMatDesc(*document, getPainterMaterial()) : nullptr;
    }
    case 459: {
        // The manual dimension tool's line, drawn on the view's plan.
        auto* line = new dimenLine(controller.getView().getDocument(), nullptr);
        line->setDimensionKind(dimenLine::kDimenManual);
        line->setPlan(controller.getView().getBasePlanPtr());
        return line;
    }
    case 546:
        return new stairSection();
    // The placing tool of a paste drags a rectangle as large as what it
    // pastes, whose middle is where a paste moves nothing.
    case kCommandPasteMode:
    case kCommandCopyMode:
        return CopyManager::getInstance().pasteExtent().release();
    // Library objects and rich text belong to subsystems that make them
    // themselves.
    case 20237:
        return createDefaultTextBox(controller.getView().getDocument());
    case kPlaceLibraryObject:
        return copyOfLibraryObject(controller);
    default:
        known = false;
        return nullptr;
    }
}

// The commands whose object a click puts into the wall under the pointer:
// doors, windows, bay, box and bow windows, wall hatching, fireplaces and
// the library doors and windows.
bool isWallOpeningMode(int mode)
{
    return (mode >= 335 && mode <= 339) || mode == 20051 || (mode >= 341 && mode <= 344) || mode == 355 ||
           mode == 457 || mode == 522 || mode == 525 || mode == 526;
}

// The opening the wall under the point makes for the mode; a placed one
// (not a preview) goes into the wall's list. None off every wall, or when
// the wall has no room for it.
// The floor an object placed in the view goes onto: in a 3D view the floor
// of the face clicked (the scene's floor once the placement point is found),
// else the plan the view shows.
plan* placementFloor(TovelView& view)
{
    if (const viewScene* scene = view.getViewScene()) {
        Document* document = view.getDocument();
        return document != nullptr ? document->getFloorPlan(scene->getFloorNumber()) : nullptr;
    }
    return dynamic_cast<plan*>(view.getBasePlanPtr());
}

lobject* placeOpeningInWall(edit& controller, int mode, const Location2& point, int32_t elevation, bool preview)
{
    plan* floor = placementFloor(controller.getView());
    if (floor == nullptr) {
        return nullptr;
    }
    lobject* libraryObject = nullptr;
    if (mode == 522 || mode == 525 || mode == 526) {
        std::shared_ptr<libObjectElement> element;
        libraryManager::getInstance().getCurrentElement(element);
        // A library's own door or window comes in at the plan's units.
        if (const auto* symbolElement = dynamic_cast<const libSymbolElement*>(element.get());
            symbolElement != nullptr && symbolElement->getObject() != nullptr) {
            return placeLibraryOpeningOnFloor(*floor, point, mode, *symbolElement, elevation, preview);
        }
        if (element) {
            libraryObject = element->getObject().get();
        }
    }
    return placeOpeningInNearestWall(*floor, point, elevation, mode, libraryObject, preview);
}

// A cabinet of the tool's kind with the sizes of new cabinets of the kind,
// placed at the point; none when it does not fit there.
lobject* placeCabinetAt(edit& controller, int mode, const Location2& point)
{
    TovelView& view = controller.getView();
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    const uint8_t kind = mode == kCommandWallCabinet        ? cabinet::kWall
                         : mode == kCommandFullHeightCabinet ? cabinet::kFullHeight
                                                             : cabinet::kBase;
    const cabinet sizes(kind, floor->getGenInfo());
    const int32_t depth = static_cast<int32_t>(std::lround(sizes.getDepthLine().getLength() * gLengthSubdivisions));
    cabinet* made = cabinet::createCabinetAt(&view, floor, point, kind, false, sizes.getWidth(), depth,
                                             sizes.getTopHeight(), sizes.getBottomHeight());
    if (made != nullptr) {
        made->update();
    }
    return made;
}

} // namespace

lobject* placeBillboardAt(plan& floor, const BillBoard& source, const Location2& point, bool sourceIsMetric)
{
    auto* copy = static_cast<BillBoard*>(source.clone());
    copy->adaptToUnits(sourceIsMetric, false);
    copy->setPosition(point);
    // Into the floor's list, its library symbol block into the document's.
    copy->moveToPlan(&floor, nullptr);
    copy->update();
    return copy;
}

lobject* placeSelectedLibrarySymbol(edit& controller, const Location2& point)
{
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    const auto* symbol = element ? dynamic_cast<const baseSymbol*>(element->getObject().get()) : nullptr;
    TovelView& view = controller.getView();
    if (symbol == nullptr || view.getPlanPtr() == nullptr) {
        return nullptr;
    }
    return placeLibrarySymbol(&view, view.getPlanPtr(), point, kNoClickHeight, *symbol);
}

namespace {

// The tool that places a stair by a click on a room's low side.
constexpr int32_t kClickStairCommand = 503;

// The library browser's architectural block placed at the point.
lobject* placeSelectedLibraryBlock(edit& controller, int mode, const Location2& point)
{
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    const auto* blockElement = dynamic_cast<const libSymbolElement*>(element.get());
    if (blockElement == nullptr) {
        return nullptr;
    }
    return placeLibraryArchitecturalBlock(controller.getView(), point, mode, *blockElement);
}

} // namespace

namespace {

// An electrical item of the command's kind, or the library browser's
// electrical item, at the click; the click's height when a 3D view gave one.
lobject* placeElectricalAt(edit& controller, int mode, const Location2& point, int32_t elevation)
{
    const libSymbolElement* element = nullptr;
    std::shared_ptr<libObjectElement> current;
    if (mode == kPlaceElectricalCommand) {
        libraryManager::getInstance().getCurrentElement(current);
        element = dynamic_cast<const libSymbolElement*>(current.get());
    }
    const int32_t index = mode == kPlaceElectricalCommand ? kPlaceLibraryElectrical : mode - kFirstElectricalCommand;
    const int32_t height = elevation == Wall::kNoClickElevation ? kNoRequestedHeight : elevation;
    return placeElectrical(controller.getView(), index, point, element, height);
}

// The deck settings of the preferences, centred on the click.
void placePolygonDeck(TovelView& view, plan& floor, const Location2& point)
{
    PolygonInfo* settings = getPrefMgr().getObjectValue<PolygonInfo>(kPrefPolygonInfoForDecks);
    if (settings == nullptr) {
        return;
    }
    settings->setCentre(point);
    settings->buildWalls(floor, &view);
}

} // namespace

bool isCabinetToolMode(int mode)
{
    return mode == kCommandBaseCabinet || mode == kCommandWallCabinet || mode == kCommandFullHeightCabinet;
}

bool isPlacementMode(int mode)
{
    if (mode == kPlaceLibraryPlant || isCabinetToolMode(mode)) {
        return true;
    }
    return std::any_of(kPlacementCommands.begin(), kPlacementCommands.end(),
                       [mode](const std::array<int, 2>& range) { return mode >= range[0] && mode <= range[1]; });
}

void EditCreateObject(edit& controller, const Location2& planPoint, bool preview, std::vector<lobject*>& objects)
{
    objects.clear();
    const int mode = controller.getMode();
    if (isPlacementMode(mode)) {
        if (controller.getView().getWindow() == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "edit.getView().getBasePlanWindow()");
        }
        // In a 3D view the object lands on the face under the pointer, at
        // its height; a click on no face the command takes places nothing.
        Location2 point = planPoint;
        int32_t elevation = Wall::kNoClickElevation;
        if (controller.getView().is3DView() && mode != 299 && mode != 837) {
            const Location2& device = controller.getCurrentDevicePoint();
            double z = 0.0;
            int16_t failed = 1;
            point = getPlacementPoint3D(&controller.getView(), static_cast<int32_t>(std::lround(device.x)),
                                        static_cast<int32_t>(std::lround(device.y)), z, failed, false);
            if (failed != 0) {
                return;
            }
            elevation = static_cast<int32_t>(std::lround(z * gLengthSubdivisions));
        }
        if (isWallOpeningMode(mode)) {
            if (lobject* placed = placeOpeningInWall(controller, mode, point, elevation, preview)) {
                objects.push_back(placed);
            } else if (isFireplaceMode(mode) && !preview) {
                // Off every wall the fireplace stands free; it goes into
                // the plan's list as it is placed.
                TovelView& view = controller.getView();
                if (lobject* standing = firePlaceC::createAt(&view, placementFloor(view), point)) {
                    objects.push_back(standing);
                }
            }
            return;
        }
        if (mode == kPlaceCornerBoards || mode == kPlaceQuoins) {
            // The corner joins the plan's corners as it is placed.
            if (!preview) {
                if (lobject* placed = wallCorner::create(controller.getView(), point,
                                                         mode == kPlaceCornerBoards ? wallCorner::kCreateBoard
                                                                                    : wallCorner::kCreateQuoins)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        if (isCabinetToolMode(mode)) {
            // A cabinet goes into the plan's cabinet list as it is placed,
            // so only the click places one.
            if (!preview) {
                if (lobject* placed = placeCabinetAt(controller, mode, point)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        if (mode == kPolygonDeckCommand) {
            // The deck's railings go into the plan as the click builds them.
            plan* floor = controller.getView().getPlanPtr();
            if (!preview && floor != nullptr) {
                placePolygonDeck(controller.getView(), *floor, point);
            }
            return;
        }
        if (mode == kPlacePlantImageMode || mode == kPlaceImageMode) {
            // The picture made by its command (the library browser's
            // selection) stands where the click is.
            std::shared_ptr<libObjectElement> element;
            libraryManager::getInstance().getCurrentElement(element);
            const auto* picture = element ? dynamic_cast<const BillBoard*>(element->getObject().get()) : nullptr;
            plan* floor = controller.getView().getPlanPtr();
            if (!preview && picture != nullptr && floor != nullptr) {
                objects.push_back(placeBillboardAt(*floor, *picture, point, element->isMetric()));
            }
            return;
        }
        if (mode == kTextWithArrowCommand) {
            // The box goes into the plan once its dialog confirms it.
            basePlan* target = controller.getView().getBasePlanPtr();
            if (!preview && target != nullptr) {
                if (TextBox* box = createTextBoxWithArrow(controller.getView(), point)) {
                    box->initForPlan(target, target);
                    target->addObject(box);
                    // Registered, the box follows its text and makes its arrow.
                    box->registerWithDocument(target, false);
                    objects.push_back(box);
                }
            }
            return;
        }
        if (mode == 544 || mode == 545) {
            // The curved stair goes into the plan as the click makes it.
            plan* floor = controller.getView().getPlanPtr();
            if (!preview && floor != nullptr) {
                if (stairSection* made = stairSection::createCurvedStair(*floor, point, mode)) {
                    objects.push_back(made);
                }
            }
            return;
        }
        if (mode == kClickStairCommand) {
            // The click stair goes into the plan as the click places it.
            plan* floor = controller.getView().getPlanPtr();
            if (!preview && floor != nullptr) {
                if (stairSection* made = stairSection::createClickStair(*floor, point)) {
                    objects.push_back(made);
                }
            }
            return;
        }
        if (mode == kPlaceArchitecturalBlockCommand) {
            // The block goes into the cabinet list as it is placed, so only
            // the click places one.
            if (!preview) {
                if (lobject* placed = placeSelectedLibraryBlock(controller, mode, point)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        if (isLibraryItemMode(mode) || mode == kPlaceLibraryPlant) {
            // The symbol goes into the plan (or a cabinet) as it is placed,
            // so only the click places one.
            if (!preview) {
                if (lobject* placed = placeSelectedLibrarySymbol(controller, point)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        if ((mode >= kFirstElectricalCommand && mode <= kLastElectricalCommand) || mode == kPlaceElectricalCommand) {
            // The item goes onto its wall (or into the plan) as it is
            // placed, so only the click places one.
            if (!preview) {
                if (lobject* placed = placeElectricalAt(controller, mode, point, elevation)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        if (mode == kPlacePlantSchedule) {
            // The schedule joins the plan as it is made: only the click
            // makes one.
            if (!preview) {
                if (lobject* placed = createSchedule(controller.getView(), point, schedule::kSchedulePlant, false)) {
                    objects.push_back(placed);
                }
            }
            return;
        }
        // The placement operations belong to the subsystems of the placed
        // objects (openings, symbols, electrical, stairs, schedules, decks,
        // text); until one places something there is nothing to place.
        return;
    }
    bool known = false;
    lobject* object = constructFor(controller, mode, planPoint, known);
    if (!known) {
        char text[160];
        std::snprintf(text, sizeof text, "%s(%d) : EditCreateObject(type = %d) : No constructor.\n", __FILE_NAME__,
                      __LINE__, mode);
        host::outputDebugString(text);
        VIX_THROW(kVixRequiredConditionFailed, "No constructor");
    }
    if (object != nullptr) {
        objects.push_back(object);
    }
}
