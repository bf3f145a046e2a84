// The attic step: the attic floor over the top floor, the attic walls along
// the edges of the ceiling platforms under the roof planes, and the end of
// the attic-wall memory of the rebuild.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Timers.h"
#include "foundation/Units.h"
#include "platform/AtticWallMemory.h"
#include "platform/AtticWalls.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/SlabRebuild.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallLineSpans.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallVertex.h"

namespace {

constexpr int32_t kAtticRoomFileVersion = 1537;
// Sixteenths under an attic floor without a framing entry (6 in).
constexpr int32_t kAtticStructureDefault = 96;

double af_inch()
{
    return gRoundUnitsPerInch;
}

bool af_parallel(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx * b.dy - a.dy * b.dx) <= tolerance;
}

double af_signedFrom(const pvector& line, const Location2& p)
{
    const Vector2& v = line.getVector();
    return (p.x - line.getStart().x) * v.dy - (p.y - line.getStart().y) * v.dx;
}

// The floor-structure depth under the attic from the top floor's framing
// entry (sixteenths).
int32_t atticStructureDepth(Document& document, int32_t topFloor)
{
    if (const roofParmsA::Values* words = document.getRoofParms().getFloorValues(topFloor)) {
        return (*words)[3];
    }
    return kAtticStructureDefault;
}

// Whether an end of the wall is held by no other wall.
bool af_hasFreeEnd(const Wall& wall)
{
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        WallVertex* vertex = wall.getEndVertex(end);
        if (vertex == nullptr) {
            return true;
        }
        const auto& walls = vertex->getWalls();
        if (std::none_of(walls.begin(), walls.end(), [&wall](Wall* w) { return w != nullptr && w != &wall; })) {
            return true;
        }
    }
    return false;
}

// The kind-3 roof segments of an edge: where they stay below the platform's
// underside no wall is wanted. True when any of them reaches it.
bool af_markUnderRoof(const platForm& platform, const platEd& record, WallLineSpans& spans, double length)
{
    bool reaches = false;
    const double underside = platform.getUnderside();
    for (const WallHeightSegment& s : record.heightSegments) {
        if (s.getKind() != WallHeightSegment::kRoofHeight) {
            continue;
        }
        const double a = std::max(s.getPosition(0), 0.0);
        const double b = std::min(s.getPosition(1), length);
        if (!(b > a)) {
            continue;
        }
        const double h0 = s.heightAt(a);
        const double h1 = s.heightAt(b);
        if (h0 >= underside || h1 >= underside) {
            reaches = true;
        }
        if (h0 < underside && h1 < underside) {
            spans.add(a, b, 2, af_inch());
        } else if (h0 < underside || h1 < underside) {
            // The part below the underside, up to where the profile crosses it.
            const double t = (underside - h0) / (h1 - h0);
            const double cut = a + (b - a) * t;
            if (h0 < underside) {
                spans.add(a, cut, 2, af_inch());
            } else {
                spans.add(cut, b, 2, af_inch());
            }
        }
    }
    return reaches;
}

// Marks kind 2 where walls of the floor run along the edge within a foot.
void markEdgeAlongWalls(plan& floor, const Line& edge, WallLineSpans& spans)
{
    const pvector& line = edge.getPvector();
    const Location2 middle = line.getMidPoint();
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const double tolerance = wall->isCurved() ? 0.06 : 0.03;
        if (!af_parallel(wall->getDirection(), line.getVector(), tolerance) ||
            !(std::fabs(wall->getSignedDistance(middle)) < gUnitsPerFoot)) {
            continue;
        }
        const pvector& other = wall->getReferenceLine();
        const double a = line.distanceAlong(STARTV, other.getStart());
        const double b = line.distanceAlong(STARTV, other.getEndPoint(ENDV));
        const double from = std::max(std::min(a, b), 0.0);
        const double to = std::min(std::max(a, b), line.getLength());
        if (to - from > af_inch()) {
            spans.add(from, to, 2, af_inch());
        }
    }
}

// Attic walls along the segments of one platform edge.
int32_t buildAtticWalls(platForm& platform, Line& edge, platEd& record, plan& floor,
                        const std::vector<pvector>& segments)
{
    plan* below = floor.getFloorBelow();
    const double base = platform.getUnderside();
    int32_t made = 0;
    for (const pvector& segment : segments) {
        if (segment.getLength() < 2.0 * af_inch()) {
            continue;
        }
        pvector line = segment;
        double offset = 0.0;
        double half = 2.0 * af_inch();
        Wall* support = below != nullptr ? findSupportWall(line, *below, offset, half) : nullptr;
        snapAtticLineEnds(floor, line);
        if (line.getLength() < std::max(3.0 * af_inch(), 1.5 * half)) {
            continue;
        }
        // A wall below that goes on up past the platform there stands where
        // the attic wall would.
        if (support != nullptr && wallRisesAbovePlatform(*support, line, platform)) {
            continue;
        }
        if (support != nullptr && support->hasRoofBottom()) {
            continue;
        }
        int16_t type = support != nullptr ? support->getWallTypeIndex() : static_cast<int16_t>(0);
        if (support == nullptr && below != nullptr) {
            // A wall parallel to the line at its middle lends its type.
            Wall* middle = below->findNearestWall(line.getMidPoint(), plan::WallFilter(), false);
            if (middle != nullptr && af_parallel(middle->getDirection(), line.getVector(), 0.0001)) {
                type = middle->getWallTypeIndex();
                half = middle->getThickness() / 2.0;
            }
        }
        if (Document* document = floor.getDocument()) {
            if (AtticWallMemory* memory = document->getAtticWallMemory()) {
                const int16_t saved = memory->findSavedWallType(line, floor);
                if (saved > 0) {
                    type = saved;
                }
            }
        }
        Wall* wall = makeGeneratedAtticWall(line, half, type, false, floor);
        made = 1;
        if (wall->getDirection().dot(edge.getPvector().getVector()) < 0.0 ||
            !af_parallel(wall->getDirection(), edge.getPvector().getVector(), 0.0001)) {
            wall->setAtticFaceSide(1);
        }
        // The wall stands on the platform: its bottom over the edge's run.
        const double length = wall->getLength();
        double a = wall->getDistanceAlong(edge.getEndPoint(STARTV));
        double b = wall->getDistanceAlong(edge.getEndPoint(ENDV));
        if (a > b) {
            std::swap(a, b);
        }
        a = std::max(a, -2.0 * af_inch());
        b = std::min(b, length + 2.0 * af_inch());
        if (Document* document = floor.getDocument()) {
            document->setWallHeightsFromRoofs(*wall);
        }
        WallHeightSegment bottom(WallHeightSegment::kBase, base, base);
        bottom.setLayers(0, 100);
        bottom.setSourceType(WallHeightSegment::kSourcePlatform);
        bottom.setSourceObject(&platform);
        WallHeightSegment onEdge = bottom;
        onEdge.setPosition(0, edge.getPvector().distanceAlong(STARTV, line.getStart()));
        onEdge.setPosition(1, edge.getPvector().distanceAlong(STARTV, line.getEndPoint(ENDV)));
        if (onEdge.getPosition(0) > onEdge.getPosition(1)) {
            const double p = onEdge.getPosition(0);
            onEdge.setPosition(0, onEdge.getPosition(1));
            onEdge.setPosition(1, p);
        }
        record.heightSegments.push_back(onEdge);
        bottom.setPosition(0, a);
        bottom.setPosition(1, b);
        wall->addHeightSegment(bottom);
    }
    return made;
}

} // namespace

// --- Spans along platform edges ---------------------------------------------------------------

bool markSharedEdges(const platForm& platform, const Line& edge, WallLineSpans& spans, const FloorPlatformBoxes* boxes)
{
    plan* floor = platform.getPlatformPlan();
    if (floor == nullptr) {
        return false;
    }
    const pvector& line = edge.getPvector();
    const double length = line.getLength();
    bool whole = false;
    const polyLineS* outline = platform.getFirstLoop() != nullptr ? platform.getFirstLoop() : &platform;
    // Only edges within the sharing distance of this one count: platforms
    // whose boxes stay farther away have none.
    BoundingBox reach(0);
    reach.extendXY(line.getStart());
    reach.extendXY(line.getEndPoint(ENDV));
    reach.inflate(8.2 * af_inch());
    std::vector<platForm*> candidates;
    if (boxes != nullptr && boxes->standsFor(*floor)) {
        boxes->collect(reach, candidates);
    } else {
        SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            if (platForm* q = platforms.getAt(i)) {
                BoundingBox box;
                q->addToBounds(nullptr, box);
                if (box.overlapsXY(reach)) {
                    candidates.push_back(q);
                }
            }
        }
    }
    for (const platForm* q : candidates) {
        if (q == &platform || q->hasPlatFlag(platForm::kNoFacesShared) || q->getPlatKind() == platForm::kFloor) {
            continue;
        }
        bool sameChain = false;
        for (const polyLineS* loop = outline; loop != nullptr; loop = loop->getNextLoop()) {
            sameChain = sameChain || loop == q;
        }
        if (sameChain) {
            continue;
        }
        const bool flagsMatch = platform.hasPlatFlag(platForm::kNoFaces) ||
                                platform.hasPlatFlag(platForm::kNoFacesShared) ||
                                !(q->hasPlatFlag(platForm::kNoFaces) || q->hasPlatFlag(platForm::kNoFacesShared));
        const bool levelMatch = !(q->getElevation() + 24.0 * af_inch() < platform.getElevation()) ||
                                (platform.hasPlatFlag(platForm::kNoFaces) && q->hasPlatFlag(platForm::kNoFaces));
        if (!flagsMatch || q->getPlatKind() != platform.getPlatKind() || !levelMatch) {
            continue;
        }
        for (const Line* other : q->getEdges()) {
            if (other == nullptr) {
                continue;
            }
            const pvector& o = other->getPvector();
            if (!af_parallel(o.getVector(), line.getVector(), 0.0001)) {
                continue;
            }
            const double d = af_signedFrom(line, o.getStart());
            if (!(d > -1.1 * af_inch() && d < 8.1 * af_inch())) {
                continue;
            }
            double a = line.distanceAlong(STARTV, o.getStart());
            double b = line.distanceAlong(STARTV, o.getEndPoint(ENDV));
            if (a > b) {
                std::swap(a, b);
            }
            if (!(b > 0.1 * af_inch()) || !(a < length - 0.1 * af_inch())) {
                continue;
            }
            if (a < 0.1 * af_inch() && b > length - 0.1 * af_inch()) {
                whole = true;
                continue;
            }
            spans.add(a, b, 2, af_inch());
        }
    }
    return whole;
}

Wall* findWallUnderEdge(const platForm& platform, const Line& edge)
{
    plan* own = platform.getPlatformPlan();
    if (own == nullptr) {
        return nullptr;
    }
    plan* searched = platform.getPlatKind() == platForm::kTopCeiling ? own : own->getFloorBelow();
    if (searched == nullptr) {
        return nullptr;
    }
    Wall* wall = searched->findNearestWall(
        edge.getPosition(), [](Wall* w) { return w->takesRooms() && !w->isAtticWall(); }, false);
    return wall != nullptr && af_parallel(wall->getDirection(), edge.getPvector().getVector(), 0.0001) ? wall
                                                                                                         : nullptr;
}

bool edgeOffsetInWall(const Line& edge, const Wall& wall, double& offset)
{
    offset = 0.0;
    if (!af_parallel(wall.getDirection(), edge.getPvector().getVector(), 0.0001)) {
        return false;
    }
    // Between the wall's layer-0 face and its outermost face on the far side.
    const double d = wall.getSignedDistance(edge.getPosition());
    const double layer0 = wall.getSurfaceOffset(0, 1);
    const double outer = wall.getSurfaceOffset(1, 1);
    const double tolerance = std::ldexp(1.0, -23);
    if (!(d >= std::min(layer0, outer) - tolerance && d <= std::max(layer0, outer) + tolerance)) {
        return false;
    }
    offset = layer0 - d;
    return true;
}

std::vector<pvector> atticEdgeSegments(platForm& platform, Line& edge, plan& floor, const FloorPlatformBoxes* boxes)
{
    std::vector<pvector> segments;
    platEd* record = platEd::of(edge);
    if (record == nullptr) {
        return segments;
    }
    const bool underRoof =
        std::any_of(record->heightSegments.begin(), record->heightSegments.end(),
                    [](const WallHeightSegment& s) { return s.getKind() == WallHeightSegment::kRoofHeight; });
    if (!underRoof) {
        return segments;
    }
    const bool onWallLine = (record->edgeFlags & platEd::kOnWallLine) != 0;
    if (onWallLine && platform.hasPlatFlag(platForm::kNoFaces) && platform.getArea() < 0.0) {
        return segments;
    }
    if (onWallLine) {
        // Such an edge needs the wall whose thickness it lies in, and moves
        // onto that wall's layer-0 face.
        Wall* under = findWallUnderEdge(platform, edge);
        double offset = 0.0;
        if (under == nullptr || !edgeOffsetInWall(edge, *under, offset)) {
            return segments;
        }
        record->edgeFlags = static_cast<uint8_t>(record->edgeFlags & ~platEd::kOnWallLine);
        if (offset != 0.0) {
            // The offset runs along the wall's right normal, the move along
            // the edge's.
            const bool sameWay = edge.getPvector().getVector().dot(under->getDirection()) > 0.0;
            platform.moveEdge(edge.getListIndex(), sameWay ? offset : -offset, 0);
        }
    }
    const double length = edge.getLength();
    WallLineSpans spans(length, 1, std::min(0.4 * length, 4.0 * af_inch()));
    if (markSharedEdges(platform, edge, spans, boxes)) {
        return segments;
    }
    if (af_markUnderRoof(platform, *record, spans, length)) {
        markEdgeAlongWalls(floor, edge, spans);
    }
    const Vector2 direction = edge.getPvector().getDirection(STARTV);
    for (const WallLineSpans::Span& s : spans.spans()) {
        if (s.kind != 1 || s.length() < 2.0 * af_inch()) {
            continue;
        }
        if (segments.size() >= kAtticWallsPerEdge) {
            break;
        }
        segments.emplace_back(edge.getPvector().getPointAlong(s.start, STARTV),
                              Vector2(direction.dx, direction.dy, s.length()));
    }
    return segments;
}

int32_t generateEdgeAtticWalls(platForm& platform, plan& floor, const FloorPlatformBoxes* boxes)
{
    if (platform.getPlatformPlan() == nullptr) {
        return 0;
    }
    int32_t made = 0;
    for (Line* edge : platform.getEdges()) {
        if (edge == nullptr || platEd::of(*edge) == nullptr) {
            continue;
        }
        const std::vector<pvector> segments = atticEdgeSegments(platform, *edge, floor, boxes);
        if (!segments.empty() && buildAtticWalls(platform, *edge, *platEd::of(*edge), floor, segments) != 0) {
            made = 1;
        }
    }
    return made;
}

// --- The attic step -------------------------------------------------------------------------

void Document::makeAttic()
{
    int32_t t = 0;
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (getFloorPlan(i) != nullptr) {
            t = i + 1;
        }
    }
    if (t == 0) {
        return;
    }
    plan* attic = getFloorPlan(t - 1);
    if (attic->isAtticFloor()) {
        if (t < 2 || getFloorPlan(t - 2) == nullptr) {
            return;
        }
    } else {
        attic = createFloor(t);
        if (attic == nullptr) {
            return;
        }
        attic->setAtticFloor(true);
        ++t;
    }
    // The attic's floor stands on the top floor's ceiling and floor structure.
    if (roomParam* atticDefaults = attic->getRoomParam()) {
        if (t - 1 == 1) {
            atticDefaults->setFloorElevation(0);
        } else if (!hasRoofParms()) {
            return;
        } else if (const plan* top = getFloorPlan(t - 2)) {
            const roomParam* topDefaults = top->getRoomParam();
            const int32_t elevation = (topDefaults != nullptr ? topDefaults->getFloorHeight() + topDefaults->getCeilingHeight() : 0) +
                                      atticStructureDepth(*this, t - 2);
            atticDefaults->setFloorElevation(elevation);
        }
    }
    if (keepsAtticWalls(*this)) {
        return;
    }
    for (int32_t o = 1; o < t; ++o) {
        plan* e = getFloorPlan(o);
        if (e == nullptr) {
            break;
        }
        plan* h = e->isAtticFloor() ? getFloorPlan(o - 1) : e;
        if (h == nullptr) {
            continue;
        }
        const int32_t wanted = e->isAtticFloor() ? platForm::kTopCeiling : platForm::kCeilingBelow;
        int32_t counter = 0;
        std::vector<platForm*> loops;
        SparsePtrArray<platForm*>& platforms = h->getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            for (polyLineS* loop = platforms.getAt(i); loop != nullptr; loop = loop->getNextLoop()) {
                if (auto* p = dynamic_cast<platForm*>(loop)) {
                    loops.push_back(p);
                }
            }
        }
        // The attic walls standing before the step are the user's (the
        // generated ones were taken out); the ones it makes are generated.
        std::set<const Wall*> usersOwn;
        for (int32_t i = 0; i < e->getWalls().size(); ++i) {
            const Wall* wall = e->getWalls().getAt(i);
            if (wall != nullptr && wall->isAtticWall()) {
                usersOwn.insert(wall);
            }
        }
        // The edges look for the platforms sharing them near themselves.
        const FloorPlatformBoxes boxes(*h);
        for (platForm* p : loops) {
            if (p->getPlatKind() == platForm::kFloor || p->hasPlatFlag(platForm::kNoFacesShared) ||
                p->getPlatKind() != wanted) {
                continue;
            }
            counter += generateEdgeAtticWalls(*p, *e, &boxes);
        }
        // A wall made later joins the earlier ones at their ends, and the
        // update that join gives them is no edit of the user's: they stay
        // generated, so that the next rebuild makes them again as the
        // opening of the saved plan does, instead of keeping them as drawn.
        for (int32_t i = 0; i < e->getWalls().size(); ++i) {
            Wall* wall = e->getWalls().getAt(i);
            if (wall != nullptr && wall->isAtticWall() && usersOwn.count(wall) == 0) {
                wall->setAutoGenerated(true);
            }
        }
        if (counter != 0 && !e->isAtticFloor()) {
            e->rebuildRooms(kAtticRoomFileVersion);
        }
        plan* reference = e->isAtticFloor() ? getFloorPlan(o - 1) : e;
        SparsePtrArray<Wall*>& walls = e->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall == nullptr || !wall->isAtticWall()) {
                continue;
            }
            wall->setAtticFaceSide(1);
            if (wall->getLength() < 8.0 * af_inch() && af_hasFreeEnd(*wall)) {
                walls.setAt(i, nullptr);
                delete wall;
                continue;
            }
            if (reference != nullptr) {
                setWallBottomFromPlatforms(*wall, *e, *reference);
            }
            setWallHeightsFromRoofs(*wall);
            fillWallTopFromRoofAbove(*wall);
        }
    }
    computeWallHeights(*this, kWallHeightsAtticOnly, nullptr);
    restoreAtticWallMemory();
}
