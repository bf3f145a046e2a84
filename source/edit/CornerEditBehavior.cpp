#include "edit/CornerEditBehavior.h"

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/EditRotateVisitor.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "model/lobject.h"

namespace {

// A corner drag shorter than this many units of the last place is none.
constexpr double kNullDragFactor = 1000.0;

} // namespace

// A polyline is a box too: it is asked first.
bool canMoveCornerOf(const lobject& object)
{
    if (const auto* polyline = dynamic_cast<const polyLine*>(&object)) {
        return polyline->getEdges().size() >= 2;
    }
    if (const auto* box = dynamic_cast<const BoxInterface*>(&object)) {
        return box->hasCorners();
    }
    return false;
}

bool moveCornerOf(lobject& object, int32_t handle, const Location2& point)
{
    if (handle < 0) {
        return false;
    }
    if (auto* polyline = dynamic_cast<polyLine*>(&object)) {
        const std::vector<Line*> edges = polyline->getEdges();
        const size_t count = edges.size();
        const size_t before = static_cast<size_t>(handle);
        const size_t after = before + 1 == count && polyline->isClosed() ? 0 : before + 1;
        if (count < 2 || after >= count) {
            return false;
        }
        edges[before]->moveEnd(ENDV, point);
        edges[after]->moveEnd(STARTV, point);
        return true;
    }
    if (auto* box = dynamic_cast<BoxInterface*>(&object)) {
        if (handle > 3 || !box->hasCorners()) {
            return false;
        }
        box->moveVertex((handle + 1) % 4, point);
        return true;
    }
    return false;
}

CornerEditBehavior::CornerEditBehavior(edit* controller, bool freeCorner)
    : GenericEditBehavior(controller, freeCorner ? kFreeBehaviorId : kBehaviorId, true), mFreeCorner(freeCorner)
{
}

bool CornerEditBehavior::canEditObject(const lobject& object) const
{
    return canMoveCornerOf(object);
}

bool CornerEditBehavior::acceptsSnapTarget(const lobject* object) const
{
    return object == nullptr || object != getEditObject2();
}

bool CornerEditBehavior::mouseDown(lobject*)
{
    // A corner held to its neighbours snaps along the rays through the ends
    // of the sides that meet there; a corner of nothing else along the rays
    // through where the drag starts.
    lobject* object = getEditObject2();
    if (mFreeCorner || object == nullptr || dynamic_cast<const BoxInterface*>(object) == nullptr) {
        return true;
    }
    std::vector<Location2> centres;
    GetCornerSnapCentersVisitor visitor(getEdit().getEditSurface(), centres, getSelectedHandle());
    object->accept(visitor);
    if (centres.size() < 2) {
        markSnapRay(getStartPoint(), 0.0, false);
    } else {
        for (const Location2& centre : centres) {
            markSnapRay(centre, 0.0, false);
        }
    }
    return true;
}

bool CornerEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        moveCornerOf(*copy, getSelectedHandle(), getCurrentPoint());
    }
    return true;
}

bool CornerEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    const Location2 point = getCurrentPoint();
    if (nearlyEqual((point - getStartPoint()).length, 0.0, kNullDragFactor)) {
        return false;
    }
    bool moved = false;
    for (lobject* object : changed) {
        if (object != nullptr) {
            moved = moveCornerOf(*object, getSelectedHandle(), point) || moved;
        }
    }
    return moved;
}
