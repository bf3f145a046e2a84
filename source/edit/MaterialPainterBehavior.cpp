/*
 * Turns a click in a 3D view into a material change. MaterialPainterBehavior picks the face and
 * hands it to one FacePainter, created at the first click and kept, so the paint and the wall-type
 * answer carry over to later clicks. FacePainter settles the paint's number in the document's
 * material table, finds the object and part behind the face, then sets the part directly or runs a
 * PaintLikeMaterialLayer through the current scoped edit. MaterialPickerBehavior uses the same
 * pick to choose the next paint, then posts the command that starts the painter.
 */
#include "edit/MaterialPainterBehavior.h"

#include <utility>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FrameCommands.h"
#include "edit/ManagedMatDesc.h"
#include "edit/PaintLikeMaterialLayer.h"
#include "edit/PainterSettings.h"
#include "edit/ScopedEdit.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "materials/matDesc.h"
#include "materials/wallRoomObject.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "shell/StatusText.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// As an int16_t this is -32768, so it falls in the negative range that resolvedNumber replaces
// with the object's default.
constexpr uint16_t kPainterNoMaterialNumber = 0x8000;
// "Materials cannot be painted on this surface."
constexpr int kCannotPaintSurface = 272032100;
// "The material could not be applied to this surface."
constexpr int kCannotApplyMaterial = 272032101;
// "Painting a material on a wall gives the wall a new wall type. ..."
constexpr int kAskWallTypeChange = 272032298;
// "Use default material".
constexpr int kDefaultMaterialName = 10277;
// The suffix of a blended material's name.
constexpr int kPaintedSuffix = 10430;
// The painter's mode, started by the eyedropper.
constexpr int32_t kPaintWithMaterialCommand = 23478;
// Cursors: a brush that blends, a brush that replaces.
constexpr int32_t kBlendingBrushCursor = 68;
constexpr int32_t kReplacingBrushCursor = 25;
// Roofs are rebuilt automatically when the roof defaults carry this bit.
constexpr uint32_t kAutoRebuildRoofs = 0x20;
// An object is updated after a material change with this mode.
constexpr int32_t kPaintedUpdate = 2;

bool isRoofFace(int32_t kind)
{
    return kind >= 70 && kind <= 73;
}

// Kinds 40, 45 and 85 count only with a surface index: kind 40 with index 3 goes to
// paintComponentFace, with 255 it takes the ordinary path.
bool isComponentFace(const Face& face)
{
    const int32_t kind = static_cast<int32_t>(face.mKind);
    if (kind == 65 || kind == 91 || kind == 105) {
        return true;
    }
    return (kind == 40 || kind == 45 || kind == 85) && face.mSurfaceIndex != 255;
}

// A negative number means that the part has no material of its own: -1 gives the default's number,
// while 0 or more is returned as it is.
int16_t resolvedNumber(const lobject& object, int32_t part)
{
    int16_t number = object.getMaterialNumber(part);
    if (number < 0) {
        number = object.getDefaultMaterialNumber(part);
    }
    return number;
}

void warnPainter(int line, int code)
{
    getMessagingSystem().report(__FILE_NAME__, line, kWarning, code);
}

// A failed internal check is reported with its condition text; the work
// goes on as the caller decides.
bool painterCheckHolds(bool condition, int line, const char* text)
{
    if (!condition) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, text);
    }
    return condition;
}

const matDesc* tableMaterial(const Document& document, uint16_t number)
{
    const genPlanInfo* defaults = document.getGenInfo();
    return defaults != nullptr ? defaults->getMatDesc(static_cast<int16_t>(number)) : nullptr;
}

} // namespace

// --- Painting one face ---------------------------------------------------------------------

FacePainter::FacePainter(Document& document, std::shared_ptr<matDesc> paint)
    : mDocument(document), mPaint(std::move(paint))
{
}

// Used as the filter of the scene's pick. The cast to uint16_t lets a signed index of -32768 match
// the no-material number 0x8000.
bool FacePainter::isPickable(const Face& face)
{
    return face.mKind != 90 && face.mKind != 113 && !face.hasFlag(Face::kDeletedInView) &&
           static_cast<uint16_t>(face.mMaterialIndex) != kPainterNoMaterialNumber;
}

// The default-material marker is recognised by pointer, so a copy of it would not be taken for the
// marker.
bool FacePainter::isBlendable(const std::shared_ptr<matDesc>& material)
{
    return material != nullptr && material != getPainterNoMaterial() && material->hasNoTexture();
}

std::string FacePainter::materialNameOf(const Document& document, const Face& face)
{
    const matDesc* material = tableMaterial(document, static_cast<uint16_t>(face.mMaterialIndex));
    return material != nullptr ? material->getName() : std::string();
}

// Whatever the user answers other than Yes is stored as 0, so the question does not come back for
// later faces of this painter.
bool FacePainter::askWallTypeChange()
{
    if (mWallTypeAnswer == 2) {
        mWallTypeAnswer =
            getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskWallTypeChange, kButtonsYesNo) ==
                    kAnswerYes
                ? 1
                : 0;
    }
    return mWallTypeAnswer == 1;
}

// Falls back to the plain paint when blending is off, when the paint is textured or the marker,
// and when the covered material is missing or has no texture to keep.
std::shared_ptr<matDesc> FacePainter::blendMaterial(const Face& face)
{
    if (!isBlendingColors() || !isBlendable(mPaint)) {
        return mPaint;
    }
    genPlanInfo* defaults = mDocument.getGenInfo();
    const matDesc* covered =
        defaults != nullptr ? defaults->getMatDesc(face.mMaterialIndex) : nullptr;
    if (covered == nullptr || covered->hasNoTexture()) {
        return mPaint;
    }
    // The tint goes on a clone, because other faces may share the covered material and must keep
    // their colour.
    std::shared_ptr<matDesc> copy(static_cast<matDesc*>(covered->clone()));
    copy->setBlend(true);
    copy->setColour(mPaint->getColour());
    // Painting a painted material again replaces the colour's name.
    const std::string suffix = loadResourceString(kPaintedSuffix);
    std::string name = copy->getName();
    // With S for the suffix, "Brick" + S + " Red" is cut back to "Brick" and becomes "Brick" + S +
    // " Blue", so the name does not grow with each coat.
    if (const size_t at = name.rfind(suffix); at != std::string::npos) {
        name.erase(at);
    }
    copy->setName(name + suffix + " " + mPaint->getName());
    defaults->addMatDesc(copy);
    return copy;
}

// Kind 79 passes isPickable on purpose of this test: the click reaches the painter and the user
// gets a warning instead of silence.
bool FacePainter::canPaintFace(const Face& face) const
{
    if (face.mKind == 79) {
        warnPainter(__LINE__, kCannotPaintSurface);
        return false;
    }
    return true;
}

// Works in a fixed order: paint number, floor and model, object and part, then the change itself.
// Each step needs the results of the one before, and false means that no object was painted.
bool FacePainter::paintFace(Face& face)
{
    if (mPaint == nullptr || !canPaintFace(face)) {
        return false;
    }
    const std::shared_ptr<matDesc> material = blendMaterial(face);
    // The marker is not a table entry: it keeps the no-material number and skips addMaterial,
    // which reports failure with -1.
    int16_t newNumber = static_cast<int16_t>(kPainterNoMaterialNumber);
    if (material != getPainterNoMaterial()) {
        genPlanInfo* defaults = mDocument.getGenInfo();
        if (defaults == nullptr) {
            return false;
        }
        newNumber = defaults->addMaterial(*material);
        if (newNumber == -1) {
            return false;
        }
    }
    // The floor indexes the document's plans, so with 3 floors only 0 to 2 may go on to
    // getFloorPlan.
    if (!painterCheckHolds(face.mFloor >= 0 && face.mFloor < mDocument.getFloorCount(), __LINE__,
               "surf.getSurfaceFloor() >= 0 && surf.getSurfaceFloor() < vS->getDoc().getNumFloors()")) {
        return false;
    }
    plan* floorPlan = mDocument.getFloorPlan(face.mFloor);
    plan3D* model = floorPlan != nullptr ? floorPlan->getPlan3D() : nullptr;
    if (!painterCheckHolds(model != nullptr, __LINE__, "plan3Dptr != NULL")) {
        return false;
    }

    // The model was reached through floorPlan, so both are non-null from here on. The owner's type
    // decides below which object takes the paint, which part of it, and for which room.
    lobject* object = model->findFaceOwner(face);
    int32_t roomNumber = -1;
    int32_t layer = -1;
    if (auto* surface = dynamic_cast<wallRoomObject*>(object)) {
        if (surface->getRoom() != nullptr) {
            roomNumber = surface->getRoom()->getSequence();
        }
        // The user is asked only when the surface's parts differ in material; a No ends the
        // painting before anything on the wall changes.
        if (surface->differsBetweenParts(mDocument.getGenInfo()) && !askWallTypeChange()) {
            return false;
        }
        // The paint goes to the owner of the surface's material, not to the wallRoomObject, so the
        // part must be looked up again for that owner.
        object = const_cast<lobject*>(surface->getMaterial(mDocument.getGenInfo(), 0).owner);
        layer = object != nullptr ? model->getFacePart(face, object) : -1;
    } else if (auto* platform = dynamic_cast<platForm*>(object);
               platform != nullptr && (face.mKind == 77 || face.mKind == 80)) {
        // These two platform faces are painted as part 3 of the edge wall on the face's side. A
        // platform of a kind other than 2 gives no object and ends in the warning below.
        layer = 3;
        object = platform->getPlatKind() == 2 ? platform->getEdgeWall(face.mSideCode) : nullptr;
    } else if (auto* ownRoom = dynamic_cast<room*>(object)) {
        roomNumber = ownRoom->getSequence();
        layer = model->getFacePart(face, object);
    } else if (object != nullptr && floorPlan != nullptr) {
        roomNumber = object->findRoom(floorPlan);
        layer = model->getFacePart(face, object);
    }
    if (object == nullptr) {
        warnPainter(__LINE__, kCannotApplyMaterial);
        return false;
    }

    // A LayerScopedEdit is what marks component mode: parts are then set directly instead of
    // through scope.run.
    ScopedEdit& scope = resetCurrentScopedEdit(&mDocument);
    const bool component = dynamic_cast<LayerScopedEdit*>(&scope) != nullptr;
    const auto askWallType = [this] { return askWallTypeChange(); };
    genPlanInfo* defaults = mDocument.getGenInfo();

    // Tested before the roof and component-mode branches, so these faces go through the scope even
    // in component mode.
    if (isComponentFace(face)) {
        return paintComponentFace(*object, roomNumber, face, newNumber, floorPlan);
    }
    // Stays null for faces that are not roof faces, which skips the flag test. A flag word of 0x24
    // has the 0x20 bit and paints the defaults; 0x04 goes on to the object itself.
    const roofParms* roofDefaults = isRoofFace(static_cast<int32_t>(face.mKind)) ? &mDocument.getRoofParms() : nullptr;
    if (roofDefaults != nullptr && (roofDefaults->getFlagWord() & kAutoRebuildRoofs) != 0) {
        // Automatic roofs are rebuilt from the roof defaults: the paint goes
        // there, or the next rebuild would take it away.
        scope.setTarget(&mDocument.getRoofParms(), &face);
        scope.setPlan(floorPlan);
        scope.run(PaintLikeMaterialLayer(askWallType, defaults, static_cast<uint16_t>(face.mMaterialIndex),
                                         static_cast<uint16_t>(newNumber)));
        return true;
    }
    // This is the number the scope will look for and replace. A face that names a part object uses
    // that part's resolved number instead of the face's own, so a part on its default is matched
    // by the default's number.
    uint16_t oldNumber = static_cast<uint16_t>(face.mMaterialIndex);
    lobject* part = face.mMaterialPart >= 0 ? object->getPartObject(face.mMaterialPart) : nullptr;
    if (part != nullptr) {
        oldNumber = static_cast<uint16_t>(resolvedNumber(*part, face.mMaterialPart));
        // In component mode the part is changed here, and the block below then touches the object
        // only if there was no part.
        if (component) {
            part->setMaterialNumber(face.mMaterialPart, newNumber);
            part->update(kPaintedUpdate);
        }
    }
    if (component) {
        if (part == nullptr) {
            object->setMaterialNumber(layer, newNumber);
            object->update(kPaintedUpdate);
        }
        if (floorPlan != nullptr) {
            // The outermost owner is invalidated, so an object nested in another is refreshed as
            // part of the whole; an object without an owner stands for itself.
            lobject* root = object->getRootOwner();
            floorPlan->invalidateObject(root != nullptr ? root : object, -1, true);
        }
        return true;
    }
    // Target, plan and room must be set before run, which works on what the scope holds at that
    // moment.
    scope.setTarget(object, &face);
    scope.setPlan(floorPlan);
    scope.setRoom(roomNumber);
    scope.run(PaintLikeMaterialLayer(askWallType, defaults, oldNumber, static_cast<uint16_t>(newNumber)));
    return true;
}

// Replaces the face's own number through the scope, without looking for a part object. The caller
// has already ruled out a null object and settled the new number.
bool FacePainter::paintComponentFace(lobject& object, int32_t roomNumber, Face& face, int16_t newNumber,
                                     plan* floorPlan)
{
    genPlanInfo* defaults = mDocument.getGenInfo();
    painterCheckHolds(defaults != nullptr, __LINE__, "gInfo");
    ScopedEdit& scope = resetCurrentScopedEdit(&mDocument);
    scope.setTarget(&object, &face);
    scope.setPlan(floorPlan);
    scope.setRoom(roomNumber);
    scope.run(PaintLikeMaterialLayer([this] { return askWallTypeChange(); }, defaults,
                                     static_cast<uint16_t>(face.mMaterialIndex), static_cast<uint16_t>(newNumber)));
    // Invalidation follows the run, so that the plan is refreshed with the new material in place.
    if (floorPlan != nullptr) {
        lobject* root = object.getRootOwner();
        floorPlan->invalidateObject(root != nullptr ? root : &object, 2, true);
    }
    return true;
}

// --- The picks of the painter's tools ---------------------------------------------------------

Face* pickPaintableFace(TovelView& view, const Location2& devicePoint)
{
    // A view that is not 3D gives a null scene and so a null face, which leaves callers a single
    // pointer to test.
    viewScene* scene = view.is3DView() ? view.getViewScene() : nullptr;
    return scene != nullptr ? scene->pickFaceAt(view, devicePoint, &FacePainter::isPickable) : nullptr;
}

// --- The painter ---------------------------------------------------------------------------------

MaterialPainterBehavior::MaterialPainterBehavior(edit& owner) : AbstractPaintBehavior(owner, true) {}

// The cast also yields null for an edit that holds no object, so callers must expect null in both
// cases.
std::shared_ptr<matDesc> MaterialPainterBehavior::getPaintingMaterial() const
{
    const auto* held = dynamic_cast<const ManagedMatDesc*>(getEdit().getObject());
    return held != nullptr ? held->getMaterial() : nullptr;
}

// The marker is tested by pointer and shown under a resource name, not under the name it carries
// itself.
std::string MaterialPainterBehavior::describePaintSource() const
{
    const std::shared_ptr<matDesc> paint = getPaintingMaterial();
    if (paint == nullptr) {
        return {};
    }
    return paint == getPainterNoMaterial() ? loadResourceString(kDefaultMaterialName) : paint->getName();
}

std::string MaterialPainterBehavior::describePaintTarget(const Location2& point) const
{
    TovelView& view = getEdit().getView();
    const Face* face = pickPaintableFace(view, point);
    const Document* document = view.getDocument();
    return face != nullptr && document != nullptr ? FacePainter::materialNameOf(*document, *face) : std::string();
}

// Judges the paint alone, not the face: the blending brush also shows over an untextured face,
// where blendMaterial still gives the plain paint.
int32_t MaterialPainterBehavior::getCursorId() const
{
    return isBlendingColors() && FacePainter::isBlendable(getPaintingMaterial()) ? kBlendingBrushCursor
                                                                                 : kReplacingBrushCursor;
}

// True means that the click was used, not that the face changed: a face that paintFace refuses
// also returns true.
bool MaterialPainterBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    Face* face = pickPaintableFace(view, getEdit().getCurrentDevicePoint());
    if (face == nullptr) {
        return false;
    }
    const std::shared_ptr<matDesc> paint = getPaintingMaterial();
    Document* document = view.getDocument();
    if (paint == nullptr || document == nullptr) {
        return false;
    }
    // The paint is captured here once. A new painter for each click would ask the wall-type
    // question again.
    if (mPainter == nullptr) {
        mPainter = std::make_unique<FacePainter>(*document, paint);
    }
    if (mPainter->paintFace(*face)) {
        // The scene is refreshed before the window is invalidated, so the redraw finds the new
        // material. A refused face costs neither.
        if (viewScene* scene = view.getViewScene()) {
            scene->refreshScene();
        }
        view.invalidateWindow(true);
    }
    return true;
}

// --- The eyedropper -------------------------------------------------------------------------------

MaterialPickerBehavior::MaterialPickerBehavior(edit& owner) : CreationBehavior(owner, false) {}

// Clears the material name that tryHandles leaves in the status bar, which would otherwise outlast
// the tool.
MaterialPickerBehavior::~MaterialPickerBehavior()
{
    setMainStatusText("");
}

// The base's answer is returned untouched; the pick serves the status text alone. Where no face is
// hit, the empty name clears the previous one.
bool MaterialPickerBehavior::tryHandles(int x, int y)
{
    const bool taken = CreationBehavior::tryHandles(x, y);
    TovelView& view = getEdit().getView();
    const Face* face = pickPaintableFace(view, Location2(x, y));
    const Document* document = view.getDocument();
    setMainStatusText(face != nullptr && document != nullptr ? FacePainter::materialNameOf(*document, *face)
                                                             : std::string());
    return taken;
}

bool MaterialPickerBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    const Face* face = pickPaintableFace(view, getEdit().getCurrentDevicePoint());
    const Document* document = view.getDocument();
    const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    std::shared_ptr<matDesc> material =
        face != nullptr && defaults != nullptr ? defaults->getDefaultMaterial(face->mMaterialIndex) : nullptr;
    // The material is stored before the command is posted, since the painter that it starts is to
    // use it. A click that finds no material leaves the current paint as it was.
    if (material != nullptr) {
        setPainterMaterial(std::move(material));
        postFrameCommand(kPaintWithMaterialCommand);
    }
    return false;
}
