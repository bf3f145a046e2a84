/*
 * Resolves each question about a layer through one chain: the owner's layer group names the
 * current set, the set answers the spec of the id, and the spec answers whether it is displayed or
 * locked. The steps are virtual calls, so a subclass that overrides the group or the set also
 * redirects the lookups built on them.
 */
#include "model/LayerOwner.h"

#include <set>

#include "model/layerGroup.h"
#include "model/layerSet.h"

const MainLayerGroup& LayerOwner::getMainLayerGroupConst() const
{
    return staticDefaultMainGroup();
}

MainLayerGroup& LayerOwner::getMainLayerGroup()
{
    return staticDefaultMainGroup();
}

std::shared_ptr<const layerSet> LayerOwner::getLayerSetConst() const
{
    return getLayerGroupConst().getLayerSetConst();
}

std::shared_ptr<layerSet> LayerOwner::getLayerSet()
{
    return getLayerGroup().getLayerSet();
}

std::shared_ptr<const layerSpec> LayerOwner::getLayerSpecConst(LayerID id) const
{
    return getLayerSetConst()->getLayerConst(id);
}

std::shared_ptr<layerSpec> LayerOwner::getLayerSpec(LayerID id)
{
    return getLayerSet()->getLayer(id);
}

void LayerOwner::collectUsedLayers(std::set<LayerID>&, std::set<LayerID>&) const {}

const std::string& LayerOwner::getOwnerName() const
{
    static const std::string none;
    return none;
}

bool LayerOwner::mayCorrectSetName() const
{
    return true;
}

bool LayerOwner::isLayerDisplayed(LayerID id) const
{
    return getLayerSpecConst(id)->isDisplayed();
}

bool LayerOwner::isLayerLocked(LayerID id) const
{
    return getLayerSpecConst(id)->isLocked();
}

bool LayerOwner::isLayerEditable(LayerID id) const
{
    return isLayerDisplayed(id) && !isLayerLocked(id);
}

// The old state has to be read before the write, since both go to the same spec.
bool LayerOwner::setLayerDisplayed(LayerID id, bool displayed)
{
    const std::shared_ptr<layerSpec> spec = getLayerSpec(id);
    const bool before = spec->isDisplayed();
    spec->setDisplayed(displayed);
    return before;
}
