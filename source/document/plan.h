#pragma once
// Floor plans: one floor of a building, which owns every object placed on it.
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <boost/function.hpp>

#include "document/CadPlanOwner.h"
#include "document/SparsePtrArray.h"
#include "document/ObjectTraversal.h"
#include "document/basePlan.h"
#include "document/materialFixRecord.h"
#include "foundation/BoundingBox.h"
#include "model/TypedObject.h"

class BillBoard;
class plan3D;
class layerSet;
class DefaultTextObject;
class byLayerColor;
class DimensionDefaults;
class printerSetupInfo;
class sheetSetup;
class Electrical;
class FreePlanObject;
class segment3;
class Slab;
class frameBox;
class printContext;
class devTrans;
struct PrintSettings;
class Wall;
class cabinet;
class CounterTop;
class cadDetail;
class camera;
class Location2;
class pvector;
class TovelView;
class drawingContext;
class picture;
class platForm;
class room;
class roomParam;
struct RoomTraceRequest;
class roofParms;
class wallCorner;
class WallVertex;
class genTrans;
struct DoubleRect;
struct VisibleRect;
class FindInfo;

class plan : public TypedObject<plan, "plan", 30, 30, basePlan>, public CadPlanHolder {
public:
    // An empty floor, not yet placed (floor number -1), whose rooms are owed a
    // rebuild, with new room defaults.
    explicit plan(Document* document);
    ~plan() override;

    // The floor's 3D model; null until a 3D view first needs it.
    plan3D* getPlan3D() const { return m3DModel.get(); }
    const std::shared_ptr<plan3D>& getPlan3DPointer() const { return m3DModel; }
    void setPlan3D(std::shared_ptr<plan3D> model) { m3DModel = std::move(model); }
    // Set when the floor's 3D model is built.
    void markBuilt3D() { mBuilt3D = true; }
    bool isBuilt3D() const { return mBuilt3D; }
    // The walls of the floors below and above, held while this floor's model
    // builds so that its builders can meet them; released when it is done.
    void gatherAdjacentFloorWalls();
    void releaseAdjacentFloorWalls();
    // side < 0: the floor below; otherwise the floor above. Empty outside a
    // build.
    const std::vector<Wall*>& getAdjacentFloorWalls(int side) const
    {
        return side < 0 ? mWallsBelow : mWallsAbove;
    }
    // Appends the floor's objects that lie on layers the set displays.
    void collectObjectsInLayers(std::vector<lobject*>& list, const layerSet& layers);

    // Deletes every object of the floor; the floor stays usable, and clearing
    // it again deletes nothing.
    void clearAll();
    // True while clearAll deletes the floor's objects: a wall that goes then
    // leaves the walls it met alone, since they go with it.
    bool isClearing() const { return mClearing; }

    // The floor's body: always written in the newest layout; read from any
    // version into an empty floor, converted, and finished by the after-read
    // steps. A fault among the lists keeps what was read before it; on a
    // stream without record lengths the read then ends with bad data, since
    // the bytes after the fault can no longer be found.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The CAD plans the floor holds (the document holds the others).
    const CadPlanList& getFloorCadPlans() const { return getCadPlans(); }

    // Old roof defaults an old-file reader gave the floor; the settings
    // conversion hands them to the document defaults.
    roofParms* getPendingRoofParms() const { return mPendingRoofParms.get(); }
    void setPendingRoofParms(std::unique_ptr<roofParms> parms);
    std::unique_ptr<roofParms> takePendingRoofParms();
    // The document takes the defaults (null is a failed check), in place of
    // its old ones; old roof defaults the floor holds replace theirs.
    void setGenInfo(std::unique_ptr<genPlanInfo> info);
    // The length of the pony wall defaults, in plan units.
    double getPonyWallDefaultLength() const;
    // Moves the per-floor settings of an old body (and, for floor 1, its
    // default objects) into the document defaults.
    void convertLegacyInfo(int32_t version);
    // Repairs every floor reader runs after the settings: the default base
    // cabinet loses option bits old versions used otherwise; cabinets take
    // the slot they stand in (and, when one had to, every cabinet updates);
    // CAD details filed under a number that names another slot are deleted.
    void fixLegacyCabinets(int32_t version);
    // Every cabinet of the floor runs its update.
    void updateCabinets();
    void checkDetailNumbers();
    // Old-file repairs of the record-file reader, each within its versions:
    // the roof defaults' materials 9 and 10 from their material 5 (up to
    // 467); old default openings and the openings of the walls run their
    // old-file updates (up to 644); openings of foundation walls no higher
    // than the wall leaves free (files below 179, which the caller tests);
    // walls left with a single vertex go.
    void fixLegacyRoofDefaults(int32_t version);
    void convertLegacyDefaultObjects(int32_t version);
    void adjustEarlyWalls();
    void removeDegenerateWalls();
    // The number of wall vertices the body announced (old bodies only).
    int32_t getWallVertexCount() const { return mWallVertexCount; }
    // The vertex table the walls take their vertices from while the floor
    // is read; the floor owns what it holds.
    std::vector<WallVertex*>& getWallVertexTable() { return mWallVertices; }
    bool getStoredFlag() const { return mStoredFlag != 0; }
    void setStoredFlag(bool stored) { mStoredFlag = stored ? 1 : 0; }

    // The lists of the floor; the floor owns what they hold.
    SparsePtrArray<room*>& getRooms() { return mRooms; }
    SparsePtrArray<Wall*>& getWalls() { return mWalls; }
    SparsePtrArray<cabinet*>& getCabinets() { return mCabinets; }
    // Whoever may change the list through this drops the index of details
    // by link.
    SparsePtrArray<cadDetail*>& getCadDetails()
    {
        dropDetailLinkIndex();
        return mCadDetails;
    }
    SparsePtrArray<platForm*>& getPlatforms() { return mPlatforms; }
    SparsePtrArray<wallCorner*>& getWallCorners() { return mWallCorners; }
    std::vector<Electrical*>& getElectricals() { return mElectricals; }
    std::vector<camera*>& getCameras() { return mCameras; }
    std::vector<BillBoard*>& getBillboards() { return mBillboards; }
    std::vector<FreePlanObject*>& getFreeObjects() { return mFreeObjects; }
    std::vector<lobject*>& getLegacyDefaultObjects() { return mLegacyDefaultObjects; }
    // An object an old file marked as a default: it replaces an earlier one
    // of the same default (which is set aside), or joins the list; once its
    // kind is registered, later ones of that kind are set aside.
    void addLegacyDefaultObject(lobject* object, bool registerKind);
    // The default object of a kind that the old first floor kept; null
    // when none (kinds 17 to 22 are the document defaults' own).
    lobject* getLegacyDefaultObject(int kind) const;
    // The default-object kind an object would be the default of; 0 for none.
    static int getDefaultObjectKind(const lobject& object);

    // The floor's room defaults; null only after clearAll.
    roomParam* getRoomParam() const { return mRoomPar.get(); }
    // 1 while the rooms must be rebuilt.
    int32_t getRoomsDirty() const { return mRoomsDirty; }
    void setRoomsDirty(int32_t dirty) { mRoomsDirty = dirty; }
    // Set when the floor's automatic floor or ceiling framing no longer fits
    // its platforms; the floor and ceiling framing step clears them. Not
    // stored.
    bool isFloorFramingStale() const { return mFloorFramingStale != 0; }
    void setFloorFramingStale(bool stale) { mFloorFramingStale = stale ? 1 : 0; }
    bool isCeilingFramingStale() const { return mCeilingFramingStale != 0; }
    void setCeilingFramingStale(bool stale) { mCeilingFramingStale = stale ? 1 : 0; }
    // Whether a platform of the floor still waits for its framing: a floor
    // or ceiling of the room below with a floor below, a top-storey
    // ceiling with a floor above (source/platform/FloorCeilingFraming.cpp).
    bool hasUnframedPlatforms();
    bool areCounterTopsDirty() const { return mCounterTopsDirty; }
    void setCounterTopsDirty(bool dirty) { mCounterTopsDirty = dirty; }
    // Bit 0: room rebuilding is suppressed; bit 1: the floor keeps its own
    // room defaults when another floor's are copied.
    static constexpr int16_t kPlanKeepsCeilingHeight = 0x2;
    int16_t getPlanFlags() const { return mPlanFlags; }
    void setPlanFlags(int16_t flags) { mPlanFlags = flags; }
    int32_t getPlanValue() const { return mPlanValue; }
    void setPlanValue(int32_t value) { mPlanValue = value; }
    // The flags of the floor's numbered object lists (10 roof planes, 11
    // ceiling planes); a locked list (kListLocked) keeps its objects from
    // being deleted. Lists without flags answer 0.
    static constexpr int32_t kRoofPlaneList = 10;
    static constexpr int32_t kCeilingPlaneList = 11;
    static constexpr uint16_t kListLocked = 8;
    uint16_t getObjectListFlags(int32_t list) const;
    void setObjectListFlags(int32_t list, uint16_t flags);

    plan* getPlanPtr() const override { return const_cast<plan*>(this); }
    plan* asFloorPlan() override { return this; }
    int16_t getFloorNumber() const override { return mFloorNumber; }
    // Stored by the document when it places the floor.
    void setFloorNumber(int16_t floor) { mFloorNumber = floor; }
    // "Floor " and the floor number.
    std::string getTypeName() const override;

    std::vector<lobject*>& getAnnotationList() override { return mObjects; }
    const std::vector<lobject*>& getAnnotationList() const override { return mObjects; }
    std::vector<lobject*>& getDimensionList() override { return mDimensions; }
    const std::vector<lobject*>& getDimensionList() const override { return mDimensions; }

    // Whether the floor's bounds are up to date; moving objects in or out
    // makes them stale.
    bool areBoundsValid() const { return mCachedBoundsValid; }
    void setBoundsValid() { mCachedBoundsValid = true; }
    void invalidateBounds() override { mCachedBoundsValid = false; }

    // The floor flags: bit 0 the attic floor (whose walls stand on the
    // ceilings below), bit 1 the foundation.
    static constexpr int16_t kAtticFloorFlag = 0x1;
    static constexpr int16_t kFoundationFloorFlag = 0x2;
    int16_t getFloorFlags() const { return mFloorFlags; }
    // The attic is also marked by bit 0 of the stored plan flags, so that it
    // is known again when the plan is read.
    bool isAtticFloor() const { return (mFloorFlags & kAtticFloorFlag) != 0 || (mPlanFlags & 0x1) != 0; }
    void setAtticFloor(bool attic)
    {
        setFloorFlag(kAtticFloorFlag, attic);
        mPlanFlags = static_cast<int16_t>(attic ? (mPlanFlags | 0x1) : (mPlanFlags & ~0x1));
    }
    bool isFoundationFloor() const { return (mFloorFlags & kFoundationFloorFlag) != 0; }
    void setFoundationFloor(bool foundation) { setFloorFlag(kFoundationFloorFlag, foundation); }

    // --- Wall filters of room and outline building ------------------------------
    // Visible walls that are no beams.
    struct ExcludeInvisibleBeam {
        bool operator()(const Wall* wall) const;
    };
    // Visible walls that are neither beams nor railings.
    struct ExcludeInvisibleBeamRail {
        bool operator()(const Wall* wall) const;
    };
    // Visible walls that define rooms.
    struct ExcludeNoRoomDefInvisible {
        bool operator()(const Wall* wall) const;
    };

    // --- The object lists -----------------------------------------------------
    // Puts a cabinet at the first free slot; -1 for null.
    int32_t addCabinet(cabinet* object);
    // Closes the gaps of the cabinet list; every cabinet learns its slot.
    void compactCabinets();
    // Gives every cabinet without a schedule number the lowest free number of
    // its numbering group.
    void numberCabinets();
    // A detail at the first free slot, which becomes its number.
    int32_t addCadDetail(cadDetail* detail);
    void setCadDetailAt(int32_t index, cadDetail* detail);
    int32_t removeCadDetail(cadDetail* detail);
    // Moves the floor's CAD details (or only those of kinds 2 to 4) to the
    // first free slots of another floor, renumbering them there.
    void moveCadDetailsTo(plan& target, bool onlyKinds2To4);
    // Takes the CAD details of kind 2 of another floor, numbers unchanged.
    void takeDetailsOfKind2(plan& source);
    int32_t addWallCorner(wallCorner* object);
    void setWallCornerAt(int32_t index, wallCorner* object);
    int32_t removeWallCorner(wallCorner* object);
    // Makes this floor the billboard's plan and appends it; null is ignored.
    void addBillboard(BillBoard* object);
    // Wraps an object that can be free (a door or window without its wall)
    // in a free object of the floor, at the frame's place and direction, and
    // lists it; the wrapper owns the object. The wrapper already listed for
    // the object when there is one; null for objects that cannot be free.
    FreePlanObject* addFreeObject(lobject* object, const segment3& frame);
    // The free object holding the object leaves the list and lets go of the
    // object (the caller takes charge of it); the wrapper is kept alive
    // until the floor empties its list of removed wrappers. Nothing when
    // none holds it.
    void removeFreeObject(const lobject* object);
    // The removed wrappers are deleted.
    void clearPendingList();
    // The free object leaves this floor for the target, and the object it
    // holds moves to the target's document.
    void moveFreeObjectTo(plan& target, FreePlanObject* entry);

    // Objects a reader replaced are set aside here until the whole document
    // is read; then they are deleted.
    void discardObject(lobject* object);
    void deleteDiscardedObjects();
    // Material fixes that wait for the whole document: a record is kept
    // only while its parts need fixing, and all are applied in order (and
    // forgotten) once every floor is read.
    void addPendingMaterialFix(const materialFixRecord& record);
    const std::vector<materialFixRecord>& getPendingMaterialFixes() const { return mDeferredLinks; }
    const SparsePtrArray<lobject*>* getDiscardedObjects() const { return mDiscardedObjects.get(); }

    // A new floor's settings from an existing floor: its value, its room
    // defaults and where its sheet lies. This floor keeps the flags of its
    // own room defaults, and its own ceiling height when its plan flags
    // say so (kPlanKeepsCeilingHeight).
    void copySettingsFromFloor(const plan* oldPlan);
    // Fresh room defaults; existing ones are reported and replaced.
    roomParam* createRoomParams();
    // The floor's room defaults become these, the old ones deleted.
    void setRoomParams(std::unique_ptr<roomParam> params);
    // Resets the room defaults of a foundation floor.
    void resetRoomParams();
    // Deletes the objects the room defaults own and zeroes their counters.
    void clearRoomParamLists();

    // A bit of the document defaults' display options; false (after a failed
    // check) without document defaults.
    bool hasDisplayOption(int bit) const;
    // The others change nothing and answer nothing (after a failed check)
    // without document defaults.
    void setDisplayOption(int bit, bool on);
    std::array<uint32_t, 4> getDisplayOptions() const;
    void setDisplayOptions(const std::array<uint32_t, 4>& words);

    // The neighbouring floors of the document; null without one.
    plan* getFloorAbove() const;
    plan* getFloorBelow() const;

    // Settings of the document defaults (which the floor must have).
    double getDimensionLengthValue() const;
    int16_t getDimensionLength() const;
    void setDimensionLength(int16_t length);
    uint8_t getPlanByteSetting() const;
    void setPlanByteSetting(uint8_t value);
    double getDefaultLengthB() const;
    void setDefaultLengthB(double length);
    // The sheet header of the document defaults: a copy of the dimension
    // defaults (built-in ones without document defaults), and the setter,
    // which does nothing without them.
    DimensionDefaults getDimensionDefaults() const;
    void getDimensionDefaults(DimensionDefaults& defaults) const override;
    double getDefaultDimensionTextHeight() const override;
    bool hasDisplayOptionBit(int bit) const override;
    void setDimensionDefaults(const DimensionDefaults& defaults);
    // These need the document defaults.
    sheetSetup& getSheetSetup() const;
    printerSetupInfo& getPrinterSetup() const;
    DefaultTextObject& getTextDefaults() const;
    DefaultTextObject* getSheetTextDefaults() const override;
    // The text font of the document's dimension defaults.
    const fontObj& getDimensionFont() const;
    // The byte and 16-bit attributes and the colour (with its by-layer bit)
    // of the document's dimension defaults.
    void getDimensionAttributes(uint8_t& byteAttribute, int16_t& shortAttribute, byLayerColor& colour) const;
    // The size setting (stored as 16 bits) and the flag byte of the callout
    // defaults.
    int32_t getDefaultCalloutSize() const;
    void setDefaultCalloutSize(int16_t size);
    uint8_t getDefaultCalloutFlag() const;
    void setDefaultCalloutFlag(uint8_t flag);
    // The settings a new layout document starts with on its first floor: a
    // callout size of 0.3 length units, the dimension lengths of a layout
    // sheet, one length unit for the second default length and a dimension
    // length of 3 (metric) or 2.
    void applyLayoutDefaults();

    // The default material number of an object kind; unset (0x8000), with a
    // report, for a kind outside the table or one without a material.
    int16_t getDefaultMaterialNumber(int kind) const;

    // --- Steps after reading and rebuilding ------------------------------------
    // Rooms rebuilt from the walls (unforced).
    void rebuildRooms(int32_t version) { rebuildRooms(0, version); }
    // Pending material fixes of the objects read.
    void applyPendingMaterialFixes();
    // The objects that belong to no list of the floor any more.
    void deleteFreeObjects();
    // Lights marked while reading leave the defaults' light list.
    void removeMarkedLights();
    // Electrical objects that ask for it are placed again at their position.
    void reseatElectricals();
    // Stair sections counting nothing are deleted.
    void removeEmptyStairSections();
    // Every door refreshes its geometry.
    void refreshDoors();
    // The highest landing, counter top or slab top at the point (integer
    // units); false when none raised it.
    bool highestTopAt(const Location2& point, int32_t& top) const;

    // The regular-polygon maker of walls (or of decks) takes the point and
    // runs on this floor.
    void runWallPolygonInfo(TovelView* view, const Location2& point, bool decks);
    // Every wall resolves its overlaps with the others.
    void resolveWallOverlaps();

    // Fits the view to what the floor shows in it: the box of those objects
    // mapped through the transform, widened by the largest drawing margin of
    // the shown CAD objects, becomes the extents and the view shows them.
    // With nothing shown the extents are the view's device (0, 0, width,
    // height), the view stays as it is and the answer is false.
    bool fitViewExtents(TovelView& view, DoubleRect& extents, const genTrans& transform);

    // --- Printing -------------------------------------------------------------------
    // Tells the print context what to print: the area (mapped through the
    // context's transform) when one is given, else the sheet's frame (or
    // what the view shows, when the settings ask for it), else what the view
    // shows; at the settings' print scale, or their integer scale code when
    // that scale is 0.00001 or less. False when the sheet setup is not good
    // or the context reports an error.
    bool setupPrintPlacement(printContext& context, TovelView& view, const PrintSettings& settings,
                             const DoubleRect* area);
    // Prints the floor onto the device through the transform: while it
    // prints, the floor is in print mode, the transform is marked as
    // printing and, when the context asks, so is the sheet setup; the
    // floor's and the set-up's states are put back afterwards, also when
    // the printing throws. The transform stays marked.
    void preparePrint(const printContext& context, drawingContext& device, devTrans& transform);
    // Draws the floor and its sheet objects onto the device, through the
    // transform, over the device's visible rectangle.
    void print(const printContext& context, drawingContext& device, const devTrans& transform);

    // --- Deleting by kind --------------------------------------------------------------
    // The kinds of objects deleted in one operation (bits of the kind set).
    static constexpr int32_t kDeleteCabinets = 0xF;
    static constexpr int32_t kDeleteElectrical = 0x10;
    static constexpr int32_t kDeleteText = 0x20;
    static constexpr int32_t kDeleteDimensions = 0x40;
    static constexpr int32_t kDeleteRoofPlanes = 0x80;
    static constexpr int32_t kDeleteGeneratedRoofSections = 0x100;
    static constexpr int32_t kDeleteBillboards = 0x2000;
    static constexpr int32_t kDeleteCadObjects = 0x4000;
    static constexpr int32_t kDeleteTerrain = 0x8000;
    static constexpr int32_t kDeleteSecondRoofPlanes = 0x10000;
    static constexpr int32_t kDeleteOpenings = 0x20000;
    // Deletes every object of the kinds the bits name, kind after kind and
    // within a kind in list order, each first redrawn away in the windows of
    // the floor; the document counts one change. The user may decline the
    // deletion of roof planes that shape the rooms: bit 0x80 then leaves the
    // caller's set. Nothing happens for an empty set or without document.
    void deleteObjectsOfKinds(TovelView* view, int32_t* kinds);

    // --- Deck posts ------------------------------------------------------------------
    // The footing slab under a deck post (beside the beam it carries, or
    // null): poured at the ground outdoors, on the structure under a room's
    // floor indoors; null when there is no ground to stand on.
    Slab* makePostFooting(const frameBox& post, const frameBox* beam);
    // A deck post at the point, under the nearest beam within reach when
    // there is one, standing on what lies under the point; null when a post
    // stands within reach already, or the post would have no height above
    // its footing. The footing goes to the out parameter (null for none),
    // also when the post itself is dropped; the caller owns both.
    frameBox* placeDeckPost(const Location2& point, Slab*& footing, double reach);

    // --- Bounds, drawing and searching ----------------------------------------------
    // The floor's bounds in the mode the box carries (its kind; 2 leaves out
    // the reference floor a plan view shows). Cached per mode until the floor
    // changes.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The bounds mode of the floor's own objects, without its reference floor.
    static constexpr int32_t kOwnObjectsBounds = 2;
    // The bounds passes, one list each, with the objects that the view's
    // document shows.
    void growBoundsByWalls(TovelView* view, BoundingBox& box) const;
    void growBoundsByCabinets(TovelView* view, BoundingBox& box) const;
    void growBoundsBySharedObjects(TovelView* view, BoundingBox& box) const;
    void growBoundsByCadPlanObjects(TovelView* view, BoundingBox& box) const;
    void growBoundsByCameras(TovelView* view, BoundingBox& box) const;

    // Paints the floor into the context within the clip box (device
    // coordinates): room fills under the walls, cabinets over them, and so on
    // up to the cameras; the reference floor of the view below or above.
    using lobject::draw;
    void draw(drawingContext& context, const DoubleRect& clip);
    void drawCabinets(drawingContext& context, const DoubleRect& clip);
    // Draws the visible walls (first the attic walls and railings, then the
    // others, each failure reported and passed over) and stores the slot
    // numbers of the first capacity of them; answers how many it stored.
    int32_t drawWalls(drawingContext& context, const VisibleRect& area, int32_t* numbers, int32_t capacity);
    void drawRoomFills(drawingContext& context);
    void drawRooms(drawingContext& context);
    void drawElectrical(drawingContext& context, const VisibleRect& area);
    void drawCadPlanMarkers(drawingContext& context);
    // The footings of the floor's foundation walls, in the footings layer's
    // attributes, while that layer is shown and the foundation is not on
    // piers; the walls layer is hidden for the time of the drawing.
    void drawFootings(drawingContext& context);
    // The billboards of the floor, each drawn.
    void forEachBillboard(const std::function<void(BillBoard&)>& call);

    // The hit-test passes: each takes the query by value, offers it every
    // candidate of one list and hands it back (the copies share the hits).
    FindInfo findInWalls(FindInfo info);
    FindInfo findInOpenings(FindInfo info);
    FindInfo findInCabinets(FindInfo info);
    FindInfo findInWallCorners(FindInfo info);
    FindInfo findInRooms(FindInfo info);
    FindInfo findInWallDetails(FindInfo info);
    FindInfo findInSharedObjects(FindInfo info);
    FindInfo findInCadPlanObjects(FindInfo info);
    FindInfo findInBillboards(FindInfo info);
    // The floor's lists in search order, then the sheet's picture.
    void findOutsideNotes(FindInfo info) override;
    // Every object of the floor in a fixed order (platforms left out).
    void visitObjects(std::vector<lobject*>& objects) override;

    // The CAD detail at the index; null outside the list.
    cadDetail* getCadDetail(int32_t index);
    // The CAD detail that draws the wall's framing; null for none.
    cadDetail* getLinkedCadDetail(const Wall& wall) const;
    // The details are found by their link through an index, made again
    // after any change that does not keep it (a detail's link changed, the
    // list changed other than by adding or removing one detail).
    void dropDetailLinkIndex() const { mDetailLinkIndexValid = false; }

    // The floor's CAD objects.
    picture& getPicture() { return *mPicture; }
    const picture& getPicture() const { return *mPicture; }
    picture* getSheetPicture() override { return mPicture.get(); }
    // The document's sheet setup; null without document defaults.
    sheetSetup* findSheetSetup() const override;
    // The document's printer setup; null without document defaults.
    printerSetupInfo* findPrinterSetup() const override;
    // Every floor of the document refits its frame.
    void fitPictureFrame(const sheetSetup& setup) override;

    // --- Visiting every object ----------------------------------------------------
    // Walls, their openings, cabinets, blocks, mounted and electrical
    // objects, wall corners, billboards, rooms, wall framing, shared objects,
    // cameras, platforms, annotations and dimensions, in that order; the
    // plain-function reaches add block members, CAD details, CAD plans with
    // their contents and the free objects.
    void forEachObject(const std::function<void(lobject&)>& visit, VisitReach reach);
    // The objects mounted on the walls, then (when asked) the electrical
    // parts inside blocks, then the floor's electrical objects.
    void gatherMountedObjects(std::vector<lobject*>& objects, bool withBlockParts) const;
    // The cameras of the document's open 3D views that belong to this floor.
    void gatherViewCameras(std::vector<camera*>& cameras) const;
    // Draws the camera of every live 3D view of the document that looks at
    // this floor or at the whole building, each scene once.
    void drawViewCameras(drawingContext& context) const;

    // --- Wall queries, heights and floor services ---------------------------------
    // A filter on walls; an empty one accepts every wall where a query says so.
    using WallFilter = boost::function<bool(Wall*)>;
    // The nearest wall within the pick distance (or within its half
    // thickness): a wall the point lies beside beats any the point is at an
    // end of; the first of equal distances wins. With pickTest only walls
    // the floor lets the user edit count.
    Wall* findNearestWall(const Location2& point, const WallFilter& filter, bool pickTest);
    // As findNearestWall, for walls that also run parallel (within the
    // angle tolerance) to the line at the point; a maxDistance below
    // 0.00001 means the pick distance. Null without a line.
    Wall* findNearestParallelWall(const Location2& point, const pvector* line, double maxDistance,
                                  double angleTolerance, const WallFilter& filter);
    Wall* findNearestWallToSegment(const Location2& point, const pvector* segment, double maxDistance,
                                   double angleTolerance, const WallFilter& filter);
    // The wall the filter accepts at the least true distance from its
    // segment (to an end point beyond the ends, unsigned; else the signed
    // perpendicular one). The filter must not be empty.
    Wall* findClosestWall(const Location2& point, double& distance, const WallFilter& filter);
    // The closest wall whose span holds the point's projection (walls of no
    // length and hidden walls left out).
    Wall* findWallAtSide(const Location2& point, double& distance, const WallFilter& filter);
    // A wall near a point: its signed distance, how far the point lies
    // beyond its nearer end and which end that is.
    struct WallCandidate {
        Wall* wall = nullptr;
        double distance = 0.0;
        double endDistance = 0.0;
        int16_t end = 0;
    };
    // The walls near the point, nearest first (ties in slot order). A
    // tolerance near 0 means one foot; a negative one lets beams in.
    void collectWallsNearPoint(const Location2& point, double tolerance, std::vector<WallCandidate>& candidates,
                               bool includeInvisible, bool atLeastHalfThickness);
    // The two best walls at the point with their signed distances and the
    // point's places along them; answers how many (0 to 2).
    int16_t findWallsAtPoint(const Location2& point, Wall* walls[2], double distances[2], double positions[2],
                             double tolerance, bool includeInvisible, bool atLeastHalfThickness);
    // A vertex the floor keeps for its walls (split and join points).
    std::shared_ptr<WallVertex> makeWallVertex(const Location2& point);
    // While the floor is read: entry `index` of the vertex table, shared
    // from now on by the walls that take it; null for an empty entry. An
    // index beyond the table is damaged input and throws.
    std::shared_ptr<WallVertex> takeTableVertex(int32_t index);
    // Numbers the vertices of the floor's walls for writing and answers
    // them in table order.
    std::vector<WallVertex*> numberWallVertices();
    // Drops the shared table once the walls have taken their vertices.
    void releaseTableVertices() { mSharedWallVertices.clear(); }

    // The floor's room defaults; throws (272000004 "roomPar") when it has none.
    roomParam& getRoomPar() const;
    // The floor's elevation and its ceiling's, in model units.
    double getFloorElevation() const;
    double getCeilingElevation() const;
    // Sets the ceiling elevation and nothing else.
    void setCeilingElevationOnly(double elevation);
    // Move the ceiling (the floor above follows) or the floor (the floor
    // below's ceiling follows; floor 0 keeps its ceiling); the floors above
    // are restacked and the rooms keep their heights.
    int16_t changeCeilingElevation(double elevation);
    int16_t changeFloorElevation(double elevation);

    // Counter tops take their height and thickness from the cabinets under
    // them (the given one, or all; the given cabinet, or all); answers how
    // many cabinets carry a counter top after.
    int32_t fitCounterTops(CounterTop* counterTop, cabinet* underCabinet);
    // The fitting of every counter top, when a change asked for it; else 0.
    int32_t fitCounterTopsIfDirty();
    // The rooms of the floor above the given one lose the flags that tie
    // them to the floor below (mask 0x320).
    void clearRoomFlagsOfFloorAbove(int32_t floorIndex);

    // --- Rooms found from the walls -------------------------------------------------
    // Brings the room array in line with the walls: loops no room covers are
    // traced, stale rooms are continued by the loop that replaces them (so
    // they keep type, name and parameters), parked when none does (and may
    // return with their walls) or deleted. force traces every loop; version is
    // the file version the floor's data comes from.
    void rebuildRooms(int16_t force, int32_t version);
    // Asks the other plan's views to redraw every deck member of this plan's
    // picture.
    void invalidateDeckMembers(basePlan& other);
    // Cleans the automatic floor and ceiling framing of the plan: members
    // shorter than 0.9 in go (deck planks and beams are left alone), then the
    // floor rims of different pieces are joined and the floor joists trimmed
    // at the joins (source/platform/TidyFraming.cpp).
    void tidyAutoFraming();
    // Lays treated sill plates on the foundation walls of the floor that
    // carry framed walls, replacing the automatic ones laid before
    // (source/platform/SillPlates.cpp).
    void buildSillPlates();
    // Frames the ceilings of the rooms of the floor that no ceiling platform
    // carries, each through a temporary top-storey ceiling platform
    // (source/rooms/RoomCeilingFraming.cpp).
    void frameRoomCeilings();
    // Traces the loop of wall sides from a wall side's point (see
    // RoomTraceRequest); the new room, or null with the error set.
    room* traceRoom(RoomTraceRequest& request);
    // Traces every stretch of a wall side that no room covers; new rooms get
    // a slot (appended to newSlots). False when a trace broke off (error 1).
    bool traceAllLoops(std::vector<int32_t>* newSlots, bool& changed);
    // The same for the walls in the given slots only (walls where rooms went
    // stale); new rooms get slots as the whole pass would give them.
    bool traceLoopsAlong(const std::set<int32_t>& wallSlots, bool& changed);
    // The room that continues a stale room: the loop at its label point (or,
    // fitting its area better, at its label's position); newly traced rooms
    // are appended to traced.
    room* findReplacementRoom(room& stale, int32_t version, std::vector<room*>& traced);
    // The room around a point, found from the nearest wall. addMode < 0: look
    // up only; 0: trace when needed, the caller owns a new room; > 0: trace
    // and add it to the room array. newlyTraced (when given) tells whether
    // the room was traced now.
    room* findRoomAt(const Location2& point, int16_t addMode, uint8_t* newlyTraced);
    int32_t findRoomAt(const Location2& point) const override;
    // The room the floor's pick gives at a point: the first object hit
    // within an inch, when that is a room; else null.
    room* pickRoomAt(const Location2& point);
    // The nearest wall that can bound a room (no-room-definition and
    // invisible walls left out), and the point's signed distance from it.
    Wall* findNearestRoomWall(const Location2& point, double& signedDistance, const std::set<const Wall*>& skipped);
    // The nearest room-bounding wall whose room at the point is not the
    // excluded one (and not of type 0).
    Wall* findRoomDefiningWall(const Location2& point, double& signedDistance, bool includeAll,
                               const std::set<const Wall*>& skipped);
    // Room array slots: first free slot, a given slot, and clearing a room's.
    int32_t addRoom(room* r);
    void setRoomAt(int32_t slot, room* r);
    int32_t removeRoom(room* r);
    // Stale rooms the last rebuild took out of the array without deleting.
    std::vector<room*>& getParkedRooms() { return mParkedRooms; }
    // Bit 0: the floor has two or more roof starts.
    int16_t getRoofFlags() const { return mRoofFlags; }
    void setRoofFlags(int16_t flags) { mRoofFlags = flags; }
    // The six area sums the rebuild compares (floor kinds, ceiling kinds).
    void sumRoomAreas(double sums[6]) const;
    // The outer loop: the first room, in slot order, of type 0; null when
    // none.
    room* getExteriorRoom() const;
    // Every wall's openings make their muntin patterns again; answers 1.
    int32_t notifyWallOpenings();

    // --- The floor's platform list (source/platform/PlanPlatforms.cpp) ---------------------
    // Places an outline platform at the slot (index >= 0), or in the first
    // free slot when it is in no list (index -1), and the platform joins the
    // floor. Answers the slot, -1 when nothing was placed.
    int32_t addPlatform(platForm* platform, int32_t index);
    // Takes the platform out of the list by its stored index (only when that
    // slot holds it) and out of the floor; the caller owns it. Answers the
    // former index, -1 when it was not in the list.
    int32_t removePlatform(platForm* platform);
    // An object placed on the floor (moved from another floor, pasted):
    // an outline platform takes a slot of the platform list, where the
    // floor's platforms are drawn, built and saved from; any other object
    // joins the general list.
    lobject* addObject(lobject* object) override;
    // The platform (in this floor's list) cut by the roof planes over it
    // (PlatformsAgainstRoofs.cpp): what remains takes its slot, or it goes
    // when nothing does; further pieces are appended to out, in no list.
    void cutPlatformUnderRoofs(platForm* platform, std::vector<platForm*>& out);
    // After a read: every platform of the list joins the floor and learns
    // its slot.
    void adoptReadPlatforms();

private:

private:
    std::unique_ptr<picture> mPicture;
    int16_t mFloorNumber = -1;
    std::vector<lobject*> mDimensions;
    std::vector<Electrical*> mElectricals;
    std::vector<lobject*> mObjects;
    SparsePtrArray<room*> mRooms;
    std::vector<room*> mParkedRooms;
    int16_t mRoofFlags = 0;
    SparsePtrArray<Wall*> mWalls;
    bool mClearing = false;
    SparsePtrArray<cabinet*> mCabinets;
    bool mCounterTopsDirty = true;
    int32_t mWallVertexCount = 0;
    std::unique_ptr<roomParam> mRoomPar;
    int32_t mRoomsDirty = 1;
    uint8_t mFloorFramingStale = 0;
    uint8_t mCeilingFramingStale = 0;
    std::vector<camera*> mCameras;
    SparsePtrArray<cadDetail*> mCadDetails;
    mutable std::unordered_map<int32_t, cadDetail*> mDetailsByLink;
    mutable bool mDetailLinkIndexValid = false;
    SparsePtrArray<platForm*> mPlatforms;
    int16_t mPlanFlags = 0;
    std::vector<BillBoard*> mBillboards;
    SparsePtrArray<wallCorner*> mWallCorners;
    std::vector<FreePlanObject*> mFreeObjects;
    // Shared with the view scenes that draw the floor.
    std::shared_ptr<plan3D> m3DModel;
    bool mBuilt3D = false;
    std::vector<Wall*> mWallsBelow;
    std::vector<Wall*> mWallsAbove;
    std::vector<std::shared_ptr<FreePlanObject>> mReleasedFreeObjects;
    std::vector<lobject*> mLegacyDefaultObjects;
    std::set<int32_t> mLegacyDefaultKinds;
    std::vector<materialFixRecord> mDeferredLinks;
    uint8_t mStoredFlag = 1;
    int16_t mFloorFlags = 0;
    void setFloorFlag(int16_t flag, bool on)
    {
        mFloorFlags = static_cast<int16_t>(on ? (mFloorFlags | flag) : (mFloorFlags & ~flag));
    }
    mutable bool mCachedBoundsValid = false;
    mutable BoundingBox mCachedBounds;
    int32_t mPlanValue = 0;
    std::array<uint16_t, 2> mListFlags{};
    std::unique_ptr<roofParms> mPendingRoofParms;
    std::unique_ptr<SparsePtrArray<lobject*>> mDiscardedObjects;
    // Exists only while the body is read or written.
    std::vector<WallVertex*> mWallVertices;
    std::vector<std::shared_ptr<WallVertex>> mSharedWallVertices;

    // Electrical objects without a number get the next ones above the
    // floor's largest.
    void numberElectricals();
    // The pieces of the body reader.
    void readLegacySettings(baseIOStream& stream);
    // The floor's room defaults as the oldest bodies carry them.
    void readOldFloorRoomDefaults(baseIOStream& stream);
    void readLists(baseIOStream& stream);
    void readCadPlansAndDetails(baseIOStream& stream);
    void runAfterReadSteps(int32_t version);

public:
    // --- Super rooms (source/rooms/RoomAllFloors.cpp) --------------------------------
    // A super room traced from the wall side across from the seed room at
    // the start point, kept in the document's super-room list; null when
    // the seed check, the trace or the linking refuses it.
    room* buildSuperRoom(Wall* wall, WallVertex* start, int16_t side, int16_t mode);
    // Seeds super rooms for the floor's rooms no super room covers yet.
    void completeSuperRooms(int16_t mode);
};
