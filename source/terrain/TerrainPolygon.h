#pragma once
// The polygon of the terrain geometry: vertices (x, y, z), open or closed,
// with polygons of holes.
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "terrain/TerrainBox.h"

class baseIOStream;
class polyLine;

namespace TerrainSpace {

class TerrainPolygon {
public:
    int32_t size() const { return int32_t(mVertices.size()); }
    const Location3& getVertex(int32_t i) const { return mVertices[size_t(i)]; }
    std::vector<Location3>& getVertices() { return mVertices; }
    const std::vector<Location3>& getVertices() const { return mVertices; }
    bool isClosed() const { return mClosed; }
    const std::vector<TerrainPolygon>& getHoles() const { return mHoles; }
    void setHoles(std::vector<TerrainPolygon> holes) { mHoles = std::move(holes); }
    void clear();

    // The vertices of the polyline at z 0, its arcs cut into straight pieces
    // by the polyline's conversion with the three numbers (the angle step,
    // the chord length, the longest piece); each further loop of an outer
    // polyline becomes a hole. Nothing for a polyline without edges.
    void buildFrom(const polyLine& line, double angleStep, double chordLength, double maxLength);
    // The points along the outline at most the spacing apart: every vertex
    // once, and each side longer than the spacing (the closing side of a
    // closed polygon too) cut into the fewest equal pieces that are not;
    // z runs straight along a side. The holes are not sampled.
    std::vector<Location3> sample(double spacing) const;
    // Inside the outline (even-odd) and inside none of its holes, each hole
    // tested the same way, so that a point in a hole is outside and a point
    // on an island in a hole inside.
    bool contains(const Location2& point) const;

    // The box of the outline's vertices (all zero without vertices).
    TerrainBox getBox() const;
    // The side of the outline the point lies on (1 where the cross product
    // of a segment and the point is positive) and how strongly the outline
    // separates it: 1 alongside a segment, fading beyond an open end over
    // the width; the nearest segment decides.
    void sideAndWeight(const Location2& point, double width, int& side, double& weight) const;
    void setClosed(bool closed) { mClosed = closed; }

    // Cuts every side (and the holes' sides) so that no step exceeds the
    // spacing; z runs straight along a side.
    void densify(double spacing);
    // Every vertex, the holes' too, at the height.
    void setHeight(double z);
    // Tags the outline and its holes.
    void setTagAll(int32_t tag);
    // Joins the other open polyline onto this one where an end of each has
    // the same x and y (exactly): after this one's last point, or before its
    // first, the other turned as needed; a polyline whose ends meet then is
    // closed (its repeated point dropped). False, nothing changed, when
    // either is closed or no ends meet.
    bool join(const TerrainPolygon& other);
    // On some side within 0.001 (the closing side only when closed).
    bool onBoundary(const Location3& point) const;
    // Inserts the points where the sides of the two polygons cross into
    // both (each point into a polygon only where it is not within 0.001 of
    // that side's ends), with the height of the side it lies on.
    void insertIntersections(TerrainPolygon& other);

    // Stored form: the closed byte, the tag, the counted vertices and the
    // counted holes (older streams: a byte after each vertex, no holes).
    // Reading replaces everything; damaged counts throw a stream error.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    int32_t getTag() const { return mTag; }
    void setTag(int32_t tag) { mTag = tag; }
    // The fewest bytes one stored polygon takes in a stream of the version.
    static size_t leastStoredSize(int32_t version);

private:
    // Flips inside for each side of this ring the ray to +x from the point
    // crosses.
    void crossRing(const Location2& point, bool& inside) const;

    std::vector<Location3> mVertices;
    bool mClosed = false;
    int32_t mTag = 0;
    std::vector<TerrainPolygon> mHoles;
};

// The same answers as TerrainPolygon::contains for many points: the sides
// of each ring are sorted into bands of y, so that a point meets only the
// sides of its band. Holds a copy of the polygon's points.
class TerrainPolygonIndex {
public:
    explicit TerrainPolygonIndex(const TerrainPolygon& polygon);
    bool contains(const Location2& point) const;

private:
    struct Side {
        double ax, ay, bx, by;
    };
    bool crossings(const Location2& point) const;

    double mLowY = 0.0;
    double mBandHeight = 0.0;
    std::vector<std::vector<Side>> mBands;
    bool mUsable = false;
    std::vector<TerrainPolygonIndex> mHoles;
};

// A terrain point in a stream: x, y, z (older streams: and a byte, skipped).
void readTerrainPoint(baseIOStream& stream, Location3& point);
void writeTerrainPoint(baseIOStream& stream, const Location3& point);
void readTerrainBox(baseIOStream& stream, TerrainBox& box);
void writeTerrainBox(baseIOStream& stream, const TerrainBox& box);

} // namespace TerrainSpace
