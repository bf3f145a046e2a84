#include "dimensions/ExteriorDimensions.h"

#include <algorithm>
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

namespace {

constexpr double kExteriorDirectionTolerance = 0.0001;
// A side shorter than this along its direction makes no tag.
constexpr double kShortestSide = 3.0;
// How far apart the ends of two visible tags may overlap.
constexpr double kOverlapSlack = 1.0;
// Gap limits: none for the front run, a foot for the runs set back.
constexpr double kFrontGapLimit = 32766.0;
constexpr double kSetBackGapLimit = 12.0;
// Wall attachment codes of the two surfaces.
constexpr int16_t kSurfaceA = 4;
constexpr int16_t kMainLayerFaceA = 6;
constexpr int16_t kOpeningCentre = 1;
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
    const bool both = faces.both && placed.size() == 2 && (!faces.bothOnlyAtFirst || nearest->second.kind == faces.first);
    if (!both) {
        marks.push_back(nearest->second);
        return;
    }
    for (const auto& face : placed) {
        marks.push_back(face.second);
    }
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
                        std::vector<Vector2>& directions, std::array<double, 2>& extremes)
{
    tags.clear();
    const Vector2 u = directions[k];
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
            if (k == 0 && static_cast<int32_t>(directions.size()) < kMaxDirections && !side->wall->isCurved() &&
                std::none_of(directions.begin(), directions.end(), [&](const Vector2& listed) {
                    return listed.isSameDirection(direction, kExteriorDirectionTolerance);
                })) {
                directions.push_back(direction);
            }
            continue;
        }
        if (static_cast<int32_t>(tags.size()) >= kMaxTags) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyTagsWarning, nullptr, {});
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
            extremes[0] = std::min(extremes[0], tag.ends[0]);
            extremes[1] = std::max(extremes[1], tag.ends[1]);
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
};

std::unique_ptr<dimenLine> newLine(basePlan& owner, const Location2& a, const Location2& b)
{
    auto line = std::make_unique<dimenLine>(owner.getDocument(), nullptr);
    line->setPlan(&owner);
    line->setDimensionKind(dimenLine::kDimenUnset);
    line->setBaseSegment(pvector(a, b));
    return line;
}

// The corner walls at both ends of every side of the run.
void addCornerMarks(plan& floor, dimenLine& line, const Run& run, std::vector<dimenMark>& marks)
{
    for (const ListTag* tag : run.tags) {
        if (tag->side == nullptr) {
            continue;
        }
        const pvector edge = outsideRun(*tag->side);
        for (const Location2& corner : {edge.getStart(), edge.getEndPoint(ENDV)}) {
            if (static_cast<int32_t>(marks.size()) >= kMaxMarks) {
                return;
            }
            Wall* wall = cornerWallAt(floor, corner, run.u, tag->side->wall);
            if (wall != nullptr) {
                markWallNear(line, *wall, line.distanceAlong(corner), run.faces, marks);
            }
        }
    }
}

// How far an opening's trim may reach out of its wall before the openings
// line steps out of its way, in rounded inches.
constexpr double kTrimAllowance = 8.0;

// The openings of the run's walls, one centre mark each; shift becomes the
// furthest any of their trims reaches past the allowance (0 for none).
int32_t addOpeningMarks(const Run& run, std::vector<dimenMark>& marks, double& shift)
{
    int32_t count = 0;
    shift = 0.0;
    for (const ListTag* tag : run.tags) {
        if (tag->side == nullptr || tag->side->wall == nullptr) {
            continue;
        }
        for (lobject* object : tag->side->wall->getOpeningList()) {
            if (object == nullptr || static_cast<int32_t>(marks.size()) >= kMaxMarks) {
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
            dimenMark mark = dimenLine::makeMark(object, kOpeningCentre);
            mark.setAttachedObject(object);
            marks.push_back(mark);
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
    if (openings) {
        std::vector<dimenMark> marks;
        double shift = 0.0;
        if (addOpeningMarks(run, marks, shift) > 0) {
            // Wide trim pushes the openings line out by what it reaches
            // beyond the allowance, so the line clears the trim; the
            // marks' distances grow with it.
            Run placed = run;
            if (shift > gRoundUnitsPerInch) {
                moveOutward(placed, shift);
            }
            auto line = newLine(floor, placed.a, placed.b);
            addCornerMarks(floor, *line, run, marks);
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
    const size_t before = lines.size();
    keep(std::move(line), marks, lines);
    if (!sidesLine || lines.size() == before) {
        return;
    }
    // The line just made measures the sides; outside it the structure line
    // gives the overall length, its first and last marks, when the sides
    // line has marks between them.
    const std::vector<dimenMark> sides = lines.back()->getMarks();
    moveOutward(run, kLineSpacing * gRoundUnitsPerInch);
    if (sides.size() > 2) {
        std::vector<dimenMark> ends{sides.front(), sides.back()};
        keep(newLine(floor, run.a, run.b), ends, lines);
    }
}

} // namespace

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
    const Location2 reference = outsideRun(*outline.getWallSides().front()).getStart();
    std::vector<Vector2> directions{Vector2(1.0, 0.0, 1.0)};
    std::vector<ListTag> tags;
    for (size_t k = 0; k < directions.size(); ++k) {
        std::array<double, 2> extremes{};
        if (collectListTags(outline, k, reference, tags, directions, extremes) == 0) {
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
            back.tags.assign(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
            double last = back.tags.front()->ends[1];
            for (const ListTag* tag : back.tags) {
                last = std::max(last, tag->ends[1]);
            }
            const double first = back.tags.front()->ends[0];
            back.a = Location2(reference.x + u.dx * first + r.dx * setBack, reference.y + u.dy * first + r.dy * setBack);
            back.b = Location2(back.a.x + u.dx * (last - first), back.a.y + u.dy * (last - first));
            makeLines(*floor, back, openings, false, lines);
            pointers.erase(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    return true;
}

} // namespace ExteriorDimensions
