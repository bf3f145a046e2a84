#pragma once
// Cameras.
#include <memory>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "model/PendingObject.h"

class cadPlan;

// The view type of a camera whose command has none.
constexpr int32_t kCameraViewUnknown = 11;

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

    // --- Placing with the mouse -------------------------------------------------
    // The point the camera stands at and the point it looks toward (plan).
    const Location2& getFirstPoint() const { return mFirstPoint; }
    void setFirstPoint(const Location2& point) { mFirstPoint = point; }
    const Location2& getSecondPoint() const { return mSecondPoint; }
    void setSecondPoint(const Location2& point) { mSecondPoint = point; }
    // The kind of view it opens (9 a full camera view); unknown by default.
    int32_t getCamViewType() const { return mCamViewType; }
    void setCamViewType(int32_t type) { mCamViewType = type; }
    // Whether its view shows the whole house rather than one floor.
    bool isWholeHouse() const { return mWholeHouse; }
    void setWholeHouse(bool on) { mWholeHouse = on; }
    // How its view is drawn (1 glass house; 0 none chosen).
    int32_t getRenderTechnique() const { return mRenderTechnique; }
    void setRenderTechnique(int32_t technique) { mRenderTechnique = technique; }
    // The downward tilt of its view, in radians.
    double getTiltAngle() const { return mTiltAngle; }
    void setTiltAngle(double radians) { mTiltAngle = radians; }
    // A copy of where it stands and how it looks, for a gesture's feedback.
    lobject* clone() const override;

private:
    Location2 mFirstPoint;
    Location2 mSecondPoint;
    int32_t mCamViewType = kCameraViewUnknown;
    bool mWholeHouse = false;
    int32_t mRenderTechnique = 0;
    double mTiltAngle = 0.0;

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
};
