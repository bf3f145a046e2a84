// The scoped selectors of the drawing contexts: device objects, clips, layer
// attributes and drawing modes, each put back by its destructor.
#include <algorithm>
#include <cmath>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "error/VixException.h"
#include "foundation/VixUtil.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "model/layerGroup.h"
#include "model/layerSpec.h"

namespace {

constexpr const char* kContextSelectSource = "ContextSelect";

// The face of the "Text Font" preference, or the program's plain face.
std::string preferredTextFace()
{
    // The preference is a byte buffer: the face ends at the first NUL, or at the buffer's end when
    // there is none.
    const std::vector<uint8_t>& bytes = getPrefMgr().values().buffer(kPrefTextFont);
    std::string face(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
    return face.empty() ? std::string("DejaVu Sans") : face;
}

} // namespace

// The descriptor is the caller's and is changed when the first attempt fails, so afterwards it
// names the face that was last tried. The second attempt can fail too, so the result may still be
// null.
host::Font* createFontWithFallback(host::FontDesc& desc)
{
    host::Font* font = host::createFont(desc);
    if (font == nullptr) {
        desc.setFace(preferredTextFace());
        font = host::createFont(desc);
    }
    return font;
}

// --- Device objects ------------------------------------------------------------

drawingContext::GDISelector::GDISelector(drawingContext& context, host::DeviceObject* object) : mContext(context)
{
    // Without a device or an object nothing is selected, and the destructor acts only on a
    // non-null previous object.
    if (host::Device* device = mContext.getHDC(); device != nullptr && object != nullptr) {
        mPrevious = device->select(object);
    }
}

drawingContext::GDISelector::~GDISelector()
{
    if (host::Device* device = mContext.getHDC(); device != nullptr && mPrevious != nullptr) {
        device->select(mPrevious);
    }
}

drawingContext::penSelector::penSelector(drawingContext& context, host::PenStyle style, int32_t width,
                                         const rgbColor& colour)
    : mPen(host::createPen(style, width, toDeviceColor(colour)))
{
    mSelector = std::make_unique<GDISelector>(context, mPen);
}

drawingContext::penSelector::~penSelector()
{
    // The device must let go of the pen before it is deleted. Left to member destruction, the
    // selector would go only after this body, with the pen already deleted. The brush and font
    // selectors keep the same order.
    mSelector.reset();
    host::deleteObject(mPen);
}

drawingContext::brushSelector::brushSelector(drawingContext& context, const rgbColor& colour)
    : mBrush(host::createSolidBrush(toDeviceColor(colour)))
{
    mSelector = std::make_unique<GDISelector>(context, mBrush);
}

drawingContext::brushSelector::~brushSelector()
{
    mSelector.reset();
    host::deleteObject(mBrush);
}

drawingContext::fontSelector::fontSelector(drawingContext& context, const host::FontDesc& font)
    : mContext(context), mSaved(context.getFont())
{
    // A copy is needed because the fallback may change the face; the context then records the
    // descriptor the font was really made from.
    host::FontDesc used = font;
    mFont = createFontWithFallback(used);
    mContext.setFont(used);
    mSelector = std::make_unique<GDISelector>(context, mFont);
}

drawingContext::fontSelector::~fontSelector()
{
    mSelector.reset();
    host::deleteObject(mFont);
    mContext.setFont(mSaved);
}

// --- Clips -----------------------------------------------------------------------

drawingContext::clipRegionSelector::clipRegionSelector(drawingContext& context)
    : mContext(&context), mSavedVisible(context.getVisibleRect())
{
}

// Narrows both the context's visible rectangle and the device's clip to a polygon given in plan
// coordinates. The visible rectangle is saved first, in the initializer list, so the destructor
// can put it back even when there is no device.
drawingContext::clipRegionSelector::clipRegionSelector(drawingContext& context, const std::vector<Location2>& points)
    : mContext(&context), mSavedVisible(context.getVisibleRect())
{
    if (points.size() <= 2) {
        reportDrawingCheck(kContextSelectSource, 207, "pntsLog.size() > 2");
    }
    std::vector<host::DevPoint> device;
    // Starts inside out, so the first point sets all four sides.
    ContextRect bounds{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const Location2& p : points) {
        const Location2 d = context.planToDevice(p);
        bounds.left = std::min(bounds.left, d.x);
        bounds.top = std::min(bounds.top, d.y);
        bounds.right = std::max(bounds.right, d.x);
        bounds.bottom = std::max(bounds.bottom, d.y);
        device.push_back({toInt(d.x), toInt(d.y)});
    }
    // With no points the bounds are still inside out and must not become the visible rectangle.
    if (!points.empty()) {
        context.setVisibleRect(bounds);
    }
    host::Device* dc = context.getHDC();
    if (dc == nullptr) {
        return;
    }
    dc->logicalToDevice(device.data(), int(device.size()));
    // The region takes the polygon's right and bottom edges in.
    int32_t maxX = INT32_MIN;
    int32_t maxY = INT32_MIN;
    for (const host::DevPoint& p : device) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Only points on the greatest x or y move. A box from (10, 5) to (20, 15) becomes (10, 5) to
    // (21, 16), while the left and top edges stay.
    for (host::DevPoint& p : device) {
        if (p.x == maxX) {
            ++p.x;
        }
        if (p.y == maxY) {
            ++p.y;
        }
    }
    mRegion = host::createPolygonRegion(device.data(), int(device.size()));
    host::Region existing;
    // A clip already in force is intersected with the polygon, so a nested clip can only narrow
    // the area.
    if (dc->getClipRegion(existing) == 1) {
        host::combineRegionsAnd(*mRegion, *mRegion, existing);
    }
    // The state is saved before the new region is selected, so restoring it brings the former clip
    // back.
    mSavedDC = dc->save();
    dc->selectClipRegion(mRegion);
}

drawingContext::clipRegionSelector::~clipRegionSelector()
{
    if (mContext == nullptr) {
        reportDrawingCheck(kContextSelectSource, 254, "mContext != NULL");
        return;
    }
    // A zero mSavedDC means there is no saved state to restore. The restore comes before the
    // region is deleted, so the device is back on its former clip by then.
    if (host::Device* dc = mContext->getHDC(); dc != nullptr && mSavedDC != 0) {
        dc->restore(mSavedDC);
    }
    host::deleteObject(mRegion);
    mContext->setVisibleRect(mSavedVisible);
}

// The base constructor saves the visible rectangle before it is replaced here, and the base
// destructor undoes everything this one sets up. The device clip is set to the rectangle itself,
// without the intersection that the polygon form makes.
drawingContext::clipRectSelector::clipRectSelector(drawingContext& context, const ContextRect& rect)
    : clipRegionSelector(context)
{
    context.setVisibleRect(rect);
    host::Device* dc = context.getHDC();
    if (dc == nullptr) {
        return;
    }
    mSavedDC = dc->save();
    host::DevPoint corners[2] = {{toInt(rect.left), toInt(rect.top)}, {toInt(rect.right), toInt(rect.bottom)}};
    dc->logicalToDevice(corners, 2);
    // The mapping to device units may flip an axis, so the corners are sorted again.
    mRegion = host::createRectRegion(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
    dc->selectClipRegion(mRegion);
}

// --- Layer selection -----------------------------------------------------------------

drawingContext::layerSelector::layerSelector(drawingContext& context, LayerID layer) : mContext(context)
{
    // kByLayer and the default colour ask for the layer's own weight, style and colour.
    select(layer, kByLayer, kByLayer, rgbDefaultColor(), nullptr);
}

drawingContext::layerSelector::layerSelector(drawingContext& context, LayerID layer, uint16_t weight,
                                             uint16_t style, const rgbColor& colour)
    : mContext(context)
{
    select(layer, weight, style, colour, nullptr);
}

drawingContext::layerSelector::layerSelector(drawingContext& context, LayerID layer, uint16_t weight,
                                             uint16_t style, const rgbColor& colour, const std::string& layerName)
    : mContext(context)
{
    select(layer, weight, style, colour, &layerName);
}

drawingContext::layerSelector::layerSelector(drawingContext& context, LayerID layer, const rgbColor& colour)
    : mContext(context)
{
    select(layer, kByLayer, kByLayer, colour, nullptr);
}

// Shared by the four constructors: saves the attributes in force, makes the layer current, settles
// colour, weight and style, and pushes a matching pen. A null name means the caller gave none,
// which is not the same as an empty one.
void drawingContext::layerSelector::select(LayerID layer, uint16_t weight, uint16_t style, const rgbColor& colour,
                                           const std::string* name)
{
    drawingContext& dc = mContext;
    // A held selector's destructor puts older attributes back and pops its layer and pen, so it
    // has to go before this one saves or pushes its own.
    dc.discardHeldSelectorOutsideCache();
    mSavedWeight = dc.getLineWeight();
    mSavedStyle = dc.getLineStyle();
    mSavedColor = dc.getColor();
    mSavedName = dc.getLayerName();
    // When the same layer and attributes are already in force nothing is pushed, and mUnchanged
    // tells the destructor to restore nothing. A given name rules this shortcut out.
    if (dc.getLayerDepth() != 0 && dc.getCurrentLayer() == layer && weight == mSavedWeight &&
        style == mSavedStyle && colour == mSavedColor && name == nullptr) {
        mUnchanged = true;
        return;
    }
    dc.pushLayer(layer);
    const std::shared_ptr<const layerSpec> spec = dc.getLayerSpecConst(layer);
    // In these modes the layer's values are written out as explicit attributes instead of being
    // marked by layer.
    const bool explicitly = dc.isReferencedPlanMode() || dc.resolvesLayerAttributes();
    const bool byLayer = !explicitly && name == nullptr;
    const std::string layerName = name != nullptr ? *name : std::string();
    dc.setCurrentLayer(*spec, layerName);
    dc.setLayerName(layerName);

    if (byLayer && (colour.isDefault() || colour == spec->getColor())) {
        dc.setColorByLayer(true);
    } else if (explicitly && colour.isDefault()) {
        dc.setColor(spec->getColor());
    } else {
        dc.setColor(colour);
    }
    // On a layer of weight 25, a request for kByLayer or 25 is marked by layer, while 50 is set as
    // 50. In the explicit modes kByLayer is set as 25. Colour and style follow the same pattern.
    if (byLayer && (weight == kByLayer || weight == spec->getLineWeight())) {
        dc.setLineWeightByLayer(true);
    } else {
        dc.setLineWeight(explicitly && weight == kByLayer ? spec->getLineWeight() : weight);
    }
    if (byLayer && (style == kByLayer || style == spec->getLineStyle())) {
        dc.setLineStyleByLayer(true);
    } else {
        dc.setLineStyle(explicitly && style == kByLayer ? spec->getLineStyle() : style);
    }

    // The pen colour is worked out apart from the context's colour: single colour mode replaces it
    // with the moving colour, and output without colour then turns it grey or black. The context
    // keeps the colour set above.
    rgbColor pen = dc.isSingleColorMode() ? WindUtilState::getMovingColor() : dc.getColor();
    if (!dc.isPrintInColor()) {
        if (dc.isColorOffGrayscale()) {
            pen.toGrey();
        } else {
            pen.toBlackUnlessWhite();
        }
    }
    dc.pushPen(dc.getLineStyle(), pen, dc.getLineWeight(), false);
    mPenPushed = true;
}

drawingContext::layerSelector::~layerSelector()
{
    drawingContext& dc = mContext;
    // A held selector left over from inside this one's lifetime must unwind before the pops below,
    // to keep the stacks in order. This selector is excepted, since its destruction is already
    // under way.
    if (!dc.isLayerSelectCacheInScope() && dc.getHeldLayerSelector() != nullptr &&
        dc.getHeldLayerSelector() != this) {
        dc.mHeldSelector.reset();
    }
    if (mUnchanged) {
        return;
    }
    // The layer is popped first because the last line asks for the current layer, which by then
    // has to be the outer one.
    dc.popLayer();
    if (mPenPushed) {
        dc.popPen();
    }
    dc.setLineStyle(mSavedStyle);
    dc.setColor(mSavedColor);
    dc.setLineWeight(mSavedWeight);
    dc.setLayerName(mSavedName);
    dc.setCurrentLayer(*dc.getLayerSpecConst(dc.getCurrentLayer()), mSavedName);
}

// --- Scopes ----------------------------------------------------------------------------

drawingContext::singleColorScope::singleColorScope(drawingContext& context, bool xorMode)
    : mContext(context), mSaved(context.isSingleColorMode())
{
    mContext.setSingleColorMode(true);
    // The held selector must go before the pen is pushed, so that its own pop does not take this
    // scope's pen. Layer selectors made inside the scope see the mode and use the moving colour
    // too.
    mContext.discardHeldSelectorOutsideCache();
    mContext.pushPen(WindUtilState::getMovingLineStyle(), WindUtilState::getMovingColor(), mContext.getLineWeight(),
                     xorMode);
}

drawingContext::singleColorScope::~singleColorScope()
{
    mContext.popPen();
    mContext.setSingleColorMode(mSaved);
}

drawingContext::attributeLockScope::attributeLockScope(drawingContext& context)
    : mSaved(context.isLocked()), mContext(context)
{
    // Dropped before the lock changes, here and in the destructor, so that a held selector's
    // restoring of attributes falls under the lock state it was made in.
    mContext.discardHeldSelectorOutsideCache();
    mContext.setLocked(true);
}

drawingContext::attributeLockScope::~attributeLockScope()
{
    mContext.discardHeldSelectorOutsideCache();
    mContext.setLocked(mSaved);
}

// While the flag is on, a layer selector's destructor leaves the held selector alone. The former
// flag is saved, so the end of an inner scope does not switch off an outer one.
drawingContext::layerSelectCacheScope::layerSelectCacheScope(drawingContext& context)
    : mContext(context), mSaved(context.mLayerSelectCacheInScope)
{
    mContext.mLayerSelectCacheInScope = true;
}

drawingContext::layerSelectCacheScope::~layerSelectCacheScope()
{
    mContext.mLayerSelectCacheInScope = mSaved;
}

drawingContext::referencedPlanScope::referencedPlanScope(drawingContext& context, basePlan* plan)
    : mContext(context), mView(context.getViewPtr())
{
    // Without a plan or a view the scope stays inactive and its destructor does nothing.
    if (plan == nullptr || mView == nullptr) {
        return;
    }
    Document* document = mView->getDocument();
    if (document == nullptr) {
        // The view's document is a checked pointer: null is the null-pointer error.
        throw VixException(kContextSelectSource, __LINE__, kVixNullPointer, "getDocPtr()");
    }
    // The throw above comes before any change, which matters because a constructor that throws
    // never gets its destructor run.
    mActive = true;
    mGroup = &context.getLayerGroup();
    mSavedSetName = mGroup->getCurrentSetName();
    mGroup->setCurrentSet(document->getLayerSetPresetName(6));
    mSavedPlan = mView->getBasePlanPtr();
    mView->setBasePlanPtr(plan);
    mSavedViewFlag = mView->getReferenceFlag();
    mView->setReferenceFlag(false);
    mSavedReferencedFlag = context.isReferencedPlanMode();
    // From here on layer selectors write out the layer's attributes explicitly, using the layer
    // set chosen above.
    context.setReferencedPlanMode(true);
    // The fill suppression in force is put back at the end, whatever the
    // options make of it here.
    mSavedSuppressFills = context.suppressFills();
    const genPlanInfo* info = document->getGenInfo();
    // A document without plan info counts as having the option off. Suppression is only ever
    // switched on here, so one already in force stays.
    if (info == nullptr || !info->hasDisplayOption(genPlanInfo::kOptionReferencedFills)) {
        context.setSuppressFills(true);
    }
    mSavedRop = context.getRasterOp();
    // On a plain screen the lines are combined with what is already there, unless the option asks
    // for plain drawing.
    if (context.isPlainScreen() &&
        (info == nullptr || !info->hasDisplayOption(genPlanInfo::kOptionReferencedPlainRaster))) {
        context.setRasterOp(host::RasterOp::NotXorPen);
    }
}

drawingContext::referencedPlanScope::~referencedPlanScope()
{
    if (!mActive) {
        return;
    }
    // Undoes the constructor's changes roughly backwards, ending with the plan and the layer set.
    mContext.setRasterOp(mSavedRop);
    mContext.setReferencedPlanMode(mSavedReferencedFlag);
    mContext.setSuppressFills(mSavedSuppressFills);
    mView->setReferenceFlag(mSavedViewFlag);
    mView->setBasePlanPtr(mSavedPlan);
    mGroup->setCurrentSet(mSavedSetName);
}

// Changes nothing itself: the caller may alter the transform freely, and the saved copy is put
// back at the end.
drawingContext::transformSelector::transformSelector(drawingContext& context)
    : mContext(context), mSaved(std::make_unique<devTrans>(context.getTransform()))
{
}

drawingContext::transformSelector::transformSelector(drawingContext& context, const devTrans& transform)
    : mContext(context), mSaved(std::make_unique<devTrans>(context.getTransform()))
{
    mContext.setTransform(transform);
}

drawingContext::transformSelector::~transformSelector()
{
    mContext.setTransform(*mSaved);
}

drawingContext::flatDrawingScope::flatDrawingScope(drawingContext& context, bool flat)
    : mContext(context), mSaved(context.isFlatDrawing())
{
    mContext.setFlatDrawing(flat);
}
