#include "openings/OpeningFaceBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>

#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "openings/CasingOutline.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace opening3d {

Face* addPolygonFacing(plan3D& model, const Location3* points, int32_t count, double nx, double ny, double nz,
                       int32_t code, const FaceTags& tags, const uint8_t* edgeDrawn)
{
    if (points == nullptr || count < 3) {
        return nullptr;
    }
    // The faces' own normal, as the model takes it: a face whose normal
    // points the other way is made from the points reversed.
    const Vector3 normal = polygonNormal(points, size_t(count));
    if (normal.length == 0.0) {
        return nullptr;
    }
    const bool reversed = normal.dx * nx + normal.dy * ny + normal.dz * nz < 0.0;
    return model.addPolygonFace(points, edgeDrawn, count, reversed, tags.wallId, code, tags.wallIndex, tags.owner,
                                true);
}

Face* addQuadFacing(plan3D& model, const std::array<Location3, 4>& quad, double nx, double ny, double nz,
                    int32_t code, const FaceTags& tags)
{
    return addPolygonFacing(model, quad.data(), 4, nx, ny, nz, code, tags);
}

void addBox(plan3D& model, const LocalFrame& frame, double u0, double u1, double d0, double d1, double z0,
            double z1, int32_t code, int32_t backCode, const FaceTags& tags)
{
    if (u1 - u0 <= 0.0 || d1 - d0 <= 0.0 || z1 - z0 <= 0.0) {
        return;
    }
    const auto p = [&frame](double u, double d, double z) { return frame.at(u, d, z); };
    // Bottom and top.
    addQuadFacing(model, {p(u0, d0, z0), p(u1, d0, z0), p(u1, d1, z0), p(u0, d1, z0)}, 0.0, 0.0, -1.0, code, tags);
    addQuadFacing(model, {p(u0, d0, z1), p(u1, d0, z1), p(u1, d1, z1), p(u0, d1, z1)}, 0.0, 0.0, 1.0, code, tags);
    // The near face (d0) and the far face (d1).
    addQuadFacing(model, {p(u0, d0, z0), p(u1, d0, z0), p(u1, d0, z1), p(u0, d0, z1)}, -frame.qx, -frame.qy, 0.0,
                  code, tags);
    addQuadFacing(model, {p(u0, d1, z0), p(u1, d1, z0), p(u1, d1, z1), p(u0, d1, z1)}, frame.qx, frame.qy, 0.0,
                  backCode, tags);
    // The two ends along u.
    addQuadFacing(model, {p(u0, d0, z0), p(u0, d1, z0), p(u0, d1, z1), p(u0, d0, z1)}, -frame.ax, -frame.ay, 0.0,
                  code, tags);
    addQuadFacing(model, {p(u1, d0, z0), p(u1, d1, z0), p(u1, d1, z1), p(u1, d0, z1)}, frame.ax, frame.ay, 0.0,
                  code, tags);
}

bool addRectangularFrame(plan3D* model, const LocalFrame& frame, const Rect& outline, double d0, double depth,
                         double side, double bottom, double top, uint32_t flags, int32_t exteriorCode,
                         int32_t interiorCode, const FaceTags& tags, Rect* inner)
{
    if (std::fabs(side) <= 1000.0 * std::numeric_limits<double>::epsilon() || outline.isEmpty()) {
        return false;
    }
    const double d1 = d0 + depth;
    const int32_t backCode = (flags & kFrameInnerPart) != 0 && interiorCode != 0 ? interiorCode : exteriorCode;
    if ((flags & kFrameSlab) != 0) {
        if (model != nullptr) {
            addBox(*model, frame, outline.u0, outline.u1, d0, d1, outline.z0, outline.z1, exteriorCode, backCode,
                   tags);
        }
        if (inner != nullptr) {
            *inner = outline;
        }
        return true;
    }
    const double topWidth = top < 0.0 ? 0.0 : top;
    Rect opening{outline.u0 + side, outline.u1 - side, outline.z0 + bottom, outline.z1 - topWidth};
    if (opening.isEmpty()) {
        // Members that meet leave no opening: the frame is one slab.
        if (model != nullptr) {
            addBox(*model, frame, outline.u0, outline.u1, d0, d1, outline.z0, outline.z1, exteriorCode, backCode,
                   tags);
        }
        if (inner != nullptr) {
            *inner = Rect{};
        }
        return true;
    }
    if (model != nullptr) {
        // The stiles run the full height; the rails lie between them.
        addBox(*model, frame, outline.u0, opening.u0, d0, d1, outline.z0, outline.z1, exteriorCode, backCode, tags);
        addBox(*model, frame, opening.u1, outline.u1, d0, d1, outline.z0, outline.z1, exteriorCode, backCode, tags);
        addBox(*model, frame, opening.u0, opening.u1, d0, d1, outline.z0, opening.z0, exteriorCode, backCode, tags);
        if (top >= 0.0) {
            addBox(*model, frame, opening.u0, opening.u1, d0, d1, opening.z1, outline.z1, exteriorCode, backCode,
                   tags);
        }
        const bool glass = (flags & kFrameGlass) != 0;
        const bool panel = (flags & kFramePanel) != 0;
        if (glass || panel) {
            int32_t code = exteriorCode;
            if (glass && panel) {
                code = kCodeGlassPanel;
            } else if (glass) {
                code = exteriorCode == kCodeLeaf || exteriorCode == kCodeDoorGlass ? kCodeDoorGlass
                                                                                  : kCodeWindowGlass;
            }
            const double middle = d0 + depth / 2.0;
            const std::array<Location3, 4> pane{frame.at(opening.u0, middle, opening.z0),
                                                frame.at(opening.u1, middle, opening.z0),
                                                frame.at(opening.u1, middle, opening.z1),
                                                frame.at(opening.u0, middle, opening.z1)};
            // Seen from both faces of the wall: the first face looks toward
            // the side the frame is built from, unless asked the other way.
            const double sign = (flags & kFrameGlassOtherWay) != 0 ? 1.0 : -1.0;
            addQuadFacing(*model, pane, sign * frame.qx, sign * frame.qy, 0.0, code, tags);
            addQuadFacing(*model, pane, -sign * frame.qx, -sign * frame.qy, 0.0, code, tags);
        }
    }
    if (inner != nullptr) {
        *inner = opening;
    }
    return true;
}

std::vector<double> shapedMemberWidths(const std::vector<Location2>& outline, double side, double bottom, double top)
{
    double low = 0.0;
    double high = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        low = i == 0 ? outline[i].y : std::min(low, outline[i].y);
        high = i == 0 ? outline[i].y : std::max(high, outline[i].y);
    }
    constexpr double kLevel = 1e-7;
    std::vector<double> widths(outline.size(), side);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        if (std::fabs(b.y - a.y) > kLevel) {
            continue;
        }
        if (std::fabs(a.y - low) <= kLevel) {
            widths[i] = bottom;
        } else if (std::fabs(a.y - high) <= kLevel) {
            widths[i] = top;
        }
    }
    return widths;
}

namespace {

// The glass or panel of a frame: the outline twice, once looking toward
// the side the frame is built from and once away from it.
void addShapedInfill(plan3D& model, const ShapedPlacement& place, const std::vector<Location2>& outline, double d,
                     uint32_t flags, int32_t exteriorCode, const FaceTags& tags)
{
    const bool glass = (flags & kFrameGlass) != 0;
    const bool panel = (flags & kFramePanel) != 0;
    if ((!glass && !panel) || outline.size() < 3) {
        return;
    }
    int32_t code = exteriorCode;
    if (glass && panel) {
        code = kCodeGlassPanel;
    } else if (glass) {
        code = exteriorCode == kCodeLeaf || exteriorCode == kCodeDoorGlass ? kCodeDoorGlass : kCodeWindowGlass;
    }
    std::vector<Location3> points;
    points.reserve(outline.size());
    for (const Location2& p : outline) {
        points.push_back(place.at(p, d));
    }
    const LocalFrame& frame = place.frame;
    const double sign = (flags & kFrameGlassOtherWay) != 0 ? 1.0 : -1.0;
    addPolygonFacing(model, points.data(), int32_t(points.size()), sign * frame.qx, sign * frame.qy, 0.0, code, tags);
    addPolygonFacing(model, points.data(), int32_t(points.size()), -sign * frame.qx, -sign * frame.qy, 0.0, code,
                     tags);
}

} // namespace

bool addShapedFrame(plan3D* model, const ShapedPlacement& place, const std::vector<Location2>& outline,
                    const std::vector<double>& widths, double d0, double depth, uint32_t flags,
                    int32_t exteriorCode, int32_t interiorCode, const FaceTags& tags, std::vector<Location2>* inner)
{
    const size_t n = outline.size();
    if (n < 3 || widths.size() != n || clockwiseArea(outline) <= 0.0 || !(depth > 0.0)) {
        return false;
    }
    const double d1 = d0 + depth;
    const int32_t backCode = (flags & kFrameInnerPart) != 0 && interiorCode != 0 ? interiorCode : exteriorCode;
    const LocalFrame& frame = place.frame;
    std::vector<Location2> opening = (flags & kFrameSlab) != 0 ? outline : insetCorners(outline, widths);
    if (model != nullptr) {
        const auto outward = [&place](const Location2& a, const Location2& b) {
            // Out of the outline is to the left of its clockwise edges.
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double ox = -(b.y - a.y) / length;
            const double oy = (b.x - a.x) / length;
            return std::array<double, 3>{place.frame.ax * place.along * ox, place.frame.ay * place.along * ox, oy};
        };
        std::vector<Location3> near;
        std::vector<Location3> far;
        for (const Location2& p : outline) {
            near.push_back(place.at(p, d0));
            far.push_back(place.at(p, d1));
        }
        if (opening.empty() || (flags & kFrameSlab) != 0) {
            // No room inside the members: one slab over the whole outline.
            addPolygonFacing(*model, near.data(), int32_t(n), -frame.qx, -frame.qy, 0.0, exteriorCode, tags);
            addPolygonFacing(*model, far.data(), int32_t(n), frame.qx, frame.qy, 0.0, backCode, tags);
        }
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const std::array<double, 3> out = outward(outline[i], outline[j]);
            addQuadFacing(*model, {near[i], near[j], far[j], far[i]}, out[0], out[1], out[2], exteriorCode, tags);
            if (opening.empty() || (flags & kFrameSlab) != 0) {
                continue;
            }
            // The member's faces toward each side of the wall, mitred at
            // the corners, and its face toward the opening.
            const Location3 innerNear[2] = {place.at(opening[i], d0), place.at(opening[j], d0)};
            const Location3 innerFar[2] = {place.at(opening[i], d1), place.at(opening[j], d1)};
            addQuadFacing(*model, {near[i], near[j], innerNear[1], innerNear[0]}, -frame.qx, -frame.qy, 0.0,
                          exteriorCode, tags);
            addQuadFacing(*model, {far[i], far[j], innerFar[1], innerFar[0]}, frame.qx, frame.qy, 0.0, backCode,
                          tags);
            addQuadFacing(*model, {innerNear[0], innerNear[1], innerFar[1], innerFar[0]}, -out[0], -out[1], -out[2],
                          exteriorCode, tags);
        }
        if (!opening.empty() && (flags & kFrameSlab) == 0) {
            addShapedInfill(*model, place, opening, d0 + depth / 2.0, flags, exteriorCode, tags);
        }
    }
    if (inner != nullptr) {
        *inner = opening;
    }
    return true;
}

void GlassPane::setRectangle(const LocalFrame& frame, const Rect& rect, double d)
{
    points[0] = frame.at(rect.u0, d, rect.z0);
    points[1] = frame.at(rect.u0, d, rect.z1);
    points[2] = frame.at(rect.u1, d, rect.z1);
    points[3] = frame.at(rect.u1, d, rect.z0);
    count = 4;
    nx = -frame.qx;
    ny = -frame.qy;
    nz = 0.0;
}

bool GlassPane::setShape(const ShapedPlacement& place, const std::vector<Location2>& outline, double d)
{
    if (outline.size() < 3 || outline.size() > size_t(kMaxPoints)) {
        return false;
    }
    // The outline in the frame's (u, z), clockwise there too.
    std::vector<Location2> flat;
    flat.reserve(outline.size());
    for (const Location2& p : outline) {
        flat.emplace_back(place.along * p.x, place.base + p.y);
    }
    if (clockwiseArea(flat) < 0.0) {
        std::reverse(flat.begin(), flat.end());
    }
    // From the lowest point of the side at the lowest u.
    size_t first = 0;
    for (size_t i = 1; i < flat.size(); ++i) {
        const Location2& p = flat[i];
        const Location2& best = flat[first];
        if (p.x < best.x - 1e-9 || (std::fabs(p.x - best.x) <= 1e-9 && p.y < best.y)) {
            first = i;
        }
    }
    std::rotate(flat.begin(), flat.begin() + std::ptrdiff_t(first), flat.end());
    for (size_t i = 0; i < flat.size(); ++i) {
        points[i] = place.frame.at(flat[i].x, d, flat[i].y);
    }
    count = int16_t(flat.size());
    nx = -place.frame.qx;
    ny = -place.frame.qy;
    nz = 0.0;
    return true;
}

namespace {

Location3 pointAlong(const Location3& a, const Location3& b, double distance)
{
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    if (!(length > 0.0)) {
        return a;
    }
    const double t = distance / length;
    return Location3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

double distanceBetween(const Location3& a, const Location3& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// A bar's quadrilateral in the glass: the pair of faces off the glass.
void addBarQuad(plan3D& model, const GlassPane& pane, const std::array<Location3, 4>& quad);

// One bar between two pane lines (a0 to a1 and b0 to b1, both running the
// same way): its corners at `from` and `to` along each; the pair of faces
// off the glass.
void addBarPair(plan3D& model, const GlassPane& pane, const Location3& a0, const Location3& a1, const Location3& b0,
                const Location3& b1, double from, double to)
{
    addBarQuad(model, pane,
               {pointAlong(a0, a1, from), pointAlong(a0, a1, to), pointAlong(b0, b1, to), pointAlong(b0, b1, from)});
}

void addBarQuad(plan3D& model, const GlassPane& pane, const std::array<Location3, 4>& quad)
{
    const double half = gRoundUnitsPerInch / 2.0;
    const int32_t inner = pane.interiorCode != 0 ? pane.interiorCode : pane.exteriorCode;
    if (Face* face = addQuadFacing(model, quad, pane.nx, pane.ny, pane.nz, pane.exteriorCode, pane.tags)) {
        face->offsetAlongNormal(half);
        face->updateBounds();
    }
    if (Face* face = addQuadFacing(model, quad, -pane.nx, -pane.ny, -pane.nz, inner, pane.tags)) {
        face->offsetAlongNormal(half);
        face->updateBounds();
    }
}

// Where the line u - v * slope = c crosses the rectangle [0, a] x [0, b]
// of a pane's (u, v) plane: the two ends, lowest first; false when it
// misses the rectangle or only touches it.
bool diagonalInPane(double c, double slope, double a, double b, std::array<double, 2>& lowEnd,
                    std::array<double, 2>& highEnd)
{
    // v runs from where the line enters to where it leaves.
    const double enter = std::max(0.0, -c / slope);
    const double leave = std::min(b, (a - c) / slope);
    if (leave - enter < 1e-9) {
        return false;
    }
    lowEnd = {c + enter * slope, enter};
    highEnd = {c + leave * slope, leave};
    return true;
}

// The diagonal bars of a diamond pane: the bottom line in across + 1 and
// the side in down + 1 spaces, bars through the middles of the spaces at
// the angle of a space's diagonal, one family each way. None when a space
// is under 0.1.
int32_t addDiamondLites(plan3D& model, const GlassPane& pane, const Location3& p0, const Location3& p1,
                        const Location3& p3)
{
    const double a = distanceBetween(p0, p3);
    const double b = distanceBetween(p0, p1);
    const double spaceA = a / (pane.across + 1);
    const double spaceB = b / (pane.down + 1);
    if (pane.across < 0 || pane.down < 0 || spaceA < 0.1 || spaceB < 0.1) {
        return 0;
    }
    const double w = pane.muntinWidth * gFineIncrement;
    // Half the bar measured along the bottom line.
    const double diagonal = std::hypot(spaceA, spaceB);
    const double half = w / 2.0 / (spaceB / diagonal);
    const double slope = spaceA / spaceB;
    const auto at = [&](double u, double v, bool mirrored) {
        const double along = mirrored ? a - u : u;
        return Location3(p0.x + (p3.x - p0.x) * along / a + (p1.x - p0.x) * v / b,
                         p0.y + (p3.y - p0.y) * along / a + (p1.y - p0.y) * v / b,
                         p0.z + (p3.z - p0.z) * along / a + (p1.z - p0.z) * v / b);
    };
    int32_t bars = 0;
    for (const bool mirrored : {false, true}) {
        for (int k = -(pane.down + 1); k <= pane.across; ++k) {
            const double c = (k + 0.5) * spaceA;
            std::array<double, 2> lowA{};
            std::array<double, 2> highA{};
            std::array<double, 2> lowB{};
            std::array<double, 2> highB{};
            if (!diagonalInPane(c - half, slope, a, b, lowA, highA) ||
                !diagonalInPane(c + half, slope, a, b, lowB, highB)) {
                continue;
            }
            const Location3 a0 = at(lowA[0], lowA[1], mirrored);
            const Location3 a1 = at(highA[0], highA[1], mirrored);
            const Location3 b0 = at(lowB[0], lowB[1], mirrored);
            const Location3 b1 = at(highB[0], highB[1], mirrored);
            // The bar's corners: each side line from end to end.
            addBarQuad(model, pane, {a0, a1, b1, b0});
            ++bars;
        }
    }
    return bars;
}

// The upright plane of a pane: a along its bottom line from its point 0,
// b up.
struct PanePlane {
    Location3 origin;
    double ux = 1.0;
    double uy = 0.0;

    Location2 flat(const Location3& p) const
    {
        return Location2((p.x - origin.x) * ux + (p.y - origin.y) * uy, p.z - origin.z);
    }
    Location3 at(const Location2& q) const
    {
        return Location3(origin.x + ux * q.x, origin.y + uy * q.x, origin.z + q.y);
    }
};

// The pane's plane and its outline in it; false for a pane whose bottom
// line has no length.
bool flattenPane(const GlassPane& pane, PanePlane& plane, std::vector<Location2>& flat)
{
    const Location3& p0 = pane.points[0];
    const Location3& pl = pane.points[size_t(pane.count) - 1];
    const double length = std::hypot(pl.x - p0.x, pl.y - p0.y);
    if (!(length > 0.0)) {
        return false;
    }
    plane.origin = p0;
    plane.ux = (pl.x - p0.x) / length;
    plane.uy = (pl.y - p0.y) / length;
    flat.clear();
    for (int i = 0; i < pane.count; ++i) {
        flat.push_back(plane.flat(pane.points[size_t(i)]));
    }
    return true;
}

// The part of the outline a bar of the width covers along the line from
// `from` to `to`; empty when the bar misses it.
std::vector<Location2> barInOutline(const std::vector<Location2>& outline, const Location2& from, const Location2& to,
                                    double width)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (!(length > 0.0) || !(width > 0.0)) {
        return {};
    }
    const double ex = (to.x - from.x) / length;
    const double ey = (to.y - from.y) / length;
    std::vector<Location2> local;
    local.reserve(outline.size());
    for (const Location2& p : outline) {
        const double dx = p.x - from.x;
        const double dy = p.y - from.y;
        local.emplace_back(dx * ex + dy * ey, -dx * ey + dy * ex);
    }
    std::vector<Location2> cut = clipToRectangle(local, 0.0, length, -width / 2.0, width / 2.0);
    for (Location2& p : cut) {
        p = Location2(from.x + ex * p.x - ey * p.y, from.y + ey * p.x + ex * p.y);
    }
    return cut;
}

// A bar cut to the outline: the pair of faces off the glass; false when
// nothing of it lies in the pane.
bool addBarShape(plan3D& model, const GlassPane& pane, const PanePlane& plane, const std::vector<Location2>& shape,
                 const uint8_t* edgeDrawn = nullptr)
{
    if (shape.size() < 3) {
        return false;
    }
    std::vector<Location3> corners;
    corners.reserve(shape.size());
    for (const Location2& p : shape) {
        corners.push_back(plane.at(p));
    }
    const double half = gRoundUnitsPerInch / 2.0;
    const int32_t inner = pane.interiorCode != 0 ? pane.interiorCode : pane.exteriorCode;
    const int32_t n = int32_t(corners.size());
    bool made = false;
    if (Face* face = addPolygonFacing(model, corners.data(), n, pane.nx, pane.ny, pane.nz, pane.exteriorCode,
                                      pane.tags, edgeDrawn)) {
        face->offsetAlongNormal(half);
        face->updateBounds();
        made = true;
    }
    if (Face* face =
            addPolygonFacing(model, corners.data(), n, -pane.nx, -pane.ny, -pane.nz, inner, pane.tags, edgeDrawn)) {
        face->offsetAlongNormal(half);
        face->updateBounds();
        made = true;
    }
    return made;
}

// The rays of an arched pane in its plane (see addArchLites).
int32_t addRays(plan3D& model, const GlassPane& pane, const PanePlane& plane, const std::vector<Location2>& flat)
{
    const size_t n = flat.size();
    if (n < 4 || pane.rays <= 0 || (pane.archMode != 1 && pane.archMode != 2)) {
        return 0;
    }
    const double nominal = gRoundUnitsPerInch;
    const double halfFoot = static_cast<double>(gUnitsPerFoot) / 2.0;
    const Location2& p0 = flat[0];
    const Location2& p1 = flat[1];
    const Location2& pt = flat[n - 2];
    const double c = std::hypot(pt.x - p1.x, pt.y - p1.y) / 2.0;
    const double spring = std::min(p1.y, pt.y);
    const double straight = spring - p0.y;
    const bool lowSides = straight > nominal / 2.0 && straight < halfFoot;
    // The rays' origin: the middle of the spring line.
    Location2 origin((p1.x + pt.x) / 2.0, spring);
    Location2 centre = origin;
    double span = std::numbers::pi;
    Location2 start = p1;
    if (pane.archMode == 1) {
        // A segmental arch: its centre R under its top, its span four times
        // the angle of its rise over the half chord.
        const double top = std::max({p1.y, pt.y, flat[n / 2].y});
        const double t = std::atan2(top - spring, c);
        const double sine = std::sin(2.0 * t);
        const double radius = sine != 0.0 ? c / sine : 0.0;
        centre = Location2(origin.x, top - radius);
        span = 4.0 * t;
        if (lowSides) {
            origin.y = p0.y;
        }
    } else if (lowSides) {
        // Low sides under a round arch: the rays spread down to the bottom
        // corners.
        span = std::numbers::pi + 2.0 * std::atan2(straight, c);
        start = p0;
    }
    double angle = std::atan2(start.y - centre.y, start.x - centre.x);
    if (angle < 0.0) {
        angle += 2.0 * std::numbers::pi;
    }
    const double reach = std::hypot(p1.x - centre.x, p1.y - centre.y);
    const double w = pane.muntinWidth * gFineIncrement;
    // Round a round arch's rings the rays start outside the first one.
    const double inside =
        pane.archMode == 2 && pane.ringCount > 0 && pane.ringStart > 1.0 ? pane.ringStart + w / 2.0 : 0.0;
    int32_t made = 0;
    for (int k = 1; k <= pane.rays; ++k) {
        const double turned = angle - k * span / (pane.rays + 1);
        const Location2 end(centre.x + reach * std::cos(turned), centre.y + reach * std::sin(turned));
        // On past the arch, so that the cut ends the bar at the glass's edge.
        const double length = std::hypot(end.x - origin.x, end.y - origin.y);
        if (!(length > inside)) {
            continue;
        }
        const double ex = (end.x - origin.x) / length;
        const double ey = (end.y - origin.y) / length;
        const Location2 from(origin.x + ex * inside, origin.y + ey * inside);
        const Location2 past(end.x + ex * nominal, end.y + ey * nominal);
        if (addBarShape(model, pane, plane, barInOutline(flat, from, past, w))) {
            ++made;
        }
    }
    return made;
}

// The rings of a round arch (arch lites mode 2) about the middle of its
// spring line: each a chain of bar pieces a muntin wide over the half turn
// from the first spring point, in as many pieces as the rays leave spaces
// (twice as many when a piece would turn more than 22.5 degrees). The
// joints between pieces are not drawn, nor the chain's two ends where the
// ring stands on a straight part below the arch.
int32_t addRings(plan3D& model, const GlassPane& pane, const PanePlane& plane, const std::vector<Location2>& flat)
{
    const size_t n = flat.size();
    if (n < 4 || pane.archMode != 2 || pane.ringCount <= 0) {
        return 0;
    }
    const double nominal = gRoundUnitsPerInch;
    const Location2& p0 = flat[0];
    const Location2& p1 = flat[1];
    const Location2& pt = flat[n - 2];
    const double spring = std::min(p1.y, pt.y);
    const Location2 centre((p1.x + pt.x) / 2.0, spring);
    const bool standing = spring - p0.y > nominal / 2.0;
    const double pi = std::numbers::pi;
    int pieces = std::max(1, int(pane.rays) + 1);
    if (pi / pieces > pi / 8.0) {
        pieces *= 2;
    }
    double first = std::atan2(p1.y - centre.y, p1.x - centre.x);
    if (first < 0.0) {
        first += 2.0 * pi;
    }
    const double w = pane.muntinWidth * gFineIncrement;
    int32_t made = 0;
    for (int k = 0; k < pane.ringCount; ++k) {
        const double radius = pane.ringStart + k * pane.ringStep;
        const double inner = radius - w / 2.0;
        const double outer = radius + w / 2.0;
        if (!(inner >= 0.0) || !(outer > inner)) {
            continue;
        }
        for (int j = 0; j < pieces; ++j) {
            const double a0 = first - j * pi / pieces;
            const double a1 = first - (j + 1) * pi / pieces;
            const std::vector<Location2> piece{
                Location2(centre.x + inner * std::cos(a0), centre.y + inner * std::sin(a0)),
                Location2(centre.x + outer * std::cos(a0), centre.y + outer * std::sin(a0)),
                Location2(centre.x + outer * std::cos(a1), centre.y + outer * std::sin(a1)),
                Location2(centre.x + inner * std::cos(a1), centre.y + inner * std::sin(a1))};
            // The edge at the piece's start, its outer side, the edge at
            // its end and its inner side.
            const uint8_t drawn[4] = {uint8_t(j == 0 && !standing ? 1 : 0), 1,
                                      uint8_t(j == pieces - 1 && !standing ? 1 : 0), 1};
            if (addBarShape(model, pane, plane, piece, drawn)) {
                ++made;
            }
        }
    }
    return made;
}

// The bars of a shaped or arched pane, each cut to its outline: the
// horizontal bars over the straight part below an arch (the first along
// its spring line) or down from the top of a shaped pane, the vertical
// bars spread along the top line, and an arch's rays.
int32_t addShapedLites(plan3D& model, const GlassPane& pane)
{
    if (pane.count < 4 || pane.archMode < 0 || pane.pattern == 1) {
        return 0;
    }
    PanePlane plane;
    std::vector<Location2> flat;
    if (!flattenPane(pane, plane, flat)) {
        return 0;
    }
    const size_t n = flat.size();
    const double nominal = gRoundUnitsPerInch;
    const Location2& p0 = flat[0];
    const Location2& p1 = flat[1];
    const Location2& pt = flat[n - 2];
    const double topLength = std::hypot(pt.x - p1.x, pt.y - p1.y);
    if (topLength < nominal) {
        return 0;
    }
    const double w = pane.muntinWidth * gFineIncrement;
    const bool arch = pane.archMode == 1 || pane.archMode == 2;
    double low = flat[0].x;
    double high = flat[0].x;
    double top = flat[0].y;
    for (const Location2& p : flat) {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
        top = std::max(top, p.y);
    }
    const double spring = std::min(p1.y, pt.y);
    const bool horizontal = spring - p0.y >= static_cast<double>(gUnitsPerFoot) / 2.0;
    // Rings round a round arch carry the vertical bars on over a short
    // straight part too.
    const bool rings = pane.archMode == 2 && pane.rayFlag != 0;
    const bool vertical = horizontal || !arch || rings;
    const bool edgesOnly = pane.pattern == 2;
    int32_t bars = 0;
    const auto horizontalBar = [&](double below, double from) {
        const double z = below - from - w / 2.0;
        if (addBarShape(model, pane, plane, barInOutline(flat, Location2(low - 1.0, z), Location2(high + 1.0, z), w))) {
            ++bars;
        }
    };
    // Horizontal bars, measured down from the spring line of an arch or
    // the top of a shaped pane.
    double barTop = -1e300;
    if (horizontal) {
        const double from = arch ? spring : top;
        const double length = from - p0.y;
        if (arch) {
            const int16_t count = int16_t(pane.down + 1);
            const double spacing = (length - count * w) / count;
            for (int k = 0; k < count; ++k) {
                if (!edgesOnly || k == 0 || k == count - 1) {
                    horizontalBar(from, k * (spacing + w));
                }
            }
        } else if (pane.down > 0) {
            const double spacing = (length - pane.down * w) / (pane.down + 1);
            if (pane.pattern == 3) {
                horizontalBar(from, spacing);
                barTop = from - spacing - w;
            } else {
                for (int k = 0; k < pane.down; ++k) {
                    if (!edgesOnly || k == 0 || k == pane.down - 1) {
                        horizontalBar(from, spacing + k * (spacing + w));
                    }
                }
            }
        }
    }
    // Vertical bars along the top line (above the one bar near the top
    // when there is one): up to the spring line under an arch, where its
    // rays and rings take over, else over the whole height; under a round
    // arch without horizontal bars an odd count leaves out its middle bar,
    // where a ray stands.
    const double spacing = (topLength - pane.across * w) / (pane.across + 1);
    if (vertical && pane.across > 0) {
        const double bottom = barTop > -1e299 ? barTop : p0.y - 1.0;
        for (int k = 0; k < pane.across; ++k) {
            if (edgesOnly && k != 0 && k != pane.across - 1) {
                continue;
            }
            if (pane.archMode == 2 && !horizontal && pane.across % 2 == 1 && k == pane.across / 2) {
                continue;
            }
            const double x = std::min(p1.x, pt.x) + spacing + k * (spacing + w) + w / 2.0;
            double upTo = top + 1.0;
            if (arch) {
                const double dx = pt.x - p1.x;
                upTo = std::fabs(dx) > 1e-9 ? p1.y + (pt.y - p1.y) * (x - p1.x) / dx : spring;
            }
            if (addBarShape(model, pane, plane, barInOutline(flat, Location2(x, bottom), Location2(x, upTo), w))) {
                ++bars;
            }
        }
    }
    if (arch) {
        // With the ray flag the rings follow the vertical bars round the
        // arch: a step of one space and bar apart, the first half a step
        // out for an even count, a whole one for an odd count.
        GlassPane withRings = pane;
        withRings.ringCount = 0;
        if (rings && pane.across > 0) {
            withRings.ringStep = w + spacing;
            withRings.ringStart = pane.across % 2 == 0 ? withRings.ringStep / 2.0 : withRings.ringStep;
            withRings.ringCount = int16_t(pane.across / 2);
        }
        bars += addRays(model, withRings, plane, flat);
        bars += addRings(model, withRings, plane, flat);
    }
    return bars;
}

} // namespace

int32_t addArchLites(plan3D& model, const GlassPane& pane)
{
    PanePlane plane;
    std::vector<Location2> flat;
    if (pane.count < 4 || !flattenPane(pane, plane, flat)) {
        return 0;
    }
    return addRays(model, pane, plane, flat) + addRings(model, pane, plane, flat);
}

int32_t addGeneratedLites(plan3D& model, const GlassPane& pane)
{
    // A shaped or arched pane has its bars cut to its outline.
    if (pane.count != 4 || pane.archMode != 0) {
        return addShapedLites(model, pane);
    }
    const double nominal = gRoundUnitsPerInch;
    const Location3& p0 = pane.points[0];
    const Location3& p1 = pane.points[1];
    const Location3& p2 = pane.points[2];
    const Location3& p3 = pane.points[3];
    if (distanceBetween(p1, p2) < nominal) {
        return 0;
    }
    if (pane.pattern == 1) {
        return addDiamondLites(model, pane, p0, p1, p3);
    }
    const double w = pane.muntinWidth * gFineIncrement;
    const double topHeight = std::min(p1.z, p2.z);
    // A pane whose straight part is lower than half a nominal foot takes
    // no horizontal bars.
    const bool horizontal = topHeight - p0.z >= static_cast<double>(gUnitsPerFoot) / 2.0;
    int32_t bars = 0;
    const auto spread = [&](int16_t n, double length, bool onlyEnds, auto&& add) {
        if (n <= 0) {
            return 0.0;
        }
        const double spacing = (length - n * w) / (n + 1);
        for (int k = 0; k < n; ++k) {
            if (onlyEnds && k != 0 && k != n - 1) {
                continue;
            }
            const double from = spacing + k * (spacing + w);
            add(from, from + w);
            ++bars;
        }
        return spacing;
    };
    const bool edgesOnly = pane.pattern == 2;
    // Horizontal bars between the side lines, measured down from the top.
    double barTop = -1.0;
    if (horizontal) {
        const double length = std::min(distanceBetween(p1, p0), distanceBetween(p2, p3));
        if (pane.pattern == 3 && pane.down > 0) {
            const double spacing = (length - pane.down * w) / (pane.down + 1);
            addBarPair(model, pane, p1, p0, p2, p3, spacing, spacing + w);
            ++bars;
            barTop = spacing;
        } else {
            spread(pane.down, length, edgesOnly,
                   [&](double from, double to) { addBarPair(model, pane, p1, p0, p2, p3, from, to); });
        }
    }
    // Vertical bars between the top and bottom lines, measured from the
    // first side; with one bar near the top, only above it.
    Location3 b0 = p0;
    Location3 b1 = p3;
    if (barTop > 0.0) {
        b0 = pointAlong(p1, p0, barTop);
        b1 = pointAlong(p2, p3, barTop);
    }
    spread(pane.across, distanceBetween(p1, p2), edgesOnly,
           [&](double from, double to) { addBarPair(model, pane, p1, p2, b0, b1, from, to); });
    return bars;
}

} // namespace opening3d
