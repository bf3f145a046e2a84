// The resolver's vertex merging: vertices of the walls around a changed wall
// that lie within a wall thickness of one of its ends become one vertex, the
// weaker vertex giving its walls to the stronger.
#include "wall/WallOverlapResolver.h"

#include <algorithm>
#include <cmath>

#include "wall/Wall.h"
#include "wall/WallJunction.h"

namespace {

constexpr double kMergeEpsilon = WallOverlapResolver::kEpsilon;

// The tangent at an end, pointing out of the wall.
Vector2 mergeOutwardTangent(const Wall& wall, int16_t end)
{
    const Vector2 t = wall.getTangentAt(wall.getEndPoint(end));
    return end == 1 ? t : Vector2(-t.dx, -t.dy);
}

bool endsAt(const Wall& wall, const WallVertex* vertex)
{
    return wall.getVertexEnd(vertex) >= 0;
}

// The vertex's walls, strongest first (a stable insertion order, so walls
// that neither wins over keep the vertex's order).
std::vector<Wall*> strongestFirst(const WallVertex& vertex)
{
    std::vector<Wall*> sorted;
    for (Wall* wall : vertex.getWalls()) {
        auto at = sorted.begin();
        while (at != sorted.end() && !winsOver(*wall, **at)) {
            ++at;
        }
        sorted.insert(at, wall);
    }
    return sorted;
}

// Whether vertex a comes before vertex b: a's strongest wall wins over b's;
// at a tie a vertex of several walls comes before one of a single wall, and
// of two such the one whose second wall wins.
bool vertexComesBefore(const WallVertex& a, const WallVertex& b)
{
    const std::vector<Wall*> wa = strongestFirst(a);
    const std::vector<Wall*> wb = strongestFirst(b);
    if (wa.empty() || wb.empty()) {
        return false;
    }
    if (winsOver(*wa[0], *wb[0])) {
        return true;
    }
    if (winsOver(*wb[0], *wa[0])) {
        return false;
    }
    if (wa.size() >= 2 && wb.size() == 1) {
        return true;
    }
    return wa.size() >= 2 && wb.size() >= 2 && winsOver(*wa[1], *wb[1]);
}

// Whether the wall that ends at one vertex has the other at or beyond its
// far end.
bool reachesPastFarEnd(const Wall& wall, const WallVertex& endVertex, const WallVertex& other)
{
    const int16_t end = wall.getVertexEnd(&endVertex);
    if (end < 0) {
        return false;
    }
    const double along = wall.getDistanceFromStart(other.getLocation());
    const double fromFar = end == 1 ? along : wall.getLength() - along;
    return fromFar < kMergeEpsilon;
}

bool sharesOtherVertex(const Wall& a, const Wall& b, const WallVertex* skip1, const WallVertex* skip2)
{
    for (const WallVertexPtr& v : a.getVertices()) {
        if (v.get() != skip1 && v.get() != skip2 && v->hasWall(&b)) {
            return true;
        }
    }
    return false;
}

// Whether vertex b may be merged into vertex a.
bool canMergeVertexInto(const WallVertex& b, const WallVertex& a)
{
    for (Wall* w : b.getWalls()) {
        if (w->usesVertex(&a)) {
            // One of the two must be an end of the wall, the other not; and a
            // must be the stronger vertex.
            if (endsAt(*w, &a) == endsAt(*w, &b) || !vertexComesBefore(a, b)) {
                return false;
            }
            continue;
        }
        if (!endsAt(*w, &b) || w->getWallOption29() != 0) {
            return false;
        }
        const int16_t wEnd = w->getVertexEnd(&b);
        double h = 0.0;
        for (Wall* w2 : a.getWalls()) {
            bool sameSense = false;
            if (w2->isCoaxialWith(*w, sameSense)) {
                const int16_t w2End = w2->getVertexEnd(&a);
                const bool passes = w2End < 0 && w2->usesVertex(&b);
                const bool meets = w2End >= 0 && !mergeOutwardTangent(*w2, w2End).isSameDirection(
                                                      mergeOutwardTangent(*w, wEnd), 0.0001);
                if (!passes && !meets) {
                    return false;
                }
                h = std::max(h, w2->getThickness() / 2.0);
            }
            if (!w->isCurved() && !w2->isCurved() && !wallsNotExpectedToJoin(*w, *w2) &&
                sharesOtherVertex(*w, *w2, &a, &b)) {
                return false;
            }
        }
        if (std::abs(offsetFromWallLine(*w, a.getLocation())) > w->getThickness() / 2.0 + h) {
            return false;
        }
    }
    for (Wall* w : b.getWalls()) {
        if (reachesPastFarEnd(*w, b, a)) {
            return false;
        }
    }
    for (Wall* w : a.getWalls()) {
        if (reachesPastFarEnd(*w, a, b)) {
            return false;
        }
    }
    return true;
}

// The end of the wall at vertex `from` goes to vertex `to`: the end moves to
// the foot of to's point on the wall's line, the wall leaves `from` and,
// unless it holds `to` already, takes it as that end's vertex, the end
// offset reaching across to its point. False (nothing changed) when the
// wall refuses the move.
bool moveEndOntoVertex(Wall& wall, int16_t end, const WallVertexPtr& from, const WallVertexPtr& to, bool offsetEnd)
{
    const Location2 target = footOnWallLine(wall, to->getLocation());
    if (!wall.canMoveEndTo(end, target)) {
        return false;
    }
    const std::vector<WallVertexPtr> before = wall.getVertices();
    wall.moveEndTo(end, target);
    if (wall.usesVertex(from.get())) {
        wall.unlinkVertex(from);
    }
    // A vertex of its own the move gave the end makes way for `to`.
    if (WallVertex* atEnd = wall.getEndVertex(end); atEnd != nullptr && atEnd != to.get() &&
                                                     std::none_of(before.begin(), before.end(),
                                                                  [atEnd](const WallVertexPtr& v) { return v.get() == atEnd; })) {
        const WallVertexPtr own = end == 0 ? wall.getVertices().front() : wall.getVertices().back();
        wall.unlinkVertex(own);
    }
    if (!wall.usesVertex(to.get())) {
        wall.insertVertexOrdered(to);
    }
    if (offsetEnd) {
        wall.setEndOffset(end, offsetFromWallLine(wall, to->getLocation()));
    }
    return true;
}

void mergeVertexInto(const WallVertexPtr& b, const WallVertexPtr& a)
{
    const std::vector<Wall*> atA = a->getWalls();
    for (Wall* w : atA) {
        const int16_t end = w->getVertexEnd(b.get());
        if (end >= 0 && w->usesVertex(b.get())) {
            moveEndOntoVertex(*w, end, b, a, false);
        }
    }
    const std::vector<Wall*> atB = b->getWalls();
    for (Wall* w : atB) {
        if (!b->hasWall(w)) {
            continue;
        }
        const int16_t end = w->getVertexEnd(b.get());
        if (end >= 0) {
            moveEndOntoVertex(*w, end, b, a, true);
        } else {
            w->unlinkVertex(b);
        }
    }
    for (Wall* w : std::vector<Wall*>(a->getWalls())) {
        w->update();
    }
    for (Wall* w : std::vector<Wall*>(b->getWalls())) {
        w->update();
    }
}

} // namespace

void WallOverlapResolver::mergeNearVertices()
{
    mergeNearVerticesAt(0);
    mergeNearVerticesAt(1);
}

void WallOverlapResolver::mergeNearVerticesAt(int16_t end)
{
    const std::vector<WallVertexPtr>& own = mWall.getVertices();
    if (own.empty()) {
        return;
    }
    const WallVertexPtr v = end == 0 ? own.front() : own.back();
    const Location2 at = v->getLocation();
    // Most ends have no other vertex near: look before collecting.
    const auto near = [&](const Wall& other, const WallVertexPtr& candidate) {
        return candidate != v &&
               candidate->getLocation().distanceTo(at) <= std::max(other.getThickness(), mWall.getThickness());
    };
    const bool any = std::any_of(mCrossings.begin(), mCrossings.end(), [&](const Crossing& crossing) {
        const auto& vertices = crossing.other->getVertices();
        return std::any_of(vertices.begin(), vertices.end(),
                           [&](const WallVertexPtr& candidate) { return near(*crossing.other, candidate); });
    });
    if (!any) {
        return;
    }
    std::vector<WallVertexPtr> found{v};
    std::vector<const Wall*> seen;
    for (const Crossing& crossing : mCrossings) {
        const Wall* other = crossing.other;
        if (std::find(seen.begin(), seen.end(), other) != seen.end()) {
            continue;
        }
        seen.push_back(other);
        for (const WallVertexPtr& candidate : other->getVertices()) {
            if (near(*other, candidate) && std::find(found.begin(), found.end(), candidate) == found.end()) {
                found.push_back(candidate);
            }
        }
    }
    if (found.size() < 2) {
        return;
    }
    // Strongest vertices first; an insertion keeps the found order among
    // vertices that neither comes before.
    std::vector<WallVertexPtr> ordered;
    for (const WallVertexPtr& vertex : found) {
        auto place = ordered.begin();
        while (place != ordered.end() && !vertexComesBefore(*vertex, **place)) {
            ++place;
        }
        ordered.insert(place, vertex);
    }
    for (size_t i = 0; i < ordered.size(); ++i) {
        const WallVertexPtr& a = ordered[i];
        for (size_t j = i + 1; j < ordered.size() && !a->getWalls().empty(); ++j) {
            const WallVertexPtr& b = ordered[j];
            if (!b->getWalls().empty() && canMergeVertexInto(*b, *a)) {
                mergeVertexInto(b, a);
            }
        }
    }
}
