/*
 * Keeps a set of lights as its own copies, so neither the lights passed in nor those of a copied
 * owner are shared. The pointers from getLights are only lent and end when the lights are cleared,
 * replaced or destroyed. Both setLights forms finish by calling placeLights.
 */
#include "electrical/LightSourceOwner.h"

#include "view3d/plight.h"

LightSourceOwner::LightSourceOwner() = default;

LightSourceOwner::LightSourceOwner(const LightSourceOwner& other)
{
    for (const std::unique_ptr<plight>& light : other.mLights) {
        mLights.push_back(std::make_unique<plight>(*light));
    }
}

LightSourceOwner& LightSourceOwner::operator=(const LightSourceOwner& other)
{
    if (this != &other) {
        // The copies are complete before the old lights go, so an exception while copying leaves
        // this object unchanged.
        std::vector<std::unique_ptr<plight>> copies;
        for (const std::unique_ptr<plight>& light : other.mLights) {
            copies.push_back(std::make_unique<plight>(*light));
        }
        mLights = std::move(copies);
    }
    return *this;
}

LightSourceOwner::~LightSourceOwner() = default;

std::vector<plight*> LightSourceOwner::getLights() const
{
    std::vector<plight*> lights;
    lights.reserve(mLights.size());
    for (const std::unique_ptr<plight>& light : mLights) {
        lights.push_back(light.get());
    }
    return lights;
}

void LightSourceOwner::setLights(const std::vector<plight>& lights)
{
    clearLights();
    for (const plight& light : lights) {
        mLights.push_back(std::make_unique<plight>(light));
    }
    placeLights();
}

void LightSourceOwner::setLights(const std::vector<plight*>& lights)
{
    // The old lights are destroyed first, so the pointers must not come from this object's own
    // getLights. Null entries are skipped.
    clearLights();
    for (const plight* light : lights) {
        if (light != nullptr) {
            mLights.push_back(std::make_unique<plight>(*light));
        }
    }
    placeLights();
}

void LightSourceOwner::clearLights()
{
    mLights.clear();
}

void LightSourceOwner::appendLight(const plight& light)
{
    mLights.push_back(std::make_unique<plight>(light));
}
