#pragma once
// The toolbar manager: the command items of every toolbar with the window
// kinds each is available in, the flyout groups that gather commands under
// one button, and the enabled state of the buttons.
#include <string>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "shell/BarPlacement.h"
#include "shell/ToolbarFiles.h"

class ToolbarControl;

// One button of a toolbar: its command and the window kinds it is available
// in (bit k for window kind k).
struct ToolbarCommandItem {
    int32_t mCommandId = 0;
    int32_t mMask = 0;
    bool mEnabled = true;
};

class TovelView;

// What a toolbar button of its command runs: two tests of whether it takes
// the command now, and the action.
class ToolbarCommandHandler {
public:
    virtual ~ToolbarCommandHandler() = default;
    // Whether it takes the command in the manager's current context.
    virtual bool acceptsInContext(int32_t context) const = 0;
    // Whether it takes the command whatever the context.
    virtual bool accepts() const = 0;
    virtual void execute(TovelView* view, int32_t command, int32_t argument) = 0;
};

// One toolbar of the frame: the window kind it shows in, its name, its bar
// settings (the cells 1 to 6 of its layout row) and its buttons.
struct ToolbarVar {
    int padState = -1;
    std::string name;
    int32_t settings[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::vector<int32_t> buttons;
    // The child each flyout group's button shows on this toolbar, once one
    // was chosen there.
    std::map<int32_t, int32_t> shownChild;
    // With parent-child toolbars: the group whose children the toolbar's
    // child strip shows (-1 for none), and the mode checked there.
    int32_t shownGroup = -1;
    int32_t checkedChild = -1;
    // With parent-child toolbars: the toolbar's own button that shows the
    // current mode pressed (-1 for none); every other mode button is up.
    int32_t pressedModeButton = -1;
    // The floating Edit toolbar went when it was emptied; its next tools
    // bring it back.
    bool hiddenWhileEmpty = false;
    // Whether the toolbar's file wants it visible.
    bool wantedVisible() const { return settings[5] == 1; }
    // The most buttons a toolbar holds.
    static constexpr size_t kMaxButtons = 64;
    // Inserts a button before the position (clamped to the end): a 65th is
    // reported (272001037) and refused, a command already here (but the
    // empty space) is refused without a word.
    bool insertControl(size_t position, int32_t commandId);
    // Takes the first button of the command off (a group whose children the
    // strip shows empties the strip); false when there is none.
    bool removeCommand(int32_t commandId);
    // Takes every button off.
    void clear();
    // The command a group's button of this toolbar stands for: the child last
    // chosen here, else the group's default child.
    int32_t shownCommand(int32_t groupId) const;
};

// The toolbar windows of the frame, as the manager drives them: installed by
// the application at start-up. The manager calls it only for what changed.
class ToolbarWindowHost {
public:
    virtual ~ToolbarWindowHost() = default;
    // Builds the window of a new toolbar slot.
    virtual void createBar(int slot) = 0;
    // Builds the buttons of a slot again (the Edit toolbar, a new picture).
    virtual void rebuildBar(int slot) = 0;
    // Every toolbar window goes (the set is loaded anew).
    virtual void destroyBars() = 0;
    // Shows the listed slots and hides the others.
    virtual void showBars(const std::vector<int>& shown) = 0;
    virtual void enableTool(int32_t commandId, bool enabled) = 0;
    virtual void checkTool(int32_t commandId, bool checked) = 0;
    // A parent-child toolbar's mode buttons show the slot's pressed button
    // and strip child anew.
    virtual void showModeButtons(int /*slot*/) {}
    // Whether a slot's bar floats in a window of its own.
    virtual bool isBarFloating(int /*slot*/) const { return false; }
    // The command's picture changed on disk: a kept copy is dropped.
    virtual void forgetPicture(int32_t /*commandId*/) {}
    // Lays the frame's client area out again around the bars.
    virtual void relayoutClient() {}
    // The screen rectangle of a slot's bar (a floating bar's window); false
    // when the bar is not on screen.
    virtual bool barScreenRect(int /*slot*/, BarScreenRect& /*rect*/) const { return false; }
    // The button position of a slot's bar nearest to a screen point.
    virtual size_t buttonPositionAt(int /*slot*/, int /*x*/, int /*y*/) const { return 0; }
    // The docked row a new bar dropped at the screen point joins, and where
    // in it; false when it floats there.
    virtual bool dockedPlaceAt(int /*x*/, int /*y*/, DockedPlace& /*place*/) const { return false; }
};

class ToolbarMgr {
public:
    static constexpr int kMaxToolbars = 80;
    static constexpr int kPadStates = 15;
    // The layout row that makes a new, empty toolbar (createToolbar).
    static constexpr int kNewEmptyToolbarRow = 999;

    ToolbarMgr();
    ToolbarMgr(const ToolbarMgr&) = delete;
    ToolbarMgr& operator=(const ToolbarMgr&) = delete;

    // The process's toolbar manager, created on first use.
    static ToolbarMgr& getInstance();

    // Appends a button; buttons keep the order in which they were added.
    void addCommandItem(int32_t commandId, int32_t mask);
    const std::vector<ToolbarCommandItem>& getCommandItems() const { return mItems; }
    // Every command a toolbar can carry, with its availability mask, in
    // command-id order (the command availability table is built from them).
    std::vector<ToolbarCommandItem> collectControls() const;

    // The floor indicator for the front view: "A" when its plan is the attic
    // floor, else the floor number; empty without a floor.
    void updateFloorDisplay();
    const std::string& getFloorDisplay() const { return mFloorDisplay; }

    // Appends a flyout: a group named by its own command id that holds the
    // listed commands.
    void addFlyout(int32_t flyoutId, std::vector<int32_t> commandIds);
    // The command id of the first flyout, in the order they were added, that
    // holds the command; -1 when none does.
    int32_t getFlyoutOf(int32_t commandId) const;
    // The command a flyout button stands for: the one last chosen from it,
    // its first command until one is; any other id stands for itself.
    int32_t mapFlyoutId(int32_t id) const;
    // The command becomes the one its flyout buttons stand for.
    void chooseFromFlyout(int32_t commandId);
    // A flyout that goes with its toolbar.
    void removeFlyout(int32_t flyoutId);

    // Enables or disables every button of the command; answers the state it
    // had. The windows are told only when the state changes.
    bool enableCommand(int32_t commandId, bool enable);
    // Whether the command's buttons are enabled (a command with buttons in
    // both states counts as enabled when any is); none when the command has
    // no button.
    std::optional<bool> isCommandEnabled(int32_t commandId) const;

    // Shows the toolbar button of a mode as pressed, and the previous mode's
    // as released (0: no mode's button), and the mode's prompt in the status
    // bar.
    // The mode's group is the flyout group holding it (the mode itself
    // when none does).
    void pressModeButton(int32_t commandId);
    // A group's (or a command's own) button pressed for a mode: a toggle's
    // button takes the pressed state; for a mode every toolbar shows its mode
    // buttons for the group and the mode (updateModeButtons). Unregistered
    // groups and plain commands are ignored; a group of -1 stands for the
    // mode's own group.
    void pressModeButton(int32_t groupId, int32_t modeId, bool pressed);
    // With parent-child toolbars, which of a slot's mode buttons shows the
    // mode: neither group nor mode on the toolbar, none; only the mode, the
    // mode's button; else the group's. The strip checks the mode when it
    // shows the mode's group, and no mode otherwise. True when the slot's
    // buttons changed (the window is then told).
    bool updateModeButtons(int slot, int32_t groupId, int32_t modeId);
    int32_t getPressedModeGroup() const { return mPressedGroup; }
    // What shows a mode's prompt (the window shell puts the prompt into the
    // status bar); installing one answers the one it replaced.
    using PromptShower = std::function<void(int32_t commandId)>;
    static PromptShower setPromptShower(PromptShower shower);
    int32_t getPressedModeButton() const { return mPressedMode; }
    // What shows a command's pressed state elsewhere (the window shell checks
    // the command's menu item): called for each command whose state changes.
    using PressedShower = std::function<void(int32_t commandId)>;
    static PressedShower setPressedShower(PressedShower shower);

    // The edit toolbar: a button for every id above 0 that has a button of
    // its own; emptied before an edit refills it.
    void fillEditToolbar(const std::vector<int32_t>& commandIds);
    // Empties the edit toolbar's list, but not while the user drags a bar. A
    // floating Edit bar is emptied too and hidden, unless an edit is
    // emptying and refilling it (isKeepingEditToolbar); its next tools show
    // it again. A docked one keeps its tools until the next ones.
    void clearEditToolbar();
    const std::vector<int32_t>& getEditToolbar() const { return mEditToolbar; }
    // While set, a floating edit toolbar keeps showing while it is emptied
    // and refilled.
    bool isKeepingEditToolbar() const { return mKeepEditToolbar; }
    void setKeepingEditToolbar(bool on) { mKeepEditToolbar = on; }
    // The index of the toolbar set in use; -1 for none.
    int16_t currentSetIndex() const { return mCurrentSetIndex; }
    void setCurrentSetIndex(int16_t index) { mCurrentSetIndex = index; }
    // Shows the command's buttons pressed or released (a check item's state).
    void setButtonPressed(int32_t commandId, bool pressed);
    bool isButtonPressed(int32_t commandId) const { return mPressed.count(commandId) != 0; }

    // Whether a bar may be dragged by its grip: with "Lock Toolbars" (set to
    // 1, no other value) the toolbars stay where they are unless they are
    // being customised; other bars (the library browser) always move.
    bool canDragBar(bool isToolbar) const;
    // While set, the user drags a bar of the frame (a toolbar, the library
    // browser), from the press that starts the drag to the release.
    bool isBarDragActive() const { return mBarDragActive; }
    void setBarDragActive(bool on) { mBarDragActive = on; }
    // A press that would start dragging a bar: refused (false) for a locked
    // toolbar (canDragBar), else the drag counts as active until
    // endBarDrag, which also lays the client area out again.
    bool beginBarDrag(bool isToolbar);
    void endBarDrag();
    void relayoutClient();
    // While set, the toolbars are being customised: their buttons run nothing.
    bool isCustomizing() const { return mCustomizing; }
    void setCustomizing(bool on) { mCustomizing = on; }

    // --- Customising: what the customising window offers and where drops go -------
    // Whether the window offers the command for toolbars of the pad state:
    // available there and not an Edit toolbar command; a library-item
    // command only when it is the given one (the next free); a group's child
    // not when its group is offered in its stead.
    bool canOfferTool(int32_t commandId, int padState, int32_t libraryItemId) const;
    // Every command the window offers for the pad state, in id order.
    std::vector<int32_t> offeredTools(int padState) const;
    // The slots of the pad state's named toolbars, in slot order.
    std::vector<int> customisableToolbars(int padState) const;
    // The first toolbar in slot order shown in the current pad state whose
    // bar holds the screen point; -1 for none.
    int toolbarIndexAt(int x, int y) const;
    // Ends a button drag at a screen point: onto the toolbar there, at the
    // button position under it (not the Edit toolbar); off every toolbar the
    // button leaves its toolbar, and one from the customising window makes a
    // new toolbar floating at the point when the point is outside that
    // window. True when a toolbar went or came.
    bool dropButton(int x, int y, bool outsideCustomiseWindow);
    // A new toolbar of the current pad state holding the command, floating
    // at the screen point; its slot, -1 when no toolbar can be made.
    int createToolbarAt(int32_t commandId, int x, int y);
    // The customising window's lists are filled again after a drop (the
    // window installs what does it while it is open).
    using CustomiseRefresher = std::function<void()>;
    static CustomiseRefresher setCustomiseRefresher(CustomiseRefresher refresher);
    void refreshCustomiseWindow();
    // A toolbar of the slot shown (wanted visible) again.
    void showToolbar(int slot);
    // A toolbar of the slot no longer wanted visible: a shown bar is hidden,
    // a hidden one stays so, until showToolbar.
    void hideToolbar(int slot);
    // A toolbar's bar let go floating at a screen point: the toolbar keeps
    // floating there when its bar is built again.
    void saveFloatingPosition(int slot, int x, int y);
    int getDragSource() const { return mDragSource; }
    int32_t getDragCommand() const { return mDragCommand; }

    // --- Parent-child toolbars: a group's children in the toolbar's strip -----------
    // The buttons of a slot's child strip, in order; none with drop-down
    // toolbars, without a shown group, or for a group without children.
    std::vector<int32_t> childStripOf(int slot) const;
    // The strip shows the group's children (a group without children
    // empties it); nothing changes with drop-down toolbars.
    void showChildrenOf(int slot, int32_t groupId);
    // The strip shows the group's children and checks the child when it is
    // one of them, else unchecks the checked one.
    void selectGroupChild(int slot, int32_t groupId, int32_t childId);
    // A parent-child toolbar's click: a button of the strip (inStrip) or of
    // the toolbar itself; the command it runs is pressed and posted with its
    // source group, and a group clicked shows its children.
    // pressed: the tool's state after the click.
    void clickParentChild(int slot, int32_t toolId, bool inStrip, bool pressed);

    // --- Customising: buttons dragged onto, between and off toolbars --------------
    // A press on a button while customising arms a drag (state 1); the
    // pointer more than 3 pixels away from the press starts it.
    enum DragState { kDragIdle = 0, kDragArmed = 1, kDragging = 2 };
    void armButtonDrag(int x, int y);
    bool movesStartDrag(int x, int y) const;
    // Starts dragging a button of a slot (-1: from the customising list);
    // refused for the Edit toolbar's buttons.
    bool beginButtonDrag(int sourceSlot, int32_t commandId);
    int getDragState() const { return mDragState; }
    // Ends the drag on a toolbar slot at a button position, or on none (-1,
    // off every toolbar): the button moves, is added, or leaves its
    // toolbar. A toolbar left empty goes; true when one went.
    bool endButtonDrag(int targetSlot, size_t position);
    // The button leaves the source for the position of the target, the
    // position taken as it was before the button left.
    bool moveButton(int sourceSlot, int32_t commandId, int targetSlot, size_t position);
    // Deletes a slot's toolbar when it has no buttons (never the Edit
    // toolbar); true when it went.
    bool removeEmptyToolbar(int slot);
    // Deletes a slot's toolbar (with its library-item records, their
    // pictures too when asked); the later toolbars move down one slot.
    void deleteToolbar(int slot, bool deleteLibraryItems);
    // The context the handlers' first test is given.
    int32_t getContextValue() const { return mContextValue; }
    void setContextValue(int32_t value) { mContextValue = value; }
    // The handler of a command's buttons (an empty one removes it); null when
    // the command has none.
    void setCommandHandler(int32_t commandId, std::shared_ptr<ToolbarCommandHandler> handler);
    ToolbarCommandHandler* getCommandHandler(int32_t commandId) const;

    // --- The command registry and flyout groups ---------------------------------
    // Registers every command a toolbar can carry, the library-item buttons
    // and one button per toolbar set; the registry is rebuilt each time.
    void registerCommands();
    bool isToolbarCommand(int32_t commandId) const { return mRegistry.count(commandId) != 0; }
    // The command's prototype; the shared null button when unregistered.
    ToolbarControl& getControl(int32_t commandId) const;
    bool hasChildren(int32_t commandId) const;
    // The first group in command-id order whose children hold the id; -1.
    int32_t getGroupOf(int32_t childId) const;
    // The group's default child, or the id itself when it has none.
    int32_t getDefaultChild(int32_t groupId) const;
    // The group whose default child the id is; 0 when none.
    int32_t getGroupOfDefault(int32_t childId) const;
    // What a window runs when it receives the command: most groups run their
    // default child, some their own command; other ids run themselves.
    static int32_t getCommandToRun(int32_t commandId);
    // Whether flyout groups are one button with an arrow (else parent-child).
    bool isDropDownStyle() const { return mDropDownToolbars; }
    void setDropDownStyle(bool on) { mDropDownToolbars = on; }

    // --- Toolbars, the layout table and the sets ---------------------------------
    void setWindowHost(ToolbarWindowHost* host) { mHost = host; }
    // The toolbar folder: where toolbar files, the set list, the library
    // buttons and their pictures lie; set by the application.
    void setToolbarFolder(const std::string& folder) { mToolbarFolder = folder; }
    const std::string& getToolbarFolder() const { return mToolbarFolder; }
    // A bare file name resolved in the toolbar folder; a path unchanged.
    std::string resolveToolbarPath(const std::string& name) const;
    // Reads the set list "custTBSet.dat" and selects its current set.
    bool reloadToolbars();
    // Makes set n current and builds every toolbar anew from its file.
    void selectToolbarSet(uint32_t setNum);
    toolbarSet& getSets() { return mSets; }
    std::string getSetPicturePath(int setNum) const;
    // Empties the layout table and deletes every toolbar.
    void resetLayout();
    // Builds the toolbars of a file (falling back to the backup); reports
    // what could not be read.
    void loadToolbarFile(const std::string& path, const std::string& backupPath);
    // A new toolbar from row and state of the layout table; its slot or -1.
    int createToolbar(int row, int state);
    ToolbarLayoutTable& getLayout() { return mLayout; }
    int getToolbarCount() const { return static_cast<int>(mToolbars.size()); }
    bool isValidToolBarId(int index) const { return index >= 0 && index < getToolbarCount(); }
    ToolbarVar* getToolbar(int index);
    int getEditToolbarSlot() const { return mEditToolbarSlot; }
    bool getShowToolTips() const { return mShowToolTips; }

    // --- Window kinds and modes ----------------------------------------------------
    // The active window's kind (called when a window is activated).
    void setPadState(int newmode, bool activateMode);
    int getPadState() const { return mPadState; }
    // Shows the toolbars of the pad state (all hidden without the flag).
    void layoutToolbars(bool show);
    void toggleToolbars();
    bool areToolbarsShown() const { return mToolbarsShown; }
    // The slots shown by the last layout.
    const std::vector<int>& getShownSlots() const { return mShownSlots; }
    // Whether a toolbar of the state shows in the pad state.
    static bool showsInPadState(int toolbarState, int padState);
    // The state a bar shows in: a bar stored hidden comes back by its
    // docking side (top or bottom in a row, left or right in a column, none
    // floating); a bar docked at the left or right stands in a column.
    static int shownBarState(int barState, int dockingSide);
    // The window changed its mode: -1 returns to the saved mode, a negative
    // id saves the current one first.
    void setCurrentMode(int32_t commandId);
    int32_t getCurrentMode(int padState) const;
    static int32_t getDefaultMode(int padState);
    // A window of the kind (pad state) went into the mode: the next window
    // of that kind starts in it. Kinds outside the table and ids of no
    // mode (0 or below) change nothing.
    void noteModeOfKind(int padState, int32_t commandId);
    // The current and saved modes of every kind back to the starting ones,
    // as the program begins with them.
    void resetModes();
    // Whether the command is a mode on the toolbars: its menu item's check
    // shows whether its button is pressed.
    bool isModeCommand(int32_t commandId) const;
    // What makes a mode the active window's (the shell installs it).
    using ModeSetter = std::function<void(int32_t commandId)>;
    static ModeSetter setModeSetter(ModeSetter setter);
    // A toolbar button or flyout choice: presses the mode and posts the
    // command to the frame.
    void pressAndPost(int32_t groupId, int32_t commandId, bool pressed);
    // What posts a command to the frame (the shell installs it).
    using CommandPoster = std::function<void(int32_t commandId)>;
    static CommandPoster setCommandPoster(CommandPoster poster);
    // A child chosen from a group's flyout on a toolbar slot: the group's
    // button there shows it, and it runs.
    void chooseChild(int slot, int32_t groupId, int32_t childId);
    // With drop-down toolbars, a group's button that shows a disabled child
    // shows the group's first enabled child instead (after a window was
    // activated and its commands enabled).
    void updateDropDownButtons();
    // The Edit toolbar shows the selection's tools; with a menu, the
    // selection's commands are enabled and the other edit commands (Open,
    // Copy/Paste, Cut, and the edit command list) disabled.
    void showEditToolbar(const std::vector<int32_t>& commandIds);
    // What enables a command in the frame's menu and on the toolbars (the
    // shell installs it when the frame has a menu bar).
    using MenuEnabler = std::function<void(int32_t commandId, bool enable)>;
    static MenuEnabler setMenuEnabler(MenuEnabler enabler);
    // Gives a command's button a text label drawn into its picture (the
    // floor button's floor); the toolbars holding it are rebuilt when the
    // text changed.
    void setButtonLabel(int32_t commandId, const std::string& text);
    // Switches between drop-down and parent-child toolbars: the preference
    // is stored and the toolbars are built anew when the style changed.
    void setToolbarStyle(bool dropDown);
    // A disabled mode is replaced by the pad state's default mode.
    void checkModeAvailable(int32_t& commandId) const;
    bool isCommandChecked(int32_t commandId) const;

    // --- Library-item buttons -------------------------------------------------------
    const libraryItemButton* getLibraryItem(int32_t commandId) const;
    // Stores the record (replacing one of its id); throws std::out_of_range
    // for an id that is no library-item button.
    const libraryItemButton& setLibraryItem(const libraryItemButton& record);
    int32_t nextFreeLibraryItemId() const;
    int32_t addEmptyLibraryItem();
    // Forgets a button's record; with deleteBitmap its custom picture goes too.
    void removeLibraryItem(int32_t commandId, bool deleteBitmap = false);
    // Forgets the records of every library-item button of a toolbar slot.
    void removeLibraryItemsOf(int slot, bool deleteBitmap);
    // Deletes a button's custom picture: a read-only picture (272003605) or
    // one that cannot be deleted (272003604) is reported and stays; with
    // refresh the toolbars holding the button show its standard picture.
    void deleteCustomBitmap(int32_t commandId, bool refresh);
    // The toolbars holding the command show its picture as it now is.
    void refreshCommand(int32_t commandId);
    std::map<int32_t, libraryItemButton>& getLibraryItems() { return mLibraryItems; }
    // Keeps the records for the next start: "libraryItems.tbdata" of the
    // toolbar folder is replaced whole; false (reported) when it could not be.
    bool saveLibraryItems() const;
    // The command's name in prompts and tool tips for a library-item button.
    std::string getLibraryItemText(int32_t commandId) const;

private:
    void initDefaultChildren();
    // The previous mode's button released and the mode's pressed, with its
    // prompt shown (0: no mode); then every toolbar's mode buttons follow.
    void pressMode(int32_t groupId, int32_t commandId);
    // Makes a mode the current one of the active window kind.
    void applyMode(int32_t commandId);

    struct Flyout {
        int32_t mFlyoutId;
        std::vector<int32_t> mCommandIds;
        // The command last chosen from the flyout; 0 before any was.
        int32_t mChosen = 0;
    };

    std::string mFloorDisplay;
    std::vector<ToolbarCommandItem> mItems;
    std::vector<Flyout> mFlyouts;
    std::vector<int32_t> mEditToolbar;
    bool mKeepEditToolbar = false;
    int16_t mCurrentSetIndex = -1;
    int32_t mPressedMode = 0;
    int32_t mPressedGroup = 0;
    std::set<int32_t> mPressed;
    bool mCustomizing = false;
    bool mBarDragActive = false;
    int32_t mContextValue = 0;
    std::map<int32_t, std::shared_ptr<ToolbarCommandHandler>> mHandlers;

    std::map<int32_t, std::shared_ptr<ToolbarControl>> mRegistry;
    std::map<int32_t, int32_t> mDefaultChild;
    bool mDropDownToolbars = true;
    ToolbarWindowHost* mHost = nullptr;
    std::string mToolbarFolder;
    toolbarSet mSets;
    ToolbarLayoutTable mLayout;
    std::vector<ToolbarVar> mToolbars;
    int mEditToolbarSlot = -1;
    int mDragState = kDragIdle;
    int mDragPressX = 0;
    int mDragPressY = 0;
    int mDragSource = -1;
    int32_t mDragCommand = -1;
    int16_t mNameCounters[ToolbarLayoutTable::kStates] = {};
    bool mShowToolTips = false;
    int mPadState = -1;
    bool mToolbarsShown = true;
    bool mLayingOut = false;
    std::vector<int> mShownSlots;
    int32_t mCurrentMode[kPadStates];
    int32_t mSavedMode[kPadStates];
    std::map<int32_t, libraryItemButton> mLibraryItems;
};

// The custom picture of a library-item button: the toolbar folder, "cust_",
// the button's number (its id minus 23000) and ".bmp".
std::string customBitmapPath(int32_t commandId);
