#pragma once
// The SQL access layer of the library databases: connections, statements run
// as they are made, prepared statements that take their values as bound
// parameters, and transactions that nest (each one a savepoint). Every
// failure of the engine is thrown as SQL::Exception carrying its message; no
// value from outside ever becomes part of a statement's text.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SQL {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int code = 0) : mMessage(std::move(message)), mCode(code) {}
    const char* what() const noexcept override { return mMessage.c_str(); }
    // The engine's result code (0 when the failure is the layer's own).
    int code() const { return mCode; }

private:
    std::string mMessage;
    int mCode;
};

// The NULL value of a bound parameter.
struct null_type {};
inline constexpr null_type null{};

using Blob = std::vector<unsigned char>;
// One bound value: NULL, integer, real, text or bytes.
using Value = std::variant<null_type, int64_t, double, std::string, Blob>;

class Connection {
public:
    // Opens the file, creating an empty database when none exists; a file
    // that exists but may not be written is opened read-only, so nothing can
    // change it. Throws Exception when the file cannot be opened or is no
    // database.
    static std::shared_ptr<Connection> createConnection(const std::string& path);
    // An empty database in memory.
    static std::shared_ptr<Connection> createMemoryConnection();

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    long get_user_version();
    void set_user_version(long version);
    bool table_exists(const std::string& name);
    // Whether the table has a column of that name (case-blind).
    bool column_exists(const std::string& table, const std::string& column);
    int64_t get_last_insert_rowid();
    void set_synchronous_flag(long mode);
    // How long a statement waits for another connection's lock before it
    // fails as busy (file connections start with the default).
    static constexpr int kDefaultBusyMilliseconds = 2000;
    void set_busy_timeout(int milliseconds);
    bool isReadOnly() const { return mReadOnly; }
    // Whether a transaction is open on the connection.
    bool in_transaction() const;
    // A number that moves whenever the file's content changes, through this
    // connection or any other, as of the transaction open now (or the last
    // one): the same number means the same content. Read inside a
    // transaction once a question has read the file.
    uint32_t data_version();

    // Closes the database; throws when the engine refuses (statements still
    // open). Later use of the connection throws.
    void close();

    sqlite3* handle() const;
    // The text of the next savepoint of this connection.
    std::string nextSavepointName();

    // Compiled statements kept for asking again (see Query's kept form):
    // taking one hands it over (null when none of that text is kept);
    // keeping one hands it back, reset, the oldest let go beyond a few.
    sqlite3_stmt* takeKeptStatement(const std::string& sql);
    void keepStatement(const std::string& sql, sqlite3_stmt* statement) noexcept;

private:
    Connection(sqlite3* database, bool readOnly) : mDatabase(database), mReadOnly(readOnly) {}
    void finalizeKeptStatements() noexcept;

    sqlite3* mDatabase;
    bool mReadOnly;
    uint64_t mSavepoints = 0;
    std::vector<std::pair<std::string, sqlite3_stmt*>> mKeptStatements;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A compiled statement and its bound values; the base of the statement kinds.
class Statement {
public:
    Statement(const ConnectionPtr& connection, const std::string& sql);
    // kept: compiled once and kept by the connection for the next statement
    // of the same text (for questions asked again and again).
    Statement(const ConnectionPtr& connection, const std::string& sql, bool kept);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

protected:
    void bindNext(const Value& value);
    // Binds the bytes without copying them first.
    void bindNextBlob(const Blob& bytes);
    // Runs the statement from the start with its bindings: true when a row is
    // current afterwards.
    bool run();
    bool step();

    ConnectionPtr mConnection;
    sqlite3_stmt* mStatement = nullptr;
    // The text under which a kept statement goes back; empty otherwise.
    std::string mKeptAs;
    int mNextParameter = 1;
    bool mHasRow = false;
};

// Runs one statement (no result rows) while it is made.
class Command : public Statement {
public:
    Command(const ConnectionPtr& connection, const std::string& sql);
    Command(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values);
};

// A query: runs while it is made, its first row then current.
class Query : public Statement {
public:
    Query(const ConnectionPtr& connection, const std::string& sql);
    // With the values bound to its "?" placeholders from the left.
    Query(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values);
    // The same through a statement the connection keeps compiled.
    struct Kept {};
    Query(const ConnectionPtr& connection, const std::string& sql, const std::vector<Value>& values, Kept);

    bool next_row();
    // Runs the query again from its first row.
    void execute();
    bool has_row() const { return mHasRow; }

    int column_count() const;
    // True for NULL and when no row is current.
    bool is_null(int column) const;
    int get_int(int column) const;
    int64_t get_int64(int column) const;
    double get_double(int column) const;
    bool get_bool(int column) const;
    std::string get_string(int column) const;
    void get_blob(int column, Blob& bytes) const;
};

// A statement whose "?" placeholders take values from the left through %.
class Prep_Statement : public Statement {
public:
    Prep_Statement(const ConnectionPtr& connection, const std::string& sql);

    Prep_Statement& operator%(null_type);
    Prep_Statement& operator%(int value);
    Prep_Statement& operator%(int64_t value);
    Prep_Statement& operator%(double value);
    Prep_Statement& operator%(bool value);
    Prep_Statement& operator%(const std::string& value);
    Prep_Statement& operator%(const char* value) { return *this % std::string(value); }
    // An empty buffer is bound as NULL.
    Prep_Statement& operator%(const Blob& value);
    Prep_Statement& operator%(const Value& value);

    // Runs the statement; its bindings are cleared for the next use.
    void execute();
};

// A transaction, nested in any open one: a savepoint of the connection.
// Destroying one that was neither committed nor rolled back rolls it back.
class Transaction {
public:
    explicit Transaction(const ConnectionPtr& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when the engine cannot commit; the transaction then stays open
    // (and is rolled back when it ends).
    void commit();
    void rollback();
    bool isOpen() const { return mOpen; }

private:
    ConnectionPtr mConnection;
    std::string mName;
    bool mOpen = false;
};

// A transaction opened outside any other, for questions that should see the
// file as one: the file's locks are taken at its first question and let go
// when it ends, once however many questions it holds; its own statements are
// kept compiled. Ending it without commit rolls it back.
class ReadTransaction {
public:
    // Throws when a transaction is open on the connection already.
    explicit ReadTransaction(const ConnectionPtr& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // Throws when the engine cannot end it; it is then rolled back when it
    // ends.
    void commit();

private:
    ConnectionPtr mConnection;
    bool mOpen = false;
};

class View {
public:
    explicit View(const ConnectionPtr& connection) : mConnection(connection) {}
    // Creates the view unless one of that name exists.
    void createView(const std::string& name, const std::string& select);

private:
    ConnectionPtr mConnection;
};

// The text with each single quote doubled; the same enclosed in quotes.
std::string query_string(const std::string& text);
std::string query_string_quote(const std::string& text);

} // namespace SQL
