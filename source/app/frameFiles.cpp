// The frame's ways of starting work on a document: new plans, the file
// dialog, recent files, and paths handed over, dropped or pasted.
#include <cctype>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

#include <wx/dnd.h>
#include <wx/event.h>
#include <wx/filedlg.h>

#include "shell/AppPaths.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/FrameDialogs.h"
#include "dialogs/FileChooser.h"
#include "app/MdiNativeFrame.h"
#include "app/MenuMgr.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "app/mdiWindow.h"
#include "document/PlanFileCommands.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "app/applicationManager.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "document/FileKind.h"
#include "error/MessageKind.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/VixUtil.h"
#include "library/LibraryImport.h"
#include "library/libraryManager.h"

namespace {

constexpr int16_t kFloorPlanObjectType = 30;
constexpr int kUnsupportedFile = 272001021;
constexpr int kShortRecentLabelTrace = 314007882;
constexpr int kPrefPlanOpenDirectory = 102;
constexpr int kPrefDefaultPlanTemplate = 125;
constexpr int kPrefUseLastOpenDirectory = 127;
constexpr int kPrefMetricTemplateFile = 128;

// The folder the file dialog last showed during this run.
std::string& openDirectoryBuffer()
{
    static std::string folder;
    return folder;
}

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

} // namespace

bool frameWindow::newPlanFromTemplate(const std::string& category)
{
    std::string templatePath;
    if (!runOpenPlanStyleDialog(category, templatePath)) {
        return false;
    }
    const int number = getPrefMgr().getFlag(kPrefMetric) ? kPrefMetricTemplateFile : kPrefDefaultPlanTemplate;
    PrefMgr& prefs = getPrefMgr();
    const std::string remembered = prefs.getText(number);
    prefs.setText(number, templatePath);
    bool created = false;
    try {
        created = newPlan(kCommandNewPlan);
    } catch (...) {
        prefs.setText(number, remembered);
        throw;
    }
    prefs.setText(number, remembered);
    return created;
}

bool frameWindow::openFileDialog()
{
    PrefMgr& prefs = getPrefMgr();
    if (prefs.getInt(kPrefUseLastOpenDirectory) != 0) {
        openDirectoryBuffer() = prefs.getText(kPrefPlanOpenDirectory);
    }
    const std::string filter = gApp != nullptr ? gApp->getPlanOpenFilter() : getFileFilter(2390, 1);
    std::string chosen;
    // The frame keeps the folder itself (with its trailing separator), so the
    // chooser is given no folder preference.
    if (!chooseFile(this, kChooseFileOpen, chosen, openDirectoryBuffer(), std::string(), -1,
                    loadResourceString(8002), filter)) {
        return false;
    }
    const std::string folder = std::filesystem::path(chosen).parent_path().string();
    openDirectoryBuffer() = folder;
    prefs.setText(kPrefPlanOpenDirectory, folder.empty() ? folder : folder + "/");
    const bool opened = openFile(chosen, true);
    getMessagingSystem().flushDeferredMessages();
    return opened;
}

bool frameWindow::openPassedFile(const std::string& path)
{
    initFileExtensionSets();
    const std::string extension = lowerExtension(path);
    const FileKind kind = classifyFileExtension(path);
    if (kind == kFileKindPlan || kind == kFileKindLegacyPlan) {
        return openFile(path, false);
    }
    // A picture or a metafile goes into the plan of the active plan window
    // as a picture box.
    (void)extension;
    if (kind == kFileKindPicture || kind == kFileKindMetafile) {
        auto* window = dynamic_cast<basePlanWindow*>(getActiveMDIWindow());
        if (window != nullptr && window->getViewPtr() != nullptr && !window->getViewPtr()->is3DView()) {
            return window->placePictureFile(path);
        }
    }
    // A library file is imported as Library > Import Library would, and the
    // browser shows the library that took it. An import that fails has told
    // the user why; the path is then refused below as well.
    if (kind == kFileKindLibrary) {
        LibraryImporter importer;
        if (const std::optional<std::string> imported = importer.importFile(path)) {
            libraryManager& libraries = libraryManager::getInstance();
            libraries.showLibraryBrowser();
            libraries.reloadDatabaseInBrowser(*imported);
            return true;
        }
    }
    getMessagingSystem().report("FrameWind", __LINE__, kError, kUnsupportedFile, nullptr, {}, {path});
    return false;
}

void frameWindow::onDropFiles(wxDropFilesEvent& event)
{
    initFileExtensionSets();
    std::set<std::pair<int32_t, std::string>> opens;
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        std::string path = files[i].utf8_string();
        if (classifyFileExtension(path) == kFileKindLegacyPlan) {
            path = std::filesystem::path(path).replace_extension(".pl1").string();
        }
        opens.emplace(kCommandHandOver, path);
    }
    for (const auto& [command, path] : opens) {
        wxCommandEvent open(wxEVT_MENU, command);
        open.SetString(wxString::FromUTF8(path));
        open.SetEventObject(this);
        ProcessWindowEvent(open);
    }
}

bool frameWindow::openRecentFile(int32_t command)
{
    if (gMenuMgr == nullptr) {
        return false;
    }
    wxMenuItem* item = gMenuMgr->findItem(GetMenuBar(), command);
    if (item == nullptr) {
        return false;
    }
    const std::string label = item->GetItemLabel().utf8_string();
    if (label.size() <= 2) {
        reportInternalError("FrameWind", __LINE__, kShortRecentLabelTrace);
        return false;
    }
    // The label is "&", the item's number, a space and the path.
    size_t at = label.front() == '&' ? 1 : 0;
    while (at < label.size() && std::isdigit(static_cast<unsigned char>(label[at]))) {
        ++at;
    }
    if (at < label.size() && label[at] == ' ') {
        ++at;
    }
    std::string path = label.substr(at);
    const std::string::size_type tab = path.find('\t');
    if (tab != std::string::npos) {
        path.erase(tab);
    }
    return openFile(resolveRecentPath(path), true);
}

namespace {

// The command of the mode a new window starts in: the mode last used in
// windows of its kind (at first the selection, and the camera orbit for the
// 3D views). The temporary surface delete is never a new window's mode.
int32_t startingModeOf(const TovelView& view)
{
    const int kind = view.getCommandWindowKind(0);
    const int32_t mode = ToolbarMgr::getInstance().getCurrentMode(kind);
    if (mode == kCommandDeleteSurface) {
        return kCommandSelectObjects;
    }
    return mode > 0 ? mode : ToolbarMgr::getDefaultMode(kind);
}

} // namespace

mdiWindow* frameWindow::findUntitledWindow() const
{
    for (mdiWindow* child : getChildWindows()) {
        const std::shared_ptr<Document>& document = child->getDocumentHolder();
        if (document && document->getFileName().empty() && document->getChangeCount() == 0) {
            return child;
        }
    }
    return nullptr;
}

bool frameWindow::createWindows(int32_t command, basePlan* shownPlan, std::shared_ptr<Document> holder,
                                const std::string& name, bool replaceUntitled)
{
    if (!holder) {
        getMessagingSystem().assertionFailed("FrameWind", __LINE__, -1, "cMNew.get() != NULL");
        return false;
    }
    if (shownPlan == nullptr) {
        shownPlan = holder->getFloorPlan(1);
        if (shownPlan == nullptr) {
            holder->setFloorPlan(1, std::make_unique<plan>(holder.get()));
            shownPlan = holder->getFloorPlan(1);
        }
        if (shownPlan == nullptr) {
            return false;
        }
    }
    mdiWindow* untitled = shownPlan->which() == kFloorPlanObjectType ? findUntitledWindow() : nullptr;
    if (command != kCommandNewPlan && command != kCommandOpenPlan && command != kCommandNewPlanInternal) {
        return false;
    }
    FloorPlanWindow* window = createFloorPlanWindow(shownPlan, holder, name);
    if (window == nullptr) {
        return false;
    }
    if (replaceUntitled && untitled != nullptr && untitled != window) {
        untitled->closeWindow();
    }
    window->activate();
    window->refreshMenus();
    startInStartingMode(*window);
    return true;
}

void startInStartingMode(mdiWindow& window)
{
    TovelView* view = window.getViewPtr();
    if (view == nullptr) {
        return;
    }
    const int32_t mode = startingModeOf(*view);
    ToolbarMgr::getInstance().pressModeButton(mode);
    auto* native = dynamic_cast<MdiNativeFrame*>(window.getNativeFrame());
    if (native == nullptr) {
        return;
    }
    // The mode comes after the events already waiting, once the window has
    // shown. A mode the user chose before it came (a menu item, a toolbar
    // button, while the first picture was still being made) is kept, and
    // its button shown pressed.
    native->CallAfter([native, mode] {
        mdiWindow* owner = native->getOwner();
        TovelView* shown = owner != nullptr ? owner->getViewPtr() : nullptr;
        basePlanWindow* planWindow = shown != nullptr ? shown->getWindow() : nullptr;
        EditInfo* info = planWindow != nullptr ? planWindow->getEditInfo() : nullptr;
        if (info != nullptr && info->getMode() >= 0) {
            if (shown == getFrontView()) {
                planWindow->pressModeButton(info->getMode());
            }
            return;
        }
        wxCommandEvent command(wxEVT_MENU, mode);
        native->GetEventHandler()->ProcessEvent(command);
    });
}

bool frameWindow::newPlan(int32_t command)
{
    if (isViewTableFull()) {
        return false;
    }
    // The plan template of the unit system, or (after telling the user that
    // it is missing) a fresh document with the built-in defaults.
    std::shared_ptr<Document> holder;
    newDocument(holder, false);
    if (!holder) {
        throw VixException("FrameWind", __LINE__, 272000004, "newDoc");
    }
    return createWindows(command, holder->getFloorPlan(1), holder, "Plan", true);
}

bool frameWindow::openFile(const std::string& givenPath, bool replaceUntitled)
{
    if (givenPath.empty() || isViewTableFull()) {
        return false;
    }
    Raise();
    std::string path = givenPath;
    if (std::filesystem::path(path).extension().string().size() < 2) {
        if (!path.empty() && path.back() == '.') {
            path.pop_back();
        }
        path += ".plan";
    }
    warnIfInTempFolder(path);
    getMessageLog().appendText(formatMessageText("Opening plan %1% (%2%)\n\n",
                                                 {path, formatDateTime(static_cast<int64_t>(std::time(nullptr)))}));
    std::shared_ptr<Document> holder;
    if (!openDocument(path, holder) || !holder) {
        return false;
    }
    if (!createWindows(kCommandOpenPlan, holder->getFloorPlan(1), holder, "Plan", replaceUntitled)) {
        return false;
    }
    if (gMenuMgr != nullptr) {
        gMenuMgr->addRecentFile(holder->getFileName(), true);
    }
    if (gApp != nullptr) {
        gApp->savePreferences();
    } else {
        getPrefMgr().saveAll();
    }
    return true;
}
