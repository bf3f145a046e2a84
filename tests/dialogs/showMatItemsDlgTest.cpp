// The display options of a materials list on screen: a box for each
// category the list can show, checked by the list's mask; OK keeps the
// mask of the boxes left checked, Cancel keeps the mask as it was.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/showMatItemsDlg.h"
#include "materials/matList.h"

namespace {

// Bits 0, 3 to 21, 25 and 26: the categories the dialog offers.
constexpr uint32_t kOffered = 0x1u | (((1u << 19) - 1) << 3) | (1u << 25) | (1u << 26);

class MaterialsListOptions : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
    void TearDown() override { testing_support::parkPointer(); }

    // Opens the dialog on the mask, lets the user click the boxes of the
    // categories and close it with the button: the boxes shown, and checked.
    int run(uint32_t mask, const std::vector<int>& clicked, int32_t closeWith, int& shown, int& checked)
    {
        mList.setShownCategories(mask);
        showMatItemsDlg dialog(nullptr, mOwner.get(), &mList);
        wxUIActionSimulator user;
        return dialog_driving::runWhenShown<showMatItemsDlg>(dialog, [&](showMatItemsDlg& open) {
            shown = 0;
            checked = 0;
            for (int k = 0; k < 32; ++k) {
                if (auto* box = dynamic_cast<wxCheckBox*>(open.FindWindow(showMatItemsDlg::kFirstCategoryBox + k))) {
                    shown += box->IsShown() ? 1 : 0;
                    checked += box->IsChecked() ? 1 : 0;
                }
            }
            for (const int k : clicked) {
                dialog_driving::clickOn(user, open.FindWindow(showMatItemsDlg::kFirstCategoryBox + k));
            }
            dialog_driving::clickOn(user, open.FindWindow(closeWith));
        });
    }

    matList mList;
    dialog_driving::OwnerFrame mOwner;
};

TEST_F(MaterialsListOptions, OkKeepsTheCategoriesLeftCheckedAndOnlyThose)
{
    struct Case {
        const char* what;
        uint32_t mask;
        std::vector<int> clicked;
        int checked;
        uint32_t after;
    };
    const std::vector<Case> cases{
        {"everything included: the offered categories only", 0xFFFFFFFFu, {}, 22, kOffered},
        {"bit 1 has no box and is lost", 0x3u, {}, 1, 0x1u},
        {"clearing Framing clears bit 6 only", 0xFFFFFFFFu, {6}, 22, kOffered & ~(1u << 6)},
        {"checking Roofing adds bit 9", 0x1u, {9}, 1, 0x1u | (1u << 9)},
    };
    for (const Case& c : cases) {
        int shown = 0;
        int checked = 0;
        EXPECT_EQ(run(c.mask, c.clicked, IDOK, shown, checked), 1) << c.what;
        EXPECT_EQ(shown, 22) << c.what;
        EXPECT_EQ(checked, c.checked) << c.what;
        EXPECT_EQ(mList.getShownCategories(), c.after) << c.what << std::hex << " 0x" << mList.getShownCategories();
    }
}

TEST_F(MaterialsListOptions, CancelLeavesTheMask)
{
    int shown = 0;
    int checked = 0;
    EXPECT_EQ(run(0xFFFFFFFFu, {6, 9}, IDCANCEL, shown, checked), 0);
    EXPECT_EQ(mList.getShownCategories(), 0xFFFFFFFFu);
}

} // namespace
