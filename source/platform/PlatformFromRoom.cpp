#include "platform/PlatformFromRoom.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLineValidate.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr const char* kPlatformFromRoomSource = "PlatformFromRoom";

// Room parameter flags that the platforms read.
constexpr uint32_t kRoomNoFloorFaces = 0x01;
constexpr uint32_t kRoomNoCeilingPlatform = 0x02;
constexpr uint32_t kRoomCeilingShared = 0x04;
constexpr uint32_t kRoomFlag20 = 0x20;
constexpr uint32_t kRoomFlag100 = 0x100;
constexpr uint32_t kRoomMonolithicSlab = 0x200;
// Material category of floor structures.
constexpr int32_t kFloorStructureCategory = 7;
// The line flag of an edge drawn without a border (a connecting edge).
constexpr uint8_t kNoBorderFlag = 0x20;
constexpr int32_t kBayWindowBreaks = 20;
// Material classes of masonry: a slab runs on under such wall layers.
constexpr uint8_t kMasonryClassA = 7;
constexpr uint8_t kMasonryClassB = 1;
// Steps between two platform edges that run on the same way, shorter than
// this (inches), are taken out where one side follows no real wall.
constexpr double kShortJogInches = 2.0;
// How far from an edge's middle its wall is looked for (inches).
constexpr double kJogWallReachInches = 10.0;

uint32_t roomFlags(const room& r)
{
    return r.getRoomFlags();
}

// The signed distance of p from the infinite line of the segment (positive
// on its right).
double signedDistance(const pvector& line, const Location2& p)
{
    const Vector2& v = line.getVector();
    const Location2& s = line.getStart();
    return (p.x - s.x) * v.dy - (p.y - s.y) * v.dx;
}

// How far a point lies off an edge's line: its infinite line, or an arc's
// circle.
double distanceOffEdgeLine(const Line& edge, const Location2& p)
{
    if (edge.isArc()) {
        const auto& arc = static_cast<const cirArc&>(edge);
        return std::fabs(arc.getCenter().distanceTo(p) - arc.getRadius());
    }
    return std::fabs(signedDistance(edge.getPvector(), p));
}

// A room side's edge for the platform: where the room's floor (kind 2) or
// ceiling (the other kinds) meets the side's wall, on the wall surface that
// governs there, as a new edge with its own edge record; null for a link
// without its wall or points.
Line* roomSideEdge(const RoomWallSide& side, bool floorKind)
{
    if (side.wall == nullptr || side.startVertex == nullptr || side.endVertex == nullptr) {
        return nullptr;
    }
    Line* edge = side.makeBoundaryLine(floorKind ? int16_t(2) : int16_t(3));
    if (edge == nullptr) {
        return nullptr;
    }
    if (!(edge->getLength() > 0.0)) {
        delete edge;
        return nullptr;
    }
    platEd::attachNew(*edge);
    return edge;
}

// The wall nearest a point within reach, invisible walls included; null
// when none.
Wall* nearestWallForJog(plan& floor, const Location2& point, double reach)
{
    Wall* walls[2] = {nullptr, nullptr};
    double distances[2] = {0.0, 0.0};
    double positions[2] = {0.0, 0.0};
    return floor.findWallsAtPoint(point, walls, distances, positions, reach, true, false) > 0 ? walls[0] : nullptr;
}

// A wall along which a platform edge is not held: an invisible wall, a
// railing, or a wall of the further kind.
bool holdsNoPlatformEdge(const Wall* wall)
{
    return wall != nullptr && (wall->isInvisible() || wall->isRailing() || wall->getWallOption7() != 0);
}

} // namespace

int16_t roomPlatformThickness(const room& r, const plan& floor, int32_t kind)
{
    if (kind == 1 && (roomFlags(r) & (kRoomNoCeilingPlatform | kRoomCeilingShared)) != 0) {
        return 0;
    }
    return int16_t(getRoomStructureValue(&r, &floor, kind == 1 ? 1 : (kind > 2 ? 3 : 2)));
}

int32_t joinPlatformEdges(platForm& platform, Line* previous, Line* next)
{
    if (previous == nullptr || next == nullptr) {
        getMessagingSystem().assertionFailed(kPlatformFromRoomSource, __LINE__, -1, "pltPrev != NULL && plt != NULL");
        return 0;
    }
    const bool straight = typeid(*previous) == typeid(Line) && typeid(*next) == typeid(Line);
    bool parallel = false;
    if (previous->getEndPoint(ENDV).distanceTo(next->getStart()) > 0.0001) {
        const Location2 meet = previous->getPvector().intersect(next->getPvector(), parallel, 0.0001);
        // An arc's end is not moved to a crossing: where an arc and the edge
        // beside it stop apart (a step where a floor runs on over one wall
        // and not the next), the gap is bridged as between parallel lines.
        if (!parallel && straight) {
            previous->setEndPoint(ENDV, meet);
            next->setEndPoint(STARTV, meet);
        }
    } else {
        const Vector2 a = previous->getDirection(STARTV);
        const Vector2 b = next->getDirection(STARTV);
        parallel = std::fabs(a.dx * b.dy - a.dy * b.dx) <= 0.0001;
    }
    const Location2 nextStart = next->getStart();
    if (distanceOffEdgeLine(*previous, nextStart) > 0.1 * gRoundUnitsPerInch) {
        // A step between the two: a connecting edge from previous's end.
        Line* bridge = platForm::makeEdge(false);
        bridge->setPvector(pvector(previous->getEndPoint(ENDV), nextStart));
        bridge->setFlags(uint8_t(bridge->getFlags() | kNoBorderFlag));
        if (const platEd* record = platEd::of(*next)) {
            platEd::of(*bridge)->edgeFlags = record->edgeFlags;
        }
        platform.insertEdge(bridge, next->getListIndex());
        return 0;
    }
    const Vector2 a = previous->getDirection(STARTV);
    const Vector2 b = next->getDirection(STARTV);
    if (!straight || !parallel || a.dx * b.dx + a.dy * b.dy <= 0.0) {
        return 0;
    }
    // Both straight and on one line: the longer covers the shorter.
    const bool keepPrevious = previous->getLength() >= next->getLength();
    Line* kept = keepPrevious ? previous : next;
    Line* gone = keepPrevious ? next : previous;
    const pvector line = kept->getPvector();
    const Location2 from = line.projectPoint(previous->getStart());
    const Location2 to = line.projectPoint(next->getEndPoint(ENDV));
    kept->setPvector(pvector(from, to));
    platform.deleteEdge(gone);
    return keepPrevious ? 1 : 0;
}

int32_t moveSlabEdgesUnderMasonry(platForm& slab, plan& floor)
{
    const genPlanInfo* info = floor.getGenInfo();
    int32_t moved = 0;
    for (int32_t i = 0; i < slab.numEdges(); ++i) {
        if (slab.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Location2 middle = slab.getLine(i).getPosition();
        Wall* walls[2] = {nullptr, nullptr};
        double distances[2] = {0.0, 0.0};
        double positions[2] = {0.0, 0.0};
        const int16_t found = floor.findWallsAtPoint(middle, walls, distances, positions, 0.0, false, false);
        // The first wall whose line runs through the edge's middle decides.
        const Wall* wall = nullptr;
        for (int16_t k = 0; k < found; ++k) {
            if (std::fabs(distances[k]) <= 0.0001) {
                wall = walls[k];
                break;
            }
        }
        if (wall == nullptr || wall->getWallTypeIndex() < 1) {
            continue;
        }
        const WallType& type = wall->getMainPart().getWallType();
        const int32_t layers = type.getLineCount() - 1;
        const int32_t main = type.getMain();
        if (layers <= 1 || main >= layers - 1) {
            continue;
        }
        const matDesc* material = info != nullptr ? info->getDefaultMatDesc(type.getLayerMaterial(0)) : nullptr;
        if (material == nullptr ||
            (material->getMaterialType() != kMasonryClassA && material->getMaterialType() != kMasonryClassB)) {
            continue;
        }
        // Outlines keep their inside on the right of their edges: a negative
        // move carries the edge outwards, under the masonry.
        slab.moveEdge(i, type.getOffset(0) - type.getOffset(main), 2);
        ++moved;
    }
    if (moved > 0) {
        slab.recalculate();
    }
    return moved;
}

int32_t removePlatformShortJogs(platForm& platform, plan& floor)
{
    const double inch = gRoundUnitsPerInch;
    const double jog = kShortJogInches * inch;
    int32_t removed = 0;
    for (polyLineS* loop = &platform; loop != nullptr; loop = loop->getNextLoop()) {
        // Each removal takes two edges out: the walk starts again until a
        // pass finds nothing (bounded by the edges there were).
        const int32_t most = loop->numEdges();
        for (int32_t round = 0; round < most; ++round) {
            bool changed = false;
            for (int32_t i = 0; i < loop->numEdges() && !changed; ++i) {
                if (loop->isEdgeSlotEmpty(i)) {
                    continue;
                }
                Line* step = &loop->getLine(i);
                if (!(step->getLength() < jog)) {
                    continue;
                }
                Line* previous = step->next(STARTV);
                Line* next = step->next(ENDV);
                if (previous == nullptr || next == nullptr || previous == step || next == step || previous == next) {
                    continue;
                }
                // Both directions as the edges run (an edge's direction at
                // its end points back into it).
                if (!previous->getDirection(STARTV).isSameDirection(next->getDirection(STARTV), 0.0001)) {
                    continue;
                }
                const Wall* previousWall = nearestWallForJog(floor, previous->getPosition(), kJogWallReachInches * inch);
                const Wall* nextWall = nearestWallForJog(floor, next->getPosition(), kJogWallReachInches * inch);
                Line* gone = nullptr;
                if (previous->getLength() > next->getLength() && holdsNoPlatformEdge(nextWall)) {
                    gone = next;
                } else if (next->getLength() > previous->getLength() && holdsNoPlatformEdge(previousWall)) {
                    gone = previous;
                }
                // The step itself is shorter than the removal's least length,
                // so it goes with the edge and the longer side runs on to
                // the edge beyond.
                if (gone != nullptr && loop->collapseEdge(gone, jog, true)) {
                    ++removed;
                    changed = true;
                }
            }
            if (!changed) {
                break;
            }
        }
    }
    if (removed > 0) {
        platform.recalculate();
    }
    return removed;
}

platForm* makePlatformFromRoom(room& r, int32_t kind)
{
    plan* floor = r.getFloorPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    auto platform = std::make_unique<platForm>();
    platform->setFloorNo(floor->getFloorNumber());
    if (platform->getFloorNo() == -1) {
        getMessagingSystem().assertionFailed(kPlatformFromRoomSource, __LINE__, -1, "platS->floorNo != -1");
    }
    platform->setPlatKind(kind);
    // A room over names the room of its floor it stands for (its largest
    // room) and its attic room; an ordinary room stands for itself.
    const int32_t sourceNo = r.isSuperRoom() ? r.getRoundedDimensions()[0] : r.getSequence();
    const int32_t secondNo = r.isSuperRoom() ? r.getRoundedDimensions()[1] : -1;
    const room* source = sourceNo >= 0 && sourceNo < floor->getRooms().size() ? floor->getRooms().getAt(sourceNo) : nullptr;
    const uint32_t flags = roomFlags(r);
    const double unit = gFineIncrement;
    double height = 0.0; // model units, relative to the floor's base
    double reference = 0.0;
    if (kind == platForm::kCeilingBelow || kind == platForm::kTopCeiling) {
        platform->setThicknessSteps(roomPlatformThickness(r, *floor, 1));
        if (platform->getFloorNo() < 0) {
            getMessagingSystem().assertionFailed(kPlatformFromRoomSource, __LINE__, -1, "platS->floorNo >= 0");
        }
        if (kind == platForm::kCeilingBelow) {
            platform->setFloorNo(int16_t(platform->getFloorNo() + 1));
        }
        height = getRoomCeilingLevel(&r, floor, 0);
        if ((flags & kRoomCeilingShared) != 0) {
            const bool shared = source == nullptr || (roomFlags(*source) & kRoomCeilingShared) != 0;
            platform->setPlatFlags(shared ? platForm::kNoFacesShared : platForm::kNoFaces);
            reference = height;
        } else if ((flags & kRoomNoCeilingPlatform) != 0) {
            platform->setPlatFlags(platForm::kNoFaces);
            reference = height;
        } else {
            reference = height + platform->getThicknessSteps() * unit;
        }
    } else {
        Document* document = floor->getDocument();
        const int32_t floors = document != nullptr ? document->getFloorCount() : 0;
        if (platform->getFloorNo() > 0) {
            if (platform->getFloorNo() < 1 || platform->getFloorNo() > floors) {
                getMessagingSystem().assertionFailed(
                    kPlatformFromRoomSource, __LINE__, -1,
                    "platS->floorNo >= 1 && platS->floorNo <= rP->getBasePlanPtrAs<plan>()->getDoc().getNumFloors()");
            }
            platform->setMaterialNo(r.getMaterialNumber(floor->getGenInfo(), kFloorStructureCategory, true));
        }
        platform->setThicknessSteps(roomPlatformThickness(r, *floor, 2));
        platform->setFloorType((flags & kRoomMonolithicSlab) != 0 ? platForm::kSlabFloorType : int16_t(32766));
        platform->setRoomNo(sourceNo);
        platform->setRoomNo2(secondNo);
        height = getRoomFloorLevel(&r, floor, false);
        if ((flags & kRoomNoFloorFaces) != 0) {
            uint32_t platFlags = platForm::kNoFaces;
            if ((flags & kRoomFlag20) != 0 && (flags & kRoomFlag100) != 0) {
                platFlags |= platForm::kNoFacesBoth;
            }
            platform->setPlatFlags(platFlags);
        } else if (source != nullptr && source->getRoomType() == RoomType::kDeck) {
            platform->setPlatFlags(platForm::kDeck);
            // A deck is as deep as its joists, as the deck framing's joist
            // lines make it; a rebuild that does not frame the deck again
            // (the one after opening a plan) must leave it so.
            if (const roomParam* deck = source->getRoomPar()) {
                platform->setThicknessSteps(int16_t(std::clamp(deck->getDeckFrameDepth(), 0, 32765)));
            }
        } else if ((flags & kRoomMonolithicSlab) != 0) {
            platform->setPlatFlags(platForm::kMonolithicSlab);
        }
        reference = height;
    }
    // Elevations are measured where the floors' own elevations are, so that
    // the platforms of neighbouring floors compare.
    platform->setElevation(reference + floor->getFloorElevation());
    if (platform->hasPlatFlag(platForm::kNoFaces | platForm::kNoFacesShared) && (flags & kRoomNoFloorFaces) != 0 &&
        (flags & kRoomFlag20) != 0) {
        platform->setThicknessSteps(0);
    }
    platform->setInteriorPoint(r.getLabelPoint());

    // The outline, side by side along the room's walls.
    const bool floorKind = kind == platForm::kFloor;
    Line* current = nullptr;
    for (const auto& side : r.getWallSides()) {
        Line* edge = roomSideEdge(*side, floorKind);
        if (edge == nullptr) {
            continue;
        }
        platEd* record = platEd::of(*edge);
        if (side->wall != nullptr) {
            // The wall's own slot, where it holds it; else the list is searched.
            SparsePtrArray<Wall*>& walls = floor->getWalls();
            const int32_t slot = side->wall->getPlanIndex();
            record->wallNo = slot >= 0 && slot < walls.size() && walls.getAt(slot) == side->wall
                                 ? slot
                                 : walls.indexOf(side->wall);
        }
        if (floorKind) {
            record->edgeFlags = uint8_t(record->edgeFlags | platEd::kFloorEdge);
        }
        platform->appendEdge(edge);
        if (current != nullptr && joinPlatformEdges(*platform, current, edge) == 1) {
            edge = current;
        }
        current = edge;
        std::vector<Line*> breaks;
        makeOutlineEdgeBreaks(*platform, current, *side, kind, height, breaks, kBayWindowBreaks);
        if (floorKind && side->wall != nullptr && side->wall->isRetainingWall()) {
            platform->setPlatFlags(platform->getPlatFlags() | platForm::kRetaining);
        }
    }
    if (platform->numEdges() >= 2) {
        Line* last = platform->getLastLine();
        Line* first = platform->getFirstLine();
        if (last != first) {
            joinPlatformEdges(*platform, last, first);
        }
    }
    platform->recalculate();
    if (platform->numEdges() == 0) {
        return nullptr;
    }
    // Outlines run with their inside on the right of their edges.
    if (platform->getArea() < 0.0) {
        platform->reverse();
        platform->recalculate();
    }
    platform->removeShortEdges(0.2 * gRoundUnitsPerInch, 0.0, 3.0 * gRoundUnitsPerInch, true);
    if (platform->hasPlatFlag(platForm::kMonolithicSlab)) {
        moveSlabEdgesUnderMasonry(*platform, *floor);
    }
    // Only the first simple piece of an outline that crosses itself stays.
    std::vector<polyLine*> pieces{platform.release()};
    resolveSelfIntersections(pieces, 0, false, false);
    std::unique_ptr<platForm> piece;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            piece.reset(dynamic_cast<platForm*>(pieces[0]));
            if (piece == nullptr) {
                getMessagingSystem().assertionFailed(kPlatformFromRoomSource, __LINE__, -1, "platS != NULL");
                delete pieces[0];
            }
        } else {
            delete pieces[i];
        }
    }
    if (piece == nullptr) {
        return nullptr;
    }
    piece->removeRedundantEdges(0.1 * gRoundUnitsPerInch, 0.0001, 0.0);
    piece->attachAllEdges(false);
    if (piece->numEdges() == 0) {
        return nullptr;
    }
    piece->recalculate();
    removePlatformShortJogs(*piece, *floor);
    return piece.release();
}
