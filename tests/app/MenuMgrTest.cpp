// Menu bars built from the menu resources, item labels, greyed icons, menu
// letters and the recent-file list.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/menu.h>

#include "FrameTestSupport.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "app/MenuResources.h"
#include "shell/ToolbarMgr.h"
#include "shell/PrefMgr.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"

using testing_support::ensureGui;
using testing_support::HookGuard;
using testing_support::MenuMgrGuard;

namespace {

std::string hotKeyOf(int32_t command)
{
    switch (command) {
    case 655: return "Ctrl+Z";
    case 105: return "Ctrl+S";
    default: return {};
    }
}

wxMenu* menuTitled(wxMenuBar* bar, const std::string& title)
{
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (bar->GetMenuLabel(i) == title) {
            return bar->GetMenu(i);
        }
    }
    return nullptr;
}

// A file that exists for the test.
std::string touch(const std::filesystem::path& path)
{
    testing_support::writeFile(path, "x");
    return path.string();
}

} // namespace

TEST(MenuResources, EveryKindButTheRaytraceMenuHasItsResource)
{
    EXPECT_EQ(getMenuResourceNames(), (std::vector<std::string>{"TovelInitMenu", "TovelMainMenu", "TovelMaterialMenu",
                                                                "VarorErivuraRaro", "TovelToolbarMenu"}));
    EXPECT_EQ(loadMenuResource("TovelRaytraceMenu"), nullptr);
    const auto main = loadMenuResource("TovelMainMenu");
    ASSERT_NE(main, nullptr);
    std::vector<std::string> titles;
    for (size_t i = 0; i < main->getItemCount(); ++i) {
        titles.push_back(main->getItemText(i));
        EXPECT_EQ(main->getItemId(i), -1);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Build", "Te&rrain", "&Library", "&3D", "&CAD",
                                                "&Tools", "&Help"}));
    // The Export sub-menu of File, with its check mark.
    const NativeMenu* file = main->getSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getItemText(9), "&Export");
    const NativeMenu* exportMenu = file->getSubMenu(9);
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(exportMenu->getItemId(0), 107);
    EXPECT_EQ(exportMenu->getItemState(0), kMenuStateChecked);
}

TEST(MenuMgr, BuildsBarsOnceWithCheckItemsUncheckedAndGreyedItemsDisabled)
{
    ensureGui();
    MenuMgrGuard menus;
    HookGuard source(setHotKeyTextSource, hotKeyOf);
    wxMenuBarWrapper* raytrace = menus.get().getMenuBar(kMenuRaytrace);
    ASSERT_NE(raytrace, nullptr);
    EXPECT_EQ(raytrace->GetMenuCount(), 0u);

    wxMenuBarWrapper* main = menus.get().getMenuBar(kMenuMain);
    EXPECT_EQ(menus.get().getMenuBar(kMenuMain), main);
    ASSERT_EQ(main->GetMenuCount(), 9u);
    wxMenuItem* undo = main->FindItem(655);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->GetItemLabel(), "&Undo\tCtrl+Z");
    EXPECT_FALSE(undo->IsEnabled());
    wxMenuItem* select = main->FindItem(359);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->IsCheckable());
    EXPECT_FALSE(select->IsChecked());
    EXPECT_TRUE(select->IsEnabled());
    // Checking through the manager sets the item and the command's button.
    menus.get().checkCommand(main, 359, true);
    EXPECT_TRUE(select->IsChecked());
    EXPECT_TRUE(ToolbarMgr::getInstance().isButtonPressed(359));
    menus.get().checkCommand(main, 359, false);
    EXPECT_FALSE(ToolbarMgr::getInstance().isButtonPressed(359));

    // The context menus: the plan menu and the text macros.
    ASSERT_NE(menus.get().getContextMenu(0), nullptr);
    EXPECT_NE(menus.get().getContextMenu(0)->FindItem(359), nullptr);
    EXPECT_EQ(menus.get().getContextMenu(2), nullptr);
}

namespace {

// The items of a bar and its sub-menus, as (checkable, has a picture) counts.
struct IconCounts {
    int checkItems = 0;
    int checkItemsWithIcon = 0;
    int plainItemsWithIcon = 0;
};

void countIcons(wxMenu* menu, IconCounts& counts)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            continue;
        }
        const bool icon = item->GetBitmap().IsOk();
        if (item->IsCheckable()) {
            ++counts.checkItems;
            counts.checkItemsWithIcon += icon ? 1 : 0;
        } else {
            counts.plainItemsWithIcon += icon ? 1 : 0;
        }
        if (item->GetSubMenu() != nullptr) {
            countIcons(item->GetSubMenu(), counts);
        }
    }
}

IconCounts iconCountsOf(wxMenuBar* bar)
{
    IconCounts counts;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        countIcons(bar->GetMenu(i), counts);
    }
    return counts;
}

} // namespace

TEST(MenuMgr, IconsShowOnlyWhenAskedForAndNeverOnCheckItems)
{
    ensureGui();
    {
        MenuMgrGuard menus;
        menus.get().setShowIcons(true);
        const IconCounts shown = iconCountsOf(menus.get().getMenuBar(kMenuMain));
        EXPECT_GT(shown.checkItems, 0);
        EXPECT_EQ(shown.checkItemsWithIcon, 0);
        EXPECT_GT(shown.plainItemsWithIcon, 0);
    }
    {
        MenuMgrGuard menus;
        const IconCounts hidden = iconCountsOf(menus.get().getMenuBar(kMenuMain));
        EXPECT_EQ(hidden.checkItemsWithIcon + hidden.plainItemsWithIcon, 0);
    }
}

TEST(MenuMgr, TheFramesMenuChecksThePressedModeAndUnchecksTheOneBefore)
{
    testing_support::OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxMenuBarWrapper* main = frame.menus().getMenuBar(kMenuMain);
    frame->setMenuBar(main);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    // Puts the pressed mode back when the test ends.
    struct PressedModeGuard {
        int32_t mode = ToolbarMgr::getInstance().getPressedModeButton();
        ~PressedModeGuard() { ToolbarMgr::getInstance().pressModeButton(mode); }
    } pressedMode;
    toolbars.pressModeButton(359);
    ASSERT_NE(main->FindItem(359), nullptr);
    ASSERT_NE(main->FindItem(20092), nullptr);
    EXPECT_TRUE(main->FindItem(359)->IsChecked());
    EXPECT_FALSE(main->FindItem(20092)->IsChecked());
    toolbars.pressModeButton(20092);
    EXPECT_FALSE(main->FindItem(359)->IsChecked());
    EXPECT_TRUE(main->FindItem(20092)->IsChecked());
    // A toggle's state stays as the window set it.
    main->FindItem(474)->Check(true);
    toolbars.pressModeButton(359);
    EXPECT_TRUE(main->FindItem(474)->IsChecked());
    EXPECT_TRUE(main->FindItem(359)->IsChecked());
    EXPECT_FALSE(main->FindItem(20092)->IsChecked());
}

TEST(MenuMgr, ALabelIsCutAtItsTabAndGetsTheCurrentHotKey)
{
    HookGuard source(setHotKeyTextSource, hotKeyOf);
    EXPECT_EQ(MenuMgr::makeItemLabel(105, "&Save\tCtrl+Q"), "&Save\tCtrl+S");
    EXPECT_EQ(MenuMgr::makeItemLabel(104, "Save &As...\tF9"), "Save &As...");
    EXPECT_EQ(MenuMgr::makeItemLabel(655, "&Undo"), "&Undo\tCtrl+Z");
    EXPECT_EQ(getCommandMenuText(4004), "&Next Window");
    EXPECT_EQ(getCommandMenuText(1), "");
}

TEST(MenuMgr, GreyedIconsKeepTheMaskColour)
{
    ensureGui();
    wxImage icon(3, 1);
    icon.SetRGB(0, 0, 192, 192, 192);
    icon.SetRGB(1, 0, 0, 0, 0);
    icon.SetRGB(2, 0, 255, 255, 255);
    icon.SetMaskColour(192, 192, 192);
    const wxImage grey = MenuMgr::makeGreyedIcon(icon);
    ASSERT_TRUE(grey.IsOk());
    const int expected[3] = {192, 128, 200};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(grey.GetRed(x, 0), expected[x]) << x;
        EXPECT_EQ(grey.GetGreen(x, 0), expected[x]) << x;
        EXPECT_EQ(grey.GetBlue(x, 0), expected[x]) << x;
    }
    EXPECT_TRUE(grey.HasMask());
    EXPECT_FALSE(MenuMgr::makeGreyedIcon(wxImage()).IsOk());
}

TEST(MenuMgr, ACommandWithoutAnIconShowsTheBlankOne)
{
    ensureGui();
    MenuMgrGuard menus;
    const wxImage& blank = menus.get().getCommandIcon(100);
    ASSERT_TRUE(blank.IsOk());
    EXPECT_EQ(blank.GetSize(), wxSize(24, 24));
    EXPECT_TRUE(blank.HasMask());
    const wxImage& missing = menus.get().getCommandIcon(12345);
    ASSERT_TRUE(missing.IsOk());
    EXPECT_EQ(missing.GetRed(3, 3), blank.GetRed(3, 3));
    // Command 872 shows the icon of 359.
    EXPECT_EQ(&menus.get().getCommandIcon(872), &menus.get().getCommandIcon(359));
}

// Each item of the text macros popup shows the keyword it inserts; the
// percent item shows the one sign it gives.
TEST(MenuMgr, TextMacroItemsShowTheirKeywords)
{
    ensureGui();
    MenuMgrGuard menus;
    wxMenu* macros = menus.get().getContextMenu(1);
    ASSERT_NE(macros, nullptr);
    const std::pair<int32_t, const char*> cases[] = {
        {16039, "&Directory (%file.dir)"},   {16043, "&Full Filename (%file)"},
        {16044, "&Drawing Scale (%scale)"},  {16074, "&Room Name (%room.name)"},
        {16060, "&Percent (%)"},             {16052, "&+- (\u00B1)"},
        {16067, "&24-Hour Time (%time.24)"}, {16070, "&Short Date (%date.short)"},
    };
    for (const auto& [id, label] : cases) {
        const wxMenuItem* item = macros->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetItemLabel().utf8_string(), label) << id;
    }
    // The plan popup keeps its labels.
    const wxMenuItem* select = menus.get().getContextMenu(0)->FindItem(359);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetItemLabel().BeforeFirst('\t').utf8_string(), "Select Objects");
}

TEST(MenuMgr, MenuLettersExecuteOneMatchAndStepThroughSeveral)
{
    ensureGui();
    MenuMgrGuard menus;
    wxMenu* macros = menus.get().getContextMenu(1);
    ASSERT_NE(macros, nullptr);
    // "&File Info": &Directory, &Drive Letter, &Extension, &Full Filename, &Name.
    wxMenu* fileInfo = macros->FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(fileInfo, nullptr);
    const struct {
        int character;
        int highlighted;
        int action;
        int index;
    } cases[] = {
        {'q', -1, kMenuCharIgnore, -1}, {'e', -1, kMenuCharExecute, 2}, {'E', 3, kMenuCharExecute, 2},
        {'d', -1, kMenuCharSelect, 0},  {'d', 0, kMenuCharSelect, 1},   {'D', 1, kMenuCharSelect, 0},
        {'d', 4, kMenuCharSelect, 0},
    };
    for (const auto& c : cases) {
        int action = -7;
        EXPECT_EQ(menus.get().onMenuChar(c.character, fileInfo, c.highlighted, action), c.index)
            << char(c.character) << " " << c.highlighted;
        EXPECT_EQ(action, c.action) << char(c.character) << " " << c.highlighted;
    }
    // A menu the manager does not know matches nothing.
    wxMenu stranger;
    stranger.Append(1, "&Dog");
    int action = -7;
    EXPECT_EQ(menus.get().onMenuChar('d', &stranger, -1, action), -1);
    EXPECT_EQ(action, kMenuCharIgnore);
}

TEST(MenuMgr, RedundantSeparatorsAreRemoved)
{
    ensureGui();
    wxMenu menu;
    menu.AppendSeparator();
    menu.Append(1, "a");
    menu.AppendSeparator();
    menu.AppendSeparator();
    menu.Append(2, "b");
    menu.AppendSeparator();
    removeRedundantSeparators(&menu);
    std::vector<int> ids;
    for (wxMenuItem* item : menu.GetMenuItems()) {
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 0, 2}));
}

TEST(RecentFiles, OneEntryPerFileNewestFirstAndTheCountIsKept)
{
    ensureGui();
    testing_support::PreferencesGuard preferences;
    testing_support::IntPreferenceGuard count(kPrefFileMenuCount, 3);
    MenuMgrGuard menus;
    const auto folder = testing_support::makeTempFolder("recent");
    const std::string a = touch(folder / "a.plan");
    const std::string b = touch(folder / "b.plan");
    const std::string c = touch(folder / "c.plan");
    const std::string d = touch(folder / "d.plan");
    MenuMgr& mgr = menus.get();
    mgr.addRecentFile(a, false);
    mgr.addRecentFile(b, false);
    mgr.addRecentFile(a, false);
    EXPECT_EQ(mgr.getRecentFiles(), (std::deque<std::string>{a, b}));
    mgr.addRecentFile(c, false);
    mgr.addRecentFile(d, false);
    EXPECT_EQ(mgr.getRecentFiles(), (std::deque<std::string>{d, c, a}));
    // A file that is not there changes nothing.
    mgr.addRecentFile((folder / "gone.txt").string(), false);
    EXPECT_EQ(mgr.getRecentFiles().size(), 3u);

    // The slots hold the list, newest first; the rest are empty.
    mgr.storeRecentFiles();
    EXPECT_STREQ(getPrefMgr().getRecentFile(0), d.c_str());
    EXPECT_STREQ(getPrefMgr().getRecentFile(2), a.c_str());
    EXPECT_EQ(getPrefMgr().getRecentFile(3), nullptr);
}

TEST(RecentFiles, AGonePlanIsKeptAsItsLegacyFileAndAGoneFileIsDroppedAtStart)
{
    ensureGui();
    testing_support::PreferencesGuard preferences;
    MenuMgrGuard menus;
    const auto folder = testing_support::makeTempFolder("recent-legacy");
    const std::string legacy = touch(folder / "house.pl1");
    const std::string kept = touch(folder / "kept.plan");
    EXPECT_EQ(resolveRecentPath((folder / "house.plan").string()), legacy);
    EXPECT_EQ(resolveRecentPath((folder / "gone.plan").string()), "");
    EXPECT_EQ(resolveRecentPath(kept), kept);

    PrefMgr& prefs = getPrefMgr();
    for (int slot = 0; slot < PrefMgr::kRecentFileSlots; ++slot) {
        prefs.setRecentFile(slot, nullptr);
    }
    const std::string house = (folder / "house.plan").string();
    const std::string gone = (folder / "gone.plan").string();
    prefs.setRecentFile(0, house.c_str());
    prefs.setRecentFile(1, gone.c_str());
    prefs.setRecentFile(2, kept.c_str());
    menus.get().loadRecentFiles();
    EXPECT_EQ(menus.get().getRecentFiles(), (std::deque<std::string>{legacy, kept}));
    for (int slot = 0; slot < 3; ++slot) {
        prefs.setRecentFile(slot, nullptr);
    }
}

TEST(RecentFiles, TheFileMenuShowsTheListNumberedNewestFirst)
{
    testing_support::OpenFrame frame;
    testing_support::IntPreferenceGuard count(kPrefFileMenuCount, 3);
    const auto folder = testing_support::makeTempFolder("recent-menu");
    std::vector<std::string> paths;
    for (const char* name : {"one.plan", "two.plan", "three.plan", "four.plan"}) {
        paths.push_back(touch(folder / name));
        frame.menus().addRecentFile(paths.back(), true);
    }
    wxMenu* file = menuTitled(frame->GetMenuBar(), "&File");
    ASSERT_NE(file, nullptr);
    std::vector<std::pair<int, std::string>> recent;
    for (wxMenuItem* item : file->GetMenuItems()) {
        if (item->GetId() >= kFirstRecentFileId && item->GetId() <= kLastRecentFileId) {
            recent.emplace_back(item->GetId(), item->GetItemLabel().utf8_string());
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {23501, "&1 " + paths[3]}, {23502, "&2 " + paths[2]}, {23503, "&3 " + paths[1]}};
    EXPECT_EQ(recent, expected);
    EXPECT_FALSE(frame.menus().isRecentFilesDirty());
}
