/*
 * Resolves the layer an object is on and assigns a new one, both through its layer source, which
 * here is the object itself. A stored -55 is resolved to the type's layer only when read.
 */
#include "model/LayerObject.h"

#include <set>

#include "error/MessagingSystem.h"
#include "model/LayerOwner.h"

namespace {

constexpr long long kCannotStoreLayer = 314002641;

} // namespace

void LayerObject::getTypeLayerId(LayerID& id) const
{
    id = kDefaultCadLayer;
}

void LayerObject::addToLayerList(std::set<LayerID>& layers) const
{
    layers.insert(getEffectiveLayerId());
}

const LayerObject& LayerObject::getLayerSource() const
{
    return *this;
}

LayerObject& LayerObject::getMutableLayerSource()
{
    return *this;
}

void LayerObject::getLayerId(LayerID& id) const
{
    id = kTypeDefaultLayer;
}

void LayerObject::setLayerId(LayerID)
{
    // The id is dropped; the call only reports the error.
    reportInternalError("LayerObject.cpp", 31, kCannotStoreLayer);
}

LayerID LayerObject::getEffectiveLayerId() const
{
    const LayerObject& source = getLayerSource();
    LayerID id;
    source.getLayerId(id);
    // The source, not this object, supplies the type's layer: here -55 becomes 0.
    if (id == kTypeDefaultLayer) {
        source.getTypeLayerId(id);
    }
    return id;
}

void LayerObject::assignLayerId(LayerID id)
{
    LayerID typeLayer;
    getTypeLayerId(typeLayer);
    assignLayerId(id, typeLayer);
}

void LayerObject::assignLayerId(LayerID id, LayerID typeLayer)
{
    // With type layer 0, assigning 0 stores -55, while 40 is stored as it stands.
    getMutableLayerSource().setLayerId(id == typeLayer ? LayerID(kTypeDefaultLayer) : id);
}

void LayerObject::showLayersIn(LayerOwner& owner) const
{
    // The set makes each layer be switched on once, in ascending order.
    std::set<LayerID> layers;
    addToLayerList(layers);
    for (const LayerID id : layers) {
        owner.setLayerDisplayed(id, true);
    }
}
