#pragma once
// The 3D model of one floor: its faces, the light that shades them, and the
// decisions of which object owns the material of a face, which part of the
// owner colours it and which default material kind a face falls back on.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"

class CabinetPart3D;
class Face;
class FaceObject;
class MapToCurved;
class pvector;
class cabinet;
class layerSet;
struct CabinetPartRecord;
class genPlanInfo;
class lobject;
class opening;
class Wall;
class plan;
class room;
class viewScene;
class wallRoomObject;

// Where a floor build reports its stages (resource text numbers) and how
// far it got (0 to 100).
class Plan3DBuildProgress {
public:
    virtual ~Plan3DBuildProgress() = default;
    virtual void setStage(int16_t textId) = 0;
    virtual void setPercent(int32_t percent) = 0;
};

// The part of its owner that colours a face, for owners that decide it
// themselves; -1 leaves it to the face kind.
class FacePartOwner {
public:
    virtual ~FacePartOwner() = default;
    virtual int32_t getFacePart(const Face& face) const = 0;
};

// Glazing faces of windows and doors (kinds 83, 110 and 111 whose glazing
// marks are clear).
bool isGlazingFace(const Face& face);

// The part of the owner that colours a face of a kind, by the face kind.
int32_t defaultFacePart(int32_t kind, const lobject* owner, int32_t subIndex, bool side);

class plan3D {
public:
    plan3D(plan* floorPlan, genPlanInfo* defaults);
    ~plan3D();

    std::vector<std::unique_ptr<Face>>& getFaces() { return mFaces; }
    plan* getFloorPlan() const { return mPlan; }
    // The light: a direction and a length.
    void setLight(const Vector3& direction, double length)
    {
        mLightDirection = direction;
        mLightLength = length;
    }
    bool isShaded() const { return mShaded; }

    // Objects of other plans shown in this model through reference items:
    // a face that came through one carries the item's slot as its object
    // index and is marked (Face::mReferenced, Face::mReferencedAgain), and
    // its owner is found by the object index the item holds.
    struct ReferenceItem {
        int32_t objectIndex = -1;
    };
    // Answers the item's slot.
    int32_t addReferenceItem(int32_t objectIndex);
    const std::vector<ReferenceItem>& getReferenceItems() const { return mReferenceItems; }

    // The object owning the material of a face; null for none.
    lobject* findFaceOwner(Face& face);
    int32_t getFacePart(const Face& face, const lobject* owner) const;
    // The default material kind of a face; -1 for kinds that have none.
    static int32_t defaultMaterialKindOfFace(const Face& face);
    // Fills the face's material number.
    void resolveFaceMaterial(Face& face);
    // The face's shade level from the angle between its normal and the light.
    void computeShadeLevel(Face& face) const;
    // Shades every face that is not glass, here and in the scenes of the open
    // 3D views that show this model.
    void computeShadeLevels();
    // Shades the faces of a scene that belong to this model's floor there
    // (none when the scene is skipped or does not hold this model).
    void shadeSceneFaces(viewScene& scene) const;

    // A new face over the first `count` points, in reverse order when
    // `reversed`, registered with the model. Without edge flags every edge is
    // drawn; with them each edge keeps the flag of the same physical edge.
    Face* addPolygonFace(const Location3* points, const uint8_t* edgeFlags, int32_t count, bool reversed,
                         int32_t objectNumber, int32_t kind, int32_t partIndex, FaceObject* owner,
                         bool applyMaterial);
    // Files the face: bounds, owner, floor, list position, the open build
    // list, object number, and kind and part index when non-zero; with
    // applyMaterial and a kind, its material.
    void registerFace(Face& face, int32_t objectNumber, int32_t kind, int32_t partIndex, FaceObject* owner,
                      bool applyMaterial);
    // Appends the face pointer to the list; answers its index.
    int32_t appendFace(std::unique_ptr<Face> face);
    // Files a face made elsewhere at the end of the list (its slot stored),
    // and in the open build list.
    Face* addFace(std::unique_ptr<Face> face);
    // The material index, category and side code of a face of a plan
    // object, and the face's floor taken from the plan.
    void setFaceAttributes(Face& face, int32_t materialIndex, int32_t category, int32_t sideCode) const;
    // --- Build scopes and the floor build ---------------------------------------
    // Mode bits: hide seam edges, collecting (a face-list scope is open), and
    // a third bit saved and restored with them.
    static constexpr uint8_t kModeHideSeams = 1;
    static constexpr uint8_t kModeCollecting = 2;
    static constexpr uint8_t kModeThird = 4;
    uint8_t getModeFlags() const { return mModeFlags; }
    // While faces are built, the builders gather the faces they make.
    bool isBuilding() const { return (mModeFlags & kModeCollecting) != 0; }
    // The faces collected in the open face-list scope.
    std::vector<Face*>& getBuildList() { return mBuildList; }
    void clearBuildList() { mBuildList.clear(); }
    // Adds the faces of the object and of its members to the build list
    // (inside a scope, and for objects that contribute faces).
    void addObjectFaces(FaceObject& object);
    // Deletes the faces no object owns, leaving empty slots.
    void purgeOwnerlessFaces();
    void setFloor(int32_t floor);
    int32_t getFloorNumber() const { return mFloorNumber; }
    // Hides (or shows) the seam edge of every face of kinds 51, 52 and 77
    // that has one; nothing when the mode already is as asked.
    void setEdgeMode(bool hide);
    // Cleans up the faces of the build list: drops entries whose faces left
    // their model, and fills the output with the wall faces among them.
    void cleanUpFaces(bool markEdges, double creaseAngle, const std::vector<int32_t>* floorBelowWallFaces,
                      std::vector<int32_t>* wallFaceOutput);
    // Builds the floor's faces: every object of the floor plan builds into
    // the model, then the faces are merged. Nothing when built or while a
    // build runs.
    void build(Plan3DBuildProgress* progress);
    // The faces of the floor's platforms, and of the wall pieces around
    // openings, join the open build list (kept with the platforms and the
    // walls).
    void addPlatformFaces();
    void addWallPieceFaces();
    // The floor's roof sections, and its stairs and landings, clean up their
    // faces in scopes of their own (kept with the roofs and the stairs).
    void addRoofFaces();
    void addStairFaces();
    // Every face of one door or window (kept with the openings): the trim of
    // the wall's first side (side 0), its second (1) or both (any other
    // value), then the body by the opening's kind; flag 2 also asks for the
    // window's interior accessories. An opening with a library symbol gets
    // none of these.
    void addOpeningFaces(opening& hole, int16_t side, uint32_t flags);
    // The model must be built again before it is next drawn; the views that
    // use it drop what they drew from it.
    void invalidateBuild();
    bool isBuilt() const { return mBuilt; }
    // Whether the object's current faces are faces of this model: an
    // object keeps one face set, and faces another model made (a model
    // since gone, or this one before it let its faces go) are not here.
    bool ownsFacesOf(const FaceObject& object) const;
    int16_t getBuildState() const { return mBuildState; }
    std::vector<int32_t>& getWallFaceIndices() { return mWallFaceIndices; }

    // Writes "Build 3D Model Floor " and the floor number into the main
    // frame's status bar.
    void showBuildStatus() const;
    // Set by the surface-material pass once it has given the faces their
    // materials; cleared when the views are invalidated.
    bool areMaterialsApplied() const { return mMaterialsApplied; }
    void setMaterialsApplied(bool applied) { mMaterialsApplied = applied; }

    // --- The views that use the model -------------------------------------------
    static constexpr int kViewSlots = 8;
    // The view in a slot; null for a free slot and for a slot past the last.
    viewScene* getView(int index) const;
    // Puts the view into the slot (null frees it), telling the view that
    // leaves and the one that comes that their rendered windows must be
    // prepared again; nothing past the last slot or when the slot already
    // holds the view.
    void setView(int index, viewScene* view);
    // The slot of the view; -1 when it has none.
    int indexOfView(const viewScene* view) const;
    // Frees the view's slots without telling it (a view that goes away).
    void forgetView(const viewScene* view);
    // The views in slot order.
    std::vector<viewScene*> collectViews() const;
    // Whether a view asks not to have its window refitted after a collection.
    bool anyViewFlagged() const;
    // Every view refreshes its scene and has its rendered windows prepared
    // again; the model counts as not built for drawing, its shown bounds and
    // its materials are forgotten.
    void invalidateViews();
    // The device rectangle (left, top, right, bottom) of the last collection
    // a view made from the model, and that view's slot; a collection that no
    // longer holds keeps its rectangle with the right edge 0.
    void setCollected(const std::array<double, 4>& rect, int16_t slot)
    {
        mCollectedRect = rect;
        mCollectedSlot = slot;
    }
    const std::array<double, 4>& getCollectedRect() const { return mCollectedRect; }
    int16_t getCollectedSlot() const { return mCollectedSlot; }
    void invalidateCollectedRect() { mCollectedRect[2] = 0.0; }
    // The bounds of the faces a view shows, grown from the box given: worked
    // out for the first view that asks and kept for every view until the
    // views are invalidated.
    const BoundingBox& getSceneBounds(const viewScene& view, const BoundingBox& box);
    // Draws the face's edges along which it meets a neighbour turned the
    // other way on screen (its outline against the neighbour); edges are
    // only ever set drawn here. The option is the caller's and not read.
    void markSilhouetteEdges(Face& face, int option) const;
    // The layers the views of the model show together: a layer is in it when
    // a view has it, displayed when any view displays it; without views the
    // floor plan's own set. Made on first use.
    layerSet& getLayerUnion();
    void rebuildLayerUnion();

    // --- The cabinet builder's table of parts, emptied after every build -----
    void setCabinetPart(size_t index, std::shared_ptr<CabinetPart3D> part, cabinet* owner);
    void addCabinetPart(std::shared_ptr<CabinetPart3D> part, cabinet* owner);
    // The part at the index; null past the end.
    CabinetPart3D* getCabinetPart(size_t index) const;
    const CabinetPartRecord* getCabinetPartRecord(size_t index) const;
    size_t getCabinetPartCount() const;
    void clearCabinetParts();

    // --- What a preview scene sets up for the 3D drawing ---------------------
    // Flag bits of the model; 4 marks a model drawn as a dialog's preview.
    static constexpr uint32_t kFlagPreview = 4;
    uint32_t getFlags() const { return mFlags; }
    void setFlags(uint32_t flags) { mFlags = flags; }
    // The drawing mode the preview asks for (1 in previews, 0 otherwise).
    int16_t getPreviewMode() const { return mPreviewMode; }
    void setPreviewMode(int16_t mode) { mPreviewMode = mode; }
    // The light that shades the floor's vector views: the first direction a
    // scene or a preview gives the model stays, whichever view of the floor
    // comes later. Answers whether this one was taken.
    bool setLightDirectionOnce(const Vector3& direction);
    // The light of a model that only one scene draws (a preview's own).
    void setLightDirection(const Vector3& direction);
    bool isLightDirectionSet() const { return mLightDirectionSet; }
    const Vector3& getLightDirection() const { return mLightDirection; }

    // --- Memory running out while the models are rebuilt ------------------------
    // Lets every face go (the views first drop what they hold) and leaves
    // the model unbuilt.
    void freeFaces();

    // --- Wall layer faces ---------------------------------------------------------
    // Whether wall surfaces are split where the rooms along them change.
    bool splitsWallSurfacesAtRooms() const { return mSplitWallSurfaces; }
    void setSplitWallSurfacesAtRooms(bool on) { mSplitWallSurfaces = on; }

    // --- The floor plan's objects (plan3DPlanObjects.cpp) --------------------------
    // Adds the faces of the plan's own objects (countertops left out, they
    // come with their cabinets), then of the picture's extruded polylines and
    // parametric solids, to the open build list.
    void addPlanObjects();
    // The picture objects that addPlanObjects takes.
    static bool isPlanObjectOfFirstPass(const lobject& object);
    // A face over plan points at a height; with a reference line each point
    // rises by the slope times its distance along the line. More points than
    // kSlopedPolygonPoints are reported and cut.
    static constexpr int32_t kSlopedPolygonPoints = 80;
    Face* addSlopedPolygon(const Location2* points, int32_t count, double height, const pvector* slopeRef,
                           double slope, int32_t kind, FaceObject* owner, int32_t objectNumber);

    // --- Framed panels (plan3DFramedPanel.cpp) --------------------------------------
    // An upright panel made as a frame round a centre, the way a framed door
    // is: two stiles frameWidth wide over the whole height and two rails
    // frameHeight high between them, thickness deep behind the outer face;
    // the centre is a panel recessed by half the thickness (style 'c') or a
    // pane of glass an eighth of an inch thick midway through it (style 's',
    // its faces of glassKind). origin is the panel's start on its outer face
    // in plan, direction the unit direction along it (the outer face looks
    // to the direction's right); the panel runs length along it between the
    // elevations bottom and top. Where the frame leaves no centre the panel
    // is one solid slab. Every face takes kind, owner, object number and
    // side code; the faces of the outer face are tagged with outerTag.
    // Answers the faces made; nothing for a thickness, length or height
    // that is not above zero.
    struct FramedPanel {
        Location2 origin;
        Vector2 direction;
        double length = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        double thickness = 0.0;
        double frameWidth = 0.0;
        double frameHeight = 0.0;
        char style = 'c';
        int32_t kind = 0;
        int32_t glassKind = 0;
        int32_t objectNumber = 0;
        int32_t sideCode = 0;
        uint8_t outerTag = 0;
        FaceObject* owner = nullptr;
    };
    int32_t addFramedPanel(const FramedPanel& panel, std::vector<Face*>* made = nullptr);

private:
    bool mSplitWallSurfaces = true;
    friend class ScopedPlan3DFaceList;
    uint8_t mModeFlags = kModeHideSeams;
    bool mBuilding = false;
    bool mBuilt = false;
    // This model's face-set number, new whenever the model lets every face
    // go; objects note the number of the model whose build made their faces.
    uint64_t mFaceSet = 0;
    int16_t mBuildState = 0;
    int32_t mFloorNumber = 0;
    std::vector<Face*> mBuildList;
    std::vector<int32_t> mWallFaceIndices;
    bool mMaterialsApplied = false;
    std::array<viewScene*, kViewSlots> mViews{};
    std::array<double, 4> mCollectedRect{};
    int16_t mCollectedSlot = -1;
    BoundingBox mBounds;
    std::unique_ptr<layerSet> mLayerUnion;
    std::vector<std::unique_ptr<CabinetPartRecord>> mCabinetParts;

    void mergeFaces();
    static uint64_t newFaceSet();
    plan* mPlan;
    genPlanInfo* mDefaults;
    std::vector<std::unique_ptr<Face>> mFaces;
    Vector3 mLightDirection;
    bool mLightDirectionSet = false;
    double mLightLength = 1.0;
    bool mShaded = false;
    std::unique_ptr<wallRoomObject> mWallRoom;
    std::vector<ReferenceItem> mReferenceItems;
    uint32_t mFlags = 0;
    int16_t mPreviewMode = 0;

    // The object index whose object owns the face's material.
    int32_t ownerIndexOf(const Face& face) const;
    // The room beside the face's wall at the place along it that the wall's
    // sub-object of the face's sub-index gives; null for none.
    room* roomBesideWall(const Face& face, const Wall& wall) const;
    // The object of the plan's picture at an index; null for none.
    lobject* pictureObjectAt(int32_t index) const;

public:
    // --- Library symbol faces
    // The plan information the model was made with (materials, mesh table).
    genPlanInfo* getPlanDefaults() const { return mDefaults; }

    // --- Faces bent onto an arc while they are built (MapToCurved.cpp)
    // The mapping active on the model; null when none is.
    MapToCurved* getCurvedMapping() const { return mCurvedMapping; }
    void setCurvedMapping(MapToCurved* mapping) { mCurvedMapping = mapping; }

private:
    MapToCurved* mCurvedMapping = nullptr;
};

// The floor whose model, as the scene finds it, is the model; -1 without a
// scene or when no floor of the scene has it.
int32_t findFloorOfModel(const plan3D* model, const viewScene* scene);

// Collects the faces added while it lives into the model's build list;
// the faces an outer scope collected are set aside meanwhile.
class ScopedPlan3DFaceList {
public:
    ScopedPlan3DFaceList() = default;
    explicit ScopedPlan3DFaceList(plan3D& model) { attach(model); }
    ~ScopedPlan3DFaceList();
    ScopedPlan3DFaceList(const ScopedPlan3DFaceList&) = delete;
    ScopedPlan3DFaceList& operator=(const ScopedPlan3DFaceList&) = delete;
    void attach(plan3D& model);

private:
    plan3D* mModel = nullptr;
    uint8_t mSavedModes = 0;
    bool mSwapped = false;
    std::vector<Face*> mSetAside;
};

// A build of faces that cleans them up at its end; inside an open scope it
// leaves that to the outer scope.
class ScopedPlan3DFaceBuild {
public:
    explicit ScopedPlan3DFaceBuild(plan3D& model, bool markEdges = false);
    ~ScopedPlan3DFaceBuild();
    ScopedPlan3DFaceBuild(const ScopedPlan3DFaceBuild&) = delete;
    ScopedPlan3DFaceBuild& operator=(const ScopedPlan3DFaceBuild&) = delete;
    bool isActive() const { return mActive; }

private:
    plan3D& mModel;
    bool mMarkEdges;
    bool mActive;
    ScopedPlan3DFaceList mList;
};
