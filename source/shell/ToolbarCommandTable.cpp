#include "shell/CommandIds.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The flyout groups: a group is one mode button that gathers its children.
// runsOwn: a window receiving the group's own command runs that command;
// otherwise it runs the group's default child (0: the group has none).
struct GroupEntry {
    int32_t id;
    int32_t mask;
    int32_t defaultChild;
    bool runsOwn;
    // Ended by the first 0; constant data, so that the table is whole
    // before any code of the program runs.
    int32_t children[8];
};

// Every other command a toolbar can carry: its id, its button kind (1
// command, 2 mode, 3 toggle) and the window kinds it is available in (bit k
// for window kind k; bit 12 for the commands that act on the selection). The
// command availability table and the hot-key contexts are built from it.
struct CommandEntry {
    int32_t id;
    int kind;
    int32_t mask;
};

constexpr GroupEntry kGroups[] = {
    {124, 0x425B, 101, true, {101, 102, 105, 104}},
    {125, 0x425B, 109, true, {20054, 20069, 20070, 20105, 109, 114}},
    {126, 0x404B, 107, true, {107, 113}},
    {127, 0x404B, 121, true, {121, 23451, 842, 23464, 20036}},
    {303, 0x425B, 406, true, {406, 427, 20108}},
    {375, 0x9, 360, false, {360, 362, 365, 361, 363}},
    {376, 0xB, 335, false, {335, 20051, 336, 338, 339}},
    {377, 0xB, 341, false, {341, 342, 343, 344}},
    {378, 0xB, 424, false, {380, 424, 392}},
    {381, 0x8, 422, true, {422, 20041}},
    {385, 0x9, 546, false, {546, 503, 544, 545}},
    {387, 0xB, 462, false, {462, 463, 464, 465}},
    {388, 0x1, 459, false, {459, 648}},
    {389, 0x1, 20237, false, {20237, 299, 20092}},
    {391, 0xB, 311, true, {311, 308}},
    {397, 0x404B, 401, false, {401, 590, 403, 402, 20136, 404, 20043}},
    {440, 0xA, 320, true, {320, 313, 20065, 23459}},
    {542, 0xB, 356, false, {356, 357}},
    {543, 0xB, 680, true, {680, 683, 682, 684}},
    {558, 0x404B, 0, true, {438, 120}},
    {671, 0xB, 685, true, {240, 685, 241, 410, 442, 411}},
    {710, 0x1, 431, false, {431, 225, 395}},
    {724, 0xA, 725, true, {725, 818, 816}},
    {759, 0x9, 451, true, {450, 451, 453}},
    {825, 0x8, 820, false, {820, 821, 822, 20185, 824}},
    {828, 0x9, 834, false, {834, 835, 843}},
    {829, 0x9, 841, false, {841, 827, 20027, 861}},
    {839, 0xB, 831, true, {831, 830}},
    {847, 0x9, 844, false, {844, 20203, 848, 20204, 20007, 20006}},
    {862, 0x8, 472, true, {472, 473, 484, 485, 486, 487}},
    {863, 0x8, 488, true, {488, 489, 494, 495}},
    {864, 0x8, 490, true, {490, 491, 492, 493, 496, 497}},
    {20030, 0x9, 20003, false, {20003, 20004, 20001, 20002}},
    {20042, 0x425B, 0, true, {4002, 4001, 4005, 4003, 4004, 4006}},
    {20127, 0xB, 20134, true, {20134, 20077, 20123, 20125}},
    {20131, 0x1, 20124, false, {20124, 20128, 20129}},
    {20212, 0x9, 20201, false, {20201, 20008, 20009}},
    {20213, 0x9, 20010, false, {20010, 20202, 20205}},
    {20214, 0x9, 20210, false, {20210, 20211}},
    {20215, 0x9, 20206, false, {20206, 20207, 20080, 20081, 20208, 20209}},
    {20217, 0xB, 20050, true, {20050, 20216}},
    {20218, 0x9, 20012, false, {20012, 20013, 20038, 20039, 20222}},
    {20219, 0x9, 769, false, {769, 795}},
    {23440, 0xA, 321, true, {321, 23441, 23442, 23443, 23444}},
};

constexpr CommandEntry kCommands[] = {
    {121, 1, 0x1}, {411, 1, 0x1}, {442, 1, 0x1}, {644, 1, 0x1}, {842, 1, 0x1}, {20129, 1, 0x1}, {23451, 1, 0x1},
    {23464, 1, 0x1}, {308, 1, 0x8}, {311, 1, 0x8}, {320, 1, 0x8}, {453, 1, 0x8}, {472, 1, 0x8}, {473, 1, 0x8},
    {484, 1, 0x8}, {485, 1, 0x8}, {486, 1, 0x8}, {487, 1, 0x8}, {488, 1, 0x8}, {489, 1, 0x8}, {490, 1, 0x8},
    {491, 1, 0x8}, {492, 1, 0x8}, {493, 1, 0x8}, {494, 1, 0x8}, {495, 1, 0x8}, {496, 1, 0x8}, {497, 1, 0x8},
    {498, 1, 0x8}, {20065, 1, 0x8}, {450, 1, 0x9}, {313, 1, 0xA}, {815, 1, 0xA}, {816, 1, 0xA}, {20041, 1, 0xA},
    {240, 1, 0xB}, {241, 1, 0xB}, {380, 1, 0xB}, {392, 1, 0xB}, {426, 1, 0xB}, {568, 1, 0xB}, {680, 1, 0xB},
    {682, 1, 0xB}, {683, 1, 0xB}, {684, 1, 0xB}, {685, 1, 0xB}, {20050, 1, 0xB}, {20077, 1, 0xB}, {20123, 1, 0xB},
    {20125, 1, 0xB}, {20134, 1, 0xB}, {20184, 1, 0xB}, {20216, 1, 0xB}, {564, 1, 0x10}, {249, 1, 0x1000},
    {275, 1, 0x1000}, {276, 1, 0x1000}, {289, 1, 0x1000}, {293, 1, 0x1000}, {445, 1, 0x1000}, {581, 1, 0x1000},
    {582, 1, 0x1000}, {650, 1, 0x1000}, {651, 1, 0x1000}, {663, 1, 0x1000}, {664, 1, 0x1000}, {773, 1, 0x1000},
    {774, 1, 0x1000}, {775, 1, 0x1000}, {776, 1, 0x1000}, {20011, 1, 0x1000}, {20018, 1, 0x1000},
    {20019, 1, 0x1000}, {20074, 1, 0x1000}, {20088, 1, 0x1000}, {20121, 1, 0x1000}, {23413, 1, 0x1000},
    {23424, 1, 0x1000}, {23446, 1, 0x1000}, {23457, 1, 0x1000}, {23458, 1, 0x1000}, {23486, 1, 0x1000},
    {23487, 1, 0x1000}, {20054, 1, 0x4043}, {20069, 1, 0x4043}, {20070, 1, 0x4043}, {104, 1, 0x404B},
    {105, 1, 0x404B}, {107, 1, 0x404B}, {120, 1, 0x404B}, {402, 1, 0x404B}, {403, 1, 0x404B}, {404, 1, 0x404B},
    {438, 1, 0x404B}, {590, 1, 0x404B}, {655, 1, 0x404B}, {667, 1, 0x404B}, {20036, 1, 0x404B}, {20122, 1, 0x404B},
    {20136, 1, 0x404B}, {20196, 1, 0x404B}, {20199, 1, 0x404B}, {20200, 1, 0x404B}, {20220, 1, 0x404B},
    {109, 1, 0x405B}, {406, 1, 0x405B}, {113, 1, 0x424B}, {114, 1, 0x424B}, {100, 1, 0x425B}, {4001, 1, 0x425B},
    {4002, 1, 0x425B}, {4003, 1, 0x425B}, {4004, 1, 0x425B}, {4005, 1, 0x425B}, {4006, 1, 0x425B}, {101, 1, 0x4A5B},
    {102, 1, 0x4A5B}, {801, 1, 0x4A5B}, {805, 1, 0x4A5B}, {812, 1, 0x4A5B}, {1719, 1, 0x4A5B}, {23450, 1, 0x4A5B},
    {654, 1, 0x5043}, {225, 2, 0x1}, {299, 2, 0x1}, {395, 2, 0x1}, {431, 2, 0x1}, {459, 2, 0x1}, {563, 2, 0x1},
    {646, 2, 0x1}, {648, 2, 0x1}, {20092, 2, 0x1}, {20124, 2, 0x1}, {20128, 2, 0x1}, {20237, 2, 0x1}, {451, 2, 0x8},
    {820, 2, 0x8}, {821, 2, 0x8}, {822, 2, 0x8}, {824, 2, 0x8}, {20185, 2, 0x8}, {355, 2, 0x9}, {360, 2, 0x9},
    {361, 2, 0x9}, {362, 2, 0x9}, {363, 2, 0x9}, {365, 2, 0x9}, {367, 2, 0x9}, {424, 2, 0x9}, {503, 2, 0x9},
    {544, 2, 0x9}, {545, 2, 0x9}, {546, 2, 0x9}, {769, 2, 0x9}, {795, 2, 0x9}, {827, 2, 0x9}, {834, 2, 0x9},
    {835, 2, 0x9}, {841, 2, 0x9}, {843, 2, 0x9}, {844, 2, 0x9}, {848, 2, 0x9}, {861, 2, 0x9}, {20001, 2, 0x9},
    {20002, 2, 0x9}, {20003, 2, 0x9}, {20004, 2, 0x9}, {20006, 2, 0x9}, {20007, 2, 0x9}, {20008, 2, 0x9},
    {20009, 2, 0x9}, {20010, 2, 0x9}, {20012, 2, 0x9}, {20013, 2, 0x9}, {20027, 2, 0x9}, {20038, 2, 0x9},
    {20039, 2, 0x9}, {20080, 2, 0x9}, {20081, 2, 0x9}, {20201, 2, 0x9}, {20202, 2, 0x9}, {20203, 2, 0x9},
    {20204, 2, 0x9}, {20205, 2, 0x9}, {20206, 2, 0x9}, {20207, 2, 0x9}, {20208, 2, 0x9}, {20209, 2, 0x9},
    {20210, 2, 0x9}, {20211, 2, 0x9}, {20222, 2, 0x9}, {422, 2, 0xA}, {481, 2, 0xA}, {23454, 2, 0xA},
    {23479, 2, 0xA}, {335, 2, 0xB}, {336, 2, 0xB}, {338, 2, 0xB}, {339, 2, 0xB}, {341, 2, 0xB}, {342, 2, 0xB},
    {343, 2, 0xB}, {344, 2, 0xB}, {356, 2, 0xB}, {357, 2, 0xB}, {457, 2, 0xB}, {462, 2, 0xB}, {463, 2, 0xB},
    {464, 2, 0xB}, {465, 2, 0xB}, {830, 2, 0xB}, {831, 2, 0xB}, {20051, 2, 0xB}, {652, 2, 0x1000}, {837, 2, 0x4003},
    {401, 2, 0x404B}, {20043, 2, 0x404B}, {359, 2, 0x425B}, {410, 3, 0x1}, {321, 3, 0xA}, {725, 3, 0xA},
    {818, 3, 0xA}, {23441, 3, 0xA}, {23442, 3, 0xA}, {23443, 3, 0xA}, {23444, 3, 0xA}, {23459, 3, 0xA},
    {23445, 3, 0x1000}, {20105, 3, 0x4043}, {20108, 3, 0x4043}, {427, 3, 0x404B}, {507, 3, 0x404B},
};

// The cabinet tools of the Build menu are the program's own commands beside
// the table above.
constexpr CommandEntry kCabinetCommands[] = {
    {kCommandBaseCabinet, 2, 0xB}, {kCommandWallCabinet, 2, 0xB}, {kCommandFullHeightCabinet, 2, 0xB},
};

// The Materials List Tools are no registered group, but their default child
// is known.
constexpr int32_t kMaterialsListTools = 550;
constexpr int32_t kMaterialsListDefault = 568;

// The mask of the library-item buttons, and of the toolbar-set buttons.
constexpr int32_t kLibraryItemMask = 0x425B;
constexpr int32_t kToolbarSetMask = 0x400B;
constexpr size_t kMaxChildren = 20;

} // namespace

void ToolbarMgr::registerCommands()
{
    mRegistry.clear();
    const auto add = [this](int kind, int32_t id, int32_t mask, std::vector<int32_t> children) {
        std::shared_ptr<ToolbarControl> control = ToolbarControl::create(kind, id, mask);
        if (!control) {
            return;
        }
        if (children.size() > kMaxChildren) {
            children.resize(kMaxChildren);
        }
        control->setChildren(std::move(children));
        mRegistry[id] = std::move(control);
    };
    for (const GroupEntry& group : kGroups) {
        std::vector<int32_t> children;
        for (const int32_t child : group.children) {
            if (child < 1) {
                break;
            }
            children.push_back(child);
        }
        add(kToolbarModeKind, group.id, group.mask, std::move(children));
    }
    for (const CommandEntry& command : kCommands) {
        add(command.kind, command.id, command.mask, {});
    }
    for (const CommandEntry& command : kCabinetCommands) {
        add(command.kind, command.id, command.mask, {});
    }
    for (int32_t id = kFirstLibraryItemCommand; id <= kLastLibraryItemCommand; ++id) {
        add(kToolbarModeKind, id, kLibraryItemMask, {});
    }
    const size_t sets = std::min<size_t>(mSets.size(), size_t(kToolbarSetCommandEnd - kFirstToolbarSetCommand));
    for (size_t n = 0; n < sets; ++n) {
        add(kToolbarToggleKind, kFirstToolbarSetCommand + int32_t(n), kToolbarSetMask, {});
    }
    for (const ToolbarCommandItem& item : mItems) {
        if (const auto found = mRegistry.find(item.mCommandId); found != mRegistry.end()) {
            found->second->setEnabled(item.mEnabled);
        }
    }
}

void ToolbarMgr::initDefaultChildren()
{
    mDefaultChild.clear();
    for (const GroupEntry& group : kGroups) {
        if (group.defaultChild != 0) {
            mDefaultChild[group.id] = group.defaultChild;
        }
    }
    mDefaultChild[kMaterialsListTools] = kMaterialsListDefault;
}

int32_t ToolbarMgr::getCommandToRun(int32_t commandId)
{
    if (commandId == kMaterialsListTools) {
        return commandId;
    }
    for (const GroupEntry& group : kGroups) {
        if (group.id == commandId) {
            return group.runsOwn || group.defaultChild == 0 ? commandId : group.defaultChild;
        }
    }
    return commandId;
}

std::vector<ToolbarCommandItem> ToolbarMgr::collectControls() const
{
    std::vector<ToolbarCommandItem> items;
    items.reserve(mRegistry.size());
    for (const auto& [id, control] : mRegistry) {
        items.push_back({id, control->getWindowMask(), control->isEnabled()});
    }
    return items;
}
