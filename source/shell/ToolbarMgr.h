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

class ToolbarMgr {
public:
    ToolbarMgr() = default;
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

    // Enables or disables every button of the command.
    void enableCommand(int32_t commandId, bool enable);
    // Whether the command's buttons are enabled (a command with buttons in
    // both states counts as enabled when any is); none when the command has
    // no button.
    std::optional<bool> isCommandEnabled(int32_t commandId) const;

    // Shows the toolbar button of a mode as pressed, and the previous mode's
    // as released (0: no mode's button), and the mode's prompt in the status
    // bar.
    void pressModeButton(int32_t commandId);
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
    void clearEditToolbar() { mEditToolbar.clear(); }
    const std::vector<int32_t>& getEditToolbar() const { return mEditToolbar; }
    // While set, the edit toolbar keeps showing while it is emptied and
    // refilled.
    bool isKeepingEditToolbar() const { return mKeepEditToolbar; }
    void setKeepingEditToolbar(bool on) { mKeepEditToolbar = on; }
    // The index of the toolbar set in use; -1 for none.
    int16_t currentSetIndex() const { return mCurrentSetIndex; }
    void setCurrentSetIndex(int16_t index) { mCurrentSetIndex = index; }
    // Shows the command's buttons pressed or released (a check item's state).
    void setButtonPressed(int32_t commandId, bool pressed);
    bool isButtonPressed(int32_t commandId) const { return mPressed.count(commandId) != 0; }

    // While set, the toolbars are being customised: their buttons run nothing.
    bool isCustomizing() const { return mCustomizing; }
    void setCustomizing(bool on) { mCustomizing = on; }
    // The context the handlers' first test is given.
    int32_t getContextValue() const { return mContextValue; }
    void setContextValue(int32_t value) { mContextValue = value; }
    // The handler of a command's buttons (an empty one removes it); null when
    // the command has none.
    void setCommandHandler(int32_t commandId, std::shared_ptr<ToolbarCommandHandler> handler);
    ToolbarCommandHandler* getCommandHandler(int32_t commandId) const;

private:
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
    std::set<int32_t> mPressed;
    bool mCustomizing = false;
    int32_t mContextValue = 0;
    std::map<int32_t, std::shared_ptr<ToolbarCommandHandler>> mHandlers;
};
