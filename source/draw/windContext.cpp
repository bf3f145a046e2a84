/*
 * Draws plan geometry on a host device that is held through a shared DCHolder. Lines, arcs and
 * circles arrive in plan coordinates, are turned into device points with planToDevice, and end as
 * styled segments or as device arcs. Fills paint an area first and then lay pattern lines over it,
 * clipped to the outline. The visible rectangle, taken from the device's clip box when the device
 * is attached, decides early which lines are skipped. A context without a device stays usable:
 * getHDC answers null and the drawing methods test for it. The preview classes at the end build on
 * the window constructor and add their own setup.
 */
#include "draw/windContext.h"

#include <cfloat>
#include <cmath>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "cad/cadBlockInst.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/ButtonFace.h"
#include "draw/PatternSetup.h"
#include "draw/PenStack.h"
#include "draw/lineStyle.h"
#include "draw/filePattern.h"
#include "edit/MetafileExport.h"
#include "error/MessagingSystem.h"
#include "foundation/DrawUtils.h"
#include "foundation/VixUtil.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "model/layerGroup.h"
#include "model/layerSpec.h"
#include "text/SegmentClip.h"
#include "view3d/Face.h"
#include "view3d/GDI3DContext.h"

namespace {

constexpr const char* kWindContextSource = "windContext";
// Margin in device units around the clip box. A clip box from 0 to 100 gives a visible range from
// -20 to 120, so a line just outside the edge still counts as visible.
constexpr double kGrowth = 20.0;

ContextRect grownBy(const host::DevRect& r, double by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The signed 16-bit coordinate range, the fallback when neither a clip box nor a client area is
// known.
const host::DevRect kWholeRange{-32768, -32768, 32767, 32767};

DoubleRect toClipBox(const ContextRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// --- Construction ----------------------------------------------------------------

windContext::windContext(const drawingContext& other)
    : drawingContext(other), mHolder(other.getDCHolder()), mPenStack(std::make_unique<PenStack>())
{
    // Another windContext also hands over its window, which the drawingContext interface has no
    // getter for here. For other kinds of context mWindow stays null and the two colour flags come
    // through the virtual getters.
    if (const auto* source = dynamic_cast<const windContext*>(&other)) {
        mWindow = source->mWindow;
        mPrintInColor = source->mPrintInColor;
        mColorOffIsGrayscale = source->mColorOffIsGrayscale;
    } else {
        mPrintInColor = other.isPrintInColor();
        mColorOffIsGrayscale = other.isColorOffGrayscale();
    }
    // A copy starts with this off even when the source has it on; the caller has to set it again.
    mNormalisedDirection = false;
}

windContext::windContext(TovelView* view, host::DCHolderPtr holder)
    : drawingContext(view), mPenStack(std::make_unique<PenStack>())
{
    // init clears mHolder and mWindow, so it has to run before either is set; called afterwards it
    // would drop the device again.
    init();
    takeHolder(std::move(holder));
}

windContext::windContext(TovelView* view, const void* window)
    : drawingContext(view), mPenStack(std::make_unique<PenStack>())
{
    init();
    mWindow = window;
    attachWindow();
}

windContext::windContext(TovelView* view) : drawingContext(view), mPenStack(std::make_unique<PenStack>())
{
    // Without a view neither init nor attachWindow runs: the members keep their defaults and
    // getHDC answers null.
    if (view != nullptr) {
        init();
        mWindow = view->getWindow();
        attachWindow();
    }
}

windContext::~windContext()
{
    // The held layer selector goes first, while the pen stack and the device still exist, and the
    // pen stack goes before the holder.
    setHeldLayerSelector(nullptr);
    mPenStack.reset();
    mHolder.reset();
}

// The device's clip box, or the fallback when it has none.
namespace {

host::DevRect clipBoxOr(const host::Device* device, const host::DevRect& fallback)
{
    host::DevRect clip;
    if (device != nullptr) {
        // An empty clip region (Null) is treated like a failed query: the caller gets the
        // fallback, not an empty rectangle.
        const host::RegionKind kind = device->getClipBox(clip);
        if (kind != host::RegionKind::Error && kind != host::RegionKind::Null) {
            return clip;
        }
    }
    return fallback;
}

} // namespace

void windContext::takeHolder(host::DCHolderPtr holder)
{
    // The holder may be null. clipBoxOr then sees a null device and the visible rectangle becomes
    // the whole range plus the margin. The holder is stored before the two calls below because
    // getHDC reads it.
    mHolder = std::move(holder);
    setVisibleRect(grownBy(clipBoxOr(getHDC(), kWholeRange), kGrowth));
    updateResolution();
}

void windContext::attachWindow()
{
    mHolder = std::make_shared<host::DCHolder>(host::getWindowDevice(mWindow));
    host::DevRect box = kWholeRange;
    host::DevRect client;
    if (host::getWindowClientRect(mWindow, client)) {
        // The clip box counts only when the window has a client rectangle, which is then the
        // fallback. A window without one gets the whole range, whatever the device's clip box is.
        box = clipBoxOr(getHDC(), client);
    }
    setVisibleRect(grownBy(box, kGrowth));
    if (host::Device* device = getHDC()) {
        device->setBackgroundColor(toDeviceColor(getBackgroundColor()));
    }
    updateResolution();
}

bool windContext::init()
{
    // Lets go of the device as well as resetting flags, so calling init on an attached context
    // leaves it without a target until a holder is set again.
    mHolder.reset();
    mPrintInColor = true;
    mWindow = nullptr;
    mNormalisedDirection = false;
    mColorOffIsGrayscale = getPrefMgr().getFlag(kPrefColorOffIsGrayscale);
    return drawingContext::init();
}

bool windContext::readDeviceResolution()
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return true;
    }
    double x = device->resolutionX();
    double y = device->resolutionY();
    // In a metafile export the export's own resolution replaces both values the device reported.
    if (isMetafileExport()) {
        x = y = getMetafileExportResolution();
    }
    // A zero in either direction leaves the earlier resolution in place, and the method still
    // returns true. The value given to WindUtilState is the mean of both directions, so 96 and 100
    // give 98. It is shared by the program, not kept per context, so the context that reads its
    // device last sets it.
    if (x != 0.0 && y != 0.0) {
        setDeviceResolution(x, y);
        WindUtilState::setScreenResolution((x + y) / 2.0);
    }
    return true;
}

bool windContext::isRectVisible(const ContextRect& rect) const
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return false;
    }
    // The rectangle is in device units and its sides may come in either order. Rounding goes
    // outwards so that partly covered pixels count: left 10.7 and right 3.2 become 3 to 11.
    const host::DevRect r{int32_t(std::floor(std::min(rect.left, rect.right))),
                          int32_t(std::floor(std::min(rect.top, rect.bottom))),
                          int32_t(std::ceil(std::max(rect.left, rect.right))),
                          int32_t(std::ceil(std::max(rect.top, rect.bottom)))};
    return device->rectVisible(r);
}

host::Device* windContext::getHDC() const
{
    return mHolder ? mHolder->get() : nullptr;
}

void windContext::deleteDeviceContext()
{
    if (mHolder && mHolder->get() != nullptr) {
        // Resets the shared DCHolder itself, not this context's pointer to it, so contexts copied
        // from this one are affected too.
        mHolder->reset();
    }
}

void windContext::resetResolution()
{
    setThickLines(false);
    setPreview(false);
    setDeviceResolution(96.0, 96.0);
    setWeightScale(1.0);
    recomputePatternScale();
    setLineWeightRaw(0);
}

// --- Lines -------------------------------------------------------------------------

void windContext::drawLine(const Location2& p1, const Location2& p2)
{
    Location2 a = planToDevice(p1);
    Location2 b = planToDevice(p2);
    const DoubleRect visible = toClipBox(getVisibleRect());
    // Only whether the line shows: it is drawn whole, limited to the visible
    // part where its pixels are set.
    Location2 ca = a;
    // The clip test gets copies of the ends, so that a and b still hold the full line for drawing.
    // Thick lines skip the test, since their width can reach into view when their axis does not.
    Location2 cb = b;
    if (!isThickLines() && !clipSegmentToRect(ca.x, ca.y, cb.x, cb.y, visible)) {
        return;
    }
    if (mNormalisedDirection) {
        if (isTriviallyOutside(a.x, a.y, b.x, b.y, visible)) {
            return;
        }
        // Gives a line one direction whichever end it was asked from. The angle is in device
        // degrees, and the small subtraction settles the borders: 0 becomes just negative and 90
        // just under 90, so both swap, while 180 and 270 stay. Lines therefore run towards smaller
        // x, and vertical ones towards smaller y.
        double angle = std::fmod(std::atan2(b.y - a.y, b.x - a.x) * 180.0 / M_PI + 360.0, 360.0) - 0.00001;
        if (angle < 90.0 || angle > 270.0) {
            std::swap(a, b);
        }
    }
    drawStyledSegment(a, b, false, false, false);
}

void windContext::drawClippedLine(const Location2& p1, const Location2& p2)
{
    if (host::Device* device = getHDC()) {
        const ContextRect& visible = getVisibleRect();
        drawDeviceLineWithin(*device, p1.x, p1.y, p2.x, p2.y, visible.left, visible.top, visible.right, visible.bottom);
    }
}

void windContext::drawStyledPair(const Location2& p1, const Location2& p2)
{
    // The points are device points already: unlike drawLine, this does no mapping, no visibility
    // test and no direction change.
    const Location2 a = p1;
    const Location2 b = p2;
    drawStyledSegment(a, b, false, false, false);
}

void windContext::drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                          bool clockwise)
{
    // An arc without a usable radius becomes the straight line between its ends.
    if (radius < 1e-20) {
        drawLine(start, end);
        return;
    }
    host::Device* device = getHDC();
    if (device == nullptr) {
        return;
    }
    if (drawsStyledLines()) {
        // drawStyledArc takes plan points and a counter-clockwise flag, hence the negation.
        drawStyledArc(centre, radius, start, end, !clockwise);
        return;
    }
    // A solid arc is one device arc, counter-clockwise on the screen. The
    // device's y axis points down, so a mapping that keeps the plan's
    // handedness turns the plan's counter-clockwise into the screen's
    // clockwise; one that mirrors it (the usual y flip) keeps the sense.
    const Location2 c = planToDevice(centre);
    const Location2 s = planToDevice(start);
    const Location2 e = planToDevice(end);
    const double r = toDeviceLength(radius);
    // With scales 2 and -2 the product is negative, so a counter-clockwise plan arc runs from s to
    // e. With 2 and 2 it is positive, and the same arc is given to the device from e to s.
    const bool mirrored = getTransform().getScaleX() * getTransform().getScaleY() < 0.0;
    const bool screenCounterClockwise = mirrored ? !clockwise : clockwise;
    const Location2& from = screenCounterClockwise ? s : e;
    const Location2& to = screenCounterClockwise ? e : s;
    host::DeviceObject* previous = device->select(host::getStockObject(host::StockObject::NullBrush));
    device->arc(toInt(c.x - r), toInt(c.y - r), toInt(c.x + r), toInt(c.y + r), toInt(from.x), toInt(from.y),
                toInt(to.x), toInt(to.y));
    device->select(previous);
}

void windContext::drawCircle(const circleRecord& circle)
{
    if (std::fabs(circle.radius) < 1e-20) {
        return;
    }
    const devTrans& t = getTransform();
    // Scales that differ by more than 5 percent make the circle an ellipse on the device. Scales 2
    // and -2 have ratio 1 and count as uniform; 2 and 1.8 give 1.11 and do not. The test for zero
    // comes first to keep the division defined.
    const bool nonUniform =
        t.getScaleY() == 0.0 || std::fabs(1.0 - std::fabs(t.getScaleX() / t.getScaleY())) > 0.05;
    std::vector<Location2> polygon;
    const double r = std::fabs(circle.radius);
    if (circle.fillStyle != 0 || nonUniform) {
        // 36 plan points at steps of 10 degrees. They serve as the fill area and, for unequal
        // scales, as the outline too; mapping each point separately is what gives the ellipse its
        // shape.
        for (int i = 0; i < 36; ++i) {
            const double a = i * 10.0 * M_PI / 180.0;
            polygon.emplace_back(circle.centre.x + r * std::cos(a), circle.centre.y + r * std::sin(a));
        }
        if (circle.fillStyle != 0 && !isSingleColorMode() && !suppressFills()) {
            fillPolygon(polygon, circle.fillStyle, circle.spacing, circle.angle, circle.fillColor, circle.offsetA.x,
                        circle.offsetA.y, 1);
        }
    }
    host::Device* device = getHDC();
    // The save has to come before the brush is selected, so that restore(-1) brings the old brush
    // back. Outside an export the old brush is selected again by hand.
    if (device != nullptr && isMetafileExport()) {
        device->save();
    }
    host::DeviceObject* previous =
        device != nullptr ? device->select(host::getStockObject(host::StockObject::NullBrush)) : nullptr;
    if (nonUniform) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The modulo joins point 35 to point 0 and so closes the outline.
            drawLine(polygon[i], polygon[(i + 1) % polygon.size()]);
        }
    } else if (device != nullptr && drawsStyledLines()) {
        // A dashed circle is two dashed half circles.
        const Location2 east(circle.centre.x + r, circle.centre.y);
        const Location2 west(circle.centre.x - r, circle.centre.y);
        drawStyledArc(circle.centre, r, east, west, true);
        drawStyledArc(circle.centre, r, west, east, true);
    } else if (device != nullptr) {
        const Location2 c = planToDevice(circle.centre);
        // The scale may be negative in a mirrored mapping, so its absolute value is taken to keep
        // the radius positive.
        const int32_t rd = toInt(r * std::fabs(t.getScaleX()));
        const int32_t cx = toInt(c.x);
        const int32_t cy = toInt(c.y);
        // Equal start and end points make the device draw the full circle.
        device->arc(cx - rd, cy - rd, cx + rd, cy + rd, cx, cy - rd, cx, cy - rd);
    }
    if (device != nullptr) {
        if (isMetafileExport()) {
            device->restore(-1);
        } else {
            device->select(previous);
        }
    }
}

void windContext::drawMarkerCircle(const Location2& point)
{
    circleRecord circle;
    circle.centre = point;
    // The radius is 12 device units turned into plan units, so the marker keeps its size on the
    // device at any plan scale.
    circle.radius = toPlanLength(12.0);
    drawCircle(circle);
}

void windContext::drawBlockInstance(cadBlockInst& instance)
{
    instance.drawContents(*this, true);
}

// --- Polygons -------------------------------------------------------------------------

void windContext::drawFlatPolygon(const std::vector<Location2>& points)
{
    if (points.size() < 2) {
        return;
    }
    if (host::Device* device = getHDC()) {
        // The polygon is drawn with whatever pen and brush are selected at the time. fillPolygon
        // depends on this: it selects its own before calling.
        const std::vector<host::DevPoint> device_points = toDevicePoints(points);
        device->polygon(device_points.data(), int(device_points.size()));
    }
}

void windContext::fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                              const rgbColor& colour, double offsetX, double offsetY, uint32_t flags)
{
    // In single colour mode each style but solid is replaced by its outline. This comes before the
    // style check, so a style that check would refuse is outlined too. The loop leaves out the
    // closing edge, which is drawn separately.
    if (isSingleColorMode() && fillStyle != 1) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            drawLine(points[i], points[i + 1]);
        }
        if (points.size() > 1) {
            drawLine(points.back(), points.front());
        }
        return;
    }
    if (!isFillStyleValid(fillStyle) || points.empty()) {
        return;
    }
    host::Device* device = getHDC();
    if (device != nullptr && isMetafileExport()) {
        device->save();
    }
    // The null pen keeps the painted area free of a border.
    host::DeviceObject* previousPen =
        device != nullptr ? device->select(host::getStockObject(host::StockObject::NullPen)) : nullptr;
    const bool solid = fillStyle == 1;
    // Bit 0x1 has opposite senses. For a solid fill it asks for painting with a brush made here;
    // without it the polygon takes the brush already selected. For a pattern it suppresses the
    // background, so the lines are laid over what is there. Bit 0x4 picks the given colour for the
    // brush instead of the background colour.
    const bool paintBackground = (solid && (flags & 0x1u) != 0) || (!solid && (flags & 0x1u) == 0);
    if (paintBackground) {
        const rgbColor paint = (flags & 0x4u) != 0 ? colour : getBackgroundColor();
        host::Brush* brush = host::createSolidBrush(toDeviceColor(paint));
        if (brush == nullptr) {
            reportDrawingCheck(kWindContextSource, 1705, "hBrush != NULL");
        }
        host::DeviceObject* previousBrush = device != nullptr ? device->select(brush) : nullptr;
        drawFlatPolygon(points);
        // The brush must be out of the device before it is deleted; a device object must not be
        // deleted while it is selected.
        if (device != nullptr && previousBrush != nullptr) {
            device->select(previousBrush);
        }
        host::deleteObject(brush);
    } else if (solid) {
        drawFlatPolygon(points);
    }
    // The caller's pen has to be back before drawPatternLines runs, or the pattern would be drawn
    // with the null pen.
    if (device != nullptr) {
        if (isMetafileExport()) {
            device->restore(-1);
        } else if (previousPen != nullptr) {
            device->select(previousPen);
        }
    }
    drawPatternLines(points, fillStyle, spacing, angle, offsetX, offsetY, flags);
}

void windContext::drawPatternLines(const std::vector<Location2>& points, int16_t fillStyle, double spacing,
                                   double angle, double offsetX, double offsetY, uint32_t flags)
{
    spacing = getPatternSpacing(spacing, fillStyle, flags);
    // Brings 180 minus the angle into the range above 0 up to 360. An angle of 30 gives 210 and
    // then 150; -200 gives -20, is lifted to 340 and ends as 20.
    double normalised = std::fmod(angle + 180.0, 360.0);
    if (normalised < 0.0) {
        normalised += 360.0;
    }
    const double lineAngle = 360.0 - normalised;
    // Styles below 2 have no lines, which is why fillPolygon can call this for a solid fill as
    // well. A spacing that is close to zero or negative draws nothing.
    if (fillStyle < 2 || spacing <= 0.001) {
        return;
    }
    const Document* document = getViewPtr() != nullptr ? getViewPtr()->getDocument() : nullptr;
    if (document == nullptr) {
        reportDrawingCheck(kWindContextSource, 1737, "NULL != pDoc");
        return;
    }
    // The pattern is laid out in plan coordinates turned to the device's
    // sense, and drawn on the device points.
    const bool mirror = fillStyle == 4 || fillStyle == 5 || std::fabs(std::fmod(angle, 180.0)) > 0.0001;
    const double m = mirror ? -1.0 : 1.0;
    std::vector<Location3> output;
    std::vector<Location3> layout;
    output.reserve(points.size());
    layout.reserve(points.size());
    // Both lists are filled in one pass and must stay parallel: entry i of each stands for the
    // same corner, once on the device and once in the plan. The first coordinate is unused and
    // zero.
    for (const Location2& p : points) {
        const Location2 d = planToDevice(p);
        output.emplace_back(0.0, d.x, d.y);
        layout.emplace_back(0.0, -m * p.x, -p.y);
    }
    patternHolder holder;
    setUpPattern(holder, document, int32_t(points.size()), output, fillStyle, spacing, spacing, lineAngle, layout);
    pattern* fill = holder.get();
    if (fill == nullptr) {
        return;
    }
    // File patterns are numbered from kFirstFilePatternKind, so the difference is the index in the
    // plan's list. Their own scale multiplies the spacing; without an entry or plan defaults the
    // factor is 1.
    if (fillStyle >= kFirstFilePatternKind) {
        const genPlanInfo* defaults = document->getGenInfo();
        const filePattern* entry =
            defaults != nullptr ? defaults->getFilePattern(fillStyle - kFirstFilePatternKind) : nullptr;
        fill->scaleAndRotate((entry != nullptr ? entry->getScale() : 1.0) * spacing, 180.0 - angle);
    }
    // A line crosses a concave outline more than twice, but each is drawn as
    // one chord: the clip keeps the pattern inside the outline.
    const clipRegionSelector clip(*this, points);
    GDI3DContext through(*this);
    fill->draw(through, offsetX, offsetY, false);
}

void windContext::drawFacePolygon(host::Device* device, const Face& face)
{
    // Reused between calls: hidden-surface views draw many faces.
    static std::vector<host::DevPoint> points;
    if (device == nullptr || face.getVertexCount() == 0) {
        return;
    }
    // clear keeps the memory, so the buffer grows only for a face with more corners than those
    // before. Because the buffer is shared by all calls, two threads must not draw faces at the
    // same time.
    points.clear();
    for (const Location3& v : face.getProjected()) {
        points.push_back({toInt(v.x), toInt(v.y)});
    }
    device->polygon(points.data(), int(points.size()));
}

// --- Device state ----------------------------------------------------------------------

host::RasterOp windContext::setRasterOp(host::RasterOp op)
{
    host::Device* device = getHDC();
    return device != nullptr ? device->setRasterOp(op) : host::RasterOp::CopyPen;
}

host::RasterOp windContext::getRasterOp() const
{
    host::Device* device = getHDC();
    // Without a device both raster operation methods answer CopyPen.
    return device != nullptr ? device->getRasterOp() : host::RasterOp::CopyPen;
}

void windContext::setTransparentBackground(bool on)
{
    // The attribute is recorded even when there is no device to pass the mode on to.
    drawingContext::setTransparentBackground(on);
    if (host::Device* device = getHDC()) {
        device->setBackgroundMode(on ? host::BackgroundMode::Transparent : host::BackgroundMode::Opaque);
    }
}

void windContext::pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode)
{
    mPenStack->push(*this, style, colour, weight, xorMode);
}

void windContext::reselectPen()
{
    mPenStack->reselect(*this);
}

void windContext::popPen()
{
    mPenStack->pop(*this);
}

// --- Previews in windows --------------------------------------------------------------

windowPreviewContext::windowPreviewContext(const drawingContext& asked, const void* window)
    : windContext(asked.getViewPtr(), window)
{
    host::DevRect client;
    host::Device* device = getHDC();
    // Leaves mHasClient false and the client rectangle at its initial value; callers ask hasClient
    // before drawing.
    if (device == nullptr || !host::getWindowClientRect(window, client)) {
        return;
    }
    mHasClient = true;
    mClient = IntRect{client.left, client.top, client.right, client.bottom};
    // Starts the preview from a default transform. The fill below does not depend on it, because
    // the client rectangle is in device units.
    setTransform(devTrans());
    device->fillRect(client, host::Brush(host::BrushStyle::Solid, toDeviceColor(kButtonFaceColor)));
}

// --- Dialog previews ----------------------------------------------------------------------

namespace {

constexpr LayerID kPreviewLayerA = -57;
constexpr LayerID kPreviewLayerB = -56;

} // namespace

dialogContext::dialogContext(TovelView* view, const void* control, bool printInColor, bool showSecondLayer)
    : windContext(view, control)
{
    // The base constructor has run init, which turns colour printing on, so the caller's choice
    // can be applied only now.
    setPrintInColor(printInColor);
    setThickLines(false);
    setPreview(false);
    // The results are kept for the destructor, which passes them back. The view must not be null
    // and has to outlive this object. Two previews on one view must end in reverse order, or the
    // first one's layer states are not what remains.
    mSavedFirst = getViewPtr()->setLayerDisplayed(kPreviewLayerA, true);
    mSavedSecond = getViewPtr()->setLayerDisplayed(kPreviewLayerB, showSecondLayer);
}

dialogContext::~dialogContext()
{
    getViewPtr()->setLayerDisplayed(kPreviewLayerA, mSavedFirst);
    getViewPtr()->setLayerDisplayed(kPreviewLayerB, mSavedSecond);
}
