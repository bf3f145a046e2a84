// The joist direction line over a platform, the supports under it and its
// joist direction, and the trimming of floor members at beams.
#include "platform/PlatformSupports.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "wall/Wall.h"

namespace {

// Works out which way a platform's joists run and which objects carry them, and cuts and fits
// framing members on a floor. platformFramingPlan picks the plan to search, and both the direction
// line search and the support collection filter that plan's objects by the sort flag it sets.
// Collecting supports also edits the plan, because support lines and outline edges are moved onto
// walls before the list is returned. That list is then meant for computeJoistDirection, which uses
// it only when no direction line decides. The trimming and end fitting are separate passes over
// one floor's picture.
constexpr int16_t kSupportLineType = 31;
constexpr int16_t kSupportMemberType = 68;
constexpr int16_t kSupportPlatformType = 52;

// The sort must match exactly: with ceilingSort false a ceiling line is rejected, just as a floor
// line is with true. A null object fails the cast and gives false.
bool isJoistLineOfSort(const lobject* object, bool ceilingSort)
{
    const auto* line = dynamic_cast<const Line*>(object);
    return line != nullptr && line->which() == kSupportLineType && line->isJoistDirectionLine() &&
           isCeilingSortObject(*line) == ceilingSort;
}

// The objects of the plan's picture in picture order.
std::vector<lobject*> pictureObjects(plan& floor)
{
    // The pointers are copied out so that callers can loop while their work adds objects to the
    // picture. Empty slots are left out, so callers need no null check.
    std::vector<lobject*> objects;
    const SparsePtrArray<lobject*>& list = floor.getPicture().getObjectList();
    objects.reserve(size_t(list.size()));
    for (int32_t i = 0; i < list.size(); ++i) {
        if (lobject* object = list.getAt(i)) {
            objects.push_back(object);
        }
    }
    return objects;
}

// The segment an object is tested with: the middle edge of an outline, the
// object's own line for a line or a member; false for other kinds.
bool testSegment(const CADObject& object, pvector& segment)
{
    const int16_t type = object.which();
    if (type == kSupportLineType || type == kSupportMemberType) {
        segment = object.getBox();
        return true;
    }
    const polyLine* outline = supportOutlineOf(object);
    if (outline == nullptr) {
        return false;
    }
    // Integer division picks the edge: four edges give index 2, a single edge gives index 0.
    // supportOutlineOf has already ruled out an outline without edges, so the index exists.
    segment = outline->getLine(outline->numEdges() / 2).getPvector();
    return true;
}

// The edges a support contributes to the joist direction: an outline's edges
// one by one, any other object its own line.
void supportEdges(const CADObject& object, bool withPlatforms, std::vector<pvector>& edges)
{
    const int16_t type = object.which();
    // Platforms are not in isSupportOutlineType, so withPlatforms is what lets a platform
    // contribute its own edges when it has no supports.
    if (isSupportOutlineType(type) || (withPlatforms && type == kSupportPlatformType)) {
        if (const auto* outline = dynamic_cast<const polyLine*>(&object)) {
            for (const Line* edge : outline->getEdges()) {
                edges.push_back(edge->getPvector());
            }
            return;
        }
    }
    edges.push_back(object.getBox());
}

// A support line or outline edge that runs along a wall is moved onto the
// wall's line; the framing members that only repeat it are dropped.
void snapToWall(plan& floor, CADObject& object, int32_t edgeIndex, std::vector<CADObject*>& out)
{
    auto* outline = dynamic_cast<polyLine*>(&object);
    auto* line = dynamic_cast<Line*>(&object);
    // Taken by value because the object is moved below; the wall search, the parallel test and the
    // offset all refer to the position before the move.
    const pvector before = outline != nullptr ? outline->getLine(edgeIndex).getPvector() : object.getBox();
    Wall* walls[2] = {nullptr, nullptr};
    double distances[2] = {0.0, 0.0};
    double positions[2] = {0.0, 0.0};
    const int16_t found = floor.findWallsAtPoint(before.getMidPoint(), walls, distances, positions,
                                                 -10.0 * gRoundUnitsPerInch, false, false);
    if (found == 0) {
        return;
    }
    const Line probe(before);
    Wall* wall = walls[0];
    // Where two walls meet at the midpoint, the first may cross the edge, so the second gets its
    // chance. If the chosen one is not parallel either, nothing is moved and no member is dropped.
    if (found == 2 && !wall->isParallelToObject(probe, 0.0001)) {
        wall = walls[1];
    }
    if (!wall->isParallelToObject(probe, 0.0001)) {
        return;
    }
    // The distance is signed by the wall's direction, but the move is signed by the edge's own.
    // With 3 measured, an edge running the same way moves by -3 to get back to the wall, while one
    // running the opposite way has its sides swapped and moves by 3.
    double u = wall->getSignedDistance(before.getStart());
    if (wall->isSameDirectionAsObject(probe, 0.0001)) {
        u = -u;
    }
    if (outline != nullptr) {
        outline->moveEdge(edgeIndex, u, 0);
    } else if (line != nullptr) {
        line->offsetSideways(u);
    }
    // Read again after the move, so that members are compared with the edge where it now lies on
    // the wall.
    const pvector edge = outline != nullptr ? outline->getLine(edgeIndex).getPvector() : object.getBox();
    const Line moved(edge);
    const double foot = double(gUnitsPerFoot);
    // Only the list loses these members; they stay in the plan. A member goes when it is nearly
    // parallel to the edge, its position is less than a foot from the edge's line, and the edge
    // covers more than half its length: of a 10 ft member, 6 ft covered drops it and 5 ft keeps
    // it.
    std::erase_if(out, [&](CADObject* candidate) {
        auto* member = dynamic_cast<frameBox*>(candidate);
        if (member == nullptr || !member->getBox().getVector().isParallelTo(edge.getVector(), 0.01) ||
            !(std::fabs(moved.sideOf(member->getPosition())) < foot)) {
            return false;
        }
        bool none = false;
        const pvector covered = member->getBox().overlapWith(edge, none);
        return !none && covered.getLength() > 0.5 * member->getLength();
    });
}

} // namespace

// Lines carry their sort in their line flags and other objects in the general flags, so the line
// test has to come first.
bool isCeilingSortObject(const CADObject& object)
{
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        return (line->getLineFlags() & Line::kCeilingJoists) != 0;
    }
    return (object.getFlags() & CADObject::kFlagA4) != 0;
}

// Both the type number and the class must fit, and there must be at least one edge, so a caller
// may index edges without checking. The pointer still belongs to the object passed in.
const polyLine* supportOutlineOf(const CADObject& object)
{
    if (!isSupportOutlineType(object.which())) {
        return nullptr;
    }
    const auto* outline = dynamic_cast<const polyLine*>(&object);
    return outline != nullptr && outline->numEdges() > 0 ? outline : nullptr;
}

bool isSupportOutlineType(int16_t type)
{
    switch (type) {
    case 36: case 42: case 46: case 47: case 48: case 49: case 50: case 53: case 56: case 95: case 108:
    case 109: case 119: case 196: case 197: case 202: case 203: case 205: case 209: case 254: case 255:
    case 260: case 261: case 263: case 269: case 271: case 273: case 277: case 287: case 290: case 297:
        return true;
    default:
        return false;
    }
}

// A floor platform on floor 2 is framed in plan 1, while a platform of another kind on floor 2
// uses plan 2. If plan 0 is wanted but does not exist, plan 1 stands in and ceilingSortOnly
// becomes true, so that callers take only its ceiling objects. Any other missing plan gives null,
// and so does a missing plan 1.
plan* platformFramingPlan(const platForm& platform, const Document& document, bool& ceilingSortOnly)
{
    ceilingSortOnly = false;
    const int32_t kind = platform.getPlatKind();
    // A floor or the ceiling below it belongs to the floor underneath; on the
    // foundation floor there is none, and the framing stays on floor 0.
    const int32_t floor = kind == platForm::kCeilingBelow || kind == platForm::kFloor
                              ? std::max(0, platform.getFloorNo() - 1)
                              : int32_t(platform.getFloorNo());
    if (plan* found = document.getFloorPlan(floor)) {
        return found;
    }
    if (floor == 0) {
        ceilingSortOnly = true;
        return document.getFloorPlan(1);
    }
    return nullptr;
}

// The first matching line in picture order with a sample point inside the platform decides; later
// lines are not compared with it.
Line* findJoistDirectionLine(const Document& document, const platForm& platform)
{
    bool ceilingSort = false;
    plan* floor = platformFramingPlan(platform, document, ceilingSort);
    if (floor == nullptr) {
        return nullptr;
    }
    const double foot = double(gUnitsPerFoot);
    for (lobject* object : pictureObjects(*floor)) {
        if (!isJoistLineOfSort(object, ceilingSort)) {
            continue;
        }
        auto* line = static_cast<Line*>(object);
        const pvector& segment = line->getPvector();
        // The end samples sit a foot in from the ends, so a line that overshoots the outline
        // slightly can still be found. On a line shorter than two feet they are held at half its
        // length and coincide with the midpoint.
        const double d = std::min(segment.getLength() * 0.5, foot);
        for (const Location2& sample : {segment.getPointAlong(d, STARTV), segment.getPointAlong(d, ENDV),
                                        segment.getMidPoint()}) {
            if (!platform.isInside(sample)) {
                continue;
            }
            // A sample in a hole ends the search.
            return platform.isInsideRegion(sample) ? line : nullptr;
        }
    }
    return nullptr;
}

// True means that at least one member was passed to the cutting routine, not that anything was
// actually cut. Cutters are gathered before the first cut, so pieces added later do not become
// cutters themselves.
bool trimMembersAtBeams(Document& document, int32_t floorNumber)
{
    plan* floor = document.getFloorPlan(floorNumber);
    if (floor == nullptr) {
        return false;
    }
    using Kind = frameBox::Kind;
    std::vector<frameBox*> cutters;
    for (lobject* object : pictureObjects(*floor)) {
        auto* member = dynamic_cast<frameBox*>(object);
        if (member != nullptr && !member->getKind(Kind::isRafter) &&
            (member->isBeam() || member->getKind(Kind::isHeader))) {
            cutters.push_back(member);
        }
    }
    bool handed = false;
    for (frameBox* cutter : cutters) {
        // The cut adds pieces to the picture: each cutter walks the members
        // there are when it starts.
        for (lobject* object : pictureObjects(*floor)) {
            auto* member = dynamic_cast<frameBox*>(object);
            // A member marked keepOnRebuild is never cut, yet it may still cut others. Beams and
            // headers are not exempt, so one cutter can cut another.
            if (member == nullptr || member == cutter || member->getKind(Kind::keepOnRebuild)) {
                continue;
            }
            const bool isFloor = member->getKind(Kind::isFloor);
            const bool isCeiling = member->getKind(Kind::isCeiling);
            // Both flags must agree, so a floor beam leaves ceiling members alone, and a member
            // flagged as both is cut only by a cutter flagged as both.
            if ((!isFloor && !isCeiling) || isFloor != cutter->getKind(Kind::isFloor) ||
                isCeiling != cutter->getKind(Kind::isCeiling)) {
                continue;
            }
            cutMemberAtMember(member, *cutter, 1);
            handed = true;
        }
    }
    return handed;
}

void fitMemberEndsOfFloor(Document& document, MemberFilter filter, int32_t floorNumber)
{
    plan* floor = document.getFloorPlan(floorNumber);
    if (floor == nullptr) {
        return;
    }
    using Kind = frameBox::Kind;
    for (lobject* object : pictureObjects(*floor)) {
        auto* member = dynamic_cast<frameBox*>(object);
        // The same filter chooses the members to fit and is handed on to fitEndToMembers. Members
        // that are both floor and plank are skipped whatever the filter says.
        if (member == nullptr || !filter(*member) || (member->getKind(Kind::isFloor) && member->getKind(Kind::isPlank))) {
            continue;
        }
        fitEndToMembers(*member, STARTV, filter, 5, floor->getPicture());
        fitEndToMembers(*member, ENDV, filter, 5, floor->getPicture());
    }
}

int32_t collectPlatformSupports(const platForm& platform, Document& document, std::vector<CADObject*>& out,
                                int32_t capacity)
{
    out.clear();
    bool ceilingSort = false;
    plan* floor = platformFramingPlan(platform, document, ceilingSort);
    if (floor == nullptr) {
        return 0;
    }
    for (lobject* object : pictureObjects(*floor)) {
        // The limit applies before snapping drops repeated members, so the final count can be
        // below capacity even when more candidates were left in the picture.
        if (int32_t(out.size()) >= capacity) {
            break;
        }
        auto* cad = dynamic_cast<CADObject*>(object);
        if (cad == nullptr) {
            continue;
        }
        // An object with the bearing flag passes here whatever its kind, but it must still match
        // the sort and have a test segment below.
        if ((cad->getFlags() & CADObject::kBearingLine) == 0) {
            // Unmarked objects count only as beams, and only on the plan
            // found directly.
            const auto* member = dynamic_cast<const frameBox*>(cad);
            if (member == nullptr || !member->isBeam() || member->getKind(frameBox::Kind::floorFlag32) ||
                ceilingSort) {
                continue;
            }
        }
        if (isCeilingSortObject(*cad) != ceilingSort) {
            continue;
        }
        pvector segment;
        // Only the midpoint of the test segment counts, so a support reaching into the platform
        // from outside is left out when its middle lies beyond the outline.
        if (!testSegment(*cad, segment) || !platform.isInside(segment.getMidPoint())) {
            continue;
        }
        out.push_back(cad);
    }
    // The moves change the support objects in the plan itself.
    for (CADObject* support : std::vector<CADObject*>(out)) {
        const int16_t type = support->which();
        if (type == kSupportLineType) {
            snapToWall(*floor, *support, 0, out);
        } else if (isSupportOutlineType(type)) {
            auto* outline = dynamic_cast<polyLine*>(support);
            for (int32_t i = 0; outline != nullptr && i < outline->numEdges(); ++i) {
                // Each call reads the edge afresh, so a later edge is tested where earlier moves
                // have left it. Empty slots hold no edge to move.
                if (!outline->isEdgeSlotEmpty(i)) {
                    snapToWall(*floor, *support, i, out);
                }
            }
        }
    }
    return int32_t(out.size());
}

// A direction line wins over everything, then a kept direction if no supports are given, then the
// edges. The result is not a unit vector, and it is all zero when no edge has any length, so
// callers must allow for that.
Vector2 platForm::computeJoistDirection(const std::vector<CADObject*>& supports) const
{
    const plan* floor = getPlatformPlan();
    const Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document != nullptr) {
        if (const Line* line = findJoistDirectionLine(*document, *this)) {
            return line->getPvector().getVector();
        }
    }
    if (supports.empty() && hasPlatFlag(kKeepJoistDirection)) {
        return mAuxVector;
    }
    std::vector<pvector> edges;
    // The platform's own outline stands in only for an empty list; a list holding nothing but null
    // pointers yields no edges and so the zero vector.
    if (supports.empty()) {
        supportEdges(*this, true, edges);
    }
    for (const CADObject* support : supports) {
        if (support != nullptr) {
            supportEdges(*support, true, edges);
        }
    }
    // Edges binned by their angle in tenths of a degree; the first key to
    // reach the greatest sum wins, so an earlier key wins a tie.
    std::map<int16_t, double> sums;
    std::vector<int16_t> order;
    std::map<int16_t, Vector2> firstOfKey;
    for (const pvector& edge : edges) {
        if (!(edge.getLength() > 0.0)) {
            continue;
        }
        // Rounding lets nearly parallel edges add up: 89.96 and 90.04 degrees both get key 900.
        const auto key = int16_t(std::lround(edge.getVector().getAngleDegrees() * 10.0));
        if (sums.find(key) == sums.end()) {
            order.push_back(key);
            firstOfKey[key] = edge.getVector();
        }
        sums[key] += edge.getLength();
    }
    if (order.empty()) {
        return Vector2(0.0, 0.0, 0.0);
    }
    // Sorting makes a tie depend on the angle and not on the order of the supports: with 120 under
    // both key 0 and key 900, key 0 wins.
    std::sort(order.begin(), order.end());
    int16_t best = order.front();
    for (int16_t key : order) {
        if (sums[key] > sums[best]) {
            best = key;
        }
    }
    const Vector2& first = firstOfKey[best];
    // Joists run across their supports, so the bin's first edge is turned a quarter: (120, 0)
    // becomes (0, -120). Using that edge keeps its exact angle instead of the rounded key.
    return Vector2(first.dy, -first.dx, 1.0);
}
