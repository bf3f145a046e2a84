#pragma once
// A library view: the folders and items a library shows, over the databases
// it draws on, as a tree of the library view types (generated from the
// program's schema "LibraryDatabaseTreeView.xsd"). Its lasting form is XML
// text, validated against the installed schema whenever it is read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DirectoryType;
class LibraryDatabase;
class TreeViewType;
struct ElementQueryRow;
struct LibrarySearchCriteria;

class LibraryView {
public:
    // A new view holding only what wrote it: the program's name, its version
    // text and the stream version.
    LibraryView();
    LibraryView(const LibraryView& other);
    LibraryView& operator=(const LibraryView& other);
    ~LibraryView();

    // The view as XML text (UTF-8, naming the schema file).
    std::string toXml() const;
    // Replaces the tree by the one the text holds; the tree stays as it was
    // when the text does not parse or validate (the schema library's error
    // is thrown).
    void fromXml(const std::string& xml);

    // Makes the database at the path the view's only database.
    void setDatabase(const std::string& path);
    // The database's id in a view: a name-based UUID of the path's SHA-1
    // digest, "{xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx}".
    static std::string makeDatabaseId(const std::string& path);
    bool hasDatabase() const;
    // Path of the first database; a failed-expression error when there is
    // none.
    std::string getDatabasePath() const;

    // Merges the other view under the folder path ("/" between folder names;
    // empty: the top level).
    void applyChange(const LibraryView& source, const std::string& folderPath);
    // Entries at every level (folders and items).
    int getEntryCount() const;
    // Items at every level; folders are not counted.
    int getItemCount() const;
    // The folder at the end of the path (outermost first), made where
    // missing; null for an empty path. Names are taken as given.
    DirectoryType* ensurePath(const std::vector<std::string>& path);
    // Places the element in the folder of the path (names converted to
    // UTF-8, folders made as needed), unless that folder holds it already.
    void addItemAtPath(int64_t id, const std::vector<std::string>& path);
    // Appends copies of the other view's top-level folders and items to the
    // folder of the path (the top level when empty). Nothing is merged by
    // name: same-named folders stand side by side.
    void mergeAt(const LibraryView& other, const std::vector<std::string>& path);
    // Removes every item with the id, then every folder left without folders
    // and items (folders that were empty before included).
    void removeItem(int64_t id);
    // Keeps only the items the criteria's query finds in the view's
    // database, dropping folders left empty; unchanged when the criteria ask
    // nothing.
    void restrictTo(const LibrarySearchCriteria& criteria);
    // Files an item under the folders (outermost first), making folders that
    // are missing.
    void addItem(int64_t id, const std::vector<std::string>& folders);
    // The ids of every item, top level first, then each folder depth first.
    std::vector<int64_t> getItemIds() const;
    // Hands the id of every item, in the order of getItemIds, to the functor,
    // which may change it; answers the functor after the walk.
    template <typename Functor>
    Functor forEachItem(Functor functor)
    {
        visitItemIds([&functor](int64_t& id) { functor(id); });
        return functor;
    }
    void visitItemIds(const std::function<void(int64_t& id)>& visit);
    // Removes every item, at every level, whose id the predicate picks;
    // answers how many went. Folders stay, also when emptied.
    int removeItems(const std::function<bool(int64_t id)>& drop);
    // Drops every item whose id names no element of the view's database;
    // true when items remain. False when the view names no database or its
    // file does not exist.
    bool removeInvalidItems();
    // With the criteria's searchViews flag: appends, once each, the items
    // filed under the folders whose lower-cased names hold one of the
    // criteria's words (or equal it, for whole words), deeper folders
    // included, that the criteria's type, style and manufacturer filters
    // keep. Items at the top level are never found; items naming no element
    // of the database are left out.
    void searchFolders(const LibrarySearchCriteria& criteria, std::vector<ElementQueryRow>& rows,
                       LibraryDatabase& database) const;
    // The view's XML on the system clipboard in the library-view format.
    bool toClipboard() const;
    // Reads the view from the clipboard when it offers the library-view
    // format and the text is a valid view.
    bool fromClipboard();

    const TreeViewType& getTreeView() const;
    TreeViewType& getTreeView();

    // The installed schema file.
    static std::string getSchemaPath();

private:
    std::unique_ptr<TreeViewType> mTreeView;
};

// --- Folders and items as plain values ---------------------------------------------
// A level of a view: its items in order, then its folders in order.
struct LibraryViewLevel {
    std::string name;
    std::vector<int64_t> items;
    std::vector<LibraryViewLevel> folders;
};
// The view's top level (its name empty).
LibraryViewLevel getViewLevels(const LibraryView& view);
// Replaces the view's top-level folders and items by those of the level.
void setViewLevels(LibraryView& view, const LibraryViewLevel& top);

// The XML text of a new, empty view.
std::string makeNewLibraryViewText();
