#include "draw/drawingContext.h"

#include "foundation/devTrans.h"
#include "model/layerGroup.h"
#include "model/layerSpec.h"

drawingContext::drawingContext() : mTransform(std::make_unique<devTrans>()) {}

drawingContext::drawingContext(layerGroup* group) : mLayerGroup(group), mTransform(std::make_unique<devTrans>()) {}

drawingContext::~drawingContext() = default;

void drawingContext::setTransform(const devTrans& transform)
{
    *mTransform = transform;
}

drawingContext::transformSelector::transformSelector(drawingContext& context)
    : mContext(context), mSaved(std::make_unique<devTrans>(context.getTransform()))
{
}

drawingContext::transformSelector::~transformSelector()
{
    mContext.setTransform(*mSaved);
}

void drawingContext::drawSegment(const Location2&, const Location2&) {}

void drawingContext::drawLine(const Location2& p1, const Location2& p2)
{
    drawSegment(p1, p2);
}

void drawingContext::drawArc(const Location2&, double, const Location2&, const Location2&, bool) {}

void drawingContext::fillPolygon(const std::vector<Location2>&, int16_t, double, double, const rgbColor&, double,
                                 double, uint8_t)
{
}

void drawingContext::fillPolygonSolid(const std::vector<Location2>&, const rgbColor&, const rgbColor&) {}

const layerGroup& drawingContext::getLayerGroupConst() const
{
    if (!mLayerGroup) {
        mLayerGroup = &staticDefaultMainGroup();
    }
    return *mLayerGroup;
}

layerGroup& drawingContext::getLayerGroup()
{
    if (!mLayerGroup) {
        mLayerGroup = &staticDefaultMainGroup();
    }
    return *mLayerGroup;
}

bool drawingContext::installPen(const PenValues& values)
{
    mPenObject = values;
    mHasPenObject = true;
    return mShowsLineWeights;
}

void drawingContext::selectPen(const PenValues& values)
{
    mSelectedPens.push_back(values);
}

void drawingContext::restorePen()
{
    if (!mSelectedPens.empty()) {
        mSelectedPens.pop_back();
    }
}

void drawingContext::selectLayerPen(LayerID layer)
{
    LineSettings layerOnly;
    layerOnly.layer = layer;
    selectPen(resolvePenValues(layerOnly, *getLayerSpecConst(layer), mLineScale));
}

const PenValues* drawingContext::getCurrentPen() const
{
    if (!mSelectedPens.empty()) {
        return &mSelectedPens.back();
    }
    return mHasPenObject ? &mPenObject : nullptr;
}
