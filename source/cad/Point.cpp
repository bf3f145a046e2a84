#include "cad/Point.h"

#include <cmath>
#include <limits>

#include "cad/picture.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

// Reported when a device value falls outside the 32-bit range.
constexpr long long kSaturatedDeviceValue = 314004325;
// The marker's bounds reach this many pixels past its arms.
constexpr int32_t kMarkerMargin = 3;

// Both diagonals of the marker square in one pen.
void drawCross(host::Device& device, int32_t x, int32_t y, int32_t h, int32_t width, const rgbColor& colour)
{
    host::Pen* pen = host::createPen(host::PenStyle::Solid, width, toDeviceColor(colour));
    host::DeviceObject* previous = device.select(pen);
    if (h == 0) {
        // A single pixel: GDI lines leave their last pixel out.
        device.moveTo(x, y);
        device.lineTo(x + 1, y);
    } else {
        device.moveTo(x - h, y - h);
        device.lineTo(x + h, y + h);
        device.moveTo(x - h, y + h);
        device.lineTo(x + h, y - h);
    }
    device.select(previous);
    host::deleteObject(pen);
}

} // namespace

point::point(const Location2& location) : mLocation(location) {}

point::point(const point& other)
    : lobject(other), SnapObject(other), mLocation(other.mLocation), mSelected(other.mSelected),
      mReserved1(other.mReserved1), mReserved2(other.mReserved2), mOwner(other.mOwner)
{
}

point::~point()
{
    if (mOwner != nullptr) {
        mOwner->removePoint(this);
    }
}

void point::move(const Location3& offset)
{
    mLocation = Location2(mLocation.x + offset.x, mLocation.y + offset.y);
}

basePlan* point::getBasePlanPtr() const
{
    return mOwner != nullptr ? mOwner->getOwner() : nullptr;
}

bool point::belongsToView(const TovelView& view) const
{
    if (mOwner == nullptr) {
        return false;
    }
    if (mOwner->getOwner() != nullptr && mOwner->getOwner() == view.getBasePlanPtr()) {
        return true;
    }
    return lobject::belongsToView(view);
}

void point::addBoundsIn(TovelView&, BoundingBox& box, const TwoThreeTrans& transforms)
{
    if (transforms.t2d == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "transform.t2d != NULL");
        return;
    }
    const Location2 at = transforms.t2d->planToDevice(mLocation);
    const double h = double(getPickSettings().mMarkerHalfSize + kMarkerMargin);
    box.extendXY(Location2(at.x - h, at.y - h));
    box.extendXY(Location2(at.x + h, at.y + h));
}

void point::drawObject(drawingContext& context)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    const Location2 at = context.planToDevice(mLocation);
    const int32_t x = saturatingToLong(std::nearbyint(at.x), false);
    const int32_t y = saturatingToLong(std::nearbyint(at.y), false);
    const int32_t h = getPickSettings().mMarkerHalfSize;
    PrefMgr& prefs = getPrefMgr();
    drawCross(*device, x, y, h, 4, prefs.getColor(kPrefMovingColor));
    if (!mSelected) {
        drawCross(*device, x, y, h, 2, prefs.getColor(kPrefHandleFillColor));
    }
}

bool point::getSnapGeometry(int32_t kind, const Location2& at, double tolerance, SnapExtensionList&,
                            Location2& result) const
{
    if (kind != 4 || !(at.distanceTo(mLocation) < tolerance)) {
        return false;
    }
    result = mLocation;
    return true;
}

// --- Device rectangles --------------------------------------------------------------------------

int32_t saturatingToLong(double value, bool report)
{
    constexpr double kHighest = double(std::numeric_limits<int32_t>::max());
    constexpr double kLowest = double(std::numeric_limits<int32_t>::min());
    if (value > kHighest || value < kLowest) {
        if (report) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kSaturatedDeviceValue);
        }
        return value > kHighest ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    if (std::isnan(value)) {
        if (report) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kSaturatedDeviceValue);
        }
        return 0;
    }
    const double rounded = value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    if (rounded > kHighest) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded < kLowest) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(rounded);
}

IntRect roundRectToRECT(double left, double top, double right, double bottom, bool report)
{
    IntRect rect;
    rect.left = saturatingToLong(std::floor(left), report);
    rect.top = saturatingToLong(std::floor(top), report);
    rect.right = saturatingToLong(std::ceil(right), report);
    rect.bottom = saturatingToLong(std::ceil(bottom), report);
    return rect;
}

void refreshPoint(point&, TovelView* view)
{
    if (view == nullptr) {
        return;
    }
    // The window repaints the marker's area with the rest of it.
    view->invalidateWindow(false);
}

void deletePointAndRefresh(point* marker, TovelView* view)
{
    if (marker == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_point != NULL");
        return;
    }
    if (view == nullptr) {
        return;
    }
    delete marker;
    view->invalidateWindow(false);
}
