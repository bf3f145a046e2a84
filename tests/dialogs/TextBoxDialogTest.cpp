// The rich text box dialog on screen (under Xvfb): it opens on its "Text"
// page with the box's words; typed words replace them on OK and keep the
// text's format; with "V8 Compatible Text Enter" on, Enter is OK and
// Ctrl+Enter breaks a line; with it off, Enter breaks a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/CreateRichTextBehavior.h"
#include "text/RichTextAlgorithm.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/ui/RichEditWindow.h"
#include "text/ui/RichTextEditWidget.h"
#include "text/ui/TextBoxDialog.h"

namespace text_box_dialog_tests {
namespace {

class TextBoxDialogTest : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    TextBox* placed(const std::string& words)
    {
        auto* box = createDefaultTextBox(&document);
        box->setSourceText(RichTextRenderer::withPlainText(box->getEmbeddedText().getSourceText(), words));
        document.getFloorPlan(0)->addObject(box);
        return box;
    }

    int open(TextBox& box, const std::function<void(TextBoxDialog&, RichEditWindow&)>& act)
    {
        edit controller(view);
        controller.selectObjects({&box});
        testing_support::WhenShown<TextBoxDialog> drive([&](TextBoxDialog& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            ASSERT_NE(shown.editWidget(), nullptr);
            RichEditWindow* field = shown.editWidget()->control();
            ASSERT_NE(field, nullptr);
            words = field->GetValue().utf8_string();
            field->SetFocus();
            field->SetInsertionPointEnd();
            dialog_driving::settle(20);
            act(shown, *field);
        });
        return box.openDialog(controller);
    }

    // The text's size as the plan shows it.
    static double sizeInPlan(const TextBox& box)
    {
        RichTextAlgorithm algorithm(box.getEmbeddedText().getSourceText());
        return algorithm.getSizeRange().second / box.getEmbeddedText().getSourceTextInchPerLogicalInch();
    }

    std::string plainOf(const TextBox& box)
    {
        return RichTextRenderer::instance().plainText(box.getEmbeddedText().getSourceText());
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    std::string words;
};

} // namespace

TEST_F(TextBoxDialogTest, TypedWordsReplaceTheTextOnOKAndEnterFollowsThePreference)
{
    testing_support::PreferenceGuard keep(kPrefV8CompatibleTextEnter);
    getPrefMgr().setInt(kPrefV8CompatibleTextEnter, 0);
    TextBox* box = placed("Hall");
    const double planSizeBefore = sizeInPlan(*box);
    EXPECT_EQ(open(*box,
                   [&](TextBoxDialog& dialog, RichEditWindow& field) {
                       user.Char(WXK_RETURN);
                       dialog_driving::settle(20);
                       field.WriteText("Porch");
                       dialog_driving::settle(20);
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                   }),
              1);
    EXPECT_EQ(caption, "Rich Text Specification");
    EXPECT_EQ(words, "Hall");
    EXPECT_EQ(plainOf(*box), "Hall\rPorch") << "Enter broke the line";
    // Edited at 12 points, the text keeps the size it has in the plan.
    EXPECT_NEAR(RichTextAlgorithm(box->getEmbeddedText().getSourceText()).getSizeRange().second, 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(sizeInPlan(*box), planSizeBefore, 1e-9) << "the words keep the text's size";

    getPrefMgr().setInt(kPrefV8CompatibleTextEnter, 1);
    TextBox* other = placed("Den");
    EXPECT_EQ(open(*other,
                   [&](TextBoxDialog&, RichEditWindow&) {
                       user.Char(WXK_RETURN, wxMOD_CONTROL);
                       dialog_driving::settle(20);
                       user.Char('x');
                       dialog_driving::settle(20);
                       user.Char(WXK_RETURN);
                       dialog_driving::settle(60);
                   }),
              1);
    EXPECT_EQ(plainOf(*other), "Den\rx") << "Ctrl+Enter broke the line and Enter was OK";

    TextBox* kept = placed("Hall");
    EXPECT_EQ(open(*kept,
                   [&](TextBoxDialog& dialog, RichEditWindow& field) {
                       field.WriteText("way");
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
                   }),
              0);
    EXPECT_EQ(plainOf(*kept), "Hall") << "Cancel keeps the words";
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

TEST_F(TextBoxDialogTest, TextWithArrowMakesAnArrowedBoxPlacedAtThePointOrNothingOnCancel)
{
    auto drive = [this](bool confirm) {
        return testing_support::WhenShown<TextBoxDialog>([this, confirm](TextBoxDialog& shown) {
            dialog_driving::settle(60);
            RichEditWindow* field = shown.editWidget()->control();
            ASSERT_NE(field, nullptr);
            field->WriteText("Note");
            dialog_driving::settle(20);
            dialog_driving::clickOn(user, shown.FindWindow(confirm ? wxID_OK : wxID_CANCEL));
        });
    };
    const Location2 point(120.0, 80.0);
    std::unique_ptr<TextBox> box;
    {
        auto confirmed = drive(true);
        box.reset(createTextBoxWithArrow(view, point));
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getAddArrow());
    EXPECT_EQ(plainOf(*box), "Note");
    // Left-aligned: the point is the left end of the top edge.
    const Vector2& down = box->getAxis().getVector();
    const double half = box->getWidth() / 2.0;
    EXPECT_NEAR(box->getAxis().getStart().x, point.x - down.dy * half, 1e-9);
    EXPECT_NEAR(box->getAxis().getStart().y, point.y + down.dx * half, 1e-9);
    {
        auto cancelled = drive(false);
        EXPECT_EQ(createTextBoxWithArrow(view, point), nullptr) << "a cancelled dialog makes nothing";
    }
}

} // namespace text_box_dialog_tests
