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
