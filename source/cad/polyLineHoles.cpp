// Closed polylines: the object operations that an outer polyline hands on to
// its holes (pictures, identities, placing, hit tests, edit copies, members),
// and what a hole answers for itself; the picture link and the identity that
// a polyline hands on to its edges.
#include <cmath>
#include <memory>
#include <typeinfo>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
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

void polyLine::setOwner(picture* owner, bool join)
{
    BoxInterface::setOwner(owner, join);
    if ((getFlags() & kHasArrows) != 0) {
        pointEndRecordAt(*this);
    }
    for (Line* edge : getEdges()) {
        edge->setOwner(owner, join);
        // The polyline answers for the references of its edges' arrows.
        edge->pointEndRecordAt(*this);
    }
}

void polyLine::releaseIdentity()
{
    BoxInterface::releaseIdentity();
    for (Line* edge : getEdges()) {
        edge->releaseIdentity();
    }
}

void polyLine::setDocument(managedDocument& document)
{
    BoxInterface::setDocument(document);
    for (Line* edge : getEdges()) {
        edge->setDocument(document);
    }
}

// The picture link and the identity of an outline reach its first hole,
// which hands them on down the chain.

namespace {

// The hole being given its picture by the loop before it. Joining the
// outline has handed the document down the whole chain already, and every
// hole after this one is joined in its turn, so the hole's own joining
// gives the document to itself alone: handing it on again from every hole
// would walk the rest of the chain once per hole.
thread_local const polyLineS* tHoleJoinedInTurn = nullptr;

} // namespace

void polyLineS::setOwner(picture* owner, bool join)
{
    polyLine::setOwner(owner, join);
    if (polyLineS* next = getNextLoop()) {
        const polyLineS* before = tHoleJoinedInTurn;
        tHoleJoinedInTurn = next;
        next->setOwner(owner, join);
        tHoleJoinedInTurn = before;
    }
}

void polyLineS::setDocument(managedDocument& document)
{
    polyLine::setDocument(document);
    polyLineS* next = getNextLoop();
    if (next != nullptr && tHoleJoinedInTurn != this) {
        next->setDocument(document);
    }
}

void polyLineS::releaseIdentity()
{
    polyLine::releaseIdentity();
    if (polyLineS* next = getNextLoop()) {
        next->releaseIdentity();
    }
}

void polyLineS::attachToOwner(picture* owner, int16_t flag)
{
    polyLine::attachToOwner(owner, flag);
    // Holes read with a slot of their own before their outline had a
    // picture take that slot now.
    if (owner != nullptr && isNotContained()) {
        for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            const int32_t slot = hole->getPictureIndex();
            if (slot >= 0 && owner->getObjectList().getAt(slot) != hole) {
                hole->setPictureIndex(-1);
                owner->addObject(hole, slot, 1);
            }
        }
    }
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
    if (rejectByBounds(info, result)) {
        return;
    }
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

bool polyLineS2::marksWallEdges() const
{
    switch (mPolyType) {
    case 6:
    case 7:
    case 10:
    case 12:
    case 19:
        return true;
    default:
        return false;
    }
}

void polyLineS2::markWallEdges(plan& floor, int16_t kind)
{
    constexpr uint8_t kAlongWall = 0x08;
    constexpr double kParallel = 0.0001;
    const double nearEnough = 0.3 * gRoundUnitsPerInch;
    // Walls are found within the pick distance of the plan's defaults.
    const bool canFindWalls = floor.getGenInfo() != nullptr;
    for (Line* edge : getEdges()) {
        edge->setLineFlags(uint8_t(edge->getLineFlags() & ~kAlongWall));
        if (!canFindWalls) {
            continue;
        }
        const double length = edge->getLength();
        const Location2 middle = edge->pointAlongOffset(length / 2.0, 0.0, STARTV, false);
        Wall* wall = floor.findNearestWall(middle, plan::WallFilter(), false);
        if (wall == nullptr) {
            continue;
        }
        const pvector line = edge->getBox();
        pvector reversed = line;
        reversed.reverse();
        int16_t side = 1;
        if (!wall->isSameDirectionAsLine(line, kParallel)) {
            if (!wall->isSameDirectionAsLine(reversed, kParallel)) {
                continue;
            }
            side = 0;
        }
        // The wall's layers come with its wall type; until then the layer
        // line on a side lies on the wall's surface there, so every kind
        // asks for the edge to lie on that surface.
        const double fromSurface = wall->getSignedDistance(middle) - wall->getSideBoundaryOffset(side, 0);
        const bool kindKnown = kind == 0 || kind == 1 || kind == 2;
        if (kindKnown && std::fabs(fromSurface) < nearEnough &&
            wall->getReferenceLine().signedOverlapLength(line) > length / 2.0) {
            edge->setLineFlags(uint8_t(edge->getLineFlags() | kAlongWall));
        }
    }
}

void polyLineS2::clearSeamMarks()
{
    for (Line* edge : getEdges()) {
        edge->setFlags(uint8_t(edge->getFlags() & ~kSeamEdge));
    }
}
