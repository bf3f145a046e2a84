// The library tree: every open library database under its category node,
// folders and items as its stored view 1 arranges them, sorted folders first
// and without regard to case; the thumbnails of the selected node and the
// selection reported to the panel.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "app/AcceleratorTables.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/SQL.h"
#include "shell/StringTable.h"

namespace {

// Fills the tree from the library databases and turns it back into a view that can be stored. A
// database passes through addDatabase, applyTypeFilter, appendLibraryView and ViewAppender to
// become nodes; buildLibraryView takes the reverse path. A selection runs from onSelectionChanged
// through collectThumbnailItems to the thumbnail control, and for an item on to the panel as an
// event. mSelectedItems ties each thumbnail index to its node, and mLoadedDatabases keeps a path
// from being added twice. The category nodes must exist before a database is added, since its
// nodes hang below one of them.
constexpr const char* kTreeSource = "LibraryTreeControl.cpp";

// An empty path or a missing file is an ordinary false. Another error reported by the query is
// thrown, so a file that cannot be examined is not mistaken for one that is absent.
bool libraryFileExists(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        throw std::filesystem::filesystem_error("exists", path, error);
    }
    return exists;
}

// Latin-1 maps each byte to the character of the same number, so 8-bit text converts without loss
// and getLabel can turn it back.
wxString labelText(const std::string& eightBit)
{
    return wxString(eightBit.c_str(), wxConvISO8859_1, eightBit.size());
}

} // namespace

// The seven node pictures, drawn when the program has no icon of the name.
wxBitmap libraryNodePicture(const char* name, const wxColour& fill, bool locked)
{
    wxIcon icon = applicationManager::loadIcon(name);
    if (icon.IsOk()) {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        if (bitmap.GetWidth() == 16 && bitmap.GetHeight() == 16) {
            return bitmap;
        }
        // The image list takes pictures of exactly 16 by 16, so an icon of another size is scaled.
        wxImage image = bitmap.ConvertToImage();
        image.Rescale(16, 16);
        return wxBitmap(image);
    }
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(fill));
    // The box covers x 2 to 13 and y 3 to 12; the lock below covers x 9 to 14 and y 8 to 13, so it
    // overlaps the lower right corner.
    dc.DrawRectangle(2, 3, 12, 10);
    if (locked) {
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(9, 8, 6, 6);
    }
    // The bitmap must leave the device context before it is returned, as a bitmap still selected
    // there cannot be relied on elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A category with an empty path, such as the core and manufacturer ones made by the tree, is not
// valid by this test, although its node exists.
bool LibraryCategoryData::isValid() const
{
    return libraryFileExists(path);
}

bool LibraryFolderData::isValid() const
{
    return libraryFileExists(path);
}

LibraryTreeControl::LibraryTreeControl(wxWindow* parent, LibraryPanel* owner, LibrarySelectionControl* selectionControl,
                                       const LibrarySearchCriteria& criteria)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxSUNKEN_BORDER),
      mSelectionControl(selectionControl), mPanelOwner(owner), mSearchCriteria(criteria)
{
    mRootItem = AddRoot("Root");
    makeImages();
    struct CategoryRow {
        LibraryCategory category;
        int label;
        int image;
        std::string path;
    };
    // The row order is the order on screen. The first two categories have no path of their own:
    // their databases are found by category id in addDatabase.
    const CategoryRow rows[] = {
        {CoreCategory, 2235, kLockedCategoryImage, {}},
        {ManufacturerCategory, 2236, kLockedCategoryImage, {}},
        {UserCategory, 2232, kCategoryImage, LibraryDatabaseManager::getUserLibraryPath()},
        {ImportCategory, 2233, kCategoryImage, LibraryDatabaseManager::getImportLibraryPath()},
        {ExportCategory, 2234, kCategoryImage, LibraryDatabaseManager::getExportLibraryPath()},
    };
    for (const CategoryRow& row : rows) {
        // The tree owns the data object from here on and deletes it with the node.
        mCategoryItems.push_back(AppendItem(mRootItem, wxString::FromUTF8(loadResourceString(row.label)), row.image,
                                            -1, new LibraryCategoryData(row.path, row.category)));
    }
    // Both calls return the category node, or an invalid id when the library could not be added.
    // The loop below may meet the same paths again; addDatabase then returns at once.
    mImportCategory = addDatabase(LibraryDatabaseManager::getImportLibraryPath());
    mExportCategory = addDatabase(LibraryDatabaseManager::getExportLibraryPath());
    for (const std::string& path : LibraryDatabaseManager::getInstance().getOpenPaths()) {
        addDatabase(path);
    }
    // The categories show from the start.
    Expand(mRootItem);
    if (mPanelOwner == nullptr) {
        throw VixException(kTreeSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    // In the docked browser a node that goes away takes its library object
    // with it; a chooser only shows the libraries. Reloading a database and
    // destroying the tree clear the flag first.
    mDeleteFromDatabase = mPanelOwner->getBrowserMode() != LibraryPanel::kChooserMode;

    // The handlers are bound after the tree is filled, so building it runs none of them.
    Bind(wxEVT_TREE_SEL_CHANGED, &LibraryTreeControl::onSelectionChanged, this);
    Bind(wxEVT_LEFT_DOWN, &LibraryTreeControl::onLeftDown, this);
    Bind(wxEVT_SET_FOCUS, &LibraryTreeControl::onSetFocus, this);
    Bind(wxEVT_LIBRARY_PANEL, &LibraryTreeControl::onPanelEvent, this);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &LibraryTreeControl::onBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &LibraryTreeControl::onEndLabelEdit, this);
    Bind(wxEVT_TREE_DELETE_ITEM, &LibraryTreeControl::onDeleteItem, this);
    Bind(wxEVT_CONTEXT_MENU, &LibraryTreeControl::onContextMenu, this);
    Bind(wxEVT_KEY_DOWN, &LibraryTreeControl::onKeyDown, this);
    Bind(wxEVT_MENU, &LibraryTreeControl::onMenuCommand, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &LibraryTreeControl::onBeginDrag, this);
    SetDropTarget(new LibraryViewDropTarget(this, new LibraryViewDataObject));
}

LibraryTreeControl::~LibraryTreeControl()
{
    // The toolkit removes every node now: none of them takes its library
    // object along.
    mDeleteFromDatabase = false;
    // The nodes are removed here, while this class's members still exist for the handlers that run
    // on each removal. Left to the base destructor, the removal would come after they are gone.
    DeleteAllItems();
}

// The position in the list is the number used by the Image enum, so the order of the Add calls
// must match it. Position 3 has no name in the enum but must stay filled, or the locked folder and
// both item pictures would move down by one.
void LibraryTreeControl::makeImages()
{
    auto* images = new wxImageList(16, 16, true, 7);
    images->Add(libraryNodePicture("IDI_LIBBROW1", wxColour(90, 140, 220), false));
    images->Add(libraryNodePicture("IDI_LIBRARY_CATEGORY_LOCKED", wxColour(90, 140, 220), true));
    images->Add(libraryNodePicture("IDI_LIBBROW2", wxColour(240, 200, 80), false));
    images->Add(libraryNodePicture("IDI_LIBBROW3", wxColour(200, 200, 200), false));
    images->Add(libraryNodePicture("IDI_LIBBROW5", wxColour(240, 200, 80), true));
    images->Add(libraryNodePicture("IDI_LIBBROW4", wxColour(120, 200, 120), false));
    images->Add(libraryNodePicture("IDI_LIBRARY_ITEM_LOCKED", wxColour(120, 200, 120), true));
    // Assigning, unlike setting, hands the list to the tree, which deletes it.
    AssignImageList(images);
}

// The node must be valid. The result is null for a node without data, such as the root, and the
// three typed getters below also give null when the data is of another kind.
LibraryTreeData* LibraryTreeControl::getTreeData(const wxTreeItemId& node) const
{
    if (!node.IsOk()) {
        throwExpressionFailed("item.IsOk()", __FILE_NAME__, __LINE__);
    }
    return dynamic_cast<LibraryTreeData*>(GetItemData(node));
}

LibraryItemNodeData* LibraryTreeControl::getItemData(const wxTreeItemId& node) const
{
    return dynamic_cast<LibraryItemNodeData*>(getTreeData(node));
}

LibraryFolderData* LibraryTreeControl::getFolderData(const wxTreeItemId& node) const
{
    return dynamic_cast<LibraryFolderData*>(getTreeData(node));
}

LibraryCategoryData* LibraryTreeControl::getCategoryData(const wxTreeItemId& node) const
{
    return dynamic_cast<LibraryCategoryData*>(getTreeData(node));
}

// The picture decides, not the node data, so giving a node another image also changes what this
// returns.
bool LibraryTreeControl::isCategory(const wxTreeItemId& node) const
{
    if (!node.IsOk()) {
        throwExpressionFailed("item.IsOk()", __FILE_NAME__, __LINE__);
    }
    const int image = GetItemImage(node);
    return image == kCategoryImage || image == kLockedCategoryImage;
}

// An item's state is asked of its database at the time of the call, while a folder is judged by
// the picture it got when it was added. A category gives false even with the locked category
// picture.
bool LibraryTreeControl::isItemLocked(const wxTreeItemId& node) const
{
    const LibraryItemNodeData* data = getItemData(node);
    if (data == nullptr) {
        return GetItemImage(node) == kLockedFolderImage;
    }
    if (!data->isValid()) {
        return false;
    }
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(data->item.databasePath);
    // A database that cannot be had counts as locked, so a null result is never taken as
    // permission to edit.
    return database == nullptr || !database->isWritable() || database->isLocked();
}

// True just for the direct children of the core and manufacturer categories; a node deeper down
// gives false.
bool LibraryTreeControl::isLibraryRoot(const wxTreeItemId& node) const
{
    if (!node.IsOk() || node == mRootItem) {
        return false;
    }
    const wxTreeItemId parent = GetItemParent(node);
    return parent.IsOk() && (parent == findCategory(CoreCategory) || parent == findCategory(ManufacturerCategory));
}

// Returns an invalid id when no category node matches, which callers test with IsOk.
wxTreeItemId LibraryTreeControl::findCategory(int category) const
{
    for (const wxTreeItemId& node : mCategoryItems) {
        if (const auto* data = dynamic_cast<LibraryCategoryData*>(GetItemData(node)); data != nullptr &&
                                                                                     data->category == category) {
            return node;
        }
    }
    return {};
}

// Paths are compared as plain strings, so two spellings of one file count as two databases.
bool LibraryTreeControl::isLoaded(const std::string& path) const
{
    return std::find(mLoadedDatabases.begin(), mLoadedDatabases.end(), path) != mLoadedDatabases.end();
}

// Returns the category the database went under, or an invalid id when it was loaded already, has
// no view or category, or failed.
wxTreeItemId LibraryTreeControl::addDatabase(const std::string& path)
{
    if (isLoaded(path)) {
        return {};
    }
    try {
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
        if (database == nullptr) {
            return {};
        }
        std::unique_ptr<LibraryView> view = database->loadLibraryView(1);
        if (!view) {
            return {};
        }
        // The filter works on the view before nodes are made, so objects of other kinds never
        // reach the tree.
        applyTypeFilter(*database, *view);
        const wxTreeItemId category = findCategory(database->getCategoryId());
        if (!category.IsOk()) {
            return {};
        }
        wxTreeItemId first;
        appendLibraryView(category, *view, path, first);
        // Noted only after the nodes were appended; a load that fails earlier leaves the path free
        // for another try.
        mLoadedDatabases.push_back(path);
        SortChildren(category);
        return category;
    } catch (const std::exception& error) {
        // The error is reported and not passed on, so one library that fails does not keep the
        // constructor from adding the rest.
        reportLibraryDatabaseError(error.what());
    }
    return {};
}

namespace {

struct ViewAppender {
    LibraryTreeControl& tree;
    const std::string& path;
    bool locked;
    const std::map<int64_t, std::string>& names;
    wxTreeItemId& first;

    // Appends one level and calls itself for each folder. For a level with items 7 and 9 and a
    // folder holding 12, it adds 7, 9, the folder, then 12 below it, and sorts the inner level
    // before the outer one.
    void append(const wxTreeItemId& parent, const LibraryViewLevel& level)
    {
        for (const int64_t id : level.items) {
            LibraryItemData data;
            data.id = id;
            data.databasePath = path;
            const auto found = names.find(id);
            // An id the name table lacks still gets a node, with an empty label.
            const std::string label =
                found == names.end() ? std::string() : library_browser::decodeLibraryText(found->second);
            const wxTreeItemId node =
                tree.AppendItem(parent, labelText(label),
                                locked ? LibraryTreeControl::kLockedItemImage : LibraryTreeControl::kItemImage, -1,
                                new LibraryItemNodeData(data));
            // Keeps the first node added over the whole recursion, in view order and not in sorted
            // order. A folder is noted before its contents, and a valid id passed in by the caller
            // is left alone.
            if (!first.IsOk()) {
                first = node;
            }
        }
        for (const LibraryViewLevel& folder : level.folders) {
            const std::string label = library_browser::decodeLibraryText(folder.name);
            const wxTreeItemId node =
                tree.AppendItem(parent, labelText(label),
                                locked ? LibraryTreeControl::kLockedFolderImage : LibraryTreeControl::kFolderImage, -1,
                                new LibraryFolderData(path));
            if (!first.IsOk()) {
                first = node;
            }
            append(node, folder);
        }
        // Items were appended ahead of folders; this sort, through OnCompareItems, brings the
        // folders to the front.
        tree.SortChildren(parent);
    }
};

} // namespace

// Reduces the view to the wanted kinds. With types {3}, and objects 7 of kind 3 and 9 of kind 5, a
// level {7, 9} becomes {7}. Folders stay even when they end up empty, and a filter without types
// removes every item.
void LibraryTreeControl::applyTypeFilter(LibraryDatabase& database, LibraryView& view) const
{
    if (!mSearchCriteria.filterTypes) {
        return;
    }
    std::map<int64_t, int32_t> kinds;
    SQL::Query query(database.getConnection(), "SELECT LibraryObjectId, Type FROM LibraryObjects");
    // A null in the id column marks the end of the rows. An object with no kind is entered as -1,
    // so it passes only if -1 is among the wanted types.
    for (; !query.is_null(0); query.next_row()) {
        kinds[query.get_int64(0)] = query.is_null(1) ? -1 : query.get_int(1);
    }
    const std::vector<int32_t>& types = mSearchCriteria.types;
    std::function<void(LibraryViewLevel&)> keep = [&](LibraryViewLevel& level) {
        std::vector<int64_t> kept;
        for (const int64_t id : level.items) {
            const auto kind = kinds.find(id);
            // An id in the view without a row in the table is dropped too.
            if (kind != kinds.end() && std::find(types.begin(), types.end(), kind->second) != types.end()) {
                kept.push_back(id);
            }
        }
        level.items = std::move(kept);
        for (LibraryViewLevel& folder : level.folders) {
            keep(folder);
        }
    };
    // The levels are worked on as a separate value, so the view changes only when they are set
    // back.
    LibraryViewLevel top = getViewLevels(view);
    keep(top);
    setViewLevels(view, top);
}

void LibraryTreeControl::appendLibraryView(const wxTreeItemId& parent, const LibraryView& view,
                                           const std::string& path, wxTreeItemId& first)
{
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
    if (database == nullptr) {
        return;
    }
    std::unique_ptr<LibraryDatabaseTransaction> reading;
    if (libraryFileExists(path)) {
        // The reads below share one transaction; it is never committed.
        reading = std::make_unique<LibraryDatabaseTransaction>(*database);
    }
    const bool locked = !database->isWritable() || database->isLocked();
    const std::map<int64_t, std::string> names = database->getElementNames();
    // Nodes carry the path the database itself gives; reloadDatabase and buildLibraryView compare
    // that string with theirs to find a library's nodes.
    ViewAppender appender{*this, database->getPath(), locked, names, first};
    appender.append(parent, getViewLevels(view));
}

// An item adds only its id, so item labels are not part of a view; a folder adds its name and
// contents. A folder "Trees" holding items 7 and 9 becomes one entry in level.folders with items
// {7, 9}.
void LibraryTreeControl::buildViewNodes(const wxTreeItemId& node, LibraryViewLevel& level) const
{
    if (const LibraryItemNodeData* data = getItemData(node)) {
        if (ItemHasChildren(node)) {
            // An item is a leaf in a view; children below it would be lost without notice, so this
            // stops instead.
            throwExpressionFailed("!ItemHasChildren(item)", __FILE_NAME__, __LINE__);
        }
        level.items.push_back(data->item.id);
        return;
    }
    LibraryViewLevel folder;
    // Encoding undoes the decoding ViewAppender did for the label, so the name returns to its
    // stored form.
    folder.name = library_browser::encodeLibraryText(getLabel(node));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(node, cookie); child.IsOk(); child = GetNextChild(node, cookie)) {
        buildViewNodes(child, folder);
    }
    level.folders.push_back(std::move(folder));
}

// Reads the tree as it stands and writes nothing to the database. Items left out by the type
// filter are therefore missing from the result as well, and the order is the sorted one on screen.
std::unique_ptr<LibraryView> LibraryTreeControl::buildLibraryView(const std::string& path) const
{
    LibraryViewLevel top;
    for (const wxTreeItemId& category : mCategoryItems) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(category, cookie); child.IsOk();
             child = GetNextChild(category, cookie)) {
            const LibraryTreeData* data = getTreeData(child);
            // The path is tested on top-level nodes only; everything below a match is taken along.
            if (data != nullptr && data->getDatabasePath() == path) {
                buildViewNodes(child, top);
            }
        }
    }
    auto view = std::make_unique<LibraryView>();
    setViewLevels(*view, top);
    return view;
}

// Replaces a library's nodes by what its database now stores. Without the file the tree is left as
// it is.
void LibraryTreeControl::reloadDatabase(const std::string& path)
{
    if (!libraryFileExists(path)) {
        return;
    }
    // Puts the flag back on every way out, early returns and exceptions included. The old value is
    // copied here, so this must stand before the flag is cleared.
    struct KeepDeleteFlag {
        bool& flag;
        bool was;
        ~KeepDeleteFlag() { flag = was; }
    } keep{mDeleteFromDatabase, mDeleteFromDatabase};
    mDeleteFromDatabase = false;
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
    if (database == nullptr) {
        return;
    }
    const wxTreeItemId category = findCategory(database->getCategoryId());
    if (!category.IsOk()) {
        return;
    }
    // Moves the selection off the nodes about to go. Its handler also empties mSelectedItems and
    // the thumbnails, which could otherwise still refer to deleted nodes.
    SelectItem(category);
    // The nodes are gathered first because deleting one while walking its siblings would break the
    // walk.
    std::vector<wxTreeItemId> doomed;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(category, cookie); child.IsOk(); child = GetNextChild(category, cookie)) {
        const LibraryTreeData* data = getTreeData(child);
        if (data != nullptr && data->getDatabasePath() == path) {
            doomed.push_back(child);
        }
    }
    for (const wxTreeItemId& node : doomed) {
        Delete(node);
    }
    // The path must be forgotten first, or addDatabase would take it for loaded and return with
    // the nodes gone.
    mLoadedDatabases.erase(std::remove(mLoadedDatabases.begin(), mLoadedDatabases.end(), path),
                           mLoadedDatabases.end());
    addDatabase(path);
    Refresh();
}

// The reverse of labelText; a label that cannot be converted gives an empty string.
std::string LibraryTreeControl::getLabel(const wxTreeItemId& node) const
{
    const wxCharBuffer bytes = GetItemText(node).mb_str(wxConvISO8859_1);
    return std::string(bytes.data() == nullptr ? "" : bytes.data());
}

// A folder "Zinnia" comes before an item "apple", and among items "apple" comes before "Birch".
// Labels that differ only in case compare as equal.
int LibraryTreeControl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second)
{
    const bool firstItem = isItem(first);
    const bool secondItem = isItem(second);
    if (firstItem != secondItem) {
        return firstItem ? 1 : -1;
    }
    return GetItemText(first).CmpNoCase(GetItemText(second));
}

// Follows first children down until an item is met, so a folder can be shown by an item inside it.
// Null means the descent ended without one.
LibraryItemNodeData* LibraryTreeControl::getRepresentativeItem(const wxTreeItemId& node)
{
    wxTreeItemId current = node;
    while (current.IsOk()) {
        if (LibraryItemNodeData* data = getItemData(current)) {
            // The name comes from the starting node and is written into the item's own data: for a
            // folder "Trees" whose first item is "Oak", the data of "Oak" then carries the name
            // "Trees".
            data->item.name = getLabel(node);
            return data;
        }
        wxTreeItemIdValue cookie;
        current = GetFirstChild(current, cookie);
    }
    return nullptr;
}

// Builds the thumbnail list and mSelectedItems side by side, entry by entry, so that a thumbnail's
// index finds its node. A child without a representative is left out of both.
std::vector<LibraryItemData> LibraryTreeControl::collectThumbnailItems(const wxTreeItemId& node)
{
    std::vector<LibraryItemData> list;
    mSelectedItems.clear();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(node, cookie); child.IsOk(); child = GetNextChild(node, cookie)) {
        if (const LibraryItemNodeData* representative = getRepresentativeItem(child)) {
            list.push_back(representative->item);
            mSelectedItems.push_back(child);
        }
    }
    // An item has no children and stands for itself, which gives a list of one; an empty folder
    // leaves the list empty.
    if (list.empty()) {
        if (const LibraryItemNodeData* own = getItemData(node)) {
            list.push_back(own->item);
            mSelectedItems.push_back(node);
        }
    }
    return list;
}

void LibraryTreeControl::sendItemSelected(const LibraryItemData& data)
{
    if (mPanelOwner == nullptr) {
        throw VixException(kTreeSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    LibraryPanelEvent event(LibraryPanelEvent::SelectionChanged);
    event.id = data.id;
    event.databasePath = data.databasePath;
    event.SetEventObject(this);
    // The event is processed at once, so the panel has handled the selection when this returns.
    mPanelOwner->GetEventHandler()->ProcessEvent(event);
}

void LibraryTreeControl::onSelectionChanged(wxTreeEvent& event)
{
    // Skipped so that other handlers of the selection, outside this method, get the event too.
    event.Skip();
    const wxTreeItemId node = event.GetItem();
    if (!node.IsOk() || node == mRootItem || isCategory(node)) {
        if (mPanelOwner != nullptr) {
            mPanelOwner->clearCurrentElement();
        }
        mSelectedItems.clear();
        if (mSelectionControl != nullptr) {
            mSelectionControl->setItems({});
        }
        return;
    }
    const std::vector<LibraryItemData> list = collectThumbnailItems(node);
    if (mSelectionControl != nullptr) {
        mSelectionControl->setItems(list);
    }
    if (isItem(node)) {
        // Relies on items being leaves: collectThumbnailItems then returns just the item itself.
        if (list.size() != 1) {
            throwExpressionFailed("items.size() == 1", __FILE_NAME__, __LINE__);
        }
        sendItemSelected(list.front());
    } else if (mPanelOwner != nullptr) {
        // A folder shows thumbnails but is no element, so the one shown before is given up.
        mPanelOwner->clearCurrentElement();
    }
}

void LibraryTreeControl::onThumbnailSelected(wxThumbnailEvent& event)
{
    const int index = event.getIndex();
    if (!(index >= 0 && size_t(index) < mSelectedItems.size())) {
        throwExpressionFailed("index >= 0 && index < mSelectedItems.GetCount()", __FILE_NAME__, __LINE__);
    }
    // A copy is needed: selecting a folder below refills mSelectedItems, and a reference into it
    // would no longer hold.
    const wxTreeItemId node = mSelectedItems[size_t(index)];
    if (!node.IsOk()) {
        throwExpressionFailed("item.IsOk()", __FILE_NAME__, __LINE__);
    }
    if (const LibraryItemNodeData* data = getItemData(node)) {
        // The tree's selection stays on the folder, so its other thumbnails remain in view.
        sendItemSelected(data->item);
        return;
    }
    EnsureVisible(node);
    // Selecting the folder runs onSelectionChanged, which shows its contents in place of the
    // current thumbnails.
    SelectItem(node);
}

// A click on the item already selected changes no selection, so it is reported from here; this
// brings the item back after a thumbnail made another element current. The selection read here is
// still the one before the click, so a click on another node is left to onSelectionChanged.
void LibraryTreeControl::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const wxTreeItemId selected = GetSelection();
    if (!selected.IsOk() || !isItem(selected)) {
        return;
    }
    int flags = 0;
    if (HitTest(event.GetPosition(), flags) == selected && (flags & wxTREE_HITTEST_ONITEM) != 0) {
        sendItemSelected(getItemData(selected)->item);
    }
}

void LibraryTreeControl::onSetFocus(wxFocusEvent& event)
{
    // The tree's own keys (Delete, the letters with Control) reach it, not
    // the plan window's commands; a plan window puts its keys back when it
    // takes the focus again.
    if (gFrameWindow != nullptr) {
        gFrameWindow->setAcceleratorTable(AcceleratorTable());
    }
    event.Skip();
}

// SelectionChanged is ignored, as it is the kind the tree itself sends to the panel. ViewItem
// opens the tree's selection and does not use the id in the event.
void LibraryTreeControl::onPanelEvent(LibraryPanelEvent& event)
{
    switch (event.getKind()) {
    case LibraryPanelEvent::SelectItem: selectObject(event.id, event.databasePath); break;
    case LibraryPanelEvent::ItemAdded: onObjectAdded(event); break;
    case LibraryPanelEvent::ViewItem: openSelected(); break;
    default: break;
    }
}

// Searches depth first through the categories in their order and takes the first match; without
// one nothing changes. The path is compared as well as the id, since two databases can use the
// same id.
void LibraryTreeControl::selectObject(int64_t id, const std::string& path)
{
    if (mPanelOwner == nullptr) {
        throw VixException(kTreeSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& node) -> wxTreeItemId {
        if (!ItemHasChildren(node)) {
            const LibraryItemNodeData* data = getItemData(node);
            if (data != nullptr && data->item.id == id && data->item.databasePath == path) {
                return node;
            }
            return {};
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(node, cookie); child.IsOk(); child = GetNextChild(node, cookie)) {
            if (const wxTreeItemId found = find(child); found.IsOk()) {
                return found;
            }
        }
        return {};
    };
    for (const wxTreeItemId& category : mCategoryItems) {
        const wxTreeItemId target = find(category);
        if (!target.IsOk()) {
            continue;
        }
        {
            // The selection is handled once, later, from the queued event.
            wxEventBlocker blockTree(this, wxEVT_TREE_SEL_CHANGED);
            // The blockers end with this block, before the event below is queued.
            wxEventBlocker blockTreeChanging(this, wxEVT_TREE_SEL_CHANGING);
            EnsureVisible(target);
            SelectItem(target);
        }
        // Queued even when the target was selected already, so the item is reported again.
        // Thumbnails and current element follow only when the event is handled, not by the time
        // this method returns.
        wxTreeEvent changed(wxEVT_TREE_SEL_CHANGED, this, target);
        GetEventHandler()->AddPendingEvent(changed);
        return;
    }
}
