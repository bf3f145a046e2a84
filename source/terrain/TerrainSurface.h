#pragma once
// The terrain's triangulated surface: its points and its triangles (each with
// its three neighbours, null on the hull, and its circumscribed circle), in
// their trees. The triangulation itself comes with the surface builder; until
// then a build keeps the points only.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/Location3.h"
#include "terrain/TBspTree.h"
#include "terrain/TerrainPolygon.h"

class baseIOStream;

namespace TerrainSpace {

class Terrain;

struct TerrainTriangle {
    Location3* vertices[3] = {nullptr, nullptr, nullptr}; // points of the surface's tree
    TerrainTriangle* neighbours[3] = {nullptr, nullptr, nullptr};
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    uint16_t flags = 0;

    // The circumscribed circle from the vertices; false (radius 0) when they
    // lie on one line.
    bool updateCircle();
    bool isOnHull() const { return !neighbours[0] || !neighbours[1] || !neighbours[2]; }
    double lowestZ() const { return std::min({vertices[0]->z, vertices[1]->z, vertices[2]->z}); }
    double highestZ() const { return std::max({vertices[0]->z, vertices[1]->z, vertices[2]->z}); }
    // The height of the triangle's plane at (x, y); 0, with a trace, for a
    // degenerate triangle.
    double planeHeightAt(double x, double y) const;
};

template <>
struct TBspItemTraits<TerrainTriangle> {
    static double x(const TerrainTriangle& t) { return t.centreX; }
    static double y(const TerrainTriangle& t) { return t.centreY; }
    static double inCircleMargin(const TerrainTriangle& t, double px, double py)
    {
        const double dx = px - t.centreX;
        const double dy = py - t.centreY;
        return t.radius * t.radius - (dx * dx + dy * dy);
    }
};

class TerrainSurface {
public:
    explicit TerrainSurface(Terrain* terrain) : mTerrain(terrain) {}
    TerrainSurface(const TerrainSurface&) = delete;
    TerrainSurface& operator=(const TerrainSurface&) = delete;

    // Empties both trees.
    void clear();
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
    Terrain* mTerrain;
    TBspTree<Location3> mPoints{64};
    TBspTree<TerrainTriangle> mTriangles{64};
    double mLowest = 0.0;
    double mHighest = 0.0;
    TerrainPolygon mPerimeter;
    TerrainBox mBounds;
};

} // namespace TerrainSpace
