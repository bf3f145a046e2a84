#include "edit/GenericEditBehavior.h"

#include <algorithm>
#include <memory>

#include "app/basePlanWindow.h"
#include "edit/EditHandleData.h"
#include "edit/EditInfo.h"
#include "edit/GenericEditVisitors.h"
#include "edit/GetEditHandlesVisitor.h"
#include "edit/snappingExtension.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/statusBar.h"

namespace {

constexpr int32_t kMoveHandleCursor = 12;
constexpr int32_t kSizeAllCursor = 7;
// A generic drag shorter than this many units of the last place is none.
constexpr double kGenericEditBehaviorNullDragFactor = 10.0;

} // namespace

int32_t handleCursorForKind(const edit& controller, int32_t cursorKind, const Location2& position,
                            const Vector2& direction)
{
    if (cursorKind == kHandleCursorMove) {
        return kMoveHandleCursor;
    }
    if (cursorKind != kHandleCursorAlong && cursorKind != kHandleCursorAcross) {
        return kSizeAllCursor;
    }
    Vector2 along(direction.dx, direction.dy, 1.0);
    if (cursorKind == kHandleCursorAcross) {
        along = Vector2(-direction.dy, direction.dx, 1.0);
    }
    const Location2 a = controller.toDevicePoint(position);
    const Location2 b = controller.toDevicePoint(Location2(position.x + along.dx, position.y + along.dy));
    return cursorForDeviceDirection(Vector2(b.x - a.x, b.y - a.y));
}

GenericEditBehavior::GenericEditBehavior(edit* controller, int32_t behaviorId, bool rebuildFeedback)
    : EditBehavior(controller), mBehaviorId(behaviorId), mRebuildFeedback(rebuildFeedback)
{
}

void GenericEditBehavior::buildHandles()
{
    lobject* object = getEditObject2();
    if (object == nullptr || !canEditObject(*object)) {
        return;
    }
    EditHandleDataArray records;
    GetEditHandlesVisitor visitor(*this, records);
    object->accept(visitor);
    const edit& controller = getEdit();
    for (const EditHandleData& record : records) {
        editHandle handle;
        handle.devicePoint = controller.toDevicePoint(record.position);
        handle.position = record.position;
        handle.direction = record.direction;
        handle.length = record.length;
        handle.promptId = record.promptId;
        handle.cursorId = handleCursorForKind(controller, record.cursorKind, record.position, record.cursorDirection);
        handle.shape = record.shape;
        handles().push_back(handle);
    }
}

bool GenericEditBehavior::mouseDown(lobject*)
{
    return true;
}

bool GenericEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        doEdit(*copy);
    }
    return true;
}

bool GenericEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    if (nearlyEqual(getDisplacement().length, 0.0, kGenericEditBehaviorNullDragFactor)) {
        return false;
    }
    for (lobject* object : changed) {
        doEdit(*object);
    }
    return true;
}

bool GenericEditBehavior::canEditObject(const lobject& object) const
{
    bool result = false;
    CanDoEditVisitor visitor(mBehaviorId, result);
    // The test only reads the object.
    const_cast<lobject&>(object).accept(visitor);
    return result;
}

void GenericEditBehavior::doEdit(lobject& object)
{
    DoEditVisitor visitor(*this);
    object.accept(visitor);
}

bool GenericEditBehavior::editsOnPlan() const
{
    const std::shared_ptr<const Surface> surface = getEditSurface();
    return !surface || sameSurface(surface, getEdit().getView().getDefaultSurface());
}

int32_t GenericEditBehavior::getHandleOrEdgeIndex() const
{
    if (getHandles().size() < 2) {
        return getEdit().getSelectedEdge();
    }
    return getSelectedHandle();
}

void GenericEditBehavior::getObjectsToEdit(std::vector<lobject*>& objects, bool includeEditObject) const
{
    objects.clear();
    for (const auto& entry : getEdit().getEntries()) {
        if (lobject* object = entry->getEEObj()) {
            objects.push_back(object);
        }
    }
    lobject* edited = getEditObject2();
    if (includeEditObject && edited != nullptr && std::find(objects.begin(), objects.end(), edited) == objects.end()) {
        objects.push_back(edited);
    }
}

// --- Snap marks -------------------------------------------------------------------------------

void GenericEditBehavior::markSnapRayRecord(const editHandle& ray, bool useEnd) const
{
    const Location2 point = useEnd ? ray.position + Vector2(ray.direction.dx, ray.direction.dy, ray.length) : ray.position;
    const bool alongRay = ray.length != 0.0 && (ray.direction.dx != 0.0 || ray.direction.dy != 0.0);
    markSnapRay(point, alongRay ? ray.direction.getAngleDegrees() : 0.0, false);
}

void GenericEditBehavior::addLineExtension(const Location2& point, double angleDegrees) const
{
    if (SnapEngine* engine = planWindowSnapEngine()) {
        auto line = std::make_shared<snappingExtensionLine>();
        line->setAnchor(getEdit().getEditSurface(), getEdit().getEditSurface()->getPoint(point));
        line->addDirection(normalizeAngleDegrees(angleDegrees), kSnapExtension);
        line->addDirection(normalizeAngleDegrees(angleDegrees + 180.0), kSnapExtension);
        engine->addTracking(std::move(line));
    }
}

void GenericEditBehavior::clearSnapMarks() const
{
    if (SnapEngine* engine = planWindowSnapEngine()) {
        engine->clearTracking();
        engine->clearAcquired();
    }
}

void GenericEditBehavior::showAngleFeedback(const Location2& point, double degrees) const
{
    statusBar::showAngle(degrees * Vector2::kPi / 180.0);
    statusBar::showCoordinates(Location3(point, 0.0));
}
