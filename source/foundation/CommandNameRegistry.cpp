/*
 * Composes a command's readable name once, when the command is added, and stores it with its mask
 * in a list that only grows. Lookups scan that list from the front, so a command added twice
 * answers with its earlier entry. CommandData::initialize fills the process's registry after
 * building its own table.
 */
#include "foundation/CommandNameRegistry.h"

#include "shell/CommandLabel.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"

namespace {

constexpr int kFlyoutSeparatorString = 6942; // " - "

// The menu label without '&', "..." and accelerator.
std::string menuLabel(int32_t commandId)
{
    return getCommandLabel(commandId, true);
}

} // namespace

CommandNameRegistry& CommandNameRegistry::getInstance()
{
    static CommandNameRegistry registry;
    return registry;
}

void CommandNameRegistry::addCommand(int32_t commandId, int32_t mask)
{
    // The flyout and labels are read now; later changes to them do not reach the stored name.
    mEntries.push_back(CommandNameEntry{getCommandMenuPath(commandId), commandId, mask});
}

std::optional<CommandNameEntry> CommandNameRegistry::findEntry(int32_t commandId) const
{
    for (const CommandNameEntry& entry : mEntries) {
        if (entry.mCommandId == commandId) {
            return entry;
        }
    }
    return std::nullopt;
}

int32_t CommandNameRegistry::getMask(int32_t commandId) const
{
    const std::optional<CommandNameEntry> entry = findEntry(commandId);
    // -1 has every bit set, so compare with it before testing a window kind: -1 & 0x0008 is
    // nonzero even for an unknown command.
    return entry ? entry->mMask : -1;
}

std::vector<int32_t> CommandNameRegistry::getCommandIds() const
{
    std::vector<int32_t> ids;
    ids.reserve(mEntries.size());
    for (const CommandNameEntry& entry : mEntries) {
        ids.push_back(entry.mCommandId);
    }
    return ids;
}

std::string getCommandMenuPath(int32_t commandId)
{
    return getCommandMenuPath(commandId, ToolbarMgr::getInstance());
}

std::string getCommandMenuPath(int32_t commandId, const ToolbarMgr& toolbars)
{
    std::string name;
    const int32_t flyout = toolbars.getFlyoutOf(commandId);
    // With a flyout labelled Walls, a command labelled Railing becomes "Walls - Railing"; at -1 it
    // stays "Railing".
    if (flyout != -1) {
        name = menuLabel(flyout) + loadResourceString(kFlyoutSeparatorString);
    }
    return name + menuLabel(commandId);
}
