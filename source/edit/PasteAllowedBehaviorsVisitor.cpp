/*
 * Decides which copy behaviours an object is offered, and which objects may be copied, stand alone
 * or count as known to a document. Each visit first applies shared rules, lobjectRules directly or
 * through cadObjectRules, and then withdraws what its type cannot do. That order matters, since a
 * withdrawal made first would be undone by the shared rules. The static tests use no visitor
 * state.
 */
#include "edit/PasteAllowedBehaviorsVisitor.h"

#include "cabinets/cabinet.h"
#include "cad/footPrint.h"
#include "cad/sunShadow.h"
#include "dimensions/dimenArc.h"
#include "edit/FreePlanObject.h"
#include "model/managedObject.h"
#include "openings/opening.h"
#include "edit/CopyBehaviors.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "model/CADObject.h"
#include "model/lobject.h"
#include "platform/frameBox.h"
#include "roof/dormerBox.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "stairs/landing.h"
#include "view3d/viewScene.h"
#include "wall/WallPolyLine.h"

// The clipboard is asked once, here; a visitor kept longer does not notice later changes to it.
PasteAllowedBehaviorsVisitor::PasteAllowedBehaviorsVisitor(edit& controller)
    : AllowedBehaviorVisitor(controller), mCanPaste(CopyManager::getInstance().canPaste())
{
}

bool PasteAllowedBehaviorsVisitor::canStandAlone(const lobject& object)
{
    return dynamic_cast<const room*>(&object) == nullptr && dynamic_cast<const landing*>(&object) == nullptr &&
           dynamic_cast<const WallPolyLine*>(&object) == nullptr;
}

bool PasteAllowedBehaviorsVisitor::canBeCopied(const lobject& object)
{
    if (!object.canCopy()) {
        return false;
    }
    // An opening without a wall passes this test; only one set in a wall is refused.
    if (const auto* placed = dynamic_cast<const opening*>(&object); placed != nullptr && placed->getWall() != nullptr) {
        return false;
    }
    return dynamic_cast<const footPrint*>(&object) == nullptr && dynamic_cast<const sunShadow*>(&object) == nullptr &&
           dynamic_cast<const dimenArc*>(&object) == nullptr;
}

bool PasteAllowedBehaviorsVisitor::isIdentified(const lobject& object, const managedDocument& document)
{
    if (const auto* wrapper = dynamic_cast<const FreePlanObject*>(&object)) {
        // The wrapper's own identity is never looked at: the held object decides, through nested
        // wrappers too.
        return wrapper->getHeldObject() != nullptr && isIdentified(*wrapper->getHeldObject(), document);
    }
    const auto* managed = dynamic_cast<const ManagedObject*>(&object);
    // Order counts: hasManager is asked before getManager is used. Managers are compared by
    // address, so an equal copy of the document does not match.
    return managed == nullptr || !managed->hasManager() || &managed->getManager() == &document;
}

void PasteAllowedBehaviorsVisitor::lobjectRules(lobject& object)
{
    allow(kLockSubBehavior);
    allow(kPasteAndCopyAgain, mCanPaste);
    allow(DragCopyBehavior::kBehaviorId, canStandAlone(object) && mCanPaste);
    allow(RotateCopyBehavior::kBehaviorId, object.canRotate() && mCanPaste);
    allow(CornerCopyBehaviorGroup::kBehaviorId, !hasMultipleSelection() && mCanPaste);
    allow(kMainEditMode);
}

void PasteAllowedBehaviorsVisitor::cadObjectRules(CADObject& object)
{
    lobjectRules(object);
    const viewScene* scene = getEdit().getView().getViewScene();
    // With two objects selected in an elevation, the plain turn copy gives way to the group one; a
    // single object keeps what lobjectRules gave it.
    if (hasMultipleSelection() && scene != nullptr && scene->isElevationView()) {
        disallow(RotateCopyBehavior::kBehaviorId);
        allow(RotateCopyElevationCadGroupBehavior::kBehaviorId);
    }
}

bool PasteAllowedBehaviorsVisitor::visit(lobject& object)
{
    lobjectRules(object);
    return true;
}

bool PasteAllowedBehaviorsVisitor::visit(CADObject& object)
{
    cadObjectRules(object);
    return true;
}

bool PasteAllowedBehaviorsVisitor::visit(frameBox& object)
{
    cadObjectRules(object);
    disallow(CornerCopyBehaviorGroup::kBehaviorId);
    return true;
}

bool PasteAllowedBehaviorsVisitor::visit(dormerBox& object)
{
    cadObjectRules(object);
    disallow(CornerCopyBehaviorGroup::kBehaviorId);
    disallow(RotateCopyBehavior::kBehaviorId);
    // cadObjectRules may have swapped in the elevation turn copy, so withdrawing the plain one
    // alone would still leave a dormer turnable.
    disallow(RotateCopyElevationCadGroupBehavior::kBehaviorId);
    return true;
}

bool PasteAllowedBehaviorsVisitor::visit(cabinet& object)
{
    // Skips cadObjectRules, so cabinets keep the plain turn copy even in elevations.
    lobjectRules(object);
    disallow(CornerCopyBehaviorGroup::kBehaviorId);
    return true;
}
