// Upgrades of layer sets read from older file versions: predefined layers
// were added over time, each set up from the layer it was modelled on.
#include "model/layerSet.h"

// Version 0 stands for a new default set, which takes every step. Names read
// from old files are not cleaned here, and sets of versions other than 0 do
// not yet get the later upgrades of their 3D display bits.
void layerSet::upgradeAttributes(int32_t version)
{
    const auto copy = [this](int32_t target, int32_t source) {
        getLayer(target)->copyAttributes(*getLayer(source));
    };

    if (version < 626) {
        auto moldings = getLayer(19);
        moldings->reset();
        moldings->setColor(rgbColor(128, 64, 0));
    }
    if (version < 628) {
        for (int32_t id = 26; id <= 30; ++id) {
            getLayer(id)->reset();
        }
        getLayer(26)->setColorFromIndex(2);
        getLayer(27)->setColorFromIndex(2);
        getLayer(28)->setColorFromIndex(2);
        getLayer(28)->setLineStyle(3);
        getLayer(29)->setColorFromIndex(7);
        getLayer(30)->setColorFromIndex(2);
    }
    if (version <= 820) {
        for (const int32_t id : {31, 32}) {
            copy(id, 3);
            auto spec = getLayer(id);
            spec->setDefaultName();
            spec->setDisplayed(false);
            spec->setDisplayed3D(true);
        }
    }
    if (version < 1015) {
        copy(-61, 3);
        getLayer(-61)->setDisplayed3D(true);
    }
    if (version < 1024) {
        getLayer(17)->setDisplayed(false);
        getLayer(18)->setDisplayed(true);
    }
    if (version <= 1050) {
        copy(-65, -24);
    }
    if (version <= 1080) {
        copy(-66, 19);
        getLayer(-66)->setDisplayed(false);
        getLayer(-66)->setLocked(true);
    }
    if (version < 1402) {
        copy(-76, -7);
    }
    if (version < 1429) {
        for (int32_t id = -77; id >= -84; --id) {
            copy(id, -20);
        }
    }
    if (version < 1469) {
        getLayer(-84)->setDisplayed(false);
    }
}

void layerSet::upgradeCabinetLayers()
{
    const auto copy = [this](int32_t target, int32_t source) {
        getLayer(target)->copyAttributes(*getLayer(source));
    };
    copy(-34, -6);
    copy(-35, -6);
    copy(-41, -6);
    copy(-36, -12);
    auto wall = getLayer(-34);
    if (wall->getLineStyle() == 0) {
        wall->setLineStyle(1);
    }
}
