// Closed polylines: repairs that run along a whole hole chain, and the
// operations that an outer polyline passes on to its holes.
#include <cmath>
#include <limits>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "foundation/Units.h"

// --- Repairs along the chain -------------------------------------------------------------

void polyLineS::transferEdgesAndHoles(polyLineS* target)
{
    if (target == nullptr) {
        return;
    }
    transferEdgesTo(target);
    polyLineS* own = isContained() ? nullptr : getNextLoop();
    polyLineS* theirs = target->isContained() ? nullptr : target->getNextLoop();
    while (own != nullptr && theirs != nullptr) {
        polyLineS* nextOwn = own->getNextLoop();
        own->transferEdgesTo(theirs);
        own = nextOwn;
        theirs = theirs->getNextLoop();
    }
    // The holes the target has no counterpart for move over to its chain.
    while (own != nullptr) {
        polyLineS* nextOwn = own->getNextLoop();
        own->removeFromContainer();
        if (!target->addContained(own, true)) {
            delete own;
        }
        own = nextOwn;
    }
}

void polyLineS::refreshTurnMarkers()
{
    for (polyLineS* poly = this; poly != nullptr; poly = poly->getNextLoop()) {
        if (!poly->removeShortEdges(0.0001, 0.0, 0.0, false)) {
            continue;
        }
        const std::vector<Line*> edges = poly->getEdges();
        for (size_t i = 0; i < edges.size(); ++i) {
            const Line* previous = i > 0 ? edges[i - 1] : (poly->isClosed() ? edges.back() : nullptr);
            const bool left = previous != nullptr && turnsLeft(*previous, *edges[i]);
            edges[i]->setFlags(left ? uint8_t(edges[i]->getFlags() | kTurnMarker)
                                    : uint8_t(edges[i]->getFlags() & ~kTurnMarker));
        }
    }
}

void polyLineS::removeZeroLengthEdges()
{
    for (polyLineS* poly = this; poly != nullptr; poly = poly->getNextLoop()) {
        for (int32_t i = 0; i < poly->numEdges();) {
            if (poly->isEdgeSlotEmpty(i)) {
                ++i;
                continue;
            }
            Line& edge = poly->getLine(i);
            edge.setLineFlags(uint8_t(edge.getLineFlags() & ~Line::kLineFlag1));
            if (edge.getLength() == 0.0 && (edge.getLineFlags() & Line::kLineFlag2) == 0) {
                // The scan goes on at the same slot, which the next edge takes.
                poly->deleteEdge(&edge);
                continue;
            }
            ++i;
        }
    }
}

bool polyLineS::hasEdgeShorterThan(double length) const
{
    for (const Line* edge : getEdges()) {
        if (edge->getLength() < length) {
            return true;
        }
    }
    return false;
}

polyLineS* polyLineS::withoutShortEdges(double length) const
{
    if (!hasEdgeShorterThan(length)) {
        return nullptr;
    }
    auto* copy = dynamic_cast<polyLineS*>(clone());
    if (copy == nullptr) {
        copy = new polyLineS(static_cast<const polyLine&>(*this));
    }
    copy->removeZeroLengthEdges();
    copy->removeRedundantEdges(length, 0.0001, 0.0);
    return copy;
}

void polyLineS::setArcFlag()
{
    polyLine::setArcFlag();
    if (isContained()) {
        return;
    }
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        hole->polyLine::setArcFlag();
    }
}

polyLineS* polyLineS::nearestHole(const lobject& object) const
{
    if (isContained()) {
        return nullptr;
    }
    const Location2 position = object.getPosition();
    polyLineS* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        const double distance = hole->getPosition().distanceTo(position);
        if (best == nullptr || distance < bestDistance) {
            best = hole;
            bestDistance = distance;
        }
    }
    return best;
}

// --- What an outer polyline passes on to its holes -----------------------------------------

void polyLineS::ownerChanged()
{
    polyLine::ownerChanged();
    if (isContained()) {
        return;
    }
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        hole->ownerChanged();
    }
}

// The following reach the first hole, which hands them on down the chain.

void polyLineS::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    polyLine::moveToPlan(plan, sourcePlan);
    if (polyLineS* next = getNextLoop()) {
        next->moveToPlan(plan, sourcePlan);
    }
}

void polyLineS::joinPlan(basePlan* plan)
{
    polyLine::joinPlan(plan);
    if (polyLineS* next = getNextLoop()) {
        next->joinPlan(plan);
    }
}

void polyLineS::dropEdgeRecords()
{
    polyLine::dropEdgeRecords();
    if (polyLineS* next = getNextLoop()) {
        next->dropEdgeRecords();
    }
}

void polyLineS::keepEdgeRecordsOfType(int16_t type)
{
    polyLine::keepEdgeRecordsOfType(type);
    if (polyLineS* next = getNextLoop()) {
        next->keepEdgeRecordsOfType(type);
    }
}

lobject* polyLineS::getOwner() const
{
    return isContained() ? getContainer() : polyLine::getOwner();
}

bool polyLineS::isMember() const
{
    return !isContained() && isLocked() && getGeometryObject()->getOwnerLink() != nullptr;
}
