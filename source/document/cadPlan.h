#pragma once
// CAD plans: the kept 2D drawings of elevation, cross-section and camera
// views. Each has a number and an owner, the document or floor that holds it.
#include <cstdint>
#include <memory>

#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "model/PendingObject.h"

class CadPlanOwner;
class TovelView;
class camera;

class cadPlan : public PendingObject<cadPlan, "cadPlan", 80> {
public:
    explicit cadPlan(Document*) {}

    // Camera kinds of the views whose CAD plans the document holds (cross
    // sections and full camera views); the floors hold the others.
    static constexpr int32_t kViewCrossSection = 6;
    static constexpr int32_t kViewFullCamera = 9;
    static bool belongsToDocument(int32_t viewKind)
    {
        return viewKind == kViewCrossSection || viewKind == kViewFullCamera;
    }
    int32_t getViewKind() const { return mViewKind; }
    void setViewKind(int32_t kind) { mViewKind = kind; }

    // The number its owner gave it; 0 before it has one.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }

    // The container that holds it; null while it stands in none. (getOwner is
    // the owning object of the object model, which a CAD plan does not have.)
    CadPlanOwner* getCadPlanOwner() const { return mOwner; }
    void setCadPlanOwner(CadPlanOwner* owner) { mOwner = owner; }

    // The floor of the floor plan that holds it; -1 when a document (or
    // nothing) holds it.
    int16_t getFloorNumber() const;

    // The 3D view whose scene it mirrors, or null; not owned.
    TovelView* getLinkedView() const { return mLinkedView; }
    void setLinkedView(TovelView* view) { mLinkedView = view; }
    // Kept in the file when not 0; an unsaved CAD plan goes with its view.
    int32_t getSaved() const { return mSaved; }
    void setSaved(int32_t saved) { mSaved = saved; }
    // Its 2D and 3D transforms.
    devTrans& getTransform() { return mTransform; }
    void setTransform(const devTrans& transform) { mTransform = transform; }
    devTrans3& getSceneTransform() { return mSceneTransform; }
    void setSceneTransform(const devTrans3& transform) { mSceneTransform = transform; }
    // The camera that stands for it in plan views, or null; not owned.
    camera* getCameraObject() const { return mCameraObject; }
    void setCameraObject(camera* object) { mCameraObject = object; }

    // Takes it out of its owner and deletes it; one without an owner is only
    // deleted. The caller must not use it afterwards.
    void detachFromOwner();

private:
    int32_t mNumber = 0;
    int32_t mViewKind = 11;
    CadPlanOwner* mOwner = nullptr;
    TovelView* mLinkedView = nullptr;
    int32_t mSaved = 0;
    devTrans mTransform;
    devTrans3 mSceneTransform;
    camera* mCameraObject = nullptr;
};
