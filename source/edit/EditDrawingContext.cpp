/*
 * Draws edit feedback either as the plain window context does or lifted onto an edit surface. The
 * overridden calls for lines, arcs, texts, blocks and polygons first ask drawsOnSurface, and on
 * false pass their arguments straight to the windContext base. Otherwise lines and arcs are
 * sampled into 3D points of the surface, polygons are lifted corner by corner, and drawChain sends
 * the segments one by one to drawLine3D. That method clips and projects a segment in a 3D view,
 * then hands the base an ordinary plan line again.
 */
#include "edit/EditDrawingContext.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "draw/EdgeChainPolygon.h"
#include "edit/edit.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "view3d/GDI3DContext.h"

namespace {

constexpr double kEditDrawingContextPi = 3.14159265358979323846;
// Arcs are never cut into more pieces than this, whatever the zoom.
constexpr int kMostArcPieces = 720;

} // namespace

// The surface is copied, so a later change to the controller's own does not reach this context. A
// controller without one gets a default surface: mSurface is never null, and the sampling methods
// rely on that.
EditDrawingContext::EditDrawingContext(const drawingContext& windowContext, const edit& controller)
    : windContext(windowContext)
{
    if (const std::shared_ptr<const Surface> surface = controller.getEditSurface()) {
        mSurface = std::make_shared<const Surface>(*surface);
    } else {
        mSurface = std::make_shared<const Surface>();
    }
}

EditDrawingContext::~EditDrawingContext() = default;

std::shared_ptr<const Surface> EditDrawingContext::getEditSurface() const
{
    return mSurface;
}

// Null selects a default surface instead of emptying the member, since the drawing methods
// dereference it unchecked.
void EditDrawingContext::setEditSurface(const std::shared_ptr<const Surface>& surface)
{
    mSurface = surface ? std::make_shared<const Surface>(*surface) : std::make_shared<const Surface>();
}

bool EditDrawingContext::hasDevice() const
{
    return getHDC() != nullptr;
}

// A true result also means that the view pointer is not null; drawText uses the view on the
// strength of it.
bool EditDrawingContext::drawsOnSurface() const
{
    if (isFlatDrawing() || getViewPtr() == nullptr) {
        return false;
    }
    // On the plan's own horizontal plane of a plan view both ways put every
    // point in one place: the plain drawing keeps the line styles and fills.
    return getViewPtr()->is3DView() || !sameSurface(mSurface, Surface::sharedDefault());
}

// Needs a view: callers must have ruled out a null view pointer first.
const devTrans3& EditDrawingContext::viewTransform() const
{
    return getViewPtr()->getDevTrans3();
}

// The device scale counts pixels per plan unit, and its sign is dropped: at a scale of 0.25 one
// pixel covers 4 units. A zero scale gives 1.0 instead of a division by zero.
double EditDrawingContext::pixelTolerance() const
{
    const double scale = std::fabs(getTransform().getDevScale());
    return scale > 0.0 ? 1.0 / scale : 1.0;
}

void EditDrawingContext::sampleLine(const Location2& p1, const Location2& p2, std::vector<Location3>& out) const
{
    // On a plane a straight piece of the plan stays straight, and its two
    // ends follow the surface exactly; on a cylinder (a curved wall's face)
    // it is cut so that each chord stays within one device pixel of it.
    const double step = mSurface->getStepWithin(pixelTolerance());
    // Only the distance in x decides the cutting, so a piece that runs purely in y stays whole on
    // a curved face too.
    const double across = std::fabs(p2.x - p1.x);
    // With 100 units across and a step of 30, ceil(3.33) gives 4 pieces and so 5 points. A step of
    // zero or less means no cutting.
    const int pieces = step > 0.0 && across > step
                           ? std::clamp(static_cast<int>(std::ceil(across / step)), 1, kMostArcPieces)
                           : 1;
    for (int i = 0; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(pieces);
        // The last point is p2 itself, not an interpolated value, so rounding cannot open a gap to
        // the next line.
        const Location2 at = i == pieces ? p2 : Location2(p1.x + (p2.x - p1.x) * f, p1.y + (p2.y - p1.y) * f);
        out.push_back(mSurface->getPoint(at));
    }
}

void EditDrawingContext::sampleArc(const Location2& centre, double radius, const Location2& start,
                                   const Location2& end, bool clockwise, std::vector<Location3>& out) const
{
    const double r = std::fabs(radius);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    // The sweep is made positive in the drawing direction: counterclockwise from 90 to 0 degrees
    // gives -90, which becomes 270. Equal start and end angles give a full circle, not an empty
    // arc.
    while (sweep <= 0.0) {
        sweep += 2.0 * kEditDrawingContextPi;
    }
    // The chord of each piece stays within one device pixel of the arc.
    const double tolerance = std::min(pixelTolerance(), r);
    // A chord over the angle s departs from the arc by r * (1 - cos(s / 2)), solved here for s.
    // With r = 100 and a tolerance of 1, s is about 0.283 radians, so a full circle takes 23
    // pieces. The tolerance is capped at r, which keeps s at half a turn or less.
    double step = r > 0.0 ? 2.0 * std::acos(std::clamp(1.0 - tolerance / r, -1.0, 1.0)) : sweep;
    // A step of zero would be a divisor below; the negated test catches a NaN as well.
    if (!(step > 0.0)) {
        step = sweep;
    }
    const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, kMostArcPieces);
    const double direction = clockwise ? -1.0 : 1.0;
    for (int i = 0; i <= pieces; ++i) {
        // The points are computed from the angle and the radius, so the ends lie on the circle
        // even if the given start and end do not.
        const double a = a0 + direction * sweep * static_cast<double>(i) / static_cast<double>(pieces);
        out.push_back(mSurface->getPoint(Location2(centre.x + r * std::cos(a), centre.y + r * std::sin(a))));
    }
}

// The ends are taken by value because the clipping may move them.
void EditDrawingContext::drawLine3D(Location3 a, Location3 b)
{
    // A plan window looks straight down: a model point lies under its plan
    // position.
    if (getViewPtr() == nullptr || !getViewPtr()->is3DView()) {
        windContext::drawLine(Location2(a.x, a.y), Location2(b.x, b.y));
        return;
    }
    const devTrans3& transform = viewTransform();
    // Clipping has to come before the projection, which has no usable result for points at or
    // behind the eye.
    if (transform.clipToNearPlane(a, b)) {
        return;
    }
    double depth = 0.0;
    const Location2 da = transform.planToDevice(a, depth);
    const Location2 db = transform.planToDevice(b, depth);
    // The base line expects plan coordinates, so the projected device points are converted back
    // first.
    windContext::drawLine(deviceToPlan(da), deviceToPlan(db));
}

void EditDrawingContext::drawChain(const std::vector<Location3>& points, bool closed)
{
    // A lone point has no segment for the loop below, so it is drawn as a line of zero length.
    if (points.size() == 1) {
        drawLine3D(points[0], points[0]);
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        drawLine3D(points[i], points[i + 1]);
    }
    // With two points the closing segment would only retrace the first one.
    if (closed && points.size() > 2) {
        drawLine3D(points.back(), points.front());
    }
}

void EditDrawingContext::drawLine(const Location2& p1, const Location2& p2)
{
    if (!drawsOnSurface()) {
        windContext::drawLine(p1, p2);
        return;
    }
    std::vector<Location3> points;
    sampleLine(p1, p2, points);
    drawChain(points, false);
}

void EditDrawingContext::drawArc(const Location2& centre, double radius, const Location2& start,
                                 const Location2& end, bool clockwise)
{
    if (!drawsOnSurface()) {
        windContext::drawArc(centre, radius, start, end, clockwise);
        return;
    }
    std::vector<Location3> points;
    sampleArc(centre, radius, start, end, clockwise, points);
    drawChain(points, false);
}

void EditDrawingContext::drawFlatLine(const Location2& p1, const Location2& p2)
{
    windContext::drawLine(p1, p2);
}

void EditDrawingContext::drawText(textRecord& record)
{
    if (!drawsOnSurface()) {
        windContext::drawText(record);
        return;
    }
    const Location3 point = mSurface->getPoint(record.position);
    // The position is replaced in a copy, so the caller's record keeps its place on the surface
    // and can be drawn again. Only the done field is carried back; a text outside the depth range
    // returns before that.
    textRecord flat = record;
    if (getViewPtr()->is3DView()) {
        const devTrans3& transform = viewTransform();
        if (!transform.isInDepthRange(point)) {
            return;
        }
        double depth = 0.0;
        flat.position = deviceToPlan(transform.planToDevice(point, depth));
    } else {
        flat.position = Location2(point.x, point.y);
    }
    windContext::drawText(flat);
    record.done = flat.done;
}

void EditDrawingContext::drawBlockInstance(cadBlockInst& instance)
{
    if (!drawsOnSurface()) {
        windContext::drawBlockInstance(instance);
        return;
    }
    // A block's own drawing knows nothing of the surface: through the 3D
    // projection it is left out.
    if (!usesView3DTransform()) {
        windContext::drawBlockInstance(instance);
    }
}

void EditDrawingContext::fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing,
                                     double angle, const rgbColor& colour, double offsetX, double offsetY,
                                     uint32_t flags)
{
    if (!drawsOnSurface()) {
        windContext::fillPolygon(points, fillStyle, spacing, angle, colour, offsetX, offsetY, flags);
        return;
    }
    // The style, spacing, angle, colour, offsets and flags have no effect on this path.
    drawPolygon(points);
}

void EditDrawingContext::drawPolygon(const std::vector<Location2>& points)
{
    if (!drawsOnSurface()) {
        windContext::drawPolygon(points);
        return;
    }
    if (points.empty()) {
        return;
    }
    std::vector<Location3> onSurface;
    onSurface.reserve(points.size());
    for (const Location2& p : points) {
        onSurface.push_back(mSurface->getPoint(p));
    }
    // A single corner is doubled and so becomes an open chain of two equal points. The standard
    // allows push_back of a vector's own element even when it reallocates.
    if (onSurface.size() == 1) {
        onSurface.push_back(onSurface.front());
    }
    drawChain(onSurface, onSurface.size() > 2);
}

void EditDrawingContext::drawEdgePolygon(const std::vector<const Line*>& edges)
{
    drawPolygon(edgeChainPoints(edges));
}

void drawModelLine(drawingContext& context, const Location3& a, const Location3& b)
{
    if (auto* feedback = dynamic_cast<EditDrawingContext*>(&context)) {
        feedback->drawLine3D(a, b);
        return;
    }
    // The wrapper is a temporary that lives for this one call.
    GDI3DContext(context).drawLine3D(a, b);
}
