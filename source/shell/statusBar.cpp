#include "shell/statusBar.h"

#include <cmath>
#include <string>

#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/StatusText.h"
#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"

namespace statusBar {

namespace {

constexpr int kPrefShowCoordinates = 116;

std::string angleText(double radians)
{
    double degrees = radians * 180.0 / M_PI;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return formatAngleString(degrees, 0, 0);
}

} // namespace

void showAngle(double radians)
{
    setStatusFieldText(kDistanceField, angleText(radians));
}

void showCoordinates(const Location3& point)
{
    if (!getPrefMgr().getFlag(kPrefShowCoordinates)) {
        return;
    }
    setStatusFieldText(kCoordinateField, "X: " + formatDisplayLength(point.x) + ", Y: " +
                                             formatDisplayLength(point.y) + ", Z: " + formatDisplayLength(point.z));
}

void showLength(double length)
{
    setStatusFieldText(kDistanceField, formatDisplayLength(length));
}

void showSegment(const Location2& start, const Location2& end, double extraLength)
{
    const double distance = start.distanceTo(end);
    std::string text = formatDisplayLength(distance + extraLength);
    if (distance > 0.1) {
        text += "  " + angleText(std::atan2(end.y - start.y, end.x - start.x));
    }
    setStatusFieldText(kDistanceField, text);
}

void showViewInfo(const TovelView* view)
{
    constexpr int kFloorLabelId = 8087;
    constexpr int kFloorPlanView = 1;
    std::string text;
    if (view != nullptr && view->getViewType() == kFloorPlanView && view->getFloorNumber() >= 0) {
        text = loadResourceString(kFloorLabelId) + std::to_string(view->getFloorNumber());
    }
    setStatusFieldText(kFloorField, text);
}

} // namespace statusBar
