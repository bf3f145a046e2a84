// Arrow ends of lines and polylines that stay on the objects they point at
// while those objects, or the arrows, are edited.
#include <array>
#include <memory>

#include "cad/ArrowInterface.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "model/RelativeReference.h"
#include "model/lobject.h"
#include "shell/TovelView.h"

namespace {

// An end this close to its target's point (in units of the last place) has
// only drifted by rounding and is put exactly onto it.
constexpr double kDriftUlps = 1000.0;

const RelativeReference& endReference(const ArrowInterface& arrows, int end)
{
    return end == 0 ? arrows.getStartAttachment() : arrows.getEndAttachment();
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
    (void)checkOnly;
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
    for (lobject* object : getSelection()) {
        if (object != nullptr) {
            updateArrowAttachments(*object, *document, false);
        }
    }
}
