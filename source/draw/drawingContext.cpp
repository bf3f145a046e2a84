/*
 * Keeps the pen, layer, view and scale state of a drawing target and converts plan values into
 * device values. Setters store a value or a by-layer flag, and the getters resolve that flag
 * through the spec of the current layer. The view supplies the transform and the plan whose print
 * settings give the line weight scale, so a new transform has that scale worked out again. Layers
 * are pushed and popped in pairs, while one pen selection at a time can be held between drawing
 * calls. Several drawing calls do nothing here or only forward to another.
 */
#include "draw/drawingContext.h"
#include "text/RichTextRenderer.h"

#include <cmath>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/filePattern.h"
#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Timers.h"
#include "foundation/VixUtil.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "model/layerGroup.h"
#include "model/layerSpec.h"

namespace {

constexpr const char* kDrawingContextSource = "DrawCtxt";
constexpr long long kLayersLeftOnStack = 314002587;
constexpr long long kLayerStackEmpty = 314002588;

TovelView& staticDefaultView()
{
    static TovelView view;
    return view;
}

} // namespace

void reportDrawingCheck(const char* file, int line, const char* condition)
{
    // Execution goes on after the report unless the messaging system asks for the debugger, so
    // callers still have to handle the failed condition.
    if (getMessagingSystem().assertionFailed(file, line, -1, condition)) {
        host::breakIntoDebugger();
    }
}

drawingContext::drawingContext(layerGroup* group)
    : mLayerGroup(group), mTransform(std::make_unique<devTrans>()), mTimer(std::make_unique<SimpleTimer>(""))
{
    init();
}

drawingContext::drawingContext(TovelView* view)
    : mTransform(std::make_unique<devTrans>()), mTimer(std::make_unique<SimpleTimer>(""))
{
    mView = view != nullptr ? view : &staticDefaultView();
    *mTransform = mView->getTransform();
    if (mView->isWindowValid() && mView->getBasePlanPtr() != nullptr) {
        mLayerGroup = &mView->getLayerGroup();
    }
    // Last, because init reads the view, its plan and the transform's scale through setThickLines.
    init();
}

// The copy gets its own transform and timer, so changing one context's transform leaves the other
// alone. The layer stack and the held selection are not copied: the copy starts without pushed
// layers and answers only for its own pushes, though the current layer id for by-layer values does
// carry over.
drawingContext::drawingContext(const drawingContext& other)
    : LayerOwner(other),
      mLayerGroup(other.mLayerGroup),
      mSingleColorMode(other.mSingleColorMode),
      mReferencedPlanMode(other.mReferencedPlanMode),
      mSuppressFills(other.mSuppressFills),
      mBackgroundColor(other.mBackgroundColor),
      mColor(other.mColor),
      mLineWeight(other.mLineWeight),
      mLineStyle(other.mLineStyle),
      mLayerName(other.mLayerName),
      mPatternFromStart(other.mPatternFromStart),
      mLocked(other.mLocked),
      mTransparentBackground(other.mTransparentBackground),
      mUseView3DTransform(other.mUseView3DTransform),
      mTransform(std::make_unique<devTrans>(*other.mTransform)),
      mView(other.mView),
      mPrinting(other.mPrinting),
      mThickLines(other.mThickLines),
      mPreview(other.mPreview),
      mColorOffView(other.mColorOffView),
      mMetafileExport(other.mMetafileExport),
      mWeightScale(other.mWeightScale),
      mPatternScale(other.mPatternScale),
      mWeightResolution(other.mWeightResolution),
      mTextStyle(other.mTextStyle),
      mFont(other.mFont),
      mExportOptionA(other.mExportOptionA),
      mExportOptionB(other.mExportOptionB),
      mDimensionSingleColor(other.mDimensionSingleColor),
      mColorByLayer(other.mColorByLayer),
      mStyleByLayer(other.mStyleByLayer),
      mWeightByLayer(other.mWeightByLayer),
      mFlatDrawing(other.mFlatDrawing),
      mCurrentLayerId(other.mCurrentLayerId),
      mTimer(std::make_unique<SimpleTimer>("")),
      mDeviceResolutionX(other.mDeviceResolutionX),
      mDeviceResolutionY(other.mDeviceResolutionY),
      mVisibleRect(other.mVisibleRect),
      mHighlightMode(other.mHighlightMode),
      mLayerPenMode(other.mLayerPenMode),
      mSpecialOutputMode(other.mSpecialOutputMode),
      mPensPerCall(other.mPensPerCall)
{
}

drawingContext::~drawingContext()
{
    // The held selection ends while the context is still whole and before the stack is checked for
    // layers that were pushed but not popped.
    mHeldSelector.reset();
    if (!mLayerStack.empty()) {
        reportInternalError(kDrawingContextSource, 201, kLayersLeftOnStack);
    }
}

// --- Layer owner -------------------------------------------------------------

const layerGroup& drawingContext::getLayerGroupConst() const
{
    // A context built without a group shows layers by the static default
    // group, as the other form does.
    if (mLayerGroup == nullptr) {
        mLayerGroup = &staticDefaultMainGroup();
    }
    return *mLayerGroup;
}

layerGroup& drawingContext::getLayerGroup()
{
    if (mLayerGroup == nullptr) {
        mLayerGroup = &staticDefaultMainGroup();
    }
    return *mLayerGroup;
}

// --- Reset -------------------------------------------------------------------

bool drawingContext::init()
{
    mExportOptionA = 0;
    mExportOptionB = 1;
    mTransparentBackground = false;
    mUseView3DTransform = true;
    mPatternFromStart = false;
    mDeviceResolutionX = 96.0;
    mDeviceResolutionY = 96.0;
    mWeightScale = 1.0;
    mLineWeight = 1;
    mPatternScale = 1.0;
    mPreview = true;
    mWeightResolution = mDeviceResolutionX;
    mHeldSelector.reset();
    mLayerSelectCacheInScope = false;
    mPrinting = false;
    mColorOffView = false;
    mMetafileExport = false;
    mTextStyle = nullptr;
    mLineStyle = 0;
    mColorByLayer = false;
    mStyleByLayer = false;
    mWeightByLayer = false;
    mFlatDrawing = false;
    mCurrentLayerId = 0;
    // Comes after the scale defaults because, with thick lines on and a plan at hand, it replaces
    // the weight resolution and the scales and sets the line weight to 0.
    setThickLines(getPrefMgr().getFlag(kPrefThickLines));
    if (mView != nullptr) {
        mColorOffView = mView->isColorOff();
        if (mPrinting || mColorOffView) {
            setPrintInColor(getPrefMgr().values().getInt(kPrefPrintInColor) == 1);
        }
        if (mColorOffView) {
            setThickLines(true);
        }
    }
    mBackgroundColor = WindUtilState::getBackgroundColor();
    mFont = host::FontDesc{};
    // From a constructor this reaches this class's own version and not a derived override, so an
    // override takes effect only in a later call.
    return updateResolution();
}

bool drawingContext::updateResolution()
{
    return readDeviceResolution();
}

bool drawingContext::readDeviceResolution()
{
    return true;
}

bool drawingContext::isRectVisible(const ContextRect&) const
{
    return true;
}

// --- Drawing defaults ----------------------------------------------------------

void drawingContext::drawArc(const Location2&, double, const Location2&, const Location2&, bool) {}

void drawingContext::drawCircle(const circleRecord&) {}

void drawingContext::drawFlatLine(const Location2& p1, const Location2& p2)
{
    drawLine(p1, p2);
}

void drawingContext::drawFlatText(const Location2& point, const std::string& text, double size, double width,
                                  int32_t mode)
{
    textRecord record;
    record.position = point;
    record.text = text;
    record.size = size;
    record.width = width;
    record.alignment = 0;
    (void)mode;
    drawText(record);
}

void drawingContext::fillPolygon(const std::vector<Location2>&, int16_t, double, double, const rgbColor&, double,
                                 double, uint32_t)
{
}

void drawingContext::drawPolygon(const std::vector<Location2>& points)
{
    drawFlatPolygon(points);
}

void drawingContext::drawFlatPolygon(const std::vector<Location2>&) {}

// --- Attributes -----------------------------------------------------------------

void drawingContext::setCurrentLayer(const layerSpec& spec, const std::string&)
{
    // Only the id is kept, and the by-layer getters look its spec up on each call. The layer stack
    // is separate: this call does not change what getCurrentLayer returns.
    mCurrentLayerId = spec.getId();
}

std::shared_ptr<const layerSpec> drawingContext::getCurrentLayerSpec() const
{
    return getLayerSpecConst(mCurrentLayerId);
}

const layerSpec& drawingContext::currentSpec() const
{
    // The spec lives in the layer set, which the group keeps.
    return *getLayerSpecConst(mCurrentLayerId);
}

host::RasterOp drawingContext::setRasterOp(host::RasterOp)
{
    return host::RasterOp::CopyPen;
}

host::RasterOp drawingContext::getRasterOp() const
{
    return host::RasterOp::CopyPen;
}

void drawingContext::setTransparentBackground(bool on)
{
    // While locked, the attribute setters, pushLayer and popLayer leave the state alone.
    // setCurrentLayer, setTransform and setThickLines do not test the lock.
    if (!mLocked) {
        mTransparentBackground = on;
    }
}

void drawingContext::setLineStyle(uint16_t style)
{
    if (mLocked) {
        return;
    }
    mLineStyle = style;
    mStyleByLayer = style == kByLayer;
}

void drawingContext::setLineWeight(uint16_t weight)
{
    if (mLocked) {
        return;
    }
    mLineWeight = weight;
    mWeightByLayer = weight == kByLayer;
}

void drawingContext::setColor(const rgbColor& colour)
{
    if (mLocked) {
        return;
    }
    mColor = rgbColor(colour.red, colour.green, colour.blue);
    mColorByLayer = colour.isDefault();
}

void drawingContext::setColorByLayer(bool on)
{
    if (!mLocked) {
        mColorByLayer = on;
    }
}

void drawingContext::setLineStyleByLayer(bool on)
{
    if (!mLocked) {
        mStyleByLayer = on;
    }
}

void drawingContext::setLineWeightByLayer(bool on)
{
    if (!mLocked) {
        // Only the flag changes. Turned off after setLineWeight(kByLayer), it makes getLineWeight
        // return kByLayer itself, which getDevicePenWidth counts as 0.
        mWeightByLayer = on;
    }
}

void drawingContext::setLayerName(const std::string& name)
{
    if (!mLocked) {
        mLayerName = name;
    }
}

void drawingContext::pushPen(uint16_t, const rgbColor&, uint16_t, bool) {}

LayerID drawingContext::getCurrentLayer() const
{
    return mLayerStack.empty() ? LayerID(0) : mLayerStack.back();
}

void drawingContext::setTransform(const devTrans& transform)
{
    *mTransform = transform;
    // The weight scale depends on the transform's device scale. With thick lines on and a plan,
    // this also clears the line weight, so a weight has to be set after the transform, not before.
    setThickLines(isThickLines());
}

std::shared_ptr<const Surface> drawingContext::getEditSurface() const
{
    reportDrawingCheck(kDrawingContextSource, 676, "false");
    return nullptr;
}

uint16_t drawingContext::getLineStyle() const
{
    return mStyleByLayer ? currentSpec().getLineStyle() : mLineStyle;
}

uint16_t drawingContext::getLineWeight() const
{
    return mWeightByLayer ? currentSpec().getLineWeight() : mLineWeight;
}

rgbColor drawingContext::getColor() const
{
    return mColorByLayer ? currentSpec().getColor() : mColor;
}

void drawingContext::setSingleColorMode(bool on)
{
    if (!mLocked) {
        mSingleColorMode = on;
    }
}

LayerID drawingContext::pushLayer(LayerID layer)
{
    if (!mLocked) {
        mLayerStack.push_back(layer);
    }
    return getCurrentLayer();
}

LayerID drawingContext::popLayer()
{
    // A lock taken between a push and its pop leaves the layer on the stack, and the destructor
    // reports it unless it is popped later.
    if (mLocked) {
        return getCurrentLayer();
    }
    if (mLayerStack.empty()) {
        reportInternalError(kDrawingContextSource, 570, kLayerStackEmpty);
        return 0;
    }
    // Returns the layer taken off, not the one now on top: with 3 and 7 pushed, the result is 7
    // and 3 becomes current.
    const LayerID popped = mLayerStack.back();
    mLayerStack.pop_back();
    return popped;
}

// --- View and plan ----------------------------------------------------------------

basePlan* drawingContext::getPlanPtr() const
{
    return mView != nullptr ? mView->getBasePlanPtr() : nullptr;
}

genPlanInfo* drawingContext::getViewGenInfo() const
{
    return mView != nullptr ? mView->getGenInfo() : nullptr;
}

genPlanInfo* drawingContext::getGenInfo() const
{
    return getViewGenInfo();
}

bool drawingContext::hasDisplayOption(int option) const
{
    const genPlanInfo* info = getViewGenInfo();
    return info != nullptr && info->hasDisplayOption(option);
}

void drawingContext::drawRichText(TextBox& box)
{
    RichTextRenderer::instance().draw(*this, box);
}

Location2 drawingContext::planToDevice(const Location2& point) const
{
    return mTransform->planToDevice(point);
}

Location2 drawingContext::deviceToPlan(const Location2& point) const
{
    return mTransform->deviceToPlan(point);
}

double drawingContext::toDeviceLength(double length) const
{
    return std::fabs(mTransform->getScaleX()) * length;
}

double drawingContext::toPlanLength(double length) const
{
    const double scale = mTransform->getDevScale();
    return scale != 0.0 ? length / scale : length;
}

double drawingContext::toDeviceAngle(double angle) const
{
    return angle + mTransform->getTransform().getRotation();
}

// --- Colours and widths -------------------------------------------------------------

bool drawingContext::isPlainScreen() const
{
    return !mColorOffView && !mPrinting && !isRecording() && !mMetafileExport;
}

rgbColor drawingContext::getBackgroundColor() const
{
    if (mPrinting || mColorOffView || mMetafileExport) {
        return rgbColor(255, 255, 255);
    }
    return mBackgroundColor;
}

rgbColor drawingContext::resolvePenColor(const rgbColor& colour) const
{
    rgbColor result(colour.red, colour.green, colour.blue);
    // On a black background black and white change places, so a black pen shows as white and a
    // white one turns black; other colours pass through. A metafile export reports a white
    // background and so is not swapped.
    if (getBackgroundColor() == rgbColor(0, 0, 0) && !mPrinting && !mColorOffView) {
        if (result == rgbColor(0, 0, 0)) {
            result = rgbColor(255, 255, 255);
        } else if (result == rgbColor(255, 255, 255)) {
            result = rgbColor(0, 0, 0);
        }
    }
    return result;
}

double drawingContext::getFontAngle() const
{
    return mFont.escapement * 0.1;
}

int16_t drawingContext::getDevicePenWidth(uint16_t weight) const
{
    // The order matters: by layer counts as 0, thin lines cap the weight at 1, unit pens then
    // force exactly 1, and only after that is it scaled. With thick lines, weight 20 at scale 0.25
    // gives 5.
    double w = weight == kByLayer ? 0.0 : double(weight);
    if (!isThickLines()) {
        w = std::min(w, 1.0);
    }
    if (hasDisplayOption(genPlanInfo::kOptionUnitPens)) {
        w = 1.0;
    }
    int16_t width = toShort(mWeightScale * w);
    if (isPlainScreen()) {
        const int32_t least = getPrefMgr().values().getInt(kPrefMinimumDisplayLineWeight);
        // The minimum applies to the plain screen only; a print or recording can get width 0.
        width = int16_t(std::max<int32_t>(width, least));
    }
    return width;
}

void drawingContext::recomputePatternScale()
{
    mPatternScale = mWeightScale;
    if (hasDisplayOption(genPlanInfo::kOptionUnitPens) && mWeightResolution > 0.0) {
        // Scale 0.5 at resolution 100 gives 0.5 * 3 = 1.5; at resolution 300 the scale stays as it
        // is.
        mPatternScale *= 300.0 / mWeightResolution;
    }
}

void drawingContext::setThickLines(bool on)
{
    mThickLines = on;
    basePlan* plan = getPlanPtr();
    // Turned off, or without a plan, only the flag changes; a scale worked out earlier stays in
    // force.
    if (plan == nullptr || !on) {
        return;
    }
    const PrintSettings& settings = plan->getPrintSettings();
    mWeightResolution = settings.lineWeightResolution;
    const double divisor = settings.printScale * settings.lineWeightResolution;
    if (divisor != 0.0) {
        // A device scale of 50 with print scale 2 and resolution 100 gives 50 / 200 = 0.25. A zero
        // divisor keeps the previous scale.
        mWeightScale = std::fabs(mTransform->getDevScale() / divisor);
    }
    recomputePatternScale();
    mLineWeight = 0;
}

void drawingContext::attachView(TovelView* view)
{
    // The view must not be null, as it is used at once. It and its transform are in place before
    // the check below, so when that throws, the context keeps them together with its former layer
    // group.
    mView = view;
    setTransform(view->getTransform());
    if (!(view->isWindowValid() && view->getBasePlanPtr() != nullptr)) {
        throwExpressionFailed("mViewBase->isWindowValid() && mViewBase->getBasePlanPtr() != NULL", kDrawingContextSource, 252);
    }
    mLayerGroup = &view->getLayerGroup();
    setThickLines(getPrefMgr().getFlag(kPrefThickLines));
}

bool drawingContext::isCircleHidden(const Location2& centre, double radius, const ContextRect& rect) const
{
    const Location2 c = planToDevice(centre);
    const double rx = radius * std::fabs(mTransform->getScaleX());
    const double ry = radius * std::fabs(mTransform->getScaleY());
    // The rectangle, in device units, is widened by the radius on each side; a centre beyond that
    // cannot reach it.
    const double left = std::min(rect.left, rect.right) - rx;
    const double right = std::max(rect.left, rect.right) + rx;
    const double top = std::min(rect.top, rect.bottom) - ry;
    const double bottom = std::max(rect.top, rect.bottom) + ry;
    if (c.x < left || c.x > right || c.y < top || c.y > bottom) {
        return true;
    }
    // The outline also misses the rectangle when all four corners lie within the circle. For a
    // square from 0 to 100 and a centre at 50, 50 the corners are about 70.7 away: radius 80 hides
    // the outline, radius 60 does not.
    const double corners[4][2] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    for (const auto& corner : corners) {
        if (std::hypot(corner[0] - c.x, corner[1] - c.y) > rx) {
            return false;
        }
    }
    return true;
}

std::vector<host::DevPoint> drawingContext::toDevicePoints(const std::vector<Location2>& points) const
{
    std::vector<host::DevPoint> out;
    if (points.size() < 2) {
        return out;
    }
    out.reserve(points.size());
    for (const Location2& p : points) {
        const Location2 d = planToDevice(p);
        out.push_back({toInt(d.x), toInt(d.y)});
    }
    return out;
}

bool drawingContext::isFillStyleValid(int16_t style) const
{
    if (style < 20) {
        return true;
    }
    const genPlanInfo* defaults = getViewGenInfo();
    // Styles from 20 on count through the view's file patterns: 20 needs one pattern, 22 needs
    // three.
    return defaults != nullptr && defaults->getFilePatternCount() >= style - 19;
}

double drawingContext::getPatternSpacing(double spacing, int16_t fillStyle, uint32_t flags) const
{
    if (mView == nullptr || mView->getDocument() == nullptr || (flags & 0x2u) != 0) {
        return spacing;
    }
    if (fillStyle >= 20) {
        const genPlanInfo* defaults = getViewGenInfo();
        if (defaults != nullptr && fillStyle - 20 < defaults->getFilePatternCount()) {
            const filePattern* entry = defaults->getFilePattern(fillStyle - 20);
            if (entry != nullptr && entry->getScale() != 0.0) {
                // Not below 1 / scale: scale 4 gives 0.25, so a spacing of 0.1 is raised to 0.25
                // and 0.5 stays.
                return std::max(spacing, 1.0 / entry->getScale());
            }
        }
    }
    // Also reached by a file style without a usable pattern; keeps the spacing above 0.
    return std::max(spacing, 0.00001);
}

host::DevPoint drawingContext::getCurrentPosition() const
{
    host::Device* device = getHDC();
    return device != nullptr ? device->currentPosition() : host::DevPoint{};
}

void drawingContext::setPixel(const Location2& point, const rgbColor& colour)
{
    if (host::Device* device = getHDC()) {
        const Location2 d = planToDevice(point);
        device->setPixel(toInt(d.x), toInt(d.y), toDeviceColor(colour));
    }
}

void drawingContext::fillRectColor(const ContextRect& rect, const rgbColor& colour)
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return;
    }
    device->setBackgroundColor(toDeviceColor(colour));
    // The rectangle is taken in device units and rounded outwards: 10.2 to 20.1 fills 10 to 21, so
    // partly covered pixels are included. Swapped sides are put in order first.
    const host::DevRect r{int32_t(std::floor(std::min(rect.left, rect.right))),
                          int32_t(std::floor(std::min(rect.top, rect.bottom))),
                          int32_t(std::ceil(std::max(rect.left, rect.right))),
                          int32_t(std::ceil(std::max(rect.top, rect.bottom)))};
    host::Brush brush(host::BrushStyle::Solid, toDeviceColor(colour));
    device->fillRect(r, brush);
}

int drawingContext::arcToPoints(const Location2& centre, double radius, double startDegrees, double endDegrees,
                                std::vector<Location2>* out)
{
    double sweep = endDegrees - startDegrees;
    // An arc across 0 degrees: 350 to 10 gives -340, then 20.
    if (sweep < 0.0) {
        sweep += 360.0;
    }
    // About 6 degrees a segment: a sweep of 90 gives 15, while one of 10 rounds to 2 and is raised
    // to 3.
    const int n = std::max(3, int(std::lround(sweep / 6.0)));
    const double step = sweep / n * M_PI / 180.0;
    const double a0 = startDegrees * M_PI / 180.0;
    Location2 previous(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
    // With out given, points are appended to what it holds and nothing is drawn.
    if (out != nullptr) {
        out->push_back(previous);
    }
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + step * i;
        const Location2 p(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        if (out != nullptr) {
            out->push_back(p);
        } else {
            drawLine(previous, p);
        }
        previous = p;
    }
    return n + 1;
}

rgbColor drawingContext::xorFeedbackColor(const rgbColor& colour)
{
    // Combined by XOR with white, the complement gives the colour back: 10 becomes 245, and 255 ^
    // 245 is 10.
    return rgbColor(uint8_t(255 - colour.red), uint8_t(255 - colour.green), uint8_t(255 - colour.blue));
}

void drawingContext::fillPolygonSolid(const std::vector<Location2>& points, const rgbColor& penColour,
                                      const rgbColor& fillColour)
{
    const bool feedback = getPrefMgr().getFlag(kPrefUseXorEditFeedback);
    brushSelector brush(*this, feedback ? xorFeedbackColor(fillColour) : fillColour);
    penSelector pen(*this, host::PenStyle::Solid, 0, feedback ? xorFeedbackColor(penColour) : penColour);
    drawPolygon(points);
}

// --- The held selection and the plan objects' pens ---------------------------------

void drawingContext::setHeldLayerSelector(layerSelector* selector)
{
    // A selector handed over outside the cache scope is reported but still held. Null only ends
    // the current one.
    if (selector != nullptr && !mLayerSelectCacheInScope) {
        reportDrawingCheck("ContextSelect", 809, "dcLayerSelectCacheInScope");
    }
    // The context owns the selector from here on. unique_ptr stores the new one before deleting
    // the old, whereas installPen ends the old one before building the new.
    mHeldSelector.reset(selector);
}

void drawingContext::discardHeldSelectorOutsideCache()
{
    if (!mLayerSelectCacheInScope) {
        mHeldSelector.reset();
    }
}

bool drawingContext::installPen(const PenValues& values)
{
    // The previous selection goes first, so that the new one restores what
    // was in force before both.
    mHeldSelector.reset();
    // Stays in force after the return, until another selection replaces it, it is discarded, or
    // the context is reset or destroyed. values.scale is not applied here.
    mHeldSelector = std::make_unique<layerSelector>(*this, values.layer, uint16_t(values.weight),
                                                    uint16_t(values.style), values.colour);
    return showsLineWeights();
}

std::optional<PenValues> drawingContext::getCurrentPen() const
{
    if (mLayerStack.empty()) {
        return std::nullopt;
    }
    PenValues values;
    values.layer = getCurrentLayer();
    // By-layer values are resolved here, so the result holds the layer's present weight, style and
    // colour and does not follow later changes to it.
    values.weight = getLineWeight();
    values.style = getLineStyle();
    values.colour = getColor();
    values.scale = getLineScale();
    return values;
}

// Unlike installPen's selection, this one belongs to the object and ends with it, not with the
// context.
drawingContext::PenSelector::PenSelector(drawingContext& context, const PenValues& values)
    : mCache(context), mSelector(context, values.layer, uint16_t(values.weight), uint16_t(values.style), values.colour)
{
}
