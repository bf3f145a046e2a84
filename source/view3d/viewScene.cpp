#include "view3d/viewScene.h"

#include <utility>

#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "view3d/camera.h"

void viewScene::collectFloors()
{
    mCollectedFloors.clear();
    if (mDocument == nullptr) {
        return;
    }
    if (showsWholeBuilding()) {
        for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
            if (mDocument->getFloorPlan(floor) != nullptr) {
                mCollectedFloors.push_back(static_cast<int16_t>(floor));
            }
        }
    } else if (mDocument->getFloorPlan(mFloorNumber) != nullptr) {
        mCollectedFloors.push_back(mFloorNumber);
    }
}

void viewScene::followFloor()
{
    if (mViewType == 4 || mViewType == 5 || mViewType == 6 || mCamera == nullptr) {
        return;
    }
    if (mDocument != nullptr) {
        mCameraPlan = mDocument->getFloorPlan(mFloorNumber);
    }
    rebuild();
}

// --- The scene of a 3D window opened from a sheet -----------------------------------------

viewScene::~viewScene()
{
    if (mOwnedCamera != nullptr && mCamera == mOwnedCamera.get()) {
        mCamera = nullptr;
    }
    // The CAD plan that mirrors the scene's view lets go of it: a saved one
    // keeps the scene's display options and builds its camera, an unsaved
    // one goes.
    if (cadPlan* mirror = std::exchange(mCadPlan, nullptr); mirror != nullptr && mirror->getLinkedView() != nullptr) {
        const bool saved = mirror->isSaved();
        mirror->viewClosed();
        if (saved) {
            mirror->setDisplayOptions(mDisplayOptions);
        }
    }
}

bool viewScene::hasDisplayOption(int n) const
{
    if (n < 0 || n >= 128) {
        return false;
    }
    return (mDisplayOptions[static_cast<size_t>(n / 32)] >> (n % 32) & 1u) != 0;
}

void viewScene::setDisplayOption(int n, bool on)
{
    if (n < 0 || n >= 128) {
        return;
    }
    uint32_t& word = mDisplayOptions[static_cast<size_t>(n / 32)];
    const uint32_t bit = 1u << (n % 32);
    word = on ? word | bit : word & ~bit;
}

void viewScene::CameraDeleter::operator()(camera* owned) const
{
    delete owned;
}

void viewScene::adoptCamera(std::unique_ptr<camera> own)
{
    mOwnedCamera.reset(own.release());
    mCamera = mOwnedCamera.get();
}

camera* viewScene::releaseOwnedCamera()
{
    return mOwnedCamera.release();
}
