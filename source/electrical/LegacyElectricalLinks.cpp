// Links of old files: items named the next item of their chain and kept
// the curve between them themselves. Each link still to be converted
// becomes a wire along that curve, after which only wires join items.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/LayerID.h"

namespace {

// The default layer of electrical items; a wire of an item on another layer
// goes on that layer.
constexpr int32_t kElectricalItemLayer = -10;
// The arc whose middle lies closer than this to its chord is straight.
constexpr double kStraightSagitta = 0.1;

struct LinkPoint {
    double x;
    double y;
};

LinkPoint linkPointOf(const Location2& p)
{
    return {p.x, p.y};
}

Location2 linkLocationOf(const LinkPoint& p)
{
    return Location2(p.x, p.y);
}

double linkDistance(const LinkPoint& a, const LinkPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A chord: its start, unit direction and length.
struct LinkChord {
    LinkPoint start;
    LinkPoint unit;
    double length;
    LinkPoint middle() const { return {start.x + unit.x * length / 2.0, start.y + unit.y * length / 2.0}; }
    // The unit normal to the chord's right.
    LinkPoint right() const { return {unit.y, -unit.x}; }
};

// Coinciding points give length 0 and the unit (1, 0), which avoids a division by zero and still
// leaves the normal defined.
LinkChord chordBetween(const LinkPoint& a, const LinkPoint& b)
{
    const double length = linkDistance(a, b);
    const LinkPoint unit = length > 0.0 ? LinkPoint{(b.x - a.x) / length, (b.y - a.y) / length} : LinkPoint{1.0, 0.0};
    return {a, unit, length};
}

} // namespace

// Finds the circle from a chord and its signed sagitta, positive to the chord's right. A sagitta
// near 0 or an empty chord returns early as straight, centred on the chord's middle, since the
// divisions below would break down.
ArcOverChord arcThroughChord(double sagitta, const Location2& start, const Vector2& unit, double length)
{
    ArcOverChord arc;
    const LinkChord chord{linkPointOf(start), {unit.dx, unit.dy}, length};
    const LinkPoint middle = chord.middle();
    if (std::fabs(sagitta) < kStraightSagitta || length <= 0.0) {
        arc.straight = true;
        arc.centre = linkLocationOf(middle);
        return arc;
    }
    // The radius works out as (s*s + (L/2)*(L/2)) / 2s. For a chord from (0, 0) to (8, 0) and a
    // sagitta of 2 it is 20 / 4 = 5, and the centre lies 5 - 2 = 3 to the left, at (4, 3). A
    // negative sagitta makes r negative, which moves the centre to the other side.
    const double theta = std::atan(sagitta / (length / 2.0));
    const double r = sagitta / std::sin(theta) / 2.0 / std::sin(theta);
    arc.radius = std::fabs(r);
    // Along the chord's left normal: a sagitta to the right puts the centre
    // on the left.
    arc.centre = Location2(middle.x + (r - sagitta) * -chord.unit.y, middle.y + (r - sagitta) * chord.unit.x);
    return arc;
}

// Rebuilds the curve to the linked item as two arcs that meet at a point M. M lies at the share
// mArcPosition of the line between the centres, moved by mArcBulge to its right. mArcShift bends
// the first arc further; the second follows from M, the end and the tangent at M.
Electrical::LegacyCurve Electrical::getLegacyCurve() const
{
    LegacyCurve curve;
    const Electrical* linked = getLinkedItem();
    if (linked == nullptr || linked == this) {
        return curve;
    }
    // The items' centres (a wall item's before its wall's face).
    const LinkPoint a = linkPointOf(getPlacementFrame().centre);
    const LinkPoint b = linkPointOf(linked->getPlacementFrame().centre);
    const LinkChord ab = chordBetween(a, b);
    const double bulge = mArcBulge;
    const LinkPoint m{a.x + ab.unit.x * (mArcPosition * ab.length) + ab.right().x * bulge,
                      a.y + ab.unit.y * (mArcPosition * ab.length) + ab.right().y * bulge};
    const LinkChord first = chordBetween(a, m);
    const LinkChord second = chordBetween(m, b);
    curve.start = linkLocationOf(a);
    curve.middle = linkLocationOf(m);
    curve.end = linkLocationOf(b);

    const ArcOverChord main =
        arcThroughChord(bulge, linkLocationOf(ab.start), Vector2(ab.unit.x, ab.unit.y, 1.0), ab.length);
    double s1 = 0.0;
    if (!main.straight) {
        // The sagitta of the first chord on the main circle, with q half that chord over the
        // radius. With length 8, bulge 2 and M halfway, the radius is 5, the first chord 4.47, q
        // 0.447 and s1 0.53. A negative root is left as it is, as its square root would not be a
        // number.
        const double q = first.length / 2.0 / main.radius;
        double root = 1.0 - q * q;
        if (root > 0.0) {
            root = std::sqrt(root);
        }
        s1 = std::copysign(main.radius * (1.0 - root), bulge);
    }
    s1 += mArcShift;
    const ArcOverChord arc1 =
        arcThroughChord(s1, linkLocationOf(first.start), Vector2(first.unit.x, first.unit.y, 1.0), first.length);
    curve.sagitta[0] = arc1.straight ? 0.0 : s1;
    curve.radius[0] = arc1.radius;
    curve.centre[0] = arc1.centre;
    curve.straight[0] = arc1.straight;

    // The radius line at M, and the bisector of the second chord.
    LinkPoint u = first.right();
    // The second centre must lie on the line through M and the first centre, or on the first
    // chord's normal when that part is straight, so that both parts share a tangent at M and join
    // without a corner.
    if (!arc1.straight) {
        const LinkChord radiusLine = chordBetween(linkPointOf(arc1.centre), m);
        u = radiusLine.unit;
    }
    const LinkPoint mid2 = second.middle();
    const LinkPoint n2 = second.right();
    // m + u·t = mid2 + n2·k
    const double det = u.x * -n2.y - u.y * -n2.x;
    // Both directions are unit vectors, so det is the sine of the angle between them. Below 0.01
    // the lines are nearly parallel and the centre would lie very far off, so the second part
    // counts as straight.
    if (std::fabs(det) < 0.01) {
        curve.straight[1] = true;
        curve.centre[1] = linkLocationOf(mid2);
        return curve;
    }
    const double t = ((mid2.x - m.x) * -n2.y - (mid2.y - m.y) * -n2.x) / det;
    const LinkPoint c2{m.x + u.x * t, m.y + u.y * t};
    const double r2 = linkDistance(c2, m);
    double h = 1.0 - std::pow(second.length / 2.0 / r2, 2.0);
    if (h > 0.0) {
        h = std::sqrt(h);
    }
    LinkPoint travel{-u.y, u.x};
    if (!arc1.straight && curve.sagitta[0] < 0.0) {
        travel = {-travel.x, -travel.y};
    }
    const double sigma = travel.x * second.unit.y - travel.y * second.unit.x > 0.0 ? 1.0 : -1.0;
    const double side = second.unit.x * (m.y - c2.y) - second.unit.y * (m.x - c2.x);
    // sigma is 1 when the curve turns left after M, which puts the bulge on the right. With the
    // centre on the turning side of the chord the arc is the shorter one, of sagitta r2 * (1 - h);
    // otherwise it is the longer one, of r2 * (1 + h).
    curve.sagitta[1] = side * sigma < 0.0 ? sigma * r2 * (1.0 - h) : sigma * r2 * (1.0 + h);
    curve.radius[1] = r2;
    curve.centre[1] = linkLocationOf(c2);
    curve.straight[1] = false;
    return curve;
}

Electrical* Electrical::getLinkedItem() const
{
    if (!hasManager()) {
        return nullptr;
    }
    // A wire that starts here wins over the stored link; one without an end item is passed over.
    // Without a manager the answer is null whatever the link holds.
    for (ElectricalConnection* wire : collectWires()) {
        if (wire->getStartItem() == this) {
            if (Electrical* end = wire->getEndItem()) {
                return end;
            }
        }
    }
    return mLinkNext.getObject<Electrical>().get();
}

// The curve comes from getLegacyCurve, which looks up the linked item itself, so the caller must
// pass the item getLinkedItem returns, or the wire would be shaped for another one.
ElectricalConnection* Electrical::convertLegacyLink(plan& floor, Electrical& linked)
{
    if (&linked == this) {
        return nullptr;
    }
    const LegacyCurve curve = getLegacyCurve();
    if (curve.start == curve.end && curve.middle == curve.end) {
        return nullptr;
    }
    auto* wire = new ElectricalConnection();
    const double unit = gRoundUnitsPerInch;
    const double apart = std::hypot(curve.centre[1].x - curve.centre[0].x, curve.centre[1].y - curve.centre[0].y);
    std::vector<Location2> points;
    // Centres less than an inch apart count as one circle, where the middle point alone is enough
    // between the ends. This gives two edges, the other case four.
    if (apart < unit) {
        // One arc: the two chords.
        points = {curve.start, curve.middle, curve.end};
    } else {
        // Two arcs: each chord through the top of its arc.
        const auto top = [](const Location2& from, const Location2& to, double sagitta) {
            const LinkChord chord = chordBetween(linkPointOf(from), linkPointOf(to));
            const LinkPoint middle = chord.middle();
            return Location2(middle.x + chord.right().x * sagitta, middle.y + chord.right().y * sagitta);
        };
        points = {curve.start, top(curve.start, curve.middle, curve.sagitta[0]), curve.middle,
                  top(curve.middle, curve.end, curve.sagitta[1]), curve.end};
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        wire->appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    wire->markEndEdges();
    lobject* leftover = nullptr;
    lobject* spline = wire->convertToSpline(leftover);
    if (leftover != nullptr && leftover != wire && leftover != spline) {
        delete leftover;
    }
    if (spline != wire) {
        delete wire;
        throw VixException("source/electricallinks", __LINE__, 272000005, "ec");
    }
    const LayerID layer = getEffectiveLayerId();
    if (layer != LayerID(kElectricalItemLayer)) {
        wire->assignLayerId(layer);
    }
    if (Document* document = floor.getDocument()) {
        wire->setDocument(*document);
    }
    floor.getPicture().addObject(wire);
    wire->connect(this, &linked, &curve.start, &curve.end);
    return wire;
}

void Electrical::convertLegacyElectricalLinks(Document& document, int32_t version)
{
    if (version >= kVersionElectricalCurrent) {
        return;
    }
    document.forEachFloor([](plan& floorPlan) {
        plan* floor = &floorPlan;
        std::vector<lobject*> objects;
        floor->gatherMountedObjects(objects, false);
        std::vector<Electrical*> items;
        for (lobject* object : objects) {
            if (auto* item = dynamic_cast<Electrical*>(object)) {
                items.push_back(item);
            }
        }
        for (Electrical* item : items) {
            Electrical* linked = item->getLinkedItem();
            if (linked == nullptr || linked == item || linked->isLinkConverted()) {
                continue;
            }
            // The circuit is gathered anew in each turn, so wires added in earlier turns count,
            // and a linked item already reached gets no second wire.
            const std::vector<Electrical*> reached = item->collectCircuit(
                [](Electrical& each, std::vector<Electrical*>& wired) { each.collectWiredItems(wired); });
            if (std::find(reached.begin(), reached.end(), linked) == reached.end()) {
                item->convertLegacyLink(*floor, *linked);
            }
        }
        // Cleared in a loop of its own: the loop above still reads the links and marks of other
        // items, so clearing them there would change what later turns see.
        for (Electrical* item : items) {
            item->setLinkNext(nullptr);
            item->setLinkConverted(false);
            item->setChainStart(false);
        }
    });
}
