// Hot-key texts and the named accelerator tables.
#include <set>

#include <gtest/gtest.h>

#include <wx/defs.h>

#include "app/AcceleratorTables.h"

TEST(HotKeyText, ModifiersComeInOrderBeforeTheKeyName)
{
    const struct {
        int key;
        int flags;
        const char* text;
    } cases[] = {
        {WXK_F1, kAccelCtrl | kAccelShift, "Ctrl+Shift+F1"},
        {WXK_F12, kAccelAlt | kAccelShift | kAccelCtrl, "Ctrl+Shift+Alt+F12"},
        {'z', kAccelCtrl, "Ctrl+Z"},
        {' ', 0, "Space"},
        {9, 0, "Tab"},
        {13, kAccelShift, "Shift+Enter"},
        {10, 0, "Enter"},
        {27, 0, "Escape"},
        {WXK_DELETE, 0, "Delete"},
        {WXK_PAGEDOWN, 0, "Page Down"},
        {WXK_NUMPAD_ENTER, 0, "Num Enter"},
        {WXK_LEFT, kAccelAlt, "Alt+Left"},
        {'s', kAccelCtrl | kAccelShift, "Ctrl+Shift+S"},
        // A key the system has no name for leaves the modifiers alone.
        {WXK_NUMPAD_HOME, kAccelAlt, "Alt+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makeHotKeyText(c.key, c.flags), c.text) << c.text;
    }
}

TEST(HotKeyText, SystemKeysTellVirtualAndExtendedKeysApart)
{
    const struct {
        int key;
        int system;
        bool isVirtual;
        bool extended;
    } cases[] = {
        {'S', 'S', false, false},          {13, 13, false, false},
        {WXK_NUMPAD_ENTER, 13, true, true}, {WXK_DELETE, WXK_DELETE, true, true},
        {WXK_LEFT, WXK_LEFT, true, true},  {WXK_DOWN, WXK_DOWN, true, true},
        {WXK_END, WXK_END, true, true},    {WXK_HOME, WXK_HOME, true, true},
        {WXK_INSERT, WXK_INSERT, true, true}, {WXK_PAGEUP, WXK_PAGEUP, true, true},
        {WXK_PAGEDOWN, WXK_PAGEDOWN, true, true}, {WXK_NUMPAD_SUBTRACT, WXK_NUMPAD_SUBTRACT, true, true},
        {WXK_F5, WXK_F5, true, false},     {WXK_NUMPAD7, WXK_NUMPAD7, true, false},
    };
    for (const auto& c : cases) {
        bool isVirtual = !c.isVirtual;
        bool extended = !c.extended;
        EXPECT_EQ(keyToSystemKey(c.key, isVirtual, extended), c.system) << c.key;
        EXPECT_EQ(isVirtual, c.isVirtual) << c.key;
        EXPECT_EQ(extended, c.extended) << c.key;
    }
}

// Commands that the menus show under another id take their hot keys with
// them, and a key lookup names the shown command.
TEST(AcceleratorTables, AliasedCommandsStoreAndAnswerTheCommandTheMenusShow)
{
    AcceleratorTables tables;
    tables.setCommandAlias(20400, 359);
    tables.addEntry("Plan", 20400, 'Q', kAccelCtrl);
    EXPECT_EQ(tables.getHotKeyText(359), "Ctrl+Q");
    EXPECT_EQ(tables.getHotKeyText(20400), "");
    tables.addTable("Layout", {{kAccelAlt, 'W', 20400}, {kAccelAlt, 'W', 655}});
    EXPECT_EQ(tables.getHotKeyText(359), "Alt+W");
    EXPECT_EQ(tables.findCommandsForKey(std::vector<std::string>{"Layout"}, 'W', kAccelAlt),
              (std::set<int32_t>{359, 655}));
    // The table itself keeps the command it was given.
    EXPECT_EQ(tables.getTable("Plan").getEntries().front().command, 20400);
}

// The lookup runs through the named tables in order and stops at the first
// name that has no table.
TEST(AcceleratorTables, AKeyLookupStopsAtTheFirstMissingTable)
{
    AcceleratorTables tables;
    tables.addEntry("Plan", 101, 'K', kAccelCtrl);
    tables.addEntry("Layout", 102, 'K', kAccelCtrl);
    tables.addEntry("3D Views", 103, 'K', kAccelCtrl);
    EXPECT_EQ(tables.findCommandsForKey(std::vector<std::string>{"Plan", "Missing", "Layout"}, 'K', kAccelCtrl),
              (std::set<int32_t>{101}));
    EXPECT_EQ(tables.findCommandsForKey(std::vector<std::string>{"Plan", "Layout", "3D Views"}, 'K', kAccelCtrl),
              (std::set<int32_t>{101, 102, 103}));
    EXPECT_TRUE(tables.findCommandsForKey(std::vector<std::string>{"Plan"}, 'K', 0).empty());
}

TEST(AcceleratorTables, APlainLetterIsStoredInUpperCaseAndAnswersBothCases)
{
    AcceleratorTables tables;
    tables.addEntry("Plan", 359, 'a', 0);
    tables.addEntry("Plan", 655, 'z', kAccelCtrl);
    const AcceleratorTable plan = tables.getTable("Plan");
    ASSERT_EQ(plan.getEntries().size(), 2u);
    EXPECT_EQ(plan.getEntries()[0], (AcceleratorEntry{0, 'A', 359}));
    // With a modifier the code stays as given.
    EXPECT_EQ(plan.getEntries()[1], (AcceleratorEntry{kAccelCtrl, 'z', 655}));
    EXPECT_EQ(tables.getHotKeyText(359), "A");
    EXPECT_EQ(plan.getIndex().at(655), 1u);

    const std::vector<AcceleratorEntry> toolkit = plan.getToolkitEntries();
    const std::vector<AcceleratorEntry> expected = {{0, 'A', 359}, {kAccelCtrl, 'z', 655}, {0, 'a', 359}};
    EXPECT_EQ(toolkit, expected);
    // A missing table is empty and installs nothing.
    EXPECT_TRUE(tables.getTable("Layout").getEntries().empty());
    EXPECT_TRUE(tables.getTable("Layout").getToolkitEntries().empty());
}

TEST(AcceleratorTables, TheLastTextRecordedForACommandWins)
{
    AcceleratorTables tables;
    tables.addEntry("Plan", 104, 'S', kAccelCtrl | kAccelShift);
    // F12 in the numbering of hot-key files.
    tables.addEntry("Layout", 104, 353, 0);
    EXPECT_EQ(tables.getHotKeyText(104), "F12");
    EXPECT_EQ(tables.getHotKeyText(105), "");
    // A whole table records its entries' texts in order.
    tables.addTable("Startup", {{kAccelCtrl, 'N', 101}, {kAccelCtrl, 'O', 101}});
    EXPECT_EQ(tables.getHotKeyText(101), "Ctrl+O");
}

TEST(AcceleratorTables, EditBehaviourKeysSkipKeysBoundToOtherCommands)
{
    AcceleratorTables tables;
    tables.addEntry("Plan", 401, 'Z', 0);
    tables.addEditBehaviorKeys();
    std::vector<AcceleratorEntry> behaviour;
    const AcceleratorTable plan = tables.getTable("Plan");
    for (const AcceleratorEntry& entry : plan.getEntries()) {
        if (entry.command == kEditBehaviorCommand) {
            behaviour.push_back(entry);
        }
    }
    const std::vector<AcceleratorEntry> expected = {{kAccelAlt, 90, kEditBehaviorCommand}, {kAccelAlt, 47, kEditBehaviorCommand},
                                                    {0, 47, kEditBehaviorCommand},         {0, 88, kEditBehaviorCommand},
                                                    {0, 46, kEditBehaviorCommand},         {0, 67, kEditBehaviorCommand},
                                                    {0, 44, kEditBehaviorCommand},         {0, 70, kEditBehaviorCommand}};
    EXPECT_EQ(behaviour, expected);
    EXPECT_EQ(tables.findCommandsForKey(kEditBehaviorCommand, 90, 0), (std::set<int32_t>{401}));
}

// Hot-key files and the built-in bindings number the keys after Caps Lock
// as the toolkit did before it dropped its second pair of page keys: the
// toolkit's table gets the toolkit's codes, and the menus the keys' names.
TEST(AcceleratorTables, StoredKeyCodesReachTheToolkitAsTheKeysTheyName)
{
    const struct {
        int stored;
        int toolkit;
        const char* text;
    } cases[] = {
        {'A', 'A', "A"},          {27, 27, "Escape"},
        {127, WXK_DELETE, "Delete"}, {WXK_CAPITAL, WXK_CAPITAL, "Caps Lock"},
        {312, WXK_PAGEUP, "Page Up"}, {313, WXK_PAGEDOWN, "Page Down"},
        {314, WXK_END, "End"},     {315, WXK_HOME, "Home"},
        {316, WXK_LEFT, "Left"},   {317, WXK_UP, "Up"},
        {318, WXK_RIGHT, "Right"}, {319, WXK_DOWN, "Down"},
        {324, WXK_INSERT, "Insert"}, {342, WXK_F1, "F1"},
        {365, WXK_F24, "F24"},     {368, WXK_PAGEUP, "Page Up"},
        {369, WXK_PAGEDOWN, "Page Down"}, {372, WXK_NUMPAD_ENTER, "Num Enter"},
        {383, WXK_NUMPAD_PAGEUP, ""}, {385, WXK_NUMPAD_PAGEDOWN, ""},
        {396, WXK_NUMPAD_DIVIDE, "Num /"}, {399, WXK_WINDOWS_MENU, "Application"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkitKeyCode(c.stored), c.toolkit) << c.stored;
        AcceleratorTables tables;
        tables.addEntry("3D Views", 20145, c.stored, 0);
        EXPECT_EQ(tables.getTable("3D Views").getToolkitEntries().front().keyCode, c.toolkit) << c.stored;
        if (*c.text != 0) {
            EXPECT_EQ(tables.getHotKeyText(20145), c.text) << c.stored;
        }
    }
    // A whole table's texts are the keys' names too.
    AcceleratorTables tables;
    tables.addTable("3D Views", {{kAccelShift, 316, 20145}});
    EXPECT_EQ(tables.getHotKeyText(20145), "Shift+Left");
}
