// Polyline lookups of an edge near a box or nearest a point, the profile
// test of the library, and the copies that other plans receive.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/CadSnapping.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "edit/snappingExtension.h"
#include "model/FindInfo.h"
#include "shape/Surface.h"

namespace {

// The axis-aligned bounds of an edge: its end points and, for an arc, the
// quarter points of its circle that lie on it.
BoundingBox edgeBounds(const Line& line)
{
    BoundingBox box;
    box.extendXY(line.getEndPoint(STARTV));
    box.extendXY(line.getEndPoint(ENDV));
    if (const auto* arc = dynamic_cast<const cirArc*>(&line)) {
        const Location2& c = arc->getCenter();
        const double r = arc->getRadius();
        for (const Location2& q : {Location2(c.x + r, c.y), Location2(c.x - r, c.y), Location2(c.x, c.y + r),
                                   Location2(c.x, c.y - r)}) {
            if (arc->contains(q)) {
                box.extendXY(q);
            }
        }
    }
    return box;
}

// The half width by which an edge's bounds are widened: the pick tolerance,
// or 1.5 times the wider of its polyline's two widths when that is more.
double edgeHalfWidth(const Line& line)
{
    double half = intersectionPickTolerance();
    if (const polyLine* owner = line.getOwnerPolyLine()) {
        half = std::max(half, 1.5 * double(std::max(owner->getWidthA(), owner->getWidthB())));
    }
    return half;
}

} // namespace

bool polyLine::edgeNearBox(const Line& line, double margin) const
{
    BoundingBox bounds = edgeBounds(line);
    const double half = edgeHalfWidth(line);
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    getBox2D(left, top, right, bottom);
    return bounds.minX - half < right + margin && bounds.maxX + half > left - margin &&
           bounds.minY - half < top + margin && bounds.maxY + half > bottom - margin;
}

Line* polyLine::edgeAtPoint(const Location2& p) const
{
    FindInfo query(DBL_MAX);
    query.mPoint = p;
    Line* best = nullptr;
    double bestDistance = DBL_MAX;
    const auto consider = [&](const polyLine& poly) {
        for (Line* edge : poly.getEdges()) {
            FindInfoResult result(edge);
            edge->findHit(query, result);
            if (best == nullptr || std::fabs(result.mDistance) < bestDistance) {
                best = edge;
                bestDistance = std::fabs(result.mDistance);
            }
        }
    };
    consider(*this);
    // An outer polyline's hit test asks its holes too, after its own edges.
    const auto* outer = dynamic_cast<const polyLineS*>(this);
    if (outer != nullptr && !outer->isContained()) {
        for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            consider(*loop);
        }
    }
    return best;
}

uint8_t polyLine::getProfileCategory() const
{
    const int16_t type = which();
    if (type != 36 && type != 48 && type != 49) {
        return 255;
    }
    // The test looks at straight edges only: arcs become pieces of 15 degrees.
    const std::unique_ptr<polyLineS> copy(toSegments(15.0, 0.0, DBL_MAX));
    if (copy->isClosed()) {
        copy->fixOrientation();
    }
    return copy->isOpen() || copy->findVerticalEdge() != nullptr ? 11 : 255;
}

polyLine* polyLine::copyWithoutEdgeRecords() const
{
    auto* copy = dynamic_cast<polyLine*>(clone());
    if (copy != nullptr) {
        // The holes chained to an outline lose theirs too.
        copy->dropEdgeRecords();
        if (auto* outer = dynamic_cast<polyLineS*>(copy)) {
            for (polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                loop->dropEdgeRecords();
            }
        }
    }
    return copy;
}

pvector polyLine::getEdgeBox(int32_t edge) const
{
    const int32_t count = numEdges();
    const int32_t slot = edge < 0 ? count - 1 : (edge >= count ? 0 : edge);
    if (slot < 0 || isEdgeSlotEmpty(slot)) {
        getMessagingSystem().assertionFailed("POLYLINE", 6935, -1, "l != NULL");
        return pvector(Location2(0.0, 0.0), Vector2(1.0, 0.0, 1.0));
    }
    return getLine(slot).getBox();
}

// --- Snapping ------------------------------------------------------------------------------------

bool polyLine::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                               Location2& result) const
{
    const std::vector<Line*> edges = getEdges();
    const std::vector<SnapObject*> objects(edges.begin(), edges.end());
    const std::optional<Location2> found = findClosestSnapPoint(objects, kind, point, tolerance, extensions);
    if (!found) {
        return false;
    }
    result = *found;
    return true;
}

void polyLine::addEndPointSnapTargets(SnapTargetList& targets) const
{
    constexpr int32_t kMostSlots = 11;
    if (numEdges() >= kMostSlots || !cad_snap::endPointTargetsWanted()) {
        return;
    }
    const std::vector<Line*> edges = getEdges();
    std::vector<Location2> vertices;
    if (isOpen() && !edges.empty()) {
        vertices.push_back(edges.front()->getEndPoint(STARTV));
    }
    for (const Line* edge : edges) {
        vertices.push_back(edge->getEndPoint(ENDV));
    }
    const std::shared_ptr<const Surface> surface = getSurface();
    for (const Location2& vertex : vertices) {
        targets.addPoint(surface->getPoint(vertex), kSnapEndPoint);
    }
}
