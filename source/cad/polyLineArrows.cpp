// The arrow ends of a polyline: a chain of line arrows with equal settings.
// The polyline has no arrow record of its own; it reads its first edge (its
// last for the end attachment), sets every edge alike, and keeps its ends on
// the objects they are attached to.
#include <cfloat>
#include <cmath>

#include "cad/polyLine.h"
#include "model/RelativeReference.h"

namespace {

const RelativeReference& emptyReferenceInPolyLineArrows()
{
    static const RelativeReference shared;
    return shared;
}

// The two polyline kinds that may carry arrows, and the standard kind of a
// polyline with heights that may too.
constexpr int16_t kPlainPolyLine = 36;
constexpr int16_t kClosedPolyLine = 48;
constexpr int16_t kHeightsPolyLine = 49;

} // namespace

bool polyLine::canHaveArrows() const
{
    if (isClosed()) {
        return false;
    }
    switch (which()) {
    case kPlainPolyLine:
    case kClosedPolyLine:
        return true;
    case kHeightsPolyLine: {
        const auto* heights = dynamic_cast<const polyLineS2*>(this);
        return heights != nullptr && heights->getPolyType() == 0;
    }
    default:
        return false;
    }
}

bool polyLine::hasArrows() const
{
    const Line* first = getFirstLine();
    return first != nullptr && first->hasArrows();
}

void polyLine::setHasArrows(bool on, const basePlan* plan)
{
    for (Line* edge : getEdges()) {
        edge->setHasArrows(on, plan);
    }
}

int16_t polyLine::getArrowKind(const basePlan* plan) const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getArrowKind(plan) : getDefaultArrowKind(plan);
}

void polyLine::setArrowKind(int16_t kind)
{
    for (Line* edge : getEdges()) {
        edge->setArrowKind(kind);
    }
}

byLayerColor polyLine::getArrowColor(const basePlan* plan) const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getArrowColor(plan) : getDefaultArrowColor(plan);
}

void polyLine::setArrowColor(const byLayerColor& colour)
{
    for (Line* edge : getEdges()) {
        edge->setArrowColor(colour);
    }
}

int16_t polyLine::getArrowSize(const basePlan* plan) const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getArrowSize(plan) : getDefaultArrowSize(plan);
}

void polyLine::setArrowSize(int16_t size)
{
    for (Line* edge : getEdges()) {
        edge->setArrowSize(size);
    }
}

bool polyLine::getArrowBothEnds() const
{
    const Line* first = getFirstLine();
    return first != nullptr && first->getArrowBothEnds();
}

void polyLine::setArrowBothEnds(bool on)
{
    for (Line* edge : getEdges()) {
        edge->setArrowBothEnds(on);
    }
}

bool polyLine::getArrowFlag() const
{
    const Line* first = getFirstLine();
    return first != nullptr && first->getArrowFlag();
}

void polyLine::setArrowFlag(bool on)
{
    for (Line* edge : getEdges()) {
        edge->setArrowFlag(on);
    }
}

const RelativeReference& polyLine::getEndAttachment() const
{
    const Line* last = getLastLine();
    return last != nullptr ? last->getEndAttachment() : emptyReferenceInPolyLineArrows();
}

void polyLine::setEndAttachment(const RelativeReference& reference)
{
    for (Line* edge : getEdges()) {
        edge->setEndAttachment(reference);
    }
}

Location2 polyLine::getArrowEndPoint() const
{
    const Line* last = getLastLine();
    return last != nullptr ? last->getEndPoint(ENDV) : Location2(0.0, 0.0);
}

const RelativeReference& polyLine::getStartAttachment() const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getStartAttachment() : emptyReferenceInPolyLineArrows();
}

void polyLine::setStartAttachment(const RelativeReference& reference)
{
    for (Line* edge : getEdges()) {
        edge->setStartAttachment(reference);
    }
}

Location2 polyLine::getArrowStartPoint() const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getEndPoint(STARTV) : Location2(0.0, 0.0);
}

namespace {

// Moves one end of the chain to where its reference now points: the end
// alone (a one-edge chain, or a reference that snaps to the target), else the
// end edge as a whole with its neighbour's end following. True when moved.
bool followReference(polyLine& poly, bool atEnd, const RelativeReference& reference)
{
    const std::vector<Line*> edges = poly.getEdges();
    const int16_t end = atEnd ? ENDV : STARTV;
    Line& edge = atEnd ? *edges.back() : *edges.front();
    // A copy in the reference's document, so that it finds the target.
    RelativeReference copy(reference, true);
    const Location2 target = copy.getPosition();
    const Location2 current = edge.getEndPoint(end);
    if (poly.numEdges() < 2 || copy.getSnapToVertex()) {
        if (target.isClose(current, 100000.0)) {
            return false;
        }
        edge.moveEnd(end, target);
        if (atEnd) {
            poly.setEndAttachment(copy);
        } else {
            poly.setStartAttachment(copy);
        }
        return true;
    }
    const Vector2 shift(current, target);
    if (shift.length <= 100.0 * DBL_EPSILON) {
        return false;
    }
    edge.moveBy(shift);
    Line& neighbour = atEnd ? *edges[edges.size() - 2] : *edges[1];
    neighbour.moveEnd(atEnd ? ENDV : STARTV, edge.getEndPoint(atEnd ? STARTV : ENDV));
    return true;
}

// Re-attaches the ends of the chain that refer to the object.
bool reattachTo(polyLine& poly, const lobject& object)
{
    if (poly.getEdges().empty()) {
        return false;
    }
    bool moved = false;
    if (poly.getEndAttachment().refersTo(object)) {
        moved = followReference(poly, true, poly.getEndAttachment()) || moved;
    }
    if (poly.getStartAttachment().refersTo(object)) {
        moved = followReference(poly, false, poly.getStartAttachment()) || moved;
    }
    if (moved) {
        poly.update(0);
    }
    return moved;
}

} // namespace

bool polyLine::targetChanged(lobject& target)
{
    if (!hasArrows()) {
        return false;
    }
    const std::shared_ptr<lobject> startTarget = getStartAttachment().getTarget();
    const std::shared_ptr<lobject> endTarget = getEndAttachment().getTarget();
    if (startTarget.get() == &target) {
        if (reattachTo(*this, target)) {
            if (endTarget && endTarget.get() != &target) {
                reattachTo(*this, *endTarget);
            }
            return true;
        }
        return false;
    }
    if (endTarget.get() == &target) {
        if (reattachTo(*this, target)) {
            if (startTarget && startTarget.get() != &target) {
                reattachTo(*this, *startTarget);
            }
            return true;
        }
    }
    return false;
}

bool polyLine::dependsOn(const lobject& object) const
{
    return hasArrows() && (getStartAttachment().refersTo(object) || getEndAttachment().refersTo(object));
}
