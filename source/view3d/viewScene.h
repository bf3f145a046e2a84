#pragma once
// The scene of a 3D view: a sheet built from the faces of the floor plan it
// shows. Objects copied into a 3D view go into the floor plan behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/basePlan.h"
#include "foundation/devTrans3.h"

class Face;
class Location2;
class TovelView;
class cadPlan;
class camera;
class plan3D;

class viewScene : public subDocument {
public:
    viewScene(Document* document, plan* floorPlan) : subDocument(document), mFloorPlan(floorPlan) {}

    int16_t which() const override { return kSceneKind; }
    // The floor plan the scene shows.
    plan* getFloorPlan() const { return mFloorPlan; }
    void setFloorPlan(plan* floorPlan) { mFloorPlan = floorPlan; }
    plan* getPlanPtr() const override { return mFloorPlan; }

    // The kind of view: 3, 6 and 9 show the whole building; 4 wall
    // elevation, 6 cross section, 7 and 8 floor cameras (the camera kinds).
    int16_t getViewType() const { return mViewType; }
    void setViewType(int16_t type) { mViewType = type; }
    // Whether the scene shows every floor rather than its own.
    bool showsWholeBuilding() const { return mViewType == 3 || mViewType == 6 || mViewType == 9; }
    // The scene's own floor.
    int16_t getFloorNumber() const override { return mFloorNumber; }
    void setFloorNumber(int16_t floor) { mFloorNumber = floor; }

    // The CAD plan that mirrors an elevation or cross-section view; not owned.
    cadPlan* getCadPlan() const { return mCadPlan; }
    void setCadPlan(cadPlan* mirror) { mCadPlan = mirror; }
    // The scene's camera, and the floor plan that camera belongs to; not owned.
    camera* getCamera() const { return mCamera; }
    void setCamera(camera* sceneCamera) { mCamera = sceneCamera; }
    plan* getCameraPlan() const { return mCameraPlan; }
    void setCameraPlan(plan* holder) { mCameraPlan = holder; }

    // Gathers the floors the scene is built from: every existing floor of the
    // document for a whole-building scene, else its own floor when it exists.
    void collectFloors();
    const std::vector<int16_t>& getCollectedFloors() const { return mCollectedFloors; }
    // After the scene's floor changed: re-aims its camera for the new floor.
    void followFloor();
    // Builds the scene's faces again. The faces are the 3D builder's; the
    // scene counts its rebuilds meanwhile.
    void rebuild() { ++mRebuildCount; }
    int32_t getRebuildCount() const { return mRebuildCount; }
    // Takes its 3D transform from its view again.
    void refreshTransform() {}

    // State bits of the scene; 0x80 keeps its window from asking to save the
    // camera when it closes.
    static constexpr uint8_t kStateNoSaveQuestion = 0x80;
    uint8_t getStateFlags() const { return mStateFlags; }
    void setStateFlags(uint8_t flags) { mStateFlags = flags; }
    // Where the scene's camera stands: the view's 3D transform it was given
    // last, or null before any.
    void takeCameraPosition(const devTrans3& view) { mCameraPosition = std::make_unique<devTrans3>(view); }
    const devTrans3* getCameraPosition() const { return mCameraPosition.get(); }

    // The 3D models of the floors the scene is built from, each with its
    // floor number within the scene; -1 for a model the scene does not hold.
    void addPlan3D(const plan3D* model, int16_t floor) { mModels.push_back({model, floor}); }
    int16_t getFloorNumberOf(const plan3D* model) const
    {
        for (const auto& [held, floor] : mModels) {
            if (held == model) {
                return floor;
            }
        }
        return -1;
    }
    // The faces of the scene (the models' own); not owned.
    std::vector<Face*>& getFaces() { return mFaces; }
    // A scene that is being rebuilt is left out when its models are shaded.
    bool isSkipped() const { return mSkip; }
    void setSkipped(bool skip) { mSkip = skip; }

    // --- The camera's view ---------------------------------------------------------
    // Wall elevations and cross sections (4, 5 and 6).
    bool isElevationView() const { return mViewType == 4 || mViewType == 5 || mViewType == 6; }
    // The scene has a camera that looks in perspective.
    bool hasPerspectiveCamera() const;
    // Keeps the view's transform as the scene's current view and puts the
    // camera where that view stands, looking the way it looks.
    void storeCameraView(const devTrans3& view);
    // Remembers a view to go back to, and gives it back; false, leaving the
    // transform as it is, when none is remembered.
    void rememberView(const devTrans3& view) { mRememberedView = std::make_unique<devTrans3>(view); }
    bool restoreView(devTrans3& view) const;
    bool hasRememberedView() const { return mRememberedView != nullptr; }
    // The nearest face of the scene that the view's ray through the device
    // point meets and the filter (when given) accepts; null when none.
    using FaceFilter = std::function<bool(const Face&)>;
    Face* pickFace(TovelView& view, const Location2& devicePoint, const FaceFilter& filter = {}) const;

private:
    std::unique_ptr<devTrans3> mRememberedView;

public:
    // --- The scene as a 3D sub-document of a plan (dialog previews) ----------
    ~viewScene() override;
    // A scene that shows the floor plan in 3D for a view of the kind (4 for
    // previews); null when the plan belongs to no document.
    static std::unique_ptr<viewScene> createFor(plan& floorPlan, int16_t viewKind);
    // The 3D model of the scene's own floor, made for its floor plan when
    // first asked; null without a floor plan.
    plan3D* getPlan3D();
    // Marks a scene built for a dialog's preview.
    bool isPreview() const { return mPreview; }
    void setPreview(bool on) { mPreview = on; }

private:
    // Deletes the scene's own model where plan3D is complete.
    struct OwnModelDeleter {
        void operator()(plan3D* model) const;
    };
    std::unique_ptr<plan3D, OwnModelDeleter> mOwnModel;
    bool mPreview = false;

    std::vector<std::pair<const plan3D*, int16_t>> mModels;
    std::vector<Face*> mFaces;
    bool mSkip = false;
    uint8_t mStateFlags = 0;
    std::unique_ptr<devTrans3> mCameraPosition;
    // The scene is a sheet of the 3D views only; it is never written.
    static constexpr int16_t kSceneKind = 0;
    plan* mFloorPlan = nullptr;
    int16_t mViewType = 0;
    int16_t mFloorNumber = -1;
    cadPlan* mCadPlan = nullptr;
    camera* mCamera = nullptr;
    plan* mCameraPlan = nullptr;
    std::vector<int16_t> mCollectedFloors;
    int32_t mRebuildCount = 0;
};
