#pragma once
// The commands that have hot keys, for relabelling their menu items once the
// hot keys are known. The hot-key component fills it.
#include <cstdint>
#include <set>
#include <vector>

class HotKeyCommandTable {
public:
    void addCommand(int32_t command) { mCommands.insert(command); }
    void clear() { mCommands.clear(); }
    // Appends the command ids in ascending order.
    void getCommandIds(std::vector<int32_t>& list) const { list.insert(list.end(), mCommands.begin(), mCommands.end()); }

private:
    std::set<int32_t> mCommands;
};

// The process's table (empty until the hot-key component fills it).
HotKeyCommandTable& getHotKeyCommandTable();
