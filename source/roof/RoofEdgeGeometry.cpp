// The 3D segments of roof plane edges and the small vector arithmetic the
// edge analysis, the corner cuts and the gutter build share.
#include "roof/RoofEdgeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeAnalysis.h"

namespace roof_edges {

double unitScale()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

double loopTurnArea(const polyLineS& loop)
{
    double sum = 0.0;
    for (const Line* edge : loop.getEdges()) {
        const Location2 s = edge->getStart();
        const Location2 e = edge->getEndPoint(ENDV);
        sum += s.x * e.y - e.x * s.y;
    }
    return sum;
}

Segment3 lineSegment3(const PlaneHeights& heights, const Line& line)
{
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    const double za = heights.at(a.x, a.y);
    const double zb = heights.at(b.x, b.y);
    return {{a.x, a.y, za}, {b.x - a.x, b.y - a.y, zb - za}};
}

Segment3 lineSegment3(const Roof& plane, const Line& line)
{
    return lineSegment3(PlaneHeights(plane, Roof::kReferenceSurface), line);
}

Segment3 edgeSegment3(const Roof& plane, int32_t edge)
{
    if (edge < 0 || edge >= plane.numEdges()) {
        return {};
    }
    return lineSegment3(plane, plane.getLine(edge));
}

Vec3 upNormal(const Roof& plane)
{
    const Roof::Normal& n = plane.getNormal();
    Vec3 u = vecUnit({n[0], n[1], n[2]});
    return u[2] < 0.0 ? vecScaled(u, -1.0) : u;
}

double signedOverlap(const Segment3& a, const Segment3& b)
{
    const double length = a.length();
    if (!(length > 0.0)) {
        return 0.0;
    }
    const Vec3 d = vecScaled(a.vector, 1.0 / length);
    const double t1 = vecDot(vecMinus(b.start, a.start), d);
    const double t2 = vecDot(vecMinus(b.end(), a.start), d);
    return std::min(length, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2));
}

picture* homePicture(Document& document, const Roof& plane, int32_t* index)
{
    const Roof* outer = &plane;
    if (plane.isContained()) {
        if (const auto* container = quickCast<const Roof>(plane.getContainer())) {
            outer = container;
        }
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        picture& objects = floorPlan->getPicture();
        for (int32_t i = 0; i < objects.getObjectList().size(); ++i) {
            if (objects.getObjectList().getAt(i) == outer) {
                if (index != nullptr) {
                    *index = i;
                }
                return &objects;
            }
        }
    }
    if (index != nullptr) {
        *index = -1;
    }
    return nullptr;
}

namespace {

// The number of the grid cell holding a coordinate; far coordinates share
// the outermost cells (the distance test that follows sorts them out). The
// cells' borders lie off the round numbers plans are drawn in, so that a
// corner's reach most often stays in one cell.
int64_t reg_cell(double v, double size)
{
    return int64_t(std::clamp(std::floor(v / size + 0.37), -1e15, 1e15));
}

uint64_t reg_cellKey(int64_t x, int64_t y, int64_t z)
{
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ULL;
    h ^= uint64_t(y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
    h ^= uint64_t(z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    return h;
}

} // namespace

std::vector<EdgeMeeting> meetingEnds(const std::vector<Segment3>& edges, double within)
{
    std::vector<EdgeMeeting> meetings;
    if (!(within >= 0.0)) {
        return meetings;
    }
    // The edges' ends in grid cells a few times the distance wide: the start
    // of an edge can only meet the ends in the cells its reach touches, most
    // often one. Cells whose numbers share a key are told apart by the
    // distance test.
    const double size = within > 0.0 ? 8.0 * within : 1.0;
    const auto usable = [](const Vec3& p) {
        return !std::isnan(p[0]) && !std::isnan(p[1]) && !std::isnan(p[2]);
    };
    // The ends by bucket of their cells' keys (counted, then filled in
    // increasing order); a start looks in the buckets of the cells its
    // reach touches, each once.
    size_t buckets = 1;
    while (buckets < 2 * edges.size() + 2) {
        buckets *= 2;
    }
    const auto bucketOf = [buckets](uint64_t key) { return size_t(key & (buckets - 1)); };
    std::vector<uint32_t> starts(buckets + 1, 0);
    std::vector<size_t> endBucket(edges.size(), SIZE_MAX);
    for (size_t j = 0; j < edges.size(); ++j) {
        const Vec3 e = edges[j].end();
        if (usable(e)) {
            endBucket[j] = bucketOf(reg_cellKey(reg_cell(e[0], size), reg_cell(e[1], size), reg_cell(e[2], size)));
            ++starts[endBucket[j] + 1];
        }
    }
    for (size_t b = 1; b < starts.size(); ++b) {
        starts[b] += starts[b - 1];
    }
    std::vector<uint32_t> listed(starts.back());
    {
        std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
        for (size_t j = 0; j < edges.size(); ++j) {
            if (endBucket[j] != SIZE_MAX) {
                listed[fill[endBucket[j]]++] = uint32_t(j);
            }
        }
    }
    std::vector<size_t> looked;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Vec3& a = edges[i].start;
        if (!usable(a)) {
            continue;
        }
        int64_t lo[3];
        int64_t hi[3];
        for (int c = 0; c < 3; ++c) {
            lo[c] = reg_cell(a[c] - within, size);
            hi[c] = reg_cell(a[c] + within, size);
        }
        looked.clear();
        for (int64_t x = lo[0]; x <= hi[0]; ++x) {
            for (int64_t y = lo[1]; y <= hi[1]; ++y) {
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    const size_t bucket = bucketOf(reg_cellKey(x, y, z));
                    if (std::find(looked.begin(), looked.end(), bucket) == looked.end()) {
                        looked.push_back(bucket);
                    }
                }
            }
        }
        for (const size_t bucket : looked) {
            for (uint32_t at = starts[bucket]; at < starts[bucket + 1]; ++at) {
                const size_t j = listed[at];
                if (j == i || !(vecNorm(vecMinus(a, edges[j].end())) <= within)) {
                    continue;
                }
                // The start of the later edge on the end of the earlier one
                // is a meeting at the earlier edge's end.
                meetings.push_back(i < j ? EdgeMeeting{i, j, 0} : EdgeMeeting{j, i, 1});
            }
        }
    }
    std::sort(meetings.begin(), meetings.end(), [](const EdgeMeeting& p, const EdgeMeeting& q) {
        return p.m != q.m ? p.m < q.m : p.n != q.n ? p.n < q.n : p.k < q.k;
    });
    return meetings;
}

Roof* ownerPlane(const Line& line)
{
    return quickCast<Roof>(line.getOwnerPolyLine());
}

} // namespace roof_edges
