// The full-text index of a library's element names and keywords: an FTS5
// table with the trigram tokenizer beside the library's own tables, kept in
// step with them by triggers, so that every writer of the file keeps it right.
// A search uses it only to narrow the candidates: the names and keywords it
// stores are compared with the same LIKE patterns as the plain search, so both
// find the same rows.
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"

#include <sqlite3.h>

namespace {

const char* const kSearchIndexTable = "LibrarySearchIndex";

// body: the name and every keyword, one per line (what the trigrams index);
// name: the element's name; keywords: its keywords as a JSON array; lines:
// each keyword between a line end and a blank before and a blank and a line
// end after ("\n Door \n entry \n"), empty without keywords; words: the
// same with the name first ("\n Front Door \n Door \n entry \n"). lines is
// NULL when a keyword holds a line end itself, words also when the name
// does or there is none: then only the array tells the keywords apart.
const char* const kCreateSearchIndex =
    "CREATE VIRTUAL TABLE LibrarySearchIndex USING fts5(body, name UNINDEXED, keywords UNINDEXED, lines UNINDEXED, "
    "words UNINDEXED, tokenize = 'trigram');";

// The elements' ids alone, in a b-tree of their own: counting the elements
// through it reads a few pages where the table's own rows, with their
// objects, fill one page or more each. Only an aid to the comparison of the
// index with the elements (a file without it is compared all the same).
const char* const kSearchIndexElementIds = "LibrarySearchElementIds";
const char* const kCreateSearchIndexElementIds =
    "CREATE INDEX IF NOT EXISTS LibrarySearchElementIds ON LibraryObjects (LibraryObjectId);";

const char* const kSearchIndexTriggers[] = {
    "LibrarySearchObjectInsert", "LibrarySearchObjectUpdate", "LibrarySearchObjectDelete",
    "LibrarySearchLinkInsert",   "LibrarySearchLinkUpdate",   "LibrarySearchLinkDelete",
    "LibrarySearchKeywordInsert", "LibrarySearchKeywordUpdate", "LibrarySearchKeywordDelete",
};

// The statement that adds the index rows of the elements the condition (on
// l.LibraryObjectId) names.
std::string insertRows(const std::string& condition)
{
    const std::string keywordsOf =
        "FROM Keywords4LibraryObjects kl JOIN Keywords k ON k.KeywordId = kl.KeywordId WHERE kl.LibraryObjectId = "
        "l.LibraryObjectId";
    const std::string rows =
        "SELECT l.LibraryObjectId AS id, IFNULL(l.Name, '') || char(10) || IFNULL((SELECT group_concat(k.Keyword, "
        "char(10)) " +
        keywordsOf + "), '') AS body, l.Name AS name, IFNULL((SELECT json_group_array(k.Keyword) " + keywordsOf +
        "), '[]') AS keywords, (SELECT CASE WHEN count(*) = 0 THEN '' WHEN max(instr(k.Keyword, char(10))) > 0 THEN "
        "NULL ELSE char(10) || ' ' || group_concat(k.Keyword, ' ' || char(10) || ' ') || ' ' || char(10) END " +
        keywordsOf + ") AS lines FROM LibraryObjects l WHERE " + condition;
    return "INSERT INTO LibrarySearchIndex(rowid, body, name, keywords, lines, words) SELECT id, body, name, keywords, "
           "lines, CASE WHEN name IS NULL OR instr(name, char(10)) > 0 OR lines IS NULL THEN NULL ELSE char(10) || ' "
           "' || name || ' ' || CASE WHEN lines = '' THEN char(10) ELSE lines END END FROM (" +
           rows + ");";
}

// The statements that make the index rows of the elements the condition
// names current again.
std::string refreshRows(const std::string& condition)
{
    std::string rowCondition = condition;
    const std::string column = "l.LibraryObjectId";
    rowCondition.replace(rowCondition.find(column), column.size(), "rowid");
    return "DELETE FROM LibrarySearchIndex WHERE " + rowCondition + "; " + insertRows(condition);
}

std::string trigger(const char* name, const char* event, const std::string& body)
{
    return std::string("CREATE TRIGGER ") + name + " AFTER " + event + " BEGIN " + body + " END;";
}

// The index's triggers, by name, as this program makes them.
std::vector<std::pair<std::string, std::string>> searchIndexTriggers()
{
    const std::string objectOld = "l.LibraryObjectId = old.LibraryObjectId";
    const std::string objectNew = "l.LibraryObjectId = new.LibraryObjectId";
    const std::string objectsOfNewKeyword =
        "l.LibraryObjectId IN (SELECT LibraryObjectId FROM Keywords4LibraryObjects WHERE KeywordId = new.KeywordId)";
    const std::string objectsOfOldKeyword =
        "l.LibraryObjectId IN (SELECT LibraryObjectId FROM Keywords4LibraryObjects WHERE KeywordId = old.KeywordId "
        "OR KeywordId = new.KeywordId)";
    const std::string objectsOfDeletedKeyword =
        "l.LibraryObjectId IN (SELECT LibraryObjectId FROM Keywords4LibraryObjects WHERE KeywordId = old.KeywordId)";
    const std::pair<const char*, std::string> made[] = {
        {"INSERT ON LibraryObjects", refreshRows(objectNew)},
        {"UPDATE OF LibraryObjectId, Name ON LibraryObjects",
         "DELETE FROM LibrarySearchIndex WHERE rowid = old.LibraryObjectId; " + refreshRows(objectNew)},
        {"DELETE ON LibraryObjects", "DELETE FROM LibrarySearchIndex WHERE rowid = old.LibraryObjectId;"},
        {"INSERT ON Keywords4LibraryObjects", refreshRows(objectNew)},
        {"UPDATE ON Keywords4LibraryObjects", refreshRows(objectOld) + " " + refreshRows(objectNew)},
        {"DELETE ON Keywords4LibraryObjects", refreshRows(objectOld)},
        {"INSERT ON Keywords", refreshRows(objectsOfNewKeyword)},
        {"UPDATE ON Keywords", refreshRows(objectsOfOldKeyword)},
        {"DELETE ON Keywords", refreshRows(objectsOfDeletedKeyword)},
    };
    static_assert(std::size(made) == std::size(kSearchIndexTriggers));
    std::vector<std::pair<std::string, std::string>> triggers;
    for (size_t i = 0; i < std::size(made); ++i) {
        triggers.emplace_back(kSearchIndexTriggers[i], trigger(kSearchIndexTriggers[i], made[i].first, made[i].second));
    }
    return triggers;
}

// A statement's text as the file's schema keeps it: without its semicolon.
std::string storedStatement(std::string statement)
{
    if (!statement.empty() && statement.back() == ';') {
        statement.pop_back();
    }
    return statement;
}

void dropSearchIndexTriggers(const SQL::ConnectionPtr& connection)
{
    for (const char* name : kSearchIndexTriggers) {
        SQL::Command(connection, std::string("DROP TRIGGER IF EXISTS ") + name + ";");
    }
}

void createSearchIndexTriggers(const SQL::ConnectionPtr& connection)
{
    for (const auto& [name, statement] : searchIndexTriggers()) {
        SQL::Command(connection, statement);
    }
}

} // namespace

bool hasLibrarySearchIndex(const SQL::ConnectionPtr& connection)
{
    // Whole means the table and every trigger, each as this program makes
    // it: an index of an earlier layout, or one whose triggers were changed
    // or dropped, is not used (and is made anew where the file may be
    // written).
    std::map<std::string, std::string> expected = {{kSearchIndexTable, storedStatement(kCreateSearchIndex)}};
    std::string names = "'" + std::string(kSearchIndexTable) + "'";
    for (const auto& [name, statement] : searchIndexTriggers()) {
        expected[name] = storedStatement(statement);
        names += ", '" + name + "'";
    }
    SQL::Query found(connection, "SELECT name, sql FROM sqlite_master WHERE name IN (" + names + ");");
    size_t matching = 0;
    for (; found.has_row(); found.next_row()) {
        const auto wanted = expected.find(found.get_string(0));
        if (wanted == expected.end() || found.is_null(1) || found.get_string(1) != wanted->second) {
            return false;
        }
        ++matching;
    }
    return matching == expected.size();
}

namespace {

constexpr int64_t kMergeAfterRows = 1000;

// Many rows written at once leave the index in many segments, each of which
// every search then reads: they are merged into one.
void mergeSearchIndex(const SQL::ConnectionPtr& connection)
{
    SQL::Command(connection, std::string("INSERT INTO ") + kSearchIndexTable + "(" + kSearchIndexTable +
                                 ") VALUES('optimize');");
}

int64_t largestId(const SQL::ConnectionPtr& connection, const char* column, const char* table)
{
    SQL::Query largest(connection, std::string("SELECT IFNULL(max(") + column + "), 0) FROM " + table + ";");
    return largest.get_int64(0);
}

} // namespace

void createLibrarySearchIndex(const SQL::ConnectionPtr& connection)
{
    dropSearchIndexTriggers(connection);
    SQL::Command(connection, std::string("DROP TABLE IF EXISTS ") + kSearchIndexTable + ";");
    SQL::Command(connection, kCreateSearchIndex);
    createSearchIndexTriggers(connection);
    SQL::Command(connection, insertRows("l.LibraryObjectId IS NOT NULL"));
    mergeSearchIndex(connection);
    SQL::Command(connection, kCreateSearchIndexElementIds);
}

bool searchIndexHoldsEveryElement(const SQL::ConnectionPtr& connection)
{
    // The ids summed in pieces below 2^32, so that no sum overflows. The
    // index's side is read from the table of its rows' sizes, one small row
    // for every element it holds (its rows' texts are not read).
    auto rowsOf = [&connection](const std::string& id, const std::string& table) {
        SQL::Query rows(connection, "SELECT count(*), IFNULL(sum(" + id + " % 4294967296), 0) FROM " + table + ";");
        return std::make_pair(rows.get_int64(0), rows.get_int64(1));
    };
    return rowsOf("LibraryObjectId", "LibraryObjects") == rowsOf("id", std::string(kSearchIndexTable) + "_docsize");
}

LibrarySearchIndexPause::LibrarySearchIndexPause(const SQL::ConnectionPtr& connection) : mConnection(connection)
{
    if (!hasLibrarySearchIndex(connection)) {
        return;
    }
    // Elements and keywords added later get larger ids: nothing is deleted
    // while the pause lasts but keywords that nothing links to.
    mLastObjectId = largestId(connection, "LibraryObjectId", "LibraryObjects");
    mLastKeywordId = largestId(connection, "KeywordId", "Keywords");
    dropSearchIndexTriggers(connection);
    mPaused = true;
}

LibrarySearchIndexPause::~LibrarySearchIndexPause()
{
    if (!mPaused) {
        return;
    }
    try {
        createSearchIndexTriggers(mConnection);
    } catch (const SQL::Exception&) {
        // Only while the caller's transaction fails: its rollback brings
        // the triggers back.
    }
}

void LibrarySearchIndexPause::resume()
{
    if (!mPaused) {
        return;
    }
    createSearchIndexTriggers(mConnection);
    mPaused = false;
    // The rows the triggers would have rewritten (also those of links that
    // name no element): the ids of the new elements and of every link to a
    // new keyword.
    const std::string touched = "(SELECT LibraryObjectId FROM LibraryObjects WHERE LibraryObjectId > " +
                                std::to_string(mLastObjectId) +
                                " UNION SELECT LibraryObjectId FROM Keywords4LibraryObjects WHERE KeywordId > " +
                                std::to_string(mLastKeywordId) + ")";
    SQL::Command(mConnection, "DELETE FROM LibrarySearchIndex WHERE rowid IN " + touched + ";");
    SQL::Command(mConnection, insertRows("l.LibraryObjectId IN " + touched));
    // A few rows are not worth rewriting a large index for; many are.
    SQL::Query written(mConnection, "SELECT changes();");
    if (written.get_int64(0) >= kMergeAfterRows) {
        mergeSearchIndex(mConnection);
    }
}

bool LibraryDatabase::hasSearchIndex()
{
    // Asked before every search: the answer is kept until the file's schema
    // changes (any connection's change of it moves the schema version).
    try {
        SQL::Query schema(getConnection(), "PRAGMA schema_version;", {}, SQL::Query::Kept{});
        const int64_t version = schema.get_int64(0);
        if (version != mSearchIndexSchema) {
            mSearchIndexPresent = hasLibrarySearchIndex(getConnection());
            mSearchIndexSchema = version;
        }
        return mSearchIndexPresent;
    } catch (const SQL::Exception&) {
        return false;
    }
}

void LibraryDatabase::makeSearchIndexIfMissing()
{
    const SQL::ConnectionPtr& connection = getConnection();
    if (!isWritable() || hasSearchIndex()) {
        return;
    }
    try {
        if (!connection->table_exists("LibraryObjects") || !connection->table_exists("Keywords") ||
            !connection->table_exists("Keywords4LibraryObjects")) {
            return;
        }
        SQL::Transaction transaction(connection);
        createLibrarySearchIndex(connection);
        transaction.commit();
        mSearchIndexCompared = true;
    } catch (const SQL::Exception&) {
        // The index only speeds searches up: without it (a busy or full file)
        // they ask the tables, and the next writable open tries again.
    }
}

bool isSearchIndexDamage(const SQL::Exception& failure)
{
    // Damaged pages, or a table of the index's own gone (the statements
    // themselves never name those tables).
    const int primary = failure.code() & 0xFF;
    return primary == SQLITE_CORRUPT ||
           (primary == SQLITE_ERROR &&
            std::string(failure.what()).find(std::string(kSearchIndexTable) + "_") != std::string::npos);
}

bool LibraryDatabase::searchIndexMatchesElements()
{
    if (isWritable()) {
        // An index made before it had its elements' ids beside it gains them.
        try {
            const SQL::ConnectionPtr& connection = getConnection();
            bool present = false;
            {
                SQL::Query found(connection, std::string("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = '") +
                                                 kSearchIndexElementIds + "';");
                present = found.has_row();
            }
            if (!present) {
                SQL::Command(connection, kCreateSearchIndexElementIds);
            }
        } catch (const SQL::Exception&) {
            // Busy or full: the comparison reads the table instead.
        }
    }
    try {
        const bool matching = searchIndexHoldsEveryElement(getConnection());
        mSearchIndexCompared = true;
        if (matching) {
            return true;
        }
    } catch (const SQL::Exception& failure) {
        if (!isSearchIndexDamage(failure)) {
            // Busy, say: the search goes on and the next one compares.
            return true;
        }
        mSearchIndexCompared = true;
    }
    mendDamagedSearchIndex();
    return !mSearchIndexUnusable;
}

void LibraryDatabase::mendDamagedSearchIndex()
{
    const SQL::ConnectionPtr& connection = getConnection();
    if (isWritable()) {
        try {
            SQL::Transaction transaction(connection);
            createLibrarySearchIndex(connection);
            transaction.commit();
            mSearchIndexCompared = true;
            reportLibraryDatabaseError("The search index of " + getPath() +
                                       " was damaged and has been made anew from the library's items.");
            return;
        } catch (const SQL::Exception&) {
            // Told below.
        }
    }
    mSearchIndexUnusable = true;
    reportLibraryDatabaseError("The search index of " + getPath() +
                               " is damaged; searches read the library's items instead.");
}
