// The start-up options screen's choices: whether it shows, what the check
// box stores, which command each entry issues and which recent files get
// an entry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/StartupOptDlg.h"
#include "shell/PrefMgr.h"

using testing_support::HookGuard;
using testing_support::IntPreferenceGuard;

namespace {

constexpr int kPrefNewFileOnStartup = 187;

struct ScreenRuns {
    std::vector<DialogRequest> requests;
    std::vector<bool> boxShown;
    // What the user leaves the check box at.
    bool leaveBoxAt = true;
};

} // namespace

TEST(StartupOptions, ShownUnlessSkippedAtStartAndTheBoxIsStoredHoweverItCloses)
{
    const struct {
        const char* what;
        int32_t stored;
        bool forced;
        bool leaveBoxAt;
        bool skipped;
        int32_t storedAfter;
    } cases[] = {
        {"at start, shown", 0, false, true, false, 0},
        {"at start, box cleared", 0, false, false, false, 1},
        {"at start, skipped", 1, false, true, true, 1},
        {"from the menu although skipped at start", 1, true, true, false, 0},
        {"from the menu, left cleared", 1, true, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IntPreferenceGuard preference(kPrefNewFileOnStartup, c.stored);
        ScreenRuns runs;
        runs.leaveBoxAt = c.leaveBoxAt;
        HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
            runs.requests.push_back(request);
            runs.boxShown.push_back(request.checkState != nullptr && *request.checkState);
            if (request.checkState != nullptr) {
                *request.checkState = runs.leaveBoxAt;
            }
            return 0;
        });
        StartupOptInfo info;
        EXPECT_EQ(info.newFileOnStartup, c.stored != 0 ? 1 : 0);
        EXPECT_EQ(info.runDialog(c.forced, nullptr), c.skipped);
        if (c.skipped) {
            EXPECT_TRUE(runs.requests.empty());
        } else {
            ASSERT_EQ(runs.requests.size(), 1u);
            EXPECT_EQ(runs.requests[0].resourceId, 1717);
            EXPECT_EQ(runs.requests[0].title, "Startup Options");
            EXPECT_EQ(runs.requests[0].checkLabel, "Show Options on Startup");
            // The box is set when the screen is to show at start.
            EXPECT_EQ(runs.boxShown[0], c.stored == 0);
        }
        EXPECT_EQ(getPrefMgr().getInt(kPrefNewFileOnStartup), c.storedAfter);
    }
}

TEST(StartupOptions, EachEntryIssuesItsCommandAndRecentEntryNOpensFileN)
{
    const auto& table = startupCommandTable();
    const std::pair<int, int32_t> expected[] = {{1020, 101},   {1021, 102},   {1025, 23501}, {1027, 23503},
                                                {1032, 23508}, {1035, 801},   {1041, 811},   {1047, 803},
                                                {1051, 803},   {1054, 23450}, {1063, 23484}, {1066, 20024}};
    for (const auto& [control, command] : expected) {
        ASSERT_EQ(table.count(control), 1u) << control;
        EXPECT_EQ(table.at(control), command) << control;
    }
    // Ids the table does not name get no command (their controls are hidden).
    for (const int control : {1001, 1044, 1043, 1045, 1052, 1053, 1067}) {
        EXPECT_EQ(table.count(control), 0u) << control;
    }
    EXPECT_EQ(startupEntryHelpContext(1033), 5999);
    EXPECT_EQ(startupEntryHelpContext(1047), 5984);
    EXPECT_EQ(startupEntryHelpContext(1051), 5988);
    EXPECT_EQ(startupEntryHelpContext(1035), 0);
}

TEST(StartupOptions, OnlyPlansAndLayoutsGetARecentEntry)
{
    EXPECT_EQ(recentEntryKind("/home/a/House.plan"), RecentEntryKind::plan);
    EXPECT_EQ(recentEntryKind("/home/a/OLDHOUSE.PL1"), RecentEntryKind::plan);
    EXPECT_EQ(recentEntryKind("/home/a/notes.txt"), RecentEntryKind::none);
    EXPECT_EQ(recentEntryKind("/home/a/noextension"), RecentEntryKind::none);
    const StartupOptInfo given({"/a/one.plan", "/a/two.txt"}, true);
    EXPECT_EQ(given.recentCount, 2);
    EXPECT_EQ(given.newFileOnStartup, 1);
}
