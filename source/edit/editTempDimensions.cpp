// The dimension lines an edit shows while it runs, and the mouse button
// state that edits consult.
#include <algorithm>
#include <cmath>

#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "dimensions/EditDimensions.h"
#include "dimensions/ExtentDimensions.h"
#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "edit/EditClock.h"
#include "edit/edit.h"
#include "model/DimensionableInterface.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans3.h"
#include "host/KeyState.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "text/SegmentClip.h"

namespace {

constexpr const char* kEditTempDimensionsSource = "Edit";
// A selection large enough to take longer than this gets no more automatic
// dimensions.
constexpr double kAutomaticDimensionBudgetSeconds = 0.1;
// How far a selected object's extent line looks along it, in rounded inches.
constexpr double kExtentOffsetInches = 48.0;
// How far off its wall a selected opening's extent line stands, in rounded
// inches.
constexpr double kOpeningExtentOffsetInches = 30.0;

// The rectangle the window shows, in device pixels: its client area, or the
// view's device size when the window has no toolkit window of its own.
DoubleRect windowRectOf(basePlanWindow& window, const TovelView& view)
{
    int32_t width = 0;
    int32_t height = 0;
    windowClientSize(window, width, height);
    if (width <= 0 || height <= 0) {
        // The size the view maps plan points to.
        const devTrans3& device = view.getDevTrans3();
        return DoubleRect{0.0, 0.0, device.getXDev(), device.getYDev()};
    }
    return DoubleRect{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
}

// Whether the device segment passes through the rectangle (a segment inside
// it counts).
bool crossesRect(Location2 a, Location2 b, const DoubleRect& rect)
{
    return clipSegmentToRect(a.x, a.y, b.x, b.y, rect);
}

} // namespace

void edit::addTempDimension(dimenLine* dimension)
{
    if (dimension == nullptr) {
        return;
    }
    basePlanWindow* window = mView->getWindow();
    if (window == nullptr) {
        getMessagingSystem().assertionFailed(kEditTempDimensionsSource, __LINE__, -1, "wind != NULL");
    } else {
        // A dimension the window does not show is brought through its middle,
        // keeping its direction.
        const DoubleRect rect = windowRectOf(*window, *mView);
        const Location2 start = toDevicePoint(dimension->getBaseSegment().getStart());
        const Location2 end = toDevicePoint(dimension->getEndPoint());
        if (!crossesRect(start, end, rect)) {
            const Location2 middle = toPlanPoint(Location2((rect.x0 + rect.x1) / 2.0, (rect.y0 + rect.y1) / 2.0));
            const Vector2& d = dimension->getBaseSegment().getVector();
            const Location2& origin = dimension->getBaseSegment().getStart();
            const double distance = d.dx * (origin.y - middle.y) - d.dy * (origin.x - middle.x);
            const Vector2 across = distance < 0.0 ? Vector2(-d.dy, d.dx, 1.0) : Vector2(d.dy, -d.dx, 1.0);
            dimension->moveAlong(across, std::fabs(distance));
        }
        dimension->update(0);
    }
    if (!dimension->isTemporary()) {
        dimension->setShownByEdit(true);
    }
    mTempDimensions.push_back(dimension);
}

void edit::updateTempDimensions()
{
    std::vector<dimenLine*> gone;
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension != nullptr && dimension->update(0) == 1) {
            gone.push_back(dimension);
        }
    }
    for (dimenLine* dimension : gone) {
        removeTempDimension(dimension);
        if (dimension->isTemporary()) {
            dimension->setDimensionKind(10);
            delete dimension;
        } else {
            // The plan's own stays in the plan; the edit only lets go of it.
            dimension->setShownByEdit(false);
        }
    }
}

void edit::recomputeTempDimensions()
{
    try {
        for (dimenLine* dimension : mTempDimensions) {
            if (dimension == nullptr) {
                continue;
            }
            for (size_t mark = 0; mark < dimension->getMarks().size(); ++mark) {
                dimension->recomputeAttachment(mark);
            }
        }
    } catch (...) {
        reportInternalErrorCode(kEditTempDimensionsSource, __LINE__, 314000999);
    }
}

void edit::addAutomaticTempDimensions()
{
    removeTempDimensionsFromPlan();
    // The extent lines of the last refresh are made anew.
    std::erase_if(mTempDimensions, [](dimenLine* dimension) {
        if (dimension != nullptr && dimenLine::kindIsTransient(dimension->getDimensionKind())) {
            delete dimension;
            return true;
        }
        return false;
    });
    const EditBudgetTimer timer;
    basePlan* plan = mView->getBasePlanPtr();
    if (plan == nullptr) {
        return;
    }
    // The document's dimensions tied to a selected object show with it,
    // those of other plans too.
    for (lobject* object : getSelection()) {
        if (timer.elapsed() > kAutomaticDimensionBudgetSeconds) {
            break;
        }
        std::vector<dimenLine*> attached = mTempDimensions;
        const size_t known = attached.size();
        if (object != nullptr) {
            collectAttachedDimensionsOfPlan(*plan, object, attached);
        }
        collectAttachedDimensions(getDocPtr(), object, attached);
        for (size_t i = known; i < attached.size(); ++i) {
            addTempDimension(attached[i]);
        }
    }
    if (timer.elapsed() <= kAutomaticDimensionBudgetSeconds) {
        addExtentDimensions();
    }
}

void edit::addExtentDimensions()
{
    // The extent line of a single selected straight wall, through the point
    // of the wall nearest the pointer while the pointer lies along the wall,
    // else through its middle; of a single selected opening, along its wall
    // through the opening's place. None in 3D views.
    const std::vector<lobject*> selection = getSelection();
    if (selection.size() != 1 || selection.front() == nullptr || mView->is3DView()) {
        return;
    }
    genPlanInfo* info = mView->getGenInfo();
    const TempDimenDefaults settings = info != nullptr ? info->getTempDimenDefaults() : TempDimenDefaults();
    std::vector<dimenLine*> made;
    if (auto* wall = dynamic_cast<Wall*>(selection.front())) {
        if (wall->isCurved() || !(wall->getLength() > 0.0)) {
            return;
        }
        const pvector& line = wall->getPVector();
        double at = line.distanceAlong(STARTV, mPlanPoint);
        if (!(at > 0.0 && at < line.getLength())) {
            at = 0.5 * line.getLength();
        }
        const Location2 anchor = line.getPointAlong(at, STARTV);
        const Vector2& d = line.getVector();
        // Under the view's own options: the faces the plan locates, so that
        // the number to a neighbour reads as the plan's own lines measure
        // (the same faces of both walls), and a typed value moves the wall
        // by what the plan's lines show.
        ExtentDimensions::createExtentDimension(*mView, anchor, Vector2(d.dx, d.dy, 1.0), *wall, made,
                                                kExtentOffsetInches * gRoundUnitsPerInch, mView->getDisplayOptions());
    } else if (ExtentDimensions::isMeasuredOpening(*selection.front())) {
        auto* placed = static_cast<opening*>(selection.front());
        const Wall* host = placed->getWall();
        if (host->isCurved() || !(host->getLength() > 0.0)) {
            return;
        }
        // Across the wall to its right: the line runs along the wall.
        const pvector& line = host->getPVector();
        const Location2 anchor = line.getPointAlong(placed->getPositionAlong(), STARTV);
        const Vector2& d = line.getVector();
        ExtentDimensions::createExtentDimension(*mView, anchor, Vector2(d.dy, -d.dx, 1.0), *placed, made,
                                                kOpeningExtentOffsetInches * gRoundUnitsPerInch,
                                                ExtentDimensions::openingOptionWords(*mView, settings));
    } else if (auto* dimensionable = dynamic_cast<DimensionableInterface*>(selection.front())) {
        // Other objects list their own.
        dimensionable->addEditDimensions(*this);
    }
    for (dimenLine* dimension : made) {
        addTempDimension(dimension);
    }
}

void edit::removeTempDimension(const dimenLine* dimension)
{
    if (dimension == nullptr) {
        return;
    }
    std::erase(mTempDimensions, dimension);
}

void edit::invalidateTempDimensions()
{
    // The plan's own dimensions are drawn again where they stand; the
    // temporary ones are only feedback.
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension != nullptr && !dimension->isTemporary()) {
            mView->invalidateObject(dimension, 2);
        }
    }
}

void edit::clearTempDimensions()
{
    invalidateTempDimensions();
    releaseEditDimensions(mView, mTempDimensions);
}

void edit::removeTempDimensionsFromPlan()
{
    basePlan* plan = mView->getBasePlanPtr();
    if (plan == nullptr) {
        return;
    }
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension != nullptr && dimension->isTemporary()) {
            plan->removeObject(dimension);
        }
    }
}

void edit::drawTempDimensions(drawingContext& context)
{
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension == nullptr) {
            reportInternalErrorCode(kEditTempDimensionsSource, __LINE__, 314000996);
            continue;
        }
        if (!dimension->belongsToView(*mView)) {
            continue;
        }
        if (dimension->isTemporary() || context.isSingleColorMode()) {
            dimension->drawObject(context);
        }
    }
}

bool edit::isDimensionVisibleAlong(const Vector2& direction) const
{
    if ((direction.dx == 0.0 && direction.dy == 0.0) || mTempDimensions.empty()) {
        return false;
    }
    basePlanWindow* window = mView->getWindow();
    if (window == nullptr) {
        getMessagingSystem().assertionFailed(kEditTempDimensionsSource, __LINE__, -1, "wind != NULL");
        return false;
    }
    const DoubleRect rect = windowRectOf(*window, *mView);
    const double length = std::hypot(direction.dx, direction.dy);
    for (const dimenLine* dimension : mTempDimensions) {
        if (dimension == nullptr || !dimension->belongsToView(*mView)) {
            continue;
        }
        const pvector& segment = dimension->getBaseSegment();
        const double segmentLength = segment.getLength();
        if (segmentLength <= 0.0) {
            continue;
        }
        const Vector2& v = segment.getVector();
        const double cross = (v.dx * direction.dy - v.dy * direction.dx) / (segmentLength * length);
        if (std::fabs(cross) < 0.0001 &&
            crossesRect(toDevicePoint(segment.getStart()), toDevicePoint(dimension->getEndPoint()), rect)) {
            return true;
        }
    }
    return false;
}

namespace {

int mouseButtonsDown()
{
    using host::Key;
    int count = 0;
    for (const Key button : {Key::LeftButton, Key::RightButton, Key::MiddleButton, Key::ExtraButton1, Key::ExtraButton2}) {
        count += host::isKeyDown(button) ? 1 : 0;
    }
    return count;
}

} // namespace

bool anyMouseButtonDown()
{
    return mouseButtonsDown() > 0;
}

bool exactlyOneMouseButtonDown()
{
    return mouseButtonsDown() == 1;
}
