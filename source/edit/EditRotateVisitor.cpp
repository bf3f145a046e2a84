/*
 * Type-dependent work on model objects: two visitors that rotate an object or gather snap points,
 * and predicates built on dynamic_cast. The rotation changes the visited object in place, while
 * the corner visitor only reads it and appends to the caller's vector, keeping what is already
 * there. The arrow predicates share one helper, so they agree on which objects count as having
 * arrows.
 */
#include "edit/EditRotateVisitor.h"

#include "cad/ArrowInterface.h"
#include "shell/TovelView.h"
#include "cad/BoxInterface.h"
#include "cad/PolyLineSolid.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "model/CADObject.h"
#include "model/RelativeReference.h"
#include "edit/edit.h"
#include "model/lobject.h"
#include "roof/Roof.h"
#include "text/TextBox.h"
#include "text/textObj.h"

bool EditRotateVisitor::visit(lobject& object)
{
    object.transform(mRotation);
    return true;
}

bool EditRotateVisitor::visit(PolyLineSolid& object)
{
    if (mEdit->getView().is3DView()) {
        // The qualified call bypasses any override in PolyLineSolid, so only the polyLineS2 part
        // of the transform runs.
        object.polyLineS2::transform(mRotation);
    } else {
        object.transform(mRotation);
    }
    return true;
}

bool GetCornerSnapCentersVisitor::visit(polyLine& object)
{
    const int32_t count = object.numEdges();
    const int32_t i = mHandle;
    if (i >= 0 && i < count && !object.isEdgeSlotEmpty(i)) {
        mOutput.push_back(object.getLine(i).getStart());
    }
    // The next edge wraps to the first: with 4 edges, handle 1 gives j = 2 and handle 3 gives j =
    // 0. On an open polyline that wrap makes j <= i, so handle 3 yields just its start point.
    const int32_t j = i + 1 < count ? i + 1 : 0;
    // On an open polyline the edge after the last one is none.
    if (!object.isClosed() && j <= i) {
        return true;
    }
    if (j >= 0 && j < count && !object.isEdgeSlotEmpty(j)) {
        mOutput.push_back(object.getLine(j).getEndPoint(1));
    }
    return true;
}

bool GetCornerSnapCentersVisitor::visit(BoxInterface& object)
{
    const auto corners = object.getCorners();
    // A handle outside the corners adds no point, yet the visit still answers true.
    if (mHandle >= 0 && static_cast<size_t>(mHandle) < corners.size()) {
        mOutput.push_back(corners[static_cast<size_t>(mHandle)]);
    }
    return true;
}

namespace {

const ArrowInterface* arrowsOf(const lobject& object)
{
    // An object that implements the interface but currently has no arrows is treated like one
    // without it.
    const auto* arrows = dynamic_cast<const ArrowInterface*>(&object);
    return arrows != nullptr && arrows->hasArrows() ? arrows : nullptr;
}

bool isText(const lobject* object)
{
    return dynamic_cast<const textObj*>(object) != nullptr || dynamic_cast<const TextBox*>(object) != nullptr;
}

} // namespace

bool isTextBoxOrType25(const lobject& object)
{
    return dynamic_cast<const TextBox*>(&object) != nullptr || object.which() == 25;
}

bool hasArrows(const lobject& object)
{
    return arrowsOf(object) != nullptr;
}

bool isPlainCadObject(const lobject& object)
{
    return dynamic_cast<const CADObject*>(&object) != nullptr && dynamic_cast<const Roof*>(&object) == nullptr &&
           dynamic_cast<const textObj*>(&object) == nullptr;
}

bool arrowPointsAtText(const lobject& object)
{
    const ArrowInterface* arrows = arrowsOf(object);
    // An end attachment without a target gives a null pointer, which isText answers with false.
    return arrows != nullptr && isText(arrows->getEndAttachment().getTarget().get());
}

bool hasAttachedArrowEnd(const lobject& object)
{
    const ArrowInterface* arrows = arrowsOf(object);
    return arrows != nullptr && (arrows->getStartAttachment().isAttached() || arrows->getEndAttachment().isAttached());
}
