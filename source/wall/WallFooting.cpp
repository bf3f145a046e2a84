// The footing under a foundation wall: its materials-list rows, its height
// profile that steps with the wall's bottom, its lines at T-junctions, the
// corner steps of 3D views and its plan drawing.
#include "wall/WallFooting.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/Line.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

// Share of the footing width a corner step reaches along the wall.
constexpr double kCornerStepShare = 0.501;
// Steps closer than this many half footing widths to a T end are left.
constexpr double kStepEndMargin = 1.3;
constexpr LayerID kFootingsLayer = -33;
constexpr LayerID kWallsLayer = -2;

// The height of a kind at a distance along the wall: the segment of that
// kind whose stretch holds the distance, interpolated; found is false when
// none does.
double heightAlong(const std::vector<WallHeightSegment>& segments, int32_t kind, double distance, bool& found)
{
    for (const WallHeightSegment& segment : segments) {
        const double from = segment.getPosition(0);
        const double to = segment.getPosition(1);
        if (segment.getKind() != kind || distance < from || distance > to) {
            continue;
        }
        found = true;
        if (!(to > from)) {
            return segment.getHeight(0);
        }
        const double t = (distance - from) / (to - from);
        return segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * t;
    }
    found = false;
    return 0.0;
}

// The farthest distance along the wall, from the corner end, at which the
// other wall's outer footing faces cross the wall's line.
double footingFacesReach(const Wall& wall, const Wall& other, int16_t end)
{
    const WallPart& footing = other.getFootingPart();
    double reach = 0.0;
    for (const double face : {footing.getCentreOffset() - other.getFootingThickness() / 2.0,
                              footing.getCentreOffset() + other.getFootingThickness() / 2.0}) {
        pvector faceLine = other.getReferenceLine();
        faceLine.offsetSideways(face);
        bool parallel = false;
        const Location2 crossing = wall.getReferenceLine().intersect(faceLine, parallel, 0.01);
        if (parallel) {
            continue;
        }
        const double along = wall.getDistanceAlong(crossing);
        reach = std::max(reach, end == 0 ? along : wall.getLength() - along);
    }
    return reach;
}

// The wall joined at one of the wall's vertices whose identity a footing
// line piece keeps for one of its ends; null for none.
const Wall* footingLineStopWall(const Wall& wall, simpleID id)
{
    if (id == simpleID::none()) {
        return nullptr;
    }
    for (const WallVertexPtr& vertex : wall.getVertices()) {
        const auto& walls = vertex ? vertex->getWalls() : std::vector<Wall*>{};
        const auto found = std::find_if(walls.begin(), walls.end(),
                                        [&](const Wall* w) { return w != nullptr && w != &wall && w->getID() == id; });
        if (found != walls.end()) {
            return *found;
        }
    }
    return nullptr;
}

// Where the footing's bottom steps at x along the wall (sense +1: the pieces
// beyond it lie towards the wall's end, -1 towards its start), a footing
// line piece lying wholly beyond the step that stops against a wall close to
// the step is drawn back across it, so that the footing's face reaches the
// step: its nearer end moves to where its line crosses the step line and on
// a tenth of an inch past it.
void reachFootingLinesToStep(Wall& wall, double x, double sense)
{
    const double width = wall.getFootingThickness();
    const Location2 at = wall.getPointAlong(x);
    const Vector2 normal = wall.getRightNormalAt(at);
    const pvector stepLine(at, Location2(at.x + normal.dx * sense, at.y + normal.dy * sense));
    for (auto& list : wall.getFootingPart().getLineLists()) {
        for (WallLineRecord& piece : list) {
            const std::array<double, 2> along{wall.getDistanceFromStart(piece.points[0]),
                                              wall.getDistanceFromStart(piece.points[1])};
            const bool beyond = sense > 0.0 ? along[0] > x && along[1] > x : along[0] < x && along[1] < x;
            if (!beyond) {
                continue;
            }
            const size_t nearer = std::abs(along[0] - x) <= std::abs(along[1] - x) ? 0 : 1;
            const size_t other = 1 - nearer;
            const Wall* stop = footingLineStopWall(wall, piece.objects[nearer]);
            if (stop == nullptr ||
                !(std::abs(along[nearer] - x) < kStepEndMargin * (width / 2.0 - stop->getThickness() / 2.0))) {
                continue;
            }
            const pvector line(piece.points[other], piece.points[nearer]);
            bool parallel = false;
            const Location2 crossing = line.intersect(stepLine, parallel, 0.01);
            if (parallel || !(line.getVector().length > 0.0)) {
                continue;
            }
            const double past = 0.1 * gRoundUnitsPerInch;
            const Vector2& d = line.getVector();
            piece.points[nearer] = Location2(crossing.x + d.dx * past, crossing.y + d.dy * past);
        }
    }
}

} // namespace

bool isFootingSegment(const WallHeightSegment& segment)
{
    return segment.getKind() == WallHeightSegment::kFootingBottom;
}

// --- The footing's presence and materials ------------------------------------------

bool Wall::hasFooting() const
{
    if (!mFoundationWall) {
        return false;
    }
    const foundation* settings = findDefaultFoundation(getFloor());
    return settings != nullptr && settings->getKind() != foundation::kPiers;
}

void Wall::addMaterialListItems(matList& list)
{
    addMaterialListRows(list);
}

// --- Joins ----------------------------------------------------------------------------

Wall* Wall::getOtherWallAt(const WallVertex* vertex) const
{
    if (vertex == nullptr) {
        return nullptr;
    }
    for (Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != this && other->getJoinPrecedence(*this) != 1) {
            return other;
        }
    }
    return nullptr;
}

// --- Footing profile and lines -----------------------------------------------------------

void Wall::rebuildFootingSegments()
{
    std::erase_if(mHeightSegments, isFootingSegment);
    const size_t count = mHeightSegments.size();
    for (size_t i = 0; i < count; ++i) {
        if (mHeightSegments[i].getKind() != WallHeightSegment::kBase) {
            continue;
        }
        WallHeightSegment footing = mHeightSegments[i];
        footing.setKind(WallHeightSegment::kFootingBottom);
        footing.setHeight(0, footing.getHeight(0) - mFootingHeight);
        footing.setHeight(1, footing.getHeight(1) - mFootingHeight);
        mHeightSegments.push_back(footing);
    }
}

void Wall::refreshFooting()
{
    if (hasFooting()) {
        updateFooting(true, false);
    }
}

void Wall::adjustFootingLines()
{
    updateFooting(false, true);
}

void Wall::updateFooting(bool rebuild, bool adjust)
{
    if (getFloor() == nullptr || (rebuild && mAutoFootingBottom == 0)) {
        return;
    }
    const double width = getFootingThickness();
    const double height = mFootingHeight;

    // 1: the ends that meet another wall's side (T-junctions); there the
    // footing reaches under the other wall's footing.
    std::array<bool, 2> tee{};
    for (int16_t end = 0; end < 2; ++end) {
        WallVertex* vertex = getEndVertex(end);
        const Wall* other = getOtherWallAt(vertex);
        if (other == nullptr) {
            continue;
        }
        tee[size_t(end)] = !other->isEndVertex(vertex);
        // Where the footing meets the other wall's footing, a little way in
        // from the end and a little above its own bottom, it reaches on under
        // the other wall's footing.
        if (adjust && tee[size_t(end)] && meetsFootingAtEnd(*other, end)) {
            const double reach = width / 2.0 - other->getThickness() / 2.0;
            const int32_t last = std::max<int32_t>(int32_t(mFootingPart.getLineLists().size()) - 1, 1);
            extendFootingLine(0, end, reach);
            extendFootingLine(last, end, reach);
        }
    }
    const double margin = kStepEndMargin * width / 2.0;
    const double length = getLength();
    // A step counts where the footing's bottom changes by a footing height or
    // more, unless it lies too close to an end against another wall's side.
    auto stepAt = [&](const WallHeightSegment& previous, const WallHeightSegment& current, double& sense) {
        const double step = previous.getHeight(1) - current.getHeight(0);
        const double x = current.getPosition(0);
        sense = step > height ? -1.0 : 1.0;
        return std::abs(step) >= height && (x >= margin || !tee[0]) && (length - x >= margin || !tee[1]);
    };
    if (!rebuild) {
        // The steps stand where an earlier rebuild set them.
        if (adjust) {
            const WallHeightSegment* previous = nullptr;
            for (const WallHeightSegment& current : mHeightSegments) {
                if (!isFootingSegment(current)) {
                    continue;
                }
                double sense = 1.0;
                if (previous != nullptr && stepAt(*previous, current, sense)) {
                    reachFootingLinesToStep(*this, current.getPosition(0), sense);
                }
                previous = &current;
            }
        }
        return;
    }
    // 2 and 3: the footing follows the bottom, set back by one footing
    // height where the bottom steps by a footing height or more.
    rebuildFootingSegments();
    WallHeightSegment* previous = nullptr;
    for (WallHeightSegment& current : mHeightSegments) {
        if (!isFootingSegment(current)) {
            continue;
        }
        if (previous == nullptr) {
            previous = &current;
            continue;
        }
        const double x = current.getPosition(0);
        double sense = 1.0;
        if (!stepAt(*previous, current, sense)) {
            previous = &current;
            continue;
        }
        previous->setPosition(1, x + sense * height);
        current.setPosition(0, x + sense * height);
        if (!(previous->getPosition(0) < previous->getPosition(1))) {
            previous->setKind(0);
            current.setPosition(0, previous->getPosition(0));
            previous = &current;
        } else if (!(current.getPosition(0) < current.getPosition(1))) {
            current.setKind(0);
            previous->setPosition(1, current.getPosition(1));
        } else {
            if (adjust) {
                reachFootingLinesToStep(*this, current.getPosition(0), sense);
            }
            previous = &current;
        }
    }
    std::erase_if(mHeightSegments, [](const WallHeightSegment& s) { return s.getKind() == 0; });
    // 4: the footing's lines are made again when next asked for.
    mFootingPart.setLinesValid(false);
}

void Wall::extendFootingLine(int32_t line, int16_t wallEnd, double length)
{
    auto& lists = mFootingPart.getLineLists();
    if (line < 0 || line >= int32_t(lists.size()) || lists[size_t(line)].empty()) {
        return;
    }
    int16_t side = getLineSide(line, 3);
    if (side == 4) {
        side = 1;
    }
    WallLineRecord& record = wallEnd == 0 ? lists[size_t(line)].front() : lists[size_t(line)].back();
    const size_t index = wallEnd == 0 ? size_t(1 - side) : size_t(side);
    const Vector2 tangent = mRefLine->getDirection(wallEnd == 0 ? STARTV : ENDV);
    // Back along the tangent at the end: out of the wall at its start, on
    // past its end.
    const double sign = wallEnd == 0 ? -1.0 : 1.0;
    record.points[index].x += sign * tangent.dx * length;
    record.points[index].y += sign * tangent.dy * length;
}

double Wall::getFootingCenterOffset() const
{
    if ((mWallFlags & 0x400) != 0) {
        return getMainLayerCenterOffset(isPonyWall() ? 2 : 1);
    }
    return mFootingPart.getCentreOffset();
}

// --- Corner steps of 3D views ------------------------------------------------------------

double getBottomNearCorner(const Wall& wall, const WallVertex& vertex, bool& fromRoom)
{
    fromRoom = false;
    const double inch = gRoundUnitsPerInch;
    const double at = wall.getDistanceAlong(vertex.getLocation());
    const bool last = wall.getEndVertex(1) == &vertex;
    const double point = last ? at - 6.0 * inch : at + 6.0 * inch;
    bool found = false;
    double bottom = heightAlong(wall.getHeightSegments(), WallHeightSegment::kBase, point, found);
    if (!found) {
        bottom = wall.getHeightAt(wall.getPointAlong(point), WallHeightSegment::kBase, 0, found);
    }
    if (!wall.isEndVertex(&vertex)) {
        bool before = false;
        const double earlier = heightAlong(wall.getHeightSegments(), WallHeightSegment::kBase, point - 12.0 * inch, before);
        if (before) {
            bottom = std::min(bottom, earlier);
        }
    }
    return bottom;
}

void addFoundationCornerSteps(plan& floor, std::vector<SavedWallHeights>& saved)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || !wall->isFoundationWall()) {
            continue;
        }
        saved.push_back(SavedWallHeights{wall, wall->getHeightSegments()});
        for (int16_t end = 0; end < 2; ++end) {
            const WallVertex* vertex = wall->getEndVertex(end);
            const Wall* other = wall->getOtherWallAt(vertex);
            if (other == nullptr) {
                continue;
            }
            bool ownFromRoom = false;
            bool otherFromRoom = false;
            const double own = getBottomNearCorner(*wall, *vertex, ownFromRoom);
            const double theirs = getBottomNearCorner(*other, *vertex, otherFromRoom);
            const double difference = own - theirs;
            const bool otherEnds = other->isEndVertex(vertex);
            if (std::abs(difference) < 2.0 * gRoundUnitsPerInch || ownFromRoom || otherFromRoom ||
                (otherEnds ? !(difference > 0.0) : !(difference < 0.0))) {
                continue;
            }
            const double length = wall->getLength();
            double reach = kCornerStepShare * wall->getFootingThickness();
            reach = std::max(reach, footingFacesReach(*wall, *other, end) + 0.01 * gRoundUnitsPerInch);
            reach = std::min(reach, length);
            // The stretch [from, to] along the wall that takes the other
            // wall's bottom.
            const double from = end == 0 ? 0.0 : length - reach;
            const double to = end == 0 ? reach : length;
            std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
            auto inside = [&](const WallHeightSegment& s) {
                return s.getKind() == WallHeightSegment::kBase && s.getPosition(0) >= from && s.getPosition(1) <= to;
            };
            const bool anyLeft = std::any_of(segments.begin(), segments.end(), [&](const WallHeightSegment& s) {
                return s.getKind() == WallHeightSegment::kBase && !inside(s);
            });
            if (!anyLeft) {
                if (end == 1) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "wLast != NULL");
                }
                continue;
            }
            std::erase_if(segments, inside);
            // The nearest remaining bottom segment gives up the stretch.
            WallHeightSegment* nearest = nullptr;
            for (WallHeightSegment& s : segments) {
                if (s.getKind() != WallHeightSegment::kBase) {
                    continue;
                }
                if (nearest == nullptr || (end == 0 ? s.getPosition(0) < nearest->getPosition(0)
                                                    : s.getPosition(1) > nearest->getPosition(1))) {
                    nearest = &s;
                }
            }
            const int cutEnd = end == 0 ? 0 : 1;
            const double cutAt = end == 0 ? to : from;
            bool found = false;
            const double cutHeight = heightAlong(segments, WallHeightSegment::kBase, cutAt, found);
            if (found) {
                nearest->setHeight(cutEnd, cutHeight);
            }
            nearest->setPosition(cutEnd, cutAt);
            // The step covers the layers the cut segment covers and stands
            // beside it, so that the bottoms stay in order along the wall
            // (the faces follow them in list order).
            WallHeightSegment step = *nearest;
            step.setHeight(0, theirs);
            step.setHeight(1, theirs);
            step.setPosition(0, from);
            step.setPosition(1, to);
            const auto at = segments.begin() + (nearest - segments.data()) + (end == 0 ? 0 : 1);
            segments.insert(at, step);
        }
    }
}

void restoreWallHeights(std::vector<SavedWallHeights>& saved)
{
    for (SavedWallHeights& entry : saved) {
        entry.wall->getHeightSegments() = std::move(entry.segments);
    }
    saved.clear();
}

// --- Plan drawing --------------------------------------------------------------------------

void Wall::drawFooting(drawingContext& context) const
{
    if (mDrawingFooting == 0 || !hasFooting()) {
        return;
    }
    const double centre = mFootingPart.getCentreOffset();
    for (const double face : {centre - getFootingThickness() / 2.0, centre + getFootingThickness() / 2.0}) {
        pvector line = getReferenceLine();
        line.offsetSideways(face);
        context.drawLine(line.getEndPoint(STARTV), line.getEndPoint(ENDV));
    }
    for (const lobject* hosted : mOpenings) {
        if (const auto* placed = dynamic_cast<const opening*>(hosted)) {
            placed->drawFootingLines(context);
        }
    }
}

void plan::drawFootings(drawingContext& context)
{
    const foundation* settings = findDefaultFoundation(this);
    if (settings == nullptr || settings->getKind() == foundation::kPiers || !context.isLayerDisplayed(kFootingsLayer)) {
        return;
    }
    SparsePtrArray<Wall*>& walls = getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* first = walls.getAt(i);
        if (first == nullptr || !first->isFoundationWall()) {
            continue;
        }
        drawingContext::layerSelector footings(context, kFootingsLayer);
        const bool wallsShown = context.setLayerDisplayed(kWallsLayer, false);
        for (int32_t j = i; j < walls.size(); ++j) {
            Wall* wall = walls.getAt(j);
            if (wall == nullptr || !wall->isFoundationWall()) {
                continue;
            }
            wall->setDrawingFooting(true);
            wall->drawFooting(context);
            wall->setDrawingFooting(false);
        }
        if (wallsShown) {
            context.setLayerDisplayed(kWallsLayer, true);
        }
        return;
    }
}

void opening::drawFootingLines(drawingContext& context) const
{
    const Wall* wall = getWall();
    if (wall == nullptr || !wall->hasFooting()) {
        return;
    }
    const Location2 a = wall->getPointAlong(getPositionAlong() - getWidth() / 2.0);
    const Location2 b = wall->getPointAlong(getPositionAlong() + getWidth() / 2.0);
    // Across a curved wall each end's normal lies along its radius.
    const Vector2 normalA = wall->getRightNormalAt(a);
    const Vector2 normalB = wall->getRightNormalAt(b);
    const double centre = wall->getFootingPart().getCentreOffset();
    for (const double face : {centre - wall->getFootingThickness() / 2.0, centre + wall->getFootingThickness() / 2.0}) {
        context.drawLine(Location2(a.x + normalA.dx * face, a.y + normalA.dy * face),
                         Location2(b.x + normalB.dx * face, b.y + normalB.dy * face));
    }
}
