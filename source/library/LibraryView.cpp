#include "library/LibraryView.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "LibraryDatabaseTreeView.hxx"
#include "document/FileVersions.h"
#include "document/SHA1.h"
#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/TextEncoding.h"
#include "host/ValidatedXml.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/SQL.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"
#include "shell/AppServices.h"

namespace {

constexpr const char* kSchemaFileName = "LibraryDatabaseTreeView.xsd";
constexpr const char* kViewSource = "LibraryView";

int countEntries(const DirectoryType& directory)
{
    int count = static_cast<int>(directory.Item().size());
    for (const DirectoryType& child : directory.Directory()) {
        count += 1 + countEntries(child);
    }
    return count;
}

void collectItemIds(const DirectoryType::Item_sequence& items, const DirectoryType::Directory_sequence& directories,
                    std::vector<int64_t>& ids)
{
    for (const ItemType& item : items) {
        ids.push_back(item.Id());
    }
    for (const DirectoryType& directory : directories) {
        collectItemIds(directory.Item(), directory.Directory(), ids);
    }
}

} // namespace

LibraryView::LibraryView()
    : mTreeView(std::make_unique<TreeViewType>(
          ProductType(makeAppName(false), getAppVersionText(), static_cast<int>(kVersionNewest))))
{
}

LibraryView::LibraryView(const LibraryView& other) : mTreeView(std::make_unique<TreeViewType>(*other.mTreeView)) {}

LibraryView& LibraryView::operator=(const LibraryView& other)
{
    if (this != &other) {
        mTreeView = std::make_unique<TreeViewType>(*other.mTreeView);
    }
    return *this;
}

LibraryView::~LibraryView() = default;

const TreeViewType& LibraryView::getTreeView() const
{
    return *mTreeView;
}

TreeViewType& LibraryView::getTreeView()
{
    return *mTreeView;
}

std::string LibraryView::getSchemaPath()
{
    const std::string path = getProgramFolder() + kSchemaFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        throwExpressionFailed("bfs::exists(schemaPath)", kViewSource, __LINE__);
    }
    return path;
}

std::string LibraryView::toXml() const
{
    checkNotNull(mTreeView.get(), "mTreeView.get()", __FILE_NAME__, __LINE__);
    xml_schema::namespace_infomap map;
    map[""].name = "";
    map[""].schema = kSchemaFileName;
    std::ostringstream out;
    serializeTreeView(out, *mTreeView, map, "UTF-8", 0);
    return out.str();
}

void LibraryView::fromXml(const std::string& xml)
{
    validated_xml::XercesSession session;
    std::unique_ptr<TreeViewType> tree;
    {
        const auto document = validated_xml::parseValidatedText(xml, "library view", getSchemaPath(),
                                                                "the library view schema");
        try {
            tree = parseTreeView(*document, xml_schema::flags::dont_initialize | xml_schema::flags::dont_validate);
        } catch (const validated_xml::ParsingFailure&) {
            throw;
        }
    }
    mTreeView = std::move(tree);
}

std::string LibraryView::makeDatabaseId(const std::string& path)
{
    return sha1Uuid(path);
}

void LibraryView::setDatabase(const std::string& path)
{
    const std::string native = std::filesystem::path(path).native();
    mTreeView->Database().clear();
    mTreeView->Database().push_back(DatabaseType(makeDatabaseId(native), native));
}

bool LibraryView::hasDatabase() const
{
    return !mTreeView->Database().empty();
}

std::string LibraryView::getDatabasePath() const
{
    if (mTreeView->Database().empty()) {
        throwExpressionFailed("!getDatabases().empty()", kViewSource, __LINE__);
    }
    return mTreeView->Database().front().Source();
}

void LibraryView::applyChange(const LibraryView& source, const std::string& folderPath)
{
    std::vector<std::string> path(1);
    for (const char ch : folderPath) {
        if (ch == '/') {
            path.emplace_back();
        } else {
            path.back() += ch;
        }
    }
    std::erase_if(path, [](const std::string& name) { return name.empty(); });
    mergeAt(source, path);
}

namespace {

DirectoryType* findViewFolder(DirectoryType::Directory_sequence& folders, const std::string& name)
{
    for (DirectoryType& folder : folders) {
        if (folder.Name() == name) {
            return &folder;
        }
    }
    return nullptr;
}

DirectoryType& findOrAppendFolder(DirectoryType::Directory_sequence& folders, const std::string& name)
{
    if (DirectoryType* found = findViewFolder(folders, name)) {
        return *found;
    }
    folders.push_back(DirectoryType(name));
    return folders.back();
}

int countItems(const DirectoryType::Item_sequence& items, const DirectoryType::Directory_sequence& folders)
{
    int count = static_cast<int>(items.size());
    for (const DirectoryType& folder : folders) {
        count += countItems(folder.Item(), folder.Directory());
    }
    return count;
}

// Removes the items the predicate picks at this level and below, then the
// folders left without folders and items.
template <typename Drop>
void pruneLevel(DirectoryType::Item_sequence& items, DirectoryType::Directory_sequence& folders, const Drop& drop)
{
    for (auto item = items.begin(); item != items.end();) {
        item = drop(item->Id()) ? items.erase(item) : std::next(item);
    }
    for (DirectoryType& folder : folders) {
        pruneLevel(folder.Item(), folder.Directory(), drop);
    }
    for (auto folder = folders.begin(); folder != folders.end();) {
        folder = folder->Directory().empty() && folder->Item().empty() ? folders.erase(folder) : std::next(folder);
    }
}

} // namespace

int LibraryView::getItemCount() const
{
    checkNotNull(mTreeView.get(), "mTreeView.get() != NULL", kViewSource, __LINE__);
    return countItems(mTreeView->Item(), mTreeView->Directory());
}

DirectoryType* LibraryView::ensurePath(const std::vector<std::string>& path)
{
    DirectoryType* folder = nullptr;
    for (const std::string& name : path) {
        folder = &findOrAppendFolder(folder == nullptr ? mTreeView->Directory() : folder->Directory(), name);
    }
    return folder;
}

void LibraryView::addItemAtPath(int64_t id, const std::vector<std::string>& path)
{
    std::vector<std::string> names;
    names.reserve(path.size());
    for (const std::string& name : path) {
        names.push_back(convertToUtf8(name));
    }
    DirectoryType* folder = ensurePath(names);
    DirectoryType::Item_sequence& items = folder == nullptr ? mTreeView->Item() : folder->Item();
    for (const ItemType& item : items) {
        if (item.Id() == id) {
            return;
        }
    }
    items.push_back(ItemType(id));
}

void LibraryView::mergeAt(const LibraryView& other, const std::vector<std::string>& path)
{
    // Copies first: the other view may be this one.
    const TreeViewType::Directory_sequence folders = other.mTreeView->Directory();
    const TreeViewType::Item_sequence items = other.mTreeView->Item();
    std::vector<std::string> names;
    for (const std::string& name : path) {
        names.push_back(convertToUtf8(name));
    }
    DirectoryType* target = ensurePath(names);
    DirectoryType::Directory_sequence& targetFolders = target == nullptr ? mTreeView->Directory() : target->Directory();
    DirectoryType::Item_sequence& targetItems = target == nullptr ? mTreeView->Item() : target->Item();
    targetFolders.insert(targetFolders.end(), folders.begin(), folders.end());
    targetItems.insert(targetItems.end(), items.begin(), items.end());
}

void LibraryView::removeItem(int64_t id)
{
    checkNotNull(mTreeView.get(), "mTreeView.get()", kViewSource, __LINE__);
    pruneLevel(mTreeView->Item(), mTreeView->Directory(), [id](int64_t itemId) { return itemId == id; });
}

void LibraryView::restrictTo(const LibrarySearchCriteria& criteria)
{
    const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
    if (query.empty()) {
        return;
    }
    const std::string databasePath = getDatabasePath();
    std::error_code ec;
    if (!std::filesystem::exists(databasePath, ec)) {
        throwExpressionFailed("bfs::exists(databasePath)", kViewSource, __LINE__);
    }
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(databasePath);
    checkNotNull(database, "database", kViewSource, __LINE__);
    std::set<int64_t> found;
    SQL::Query rows(database->getConnection(), query.text, query.values);
    for (; rows.has_row() && !rows.is_null(0); rows.next_row()) {
        found.insert(rows.get_int64(0));
    }
    pruneLevel(mTreeView->Item(), mTreeView->Directory(), [&found](int64_t id) { return found.count(id) == 0; });
}

int LibraryView::getEntryCount() const
{
    int count = static_cast<int>(mTreeView->Item().size());
    for (const DirectoryType& directory : mTreeView->Directory()) {
        count += 1 + countEntries(directory);
    }
    return count;
}

void LibraryView::addItem(int64_t id, const std::vector<std::string>& folders)
{
    if (folders.empty()) {
        mTreeView->Item().push_back(ItemType(id));
        return;
    }
    TreeViewType::Directory_sequence* level = &mTreeView->Directory();
    DirectoryType* current = nullptr;
    for (const std::string& name : folders) {
        current = nullptr;
        for (DirectoryType& directory : *level) {
            if (directory.Name() == name) {
                current = &directory;
                break;
            }
        }
        if (current == nullptr) {
            level->push_back(DirectoryType(name));
            current = &level->back();
        }
        level = &current->Directory();
    }
    current->Item().push_back(ItemType(id));
}

std::vector<int64_t> LibraryView::getItemIds() const
{
    std::vector<int64_t> ids;
    collectItemIds(mTreeView->Item(), mTreeView->Directory(), ids);
    return ids;
}

namespace {

void visitLevel(DirectoryType::Item_sequence& items, DirectoryType::Directory_sequence& directories,
                const std::function<void(int64_t&)>& visit)
{
    for (ItemType& item : items) {
        int64_t id = item.Id();
        visit(id);
        item.Id(id);
    }
    for (DirectoryType& directory : directories) {
        visitLevel(directory.Item(), directory.Directory(), visit);
    }
}

} // namespace

void LibraryView::visitItemIds(const std::function<void(int64_t& id)>& visit)
{
    checkNotNull(mTreeView.get(), "mTreeView.get() != NULL", __FILE_NAME__, __LINE__);
    visitLevel(mTreeView->Item(), mTreeView->Directory(), visit);
}

namespace {

int removeFromLevel(DirectoryType::Item_sequence& items, DirectoryType::Directory_sequence& directories,
                    const std::function<bool(int64_t)>& drop)
{
    int removed = 0;
    for (auto item = items.begin(); item != items.end();) {
        if (drop(item->Id())) {
            item = items.erase(item);
            ++removed;
        } else {
            ++item;
        }
    }
    for (DirectoryType& directory : directories) {
        removed += removeFromLevel(directory.Item(), directory.Directory(), drop);
    }
    return removed;
}

} // namespace

int LibraryView::removeItems(const std::function<bool(int64_t id)>& drop)
{
    checkNotNull(mTreeView.get(), "mTreeView.get() != NULL", __FILE_NAME__, __LINE__);
    return removeFromLevel(mTreeView->Item(), mTreeView->Directory(), drop);
}

namespace {

void readLevel(const DirectoryType::Item_sequence& items, const DirectoryType::Directory_sequence& directories,
               LibraryViewLevel& level)
{
    for (const ItemType& item : items) {
        level.items.push_back(item.Id());
    }
    for (const DirectoryType& directory : directories) {
        LibraryViewLevel folder;
        folder.name = directory.Name();
        readLevel(directory.Item(), directory.Directory(), folder);
        level.folders.push_back(std::move(folder));
    }
}

void writeLevel(const LibraryViewLevel& level, DirectoryType::Item_sequence& items,
                DirectoryType::Directory_sequence& directories)
{
    items.clear();
    directories.clear();
    for (const int64_t id : level.items) {
        items.push_back(ItemType(id));
    }
    for (const LibraryViewLevel& folder : level.folders) {
        directories.push_back(DirectoryType(folder.name));
        writeLevel(folder, directories.back().Item(), directories.back().Directory());
    }
}

} // namespace

LibraryViewLevel getViewLevels(const LibraryView& view)
{
    LibraryViewLevel top;
    readLevel(view.getTreeView().Item(), view.getTreeView().Directory(), top);
    return top;
}

void setViewLevels(LibraryView& view, const LibraryViewLevel& top)
{
    writeLevel(top, view.getTreeView().Item(), view.getTreeView().Directory());
}

std::string makeNewLibraryViewText()
{
    return LibraryView().toXml();
}
