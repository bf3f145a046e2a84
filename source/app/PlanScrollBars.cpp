#include "app/PlanScrollBars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/window.h>

#include "app/MdiNativeFrame.h"
#include "app/basePlanWindow.h"
#include "app/mdiWindow.h"
#include "document/PlanObjects.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"

namespace {

constexpr double kThumbSpan = kThumbLast - kThumbFirst;

// Scrolling moves the view, which may make a window ask for its bars again:
// only the outermost scroll works.
int gScrollDepth = 0;

struct ScrollDepth {
    ScrollDepth() { ++gScrollDepth; }
    ~ScrollDepth() { --gScrollDepth; }
    ScrollDepth(const ScrollDepth&) = delete;
    ScrollDepth& operator=(const ScrollDepth&) = delete;
};

// The plan's extent along both axes of the view's window. A sheet without
// objects counts as covering just the window, so that its bars stand in the
// middle. A 3D window's extent is its scene's picture, measured through the
// 3D transform it is drawn with.
bool viewAxes(TovelView& view, ScrollAxis& horizontal, ScrollAxis& vertical)
{
    basePlan* sheet = view.getBasePlanPtr();
    if (sheet == nullptr || view.getWindow() == nullptr) {
        return false;
    }
    const bool in3D = view.getWindow()->is3DView();
    if (in3D && view.getViewScene() == nullptr) {
        return false;
    }
    const genTrans& transform = in3D ? static_cast<const genTrans&>(view.getDevTrans3()) : view.getTransform();
    DoubleRect extent{0.0, 0.0, transform.getXDev(), transform.getYDev()};
    getSheetDeviceExtents(*sheet, view, extent);
    horizontal = {extent.x0, extent.x1, transform.getXDev()};
    vertical = {extent.y0, extent.y1, transform.getYDev()};
    return true;
}

} // namespace

std::optional<int> scrollThumbPosition(const ScrollAxis& axis)
{
    const double length = axis.max - axis.min + axis.size;
    if (length == 0.0) {
        return std::nullopt;
    }
    const double position = std::max(0.0, std::round((axis.size - axis.min) * kThumbSpan / length));
    return static_cast<int>(std::min(position + kThumbFirst, static_cast<double>(kThumbLast)));
}

std::optional<double> scrollTargetStart(const ScrollAxis& axis, uint32_t code, int32_t position, double amount)
{
    const double step = amount != 0.0 ? amount : axis.size / 50.0;
    const double page = axis.size * 9.0 / 10.0;
    switch (code) {
    case wm::kLineUp:
    case wm::kPageUp:
        if (axis.min > axis.size) {
            return std::nullopt;
        }
        return code == wm::kLineUp ? -step : -page;
    case wm::kLineDown:
    case wm::kPageDown:
        if (axis.max < 0.0) {
            return std::nullopt;
        }
        return code == wm::kLineDown ? step : page;
    case wm::kThumbPosition:
        return axis.min + (axis.size + axis.max - axis.min) * (position - kThumbFirst) / kThumbSpan - axis.size;
    default:
        return std::nullopt;
    }
}

namespace {

// Places the thumbs of the view's window. A thumb the pointer holds is the
// user's until the release; one that already shows the view to within a
// pixel's worth of the bar stays as it stands: the view moves by whole
// pixels, and setting the thumb again would stop the toolkit moving a
// clicked bar's thumb to the click.
void placeThumbs(TovelView& view)
{
    ScrollAxis horizontal;
    ScrollAxis vertical;
    if (!viewAxes(view, horizontal, vertical)) {
        return;
    }
    auto* canvas = dynamic_cast<MdiCanvas*>(view.getWindow()->getCanvas());
    if (canvas == nullptr) {
        return;
    }
    for (const auto& [orientation, axis] : {std::pair{wxHORIZONTAL, horizontal}, std::pair{wxVERTICAL, vertical}}) {
        if (!canvas->CanScroll(orientation) || canvas->isTrackingThumb(orientation)) {
            continue;
        }
        const std::optional<int> thumb = scrollThumbPosition(axis);
        if (!thumb) {
            continue;
        }
        const double partsPerPixel = kThumbSpan / std::fabs(axis.max - axis.min + axis.size);
        if (std::abs(canvas->GetScrollPos(orientation) - *thumb) > std::ceil(partsPerPixel)) {
            canvas->SetScrollPos(orientation, *thumb, true);
        }
    }
}

} // namespace

void WindUtilState::updateScrollBars(TovelView& view)
{
    placeThumbs(view);
}

int32_t WindUtilState::scrollView(basePlanWindow& window, uint32_t message, uint32_t code, int32_t position,
                                  double amount)
{
    TovelView* view = window.getViewPtr();
    if (!window.isPlanWindow() || view == nullptr || gScrollDepth > 0) {
        return 0;
    }
    const ScrollDepth depth;
    ScrollAxis horizontal;
    ScrollAxis vertical;
    if (!viewAxes(*view, horizontal, vertical)) {
        return 0;
    }
    const bool across = message == wm::kHScroll;
    const ScrollAxis& axis = across ? horizontal : vertical;
    const std::optional<double> start = scrollTargetStart(axis, code, position, amount);
    if (!start) {
        return 0;
    }
    const auto shift = static_cast<int32_t>(std::lround(*start));
    if (std::fabs(*start) < axis.size / 2.0) {
        // The picture moves and only the strip it uncovers is drawn.
        window.scrollBy(across ? -shift : 0, across ? 0 : -shift);
    } else {
        const auto width = static_cast<int32_t>(horizontal.size);
        const auto height = static_cast<int32_t>(vertical.size);
        view->zoomToDeviceRect(across ? WindowRect{shift, 0, shift + width, height}
                                      : WindowRect{0, shift, width, shift + height});
    }
    // The thumbs follow the view after every scroll, a short one too.
    placeThumbs(*view);
    return -shift;
}
