/*
 * Turns one polygon into begin, vertex and end calls on a sink, either whole or as triangles.
 * emitPolygon picks the route: a concave polygon asked for whole is cut into ears in its own
 * plane, three or four vertices go straight to the subdivider, and longer polygons are first cut
 * by OglPolyDef in the texture plane. Ears go out as cut, while OglPolyDef hands its triangles to
 * drawSubdividedTriangle, which halves long edges by recursion. Only emitPolygon opens and closes
 * the primitive, so the other draw functions need a primitive of triangles already begun.
 */
#include "view3d/RenderTriangulation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>
#include <cmath>

#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"

namespace {

// Compared with edge lengths in the vertices' own units and also with extents in texture
// coordinates, so a change moves both tests.
constexpr float kShortestTriangleEdge = 0.0001f;
// Bounds the recursion: a triangle nested deeper than this is sent as it is, however long its
// edges.
constexpr int32_t kDeepestSubdivision = 750;

// The subdivided emissions running now.
int32_t gSubdivisionDepth = 0;

// Reports a broken condition but does not stop the work: the caller carries on after it, so code
// behind a check must still cope with the bad value.
void triangulationCheck(bool holds, int line, const char* expression)
{
    if (!holds && getMessagingSystem().assertionFailed("OglPolyDef", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

// Tied to scope so that each return of drawSubdividedTriangle, early ones included, lowers the
// depth again. The counter is a plain global without a lock, so emissions must run on one thread
// at a time.
struct DepthCount {
    DepthCount() { ++gSubdivisionDepth; }
    ~DepthCount() { --gSubdivisionDepth; }
};

struct PlanePoint {
    float u = 0.0f;
    float v = 0.0f;
};

PlanePoint texturePlaneOf(const RenderVertex& vertex)
{
    const float* uv = vertex.texCoords();
    return {uv[0], uv[1]};
}

// Projects p - s on the edge's left-hand normal. For the edge (0,0) to (1,0) the normal is (0,1),
// so (0,1) gives 1 and is left. A point on the line gives 0 and is not left; nor is any point left
// of an edge without length.
bool isLeftOfEdge(PlanePoint p, PlanePoint s, PlanePoint e)
{
    const float du = e.u - s.u;
    const float dv = e.v - s.v;
    const float length = std::hypot(du, dv);
    if (length == 0.0f) {
        return false;
    }
    const float nu = -dv / length;
    const float nv = du / length;
    return (p.u - s.u) * nu + (p.v - s.v) * nv > 0.0f;
}

// Walks the edges backwards (a to c, c to b, b to a), so inside means left of none of them; a, b,
// c must therefore run counter-clockwise in (u, v). With (0,0), (1,0), (0,1) the point (0.25,0.25)
// is right of all three edges and counts as inside. Points on an edge count too.
bool isPointInTriangle(PlanePoint p, PlanePoint a, PlanePoint b, PlanePoint c)
{
    const float minU = std::min({a.u, b.u, c.u});
    const float maxU = std::max({a.u, b.u, c.u});
    const float minV = std::min({a.v, b.v, c.v});
    const float maxV = std::max({a.v, b.v, c.v});
    if (p.u < minU || p.u > maxU || p.v < minV || p.v > maxV) {
        return false;
    }
    // The box test above is more than a shortcut: an edge without length rejects nothing here, so
    // for a collapsed triangle the box is what keeps distant points out.
    return !isLeftOfEdge(p, a, c) && !isLeftOfEdge(p, c, b) && !isLeftOfEdge(p, b, a);
}

int32_t nextRingPosition(int32_t count, int32_t position)
{
    if (count < 3 || position < 0) {
        return -1;
    }
    return position + 1 == count ? 0 : position + 1;
}

// The triangulation of one polygon on rings of vertex numbers.
class OglPolyDef {
public:
    OglPolyDef(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices, int32_t count)
        : mSink(sink), mSettings(settings), mVertices(vertices), mMaxCount(count)
    {
        triangulationCheck(count > 3, 88, "max_count > 3");
    }

    // The ring holds numbers into mVertices, not copies, and cutting only shortens it. Each
    // successful cutStep lowers count by one or, after a split, sets it to 0, so the loop ends.
    // Fewer than three vertices succeed with no triangles.
    bool triangulate()
    {
        std::vector<int32_t> ring(static_cast<size_t>(std::max(mMaxCount, 0)));
        for (int32_t i = 0; i < mMaxCount; ++i) {
            ring[static_cast<size_t>(i)] = i;
        }
        int32_t count = mMaxCount;
        bool ok = true;
        if (count >= 3) {
            while (ok && count > 2) {
                ok = cutStep(ring, count);
            }
        }
        return ok;
    }

    // Counts the triangles cut off, not the pieces that subdivision makes of them: one cut
    // triangle halved into three adds 1.
    int32_t triangleCount = 0;

private:
    PlanePoint at(const std::vector<int32_t>& ring, int32_t position) const
    {
        return texturePlaneOf(mVertices[ring[static_cast<size_t>(position)]]);
    }

    // The vertex with the smallest u lies on the polygon's outer boundary, so its corner is not a
    // notch and can be tried as a triangle. Of equal ones the first position wins.
    int32_t lowestPoint(const std::vector<int32_t>& ring, int32_t count) const
    {
        int32_t lowest = 0;
        for (int32_t i = 1; i < count; ++i) {
            if (at(ring, i).u < at(ring, lowest).u) {
                lowest = i;
            }
        }
        return lowest;
    }

    // False when the corner is flat along u or v, which would give a triangle without area in the
    // texture plane.
    bool isOpenTriangle(const std::vector<int32_t>& ring, int32_t a, int32_t b, int32_t c) const
    {
        const PlanePoint p = at(ring, a);
        const PlanePoint q = at(ring, b);
        const PlanePoint r = at(ring, c);
        return std::max({p.u, q.u, r.u}) - std::min({p.u, q.u, r.u}) >= kShortestTriangleEdge &&
               std::max({p.v, q.v, r.v}) - std::min({p.v, q.v, r.v}) >= kShortestTriangleEdge;
    }

    // Of the vertices inside the corner triangle, takes the one with the smallest u, the nearest
    // to self along u, as the other end of the dividing line. Returns -1 when the corner is free
    // to cut.
    int32_t findInsidePoint(const std::vector<int32_t>& ring, int32_t count, int32_t previous, int32_t self,
                            int32_t next) const
    {
        if (count < 4) {
            return -1;
        }
        const PlanePoint a = at(ring, previous);
        const PlanePoint b = at(ring, self);
        const PlanePoint c = at(ring, next);
        int32_t found = -1;
        for (int32_t i = 0; i < count; ++i) {
            if (i == previous || i == self || i == next) {
                continue;
            }
            const PlanePoint p = at(ring, i);
            if (isPointInTriangle(p, a, b, c) && (found < 0 || p.u < at(ring, found).u)) {
                found = i;
            }
        }
        return found;
    }

    static void removePoint(int32_t position, std::vector<int32_t>& ring, int32_t& count)
    {
        for (int32_t i = position; i + 1 < count; ++i) {
            ring[static_cast<size_t>(i)] = ring[static_cast<size_t>(i + 1)];
        }
        ring[static_cast<size_t>(count - 1)] = -1;
        --count;
    }

    // Takes the corner c, b, a (previous, lowest, next). If another vertex lies inside it, cutting
    // would cover area outside the polygon, so the ring is split from b to that vertex instead. A
    // flat corner sends nothing, but its vertex is still removed, or the next step would find the
    // same corner again.
    bool cutStep(std::vector<int32_t>& ring, int32_t& count)
    {
        if (count <= 2) {
            return false;
        }
        const int32_t b = lowestPoint(ring, count);
        const int32_t c = b == 0 ? count - 1 : b - 1;
        const int32_t a = nextRingPosition(count, b);
        if (a < 0 || a >= count || c < 0 || c >= count) {
            return false;
        }
        if (isOpenTriangle(ring, c, b, a)) {
            const int32_t d = findInsidePoint(ring, count, c, b, a);
            if (d >= 0) {
                return split(ring, count, b, d);
            }
            ++triangleCount;
            drawSubdividedTriangle(mSink, mSettings, mVertices[ring[static_cast<size_t>(c)]],
                                   mVertices[ring[static_cast<size_t>(b)]], mVertices[ring[static_cast<size_t>(a)]]);
        }
        removePoint(b, ring, count);
        return true;
    }

    bool split(std::vector<int32_t>& ring, int32_t& count, int32_t self, int32_t other)
    {
        triangulationCheck(count > 3, 181, "count > 3");
        triangulationCheck(self >= 0 && self < count, 182, "this_point >= 0 && this_point < count");
        triangulationCheck(other >= 0 && other < count, 183, "other_point >= 0 && other_point < count");
        // Copies the ring from one position to the other, both included, wrapping at the end, and
        // pads with -1 to the old size. With count 6, self 1 and other 4, the parts are positions
        // 1, 2, 3, 4 and 4, 5, 0, 1: both keep the two ends of the dividing line.
        const auto ringFrom = [&](int32_t from, int32_t to) {
            std::vector<int32_t> part;
            part.reserve(static_cast<size_t>(count));
            for (int32_t i = from; i != to; i = i + 1 == count ? 0 : i + 1) {
                part.push_back(ring[static_cast<size_t>(i)]);
            }
            part.push_back(ring[static_cast<size_t>(to)]);
            part.resize(static_cast<size_t>(count), -1);
            return part;
        };
        std::vector<int32_t> first = ringFrom(self, other);
        std::vector<int32_t> second = ringFrom(other, self);
        const auto countOf = [](const std::vector<int32_t>& part) {
            return static_cast<int32_t>(std::count_if(part.begin(), part.end(), [](int32_t v) { return v >= 0; }));
        };
        bool ok = true;
        // Both parts are cut to the end here, through cutStep, which may split them again. A
        // failure in the first part does not keep the second from being cut.
        for (std::vector<int32_t>* part : {&first, &second}) {
            int32_t partCount = countOf(*part);
            bool stepOk = true;
            while (partCount > 2 && stepOk) {
                stepOk = cutStep(*part, partCount);
            }
            ok = ok && stepOk;
        }
        // Nothing of the caller's ring is left to cut; a zero count ends the loop that called
        // cutStep.
        count = 0;
        return ok;
    }

    RenderVertexSink& mSink;
    const TriangleSettings& mSettings;
    const RenderVertex* mVertices;
    int32_t mMaxCount;
};

void sendVertices(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex& p,
                  const RenderVertex& q, const RenderVertex& r)
{
    for (const RenderVertex* vertex : {&p, &q, &r}) {
        sink.vertex(*vertex, settings.texCoords);
    }
}

} // namespace

// Each halving passes on triangles that turn the same way as P, Q, R, so the facing is kept. The
// result adds up the pieces sent, and pieces with an edge that is too short add 0.
uint32_t drawSubdividedTriangle(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex& p,
                                const RenderVertex& q, const RenderVertex& r)
{
    const DepthCount depth;
    const bool mayShare = gSubdivisionDepth <= kDeepestSubdivision;
    const float d = RenderVertex::distance(p, q);
    const float f = RenderVertex::distance(q, r);
    const float g = RenderVertex::distance(r, p);
    if (d < kShortestTriangleEdge || f < kShortestTriangleEdge || g < kShortestTriangleEdge) {
        return 0;
    }
    // The limit is in document units and never under six inches: a setting of 2 acts as 6, and the
    // default 60 with a unitInch of 25.4 gives 1524.
    const auto inch = static_cast<float>(settings.unitInch);
    float limit = settings.maxTriangleSize * inch;
    if (limit < 6.0f * inch) {
        limit = 6.0f * inch;
    }
    if (mayShare) {
        // With limit 60 and edges d 100, f 80, g 50, the 100 edge is halved first. One half has
        // edges 50, 44.2 and 50 and is sent; the other still has the 80 edge, is halved once more,
        // and the call returns 3.
        if (d > limit && d >= f && f >= g) {
            const RenderVertex m(p, q);
            return drawSubdividedTriangle(sink, settings, p, m, r) + drawSubdividedTriangle(sink, settings, r, m, q);
        }
        if (f > limit && f >= g) {
            const RenderVertex m(q, r);
            return drawSubdividedTriangle(sink, settings, q, m, p) + drawSubdividedTriangle(sink, settings, p, m, r);
        }
        if (g > limit) {
            const RenderVertex m(r, p);
            return drawSubdividedTriangle(sink, settings, r, m, q) + drawSubdividedTriangle(sink, settings, q, m, p);
        }
    }
    sendVertices(sink, settings, p, q, r);
    return 1;
}

uint32_t drawSubdividedQuad(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices)
{
    return drawSubdividedTriangle(sink, settings, vertices[0], vertices[1], vertices[2]) +
           drawSubdividedTriangle(sink, settings, vertices[2], vertices[3], vertices[0]);
}

// Triangles cut before a failed step have already gone to the sink, although the result is then 0.
int32_t drawTriangulated(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices,
                         int32_t count)
{
    OglPolyDef polygon(sink, settings, vertices, count);
    return polygon.triangulate() ? polygon.triangleCount : 0;
}

namespace {

// The polygon's corners in its own plane: the coordinates left when the
// axis its normal leans on most is dropped, turned so that they run
// counter-clockwise.
std::vector<std::array<double, 2>> polygonInItsPlane(const RenderVertex* vertices, int32_t n)
{
    // Sums over all edges instead of taking one corner, so straight corners and notches do not
    // upset the normal. A counter-clockwise unit square in x and y gives 2 along z, twice its
    // area.
    double normal[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < n; ++i) {
        const float* p = vertices[i].position;
        const float* q = vertices[(i + 1) % n].position;
        normal[0] += (double(p[1]) - q[1]) * (double(p[2]) + q[2]);
        normal[1] += (double(p[2]) - q[2]) * (double(p[0]) + q[0]);
        normal[2] += (double(p[0]) - q[0]) * (double(p[1]) + q[1]);
    }
    int drop = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(normal[k]) > std::fabs(normal[drop])) {
            drop = k;
        }
    }
    // The normal's component along the dropped axis is twice the area
    // the corners turn round in the plane of the next two axes.
    const int first = (drop + 1) % 3;
    const int second = (drop + 2) % 3;
    // Swapping the two axes mirrors the points, which turns a clockwise outline counter-clockwise;
    // the ear tests below rely on that order.
    const bool flip = normal[drop] < 0.0;
    std::vector<std::array<double, 2>> points;
    points.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const float* p = vertices[i].position;
        points.push_back({double(p[flip ? second : first]), double(p[flip ? first : second])});
    }
    return points;
}

// Twice the signed area of a, b, c: (0,0), (1,0), (1,1) gives 1, a left turn. A negative value at
// a corner of a counter-clockwise polygon marks a notch.
double planeCornerTurn(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c)
{
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a vertex that merely
// touches an ear blocks it.
bool insideTriangle(const std::array<double, 2>& p, const std::array<double, 2>& a, const std::array<double, 2>& b,
                    const std::array<double, 2>& c)
{
    return planeCornerTurn(a, b, p) >= 0.0 && planeCornerTurn(b, c, p) >= 0.0 && planeCornerTurn(c, a, p) >= 0.0;
}

// The triangles of a polygon that turns the wrong way at some corner, cut
// off ear by ear; empty for a convex polygon (which one polygon draws
// right) and when no ear is left to cut.
std::vector<std::array<int32_t, 3>> concavePolygonTriangles(const RenderVertex* vertices, int32_t n)
{
    std::vector<std::array<int32_t, 3>> triangles;
    const std::vector<std::array<double, 2>> points = polygonInItsPlane(vertices, n);
    // The largest absolute coordinate, squared below because a turn is an area: coordinates up to
    // 100 give a tolerance of 0.00001.
    double size = 0.0;
    for (const std::array<double, 2>& p : points) {
        size = std::max({size, std::fabs(p[0]), std::fabs(p[1])});
    }
    // Turns this small relative to the polygon's size are straight on.
    const double straight = 1e-9 * std::max(size * size, 1e-12);
    bool concave = false;
    for (int32_t i = 0; i < n && !concave; ++i) {
        concave = planeCornerTurn(points[size_t((i + n - 1) % n)], points[size_t(i)], points[size_t((i + 1) % n)]) < -straight;
    }
    if (!concave) {
        return triangles;
    }
    std::vector<int32_t> ring(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ring[size_t(i)] = i;
    }
    // Example in plane coordinates: (0,0), (4,0), (4,4), (3,1) has a notch at vertex 3. Corner 0
    // is free, so 3, 0, 1 is cut off, and the remaining ring gives 1, 2, 3.
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            const int32_t a = ring[(i + m - 1) % m];
            const int32_t b = ring[i];
            const int32_t c = ring[(i + 1) % m];
            const double turn = planeCornerTurn(points[size_t(a)], points[size_t(b)], points[size_t(c)]);
            if (turn < -straight) {
                continue;
            }
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                const int32_t p = ring[k];
                if (p == a || p == b || p == c) {
                    continue;
                }
                empty = !insideTriangle(points[size_t(p)], points[size_t(a)], points[size_t(b)], points[size_t(c)]);
            }
            if (!empty) {
                continue;
            }
            // A corner straight on leaves a triangle of no area: it is only
            // taken out of the ring.
            if (turn > straight) {
                triangles.push_back({a, b, c});
            }
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            // Ends the search, since m and i no longer fit the shortened ring; the next round
            // starts again at its first corner.
            cut = true;
        }
        if (!cut) {
            // Drops the ears already found, so the caller never gets part of a polygon and sends
            // it whole instead.
            return {};
        }
    }
    if (planeCornerTurn(points[size_t(ring[0])], points[size_t(ring[1])], points[size_t(ring[2])]) > straight) {
        triangles.push_back({ring[0], ring[1], ring[2]});
    }
    return triangles;
}

} // namespace

bool emitPolygon(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices, int32_t n,
                 bool triangulate, uint32_t* count)
{
    // Set before any return, so the caller reads 0 for a polygon with fewer than three vertices,
    // for which the sink is not called at all.
    if (count != nullptr) {
        *count = 0;
    }
    if (n < 3) {
        return false;
    }
    // One polygon is filled as a fan from its first corner, which covers
    // the notches of a concave one (a wall face round a door that reaches
    // its bottom): such a polygon goes as the triangles of its own area.
    if (!triangulate && n > 3 && !settings.wireFrame) {
        const std::vector<std::array<int32_t, 3>> triangles = concavePolygonTriangles(vertices, n);
        if (!triangles.empty()) {
            // These triangles are not subdivided, because the caller asked for no triangulation;
            // the count is then the number of ears, not 1.
            sink.begin(true);
            for (const std::array<int32_t, 3>& t : triangles) {
                sendVertices(sink, settings, vertices[t[0]], vertices[t[1]], vertices[t[2]]);
            }
            sink.end();
            if (count != nullptr) {
                *count = uint32_t(triangles.size());
            }
            return true;
        }
    }
    sink.begin(triangulate || n < 4);
    uint32_t sent = 0;
    if (!triangulate) {
        // In wire frame the sink still gets begin and end, and the polygon counts as 1, though no
        // vertex is sent.
        if (!settings.wireFrame) {
            for (int32_t i = 0; i < n; ++i) {
                sink.vertex(vertices[i], settings.texCoords);
            }
        }
        sent = 1;
    } else if (n == 3) {
        sent = drawSubdividedTriangle(sink, settings, vertices[0], vertices[1], vertices[2]);
    } else if (n == 4) {
        sent = drawSubdividedQuad(sink, settings, vertices);
    } else {
        sent = static_cast<uint32_t>(std::max(drawTriangulated(sink, settings, vertices, n), 0));
    }
    sink.end();
    if (count != nullptr) {
        *count = sent;
    }
    // False also when all the triangles were degenerate; begin and end have been called by then.
    return sent != 0;
}
