/*
 * Reads and writes rows of one SQLite table whose primary key is the pair of key and name. Queries
 * and writes prepare a short-lived Statement, bind numbered parameters and step it; its destructor
 * finalises it. When the file or table cannot be opened, mDb stays null, statements are never
 * prepared, and calls report failure or nothing found. begin and commit bracket several writes,
 * while a write outside them commits by itself. The program-wide store is built on first use from
 * the path slot, and changing the path closes it so that the next use opens the new file.
 */
#include "host/SettingsStore.h"

#include <sqlite3.h>

#include "shell/AppPaths.h"

namespace host {

namespace {

// Statement with its parameters bound; finalised when it ends.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr) != SQLITE_OK) {
            mStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return mStatement != nullptr; }
    void bindText(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before step.
        // data() of an empty string is not null, so empty text is not bound as NULL, which the NOT
        // NULL columns would refuse.
        sqlite3_bind_text(mStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bindInt(int index, int value) { sqlite3_bind_int(mStatement, index, value); }
    void bindBlob(int index, const std::vector<uint8_t>& bytes)
    {
        // A zero-length blob, not NULL: an empty value is a stored value.
        sqlite3_bind_zeroblob(mStatement, index, 0);
        if (!bytes.empty()) {
            sqlite3_bind_blob(mStatement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
    }
    int step() { return mStatement ? sqlite3_step(mStatement) : SQLITE_ERROR; }
    sqlite3_stmt* get() const { return mStatement; }

private:
    sqlite3_stmt* mStatement = nullptr;
};

// Suits only statements that return no rows: a row would give SQLITE_ROW and count as failure.
bool execute(sqlite3* db, const char* sql)
{
    Statement statement(db, sql);
    return statement.ok() && statement.step() == SQLITE_DONE;
}

std::string& storePathSlot()
{
    static std::string path;
    return path;
}

std::unique_ptr<SettingsStore>& storeSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

SettingsStore::SettingsStore(const std::string& path) : mPath(path)
{
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close(mDb);
        mDb = nullptr;
        return;
    }
    // Lets a statement wait up to 2000 ms for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(mDb, 2000);
    if (!execute(mDb, "CREATE TABLE IF NOT EXISTS settings_value (key TEXT NOT NULL, name TEXT NOT NULL, "
                      "kind INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (key, name))")) {
        sqlite3_close(mDb);
        mDb = nullptr;
    }
}

SettingsStore::~SettingsStore()
{
    if (mInTransaction) {
        // Writes that were never committed are dropped here, not saved.
        rollback();
    }
    sqlite3_close(mDb);
}

std::optional<StoredValue> SettingsStore::query(const std::string& key, const std::string& name) const
{
    Statement statement(mDb, "SELECT kind, data FROM settings_value WHERE key = ?1 AND name = ?2");
    if (!statement.ok()) {
        return std::nullopt;
    }
    statement.bindText(1, key);
    statement.bindText(2, name);
    // A read error ends here too, so the caller sees it as a missing value.
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    StoredValue value;
    value.kind = sqlite3_column_int(statement.get(), 0) == static_cast<int>(StoredKind::text) ? StoredKind::text
                                                                                               : StoredKind::binary;
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement.get(), 1));
    const int size = sqlite3_column_bytes(statement.get(), 1);
    // SQLite returns a null pointer for a zero-length blob. The value is then returned with empty
    // bytes, which keeps it distinct from nullopt.
    if (data != nullptr && size > 0) {
        value.bytes.assign(data, data + size);
    }
    return value;
}

bool SettingsStore::set(const std::string& key, const std::string& name, const StoredValue& value)
{
    Statement statement(mDb, "INSERT OR REPLACE INTO settings_value (key, name, kind, data) VALUES (?1, ?2, ?3, ?4)");
    if (!statement.ok()) {
        return false;
    }
    statement.bindText(1, key);
    statement.bindText(2, name);
    statement.bindInt(3, static_cast<int>(value.kind));
    statement.bindBlob(4, value.bytes);
    return statement.step() == SQLITE_DONE;
}

// Returns true as well when no such row existed, since the DELETE still runs to its end.
bool SettingsStore::remove(const std::string& key, const std::string& name)
{
    Statement statement(mDb, "DELETE FROM settings_value WHERE key = ?1 AND name = ?2");
    if (!statement.ok()) {
        return false;
    }
    statement.bindText(1, key);
    statement.bindText(2, name);
    return statement.step() == SQLITE_DONE;
}

std::vector<std::string> SettingsStore::names(const std::string& key) const
{
    std::vector<std::string> list;
    Statement statement(mDb, "SELECT name FROM settings_value WHERE key = ?1 ORDER BY name");
    if (!statement.ok()) {
        return list;
    }
    statement.bindText(1, key);
    while (statement.step() == SQLITE_ROW) {
        list.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    }
    return list;
}

bool SettingsStore::begin()
{
    // Transactions do not nest: a second begin joins the open one, and the first commit ends it
    // for both callers.
    if (mInTransaction) {
        return true;
    }
    // IMMEDIATE takes the write lock now, so a competing writer makes begin fail instead of a
    // write halfway through the pass.
    mInTransaction = execute(mDb, "BEGIN IMMEDIATE");
    return mInTransaction;
}

bool SettingsStore::commit()
{
    if (!mInTransaction) {
        return false;
    }
    mInTransaction = false;
    if (execute(mDb, "COMMIT")) {
        return true;
    }
    // A failed COMMIT can leave the transaction open in SQLite. Rolling back brings the connection
    // in line with the cleared flag, so a later begin can start afresh.
    execute(mDb, "ROLLBACK");
    return false;
}

void SettingsStore::rollback()
{
    if (mInTransaction) {
        execute(mDb, "ROLLBACK");
        mInTransaction = false;
    }
}

std::string defaultSettingsStorePath()
{
    return getUserSettingsFolder() + "settings.sqlite";
}

SettingsStore& getSettingsStore()
{
    std::unique_ptr<SettingsStore>& store = storeSlot();
    if (!store) {
        store = std::make_unique<SettingsStore>(getSettingsStorePath());
    }
    return *store;
}

void setSettingsStorePath(const std::string& path)
{
    // Destroys the open store, so references obtained earlier from getSettingsStore must not be
    // used after this call.
    storeSlot().reset();
    storePathSlot() = path;
}

std::string getSettingsStorePath()
{
    return storePathSlot().empty() ? defaultSettingsStorePath() : storePathSlot();
}

} // namespace host
