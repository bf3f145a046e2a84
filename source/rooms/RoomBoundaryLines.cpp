// Where a room's floor or ceiling meets its walls: for each wall side of a
// room the surface that governs there (its own, or the far one when the
// room across stands higher, lower or has its own floor or ceiling), the
// corners on those surfaces and the stretch between them as a line.
#include <cmath>
#include <memory>

#include "cabinets/SideCodes.h"
#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "platform/PlatformFromRoom.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr long long kSeveralStretchesFaced = 314000292;
constexpr int16_t kFacingCapacity = 24;
// The room type a link's room takes for a moment so that ordinary rooms
// count across the wall.
constexpr int16_t kOrdinaryStandIn = 10;
constexpr double kSameDirection = 0.0001;
constexpr double kSamePoint = 0.0001;
constexpr double kCrossingTolerance = 0.01;
// How deep the joins with the neighbours across the wall may recurse.
constexpr int kMostJoinDepth = 2;
thread_local int gBoundaryJoinDepth = 0;

struct JoinDepth {
    JoinDepth() { ++gBoundaryJoinDepth; }
    ~JoinDepth() { --gBoundaryJoinDepth; }
    JoinDepth(const JoinDepth&) = delete;
    JoinDepth& operator=(const JoinDepth&) = delete;
};

bool isCeilingKind(int16_t kind)
{
    return kind == 1 || kind == 3;
}

bool isFloorKind(int16_t kind)
{
    return kind == 2 || kind == 4;
}

uint32_t flagsOf(const room& r)
{
    return r.getRoomFlags();
}

// The floor's value a floor comparison goes by at a stage: the floor
// height, less the floor platform, plus the structure type (none here).
double floorValue(const room& r, int stage)
{
    double value = roomFloorUnits(r);
    if (stage >= 1 && r.getFloorPlanPtr() != nullptr) {
        value -= roomPlatformThickness(r, *r.getFloorPlanPtr(), 2);
    }
    return value;
}

// Whether the neighbour's wall carries this link's wall on in a straight
// line at their shared vertex: two straight walls parallel; with arcsToo a
// curved wall on either side counts by the two tangents there.
bool continuesStraightOn(const RoomWallSide& a, const RoomWallSide& b, const Location2& at, bool arcsToo)
{
    if (a.wall == nullptr || b.wall == nullptr || a.wall == b.wall) {
        return false;
    }
    if (!a.wall->isCurved() && !b.wall->isCurved()) {
        return a.wall->isParallelToWall(*b.wall, kSameDirection);
    }
    if (!arcsToo) {
        return false;
    }
    const Vector2 ta = a.wall->getTangentAt(at);
    const Vector2 tb = b.wall->getTangentAt(at);
    return std::fabs(ta.dx * tb.dy - ta.dy * tb.dx) < kSameDirection;
}

} // namespace

const RoomWallSide* RoomWallSide::previousInRoom() const
{
    if (roomPtr == nullptr) {
        return this;
    }
    const auto& sides = roomPtr->getWallSides();
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i].get() == this) {
            return sides[(i + sides.size() - 1) % sides.size()].get();
        }
    }
    return this;
}

const RoomWallSide* RoomWallSide::nextInRoom() const
{
    if (roomPtr == nullptr) {
        return this;
    }
    const auto& sides = roomPtr->getWallSides();
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i].get() == this) {
            return sides[(i + 1) % sides.size()].get();
        }
    }
    return this;
}

RoomWallSide* RoomWallSide::getFacingSide() const
{
    OppositeCoverEntry entries[kFacingCapacity];
    const int16_t n = getOppositeCover(entries, kFacingCapacity);
    if (n == 0) {
        return nullptr;
    }
    const int16_t chosen = n > 1 && entries[0].link == nullptr ? 1 : 0;
    if (roomPtr != nullptr && roomPtr->isSuperRoom() && n - chosen > 1 && entries[chosen].link != nullptr &&
        entries[chosen].link->roomPtr != nullptr &&
        entries[chosen].link->roomPtr->getRoomType() != RoomType::kExterior) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeveralStretchesFaced);
    }
    if (entries[chosen].link != nullptr || roomPtr == nullptr) {
        return entries[chosen].link;
    }
    // A gap: looked at again as an ordinary room would see it.
    const int16_t type = roomPtr->getRoomType();
    roomPtr->setRoomType(kOrdinaryStandIn);
    const int16_t again = getOppositeCover(entries, kFacingCapacity);
    roomPtr->setRoomType(type);
    return again > 0 ? entries[0].link : nullptr;
}

int16_t RoomWallSide::getGoverningSide(int16_t kind, int16_t& acrossGoverns) const
{
    acrossGoverns = 0;
    if (roomPtr == nullptr) {
        return side;
    }
    const room& r = *roomPtr;
    const RoomWallSide* facing = getFacingSide();
    const room& o = facing != nullptr && facing->roomPtr != nullptr ? *facing->roomPtr : r;
    bool far = false;
    if (r.getRoomType() == RoomType::kExterior) {
        far = true;
    } else if (o.getRoomType() == RoomType::kExterior) {
        far = false;
    } else if (isCeilingKind(kind)) {
        const bool rOpen = (flagsOf(r) & (roomParam::kCeilingPresent | roomParam::kSuppressRoof)) != 0;
        const bool oOpen = (flagsOf(o) & (roomParam::kCeilingPresent | roomParam::kSuppressRoof)) != 0;
        far = rOpen != oOpen ? rOpen : roomCeilingUnits(o) > roomCeilingUnits(r);
    } else if (isFloorKind(kind)) {
        // Flags held by one room only decide first: 0x100 for the holder's
        // own side, the others for the room without them.
        const uint32_t tests[] = {0x100, 0x200, 0x80, 0x1};
        bool decided = false;
        for (const uint32_t flag : tests) {
            const bool inR = (flagsOf(r) & flag) != 0;
            const bool inO = (flagsOf(o) & flag) != 0;
            if (inR != inO) {
                far = flag == 0x100 ? inO : inR;
                decided = true;
                break;
            }
        }
        if (!decided) {
            double vr = floorValue(r, 0);
            double vo = floorValue(o, 0);
            if (vr == vo) {
                vr = floorValue(r, 1);
                vo = floorValue(o, 1);
            }
            const bool both100 = (flagsOf(r) & 0x100) != 0 && (flagsOf(o) & 0x100) != 0;
            far = both100 ? vo >= vr : vo < vr;
        }
    }
    acrossGoverns = far ? 1 : 0;
    return far ? oppositeSide(side) : side;
}

namespace {

// The part whose wall type gives a boundary line its layer: the lower part,
// falling back to the main part.
constexpr int kBoundaryPart = 2;

// The layer selector of a wall's boundary surface on a side: on side 0 the
// type's layer count (as many layers out as there are, its outermost line),
// on any other side the main layer's face.
int32_t boundaryLayerOf(const Wall& wall, int16_t side)
{
    if (side != 0 || wall.getFloor() == nullptr) {
        return 0;
    }
    return wall.getLayerCount(kBoundaryPart);
}

// Where this link's line on surface c meets the line of the neighbouring
// link n (the previous link at the start vertex, the next at the end).
Location2 boundaryCornerWith(const RoomWallSide& link, int16_t kind, int16_t c, bool far,
                             const RoomWallSide& n, const Location2& at)
{
    const Wall& wall = *link.wall;
    const int32_t layer = boundaryLayerOf(wall, c);
    if (n.wall == nullptr || n.wall == link.wall) {
        // Along one wall the vertex is moved straight across onto the surface.
        const Vector2 normal = wall.getRightNormalAt(at);
        const double offset = wallLayerOffset(wall, c, layer, kBoundaryPart);
        return Location2(at.x + normal.dx * offset, at.y + normal.dy * offset);
    }
    int16_t nFar = 0;
    n.getGoverningSide(kind, nFar);
    const bool differ = far != (nFar != 0);
    // The neighbour's surface: the same code as this one's when the two walls
    // run the same way round the room, the opposite when they run opposite
    // ways, and turned once more when the two decide differently.
    int16_t g = c;
    if (1 - n.side == link.side) {
        g = oppositeSide(g);
    }
    if (differ) {
        g = oppositeSide(g);
    }
    // The neighbour's line is its own boundary surface on that side, so that
    // its corner here and this one are the same point.
    const int32_t nLayer = boundaryLayerOf(*n.wall, g);
    return getSideCornerAt(wall, wallLayerOffset(wall, c, layer, kBoundaryPart), *n.wall,
                           wallLayerOffset(*n.wall, g, nLayer, kBoundaryPart), at);
}

} // namespace

Location2 RoomWallSide::getStartCorner(int16_t kind) const
{
    const Location2 at = startVertex != nullptr ? startVertex->getLocation() : Location2();
    if (wall == nullptr) {
        return at;
    }
    int16_t across = 0;
    const int16_t c = getGoverningSide(kind, across);
    return boundaryCornerWith(*this, kind, c, across != 0, *previousInRoom(), at);
}

Location2 RoomWallSide::getEndCorner(int16_t kind) const
{
    const Location2 at = endVertex != nullptr ? endVertex->getLocation() : Location2();
    if (wall == nullptr) {
        return at;
    }
    int16_t across = 0;
    const int16_t c = getGoverningSide(kind, across);
    return boundaryCornerWith(*this, kind, c, across != 0, *nextInRoom(), at);
}

namespace {

// A link's boundary stretch: its two ends, and the same as a segment from
// the first to the second.
struct BoundaryStretch {
    Location2 a;
    Location2 b;
    pvector segment;
};

// The stretch's line as a CAD object: the arc along a curved wall's face,
// else the segment's line.
std::unique_ptr<Line> boundaryObjectOf(const RoomWallSide& link, const BoundaryStretch& stretch)
{
    if (link.wall != nullptr && link.wall->isCurved()) {
        return std::unique_ptr<Line>(makeFaceArc(*link.wall, link.side, stretch.a, stretch.b));
    }
    return std::make_unique<Line>(stretch.segment);
}

// A point taken as an end of a curved wall's boundary arc: turned about the
// wall's centre onto the circle through the arc's own corner, so the arc
// keeps its centre and radius.
Location2 ontoBoundaryCircle(const Wall& wall, const Location2& corner, const Location2& point)
{
    const Location2 centre = wall.getArcCenter();
    const double radius = centre.distanceTo(corner);
    const double reach = centre.distanceTo(point);
    if (!(reach > 0.0)) {
        return corner;
    }
    const double k = radius / reach;
    return Location2(centre.x + (point.x - centre.x) * k, centre.y + (point.y - centre.y) * k);
}

// The stretch between a link's corners, each end joined to a neighbour that
// carries the wall straight on but decides the other way: where the far
// side governs on the neighbour only, at the crossing with the boundary of
// the link beyond the neighbour's facing link; where it governs here only,
// at the facing link's corner. Without arcsToo only straight walls join
// (the segment form); with it curved walls join by their tangents, lines
// and arcs cross at their crossing nearest the end, and an arc's end moves
// round its own circle.
BoundaryStretch joinedBoundaryStretch(const RoomWallSide& link, int16_t kind, bool arcsToo)
{
    const JoinDepth depth;
    BoundaryStretch stretch;
    stretch.a = link.getStartCorner(kind);
    stretch.b = link.getEndCorner(kind);
    stretch.segment = pvector(stretch.a, stretch.b);
    const Wall* wall = link.wall;
    if (wall == nullptr || (wall->isCurved() && !arcsToo) || gBoundaryJoinDepth > kMostJoinDepth) {
        return stretch;
    }
    const bool curved = wall->isCurved();
    std::unique_ptr<Line> ownLine;
    int16_t ownFar = 0;
    link.getGoverningSide(kind, ownFar);
    Location2 a = stretch.a;
    Location2 b = stretch.b;
    for (const int16_t end : {int16_t(STARTV), int16_t(ENDV)}) {
        const RoomWallSide& neighbour = end == STARTV ? *link.previousInRoom() : *link.nextInRoom();
        const WallVertex* vertex = end == STARTV ? link.startVertex : link.endVertex;
        const Location2 at = vertex != nullptr ? vertex->getLocation() : (end == STARTV ? stretch.a : stretch.b);
        if (!continuesStraightOn(link, neighbour, at, arcsToo)) {
            continue;
        }
        int16_t neighbourFar = 0;
        neighbour.getGoverningSide(kind, neighbourFar);
        if (neighbourFar == ownFar) {
            continue;
        }
        Location2& corner = end == STARTV ? a : b;
        const Location2 original = end == STARTV ? stretch.a : stretch.b;
        if (neighbourFar != 0) {
            const RoomWallSide* facing = neighbour.getFacingSide();
            if (facing == nullptr) {
                continue;
            }
            const RoomWallSide& beyond = end == STARTV ? *facing->previousInRoom() : *facing->nextInRoom();
            const BoundaryStretch other = joinedBoundaryStretch(beyond, kind, arcsToo);
            const Location2 otherEnd = other.segment.getEndPoint(end == STARTV ? int16_t(ENDV) : int16_t(STARTV));
            if (otherEnd.distanceTo(corner) <= kSamePoint) {
                continue;
            }
            const bool otherCurved = beyond.wall != nullptr && beyond.wall->isCurved();
            if (!curved && !otherCurved) {
                bool parallel = false;
                const Location2 crossing = stretch.segment.intersect(other.segment, parallel, kCrossingTolerance);
                if (!parallel) {
                    corner = crossing;
                }
                continue;
            }
            if (!ownLine) {
                ownLine = boundaryObjectOf(link, stretch);
            }
            const std::unique_ptr<Line> otherLine = boundaryObjectOf(beyond, other);
            bool none = false;
            const Location2 crossing = nearestIntersectionPoint(*ownLine, *otherLine, original, none);
            if (!none) {
                corner = curved ? ontoBoundaryCircle(*wall, original, crossing) : crossing;
            }
        } else if (const RoomWallSide* facing = link.getFacingSide()) {
            // The facing link runs the other way along the wall: its corner
            // at this end's vertex is its end corner here at the start, its
            // start corner at the end.
            const Location2 across = end == STARTV ? facing->getEndCorner(kind) : facing->getStartCorner(kind);
            corner = curved ? ontoBoundaryCircle(*wall, original, across) : across;
        }
    }
    stretch.a = a;
    stretch.b = b;
    stretch.segment.setEnds(a, b);
    return stretch;
}

} // namespace

pvector RoomWallSide::getBoundarySegment(int16_t kind) const
{
    return joinedBoundaryStretch(*this, kind, false).segment;
}

Line* RoomWallSide::makeBoundaryLine(int16_t kind) const
{
    const BoundaryStretch stretch = joinedBoundaryStretch(*this, kind, true);
    if (wall != nullptr && wall->isCurved()) {
        return makeFaceArc(*wall, side, stretch.a, stretch.b);
    }
    return new Line(snappedToStandardAngle(stretch.segment));
}
