#include "app/UserHotkeysIO.h"

#include <exception>
#include <map>

#include <boost/lexical_cast.hpp>

#include "app/AcceleratorTables.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "app/UserHotkeys.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/CommandData.h"
#include "foundation/HotKeyCommandTable.h"
#include "foundation/VixUtil.h"

namespace {

constexpr int kHotkeyFileFailed = 272032244;

// The mask bit of each context, in context order.
struct ContextBit {
    int32_t bit;
    const char* name;
};
const ContextBit kContextBits[] = {
    {0x0001, "Plan"},       {0x0040, "Layout"},         {0x0002, "Elevation"}, {0x0008, "3D Views"},
    {0x0010, "Materials List"}, {0x4000, "CAD Detail"}, {0x0200, "Raytrace"},  {0x0800, "Startup"},
};
// A command of the edit bit is available in every context of a window that
// edits: not the materials list, not the start-up frame.
constexpr int32_t kEditBit = 0x1000;
constexpr int32_t kEditContexts = 0x424B;

// The table that no command is available in, installed empty.
const char* const kSpreadSheetContext = "SpreadSheet";

struct FixedBinding {
    int32_t command;
    int keyCode;
    int flags;
};
const FixedBinding kFixedBindings[] = {
    {650, 9, 0},                  // Tab: select next object
    {20145, 316, 0},              // the arrow keys, alone and with Shift
    {20144, 319, 0},
    {20146, 318, 0},
    {20143, 317, 0},
    {20145, 316, kAccelShift},
    {20144, 319, kAccelShift},
    {20146, 318, kAccelShift},
    {20143, 317, kAccelShift},
    {654, 8, 0},                  // Backspace and Delete: delete
    {654, 127, 0},
    {4004, 9, kAccelCtrl},        // next and previous window
    {4006, 9, kAccelCtrl | kAccelShift},
    {803, 342, 0},                // F1: help on the current mode
};

} // namespace

UserHotkeysIO::UserHotkeysIO(bool /*useUserFile*/) : mUseDefaultFile(true)
{
    splitString(kHotkeyContexts, ',', mContexts);
}

std::string UserHotkeysIO::getFilePath() const
{
    return getHotkeysFolder() + "UserHotkeys.xml";
}

std::vector<std::string> UserHotkeysIO::contextsOfCommand(int32_t command)
{
    int32_t mask = CommandData::getMask(command).value_or(-1);
    if ((mask & kEditBit) != 0) {
        mask = kEditContexts;
    }
    std::vector<std::string> names;
    for (const ContextBit& context : kContextBits) {
        if ((mask & context.bit) != 0) {
            names.emplace_back(context.name);
        }
    }
    return names;
}

bool UserHotkeysIO::isUserAssignableCommand(int32_t command)
{
    switch (command) {
    case 100:   // toolbar spacer
    case 470:   // place electrical
    case 522:   // place window
    case 525:   // place doorway
    case 526:   // place door
    case 533:   // delete the selected object
    case 535:   // rename the selected object
    case kCommandNextObject:
    case kCommandDelete:
    case kCommandContextHelp:
    case kCommandNextWindow:
    case kCommandPreviousWindow:
    case 20231: // edit behaviour
        return false;
    default:
        return command < 20143 || command > 20146; // the arrow-key commands
    }
}

void UserHotkeysIO::addFixedHotkeys(AcceleratorTables& tables)
{
    for (const FixedBinding& binding : kFixedBindings) {
        tables.addEntryToCommandTables(binding.command, binding.keyCode, binding.flags);
    }
    tables.addEditBehaviorKeys();
}

void UserHotkeysIO::load(AcceleratorTables& tables)
{
    const std::string path = getFilePath();
    std::vector<UserHotkeyCommand> commands;
    try {
        commands = readUserHotkeys(path);
    } catch (const std::exception&) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kHotkeyFileFailed, nullptr, {}, {path});
        // Without the file the keys that no file can change must still
        // work: Delete, Backspace, Tab, the arrows and F1 would otherwise
        // do nothing at all. Tables that hold them already keep one copy.
        for (const FixedBinding& binding : kFixedBindings) {
            if (tables.findCommandsForKey(binding.command, binding.keyCode, binding.flags).count(binding.command) == 0) {
                tables.addEntryToCommandTables(binding.command, binding.keyCode, binding.flags);
            }
        }
        tables.addEditBehaviorKeys();
        return;
    }

    std::map<std::string, std::vector<AcceleratorEntry>> lists;
    for (const std::string& name : mContexts) {
        lists[name];
    }
    for (const UserHotkeyCommand& command : commands) {
        if (!CommandData::getMask(command.id) || !isUserAssignableCommand(command.id)) {
            continue;
        }
        Keystroke keystroke;
        try {
            keystroke = parseKeystroke(command.keyCodes);
        } catch (const UserHotkeysIOException&) {
            continue;
        } catch (const boost::bad_lexical_cast&) {
            continue;
        }
        for (const std::string& name : contextsOfCommand(command.id)) {
            const auto list = lists.find(name);
            if (list != lists.end()) {
                list->second.push_back(makeAcceleratorEntry(keystroke.flags, keystroke.keyCode, command.id));
            }
        }
    }
    lists[kSpreadSheetContext];

    tables.clearHotKeyTexts();
    for (auto& [name, entries] : lists) {
        tables.eraseTable(name);
        tables.addTable(name, std::move(entries));
    }
    addFixedHotkeys(tables);

    HotKeyCommandTable& hotKeyCommands = getHotKeyCommandTable();
    hotKeyCommands.clear();
    for (const auto& [command, text] : tables.getHotKeyTexts()) {
        hotKeyCommands.addCommand(command);
    }
}
