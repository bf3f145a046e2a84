#pragma once
// The terrain's triangulated surface: its points and its triangles (each with
// its three neighbours, null on the hull, and its circumscribed circle), in
// their trees. The builder makes a Delaunay triangulation of the points by
// incremental insertion, forces the outlines in as edges (inserting points
// where they cross triangle sides) and refines every triangle whose longest
// side is longer than the terrain's triangle size at the middle of that side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/Location3.h"
#include "terrain/TBspTree.h"
#include "terrain/TerrainPolygon.h"

class baseIOStream;
class FaceObject;
class plan3D;

namespace TerrainSpace {

class Terrain;

// A segment between two points of the surface (not owned).
struct TerrainEdge {
    Location3* p1 = nullptr;
    Location3* p2 = nullptr;

    double length2D() const { return std::hypot(p2->x - p1->x, p2->y - p1->y); }
    Location3 midpoint() const
    {
        return Location3((p1->x + p2->x) / 2.0, (p1->y + p2->y) / 2.0, (p1->z + p2->z) / 2.0);
    }
    // Horizontal distance from the point to the line through both ends.
    double distanceToLine(const Location3& point) const;
    // Within 0.001 of the line and of the box of both ends.
    bool containsPoint(const Location3& point) const;
    // The height along the edge at a point on it, by the axis of the larger
    // extent.
    double heightAt(const Location3& point) const;
    // Where the two segments cross, in x and y; false for segments that do
    // not meet, parallel ones and collinear ones (even overlapping). The
    // point is kept inside both segments' boxes.
    bool intersect(const TerrainEdge& other, Location3& out) const;
    // The height lies strictly between the heights of both ends.
    bool spansHeight(double z) const
    {
        return z > std::min(p1->z, p2->z) && z < std::max(p1->z, p2->z);
    }
    // Sets x and y of the point to where the edge reaches its z, measured
    // from the lower end, so that the two triangles sharing the edge find
    // the same point to the last bit.
    void pointAtHeight(Location3& point) const;
};

struct TerrainTriangle {
    Location3* vertices[3] = {nullptr, nullptr, nullptr}; // points of the surface's tree
    // neighbours[i] lies across the side from vertices[i] to vertices[i + 1].
    TerrainTriangle* neighbours[3] = {nullptr, nullptr, nullptr};
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    uint16_t flags = 0;
    // Sides forced in as outline edges (bit i: the side from vertex i); not
    // stored.
    uint8_t marks = 0;
    // Working state of a point insertion; not stored.
    uint8_t work = 0;

    // Hidden inside a hole (also left out of contours).
    static constexpr uint16_t kHidden = 0x1;
    // Copied by a feature: raised, lowered (a lowered one has no face).
    static constexpr uint16_t kCopiedRaised = 0x2;
    static constexpr uint16_t kCopiedLowered = 0x4;

    // The circumscribed circle from the vertices; false (radius 0) when they
    // lie on one line.
    bool updateCircle();
    bool isOnHull() const { return !neighbours[0] || !neighbours[1] || !neighbours[2]; }
    double lowestZ() const { return std::min({vertices[0]->z, vertices[1]->z, vertices[2]->z}); }
    double highestZ() const { return std::max({vertices[0]->z, vertices[1]->z, vertices[2]->z}); }
    // The height of the triangle's plane at (x, y); 0, with a trace, for a
    // degenerate triangle.
    double planeHeightAt(double x, double y) const;
    double heightAt(double x, double y) const { return planeHeightAt(x, y); }

    // The piece of the contour at height z across the triangle, its ends
    // written into out's two points (both at z); false for none. A side
    // lying at the height is answered only by the triangle above it, and
    // only where the ground beyond does not rise as well.
    bool contourSegment(double z, Location3& first, Location3& second) const;

    // Twice the plan area, positive when the vertices run counter-clockwise.
    double signedArea2() const;
    double area2D() const { return std::fabs(signedArea2()) / 2.0; }
    double area3D() const;
    // Strictly inside the circumscribed circle, in plan.
    bool inCircumcircle(double x, double y) const
    {
        const double dx = x - centreX;
        const double dy = y - centreY;
        return radius * radius - (dx * dx + dy * dy) > 0.0;
    }
    // The side (0 A–B, 1 B–C, 2 C–A) longest in plan: A–B only when strictly
    // longer than both others, else B–C when strictly longer than C–A.
    int longestSide() const;
    double longestEdgeLength() const;
    // (A + 2B + C) / 4: a point strictly inside a proper triangle.
    Location3 interiorPoint() const;
    // The side from p to q in either direction, -1 for none.
    int sideOf(const Location3* p, const Location3* q) const;
    int vertexIndex(const Location3* p) const;
    // Links both triangles across the side they share; false when they share
    // none.
    bool linkIfAdjacent(TerrainTriangle& other);
    // Each neighbour forgets this triangle.
    void detachNeighbours();
    // Swaps B and C (and the neighbours across A–B and C–A), turning the
    // triangle's orientation.
    void reverse();
};

template <>
struct TBspItemTraits<TerrainTriangle> {
    static double x(const TerrainTriangle& t) { return t.centreX; }
    static double y(const TerrainTriangle& t) { return t.centreY; }
    static double radius(const TerrainTriangle& t) { return t.radius; }
    static double inCircleMargin(const TerrainTriangle& t, double px, double py)
    {
        const double dx = px - t.centreX;
        const double dy = py - t.centreY;
        return t.radius * t.radius - (dx * dx + dy * dy);
    }
};

// The face a triangle of a feature's mesh stands for: its three corners, in
// the triangle's vertex order, and a flag word. The 3D faces are built from
// the triangles' points; the record keeps where the feature's grading put
// the face, apart from the triangle's own flags (where 0x4 means no face).
struct TerrainFaceRecord {
    // Bit 2: the corners were set by a road's grading, its base offset below
    // the mesh points.
    static constexpr uint16_t kGraded = 0x4;

    Location3 vertices[3];
    uint16_t flags = 0;
};

// A loop of the surface's outer boundary or of a hole in it.
struct TerrainLoop {
    std::vector<Location3> points;
    bool closed = false;
    // For an inner loop: the perimeter hole it runs along, -1 for none; -2
    // marks the outer loop.
    int32_t hole = -2;
};

class TerrainSurface {
public:
    // Outline kinds.
    static constexpr int32_t kOutlinePlain = 0;
    static constexpr int32_t kOutlineElevationLine = 1;
    static constexpr int32_t kOutlinePerimeter = 2;
    static constexpr int32_t kOutlineHole = 3;
    static constexpr int32_t kOutlineBreakSide = 4;
    // The most triangles the builder makes: a refinement that would need
    // more stops there and says so (wasCapped).
    static constexpr int32_t kMostTriangles = 4000000;

    explicit TerrainSurface(Terrain* terrain) : mTerrain(terrain) {}
    ~TerrainSurface();
    TerrainSurface(const TerrainSurface&) = delete;
    TerrainSurface& operator=(const TerrainSurface&) = delete;

    // Empties both trees, the holes and the outlines; the perimeter and the
    // box stay.
    void clear();

    // --- Building ----------------------------------------------------------------
    // The side length above which triangles are refined (the terrain's
    // settings when there is a terrain; a surface without one uses its own).
    double getTriangleSize() const;
    void setTriangleSize(double size) { mTriangleSize = size; }
    // Where new points get their heights: the terrain's interpolation when
    // the surface has a terrain with built heights, else this function,
    // else the point keeps its z. The flag says whether to interpolate.
    void setHeightSource(std::function<double(const Location3&, bool)> source) { mHeightSource = std::move(source); }
    // The outer boundary, cut so that no step exceeds a third of the triangle
    // size; empties the surface and gives both trees their root over its
    // box. As the terrain's own perimeter it is also the first outline.
    void setPerimeter(const TerrainPolygon& perimeter, bool asOutline);
    // A sample point inside the perimeter that no stored point is within
    // 0.001 of, with its own height (the heights are not interpolated).
    void addSamplePoint(const Location3& point);
    // An outline whose points and edges the triangulation must contain;
    // crossing points are inserted into it and the earlier outlines (not
    // between two elevation lines). Holes are also cut out.
    void addPolygon(const TerrainPolygon& polygon, int32_t kind);
    // Makes the triangulation: points of the outlines, Delaunay insertion,
    // then (unless quick) the outline edges and the refinement; triangles
    // in a hole are hidden. False when cancelled through the terrain.
    void triangulate(bool quick);
    bool wasCapped() const { return mCapped; }
    void setMostTriangles(int32_t most) { mMostTriangles = most; }
    const std::vector<TerrainPolygon>& getOutlines() const { return mPolygons; }
    const std::vector<TerrainPolygon>& getHoles() const { return mHoles; }

    // --- Queries -----------------------------------------------------------------
    double minPointHeight() const;
    double maxPointHeight() const;
    double surfaceArea() const;
    double planArea() const;
    int32_t getTriangleCount() const { return mTriangles.getCount(); }
    // The triangle whose plan area holds the point (a face of a hole too),
    // or null.
    const TerrainTriangle* findTriangleAt(double x, double y) const;
    // The loops of the triangulation's boundary: the outer one clockwise,
    // the inner ones counter-clockwise.
    void perimeterLoops(std::vector<TerrainLoop>& loops) const;
    // The first point where the segment from a to b meets the ground, or b
    // when it stays above; false for a segment without plan length.
    bool rayHit(const Location3& a, const Location3& b, std::vector<Location3>& out) const;
    // The height of a point from the height source (see setHeightSource).
    double heightFor(const Location3& point, bool interpolate) const;
    // Gives both trees their root over the box.
    void start(const TerrainBox& box);
    // Stores a copy of the point (one within 0.001 of a stored point is
    // dropped); before start nothing is stored.
    void addPoint(const Location3& point);
    // Stores the triangle (owned from now on), its circle updated.
    void addTriangle(TerrainTriangle* triangle);

    double lowestZ() const { return mLowest; }
    double highestZ() const { return mHighest; }
    TBspTree<Location3>& getPointTree() { return mPoints; }
    const TBspTree<Location3>& getPointTree() const { return mPoints; }
    TBspTree<TerrainTriangle>& getTriangleTree() { return mTriangles; }
    const TBspTree<TerrainTriangle>& getTriangleTree() const { return mTriangles; }
    Terrain* getTerrain() const { return mTerrain; }
    void setTerrain(Terrain* terrain) { mTerrain = terrain; }

    // --- Pieces of the surface (terrain features) ------------------------------
    // Copies into the target (whose trees have their root) every triangle
    // not hidden whose interior point lies inside the region and inside none
    // of the holes: flags cleared, points shared where the target holds the
    // same x and y, neighbours linked where both were copied. The target
    // remembers where each copy came from.
    void cutOut(const TerrainPolygon& region, const std::vector<TerrainPolygon>& holes, TerrainSurface& target) const;
    // The triangle of the surface a copy was made from; null for none.
    TerrainTriangle* getOriginTriangle(const TerrainTriangle* copy) const;
    // Of a piece cut out of the terrain's surface: the terrain's point under
    // the piece's point (within 0.001) goes down to at most the height, so
    // that the ground does not show through a road laid on it. A point the
    // piece does not hold, or one on no triangle, is an internal error.
    void lowerTerrainPoint(const Location3& point, double height);
    // The face record of a triangle of this surface, made at its points with
    // no flags when it has none yet. A triangle deleted, or the surface
    // cleared or read, takes its record with it.
    TerrainFaceRecord& faceRecordOf(const TerrainTriangle& triangle);
    // The record a triangle has; null for none.
    const TerrainFaceRecord* findFaceRecord(const TerrainTriangle& triangle) const;
    // Every face record corner at the point (a point of this surface) takes
    // the height; records of triangles round it that have none stay so.
    void setFaceHeightAt(const Location3& point, double height);
    // The height range taken from the points again, after their heights
    // were set one by one.
    void refreshHeightRange();
    // Every point (and the height range) moves up by the height.
    void raiseBy(double height);

    // --- 3D faces --------------------------------------------------------------
    // A face per triangle that is neither hidden nor lowered, clockwise seen
    // from above, lowered by the base elevation.
    void buildFaces(plan3D& model, double baseElevation, int32_t faceTag, int32_t owner, FaceObject* object) const;
    // Side faces down from every boundary loop (walked backwards, so that
    // they face outwards), by the depth below each edge point when they
    // follow the edge, else below the lowest point; a negative depth rises.
    void buildSkirtFaces(plan3D& model, double baseElevation, double depth, bool followsEdge, int32_t faceTag,
                         int32_t owner, FaceObject* object) const;
    // Upright faces along the edges of the holes cut inside the given
    // outlines, from the ground up to top (model height, after the base
    // elevation is taken off), facing out of the hole: the ground meets what
    // stands in the hole where it lies lower. Edges whose ground lies at or
    // above top get none.
    void buildHoleSideFaces(plan3D& model, double baseElevation, double top, const std::vector<TerrainPolygon>& holes,
                            int32_t faceTag, int32_t owner, FaceObject* object) const;

    // The outline the surface covers and the box of its trees.
    const TerrainPolygon& getPerimeter() const { return mPerimeter; }
    TerrainPolygon& getPerimeter() { return mPerimeter; }
    const TerrainBox& getBounds() const { return mBounds; }
    void setBounds(const TerrainBox& box) { mBounds = box; }

    // Stored form: the perimeter, the box, the points in tree order, each
    // triangle by its point indices, flags and circle, then each triangle's
    // neighbours. Reading clears the surface first; damaged counts or
    // indices throw a stream error.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    void addOutlinePoint(int32_t kind, const Location3& point);
    void addPolygonPoints();
    void delaunay(bool quick);
    bool insertPoint(Location3* point, bool refining);
    void queueTriangle(TerrainTriangle* triangle);
    void dequeueTriangle(TerrainTriangle* triangle);
    void refine();
    bool splitEdge(const TerrainEdge& edge);
    void collectConstraintEdges();
    void enforceConstraintEdges();
    void enforceConstraintEdge(TerrainEdge edge);
    // The triangles with the point as a vertex.
    void trianglesAround(const Location3* point, std::vector<TerrainTriangle*>& out) const;
    void deleteTriangle(TerrainTriangle* triangle);
    bool insideHole(const Location3& point) const;
    // Inside the perimeter (through its index when it has one).
    bool insidePerimeter(const Location3& point) const;
    void reportProgress(int32_t percent) const;
    Location3* newPoint(const Location3& point);
    // Files the point (owned from now on) in the point tree and the height
    // range.
    Location3* storePoint(Location3* point);

    Terrain* mTerrain;
    TBspTree<Location3> mPoints{64};
    TBspTree<TerrainTriangle> mTriangles{64};
    double mLowest = 0.0;
    double mHighest = 0.0;
    TerrainPolygon mPerimeter;
    TerrainBox mBounds;
    std::vector<TerrainPolygon> mHoles;
    std::vector<TerrainPolygon> mPolygons;
    std::vector<TerrainEdge> mConstraintEdges;
    std::multimap<double, TerrainTriangle*> mRefineQueue;
    std::unordered_map<TerrainTriangle*, std::multimap<double, TerrainTriangle*>::iterator> mRefineIndex;
    bool mInterpolateNewPoints = true;
    bool mCapped = false;
    int32_t mMostTriangles = kMostTriangles;
    std::unique_ptr<TerrainPolygonIndex> mPerimeterIndex;
    double mTriangleSize = 0.0;
    std::function<double(const Location3&, bool)> mHeightSource;
    // The corners of the triangle that holds every point while inserting.
    Location3* mSuper[3] = {nullptr, nullptr, nullptr};
    // The triangle being split while it still stands.
    TerrainTriangle* mRefining = nullptr;
    // Of a piece cut out of another surface: the original of each copy.
    std::unordered_map<const TerrainTriangle*, TerrainTriangle*> mOrigin;
    // The face records of the triangles that have one (a feature's mesh).
    std::unordered_map<const TerrainTriangle*, TerrainFaceRecord> mFaceRecords;
};

} // namespace TerrainSpace
