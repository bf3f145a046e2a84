// Foundation walls in the platform rebuild: their bottoms go under the
// floor structure of the rooms beside them.
#include "platform/FoundationWallHeights.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/BumpOutWindow.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/roomLine.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

// The room flag of a monolithic slab.
constexpr uint32_t kMonolithicSlabRoom = 0x10;
// The structure kind of a room's floor platform (structure and subfloor).
constexpr int32_t kFloorPlatformStructure = 2;

// How near (in inches) an end of an existing bottom must lie to an end of a
// room's bottom to be moved onto it, and how many ends may move there.
constexpr double kBottomSnapInches = 6.01;
constexpr int kMovesPerEnd = 2;

// The room on a side of the wall at a distance from its start; none when no
// room is linked there.
const room* roomAt(const Wall& wall, int16_t side, double along)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, along, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

// The absolute bottom a room gives the foundation walls beside it: its own
// stem wall elevation, else its ceiling less the floor's stem wall height.
bool roomBottom(const room& r, const plan& floor, double stored, double& bottom)
{
    if (const roomParam* own = r.getRoomPar(); own != nullptr && own->getStemWallHeight() != roomParam::kUnset) {
        bottom = own->getStemWallHeight() * stored;
        return true;
    }
    const roomParam* defaults = floor.getRoomParam();
    if (defaults == nullptr || defaults->getStemWallHeight() == roomParam::kUnset) {
        return false;
    }
    bottom = r.getCeilingElevation() - defaults->getStemWallHeight() * stored;
    return true;
}

// Bottoms made by this rebuild: the platforms' bottoms, remade at every
// rebuild, and those the rooms give. A bottom stored with the wall drops
// no more, or it would sink a little further at every rebuild.
bool madeByRebuild(const WallHeightSegment& segment)
{
    return segment.getSourceType() == WallHeightSegment::kSourcePlatform;
}

// A corner's walls: at most two ending there and crossing walls near it.
constexpr size_t kCornerSlots = 4;
constexpr size_t kFirstCrossingSlot = 2;
// How near (in inches) a crossing must join a corner wall, and how far from
// the corner the tops are compared and a step may lie.
constexpr double kCrossingReachInches = 5.0;
constexpr double kStepReachInches = 16.0;
constexpr double kSameTopTolerance = 0.1;

struct CornerSlot {
    Wall* wall = nullptr;
    int16_t end = 0;
};

// The distance along the wall from one of its ends.
double fromEnd(const Wall& wall, int16_t end, double position)
{
    return end == 0 ? position : wall.getLength() - position;
}

// The step in the odd wall's top near the corner moves onto the furthest
// face of the other corner walls that crosses its line.
void moveStepToFace(const CornerSlot& odd, const std::vector<CornerSlot>& slots, double reach)
{
    Wall& wall = *odd.wall;
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    const auto near = [&](double position) {
        const double d = fromEnd(wall, odd.end, position);
        return d > 0.0 && d < reach;
    };
    size_t p = segments.size();
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].getKind() == WallHeightSegment::kTop && near(segments[i].getPosition(1))) {
            p = i;
            break;
        }
    }
    size_t q = segments.size();
    for (size_t i = p + 1; i < segments.size(); ++i) {
        if (segments[i].getKind() == WallHeightSegment::kTop && near(segments[i].getPosition(0))) {
            q = i;
            break;
        }
    }
    if (p == segments.size() || q == segments.size()) {
        return;
    }
    double x = 0.0;
    for (const CornerSlot& other : slots) {
        if (other.wall == odd.wall || other.wall->isParallelToWall(wall, 0.0001)) {
            continue;
        }
        for (int16_t side = 0; side < 2; ++side) {
            pvector face = other.wall->getReferenceLine();
            face.offsetSideways(other.wall->getLayerLineOffset(side, 0, 0));
            bool parallel = false;
            const Location2 crossing = wall.getReferenceLine().intersect(face, parallel, 0.0001);
            if (!parallel) {
                x = std::max(x, fromEnd(wall, odd.end, wall.getDistanceAlong(crossing)));
            }
        }
    }
    const double at = odd.end == 0 ? x : wall.getLength() - x;
    segments[p].setPosition(1, at);
    segments[q].setPosition(0, at);
    wall.invalidatePartSolids();
}

// The corner at one end vertex of a foundation wall, handled from the first
// of its walls in the plan's order.
void fixCornerStep(const Wall& first, const WallVertex& corner, const std::map<const Wall*, int32_t>& order)
{
    const double inch = gRoundUnitsPerInch;
    const auto rank = [&order](const Wall* wall) {
        const auto found = order.find(wall);
        return found != order.end() ? found->second : -1;
    };
    std::vector<CornerSlot> ends;
    std::vector<CornerSlot> crossings;
    for (Wall* x : corner.getWalls()) {
        if (x == nullptr || !x->isFoundationWall() || !x->isEndVertex(&corner) || rank(x) < rank(&first)) {
            continue;
        }
        ends.push_back({x, x->getVertexEnd(&corner)});
        const std::vector<WallVertexPtr>& vertices = x->getVertices();
        for (size_t i = 1; i + 1 < vertices.size(); ++i) {
            const WallVertex* u = vertices[i].get();
            if (u == nullptr || u->getLocation().distanceTo(corner.getLocation()) >= kCrossingReachInches * inch) {
                continue;
            }
            if (Wall* across = x->getOtherWallAt(u)) {
                const Location2& at = u->getLocation();
                const pvector& line = across->getReferenceLine();
                const int16_t nearest =
                    line.getEndPoint(STARTV).distanceTo(at) <= line.getEndPoint(ENDV).distanceTo(at) ? 0 : 1;
                crossings.push_back({across, nearest});
            }
        }
    }
    if (ends.size() < 2 || crossings.empty()) {
        return;
    }
    // Slots 0 and 1 the walls ending there; from slot 2 on the crossing
    // walls, after any third wall ending there.
    std::vector<CornerSlot> slots(ends.begin(), ends.end());
    slots.resize(std::max(slots.size(), kFirstCrossingSlot));
    slots.insert(slots.end(), crossings.begin(), crossings.end());
    std::erase_if(slots, [](const CornerSlot& slot) { return slot.wall == nullptr; });
    if (slots.size() > kCornerSlots) {
        slots.resize(kCornerSlots);
    }
    const double reach = kStepReachInches * inch;
    std::vector<double> tops;
    for (const CornerSlot& slot : slots) {
        const Wall& wall = *slot.wall;
        bool failed = true;
        const double along = slot.end == 0 ? reach : wall.getLength() - reach;
        tops.push_back(wall.getHeightAt(wall.getPointAlong(along), WallHeightSegment::kTop, 0, failed));
        // A top the rooms give is no step of the wall's own.
        if (failed) {
            return;
        }
    }
    static constexpr size_t kPairs[3][3] = {{0, 1, 2}, {1, 2, 0}, {0, 2, 1}};
    for (const auto& pair : kPairs) {
        if (pair[2] < slots.size() && std::fabs(tops[pair[0]] - tops[pair[1]]) <= kSameTopTolerance) {
            moveStepToFace(slots[pair[2]], slots, reach);
            return;
        }
    }
}

} // namespace

void fixFoundationCornerSteps(plan& floor)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    std::map<const Wall*, int32_t> order;
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (const Wall* wall = walls.getAt(i)) {
            order.emplace(wall, i);
        }
    }
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr || !wall->isFoundationWall()) {
            continue;
        }
        for (int16_t end = 0; end < 2; ++end) {
            if (const WallVertex* corner = wall->getEndVertex(end)) {
                fixCornerStep(*wall, *corner, order);
            }
        }
    }
}

void setBottomFromRooms(Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr) {
        return;
    }
    const double stored = floor->getFineIncrement();
    const double snap = kBottomSnapInches * gRoundUnitsPerInch;
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    // The rooms' bottoms, put into the profile once all are made.
    std::vector<WallHeightSegment> fromRooms;
    for (int16_t side = 0; side < 2; ++side) {
        for (const RoomWallSide* link = wall.getRoomSides(side); link != nullptr; link = link->next) {
            const room* r = link->roomPtr;
            if (r == nullptr) {
                continue;
            }
            const int32_t type = r->getRoomType();
            if (type == RoomType::kExterior || type == RoomType::kCeilingGroup || type == RoomType::kFloorGroup) {
                continue;
            }
            double span[2] = {0.0, 0.0};
            double bottom = 0.0;
            if (link->getSpan(span) || span[1] <= span[0] || !roomBottom(*r, *floor, stored, bottom)) {
                continue;
            }
            WallHeightSegment made(WallHeightSegment::kBase, bottom, bottom);
            made.setPosition(0, span[0]);
            made.setPosition(1, span[1]);
            made.setLayers(0, wall.getLastHeightLayer());
            // Made again at every rebuild, as the platforms' bottoms are.
            made.setSourceType(WallHeightSegment::kSourcePlatform);
            // Existing bottoms ending near an end of the new one end on it.
            int moves[2] = {0, 0};
            for (WallHeightSegment& other : segments) {
                if (other.getKind() != WallHeightSegment::kBase) {
                    continue;
                }
                for (int end = 0; end < 2; ++end) {
                    for (int at = 0; at < 2; ++at) {
                        if (moves[at] < kMovesPerEnd &&
                            std::fabs(other.getPosition(end) - made.getPosition(at)) < snap &&
                            other.getPosition(end) != made.getPosition(at)) {
                            other.moveEnd(end, made.getPosition(at));
                            ++moves[at];
                            break;
                        }
                    }
                }
            }
            fromRooms.push_back(made);
        }
    }
    // Over a room's span its stem wall bottom is the wall's bottom: the
    // bottoms already there (those the platforms gave, dropped under the
    // floor structure) give way to it, or a deeper stem wall would be held
    // at the structure's underside. Where two rooms' bottoms overlap the
    // profile decides between them as usual.
    for (const WallHeightSegment& made : fromRooms) {
        std::vector<WallHeightSegment> rightParts;
        for (WallHeightSegment& other : segments) {
            if (other.getKind() != WallHeightSegment::kBase || !other.layersOverlap(made)) {
                continue;
            }
            WallHeightSegment right;
            if (other.subtract(made, right) == 3) {
                rightParts.push_back(right);
            }
        }
        segments.insert(segments.end(), rightParts.begin(), rightParts.end());
    }
    wall.removeEmptyHeightSegments();
    for (const WallHeightSegment& made : fromRooms) {
        wall.addHeightSegment(made);
    }
    // Bottoms lying wholly off the wall go.
    const double length = wall.getLength();
    std::erase_if(segments, [length](const WallHeightSegment& segment) {
        return segment.getKind() == WallHeightSegment::kBase &&
               (segment.getPosition(1) < 0.1 || segment.getPosition(0) > length - 0.1);
    });
}

namespace {

// Whether a wall joined at one of the wall's ends answers a bottom there:
// a new wall's default bottom is then that wall's.
bool joinedWallGivesBottom(const Wall& wall)
{
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* vertex = wall.getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        for (const Wall* other : vertex->getWalls()) {
            bool failed = true;
            if (other != nullptr && other != &wall) {
                other->getHeightAt(wall.getEndPoint(end), WallHeightSegment::kBase, 0, failed);
            }
            if (!failed) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool lowerWallBottom(Wall& wall, bool newWall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr || !wall.isFoundationWall() || !wall.isBottomHeightAuto() ||
        (newWall && joinedWallGivesBottom(wall))) {
        return false;
    }
    const double stored = floor->getFineIncrement();
    const foundation* settings = findDefaultFoundation(floor);
    const double slab = settings != nullptr ? settings->getSlabThickness() * stored : 0.0;
    const double length = wall.getLength();
    bool moved = false;
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() != WallHeightSegment::kBase || !(newWall || madeByRebuild(segment))) {
            continue;
        }
        double drop = slab;
        bool slabSide = false;
        bool outside = false;
        const double middle = (segment.getPosition(0) + segment.getPosition(1)) * 0.5;
        for (int16_t side = 0; side < 2; ++side) {
            const room* r = roomAt(wall, side, middle);
            if (r == nullptr) {
                const double low = std::max(segment.getPosition(0), 0.0);
                const double high = std::min(segment.getPosition(1), length);
                if (low < high) {
                    r = roomAt(wall, side, (low + high) * 0.5);
                }
            }
            if (r == nullptr) {
                continue;
            }
            if ((r->getRoomFlags() & kMonolithicSlabRoom) != 0) {
                slabSide = true;
            } else if (r->getRoomType() == RoomType::kExterior) {
                outside = true;
            } else {
                drop = std::max(drop, r->getStructureValue(floor, kFloorPlatformStructure) * stored);
            }
        }
        if (!(slabSide && outside)) {
            segment.shiftHeights(-drop);
            moved = true;
        }
    }
    setBottomFromRooms(wall);
    refitBumpOutsInWall(wall);
    wall.invalidatePartSolids();
    return moved;
}

void refitBumpOutsInWall(Wall& wall)
{
    const plan* floor = wall.getFloor();
    if (floor == nullptr || !wall.isFoundationWall()) {
        return;
    }
    const double stored = floor->getFineIncrement();
    const auto toStored = [stored](double length) {
        const double steps = length / stored;
        return static_cast<int32_t>(steps < 0.0 ? std::ceil(steps - 0.5) : std::floor(steps + 0.5));
    };
    for (lobject* object : wall.getOpeningList()) {
        auto* unit = dynamic_cast<BumpOutWindow*>(object);
        double roomFloor = 0.0;
        double roomCeiling = 0.0;
        if (unit == nullptr || !unit->getRoomHeightLimits(roomFloor, roomCeiling)) {
            continue;
        }
        const Location2 at = wall.getPointAlong(unit->getPositionAlong());
        bool noTop = false;
        bool noBottom = false;
        const double top = wall.getHeightAt(at, WallHeightSegment::kTop, 0, noTop);
        const double bottom = wall.getHeightAt(at, WallHeightSegment::kBase, 0, noBottom);
        if (noTop || noBottom) {
            continue;
        }
        // The unit reaches from the wall's bottom to its top, measured from
        // the floor of the rooms beside it: the span those rooms give it
        // (from their floor to their ceiling) grown by how far the wall
        // reaches past them. Set, not added to, so that every rebuild
        // gives the same heights.
        unit->setBottomHeight(toStored(bottom - roomFloor));
        unit->setTopHeight(toStored(roomCeiling - roomFloor) + toStored(top - roomCeiling));
    }
}

namespace {

// Rooms of a monolithic slab (0x10) keep the platform the slab gives them;
// rooms with either of these flags get no temporary slab platform.
constexpr uint32_t kSlabPlatformRoomFlags = 0x11;
// A room whose floor lies low over the ground: its slab platform builds no
// faces.
constexpr uint32_t kLowFloorRoom = 0x40;
// How far beside a wall's middle (inches) a slab platform is looked for.
constexpr double kSlabEdgeProbeInches = 12.0;
// The room outline of a slab platform: at most this many stored units
// above the room's floor, and the outline's purpose.
constexpr int32_t kSlabOutlineRise = 100;
constexpr uint16_t kSlabOutlineFlags = 0x407;
// An outline edge along a bay or bow window's wall.
constexpr uint8_t kOutlineBumpOutEdge = 0x08;

// The first of the platforms that holds the point; -1 for none.
int32_t slabHolding(const std::vector<platForm*>& platforms, const Location2& point)
{
    for (size_t i = 0; i < platforms.size(); ++i) {
        if (platforms[i] != nullptr && loopHoldsPoint(*platforms[i], point)) {
            return int32_t(i);
        }
    }
    return -1;
}

// The floor platforms a previous pass made over the slab rooms: flag 0x04
// without 0x01, structure type 7, standing in a room that is no monolithic
// slab.
std::vector<platForm*> collectTemporarySlabs(plan& floor)
{
    std::vector<platForm*> found;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* platform = platforms.getAt(i);
        if (platform == nullptr || platform->getPlatKind() != platForm::kFloor ||
            !platform->hasPlatFlag(platForm::kRetaining) || platform->hasPlatFlag(platForm::kNoFaces) ||
            platform->getFloorType() != platForm::kSlabFloorType) {
            continue;
        }
        const room* at = floor.findRoomAt(platform->getInteriorPoint(), -1, nullptr);
        if (at != nullptr && (at->getRoomFlags() & kMonolithicSlabRoom) == 0) {
            found.push_back(platform);
        }
    }
    return found;
}

} // namespace

void setSegmentHeights(Wall& wall, int32_t kind, const std::vector<platForm*>& platforms, size_t index,
                       double height)
{
    const polyLineS* linked = index < platforms.size() ? platforms[index] : nullptr;
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() != kind) {
            continue;
        }
        if (linked != nullptr && segment.getSource().getCachedObject() == linked) {
            segment.setHeight(0, height);
        }
        segment.setHeight(1, height);
    }
    wall.invalidatePartSolids();
}

void alignWallsOnSlabEdges(plan& floor, const std::vector<platForm*>& old)
{
    if (floor.getFloorNumber() == 0 || old.empty()) {
        return;
    }
    const double probe = kSlabEdgeProbeInches * gRoundUnitsPerInch;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->isFoundationWall() || !wall->isBottomHeightAuto() || wall->getLength() <= 0.0) {
            continue;
        }
        const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
        const Vector2 along = wall->getDirection();
        // Right of the wall first, then left; the side with a slab is the
        // last one found.
        const Location2 beside[2] = {{middle.x + along.dy * probe, middle.y - along.dx * probe},
                                     {middle.x - along.dy * probe, middle.y + along.dx * probe}};
        int32_t held[2] = {slabHolding(old, beside[0]), slabHolding(old, beside[1])};
        if ((held[0] >= 0) == (held[1] >= 0)) {
            continue;
        }
        const int slabSide = held[0] >= 0 ? 0 : 1;
        Wall* below = wall->findWallAboveOrBelowAtMiddle(2, 0.0);
        if (below == nullptr || !below->isFoundationWall()) {
            continue;
        }
        // The floor on the other side meets the slab's edge.
        platForm* other = findPlatformAt(&floor, beside[1 - slabSide], 2, false, false);
        if (other == nullptr) {
            continue;
        }
        double height = other->getElevation();
        if (loopHoldsPoint(*other, middle)) {
            height -= other->getThickness();
        }
        const size_t index = size_t(held[slabSide]);
        setSegmentHeights(*below, WallHeightSegment::kTop, old, index, height);
        setSegmentHeights(*wall, WallHeightSegment::kBase, old, index, height);
    }
}

std::unique_ptr<platForm> makePlatformFromOutline(const polyLine& outline, double elevation, int16_t thickness,
                                                  int16_t floorNumber)
{
    // The outline's edges with the bump-out marks they carry, read before
    // the copy gives them platform edge records.
    std::vector<uint8_t> marks;
    for (Line* edge : outline.getEdges()) {
        if (edge == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cline != NULL");
            continue;
        }
        const auto* record = dynamic_cast<const roomLine*>(edge->getUtility());
        marks.push_back(record != nullptr ? uint8_t(record->getFlags() & kOutlineBumpOutEdge) : uint8_t(0));
    }
    auto made = std::make_unique<platForm>(outline);
    made->setPlatKind(platForm::kFloor);
    made->setElevation(elevation);
    made->setThicknessSteps(thickness);
    made->setFloorNo(floorNumber);
    const std::vector<Line*> edges = made->getEdges();
    bool inRun = !marks.empty() && marks.back() != 0;
    for (size_t i = 0; i < edges.size() && i < marks.size(); ++i) {
        platEd* record = platEd::of(*edges[i]);
        if (record == nullptr) {
            continue;
        }
        uint8_t flags = uint8_t(record->edgeFlags | platEd::kFloorEdge);
        if (marks[i] != 0) {
            // The first of a run of edges along a bump-out is marked so.
            flags = uint8_t(flags | platEd::kInserted | (inRun ? 0 : platEd::kFirstInserted));
        }
        record->edgeFlags = flags;
        inRun = marks[i] != 0;
    }
    made->recalculate();
    return made;
}

void markWallsInsidePlatforms(plan& floor, const std::vector<platForm*>& old, std::vector<Wall*>& marked)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->isFoundationWall() || wall->isRailing() || !(wall->getLength() > 0.0)) {
            continue;
        }
        const double half = wall->getLength() / 2.0;
        bool roomsBothSides = true;
        for (int16_t side = 0; side < 2 && roomsBothSides; ++side) {
            const room* beside = roomAt(*wall, side, half);
            roomsBothSides = beside != nullptr && beside->getRoomTypeGroup(false) != 0;
        }
        if (!roomsBothSides) {
            continue;
        }
        const Location2 middle = wall->getPointAlong(half);
        const Vector2 along = wall->getDirection();
        const double offset = wall->getThickness();
        const Location2 right{middle.x + along.dy * offset, middle.y - along.dx * offset};
        const Location2 left{middle.x - along.dy * offset, middle.y + along.dx * offset};
        for (const platForm* platform : old) {
            if (platform != nullptr && loopHoldsPoint(*platform, right) && loopHoldsPoint(*platform, left)) {
                setWallInsideTemporaryPlatform(*wall, true);
                marked.push_back(wall);
                break;
            }
        }
    }
}

namespace {

// The marks of one pass's walls inside the old slab platforms, cleared
// however the pass ends.
struct InsideSlabMarks {
    std::vector<Wall*> walls;
    ~InsideSlabMarks()
    {
        for (const Wall* wall : walls) {
            setWallInsideTemporaryPlatform(*wall, false);
        }
    }
};

} // namespace

void rebuildTemporaryPlatforms(plan& floor, const std::vector<platForm*>& old)
{
    if (old.empty()) {
        return;
    }
    // Rooms parted only by walls standing inside an old slab platform are
    // one floor on it: the first of them takes the outline they make
    // together, the others then stand in its new platform.
    InsideSlabMarks marks;
    markWallsInsidePlatforms(floor, old, marks.walls);
    const double stored = floor.getFineIncrement();
    std::vector<platForm*> made;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    // The rooms as they stand now: the platforms added do not change them.
    std::vector<room*> candidates;
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            candidates.push_back(r);
        }
    }
    for (room* q : candidates) {
        if (q->getRoomType() == RoomType::kExterior || (q->getRoomFlags() & kSlabPlatformRoomFlags) != 0) {
            continue;
        }
        const Location2 at = q->getLabelPoint();
        if (slabHolding(old, at) < 0 || slabHolding(made, at) >= 0) {
            continue;
        }
        const double floorLevel = q->getFloorElevation();
        const int32_t ceilingUnits = int32_t(std::lround(q->getCeilingElevation() / stored));
        const int32_t floorUnits = int32_t(std::lround(floorLevel / stored));
        const int32_t thickness = q->getStructureValue(&floor, kFloorPlatformStructure);
        // The merged room lives for this room's outline only.
        const std::unique_ptr<room> merged = marks.walls.empty() ? nullptr : q->mergeAcrossFlaggedWalls();
        const room& outlined = merged != nullptr ? *merged : *q;
        std::vector<std::unique_ptr<polyLineS>> outlines;
        outlined.buildOutline(std::min(ceilingUnits, floorUnits + kSlabOutlineRise), outlines, kSlabOutlineFlags,
                              nullptr, 0);
        for (const std::unique_ptr<polyLineS>& outline : outlines) {
            if (outline == nullptr || outline->numEdges() == 0) {
                continue;
            }
            std::unique_ptr<platForm> platform = makePlatformFromOutline(
                *outline, floorLevel, int16_t(std::clamp(thickness, -32768, 32767)), floor.getFloorNumber());
            platform->setRoomNo(q->getSequence());
            platform->setInteriorPoint(at);
            platform->setPlatFlags(platForm::kRetaining |
                                   ((q->getRoomFlags() & kLowFloorRoom) != 0 ? platForm::kNoFaces : 0u));
            platform->setFloorType(q->getFloorStructureType());
            if (floor.addPlatform(platform.get(), -1) >= 0) {
                made.push_back(platform.release());
            }
        }
    }
}

void lowerFoundationWalls(Document& document, int32_t floorIndex)
{
    plan* floor = document.getFloorPlan(floorIndex);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            lowerWallBottom(*wall);
            // The footing follows the bottoms.
            wall->refreshFooting();
        }
    }
    // The slab platforms of the last pass give way to new ones made from
    // the rooms as they are now.
    const std::vector<platForm*> old = collectTemporarySlabs(*floor);
    alignWallsOnSlabEdges(*floor, old);
    rebuildTemporaryPlatforms(*floor, old);
    for (platForm* platform : old) {
        if (floor->removePlatform(platform) >= 0) {
            delete platform;
        }
    }
}
