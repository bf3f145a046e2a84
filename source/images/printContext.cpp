#include "images/printContext.h"

#include <algorithm>

#include "shell/TovelView.h"

DoubleRect printContext::getPageRect(const TovelView& view) const
{
    const devTrans& transform = view.getTransform();
    // The whole device of the view's window.
    const Location2 a = transform.deviceToPlan(Location2(0.0, 0.0));
    const Location2 b = transform.deviceToPlan(Location2(transform.getXDev(), transform.getYDev()));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void printContext::place(const DoubleRect& rect, double scaleX, double scaleY, double rotation, bool mirror)
{
    mPlacement = Placement{true, rect, scaleX, scaleY, -1, rotation, mirror};
}

void printContext::placeWithScaleCode(const DoubleRect& rect, int32_t scaleCode, double rotation, bool mirror)
{
    mPlacement = Placement{true, rect, 0.0, 0.0, scaleCode, rotation, mirror};
}

void printContext::takeView(TovelView& view, const PrintSettings&)
{
    mView = &view;
}
