#pragma once
// Everything that shows objects through a layer set: documents, plans,
// details, scenes, views, drawing contexts and the layer groups themselves.
// An owner answers its layer group, its current set and the layer spec of a layer id,
// and from them whether a layer is shown, locked or editable.
#include <memory>
#include <set>
#include <string>

#include "model/LayerID.h"

class layerGroup;
class MainLayerGroup;
class layerSet;
class layerSpec;

class LayerOwner {
public:
    virtual ~LayerOwner() = default;

    // The group that registers every layer set of the owner's document;
    // the static default main group unless the owner has one.
    virtual const MainLayerGroup& getMainLayerGroupConst() const;
    virtual MainLayerGroup& getMainLayerGroup();
    // The group that names the owner's current set.
    virtual const layerGroup& getLayerGroupConst() const = 0;
    virtual layerGroup& getLayerGroup() = 0;
    // The current set: the layer group's. Never null.
    virtual std::shared_ptr<const layerSet> getLayerSetConst() const;
    virtual std::shared_ptr<layerSet> getLayerSet();
    // The layer spec of an id in the current set. Never null.
    virtual std::shared_ptr<const layerSpec> getLayerSpecConst(LayerID id) const;
    virtual std::shared_ptr<layerSpec> getLayerSpec(LayerID id);
    // Fills the layers the owner's objects lie on (first) and the layers its
    // defaults name (second).
    virtual void collectUsedLayers(std::set<LayerID>& byObjects, std::set<LayerID>& otherwise) const;
    // The name that tells sets of different owners apart.
    virtual const std::string& getOwnerName() const;
    // Whether an unknown current set name may be repaired before writing.
    virtual bool mayCorrectSetName() const;

    bool isLayerDisplayed(LayerID id) const;
    bool isLayerLocked(LayerID id) const;
    // Displayed and not locked.
    bool isLayerEditable(LayerID id) const;
    // Sets the displayed bit of the layer in the current set; answers the
    // effective display state from before the change.
    bool setLayerDisplayed(LayerID id, bool displayed);
};
