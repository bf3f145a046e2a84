// What a wall answers about its line, its directions, its parts and their
// layer lines, its kind and its vertices.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/WallType.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/ObjectReference.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

// Lengths along and across walls are compared with this.
constexpr double kAlongTolerance = 1.0 / 8388608.0; // 2^-23
// Points and arc centres count as one under this relative factor (2^29).
constexpr double kCloseFactor = 536870912.0;
// Compared with the cross product of unit directions, which is the sine of the angle between them;
// 0.0001 is about 0.006 degrees.
constexpr double kDirectionTolerance = 0.0001;

// The part's wall type table line count and main layer index, main layer
// mirrored for a negative index (the type seen from its other side).
struct TypeLines {
    int32_t count = 0;
    int32_t main = 0;
};

TypeLines typeLinesOf(const WallPart& part)
{
    const WallType& type = part.getWallType();
    TypeLines lines{type.getLineCount(), type.getMain()};
    if (part.getWallTypeIndex() < 0) {
        // Five lines bound four layers, 0 to 3, so a main layer of 1 seen from the other side is 5
        // - 1 - 2 = 2.
        lines.main = lines.count - lines.main - 2;
    }
    return lines;
}

} // namespace

// --- Line and direction -------------------------------------------------------------

namespace {

// The reference line's arc when the wall is curved and its arc has a size;
// else null, and places are measured along the straight line.
const cirArc* measuringArc(const Wall& wall)
{
    // This test is what permits the unchecked cast below: a curved wall's reference line is taken
    // to be an arc.
    if (!wall.isCurved()) {
        return nullptr;
    }
    const auto& arc = static_cast<const cirArc&>(wall.getRefLine());
    return arc.getArcGeometry().radius > 0.0 ? &arc : nullptr;
}

} // namespace

const ArcGeometry* Wall::arcOfPlaces(const Line& line)
{
    // Any line may be passed, so its type is tested here. A straight line and an arc without a
    // radius both give null, and placeFromEnd then measures along the straight line.
    const auto* arc = dynamic_cast<const cirArc*>(&line);
    return arc != nullptr && arc->getArcGeometry().radius > 0.0 ? &arc->getArcGeometry() : nullptr;
}

double Wall::placeFromEnd(const Line& line, int16_t end, const Location2& point)
{
    if (const ArcGeometry* arc = arcOfPlaces(line)) {
        // The angle is in radians, so angle times radius is the length along the arc: a quarter
        // turn at radius 100 is about 157.
        return arc->angularDistanceFrom(end, point) * arc->radius;
    }
    return line.distanceAlongUnclamped(end, point, 0.0);
}

Location2 Wall::getPointAlong(double distance) const
{
    if (const cirArc* arc = measuringArc(*this)) {
        return arc->getArcGeometry().pointAtDistance(distance, STARTV);
    }
    return getReferenceLine().getPointAlong(distance, STARTV);
}

double Wall::getDistanceAlong(const Location2& point) const
{
    if (const cirArc* arc = measuringArc(*this)) {
        const ArcGeometry& g = arc->getArcGeometry();
        return g.angularDistanceFrom(STARTV, point) * g.radius;
    }
    return getReferenceLine().distanceAlong(STARTV, point);
}

Location2 Wall::projectPoint(const Location2& point) const
{
    if (const cirArc* arc = measuringArc(*this)) {
        // The foot on the circle, along the radius through the point; the
        // centre itself has no radius and takes the chord's foot.
        Location2 foot;
        if (arc->getArcGeometry().footOnCircle(point, foot)) {
            return foot;
        }
    }
    const pvector& line = getReferenceLine();
    const Location2& start = line.getStart();
    const Vector2& d = line.getVector();
    // The direction has unit length, so this dot product is a distance. It is not clamped: on a
    // wall 120 long from (0, 0) along x, the point (130, 5) projects to (130, 0), beyond the end.
    const double along = (point.x - start.x) * d.dx + (point.y - start.y) * d.dy;
    return Location2(start.x + d.dx * along, start.y + d.dy * along);
}

double Wall::getSignedDistance(const Location2& point) const
{
    if (const cirArc* arc = measuringArc(*this)) {
        // Across an arc: the radial distance from it, positive on the right,
        // which is outside the circle for an arc turning counter-clockwise.
        return arc->getArcGeometry().signedOffset(point);
    }
    const Location2& start = getReferenceLine().getStart();
    const Vector2& along = getReferenceLine().getVector();
    // Positive on the right of the line, as for the arc. For a wall along (1, 0) starting at the
    // origin, the point (0, -3) gives 3.
    return along.dy * (point.x - start.x) - along.dx * (point.y - start.y);
}

int16_t Wall::classifyPoint(const Location2& point, double tolerance) const
{
    if (measuringArc(*this) != nullptr) {
        // On an arc the point is judged by its place along the arc, not by its distance from it.
        return pvector::classifyPlace(getDistanceAlong(point), getLength(), tolerance);
    }
    return getReferenceLine().classifyPoint(point, tolerance);
}

// True when end 1 is at least as near as end 0, so a tie goes to end 1. Distances are sums of the
// x and y differences, not straight lines: an offset of (3, 4) counts as 7.
bool Wall::isNearerEnd(const Location2& point) const
{
    const Location2 start = getEndPoint(0);
    const Location2 end = getEndPoint(1);
    const double toStart = std::abs(point.x - start.x) + std::abs(point.y - start.y);
    const double toEnd = std::abs(point.x - end.x) + std::abs(point.y - end.y);
    return !(toEnd > toStart);
}

Vector2 Wall::getLeftNormalAt(const Location2& point) const
{
    // On a straight wall the normal is the same everywhere and the point is not used.
    return isCurved() ? mRefLine->getLeftNormal(point) : getLeftNormal();
}

Vector2 Wall::getRightNormalAt(const Location2& point) const
{
    return isCurved() ? mRefLine->getRightNormal(point) : getRightNormal();
}

// Answers 0 for a face toward north, then 1, 2 and 3 clockwise for east, south and west. Side 0 is
// the left face, any other side the right. The face is taken at the wall's middle, which matters
// on a curved wall.
int16_t Wall::getCompassDirection(int16_t side) const
{
    const Location2 middle = getPointAlong(getLength() / 2.0);
    const Vector2 face = side == 0 ? getLeftNormalAt(middle) : getRightNormalAt(middle);
    const plan* floor = getFloor();
    const double north = (floor != nullptr ? floor->getPicture().getNorthAngle() : picture::kNorthUp) / 3600.0;
    // The bearing of the face, clockwise from north as a compass reads it
    // (plan angles turn the other way).
    const double bearing = normalizeAngleDegrees(north - face.getAngleDegrees());
    // Must come before the conversion to an integer below, which is undefined for a value that is
    // not finite.
    if (!std::isfinite(bearing)) {
        return 0;
    }
    // Quarters centred on the four directions; a bearing a rounding error
    // off a boundary counts as on it, so that a face drawn at 45 degrees
    // always falls the same way.
    double quarter = (bearing + 45.0) / 90.0;
    if (std::fabs(quarter - std::round(quarter)) < 1e-10) {
        quarter = std::round(quarter);
    }
    // The remainder folds the last half quarter back to north: a bearing of 350 gives 395 / 90,
    // floor 4, and so 0. A bearing of exactly 45 gives 1.
    return static_cast<int16_t>(static_cast<int32_t>(std::floor(quarter)) % 4);
}

Vector2 Wall::getTangentAt(const Location2& point) const
{
    if (!isCurved()) {
        return getReferenceLine().getDirection(STARTV);
    }
    // The right normal turned a quarter to the left runs along the line.
    const Vector2 n = mRefLine->getRightNormal(point);
    // For a wall running along (1, 0) the right normal is (0, -1), and this turns it back to (1,
    // 0).
    return Vector2(-n.dy, n.dx, 1.0);
}

bool Wall::isParallelTo(const Vector2& v, double tolerance) const
{
    // The cross product vanishes for opposite directions too, so a wall running the other way
    // counts as parallel.
    return std::abs(cross(v)) < tolerance;
}

bool Wall::isParallelToWall(const Wall& other, double tolerance) const
{
    return isParallelTo(other.getDirection(), tolerance);
}

bool Wall::isParallelToObject(const lobject& other, double tolerance) const
{
    return isParallelTo(other.getBox().getVector(), tolerance);
}

bool Wall::isSameDirectionAs(const Vector2& v, double tolerance) const
{
    // The positive dot product excludes the opposite direction that isParallelTo accepts.
    return isParallelTo(v, tolerance) && dot(v) > 0.0;
}

bool Wall::isSameDirectionAsWall(const Wall& other, double tolerance) const
{
    return isSameDirectionAs(other.getDirection(), tolerance);
}

bool Wall::isPerpendicularTo(const Vector2& v, double tolerance) const
{
    const Vector2 d = getDirection();
    // The vector must match the wall's direction turned a quarter right (first test) or left
    // (second). For a wall along (1, 0) these are (0, -1) and (0, 1). The tolerance bounds the sum
    // of the two component differences.
    return std::abs(d.dy - v.dx) + std::abs(v.dy + d.dx) < tolerance ||
           std::abs(d.dx - v.dy) + std::abs(d.dy + v.dx) < tolerance;
}

bool Wall::isPerpendicularToWall(const Wall& other, double tolerance) const
{
    return isPerpendicularTo(other.getDirection(), tolerance);
}

bool Wall::isCoaxialWith(const Wall& other, bool& sameSense) const
{
    const auto* arc = dynamic_cast<const cirArc*>(mRefLine.get());
    const auto* otherArc = dynamic_cast<const cirArc*>(&other.getRefLine());
    if (arc != nullptr && otherArc != nullptr) {
        // Arcs are compared by their centres alone; their radii may differ.
        if (!arc->getCenter().isClose(otherArc->getCenter(), kCloseFactor)) {
            return false;
        }
        sameSense = arc->isClockwise() == otherArc->isClockwise();
        return true;
    }
    // An arc and a straight wall do not match. Two straight walls need only be parallel, whatever
    // the distance between them. When the answer is false, sameSense is left as the caller set it.
    if (arc != nullptr || otherArc != nullptr || !isParallelToWall(other, kDirectionTolerance)) {
        return false;
    }
    sameSense = isSameDirectionAsWall(other, kDirectionTolerance);
    return true;
}

double Wall::dot(const Vector2& v) const
{
    const Vector2 d = getDirection();
    return d.dx * v.dx + d.dy * v.dy;
}

// Positive when the vector points to the left of the wall's direction.
double Wall::cross(const Vector2& v) const
{
    const Vector2 d = getDirection();
    return d.dx * v.dy - d.dy * v.dx;
}

double Wall::crossWithWall(const Wall& other) const
{
    return cross(other.getDirection());
}

// --- Parts, wall types and layers ------------------------------------------------------

int32_t Wall::getMainLayerIndex(int kind) const
{
    return getPart(kind).getWallType().getMain();
}

uint8_t Wall::getLayerCount(int kind) const
{
    return static_cast<uint8_t>(getPart(kind).getWallType().getLineCount());
}

bool Wall::isMainLayerAtSurface(int16_t side, int kind) const
{
    const WallType& type = getPart(kind).getWallType();
    if (side == 0) {
        return type.getMain() == 0;
    }
    // The main layer is the last one when its index is the line count less 2: with four lines the
    // layers are 0 to 2. A side other than 0 or 1 gives false.
    return side == 1 && type.getLineCount() == type.getMain() + 2;
}

int16_t Wall::getLineSide(int32_t line, int kind) const
{
    const WallPart& part = getPart(kind);
    if (part.getWallTypeIndex() == 0) {
        return line == 0 || line == 1 ? static_cast<int16_t>(line) : 4;
    }
    const TypeLines lines = typeLinesOf(part);
    if (line < 0 || line >= lines.count) {
        return 4;
    }
    return line > lines.main ? 1 : 0;
}

int32_t Wall::getLineAtLevel(int16_t side, int32_t n, int kind) const
{
    const WallPart& part = getPart(kind);
    if (part.getWallTypeIndex() == 0) {
        // A part without a wall type has just its two surfaces, numbered like the sides.
        return n <= 0 ? side : -1;
    }
    const TypeLines lines = typeLinesOf(part);
    if (side == 0) {
        return lines.main - n >= 0 ? lines.main - n : -1;
    }
    return lines.main + n + 1 <= lines.count - 1 ? lines.main + n + 1 : -1;
}

double Wall::getLayerBoundaryOffset(int32_t line, int kind) const
{
    return getPart(kind).getLayerBoundaryOffset(line);
}

double Wall::getMainLayerThickness(int kind) const
{
    // Offsets grow toward side 1, so the side 1 surface less the side 0 surface is the thickness.
    return getLayerLineOffset(1, 0, kind) - getLayerLineOffset(0, 0, kind);
}

double Wall::getMainLayerCenterOffset(int kind) const
{
    return (getLayerLineOffset(1, 0, kind) + getLayerLineOffset(0, 0, kind)) / 2.0;
}

// The sign of the code picks the side and its size the level: -1 and 1 are the main layer's
// surfaces, larger values the outermost ones. Code 0 is the middle of the main layer, -11 the
// middle between the outermost surfaces, and -10 the reference line itself.
double Wall::getOffsetForSideCode(int32_t code) const
{
    if (code == -10) {
        return 0.0;
    }
    const int32_t n = std::abs(code) < 2 ? 0 : WallPart::kOutermost;
    if (code == -11 || code == 0) {
        return (getLayerLineOffset(0, n, 1) + getLayerLineOffset(1, n, 1)) / 2.0;
    }
    return getLayerLineOffset(code < 0 ? 0 : 1, n, 1);
}

int Wall::getPlanWallLineMode() const
{
    return mPlan != nullptr ? 1 : 0;
}

double Wall::getClearanceTo(const Wall& other) const
{
    // Half of each thickness is taken off the distance between the lines: 20 apart with
    // thicknesses 6 and 4 leaves 15. The result is negative when the walls overlap. It is measured
    // at the other wall's midpoint, so it describes the whole gap only for parallel walls.
    return std::abs(getSignedDistance(other.getReferenceLine().getMidPoint())) - other.getThickness() / 2.0 -
           getThickness() / 2.0;
}

// --- Kinds and joins ----------------------------------------------------------------------

bool Wall::isOrdinaryWall() const
{
    return !isInvisible() && !isBeam() && mWallOption7 == 0 && (!isRailing() || isSolidRailing());
}

// Answers 1 when this wall has the deciding trait, 2 when the other has it, and 0 when no test
// tells them apart. If the first three tests agree, a railing against an attic wall that is no
// railing is decided by the fourth, before the attic test is reached.
int Wall::getJoinPrecedence(const Wall& other) const
{
    // Each test ranks a wall that has the trait below one that has not; the
    // first that tells the two apart decides.
    const auto tests = {
        +[](const Wall& w) { return w.mDisplayState == 0; },
        +[](const Wall& w) { return w.mWallOption29 != 0; },
        +[](const Wall& w) { return w.isInvisible() || w.isBeam(); },
        +[](const Wall& w) { return w.isRailing() || w.mWallOption7 != 0; },
        +[](const Wall& w) { return w.isAtticWall() || w.mWallOption12 != 0; },
    };
    for (const auto test : tests) {
        const bool mine = test(*this);
        if (mine != test(other)) {
            return mine ? 1 : 2;
        }
    }
    return 0;
}

bool Wall::hasKind5HeightSegment() const
{
    return std::any_of(mHeightSegments.begin(), mHeightSegments.end(),
                       [](const WallHeightSegment& s) { return s.getKind() == WallHeightSegment::kPonySplit; });
}

// --- Vertices ---------------------------------------------------------------------------------

WallVertex* Wall::getVertex(size_t index) const
{
    // An empty list must leave here, because size() - 1 below would wrap round to a huge index.
    if (mVertices.empty()) {
        return nullptr;
    }
    // An index past the end gives the last vertex, so with four vertices index 9 answers vertex 3.
    return mVertices[std::min(index, mVertices.size() - 1)].get();
}

bool Wall::isEndVertex(const WallVertex* vertex) const
{
    // Compares identity, not location: another vertex at the same place is no end vertex.
    return !mVertices.empty() && vertex != nullptr &&
           (mVertices.front().get() == vertex || mVertices.back().get() == vertex);
}

bool Wall::usesVertex(const WallVertex* vertex) const
{
    // Asks the vertex for its walls rather than searching this wall's own list.
    return vertex != nullptr && vertex->hasWall(this);
}

int32_t Wall::findNearestVertexIndex(const Location2& point, double maxDistance) const
{
    int32_t best = -1;
    // A vertex this far away or further is not found, whatever maxDistance allows.
    double bestDistance = 32766.0;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        const double distance = mVertices[i]->getLocation().distanceTo(point);
        // Strictly nearer, so the first of equally distant vertices wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return bestDistance < maxDistance ? best : -1;
}

WallVertex* Wall::findNearestVertex(const Location2& point, double maxDistance) const
{
    const int32_t index = findNearestVertexIndex(point, maxDistance);
    return index >= 0 ? mVertices[size_t(index)].get() : nullptr;
}

WallVertex* Wall::findNearestJoinedVertex(const Location2& point) const
{
    WallVertex* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const WallVertexPtr& vertex : mVertices) {
        const auto& walls = vertex->getWalls();
        // Vertices where no other ordinary wall meets this one are passed over. There is no
        // distance limit, so callers must judge for themselves whether the result is near enough.
        const bool joined = std::any_of(walls.begin(), walls.end(),
                                        [&](const Wall* w) { return w != this && w != nullptr && w->isOrdinaryWall(); });
        if (!joined) {
            continue;
        }
        const double distance = vertex->getLocation().distanceTo(point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = vertex.get();
        }
    }
    return best;
}

// Finds the vertex that an upright line of the wall's elevation stands for. Marked end edges lead
// directly to the end vertices; any other line is placed by its x along the wall and matched to a
// vertex where another wall meets it.
WallVertex* Wall::findVertexForLine(const Line& line) const
{
    constexpr double kUprightTolerance = 0.0001;
    constexpr double kPassingFactor = 1.1;
    if (std::abs(line.getPvector().getVector().dx) > kUprightTolerance) {
        return nullptr;
    }
    if (const auto* record = dynamic_cast<const wPolyEdge*>(line.getUtility())) {
        if (record->hasFlag(wPolyEdge::kStartEnd)) {
            return getEndVertex(0);
        }
        if (record->hasFlag(wPolyEdge::kEndEnd)) {
            return getEndVertex(1);
        }
    }
    const Location2 point = getPointAlong(line.getEndPoint(STARTV).x);
    WallVertex* vertex = findNearestJoinedVertex(point);
    if (vertex == nullptr) {
        return nullptr;
    }
    for (const Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != this &&
            std::abs(other->getSignedDistance(point)) <= kPassingFactor * other->getThickness()) {
            return vertex;
        }
    }
    return nullptr;
}

bool Wall::canExtendEndTo(int16_t end, const Location2& point) const
{
    const int16_t opposite = end == 0 ? 1 : 0;
    WallVertex* vertex = getEndVertex(end);
    // Both places are measured from the opposite end, so the larger one lies further out and the
    // comparison reads the same for either end.
    const double pointAlong = placeFromEnd(*mRefLine, opposite, point);
    const double endAlong = vertex != nullptr ? placeFromEnd(*mRefLine, opposite, vertex->getLocation()) : getLength();
    if (endAlong >= pointAlong - kAlongTolerance) {
        return true;
    }
    // The wall would grow at this end.
    if (std::abs(getEndOffset(end)) > kAlongTolerance) {
        return false;
    }
    if (vertex == nullptr) {
        return true;
    }
    for (const Wall* other : vertex->getWalls()) {
        if (other == this || other == nullptr) {
            continue;
        }
        // A wall that passes through the vertex instead of ending there blocks the growth.
        if (other->getVertices().empty() || !other->isEndVertex(vertex)) {
            return false;
        }
    }
    return true;
}

bool Wall::canMoveEndTo(int16_t end, const Location2& point) const
{
    // The second test keeps the wall from shrinking to no length.
    return canExtendEndTo(end, point) && getEndPoint(end == 0 ? 1 : 0).distanceTo(point) >= kAlongTolerance;
}

// --- Wall line references ----------------------------------------------------------------

void Wall::makeReference(ObjectReference& record) const
{
    if (mPlan == nullptr) {
        return;
    }
    record.floor = mPlan->getFloorNumber();
    record.index = mPlanIndex;
    // The caller must have set the record's point: it is read here to choose the line. Without a
    // plan the record is left untouched.
    const double distance = getSignedDistance(record.point);
    // A part without a wall type has its two surfaces as lines 0 and 1.
    const int32_t count = getWallTypeIndex() != 0 ? int32_t(getLayerCount(1)) : 2;
    int32_t best = 0;
    double bestDifference = 32766.0;
    for (int32_t line = 0; line < count; ++line) {
        const double difference = std::abs(getLayerBoundaryOffset(line, 1) - distance);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = line;
        }
    }
    record.subIndex = best;
}

pvector Wall::resolveReference(const ObjectReference& record) const
{
    // Offsets grow along the right normal (toward side 1).
    const double offset = getLayerBoundaryOffset(record.subIndex, 1);
    const pvector& line = getReferenceLine();
    const Vector2 normal = getRightNormal();
    const Location2 start(line.getStart().x + normal.dx * offset, line.getStart().y + normal.dy * offset);
    // The result keeps the reference line's vector, so it is parallel to it and has the same
    // length. The record's floor and index are not checked here; it must be a record of this wall.
    return pvector(start, line.getVector());
}

// --- Free helpers ----------------------------------------------------------------------------

int mirrorWallLineMode(int mode)
{
    return Wall::oppositeReferenceKind(mode);
}

void roundUpHeights(double& a, double& b, int kind)
{
    // Rounds only when metric units are off and only for kinds 0 and 2. Then 96.2 becomes 97,
    // while 96 stays.
    if (gUseMetric == 0 && (kind == 0 || kind == 2)) {
        a = std::ceil(a);
        b = std::ceil(b);
    }
}

// --- More of the line --------------------------------------------------------------------

double Wall::getNearerEndDistance(const Location2& point, int16_t& end) const
{
    // Along a curved wall both measures run along its arc: its chord would
    // put a point of the circle far past an end at that end.
    const double fromStart = getDistanceAlong(point);
    const double fromEnd = getLength() - fromStart;
    // On a wall 120 long, a place at 30 gives 30 from end 0 and a place at 90 gives 30 from end 1.
    // The exact middle counts for end 1.
    if (fromStart < fromEnd) {
        end = 0;
        return fromStart;
    }
    end = 1;
    return fromEnd;
}

bool Wall::isWithinExtent(const Location2& point) const
{
    const double along = getDistanceFromStart(point);
    // The small slack lets a point on an end count as within despite rounding.
    return along >= -0.00001 && along <= getLength() + 0.00001;
}

Vector2 Wall::getEndTangent(int16_t end) const
{
    return mRefLine->getDirection(end == 0 ? STARTV : ENDV);
}

double Wall::getWallTypeThickness(int kind) const
{
    return getPart(kind).getWallType().getThickness();
}

bool Wall::isWallTypeSymmetric() const
{
    return mMainPart.getWallType().isSymmetric();
}

void Wall::shiftLowerParts(double delta)
{
    // Both parts move by the same amount, so they keep their places relative to each other; the
    // main part is not moved.
    mLowerPart.setCentreOffset(mLowerPart.getCentreOffset() + delta);
    mFootingPart.setCentreOffset(mFootingPart.getCentreOffset() + delta);
}

// --- More of the kinds ----------------------------------------------------------------------

Wall* Wall::getMainWallOfOwner()
{
    // The bay and bow windows keep no main wall of their own yet.
    return this;
}

int16_t Wall::getSideCodeRelativeTo(const lobject* object) const
{
    const Vector2 normal = getLeftNormal();
    // Without an object the wall is compared with the plan's y direction.
    Vector2 v(0.0, 1.0, 1.0);
    if (object != nullptr) {
        const Vector2& along = object->getBox().getVector();
        v = Vector2(along.dx, along.dy, 1.0);
    }
    const double dotted = v.dx * normal.dx + v.dy * normal.dy;
    const double crossed = v.dx * normal.dy - v.dy * normal.dx;
    // The larger product picks the axis, its sign the side. Against the y direction, walls running
    // along (1, 0), (0, -1), (-1, 0) and (0, 1) give 0, 1, 2 and 3. At an exact diagonal the
    // answer is 1 or 3.
    if (std::abs(dotted) > std::abs(crossed)) {
        return dotted < 0.0 ? 2 : 0;
    }
    return crossed < 0.0 ? 1 : 3;
}

// A side whose room is of group 0 takes precedence over one of group 9. Answers 4 when neither is
// found, and 0 when the wall has no room links.
int16_t Wall::getRoomSideAt(double distance) const
{
    if (!hasRoomLinks()) {
        return 0;
    }
    int16_t outdoor = -1;
    int16_t group9 = -1;
    for (int16_t side = 0; side < 2; ++side) {
        // Side 1 measures its links from the wall's end.
        const RoomWallSide* link = findRoomWallSide(side, side == 0 ? distance : getLength() - distance, false);
        const room* owner = link != nullptr ? link->roomPtr : nullptr;
        if (owner == nullptr) {
            continue;
        }
        if (owner->getRoomTypeGroup() == 0) {
            outdoor = side;
        } else if (owner->getRoomTypeGroup() == 9 && group9 < 0) {
            group9 = side;
        }
        // A room of type 0 ends the search, so when it is on side 0, side 1 is not examined.
        if (owner->getRoomType() == 0) {
            break;
        }
    }
    if (outdoor >= 0) {
        return outdoor;
    }
    return group9 >= 0 ? group9 : 4;
}

// --- More of the vertices --------------------------------------------------------------------

bool Wall::isInEndSegment(int16_t end, const Location2& point) const
{
    const WallVertex* vertex = getEndVertex(end);
    // Only a free end qualifies, one whose vertex belongs to this wall alone.
    if (vertex == nullptr || vertex->getWalls().size() != 1 || !vertex->hasWall(this)) {
        return false;
    }
    // Places from the other end, round the arc of a curved wall (past a
    // half turn the chord no longer keeps their order).
    const int16_t opposite = end == 0 ? 1 : 0;
    const double limit = getDistanceFromEnd(opposite, point);
    // The end vertices are left out; the point must lie at or beyond every inner one. With inner
    // vertices at 40 and 80 from the other end, a place at 100 is in the end segment and one at 60
    // is not.
    for (size_t i = 1; i + 1 < mVertices.size(); ++i) {
        if (getDistanceFromEnd(opposite, mVertices[i]->getLocation()) > limit) {
            return false;
        }
    }
    return true;
}

// Puts the given vertex in place of this wall's own vertex at the same location, in every wall
// that used the old one. One coincident vertex is handled per call, and false means there was
// none.
bool Wall::mergeCoincidentVertex(const WallVertexPtr& vertex)
{
    if (vertex == nullptr) {
        return false;
    }
    for (const WallVertexPtr& mine : mVertices) {
        if (mine == vertex || !mine->getLocation().isClose(vertex->getLocation(), kCloseFactor)) {
            continue;
        }
        // A copy, because mine refers to a slot that the loop below overwrites; the copy also
        // keeps the old vertex alive until the end.
        const WallVertexPtr replaced = mine;
        // The list is copied since removeWall changes the original during the loop.
        const std::vector<Wall*> walls = replaced->getWalls();
        for (Wall* wall : walls) {
            for (WallVertexPtr& slot : wall->mVertices) {
                if (slot == replaced) {
                    slot = vertex;
                }
            }
            replaced->removeWall(wall);
            // A wall may already use the new vertex and must not be entered twice.
            if (!vertex->hasWall(wall)) {
                vertex->addWall(wall, false);
            }
        }
        return true;
    }
    return false;
}

// --- Arcs and more of the line ------------------------------------------------------------

double Wall::getNearestEndDistance(const Location2& point, int16_t& end) const
{
    if (measuringArc(*this) == nullptr) {
        return getReferenceLine().offsetBeyondNearestEnd(point, end);
    }
    const double along = getDistanceAlong(point);
    const double length = getLength();
    // The result is positive beyond an end and negative inside. On an arc 120 long, a place at 125
    // gives 5 at end 1, one at 30 gives -30 at end 0, and one at -3 gives 3 at end 0.
    if (std::fabs(length - along) <= std::fabs(along)) {
        end = 1;
        return along - length;
    }
    end = 0;
    return -along;
}

double Wall::getDistanceFromEnd(int16_t end, const Location2& point) const
{
    if (const cirArc* arc = measuringArc(*this)) {
        const ArcGeometry& g = arc->getArcGeometry();
        return g.angularDistanceFrom(end == 0 ? STARTV : ENDV, point) * g.radius;
    }
    return mRefLine->distanceAlong(end == 0 ? STARTV : ENDV, point);
}

double Wall::dotScaled(const Vector2& v) const
{
    const Vector2 d = getDirection();
    // The components are those of unit vectors, so both lengths are multiplied back in.
    return (d.dx * v.dx + d.dy * v.dy) * d.length * v.length;
}

const cirArc& Wall::getArc() const
{
    // Straight walls share this default arc, so the centre, radius and direction getters may be
    // called on any wall. The reference stays valid for the whole run.
    static const cirArc defaultArc;
    return isCurved() ? static_cast<const cirArc&>(*mRefLine) : defaultArc;
}

Location2 Wall::getArcCenter() const
{
    return getArc().getCenter();
}

double Wall::getArcRadius() const
{
    return getArc().getRadius();
}

int16_t Wall::getArcDirection() const
{
    return getArc().getArcGeometry().direction;
}

double Wall::getArcBulge() const
{
    const double radius = getArcRadius();
    // Also keeps the division by the radius below away from zero.
    if (!isCurved() || radius < 0.001 * gRoundUnitsPerInch) {
        return 0.0;
    }
    const pvector& line = getReferenceLine();
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    const double chord = start.distanceTo(end);
    const Location2 centre = getArcCenter();
    // The centre's signed distance from the chord line.
    const double c = chord > 0.0 ? ((centre.x - start.x) * (end.y - start.y) - (centre.y - start.y) * (end.x - start.x)) / chord
                                 : 0.0;
    const double d = c >= 0.0 ? radius : -radius;
    // Up to a half circle the middle lies on the far side of the chord from
    // the centre; past it, on the centre's side beyond the centre.
    // (The wall's own length is its chord's; the arc's length tells.)
    const double bulge = getArc().getLength() / radius <= std::acos(-1.0) ? c - d : c + d;
    return getArcDirection() != 0 ? std::fabs(bulge) : -std::fabs(bulge);
}

bool Wall::railingsAtDifferentHeights(const Wall& a, const Wall& b, const Location2& point)
{
    auto openRailing = [](const Wall& w) { return w.isRailing() && !w.isInvisible() && !w.isSolidRailing(); };
    // False as soon as either wall is invisible, a solid railing or no railing at all.
    if (!openRailing(a) || !openRailing(b)) {
        return false;
    }
    bool failedA = false;
    bool failedB = false;
    const double heightA = a.getHeightAt(point, WallHeightSegment::kBase, 0, failedA);
    const double heightB = b.getHeightAt(point, WallHeightSegment::kBase, 0, failedB);
    return heightA + b.getRailingHeightLength() < heightB || heightB + a.getRailingHeightLength() < heightA;
}

// --- Walking the vertices ---------------------------------------------------------------------

WallVertexIterator::WallVertexIterator(const Wall& wall, bool reverse, int32_t startIndex)
    : mWall(wall), mReverse(reverse),
      mIndex(startIndex >= 0 ? startIndex : (reverse ? int64_t(wall.getVertices().size()) - 1 : 0))
{
}

WallVertex* WallVertexIterator::next()
{
    const auto& vertices = mWall.getVertices();
    // The signed index can pass below 0 on a reverse walk, and an empty list starts that way at
    // -1. Once past either end, further calls keep answering null while the list is unchanged.
    if (mIndex < 0 || mIndex >= int64_t(vertices.size())) {
        return nullptr;
    }
    WallVertex* vertex = vertices[size_t(mIndex)].get();
    mIndex += mReverse ? -1 : 1;
    return vertex;
}
