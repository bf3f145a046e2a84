#include "edit/editHandle.h"

#include <cmath>
#include <cstdlib>

#include "app/PrefMgr.h"
#include "app/StatusText.h"
#include "app/StringTable.h"
#include "host/WindowCursor.h"

namespace {

constexpr int kPrefSelectHandleSize = 133;
constexpr int kPrefEditHandleClickableTolerance = 164;

} // namespace

int getHandleSize()
{
    return getPrefMgr().values().getInt(kPrefSelectHandleSize);
}

int getHandleTolerance()
{
    return getPrefMgr().values().getInt(kPrefEditHandleClickableTolerance) + getHandleSize();
}

bool editHandle::covers(int x, int y) const
{
    if (shape == kHandleShapeCovered) {
        return false;
    }
    if (shape == kHandleShapeWholeWindow) {
        return true;
    }
    const double t = getHandleTolerance();
    return std::fabs(devicePoint.x - x) <= t && std::fabs(devicePoint.y - y) <= t;
}

bool editHandle::hitTest(int x, int y) const
{
    if (!covers(x, y)) {
        return false;
    }
    host::setWindowCursor(cursorId);
    setMainStatusText(promptId != 0 && hasResourceString(promptId) ? loadResourceString(promptId) : std::string());
    return true;
}

bool editHandle::coincidesWith(const editHandle& other) const
{
    return devicePoint.distanceTo(other.devicePoint) < 1.5 * getHandleSize();
}
