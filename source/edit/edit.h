#pragma once
// The edit controller through which a window edits its plan: the object it
// edits, the list of selected objects, the stack of behaviours offered each
// press, and the state of the gesture under way.
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "edit/mouseEvent.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "model/managedObject.h"
#include "shell/CommandIds.h"

class BoundingBox;
class Box3DObject;
class Document;
class EditBehavior;
class EditInfo;
class FindInfoData;
class FindInfoResult;
class Line;
class SnapAlgorithm;
class SnapCandidate;
class SnapQuery;
class SnapSettings;
class Surface;
class TovelView;
class basePlan;
class dimenLine;
class drawingContext;
class editEntry;
class lobject;

// Bits of an edit's flags.
constexpr uint8_t kEditFlagStep = 0x01;
constexpr uint8_t kEditFlagCloseWhenFinished = 0x02;
constexpr uint8_t kEditFlagLock = 0x04;
constexpr uint8_t kEditFlagCopyMode = 0x08;

// A double click opens the object's dialog unless the window says otherwise.
constexpr int32_t kDefaultDoubleClickMode = kCommandOpenObject;

// The pick tolerance, in plan units, at the plan point an edit set last;
// hit tests elsewhere read it.
double getCurrentPickTolerance();

// Whether any, or exactly one, of the five mouse buttons is down.
bool anyMouseButtonDown();
bool exactlyOneMouseButtonDown();
// Both arrow ends of an object with arrows point at nothing.
void detachArrowEnds(lobject& object);

// The objects of the view's plan that lie inside the plan rectangle, in the
// plan's order, for the mode.
void collectObjectsInRect(TovelView& view, const BoundingBox& rectangle, int32_t mode, std::vector<lobject*>& objects);
// Opens the dialog of an object that lies in no plan (a library item, the
// object a distribution repeats) through a passing edit controller of the
// view; the dialog's answer (1 for OK).
int32_t openDialogOutsidePlan(TovelView& view, lobject& object);
// A separator between context menu items.
constexpr int32_t kMenuSeparator = -1;

class edit {
public:
    explicit edit(TovelView& view);
    // The edit for a pick result of the view: its object edited, its
    // surface parameters taken.
    edit(TovelView& view, const FindInfoResult& picked);
    // Releases everything; an edit deleted without destroy says so on the
    // debug output.
    ~edit();
    edit(const edit&) = delete;
    edit& operator=(const edit&) = delete;

    // The orderly end: takes the edit out of its window's edit state, clears
    // its behaviours, takes an undo snapshot, deletes it and nulls the
    // pointer.
    static void destroy(edit*& controller);

    TovelView& getView() const { return *mView; }
    Document* getDocPtr() const;
    // The edit state of the view's window, or null.
    EditInfo* getEditInfo() const;

    // The single edited object, null when there is none.
    lobject* getObject() const { return mObject; }
    // Makes the object the only edited object (null: none): the entries go,
    // the object is picked and its nearest edge to the pick point selected,
    // and the edit surface follows it.
    void setObject(lobject* object);

    // The selection list, in selection order. The controller owns its entries.
    const std::list<std::unique_ptr<editEntry>>& getEntries() const { return mEntries; }
    void insertEntryAtFront(std::unique_ptr<editEntry> entry);
    void appendEntry(std::unique_ptr<editEntry> entry);

    // --- Selection ------------------------------------------------------------------
    // The single edited object, else the object of the first entry.
    lobject* getFirstObject() const;
    // The objects of the entries in order (gone ones skipped), or the single
    // object.
    std::vector<lobject*> getSelection() const;
    void collectSelectedObjects(std::vector<lobject*>& objects) const;
    std::vector<lobject*> getSelectedObjects() const { return getSelection(); }
    bool isSingleObjectEdit() const { return mEntryCount == 0; }
    // Replaces the selection by the objects, members of others and nulls
    // left out. An edit that held a single object and gets fewer than two
    // stays a single-object edit; otherwise it holds a list, even of one.
    void selectObjects(std::vector<lobject*> objects);
    // An edit area is taken into the view's document and kept alive through
    // the document's id table for the life of the edit; other objects are
    // left alone. An edit area without an identity throws ("mo").
    void registerObject(lobject* object);
    // The registered objects by their ids.
    const std::map<uint32_t, std::shared_ptr<ManagedObject>>& getRegisteredObjects() const
    {
        return mRegisteredObjects;
    }
    // Empties the selection: no entries, no object, nothing picked.
    void clearSelection();
    // The new selection is the symmetric difference of the current one and
    // the objects, in the plan's object order; objects that cannot share a
    // selection with the first current one are left out.
    void toggleSelection(std::vector<lobject*> objects);
    // Toggles the object picked at the device point; always false.
    bool toggleAtPoint(const Location2& devicePoint);
    // Toggles the objects of the view's plan inside the plan rectangle;
    // always false.
    bool toggleInRect(const BoundingBox& rectangle);
    // The window's pick at the device point: the first result that may be
    // selected, true when there is one that can share the selection.
    bool pickAt(const Location2& devicePoint, FindInfoResult& result);
    // The object picked at the device point (the owner polyline of an edge
    // under Poly Edit).
    void pickListAt(std::vector<lobject*>& objects, const Location2& devicePoint);
    // Under Poly Edit the objects are replaced by their owners (edge lines
    // by their polylines) and selected; answers whether the plan changed.
    bool polyEditSelect(const std::vector<lobject*>& objects);
    // Whether the line is an edge of a polyline and Poly Edit is on.
    bool isPolyEditLine(const Line& line) const;
    // The plan of the first selected object that lives in a plan, else the
    // edit's plan.
    basePlan* getBasePlanPtr() const;
    // Whether every selected object is of one kind.
    bool isHomogeneous() const;
    // A single-object edit of an edit area.
    bool isEditArea() const;
    lobject* getPicked() const { return mPicked; }
    void setPicked(lobject* object);
    // The bounding box for a list (made on demand), else the picked object.
    lobject* getPickedOrBox();
    lobject* peekPickedOrBox() const;
    // The box around a list's objects, built when missing; null for a
    // single-object edit.
    Box3DObject* getEditBoundingBox();
    void buildEditBoundingBox();
    // The proxy edited in place of the picked object, or null.
    lobject* getEditProxy() const { return mEditProxy.get(); }
    void setEditProxy(std::unique_ptr<lobject> proxy);
    // Gives up the proxy to the caller; the edit is left with none.
    std::unique_ptr<lobject> takeEditProxy();
    // The edge nearest the pick point, -1 for none; the side 0..3 of a
    // box-like object.
    void setSelectedEdge(int32_t edge);
    void selectEdgeAt(const Location2& planPoint);
    int32_t getSelectedEdge() const { return mSelectedEdge; }
    int16_t getSelectedSide() const { return mSelectedSide; }
    Line* getSelectedEdgeLine() const { return mSelectedEdgeLine; }
    void setEdgeLine(Line* line) { mSelectedEdgeLine = line; }
    const Location2& getPickPoint() const { return mPickPoint; }
    void setPickPoint(const Location2& point) { mPickPoint = point; }
    // Deletes the selection; with ask-vetoes a deletion check of a selected
    // object may cancel it. Answers whether anything was deleted.
    bool deleteSelection(bool keepForUndo, bool askVetoes);
    // Opens the dialog of the selection; true when it was confirmed.
    bool openSelection();
    // Marks the object's area in the windows of the view's plan, to be
    // drawn at their next paint (or when the document's hold ends).
    void invalidateInView(lobject& object);
    // Invalidates the selected objects in the view (and the box of a list).
    void invalidateSelectedObjects();
    void invalidateSelection();

    // --- Temporary dimensions --------------------------------------------------
    // The dimensions the edit shows: temporary ones it owns, and plan
    // dimensions flagged as shown by it.
    const std::vector<dimenLine*>& getTempDimensions() const { return mTempDimensions; }
    // Takes the dimension into the list: owned when temporary, else flagged.
    void addTempDimension(dimenLine* dimension);
    // Unlinks the dimension everywhere in the list (not deleted).
    void removeTempDimension(const dimenLine* dimension);
    // Deletes the temporary ones, unflags the others, empties the list.
    void clearTempDimensions();
    void invalidateTempDimensions();
    // Takes the dimensions out of the view's plan; the list keeps them.
    void removeTempDimensionsFromPlan();
    void drawTempDimensions(drawingContext& context);
    // Whether a dimension of the list runs along the direction and crosses
    // the window.
    bool isDimensionVisibleAlong(const Vector2& direction) const;
    // Rebuilds every dimension from what it is tied to; those that measure
    // nothing any more leave the list and are deleted.
    void updateTempDimensions();
    // Puts every attachment of every dimension back onto its object.
    void recomputeTempDimensions();
    // The dimensions the selected objects show while edited.
    void addAutomaticTempDimensions();
    // The extent line of a single selected wall, listed among the
    // temporary dimensions.
    void addExtentDimensions();
    // While feedback is drawn, the context it is drawn into; else null.
    drawingContext* getFeedbackContext() const { return mFeedbackContext; }

    // --- Arrow attachments -----------------------------------------------------
    // Ties the arrow ends of the object to what they point at (unless only
    // checking), then brings ends that stand where their target's point was
    // onto where it is now.
    void updateArrowAttachments(lobject& object, Document& document, bool checkOnly);
    void updateArrowAttachmentsOfSelection();

    // --- Behaviour stack ------------------------------------------------------------
    // Appends the behaviour, which gets this controller as its owner. A null
    // behaviour is a failed check and nothing is pushed.
    void pushBehavior(std::unique_ptr<EditBehavior> behavior);
    const std::vector<std::unique_ptr<EditBehavior>>& getBehaviors() const { return mBehaviors; }
    void clearBehaviors();
    // The behaviour that owns the current gesture: the first with a selected
    // handle that is not finished, else the first with a selected handle,
    // else null.
    EditBehavior* getTopBehavior() const;
    bool inPotentiallyReentrantRoutine() const;
    // Of handles that lie on each other, across all behaviours in stack
    // order, only the first can be drawn and grabbed.
    void markDuplicateHandles();
    // True without a top behaviour; false while it runs; else whether it is
    // finished.
    bool isTopFinished() const;

    // --- Mouse ----------------------------------------------------------------------
    // Hands the button of the record to the top behaviour (0 left .. 4
    // second extra button).
    void setKeyState(int32_t button);
    // Offers a press to the behaviours in stack order; the first that takes
    // it owns the gesture. When none does, the status bar shows the object's
    // prompt or the number of selected objects.
    bool offerPointToBehaviors(int x, int y);
    // A press: starts the gesture of the top behaviour at the point.
    bool buttonDown(const mouseEvent& event);
    bool beginAtPoint(int x, int y);
    // A pointer move at the device point.
    bool mouseMoved(const Location2& point);
    // The drag step of a move.
    void trackMove(const Location2& point);
    // A release: ends the gesture (the behaviour commits) and takes an undo
    // snapshot. Ignored while a behaviour runs.
    bool buttonUp(const mouseEvent& event);
    void abortBehaviors();
    // Tells every behaviour of the stack about a double click; true when one
    // of them takes it.
    bool notifyDoubleClick();
    // Runs the second step of the top behaviour; false while a behaviour
    // runs or without one.
    bool runSecondStep();
    // Starts the top behaviour again at the pointer; clears the step flag.
    void restartTopBehavior();
    // A press while a move edit runs: the top behaviour starts on the
    // selection again.
    void moveEditButtonDown(const mouseEvent& event);
    // The mouse capture of the view's window.
    void captureMouse();
    void releaseCapture();
    bool isCaptured() const { return mCaptured; }
    bool isControlDown() const;
    void prepareSnapCandidate(SnapCandidate& candidate);
    // Forgets an object that goes away: the single object, or its entries.
    void forgetObject(const lobject* object);

    // Whether the gesture is still a click: the pointer never left the click
    // tolerance since the press.
    bool isStillClick() const;
    bool withinClickTolerance() const;

    // --- Coordinates ----------------------------------------------------------------
    // The device point on the edit surface as a plan point; the current plan
    // point when the view ray misses the surface.
    Location2 toPlanPoint(const Location2& device) const;
    Location2 toDevicePoint(const Location2& plan) const;
    const Location2& getDownPoint() const { return mDownPoint; }
    void setDownPoint(const Location2& point) { mDownPoint = point; }
    const Location2& getCurrentDevicePoint() const { return mCurrentPoint; }
    const Location2& getPlanPoint() const { return mPlanPoint; }
    // Also sets the program-wide current pick tolerance for the point.
    void setPlanPoint(const Location2& point);
    // The point the window's snap pass found for the pointer where it is
    // now, on the edit surface; false when it found none there.
    bool getSnappedPoint(Location2& point) const;
    // The window's snap result for the pointer where it is now; null when
    // its pass found none there.
    const SnapSettings* getPointerSnap() const;
    // A copy of the window's last snap result; false without a window's
    // edit state or without a result.
    bool getSnapResult(SnapSettings& result) const;
    // Tells the window's snap pass to start again; with the flag it also
    // drops its tracking lines.
    void resetSnap(bool alsoTracking) const;
    // The window's snap query for this edit: the top behaviour configures it.
    void configureSnapQuery(SnapQuery& query) const;
    // The algorithms of the window's snap pass for this edit: an edited
    // object that offers snap targets and edits the list of its own drag
    // goes first, then the top behaviour; false without a top behaviour,
    // the list then unchanged.
    bool adjustSnapAlgorithms(std::vector<std::shared_ptr<const SnapAlgorithm>>& algorithms) const;
    Location2 pickPointOnScreen() const { return toDevicePoint(mPickPoint); }
    // Device pixels per plan unit at the plan point.
    double devicePixelsPerUnit(const Location2& plan) const;
    // Plan lengths of the pick distance, the bump distance and a handle at
    // the plan point.
    double pickToleranceAt(const Location2& plan) const;
    double bumpDistanceAt(const Location2& plan) const;
    double bumpDistanceAtCurrentPoint() const { return bumpDistanceAt(mPlanPoint); }
    double handleToleranceAt(const Location2& plan) const;
    // The pointer position, in the window, on the edit surface.
    void updatePickPoint();

    // --- Edit surface ---------------------------------------------------------------
    // The top behaviour's surface when it has one, else the edit's own.
    std::shared_ptr<const Surface> getEditSurface() const;
    // Replaces the edit's own surface, keeping the pick point where it shows.
    void setEditSurface(const Surface& surface);
    // The surface from the edited object or the bounding box of a list.
    void surfaceFromSelection();
    // In a 3D view, the face of the bounding box that looks most towards the
    // viewer becomes the edit surface.
    void chooseBoxFaceSurface();
    // The surface parameters the edit works with (the shared default on the
    // plan).
    std::shared_ptr<FindInfoData> getSurfaceParams() const { return mSurfaceParams; }
    void setSurfaceParams(std::shared_ptr<FindInfoData> params);

    // --- Drawing --------------------------------------------------------------------
    // Feedback and handles into a window context.
    void drawEditFeedback(drawingContext& context);
    // The running gesture's feedback, else the selection.
    void drawFeedback(drawingContext& context);
    // The selection highlighted, within a time budget on the first paint.
    void drawSelection(drawingContext& context);
    void drawHandles(drawingContext& context);
    // UINT_MAX until the first paint measured it.
    uint32_t getSelectionDrawLimit() const { return mSelectionDrawLimit; }
    bool isSelectionShown() const { return mSelectionShown; }
    bool getShowLineIndicators() const { return mShowLineIndicators; }
    void setShowLineIndicators(bool on) { mShowLineIndicators = on; }
    bool getLastUpdateResult() const { return mLastUpdateResult; }

    // --- Refresh cycle --------------------------------------------------------------
    // Runs once when the edit is made: reset, handles shown, the frame told.
    void initialize();
    // Recomputes what depends on the selection.
    void reset();
    // Hides the handles for a gesture.
    void refreshSelection();
    void showHandles();
    // Rebuilds every behaviour's handles; nested calls do nothing.
    void refreshHandles();
    // After a command of the window: reset, an undo snapshot unless the
    // undo delay is 0, the mode back to the window's default unless kept,
    // and the frame told.
    void resetAfterCommand();
    // Runs a command: offered to the behaviours in stack order until one
    // takes it, then an undo snapshot.
    void doCommand(int32_t commandId);
    void rebuildCommandIds();
    // Hands the command ids to the edit toolbar, when the edit may show its
    // tools and its view is in front; clearToolbar empties both.
    void updateToolbar();
    void clearToolbar();
    // After the selection changed: temporary dimensions out, the toolbar
    // cleared, the selection refreshed, the frame told.
    void notifyChanged();
    // Another edit takes the window over.
    void suspendDisplay();
    // Back to the window's default mode with the toolbar refilled.
    void returnToDefaultMode();
    // The selection's behaviours made again for the mode when a finished
    // routine entered or left the copy placing mode.
    void rebuildBehaviorsIfCopyModeChanged(int32_t modeBefore);
    // A reset after a change made outside the edit, when it is safe.
    void refreshAfterChange();
    // Returns to the default mode when the stack holds the main-edit-mode
    // command or the edit was asked to; true then.
    bool checkReturnToDefault();
    void setReturnToDefault(bool on) { mReturnToDefault = on ? 1 : 0; }
    // Whether the edit can go on: not closing, and a list or an edited
    // object (whose edge at the pick point is selected again).
    bool validate();
    const std::vector<int32_t>& getCommandIds() const { return mCommandIds; }
    // The context menu items: 872 first, then every id above 0, with a
    // separator after 654 unless it is last.
    std::vector<int32_t> buildContextMenu() const;
    bool isKeepMode() const { return mKeepMode; }
    void setKeepMode(bool on) { mKeepMode = on; }

    // --- State ----------------------------------------------------------------------
    bool isInitialized() const { return mInitialized; }
    void setInitialized(bool on) { mInitialized = on; }
    uint8_t getFlags() const { return mFlags; }
    // The sub-behaviour lock ("Sticky Mode"): a locked edit stays while the
    // window's own navigation runs.
    bool isSubBehaviorLocked() const { return (mFlags & kEditFlagLock) != 0; }
    // Whether the camera of a 3D view may move while the edit is active: an
    // edit lets it unless its gesture needs the view to stay.
    bool allowsViewChange() const { return mAllowsViewChange; }
    void setAllowsViewChange(bool on) { mAllowsViewChange = on; }
    // Whether the edit is being refreshed after a change.
    bool isRefreshing() const { return mRefreshing; }
    void setFlag(uint8_t flag, bool on);
    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode) { mMode = mode; }
    int32_t getReturnMode() const { return mReturnMode; }
    void setReturnMode(int32_t mode) { mReturnMode = mode; }
    int32_t getDoubleClickMode() const { return mDoubleClickMode; }
    // The cursor the mode's creation behaviour shows.
    int32_t getCreationCursor() const;
    bool isCommandMode() const { return mCommandMode; }
    void setCommandMode(bool on) { mCommandMode = on; }
    bool isSelectionMode() const { return mSelectionMode; }
    void setSelectionMode(bool on) { mSelectionMode = on; }
    bool isSuppressUpdates() const { return mSuppressUpdates; }
    void setSuppressUpdates(bool on) { mSuppressUpdates = on; }
    void setDoubleClickMode(int32_t mode) { mDoubleClickMode = mode; }
    int32_t getStateBits() const { return mStateBits; }
    void setStateBits(int32_t bits) { mStateBits = bits; }
    int32_t getBehaviorState() const { return mBehaviorState; }
    void setBehaviorState(int32_t state) { mBehaviorState = state; }
    bool isWallEditMode() const { return mWallEditMode; }
    basePlan* getPlan() const { return mPlan; }
    // The precision level: -1 at construction, 10 after accurate move; the
    // setter ignores 0.
    int32_t getPrecision() const { return mPrecision; }
    void setPrecision(int32_t level);
    bool hasMovedSinceFeedback() const { return mMovedSinceFeedback; }
    void setMovedSinceFeedback(bool on) { mMovedSinceFeedback = on; }
    const mouseEvent& getLastMouseEvent() const { return mLastMouseEvent; }

    // Snapping: with no-snapping set the window snaps nothing for this edit;
    // with object-snapping clear it snaps only while a drag runs.
    bool isNoSnapping() const { return mNoSnapping; }
    void setNoSnapping(bool on) { mNoSnapping = on; }
    bool isObjectSnapping() const { return mObjectSnapping; }
    void setObjectSnapping(bool on) { mObjectSnapping = on; }

    // The number of selection entries, as last taken from the list.
    int32_t getEntryCount() const { return mEntryCount; }
    void setEntryCount(int32_t count) { mEntryCount = count; }
    void updateEntryCount();

private:
    // The release itself, with the behaviours guarded.
    bool finishButtonUp(const mouseEvent& event);
    void showUnacceptedPrompt() const;
    bool mayShowTools() const;
    // The edge of a pick: the hit edge line's own index, the side of a
    // box-like object whose sides are its edges, else the pick's index.
    void selectPickedEdge(const FindInfoResult& picked);
    void deleteEntries();
    // Scales a move while the pointer is slowed and warps the pointer to
    // the scaled point.
    Location2 scaleSlowedMove(const Location2& point);

    Location2 mDownPoint;
    std::list<std::unique_ptr<editEntry>> mEntries;
    bool mInitialized = false;
    uint8_t mFlags = 0;
    bool mAllowsViewChange = true;
    bool mInReentrantRoutine = false;
    int32_t mEntryCount = 0;
    int32_t mReturnMode = 0;
    TovelView* mView;
    Location2 mCurrentPoint;
    int32_t mPrecision = -1;
    Location2 mPlanPoint;
    int32_t mMode = -1;
    int32_t mDoubleClickMode = kDefaultDoubleClickMode;
    bool mCommandMode = false;
    bool mDestroyCalled = false;
    bool mClosing = false;
    std::vector<std::unique_ptr<EditBehavior>> mBehaviors;
    mouseEvent mLastMouseEvent;
    bool mMovedBeyondClick = false;
    std::vector<int32_t> mCommandIds;
    bool mKeepMode = false;
    bool mRefreshing = false;
    bool mMovedSinceFeedback = true;
    bool mNoSnapping = false;
    bool mObjectSnapping = false;
    // Not owned.
    lobject* mObject = nullptr;
    int32_t mStateBits = 0;
    int32_t mReturnToDefault = 0;
    bool mCaptured = false;
    std::vector<dimenLine*> mTempDimensions;
    drawingContext* mFeedbackContext = nullptr;
    bool mSelectionShown = false;
    bool mSuppressUpdates = false;
    bool mSelectionMode = false;
    bool mWallEditMode = false;
    int32_t mBehaviorState = 0;
    basePlan* mPlan = nullptr;
    std::shared_ptr<FindInfoData> mSurfaceParams;
    // Replaced, never changed in place: callers may keep the surface they got.
    std::shared_ptr<const Surface> mDefaultSurface;
    Location2 mPickPoint;
    std::unique_ptr<Box3DObject> mEditBoundingBox;
    std::unique_ptr<lobject> mEditProxy;
    int32_t mSelectedEdge = -1;
    int16_t mSelectedSide = 0;
    Line* mSelectedEdgeLine = nullptr;
    lobject* mPicked = nullptr;
    bool mShowLineIndicators = true;
    uint32_t mSelectionDrawLimit = std::numeric_limits<uint32_t>::max();
    bool mLastUpdateResult = false;
    // Edit areas held through the document's id table while the edit lives.
    std::map<uint32_t, std::shared_ptr<ManagedObject>> mRegisteredObjects;
    // Where the pointer was when a slowed move last reached the behaviour.
    bool mSlowing = false;
    Location2 mSlowAnchor;
};
