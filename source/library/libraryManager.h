#pragma once
// The library managers: the databases of library elements and the manager of
// the library browser. Here their lifetime and the browser's attribute bits.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/LibrarySearch.h"

class libElement;
class coreWindow;
class libModuleSet;
class libSearchDlg;
class plantSearchDlg;
class LibraryPanel;
class LibraryTreeControl;
class wxEvent;
class libObjectElement;
class libSymbolElement;
class lobject;
class LibraryDatabase;
class plantObject;
struct LibrarySearchCriteria;
struct ElementQueryRow;
struct PlantQueryRow;

// Orders library paths element by element (root, folders, file name), each a
// plain case-sensitive text; a path that is a prefix of another sorts first.
struct LibraryPathLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Where a library database belongs (kept in its settings row).
enum LibraryCategory : int {
    UserCategory = 0,
    ImportCategory = 1,
    ExportCategory = 2,
    CoreCategory = 3,
    ManufacturerCategory = 4,
};

// An object found by a lookup: its id and its database (both empty for none).
struct LibraryObjectReference {
    std::optional<int64_t> id;
    std::string databasePath;
};

// The open library databases, one per path text. At its construction it
// opens the user, import and export libraries and every library of the
// referenced, core and manufacturer library folders.
class LibraryDatabaseManager {
public:
    // Created on first use; a construction that fails leaves no manager.
    static LibraryDatabaseManager& getInstance();
    static bool exists();
    // Drops the manager and every entry it holds (the next getInstance builds
    // a new one).
    static void terminate();
    ~LibraryDatabaseManager();

    LibraryDatabase* getDatabase(const std::string& path);
    LibraryDatabase* openDatabase(const std::string& path);
    bool isOpen(const std::string& path) const;
    // Removes the entry (0 or 1); the database closes with its last holder.
    size_t closeDatabase(const std::string& path);
    // Closes the entry and deletes the file.
    void removeDatabase(const std::string& path);
    std::vector<std::string> getOpenPaths() const;
    // The database of the path as a shared reference (empty when not open).
    std::shared_ptr<LibraryDatabase> getShared(const std::string& path) const;

    // The fixed libraries, stamped with their category; a damaged file is
    // reported with its path, left unchanged and not opened (null), so that
    // the program starts without it.
    LibraryDatabase* openUserLibrary();
    LibraryDatabase* openImportLibrary();
    LibraryDatabase* openExportLibrary();
    LibraryDatabase* resetImportLibrary();
    void resetExportLibrary();
    void makeWritable(const std::string& path);
    void removeIfEmpty(const std::string& path);

    static std::string getUserLibraryPath();
    static std::string getImportLibraryPath();
    static std::string getExportLibraryPath();
    static std::string getFolderForCategory(int category);
    static bool isInSharedLibraryFolder(const std::string& path);
    std::optional<std::string> findByFileName(const std::string& path) const;
    std::map<int32_t, std::string> getManufacturers() const;

    // Searches over every open database, in path order.
    void search(const LibrarySearchCriteria& criteria, std::vector<ElementQueryRow>& rows);
    void plantSearch(const plantObject& plant, std::vector<PlantQueryRow>& rows);
    LibraryObjectReference findByKeywordPath(const std::string& path, std::optional<int32_t> typeMask = {});
    // The item a library path names, "Library:Folder/Folder/Name", in the
    // folders the libraries show: the library part names a top folder (a
    // library's own); without it ("Folder/Name", ":Folder/Name") the folders
    // start at the top level or inside any top folder. The first item of the
    // name in the last folder, over every open database in path order; empty
    // when there is none. A damaged view is reported and passed over.
    LibraryObjectReference findByPath(const std::string& path);

    // The databases whose index loaders construction started, in order.
    const std::vector<std::string>& getIndexLoaderPaths() const { return mLoaderPaths; }

private:
    LibraryDatabaseManager() = default;
    void construct();
    LibraryDatabase* openFixedLibrary(const std::string& path, int category);
    // Opens every ".brolt" file of the folder; a damaged file is reported
    // and skipped, and the scan goes on.
    void scanFolder(const std::string& folder);
    // Opens and registers a library file that exists when it is sound; a
    // damaged one is reported with its path and not opened (null). Only
    // reads the file.
    LibraryDatabase* openExistingLibrary(const std::string& path);
    void startIndexLoaders();

    std::map<std::string, std::shared_ptr<LibraryDatabase>, LibraryPathLess> mDatabases;
    std::vector<std::string> mLoaderPaths;
    // The statements of the last search, built from its criteria: a search
    // asked again (as the search box asks it) is not built anew. Shared, so
    // that a search begun while another runs (a report's dialog lets the
    // user type on) leaves the running one its own.
    LibrarySearchCriteria mLastSearchCriteria;
    std::shared_ptr<const LibraryQuery> mLastSearchQuery;
};

// Closes the path again at its end when it was not open at its start.
class ScopedLibraryOpen {
public:
    explicit ScopedLibraryOpen(const std::string& path);
    ~ScopedLibraryOpen();
    ScopedLibraryOpen(const ScopedLibraryOpen&) = delete;
    ScopedLibraryOpen& operator=(const ScopedLibraryOpen&) = delete;

private:
    std::string mPath;
    bool mWasOpen;
};

// A reference to one library item: its database and id (-1 for none) and
// the name it shows.
struct LibraryItemData {
    int64_t id = -1;
    std::string databasePath;
    std::string name;
    // The database file exists and the id names an element.
    bool isValid() const;
};

class libraryManager {
public:
    // The bit of "Library Browser Attributes" that marks the browser open.
    static constexpr int32_t kBrowserOpen = 0x8000;
    // The browser's floating window moves freely, docking nowhere.
    static constexpr int32_t kBrowserMovesFreely = 0x10000;

    static libraryManager& getInstance();
    static bool exists();
    // At the program's shutdown: the manager, when there is one, lets go of
    // what it holds (release); none is made for it.
    static void shutdown();
    // Ends the manager at shutdown; getInstance makes a new one afterwards.
    static void terminate();

    // Whether any of the bits is set in "Library Browser Attributes".
    static bool testAttributes(int32_t mask);
    static void setAttribute(int32_t bit, bool on);

    // The element selected in the library browser (empty for none); the
    // library placement tools place copies of its object.
    void getCurrentElement(std::shared_ptr<libObjectElement>& element) const { element = mCurrentElement; }
    void setCurrentElement(std::shared_ptr<libObjectElement> element) { mCurrentElement = std::move(element); }

    // Stores an element the program made for the user (a custom colour's
    // material, an imported picture) in the import library in one
    // transaction, filed under the top folder of that name of its view 1, and
    // shows it in the browser when the browser is there. A failure is
    // reported (272032175) and answers false, nothing stored. An empty folder
    // name files it at the top; stored, when given, learns where it went.
    bool addUserElement(std::shared_ptr<libObjectElement> element, const std::string& folderName,
                        LibraryItemData* stored = nullptr);

    // Set when the user asks for the browser's default position and size:
    // the browser takes its default layout the next time it is shown.
    void setResetLayout(bool on) { mResetLayout = on; }
    bool isResetLayoutPending() const { return mResetLayout; }

    // Why the last library load gave no element: 0 the element was written
    // by a newer version, 2 its object could not be read; none after a load
    // that found nothing wrong.
    std::optional<int> getDatabaseError() const { return mDatabaseError; }
    void setDatabaseError(int problem) { mDatabaseError = problem; }
    void clearDatabaseError() { mDatabaseError.reset(); }

    // --- Attributes, the chosen item, the active element, making elements ----
    static constexpr int32_t kStackedLayout = 0x4;
    static constexpr int32_t kSideBySideLayout = 0x8;
    static void clearAttribute(int32_t bits) { setAttribute(bits, false); }
    static bool hasAttribute(int32_t bits) { return testAttributes(bits); }

    void setCurrentItem(const LibraryItemData& item) { mCurrentItem = item; }
    void clearCurrentItem() { mCurrentItem = LibraryItemData(); }
    const LibraryItemData& getCurrentItem() const { return mCurrentItem; }
    // The element of the item from its database; empty for an invalid item or
    // an element that cannot be loaded (the load problem then says why).
    std::shared_ptr<libObjectElement> loadElement(const LibraryItemData& item);
    std::shared_ptr<libObjectElement> loadCurrentItem() { return loadElement(mCurrentItem); }
    // The element placement commands use. Making an empty element active
    // after a refused load tells the user why.
    void setActiveElement(std::shared_ptr<libObjectElement> element);
    std::shared_ptr<libObjectElement> getActiveElement() const { return mCurrentElement; }
    // The element the last chooser (chooseFromLibrary, chooseLibraryItem)
    // handed back with OK, empty after a Cancel; a chooser leaves the active
    // element alone.
    std::shared_ptr<libObjectElement> getChosenElement() const { return mChosenElement; }

    // A new library element of the plan object for the kind, or null when
    // that kind cannot hold the object.
    static std::shared_ptr<libObjectElement> makeLibraryElement(const lobject& object, int32_t kind);
    // The element of an object the library keeps as a symbol (a door, a
    // window, a cabinet, a placed symbol): the object's library symbol for
    // the kind, or null when it gives none.
    static std::shared_ptr<libSymbolElement> makeSymbolElement(const lobject& object, int32_t kind);
    // The element's name, else its object's type name, else "Untitled".
    static std::string makeElementName(const libElement* element);

    bool hasDatabaseError() const { return mDatabaseError.has_value(); }
    // Shows why the last load gave nothing; the answer of the message (0 when
    // the problem has no message).
    int reportDatabaseError();

    // --- Kind names and module sets -------------------------------------------
    static constexpr int kKindCount = 25;
    // The names of the library kinds (string 2044), loaded once until release.
    void loadKindNames();
    const std::vector<std::string>& getKindNames() const { return mKindNames; }
    // Names each module set after its kind.
    void nameModuleSets();
    libModuleSet& getModuleSet(int kind);
    // Drops what the manager holds: the kind names (loaded again later), the
    // search window, the modules, the active and the chosen element.
    void release();
    // Read by the legacy writers of symbol records; nothing sets it.
    bool isLegacyWriteMode() const { return mLegacyWriteMode; }
    ~libraryManager();

private:
    libraryManager();
    bool mNamesLoaded = false;
    bool mLegacyWriteMode = false;
    std::vector<std::unique_ptr<libModuleSet>> mModuleSets;
    std::vector<std::string> mKindNames;
    LibraryItemData mCurrentItem;
    std::optional<int> mDatabaseError;
    std::shared_ptr<libObjectElement> mCurrentElement;
    std::shared_ptr<libObjectElement> mChosenElement;
    bool mResetLayout = false;

public:
    // --- The browser: showing it, its tree, the search window, adding ---------
    // Each does nothing (or answers null) without the docked browser, unless
    // it says otherwise.
    void showLibraryBrowser();
    void showLibraryBrowserFirstPage();
    void hideLibraryBrowser();
    bool isLibraryBrowserShown() const;
    LibraryPanel* getDockedLibraryPanel() const;
    LibraryTreeControl* getLibraryTree() const;
    void sendToLibraryTree(wxEvent& event);
    void reloadDatabaseInBrowser(const std::string& path);
    // Opens the modeless search bound to the panel; false when a shown
    // library search took the new mask and panel instead.
    bool openLibrarySearch(uint64_t typeMask, LibraryPanel* panel, bool runNow, int mode = 0);
    void openSearchFromBrowser(bool plants);
    void closeSearchDialog();
    libSearchDlg* getSearchDialog() const { return mSearchDialog; }
    // The search window going away (with its parent window, say).
    void forgetSearchDialog(const libSearchDlg* dialog);
    // The Plant Chooser over the parent: a shown one comes to the front,
    // else it replaces any library search. Bound to the docked browser.
    void openPlantChooser(coreWindow* parent);
    // The Plant Chooser bound to the panel, over the parent (the frame
    // window when none is given): a shown one takes the panel and comes to
    // the front (false), else a new one replaces any search (true).
    bool openPlantSearch(LibraryPanel* panel, coreWindow* parent = nullptr);
    plantSearchDlg* getPlantSearchDialog() const { return mPlantSearchDialog; }
    void forgetPlantSearchDialog(const plantSearchDlg* dialog);
    // What the library search asks; the Plant Chooser keeps its own while
    // it lives.
    const LibrarySearchCriteria& getSearchSettings() const { return mSearchSettings; }
    void setSearchSettings(const LibrarySearchCriteria& settings) { mSearchSettings = settings; }
    // Stores the element in the import library in one transaction and shows
    // it in the docked browser; throws (and stores nothing) without one.
    LibraryItemData storeInImportLibrary(const std::string& name, libObjectElement& element);
    LibraryItemData addToUserLibrary(libObjectElement& element);
    // Two or more terrain objects (kind 13) go in as one group element;
    // false, adding nothing, for anything else.
    bool addGroupToLibrary(const std::vector<const lobject*>& objects, int32_t kind);
    void addObjectsToLibrary(const std::vector<const lobject*>& objects, int32_t kind);
    void addObjectToLibrary(const lobject* object, int32_t kind);

    // --- Choosing in the library chooser ----------------------------------------
    // The chooser on the categories of the mask over the owner; true after OK
    // on a picked item, which getChosenElement then gives.
    bool chooseFromLibrary(coreWindow* owner, uint32_t typeMask);
    // The chooser on the categories that fit the object, on the library item
    // it came from when one is found; true after OK on a picked item, which
    // getChosenElement then gives.
    bool chooseLibraryItem(coreWindow* owner, const lobject& object);

private:
    libSearchDlg* mSearchDialog = nullptr;
    plantSearchDlg* mPlantSearchDialog = nullptr;
    LibrarySearchCriteria mSearchSettings;
};
