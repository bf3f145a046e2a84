#include "edit/EditCommandBehavior.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/basePlanWindow.h"
#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dialogs/modalDialog.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/windContext.h"
#include "edit/PainterSettings.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "materials/ui/materialSelectDialog.h"
#include "library/libraryManager.h"
#include "model/FindInfo.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "symbols/plantImage.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

EditCommandBehavior::EditCommandBehavior(edit& owner, int32_t commandId) : EditBehavior(&owner), mCommandId(commandId)
{
}

void EditCommandBehavior::getCommandIds(std::vector<int32_t>& ids) const
{
    if (std::find(ids.begin(), ids.end(), mCommandId) == ids.end()) {
        ids.push_back(mCommandId);
    }
}

bool EditCommandBehavior::handlesCommand(int32_t commandId)
{
    if (commandId != mCommandId) {
        return false;
    }
    return runCommandCycle();
}

bool EditCommandBehavior::runCommandCycle()
{
    editHandle handle;
    handle.hidden = true;
    handles().push_back(handle);
    selectHandle(static_cast<int>(handles().size()) - 1);
    begin();
    const bool result = end();
    if (isFinished()) {
        selectHandle(-1);
    }
    return result;
}

bool EditCommandBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return true;
}

// --- The one-shots ------------------------------------------------------------------------

OpenObjectBehavior::OpenObjectBehavior(edit& owner) : EditCommandBehavior(owner, kCommandOpenObject) {}

bool OpenObjectBehavior::handlesCommand(int32_t commandId)
{
    const bool opened = EditCommandBehavior::handlesCommand(commandId);
    if (opened) {
        getEdit().refreshHandles();
    }
    return opened;
}

bool OpenObjectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    // The document stays live while the dialog runs; the first time the
    // dialog applies its values the document is held and the selection
    // marked where it stood, so the windows draw what the values change.
    bool held = false;
    std::function<void()> previous = std::exchange(gDialogAcceptHook, [this, &held] {
        if (!held) {
            held = true;
            holdDocument();
        }
    });
    bool opened = false;
    try {
        opened = getEdit().openSelection();
    } catch (...) {
        gDialogAcceptHook = std::move(previous);
        throw;
    }
    gDialogAcceptHook = std::move(previous);
    // What the dialog's values left stale (rooms, roofs that rebuild
    // themselves, fascia) is built now, as after a drag, so that the views
    // and a save hold it.
    if (held) {
        if (Document* document = getEdit().getDocPtr()) {
            document->rebuildIfNeeded(nullptr);
        }
    }
    return opened;
}

OpenCameraViewBehavior::OpenCameraViewBehavior(edit& owner) : EditCommandBehavior(owner, kCommandOpenView) {}

bool OpenCameraViewBehavior::handlesCommand(int32_t commandId)
{
    if (commandId != getCommandId()) {
        return false;
    }
    auto* shown = dynamic_cast<camera*>(getEdit().getObject());
    return shown != nullptr && shown->openView();
}

DeleteObjectBehavior::DeleteObjectBehavior(edit& owner) : EditCommandBehavior(owner, kCommandDelete) {}

bool DeleteObjectBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    // The changed objects are about to go: nothing of them may be registered
    // after the commit.
    changed.clear();
    setEditObject(nullptr);
    return getEdit().deleteSelection(true, true);
}

MainEditModeCommand::MainEditModeCommand(edit& owner) : EditCommandBehavior(owner, kMainEditModeCommand) {}

bool MainEditModeCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    getEdit().returnToDefaultMode();
    return true;
}

LockSubBehaviorStateCommand::LockSubBehaviorStateCommand(edit& owner)
    : EditCommandBehavior(owner, kLockSubBehaviorStateCommand)
{
}

bool LockSubBehaviorStateCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    controller.setFlag(kEditFlagLock, (controller.getFlags() & kEditFlagLock) == 0);
    return true;
}

ChangeToLineOrArcCommand::ChangeToLineOrArcCommand(edit& owner)
    : EditCommandBehavior(owner, kChangeToLineOrArcCommand)
{
}

namespace {

// The arc over the edge whose centre lies one edge length off the edge's
// midpoint, to the right of its direction: a shallow arc of radius
// length * sqrt(1.25).
ArcGeometry shallowArcOver(const pvector& edge)
{
    const double length = edge.getLength();
    const Vector2& v = edge.getVector();
    // The vector keeps its unit direction and its length apart.
    const double ux = v.dx;
    const double uy = v.dy;
    const Location2 middle = edge.getMidPoint();
    const Location2 centre(middle.x + uy * length, middle.y - ux * length);
    cirArc arc;
    arc.setFromChord(edge, centre, 0);
    return arc.getArcGeometry();
}

// The edge turned: the object that stands for it afterwards (the object
// itself when it changed in place), null when the edge cannot turn.
lobject* turnEdge(lobject& object, int32_t edge)
{
    if (auto* poly = dynamic_cast<polyLine*>(&object)) {
        const std::vector<Line*> edges = poly->getEdges();
        if (edge >= static_cast<int32_t>(edges.size())) {
            return nullptr;
        }
        if (edges[static_cast<size_t>(edge)]->isArc()) {
            poly->straightenEdge(edge);
        } else {
            const pvector chord = edges[static_cast<size_t>(edge)]->getPvector();
            if (chord.getLength() <= 0.0) {
                return nullptr;
            }
            poly->curveEdge(edge, shallowArcOver(chord));
        }
        return poly;
    }
    auto* line = dynamic_cast<Line*>(&object);
    if (line == nullptr) {
        return nullptr;
    }
    if (line->isArc() && line->canStraightenEdges()) {
        return new Line(static_cast<const Line&>(*line));
    }
    if (!line->isArc() && line->canCurveEdges() && line->getPvector().getLength() > 0.0) {
        auto* arc = new cirArc;
        static_cast<Line&>(*arc) = *line;
        arc->setArcGeometry(shallowArcOver(line->getPvector()));
        arc->updateChord();
        return arc;
    }
    return nullptr;
}

} // namespace

bool ChangeToLineOrArcCommand::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    edit& controller = getEdit();
    lobject* object = controller.getObject();
    // CAD objects do not know their plan: the edit's plan is theirs.
    basePlan* home = object != nullptr ? controller.getBasePlanPtr() : nullptr;
    if (home == nullptr || !home->holdsObject(object) || !controller.isSingleObjectEdit()) {
        return false;
    }
    int32_t edge = controller.getSelectedEdge();
    // A single line or arc is its own only edge; a polyline needs one
    // selected.
    if (edge < 0 && dynamic_cast<polyLine*>(object) == nullptr) {
        edge = 0;
    }
    if (edge < 0) {
        return false;
    }
    lobject* result = turnEdge(*object, edge);
    if (result == nullptr) {
        return false;
    }
    if (result != object) {
        // The new object takes the old one's place in the plan.
        changed.clear();
        controller.setObject(nullptr);
        home->removeObject(object);
        delete object;
        result->initForPlan(home, home);
        if (!home->holdsObject(result)) {
            home->addObject(result);
        }
        changed.push_back(result);
    }
    controller.setObject(result);
    controller.setSelectedEdge(edge);
    return true;
}

AccurateMoveBehavior::AccurateMoveBehavior(edit& owner) : EditCommandBehavior(owner, kCommandAccurateMove) {}

NextObjectBehavior::NextObjectBehavior(edit& owner) : EditCommandBehavior(owner, kCommandNextObject) {}

bool NextObjectBehavior::handlesCommand(int32_t commandId)
{
    // Switching to the next object under the pointer is the window's pick
    // cycle; the behaviour itself changes nothing.
    (void)commandId;
    return false;
}

// --- Reversing walls ----------------------------------------------------------------------

FlipWallBehavior::FlipWallBehavior(edit& owner) : EditCommandBehavior(owner, kFlipWallCommand) {}

bool FlipWallBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    std::vector<Wall*> walls;
    const auto add = [&walls](lobject* object) {
        auto* wall = dynamic_cast<Wall*>(object);
        if (wall != nullptr && std::find(walls.begin(), walls.end(), wall) == walls.end()) {
            walls.push_back(wall);
        }
    };
    for (lobject* object : controller.getSelection()) {
        add(object);
    }
    if (auto* outline = dynamic_cast<WallPolyLine*>(controller.getObject())) {
        add(outline->getReferredObject());
    }
    for (Wall* wall : walls) {
        wall->flip();
    }
    return true;
}

// --- Centring on a wall -------------------------------------------------------------------

namespace {

constexpr int kNoWallSide = 272032203;
constexpr int kNotOnOwnWall = 272032204;
constexpr int kOnCentreLine = 272032205;
// Walls this close in both ends are one wall.
constexpr double kSameWallTolerance = 0.0001;

void reportCentring(int line, int code)
{
    getMessagingSystem().report(__FILE_NAME__, line, kWarning, code, nullptr, {});
}

bool isSameWall(const Wall& a, const Wall& b)
{
    const pvector& x = a.getReferenceLine();
    const pvector& y = b.getReferenceLine();
    return x.getEndPoint(STARTV).distanceTo(y.getEndPoint(STARTV)) <= kSameWallTolerance &&
           x.getEndPoint(ENDV).distanceTo(y.getEndPoint(ENDV)) <= kSameWallTolerance;
}

// The wall the object belongs to: the owner of its root owner, or the wall
// an opening stands in.
const Wall* homeWall(lobject& object)
{
    lobject* root = object.getRootOwner();
    if (root == nullptr) {
        root = &object;
    }
    if (const auto* wall = dynamic_cast<const Wall*>(root->getOwner())) {
        return wall;
    }
    const auto* placed = dynamic_cast<const opening*>(root);
    return placed != nullptr ? placed->getWall() : nullptr;
}

} // namespace

CenterOnWallCommand::CenterOnWallCommand(edit& owner) : EditCommandBehavior(owner, kCenterOnWallCommand) {}

bool CenterOnWallCommand::tryHandles(int x, int y)
{
    if (mStep != 1 || handles().empty()) {
        return EditCommandBehavior::tryHandles(x, y);
    }
    selectHandle(0);
    return true;
}

bool CenterOnWallCommand::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    if (mStep == 0) {
        // The command only arms the tool: the click that follows centres.
        mStep = 1;
        return false;
    }
    mStep = 2;
    return centre(changed);
}

bool CenterOnWallCommand::centre(std::vector<lobject*>& changed)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    auto* floor = dynamic_cast<plan*>(controller.getBasePlanPtr());
    lobject* object = controller.getObject();
    basePlanWindow* window = view.getWindow();
    if (floor == nullptr || object == nullptr || window == nullptr) {
        return false;
    }
    FindInfo query(view);
    query.mMode = 2;
    query.mFilter = [](lobject* candidate) { return dynamic_cast<Wall*>(candidate) != nullptr; };
    FindInfoResult picked(nullptr);
    Wall* wall = nullptr;
    if (window->preparePickQuery(query, controller.getCurrentDevicePoint()) && window->pickAtPoint(query, picked)) {
        wall = dynamic_cast<Wall*>(picked.mObject);
    }
    if (wall == nullptr) {
        reportCentring(__LINE__, kNoWallSide);
        return false;
    }
    const Location2 click = controller.getPlanPoint();
    // The opening's own centring place along its wall is the openings'
    // service, which gives no place yet: openings centre like any object.
    std::optional<Location2> target;
    double edgeDistances[2] = {0.0, 0.0};
    if (const cabinet* sink = findCabinetAt(*floor, click, edgeDistances);
        sink != nullptr && edgeDistances[0] < 0.0 && edgeDistances[1] < 0.0) {
        const pvector& depthLine = sink->getDepthLine();
        target = depthLine.getPointAlong(depthLine.getLength() / 2.0, STARTV);
    }
    if (!target) {
        const double distance = wall->getSignedDistance(click);
        if (std::fabs(distance) < wall->getThickness() * 0.5) {
            reportCentring(__LINE__, kOnCentreLine);
            return false;
        }
        const pvector& line = wall->getReferenceLine();
        // The right of the wall's direction, where the signed distance is
        // positive, is the wall's side 1, whose room links are list 0.
        const RoomWallSide* side =
            wall->getRoomWallSideAt(distance > 0.0 ? 1 : 0, line.distanceAlong(STARTV, click), false);
        if (side != nullptr) {
            const pvector edge = side->getEdgeLine();
            target = edge.getPointAlong(edge.getLength() * 0.5, STARTV);
        }
    }
    if (!target) {
        reportCentring(__LINE__, kNoWallSide);
        return false;
    }
    // Both places are taken onto the wall's line: only the distance along
    // the wall changes.
    const pvector& line = wall->getReferenceLine();
    const Location2 from = line.getPointAlong(line.distanceAlong(STARTV, object->getPosition()), STARTV);
    const Location2 to = line.getPointAlong(line.distanceAlong(STARTV, *target), STARTV);
    const Location3 offset(to.x - from.x, to.y - from.y, 0.0);
    if (nearlyEqual(std::fabs(offset.x) + std::fabs(offset.y), 0.0, 10.0)) {
        return false;
    }
    for (lobject* moved : changed) {
        const Wall* home = homeWall(*moved);
        if (home != nullptr && home != wall && !isSameWall(*home, *wall)) {
            reportCentring(__LINE__, kNotOnOwnWall);
            return false;
        }
    }
    windContext context(&view, host::DCHolderPtr());
    for (lobject* moved : changed) {
        moved->moveIn(context, offset);
    }
    return true;
}

// --- New images ----------------------------------------------------------------------------

namespace {

constexpr int32_t kNewPlantImage = 20077;
constexpr int32_t kNewNonRotatingBillboard = 20216;
constexpr int32_t kNonRotatingKind = 9;
// The placing modes of a plant image and of other images.
constexpr int32_t kPlacePlantImage = 466;
constexpr int32_t kPlaceImage = 467;

} // namespace

CreateBillboardCommand::CreateBillboardCommand(edit& owner, int32_t commandId) : EditCommandBehavior(owner, commandId)
{
}

bool CreateBillboardCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    basePlanWindow* window = controller.getView().getWindow();
    if (window == nullptr || !window->isPlanWindow()) {
        return false;
    }
    Document* document = controller.getView().getDocument();
    std::unique_ptr<BillBoard> image;
    if (getCommandId() == kNewPlantImage) {
        image = std::make_unique<plantImage>(document);
    } else {
        image = std::make_unique<BillBoard>(document);
        if (getCommandId() == kNewNonRotatingBillboard) {
            image->setFixedOrientation(true);
            image->setSymbolStyle(static_cast<int16_t>(kNonRotatingKind));
        }
    }
    // The controller edits the new image while its dialog runs, and gets its
    // own object back however the dialog ends.
    struct RestoreObject {
        edit& controller;
        lobject* remembered;
        ~RestoreObject() { controller.setObject(remembered); }
    } restore{controller, controller.getObject()};
    controller.setObject(image.get());
    const int32_t answer = image->openDialog(controller);
    if (answer == 1) {
        // The library keeps its own copy: the image made here goes.
        auto element = std::make_shared<libObjectElement>(std::shared_ptr<lobject>(image->clone()), true);
        libraryManager::getInstance().setCurrentElement(std::move(element));
        window->queueCommand(getCommandId() == kNewPlantImage ? kPlacePlantImage : kPlaceImage);
    }
    return false;
}

// --- Defaults ------------------------------------------------------------------------------

EditDefaultBehavior::EditDefaultBehavior(edit& owner) : EditCommandBehavior(owner, owner.getMode()) {}

bool EditDefaultBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    basePlanWindow* window = getEdit().getView().getWindow();
    // The dialog goes over the main frame.
    return window != nullptr && window->openDefaultsDialog(getCommandId(), nullptr) > 0;
}

EditActiveCameraCommand::EditActiveCameraCommand(edit& owner) : EditCommandBehavior(owner, kEditActiveCameraCommand)
{
}

bool EditActiveCameraCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    const viewScene* scene = getEdit().getView().getViewScene();
    camera* active = scene != nullptr ? scene->getCamera() : nullptr;
    if (active == nullptr) {
        return false;
    }
    getEdit().setObject(active);
    const bool confirmed = getEdit().openSelection();
    // The view's camera is not an object of the view to go on editing: held
    // by the edit, the next Delete would take it from under its scene.
    getEdit().setObject(nullptr);
    return confirmed;
}

// --- The material painter's settings ------------------------------------------------------

namespace {

constexpr int32_t kMaterialPainterCommand = 23454;
constexpr int32_t kPaintWithMaterial = 23478;

} // namespace

MaterialPainterCommand::MaterialPainterCommand(edit& owner) : EditCommandBehavior(owner, kMaterialPainterCommand) {}

bool MaterialPainterCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    basePlanWindow* window = view.getWindow();
    if (window == nullptr || !window->is3DView()) {
        VIX_THROW(kVixNullPointer, "getEdit().getView().getBase3DWindow()");
    }
    const std::shared_ptr<matDesc>& current = getPainterMaterial();
    const std::shared_ptr<matDesc> initial = current == getPainterNoMaterial() ? nullptr : current;
    int32_t flags = 0;
    std::shared_ptr<matDesc> chosen = materialSelectDialog::choose(&view, nullptr, &flags, 1, initial);
    if ((flags & materialSelectDialog::kChoseNoMaterial) != 0) {
        chosen = getPainterNoMaterial();
    }
    if (chosen != nullptr) {
        setPainterMaterial(std::move(chosen));
        window->queueCommand(kPaintWithMaterial);
    }
    return false;
}

MaterialPainterBlendCommand::MaterialPainterBlendCommand(edit& owner)
    : EditCommandBehavior(owner, kPainterBlendCommand)
{
}

bool MaterialPainterBlendCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    toggleBlendColors();
    return false;
}

MaterialPainterScopeCommand::MaterialPainterScopeCommand(edit& owner, int32_t scopeCommand)
    : EditCommandBehavior(owner, scopeCommand)
{
}

bool MaterialPainterScopeCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    setCurrentScopeCommand(getCommandId());
    refreshPainterMenuChecks();
    return false;
}
