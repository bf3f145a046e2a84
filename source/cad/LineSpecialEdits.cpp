// The line edits for particular kinds of edge: splitting with a marker edge,
// the side lines of a stair's walk line, fitting edges to wall sides and
// checking a new joist direction line against the rooms it spans.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/utility.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "stairs/path.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kLineSpecialEditsSource = "Line";

// Messages of a refused joist direction line: an end over no floor, in a
// room without a floor of its own, in a room open below, and a crossing
// with the joists already laid in those rooms.
constexpr int kJoistOverNoFloor = 272005040;
constexpr int kJoistInRoomWithoutFloor = 272005041;
constexpr int kJoistInOpenRoom = 272005042;
constexpr int kJoistConflict = 272005043;
// The room kinds that take no joists.
constexpr uint32_t kRoomWithoutFloorBits = 0x01 | 0x02;
constexpr uint32_t kRoomOpenBelowBits = 0x04 | 0x10;
// The floor kind of a room whose floor is the ceiling below.
constexpr int16_t kCeilingFloorKind = 2;
// How far beyond each end of a joist line its room is looked for, and how
// far from a wall line an edge is looked for, in unit lengths.
constexpr double kJoistEndReach = 6.0;
constexpr double kWallSearchReach = 6.0;
constexpr double kWallSearchTolerance = 0.001;
// How close to a wall side an edge must lie, in unit lengths.
constexpr double kOnWallSideTolerance = 0.01;

// The stair path whose walk-line edge the line is, or null.
const path* pathOf(const Line& line)
{
    if (line.getUtilityType() != utility::kLineBox) {
        return nullptr;
    }
    return dynamic_cast<const path*>(line.getOwnerPolyLine());
}

Location2 shifted(const Location2& point, const Vector2& unit, double distance)
{
    return Location2(point.x + unit.dx * distance, point.y + unit.dy * distance);
}

// The room at each end of a joist direction line (looked for beyond the end).
std::array<room*, 2> endRooms(const Line& line, plan& floor)
{
    std::array<room*, 2> rooms{};
    for (int16_t end = STARTV; end <= ENDV; ++end) {
        rooms[size_t(end)] = room::findAt(floor, line.pointAtDistance2(-kJoistEndReach * gRoundUnitsPerInch, end));
    }
    return rooms;
}

// The floor plan whose picture holds the line (or its polyline).
plan* planOfInLineSpecialEdits(const Line& line)
{
    const CADObject* held = line.getOwnerPolyLine() != nullptr ? static_cast<const CADObject*>(line.getOwnerPolyLine())
                                                               : static_cast<const CADObject*>(&line);
    const picture* objects = held->getPicture();
    return objects != nullptr ? dynamic_cast<plan*>(objects->getOwner()) : nullptr;
}

bool sameRooms(const std::array<room*, 2>& a, const std::array<room*, 2>& b)
{
    return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
}

} // namespace

Line* Line::splitWithMarker(const Location2& point, int16_t side)
{
    auto* marker = static_cast<Line*>(clone());
    Line* half = splitLineAt(point);
    const Vector2 normal = side < 0 ? half->getLeftNormal(point) : half->getRightNormal(point);
    marker->setPvector(pvector(point, Vector2(normal.dx, normal.dy, 0.0)));
    if (polyLine* owner = getOwnerPolyLine(); owner != nullptr) {
        owner->insertEdge(marker, half->getListIndex());
    } else {
        // A free line has no chain to hold a marker.
        delete marker;
    }
    return half;
}

bool Line::getPathSideLine(int16_t kind, pvector& line, double& offset) const
{
    line = mGeometry;
    offset = 0.0;
    if (getOwnerPolyLine() == nullptr) {
        getMessagingSystem().assertionFailed(kLineSpecialEditsSource, __LINE__, -1, "getPolyLinePtr() != NULL");
        return false;
    }
    const path* walk = pathOf(*this);
    if (walk == nullptr || kind < 0 || kind > 3) {
        getMessagingSystem().assertionFailed(kLineSpecialEditsSource, __LINE__, -1, "kind >= 0 && kind <= 3");
        return false;
    }
    const Location2 start = getEndPoint(STARTV);
    const Location2 end = getEndPoint(ENDV);
    const Vector2 left = getLeftNormal(start);
    const Vector2 leftAtEnd = getLeftNormal(end);
    const double l = walk->getLeftSide();
    const double r = walk->getRightSide();
    switch (kind) {
    case 0:
        line = pvector(shifted(start, left, l), shifted(end, leftAtEnd, l));
        offset = l;
        break;
    case 1:
        line = pvector(shifted(end, leftAtEnd, l), shifted(end, leftAtEnd, -r));
        offset = l + r;
        break;
    case 2:
        line = pvector(shifted(end, leftAtEnd, -r), shifted(start, left, -r));
        offset = r;
        break;
    default:
        line = pvector(shifted(start, left, -r), shifted(start, left, l));
        offset = l + r;
        break;
    }
    return true;
}

void Line::getEdge(pvector& out, edit*, int32_t kind) const
{
    if (pathOf(*this) != nullptr) {
        double offset = 0.0;
        getPathSideLine(int16_t(kind), out, offset);
        return;
    }
    out = kind == 0 ? mGeometry : mGeometry.getReversed();
}

void Line::getSide(pvector& out, int32_t kind) const
{
    static constexpr int32_t kEdgeOfSide[4] = {0, 2, 3, 1};
    getEdge(out, nullptr, kind >= 0 && kind <= 3 ? kEdgeOfSide[kind] : 3);
}

Wall* Line::fitToWallSide(basePlan& sheet, int16_t side, int16_t fromLayer, int16_t toLayer, bool flip)
{
    auto* floor = dynamic_cast<plan*>(&sheet);
    if (floor == nullptr) {
        return nullptr;
    }
    const double unit = gRoundUnitsPerInch;
    const Location2 middle = mGeometry.getMidPoint();
    Wall* wall = Wall::findUnderPoint(*floor, middle, kWallSearchReach * unit, kWallSearchTolerance);
    if (wall == nullptr) {
        return nullptr;
    }
    const double from = wall->getSideBoundaryOffset(side, fromLayer);
    polyLine* owner = getOwnerPolyLine();
    if (owner == nullptr || std::fabs(wall->getSignedDistance(middle) - from) > kOnWallSideTolerance * unit) {
        return wall;
    }
    const double to = wall->getSideBoundaryOffset(flip ? int16_t(1 - side) : side, toLayer);
    // The shift runs along the wall's right normal (offsets grow toward its
    // side 1), and the polyline's edge offset moves an edge along its own
    // right normal: the same way for an edge that runs with the wall.
    const double shift = to - from;
    owner->offsetEdge(getListIndex(), wall->isSameDirectionAsLine(mGeometry, kWallSearchTolerance) ? shift : -shift);
    return wall;
}

int32_t polyLine::fitEdgesToWallSides(basePlan& sheet, int16_t side, int16_t fromLayer, int16_t toLayer, bool flip)
{
    int32_t moved = 0;
    for (Line* edge : getEdges()) {
        const pvector before = edge->getPvector();
        edge->fitToWallSide(sheet, side, fromLayer, toLayer, flip);
        const pvector& after = edge->getPvector();
        if (!(after.getStart().isClose(before.getStart(), 1e6) && after.getEndPoint(ENDV).isClose(before.getEndPoint(ENDV), 1e6))) {
            ++moved;
        }
    }
    if (moved > 0) {
        recalculate();
    }
    return moved;
}

bool Line::checkJoistLine(edit*)
{
    setJoistSpacing(kJoistDefault);
    setJoistSize(kJoistDefault);
    plan* floor = planOfInLineSpecialEdits(*this);
    if (floor == nullptr) {
        return true;
    }
    const std::array<room*, 2> rooms = endRooms(*this, *floor);
    for (int16_t end = STARTV; end <= ENDV; ++end) {
        int message = 0;
        if (const room* at = rooms[size_t(end)]; at != nullptr) {
            if ((at->getKindBits() & kRoomWithoutFloorBits) != 0) {
                message = kJoistInRoomWithoutFloor;
            } else if ((at->getKindBits() & kRoomOpenBelowBits) != 0) {
                message = kJoistInOpenRoom;
            }
        } else if (findPlatformAt(floor, pointAtDistance2(-kJoistEndReach * gRoundUnitsPerInch, end), 2, false, false) ==
                   nullptr) {
            message = kJoistOverNoFloor;
        }
        if (message != 0) {
            getMessagingSystem().report(kLineSpecialEditsSource, 2784, kInformation, message);
            return false;
        }
    }
    const bool ceiling = (rooms[0] != nullptr && rooms[0]->getFloorKind() == kCeilingFloorKind) ||
                         (rooms[1] != nullptr && rooms[1]->getFloorKind() == kCeilingFloorKind);
    setLineFlags(uint8_t(ceiling ? (getLineFlags() | kCeilingJoists) : (getLineFlags() & ~kCeilingJoists)));
    auto* document = hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
    // The plan's CAD objects lie in its picture; objects added to the sheet
    // directly wait in its annotation list.
    std::vector<Line*> others;
    const SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* other = dynamic_cast<Line*>(objects.getAt(i))) {
            others.push_back(other);
        }
    }
    for (lobject* object : floor->getAnnotationList()) {
        auto* other = dynamic_cast<Line*>(object);
        if (other != nullptr && std::find(others.begin(), others.end(), other) == others.end()) {
            others.push_back(other);
        }
    }
    for (Line* other : others) {
        if (other == this || !other->isJoistDirectionLine()) {
            continue;
        }
        if (document != nullptr) {
            document->invalidateRooms();
        }
        // Joists of one room run one way: another direction in the same
        // rooms is refused.
        if (sameRooms(endRooms(*other, *floor), rooms) && !isParallelTo(*other, 0.0001)) {
            getMessagingSystem().report(kLineSpecialEditsSource, 2836, kInformation, kJoistConflict);
            return false;
        }
    }
    return true;
}
