// The Delete Objects tool window closed by its title bar's close box, in the
// real program: the window manager's close is the window's Done, the window
// goes, the program goes on, and the window can be opened again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dialog.h>

#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/deleteItemsDlg.h"
#include "foundation/Units.h"
#include "shell/CommandIds.h"

using testing_support::pumpEventsUntil;

namespace {

bool deleteObjectsWindowGone()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<deleteItemsDlg*>(window) != nullptr) {
            return false;
        }
    }
    return deleteItemsDlg::getOpen() == nullptr;
}

} // namespace

TEST(ToolWindowCloseBoxRun, TheDeleteObjectsWindowClosedByItsCloseBoxGoesAndOpensAgain)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::PickDistanceGuard pickDistance;
    // Close() is what the window manager's close box sends; Close(true) is
    // the forced form.
    std::vector<std::string> notOpened;
    std::vector<std::string> stayed;
    int closes = 0;
    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        testing_support::sendMenuCommand(*gFrameWindow, kCommandNewPlan);
        pumpEventsUntil([] { return false; }, 300);
        for (const bool force : {false, true, false}) {
            const std::string how = force ? "Close(true)" : "Close()";
            testing_support::sendMenuCommand(*gFrameWindow, kCommandDeleteObjects);
            if (!pumpEventsUntil([] { return deleteItemsDlg::getOpen() != nullptr; }, 2000)) {
                notOpened.push_back(how);
                continue;
            }
            deleteItemsDlg::getOpen()->Close(force);
            ++closes;
            // Events of every kind pass while the closed window is put away.
            if (!pumpEventsUntil(deleteObjectsWindowGone, 2000)) {
                stayed.push_back(how);
            }
            pumpEventsUntil([] { return false; }, 200);
        }
    });
    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(closes, 3);
    for (const std::string& how : notOpened) {
        ADD_FAILURE() << "Delete Objects did not open before " << how;
    }
    for (const std::string& how : stayed) {
        ADD_FAILURE() << "the Delete Objects window stayed after " << how;
    }
}
