// The dialog of a placed library symbol on screen: the caption by the
// symbol's kind; typed sizes limited as the object allows and taken on OK,
// with a side that touched a wall kept there; Cancel changes nothing; Reset,
// Reverse Symbol and a sprinkler's spray; the size fields disabled where the
// object may not be resized.
#include <gtest/gtest.h>

#include <utility>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cabinets/CabinetWallFloor.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/CabinetDialogValues.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/cabinetDlg.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sprinklerObject.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

constexpr double kSymbolDialogClose = 1e-9;

class SymbolDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        doc.floor->setDisplayOption(54, true);
        view.setDocument(&doc.document);
        view.setBasePlanPtr(doc.floor);
    }

    // A symbol 24 wide, 18 deep and 30 high of the kind, its object facing
    // +y with the middle of its back at the origin: its right side (0) at
    // x = -12, its left side (1) at x = 12.
    std::unique_ptr<SymbolObject> placed(int32_t kind = 1, baseSymbol* symbol = nullptr)
    {
        std::unique_ptr<baseSymbol> own(symbol != nullptr ? symbol : new baseSymbol(nullptr));
        own->setDimension(0, 24);
        own->setDimension(1, 18);
        own->setDimension(2, 30);
        own->setSymbolKind(kind);
        own->setSymbolName("Armchair");
        auto object = std::make_unique<SymbolObject>(*own, doc.floor);
        object->setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, 18)));
        // Placed not following the terrain.
        object->setCabinetFlags(object->getCabinetFlags() & ~cabinet::kFollowsSurroundings);
        return object;
    }

    int run(SymbolObject& object, const std::function<void(cabinetDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, object, {&object}, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<cabinetDlg*>(&shown);
            ASSERT_NE(dialog, nullptr) << "not the symbol dialog";
            caption = dialog->GetTitle().utf8_string();
            act(*dialog);
        });
    }
    wxWindow* item(cabinetDlg& dialog, int32_t id) { return dialog.getItemHandle(id, cabinetDlg::kGeneralPage); }
    std::string text(cabinetDlg& dialog, int32_t id) { return dialog.getItemText(id, cabinetDlg::kGeneralPage); }
    bool enabled(cabinetDlg& dialog, int32_t id) { return dialog.isItemEnabled(id, cabinetDlg::kGeneralPage); }
    bool shown(cabinetDlg& dialog, int32_t id)
    {
        wxWindow* window = item(dialog, id);
        return window != nullptr && window->IsShown();
    }
    // The user types into the size field and clicks into another one.
    void enter(cabinetDlg& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(dialog, id)), typed);
        const int32_t next = id == cabinetDlg::kHeightItem ? cabinetDlg::kWidthItem : cabinetDlg::kHeightItem;
        clickOn(user, item(dialog, next));
        settle(60);
    }

    UnitSystemGuard imperial{false};
    CabinetWallFloor doc;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(SymbolDialog, TheCaptionFollowsTheSymbolsKind)
{
    const std::pair<int32_t, const char*> cases[] = {
        {1, "Furniture Specification"},  {17, "Furniture Specification"},
        {14, "Hardware Specification"},  {15, "Millwork Specification"},
        {18, "Geometric Shape Specification"}, {21, "Plant Specification"},
        {0, "Fixture Specification"},
    };
    for (const auto& [kind, expected] : cases) {
        auto object = placed(kind);
        std::string name;
        std::string general;
        bool sprayShown = true;
        EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                      name = text(dialog, cabinetDlg::kNameText);
                      general = dialog.getPageTitle(cabinetDlg::kGeneralPage + 1);
                      sprayShown = shown(dialog, cabinetDlg::kSprayAngleItem);
                      clickOn(user, dialog.FindWindow(wxID_CANCEL));
                  }),
                  0);
        EXPECT_EQ(caption, expected) << kind;
        EXPECT_EQ(name, "Armchair");
        EXPECT_EQ(general, "General");
        EXPECT_FALSE(sprayShown) << "spray settings only for sprinkler heads";
    }
}

TEST_F(SymbolDialog, TypedSizesAreLimitedAndTheObjectTakesThemOnOK)
{
    auto object = placed();
    int32_t height = 0;
    int32_t floorToBottom = 0;
    std::string negativeShown;
    std::string unreadableShown;
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  EXPECT_EQ(text(dialog, cabinetDlg::kWidthItem), "2'0\"");
                  EXPECT_EQ(text(dialog, cabinetDlg::kHeightItem), "2'6\"");
                  // 3000 inches is beyond any height: the highest.
                  enter(dialog, cabinetDlg::kHeightItem, "3000");
                  height = dialog.getValues().getHeight();
                  enter(dialog, cabinetDlg::kFloorToBottomItem, "-900");
                  floorToBottom = dialog.getValues().getFloorToBottom();
                  // A negative width is no width, and text that is no
                  // length none either: the field shows the width again.
                  enter(dialog, cabinetDlg::kWidthItem, "-5");
                  negativeShown = text(dialog, cabinetDlg::kWidthItem);
                  enter(dialog, cabinetDlg::kWidthItem, "wide");
                  unreadableShown = text(dialog, cabinetDlg::kWidthItem);
                  enter(dialog, cabinetDlg::kDepthItem, "20");
                  // The object is left alone until OK.
                  EXPECT_EQ(object->getTopHeight(), 30 * 16);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(height, 30912);
    EXPECT_EQ(floorToBottom, -8000);
    EXPECT_EQ(negativeShown, "2'0\"");
    EXPECT_EQ(unreadableShown, "2'0\"");
    EXPECT_EQ(object->getBottomHeight(), -8000);
    EXPECT_EQ(object->getTopHeight(), 30912 - 8000);
    EXPECT_EQ(object->getWidth(), 24 * 16);
    EXPECT_NEAR(object->getDepthLine().getLength(), 20.0, kSymbolDialogClose);
    EXPECT_NEAR(object->getLinkedSymbol()->getScale(1), 20.0 / 18.0, 1e-6) << "the symbol follows";
}

// Between two walls with 2 inches of room on the right and 4 on the left a
// width is limited to the 30 inches there are. Neither side touched a wall,
// so it grows about its middle.
TEST_F(SymbolDialog, TheWidthIsLimitedToTheRoomBetweenWalls)
{
    doc.wall({-17, -50}, {-17, 50});
    doc.wall({19, -50}, {19, 50});
    auto object = placed();
    std::string shownWidth;
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  enter(dialog, cabinetDlg::kWidthItem, "40");
                  shownWidth = text(dialog, cabinetDlg::kWidthItem);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(shownWidth, "2'6\"");
    EXPECT_EQ(object->getWidth(), 30 * 16);
    EXPECT_NEAR(object->getDepthLine().getStart().x, 0.0, kSymbolDialogClose);
}

// An object whose right side touches a wall, widened by 20 units, moves 10
// units towards its left side: its right side stays at the wall.
TEST_F(SymbolDialog, OKKeepsTheSideAtTheWallWhereItWas)
{
    doc.wall({-15, -50}, {-15, 50});
    auto object = placed();
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  EXPECT_EQ(dialog.getValues().getRightGap(), 0);
                  enter(dialog, cabinetDlg::kWidthItem, "25 1/4");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(object->getWidth(), 24 * 16 + 20);
    EXPECT_NEAR(object->getDepthLine().getStart().x, 10.0 / 16, kSymbolDialogClose);
}

TEST_F(SymbolDialog, CancelChangesNothing)
{
    auto object = placed();
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  enter(dialog, cabinetDlg::kWidthItem, "30");
                  enter(dialog, cabinetDlg::kHeightItem, "40");
                  clickOn(user, item(dialog, cabinetDlg::kReverseItem));
                  clickOn(user, item(dialog, cabinetDlg::kFollowItem));
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(object->getWidth(), 24 * 16);
    EXPECT_EQ(object->getTopHeight(), 30 * 16);
    EXPECT_EQ(object->getLinkedSymbol()->getSymbolFlags() & baseSymbol::kMirrored, 0u);
    EXPECT_EQ(object->getCabinetFlags() & cabinet::kFollowsSurroundings, 0u);
    EXPECT_NEAR(object->getLinkedSymbol()->getScale(0), 1.0, kSymbolDialogClose);
}

// A symbol set into the countertop reshapes the countertops only when the
// object itself changes: resizing it in the dialog and cancelling leaves
// the plan's countertops as they were.
TEST_F(SymbolDialog, CancelLeavesTheCountertopsOfASymbolInTheCountertopAlone)
{
    for (const bool ok : {false, true}) {
        auto* symbol = new baseSymbol(nullptr);
        symbol->setSymbolFlags(symbol->getSymbolFlags() | 0x400);
        SymbolObject* object = placed(1, symbol).release();
        // Part of the plan: the floor's cabinet list holds (and deletes) it.
        object->setSequenceNumber(doc.floor->addCabinet(object));
        doc.floor->setCounterTopsDirty(false);
        EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                      enter(dialog, cabinetDlg::kWidthItem, "30");
                      clickOn(user, dialog.FindWindow(ok ? wxID_OK : wxID_CANCEL));
                  }),
                  ok ? 1 : 0);
        EXPECT_EQ(object->getWidth(), (ok ? 30 : 24) * 16) << ok;
        EXPECT_EQ(doc.floor->areCounterTopsDirty(), ok) << ok;
    }
}

TEST_F(SymbolDialog, ReverseAndFollowAreTakenOnOKAndResetGivesTheSymbolsOwnSize)
{
    auto object = placed();
    object->resizeSymbolWidth(36 * 16);
    object->setTopAndBottom(50 * 16, 8 * 16);
    ASSERT_NEAR(object->getLinkedSymbol()->getScale(0), 1.5, kSymbolDialogClose);
    std::string width, height, floorToBottom;
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  clickOn(user, item(dialog, cabinetDlg::kResetItem));
                  width = text(dialog, cabinetDlg::kWidthItem);
                  height = text(dialog, cabinetDlg::kHeightItem);
                  floorToBottom = text(dialog, cabinetDlg::kFloorToBottomItem);
                  clickOn(user, item(dialog, cabinetDlg::kReverseItem));
                  clickOn(user, item(dialog, cabinetDlg::kFollowItem));
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(width, "2'0\"");
    EXPECT_EQ(height, "2'6\"");
    EXPECT_EQ(floorToBottom, "8\"") << "Reset keeps the floor to bottom";
    EXPECT_EQ(object->getWidth(), 24 * 16);
    EXPECT_EQ(object->getTopHeight(), 38 * 16);
    EXPECT_EQ(object->getBottomHeight(), 8 * 16);
    EXPECT_NEAR(object->getLinkedSymbol()->getScale(0), 1.0, kSymbolDialogClose);
    EXPECT_NE(object->getLinkedSymbol()->getSymbolFlags() & baseSymbol::kMirrored, 0u);
    EXPECT_NE(object->getCabinetFlags() & cabinet::kFollowsSurroundings, 0u);
}

// A roof-following symbol's follow box reads "Follow Roof", and the floor to
// bottom label reads "Height Above Roof" while it is checked.
TEST_F(SymbolDialog, ARoofSymbolsFollowBoxNamesTheRoof)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolFlags(0x40000);
    auto object = placed(0, symbol);
    std::string follow, before, checked, unchecked;
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  follow = text(dialog, cabinetDlg::kFollowItem);
                  before = text(dialog, cabinetDlg::kFloorToBottomLabel);
                  clickOn(user, item(dialog, cabinetDlg::kFollowItem));
                  checked = text(dialog, cabinetDlg::kFloorToBottomLabel);
                  clickOn(user, item(dialog, cabinetDlg::kFollowItem));
                  unchecked = text(dialog, cabinetDlg::kFloorToBottomLabel);
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(follow, "Follow Roof");
    EXPECT_EQ(before, "Floor to Bottom");
    EXPECT_EQ(checked, "Height Above Roof");
    EXPECT_EQ(unchecked, "Floor to Bottom");
}

// A head whose stored spray angle is 0 shows a full circle; OK stores 360
// degrees and a typed radius.
TEST_F(SymbolDialog, ASprinklerHeadShowsAndTakesItsSpray)
{
    auto* head = new sprinklerObject(nullptr);
    head->setSprayArc(0.0);
    head->setSprayRadius(120.0);
    auto object = placed(22, head);
    bool sprayShown = false;
    double angle = 0.0;
    EXPECT_EQ(run(*object, [&](cabinetDlg& dialog) {
                  sprayShown = shown(dialog, cabinetDlg::kSprayAngleItem) &&
                               shown(dialog, cabinetDlg::kSprayRadiusItem);
                  angle = dialog.getValues().getSprayAngle();
                  enter(dialog, cabinetDlg::kSprayRadiusItem, "90");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Sprinkler Specification");
    EXPECT_TRUE(sprayShown);
    EXPECT_NEAR(angle, 2 * std::numbers::pi, kSymbolDialogClose);
    const auto* stored = dynamic_cast<const sprinklerObject*>(object->getLinkedSymbol());
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->getSprayArc(), 360.0, 1e-6);
    EXPECT_NEAR(stored->getSprayRadius(), 90.0, 1e-6);
}

TEST_F(SymbolDialog, SizeFieldsAreDisabledWhereTheObjectMayNotBeResized)
{
    struct Case {
        const char* what;
        bool inBlock;
        bool resizable;
        bool floorToBottom;
        bool follow;
    };
    const Case cases[] = {
        {"a member of an architectural block", true, true, false, false},
        {"a plan that keeps symbols at their size", false, false, true, true},
        {"an object free to resize", false, true, true, true},
    };
    for (const Case& c : cases) {
        doc.floor->setDisplayOption(54, c.resizable);
        auto object = placed();
        object->setInBlock(c.inBlock);
        bool width = false, height = false, depth = false, bottom = false, follow = false, reset = false;
        run(*object, [&](cabinetDlg& dialog) {
            width = enabled(dialog, cabinetDlg::kWidthItem);
            height = enabled(dialog, cabinetDlg::kHeightItem);
            depth = enabled(dialog, cabinetDlg::kDepthItem);
            bottom = enabled(dialog, cabinetDlg::kFloorToBottomItem);
            follow = enabled(dialog, cabinetDlg::kFollowItem);
            reset = enabled(dialog, cabinetDlg::kResetItem);
            clickOn(user, dialog.FindWindow(wxID_CANCEL));
        });
        const bool sized = !c.inBlock && c.resizable;
        EXPECT_EQ(width, sized) << c.what;
        EXPECT_EQ(height, sized) << c.what;
        EXPECT_EQ(depth, sized) << c.what;
        EXPECT_EQ(bottom, c.floorToBottom) << c.what;
        EXPECT_EQ(follow, c.follow) << c.what;
        EXPECT_EQ(reset, c.resizable) << c.what;
        object->setInBlock(false);
    }
}
