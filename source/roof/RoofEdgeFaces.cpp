// The faces along a roof plane's free edges: the fascia boards of its eaves
// and rakes, and the rims of its holes.
#include <array>
#include <cmath>

#include "cad/Line.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/roofEd.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using Vec = Roof::Normal;

double edgeVectorLength(const Vec& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The edge record of an edge line; null when it has none (no report: an
// edge without a record simply has no edge face).
const roofEd* recordOf(const Line& edge)
{
    return roofEd::of(edge.getUtility());
}

} // namespace

bool Roof::hasEdgeFace(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    const Line& line = getLine(edge);
    const roofEd* record = recordOf(line);
    if (record == nullptr || !(line.getLength() >= 0.01)) {
        return false;
    }
    const bool free = record->getFlag(roofEd::kFree) != 0 ||
                      ((mFlags & kNotUpdatedByDocument) == 0 && record->getJoinedPlane() == -1);
    // The corner pass links the ends of every pair of fascia edges that
    // meet, so a link at the end says nothing against the edge's face.
    return free && record->getFlag(roofEd::kNoEdgeFace) == 0 &&
           record->getFlag(roofEd::kWallSplit) == 0;
}

bool Roof::isEaveEdge(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    const Line& line = getLine(edge);
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return false;
    }
    const Location2 s = line.getStart();
    const Location2 e = line.getEndPoint(ENDV);
    const double dx = (e.x - s.x) / length;
    const double dy = (e.y - s.y) / length;
    const Surface surface = getSurface(0.0);
    // Rise per run along a plan direction.
    const auto slope = [&](double ux, double uy) {
        return (surface.heightAt(s.x + ux, s.y + uy) - surface.heightAt(s.x, s.y));
    };
    const double along = slope(dx, dy);
    const double rise = along * length;
    const double z = rise / std::sqrt(length * length + rise * rise);
    if (std::fabs(z) < 0.01 && std::fabs(along) < 0.05 && slope(dy, -dx) > 0.02) {
        return true;
    }
    if (getBaselineSlope() != 0.0) {
        const Vector2 b = getBaseline().getDirection(STARTV);
        return std::fabs(std::fabs(b.dx * dx + b.dy * dy) - 1.0) < 0.05;
    }
    return false;
}

std::array<Roof::Normal, 2> Roof::getEdgeEndVectors(int32_t edge) const
{
    std::array<Normal, 2> vectors{};
    if (edge < 0 || edge >= numEdges()) {
        return vectors;
    }
    const Line& line = getLine(edge);
    const Location2 s = line.getStart();
    const Location2 e = line.getEndPoint(ENDV);
    const Surface surface = getSurface(0.0);
    const Vec rise{e.x - s.x, e.y - s.y, surface.heightAt(e.x, e.y) - surface.heightAt(s.x, s.y)};
    const double riseLength = edgeVectorLength(rise);
    if (!(riseLength > 0.0)) {
        return vectors;
    }
    const Vec r{rise[0] / riseLength, rise[1] / riseLength, rise[2] / riseLength};
    const bool hole = isContained();
    const bool eave = !hole && isEaveEdge(edge);
    const double depth = hole ? getFramingSize(0, true) : getFramingSize(eave ? 6 : 5, true);
    // Plumb, square to the edge: straight down less its part along the edge.
    Vec plumb{-(-r[2]) * r[0], -(-r[2]) * r[1], -1.0 - (-r[2]) * r[2]};
    const double pl = edgeVectorLength(plumb);
    plumb = pl > 0.0 ? Vec{plumb[0] / pl, plumb[1] / pl, plumb[2] / pl} : Vec{0.0, 0.0, -1.0};
    // The depth is measured square to the plane: deeper plumb.
    double n = 1.0;
    if (hole || !eave) {
        n = surface.normal[2];
    } else {
        const double along = r[2] / std::max(std::hypot(r[0], r[1]), 1e-300);
        n = 1.0 / std::sqrt(along * along + 1.0);
    }
    const double reach = n != 0.0 ? depth / n : depth;
    const roofEd* record = recordOf(line);
    for (int end = 0; end < 2; ++end) {
        const double cut = record != nullptr ? record->getCut(end) : roofEd::kNoCut;
        if (cut == roofEd::kNoCut) {
            vectors[size_t(end)] = {plumb[0] * reach, plumb[1] * reach, plumb[2] * reach};
            continue;
        }
        // A cut end leans along the edge by the cut value, as deep.
        const Vec lean{plumb[0] + cut * r[0], plumb[1] + cut * r[1], plumb[2] + cut * r[2]};
        const double scale = depth;
        vectors[size_t(end)] = {lean[0] * scale, lean[1] * scale, lean[2] * scale};
    }
    return vectors;
}

int32_t Roof::buildEdgeFaces(plan3D& model)
{
    if (isTrussBasePlane() || (isCeilingPlane() && !isContained())) {
        return 0;
    }
    const double half = 0.5 * gRoundUnitsPerInch;
    const int32_t kind = isContained() ? kFaceKindCeiling : kFaceKindFascia;
    const int16_t material = getSlotMaterialNumber(getPlanDefaults(), isContained() ? 7 : 5, true);
    int32_t built = 0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!hasEdgeFace(i)) {
            continue;
        }
        const Line& line = getLine(i);
        const Location2 s = line.getStart();
        const Location2 e = line.getEndPoint(ENDV);
        const std::array<Normal, 2> ends = getEdgeEndVectors(i);
        const double zs = getHeightAt(s.x, s.y, kReferenceSurface) + half;
        const double ze = getHeightAt(e.x, e.y, kReferenceSurface) + half;
        const Location3 corners[4] = {
            {e.x, e.y, ze},
            {s.x, s.y, zs},
            {s.x + ends[0][0], s.y + ends[0][1], zs + ends[0][2] - half},
            {e.x + ends[1][0], e.y + ends[1][1], ze + ends[1][2] - half},
        };
        Face* face = model.addPolygonFace(corners, nullptr, 4, false, -1, kind, 0, this, false);
        if (face != nullptr) {
            face->mMaterialIndex = material;
            ++built;
        }
    }
    return built;
}
