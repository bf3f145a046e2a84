// The library manager's operations that reach the docked browser: showing
// and hiding it, its tree, the search window, and adding elements to the
// import library so that the browser shows them.
#include <memory>

#include "app/frameWindow.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/ui/DockedLibraryPanel.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "symbols/ui/plantSearchDlg.h"

namespace {

constexpr const char* kBrowserSource = "libraryManagerBrowser.cpp";
// Kinds "-My Libraries" and "Manufacturers" are never searched for.
constexpr uint64_t kUnsearchedKinds = (uint64_t(1) << 20) | (uint64_t(1) << 24);

} // namespace

void libraryManager::showLibraryBrowser()
{
    if (treeViewTabCtrl* window = treeViewTabCtrl::getInstance(true)) {
        window->showLastPage();
    }
}

void libraryManager::showLibraryBrowserFirstPage()
{
    if (treeViewTabCtrl* window = treeViewTabCtrl::getInstance(true)) {
        window->showPage(0);
    }
}

void libraryManager::hideLibraryBrowser()
{
    if (treeViewTabCtrl* window = treeViewTabCtrl::getInstance(false)) {
        window->hideWindow();
    } else {
        setAttribute(kBrowserOpen, false);
    }
}

bool libraryManager::isLibraryBrowserShown() const
{
    const treeViewTabCtrl* window = treeViewTabCtrl::getInstance(false);
    return window != nullptr && window->isShown();
}

LibraryPanel* libraryManager::getDockedLibraryPanel() const
{
    const treeViewTabCtrl* window = treeViewTabCtrl::getInstance(false);
    if (window == nullptr || window->getLibraryPanel() == nullptr) {
        return nullptr;
    }
    return window->getLibraryPanel()->getLibraryPanel();
}

LibraryTreeControl* libraryManager::getLibraryTree() const
{
    LibraryPanel* panel = getDockedLibraryPanel();
    return panel == nullptr ? nullptr : panel->getTreeControl();
}

void libraryManager::sendToLibraryTree(wxEvent& event)
{
    if (LibraryTreeControl* tree = getLibraryTree()) {
        tree->GetEventHandler()->ProcessEvent(event);
    }
}

void libraryManager::reloadDatabaseInBrowser(const std::string& path)
{
    if (LibraryTreeControl* tree = getLibraryTree()) {
        tree->reloadDatabase(path);
    }
}

bool libraryManager::openLibrarySearch(uint64_t typeMask, LibraryPanel* panel, bool runNow, int mode)
{
    const auto mask = static_cast<uint32_t>(typeMask & ~kUnsearchedKinds);
    if (mSearchDialog != nullptr) {
        if (mSearchDialog->IsShown() && !mSearchDialog->isPlantSearch()) {
            mSearchDialog->setFilter(mask, panel, mode);
            mSearchDialog->Raise();
            mSearchDialog->SetFocus();
            return false;
        }
        closeSearchDialog();
    }
    // One search window at a time: the library search replaces the Plant
    // Chooser.
    closeSearchDialog();
    loadKindNames();
    wxWindow* parent = gFrameWindow;
    mSearchDialog = new libSearchDlg(parent, mask, panel, mode);
    mSearchDialog->Show();
    if (runNow) {
        mSearchDialog->runSearch();
    }
    return true;
}

void libraryManager::openSearchFromBrowser(bool plants)
{
    if (plants) {
        openPlantChooser(gFrameWindow);
        return;
    }
    LibraryPanel* panel = getDockedLibraryPanel();
    if (panel == nullptr) {
        return;
    }
    openLibrarySearch(0x1FFFFFF, panel, false);
}

void libraryManager::closeSearchDialog()
{
    if (mSearchDialog != nullptr) {
        libSearchDlg* dialog = mSearchDialog;
        mSearchDialog = nullptr;
        dialog->Destroy();
    }
    if (mPlantSearchDialog != nullptr) {
        // Gone at once: its destruction gives the library back its search
        // settings before anything else searches.
        plantSearchDlg* dialog = mPlantSearchDialog;
        mPlantSearchDialog = nullptr;
        delete dialog;
    }
}

void libraryManager::openPlantChooser(coreWindow* parent)
{
    openPlantSearch(getDockedLibraryPanel(), parent);
}

bool libraryManager::openPlantSearch(LibraryPanel* panel, coreWindow* parent)
{
    if (mPlantSearchDialog != nullptr && mPlantSearchDialog->IsShown() && !mPlantSearchDialog->isFinished()) {
        mPlantSearchDialog->setLibraryPanel(panel);
        mPlantSearchDialog->Raise();
        return false;
    }
    closeSearchDialog();
    loadKindNames();
    mPlantSearchDialog = new plantSearchDlg(parent != nullptr ? parent : gFrameWindow, panel);
    mPlantSearchDialog->doModal();
    return true;
}

void libraryManager::forgetPlantSearchDialog(const plantSearchDlg* dialog)
{
    if (mPlantSearchDialog == dialog) {
        mPlantSearchDialog = nullptr;
    }
}

LibraryItemData libraryManager::storeInImportLibrary(const std::string& name, libObjectElement& element)
{
    element.setName(name);
    // The item keeps the copyright of the object it was made of.
    element.refreshCopyright();
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().openImportLibrary();
    if (database == nullptr) {
        throw VixException(kBrowserSource, __LINE__, kVixNullPointer, "database");
    }
    LibraryDatabaseTransaction transaction(*database);
    LibraryItemData added;
    added.id = database->storeLibraryObject(element);
    added.databasePath = database->getPath();
    added.name = name;
    LibraryPanel* libraryPanel = getDockedLibraryPanel();
    if (libraryPanel == nullptr) {
        throw VixException(kBrowserSource, __LINE__, kVixNullPointer, "libraryPanel");
    }
    LibraryPanelEvent event(LibraryPanelEvent::ItemAdded);
    event.id = added.id;
    event.databasePath = added.databasePath;
    libraryPanel->GetEventHandler()->ProcessEvent(event);
    transaction.commit();
    return added;
}

bool libraryManager::addUserElement(std::shared_ptr<libObjectElement> element, const std::string& folderName,
                                    LibraryItemData* stored)
{
    if (element == nullptr) {
        getMessagingSystem().assertionFailed(kBrowserSource, __LINE__, -1, "element != NULL");
        return false;
    }
    std::string path;
    try {
        loadKindNames();
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().openImportLibrary();
        if (database == nullptr) {
            throw VixException(kBrowserSource, __LINE__, kVixNullPointer, "database");
        }
        path = database->getPath();
        LibraryDatabaseTransaction transaction(*database);
        int64_t id = 0;
        try {
            id = database->storeLibraryObject(*element);
        } catch (const std::exception&) {
            return false; // the store reported why; the transaction rolls back
        }
        std::unique_ptr<LibraryView> view = database->loadLibraryView(1);
        if (!view) {
            throw VixException(kBrowserSource, __LINE__, kVixNullPointer, "view");
        }
        view->addItem(id, folderName.empty() ? std::vector<std::string>() : std::vector<std::string>{folderName});
        database->storeLibraryView(1, std::move(view));
        transaction.commit();
        if (stored != nullptr) {
            stored->id = id;
            stored->databasePath = path;
            stored->name = element->getName();
        }
    } catch (const std::exception& failure) {
        reportLibraryDatabaseError(failure.what());
        return false;
    }
    // The tree reads the stored view again, the new item under its folder.
    reloadDatabaseInBrowser(path);
    return true;
}

LibraryItemData libraryManager::addToUserLibrary(libObjectElement& element)
{
    loadKindNames();
    return storeInImportLibrary(makeElementName(&element), element);
}

bool libraryManager::addGroupToLibrary(const std::vector<const lobject*>& objects, int32_t kind)
{
    if (kind != 13 || objects.size() < 2) {
        return false;
    }
    std::shared_ptr<libObjectElement> group = libObjectElement::makeLibraryGroup(objects);
    group->setKind(kind);
    addToUserLibrary(*group);
    return true;
}

void libraryManager::addObjectsToLibrary(const std::vector<const lobject*>& objects, int32_t kind)
{
    if (kind == 255) {
        getMessagingSystem().report(kBrowserSource, __LINE__, kError, 272032010);
        return;
    }
    if (addGroupToLibrary(objects, kind)) {
        return;
    }
    for (const lobject* object : objects) {
        if (object == nullptr) {
            throw VixException(kBrowserSource, __LINE__, kVixNullPointer, "*it");
        }
        if (std::shared_ptr<libObjectElement> element = makeLibraryElement(*object, kind)) {
            addToUserLibrary(*element);
        }
    }
}

void libraryManager::addObjectToLibrary(const lobject* object, int32_t kind)
{
    if (object == nullptr) {
        getMessagingSystem().assertionFailed(kBrowserSource, __LINE__, -1, "object != NULL");
        return;
    }
    addObjectsToLibrary({object}, kind);
}

void libraryManager::forgetSearchDialog(const libSearchDlg* dialog)
{
    if (mSearchDialog == dialog) {
        mSearchDialog = nullptr;
    }
}
