// The browser's 3D preview of a library symbol: a temporary object that looks
// like the placed one, a camera set up for it in a preview scene of the front
// view's plan, and the object's faces drawn through that camera.
#include <cmath>
#include <memory>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "view3d/PreviewScene.h"
#include "document/SparsePtrArray.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Angles.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "library/libSymbolElement.h"
#include "materials/SurfaceMaterialPass.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/ui/LibraryRender.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kSymbolPreviewSource = "LibSym";
constexpr long long kNoOpeningError = 314007875;
constexpr double kPreviewDegreesPerRadian = 180.0 / Vector2::kPi;
// The usual look: 30 degrees above level; from below for symbols that hang.
constexpr int16_t kPreviewElevation = 30;
// The camera looks a little from the side: 0.4 of the view line across it.
constexpr double kPreviewSideways = 0.4;
// The ray handed to the scene is this part of the view line's length.
constexpr double kPreviewRayScale = 0.001;
// Symbols drawn from below, unless they are cabinet doors and drawers (5)
// or kind 14.
constexpr uint32_t kSymbolSeenFromBelow = 0x200;
// Cabinet doors and drawers, the library kind previewed in a carcass.
constexpr int32_t kCabinetFrontKind = 5;
// Countertop fixtures (0x400) and built-in appliances (0x800): previewed in
// the carcass they are set into.
constexpr uint32_t kShownInCarcass = 0x400 | 0x800;
// Cabinets that keep their countertop in the preview.
constexpr uint32_t kKeepsCountertop = 0x40;
// Corner cabinets are looked at 55 degrees round from their side.
constexpr double kCornerTurnDegrees = 55.0;
// The temporary wall of an opening's preview: along +x from the origin.
constexpr double kPreviewWallLength = 1000.0;
constexpr double kPreviewWallThickness = 6.0;
// Openings are framed with this much wall beyond each side (model units).
constexpr double kPreviewOpeningMargin = 9.0;
// The opening is marked as shown in a preview while it draws.
constexpr uint32_t kPreviewOpeningFlag = 0x20000000;
// The object type of windows, whose paired units frame twice their width.
constexpr int16_t kPreviewWindowType = 10;

// The elevation with the tilt's whole degrees added, as 16-bit values add.
int16_t tiltedElevation(int16_t base, double tilt)
{
    return int16_t(base + int16_t(std::trunc(tilt * kPreviewDegreesPerRadian)));
}

// The view line turned by the orbit angle, then leaning sideways by 0.4 of
// its length.
Vector2 previewLook(Vector2 line, double orbit)
{
    line.rotate(orbit);
    const Vector2 across(-line.dy, line.dx, kPreviewSideways * line.length);
    return line + across;
}

BoundingBox previewBounds(TovelView& view, const lobject& object)
{
    BoundingBox box(BoundingBox::kAllAxes);
    object.addToBounds(&view, box);
    return box;
}

// The ray from the centre of the object's plan bounds along the look, a
// thousandth of its length.
pvector boundsCentreRay(TovelView& view, const lobject& object, const Vector2& look)
{
    const BoundingBox box = previewBounds(view, object);
    const Location2 centre(box.minX + (box.maxX - box.minX) / 2.0, box.minY + (box.maxY - box.minY) / 2.0);
    return pvector(centre, Vector2(look.dx, look.dy, kPreviewRayScale * look.length));
}

// The diagonal of the object's 3D bounds divided by the zoom.
double previewDistance(TovelView& view, const lobject& object, double zoom)
{
    const BoundingBox box = previewBounds(view, object);
    if (!box.isValid()) {
        return 0.0;
    }
    const double dx = box.maxX - box.minX;
    const double dy = box.maxY - box.minY;
    const double dz = box.maxZ - box.minZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / zoom;
}

// How the camera of one preview is set up.
struct PreviewShot {
    pvector ray;
    double targetHeight = 0.0;
    double distance = 0.0;
    int16_t elevation = kPreviewElevation;
    bool wallAllowance = false;
};

// The preview scene's camera for the shot, and the object's faces drawn
// through it; false when the scene gives no camera or the object no face.
bool renderPreviewShot(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height, lobject& object,
                       const PreviewShot& shot)
{
    if (!previewBounds(front, object).isValid() || !(shot.distance > 0.0)) {
        // Nothing to aim at: no bounds give no ray.
        return false;
    }
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createPreviewScene(front, shot.ray, shot.targetHeight, shot.distance, IntRect{0, 0, width, height}, camera, scene,
                       double(shot.elevation), shot.wallAllowance);
    if (camera == nullptr || scene == nullptr) {
        return false;
    }
    plan3D model(front.getPlanPtr(), front.getGenInfo());
    model.setFlags(model.getFlags() | plan3D::kFlagPreview);
    BoundingBox box;
    if (!library_thumbnails::buildPictureFaces(object, model, box)) {
        return false;
    }
    // The faces take the materials their parts name, as in a 3D view.
    applySurfaceMaterials(model);
    camera->updateMatrices();
    fitCameraDepthRange(*camera, box);
    renderer.render(width, height, *camera, model.getFaces(), front.getGenInfo());
    return true;
}

} // namespace

bool libSymbolElement::drawWindowPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                                         double orbit, double tilt, double zoom)
{
    if (!drawsPreviewAt(height) || width < 1) {
        return false;
    }
    mOrbitable = true;
    const int32_t kind = getKind();
    if ((kind >= 8 && kind <= 13) || kind == 20 || kind > 22) {
        return false;
    }
    const baseSymbol* symbol = getSymbol();
    lobject* object = getObject().get();
    const cabinet* box = nullptr;
    if (kind == 3 || kind == 4) {
        if (symbol == nullptr) {
            return drawOpeningPreview(renderer, front, width, height, dynamic_cast<const opening*>(object), orbit,
                                      tilt, zoom);
        }
    } else if (kind == kCabinetModuleKind) {
        box = dynamic_cast<const cabinet*>(object);
    } else if (kind == kArchitecturalBlockKind) {
        // Blocks, and the single cabinets a library keeps as blocks so that
        // they are placed as blocks are.
        box = dynamic_cast<const cabinet*>(object);
    }
    if (box == nullptr && symbol == nullptr) {
        return false;
    }
    // A block holding terrain cannot be turned: the pane draws it flat, and
    // the pointer over it is the arrow.
    if (const auto* block = dynamic_cast<const ArchitecturalBlock*>(box); block != nullptr && block->containsTerrain()) {
        mOrbitable = false;
        return false;
    }
    if (front.getPlanPtr() == nullptr) {
        throw VixException(kSymbolPreviewSource, __LINE__, kVixNullPointer, "gApp->getFrontView()->getPlanPtr()");
    }
    const std::unique_ptr<lobject> shown = makePreviewObject(front, box, box != nullptr ? nullptr : symbol);
    if (shown == nullptr) {
        return false;
    }
    return previewPlacedObject(renderer, front, width, height, *shown, box != nullptr ? nullptr : symbol, orbit,
                               tilt, zoom);
}

std::unique_ptr<lobject> libSymbolElement::makePreviewObject(TovelView& front, const cabinet* box,
                                                             const baseSymbol* symbol) const
{
    plan* floor = front.getPlanPtr();
    if (box != nullptr) {
        std::unique_ptr<lobject> copy(box->clone());
        auto* made = dynamic_cast<cabinet*>(copy.get());
        if (made == nullptr) {
            return nullptr;
        }
        if (!made->hasOption(kKeepsCountertop)) {
            made->setCounterTopThickness(0);
        }
        made->attachToPlan(floor);
        made->moveBy(Location2(0.0, 0.0) - made->getInsertPoint());
        made->adaptToUnits(isMetric(), true);
        made->updateFaces(4);
        return copy;
    }
    // A symbol placed alone shows alone; cabinet doors and drawers, and the
    // fixtures and appliances built into cabinets, show in a carcass made
    // round a copy of them.
    if (getKind() != kCabinetFrontKind && (symbol->getSymbolFlags() & kShownInCarcass) == 0) {
        auto made = std::make_unique<SymbolObject>(*symbol, floor);
        // A copy of a symbol belongs to no library element: the preview's
        // shows the parts this element keeps (a mesh read from the library
        // is the element's, not the symbol's), and goes before the element.
        if (baseSymbol* shown = made->getLinkedSymbol(); shown != nullptr) {
            shown->setLibraryElement(symbol->getLibraryElement());
        }
        made->attachToPlan(floor);
        return made;
    }
    auto carcass = std::make_unique<cabinet>(static_cast<baseSymbol*>(symbol->clone()));
    carcass->setToeKickHeight(static_cast<int16_t>(4 * gStepsPerInch));
    carcass->setToeKickDepth(static_cast<int16_t>(3 * gStepsPerInch));
    carcass->attachToPlan(floor);
    return carcass;
}

bool libSymbolElement::previewPlacedObject(LibraryRender& renderer, TovelView& front, int32_t width,
                                           int32_t height, lobject& object, const baseSymbol* symbol, double orbit,
                                           double tilt, double zoom) const
{
    auto* shown = dynamic_cast<cabinet*>(&object);
    if (shown == nullptr) {
        return false;
    }
    // The look runs back along the object's side 3 from its end.
    const pvector side = shown->getSide(3);
    Vector2 line(-side.getVector().dx, -side.getVector().dy, std::fabs(side.getLength()));
    if (shown->isCorner()) {
        line.setAngleDegrees(snappedAngleDegrees(line, 0.1) - kCornerTurnDegrees);
    }
    const Vector2 look = previewLook(line, orbit);

    PreviewShot shot;
    shot.ray = boundsCentreRay(front, object, look);
    int16_t elevation = kPreviewElevation;
    if (symbol != nullptr && (symbol->getSymbolFlags() & kSymbolSeenFromBelow) != 0 && getKind() != 5 &&
        getKind() != 14) {
        elevation = -kPreviewElevation;
    }
    shot.elevation = tiltedElevation(elevation, tilt);
    shot.distance = previewDistance(front, object, zoom);
    shot.targetHeight = (shown->getTopHeight() + shown->getBottomHeight()) * gFineIncrement / 2.0;
    return renderPreviewShot(renderer, front, width, height, object, shot);
}

bool libSymbolElement::drawOpeningPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                                          const opening* hole, double orbit, double tilt, double zoom) const
{
    if (hole == nullptr) {
        reportInternalError(kSymbolPreviewSource, 1207, kNoOpeningError);
        return false;
    }
    plan* floor = front.getPlanPtr();
    if (floor == nullptr) {
        throw VixException(kSymbolPreviewSource, __LINE__, kVixNullPointer, "gApp->getFrontView()->getPlanPtr()");
    }
    if (hole->getWall() != nullptr) {
        getMessagingSystem().assertionFailed(kSymbolPreviewSource, __LINE__, -1, "op->getOpeningWall() == NULL");
    }
    const std::unique_ptr<lobject> copy(hole->clone());
    auto* shown = dynamic_cast<opening*>(copy.get());
    if (shown == nullptr) {
        return false;
    }
    const double length = kPreviewWallLength * gRoundUnitsPerInch;
    auto wall = std::make_unique<Wall>();
    wall->initFromLine(pvector(Location2(0.0, 0.0), Vector2(1.0, 0.0, length)), {}, {},
                       kPreviewWallThickness * gRoundUnitsPerInch, floor, 0);
    shown->adaptToUnits(isMetric(), false);
    shown->setPositionAlong(length / 2.0);
    wall->addOpening(shown, Wall::kAddQuiet, false);
    shown->setPosition(wall->getPointAlong(length / 2.0));
    shown->setStateFlags(kPreviewOpeningFlag, true);

    // The camera: along the wall past both sides of the opening.
    double half = shown->getWidth() / 2.0;
    if (const auto* unit = dynamic_cast<const nwindow*>(shown);
        unit != nullptr && shown->which() == kPreviewWindowType && (unit->getStyleFlags() & 0x3) != 0) {
        half *= 2.0;
    }
    const double along = shown->getPositionAlong();
    const Location2 a = wall->getPointAlong(along - half - kPreviewOpeningMargin);
    const Location2 b = wall->getPointAlong(along + half + kPreviewOpeningMargin);
    const Vector2 line = shown->getSide() == 1 ? Vector2(a, b) : Vector2(b, a);
    const Vector2 look = previewLook(line, orbit);
    const double bottom = shown->getBottomHeight() * gFineIncrement;
    const double top = shown->getTopHeight() * gFineIncrement;
    PreviewShot shot;
    shot.ray = boundsCentreRay(front, *shown, look);
    shot.targetHeight = double(float((bottom + top) / 2.0));
    shot.distance = (top - bottom) / zoom;
    shot.elevation = int16_t(kPreviewElevation - int16_t(std::trunc(-tilt * kPreviewDegreesPerRadian)));
    shot.wallAllowance = true;
    const bool drawn = renderPreviewShot(renderer, front, width, height, *shown, shot);

    // The wall leaves the plan's list, the opening its wall.
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (walls.getAt(i) == wall.get()) {
            walls.setAt(i, nullptr);
        }
    }
    wall->detachOpening(shown);
    return drawn;
}
