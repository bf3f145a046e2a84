#pragma once
// Cameras.
#include <array>
#include <memory>
#include <set>
#include <string>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "foundation/transform.h"
#include "model/lobject.h"

class FindInfo;
class FindInfoResult;
class TovelView;
class cadPlan;
class gp_Ax3;
class transform3;
class plan;
class viewScene;

// The view type of a camera whose command has none.
constexpr int32_t kCameraViewUnknown = 11;

class camera : public lobject {
public:
    static constexpr const char* kClassName = "camera";

    // The kinds of camera.
    static constexpr int32_t kFloorOverviewCamera = 2;
    static constexpr int32_t kFullOverviewCamera = 3;
    static constexpr int32_t kWallElevationCamera = 4;
    static constexpr int32_t kCrossSectionCamera = 6;
    static constexpr int32_t kFloorCamera = 8;
    static constexpr int32_t kFullCamera = 9;
    static constexpr int32_t kUnknownCamera = 11;

    // The use-plan-default flags: while a flag is set the setting's getter
    // answers the plan's default camera (or the built-in value).
    static constexpr uint32_t kDefaultHeight = 0x1;
    static constexpr uint32_t kDefaultTilt = 0x2;
    static constexpr uint32_t kDefaultMoveDistance = 0x4;
    static constexpr uint32_t kDefaultRotateAngle = 0x8;
    static constexpr uint32_t kDefaultClipDistance = 0x10;
    static constexpr uint32_t kDefaultRemoveWallDistance = 0x20;
    static constexpr uint32_t kDefaultFieldOfView = 0x40;
    static constexpr uint32_t kDefaultRemoveWallsWithOpenings = 0x80;
    static constexpr uint32_t kDefaultShowFovIndicators = 0x100;
    static constexpr uint32_t kDefaultFovIndicatorLength = 0x200;
    static constexpr uint32_t kDefaultClipIndicatorLength = 0x400;
    static constexpr uint32_t kDefaultSymbolSize = 0x800;
    static constexpr uint32_t kDefaultShowFocalPoint = 0x1000;
    // The state bits: the camera was saved by the user or read from a file.
    static constexpr uint32_t kSavedCamera = 0x1;

    // The rendering techniques a camera's view can keep.
    static constexpr int32_t kStandardTechnique = 0;
    static constexpr int32_t kGlassHouseTechnique = 1;

    // The settings of the rendering techniques, kept, copied, read and
    // written for the renderer. Values the renderer reads as integers or
    // floats stay their raw four bytes.
    struct TechniqueColor {
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
        bool operator==(const TechniqueColor&) const = default;
    };
    struct GlassHouseParams {
        double opacity = 0.5;
        double second = 2.0;
        TechniqueColor color{0.0f, 0.0f, 1.0f};
        bool operator==(const GlassHouseParams&) const = default;
    };
    struct TechniqueParams2 {
        float first = 0.5f;
        float second = 1.0f;
        TechniqueColor color1{0.2f, 0.05f, 0.0f};
        TechniqueColor color2{1.0f, 0.9f, 0.6f};
        bool operator==(const TechniqueParams2&) const = default;
    };
    struct TechniqueParams3 {
        float values[3] = {0.45f, 0.45f, 2.0f};
        TechniqueColor color1{0.6f, 0.6f, 0.0f};
        TechniqueColor color2{0.0f, 0.0f, 0.6f};
        bool operator==(const TechniqueParams3&) const = default;
    };
    struct TechniqueParams4 {
        // Four int32, then six floats.
        uint32_t raw[10] = {2, 3, 4, 16, 0x40000000u, 0x3F000000u, 0x3ECCCCCDu, 0x3F800000u, 0x3F800000u, 0};
        bool operator==(const TechniqueParams4&) const = default;
    };
    struct TechniqueParams5 {
        uint8_t flag = 0;
        // An int32, then five floats.
        uint32_t raw[6] = {5, 0x3F800000u, 0x3ECCCCCDu, 0x3D4CCCCDu, 0x3F19999Au, 0x3EB33333u};
        float value = 2.0f;
        double first = 0.2;
        double second = 0.2;
        bool operator==(const TechniqueParams5&) const = default;
    };
    struct TechniqueParams6 {
        float value = 2.0f;
        double values[3] = {0.2, 0.2, 0.1};
        TechniqueColor color;
        bool operator==(const TechniqueParams6&) const = default;
    };
    struct TechniqueBlocks {
        GlassHouseParams glassHouse;
        TechniqueParams2 params2;
        TechniqueParams3 params3;
        TechniqueParams4 params4;
        TechniqueParams5 params5;
        TechniqueParams6 params6;
        bool operator==(const TechniqueBlocks&) const = default;
    };

    // A camera of the document: an ordinary camera taking the plan's
    // defaults.
    explicit camera(Document* document);
    camera(const camera& other);
    camera& operator=(const camera&) = delete;
    ~camera() override;

    bool accept(BaseVisitor& visitor) const override
    {
        return visiting::acceptAs<camera, lobject>(*this, visitor);
    }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<camera, lobject>(*this, visitor); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int16_t which() const override { return 43; }
    int16_t getRecordType() const override { return 43; }

    // Where a camera stands and how it looks: the eye's x and y, the
    // direction it looks in (its length the focal distance), and for a
    // back-clipped camera the focal distance it clips at (negative: it looks
    // the other way).
    struct Position {
        double eyeX = 0.0;
        double eyeY = 0.0;
        Vector2 direction;
        double depth = 0.0;
    };
    // A camera for a new view: of a kind (4 wall elevation, 6 cross section,
    // 7 and 8 floor cameras, 9 full camera) and a rendering technique,
    // standing at the position; a cross section clips at the depth when
    // withBackClip is set. The plan's default camera is made with asDefault.
    camera(Document* document, bool withBackClip, const Position& position, int32_t kind, int32_t technique,
           bool asDefault = false);

    // Every setting to its built-in value (see the source for what is kept);
    // the default camera follows no plan default and counts as saved.
    void reset(bool asDefault);
    // Takes the settings the plan's default camera gives new cameras.
    void copyPlanDefaults();
    // Takes the indicator lengths and symbol size that follow the plan.
    void refreshIndicatorDefaults();
    // Becomes a copy of the other camera; fresh forgets its number, view and
    // plan.
    void copyFrom(const camera& other, bool fresh);
    Document* getDocument() const { return mDocument; }
    void setDocument(Document* document) { mDocument = document; }
    // The plan's default camera, or null.
    const camera* getPlanDefaultCamera() const;

    // --- Settings that may follow the plan's default camera -----------------------
    uint32_t getUseDefault() const { return mUseDefault; }
    void setUseDefault(uint32_t flags) { mUseDefault = flags; }
    bool usesDefault(uint32_t flag) const { return (mUseDefault & flag) != 0; }
    void setUsesDefault(uint32_t flag, bool on) { mUseDefault = on ? (mUseDefault | flag) : (mUseDefault & ~flag); }
    uint32_t getStateBits() const { return mStateBits; }
    void setStateBits(uint32_t bits) { mStateBits = bits; }
    bool isSavedCamera() const { return (mStateBits & kSavedCamera) != 0; }

    double getHeightAboveFloor() const;
    void setHeightAboveFloor(double height);
    // Positive looks down; an elevation camera never tilts.
    double getTilt() const;
    void setTilt(double radians);
    // Turns the tilt by delta, held within 89 degrees either way.
    void tiltBy(double delta);
    // The steps of the navigation commands.
    double getMoveDistance() const;
    void setMoveDistance(double distance);
    double getRotateAngle() const;
    void setRotateAngle(double radians);
    // Near clipping; unsigned asks for the stored magnitude, else an
    // elevation camera answers it negative.
    double getClipDistance(bool unsignedValue = false) const;
    void setClipDistance(double distance);
    double getRemoveWallDistance() const;
    void setRemoveWallDistance(double distance);
    double getFieldOfView() const;
    // Held within 10 to 170 degrees.
    void setFieldOfView(double radians);
    bool getRemoveWallsWithOpenings() const;
    void setRemoveWallsWithOpenings(bool on);
    bool getShowFovIndicators() const;
    void setShowFovIndicators(bool on);
    double getFovIndicatorLength() const;
    void setFovIndicatorLength(double length);
    double getClipIndicatorLength() const;
    void setClipIndicatorLength(double length);
    double getSymbolSize() const;
    void setSymbolSize(double size);
    bool getShowFocalPoint() const;
    void setShowFocalPoint(bool on);

    // The near and far distances of its view.
    double getNearDistance() const;
    double getFarDistance() const;
    // A non-zero distance turns back clipping on at |d| (negative turns the
    // camera round); zero turns it off and keeps a focal distance of 1 at
    // least.
    void setFocalDistance(double distance);
    bool hasBackClip() const { return mHasBackClip; }
    void setHasBackClip(bool on) { mHasBackClip = on; }
    bool isElevationCamera() const { return mIsElevationCamera; }
    void setElevationCamera(bool on) { mIsElevationCamera = on; }
    // Without back clipping an elevation camera has no focal point.
    bool hasFocalPoint() const { return !(mIsElevationCamera && !mHasBackClip); }

    // --- The camera's own values ---------------------------------------------------
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    bool isPerspective() const { return mPerspective; }
    void setPerspective(bool on) { mPerspective = on; }
    const Vector2& getWalkDirection() const { return mWalkDirection; }
    void setWalkDirection(const Vector2& direction) { mWalkDirection = direction; }
    bool getRefreshPlanOnClose() const { return mRefreshPlanOnClose; }
    void setRefreshPlanOnClose(bool on) { mRefreshPlanOnClose = on; }
    double getSpareValue() const { return mSpareValue; }
    void setSpareValue(double value) { mSpareValue = value; }
    int16_t getFloorNumber() const { return mFloorNumber; }
    void setFloorNumber(int16_t floor) { mFloorNumber = floor; }
    bool isLegacyRendered() const { return mLegacyRendered; }
    int32_t getTechnique() const { return mTechnique; }
    // Stores the technique, also in the view document that keeps its view.
    void setTechnique(int32_t technique);
    const int32_t* getTechniqueModes() const { return mTechniqueModes; }
    void setTechniqueMode(int index, int32_t value) { mTechniqueModes[index & 3] = value; }
    const TechniqueBlocks& getTechniqueBlocks() const { return mBlocks; }
    TechniqueBlocks& getTechniqueBlocks() { return mBlocks; }
    double getViewHalfAngle() const { return mViewHalfAngle; }
    void setViewHalfAngle(double radians) { mViewHalfAngle = radians; }
    const std::string& getViewTitle() const { return mViewTitle; }
    void setViewTitle(const std::string& title) { mViewTitle = title; }
    const ::transform& getViewTransform() const { return mViewTransform; }
    void setViewTransform(const ::transform& value) { mViewTransform = value; }
    double getViewFactorX() const { return mViewFactorX; }
    double getViewFactorY() const { return mViewFactorY; }
    void setViewFactors(double x, double y)
    {
        mViewFactorX = x;
        mViewFactorY = y;
    }
    bool getSortedDrawing() const { return mSortedDrawing; }
    bool getSortedDrawingOff() const { return mSortedDrawingOff; }
    void setSortedDrawing(bool on, bool off)
    {
        mSortedDrawing = on;
        mSortedDrawingOff = off;
    }
    double getSymbolExtent() const { return mSymbolExtent; }
    // The saved cameras without a view document of their own are written
    // with their floor plan.
    bool isWrittenWithPlan() const { return isSavedCamera() && mCadPlan == nullptr; }

    // --- Older names of the same values, kept for their callers ---------------------
    bool isSection() const { return mHasBackClip; }
    // The stand is the eye and direction the navigation moves, with the
    // focal distance.
    Position getStandPosition() const { return Position{mPosition.x, mPosition.y, mDirection, mDirection.length}; }
    int32_t getMode() const { return mTechnique; }
    int32_t getRenderTechnique() const { return mTechnique; }
    void setRenderTechnique(int32_t technique) { mTechnique = technique; }
    uint8_t getFlag1() const { return mSortedDrawing ? 1 : 0; }
    uint8_t getFlag2() const { return mSortedDrawingOff ? 1 : 0; }
    void setFlags(uint8_t flag1, uint8_t flag2) { setSortedDrawing(flag1 != 0, flag2 != 0); }
    // The value old files kept in the default camera and newer ones reset.
    float getLegacyValue() const { return static_cast<float>(mSpareValue); }
    void setLegacyValue(float value) { mSpareValue = value; }
    bool isElevationType() const { return mIsElevationCamera; }
    void setElevationType(bool on) { mIsElevationCamera = on; }
    bool usesFarDistance() const { return mHasBackClip; }
    void setUsesFarDistance(bool on) { mHasBackClip = on; }
    double getNearWallDistance() const { return getRemoveWallDistance(); }
    void setNearWallDistance(double distance) { setRemoveWallDistance(distance); }
    bool skipsOpeningTest() const { return getRemoveWallsWithOpenings(); }
    void setSkipsOpeningTest(bool on) { setRemoveWallsWithOpenings(on); }
    void setNearDistance(double distance) { setClipDistance(distance); }
    int16_t getCameraFloor() const { return mFloorNumber; }
    void setCameraFloor(int16_t floor) { mFloorNumber = floor; }
    // Whether the view orders its faces with the BSP tree.
    bool usesBSP() const { return mUseBSP != 0; }
    void setUsesBSP(bool on) { mUseBSP = on ? 1 : 0; }
    // A live camera follows its view as the view moves.
    bool isLive() const { return mLive != 0; }
    void setLive(bool on) { mLive = on ? 1 : 0; }
    // A tight tolerance keeps faces seen almost edge-on from behind.
    bool hasTightTolerance() const { return mTightTolerance != 0; }
    void setTightTolerance(bool on) { mTightTolerance = on ? 1 : 0; }
    // Whether its view clips at the camera's near distance rather than
    // fitting its depth to the scene.
    bool isClipping() const { return mClipping != 0; }
    void setClipping(bool on) { mClipping = on ? 1 : 0; }

    bool canCopy() const override { return false; }
    bool canRotate() const override { return !isFixedView(); }
    // A camera whose view may not be turned: an elevation camera.
    virtual bool isFixedView() const { return mIsElevationCamera; }
    // Whether its end (the focal point) can be dragged.
    virtual bool canDragEnd() const { return hasFocalPoint(); }
    // The view document (CAD plan) that keeps the camera's view, or null;
    // not owned.
    cadPlan* getCadPlan() const { return mCadPlan; }
    void setCadPlan(cadPlan* mirror) { mCadPlan = mirror; }
    // The plan whose camera list holds it, or null; not owned.
    basePlan* getOwnerPlan() const { return mOwnerPlan; }
    // Registers the camera with the plan's document; null unregisters it.
    void setOwnerPlan(basePlan* sheet);
    // The view slot of the window that shows its view, -1 for none.
    int32_t getViewSlot() const { return mViewSlot; }
    void setViewSlot(int32_t slot) { mViewSlot = slot; }
    int32_t getViewIndex() const { return mViewSlot; }

    // Whether an open view shows the camera's view: its own window, or the
    // view of the CAD plan it stands for.
    bool hasViewDocument() const;
    // Shows the camera's view: the window of a view that looks through it is
    // brought forward, else its plan opens a view for it (drawn its own way:
    // technique 6 is the vector view) from the first open floor plan view of
    // the plan's document. Answers whether a view shows it.
    bool openView();

    // Lets go of the CAD plan it stands for: when it still points at that
    // CAD plan the link is cleared, and a camera then in no plan and no view
    // is deleted and the CAD plan forgets it. The caller must not use the
    // camera afterwards unless it still belongs somewhere.
    void releaseFromCadPlan(cadPlan& mirror);

    // The view the user chose to keep: the camera remembers the scene's view
    // and counts as saved, so closing its window asks no more.
    bool isViewSaved() const { return mSavedView != nullptr; }
    void saveView(const devTrans3& view)
    {
        mSavedView = std::make_unique<devTrans3>(view);
        mStateBits |= kSavedCamera;
    }
    const devTrans3* getSavedView() const { return mSavedView.get(); }

    // --- Standing and looking in a 3D view --------------------------------------
    // The view must take the camera's position again; set with it after
    // edits, the scene too; walking on stairs leaves the tilt alone.
    static constexpr uint16_t kRefreshView = 0x1;
    static constexpr uint16_t kRefreshScene = 0x2;
    static constexpr uint16_t kKeepTiltWhileWalking = 0x4;
    // The eye in plan, and its unit direction with the focal distance (from
    // the eye to the point it looks at, in plan) as its length.
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    const Vector2& getDirection() const { return mDirection; }
    void setDirection(const Vector2& direction) { mDirection = direction; }
    double getFocalDistance() const { return mDirection.length; }
    double getEyeElevation() const { return mEyeElevation; }
    void setEyeElevation(double elevation) { mEyeElevation = elevation; }
    double getFloorElevation() const { return mFloorElevation; }
    uint16_t getRefreshFlags() const { return mRefreshFlags; }
    void setRefreshFlags(uint16_t flags) { mRefreshFlags = flags; }
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    // The camera's own name (the name in use is getNameRef).
    const std::string& getName() const { return mName; }
    // A camera without a name takes "Camera" and its number.
    void makeDefaultName();
    // Whether the camera's name is of the form makeDefaultName gives ("Camera"
    // and a number): a name the program gave, not the user.
    bool hasDefaultName() const;
    // The name shown in the window title of the scene that shows it.
    void refreshName(const viewScene* scene);

    // The eye in space, and the look vector from it: the plan direction at
    // the focal distance turned down by the tilt; (0, 0, -1) when that is
    // zero.
    Location3 getEyeLocation() const { return Location3(mPosition, mEyeElevation); }
    Location3 getViewRay() const;
    // The unit 3D direction the camera looks in.
    Location3 getViewDirection3D() const;
    // Stands at the eye and looks along the vector.
    void setFromViewRay(const Location3& look, const Location3& eye);

    // Moves or turns the camera by one navigation command (the largest
    // double, or not a number, as amount: the camera's own step). A
    // perspective camera moves itself; an orthographic view turns, tilts
    // and zooms the view's 3D transform, which the camera then follows.
    // False only for a command it does not know.
    bool applyCommand(TovelView* view, int32_t command, double amount, int32_t redraw);
    // Lowers the eye to the floor and orbits it 30 degrees up about the focal
    // point, without redrawing the plan.
    void orbitUpFromFloor(TovelView* view);

    // One walking step of the distance through the view's document: the eye
    // keeps its height above the floor under it and turns along walls ahead
    // or through their doors.
    void walk(TovelView* view, double distance);
    // Looks ahead from the eye for walls to avoid and doors to aim through
    // and turns the camera; status bit 0 tells it turned. Answers the door
    // aimed at, or null.
    const lobject* stepOnStairsAndWalls(plan& floor, int32_t& status, double distance);

    // Keeps the scene's current view as the camera's and marks the camera
    // saved; nothing without a scene.
    static void saveView(camera* sceneCamera, viewScene* scene);
    // --- The camera of a 3D window opened from a sheet -------------------------------
    // Where it stands once its view was aimed.
    void setStandPosition(const Position& position)
    {
        mPosition = Location2(position.eyeX, position.eyeY);
        mDirection = position.direction;
        if (position.depth > 0.0) {
            mDirection.length = position.depth;
        }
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
    // The elevation it stands on (a room's floor, else the floor's default
    // floor height and the ground under it); the eye stands the eye height
    // above it.
    double getBaseElevation() const { return mFloorElevation; }
    void setBaseElevation(double elevation)
    {
        mFloorElevation = elevation;
        mEyeElevation = mFloorElevation + getHeightAboveFloor();
    }
    double getEyeHeight() const { return getHeightAboveFloor(); }
    void setEyeHeight(double height)
    {
        setHeightAboveFloor(height);
        mEyeElevation = mFloorElevation + height;
    }
    // An overview camera looks at the model as a whole from above, under the
    // angle (radians) it was aimed with; 0 before it was.
    void aimAtModel(double angle) { mModelAngle = angle; }
    bool isAimedAtModel() const { return mModelAngle != 0.0; }
    double getModelAngle() const { return mModelAngle; }
    // The floor plan it stands on, which it answers as its plan.
    bool needsJoinPlan() const override { return true; }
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
    // A copy of the camera (a new one, as copy construction makes it).
    lobject* clone() const override;

    // --- In plan views --------------------------------------------------------------
    // The symbol, its letter, name and indicators; only into floor plan views.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A point on the symbol, or near the line to a shown focal point.
    bool isPickedAt(const Location2& point) const;
    // A rubber band selects the camera when it holds the eye.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    // End 0 the eye, any other the focal point.
    Location2 getEndPoint(int16_t end) const override;
    void setEndPoint(int16_t end, const Location2& point, int16_t flags) override;
    // The two field-of-view lines' inner and outer ends.
    std::array<Location2, 4> getFovIndicatorPoints(double halfAngle) const;
    // The same ends for the half angle of the first 3D window showing the
    // camera, else for the stored one; always answers true.
    bool getFovIndicatorEnds(std::array<Location2, 4>& ends) const;
    // The horizontal half angle of the field of view in a window of the
    // view's shape, stored for the plan's indicators; a window without
    // height, or a field of view out of range, keeps the stored angle.
    double updateViewHalfAngle(const TovelView& view) const;
    // Asks the plan to redraw the camera: its last-drawn area when the flag
    // is set, else the whole object; nothing without a plan.
    void invalidateInPlan(bool lastDrawn) const;
    // Where the name goes in a view turned by the rotation (radians).
    Location2 getLabelPosition(double viewRotation) const;

private:
    Document* mDocument = nullptr;
    // Placing with the mouse.
    Location2 mFirstPoint;
    Location2 mSecondPoint;
    int32_t mCamViewType = kCameraViewUnknown;
    bool mWholeHouse = false;
    // What the 3D views ask of it beside the settings.
    uint8_t mUseBSP = 0;
    uint8_t mLive = 0;
    uint8_t mTightTolerance = 0;
    uint8_t mClipping = 0;
    std::unique_ptr<devTrans3> mSavedView;
    // The camera of a 3D window opened from a sheet.
    int32_t mValue = 0;
    bool mViewMark = false;
    bool mPlacementFlag = false;
    double mModelAngle = 0.0;
    std::string mLayerSetName;
    basePlan* mJoinedPlan = nullptr;

    // The camera's own fields.
    int32_t mKind = kUnknownCamera;
    bool mPerspective = false;
    uint16_t mRefreshFlags = 0;
    Vector2 mWalkDirection{1.0, 0.0, 0.0};
    int32_t mNumber = 0;
    int32_t mViewSlot = -1;
    cadPlan* mCadPlan = nullptr;
    basePlan* mOwnerPlan = nullptr;
    Location2 mPosition;
    Vector2 mDirection{1.0, 0.0, 1.0};
    bool mRefreshPlanOnClose = true;
    double mEyeElevation = 60.0;
    double mHeightAboveFloor = 60.0;
    double mTilt = 0.0;
    double mMoveDistance = 12.0;
    double mRotateAngle = 10.0 * Vector2::kPi / 180.0;
    double mClipDistance = 24.0;
    bool mIsElevationCamera = false;
    bool mHasBackClip = false;
    bool mSortedDrawing = false;
    bool mSortedDrawingOff = true;
    double mRemoveWallDistance = 48.0;
    double mFieldOfView = Vector2::kPi / 4.0;
    double mSpareValue = 0.0;
    bool mRemoveWallsWithOpenings = false;
    double mFloorElevation = 0.0;
    int16_t mFloorNumber = 1;
    std::string mName;
    const lobject* mWalkStair = nullptr;
    double mWalkStairElevation = 0.0;
    bool mShowFovIndicators = true;
    double mFovIndicatorLength = 200.0;
    double mClipIndicatorLength = 300.0;
    double mSymbolSize = 10.0;
    double mSymbolExtent = 3.0;
    bool mShowFocalPoint = true;
    ::transform mViewTransform;
    double mViewFactorX = 1.0;
    double mViewFactorY = 1.0;
    uint32_t mUseDefault = 0xFFFFFFFFu;
    uint32_t mStateBits = 0;
    bool mLegacyRendered = false;
    int32_t mTechnique = kStandardTechnique;
    int32_t mTechniqueModes[4] = {0, 0, 0, 0};
    // The last window's shape sets it whenever the plan asks for the lines.
    mutable double mViewHalfAngle = Vector2::kPi / 8.0;
    std::string mViewTitle;
    TechniqueBlocks mBlocks;
    // Set while the camera is registered with a document.
    bool mRegistered = false;

    friend class cameraWalk;
    void readSettings(baseIOStream& stream, int32_t v);
    void readTechnique(baseIOStream& stream, int32_t v);

public:
    // --- Its dialog and the names it is shown by ---------------------------------
    // Runs the camera's specification dialog; 1 after OK.
    int32_t openDialog(edit& context) override;
    // The resource text of the kind's name ("Full Camera" ...), and the one
    // of a camera of no known kind.
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override;

    // --- Its plans ------------------------------------------------------------------
    // The area the camera covers now is drawn again in the floor plan windows
    // of its document (on their next paint).
    void redrawInFloorPlans();
    // Joins the floor plan's camera list (leaving the list it was in), with
    // a number one above the largest there when renumber is set or it has
    // none, and a name made from it when it has no name.
    void addToPlan(plan& floor, bool renumber);
    // Leaves its floor plan's camera list and forgets its plan, its stair
    // and its view document.
    void detach() override;
    // Moves the camera that a 3D view shows to floor i of that view's
    // document; false when no view shows it or the floor does not exist.
    bool moveToFloor(int16_t floor) override;
    // What the delete command asks before a camera is deleted: nothing for
    // an unsaved camera, the usual confirmation for a saved one, and for a
    // saved elevation camera whether its saved view may go.
    const DeleteCheck& getDeleteCheck() const override;

    // --- Walking on stairs -----------------------------------------------------------
    // The stair section the last walking step stood on, and its height there.
    const lobject* getWalkStair() const { return mWalkStair; }
    double getWalkStairElevation() const { return mWalkStairElevation; }

    // --- Its views, view documents, names and layer -------------------------------------
    // The view that shows the camera: the view-table entry of its index when
    // live, else the first live 3D view whose scene shows it (reported when
    // there is none); null at once for an index outside the table.
    TovelView* findView() const;
    // With true whether a view with a scene shows the camera; with false the
    // negation.
    bool isShownInView(bool shown) const;
    // The view document that keeps the camera's view: its own, else the one
    // of the showing view's scene, else the first one of its floor plan and
    // document whose camera it is; null for none.
    cadPlan* findViewDocument() const;
    // Refers to the view document, stands on its floor plan, registers with
    // its document and gives it the eye point and look vector.
    void attachToViewDocument(cadPlan& document);
    // After a geometric change: the view document takes the back clip and far
    // distance, the showing scene is aimed from the camera again, and the
    // camera's own view document takes the eye point.
    void updateViews();
    int32_t update(int32_t flags) override;
    using lobject::update;
    bool isRegistered() const { return mRegistered; }
    // Whether a camera in the list of the plan is drawn, picked and visited
    // with it: one the plan owns also while its own view is open (a camera
    // the plan does not own is met through its open view), unless it stands
    // for a view document whose view is open (that view's camera is met).
    bool isMetWithList(const basePlan& list) const;
    // The name in use: the view document's name when it has one, else its own.
    std::string getNameRef() const;
    std::string getTypeName() const override;
    // Writes the name in use; the showing window takes the new title.
    void setName(const std::string& name);
    // The name in use, or for a nameless camera of a later window of the same
    // title that window's number plus one.
    std::string getDisplayName() const;
    // Stands on a floor plan and joins its camera list; any other plan clears
    // where it stands.
    void joinPlan(basePlan* sheet) override;
    // The floors were read again (an undo, a reload) while the camera's
    // view stayed open: it stands on the floor given from the plans read,
    // and forgets the stair it walked on, which went with the old ones.
    void rejoinReadFloor(basePlan* floor);
    void moveToPlan(basePlan* sheet, basePlan* sourcePlan) override;
    // Leaves its plan, deletes the view document that keeps its view and asks
    // the windows of the scene that shows it to close.
    void deleteFromPlan() override;
    // While a view shows the camera its own layer, else the camera layer.
    void getLayerId(LayerID& id) const override;
    void addToLayerList(std::set<LayerID>& layers) const override;

    // --- Edits in plan views -------------------------------------------------------------
    // A click picks the symbol or the line to a shown focal point.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Drawn with a plain black pen, or the camera layer's colour while a view
    // shows it.
    void drawSelected(drawingContext& context, int16_t handle) override;
    using lobject::drawSelected;
    // Moves, transforms and mirrors act on the eye point and look vector;
    // the views then follow.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    void transform3D(const transform3& matrix);
    // Across the vertical plane through the line of the point and unit
    // direction.
    void mirror(const Location2& point, const Vector2& direction);
    // The front or back clipping plane of its view.
    gp_Ax3 getClipPlane(bool front) const;
};

// Aims the view again from its scene's camera when the camera moved (or
// always with force): a perspective camera places the view's 3D transform,
// and the scene is built again. Whether the view was aimed.
bool refreshCameraView(TovelView* view, bool force);
// The view of the scene is closing: a camera that view shows is redrawn in
// its floor plan when it asks for that, and no longer names the view; the
// reference is cleared. (An unsaved camera goes with the scene that owns
// it.)
void cameraSceneClosed(camera*& shown, const viewScene& scene);
// Places a perspective view transform at the camera's eye, looking along its
// view ray with its field of view, near distance, heading and tilt.
void aimViewFromCamera(devTrans3& transform, const camera& from);
