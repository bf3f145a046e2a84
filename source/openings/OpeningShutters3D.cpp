// Louver slats and window shutters in 3D: slats stepped up an outline at an
// even pitch, and shutter frames cut from the window's outline beside its
// jambs on the exterior face, with a panel or slats inside.
#include "openings/OpeningShutters3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "openings/CasingOutline.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace opening3d {

namespace {

// The points where the outline crosses the height z, the two farthest
// apart; false when it does not cross it twice. Edges rising less than
// 0.01 are passed over.
bool crossingsAt(const Location3* points, int32_t count, double z, Location3& first, Location3& second)
{
    // The outline is closed, as % count joins the last point to the first. Both ends of an edge
    // count as hits, so a height through a corner can give the same point twice, once from each
    // edge meeting there.
    std::vector<Location3> found;
    for (int32_t i = 0; i < count; ++i) {
        const Location3& a = points[i];
        const Location3& b = points[(i + 1) % count];
        if (std::fabs(b.z - a.z) < 0.01 || z < std::min(a.z, b.z) || z > std::max(a.z, b.z)) {
            continue;
        }
        const double t = (z - a.z) / (b.z - a.z);
        found.push_back(a + b.difference(a).scaled(t));
    }
    if (found.size() < 2) {
        return false;
    }
    // Starts below zero so that the first pair is taken even at distance 0. At the tip of a
    // triangle both hits are one point, so best ends at 0 and the answer is false.
    double best = -1.0;
    for (size_t i = 0; i < found.size(); ++i) {
        for (size_t k = i + 1; k < found.size(); ++k) {
            const double d = found[i].distanceTo(found[k]);
            if (d > best) {
                best = d;
                first = found[i];
                second = found[k];
            }
        }
    }
    return best > 0.0;
}

// The rectangle a piece is, when it is one with sides along u and z.
bool asRectangle(const std::vector<Location2>& piece, Rect& rect)
{
    if (piece.size() != 4) {
        return false;
    }
    rect = Rect{1e300, -1e300, 1e300, -1e300};
    for (const Location2& p : piece) {
        rect.u0 = std::min(rect.u0, p.x);
        rect.u1 = std::max(rect.u1, p.x);
        rect.z0 = std::min(rect.z0, p.y);
        rect.z1 = std::max(rect.z1, p.y);
    }
    // Each point must lie on a corner of the bounding box, so a four-sided piece with a sloping
    // top fails. rect holds the box even then.
    return std::all_of(piece.begin(), piece.end(), [&rect](const Location2& p) {
        const bool onU = std::fabs(p.x - rect.u0) < 1e-9 || std::fabs(p.x - rect.u1) < 1e-9;
        const bool onZ = std::fabs(p.y - rect.z0) < 1e-9 || std::fabs(p.y - rect.z1) < 1e-9;
        return onU && onZ;
    });
}

} // namespace

LouverLayout addLouvers(plan3D& model, const Location3* points, int32_t count, double size, uint32_t flags,
                        int32_t code, const FaceTags& tags)
{
    LouverLayout layout;
    if (points == nullptr || count < 3) {
        return layout;
    }
    const double nominal = gRoundUnitsPerInch;
    double slat = size >= gLengthSubdivisions ? size : nominal;
    // Set before the large flag is applied, so large slats stand farther apart and rise higher but
    // are no deeper.
    const double depth = slat - 0.02;
    if ((flags & kLouversLarge) != 0) {
        slat *= 1.5;
    }
    const double rise = slat / 6.0;
    double lowest = points[0].z;
    double highest = points[0].z;
    for (int32_t i = 1; i < count; ++i) {
        lowest = std::min(lowest, points[i].z);
        highest = std::max(highest, points[i].z);
    }
    // One rise is kept free at the top for the tilt of the last slat. An outline 61 high with
    // slats of 6 has a rise of 1, so (61 - 1) / 6 gives 10 slats.
    const int32_t slats = static_cast<int32_t>((highest - lowest - rise) / slat);
    if (slats <= 0) {
        return layout;
    }
    // Spreads the spare height over the slats. The tiny amount taken off keeps the last slat's
    // upper edge from rounding to a height above the outline, where crossingsAt would find nothing
    // and the slat would be lost.
    const double pitch = (highest - lowest - rise) / slats - 0.000001;
    // Across the outline: its plane's horizontal normal, half a slat deep.
    const Vector3 normal = polygonNormal(points, size_t(count));
    Location3 across(normal.dx, normal.dy, 0.0);
    // A level outline has no horizontal normal, and the scaling below would divide by zero.
    if (across.magnitude() < 1e-9) {
        return layout;
    }
    across = across.scaled(depth / 2.0 / across.magnitude());
    if ((flags & kLouversReversed) != 0) {
        across = across.scaled(-1.0);
    }
    layout.pitch = pitch;
    for (double z = lowest + pitch; z < highest; z += pitch) {
        Location3 backA;
        Location3 backB;
        Location3 frontA;
        Location3 frontB;
        // Near a pointed top one edge of a slat may miss the outline. That slat is left out, so
        // the count can be lower than the number worked out above.
        if (!crossingsAt(points, count, z, backA, backB) || !crossingsAt(points, count, z + rise, frontA, frontB)) {
            continue;
        }
        // Keep both edges running the same way.
        if (backA.distanceTo(frontA) > backA.distanceTo(frontB)) {
            std::swap(frontA, frontB);
        }
        const Location3 slatFace[4] = {backA.difference(across), backB.difference(across), frontB + across, frontA + across};
        addPolygonFacing(model, slatFace, 4, 0.0, 0.0, 1.0, code, tags);
        ++layout.count;
    }
    return layout;
}

int32_t addShutters(plan3D& model, const nwindow& window, int16_t wallIndex)
{
    const uint32_t flags = window.getTreatmentFlags();
    const Wall* wall = window.getWall();
    if ((flags & (kShutterFirstSide | kShutterSecondSide)) == 0 || wall == nullptr || window.getWidth() <= 0.0) {
        return 0;
    }
    const double nominal = gRoundUnitsPerInch;
    const int16_t facing = window.getFacingSide();
    const int16_t side = facing > 1 ? int16_t(0) : facing;
    const double width = window.getWidth();
    // Whole model units of the stored width, else half the window's.
    const int16_t stored = window.getShutterWidth();
    const double shutterWidth = stored > 0 ? double(stored / gLengthSubdivisions) : width / 2.0;
    const bool onCasing = (flags & kShutterOnCasing) != 0;
    const double gap = onCasing ? window.getSideSize(side, 0) * gFineIncrement : nominal;
    // How far out the face stands. The shaped board below is one nominal inch thick, so its back
    // is 0.5 inch out on the casing and 1.1 inches out otherwise.
    const double front = onCasing ? nominal + nominal / 2.0 : nominal + 1.1 * nominal;
    const CasingShape shape = casingShapeOf(window, nullptr, side, kOutlineInsetToFrame);
    // A limit of 1000 leaves lower outlines uncut. Under an arch the cut falls where the arch
    // starts: a height of 60 with a rise of 12 gives 48.
    double cutTop = 1000.0;
    if ((flags & kShutterUnderArch) != 0 && window.getArchType() != 0 && shape.rise > 0.0) {
        cutTop = shape.height - shape.rise;
    }
    const std::vector<Location2> outline = outlinePoints(makeCasingOutline(shape));

    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    window.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    // u runs as the outline's x, seen from the exterior face.
    LocalFrame frame = openingSideFrame(window, side);
    // Without this turn the first and second shutters would change places on side 0.
    if (side == 0) {
        frame.ax = -frame.ax;
        frame.ay = -frame.ay;
    }
    const double base = bottom + shape.insetBottom;
    const FaceTags tags{wall->getPlanIndex(), wallIndex, const_cast<nwindow*>(&window)};
    const bool louvered = (flags & kShutterLouvered) != 0;

    int32_t built = 0;
    for (const bool second : {false, true}) {
        if ((flags & (second ? kShutterSecondSide : kShutterFirstSide)) == 0) {
            continue;
        }
        // With a width of 40 and shutters of 20, the first is cut from -40 to 0 and the second
        // from 0 to 40.
        const double u0 = second ? width / 2.0 - shutterWidth : -width;
        const double u1 = second ? width : shutterWidth - width / 2.0;
        std::vector<Location2> piece = clipToRectangle(outline, u0, u1, -100.0, cutTop);
        if (piece.empty()) {
            continue;
        }
        // In the same example a gap of 2 gives a shift of 21, so the cut edges at 0 move to -21
        // and 21, each 1 beyond a jamb at 20 from the middle.
        const double shift = (second ? 1.0 : -1.0) * (width + gap) / 2.0;
        for (Location2& p : piece) {
            p.x += shift;
            p.y += base;
        }
        Rect rect;
        if (asRectangle(piece, rect)) {
            Rect inner;
            // A louvered shutter gets no panel, because slats fill the inner rectangle that the
            // frame hands back.
            const uint32_t sweep = louvered ? kFrameInnerPart : (kFramePanel | kFrameInnerPart);
            if (!addRectangularFrame(&model, frame, rect, -front, nominal, 2.5 * nominal, 5.0 * nominal, -1.0, sweep,
                                     kCodeShutter, kCodeInner, tags, &inner)) {
                continue;
            }
            if (louvered && !inner.isEmpty()) {
                const double d = -front + nominal / 2.0;
                const Location3 slats[4] = {frame.at(inner.u0, d, inner.z0), frame.at(inner.u0, d, inner.z1),
                                            frame.at(inner.u1, d, inner.z1), frame.at(inner.u1, d, inner.z0)};
                addLouvers(model, slats, 4, nominal, onCasing ? 0u : kLouversReversed, kCodeShutter, tags);
            }
        } else {
            // A shaped piece (under an arch): a board of its outline.
            const size_t n = piece.size();
            // The louvered flag is not looked at here, so a shaped shutter is a solid board either
            // way.
            std::vector<Location3> face(n);
            std::vector<Location3> back(n);
            for (size_t i = 0; i < n; ++i) {
                face[i] = frame.at(piece[i].x, -front, piece[i].y);
                back[i] = frame.at(piece[i].x, -front + nominal, piece[i].y);
            }
            addPolygonFacing(model, face.data(), int32_t(n), -frame.qx, -frame.qy, 0.0, kCodeShutter, tags);
            addPolygonFacing(model, back.data(), int32_t(n), frame.qx, frame.qy, 0.0, kCodeInner, tags);
            // The mean of the corners serves as an inside point: the direction from it to the
            // middle of an edge tells which way that edge faces. This needs the mean to lie on the
            // inner side of each edge.
            Location2 centre(0.0, 0.0);
            for (const Location2& p : piece) {
                centre.x += p.x / double(n);
                centre.y += p.y / double(n);
            }
            for (size_t i = 0; i < n; ++i) {
                const size_t k = (i + 1) % n;
                const Location3 edge[4] = {face[i], face[k], back[k], back[i]};
                const Location2 mid((piece[i].x + piece[k].x) / 2.0, (piece[i].y + piece[k].y) / 2.0);
                const Location3 out = frame.at(mid.x, 0.0, mid.y).difference(frame.at(centre.x, 0.0, centre.y));
                addPolygonFacing(model, edge, 4, out.x, out.y, out.z, kCodeShutter, tags);
            }
        }
        // An empty cut or a refused frame skips this line, so the answer is 0, 1 or 2.
        ++built;
    }
    return built;
}

} // namespace opening3d
