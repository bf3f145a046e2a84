// What an edit area does to what lies inside it when its edit ends: the
// walls it reaches are split at its outline and their inside pieces moved,
// copied or deleted, the other objects inside follow through the area's
// functor, and the rooms are found again and keep the settings of the rooms
// they replace.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ArrowEnds.h"
#include "edit/EditAreaMembership.h"
#include "edit/EditAreaPolyline.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/transform.h"
#include "model/RelativeReference.h"
#include "model/idManager.h"
#include "model/managedObject.h"
#include "rooms/RoomTrace.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/TovelView.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallVertex.h"

namespace {

// While one lives, the floors leave their room rebuilds owed.
class RoomRebuildsHeld {
public:
    RoomRebuildsHeld() : mBefore(gRebuildingRooms) { gRebuildingRooms = 1; }
    ~RoomRebuildsHeld() { gRebuildingRooms = mBefore; }
    RoomRebuildsHeld(const RoomRebuildsHeld&) = delete;
    RoomRebuildsHeld& operator=(const RoomRebuildsHeld&) = delete;

private:
    int16_t mBefore;
};

// Where the straight wall's reference line crosses the area's outline: the
// distances from its start, ascending, strictly inside the wall.
std::vector<double> crossingsAlong(const pvector& line, const EditAreaPolyline& area)
{
    std::vector<double> distances;
    const double length = line.getLength();
    if (length <= 0.0) {
        return distances;
    }
    for (const Line* edge : area.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        const pvector& side = edge->getPvector();
        bool parallel = false;
        const Location2 meet = line.intersect(side, parallel, 1e-12);
        if (parallel || !side.isWithinSpan(meet)) {
            continue;
        }
        const double along = line.distanceAlong(STARTV, meet);
        constexpr double kEndTolerance = 1e-6;
        if (along > kEndTolerance && along < length - kEndTolerance) {
            distances.push_back(along);
        }
    }
    std::sort(distances.begin(), distances.end());
    distances.erase(std::unique(distances.begin(), distances.end(),
                                [](double a, double b) { return std::abs(a - b) < 1e-6; }),
                    distances.end());
    return distances;
}

// The wall behind an id, when it still stands.
Wall* standingWall(Document& document, simpleID id)
{
    return dynamic_cast<Wall*>(document.getIDManager().findObject(id).get());
}

simpleID wallIdentity(const Wall& wall)
{
    return static_cast<const ManagedObject&>(wall).getID();
}

// A point carried through the area's recorded operations, as a short line
// starting there would be.
Location2 carriedPoint(EditAreaPolyline& area, const Location2& point)
{
    Line probe(pvector(point, Vector2(1.0, 0.0, 1.0)));
    area.applyPendingTo(probe, false);
    return probe.getEndPoint(STARTV);
}

// A room lies inside when the area holds every corner of its outline; a
// room without an outline counts as inside.
bool roomInside(const EditAreaPolyline& area, room& candidate)
{
    const std::vector<Location2>& outline = candidate.getPlainOutline();
    return std::all_of(outline.begin(), outline.end(), [&](const Location2& corner) { return area.isInside(corner); });
}

// A wall copied into another plan keeps its thickness: a wall type that
// the destination lacks, or that is of another thickness there, is dropped.
void checkCopiedWallTypes(Wall& wall, plan& destination)
{
    const genPlanInfo* defaults = destination.getGenInfo();
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "genplan");
        return;
    }
    const std::vector<std::shared_ptr<WallType>>& types = defaults->getWallTypeTable();
    const auto typeAt = [&types](int16_t index) -> const WallType* {
        const size_t at = index < 0 ? static_cast<size_t>(-static_cast<int32_t>(index)) : static_cast<size_t>(index);
        return at < types.size() ? types[at].get() : nullptr;
    };
    int16_t main = wall.getWallTypeIndex();
    int16_t lower = wall.getLowerWallTypeIndex();
    int16_t third = wall.getThirdWallTypeIndex();
    if (main != 0) {
        const WallType* type = typeAt(main);
        if (type == nullptr || std::abs(type->getThickness() - wall.getThickness()) > 1e-9) {
            main = 0;
        }
    }
    if (lower != 0 && typeAt(lower) == nullptr) {
        lower = 0;
    }
    if (third != 0 && typeAt(third) == nullptr) {
        third = 0;
    }
    // The thickness the wall shows now stays, given explicitly.
    const double thickness = wall.getThickness();
    wall.setWallTypeIndexes(main, lower, third);
    wall.setThickness(thickness);
}

// A copy made from the saved document belongs to the destination's: the
// saved document goes when the transfer ends. What the copy holds (the
// openings of a wall) goes with it.
void joinDestinationDocument(lobject& copy, Document& destination)
{
    if (auto* managed = dynamic_cast<ManagedObject*>(&copy)) {
        managed->setDocument(destination);
    }
    if (auto* wall = dynamic_cast<Wall*>(&copy)) {
        for (lobject* held : wall->getOpeningList()) {
            if (auto* managed = dynamic_cast<ManagedObject*>(held)) {
                managed->setDocument(destination);
            }
        }
    }
}

// A copy's arrows were copied without their holder (a copy is not the
// object it was made from); once their targets name the copies they are
// the copy's own. An end without target, one that already has its holder,
// and one whose holder may hold none now are left alone.
void tieCopiedArrows(lobject& copy)
{
    forEachArrowEnd(copy, [](RelativeReference& end, RelativeReferenceOwner& holder) {
        if (!end.getTargetID().isNone() && end.getOwnerID().isNone() && holder.hasManager() &&
            holder.canBeRelativeReferenceOwner()) {
            end.setOwner(holder);
        }
    });
}

// Where a line's arrow end is: the line's start or end point.
bool arrowEndPoint(const RelativeReference& end, RelativeReferenceOwner& holder, Location2& point)
{
    auto* line = dynamic_cast<Line*>(&holder);
    if (line == nullptr || line->getEndRecord() == nullptr) {
        return false;
    }
    if (&line->getEndRecord()->getStart() == &end) {
        point = line->getEndPoint(STARTV);
        return true;
    }
    if (&line->getEndRecord()->getEnd() == &end) {
        point = line->getEndPoint(ENDV);
        return true;
    }
    return false;
}

// How far the point lies from the wall's reference line, and whether its
// foot falls within the line's length.
bool liesAlong(const Wall& wall, const Location2& point, double& distance)
{
    const pvector line = wall.getReferenceLine();
    const Location2 start = line.getStart();
    const Location2 finish = line.getEndPoint(ENDV);
    const double dx = finish.x - start.x;
    const double dy = finish.y - start.y;
    const double squared = dx * dx + dy * dy;
    if (squared <= 0.0) {
        return false;
    }
    const double t = ((point.x - start.x) * dx + (point.y - start.y) * dy) / squared;
    constexpr double kSlack = 1e-9;
    if (t < -kSlack || t > 1.0 + kSlack) {
        return false;
    }
    distance = std::abs((point.x - start.x) * dy - (point.y - start.y) * dx) / std::sqrt(squared);
    return true;
}

// A copied arrow end tied to a wall the area split names the copy's first
// piece, which may be an outside piece that went or a piece the end does not
// lie on: it is tied again to the standing inside piece it lies along (the
// nearest), at the point where it is, or lets go when there is none.
void repointToSplitPieces(lobject& copy, Document& destination,
                          const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& splitCopies)
{
    forEachArrowEnd(copy, [&](RelativeReference& end, RelativeReferenceOwner& holder) {
        if (end.getTargetID().isNone()) {
            return;
        }
        const auto split = std::find_if(splitCopies.begin(), splitCopies.end(),
                                        [&](const auto& entry) { return entry.first == end.getTargetID().value(); });
        if (split == splitCopies.end()) {
            return;
        }
        Location2 point;
        Wall* chosen = nullptr;
        if (arrowEndPoint(end, holder, point)) {
            double best = 0.0;
            for (const uint32_t id : split->second) {
                Wall* piece = standingWall(destination, simpleID(id));
                double distance = 0.0;
                if (piece != nullptr && liesAlong(*piece, point, distance) && (chosen == nullptr || distance < best)) {
                    chosen = piece;
                    best = distance;
                }
            }
        }
        if (chosen == nullptr || !holder.hasManager() || !holder.canBeRelativeReferenceOwner()) {
            end.reset();
            return;
        }
        end.attach(*chosen, holder, point, false);
    });
}

// Every object of the floor the area offers to its functor: cabinets, the
// electrical objects, wall corners, billboards, the drawing's objects, the
// plan's CAD objects and its dimensions. Walls, openings and rooms are not
// among them.
std::vector<lobject*> objectsOffered(plan& floorPlan)
{
    std::vector<lobject*> objects;
    SparsePtrArray<cabinet*>& cabinets = floorPlan.getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (lobject* entry = reinterpret_cast<lobject*>(cabinets.getAt(i))) {
            objects.push_back(entry);
        }
    }
    floorPlan.gatherMountedObjects(objects, false);
    SparsePtrArray<wallCorner*>& corners = floorPlan.getWallCorners();
    for (int32_t i = 0; i < corners.size(); ++i) {
        if (lobject* corner = reinterpret_cast<lobject*>(corners.getAt(i))) {
            objects.push_back(corner);
        }
    }
    for (auto* billboard : floorPlan.getBillboards()) {
        if (billboard != nullptr) {
            objects.push_back(reinterpret_cast<lobject*>(billboard));
        }
    }
    // The sheet frame stays where the plan's paper lies.
    for (lobject* object : floorPlan.getPicture().drawingObjects()) {
        objects.push_back(object);
    }
    for (lobject* object : floorPlan.getAnnotationList()) {
        objects.push_back(object);
    }
    for (lobject* object : floorPlan.getDimensionList()) {
        objects.push_back(object);
    }
    return objects;
}

} // namespace

// --- The wall step ------------------------------------------------------------------------------

void EditAreaPolyline::transferWalls(TovelView& view)
{
    std::vector<simpleID> inside;
    std::vector<std::pair<simpleID, simpleID>> rejoin;
    Document* sourceDocument = mSourcePlan->getDocument();
    Document* destinationDocument = mDestinationPlan->getDocument();
    if (sourceDocument == nullptr || destinationDocument == nullptr) {
        return;
    }
    const Location3 moveOffset = mPendingMove;
    const Vector2 move(moveOffset.x, moveOffset.y);
    {
        // The pieces are joined once, when all of them stand where they go.
        const WallJoinsHeld held;
        std::vector<Wall*> walls;
        SparsePtrArray<Wall*>& list = mSourcePlan->getWalls();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (Wall* wall = list.getAt(i)) {
                walls.push_back(wall);
            }
        }
        for (Wall* wall : walls) {
            if (mVisibleLayersOnly && !view.isLayerDisplayed(wall->getEffectiveLayerId())) {
                continue;
            }
            if (!static_cast<ManagedObject&>(*wall).hasManager()) {
                continue;
            }
            const pvector line = wall->getReferenceLine();
            std::vector<double> splits;
            bool firstInside = false;
            if (wall->isCurved()) {
                // A curved wall goes whole when both ends and its middle lie
                // inside, and stays otherwise.
                firstInside = isInside(line.getStart()) && isInside(line.getEndPoint(ENDV)) &&
                              isInside(wall->getReferenceLine().getMidPoint());
            } else {
                splits = crossingsAlong(line, *this);
                const double firstEnd = splits.empty() ? line.getLength() : splits.front();
                firstInside = isInside(line.getPointAlong(firstEnd * 0.5, STARTV));
            }
            if (splits.empty() && !firstInside) {
                continue;
            }
            Wall* piece = wall;
            if (mIsCopy) {
                auto* copy = dynamic_cast<Wall*>(wall->clone());
                if (copy == nullptr) {
                    continue;
                }
                joinDestinationDocument(*copy, *destinationDocument);
                // Taken into the destination's wall list, its wall types
                // brought over from the source.
                copy->initForPlan(mDestinationPlan, mSourcePlan);
                SparsePtrArray<Wall*>& destinationWalls = mDestinationPlan->getWalls();
                bool listed = false;
                for (int32_t w = 0; w < destinationWalls.size() && !listed; ++w) {
                    listed = destinationWalls.getAt(w) == copy;
                }
                if (!listed) {
                    mDestinationPlan->addObject(copy);
                }
                checkCopiedWallTypes(*copy, *mDestinationPlan);
                piece = copy;
            }
            const Vector2 direction = line.getVector();
            const int along = move.length > 0.0 ? (std::abs(direction.dx - move.dx) < 0.0001 && std::abs(direction.dy - move.dy) < 0.0001
                                                       ? 1
                                                       : (std::abs(direction.dx + move.dx) < 0.0001 &&
                                                                  std::abs(direction.dy + move.dy) < 0.0001
                                                              ? -1
                                                              : 0))
                                                : 0;
            bool pieceInside = firstInside;
            const size_t insideBefore = inside.size();
            const simpleID copyIdentity = wallIdentity(*piece);
            for (size_t k = 0; k <= splits.size(); ++k) {
                Wall* next = nullptr;
                if (k < splits.size()) {
                    next = piece->splitAtPoint(line.getPointAlong(splits[k], STARTV));
                }
                if (pieceInside) {
                    inside.push_back(wallIdentity(*piece));
                } else if (mIsCopy) {
                    piece->deleteFromPlan();
                    piece = nullptr;
                }
                // A move along a straight wall opens a gap between the inside
                // piece and the outside piece it leaves behind: the pair is
                // joined again after the move.
                if (piece != nullptr && next != nullptr && hasPureMove() && !wall->isCurved() && along != 0 &&
                    ((!pieceInside && along > 0) || (pieceInside && along < 0))) {
                    rejoin.emplace_back(wallIdentity(*piece), wallIdentity(*next));
                }
                if (next == nullptr) {
                    break;
                }
                piece = next;
                pieceInside = !pieceInside;
            }
            if (mIsCopy && !splits.empty()) {
                std::vector<uint32_t> pieces;
                for (size_t k = insideBefore; k < inside.size(); ++k) {
                    pieces.push_back(inside[k].value());
                }
                mSplitCopies.emplace_back(copyIdentity.value(), std::move(pieces));
            }
        }
        for (const simpleID id : inside) {
            Wall* piece = standingWall(*destinationDocument, id);
            if (piece == nullptr) {
                continue;
            }
            if (mDeleteContents) {
                piece->deleteFromPlan();
            } else {
                applyPendingTo(*piece, true);
            }
        }
        for (const auto& [first, second] : rejoin) {
            Wall* a = standingWall(*destinationDocument, first);
            Wall* b = standingWall(*destinationDocument, second);
            if (a == nullptr || b == nullptr || a->getVertices().empty() || b->getVertices().empty()) {
                continue;
            }
            const int16_t aEnd = hasPureMove() && move.length > 0.0 ? (a->getEndPoint(ENDV).distanceTo(b->getEndPoint(STARTV)) <=
                                                                               a->getEndPoint(STARTV).distanceTo(b->getEndPoint(ENDV))
                                                                           ? 1
                                                                           : 0)
                                                                    : 1;
            // The start of the piece that follows moves onto the end of the
            // piece before it; with the wall running against the move the
            // pieces meet the other way round.
            const WallVertexPtr meeting = aEnd == 1 ? a->getVertices().back() : a->getVertices().front();
            b->moveEndAndMerge(aEnd == 1 ? 0 : 1, meeting);
        }
    }
    if (mDeleteContents) {
        return;
    }
    for (const simpleID id : inside) {
        if (Wall* piece = standingWall(*destinationDocument, id)) {
            // The walls near the piece come from the floor's index, not from
            // a walk over every wall of the floor.
            const WallOverlapResolver resolver(*piece, &FloorWallIndex::of(*mDestinationPlan));
        }
    }
}

// --- One floor ------------------------------------------------------------------------------------

void EditAreaPolyline::transferFloor(edit& controller, int32_t floor, Document& saved, Document& destination)
{
    if (floor >= 0) {
        mSourcePlan = saved.getFloorPlan(floor);
        if (mSourcePlan == nullptr) {
            return;
        }
        // A floor the destination lacks is made for what comes to it.
        mDestinationPlan = destination.getFloorPlan(floor);
        if (mDestinationPlan == nullptr) {
            mDestinationPlan = destination.createFloor(floor);
        }
        if (mDestinationPlan == nullptr) {
            mSourcePlan = nullptr;
            return;
        }
    } else {
        mSourcePlan = saved.getFloorPlan(mSourceFloor);
        mDestinationPlan = dynamic_cast<plan*>(controller.getBasePlanPtr());
    }
    if (mSourcePlan == nullptr) {
        VIX_THROW(kVixNullPointer, "mSourcePlan");
    }
    if (mDestinationPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "mDestinationPlan");
    }
    TovelView& view = controller.getView();

    // The rooms that stood before: a room found again that was not among them
    // is one the transfer made.
    std::vector<room*> roomsBefore;
    {
        SparsePtrArray<room*>& rooms = mDestinationPlan->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (room* entry = rooms.getAt(i)) {
                roomsBefore.push_back(entry);
            }
        }
    }
    // The settings of the rooms wholly inside, by the point their label goes
    // to.
    struct CarriedRoom {
        Location2 labelPoint;
        int16_t type;
        fillStyle fill;
        std::unique_ptr<roomParam> parameters;
        bool usesDefaultName = true;
        std::string ownName;
    };
    std::vector<CarriedRoom> carried;
    if (!mDeleteContents) {
        SparsePtrArray<room*>& rooms = mSourcePlan->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* entry = rooms.getAt(i);
            if (entry == nullptr || entry->getRoomType() == 0 || !roomInside(*this, *entry)) {
                continue;
            }
            CarriedRoom kept{carriedPoint(*this, entry->getLabelPoint()), entry->getRoomType(), entry->getFill(), nullptr,
                             entry->usesDefaultName(), entry->getOwnName()};
            if (entry->getRoomPar() != nullptr) {
                kept.parameters.reset(static_cast<roomParam*>(entry->getRoomPar()->clone()));
            } else {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rP->roomPar != NULL");
            }
            carried.push_back(std::move(kept));
        }
    }

    // The saved document's own objects are not the plan's.
    if (&saved != &destination) {
        SparsePtrArray<lobject*>& own = saved.getObjectList();
        for (int32_t i = own.size() - 1; i >= 0; --i) {
            lobject* object = own.getAt(i);
            own.setAt(i, nullptr);
            delete object;
        }
    }

    {
        // The walls and objects change many times over; the rooms are found
        // again once, after all of it.
        const RoomRebuildsHeld held;
        EditAreaFunctor functor(*this, view);
        transferWalls(view);
        for (lobject* object : objectsOffered(*mSourcePlan)) {
            functor(*object);
        }
        mCopiesPlaced.insert(mCopiesPlaced.end(), functor.getInsertList().begin(), functor.getInsertList().end());
        functor.finish(*mSourcePlan, *mDestinationPlan);
    }

    mDestinationPlan->rebuildRooms(1, 1537);

    for (CarriedRoom& kept : carried) {
        const int32_t index = mDestinationPlan->findRoomAt(kept.labelPoint);
        room* found = index >= 0 ? mDestinationPlan->getRooms().getAt(index) : nullptr;
        if (found == nullptr || std::find(roomsBefore.begin(), roomsBefore.end(), found) != roomsBefore.end()) {
            continue;
        }
        found->setRoomType(kept.type);
        found->setFill(kept.fill);
        if (kept.parameters != nullptr) {
            found->setRoomPar(std::move(kept.parameters));
        }
        // The room found again shows its label, with the name it had.
        found->setOwnName(kept.ownName);
        found->setUsesDefaultName(kept.usesDefaultName);
        found->refreshLabel();
    }
    mSourcePlan = nullptr;
    mDestinationPlan = nullptr;
}

// --- The run ----------------------------------------------------------------------------------------

void EditAreaPolyline::runTransfer(edit& controller)
{
    if (!mMovePending && !mIsCopy && !mDeleteContents && !mBoxPending && !mTransformPending) {
        return;
    }
    Document* live = controller.getDocPtr();
    if (mIsCopy && mSavedDocument == nullptr && live != nullptr) {
        setCopiedDocument(*live);
    }
    // A copy takes its objects from the saved document; a move or a delete
    // acts on the live one.
    std::unique_ptr<Document> savedCopy = std::move(mSavedDocument);
    Document* saved = mIsCopy ? savedCopy.get() : live;
    if (!mIsCopy) {
        savedCopy.reset();
    }
    if (saved == nullptr) {
        VIX_THROW(kVixNullPointer, "savedSharedDocumentPtr.get()");
    }
    Document* destination = live;
    if (destination == nullptr) {
        VIX_THROW(kVixNullPointer, "destinationView");
    }

    const auto clearOperations = [this] {
        mMovePending = false;
        mTransformPending = false;
        mBoxPending = false;
        mIsCopy = false;
        mDeleteContents = false;
        mSourcePlan = nullptr;
        mDestinationPlan = nullptr;
        mCopiesPlaced.clear();
        mSplitCopies.clear();
    };
    mCopiesPlaced.clear();
    mSplitCopies.clear();
    try {
        // Copies taken from the saved document into another one are recorded
        // in both: the saved one pairs each copy with the object it was made
        // from, the destination pairs that object's number with the copy's
        // there. References among the copies (a text's arrow, a label on its
        // object) then name the copies, not the objects they were made from;
        // a reference to an object left behind keeps naming it.
        std::optional<RemapGuard> savedRecording;
        std::optional<RemapGuard> destinationRecording;
        if (saved != destination) {
            savedRecording.emplace(saved->getIDManager());
            destinationRecording.emplace(destination->getIDManager());
        }
        if (!mAllFloors) {
            transferFloor(controller, -1, *saved, *destination);
        } else {
            const int32_t floors = saved->getFloorCount();
            for (int32_t floor = 0; floor < floors; ++floor) {
                transferFloor(controller, floor, *saved, *destination);
            }
        }
        // The destination's copies translate while the saved document still
        // knows where each came from.
        if (destinationRecording) {
            destinationRecording->finish();
        }
        if (savedRecording) {
            savedRecording->finish();
        }
        for (lobject* copy : mCopiesPlaced) {
            repointToSplitPieces(*copy, *destination, mSplitCopies);
            tieCopiedArrows(*copy);
        }
        mCopiesPlaced.clear();
        mSplitCopies.clear();
    } catch (...) {
        clearOperations();
        throw;
    }

    // The objects the operations reached are updated and drawn again, with
    // the dimensions of their plans.
    std::vector<plan*> plans;
    // The rooms were found again with the floors; the updates ask for no
    // second search.
    std::optional<RoomRebuildsHeld> held(std::in_place);
    for (const auto& [home, id] : mChangedObjects) {
        if (home == nullptr || home->getDocument() == nullptr) {
            continue;
        }
        const std::shared_ptr<ManagedObject> held = home->getDocument()->getIDManager().findObject(simpleID(id));
        if (auto* object = dynamic_cast<lobject*>(held.get())) {
            object->update(2);
            home->invalidateObject(object, -1, true);
        }
        if (std::find(plans.begin(), plans.end(), home) == plans.end()) {
            plans.push_back(home);
        }
    }
    for (plan* home : plans) {
        for (lobject* dimension : std::vector<lobject*>(home->getDimensionList())) {
            dimension->update(2);
            home->invalidateObject(dimension, -1, true);
        }
    }
    held.reset();
    destination->invalidateRooms();

    // The outline goes where the user put it.
    if (mTransformPending) {
        polyLineS2::transform(mPendingTransform);
    }
    if (mMovePending) {
        polyLineS2::move(mPendingMove);
    }
    if (mBoxPending) {
        polyLineS2::setBox(mPendingBox);
    }
    clearOperations();
}

void EditAreaPolyline::aboutToBeDeleted(edit& controller)
{
    mDeleteContents = true;
    runTransfer(controller);
}
