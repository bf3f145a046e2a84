// The library views a database keeps, and the search queries it runs.
#include <algorithm>
#include <exception>

#include "error/VixException.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/LibraryView.h"
#include "library/LibMgr.h"
#include "shell/BuildProgress.h"
#include "images/imageFiles.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kLibraryViewsSource = "LibraryDatabaseViews.cpp";

std::string viewSelect(int64_t viewId)
{
    return "SELECT LibraryView FROM LibraryViews WHERE LibraryViewId = " + std::to_string(viewId);
}

// Runs the query, handing each row to the visitor until a row's id is NULL.
// A failure is reported; the rows handed on so far stay.
template <typename Visitor>
void runLibraryQuery(const SQL::ConnectionPtr& connection, const LibraryQuery& query, Visitor&& visit)
{
    try {
        // Searches are asked again and again with other words: their
        // statements stay compiled.
        SQL::Query rows(connection, query.text, query.values, SQL::Query::Kept{});
        for (; rows.has_row() && !rows.is_null(0); rows.next_row()) {
            visit(rows);
        }
    } catch (const std::exception& failure) {
        reportLibraryDatabaseError(failure.what());
    }
}

} // namespace

std::unique_ptr<LibraryView> LibraryDatabase::loadLibraryView(int64_t viewId)
{
    const auto cached = mViewCache.find(viewId);
    if (cached != mViewCache.end()) {
        return std::make_unique<LibraryView>(*cached->second);
    }
    try {
        SQL::Query query(getConnection(), viewSelect(viewId));
        if (query.is_null(0)) {
            return nullptr;
        }
        auto view = std::make_unique<LibraryView>();
        view->fromXml(unquoteStoredText(query.get_string(0)));
        view->setDatabase(getPath());
        mViewCache[viewId] = std::make_unique<LibraryView>(*view);
        return view;
    } catch (const std::exception& failure) {
        mViewCache.erase(viewId);
        reportLibraryDatabaseError(failure.what());
    } catch (...) {
        mViewCache.erase(viewId);
    }
    return nullptr;
}

void LibraryDatabase::storeLibraryView(int64_t viewId, std::unique_ptr<LibraryView> view)
{
    if (!view) {
        mViewCache.erase(viewId);
        return;
    }
    const SQL::ConnectionPtr& connection = getConnection();
    {
        SQL::Query existing(connection, viewSelect(viewId));
        if (existing.is_null(0)) {
            mViewCache.erase(viewId);
            return;
        }
    }
    view->setDatabase(getPath());
    SQL::Prep_Statement update(connection, "UPDATE LibraryViews SET LibraryView = ? WHERE LibraryViewId = ?");
    update % SQL::query_string_quote(view->toXml()) % viewId;
    update.execute();
    mViewCache[viewId] = std::move(view);
}

void LibraryDatabase::modifyLibraryView(const LibraryView& change, const std::string& folderPath)
{
    std::unique_ptr<LibraryView> existingView = loadLibraryView(1);
    if (!existingView) {
        throw VixException(kLibraryViewsSource, __LINE__, kVixNullPointer, "existingView.get()");
    }
    existingView->applyChange(change, folderPath);
    storeLibraryView(1, std::move(existingView));
}

void LibraryDatabase::dropViewCache()
{
    mViewCache.clear();
}

bool LibraryDatabase::isEmpty()
{
    {
        SQL::Query any(getConnection(), "SELECT 1 FROM LibraryObjects");
        if (any.has_row()) {
            return false;
        }
    }
    const std::unique_ptr<LibraryView> view = loadLibraryView(1);
    return !view || view->getEntryCount() == 0;
}

namespace {

// The rows a search finds through a library's index (the query's indexed
// form), appended to found; throws as the query fails.
void readIndexedRows(const SQL::ConnectionPtr& connection, const LibraryQuery& indexedQuery, const std::string& path,
                     std::vector<ElementQueryRow>& found)
{
    SQL::Query indexed(connection, indexedQuery.text, indexedQuery.values, SQL::Query::Kept{});
    for (; indexed.has_row() && !indexed.is_null(0); indexed.next_row()) {
        found.push_back({indexed.get_string(1), path, indexed.get_int64(0)});
    }
}

} // namespace

void LibraryDatabase::runElementQuery(const LibraryQuery& query, std::vector<ElementQueryRow>& rows)
{
    if (query.empty()) {
        return;
    }
    if (query.indexed && mSearchIndexCompared && !mSearchIndexUnusable && !getConnection()->in_transaction()) {
        // The index known sound: its questions in one read transaction, so
        // that the file is locked and its header read once, not once for
        // each. A file without elements has nothing to find (its index is
        // known to hold its elements, no more): at the data version where it
        // was last seen so, it is not asked. Whatever goes wrong is met again
        // below, outside the transaction.
        std::vector<ElementQueryRow> found;
        bool answered = false;
        try {
            SQL::ReadTransaction reading(getConnection());
            if (hasSearchIndex()) {
                if (!holdsNoElement()) {
                    readIndexedRows(getConnection(), *query.indexed, getPath(), found);
                }
                answered = true;
            }
            reading.commit();
        } catch (const SQL::Exception&) {
            answered = false;
        }
        if (answered) {
            rows.insert(rows.end(), found.begin(), found.end());
            return;
        }
    }
    // A file without its index (an older one) gains it at its first search
    // that can use it, when it may be written: not at opening, where a file
    // is still to be checked for damage before it is kept.
    bool throughIndex = query.indexed && !mSearchIndexUnusable && hasSearchIndex();
    if (query.indexed && !mSearchIndexUnusable && !throughIndex) {
        makeSearchIndexIfMissing();
        throughIndex = hasSearchIndex();
    }
    if (throughIndex && !mSearchIndexCompared) {
        throughIndex = searchIndexMatchesElements();
    }
    if (throughIndex) {
        std::vector<ElementQueryRow> found;
        try {
            readIndexedRows(getConnection(), *query.indexed, getPath(), found);
            rows.insert(rows.end(), found.begin(), found.end());
            return;
        } catch (const SQL::Exception& failure) {
            // The tables answer in its place, whatever stopped the index.
            if (isSearchIndexDamage(failure)) {
                mendDamagedSearchIndex();
            }
        }
    }
    runLibraryQuery(getConnection(), query, [&](const SQL::Query& row) {
        rows.push_back({row.get_string(1), getPath(), row.get_int64(0)});
    });
}

bool LibraryDatabase::holdsNoElement()
{
    const uint32_t version = getConnection()->data_version();
    if (mElementsSeenAt != version) {
        SQL::Query any(getConnection(), "SELECT EXISTS (SELECT 1 FROM LibraryObjects);", {}, SQL::Query::Kept{});
        mHoldsNoElement = any.get_int64(0) == 0;
        mElementsSeenAt = version;
    }
    return mHoldsNoElement;
}

void LibraryDatabase::runPlantQuery(const LibraryQuery& query, std::vector<PlantQueryRow>& rows)
{
    if (query.empty()) {
        return;
    }
    if (getConnection()->get_user_version() <= kLibrarySchemaPlantNames) {
        // The plant view reads the current plant table.
        upgradeLibrarySchema();
    }
    runLibraryQuery(getConnection(), query, [&](const SQL::Query& row) {
        rows.push_back({row.get_string(1), row.get_string(2), getPath(), row.get_int64(0)});
    });
}

std::string findLibraryDamage(LibraryDatabase& database)
{
    const SQL::ConnectionPtr& connection = database.getConnection();
    {
        SQL::Query check(connection, "PRAGMA quick_check(1);");
        const std::string verdict = check.has_row() ? check.get_string(0) : std::string("no answer");
        if (verdict != "ok") {
            return verdict;
        }
    }
    static const char* const kTables[] = {"LibraryObjects", "Keywords",      "Keywords4LibraryObjects",
                                          "Copyrights",     "LibrarySymbolData", "PlantData",
                                          "ProductFilter",  "Styles",        "Styles4LibraryObjects",
                                          "LibraryViews",   "GlobalData"};
    // An older layout gains its later tables when it is upgraded; it must at
    // least hold its elements.
    const bool current = connection->get_user_version() >= kLibrarySchemaCurrent;
    for (const char* table : kTables) {
        if (!connection->table_exists(table)) {
            return std::string("no such table: ") + table;
        }
        if (!current) {
            break;
        }
    }
    return {};
}


std::vector<std::string> LibraryDatabase::collectExternalFiles(BuildProgress* progress)
{
    if (progress != nullptr) {
        progress->setMessage(loadResourceString(2385));
    }
    std::vector<std::string> files;
    const std::vector<int64_t> ids = getElementIds();
    const int64_t count = static_cast<int64_t>(ids.size());
    for (int64_t i = 0; i < count; ++i) {
        const std::shared_ptr<libObjectElement> element = loadLibraryElement(ids[static_cast<size_t>(i)]);
        if (!element || !element->getObject()) {
            continue;
        }
        if (progress != nullptr) {
            const int32_t percent = static_cast<int32_t>((50 * i + 50) / count);
            progress->setStatusText(element->getName());
            progress->setBothProgress(percent, 2 * percent);
        }
        std::vector<std::string> names;
        element->getObject()->getMaterialImageFiles(names);
        for (const std::string& name : names) {
            files.push_back(locateTextureFile(name));
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}
