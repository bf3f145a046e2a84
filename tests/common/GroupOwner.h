#pragma once
// Layer owners for tests: the owner of a document's main group alone, and one
// with a layer group of its own whose current set is "Default Set".
#include <memory>

#include "model/LayerOwner.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"

namespace testing_support {

// The owner of a document's main group, which is also its layer group.
class MainGroupOwner : public LayerOwner {
public:
    explicit MainGroupOwner(bool withDefaultSet = true) : mMain(this, withDefaultSet) {}

    const layerGroup& getLayerGroupConst() const override { return mMain; }
    layerGroup& getLayerGroup() override { return mMain; }
    const MainLayerGroup& getMainLayerGroupConst() const override { return mMain; }
    MainLayerGroup& getMainLayerGroup() override { return mMain; }

    MainLayerGroup mMain;
};

// A main group and a layer group of its own over the default set.
class GroupOwner : public LayerOwner {
public:
    GroupOwner() : mMain(this, true), mGroup(this) { mGroup.setCurrentSet("Default Set"); }

    const MainLayerGroup& getMainLayerGroupConst() const override { return mMain; }
    MainLayerGroup& getMainLayerGroup() override { return mMain; }
    const layerGroup& getLayerGroupConst() const override { return mGroup; }
    layerGroup& getLayerGroup() override { return mGroup; }

    // A layer of the current set.
    std::shared_ptr<layerSpec> layer(LayerID id) { return mGroup.getLayerSet()->getLayer(id); }

    MainLayerGroup mMain;
    layerGroup mGroup;
};

} // namespace testing_support
