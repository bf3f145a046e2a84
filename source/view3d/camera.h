#pragma once
// Cameras.
#include <memory>
#include <string>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "model/PendingObject.h"

class TovelView;
class cadPlan;
class viewScene;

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
        : mSection(section), mDepth(position.depth), mKind(kind), mMode(mode),
          mPosition(position.eyeX, position.eyeY), mDirection(position.direction)
    {
        (void)document;
    }
    bool isSection() const { return mSection; }
    // The stand is the eye and direction the navigation moves, with the
    // depth of a section's cut.
    Position getStandPosition() const { return Position{mPosition.x, mPosition.y, mDirection, mDepth}; }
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

    // --- Standing and looking in a 3D view --------------------------------------
    // The view must take the camera's position again; set with it after
    // edits, the scene too.
    static constexpr uint16_t kRefreshView = 0x1;
    static constexpr uint16_t kRefreshScene = 0x2;
    bool isPerspective() const { return mPerspective; }
    void setPerspective(bool on) { mPerspective = on; }
    // The eye in plan, and its unit direction with the focal distance (from
    // the eye to the point it looks at, in plan) as its length.
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    const Vector2& getDirection() const { return mDirection; }
    void setDirection(const Vector2& direction) { mDirection = direction; }
    double getFocalDistance() const { return mDirection.length; }
    double getEyeElevation() const { return mEyeElevation; }
    void setEyeElevation(double elevation)
    {
        mEyeElevation = elevation;
        mHeightAboveFloor = mEyeElevation - mFloorElevation;
    }
    double getFloorElevation() const { return mFloorElevation; }
    double getHeightAboveFloor() const { return mHeightAboveFloor; }
    // Positive looks down; an elevation camera never tilts.
    double getTilt() const { return mElevationType ? 0.0 : mTilt; }
    void setTilt(double radians) { mTilt = radians; }
    // Turns the tilt by delta, held within 89 degrees either way.
    void tiltBy(double delta);
    // The steps of the navigation commands.
    double getMoveDistance() const { return mMoveDistance; }
    void setMoveDistance(double distance) { mMoveDistance = distance; }
    double getRotateAngle() const { return mRotateAngle; }
    void setRotateAngle(double radians) { mRotateAngle = radians; }
    double getFieldOfView() const { return mFieldOfView; }
    // Held within 10 to 170 degrees.
    void setFieldOfView(double radians);
    double getClipDistance() const { return mClipDistance; }
    uint16_t getRefreshFlags() const { return mRefreshFlags; }
    void setRefreshFlags(uint16_t flags) { mRefreshFlags = flags; }
    // Bits 0 and 1 of the flags are also the follows-view and saved marks.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    // A camera without a name takes "Camera" and its number.
    void makeDefaultName();
    // The name shown in the window title of the scene that shows it.
    void refreshName(const viewScene* scene);

    // The eye in space, and the look vector from it: the plan direction at
    // the focal distance turned down by the tilt; (0, 0, -1) when that is
    // zero.
    Location3 getEyeLocation() const { return Location3(mPosition, mEyeElevation); }
    Location3 getLookVector() const;
    // Stands at the eye and looks along the vector.
    void setFromViewRay(const Location3& look, const Location3& eye);

    // Moves or turns the camera by one navigation command (the largest
    // double, or not a number, as amount: the camera's own step). A
    // perspective camera moves itself; an orthographic view turns, tilts
    // and zooms the view's 3D transform, which the camera then follows.
    // False only for a command it does not know.
    bool applyCommand(TovelView* view, int32_t command, double amount, int32_t redraw);

    // Keeps the scene's current view as the camera's and marks the camera
    // saved; nothing without a scene.
    static void saveView(camera* sceneCamera, viewScene* scene);
    // --- The camera of a 3D window opened from a sheet -------------------------------
    // A camera taken over by a scene takes the scene's kind.
    void setKind(int32_t kind) { mKind = kind; }
    // Where it stands once its view was aimed.
    void setStandPosition(const Position& position)
    {
        mDepth = position.depth;
        mPosition = Location2(position.eyeX, position.eyeY);
        mDirection = position.direction;
    }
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
    double getBaseElevation() const { return mFloorElevation; }
    void setBaseElevation(double elevation)
    {
        mFloorElevation = elevation;
        mEyeElevation = mFloorElevation + mHeightAboveFloor;
    }
    double getEyeHeight() const { return mHeightAboveFloor; }
    void setEyeHeight(double height)
    {
        mHeightAboveFloor = height;
        mEyeElevation = mFloorElevation + mHeightAboveFloor;
    }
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
    // A copy of where it stands and how it looks, for a gesture's feedback.
    lobject* clone() const override;

    // --- What a 3D view asks of its camera ----------------------------------------
    // The near and far distances of its view, and the switches that make the
    // view clip at them (clipping) and take the far distance (back clipping).
    double getNearDistance() const { return mClipDistance; }
    void setNearDistance(double distance) { mClipDistance = distance; }
    double getFarDistance() const { return mFarDistance; }
    void setFarDistance(double distance) { mFarDistance = distance; }
    bool isClipping() const { return mClipping != 0; }
    void setClipping(bool on) { mClipping = on ? 1 : 0; }
    bool usesFarDistance() const { return mBackClipping != 0; }
    void setUsesFarDistance(bool on) { mBackClipping = on ? 1 : 0; }
    // Whether the view orders its faces with the BSP tree.
    bool usesBSP() const { return mUseBSP != 0; }
    void setUsesBSP(bool on) { mUseBSP = on ? 1 : 0; }
    // A live camera follows its view as the view moves.
    bool isLive() const { return mLive != 0; }
    void setLive(bool on) { mLive = on ? 1 : 0; }
    // A tight tolerance keeps faces seen almost edge-on from behind.
    bool hasTightTolerance() const { return mTightTolerance != 0; }
    void setTightTolerance(bool on) { mTightTolerance = on ? 1 : 0; }
    // How near a curved wall must stand to the eye to be left out of the
    // view (48 base lengths unless set).
    double getNearWallDistance() const { return mNearWallDistance; }
    void setNearWallDistance(double distance) { mNearWallDistance = distance; }
    // Keeps walls next to the camera left out even where an opening is.
    bool skipsOpeningTest() const { return mSkipOpeningTest != 0; }
    void setSkipsOpeningTest(bool on) { mSkipOpeningTest = on ? 1 : 0; }

private:
    double mFarDistance = 2400.0;
    uint8_t mClipping = 0;
    uint8_t mBackClipping = 0;
    uint8_t mUseBSP = 0;
    uint8_t mLive = 0;
    uint8_t mTightTolerance = 0;
    double mNearWallDistance = 48.0;
    uint8_t mSkipOpeningTest = 0;

private:
    Location2 mFirstPoint;
    Location2 mSecondPoint;
    int32_t mCamViewType = kCameraViewUnknown;
    bool mWholeHouse = false;
    int32_t mRenderTechnique = 0;

    bool mSection = false;
    // The depth of a section's cut.
    double mDepth = 0.0;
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

    bool mPerspective = false;
    Location2 mPosition;
    Vector2 mDirection{1.0, 0.0, 1.0};
    double mEyeElevation = 60.0;
    double mFloorElevation = 0.0;
    double mHeightAboveFloor = 60.0;
    double mTilt = 0.0;
    double mMoveDistance = 12.0;
    double mRotateAngle = 10.0 * Vector2::kPi / 180.0;
    double mFieldOfView = Vector2::kPi / 4.0;
    double mClipDistance = 24.0;
    uint16_t mRefreshFlags = 0;
    int32_t mNumber = 0;
    std::string mName;
    // The camera of a 3D window opened from a sheet.
    int32_t mValue = 0;
    bool mViewMark = false;
    bool mPlacementFlag = false;
    int16_t mCameraFloor = -1;
    double mModelAngle = 0.0;
    std::string mLayerSetName;
    basePlan* mJoinedPlan = nullptr;
};

// Aims the view again from its scene's camera when the camera moved (or
// always with force): a perspective camera places the view's 3D transform,
// and the scene is built again. Whether the view was aimed.
bool recomputeCameraView(TovelView* view, bool force);
