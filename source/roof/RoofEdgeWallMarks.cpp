// The marks a roof edge (or a soffit edge) gets from the wall it lies over:
// whether there is one, whether it is open (a railing or an invisible
// wall), and the move of the edge across the wall's layers.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "document/Document.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/RoofEdgeGeometry.h"
#include "wall/Wall.h"

namespace {

// Railings with this wall flag are not open to what is under the roof.
constexpr uint32_t kClosedRailing = 0x10;
// The style option of a plane whose soffits reach back to its edges along
// the baseline.
constexpr uint32_t kSoffitsToBaselineEdges = 0x20000;

Location2 rewm_pointAlong(const Line& line, double fraction)
{
    const Location2 s = line.getEndPoint(STARTV);
    const Location2 e = line.getEndPoint(ENDV);
    return Location2(s.x + (e.x - s.x) * fraction, s.y + (e.y - s.y) * fraction);
}

// The point of the loop's edge nearest the point among the edges running
// the plane's baseline way (within 0.05) that have the point on the loop's
// inner side (not on the edge itself); false for none.
bool rewm_baselineEdgePoint(const polyLineS& loop, const Roof& plane, const Location2& point, Location2& found)
{
    const Vector2 along = plane.getBaseline().getLength() > 0.0 ? plane.getBaseline().getDirection(STARTV)
                                                                : plane.getLevelDirection();
    // A loop of positive area has its inside on the right of its edges.
    const double inner = loop.getArea() > 0.0 ? 1.0 : -1.0;
    double nearest = 1e300;
    bool any = false;
    for (int32_t i = 0; i < loop.numEdges(); ++i) {
        if (loop.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& line = loop.getLine(i);
        const Location2 s = line.getEndPoint(STARTV);
        const Location2 e = line.getEndPoint(ENDV);
        const double length = std::hypot(e.x - s.x, e.y - s.y);
        if (!(length > 0.0)) {
            continue;
        }
        const double dx = (e.x - s.x) / length;
        const double dy = (e.y - s.y) / length;
        if (std::fabs(dx * along.dy - dy * along.dx) > 0.05) {
            continue;
        }
        // Distance on the right-hand normal (dy, -dx).
        const double side = (point.x - s.x) * dy - (point.y - s.y) * dx;
        if (!(side * inner > 0.0) || std::fabs(side) >= nearest) {
            continue;
        }
        const double t = std::clamp((point.x - s.x) * dx + (point.y - s.y) * dy, 0.0, length);
        nearest = std::fabs(side);
        found = Location2(s.x + dx * t, s.y + dy * t);
        any = true;
    }
    return any;
}

} // namespace

void Roof::markEdgeOverWall(int32_t edge, bool outsideWanted, double tolerance, const Roof& other)
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return;
    }
    const Document* document = other.getPlaneDocument();
    if (document == nullptr) {
        document = getPlaneDocument();
    }
    if (document == nullptr) {
        return;
    }
    bool outside = false;
    int16_t side = 0;
    Wall* wall = roof_edges::findWallStretchUnderEdge(*this, edge, 0.0, getLine(edge).getLength(), *document, other,
                                                      tolerance, &outside, nullptr, nullptr, &side);
    Line& line = getLine(edge);
    uint8_t flags = uint8_t(line.getLineFlags() & ~(kEdgeOverWall | kEdgeOverOpenWall));
    if (wall != nullptr) {
        flags |= kEdgeOverWall;
        if ((wall->isRailing() && (wall->getWallFlags() & kClosedRailing) == 0) || wall->isInvisible()) {
            flags |= kEdgeOverOpenWall;
        }
    }
    line.setLineFlags(flags);
    if (wall != nullptr && outside == outsideWanted) {
        const double layers =
            std::fabs(wall->getLayerLineOffset(side, 100, 0) - wall->getLayerLineOffset(side, 0, 0));
        if (layers > 0.0) {
            offsetEdge(edge, outsideWanted ? -layers : layers);
        }
    }
}

void Roof::markSoffitEdgesOverWalls(const Roof& other)
{
    const double u = roof_edges::unitScale();
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        auto* soffit = dynamic_cast<Roof*>(loop);
        if (soffit == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < soffit->numEdges(); ++i) {
            if (soffit->isEdgeSlotEmpty(i)) {
                continue;
            }
            const Location2 middle = rewm_pointAlong(soffit->getLine(i), 0.5);
            const double a = other.getHeightAt(middle.x, middle.y, kReferenceSurface);
            const double d1 = a - other.getHeightAt(middle.x, middle.y, kBottomOfRafters);
            double d2 = a - other.getHeightAt(middle.x, middle.y, kBottomOfCeiling);
            if ((other.getRoofFlags() & kSoffitsToBaselineEdges) != 0) {
                for (const double fraction : {0.5, 0.05, 0.95}) {
                    Location2 at;
                    if (rewm_baselineEdgePoint(*soffit, other, rewm_pointAlong(soffit->getLine(i), fraction), at)) {
                        d2 = std::max(d2, a - other.getHeightAt(at.x, at.y, kBottomOfCeiling));
                        break;
                    }
                }
            }
            soffit->markEdgeOverWall(i, true, std::max(d2, 2.0 * u + d1), other);
        }
    }
}
