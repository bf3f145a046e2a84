/*
 * Checks how a command's bit mask and the current window kind decide whether the command is
 * enabled, and how commands get their readable names. A window kind becomes one bit, the bit is
 * tested against the command's mask, and the outcome is passed on to the frame's menu items and
 * toolbar buttons. The command table is built a single time from the shared toolbars, so these are
 * filled before the tests run. Table, current kind and name registry outlive each test, so the
 * tests set the kind they need, while some naming tests use objects of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "shell/CommandLabel.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "app/frameWindow.h"
#include "common/TestSupport.h"
#include "error/MessagingSystem.h"
#include "foundation/CommandData.h"
#include "foundation/CommandDataMenuBar.h"
#include "foundation/CommandNameRegistry.h"
#include "common/ReportWatch.h"

namespace {

// Command ids whose string-table texts exercise the label rules:
// 3240 "Cabinets,  Shelves & Partitions", 3093 "Connecting to server...",
// 3094 "Sending message...", 3095 "Sending debugging information...".
constexpr int32_t kFlyoutCommand = 3240;
// Has no fixed row, so the mask given by the toolbar is the one that ends up in the table.
constexpr int32_t kToolbarOnlyCommand = 3093;
// Lies in 23000-23199, the range whose commands enter the table but not the name registry.
constexpr int32_t kUnnamedRangeCommand = 23100;

// The process's toolbars, filled before any test can build the command table
// (it is built once per process).
class ToolbarEnvironment : public testing::Environment {
public:
    // Runs once, ahead of the first test. An item added after the table is built would be missing
    // from it, and the later mask checks would fail.
    void SetUp() override
    {
        ToolbarMgr& toolbars = ToolbarMgr::getInstance();
        toolbars.addCommandItem(432, 0x7fff);                 // also a fixed row
        toolbars.addCommandItem(kToolbarOnlyCommand, 0x0041); // plan and special views
        toolbars.addCommandItem(kUnnamedRangeCommand, 0x0001);
        // The fixed row of 383 wins over this mask: the tests expect the command to be off in a
        // plan although 0x0001 is the plan bit.
        toolbars.addCommandItem(383, 0x0001);
        // Makes 3240 the flyout of 3093, which puts the flyout's label in front of the command's
        // own in the registry.
        toolbars.addFlyout(kFlyoutCommand, {kToolbarOnlyCommand});
    }
};

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment and deletes it, so it must not be deleted
// here.
const testing::Environment* const gToolbarEnvironment = testing::AddGlobalTestEnvironment(new ToolbarEnvironment);


} // namespace

TEST(CommandData, WindowKindBits)
{
    // The bit is 1 shifted left by the kind, so kind 9 gives 0x0200 and kind 14 gives 0x4000.
    const std::map<int, int32_t> known = {{0, 0x0001}, {1, 0x0002}, {3, 0x0008}, {4, 0x0010},
                                          {6, 0x0040}, {9, 0x0200}, {14, 0x4000}};
    for (const auto& [kind, bit] : known) {
        EXPECT_EQ(CommandData::windowKindBit(kind), bit) << kind;
    }

    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    // Covers a negative kind, gaps between the known kinds and values above the highest one, 14.
    // Each must give 0, a bit that matches no mask.
    for (const int kind : {-1, 2, 5, 11, 15, 31}) {
        SCOPED_TRACE(kind);
        // Counted anew for each kind, so the history below holds only what this one call reported.
        const size_t before = getMessagingSystem().recordCount();
        EXPECT_EQ(CommandData::windowKindBit(kind), 0);
        const std::vector<MessageRecord> history = getMessagingSystem().historySince(before);
        // Stops the test here if nothing was recorded, since back() on an empty vector is
        // undefined.
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history.back().file, "CommandData");
        EXPECT_NE(history.back().text.find("314007960"), std::string::npos) << history.back().text;
    }
}

TEST(CommandData, FixedRowsOverrideToolbarMasks)
{
    // 432, 23465 and 533 have fixed rows that replace the masks given here; 9999 has none and
    // keeps 0x0012. That makes 9999 the one entry added to the fixed rows, hence the + 1 in the
    // size check below.
    const std::vector<ToolbarCommandItem> items = {{432, 0x7fff}, {9999, 0x0012}, {23465, 0x0001}, {533, 0x4fff}};
    const std::map<int32_t, int32_t> table = CommandData::buildTable(items);
    EXPECT_EQ(table.at(432), 0x0001);
    EXPECT_EQ(table.at(9999), 0x0012);
    EXPECT_EQ(table.at(23465), 0x0008);
    // A mask of 0 still has an entry: the command is known but enabled in no window kind, unlike
    // command 1, which is absent.
    EXPECT_EQ(table.at(533), 0x0000);
    EXPECT_EQ(table.count(1), 0u);
    // Every fixed row is there without toolbar items, and only they are.
    EXPECT_EQ(CommandData::buildTable({}).size() + 1, table.size());
}

TEST(CommandData, AvailabilityFollowsTheCurrentWindowKind)
{
    struct Case {
        int32_t command;
        int kind;
        bool enabled;
    };
    // 20231 and 20195 give opposite answers for the two document kinds, so mixing up those kinds
    // would show here.
    const Case cases[] = {
        {432, kWindowKindPlan, true},         {432, kWindowKind3DView, false},
        {432, kWindowKindCameraView, false},  {432, kWindowKindLayout, false},
        {474, kWindowKindPlan, true},         {383, kWindowKindCameraView, true},
        {384, kWindowKindCameraView, true},   {383, kWindowKindPlan, false},
        {20150, kWindowKind3DView, false},    {23468, kWindowKindCameraView, true},
        {533, kWindowKindPlan, false},        {535, kWindowKindLayout, false},
        {116, kWindowKindDocument8, true},    {116, kWindowKindDocument4, true},
        {809, kWindowKindSpecialView, true},  {20231, kWindowKindDocument4, false},
        {20231, kWindowKindDocument8, true},  {20223, kWindowKindDocument8, false},
        {20195, kWindowKindDocument4, true},  {20195, kWindowKindDocument8, false},
        {573, kWindowKindCameraView, true},   {573, kWindowKindLayout, false},
        {838, kWindowKindLayout, true},       {838, kWindowKindCameraView, false},
        {20238, kWindowKindSpecialView, true}, {20238, kWindowKindCameraView, false},
        {20187, kWindowKindCameraView, true}, {20187, kWindowKindPlan, false},
        {400, kWindowKindLayout, true},       {400, kWindowKindDocument4, false},
        {kToolbarOnlyCommand, kWindowKindSpecialView, true}, {kToolbarOnlyCommand, kWindowKind3DView, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " in kind " << c.kind);
        CommandData::enableForWindowKind(c.kind);
        EXPECT_EQ(CommandData::getCurrentWindowKind(), c.kind);
        // The result is an optional, and an empty one does not equal false. A row expecting false
        // therefore also proves that the table holds the command.
        EXPECT_EQ(CommandData::isEnabled(c.command), c.enabled);
    }
    // A command the table does not hold is left alone.
    EXPECT_EQ(CommandData::isEnabled(1), std::nullopt);

    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    // Kind 5 has no bit, so the test against any mask gives 0 and even a command with many bits,
    // such as 809, is off.
    CommandData::enableForWindowKind(5);
    for (const int32_t command : {116, 809, 432, 415}) {
        EXPECT_EQ(CommandData::isEnabled(command), false) << command;
    }
}

TEST(CommandData, TableIsBuiltOnceFromTheToolbarsAndNamesItsCommands)
{
    CommandData::initialize();
    // A copy, so the comparison after the second initialize() is with the earlier contents.
    const std::map<int32_t, int32_t> first = CommandData::getTable();
    const size_t named = CommandNameRegistry::getInstance().entries().size();
    CommandData::initialize();
    EXPECT_EQ(CommandData::getTable(), first);
    // The registry keeps duplicates, so naming the commands a second time would make this count
    // grow.
    EXPECT_EQ(CommandNameRegistry::getInstance().entries().size(), named);

    // A toolbar command in the fixed rows takes the fixed mask.
    EXPECT_EQ(CommandData::getMask(432), 0x0001);
    EXPECT_EQ(CommandData::getMask(kToolbarOnlyCommand), 0x0041);
    // 0x4a5b has bits 0, 1, 3, 4, 6, 9, 11 and 14. Bit 11 never takes effect, because
    // windowKindBit gives 0 for kind 11.
    EXPECT_EQ(CommandData::getMask(809), 0x4a5b);
    EXPECT_EQ(CommandData::getMask(1), std::nullopt);

    // Every command outside 23000-23199 is named, in id order, with its mask.
    std::vector<int32_t> expectedIds;
    // The map runs in ascending id order, which gives the expected ids their order.
    for (const auto& [id, mask] : first) {
        if (id < 23000 || id > 23199) {
            expectedIds.push_back(id);
            EXPECT_EQ(CommandNameRegistry::getInstance().getMask(id), mask) << id;
        }
    }
    // The registry returns ids in the order they were added, so equality proves the order of
    // naming as well as the set of commands.
    EXPECT_EQ(CommandNameRegistry::getInstance().getCommandIds(), expectedIds);
    EXPECT_EQ(CommandData::getMask(kUnnamedRangeCommand), 0x0001);
    EXPECT_EQ(CommandNameRegistry::getInstance().getMask(kUnnamedRangeCommand), -1);
    const std::optional<CommandNameEntry> entry = CommandNameRegistry::getInstance().findEntry(kToolbarOnlyCommand);
    ASSERT_TRUE(entry);
    // Removing the ampersand leaves the spaces on both sides of it, hence the double space before
    // "Partitions". The three dots after "server" are dropped.
    EXPECT_EQ(entry->mName, "Cabinets,  Shelves  Partitions - Connecting to server");
}

TEST(CommandData, EnablesTheFrameMenuItemsAndToolbarButtonsOfItsCommands)
{
    testing_support::ensureGui();
    auto* frame = createMainFrame("Olvaro 9.0");
    auto* menuBar = new wxMenuBar();
    auto* menu = new wxMenu();
    // The table holds 432, 383 and 384 but not 9001 and 9002, which show that foreign menu items
    // are left alone.
    for (const int id : {432, 383, 384, 9001, 9002}) {
        menu->Append(id, "item");
    }
    menuBar->Append(menu, "&Tools");
    // The frame now owns the menu bar, which owns the menu, so destroying the frame frees both.
    frame->SetMenuBar(menuBar);
    // 9001 starts disabled and 9002 enabled, so a change in either direction would be noticed.
    menuBar->Enable(9001, false);
    ASSERT_EQ(getFrameMenuBar(), menuBar);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();

    struct Case {
        int kind;
        bool item432;
        bool item383;
    };
    // The plan comes back at the end to show that an item switched off by other kinds is switched
    // on again.
    const Case cases[] = {
        {kWindowKindPlan, true, false},
        {kWindowKindCameraView, false, true},
        {kWindowKind3DView, false, false},
        {kWindowKindPlan, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CommandData::enableForWindowKind(c.kind);
        EXPECT_EQ(menuBar->IsEnabled(432), c.item432);
        EXPECT_EQ(menuBar->IsEnabled(383), c.item383);
        EXPECT_EQ(menuBar->IsEnabled(384), c.item383);
        EXPECT_EQ(toolbars.isCommandEnabled(432), c.item432);
        EXPECT_EQ(toolbars.isCommandEnabled(383), c.item383);
        // Items the table does not hold keep their state.
        EXPECT_FALSE(menuBar->IsEnabled(9001));
        EXPECT_TRUE(menuBar->IsEnabled(9002));
    }

    {
        // An unknown kind disables every command of the table.
        testing_support::InternalErrorsShown shown;
        MessageModeGuard guard(kModeLogOnly);
        CommandData::enableForWindowKind(7);
        EXPECT_FALSE(menuBar->IsEnabled(432));
        EXPECT_EQ(toolbars.isCommandEnabled(kToolbarOnlyCommand), false);
        EXPECT_TRUE(menuBar->IsEnabled(9002));
    }

    // A null menu bar is left alone.
    applyCommandAvailability(nullptr, CommandData::getTable(), 0x0001);

    // Destroy() on a top-level window is deferred, so events must be pumped until the frame is
    // really gone; before that its menu bar could still be found.
    frame->Destroy();
    ASSERT_TRUE(testing_support::pumpEventsUntil([] { return gFrameWindow == nullptr; }));
    // Without a frame menu bar only the current kind changes; the buttons
    // keep what the last frame update gave them.
    CommandData::enableForWindowKind(kWindowKindPlan);
    EXPECT_EQ(CommandData::isEnabled(432), true);
    // Kind 7 switched the button off in the last update with a frame. It stays off although
    // isEnabled, which uses the current kind, already answers true.
    EXPECT_EQ(toolbars.isCommandEnabled(432), false);
}

TEST(CommandData, OnlyCommand20135IsCommand20135)
{
    for (const auto& [id, expected] : std::map<int32_t, bool>{{20135, true}, {20134, false}, {20136, false}, {0, false}}) {
        EXPECT_EQ(isCommand20135(id), expected) << id;
    }
}

TEST(CommandLabel, AmpersandsEllipsesAndAcceleratorsAreCleaned)
{
    struct Case {
        std::string label;
        bool cutAtTab;
        std::string expected;
    };
    // Dots go in groups of three: four leave one and six leave none. Both characters of "&&" are
    // removed, leaving two spaces. With cutAtTab the text from the tab on is dropped, otherwise it
    // follows in square brackets.
    const Case cases[] = {
        {"Set &Background Color...", true, "Set Background Color"},
        {"Print Previe&w", true, "Print Preview"},
        {"&Save\tCtrl+S", true, "Save"},
        {"&Save\tCtrl+S", false, "Save [Ctrl+S]"},
        {"&Open Plan...\tCtrl+O", false, "Open Plan [Ctrl+O]"},
        {"Time && Date", true, "Time  Date"},
        {"Wait.... then......", true, "Wait. then"},
        {"No accelerator", false, "No accelerator"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cleanCommandLabel(c.label, c.cutAtTab), c.expected);
    }
}

TEST(CommandLabel, LabelsComeFromTheStringTable)
{
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    EXPECT_EQ(getCommandLabel(kFlyoutCommand, true), "Cabinets,  Shelves  Partitions");
    EXPECT_EQ(getCommandLabel(kToolbarOnlyCommand, false), "Connecting to server");
    // A command without a text is named "" without a failed check.
    EXPECT_EQ(getCommandLabel(1, true), "");
    // Covers the three lookups above, including the one for the command without a text.
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
}

TEST(CommandNameRegistry, NamesCommandsByTheirFlyoutAndLabel)
{
    // A local manager keeps these flyouts out of the shared toolbars; the lookup receives it as an
    // argument.
    ToolbarMgr toolbars;
    toolbars.addFlyout(kFlyoutCommand, {3093, 3094});
    toolbars.addFlyout(3203, {3094, 3095}); // "Text"; 3094 belongs to the first flyout
    toolbars.addFlyout(3202, {3096});       // "Room Labels"

    struct Case {
        int32_t command;
        int32_t flyout;
        std::string name;
    };
    // 3097 is in no flyout, so the result is -1 and the name is the label alone. The single full
    // stop in the text of 3096 stays, since only groups of three dots are removed.
    const Case cases[] = {
        {3093, kFlyoutCommand, "Cabinets,  Shelves  Partitions - Connecting to server"},
        {3094, kFlyoutCommand, "Cabinets,  Shelves  Partitions - Sending message"},
        {3095, 3203, "Text - Sending debugging information"},
        {3096, 3202, "Room Labels - User canceled the sending of error report."},
        {3097, -1, "User Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(toolbars.getFlyoutOf(c.command), c.flyout);
        EXPECT_EQ(getCommandMenuPath(c.command, toolbars), c.name);
    }
}

TEST(CommandNameRegistry, LooksUpTheFirstEntryOfACommand)
{
    CommandNameRegistry registry;
    registry.addCommand(3097, 0x0001);
    registry.addCommand(3089, 0x4000);
    registry.addCommand(3097, 0x0008);

    // The duplicate 3097 is kept in the list, while lookups return the entry added first, with
    // mask 0x0001. The parentheses stop the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(registry.getCommandIds(), (std::vector<int32_t>{3097, 3089, 3097}));
    EXPECT_EQ(registry.getMask(3097), 0x0001);
    EXPECT_EQ(registry.getMask(3089), 0x4000);
    // An unknown command gives -1 here, where CommandData::getMask gives an empty optional.
    EXPECT_EQ(registry.getMask(3090), -1);
    EXPECT_EQ(registry.findEntry(3090), std::nullopt);
    const std::optional<CommandNameEntry> entry = registry.findEntry(3089);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->mName, "Send Complete");
    EXPECT_EQ(entry->mCommandId, 3089);
    EXPECT_EQ(entry->mMask, 0x4000);
}
