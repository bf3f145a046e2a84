// The section lines of an elevation's picture kept as 2D lines of its
// attached plan: every panel's cut edges are merged into long collinear
// lines, and the last panel puts them in place of the plan's old ones.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "document/SparsePtrArray.h"
#include "document/cadPlan.h"
#include "draw/drawingContext.h"
#include "edit/edit.h"
#include "foundation/Angles.h"
#include "foundation/devTrans.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

namespace {

// Two tolerances shape the merge: carriers may lie up to 0.002 apart and still count as one line,
// while the parallel tolerance applies to the cross product of two directions and, in
// samePlotGeometry, to coordinates and lengths.
constexpr double kCollinearDistance = 0.002;
constexpr double kPlotParallelTolerance = 0.0001;
// Negative on purpose: an overlap above -0.01 still joins two pieces, so a gap of 0.005 is closed
// and a gap of 0.02 is not.
constexpr double kTouchingOverlap = -0.01;
constexpr double kReplacementRatio = 0.9;
constexpr int32_t kPlotLineLayer = 9;
constexpr uint32_t kFirstPanelFlag = 0x40;
constexpr uint32_t kLastPanelFlag = 0x80;

// The working lines of one draw, from its first panel to its last.
std::unique_ptr<SparsePtrArray<Line*>>& workingLines()
{
    // One static set serves all scenes, because it has to outlive the separate mergePlotLines
    // calls of one draw. The array holds raw owning pointers, so dropping it without deleteAll
    // would leak its lines.
    static std::unique_ptr<SparsePtrArray<Line*>> lines;
    return lines;
}

void deleteWorkingLines()
{
    std::unique_ptr<SparsePtrArray<Line*>>& lines = workingLines();
    if (lines != nullptr) {
        lines->deleteAll();
        lines.reset();
    }
}

bool isPlotLineParallel(const pvector& a, const pvector& b)
{
    // The cross product of the directions is near zero for opposite directions too, so lines drawn
    // from either end can merge.
    const Vector2 da = a.getDirection(STARTV);
    const Vector2 db = b.getDirection(STARTV);
    return std::fabs(da.dx * db.dy - da.dy * db.dx) <= kPlotParallelTolerance;
}

// The point's distance from the line's carrier.
double carrierDistance(const pvector& line, const Location2& p)
{
    const Vector2 d = line.getDirection(STARTV);
    const Location2& s = line.getStart();
    return std::fabs(d.dx * (p.y - s.y) - d.dy * (p.x - s.x));
}

// How far the other segment's projection overlaps the line (negative: the
// gap between them).
double plotLineOverlap(const pvector& line, const pvector& other)
{
    // The other segment's ends become distances along this line and are clamped to its extent. On
    // a line of length 10, a segment from 8 to 14 gives 10 - 8 = 2, and one from 12 to 15 gives 10
    // - 12 = -2.
    const double t0 = line.distanceAlong(STARTV, other.getStart());
    const double t1 = line.distanceAlong(STARTV, other.getEndPoint(ENDV));
    return std::min(std::max(t0, t1), line.getLength()) - std::max(std::min(t0, t1), 0.0);
}

bool samePlotGeometry(const pvector& a, const pvector& b)
{
    // Unlike the parallel test this one is directional: the same stretch drawn from its other end
    // does not count as the same geometry.
    const Vector2 da = a.getDirection(STARTV);
    const Vector2 db = b.getDirection(STARTV);
    return std::fabs(a.getStart().x - b.getStart().x) <= kPlotParallelTolerance &&
           std::fabs(a.getStart().y - b.getStart().y) <= kPlotParallelTolerance &&
           std::fabs(da.dx - db.dx) <= kPlotParallelTolerance && std::fabs(da.dy - db.dy) <= kPlotParallelTolerance &&
           std::fabs(a.getLength() - b.getLength()) <= kPlotParallelTolerance;
}

bool isPlotLineLayer(const lobject& object)
{
    LayerID id;
    object.getLayerId(id);
    return id.value() == kPlotLineLayer;
}

void takeOut(SparsePtrArray<Line*>& lines, Line* line)
{
    // The slot is emptied before the line is deleted, so the array keeps no dangling pointer. The
    // line is deleted even if the array does not hold it.
    const int32_t index = lines.indexOf(line);
    if (index >= 0) {
        lines.removeAt(index);
    }
    delete line;
}

// Merges one segment into the working lines: a chain of lines it touches
// becomes one line.
void mergeSegment(SparsePtrArray<Line*>& lines, pvector segment)
{
    // The line that has absorbed the segment so far. It is skipped in the loop, since it would
    // otherwise match itself.
    Line* merged = nullptr;
    for (int32_t i = 0; i < lines.size(); ++i) {
        Line* line = lines.getAt(i);
        if (line == nullptr || line == merged) {
            continue;
        }
        const pvector& geometry = line->getPvector();
        if (!isPlotLineParallel(geometry, segment) || carrierDistance(geometry, segment.getStart()) > kCollinearDistance ||
            !(plotLineOverlap(geometry, segment) > kTouchingOverlap)) {
            continue;
        }
        // The matching line grows over the segment, and the line that held the earlier part of the
        // chain is deleted because the grown one now covers it.
        pvector grown = geometry;
        grown.extendToCover(segment);
        line->setPvector(grown);
        if (merged != nullptr) {
            takeOut(lines, merged);
        }
        merged = line;
        segment = grown;
    }
    if (merged == nullptr) {
        auto* line = new Line(segment);
        // A segment that touched nothing becomes a line of its own in a free slot, and its picture
        // index repeats that slot. The layer set here is what later draws recognise it by.
        const int32_t index = lines.getFirstFree();
        lines.setAt(index, line);
        line->setPictureIndex(index);
        line->setLayerId(LayerID(kPlotLineLayer));
    }
}

// The old line's replacement among the working lines: parallel, collinear
// and covering more than 90 % of it.
Line* findReplacement(SparsePtrArray<Line*>& lines, const pvector& old)
{
    for (int32_t i = 0; i < lines.size(); ++i) {
        Line* line = lines.getAt(i);
        if (line == nullptr) {
            continue;
        }
        const pvector& geometry = line->getPvector();
        // Both measures are taken along the old line, so the 90 % refers to its length: an old
        // line of length 10 needs more than 9 covered, however long the new one is.
        if (isPlotLineParallel(geometry, old) && carrierDistance(old, geometry.getStart()) <= kCollinearDistance &&
            plotLineOverlap(old, geometry) > kReplacementRatio * old.getLength()) {
            return line;
        }
    }
    return nullptr;
}

} // namespace

bool viewScene::plotLinesDue(const TovelView* view) const
{
    // Without a view or an edit controller nothing can be selected, so the decision rests on the
    // scene alone.
    const edit* controller = view != nullptr ? view->getEdit() : nullptr;
    return plotLinesDueWith(controller != nullptr ? controller->getSelection() : std::vector<lobject*>{});
}

bool viewScene::plotLinesDueWith(const std::vector<lobject*>& selection) const
{
    // A cancelled draw may have collected only part of the segments, and merging those would drop
    // old lines that are still valid.
    if (getAttachedPlan() == nullptr || !isElevationKind(mViewType) || (mSceneFlags & kScenePlotLinesStale) == 0 ||
        mCancelled) {
        return false;
    }
    // A selected line of the plot-line layer would be replaced under the
    // user's hands.
    return std::none_of(selection.begin(), selection.end(),
                        [](const lobject* selected) { return selected != nullptr && isPlotLineLayer(*selected); });
}

void viewScene::mergePlotLines(const TovelView*, const std::vector<std::pair<Location3, Location3>>& segments,
                               const drawingContext* context, uint32_t panelFlags)
{
    std::unique_ptr<SparsePtrArray<Line*>>& lines = workingLines();
    // The first panel discards whatever an earlier draw left behind. A later panel that finds no
    // working set starts one instead of dereferencing null.
    if ((panelFlags & kFirstPanelFlag) != 0 || lines == nullptr) {
        deleteWorkingLines();
        lines = std::make_unique<SparsePtrArray<Line*>>();
        lines->reserve(100);
    }
    const bool last = (panelFlags & kLastPanelFlag) != 0;
    if (last) {
        // Once the flag is cleared, plotLinesDueWith answers false until something marks the lines
        // stale again. This happens before the plan is looked up, so it also holds without an
        // attached plan.
        mSceneFlags &= ~kScenePlotLinesStale;
    }
    cadPlan* attached = getAttachedPlan();
    if (attached == nullptr) {
        return;
    }
    for (const auto& [from, to] : segments) {
        const Location2 a = attached->elevationPoint(from);
        const Location2 b = attached->elevationPoint(to);
        Vector2 direction(a, b);
        // Two ends that fall on one elevation point give no direction to take an angle from, so an
        // upright one of zero length stands in.
        if (direction.length == 0.0) {
            direction = Vector2(0.0, 1.0, 0.0);
        }
        direction.setAngleDegrees(snappedAngleDegrees(direction, kCollinearDistance));
        mergeSegment(*lines, pvector(a, direction));
    }
    if (!last) {
        return;
    }
    // The list is rebuilt in kept rather than edited while it is walked. Each object must either
    // be pushed to kept or deleted, or it would leak.
    std::vector<lobject*>& objects = attached->getAnnotationList();
    std::vector<lobject*> kept;
    kept.reserve(objects.size());
    for (lobject* object : objects) {
        auto* old = dynamic_cast<Line*>(object);
        if (old == nullptr || !isPlotLineLayer(*old)) {
            kept.push_back(object);
            continue;
        }
        const pvector geometry = old->getPvector();
        if (Line* replacement = findReplacement(*lines, geometry)) {
            if (samePlotGeometry(geometry, replacement->getPvector())) {
                // The old object stays in the plan and only takes over geometry. If the lines
                // differ, it is extended over both stretches, so a matched line can grow but does
                // not shrink.
                old->setPvector(replacement->getPvector());
            } else {
                pvector both = geometry;
                both.extendToCover(replacement->getPvector());
                old->setPvector(both);
            }
            // Removing the match keeps it from serving a second old line and from being added
            // again below.
            takeOut(*lines, replacement);
            kept.push_back(object);
            continue;
        }
        // An unmatched old line is dropped if both its ends lie in the last drawn rectangle.
        // Outside it, the picture says nothing about the line, so the line stays. Without a
        // context no such test is made and it is dropped.
        bool inside = true;
        if (context != nullptr) {
            const devTrans& transform = attached->getPlanTransform();
            for (const Location2& end : {geometry.getStart(), geometry.getEndPoint(ENDV)}) {
                const Location2 device = transform.planToDevice(end);
                inside = inside && device.x >= mLastDrawRect[0] && device.x <= mLastDrawRect[2] &&
                         device.y >= mLastDrawRect[1] && device.y <= mLastDrawRect[3];
            }
        }
        if (inside) {
            delete old;
        } else {
            kept.push_back(object);
        }
    }
    // This must precede addAnnotation, or the assignment would overwrite the list and lose the new
    // lines.
    objects = std::move(kept);
    for (int32_t i = 0; i < lines->size(); ++i) {
        // The plan takes over the remaining lines, so each slot is emptied first. The loop counts
        // on removal leaving a gap rather than shifting later lines down.
        if (Line* line = lines->getAt(i)) {
            lines->removeAt(i);
            attached->addAnnotation(line);
        }
    }
    lines.reset();
}
