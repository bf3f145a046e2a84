// Backsplashes in 3D: the runs along the countertop edges that lie against
// walls, cut down under the windows and doors of the wall behind them, and
// what a base cabinet adds by itself (a free-standing back, sides beside
// taller neighbours).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "openings/opening.h"
#include "shape/Extrusion.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// These side numbers index getNearWall, getSide and getFrCorner, and are compared with edge tags.
// updateWallBacksplashHeight loops from 0 up to kBacksplashBack and so relies on the front having
// the highest number.
constexpr int16_t kBacksplashLeft = 0;
constexpr int16_t kBacksplashRight = 1;
constexpr int16_t kBacksplashBack = 2;
constexpr int16_t kBacksplashFront = 3;
// A run is cut by at most this many openings and made of at most this many
// pieces.
constexpr size_t kMostBacksplashGaps = 10;
constexpr size_t kMostBacksplashSpans = 10;
// Openings of these types never cut a backsplash.
constexpr int16_t kBacksplashSkippedTypes[2] = {28, 54};
constexpr double kBacksplashParallel = 0.0001;
// Gaps and pieces closer than this (inches) to a run's start or end leave
// no full-height piece there.
constexpr double kBacksplashSliver = 0.2;
// An opening reaching no more than this (inches) into a run does not cut it.
constexpr double kBacksplashReach = 1.0;
constexpr double kBacksplashEmpty = 1e-12;
// Positions along a run are compared to this much.
constexpr double kBacksplashAlong = 1e-6;

// The stretch of a run that one opening takes. start and end are distances from the run's start in
// plan units and may lie outside the run, start below zero or end past its length. height is what
// remains standing under the opening, counted in gFineIncrement steps up from the countertop; 0
// leaves nothing.
struct BacksplashGap {
    double start = 0.0;
    double end = 0.0;
    int32_t height = 0;
};

// Lifts a plan direction to a level 3D unit vector. The input may have any length, since callers
// pass sums of two normals as well as single ones.
Vector3 backsplashDirection(const Location2& d)
{
    Vector3 v(Location3(), Location3(d.x, d.y, 0.0));
    v.ensureNormalized();
    return v;
}

// The normal of an edge from a to b that points into its polygon: the
// polygon's own turn decides the side.
Location2 backsplashInwardNormal(const Location2& a, const Location2& b, double turn)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // An edge without length has no normal, so a zero vector comes back instead of a division by
    // zero. Added to another normal, it leaves that one unchanged.
    if (length <= kBacksplashEmpty) {
        return Location2(0.0, 0.0);
    }
    // With a left turn the inside lies to the left of each edge: from (0,0) to (10,0) the normal
    // is (0,1). With a right turn the same edge gives (0,-1).
    return turn >= 0.0 ? Location2(-dy / length, dx / length) : Location2(dy / length, -dx / length);
}

// Twice the signed area of the polygon through the edges' start points:
// positive when it turns to the left.
double backsplashTurn(const polyLine& outline)
{
    double sum = 0.0;
    const std::vector<Line*> edges = outline.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        // The modulo closes the polygon from the last start point back to the first. A square with
        // corners (0,0), (2,0), (2,2), (0,2) sums to 0 + 4 + 4 + 0 = 8, twice its area of 4;
        // walked the other way round it gives -8.
        const Location2 p = edges[i]->getStart();
        const Location2 q = edges[(i + 1) % edges.size()]->getStart();
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

Location2 backsplashSum(const Location2& a, const Location2& b) { return Location2(a.x + b.x, a.y + b.y); }

} // namespace

// Splits the run from s to e into pieces, each given by its start and its height in gFineIncrement
// steps. A piece has no end of its own: it reaches to the next piece's start, the last one to the
// end of the run. Pieces of height 0 stay in the list because they mark where the piece before
// them stops. Without a wall the result is one full-height piece; a run without length or height
// gives an empty list.
std::vector<cabinet::BacksplashSpan> cabinet::getBacksplashSpans(const Wall* wall, const Location2& s,
                                                                 const Location2& e, double z, int32_t height) const
{
    std::vector<BacksplashSpan> spans;
    const double inch = gRoundUnitsPerInch;
    const pvector run(s, e);
    const double length = run.getLength();
    if (length <= kBacksplashEmpty || height <= 0) {
        return spans;
    }
    std::vector<BacksplashGap> gaps;
    if (wall != nullptr) {
        const pvector& line = wall->getReferenceLine();
        // Openings are placed along the wall's reference line, but a run may go the other way, so
        // their positions are carried over to distances along the run. If the wall starts at 0 and
        // the run goes from 150 back to 50, the wall's start lies at 150 along the run, and an
        // opening at 100 gets its centre at -100 + 150 = 50.
        const bool sameSense =
            line.getDirection(STARTV).isSameDirection(run.getDirection(STARTV), kBacksplashParallel);
        const double wallStart = run.distanceAlong(STARTV, line.getStart());
        const double top = z + height * gFineIncrement;
        for (const lobject* member : wall->getOpeningList()) {
            const auto* hole = dynamic_cast<const opening*>(member);
            if (hole == nullptr || std::find(std::begin(kBacksplashSkippedTypes), std::end(kBacksplashSkippedTypes),
                                             hole->which()) != std::end(kBacksplashSkippedTypes)) {
                continue;
            }
            const double trim = hole->getTrimWidth() * gFineIncrement;
            const double centre = (sameSense ? hole->getPositionAlong() : -hole->getPositionAlong()) + wallStart;
            const double half = (hole->getWidth() + trim) / 2.0;
            const double from = centre - half;
            const double to = centre + half;
            if (from >= length - kBacksplashReach * inch - kBacksplashAlong ||
                to <= kBacksplashReach * inch + kBacksplashAlong) {
                continue;
            }
            double roomFloor = getFloorElevation();
            double ceiling = 0.0;
            // The opening's bottom height counts from the floor of its room. When no limits are
            // found, the cabinet's own floor elevation is put back, whatever the call left in
            // roomFloor. The ceiling is not used.
            if (!hole->getRoomHeightLimits(roomFloor, ceiling)) {
                roomFloor = getFloorElevation();
            }
            const double lower = roomFloor + hole->getBottomHeight() * gFineIncrement - trim;
            // The underside of the trim is at or above the top of the backsplash, so the run
            // passes below the opening uncut.
            if (lower >= top) {
                continue;
            }
            // The limit applies in the order of the wall's opening list, before sorting, so it
            // keeps the first ten cutting openings listed and not the ten nearest the run's start.
            if (gaps.size() >= kMostBacksplashGaps) {
                break;
            }
            // An opening that begins below the countertop, such as a door, gives a negative
            // difference, which becomes 0. Rounding goes down so that the piece does not reach
            // into the trim; the 1e-9 keeps a value like 47.9999999999, meant as 48, from losing a
            // whole step.
            const double reduced = std::max(0.0, (lower - z) / gFineIncrement);
            gaps.push_back({from, to, static_cast<int32_t>(std::floor(reduced + 1e-9))});
        }
    }
    // The overlap pass below compares neighbours only and the walk after it moves forward only, so
    // both need the gaps in order of start. Gaps with equal starts keep the wall's order.
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const BacksplashGap& a, const BacksplashGap& b) { return a.start < b.start; });
    // Where two gaps overlap, the overlap goes to the lower one.
    for (size_t i = 0; i + 1 < gaps.size(); ++i) {
        BacksplashGap& gap = gaps[i];
        BacksplashGap& next = gaps[i + 1];
        if (next.start < gap.end) {
            // Take a gap from 10 to 40 with height 100 and a next one from 30 to 60. If the next
            // has height 50, the first is shortened to end at 30; if it has height 120, the next
            // starts at 40 instead. At equal heights the earlier gap is shortened.
            if (next.height <= gap.height) {
                gap.end = next.start;
            } else {
                next.start = gap.end;
            }
        }
    }
    // p is how far the run has been dealt with. For a run of 100 with height 80 and one gap from
    // 30 to 60 with height 20, the pieces come out as (0, 80), (30, 20) and (60, 80).
    double p = 0.0;
    const double sliver = kBacksplashSliver * inch;
    for (const BacksplashGap& gap : gaps) {
        // One gap can add two pieces, the full-height one before it and its own, so the limit is
        // checked before each of them.
        if (spans.size() >= kMostBacksplashSpans) {
            break;
        }
        if (gap.start > p + sliver + kBacksplashAlong) {
            spans.push_back({p, height});
            if (spans.size() >= kMostBacksplashSpans) {
                break;
            }
        }
        // A gap that begins before the run, or before the end of the last gap, is moved up to p so
        // that no piece starts outside the part still to be covered.
        spans.push_back({std::max(p, gap.start), gap.height});
        p = gap.end;
    }
    // If only a sliver is left after the last gap, no piece is added, and the gap's own low piece
    // reaches to the end of the run.
    if (spans.size() < kMostBacksplashSpans && p < length - sliver - kBacksplashAlong) {
        spans.push_back({p, height});
    }
    return spans;
}

// Extrudes the pieces of one run. s and e lie at countertop level, with s.z as the foot of the
// backsplash. directions gives the way the thickness goes at the start and at the end; a slanted
// one makes a mitre, and its length does not matter. caps says which of the two outer ends are
// closed.
void cabinet::buildBacksplashRun(const Wall* wall, plan3D& model, int32_t height, int32_t thickness,
                                 const Location3& s, const Location3& e, const Location2 directions[2], uint8_t caps)
{
    const Location2 s2(s.x, s.y);
    const Location2 e2(e.x, e.y);
    const std::vector<BacksplashSpan> spans = getBacksplashSpans(wall, s2, e2, s.z, height);
    if (spans.empty()) {
        return;
    }
    const pvector run(s2, e2);
    const double length = run.getLength();
    const Vector2 d = run.getDirection(STARTV);
    // Inner ends of the pieces are cut square to the run, on the side the
    // run's own directions give.
    Location2 square(-d.dy, d.dx);
    // The left-hand perpendicular is turned round if it points away from directions[0]. For a run
    // along +x it is (0,1); with a mitre direction of (1,-1) the product is -1, so (0,-1) is used.
    if (square.x * directions[0].x + square.y * directions[0].y < 0.0) {
        square = Location2(d.dy, -d.dx);
    }
    const double t = thickness * gFineIncrement;
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    for (size_t i = 0; i < spans.size(); ++i) {
        const double from = spans[i].start;
        // Ends come from the following piece, so skipping a piece of height 0 leaves an open
        // stretch, while the pieces beside it keep their proper ends.
        const double to = i + 1 < spans.size() ? spans[i + 1].start : length;
        const double h = spans[i].height * gFineIncrement;
        if (to - from <= kBacksplashEmpty || h <= kBacksplashEmpty) {
            continue;
        }
        const Location2 a = run.getPointAlong(from, STARTV);
        const Location2 b = run.getPointAlong(to, STARTV);
        Location3 path[2] = {Location3(a.x, a.y, s.z), Location3(b.x, b.y, s.z)};
        // Five x, y pairs describe a rectangle of thickness by height, with the first corner
        // repeated to close it.
        const double profile[10] = {t, 0.0, t, h, 0.0, h, 0.0, 0.0, t, 0.0};
        Extrusion extrusion;
        extrusion.l3 = path;
        extrusion.pathCount = 2;
        // Only the first and last pieces take the run's own directions and caps. Where two pieces
        // meet inside the run, both are cut square and neither is capped.
        extrusion.outVectors = {backsplashDirection(i == 0 ? directions[0] : square),
                                backsplashDirection(i + 1 == spans.size() ? directions[1] : square)};
        extrusion.setProfile(profile, 10, 10, false);
        extrusion.startCap = i == 0 && (caps & kBacksplashStartCap) != 0;
        extrusion.endCap = i + 1 == spans.size() && (caps & kBacksplashEndCap) != 0;
        extrusion.faceType = kSurfaceBacksplash;
        extrusion.faceId = planIndex;
        extrusion.faceOwner = this;
        extrusion.build(&model);
    }
}

void cabinet::buildCountertopBacksplash(plan3D& model, const polyLineS& countertop)
{
    const int32_t height = getBacksplashHeight(true);
    if (height < 1) {
        return;
    }
    const std::vector<Line*> edges = countertop.getEdges();
    const size_t n = edges.size();
    if (n < 2) {
        return;
    }
    const bool sides = hasOption(kBacksplashAtSides);
    // Decides whether an edge carries a backsplash: it must be tagged as against a wall, and left
    // and right edges also need the option for sides. Indexes wrap round, so callers may pass one
    // past the last edge.
    auto takes = [&](size_t i) {
        const Line& edge = *edges[i % n];
        if ((edge.getTag() & kEdgeAgainstWall) == 0) {
            return false;
        }
        const int16_t tag = getEdgeTag(edge);
        return sides || (tag != kBacksplashLeft && tag != kBacksplashRight);
    };
    const double z = getFloorElevation() + getTopHeight() * gFineIncrement;
    const double turn = backsplashTurn(countertop);
    auto normalOf = [&](size_t i) {
        const Line& edge = *edges[i % n];
        return backsplashInwardNormal(edge.getStart(), edge.getEndPoint(ENDV), turn);
    };
    size_t first = 0;
    while (first < n && takes(first)) {
        ++first;
    }
    // Round from the edge after the first one without a backsplash (from
    // the first edge when all of them take one).
    const size_t begin = first < n ? first + 1 : 0;
    // With four edges of which 0, 1 and 3 take a backsplash, first is 2 and the order is 3, 0, 1,
    // 2. Edges that join at a corner are thus built one after another, even across the end of the
    // list.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (begin + k) % n;
        if (!takes(i)) {
            continue;
        }
        const Line& edge = *edges[i];
        const Location2 own = normalOf(i);
        const size_t before = (i + n - 1) % n;
        const size_t after = (i + 1) % n;
        uint8_t caps = 0;
        Location2 directions[2] = {own, own};
        // The sum of two unit normals halves the corner between them: (0,1) and (1,0) give (1,1),
        // a 45 degree mitre. The neighbouring edge forms the same sum, so both runs meet on one
        // line. Where the neighbour takes no backsplash, the end stays square and gets a cap.
        if (takes(before)) {
            directions[0] = backsplashSum(own, normalOf(before));
        } else {
            caps |= kBacksplashStartCap;
        }
        if (takes(after)) {
            directions[1] = backsplashSum(own, normalOf(after));
        } else {
            caps |= kBacksplashEndCap;
        }
        const int16_t tag = getEdgeTag(edge);
        // An edge's tag may lie outside the range of sides, so it is checked before it is used as
        // one. If what stands there is not a wall, the pointer is null and the run is built
        // without cuts.
        const Wall* wall = tag >= 0 && tag < ALLSIDES ? dynamic_cast<const Wall*>(getNearWall(tag)) : nullptr;
        const Location2 a = edge.getStart();
        const Location2 b = edge.getEndPoint(ENDV);
        buildBacksplashRun(wall, model, height, getBacksplashThickness(true), Location3(a.x, a.y, z),
                           Location3(b.x, b.y, z), directions, caps);
    }
}

// Builds up to three runs that follow each other round the cabinet: right from front to back, back
// from right to left, left from back to front. present, caps, normals and runSides all share this
// order, and run j goes from corners[j] to corners[j + 1], so a change to one needs the same
// change in the others.
void cabinet::buildBaseCabinetBacksplash(plan3D& model)
{
    const int32_t height = getBacksplashHeight(true);
    const bool always = getMoreFlag(2);
    const bool sides = hasOption(kBacksplashAtSides);
    auto tallerBeside = [&](int16_t side) {
        const auto* neighbour = dynamic_cast<const cabinet*>(getNearWall(side));
        // The neighbour must reach at least the top of the backsplash: with a top at 900 and a
        // height of 100, it has to be 1000 or more. A wall or an empty side fails the cast and
        // counts as not taller.
        return neighbour != nullptr && neighbour->getTopHeight() >= getTopHeight() + height;
    };
    // The runs in the order kBacksplashRight, kBacksplashBack, kBacksplashLeft.
    const int16_t runSides[3] = {kBacksplashRight, kBacksplashBack, kBacksplashLeft};
    bool present[3] = {sides && tallerBeside(kBacksplashRight), always && getNearWall(kBacksplashBack) == nullptr,
                       sides && tallerBeside(kBacksplashLeft)};
    if (!present[0] && !present[1] && !present[2]) {
        return;
    }
    // True where the end of the back run is exposed: nothing stands at that side and no corner
    // partner either, or the cabinet there is lower. A wall or a cabinet of equal height gives
    // false.
    auto lowerOrNone = [&](int16_t side) {
        const lobject* against = getNearWall(side);
        const auto* neighbour = dynamic_cast<const cabinet*>(against);
        return (against == nullptr && getFrCorner(side) == nullptr) ||
               (neighbour != nullptr && neighbour->getTopHeight() < getTopHeight());
    };
    uint8_t caps[3] = {0, 0, 0};
    if (getNearWall(kBacksplashFront) == nullptr) {
        caps[0] |= kBacksplashStartCap;
    }
    if (getNearWall(kBacksplashBack) == nullptr) {
        caps[0] |= kBacksplashEndCap;
        caps[2] |= kBacksplashStartCap;
    }
    if (getNearWall(kBacksplashFront) == nullptr) {
        caps[2] |= kBacksplashEndCap;
    }
    if (isCorner()) {
        caps[1] = getNearWall(kBacksplashRight) == nullptr ? kBacksplashStartCap : 0;
    } else {
        caps[1] = uint8_t((lowerOrNone(kBacksplashRight) ? kBacksplashStartCap : 0) | (lowerOrNone(kBacksplashLeft) ? kBacksplashEndCap : 0));
    }
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    // right, back and left below point at edges of this outline, so it has to stay alive until the
    // corners have been read. The two front values are only there to satisfy the call.
    const std::unique_ptr<CounterTop> outline = getOutline(kSurfaceCountertop, frontStart, frontCount, nullptr);
    if (outline == nullptr) {
        return;
    }
    const Line* right = nullptr;
    const Line* back = nullptr;
    const Line* left = nullptr;
    for (const Line* edge : outline->getEdges()) {
        const int16_t tag = getEdgeTag(*edge);
        // Where a side is split into several edges, the right keeps its first and the left its
        // last, because the start of the one and the end of the other are used as the front
        // corners.
        if (tag == kBacksplashRight && right == nullptr) {
            right = edge;
        } else if (tag == kBacksplashBack && back == nullptr) {
            back = edge;
        } else if (tag == kBacksplashLeft) {
            left = edge;
        }
    }
    if (right == nullptr || back == nullptr || left == nullptr) {
        return;
    }
    const double z = getFloorElevation() + getTopHeight() * gFineIncrement;
    const Location2 corners[4] = {right->getStart(), back->getStart(), back->getEndPoint(ENDV),
                                  left->getEndPoint(ENDV)};
    const double turn = backsplashTurn(*outline);
    Location2 normals[3];
    for (int j = 0; j < 3; ++j) {
        normals[j] = backsplashInwardNormal(corners[j], corners[j + 1], turn);
    }
    for (int j = 0; j < 3; ++j) {
        if (!present[j]) {
            continue;
        }
        Location2 directions[2] = {normals[j], normals[j]};
        // The back run meets a corner partner's backsplash in a mitre where
        // no run of its own turns that corner.
        auto partnerDirection = [&](int16_t side, Location2& direction) {
            // Applies to the back run alone, and only at a side with a corner partner and nothing
            // standing there. Otherwise direction keeps the square normal it was given, which is
            // why the callers can ignore the result.
            const cabinet* partner = getFrCorner(side);
            if (j != 1 || getNearWall(side) != nullptr || partner == nullptr) {
                return false;
            }
            const Vector2 d = partner->getFrontDirection();
            direction = backsplashSum(normals[j], Location2(d.dx, d.dy));
            return true;
        };
        if (j > 0 && present[j - 1]) {
            directions[0] = backsplashSum(normals[j], normals[j - 1]);
        } else {
            partnerDirection(kBacksplashRight, directions[0]);
        }
        if (j < 2 && present[j + 1]) {
            directions[1] = backsplashSum(normals[j], normals[j + 1]);
        } else {
            partnerDirection(kBacksplashLeft, directions[1]);
        }
        // A side run is present only beside a cabinet and the back run only with nothing behind,
        // so the cast yields null and these runs keep their full height.
        const Wall* wall = dynamic_cast<const Wall*>(getNearWall(runSides[j]));
        buildBacksplashRun(wall, model, height, getBacksplashThickness(true),
                           Location3(corners[j].x, corners[j].y, z), Location3(corners[j + 1].x, corners[j + 1].y, z),
                           directions, caps[j]);
    }
}

// Sets a wall cabinet's backsplash to fill the space down to the base cabinet that shares the most
// of its wall. With a bottom at 1400 above a base top at 900 with a backsplash of 100, the height
// becomes 400. If no base cabinet qualifies, the present height stays.
void cabinet::updateWallBacksplashHeight()
{
    if (getKind() != kWall || getBacksplashHeight(true) <= 0) {
        return;
    }
    const lobject* wall = dynamic_cast<const Wall*>(getNearWall(kBacksplashBack));
    auto* floorPlan = dynamic_cast<plan*>(getBasePlanPtr());
    if (wall == nullptr || floorPlan == nullptr) {
        return;
    }
    const pvector mine = getSide(kBacksplashBack);
    // Starting at one inch instead of zero keeps a cabinet that barely overlaps from deciding the
    // height. Later cabinets must beat the best so far, so on a tie the first in the list wins.
    double best = kBacksplashReach * gRoundUnitsPerInch;
    SparsePtrArray<cabinet*>& cabinets = floorPlan->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        const cabinet* below = cabinets.getAt(i);
        if (below == nullptr || below == this || below->getKind() != kBase) {
            continue;
        }
        for (int16_t side = 0; side <= kBacksplashBack; ++side) {
            if (below->getNearWall(side) != wall) {
                continue;
            }
            pvector under = below->getSide(side);
            if (side == kBacksplashBack) {
                // A back runs on in front of each corner partner, whose
                // depth stands along the same wall.
                for (int16_t end = 0; end < SIDES; ++end) {
                    if (const cabinet* partner = below->getFrCorner(end); partner != nullptr) {
                        // The back line runs from right to left, so a partner at the left
                        // lengthens its end and one at the right its start.
                        under.extendBy(end == kBacksplashLeft ? ENDV : STARTV, partner->getDepthLine().getLength());
                    }
                }
            }
            const double overlap = mine.signedOverlapLength(under);
            if (overlap > best) {
                best = overlap;
                setBacksplashHeight(getBottomHeight() - below->getTopHeight() - below->getBacksplashHeight(true));
            }
            // One side on the wall is enough; the remaining sides of this cabinet are not looked
            // at.
            break;
        }
    }
}

void cabinet::buildWallCabinetBacksplash(plan3D& model)
{
    if (getKind() != kWall || getBacksplashHeight(true) <= 0) {
        return;
    }
    // This may change the stored height, so it has to come before lower is worked out from it.
    updateWallBacksplashHeight();
    if (dynamic_cast<const Wall*>(getNearWall(kBacksplashBack)) == nullptr) {
        return;
    }
    auto splashBeside = [&](int16_t side) {
        const auto* neighbour = dynamic_cast<const cabinet*>(getNearWall(side));
        return neighbour != nullptr && neighbour->getKind() == kWall && neighbour->getBacksplashHeight(true) > 0;
    };
    const double z = getFloorElevation() + getBottomHeight() * gFineIncrement;
    const double lower = z - getBacksplashHeight(true) * gFineIncrement;
    const Vector2 forward = getDepthLine().getDirection(STARTV);
    const double t = getBacksplashThickness(true) * gFineIncrement;
    const pvector backSide = getSide(kBacksplashBack);
    const Location2 backRight = backSide.getStart();
    const Location2 backLeft = backSide.getEndPoint(ENDV);
    auto ahead = [&](const Location2& p) { return Location2(p.x + forward.dx * t, p.y + forward.dy * t); };
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    // Draws an upright face between a and b, from the foot of the backsplash up to the cabinet's
    // bottom. The points go a low, b low, b high, a high, so flags[1] belongs to the upright edge
    // at b and flags[3] to the one at a.
    auto quad = [&](const Location2& a, const Location2& b, const uint8_t* flags) {
        const Location3 points[4] = {Location3(a.x, a.y, lower), Location3(b.x, b.y, lower), Location3(b.x, b.y, z),
                                     Location3(a.x, a.y, z)};
        model.addPolygonFace(points, flags, 4, false, planIndex, kSurfaceBacksplash, 0, this, true);
    };
    // The back face, its end edges hidden where a neighbour's backsplash
    // runs on.
    const bool right = splashBeside(kBacksplashRight);
    const bool left = splashBeside(kBacksplashLeft);
    const uint8_t flags[4] = {1, uint8_t(left ? 0 : 1), 1, uint8_t(right ? 0 : 1)};
    quad(ahead(backRight), ahead(backLeft), flags);
    if (getNearWall(kBacksplashRight) == nullptr) {
        quad(backRight, ahead(backRight), nullptr);
    }
    if (isCorner() ? getNearWall(kBacksplashFront) == nullptr : getNearWall(kBacksplashLeft) == nullptr) {
        quad(ahead(backLeft), backLeft, nullptr);
    }
    // A face along a side, set in by the thickness, hiding its front end
    // edge where the given neighbour carries a backsplash on, else closed at
    // its front by an end face.
    auto alongSide = [&](int16_t side, bool hideFront, bool endFace) {
        pvector line = getSide(side);
        // The right side's line runs from front to back and the left side's from back to front.
        // Reversing the right one lets the rest treat both alike, with to as the front corner.
        if (side == kBacksplashRight) {
            line.reverse();
        }
        // From the back corner to the front corner, moved into the cabinet.
        const Location2 from = line.getStart();
        const Location2 to = line.getEndPoint(ENDV);
        const Vector2 d = line.getDirection(STARTV);
        const Location2 centre = getSide(kBacksplashFront).getMidPoint();
        Vector2 in(d.dy, -d.dx, 1.0);
        // The perpendicular falls inside the cabinet on one side and outside on the other. The
        // middle of the front shows which way is in, and the vector is turned round if it points
        // away from there.
        if ((centre.x - from.x) * in.dx + (centre.y - from.y) * in.dy < 0.0) {
            in = Vector2(-in.dx, -in.dy, 1.0);
        }
        auto inside = [&](const Location2& p) { return Location2(p.x + in.dx * t, p.y + in.dy * t); };
        const uint8_t edges[4] = {1, uint8_t(hideFront ? 0 : 1), 1, 1};
        quad(inside(from), inside(to), edges);
        if (endFace) {
            quad(inside(to), to, nullptr);
        }
    };
    // A corner cabinet's backsplash turns along its left side.
    if (isCorner()) {
        alongSide(kBacksplashLeft, splashBeside(kBacksplashFront), false);
    }
    // With the backsplash at the sides, a side against a wall gets one
    // unless it turns the corner with a partner.
    if (hasOption(kBacksplashAtSides)) {
        for (const int16_t side : {kBacksplashRight, kBacksplashLeft}) {
            if (dynamic_cast<const Wall*>(getNearWall(side)) != nullptr && getFrCorner(side) == nullptr) {
                alongSide(side, false, true);
            }
        }
    }
}

// Entry point for one cabinet. The base branch tests only whether a run is possible;
// buildBaseCabinetBacksplash then checks the neighbours and may still add nothing. Base runs
// against walls are not made here but in buildCountertopBacksplash, from the countertop's outline.
void cabinet::buildBacksplash(plan3D& model)
{
    if (getBacksplashHeight(true) <= 0) {
        return;
    }
    if (getKind() == kWall) {
        buildWallCabinetBacksplash(model);
        return;
    }
    if (getKind() != kBase || !hasAutomaticCountertop()) {
        return;
    }
    const bool always = getMoreFlag(2);
    if ((always && getNearWall(kBacksplashBack) == nullptr) || hasOption(kBacksplashAtSides)) {
        buildBaseCabinetBacksplash(model);
    }
}
