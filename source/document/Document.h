#pragma once
// An open plan or layout file: its floors, CAD plans and per-plan defaults,
// the bookkeeping of its file and undo state, the names of its preset layer
// sets and its part as a layer owner. Its objects have identities in its id
// table (the managedDocument base). Every open document is in the list that
// starts at gDocumentList, newest first.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/fileString.h"
#include "document/CadPlanOwner.h"
#include "document/FileVersions.h"
#include "document/ObjectTraversal.h"
#include "document/RelativeReferenceRegistry.h"
#include "document/SparsePtrArray.h"
#include "document/WallTypeTableLink.h"
#include "foundation/devTrans.h"
#include "model/LayerOwner.h"
#include "model/SmartID.h"
#include "model/layerSetPreset.h"
#include "model/lobject.h"
#include "model/managedDocument.h"

class BoundingBox;
class basePlan;
class PlatformWallIndex;
class TovelView;
class Wall;
class WallType;
class WallTypeLayer;
class layerGroup;
struct ViewState;
struct IntRect;

// The layer group of a CAD plan gets the 3D counterpart of the set it uses
// ("Section View Set" for "Default Set", else the name with " 3D"), made
// from its current set the first time, and selects it.
void addCadPlanLayerSet(layerGroup& group);
class baseIOStream;
class genPlanInfo;
class imageObj;
class matList;
class materialsListBuilder;
class plan;
class platForm;
class dormerBox;
class ProgressShow;
struct StackedWallLink;
class roofParms;
class Roof;
class Vector2;
class Location2;
class AtticWallMemory;
class schedule;
class room;

class Document;
// The number of the next document without a path; plans and layouts share it.
extern int32_t gUntitledCounter;
// The newest open document; each links to the one opened before it.
extern Document* gDocumentList;

// Writes the auto-save copy of every open document with unsaved changes, for
// the recovery at the next start when the program must end at once.
void saveRecoveryCopies();

// A height in length units as the integer units a height label shows:
// rounded a thousandth towards zero, then truncated.
int32_t heightToIntegerUnits(double height);

// The version of a plan file; -1 when it does not open, is too short or does
// not start with the magic.
int32_t peekPlanFileVersion(const std::string& path);

class Document : public managedDocument,
                 public lobject,
                 public LayerOwner,
                 public CadPlanHolder,
                 public std::enable_shared_from_this<Document> {
public:
    // The version of files this program writes; a new document carries it.
    static constexpr int32_t kCurrentFileVersion = kVersionNewest;

    // Linked at the head of the open documents, with the undo levels of the
    // preferences.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Deletes the CAD plans, the floors and the objects, leaves the list of
    // open documents and releases the objects still registered; never throws.
    ~Document() override;

    // The document opened before this one; null for the oldest.
    Document* getNextDocument() const { return mNextDocument; }

    // Objects of the document that belong to no floor; the document deletes
    // what is still listed.
    SparsePtrArray<lobject*>& getObjectList() { return mObjectList; }

    // The materials-list builder held while a materials list starts.
    materialsListBuilder* getAuxObject() const { return mAuxObject.get(); }
    void setAuxObject(std::unique_ptr<materialsListBuilder> builder);
    imageObj* getBackdropImage() const { return mBackdropImage.get(); }
    void setBackdropImage(std::unique_ptr<imageObj> image);
    PlatformWallIndex* getPlatformWallIndex() const { return mPlatformWallIndex.get(); }
    void setPlatformWallIndex(std::unique_ptr<PlatformWallIndex> index);

    // --- File and undo bookkeeping ------------------------------------------------
    int32_t getFileVersion() const { return mFileVersion; }
    void setFileVersion(int32_t version) { mFileVersion = version; }
    int32_t getUndoLevels() const { return mUndoLevels; }
    void setUndoLevels(int32_t levels) { mUndoLevels = levels; }
    int32_t getDocumentNumber() const { return mDocumentNumber; }
    int32_t getChangeCount() const { return mChangeCount; }
    // A change the window's commands make: counted once here and once as
    // unsaved, and kept for undo (changedWithSnapshot).
    void countChange() { changedWithSnapshot(); }
    // The per-plan defaults changed (default materials and the like): counted
    // as a change, and every floor draws again.
    void notifyDefaultsChanged() { noteChange(); }
    int32_t getUnsavedChanges() const { return mUnsavedChanges; }
    // A negative count is reported and left out.
    void setUnsavedChanges(int32_t count);
    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }
    bool isNoLegacyFileOpened() const { return mNoLegacyFileOpened; }
    void setNoLegacyFileOpened(bool none) { mNoLegacyFileOpened = none; }
    bool shouldWarnTestVersion() const { return mWarnTestVersion; }
    void setWarnTestVersion(bool warn) { mWarnTestVersion = warn; }
    bool isRebuildPending() const { return mRebuildPending; }
    void setRebuildPending(bool pending) { mRebuildPending = pending; }
    bool isSaving() const { return mSaving; }
    void setSaving(bool saving) { mSaving = saving; }
    // Set when rebuilding the 3D models ran out of memory: later rebuilds
    // are refused until the document changes (noteChange clears it).
    bool is3DOutOfMemory() const { return m3DOutOfMemory; }
    void set3DOutOfMemory(bool on) { m3DOutOfMemory = on; }
    int32_t getNextCadPlanNumber() const { return mNextCadPlanNumber; }
    void setNextCadPlanNumber(int32_t number) { mNextCadPlanNumber = number; }
    int32_t getReservedValue() const { return mReservedValue; }
    void setReservedValue(int32_t value) { mReservedValue = value; }
    // Bit 0 of the flag word: a copy made inside the program (the clipboard's
    // payload among them), which keeps its floors' free objects when read.
    static constexpr uint32_t kClipboardDocumentFlag = 0x1;
    uint32_t getDocFlags() const { return mDocFlags; }
    void setDocFlags(uint32_t flags) { mDocFlags = flags; }
    // --- Names -------------------------------------------------------------------
    // The document's path; "" for a new document.
    std::string getFileName() const;
    // Stores the path with the extension of the document's kind (".plan" or
    // ".layout") and registers it in the application's file list; an empty
    // path stays empty. A path that is too long is reported and kept.
    void setFileName(const std::string& path);
    // The file name without folder (and, unless asked for, without
    // extension); a document without a path is "Untitled N", its number
    // taken once from the counter that plans and layouts share.
    std::string getTitle(bool withExtension) const;
    // The path, or the title with extension while there is none.
    std::string getFileNameOrTitle() const;
    // Gives a new CAD plan's name its running number: "Detail" becomes
    // "Detail 1", the next one "Detail 2".
    void makeCadPlanName(std::string& name);
    // Whether the file opens for reading and holds nothing.
    static bool isEmptyFile(const std::string& path);
    // Copies the thumbnail of one path to that of another, unless the target
    // thumbnail exists already.
    void copyThumbnail(const std::string& fromPath, const std::string& toPath) const;

    // --- Views ------------------------------------------------------------------
    // Every live view of the document draws again at once.
    void redrawViews();
    // After floors came or went: scenes gather their floors again, and a view
    // whose floor is gone shows floor 1 or is asked to close.
    void checkViewFloors();
    // Records every live view of the document before it is emptied and read
    // again, and detaches plan views from their floors.
    void saveViewStates(std::list<ViewState>& states);
    // Attaches the recorded views again after the read.
    void restoreViewStates(std::list<ViewState>& states);
    // Rebuilds the document's 3D data: every 3D view rebuilds its scene
    // from faces every object builds again, and is drawn again.
    void rebuild3D();
    // The document's 3D data fall due for a rebuild once an object of it was
    // updated through an invalidation. Answers whether they were due and a
    // 3D view shows the document (the cue for those views to build their
    // scenes again), and clears the due mark.
    bool rebuildScenesWhenDue();
    bool are3DScenesDue() const { return m3DScenesDue; }
    // The age in months at which the document shows its plants; never
    // stored in the plan file.
    int32_t getPlantAge() const { return mPlantAge; }
    void setPlantAge(int32_t months) { mPlantAge = months; }
    // The document's first open plan view, or null.
    TovelView* getPrimaryView() const;
    // Starts a materials list for a view's plan; refused (272012035) while
    // every view slot is taken.
    void showMaterialsList(TovelView& view, basePlan* plan, const BoundingBox* area,
                           const std::vector<lobject*>& objects, int32_t flag);
    // Calculates the materials list of the plan's floor, or of every floor,
    // and hands it to its window, which owns it from then on; refused
    // (272012035) while every view slot is taken.
    void calculateMaterials(TovelView* view, basePlan* plan, bool allFloors);
    // The windows of the document (all but one, when given) end their edits.
    void resetEditsInViews(const TovelView* exceptView = nullptr);
    // The plan windows of the document draw again; while the document is
    // held they do so when the last hold ends.
    void invalidateViews();
    // Every window that shows the document draws again as a whole; nothing
    // while the document is held.
    void invalidateAllWindows();
    // The plan windows of the document that show the plan (but the one of
    // the view left out, when given) bring themselves up to date.
    void refreshPlanViews(const basePlan* shown, const TovelView* exceptView = nullptr);
    // Over the other view slots: -1 when none is live, 3 when a live one is a
    // plan view of this document, 2 when live ones show it otherwise, else 0.
    int getViewPresence(int exceptIndex) const;
    // The first live plan view of the document that shows a plan; null when none.
    TovelView* findPlanView() const;
    const std::string& getTemplatePath() const { return mTemplatePath; }
    void setTemplatePath(const std::string& path) { mTemplatePath = path; }
    const std::string& getThumbnailSourcePath() const { return mThumbnailSourcePath; }
    void setThumbnailSourcePath(const std::string& path) { mThumbnailSourcePath = path; }
    devTrans& getDeviceTransform() { return mDeviceTransform; }
    // The ids of the document's schedules.
    std::set<SmartID>& getReferenceOwners() { return mReferenceOwners; }
    // A schedule's id joins the set once; leaving it when absent is no error.
    void registerReferenceOwner(const schedule& owner);
    void unregisterReferenceOwner(const schedule& owner);
    // The schedules of the set that still resolve, in set order.
    void collectReferenceOwners(std::vector<schedule*>& owners);
    // The set ordered anew, after reading remapped the ids.
    void rebuildReferenceOwners();
    void clearReferenceOwners() { mReferenceOwners.clear(); }
    // Schedules of kind 1 with column bit 0 take columns 6 to 21 instead.
    void fixScheduleColumns();

    // --- Floors -------------------------------------------------------------
    // Floor 0 is the foundation, 1 the first floor; the last may be the attic.
    int32_t getFloorCount() const { return static_cast<int32_t>(mFloors.size()); }
    // The plan of a floor; null when the number is out of range or the slot
    // is empty.
    plan* getFloorPlan(int32_t floor) const;
    // Stores a floor (the document owns it) or empties the slot; the list
    // grows as needed, and every floor learns its number.
    void setFloorPlan(int32_t floor, std::unique_ptr<plan> floorPlan);
    // Empties the slot of a floor (views that show it show nothing after);
    // the last slot goes. Failures are reported, the floors still renumbered.
    void removeFloorPlan(int32_t floor);
    // A new empty floor at the slot, with the defaults of its reference floor;
    // at 0 it becomes the foundation.
    plan* createFloor(int32_t floor);
    // Moves the floor of one slot into another; a floor moved to slot 0
    // becomes the foundation, one moved elsewhere stops being it. With a
    // view, a new foundation first lets the user change the foundation
    // settings it takes its ceiling height from.
    void moveFloor(int32_t from, int32_t to) { moveFloor(nullptr, from, to); }
    void moveFloor(TovelView* view, int32_t from, int32_t to);
    // The floor a new floor n takes its defaults from: below it for n of 2
    // or more, else floor 1 and upwards (floor 0 first for n = 1 when floor
    // 1 is missing); null when none exists in that direction.
    plan* getReferenceFloor(int32_t floor) const;
    // The first floor from 1 up that has the attic flag; null without one.
    plan* getAtticFloor() const;
    // The highest floor below the attic; null with fewer than two slots.
    plan* getTopFloor() const;
    // Calls the function on every existing floor from 0 up.
    template <class Function>
    void forEachFloor(Function&& function) const
    {
        for (int32_t i = 0; i < getFloorCount(); ++i) {
            if (plan* floorPlan = getFloorPlan(i)) {
                function(*floorPlan);
            }
        }
    }
    // Every floor learns its slot as its number.
    void renumberFloors();
    // Only floor 0 is the foundation, only the last slot may be the attic.
    void updateFloorFlags();
    // After a read: the references read name their objects by their new
    // ids. Files before references were checked keep quiet about lost ones.
    void resolveReadReferences(int32_t version);
    // The CAD details of kinds 2 to 4 of every other floor move to floor 1.
    void gatherCadDetailsOnFirstFloor();
    // The highest floor that is not the attic (0 without one), and whether a
    // floor's CAD objects hold a roof section the roof generation made.
    bool scanRoofSections(int32_t& topIndex) const;
    // Raises the split height of every pony wall on the floors from the
    // first one up by dz (the floors below moved).
    void shiftPonyWallHeights(int32_t firstFloor, double dz);
    // Every floor from 2 up stands on the floor below: its elevation is
    // that floor's elevation plus its ceiling height.
    void restackFloors();
    // Rooms with their own floor and ceiling offsets keep their absolute
    // heights when the floors from the start floor up move by the changes
    // (integer units); answers how many rooms changed.
    int16_t shiftRoomHeights(int32_t startFloor, int32_t floorChange, int32_t ceilingChange);
    // The floor commands. insertFloor puts a new floor at the index (0xFFFF:
    // below the attic, or after the last slot); mode 0 asks whether to build
    // it from the floor below, 2 makes it blank. The storeys above, their
    // roof planes and pony walls move up by its height; deleting a floor
    // moves them down. buildFoundation makes floor 0 unless it exists.
    static constexpr int32_t kChooseFloorSlot = 0xFFFF;
    void insertFloor(TovelView* view, int32_t mode, bool showNew, int32_t index);
    void deleteFloor(TovelView* view, int32_t floor);
    void buildFoundation(TovelView* view);
    // A new floor at the slot with the walls of another floor.
    plan* buildFloorFrom(int32_t from, int32_t to);
    // Puts the view on an existing floor, remembering the floor to go back
    // to; a floor number out of range changes nothing.
    void showFloorInView(int32_t floor, int32_t rememberFloor, TovelView* view, bool redraw);
    // Moves the view by the step to an existing floor, or with step 0 back
    // to the floor it remembers; false when the view did not move.
    bool stepViewFloor(TovelView* view, int32_t step);
    // Gives a view the floor it works on and the floor drawn under it.
    void setViewFloors(int16_t workingFloor, int16_t referenceFloor, TovelView* view);

    // The short label of a floor: "Foundation", "Attic" (when asked to check
    // for it) or the number with its ordinal suffix ("1st", "22nd").
    void getFloorLabel(std::string& label, int32_t floor, bool checkAttic) const;
    // The label, and " Floor" after a numbered one ("2nd Floor").
    void getFloorName(std::string& name, int32_t floor, bool checkAttic) const;

    // --- Visiting every object ----------------------------------------------------
    // Every floor from 0 up, then the CAD plans with their contents and the
    // objects the per-plan defaults hold.
    void forEachObject(void (*fn)(lobject* object, void* user), void* user);
    void forEachObject(const std::function<void(lobject&)>& fn);
    // The same, with the floors looked through as far as the reach goes.
    void forEachObject(const std::function<void(lobject&)>& fn, VisitReach reach);
    // A member function of every object of every floor (blocks without their
    // members), with the values given.
    template <class... Params, class... Values>
    void forEachObjectCall(void (lobject::*member)(Params...), Values&&... values)
    {
        forEachFloorObject([&](lobject& object) { (object.*member)(values...); }, VisitReach::member);
    }
    // The objects of every floor, as far as the reach goes.
    void forEachFloorObject(const std::function<void(lobject&)>& fn, VisitReach reach);
    // Every CAD plan of the document in list order; an empty callee throws
    // std::bad_function_call.
    void forEachCadPlan(const std::function<void(cadPlan&)>& fn) const;

    // The document's roof settings; made on first use.
    roofParms& getRoofParms();
    void setRoofParms(std::unique_ptr<roofParms> parms);
    bool hasRoofParms() const { return mRoofParms != nullptr || mGenInfo != nullptr; }

    // --- After reading ------------------------------------------------------------
    // What one read of a whole plan saw: the floors it read, and how many
    // road polylines the process had made before it read them.
    struct FloorsRead {
        std::vector<const plan*> floors;
        uint64_t roadsMadeBefore = 0;
    };
    // Brings a document read from a file of the version up to the current
    // model, step by step; the unit system is the document's meanwhile.
    // Without what the read saw, every floor may hold roads.
    void afterRead(int32_t version, bool isUndo, ProgressShow* progress, const FloorsRead* read = nullptr);
    // The floor's own steps after reading; its roads' steps unless it is
    // known to hold no road.
    void afterReadFloor(plan* floorPlan, int32_t version, bool mayHoldRoads = true);
    // The layer sets brought up to date with the version.
    void upgradeLayerSets(int32_t version);
    // Texts in fonts that do not exist here take a substitute.
    void substituteMissingFonts();
    // The fascia and gutter step of the rebuild; once until fascia is
    // invalidated again.
    void buildFasciaAndGutters();
    // The images of the materials in use: every floor's, every CAD plan's
    // and those of the default materials that are set.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;
    // The dormers of every floor, readied for the roof rebuild.
    void collectDormers(std::vector<dormerBox*>& dormers);
    // Repairs of older files.
    void adoptRoomNamesFromLabels(int32_t version);
    void applyRoofDefaultsToGutters(int32_t version);
    void checkDeviceTransform(int32_t version);
    void cleanUpFloorObjects(int32_t floor, plan* floorPlan, int32_t version);
    // Passes of the rebuild over the stairs of every floor.
    void relinkLooseStairSections();
    void connectStairSectionEnds();
    // The framing boxes that refer to roofs find their roof planes again.
    void relinkFramingToRoofPlanes();
    // Set by the conversion after reading (unless it read an undo snapshot):
    // the next idle step records the document as read (a forced, deferred
    // undo snapshot).
    bool isSnapshotRequestedAfterRead() const { return mSnapshotDeferred && mForceDeferredSnapshot; }

    // --- The plan and layout file -------------------------------------------
    // The magic a plan or layout file starts with (bytes 01 7E).
    static constexpr int16_t kPlanFileMagic = 0x7E01;
    // The kind field of the file.
    static constexpr int32_t kPlanFileKindPlan = 1;
    static constexpr int32_t kPlanFileKindLayout = 2;
    // The whole document: header, defaults, device transform, floors, CAD
    // plans, reserved value and flags. The stream is bound to the document for
    // the duration; its context values are put back on every way out.
    baseIOStream& write(baseIOStream& stream) override;
    // Reads into an empty document. Codes 2 (no plan file) and 3 (version
    // refused) come with their message; every other failure is the stream's
    // or an object's, and the document keeps what was read.
    baseIOStream& read(baseIOStream& stream) override;
    // Whether this program reads files of the version; versions no released
    // program wrote are told once per document.
    bool checkVersion(int32_t version);
    // Whether the file opens and starts with the magic.
    static bool isPlanFile(const std::string& path);

    // The rooms (and the fascia) are detected again at the next rebuild:
    // the build flag of the per-plan defaults is cleared (nothing without
    // them), and the request is counted.
    void invalidateRooms();
    void invalidateFascia();
    int32_t getRoomInvalidations() const { return mRoomInvalidations; }
    int32_t getFasciaInvalidations() const { return mFasciaInvalidations; }

    // The per-plan defaults; null until set.
    genPlanInfo* getGenInfo() const { return mGenInfo.get(); }
    void setGenInfo(std::unique_ptr<genPlanInfo> info);
    // The wall type table of the per-plan defaults, followed through every
    // replacement of them; lives as long as the document.
    const WallTypeTableLink& getWallTypeLink() const { return mWallTypeLink; }

    // --- Settings ------------------------------------------------------------------
    // New per-plan defaults, completed for the current version, in place of
    // the old ones.
    void createGenPlanInfo(plan* floorPlan);
    // New defaults only when there are none.
    void ensureGenPlanInfo();
    // Replaces the defaults (null leaves none).
    void setGenPlanInfo(std::unique_ptr<genPlanInfo> info);
    // Build flags of the per-plan defaults; without defaults the setters do
    // nothing and the tests answer false.
    void setRoomsValid();
    bool roomsInvalid() const;
    bool fasciaInvalid() const;
    void invalidateDecks();
    void setDecksBuilt();
    // Wall type i; without defaults (or without the type) a failed check
    // and a default wall type.
    const WallType& getWallType(int32_t i) const;
    // The line `steps` layers from the main layer toward a side of the wall
    // type of a signed index (negative: the type mirrored, so the side turns
    // over): toward side 1 at most the last real layer, toward side 0 at
    // least the first; null for index 0 or without defaults.
    const WallTypeLayer* getLayerFromMain(int32_t typeIndex, int16_t side, int32_t steps) const;
    // Whether the type's main layer is an inner layer at least a nominal
    // inch thick.
    bool hasThickMainLayer(int32_t typeIndex) const;
    // Display option n of the defaults (false, after a failed check, without
    // them); n of 128 or more throws std::out_of_range.
    bool hasDisplayOption(int n) const;
    bool isMetric() const;
    // The small distance of arcs and stairs: 2.5 length units in a plan,
    // 0.05 in a layout.
    double getSmallDistance() const;
    void setDeviceTransform(const devTrans& transform) { mDeviceTransform = transform; }
    // A 400 x 300 device at one device unit per length unit.
    void resetDeviceTransform();
    // A plan takes and shows every object. A layout takes only objects of
    // the current layout layer and also shows those of layer 0.
    bool acceptsObject(const lobject& object) const;
    bool showsObject(const lobject& object) const;
    // Set while the schedules have refreshed what they show.
    bool getSchedulesCurrent() const { return mSchedulesCurrent; }
    void setSchedulesCurrent(bool current) { mSchedulesCurrent = current; }
    // While held, changed objects leave the schedules as they are.
    bool holdsScheduleUpdates() const { return mHoldScheduleUpdates; }
    void setHoldScheduleUpdates(bool hold) { mHoldScheduleUpdates = hold; }
    // Marks every schedule of the kind (7 plants) out of date and notes
    // that schedules changed; nothing while updates are held.
    void markSchedulesOutOfDate(int32_t kind);

    // --- Layer sets -------------------------------------------------------------
    // The name of the preset set of a kind (1 to 12); "" for another kind
    // or without per-plan defaults.
    std::string getLayerSetName(int kind) const;
    // Plans only: the document's layer group adds the preset set of the kind
    // under its name, unless the name is empty or taken.
    void addNamedLayerSet(int kind, bool option);
    // The preset sets 1 to 10.
    void addStandardLayerSets();
    // After a template was opened: hides the template's helper layers and
    // takes the user's contact records from the preferences.
    void prepareFromTemplate();

    // The default names of the preset layer sets 1 to 10.
    // They are kept with the per-plan defaults once those exist.
    layerSetDefaults& getLayerSetDefaults();
    const layerSetDefaults& getLayerSetDefaults() const;
    // The document's name for a preset kind.
    std::string getLayerSetPresetName(int kind) const { return getLayerSetDefaults().getName(kind); }

    // True for layout documents: their layer ids are never renumbered and
    // their layer sets get the layout upgrades.
    bool isLayout() const { return mIsLayout; }
    void setLayout(bool layout) { mIsLayout = layout; }
    // Set when plan objects copied into the document's plans become plain
    // drawing objects (an elevation point a plain callout, for one).
    bool takesPlanObjectsAsDrawings() const { return mPlanObjectsAsDrawings; }
    void setTakesPlanObjectsAsDrawings(bool on) { mPlanObjectsAsDrawings = on; }

    // Set while the document writes or reads an undo snapshot: objects then
    // move without marker and length.
    bool isWritingUndo() const { return mWritingUndo; }
    void setWritingUndo(bool writing) { mWritingUndo = writing; }

    // Set while the layer table records of an old record file are still to
    // come; the first record of twenty named layers clears it.
    bool areOldLayerRecordsPending() const { return mOldLayerRecordsPending; }
    void setOldLayerRecordsPending(bool pending) { mOldLayerRecordsPending = pending; }

    // The object that holds the document's layer groups; without one the
    // document answers with the static default main group.
    LayerOwner* getPlanHolder() const { return mPlanHolder; }
    void setPlanHolder(LayerOwner* holder) { mPlanHolder = holder; }

    // Which objects hold relative references to which targets.
    RelativeReferenceRegistry& getRelativeReferences() { return mRelativeReferences; }
    const RelativeReferenceRegistry& getRelativeReferences() const { return mRelativeReferences; }
    // After the object changed: every holder of a reference to it resolves
    // its references again. Answers how many holders changed.
    int updateRelativeReferences(lobject& changed);
    // An object joined the document together with the batch: the holders
    // of references to it outside the batch are drawn again, follow it when
    // their references do, and an arrow's label updates. The sheet is the
    // object's own plan, or the one given when the object does not know it.
    void updateReferencesTo(const std::set<const lobject*>& batch, lobject& object, basePlan* sheet = nullptr);
    // Every view of the document forgets the areas it has not drawn yet.
    void clearPendingViewAreas();

    // --- Drawing objects again ---------------------------------------------------
    // While a hold is up (an edit commits its change, for one) the windows
    // only collect the areas of changed objects: a redraw of a whole window
    // marks the object's area instead, and nothing is drawn until the last
    // hold ends, which draws every area collected meanwhile (and the views
    // as a whole when they were asked to draw again).
    void raiseHold() { ++mHoldCount; }
    void releaseHold();
    bool isHeld() const { return mHoldCount > 0; }
    int32_t getHoldCount() const { return mHoldCount; }
    // Every view of the document draws the areas it has collected.
    void flushPendingViewAreas();
    // Marks the object's area in every plan window of the document that
    // shows the sheet (3D windows whose scene is built from it among them);
    // with update the object updates first and the windows draw the areas at
    // once, else the areas wait for the window's next paint. Mode 2 draws
    // those windows again as a whole; without an object only mode 2 does
    // anything. While the document is held mode 2 counts as -1 and the areas
    // wait for the end of the hold. An object that does not accept
    // invalidation is left alone. A 3D window rebuilds its scene when the
    // object updated (in mode 2: when the 3D data were due), and is then
    // drawn whole; a camera that moved aims its view again.
    void invalidateObject(basePlan* sheet, lobject* object, int32_t mode, bool update);
    // invalidateObject with update for each of the objects, their windows'
    // work done once for all: each window showing the sheet rebuilds its 3D
    // scene once, marks every object's area and draws them together.
    void invalidateUpdatedObjects(basePlan* sheet, const std::vector<lobject*>& objects);
    // invalidateUpdatedObjects in its two halves, for a caller that updates
    // objects batch by batch while they are at hand and tells the windows
    // once at the end. The first updates each object that accepts
    // invalidation (the 3D data are then due) and says whether any did; the
    // second has each window showing the sheet mark the areas of those of
    // the objects that accept invalidation, updated before.
    bool updateObjects(const std::vector<lobject*>& objects);
    void redrawUpdatedObjects(basePlan* sheet, const std::vector<lobject*>& objects);
    // Whether a window invalidateObject reaches shows the sheet: when none
    // does, an object's invalidation without an update changes nothing.
    bool anyWindowShowsSheet(const basePlan* sheet) const;
    // For every floor from 0 up, the walker hands each object it picks to the
    // redraw it is given; in mode 2 the floor is then drawn again as a whole.
    using FloorObjectWalker = std::function<void(plan&, const std::function<void(lobject&)>&)>;
    void redrawFloorObjects(int32_t mode, const FloorObjectWalker& walker);
    // The walls, or the CAD objects, of every floor.
    void redrawWalls(int32_t mode);
    void redrawPictures(int32_t mode);

    // --- Opening and saving -----------------------------------------------------
    // Reads the document from the stream and tells the user what went wrong:
    // true when the document is usable (a read that ended early or met bad
    // data keeps what was read). A cancelled read sets cancelled.
    bool readFromStream(baseIOStream& stream, bool& cancelled);
    // Reads the document from the stream; true only when it was read whole
    // (bytes from outside the program, such as the clipboard's).
    bool readFromStreamComplete(baseIOStream& stream) { return readSnapshot(stream); }
    // Reads a plan file (or the floors of an older plan) into this empty
    // document; with offerAutoSave a newer auto-save copy may be read instead.
    bool open(const std::string& path, bool offerAutoSave);
    bool openLegacyPlan(const std::string& path);
    // The automatic framing of a plan just opened, leaving its count of
    // unsaved changes as the read left it.
    void frameAsRead();
    void openLegacyFile(const std::string& path, int32_t floor);
    // Writes the document; 0, or -1 after the failure was reported. Success
    // leaves no unsaved changes.
    int writeToStream(baseIOStream& stream);
    // Writes the document as a new file that replaces path only when it is
    // complete (forced onto the disk with commit); 0 or -1. The file at path
    // is never left half written.
    int saveToFile(const std::string& path, bool commit);
    // Saves under the document's file name: unless quiet with a backup copy
    // of the previous file first and an entry in the recent files. 0, or -1
    // when nothing was saved.
    int save(bool quiet = false);
    // Copies the file about to be overwritten into the backup folder; true
    // when there was nothing to copy or the copy was made.
    bool backupBeforeSave(const std::string& path);
    // The auto-save file in the backup folder; "" while the document's file
    // does not exist.
    std::string makeAutoSaveFileName(bool create) const;
    // Keeps a copy of the auto-save file beside it (when the document closes).
    void keepAutoSaveCopy();
    // Writes the document whole to its auto-save file; it stays unsaved
    // (its changes and modified flag are kept). False when it has no such
    // file or the write failed.
    bool writeAutoSaveCopy();
    // A copy of the document made through memory; markAsCopy flags it as an
    // internal copy.
    std::unique_ptr<Document> duplicate(bool markAsCopy);
    // Empties the document, saving it first unless discard; what deletions
    // kept for Undo goes first, while its floors stand.
    void release(bool discard);
    // Saves before the document closes, asking for a name when needed; true
    // when the document may close.
    bool saveForClose(bool alwaysAskName);
    // Asks whether to save changes before closing: 6 go on (saved or nothing
    // to save), 7 changes discarded, 2 cancel.
    int confirmClose();

    // --- Document-wide rebuild -----------------------------------------------------
    // Rebuild flags: floors, ceilings and platforms; roofs; fascia, gutters
    // and deck framing; passed to the roof builder.
    static constexpr uint16_t kRebuildPlatforms = 0x01;
    static constexpr uint16_t kRebuildRoofs = 0x02;
    static constexpr uint16_t kRebuildFascia = 0x08;
    static constexpr uint16_t kRebuildRoofOption = 0x20;
    static constexpr uint16_t kRebuildFlaggedRoofSections = 0x40;
    static constexpr uint16_t kRoofBuilderMask = 0x61;
    // Brings rooms, roofs, platforms, fascia, gutters and deck framing up to
    // date in named steps; never counts as a change. With onlyIfNeeded
    // nothing runs while everything is valid. Always 0.
    int BuildRoofFloorsCeilings(uint16_t flags, bool onlyIfNeeded);
    // The flags the document's state asks for.
    uint16_t getRebuildFlags();
    // The automatic roof of the whole document built anew from the super
    // rooms of every floor (the rebuild's roof step). Flags: kRoofQuiet, no
    // follow-up wall and platform steps; kRoofSectionsOnly, the run stops
    // once the sections are collected; kRoofSectionsToPlans and
    // kRoofFromKeptSections, the sections kept in the plans as editable
    // objects and the roofs built from those. Defined with the roofs.
    static constexpr uint32_t kRoofQuiet = 0x01;
    static constexpr uint32_t kRoofSectionsOnly = 0x02;
    static constexpr uint32_t kRoofSectionsToPlans = 0x20;
    static constexpr uint32_t kRoofFromKeptSections = 0x40;
    void makeAllRoofs(uint32_t flags);
    // The soffit passes of the fascia step, defined with the roofs: rakes
    // that run on into a neighbouring plane marked; the outlines of every
    // roof plane and soffit repaired; the soffits of every plane (or of one)
    // built anew.
    void markRakeContinuations();
    void cleanRoofPlanes();
    void rebuildSoffits(Roof* plane);
    int32_t collectSoffitOutlines(std::vector<std::pair<Roof*, Roof*>>& pairs);
    // A generated roof plane that duplicates one the user edited (the same
    // offset within 0.1 and reference point within 0.0001, overlapping more
    // than half of either) is deleted; the edited one stays.
    void removeDuplicateRoofPlanes();
    // After a roof build: warns about layered walls that face no outside,
    // on the floor asked about first (-1: none), then on the others while
    // fewer than three were found. Answers how many were found. Defined
    // with the roofs.
    int16_t checkRoofWalls(int32_t floor);
    // Roof plane lookup at a plan point over the planes of every floor. The
    // kind bits: kRoofPlanes ordinary planes, kCeilingPlanes ceiling planes,
    // kTrussBasePlanes truss base planes (those whose level line runs within
    // about 45 degrees of a given direction are passed over), kSearchDown the
    // highest plane below instead of the lowest above, kSurfaceLayer1 the
    // height of surface layer 1 instead of 2, kNoDormerPlanes, kReturnPlanes
    // only roof return planes (else they are passed over). A truss base plane
    // wins over any other kind at the point. The height is -1 without a plane.
    static constexpr int32_t kRoofPlanes = 0x01;
    static constexpr int32_t kCeilingPlanes = 0x02;
    static constexpr int32_t kTrussBasePlanes = 0x04;
    static constexpr int32_t kSearchDown = 0x08;
    static constexpr int32_t kSurfaceLayer1 = 0x10;
    static constexpr int32_t kNoDormerPlanes = 0x20;
    static constexpr int32_t kReturnPlanes = 0x40;
    Roof* findRoofPlane(const Location2& point, const Vector2* direction, int32_t kinds, double& height,
                        const Roof* exclude, double minimum);
    // findRoofPlane, tried again at up to ten points circling the point ever
    // further out while none is found; null for no document.
    static Roof* findRoofPlaneNear(Document* document, const Location2& point, const Vector2* direction,
                                   int32_t kinds, double& height, const Roof* exclude, double minimum);
    // After an edit in a view.
    void rebuildIfNeeded(TovelView* view);
    // Carries changed defaults into the document (after the Default Settings
    // dialog, and before a 3D view paints): the terrain of the view's plan
    // is brought up to date and the rebuilds the changed defaults flagged
    // run. Asks for no drawing itself, so that it may run before a paint.
    void applyDefaults(TovelView* view);
    // After floors were inserted or deleted.
    void refreshFloors(TovelView* view, bool rebuild);
    // The framing command after the rebuild: rebuildAutomaticFraming.
    void runFramingCommand();
    // The floor and ceiling step of the framing command: whether a floor's
    // floor or ceiling framing is stale (or, with the rebuild-all switch, a
    // platform waits for framing), and the rebuild of those floors under
    // the status text "Build Floor/Ceiling Framing"
    // (source/platform/FloorCeilingFraming.cpp).
    bool needsFloorCeilingFraming();
    void buildFloorCeilingFraming();
    // "Build Wall Framing": the junctions of every floor, then every wall of
    // every floor framed in slot order; the details of walls no longer
    // framed go.
    void buildWallFraming();
    // The walls that stand on a wall of the floor below (or, with option
    // bit 0, under an attic wall of the floor above, searched the wider
    // way) are joined with it for the framing (source/document/
    // DocumentStackedWalls.cpp): the links in an array of
    // kStackedWallLinkCapacity + 1 entries, the one after the last marked
    // with floor -1. restoreStackedWalls undoes what they changed.
    std::vector<StackedWallLink> prepareStackedWalls(int32_t option);
    void restoreStackedWalls(std::vector<StackedWallLink>& links);
    // The stacked pairs of one floor with the floor below (mode 0) or above
    // (1, or 2 for the wider search), at most roomLeft written from entries;
    // answers how many.
    int32_t findStackedWalls(int16_t mode, int32_t floor, StackedWallLink* entries, int32_t roomLeft);
    // Makes the lower wall of each link carry the upper one's tops over the
    // shared stretch and puts the upper wall's platform opening there.
    void extendStackedWalls(StackedWallLink* entries, int32_t count);
    void rebuildRoomsAndPlatforms(bool reportNone, TovelView* view);
    // Walls standing under stair flights take the flights' slopes as height
    // segments, on every floor (defined with the stairs).
    void cutWallsUnderStairs();
    void runPendingRebuild(TovelView* view);
    // The steps that the platform, roof and fascia code carry out.
    void makeAllPlats();
    // Every floor's corner boards and quoins take their heights from their
    // walls; a corner no longer at the ends of both its walls goes.
    void fixWallCornerHeights();
    void prepareRoofPlatforms();
    void autoFrameDecks();

    // --- The platform rebuild's document passes (source/platform) ----------------
    // Every floor's default floor height from the floor below; true when a
    // floor plan is missing between existing floors.
    bool updateFloorElevations();
    // Every platform of every floor goes, with the wall heights they made.
    void clearPlatforms();
    // Whether the rebuild runs because floors were inserted or removed.
    static bool isChangingFloors();
    // Every floor but the attic splits its platforms along the supports
    // where the joist lines on either side differ, and takes each
    // platform's thickness from its joist lines. The excluded platform is
    // never deleted; in the results list, when given, a split platform is
    // replaced by its two parts.
    void splitPlatformsByJoistLines(platForm* excluded, std::vector<platForm*>* results);
    // The attic-wall memory of a rebuild (source/platform/AtticWallMemory.h):
    // taken before the generated attic walls go, restored once they are made
    // again. Both do nothing while option 84 keeps the attic walls.
    void rememberAtticWalls();
    void restoreAtticWallMemory();
    AtticWallMemory* getAtticWallMemory() const { return mAtticWallMemory.get(); }
    // The attic floor over the top floor (made once, then kept) and the
    // attic walls under the roof planes.
    void makeAttic();
    // Roof-plane edges resting on walls move onto the wall faces: mode 0 for
    // the walls that are not attic walls, else the attic walls.
    void moveRoofEdgesToWalls(int32_t mode);
    // The wall's top segments from the roof planes over it.
    void setWallHeightsFromRoofs(Wall& wall);
    // The wall heights from the platforms (PlatformWallHeights.cpp): every
    // platform, its loops cleaned, gives the walls under it their tops and
    // the walls standing on it their bottoms.
    void setWallHeightsFromPlatforms();
    // Per floor, the whole-unit bounds of each wall and platform by its slot.
    void collectObjectBounds(std::vector<std::vector<IntRect>>& wallBounds,
                             std::vector<std::vector<IntRect>>& platformBounds);
    // Every platform edge but those of floor platforms forgets its roof
    // heights, thickness and offset, before the platforms are cut again.
    void clearPlatformEdgeWallLinks();
    // The platforms against the roof planes (PlatformsAgainstRoofs.cpp):
    // every platform above the foundation is cut where planes come down
    // into it, and its edges take the roof heights along them and their
    // offsets from the planes.
    void cutAllPlatformsByRoofs();
    // What remains of the platform once the planes over it are cut away
    // (the platform itself when none cuts it, else a new object; null when
    // nothing remains); further pieces go to out.
    platForm* cutPlatformByRoofs(platForm* platform, plan& floor, std::vector<platForm*>& out);
    // The edges of the platform's loops fitted to the roofs: short edges and
    // jogs go, edge records are reset and take their roof heights and
    // offsets, and edges of different offsets are joined by connectors.
    // Null when the first loop vanished (the caller deletes the platform).
    platForm* fitPlatformEdgesToRoofs(platForm* platform);
    // Every platform above the foundation split where its edge setbacks
    // and offsets would make it cross itself.
    void applyPlatformEdgeOffsets();

    // --- Undo and redo --------------------------------------------------------------
    // Counts a change of the document (no snapshot).
    void noteChange();
    // Counts a change and records it for undo.
    void changedWithSnapshot();
    // Records the current document as the newest undo step (force skips the
    // delay and the check that something changed).
    void takeUndoSnapshot(bool force = false);
    // The owed snapshot, from a plan window's hook, unless a dialog is up.
    void takeDeferredSnapshot();
    // The owed snapshot now, whatever the delay, when something changed
    // since the last one (or the owed one is forced).
    void takeOwedSnapshot();
    // An edit waits for its snapshot (the input is not yet old enough, or
    // the state as read is to be recorded): Undo and Redo record it first.
    bool owesSnapshot() const
    {
        return mSnapshotDeferred && (mForceDeferredSnapshot || mChangeCount != mSnapshotChangeCount);
    }
    // Whether the newest snapshot holds the document as it is now: written,
    // nothing changed since and nothing owed.
    bool isStateInLastSnapshot() const
    {
        return mSnapshotIsCurrent && !mSnapshotDeferred && !mAdvanceUndoIndex && mSnapshotChangeCount == mChangeCount;
    }
    // The next snapshot written takes the place of the newest one, so that
    // one Undo steps back past the state that one holds (a step of a gesture
    // that the rest of the gesture completes). Only while that snapshot is
    // still the newest state (not after an Undo or Redo).
    void takeNextSnapshotInPlaceOfLast() { mSnapshotInPlaceOfLast = true; }
    int32_t refreshUndoLevels();
    bool canUndo();
    bool canRedo();
    // Undo and redo run later from the message loop (processPostedUndoRedo).
    void postUndo(TovelView* view);
    void postRedo(TovelView* view);
    // Replaces the document by the previous (undo) or next snapshot.
    void undoRedo(TovelView* view, bool undo);
    bool snapshotExists(int32_t number);
    // The name of snapshot number (mode 0 and 2) or the wildcard of all of
    // them (mode 1).
    std::string makeUndoFileName(int32_t number, int mode);
    void deleteSnapshotFiles(int mode, int32_t number);
    void pruneOldSnapshots();
    void discardRedoSnapshots();
    void deleteAllSnapshots();

    int32_t getUndoIndex() const { return mUndoIndex; }
    int32_t getOldestSnapshot() const { return mOldestSnapshot; }
    int32_t getHighestSnapshot() const { return mHighestSnapshot; }
    bool isSnapshotCurrent() const { return mSnapshotIsCurrent; }
    bool isSnapshotDeferred() const { return mSnapshotDeferred; }
    // The reader of a file asks for the state as opened to be recorded at
    // the next idle step.
    void deferSnapshot(bool force)
    {
        mSnapshotDeferred = true;
        mForceDeferredSnapshot = force;
    }
    bool isUndoPosted() const { return mUndoPosted; }
    bool isRedoPosted() const { return mRedoPosted; }
    int32_t getSnapshotChangeCount() const { return mSnapshotChangeCount; }
    const std::string& getUndoFileName() const { return mUndoFileName; }
    // The posted requests of this document have run (or are dropped).
    void clearPostedRequests();
    TovelView* getPostedUndoContext() const { return mPostedUndoContext; }

    const MainLayerGroup& getMainLayerGroupConst() const override;
    MainLayerGroup& getMainLayerGroup() override;
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;
    // "Plan View".
    const std::string& getOwnerName() const override;

private:
    // The steps of destruction that may fail, in their fixed order.
    void releaseContents();
    // Takes the document out of the list of open documents.
    void unlink();
    // Releases the objects still registered with the identity table.
    void releaseRegisteredObjects();
    // Reads an undo snapshot (or the state kept before one was read); true
    // only when it was read whole. Failures are reported as opening does.
    bool readSnapshot(baseIOStream& stream);
    // Empties the document ahead of reading a snapshot; what the id table
    // still holds then lets go of its ties.
    void releaseForSnapshot();
    // Deletes the objects deletions took out of the plans and kept alive for
    // whoever still refers to them, when nobody else holds them and none of
    // the floors reaches them again: before an undo or redo step or the
    // document's end releases the floors they came from (deleted after its
    // floor, an object would reach back into it). How far the floors are
    // looked through: a closing document asks its views for nothing.
    void deleteObjectsKeptOut(VisitReach reach = VisitReach::plain);

    SparsePtrArray<lobject*> mObjectList;
    std::unique_ptr<materialsListBuilder> mAuxObject;
    // The list a calculation fills before its window takes it.
    std::unique_ptr<matList> mPendingMaterials;
    std::unique_ptr<imageObj> mBackdropImage;
    Document* mNextDocument = nullptr;
    bool mNoLegacyFileOpened = true;
    std::unique_ptr<PlatformWallIndex> mPlatformWallIndex;
    std::string mThumbnailSourcePath;
    std::vector<std::unique_ptr<plan>> mFloors;
    std::set<SmartID> mReferenceOwners;
    bool mSaving = false;
    std::unique_ptr<genPlanInfo> mGenInfo;
    WallTypeTableLink mWallTypeLink;
    // Every change of mGenInfo goes through here, so that the wall type link
    // never names the table of defaults that are gone.
    void replaceGenInfo(std::unique_ptr<genPlanInfo> info);
    bool mIsLayout = false;
    bool mPlanObjectsAsDrawings = false;
    bool mWritingUndo = false;
    int32_t mDocumentNumber = -1;
    int32_t mUndoLevels = 0;
    int32_t mChangeCount = 0;
    int32_t mUnsavedChanges = 0;
    bool mModified = false;
    bool mWarnTestVersion = true;
    bool mRebuildPending = false;
    bool m3DOutOfMemory = false;
    bool mSchedulesCurrent = false;
    bool mHoldScheduleUpdates = false;
    fileObjectRef mFileName;
    // Made the first time a document without a path is asked for its title.
    mutable std::string mUntitledName;
    devTrans mDeviceTransform;
    std::string mTemplatePath;
    int32_t mFileVersion = kCurrentFileVersion;
    int32_t mNextCadPlanNumber = 1;
    int32_t mReservedValue = 0;
    uint32_t mDocFlags = 0;

    layerSetDefaults mLayerSetDefaults;
    RelativeReferenceRegistry mRelativeReferences;
    LayerOwner* mPlanHolder = nullptr;
    bool mOldLayerRecordsPending = false;
    int32_t mRoomInvalidations = 0;
    int32_t mFasciaInvalidations = 0;
    std::unique_ptr<roofParms> mRoofParms;
    // Shared so that the document need not see the memory's type.
    std::shared_ptr<AtticWallMemory> mAtticWallMemory;

    // The holds that keep the windows from drawing, and whether the views
    // were asked to draw again meanwhile.
    int32_t mHoldCount = 0;
    bool mViewsRefreshPending = false;
    bool m3DScenesDue = false;
    int32_t mPlantAge = 0;

    // Undo state.
    int32_t mUndoIndex = 0;
    int32_t mOldestSnapshot = 0;
    int32_t mHighestSnapshot = 0;
    bool mCanUndo = false;
    bool mSnapshotIsCurrent = false;
    bool mAdvanceUndoIndex = false;
    bool mSnapshotDeferred = false;
    bool mForceDeferredSnapshot = false;
    bool mSnapshotInPlaceOfLast = false;
    bool mUndoPosted = false;
    bool mRedoPosted = false;
    TovelView* mPostedUndoContext = nullptr;
    int32_t mSnapshotChangeCount = 0;
    std::string mUndoFileName;

public:
    // --- Super rooms (source/rooms/RoomAllFloors.cpp) --------------------------------
    // The super rooms of every floor: rooms grouping, on one floor, the
    // connected rooms of equal floor (type 201) or ceiling (type 200) height.
    // They are in no floor's room array; every reader rebuilds them first.
    SparsePtrArray<room*>& getSuperRoomList() { return mSuperRoomList; }
    // Deletes every super room and empties the list.
    void clearSuperRooms();
    // Rebuilds the rooms of every floor, then the super rooms of the mode:
    // 201 by floor height, 200 by ceiling height, 202 by ceiling height for
    // the roofs, 300 and 301 by room class for the roofs.
    void rebuildAllFloorRooms(int16_t mode);
    // Ends a pass: the floors' rooms are no longer owed a pass, attic rooms
    // get their own values back (mode 202 also drops its marked super rooms).
    void endSuperRoomPass(int16_t mode);

private:
    SparsePtrArray<room*> mSuperRoomList;
};

// Generates again the framing that is due: nothing when no roof, floor or
// ceiling, or wall framing is asked for (a plan whose automatic framing is
// off is left untouched); otherwise one structure rebuild, then the roof
// framing ("Build Roof Framing"), the floor and ceiling framing ("Build
// Floor/Ceiling Framing") and the wall framing ("Build Wall Framing") that
// are due, each under its status text with the previous text put back
// after; last the roof and wall build-now requests are cleared. Layouts are
// never framed. Run after a plan is opened, before it is saved and after a
// rebuild.
void rebuildAutomaticFraming(Document& document);
