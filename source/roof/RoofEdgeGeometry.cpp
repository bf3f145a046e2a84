// The 3D segments of roof plane edges and the small vector arithmetic the
// edge analysis, the corner cuts and the gutter build share.
#include "roof/RoofEdgeGeometry.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeAnalysis.h"

namespace roof_edges {

double Segment3::length() const
{
    return vecNorm(vector);
}

double vecDot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 vecCross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double vecNorm(const Vec3& a)
{
    return std::sqrt(vecDot(a, a));
}

Vec3 vecUnit(const Vec3& a)
{
    const double n = vecNorm(a);
    return n > 0.0 ? Vec3{a[0] / n, a[1] / n, a[2] / n} : Vec3{0.0, 0.0, 0.0};
}

Vec3 vecScaled(const Vec3& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}

Vec3 vecMinus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 vecPlus(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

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

Segment3 lineSegment3(const Roof& plane, const Line& line)
{
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    const double za = plane.getHeightAt(a.x, a.y, Roof::kReferenceSurface);
    const double zb = plane.getHeightAt(b.x, b.y, Roof::kReferenceSurface);
    return {{a.x, a.y, za}, {b.x - a.x, b.y - a.y, zb - za}};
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
        if (const auto* container = dynamic_cast<const Roof*>(plane.getContainer())) {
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

std::vector<EdgeMeeting> meetingEnds(const std::vector<Segment3>& edges, double within)
{
    // Only edges whose boxes come within the distance can meet.
    std::vector<std::pair<size_t, size_t>> near =
        nearEdgePairs(edges.size(), [&edges](size_t k) { return edges[k]; }, within);
    std::sort(near.begin(), near.end());
    std::vector<EdgeMeeting> meetings;
    for (const auto& [m, n] : near) {
        for (int k = 0; k < 2; ++k) {
            const Vec3 a = k == 0 ? edges[m].start : edges[m].end();
            const Vec3 b = k == 0 ? edges[n].end() : edges[n].start;
            if (vecNorm(vecMinus(a, b)) <= within) {
                meetings.push_back({m, n, k});
            }
        }
    }
    return meetings;
}

Roof* ownerPlane(const Line& line)
{
    return dynamic_cast<Roof*>(line.getOwnerPolyLine());
}

} // namespace roof_edges
