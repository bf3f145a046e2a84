// The Wall Defaults dialog on screen: the six thickness choices of the unit
// system, the stored choice shown (a stored index outside the table as the
// second entry), OK storing the chosen one and Cancel changing nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/wallDefaultsDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "shell/TovelView.h"

namespace {

class WallDefaultsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mView.setDocument(&mDocument);
    }
    void TearDown() override
    {
        WindUtilState::setDefaultWallThicknessIndex(1);
        testing_support::parkPointer();
    }
    // Runs the dialog: pick (when not negative) chooses an entry, then OK or
    // Cancel; answers the result, with what it showed.
    int run(int pick, bool ok, std::vector<std::string>& shown, int& selected)
    {
        wallDefaultsDlg dialog(&mView, mOwner.get());
        wxUIActionSimulator user;
        return dialog_driving::runWhenShown<wallDefaultsDlg>(dialog, [&](wallDefaultsDlg& open) {
            if (auto* list = dynamic_cast<wxChoice*>(open.FindWindow(wallDefaultsDlg::kThicknessList))) {
                for (unsigned i = 0; i < list->GetCount(); ++i) {
                    shown.push_back(list->GetString(i).utf8_string());
                }
            }
            selected = open.getSelection();
            if (pick >= 0) {
                open.select(pick);
            }
            dialog_driving::clickOn(user, open.FindWindow(ok ? IDOK : IDCANCEL));
        });
    }

    Document mDocument;
    TovelView mView;
    dialog_driving::OwnerFrame mOwner;
};

} // namespace

TEST_F(WallDefaultsDialog, AStoredIndexOutsideTheTableShowsTheSecondEntryAndIsStoredAsOne)
{
    for (const int32_t stored : {-1, 6}) {
        WindUtilState::setDefaultWallThicknessIndex(stored);
        std::vector<std::string> shown;
        int selected = -2;
        EXPECT_EQ(run(-1, false, shown, selected), 0);
        EXPECT_EQ(shown, (std::vector<std::string>{"2\"", "4\"", "6\"", "8\"", "10\"", "12\""}));
        EXPECT_EQ(selected, 1) << stored;
        EXPECT_EQ(WindUtilState::getDefaultWallThicknessIndex(), 1) << stored;
    }
}

TEST_F(WallDefaultsDialog, OkStoresTheChoiceAndCancelChangesNothing)
{
    WindUtilState::setDefaultWallThicknessIndex(3);
    std::vector<std::string> shown;
    int selected = -1;
    EXPECT_EQ(run(5, false, shown, selected), 0);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(WindUtilState::getDefaultWallThicknessIndex(), 3);
    EXPECT_DOUBLE_EQ(WindUtilState::getDefaultWallThickness(), 8.0);
    shown.clear();
    EXPECT_EQ(run(5, true, shown, selected), 1);
    EXPECT_EQ(WindUtilState::getDefaultWallThicknessIndex(), 5);
    EXPECT_DOUBLE_EQ(WindUtilState::getDefaultWallThickness(), 12.0);
}

TEST_F(WallDefaultsDialog, InMetricUnitsChoosing150mmStoresIndexTwoAndThickness15)
{
    UnitSystemGuard metric(true);
    std::vector<std::string> shown;
    int selected = -1;
    EXPECT_EQ(run(2, true, shown, selected), 1);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[2], "150mm");
    EXPECT_EQ(WindUtilState::getDefaultWallThicknessIndex(), 2);
    EXPECT_DOUBLE_EQ(WindUtilState::getDefaultWallThickness(), 15.0);
}
