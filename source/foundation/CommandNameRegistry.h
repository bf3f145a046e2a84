#pragma once
// Readable names of menu commands for the hot-key editor and the hot-key
// file: the command's menu label, preceded by the label of the toolbar
// flyout that holds it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ToolbarMgr;

struct CommandNameEntry {
    std::string mName;
    int32_t mCommandId = 0;
    int32_t mMask = 0; // window kinds the command is available in
};

class CommandNameRegistry {
public:
    CommandNameRegistry() = default;
    CommandNameRegistry(const CommandNameRegistry&) = delete;
    CommandNameRegistry& operator=(const CommandNameRegistry&) = delete;

    // The process's registry, created on first use.
    static CommandNameRegistry& getInstance();

    // Appends an entry named by getCommandMenuPath.
    void addCommand(int32_t commandId, int32_t mask);

    // A copy of the first entry of the command, or none.
    std::optional<CommandNameEntry> findEntry(int32_t commandId) const;
    // The mask of the first entry of the command, or -1.
    int32_t getMask(int32_t commandId) const;
    // The commands of all entries, in the order they were added.
    std::vector<int32_t> getCommandIds() const;

    const std::vector<CommandNameEntry>& entries() const { return mEntries; }

private:
    std::vector<CommandNameEntry> mEntries;
};

// The readable name of a command: "flyout label - command label" when a
// toolbar flyout holds the command, else the command label alone. Labels are
// menu labels without '&', "..." and accelerator.
std::string getCommandMenuPath(int32_t commandId);
// The same with the flyouts of the given toolbar manager.
std::string getCommandMenuPath(int32_t commandId, const ToolbarMgr& toolbars);
