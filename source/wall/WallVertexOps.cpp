// The vertex side of a wall: trimming and extending its ends, taking lines,
// joining vertices at one point, and the rooms that follow.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallEndRecord.h"
#include "wall/WallVertex.h"

namespace wall_vertex_ops {

// Lengths and changes of a line below this count as none.
constexpr double kLengthEpsilon = 1.1920928955078125e-7; // 2^-23

// Most crossings of two reference lines that a trim looks at.
constexpr int kMostTrimCrossings = 10;

} // namespace wall_vertex_ops

using namespace wall_vertex_ops;

// --- End records ---------------------------------------------------------------------

WallEndRecord::WallEndRecord(const Wall& wall, int16_t end)
{
    if (wall.getVertices().size() < 2) {
        return;
    }
    const WallVertex* vertex = wall.getEndVertex(end);
    if (vertex == nullptr || vertex->getWalls().size() != 2) {
        return;
    }
    Wall* other = vertex->getWalls()[0] != &wall ? vertex->getWalls()[0] : vertex->getWalls()[1];
    if (other == &wall || !other->isEndVertex(vertex)) {
        return;
    }
    mOtherWall.setObject(other);
    mOtherEnd = other->getVertexEnd(vertex);
    mOtherEndPoint = other->getEditLine(false).getLine().getEndPoint(mOtherEnd);
    mRecorded = true;
}

void WallEndRecord::resolve() const
{
    if (!mRecorded) {
        return;
    }
    const std::shared_ptr<Wall> other = mOtherWall.getObject<Wall>();
    if (!other) {
        return;
    }
    const WallVertex* vertex = other->getEndVertex(mOtherEnd);
    if (vertex != nullptr && vertex->getWalls().size() == 1) {
        other->moveEndTo(mOtherEnd, mOtherEndPoint);
    }
}

// --- Vertices ------------------------------------------------------------------------

void Wall::ensureVertices()
{
    if (mVertices.size() < 2) {
        rebuildOwnVertices();
    }
}

int32_t Wall::insertVertexAt(int32_t index, const WallVertexPtr& vertex)
{
    if (index >= 0 && index < int32_t(mVertices.size())) {
        mVertices.insert(mVertices.begin() + index, vertex);
        return index;
    }
    mVertices.push_back(vertex);
    return int32_t(mVertices.size()) - 1;
}

void Wall::addEndVertices(const WallVertexPtr& start, const WallVertexPtr& end, bool notify)
{
    for (const WallVertexPtr& vertex : {start, end}) {
        if (vertex) {
            mVertices.push_back(vertex);
            vertex->addWall(this, notify);
        }
    }
}

void Wall::initFromLine(const pvector& line, const WallVertexPtr& start, const WallVertexPtr& end, double thickness,
                        basePlan* owner, uint32_t railingFlags)
{
    setReferenceLine(line);
    const WallVertexPtr first = start ? start : std::make_shared<WallVertex>(line.getEndPoint(STARTV));
    const WallVertexPtr last = end ? end : std::make_shared<WallVertex>(line.getEndPoint(ENDV));
    // The walls met at the vertices are updated when the wall joins them:
    // by then it stands in its floor with its thickness and flags.
    if (auto* floor = dynamic_cast<plan*>(owner)) {
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        mPlanIndex = walls.getFirstFree();
        walls.setAt(mPlanIndex, this);
        joinPlan(owner);
    } else if (owner != nullptr) {
        joinPlan(owner);
    }
    setThickness(thickness);
    mRailingFlags = railingFlags;
    mAttachedWallIds.clear();
    addEndVertices(first, last, true);
}

void Wall::unlinkVertex(const WallVertexPtr& vertex)
{
    if (!vertex) {
        return;
    }
    // Keep the vertex alive while the walls let it go.
    const WallVertexPtr keep = vertex;
    if (mVertices.size() >= 2) {
        if (mVertices.front() == keep) {
            mEndOffsets[0] = 0.0;
        } else if (mVertices.back() == keep) {
            mEndOffsets[1] = 0.0;
        }
    }
    const auto found = std::find(mVertices.begin(), mVertices.end(), keep);
    if (found != mVertices.end()) {
        mVertices.erase(found);
    }
    keep->removeWall(this);
    if (keep->getWalls().size() != 1) {
        return;
    }
    Wall* left = keep->getWalls().front();
    if (left->mVertices.size() < 2 || !left->isEndVertex(keep.get())) {
        // A junction in the middle of a wall that nothing else uses goes.
        left->unlinkVertex(keep);
        return;
    }
    const int16_t end = left->getVertexEnd(keep.get());
    if (left->mEndOffsets[size_t(end)] != 0.0) {
        left->mEndOffsets[size_t(end)] = 0.0;
        keep->setLocation(left->getEndPoint(end));
    }
}

double Wall::vertexMergeTolerance()
{
    return 0.001 * gRoundUnitsPerInch;
}

bool Wall::mergeVertex(const WallVertexPtr& vertex)
{
    if (!vertex) {
        return false;
    }
    const double tolerance = vertexMergeTolerance();
    WallVertexPtr own;
    for (const WallVertexPtr& candidate : mVertices) {
        if (candidate != vertex && candidate->getLocation().distanceTo(vertex->getLocation()) <= tolerance) {
            own = candidate;
            break;
        }
    }
    if (!own) {
        return false;
    }
    // The walls of the wall's own vertex go to the given one, which takes its
    // place in each of them.
    const std::vector<Wall*> moving = own->getWalls();
    vertex->takeWallsFrom(*own);
    for (Wall* wall : moving) {
        std::replace(wall->mVertices.begin(), wall->mVertices.end(), own, vertex);
        // A wall that held both vertices keeps one entry.
        const auto first = std::find(wall->mVertices.begin(), wall->mVertices.end(), vertex);
        const auto second = first == wall->mVertices.end() ? first : std::find(first + 1, wall->mVertices.end(), vertex);
        if (second != wall->mVertices.end()) {
            wall->mVertices.erase(second);
            vertex->removeWall(wall);
        }
    }
    return true;
}

void Wall::linkVertexIfNew(const WallVertexPtr& vertex)
{
    if (!vertex || vertex->hasWall(this)) {
        return;
    }
    if (!mergeVertex(vertex)) {
        insertVertexOrdered(vertex);
    }
}

void Wall::moveEndAndMerge(int16_t end, const WallVertexPtr& vertex)
{
    if (!vertex) {
        return;
    }
    moveEndTo(end, vertex->getLocation());
    linkVertexIfNew(vertex);
}

int16_t Wall::intersectReferenceLines(const Wall& other, Location2* points, int capacity) const
{
    return cadObjectIntersection(*mRefLine, *other.mRefLine, points, capacity);
}

// --- Moving an end ---------------------------------------------------------------------

void Wall::moveEndTo(int16_t end, const Location2& point)
{
    if (!canMoveEndTo(end, point)) {
        return;
    }
    const int16_t fixed = end == 0 ? 1 : 0;
    const double oldLength = mRefLine->getLength();
    const double newLength = placeFromEnd(*mRefLine, fixed, point);
    if (newLength < kLengthEpsilon || std::fabs(newLength - oldLength) < kLengthEpsilon) {
        return;
    }
    std::unique_ptr<Line> oldLine(static_cast<Line*>(mRefLine->clone()));
    std::unique_ptr<Line> newLine(static_cast<Line*>(mRefLine->clone()));
    newLine->moveEndTo(end, point);
    replaceRefLine(std::move(newLine));
    const double shift = end == 0 ? oldLength - newLength : 0.0;
    followLineChange(*oldLine, *mRefLine, shift);
    invalidateRooms();

    const WallVertexPtr fixedVertex = mVertices.empty() ? WallVertexPtr() : (fixed == 0 ? mVertices.front() : mVertices.back());
    if (WallVertexPtr moving = mVertices.empty() ? WallVertexPtr() : (end == 0 ? mVertices.front() : mVertices.back());
        moving && moving != fixedVertex && !moving->isShared()) {
        unlinkVertex(moving);
    }
    if (!mVertices.empty()) {
        // Vertices beyond the new end leave the wall.
        const std::vector<WallVertexPtr> vertices = mVertices;
        for (const WallVertexPtr& vertex : vertices) {
            if (vertex != fixedVertex &&
                placeFromEnd(*mRefLine, fixed, vertex->getLocation()) > mRefLine->getLength() + kLengthEpsilon) {
                unlinkVertex(vertex);
            }
        }
    }
    bool needsEndVertex = mVertices.size() < 2;
    if (!needsEndVertex) {
        const WallVertex* atEnd = end == 0 ? mVertices.front().get() : mVertices.back().get();
        needsEndVertex = placeFromEnd(*mRefLine, fixed, atEnd->getLocation()) < mRefLine->getLength() - kLengthEpsilon;
    }
    if (needsEndVertex) {
        insertVertexOrdered(std::make_shared<WallVertex>(getEndPoint(end)));
    }
    mEndOffsets[size_t(end)] = 0.0;
}

void Wall::followLineChange(const Line& oldLine, const Line& newLine, double shift)
{
    shiftAttachments(oldLine, newLine, shift);
    moveSideCabinets(oldLine, newLine, shift);
}


// --- Moving sideways -----------------------------------------------------------------------

void Wall::offsetWall(double distance)
{
    struct Met {
        Wall* wall;
        int16_t end;
    };
    std::vector<Met> met;
    // A junction in the middle goes to the walls that end there: each gets a
    // vertex of its own at its end, and is trimmed back to the moved wall.
    while (mVertices.size() >= 3) {
        const WallVertexPtr middle = mVertices[1];
        const std::vector<Wall*> others = middle->getWalls();
        for (Wall* other : others) {
            if (other == this) {
                continue;
            }
            int16_t end = other->getVertexEnd(middle.get());
            if (!other->isEndVertex(middle.get())) {
                end = 2;
            }
            met.push_back({other, end});
            other->unlinkVertex(middle);
            other->insertVertexOrdered(std::make_shared<WallVertex>(other->getEndPoint(end == 0 ? 0 : 1)));
        }
        unlinkVertex(middle);
    }
    // The line moves d toward side 1 (a parallel offset by -d).
    std::unique_ptr<Line> oldLine(static_cast<Line*>(mRefLine->clone()));
    pvector line = getReferenceLine();
    line.offsetSideways(distance);
    editLine(line);
    shiftAttachments(*oldLine, *mRefLine, 0.0);
    for (int16_t end : {int16_t(0), int16_t(1)}) {
        WallVertex* vertex = getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        if (vertex->isShared()) {
            mEndOffsets[size_t(end)] -= distance;
        } else {
            vertex->setLocation(getEndPoint(end));
        }
    }
    // The walls that ended on this one meet it again where it now lies.
    for (const Met& each : met) {
        if (each.end != 0 && each.end != 1) {
            continue;
        }
        Location2 crossings[kMostTrimCrossings];
        const int16_t count = each.wall->intersectReferenceLines(*this, crossings, kMostTrimCrossings);
        if (count <= 0) {
            continue;
        }
        const Location2 current = each.wall->getEndPoint(each.end);
        int best = 0;
        for (int i = 1; i < count; ++i) {
            if (crossings[i].distanceTo(current) < crossings[best].distanceTo(current)) {
                best = i;
            }
        }
        const Location2 otherEnd = each.wall->getEndPoint(each.end == 0 ? 1 : 0);
        if (crossings[best].distanceTo(otherEnd) > kLengthEpsilon) {
            each.wall->moveEndTo(each.end, crossings[best]);
        }
    }
}

// --- Rooms ---------------------------------------------------------------------------------

