#pragma once
// The layer of a plan object or record: which layer it lies on, and changing
// it. An object that keeps the id -55 follows the default layer of its type.
#include <set>

#include "model/LayerID.h"

class LayerOwner;

class LayerObject {
public:
    // The default layer of this object's type.
    virtual void getTypeLayerId(LayerID& id) const;
    // Adds the layers the object lies on.
    virtual void addToLayerList(std::set<LayerID>& layers) const;
    // The object that holds this object's layer: itself, unless another
    // object (a symbol's master) decides it.
    virtual const LayerObject& getLayerSource() const;
    virtual LayerObject& getMutableLayerSource();
    virtual ~LayerObject() = default;
    // The stored id; -55 unless the class stores one.
    virtual void getLayerId(LayerID& id) const;
    // Stores the id. Classes that keep no layer report an internal error and
    // store nothing.
    virtual void setLayerId(LayerID id);

    // The layer the object is drawn on: the stored id of its layer source, or
    // that source's type default when the stored id is -55.
    LayerID getEffectiveLayerId() const;
    // Stores the id through the layer source; the type's default layer is
    // stored as -55, so that the object keeps following its type's default.
    void assignLayerId(LayerID id);
    // assignLayerId for a caller that already knows the type's default layer
    // that the object answers (getTypeLayerId).
    void assignLayerId(LayerID id, LayerID typeLayer);
    // Shows every layer the object lies on in the owner's current set.
    void showLayersIn(LayerOwner& owner) const;
};
