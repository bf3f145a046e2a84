// A camera in plan views: its symbol, letter, name and indicators, its
// bounds, how it is picked, and its two editable ends.
#include <algorithm>
#include <array>
#include <cmath>

#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "model/layerSpec.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/WindowRect.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"
#include "view3d/cameraPlan.h"

namespace {

constexpr int32_t kCameraLayer = -22;
constexpr int32_t kPlanViewKind = 1;
// A camera asked to draw itself into a view that is not a floor plan.
constexpr long long kNotAPlanViewTrace = 314009991;
// The technique letters are texts 6945 to 6953.
constexpr int kFirstTechniqueLetter = 6945;
// Fixed distances of the symbol, times the metric size factor: the arms of
// the focal point cross, the gap before the indicator lines, the pick
// tolerances around the symbol and along the focal line, the label height.
constexpr double kFocalCrossArm = 5.0;
constexpr double kIndicatorGap = 8.0;
constexpr double kSymbolPickTolerance = 10.0;
constexpr double kLinePickTolerance = 5.0;
constexpr double kDefaultLabelHeight = 8.0;
// The dashed line style of the line to the focal point.
constexpr uint16_t kFocalLineStyle = 2;

double cameraPlanLength(double length)
{
    return length * gRoundUnitsPerInch;
}

// The symbol model in units of the symbol size: body corners 0 to 7, lens
// corners 8 to 15 (x forward, y left, z up; the eye at the origin).
constexpr std::array<std::array<double, 3>, 16> kSymbolModel = {{
    {0, 1, 1.5}, {0, -1, 1.5}, {0, -1, 0}, {0, 1, 0}, {1, 1, 1.5}, {1, -1, 1.5}, {1, -1, 0}, {1, 1, 0},
    {1, 0.5, 1}, {1, -0.5, 1}, {1, -0.5, 0}, {1, 0.5, 0}, {1.5, 0.5, 1}, {1.5, -0.5, 1}, {1.5, -0.5, 0},
    {1.5, 0.5, 0},
}};

Location2 cameraPlanAlong(const Location2& from, const Vector2& direction, double distance)
{
    return Location2(from.x + direction.dx * distance, from.y + direction.dy * distance);
}

// The right-hand normal of a direction.
Vector2 cameraRightOf(const Vector2& direction)
{
    return Vector2(direction.dy, -direction.dx, 1.0);
}

} // namespace

std::string getTechniqueLetter(int32_t technique)
{
    if (technique < 0 || technique > 8) {
        return {};
    }
    return loadResourceString(kFirstTechniqueLetter + technique);
}

double getCameraLabelHeight(const TovelView* view)
{
    (void)view;
    return cameraPlanLength(kDefaultLabelHeight);
}

std::array<Location2, 16> projectSymbolPoints(const Location2& position, double size, double angle, double tilt)
{
    std::array<Location2, 16> out;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double ct = std::cos(tilt);
    const double st = std::sin(tilt);
    for (size_t i = 0; i < kSymbolModel.size(); ++i) {
        const double x = kSymbolModel[i][0] * size;
        const double y = kSymbolModel[i][1] * size;
        const double z = kSymbolModel[i][2] * size;
        // Tilt about the camera's y axis (a positive tilt lowers the lens),
        // then turn to the direction.
        const double tx = x * ct + z * st;
        out[i] = Location2(position.x + tx * c - y * s, position.y + tx * s + y * c);
    }
    return out;
}

void drawCameraQuad(drawingContext& context, const Location2& a, const Location2& b, const Location2& c,
                    const Location2& d)
{
    // One buffer serves every quadrilateral.
    static std::vector<Location2> quad(4);
    quad[0] = a;
    quad[1] = b;
    quad[2] = c;
    quad[3] = d;
    context.drawPolygon(quad);
}

int drawCameraSymbol(drawingContext& context, const Location2& position, double size, double angle, double tilt)
{
    const std::array<Location2, 16> p = projectSymbolPoints(position, size, angle, tilt);
    const drawingContext::brushSelector brush(context, context.getBackgroundColor());
    using Quad = std::array<int, 4>;
    // Seen from above: level or looking down shows the lens top, the body
    // top and its back; looking up shows the fronts.
    static constexpr Quad kLevel[] = {{8, 9, 13, 12}, {0, 1, 5, 4}, {0, 1, 2, 3}};
    static constexpr Quad kUp[] = {{0, 1, 5, 4}, {4, 5, 6, 7}, {8, 9, 13, 12}, {12, 13, 14, 15}};
    int drawn = 0;
    const auto draw = [&](const Quad& q) {
        drawCameraQuad(context, p[size_t(q[0])], p[size_t(q[1])], p[size_t(q[2])], p[size_t(q[3])]);
        ++drawn;
    };
    if (tilt >= 0.0) {
        for (const Quad& q : kLevel) {
            draw(q);
        }
    } else {
        for (const Quad& q : kUp) {
            draw(q);
        }
    }
    return drawn;
}

// --- The camera's plan operations ---------------------------------------------------

std::array<Location2, 4> camera::getFovIndicatorPoints(double halfAngle) const
{
    const double angle = mDirection.getAngle();
    const double tilt = getTilt();
    const auto at = [&](double turn, double distance) {
        // translate(position) x rotZ(angle) x rotY(tilt) x rotZ(turn) x
        // translate(distance, 0, 0) applied to the origin.
        const double lx = distance * std::cos(turn);
        const double ly = distance * std::sin(turn);
        const double tx = lx * std::cos(tilt);
        return Location2(mPosition.x + tx * std::cos(angle) - ly * std::sin(angle),
                         mPosition.y + tx * std::sin(angle) + ly * std::cos(angle));
    };
    const double start = getSymbolSize() + cameraPlanLength(kIndicatorGap);
    const double end = getFovIndicatorLength();
    return {at(halfAngle, start), at(-halfAngle, start), at(halfAngle, end), at(-halfAngle, end)};
}

double getEffectiveFieldOfView(const camera* shown, double aspect)
{
    constexpr double kDegree = Vector2::kPi / 180.0;
    double angle = shown != nullptr ? shown->getFieldOfView() : 45.0 * kDegree;
    // A window taller than wide shows the field of view across its width.
    if (aspect > 0.0 && aspect < 1.0) {
        angle /= aspect;
    }
    return std::clamp(angle, 1.0 * kDegree, 179.0 * kDegree);
}

double camera::updateViewHalfAngle(const TovelView& view) const
{
    const WindowRect client = view.getDeviceRect();
    const double w = client.right - client.left;
    const double h = std::fabs(double(client.bottom - client.top));
    if (h == 0.0) {
        return mViewHalfAngle;
    }
    const double a = getEffectiveFieldOfView(this, w / h) / 2.0;
    if (a >= 0.0 && a <= Vector2::kPi) {
        mViewHalfAngle = std::atan2(w / 2.0, h / 2.0 * std::cos(a) / std::sin(a));
    }
    return mViewHalfAngle;
}

bool camera::getFovIndicatorEnds(std::array<Location2, 4>& ends) const
{
    const TovelView* view = findCameraView(*this);
    ends = getFovIndicatorPoints(view != nullptr ? updateViewHalfAngle(*view) : mViewHalfAngle);
    return true;
}

void camera::invalidateInPlan(bool lastDrawn) const
{
    if (mOwnerPlan != nullptr) {
        mOwnerPlan->invalidateObject(const_cast<camera*>(this), lastDrawn ? -1 : 2, false);
    }
}

Location2 camera::getLabelPosition(double viewRotation) const
{
    const Vector2 v(std::sin(viewRotation), std::cos(viewRotation), 1.0);
    const double s = getSymbolSize() + cameraPlanLength(kIndicatorGap);
    const bool below = (v.dx * mDirection.dx + v.dy * mDirection.dy) * mDirection.length < 0.0;
    return below ? cameraPlanAlong(mPosition, v, s) : cameraPlanAlong(mPosition, v, -s);
}

void camera::drawObject(drawingContext& context)
{
    const TovelView* view = context.getViewPtr();
    if (view == nullptr || view->getViewType() != kPlanViewKind || view->is3DView()) {
        reportInternalError(__FILE_NAME__, __LINE__, kNotAPlanViewTrace);
        return;
    }
    // The camera a placing gesture drags out stands nowhere yet: its
    // gesture shows its own feedback.
    if (mCamViewType != kCameraViewUnknown) {
        return;
    }
    refreshIndicatorDefaults();
    // While a 3D view shows the camera it is drawn in the inverse of the
    // camera layer's colour, plain and thin.
    std::unique_ptr<drawingContext::layerSelector> layer;
    if (mViewSlot >= 0 && ::getViewSlot(mViewSlot) != nullptr) {
        const std::shared_ptr<const layerSpec> spec = context.getLayerSpecConst(kCameraLayer);
        const rgbColor colour = spec ? spec->getColor() : rgbColor();
        const rgbColor inverse(uint8_t(255 - colour.red), uint8_t(255 - colour.green), uint8_t(255 - colour.blue));
        // A black camera layer's inverse is the white of the plan: the
        // camera would vanish exactly while a view shows it.
        const rgbColor background = context.getBackgroundColor();
        const bool unseen = inverse.red == background.red && inverse.green == background.green &&
                            inverse.blue == background.blue;
        layer = std::make_unique<drawingContext::layerSelector>(context, kCameraLayer, 0, 0, unseen ? colour : inverse);
    } else {
        layer = std::make_unique<drawingContext::layerSelector>(context, kCameraLayer);
    }
    const double size = getSymbolSize();
    drawCameraSymbol(context, mPosition, size, mDirection.getAngle(), getTilt());
    const double labelHeight = getCameraLabelHeight(view);
    const std::string letter = getTechniqueLetter(mTechnique);
    if (!letter.empty()) {
        context.drawFlatText(cameraPlanAlong(mPosition, mDirection, size / 2.0), letter, labelHeight, 0.0, 0);
    }
    if (mPerspective && getShowFovIndicators()) {
        std::array<Location2, 4> ends;
        (void)getFovIndicatorEnds(ends);
        context.drawLine(ends[0], ends[2]);
        context.drawLine(ends[1], ends[3]);
    }
    const Vector2 right = cameraRightOf(mDirection);
    const Location2 focal = cameraPlanAlong(mPosition, mDirection, mDirection.length);
    if (context.isSingleColorMode() || (getShowFocalPoint() && hasFocalPoint())) {
        const double arm = cameraPlanLength(kFocalCrossArm);
        context.drawLine(cameraPlanAlong(focal, right, arm), cameraPlanAlong(focal, right, -arm));
        context.drawLine(cameraPlanAlong(focal, mDirection, arm), cameraPlanAlong(focal, mDirection, -arm));
        const uint16_t style = context.getLineStyle();
        context.setLineStyle(kFocalLineStyle);
        context.drawLine(cameraPlanAlong(mPosition, mDirection, size + cameraPlanLength(kIndicatorGap)), focal);
        context.setLineStyle(style);
    }
    const auto clipIndicator = [&](const Location2& base) {
        const double s = size + cameraPlanLength(kIndicatorGap);
        const double length = getClipIndicatorLength();
        context.drawLine(cameraPlanAlong(base, right, s), cameraPlanAlong(base, right, length));
        context.drawLine(cameraPlanAlong(base, right, -s), cameraPlanAlong(base, right, -length));
    };
    if (mKind == kCrossSectionCamera) {
        clipIndicator(mPosition);
    }
    if (mHasBackClip) {
        clipIndicator(focal);
    }
    const std::string label = getDisplayName();
    if (!label.empty()) {
        // The label stands on the screen's vertical through the camera.
        const double rotation = view->getTransform().getTransform().getRotation();
        context.drawFlatText(getLabelPosition(rotation), label, labelHeight, 0.0, 0);
    }
}

void camera::addToBounds(TovelView* view, BoundingBox& box) const
{
    const double e = getSymbolSize() * mSymbolExtent;
    box.extendXY(Location2(mPosition.x, mPosition.y + e));
    box.extendXY(Location2(mPosition.x, mPosition.y - e));
    box.extendXY(Location2(mPosition.x + e, mPosition.y));
    box.extendXY(Location2(mPosition.x - e, mPosition.y));
    if (mPerspective && getShowFovIndicators()) {
        std::array<Location2, 4> ends;
        (void)getFovIndicatorEnds(ends);
        for (const Location2& p : ends) {
            box.extendXY(p);
        }
    }
    if (getShowFocalPoint() && hasFocalPoint()) {
        box.extendXY(cameraPlanAlong(mPosition, mDirection, mDirection.length + cameraPlanLength(kFocalCrossArm)));
    }
    if (mKind == kCrossSectionCamera) {
        const Vector2 right = cameraRightOf(mDirection);
        box.extendXY(cameraPlanAlong(mPosition, right, getClipIndicatorLength()));
        box.extendXY(cameraPlanAlong(mPosition, right, -getClipIndicatorLength()));
    }
    const std::string label = view != nullptr ? getDisplayName() : std::string();
    if (!label.empty()) {
        // The text's own metrics belong to the device; a box of one label
        // height per character to each side of the anchor holds it.
        const double height = getCameraLabelHeight(view);
        const double rotation = view->getTransform().getTransform().getRotation();
        const Location2 at = getLabelPosition(rotation);
        const double half = height * double(label.size());
        box.extendXY(Location2(at.x - half, at.y - half));
        box.extendXY(Location2(at.x + half, at.y + half));
    }
    // A camera has no height in the plan: its box lies flat at zero.
    box.minZ = 0.0;
    box.maxZ = 0.0;
}

bool camera::isPickedAt(const Location2& point) const
{
    const Location2 centre = cameraPlanAlong(mPosition, mDirection, getSymbolSize() / 2.0);
    if (std::fabs(point.x - centre.x) + std::fabs(point.y - centre.y) < cameraPlanLength(kSymbolPickTolerance)) {
        return true;
    }
    if (!getShowFocalPoint() || !hasFocalPoint()) {
        return false;
    }
    // Within the tolerance of the segment from the eye to the focal point.
    const double dx = point.x - mPosition.x;
    const double dy = point.y - mPosition.y;
    const double t = std::clamp(dx * mDirection.dx + dy * mDirection.dy, 0.0, mDirection.length);
    return std::hypot(dx - mDirection.dx * t, dy - mDirection.dy * t) <= cameraPlanLength(kLinePickTolerance);
}

bool camera::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    (void)view;
    (void)kind;
    // The rubber band selects the camera by its eye alone.
    return mPosition.x >= pickBox.minX && mPosition.x <= pickBox.maxX && mPosition.y >= pickBox.minY &&
           mPosition.y <= pickBox.maxY;
}

Location2 camera::getEndPoint(int16_t end) const
{
    return end == 0 ? mPosition : cameraPlanAlong(mPosition, mDirection, mDirection.length);
}

void camera::setEndPoint(int16_t end, const Location2& point, int16_t flags)
{
    (void)flags;
    const bool start = end == 0;
    const Location2 focal = cameraPlanAlong(mPosition, mDirection, mDirection.length);
    if (mHasBackClip) {
        // The distance of the point's projection on the line, from the start
        // when the end moves and back from the end when the start moves.
        double d = start ? (focal.x - point.x) * mDirection.dx + (focal.y - point.y) * mDirection.dy
                         : (point.x - mPosition.x) * mDirection.dx + (point.y - mPosition.y) * mDirection.dy;
        d = std::max(d, 0.0);
        if (start) {
            mPosition = cameraPlanAlong(focal, mDirection, -d);
        }
        setFocalDistance(d);
        return;
    }
    if (start) {
        mRefreshFlags |= kRefreshView;
        if (mIsElevationCamera) {
            mPosition = point;
        } else {
            mPosition = point;
            mDirection = Vector2(point, focal);
        }
        return;
    }
    const double angle = mDirection.getAngle();
    mDirection = Vector2(mPosition, point);
    if (mDirection.getAngle() != angle) {
        mRefreshFlags |= kRefreshView;
    }
}
