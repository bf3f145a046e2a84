/*
 * Lets a dragged selection push the objects it touches and stop at those it cannot push. The
 * sequence starts with begin, which marks where the helper's feedback copies start; computeMove
 * then finds the drag, and its bump search fills the pushed objects and their dimensions.
 * showPushedFeedback and dragPushed work on copies, applyToPushed on the objects themselves.
 * finish comes last because it empties the lists the others read.
 */
#include "edit/MoveBumpHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "draw/windContext.h"
#include "edit/CalculateBumpDistance.h"
#include "edit/EditBehavior.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "host/DrawDevice.h"
#include "model/SmartID.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"

namespace {

double length(const Location3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Location3 scaledInMoveBumpHelper(const Location3& v, double factor)
{
    return Location3(v.x * factor, v.y * factor, v.z * factor);
}

// The plan point on the surface the edit works on.
Location3 onSurface(const edit& controller, const Location2& point)
{
    const std::shared_ptr<const Surface> surface = controller.getEditSurface();
    return surface ? surface->getPoint(point) : Location3(point, 0.0);
}

// The layer of the object is locked in the view.
bool onLockedLayer(const TovelView& view, const lobject& object)
{
    return view.isLayerLocked(object.getEffectiveLayerId());
}

} // namespace

MoveBumpHelper::MoveBumpHelper(EditBehavior& owner) : mOwner(owner) {}

MoveBumpHelper::~MoveBumpHelper() = default;

// The two lists run in parallel, one id for each pushed object, so they are cleared together.
void MoveBumpHelper::clearPushed()
{
    mPushed.clear();
    mPushedIds.clear();
}

bool MoveBumpHelper::isPushed(const lobject* object) const
{
    return std::find(mPushed.begin(), mPushed.end(), object) != mPushed.end();
}

void MoveBumpHelper::begin()
{
    // Copies already present belong to the behaviour: with 3 of them, the helper's own start at
    // index 3 and truncation never reaches below that.
    mFeedbackStart = mOwner.getFeedbackCopies().size();
    std::vector<lobject*>& moved = mOwner.getEditedObjects();
    moved.clear();
    moved = mOwner.getEdit().getSelectedObjects();
}

Location3 MoveBumpHelper::computeMove(std::vector<lobject*>& moved, const Vector2& offset, bool keepFeedback)
{
    if (!keepFeedback) {
        // The copies of the last step's pushed objects go; the behaviour's
        // own feedback stays.
        mOwner.truncateFeedbackCopies(mFeedbackStart);
    }
    const edit& controller = mOwner.getEdit();
    const Location2 anchor = mOwner.getStartPoint();
    // The offset is a direction times a length: (0.6, 0.8) with length 10 moves the anchor by (6,
    // 8). Both ends are then mapped onto the edit surface, so the drag follows its slope.
    const Location2 target(anchor.x + offset.dx * offset.length, anchor.y + offset.dy * offset.length);
    const Location3 to = onSurface(controller, target);
    const Location3 from = onSurface(controller, anchor);
    Location3 drag(to.x - from.x, to.y - from.y, to.z - from.z);
    if (needsBumpCheck(drag)) {
        bump(moved, drag);
    }
    return drag;
}

bool MoveBumpHelper::needsBumpCheck(const Location3& drag) const
{
    const double size = length(drag);
    // A drag of almost no length goes to bump so that the pushed objects of the last step are
    // dropped.
    if (nearlyEqual(size, 0.0, 1000.0)) {
        return true;
    }
    if (mPushed.empty()) {
        // Nothing pushed yet: every drag step looks for what it meets.
        return true;
    }
    if (size > mOwner.getBumpDistance()) {
        return true;
    }
    const Vector2 now = mOwner.getDisplacement();
    const double x = now.dx * now.length;
    const double y = now.dy * now.length;
    // The search is skipped while the pointer keeps its course. After a last drag of (10, 0), a
    // displacement of (5, 0) gives turned 0 and along 50, so no search; (5, 1) gives turned -10
    // and (-5, 0) gives along -50, and both search again.
    const double turned = x * mLastDirection.y - y * mLastDirection.x;
    const double along = x * mLastDirection.x + y * mLastDirection.y;
    return !(std::abs(turned) < 0.0001 && along > 0.0);
}

// Rebuilds the pushed list from the selection each time and may shorten the drag in place.
void MoveBumpHelper::bump(std::vector<lobject*>& moved, Location3& drag)
{
    if (mOwner.getEditObject() == nullptr) {
        return;
    }
    edit& controller = mOwner.getEdit();
    TovelView& view = controller.getView();
    clearPushed();
    mDimensions.clear();
    std::vector<lobject*> moving = controller.getSelectedObjects();
    if (moved.empty()) {
        moved = moving;
    }
    mLastDirection = drag;
    const double size = length(drag);
    if (nearlyEqual(size, 0.0, 1000.0)) {
        return;
    }
    const Location3 direction = scaledInMoveBumpHelper(drag, 1.0 / size);
    double contact = std::numeric_limits<double>::max();
    lobject* obstacle =
        findBumpObstacle(view, moving, direction, std::numeric_limits<double>::max(), contact);
    // A touching obstacle joins the moving group and the search repeats with the larger group, so
    // a row of touching objects is pushed as one. The isPushed test keeps an object found twice
    // from looping forever.
    while (obstacle != nullptr && nearlyEqual(contact, 0.0, 10000.0) && !isPushed(obstacle)) {
        bool pushable = !onLockedLayer(view, *obstacle);
        for (const lobject* object : moving) {
            // The obstacle must match the type of each moving object; one null entry or one other
            // type makes it a stop.
            pushable = pushable && object != nullptr && obstacle->isSameType(*object);
        }
        if (!pushable) {
            break;
        }
        mPushed.push_back(obstacle);
        // finish looks the object up by this id, not by the pointer.
        mPushedIds.push_back(std::make_unique<SmartID>(dynamic_cast<const ManagedObject*>(obstacle)));
        obstacle->addRelativeReferences(view.getBasePlanPtr(), mDimensions);
        if (std::find(moving.begin(), moving.end(), obstacle) == moving.end()) {
            moving.push_back(obstacle);
        }
        obstacle = findBumpObstacle(view, moving, direction, std::numeric_limits<double>::max(), contact);
    }
    if (obstacle == nullptr) {
        return;
    }
    const double bumpDistance = mOwner.getBumpDistance();
    // With contact at 10 and a bump distance of 5, a drag of 12 is held at 10, while 16 passes the
    // obstacle unchanged. The lower limit of 0 keeps a negative contact from reversing the move.
    if (size > contact && size < contact + bumpDistance) {
        drag = scaledInMoveBumpHelper(direction, std::max(contact, 0.0));
    }
}

void MoveBumpHelper::showPushedFeedback()
{
    // The behaviour may hold fewer copies than at begin, so the mark is lowered to stay within the
    // list.
    mFeedbackStart = std::min(mFeedbackStart, mOwner.getFeedbackCopies().size());
    if (mPushed.empty()) {
        return;
    }
    // Each dimension is cloned once and shared by the pushed objects, so one that measures between
    // two of them can be attached to both copies.
    std::vector<std::shared_ptr<lobject>> dimensionCopies;
    for (const dimenLine* dimension : mDimensions) {
        dimensionCopies.emplace_back(dimension->clone());
    }
    for (lobject* object : mPushed) {
        const EditObjectCopy copy = object->makeEditCopy();
        if (!copy.getFirst()) {
            continue;
        }
        for (const std::shared_ptr<lobject>& dimension : dimensionCopies) {
            if (auto* line = dynamic_cast<dimenLine*>(dimension.get())) {
                line->retarget(object, copy.getFirst().get());
            }
        }
        mOwner.addFeedbackCopy(copy);
    }
    for (const std::shared_ptr<lobject>& dimension : dimensionCopies) {
        mOwner.addFeedbackCopy(EditObjectCopy(dimension));
    }
}

void MoveBumpHelper::dragPushed(const Location3& drag)
{
    windContext context(&mOwner.getEdit().getView(), host::DCHolderPtr());
    // Copies first, so that dimensions attached to them follow where they
    // went.
    std::vector<dimenLine*> dimensions;
    const std::vector<EditObjectCopy>& copies = mOwner.getFeedbackCopies();
    // Starts at the helper's mark, leaving the behaviour's own copies unmoved here.
    for (size_t i = std::min(mFeedbackStart, copies.size()); i < copies.size(); ++i) {
        lobject* copy = copies[i].getFirst().get();
        if (copy == nullptr) {
            continue;
        }
        auto* dimension = dynamic_cast<dimenLine*>(copy);
        if (!mDimensions.empty() && dimension != nullptr) {
            dimensions.push_back(dimension);
        } else {
            copy->moveIn(context, drag);
        }
    }
    for (dimenLine* dimension : dimensions) {
        dimension->rebuild();
    }
}

// Objects are invalidated before they move so that their old place is redrawn too. Dimensions are
// rebuilt last, from the new positions.
void MoveBumpHelper::applyToPushed(const Location3& drag)
{
    TovelView& view = mOwner.getEdit().getView();
    if (view.getBasePlanPtr() == nullptr) {
        return;
    }
    windContext context(&view, host::DCHolderPtr());
    for (lobject* object : mPushed) {
        object->invalidate();
        object->moveIn(context, drag);
    }
    for (dimenLine* dimension : mDimensions) {
        dimension->invalidate();
        dimension->rebuild();
    }
}

void MoveBumpHelper::finish()
{
    TovelView& view = mOwner.getEdit().getView();
    if (basePlan* plan = view.getBasePlanPtr()) {
        for (const std::unique_ptr<SmartID>& id : mPushedIds) {
            // An object that no longer exists gives null here and is skipped.
            if (const std::shared_ptr<lobject> object = id->getObject<lobject>()) {
                object->registerWithDocument(plan, false);
                object->invalidate();
            }
        }
    }
    // Feedback and lists are cleared even when the view has no plan, so the next drag starts
    // empty.
    mOwner.truncateFeedbackCopies(mFeedbackStart);
    clearPushed();
    mDimensions.clear();
}
