// The customize-paper dialog in the real program: command 20055 opens it over
// the frame on the program's list of paper sizes, and OK writes the list to
// the user's own file, which the next start reads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/customizePaperDlg.h"
#include "foundation/Units.h"
#include "images/PaperSizeTable.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"

TEST(CustomizePaperRun, CommandCustomizePaperEditsTheProgramsSizesAndOkWritesThem)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    const std::vector<sheetSize> kept = getSheetSizeList();
    std::string title;
    bool ownedByFrame = false;
    std::vector<std::string> shown;
    std::string file;
    std::vector<sheetSize> afterOk;
    std::vector<sheetSize> readBack;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        const testing_support::WhenShown<customizePaperDlg> look([&](customizePaperDlg& onScreen) {
            customizePaperDlg* dialog = &onScreen;
            title = dialog->GetTitle().utf8_string();
            ownedByFrame = dialog->GetParent() == gFrameWindow;
            if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(customizePaperDlg::kListItem))) {
                for (unsigned i = 0; i < list->GetCount(); ++i) {
                    shown.push_back(list->GetString(i).utf8_string());
                }
            }
            // Delete the first size, then OK.
            testing_support::clickControl(*dialog, customizePaperDlg::kDeleteItem);
            testing_support::clickControl(*dialog, IDOK);
        });
        testing_support::sendMenuCommand(*gFrameWindow, kCommandCustomizePaper);
        afterOk = getSheetSizeList();
        file = getUserSettingsDataFolder() + "sheetSizes.sheet";
        getSheetSizeList().clear();
        readSheetSizes(file);
        readBack = getSheetSizeList();
    });
    getSheetSizeList() = kept;

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(title, "Customize Paper Sizes");
    EXPECT_TRUE(ownedByFrame);
    // Without a file of the user's, the built-in sizes are offered.
    ASSERT_EQ(shown.size(), getBuiltInSheetSizes().size());
    EXPECT_EQ(shown.front(), getBuiltInSheetSizes().front().name);
    std::vector<sheetSize> expected = getBuiltInSheetSizes();
    expected.erase(expected.begin());
    EXPECT_EQ(afterOk, expected);
    EXPECT_EQ(readBack, expected) << file;
}
