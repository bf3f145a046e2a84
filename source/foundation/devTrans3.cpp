/*
 * Keeps a 3D camera and turns it into the matrices that map plan points to device points and back.
 * An eye-to-target segment with azimuth and zenith gives the view matrix; the window size, the pan
 * and zoom in mScreen and the depth range give the projection. updateMatrices joins these with the
 * device size into the composite and its inverses, so a change to the camera, window or device
 * reaches the mapping only once it has run. Panning, scaling and fitting go through fitToBox,
 * which makes a device rectangle fill the device. The stream code stores the inputs and recomputes
 * the joined matrices after reading.
 */
#include "foundation/devTrans3.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"

namespace {

// Sizes and factors below this count as zero. The tests are written as !(x >= epsilon), so a NaN
// is rejected too.
constexpr double kDevTrans3Epsilon = 2.220446049250313e-16; // 2^-52
// Multiplying by this turns degrees into radians; dividing by it turns radians into degrees.
constexpr double kDegrees = Vector2::kPi / 180.0;
// The far distance of a view placed from a perspective camera.
constexpr double kCameraFarDistance = 2400.0;

// Bumped at every update of any 3D device transform, so that a cache can tell
// from a transform's copy of it that the transform changed. Wraps around.
int16_t gUpdateCounter = 0;

// Adding in unsigned arithmetic lets the stamp step from 32767 to -32768. Stamps can therefore be
// compared for equality but not for age.
int16_t nextUpdateStamp()
{
    gUpdateCounter = static_cast<int16_t>(static_cast<uint16_t>(gUpdateCounter) + 1u);
    return gUpdateCounter;
}

// Reals of the oldest streams are 4-byte floats.
double readLegacyReal(baseIOStream& stream)
{
    // The choice also fixes how many bytes are consumed, so a wrong branch would shift every later
    // read of the stream.
    if (stream.getVersion() < kVersionRealsAsDoubles) {
        return static_cast<double>(stream.readFloat());
    }
    return stream.readDouble();
}

// Compares start and offset rather than the two end points, each with the tolerance factor passed
// to isClose.
bool sameSegment(const segment3& a, const segment3& b, double factor)
{
    const Location3& s = a.getStart();
    const Location3& o = a.getOffset();
    return s.isClose(b.getStart().x, b.getStart().y, b.getStart().z, factor) &&
           o.isClose(b.getOffset().x, b.getOffset().y, b.getOffset().z, factor);
}

} // namespace

devTrans3::devTrans3() { setDefaultView(); }

devTrans3::devTrans3(double xd, double yd) : genTrans(xd, yd) { setDefaultView(); }

// --- The camera ---------------------------------------------------------------------

void devTrans3::setDefaultView()
{
    // These fields are set before the two rebuilds at the end, which read them. Window size, field
    // of view and mScreen are not touched here and keep what the object already holds.
    perspective = 0;
    cameraPlaced = 0;
    dirty = 0;
    updateStamp = 0;
    anglesValid = 1;
    // The eye at (1, 1, 1) with offset (-1, -1, -1) puts the target at the origin. As both angles
    // are 0 and marked valid, rebuildView takes only the eye from this segment and looks straight
    // down.
    mViewSegment = segment3(Location3(1.0, 1.0, 1.0), Location3(-1.0, -1.0, -1.0));
    zenith = 0.0;
    azimuth = 0.0;
    nearDist = 24.0;
    farDist = 2400.0;
    rebuildView();
    rebuildProjection();
}

// Replaces the matrix alone. The view segment and the angles stay as they were, so the next
// rebuildView overwrites this view with one made from them.
void devTrans3::setView(const transform3& view)
{
    mView = view;
    updateMatrices();
}

void devTrans3::resetScreen()
{
    // An identity mScreen means no pan and no zoom. The projection still holds the old window
    // until rebuildProjection runs.
    mScreen.setIdentity();
    updateMatrices();
}

// Both distances count from the eye along the view direction. They enter the projection matrix, so
// updateMatrices alone would not be enough.
void devTrans3::setDepthRange(double nearDistance, double farDistance)
{
    nearDist = nearDistance;
    farDist = farDistance;
    rebuildProjection();
}

// Finds the eye by going from the target against the view direction, and returns the eye with the
// offset back to the target. Zenith 0 puts the eye straight above. With azimuth 90, zenith 90,
// distance 10 and the target at the origin, the eye is (10, 0, 0) and the offset (-10, 0, 0).
segment3 devTrans3::segmentFromAngles(const Location3& target, double distance, double azimuthDegrees,
                                      double zenithDegrees)
{
    const double b = azimuthDegrees * kDegrees;
    const double c = zenithDegrees * kDegrees;
    const Location3 away(std::sin(b) * std::sin(c), -std::cos(b) * std::sin(c), std::cos(c));
    const Location3 eye = target + away.scaled(distance);
    return segment3(eye, target.difference(eye));
}

// Rebuilds only mView; the caller must follow with updateMatrices, or with rebuildProjection when
// the window or depth range changes as well.
void devTrans3::placeByAngles(const Location3& target, double distance, double azimuthDegrees, double zenithDegrees)
{
    azimuth = azimuthDegrees;
    zenith = zenithDegrees;
    anglesValid = 1;
    mViewSegment = segmentFromAngles(target, distance, azimuthDegrees, zenithDegrees);
    rebuildView();
}

// Drops any pan and zoom, then places the eye. The depth range lies evenly about the eye, not the
// target: a distance of 100 gives -50 to 50.
void devTrans3::placeCamera(const Location3& target, double distance, double azimuthDegrees, double zenithDegrees)
{
    mScreen.setIdentity();
    placeByAngles(target, distance, azimuthDegrees, zenithDegrees);
    const double length = getViewOffset().magnitude();
    nearDist = -length / 2.0;
    farDist = length / 2.0;
    rebuildProjection();
}

// Swings the eye around a fixed target at an unchanged distance. The projection does not depend on
// the angles, so updating the joined matrices is enough.
void devTrans3::setZenith(double zenithDegrees)
{
    placeByAngles(getTarget(), getViewOffset().magnitude(), azimuth, zenithDegrees);
    updateMatrices();
}

void devTrans3::setAzimuth(double azimuthDegrees)
{
    placeByAngles(getTarget(), getViewOffset().magnitude(), azimuthDegrees, zenith);
    updateMatrices();
}

// Multiplies the visible window and the eye distance by f, so f = 2 shows twice the width and a
// parallel view draws at half the size. The scaling acts before the old mScreen, which keeps the
// window's centre where an earlier pan put it.
void devTrans3::zoomBy(double f)
{
    ::transform scaling;
    scaling.applyOperation(::transform::kScale, f, f);
    const ::transform old = mScreen;
    mScreen.makeProduct(old, scaling);
    placeByAngles(getTarget(), getViewOffset().magnitude() * f, azimuth, zenith);
    const double length = getViewOffset().magnitude();
    nearDist = -length / 2.0;
    farDist = length / 2.0;
    rebuildProjection();
}

// Takes over a camera object's position. The angles held from before are tested against it first,
// because they decide whether rebuildView may use them or must aim by the segment.
void devTrans3::placeFromCamera(const CameraPlacement& camera)
{
    mViewSegment = camera.viewSegment;
    const double length = getViewOffset().magnitude();
    // The stored angles still describe the camera only when they place it
    // where the camera object stands.
    const segment3 fromAngles = segmentFromAngles(getTarget(), length, azimuth, zenith);
    anglesValid = sameSegment(fromAngles, camera.viewSegment, 10000.0) ? 1 : 0;
    rebuildView();
    perspective = camera.perspective ? 1 : 0;
    if (camera.perspective) {
        // Set before rebuildProjection, since a perspective window is computed from the field of
        // view and the near distance.
        cameraPlaced = 1;
        fieldOfView = camera.fieldOfView;
        nearDist = camera.nearDist;
        farDist = kCameraFarDistance;
    } else {
        // These angles are stored after mView is built, so they do not shape this view; setZenith,
        // setAzimuth and zoomBy start from them. Heading 90 gives azimuth 0, and pitch 0 gives
        // zenith 90, a level view.
        azimuth = camera.headingDegrees - 90.0;
        zenith = 90.0 - camera.pitchRadians / kDegrees;
        nearDist = -length / 2.0;
        farDist = length / 2.0;
    }
    rebuildProjection();
}

// Returns false and leaves the view alone when the box is invalid or has no usable size. A
// parallel view is panned and zoomed, while a perspective view moves the eye and keeps its
// direction.
bool devTrans3::fitToExtents(const BoundingBox& extents)
{
    if (!extents.isValid()) {
        return false;
    }
    if (perspective == 0) {
        // The box's picture on the device, given the device's proportions
        // when it is a line, then filling the device.
        const BoundingBox image = mapBox(extents, *this);
        double width = image.maxX - image.minX;
        double height = image.maxY - image.minY;
        if (!(width >= kDevTrans3Epsilon) && !(height >= kDevTrans3Epsilon)) {
            return false;
        }
        if (!(width >= kDevTrans3Epsilon)) {
            width = height * xDev / yDev;
        } else if (!(height >= kDevTrans3Epsilon)) {
            height = width * yDev / xDev;
        }
        const double cx = (image.minX + image.maxX) / 2.0;
        const double cy = (image.minY + image.maxY) / 2.0;
        fitToBox({cx - width / 2.0, cy - height / 2.0, cx + width / 2.0, cy + height / 2.0});
        return true;
    }
    const Location3 low(extents.minX, extents.minY, extents.minZ);
    const Location3 high(extents.maxX, extents.maxY, extents.maxZ);
    const Location3 centre = (low + high).scaled(0.5);
    // Half the box's diagonal is the radius of the sphere around it, so the fit does not depend on
    // the side the box is seen from.
    const double radius = high.difference(low).magnitude() / 2.0;
    const double halfAngle = fieldOfView / 2.0;
    if (!(radius >= kDevTrans3Epsilon) || !(std::sin(halfAngle) > 0.0)) {
        return false;
    }
    // The field of view is the angle across the device's shorter side.
    const double distance = radius / std::sin(halfAngle);
    const Location3 look = getViewDirection().scaled(distance);
    CameraPlacement placement;
    placement.viewSegment = segment3(centre.difference(look), look);
    placement.perspective = true;
    placement.fieldOfView = fieldOfView;
    placement.nearDist = nearDist;
    // Earlier pan and zoom would shift the centred box, so they go before placeFromCamera rebuilds
    // the projection with mScreen.
    mScreen.setIdentity();
    placeFromCamera(placement);
    return true;
}

// Sets up a level parallel view along the line, starting at the line's start and centred on the
// objects shown. Width comes from the objects' points, and height from their rooms when objects
// are listed or from the floors when none are.
void devTrans3::placeForElevation(const pvector& line, const std::vector<int32_t>& objectIndices,
                                  const ElevationPlanData& plan)
{
    // The objects shown: the listed ones, or every object of the plan that is
    // not left out of elevations.
    std::vector<int32_t> shown;
    const int32_t count = plan.objectCount();
    if (objectIndices.empty()) {
        for (int32_t i = 0; i < count; ++i) {
            if (plan.hasObject(i) && !plan.isExcluded(i)) {
                shown.push_back(i);
            }
        }
    } else {
        for (const int32_t i : objectIndices) {
            // Listed indices out of range or without an object are skipped. The exclusion mark is
            // not consulted here, so a listed object is shown even when it carries one.
            if (i >= 0 && i < count && plan.hasObject(i)) {
                shown.push_back(i);
            }
        }
    }

    // The width axis is the line's normal through its start.
    const Vector2 d = line.getDirection(STARTV);
    const Location2 start = line.getStart();
    // The normal points to the viewer's right: a line running along +y gives (1, 0). Its angle, 0
    // here, is then also the azimuth that looks along +y.
    const Vector2 normal(d.dy, -d.dx, 1.0);
    std::vector<Location2> points;
    std::vector<ElevationPlanData::RoomLevels> rooms;
    for (const int32_t i : shown) {
        plan.addObjectPoints(i, points);
        plan.addRoomLevels(i, rooms);
    }
    // Eight feet to either side of the line serve as the range when no object supplies a point.
    double widthLow = -8.0 * gUnitsPerFoot;
    double widthHigh = 8.0 * gUnitsPerFoot;
    if (!points.empty()) {
        widthLow = std::numeric_limits<double>::infinity();
        widthHigh = -std::numeric_limits<double>::infinity();
        for (const Location2& p : points) {
            // The signed distance of the point from the line, positive to the right.
            const double along = (p.x - start.x) * normal.dx + (p.y - start.y) * normal.dy;
            widthLow = std::min(widthLow, along);
            widthHigh = std::max(widthHigh, along);
        }
    }

    // The vertical range of the objects' rooms.
    double bottom = 8.0 * gUnitsPerFoot * gFineIncrement;
    double top = 0.0;
    if (!rooms.empty()) {
        int32_t lowest = rooms.front().bottom;
        int32_t highest = rooms.front().top;
        for (const ElevationPlanData::RoomLevels& r : rooms) {
            lowest = std::min(lowest, r.bottom);
            highest = std::max(highest, r.top);
        }
        bottom = lowest * gFineIncrement;
        top = highest * gFineIncrement;
    }

    const double middle = (widthLow + widthHigh) / 2.0;
    const Location2 across(start.x + normal.dx * middle, start.y + normal.dy * middle);
    double height = 0.0;
    double cameraZ = 0.0;
    if (!objectIndices.empty()) {
        // The absolute value makes the order of bottom and top irrelevant, which matters for the
        // defaults, where bottom is the larger. One foot is added as margin.
        height = std::fabs(top - bottom) + gUnitsPerFoot;
        cameraZ = (bottom + top) / 2.0;
    } else {
        // A storey is 108 rounded inches; the one below the first floor
        // counts when it exists and lowers the view by a storey.
        const double storey = 108.0 * gRoundUnitsPerInch;
        int32_t floors = 0;
        // Counting stops at the first missing floor. The counter is 32 bits wide so that it can
        // pass INT16_MAX and end the loop.
        for (int32_t level = 1; level <= INT16_MAX && plan.hasFloorAt(static_cast<int16_t>(level)); ++level) {
            ++floors;
        }
        const bool lowerFloor = plan.hasFloorAt(0);
        if (lowerFloor) {
            ++floors;
        }
        // With floors 0, 1 and 2 this gives 3 * 108 - 42 = 282 rounded inches, and the camera
        // height below is 141 - 108 = 33.
        height = storey * floors - 42.0 * gRoundUnitsPerInch;
        cameraZ = height / 2.0 - (lowerFloor ? storey : 0.0);
    }

    const double length = line.getLength();
    const Location3 cameraPoint(across, cameraZ);
    // The target lies one line length ahead, so placeCamera, stepping back by that length, puts
    // the eye on cameraPoint again.
    const Location3 target(cameraPoint.x + d.dx * length, cameraPoint.y + d.dy * length, cameraZ);
    // Mode and size must be set before placeCamera, which builds the projection from them.
    perspective = 0;
    orthoSize = height;
    placeCamera(target, length, normal.getAngle() / kDegrees, 90.0);
    cameraPlaced = 1;
}

// Makes mView from the segment and, when they are valid, the angles. It does not refresh the
// joined matrices; callers do that.
void devTrans3::rebuildView()
{
    const Location3 eye = getEyePoint();
    if (anglesValid != 0) {
        // Moves the eye to the origin, then undoes azimuth and zenith, leaving the camera looking
        // down its own -z axis. This also works straight down, where an upward z vector is
        // parallel to the view and cannot fix the roll.
        transform3 view = makeTranslation3(eye.negated());
        view.rotateDegrees(transform3::kAxisZ, -azimuth);
        view.rotateDegrees(transform3::kAxisX, -zenith);
        mView = view;
    } else {
        mView = makeLookAt3(eye, getTarget(), Location3(0.0, 0.0, 1.0));
    }
}

// Gives the unzoomed window in camera units, measured on the near plane for perspective. The base
// size spans the device's shorter side: size 300 on 800 by 600 gives 400 by 300, and on 600 by 800
// gives 300 by 400. A device without size counts as square.
Location2 devTrans3::viewWindowSize() const
{
    const double a = perspective != 0 ? 2.0 * nearDist * std::tan(fieldOfView / 2.0) : orthoSize;
    const double r = (xDev == 0.0 || yDev == 0.0) ? 1.0 : xDev / yDev;
    if (r > 1.0) {
        return {a * r, a};
    }
    return {a, a / r};
}

// Must run after a change to the window size, mScreen, the depth range or the projection kind.
// mScreen maps the unit square centred on the origin to the visible part, which is then scaled to
// the window.
void devTrans3::rebuildProjection()
{
    const Location2 window = viewWindowSize();
    const Location2 first = mScreen.mapPoint(Location2(-0.5, -0.5));
    const Location2 second = mScreen.mapPoint(Location2(0.5, 0.5));
    // The second corner has the larger y, so it supplies the rectangle's top, which comes first.
    const DoubleRect rect{first.x * window.x, second.y * window.y, second.x * window.x, first.y * window.y};
    mProjection = perspective != 0 ? makeFrustum3(rect, nearDist, farDist) : makeOrtho3(rect, nearDist, farDist);
    updateMatrices();
}

// Maps projected x and y from -1..1 to device units, with y direction following the sign of the
// aspect. Depth -1 becomes 0 and depth 1 becomes -2, so device z is 0 on the near plane and falls
// with distance.
transform3 devTrans3::makeScreenMapping()
{
    const double a = aspect >= 0.0 ? 1.0 : -1.0;
    double b = 1.0;
    // The flip is used once: the first update after it is requested takes the other y offset and
    // clears the request.
    if (pendingFlip != 0) {
        b = -a;
        pendingFlip = 0;
    }
    transform3 s;
    s.setMatrix({xDev / 2.0, 0.0, 0.0, xDev / 2.0, 0.0, a * yDev / 2.0, 0.0, b * yDev / 2.0, 0.0, 0.0, -1.0, -1.0,
                 0.0, 0.0, 0.0, 1.0});
    return s;
}

// The last step of every camera, window or device change. Matrices apply from right to left: view,
// projection, then device.
void devTrans3::updateMatrices()
{
    dirty = 0;
    // The stamp advances before the inversions, so it changes even when the old matrices are kept.
    updateStamp = nextUpdateStamp();
    const transform3 screenProjection = makeScreenMapping() * mProjection;
    const transform3 composite = screenProjection * mView;
    // A singular matrix (a degenerate camera or damaged stored matrices) has
    // no inverse. Inverting reports it; the transform then keeps the three
    // matrices of its last update, which still map points both ways, rather
    // than pairing the new mapping with a copy that is no inverse.
    transform3 inverse = composite;
    if (!inverse.invert()) {
        return;
    }
    // Leaves the view out, so its inverse leads from the device to camera space, where fitToBox
    // measures a pan.
    transform3 toCamera = screenProjection;
    if (!toCamera.invert()) {
        return;
    }
    mComposite = composite;
    mInverseComposite = inverse;
    mDeviceToCamera = toCamera;
}

// --- The operations of every device transform ---------------------------------------

double devTrans3::getScaleX() const
{
    // Perspective has no single scale, so the figure is divided by half the depth range; an empty
    // range divides by 1 instead.
    double d = perspective != 0 ? (farDist - nearDist) / 2.0 : 1.0;
    if (d == 0.0) {
        d = 1.0;
    }
    return mProjection.get(0, 0) * (xDev / 2.0) / d;
}

double devTrans3::getScaleY() const
{
    double d = perspective != 0 ? (farDist - nearDist) / 2.0 : 1.0;
    if (d == 0.0) {
        d = 1.0;
    }
    // The scale is negative when device y runs against plan y, as a negative aspect says.
    const double a = aspect >= 0.0 ? 1.0 : -1.0;
    return mProjection.get(1, 1) * (a * yDev / 2.0) / d;
}

void devTrans3::setDeviceSize(double x, double y)
{
    // A zero size would make the device mapping singular, so such calls change nothing.
    if (xDev == 0.0 || x == 0.0 || y == 0.0) {
        return;
    }
    if (resizeDevice(x, y)) {
        // The window's proportions follow the device's, so a new size needs a new projection and
        // not just new joined matrices.
        rebuildProjection();
    }
}

// Makes the given device rectangle, first adjusted to the device's proportions, fill the device. A
// factor near zero or NaN leaves everything unchanged.
void devTrans3::fitToBox(const DoubleRect& rect)
{
    DoubleRect box = rect;
    const double factor = adjustRectToAspect(box, xDev, yDev);
    if (!(std::fabs(factor) >= kDevTrans3Epsilon)) {
        return;
    }
    // The box as a part of the image: scaled to its share of the device, then
    // moved to its centre (device y runs down, image y up).
    ::transform part;
    // On an 800 by 600 device the box (400, 0) to (800, 300) gives scale 0.5 and a move of (0.25,
    // 0.25), the upper right quarter of the image.
    part.applyOperation(::transform::kScale, (box.x1 - box.x0) / xDev, std::fabs(box.y0 - box.y1) / yDev);
    part.applyOperation(::transform::kTranslate, ((box.x1 + box.x0) / 2.0 - xDev / 2.0) / xDev,
                        -(((box.y1 + box.y0) / 2.0 - yDev / 2.0) / yDev));
    const ::transform old = mScreen;
    mScreen.makeProduct(old, part);

    if (anglesValid != 0) {
        // The pan goes into the camera: the box centre, at the depth of the
        // current target, becomes the new target.
        const Location3 a = mDeviceToCamera.transformPoint(Location3(box.x0, box.y0, 0.0));
        const Location3 b = mDeviceToCamera.transformPoint(Location3(box.x1, box.y1, 0.0));
        Location3 centre = (a + b).scaled(0.5);
        centre.z = mView.transformPoint(getTarget()).z;
        transform3 cameraToWorld = mView;
        if (cameraToWorld.invert()) {
            const Location3 target = cameraToWorld.transformPoint(centre);
            // Keeping the offset moves eye and target together, so direction and distance stay the
            // same.
            mViewSegment = segment3(target.difference(getViewOffset()), getViewOffset());
            rebuildView();
            // The camera now carries the whole pan; leaving it in mScreen as well would apply it
            // twice. Without valid angles the pan stays in mScreen.
            mScreen[0][2] = 0.0;
            mScreen[1][2] = 0.0;
        }
    }
    rebuildProjection();
    // Re-expresses deviceRect in the new device coordinates: what lay at the box's corner moves to
    // the origin, and distances grow by 1 / factor.
    deviceRect = {(deviceRect.x0 - box.x0) / factor, (deviceRect.y0 - box.y0) / factor,
                  (deviceRect.x1 - box.x1) / factor + xDev, (deviceRect.y1 - box.y1) / factor + yDev};
}

// Shifting the box one way moves the image the other way: with dx = 10 the box starts at -10, so
// what was at 0 appears at 10.
void devTrans3::translate(double dx, double dy) { fitToBox({-dx, -dy, xDev - dx, yDev - dy}); }

void devTrans3::setDeviceRect(const DoubleRect& rect)
{
    // The rectangle made of the device's proportions, keeping its first corner.
    DoubleRect adjusted = rect;
    const double factor = adjustRectToAspect(adjusted, xDev, yDev);
    if (!(std::fabs(factor) >= kDevTrans3Epsilon)) {
        return;
    }
    const double shiftX = adjusted.x0 - rect.x0;
    const double shiftY = adjusted.y0 - rect.y0;
    adjusted = {adjusted.x0 - shiftX, adjusted.y0 - shiftY, adjusted.x1 - shiftX, adjusted.y1 - shiftY};
    // The corners are remembered as plan points because the resize changes the device mapping.
    // They are mapped back afterwards and fitted once more to the new size.
    fitToBox(adjusted);
    // The adjusted rectangle now fills the device, its first corner at the
    // origin: what lay under the rectangle's corners, on the near plane.
    const Location3 first = deviceToPlan3(Location3(0.0, 0.0, 0.0));
    const Location3 second =
        deviceToPlan3(Location3((rect.x1 - rect.x0) / factor, (rect.y1 - rect.y0) / factor, 0.0));
    setDeviceSize(rect.x1 - rect.x0, rect.y1 - rect.y0);
    const Location3 a = planToDevice3(first);
    const Location3 b = planToDevice3(second);
    fitToBox({a.x, a.y, b.x, b.y});
}

void devTrans3::setScale(double s)
{
    // A ratio of 2 fits the middle half of the device, (200, 150) to (600, 450) on 800 by 600,
    // which doubles the drawing about its centre.
    const double r = s / getDevScale();
    if (nearlyEqual(r, 1.0, 1000.0)) {
        return;
    }
    const double cx = xDev / 2.0;
    const double cy = yDev / 2.0;
    fitToBox({cx - cx / r, cy - cy / r, cx + cx / r, cy + cy / r});
}

void devTrans3::assign(const genTrans& other)
{
    const auto* source = dynamic_cast<const devTrans3*>(&other);
    if (source == nullptr) {
        if (getMessagingSystem().assertionFailed("devTrans3", __LINE__, -1, "dynamic_cast<devTrans3*>(t) != NULL")) {
            host::breakIntoDebugger();
        }
        return;
    }
    *this = *source;
}

// Scales about the device origin, which stays in place as the box's first corner. A negative sy
// turns the y axis over through the aspect; the sign of sx has no effect. Zero factors are refused
// because they divide the device size.
void devTrans3::scaleBy(double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0) {
        return;
    }
    if (sy < 0.0) {
        pendingFlip = 1;
        setAspect(-aspect);
    }
    fitToBox({0.0, 0.0, xDev / std::fabs(sx), yDev / std::fabs(sy)});
}

bool devTrans3::isInDepthRange(const Location3& p) const
{
    if (perspective == 0) {
        return true;
    }
    // Depth is measured along the view direction, not as the straight distance to the eye, so
    // points on a plane facing the camera share one depth. Both limits are included.
    const double distance = p.difference(getEyePoint()).dot(getViewDirection());
    return distance >= nearDist && distance <= farDist;
}

// Unprojects the device point at z 0 and z -2, the near and far planes, to get the ray.
segment3 devTrans3::getViewRay(const Location3& devicePoint) const
{
    const Location3 nearPoint = deviceToPlan3(Location3(devicePoint.x, devicePoint.y, 0.0));
    const Location3 farPoint = deviceToPlan3(Location3(devicePoint.x, devicePoint.y, -2.0));
    const segment3 ray(nearPoint, farPoint.difference(nearPoint));
    // Slides the start along the ray until it is level with the eye. The offset keeps its
    // near-to-far length and is not a unit vector.
    const double eyeDistance = ray.distanceAlong(getEyePoint(), STARTV);
    return segment3(ray.getPointAlong(eyeDistance, STARTV), ray.getOffset());
}

// Returns true when the whole segment lies before the near plane and should be dropped. Otherwise
// it returns false, having moved an end that lay too near onto the plane. With near 24 and depths
// 10 and 100, the first end moves to depth 24. Parallel views are not clipped.
bool devTrans3::clipToNearPlane(Location3& a, Location3& b) const
{
    if (perspective == 0) {
        return false;
    }
    const Location3 eye = getEyePoint();
    const Location3 direction = getViewDirection();
    const bool aNear = a.difference(eye).dot(direction) < nearDist;
    const bool bNear = b.difference(eye).dot(direction) < nearDist;
    if (aNear && bNear) {
        return true;
    }
    if (!aNear && !bNear) {
        return false;
    }
    const segment3 plane(eye + direction.scaled(nearDist), direction);
    bool parallel = false;
    const Location3 cut = intersectLineWithPlane(plane, segment3(a, b.difference(a)), parallel);
    if (!parallel) {
        (aNear ? a : b) = cut;
    }
    return false;
}

// --- Matching the 2D transform of a plan view -------------------------------------

void devTrans3::toDevTrans(devTrans& out) const
{
    out.xDev = xDev;
    out.yDev = yDev;
    out.aspect = aspect;
    out.deviceRect = deviceRect;
    out.flags = 0;
    ::transform forward;
    forward.applyOperation(::transform::kScale, getScaleX(), getScaleY());
    const Location3 origin = planToDevice3(Location3());
    forward.applyOperation(::transform::kTranslate, origin.x, origin.y);
    out.mForward = forward;
    out.updateMatrices();
}

void devTrans3::matchDevTrans(const devTrans& flat)
{
    devTrans mine;
    toDevTrans(mine);
    const double ratio = flat.getScaleX() / mine.getScaleX();
    const Location2 wanted = flat.planToDevice(Location2(0.0, 0.0));
    const Location2 had = mine.planToDevice(Location2(0.0, 0.0));
    // Leaving early when nothing differs also keeps the update stamp, so caches stay valid.
    if (nearlyEqual(ratio, 1.0, 100.0) && nearlyEqual(had.x - wanted.x, 0.0, 100.0) &&
        nearlyEqual(had.y - wanted.y, 0.0, 100.0)) {
        return;
    }
    scaleBy(ratio, ratio);
    // Measured after the zoom, which moved the origin's image with it.
    const Location3 now = planToDevice3(Location3());
    // If the origin now appears at x = 120 and is wanted at 100, this moves the image by -20.
    translate(-(now.x - wanted.x), -(now.y - wanted.y));
}

// --- Depth and device points ------------------------------------------------------------

double devTrans3::depthAt(double x, double y, double distance) const
{
    const Location3 eye = getEyePoint();
    const Location3 direction = getViewDirection();
    if (perspective == 0) {
        return planToDevice3(eye + direction.scaled(distance)).z;
    }
    const double d = planToDevice3(eye + direction.scaled(distance + nearDist)).z;
    const double e = x * x + y * y;
    // At x = y = 0 this is 1 - |d|: 1 on the near plane, where d is 0, and -1 on the far plane,
    // where d is -2.
    return -(std::sqrt(e + d * d) - std::sqrt(e + 1.0));
}

Vector3 devTrans3::bottomEdgeVector() const
{
    // Both lower corners are unprojected at the target's depth, because in perspective the plan
    // width of the edge depends on depth.
    const double depth = planToDevice3(getTarget()).z;
    return Vector3(deviceToPlan3(Location3(0.0, yDev, depth)), deviceToPlan3(Location3(xDev, yDev, depth)));
}

// --- Stream form ----------------------------------------------------------------------

baseIOStream& devTrans3::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionTransformFlagsMoved) {
        readLegacy(stream);
        return stream;
    }
    readGenTransPart(stream);
    mView.read(stream);
    mProjection.read(stream);
    azimuth = stream.readDouble();
    zenith = stream.readDouble();
    anglesValid = stream.readUInt8();
    mViewSegment.read(stream);
    nearDist = stream.readDouble();
    farDist = stream.readDouble();
    perspective = stream.readInt16();
    cameraPlaced = stream.readInt16();
    // This flag and the stamp after it are read to keep the stream position; updateMatrices then
    // replaces both.
    dirty = stream.readUInt8();
    updateStamp = stream.readInt16();
    if (version >= kVersionDevTrans3Screen) {
        mScreen.read(stream);
        orthoSize = stream.readDouble();
        fieldOfView = stream.readDouble();
    } else {
        mScreen.setIdentity();
        orthoSize = 1.0;
        fieldOfView = kDefaultFieldOfView;
        // Needed before the derivation, which reads mDeviceToCamera as given by the projection
        // just loaded.
        updateMatrices();
        deriveScreenFromProjection();
    }
    updateMatrices();
    return stream;
}

// Recovers pan and zoom from a stored projection, the reverse of what rebuildProjection does.
// Minimum and maximum sort the corners, since device y may run either way. A window without size
// leaves mScreen at identity.
void devTrans3::deriveScreenFromProjection()
{
    const Location3 a = mDeviceToCamera.transformPoint(Location3(0.0, 0.0, 0.0));
    const Location3 b = mDeviceToCamera.transformPoint(Location3(xDev, yDev, 0.0));
    const Location2 window = viewWindowSize();
    if (window.x == 0.0 || window.y == 0.0) {
        return;
    }
    // The device's window in camera space, in units of the view window.
    const double left = std::min(a.x, b.x) / window.x;
    const double right = std::max(a.x, b.x) / window.x;
    const double bottom = std::min(a.y, b.y) / window.y;
    const double top = std::max(a.y, b.y) / window.y;
    // A window 400 wide seen from -100 to 300 has left -0.25 and right 0.75, which gives scale 1
    // and a move of 0.25.
    mScreen.setIdentity();
    mScreen.applyOperation(::transform::kScale, right - left, top - bottom);
    mScreen.applyOperation(::transform::kTranslate, (left + right) / 2.0, (bottom + top) / 2.0);
}

// Reads the old layout, stepping over fields that are no longer kept. Each skip must match the
// stored size for its version, or the fields after it are misread. Depth range, window size, field
// of view and mScreen are not in this layout and keep their present values.
void devTrans3::readLegacy(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    readGenTransPart(stream); // the int16 after it belongs to 2D transforms only
    if (version < kVersionDevTransUnpadded) {
        stream.skip(version >= kVersionRealsAsDoubles ? 8 : 4);
    }
    transform3 oldModel;
    oldModel.read(stream);
    transform3 unused;
    unused.read(stream);
    unused.read(stream);
    azimuth = readLegacyReal(stream);
    zenith = readLegacyReal(stream);
    readLegacyReal(stream); // the viewing distance, which the offset below replaces
    anglesValid = 1;

    Location3 direction;
    Location3 eye;
    if (version < kVersionLegacyViewPoints) {
        Vector3 storedDirection;
        storedDirection.read(stream);
        Vector3 storedEye;
        storedEye.read(stream);
        direction = Location3() + storedDirection;
        eye = Location3() + storedEye;
    } else {
        location3f_v11 storedDirection;
        storedDirection.read(stream);
        location3f_v11 storedEye;
        storedEye.read(stream);
        direction = storedDirection;
        eye = storedEye;
    }
    double distanceFactor = readLegacyReal(stream);
    // A zero factor would leave the eye and target on one point, so it becomes 1.
    if (nearlyEqual(distanceFactor, 0.0, 1000.0)) {
        distanceFactor = 1.0;
    }
    mViewSegment = segment3(eye, direction.normalized().scaled(distanceFactor));

    perspective = stream.readInt16();
    cameraPlaced = stream.readInt16();
    stream.skip(4);
    // At least 1, so the divisions below cannot divide by zero or turn the device size negative.
    const int16_t scaleDivisor = std::max<int16_t>(1, stream.readInt16());
    if (version < kVersionLegacyViewUnpadded) {
        stream.skip(6);
    }
    dirty = stream.readUInt8();
    stream.skip(1);
    stream.skip(2);
    stream.skip(version >= kVersionDeviceSizeDoubles ? 4 * 8 : 4 * 4);
    stream.skip(4);
    updateStamp = stream.readInt16();
    stream.skip(version >= kVersionLegacyViewRectDoubles ? 4 * 8 : 4 * 4);
    stream.skip(3);

    // The old model matrix is the view, on a device the scale divisor smaller.
    mView = oldModel;
    xDev /= scaleDivisor;
    yDev /= scaleDivisor;
    // The old projection was not kept, so a new one is built, after the device size has its final
    // value.
    rebuildProjection();
}

// Writes the newest layout, without version branches. The composite and inverse matrices are left
// out because read computes them again.
baseIOStream& devTrans3::write(baseIOStream& stream)
{
    writeGenTransPart(stream);
    mView.write(stream);
    mProjection.write(stream);
    stream.writeDouble(azimuth);
    stream.writeDouble(zenith);
    stream.writeUInt8(anglesValid);
    mViewSegment.write(stream);
    stream.writeDouble(nearDist);
    stream.writeDouble(farDist);
    stream.writeInt16(perspective);
    stream.writeInt16(cameraPlaced);
    stream.writeUInt8(dirty);
    stream.writeInt16(updateStamp);
    mScreen.write(stream);
    stream.writeDouble(orthoSize);
    stream.writeDouble(fieldOfView);
    return stream;
}

namespace {
// The generation counter of the 3D views' transforms (GUI thread only).
uint8_t gTransformGeneration = 1;
} // namespace

// Hands out 1 to 255 and then 1 again, never 0. A number comes back after 255 calls, so it tells
// apart only recent generations.
uint8_t devTrans3::nextGeneration()
{
    const uint8_t given = gTransformGeneration;
    gTransformGeneration = static_cast<uint8_t>(gTransformGeneration + 1u);
    if (gTransformGeneration == 0) {
        gTransformGeneration = 1;
    }
    return given;
}
