#include "view3d/viewScene.h"

#include "document/Document.h"
#include "document/plan.h"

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
