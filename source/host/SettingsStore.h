#pragma once
// The settings store: named values under a key path, kept in one SQLite file.
// A value is binary or text and keeps its exact bytes, so a missing value is
// told apart from an empty one and a value's size can be asked. Writes of one
// pass go into one transaction: a pass either lands whole or not at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace host {

enum class StoredKind : int { binary = 3, text = 1 };

struct StoredValue {
    StoredKind kind = StoredKind::binary;
    std::vector<uint8_t> bytes; // a text's bytes carry their terminating NUL
};

class SettingsStore {
public:
    // Opens (creating when missing) the store file; isOpen tells whether it worked.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool isOpen() const { return mDb != nullptr; }
    const std::string& getPath() const { return mPath; }

    // The value of a name under a key; none when it is not stored.
    std::optional<StoredValue> query(const std::string& key, const std::string& name) const;
    // Stores (replaces) a value; false when the store cannot write.
    bool set(const std::string& key, const std::string& name, const StoredValue& value);
    bool remove(const std::string& key, const std::string& name);
    // The names stored under a key, in name order.
    std::vector<std::string> names(const std::string& key) const;

    // One transaction around the writes of a pass; commit makes them last.
    bool begin();
    bool commit();
    void rollback();

private:
    std::string mPath;
    sqlite3* mDb = nullptr;
    bool mInTransaction = false;
};

// The program's settings file in the user's configuration folder.
std::string defaultSettingsStorePath();

// The store the program uses (opened on first use). Tests point it at a file
// of their own with setSettingsStorePath, which also closes the open store.
SettingsStore& getSettingsStore();
void setSettingsStorePath(const std::string& path);
std::string getSettingsStorePath();

} // namespace host
