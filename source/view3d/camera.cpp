#include "view3d/camera.h"

#include "shell/TovelView.h"
#include "document/cadPlan.h"

void camera::releaseFromCadPlan(cadPlan& mirror)
{
    if (mCadPlan != &mirror) {
        return;
    }
    mCadPlan = nullptr;
    if (mOwnerPlan == nullptr && mViewSlot < 0) {
        if (mirror.getCameraObject() == this) {
            mirror.setCameraObject(nullptr);
        }
        delete this;
    }
}

bool camera::hasViewDocument() const
{
    const TovelView* view = ::getViewSlot(mViewSlot);
    if (view != nullptr && view->isLive()) {
        return true;
    }
    return mCadPlan != nullptr && mCadPlan->getLinkedView() != nullptr;
}

lobject* camera::clone() const
{
    auto* copy = new camera(nullptr, mSection, mStand, mKind, mMode);
    copy->setFlags(mFlag1, mFlag2);
    copy->mElevationType = mElevationType;
    copy->mFirstPoint = mFirstPoint;
    copy->mSecondPoint = mSecondPoint;
    copy->mCamViewType = mCamViewType;
    copy->mWholeHouse = mWholeHouse;
    copy->mRenderTechnique = mRenderTechnique;
    copy->mTiltAngle = mTiltAngle;
    return copy;
}
