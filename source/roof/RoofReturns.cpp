// Roof returns at gable corners: the return planes, the eave steps they put
// into their planes, and their removal under a new dormer.
#include "roof/RoofReturns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/dormerBox.h"
#include "roof/roofEd.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

using roof_edges::unitScale;

namespace {

// A plan vector is a unit direction and a length: products take both.
double rr_cross(const Vector2& a, const Vector2& b) { return (a.dx * b.dy - a.dy * b.dx) * a.length * b.length; }
double rr_dot(const Vector2& a, const Vector2& b) { return (a.dx * b.dx + a.dy * b.dy) * a.length * b.length; }
Vector2 rr_right(const Vector2& d) { return Vector2(d.dy, -d.dx); }
Vector2 rr_left(const Vector2& d) { return Vector2(-d.dy, d.dx); }
Vector2 rr_unit(const Vector2& v)
{
    const double n = std::hypot(v.dx, v.dy);
    return n > 0.0 && v.length > 0.0 ? Vector2(v.dx / n, v.dy / n) : Vector2(0.0, 0.0);
}
// Unit directions within the tolerance: parallel either way, the same way,
// square to each other.
bool rr_parallel(const Vector2& a, const Vector2& b, double tolerance) { return std::fabs(rr_cross(a, b)) < tolerance; }
bool rr_sameWay(const Vector2& a, const Vector2& b, double tolerance)
{
    return rr_parallel(a, b, tolerance) && rr_dot(a, b) > 0.0;
}
bool rr_square(const Vector2& a, const Vector2& b, double tolerance) { return std::fabs(rr_dot(a, b)) < tolerance; }

Vector2 rr_direction(const Line& line) { return rr_unit(line.getEndPoint(ENDV) - line.getStart()); }

// Where the line through a along u meets the line through b along v; false
// when they run parallel within the tolerance.
bool rr_meet(const Location2& a, const Vector2& u, const Location2& b, const Vector2& v, double tolerance,
             Location2& at)
{
    const double c = rr_cross(u, v);
    if (std::fabs(c) < tolerance * 1e-2) {
        return false;
    }
    const double t = rr_cross(b - a, v) / c;
    at = a + u * t;
    return true;
}

int32_t rr_neighbour(const Roof& plane, int32_t edge, int step)
{
    const int32_t n = plane.numEdges();
    return ((edge + step) % n + n) % n;
}

int32_t rr_indexOf(const Roof& plane, const Line* line)
{
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        if (!plane.isEdgeSlotEmpty(i) && &plane.getLine(i) == line) {
            return i;
        }
    }
    return -1;
}

double rr_layer1(const Roof& plane, const Location2& p) { return plane.getHeightAt(p.x, p.y, Roof::kReferenceSurface); }

// The settings of one return: those of the eave wall's dormer, else the
// gable wall's; lengths in model units.
struct ReturnSettings {
    double length = 0.0;
    double extension = 0.0;
    int32_t type = 0;
    bool soffitOption = false;
    bool firstOption = true;
    bool layerFlag = false;
    const dormerBox* dormer = nullptr;
};

// Dormer option bits: bit 7 of the first byte turns the return's bit 16
// off, bit 2 gives it bit 11; bit 0 of the second byte turns the second
// option off.
constexpr uint8_t kRrDormerFirstOff = 0x80;
constexpr uint8_t kRrDormerLayerFlag = 0x04;
// Plane bits the option settings give a return plane.
constexpr uint32_t kRrFirstOptionBit = 1u << 16;
constexpr uint32_t kRrLayerBit = 1u << 11;

ReturnSettings rr_settings(const Wall& gable, const dormerBox* dormer)
{
    ReturnSettings s;
    if (dormer != nullptr) {
        s.length = double(dormer->getReturnLength()) * gFineIncrement;
        s.extension = double(dormer->getReturnEaveExtension()) * gFineIncrement;
        s.type = dormer->getReturnType();
        s.soffitOption = dormer->getReturnSoffitOption() != 0;
        s.firstOption = (dormer->getRoofFlags() & kRrDormerFirstOff) == 0;
        s.layerFlag = (dormer->getRoofFlags() & kRrDormerLayerFlag) != 0;
        s.dormer = dormer;
    } else {
        s.length = double(gable.getRoofReturnLength()) * gFineIncrement;
        s.extension = double(gable.getRoofReturnExtension()) * gFineIncrement;
        s.type = gable.getRoofReturnKind();
        s.soffitOption = gable.getRoofReturnSoffitOption() != 0;
        s.firstOption = gable.getRoofReturnByte(1) == 0;
    }
    return s;
}

const dormerBox* rr_dormerOf(const Wall* wall)
{
    return wall != nullptr ? dynamic_cast<const dormerBox*>(wall->getDormer()) : nullptr;
}

// The wall of the floor under the edge near its end (0 start, 1 end): up to
// five probes from d0 along the edge and as far in under the plane, the
// nearest parallel wall whose point nearest the probe lies under the plane,
// whose top is near the plane's height, and whose end there reaches into
// the plane.
Wall* rr_wallUnderEdge(const Line& edge, plan& floor, const Roof& plane, int end, double d0)
{
    const double u = unitScale();
    const double foot = double(gUnitsPerFoot);
    const Vector2 d = rr_direction(edge);
    const Location2 start = edge.getStart();
    const Location2 origin = end == 0 ? start : edge.getEndPoint(ENDV);
    const Vector2 along = end == 0 ? d : -d;
    const Vector2 inward = rr_right(d);
    const pvector segment = edge.getPvector();
    Wall* found = nullptr;
    Location2 near;
    for (int k = 0; k < 5 && found == nullptr; ++k) {
        const double s = (3.0 + 6.0 * k) * u;
        const Location2 probe = origin + along * (d0 + s) + inward * s;
        Wall* wall = floor.findNearestWallToSegment(probe, &segment, 5.0 * foot, 0.01, plan::WallFilter());
        if (wall == nullptr) {
            continue;
        }
        const Location2 p = wall->projectPoint(probe);
        if (rr_cross(d, start - p) > 0.0) {
            found = wall;
            near = p;
        }
    }
    if (found == nullptr || found->isCurved()) {
        return nullptr;
    }
    bool failed = false;
    const double top = found->getHeightAt(near, WallHeightSegment::kTop, 0, failed);
    if (!failed) {
        const double ceiling = floor.getCeilingElevation() - floor.getFloorElevation();
        if (std::fabs(top - rr_layer1(plane, near)) > 0.6 * ceiling) {
            return nullptr;
        }
    }
    if ((plane.getRoofFlags() & Roof::kRakeContinues) != 0) {
        return found;
    }
    int wallEnd = end;
    if (!rr_sameWay(rr_unit(found->getDirection()), d, 0.1)) {
        wallEnd = 1 - wallEnd;
    }
    const Vector2 w = rr_unit(found->getDirection());
    const Location2 inside =
        wallEnd == 0 ? found->getEndPoint(0) + w * foot : found->getEndPoint(1) - w * foot;
    return plane.isInside(inside) ? found : nullptr;
}

// The corner test: where the two walls share a vertex, the walls there are
// measured 6 units in from it; no other wall there may come within a foot
// of the tallest, and (but for a dormer's eave wall against a wall of its
// own) the two walls must.
bool rr_cornerPasses(const Wall& gable, int gableEnd, const Wall& eave, int eaveEnd)
{
    const WallVertex* vertex = gable.getEndVertex(int16_t(gableEnd));
    if (vertex == nullptr || !vertex->hasWall(&eave)) {
        vertex = eave.getEndVertex(int16_t(eaveEnd));
        if (vertex == nullptr || !vertex->hasWall(&gable)) {
            return true;
        }
    }
    std::vector<const Wall*> walls{&gable, &eave};
    for (const Wall* other : vertex->getWalls()) {
        if (other == nullptr || other->isInvisible() || other->isRailing() ||
            std::find(walls.begin(), walls.end(), other) != walls.end()) {
            continue;
        }
        walls.push_back(other);
    }
    const double u = unitScale();
    std::vector<double> heights;
    double tallest = -1e300;
    for (const Wall* wall : walls) {
        const Vector2 w = rr_unit(wall->getDirection());
        const int16_t end = wall->getVertexEnd(vertex);
        const Location2 at = vertex->getLocation() + (end == 1 ? -w : w) * (6.0 * u);
        bool failed = false;
        heights.push_back(wall->getHeightAt(at, WallHeightSegment::kTop, 0, failed));
        tallest = std::max(tallest, heights.back());
    }
    const double foot = double(gUnitsPerFoot);
    const auto high = [&](size_t i) { return heights[i] > tallest - foot; };
    for (size_t i = 2; i < walls.size(); ++i) {
        if (high(i)) {
            return false;
        }
    }
    const bool dormerEave = rr_dormerOf(&eave) != nullptr && rr_dormerOf(&gable) == nullptr;
    return dormerEave || (high(0) && high(1));
}

// The line of a wall's outer face along the given side (0 left, 1 right)
// through the point of its reference line.
struct FaceLine {
    Location2 point;
    Vector2 direction;
};
FaceLine rr_faceLine(const Wall& wall, const Location2& onLine, int side)
{
    const Vector2 w = rr_unit(wall.getDirection());
    const double offset = wall.getLayerLineOffset(int16_t(side), 100, 0);
    return {onLine + rr_right(w) * offset, w};
}

// The plane the return edge's tipped vertical plane cuts from the roof
// plane: the cosine between the return edge and that line's plan direction.
double rr_tippedCosine(const Roof& plane, const Vector2& d)
{
    const Roof::Normal& N = plane.getNormal();
    const double tip = 4.0 * std::numbers::pi / 180.0;
    const Vector2 r = rr_right(d);
    const std::array<double, 3> t{std::cos(tip) * r.dx, std::cos(tip) * r.dy, std::sin(tip)};
    const Vector2 along(N[1] * t[2] - N[2] * t[1], N[2] * t[0] - N[0] * t[2]);
    const Vector2 h = rr_unit(along);
    return std::fabs(rr_dot(h, d));
}

// A closed return outline from its corners; null with fewer than three.
Roof* rr_makePlane(const std::vector<Location2>& corners)
{
    if (corners.size() < 3) {
        return nullptr;
    }
    auto* made = new Roof();
    made->deleteAllEdges();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* line = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        Roof::setRoofSurface(*line);
        made->appendEdge(line);
    }
    made->setClosed(true);
    return made;
}

// The return plane takes the plane's settings and layers, its baseline is
// the outline's first edge at the height given, the options of the
// settings, and the return mark.
void rr_setUpReturnPlane(Roof& made, const Roof& plane, const ReturnSettings& s, double baseHeight)
{
    made.copyStyle(plane);
    for (int32_t part = 0; part < Roof::kMaterialCount; ++part) {
        made.setMaterialNumber(part, plane.getMaterialNumber(part));
    }
    made.setPitchAngle(plane.getPitchAngle());
    made.setFloor(plane.getFloor());
    made.setParentDormer(nullptr);
    const Line& first = made.getLine(0);
    made.getBaseline().setPvector(first.getPvector());
    made.setBaseHeight(baseHeight);
    uint32_t flags = made.getRoofFlags();
    flags = s.firstOption ? (flags | kRrFirstOptionBit) : (flags & ~kRrFirstOptionBit);
    if (s.layerFlag) {
        flags |= kRrLayerBit;
    }
    made.setRoofFlags(flags | roof_returns::kReturnPlane);
    made.recompute();
    made.recalculate();
}

// The eave step: the return edge gives up the extension at the return end,
// the eave runs on by as much, and a step edge joins the two new ends.
void rr_stepEave(Roof& plane, int32_t edge, int end, double e)
{
    Line& rake = plane.getLine(edge);
    const int32_t eaveIndex = rr_neighbour(plane, edge, end == 0 ? -1 : 1);
    Line& eave = plane.getLine(eaveIndex);
    const Vector2 d = rr_direction(rake);
    const Vector2 ed = rr_direction(eave);
    const Location2 corner = end == 0 ? rake.getStart() : rake.getEndPoint(ENDV);
    auto* step = static_cast<Line*>(rake.clone());
    if (end == 0) {
        rake.setEndPoint(0, corner + d * e);
        eave.setEndPoint(1, corner + ed * e);
        step->setPvector(pvector(eave.getEndPoint(ENDV), rake.getStart()));
    } else {
        rake.setEndPoint(1, corner - d * e);
        eave.setEndPoint(0, corner - ed * e);
        step->setPvector(pvector(rake.getEndPoint(ENDV), eave.getStart()));
    }
    Roof::setRoofSurface(*step);
    plane.insertEdge(step, end == 0 ? edge : edge + 1);
    plane.setRoofFlags(plane.getRoofFlags() | (end == 0 ? roof_returns::kStepAtEdgeStart : roof_returns::kStepAtEdgeEnd));
    plane.recalculate();
}

// Takes out one step beside the eave edge (at its start for the first
// baseline edge, at its end for the last).
bool rr_removeStep(Roof& plane, Line* edge, bool atStart)
{
    const int32_t i = rr_indexOf(plane, edge);
    if (i < 0 || plane.numEdges() < 4) {
        return false;
    }
    const int32_t stepIndex = rr_neighbour(plane, i, atStart ? -1 : 1);
    const int32_t beyondIndex = rr_neighbour(plane, stepIndex, atStart ? -1 : 1);
    Line& step = plane.getLine(stepIndex);
    Line& beyond = plane.getLine(beyondIndex);
    const Vector2 ed = rr_direction(*edge);
    const Vector2 bd = rr_direction(beyond);
    if (!rr_sameWay(bd, atStart ? rr_left(ed) : rr_right(ed), 0.05)) {
        return false;
    }
    Location2 meet;
    if (!rr_meet(edge->getStart(), ed, beyond.getStart(), bd, 0.01, meet)) {
        return false;
    }
    if (!rr_sameWay(rr_direction(step), rr_unit(bd - ed), 0.05)) {
        return false;
    }
    plane.deleteEdge(&step);
    if (atStart) {
        edge->setEndPoint(0, meet);
        beyond.setEndPoint(1, meet);
    } else {
        edge->setEndPoint(1, meet);
        beyond.setEndPoint(0, meet);
    }
    plane.recalculate();
    return true;
}

// The planes of every floor that the return rebuild walks.
std::vector<Roof*> rr_planes(Document& document, bool returns)
{
    std::vector<Roof*> planes;
    RoofPlaneIterator walk(document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = walk.next()) {
        if (plane->isSoffit()) {
            continue;
        }
        if (((plane->getRoofFlags() & roof_returns::kReturnPlane) != 0) == returns) {
            planes.push_back(plane);
        }
    }
    return planes;
}

// The plan that holds the plane; null for none.
plan* rr_planOf(Document& document, const Roof& plane)
{
    picture* home = roof_edges::homePicture(document, plane);
    for (int32_t f = 0; f < document.getFloorCount() && home != nullptr; ++f) {
        if (plan* floorPlan = document.getFloorPlan(f); floorPlan != nullptr && &floorPlan->getPicture() == home) {
            return floorPlan;
        }
    }
    return nullptr;
}


// The trimming line of a return of the far-side kind at the gable wall's
// far corner: the face of the first other wall there that turns away from
// the gable wall, the face farther along the return edge from its corner.
struct TrimLine {
    bool found = false;
    Location2 point;
    Vector2 direction;
};
TrimLine rr_farCornerTrim(const Wall& gable, int gableEnd, const Location2& corner, const Vector2& away)
{
    TrimLine trim;
    const WallVertex* vertex = gable.getEndVertex(int16_t(1 - gableEnd));
    if (vertex == nullptr) {
        return trim;
    }
    const Vector2 g = rr_unit(gable.getDirection());
    for (const Wall* other : vertex->getWalls()) {
        if (other == nullptr || other == &gable || other->isInvisible() || other->isRailing() || other->isCurved() ||
            other->isParallelTo(g, 0.05)) {
            continue;
        }
        const Location2 at = other->getEndPoint(other->getVertexEnd(vertex) == 1 ? 1 : 0);
        double farthest = -1e300;
        for (int side = 0; side < 2; ++side) {
            const FaceLine face = rr_faceLine(*other, at, side);
            Location2 meet;
            if (!rr_meet(corner, away, face.point, face.direction, 0.01, meet)) {
                continue;
            }
            const double along = rr_dot(meet - corner, away);
            if (along > farthest) {
                farthest = along;
                trim = {true, face.point, face.direction};
            }
        }
        break;
    }
    return trim;
}

// The corners of a plain return's outline at the far end: the first
// edge's far end and the third edge's.
std::pair<size_t, size_t> rr_farCorners(int end) { return end == 0 ? std::make_pair(size_t(1), size_t(2)) : std::make_pair(size_t(0), size_t(3)); }

// Both far corners move to where the line meets the first and the third
// edge; false when it misses either.
bool rr_trimFarEnd(std::vector<Location2>& corners, int end, const Vector2& d, const Location2& point,
                   const Vector2& direction)
{
    if (corners.size() != 4) {
        return false;
    }
    const auto [a, b] = rr_farCorners(end);
    Location2 p1;
    Location2 p3;
    if (!rr_meet(corners[a], d, point, direction, 0.01, p1) || !rr_meet(corners[b], d, point, direction, 0.01, p3)) {
        return false;
    }
    corners[a] = p1;
    corners[b] = p3;
    return true;
}

// A return of the far-side kind without a trimming line ends where it
// meets the plane over the middle of its closing edge, when that line
// crosses both long edges near their far ends and runs under that plane.
bool rr_trimUnderPlaneAbove(Document& document, const Roof& made, std::vector<Location2>& corners, int end,
                            const Vector2& d, double f)
{
    if (corners.size() != 4) {
        return false;
    }
    const double u = unitScale();
    const auto [a, b] = rr_farCorners(end);
    const Location2 mid((corners[a].x + corners[b].x) / 2.0, (corners[a].y + corners[b].y) / 2.0);
    double height = 0.0;
    const Roof* above = document.findRoofPlane(mid, nullptr, Document::kRoofPlanes, height, nullptr,
                                               made.getBaseHeight() - 3.0 * double(gUnitsPerFoot));
    if (above == nullptr) {
        return false;
    }
    // The plan line where the two planes meet: a x + b y = c.
    const Roof::Normal& n1 = made.getNormal();
    const Roof::Normal& n2 = above->getNormal();
    const double la = n1[0] * n2[2] - n2[0] * n1[2];
    const double lb = n1[1] * n2[2] - n2[1] * n1[2];
    const double lc = made.getPlaneConstant() * n2[2] - above->getPlaneConstant() * n1[2];
    const double size = std::hypot(la, lb);
    if (!(size > 0.01)) {
        return false;
    }
    const Location2 on(la * lc / (size * size), lb * lc / (size * size));
    const Vector2 along = rr_unit(Vector2(-lb, la));
    Location2 p1;
    Location2 p3;
    if (!rr_meet(corners[a], d, on, along, 0.01, p1) || !rr_meet(corners[b], d, on, along, 0.01, p3)) {
        return false;
    }
    const Vector2 across = rr_unit(p3 - p1);
    if (!above->isInside(p1 + across * u) || !above->isInside(p3 - across * u)) {
        return false;
    }
    if (p1.distanceTo(corners[a]) > 1.2 * f || p3.distanceTo(corners[b]) > 1.2 * f) {
        return false;
    }
    corners[a] = p1;
    corners[b] = p3;
    return true;
}
} // namespace

namespace roof_returns {

bool acceptsReturnCorner(const Roof& plane, int32_t edge, int end)
{
    if (edge < 0 || edge >= plane.numEdges() || plane.numEdges() < 3 || plane.isEdgeSlotEmpty(edge)) {
        return false;
    }
    const Line& line = plane.getLine(edge);
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return false;
    }
    const double slope = (rr_layer1(plane, line.getEndPoint(ENDV)) - rr_layer1(plane, line.getStart())) / length;
    if (end == 0 ? !(slope > 0.05) : !(slope < -0.05)) {
        return false;
    }
    const Line& neighbour = plane.getLine(rr_neighbour(plane, edge, end == 0 ? -1 : 1));
    const Vector2 d = rr_direction(line);
    const Vector2 n = rr_direction(neighbour);
    const Vector2 b = rr_unit(plane.getBaseline().getPvector().getVector());
    if (!rr_parallel(n, b, 0.05) && !(rr_square(d, b, 0.05) && rr_dot(d, n) < 0.0)) {
        return false;
    }
    const double side = rr_dot(n, rr_right(d));
    return end == 0 ? side < 0.0 : side > 0.0;
}

bool makeRoofReturn(Roof& plane, int32_t edge, int end)
{
    Document* document = plane.getDocumentOfPlane();
    if (document == nullptr || !acceptsReturnCorner(plane, edge, end)) {
        return false;
    }
    const double u = unitScale();
    const double foot = double(gUnitsPerFoot);
    const int32_t eaveIndex = rr_neighbour(plane, edge, end == 0 ? -1 : 1);
    const Line& rake = plane.getLine(edge);
    const Line& eave = plane.getLine(eaveIndex);
    const int eaveEnd = 1 - end;
    const Vector2 d = rr_direction(rake);
    const Vector2 ed = rr_direction(eave);
    const Location2 corner = end == 0 ? rake.getStart() : rake.getEndPoint(ENDV);
    const bool continues = (plane.getRoofFlags() & Roof::kRakeContinues) != 0;

    // The corner: square, or (with the eave joined) turned well back.
    bool noEaveWall = false;
    if (rr_square(d, ed, 0.05)) {
        noEaveWall = eave.getLength() < 0.0003 && continues;
    } else {
        if (plane.isEdgeFree(eaveIndex) != 0 || !(rr_dot(d, ed) < -0.4)) {
            return false;
        }
        noEaveWall = true;
    }

    // The walls, from the top floor down to floor 1.
    Wall* gable = nullptr;
    Wall* eaveWall = nullptr;
    bool eligible = false;
    for (int32_t f = document->getFloorCount() - 1; f >= 1 && !eligible; --f) {
        plan* floorPlan = document->getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        Wall* g = rr_wallUnderEdge(rake, *floorPlan, plane, end, 3.0 * foot);
        if (g == nullptr) {
            continue;
        }
        double d0 = 3.0 * foot;
        Location2 meet;
        if (rr_meet(eave.getStart(), ed, g->getEndPoint(0), rr_unit(g->getDirection()), 0.01, meet)) {
            const Location2 shared = eaveEnd == 0 ? eave.getStart() : eave.getEndPoint(ENDV);
            d0 = rr_dot(meet - shared, eaveEnd == 0 ? ed : -ed) + foot;
        }
        Wall* w = rr_wallUnderEdge(eave, *floorPlan, plane, eaveEnd, d0);
        if (w == nullptr && !noEaveWall) {
            continue;
        }
        const dormerBox* dormer = rr_dormerOf(w);
        if (dormer != nullptr && dormer->getReturnUse() == 0) {
            continue;
        }
        if (!g->isParallelTo(d, 0.05)) {
            continue;
        }
        if (g->getRoofReturnByte(0) != 0 || dormer != nullptr) {
            gable = g;
            eaveWall = w;
            eligible = true;
        } else if (!g->isAtticWall() && (w == nullptr || !w->isAtticWall())) {
            return false;
        }
    }
    if (!eligible) {
        return false;
    }

    // The wall ends at the corner, and the corner test.
    const bool gableFlip = !gable->isSameDirectionAs(d, 0.1);
    const int gableEnd = gableFlip ? 1 - end : end;
    const bool eaveFlip = eaveWall != nullptr && !eaveWall->isSameDirectionAs(ed, 0.1);
    const int eaveWallEnd = eaveFlip ? 1 - eaveEnd : eaveEnd;
    if (eaveWall != nullptr && !rr_cornerPasses(*gable, gableEnd, *eaveWall, eaveWallEnd)) {
        return false;
    }
    const ReturnSettings s = rr_settings(*gable, rr_dormerOf(eaveWall));

    // The outer corner of the walls.
    Location2 o;
    if (eaveWall != nullptr) {
        const Location2 eaveAt = eaveWall->getEndPoint(int16_t(eaveWallEnd));
        const FaceLine g = rr_faceLine(*gable, gable->projectPoint(eaveAt), gableFlip ? 1 : 0);
        const FaceLine w = rr_faceLine(*eaveWall, eaveAt, eaveFlip ? 1 : 0);
        if (!rr_meet(g.point, g.direction, w.point, w.direction, 0.01, o)) {
            return false;
        }
    } else {
        o = rr_faceLine(*gable, gable->projectPoint(corner), gableFlip ? 1 : 0).point;
    }

    // The lengths: the eave extension e, the width f out to the wall's
    // face, the return length r.
    const bool stepped = gable->getRoofReturnExtension() > 0;
    const double e = stepped ? std::max(0.0, s.extension) : 0.0;
    const double f = e + rr_cross(d, rake.getStart() - o);
    double r = s.length;
    bool folded = false;
    if (s.type == 1) {
        r = std::max(r, 2.0 * e);
        folded = r < 2.0 * f;
    } else {
        r = std::max(r, f);
    }

    // The outline: the first edge along the return edge, moved out by e,
    // r long from the return end.
    const Vector2 n = rr_right(d);
    const Location2 returnEnd = corner - n * e;
    const Location2 farEnd = returnEnd + d * (end == 0 ? r : -r);
    const Location2 firstStart = end == 0 ? returnEnd : farEnd;
    const Location2 firstEnd = end == 0 ? farEnd : returnEnd;
    std::vector<Location2> corners;
    if (folded) {
        const Location2 middle((firstStart.x + firstEnd.x) / 2.0, (firstStart.y + firstEnd.y) / 2.0);
        corners = {firstStart, firstEnd, middle + n * (r / 2.0)};
    } else {
        double fReturn = f;
        if (s.soffitOption && (plane.getRoofFlags() & Roof::kLevelSoffits) == 0) {
            const double c = rr_tippedCosine(plane, d);
            if (c > 1e-9) {
                fReturn = f / c;
            }
        }
        const double fFar = s.type == 1 ? f : 0.0;
        // The third edge runs back f in from the first, short of the return
        // end by fReturn and (type 1) of the far end by f.
        const Location2 innerReturn = returnEnd + n * f + d * (end == 0 ? fReturn : -fReturn);
        const Location2 innerFar = farEnd + n * f + d * (end == 0 ? -fFar : fFar);
        const Location2 thirdStart = end == 0 ? innerFar : innerReturn;
        const Location2 thirdEnd = end == 0 ? innerReturn : innerFar;
        // The third edge must still run back along the first.
        const double third = rr_dot(thirdEnd - thirdStart, -d);
        if (third < 0.001 * u) {
            // Too short (or, with a return shorter than its soffit offset,
            // turned round): the two inner corners become one between them.
            const Location2 apex((innerReturn.x + innerFar.x) / 2.0, (innerReturn.y + innerFar.y) / 2.0);
            corners = {firstStart, firstEnd, apex};
        } else {
            corners = {firstStart, firstEnd, thirdStart, thirdEnd};
        }
    }

    // The far-side kind is trimmed at the gable wall's far corner; without
    // that line a return at an edge's end is not made, one at its start
    // may end under the plane above it.
    TrimLine trim;
    if (s.type == 2) {
        trim = rr_farCornerTrim(*gable, gableEnd, corner, end == 0 ? d : -d);
        if (!trim.found && end == 1) {
            return false;
        }
        if (trim.found) {
            rr_trimFarEnd(corners, end, d, trim.point, trim.direction);
        }
    }

    // No return where a return plane (or a neighbour) already lies.
    const Location2 probe = corner + d * (end == 0 ? 2.0 * u : -2.0 * u) + n * u;
    bool made = false;
    if (roof_edges::findNeighbourPlaneAt(*document, plane, probe, gable) == nullptr) {
        if (s.type == 2 && !trim.found) {
            std::unique_ptr<Roof> trial(rr_makePlane(corners));
            if (trial) {
                rr_setUpReturnPlane(*trial, plane, s, rr_layer1(plane, corner));
                rr_trimUnderPlaneAbove(*document, *trial, corners, end, d, f);
            }
        }
        if (Roof* ret = rr_makePlane(corners)) {
            rr_setUpReturnPlane(*ret, plane, s, rr_layer1(plane, corner));
            plan* home = rr_planOf(*document, plane);
            if (home != nullptr) {
                home->getPicture().addObject(ret);
                ret->setDocument(*document);
                made = true;
            } else {
                delete ret;
            }
        }
    }
    if (e > 0.0) {
        rr_stepEave(plane, edge, end, e);
    }
    return made;
}

bool removeEaveSteps(Roof& plane)
{
    const uint32_t flags = plane.getRoofFlags();
    if ((flags & (kStepAtEdgeEnd | kStepAtEdgeStart)) == 0) {
        return false;
    }
    bool removed = false;
    const roof_edges::BaselineEdges edges = roof_edges::baselineEdges(plane);
    if ((flags & kStepAtEdgeEnd) != 0 && edges.first != nullptr) {
        removed = rr_removeStep(plane, edges.first, true) || removed;
    }
    if ((flags & kStepAtEdgeStart) != 0 && edges.last != nullptr) {
        removed = rr_removeStep(plane, edges.last, false) || removed;
    }
    plane.setRoofFlags(plane.getRoofFlags() & ~(kStepAtEdgeEnd | kStepAtEdgeStart));
    return removed;
}

int32_t rebuildRoofReturns(Document& document, bool* changed)
{
    bool anything = !rr_planes(document, true).empty();
    roof_edges::removeRoofReturnPlanes(document);
    std::vector<Roof*> planes = rr_planes(document, false);
    for (Roof* plane : planes) {
        anything = removeEaveSteps(*plane) || anything;
    }
    int32_t made = 0;
    for (Roof* plane : planes) {
        // The edges as they stand: a step put in moves the later ones on.
        const std::vector<Line*> edges = plane->getEdges();
        for (Line* line : edges) {
            for (int end = 0; end < 2; ++end) {
                const int32_t i = rr_indexOf(*plane, line);
                if (i < 0) {
                    break;
                }
                const uint32_t before = plane->getRoofFlags();
                if (makeRoofReturn(*plane, i, end)) {
                    ++made;
                    anything = true;
                }
                anything = anything || plane->getRoofFlags() != before;
            }
        }
    }
    if (changed != nullptr) {
        *changed = anything;
    }
    return made;
}

int32_t removeReturnsUnderDormer(dormerBox& dormer)
{
    Roof* one = dormer.getPlane(1);
    Roof* three = dormer.getPlane(3);
    if (one == nullptr || three == nullptr) {
        return 0;
    }
    Document* document = one->getDocumentOfPlane();
    if (document == nullptr) {
        return 0;
    }
    using roof_edges::Vec3;
    const roof_edges::BaselineEdges a = roof_edges::baselineEdges(*one);
    const roof_edges::BaselineEdges b = roof_edges::baselineEdges(*three);
    if (a.last == nullptr || b.first == nullptr) {
        return 0;
    }
    const Location2 pa = a.last->getEndPoint(ENDV);
    const Location2 pb = b.first->getStart();
    const Vec3 ridgeStart{pa.x, pa.y, rr_layer1(*one, pa)};
    const Vec3 ridgeEnd{pb.x, pb.y, rr_layer1(*three, pb)};
    const Vec3 ridge = roof_edges::vecMinus(ridgeEnd, ridgeStart);
    const double L = roof_edges::vecNorm(ridge);
    const Vec3 along = roof_edges::vecUnit(ridge);
    const double u = unitScale();
    const auto onRidge = [&](const Vec3& p) {
        const Vec3 v = roof_edges::vecMinus(p, ridgeStart);
        const double t = roof_edges::vecDot(v, along);
        const double off = roof_edges::vecNorm(roof_edges::vecMinus(v, roof_edges::vecScaled(along, t)));
        return off < u && t > -u && t < L + u;
    };
    std::vector<Roof*> doomed;
    for (Roof* ret : rr_planes(*document, true)) {
        const roof_edges::BaselineEdges edges = roof_edges::baselineEdges(*ret);
        if (edges.first == nullptr || edges.last == nullptr) {
            break;
        }
        const Location2 s = edges.first->getStart();
        const Location2 t = edges.last->getEndPoint(ENDV);
        const double h = rr_layer1(*ret, s);
        if (onRidge(Vec3{s.x, s.y, h}) || onRidge(Vec3{t.x, t.y, h})) {
            doomed.push_back(ret);
        }
    }
    for (Roof* ret : doomed) {
        if (picture* home = roof_edges::homePicture(*document, *ret)) {
            home->removeObject(ret, 0);
        }
        delete ret;
    }
    return int32_t(doomed.size());
}

} // namespace roof_returns
