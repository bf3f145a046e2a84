// The rich text box dialog on screen (under Xvfb): it opens on its "Text"
// page with the box's words; typed words replace them on OK and keep the
// text's format; with "V8 Compatible Text Enter" on, Enter is OK and
// Ctrl+Enter breaks a line; with it off, Enter breaks a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "text/ui/RichTextUIController.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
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
#include "dialogwidgets/CheckBox.h"
#include "dialogwidgets/LayerComboBox.h"
#include "dialogwidgets/PropertyControlRadioSet.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "text/ui/TextCtrl.h"
#include "dialogwidgets/FontFaceComboCtrl.h"
#include "text/ui/RichTextToolbar.h"

namespace text_box_dialog_tests {
namespace {

// Opens the real text box dialog on boxes placed in the first floor plan and checks the boxes once
// it has closed. A test places its boxes, hands a callback to a driver that waits for the dialog,
// and then calls a function that opens it and comes back only after OK or Cancel. What the
// callback reads from the controls must therefore be copied out to variables that outlive the
// dialog. The helper open() also stores the caption and the opening words in the fixture, while
// the later openOn() leaves both alone.
class TextBoxDialogTest : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // The box goes into floor plan 0 and the returned pointer is only borrowed: no test deletes
    // it.
    TextBox* placed(const std::string& words)
    {
        auto* box = createDefaultTextBox(&document);
        // The words go in through the box's present source text, not through a fresh one, so the
        // box starts with the default format. The toolbar test counts on this when it expects
        // Arial.
        box->setSourceText(RichTextRenderer::withPlainText(box->getEmbeddedText().getSourceText(), words));
        document.getFloorPlan(0)->addObject(box);
        return box;
    }

    // Returns the dialog's answer, 1 after OK and 0 after Cancel. The callback has to close the
    // dialog itself, or this call does not come back.
    int open(TextBox& box, const std::function<void(TextBoxDialog&, RichEditWindow&)>& act)
    {
        edit controller(view);
        // The dialog is opened on one box but gets the controller, so the selection must be set
        // first.
        controller.selectObjects({&box});
        // The driver has to exist before openDialog below, because that call returns only when the
        // dialog has closed. The lambda returns nothing, as the fatal ASSERT macros require.
        testing_support::WhenShown<TextBoxDialog> drive([&](TextBoxDialog& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            ASSERT_NE(shown.editWidget(), nullptr);
            RichEditWindow* field = shown.editWidget()->control();
            ASSERT_NE(field, nullptr);
            // Read before the callback types anything, so this holds the words the dialog opened
            // with.
            words = field->GetValue().utf8_string();
            field->SetFocus();
            // With the caret at the end, typed text follows the old words: "Hall", Enter and
            // "Porch" give "Hall\rPorch".
            field->SetInsertionPointEnd();
            // Lets the focus change be processed first, since simulated keys go to whichever
            // window has the keyboard.
            dialog_driving::settle(20);
            act(shown, *field);
        });
        return box.openDialog(controller);
    }

    // The text's size as the plan shows it.
    static double sizeInPlan(const TextBox& box)
    {
        // Takes the largest size in the text, in source inches, and divides it by the source
        // inches that make one logical inch. With a ratio of 1/48, text of 1/6 inch would measure
        // 8 logical inches. Source size and ratio may both change as long as the quotient stays.
        RichTextAlgorithm algorithm(box.getEmbeddedText().getSourceText());
        return algorithm.getSizeRange().second / box.getEmbeddedText().getSourceTextInchPerLogicalInch();
    }

    // A line break in the rich text comes out as "\r", which is what the expected strings contain.
    std::string plainOf(const TextBox& box)
    {
        return RichTextRenderer::instance().plainText(box.getEmbeddedText().getSourceText());
    }

    // Declared before the view, so it is destroyed after the view that shows it.
    Document document;
    TovelView view;
    wxUIActionSimulator user;
    // Both strings are overwritten by the next open(), so check them before opening another
    // dialog.
    std::string caption;
    std::string words;
};

} // namespace

TEST_F(TextBoxDialogTest, TypedWordsReplaceTheTextOnOKAndEnterFollowsThePreference)
{
    // Taken before the first setInt, because the test sets this preference twice, to 0 and then to
    // 1.
    testing_support::PreferenceGuard keep(kPrefV8CompatibleTextEnter);
    getPrefMgr().setInt(kPrefV8CompatibleTextEnter, 0);
    TextBox* box = placed("Hall");
    // Measured before the dialog opens, since OK rewrites the source text at 12 points, which is
    // 12/72 = 1/6 inch.
    const double planSizeBefore = sizeInPlan(*box);
    EXPECT_EQ(open(*box,
                   [&](TextBoxDialog& dialog, RichEditWindow& field) {
                       // A real key press, so it passes through the preference. WriteText below
                       // puts its words in directly and does not depend on it.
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
    // The source size may have changed to 1/6 inch, so this holds only if the ratio to logical
    // inches changed along with it.
    EXPECT_NEAR(sizeInPlan(*box), planSizeBefore, 1e-9) << "the words keep the text's size";

    getPrefMgr().setInt(kPrefV8CompatibleTextEnter, 1);
    TextBox* other = placed("Den");
    EXPECT_EQ(open(*other,
                   [&](TextBoxDialog&, RichEditWindow&) {
                       // With the preference on, the modifier makes the difference: this press
                       // must leave the dialog open for the "x" that follows.
                       user.Char(WXK_RETURN, wxMOD_CONTROL);
                       dialog_driving::settle(20);
                       user.Char('x');
                       dialog_driving::settle(20);
                       // Nothing clicks OK here. This key alone must close the dialog with the
                       // answer 1.
                       user.Char(WXK_RETURN);
                       dialog_driving::settle(60);
                   }),
              1);
    EXPECT_EQ(plainOf(*other), "Den\rx") << "Ctrl+Enter broke the line and Enter was OK";

    TextBox* kept = placed("Hall");
    EXPECT_EQ(open(*kept,
                   [&](TextBoxDialog& dialog, RichEditWindow& field) {
                       // The field reads "Hallway" when Cancel is clicked, so finding "Hall"
                       // afterwards shows that the edit was dropped.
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
    // The function under test opens the dialog itself, so open() cannot be used. The driver is
    // built directly in the caller's variable and lives to the end of the caller's block. It takes
    // confirm by value because its callback runs after this lambda has returned.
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
    // The new box is handed to the caller, who owns it. It is not added to a plan here.
    std::unique_ptr<TextBox> box;
    {
        // The block ends this driver before the second one is made for the cancelled dialog.
        auto confirmed = drive(true);
        box.reset(createTextBoxWithArrow(view, point));
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getAddArrow());
    EXPECT_EQ(plainOf(*box), "Note");
    // Left-aligned: the point is the left end of the top edge.
    const Vector2& down = box->getAxis().getVector();
    // The axis starts at the middle of the top edge and runs down the box, so the left end lies
    // half a width to the side. For an axis pointing to (0, -1) and a width of 40, the start is
    // (120 + 20, 80) = (140, 80).
    const double half = box->getWidth() / 2.0;
    EXPECT_NEAR(box->getAxis().getStart().x, point.x - down.dy * half, 1e-9);
    EXPECT_NEAR(box->getAxis().getStart().y, point.y + down.dx * half, 1e-9);
    {
        auto cancelled = drive(false);
        EXPECT_EQ(createTextBoxWithArrow(view, point), nullptr) << "a cancelled dialog makes nothing";
    }
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

namespace {

// Opens the dialog on the boxes; the driver acts on the shown dialog.
int openOn(TovelView& view, const std::vector<lobject*>& boxes, const std::function<void(TextBoxDialog&)>& act)
{
    edit controller(view);
    // The whole selection reaches the dialog this way, although openDialog is called on the first
    // box alone.
    controller.selectObjects(boxes);
    testing_support::WhenShown<TextBoxDialog> drive([&](TextBoxDialog& shown) {
        dialog_driving::settle(60);
        act(shown);
    });
    // The list must not be empty and its first object must be a TextBox; the reference cast throws
    // std::bad_cast otherwise.
    return dynamic_cast<TextBox&>(*boxes.front()).openDialog(controller);
}

// Two layers the dialog's layer list offers, other than the text boxes' own.
std::vector<LayerID> listedLayers(TovelView& view)
{
    std::vector<LayerID> found;
    for (const auto& [id, spec] : view.getLayerSet()->getSpecs()) {
        // Stops adding after two but may find fewer, so callers check the size before they index
        // the result.
        if (spec != nullptr && !spec->isHiddenFromLists() && id != LayerID(TextBox::kTypeLayer) && found.size() < 2) {
            found.push_back(id);
        }
    }
    return found;
}

} // namespace

TEST_F(TextBoxDialogTest, SeveralBoxesShowNoChangeWhereTheyDifferKeepTheirOwnAndAllFollowTheirTextAfterOK)
{
    const std::vector<LayerID> layers = listedLayers(view);
    ASSERT_EQ(layers.size(), 2u);
    TextBox* hall = placed("Hall");
    TextBox* den = placed("Den");
    // The two boxes now differ in layer, and below in fill kind and drawing group. These are the
    // settings that must show as undecided and survive OK.
    hall->assignLayerId(layers[0]);
    den->assignLayerId(layers[1]);
    // A fill of its own colour, and one of the background colour.
    for (TextBox* box : {hall, den}) {
        fillStyle fill = box->getFill();
        fill.setColor(byLayerColor(rgbColor(10, 20, 30), false));
        // Both fills get the same colour of their own; only this flag sets their kinds apart.
        fill.setFlags(box == den ? fillStyle::kBackgroundColor : 0);
        box->setFill(fill);
    }
    hall->setExclusiveMarkB(true);
    den->setExclusiveMarkA(true);
    for (TextBox* box : {hall, den}) {
        // Turned off on both boxes so that the checks at the end can tell that OK turned them on,
        // though the driver touches no control for it.
        box->setAutoHeight(false);
        box->setAutoWidth(false);
        // The same margin on both boxes, so the dialog must show 2.0 and not "No Change".
        box->setMargin(0, 2.0);
    }
    // These start at the opposite of what is expected, so a driver that never ran makes the test
    // fail.
    bool disabled = false;
    std::string shownWords;
    bool noFill = false;
    bool noGroup = false;
    bool layerNoChange = false;
    bool defaultChecked = true;
    bool marginShown = false;
    EXPECT_EQ(openOn(view, {hall, den},
                     [&](TextBoxDialog& dialog) {
                         const TextBoxDialog::Controls& c = dialog.controls();
                         disabled = !dialog.editWidget()->IsEnabled();
                         shownWords = dialog.editWidget()->control()->GetValue().utf8_string();
                         // A mixed fill kind means that none of the three buttons is on and that
                         // the set as a whole reports no change. The drawing group below follows
                         // the same rule.
                         noFill = !c.customColor->GetValue() && !c.backgroundColor->GetValue() &&
                                  !c.layerColor->GetValue() && dialog.fillKind().isNoChange();
                         noGroup = !c.backGroup->GetValue() && !c.defaultGroup->GetValue() &&
                                   !c.frontGroup->GetValue() && dialog.drawingGroup().isNoChange();
                         layerNoChange = c.layer->isNoChange();
                         // The box has three states, and both unticked and undetermined count as
                         // not checked here.
                         defaultChecked = c.defaultLayer->Get3StateValue() == wxCHK_CHECKED;
                         marginShown = !c.margins[0]->isNoChange() && c.margins[0]->getValue() == 2.0;
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                     }),
              1);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(shownWords, "No Change");
    EXPECT_TRUE(noFill);
    EXPECT_TRUE(noGroup);
    EXPECT_TRUE(layerNoChange);
    EXPECT_FALSE(defaultChecked);
    EXPECT_TRUE(marginShown);
    // Each box keeps its words, layer, fill kind and drawing group.
    EXPECT_EQ(plainOf(*hall), "Hall");
    EXPECT_EQ(plainOf(*den), "Den");
    EXPECT_EQ(hall->getEffectiveLayerId(), layers[0]);
    EXPECT_EQ(den->getEffectiveLayerId(), layers[1]);
    EXPECT_FALSE(hall->getFill().getStoredColor().isByLayer());
    EXPECT_FALSE(den->getFill().getStoredColor().isByLayer());
    EXPECT_EQ(hall->getFill().getFlags() & fillStyle::kBackgroundColor, 0);
    EXPECT_NE(den->getFill().getFlags() & fillStyle::kBackgroundColor, 0);
    EXPECT_TRUE(hall->getExclusiveMarkB());
    EXPECT_FALSE(hall->getExclusiveMarkA());
    EXPECT_TRUE(den->getExclusiveMarkA());
    EXPECT_FALSE(den->getExclusiveMarkB());
    for (TextBox* box : {hall, den}) {
        EXPECT_TRUE(box->isAutoHeight());
        EXPECT_TRUE(box->isAutoWidth());
        EXPECT_EQ(box->getMargin(0), 2.0);
    }
}

TEST_F(TextBoxDialogTest, TheAngleIsTheDirectionTurnedAQuarterAndTheLayerColourGoesIntoTheText)
{
    const std::vector<LayerID> layers = listedLayers(view);
    ASSERT_FALSE(layers.empty());
    // Set before the dialog opens, so that on OK the text takes this colour from its layer.
    view.getLayerSet()->getLayer(layers[0])->setColor(rgbColor(200, 0, 0));
    TextBox* box = placed("Porch");
    box->assignLayerId(layers[0]);
    box->setLayerColorText(true);
    // The axis points along +x, which is angle 0, and the dialog shows it a quarter turn on, as
    // pi/2. Entering 0 turns it back the other way: the direction becomes -pi/2, or (0, -1).
    box->setAxis(pvector(Location2(10.0, 20.0), Vector2(1.0, 0.0, 30.0)));
    double shownAngle = 0.0;
    EXPECT_EQ(openOn(view, {box},
                     [&](TextBoxDialog& dialog) {
                         shownAngle = dialog.controls().angle->getValue();
                         dialog.controls().angle->setValue(0.0);
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                     }),
              1);
    EXPECT_NEAR(shownAngle, M_PI / 2.0, 1e-9);
    EXPECT_NEAR(box->getAxis().getVector().dx, 0.0, 1e-12);
    EXPECT_NEAR(box->getAxis().getVector().dy, -1.0, 1e-12);
    // Ticked, the text took its layer's colour.
    EXPECT_NE(box->getEmbeddedText().getSourceText().getRtf().find("\\red200\\green0\\blue0"), std::string::npos)
        << box->getEmbeddedText().getSourceText().getRtf();
    EXPECT_TRUE(box->isLayerColorText());
}

TEST_F(TextBoxDialogTest, TheDialogReopensAtTheLastRectangleClosedWithOKAtLeast420High)
{
    TextBox* box = placed("Hall");
    wxRect closed;
    EXPECT_EQ(openOn(view, {box},
                     [&](TextBoxDialog& dialog) {
                         // Wider than it opens, lower than the smallest height.
                         dialog.SetSize(wxRect(60, 50, dialog.GetSize().x + 150, 300));
                         dialog_driving::settle(60);
                         // Read back from the window after it has settled, because the size it
                         // took may differ from the one asked for.
                         closed = dialog.GetRect();
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                     }),
              1);
    ASSERT_GT(closed.width, 400);
    wxRect reopened;
    EXPECT_EQ(openOn(view, {box},
                     [&](TextBoxDialog& dialog) {
                         reopened = dialog.GetRect();
                         // A different size that is then cancelled. Were it remembered, the third
                         // opening would be 500 wide instead of matching the first.
                         dialog.SetSize(wxRect(70, 60, 500, 520));
                         dialog_driving::settle(60);
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
                     }),
              0);
    EXPECT_EQ(reopened.width, closed.width);
    // The width comes back as it was closed, but the height is raised to the minimum: a dialog
    // closed 300 high reopens at kMinimumHeight.
    EXPECT_EQ(reopened.height, std::max(closed.height, TextBoxDialog::kMinimumHeight));
    EXPECT_GE(reopened.height, TextBoxDialog::kMinimumHeight);
    // Cancel remembers nothing.
    wxRect third;
    openOn(view, {box}, [&](TextBoxDialog& dialog) {
        third = dialog.GetRect();
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(third.width, closed.width);
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

TEST_F(TextBoxDialogTest, TheToolbarNamesTheFaceOfANewBoxEvenWhereTheSystemLacksIt)
{
    TextBox* box = placed("Hall");
    wxString shown;
    int selected = wxNOT_FOUND;
    int entries = 0;
    // Counted apart from the dialog, as the measure for the number of entries in its list.
    const int listed = int(listedFontFaces(getFontCache()).size());
    EXPECT_EQ(openOn(view, {box},
                     [&](TextBoxDialog& dialog) {
                         auto* faces = dynamic_cast<FontFaceComboCtrl*>(dialog.FindWindow(RichTextToolbar::kFontName));
                         ASSERT_NE(faces, nullptr);
                         shown = faces->GetValue();
                         // Read along with the text, since a combo box can show a name that
                         // matches none of its entries.
                         selected = faces->GetSelection();
                         entries = int(faces->GetCount());
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
                     }),
              0);
    // The new box's text is in Arial.
    EXPECT_EQ(shown, "Arial");
    ASSERT_NE(selected, wxNOT_FOUND);
    // Listed once, beside the system's faces, only when they lack it.
    const bool installed = getFontCache().count("Arial") != 0;
    // With Arial installed the counts are equal. Without it there is exactly one more entry, so a
    // duplicate would fail in either case.
    EXPECT_EQ(entries, installed ? listed : listed + 1);
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

TEST_F(TextBoxDialogTest, TheBorderFollowsTheLayerOrKeepsItsOwnColourAndWeight)
{
    TextBox* own = placed("Hall");
    TextBox* layered = placed("Den");
    own->setByLayerColor(byLayerColor(rgbColor(200, 10, 10), false));
    own->setLineWeight(3);
    layered->setByLayerColor(byLayerColor(rgbColor(0, 0, 0), true));
    // A weight of -1 means that the layer's weight is used; ticking "Layer Weight" further down
    // stores the same value.
    layered->setLineWeight(-1);
    bool colourNoChange = false;
    bool weightNoChange = false;
    EXPECT_EQ(openOn(view, {own, layered},
                     [&](TextBoxDialog& dialog) {
                         colourNoChange = dialog.controls().borderLayerColor->isNoChange();
                         weightNoChange = dialog.controls().layerWeight->isNoChange();
                         // OK with both controls still undecided must write neither value to
                         // either box.
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                     }),
              1);
    EXPECT_TRUE(colourNoChange);
    EXPECT_TRUE(weightNoChange);
    EXPECT_FALSE(own->isColorByLayer());
    EXPECT_EQ(own->getColor(), rgbColor(200, 10, 10));
    EXPECT_EQ(own->getLineWeight(), 3);
    EXPECT_TRUE(layered->isColorByLayer());
    EXPECT_EQ(layered->getLineWeight(), -1);

    // One box: its own weight shows; ticking "Layer Weight" and "Layer
    // Color" gives it the layer's.
    TextBox* single = placed("Porch");
    single->setByLayerColor(byLayerColor(rgbColor(1, 2, 3), false));
    single->setLineWeight(5);
    long shownWeight = 0;
    bool weightTicked = true;
    EXPECT_EQ(openOn(view, {single},
                     [&](TextBoxDialog& dialog) {
                         // Both values are read before the ticks below change them.
                         shownWeight = dialog.controls().lineWeight->getValue();
                         weightTicked = dialog.controls().layerWeight->getValue();
                         dialog.controls().layerWeight->setValue(true);
                         dialog.controls().borderLayerColor->setValue(true);
                         dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                     }),
              1);
    EXPECT_EQ(shownWeight, 5);
    EXPECT_FALSE(weightTicked);
    EXPECT_EQ(single->getLineWeight(), -1);
    EXPECT_TRUE(single->isColorByLayer());
    const auto layer = view.getLayerSpecConst(single->getEffectiveLayerId());
    // The box's own colour (1, 2, 3) no longer counts: getColor must now give the layer's.
    EXPECT_EQ(single->getColor(), layer->getColor());
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

TEST_F(TextBoxDialogTest, AColourChosenInTheToolbarClearsLayerColorText)
{
    // The pass without a choice shows that OK alone leaves the flag on, so in the other pass it is
    // the chosen colour that clears it.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        TextBox* box = placed("Hall");
        box->setLayerColorText(true);
        EXPECT_EQ(openOn(view, {box},
                         [&](TextBoxDialog& dialog) {
                             if (choose) {
                                 // Answers with a fixed colour in place of a colour dialog, which
                                 // nothing here would close.
                                 dialog.controller()->setColourChooser(
                                     [](std::optional<rgbColor>) { return std::optional<rgbColor>(rgbColor(0, 90, 0)); });
                                 // Selects the words so that the colour has text to apply to.
                                 dialog.editWidget()->control()->SelectAll();
                                 wxCommandEvent press(wxEVT_TOOL, RichTextToolbar::kColour);
                                 // Calls the toolbar's handler directly, without a click on the
                                 // button.
                                 dialog.controller()->onColor(press);
                             }
                             dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                         }),
                  1);
        EXPECT_EQ(box->isLayerColorText(), !choose);
    }
}

} // namespace text_box_dialog_tests

namespace text_box_dialog_tests {

TEST_F(TextBoxDialogTest, ThePlansDefaultRichTextIsEditedUnderTheDefaultsTitle)
{
    genPlanInfo* defaults = document.getGenInfo();
    ASSERT_NE(defaults, nullptr);
    // The default box belongs to the document, so the test only borrows it, and Cancel in titleOn
    // leaves it as it was.
    auto* standard = dynamic_cast<TextBox*>(defaults->getDefault(35));
    ASSERT_NE(standard, nullptr);
    auto titleOn = [this](TextBox* box) {
        std::string seen;
        // This lambda returns a string, so it uses EXPECT; a fatal ASSERT compiles only in a
        // function that returns void.
        EXPECT_EQ(openOn(view, {box},
                         [&](TextBoxDialog& dialog) {
                             seen = dialog.GetTitle().utf8_string();
                             dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
                         }),
                  0);
        return seen;
    };
    EXPECT_EQ(titleOn(standard), "Rich Text Defaults");
    // A box of the plan is specified, even beside the default.
    EXPECT_EQ(titleOn(placed("Hall")), "Rich Text Specification");
}

} // namespace text_box_dialog_tests
