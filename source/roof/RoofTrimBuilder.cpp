/*
 * Builds the boards that close the edges of a roof plane and files their sides as faces in a 3D
 * model. buildFaces picks the edges and hands them one by one to buildEdgeBoard, which takes the
 * board's top line from getEdgeEndLines, the cuts at its ends from getMitreAngles and its lower
 * line from where the end vectors meet a second plane. In the arrays passed between these methods,
 * index 0 is the start of the edge and 1 its end. Results are worked out afresh from mRoof on each
 * call, so getMitreAngles runs twice for one board.
 */
#include "roof/RoofTrimBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "roof/RoofLayer.h"
#include "roof/roofEd.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr int16_t kTrimNoMaterial = static_cast<int16_t>(0x8000);
// The plane's "Fascia", "Ceiling" material slots.
constexpr int32_t kTrimFasciaSlot = 5;
constexpr int32_t kTrimCeilingSlot = 6;

// The distance moved is by times the length of v, so a multiple found by trim_meeting can be
// passed straight in.
Location3 trim_moved(const Location3& p, const Roof::Normal& v, double by)
{
    return {p.x + by * v[0], p.y + by * v[1], p.z + by * v[2]};
}

// Where the line from p along v meets the plane surface, as a multiple of
// v; whether it meets it at all.
bool trim_meeting(const Roof::Surface& surface, const Location3& p, const Roof::Normal& v, double& t)
{
    // Takes the gap between surface and point at p and at p + v. Over a plane the gap changes
    // evenly along v, so it reaches zero at -h0 / slope. With the surface 2 below p and v pointing
    // straight down by 1, h0 is -2, h1 is -1, slope is 1 and t is 2.
    const double h0 = surface.heightAt(p.x, p.y) - p.z;
    const double h1 = surface.heightAt(p.x + v[0], p.y + v[1]) - (p.z + v[2]);
    const double slope = h1 - h0;
    // A gap that does not change means v runs parallel to the surface and never meets it. The
    // negated test turns away NaN as well, which a plain <= would let through.
    if (!(std::fabs(slope) > 1e-12)) {
        return false;
    }
    t = -h0 / slope;
    return std::isfinite(t);
}

// The plan direction of a straight edge (unit; zero for a point).
Vector2 trim_direction(const Roof& plane, int32_t edge)
{
    const Line& line = plane.getLine(edge);
    const Location2 s = line.getStart();
    const Location2 e = line.getEndPoint(ENDV);
    const double length = std::hypot(e.x - s.x, e.y - s.y);
    return length > 0.0 ? Vector2((e.x - s.x) / length, (e.y - s.y) / length) : Vector2(0.0, 0.0);
}

// The index of the line among the plane's edges; -1 when it is none of them.
int32_t trim_edgeIndex(const Roof& plane, const Line& line)
{
    for (int32_t j = 0; j < plane.numEdges(); ++j) {
        // Compares addresses, not coordinates, so an edge that merely coincides with the line is
        // not taken for it.
        if (&plane.getLine(j) == &line) {
            return j;
        }
    }
    return -1;
}

// Files one face of a board turned to look along the direction.
int32_t trim_addFacing(plan3D& model, Roof& plane, const std::vector<Location3>& corners, const Location3& outward,
                       int32_t kind, int16_t material)
{
    const Vector3 normal = polygonNormal(corners.data(), corners.size());
    // Callers may list the corners in either winding: a normal pointing against outward sets the
    // reversed flag.
    const bool reversed = normal.dx * outward.x + normal.dy * outward.y + normal.dz * outward.z < 0.0;
    Face* face = model.addPolygonFace(corners.data(), nullptr, static_cast<int32_t>(corners.size()), reversed, -1, kind,
                                      0, &plane, false);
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
    // The first layer in list order that is not a covering decides; with none, the top is the
    // plane's surface at offset 0.
    for (const RoofLayer& layer : mRoof.getLayers()) {
        if (layer.getKind() != RoofLayer::kCovering) {
            return layer.getOffset(true);
        }
    }
    return 0.0;
}

Roof::Surface RoofTrimBuilder::getLayerTopSurface() const { return mRoof.getSurface(getLayerTopOffset()); }

// Finds the angle of the cut at both ends of an edge and the extra length an end needs to lap over
// its neighbour. An end without a linked edge on a Roof keeps the defaults of Mitres.
RoofTrimBuilder::Mitres RoofTrimBuilder::getMitreAngles(int32_t edge) const
{
    Mitres mitres;
    const roofEd* record = mRoof.getEdgeRecord(edge);
    if (record == nullptr) {
        return mitres;
    }
    const Vector2 t1 = trim_direction(mRoof, edge);
    for (int k = 0; k < 2; ++k) {
        Line* linked = record->getEndLink(k);
        auto* other = linked != nullptr ? dynamic_cast<Roof*>(linked->getOwnerPolyLine()) : nullptr;
        const int32_t theirEdge = other != nullptr ? trim_edgeIndex(*other, *linked) : -1;
        if (theirEdge < 0) {
            continue;
        }
        // By default an edge runs past the corner at its end and stops short
        // at its start; the corner marks turn that round.
        const bool mine = mRoof.getCornerFlag(edge, k) != 0;
        // The neighbour at this edge's end touches it with its own start, and the other way round,
        // hence 1 - k.
        const bool theirs = other->getCornerFlag(theirEdge, 1 - k) != 0;
        bool over = k == 1;
        bool under = k == 0;
        // Marks on both sides, or on neither, leave the default standing.
        if (mine && !theirs) {
            over = false;
            under = true;
        } else if (!mine && theirs) {
            over = true;
            under = false;
        }
        // One board laps the other only within the same plane and where the neighbour has a board
        // too. Otherwise neither laps, and the cut follows the bisector of the corner.
        if (!other->hasEdgeFace(theirEdge) || other != &mRoof) {
            over = false;
            under = false;
        }
        const Vector2 t2 = trim_direction(*other, theirEdge);
        double angle = 0.0;
        // Nearly parallel edges keep the angle they started with; for edges running back on each
        // other, the sum of the directions would vanish.
        if (std::fabs(t1.dx * t2.dy - t1.dy * t2.dx) > 0.0001) {
            Vector2 f(t1.dx + t2.dx, t1.dy + t2.dy);
            if (over || under) {
                // For a lapped corner f is perpendicular to the neighbour, turned to point along
                // this edge, which makes the cut run parallel to the neighbour. At a right angle f
                // equals t1 and the cut is square.
                f = Vector2(t2.dy, -t2.dx);
                if (f.dx * t1.dx + f.dy * t1.dy < 0.0) {
                    f = Vector2(-f.dx, -f.dy);
                }
            }
            const double fl = std::hypot(f.dx, f.dy);
            if (fl > 0.0) {
                angle = std::asin(std::clamp((t1.dx * f.dy - t1.dy * f.dx) / fl, -1.0, 1.0));
            }
            // The sign is turned at the end so that a positive angle means a longer outer face at
            // either end. On a clockwise outline, with t1 = (1, 0) and t2 = (0, -1), a bisected
            // corner gives asin(-0.707), or -45 degrees, stored as +45.
            mitres.angles[size_t(k)] = k == 1 ? -angle : angle;
        }
        if (over) {
            const roofEd* theirRecord = other->getEdgeRecord(theirEdge);
            const bool level = theirRecord != nullptr && theirRecord->getFlag(roofEd::kLevel) != 0;
            const double b =
                mRoof.isContained() ? mRoof.getKind3LayerThickness() : mRoof.getFramingSize(level ? 6 : 5, false);
            const double c = std::cos(mitres.angles[size_t(k)]);
            // The neighbour's board is crossed at a slant, so its thickness b grows by 1 / cos: at
            // 30 degrees about 1.15 b. A cosine near zero falls back to b rather than dividing by
            // it.
            mitres.lengthening[size_t(k)] = std::fabs(c) > 1e-9 ? b / c : b;
        }
    }
    return mitres;
}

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
    const Mitres mitres = getMitreAngles(edge);
    const Vector2 t = trim_direction(mRoof, edge);
    const Location2 s = line.getStart();
    const Location2 e = line.getEndPoint(ENDV);
    // The ends are lengthened in plan before their heights are read, so the added part follows the
    // slope of the plane.
    const Location2 ends[2] = {Location2(s.x - t.dx * mitres.lengthening[0], s.y - t.dy * mitres.lengthening[0]),
                               Location2(e.x + t.dx * mitres.lengthening[1], e.y + t.dy * mitres.lengthening[1])};
    for (size_t k = 0; k < 2; ++k) {
        EndLine& endLine = lines[k];
        endLine.vector = vectors[k];
        endLine.start = {ends[k].x, ends[k].y, reference.heightAt(ends[k].x, ends[k].y)};
        double meet = 0.0;
        // Slides the end along its own vector up or down to the layer top. A vector parallel to
        // the top leaves it on the reference surface.
        if (trim_meeting(top, endLine.start, endLine.vector, meet)) {
            endLine.start = trim_moved(endLine.start, endLine.vector, meet);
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
    // An edge index out of range arrives here as two equal end lines and stops on the zero length.
    if (!(length > 0.0) || !(thickness > 0.0)) {
        return 0;
    }
    // The face plane holds the edge's horizontal run and the first end
    // vector; its normal is the run crossed with the end vector reversed.
    const Roof::Normal n{dy * -v0[2], -dx * -v0[2], dx * -v0[1] - dy * -v0[0]};
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The normal vanishes when the end vector is zero or runs along the edge; dividing by it below
    // would spoil all corners.
    if (!(nl > 0.0)) {
        return 0;
    }
    // The board stands outside the outline, its inner face hanging from the
    // edge and its outer face its thickness out: on the left of the edge,
    // as roof outlines run clockwise (as the eave test takes them too).
    const Roof::Normal back{-n[0] / nl * thickness, -n[1] / nl * thickness, -n[2] / nl * thickness};
    // The bottom of the board: an eave's hangs by its end vector under the
    // layer top; a rake's is the rake board's depth under it.
    const bool eave = mRoof.isEaveEdge(edge);
    const Roof::Surface top = getLayerTopSurface();
    // In getFramingSize, true asks for the depth of the board and false, as in getBoardThickness,
    // for its thickness.
    Roof::Surface bottom = eave ? top : mRoof.getSurface(getLayerTopOffset() - mRoof.getFramingSize(5, true));
    if (eave) {
        bottom.point = {top.point[0] + v0[0], top.point[1] + v0[1], top.point[2] + v0[2]};
    }
    std::array<Location3, 2> upper{ends[0].start, ends[1].start};
    std::array<Location3, 2> lower{};
    for (size_t k = 0; k < 2; ++k) {
        double t = 1.0;
        // When the end vector misses the bottom plane, or meets it only behind the upper corner,
        // the vector's own length serves as the depth.
        if (!trim_meeting(bottom, upper[k], ends[k].vector, t) || !(t > 0.0)) {
            t = 1.0;
        }
        lower[k] = trim_moved(upper[k], ends[k].vector, t);
    }
    // The outer face's ends move along the edge by the mitres: longer round
    // an outward corner, shorter in an inward one.
    const Mitres mitres = getMitreAngles(edge);
    // With a thickness of 1.5 and 45 degrees at both ends, the shifts are -1.5 and 1.5, so the
    // outer face is 3 longer than the inner one.
    const double shifts[2] = {-std::tan(mitres.angles[0]) * thickness, std::tan(mitres.angles[1]) * thickness};
    const Roof::Normal run{dx / length, dy / length, 0.0};
    // back already carries the thickness, so a factor of 1 reaches the outer face; the mitre shift
    // then follows the level run of the edge.
    const auto behindAt = [&](const Location3& p, size_t k) {
        return trim_moved(trim_moved(p, back, 1.0), run, shifts[k]);
    };
    // These name directions seen from the board's body: out looks away from it towards the roof
    // and goes with the inner face, while in equals back and goes with the outer face.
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
    // Inner face, outer face, top, bottom, then the caps at start and end. A face the model does
    // not return adds nothing to the count.
    built += trim_addFacing(model, mRoof, {upper[0], upper[1], lower[1], lower[0]}, out, kind, material);
    built += trim_addFacing(
        model, mRoof, {behindAt(upper[0], 0), behindAt(upper[1], 1), behindAt(lower[1], 1), behindAt(lower[0], 0)}, in,
        kind, material);
    built += trim_addFacing(model, mRoof, {upper[0], upper[1], behindAt(upper[1], 1), behindAt(upper[0], 0)}, up, kind,
                            material);
    built += trim_addFacing(model, mRoof, {lower[0], lower[1], behindAt(lower[1], 1), behindAt(lower[0], 0)}, down,
                            kind, material);
    built += trim_addFacing(model, mRoof, {upper[0], lower[0], behindAt(lower[0], 0), behindAt(upper[0], 0)}, against,
                            kind, material);
    built += trim_addFacing(model, mRoof, {upper[1], lower[1], behindAt(lower[1], 1), behindAt(upper[1], 1)}, along,
                            kind, material);
    return built;
}

int32_t RoofTrimBuilder::buildFaces(plan3D& model)
{
    if (mRoof.numEdges() < 1 || mRoof.getBuildOption(0) == 0 || mRoof.isTrussBasePlane() ||
        mRoof.getDocumentOfPlane() == nullptr) {
        return 0;
    }
    // A ceiling plane gets boards only when it is contained; they then take the ceiling kind and
    // material.
    if (mRoof.isCeilingPlane() && !mRoof.isContained()) {
        return 0;
    }
    int32_t built = 0;
    for (int32_t i = 0; i < mRoof.numEdges(); ++i) {
        // getMitreAngles applies the same test to neighbours, so a board does not lap over an edge
        // skipped here.
        if (mRoof.hasEdgeFace(i)) {
            built += buildEdgeBoard(model, i);
        }
    }
    return built;
}
