#include "roof/RoofTrimBuilder.h"

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "foundation/Vector3.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofLayer.h"
#include "roof/roofEd.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr int16_t kTrimNoMaterial = static_cast<int16_t>(0x8000);
// The plane's "Fascia", "Ceiling" material slots.
constexpr int32_t kTrimFasciaSlot = 5;
constexpr int32_t kTrimCeilingSlot = 6;

Location3 trim_moved(const Location3& p, const Roof::Normal& v, double by)
{
    return {p.x + by * v[0], p.y + by * v[1], p.z + by * v[2]};
}

// Where the line from p along v meets the plane surface, as a multiple of
// v; whether it meets it at all.
bool trim_meeting(const Roof::Surface& surface, const Location3& p, const Roof::Normal& v, double& t)
{
    const double h0 = surface.heightAt(p.x, p.y) - p.z;
    const double h1 = surface.heightAt(p.x + v[0], p.y + v[1]) - (p.z + v[2]);
    const double slope = h1 - h0;
    if (!(std::fabs(slope) > 1e-12)) {
        return false;
    }
    t = -h0 / slope;
    return std::isfinite(t);
}

// Files one face of a board turned to look along the direction.
int32_t trim_addFacing(plan3D& model, Roof& plane, const std::vector<Location3>& corners, const Location3& outward,
                       int32_t kind, int16_t material)
{
    const Vector3 normal = polygonNormal(corners.data(), corners.size());
    const bool reversed = normal.dx * outward.x + normal.dy * outward.y + normal.dz * outward.z < 0.0;
    Face* face = model.addPolygonFace(corners.data(), nullptr, static_cast<int32_t>(corners.size()), reversed, -1,
                                      kind, 0, &plane, false);
    if (face == nullptr) {
        return 0;
    }
    face->mMaterialIndex = material;
    return 1;
}

} // namespace

int16_t RoofTrimBuilder::getTrimMaterial(bool contained) const
{
    if (mRoof.getDocumentOfPlane() == nullptr) {
        return kTrimNoMaterial;
    }
    return mRoof.getSlotMaterialNumber(mRoof.getPlanDefaults(), contained ? kTrimCeilingSlot : kTrimFasciaSlot, true);
}

double RoofTrimBuilder::getLayerTopOffset() const
{
    for (const RoofLayer& layer : mRoof.getLayers()) {
        if (layer.getKind() != RoofLayer::kCovering) {
            return layer.getOffset(true);
        }
    }
    return 0.0;
}

Roof::Surface RoofTrimBuilder::getLayerTopSurface() const { return mRoof.getSurface(getLayerTopOffset()); }

std::array<RoofTrimBuilder::EndLine, 2> RoofTrimBuilder::getEdgeEndLines(int32_t edge) const
{
    std::array<EndLine, 2> lines{};
    if (edge < 0 || edge >= mRoof.numEdges()) {
        return lines;
    }
    const Line& line = mRoof.getLine(edge);
    const std::array<Roof::Normal, 2> vectors = mRoof.getEdgeEndVectors(edge);
    const Roof::Surface reference = mRoof.getSurface(0.0);
    const Roof::Surface top = getLayerTopSurface();
    const Location2 ends[2] = {line.getStart(), line.getEndPoint(ENDV)};
    for (size_t k = 0; k < 2; ++k) {
        EndLine& endLine = lines[k];
        endLine.vector = vectors[k];
        endLine.start = {ends[k].x, ends[k].y, reference.heightAt(ends[k].x, ends[k].y)};
        double t = 0.0;
        if (trim_meeting(top, endLine.start, endLine.vector, t)) {
            endLine.start = trim_moved(endLine.start, endLine.vector, t);
        }
    }
    return lines;
}

double RoofTrimBuilder::getBoardThickness(int32_t edge) const
{
    if (mRoof.isContained()) {
        return mRoof.getKind3LayerThickness();
    }
    return mRoof.getFramingSize(mRoof.isEaveEdge(edge) ? 6 : 5, false);
}

int32_t RoofTrimBuilder::buildEdgeBoard(plan3D& model, int32_t edge)
{
    const std::array<EndLine, 2> ends = getEdgeEndLines(edge);
    const Roof::Normal& v0 = ends[0].vector;
    const double dx = ends[1].start.x - ends[0].start.x;
    const double dy = ends[1].start.y - ends[0].start.y;
    const double length = std::hypot(dx, dy);
    const double thickness = getBoardThickness(edge);
    if (!(length > 0.0) || !(thickness > 0.0)) {
        return 0;
    }
    // The face plane holds the edge's horizontal run and the first end
    // vector; its normal is the run crossed with the end vector reversed.
    const Roof::Normal n{dy * -v0[2], -dx * -v0[2], dx * -v0[1] - dy * -v0[0]};
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(nl > 0.0)) {
        return 0;
    }
    // The board's back lies its thickness in under the roof: on the side
    // of the edge the outline lies on.
    Roof::Normal back{-n[0] / nl * thickness, -n[1] / nl * thickness, -n[2] / nl * thickness};
    const bool counterClockwise = roof_edges::loopTurnArea(mRoof) > 0.0;
    const double inward = counterClockwise ? (-dy * back[0] + dx * back[1]) : (dy * back[0] - dx * back[1]);
    if (inward < 0.0) {
        back = {-back[0], -back[1], -back[2]};
    }
    // The bottom of the board: an eave's hangs by its end vector under the
    // layer top; a rake's is the rake board's depth under it.
    const bool eave = mRoof.isEaveEdge(edge);
    const Roof::Surface top = getLayerTopSurface();
    Roof::Surface bottom = eave ? top : mRoof.getSurface(getLayerTopOffset() - mRoof.getFramingSize(5, true));
    if (eave) {
        bottom.point = {top.point[0] + v0[0], top.point[1] + v0[1], top.point[2] + v0[2]};
    }
    std::array<Location3, 2> upper{ends[0].start, ends[1].start};
    std::array<Location3, 2> lower{};
    for (size_t k = 0; k < 2; ++k) {
        double t = 1.0;
        if (!trim_meeting(bottom, upper[k], ends[k].vector, t) || !(t > 0.0)) {
            t = 1.0;
        }
        lower[k] = trim_moved(upper[k], ends[k].vector, t);
    }
    const auto behind = [&back](const Location3& p) { return trim_moved(p, back, 1.0); };
    const Location3 out{-back[0], -back[1], -back[2]};
    const Location3 in{back[0], back[1], back[2]};
    const Location3 up{0.0, 0.0, 1.0};
    const Location3 down{0.0, 0.0, -1.0};
    const Location3 along{dx, dy, ends[1].start.z - ends[0].start.z};
    const Location3 against{-along.x, -along.y, -along.z};
    const bool contained = mRoof.isContained();
    const int32_t kind = contained ? Roof::kFaceKindCeiling : Roof::kFaceKindFascia;
    const int16_t material = getTrimMaterial(contained);
    int32_t built = 0;
    built += trim_addFacing(model, mRoof, {upper[0], upper[1], lower[1], lower[0]}, out, kind, material);
    built += trim_addFacing(model, mRoof, {behind(upper[0]), behind(upper[1]), behind(lower[1]), behind(lower[0])}, in,
                            kind, material);
    built += trim_addFacing(model, mRoof, {upper[0], upper[1], behind(upper[1]), behind(upper[0])}, up, kind, material);
    built += trim_addFacing(model, mRoof, {lower[0], lower[1], behind(lower[1]), behind(lower[0])}, down, kind,
                            material);
    built += trim_addFacing(model, mRoof, {upper[0], lower[0], behind(lower[0]), behind(upper[0])}, against, kind,
                            material);
    built += trim_addFacing(model, mRoof, {upper[1], lower[1], behind(lower[1]), behind(upper[1])}, along, kind,
                            material);
    return built;
}

int32_t RoofTrimBuilder::buildFaces(plan3D& model)
{
    if (mRoof.numEdges() < 1 || mRoof.getBuildOption(0) == 0 || mRoof.isTrussBasePlane() ||
        mRoof.getDocumentOfPlane() == nullptr) {
        return 0;
    }
    if (mRoof.isCeilingPlane() && !mRoof.isContained()) {
        return 0;
    }
    int32_t built = 0;
    for (int32_t i = 0; i < mRoof.numEdges(); ++i) {
        if (mRoof.hasEdgeFace(i)) {
            built += buildEdgeBoard(model, i);
        }
    }
    return built;
}
