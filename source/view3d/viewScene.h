#pragma once
// The scene of a 3D view: a sheet built from the faces of the floor plan it
// shows. Objects copied into a 3D view go into the floor plan behind it.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/basePlan.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"

class BoundingBox;
class Draw3DContext;
class ElevationPlanData;
class devTrans;
struct TwoThreeTrans;
class LayerOwner;
class drawingContext;
class windContext;
class rgbColor;
class Face;
class Location2;
class TovelView;
class cadPlan;
class layerSet;
class pvector;
class picture;
class printerSetupInfo;
class layerGroup;
struct DoubleRect;
class camera;
class lobject;
class plan3D;
class transform3;
class FaceGrid;
class PlotLineArray;
class imageObj;

class viewScene : public subDocument {
public:
    viewScene(Document* document, plan* floorPlan) : subDocument(document), mFloorPlan(floorPlan) {}

    int16_t which() const override { return kTypeCode; }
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

    // The CAD plan that mirrors an elevation or cross-section view; the
    // document's CAD plan lists hold it.
    cadPlan* getCadPlan() const { return mCadPlan; }
    void setCadPlan(cadPlan* mirror) { mCadPlan = mirror; }

    // --- The attached plan (AttachedPlan.cpp) --------------------------------------------
    // The mirroring CAD plan keeps the view's 2D drawing: its plot lines,
    // dimensions and notes. The scene's plan operations go to it.
    cadPlan* getAttachedPlan() const { return mCadPlan; }
    // 0 when a plan is attached afterwards, -1 when none (null detaches); a
    // plan that has a view transform gives the scene its 2D transform.
    int setAttachedPlan(cadPlan* attached);
    // True when the plan had no view transform and took the scene's.
    bool attachPlan(cadPlan& attached);
    // The attached plan, made for the transform when there is none, with the
    // scene's display options and camera; null without a document.
    cadPlan* ensureAttachedPlan(const devTrans3& transform);
    // The attached plan's objects drawn below the faces (below) or above
    // them, in drawing-pass order.
    void collectAttachedPlanObjects(bool below, std::vector<lobject*>& objects) const;
    void drawAttachedPlanObjects(drawingContext& context, bool below);
    void setOwnerFlagBit0(bool on) override;
    void setOwnerFlagBit1(bool on) override;
    std::vector<lobject*>& getAnnotationList() override;
    const std::vector<lobject*>& getAnnotationList() const override;
    std::vector<lobject*>& getDimensionList() override;
    const std::vector<lobject*>& getDimensionList() const override;
    picture* getSheetPicture() override;
    printerSetupInfo* findPrinterSetup() const override;
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;
    const std::string& getOwnerName() const override;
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
    // The box round the faces the scene shows in its floors' models (the
    // models' scene bounds), whether or not a collection has gathered them:
    // a shaded view never collects. False, with the box left empty, when
    // there is none.
    bool getExtents(BoundingBox& box) const;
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
    // --- Picking faces and taking them out of the view (SceneFacePick.cpp) ------------
    // The front-most face under a device point that the filter (when given)
    // accepts, as the floor's model holds it; null when none. A point inside
    // the rectangle of the last collection is served by that collection.
    using FaceFilter = std::function<bool(const Face&)>;
    Face* pickFaceAt(TovelView& view, const Location2& point, const FaceFilter& filter = {});
    // The front-most face that covers the centre of the device rectangle
    // (left, top, right, bottom) or one of whose edges meets it; null when none.
    Face* pickFaceInRect(TovelView& view, const std::array<double, 4>& rect);
    // Takes the face (and the model face a piece or copy stands for) out of
    // the view, as one more face of the last deletion step or as a new step.
    void markFaceDeleted(Face* face, bool continueGroup);
    // Gives the faces of the last deletion step that still has a face
    // deleted back; false when there is none.
    bool undoFaceDeletion();
    // Gives every deleted face back without drawing and forgets the history.
    void clearFaceDeletions();
    // The faces deleted from the view (floor, list index), oldest first, and
    // how many each deletion step added.
    struct FaceDeletions {
        std::deque<std::pair<int16_t, int32_t>> entries;
        std::deque<int32_t> groups;
    };
    const FaceDeletions* getFaceDeletions() const { return mFaceDeletions.get(); }

private:
    // Gives back the faces of the newest `count` entries of the history
    // (taking them out of it); how many were still deleted.
    int32_t restoreFaceDeletionStep(int32_t count);
    std::unique_ptr<FaceDeletions> mFaceDeletions;

public:
    // --- The scene of a 3D window opened from a sheet ---------------------------------
    ~viewScene() override;
    // The number of the view the scene was made for; negative when it has
    // none, which makes the scene unusable.
    int32_t getViewNumber() const { return mViewNumber; }
    void setViewNumber(int32_t number) { mViewNumber = number; }
    bool isValid() const { return mViewNumber >= 0; }
    // The value the scene was made with.
    int32_t getSceneValue() const { return mSceneValue; }
    void setSceneValue(int32_t value) { mSceneValue = value; }
    // The display options of the scene's view, option n in bit n mod 32 of
    // word n / 32 (0 to 127; others throw std::out_of_range). Setting them
    // sets them in the attached plan too.
    const std::array<uint32_t, 4>& getDisplayOptions() const { return mDisplayOptions; }
    void setDisplayOptions(const std::array<uint32_t, 4>& words);
    bool hasDisplayOption(int n) const;
    void setDisplayOption(int n, bool on);
    // Whether the scene is shown (for vector views, by a display option).
    bool getDisplayFlag() const { return mDisplayFlag; }
    void setDisplayFlag(bool on) { mDisplayFlag = on; }
    // The scene's flag bits: 1 a whole-building scene, 0x40 and 0x80 a
    // cross section through the whole building asked for as such.
    static constexpr uint32_t kSceneWholeBuilding = 0x1;
    static constexpr uint32_t kSceneForcedSection = 0x40 | 0x80;
    // Scene flag 0x80 of a view: its window is not refitted after a
    // collection.
    static constexpr uint32_t kSceneNoRefit = 0x80;
    uint32_t getSceneFlags() const { return mSceneFlags; }
    void addSceneFlags(uint32_t bits) { mSceneFlags |= bits; }
    // The document defaults' 3D byte, copied when the window opens.
    uint8_t getPlanByte2() const { return mPlanByte2; }
    void setPlanByte2(uint8_t value) { mPlanByte2 = value; }
    // Where light and the view come from: three direction values, a value
    // and a further value, and a flag.
    struct ViewDirection {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double value = 0.0;
        double extra = 0.0;
        bool flag = false;
    };
    const ViewDirection& getViewDirectionRecord() const { return mViewDirection; }
    void setViewDirectionRecord(const ViewDirection& record) { mViewDirection = record; }
    // The scene's 3D transform (null before it was given one).
    const devTrans3* getConv3D() const { return mConv3D.get(); }
    // A camera made for the scene's window goes with the scene; a camera of
    // a floor or a CAD plan that the scene shows stays theirs.
    void adoptCamera(std::unique_ptr<camera> own);
    bool ownsCamera() const { return mOwnedCamera != nullptr; }
    // Gives the adopted camera up to a new owner (the caller).
    camera* releaseOwnedCamera();

private:
    std::unique_ptr<devTrans3> mRememberedView;

public:
    // --- The scene as a 3D sub-document of a plan (dialog previews) ----------
    // A scene that shows the floor plan in 3D for a view of the kind (4 for
    // previews); null when the plan belongs to no document.
    static std::unique_ptr<viewScene> createFor(plan& floorPlan, int16_t viewKind);
    // Makes the scene's floors ready and gives the 3D model of its own
    // floor, the one its floor plan holds (made when the floor has none);
    // null without a floor plan.
    plan3D* getPlan3D();
    // The faces collected for drawing are given up: the models changed, or
    // the scene is to be collected again; the floors' models forget their
    // record of the scene's last collection.
    void refreshScene();
    // What the scene drew from its models goes (their build changed).
    void dropDrawingData();
    int32_t getRefreshCount() const { return mRefreshCount; }
    // The rendered windows that show the scene prepare their drawing again.
    void markRenderWindowsForRebuild();
    // The models in which the scene holds a view slot (kept by the models:
    // a model that goes away, or frees the slot, takes itself off).
    void noteSlotModel(plan3D* model);
    void forgetSlotModel(const plan3D* model);
    const std::vector<plan3D*>& getSlotModels() const { return mSlotModels; }
    // The layer set the scene shows its floors through: the one chosen for
    // it, else the current set of its document.
    std::shared_ptr<const layerSet> getLayerSetRef() const;
    void setLayerSetRef(std::shared_ptr<const layerSet> chosen) { mLayerSetRef = std::move(chosen); }
    // Marks a scene built for a dialog's preview.
    bool isPreview() const { return mPreview; }
    void setPreview(bool on) { mPreview = on; }

    // --- The 3D view document: its floors, models and collection --------------------
    static constexpr int16_t kTypeCode = 83;
    // A view of the kind on the floor plan's floor, registered with the
    // model of every floor it shows (made when the floor has none, or its own
    // model with usesPrivateModel). When no view slot was free the floor
    // number is -1 and the creator must discard the scene (272031007).
    viewScene(Document* document, plan* floorPlan, int16_t viewKind, bool plotPlanView, bool usesPrivateModel);
    // Wall elevations, elevations and cross sections; overviews; the kinds
    // that show every floor.
    static bool isElevationKind(int32_t kind) { return kind == 4 || kind == 5 || kind == 6; }
    static bool isOverviewKind(int32_t kind) { return kind == 2 || kind == 3; }
    static bool isAllFloorKind(int32_t kind) { return kind == 3 || kind == 6 || kind == 9; }
    bool hasLiveCamera() const;
    // The light a new view gives a model that has none: (0.3, 1, -1) made unit.
    static Vector3 getDefaultLightDirection();
    bool lacksLiveCamera() const { return !hasLiveCamera(); }
    // The model of a floor the scene shows (its own floor, or any for the
    // all-floor kinds): its private model or the floor plan's; null for other
    // floors and missing plans or models.
    plan3D* getPlan3D(int32_t floor) const;
    // The scene's slot in that floor's model; -1 when it holds none.
    int16_t getViewSlot3D(int32_t floor) const;
    // Takes the highest free view slot of the plan's model (made when
    // missing): the floor number, or -1 when all eight are taken.
    int32_t registerWithModel(plan& floorPlan);
    void registerWithModels();
    // The floors the scene shows, in floor order.
    std::vector<int32_t> shownFloors() const;
    // Builds the models of the shown floors that are not built yet; true
    // when one was built.
    bool buildShownModels() const;
    // The preset layer set a new view starts with: 5 for a plot plan, 7
    // for the elevation kinds, 2 otherwise.
    int32_t getDefaultLayerSetKind() const { return mDefaultLayerSetKind; }
    bool isPlotPlanView() const { return mPlotPlanView; }
    bool usesPrivateModel() const { return mUsesPrivateModel; }
    const std::shared_ptr<plan3D>& getPrivateModel() const { return mPrivateModel; }

    // Forgets the last collection (the models' records of it fail the reuse
    // test) and empties the collected list.
    void invalidateCollection();
    // Deletes the view's own copies and, unless the caller clears them face
    // by face, the hidden bit of its slot in every face of the models it
    // holds a slot in.
    void resetViewCopies(bool clearHiddenBits = true);
    // Deletes the pieces of the list that are not view copies and empties it.
    static void clearFaceList(std::vector<Face*>& list);
    void deleteScratchFaces();
    // The faces' projected bounds widened by 1, cut by the request.
    static void getFacesRect(const std::vector<Face*>& faces, const std::array<double, 4>& request,
                             std::array<double, 4>& out);

    // Builds the face list for drawing, picking and hidden lines: nothing
    // while building is suspended; flag 0x100 stops after the collection.
    void buildFaceList(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect, uint32_t flags);
    // Collects the faces the view sees in the device rectangle: 1 when it
    // collected, 0 when the last collection still serves (a point request
    // inside its rectangle) or a floor's collection was abandoned.
    int collectFaces(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect);
    // The projected extent of faces, gathered face by face: minimum x and
    // y, maximum x and y (empty: the minimum above the maximum).
    struct ProjectedExtent {
        double x0 = 2147483647.0;
        double y0 = 2147483647.0;
        double x1 = -2147483647.0;
        double y1 = -2147483647.0;
        // As std::min and std::max take them: the value held stays on a
        // tie and when either is a NaN.
        void addX(double minX, double maxX)
        {
            x0 = minX < x0 ? minX : x0;
            x1 = x1 < maxX ? maxX : x1;
        }
        void addY(double minY, double maxY)
        {
            y0 = minY < y0 ? minY : y0;
            y1 = y1 < maxY ? maxY : y1;
        }
    };
    // One floor's faces appended to the list; 1 (-1 abandons the collection).
    // After a change of transform (the copies reset without their hidden
    // bits) each face's bit of the view's slot is cleared as it is reached;
    // the extent, when given, takes the projected bounds of each face of the
    // model, in list order, as fitWindowToFaces would.
    int collectFloorFaces(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect,
                          int32_t floor, bool transformChanged, bool wallsNextToCameraFilter,
                          ProjectedExtent* modelExtent = nullptr);
    // Clips a face to the view volume: the face, its last piece, or null.
    Face* clipFaceToView(Face* face, double nearDistance, double farDistance);
    Face* clipAgainstViewPlanes(Face* face, double nearDistance, double farDistance, std::vector<Face*>& pieces);
    Face* clipAtViewPlane(Face* face, int plane);
    const std::vector<Face*>& getViewCopies() const { return mViewCopies; }
    Face* getScratchFace(int index) const { return index >= 0 && index < 6 ? mScratchFaces[size_t(index)] : nullptr; }
    uint8_t getFilterFlag() const { return mFilterFlag; }
    void setFilterFlag(uint8_t flag) { mFilterFlag = flag; }
    // Objects whose faces alone a parallel view collects (the first 20).
    void setFocusObject(int index, lobject* object);
    lobject* getFocusObject(int index) const { return index >= 0 && index < 20 ? mFocusObjects[size_t(index)] : nullptr; }
    int16_t getPartSelector() const { return mPartSelector; }
    void setPartSelector(int16_t selector) { mPartSelector = selector; }
    void setSuspended(bool on) { mSceneFlags = on ? mSceneFlags | kSceneSuspended : mSceneFlags & ~kSceneSuspended; }
    static constexpr uint32_t kScenePlotLinesStale = 0x20;
    static constexpr uint32_t kSceneSuspended = 0x40;
    void clearSceneFlags(uint32_t bits) { mSceneFlags &= ~bits; }
    int32_t getNextCopyNumber() const { return mNextCopyNumber; }

    // --- What an elevation keeps about the rooms around its camera -----------------
    // Rooms (by their number in the floor's room list), cabinets and walls
    // (by key), and the electrical items standing in those rooms.
    std::vector<int32_t>& getCameraRooms() { return mCameraRooms; }
    std::vector<int32_t>& getRoomCabinets() { return mRoomCabinets; }
    std::vector<int32_t>& getFacingWalls() { return mFacingWalls; }
    bool isCameraRoom(int32_t key) const;
    bool isRoomCabinet(int32_t key) const;
    bool isFacingWall(int32_t key) const;
    // Rebuilt after every model rebuild from the camera's rooms.
    void collectRoomElectricals();
    bool containsElectrical(const lobject* object) const;
    const std::vector<lobject*>& getRoomElectricals() const { return mRoomElectricals; }
    // A clip plane of the view: kinds 0 and 1 the side planes of an
    // elevation's room, 2 and 3 the camera's back and front planes.
    // Where a face crosses a clip plane (the face is not owned).
    struct SectionSegment {
        Face* face = nullptr;
        Location3 start;
        Location3 end;
    };
    struct ClipPlaneRecord {
        int16_t kind = 0;
        Location3 point;
        Vector3 normal;
        // The crossings of the faces tested against the plane.
        std::vector<SectionSegment> segments;
    };
    std::vector<ClipPlaneRecord>& getClipPlanes() { return mClipPlanes; }
    const ClipPlaneRecord* findClipPlane(int16_t kind) const;
    // The device x of the side planes (kinds 0 and 1); a limit without a
    // plane keeps the value given.
    void getElevationLimits(double& left, double& right) const;
    // After a model rebuild: the rooms around the camera and what stands in
    // them are found again (the electrical items, until the rooms
    // themselves are searched).
    void refreshCameraContext()
    {
        findCameraRooms();
        collectRoomCabinets();
        computeRoomClipPlanes();
        collectRoomElectricals();
    }
    // Wall elevations (4) and the other room view (7): the room the camera
    // stands in and the rooms open to it (RoomClipPlanes.cpp).
    void findCameraRooms();
    // The cabinets standing in those rooms, by their slot in the floor's
    // cabinet list.
    void collectRoomCabinets();
    // The walls of those rooms that face the camera (by their slot in the
    // floor's wall list), and the left and right side planes (kinds 0 and
    // 1) at the outermost of them; planes are left alone when none faces.
    void computeRoomClipPlanes();

    // --- Rebuilding the models the scene shows -----------------------------------------
    // Registers with the models again, rebuilds them, and takes the value as
    // its drawing context mode.
    void rebuildModels(Document& document, uint8_t value, bool force);
    // The rebuild a camera asks for: not for elevations or without a camera
    // that a view shows.
    void rebuildFromCamera();
    uint8_t getContextMode() const { return mContextMode; }


    // --- Faces a view leaves out ------------------------------------------------------
    // Whether the view keeps the face (keepSmallFaces for the OpenGL side).
    bool acceptsFace(TovelView* view, Face& face, bool keepSmallFaces);
    bool acceptsFaceKind(Face& face, int32_t sourceNumber, TovelView* view, bool keepSmallFaces);
    static bool acceptsSmallFace(const Face& face, bool keepSmallFaces);
    bool acceptsFramingFace(const Face& face);
    // The camera's plan point and the plan direction at right angles to its
    // viewing direction.
    pvector getCameraPlaneLine() const;
    // How deep in front of an elevation's camera framing members are shown
    // (length units; 0 or less shows them all).
    int16_t getFramingViewDepth() const { return mFramingViewDepth; }
    void setFramingViewDepth(int16_t depth) { mFramingViewDepth = depth; }
    // Curved walls standing right in front of a perspective camera's eye
    // (at most three, kept in the first three focus objects): their faces,
    // and those of the cabinets standing against them, would fill the view.
    // A wall whose hit point lies in a door or window is kept unless the
    // camera removes walls with openings too. The count found.
    int16_t findWallsNextToCamera();
    // Whether the face belongs to one of those walls or to a cabinet
    // against one; such a face is also hidden in the scene's view slot.
    bool isFaceOfWallNextToCamera(Face& face);
    // The number of the object a face was built for; a piece or view copy
    // answers for the face of its floor's model it came from (-1 when that
    // face is gone).
    int32_t getSourceObjectNumber(const Face& face) const;
    // Whether the face is a piece or a copy the view made of a face of a
    // floor's model.
    static bool isPieceOrCopy(const Face& face);

    // --- View volume and depth range ------------------------------------------------------
    void makeViewVolumeFaces(double nearDistance, double farDistance);
    // The view-space depth of the point the distance in front of the eye.
    double eyeDepthAtDistance(double distance) const;
    void getSceneBounds(BoundingBox& box) const;
    // Fits the near and far distances to the scene, or takes them from a
    // clipping camera; gives the scene bounds.
    void setDepthRange(Location3& maxCorner, Location3& minCorner);

    // --- The view transform ------------------------------------------------------------
    // Every change of the transform is passed on to the windows showing the
    // scene and to the attached plan. A zero device size is reported and
    // still taken.
    void setConv3D(const devTrans3& transform);
    devTrans3* getConv3DMutable() { return mConv3D.get(); }
    void setWindowRect(const devTrans3::Window2D& window);
    void fitToBox(const DoubleRect& box);
    void saveTransform();
    bool isTransformSaved() const { return mTransformSaved; }
    void restoreTransform();
    // The 2D window round the projected faces, widened by 1/40 of its width.
    // The models' faces' extent, when the collection gathered it, stands for
    // a walk over them.
    void fitWindowToFaces(TovelView* view, const std::vector<Face*>& faces,
                          const ProjectedExtent* modelExtent = nullptr);
    // The device area of the face, widened by 3, invalidated in the views.
    void invalidateFaceArea(const Face* face);
    const std::array<int32_t, 4>& getLastInvalidatedArea() const { return mLastInvalidatedArea; }
    const transform3& getSceneTransform() const;
    // Takes the transform without telling the windows (a view's scoped
    // change of its transform ends); the attached plan still follows.
    void setTransformQuietly(const devTrans3& transform);
    // A new device size: the 2D window grows with the width; nothing for a
    // zero size.
    void setDeviceSize(double width, double height);
    // Takes the scale, the placing of the origin and the window of a 2D
    // device transform (a plan drawn to the same scale as the view).
    void adopt2DTransform(const devTrans& flat);
    // A parallel elevation along the line over the listed objects of the
    // plan (all of them when none are listed); the attached plan's plot
    // lines are out of date afterwards.
    void frameElevation(const pvector& line, const std::vector<int32_t>& objects, const ElevationPlanData& plan);
    // The rotation of the view: its world-to-view matrix without the
    // translation, each row made unit.
    void getOrientation(transform3& out) const;
    // The scene's picture through the mapping (the view's 2D and 3D
    // transforms) into the rectangle; false, the rectangle untouched, for
    // an off-screen view or a scene without faces.
    bool getViewExtent(TovelView& view, DoubleRect& rect, const TwoThreeTrans& mapping) const;
    // A parallel view shows the whole picture of the scene and its scroll
    // bars follow; a perspective one is left as it stands.
    void fitViewToScene(TovelView& view);
    // The scroll bars of every window showing the scene follow where the
    // window stands in the scene's picture.
    void updateWindowScrollBars();

    // --- The windows showing the scene ---------------------------------------------------
    // Asks each to close (not forced).
    void closeWindows();
    // Refreshes the scene, then has each window draw its changed view.
    void refreshWindows();

    // --- The light of the models ---------------------------------------------------------
    // The direction, unless a shown model already has one (the last such
    // floor's wins); the scene's own floor model takes it when it has none.
    void setLightDirection(const Vector3& direction);
    // From the viewer, tilted down: the viewing direction plus (0, 0, -0.8).
    void setLightFromView();
    const Vector3& getSceneLightDirection() const { return mSceneLight; }
    // Gives the shown models their surface materials (when forced or not
    // yet done); 1 when the scene switched to colour drawing.
    int applyMaterials(bool force);

private:
    void passTransformOn();
    devTrans3& conv3D();
    std::vector<Face*> mViewCopies;
    std::array<Face*, 6> mScratchFaces{};
    std::unique_ptr<transform3> mSceneTransform;
    int16_t mTransformStamp = 32766;
    int32_t mNextCopyNumber = 0;
    std::array<lobject*, 20> mFocusObjects{};
    // The first focus objects hold the walls next to a perspective camera.
    bool mHoldsWallsNextToCamera = false;
    int16_t mPartSelector = -1;
    uint8_t mFilterFlag = 0;
    bool mPlotPlanView = false;
    bool mUsesPrivateModel = false;
    std::shared_ptr<plan3D> mPrivateModel;
    std::unique_ptr<devTrans3> mSavedTransform;
    bool mTransformSaved = false;
    bool mSkipSideClipping = true;
    int32_t mDefaultLayerSetKind = 2;
    int16_t mFramingViewDepth = 0;
    std::array<int32_t, 4> mLastInvalidatedArea{};
    std::vector<int32_t> mCameraRooms;
    std::vector<int32_t> mRoomCabinets;
    std::vector<int32_t> mFacingWalls;
    std::vector<lobject*> mRoomElectricals;
    std::vector<ClipPlaneRecord> mClipPlanes;
    uint8_t mContextMode = 0;
    Vector3 mSceneLight = getDefaultLightDirection();
    // The centre of the view volume: the inner side of its six planes.
    Location3 mVolumeCentre;

public:
private:
    bool mPreview = false;
    std::vector<plan3D*> mSlotModels;
    std::shared_ptr<const layerSet> mLayerSetRef;
    int32_t mRefreshCount = 0;

    std::vector<std::pair<const plan3D*, int16_t>> mModels;
    std::vector<Face*> mFaces;
    bool mSkip = false;
    uint8_t mStateFlags = 0;
    std::unique_ptr<devTrans3> mCameraPosition;
    plan* mFloorPlan = nullptr;
    int16_t mViewType = 0;
    int16_t mFloorNumber = -1;
    cadPlan* mCadPlan = nullptr;
    camera* mCamera = nullptr;
    plan* mCameraPlan = nullptr;
    std::vector<int16_t> mCollectedFloors;
    int32_t mRebuildCount = 0;
    // The scene of a 3D window opened from a sheet.
    int32_t mViewNumber = 0;
    int32_t mSceneValue = 0;
    std::array<uint32_t, 4> mDisplayOptions{};
    bool mDisplayFlag = false;
    uint32_t mSceneFlags = 0;
    uint8_t mPlanByte2 = 0;
    ViewDirection mViewDirection;
    std::unique_ptr<devTrans3> mConv3D;
    // Deletes the adopted camera where the camera is known.
    struct CameraDeleter {
        void operator()(camera* owned) const;
    };
    std::unique_ptr<camera, CameraDeleter> mOwnedCamera;

public:
    // --- Hidden surfaces: classifying, splitting and ordering faces --------------------
    // (FaceSplit.cpp, DepthSort.cpp, FaceOrdering.cpp, FaceBSP.cpp)
    // A piece or copy stands for the face of its floor's model it came from;
    // other faces for themselves. Null when the index is stale.
    Face* resolveFace(Face* face) const;
    // The face at the list index of the floor's model; null when the scene
    // shows no model for the floor or the index is outside its list.
    Face* getModelFace(int32_t floor, int32_t index) const;
    // Where the face lies against the reference's plane: 0 in front, 1
    // behind, 2 spanning, 3 parallel planes; side is the dominant side.
    int classifyFace(const Face& face, Face* reference, int& side) const;
    // The same against a reference already resolved to its model face.
    static int classifyAgainstResolved(const Face& face, const Face* resolved, int& side);
    // Cuts the face along the reference's plane into two new faces (owned by
    // the caller); false, with nothing made, when it does not cut in two.
    bool splitFaceByPlane(Face* split, Face* reference, int16_t partnerCut, Face** result1, Face** result2,
                          int16_t mode);
    // The transform faces are projected with: the scene's, else its view's.
    const transform3& projectionTransform();
    void setSceneTransform(const transform3& points);
    // The number of the next piece a split makes.
    int32_t takePieceNumber() { return mNextCopyNumber++; }

    // Painter's order by the depth sort; throws SwitchToBSPException when it
    // stalls. Rectangles are minimum x, minimum y, maximum x, maximum y.
    void depthSort(std::vector<Face*>& list, const double rect[4]);
    int splitAndReinsert(Face* face, Face* cutter, uint32_t options, const double rect[4], std::deque<Face*>& work);
    bool cutAlongDiagonal(Face* face, bool inList, const double rect[4], std::deque<Face*>& work);
    bool halveBoth(Face* s, Face* q, const double rect[4], std::deque<Face*>& work);
    // Painter's order by a BSP tree of the faces.
    void orderFacesBsp(std::vector<Face*>& list, const double rect[4]);
    // Painter's order: the BSP tree when chosen, else the depth sort after a
    // presort and an occlusion cull, the tree when the sort stalls.
    void sortFaces(TovelView* view, std::vector<Face*>& list, const double rect[4]);
    void depthSortFaces(TovelView* view, std::vector<Face*>& list, const double rect[4]);
    static void presortFaces(std::vector<Face*>& list);
    struct Occluder {
        Face* face = nullptr;
        double rect[4] = {0.0, 0.0, 0.0, 0.0};
        double depth = 0.0;
        double area = 0.0;
    };
    void selectOccluders(TovelView* view, const std::vector<Face*>& list, std::vector<Occluder>& occluders) const;
    static void cullOccludedFaces(std::vector<Face*>& list, std::vector<Occluder>& occluders);
    // Whether the BSP tree orders this scene's faces (its camera's byte, or
    // the preference without a camera).
    bool usesBspOrdering() const;

    // A long sort or draw stops when the user asks (Esc): the check is the
    // drawing window's; the scene keeps the cancel until its next draw.
    void setCancelCheck(std::function<bool()> check) { mCancelCheck = std::move(check); }
    bool isCancelRequested() const { return mCancelCheck && mCancelCheck(); }
    bool isCancelled() const { return mCancelled; }
    void setCancelled(bool on) { mCancelled = on; }
    bool isDepthSortEnabled() const { return mDepthSortEnabled != 0; }
    void setDepthSortEnabled(bool on) { mDepthSortEnabled = on ? 1 : 0; }
    void setContextMode(uint8_t mode) { mContextMode = mode; }

    // --- Drawing faces (FaceDrawing.cpp) ----------------------------------------------
    // Hides the edges the faces share with a neighbour, except silhouettes.
    void prepareFaceEdges(const std::vector<Face*>& faces, TovelView* view, const LayerOwner* layers);
    // 0 no edges, 1 every edge, 2 the drawn edges.
    int edgeSegmentMode(const Face& face, const TovelView* view, const LayerOwner* layers) const;
    // The face's edges with its pen (set up here unless keepPen); a 3D
    // context draws the shared or the unshared edges as sharedOnly says.
    void drawFaceEdges(Face& face, const TovelView* view, Draw3DContext& context, bool keepPen, bool sharedOnly);
    void drawEdgeLine(Face& face, Draw3DContext& context, const Location3& start, const Location3& end);
    bool isFaceFilled(const Face& face, const TovelView* view, bool ignoreFacing) const;
    rgbColor getFaceFillColor(const Face& face) const;
    // Fills the face's screen polygon in its colour (or the brush selected
    // when the context draws no fills).
    void fillFace(const Face& face, drawingContext& context) const;
    // One face: filled, then outlined; a picture face that looks at the
    // viewer shows its picture instead.
    void drawFace(const TovelView* view, drawingContext& target, Face& face);
    // The picture of a picture face (a billboard's) on its screen
    // quadrilateral; nothing when the face has no billboard with a picture
    // that loads.
    void drawPictureFace(drawingContext& target, const Face& face);
    // The ordered faces back to front, stopping when the user cancels.
    void drawFaces(const TovelView* view, const std::vector<Face*>& faces, drawingContext& target, uint32_t flags);

    // --- Panelled hidden-surface drawing (PanelledDraw.cpp) -------------------------------
    // Rectangles are left, top, right, bottom in device units.
    using DeviceRect = std::array<double, 4>;
    void drawInContext(drawingContext& context, const DeviceRect& rect);
    // Draws for the view with the context's colour mode.
    void drawForView(drawingContext& context, TovelView* view, const DeviceRect& rect);
    void drawScene(TovelView* view, windContext& context, const DeviceRect& rect, uint32_t flags);
    void drawInPanels(TovelView* view, windContext& context, const DeviceRect& rect, uint32_t flags);
    // Collects, filters, presorts and culls the faces and plans the panels;
    // false when cancelled.
    bool prepareFaces(TovelView* view, windContext* context, std::vector<Face*>& list, const DeviceRect& rect,
                      uint32_t flags, std::vector<double>& widths, std::vector<std::vector<double>>& heights);
    void planPanelColumns(const std::vector<Face*>& faces, const DeviceRect& rect, std::vector<double>& widths,
                          std::vector<std::vector<double>>& heights);
    void planPanelRows(const std::vector<Face*>& faces, const DeviceRect& column, double yOffset,
                       std::vector<double>& heights);
    void drawPanel(TovelView* view, drawingContext& target, const DeviceRect& panel, uint32_t flags);
    void collectFacesInRect(const DeviceRect& rect, std::vector<Face*>& out) const;
    // The collected faces presorted and culled, then those in the area into
    // the list with their edges prepared, in painter's order.
    void orderCollectedFaces(TovelView* view, const DeviceRect& area, const LayerOwner* layers,
                             std::vector<Face*>& ordered);
    static void collectVisibleFaces(const std::vector<Face*>& list, std::vector<Face*>& out,
                                    const drawingContext& context);
    // Receives the area an object's outline lines are drawn over and the
    // tolerance they are merged with.
    using ObjectOutlineCollector = std::function<void(const DeviceRect& area, double tolerance)>;
    // Readies the scene for the outline lines of an object: the faces the
    // view sees collected (and ordered under the tree ordering, as the
    // drawing orders them), then the collector given their area; on a
    // layout the collector is left out unless layouts merge lines.
    void prepareObjectOutline(TovelView* view, const ObjectOutlineCollector& collector, bool layout);
    const DeviceRect& getLastDrawRect() const { return mLastDrawRect; }
    void setLastDrawRect(const DeviceRect& rect) { mLastDrawRect = rect; }

    // --- Hidden-line removal (HiddenLines.cpp) ---------------------------------------------
    // With hidden lines removed the faces' edges are not drawn one by one:
    // each batch of ordered faces (ending at a picture face and at the end
    // of the list) gives the visible parts of its edges as plot lines.
    bool removesHiddenLines() const { return mRemoveHiddenLines; }
    void setRemoveHiddenLines(bool on) { mRemoveHiddenLines = on; }
    // The faces first .. end - 1 of the ordered list into the array, and the
    // array drawn into the target; nothing unless hidden lines are removed.
    void removeHiddenLinesInBatch(const TovelView* view, const std::vector<Face*>& faces, size_t first, size_t end,
                                  drawingContext& target);
    // The scene's hidden-line drawing as plot lines: every face the view
    // sees through the scene's transform, ordered as a drawing orders them,
    // gives the visible pieces of its edges (the array is emptied first).
    void makePlotLines(TovelView* view, drawingContext& context, PlotLineArray& lines);
    // The visible edge pieces of the batch (back to front) as plot lines;
    // a cancel keeps the lines found so far.
    void removeHiddenLines(const TovelView* view, const std::vector<Face*>& faces, size_t first, size_t end,
                           drawingContext& context, PlotLineArray& lines);
    // The segments of one face's edges clipped by the grid's nearer faces.
    void addFaceEdges(const TovelView* view, Face& face, drawingContext& context, int mode, FaceGrid& grid,
                      PlotLineArray& lines, double depthTolerance);
    // A point nearer than this behind a face's plane lies on it: the view's
    // depth range divided by 2^16.
    double hiddenLineDepthTolerance() const;

    // --- Plot lines of the attached plan (PlotLineMerge.cpp) -----------------------------------
    // Whether the cut lines of an elevation's faces are to be merged into
    // its attached plan in this draw.
    bool plotLinesDue(const TovelView* view) const;
    // The same with the view's selection given.
    bool plotLinesDueWith(const std::vector<lobject*>& selection) const;
    // The segments (3D ends) merged into long lines; the first panel (flag
    // 0x40) starts the working lines, the last (0x80) puts them into the
    // attached plan in place of the old layer-9 lines of the drawn area.
    void mergePlotLines(const TovelView* view, const std::vector<std::pair<Location3, Location3>>& segments,
                        const drawingContext* context, uint32_t panelFlags);

private:
    DeviceRect mLastDrawRect{};
    bool mRemoveHiddenLines = false;
    friend struct DepthSortRun;
    // The bookkeeping of the depth sort that is running; null between sorts.
    struct DepthSortRun* mSortRun = nullptr;
    std::function<bool()> mCancelCheck;
    bool mCancelled = false;
    uint8_t mDepthSortEnabled = 1;

public:
    // --- Views limited to chosen walls and rooms (viewSceneLimits.cpp) ----------------
    // A limited view shows only what it lists: walls by their slot in their
    // plan's wall list, rooms by their sequence number.
    void setLimitedTo(std::vector<int32_t> walls, std::vector<int32_t> rooms);
    void clearLimits();
    bool isLimited() const { return mLimited; }
    bool showsWall(int32_t number) const;
    bool showsRoom(int32_t number) const;

private:
    bool mLimited = false;
    std::vector<int32_t> mShownWalls;
    std::vector<int32_t> mShownRooms;
};

// Removes the null entries of a face list: the last faces fill the holes,
// so the order is not kept.
void compactFaceList(std::vector<Face*>& list);
// Removes the null entries keeping the order.
void removeNullFaces(std::vector<Face*>& list);
// Whether at least two of the six pairs of the four corners are equal.
bool isDegenerateQuad(const std::array<Location3, 4>& corners);
// How far the point lies along the camera's viewing direction from its eye
// (0 behind it).
double cameraDistanceOf(const camera& viewer, const Location3& point);
// The faces of the scene's collection nearest to the viewer under the four
// corner cells and the middle cell of the device rectangle, each once, in
// cell order.
void pickFrontFacesInRect(viewScene& scene, std::vector<Face*>& result, const std::array<double, 4>& rect);
