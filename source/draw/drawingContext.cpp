#include "draw/drawingContext.h"

#include "model/layerGroup.h"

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
