// The fireplace dialog on screen: the body's, the hearth's and the firebox's
// sizes typed into its two pages are held within the limits the other sizes
// set and shown as taken; OK writes them into every edited fireplace (in a
// wall or standing free), Cancel into none; values the fireplaces do not
// share show "No Change" and stay; the next dialog opens on the page shown
// last.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/plan.h"
#include "rooms/WallPlanFixture.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "shape/ui/fireplaceDlg.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

class FireplaceDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        view.setDocument(&walls.document);
        view.setBasePlanPtr(walls.floor);
        fireplaceDlg::setRememberedPage(0);
    }
    void TearDown() override
    {
        fireplaceDlg::setRememberedPage(0);
        for (firePlaceO* each : inWall) {
            each->setWall(nullptr);
        }
    }

    // A free-standing fireplace of the default sizes, its back's middle at
    // the point.
    firePlaceC* standing(const Location2& at)
    {
        owned.push_back(std::make_unique<firePlaceC>(at, walls.floor));
        auto* made = static_cast<firePlaceC*>(owned.back().get());
        made->syncCabinet();
        return made;
    }
    // A fireplace in the middle of a wall ten feet long.
    firePlaceO* inAWall()
    {
        Wall* wall = walls.wall({0, 0}, {120, 0});
        owned.push_back(std::make_unique<firePlaceO>(&walls.document));
        auto* made = static_cast<firePlaceO*>(owned.back().get());
        made->placeInWall(wall, 60.0, 100.0, 1);
        inWall.push_back(made);
        return made;
    }

    int run(lobject& first, const std::vector<lobject*>& selection, const std::function<void(fireplaceDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<fireplaceDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->GetTitle().utf8_string();
            tabs.clear();
            if (wxNotebook* book = dialog->getSheetBook()) {
                for (size_t page = 0; page < book->GetPageCount(); ++page) {
                    tabs.push_back(book->GetPageText(page).utf8_string());
                }
                startPage = book->GetSelection();
            }
            act(*dialog);
        });
    }
    static int pageOf(int32_t id)
    {
        const bool firebox = (id >= fireplaceDlg::kFireboxHeightItem && id <= fireplaceDlg::kDistanceItem) ||
                             id == fireplaceDlg::kLeftItem || id == fireplaceDlg::kRightItem;
        return firebox ? fireplaceDlg::kFireboxPage : fireplaceDlg::kGeneralPage;
    }
    std::string text(fireplaceDlg& dialog, int32_t id) { return dialog.getItemText(id, pageOf(id)); }
    wxWindow* item(fireplaceDlg& dialog, int32_t id) { return dialog.getItemHandle(id, pageOf(id)); }
    void showFirebox(fireplaceDlg& dialog)
    {
        dialog.getSheetBook()->SetSelection(fireplaceDlg::kFireboxPage);
        settle(100);
    }
    // The user types into the field and clicks into another field of its
    // page, and answers what the field shows then.
    std::string enter(fireplaceDlg& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(dialog, id)), typed);
        const bool firebox = pageOf(id) == fireplaceDlg::kFireboxPage;
        const int32_t other = firebox ? (id == fireplaceDlg::kFireboxHeightItem ? fireplaceDlg::kFireboxWidthItem
                                                                                : fireplaceDlg::kFireboxHeightItem)
                                      : (id == fireplaceDlg::kHeightItem ? fireplaceDlg::kWidthItem
                                                                         : fireplaceDlg::kHeightItem);
        clickOn(user, item(dialog, other));
        settle(60);
        return text(dialog, id);
    }
    void ok(fireplaceDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }
    void cancel(fireplaceDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_CANCEL)); }

    rooms_test::WallPlan walls;
    TovelView view;
    std::vector<std::unique_ptr<lobject>> owned;
    std::vector<firePlaceO*> inWall;
    wxUIActionSimulator user;
    std::string caption;
    std::vector<std::string> tabs;
    int startPage = -1;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(FireplaceDialog, AWidthTypedReachesTheFireplaceOnOkAndNotOnCancel)
{
    firePlaceC* fireplace = standing({0, 0});
    std::string height;
    EXPECT_EQ(run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
                  height = text(dialog, fireplaceDlg::kHeightItem);
                  enter(dialog, fireplaceDlg::kWidthItem, "30");
                  cancel(dialog);
              }),
              0);
    EXPECT_EQ(caption, "Fireplace Specification");
    ASSERT_GE(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], "General");
    EXPECT_EQ(tabs[1], "Firebox");
    EXPECT_EQ(height, "48\"");
    EXPECT_EQ(fireplace->getFirePlace().mWidth, 48) << "Cancel kept the width";

    std::string shown;
    EXPECT_EQ(run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
                  shown = enter(dialog, fireplaceDlg::kWidthItem, "60");
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(shown, "60\"");
    EXPECT_EQ(fireplace->getFirePlace().mWidth, 60);
    EXPECT_EQ(fireplace->getFirePlace().mHearthWidth, 60);
    EXPECT_EQ(fireplace->getWidth(), 60 * 16) << "the cabinet follows the fireplace";
    EXPECT_EQ(fireplace->getFirePlace().mHeight, 48);
}

TEST_F(FireplaceDialog, EachTypedSizeIsHeldByTheOthersAndShownAsTaken)
{
    struct Case {
        int32_t item;
        const char* typed;
        const char* shown;
    };
    // Body 48 high, firebox 25 high on a hearth 1 high; firebox 24 wide in
    // a body 48 wide.
    const Case cases[] = {
        {fireplaceDlg::kHeightItem, "20", "28\""},        {fireplaceDlg::kHearthHeightItem, "30", "21\""},
        {fireplaceDlg::kWidthItem, "25", "26\""},         {fireplaceDlg::kWidthItem, "26", "26\""},
        {fireplaceDlg::kDepthItem, "10", "19\""},         {fireplaceDlg::kFireboxHeightItem, "60", "45\""},
        {fireplaceDlg::kFireboxWidthItem, "60", "46\""},  {fireplaceDlg::kDistanceItem, "20", "11\""},
        {fireplaceDlg::kFireboxDepthItem, "40", "30\""},
    };
    firePlaceC* fireplace = standing({0, 0});
    for (const Case& c : cases) {
        std::string shown;
        run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
            if (pageOf(c.item) == fireplaceDlg::kFireboxPage) {
                showFirebox(dialog);
            }
            shown = enter(dialog, c.item, c.typed);
            cancel(dialog);
        });
        EXPECT_EQ(shown, c.shown) << c.item << " " << c.typed;
    }
    const firePlace& kept = fireplace->getFirePlace();
    EXPECT_EQ(kept.mHeight, 48);
    EXPECT_EQ(kept.mHearthHeight, 1);
    EXPECT_EQ(kept.mWidth, 48);
    EXPECT_EQ(kept.getTotalDepth(), 31);
    EXPECT_EQ(kept.mFireboxOffset, 0);
}

TEST_F(FireplaceDialog, FireplacesThatDifferShowNoChangeAndKeepWhatWasNotTyped)
{
    firePlaceC* low = standing({0, 0});
    firePlaceC* high = standing({200, 0});
    high->getFirePlace().mHeight = 60;
    high->syncCabinet();
    std::string height;
    std::string width;
    EXPECT_EQ(run(*low, {low, high}, [&](fireplaceDlg& dialog) {
                  height = text(dialog, fireplaceDlg::kHeightItem);
                  width = enter(dialog, fireplaceDlg::kWidthItem, "50");
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(height, "No Change");
    EXPECT_EQ(width, "50\"");
    EXPECT_EQ(low->getFirePlace().mHeight, 48);
    EXPECT_EQ(high->getFirePlace().mHeight, 60);
    EXPECT_EQ(high->getTopHeight() - high->getBottomHeight(), 60 * 16);
    for (const firePlaceC* each : {low, high}) {
        EXPECT_EQ(each->getFirePlace().mWidth, 50);
        EXPECT_EQ(each->getWidth(), 50 * 16);
    }
}

TEST_F(FireplaceDialog, TheFireboxMovesLeftByTheDistanceTaken)
{
    firePlaceC* fireplace = standing({0, 0});
    bool rightChecked = false;
    EXPECT_EQ(run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
                  showFirebox(dialog);
                  rightChecked = dialog.isButtonChecked(fireplaceDlg::kRightItem, fireplaceDlg::kFireboxPage);
                  enter(dialog, fireplaceDlg::kDistanceItem, "20");
                  clickOn(user, item(dialog, fireplaceDlg::kLeftItem));
                  ok(dialog);
              }),
              1);
    EXPECT_TRUE(rightChecked) << "a centred firebox counts as on the right";
    EXPECT_EQ(fireplace->getFirePlace().mFireboxOffset, -11);
    EXPECT_EQ(fireplace->getFirePlace().mWidth, 48);
}

TEST_F(FireplaceDialog, InAWallItDoesNotFollowTheTerrainAndARaisedOneKeepsItsHeight)
{
    firePlaceO* fireplace = inAWall();
    ASSERT_NE(fireplace->getWall(), nullptr);
    ASSERT_EQ(fireplace->getBottomHeight(), 0);
    bool followEnabled = true;
    std::string bottom;
    EXPECT_EQ(run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
                  followEnabled = item(dialog, fireplaceDlg::kFollowTerrainItem)->IsEnabled();
                  bottom = text(dialog, fireplaceDlg::kFloorToBottomItem);
                  enter(dialog, fireplaceDlg::kFloorToBottomItem, "12");
                  enter(dialog, fireplaceDlg::kHeightItem, "50");
                  ok(dialog);
              }),
              1);
    EXPECT_FALSE(followEnabled);
    EXPECT_EQ(bottom, "0\"");
    EXPECT_EQ(fireplace->getFirePlace().mHeight, 50);
    EXPECT_EQ(fireplace->getBottomHeight(), 12 * 16);
    EXPECT_EQ(fireplace->getTopHeight(), (12 + 50) * 16) << "the opening is as high as the fireplace";
}

TEST_F(FireplaceDialog, AFreeStandingOneTakesFollowTerrainAndItsBottom)
{
    firePlaceC* fireplace = standing({0, 0});
    bool followEnabled = false;
    EXPECT_EQ(run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
                  followEnabled = item(dialog, fireplaceDlg::kFollowTerrainItem)->IsEnabled();
                  enter(dialog, fireplaceDlg::kFloorToBottomItem, "6");
                  // The box takes the focus from a click; the space bar ticks it.
                  clickOn(user, item(dialog, fireplaceDlg::kFollowTerrainItem));
                  user.Char(WXK_SPACE);
                  settle(200);
                  ok(dialog);
              }),
              1);
    EXPECT_TRUE(followEnabled);
    EXPECT_NE(fireplace->getCabinetFlags() & cabinet::kFollowsSurroundings, 0u);
    EXPECT_EQ(fireplace->getBottomHeight(), 6 * 16);
    EXPECT_EQ(fireplace->getTopHeight(), (6 + 48) * 16);
}

TEST_F(FireplaceDialog, TheNextDialogOpensOnThePageShownLast)
{
    firePlaceC* fireplace = standing({0, 0});
    run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) {
        showFirebox(dialog);
        cancel(dialog);
    });
    EXPECT_EQ(startPage, fireplaceDlg::kGeneralPage);
    run(*fireplace, {fireplace}, [&](fireplaceDlg& dialog) { cancel(dialog); });
    EXPECT_EQ(startPage, fireplaceDlg::kFireboxPage);
}
