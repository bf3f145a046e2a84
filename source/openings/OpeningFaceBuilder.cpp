#include "openings/OpeningFaceBuilder.h"

#include <cmath>
#include <limits>

#include "view3d/plan3D.h"

namespace opening3d {

namespace {

// Newell's normal of a polygon, unnormalised.
void polygonNormal(const Location3* points, int32_t count, double& nx, double& ny, double& nz)
{
    nx = ny = nz = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const Location3& a = points[i];
        const Location3& b = points[(i + 1) % count];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
}

} // namespace

Face* addPolygonFacing(plan3D& model, const Location3* points, int32_t count, double nx, double ny, double nz,
                       int32_t code, const FaceTags& tags)
{
    if (points == nullptr || count < 3) {
        return nullptr;
    }
    double px = 0.0;
    double py = 0.0;
    double pz = 0.0;
    polygonNormal(points, count, px, py, pz);
    const double size = std::sqrt(px * px + py * py + pz * pz);
    if (!(size > 1e-12)) {
        return nullptr;
    }
    const bool reversed = px * nx + py * ny + pz * nz < 0.0;
    return model.addPolygonFace(points, nullptr, count, reversed, tags.wallId, code, tags.wallIndex, tags.owner,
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

} // namespace opening3d
