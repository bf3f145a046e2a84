/*
 * Works out what part of a drawing is visible and how large its contents are. A clip rectangle
 * becomes a visible rectangle that also records its coordinate space, and the segment test reads
 * that record to compare in the same space. The extent functions let each object grow a bounding
 * box and then derive a centre and size, or a transform that fits the view to it.
 */
#include "document/SheetExtents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "draw/drawingContext.h"
#include "images/SheetLayout.h"
#include "shell/TovelView.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "foundation/genTrans.h"
#include "foundation/pvector.h"

namespace {

constexpr double kUnboundedSide = 32766.0;
constexpr double kFar = 1e300;
// 25 x 2^-50: a direction component below this is taken as 0.
constexpr double kAxisEpsilon = 2.220446e-14;
constexpr double kLargestSize = 1e10;

bool isRotated(const drawingContext& context)
{
    return context.getTransform().getTransform().getRotation() != 0.0;
}

// Both points beyond the same side of the rectangle.
bool bothBeyondOneSide(const Location2& a, const Location2& b, const VisibleRect& r)
{
    return (a.x < r.minX && b.x < r.minX) || (a.x > r.maxX && b.x > r.maxX) || (a.y < r.minY && b.y < r.minY) ||
           (a.y > r.maxY && b.y > r.maxY);
}

} // namespace

void computeVisibleRect(const DoubleRect& clip, VisibleRect& out, double margin, const drawingContext& context)
{
    Location2 corners[4] = {{clip.x0, clip.y0}, {clip.x1, clip.y0}, {clip.x1, clip.y1}, {clip.x0, clip.y1}};
    if (isRotated(context)) {
        // Under a turned view the rectangle stays in device coordinates, where its sides remain
        // upright, and the margin is converted to match. Otherwise the corners go to plan
        // coordinates and the margin is used as given.
        out.space = 1.0;
        margin = context.toDeviceLength(margin);
    } else {
        out.space = 0.0;
        for (Location2& corner : corners) {
            corner = context.deviceToPlan(corner);
        }
    }
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const Location2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // A clip side at the 32766 limit means no limit, so it is moved far out instead of being
    // widened by the margin.
    out.minX = clip.x0 == -kUnboundedSide ? -kFar : minX - margin;
    out.maxX = clip.x1 == kUnboundedSide ? kFar : maxX + margin;
    out.minY = clip.y0 == -kUnboundedSide ? -kFar : minY - margin;
    out.maxY = clip.y1 == kUnboundedSide ? kFar : maxY + margin;
}

bool segmentMayReachRect(const pvector& segment, const VisibleRect& rect, const drawingContext& context)
{
    Location2 start = segment.getStart();
    Location2 end = segment.getEndPoint(ENDV);
    // The space is either 0.0 or 1.0, so 0.1 merely tells the two apart without an exact
    // comparison.
    if (rect.space >= 0.1) {
        start = context.planToDevice(start);
        end = context.planToDevice(end);
        // This only rules out certain misses. With a rectangle from 0 to 10, a segment from (-4,
        // 8) to (2, 14) passes outside the corner and still gives true.
        return !bothBeyondOneSide(start, end, rect);
    }
    const double dx = segment.getVector().dx;
    const double dy = segment.getVector().dy;
    // For a level segment the start's height speaks for the whole segment; one lying exactly on an
    // edge still counts as reaching.
    if (std::fabs(dy) < kAxisEpsilon) {
        if (start.y < rect.minY || start.y > rect.maxY) {
            return false;
        }
        return !((start.x < rect.minX && end.x < rect.minX) || (start.x > rect.maxX && end.x > rect.maxX));
    }
    if ((start.x < rect.minX || start.x > rect.maxX) && std::fabs(dx) < kAxisEpsilon) {
        return false;
    }
    return !bothBeyondOneSide(start, end, rect);
}

Location3 boxCentreAndSize(Box3& box, double& dx, double& dy, double& dz)
{
    auto axis = [](double& low, double& high, double& size) {
        // An axis whose limits are reversed holds nothing; it becomes -5 to 5, giving centre 0 and
        // size 10. The box is changed for the caller as well.
        if (low > high) {
            low = -5.0;
            high = 5.0;
        }
        // Only the size is capped; the centre still comes from the full limits.
        size = std::min(high - low, kLargestSize);
        return (low + high) / 2.0;
    };
    const double cx = axis(box.min.x, box.max.x, dx);
    const double cy = axis(box.min.y, box.max.y, dy);
    const double cz = axis(box.min.z, box.max.z, dz);
    return Location3(cx, cy, cz);
}

DoubleRect uprightFrameRect(const BoxInterface& frame)
{
    const PictureBounds bounds = uprightBounds(frame);
    return {bounds.minX, bounds.minY, bounds.maxX, bounds.maxY};
}

bool isBoxMuchLarger(const DoubleRect& a, const DoubleRect& b, double factor)
{
    // One dimension is enough. With a factor of 2, a width of 21 against 10 is much larger and 20
    // is not. Heights are compared without sign, so either direction of the y axis works.
    return (a.x1 - a.x0) > factor * (b.x1 - b.x0) || std::fabs(a.y1 - a.y0) > factor * std::fabs(b.y1 - b.y0);
}

Location3 basePlan::getExtentCentre(TovelView* window, bool allFloors, double& dx, double& dy, double& dz)
{
    BoundingBox bounds(BoundingBox::kAllAxes);
    auto addSheet = [&](basePlan& sheet) {
        forEachSheetObject(sheet, [&](lobject& object) { object.growBounds(window, bounds); });
    };
    // Without a document there are no other floors to walk, so this sheet alone is measured even
    // when all floors are asked for.
    if (allFloors && mDocument != nullptr) {
        mDocument->forEachFloor([&](plan& floorPlan) { addSheet(floorPlan); });
    } else {
        addSheet(*this);
    }
    Box3 box{Location3(bounds.minX, bounds.minY, bounds.minZ), Location3(bounds.maxX, bounds.maxY, bounds.maxZ)};
    return boxCentreAndSize(box, dx, dy, dz);
}

bool plan::fitViewExtents(TovelView& view, DoubleRect& extents, const genTrans& transform)
{
    BoundingBox box(transform.is2D() ? 1 : BoundingBox::kAllAxes);
    // The sheet frame shows where the paper lies: no part of the drawing that
    // is fitted to the window.
    forEachObject(
        [&](lobject& object) {
            if (isObjectShown(object) && !picture::isSheetFrame(object)) {
                object.growBounds(&view, box);
            }
        },
        VisitReach::member);
    std::vector<lobject*> drawn;
    for (lobject* object : mPicture->drawingObjects()) {
        if (isObjectShown(*object)) {
            object->growBounds(&view, box);
            drawn.push_back(object);
        }
    }
    // With nothing to show, the extents become the device's own size, and the view's transform is
    // left as it was.
    if (box.minX > box.maxX || box.minY > box.maxY) {
        extents = {0.0, 0.0, view.getTransform().getXDev(), view.getTransform().getYDev()};
        return false;
    }
    const BoundingBox mapped = mapBox(box, transform);
    double margin = 0.0;
    for (const lobject* object : drawn) {
        // The margin is the largest that any shown picture object asks for; the plan's other
        // objects enlarge the box but add no margin.
        margin = std::max(margin, object->getBoundsMargin(view));
    }
    extents = {mapped.minX - margin, mapped.minY - margin, mapped.maxX + margin, mapped.maxY + margin};
    // A copy is fitted and then handed back, so the view changes in one step and only on success.
    devTrans fitted = view.getTransform();
    fitted.fitToBox(extents);
    view.setTransform2D(fitted);
    return true;
}
