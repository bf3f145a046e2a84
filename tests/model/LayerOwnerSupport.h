#pragma once
// A layer owner for tests: a main group of its own and a layer group whose
// current set is "Default Set".
#include "model/LayerOwner.h"
#include "model/layerGroup.h"

namespace model_test {

class GroupOwner : public LayerOwner {
public:
    GroupOwner() : mMain(this, true), mGroup(this) { mGroup.setCurrentSet("Default Set"); }

    const MainLayerGroup& getMainLayerGroupConst() const override { return mMain; }
    MainLayerGroup& getMainLayerGroup() override { return mMain; }
    const layerGroup& getLayerGroupConst() const override { return mGroup; }
    layerGroup& getLayerGroup() override { return mGroup; }

    MainLayerGroup mMain;
    layerGroup mGroup;
};

} // namespace model_test
