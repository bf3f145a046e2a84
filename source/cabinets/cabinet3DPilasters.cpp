// Front pilasters, corner pilasters, module splits and legs of a cabinet in
// 3D: where a front pilaster stands at an end of the front (its own, at a
// joint with a neighbour, or the neighbour's), the pilaster symbol fitted
// between two elevations with the block under it in the toe-kick recess, the
// front edge divided into modules, and the leg supports at the two ends of a
// straight run of cabinets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/CabinetChains.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "materials/matRecord.h"
#include "foundation/transform3.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr int kPilFrontSlot = 3;
constexpr int kPilCornerSlot = 4;
constexpr int kPilLegSlot = 5;
// The hardware position that holds the pilaster width (fine units).
constexpr int kPilWidthSlot = 3;
// These two are side numbers for getSide and getEdgeSide. kPilFront happens to equal kPilFrontSlot
// in value, but the slots index the hardware and must not be mixed with sides.
constexpr int16_t kPilFront = 3;
constexpr int16_t kPilBack = 2;
constexpr uint32_t kPilTwoModules = 0x40000;
constexpr uint32_t kPilThreeModules = 0x80000;
constexpr uint32_t kPilEndStilesToFloor = 0x400000;
constexpr uint32_t kPilToFloor = 0x1000000;
constexpr double kPilOnFrontLine = 0.01;
// Legs are left out at a corner when the neighbour's touching side comes closer to it than this,
// in model units.
constexpr double kPilLegCornerReach = 1.0;
constexpr double kPilCollinear = 0.01;

// The point at a distance along an open polyline and its travel direction
// there (the last edge's end beyond its length).
bool pilPointAlongRun(const polyLine& line, double distance, Location2& point, Vector2& direction)
{
    const Line* last = nullptr;
    for (int32_t i = 0; i < line.numEdges(); ++i) {
        if (line.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = line.getLine(i);
        last = &edge;
        const double length = edge.getLength();
        // A distance that falls exactly on a joint belongs to the earlier edge. With edges of 10
        // and 20, a distance of 14 passes the first, leaves 4 and lands on the second.
        if (distance <= length) {
            // A negative distance is held at the start of the first edge.
            point = edge.pointAtDistance2(std::max(0.0, distance), STARTV);
            direction = edge.getPointAt(STARTV, point);
            return true;
        }
        distance -= length;
    }
    if (last == nullptr) {
        return false;
    }
    point = last->getEndPoint(ENDV);
    direction = last->getDirection(ENDV);
    // The direction taken at ENDV looks back into the edge, so it is negated to give the direction
    // of travel, as in the loop above.
    direction = Vector2(-direction.dx, -direction.dy, 1.0);
    return true;
}

// Quarter turns of a direction: (1, 0) gives (0, 1) on the left and (0, -1) on the right. The
// third value is the length, which callers replace when they need one.
Vector2 pilLeftOf(const Vector2& d) { return Vector2(-d.dy, d.dx, 1.0); }
Vector2 pilRightOf(const Vector2& d) { return Vector2(d.dy, -d.dx, 1.0); }

// The distance of the point from the infinite line.
double pilOffLine(const pvector& line, const Location2& p)
{
    const Vector2 d = line.getDirection(STARTV);
    // The result carries a sign, positive to the right of the line: for a line along +x from the
    // origin, (5, -3) gives 3 and (5, 3) gives -3. Callers that want a plain distance take the
    // absolute value.
    return (p.x - line.getStart().x) * d.dy - (p.y - line.getStart().y) * d.dx;
}

} // namespace

// Returns 0 for no pilaster, 1 for one of this cabinet's own, 2 for one at a joint or corner that
// this cabinet builds, and 3 for one left to the neighbour. The centre is measured along the front
// inward from the asked end. Although const, the method rescales the symbol, and
// buildFrontPilaster reads that scale afterwards.
int16_t cabinet::getFrontPilasterExtent(int16_t end, double& width, double& centre) const
{
    width = 0.0;
    centre = 0.0;
    baseSymbol* symbol = getPullSymbol(kPilFrontSlot);
    if (getShapeClass() != 0 || getResolvedPullKind(kPilFrontSlot, true) == 0 || symbol == nullptr ||
        end < 0 || end > 1) {
        return 0;
    }
    // The symbol is fitted to the pilaster width, its depth scaled alike.
    width = getPullPosition(kPilWidthSlot, true) * gFineIncrement;
    // One factor for both plan dimensions keeps the symbol's proportions: a width of 3 for a
    // symbol 6 wide gives 0.5. A symbol without a width keeps the scale it had, which avoids
    // dividing by zero.
    if (symbol->getDimension(0) > 0.0) {
        const double s = width / symbol->getDimension(0);
        symbol->setScale(0, s);
        symbol->setScale(1, s);
    }
    const pvector front = getSide(kPilFront);
    const bool cornerPilaster = getResolvedPullKind(kPilCornerSlot, true) != 0;
    if (const cabinet* partner = getFrCorner(end); partner != nullptr) {
        bool parallel = false;
        const Location2 meet = front.intersect(partner->getSide(kPilFront), parallel, 0.0001);
        // Parallel fronts have no meeting point; such a pair falls through to the tests of what
        // stands against this end.
        if (!parallel) {
            // The pilaster stands clear of the partner's front by half an
            // inch: its centre lies that far and half its width beyond the
            // meeting point, measured from this end.
            const double along = front.distanceAlong(STARTV, meet);
            const double in = end == 0 ? along : front.getLength() - along;
            // In inches, a pilaster 3 wide with the meeting point 24 from this end gets its centre
            // at (3 + 1) / 2 + 24 = 26.
            centre = (width + gRoundUnitsPerInch) / 2.0 + in;
            return 2;
        }
    }
    lobject* against = getNearWall(end);
    if (dynamic_cast<Wall*>(against) != nullptr) {
        centre = width / 2.0;
        return 1;
    }
    if (const auto* neighbour = dynamic_cast<const cabinet*>(against); neighbour != nullptr) {
        const pvector facing = neighbour->getSide(getAgainstSide(end));
        const Location2 middle = facing.getPointAlong(facing.getLength() / 2.0, STARTV);
        // The middle of the neighbour's touching side lying on this front's line is the test for
        // the two forming one continuous front.
        if (std::fabs(pilOffLine(front, middle)) <= kPilOnFrontLine) {
            if (neighbour->getShapeClass() != 0) {
                centre = width / 2.0;
                return 2;
            }
            if (end == 0 && neighbour->getResolvedPullKind(kPilFrontSlot, true) == 1) {
                // The centre is still 0, so the pilaster stands astride the joint. Asked from end
                // 1, the same joint gives 3, which keeps two cabinets from both building it.
                return 2;
            }
            return 3;
        }
        // Behind the front line the neighbour closes the joint.
        const Vector2 out = getFrontDirection();
        // The offset from the front line along the outward direction: positive when the
        // neighbour's side reaches out in front of this cabinet, negative when its middle lies
        // behind.
        const double ahead = (middle.x - front.getStart().x) * out.dx + (middle.y - front.getStart().y) * out.dy;
        if (ahead < 0.0 || cornerPilaster) {
            return 0;
        }
        centre = width / 2.0;
        return 1;
    }
    // At an end with nothing against it, a corner pilaster takes the place of the front one.
    if (cornerPilaster) {
        return 0;
    }
    centre = width / 2.0;
    return 1;
}

// Only the line's start and direction are used; its length has no effect on the symbol, whose size
// comes from the scales set on it beforehand.
void cabinet::placeHardwareAlong(plan3D& model, baseSymbol& symbol, const pvector& line, double elevation,
                                 bool mirrored, int32_t kind)
{
    SymbolFaceSettings settings;
    settings.words = {symbol.getSubtype(), -1, 0, 0, 0, 0, 0, 0};
    symbol.buildMeshFaces(&model, getSequenceNumber(), kind,
                          symbolPlacement(line.getStart(), line.getDirection(STARTV)), elevation, mirrored, &settings,
                          symbol.getMesh(true), false, false, nullptr);
}

// Places the symbol, or adds its material row when there is no model, and returns the depth that
// the block beneath should have. Callers must set the symbol's scales first and must stop on a
// negative result.
double cabinet::placePilaster(const BuildTarget& target, int slot, baseSymbol& symbol, const Location2& at,
                              const Vector2& out, double depth, double bottom)
{
    // A pilaster whose insertion point lies deep in it stands as a corner
    // piece, fitted between the elevations; its block then reaches half as
    // far.
    const bool corner = 0.4 * depth < symbol.getInsertOffset(1) * gRoundUnitsPerInch;
    if (target.model == nullptr) {
        if (target.rows != nullptr) {
            if (std::optional<matRecord> row = makePilasterRow(slot, corner)) {
                target.rows->push_back(*row);
            }
        }
        // The negative depth makes both callers return before they dereference the model, which is
        // null here.
        return -1.0;
    }
    placeHardwareAlong(*target.model, symbol, pvector(at, Vector2(out.dx, out.dy, depth)), bottom, false);
    return corner ? depth / 2.0 : depth;
}

// The line is the block's centre line in plan, and the block stands on the cabinet's bottom height
// and reaches up to top. A top at or below that height, or a line without length, builds nothing.
void cabinet::buildPilasterBlock(plan3D& model, const pvector& line, double width, double top)
{
    const double bottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
    if (!(top - bottom > 0.0) || !(line.getLength() > 0.0)) {
        return;
    }
    pvector a = line;
    a.offsetSideways(width / 2.0);
    pvector b = line;
    b.offsetSideways(-width / 2.0);
    // One of the two offset copies is reversed because buildSlabBetween needs its segments to run
    // in opposite directions.
    buildSlabBetween(model, top, bottom, kSurfaceBox, a.getReversed(), b);
}

void cabinet::buildPilasterBlockOutline(plan3D& model, const std::vector<Location2>& corners, double top)
{
    const double bottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
    if (!(top - bottom > 0.0) || corners.size() < 3) {
        return;
    }
    CounterTop block;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& p = corners[i];
        const Location2& q = corners[(i + 1) % corners.size()];
        // Coincident neighbours would give an edge without length, so they are skipped. Callers
        // may therefore pass repeated corners, and the count afterwards catches shapes that have
        // collapsed.
        if (p.distanceTo(q) > 1e-9) {
            block.appendEdge(new Line(pvector(p, q)));
        }
    }
    if (block.numEdges() < 3) {
        return;
    }
    block.setClosed(true);
    addSlab(model, block, kSurfaceBox, top, top - bottom, 1 | 2 | 8);
}

void cabinet::buildFrontPilaster(const BuildTarget& target, const polyLine& front, int16_t end, double top,
                                 double bottom)
{
    if (getResolvedPullKind(kPilFrontSlot, true) != 1) {
        return;
    }
    double width = 0.0;
    double centre = 0.0;
    // This call has to come before the depth is computed, because it sets the scale on axis 1 that
    // the depth is multiplied by.
    int16_t extent = getFrontPilasterExtent(end, width, centre);
    baseSymbol* symbol = getPullSymbol(kPilFrontSlot);
    if (extent == 0 || extent == 3 || symbol == nullptr) {
        return;
    }
    double depth = symbol->getDimension(1) * symbol->getScale(1);
    if (symbol->getDimension(2) > 0.0) {
        // Stretches the height alone to fill the space: from 4 to 34 with a symbol 15 high the
        // factor is 2.
        symbol->setScale(2, (top - bottom) / symbol->getDimension(2));
    }
    const double length = cabinet3d::polylineLength(front);
    Location2 at;
    Vector2 along;
    // The centre counts inward from the asked end, while the run is measured from its start. On a
    // front 36 long with a centre of 1.5, end 0 uses 1.5 and end 1 uses 34.5.
    if (!pilPointAlongRun(front, end == 0 ? centre : length - centre, at, along)) {
        return;
    }
    // The outline must run with its outside on the left, or the pilaster would face into the
    // cabinet.
    const Vector2 out = pilLeftOf(along);
    depth = placePilaster(target, kPilFrontSlot, *symbol, at, out, depth, bottom);
    if (depth < 0.0) {
        return;
    }
    pvector placement(at, Vector2(out.dx, out.dy, depth));
    // With kPilToFloor a pilaster at a joint gets a block as well, so it is treated as an own one
    // from here on.
    if (extent == 2 && hasOption(kPilToFloor)) {
        extent = 1;
    }
    const int32_t toeKick = getToeKickHeight(true);
    // The block needs a toe kick higher than half an inch, one of the two floor options, and no
    // legs in the leg position.
    if (extent != 1 || !(toeKick * gFineIncrement > gRoundUnitsPerInch / 2.0) ||
        !(hasOption(kPilEndStilesToFloor) || hasOption(kPilToFloor)) ||
        getResolvedPullKind(kPilLegSlot, true) != 0) {
        return;
    }
    // The block fills the toe-kick recess under the pilaster.
    placement.extendBy(STARTV, getToeKickInset() * gFineIncrement);
    double blockTop = bottom;
    if (hasOption(kPilToFloor)) {
        // Here the block fills the recess alone and rises to the top of the toe kick. With an
        // inset of 3 and a depth of 4 it is 3 deep; without the option it is 7 deep and ends at
        // the pilaster's bottom.
        placement.extendBy(ENDV, -depth);
        blockTop = getFloorElevation() + (getBottomHeight() + toeKick) * gFineIncrement;
    }
    buildPilasterBlock(*target.model, placement, width, blockTop);
}

// Changes the outline it is given by cutting one edge into two or three pieces. When both options
// are set, three wins. An index out of range, an empty slot or a missing option leaves the outline
// as it was.
void cabinet::splitFrontEdge(polyLine& outline, int32_t index) const
{
    const bool three = hasOption(kPilThreeModules);
    if ((!three && !hasOption(kPilTwoModules)) || index < 0 || index >= outline.numEdges() ||
        outline.isEdgeSlotEmpty(index)) {
        return;
    }
    Line& edge = outline.getLine(index);
    const pvector own = edge.getBox();
    // The modules share the front line, or the part of it left between
    // corner partners and pilasters, equally.
    double low = 0.0;
    double high = edge.getLength();
    int32_t status = 0;
    const pvector trimmed = getTrimmedFrontLine(status, nullptr);
    if (status != 0) {
        const double a = own.distanceAlong(STARTV, trimmed.getStart());
        const double b = own.distanceAlong(STARTV, trimmed.getEndPoint(ENDV));
        // The trimmed line may run against the edge, so its ends are put in order, and both are
        // held within the edge. A status of 0 leaves the whole edge to be divided.
        low = std::clamp(std::min(a, b), 0.0, edge.getLength());
        high = std::clamp(std::max(a, b), 0.0, edge.getLength());
    }
    const int32_t modules = three ? 3 : 2;
    // On an edge of 60 whose trimmed part runs from 6 to 54, three modules give a step of 16 and
    // cuts at 22 and 38. The pieces trimmed off stay joined to the outer modules.
    const double step = (high - low) / modules;
    if (!(step > 0.0)) {
        return;
    }
    // Each split point is measured from the start of what is left.
    Line* rest = &edge;
    double cut = 0.0;
    for (int32_t k = 1; k < modules && rest != nullptr; ++k) {
        const double next = low + step * k;
        // After a cut, rest is the piece beyond it, so the next distance has to be reduced by the
        // last cut: the cut at 38 is made 38 - 22 = 16 along the remaining piece.
        rest = rest->splitLineAt(rest->pointAtDistance2(next - cut, STARTV));
        cut = next;
    }
}

// Works on an edge tagged as a flat corner and stands the pilaster at its middle, facing left of
// its direction. The symbol's width and height must both be above zero, since both are divisors
// below.
void cabinet::buildCornerPilaster(const BuildTarget& target, const Line& edge, double top, double bottom)
{
    baseSymbol* symbol = getPullSymbol(kPilCornerSlot);
    if (getEdgeTag(edge) != kFlatCornerEdge || getResolvedPullKind(kPilCornerSlot, true) == 0 ||
        symbol == nullptr || !(symbol->getDimension(0) > 0.0) || !(symbol->getDimension(2) > 0.0)) {
        return;
    }
    const double length = edge.getLength();
    const double s = getPullPosition(kPilWidthSlot, true) * gFineIncrement / symbol->getDimension(0);
    symbol->setScale(0, s);
    symbol->setScale(1, s);
    symbol->setScale(2, (top - bottom) / symbol->getDimension(2));
    double depth = symbol->getDimension(1) * s;
    const Vector2 out = pilLeftOf(edge.getDirection(STARTV));
    const Location2 at = edge.pointAtDistance2(length / 2.0, STARTV);
    depth = placePilaster(target, kPilCornerSlot, *symbol, at, out, depth, bottom);
    if (depth < 0.0) {
        return;
    }
    pvector placement(at, Vector2(out.dx, out.dy, depth));
    const int32_t toeKick = getToeKickHeight(true);
    if (!(toeKick * gFineIncrement > gRoundUnitsPerInch / 2.0) ||
        !(hasOption(kPilEndStilesToFloor) || hasOption(kPilToFloor)) ||
        getResolvedPullKind(kPilLegSlot, true) != 0) {
        return;
    }
    // The block under the pilaster reaches back into the toe-kick recess,
    // unless the recess runs round the corner (a back toe area beside it) or
    // the sides are flat.
    const Line* before = edge.next(STARTV);
    const Line* after = edge.next(ENDV);
    const int16_t previousSide = before != nullptr ? getEdgeSide(*before) : -1;
    // Picks the neighbouring edge that is on neither side 0 nor side 1, looking at the one before
    // first. If that fails, the side of the edge after is taken as it is, or -1 when there is
    // none.
    const int16_t n1 = previousSide > 1 ? previousSide : after != nullptr ? getEdgeSide(*after) : -1;
    const bool aroundBack = hasOption(kBackToeArea) && n1 != kPilFront;
    bool lengthened = false;
    if (!aroundBack && !hasOption(kFlatSides)) {
        // Across a corner cut at 45 degrees, an inset on both sides measures sqrt(2) times as much
        // along the diagonal: 3 becomes about 4.24.
        placement.extendBy(STARTV, getToeKickInset() * gFineIncrement * std::sqrt(2.0));
        lengthened = true;
    }
    double blockTop = bottom;
    if (hasOption(kPilToFloor)) {
        placement.extendBy(ENDV, -depth);
        blockTop = getFloorElevation() + (getBottomHeight() + toeKick) * gFineIncrement;
    }
    // The block is a plain rectangle, as wide as the corner edge and not as the pilaster. It keeps
    // its unlengthened depth when a back toe area and flat sides come together.
    if (lengthened || (aroundBack && hasOption(kFlatSides))) {
        buildPilasterBlock(*target.model, placement, length, blockTop);
        return;
    }
    // Otherwise the block reaches from the pilaster to the toe kick of the
    // side beside it: with a back toe area round the corner to the other
    // side's toe kick (six sides), with flat sides to this side's (four).
    const int16_t n2 = n1 == previousSide ? (after != nullptr ? getEdgeSide(*after) : -1) : previousSide;
    const int16_t towards = aroundBack ? n2 : n1;
    if (towards < 0 || towards >= ALLSIDES) {
        return;
    }
    const double inset = getToeKickInset() * gFineIncrement;
    const Vector2 normal = getSideNormal(towards);
    const double shift = towards == kPilBack && !aroundBack ? inset : -inset;
    pvector toe = getSide(towards);
    toe = pvector(Location2(toe.getStart().x + normal.dx * shift, toe.getStart().y + normal.dy * shift),
                  toe.getVector());
    const Vector2 d = placement.getDirection(STARTV);
    const Vector2 across = pilRightOf(d);
    const auto beside = [&](const Location2& p, double side) {
        return Location2(p.x + across.dx * side, p.y + across.dy * side);
    };
    // The foot of the perpendicular from the point onto the moved toe-kick line, which is treated
    // as running on beyond its ends.
    const auto onToe = [&](const Location2& p) { return toe.getPointAlong(toe.distanceAlong(STARTV, p), STARTV); };
    const Location2 s0 = beside(placement.getStart(), length / 2.0);
    const Location2 s1 = beside(placement.getStart(), -length / 2.0);
    std::vector<Location2> corners;
    if (aroundBack) {
        const Location2 e = placement.getEndPoint(ENDV);
        // The corners go once round the block so that no edges cross. With kPilToFloor the
        // placement has been cut back to no length, so the two points beside e fall on s0 and s1,
        // and buildPilasterBlockOutline drops the empty edges between them.
        corners = {onToe(s0), s0, beside(e, length / 2.0), beside(e, -length / 2.0), s1, onToe(s1)};
    } else {
        corners = {s0, s1, onToe(s1), onToe(s0)};
    }
    buildPilasterBlockOutline(*target.model, corners, blockTop);
}

namespace {

double pilDistanceToSegment(const pvector& segment, const Location2& p)
{
    // Holding the foot of the perpendicular within the segment makes a point beyond an end measure
    // its distance to that end, not to the extended line.
    const double t = std::clamp(segment.distanceAlong(STARTV, p), 0.0, segment.getLength());
    return segment.getPointAlong(t, STARTV).distanceTo(p);
}

// The end of a cabinet's side line that lies at its side 0 or 1 (the end
// nearer that side's line).
Location2 pilEndAtSide(const cabinet& box, int16_t side, int16_t end)
{
    const pvector line = box.getSide(side);
    const pvector at = box.getSide(end);
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    return pilDistanceToSegment(at, a) <= pilDistanceToSegment(at, b) ? a : b;
}

// The corner of the run at a cabinet's end: where the lines of the side
// meet those of its corner partner there, or the end of its own line.
bool pilRunCorner(const cabinet& box, int16_t side, int16_t end, Location2& point)
{
    if (const cabinet* partner = box.getFrCorner(end); partner != nullptr) {
        bool parallel = false;
        // Returns false only when the partner's side is parallel to this one and they have no
        // corner in common.
        point = box.getSide(side).intersect(partner->getSide(side), parallel, 0.0001);
        return !parallel;
    }
    point = pilEndAtSide(box, side, end);
    return true;
}

bool pilIsCollinear(const pvector& line, const pvector& other)
{
    // Both ends of the other line must lie on this one, so a line that merely crosses it is
    // refused. Gaps along the line are not looked at.
    return std::fabs(pilOffLine(line, other.getStart())) <= kPilCollinear &&
           std::fabs(pilOffLine(line, other.getEndPoint(ENDV))) <= kPilCollinear;
}

} // namespace

// Finds the points the legs are measured from and returns the cabinet at the far end of the run,
// or null when this corner gets none. The starts of first[0] and first[1] are the run's two ends,
// with the asked one at index end; the starts of second span the depth. The arrays may already be
// written when null is returned, so they count only with a result.
const cabinet* cabinet::getLegPoints(const polyLine& outline, int32_t index, int16_t end, pvector first[2],
                                     pvector second[2]) const
{
    const uint8_t shape = getShapeClass();
    const int32_t n = outline.numEdges();
    if ((shape != 0 && shape != 5) || index < 0 || index >= n || n < 3 || end < 0 || end > 1 ||
        outline.isEdgeSlotEmpty(index)) {
        return nullptr;
    }
    const Line& edge = outline.getLine(index);
    const int16_t side = getEdgeSide(edge);
    if (side != kPilFront && side != kPilBack) {
        return nullptr;
    }
    int32_t j = end == 0 ? outline.prevIndex(index) : outline.nextIndex(index);
    // A flat corner edge between the front or back and the side is stepped over, so the side
    // beyond it is found.
    if (!outline.isEdgeSlotEmpty(j) && getEdgeTag(outline.getLine(j)) == kFlatCornerEdge) {
        j = end == 0 ? outline.prevIndex(j) : outline.nextIndex(j);
    }
    if (outline.isEdgeSlotEmpty(j)) {
        return nullptr;
    }
    const Line& sideEdge = outline.getLine(j);
    const int16_t lr = getEdgeSide(sideEdge);
    if (lr != 0 && lr != 1) {
        return nullptr;
    }
    bool parallel = false;
    // The two lines are extended until they meet, which gives the square corner even where a flat
    // corner edge cuts it off.
    const Location2 corner = edge.getBox().intersect(sideEdge.getBox(), parallel, 0.0001);
    if (parallel) {
        return nullptr;
    }
    // Inside a run the neighbour carries on: no legs at this corner.
    if (const auto* neighbour = dynamic_cast<const cabinet*>(getNearWall(lr)); neighbour != nullptr) {
        if (pilDistanceToSegment(neighbour->getSide(getAgainstSide(lr)), corner) < kPilLegCornerReach) {
            return nullptr;
        }
    }
    // The run goes on to the far end through normal cabinets standing in
    // line.
    const cabinet* far = this;
    int16_t away = static_cast<int16_t>(1 - lr);
    // The limit ends the walk when neighbours refer to one another in a ring that does not come
    // back to this cabinet; the test for this covers the other case.
    for (int32_t steps = 0; steps < 10000; ++steps) {
        const auto* next = dynamic_cast<const cabinet*>(far->getNearWall(away));
        if (next == nullptr || next == this || far->getShapeClass() != 0 || next->getShapeClass() != 0) {
            break;
        }
        const int16_t touching = far->getAgainstSide(away);
        if ((touching != 0 && touching != 1) || !pilIsCollinear(far->getSide(away), next->getSide(touching))) {
            break;
        }
        far = next;
        // Having entered the next cabinet through one side, the walk leaves through the opposite
        // one. Entering through side 0 continues at side 1, and the reverse, so cabinets turned
        // round do not stop it.
        away = static_cast<int16_t>(1 - touching);
    }
    Location2 asked = corner;
    // With a corner partner at this end, the run's corner moves to where the two cabinets' lines
    // meet.
    if (getFrCorner(lr) != nullptr && !pilRunCorner(*this, side, lr, asked)) {
        return nullptr;
    }
    Location2 other;
    if (!pilRunCorner(*far, side, away, other)) {
        return nullptr;
    }
    const pvector line = getSide(side);
    const Vector2 d = line.getDirection(STARTV);
    first[end] = pvector(asked, Vector2(d.dx, d.dy, line.getLength()));
    first[1 - end] = pvector(other, Vector2(d.dx, d.dy, line.getLength()));
    const Location2 a = sideEdge.getStart();
    const Location2 b = sideEdge.getEndPoint(ENDV);
    // The end of the side edge farther from the corner, which marks the cabinet's depth seen from
    // there.
    const Location2 inner = a.distanceTo(corner) >= b.distanceTo(corner) ? a : b;
    second[0] = pvector(asked, inner);
    second[1] = pvector(inner, second[0].getVector());
    // Back to back with a cabinet whose side continues this one's, the legs
    // span both depths; its back edge has none.
    if (const auto* behind = dynamic_cast<const cabinet*>(getNearWall(kPilBack));
        behind != nullptr && getAgainstSide(kPilBack) == kPilBack) {
        const pvector theirs = behind->getSide(static_cast<int16_t>(1 - lr));
        const pvector mine = sideEdge.getBox();
        const Vector2 t = theirs.getDirection(STARTV);
        const Vector2 m = mine.getDirection(STARTV);
        // The cross product of the two directions is near zero when the sides are parallel.
        // Together with the inner point lying on the other cabinet's side, this shows that one
        // side continues the other.
        if (std::fabs(t.dx * m.dy - t.dy * m.dx) <= 0.0001 && pilDistanceToSegment(theirs, inner) < 0.001) {
            if (side == kPilBack) {
                return nullptr;
            }
            const Location2 p = theirs.getStart();
            const Location2 q = theirs.getEndPoint(ENDV);
            // The depth now ends at the far end of the other cabinet's side: two cabinets 24 deep
            // give a span of 48. The front of each asks for its own legs, which is why the back
            // edge returned above.
            second[1] = pvector(p.distanceTo(asked) >= q.distanceTo(asked) ? p : q, second[0].getVector());
        }
    }
    return far;
}

// Fits the leg symbol to half the run and half the depth, so the legs placed from the two ends and
// from front and back meet in the middle. Without a model only a material row with those half
// sizes is made.
void cabinet::buildLegs(const BuildTarget& target, const polyLine& outline, int32_t index, int16_t end, double top,
                        double floor)
{
    if (getResolvedPullKind(kPilLegSlot, true) == 0) {
        return;
    }
    pvector first[2];
    pvector second[2];
    if (getLegPoints(outline, index, end, first, second) == nullptr) {
        return;
    }
    const double a = first[0].getStart().distanceTo(first[1].getStart());
    const double b = second[0].getStart().distanceTo(second[1].getStart());
    if (target.model == nullptr) {
        if (target.rows != nullptr) {
            if (std::optional<matRecord> row = makeLegRow(kPilLegSlot, a / 2.0, b / 2.0)) {
                target.rows->push_back(*row);
            }
        }
        return;
    }
    baseSymbol* symbol = getPullSymbol(kPilLegSlot);
    if (symbol == nullptr) {
        return;
    }
    const double width = symbol->getDimension(0);
    const double depth = symbol->getDimension(1);
    const double height = symbol->getDimension(2);
    if (!(width > 0.0) || !(depth > 0.0) || !(height > 0.0)) {
        return;
    }
    // The fitting below overwrites the scales and stretch counts of the cabinet's symbol, so they
    // are kept here and put back at the end. A return added in between would have to restore them
    // too.
    const double scales[3] = {symbol->getScale(0), symbol->getScale(1), symbol->getScale(2)};
    const uint8_t counts[2] = {symbol->getStretchCount(0), symbol->getStretchCount(1)};
    // The legs stop 0.05 inch short of the top. With top at 4.5 inches, the floor at 0 and a
    // symbol 5 high, the factor is 4.45 / 5 = 0.89.
    symbol->setScale(2, (top - 0.05 * gRoundUnitsPerInch - floor) / height);
    // Across: the leg frame reaches half the run from its end.
    const double tx = width / 2.0 - symbol->getInsertOffset(0) * gRoundUnitsPerInch;
    const double h = a / 2.0;
    double shift = 0.0;
    double r = 0.0;
    if (counts[0] != 0) {
        // For a symbol 30 wide with its insertion point in the middle tx is 0. Half a run of 45
        // gives r = 1.5 and a shift of 30 * 0.5 / 2 = 7.5; half a run of 24 gives 0.8, which is
        // too short for stretching.
        r = (h + tx) / width;
        if (r >= 1.0) {
            shift = width * (r - 1.0) / 2.0;
        } else {
            // Below its natural width the symbol is scaled as a whole, so its stretching is
            // switched off until the restore at the end. The test after this reads the changed
            // count.
            symbol->setStretchCount(0, 0);
        }
    }
    if (symbol->getStretchCount(0) != 0) {
        symbol->setScale(0, r);
    } else {
        // The width on the far side of the insertion point is made to match half the run: 24 / (30
        // - 0) = 0.8. A divisor near zero leaves the scale at 1.
        symbol->setScale(0, std::fabs(width - tx) > 0.01 ? h / (width - tx) : 1.0);
    }
    // Along: half the depth from the front or back.
    const double ty = depth - symbol->getInsertOffset(1) * gRoundUnitsPerInch;
    const double k = b / 2.0;
    r = 0.0;
    if (counts[1] != 0) {
        r = (k + ty) / depth;
        // The same choice as across, but without a shift along this axis. With a symbol 24 deep,
        // an offset of 24 and half a depth of 12, ty is 0 and r is 0.5, so plain scaling by 12 /
        // 24 is used.
        if (r < 1.0) {
            symbol->setStretchCount(1, 0);
        }
    }
    if (symbol->getStretchCount(1) != 0) {
        symbol->setScale(1, r);
    } else {
        symbol->setScale(1, std::fabs(depth - ty) > 0.01 ? k / (depth - ty) : 1.0);
    }
    const pvector& at = first[end];
    const Vector2 d = at.getDirection(STARTV);
    // The two ends of the run turn the symbol to opposite sides, and end 0 is placed mirrored, so
    // one symbol serves both ends.
    const Vector2 turned = end == 0 ? pilLeftOf(d) : pilRightOf(d);
    Location2 start = at.getStart();
    if (symbol->getStretchCount(0) != 0) {
        start = Location2(start.x + d.dx * shift, start.y + d.dy * shift);
    }
    placeHardwareAlong(*target.model, *symbol, pvector(start, Vector2(turned.dx, turned.dy, 1.0)), floor, end == 0);
    // The restore has to follow the placement, which works with the fitted values. Left in place,
    // they would be taken as the symbol's own settings at the next leg.
    for (int axis = 0; axis < 3; ++axis) {
        symbol->setScale(axis, scales[axis]);
    }
    symbol->setStretchCount(0, counts[0]);
    symbol->setStretchCount(1, counts[1]);
}
