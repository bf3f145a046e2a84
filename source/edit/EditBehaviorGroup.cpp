/*
 * Lets several behaviours act as one: calls go to the member that the subclass's
 * currentBehaviorIndex names at that moment, or to a plain move when it names none. Points, mouse
 * button and key state go to the members together, so another one can become current in
 * mid-gesture. buildHandles gives the group one member's handles, then the mouse steps follow.
 * Each step lends the member the edited-object record; a drag takes it back, and mouseUp resets
 * the member's record and moves its marked objects to the group's proxy set.
 */
#include "edit/EditBehaviorGroup.h"

#include "edit/EditProxySet.h"

#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"

// The fallback is bound to the same controller but is constructed directly, so it does not pass
// through the factory's surface visit.
EditBehaviorGroup::EditBehaviorGroup(edit* controller) : EditBehavior(controller), mFallbackMove(controller) {}

EditBehaviorGroup::~EditBehaviorGroup() = default;

void EditBehaviorGroup::addBehavior(int32_t behaviorId)
{
    std::unique_ptr<EditBehavior> member;
    if (edit* controller = getEditPtr()) {
        try {
            member = EditBehaviorFactory::create(behaviorId, *controller);
        } catch (const VixException&) {
            // An id without a behaviour leaves its slot empty; building the
            // handles reports it.
        }
    }
    // A slot is appended even when nothing was made, because subclasses name members by position.
    // Adding ids 1, 11 and 13 leaves slot 1 empty, and index 2 still means 13.
    mBehaviors.push_back(std::move(member));
}

// Picks the member afresh on each call and never fails: an index past the end or an empty slot
// gives the fallback. An override of currentBehaviorIndex must not call a method forwarded here,
// such as getCurrentPoint, since that would lead back to this function without end.
EditBehavior& EditBehaviorGroup::currentBehavior() const
{
    const size_t i = currentBehaviorIndex();
    if (i < mBehaviors.size() && mBehaviors[i]) {
        mBehaviors[i]->selectHandle(getSelectedHandle());
        return *mBehaviors[i];
    }
    mFallbackMove.selectHandle(getSelectedHandle());
    return mFallbackMove;
}

void EditBehaviorGroup::adopt(EditBehavior& member) const
{
    // Called before drawing, status and mouse steps, because the current member may have changed
    // since the last one and would otherwise work with its own older record.
    member.setEditObjectRecord(getEditObjectRecord());
}

// --- Forwarded to the current member -----------------------------------------------------

void EditBehaviorGroup::updateCursor()
{
    currentBehavior().updateCursor();
}

void EditBehaviorGroup::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    currentBehavior().adjustSnapAlgorithms(algorithms);
}

void EditBehaviorGroup::configureSnapQuery(SnapQuery& query)
{
    currentBehavior().configureSnapQuery(query);
}

void EditBehaviorGroup::collectSnapCandidates(SnapQuery& query)
{
    currentBehavior().collectSnapCandidates(query);
}

bool EditBehaviorGroup::provideSnap(const SnapQuery& query, SnapSettings& result)
{
    return currentBehavior().provideSnap(query, result);
}

Location2 EditBehaviorGroup::getCurrentPoint() const
{
    // The answer is the member's point, which is why setCurrentPoint below has to reach members
    // that are not current as well.
    return currentBehavior().getCurrentPoint();
}

std::shared_ptr<const Surface> EditBehaviorGroup::getEditSurface() const
{
    return currentBehavior().getEditSurface();
}

bool EditBehaviorGroup::rebuildsFeedbackEachUpdate() const
{
    return currentBehavior().rebuildsFeedbackEachUpdate();
}

bool EditBehaviorGroup::hasCustomCursor() const
{
    return currentBehavior().hasCustomCursor();
}

int32_t EditBehaviorGroup::getCursorId() const
{
    return currentBehavior().getCursorId();
}

bool EditBehaviorGroup::actsOnClick() const
{
    return currentBehavior().actsOnClick();
}

bool EditBehaviorGroup::acceptsSnapTarget(const SnapCandidate& candidate)
{
    return currentBehavior().acceptsSnapTarget(candidate);
}

bool EditBehaviorGroup::acceptsSnapTarget(const lobject* object) const
{
    return currentBehavior().acceptsSnapTarget(object);
}

void EditBehaviorGroup::prepareSnapCandidate(SnapCandidate& candidate)
{
    currentBehavior().prepareSnapCandidate(candidate);
}

const editHandle& EditBehaviorGroup::getSelectedHandleRay() const
{
    return currentBehavior().getSelectedHandleRay();
}

void EditBehaviorGroup::snapPoint(const Location2& in, Location2& out) const
{
    currentBehavior().snapPoint(in, out);
}

bool EditBehaviorGroup::isNotCopyMode() const
{
    return currentBehavior().isNotCopyMode();
}

void EditBehaviorGroup::drawFeedback(drawingContext& context)
{
    EditBehavior& member = currentBehavior();
    adopt(member);
    member.drawFeedback(context);
}

void EditBehaviorGroup::updateStatusBar()
{
    EditBehavior& member = currentBehavior();
    adopt(member);
    member.updateStatusBar();
}

// --- Applied to every member ---------------------------------------------------------------

void EditBehaviorGroup::setMouseButton(int index)
{
    EditBehavior::setMouseButton(index);
    for (const auto& member : mBehaviors) {
        if (member) {
            member->setMouseButton(index);
        }
    }
}

void EditBehaviorGroup::setStartPoint(const Location2& point)
{
    EditBehavior::setStartPoint(point);
    for (const auto& member : mBehaviors) {
        if (member) {
            member->setStartPoint(point);
        }
    }
    mFallbackMove.setStartPoint(point);
}

void EditBehaviorGroup::setCurrentPoint(const Location2& point)
{
    EditBehavior::setCurrentPoint(point);
    for (const auto& member : mBehaviors) {
        if (member) {
            member->setCurrentPoint(point);
        }
    }
    mFallbackMove.setCurrentPoint(point);
}

void EditBehaviorGroup::updateKeyState()
{
    EditBehavior::updateKeyState();
    for (const auto& member : mBehaviors) {
        if (member) {
            member->updateKeyState();
        }
    }
}

// --- The gesture ------------------------------------------------------------------------------

void EditBehaviorGroup::buildHandles()
{
    // The members rebuild first, since the group's handles are then taken from one of them. The
    // test after the assert keeps an empty slot from being dereferenced.
    for (auto iter = mBehaviors.begin(); iter != mBehaviors.end(); ++iter) {
        VIX_ASSERT((*iter));
        if (*iter) {
            (*iter)->rebuildHandles();
        }
    }
    const size_t k = handleBehaviorIndex();
    const bool valid = k < mBehaviors.size() && mBehaviors[k];
    VIX_ASSERT(valid);
    // If the index names no usable member, the group keeps the handles it had.
    if (valid) {
        handles() = mBehaviors[k]->getHandles();
    }
}

bool EditBehaviorGroup::mouseDown(lobject* copy)
{
    EditBehavior& member = currentBehavior();
    adopt(member);
    // The handle picked by the user belongs to the group's list, which may come from another
    // member. If the group shows 8 handles and the current member has 1, the member takes over the
    // 8; with as many or more of its own it keeps them.
    if (getHandles().size() > member.getHandles().size()) {
        member.handles() = getHandles();
    }
    return member.mouseDown(copy);
}

bool EditBehaviorGroup::mouseDrag(lobject* copy)
{
    EditBehavior& member = currentBehavior();
    adopt(member);
    const bool answer = member.mouseDrag(copy);
    // Taken back so that the next step, which lends the record out again, continues from what this
    // drag left.
    setEditObjectRecord(member.getEditObjectRecord());
    return answer;
}

bool EditBehaviorGroup::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    EditBehavior& member = currentBehavior();
    adopt(member);
    const bool answer = member.mouseUp(changed, source, copy);
    // Reset only after the member's mouseUp, which works with the record; the member then holds no
    // edited copy between gestures.
    member.setEditObjectRecord(EditObjectCopy());
    // The gesture ends through the group: what the member marked to
    // register is committed with the group's own set.
    for (lobject* object : member.getProxySet().getObjects()) {
        getProxySet().add(object);
    }
    // Cleared after the objects have been handed over, so the next gesture does not pass the same
    // ones on again.
    member.getProxySet().clear();
    return answer;
}
