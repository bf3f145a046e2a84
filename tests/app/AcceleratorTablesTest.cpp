// Hot-key texts and the named accelerator tables.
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makeHotKeyText(c.key, c.flags), c.text) << c.text;
    }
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
    tables.addEntry("Layout", 104, WXK_F12, 0);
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
