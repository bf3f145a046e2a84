#pragma once
// The hot keys of the program: one named accelerator table per window kind,
// installed on the frame by the window that becomes active, and the hot-key
// text of every command for the menus.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class wxAcceleratorTable;

// Modifier flags of an entry.
constexpr int kAccelAlt = 1;
constexpr int kAccelCtrl = 2;
constexpr int kAccelShift = 4;

// Entries keep the key codes of hot-key files and of the built-in bindings
// (316 Left, 317 Up, 342 F1, 368 Page Up, ...). The toolkit numbers the keys
// after Caps Lock two lower and the keypad keys after keypad Down four lower,
// and has one code each for Page Up and Page Down where those files have two.
// The toolkit's code of a stored one; characters and the keys up to Caps
// Lock are the same in both.
int toolkitKeyCode(int storedCode);

struct AcceleratorEntry {
    int flags = 0;
    int keyCode = 0;
    int32_t command = 0;
    bool operator==(const AcceleratorEntry&) const = default;
};

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<AcceleratorEntry> entries) : mEntries(std::move(entries)) {}

    const std::vector<AcceleratorEntry>& getEntries() const { return mEntries; }
    std::vector<AcceleratorEntry>& getEntries() { return mEntries; }
    // Command id to the position of its entry (the last one wins); filled by
    // buildIndex, which copies made for windows run.
    const std::map<int32_t, size_t>& getIndex() const { return mIndex; }
    void buildIndex();

    // The toolkit's table: the entries, and for every upper-case letter
    // without modifiers its lower-case letter too. No entries give the
    // toolkit's null table.
    wxAcceleratorTable toWxTable() const;
    // The entries the toolkit's table is made of.
    std::vector<AcceleratorEntry> getToolkitEntries() const;

private:
    std::vector<AcceleratorEntry> mEntries;
    std::map<int32_t, size_t> mIndex;
};

class AcceleratorTables {
public:
    // Stores a whole table under a new name, then records the hot-key text of
    // each entry in order. A name that exists already is a failed check; its
    // entries are replaced.
    void addTable(const std::string& name, std::vector<AcceleratorEntry> entries);
    // Appends one entry to the named table (made when missing) and records
    // the command's hot-key text. A letter without modifiers is stored in
    // upper case.
    void addEntry(const std::string& tableName, int32_t command, int keyCode, int flags);
    // addEntry in every table the command is available in; answers how many.
    int addEntryToCommandTables(int32_t command, int keyCode, int flags);
    // The commands bound to the key in the command's tables, in table order,
    // stopping at the first table that does not exist.
    std::set<int32_t> findCommandsForKey(int32_t command, int keyCode, int flags) const;
    // The same over the named tables in the given order.
    std::set<int32_t> findCommandsForKey(const std::vector<std::string>& tableNames, int keyCode, int flags) const;
    // The keys of the edit behaviour command that nothing else uses.
    void addEditBehaviorKeys();

    // A copy of the named table with its index; an empty one when missing.
    AcceleratorTable getTable(const std::string& name) const;
    bool hasTable(const std::string& name) const { return aTables.count(name) != 0; }

    std::string getHotKeyText(int32_t command) const;
    // Command id to its hot-key text, for every command that has a hot key.
    const std::map<int32_t, std::string>& getHotKeyTexts() const { return mHotKeyTexts; }
    void clearHotKeyTexts() { mHotKeyTexts.clear(); }
    void eraseTable(const std::string& name) { aTables.erase(name); }

    // Commands that the menus show under another command's id: a hot key of
    // the first is the second's text, and a key lookup answers the second.
    void setCommandAlias(int32_t command, int32_t shownAs);
    int32_t aliasOf(int32_t command) const;

private:
    std::map<std::string, AcceleratorTable> aTables;
    std::map<int32_t, std::string> mHotKeyTexts;
    std::map<int32_t, int32_t> mCommandAliases;
};

// The command that binds keys for the edit framework's drag modifiers.
constexpr int32_t kEditBehaviorCommand = 20231;

// The display text of a key: "Ctrl+", "Shift+", "Alt+" and the key's name.
std::string makeHotKeyText(int keyCode, int flags);

// The system's code of a toolkit key. A virtual key is one the system names
// (function, cursor and keypad keys) rather than one shown by its character;
// the extended keys are those of the cursor block, Delete, Insert and the
// keypad's Enter and minus. The keypad's Enter is the extended Enter (13).
int keyToSystemKey(int keyCode, bool& isVirtual, bool& extended);

// An entry of a table: a letter without modifiers is stored in upper case.
AcceleratorEntry makeAcceleratorEntry(int flags, int keyCode, int32_t command);

// The names of the tables a command is available in, in the hot-key
// component's order (the contexts of its availability mask).
std::vector<std::string> getAcceleratorTableNames(int32_t command);
