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
    static std::string makeDatabaseId(const std::string& path);
    bool hasDatabase() const;
    // Path of the first database; asserts there is one.
    std::string getDatabasePath() const;

    // Appends the top-level folders and items of the other view (an empty
    // folder path: the top level).
    void applyChange(const LibraryView& source, const std::string& folderPath);
    // Entries at every level.
    int getEntryCount() const;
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
    // filed under the folders whose names the criteria's first word matches
    // (as the name search matches, ASCII letters in either case), deeper
    // folders included, that the criteria's type, style and manufacturer
    // filters keep; items naming no element of the database are left out.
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
