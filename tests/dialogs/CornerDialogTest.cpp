// The corner board and quoin dialog on screen: the width (and for quoins the
// course height and how the blocks alternate) typed or clicked reaches every
// edited corner on OK, and is what new corners take; fields where the
// corners differ show "No Change" and are left alone; Cancel changes nothing;
// a corner board among quoins shows the width alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/cornerDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/wallCorner.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

class CornerDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The defaults are shared by the whole program, and OK writes the entered sizes into them.
        // The copy taken here is put back in TearDown, so that one test's sizes do not reach the
        // next.
        mSavedDefaults = wallCorner::toolDefaults();
    }
    void TearDown() override { wallCorner::toolDefaults() = mSavedDefaults; }

    // A corner at the origin, its faces due east and due north, of the style
    // and width (in sixteenths) with courses of the height.
    std::unique_ptr<wallCorner> corner(int16_t style, int32_t width, int16_t course = 192)
    {
        auto made = std::make_unique<wallCorner>(&document);
        made->setFace(0, pvector(Location2(0, 0), Vector2(1.0, 0.0, 1.0)));
        made->setFace(1, pvector(Location2(0, 0), Vector2(0.0, -1.0, 1.0)));
        made->setThickness(12);
        made->setWidth(width);
        made->setStyle(style);
        // Heights count in sixteenths of an inch like the widths: the usual 192 is 192 / 16 = 12
        // inches.
        made->setBlockHeight(course);
        made->setGap(24);
        return made;
    }

    // Opens the dialog for the selection, lets act work in it and returns the dialog's result,
    // which the tests expect to be 1 after OK and 0 after Cancel.
    int run(wallCorner& first, const std::vector<lobject*>& selection, const std::function<void(cornerDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<cornerDlg*>(&shown);
            // A fatal assertion leaves only this lambda, so act is skipped but the code after the
            // dialog still runs.
            ASSERT_NE(dialog, nullptr);
            // Kept in a member because the tests compare the title after the dialog has closed.
            caption = dialog->GetTitle().utf8_string();
            act(*dialog);
        });
    }
    std::string text(cornerDlg& dialog, int32_t id) { return dialog.getItemText(id, cornerDlg::kCornerPage); }
    wxWindow* item(cornerDlg& dialog, int32_t id) { return dialog.getItemHandle(id, cornerDlg::kCornerPage); }
    // An item that does not exist and one that is hidden both count as not shown.
    bool shown(cornerDlg& dialog, int32_t id)
    {
        wxWindow* window = item(dialog, id);
        return window != nullptr && window->IsShown();
    }
    // The user types into the field and clicks into the other one (the
    // width field when none is shown).
    void enter(cornerDlg& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(dialog, id)), typed);
        // Width and height serve as each other's place to click, since a typed size is taken up
        // when its field loses the focus. If the other field is hidden, the click goes to the OK
        // button.
        const int32_t next = id == cornerDlg::kWidthItem ? cornerDlg::kHeightItem : cornerDlg::kWidthItem;
        clickOn(user, shown(dialog, next) ? item(dialog, next) : dialog.FindWindow(wxID_OK));
        settle(60);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    wallCorner::ToolDefaults mSavedDefaults;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // The tests type and expect lengths as inches, for instance 3 1/2" for a stored 56.
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(CornerDialog, ACornerBoardShowsItsWidthAloneAndTakesATypedOne)
{
    auto board = corner(wallCorner::kBoard, 56);
    std::string width;
    // Starts as true, so the expected false can only come from looking at the dialog.
    bool heightShown = true;
    bool kindShown = true;
    EXPECT_EQ(run(*board, {board.get()}, [&](cornerDlg& dialog) {
                  width = text(dialog, cornerDlg::kWidthItem);
                  heightShown = shown(dialog, cornerDlg::kHeightItem);
                  kindShown = shown(dialog, cornerDlg::kStaggeredItem);
                  // OK is clicked straight from the field, without a stop in another one, so the
                  // typed text has to be taken up on that path too: 5 inches become 5 * 16 = 80.
                  typeInto(user, dynamic_cast<wxTextCtrl*>(item(dialog, cornerDlg::kWidthItem)), "5");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Corner Board Specification");
    EXPECT_EQ(width, "3 1/2\"");
    EXPECT_FALSE(heightShown);
    EXPECT_FALSE(kindShown);
    EXPECT_EQ(board->getWidth(), 80);
    EXPECT_EQ(board->getStyle(), wallCorner::kBoard);
    EXPECT_EQ(wallCorner::toolDefaults().boardWidth, 80) << "new corner boards take it";
}

TEST_F(CornerDialog, QuoinsThatDifferShowNoChangeAndKeepWhatWasNotTouched)
{
    // The two differ in style and in width, 384 (24 inches) against 320 (20 inches), but share the
    // course height of 192. So only the height field has a common value to show.
    auto staggered = corner(wallCorner::kStaggeredQuoins, 384, 192);
    auto uniform = corner(wallCorner::kUniformQuoins, 320, 192);
    std::string width, height;
    bool noChangeShown = false;
    bool noChangeChecked = false;
    bool mirroredShown = true;
    EXPECT_EQ(run(*staggered, {staggered.get(), uniform.get()}, [&](cornerDlg& dialog) {
                  width = text(dialog, cornerDlg::kWidthItem);
                  height = text(dialog, cornerDlg::kHeightItem);
                  noChangeShown = shown(dialog, cornerDlg::kNoChangeItem);
                  noChangeChecked = dialog.isButtonChecked(cornerDlg::kNoChangeItem, cornerDlg::kCornerPage);
                  mirroredShown = shown(dialog, cornerDlg::kMirroredItem);
                  // Only the height is touched: 10 inches become 160 in both corners, while each
                  // keeps its own width and style.
                  enter(dialog, cornerDlg::kHeightItem, "10");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Quoin Specification");
    EXPECT_EQ(width, "No Change");
    EXPECT_EQ(height, "12\"");
    EXPECT_TRUE(noChangeShown);
    EXPECT_TRUE(noChangeChecked);
    EXPECT_FALSE(mirroredShown);
    EXPECT_EQ(staggered->getWidth(), 384);
    EXPECT_EQ(uniform->getWidth(), 320);
    EXPECT_EQ(staggered->getBlockHeight(), 160);
    EXPECT_EQ(uniform->getBlockHeight(), 160);
    EXPECT_EQ(staggered->getStyle(), wallCorner::kStaggeredQuoins);
    EXPECT_EQ(uniform->getStyle(), wallCorner::kUniformQuoins);
    // The entered height is also what new quoins start with.
    EXPECT_EQ(wallCorner::toolDefaults().courseHeight, 160);
}

TEST_F(CornerDialog, AClickedKindReachesTheQuoinsAndCancelChangesNothing)
{
    auto quoins = corner(wallCorner::kStaggeredQuoins, 384);
    EXPECT_EQ(run(*quoins, {quoins.get()}, [&](cornerDlg& dialog) {
                  clickOn(user, item(dialog, cornerDlg::kUniformItem));
                  // 30 inches would be stored as 480. After Cancel the width must still be 384.
                  enter(dialog, cornerDlg::kWidthItem, "30");
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(quoins->getStyle(), wallCorner::kStaggeredQuoins);
    EXPECT_EQ(quoins->getWidth(), 384);

    // The same corner is opened again, this time with OK. The width staying at 384 also shows that
    // the cancelled entry has not survived into the second dialog.
    EXPECT_EQ(run(*quoins, {quoins.get()}, [&](cornerDlg& dialog) {
                  clickOn(user, item(dialog, cornerDlg::kUniformItem));
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(quoins->getStyle(), wallCorner::kUniformQuoins);
    EXPECT_EQ(quoins->getWidth(), 384);
}

TEST_F(CornerDialog, ABoardAmongQuoinsShowsTheWidthAloneAndLeavesTheKinds)
{
    auto board = corner(wallCorner::kBoard, 56);
    // The same width as the board, so the selection differs in style but not in width.
    auto quoins = corner(wallCorner::kStaggeredQuoins, 56);
    bool heightShown = true;
    // The quoins are passed as the first corner, so the board's caption and the missing height
    // field come from the whole selection and not from the first object.
    EXPECT_EQ(run(*quoins, {quoins.get(), board.get()}, [&](cornerDlg& dialog) {
                  heightShown = shown(dialog, cornerDlg::kHeightItem);
                  enter(dialog, cornerDlg::kWidthItem, "6");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Corner Board Specification");
    EXPECT_FALSE(heightShown);
    EXPECT_EQ(board->getWidth(), 96);
    EXPECT_EQ(quoins->getWidth(), 96);
    EXPECT_EQ(board->getStyle(), wallCorner::kBoard);
    EXPECT_EQ(quoins->getStyle(), wallCorner::kStaggeredQuoins);
    // The hidden height field leaves the courses at the 192 they were made with.
    EXPECT_EQ(quoins->getBlockHeight(), 192);
}

// Trim sizes have no default: a width or height entered with the default
// marker becomes the smallest size when the field is left.
TEST_F(CornerDialog, ASizeEnteredAsTheDefaultBecomesTheSmallest)
{
    auto quoins = corner(wallCorner::kStaggeredQuoins, 384);
    std::string shownWidth, shownHeight;
    EXPECT_EQ(run(*quoins, {quoins.get()}, [&](cornerDlg& dialog) {
                  // The marker works in either case, alone or behind a number: "D" here and "4 d"
                  // below give the same result, and the 4 is not used as a size.
                  enter(dialog, cornerDlg::kWidthItem, "D");
                  // Read after enter has left the field, because the text is replaced only then.
                  shownWidth = text(dialog, cornerDlg::kWidthItem);
                  enter(dialog, cornerDlg::kHeightItem, "4 d");
                  shownHeight = text(dialog, cornerDlg::kHeightItem);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(shownWidth, "1/16\"");
    EXPECT_EQ(shownHeight, "1/16\"");
    // The smallest size is one sixteenth of an inch, stored as 1.
    EXPECT_EQ(quoins->getWidth(), 1);
    EXPECT_EQ(quoins->getBlockHeight(), 1);
}
