// The room dialog's "Deck" page and the wall hatch dialog, driven under Xvfb
// as the user meets them: values of several rooms, the "Default" box of the
// plank direction, a bad entry refused on OK, non-deck rooms, and the page a
// wall hatch dialog opens on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DeckPanel.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/RoomDialog.h"
#include "dialogs/wallHatchDialog.h"
#include "platform/PlatformShapes.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kPlankOverhang = 301;
constexpr int32_t kPlankWidth = 302;
constexpr int32_t kPlankDirection = 304;
constexpr int32_t kPlankGap = 305;
constexpr int32_t kSupportSpacing = 309;
constexpr int32_t kPlankDirectionDefault = 1167;

class RoomDialogTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    room& deck(int32_t plankWidth)
    {
        auto made = std::make_unique<room>();
        made->setRoomType(RoomType::kDeck);
        made->getRoomPar()->ensureDeck().plankWidth = plankWidth;
        rooms.push_back(std::move(made));
        return *rooms.back();
    }
    std::vector<lobject*> objects()
    {
        std::vector<lobject*> all;
        for (auto& r : rooms) {
            all.push_back(r.get());
        }
        return all;
    }
    wxTextCtrl* edit(modalDialog& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, -1)); }
    // The Deck page follows the General and Structure pages.
    static constexpr int kDeckPage = 2;
    void showDeck(attributesDlg& dialog)
    {
        dialog.getSheetBook()->SetSelection(kDeckPage);
        settle(60);
    }
    void typeInto(modalDialog& dialog, int32_t id, const std::string& text)
    {
        dialog_driving::typeInto(user, edit(dialog, id), text);
    }
    void pressOK(modalDialog& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    std::vector<std::unique_ptr<room>> rooms;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(RoomDialogTest, DifferingPlankWidthsShowNoChangeAndOKKeepsEachRoomsWidth)
{
    room& first = deck(88);
    deck(96);
    polyLine notARoom;
    std::vector<lobject*> selected = objects();
    selected.push_back(&notARoom);
    RoomDialog dialog(first, selected, nullptr, nullptr, Location2(0, 0));
    EXPECT_EQ(dialog.getDeckPanel().getRooms().size(), 2u);
    std::string shown;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        showDeck(d);
        shown = d.getItemText(kPlankWidth, kDeckPage);
        typeInto(d, kPlankOverhang, "2");
        pressOK(d);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, "No Change");
    EXPECT_EQ(rooms[0]->getRoomPar()->getDeck()->plankWidth, 88);
    EXPECT_EQ(rooms[1]->getRoomPar()->getDeck()->plankWidth, 96);
    // Two inches in sixteenths reached both rooms.
    EXPECT_EQ(rooms[0]->getRoomPar()->getDeck()->plankOverhang, 32);
    EXPECT_EQ(rooms[1]->getRoomPar()->getDeck()->plankOverhang, 32);
}

TEST_F(RoomDialogTest, TheDefaultBoxSwitchesThePlankDirectionEdit)
{
    room& only = deck(88);
    RoomDialog dialog(only, objects(), nullptr, nullptr, Location2(0, 0));
    std::vector<bool> enabled;
    dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        showDeck(d);
        // A new deck part goes by the default direction.
        enabled.push_back(d.isItemEnabled(kPlankDirection, kDeckPage));
        clickOn(user, d.getItemHandle(kPlankDirectionDefault, kDeckPage));
        enabled.push_back(d.isItemEnabled(kPlankDirection, kDeckPage));
        clickOn(user, d.getItemHandle(kPlankDirectionDefault, kDeckPage));
        enabled.push_back(d.isItemEnabled(kPlankDirection, kDeckPage));
        d.dismissDialog(0);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(RoomDialogTest, ABadEntryIsRefusedEvenWhenTheLastOneIsGood)
{
    room& only = deck(88);
    RoomDialog dialog(only, objects(), nullptr, nullptr, Location2(0, 0));
    bool pageAccepted = true;
    bool stayedOpen = false;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        // The controls checked after it hold good entries (the framing
        // values, last of all 309, have no window and keep theirs); the
        // plank overhang, not yet checked by leaving it, lies below its
        // least (0).
        showDeck(d);
        typeInto(d, kPlankGap, "1/4");
        EXPECT_TRUE(d.getDeckPanel().longControl(kSupportSpacing)->check());
        edit(d, kPlankOverhang)->ChangeValue("-5");
        pageAccepted = d.getDeckPanel().validate();
        pressOK(d);
        stayedOpen = d.IsModal();
        typeInto(d, kPlankOverhang, "1");
        pressOK(d);
    });
    EXPECT_FALSE(pageAccepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rooms[0]->getRoomPar()->getDeck()->plankOverhang, 16);
    EXPECT_EQ(rooms[0]->getRoomPar()->getDeck()->plankGap, 4);
    // The framing value passed through the page unchanged.
    EXPECT_EQ(rooms[0]->getRoomPar()->getDeck()->deckSupportSpacing, 96 * 16);
}

TEST_F(RoomDialogTest, ARoomThatIsNoDeckCannotEditThePage)
{
    room& only = deck(88);
    only.setRoomType(11);
    RoomDialog dialog(only, objects(), nullptr, nullptr, Location2(0, 0));
    std::vector<bool> enabled;
    dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        showDeck(d);
        for (int32_t id : {kPlankOverhang, kPlankWidth, kPlankDirection, kPlankDirectionDefault}) {
            enabled.push_back(d.isItemEnabled(id, kDeckPage));
        }
        d.dismissDialog(0);
    });
    EXPECT_EQ(enabled, (std::vector<bool>(4, false)));
}

// A deck on floor 1 over a floor platform with a joist direction line drawn
// at -30 degrees frames at 150 degrees by default, kept through OK (the
// framing direction has no window on the page); without the line the deck
// keeps its own direction.
TEST_F(RoomDialogTest, ADeckWhosePlatformHasAFramingLineTakesItsDirection)
{
    for (bool withLine : {true, false}) {
        FacedFloors floors({0, 1});
        platForm* platform = floors.add(1, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
        ASSERT_NE(platform, nullptr);
        if (withLine) {
            const double c = 40.0 * std::cos(std::numbers::pi / 6.0);
            auto* line = new Line(pvector(Location2(100 - c, 120), Location2(100 + c, 80)));
            line->setFlags(uint8_t(line->getFlags() | CADObject::kJoistDirectionLine));
            floors.floor(0).getPicture().addObject(line);
        }
        room& only = deck(88);
        only.getRoomPar()->ensureDeck().deckFrameDirection = 20.0;
        only.getRoomPar()->ensureDeck().deckFrameDirectionDefault = 0;
        only.setLabelPoint(Location2(100, 100));
        only.joinPlan(&floors.floor(1));
        RoomDialog dialog(only, objects(), nullptr, nullptr, Location2(0, 0));
        std::vector<double> directions;
        bool fromFraming = false;
        const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
            showDeck(d);
            directions = d.getDeckPanel().getFramingDirections();
            fromFraming = d.getDeckPanel().isDirectionFromFraming();
            pressOK(d);
        });
        EXPECT_EQ(result, 1);
        const deckParam& deckPart = *only.getRoomPar()->getDeck();
        EXPECT_EQ(fromFraming, withLine);
        ASSERT_EQ(directions.size(), 1u);
        if (withLine) {
            EXPECT_NEAR(directions[0], 150.0, 1e-9);
            EXPECT_NEAR(deckPart.deckFrameDirection, 150.0, 1e-9);
            EXPECT_EQ(deckPart.deckFrameDirectionDefault, 1);
        } else {
            EXPECT_EQ(directions[0], 2147483647.0);
            EXPECT_EQ(deckPart.deckFrameDirection, 20.0);
            EXPECT_EQ(deckPart.deckFrameDirectionDefault, 0);
        }
        rooms.clear();
    }
}

TEST_F(RoomDialogTest, TheWallHatchDialogOpensOnThePageLastShownAlsoAfterCancel)
{
    wallHatchDialog::setLastPage(0);
    polyLine hatch;
    std::string title;
    int pages = 0;
    {
        wallHatchDialog dialog({&hatch}, false, nullptr, nullptr);
        dialog_driving::runWhenShown<wallHatchDialog>(dialog, [&](wallHatchDialog& d) {
            title = d.GetTitle().utf8_string();
            wxNotebook* book = d.getSheetBook();
            ASSERT_NE(book, nullptr);
            pages = static_cast<int>(book->GetPageCount());
            book->SetSelection(1);
            settle(60);
            d.dismissDialog(0);
        });
    }
    EXPECT_EQ(title, "Wall Hatch Specification");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(wallHatchDialog::getLastPage(), 1);
    int startedOn = -1;
    wallHatchDialog again({&hatch}, false, nullptr, nullptr);
    dialog_driving::runWhenShown<wallHatchDialog>(again, [&](wallHatchDialog& d) {
        startedOn = d.getSheetBook()->GetSelection();
        d.dismissDialog(0);
    });
    EXPECT_EQ(startedOn, 1);
}

TEST_F(RoomDialogTest, OpeningARoomShowsItsDialogUnlessTheEditHoldsUpdatesBack)
{
    Document document;
    TovelView view;
    dialog_driving::showFirstFloor(document, view);
    room& first = deck(96);
    bool shown = false;
    const int answer = dialog_driving::openObjectDialog(view, first, objects(), [&](attributesDlg& dialog) {
        auto* roomDialog = dynamic_cast<RoomDialog*>(&dialog);
        ASSERT_NE(roomDialog, nullptr);
        shown = true;
        // The room's own plank width: 96 sixteenths, in inches.
        showDeck(*roomDialog);
        EXPECT_EQ(roomDialog->getItemText(kPlankWidth, kDeckPage), "6\"");
        clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, 0);

    ::edit held(view);
    held.selectObjects(objects());
    held.setSuppressUpdates(true);
    testing_support::WhenShown<attributesDlg> never([&](attributesDlg& dialog) {
        ADD_FAILURE() << "a dialog opened";
        dialog.dismissDialog(0);
    });
    EXPECT_EQ(first.openDialog(held), 0);
}
