#pragma once
// The child window of every window that shows a plan (a 2D plan window or a
// 3D window): it routes the mouse and keys into the window's edit state,
// switches its edit modes and carries the plan commands. The edit framework
// and snapping reach the window through the operations below; windows that
// only stand in for a plan window derive from it without a native window.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CrosshairCursor.h"
#include "app/mdiWindow.h"
#include "foundation/Location3.h"

#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"

class coreWindow;
class EditInfo;
class EditingOverlayWindow;
class FindInfo;
class FindInfoResult;
class SpacePartitionManager;
class Location2;
class TovelView;
class basePlan;
class edit;
class lobject;
class printPlanDlg;
class wxMenu;

// The mode Delete Objects returns to while it is active, else 0.
extern int32_t gDeleteObjectsReturnMode;

// Commands that place something at a clicked point.
bool isPointPlacementCommand(int32_t commandId);
// Modes whose click places an object whatever lies under it (plants,
// images, the temporary surface delete, breaking a wall).
bool isClickPlacementMode(int32_t mode);

// The index of the program's cursor table that a plan window in the mode
// shows when the pointer is over no handle; a window that is no plan window
// shows the cross-hair (42).
int32_t cursorIndexForMode(int32_t mode, bool planWindow);

// Shows a plan window's context menu at the client point; tests answer it
// themselves (a popup menu waits for the user). Answers the hook replaced.
using ContextMenuHook = std::function<void(wxMenu& menu, int32_t x, int32_t y)>;
ContextMenuHook setContextMenuHook(ContextMenuHook hook);
// Whether a plan window's context menu is showing. The toolkit takes the
// frame's activation away while it shows, though the program stays active.
bool isContextMenuShowing();


// Where the perspective overview of a house looks from: the camera's
// position, the unit direction it looks in (towards the house's centre) and
// its distance from that centre.
struct OverviewCamera {
    Location3 position;
    Location3 direction;
    double distance = 0.0;
};

class basePlanWindow : public mdiWindow {
public:
    // A stand-in without a view, native window or edit state.
    basePlanWindow();
    basePlanWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                   uint16_t windowFlags);
    ~basePlanWindow() override;
    // Ends every edit of the window's edit state (before the plans they work
    // on go).
    void destroyEdits();

    // Whether the window shows a 3D view of its plan.
    bool is3DView() const override = 0;
    // The hit test: runs the search over the objects of the shown plan near
    // the search's point (through the plan's spatial index while "Use Space
    // Partitioning" is on).
    virtual void hitTest(FindInfo& info) = 0;
    // Whether a click at the device point of the view would pick an object
    // that is shown and may be edited (a click there belongs to that object,
    // not to a new one).
    bool hasObjectAt(TovelView& view, const Location2& devicePoint);

    // --- Picking ----------------------------------------------------------------------
    // Window picks hand out at most this many candidates.
    static constexpr uint32_t kMaxPickCandidates = 10;
    // Runs the query (its plan point prepared) over the plan's spatial index
    // or the plan itself, keeping at most kMaxPickCandidates, and moves the
    // best candidate into result; false when nothing was found.
    bool pickAtPoint(FindInfo& query, FindInfoResult& result);
    // The query's plan point from a device point of its view; false when the
    // point does not meet the view's surface.
    virtual bool preparePickQuery(FindInfo& query, const Location2& devicePoint);
    // A query for the mode at the device point (a tenth of the tolerance for
    // placing a point), run by pickAtPoint.
    bool setUpPickQuery(const Location2& devicePoint, int32_t mode, bool pointPlacement, FindInfo& query,
                        FindInfoResult& result);
    // Keeps the query as the window's last pick (it replaces the one before).
    void keepPickQuery(std::unique_ptr<FindInfo> query);
    // The next candidate of the last window pick that the view shows and lets
    // be edited, in order of quality; false after the last.
    bool pickNextSelectable(FindInfoResult& result);
    // Select Next Object: the selection becomes the next candidate of the
    // last pick; nothing after the last.
    void onSelectNextObject();
    const FindInfo* getPickQuery() const { return mPickQuery.get(); }

    // The spatial index of a plan the window shows, built on first use; none
    // while "Use Space Partitioning" is off or when the plan holds nothing
    // to index.
    std::shared_ptr<SpacePartitionManager> getSpatialIndex(basePlan* plan);
    bool buildSpatialIndex(basePlan* plan);
    // An object of a plan the window shows changed: its place in the plan's
    // index is found again.
    void invalidateObject(basePlan* plan, lobject& object);
    void clearSpatialIndexes();
    // Idle work: the indexes place the objects queued for them.
    void processSpatialIndexes();
    bool hasSpatialIndexes() const { return !mPartitions.empty(); }
    // Asks for the window to be drawn again.
    virtual void refreshWindow() = 0;
    // Asks for the edit feedback to be drawn again over an unchanged plan.
    virtual void refreshFeedback() { refreshWindow(); }
    // The window's edit state; null for a window that does not edit.
    virtual EditInfo* getEditInfo() { return mEditInfo.get(); }

    // --- Mode switching -------------------------------------------------------------
    // Ends the window's current mode before another one starts.
    virtual void endCurrentMode() {}
    // Forgets the snap marks and extensions of the last gesture.
    virtual void resetSnapManager() {}
    // Forgets the pointer-state records of the last gesture.
    virtual void resetPointerState() {}
    // Posts the first command queued for the window to its frame; answers
    // whether one was posted.
    virtual bool postFirstQueuedCommand();
    // The mode the window returns to when no other is asked for.
    virtual int32_t getDefaultMode() const { return kCommandSelectObjects; }
    // Drops the window's move edit after its drag, told whether the edit
    // failed its validation.
    virtual void discardMoveEdit(bool failed);
    // Shows the mode's button pressed on the toolbar, and keeps the mode as
    // the one a new window of this window's kind starts in.
    virtual void pressModeButton(int32_t mode);

    // --- What a document asks of the windows that show it -------------------------
    // Whether the window has been fully created.
    virtual bool isCreated() const { return true; }
    // Whether the window is a 2D plan window (one that edits a plan).
    virtual bool isPlanWindow() const { return false; }
    // Asks the window to close; the window may refuse. True when it closed.
    virtual bool requestClose() { return true; }
    // Closes the window at once (a close message handled on the spot).
    virtual void closeNow() {}
    // Throws away the window's space-partition cache.
    virtual void dropSpacePartitionCache() { clearSpatialIndexes(); }
    // A materials-list window answers the name of the list it holds; false
    // when it holds none (or is not a materials-list window).
    virtual bool getMaterialsListName(std::string&) const { return false; }
    // Whether the window draws the document's backdrop picture behind its
    // view; a plan window never does.
    virtual bool showsBackdrop() const { return false; }
    // Cuts the links between a materials-list window and its list.
    virtual void detachMaterialsList() {}
    // Shows the view's facts on the toolbars and the status bar, and
    // refreshes the window's title.
    virtual void showViewFacts() {}
    // Runs the command in the window once the current event is handled;
    // nothing when the window has gone by then.
    virtual void postCommand(int32_t id);

    // Switches the window to the mode of the command; cancel drops the
    // selection first unless the mode is transient. A switch asked for during
    // a drag waits for its end.
    bool setEditMode(int32_t mode, bool cancel);
    // The mode command of a menu entry.
    void onModeCommand(int32_t id) { setEditMode(id, true); }
    // A one-shot command run as an edit that returns to the current mode.
    void onCommandEdit(int32_t id);
    // A command offered to the current selection's behaviours.
    void onEditCommand(int32_t id);
    // When no edit is left, the window's mode comes back with its edit;
    // whether that sent the first queued command out.
    bool restoreModeIfIdle();
    // Pan Window (one gesture, then back to the mode it interrupted) and the
    // sticky pan (until Pan Window is chosen again or another mode is set).
    void onPanWindow(int32_t id);
    // Ends the running pan edit of the command; false when none runs.
    bool endPanEdit(int32_t command);
    // The object filter of a pick query in the mode: only the objects the
    // mode works on are found; a mode without a filter of its own leaves the
    // query's filter as it is.
    using ObjectFilter = std::function<bool(lobject*)>;
    static void modeObjectFilter(ObjectFilter& filter, int32_t mode, const TovelView& view);
    void onPreviousCommand();
    void onNextCommand();

    // --- Input (the child window's operations) --------------------------------------
    bool onButtonDown(const mouseEvent& event) override;
    bool onLeftButtonDown(const mouseEvent& event) override;
    bool onRightButtonDown(const mouseEvent& event) override;
    bool onMiddleButtonDown(const mouseEvent& event) override;
    bool onButtonUp(const mouseEvent& event) override;
    bool onLeftButtonUp(const mouseEvent& event) override;
    bool onRightButtonUp(const mouseEvent& event) override;
    bool onMiddleButtonUp(const mouseEvent& event) override { return onOtherButtonUp(event); }
    bool onX1ButtonUp(const mouseEvent& event) override { return onOtherButtonUp(event); }
    bool onX2ButtonUp(const mouseEvent& event) override { return onOtherButtonUp(event); }
    bool onMouseMove(const mouseEvent& event) override;
    void onMouseLeave() override;
    int32_t onKeyDown(uint32_t virtualKey, uint32_t keyData) override;
    int32_t onKeyUp(uint32_t virtualKey, uint32_t keyData) override;
    void cancelDrag(bool fallBack) override;
    // Drops the current selection unless a gesture is under way.
    virtual void resetEdit();
    virtual bool onMiddleButtonDownExtra(const mouseEvent&) { return false; }
    // The cross-hair follows "Cross Hair On" (a 3D model view "CrossHairs
    // in perspective views") while the pointer is over the window.
    virtual const CrosshairCursor& getCrossHair() const { return mCrossHair; }
    virtual bool isCrossHairEnabled() const;
    // The cursor the window last showed, an index of the cursor table.
    int32_t getShownCursor() const { return mShownCursor; }
    // Where the pointer is, in client coordinates; false while it is not
    // over the window (it left, or it is elsewhere on the screen).
    bool getPointerPosition(int32_t& x, int32_t& y) const;

    // --- The editing overlay ----------------------------------------------------------
    // The overlay over the client area, or null.
    EditingOverlayWindow* getPlanWindowOverlay() const { return mOverlay.get(); }
    // The overlay, made and shown when the window has none and can have one.
    EditingOverlayWindow* ensureOverlay();
    // Hides and forgets the overlay.
    void closeOverlay();
    // Draws the overlay when it needs it.
    void drawOverlay();
    // The screen position of the client area's top left corner.
    void getClientOrigin(int32_t& x, int32_t& y) const;
    // Whether the window is shown on the screen.
    bool isShownOnScreen() const;
    // The overlay's picture changed in the areas: they are shown afresh.
    virtual void showOverlayChange(const std::vector<WindowRect>& areas);
    // The window's pixels hold what the overlay shows over the plan.
    bool isOverlayInPicture() const override;

    // A command an edit behaviour wants issued after the current gesture.
    void queueCommand(int32_t id) { mCommandQueue.push_back(id); }
    // The command a choice in the library browser leaves waiting for the
    // pointer to come back: it takes the place of the one an earlier choice
    // left there, so only the user's last choice runs.
    void queueChoiceCommand(int32_t id);
    // Drops the command an earlier choice left waiting, for a choice that
    // starts its own command at once (which that one would otherwise undo).
    void dropQueuedChoice();
    const std::deque<int32_t>& getCommandQueue() const { return mCommandQueue; }
    void postQueuedCommand();
    bool isSwallowingButtonUp() const { return mSwallowButtonUp; }

    // --- Other operations of plan windows ---------------------------------------------
    int32_t onCommand(int16_t id, uint32_t wParam, int32_t lParam) override;
    bool updateMenus(wxMenuBar* menuBar) override;
    void setRedrawPending(bool pending) override { mRedrawPending = pending; }
    bool isRedrawPending() const { return mRedrawPending; }
    bool canClose() override;
    bool releaseView() override;
    void onBeforePaint() override;
    void onActivate(bool active) override;
    bool create(int32_t kind, const std::string& title) override;
    // Deletes the current selection (the CAD window does the work).
    virtual void deleteSelection() {}
    // Fits the whole plan into the window.
    virtual void fitPlanToWindow(bool buildingOnly) { (void)buildingOnly; }
    // The command of Delete, Undo and Redo.
    void onDelete();
    // The materials list of every floor of the window's document, in its
    // own window.
    void onMaterialsListAllFloors();
    void onUndo();
    void onRedo();
    // Takes an undo snapshot, then the mode comes back when no edit is left.
    void snapshotAndRestore();
    // Undo and Redo are enabled exactly when the document has a step to go.
    bool canUndo() const;
    bool canRedo() const;

    // Posts a command to the frame (as a menu command of the frame).
    static void postFrameCommand(int32_t id);

    // --- View and floor commands (PlanWindowCommands.cpp) -----------------------------
    // Show Crosshairs: "Cross Hair On" flips, and its menu item shows it.
    void onToggleCrossHair();
    // Color Off: a print preview flips "Print in Color", any other view the
    // colour display option of its plan; the item's check follows.
    void toggleColor();
    // 3D object details on or off: the command's toolbar button flips.
    void toggleDetails(int32_t id);
    // Clear Snaps: the snapped point and the tracked extension lines go.
    void onClearSnaps();
    // Delete Current Floor, or the foundation: refused outside a floor plan
    // or 3D view, for a floor that may not be deleted and without a
    // foundation; asked first.
    void onDeleteFloor(bool foundation);
    // Delete Objects: its tool window opens, and the window's clicks use
    // it until the mode ends.
    void onDeleteObjects();
    // Default Settings: the tree of the plan's default dialogs.
    void onDefaultSettings();
    // Opens the defaults dialog of a defaults command over the parent (the
    // main frame for none); when
    // it was confirmed, takes an undo snapshot and gives an idle window its
    // mode back. Answers the dialog's result (0 for a command whose dialog
    // the program does not have).
    int32_t openDefaultsDialog(int32_t command, coreWindow* parent);
    // A library-item toolbar button: places its object, or asks for one.
    void runLibraryItemButton(int32_t id);
    // Picture (BMP,JPG,PNG): the window's picture saved in a file the user
    // names, of the type its extension names; a failure is shown. Answers
    // false after a failure.
    bool onSavePicture();
    // Print Image: the window's picture on one printed page.
    void onPrintImage();
    // Print: the plan on the printer the print dialog chooses, at the
    // drawing scale or fitted to the paper; the page set-up first when the
    // plan has no paper. Answers whether anything was printed. A 3D window
    // prints its picture instead.
    virtual bool printView();
    void onPrint();
    // Play Walkthrough: a movie file the user chooses plays in the desktop's
    // player.
    void onPlayWalkthrough();
    // Undo Zoom: back to the view before the last zoom.
    void onUndoZoom();
    // Deletes the floor's roof planes (or ceiling planes) unless their list
    // is locked, which is reported.
    void onDeletePlanes(bool ceilings);
    // Drops the selection when the active edit has one.
    void resetEditIfSelection();
    // Rebuilds the document's roofs, floors and ceilings.
    void buildCommand();
    void onAddFloor();
    void onAddFoundation();
    // Polygon Shaped Deck: the deck settings in their dialog, then the tool
    // whose click builds the deck there.
    void onPolygonShapedDeck();
    // Change Floor/Reference: the floor the view shows and the reference
    // floor behind it, chosen in their dialog.
    void onSelectFloors();
    // Backdrop: a picture file the user chooses becomes a backdrop of the
    // user's library.
    void onImportBackdrop();
    // Picture (BMP,JPG,PNG): the picture of a file the user chooses placed
    // in the plan as a picture box, fitted to the view.
    void onImportPicture();
    // The picture of the file placed in the plan as a picture box fitted to
    // the view, in one undo step (a file opened or dropped on the program
    // comes here too); false when it is no picture or the plan refuses it.
    bool placePictureFile(const std::string& path);
    // DXF Drawing: the floor written to a DXF file the user names, or a DXF
    // file the user chooses added to the floor as CAD objects in one undo
    // step; a refused file is shown and adds nothing.
    void onExportDxf();
    void onImportDxf();
    // Sprinkler Head: the user chooses a head from the library, starting at
    // the one chosen last, and the window places it at each click. The
    // library's own placing of a head it already chose comes as the posted
    // command and goes straight to placing.
    void onSprinklerHead();
    // Whether the command being run is one posted with postCommand.
    static bool isRunningPostedCommand(int32_t id);
    // Restore Position/Size Defaults of the library browser.
    void onResetLibraryBrowserLayout();
    // One floor down (-1) or up (+1).
    void onChangeFloor(int32_t step);
    // The floor items of the menu bar, by the floors the document has.
    void updateFloorCommandStates(wxMenuBar* menuBar);
    // Fits the building (what stands in the model on the plan) into the
    // window; the whole plan when there is none.
    void onFitBuilding();
    // Drop Down Toolbars (501) or Parent-Child Toolbars (502).
    void onToolbarStyle(int32_t id);
    // The perspective overview of the whole house: refused outside a floor
    // plan view and without a first floor; otherwise where its camera stands.
    std::optional<OverviewCamera> onOverview();
    // The camera that overlooks a scene of the extents about the centre:
    // half as far again as the scene is large, and at least four feet, at 60
    // degrees clockwise of the x axis.
    static OverviewCamera overviewCameraFor(const Location3& centre, const Location3& extents);
    // The centre and the size of what stands in the model on the plan (or on
    // every floor); false when nothing does.
    static bool computeSceneExtents(TovelView& view, basePlan* plan, bool allFloors, Location3& centre,
                                    Location3& extents);

protected:
    // The print dialog for the view, then, when a printer was chosen, one
    // job named after the program and the document in which print prints;
    // whether it printed.
    bool runPrintJob(const std::function<bool(printPlanDlg& dialog)>& print);
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;

    // A camera moved with Shift held: the view follows when Shift is let go.
    void setShiftPending() { mShiftPending = true; }
    bool isShiftPending() const { return mShiftPending; }

    // The press that may become a drag or a click on the same selection.
    bool rememberDragStart(const mouseEvent& event);
    bool newEditAtPoint(const mouseEvent& event, int32_t mode);
    bool startSelectionAtPoint(const mouseEvent& event);
    bool buttonDownOnEdit(const mouseEvent& event);
    virtual bool clickSelect(const mouseEvent& event, int32_t mode);
    bool editOwnsClick(const mouseEvent& event) const;
    void retireEdit(edit* controller, bool refreshMenus, bool force);
    void discardActiveEdit();
    bool onOtherButtonUp(const mouseEvent& event);
    // The context menu at a client point: the edit's items, or the plan
    // window's menu when nothing is selected.
    virtual void showEditContextMenu(int32_t x, int32_t y);
    // Shows a context menu over the canvas (through the test hook when one
    // is set).
    void popUpContextMenu(wxMenu& menu, int32_t x, int32_t y);
    void updateHover(const mouseEvent& event);
    void updateCrossHair();
    // Shows the program's current window cursor over the canvas.
    void showWindowCursor();
    // After a step that may have changed the document: when it did, every
    // window that shows the plan shows the change; else this window only
    // shows what its edits draw over the plan afresh.
    void refreshAfterChange();
    // Ends the move edit as a left release does; true when the release is
    // done with (the gesture completed or the behaviour swallowed it).
    bool endMoveEditAt(const mouseEvent& event);
    // After the floors or the shown floor changed: the menus and the mode.
    void afterFloorChange();

    std::unique_ptr<EditInfo> mEditInfo;
    bool mRedrawPending = false;
    bool mSwallowButtonUp = false;
    bool mActivating = false;
    // The object and part selected at the last click.
    std::pair<const void*, int32_t> mLastSelection{nullptr, -1};
    std::deque<int32_t> mCommandQueue;
    // Where the library choice's command waits in the queue, if it does.
    std::optional<size_t> mQueuedChoice;
    bool mShiftPending = false;
    // The document's change count that the windows of the plan were last
    // asked to show.
    int32_t mShownChangeCount = 0;
    CrosshairCursor mCrossHair;
    int32_t mShownCursor = -1;
    bool mPointerInside = false;
    std::unique_ptr<EditingOverlayWindow> mOverlay;
    // The last window pick, whose further candidates Select Next Object walks.
    std::unique_ptr<FindInfo> mPickQuery;
    // One index per plan the window shows, with the plan's contents stamp it
    // was made for.
    struct PartitionSlot {
        std::shared_ptr<SpacePartitionManager> index;
        uint64_t stamp = 0;
    };
    std::map<const basePlan*, PartitionSlot> mPartitions;
};
