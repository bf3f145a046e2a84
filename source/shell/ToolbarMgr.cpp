/*
 * Keeps the state of the application's toolbars and tells an attached host what to draw. Selecting
 * a toolbar set empties the old layout, reads the set's file into the layout table and turns each
 * used row into a numbered slot; a change of window kind then decides which slots are on show.
 * Button presses and mode changes run through one shared record of the pressed mode, from which
 * each bar works out its own pressed button. The host may be absent, so calls to it are guarded
 * and the state stays right without it. The rest of the application is reached through installable
 * callbacks, tested before use.
 */
#include "shell/ToolbarMgr.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/ToolbarControl.h"

namespace {

// The callback is held in a function-local static, built at first use, so it can be installed from
// any static initialiser without depending on the order they run in. The four holders below work
// the same way.
ToolbarMgr::PromptShower& promptShower()
{
    static ToolbarMgr::PromptShower installed;
    return installed;
}

ToolbarMgr::PressedShower& pressedShower()
{
    static ToolbarMgr::PressedShower installed;
    return installed;
}

ToolbarMgr::ModeSetter& modeSetter()
{
    static ToolbarMgr::ModeSetter installed;
    return installed;
}

ToolbarMgr::MenuEnabler& menuEnabler()
{
    static ToolbarMgr::MenuEnabler installed;
    return installed;
}

ToolbarMgr::CommandPoster& commandPoster()
{
    static ToolbarMgr::CommandPoster installed;
    return installed;
}

constexpr const char* kToolbarMgrSource = "ToolbarMgr";
constexpr int kCannotReadToolbarFile = 272001057;
constexpr int kCannotReadBackupFile = 272001058;
constexpr const char* kLibraryItemsFile = "libraryItems.tbdata";
constexpr int kToolbarSlotsFull = 272001033;
constexpr int kPrefDropDownToolbars = 186;
constexpr int kPrefLockToolbars = 79;
// Cell 4 of a table row, the rows of buttons; -1 there marks the end of a state's toolbars in
// loadToolbarFile.
constexpr int kRowsCell = 4;
constexpr const char* kSetListFile = "custTBSet.dat";
// Commands the manager handles itself or names.
constexpr int32_t kCommandCut = 653;
constexpr int kCustomPictureReadOnly = 272003605;
constexpr int kCustomPictureNotDeleted = 272003604;
constexpr int32_t kCommandEditList = 445;

// The mode each window kind starts in: the selection, or for the 3D views
// the camera orbit.
constexpr int32_t kDefaultModes[ToolbarMgr::kPadStates] = {359, 359, 820, 820, 359, 359, 359, 820,
                                                           820, 359, 359, 0,   0,   359, 359};

// The display names of the layout states; toolbars the file leaves unnamed
// are called by them and a number.
const char* const kPadStateNames[ToolbarLayoutTable::kStates] = {
    "Plan", "Elevation", "", "3D View", "Material", "Plan (CAD Mode)", "Layout", "", "", "Raytrace",
    "All Views", "", "Edit", "Elevation (CAD Mode)", "CAD Detail", "", "", "", "", ""};

// A drive letter counts as a folder part too: "C:plan.toolbar" has no slash but is caught by the
// colon at its second character.
bool hasFolderPart(const std::string& name)
{
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           (name.size() > 1 && name[1] == ':');
}

} // namespace

// A choice made in this toolbar wins over the manager's default child. For a group without a
// default the answer is the group id itself, so callers must be ready for a result that is not a
// child.
int32_t ToolbarVar::shownCommand(int32_t groupId) const
{
    if (const auto found = shownChild.find(groupId); found != shownChild.end()) {
        return found->second;
    }
    return ToolbarMgr::getInstance().getDefaultChild(groupId);
}

// Runs inside the first getInstance call, so nothing called from here may call getInstance itself:
// entering the initialisation of a local static again is undefined behaviour.
ToolbarMgr::ToolbarMgr()
{
    resetModes();
    mDropDownToolbars = getPrefMgr().getBool(kPrefDropDownToolbars) != 0;
    initDefaultChildren();
    registerCommands();
}

// Answers the callback it replaces, so a caller can put the old one back later. Installing an
// empty function switches the callback off, because each use tests it first.
ToolbarMgr::ModeSetter ToolbarMgr::setModeSetter(ModeSetter setter)
{
    return std::exchange(modeSetter(), std::move(setter));
}

ToolbarMgr::MenuEnabler ToolbarMgr::setMenuEnabler(MenuEnabler enabler)
{
    return std::exchange(menuEnabler(), std::move(enabler));
}

ToolbarMgr::CommandPoster ToolbarMgr::setCommandPoster(CommandPoster poster)
{
    return std::exchange(commandPoster(), std::move(poster));
}

namespace {

} // namespace

ToolbarMgr::PromptShower ToolbarMgr::setPromptShower(PromptShower shower)
{
    return std::exchange(promptShower(), std::move(shower));
}

ToolbarMgr::PressedShower ToolbarMgr::setPressedShower(PressedShower shower)
{
    return std::exchange(pressedShower(), std::move(shower));
}

ToolbarMgr& ToolbarMgr::getInstance()
{
    static ToolbarMgr manager;
    return manager;
}

// Duplicates are not checked. An id added twice gets two entries: enableCommand sets both, and
// isCommandEnabled counts the command as enabled when either is.
void ToolbarMgr::addCommandItem(int32_t commandId, int32_t mask)
{
    mItems.push_back(ToolbarCommandItem{commandId, mask, true});
}

void ToolbarMgr::addFlyout(int32_t flyoutId, std::vector<int32_t> commandIds)
{
    mFlyouts.push_back(Flyout{flyoutId, std::move(commandIds)});
}

// The first flyout listing the command wins; -1 when none does.
int32_t ToolbarMgr::getFlyoutOf(int32_t commandId) const
{
    for (const Flyout& flyout : mFlyouts) {
        if (std::find(flyout.mCommandIds.begin(), flyout.mCommandIds.end(), commandId) != flyout.mCommandIds.end()) {
            return flyout.mFlyoutId;
        }
    }
    return -1;
}

// Turns a flyout id into the command its button stands for: the chosen one, else the first in its
// list, else the id itself. With flyout 900 holding 11 and 12, the answer is 11 until
// chooseFromFlyout(12), then 12. An id that is no flyout comes back unchanged; 0 in mChosen means
// nothing is chosen yet.
int32_t ToolbarMgr::mapFlyoutId(int32_t id) const
{
    for (const Flyout& flyout : mFlyouts) {
        if (flyout.mFlyoutId != id) {
            continue;
        }
        if (flyout.mChosen != 0) {
            return flyout.mChosen;
        }
        return flyout.mCommandIds.empty() ? id : flyout.mCommandIds.front();
    }
    return id;
}

// Each flyout that lists the command takes it as its choice, where getFlyoutOf stops at the first.
void ToolbarMgr::chooseFromFlyout(int32_t commandId)
{
    for (Flyout& flyout : mFlyouts) {
        if (std::find(flyout.mCommandIds.begin(), flyout.mCommandIds.end(), commandId) != flyout.mCommandIds.end()) {
            flyout.mChosen = commandId;
        }
    }
}

void ToolbarMgr::removeFlyout(int32_t flyoutId)
{
    mFlyouts.erase(std::remove_if(mFlyouts.begin(), mFlyouts.end(),
                                  [flyoutId](const Flyout& flyout) { return flyout.mFlyoutId == flyoutId; }),
                   mFlyouts.end());
}

// Sets the state in both places a command can live, the item list and the registry, and answers
// the state before. For a registered command the control's own flag is the one answered. A command
// found in neither place changes nothing and answers true.
bool ToolbarMgr::enableCommand(int32_t commandId, bool enable)
{
    // Must be read before the loop below overwrites the item flags.
    bool previous = isCommandEnabled(commandId).value_or(true);
    for (ToolbarCommandItem& item : mItems) {
        if (item.mCommandId == commandId) {
            item.mEnabled = enable;
        }
    }
    // The prototypes are found by id: a window switch costs one look-up per
    // command, and only changed states reach the windows.
    if (const auto found = mRegistry.find(commandId); found != mRegistry.end()) {
        previous = found->second->isEnabled();
        found->second->setEnabled(enable);
        if (previous != enable && mHost != nullptr) {
            mHost->enableTool(commandId, enable);
        }
    }
    return previous;
}

// No value means the command is in neither the registry nor the item list, which fillEditToolbar
// uses to drop unknown ids. Otherwise one enabled copy is enough: a disabled control with an
// enabled item of the same id reads as enabled.
std::optional<bool> ToolbarMgr::isCommandEnabled(int32_t commandId) const
{
    std::optional<bool> state;
    if (const auto found = mRegistry.find(commandId); found != mRegistry.end()) {
        state = found->second->isEnabled();
    }
    for (const ToolbarCommandItem& item : mItems) {
        if (item.mCommandId == commandId) {
            state = state.value_or(false) || item.mEnabled;
        }
    }
    return state;
}

// Keeps the ids known to the registry or the item list, but hands the full list on:
// showEditToolbar also switches menu entries with it and does its own, stricter filtering by the
// registry.
void ToolbarMgr::fillEditToolbar(const std::vector<int32_t>& commandIds)
{
    mEditToolbar.clear();
    for (const int32_t id : commandIds) {
        if (id > 0 && isCommandEnabled(id).has_value()) {
            mEditToolbar.push_back(id);
        }
    }
    showEditToolbar(commandIds);
}

// A command that is nobody's child acts as its own group, which pressMode and updateModeButtons
// recognise by the two ids being equal.
void ToolbarMgr::pressModeButton(int32_t commandId)
{
    const int32_t group = commandId > 0 ? getGroupOf(commandId) : -1;
    pressMode(group > 0 ? group : commandId, commandId);
}

// A negative group is looked up from the mode. A toggle takes the given state and leaves other
// buttons alone; a mode is pressed whatever the flag says, which releases the mode before it.
// Other kinds of control, and unregistered ids, do nothing.
void ToolbarMgr::pressModeButton(int32_t groupId, int32_t modeId, bool pressed)
{
    if (groupId < 0) {
        const int32_t group = getGroupOf(modeId);
        groupId = group > 0 ? group : modeId;
    }
    if (!isToolbarCommand(groupId) || !isToolbarCommand(modeId)) {
        return;
    }
    switch (getControl(modeId).getKind()) {
    case kToolbarToggleKind:
        setButtonPressed(modeId, pressed);
        break;
    case kToolbarModeKind:
        pressMode(groupId, modeId);
        break;
    default:
        break;
    }
}

// Keeps at most one mode pressed: the old one is released first, then the new one is pressed and
// its prompt shown. An id of 0 or less only releases and leaves the group at 0.
void ToolbarMgr::pressMode(int32_t groupId, int32_t commandId)
{
    if (mPressedMode > 0) {
        setButtonPressed(mPressedMode, false);
    }
    mPressedMode = commandId;
    mPressedGroup = commandId > 0 ? groupId : 0;
    if (commandId > 0) {
        setButtonPressed(commandId, true);
        if (promptShower()) {
            promptShower()(commandId);
        }
    }
    // Only the bars whose own pressed or checked button changed are drawn again.
    for (int slot = 0; slot < getToolbarCount(); ++slot) {
        if (updateModeButtons(slot, mPressedGroup, mPressedMode) && mHost != nullptr) {
            mHost->showModeButtons(slot);
        }
    }
}

// Works out what one bar shows for the mode, and answers whether that changed. Say mode 31 belongs
// to group 30: a bar holding 30 shows 30 pressed, and checks 31 if its child strip is open on
// group 30 and lists 31; a bar holding just 31 shows 31 pressed and checks nothing. In the
// drop-down style there is no strip, and the answer is false.
bool ToolbarMgr::updateModeButtons(int slot, int32_t groupId, int32_t modeId)
{
    if (mDropDownToolbars || !isValidToolBarId(slot)) {
        return false;
    }
    ToolbarVar& toolbar = mToolbars[size_t(slot)];
    const auto holds = [&toolbar](int32_t id) {
        return id > 0 && std::find(toolbar.buttons.begin(), toolbar.buttons.end(), id) != toolbar.buttons.end();
    };
    // The group button takes precedence over the mode's own button when a bar holds both.
    const bool groupOn = groupId != modeId && holds(groupId);
    const int32_t pressed = modeId <= 0 ? -1 : groupOn ? groupId : holds(modeId) ? modeId : -1;
    int32_t checked = -1;
    if (modeId > 0 && toolbar.shownGroup == groupId && groupId != modeId) {
        const std::vector<int32_t> strip = childStripOf(slot);
        if (std::find(strip.begin(), strip.end(), modeId) != strip.end()) {
            checked = modeId;
        }
    }
    const bool changed = pressed != toolbar.pressedModeButton || checked != toolbar.checkedChild;
    toolbar.pressedModeButton = pressed;
    toolbar.checkedChild = checked;
    return changed;
}

// The set mPressed is the record of what is pressed. Insert and erase tell whether it really
// changed, so pressing a pressed button again notifies nobody.
void ToolbarMgr::setButtonPressed(int32_t commandId, bool pressed)
{
    const bool changed = pressed ? mPressed.insert(commandId).second : mPressed.erase(commandId) != 0;
    if (changed && pressedShower()) {
        pressedShower()(commandId);
    }
    if (changed && mHost != nullptr) {
        mHost->checkTool(commandId, pressed);
    }
}

// An empty handler removes the entry, so no stored handler is ever null and a null from
// getCommandHandler means that none is set.
void ToolbarMgr::setCommandHandler(int32_t commandId, std::shared_ptr<ToolbarCommandHandler> handler)
{
    if (handler) {
        mHandlers[commandId] = std::move(handler);
    } else {
        mHandlers.erase(commandId);
    }
}

// The pointer is borrowed: the map's share keeps the handler alive only until it is replaced or
// removed.
ToolbarCommandHandler* ToolbarMgr::getCommandHandler(int32_t commandId) const
{
    const auto it = mHandlers.find(commandId);
    return it != mHandlers.end() ? it->second.get() : nullptr;
}

// --- The registry -----------------------------------------------------------------

ToolbarControl& ToolbarMgr::getControl(int32_t commandId) const
{
    if (const auto found = mRegistry.find(commandId); found != mRegistry.end()) {
        return *found->second;
    }
    return NullToolbarButton::shared();
}

bool ToolbarMgr::hasChildren(int32_t commandId) const
{
    return getControl(commandId).hasChildren();
}

// Searches the children of the whole registry, so the cost grows with the number of commands.
// Answers -1 when no control has the child.
int32_t ToolbarMgr::getGroupOf(int32_t childId) const
{
    for (const auto& [id, control] : mRegistry) {
        const std::vector<int32_t>& children = control->getChildren();
        if (std::find(children.begin(), children.end(), childId) != children.end()) {
            return id;
        }
    }
    return -1;
}

int32_t ToolbarMgr::getDefaultChild(int32_t groupId) const
{
    const auto found = mDefaultChild.find(groupId);
    return found != mDefaultChild.end() ? found->second : groupId;
}

// The reverse of getDefaultChild. It answers 0 when there is no group, not -1 as getGroupOf does.
int32_t ToolbarMgr::getGroupOfDefault(int32_t childId) const
{
    for (const auto& [group, child] : mDefaultChild) {
        if (child == childId) {
            return group;
        }
    }
    return 0;
}

bool ToolbarMgr::isCommandChecked(int32_t commandId) const
{
    return isToggleCommandPressed(commandId);
}

// Swaps a disabled mode for the default of the current window kind. An unregistered id is left as
// it is, and the default is not itself tested for being enabled.
void ToolbarMgr::checkModeAvailable(int32_t& commandId) const
{
    if (isToolbarCommand(commandId) && !getControl(commandId).isEnabled()) {
        commandId = getDefaultMode(mPadState);
    }
}

// --- Toolbars, the layout table and the sets -----------------------------------------

std::string ToolbarMgr::resolveToolbarPath(const std::string& name) const
{
    if (hasFolderPart(name)) {
        return name;
    }
    // Folder and name are joined as they stand, so mToolbarFolder must end with its own separator;
    // customBitmapPath relies on the same.
    const std::string path = mToolbarFolder + name;
    std::error_code error;
    if (std::filesystem::exists(path, error) || mToolbarFolder.empty()) {
        return path;
    }
    // Files named on Windows may differ in letter case from the file here.
    const std::string lowered = toLowerCase(name);
    // With the error code passed in, a folder that cannot be opened gives an empty range here
    // rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(mToolbarFolder, error)) {
        if (toLowerCase(entry.path().filename().string()) == lowered) {
            return entry.path().string();
        }
    }
    // The plain path is answered even when no file is there, which gives saveLibraryItems a place
    // to create one.
    return path;
}

bool ToolbarMgr::reloadToolbars()
{
    // The style is taken when the toolbars are built: the manager may be made
    // before the preferences are read.
    mDropDownToolbars = getPrefMgr().getBool(kPrefDropDownToolbars) != 0;
    mSets.setPath(resolveToolbarPath(kSetListFile));
    // The result may be ignored: when the list cannot be opened, the sets already held stay and
    // are used again.
    mSets.read();
    selectToolbarSet(mSets.getCurrent());
    return true;
}

std::string ToolbarMgr::getSetPicturePath(int setNum) const
{
    // The sign is tested before the cast, which would turn -1 into a huge set number.
    if (setNum < 0 || size_t(setNum) >= mSets.size()) {
        return {};
    }
    return resolveToolbarPath(mSets.getElementName(uint32_t(setNum)) + ".bmp");
}

// Takes back everything built from a toolbar file, so a new one can be loaded from slot 0. The
// pressed buttons, the modes of the window kinds and the library items are kept; createToolbar
// uses the pressed mode to mark the new bars.
void ToolbarMgr::resetLayout()
{
    for (auto& [id, control] : mRegistry) {
        control->setLabel({}, false);
    }
    if (mHost != nullptr) {
        mHost->destroyBars();
    }
    mToolbars.clear();
    mShownSlots.clear();
    // The old slot number means nothing once the toolbars are gone; -1 makes the Edit toolbar code
    // skip its work until loadToolbarFile sets a new one.
    mEditToolbarSlot = -1;
    std::fill(std::begin(mNameCounters), std::end(mNameCounters), int16_t{0});
    mLayout.reset();
    mShowToolTips = true;
}

// Makes a set current and rebuilds all toolbars from its file. The order matters: the old layout
// is emptied before loading, because createToolbar appends to whatever slots exist.
void ToolbarMgr::selectToolbarSet(uint32_t setNum)
{
    if (setNum >= mSets.size()) {
        getMessagingSystem().assertionFailed(kToolbarMgrSource, __LINE__, 0, "setNum < tsToolbarElements.size()");
        return;
    }
    mSets.setCurrent(setNum);
    const std::string element = mSets.getElement(setNum);
    const std::string path = resolveToolbarPath(element);
    resetLayout();
    loadToolbarFile(path, path + ".bak");
    // The set is renamed only after the load, which needs the name of the file that exists. For
    // example "plans.dat" is read first and then listed as "plans.toolbar".
    std::string extension = std::filesystem::path(element).extension().string();
    if (toLowerCase(extension) == ".dat") {
        // An old set file is read as its ".toolbar" form from now on.
        std::filesystem::path renamed(element);
        renamed.replace_extension(".toolbar");
        mSets.setElement(setNum, renamed.string());
    }
    // The set buttons act as one choice: the chosen one is pressed, the others released. Sets
    // beyond the reserved range of command ids have no button and are skipped.
    for (size_t n = 0; n < mSets.size() && n < size_t(kToolbarSetCommandEnd - kFirstToolbarSetCommand); ++n) {
        setButtonPressed(kFirstToolbarSetCommand + int32_t(n), n == setNum);
    }
    // At -1 no window kind is active yet, so nothing is shown and no mode is set. Otherwise the
    // window goes to its kind's default mode, not to the one it last had.
    if (mPadState == -1) {
        layoutToolbars(false);
    } else {
        layoutToolbars(mPadState >= 0 && mPadState < kPadStates);
        setCurrentMode(getDefaultMode(mPadState));
    }
}

void ToolbarMgr::loadToolbarFile(const std::string& path, const std::string& backupPath)
{
    // Comes first, since both readLayout and createToolbar ask the registry which ids are real
    // commands and drop or refuse on its word.
    registerCommands();
    readLibraryItemButtons(resolveToolbarPath(kLibraryItemsFile), mLibraryItems);
    const auto registered = [this](int32_t id) { return isToolbarCommand(id); };
    if (!readLayout(path, mLayout, registered)) {
        getMessagingSystem().report(kToolbarMgrSource, __LINE__, kWarning, kCannotReadToolbarFile, nullptr, {}, {path});
        if (!backupPath.empty()) {
            // Emptied again so that nothing left by the failed read mixes with the backup. If the
            // backup fails too, the steps below still run, and the Edit toolbar is still made.
            mLayout.reset();
            if (!readLayout(backupPath, mLayout, registered)) {
                getMessagingSystem().report(kToolbarMgrSource, __LINE__, kWarning, kCannotReadBackupFile, nullptr, {},
                                            {backupPath});
            }
        }
    }
    // The Edit toolbar is made first and always from row 0, even when the file gives it no row;
    // the loop below therefore leaves its state out.
    mEditToolbarSlot = createToolbar(0, kEditPadState);
    for (int state = 0; state < ToolbarLayoutTable::kStates; ++state) {
        if (state == kEditPadState) {
            continue;
        }
        // Rows are read up to the first unused one, so a toolbar placed after a gap would not be
        // made.
        for (int row = 0; row < ToolbarLayoutTable::kRows && mLayout.cell(state, row, kRowsCell) != -1; ++row) {
            // Row and state are in range here, so a negative answer means the slots are full and
            // going on would only repeat the warning.
            if (createToolbar(row, state) < 0) {
                return;
            }
        }
    }
}

// Appends a toolbar and answers its slot, or -1 when the slots are full or the state is out of
// range. kNewEmptyToolbarRow gives a named toolbar without settings or buttons, and the host is
// not told of it; any other negative row reads as row 0.
int ToolbarMgr::createToolbar(int row, int state)
{
    if (getToolbarCount() >= kMaxToolbars) {
        getMessagingSystem().report(kToolbarMgrSource, __LINE__, kWarning, kToolbarSlotsFull, nullptr, {}, {});
        return -1;
    }
    if (state < 0 || state >= ToolbarLayoutTable::kStates) {
        return -1;
    }
    ToolbarVar toolbar;
    toolbar.padState = state;
    const int nameRow = row < 0 ? 0 : row;
    const auto named = mLayout.names().find({nameRow, state});
    if (named != mLayout.names().end() && !named->second.empty()) {
        toolbar.name = named->second;
    } else if (state == kEditPadState) {
        toolbar.name = kPadStateNames[state];
    } else {
        toolbar.name = kPadStateNames[state] + std::to_string(mNameCounters[state]);
    }
    // Counts named toolbars as well, so a number tells the place within the state. Three Plan
    // toolbars of which the second is named by the file become "Plan0", that name, and "Plan2".
    ++mNameCounters[state];
    mToolbars.push_back(std::move(toolbar));
    const int slot = getToolbarCount() - 1;
    if (row == kNewEmptyToolbarRow) {
        return slot;
    }
    if (row < 0) {
        row = 0;
    }
    // Refers into the vector, so it must be taken after the push_back and must not outlive the
    // next one.
    ToolbarVar& made = mToolbars.back();
    for (int c = 1; c < ToolbarLayoutTable::kFirstButtonCell; ++c) {
        made.settings[c] = mLayout.cell(state, row, c);
    }
    made.settings[0] = state;
    // Empty cells and unregistered ids are skipped, so the buttons close up and their positions
    // need not match the cells.
    for (int c = ToolbarLayoutTable::kFirstButtonCell; c < ToolbarLayoutTable::kCells; ++c) {
        const int32_t id = mLayout.cell(state, row, c);
        if (id != -1 && isToolbarCommand(id)) {
            made.buttons.push_back(id);
            // The first group of the row starts in the child strip.
            if (made.shownGroup == -1 && hasChildren(id)) {
                made.shownGroup = id;
            }
        }
    }
    // A toolbar built anew shows the current mode pressed.
    updateModeButtons(slot, mPressedGroup, mPressedMode);
    // The host gets just the slot number, so it is called last, when name, settings, buttons and
    // pressed mode are all in place.
    if (mHost != nullptr) {
        mHost->createBar(slot);
    }
    return slot;
}

// An index outside 0 to kMaxToolbars - 1 is reported; one in range but not yet made quietly
// answers null. The pointer goes stale once a toolbar is added or the layout is reset.
ToolbarVar* ToolbarMgr::getToolbar(int index)
{
    if (index < 0 || index >= kMaxToolbars) {
        getMessagingSystem().assertionFailed(kToolbarMgrSource, __LINE__, 0, "index < MAXTOOLBAR");
        return nullptr;
    }
    return index < getToolbarCount() ? &mToolbars[size_t(index)] : nullptr;
}

// --- Window kinds and modes ---------------------------------------------------------

bool ToolbarMgr::showsInPadState(int toolbarState, int padState)
{
    // Edit toolbars belong to every kind. "All Views" toolbars go everywhere except kinds 4 and 9,
    // named "Material" and "Raytrace" in the table above, which show only their own and the Edit
    // ones.
    return toolbarState == padState || toolbarState == kEditPadState ||
           (toolbarState == kAllViewsPadState && padState != 4 && padState != 9);
}

// Follows a switch to another kind of window. While toolbars are being customised the switch is
// not even recorded. While toolbars are hidden the kind is recorded but nothing else happens;
// toggleToolbars lays them out for it later.
void ToolbarMgr::setPadState(int newmode, bool activateMode)
{
    if (mCustomizing) {
        return;
    }
    if (newmode == mPadState) {
        updateFloorDisplay();
        return;
    }
    // Set before the calls below, since layoutToolbars and setCurrentMode both work on mPadState.
    mPadState = newmode;
    if (!mToolbarsShown) {
        return;
    }
    layoutToolbars(newmode >= 0 && newmode < kPadStates);
    if (newmode >= 0 && newmode < kPadStates && activateMode) {
        setCurrentMode(mCurrentMode[newmode]);
    }
    updateFloorDisplay();
}

// Collects the slots that fit the current window kind and want to be visible, then hands the whole
// list to the host; with show false the list is empty and all bars go.
void ToolbarMgr::layoutToolbars(bool show)
{
    if (mLayingOut) {
        return;
    }
    // Guards against the host calling back while it rearranges its bars: a nested call returns at
    // once and the outer one finishes.
    mLayingOut = true;
    std::vector<int> shown;
    for (int slot = 0; slot < getToolbarCount(); ++slot) {
        const ToolbarVar& toolbar = mToolbars[size_t(slot)];
        if (show && showsInPadState(toolbar.padState, mPadState) && toolbar.wantedVisible()) {
            shown.push_back(slot);
        }
    }
    mShownSlots = shown;
    if (mHost != nullptr) {
        mHost->showBars(shown);
    }
    mLayingOut = false;
}

void ToolbarMgr::toggleToolbars()
{
    mToolbarsShown = !mToolbarsShown;
    layoutToolbars(mToolbarsShown && mPadState >= 0 && mPadState < kPadStates);
}

// A kind outside the table gets the select command. Some kinds inside it hold 0, which
// setCurrentMode takes as no mode and ignores.
int32_t ToolbarMgr::getDefaultMode(int padState)
{
    if (padState < 0 || padState >= kPadStates) {
        return kCommandSelectObjects;
    }
    return kDefaultModes[padState];
}

int32_t ToolbarMgr::getCurrentMode(int padState) const
{
    return padState >= 0 && padState < kPadStates ? mCurrentMode[padState] : 0;
}

// Records the mode only: no button is pressed and no mode started. The window kind picks it up
// when setPadState next activates it.
void ToolbarMgr::noteModeOfKind(int padState, int32_t commandId)
{
    if (padState >= 0 && padState < kPadStates && commandId > 0) {
        mCurrentMode[padState] = commandId;
    }
}

// The saved modes start at the defaults too, so a first setCurrentMode(-1) with nothing saved
// leads to the kind's default.
void ToolbarMgr::resetModes()
{
    std::copy(std::begin(kDefaultModes), std::end(kDefaultModes), mCurrentMode);
    std::copy(std::begin(kDefaultModes), std::end(kDefaultModes), mSavedMode);
}

bool ToolbarMgr::isModeCommand(int32_t commandId) const
{
    return isToolbarCommand(commandId) && getControl(commandId).getKind() == kToolbarModeKind;
}

// The sign carries a request. A positive id switches; a negative one other than -1 saves the
// current mode first; -1 goes back to the saved one; 0 does nothing. From 359, passing -820 saves
// 359 and starts 820; -1 then returns to 359 and clears the save; another -1 starts the current
// mode, 359, again.
void ToolbarMgr::setCurrentMode(int32_t commandId)
{
    if (commandId == 0 || mPadState < 0 || mPadState >= kPadStates) {
        return;
    }
    int32_t id = commandId;
    if (id == -1) {
        if (mSavedMode[mPadState] > 0) {
            id = mSavedMode[mPadState];
            mSavedMode[mPadState] = 0;
        } else {
            id = mCurrentMode[mPadState];
        }
    } else if (id < 0) {
        mSavedMode[mPadState] = mCurrentMode[mPadState];
        id = -id;
    }
    applyMode(id);
}

// Expects a valid mPadState, which setCurrentMode has checked, as it indexes with it.
void ToolbarMgr::applyMode(int32_t id)
{
    if (id <= 0) {
        return;
    }
    mCurrentMode[mPadState] = id;
    // pressMode shows the prompt itself, so it is shown here only for commands that are not modes.
    if (isModeCommand(id)) {
        pressModeButton(id);
    } else if (promptShower()) {
        promptShower()(id);
    }
    if (modeSetter()) {
        modeSetter()(id);
    }
}

// The command is posted in every case; only the pressing depends on the kind. Toggles pass their
// state on either way, but releasing a mode button does not release the mode: that stays until
// another is pressed.
void ToolbarMgr::pressAndPost(int32_t groupId, int32_t commandId, bool pressed)
{
    const ToolbarControl& control = getControl(commandId);
    // A group run as its own command presses nothing.
    if (control.getKind() != kToolbarModeKind || (pressed && !control.hasChildren())) {
        pressModeButton(groupId, commandId, pressed);
    }
    if (commandPoster()) {
        commandPoster()(commandId);
    }
}

// The choice is kept in this toolbar alone, so other bars with the same group go on showing
// theirs. A bad slot also means the command is not posted.
void ToolbarMgr::chooseChild(int slot, int32_t groupId, int32_t childId)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    mToolbars[size_t(slot)].shownChild[groupId] = childId;
    if (mHost != nullptr) {
        mHost->rebuildBar(slot);
    }
    pressAndPost(groupId, childId, true);
}

// In the drop-down style, replaces a shown child that is disabled by the group's first enabled
// one. If group 30 shows 31, now disabled, and 32 is enabled, its button becomes 32. With no child
// enabled the button stays as it is.
void ToolbarMgr::updateDropDownButtons()
{
    if (!mDropDownToolbars) {
        return;
    }
    for (const int slot : mShownSlots) {
        ToolbarVar& toolbar = mToolbars[size_t(slot)];
        bool changed = false;
        for (const int32_t id : toolbar.buttons) {
            const ToolbarControl& group = getControl(id);
            if (!group.hasChildren()) {
                continue;
            }
            const int32_t shown = toolbar.shownCommand(id);
            if (isToolbarCommand(shown) && getControl(shown).isEnabled()) {
                continue;
            }
            const int32_t enabled = group.asButton().firstEnabledChild();
            if (enabled != -1 && enabled != shown) {
                toolbar.shownChild[id] = enabled;
                changed = true;
            }
        }
        // Rebuilt once per bar, after all its groups are done.
        if (changed && mHost != nullptr) {
            mHost->rebuildBar(slot);
        }
    }
}

// Empties the Edit toolbar when its tools no longer apply. Nothing happens during a bar drag; a
// docked bar loses only the list in mEditToolbar and keeps its buttons.
void ToolbarMgr::clearEditToolbar()
{
    if (mBarDragActive) {
        return;
    }
    mEditToolbar.clear();
    // A docked Edit bar keeps its last tools: emptying it would lay the
    // frame out again and move the plan under a drag that is going on.
    ToolbarVar* edit = isValidToolBarId(mEditToolbarSlot) ? &mToolbars[size_t(mEditToolbarSlot)] : nullptr;
    if (edit == nullptr || edit->buttons.empty() || mHost == nullptr || !mHost->isBarFloating(mEditToolbarSlot)) {
        return;
    }
    edit->clear();
    mHost->rebuildBar(mEditToolbarSlot);
    // An empty floating window would stand over the plan: the bar goes until
    // tools come again.
    if (!mKeepEditToolbar && edit->wantedVisible()) {
        edit->settings[5] = 0;
        // Marks the bar as hidden by this step, so showEditToolbar brings back only a bar that
        // went for being empty and not one switched off otherwise.
        edit->hiddenWhileEmpty = true;
        layoutToolbars(mToolbarsShown);
    }
}

// Puts the tools on the Edit bar and sets the menu entries to match. An empty list, or hidden
// toolbars, returns before either, so the menus keep their state.
void ToolbarMgr::showEditToolbar(const std::vector<int32_t>& commandIds)
{
    if (!mToolbarsShown || commandIds.empty()) {
        return;
    }
    std::vector<int32_t> registered;
    for (const int32_t id : commandIds) {
        if (id > 0 && isToolbarCommand(id)) {
            registered.push_back(id);
        }
    }
    // An unchanged button list costs no rebuild.
    if (ToolbarVar* edit = isValidToolBarId(mEditToolbarSlot) ? &mToolbars[size_t(mEditToolbarSlot)] : nullptr;
        edit != nullptr && edit->buttons != registered) {
        edit->buttons = registered;
        if (mHost != nullptr) {
            mHost->rebuildBar(mEditToolbarSlot);
        }
        // A bar hidden while empty shows again with its tools.
        if (!registered.empty() && edit->hiddenWhileEmpty) {
            edit->settings[5] = 1;
            edit->hiddenWhileEmpty = false;
            layoutToolbars(mToolbarsShown);
        }
    }
    if (!menuEnabler()) {
        return;
    }
    // These four are switched off first and then back on by the list, so an entry left out ends up
    // disabled. Cut follows the copy command: a list with kCommandCopyPaste enables both.
    for (const int32_t id : {kCommandOpenObject, kCommandCopyPaste, kCommandCut, kCommandEditList}) {
        menuEnabler()(id, false);
    }
    for (const int32_t id : commandIds) {
        if (id >= 0) {
            menuEnabler()(id, true);
        }
        if (id == kCommandCopyPaste) {
            menuEnabler()(kCommandCut, true);
        }
    }
}

// Rebuilds the bars that can show the command, but only when setLabel answers true.
void ToolbarMgr::setButtonLabel(int32_t commandId, const std::string& text)
{
    if (!isToolbarCommand(commandId) || !getControl(commandId).setLabel(text, true)) {
        return;
    }
    for (int slot = 0; slot < getToolbarCount() && mHost != nullptr; ++slot) {
        // The button itself, or a group's button that may show it.
        const std::vector<int32_t>& buttons = mToolbars[size_t(slot)].buttons;
        const bool holds = std::any_of(buttons.begin(), buttons.end(), [this, commandId](int32_t id) {
            const std::vector<int32_t>& children = getControl(id).getChildren();
            return id == commandId || std::find(children.begin(), children.end(), commandId) != children.end();
        });
        if (holds) {
            mHost->rebuildBar(slot);
        }
    }
}

void ToolbarMgr::setToolbarStyle(bool dropDown)
{
    // Both buttons are set before the early return, so they show the style even when it does not
    // change.
    setButtonPressed(kCommandDropDownToolbars, dropDown);
    setButtonPressed(kCommandParentChildToolbars, !dropDown);
    if (dropDown == mDropDownToolbars) {
        return;
    }
    // The preference must be written before the reload, because reloadToolbars reads
    // mDropDownToolbars back from it.
    getPrefMgr().setFlag(kPrefDropDownToolbars, dropDown);
    reloadToolbars();
}

// --- Library-item buttons --------------------------------------------------------------

const libraryItemButton* ToolbarMgr::getLibraryItem(int32_t commandId) const
{
    // Null has two causes: an id outside the library-item range, which is also reported, and a
    // valid id without a record, which is not.
    if (!isLibraryItemCommand(commandId)) {
        getMessagingSystem().assertionFailed(kToolbarMgrSource, __LINE__, 0,
                                             "ToolbarButton::isLibraryItemButton(commandID)");
        return nullptr;
    }
    const auto found = mLibraryItems.find(commandId);
    return found != mLibraryItems.end() ? &found->second : nullptr;
}

// Stores a copy under the record's own id, replacing an earlier one, and answers the stored
// record. An id outside the range throws, where the other library-item methods report it or answer
// quietly.
const libraryItemButton& ToolbarMgr::setLibraryItem(const libraryItemButton& record)
{
    if (!isLibraryItemCommand(record.mCommandId)) {
        throw std::out_of_range("Should only be called with a Library Item Button command ID");
    }
    return mLibraryItems[record.mCommandId] = record;
}

// Takes the lowest id without a record, so the id of a removed item is given out again; -1 when
// the whole range is used.
int32_t ToolbarMgr::nextFreeLibraryItemId() const
{
    for (int32_t id = kFirstLibraryItemCommand; id <= kLastLibraryItemCommand; ++id) {
        if (mLibraryItems.count(id) == 0) {
            return id;
        }
    }
    return -1;
}

// Storing the unbound record is what reserves the id: without it the next call would hand out the
// same one.
int32_t ToolbarMgr::addEmptyLibraryItem()
{
    const int32_t id = nextFreeLibraryItemId();
    if (id != -1) {
        setLibraryItem(libraryItemButton(id));
    }
    return id;
}

void ToolbarMgr::removeLibraryItem(int32_t commandId, bool deleteBitmap)
{
    if (!isLibraryItemCommand(commandId)) {
        getMessagingSystem().assertionFailed(kToolbarMgrSource, __LINE__, 0,
                                             "ToolbarButton::isLibraryItemButton(commandID)");
        return;
    }
    // The record goes before the picture, because deleteCustomBitmap ends by rebuilding the bars
    // that hold the button. With deleteBitmap false no bar is rebuilt here.
    mLibraryItems.erase(commandId);
    if (deleteBitmap) {
        deleteCustomBitmap(commandId, true);
    }
}

void ToolbarMgr::removeLibraryItemsOf(int slot, bool deleteBitmap)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    // Works on a copy, since removing an item calls the host to rebuild bars while the loop is
    // still running.
    const std::vector<int32_t> buttons = mToolbars[size_t(slot)].buttons;
    for (const int32_t id : buttons) {
        if (isLibraryItemCommand(id)) {
            removeLibraryItem(id, deleteBitmap);
        }
    }
}

// A picture that does not exist is passed over quietly, as a button need not have one. The refresh
// runs even when the deletion failed.
void ToolbarMgr::deleteCustomBitmap(int32_t commandId, bool refresh)
{
    const std::string path = customBitmapPath(commandId);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status)) {
        const auto writable = std::filesystem::perms::owner_write;
        // Write permission is tested separately because on POSIX systems deleting depends on the
        // folder's permissions, so remove could delete a read-only file.
        if ((status.permissions() & writable) == std::filesystem::perms::none) {
            getMessagingSystem().report(kToolbarMgrSource, __LINE__, kWarning, kCustomPictureReadOnly, nullptr, {},
                                        {path});
        } else if (!std::filesystem::remove(path, error) || error) {
            getMessagingSystem().report(kToolbarMgrSource, __LINE__, kWarning, kCustomPictureNotDeleted, nullptr, {});
        }
    }
    if (refresh) {
        refreshCommand(commandId);
    }
}

void ToolbarMgr::refreshCommand(int32_t commandId)
{
    if (mHost == nullptr) {
        return;
    }
    // Done before the rebuilds, so the bars do not draw the old picture again.
    mHost->forgetPicture(commandId);
    for (int slot = 0; slot < getToolbarCount(); ++slot) {
        const std::vector<int32_t>& buttons = mToolbars[size_t(slot)].buttons;
        if (std::find(buttons.begin(), buttons.end(), commandId) != buttons.end()) {
            mHost->rebuildBar(slot);
        }
    }
}

// The lock, preference value 1, holds toolbars only, and customising lifts it; other bars can
// always be dragged.
bool ToolbarMgr::canDragBar(bool isToolbar) const
{
    return !isToolbar || mCustomizing || getPrefMgr().getInt(kPrefLockToolbars) != 1;
}

// Once this answers true, endBarDrag must follow: until then clearEditToolbar does nothing, so the
// frame is not laid out again under the drag.
bool ToolbarMgr::beginBarDrag(bool isToolbar)
{
    if (!canDragBar(isToolbar)) {
        return false;
    }
    mBarDragActive = true;
    return true;
}

void ToolbarMgr::endBarDrag()
{
    mBarDragActive = false;
    relayoutClient();
}

void ToolbarMgr::relayoutClient()
{
    if (mHost != nullptr) {
        mHost->relayoutClient();
    }
}

bool ToolbarMgr::saveLibraryItems() const
{
    return writeLibraryItemButtons(resolveToolbarPath(kLibraryItemsFile), mLibraryItems);
}

// An id without a record reads like an unbound button, "Place Library Object", and is not reported
// as it would be by getLibraryItem.
std::string ToolbarMgr::getLibraryItemText(int32_t commandId) const
{
    const auto found = mLibraryItems.find(commandId);
    return found != mLibraryItems.end() ? found->second.getCommandText() : libraryItemButton(commandId).getCommandText();
}

// Answers whether the id was one of the toolbar commands, not whether it succeeded: a set command
// beyond the list is reported by selectToolbarSet and still answers true.
bool runToolbarCommand(int32_t id)
{
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    if (id == kCommandDropDownToolbars || id == kCommandParentChildToolbars) {
        toolbars.setToolbarStyle(id == kCommandDropDownToolbars);
        return true;
    }
    if (id == kCommandToggleToolbars) {
        toolbars.toggleToolbars();
        return true;
    }
    if (isToolbarSetCommand(id)) {
        toolbars.selectToolbarSet(uint32_t(id - kFirstToolbarSetCommand));
        return true;
    }
    return false;
}

// Files are numbered from the first library-item id, so that command uses "cust_0.bmp" and the one
// five above it "cust_5.bmp".
std::string customBitmapPath(int32_t commandId)
{
    return ToolbarMgr::getInstance().getToolbarFolder() + "cust_" + std::to_string(commandId - kFirstLibraryItemCommand) +
           ".bmp";
}
