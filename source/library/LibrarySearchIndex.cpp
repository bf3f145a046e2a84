// The full-text index of a library's element names and keywords: an FTS5
// table with the trigram tokenizer beside the library's own tables, kept in
// step with them by triggers, so that every writer of the file keeps it right.
// A search uses it only to narrow the candidates: the names and keywords it
// stores are compared with the same LIKE patterns as the plain search, so both
// find the same rows.
#include <string>

#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"

namespace {

const char* const kSearchIndexTable = "LibrarySearchIndex";

// body: the name and every keyword, one per line (what the trigrams index);
// name: the element's name; keywords: its keywords as a JSON array.
const char* const kCreateSearchIndex =
    "CREATE VIRTUAL TABLE LibrarySearchIndex USING fts5(body, name UNINDEXED, keywords UNINDEXED, "
    "tokenize = 'trigram');";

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
    return "INSERT INTO LibrarySearchIndex(rowid, body, name, keywords) SELECT l.LibraryObjectId, IFNULL(l.Name, '') "
           "|| char(10) || IFNULL((SELECT group_concat(k.Keyword, char(10)) " +
           keywordsOf + "), ''), l.Name, IFNULL((SELECT json_group_array(k.Keyword) " + keywordsOf +
           "), '[]') FROM LibraryObjects l WHERE " + condition + ";";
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

} // namespace

bool hasLibrarySearchIndex(const SQL::ConnectionPtr& connection)
{
    std::string names = "'" + std::string(kSearchIndexTable) + "'";
    for (const char* name : kSearchIndexTriggers) {
        names += ", '" + std::string(name) + "'";
    }
    SQL::Query count(connection, "SELECT count(*) FROM sqlite_master WHERE name IN (" + names + ");");
    return count.has_row() && count.get_int64(0) == static_cast<int64_t>(std::size(kSearchIndexTriggers)) + 1;
}

namespace {

void dropSearchIndexTriggers(const SQL::ConnectionPtr& connection)
{
    for (const char* name : kSearchIndexTriggers) {
        SQL::Command(connection, std::string("DROP TRIGGER IF EXISTS ") + name + ";");
    }
}

void createSearchIndexTriggers(const SQL::ConnectionPtr& connection)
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
    const std::string triggers[] = {
        trigger("LibrarySearchObjectInsert", "INSERT ON LibraryObjects", refreshRows(objectNew)),
        trigger("LibrarySearchObjectUpdate", "UPDATE OF LibraryObjectId, Name ON LibraryObjects",
                "DELETE FROM LibrarySearchIndex WHERE rowid = old.LibraryObjectId; " + refreshRows(objectNew)),
        trigger("LibrarySearchObjectDelete", "DELETE ON LibraryObjects",
                "DELETE FROM LibrarySearchIndex WHERE rowid = old.LibraryObjectId;"),
        trigger("LibrarySearchLinkInsert", "INSERT ON Keywords4LibraryObjects", refreshRows(objectNew)),
        trigger("LibrarySearchLinkUpdate", "UPDATE ON Keywords4LibraryObjects",
                refreshRows(objectOld) + " " + refreshRows(objectNew)),
        trigger("LibrarySearchLinkDelete", "DELETE ON Keywords4LibraryObjects", refreshRows(objectOld)),
        trigger("LibrarySearchKeywordInsert", "INSERT ON Keywords", refreshRows(objectsOfNewKeyword)),
        trigger("LibrarySearchKeywordUpdate", "UPDATE ON Keywords", refreshRows(objectsOfOldKeyword)),
        trigger("LibrarySearchKeywordDelete", "DELETE ON Keywords", refreshRows(objectsOfDeletedKeyword)),
    };
    for (const std::string& statement : triggers) {
        SQL::Command(connection, statement);
    }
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
}

bool LibraryDatabase::hasSearchIndex()
{
    // Asked before every search: the answer is kept until the file's schema
    // changes (any connection's change of it moves the schema version).
    try {
        SQL::Query schema(getConnection(), "PRAGMA schema_version;");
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
    } catch (const SQL::Exception&) {
        // The index only speeds searches up: without it (a busy or full file)
        // they ask the tables, and the next writable open tries again.
    }
}
