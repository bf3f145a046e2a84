#include "foundation/CommandData.h"

#include <initializer_list>

#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"
#include "error/MessagingSystem.h"
#include "foundation/CommandDataMenuBar.h"
#include "foundation/CommandNameRegistry.h"

namespace {

constexpr long long kUnknownWindowKind = 314007960;

struct FixedRow {
    int32_t mMask;
    std::initializer_list<int32_t> mIds;
};

// Stored in this order over the toolbar items; a later row wins. Bit 11
// (0x0800) belongs to no window kind: it is kept and never matches.
const FixedRow kFixedRows[] = {
    {0x0008, {23465, 23466, 23467, 23468, 23469, 23470, 23471, 23472}},
    {0x0000, {533, 535}},                                  // delete, rename the selected object
    {0x425b, {415}},                                       // toolbar on or off
    {0x4a5b, {809, 803}},                                  // user's guide, help on the current mode
    {0x425b, {115, 504, 20147, 20151, 20141, 20142}},      // close, close all, cancel selection, previous/next command
    {0x424b, {20231}},
    {0x0008, {20150, 383, 384}},                           // camera spin, field of view larger/smaller
    {0x404b, {20223, 20161}},                              // clear snaps, skip snaps
    {0x405b, {20195, 20194}},                              // copy marked object, delete marked object for pasting
    {0x4a5b, {116}},                                       // exit
    {0x0008, {20144, 20145, 20143, 20146}},
    {0x4a5b, {808, 802, 349, 350, 764, 23439, 20024, 807}}, // web links and about box
    {0x000b, {573, 446, 513}},                             // default materials, wall defaults, wall types
    {0x404b, {585, 511}},                                  // dimension defaults, general plan defaults
    {0x0001, {432, 474}},                                  // plan background colour, cursor cross hairs
    {0x425b, {501, 502, 20399}},                           // toolbar styles, customising
    {0x000b, {512, 579, 515, 20040}},                      // door, exterior door, window defaults; custom ceiling planes
    {0x4003, {838}},                                       // plant schedule defaults
    {0x4043, {20238, 20153, 20085}},                       // rich text, text and arrow defaults
    {0x000b, {470}},
    {0x425b, {20118}},                                     // clear printer information
    {0x0008, {20187, 20190, 20189, 20188}},                // arrow-key camera modes
    {0x000b, {479}},                                       // rebuild floors and ceilings
    {0x404b, {400}},                                       // repaint window
};

struct CommandState {
    std::map<int32_t, int32_t> mTable;
    std::optional<int> mKind;
    int32_t mKindBit = 0;
};

CommandState& state()
{
    static CommandState commands;
    return commands;
}

} // namespace

std::map<int32_t, int32_t> CommandData::buildTable(const std::vector<ToolbarCommandItem>& items)
{
    std::map<int32_t, int32_t> table;
    for (const ToolbarCommandItem& item : items) {
        table[item.mCommandId] = item.mMask;
    }
    for (const FixedRow& row : kFixedRows) {
        for (const int32_t id : row.mIds) {
            table[id] = row.mMask;
        }
    }
    return table;
}

void CommandData::initialize()
{
    std::map<int32_t, int32_t>& table = state().mTable;
    if (!table.empty()) {
        return;
    }
    const ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    std::vector<ToolbarCommandItem> items = toolbars.collectControls();
    items.insert(items.end(), toolbars.getCommandItems().begin(), toolbars.getCommandItems().end());
    table = buildTable(items);
    CommandNameRegistry& names = CommandNameRegistry::getInstance();
    for (const auto& [id, mask] : table) {
        if (id < kFirstLibraryItemCommand || id > kLastLibraryItemCommand) {
            names.addCommand(id, mask);
        }
    }
}

int32_t CommandData::windowKindBit(int kind)
{
    switch (kind) {
    case kWindowKindPlan:
    case kWindowKind3DView:
    case kWindowKindCameraView:
    case kWindowKindDocument4:
    case kWindowKindSpecialView:
    case kWindowKindDocument8:
    case kWindowKindLayout:
        return int32_t{1} << kind;
    default:
        reportInternalError("CommandData", __LINE__, kUnknownWindowKind);
        return 0;
    }
}

void CommandData::enableForWindowKind(int kind)
{
    initialize();
    CommandState& commands = state();
    commands.mKind = kind;
    commands.mKindBit = windowKindBit(kind);

    wxMenuBar* menuBar = getFrameMenuBar();
    if (menuBar == nullptr) {
        return;
    }
    applyCommandAvailability(menuBar, commands.mTable, commands.mKindBit);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    for (const auto& [id, mask] : commands.mTable) {
        toolbars.enableCommand(id, (mask & commands.mKindBit) != 0);
    }
}

const std::map<int32_t, int32_t>& CommandData::getTable()
{
    return state().mTable;
}

std::optional<int32_t> CommandData::getMask(int32_t commandId)
{
    const auto found = state().mTable.find(commandId);
    if (found == state().mTable.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<int> CommandData::getCurrentWindowKind()
{
    return state().mKind;
}

std::optional<bool> CommandData::isEnabled(int32_t commandId)
{
    const std::optional<int32_t> mask = getMask(commandId);
    if (!mask || !state().mKind) {
        return std::nullopt;
    }
    return (*mask & state().mKindBit) != 0;
}

bool isCommand20135(int32_t commandId)
{
    return commandId == 20135;
}
