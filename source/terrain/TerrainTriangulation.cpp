// Building the terrain's surface: points of the elevation data and of the
// outlines, Delaunay triangulation by point insertion, the outlines forced in
// as edges, refinement of long triangles, and the queries on the result.
#include <algorithm>
#include <cmath>
#include <memory>

#include "error/MessagingSystem.h"
#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// A crossing point of an outline that the surface found no triangle for.
constexpr long long kCrossingWithoutTriangle = 314010032;
// An outline edge that no triangle around its start leads along.
constexpr long long kEdgeWithoutWay = 314010033;
// Walking an outline edge takes at most this many steps: each step reaches
// a point nearer its end, so more means the geometry is broken.
constexpr int32_t kMostEdgeSteps = 100000;
// Progress is shown once per this many points or splits.
constexpr int32_t kProgressStride = 100;

// Positive when a, b, c run anticlockwise in plan, negative when clockwise, zero when they lie on
// one line. For (0,0), (1,0), (0,1) it gives 1, twice the area of 0.5.
double twiceArea(const Location3& a, const Location3& b, const Location3& c)
{
    return (b.y - c.y) * a.x - (a.y - c.y) * b.x + (a.y - b.y) * c.x;
}

// No square root is taken, so the result only serves to compare one distance with another.
double planDistanceSquared(const Location3& a, const Location3& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Copies the item pointers out of the tree first, so a caller may remove or insert items while it
// loops over the result. The items still belong to the tree.
template <class Item>
std::vector<Item*> allItems(const TBspTree<Item>& tree)
{
    std::vector<Item*> items;
    items.reserve(size_t(std::max(0, tree.getCount())));
    TreeCursor<Item> cursor{tree.getRootSlot()};
    for (Item* item = cursor.first(); item != nullptr; item = cursor.next()) {
        items.push_back(item);
    }
    return items;
}

} // namespace

// --- Heights and points -------------------------------------------------------------------------

double TerrainSurface::getTriangleSize() const
{
    // The terrain's own setting wins over mTriangleSize, which counts only for a surface without a
    // terrain.
    return mTerrain != nullptr ? mTerrain->getProperties().surfaceTriangleSize : mTriangleSize;
}

// Tries the sources in a fixed order: the terrain's built heights, then mHeightSource, then the
// plane of the triangle under the point, and last the point's own z. The triangles are asked only
// when interpolate is set, so callers must put a usable z into the point as the fallback.
double TerrainSurface::heightFor(const Location3& point, bool interpolate) const
{
    if (mTerrain != nullptr && mTerrain->hasBuiltHeights()) {
        // The interpolator gets a copy, so the caller's point stays as it is.
        Location3 at = point;
        return mTerrain->getMasterInterpolator().getHeight(at, interpolate);
    }
    if (mHeightSource) {
        return mHeightSource(point, interpolate);
    }
    if (interpolate) {
        if (const TerrainTriangle* triangle = findTriangleAt(point.x, point.y)) {
            return triangle->planeHeightAt(point.x, point.y);
        }
    }
    return point.z;
}

Location3* TerrainSurface::newPoint(const Location3& point)
{
    return storePoint(new Location3(point));
}

// Hands the point to mPoints and widens the height range. The z must be final before this call,
// because the range is not worked out again when a stored point changes later.
Location3* TerrainSurface::storePoint(Location3* stored)
{
    const Location3& point = *stored;
    // The count is tested before the insert: the first point sets both limits, and later ones can
    // only widen them.
    if (mPoints.getCount() == 0) {
        mLowest = mHighest = point.z;
    } else {
        mLowest = std::min(mLowest, point.z);
        mHighest = std::max(mHighest, point.z);
    }
    mPoints.insert(stored);
    return stored;
}

void TerrainSurface::reportProgress(int32_t percent) const
{
    // Outside a build (no progress dialog) there is nothing to show or
    // cancel.
    if (mTerrain != nullptr && mTerrain->getProgressDialog() != nullptr) {
        mTerrain->reportProgress(std::min(percent, 100));
    }
}

bool TerrainSurface::insidePerimeter(const Location3& point) const
{
    const Location2 at(point.x, point.y);
    // The index answers for the perimeter as it was when the index was built, so a change to
    // mPerimeter needs a new index. Until there is one, the polygon itself is asked.
    return mPerimeterIndex ? mPerimeterIndex->contains(at) : mPerimeter.contains(at);
}

// Asks the outlines added with kOutlineHole, not the holes that mPerimeter itself carries.
bool TerrainSurface::insideHole(const Location3& point) const
{
    const Location2 at(point.x, point.y);
    return std::any_of(mHoles.begin(), mHoles.end(), [&](const TerrainPolygon& hole) { return hole.contains(at); });
}

// --- Outlines -----------------------------------------------------------------------------------

void TerrainSurface::setPerimeter(const TerrainPolygon& perimeter, bool asOutline)
{
    // Earlier contents go first, since the bounds, the index and both tree roots below are made
    // for the new perimeter.
    clear();
    mPerimeter = perimeter;
    mPerimeter.setClosed(true);
    // A third of the triangle size is the spacing used for all outlines: with a size of 6, the
    // step is 2. The index must come after this, or it would describe the coarser polygon.
    mPerimeter.densify(getTriangleSize() / 3.0);
    mBounds = mPerimeter.getBox();
    mPerimeterIndex = std::make_unique<TerrainPolygonIndex>(mPerimeter);
    mPoints.createRoot(mBounds);
    mTriangles.createRoot(mBounds);
    if (asOutline) {
        VIX_ASSERT(mPolygons.empty());
        addPolygon(mPerimeter, kOutlinePerimeter);
    }
}

void TerrainSurface::addSamplePoint(const Location3& point)
{
    // Without a tree root no perimeter has been set and the point is dropped, as are a point where
    // one is already stored and a point outside the perimeter.
    if (mPoints.getRoot() == nullptr || mPoints.findPoint(point.x, point.y) != nullptr || !insidePerimeter(point)) {
        return;
    }
    Location3 stored = point;
    // With neither built heights nor a height source, this leaves the z the caller gave.
    stored.z = heightFor(point, false);
    newPoint(stored);
}

// Works on a copy tagged with its kind, and crosses it with the outlines added before it, so the
// order of the calls decides which pairs are handled at which moment.
void TerrainSurface::addPolygon(const TerrainPolygon& polygon, int32_t kind)
{
    TerrainPolygon copy = polygon;
    copy.setTagAll(kind);
    for (TerrainPolygon& earlier : mPolygons) {
        // Two elevation lines are not crossed with each other, but each is still crossed with
        // outlines of the other kinds.
        if (kind == kOutlineElevationLine && earlier.getTag() == kOutlineElevationLine) {
            continue;
        }
        copy.insertIntersections(earlier);
    }
    if (kind == kOutlineHole) {
        mHoles.push_back(copy);
    }
    mPolygons.push_back(std::move(copy));
}

void TerrainSurface::addOutlinePoint(int32_t kind, const Location3& point)
{
    // Outlines share points: the first one to store a point at a place fixes its height there, and
    // later ones reuse it.
    if (mPoints.findPoint(point.x, point.y) != nullptr) {
        return;
    }
    // Points of the perimeter skip the inside test because they lie on the boundary itself.
    // Outlines other than holes and elevation lines lose their points inside a hole.
    if (kind != kOutlinePerimeter) {
        if (!insidePerimeter(point)) {
            return;
        }
        if (kind != kOutlineHole && kind != kOutlineElevationLine && insideHole(point)) {
            return;
        }
    }
    Location3 stored = point;
    stored.z = heightFor(point, mInterpolateNewPoints);
    newPoint(stored);
}

void TerrainSurface::addPolygonPoints()
{
    const double step = getTriangleSize() / 3.0;
    for (TerrainPolygon& outline : mPolygons) {
        // Read before densify adds vertices, and guarded because an outline may have no vertices.
        const double firstHeight = outline.size() > 0 ? outline.getVertex(0).z : 0.0;
        outline.densify(step);
        if (outline.getTag() == kOutlineElevationLine) {
            // An elevation line has one height along its whole length, that of its first vertex.
            // With interpolation off, heightFor does not replace it by the height of a triangle.
            outline.setHeight(firstHeight);
            mInterpolateNewPoints = false;
        }
        const int32_t kind = outline.getTag();
        for (const Location3& v : outline.getVertices()) {
            addOutlinePoint(kind, v);
        }
        for (const TerrainPolygon& child : outline.getHoles()) {
            for (const Location3& v : child.getVertices()) {
                addOutlinePoint(kind, v);
            }
        }
        // Set back for the next outline, and for the points that refinement and edge crossings add
        // later, which read the same flag.
        mInterpolateNewPoints = true;
    }
}

// --- Triangulation ------------------------------------------------------------------------------

void TerrainSurface::triangulate(bool quick)
{
    mCapped = false;
    // The perimeter may have been given in place since it was set.
    mPerimeterIndex = std::make_unique<TerrainPolygonIndex>(mPerimeter);
    // The order matters: delaunay reads the stored points, refine needs the finished triangles,
    // and the hole test comes last so that it also covers triangles made by splitting.
    addPolygonPoints();
    delaunay(quick);
    if (!quick) {
        refine();
    }
    if (mTerrain != nullptr && mTerrain->getProgressDialog() != nullptr) {
        mTerrain->checkCancelled();
    }
    for (TerrainTriangle* triangle : allItems(mTriangles)) {
        // Triangles in a hole are only flagged and stay in the tree with their neighbour links, so
        // the surface remains connected across the hole.
        if (insideHole(triangle->interiorPoint())) {
            triangle->flags |= TerrainTriangle::kHidden;
        }
    }
    reportProgress(100);
}

// Starts from one large triangle round the whole box, inserts each stored point into it, forces in
// the outline edges unless quick is set, then cuts away what lies outside the perimeter.
void TerrainSurface::delaunay(bool quick)
{
    if (mTriangles.getRoot() == nullptr) {
        mTriangles.createRoot(mBounds);
    }
    const TerrainBox box = mPerimeter.getBox();
    double w = std::max(box.xTo - box.xFrom, box.yTo - box.yFrom);
    // A box without extent would give a first triangle without area, so the width falls back to 1.
    // The negated test also catches a value that is not a number.
    if (!(w > 0.0)) {
        w = 1.0;
    }
    const double cx = (box.xFrom + box.xTo) / 2.0;
    const double cy = (box.yFrom + box.yTo) / 2.0;
    // The corners lie ten widths from the centre, far outside all points. For a box of 4 by 2 at
    // the origin, w is 4 and the corners are (-38,-39), (42,-39) and (2,41). They never enter
    // mPoints, so they don't affect the height range.
    mSuper[0] = new Location3(cx - 10.0 * w, cy - 10.0 * w, 0.0);
    mSuper[1] = new Location3(cx + 10.0 * w, cy - 10.0 * w, 0.0);
    mSuper[2] = new Location3(cx, cy + 10.0 * w, 0.0);
    auto* first = new TerrainTriangle;
    std::copy(std::begin(mSuper), std::end(mSuper), first->vertices);
    first->updateCircle();
    mTriangles.insert(first);

    const std::vector<Location3*> points = allItems(mPoints);
    const int32_t count = int32_t(points.size());
    for (int32_t n = 0; n < count; ++n) {
        insertPoint(points[size_t(n)], false);
        if ((n + 1) % kProgressStride == 0) {
            // A full build keeps the second half of the scale for refine. After 200 of 400 points
            // it shows 25, a quick one 50.
            reportProgress((quick ? 100 : 50) * (n + 1) / count);
        }
    }
    if (!quick) {
        // Done while the large triangle still surrounds everything, so that outline edges along
        // the perimeter have triangles on both sides.
        collectConstraintEdges();
    }

    // Everything outside the perimeter goes, with every triangle on the
    // corners of the first triangle.
    for (TerrainTriangle* triangle : allItems(mTriangles)) {
        const bool onCorner = std::any_of(std::begin(mSuper), std::end(mSuper),
                                          [&](const Location3* c) { return triangle->vertexIndex(c) >= 0; });
        const Location3 inside = triangle->interiorPoint();
        // The triangle leaves the tree, then its neighbours, and is freed last, so nothing still
        // points to it. With no points at all, every triangle goes.
        if (count == 0 || onCorner || !insidePerimeter(inside)) {
            mTriangles.remove(triangle);
            triangle->detachNeighbours();
            deleteTriangle(triangle);
        }
    }
    if (count == 0) {
        mTriangles.clear();
    }
    mConstraintEdges.clear();
    for (Location3*& corner : mSuper) {
        // Only now does no triangle refer to the corners any more. The surface owns them directly,
        // so they are freed here and not with mPoints.
        delete corner;
        corner = nullptr;
    }
}

// The triangle must already be out of mTriangles. This clears the other places that hold its
// address: the refinement queue, mRefining and the face records, which would otherwise match a new
// triangle made at the same address.
void TerrainSurface::deleteTriangle(TerrainTriangle* triangle)
{
    dequeueTriangle(triangle);
    if (triangle == mRefining) {
        // refine reads this null as the sign that the triangle it was splitting is gone.
        mRefining = nullptr;
    }
    if (!mFaceRecords.empty()) {
        mFaceRecords.erase(triangle);
    }
    delete triangle;
}

// Takes out the triangles the point affects, and fills the gap with triangles from each outer side
// to the point. The point itself is not stored in mPoints; that is up to the caller. Returns
// false, with the same triangles back in the tree, if none can be replaced.
bool TerrainSurface::insertPoint(Location3* point, bool refining)
{
    const double px = point->x;
    const double py = point->y;
    std::vector<TerrainTriangle*> cavity;
    mTriangles.takeTrianglesAt(px, py, cavity);
    for (TerrainTriangle* t : cavity) {
        // While the cavity is built, work is 1 for its triangles and 0 for all others, which lets
        // a neighbour be tested without a search.
        t->work = 1;
    }
    // Keep the cavity star-shaped from the point: a triangle goes back when
    // one of its sides faces away from the point with no cavity triangle
    // behind it.
    for (bool changed = true; changed;) {
        // Giving back one triangle uncovers a side of the next, so the pass repeats until nothing
        // changes.
        changed = false;
        for (TerrainTriangle* t : cavity) {
            if (t->work != 1) {
                continue;
            }
            const double own = t->signedArea2();
            for (int i = 0; i < 3; ++i) {
                const double towards = twiceArea(*t->vertices[i], *t->vertices[(i + 1) % 3], *point);
                const TerrainTriangle* behind = t->neighbours[i];
                // Opposite signs mean the point lies beyond this side, whichever way the triangle
                // runs. In (0,0), (4,0), (0,4) with the point (5,-1), the first side gives -4
                // against a positive own. A product of zero keeps the triangle, so a point exactly
                // on a side can split it.
                if (own * towards < 0.0 && (behind == nullptr || behind->work != 1)) {
                    t->work = 0;
                    changed = true;
                    break;
                }
            }
        }
    }
    size_t kept = 0;
    for (TerrainTriangle* t : cavity) {
        if (t->work == 1) {
            // Packs the kept triangles to the front in place; kept never passes the reading
            // position. The rest return to the tree with their links untouched.
            cavity[kept++] = t;
        } else {
            mTriangles.insert(t);
        }
    }
    cavity.resize(kept);
    if (cavity.empty()) {
        return false;
    }

    // One side on the rim of the cavity, from a to b in the direction of the old triangle, with
    // the triangle beyond it (null at the edge of the surface).
    struct Side {
        Location3* a;
        Location3* b;
        TerrainTriangle* outer;
        TerrainTriangle* old;
        bool marked;
        TerrainTriangle* made = nullptr;
    };
    std::vector<Side> sides;
    for (TerrainTriangle* t : cavity) {
        const bool complete = t->vertices[0] != nullptr && t->vertices[1] != nullptr && t->vertices[2] != nullptr;
        VIX_ASSERT(complete);
        if (!complete) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            TerrainTriangle* n = t->neighbours[i];
            // Bit i of marks belongs to the side from vertex i to vertex i + 1, the same numbering
            // as neighbours.
            const bool marked = (t->marks & (1u << i)) != 0;
            if (n != nullptr && n->work == 1) {
                // An inner side goes; an outline edge along it is forced in
                // again afterwards.
                if (marked) {
                    mConstraintEdges.push_back(TerrainEdge{t->vertices[i], t->vertices[(i + 1) % 3]});
                }
                continue;
            }
            sides.push_back(Side{t->vertices[i], t->vertices[(i + 1) % 3], n, t, marked});
        }
    }
    for (Side& side : sides) {
        auto* made = new TerrainTriangle;
        // This order fixes the sides: 0 is the rim side, 1 runs from b to the point, 2 from the
        // point back to a. The direction of the old triangle is kept.
        made->vertices[0] = side.a;
        made->vertices[1] = side.b;
        made->vertices[2] = point;
        // A point lying on the rim side makes a flat triangle, which is dropped. That is how an
        // edge on the border is split: the two new triangles beside the gap keep a null neighbour
        // there and form the new border.
        if (!made->updateCircle() || made->radius == 0.0) {
            delete made;
            made = nullptr;
        } else {
            made->neighbours[0] = side.outer;
            made->marks = side.marked ? 1 : 0;
        }
        if (side.outer != nullptr) {
            for (TerrainTriangle*& back : side.outer->neighbours) {
                // The triangle beyond swaps its link to the old triangle for the new one, or for
                // null if none was made. The old ones must still exist here, so that no new
                // triangle can take an address being compared.
                if (back == side.old) {
                    back = made;
                }
            }
        }
        side.made = made;
    }
    // Round the point: the side from b to the point is shared with the new
    // triangle that starts at b.
    for (Side& side : sides) {
        if (side.made == nullptr) {
            continue;
        }
        for (Side& next : sides) {
            if (next.made != nullptr && next.a == side.b) {
                side.made->neighbours[1] = next.made;
                next.made->neighbours[2] = side.made;
                break;
            }
        }
    }
    for (TerrainTriangle* t : cavity) {
        deleteTriangle(t);
    }
    for (Side& side : sides) {
        if (side.made == nullptr) {
            continue;
        }
        if (refining) {
            // Only refinement queues the new triangles; during the first insertion refine has yet
            // to collect them all.
            queueTriangle(side.made);
        }
        mTriangles.insert(side.made);
    }
    return true;
}

// --- Refinement ---------------------------------------------------------------------------------

void TerrainSurface::queueTriangle(TerrainTriangle* triangle)
{
    const double length = triangle->longestEdgeLength();
    if (length > getTriangleSize()) {
        mRefineIndex.emplace(triangle, mRefineQueue.emplace(length, triangle));
    }
}

void TerrainSurface::dequeueTriangle(TerrainTriangle* triangle)
{
    const auto found = mRefineIndex.find(triangle);
    if (found != mRefineIndex.end()) {
        // Both tables must lose the entry together, the queue first, since the place to erase is
        // read from the index. A triangle that was never queued is simply passed over.
        mRefineQueue.erase(found->second);
        mRefineIndex.erase(found);
    }
}

// Splits the longest edge of the longest queued triangle at its middle until none exceeds the size
// or the limit on triangles is reached, then forces in again the outline edges that the splits
// broke.
void TerrainSurface::refine()
{
    mRefineQueue.clear();
    mRefineIndex.clear();
    if (!(getTriangleSize() > 0.0)) {
        return;
    }
    for (TerrainTriangle* triangle : allItems(mTriangles)) {
        queueTriangle(triangle);
    }
    // Serves only the progress display and does not stop the loop. With a target of 1000 and 500
    // triangles it shows 75.
    const int32_t target = mTerrain != nullptr ? std::max(1, mTerrain->getProperties().triangleCount) : 1;
    int32_t splits = 0;
    while (!mRefineQueue.empty()) {
        if (mTriangles.getCount() >= mMostTriangles) {
            mCapped = true;
            break;
        }
        // The queue runs from short to long, so its last entry is the longest.
        TerrainTriangle* longest = std::prev(mRefineQueue.end())->second;
        const int side = longest->longestSide();
        // insertPoint may free this triangle, so after the split longest must not be used;
        // mRefining tells whether it still exists.
        mRefining = longest;
        if (!splitEdge(TerrainEdge{longest->vertices[side], longest->vertices[(side + 1) % 3]})) {
            mRefining = nullptr;
            return;
        }
        // A triangle the new point left standing is not split again.
        if (mRefining != nullptr) {
            // Left in the queue, it would remain the longest entry and be picked again in every
            // round.
            dequeueTriangle(mRefining);
            mRefining = nullptr;
        }
        if (++splits % kProgressStride == 0) {
            reportProgress(int32_t(std::min<int64_t>(100, 50 + 50 * int64_t(mTriangles.getCount()) / target)));
        }
    }
    mRefineQueue.clear();
    mRefineIndex.clear();
    enforceConstraintEdges();
}

bool TerrainSurface::splitEdge(const TerrainEdge& edge)
{
    VIX_ASSERT(edge.length2D() > getTriangleSize());
    // The point is held here until the triangles accept it, so a refused one is freed on return.
    auto point = std::make_unique<Location3>(edge.midpoint());
    if (!insertPoint(point.get(), true)) {
        return false;
    }
    // Without a source of heights the point keeps the edge's height, which
    // is the surface's height there.
    if ((mTerrain != nullptr && mTerrain->hasBuiltHeights()) || mHeightSource) {
        // The triangles hold a pointer to the point, so they see this height although they were
        // made before it was set. It must precede storePoint, which takes z into the height range.
        point->z = heightFor(*point, mInterpolateNewPoints);
    }
    storePoint(point.release());
    return true;
}

// --- Outline edges ------------------------------------------------------------------------------

void TerrainSurface::collectConstraintEdges()
{
    mConstraintEdges.clear();
    auto addOutline = [&](const TerrainPolygon& outline) {
        const auto& v = outline.getVertices();
        const size_t n = v.size();
        // A closed outline of 4 vertices has 4 sides, the last leading back to the first; an open
        // one has 3.
        const size_t sides = outline.isClosed() ? n : (n > 0 ? n - 1 : 0);
        for (size_t i = 0; i < sides && n > 1; ++i) {
            Location3* p = mPoints.findPoint(v[i].x, v[i].y);
            Location3* q = mPoints.findPoint(v[(i + 1) % n].x, v[(i + 1) % n].y);
            // A vertex may have no stored point, for instance outside the perimeter, and two close
            // vertices may share one. Such sides are left out.
            if (p != nullptr && q != nullptr && p != q) {
                mConstraintEdges.push_back(TerrainEdge{p, q});
            }
        }
    };
    for (const TerrainPolygon& outline : mPolygons) {
        addOutline(outline);
        for (const TerrainPolygon& child : outline.getHoles()) {
            addOutline(child);
        }
    }
    enforceConstraintEdges();
}

void TerrainSurface::enforceConstraintEdges()
{
    while (!mConstraintEdges.empty()) {
        // Copied and taken off the list first, because handling an edge can insert points, which
        // may append further broken edges to the same list.
        const TerrainEdge edge = mConstraintEdges.back();
        mConstraintEdges.pop_back();
        enforceConstraintEdge(edge);
    }
}

// Collects the triangles with this very point as a corner, compared by address. The pointers hold
// only until the next insertPoint, which frees triangles.
void TerrainSurface::trianglesAround(const Location3* point, std::vector<TerrainTriangle*>& out) const
{
    out.clear();
    mTriangles.findOnPath(point->x, point->y, [&](TerrainTriangle& t) {
        if (t.vertexIndex(point) >= 0) {
            out.push_back(&t);
        }
        // Returning false keeps the search going, so all matches along the path are collected.
        return false;
    });
}

namespace {

// Marks the side on this one triangle only. insertPoint passes the mark on, or queues the edge
// again when the side disappears.
void markSide(TerrainTriangle& t, const Location3* p, const Location3* q)
{
    const int side = t.sideOf(p, q);
    VIX_ASSERT(side >= 0);
    if (side >= 0) {
        t.marks |= uint8_t(1u << side);
    }
}

} // namespace

// Walks from p to q, moving p forward over existing triangle sides and adding a point wherever the
// edge crosses one. The edge may thus end up as several marked pieces.
void TerrainSurface::enforceConstraintEdge(TerrainEdge edge)
{
    Location3* p = edge.p1;
    Location3* const q = edge.p2;
    std::vector<TerrainTriangle*> around;
    for (int32_t step = 0; step < kMostEdgeSteps && p != q; ++step) {
        trianglesAround(p, around);
        const TerrainEdge rest{p, q};
        const double left = planDistanceSquared(*p, *q);
        bool moved = false;
        // The end among the corners: the edge is there.
        for (TerrainTriangle* t : around) {
            if (t->vertexIndex(q) >= 0) {
                markSide(*t, p, q);
                return;
            }
        }
        // A corner on the way: go on from it.
        for (TerrainTriangle* t : around) {
            const int i = t->vertexIndex(p);
            for (Location3* u : {t->vertices[(i + 1) % 3], t->vertices[(i + 2) % 3]}) {
                // The corner must also be nearer to the end, or the walk could turn back along the
                // edge it came from.
                if (rest.containsPoint(*u) && planDistanceSquared(*u, *q) < left) {
                    markSide(*t, p, u);
                    p = u;
                    moved = true;
                    break;
                }
            }
            if (moved) {
                break;
            }
        }
        if (moved) {
            continue;
        }
        // The side across from p that the edge crosses: a point goes in there.
        for (TerrainTriangle* t : around) {
            const int i = t->vertexIndex(p);
            Location3* u = t->vertices[(i + 1) % 3];
            Location3* v = t->vertices[(i + 2) % 3];
            Location3 crossing;
            if (!rest.intersect(TerrainEdge{u, v}, crossing)) {
                continue;
            }
            Location3* near = mPoints.findPoint(crossing.x, crossing.y);
            // A crossing close enough to an end of the side counts as that corner, which avoids a
            // sliver triangle beside it.
            if (near == u || near == v) {
                markSide(*t, p, near);
                p = near;
                moved = true;
                break;
            }
            if (mPoints.findPointExact(crossing.x, crossing.y) != nullptr) {
                return;
            }
            // The height along the edge is the fallback that heightFor returns when it has no
            // better source.
            crossing.z = rest.heightAt(crossing);
            crossing.z = heightFor(crossing, mInterpolateNewPoints);
            Location3* added = newPoint(crossing);
            insertPoint(added, false);
            // The insertion has freed triangles in the old list, so it is collected anew. As this
            // refills the vector the outer loop runs over, each path from here must leave that
            // loop.
            trianglesAround(p, around);
            TerrainTriangle* along = nullptr;
            for (TerrainTriangle* candidate : around) {
                if (candidate->vertexIndex(added) >= 0) {
                    along = candidate;
                    break;
                }
            }
            if (along == nullptr) {
                reportInternalError(__FILE_NAME__, __LINE__, kCrossingWithoutTriangle);
                return;
            }
            markSide(*along, p, added);
            p = added;
            moved = true;
            break;
        }
        if (!moved) {
            reportInternalError(__FILE_NAME__, __LINE__, kEdgeWithoutWay);
            return;
        }
    }
}

// --- Queries ------------------------------------------------------------------------------------

double TerrainSurface::minPointHeight() const
{
    // The limits mean nothing before the first point is stored, so an empty surface gives 0.
    return mPoints.getCount() > 0 ? mLowest : 0.0;
}

double TerrainSurface::maxPointHeight() const
{
    return mPoints.getCount() > 0 ? mHighest : 0.0;
}

double TerrainSurface::surfaceArea() const
{
    double sum = 0.0;
    for (const TerrainTriangle* t : allItems(mTriangles)) {
        sum += t->area3D();
    }
    return sum;
}

double TerrainSurface::planArea() const
{
    double sum = 0.0;
    for (const TerrainTriangle* t : allItems(mTriangles)) {
        sum += t->area2D();
    }
    return sum;
}

// Takes the first triangle whose three sides all have the point on the inner side or on the line.
// Multiplying by the triangle's own area makes this work for both directions. On a shared side,
// either neighbour may be returned.
const TerrainTriangle* TerrainSurface::findTriangleAt(double x, double y) const
{
    const Location3 at(x, y, 0.0);
    return mTriangles.findOnPath(x, y, [&](const TerrainTriangle& t) {
        const double own = t.signedArea2();
        // A flat triangle would make every product zero and so match any point.
        if (own == 0.0) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (own * twiceArea(*t.vertices[i], *t.vertices[(i + 1) % 3], at) < 0.0) {
                return false;
            }
        }
        return true;
    });
}

// Chains the border sides end to end into loops. Outer loops come out clockwise and get -2 as
// hole; others come out anticlockwise with the index of the perimeter's hole they touch, or -1 if
// there is none.
void TerrainSurface::perimeterLoops(std::vector<TerrainLoop>& loops) const
{
    // Every side without a neighbour, from its start to its end.
    std::unordered_multimap<const Location3*, const Location3*> next;
    // The starts keep the order of the tree, so the order of the loops does not depend on hashing.
    std::vector<const Location3*> starts;
    for (const TerrainTriangle* t : allItems(mTriangles)) {
        for (int i = 0; i < 3; ++i) {
            if (t->neighbours[i] == nullptr) {
                next.emplace(t->vertices[i], t->vertices[(i + 1) % 3]);
                starts.push_back(t->vertices[i]);
            }
        }
    }
    for (const Location3* start : starts) {
        // The sides from this point were used up by an earlier loop.
        if (next.find(start) == next.end()) {
            continue;
        }
        TerrainLoop loop;
        const Location3* at = start;
        loop.points.push_back(*at);
        for (auto found = next.find(at); found != next.end(); found = next.find(at)) {
            at = found->second;
            // Each side is used once, so the walk ends even where loops touch at a point and
            // several sides start there.
            next.erase(found);
            loop.points.push_back(*at);
        }
        // Sides A to B, B to C and C to A give the points A, B, C, A; the repeated last one is
        // dropped and the loop is closed.
        if (loop.points.size() > 1 && loop.points.back().x == loop.points.front().x &&
            loop.points.back().y == loop.points.front().y) {
            loop.points.pop_back();
            loop.closed = true;
        }
        VIX_ASSERT(loop.points.size() > 0);
        double twiceSigned = 0.0;
        for (size_t i = 0; i < loop.points.size(); ++i) {
            const Location3& a = loop.points[i];
            const Location3& b = loop.points[(i + 1) % loop.points.size()];
            // Sums to twice the signed area, positive for anticlockwise. The unit square (0,0),
            // (1,0), (1,1), (0,1) gives 2, so as an outer loop it is reversed.
            twiceSigned += a.x * b.y - b.x * a.y;
        }
        const bool outer = std::any_of(loop.points.begin(), loop.points.end(),
                                       [&](const Location3& p) { return mPerimeter.onBoundary(p); });
        if (outer) {
            loop.hole = -2;
            if (twiceSigned > 0.0) {
                std::reverse(loop.points.begin(), loop.points.end());
            }
        } else {
            loop.hole = -1;
            const auto& holes = mPerimeter.getHoles();
            for (size_t h = 0; h < holes.size() && loop.hole < 0; ++h) {
                if (std::any_of(loop.points.begin(), loop.points.end(),
                                [&](const Location3& p) { return holes[h].onBoundary(p); })) {
                    loop.hole = int32_t(h);
                }
            }
            if (twiceSigned < 0.0) {
                std::reverse(loop.points.begin(), loop.points.end());
            }
        }
        loops.push_back(std::move(loop));
    }
}

// Steps along the segment in plan and appends the first place where it reaches the ground, or b if
// it stays above. False comes back only when the segment has no length in plan or the step is not
// positive.
bool TerrainSurface::rayHit(const Location3& a, const Location3& b, std::vector<Location3>& out) const
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double step = getTriangleSize() / 3.0;
    if (length == 0.0 || !(step > 0.0)) {
        return false;
    }
    auto along = [&](double t) {
        const double f = t / length;
        return Location3(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
    };
    // Height above the ground at the previous step. The start counts as lying on the ground; its
    // height is not measured.
    double before = 0.0;
    for (double t = step;; t += step) {
        if (t > length) {
            out.push_back(b);
            return true;
        }
        const Location3 at = along(t);
        const double d = at.z - heightFor(at, true);
        if (d > 0.0) {
            before = d;
            continue;
        }
        // A segment that starts on the ground and runs along it meets it at
        // its first step.
        const double fraction = before - d != 0.0 ? before / (before - d) : 1.0;
        // Places the hit between the last two steps in proportion to the heights. With a step of
        // 3, t at 9, 2 above before and 1 below now, the fraction is 2/3 and the hit lies at 8.
        out.push_back(along(t - step + step * fraction));
        return true;
    }
}

} // namespace TerrainSpace
