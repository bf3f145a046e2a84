/*
 * Keeps a wall's ties to the cabinets, rooms and mounted objects around it and answers questions
 * about places along its line. Cabinets are held in one list per side, room links in one chain per
 * side that is threaded through the links themselves. linkRoomWallSide keeps each chain in the
 * order of the start points along its side, and findRoomWallSide depends on that order to stop at
 * the first stretch ending beyond a distance. Side 1 is measured from the wall's end, so distances
 * are mirrored before its chain is searched. Destruction cuts the ties from both directions.
 */
#include "wall/Wall.h"
#include <algorithm>
#include <cmath>

#include <limits>

#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/WallVertex.h"

Wall::~Wall()
{
    for (lobject* object : mMounted) {
        delete object;
    }
    // The cabinets against it no longer stand against a wall there.
    for (std::vector<cabinet*>& cabinets : mSideCabinets) {
        // The loop runs over a list of its own, so a call back into unregisterCabinet could not
        // shift the elements under it. The clear that follows gives the moved-from member a known
        // empty state.
        const std::vector<cabinet*> leaving = std::move(cabinets);
        cabinets.clear();
        for (cabinet* cab : leaving) {
            for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
                if (cab->getNearWall(side) == this) {
                    cab->setNearWall(side, nullptr);
                }
            }
        }
    }
    // The rooms keep their links; they no longer name this wall.
    for (RoomWallSide*& head : mRoomSides) {
        while (head != nullptr) {
            RoomWallSide* link = head;
            // The next link is read before this one is cut off, or the rest of the chain would be
            // lost.
            head = link->next;
            link->next = nullptr;
            link->wall = nullptr;
        }
    }
}

void Wall::registerCabinet(int16_t side, cabinet* cab)
{
    if ((side != 0 && side != 1) || cab == nullptr) {
        return;
    }
    std::vector<cabinet*>& cabinets = mSideCabinets[size_t(side)];
    // A cabinet is kept once per side, but may be in the lists of both sides; unregisterCabinet
    // therefore searches both.
    if (std::find(cabinets.begin(), cabinets.end(), cab) == cabinets.end()) {
        cabinets.push_back(cab);
    }
}

void Wall::unregisterCabinet(const cabinet* cab)
{
    for (std::vector<cabinet*>& cabinets : mSideCabinets) {
        std::erase(cabinets, cab);
    }
}

const std::vector<cabinet*>& Wall::getSideCabinets(int16_t side) const
{
    // A static empty list gives an invalid side something lasting to refer to. For a valid side
    // the caller holds the live list, so it must not register or unregister cabinets while
    // iterating over it.
    static const std::vector<cabinet*> none;
    return side == 0 || side == 1 ? mSideCabinets[size_t(side)] : none;
}

double Wall::getSurfaceOffset(int part, int16_t side) const
{
    if (part < 0 || part > 2 || side < 0 || side > 1) {
        return 0.0;
    }
    return mSurfaceOffsets[size_t(part)][size_t(side)];
}

void Wall::setSurfaceOffset(int part, int16_t side, double offset)
{
    if (part >= 0 && part <= 2 && side >= 0 && side <= 1) {
        mSurfaceOffsets[size_t(part)][size_t(side)] = offset;
    }
}

int32_t Wall::getPointIndex(const WallVertex* vertex) const
{
    const auto found = std::find(mVertices.begin(), mVertices.end(), vertex);
    return vertex != nullptr && found != mVertices.end() ? int32_t(found - mVertices.begin()) : -1;
}

double Wall::getVertexPosition(const WallVertex* vertex, int16_t side) const
{
    if (vertex == nullptr) {
        return 0.0;
    }
    const double along = getDistanceAlong(vertex->getLocation());
    // On a wall 120 long, a vertex 30 from the start is at 30 on side 0 and at 90 on side 1.
    return side == 1 ? getLength() - along : along;
}

RoomWallSide* Wall::getRoomSides(int16_t side) const
{
    return side == 0 || side == 1 ? mRoomSides[size_t(side)] : nullptr;
}

namespace {

// Two links starting at one point: the new one goes first when one of the
// rooms is a super room and the other is not, or both are super rooms of
// different types.
bool goesBefore(const RoomWallSide& link, const RoomWallSide& there)
{
    const room* a = link.roomPtr;
    const room* b = there.roomPtr;
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // This test and the next give the same answer whichever of the two links is new, so among such
    // links the one filed later stands first.
    if (a->isSuperRoom() != b->isSuperRoom()) {
        return true;
    }
    return a->isSuperRoom() && a->getRoomType() != b->getRoomType();
}

} // namespace

bool Wall::linkRoomWallSide(RoomWallSide& link)
{
    if (link.side != 0 && link.side != 1) {
        return false;
    }
    const int32_t start = getPointIndex(link.startVertex);
    // Side 0 runs with the points, side 1 against them.
    auto later = [&](int32_t index) { return link.side == 0 ? index > start : index < start; };
    // place points at the pointer to be changed, the head or some link's next, so inserting at the
    // front needs no special case. With starts at points 0 and 4 on side 0, a link starting at 2
    // goes between them; side 1 would run 4, 2, 0.
    RoomWallSide** place = &mRoomSides[size_t(link.side)];
    while (*place != nullptr) {
        RoomWallSide* there = *place;
        if (there == &link) {
            return true;
        }
        const int32_t index = getPointIndex(there->startVertex);
        if (later(index)) {
            break;
        }
        if (index == start) {
            if (goesBefore(link, *there)) {
                break;
            }
            // Two rooms claim the same start on this side: the link already filed stays, and the
            // new link's room is the one invalidated.
            if (link.roomPtr != nullptr) {
                link.roomPtr->invalidate();
            }
            return false;
        }
        place = &there->next;
    }
    link.next = *place;
    *place = &link;
    return true;
}

void Wall::unlinkRoomWallSide(RoomWallSide& link)
{
    if (link.side != 0 && link.side != 1) {
        return;
    }
    // Only the chain of the link's present side is searched, so link.side must not change while
    // the link is filed.
    for (RoomWallSide** place = &mRoomSides[size_t(link.side)]; *place != nullptr; place = &(*place)->next) {
        if (*place == &link) {
            *place = link.next;
            link.next = nullptr;
            return;
        }
    }
}

RoomWallSide* Wall::findRoomWallSide(int16_t side, double distance, bool lastCandidate) const
{
    const WallVertex* first = mVertices.empty() ? nullptr : mVertices.front();
    const WallVertex* last = mVertices.empty() ? nullptr : mVertices.back();
    auto isEnd = [&](const WallVertex* v) { return v != nullptr && (v == first || v == last); };
    for (RoomWallSide* link = getRoomSides(side); link != nullptr; link = link->next) {
        const room* owner = link->roomPtr;
        if (owner == nullptr || !owner->isValid() || owner->isSuperRoom()) {
            continue;
        }
        // A stretch that reaches an end of the wall holds that end too.
        const double end = isEnd(link->endVertex)
                               ? std::nextafter(getLength(), std::numeric_limits<double>::infinity())
                               : getVertexPosition(link->endVertex, side);
        const double start = isEnd(link->startVertex) ? 0.0 : getVertexPosition(link->startVertex, side);
        // For a stretch reaching a wall end, end is one representable step past the length, so a
        // distance equal to the length still passes this strict test.
        if (distance < end) {
            // The first stretch ending beyond the distance decides. With stretches 0 to 40 and 60
            // to 120, a distance of 50 falls in the gap: the answer is null, or the second link
            // with lastCandidate.
            return lastCandidate || start <= distance ? link : nullptr;
        }
        if (lastCandidate && link->next == nullptr) {
            return link;
        }
    }
    return nullptr;
}

RoomWallSide* Wall::getRoomWallSideAt(int selector, double distance, bool lastCandidate) const
{
    // The selector is not a side number: nonzero picks side 0, and zero picks side 1.
    return selector != 0 ? findRoomWallSide(0, distance, lastCandidate)
                         : findRoomWallSide(1, getLength() - distance, lastCandidate);
}

double Wall::getSignedDistance(const Location2& point) const
{
    const Location2& start = mReferenceLine.getStart();
    const Vector2& along = mReferenceLine.getVector();
    return along.dx * (point.y - start.y) - along.dy * (point.x - start.x);
}

double Wall::getSideBoundaryOffset(int16_t side, int16_t) const
{
    return side == 0 ? mThickness / 2.0 : -mThickness / 2.0;
}

bool Wall::isSameDirectionAsLine(const pvector& line, double tolerance) const
{
    const Vector2& mine = mReferenceLine.getVector();
    const Vector2& theirs = line.getVector();
    // Both directions are brought to length 1 first, so the tolerance does not depend on how long
    // the lines are.
    return Vector2(mine.dx, mine.dy, 1.0).isSameDirection(Vector2(theirs.dx, theirs.dy, 1.0), tolerance);
}

Wall* Wall::findUnderPoint(plan& floor, const Location2& point, double distance, double tolerance)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->getLength() <= 0.0) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        const Vector2& along = line.getVector();
        const double t = along.dx * (point.x - line.getStart().x) + along.dy * (point.y - line.getStart().y);
        if (t >= -tolerance && t <= line.getLength() + tolerance &&
            std::fabs(wall->getSignedDistance(point)) <= distance + tolerance) {
            // The first match in list order wins, even if a later wall passes nearer to the point.
            return wall;
        }
    }
    return nullptr;
}

// When the answer is false, side and along keep the values the caller gave them. Any nonzero
// stored side counts as side 1.
bool Wall::getMountedPlace(const lobject& object, int16_t& side, double& along)
{
    const auto* mounted = dynamic_cast<const Electrical*>(&object);
    if (mounted == nullptr) {
        return false;
    }
    side = mounted->getWallSide() != 0 ? 1 : 0;
    along = mounted->getStoredPosition().x;
    return true;
}

double Wall::sideSurfaceArea(int16_t, int32_t, double from, double to) const
{
    // The heights change linearly along the wall, so the mean height over
    // the stretch is the height at its middle.
    const Location2 middle = getPointAlong((from + to) / 2.0);
    bool failed = false;
    const double top = getHeightAt(middle, WallHeightSegment::kTop, 0, failed);
    if (failed) {
        return 0.0;
    }
    // failed is still false here, so afterwards it tells of the base alone. A missing base counts
    // as height 0, while a missing top has already given an area of 0.
    const double base = getHeightAt(middle, WallHeightSegment::kBase, 0, failed);
    return std::fabs(to - from) * std::max(top - (failed ? 0.0 : base), 0.0);
}

// The first segment of the kind is read as running over the whole wall: heights 96 and 120 give
// 102 a quarter of the way along. Points beyond an end take that end's height. failed is only ever
// set, so the caller must clear it before the call.
double Wall::getHeightAt(const Location2& point, int32_t kind, int32_t, bool& failed) const
{
    const double length = getLength();
    for (const WallHeightSegment& segment : mHeightSegments) {
        if (segment.getKind() != kind) {
            continue;
        }
        // Leaves the loop before the division by the length; a wall without length reports
        // failure.
        if (!(length > 0.0)) {
            break;
        }
        const double t = std::clamp(getDistanceAlong(point) / length, 0.0, 1.0);
        return segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * t;
    }
    failed = true;
    return 0.0;
}
