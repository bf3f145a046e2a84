#pragma once
// The base of the 2D drawing targets, so far its part as a layer owner: a
// context shows objects through the layer group its builder gives it.
#include "model/LayerOwner.h"

class drawingContext : public LayerOwner {
public:
    drawingContext() = default;
    explicit drawingContext(layerGroup* group) : mLayerGroup(group) {}
    drawingContext(const drawingContext&) = delete;
    drawingContext& operator=(const drawingContext&) = delete;
    ~drawingContext() override = default;

    void setLayerGroup(layerGroup* group) { mLayerGroup = group; }

    // The builder's group; a context built without one takes the static
    // default main group on the first request and keeps it.
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

private:
    mutable layerGroup* mLayerGroup = nullptr;
};
