#include "dimensions/ExteriorDimensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kExteriorDirectionTolerance = 0.0001;
// A side shorter than this along its direction makes no tag.
constexpr double kShortestSide = 3.0;
// How far apart the ends of two visible tags may overlap.
constexpr double kOverlapSlack = 1.0;
// How far short of the outline's end a run may stop and still count as
// reaching it.
constexpr double kRunEndSlack = 1.0;
// Gap limits: none for the front run, a foot for the runs set back.
constexpr double kFrontGapLimit = 32766.0;
constexpr double kSetBackGapLimit = 12.0;
// Wall attachment codes of the two surfaces.
constexpr int16_t kSurfaceA = 4;
constexpr int16_t kReferenceLine = 1;
constexpr int16_t kMainLayerFaceA = 6;
constexpr int16_t kOpeningCentre = opening::kDimensionCentre;
// Object types of openings: skipped ones, doors and windows.
constexpr int16_t kSkippedOpeningTypeA = 28;
constexpr int16_t kSkippedOpeningTypeB = 54;
constexpr int16_t kMeasuredDoorType = 9;
constexpr int16_t kMeasuredWindowType = 10;
constexpr int16_t kExteriorWallType = 6;
// The side doors and windows are measured from (the plan's opening side
// setting, at its default).
constexpr int16_t kOpeningSideSetting = 0;
// Display options that decide which lines are made.
constexpr int kOptionOpeningsLine = 8;
constexpr int kOptionSidesLine = 9;
// The double tolerance under which a direction's component counts as none.
constexpr double kDirectionComponentTolerance = 2.220446e-14;
// How near a curved wall's end a point of its circle along the line may
// lie to be measured as the wall's end, in rounded inches.
constexpr double kCurvedEndReach = 10.0;
// Within this a point of a curved wall's circle lies on its arc.
constexpr double kOnArcTolerance = 0.01;
// Display options that decide which faces of a wall are marked.
constexpr int kExteriorOptionMainLayerFaces = 12;
constexpr int kExteriorOptionBothFaces = 19;
constexpr int kExteriorOptionBothFacesOnlyAtFirst = 31;

double tagDepthAcross(const Vector2& u, const Location2& from, const Location2& to)
{
    return u.dx * (to.y - from.y) - u.dy * (to.x - from.x);
}

double tagPositionAlong(const Vector2& u, const Location2& from, const Location2& to)
{
    return u.dx * (to.x - from.x) + u.dy * (to.y - from.y);
}

// A side's run as the outside sees it: the edge line turned round, so that
// the outside lies to the right of its direction.
pvector outsideRun(const RoomWallSide& side)
{
    return side.getEdgeLine().getReversed();
}

bool locatable(const Wall* wall)
{
    return wall != nullptr && !wall->isNoLocate();
}

// Which faces of a wall its marks take, by the view's options: the pair of
// the surfaces or (main layer faces) of the main layer's faces; the one
// nearer the measured place, or both, or both only where the nearer is the
// pair's first.
struct FaceMarks {
    int16_t first = kSurfaceA;
    bool both = false;
    bool bothOnlyAtFirst = false;
};

// The marks of the wall on its faces for the position along the line, as
// the faces ask: the face whose place lies nearest the position, or both
// faces; none when neither face gives a place.
void markWallNear(dimenLine& line, Wall& wall, double position, const FaceMarks& faces,
                  std::vector<dimenMark>& marks)
{
    std::vector<std::pair<double, dimenMark>> placed;
    for (const int16_t kind : {faces.first, static_cast<int16_t>(faces.first + 1)}) {
        dimenMark mark = dimenLine::makeMark(&wall, kind);
        mark.part = static_cast<int16_t>(wall.getCurrentPart());
        mark.setAttachedObject(&wall);
        Location2 point;
        if (wall.getAttachPoint(point, line, mark)) {
            placed.emplace_back(std::fabs(line.distanceAlong(point) - position), mark);
        }
    }
    if (placed.empty()) {
        return;
    }
    const auto nearest = std::min_element(placed.begin(), placed.end(),
                                          [](const auto& a, const auto& b) { return a.first < b.first; });
    // A line nearly full of marks takes the nearer face alone.
    const bool room = static_cast<int32_t>(marks.size()) + 2 <= ExteriorDimensions::kMaxMarks;
    const bool both = room && faces.both && placed.size() == 2 &&
                      (!faces.bothOnlyAtFirst || nearest->second.kind == faces.first);
    if (!both) {
        marks.push_back(nearest->second);
        return;
    }
    for (const auto& face : placed) {
        marks.push_back(face.second);
    }
}

// The located wall at a wall vertex for a line along u: the one straight
// wall across the line there; of several, the first when its left normal
// (turned round where the vertex is its end) runs with the line, else the
// second; without any, a curved wall joined there (curved is then set).
Wall* findWallAt(const WallVertex* vertex, const Vector2& u, bool& curved)
{
    curved = false;
    if (vertex == nullptr) {
        return nullptr;
    }
    Wall* arc = nullptr;
    std::vector<Wall*> across;
    for (Wall* wall : vertex->getWalls()) {
        if (!locatable(wall)) {
            continue;
        }
        if (wall->isCurved()) {
            if (arc == nullptr) {
                arc = wall;
            }
            continue;
        }
        if (wall->isPerpendicularTo(u, kExteriorDirectionTolerance)) {
            across.push_back(wall);
        }
    }
    if (across.size() == 1) {
        return across.front();
    }
    if (across.size() > 1) {
        Vector2 normal = across.front()->getLeftNormal();
        if (across.front()->getVertexEnd(vertex) == 1) {
            normal = Vector2(-normal.dx, -normal.dy, 1.0);
        }
        return normal.isSameDirection(u, kExteriorDirectionTolerance) ? across[0] : across[1];
    }
    curved = arc != nullptr;
    return arc;
}

// The located straight wall across the line that holds the corner: its
// body within half its thickness (and a little) of the point.
Wall* cornerWallAt(plan& floor, const Location2& corner, const Vector2& u, const Wall* skip)
{
    Wall* best = nullptr;
    double bestDistance = 0.0;
    // Only walls whose bodies come within the reach of the corner can hold
    // it: the floor's wall index finds them, in the floor's order.
    for (Wall* wall : FloorWallIndex::of(floor).wallsNear(corner, gRoundUnitsPerInch)) {
        if (wall == nullptr || wall == skip || !locatable(wall) || wall->isCurved() ||
            !wall->isPerpendicularTo(u, kExteriorDirectionTolerance)) {
            continue;
        }
        const pvector& reference = wall->getPVector();
        if (!(reference.getLength() > 0.0)) {
            continue;
        }
        const Vector2& v = reference.getVector();
        const double distance =
            std::fabs(v.dx * (corner.y - reference.getStart().y) - v.dy * (corner.x - reference.getStart().x)) /
            reference.getLength();
        const double at = reference.distanceAlong(STARTV, corner);
        const double reach = 0.5 * wall->getThickness() + gRoundUnitsPerInch;
        if (distance <= reach && at >= -reach && at <= reference.getLength() + reach &&
            (best == nullptr || distance < bestDistance)) {
            best = wall;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

double ListTag::getEnd(int index) const
{
    if (!(index < ENDS && index >= 0)) {
        VIX_THROW(kVixRequiredConditionFailed, "index < ENDS && index >= 0");
    }
    return ends[static_cast<size_t>(index)];
}

void ListTag::setEnd(int index, double value)
{
    if (!(index < ENDS && index >= 0)) {
        VIX_THROW(kVixRequiredConditionFailed, "index < ENDS && index >= 0");
    }
    ends[static_cast<size_t>(index)] = value;
}

namespace ExteriorDimensions {

int32_t collectListTags(room& outline, size_t k, const Location2& reference, std::vector<ListTag>& tags,
                        std::vector<Vector2>& directions, std::array<double, 2>& extremes,
                        std::array<size_t, 2>& extremeTags)
{
    tags.clear();
    extremeTags = {0, 0};
    const Vector2 u = directions[k];
    const bool axisAligned =
        std::fabs(u.dx) < kDirectionComponentTolerance || std::fabs(u.dy) < kDirectionComponentTolerance;
    // The straight walls across an axis-aligned direction, each once: those
    // beyond the sides' extent stick out of the outline.
    std::vector<Wall*> across;
    bool full = false;
    for (const auto& owned : outline.getWallSides()) {
        RoomWallSide* side = owned.get();
        if (side == nullptr || !locatable(side->wall)) {
            continue;
        }
        const pvector run = outsideRun(*side);
        if (!(run.getLength() > 0.0)) {
            continue;
        }
        const Vector2 direction(run.getVector().dx, run.getVector().dy, 1.0);
        if (side->wall->isCurved() || !direction.isSameDirection(u, kExteriorDirectionTolerance)) {
            if (k == 0 && static_cast<int32_t>(directions.size()) < kMaxDirections &&
                std::none_of(directions.begin(), directions.end(), [&](const Vector2& listed) {
                    return listed.isSameDirection(direction, kExteriorDirectionTolerance);
                })) {
                directions.push_back(direction);
            }
            if (axisAligned && !side->wall->isCurved() &&
                side->wall->isPerpendicularTo(u, kExteriorDirectionTolerance) &&
                static_cast<int32_t>(across.size()) < kMaxAcrossWalls &&
                std::find(across.begin(), across.end(), side->wall) == across.end()) {
                across.push_back(side->wall);
            }
            continue;
        }
        if (static_cast<int32_t>(tags.size()) >= kMaxTags) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyTagsWarning, nullptr, {});
            full = true;
            break;
        }
        const double a = tagPositionAlong(u, reference, run.getStart());
        const double b = tagPositionAlong(u, reference, run.getEndPoint(ENDV));
        if (std::fabs(b - a) < kShortestSide) {
            continue;
        }
        ListTag tag;
        tag.setEnd(0, std::min(a, b));
        tag.setEnd(1, std::max(a, b));
        tag.depth = tagDepthAcross(u, reference, run.getStart());
        tag.side = side;
        tag.kind = 0;
        if (tags.empty()) {
            extremes = {tag.ends[0], tag.ends[1]};
        } else {
            if (tag.ends[0] < extremes[0]) {
                extremes[0] = tag.ends[0];
                extremeTags[0] = tags.size();
            }
            if (tag.ends[1] > extremes[1]) {
                extremes[1] = tag.ends[1];
                extremeTags[1] = tags.size();
            }
        }
        tags.push_back(tag);
    }
    if (tags.empty() || !axisAligned || full) {
        return static_cast<int32_t>(tags.size());
    }
    // Walls across the direction that stick out beyond the sides (a garden
    // wall, a wing wall) are measured where they stand: at the depth of
    // their end further to the front, but no further out than the outermost
    // side at that end of the outline; such a wall becomes that end. Of
    // several in one place the one further to the front is kept, whatever
    // order the outline meets them in.
    const double margin = kProtrusionMargin * gRoundUnitsPerInch;
    const std::array<double, 2> sidesExtent = extremes;
    const std::array<size_t, 2> sidesExtremeTags = extremeTags;
    const size_t sideCount = tags.size();
    for (Wall* wall : across) {
        const double p = tagPositionAlong(u, reference, wall->getEndPoint(0));
        if (p >= sidesExtent[0] - margin && p <= sidesExtent[1] + margin) {
            continue;
        }
        const double first = tagDepthAcross(u, reference, wall->getEndPoint(0));
        const double second = tagDepthAcross(u, reference, wall->getEndPoint(1));
        const bool before = p < sidesExtent[0];
        ListTag tag;
        tag.setEnd(0, p);
        tag.setEnd(1, p);
        tag.wall = wall;
        tag.kind = first < second ? 1 : 2;
        tag.depth = std::max(std::min(first, second), tags[sidesExtremeTags[before ? 0 : 1]].depth);
        const auto same = std::find_if(tags.begin() + static_cast<std::ptrdiff_t>(sideCount), tags.end(),
                                       [p, margin](const ListTag& made) { return std::fabs(made.ends[0] - p) <= margin; });
        if (same != tags.end()) {
            if (tag.depth < same->depth) {
                *same = tag;
            }
            continue;
        }
        if (static_cast<int32_t>(tags.size()) >= kMaxTags) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyTagsWarning, nullptr, {});
            break;
        }
        if (before ? p >= extremes[0] : p <= extremes[1]) {
            // Between the sides and a wall further out: no new end.
            tags.push_back(tag);
            continue;
        }
        if (before) {
            extremes[0] = p;
            extremeTags[0] = tags.size();
        } else {
            extremes[1] = p;
            extremeTags[1] = tags.size();
        }
        tags.push_back(tag);
    }
    return static_cast<int32_t>(tags.size());
}

int32_t selectFrontRun(std::vector<ListTag*>& tags, double gapLimit, double& offset)
{
    if (tags.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!ListPtr.empty()");
        return 0;
    }
    std::stable_sort(tags.begin(), tags.end(), [](const ListTag* a, const ListTag* b) { return a->depth < b->depth; });
    const double frontRange = kFrontRange * gRoundUnitsPerInch;
    std::vector<ListTag*> visible;
    for (ListTag* tag : tags) {
        tag->visible = 0;
        if (tag->depth - tags.front()->depth > frontRange) {
            break;
        }
        const bool hidden = std::any_of(visible.begin(), visible.end(), [tag](const ListTag* earlier) {
            return earlier->ends[1] - kOverlapSlack > tag->ends[0] && tag->ends[1] - kOverlapSlack > earlier->ends[0];
        });
        if (!hidden) {
            tag->visible = 1;
            visible.push_back(tag);
        }
    }
    const double firstOffset = kFirstLineOffset * gRoundUnitsPerInch;
    offset = firstOffset - tags.front()->depth;
    std::stable_partition(tags.begin(), tags.end(), [](const ListTag* tag) { return tag->visible != 0; });
    const auto count = static_cast<std::ptrdiff_t>(visible.size());
    std::stable_sort(tags.begin(), tags.begin() + count, ListTag::startsBefore);
    std::ptrdiff_t run = 1;
    while (run < count && tags[static_cast<size_t>(run)]->ends[0] - tags[static_cast<size_t>(run - 1)]->ends[1] <= gapLimit) {
        ++run;
    }
    if (run < count) {
        double front = tags.front()->depth;
        for (std::ptrdiff_t i = 0; i < run; ++i) {
            front = std::min(front, tags[static_cast<size_t>(i)]->depth);
        }
        offset = firstOffset - front;
    }
    return static_cast<int32_t>(run);
}

bool installMarks(dimenLine& line, std::vector<dimenMark>& marks)
{
    // Each mark's place along the line and distance from it, from its object.
    line.getMarks() = marks;
    line.normalizeMarks();
    std::vector<dimenMark> placed = line.getMarks();
    std::stable_sort(placed.begin(), placed.end(), dimenMarkLess);
    std::vector<dimenMark> kept;
    for (const dimenMark& mark : placed) {
        if (!kept.empty() && mark.mPosition - kept.back().mPosition < gRoundUnitsPerInch) {
            if (std::fabs(mark.mDistance) < std::fabs(kept.back().mDistance)) {
                kept.back() = mark;
            }
            continue;
        }
        kept.push_back(mark);
    }
    line.getMarks() = kept;
    if (kept.size() < 2) {
        line.getMarks().clear();
        return false;
    }
    basePlan* owner = line.getBasePlanPtr();
    if (owner == nullptr) {
        // Without a plan the line has nowhere to go.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pPtr != NULL");
        line.getMarks().clear();
        return false;
    }
    owner->getDimensionList().push_back(&line);
    line.normalizeStart();
    return true;
}

namespace {

struct Run {
    std::vector<ListTag*> tags;
    Vector2 u;
    Location2 a;
    Location2 b;
    FaceMarks faces;
    const TovelView* view = nullptr;
    // The front run's structure line also reaches the outline's ends the
    // run leaves out: the smallest start and largest end of the direction's
    // tags and the tags holding them (none for a run set back).
    bool structure = false;
    std::array<double, 2> extremes{};
    std::array<const ListTag*, 2> extremeTags{};
};

bool displayed(const Run& run, const Wall& wall)
{
    return run.view == nullptr || run.view->isLayerDisplayed(wall.getEffectiveLayerId());
}

Vector2 outward(const Vector2& u)
{
    return Vector2(u.dy, -u.dx, 1.0);
}

// The wall's circle point straight out from its centre towards the line's
// outside, when it lies on the wall's arc: the curved wall bulges there.
bool bulgeOf(const Wall& wall, const Vector2& u, Location2& apex)
{
    const Location2 centre = wall.getArcCenter();
    const double radius = wall.getArcRadius();
    const Vector2 r = outward(u);
    apex = Location2(centre.x + r.dx * radius, centre.y + r.dy * radius);
    int16_t end = 0;
    return wall.getNearestEndDistance(apex, end) <= kOnArcTolerance;
}

// How far the line must step out to stand the first-line offset outside a
// curved wall that bulges towards it, as it stands outside the straight
// sides; 0 when the wall does not bulge or already stands clear.
double curvedWallDepth(const Wall& wall, const dimenLine& line, const Vector2& u)
{
    Location2 apex;
    if (!bulgeOf(wall, u, apex)) {
        return 0.0;
    }
    const Vector2 r = outward(u);
    const double face = 0.5 * wall.getThickness();
    const Location2 outer(apex.x + r.dx * face, apex.y + r.dy * face);
    return std::max(0.0, line.pointSide(outer) + kFirstLineOffset * gRoundUnitsPerInch);
}

// A curved wall at a corner of the run: the two points of its circle at
// its radius behind and ahead of the centre along the line are its ends
// along the line when they lie within reach of the wall's ends; each gets a
// mark on the wall's outside face (the crossing ahead taking the second
// range of codes), both faces when the options ask for them.
void addCurvedWallMarks(dimenLine& line, Wall& wall, const Run& run, std::vector<dimenMark>& marks)
{
    const Location2 centre = wall.getArcCenter();
    const double radius = wall.getArcRadius();
    Location2 apex;
    const bool bulging = bulgeOf(wall, run.u, apex);
    // The outside face: the outer one of a wall bulging out of the
    // outline, the inner one of a wall curving into it.
    std::array<std::pair<double, int16_t>, 2> faces{};
    for (size_t i = 0; i < 2; ++i) {
        const auto code = static_cast<int16_t>(run.faces.first + static_cast<int16_t>(i));
        dimenMark probe = dimenLine::makeMark(&wall, code);
        probe.part = static_cast<int16_t>(wall.getCurrentPart());
        Location2 point;
        faces[i] = {wall.getAttachPoint(point, line, probe) ? point.distanceTo(centre) : 0.0, code};
    }
    const bool firstOutside = bulging ? faces[0].first >= faces[1].first : faces[0].first <= faces[1].first;
    const int16_t chosen = firstOutside ? faces[0].second : faces[1].second;
    const bool both = run.faces.both && (!run.faces.bothOnlyAtFirst || chosen == run.faces.first);
    for (const double sign : {-1.0, 1.0}) {
        const Location2 end(centre.x + sign * run.u.dx * radius, centre.y + sign * run.u.dy * radius);
        int16_t nearEnd = 0;
        if (!(wall.getNearestEndDistance(end, nearEnd) < kCurvedEndReach * gRoundUnitsPerInch)) {
            continue;
        }
        const auto step = static_cast<int16_t>(sign > 0.0 ? Wall::kCrossingCodeStep : 0);
        for (const int16_t code : {faces[0].second, faces[1].second}) {
            if (code != chosen && !both) {
                continue;
            }
            if (static_cast<int32_t>(marks.size()) >= kMaxMarks) {
                return;
            }
            dimenMark mark = dimenLine::makeMark(&wall, static_cast<int16_t>(code + step));
            mark.part = static_cast<int16_t>(wall.getCurrentPart());
            mark.setAttachedObject(&wall);
            marks.push_back(mark);
        }
    }
}

// The wall vertices of a side strictly between its two end vertices, where
// walls inside the house join the side's wall.
std::vector<const WallVertex*> innerVertices(const RoomWallSide& side)
{
    std::vector<const WallVertex*> inner;
    if (side.wall == nullptr) {
        return inner;
    }
    const auto& vertices = side.wall->getVertices();
    const auto indexOf = [&vertices](const WallVertex* vertex) {
        const auto at = std::find_if(vertices.begin(), vertices.end(),
                                     [vertex](const WallVertexPtr& each) { return each.get() == vertex; });
        return at - vertices.begin();
    };
    const auto a = indexOf(side.startVertex);
    const auto b = indexOf(side.endVertex);
    const auto count = static_cast<std::ptrdiff_t>(vertices.size());
    if (a >= count || b >= count) {
        return inner;
    }
    for (std::ptrdiff_t i = std::min(a, b) + 1; i < std::max(a, b); ++i) {
        inner.push_back(vertices[static_cast<size_t>(i)].get());
    }
    return inner;
}

// The vertices of a side whose walls the side's lines measure: its two
// ends, then those between them.
std::vector<const WallVertex*> measuredVertices(const RoomWallSide& side)
{
    std::vector<const WallVertex*> vertices{side.startVertex, side.endVertex};
    const std::vector<const WallVertex*> inner = innerVertices(side);
    vertices.insert(vertices.end(), inner.begin(), inner.end());
    return vertices;
}

// A wall joined along a side from inside the house: its centre line, or
// both its faces when they are asked for for every wall.
void markInnerWall(dimenLine& line, Wall& wall, const FaceMarks& faces, std::vector<dimenMark>& marks)
{
    std::vector<int16_t> codes{kReferenceLine};
    if (faces.both && !faces.bothOnlyAtFirst && static_cast<int32_t>(marks.size()) + 2 <= kMaxMarks) {
        codes = {faces.first, static_cast<int16_t>(faces.first + 1)};
    }
    for (const int16_t code : codes) {
        dimenMark mark = dimenLine::makeMark(&wall, code);
        mark.part = static_cast<int16_t>(wall.getCurrentPart());
        mark.setAttachedObject(&wall);
        Location2 point;
        if (wall.getAttachPoint(point, line, mark)) {
            marks.push_back(mark);
        }
    }
}

// The corner of a side's outside run at one of its wall vertices.
Location2 cornerAt(const pvector& edge, const WallVertex* vertex)
{
    const Location2 start = edge.getStart();
    const Location2 end = edge.getEndPoint(ENDV);
    if (vertex == nullptr) {
        return start;
    }
    return vertex->getLocation().distanceTo(start) <= vertex->getLocation().distanceTo(end) ? start : end;
}

// How far the run's lines must step out to clear the curved walls at its
// sides' corners.
double curvedDepthOfRun(plan& floor, const Run& run)
{
    const auto probe = std::make_unique<dimenLine>(floor.getDocument(), nullptr);
    probe->setBaseSegment(pvector(run.a, run.b));
    double depth = 0.0;
    for (const ListTag* tag : run.tags) {
        if (tag->side == nullptr) {
            continue;
        }
        for (const WallVertex* vertex : measuredVertices(*tag->side)) {
            bool curved = false;
            Wall* wall = findWallAt(vertex, run.u, curved);
            if (curved && displayed(run, *wall)) {
                depth = std::max(depth, curvedWallDepth(*wall, *probe, run.u));
            }
        }
    }
    return depth;
}

// The marks of a wall that sticks out of the outline: its face further out.
void addProtrudingWallMarks(dimenLine& line, Wall& wall, const Run& run, std::vector<dimenMark>& marks)
{
    const double at = line.distanceAlong(wall.getEndPoint(0));
    const double out = at < 0.5 * line.getLength() ? -wall.getThickness() : wall.getThickness();
    markWallNear(line, wall, at + out, run.faces, marks);
}

std::unique_ptr<dimenLine> newLine(basePlan& owner, const Location2& a, const Location2& b)
{
    auto line = std::make_unique<dimenLine>(owner.getDocument(), nullptr);
    line->setPlan(&owner);
    line->setDimensionKind(dimenLine::kDimenUnset);
    line->setBaseSegment(pvector(a, b));
    return line;
}

// A side's end where no wall runs across the line (the free end of a
// garden wall, or its joint with a wall at a slant): the side's own wall is
// measured there, at the end of its face toward the line, so that the face
// which set the line's place is measured along its whole length.
void markSideEnd(dimenLine& line, Wall& wall, const WallVertex* vertex, const FaceMarks& faces,
                 std::vector<dimenMark>& marks)
{
    const int32_t index = vertex != nullptr ? wall.getVertexIndex(vertex) : -1;
    if (index < 0) {
        return;
    }
    std::vector<std::pair<double, dimenMark>> placed;
    for (const int16_t kind : {faces.first, static_cast<int16_t>(faces.first + 1)}) {
        dimenMark mark = dimenLine::makeMark(&wall, kind);
        mark.part = static_cast<int16_t>(wall.getCurrentPart());
        mark.vertex = static_cast<int16_t>(index);
        mark.setAttachedObject(&wall);
        Location2 point;
        if (wall.getAttachPoint(point, line, mark)) {
            placed.emplace_back(std::fabs(line.pointSide(point)), mark);
        }
    }
    if (placed.empty()) {
        return;
    }
    marks.push_back(std::min_element(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                        return a.first < b.first;
                    })->second);
}

// The walls at both ends of every side of the run: the straight wall
// across the line at the side's wall vertex, a curved wall's ends along the
// line, or the wall across the line holding the corner; and the walls that
// stick out of the outline.
void addCornerMarks(plan& floor, dimenLine& line, const Run& run, std::vector<dimenMark>& marks)
{
    for (const ListTag* tag : run.tags) {
        if (static_cast<int32_t>(marks.size()) >= kMaxMarks) {
            return;
        }
        if (tag->side == nullptr) {
            if (tag->wall != nullptr && locatable(tag->wall) && displayed(run, *tag->wall)) {
                addProtrudingWallMarks(line, *tag->wall, run, marks);
            }
            continue;
        }
        const pvector edge = outsideRun(*tag->side);
        for (const WallVertex* vertex : {tag->side->startVertex, tag->side->endVertex}) {
            if (static_cast<int32_t>(marks.size()) >= kMaxMarks) {
                return;
            }
            const Location2 corner = cornerAt(edge, vertex);
            bool curved = false;
            Wall* wall = findWallAt(vertex, run.u, curved);
            if (curved) {
                if (displayed(run, *wall)) {
                    addCurvedWallMarks(line, *wall, run, marks);
                }
                continue;
            }
            if (wall == nullptr) {
                wall = cornerWallAt(floor, corner, run.u, tag->side->wall);
            }
            if (wall != nullptr) {
                markWallNear(line, *wall, line.distanceAlong(corner), run.faces, marks);
            } else if (run.tags.size() > 1 && displayed(run, *tag->side->wall)) {
                // Only among other sides: a side alone on its line would
                // give a line that measures nothing but its own wall.
                markSideEnd(line, *tag->side->wall, vertex, run.faces, marks);
            }
        }
        // The walls joined along the side from inside.
        for (const WallVertex* vertex : innerVertices(*tag->side)) {
            if (static_cast<int32_t>(marks.size()) >= kMaxMarks) {
                return;
            }
            bool curved = false;
            Wall* wall = findWallAt(vertex, run.u, curved);
            if (wall == nullptr) {
                continue;
            }
            if (!curved) {
                markInnerWall(line, *wall, run.faces, marks);
            } else if (displayed(run, *wall)) {
                addCurvedWallMarks(line, *wall, run, marks);
            }
        }
    }
}

// The marks of the structure line's end walls at the outline's first and
// far ends where the run stops short of them and the tag there lies in
// front of the outline's reference point; abandon when the far end's tag
// holds nothing to mark.
struct EndWalls {
    std::vector<dimenMark> first;
    std::vector<dimenMark> last;
    bool abandon = false;
};

EndWalls endWallMarks(dimenLine& line, const Run& run)
{
    EndWalls found;
    if (!run.structure || run.tags.empty() || run.extremeTags[0] == nullptr || run.extremeTags[1] == nullptr) {
        return found;
    }
    double runEnd = run.tags.front()->ends[1];
    for (const ListTag* tag : run.tags) {
        runEnd = std::max(runEnd, tag->ends[1]);
    }
    const double slack = kRunEndSlack;
    if (run.tags.front()->ends[0] > run.extremes[0] + slack && run.extremeTags[0]->depth < 0.0) {
        bool abandon = false;
        Wall* wall = structureEndWall(*run.extremeTags[0], 0, run.u, abandon);
        if (locatable(wall)) {
            markWallNear(line, *wall, 0.0, run.faces, found.first);
        }
    }
    if (runEnd < run.extremes[1] - slack && run.extremeTags[1]->depth < 0.0) {
        Wall* wall = structureEndWall(*run.extremeTags[1], 1, run.u, found.abandon);
        if (locatable(wall)) {
            markWallNear(line, *wall, line.getLength(), run.faces, found.last);
        }
    }
    return found;
}

// How far an opening's trim may reach out of its wall before the openings
// line steps out of its way, in rounded inches.
constexpr double kTrimAllowance = 8.0;

// Display options any of which has openings measured at their sides.
constexpr std::array<int, 3> kOpeningSidesOptions{6, 17, 51};

// The openings of the run's walls, one centre mark each (or a mark at each
// side when the view asks for sides: perOpening tells how many); shift
// becomes the furthest any of their trims reaches past the allowance (0 for
// none).
int32_t addOpeningMarks(const Run& run, std::vector<dimenMark>& marks, double& shift, size_t& perOpening)
{
    int32_t count = 0;
    shift = 0.0;
    const bool measureSides =
        run.view != nullptr && std::any_of(kOpeningSidesOptions.begin(), kOpeningSidesOptions.end(),
                                           [&run](int option) { return dimenLine::hasViewOption(*run.view, option); });
    // One mark at an opening's centre, or one at each of its jambs when the
    // view asks for openings' sides.
    std::vector<int16_t> kinds{kOpeningCentre};
    if (measureSides) {
        kinds = {opening::kDimensionStartJamb, opening::kDimensionEndJamb};
    }
    perOpening = kinds.size();
    for (const ListTag* tag : run.tags) {
        if (tag->side == nullptr || tag->side->wall == nullptr) {
            continue;
        }
        for (lobject* object : tag->side->wall->getOpeningList()) {
            if (object == nullptr) {
                continue;
            }
            // Holes of platforms and the like are not measured; doors and
            // windows only on the side the plan measures them from.
            const int16_t type = object->which();
            if (type == kSkippedOpeningTypeA || type == kSkippedOpeningTypeB) {
                continue;
            }
            if (type == kMeasuredDoorType || type == kMeasuredWindowType) {
                const auto* placed = dynamic_cast<const opening*>(object);
                if (placed == nullptr || placed->getSide() != kOpeningSideSetting) {
                    continue;
                }
            }
            for (const int16_t kind : kinds) {
                dimenMark mark = dimenLine::makeMark(object, kind);
                mark.setAttachedObject(object);
                marks.push_back(mark);
            }
            ++count;
            if (const auto* placed = dynamic_cast<const opening*>(object)) {
                const double beyond = placed->getTrimWidth() * gFineIncrement - kTrimAllowance * gRoundUnitsPerInch;
                shift = std::max(shift, beyond);
            }
        }
    }
    return count;
}

void moveOutward(Run& run, double distance)
{
    const Vector2 r(run.u.dy, -run.u.dx, 1.0);
    run.a = Location2(run.a.x + r.dx * distance, run.a.y + r.dy * distance);
    run.b = Location2(run.b.x + r.dx * distance, run.b.y + r.dy * distance);
}

void keep(std::unique_ptr<dimenLine> line, std::vector<dimenMark>& marks, std::vector<dimenLine*>& lines)
{
    dimenLine* raw = line.get();
    if (installMarks(*raw, marks)) {
        lines.push_back(line.release());
    }
}

bool isWallMark(const dimenMark& mark)
{
    const lobject* marked = mark.object != nullptr ? mark.object : mark.getAttachedObject();
    return marked != nullptr && marked->which() == kExteriorWallType;
}

// Drops a line made by the run from its plan and from the made lines.
void dropMadeLine(plan& floor, dimenLine* line, std::vector<dimenLine*>& lines)
{
    std::erase(floor.getDimensionList(), line);
    std::erase(lines, line);
    delete line;
}

// The openings line (the last made) measures openings only: wherever two
// wall marks follow each other (the first mark counting as one) it is cut
// between them, and a piece left with fewer than two marks goes.
void splitAtWallPairs(plan& floor, std::vector<dimenLine*>& lines)
{
    dimenLine* current = lines.back();
    while (current != nullptr) {
        const std::vector<dimenMark>& marks = current->getMarks();
        size_t cut = 0;
        bool previousOnWall = true;
        for (size_t i = 1; i < marks.size(); ++i) {
            const bool onWall = isWallMark(marks[i]);
            if (onWall && previousOnWall) {
                cut = i;
                break;
            }
            previousOnWall = onWall;
        }
        if (cut == 0) {
            break;
        }
        std::unique_ptr<dimenLine> rest = current->split(cut - 1);
        if (current->getMarks().size() < 2) {
            dropMadeLine(floor, current, lines);
            current = nullptr;
        } else {
            current->normalizeStart();
        }
        if (cut == 1) {
            // The first mark dropped: the walk goes on along what is left.
            continue;
        }
        if (rest == nullptr || rest->getMarks().size() < 2) {
            break;
        }
        current = rest.release();
        current->normalizeStart();
        floor.getDimensionList().push_back(current);
        lines.push_back(current);
    }
}

// The lines of a run: its openings line when asked for, then the line of
// its sides' corners; with the sides line asked for, that one is followed by
// the overall structure line outside it.
void makeLines(plan& floor, Run& run, bool openings, bool sidesLine, std::vector<dimenLine*>& lines)
{
    // A curved wall bulging out of the run moves all its lines out, so that
    // they clear it as they clear the straight sides.
    const double bulge = curvedDepthOfRun(floor, run);
    if (bulge > gRoundUnitsPerInch) {
        moveOutward(run, bulge);
    }
    if (openings) {
        std::vector<dimenMark> openingMarks;
        double shift = 0.0;
        size_t perOpening = 1;
        if (addOpeningMarks(run, openingMarks, shift, perOpening) > 0) {
            // Wide trim pushes the openings line out by what it reaches
            // beyond the allowance, so the line clears the trim; the
            // marks' distances grow with it.
            Run placed = run;
            if (shift > gRoundUnitsPerInch) {
                moveOutward(placed, shift);
            }
            auto line = newLine(floor, placed.a, placed.b);
            // The corners first, so that a line with more openings than
            // it can take still reaches its ends; then the openings, each
            // with all its marks or none.
            std::vector<dimenMark> marks;
            addCornerMarks(floor, *line, run, marks);
            for (size_t i = 0; i + perOpening <= openingMarks.size() &&
                               marks.size() + perOpening <= static_cast<size_t>(kMaxMarks);
                 i += perOpening) {
                marks.insert(marks.end(), openingMarks.begin() + static_cast<std::ptrdiff_t>(i),
                             openingMarks.begin() + static_cast<std::ptrdiff_t>(i + perOpening));
            }
            const size_t before = lines.size();
            keep(std::move(line), marks, lines);
            if (lines.size() > before) {
                splitAtWallPairs(floor, lines);
            }
            moveOutward(run, kLineSpacing * gRoundUnitsPerInch);
        }
    }
    auto line = newLine(floor, run.a, run.b);
    std::vector<dimenMark> marks;
    addCornerMarks(floor, *line, run, marks);
    if (!sidesLine) {
        // The structure line: the sides' marks, and the walls at the
        // outline's ends the run does not reach.
        EndWalls ends = endWallMarks(*line, run);
        if (!ends.abandon) {
            // A full line keeps its end walls: the sides' marks gathered
            // last (walls joined along them from inside, far ones first)
            // give way to them.
            const size_t endMarks = ends.first.size() + ends.last.size();
            const size_t room = static_cast<size_t>(kMaxMarks) - std::min(static_cast<size_t>(kMaxMarks), endMarks);
            if (marks.size() > room) {
                marks.resize(room);
            }
            marks.insert(marks.end(), ends.first.begin(), ends.first.end());
            marks.insert(marks.end(), ends.last.begin(), ends.last.end());
            keep(std::move(line), marks, lines);
        }
        return;
    }
    const size_t before = lines.size();
    keep(std::move(line), marks, lines);
    std::vector<dimenMark> sides;
    if (lines.size() > before) {
        sides = lines.back()->getMarks();
        moveOutward(run, kLineSpacing * gRoundUnitsPerInch);
    }
    // Outside the sides line the structure line gives the overall length:
    // from the wall at each outline end the run does not reach, else from
    // the sides line's end mark; with neither end wall only when the sides
    // line has marks between its ends.
    auto outer = newLine(floor, run.a, run.b);
    EndWalls ends = endWallMarks(*outer, run);
    if (ends.abandon) {
        return;
    }
    const bool endWall = !ends.first.empty() || !ends.last.empty();
    std::vector<dimenMark> overall = ends.first;
    if (ends.first.empty() && !sides.empty()) {
        overall.push_back(sides.front());
    }
    if (ends.last.empty() && !sides.empty()) {
        overall.push_back(sides.back());
    }
    overall.insert(overall.end(), ends.last.begin(), ends.last.end());
    if (endWall || sides.size() > 2) {
        keep(std::move(outer), overall, lines);
    }
}

} // namespace

Wall* structureEndWall(const ListTag& tag, int end, const Vector2& u, bool& abandon)
{
    abandon = false;
    const WallVertex* vertex = nullptr;
    if (tag.side != nullptr) {
        // The side's corner at that end along the direction.
        const WallVertex* a = tag.side->startVertex;
        const WallVertex* b = tag.side->endVertex;
        if (a != nullptr && b != nullptr) {
            const double along = u.dx * (b->getLocation().x - a->getLocation().x) +
                                 u.dy * (b->getLocation().y - a->getLocation().y);
            vertex = (along >= 0.0) == (end == 0) ? a : b;
        } else {
            vertex = a != nullptr ? a : b;
        }
    } else if (tag.wall != nullptr) {
        // A wall sticking out: its end further to the front.
        vertex = tag.wall->getEndVertex(tag.kind == 1 ? 0 : 1);
    } else if (end == 1) {
        reportInternalError(__FILE_NAME__, __LINE__, kFarEndFeatureEmpty);
        abandon = true;
        return nullptr;
    }
    bool curved = false;
    if (Wall* found = findWallAt(vertex, u, curved)) {
        return found;
    }
    if (tag.side != nullptr) {
        return tag.side->wall;
    }
    reportInternalError(__FILE_NAME__, __LINE__, end == 0 ? kFirstEndWallMissing : kFarEndWallMissing);
    return nullptr;
}

bool dimensionExteriorOutline(room& outline, TovelView& view, std::vector<dimenLine*>& lines)
{
    plan* floor = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floor == nullptr || outline.getWallSides().empty() || outline.getWallSides().front() == nullptr) {
        return true;
    }
    const bool openings = dimenLine::hasViewOption(view, kOptionOpeningsLine);
    const bool sidesLine = dimenLine::hasViewOption(view, kOptionSidesLine);
    FaceMarks faces;
    faces.first = dimenLine::hasViewOption(view, kExteriorOptionMainLayerFaces) ? kMainLayerFaceA : kSurfaceA;
    faces.both = dimenLine::hasViewOption(view, kExteriorOptionBothFaces);
    faces.bothOnlyAtFirst = dimenLine::hasViewOption(view, kExteriorOptionBothFacesOnlyAtFirst);
    // Depths and positions are taken from the middle of the outline: a
    // feature of negative depth lies in front of it.
    const Location2 reference = outline.computeCentroid();
    std::vector<Vector2> directions{Vector2(1.0, 0.0, 1.0)};
    std::vector<ListTag> tags;
    for (size_t k = 0; k < directions.size(); ++k) {
        std::array<double, 2> extremes{};
        std::array<size_t, 2> extremeTags{};
        if (collectListTags(outline, k, reference, tags, directions, extremes, extremeTags) == 0) {
            continue;
        }
        const Vector2 u = directions[k];
        const Vector2 r(u.dy, -u.dx, 1.0);
        std::vector<ListTag*> pointers;
        for (ListTag& tag : tags) {
            pointers.push_back(&tag);
        }
        double offset = 0.0;
        size_t n = static_cast<size_t>(selectFrontRun(pointers, kFrontGapLimit, offset));
        Run front;
        front.u = u;
        front.faces = faces;
        front.view = &view;
        front.structure = true;
        front.extremes = extremes;
        front.extremeTags = {&tags[extremeTags[0]], &tags[extremeTags[1]]};
        front.tags.assign(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
        front.a = Location2(reference.x + u.dx * extremes[0] + r.dx * offset,
                            reference.y + u.dy * extremes[0] + r.dy * offset);
        front.b = Location2(front.a.x + u.dx * (extremes[1] - extremes[0]),
                            front.a.y + u.dy * (extremes[1] - extremes[0]));
        makeLines(*floor, front, openings, sidesLine, lines);
        // The runs set back behind the front, each a line of its own; a
        // side the front hides along its whole length gets none.
        pointers.erase(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
        std::erase_if(pointers, [&front](const ListTag* tag) {
            return std::any_of(front.tags.begin(), front.tags.end(), [tag](const ListTag* shown) {
                return shown->ends[1] - kOverlapSlack > tag->ends[0] && tag->ends[1] - kOverlapSlack > shown->ends[0];
            });
        });
        while (!pointers.empty()) {
            double setBack = 0.0;
            n = static_cast<size_t>(selectFrontRun(pointers, kSetBackGapLimit * gRoundUnitsPerInch, setBack));
            if (n == 0) {
                break;
            }
            Run back;
            back.u = u;
            back.faces = faces;
            back.view = &view;
            back.tags.assign(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
            double last = back.tags.front()->ends[1];
            for (const ListTag* tag : back.tags) {
                last = std::max(last, tag->ends[1]);
            }
            const double first = back.tags.front()->ends[0];
            back.a = Location2(reference.x + u.dx * first + r.dx * setBack, reference.y + u.dy * first + r.dy * setBack);
            back.b = Location2(back.a.x + u.dx * (last - first), back.a.y + u.dy * (last - first));
            // A run of walls sticking out and no side measures no face of
            // the house: at most one wall's own faces, out in the open.
            const bool anySide = std::any_of(back.tags.begin(), back.tags.end(),
                                             [](const ListTag* tag) { return tag->side != nullptr; });
            if (anySide) {
                makeLines(*floor, back, openings, false, lines);
            }
            pointers.erase(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    return true;
}

} // namespace ExteriorDimensions
