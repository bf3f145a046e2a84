// A CAD plan and the wall elevation or cross-section view it mirrors: made
// from the view, and let go of (or deleted) when the view closes.
#include <array>
#include <cstdint>
#include <memory>

#include "shell/TovelView.h"
#include "dimensions/DimensionDefaults.h"
#include "document/CadPlanOwner.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "text/callout.h"
#include "view3d/viewScene.h"

namespace {

// The camera kind of a wall elevation, and the default object of callouts.
constexpr int32_t kViewWallElevation = 4;
constexpr int kCadPlanViewCalloutKind = 28;

} // namespace

int32_t cadPlan::getViewKindOf(const TovelView& view)
{
    if (const viewScene* scene = view.getViewScene()) {
        return scene->getViewType();
    }
    return view.getViewType();
}

cadPlan* cadPlan::createFromView(Document& document, TovelView& view, const devTrans3& transform)
{
    plan* floorPlan = view.getPlanPtr();
    CadPlanOwner* owner = &document;
    // A view of kind 6 or 9 goes to the document even when it has a floor plan. A wall elevation
    // (kind 4) goes to its floor plan, and to the document only when that is null.
    if (!belongsToDocument(getViewKindOf(view)) && floorPlan != nullptr) {
        owner = floorPlan;
    }
    // Ownership passes to the container here, so the pointer returned to the caller is a plain
    // reference that must not be deleted directly.
    cadPlan* made = owner->adoptCadPlan(std::make_unique<cadPlan>(&document), true);
    made->initFromView(document, view, transform);
    return made;
}

void cadPlan::initFromView(Document& document, TovelView& view, const devTrans3& transform)
{
    mLayers.copyCurrentSetName(view.getLayerGroup());
    setDisplayOptions(view.getDisplayOptions());
    mLinkedView = &view;
    // Without these defaults the plan keeps the lengths and dimension defaults it already has.
    if (const genPlanInfo* info = document.getGenInfo()) {
        mDimensionLength = info->getDimensionLength();
        mPlanByteSetting = info->getPlanByteSetting();
        mDefaultLength = info->getDefaultLengthB();
        setDimensionDefaults(info->getDimensionDefaults());
    }
    *mViewTransform = transform;
    mHasViewTransform = true;
    transform.toDevTrans(*mPlanTransform);
    mEyePoint = transform.getEyePoint();
    mViewDirection = transform.getViewDirection();
    mViewKind = getViewKindOf(view);
    // For other kinds the floor number is left alone, which in a new plan means -1.
    if (mViewKind == kViewWallElevation) {
        mFloorNumber = view.getFloorNumber();
    }
    // The cast gives null for a missing default or one of another type, and the callout settings
    // then stay unchanged.
    if (const auto* defaults = dynamic_cast<const callout*>(getDefaultObject(kCadPlanViewCalloutKind))) {
        mCalloutFlag = defaults->isFixedSize();
        mCalloutSize = defaults->getMarkerSize();
    }
    mTransformSet = 0;
}

Location2 cadPlan::elevationPoint(const Location3& point) const
{
    // Only the device x and y go back through the 2D transform; the depth is dropped. A later
    // change to the 2D transform alone therefore moves the result.
    const Location3 device = mViewTransform->planToDevice3(point);
    return mPlanTransform->deviceToPlan(Location2(device.x, device.y));
}

// Unlike initFromView, this leaves the eye point, viewing direction and transform-set mark as they
// were.
void cadPlan::setViewTransform(const devTrans3& transform)
{
    *mViewTransform = transform;
    transform.toDevTrans(*mPlanTransform);
    mHasViewTransform = true;
}

void cadPlan::viewClosed()
{
    if (mLinkedView == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "viewPtr != NULL");
    } else {
        // The options must be read before the link is cleared below.
        setDisplayOptions(mLinkedView->getDisplayOptions());
        // A scene that already points to another plan keeps that link.
        if (viewScene* scene = mLinkedView->getViewScene(); scene != nullptr && scene->getCadPlan() == this) {
            scene->setCadPlan(nullptr);
        }
        mLinkedView = nullptr;
    }
    if (mSaved != 0) {
        rebuildCamera();
        return;
    }
    // This deletes the object itself, so no member may be touched after it.
    detachFromOwner();
}
