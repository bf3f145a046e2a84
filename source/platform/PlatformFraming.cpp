// Framing geometry, rim classification and joist runs of the platform
// framing.
#include "platform/PlatformFraming.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

#include "cad/Line.h"
#include "cad/CadIntersection.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/PlatformSplit.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "wall/IntervalList.h"
#include "wall/Wall.h"

namespace {

// Lays out the framing members of a platform: joist runs, rims along straight and curved edges,
// openings with headers and trimmers, and extra joists under parallel edges and walls. Rim flags
// steer the whole: classifyRimEdges and collectPlatformOpenings set them on the edges, and
// placeJoistRun and frameLoopRims read them, so the flags must be in place before members are
// laid. Positions are stations across the joists and distances along them, both measured from
// layoutStart. Members go into the target picture and are found there again by later steps, either
// through a full walk or through MergeMemberIndex. placeJoistRun is the common worker behind
// trimmers, extra joists and rims that run with the joists.
constexpr int16_t kSupportFramingMemberType = 68;
// Crossings are used two by two, so a joist line is followed through at most six separate
// stretches of the platform.
constexpr int32_t kMaxJoistCrossings = 12;

// Works on dx and dy only. For unit directions it is the sine of the angle between them, positive
// when b points to the left of a.
double framingCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

Location2 movedBy(const Location2& p, const Vector2& direction, double distance)
{
    return Location2(p.x + direction.dx * distance, p.y + direction.dy * distance);
}

// Every loop of a platform: the outline, then its holes.
std::vector<platForm*> platformLoops(platForm& platform)
{
    std::vector<platForm*> loops{&platform};
    for (platForm* hole = platform.nextHole(); hole != nullptr; hole = hole->nextHole()) {
        loops.push_back(hole);
    }
    return loops;
}

// A support's pieces: an outline's edges, any other object's own line.
void supportPieces(const CADObject& object, std::vector<pvector>& pieces)
{
    // An outline yields one piece per edge, so a joist line can cross the same support several
    // times.
    if (const polyLine* outline = supportOutlineOf(object)) {
        for (const Line* edge : outline->getEdges()) {
            if (edge != nullptr) {
                pieces.push_back(edge->getPvector());
            }
        }
        return;
    }
    pieces.push_back(object.getBox());
}

// How far a joist end stops short of the edge it crosses, measured along
// the edge's normal.
double pullBackWidth(const platForm& platform, const Line& edge, const joistRunSettings& settings)
{
    // With joists 1.5 in wide, an edge of the platform's own outline gives 3 in for a double rim,
    // 1.5 in for a single one and 0 without a rim, unless edgePullBack asks for one width there.
    const uint8_t rim = getRimFlags(edge);
    const auto* owner = dynamic_cast<const platForm*>(edge.getOwnerPolyLine());
    // An edge without an owner is treated like one of the platform's own outline; anything after
    // this test belongs to another loop, such as a hole.
    if (owner == nullptr || owner == &platform) {
        if ((rim & platEd::kRim) != 0) {
            return (rim & platEd::kDoubleRim) != 0 ? 2.0 * settings.width : settings.width;
        }
        return settings.edgePullBack ? settings.width : 0.0;
    }
    if (owner->hasPlatFlag(platForm::kDepthModeZero)) {
        return settings.width;
    }
    // At a hole a single rim pulls nothing back; only the double mark makes room for two members.
    return (rim & platEd::kDoubleRim) != 0 ? 2.0 * settings.width : 0.0;
}

// Along a joist line: distance of a point from the layout line.
double alongJoists(const Location2& p, const Location2& origin, const Vector2& direction)
{
    // A projection onto the direction. Given the layout direction instead of the joists'
    // direction, it yields a station across the joists.
    return (p.x - origin.x) * direction.dx + (p.y - origin.y) * direction.dy;
}

} // namespace

// --- Framing geometry ----------------------------------------------------------------------

std::vector<double> collectSupportStations(const std::vector<CADObject*>& objects, const pvector& joistLine,
                                           double joistTop)
{
    // Distances from the start of the joist line, in rising order. Two supports at one place give
    // two equal entries, and once the list is full later objects are ignored, wherever they lie.
    std::vector<double> stations;
    const double inch = gRoundUnitsPerInch;
    std::vector<pvector> pieces;
    for (const CADObject* object : objects) {
        if (int32_t(stations.size()) >= kMaxSupportStations) {
            break;
        }
        if (object == nullptr) {
            continue;
        }
        pieces.clear();
        supportPieces(*object, pieces);
        const auto* member = object->which() == kSupportFramingMemberType ? dynamic_cast<const frameBox*>(object) : nullptr;
        for (const pvector& piece : pieces) {
            if (int32_t(stations.size()) >= kMaxSupportStations) {
                break;
            }
            // Supports within about 3 degrees of the joists' direction are left out before
            // intersecting, since their crossing point would be unsteady.
            if (std::fabs(framingCross(piece.getVector(), joistLine.getVector())) < 0.05) {
                continue;
            }
            bool parallel = false;
            const Location2 at = piece.intersect(joistLine, parallel, 0.01);
            if (parallel) {
                continue;
            }
            // A member at the joists' own level carries nothing.
            if (member != nullptr && std::fabs(member->heightAt(at) - joistTop) <= 4.0 * inch) {
                continue;
            }
            if (!piece.isWithinSpan(at)) {
                continue;
            }
            const double distance = joistLine.distanceAlong(STARTV, at);
            // Inserting at the upper bound keeps the list sorted, which placeJoistRun relies on
            // when it takes neighbouring entries as the two ends of a bay.
            stations.insert(std::upper_bound(stations.begin(), stations.end(), distance), distance);
        }
    }
    return stations;
}

// Moves both edges sideways and intersects them, so each may have its own inset. With a right
// angle and insets of 0.75 and 2.25, the point lies 0.75 from the first edge and 2.25 from its
// neighbour.
Location2 offsetCornerPoint(double inset, double cornerInset, bool atEnd, const pvector& edge,
                            const pvector& nextEdge)
{
    pvector moved = edge;
    moved.offsetSideways(inset);
    pvector next = nextEdge;
    next.offsetSideways(cornerInset);
    bool parallel = false;
    const Location2 at = moved.intersect(next, parallel, 0.01);
    if (!parallel) {
        return at;
    }
    // In a straight run the two lines have no single crossing; the moved edge's own end then
    // serves as the corner.
    return moved.getEndPoint(atEnd ? ENDV : STARTV);
}

namespace {

// Whether the member is one a new joist along the line may join, and its
// signed distance from the line.
struct mergeBounds {
    // While this is false, isMergeCandidate accepts members at any height and the two values below
    // are not looked at.
    bool bounded = false;
    double top = 0.0;
    double bottom = 0.0;
};

mergeBounds mergeBoundsOf(const platForm& platform)
{
    mergeBounds bounds;
    bounds.bounded = platform.getPlatKind() == platForm::kFloor || platform.hasPlatFlag(platForm::kCeilingFraming);
    // Elevation 100 with an extra thickness of 1 and a thickness of 10 gives a band from 99 down
    // to 89.
    bounds.top = platform.getElevation() - platform.getExtraThickness() * gFineIncrement;
    bounds.bottom = bounds.top - platform.getThickness();
    return bounds;
}

// Distance plays no part here; this settles only kind, direction and height. Sill plates and
// planks are out, and with deckOnly a member must carry the deck mark.
bool isMergeCandidate(const frameBox& member, const pvector& line, const mergeBounds& bounds, bool floorKind,
                      bool deckOnly)
{
    using Kind = frameBox::Kind;
    if (member.getKind(Kind::isSillPlate) || member.getKind(Kind::isPlank) ||
        !member.getAxis().getVector().isParallelTo(line.getVector(), 0.0001) ||
        !member.getKind(floorKind ? Kind::isFloor : Kind::isCeiling) || (deckOnly && !member.getKind(Kind::isDeck))) {
        return false;
    }
    if (bounds.bounded) {
        const double memberTop = member.getEndHeight(0);
        // The member must reach at least 0.1 into the height band from either side: for a band
        // from 89 to 99, a member whose top is at 89.05 only touches it and is refused.
        if (memberTop < bounds.bottom + 0.1 || memberTop - member.getDepth() > bounds.top - 0.1) {
            return false;
        }
    }
    return true;
}

// The nearer of the best so far and the member (the earlier on a tie).
void takeNearer(frameBox* member, const pvector& line, const Line& probe, frameBox*& best, double& bestDistance)
{
    const double d = probe.sideOf(member->getAxis().getStart());
    // The strict comparison keeps the earlier member on a tie, so the order of the calls matters.
    // The member must also run along more than a fifth of the line.
    if (std::fabs(d) < std::fabs(bestDistance) && line.signedOverlapLength(member->getAxis()) > line.getLength() / 5.0) {
        best = member;
        bestDistance = d;
    }
}

} // namespace

// Walks the whole picture. With no member found, distance is 32766, so callers must test the
// pointer before they use it.
frameBox* findMergeMember(picture& objects, const pvector& line, const platForm& platform, bool floorKind,
                          bool deckOnly, double& distance)
{
    const mergeBounds bounds = mergeBoundsOf(platform);
    const Line probe(line);
    frameBox* best = nullptr;
    double bestDistance = 32766.0;
    const SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member != nullptr && isMergeCandidate(*member, line, bounds, floorKind, deckOnly)) {
            takeNearer(member, line, probe, best, bestDistance);
        }
    }
    distance = bestDistance;
    return best;
}

// Sorts the members parallel to the direction into strips as wide as the reach, so a query looks
// at a few strips instead of the whole picture. It answers only for lines in that direction. The
// reach has a lower limit because bucketOf divides by it.
MergeMemberIndex::MergeMemberIndex(picture& objects, const Vector2& direction, double reach)
    : mObjects(objects), mDirection(direction.dx, direction.dy, 1.0), mReach(std::max(reach, 0.001))
{
    const SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member != nullptr && member->getAxis().getVector().isParallelTo(mDirection, 0.0001)) {
            // The list position is kept beside the pointer, so findNear can check that the member
            // is still there.
            insert({bucketOf(acrossOf(member->getAxis().getStart())), i, member});
        }
    }
}

void MergeMemberIndex::insert(const Entry& entry)
{
    // findNear takes a bucket's members in slot order, whatever order they
    // lie in here.
    if (mEntries.empty() || mEntries.back().bucket <= entry.bucket) {
        mEntries.push_back(entry);
        return;
    }
    if (entry.bucket <= mEntries.front().bucket) {
        mEntries.push_front(entry);
        return;
    }
    // The entries stay sorted by bucket, which the binary search in findNear needs. Additions at
    // either end avoid this search.
    const auto at = std::upper_bound(mEntries.begin(), mEntries.end(), entry.bucket,
                                     [](int64_t bucket, const Entry& e) { return bucket < e.bucket; });
    mEntries.insert(at, entry);
}

double MergeMemberIndex::acrossOf(const Location2& point) const
{
    // The value does not change along the direction, so each parallel line has exactly one: for
    // direction (1, 0) it is -y.
    return point.x * mDirection.dy - point.y * mDirection.dx;
}

int64_t MergeMemberIndex::bucketOf(double across) const
{
    // Rounding down keeps the strips equally wide across zero: with a reach of 1, -0.5 goes to
    // strip -1, where cutting off the fraction would put it in strip 0 with 0.5.
    return int64_t(std::floor(across / mReach));
}

// Searches from the end of the list, which is short work for a member that was put there last. One
// that is not in the picture is not entered.
void MergeMemberIndex::add(frameBox* member)
{
    const SparsePtrArray<lobject*>& list = mObjects.getObjectList();
    int32_t slot = list.size() - 1;
    while (slot >= 0 && list.getAt(slot) != member) {
        --slot;
    }
    if (slot >= 0) {
        insert({bucketOf(acrossOf(member->getAxis().getStart())), slot, member});
    }
}

// Takes the same candidates and tie rule as findMergeMember but only within the reach, so the
// reach must be at least the distance the caller will accept.
frameBox* MergeMemberIndex::findNear(const pvector& line, const platForm& platform, bool floorKind, bool deckOnly,
                                     double& distance) const
{
    const mergeBounds bounds = mergeBoundsOf(platform);
    const double across = acrossOf(line.getStart());
    // Members whose place lies within reach of the line, still where they
    // were found, in picture order as the full walk takes them.
    std::vector<std::pair<int32_t, frameBox*>>& near = mNear;
    near.clear();
    const SparsePtrArray<lobject*>& list = mObjects.getObjectList();
    // One more strip on each side leaves room for rounding at the borders. With a reach of 1.5 and
    // a line at 10, strips 5 to 7 are needed and 4 to 8 are read.
    const int64_t lowest = bucketOf(across - mReach) - 1;
    const int64_t highest = bucketOf(across + mReach) + 1;
    auto at = std::lower_bound(mEntries.begin(), mEntries.end(), lowest,
                               [](const Entry& e, int64_t bucket) { return e.bucket < bucket; });
    for (; at != mEntries.end() && at->bucket <= highest; ++at) {
        // Only pointers are compared here. A member that has left its slot is passed over without
        // being touched, as it may no longer exist.
        if (list.getAt(at->slot) == at->member) {
            near.emplace_back(at->slot, at->member);
        }
    }
    // Sorting by slot restores picture order, so ties fall as in the full walk, and brings double
    // entries together for their removal.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    const Line probe(line);
    frameBox* best = nullptr;
    double bestDistance = 32766.0;
    for (const auto& [slot, member] : near) {
        if (isMergeCandidate(*member, line, bounds, floorKind, deckOnly)) {
            takeNearer(member, line, probe, best, bestDistance);
        }
    }
    // Beyond the reach the search saw only some of the members, so such a find would be chance and
    // is given back as none.
    if (best != nullptr && std::fabs(bestDistance) >= mReach) {
        best = nullptr;
        bestDistance = 32766.0;
    }
    distance = bestDistance;
    return best;
}

// When the answer is true the joist has been deleted and the pointer must not be used again.
bool dropJoistOverBearingWall(frameBox* joist, const std::vector<bearingWallRecord>& records,
                              const Vector2& joistDirection)
{
    if (joist == nullptr) {
        return false;
    }
    const Vector2 across = layoutDirection(joistDirection);
    // Measured from (0, 0), not from layoutStart, so the wall records must use the same zero.
    const Location2 origin(0.0, 0.0);
    const Location2 position = joist->getAxis().getMidPoint();
    const double c = alongJoists(position, origin, across);
    const double a = alongJoists(joist->getAxis().getStart(), origin, joistDirection);
    const double b = alongJoists(joist->getAxis().getEndPoint(ENDV), origin, joistDirection);
    const double half = joist->getWidth() / 2.0;
    for (const bearingWallRecord& record : records) {
        const double overlap = std::min(std::max(a, b), record.alongEnd) - std::max(std::min(a, b), record.alongStart);
        // A joist counts as over the wall as soon as its side touches it: 1.5 wide over faces at
        // 10 and 14, its centre may lie from 9.25 to 14.75. It must also follow the wall for more
        // than a foot.
        if (c >= record.faceLow - half && c <= record.faceHigh + half && overlap > double(gUnitsPerFoot)) {
            deleteFramingMember(joist);
            return true;
        }
    }
    return false;
}

// --- Rims ------------------------------------------------------------------------------------

uint8_t getRimFlags(const Line& edge)
{
    const platEd* record = platEd::of(edge);
    // An edge without a record reads as one without a rim.
    return record != nullptr ? record->rimFlags : 0;
}

void setRimFlags(Line& edge, uint8_t flags)
{
    if (platEd* record = platEd::of(edge)) {
        record->rimFlags = flags;
    }
}

// Gives each edge with a record its rim flags afresh: none over a wall that takes the rim's place,
// a double rim on the outline, a single one on holes. Neighbouring platforms can then change an
// outline edge's flags.
void classifyRimEdges(platForm& platform, Document& document, plan* ownPlan, plan* targetPlan)
{
    const double inch = gRoundUnitsPerInch;
    const double foot = double(gUnitsPerFoot);
    for (platForm* loop : platformLoops(platform)) {
        const bool outer = loop == &platform;
        for (Line* edge : loop->getEdges()) {
            const platEd* record = edge != nullptr ? platEd::of(*edge) : nullptr;
            if (record == nullptr) {
                continue;
            }
            // Clears what an earlier run left, so the early exits below leave the edge without a
            // rim.
            setRimFlags(*edge, 0);
            const pvector& segment = edge->getPvector();
            const Location2 middle = edge->pointAtDistance2(edge->getLength() * 0.5, STARTV);
            if (targetPlan != nullptr) {
                if (Wall* wall = targetPlan->findNearestParallelWall(middle, &segment, 10.0 * inch, 0.1,
                                                                     plan::WallFilter())) {
                    const Location2 nearest = wall->getPVector().projectPoint(middle);
                    // For a wall 6 in thick the limit is 1 - 3 = -2 in: if the nearest point of
                    // its line is more than that on the signed side measure, the edge keeps no
                    // rim.
                    if (inch - wall->getThickness() / 2.0 < edge->sideOf(nearest)) {
                        continue;
                    }
                }
            }
            if (outer && record->rimHeight <= 0) {
                setRimFlags(*edge, platEd::kRim | platEd::kDoubleRim);
                if (ownPlan == nullptr) {
                    continue;
                }
                SparsePtrArray<platForm*>& platforms = ownPlan->getPlatforms();
                for (int32_t k = 0; k < platforms.size(); ++k) {
                    platForm* other = platforms.getAt(k);
                    if (other == nullptr || other == &platform) {
                        continue;
                    }
                    // The platforms are compared as height bands by their half thicknesses and
                    // centres. Two of 10 in with tops at 100 and 97 overlap by 5 + 5 - |95 - 92| =
                    // 7 in, which passes the 5.9 in limit.
                    const double h1 = platform.getThicknessSteps() * gFineIncrement / 2.0;
                    const double h2 = other->getThicknessSteps() * gFineIncrement / 2.0;
                    const double overlap =
                        h1 + h2 - std::fabs((platform.getElevation() - h1) - (other->getElevation() - h2));
                    if (overlap < 5.9 * inch) {
                        continue;
                    }
                    double lengthSum = 0.0;
                    pvector shared;
                    const Line* along = findOverlappingEdge(*edge, *other, lengthSum, shared);
                    const bool decks = platform.hasPlatFlag(platForm::kDeck) && other->hasPlatFlag(platForm::kDeck);
                    // The shared stretch must be over 2 ft, or half a foot between two decks, and
                    // must contain the middle of this edge.
                    if (along == nullptr || !(shared.getLength() > (decks ? 0.5 : 2.0) * foot) ||
                        !shared.isWithinSpan(middle)) {
                        continue;
                    }
                    classifySharedRimEdge(platform, document, *edge, *along);
                    // The first platform that qualifies settles the edge; others along it are not
                    // considered.
                    break;
                }
            } else if (!outer && record->rimHeight <= 0) {
                // Holes start with a single rim; collectPlatformOpenings adds the double mark
                // where an opening is framed.
                setRimFlags(*edge, platEd::kRim);
            }
        }
    }
}

// Decides which of two platforms that meet along an edge gives up its second rim. Only the flags
// of edge change; the other side gets its own when its platform is classified.
void classifySharedRimEdge(platForm& platform, Document& document, Line& edge, const Line& otherEdge)
{
    auto* owner = dynamic_cast<platForm*>(otherEdge.getOwnerPolyLine());
    if (owner == nullptr) {
        return;
    }
    // The platform that owns the edge's loop.
    platForm* other = owner;
    // The edge found may belong to a hole, but kind, direction and list index are asked of the
    // platform's outline.
    if (auto* outline = dynamic_cast<platForm*>(owner->getFirstLoop())) {
        other = outline;
    }
    uint8_t flags = getRimFlags(edge);
    // A ceiling next to a floor platform leaves the rim on this stretch to the floor.
    if (platform.getPlatKind() == platForm::kCeilingBelow && other->getPlatKind() == platForm::kFloor) {
        setRimFlags(edge, uint8_t(flags & ~(platEd::kRim | platEd::kDoubleRim)));
        return;
    }
    if (platform.getPlatKind() != other->getPlatKind()) {
        return;
    }
    flags |= platEd::kSharedRim;
    // The shared mark is already in flags here, so dropping the double rim keeps it.
    const auto loseDouble = [&] { setRimFlags(edge, uint8_t(flags & ~platEd::kDoubleRim)); };
    setRimFlags(edge, flags);
    // The neighbour's joist direction is worked out on first need and stored with it. The
    // platform's own direction is read as it stands, so it should be set before the edges are
    // classified.
    if (other->getAuxVector().length < 0.1) {
        std::vector<CADObject*> supports;
        collectPlatformSupports(*other, document, supports, kMaxSupportStations);
        other->setAuxVector(other->computeJoistDirection(supports));
    }
    const Vector2 own = platform.getAuxVector();
    const Vector2 theirs = other->getAuxVector();
    const double shared = std::max(0.0, edge.getPvector().signedOverlapLength(otherEdge.getPvector()));
    // Edges that match over more than 80 percent of both lengths need one rim from each side. An
    // edge that runs with the platform's own joists also keeps one.
    if ((shared > 0.8 * edge.getLength() && shared > 0.8 * otherEdge.getLength()) ||
        edge.getDirection(STARTV).isParallelTo(own, 0.0001)) {
        loseDouble();
        return;
    }
    // Here the edge runs with the neighbour's joists only, so this side keeps its double rim.
    if (edge.getDirection(STARTV).isParallelTo(theirs, 0.0001)) {
        return;
    }
    bool markA = false;
    bool markB = false;
    for (int16_t b = 0; b < 2; ++b) {
        const Line* mine = edge.next(b);
        // The two outlines run along the shared edge in opposite directions, so the start of one
        // faces the end of the other.
        const Line* facing = otherEdge.next(int16_t(1 - b));
        if (mine == nullptr || facing == nullptr) {
            continue;
        }
        const Vector2 m = mine->getDirection(STARTV);
        const Vector2 f = facing->getDirection(STARTV);
        // Only adjoining edges that continue each other on one line count: parallel, less than 0.1
        // apart and side by side for more than half of this side's edge.
        if (!m.isParallelTo(f, 0.0001) || !(std::fabs(mine->sideOf(facing->getPvector().getStart())) < 0.1) ||
            !(std::fabs(mine->getPvector().signedOverlapLength(facing->getPvector())) > 0.5 * mine->getLength())) {
            continue;
        }
        markA = markA || m.isParallelTo(own, 0.0001);
        markB = markB || f.isParallelTo(theirs, 0.0001);
    }
    // When just one side has joists along such a continued line, that side decides: if it is this
    // platform, it loses its double rim.
    if (markA != markB) {
        if (markA) {
            loseDouble();
        }
        return;
    }
    // As a last resort the list order decides. Seen from the other platform the comparison turns
    // round, so only one of the two gives way.
    if (platform.getListIndex() < other->getListIndex()) {
        loseDouble();
    }
}

// --- Joist runs -------------------------------------------------------------------------------

Location2 layoutStart(const platForm& platform)
{
    // The common zero of stations and distances along the joists. Moving the outline's first line
    // shifts them all, so values from before such a change must not be mixed with new ones.
    const Line* first = platform.getFirstLine();
    return first != nullptr ? first->getPvector().getStart() : Location2(0.0, 0.0);
}

Vector2 layoutDirection(const Vector2& joistDirection)
{
    // A quarter turn to the left: joists along (1, 0) have stations that grow along (0, 1).
    return Vector2(-joistDirection.dy, joistDirection.dx, 1.0);
}

// Works in three modes: a trimmer when openingIndex is 0 or more, a joist along a guide line, or
// an ordinary joist, which may be merged into an existing one. The result is the new member only
// when exactly one was made; with none or several it is null.
frameBox* placeJoistRun(platForm& platform, const joistRunSettings& settings, double station, int32_t openingIndex,
                        const joistGuideLine* guide)
{
    using Kind = frameBox::Kind;
    if (settings.target == nullptr) {
        return nullptr;
    }
    const double inch = gRoundUnitsPerInch;
    const Vector2 direction(settings.direction.dx, settings.direction.dy, 1.0);
    const Vector2 across = layoutDirection(direction);
    const Location2 base = movedBy(layoutStart(platform), across, station);
    const bool trimmer = openingIndex >= 0;
    const bool ordinary = !trimmer && guide == nullptr;
    const bool floorKind = platform.getPlatKind() == platForm::kFloor;

    // The joist line reaches past the platform both ways; distances along
    // it are measured from the layout line.
    // Any two points of the outline lie within its perimeter of each other.
    const double reach = platform.getPerimeter() + 2.0 * double(gUnitsPerFoot);
    const auto joistLineAt = [&](double sideways) {
        const Location2 from = movedBy(movedBy(base, across, sideways), direction, -reach);
        Vector2 length = direction;
        length.length = 2.0 * reach;
        return pvector(from, length);
    };

    const std::vector<double> splits =
        settings.supports != nullptr
            ? collectSupportStations(*settings.supports, joistLineAt(0.0), platform.getElevation())
            : std::vector<double>();
    int32_t lap = settings.lapSteps;
    // Trimmers and guided joists without a lap of their own take 4 steps, that is 4 / 16 = a
    // quarter of an inch.
    if (!ordinary && lap == 0) {
        lap = 4;
    }
    const double lapLength = lap / 16.0 * inch;
    // An index outside the list leaves this null, and then the trimmer is not limited to the bay
    // of one opening.
    const platformOpening* opening =
        trimmer && settings.openings != nullptr && openingIndex < int32_t(settings.openings->size())
            ? &(*settings.openings)[size_t(openingIndex)]
            : nullptr;

    int32_t made = 0;
    frameBox* madeMember = nullptr;
    // The outline crossings of the (at most two) shifted joist lines, found
    // once each.
    std::vector<mergePoint> crossings[2];
    bool crossed[2] = {false, false};
    const double infinity = std::numeric_limits<double>::infinity();
    // n supports divide the line into n + 1 bays; without supports there is one bay, bounded only
    // by the outline.
    for (size_t i = 0; i <= splits.size(); ++i) {
        double sideways = 0.0;
        if (ordinary) {
            // Neighbouring bays lie on alternate sides of the station, so their lapped ends fit
            // side by side: 1.5 in wide joists go to +0.75 and -0.75 in. Without a lap they stay
            // on one line.
            sideways = (i % 2 == 0 || lap == 0) ? settings.width / 2.0 : -settings.width / 2.0;
        }
        const size_t shift = sideways < 0.0 ? 1 : 0;
        if (!crossed[shift]) {
            intersectSegmentWithPolyLine(platform, joistLineAt(sideways), crossings[shift], kMaxJoistCrossings, 0.0);
            crossed[shift] = true;
        }
        const std::vector<mergePoint>& hits = crossings[shift];
        // Each bay reaches past its supports by the lap. A support at 120 with a lap of 1.5 ends
        // the first bay at 121.5 and starts the next at 118.5.
        const double low = i == 0 ? -infinity : splits[i - 1] - reach - lapLength;
        const double high = i == splits.size() ? infinity : splits[i] - reach + lapLength;
        // Two crossings at a time are the entry into the platform and the exit from it; an odd one
        // at the end is left out.
        for (size_t k = 0; k + 1 < hits.size(); k += 2) {
            double ends[2] = {hits[k].position - reach, hits[k + 1].position - reach};
            for (size_t e = 0; e < 2; ++e) {
                const Line* edge = hits[k + e].plin[1];
                if (edge == nullptr || edge->isArc()) {
                    continue;
                }
                const double sine = std::fabs(framingCross(edge->getDirection(STARTV), direction));
                // An edge within about 6 degrees of the joist gets no pull-back, since dividing by
                // such a small sine would eat up the joist.
                if (!(sine > 0.1)) {
                    continue;
                }
                // The gap is wanted square to the edge, so it grows along the joist as the edge
                // slants: 1.5 in at 30 degrees becomes 1.5 / 0.5 = 3 in.
                const double pull = pullBackWidth(platform, *edge, settings) / sine;
                ends[e] += e == 0 ? pull : -pull;
            }
            const double start = std::max(ends[0], low);
            const double end = std::min(ends[1], high);
            if (end - start < 6.0 * inch) {
                continue;
            }
            if (opening != nullptr) {
                // A trimmer is laid only in the bay and stretch that contain the middle of its
                // opening.
                const double middle = (opening->leastAlong + opening->greatestAlong) / 2.0;
                if (middle < start || middle > end) {
                    continue;
                }
            }
            const Location2 lineBase = movedBy(base, across, sideways);
            pvector piece(movedBy(lineBase, direction, start), movedBy(lineBase, direction, end));
            if (guide != nullptr) {
                // The guide only selects pieces; a chosen piece keeps the full length of its bay.
                // It must share 3 in with the guide, and 4 ft where short pieces are not allowed.
                const double overlap = guide->line.signedOverlapLength(piece);
                const bool shortAllowed = (guide->flags & joistGuideLine::kShortPiecesAllowed) != 0;
                if (overlap < 3.0 * inch || (!shortAllowed && overlap < 4.0 * double(gUnitsPerFoot))) {
                    continue;
                }
            }
            // An ordinary piece beside an existing parallel member lengthens that member instead
            // of doubling it. This comes before the 10 in test, so pieces of 6 to 10 in can still
            // extend a neighbour.
            if (ordinary) {
                double distance = 0.0;
                frameBox* along =
                    settings.mergeIndex != nullptr
                        ? settings.mergeIndex->findNear(piece, platform, floorKind, settings.deck, distance)
                        : findMergeMember(*settings.target, piece, platform, floorKind, settings.deck, distance);
                if (along != nullptr && std::fabs(distance) < settings.width && !along->getKind(Kind::isRimJoist)) {
                    // Both must run the same way before their starts and ends are compared.
                    if (piece.getVector().dot(along->getAxis().getVector()) < 0.0) {
                        piece.reverse();
                    }
                    const pvector axis = along->getAxis();
                    // Each end moves only when the new piece reaches beyond it, so merging does
                    // not shorten a member.
                    if (piece.distanceAlong(STARTV, axis.getStart()) > 0.0) {
                        along->setCorner(STARTV, piece.getStart());
                    }
                    if (piece.distanceAlong(STARTV, axis.getEndPoint(ENDV)) < piece.getLength()) {
                        along->setCorner(ENDV, piece.getEndPoint(ENDV));
                    }
                    continue;
                }
            }
            if (!(piece.getLength() > 10.0 * inch)) {
                continue;
            }
            frameBox* member = createPlatformMember(piece, settings.width, *settings.target, platform);
            member->setMemberType(settings.memberType);
            member->setKind(Kind::isDeck, settings.deck && floorKind);
            member->setKind(Kind::fromJoistRun, !trimmer);
            member->setKind(Kind::alongGuideLine, guide != nullptr);
            member->setKind(Kind::isTrimmer, trimmer);
            // Must come before the member is entered in the index and counted, because the check
            // may delete it.
            if (settings.bearingWalls != nullptr &&
                dropJoistOverBearingWall(member, *settings.bearingWalls, direction)) {
                continue;
            }
            if (settings.mergeIndex != nullptr) {
                // Later stations of the same layout can then find this joist without the index
                // being built anew.
                settings.mergeIndex->add(member);
            }
            ++made;
            madeMember = member;
        }
    }
    return made == 1 ? madeMember : nullptr;
}

// --- Openings ----------------------------------------------------------------------------------

std::vector<platformOpening> collectPlatformOpenings(platForm& platform, const Vector2& joistDirection,
                                                     int32_t capacity)
{
    // Finds the holes that can be framed, notes the box of each along and across the joists, and
    // marks the edges on that box with a double rim. Holes past the capacity are neither recorded
    // nor marked.
    std::vector<platformOpening> openings;
    const Vector2 direction(joistDirection.dx, joistDirection.dy, 1.0);
    const Vector2 across = layoutDirection(direction);
    const Location2 origin = layoutStart(platform);
    const double inch = gRoundUnitsPerInch;
    const double squareFoot = double(gUnitsPerFoot) * double(gUnitsPerFoot);
    for (platForm* hole = platform.nextHole(); hole != nullptr && int32_t(openings.size()) < capacity;
         hole = hole->nextHole()) {
        platformOpening record;
        int32_t rimless = 0;
        for (const Line* edge : hole->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            // The box is built from the start points of the edges, which cover each corner of a
            // loop once.
            const Location2& p = edge->getPvector().getStart();
            const double station = alongJoists(p, origin, across);
            const double along = alongJoists(p, origin, direction);
            record.leastStation = std::min(record.leastStation, station);
            record.greatestStation = std::max(record.greatestStation, station);
            record.leastAlong = std::min(record.leastAlong, along);
            record.greatestAlong = std::max(record.greatestAlong, along);
            if ((getRimFlags(*edge) & platEd::kRim) == 0) {
                ++rimless;
            }
        }
        // All four corners of the box must lie in the platform, since headers and trimmers run
        // along the box and not along the hole's own edges.
        bool inside = true;
        for (double station : {record.leastStation, record.greatestStation}) {
            for (double along : {record.leastAlong, record.greatestAlong}) {
                inside = inside && platform.isInside(movedBy(movedBy(origin, across, station), direction, along));
            }
        }
        const double area = std::fabs(hole->getSignedArea());
        // Over 200 square feet a hole is not framed. Between 100 and 200 it is, unless more than
        // two of its edges carry no rim.
        if (!inside || area > 200.0 * squareFoot || (area > 100.0 * squareFoot && rimless > 2)) {
            continue;
        }
        // The edges along the opening's box carry a double rim, so that the
        // joists that end there stop behind the headers and trimmers.
        for (Line* edge : hole->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            const Location2 middle = edge->pointAtDistance2(edge->getLength() * 0.5, STARTV);
            const Vector2 d = edge->getDirection(STARTV);
            double value = 0.0;
            double least = 0.0;
            double greatest = 0.0;
            // An edge within about 3 degrees of the joists is compared by station, one square to
            // them by its distance along; slanted edges stay unmarked.
            if (std::fabs(d.dot(across)) < 0.05) {
                value = alongJoists(middle, origin, across);
                least = record.leastStation;
                greatest = record.greatestStation;
            } else if (std::fabs(framingCross(d, across)) < 0.05) {
                value = alongJoists(middle, origin, direction);
                least = record.leastAlong;
                greatest = record.greatestAlong;
            } else {
                continue;
            }
            // Within 4 in of a side of the box the edge counts as lying on it, which lets small
            // steps in the hole's outline pass.
            if (std::fabs(value - least) <= 4.0 * inch || std::fabs(value - greatest) <= 4.0 * inch) {
                setRimFlags(*edge, uint8_t(getRimFlags(*edge) | platEd::kDoubleRim));
            }
        }
        record.kind = 2;
        record.flags = platform.hasPlatFlag(platForm::kDepthModeZero) ? platformOpening::kSingleFraming : 0;
        openings.push_back(record);
    }
    return openings;
}

// Frames one recorded opening: trimmers along its sides through placeJoistRun, then headers across
// its ends.
void frameOpening(platForm& platform, const joistRunSettings& settings, std::vector<platformOpening>& openings,
                  int32_t index)
{
    using Kind = frameBox::Kind;
    if (index < 0 || index >= int32_t(openings.size()) || settings.target == nullptr) {
        return;
    }
    const double w = settings.width;
    const bool single = (openings[size_t(index)].flags & platformOpening::kSingleFraming) != 0;
    // A copy taken for the reckoning; the framed mark is set on the entry in the list at the end.
    const platformOpening r = openings[size_t(index)];
    // Centre lines outside the opening: for one from 20 to 50 with members 1.5 wide, single
    // framing gives 19.25 and 50.75, double framing 17.75, 19.25, 50.75 and 52.25.
    const std::vector<double> stations =
        single ? std::vector<double>{r.leastStation - 0.5 * w, r.greatestStation + 0.5 * w}
               : std::vector<double>{r.leastStation - 1.5 * w, r.leastStation - 0.5 * w,
                                     r.greatestStation + 0.5 * w, r.greatestStation + 1.5 * w};
    joistRunSettings trimmers = settings;
    trimmers.openings = &openings;
    // Without wall records the trimmers stay even where they run over a bearing wall.
    trimmers.bearingWalls = nullptr;
    for (double station : stations) {
        placeJoistRun(platform, trimmers, station, index, nullptr);
    }
    const Vector2 direction(settings.direction.dx, settings.direction.dy, 1.0);
    const Vector2 across = layoutDirection(direction);
    const Location2 origin = layoutStart(platform);
    const std::vector<double> distances =
        single ? std::vector<double>{r.leastAlong - 0.5 * w, r.greatestAlong + 0.5 * w}
               : std::vector<double>{r.leastAlong - 1.5 * w, r.leastAlong - 0.5 * w, r.greatestAlong + 0.5 * w,
                                     r.greatestAlong + 1.5 * w};
    for (size_t i = 0; i < distances.size(); ++i) {
        const Location2 start = movedBy(movedBy(origin, across, r.leastStation), direction, distances[i]);
        // Headers are only as long as the opening is wide, so they end against the inner trimmers.
        const pvector axis(start, movedBy(start, across, r.greatestStation - r.leastStation));
        frameBox* header = createPlatformMember(axis, w, *settings.target, platform);
        header->setMemberType(settings.memberType);
        header->setKind(Kind::isHeader, true);
        header->setKind(Kind::isDeck, settings.deck && platform.getPlatKind() == platForm::kFloor);
        // In double framing, entries 0 and 3 are the outer headers on the low and high side;
        // single headers carry neither mark.
        header->setKind(Kind::isHeaderLowSide, !single && i == 0);
        header->setKind(Kind::isHeaderHighSide, !single && i == 3);
    }
    openings[size_t(index)].flags |= platformOpening::kFramed;
}

// --- Rims along a loop ---------------------------------------------------------------------------

namespace {

// Rims and edge lines use the next type in place of this one, while every other member type is
// kept.
constexpr int16_t kIJoistMemberType = 1;
constexpr int16_t kLvlMemberType = 4;

// The plan whose walls stand under the platform's rims.
plan* rimSupportPlan(const platForm& platform)
{
    // Ceilings below and floor platforms look at the plan one floor down, other kinds at their
    // own. The result may be null, and frameLoopRims then takes it that there are no walls.
    plan* own = platform.getPlatformPlan();
    if (own == nullptr) {
        return nullptr;
    }
    const int32_t kind = platform.getPlatKind();
    if (kind != platForm::kCeilingBelow && kind != platForm::kFloor) {
        return own;
    }
    const Document* document = own->getDocument();
    return document != nullptr ? document->getFloorPlan(platform.getFloorNo() - 1) : nullptr;
}

// The finish every rim member gets.
void finishRim(frameBox& rim, const joistRunSettings& settings, int16_t memberType)
{
    rim.setKind(frameBox::Kind::isDeck, settings.deck);
    rim.setMemberType(memberType);
    rim.setKind(frameBox::Kind::isRimJoist, true);
    // A rim within a hair of a standard angle takes it exactly; any other
    // keeps its own direction.
    const int16_t code = findAngleCode(rim.getAxis().getVector(), 0.0001);
    // Code 0 means that no standard angle lies close enough, and the axis stays untouched.
    if (code == 0) {
        return;
    }
    Vector2 snapped(1.0, 0.0, 1.0);
    snapped.setAngleDegrees(angleCodeDegrees(code));
    pvector axis = rim.getAxis();
    const double length = axis.getLength();
    // The rim turns about its start and keeps its length, so only its far end moves, by about a
    // ten-thousandth of the length at most.
    rim.setAxis(pvector(axis.getStart(), Location2(axis.getStart().x + snapped.dx * length,
                                                   axis.getStart().y + snapped.dy * length)));
}

} // namespace

// Lays one or two rims along each straight edge of a loop, working from flags set earlier. Curved
// edges are left to frameArcRims, and edges without a record are passed over.
void frameLoopRims(platForm& platform, platForm& loop, const joistRunSettings& settings)
{
    if (settings.target == nullptr) {
        return;
    }
    const double w = settings.width;
    const bool hole = &loop != &platform;
    // The layout settings come for joists, so the rim's type is settled here once and handed to
    // finishRim.
    const int16_t memberType = settings.memberType == kIJoistMemberType ? kLvlMemberType : settings.memberType;
    const Vector2 direction(settings.direction.dx, settings.direction.dy, 1.0);
    const Vector2 across = layoutDirection(direction);
    const Location2 origin = layoutStart(platform);
    plan* supportPlan = rimSupportPlan(platform);
    const double inch = gRoundUnitsPerInch;
    const std::vector<Line*> edges = loop.getEdges();
    // Every edge's record looked up once: neighbours ask for it again.
    std::vector<const platEd*> records(edges.size(), nullptr);
    for (size_t index = 0; index < edges.size(); ++index) {
        records[index] = edges[index] != nullptr ? platEd::of(*edges[index]) : nullptr;
    }
    const auto rimFlagsAt = [&](size_t index) { return records[index] != nullptr ? records[index]->rimFlags : 0; };
    const size_t count = edges.size();
    for (size_t index = 0; index < count; ++index) {
        Line* edge = edges[index];
        const platEd* record = records[index];
        if (record == nullptr || edge->isArc()) {
            continue;
        }
        const uint8_t rim = record->rimFlags;
        const bool carries = (rim & platEd::kRim) != 0;
        const bool isDouble = (rim & platEd::kDoubleRim) != 0;
        // Edges that carry no rim still get one when joists are pulled back everywhere. Double
        // edges of a hole are left out, since frameOpening lays headers and trimmers there.
        if ((!carries && !settings.edgePullBack) || record->rimHeight > 0 || (hole && isDouble)) {
            continue;
        }
        const Line* neighbours[2] = {edge->next(STARTV), edge->next(ENDV)};
        if (neighbours[0] == nullptr || neighbours[1] == nullptr) {
            continue;
        }
        const pvector& segment = edge->getPvector();
        const Vector2 d = segment.getDirection(STARTV);
        // How the outline travels into the edge's start and out of its end.
        const Vector2 endOfPrevious = neighbours[0]->getDirection(ENDV);
        // An edge's direction at its end points back along it, so it is turned round to give the
        // way the outline arrives at this edge.
        const Vector2 into(-endOfPrevious.dx, -endOfPrevious.dy, 1.0);
        const Vector2 outOf = neighbours[1]->getDirection(STARTV);
        bool straight[2];
        // Bends under 7.3 degrees count as straight and get no cut. This also covers neighbouring
        // chords of a curve at 7 degrees each.
        straight[0] = std::fabs(signedAngleBetween(into, d)) < 7.3;
        straight[1] = std::fabs(signedAngleBetween(d, outOf)) < 7.3;
        const Location2 vertex[2] = {segment.getStart(), segment.getEndPoint(ENDV)};
        // Edges of a loop are its neighbours in list order.
        const size_t before = (index + count - 1) % count;
        const size_t after = (index + 1) % count;
        // The looked-up records serve only while list order and linked order agree; otherwise the
        // neighbours are asked directly.
        const bool inOrder = edges[before] == neighbours[0] && edges[after] == neighbours[1];
        const bool neighbourDouble[2] = {
            ((inOrder ? rimFlagsAt(before) : getRimFlags(*neighbours[0])) & platEd::kDoubleRim) != 0,
            ((inOrder ? rimFlagsAt(after) : getRimFlags(*neighbours[1])) & platEd::kDoubleRim) != 0};
        // Only the outline gets a second rim; it is laid by a second pass further in.
        const int passes = (!hole && isDouble) ? 2 : 1;
        double inset = w / 2.0;
        double cornerInset[2] = {w / 2.0, w / 2.0};
        for (int pass = 0; pass < passes; ++pass) {
            if (pass > 0) {
                inset += w;
                for (int end = 0; end < 2; ++end) {
                    // With members 1.5 wide the second rim's centre lies at 0.75 + 1.5 = 2.25 from
                    // the edge. Beside a double neighbour its end stops at 0.75 + 3 = 3.75, behind
                    // both of the neighbour's rims; beside a single one at 2.25.
                    cornerInset[end] += neighbourDouble[end] ? 2.0 * w : w;
                }
            }
            const Location2 p[2] = {
                offsetCornerPoint(inset, cornerInset[0], false, segment, neighbours[0]->getPvector()),
                offsetCornerPoint(inset, cornerInset[1], true, segment, neighbours[1]->getPvector())};
            frameBox* made = nullptr;
            if (isDouble && d.isParallelTo(direction, 0.0001)) {
                // Along the joists the rim is laid as a joist run that stops
                // behind the rims it meets where the outline turns.
                bool turns[2];
                turns[0] = framingCross(into, d) < 0.0;
                turns[1] = framingCross(d, outOf) > 0.0;
                bool wall[2] = {false, false};
                for (int end = 0; end < 2 && supportPlan != nullptr; ++end) {
                    const Line& neighbour = *neighbours[end];
                    // Only a neighbour without a double rim is checked for a wall in its place.
                    if (!neighbourDouble[end]) {
                        const Location2 middle = neighbour.pointAtDistance2(neighbour.getLength() * 0.5, STARTV);
                        wall[end] = supportPlan->findNearestParallelWall(middle, &neighbour.getPvector(), 10.0 * inch,
                                                                         0.05, plan::WallFilter()) != nullptr;
                    }
                }
                if ((turns[0] || turns[1]) && !(wall[0] && wall[1])) {
                    joistGuideLine guide;
                    // The edge itself is the guide and short pieces are allowed, so even an edge
                    // under 4 ft long gets its run.
                    guide.line = segment;
                    guide.flags = joistGuideLine::kShortPiecesAllowed;
                    joistRunSettings run = settings;
                    run.bearingWalls = nullptr;
                    made = placeJoistRun(platform, run, alongJoists(p[0], origin, across), -1, &guide);
                    // No piece or several pieces both come back as null. This pass then adds no
                    // plain rim, as that would lie on the joists just laid.
                    if (made == nullptr) {
                        continue;
                    }
                    // The run follows the joists' direction and may be opposite to the edge;
                    // turned round, its end numbers match those of p, vertex and turns.
                    if (made->getAxis().getVector().dot(d) < 0.0) {
                        pvector axis = made->getAxis();
                        axis.reverse();
                        made->setAxis(axis);
                    }
                    for (int16_t end = 0; end < 2; ++end) {
                        const bool other = turns[1 - end];
                        // An end where the outline turns stays where the run stopped, behind the
                        // crossing rim. Other ends are brought to the corner point, as is a
                        // turning end over a wall when the other end turns too.
                        if (turns[end] && !(wall[end] && other)) {
                            continue;
                        }
                        made->setCorner(end, p[end]);
                        if (!straight[end]) {
                            // The cut runs from the outline's corner to the rim's own corner
                            // point, the mitre line shared with the neighbour.
                            made->setEndCutToSegment(end, 5, pvector(vertex[end], p[end]));
                        }
                    }
                }
            }
            if (made == nullptr) {
                made = createPlatformMember(pvector(p[0], p[1]), w, *settings.target, platform);
                for (int16_t end = 0; end < 2; ++end) {
                    if (!straight[end]) {
                        made->setEndCutToSegment(end, 5, pvector(vertex[end], p[end]));
                    }
                }
            }
            finishRim(*made, settings, memberType);
            if (pass == 0 && settings.deck) {
                // The index counts edges of the platform's outline, so the wall found is used only
                // when the loop is no hole. Only the outer rim of a deck takes the railing's
                // material.
                const Wall* wall = platform.getEdgeWall(int32_t(index));
                if (!hole && wall != nullptr && wall->isRailing()) {
                    made->setStoredMaterialNumber(wall->getMaterialNumber(nullptr, 0, false));
                }
            }
        }
    }
}

// --- Joists along parallel edges and walls -------------------------------------------------------

namespace {

constexpr int32_t kMaxExtraLines = 100;
constexpr int32_t kMaxOverlapPairs = 100;
// Flags of a line record beside the guide flag of the joist run (edge lines
// allow short pieces).
constexpr int16_t kEdgeLineRecord = joistGuideLine::kShortPiecesAllowed;
// Dropped lines stay in the list with this mark, so indices held by the loops remain valid.
constexpr int16_t kDroppedRecord = 0x02;
// A wall line with this mark gets one joist instead of two, as another member or line already lies
// close by.
constexpr int16_t kMemberNearRecord = 0x04;

// The line turned to run in the direction.
pvector runningWith(const pvector& line, const Vector2& direction)
{
    // Once the lines all run the same way, their starts and ends can be compared directly.
    return line.getVector().dot(direction) < 0.0 ? line.getReversed() : line;
}

double signedAcross(const pvector& line, const Location2& p)
{
    // Callers pass the result on to offsetSideways, so both must use the same sign for the same
    // side.
    return Line(line).sideOf(p);
}

} // namespace

// Recognises a platform's members by its ID and floor number together with the floor or ceiling
// mark; rafters are left out. A null direction takes members running any way.
std::vector<frameBox*> collectPlatformMembers(const platForm& platform, picture& objects,
                                              const Vector2* direction)
{
    using Kind = frameBox::Kind;
    std::vector<frameBox*> found;
    const Kind sort = platform.getPlatKind() == platForm::kFloor ? Kind::isFloor : Kind::isCeiling;
    const auto identity = static_cast<int32_t>(platform.getID().value());
    const SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member == nullptr || !member->getKind(sort) || member->getKind(Kind::isRafter) ||
            member->getMemberSubNumber() != identity || member->getMemberNumber() != platform.getFloorNo()) {
            continue;
        }
        if (direction != nullptr && !member->getAxis().getVector().isParallelTo(*direction, 0.0001)) {
            continue;
        }
        found.push_back(member);
    }
    return found;
}

pvector wallCentreLineBetweenFaces(const Wall& wall)
{
    pvector line = wall.getPVector();
    // The mean of the two surface offsets: surfaces at 3 and -1 put the line at 1.
    line.offsetSideways((wall.getSurfaceOffset(0, 0) + wall.getSurfaceOffset(1, 0)) / 2.0);
    return line;
}

// Adds joists that the regular layout does not place: along edges and walls that run with the
// joists. It gathers the lines first, clears them of each other and of existing members, and lays
// joists last, so it must run after the regular joists are in the target.
void frameFloorPlatformExtras(platForm& platform, const joistRunSettings& settings, const joistRunExtent& extent)
{
    if (settings.target == nullptr) {
        return;
    }
    const double w = settings.width;
    const double inch = gRoundUnitsPerInch;
    const double foot = double(gUnitsPerFoot);
    const Vector2 direction(settings.direction.dx, settings.direction.dy, 1.0);
    const Vector2 across = layoutDirection(direction);
    const Location2 origin = layoutStart(platform);
    std::vector<joistGuideLine> records;

    // 1. Edge lines, half a width inside the edges that run with the joists.
    for (const Line* edge : platform.getEdges()) {
        if (int32_t(records.size()) >= kMaxExtraLines) {
            break;
        }
        if (edge == nullptr || edge->isArc() || !edge->getDirection(STARTV).isParallelTo(direction, 0.0001)) {
            continue;
        }
        pvector line = edge->getPvector();
        line.offsetSideways(w / 2.0);
        const Line* previous = edge->next(STARTV);
        const Line* next = edge->next(ENDV);
        const Vector2 d = line.getDirection(STARTV);
        if (previous != nullptr && framingCross(previous->getDirection(STARTV), d) > 0.0) {
            // The line is lengthened while it still runs as the edge does, since start and end
            // change places if it is turned afterwards. Only ends where the outline turns left
            // grow, by 6 in.
            line.extendBy(STARTV, 6.0 * inch);
        }
        if (next != nullptr && framingCross(d, next->getDirection(STARTV)) > 0.0) {
            line.extendBy(ENDV, 6.0 * inch);
        }
        joistGuideLine record;
        record.line = runningWith(line, direction);
        record.flags = kEdgeLineRecord;
        records.push_back(record);
    }

    // 2. Wall lines: partitions of the platform's own floor that run with
    // the joists over the platform; a wall kept out of the side queries by
    // either of its two exclusion bytes carries no joists either.
    if (plan* floor = platform.getPlatformPlan()) {
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size() && int32_t(records.size()) < kMaxExtraLines; ++i) {
            const Wall* wall = walls.getAt(i);
            if (wall == nullptr || wall->isInvisible() || wall->isRailing() || wall->isCurved() ||
                wall->getSideQueryExclusion(0) != 0 || wall->getSideQueryExclusion(1) != 0 ||
                wall->getLength() < 3.5 * foot || !wall->isParallelTo(direction, 0.0001)) {
                continue;
            }
            const pvector line = runningWith(wallCentreLineBetweenFaces(*wall), direction);
            const double station = alongJoists(line.getStart(), origin, across);
            const double a = alongJoists(line.getStart(), origin, direction);
            const double b = alongJoists(line.getEndPoint(ENDV), origin, direction);
            // The extent must be measured from layoutStart like the values here. The line has to
            // lie among the joists' stations and share some length with them.
            if (station < extent.leastStation || station > extent.greatestStation ||
                std::min(b, extent.greatestAlong) - std::max(a, extent.leastAlong) <= 0.0) {
                continue;
            }
            joistGuideLine record;
            record.line = line;
            records.push_back(record);
        }
    }

    // 3. Lines that lie on each other become one; an edge line wins.
    for (size_t i = 0; i < records.size(); ++i) {
        for (size_t j = i + 1; j < records.size() && (records[i].flags & kDroppedRecord) == 0; ++j) {
            if ((records[j].flags & kDroppedRecord) != 0) {
                continue;
            }
            // Read anew for each pair, because line i may have grown or shifted with the pair
            // before.
            const double d = signedAcross(records[i].line, records[j].line.getStart());
            const double v = records[i].line.signedOverlapLength(records[j].line);
            const bool jWall = (records[j].flags & kEdgeLineRecord) == 0;
            const bool onLine = std::fabs(d) < 0.1 * inch || (std::fabs(d) < 4.0 && jWall);
            // Lines on one another join even across a gap of up to 6 in, which shows as a negative
            // overlap.
            if (onLine && v > -6.0 * inch) {
                records[i].line.extendToCover(records[j].line);
                if ((records[i].flags & kEdgeLineRecord) != 0) {
                    records[j].flags |= kDroppedRecord;
                } else if (!jWall) {
                    records[i].flags |= kDroppedRecord;
                } else {
                    records[i].line.offsetSideways(d / 2.0);
                    records[j].flags |= kDroppedRecord;
                }
            } else if (std::fabs(d) < 6.0 && v > 4.0 * foot) {
                records[i].flags |= kMemberNearRecord;
                records[j].flags |= kMemberNearRecord;
            }
        }
    }

    // 4. What existing members already cover is taken off the lines.
    const std::vector<frameBox*> members = collectPlatformMembers(platform, *settings.target, &direction);
    // The size is read anew on each turn, since a split appends a line; that rest is then held
    // against all members too.
    for (size_t r = 0; r < records.size(); ++r) {
        for (const frameBox* member : members) {
            if ((records[r].flags & kDroppedRecord) != 0) {
                break;
            }
            const double d = signedAcross(records[r].line, member->getAxis().getStart());
            const bool edgeLine = (records[r].flags & kEdgeLineRecord) != 0;
            // Edge lines keep their place and give up the covered stretch; wall lines, handled
            // further down, move aside instead.
            if (std::fabs(d) < w && edgeLine) {
                bool none = false;
                const pvector covered = records[r].line.overlapWith(member->getAxis(), none);
                if (!none && covered.getLength() > 6.0 * inch) {
                    const pvector line = records[r].line;
                    const double low = line.distanceAlong(STARTV, covered.getStart());
                    const double high = line.distanceAlong(STARTV, covered.getEndPoint(ENDV));
                    // a and b are the uncovered lengths before and after the member. On a 20 ft
                    // line covered from 5 to 10 ft both exceed 3.5 ft and two lines remain;
                    // covered from 2 to 10 ft only the part from 10 to 20 ft stays.
                    const double a = std::min(low, high);
                    const double b = line.getLength() - std::max(low, high);
                    const double limit = 3.5 * foot;
                    if (a <= limit && b <= limit) {
                        records[r].flags |= kDroppedRecord;
                    } else if (a <= limit) {
                        records[r].line = pvector(line.getPointAlong(std::max(low, high), STARTV), line.getEndPoint(ENDV));
                    } else if (b <= limit) {
                        records[r].line = pvector(line.getStart(), line.getPointAlong(std::min(low, high), STARTV));
                    } else {
                        records[r].line = pvector(line.getStart(), line.getPointAlong(std::min(low, high), STARTV));
                        // With the list full, the part behind the member is given up and only the
                        // front part is kept.
                        if (int32_t(records.size()) < kMaxExtraLines) {
                            joistGuideLine rest = records[r];
                            rest.line = pvector(line.getPointAlong(std::max(low, high), STARTV), line.getEndPoint(ENDV));
                            records.push_back(rest);
                        }
                    }
                }
            } else if (std::fabs(d) < w) {
                // Shifts the line until its centre lies one full width from the member's: with d =
                // 0.5 and a width of 1.5 it moves by -1, which leaves 1.5 between them.
                records[r].line.offsetSideways(d >= 0.0 ? d - w : d + w);
            }
            // Uses the distance from before the shift, so a line that has just moved aside is
            // marked as well.
            if (std::fabs(d) < 6.0 * inch) {
                records[r].flags |= kMemberNearRecord;
            }
        }
    }

    // 5. The joists: a doubled joist under a free wall line, one joist on
    // every other line.
    joistRunSettings run = settings;
    run.openings = nullptr;
    // These joists are meant to lie over walls, so the check that removes joists above bearing
    // walls must not see them.
    run.bearingWalls = nullptr;
    // The run keeps the deck flag: the next framing of a deck finds its old
    // members by that flag alone, so joists laid here without it would stay
    // behind and pile up on every rebuild.
    for (const joistGuideLine& record : records) {
        // Tested at the end because the steps above can shorten a line below 3.5 ft.
        if ((record.flags & kDroppedRecord) != 0 || !(record.line.getLength() > 3.5 * foot)) {
            continue;
        }
        const bool edgeLine = (record.flags & kEdgeLineRecord) != 0;
        run.memberType =
            edgeLine && settings.memberType == kIJoistMemberType ? kLvlMemberType : settings.memberType;
        std::vector<double> offsets{0.0};
        if (!edgeLine && (record.flags & kMemberNearRecord) == 0) {
            // Two joists side by side with their joint on the wall's centre line.
            offsets = {-w / 2.0, w / 2.0};
        }
        for (double offset : offsets) {
            joistGuideLine guide = record;
            guide.line.offsetSideways(offset);
            placeJoistRun(platform, run, alongJoists(guide.line.getStart(), origin, across), -1, &guide);
        }
    }

    // 6. Short overlaps with the neighbours.
    meetShortOverlaps(platform, *settings.target, direction, w);
}

// Shortens pairs of parallel members that overlap by less than 3 ft, so that they meet at one
// point. The first of a pair must be a guided joist or trimmer; the second may be any later member
// of the platform.
void meetShortOverlaps(const platForm& platform, picture& objects, const Vector2& direction, double width)
{
    using Kind = frameBox::Kind;
    const std::vector<frameBox*> members = collectPlatformMembers(platform, objects, &direction);
    const double foot = double(gUnitsPerFoot);
    // The members' start points side by side, kept as the pairs move them:
    // every guide or trimmer member is held against all later members, and
    // on a large grid reaching into each member for its start costs more
    // than the test itself.
    std::vector<Location2> starts;
    starts.reserve(members.size());
    for (const frameBox* member : members) {
        starts.push_back(member->getAxis().getStart());
    }
    int32_t pairs = 0;
    for (size_t i = 0; i < members.size() && pairs < kMaxOverlapPairs; ++i) {
        frameBox* first = members[i];
        if (!first->getKind(Kind::alongGuideLine) && !first->getKind(Kind::isTrimmer)) {
            continue;
        }
        std::optional<Line> firstLine(std::in_place, first->getAxis());
        for (size_t j = i + 1; j < members.size() && pairs < kMaxOverlapPairs; ++j) {
            // Members farther apart than 0.7 of a width stand side by side and may keep their
            // overlap.
            if (!(std::fabs(firstLine->sideOf(starts[j])) < 0.7 * width)) {
                continue;
            }
            frameBox* second = members[j];
            bool none = false;
            const pvector overlap = first->getAxis().overlapWith(second->getAxis(), none);
            if (none || !(overlap.getLength() > 0.1) || !(overlap.getLength() < 3.0 * foot)) {
                continue;
            }
            // Members from 0 to 100 and from 80 to 180 overlap over 20 and then both end at 90.
            const Location2 middle = overlap.getMidPoint();
            for (frameBox* member : {first, second}) {
                const pvector& axis = member->getAxis();
                // The end closer to the middle of the overlap is the one that moves; on a tie it
                // is the start.
                const int16_t nearer =
                    axis.getStart().distanceTo(middle) <= axis.getEndPoint(ENDV).distanceTo(middle) ? STARTV : ENDV;
                member->setCorner(nearer, middle);
            }
            // The kept starts and the first member's line must follow each change, or the later
            // tests would use old positions.
            starts[i] = first->getAxis().getStart();
            starts[j] = second->getAxis().getStart();
            firstLine.emplace(first->getAxis());
            ++pairs;
        }
    }
}

// --- Rims along curved edges ---------------------------------------------------------------------

namespace {

constexpr int32_t kMaxArcCrossings = 200;

// One crossing of a joist with the arc: its place along the arc, the joist, and the point itself.
struct arcCrossing {
    double along = 0.0;
    frameBox* member = nullptr;
    Location2 at;
};

// The member lying across the point: its centre line within its width of
// the point, the point inside its extent.
const frameBox* memberAcross(const std::vector<frameBox*>& members, const Location2& point)
{
    // Answers the first match in list order, not the nearest. Beams and posts do not count.
    for (const frameBox* member : members) {
        if (member->isBeam() || member->isPost()) {
            continue;
        }
        const pvector& axis = member->getAxis();
        if (std::fabs(signedAcross(axis, point)) < member->getWidth() && axis.isWithinSpan(point)) {
            return member;
        }
    }
    return nullptr;
}

// Where a member's side line meets the arc, the crossing nearest the point.
bool sideMeetsArc(const Line& arc, const pvector& side, const Location2& near, Location2& at)
{
    return nearestCrossing(arc, Line(side), near, at);
}

// Unlike finishRim this keeps the joists' member type and does not snap the direction, which suits
// chords at arbitrary angles.
frameBox* makeArcRim(const pvector& chord, const joistRunSettings& settings, platForm& platform)
{
    frameBox* rim = createPlatformMember(chord, settings.width, *settings.target, platform);
    rim->setKind(frameBox::Kind::isDeck, settings.deck);
    rim->setKind(frameBox::Kind::isRimJoist, true);
    rim->setMemberType(settings.memberType);
    return rim;
}

} // namespace

// Tells whether a chord may be laid, that is, whether no member lies across its middle. For a
// chord at the end of a stretch it also moves that end onto the nearest member's centre line; any
// other value of end leaves the chord alone.
bool admitChord(pvector& chord, const std::vector<frameBox*>& members, int16_t end, frameBox*& nearest)
{
    nearest = nullptr;
    const frameBox* across = memberAcross(members, chord.getMidPoint());
    if (end == STARTV || end == ENDV) {
        const Location2 point = chord.getEndPoint(end);
        double best = 0.0;
        for (frameBox* member : members) {
            if (member->isBeam() || member->isPost()) {
                continue;
            }
            const double d = std::fabs(signedAcross(member->getAxis(), point));
            // Only members within two widths of the end point come into question.
            if (d <= 2.0 * member->getWidth() && (nearest == nullptr || d < best)) {
                nearest = member;
                best = d;
            }
        }
    }
    if (nearest != nullptr) {
        bool parallel = false;
        const Location2 at = chord.intersect(nearest->getAxis(), parallel, 0.01);
        if (!parallel) {
            chord.moveEndTo(end, at);
            // Moving the end shifts the chord's middle, so the test is made again on the new
            // shape. With a parallel member the first answer stands.
            return memberAcross(members, chord.getMidPoint()) == nullptr;
        }
    }
    return across == nullptr;
}

// Works through each arc of the outline in turn. Joist ends are trimmed only after the chords
// between joists are in, because those chords are cut against the joists' sides.
void frameArcRims(platForm& platform, const joistRunSettings& settings)
{
    if (settings.target == nullptr) {
        return;
    }
    const double w = settings.width;
    const double inch = gRoundUnitsPerInch;
    const Vector2 direction(settings.direction.dx, settings.direction.dy, 1.0);
    for (Line* edge : platform.getEdges()) {
        auto* arc = dynamic_cast<cirArc*>(edge);
        if (arc == nullptr) {
            continue;
        }
        // Collected anew for each arc, since the work on the arc before has changed members.
        const std::vector<frameBox*> joists = collectPlatformMembers(platform, *settings.target, &direction);
        // 1. Where the joists cross the arc, in order along it.
        std::vector<arcCrossing> records;
        for (frameBox* joist : joists) {
            Location2 points[10];
            const int16_t count = cadObjectIntersection(*arc, Line(joist->getAxis()), points, 10);
            // A joist's line must give at least two points with the arc; the distance tests below
            // then sort out those that matter.
            if (count < 2) {
                continue;
            }
            for (int16_t i = 0; i < count && i < 10 && int32_t(records.size()) < kMaxArcCrossings; ++i) {
                int16_t nearEnd = 0;
                const double beyond = joist->signedEndDistance(points[i], nearEnd);
                const double along = arc->projectionParameter(points[i]);
                // The crossing may lie up to 4 in beyond the joist's end and 8 in beyond either
                // end of the arc, so joists that stop just short still count.
                if (beyond <= 4.0 * inch && along >= -8.0 * inch && along <= arc->getLength() + 8.0 * inch) {
                    records.push_back({along, joist, points[i]});
                }
            }
        }
        // Chords join neighbouring records, so they must be in order along the arc; equal places
        // keep the order in which they were found.
        std::stable_sort(records.begin(), records.end(),
                         [](const arcCrossing& a, const arcCrossing& b) { return a.along < b.along; });
        // 2. Joists that meet at the arc's ends stand for a corner.
        const auto count = int32_t(records.size());
        // Indices of the corner records near the start and the end of the arc, or -1 where there
        // is none. They are looked for only with more than two records.
        int32_t n = -1;
        int32_t c = -1;
        if (count > 2) {
            // The second crossing lies within a width of the first joist's centre line but belongs
            // to another joist, so no chord fits between the two.
            if (std::fabs(signedAcross(records[0].member->getAxis(), records[1].at)) <= 1.01 * w &&
                records[0].member != records[1].member) {
                n = 1;
            }
            if (std::fabs(signedAcross(records[size_t(count - 2)].member->getAxis(), records[size_t(count - 1)].at)) <=
                    1.01 * w &&
                records[size_t(count - 2)].member != records[size_t(count - 1)].member) {
                c = count - 2;
            }
        }
        // 3. The arc half a width inside: its stretches are covered by the
        // chords made.
        cirArc inside(*arc);
        ArcGeometry geometry = arc->getArcGeometry();
        // With a radius of 100 and members 1.5 wide, a clockwise arc gives 99.25 and any other
        // 100.75.
        geometry.radius += arc->isClockwise() ? -w / 2.0 : w / 2.0;
        inside.setArcGeometry(geometry);
        IntervalList covered(0.0, inside.getLength(), 0.1);

        // 4. A chord from joist to joist.
        frameBox* firstChord = nullptr;
        frameBox* lastChord = nullptr;
        for (int32_t k = 1; k < count; ++k) {
            if (k == n || k == c) {
                continue;
            }
            int32_t before = k - 1;
            // Corner records are skipped over. With five records, n = 1 and c = 3, record 2 is
            // joined to record 0 and record 4 to record 2.
            if (before == n) {
                before = 0;
            } else if (before == c) {
                before = c - 1;
            }
            const arcCrossing& from = records[size_t(before)];
            const arcCrossing& to = records[size_t(k)];
            // Crossings of one joist, or closer than 5 in along the arc, leave no room for a
            // chord.
            if (from.member == to.member || !(to.along - from.along > 5.0 * inch)) {
                continue;
            }
            pvector sideFrom = from.member->getAxis();
            // The chord ends at the faces of the joists and not at their centre lines, so each
            // axis is moved half a width towards the other crossing.
            sideFrom.offsetSideways(signedAcross(sideFrom, to.at) >= 0.0 ? w / 2.0 : -w / 2.0);
            pvector sideTo = to.member->getAxis();
            sideTo.offsetSideways(signedAcross(sideTo, from.at) >= 0.0 ? w / 2.0 : -w / 2.0);
            Location2 a;
            Location2 b;
            if (!sideMeetsArc(*arc, sideFrom, from.at, a) || !sideMeetsArc(*arc, sideTo, to.at, b)) {
                continue;
            }
            pvector chord(a, b);
            chord.offsetSideways(w / 2.0);
            bool parallel = false;
            // Moving the chord sideways takes its ends off the joists' faces; intersecting again
            // puts them back.
            const Location2 start = chord.intersect(sideFrom, parallel, 0.01);
            if (!parallel) {
                chord.moveEndTo(STARTV, start);
            }
            const Location2 end = chord.intersect(sideTo, parallel, 0.01);
            if (!parallel) {
                chord.moveEndTo(ENDV, end);
            }
            frameBox* rim = makeArcRim(chord, settings, platform);
            rim->setEndCutToSegment(STARTV, 5, sideFrom);
            rim->setEndCutToSegment(ENDV, 5, sideTo);
            firstChord = firstChord != nullptr ? firstChord : rim;
            lastChord = rim;
            const double p = inside.projectionParameter(chord.getStart());
            const double q = inside.projectionParameter(chord.getEndPoint(ENDV));
            // Projections may come in either order, hence min and max. The stretch is widened by a
            // width at each end so that the rest chords keep clear of the joist.
            covered.addTaken(std::min(p, q) - w, std::max(p, q) + w);
        }

        // 5. The joists end at the arc, or at the chords at its corners.
        for (int32_t j = 0; j < count; ++j) {
            frameBox* joist = records[size_t(j)].member;
            const Location2& at = records[size_t(j)].at;
            int16_t nearEnd = 0;
            joist->signedEndDistance(at, nearEnd);
            if (j == n || j == c) {
                // If no chord was made, both pointers are null and the corner joist stays as it
                // is.
                if (frameBox* chord = j == n ? firstChord : lastChord) {
                    joist->moveEndToLine(nearEnd, *chord);
                }
                continue;
            }
            // Only an end within 4 in of the crossing is fitted; an end that runs far past the arc
            // is left alone.
            if (joist->getAxis().getEndPoint(nearEnd).distanceTo(at) <= 4.0 * inch) {
                joist->fitEndToEdge(nearEnd, *arc, 0);
            }
        }

        // 6. Chords of at most 16 in along the stretches still free.
        for (const IntervalList::Interval& stretch : covered.getFree()) {
            const double length = stretch.high - stretch.low;
            if (!(length > 6.0 * inch)) {
                continue;
            }
            // A stretch of 40 in gives int(40 / 16 + 1) = 3 chords of 13.3 in; exactly 32 in also
            // gives 3, so a chord stays under 16 in.
            const auto parts = static_cast<int32_t>(length / (16.0 * inch) + 1.0);
            const double step = length / parts;
            for (int32_t i = 0; i < parts; ++i) {
                pvector chord(inside.pointAtDistance2(stretch.low + i * step, STARTV),
                              inside.pointAtDistance2(stretch.low + (i + 1) * step, STARTV));
                // Collected for each chord, in any direction, so that the rims just made also
                // block the next one.
                const std::vector<frameBox*> members = collectPlatformMembers(platform, *settings.target, nullptr);
                // Only the first and last chord have an end to fit. A stretch of a single chord
                // counts as a first one, so just its start is fitted.
                const int16_t end = i == 0 ? STARTV : (i == parts - 1 ? ENDV : int16_t(-1));
                frameBox* nearest = nullptr;
                if (!admitChord(chord, members, end, nearest)) {
                    continue;
                }
                frameBox* rim = makeArcRim(chord, settings, platform);
                // admitChord names a member only for a first or last chord, so end is a real end
                // here and not -1.
                if (nearest != nullptr) {
                    rim->moveEndToLine(end, *nearest);
                }
            }
        }
    }
}
