// Platform outlines against the roof planes that come down into them.
#include "platform/PlatformRoofCuts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

constexpr const char* kRoofCutsSource = "PlatformRoofCuts";
constexpr long long kEdgeWithoutRecord = 314008118;
constexpr double kRoofCutDegrees = 180.0 / 3.14159265358979323846;

double roofCutInch()
{
    return gRoundUnitsPerInch;
}

// The roof's baseline: its outline's first edge; null without one.
const Line* baselineOf(const Roof& roof)
{
    // The plane's heights rise from its own baseline, at the plane's
    // elevation; the roof build moves the eave edge out past the walls, lower
    // than that. A plane without a baseline of its own rises from its
    // outline's first edge.
    if (roof.getBaseline().getLength() > 0.0) {
        return &roof.getBaseline();
    }
    const Line* first = roof.getFirstLine();
    return first != nullptr && first->getLength() > 0.0 ? first : nullptr;
}

// The unit vector from the baseline towards the plane's outline (its
// vertices' mean side); the baseline's left normal when the outline lies
// on the line.
Vector2 acrossBaseline(const Roof& roof, const Line& baseline)
{
    double sum = 0.0;
    for (const Line* edge : roof.getEdges()) {
        sum += baseline.sideOf(edge->getStart());
    }
    const Vector2 d = baseline.getPvector().getVector();
    // sideOf is positive on the right.
    return sum > 0.0 ? Vector2(d.dy, -d.dx, 1.0) : Vector2(-d.dy, d.dx, 1.0);
}

// Nearest and farthest distance of the plane's outline across its baseline.
void extentAcross(const Roof& roof, const Line& baseline, double& nearest, double& farthest)
{
    nearest = std::numeric_limits<double>::max();
    farthest = -std::numeric_limits<double>::max();
    for (const Line* edge : roof.getEdges()) {
        for (const int16_t end : {STARTV, ENDV}) {
            const double d = std::fabs(baseline.sideOf(edge->getEndPoint(end)));
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    }
}

double roofTangent(const Roof& roof)
{
    return std::tan(roof.getPitch());
}

} // namespace

void getRoofCutDistances(const Roof& roof, double& dUnder, double& dTop, const platForm& platform)
{
    dUnder = 0.0;
    dTop = 0.0;
    const double slope = roofTangent(roof);
    if ((roof.getRoofFlags() & 0x1) != 0 || roof.getPitch() * kRoofCutDegrees > 89.0 || slope < 0.02) {
        return;
    }
    const double r = platform.getElevation() - roof.getElevation() + 0.5 * roofCutInch();
    dTop = r / slope;
    dUnder = (r - platform.getThicknessSteps() * gFineIncrement) / slope;
}

int32_t roofCutLines(const Roof& roof, const platForm& platform, std::vector<pvector>& lines, bool& ok)
{
    ok = true;
    lines.clear();
    const Line* baseline = baselineOf(roof);
    if (baseline == nullptr) {
        return 0;
    }
    const double level = platform.getUnderside() + roofCutInch();
    double nearest = 0.0;
    double farthest = 0.0;
    extentAcross(roof, *baseline, nearest, farthest);
    const double slope = roofTangent(roof);
    const double atNearest = roof.getElevation() + nearest * slope;
    const double atFarthest = roof.getElevation() + farthest * slope;
    if (level < atNearest) {
        ok = false;
        return 0;
    }
    if (level + roofCutInch() > atFarthest || slope < 0.001) {
        return 0;
    }
    double dUnder = 0.0;
    double dTop = 0.0;
    getRoofCutDistances(roof, dUnder, dTop, platform);
    if (!(farthest > dTop)) {
        return 0;
    }
    const Vector2 across = acrossBaseline(roof, *baseline);
    const pvector& base = baseline->getPvector();
    const Location2 start(base.getStart().x + across.dx * dUnder, base.getStart().y + across.dy * dUnder);
    // The positive (right) side of the line looks away from the baseline.
    const Vector2 d = base.getVector();
    const bool flip = across.dx * d.dy - across.dy * d.dx < 0.0;
    if (flip) {
        const Location2 end(start.x + d.dx * d.length, start.y + d.dy * d.length);
        lines.emplace_back(end, Vector2(-d.dx, -d.dy, d.length));
    } else {
        lines.emplace_back(start, d);
    }
    return 1;
}

bool isPlatformAboveRoof(Document& document, const platForm& platform, const Roof& roof)
{
    const int32_t floorNo = platform.getFloorNo() - (platform.getPlatKind() == platForm::kTopCeiling ? 0 : 1);
    const basePlan* roofPlan = roof.getBasePlanPtr();
    plan* floor = document.getFloorPlan(floorNo);
    if (floor == nullptr || roofPlan == nullptr || !(floorNo > roofPlan->getFloorNumber())) {
        return false;
    }
    const Line* baseline = baselineOf(roof);
    if (baseline == nullptr) {
        return false;
    }
    double nearest = 0.0;
    double farthest = 0.0;
    extentAcross(roof, *baseline, nearest, farthest);
    const Vector2 across = acrossBaseline(roof, *baseline);
    const Location2 middle = baseline->getPvector().getMidPoint();
    const Location2 far(middle.x + across.dx * farthest, middle.y + across.dy * farthest);
    if (!platform.isInside(far)) {
        return false;
    }
    const platForm* under = findPlatformAt(floor, far, 2, false, false);
    return under != nullptr && roof.getSurfaceHeightAt(far, 1, -1) < under->getElevation();
}

bool getEdgeRoofSetback(const Line& edge, double& setback)
{
    setback = 0.0;
    const platEd* record = platEd::of(edge);
    const auto* platform = dynamic_cast<const platForm*>(edge.getOwnerPolyLine());
    if (record == nullptr || platform == nullptr) {
        return false;
    }
    // An edge under a hip roof carries, near its corners, the heights of the
    // planes that slope across it; the plane whose baseline runs along the
    // edge is the one it must stand clear of.
    for (const WallHeightSegment& segment : record->heightSegments) {
        if (segment.getKind() != WallHeightSegment::kRoofHeight || segment.getSourceRoof() == nullptr) {
            continue;
        }
        const Roof& roof = *segment.getSourceRoof();
        const Line* baseline = baselineOf(roof);
        if (baseline == nullptr) {
            continue;
        }
        const Vector2 b = baseline->getPvector().getVector();
        const Location2 baseMiddle = baseline->getPvector().getMidPoint();
        const bool arc = edge.isArc();
        const double middle = (segment.getPosition(0) + segment.getPosition(1)) / 2.0;
        const Location2 point = arc ? edge.pointAtDistance2(edge.distanceAlong(STARTV, baseMiddle), STARTV)
                                    : edge.pointAtDistance2(middle, STARTV);
        const Vector2 t = arc ? edge.getPointAt(STARTV, point) : edge.getPvector().getVector();
        double tolerance = 0.01;
        if (arc) {
            tolerance = 0.03;
            if (edge.getRadius() > 0.0) {
                const double span = std::fabs(segment.getPosition(1) - segment.getPosition(0));
                tolerance = std::max(0.03, span / 2.0 / edge.getRadius() / 2.0);
            }
        }
        const double cross = b.dx * t.dy - b.dy * t.dx;
        if (!(std::fabs(cross) <= tolerance) || b.dx * t.dx + b.dy * t.dy <= 0.0) {
            continue;
        }
        const double a = std::fabs(baseline->sideOf(point));
        double dUnder = 0.0;
        double dTop = 0.0;
        getRoofCutDistances(roof, dUnder, dTop, *platform);
        setback = std::max(0.0, dTop - a);
        return true;
    }
    return false;
}

bool offsetPlatformEdges(platForm& firstLoop, int32_t kind, bool negate)
{
    bool moved = false;
    for (polyLineS* loop = &firstLoop; loop != nullptr; loop = loop->getNextLoop()) {
        // Inward is the right side of a clockwise loop (positive area).
        const double inward = loop->getArea() > 0.0 ? 1.0 : -1.0;
        auto* platform = dynamic_cast<platForm*>(loop);
        bool any = false;
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (loop->isEdgeSlotEmpty(i)) {
                continue;
            }
            const platEd* record = platEd::of(loop->getLine(i));
            if (record == nullptr) {
                continue;
            }
            double distance = kind == 1 ? record->edgeReal : record->edgeOffset * gFineIncrement;
            if (!(std::fabs(distance) >= 1e-6)) {
                continue;
            }
            if (negate) {
                distance = -distance;
            }
            if (platform != nullptr && platform->isEdgeFacingOut(i)) {
                distance = -distance;
            }
            loop->offsetEdge(i, distance * inward);
            any = true;
        }
        if (any) {
            loop->reconnectAllEdges(false);
            loop->recalculate();
            moved = true;
        }
    }
    return moved;
}

bool platForm::isEdgeFacingOut(int32_t index) const
{
    if (index < 0 || index >= numEdges() || isEdgeSlotEmpty(index)) {
        return false;
    }
    const Line& edge = getLine(index);
    const Line* before = edge.next(STARTV);
    const Line* after = edge.next(ENDV);
    if (!(edge.getLength() <= 0.01 * gRoundUnitsPerInch) || before == nullptr || after == nullptr) {
        return false;
    }
    const Vector2 p = before->getDirection(ENDV);
    const Vector2 n = after->getDirection(STARTV);
    const Vector2 pd(-p.dx, -p.dy, 1.0); // the previous edge's own direction at its end
    if (std::fabs(pd.dx * n.dy - pd.dy * n.dx) > 0.001 || pd.dx * n.dx + pd.dy * n.dy <= 0.0) {
        return false;
    }
    const platEd* previous = platEd::of(*before);
    const platEd* next = platEd::of(*after);
    if (previous == nullptr || next == nullptr) {
        return false;
    }
    Vector2 reference;
    if (previous->roofBelow >= 1 && next->roofBelow == 0) {
        reference = Vector2(-pd.dy, pd.dx, 1.0);
    } else if (previous->roofBelow == 0 && next->roofBelow >= 1) {
        reference = Vector2(pd.dy, -pd.dx, 1.0);
    } else {
        return false;
    }
    const pvector& own = edge.getPvector();
    return own.getVector().dx * reference.dx + own.getVector().dy * reference.dy < 0.0;
}

bool removeSharpJogs(Document&, polyLine& outline)
{
    bool removed = false;
    const double foot = gUnitsPerFoot;
    for (bool again = true; again;) {
        again = false;
        for (Line* edge : outline.getEdges()) {
            if (!(edge->getLength() < foot) || outline.numEdges() <= 3) {
                continue;
            }
            const Line* before = edge->next(STARTV);
            const Line* after = edge->next(ENDV);
            if (before == nullptr || after == nullptr || before == edge || after == edge) {
                continue;
            }
            const Vector2 a = before->getPvector().getVector();
            const Vector2 e = edge->getPvector().getVector();
            const Vector2 b = after->getPvector().getVector();
            const double turnIn = a.dx * e.dy - a.dy * e.dx;
            const double turnOut = e.dx * b.dy - e.dy * b.dx;
            const bool opposite = (turnIn < -0.3 && turnOut > 0.3) || (turnIn > 0.3 && turnOut < -0.3);
            const bool back = a.dx * e.dx + a.dy * e.dy < -0.3 || e.dx * b.dx + e.dy * b.dy < -0.3;
            if (opposite && back) {
                outline.removeEdge(edge);
                delete edge;
                removed = true;
                again = true;
                break;
            }
        }
    }
    if (removed) {
        outline.reconnectAllEdges(false);
        outline.recalculate();
    }
    return removed;
}

bool straightenShortArc(Line& edge)
{
    auto* arc = dynamic_cast<cirArc*>(&edge);
    polyLine* owner = edge.getOwnerPolyLine();
    if (arc == nullptr || owner == nullptr) {
        return false;
    }
    const Location2 a = arc->getEndPoint(STARTV);
    const Location2 b = arc->getEndPoint(ENDV);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (!(chord < 18.0 * roofCutInch()) || !(arc->getRadius() > 0.0) || !(chord / arc->getRadius() < 0.1)) {
        return false;
    }
    // The line takes over the arc's record.
    owner->replaceEdge(new Line(pvector(a, b)), arc);
    delete arc;
    return false;
}

int16_t countArcEdges(const polyLine& outline)
{
    int16_t count = 0;
    for (const Line* edge : outline.getEdges()) {
        if (edge->isArc()) {
            ++count;
        }
    }
    return count;
}

void markEdgesAlong(platForm& loops, const platForm& otherLoops)
{
    for (polyLineS* loop = &loops; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            platEd* record = platEd::of(*edge);
            if (record == nullptr) {
                continue;
            }
            record->edgeByte = uint8_t(record->edgeByte & ~kEdgeAlongOutline);
            const Vector2 d = edge->getPvector().getVector();
            bool found = false;
            for (const polyLineS* other = &otherLoops; other != nullptr && !found; other = other->getNextLoop()) {
                for (const Line* candidate : other->getEdges()) {
                    const platEd* mark = platEd::of(*candidate);
                    if (mark == nullptr || (mark->edgeByte & kEdgeAlongOutline) == 0) {
                        continue;
                    }
                    const Vector2 c = candidate->getPvector().getVector();
                    if (std::fabs(d.dx * c.dy - d.dy * c.dx) > 0.0001 || d.dx * c.dx + d.dy * c.dy <= 0.0) {
                        continue;
                    }
                    double distance = 0.0;
                    if (!candidate->isNear(edge->getStart(), 0.01 * roofCutInch(), distance)) {
                        continue;
                    }
                    // The overlap of the two along the edge.
                    const double s = edge->distanceAlongUnclamped(STARTV, candidate->getStart(), 0.0);
                    const double e = edge->distanceAlongUnclamped(STARTV, candidate->getEndPoint(ENDV), 0.0);
                    const double overlap =
                        std::min(std::max(s, e), edge->getLength()) - std::max(std::min(s, e), 0.0);
                    if (overlap > 0.9 * edge->getLength()) {
                        found = true;
                        break;
                    }
                }
            }
            if (found) {
                record->edgeByte = uint8_t(record->edgeByte | kEdgeAlongOutline);
            }
        }
    }
}

void forEachLoopEdge(polyLine& loop, void (*operation)(Line&, int32_t), int32_t argument)
{
    for (Line* edge : loop.getEdges()) {
        operation(*edge, argument);
    }
}

void clearEdgeMarks(polyLineS& loops)
{
    for (polyLineS* loop = &loops; loop != nullptr; loop = loop->getNextLoop()) {
        forEachLoopEdge(
            *loop,
            [](Line& edge, int32_t) {
                if (platEd* record = platEd::of(edge)) {
                    record->edgeByte = uint8_t(record->edgeByte & ~kEdgeAlongOutline);
                }
            },
            0);
    }
}

bool greaterSignedArea(polyLine* a, polyLine* b)
{
    return a->getSignedArea() > b->getSignedArea();
}

platForm* platForm::getPreviousLoop() const
{
    polyLineS* before = getLoopBefore();
    if (before == nullptr) {
        return nullptr;
    }
    auto* previous = dynamic_cast<platForm*>(before);
    if (previous == nullptr) {
        getMessagingSystem().assertionFailed("polylineS", __LINE__, -1, "NULL != tempPrev");
    }
    return previous;
}

// An edge that lacks its record is reported, then skipped by the caller.
platEd* requirePlatformEdgeRecord(const Line& edge)
{
    platEd* record = platEd::of(edge);
    if (record == nullptr) {
        reportInternalError(kRoofCutsSource, __LINE__, kEdgeWithoutRecord);
    }
    return record;
}

namespace {

double notchCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// The crossing of the lines through the two segments; false when parallel.
bool notchLineCrossing(const pvector& a, const pvector& b, Location2& at)
{
    const Vector2 u = a.getVector();
    const Vector2 v = b.getVector();
    const double d = notchCross(u, v);
    if (std::fabs(d) < 1e-12) {
        return false;
    }
    const Location2 p = a.getStart();
    const Location2 q = b.getStart();
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / d;
    at = Location2(p.x + u.dx * t, p.y + u.dy * t);
    return true;
}

// The wall of the floor nearest the point within a foot that runs along the
// direction (the same way, 0.001).
const Wall* wallAlong(plan& floor, const Location2& point, const Vector2& direction)
{
    const Wall* best = nullptr;
    double bestDistance = 0.0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const Vector2 w = wall->getDirection();
        if (std::fabs(notchCross(w, direction)) > 0.001 || w.dx * direction.dx + w.dy * direction.dy <= 0.0) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        const double along = (point.x - line.getStart().x) * w.dx + (point.y - line.getStart().y) * w.dy;
        const double distance = std::fabs(notchCross(w, Vector2(point.x - line.getStart().x, point.y - line.getStart().y, 1.0)));
        if (along < 0.0 || along > wall->getLength() || distance > gUnitsPerFoot) {
            continue;
        }
        if (best == nullptr || distance < bestDistance) {
            best = wall;
            bestDistance = distance;
        }
    }
    return best;
}

// The offset of the point from the wall's line along its right normal.
double offsetFromWall(const Wall& wall, const Location2& point)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 n = wall.getRightNormal();
    return (point.x - line.getStart().x) * n.dx + (point.y - line.getStart().y) * n.dy;
}

} // namespace

int32_t removeWallNotches(Document& document, platForm& platform)
{
    const int32_t floorNo = platform.getFloorNo() - (platform.getPlatKind() == platForm::kTopCeiling ? 0 : 1);
    plan* floor = document.getFloorPlan(floorNo);
    if (!platform.isClosed() || platform.numEdges() <= 3 || platform.getFloorNo() < 1 || floor == nullptr) {
        return 0;
    }
    const double inch = roofCutInch();
    const double foot = gUnitsPerFoot;
    // The interior lies right of the edges of a clockwise (positive) loop.
    const double interior = platform.getArea() > 0.0 ? 1.0 : -1.0;
    int32_t removed = 0;
    for (bool again = true; again && platform.numEdges() > 3;) {
        again = false;
        for (Line* e : platform.getEdges()) {
            Line* j = e->next(ENDV);
            Line* c = j != nullptr ? j->next(ENDV) : nullptr;
            if (j == nullptr || c == nullptr || j == e || c == e || c->isArc() || e->isArc()) {
                continue;
            }
            const Vector2 ue = e->getPvector().getVector();
            const Vector2 uj = j->getPvector().getVector();
            const Vector2 uc = c->getPvector().getVector();
            if (std::fabs(ue.dx * uj.dx + ue.dy * uj.dy) > 0.2 || std::fabs(notchCross(ue, uc)) > 0.0001) {
                continue;
            }
            const double depth = e->sideOf(c->getStart());
            if (std::fabs(depth) > foot) {
                continue;
            }
            // The edge on the platform's side stays; the one in the wall goes.
            const bool cInside = depth * interior > 0.0;
            Line* outer = cInside ? c : e;
            Line* inner = cInside ? e : c;
            Line* neighbour = inner == c ? c->next(ENDV) : e->next(STARTV);
            if (neighbour == nullptr || neighbour->isArc() || neighbour == outer || neighbour == j) {
                continue;
            }
            const Location2 jogEnd = inner == c ? c->getStart() : e->getEndPoint(ENDV);
            const Location2 farEnd = inner == c ? c->getEndPoint(ENDV) : e->getStart();
            const double reach = std::min(inner->getLength() / 2.0, foot);
            const double toward = inner->getLength() > 0.0 ? reach / inner->getLength() : 0.0;
            const Location2 probe(jogEnd.x + (farEnd.x - jogEnd.x) * toward, jogEnd.y + (farEnd.y - jogEnd.y) * toward);
            const Wall* wall = wallAlong(*floor, probe, outer->getPvector().getVector());
            if (wall == nullptr) {
                continue;
            }
            const double first = wall->getSurfaceOffset(0, 1);
            const double last = wall->getSurfaceOffset(1, 1);
            const double span = std::fabs(last - first);
            if (span < 0.1 * inch) {
                continue;
            }
            Location2 at;
            if (!notchLineCrossing(outer->getPvector(), neighbour->getPvector(), at) ||
                std::hypot(at.x - farEnd.x, at.y - farEnd.y) > 3.0 * span) {
                continue;
            }
            const double offset = offsetFromWall(*wall, at);
            if (offset < std::min(first, last) - 0.1 * inch || offset > std::max(first, last) + 0.1 * inch) {
                continue;
            }
            // The outer edge runs on to the crossing, and the neighbour from it.
            outer->setEndPoint(outer == e ? 1 : 0, at);
            neighbour->setEndPoint(inner == c ? 0 : 1, at);
            for (Line* gone : {j, inner}) {
                platform.detachEdge(gone, false);
                delete gone;
            }
            platform.recalculate();
            ++removed;
            again = true;
            break;
        }
    }
    return removed;
}
