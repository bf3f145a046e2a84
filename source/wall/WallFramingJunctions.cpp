// Framing where walls meet: corner studs level by level and the cap plate
// lapped over the other wall at a corner; at a T, two studs flanking the
// other wall's core with a backer between them, and a gap in the cap plate
// for the other wall's plate.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/wallFrameSpec.h"

namespace {

Vector2 junctionRightNormal(const Vector2& d)
{
    return Vector2(d.dy, -d.dx, 1.0);
}

// The face of a wall running in the direction (0 its left face, 1 its
// right one) that another wall leaving the junction in the direction
// `leaving` stands against.
int16_t faceTouchedBy(const Vector2& direction, const Vector2& leaving)
{
    return junctionRightNormal(direction).dot(leaving) < 0.0 ? 0 : 1;
}

// The distance along the wall from the end (0 start, 1 end) as a distance
// from the start.
double junctionAlongFromEnd(const Wall& wall, int end, double distance)
{
    return end == 0 ? distance : wall.getLength() - distance;
}

double faceOffset(const Wall& wall, int16_t side)
{
    return wall.getLayerLineOffset(side, 0, 0);
}

// The point the number of framing modules along the wall from its end (0
// start, 1 end) into the wall: round a curved wall's arc.
Location2 pointInFromEnd(const Wall& wall, int end, double modules)
{
    if (wall.isCurved()) {
        return wall.getPointAlong(junctionAlongFromEnd(wall, end, modules * framingModule()));
    }
    const Vector2 u = wall.getUnitDirection();
    const Vector2 inward = end == 0 ? Vector2(u.dx, u.dy, 1.0) : Vector2(-u.dx, -u.dy, 1.0);
    const Location2 p = wall.getEndPoint(static_cast<int16_t>(end));
    return Location2(p.x + inward.dx * modules * framingModule(), p.y + inward.dy * modules * framingModule());
}

double coreOf(const Wall& wall)
{
    return wall.getMainLayerThickness(0);
}

double topAt(const Wall& wall, const Location2& point, bool& failed)
{
    failed = false;
    return wall.getHeightAt(point, 1, 0, failed);
}

frameBox* placeFaceStud(const FramingPanel& zone, WallFramingInfo& info, const wallFrameSpec& spec, double x,
                        double low, double high, double width, picture& where, int16_t face, int mode)
{
    FramingRoleFlags flags;
    flags.set(FramingRole::mirrored, info.direction < 0.0);
    flags.set(face == 1 ? FramingRole::onSecondFace : FramingRole::onFirstFace);
    return placeVerticalMember(zone, info, spec, x, low, high, width, where, flags, 0.0, spec.studThickness, mode, false);
}

} // namespace

bool isSlopedTopAt(const Wall& wall, const Location2& point)
{
    const double h = framingModule() / 2.0;
    Location2 before;
    Location2 after;
    if (wall.isCurved()) {
        // Round the arc: along the chord the points would fall inside it.
        const double along = wall.getDistanceAlong(point);
        before = wall.getPointAlong(along - h);
        after = wall.getPointAlong(along + h);
    } else {
        const Vector2 u = wall.getUnitDirection();
        before = Location2(point.x - u.dx * h, point.y - u.dy * h);
        after = Location2(point.x + u.dx * h, point.y + u.dy * h);
    }
    bool f0 = false;
    bool f1 = false;
    bool f2 = false;
    const double at = topAt(wall, point, f0);
    const double b = topAt(wall, before, f1);
    const double a = topAt(wall, after, f2);
    if (f0 || f1 || f2) {
        return false;
    }
    const double least = 0.1 * framingTolerance();
    return std::fabs(b - at) >= least && std::fabs(a - at) >= least;
}

frameBox* findCapPlateAt(picture& where, double x, double topY, int& end)
{
    const double T = framingTolerance();
    frameBox* found = nullptr;
    double nearest = std::numeric_limits<double>::max();
    double foundDistance = 0.0;
    int16_t foundEnd = 0;
    for (frameBox* member : framingMembersOf(where)) {
        if (!framingRolesOf(*member).has(FramingRole::outerPlate)) {
            continue;
        }
        const pvector& axis = member->getAxis();
        if (std::fabs(axis.getDirection(STARTV).dy) >= 0.01) {
            continue;
        }
        const double upper = axis.getStart().y + member->getWidth() / 2.0;
        if (std::fabs(upper - topY) >= T) {
            continue;
        }
        int16_t nearEnd = 0;
        const double distance = axis.offsetBeyondNearestEnd(Location2(x, topY), nearEnd);
        if (std::fabs(distance) < nearest) {
            nearest = std::fabs(distance);
            found = member;
            foundDistance = distance;
            foundEnd = nearEnd;
        }
    }
    if (found == nullptr || !(foundDistance < T)) {
        return nullptr;
    }
    end = foundDistance < -T ? 2 : foundEnd;
    return found;
}

bool crossingsWithWallFaces(const WallFramingInfo& info, const Wall& other, const Location2& point,
                            std::array<double, 2>& xs, int32_t& mitre)
{
    const Wall& own = *info.fwall;
    for (int16_t s = 0; s < 2; ++s) {
        std::array<double, 2> along{};
        for (int16_t t = 0; t < 2; ++t) {
            Location2 c;
            if (!wallLinesCross(other, faceOffset(other, s), own, faceOffset(own, t), point, c)) {
                return true;
            }
            along[static_cast<size_t>(t)] = framingDistanceAlong(own, c);
        }
        xs[static_cast<size_t>(s)] = info.detailX((along[0] + along[1]) / 2.0);
        if (s == 0) {
            mitre = framingToDivisions((along[1] - along[0]) / 2.0);
        }
    }
    if (xs[0] > xs[1]) {
        std::swap(xs[0], xs[1]);
    }
    return false;
}

void frameWallJunctions(FloorWallIntersections& junctions, const FramingPanel& zone, const wallFrameSpec& spec,
                        double w, picture& where, WallFramingInfo& info)
{
    if (info.hostWall == nullptr) {
        return;
    }
    Wall& wall = *info.hostWall;
    const double T = framingTolerance();
    for (int e = 0; e < 2; ++e) {
        WallIntersection* K = junctions.recordOf(wall, e);
        if (K == nullptr || K->wall != &wall || K->next == nullptr || K->next == K) {
            continue;
        }
        if (K->end != e) {
            framingReports().emplace_back("end == wM->iend");
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "end == wM->iend");
        }
        WallIntersection* L = K->next;
        const Location2 P = wall.getEndPoint(static_cast<int16_t>(e));
        const Vector2 tK = recordLeavingDirection(*K);
        const Vector2 tL = recordLeavingDirection(*L);
        const bool bothInCorner = K->has(WallIntersection::kInCorner) && L->has(WallIntersection::kInCorner);
        const double d = bothInCorner ? 0.7072 : 0.01;
        const double dot = std::fabs(tK.dot(tL));
        const double cross = std::fabs(tK.cross(tL));
        if (cross < 0.2) {
            continue;
        }
        double qK = 0.0;
        const double rK = levelReach(*K, 5, &qK);
        // The two thicknesses enter the reach terms with the sign of this
        // wall's reach: positive for the wall that butts against the other,
        // negative for the one that runs through. Taken from the turn
        // between the two tangents instead, a corner and its mirror image
        // would be framed differently, and only every other corner of a
        // rectangle would get its corner studs.
        const double towards = rK < 0.0 ? -1.0 : 1.0;
        const double thL = towards * L->wall->getThickness();
        double qL = 0.0;
        const double rL = levelReach(*L, 5, &qL);
        const double cL = coreOf(*L->wall);
        const double thK = -towards * wall.getThickness();
        // The face the other wall touches is a side of this wall by its own
        // direction, whichever of its ends is framed.
        const Vector2 ownK = e == 0 ? tK : Vector2(-tK.dx, -tK.dy, 1.0);
        const int16_t s = faceTouchedBy(ownK, tL);
        const double a = rK - thL / cross;
        const bool f1 = std::fabs(std::fabs((cL / cross) / 2.0 - std::fabs(a)) - std::fabs(thK / cross) * dot) < T;
        const bool f2 = a < 0.0;
        const bool pairOnly = K->next == L && L->next == K && !K->isThroughHalf() && !L->isThroughHalf();
        const bool corner = pairOnly && dot < d;
        if (corner && f1 && f2) {
            const int n = std::min(K->platformCount(), WallIntersection::kPlatformEntries);
            const double r = levelReach(*K, s);
            double x = r + cL / 2.0 + w;
            if (r < rK) {
                x += w * dot / cross + w / cross - w;
            }
            const double detailX = info.detailX(junctionAlongFromEnd(wall, e, x));
            for (int S = 0; S + 1 < n; ++S) {
                placeFaceStud(zone, info, spec, detailX, K->getLevelBottom(S), K->getLevelBottom(S + 1), w, where, s,
                              kJunctionMember);
            }
        }
        // The lap of the cap plate over the other wall.
        const bool tThrough = L->isThroughHalf() && L->next != nullptr && L->next->next == K && dot < d;
        if ((!tThrough && !(corner)) || K->has(WallIntersection::kTGroup)) {
            continue;
        }
        Location2 m = P;
        bool wanted = false;
        int o = 0;
        if (tThrough) {
            bool failed = false;
            qL = topAt(*L->wall, P, failed);
            int16_t nearEnd = 0;
            wanted = L->wall->getNearestEndDistance(P, nearEnd) < -1.5 * coreOf(wall);
            // Ending against the side of a wall that passes through, the
            // cap plate runs on to that wall's far face: it fills the gap
            // the passing wall leaves in its own cap plate over this core.
            o = 0;
        } else {
            m = pointInFromEnd(*L->wall, L->end, 1.5);
            o = a <= 0.0 ? 1 : 0;
            const double other = rL - thK / cross;
            if (!(std::fabs(thL) / cross * dot + T > std::fabs(cL / 2.0 - std::fabs(other)))) {
                continue;
            }
            wanted = (a < 0.0) != (other < 0.0);
        }
        if (!wanted || std::fabs(qK - qL) >= T / 2.0) {
            continue;
        }
        if (isSlopedTopAt(*L->wall, m) || spec.topPlateCount < 2 || !f1) {
            continue;
        }
        const double x = info.detailX(junctionAlongFromEnd(wall, e, rK));
        int plateEnd = 0;
        frameBox* plate = findCapPlateAt(where, x, qK, plateEnd);
        if (plateEnd == 1) {
            o = 1 - o;
        }
        if (plate == nullptr || plateEnd == 2) {
            continue;
        }
        std::array<double, 2> xs{};
        int32_t mitre = 0;
        if (crossingsWithWallFaces(info, *L->wall, P, xs, mitre)) {
            continue;
        }
        plate->setWallEndShift(static_cast<int16_t>(plateEnd), static_cast<int16_t>(mitre));
        const double y = plate->getAxis().getStart().y;
        plate->setAxisEndPoint(plateEnd == 0 ? STARTV : ENDV, Location2(xs[static_cast<size_t>(o)], y));
    }

    // Where another wall ends against this one.
    for (size_t i = 0; i < junctions.pool.size() && i < junctions.poolUsed; ++i) {
        WallIntersection& Tr = junctions.pool[i];
        if (Tr.wall != &wall || !Tr.has(WallIntersection::kEndingHalf) || Tr.next == nullptr) {
            continue;
        }
        WallIntersection* M = Tr.next;
        if (M->next == nullptr || M->next->next != &Tr) {
            continue;
        }
        if (M->has(WallIntersection::kStartingHalf)) {
            M = M->next;
        }
        if (M->wall == &wall) {
            continue;
        }
        const Wall& other = *M->wall;
        const Location2 P = other.getEndPoint(static_cast<int16_t>(M->end));
        // Both taken where the other wall ends: a curved wall's chord runs
        // off its tangent there.
        const Vector2 tT = wallDirectionAtPoint(wall, P);
        const Vector2 nM = other.isCurved() ? other.getRightNormalAt(P) : other.getRightNormal();
        const double d = M->has(WallIntersection::kInCorner) ? 0.7072 : 0.01;
        if (std::fabs(tT.cross(nM)) > d) {
            continue;
        }
        // The face the other wall stands against: the side of this wall it
        // runs off to.
        const int16_t face = faceTouchedBy(tT, recordLeavingDirection(*M));
        const double cM = coreOf(other);
        // The other wall's core centre line meets this wall's face at J.
        Location2 Jc;
        if (!wallLinesCross(wall, faceOffset(wall, face), other, other.getMainLayerCenterOffset(0), P, Jc)) {
            continue;
        }
        const double along = framingDistanceAlong(wall, Jc);
        const double x0 = info.detailX(along - (cM + w) / 2.0);
        const double x1 = info.detailX(along + (cM + w) / 2.0);
        const int mode = Tr.has(WallIntersection::kTGroup) ? kPlainMember : kOpeningMember;
        const double low = -32766.0;
        const double high = 32766.0;
        placeFaceStud(zone, info, spec, x0, low, high, w, where, face, mode);
        placeFaceStud(zone, info, spec, x1, low, high, w, where, face, mode);
        placeFaceStud(zone, info, spec, (x0 + x1) / 2.0, low, high, cM, where, face, mode);
        if (Tr.has(WallIntersection::kTGroup)) {
            continue;
        }
        const Location2 m = pointInFromEnd(other, M->end, 1.2);
        if (isSlopedTopAt(other, m)) {
            continue;
        }
        bool failed = false;
        const double qM = topAt(other, P, failed);
        double levelTop = 0.0;
        levelReach(*M, 5, &levelTop);
        int plateEnd = 0;
        frameBox* plate = findCapPlateAt(where, x0, qM, plateEnd);
        int16_t nearEnd = 0;
        if (plate == nullptr || plateEnd != 2 || std::fabs(qM - levelTop) >= T / 2.0 || other.isRailing() ||
            !(wall.getNearestEndDistance(P, nearEnd) < -1.5 * cM)) {
            continue;
        }
        std::array<double, 2> xs{};
        int32_t mitre = 0;
        if (crossingsWithWallFaces(info, other, P, xs, mitre)) {
            continue;
        }
        auto* copy = static_cast<frameBox*>(copyFramingMember(*plate, plate->getAxis(), where, info));
        for (int16_t k = 0; k < 2; ++k) {
            copy->setEndCutAngle(k, 0);
            copy->setWallEndShift(k, 0);
        }
        const double y = plate->getAxis().getStart().y;
        const bool forward = plate->getAxis().getDirection(STARTV).dx >= 0.0;
        // The plate keeps its start and ends at the near face; the copy
        // starts at the far face and keeps the plate's end.
        const double nearX = forward ? xs[0] : xs[1];
        const double farX = forward ? xs[1] : xs[0];
        plate->setAxisEndPoint(ENDV, Location2(nearX, y));
        copy->setAxisEndPoint(STARTV, Location2(farX, y));
        copy->setWallEndShift(0, static_cast<int16_t>(mitre));
    }
}
