// Framed panels in 3D: the stiles, rails and recessed or glazed centre of a
// framed door or drawer front, each piece a closed box of faces.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/Location3.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// A piece of the panel: from `from` to `to` along the panel, between two
// elevations, and between two depths behind the outer face (0 the outer
// face, growing inward).
struct PanelPiece {
    double from = 0.0;
    double to = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    double front = 0.0;
    double back = 0.0;
    int32_t kind = 0;
};

// The corners of the piece's upright rectangle at a depth, in the order that
// faces out of the panel's front: bottom start, bottom end, top end, top start.
std::array<Location3, 4> rectangleAt(const plan3D::FramedPanel& panel, const PanelPiece& piece, double depth)
{
    const double dx = panel.direction.dx;
    const double dy = panel.direction.dy;
    // The outer face looks to the direction's right; depth runs to its left.
    const Location2 base(panel.origin.x - dy * depth, panel.origin.y + dx * depth);
    const Location2 a(base.x + dx * piece.from, base.y + dy * piece.from);
    const Location2 b(base.x + dx * piece.to, base.y + dy * piece.to);
    return {Location3(a.x, a.y, piece.bottom), Location3(b.x, b.y, piece.bottom), Location3(b.x, b.y, piece.top),
            Location3(a.x, a.y, piece.top)};
}

} // namespace

int32_t plan3D::addFramedPanel(const FramedPanel& panel, std::vector<Face*>* made)
{
    if (!(panel.thickness > 0.0) || !(panel.length > 0.0) || !(panel.top > panel.bottom)) {
        return 0;
    }
    const double t = panel.thickness;
    const double l = panel.length;
    const double w = panel.frameWidth > 0.0 ? panel.frameWidth : 0.0;
    const double h = panel.frameHeight > 0.0 ? panel.frameHeight : 0.0;
    std::vector<PanelPiece> pieces;
    const double centreFrom = w;
    const double centreTo = l - w;
    const double centreBottom = panel.bottom + h;
    const double centreTop = panel.top - h;
    if (!(centreTo > centreFrom) || !(centreTop > centreBottom)) {
        // The frame would meet itself: the front is one slab.
        pieces.push_back({0.0, l, panel.bottom, panel.top, 0.0, t, panel.kind});
    } else {
        if (w > 0.0) {
            pieces.push_back({0.0, w, panel.bottom, panel.top, 0.0, t, panel.kind});
            pieces.push_back({l - w, l, panel.bottom, panel.top, 0.0, t, panel.kind});
        }
        if (h > 0.0) {
            pieces.push_back({centreFrom, centreTo, panel.bottom, centreBottom, 0.0, t, panel.kind});
            pieces.push_back({centreFrom, centreTo, centreTop, panel.top, 0.0, t, panel.kind});
        }
        if (panel.style == 's') {
            const double pane = std::min(0.125, t);
            pieces.push_back({centreFrom, centreTo, centreBottom, centreTop, (t - pane) / 2.0, (t + pane) / 2.0,
                              panel.glassKind});
        } else {
            pieces.push_back({centreFrom, centreTo, centreBottom, centreTop, t / 2.0, t, panel.kind});
        }
    }
    int32_t count = 0;
    auto add = [&](const std::array<Location3, 4>& corners, bool reversed, int32_t kind, bool outer) {
        Face* face = addPolygonFace(corners.data(), nullptr, 4, reversed, panel.objectNumber, kind, 0, panel.owner,
                                    false);
        face->mSideCode = panel.sideCode;
        face->mTag = outer ? panel.outerTag : 0;
        if (made != nullptr) {
            made->push_back(face);
        }
        ++count;
    };
    for (const PanelPiece& piece : pieces) {
        const std::array<Location3, 4> front = rectangleAt(panel, piece, piece.front);
        const std::array<Location3, 4> back = rectangleAt(panel, piece, piece.back);
        add(front, false, piece.kind, piece.front == 0.0);
        // The four sides between the two rectangles, each looking away from
        // the piece.
        for (size_t i = 0; i < 4; ++i) {
            const size_t j = (i + 1) % 4;
            add({back[i], back[j], front[j], front[i]}, false, piece.kind, false);
        }
        add(back, true, piece.kind, false);
    }
    return count;
}
