// The stored forms of the terrain geometry: points, boxes, polygons with
// their holes, and the surface mesh with its triangles and neighbours.
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// A triangle written with two equal corners.
constexpr long long kTriangleCornersEqual = 314010025;

size_t terrainPointSize(int32_t version)
{
    // Three doubles make 24 bytes; older files add one byte of padding, which readTerrainPoint()
    // skips.
    return version < kVersionTerrainPointUnpadded ? 25 : 24;
}

// Polygons nest through their holes; deeper data is taken as damaged.
constexpr int kMostHoleDepth = 64;

void readPolygonAt(baseIOStream& stream, TerrainPolygon& polygon, int depth)
{
    // The outermost polygon has depth 0, so 64 levels of holes pass and the next one throws. This
    // bounds the recursion on damaged data.
    if (depth > kMostHoleDepth) {
        throw baseIOStream::exception(baseIOStream::kBadData, "Terrain polygons are nested too deeply.");
    }
    polygon.clear();
    polygon.setClosed(stream.readUInt8() != 0);
    polygon.setTag(stream.readInt32());
    const int32_t count = stream.readInt32();
    // The count comes from the file, so it is checked before it sizes the vector; the cast below
    // needs it not to be negative.
    stream.checkCount(count, terrainPointSize(stream.getVersion()));
    std::vector<Location3>& vertices = polygon.getVertices();
    vertices.resize(size_t(count));
    for (Location3& vertex : vertices) {
        readTerrainPoint(stream, vertex);
    }
    if (stream.getVersion() >= kVersionTerrainPolygonHoles) {
        const int32_t holes = stream.readInt32();
        stream.checkCount(holes, TerrainPolygon::leastStoredSize(stream.getVersion()));
        // Holes are read into a list of their own and handed over only when all of them have been
        // read.
        std::vector<TerrainPolygon> read(static_cast<size_t>(holes));
        for (TerrainPolygon& hole : read) {
            readPolygonAt(stream, hole, depth + 1);
        }
        polygon.setHoles(std::move(read));
    }
}

} // namespace

void readTerrainPoint(baseIOStream& stream, Location3& point)
{
    point.read(stream);
    if (stream.getVersion() < kVersionTerrainPointUnpadded) {
        // Without taking the padding byte, every value after the point would be read one byte off.
        stream.readUInt8();
    }
}

void writeTerrainPoint(baseIOStream& stream, const Location3& point)
{
    point.write(stream);
}

// The first corner is the box's left x, top y and lower z, the second its
// right x, bottom y and upper z.
void readTerrainBox(baseIOStream& stream, TerrainBox& box)
{
    Location3 first;
    Location3 second;
    readTerrainPoint(stream, first);
    readTerrainPoint(stream, second);
    // The y values cross over: a box with x 0 to 10, y 0 to 5 and z 1 to 2 is stored as (0, 5, 1)
    // and (10, 0, 2).
    box.xFrom = first.x;
    box.yTo = first.y;
    box.zFrom = first.z;
    box.xTo = second.x;
    box.yFrom = second.y;
    box.zTo = second.z;
    box.word = stream.readUInt32();
}

void writeTerrainBox(baseIOStream& stream, const TerrainBox& box)
{
    writeTerrainPoint(stream, Location3(box.xFrom, box.yTo, box.zFrom));
    writeTerrainPoint(stream, Location3(box.xTo, box.yFrom, box.zTo));
    stream.writeUInt32(box.word);
}

size_t TerrainPolygon::leastStoredSize(int32_t version)
{
    // One byte for closed, four for the tag and four for the vertex count make 9; the hole count
    // adds 4. An empty polygon takes just that much.
    return version >= kVersionTerrainPolygonHoles ? 13 : 9;
}

void TerrainPolygon::read(baseIOStream& stream)
{
    readPolygonAt(stream, *this, 0);
}

void TerrainPolygon::write(baseIOStream& stream) const
{
    stream.writeUInt8(mClosed ? 1 : 0);
    stream.writeInt32(mTag);
    stream.writeInt32(size());
    for (const Location3& vertex : mVertices) {
        writeTerrainPoint(stream, vertex);
    }
    // The hole count is written even when it is 0, since the reader of the current layout expects
    // it.
    stream.writeInt32(int32_t(mHoles.size()));
    for (const TerrainPolygon& hole : mHoles) {
        hole.write(stream);
    }
}

void TerrainSurface::read(baseIOStream& stream)
{
    clear();
    const int32_t version = stream.getVersion();
    // Data from before the perimeter was stored leaves it empty.
    mPerimeter.clear();
    if (version >= kVersionSurfacePerimeter) {
        mPerimeter.read(stream);
    }
    readTerrainBox(stream, mBounds);
    // Both trees need their root, made from the bounds just read, before anything is inserted.
    mPoints.createRoot(mBounds);
    mTriangles.createRoot(mBounds);

    const int32_t pointCount = stream.readInt32();
    stream.checkCount(pointCount, terrainPointSize(version));
    std::vector<Location3*> points;
    points.reserve(size_t(pointCount));
    for (int32_t i = 0; i < pointCount; ++i) {
        auto point = std::make_unique<Location3>();
        readTerrainPoint(stream, *point);
        // The first point sets both limits, so that no earlier value takes part in the comparison.
        if (i == 0) {
            mLowest = mHighest = point->z;
        } else {
            mLowest = std::min(mLowest, point->z);
            mHighest = std::max(mHighest, point->z);
        }
        // The tree takes over the point; this vector only keeps its address in stored order, so
        // that triangles can find their corners by index.
        points.push_back(point.get());
        mPoints.insert(point.release());
    }

    const bool storedCircle = version >= kVersionTerrainTriangleCircle;
    // Three corner indices, the flags and three neighbour indices take 26 bytes. A stored circle
    // adds its centre point and an 8-byte radius, 58 in all with unpadded points.
    const size_t triangleSize = 3 * 4 + 2 + (storedCircle ? terrainPointSize(version) + 8 : 0) + 3 * 4;
    const int32_t triangleCount = stream.readInt32();
    stream.checkCount(triangleCount, triangleSize);
    std::vector<TerrainTriangle*> triangles;
    triangles.reserve(size_t(triangleCount));
    for (int32_t i = 0; i < triangleCount; ++i) {
        auto triangle = std::make_unique<TerrainTriangle>();
        for (Location3*& vertex : triangle->vertices) {
            const int32_t index = stream.readInt32();
            if (index < 0 || index >= pointCount) {
                throw baseIOStream::exception(baseIOStream::kBadData,
                                              "A terrain surface triangle names a point that is not stored.");
            }
            vertex = points[size_t(index)];
        }
        triangle->flags = stream.readUInt16();
        if (storedCircle) {
            // The centre is stored as a whole point, whose z is not used.
            Location3 centre;
            readTerrainPoint(stream, centre);
            triangle->centreX = centre.x;
            triangle->centreY = centre.y;
            triangle->radius = stream.readDouble();
        } else {
            // Works the circle out from the corners, which are already set at this step.
            triangle->updateCircle();
        }
        triangles.push_back(triangle.get());
        mTriangles.insert(triangle.release());
    }
    // Neighbours are stored after all the triangles, because a triangle may name one that comes
    // later.
    for (TerrainTriangle* triangle : triangles) {
        for (TerrainTriangle*& neighbour : triangle->neighbours) {
            const int32_t index = stream.readInt32();
            neighbour = nullptr;
            // An index outside the list leaves the neighbour null and reading goes on, unlike a
            // bad corner index, which throws. write() stores -1 for no neighbour.
            if (index >= triangleCount) {
                VIX_ASSERT(index == -1);
            } else if (index >= 0) {
                neighbour = triangles[size_t(index)];
            }
        }
    }
}

void TerrainSurface::write(baseIOStream& stream) const
{
    mPerimeter.write(stream);
    writeTerrainBox(stream, mBounds);

    std::unordered_map<const Location3*, int32_t> pointIndex;
    stream.writeInt32(mPoints.getCount());
    TreeCursor<Location3> points{mPoints.getRootSlot()};
    for (const Location3* point = points.first(); point != nullptr; point = points.next()) {
        // A point's index is its place in the tree walk, starting at 0, and the points are written
        // in that same order.
        pointIndex.emplace(point, int32_t(pointIndex.size()));
        writeTerrainPoint(stream, *point);
    }

    // Fixes one order for both passes below, so that neighbour indices match the order in which
    // triangles are read back.
    std::vector<const TerrainTriangle*> order;
    std::unordered_map<const TerrainTriangle*, int32_t> triangleIndex;
    TreeCursor<TerrainTriangle> triangles{mTriangles.getRootSlot()};
    for (const TerrainTriangle* triangle = triangles.first(); triangle != nullptr; triangle = triangles.next()) {
        triangleIndex.emplace(triangle, int32_t(order.size()));
        order.push_back(triangle);
    }
    stream.writeInt32(int32_t(order.size()));
    for (const TerrainTriangle* triangle : order) {
        const Location3* const* v = triangle->vertices;
        // Compares addresses, not coordinates: two separate points at the same place pass. A
        // triangle with a shared corner is reported and still written.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
            reportInternalError(__FILE_NAME__, __LINE__, kTriangleCornersEqual);
        }
        for (const Location3* vertex : triangle->vertices) {
            const auto found = pointIndex.find(vertex);
            VIX_ASSERT(found != pointIndex.end());
            // A corner that is not among this surface's points is stored as -1, which read()
            // refuses with a stream error.
            stream.writeInt32(found != pointIndex.end() ? found->second : -1);
        }
        stream.writeUInt16(triangle->flags);
        writeTerrainPoint(stream, Location3(triangle->centreX, triangle->centreY, 0.0));
        stream.writeDouble(triangle->radius);
    }
    for (const TerrainTriangle* triangle : order) {
        for (const TerrainTriangle* neighbour : triangle->neighbours) {
            // A null neighbour and one outside this surface's tree are both stored as -1.
            const auto found = neighbour != nullptr ? triangleIndex.find(neighbour) : triangleIndex.end();
            stream.writeInt32(found != triangleIndex.end() ? found->second : -1);
        }
    }
}

} // namespace TerrainSpace
