// The repair passes of the automatic roof build (see RoofRepairPasses.h).
#include "roof/RoofRepairPasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/Document.h"
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "foundation/Units.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "wall/Wall.h"

namespace {

constexpr double kPassDegrees = std::numbers::pi / 180.0;
// Plan directions within this (cross product) are parallel.
constexpr double kPassSameDirection = 0.0001;
// Pitches closer than this are one pitch.
constexpr double kSamePitch = 0.0001;
// Edges shorter than this after the overhang moves collapsed to a corner.
constexpr double kCollapsedEdge = 0.01;
// A recorded move short by no more than this (units) is made.
constexpr double kMoveSlack = 0.1;
// Surface flags that keep a free edge from moving: vertical and 0x1000.
constexpr uint32_t kNoOverhang = 0x1001;

// Every surface of every loop of every section of the master.
std::vector<roofSurf*> passSurfaces(roofMaster& master)
{
    std::vector<roofSurf*> all;
    SparsePtrArray<roofSec*>& sections = master.getSections();
    for (int32_t i = 0; i < sections.size(); ++i) {
        for (roofSec* loop = sections.getAt(i); loop != nullptr; loop = loop->nextLoop()) {
            for (int32_t k = 0; k < loop->numEdges(); ++k) {
                if (loop->isEdgeSlotEmpty(k)) {
                    continue;
                }
                if (auto* s = dynamic_cast<roofSurf*>(&loop->getLine(k))) {
                    all.push_back(s);
                }
            }
        }
    }
    return all;
}

// The overhang lengths of the roof defaults in model units.
double passEaveRun(const roofParms& parms)
{
    return parms.getLength(1) * gFineIncrement;
}

double passGableRun(const roofParms& parms)
{
    return parms.getLength(5) * gFineIncrement;
}

} // namespace

bool roofSurf::sharesPitchAroundLoop(const roofParms& parms)
{
    constexpr uint32_t kNoSharedRuns = 0x4000000;
    constexpr uint32_t kWalkStops = kVertical | 0x200;
    if ((parms.getFlagWord() & kNoSharedRuns) != 0) {
        return false;
    }
    for (const int32_t way : {0, 1}) {
        for (const roofSurf* s = adjacentSurface(way); s != nullptr && s != this && (s->mSurfFlags & kWalkStops) == 0;
             s = s->adjacentSurface(way)) {
            if (s->mPitchAngle != mPitchAngle || s->mRunFine != mRunFine) {
                return false;
            }
        }
    }
    mSurfFlags |= kSharedPitchRun;
    return true;
}

void roofMaster::markGableSideEdges()
{
    for (roofSurf* s : passSurfaces(*this)) {
        if ((s->getSurfFlags() & roofSurf::kCornerBreaks) != 0) {
            s->markGableSideEdges();
        }
    }
}

void roofMaster::markEavesOnTopEdges()
{
    const double near = 0.1 * gRoundUnitsPerInch;
    const std::vector<roofSurf*> all = passSurfaces(*this);
    for (roofSurf* q : all) {
        const Vector2& dq = q->getPvector().getVector();
        for (const roofSurf* r : all) {
            if (q == r) {
                continue;
            }
            const Vector2& dr = r->getPvector().getVector();
            if (std::fabs(dq.dx * dr.dy - dq.dy * dr.dx) > kPassSameDirection || dq.dx * dr.dx + dq.dy * dr.dy <= 0.0 ||
                std::fabs(q->getPitchAngle() - r->getPitchAngle()) < kSamePitch) {
                continue;
            }
            for (int32_t i = 0; i < q->getNumEdges(); ++i) {
                if (q->edgeKind(i) != -1) {
                    continue;
                }
                const segment3& a = q->edgeSegment(i);
                for (int32_t j = 0; j < r->getNumEdges(); ++j) {
                    if (r->edgeKind(j) != -3) {
                        continue;
                    }
                    const segment3& b = r->edgeSegment(j);
                    const double dot = a.getOffset().dot(b.getOffset());
                    const double la = a.getOffset().magnitude();
                    const double lb = b.getOffset().magnitude();
                    if (a.distanceToLine(b.getStart()) < near && a.distanceToLine(b.getEndPoint(ENDV)) < near &&
                        dot > 0.8 * la * lb) {
                        q->setEdgeKind(i, -8);
                        break;
                    }
                }
            }
        }
    }
}

void roofSurf::collectOverhangMove(const roofParms& parms, int32_t a, double defaultRise,
                                   std::vector<OverhangMove>& moves)
{
    const double u = gRoundUnitsPerInch;
    roofEdge* record = edge(a);
    if (record == nullptr) {
        return;
    }
    const double g = passGableRun(parms);
    const double e = passEaveRun(parms);
    double m = 0.0;
    if (record->mEaveMatched != 0) {
        // A rake along a gable that the section moved out by its overhang
        // is where it belongs already; one along a gable that another
        // section kept at its wall stays there.
        const roofSurf* across = edgeNeighbour(a);
        if (across != nullptr &&
            ((across->getSurfFlags() & kMovedOutAsGable) != 0 || across->isGableOverhangRefused())) {
            return;
        }
        m = record->mOverhangMark != 0 ? record->mMatchedOverhang : g;
    } else {
        if (record->mKind != -1 || (mSurfFlags & kNoOverhang) != 0) {
            return;
        }
        if (record->mSegment.getOffset().magnitude() < u) {
            // A short free edge moves only between neighbours on either side
            // of the surface's downhill direction.
            const Location2 down(-mNormal.x, -mNormal.y);
            const Location3& before = mEdges[size_t((a + mNumEdges - 1) % mNumEdges)].mSegment.getOffset();
            const Location3& after = mEdges[size_t((a + 1) % mNumEdges)].mSegment.getOffset();
            if ((before.x * down.x + before.y * down.y) * (after.x * down.x + after.y * down.y) >= 0.0) {
                return;
            }
        }
        double rise = defaultRise;
        m = getOverhangRun(g, e, rise);
    }
    if (m == 0.0) {
        return;
    }
    double h = moveEdge(a, m);
    const double left = edgeSegment(a).getOffset().magnitude();
    if ((left >= kCollapsedEdge && m - h <= kMoveSlack * u) || moves.size() >= kMostOverhangMoves) {
        return;
    }
    if (m - h > kMoveSlack * u && edgeSegment((a + 1) % mNumEdges).getOffset().magnitude() < kMoveSlack * u) {
        h += moveEdge(a, -0.1 * m);
    }
    moves.push_back({this, a, h <= -0.05 ? -u : m - h, segment3()});
}

size_t fixRoofOverhangs(roofMaster& master, const roofParms& parms)
{
    const std::vector<roofSurf*> all = passSurfaces(master);
    // Gable side edges are handled once.
    for (roofSurf* s : all) {
        if ((s->getSurfFlags() & roofSurf::kCornerBreaks) == 0) {
            continue;
        }
        for (int32_t j = 0; j < s->getNumEdges(); ++j) {
            if (s->edgeKind(j) == -5) {
                s->setEdgeKind(j, -6);
            }
        }
    }
    // The edges of sloped surfaces along a gable (a vertical surface that
    // may take a neighbour's pitch) are rakes: they move out by the gable
    // overhang.
    for (roofSurf* s : all) {
        if (s->isVertical()) {
            continue;
        }
        for (int32_t j = 0; j < s->getNumEdges(); ++j) {
            const roofSurf* across = s->edgeNeighbour(j);
            if (s->edgeKind(j) >= 0 && across != nullptr && across->isVertical() &&
                (across->getSurfFlags() & roofSurf::kCornerBreaks) != 0) {
                s->setEdgeEaveMatched(j, true);
            }
        }
    }
    // Every edge moves out by its overhang; what could not be made in full
    // is recorded.
    const double e = passEaveRun(parms);
    std::vector<roofSurf::OverhangMove> moves;
    for (roofSurf* s : all) {
        const double rise = e * std::tan(s->getPitchAngle() * kPassDegrees);
        for (int32_t j = 0; j < s->getNumEdges(); ++j) {
            s->setEdgeSavedSegment(j, s->edgeSegment(j));
            s->collectOverhangMove(parms, j, rise, moves);
        }
    }
    // The rest of each recorded move; zero-length neighbours of long moved
    // edges go, and the records follow the indices.
    for (size_t k = 0; k < moves.size(); ++k) {
        roofSurf::OverhangMove& move = moves[k];
        if (move.distance <= -0.05) {
            continue;
        }
        move.surface->moveEdge(move.edge, move.distance);
        if (move.surface->edgeSegment(move.edge).getOffset().magnitude() < gUnitsPerFoot) {
            continue;
        }
        std::vector<int32_t> removed;
        if (!move.surface->removeTinyNeighbours(move.edge, removed)) {
            continue;
        }
        for (const int32_t gone : removed) {
            for (roofSurf::OverhangMove& other : moves) {
                if (other.surface == move.surface && other.edge > gone) {
                    --other.edge;
                }
            }
        }
    }
    // Edges that collapsed are corners now: the record keeps the corner
    // point and the turn of the outline there.
    for (roofSurf::OverhangMove& move : moves) {
        roofSurf& s = *move.surface;
        if (move.edge >= s.getNumEdges() || s.edgeSegment(move.edge).getOffset().magnitude() >= kCollapsedEdge) {
            continue;
        }
        s.setEdgeCornerCollapsed(move.edge, true);
        const int32_t n = s.getNumEdges();
        const Location3 before = s.edgeSegment((move.edge + n - 1) % n).getOffset().normalized();
        const Location3 after = s.edgeSegment((move.edge + 1) % n).getOffset().normalized();
        move.corner = segment3(s.edgeSegment(move.edge).getStart(), before.difference(after));
    }
    // Eaves whose corner collapsed are set to the eave height of their
    // overhang.
    const double g = passGableRun(parms);
    for (roofSurf* s : all) {
        if (s->isVertical() || (s->getSurfFlags() & kNoOverhang) != 0) {
            continue;
        }
        const double sine = std::sin(s->getPitchAngle() * kPassDegrees);
        for (int32_t j = 0; j < s->getNumEdges(); ++j) {
            if (s->edgeKind(j) != -1 || !s->isEdgeCornerCollapsed(j) || sine <= 0.0) {
                continue;
            }
            double rise = e * std::tan(s->getPitchAngle() * kPassDegrees);
            s->getOverhangRun(g, e, rise);
            const double difference = s->edgeSegment(j).getStart().z - (s->getBaseHeight() - rise);
            if (difference > kMoveSlack * gRoundUnitsPerInch) {
                s->moveEdge(j, difference / sine);
            }
        }
    }
    return moves.size();
}

double roofSurf::wallPitchDegrees(int32_t value, bool metric)
{
    return metric ? value / 60.0 : std::atan(value / 192.0) / kPassDegrees;
}

namespace {

// Wall roof option bits.
constexpr uint32_t kWallFullGable = 0x2;
constexpr uint32_t kWallHighGable = 0x4;
constexpr uint32_t kWallKneeWall = 0x8;
constexpr uint32_t kWallExtendSlope = 0x10;
constexpr uint32_t kWallRoofOptions = kWallFullGable | kWallHighGable | kWallKneeWall | kWallExtendSlope;
// Room types that count as the outside of a wall: none (the exterior) and
// 28.
constexpr int32_t kPassOutsideRoomType = 0;
constexpr int32_t kPassOpenRoomType = 28;

bool passWallHasRoofSettings(const Wall& wall)
{
    return (wall.getWallFlags() & kWallRoofOptions) != 0 || wall.getDialogLowerPitch() >= 0 ||
           wall.getDialogUpperPitch() >= 0 || wall.getDialogRoofLength() >= 0;
}

// Whether a side of the wall at the distance from its start faces the
// outside: no room there, or a room of an outside type.
bool passFacesOutside(const Wall& wall, int16_t side, double distance)
{
    const RoomWallSide* link = wall.findRoomWallSide(side, distance, false);
    if (link == nullptr || link->roomPtr == nullptr) {
        return true;
    }
    const int32_t type = link->roomPtr->getRoomType();
    return type == kPassOutsideRoomType || type == kPassOpenRoomType;
}

} // namespace

void roofSurf::applyWallSettings(Document& document, int16_t floor)
{
    const double u = gRoundUnitsPerInch;
    if (dynamic_cast<roofSec*>(neighbourSection()) == nullptr) {
        return;
    }
    plan* floorPlan = document.getFloorPlan(floor);
    if (floorPlan == nullptr) {
        return;
    }
    const pvector& line = getPvector();
    const Vector2& d = line.getVector();
    const Wall* chosen = nullptr;
    double chosenAt = 0.0;
    double best = u;
    SparsePtrArray<Wall*>& walls = floorPlan->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->isCurved() || !passWallHasRoofSettings(*wall)) {
            continue;
        }
        const pvector& ref = wall->getReferenceLine();
        const Vector2& w = ref.getVector();
        if (std::fabs(w.dx * d.dy - w.dy * d.dx) > kPassSameDirection) {
            continue;
        }
        // The line lies on the wall: between its two faces (offsets along
        // its right normal; the reference line need not be its middle).
        const double across = (line.getStart().x - ref.getStart().x) * w.dy - (line.getStart().y - ref.getStart().y) * w.dx;
        const double face0 = wall->getLayerLineOffset(0, 100, 0);
        const double face1 = wall->getLayerLineOffset(1, 100, 0);
        if (across < std::min(face0, face1) - 0.1 * u || across > std::max(face0, face1) + 0.1 * u) {
            continue;
        }
        // The overlap along the wall, from its start.
        const double a = (line.getStart().x - ref.getStart().x) * w.dx + (line.getStart().y - ref.getStart().y) * w.dy;
        const double b = a + line.getLength() * (w.dx * d.dx + w.dy * d.dy);
        const double from = std::max(std::min(a, b), 0.0);
        const double to = std::min(std::max(a, b), ref.getLength());
        if (to - from > best) {
            best = to - from;
            chosen = wall;
            chosenAt = from + 0.51 * (to - from);
        }
    }
    if (chosen == nullptr) {
        return;
    }
    // The settings are for a roof over a wall that has the outside on one
    // side: a wall between two rooms gives none.
    if (!passFacesOutside(*chosen, 0, chosenAt) && !passFacesOutside(*chosen, 1, chosenAt)) {
        return;
    }
    const uint32_t options = chosen->getWallFlags();
    if ((options & kWallFullGable) != 0) {
        mSurfFlags |= kVertical | kCornerBreaks | 0x4;
        mPitchAngle = 90.0;
    }
    if ((options & kWallHighGable) != 0) {
        mSurfFlags |= 0x103;
        mPitchAngle = 90.0;
    }
    if ((options & kWallKneeWall) != 0) {
        mSurfFlags |= 0x200;
    }
    if ((options & kWallExtendSlope) != 0) {
        mSurfFlags |= 0x800;
    }
    const bool metric = gUseMetric != 0;
    if (!isVertical() && chosen->getDialogLowerPitch() > 0) {
        mPitchAngle = wallPitchDegrees(chosen->getDialogLowerPitch(), metric);
    }
    if (chosen->getDialogUpperPitch() > 0 && chosen->getDialogUpperPitchStart() >= 0) {
        mUpperPitch = int16_t(metric ? chosen->getDialogUpperPitch() : chosen->getDialogUpperPitch() * 16);
        mStopHeightFine = chosen->getDialogUpperPitchStart();
    }
    if (chosen->getDialogRoofLength() >= 0) {
        mRunFine = chosen->getDialogRoofLength();
    }
}

void runRoofRepairPasses(roofMaster& master, const roofParms& parms)
{
    master.markGableSideEdges();
    master.markEavesOnTopEdges();
    fixRoofOverhangs(master, parms);
}

void moveOutlineToOuterWallFaces(std::vector<Location2>& corners, plan& floorPlan)
{
    const size_t n = corners.size();
    if (n < 3) {
        return;
    }
    const double u = gRoundUnitsPerInch;
    SparsePtrArray<Wall*>& walls = floorPlan.getWalls();
    // The outward shift of each edge (to its left: the outline runs
    // clockwise).
    std::vector<double> shift(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const pvector edgeLine(corners[i], corners[(i + 1) % n]);
        const Vector2& d = edgeLine.getVector();
        if (edgeLine.getLength() <= u) {
            continue;
        }
        const Location2 left(-d.dy, d.dx);
        double bestOverlap = u;
        for (int32_t w = 0; w < walls.size(); ++w) {
            const Wall* wall = walls.getAt(w);
            if (wall == nullptr || wall->isCurved()) {
                continue;
            }
            const pvector& ref = wall->getReferenceLine();
            const Vector2& wd = ref.getVector();
            if (std::fabs(wd.dx * d.dy - wd.dy * d.dx) > kPassSameDirection) {
                continue;
            }
            // Offsets square to the wall, along its right normal.
            const Location2 right(wd.dy, -wd.dx);
            const Location2 mid = edgeLine.getMidPoint();
            const double at = (mid.x - ref.getStart().x) * right.x + (mid.y - ref.getStart().y) * right.y;
            const double face0 = wall->getLayerLineOffset(0, 100, 0);
            const double face1 = wall->getLayerLineOffset(1, 100, 0);
            const double half = std::fabs(face1 - face0) / 2.0;
            const double centre = (face0 + face1) / 2.0;
            if (std::fabs(at - centre) > half + 0.1 * u) {
                continue;
            }
            // The overlap along the edge.
            const double s0 = (ref.getStart().x - corners[i].x) * d.dx + (ref.getStart().y - corners[i].y) * d.dy;
            const double s1 = s0 + ref.getLength() * (wd.dx * d.dx + wd.dy * d.dy);
            const double overlap = std::min(std::max(s0, s1), edgeLine.getLength()) - std::max(std::min(s0, s1), 0.0);
            if (overlap <= bestOverlap) {
                continue;
            }
            // The face the edge lies nearer is the inner one.
            const double outer = std::fabs(at - face0) <= std::fabs(at - face1) ? face1 : face0;
            const double outward = (outer - at) * (right.x * left.x + right.y * left.y);
            if (outward > 0.0) {
                bestOverlap = overlap;
                shift[i] = outward;
            }
        }
    }
    std::vector<Location2> moved(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t before = (i + n - 1) % n;
        const pvector a(corners[before], corners[i]);
        const pvector b(corners[i], corners[(i + 1) % n]);
        const Vector2& da = a.getVector();
        const Vector2& db = b.getVector();
        const Location2 pa(corners[i].x - da.dy * shift[before], corners[i].y + da.dx * shift[before]);
        const Location2 pb(corners[i].x - db.dy * shift[i], corners[i].y + db.dx * shift[i]);
        const double det = da.dx * db.dy - da.dy * db.dx;
        if (std::fabs(det) < kPassSameDirection) {
            // Edges in line: the corner takes the larger move.
            moved[i] = shift[i] >= shift[before] ? pb : pa;
            continue;
        }
        const double t = ((pb.x - pa.x) * db.dy - (pb.y - pa.y) * db.dx) / det;
        moved[i] = Location2(pa.x + da.dx * t, pa.y + da.dy * t);
    }
    corners = std::move(moved);
}
