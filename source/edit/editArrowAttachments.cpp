// Arrow ends of lines and polylines that stay on the objects they point at
// while those objects, or the arrows, are edited.
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "cad/ArrowInterface.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "model/RelativeReference.h"
#include "model/RelativeReferenceAttachableVisitor.h"
#include "model/lobject.h"
#include "shell/TovelView.h"

namespace {

// An end this close to its target's point (in units of the last place) has
// only drifted by rounding and is put exactly onto it.
constexpr double kDriftUlps = 1000.0;
// The plan default whose arrow ends new ends copy when they meet nothing.
constexpr int kDefaultArrowLine = 27;

const RelativeReference& endReference(const ArrowInterface& arrows, int end)
{
    return end == 0 ? arrows.getStartAttachment() : arrows.getEndAttachment();
}

void storeEndReference(ArrowInterface& arrows, int end, const RelativeReference& reference)
{
    if (end == 0) {
        arrows.setStartAttachment(reference);
    } else {
        arrows.setEndAttachment(reference);
    }
}

// Ties the end at the position to the object found there; without one it
// takes the same end's reference of the plan's default arrow line, or none.
void attachArrowEnd(lobject& object, ArrowInterface& arrows, RelativeReferenceOwner& owner, int end,
                    const Location2& position, basePlan* plan, TovelView& view)
{
    lobject* target = nullptr;
    if (plan != nullptr) {
        RelativeReferenceAttachableVisitor finder(position, *plan, view);
        object.accept(finder);
        target = finder.getAttachable();
    }
    const auto* identity = dynamic_cast<const ManagedObject*>(target);
    if (target != nullptr && target != &object && identity != nullptr && identity->hasManager()) {
        RelativeReference reference;
        reference.attach(*target, owner, position, false);
        storeEndReference(arrows, end, reference);
        return;
    }
    const auto* defaults = plan != nullptr ? dynamic_cast<const ArrowInterface*>(plan->getDefaultObject(kDefaultArrowLine))
                                           : nullptr;
    if (defaults != nullptr) {
        const RelativeReference copy(endReference(*defaults, end), false);
        storeEndReference(arrows, end, copy);
    } else {
        storeEndReference(arrows, end, RelativeReference());
    }
}

} // namespace

void detachArrowEnds(lobject& object)
{
    if (auto* arrows = dynamic_cast<ArrowInterface*>(&object)) {
        const RelativeReference empty;
        arrows->setStartAttachment(empty);
        arrows->setEndAttachment(empty);
    }
}

void edit::updateArrowAttachments(lobject& object, Document& document, bool checkOnly)
{
    auto* arrows = dynamic_cast<ArrowInterface*>(&object);
    auto* owner = dynamic_cast<RelativeReferenceOwner*>(&object);
    if (arrows == nullptr || owner == nullptr || !arrows->hasArrows()) {
        return;
    }
    const std::array<Location2, 2> ends{arrows->getArrowStartPoint(), arrows->getArrowEndPoint()};
    if (!owner->hasManager()) {
        owner->setDocument(document);
    }
    if (!owner->canBeRelativeReferenceOwner()) {
        return;
    }
    if (!checkOnly) {
        basePlan* plan = mView->getBasePlanPtr() != nullptr ? mView->getBasePlanPtr() : object.getBasePlanPtr();
        for (const int end : {0, 1}) {
            attachArrowEnd(object, *arrows, *owner, end, ends[end], plan, *mView);
        }
    }
    // A working copy of the ends, the end first, then the start.
    std::array<Location2, 2> copy = ends;
    std::array<std::shared_ptr<lobject>, 2> targets;
    for (const int end : {1, 0}) {
        const RelativeReference& reference = endReference(*arrows, end);
        if (!reference.isAttached()) {
            continue;
        }
        targets[end] = reference.getTarget();
        if (!targets[end]) {
            continue;
        }
        Location2 position;
        try {
            position = reference.getPosition();
        } catch (const VixException&) {
            continue;
        }
        if (position.isClose(copy[end], kDriftUlps)) {
            copy[end] = position;
        }
    }
    // The object takes the ends that were put onto their targets, and its
    // owner side hears that those targets changed.
    for (const int end : {0, 1}) {
        if (targets[end] && !(copy[end] == ends[end])) {
            if (auto* line = dynamic_cast<Line*>(&object)) {
                line->setEndPoint(end, copy[end]);
            } else {
                object.setEndPoint(static_cast<int16_t>(end), copy[end], 0);
            }
            owner->targetChanged(*targets[end]);
        }
    }
}

void edit::updateArrowAttachmentsOfSelection()
{
    Document* document = getDocPtr();
    if (document == nullptr || mView->getBasePlanPtr() == nullptr) {
        return;
    }
    const std::vector<lobject*> selection = getSelection();
    for (lobject* object : selection) {
        if (object != nullptr) {
            updateArrowAttachments(*object, *document, false);
        }
    }
    // The objects tied to the selection follow it, unless they were edited
    // with it.
    const std::set<const lobject*> batch(selection.begin(), selection.end());
    for (lobject* object : selection) {
        if (object != nullptr) {
            document->updateReferencesTo(batch, *object, mView->getBasePlanPtr());
        }
    }
}
