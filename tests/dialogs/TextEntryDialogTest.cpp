// The text entry dialog on screen (under Xvfb): texts of different faces and
// words show "No Change" and keep theirs on OK; every text leaves it with
// underline, strikeout and upright off, a background fill and both fit
// flags on; Tab in the text field types a tab and Shift+Tab goes to the
// character height; the text field takes 32766 characters and no more.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "error/MessageRecord.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "model/fillStyle.h"
#include "shell/TovelView.h"
#include "text/fontObj.h"
#include "text/textObj.h"
#include "text/ui/textEntryDlg.h"

namespace text_entry_dialog_tests {
namespace {

class TextEntryDialog : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    textObj* placed(const std::string& words, const std::string& face)
    {
        auto* text = new textObj(&document);
        text->setText(words);
        text->setFontFace(face);
        text->textFont().setStyleFlag(fontObj::kFontUnderline, true);
        text->textFont().setStyleFlag(fontObj::kFontStrikeout, true);
        text->setUpright(true);
        text->fitToText();
        document.getFloorPlan(0)->addObject(text);
        return text;
    }

    // Opens the dialog over the texts and acts on it once it is shown; the
    // dialog's answer.
    int open(textObj& first, const std::vector<lobject*>& selection, const std::function<void(textEntryDlg&)>& act)
    {
        edit controller(view);
        controller.selectObjects(selection);
        testing_support::WhenShown<textEntryDlg> drive([&](textEntryDlg& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            act(shown);
        });
        return first.openDialog(controller);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
};

} // namespace

TEST_F(TextEntryDialog, DifferingFacesAndWordsShowNoChangeAndEveryTextLeavesFittedAndPlain)
{
    textObj* a = placed("Hall", "Arial");
    textObj* b = placed("Porch", "Verdana");
    std::string face, words;
    EXPECT_EQ(open(*a, {a, b},
                   [&](textEntryDlg& dialog) {
                       face = dialog.getItemText(textEntryDlg::kFaceItem);
                       words = dialog.getItemText(textEntryDlg::kTextItem);
                       dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
                   }),
              1);
    EXPECT_EQ(caption, "Text Specification");
    EXPECT_EQ(face, "No Change");
    EXPECT_EQ(words, "No Change");
    for (const textObj* text : {a, b}) {
        SCOPED_TRACE(text->getText());
        EXPECT_FALSE(text->getTextFont().hasStyle(fontObj::kFontUnderline));
        EXPECT_FALSE(text->getTextFont().hasStyle(fontObj::kFontStrikeout));
        EXPECT_TRUE(text->getTextFont().hasStyle(fontObj::kFontLegacySize));
        EXPECT_FALSE(text->isUpright());
        EXPECT_EQ(text->getFillStyleNumber(), 1);
        EXPECT_NE(text->getFill().getFlags() & fillStyle::kBackgroundColor, 0);
        EXPECT_EQ(text->getFitFlags() & (textObj::kFitWidth | textObj::kFitHeight),
                  textObj::kFitWidth | textObj::kFitHeight);
    }
    EXPECT_EQ(a->getText(), "Hall");
    EXPECT_EQ(b->getText(), "Porch");
    EXPECT_EQ(a->getFontFace(), "Arial");
    EXPECT_EQ(b->getFontFace(), "Verdana");
}

TEST_F(TextEntryDialog, TabTypesATabShiftTabGoesToTheHeightAndTheFieldKeepsItsLimit)
{
    textObj* a = placed("Hall", "Arial");
    bool tabTyped = false;
    bool heightFocused = false;
    size_t kept = 0;
    EXPECT_EQ(open(*a, {a},
                   [&](textEntryDlg& dialog) {
                       auto* field = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(textEntryDlg::kTextItem));
                       ASSERT_NE(field, nullptr);
                       field->SetFocus();
                       field->SetInsertionPointEnd();
                       dialog_driving::settle(20);
                       user.Char(WXK_TAB);
                       dialog_driving::settle(20);
                       tabTyped = field->GetValue().utf8_string().find('\t') != std::string::npos;
                       user.Char(WXK_TAB, wxMOD_SHIFT);
                       dialog_driving::settle(20);
                       heightFocused = wxWindow::FindFocus() == dialog.getItemHandle(textEntryDlg::kCharacterHeightItem);
                       field->SetValue(wxString(40000, 'a'));
                       dialog_driving::settle(20);
                       kept = field->GetValue().length();
                       dialog_driving::clickOn(user, dialog.FindWindow(IDCANCEL));
                   }),
              0);
    EXPECT_TRUE(tabTyped);
    EXPECT_TRUE(heightFocused);
    EXPECT_EQ(kept, textEntryDlg::kTextLimit);
    EXPECT_EQ(a->getText(), "Hall") << "Cancel keeps the words";
}

} // namespace text_entry_dialog_tests

namespace text_entry_dialog_tests {
namespace {

struct TextEntryRoomLabel : ::testing::Test, rooms_test::WallPlan {
    // A room of four walls, typed, and the label that gives it; null when
    // either is missing.
    textObj* typedRoomLabel()
    {
        loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
        inside = floor->findRoomAt({96, 72}, -1, nullptr);
        if (inside == nullptr) {
            return nullptr;
        }
        inside->setRoomTypeChecked(16);
        inside->refreshLabel();
        return inside->getRoomText();
    }
    room* inside = nullptr;
};

} // namespace

// The dialog finds a label's room among the rooms of the plan it was opened
// in (a text keeps no plan of its own); the words may be changed only when
// that room is found and carries a name of its own.
TEST_F(TextEntryRoomLabel, ALabelsWordsMayChangeOnlyWhereItsRoomIsFoundAndNamedByHand)
{
    textObj* label = typedRoomLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isRoomLabel());

    EXPECT_EQ(textEntryDlg::findRoom(*label, floor), inside);
    EXPECT_FALSE(textEntryDlg::isTextEditable(*label, floor)) << "the room names its label by its type";
    inside->setUseDefaultName(false);
    inside->setName("Hall");
    EXPECT_TRUE(textEntryDlg::isTextEditable(*label, floor));

    // Another plan holds no room of this label; a label no room names and a
    // plan of no kind find nothing either.
    plan other(&document);
    EXPECT_EQ(textEntryDlg::findRoom(*label, &other), nullptr);
    EXPECT_FALSE(textEntryDlg::isTextEditable(*label, &other));
    EXPECT_FALSE(textEntryDlg::isTextEditable(*label, nullptr));
    textObj stray(&document);
    stray.setTextFlags(uint8_t(stray.getTextFlags() | textObj::kRoomLabel));
    EXPECT_EQ(textEntryDlg::findRoom(stray, floor), nullptr);
    EXPECT_FALSE(textEntryDlg::isTextEditable(stray, floor));
    const textObj plain(&document);
    EXPECT_TRUE(textEntryDlg::isTextEditable(plain, nullptr));
}

// A label its room names by the room's type opens with its words field off
// and tells the user so; the other fields still apply on OK.
TEST_F(TextEntryRoomLabel, ALabelItsRoomNamesOpensWithTheWordsOffAndTheUserTold)
{
    testing_support::ensureGui();
    textObj* label = typedRoomLabel();
    ASSERT_NE(label, nullptr);
    const std::string words = label->getText();
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch;
    wxUIActionSimulator user;
    std::string caption;
    bool wordsOn = true;
    {
        edit controller(view);
        controller.selectObjects({label});
        testing_support::WhenShown<textEntryDlg> drive([&](textEntryDlg& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            wxWindow* field = shown.getItemHandle(textEntryDlg::kTextItem);
            wordsOn = field == nullptr || field->IsEnabled();
            auto* height = dynamic_cast<wxTextCtrl*>(shown.getItemHandle(textEntryDlg::kCharacterHeightItem));
            if (height != nullptr) {
                height->SetValue("24");
            }
            dialog_driving::clickOn(user, shown.FindWindow(IDOK));
        });
        label->openDialog(controller);
    }
    EXPECT_EQ(caption, "Room Label Specification");
    EXPECT_FALSE(wordsOn);
    int told = 0;
    for (const MessageRecord& record : watch.added()) {
        told += record.code == textEntryDlg::kLabelsNotEditable ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(label->getText(), words);
    EXPECT_EQ(label->getTextSize(), 24.0);
}

} // namespace text_entry_dialog_tests
