// The open library databases: the fixed libraries of the user, the scanned
// library folders, lookups over every open database, and the threads that
// read each database once in the background at start-up.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "shape/ManufacturerTable.h"
#include "shell/AppPaths.h"
#include "shell/fileString.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseManagerSource = "LibraryDatabaseManager.cpp";
constexpr const char* kLibraryExtension = ".brolt";
constexpr long long kEmptyKeywordPathError = 314004282;

std::unique_ptr<LibraryDatabaseManager> gDatabaseManager;

// Clears a file's read-only state; whether that worked shows when the file is
// written.
void makeFileWritable(const std::string& path)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    }
}

// Whether the file may be written: its mode grants writing (which the system
// would overlook for a privileged user) and the system allows it.
bool mayWriteFile(const std::string& path)
{
    std::error_code ec;
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto status = fs::status(path, ec);
    return !ec && (status.permissions() & writeBits) != fs::perms::none && ::access(path.c_str(), W_OK) == 0;
}

// One background read of a database: its own connection runs one search
// query and keeps nothing, so the pages a search reads are in memory when
// the user first searches.
class IndexLoader {
public:
    IndexLoader(LibraryQuery query, const std::string& path) : mQuery(std::move(query))
    {
        try {
            mConnection = SQL::Connection::createConnection(fs::path(path).native());
        } catch (const SQL::Exception&) {
            // No connection: the loader's thread ends at once.
        }
    }

    void run() const noexcept
    {
        if (!mConnection || mQuery.empty()) {
            return;
        }
        try {
            SQL::Query query(mConnection, mQuery.text, mQuery.values);
        } catch (...) {
            // A loader that cannot read changes nothing; the user's own
            // search reports what is wrong.
        }
    }

private:
    LibraryQuery mQuery;
    SQL::ConnectionPtr mConnection;
};

} // namespace

bool LibraryPathLess::operator()(const std::string& a, const std::string& b) const
{
    return fs::path(a).compare(fs::path(b)) < 0;
}

LibraryDatabaseManager& LibraryDatabaseManager::getInstance()
{
    if (!gDatabaseManager) {
        // Built aside: a construction that fails leaves no manager, and the
        // next call starts again.
        std::unique_ptr<LibraryDatabaseManager> manager(new LibraryDatabaseManager());
        manager->construct();
        gDatabaseManager = std::move(manager);
    }
    return *gDatabaseManager;
}

bool LibraryDatabaseManager::exists()
{
    return gDatabaseManager != nullptr;
}

void LibraryDatabaseManager::terminate()
{
    gDatabaseManager.reset();
}

LibraryDatabaseManager::~LibraryDatabaseManager() = default;

void LibraryDatabaseManager::construct()
{
    openUserLibrary();
    openImportLibrary();
    openExportLibrary();
    scanFolder(getLibraryFolder());
    scanFolder(getCoreLibrariesFolder());
    const std::string manufacturers = getManufacturerLibrariesFolder();
    std::error_code ec;
    if (!fs::exists(manufacturers, ec)) {
        fs::create_directory(manufacturers);
    }
    scanFolder(manufacturers);
    startIndexLoaders();
}

void LibraryDatabaseManager::scanFolder(const std::string& folder)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_directory(entryError)) {
            continue;
        }
        const fs::path& entry = it->path();
        if (entry.extension().string() != kLibraryExtension) {
            continue;
        }
        const std::string path = entry.string();
        if (isOpen(path)) {
            continue;
        }
        // One damaged file neither stops start-up nor hides the libraries
        // after it: it is reported, left as it is, and skipped.
        openExistingLibrary(path);
    }
}

LibraryDatabase* LibraryDatabaseManager::openExistingLibrary(const std::string& path)
{
    try {
        LibraryDatabasePtr database = openLibraryDatabase(path);
        const std::string damage = findLibraryDamage(*database);
        if (!damage.empty()) {
            reportLibraryDatabaseError("Damaged Library File: " + path + "/n" + damage);
            return nullptr;
        }
        database->getConnection()->set_synchronous_flag(0);
        LibraryDatabase* held = database.get();
        mDatabases.emplace(path, std::move(database));
        return held;
    } catch (const VixException&) {
        // The database reported the file it could not open.
    } catch (const std::exception& failure) {
        reportLibraryDatabaseError("Damaged Library File: " + path + "/n" + failure.what());
    }
    return nullptr;
}

void LibraryDatabaseManager::startIndexLoaders()
{
    LibrarySearchCriteria criteria;
    criteria.words.push_back("ABC");
    const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
    for (const auto& [path, database] : mDatabases) {
        IndexLoader loader(query, path);
        std::thread([loader] { loader.run(); }).detach();
        mLoaderPaths.push_back(path);
    }
}

LibraryDatabase* LibraryDatabaseManager::getDatabase(const std::string& path)
{
    const auto found = mDatabases.find(path);
    if (found == mDatabases.end()) {
        return openDatabase(path);
    }
    if (!found->second) {
        throw VixException(kDatabaseManagerSource, __LINE__, kVixNullPointer, "database");
    }
    return found->second.get();
}

LibraryDatabase* LibraryDatabaseManager::openDatabase(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::exists(parent, ec)) {
        if (!fs::create_directory(parent, ec) && ec) {
            throw fs::filesystem_error("create_directory", parent, ec);
        }
    }
    LibraryDatabasePtr database = openLibraryDatabase(path);
    if (!database) {
        throw VixException(kDatabaseManagerSource, __LINE__, kVixNullPointer, "database");
    }
    database->getConnection()->set_synchronous_flag(0);
    LibraryDatabase* held = database.get();
    mDatabases.emplace(path, std::move(database));
    return held;
}

bool LibraryDatabaseManager::isOpen(const std::string& path) const
{
    return mDatabases.count(path) != 0;
}

size_t LibraryDatabaseManager::closeDatabase(const std::string& path)
{
    return mDatabases.erase(path);
}

void LibraryDatabaseManager::removeDatabase(const std::string& path)
{
    if (path.empty()) {
        return;
    }
    closeDatabase(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return;
    }
    const bool removed = fs::remove(path, ec);
    if (ec) {
        throw fs::filesystem_error("remove", path, ec);
    }
    if (!removed) {
        throw std::runtime_error("Unable to delete file");
    }
}

std::vector<std::string> LibraryDatabaseManager::getOpenPaths() const
{
    std::vector<std::string> paths;
    for (const auto& entry : mDatabases) {
        paths.push_back(entry.first);
    }
    return paths;
}

std::shared_ptr<LibraryDatabase> LibraryDatabaseManager::getShared(const std::string& path) const
{
    const auto found = mDatabases.find(path);
    return found == mDatabases.end() ? nullptr : found->second;
}

LibraryDatabase* LibraryDatabaseManager::openFixedLibrary(const std::string& path, int category)
{
    makeFileWritable(path);
    std::error_code ec;
    // A file of the user's that cannot be read as a library is kept for the
    // user to look at or replace; the program goes on without it.
    LibraryDatabase* database =
        isOpen(path) || !fs::exists(path, ec) ? getDatabase(path) : openExistingLibrary(path);
    if (database == nullptr) {
        return nullptr;
    }
    // Written at every start, so that a replaced file takes its place back.
    database->setCategoryId(category);
    return database;
}

LibraryDatabase* LibraryDatabaseManager::openUserLibrary()
{
    return openFixedLibrary(getUserLibraryPath(), UserCategory);
}

LibraryDatabase* LibraryDatabaseManager::openImportLibrary()
{
    return openFixedLibrary(getImportLibraryPath(), ImportCategory);
}

LibraryDatabase* LibraryDatabaseManager::openExportLibrary()
{
    return openFixedLibrary(getExportLibraryPath(), ExportCategory);
}

LibraryDatabase* LibraryDatabaseManager::resetImportLibrary()
{
    removeDatabase(getImportLibraryPath());
    return openImportLibrary();
}

void LibraryDatabaseManager::resetExportLibrary()
{
    removeDatabase(getExportLibraryPath());
    openExportLibrary();
}

void LibraryDatabaseManager::makeWritable(const std::string& path)
{
    if (path.empty() || !fileString(path).exists() || mayWriteFile(path)) {
        return;
    }
    closeDatabase(path);
    makeFileWritable(path);
    getDatabase(path);
}

void LibraryDatabaseManager::removeIfEmpty(const std::string& path)
{
    if (getDatabase(path)->isEmpty()) {
        removeDatabase(path);
    }
}

std::string LibraryDatabaseManager::getUserLibraryPath()
{
    return getDatabaseLibrariesFolder() + "User_Library" + kLibraryExtension;
}

std::string LibraryDatabaseManager::getImportLibraryPath()
{
    return getDatabaseLibrariesFolder() + "Import" + kLibraryExtension;
}

std::string LibraryDatabaseManager::getExportLibraryPath()
{
    return getDatabaseLibrariesFolder() + "Export" + kLibraryExtension;
}

std::string LibraryDatabaseManager::getFolderForCategory(int category)
{
    switch (category) {
    case UserCategory:
        return getLibraryFolder();
    case CoreCategory:
        return getCoreLibrariesFolder();
    case ManufacturerCategory:
        return getManufacturerLibrariesFolder();
    default:
        return getDatabaseLibrariesFolder();
    }
}

bool LibraryDatabaseManager::isInSharedLibraryFolder(const std::string& path)
{
    const std::string folder = fileString(path).getFolder();
    return folder == getCoreLibrariesFolder() || folder == getManufacturerLibrariesFolder() ||
           folder == getLibraryFolder();
}

std::optional<std::string> LibraryDatabaseManager::findByFileName(const std::string& path) const
{
    const std::string name = fs::path(path).filename().string();
    for (const auto& entry : mDatabases) {
        if (fs::path(entry.first).filename().string() == name) {
            return entry.first;
        }
    }
    return std::nullopt;
}

std::map<int32_t, std::string> LibraryDatabaseManager::getManufacturers() const
{
    std::set<int> ids;
    for (const auto& entry : mDatabases) {
        entry.second->getManufacturerIds(ids);
    }
    std::map<int32_t, std::string> names;
    const ManufacturerTable& table = ManufacturerTable::instance();
    for (const int id : ids) {
        if (table.contains(id)) {
            names[id] = table.getRecord(id).name;
        }
    }
    return names;
}

void LibraryDatabaseManager::search(const LibrarySearchCriteria& criteria, std::vector<ElementQueryRow>& rows)
{
    if (!mLastSearchQuery || !(criteria == mLastSearchCriteria)) {
        mLastSearchQuery = std::make_shared<const LibraryQuery>(LibraryQueryBuilder(criteria).buildSearchQuery());
        mLastSearchCriteria = criteria;
    }
    const std::shared_ptr<const LibraryQuery> built = mLastSearchQuery;
    const LibraryQuery& query = *built;
    if (query.empty()) {
        return;
    }
    for (const auto& entry : mDatabases) {
        entry.second->runElementQuery(query, rows);
        if (!criteria.searchViews) {
            continue;
        }
        // As with the query, a library that cannot answer is reported and
        // the others are still searched.
        try {
            if (const std::unique_ptr<LibraryView> view = entry.second->loadLibraryView(1)) {
                view->searchFolders(criteria, rows, *entry.second);
            }
        } catch (const std::exception& failure) {
            reportLibraryDatabaseError(failure.what());
        }
    }
}

void LibraryDatabaseManager::plantSearch(const plantObject& plant, std::vector<PlantQueryRow>& rows)
{
    const LibraryQuery query = LibraryQueryBuilder(plant).buildPlantQuery();
    for (const auto& entry : mDatabases) {
        entry.second->runPlantQuery(query, rows);
    }
}

LibraryObjectReference LibraryDatabaseManager::findByKeywordPath(const std::string& path,
                                                                 std::optional<int32_t> typeMask)
{
    if (path.empty()) {
        reportInternalError(kDatabaseManagerSource, __LINE__, kEmptyKeywordPathError);
        return {};
    }
    LibrarySearchCriteria criteria =
        typeMask ? LibrarySearchCriteria::fromTypeMask(static_cast<uint32_t>(*typeMask), 1) : LibrarySearchCriteria();
    criteria.words = splitKeywordPath(path);
    const LibraryQuery query = LibraryQueryBuilder(criteria).buildKeywordPathQuery();
    if (query.empty()) {
        return {};
    }
    for (const auto& entry : mDatabases) {
        std::vector<ElementQueryRow> rows;
        entry.second->runElementQuery(query, rows);
        if (!rows.empty()) {
            return {rows.front().id, entry.first};
        }
    }
    return {};
}

namespace {

// The id of the first item of the folder path below the level whose
// element is named so; none when a folder is missing.
std::optional<int64_t> findItemBelow(const LibraryViewLevel& level, const std::vector<std::string>& folders,
                                     size_t next, const std::string& name, LibraryDatabase& database)
{
    if (next == folders.size()) {
        for (const int64_t id : level.items) {
            if (database.getElementName(id) == name) {
                return id;
            }
        }
        return std::nullopt;
    }
    for (const LibraryViewLevel& folder : level.folders) {
        if (folder.name == folders[next]) {
            if (const auto found = findItemBelow(folder, folders, next + 1, name, database)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace

LibraryObjectReference LibraryDatabaseManager::findByPath(const std::string& path)
{
    const size_t colon = path.find(':');
    const std::string library = colon == std::string::npos ? std::string() : path.substr(0, colon);
    std::vector<std::string> folders;
    for (std::string& word : splitKeywordPath(colon == std::string::npos ? path : path.substr(colon + 1))) {
        if (!word.empty()) {
            folders.push_back(std::move(word));
        }
    }
    if (folders.empty()) {
        return {};
    }
    const std::string name = folders.back();
    folders.pop_back();
    for (const auto& entry : mDatabases) {
        try {
            const std::unique_ptr<LibraryView> view = entry.second->loadLibraryView(1);
            if (view == nullptr) {
                continue;
            }
            const LibraryViewLevel top = getViewLevels(*view);
            std::optional<int64_t> found;
            if (library.empty()) {
                found = findItemBelow(top, folders, 0, name, *entry.second);
            }
            for (size_t i = 0; !found && i < top.folders.size(); ++i) {
                if (library.empty() || top.folders[i].name == library) {
                    found = findItemBelow(top.folders[i], folders, 0, name, *entry.second);
                }
            }
            if (found) {
                return {found, entry.first};
            }
        } catch (const std::exception& failure) {
            reportLibraryDatabaseError(failure.what());
        }
    }
    return {};
}

ScopedLibraryOpen::ScopedLibraryOpen(const std::string& path)
    : mPath(path), mWasOpen(LibraryDatabaseManager::getInstance().isOpen(path))
{
}

ScopedLibraryOpen::~ScopedLibraryOpen()
{
    if (!mWasOpen) {
        LibraryDatabaseManager::getInstance().closeDatabase(mPath);
    }
}
