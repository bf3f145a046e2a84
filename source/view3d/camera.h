#pragma once
// Cameras.
#include <memory>
#include <string>

#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "model/PendingObject.h"

class cadPlan;

class camera : public PendingObject<camera, "camera", 43> {
public:
    explicit camera(Document*) {}

    // Where a camera stands and how it looks: the eye's x and y, the
    // direction it looks in, and for a section camera the depth of the cut.
    struct Position {
        double eyeX = 0.0;
        double eyeY = 0.0;
        Vector2 direction;
        double depth = 0.0;
    };
    // A camera of a kind (4 wall elevation, 6 cross section, 7 and 8 floor
    // cameras, 9 full camera) and a window mode, standing at the position.
    camera(Document* document, bool section, const Position& position, int32_t kind, int32_t mode)
        : mSection(section), mStand(position), mKind(kind), mMode(mode)
    {
        (void)document;
    }
    bool isSection() const { return mSection; }
    const Position& getStandPosition() const { return mStand; }
    int32_t getKind() const { return mKind; }
    int32_t getMode() const { return mMode; }
    uint8_t getFlag1() const { return mFlag1; }
    uint8_t getFlag2() const { return mFlag2; }
    void setFlags(uint8_t flag1, uint8_t flag2)
    {
        mFlag1 = flag1;
        mFlag2 = flag2;
    }
    // A value old files kept in the default camera and newer ones reset.
    float getLegacyValue() const { return mLegacyValue; }
    void setLegacyValue(float value) { mLegacyValue = value; }
    // Elevation-type cameras look level at walls and sections.
    bool isElevationType() const { return mElevationType; }
    void setElevationType(bool on) { mElevationType = on; }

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

    // --- The camera of a 3D window opened from a sheet -------------------------------
    // A camera taken over by a scene takes the scene's kind.
    void setKind(int32_t kind) { mKind = kind; }
    // Where it stands once its view was aimed.
    void setStandPosition(const Position& position) { mStand = position; }
    // The value it was made with (the elevation-type mark of the view).
    int32_t getValue() const { return mValue; }
    void setValue(int32_t value) { mValue = value; }
    // Set while a 3D window shows the camera's view.
    bool hasViewMark() const { return mViewMark; }
    void setViewMark(bool on) { mViewMark = on; }
    // A camera whose view is placed from the sheet and its placement as well
    // as from itself.
    bool hasPlacementFlag() const { return mPlacementFlag; }
    void setPlacementFlag(bool on) { mPlacementFlag = on; }
    // The floor it stands on.
    int16_t getCameraFloor() const { return mCameraFloor; }
    void setCameraFloor(int16_t floor) { mCameraFloor = floor; }
    // The elevation it stands on (a room's floor, else the floor's default
    // floor height and the ground under it); the eye stands the eye height
    // above it.
    double getBaseElevation() const { return mBaseElevation; }
    void setBaseElevation(double elevation) { mBaseElevation = elevation; }
    double getEyeHeight() const { return mEyeHeight; }
    void setEyeHeight(double height) { mEyeHeight = height; }
    double getEyeElevation() const { return mBaseElevation + mEyeHeight; }
    // An overview camera looks at the model as a whole from above, under the
    // angle (radians) it was aimed with; 0 before it was.
    void aimAtModel(double angle) { mModelAngle = angle; }
    bool isAimedAtModel() const { return mModelAngle != 0.0; }
    double getModelAngle() const { return mModelAngle; }
    // The sheet it was attached to, which it answers as its plan.
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* sheet) override { mJoinedPlan = sheet; }
    basePlan* getBasePlanPtr() const override { return mJoinedPlan; }
    // The layer set its view shows; empty for the scene's own.
    const std::string& getLayerSetName() const { return mLayerSetName; }
    void setLayerSetName(const std::string& name) { mLayerSetName = name; }

private:
    bool mSection = false;
    Position mStand;
    int32_t mKind = 0;
    int32_t mMode = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;
    bool mElevationType = false;
    float mLegacyValue = 0.0f;
    std::unique_ptr<devTrans3> mSavedView;
    cadPlan* mCadPlan = nullptr;
    basePlan* mOwnerPlan = nullptr;
    int32_t mViewSlot = -1;
    // The camera of a 3D window opened from a sheet.
    int32_t mValue = 0;
    bool mViewMark = false;
    bool mPlacementFlag = false;
    int16_t mCameraFloor = -1;
    double mBaseElevation = 0.0;
    double mEyeHeight = 0.0;
    double mModelAngle = 0.0;
    std::string mLayerSetName;
    basePlan* mJoinedPlan = nullptr;
};
