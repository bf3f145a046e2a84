/*
 * Chooses which move behaviour a drag uses. The plain group settles it once, at construction, by
 * letting the edited object accept a visitor; the line group adds its behaviours in a fixed order
 * and picks between them by index at each step.
 */
#include "edit/MoveEditBehaviorGroup.h"

#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "host/KeyState.h"
#include "model/lobject.h"
#include "stairs/StairMoveEditBehavior.h"
#include "stairs/stairSection.h"

bool MoveEditBehaviorVisitor::visit(lobject&)
{
    mResult = MoveEditBehavior::kBehaviorId;
    return true;
}

bool MoveEditBehaviorVisitor::visit(stairSection&)
{
    mResult = StairMoveEditBehavior::kStairMoveBehaviorId;
    return true;
}

MoveEditBehaviorGroup::MoveEditBehaviorGroup(edit& controller) : EditBehaviorGroup(&controller)
{
    // Without an edited object the visitor keeps its initial result, the ordinary move.
    MoveEditBehaviorVisitor visitor;
    if (lobject* object = controller.getObject()) {
        object->accept(visitor);
    }
    addBehavior(visitor.getResult());
}

void MoveEditBehaviorGroup::moveObjects(const Vector2& offset)
{
    auto* mover = dynamic_cast<MoveEditBehavior*>(&currentBehavior());
    VIX_ASSERT(mover);
    if (mover != nullptr) {
        mover->moveObjects(offset);
    }
}

MoveLineEditBehaviorGroup::MoveLineEditBehaviorGroup(edit& controller, bool lineOnly)
    : EditBehaviorGroup(&controller), mLineOnly(lineOnly)
{
    // The order sets the indexes that currentBehaviorIndex returns: edge drag 0 and move 1, or
    // move 0 when it is the only one.
    if (!lineOnly) {
        addBehavior(kEdgeBehaviorId);
    }
    addBehavior(MoveEditBehaviorGroup::kBehaviorId);
}

size_t MoveLineEditBehaviorGroup::currentBehaviorIndex() const
{
    if (mLineOnly) {
        return 0;
    }
    // Read at every step, so Ctrl pressed or released during a drag switches
    // at the next mouse step.
    return host::isKeyDown(host::Key::Control) ? 1 : 0;
}
