#pragma once
// Cameras.
#include <memory>

#include "foundation/devTrans3.h"
#include "model/PendingObject.h"

class cadPlan;

class camera : public PendingObject<camera, "camera", 43> {
public:
    explicit camera(Document*) {}

    bool canCopy() const override { return false; }
    bool canRotate() const override { return !isFixedView(); }
    // A camera whose view may not be turned or opened.
    virtual bool isFixedView() const { return false; }
    // Whether its end (the target) can be dragged.
    virtual bool canDragEnd() const { return false; }
    // The CAD plan the camera stands for in plan views, or null; not owned.
    cadPlan* getCadPlan() const { return mCadPlan; }
    void setCadPlan(cadPlan* mirror) { mCadPlan = mirror; }
    // The sheet whose camera list holds it, or null; not owned.
    basePlan* getOwnerPlan() const { return mOwnerPlan; }
    void setOwnerPlan(basePlan* sheet) { mOwnerPlan = sheet; }
    // The view slot of the window that shows its view, -1 for none.
    int32_t getViewSlot() const { return mViewSlot; }
    void setViewSlot(int32_t slot) { mViewSlot = slot; }

    // Whether an open view shows the camera's view: its own window, or the
    // view of the CAD plan it stands for.
    bool hasViewDocument() const;

    // Lets go of the CAD plan it stands for: when it still points at that
    // CAD plan the link is cleared, and a camera then in no plan and no view
    // is deleted and the CAD plan forgets it. The caller must not use the
    // camera afterwards unless it still belongs somewhere.
    void releaseFromCadPlan(cadPlan& mirror);

    // The view the user chose to keep: the camera remembers the scene's view
    // and counts as saved, so closing its window asks no more.
    bool isViewSaved() const { return mSavedView != nullptr; }
    void saveView(const devTrans3& view) { mSavedView = std::make_unique<devTrans3>(view); }
    const devTrans3* getSavedView() const { return mSavedView.get(); }

private:
    std::unique_ptr<devTrans3> mSavedView;
    cadPlan* mCadPlan = nullptr;
    basePlan* mOwnerPlan = nullptr;
    int32_t mViewSlot = -1;
};
