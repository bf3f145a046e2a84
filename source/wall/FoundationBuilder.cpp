// The foundation level: walls along the outside of the building and under
// platform edges, the rooms of the new floor and their heights, and piers.
#include "wall/FoundationBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/WallType.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/platForm.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "cad/Line.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

// The default object of the per-plan defaults that holds the foundation.
constexpr int kFoundationDefaultKind = 26;
constexpr int32_t kFoundationChainError = 314014301;
constexpr int16_t kGarageRoom = 26;
constexpr int16_t kSlabRoom = 27;
// The room type group of garages and slab rooms.
constexpr int16_t kSlabRoomGroup = 1;

// Room flags the builder reads and sets.
constexpr uint32_t kRoomNoOwnFloor = 0x01;
constexpr uint32_t kRoomSuppliesFloorAbove = 0x02;
constexpr uint32_t kRoomWantsSlab = 0x08;
constexpr uint32_t kFoundationRoomSlab = 0x10;
constexpr uint32_t kRoomFloorFromBelow = 0x20;
constexpr uint32_t kRoomLowBelow = 0x40;
constexpr uint32_t kRoomStemWallSlab = 0x100;
// Plan room defaults: the foundation is a slab on stem walls; floor 1's
// floor is carried by the foundation.
constexpr uint32_t kPlanStemSlab = 0x2;
constexpr uint32_t kPlanFloorCarried = 0x20;
// The plan flag of a floor the builder replaces at its index.
constexpr int16_t kReplaceablePlan = 0x1;

constexpr double kAngleTolerance = 0.0001;
constexpr double kFoundationCrossTolerance = 0.01;

// Holds the new floor's room rebuilds back while its walls are made and
// joined: each join would trace every loop of the floor again. The rooms are
// traced once, by the forced rebuild that follows.
class HeldRoomRebuilds {
public:
    HeldRoomRebuilds() : mBefore(gRebuildingRooms) { gRebuildingRooms = 1; }
    ~HeldRoomRebuilds() { gRebuildingRooms = mBefore; }
    HeldRoomRebuilds(const HeldRoomRebuilds&) = delete;
    HeldRoomRebuilds& operator=(const HeldRoomRebuilds&) = delete;

private:
    int16_t mBefore;
};

int32_t toStoredHeight(double value)
{
    return static_cast<int32_t>(value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

bool isSlabRoom(const room& r)
{
    return r.getRoomType() == kGarageRoom || r.getRoomType() == kSlabRoom ||
           r.getRoomTypeGroup(false) == kSlabRoomGroup;
}

// The thickness (stored units) of the floor structure of a floor: its room
// defaults' structure and subfloor; 12 in without a floor or a value.
int32_t floorStructureThickness(const plan* floor, double storedPerInch)
{
    const int32_t fallback = toStoredHeight(12.0 * storedPerInch);
    if (floor == nullptr || floor->getRoomParam() == nullptr) {
        return fallback;
    }
    const roomParam& par = *floor->getRoomParam();
    if (par.getFloorStructureThickness() == roomParam::kUnset16) {
        return fallback;
    }
    int32_t total = par.getFloorStructureThickness();
    if (par.getSubfloorThickness() != roomParam::kUnset16) {
        total += par.getSubfloorThickness();
    }
    return total;
}

// A line moved sideways along its right-hand normal.
pvector offsetLine(const pvector& line, double offset)
{
    const Vector2& v = line.getVector();
    Location2 start = line.getStart();
    start.offsetBy(v.dy * offset, -v.dx * offset);
    return pvector(start, v);
}

bool edgesParallel(const pvector& a, const pvector& b)
{
    const Vector2& u = a.getVector();
    const Vector2& v = b.getVector();
    return std::fabs(u.dx * v.dy - u.dy * v.dx) < kAngleTolerance;
}

// The stretch of the line that the other segment's projection covers, as
// distances from the line's start (s0 <= s1 when they overlap).
void coveredStretch(const pvector& line, const pvector& other, double& s0, double& s1)
{
    s0 = line.distanceAlong(STARTV, other.getStart());
    s1 = line.distanceAlong(STARTV, other.getEndPoint(ENDV));
    if (s0 > s1) {
        std::swap(s0, s1);
    }
    s0 = std::max(s0, 0.0);
    s1 = std::min(s1, line.getLength());
}

// Whether the slot of the floor's wall list still holds the wall (joins may
// have merged it into another and deleted it); the wall is not touched.
bool isStillOnFloor(plan& floor, int32_t slot, const Wall* wall)
{
    return slot >= 0 && slot < floor.getWalls().size() && floor.getWalls().getAt(slot) == wall;
}

// A straight new wall on the floor along the line, joined at the two given
// vertices (made when null) and put into the floor's wall list.
Wall* addWall(plan& floor, const pvector& line, WallVertexPtr a, WallVertexPtr b)
{
    auto* made = new Wall;
    made->setReferenceLine(line);
    if (a == nullptr) {
        a = std::make_shared<WallVertex>(line.getStart());
    }
    if (b == nullptr) {
        b = std::make_shared<WallVertex>(line.getEndPoint(ENDV));
    }
    made->getVertices() = {a, b};
    a->addWall(made, false);
    b->addWall(made, false);
    made->moveToPlan(&floor, nullptr);
    return made;
}

// Sets the new wall's type, thickness and footing from the settings; the
// thickness of a valid wall type where the index names one.
void applyFoundationWall(Wall& wall, const FoundationBuild& build, bool typedThickness)
{
    const foundation& s = *build.settings;
    wall.setFoundationWall(true);
    double thickness = s.getWallThickness() * build.stored;
    int16_t type = s.getWallTypeIndex();
    if (typedThickness) {
        const genPlanInfo* info = build.document != nullptr ? build.document->getGenInfo() : nullptr;
        const int32_t index = std::abs(static_cast<int32_t>(type));
        if (info != nullptr && index > 0 && index < info->getWallTypeCount() && info->getWallType(index) != nullptr) {
            thickness = info->getWallType(index)->getThickness();
        } else {
            type = 0;
        }
    }
    wall.setWallTypeIndex(type);
    wall.setThickness(thickness);
    wall.setFootingThickness(s.getFootingWidth() * build.stored);
    wall.setFootingHeight(s.getFootingHeight() * build.stored);
}

// The stretch of a side's wall the side covers, on the line that lies
// `offset` from the wall's reference line, in the side's direction.
pvector sideLine(const RoomWallSide& side, double offset)
{
    const Wall& w = *side.wall;
    const pvector line = offsetLine(w.getReferenceLine(), offset);
    const double a = w.getDistanceAlong(side.startVertex->getLocation());
    const double b = w.getDistanceAlong(side.endVertex->getLocation());
    return pvector(line.getPointAlong(a, STARTV), line.getPointAlong(b, STARTV));
}

// The walls along one loop of sides: on the foundation under the main layer's
// side-0 face of each source wall, elsewhere along its wall line; corners
// meet at the crossings of neighbouring lines.
void buildWallsAlongLoop(FoundationBuild& build, const std::vector<const RoomWallSide*>& loop)
{
    plan& floor = *build.newFloor;
    std::vector<pvector> lines;
    std::vector<const Wall*> sources;
    // Whether each side runs against its wall: its foundation wall then runs
    // the other way round the loop, the way its wall runs.
    std::vector<bool> against;
    for (const RoomWallSide* side : loop) {
        const Wall& source = *side->wall;
        const WallPart& part = source.getPart(source.isPonyWall() ? 2 : 1);
        const double sourceOffset = build.foundationFloor ? part.getReferenceOffset(2) : 0.0;
        pvector line = sideLine(*side, sourceOffset);
        if (line.getLength() <= 0.0) {
            continue;
        }
        const pvector own = source.getReferenceLine();
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        const Location2 c = own.getStart();
        const Location2 d = own.getEndPoint(ENDV);
        against.push_back((b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y) < 0.0);
        lines.push_back(line);
        sources.push_back(&source);
    }
    const size_t n = lines.size();
    if (n < 2) {
        return;
    }
    // Each line ends where it meets the next one.
    std::vector<Location2> corners(n);
    for (size_t i = 0; i < n; ++i) {
        const pvector& here = lines[i];
        const pvector& next = lines[(i + 1) % n];
        bool isParallel = false;
        const Location2 p = here.intersect(next, isParallel, kFoundationCrossTolerance);
        corners[i] = isParallel ? Location2((here.getEndPoint(ENDV).x + next.getStart().x) * 0.5,
                                            (here.getEndPoint(ENDV).y + next.getStart().y) * 0.5)
                                : p;
    }
    std::vector<WallVertexPtr> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        vertices[i] = std::make_shared<WallVertex>(corners[i]);
    }
    std::vector<Wall*> made;
    for (size_t i = 0; i < n; ++i) {
        const Location2& from = corners[(i + n - 1) % n];
        const Location2& to = corners[i];
        if (from.distanceTo(to) <= 0.0) {
            continue;
        }
        // A foundation wall runs the way the wall it carries runs, so that
        // its own main-layer face on that side lies on the wall's and the
        // foundation stands under the wall, whichever way round the house
        // the walls were drawn.
        const bool turned = build.foundationFloor && against[i];
        const pvector line = turned ? pvector(to, from) : pvector(from, to);
        Wall* wall = turned ? addWall(floor, line, vertices[i], vertices[(i + n - 1) % n])
                            : addWall(floor, line, vertices[(i + n - 1) % n], vertices[i]);
        if (build.foundationFloor) {
            applyFoundationWall(*wall, build, false);
            // The wall's own main-layer face lies on the line it was drawn on.
            const double own = wall->getPart(1).getReferenceOffset(2);
            wall->setReferenceLine(offsetLine(line, -own));
        } else {
            wall->setWallTypeIndex(sources[i]->getPart(1).getWallTypeIndex());
            wall->setThickness(sources[i]->getThickness());
            wall->setRailing(sources[i]->isRailing());
        }
        made.push_back(wall);
    }
    // The offset walls take their corners again from their lines.
    if (build.foundationFloor) {
        for (size_t i = 0; i < made.size() && made.size() == n; ++i) {
            const pvector& here = made[i]->getReferenceLine();
            const pvector& next = made[(i + 1) % n]->getReferenceLine();
            bool isParallel = false;
            const Location2 p = here.intersect(next, isParallel, kFoundationCrossTolerance);
            if (!isParallel) {
                vertices[i]->setLocation(p);
            }
        }
        for (Wall* wall : made) {
            wall->setReferenceLine(
                pvector(wall->getVertices().front()->getLocation(), wall->getVertices().back()->getLocation()));
        }
    }
    // Each join may merge or delete walls made before: a wall is joined only
    // while its slot still holds it.
    std::vector<int32_t> slots;
    for (Wall* wall : made) {
        slots.push_back(wall->getPlanIndex());
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (isStillOnFloor(floor, slots[i], made[i])) {
            made[i]->resolveOverlaps();
        }
    }
}

// The sides of a room whose walls are solid, in the room's order; passed is
// set when an invisible wall or a railing was on the loop.
std::vector<const RoomWallSide*> collectPerimeterSides(const room& r, bool& passed)
{
    std::vector<const RoomWallSide*> sides;
    for (const auto& side : r.getWallSides()) {
        if (side == nullptr || side->wall == nullptr || side->startVertex == nullptr || side->endVertex == nullptr) {
            continue;
        }
        if (side->wall->isInvisible() || side->wall->isRailing()) {
            passed = true;
            continue;
        }
        sides.push_back(side.get());
    }
    return sides;
}

} // namespace

namespace {

// The new floor's kept wall index, laid out ahead over the walls of the
// floor it is built from (a little wider, for walls under its faces): the
// walls made one by one are placed into it as they are joined.
void prepareWallIndex(plan& newFloor, plan& source)
{
    SparsePtrArray<Wall*>& walls = source.getWalls();
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    size_t count = 0;
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        for (int16_t end = 0; end < 2; ++end) {
            const Location2 p = wall->getEndPoint(end);
            minX = count == 0 ? p.x : std::min(minX, p.x);
            minY = count == 0 ? p.y : std::min(minY, p.y);
            maxX = count == 0 ? p.x : std::max(maxX, p.x);
            maxY = count == 0 ? p.y : std::max(maxY, p.y);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    const double margin = 0.05 * std::max(maxX - minX, maxY - minY) + 48.0;
    FloorWallIndex::prepare(newFloor, Location2(minX - margin, minY - margin), Location2(maxX + margin, maxY + margin),
                            count / 2);
}

} // namespace

void buildPerimeterWalls(FoundationBuild& build, int32_t& belowOrdinary, int32_t& belowSlab)
{
    belowOrdinary = 0;
    belowSlab = 0;
    plan& source = *build.firstFloor;
    SparsePtrArray<room*>& rooms = source.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        if (r->getRoomType() != RoomType::kExterior) {
            const int32_t elevation = toStoredHeight(r->getFloorElevation() / build.stored);
            if (isSlabRoom(*r) || (r->getRoomFlags() & kRoomFloorFromBelow) != 0) {
                belowSlab = std::min(belowSlab, elevation);
            } else {
                belowOrdinary = std::min(belowOrdinary, elevation);
            }
            continue;
        }
        bool passed = false;
        const std::vector<const RoomWallSide*> sides = collectPerimeterSides(*r, passed);
        bool curved = false;
        for (const RoomWallSide* side : sides) {
            curved = curved || side->wall->isCurved();
        }
        if (sides.size() > 2 || (sides.size() == 2 && curved)) {
            buildWallsAlongLoop(build, sides);
        }
    }
}

int32_t removeShortJogs(plan& floor, double inch)
{
    int32_t removed = 0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* jog = walls.getAt(i);
        if (jog == nullptr || jog->isCurved() || jog->getLength() > 8.0 * inch || jog->getVertices().size() != 2) {
            continue;
        }
        Wall* neighbours[2] = {nullptr, nullptr};
        WallVertex* ends[2] = {jog->getVertices().front().get(), jog->getVertices().back().get()};
        bool plain = true;
        for (int e = 0; e < 2 && plain; ++e) {
            const std::vector<Wall*>& at = ends[e]->getWalls();
            plain = at.size() == 2;
            for (Wall* other : at) {
                if (other != jog) {
                    neighbours[e] = other;
                }
            }
            plain = plain && neighbours[e] != nullptr && !neighbours[e]->isCurved();
        }
        if (!plain || neighbours[0] == neighbours[1]) {
            continue;
        }
        const pvector a = neighbours[0]->getReferenceLine();
        const pvector b = neighbours[1]->getReferenceLine();
        bool isParallel = edgesParallel(a, b);
        if (isParallel) {
            continue;
        }
        const Location2 corner = a.intersect(b, isParallel, kFoundationCrossTolerance);
        if (isParallel) {
            continue;
        }
        // The jog goes; its first end's point moves to the corner and the
        // second neighbour takes that point in place of its own.
        WallVertexPtr kept = jog->getVertices().front();
        WallVertexPtr dropped = jog->getVertices().back();
        jog->releaseVertices();
        jog->removeFromPlanList();
        delete jog;
        kept->setLocation(corner);
        Wall* second = neighbours[1];
        for (WallVertexPtr& vertex : second->getVertices()) {
            if (vertex == dropped) {
                dropped->removeWall(second);
                vertex = kept;
                kept->addWall(second, false);
            }
        }
        for (Wall* neighbour : neighbours) {
            const pvector line(neighbour->getVertices().front()->getLocation(),
                               neighbour->getVertices().back()->getLocation());
            neighbour->setReferenceLine(line);
        }
        ++removed;
    }
    return removed;
}

pvector uncoveredEdgePiece(const pvector& edge, bool onWall, plan& floor, int16_t side, double leastOverlap,
                           double inch, int16_t& code, int32_t* probes)
{
    code = 0;
    if (onWall) {
        return edge;
    }
    code = 1;
    const double length = edge.getLength();
    std::vector<double> at;
    if (length >= 20.0 * inch) {
        at = {8.0 * inch, length * 0.5, length - 8.0 * inch};
        if (side == 1) {
            std::reverse(at.begin(), at.end());
        }
    } else {
        at = {length * 0.5};
    }
    pvector piece = edge;
    for (double distance : at) {
        if (probes != nullptr) {
            ++*probes;
        }
        const Location2 point = edge.getPointAlong(distance, STARTV);
        Wall* found[2] = {nullptr, nullptr};
        double distances[2] = {0.0, 0.0};
        double positions[2] = {0.0, 0.0};
        const int16_t count = floor.findWallsAtPoint(point, found, distances, positions, 8.0 * inch, false, false);
        if (count == 0) {
            continue;
        }
        Wall* wall = found[0];
        if (count > 1 && !edgesParallel(wall->getReferenceLine(), edge)) {
            wall = found[1];
        }
        if (wall == nullptr || !edgesParallel(wall->getReferenceLine(), edge)) {
            continue;
        }
        // The stretch of the edge the wall covers, running the edge's way.
        double s0 = 0.0;
        double s1 = 0.0;
        coveredStretch(edge, wall->getReferenceLine(), s0, s1);
        if (s1 - s0 < leastOverlap) {
            continue;
        }
        if (side == 0) {
            piece = pvector(edge.getStart(), edge.getPointAlong(s0, STARTV));
        } else {
            piece = pvector(edge.getPointAlong(s1, STARTV), edge.getEndPoint(ENDV));
        }
        code = piece.getLength() >= leastOverlap ? 2 : 0;
        break;
    }
    return piece;
}

int32_t buildWallChain(FoundationBuild& build, std::vector<pvector> pieces)
{
    if (pieces.empty()) {
        return 0;
    }
    plan& floor = *build.newFloor;
    const double inch = build.inch;
    const bool closed = pieces.back().getEndPoint(ENDV).distanceTo(pieces.front().getStart()) <= 4.0 * inch;
    // 1. Pieces beside a wall of the floor above move onto its face.
    if (build.firstFloor != nullptr) {
        for (pvector& piece : pieces) {
            const Location2 middle = piece.getMidPoint();
            Wall* near = build.firstFloor->findNearestWallToSegment(middle, &piece, 4.1 * inch, 0.001, {});
            if (near == nullptr || near->isCurved()) {
                continue;
            }
            const double d = near->getSignedDistance(middle);
            const double face = std::fabs(d) < 0.001 ? 0.0 : near->getSideBoundaryOffset(d > 0.0 ? 1 : 0, 100);
            const pvector target = offsetLine(near->getReferenceLine(), face);
            piece = pvector(target.projectPoint(piece.getStart()), target.projectPoint(piece.getEndPoint(ENDV)));
        }
    }
    // 2. The chain's ends go to the walls there.
    for (int end = 0; end < 2; ++end) {
        pvector& piece = end == 0 ? pieces.front() : pieces.back();
        const Location2 at = end == 0 ? piece.getStart() : piece.getEndPoint(ENDV);
        Wall* wall = floor.findNearestWall(at, {}, false);
        if (wall == nullptr) {
            if (closed && pieces.size() >= 3) {
                bool isParallel = false;
                const Location2 p = pieces.back().intersect(pieces.front(), isParallel, kFoundationCrossTolerance);
                if (!isParallel) {
                    pieces.back().setEndPoint(ENDV, p);
                    pieces.front().setEndPoint(STARTV, p);
                }
                break;
            }
            return 0;
        }
        bool isParallel = false;
        Location2 p = piece.intersect(wall->getReferenceLine(), isParallel, kFoundationCrossTolerance);
        if (isParallel) {
            const Location2 s = wall->getReferenceLine().getStart();
            const Location2 e = wall->getReferenceLine().getEndPoint(ENDV);
            p = s.distanceTo(at) <= e.distanceTo(at) ? s : e;
        }
        piece.setEndPoint(end == 0 ? STARTV : ENDV, p);
    }
    // 3. Neighbouring pieces meet; a piece that goes on straight joins the one
    // before it.
    std::vector<pvector> joined;
    for (const pvector& piece : pieces) {
        if (!joined.empty() && edgesParallel(joined.back(), piece)) {
            joined.back().setEndPoint(ENDV, piece.getEndPoint(ENDV));
            continue;
        }
        if (!joined.empty()) {
            bool isParallel = false;
            const Location2 p = joined.back().intersect(piece, isParallel, kFoundationCrossTolerance);
            pvector next = piece;
            if (!isParallel) {
                joined.back().setEndPoint(ENDV, p);
                next.setEndPoint(STARTV, p);
            }
            joined.push_back(next);
        } else {
            joined.push_back(piece);
        }
    }
    // 4. A wall on each piece no wall covers yet.
    Wall* first = nullptr;
    Wall* last = nullptr;
    int32_t firstSlot = -1;
    int32_t lastSlot = -1;
    pvector firstPiece;
    pvector lastPiece;
    int32_t count = 0;
    for (const pvector& piece : joined) {
        if (piece.getLength() <= 0.0 ||
            floor.findNearestWallToSegment(piece.getMidPoint(), &piece, 0.0001, kAngleTolerance, {}) != nullptr) {
            continue;
        }
        Wall* wall = addWall(floor, piece, nullptr, nullptr);
        if (build.foundationFloor && build.settings != nullptr) {
            applyFoundationWall(*wall, build, true);
        } else if (build.firstFloor != nullptr) {
            if (Wall* above = build.firstFloor->findNearestWall(piece.getMidPoint(), {}, false)) {
                wall->setWallTypeIndex(above->getPart(1).getWallTypeIndex());
                wall->setThickness(above->getThickness());
            }
        }
        const int32_t slot = wall->getPlanIndex();
        if (first == nullptr) {
            first = wall;
            firstSlot = slot;
            firstPiece = piece;
        }
        last = wall;
        lastSlot = slot;
        lastPiece = piece;
        ++count;
        wall->resolveOverlaps();
    }
    // The joins may have merged the chain's end walls into others: the walls
    // that stand on the end pieces then.
    if (first != nullptr && !isStillOnFloor(floor, firstSlot, first)) {
        first = floor.findNearestWallToSegment(firstPiece.getMidPoint(), &firstPiece, 0.001, kAngleTolerance, {});
    }
    if (last != nullptr && !isStillOnFloor(floor, lastSlot, last)) {
        last = floor.findNearestWallToSegment(lastPiece.getMidPoint(), &lastPiece, 0.001, kAngleTolerance, {});
    }
    // 5. The foundation remembers the chain for its piers; the records grow
    // with the chains, so no chain goes without.
    if (build.foundationFloor && first != nullptr && last != nullptr) {
        FoundationChainRecord record;
        record.firstWall = first;
        record.lastWall = last;
        record.firstSide = first->isSameDirectionAsLine(firstPiece, kAngleTolerance) ? 0 : 1;
        record.lastSide = last->isSameDirectionAsLine(lastPiece, kAngleTolerance) ? 0 : 1;
        record.firstPoint = firstPiece.getMidPoint();
        record.lastPoint = lastPiece.getMidPoint();
        record.pointsValid = 1;
        build.chains.push_back(record);
    }
    return count;
}

namespace {

// The straight edges of a platform, in order.
std::vector<pvector> platformEdges(const platForm& platform)
{
    std::vector<pvector> edges;
    for (int32_t e = 0; e < platform.numEdges(); ++e) {
        if (!platform.isEdgeSlotEmpty(e)) {
            const Line& edge = platform.getLine(e);
            edges.emplace_back(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV));
        }
    }
    return edges;
}

bool isFloorPlatformOf(const platForm* platform, int32_t kind)
{
    return platform != nullptr && platform->getPlatKind() == kind && !platform->hasPlatFlag(platForm::kNoFaces);
}

} // namespace

pvector trimAgainstNeighbourPlatforms(const pvector& piece, const platForm& own, plan& source, double thickness,
                                      double inch, bool& stop)
{
    stop = true;
    const double length = piece.getLength();
    if (!(length > 0.0)) {
        return piece;
    }
    const Vector2& u = piece.getVector();
    SparsePtrArray<platForm*>& platforms = source.getPlatforms();
    for (int32_t p = 0; p < platforms.size(); ++p) {
        const platForm* other = platforms.getAt(p);
        if (other == &own || !isFloorPlatformOf(other, own.getPlatKind())) {
            continue;
        }
        for (const pvector& edge : platformEdges(*other)) {
            const Vector2& v = edge.getVector();
            // Back to back: the edge runs the other way along the piece.
            if (!edgesParallel(piece, edge) || u.dx * v.dx + u.dy * v.dy > 0.0) {
                continue;
            }
            // The signed distance of the edge from the piece, along the
            // piece's right-hand normal.
            const Location2 at = edge.getStart();
            const double d = (at.x - piece.getStart().x) * u.dy - (at.y - piece.getStart().y) * u.dx;
            if (!(std::fabs(d - 2.0 * inch) <= 6.0 * inch || std::fabs(d) <= thickness)) {
                continue;
            }
            double s0 = 0.0;
            double s1 = 0.0;
            coveredStretch(piece, edge, s0, s1);
            const double overlap = s1 - s0;
            if (overlap <= thickness && overlap <= 0.9 * length) {
                continue;
            }
            // Midway between the two edges (half the wall's thickness in
            // from an edge whose platform makes no faces of its own).
            const double move = other->hasPlatFlag(platForm::kNoFaces) ? thickness / 2.0 : d / 2.0;
            pvector result = overlap > 0.9 * length
                                 ? piece
                                 : pvector(piece.getPointAlong(s0, STARTV), piece.getPointAlong(s1, STARTV));
            stop = false;
            return offsetLine(result, move);
        }
    }
    return piece;
}

void buildPlatformEdgeWalls(FoundationBuild& build)
{
    plan& source = *build.firstFloor;
    plan& floor = *build.newFloor;
    const bool below = floor.getFloorNumber() < source.getFloorNumber();
    const int16_t wanted = below ? 2 : 3;
    const double least = build.foundationFloor ? build.settings->getWallThickness() * build.stored : 5.0 * build.inch;
    SparsePtrArray<platForm*>& platforms = source.getPlatforms();
    for (int32_t p = 0; p < platforms.size(); ++p) {
        platForm* platform = platforms.getAt(p);
        if (platform == nullptr || platform->getPlatKind() != wanted || platform->hasPlatFlag(platForm::kNoFaces)) {
            continue;
        }
        const std::vector<pvector> edges = platformEdges(*platform);
        const int32_t n = static_cast<int32_t>(edges.size());
        if (n == 0) {
            continue;
        }
        int32_t start = 0;
        for (int32_t k = 0; k < n; ++k) {
            int16_t code = 0;
            uncoveredEdgePiece(edges[k], false, floor, 1, least, build.inch, code);
            if (code == 0) {
                start = k;
                break;
            }
        }
        int32_t j = start;
        while (j < start + n) {
            int16_t code = 0;
            pvector piece = uncoveredEdgePiece(edges[j % n], false, floor, 1, least, build.inch, code);
            if (code == 0) {
                ++j;
                continue;
            }
            // The chain runs on while edges stay uncovered and meet another
            // platform back to back; the first piece counts as whole.
            std::vector<pvector> chain;
            int32_t k = j;
            bool first = true;
            while (k < start + n) {
                const pvector& edge = edges[k % n];
                if (!first && edge.getLength() < build.inch) {
                    ++k;
                    continue;
                }
                if (!first) {
                    piece = uncoveredEdgePiece(edge, false, floor, 0, least, build.inch, code);
                    if (code == 0) {
                        break;
                    }
                } else {
                    code = 1;
                }
                bool stop = false;
                const pvector trimmed = trimAgainstNeighbourPlatforms(piece, *platform, source, least, build.inch, stop);
                first = false;
                if (stop) {
                    // The piece goes; the walk goes on after its edge.
                    ++k;
                    break;
                }
                chain.push_back(trimmed);
                if (code != 1) {
                    // A partly covered edge is looked at again.
                    break;
                }
                ++k;
            }
            buildWallChain(build, chain);
            j = std::max(j + 1, k);
        }
    }
}

room* makeRoomBelow(FoundationBuild& build, room& above)
{
    plan* upper = build.firstFloor;
    Document* document = build.document;
    if (upper == nullptr || document == nullptr || upper->getFloorNumber() <= 0) {
        return nullptr;
    }
    plan* lower = document->getFloorPlan(upper->getFloorNumber() - 1);
    if (lower == nullptr || lower->getRoomParam() == nullptr) {
        return nullptr;
    }
    const double stored = build.stored;
    const int32_t base = lower->getRoomParam()->getFloorHeight();
    const int32_t structure = floorStructureThickness(upper, 1.0 / stored);
    const foundation* settings = findDefaultFoundation(lower);
    const bool stem = lower->isFoundationFloor() && settings != nullptr &&
                      (settings->getFlags() & foundation::kStemWallSlab) != 0;
    room* d = lower->findRoomAt(above.getLabelPoint(), 1, nullptr);
    if (d == nullptr || d->getSignedArea() <= 0.0) {
        return d;
    }
    const int32_t aboveFloor = toStoredHeight(above.getFloorElevation() / stored);
    if ((above.getRoomFlags() & kRoomWantsSlab) != 0) {
        above.setRoomFlags(above.getRoomFlags() & ~(kRoomNoOwnFloor | kRoomFloorFromBelow));
        d->setRoomFlags(d->getRoomFlags() | kRoomNoOwnFloor | kFoundationRoomSlab);
        const int32_t height = aboveFloor - (settings != nullptr ? settings->getSlabThickness() : 0) - base;
        d->setCeilingHeightRaw(height);
        d->setFloorHeightRaw(height);
        return d;
    }
    above.setRoomFlags(above.getRoomFlags() | kRoomNoOwnFloor | kRoomFloorFromBelow | (stem ? kRoomStemWallSlab : 0));
    d->setRoomFlags((d->getRoomFlags() & ~(kRoomNoOwnFloor | kFoundationRoomSlab)) | kRoomSuppliesFloorAbove);
    const int32_t oldOffset = above.getFloorHeightRaw();
    const bool unset = oldOffset == roomParam::kUnset;
    if (!stem) {
        const int32_t floorBase = upper->getRoomParam() != nullptr ? upper->getRoomParam()->getFloorHeight() : 0;
        if (unset || oldOffset < floorBase - structure) {
            above.setFloorHeightRaw(floorBase - structure);
        }
    }
    const int32_t ceiling = aboveFloor - base;
    d->setCeilingHeightRaw(ceiling);
    if (stem) {
        d->setFloorHeightRaw(ceiling);
        return d;
    }
    const int32_t twelve = toStoredHeight(12.0 * build.inch / stored);
    const int32_t floorBase = upper->getRoomParam() != nullptr ? upper->getRoomParam()->getFloorHeight() : 0;
    const int32_t offset =
        unset ? ceiling - twelve : std::min(aboveFloor - twelve, floorBase + oldOffset) - base;
    if (offset > 0) {
        d->setFloorHeightRaw(offset);
        if (roomParam* par = d->getRoomPar()) {
            par->setStemWallHeight(offset + base - twelve);
        }
    }
    return d;
}

int32_t placePiersAlongChains(FoundationBuild& build)
{
    int32_t served = 0;
    for (const FoundationChainRecord& record : build.chains) {
        if (record.firstWall == nullptr || record.lastWall == nullptr) {
            continue;
        }
        const double a = record.pointsValid != 0 ? record.firstWall->getDistanceAlong(record.firstPoint)
                                                 : record.firstWall->getLength() * 0.5;
        const double b = record.pointsValid != 0 ? record.lastWall->getDistanceAlong(record.lastPoint)
                                                 : record.lastWall->getLength() * 0.5;
        const RoomWallSide* from = record.firstWall->findRoomWallSide(record.firstSide, a, false);
        const RoomWallSide* to = record.lastWall->findRoomWallSide(record.lastSide, b, false);
        if (from == nullptr || to == nullptr) {
            continue;
        }
        if (from->roomPtr != to->roomPtr || from->roomPtr == nullptr) {
            reportInternalError(__FILE_NAME__, __LINE__, kFoundationChainError);
            continue;
        }
        if (placePiersAlongSides(*from->roomPtr, *build.newFloor, *build.settings, false, from, to) > 0) {
            ++served;
        }
    }
    return served;
}

plan* buildFoundationFloor(plan& source, TovelView* view, const foundation* settingsIn, int32_t floorIndex)
{
    Document* document = source.getDocument();
    if (document == nullptr || floorIndex < 0) {
        return nullptr;
    }
    document->BuildRoofFloorsCeilings(document->getRebuildFlags(), false);

    FoundationBuild build;
    build.document = document;
    build.firstFloor = &source;
    plan* first = document->getFloorPlan(1);
    if (settingsIn != nullptr) {
        build.settings = new foundation(*settingsIn);
        if (genPlanInfo* info = document->getGenInfo()) {
            info->setDefaultObject(kFoundationDefaultKind, build.settings);
        }
        build.foundationFloor = true;
        if (first != nullptr && first->getRoomParam() != nullptr) {
            first->getRoomParam()->setFlags(first->getRoomParam()->getFlags() & ~kPlanFloorCarried);
        }
    }
    // Without per-plan defaults to own them, the build owns the settings.
    std::unique_ptr<foundation> unkept(build.settings != nullptr && document->getGenInfo() == nullptr ? build.settings
                                                                                                      : nullptr);
    if (plan* existing = document->getFloorPlan(floorIndex)) {
        if ((existing->getPlanFlags() & kReplaceablePlan) != 0) {
            document->removeFloorPlan(floorIndex);
        }
    }
    VIX_ASSERT(document->getFloorPlan(floorIndex) == nullptr);
    plan* created = document->getFloorPlan(floorIndex) == nullptr ? document->createFloor(floorIndex) : nullptr;
    if (created == nullptr) {
        return nullptr;
    }
    plan& newFloor = *created;
    build.newFloor = &newFloor;
    build.stored = newFloor.getFineIncrement();
    build.inch = newFloor.isMetricDocument() ? 2.5 : 1.0;
    const double storedPerInch = build.inch / build.stored;
    roomParam& nPar = newFloor.getRoomPar();
    if (const foundation* kept = build.settings) {
        newFloor.setFoundationFloor(true);
        nPar.setCeilingHeight(kept->getWallHeight() - kept->getSlabThickness());
        if (kept->getKind() == foundation::kWallsWithFootings && (kept->getFlags() & foundation::kStemWallSlab) != 0) {
            nPar.setFlags(nPar.getFlags() | kPlanStemSlab);
            if (first != nullptr && first->getRoomParam() != nullptr) {
                first->getRoomParam()->setFlags(first->getRoomParam()->getFlags() | kPlanFloorCarried);
                first->getRoomParam()->setStemWallHeight(kept->getWallHeight());
            }
            nPar.setCeilingHeight(0);
            nPar.setStemWallHeight(kept->getWallHeight());
        }
    }
    // The caller puts its view on the new floor once it is built.
    (void)view;

    int32_t belowOrdinary = 0;
    int32_t belowSlab = 0;
    std::optional<HeldRoomRebuilds> heldRooms(std::in_place);
    prepareWallIndex(newFloor, source);
    buildPerimeterWalls(build, belowOrdinary, belowSlab);

    const roomParam& pPar = source.getRoomPar();
    if (newFloor.getFloorNumber() < source.getFloorNumber()) {
        const bool stemSlab = build.settings != nullptr && build.settings->getKind() == foundation::kWallsWithFootings &&
                              (build.settings->getFlags() & foundation::kStemWallSlab) != 0;
        const int32_t t = stemSlab ? 0 : floorStructureThickness(&source, storedPerInch);
        if (build.settings != nullptr && belowOrdinary < 0) {
            nPar.setCeilingHeight(nPar.getCeilingHeight() - belowOrdinary);
        }
        nPar.setFloorHeight(pPar.getFloorHeight() - nPar.getCeilingHeight() - t);
        int32_t stem = nPar.getCeilingHeight() + (build.settings != nullptr ? build.settings->getSlabThickness() : 0);
        if (build.settings != nullptr) {
            stem = std::max<int32_t>(stem, build.settings->getWallHeight());
        }
        nPar.setStemWallHeight(stem);
        if (newFloor.getFloorNumber() == 0 && source.getFloorNumber() == 1) {
            source.getRoomPar().setStemWallHeight(stem);
        }
    } else {
        nPar.setFloorHeight(pPar.getCeilingHeight() + pPar.getFloorHeight() +
                            floorStructureThickness(&newFloor, storedPerInch));
    }
    const int32_t slabReference = std::min(belowSlab, nPar.getFloorHeight());

    removeShortJogs(newFloor, build.inch);
    build.slab = build.foundationFloor && build.settings->getKind() == foundation::kSlab;

    SparsePtrArray<room*>& above = source.getRooms();
    if (build.foundationFloor) {
        for (int32_t i = 0; i < above.size(); ++i) {
            room* r = above.getAt(i);
            if (r == nullptr || r->getRoomType() == RoomType::kExterior) {
                continue;
            }
            r->setRoomFlags(r->getRoomFlags() & ~kRoomWantsSlab);
            if ((build.settings->getFlags() & foundation::kStemWallSlab) != 0) {
                r->setRoomFlags(r->getRoomFlags() | kRoomStemWallSlab | kRoomFloorFromBelow);
            }
        }
    }
    buildPlatformEdgeWalls(build);
    heldRooms.reset();
    if (build.foundationFloor) {
        newFloor.rebuildRooms(1, kVersionNewest);
        for (int32_t i = 0; i < above.size(); ++i) {
            room* r = above.getAt(i);
            if (r == nullptr || r->getRoomType() == RoomType::kExterior) {
                continue;
            }
            if (isSlabRoom(*r) || (r->getRoomFlags() & kRoomFloorFromBelow) != 0 || build.slab) {
                room* below = makeRoomBelow(build, *r);
                if (below != nullptr && below->getRoomType() != RoomType::kExterior) {
                    below->setRoomType(r->getRoomType());
                }
            }
        }
    }
    newFloor.rebuildRooms(1, kVersionNewest);
    if (build.foundationFloor) {
        carryDownBumpOutsAndFireplaces(newFloor, &source);
        carryDownFreestandingFireplaces(newFloor, source);
        // The rooms beside the walls that took a bay or bow window in take
        // its floor in too.
        if (newFloor.getRoomsDirty() != 0) {
            newFloor.rebuildRooms(1, kVersionNewest);
        }
    }

    SparsePtrArray<room*>& rooms = newFloor.getRooms();
    if (build.slab) {
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r == nullptr || r->getRoomType() == RoomType::kExterior || (r->getRoomFlags() & kFoundationRoomSlab) != 0) {
                continue;
            }
            r->setRoomFlags(r->getRoomFlags() | kRoomNoOwnFloor | kFoundationRoomSlab);
            // The slab's top is the floor of the room it carries (the
            // foundation's base where none stands over it).
            int32_t upper = nPar.getFloorHeight();
            if (const room* over = source.findRoomAt(r->getLabelPoint(), -1, nullptr)) {
                upper = toStoredHeight(over->getFloorElevation() / build.stored);
            }
            r->setCeilingHeightRaw(upper - slabReference);
            r->setFloorHeightRaw(upper - slabReference);
        }
    }
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* f = rooms.getAt(i);
        if (f == nullptr || newFloor.getFloorNumber() >= source.getFloorNumber()) {
            continue;
        }
        room* u = source.findRoomAt(f->getLabelPoint(), -1, nullptr);
        if (u == nullptr) {
            Location2 moved = f->getLabelPoint();
            moved.offsetBy(12.0 * build.inch, 6.0 * build.inch);
            u = source.findRoomAt(moved, -1, nullptr);
        }
        if (u == nullptr) {
            continue;
        }
        const double c = f->getCeilingElevation();
        double g = u->getFloorElevation();
        if ((u->getRoomFlags() & kRoomFloorFromBelow) == 0) {
            g -= floorStructureThickness(&source, storedPerInch) * build.stored;
        }
        if (std::fabs(g - c) > 1e-9) {
            f->setCeilingHeightRaw(toStoredHeight(g / build.stored) - nPar.getFloorHeight());
        }
        if ((u->getRoomFlags() & kRoomFloorFromBelow) == 0 && g - f->getFloorElevation() < 72.0 * build.inch) {
            f->setRoomFlags(f->getRoomFlags() | kRoomLowBelow);
        }
    }

    if (build.foundationFloor && build.settings->getKind() == foundation::kPiers) {
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r == nullptr || r->getRoomType() != RoomType::kExterior || r->getWallSides().empty()) {
                continue;
            }
            const RoomWallSide* firstSide = r->getWallSides().front().get();
            const RoomWallSide* lastSide = r->getWallSides().back().get();
            placePiersAlongSides(*r, newFloor, *build.settings, true, firstSide, lastSide);
        }
        placePiersAlongChains(build);
    }
    return &newFloor;
}
