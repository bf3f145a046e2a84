#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/FileUtils.h"
#include "shell/ToolbarControl.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"

namespace {

using testing_support::ReportWatch;

constexpr int kCannotRead = 272001057;
constexpr int kDamagedFile = 272001059;
constexpr int kNoMoreToolbars = 272001033;

// Counts what the manager asks of the toolbar windows.
class CountingHost : public ToolbarWindowHost {
public:
    void createBar(int slot) override { created.push_back(slot); }
    void rebuildBar(int slot) override { rebuilt.push_back(slot); }
    void destroyBars() override { ++destroyed; }
    void showBars(const std::vector<int>& slots) override { shown = slots; }
    void enableTool(int32_t id, bool enabled) override { enables.emplace_back(id, enabled); }
    void checkTool(int32_t id, bool checked) override { checks[id] = checked; }
    void showModeButtons(int slot) override { modeButtonsShown.push_back(slot); }
    bool isBarFloating(int slot) const override { return floating.count(slot) != 0; }
    void relayoutClient() override { ++relayouts; }
    bool barScreenRect(int slot, BarScreenRect& rect) const override
    {
        const auto found = rects.find(slot);
        if (found == rects.end()) {
            return false;
        }
        rect = found->second;
        return true;
    }
    // Buttons 30 pixels apart along x from the bar's left.
    size_t buttonPositionAt(int slot, int x, int /*y*/) const override
    {
        return size_t(std::max(0, (x - rects.at(slot).x + 15) / 30));
    }

    std::vector<int> created;
    std::vector<int> rebuilt;
    int destroyed = 0;
    std::vector<int> shown;
    std::vector<std::pair<int32_t, bool>> enables;
    std::map<int32_t, bool> checks;
    std::vector<int> modeButtonsShown;
    std::set<int> floating;
    int relayouts = 0;
    std::map<int, BarScreenRect> rects;
};

// The manager over a toolbar folder of the test's own, put back as it was
// after the test.
class ToolbarManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = testing_support::makeTempFolder("toolbarmgr");
        manager().setToolbarFolder(mFolder.string() + "/");
        manager().setWindowHost(&host);
    }
    void TearDown() override
    {
        manager().setWindowHost(nullptr);
        manager().resetLayout();
        manager().getLibraryItems().clear();
        manager().getSets() = toolbarSet();
        manager().setToolbarFolder({});
        manager().setPadState(-1, false);
        manager().registerCommands();
    }
    static ToolbarMgr& manager() { return ToolbarMgr::getInstance(); }
    std::string write(const std::string& name, const std::string& text)
    {
        testing_support::writeFile(mFolder / name, text);
        return (mFolder / name).string();
    }

    std::filesystem::path mFolder;
    CountingHost host;
};

// The toolbars' slots by their names.
std::map<std::string, int> slotsByName()
{
    std::map<std::string, int> slots;
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    for (int i = 0; i < manager.getToolbarCount(); ++i) {
        slots[manager.getToolbar(i)->name] = i;
    }
    return slots;
}

std::vector<int32_t> codesOf(const ReportWatch& watch)
{
    std::vector<int32_t> codes;
    for (const MessageRecord& record : watch.added()) {
        codes.push_back(record.code);
    }
    return codes;
}

TEST_F(ToolbarManager, GroupsRunTheirDefaultChildOrTheirOwnCommand)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {375, 360}, {124, 124}, {397, 401}, {558, 558}, {550, 550}, {20042, 20042},
        {378, 424}, {440, 440}, {360, 360}, {23000, 23000},
    };
    for (const auto& [id, runs] : cases) {
        EXPECT_EQ(ToolbarMgr::getCommandToRun(id), runs) << id;
    }
    EXPECT_EQ(manager().getDefaultChild(550), 568);
    EXPECT_EQ(manager().getDefaultChild(558), 558);
    EXPECT_EQ(manager().getGroupOf(362), 375);
    EXPECT_EQ(manager().getGroupOf(999999), -1);
    EXPECT_EQ(manager().getGroupOfDefault(424), 378);
    EXPECT_EQ(manager().getControl(375).getChildren(), (std::vector<int32_t>{360, 362, 365, 361, 363}));
    EXPECT_TRUE(manager().getControl(999999).asButton().isNull());
}

TEST_F(ToolbarManager, TheMaterialsListOffersExactlyItsCommands)
{
    std::vector<int32_t> available;
    for (const ToolbarCommandItem& item : manager().collectControls()) {
        if ((item.mMask & (1 << 4)) != 0 && !isLibraryItemCommand(item.mCommandId)) {
            available.push_back(item.mCommandId);
        }
    }
    const std::vector<int32_t> expected = {100,  101,  102,  109,  124,  125,  303,  359,  406,  564,   801,
                                           805,  812,  1719, 4001, 4002, 4003, 4004, 4005, 4006, 20042, 23450};
    EXPECT_EQ(available, expected);
    // 200 library-item buttons, the fixed commands and one set button.
    EXPECT_EQ(manager().collectControls().size(), 276u + 3u + 200u + 1u);
    EXPECT_TRUE(manager().isToolbarCommand(2000));
    EXPECT_FALSE(manager().getControl(2000).isAvailableFor(4));
    EXPECT_TRUE(manager().getControl(2000).isAvailableFor(10));
}

TEST_F(ToolbarManager, UnnamedToolbarsAreNumberedPerStateAndAnEightyFirstIsRefused)
{
    std::string text = "Tovel Toolbar File: 9.0\n10 1 2 1\n";
    text += "0 0 0 0 1 1 0\n359 101\n0 0 1 0 1 1 0\n102\n12 0 0 0 1 1 0\n651\n";
    for (int i = 0; i < 79; ++i) {
        text += "3 0 " + std::to_string(i) + " 0 1 1 0\n359\n";
    }
    const std::string path = write("many.toolbar", text);
    manager().resetLayout();
    ReportWatch watch;
    manager().loadToolbarFile(path, {});
    ASSERT_EQ(manager().getToolbarCount(), 80);
    EXPECT_EQ(watch.countCode(kNoMoreToolbars), 1);
    EXPECT_EQ(manager().getToolbar(manager().getEditToolbarSlot())->name, "Edit");
    EXPECT_EQ(manager().getToolbar(1)->name, "Plan0");
    EXPECT_EQ(manager().getToolbar(2)->name, "Plan1");
    EXPECT_EQ(manager().getToolbar(1)->buttons, (std::vector<int32_t>{359, 101}));
    EXPECT_EQ(manager().getToolbar(3)->name, "3D View0");
    EXPECT_EQ(host.created.size(), 80u);
}

TEST_F(ToolbarManager, AToolbarFileWithoutItsFirstLineFailsAndSaysSo)
{
    const std::string body = "10 1 1 1\n0 0 0 0 1 1 0\n359\n";
    const std::string bad = write("wrong.toolbar", body);
    manager().resetLayout();
    ReportWatch watch;
    manager().loadToolbarFile(bad, {});
    EXPECT_EQ(codesOf(watch), (std::vector<int32_t>{kDamagedFile, kCannotRead}));
    // Only the empty Edit toolbar is built.
    EXPECT_EQ(manager().getToolbarCount(), 1);
}

TEST_F(ToolbarManager, PadStatesDecideTheToolbarsShown)
{
    const std::string text = "Tovel Toolbar File: 9.0\n10 1 2 1\n"
                             "0 0 0 0 1 1 0\n359 375\n"
                             "10 0 1 0 1 1 0\n401\n"
                             "4 0 0 0 1 1 0\n564\n"
                             "0 0 2 0 1 0 0\n102\n"
                             "12 0 1 700 1 1 0\n-1\n";
    const std::string path = write("pads.toolbar", text);
    manager().resetLayout();
    manager().loadToolbarFile(path, {});
    ASSERT_EQ(manager().getToolbarCount(), 5);
    // Slots: 0 Edit, 1 and 2 Plan (2 hidden by its file), 3 Material, 4 All Views.
    manager().setPadState(0, false);
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 4}));
    manager().setPadState(4, false);
    EXPECT_EQ(host.shown, (std::vector<int>{0, 3}));
    manager().setPadState(9, false);
    EXPECT_EQ(host.shown, (std::vector<int>{0}));
    manager().setPadState(0, false);
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 4}));
    manager().setPadState(-1, false);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ToolbarManager, OnlyChangedEnableStatesReachTheWindows)
{
    host.enables.clear();
    manager().enableCommand(360, true);
    EXPECT_TRUE(host.enables.empty());
    EXPECT_TRUE(manager().enableCommand(360, false));
    EXPECT_FALSE(manager().enableCommand(360, false));
    EXPECT_FALSE(manager().enableCommand(360, true));
    EXPECT_EQ(host.enables, (std::vector<std::pair<int32_t, bool>>{{360, false}, {360, true}}));

    // A window switch pushes every command again: none of them changed.
    host.enables.clear();
    for (const ToolbarCommandItem& item : manager().collectControls()) {
        manager().enableCommand(item.mCommandId, item.mEnabled);
    }
    EXPECT_TRUE(host.enables.empty());
}

TEST_F(ToolbarManager, ModesReturnToTheSavedMode)
{
    manager().setPadState(0, false);
    manager().setCurrentMode(360);
    EXPECT_EQ(manager().getCurrentMode(0), 360);
    manager().setCurrentMode(-401);
    EXPECT_EQ(manager().getCurrentMode(0), 401);
    manager().setCurrentMode(-1);
    EXPECT_EQ(manager().getCurrentMode(0), 360);
    // The saved mode is used once: a later return stays in the mode then current.
    manager().setCurrentMode(362);
    manager().setCurrentMode(-1);
    EXPECT_EQ(manager().getCurrentMode(0), 362);
    manager().setCurrentMode(359);
    int32_t mode = 362;
    manager().enableCommand(362, false);
    manager().checkModeAvailable(mode);
    EXPECT_EQ(mode, 359);
    manager().enableCommand(362, true);
}

TEST_F(ToolbarManager, TheEditToolbarIsRebuiltOnlyWhenItsToolsChange)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("edit.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n359\n"), {});
    const int edit = manager().getEditToolbarSlot();
    ASSERT_EQ(edit, 0);
    host.rebuilt.clear();
    manager().showEditToolbar({651, 654, 987654});
    EXPECT_EQ(manager().getToolbar(edit)->buttons, (std::vector<int32_t>{651, 654}));
    EXPECT_EQ(host.rebuilt, (std::vector<int>{edit}));
    manager().showEditToolbar({651, 654});
    EXPECT_EQ(host.rebuilt, (std::vector<int>{edit}));
    manager().showEditToolbar({654, 651});
    EXPECT_EQ(host.rebuilt, (std::vector<int>{edit, edit}));
}

TEST_F(ToolbarManager, ADatSetIsReadAsToolbarNextTimeAndItsButtonAloneIsChecked)
{
    write("custTBSet.dat", "1\nfirst.toolbar\nsecond.dat\n");
    write("first.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n101\n");
    write("second.dat", "10 1 1 1\n0 0 0 0 1 1 0\n102\n");
    write("second.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n104\n");
    ASSERT_TRUE(manager().reloadToolbars());
    ASSERT_EQ(manager().getToolbarCount(), 2);
    EXPECT_EQ(manager().getToolbar(1)->buttons, (std::vector<int32_t>{102}));
    EXPECT_EQ(manager().getSets().getElement(1), "second.toolbar");
    EXPECT_FALSE(manager().isButtonPressed(2000));
    EXPECT_TRUE(manager().isButtonPressed(2001));

    manager().selectToolbarSet(0);
    EXPECT_TRUE(manager().isButtonPressed(2000));
    EXPECT_FALSE(manager().isButtonPressed(2001));
    manager().selectToolbarSet(1);
    EXPECT_EQ(manager().getToolbar(1)->buttons, (std::vector<int32_t>{104}));
}

TEST_F(ToolbarManager, TheEditToolbarsCommandsAreEnabledInTheMenuAndTheOthersNot)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("menu.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n12 0 1 0 1 1 0\n-1\n"), {});
    std::vector<std::pair<int32_t, bool>> menu;
    const ToolbarMgr::MenuEnabler previous =
        ToolbarMgr::setMenuEnabler([&menu](int32_t id, bool enable) { menu.emplace_back(id, enable); });
    manager().showEditToolbar({652, 654, -1});
    ToolbarMgr::setMenuEnabler(previous);
    const std::vector<std::pair<int32_t, bool>> expected = {{651, false}, {652, false}, {653, false}, {445, false},
                                                            {652, true},  {653, true},  {654, true}};
    EXPECT_EQ(menu, expected);
    EXPECT_EQ(manager().getToolbar(manager().getEditToolbarSlot())->buttons, (std::vector<int32_t>{652, 654}));
}

TEST_F(ToolbarManager, AButtonLabelRebuildsTheToolbarsHoldingItOnlyWhenItChanges)
{
    manager().resetLayout();
    manager().loadToolbarFile(
        write("label.toolbar", "Tovel Toolbar File: 9.0\n10 1 2 1\n0 0 0 0 1 1 0\n685 359\n0 0 1 0 1 1 0\n101\n"),
        {});
    host.rebuilt.clear();
    manager().setButtonLabel(685, "2");
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1}));
    EXPECT_EQ(manager().getControl(685).asButton().getLabel(), "2");
    manager().setButtonLabel(685, "2");
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1}));
    manager().setButtonLabel(685, "A");
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1, 1}));
    // A new set clears the labels.
    manager().resetLayout();
    EXPECT_EQ(manager().getControl(685).asButton().getLabel(), "");
}

TEST_F(ToolbarManager, AGroupButtonShowsItsChosenChildOrAnEnabledOne)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("groups.toolbar", "Tovel Toolbar File: 9.0\n10 1 2 1\n0 0 0 0 1 1 0\n375 359\n"),
                              {});
    manager().setPadState(0, false);
    ToolbarVar* plan = manager().getToolbar(1);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->shownCommand(375), 360);
    int32_t posted = 0;
    const ToolbarMgr::CommandPoster previous = ToolbarMgr::setCommandPoster([&posted](int32_t id) { posted = id; });
    host.rebuilt.clear();
    manager().chooseChild(1, 375, 362);
    EXPECT_EQ(plan->shownCommand(375), 362);
    EXPECT_EQ(posted, 362);
    EXPECT_EQ(manager().getPressedModeButton(), 362);
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1}));
    // What a window runs for the group stays its default child.
    EXPECT_EQ(ToolbarMgr::getCommandToRun(375), 360);

    // A shown child that is disabled gives way to the first enabled one.
    manager().enableCommand(362, false);
    manager().enableCommand(360, false);
    manager().updateDropDownButtons();
    EXPECT_EQ(plan->shownCommand(375), 365);
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1, 1}));
    // An enabled child stays shown, even when an earlier one is enabled again.
    manager().enableCommand(360, true);
    manager().updateDropDownButtons();
    EXPECT_EQ(plan->shownCommand(375), 365);
    EXPECT_EQ(host.rebuilt, (std::vector<int>{1, 1}));
    manager().enableCommand(362, true);
    manager().pressModeButton(359);
    ToolbarMgr::setCommandPoster(previous);
}

TEST_F(ToolbarManager, ACustomPictureGoesWithItsButtonUnlessItCannot)
{
    constexpr int kReadOnly = 272003605;
    constexpr int kNotDeleted = 272003604;
    manager().setLibraryItem(libraryItemButton(23003));
    const std::filesystem::path picture = mFolder / "cust_3.bmp";
    testing_support::writeFile(picture, "BM");
    {
        ReportWatch watch;
        manager().removeLibraryItem(23003, true);
        EXPECT_FALSE(std::filesystem::exists(picture));
        EXPECT_EQ(manager().getLibraryItems().count(23003), 0u);
        EXPECT_TRUE(watch.added().empty());
    }
    // A read-only picture stays, and the user is told; the record goes regardless.
    manager().setLibraryItem(libraryItemButton(23003));
    testing_support::writeFile(picture, "BM");
    std::filesystem::permissions(picture, std::filesystem::perms::owner_read);
    {
        ReportWatch watch;
        manager().removeLibraryItem(23003, true);
        EXPECT_TRUE(std::filesystem::exists(picture));
        EXPECT_EQ(watch.countCode(kReadOnly), 1);
        EXPECT_EQ(manager().getLibraryItems().count(23003), 0u);
    }
    std::filesystem::permissions(picture, std::filesystem::perms::owner_all);
    std::filesystem::remove(picture);
    // One that cannot be deleted (here a folder in its place that holds a file).
    std::filesystem::create_directories(picture / "inside");
    {
        ReportWatch watch;
        manager().deleteCustomBitmap(23003, false);
        EXPECT_EQ(watch.countCode(kNotDeleted), 1);
    }
    std::filesystem::remove_all(picture);
    // Keeping the picture keeps the file.
    manager().setLibraryItem(libraryItemButton(23004));
    testing_support::writeFile(mFolder / "cust_4.bmp", "BM");
    manager().removeLibraryItem(23004, false);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "cust_4.bmp"));
}

TEST_F(ToolbarManager, TheToolbarCommandsSwitchSetsStylesAndTheToolbars)
{
    write("custTBSet.dat", "0\nfirst.toolbar\nsecond.toolbar\n");
    write("first.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n101\n");
    write("second.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n102\n");
    ASSERT_TRUE(manager().reloadToolbars());
    const bool dropDown = manager().isDropDownStyle();
    EXPECT_TRUE(runToolbarCommand(2001));
    EXPECT_EQ(manager().getSets().getCurrent(), 1u);
    EXPECT_EQ(manager().getToolbar(1)->buttons, (std::vector<int32_t>{102}));

    EXPECT_TRUE(runToolbarCommand(502));
    EXPECT_FALSE(manager().isDropDownStyle());
    EXPECT_TRUE(manager().isButtonPressed(502));
    EXPECT_FALSE(manager().isButtonPressed(501));
    EXPECT_TRUE(runToolbarCommand(501));
    EXPECT_TRUE(manager().isDropDownStyle());
    EXPECT_TRUE(manager().isButtonPressed(501));

    manager().setPadState(0, false);
    ASSERT_FALSE(host.shown.empty());
    EXPECT_TRUE(runToolbarCommand(415));
    EXPECT_FALSE(manager().areToolbarsShown());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(runToolbarCommand(415));
    EXPECT_FALSE(host.shown.empty());
    EXPECT_FALSE(runToolbarCommand(101));
    manager().setDropDownStyle(dropDown);
}

// "libraryItems.tbdata" as written by each version.
struct ItemFile : testing_support::LittleEndianBytes<ItemFile> {
};

TEST_F(ToolbarManager, LibraryItemButtonsOfEveryVersionAreRead)
{
    ItemFile legacy;
    legacy.i32(1446).i32(1).u8(1).i32(23001).str("Kitchen:/Tables:/Oak").str("Oak Table").i16(7);
    ItemFile items;
    items.i32(1447).i32(2).u8(1).i32(23002).i32(0).i32(42).str("/db/one.db").str("Chair");
    items.u8(0).i32(23003).i32(0).i32(-1).str("").str("");
    ItemFile both;
    both.i32(1481).i32(1).u8(1).i32(23004).i32(0).i32(7).str("/db/two.db").str("Lamp").str("A:/B");

    std::map<int32_t, libraryItemButton> read;
    const std::string files[] = {"legacy.tbdata", "items.tbdata", "both.tbdata"};
    const ItemFile* contents[] = {&legacy, &items, &both};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t>& bytes = contents[i]->get();
        ASSERT_TRUE(readLibraryItemButtons(write(files[i], std::string(bytes.begin(), bytes.end())), read));
    }
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read.at(23001).mLegacyReference, "Kitchen:/Tables:/Oak");
    EXPECT_EQ(read.at(23001).getCommandText(), "Place Oak Table");
    EXPECT_EQ(read.at(23002).mItem.id, 42);
    EXPECT_EQ(read.at(23002).mItem.databasePath, "/db/one.db");
    EXPECT_EQ(read.at(23003).getCommandText(), "Place Library Object");
    EXPECT_EQ(read.at(23004).mItem.databasePath, "/db/two.db");
    EXPECT_EQ(read.at(23004).mLegacyReference, "A:/B");
}

TEST_F(ToolbarManager, DamagedLibraryItemFilesChangeNothing)
{
    ItemFile tooMany;
    tooMany.i32(1447).i32(1000).u8(1).i32(23002).i32(0).i32(42).str("/db").str("Chair");
    ItemFile longText;
    longText.i32(1447).i32(1).u8(1).i32(23002).i32(0).i32(42).i32(5000).u8('x');
    ItemFile otherId;
    otherId.i32(1447).i32(2).u8(1).i32(23002).i32(0).i32(42).str("/db").str("Chair");
    otherId.u8(1).i32(23200).i32(0).i32(42).str("/db").str("Chair");
    ItemFile truncated;
    truncated.i32(1447).i32(1).u8(1).i32(23002).i32(0);
    for (const ItemFile* file : {&tooMany, &longText, &otherId, &truncated}) {
        std::map<int32_t, libraryItemButton> read;
        read[23010] = libraryItemButton(23010);
        ReportWatch watch;
        const std::vector<uint8_t>& bytes = file->get();
        EXPECT_FALSE(readLibraryItemButtons(write("bad.tbdata", std::string(bytes.begin(), bytes.end())), read));
        EXPECT_EQ(watch.countCode(kDamagedFile), 1);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read.count(23010), 1u);
    }
    std::map<int32_t, libraryItemButton> untouched;
    EXPECT_TRUE(readLibraryItemButtons((mFolder / "none.tbdata").string(), untouched));
    EXPECT_TRUE(untouched.empty());
}

TEST_F(ToolbarManager, SavedLibraryItemButtonsReadBackAsTheyWere)
{
    libraryItemButton bound(23000);
    bound.setAssigned(true);
    bound.mItem.id = 17;
    bound.mItem.databasePath = "/libraries/user.db";
    bound.mName = "Oak Table";
    bound.mLegacyReference = "Kitchen:/Tables";
    manager().setLibraryItem(bound);
    manager().setLibraryItem(libraryItemButton(23005));
    ASSERT_TRUE(manager().saveLibraryItems());

    std::map<int32_t, libraryItemButton> read;
    ASSERT_TRUE(readLibraryItemButtons((mFolder / "libraryItems.tbdata").string(), read));
    ASSERT_EQ(read.size(), 2u);
    const libraryItemButton& first = read.at(23000);
    EXPECT_TRUE(first.mAssigned);
    EXPECT_EQ(first.mCommandId, 23000);
    EXPECT_EQ(first.mItem.id, 17);
    EXPECT_EQ(first.mItem.databasePath, "/libraries/user.db");
    EXPECT_EQ(first.getCommandText(), "Place Oak Table");
    EXPECT_EQ(first.mLegacyReference, "Kitchen:/Tables");
    const libraryItemButton& second = read.at(23005);
    EXPECT_FALSE(second.mAssigned);
    EXPECT_EQ(second.mName, "");
    EXPECT_FALSE(second.mItem.isValid());
}

TEST_F(ToolbarManager, ALibraryItemFileThatCannotBeStoredLeavesThePreviousOneWhole)
{
    libraryItemButton bound(23001);
    bound.setAssigned(true);
    bound.mItem.id = 4;
    bound.mItem.databasePath = "/db/first.db";
    bound.mName = "Chair";
    manager().setLibraryItem(bound);
    ASSERT_TRUE(manager().saveLibraryItems());
    const std::string path = (mFolder / "libraryItems.tbdata").string();
    const std::string before = testing_support::readFile(path);
    ASSERT_FALSE(before.empty());

    bound.mName = "Sofa";
    bound.mItem.id = 9;
    manager().setLibraryItem(bound);
    for (const FileStep step : {FileStep::sync, FileStep::close, FileStep::rename}) {
        const FileStepFault previous =
            setFileStepFault([step](FileStep asked, const std::string&) { return asked == step; });
        ReportWatch watch;
        EXPECT_FALSE(manager().saveLibraryItems()) << int(step);
        setFileStepFault(previous);
        EXPECT_EQ(watch.countCode(272001060), 1) << int(step);
        EXPECT_EQ(testing_support::readFile(path), before) << int(step);
        std::map<int32_t, libraryItemButton> read;
        ASSERT_TRUE(readLibraryItemButtons(path, read));
        EXPECT_EQ(read.at(23001).mName, "Chair");
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u) << "a new file was left behind";
}

TEST_F(ToolbarManager, OnlyLockToolbarsSetToOneKeepsTheToolbarsFromBeingDragged)
{
    const testing_support::PreferencesGuard preferences;
    struct Case {
        int32_t lock;
        bool customizing;
        bool toolbarMoves;
    };
    const Case cases[] = {
        {0, false, true}, {1, false, false}, {2, false, true}, {-1, false, true}, {1, true, true},
    };
    for (const Case& c : cases) {
        getPrefMgr().setInt(79, c.lock);
        manager().setCustomizing(c.customizing);
        EXPECT_EQ(manager().canDragBar(true), c.toolbarMoves) << c.lock << " " << c.customizing;
        EXPECT_TRUE(manager().canDragBar(false)) << "another bar is held by " << c.lock;
    }
    manager().setCustomizing(false);
}

TEST_F(ToolbarManager, WhileABarIsDraggedTheEditToolbarKeepsItsButtonsAndTheReleaseLaysTheFrameOut)
{
    const testing_support::PreferencesGuard preferences;
    manager().registerCommands();
    const std::vector<int32_t> offered = {651, 652};
    ASSERT_TRUE(manager().isCommandEnabled(651).has_value());

    // A locked toolbar's press starts no drag: the Edit toolbar empties.
    getPrefMgr().setInt(79, 1);
    manager().fillEditToolbar(offered);
    ASSERT_EQ(manager().getEditToolbar(), offered);
    EXPECT_FALSE(manager().beginBarDrag(true));
    EXPECT_FALSE(manager().isBarDragActive());
    manager().clearEditToolbar();
    EXPECT_TRUE(manager().getEditToolbar().empty());

    // Another bar (the library browser) drags also then, and so does a
    // toolbar once unlocked: the selection ending meanwhile leaves the
    // Edit toolbar as it was, until the release.
    for (const bool toolbar : {false, true}) {
        SCOPED_TRACE(toolbar);
        getPrefMgr().setInt(79, toolbar ? 0 : 1);
        manager().fillEditToolbar(offered);
        const int relayouts = host.relayouts;
        ASSERT_TRUE(manager().beginBarDrag(toolbar));
        EXPECT_TRUE(manager().isBarDragActive());
        manager().clearEditToolbar();
        EXPECT_EQ(manager().getEditToolbar(), offered);
        EXPECT_EQ(host.relayouts, relayouts);
        manager().endBarDrag();
        EXPECT_FALSE(manager().isBarDragActive());
        EXPECT_EQ(host.relayouts, relayouts + 1);
        manager().clearEditToolbar();
        EXPECT_TRUE(manager().getEditToolbar().empty());
    }
}

TEST_F(ToolbarManager, AParentChildToolbarShowsTheClickedGroupsChildrenAndRunsThemFromTheirGroup)
{
    const bool wasDropDown = manager().isDropDownStyle();
    manager().setDropDownStyle(false);
    std::vector<int32_t> posted;
    const ToolbarMgr::CommandPoster before =
        ToolbarMgr::setCommandPoster([&posted](int32_t command) { posted.push_back(command); });
    manager().resetLayout();
    manager().loadToolbarFile(write("children.toolbar", "Tovel Toolbar File: 9.0\n10 1 64 1\nPlan\t\n0 0 1 0 1 1 0\n"
                                                        "359 375 378 362\nEdit\t\n12 0 1 700 1 1 0\n-1\n\n"),
                              {});
    int slot = -1;
    for (int i = 0; i < manager().getToolbarCount(); ++i) {
        if (manager().getToolbar(i)->name == "Plan") {
            slot = i;
        }
    }
    ASSERT_GE(slot, 0);
    const ToolbarVar& toolbar = *manager().getToolbar(slot);
    const std::vector<int32_t> wallTools = {360, 362, 365, 361, 363};
    const std::vector<int32_t> group378 = {380, 424, 392};
    // The row's first group starts in the strip.
    EXPECT_EQ(manager().childStripOf(slot), wallTools);

    // Each click: the command posted, the strip and the mode checked there.
    const struct {
        int32_t tool;
        bool inStrip;
        int32_t posts;
        std::vector<int32_t> strip;
        int32_t checked;
    } clicks[] = {
        {378, false, 424, group378, 424},   // a group runs its default child
        {380, true, 380, group378, 424},    // a command of the strip leaves the mode checked
        {362, false, 362, wallTools, 362},  // a child on the toolbar itself brings its group
        {365, true, 365, wallTools, 365},
        {359, false, 359, wallTools, -1},   // another mode leaves the strip, unchecked
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.tool);
        posted.clear();
        host.rebuilt.clear();
        manager().clickParentChild(slot, click.tool, click.inStrip, true);
        EXPECT_EQ(posted, (std::vector<int32_t>{click.posts}));
        EXPECT_EQ(manager().childStripOf(slot), click.strip);
        EXPECT_EQ(toolbar.checkedChild, click.checked);
    }
    EXPECT_EQ(manager().getPressedModeButton(), 359);

    // The shown group taken off the toolbar empties the strip.
    ASSERT_TRUE(manager().getToolbar(slot)->removeCommand(375));
    EXPECT_TRUE(manager().childStripOf(slot).empty());
    EXPECT_EQ(toolbar.shownGroup, -1);
    manager().showChildrenOf(slot, 378);
    EXPECT_EQ(manager().childStripOf(slot), group378);
    // With drop-down toolbars there is no strip.
    manager().setDropDownStyle(true);
    EXPECT_TRUE(manager().childStripOf(slot).empty());
    manager().showChildrenOf(slot, 375);
    EXPECT_EQ(toolbar.shownGroup, 378);

    ToolbarMgr::setCommandPoster(before);
    manager().setDropDownStyle(wasDropDown);
    manager().pressModeButton(0);
}

// A mode chosen any way (a menu, a key, a toolbar) shows on every
// parent-child toolbar: the toolbar's button of the mode's group when it has
// one, else the mode's own button, else none; the strip checks the mode when
// it shows the mode's group.
TEST_F(ToolbarManager, AModeChosenElsewhereShowsOnEveryParentChildToolbarByItsGroupOrItself)
{
    const bool wasDropDown = manager().isDropDownStyle();
    manager().setDropDownStyle(false);
    manager().pressModeButton(0);
    manager().resetLayout();
    // Walls: the wall tools group (shown in its strip) and the select mode;
    // Lone: a wall tool and a group's child without their groups; Both: a
    // group and one of its children side by side.
    const std::string text = "Tovel Toolbar File: 9.0\n10 1 64 1\n"
                             "Walls\t\n0 0 1 0 1 1 0\n359 375 378\n"
                             "Lone\t\n0 0 2 0 1 1 0\n362 424\n"
                             "Both\t\n0 0 3 0 1 1 0\n365 375\n"
                             "Edit\t\n12 0 1 700 1 1 0\n-1\n\n";
    const std::string path = write("modes.toolbar", text);
    manager().loadToolbarFile(path, {});
    std::map<std::string, int> slots = slotsByName();
    ASSERT_EQ(slots.count("Walls") + slots.count("Lone") + slots.count("Both"), 3u);
    const ToolbarVar& walls = *manager().getToolbar(slots["Walls"]);
    const ToolbarVar& lone = *manager().getToolbar(slots["Lone"]);
    const ToolbarVar& both = *manager().getToolbar(slots["Both"]);
    ASSERT_EQ(walls.shownGroup, 375);
    ASSERT_EQ(both.shownGroup, 375);

    const struct {
        int32_t mode;
        int32_t walls;
        int32_t wallsStrip;
        int32_t lone;
        int32_t both;
        int32_t bothStrip;
    } cases[] = {
        {360, 375, 360, -1, 375, 360},  // a wall tool: its group, checked in the strips
        {362, 375, 362, 362, 375, 362}, // on Lone without its group: its own button
        {365, 375, 365, -1, 375, 365},  // group and mode both on Both: the group's
        {424, 378, -1, 424, -1, -1},    // another group's child: not in these strips
        {359, 359, -1, -1, -1, -1},     // a mode of no group
        {0, -1, -1, -1, -1, -1},        // no mode: every mode button up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        manager().pressModeButton(c.mode);
        EXPECT_EQ(walls.pressedModeButton, c.walls);
        EXPECT_EQ(walls.checkedChild, c.wallsStrip);
        EXPECT_EQ(lone.pressedModeButton, c.lone);
        EXPECT_EQ(both.pressedModeButton, c.both);
        EXPECT_EQ(both.checkedChild, c.bothStrip);
    }

    // The windows hear of a slot only when its buttons changed.
    manager().pressModeButton(362);
    host.modeButtonsShown.clear();
    manager().pressModeButton(360);
    EXPECT_EQ(host.modeButtonsShown, (std::vector<int>{slots["Walls"], slots["Lone"], slots["Both"]}));
    host.modeButtonsShown.clear();
    manager().pressModeButton(360);
    EXPECT_TRUE(host.modeButtonsShown.empty());

    // Given its group, a mode shows by that group; a plain command and an
    // unregistered group press nothing; a toggle takes the pressed state.
    manager().pressModeButton(378, 424, true);
    EXPECT_EQ(walls.pressedModeButton, 378);
    EXPECT_EQ(manager().getPressedModeButton(), 424);
    manager().pressModeButton(378, 380, true);
    manager().pressModeButton(99999, 362, true);
    EXPECT_EQ(manager().getPressedModeButton(), 424);
    EXPECT_EQ(walls.pressedModeButton, 378);
    manager().pressModeButton(410, 410, true);
    EXPECT_TRUE(manager().isButtonPressed(410));
    manager().pressModeButton(410, 410, false);
    EXPECT_FALSE(manager().isButtonPressed(410));

    // Toolbars built anew show the mode chosen before.
    manager().pressModeButton(362);
    manager().resetLayout();
    manager().loadToolbarFile(path, {});
    for (int i = 0; i < manager().getToolbarCount(); ++i) {
        const ToolbarVar& toolbar = *manager().getToolbar(i);
        SCOPED_TRACE(toolbar.name);
        if (toolbar.name == "Walls" || toolbar.name == "Both") {
            EXPECT_EQ(toolbar.pressedModeButton, 375);
            EXPECT_EQ(toolbar.checkedChild, 362);
        } else if (toolbar.name == "Lone") {
            EXPECT_EQ(toolbar.pressedModeButton, 362);
        }
    }

    manager().setDropDownStyle(wasDropDown);
    manager().pressModeButton(0);
}

// A toolbar hidden by its bar's hide command leaves every later layout
// until it is shown again; hiding a hidden one changes nothing.
TEST_F(ToolbarManager, AHiddenToolbarStaysOutOfTheLayoutsUntilShown)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("hide.toolbar", "Tovel Toolbar File: 9.0\n10 1 64 1\n"
                                                    "Plan\t\n0 0 1 0 1 1 0\n359\n"
                                                    "Other\t\n0 0 2 0 1 1 0\n375\n"
                                                    "Edit\t\n12 0 1 700 1 1 0\n-1\n\n"),
                              {});
    std::map<std::string, int> slots = slotsByName();
    const int plan = slots["Plan"];
    const int other = slots["Other"];
    const int edit = manager().getEditToolbarSlot();
    const auto inSlotOrder = [](std::vector<int> slotList) {
        std::sort(slotList.begin(), slotList.end());
        return slotList;
    };
    manager().setPadState(0, false);
    ASSERT_EQ(host.shown, inSlotOrder({plan, other, edit}));

    manager().hideToolbar(plan);
    EXPECT_EQ(host.shown, inSlotOrder({other, edit}));
    EXPECT_FALSE(manager().getToolbar(plan)->wantedVisible());
    manager().hideToolbar(plan);
    EXPECT_EQ(host.shown, inSlotOrder({other, edit}));
    // Another kind of window and back: still hidden.
    manager().setPadState(9, false);
    manager().setPadState(0, false);
    EXPECT_EQ(host.shown, inSlotOrder({other, edit}));
    manager().showToolbar(plan);
    EXPECT_EQ(host.shown, inSlotOrder({plan, other, edit}));
    manager().hideToolbar(99);
    EXPECT_EQ(host.shown, inSlotOrder({plan, other, edit}));
}

// The selection ended: a floating Edit toolbar empties and goes (an empty
// window over the plan) unless an edit is refilling it, and the next
// selection's tools bring it back. Docked it keeps its tools.
TEST_F(ToolbarManager, AFloatingEditBarGoesWhenEmptiedUnlessAnEditHoldsIt)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("edit.toolbar", "Tovel Toolbar File: 9.0\n10 1 64 1\n"
                                                    "Plan\t\n0 0 1 0 1 1 0\n359\n"
                                                    "Edit\t\n12 2 300 200 1 1 -1\n-1\n\n"),
                              {});
    const int edit = manager().getEditToolbarSlot();
    const int plan = slotsByName()["Plan"];
    const ToolbarVar& bar = *manager().getToolbar(edit);
    const std::vector<int> both = edit < plan ? std::vector<int>{edit, plan} : std::vector<int>{plan, edit};
    manager().setPadState(0, false);
    ASSERT_EQ(host.shown, both);
    host.floating = {edit};

    const struct {
        bool floating;
        bool held;
        bool dragging;
        std::vector<int32_t> left;
        std::vector<int> shown;
    } cases[] = {
        {true, false, false, {}, {plan}},        // floating: empty and gone
        {true, true, false, {}, both},           // an edit holds it: empty, shown
        {false, false, false, {651, 654}, both}, // docked: kept until the next tools
        {true, false, true, {651, 654}, both},   // a bar dragged: untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floating << c.held << c.dragging);
        manager().showEditToolbar({651, 654});
        ASSERT_EQ(host.shown, both);
        host.floating = c.floating ? std::set<int>{edit} : std::set<int>{};
        manager().setKeepingEditToolbar(c.held);
        manager().setBarDragActive(c.dragging);
        host.rebuilt.clear();
        manager().clearEditToolbar();
        EXPECT_EQ(bar.buttons, c.left);
        EXPECT_EQ(host.shown, c.shown);
        EXPECT_EQ(host.rebuilt.size(), c.left.empty() ? 1u : 0u);
        manager().setKeepingEditToolbar(false);
        manager().setBarDragActive(false);
        // The next tools show it again.
        manager().showEditToolbar({654});
        EXPECT_EQ(host.shown, both);
        EXPECT_TRUE(bar.wantedVisible());
    }
    // One the user hid stays hidden, emptied and refilled.
    host.floating = {edit};
    manager().hideToolbar(edit);
    manager().showEditToolbar({651});
    manager().clearEditToolbar();
    manager().showEditToolbar({654});
    EXPECT_EQ(host.shown, (std::vector<int>{plan}));
    EXPECT_FALSE(bar.wantedVisible());
    // Emptying an empty Edit toolbar asks nothing of the windows.
    manager().clearEditToolbar();
    host.rebuilt.clear();
    manager().clearEditToolbar();
    EXPECT_TRUE(host.rebuilt.empty());
}

TEST_F(ToolbarManager, TheCustomisingWindowOffersTheToolsOfAKindOfWindowGroupsForTheirChildren)
{
    const int32_t nextItem = manager().nextFreeLibraryItemId();
    const struct {
        int32_t command;
        int padState;
        bool offered;
    } cases[] = {
        {359, 0, true},            // plain, available in plans
        {375, 0, true},            // a group
        {360, 0, false},           // its child: the group stands for it
        {654, 0, false},           // an Edit toolbar command, though available in plans
        {820, 0, false},           // 3D only
        {825, 3, true},  {820, 3, false},
        {nextItem, 0, true},       // the next free library-item button
        {nextItem + 1, 0, false},  // no other
        {987654, 0, false},        // no toolbar command
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager().canOfferTool(c.command, c.padState, nextItem), c.offered) << c.command << " " << c.padState;
    }
    const std::vector<int32_t> offered = manager().offeredTools(0);
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    for (const int32_t id : {359, 375, nextItem}) {
        EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    }
    for (const int32_t id : {360, 654, 820}) {
        EXPECT_EQ(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    }
}

TEST_F(ToolbarManager, AButtonDroppedWhileCustomisingLandsOnTheToolbarUnderThePointOrMakesOneOfItsOwn)
{
    manager().resetLayout();
    manager().loadToolbarFile(write("drops.toolbar", "Tovel Toolbar File: 9.0\n10 1 64 1\n"
                                                     "Plan\t\n0 0 1 0 1 1 0\n359 375 376\n"
                                                     "Side\t\n0 0 2 0 1 1 2\n124 655\n"
                                                     "Edit\t\n12 0 1 700 1 1 0\n-1\n\n"),
                              {});
    manager().setPadState(0, false);
    std::map<std::string, int> slots;
    for (int slot = 0; slot < manager().getToolbarCount(); ++slot) {
        slots[manager().getToolbar(slot)->name] = slot;
    }
    ASSERT_EQ(slots.size(), 3u);
    const int plan = slots["Plan"], side = slots["Side"], edit = slots["Edit"];
    EXPECT_EQ(manager().customisableToolbars(0), (std::vector<int>{std::min(plan, side), std::max(plan, side)}));
    host.rects[plan] = {0, 0, 200, 30};
    host.rects[side] = {0, 40, 30, 200};
    host.rects[edit] = {300, 0, 100, 30};
    EXPECT_EQ(manager().toolbarIndexAt(10, 50), side);
    EXPECT_EQ(manager().toolbarIndexAt(199, 29), plan);
    EXPECT_EQ(manager().toolbarIndexAt(200, 10), -1);
    manager().setCustomizing(true);

    // From the window onto the Side toolbar, between its buttons.
    ASSERT_TRUE(manager().beginButtonDrag(-1, 125));
    manager().dropButton(20, 60, true);
    EXPECT_EQ(manager().getToolbar(side)->buttons, (std::vector<int32_t>{124, 125, 655}));
    // From the Plan toolbar onto the Edit toolbar: no target, it leaves.
    ASSERT_TRUE(manager().beginButtonDrag(plan, 376));
    manager().dropButton(310, 10, true);
    EXPECT_EQ(manager().getToolbar(plan)->buttons, (std::vector<int32_t>{359, 375}));
    EXPECT_EQ(manager().getToolbar(edit)->buttons.size(), 0u);
    // From the window onto no toolbar, inside the window: nothing.
    const int count = manager().getToolbarCount();
    ASSERT_TRUE(manager().beginButtonDrag(-1, 401));
    EXPECT_FALSE(manager().dropButton(600, 600, false));
    EXPECT_EQ(manager().getToolbarCount(), count);
    // Outside it: a toolbar of its own floats at the point.
    host.created.clear();
    ASSERT_TRUE(manager().beginButtonDrag(-1, 401));
    EXPECT_TRUE(manager().dropButton(640, 480, true));
    ASSERT_EQ(manager().getToolbarCount(), count + 1);
    const ToolbarVar& made = *manager().getToolbar(count);
    EXPECT_EQ(made.buttons, (std::vector<int32_t>{401}));
    EXPECT_EQ(made.padState, 0);
    EXPECT_EQ(ToolbarMgr::shownBarState(made.settings[1], made.settings[6]), 2);
    EXPECT_EQ(made.settings[2], 640);
    EXPECT_EQ(made.settings[3], 480);
    EXPECT_TRUE(made.wantedVisible());
    EXPECT_FALSE(made.name.empty());
    EXPECT_EQ(host.created, (std::vector<int>{count}));
    EXPECT_NE(std::find(host.shown.begin(), host.shown.end(), count), host.shown.end()) << "the new toolbar is hidden";
    EXPECT_EQ(manager().getDragState(), ToolbarMgr::kDragIdle);
    manager().setCustomizing(false);
}

TEST_F(ToolbarManager, LibraryItemButtonsFindTheirPicturesAndFreeIds)
{
    const std::string path = customBitmapPath(23000);
    EXPECT_EQ(path, mFolder.string() + "/cust_0.bmp");
    EXPECT_EQ(pictureCandidates(23005),
              (std::vector<std::string>{mFolder.string() + "/cust_5.bmp", "btn23000_24", "BTN100_24"}));
    EXPECT_EQ(pictureCandidates(20105), (std::vector<std::string>{"btn20105_24", "BTN100_24"}));

    EXPECT_EQ(manager().nextFreeLibraryItemId(), 23000);
    manager().setLibraryItem(libraryItemButton(23000));
    EXPECT_EQ(manager().nextFreeLibraryItemId(), 23001);
    for (int32_t id = 23001; id <= 23199; ++id) {
        manager().setLibraryItem(libraryItemButton(id));
    }
    EXPECT_EQ(manager().nextFreeLibraryItemId(), -1);
    EXPECT_EQ(manager().addEmptyLibraryItem(), -1);
    EXPECT_EQ(manager().getLibraryItems().size(), 200u);
    EXPECT_THROW(manager().setLibraryItem(libraryItemButton(22999)), std::out_of_range);
    manager().removeLibraryItem(23100);
    EXPECT_EQ(manager().nextFreeLibraryItemId(), 23100);
}

} // namespace

namespace {

TEST(LibraryItemButton, AnUnboundButtonAsksForItsObjectAndABoundOnePlacesOnlyWhatLoads)
{
    int asked = 0;
    const libraryItemButton::DialogRunner previous =
        libraryItemButton::setDialogRunner([&asked](libraryItemButton& button) {
            ++asked;
            button.mAssigned = true;
            button.mName = "Oak Table";
        });
    libraryItemButton button(23001);
    EXPECT_FALSE(button.activate());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(button.mAssigned);
    EXPECT_EQ(button.getCommandText(), "Place Oak Table");
    // Bound to an object that names no library database: nothing is placed
    // and nothing asked.
    EXPECT_FALSE(button.activate());
    EXPECT_EQ(asked, 1);
    button.setAssigned(false);
    EXPECT_EQ(button.getCommandText(), "Place Library Object");
    EXPECT_FALSE(button.activate());
    EXPECT_EQ(asked, 2);
    libraryItemButton::setDialogRunner(previous);
}

} // namespace

// --- Customising: buttons added, moved and dragged off ---------------------------------

TEST_F(ToolbarManager, AToolbarTakesSixtyFourButtonsEachCommandOnceButTheEmptySpaceAnyNumberOfTimes)
{
    ToolbarVar toolbar;
    ReportWatch watch;
    for (int32_t id = 0; id < 64; ++id) {
        ASSERT_TRUE(toolbar.insertControl(toolbar.buttons.size(), 1000 + id)) << id;
    }
    const std::vector<int32_t> full = toolbar.buttons;
    EXPECT_FALSE(toolbar.insertControl(0, 2000));
    EXPECT_EQ(toolbar.buttons, full);
    EXPECT_EQ(codesOf(watch), std::vector<int32_t>{272001037});

    ToolbarVar small;
    ReportWatch quiet;
    EXPECT_TRUE(small.insertControl(0, 101));
    EXPECT_FALSE(small.insertControl(0, 101));
    EXPECT_TRUE(small.insertControl(9, 100));
    EXPECT_TRUE(small.insertControl(0, 100));
    EXPECT_TRUE(small.insertControl(1, 102));
    EXPECT_EQ(small.buttons, (std::vector<int32_t>{100, 102, 101, 100}));
    EXPECT_TRUE(quiet.added().empty());
    EXPECT_TRUE(small.removeCommand(100));
    EXPECT_EQ(small.buttons, (std::vector<int32_t>{102, 101, 100}));
    EXPECT_FALSE(small.removeCommand(555));
    small.clear();
    EXPECT_TRUE(small.buttons.empty());
}

TEST_F(ToolbarManager, AButtonMovedLaterOnItsToolbarLandsWhereThePositionWasBeforeItLeft)
{
    const int first = manager().createToolbar(999, 0);
    const int second = manager().createToolbar(999, 0);
    ASSERT_GE(second, 0);
    manager().getToolbar(first)->buttons = {101, 102, 105, 109};
    manager().getToolbar(second)->buttons = {124};

    // Dropped before 109 (position 3, counted with 101 still there).
    EXPECT_TRUE(manager().moveButton(first, 101, first, 3));
    EXPECT_EQ(manager().getToolbar(first)->buttons, (std::vector<int32_t>{102, 105, 109, 101}));
    EXPECT_TRUE(manager().moveButton(first, 109, first, 0));
    EXPECT_EQ(manager().getToolbar(first)->buttons, (std::vector<int32_t>{109, 102, 105, 101}));
    // Onto another toolbar; a command that toolbar holds already stays home.
    EXPECT_TRUE(manager().moveButton(first, 102, second, 1));
    EXPECT_EQ(manager().getToolbar(second)->buttons, (std::vector<int32_t>{124, 102}));
    manager().getToolbar(first)->buttons.push_back(124);
    EXPECT_TRUE(manager().moveButton(first, 124, second, 0));
    EXPECT_EQ(manager().getToolbar(second)->buttons, (std::vector<int32_t>{124, 102}));
    EXPECT_EQ(manager().getToolbar(first)->buttons, (std::vector<int32_t>{109, 105, 101, 124}));
    EXPECT_FALSE(manager().moveButton(first, 555, second, 0));
}

TEST_F(ToolbarManager, DraggingTheLastButtonOffDeletesTheToolbarButNeverTheEditToolbar)
{
    const int lone = manager().createToolbar(999, 0);
    const int later = manager().createToolbar(999, 0);
    const int edit = manager().createToolbar(999, 12);
    ASSERT_GE(edit, 0);
    manager().getToolbar(lone)->buttons = {101};
    manager().getToolbar(later)->buttons = {102, 105};
    manager().getToolbar(edit)->buttons = {651};
    const std::string laterName = manager().getToolbar(later)->name;
    manager().setCustomizing(true);

    // The Edit toolbar's buttons are not dragged, and it takes no drop.
    EXPECT_FALSE(manager().beginButtonDrag(edit, 651));
    ASSERT_TRUE(manager().beginButtonDrag(later, 105));
    EXPECT_EQ(manager().getDragState(), ToolbarMgr::kDragging);
    EXPECT_FALSE(manager().endButtonDrag(edit, 0));
    EXPECT_EQ(manager().getDragState(), ToolbarMgr::kDragIdle);
    EXPECT_EQ(manager().getToolbar(edit)->buttons, std::vector<int32_t>{651});
    EXPECT_EQ(manager().getToolbar(later)->buttons, std::vector<int32_t>{102});

    // The lone button off every toolbar: its toolbar goes, the later ones
    // move down a slot and their windows are built again.
    host.created.clear();
    ASSERT_TRUE(manager().beginButtonDrag(lone, 101));
    EXPECT_TRUE(manager().endButtonDrag(-1, 0));
    ASSERT_EQ(manager().getToolbarCount(), 2);
    EXPECT_EQ(manager().getToolbar(0)->name, laterName);
    EXPECT_EQ(manager().getToolbar(0)->buttons, std::vector<int32_t>{102});
    EXPECT_EQ(manager().getToolbar(1)->padState, 12);
    EXPECT_EQ(host.created, (std::vector<int>{0, 1}));

    // An empty Edit toolbar stays.
    manager().getToolbar(1)->clear();
    EXPECT_FALSE(manager().removeEmptyToolbar(1));
    EXPECT_EQ(manager().getToolbarCount(), 2);
    // A button from the customising list onto a toolbar.
    ASSERT_TRUE(manager().beginButtonDrag(-1, 109));
    EXPECT_FALSE(manager().endButtonDrag(0, 0));
    EXPECT_EQ(manager().getToolbar(0)->buttons, (std::vector<int32_t>{109, 102}));
    manager().setCustomizing(false);
}

TEST_F(ToolbarManager, APressArmsADragThatStartsBeyondThreePixels)
{
    manager().armButtonDrag(10, 10);
    EXPECT_EQ(manager().getDragState(), ToolbarMgr::kDragIdle) << "armed without customising";
    manager().setCustomizing(true);
    manager().armButtonDrag(10, 10);
    EXPECT_EQ(manager().getDragState(), ToolbarMgr::kDragArmed);
    const struct {
        int x, y;
        bool starts;
    } moves[] = {{13, 10, false}, {7, 13, false}, {14, 10, true}, {10, 6, true}, {6, 10, true}, {10, 14, true}};
    for (const auto& move : moves) {
        EXPECT_EQ(manager().movesStartDrag(move.x, move.y), move.starts) << move.x << "," << move.y;
    }
    manager().endButtonDrag(-1, 0);
    EXPECT_FALSE(manager().movesStartDrag(20, 20));
    manager().setCustomizing(false);
}

TEST(ToolbarBars, ABarStoredHiddenComesBackByItsDockingSide)
{
    const struct {
        int state;
        int side;
        int shown;
    } cases[] = {
        {3, 0, 0}, {3, 1, 0}, {3, 2, 1}, {3, 3, 1}, {3, -1, 2}, // hidden: by its side
        {0, 0, 0}, {1, 3, 1}, {0, 2, 1},                       // docked at the side: in a column there
        {2, 0, 2}, {2, 2, 2},                                   // floating stays floating
        {1, -1, 1}, {0, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolbarMgr::shownBarState(c.state, c.side), c.shown) << c.state << " " << c.side;
    }
}
