/*
 * Decides which plan objects an edit area takes along and carries out its pending move, copy or
 * deletion on them. EditAreaFunctor receives one object at a time, filters it, asks editAreaHolds
 * and collects the result in lists; finish then inserts the copies, transforms what was taken and
 * deletes. The membership test can change the object: a closed outline lying across the area's
 * border may be stretched on the spot by stretchAcrossArea, and then counts as not held, so that
 * finish does not move it again.
 */
#include "edit/EditAreaMembership.h"

#include <cmath>
#include <memory>

#include "cabinets/cabinet.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/PolyLineSolid.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "edit/PasteAllowedBehaviorsVisitor.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "model/LayerObject.h"
#include "model/managedObject.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "shell/TovelView.h"

namespace {

// Both ends of a straight edge or line.
bool lineEndsInside(const EditAreaPolyline& area, const Line& line)
{
    return area.isInside(line.getEndPoint(STARTV)) && area.isInside(line.getEndPoint(ENDV));
}

// The plan extent of an object: its 2D box in plan units.
BoundingBox planExtentOf(const lobject& object, TovelView& view)
{
    BoundingBox box(0);
    object.addToBounds(&view, box);
    return box;
}

bool cornersInside(const EditAreaPolyline& area, const BoundingBox& box)
{
    if (!box.isValid()) {
        return false;
    }
    return area.isInside(Location2(box.minX, box.minY)) && area.isInside(Location2(box.maxX, box.minY)) &&
           area.isInside(Location2(box.maxX, box.maxY)) && area.isInside(Location2(box.minX, box.maxY));
}

bool boxTestInside(const EditAreaPolyline& area, TovelView& view, const BoxInterface& box)
{
    if (cornersInside(area, planExtentOf(box, view))) {
        return true;
    }
    const std::vector<Location2> corners = box.getOutlinePoints();
    // Without this check an outline with no points would fall through the loop below and count as
    // inside.
    if (corners.empty()) {
        return false;
    }
    for (const Location2& corner : corners) {
        if (!area.isInside(corner)) {
            return false;
        }
    }
    return true;
}

bool polyLineTestInside(const EditAreaPolyline& area, TovelView& view, const polyLine& outline)
{
    if (boxTestInside(area, view, outline)) {
        return true;
    }
    const std::vector<Line*> edges = outline.getEdges();
    if (edges.empty()) {
        return false;
    }
    for (const Line* edge : edges) {
        if (edge == nullptr || !lineEndsInside(area, *edge)) {
            return false;
        }
    }
    return true;
}

// The share of the object's extent that the area's extent covers, in width
// and in height; both 0 when they do not meet.
void extentShares(const BoundingBox& areaBox, const BoundingBox& objectBox, double& fx, double& fy)
{
    fx = 0.0;
    fy = 0.0;
    if (!areaBox.isValid() || !objectBox.isValid() || !areaBox.overlapsXY(objectBox)) {
        return;
    }
    const double width = objectBox.maxX - objectBox.minX;
    const double height = objectBox.maxY - objectBox.minY;
    const double overlapWidth = std::min(areaBox.maxX, objectBox.maxX) - std::max(areaBox.minX, objectBox.minX);
    const double overlapHeight = std::min(areaBox.maxY, objectBox.maxY) - std::max(areaBox.minY, objectBox.minY);
    // With the area from 0 to 10 and the object from 5 to 15 in x, the overlap is 5 of 10 and fx
    // is 0.5. An object without width or height cannot be divided by, and counts as fully covered
    // in that direction.
    fx = width > 0.0 ? overlapWidth / width : 1.0;
    fy = height > 0.0 ? overlapHeight / height : 1.0;
}

// Accepts an outline wholly inside, or one covered for the most part. The stretch comes before the
// share test: once it has succeeded the outline has already followed the move, and answering true
// would let it be moved a second time.
bool closedPolyLineInside(EditAreaPolyline& area, TovelView& view, polyLineS& outline, bool mayStretch)
{
    if (polyLineTestInside(area, view, outline)) {
        return true;
    }
    double fx = 0.0;
    double fy = 0.0;
    extentShares(planExtentOf(area, view), planExtentOf(outline, view), fx, fy);
    if (fx <= 0.0 || fy <= 0.0) {
        return false;
    }
    if (mayStretch && stretchAcrossArea(area, outline)) {
        return false;
    }
    // Both directions must exceed 0.7 on their own: shares of 0.9 and 0.6 are refused. The
    // outline's position must lie inside as well.
    return fx > 0.7 && fy > 0.7 && area.isInside(outline.getPosition());
}

bool isStraightEdge(const Line& edge)
{
    return dynamic_cast<const cirArc*>(&edge) == nullptr;
}

// Directions are parallel when their unit vectors agree within the
// tolerance; the answer tells same (+1), opposite (-1) or neither (0).
int parallelSense(const Vector2& a, const Vector2& b)
{
    // The components are compared directly, so both vectors need unit length in dx and dy; the
    // tolerance then allows a deviation of roughly 0.006 degrees.
    constexpr double kTolerance = 0.0001;
    if (std::abs(a.dx - b.dx) < kTolerance && std::abs(a.dy - b.dy) < kTolerance) {
        return 1;
    }
    if (std::abs(a.dx + b.dx) < kTolerance && std::abs(a.dy + b.dy) < kTolerance) {
        return -1;
    }
    return 0;
}

// Objects that travel only with what holds them: a copy of the area
// leaves them where they are.
bool copiesAlone(const lobject& object)
{
    return PasteAllowedBehaviorsVisitor::canBeCopied(object) && !object.isWallHosted() &&
           dynamic_cast<const opening*>(&object) == nullptr;
}

} // namespace

// Works in two passes. The first only checks the edges and records those with exactly one end
// inside, so an answer of false leaves the outline untouched; the second moves them. It applies to
// a pending plain move only, since a copy must leave the original as it is and a deletion moves
// nothing.
bool stretchAcrossArea(EditAreaPolyline& area, polyLineS& outline)
{
    if (!area.isMovePending() || area.isCopy() || area.isDeletingContents()) {
        return false;
    }
    if (const auto* solid = dynamic_cast<const PolyLineSolid*>(&outline); solid != nullptr && solid->hasVerticalPolyLine()) {
        return false;
    }
    const Location3& offset = area.getPendingMove();
    const Vector2 move(offset.x, offset.y);
    if (move.length <= 0.0) {
        return false;
    }
    const std::vector<Line*> edges = outline.getEdges();
    struct Crossing {
        Line* edge;
        int16_t insideEnd;
    };
    std::vector<Crossing> crossings;
    int sign = 0;
    for (Line* edge : edges) {
        if (edge == nullptr) {
            continue;
        }
        const bool startIn = area.isInside(edge->getEndPoint(STARTV));
        const bool endIn = area.isInside(edge->getEndPoint(ENDV));
        if (startIn == endIn) {
            continue;
        }
        if (!isStraightEdge(*edge)) {
            return false;
        }
        // A crossing edge may only grow or shrink along its own direction; a move at an angle to
        // it would turn the edge.
        const int along = parallelSense(edge->getPvector().getVector(), move);
        if (along == 0) {
            return false;
        }
        // Positive sense: the edge runs from outside into the area.
        const int sense = endIn ? 1 : -1;
        // Here 1 means the edge gets longer and -1 shorter. An edge running into the area along +x
        // has sense 1; a move along +x gives along 1, so s is 1 and the edge grows. A move along
        // -x gives s = -1. All crossing edges must agree.
        const int s = along == sense ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
        // A shrinking edge must keep some length: with a move of 5, an edge of length 5 or less
        // would vanish or turn round.
        if (s < 0 && edge->getLength() <= move.length) {
            return false;
        }
        crossings.push_back({edge, endIn ? ENDV : STARTV});
    }
    // A closed outline that leaves the area must come back in, so its crossings pair up; an odd
    // count cannot be stretched consistently.
    if (crossings.empty() || crossings.size() % 2 != 0) {
        return false;
    }
    // The inside end of each crossing edge follows the move; the edges wholly
    // inside move with it.
    for (Line* edge : edges) {
        if (edge == nullptr) {
            continue;
        }
        const bool startIn = area.isInside(edge->getEndPoint(STARTV));
        const bool endIn = area.isInside(edge->getEndPoint(ENDV));
        if (startIn && endIn) {
            edge->move(offset);
        }
    }
    for (const Crossing& crossing : crossings) {
        const Location2 start = crossing.edge->getEndPoint(STARTV);
        const Location2 end = crossing.edge->getEndPoint(ENDV);
        const Location2 shift(offset.x, offset.y);
        crossing.edge->setPvector(crossing.insideEnd == ENDV ? pvector(start, Location2(end.x + shift.x, end.y + shift.y))
                                                             : pvector(Location2(start.x + shift.x, start.y + shift.y), end));
    }
    outline.attachAllEdges(false);
    outline.recalculate();
    if (auto* roofPlane = dynamic_cast<Roof*>(&outline)) {
        roofPlane->setRoofFlags(roofPlane->getRoofFlags() | Roof::kEdgesChanged);
    }
    return true;
}

// The order of the casts matters: the more special type is tested before the one it derives from,
// PolyLineSolid before polyLineS before polyLine, and cirArc before Line. Otherwise the general
// rule would catch the special object first.
bool editAreaHolds(EditAreaPolyline& area, TovelView& view, lobject& object)
{
    if (auto* solid = dynamic_cast<PolyLineSolid*>(&object)) {
        if (const auto* box = dynamic_cast<const BoxInterface*>(solid->getVerticalPolyLine())) {
            return boxTestInside(area, view, *box);
        }
        return closedPolyLineInside(area, view, *solid, true);
    }
    if (auto* closed = dynamic_cast<polyLineS*>(&object)) {
        return closedPolyLineInside(area, view, *closed, true);
    }
    if (const auto* outline = dynamic_cast<const polyLine*>(&object)) {
        return polyLineTestInside(area, view, *outline);
    }
    if (const auto* box = dynamic_cast<const BoxInterface*>(&object)) {
        return boxTestInside(area, view, *box);
    }
    if (const auto* arc = dynamic_cast<const cirArc*>(&object)) {
        // The middle of the arc is tested too, since an arc can have both ends inside and still
        // bulge out.
        return lineEndsInside(area, *arc) && area.isInside(arc->pointAtDistance2(arc->getLength() * 0.5, STARTV));
    }
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        return lineEndsInside(area, *line);
    }
    if (dynamic_cast<const CADObject*>(&object) != nullptr) {
        return cornersInside(area, planExtentOf(object, view));
    }
    if (const auto* dimension = dynamic_cast<const dimenLine*>(&object)) {
        // Along its line, from its first measured point to its last; a
        // dimension without points measures its whole line.
        const int32_t count = dimension->getPointCount();
        const pvector& base = dimension->getBaseSegment();
        // The two tested points lie a fifth of the span in from either end. With a = 0 and b = 10
        // they are at 2 and 8, so the outermost parts of a dimension may stick out.
        const double a = count >= 2 ? base.distanceAlong(STARTV, dimension->getPoint(0).point) : 0.0;
        const double b = count >= 2 ? base.distanceAlong(STARTV, dimension->getPoint(count - 1).point) : base.getLength();
        return area.isInside(base.getPointAlong(a + 0.2 * (b - a), STARTV)) && area.isInside(base.getPointAlong(b - 0.2 * (b - a), STARTV));
    }
    return area.isInside(object.getPosition());
}

// --- The functor ---------------------------------------------------------------------------

EditAreaFunctor::~EditAreaFunctor()
{
    // Copies belong to the functor until finish hands them to the destination plan and empties
    // mInsert. What is left here was never handed over. The pointers in mTransform need no
    // deletion: they are plan objects or these same copies.
    for (lobject* copy : mInsert) {
        delete copy;
    }
}

void EditAreaFunctor::operator()(lobject& object)
{
    if (mArea.visibleLayersOnly() && !mView.isLayerDisplayed(object.getEffectiveLayerId())) {
        return;
    }
    if (object.getOwner() != nullptr || &object == &mArea || dynamic_cast<const EditAreaPolyline*>(&object) != nullptr) {
        return;
    }
    if (const auto* closed = dynamic_cast<const polyLine*>(&object); closed != nullptr && !closed->isNotContained()) {
        return;
    }
    auto* managed = dynamic_cast<ManagedObject*>(&object);
    // Deletion is recorded by ID, so an object without a manager cannot be taken. It is passed
    // over silently unless a deletion would have included it, which is reported.
    if (managed == nullptr || !managed->hasManager()) {
        if (mArea.isDeletingContents() && editAreaHolds(mArea, mView, object)) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mObj != NULL");
        }
        return;
    }
    if (!editAreaHolds(mArea, mView, object)) {
        return;
    }
    if (mArea.isDeletingContents()) {
        mDelete.insert(managed->getID());
        return;
    }
    lobject* taken = &object;
    if (mArea.isCopy()) {
        if (!copiesAlone(object)) {
            return;
        }
        taken = object.clone();
        if (taken == nullptr) {
            return;
        }
        mInsert.push_back(taken);
    }
    // For a copy it is the clone that gets transformed, and the original stays where it is.
    mTransform.push_back(taken);
    releaseCabinetLinks(*taken);
}

void EditAreaFunctor::finish(plan& source, plan& destination)
{
    for (lobject* copy : mInsert) {
        // The saved document the copy was made from goes when the transfer
        // ends.
        if (auto* managed = dynamic_cast<ManagedObject*>(copy); managed != nullptr && destination.getDocument() != nullptr) {
            managed->setDocument(*destination.getDocument());
        }
        copy->initForPlan(&destination, &source);
        // The plan is asked first so that a copy it already holds after initForPlan is not added
        // twice.
        if (!destination.holdsObject(copy)) {
            destination.addObject(copy);
        }
    }
    // Ownership ends here, before the transforms run; mTransform still points to the same copies,
    // now held by the plan.
    mInsert.clear();
    for (lobject* object : mTransform) {
        mArea.applyPendingTo(*object, true);
    }
    mTransform.clear();
    Document* document = source.getDocument();
    for (const simpleID id : mDelete) {
        if (document == nullptr) {
            break;
        }
        // Looking up each ID at this moment copes with an object that an earlier deletion in this
        // loop took along: nothing is found and the ID is skipped. The shared pointer keeps the
        // object alive while it removes itself from the plan.
        const std::shared_ptr<ManagedObject> held = document->getIDManager().findObject(id);
        if (auto* object = dynamic_cast<lobject*>(held.get())) {
            object->deleteFromPlan();
        }
    }
    mDelete.clear();
}

// Unties a cabinet from the walls and cabinets it stood against, as those links no longer hold
// once it moves away. Back links are cleared only where they point to this very object, so when a
// clone is passed, neighbours stay linked to the original.
void releaseCabinetLinks(lobject& object)
{
    auto* carried = dynamic_cast<cabinet*>(&object);
    if (carried == nullptr) {
        return;
    }
    for (int16_t side = 0; side < 3; ++side) {
        lobject* against = carried->getNearWall(side);
        if (auto* other = dynamic_cast<cabinet*>(against)) {
            for (int16_t j = 0; j < 4; ++j) {
                if (other->getNearWall(j) == carried) {
                    other->setNearWall(j, nullptr);
                }
            }
        }
        if (against != nullptr) {
            carried->setNearWall(side, nullptr);
        }
    }
    for (int16_t side = 0; side < 2; ++side) {
        if (cabinet* neighbour = carried->getSideNeighbour(side)) {
            carried->setSideNeighbour(side, nullptr);
            // Side links mirror each other: the neighbour on side 0 refers back through its side
            // 1, and the other way round.
            if (neighbour->getSideNeighbour(static_cast<int16_t>(1 - side)) == carried) {
                neighbour->setSideNeighbour(static_cast<int16_t>(1 - side), nullptr);
            }
        }
    }
}
