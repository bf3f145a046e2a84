/*
 * Wraps the SQLite C interface so that failed calls surface as exceptions and handles are released
 * by destructors. A statement is compiled against a shared Connection, takes its values from the
 * left and is then stepped: Command and Query do this in their constructors, while Prep_Statement
 * waits for execute(). Statements made by callers share ownership of the connection, and those of
 * the kept form hand their compiled statement back to its small cache when destroyed, ready for
 * the next one of the same text. Transaction works through savepoints and so nests;
 * ReadTransaction uses a plain BEGIN and needs a connection with no transaction open.
 */
#include "library/SQL.h"

#include <cctype>
#include <climits>
#include <filesystem>

#include <sqlite3.h>
#include <unistd.h>

namespace SQL {

namespace {

// Call this directly after the failing engine call: sqlite3_errmsg() describes the latest call on
// the connection, so another call in between could replace the message. Without a database only
// the general text for the code is available.
[[noreturn]] void throwEngineError(sqlite3* database, int code, const std::string& context)
{
    std::string message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    if (!context.empty()) {
        message += " (" + context + ")";
    }
    throw Exception(message, code);
}

// Names of tables, views and savepoints that the layer puts into statement
// texts itself: letters, digits and underscores only.
bool isPlainIdentifier(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        // The cast matters because isalnum() is undefined for negative values, which plain char
        // can yield for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') {
            return false;
        }
    }
    return true;
}

// Names of tables, views and savepoints cannot be bound as parameters, so a name that is joined
// into a statement text goes through this check first.
void requirePlainIdentifier(const std::string& name)
{
    if (!isPlainIdentifier(name)) {
        throw Exception("not a plain SQL name: " + name);
    }
}

// A file that exists may be written only when its mode lets someone write it
// and this process may: a file marked read-only stays so even for a user that
// could override the mode.
bool fileMayBeWritten(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A file whose status cannot be read counts as not writable, which leads createConnection() to
    // open it read-only.
    if (ec) {
        return false;
    }
    const auto writeBits = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
    if ((status.permissions() & writeBits) == std::filesystem::perms::none) {
        return false;
    }
    // The mode bits tell only that someone may write; access() then asks about this process.
    return ::access(path.c_str(), W_OK) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

std::shared_ptr<Connection> Connection::createConnection(const std::string& path)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // A path that does not exist yet is not read-only, so it gets the create flag below and a new
    // database can be made there.
    const bool readOnly = exists && !fileMayBeWritten(path);
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is copied out
        // first because closing the handle, which is still required, frees the engine's own text.
        const std::string message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result);
        sqlite3_close_v2(database);
        throw Exception(message + " (" + path + ")", result);
    }
    // From here on result codes carry their detailed form, so a caller comparing Exception::code()
    // with a primary code must mask it with 0xFF; SQLITE_IOERR_READ, for example, is 266, and 266
    // & 0xFF is 10, SQLITE_IOERR.
    sqlite3_extended_result_codes(database, 1);
    // The constructor is private, so make_shared cannot reach it. From this line the shared
    // pointer owns the handle and closes it if a later step throws.
    std::shared_ptr<Connection> connection(new Connection(database, readOnly));
    // Another connection committing to the file holds it for a moment: wait
    // for it rather than refuse the file.
    connection->set_busy_timeout(kDefaultBusyMilliseconds);
    // A file that is no database, or whose first page is damaged, is refused
    // here, before any caller relies on it.
    if (exists) {
        // Opening alone does not read the file, so this query forces the first read. A throw here
        // destroys the connection on the way out.
        Query check(connection, "SELECT COUNT(*) FROM sqlite_master;");
        (void)check;
    }
    return connection;
}

std::shared_ptr<Connection> Connection::createMemoryConnection()
{
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result);
        sqlite3_close_v2(database);
        throw Exception(message, result);
    }
    return std::shared_ptr<Connection>(new Connection(database, false));
}

Connection::~Connection()
{
    // Kept statements are bare engine handles without a share in the connection, so they have to
    // be finalized here, before the database is closed.
    finalizeKeptStatements();
    if (mDatabase != nullptr) {
        // Every statement holds its connection, so none is open here.
        sqlite3_close_v2(mDatabase);
    }
}

sqlite3* Connection::handle() const
{
    // Reached after a successful close(); methods that go through handle() therefore throw instead
    // of passing a null database to the engine.
    if (mDatabase == nullptr) {
        throw Exception("the database connection is closed");
    }
    return mDatabase;
}

void Connection::close()
{
    sqlite3* database = handle();
    // The cache would otherwise count as open statements and make sqlite3_close() refuse.
    finalizeKeptStatements();
    // Unlike sqlite3_close_v2() in the destructor, this call refuses with a busy code while a
    // caller's statement is still open. mDatabase is then left set, so the connection stays usable
    // and close() can be tried again.
    const int result = sqlite3_close(database);
    if (result != SQLITE_OK) {
        throwEngineError(database, result, "close");
    }
    mDatabase = nullptr;
}

namespace {
// With 8 statements kept, handing back a ninth of a new text finalizes the one at the front, which
// was handed back longest ago.
constexpr size_t kKeptStatementLimit = 8;
}

sqlite3_stmt* Connection::takeKeptStatement(const std::string& sql)
{
    for (auto kept = mKeptStatements.begin(); kept != mKeptStatements.end(); ++kept) {
        if (kept->first == sql) {
            sqlite3_stmt* statement = kept->second;
            // Taking removes the entry, so a compiled statement has one user at a time. A second
            // query of the same text made meanwhile finds nothing here and compiles its own.
            mKeptStatements.erase(kept);
            return statement;
        }
    }
    return nullptr;
}

void Connection::keepStatement(const std::string& sql, sqlite3_stmt* statement) noexcept
{
    // The reset ends the statement's hold on the database, and clearing the bindings keeps old
    // values from leaking into the next use. The result of the reset is ignored because it only
    // repeats the failure of the last step.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    try {
        if (mDatabase == nullptr) {
            // Thrown only to reach the handler below, which finalizes the statement; nothing
            // leaves this noexcept method.
            throw Exception("the database connection is closed");
        }
        // The newest last; one of the same text (kept while this one was
        // out) gives way.
        for (auto kept = mKeptStatements.begin(); kept != mKeptStatements.end(); ++kept) {
            if (kept->first == sql) {
                sqlite3_finalize(kept->second);
                mKeptStatements.erase(kept);
                break;
            }
        }
        if (mKeptStatements.size() >= kKeptStatementLimit) {
            sqlite3_finalize(mKeptStatements.front().second);
            mKeptStatements.erase(mKeptStatements.begin());
        }
        mKeptStatements.emplace_back(sql, statement);
    } catch (...) {
        // Also reached when the list cannot grow: the statement is then let go rather than kept,
        // and the next use compiles it again.
        sqlite3_finalize(statement);
    }
}

void Connection::finalizeKeptStatements() noexcept
{
    for (const auto& kept : mKeptStatements) {
        sqlite3_finalize(kept.second);
    }
    mKeptStatements.clear();
}

bool Connection::in_transaction() const
{
    // SQLite is in autocommit mode exactly while no transaction is open, so 0 means one is open,
    // whether begun by BEGIN or by a savepoint.
    return sqlite3_get_autocommit(handle()) == 0;
}

uint32_t Connection::data_version()
{
    unsigned int version = 0;
    const int result = sqlite3_file_control(handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (result != SQLITE_OK) {
        throwEngineError(mDatabase, result, "data version");
    }
    return static_cast<uint32_t>(version);
}

std::string Connection::nextSavepointName()
{
    // The counter only rises, so nested transactions of one connection get different names: the
    // first is olvaro_savepoint_1, one opened inside it olvaro_savepoint_2. A repeated name would
    // make RELEASE and ROLLBACK TO act on the innermost match.
    return "olvaro_savepoint_" + std::to_string(++mSavepoints);
}

long Connection::get_user_version()
{
    // The pointer built here refers to this connection without owning it, which a Statement
    // accepts because it is not null. That works as long as the statement does not outlive the
    // call, as with this local; the other methods below do the same.
    Query query(std::shared_ptr<Connection>(std::shared_ptr<Connection>{}, this), "PRAGMA user_version;");
    return static_cast<long>(query.get_int64(0));
}

void Connection::set_user_version(long version)
{
    Command(std::shared_ptr<Connection>(std::shared_ptr<Connection>{}, this),
            "PRAGMA user_version = " + std::to_string(version) + ";");
}

bool Connection::table_exists(const std::string& name)
{
    Query query(std::shared_ptr<Connection>(std::shared_ptr<Connection>{}, this),
                "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?;", {Value(name)});
    return query.get_int64(0) > 0;
}

bool Connection::column_exists(const std::string& table, const std::string& column)
{
    requirePlainIdentifier(table);
    // The table name stands inside the text and was checked above, while the column name is bound.
    // A table that does not exist yields no rows, so the count is 0 and the answer false.
    Query query(std::shared_ptr<Connection>(std::shared_ptr<Connection>{}, this),
                "SELECT COUNT(*) FROM pragma_table_info('" + table + "') WHERE name = ? COLLATE NOCASE;",
                {Value(column)});
    return query.get_int64(0) > 0;
}

int64_t Connection::get_last_insert_rowid()
{
    return static_cast<int64_t>(sqlite3_last_insert_rowid(handle()));
}

void Connection::set_synchronous_flag(long mode)
{
    Command(std::shared_ptr<Connection>(std::shared_ptr<Connection>{}, this),
            "PRAGMA synchronous = " + std::to_string(mode) + ";");
}

void Connection::set_busy_timeout(int milliseconds)
{
    const int result = sqlite3_busy_timeout(handle(), milliseconds);
    if (result != SQLITE_OK) {
        throwEngineError(mDatabase, result, "busy timeout");
    }
}

// ---------------------------------------------------------------------------

namespace {

sqlite3_stmt* compileStatement(sqlite3* database, const std::string& sql, unsigned int flags)
{
    // The engine takes the length as an int; a longer text would turn into a wrong length in the
    // cast below.
    if (sql.size() > static_cast<size_t>(INT_MAX)) {
        throw Exception("statement too long");
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int result = sqlite3_prepare_v3(database, sql.c_str(), static_cast<int>(sql.size()), flags, &statement, &tail);
    if (result != SQLITE_OK) {
        throwEngineError(database, result, sql);
    }
    // SQLite reports success with no statement for a text that holds only blanks or comments;
    // stepping a null statement later would fail less clearly.
    if (statement == nullptr) {
        throw Exception("empty statement: " + sql);
    }
    return statement;
}

} // namespace

Statement::Statement(const ConnectionPtr& connection, const std::string& sql) : Statement(connection, sql, false)
{
}

Statement::Statement(const ConnectionPtr& connection, const std::string& sql, bool kept) : mConnection(connection)
{
    if (!mConnection) {
        throw Exception("no database connection");
    }
    sqlite3* database = mConnection->handle();
    if (kept) {
        mStatement = mConnection->takeKeptStatement(sql);
    }
    if (mStatement == nullptr) {
        // Reached for an ordinary statement and for a kept one whose text is not in the cache. The
        // persistent flag tells SQLite that the statement will live long, so it avoids its limited
        // lookaside memory.
        mStatement = compileStatement(database, sql, kept ? SQLITE_PREPARE_PERSISTENT : 0);
    }
    if (kept) {
        mKeptAs = sql;
    }
}

Statement::~Statement()
{
    // A filled mKeptAs marks the kept form. keepStatement() takes over the handle, so it must not
    // be finalized here as well.
    if (!mKeptAs.empty() && mStatement != nullptr) {
        mConnection->keepStatement(mKeptAs, mStatement);
        return;
    }
    sqlite3_finalize(mStatement);
}

void Statement::bindNext(const Value& value)
{
    const int index = mNextParameter;
    // Parameters count from 1: with two placeholders the third value arrives with index 3 and is
    // refused.
    if (index > sqlite3_bind_parameter_count(mStatement)) {
        throw Exception("more values than placeholders");
    }
    int result = SQLITE_OK;
    if (std::holds_alternative<null_type>(value)) {
        result = sqlite3_bind_null(mStatement, index);
    } else if (const auto* number = std::get_if<int64_t>(&value)) {
        result = sqlite3_bind_int64(mStatement, index, static_cast<sqlite3_int64>(*number));
    } else if (const auto* real = std::get_if<double>(&value)) {
        result = sqlite3_bind_double(mStatement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes the engine copy the text at once, so the caller's value may be
        // gone before the statement runs. The explicit length keeps zero bytes inside the text.
        result = sqlite3_bind_text64(mStatement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* bytes = std::get_if<Blob>(&value)) {
        // bindNextBlob() checks its own result and advances mNextParameter, so returning here
        // avoids counting the value twice.
        bindNextBlob(*bytes);
        return;
    }
    if (result != SQLITE_OK) {
        throwEngineError(mConnection->handle(), result, "bind");
    }
    ++mNextParameter;
}

void Statement::bindNextBlob(const Blob& bytes)
{
    const int index = mNextParameter;
    if (index > sqlite3_bind_parameter_count(mStatement)) {
        throw Exception("more values than placeholders");
    }
    // An empty buffer is always NULL, never a BLOB of no bytes.
    const int result = bytes.empty()
                           ? sqlite3_bind_null(mStatement, index)
                           : sqlite3_bind_blob64(mStatement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) {
        throwEngineError(mConnection->handle(), result, "bind");
    }
    ++mNextParameter;
}

bool Statement::step()
{
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW) {
        mHasRow = true;
        return true;
    }
    // Cleared before a possible throw, so after a failure the column getters answer as for no row.
    mHasRow = false;
    if (result == SQLITE_DONE) {
        return false;
    }
    // The statement's own failure; reset gives the connection back its state.
    const std::string sql = sqlite3_sql(mStatement) != nullptr ? sqlite3_sql(mStatement) : "";
    // Text and message are copied before the reset, which is itself a call on the connection and
    // may touch the stored error.
    std::string message = sqlite3_errmsg(mConnection->handle());
    sqlite3_reset(mStatement);
    throw Exception(message + " (" + sql + ")", result);
}

bool Statement::run()
{
    // A reset goes back to the start but keeps the bindings, so the same values apply to the new
    // run.
    sqlite3_reset(mStatement);
    return step();
}

// ---------------------------------------------------------------------------

Command::Command(const ConnectionPtr& connection, const std::string& sql) : Statement(connection, sql)
{
    while (step()) {
    }
}

Command::Command(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values)
    : Statement(connection, sql)
{
    // More values than placeholders throw; placeholders left without a value count as NULL, with
    // no check as in Prep_Statement::execute().
    for (const Value& value : values) {
        bindNext(value);
    }
    while (step()) {
    }
}

// ---------------------------------------------------------------------------

Query::Query(const ConnectionPtr& connection, const std::string& sql) : Statement(connection, sql)
{
    run();
}

Query::Query(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values)
    : Statement(connection, sql)
{
    for (const Value& value : values) {
        bindNext(value);
    }
    run();
}

// If binding or the first step throws, the base part is already built, so its destructor still
// hands the compiled statement back.
Query::Query(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values, Kept)
    : Statement(connection, sql, true)
{
    for (const Value& value : values) {
        bindNext(value);
    }
    run();
}

bool Query::next_row()
{
    // SQLite starts a finished statement again when it is stepped once more. Without this check, a
    // call after the last row would return the first row anew.
    if (!mHasRow) {
        return false;
    }
    return step();
}

void Query::execute()
{
    run();
}

int Query::column_count() const
{
    return sqlite3_column_count(mStatement);
}

bool Query::is_null(int column) const
{
    // The getters below ask here first, so a missing row, a column out of range and a NULL give
    // the same default: zero, false or empty. Use this method to tell a stored 0 from a NULL.
    if (!mHasRow || column < 0 || column >= sqlite3_column_count(mStatement)) {
        return true;
    }
    return sqlite3_column_type(mStatement, column) == SQLITE_NULL;
}

int Query::get_int(int column) const
{
    // A value too large for 32 bits loses its upper half: 4294967297 (2^32 + 1) reads as 1. Use
    // get_int64() for row ids.
    return is_null(column) ? 0 : sqlite3_column_int(mStatement, column);
}

int64_t Query::get_int64(int column) const
{
    return is_null(column) ? 0 : static_cast<int64_t>(sqlite3_column_int64(mStatement, column));
}

double Query::get_double(int column) const
{
    return is_null(column) ? 0.0 : sqlite3_column_double(mStatement, column);
}

bool Query::get_bool(int column) const
{
    return get_int64(column) != 0;
}

std::string Query::get_string(int column) const
{
    if (is_null(column)) {
        return {};
    }
    // The text must be fetched before its size, because fetching may convert the value to UTF-8
    // and change its length. Building the string from that size keeps zero bytes inside it.
    const auto* text = sqlite3_column_text(mStatement, column);
    const int size = sqlite3_column_bytes(mStatement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

void Query::get_blob(int column, Blob& bytes) const
{
    // The caller's buffer is emptied first, so it never keeps bytes of an earlier row; its memory
    // can be reused from row to row.
    bytes.clear();
    if (is_null(column)) {
        return;
    }
    const void* data = sqlite3_column_blob(mStatement, column);
    const int size = sqlite3_column_bytes(mStatement, column);
    if (data != nullptr && size > 0) {
        const auto* first = static_cast<const unsigned char*>(data);
        bytes.assign(first, first + size);
    }
}

// ---------------------------------------------------------------------------

Prep_Statement::Prep_Statement(const ConnectionPtr& connection, const std::string& sql) : Statement(connection, sql)
{
}

Prep_Statement& Prep_Statement::operator%(null_type)
{
    bindNext(Value(null));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(int value)
{
    // Widened because Value has a single integer alternative, int64_t.
    bindNext(Value(static_cast<int64_t>(value)));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(int64_t value)
{
    bindNext(Value(value));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(double value)
{
    bindNext(Value(value));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(bool value)
{
    // SQLite has no boolean type; true is stored as 1 and false as 0, which get_bool() reads back.
    bindNext(Value(static_cast<int64_t>(value ? 1 : 0)));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(const std::string& value)
{
    bindNext(Value(value));
    return *this;
}

Prep_Statement& Prep_Statement::operator%(const Blob& value)
{
    // Goes straight to bindNextBlob(), since wrapping the bytes in a Value would copy them once
    // more.
    bindNextBlob(value);
    return *this;
}

Prep_Statement& Prep_Statement::operator%(const Value& value)
{
    bindNext(value);
    return *this;
}

void Prep_Statement::execute()
{
    // mNextParameter stands one past the last value bound: with three placeholders and two values
    // it is 3, and 3 - 1 = 2 does not match 3.
    if (mNextParameter - 1 != sqlite3_bind_parameter_count(mStatement)) {
        throw Exception("fewer values than placeholders");
    }
    run();
    while (mHasRow) {
        step();
    }
    // Without the reset SQLite would refuse new bindings, and without mNextParameter back at 1 the
    // next value would count as one too many. When the run throws, these lines are skipped and the
    // values stay bound, so execute() can be called again.
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
    mNextParameter = 1;
}

// ---------------------------------------------------------------------------

Transaction::Transaction(const ConnectionPtr& connection) : mConnection(connection)
{
    if (!mConnection) {
        throw Exception("no database connection");
    }
    mName = mConnection->nextSavepointName();
    // Outside a transaction this savepoint opens one; inside, it only marks a point to return to.
    Command(mConnection, "SAVEPOINT " + mName + ";");
    mOpen = true;
}

Transaction::~Transaction()
{
    if (mOpen) {
        try {
            rollback();
        } catch (...) {
            // A connection that cannot roll back ends the transaction itself
            // when it closes; nothing was committed.
        }
    }
}

void Transaction::commit()
{
    if (!mOpen) {
        return;
    }
    // Releasing an inner savepoint merges its changes into the enclosing transaction, which can
    // still undo them; releasing the outermost one commits to the file.
    Command(mConnection, "RELEASE SAVEPOINT " + mName + ";");
    mOpen = false;
}

void Transaction::rollback()
{
    if (!mOpen) {
        return;
    }
    // Cleared before the work, so that a rollback that throws is not tried again by the
    // destructor.
    mOpen = false;
    // An engine failure that ended the whole transaction already undid it.
    if (sqlite3_get_autocommit(mConnection->handle()) != 0) {
        return;
    }
    // Rolling back to a savepoint undoes its changes but leaves it on the stack, so it has to be
    // released as well.
    Command(mConnection, "ROLLBACK TO SAVEPOINT " + mName + ";");
    try {
        Command(mConnection, "RELEASE SAVEPOINT " + mName + ";");
    } catch (const Exception&) {
        // Releasing the outermost savepoint ends the transaction and may be
        // refused (another connection's lock); nothing is left to keep, so
        // the whole transaction ends here.
        if (!mConnection->in_transaction()) {
            throw;
        }
        Command(mConnection, "ROLLBACK;");
    }
}

// ---------------------------------------------------------------------------

ReadTransaction::ReadTransaction(const ConnectionPtr& connection) : mConnection(connection)
{
    if (!mConnection) {
        throw Exception("no database connection");
    }
    // BEGIN cannot be nested in SQLite, not even inside a savepoint.
    if (mConnection->in_transaction()) {
        throw Exception("a transaction is open already");
    }
    Query begin(mConnection, "BEGIN;", {}, Query::Kept{});
    mOpen = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!mOpen) {
        return;
    }
    try {
        // An engine failure that ended the transaction already undid it.
        if (mConnection->in_transaction()) {
            Query rollback(mConnection, "ROLLBACK;", {}, Query::Kept{});
        }
    } catch (...) {
        // The connection ends the transaction itself when it closes; nothing
        // was committed.
    }
}

void ReadTransaction::commit()
{
    if (!mOpen) {
        return;
    }
    Query end(mConnection, "COMMIT;", {}, Query::Kept{});
    // Set only after COMMIT succeeded; if it throws, the destructor still sees an open transaction
    // and rolls it back.
    mOpen = false;
}

// ---------------------------------------------------------------------------

void View::createView(const std::string& name, const std::string& select)
{
    requirePlainIdentifier(name);
    // A view's definition takes no bound parameters, so the select text goes in as it stands. A
    // view that already exists keeps its old definition, even if the select differs.
    Command(mConnection, "CREATE VIEW IF NOT EXISTS " + name + " AS " + select + ";");
}

// For text that has to stand inside an SQL literal: it's becomes it''s, and query_string_quote()
// makes 'it''s' of it.
std::string query_string(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size());
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted;
}

std::string query_string_quote(const std::string& text)
{
    return "'" + query_string(text) + "'";
}

} // namespace SQL
