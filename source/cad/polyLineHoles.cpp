// Closed polylines: the object operations that an outer polyline hands on to
// its holes (pictures, placing, hit tests, edit copies, members), and what a
// hole answers for itself.
#include <cmath>
#include <memory>
#include <typeinfo>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "error/MessagingSystem.h"
#include "edit/EditObjectCopy.h"
#include "foundation/Location3.h"
#include "model/FindInfo.h"

// --- Placing --------------------------------------------------------------------------

void polyLine::reshape(double a, double b, const ::transform& matrix, const Location3& offset)
{
    // The polyline's own steps only: classes that pass the placing on to
    // further polylines do so themselves, once each.
    bool straight = true;
    for (Line* edge : getEdges()) {
        straight = straight && typeid(*edge) == typeid(Line);
    }
    if (straight) {
        shiftAndScale(0.0, 0.0, a, b);
        recalculate();
    } else {
        polyLine::scale(Location2(0.0, 0.0), a, b);
    }
    polyLine::transform(matrix);
    polyLine::move(offset);
}

void polyLineS::reshape(double a, double b, const ::transform& matrix, const Location3& offset)
{
    polyLine::reshape(a, b, matrix, offset);
    if (polyLineS* next = getNextLoop()) {
        next->reshape(a, b, matrix, offset);
    }
}

void polyLineS2::reshape(double a, double b, const ::transform& matrix, const Location3& offset)
{
    // As with move: the height goes to the elevation, and the holes keep
    // their own heights.
    mElevation += offset.z;
    polyLineS::reshape(a, b, matrix, Location3(offset.x, offset.y, 0.0));
}

void polyLineS::remapX(double a, double b, double c)
{
    polyLine::remapX(a, b, c);
    if (polyLineS* next = getNextLoop()) {
        next->remapX(a, b, c);
    }
}

void polyLineS::mirrorObject(const pvector& axis)
{
    if (isContained()) {
        return;
    }
    mirror(axis);
}

// --- Pictures ---------------------------------------------------------------------------

void polyLine::detachFromOwner(picture* owner, int16_t flag)
{
    for (Line* edge : getEdges()) {
        edge->detachFromOwner(owner, flag);
    }
    BoxInterface::detachFromOwner(owner, flag);
}

void polyLineS::attachToOwner(picture* owner, int16_t flag)
{
    polyLine::attachToOwner(owner, flag);
    // Holes read with a slot of their own are put there by the reader; the
    // others are appended, each bringing the next.
    polyLineS* next = getNextLoop();
    if (owner != nullptr && next != nullptr && next->getPictureIndex() < 0 && flag == 0) {
        owner->addObject(next, -1, 0);
    }
}

void polyLineS::detachFromOwner(picture* owner, int16_t flag)
{
    if (isNotContained()) {
        for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            picture* from = hole->getPicture() != nullptr ? hole->getPicture() : owner;
            if (from != nullptr) {
                from->removeObject(hole, flag);
            }
            hole->polyLine::detachFromOwner(from, flag);
        }
    }
    polyLine::detachFromOwner(owner, flag);
}

// --- Hit tests and edit copies ----------------------------------------------------------

void polyLineS::findHit(FindInfo& info, FindInfoResult& result)
{
    polyLine::findHit(info, result);
    if (isContained()) {
        return;
    }
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        FindInfoResult holeResult(result.mObject);
        hole->findHit(info, holeResult);
        if (std::fabs(holeResult.mDistance) < std::fabs(result.mDistance)) {
            // The outer polyline stays the object hit: a hole cannot be picked.
            lobject* const object = result.mObject;
            result = holeResult;
            result.mObject = object;
        }
    }
}

EditObjectCopy polyLineS::makeEditCopy() const
{
    if (isNotContained()) {
        return polyLine::makeEditCopy();
    }
    const EditObjectCopy outer = getContainer()->makeEditCopy();
    if (auto* copy = dynamic_cast<polyLineS*>(outer.getFirst().get())) {
        // Both chains are walked side by side to this hole's place; the
        // copy of the outer polyline stays alive with its hole.
        polyLineS* theirs = copy->getNextLoop();
        for (const polyLineS* mine = getContainer()->getNextLoop(); mine != nullptr && theirs != nullptr;
             mine = mine->getNextLoop(), theirs = theirs->getNextLoop()) {
            if (mine == this) {
                return EditObjectCopy(std::shared_ptr<lobject>(outer.getFirst(), theirs));
            }
        }
    }
    return polyLine::makeEditCopy();
}

// --- Members, containers, picking -------------------------------------------------------

void polyLineS::addMember(std::vector<polyLine*>& members)
{
    if (isContained()) {
        return;
    }
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        members.push_back(hole);
    }
}

void polyLineS::collectContainers(std::vector<lobject*>& containers) const
{
    if (isContained()) {
        containers.push_back(getContainer());
    }
}

void polyLineS::resetEnds(edit*, std::vector<lobject*>*)
{
    removeFromContainer();
}

bool polyLineS::isSelectable() const
{
    return isNotContained() && polyLine::isSelectable();
}

// --- Chain accessors, building, marks ---------------------------------------------------

void polyLineS::reportChainLinkClass()
{
    getMessagingSystem().assertionFailed("polylineS.h", 57, -1, "temp != NULL");
}

double polyLine::getJoinDistance() const
{
    return Line::defaultJoinDistance();
}

polyLineS* polyLine::newPolyLineS(const polyLine& src)
{
    return new polyLineS(src);
}

void polyLineS::deleteLoops()
{
    polyLine::deleteLoops();
    deleteContainedChain();
}

void polyLineS::setFromSegments(const pvector* segments, int32_t count)
{
    deleteAllEdges();
    for (int32_t i = 0; segments != nullptr && i < count; ++i) {
        appendEdge(new Line(segments[i]));
    }
    setClosed(true);
    recalculate();
}

void polyLineS2::clearWallEdgeMarks()
{
    for (Line* edge : getEdges()) {
        edge->setLineFlags(uint8_t(edge->getLineFlags() & ~0x08));
    }
}

void polyLineS2::clearSeamMarks()
{
    for (Line* edge : getEdges()) {
        edge->setFlags(uint8_t(edge->getFlags() & ~kSeamEdge));
    }
}
