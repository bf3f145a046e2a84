// Editing rich text on screen (under Xvfb): the toolbar following the
// selection's format, the edit widget's zoom, size normalising and Tab, the
// controllers' style, colour and size changes for one box and for several,
// the context menu, and the paragraph options.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogwidgets/FontSizeComboCtrl.h"
#include "dialogwidgets/ZoomSpinner.h"
#include "document/Document.h"
#include "host/RichEditControl.h"
#include "text/RichTextAlgorithm.h"
#include "text/TextBox.h"
#include "text/ui/ParagraphOptionsDialog.h"
#include "text/ui/RichEditWindow.h"
#include "text/ui/RichTextEditWidget.h"
#include "text/ui/RichTextNotify.h"
#include "text/ui/RichTextToolbar.h"
#include "text/ui/RichTextUIController.h"

namespace rich_text_editing_tests {
namespace {

// Opens an RTF group that it does not close: each text appended to it has to end with the closing
// brace. The first colour entry is empty, so red is colour 1.
const std::string kHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}";

// "Hello" bold, " world" plain, at 12 points.
RichText partlyBold()
{
    // \fs counts half points, so 24 is 12 points. Of the two blanks after \b0, the first ends the
    // control word and the second belongs to the text. The text is 11 characters long: 0 to 5
    // bold, 5 to 11 plain.
    return RichText(kHeader + "\\pard\\f0\\fs24\\b Hello\\b0  world\\par}");
}

// A parse error is recorded as a failure but does not stop the test, since ASSERT cannot be used
// in a function that returns a value. Callers that index into the result check the runs first.
host::RichDocument documentOf(const RichText& text)
{
    host::RichDocument document;
    std::string error;
    EXPECT_TRUE(host::readRtf(text.getRtf(), document, error)) << error;
    return document;
}

// The bold flag of every character run that holds more than blanks.
std::vector<bool> boldRuns(const RichText& text)
{
    std::vector<bool> out;
    for (const auto& paragraph : documentOf(text).paragraphs) {
        for (const auto& run : paragraph.runs) {
            // The first character that is not a blank settles the run, and the break keeps it to
            // one entry. Runs of blanks alone add nothing. partlyBold() gives true, false.
            for (char c : run.text) {
                if (c != ' ') {
                    out.push_back(run.format.bold);
                    break;
                }
            }
        }
    }
    return out;
}

// A frame holding a toolbar, an edit widget and a controller of the kind.
class Editing : public testing::Test {
protected:
    // The controller comes last because it is given both the widget and the toolbar, and the
    // widget's inner control is created before it. Call this first in a test, as the other members
    // stay null until then.
    void make(int kind)
    {
        testing_support::ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "Rich text", wxPoint(50, 50), wxSize(700, 400));
        auto* column = new wxBoxSizer(wxVERTICAL);
        toolbar = new RichTextToolbar(nullptr, frame, wxID_ANY);
        widget = new RichTextEditWidget(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 250));
        widget->ensureControl();
        column->Add(toolbar, 0, wxEXPAND);
        column->Add(widget, 1, wxEXPAND);
        frame->SetSizer(column);
        frame->Show();
        controller = createRichTextUIController(kind, widget, toolbar);
        dialog_driving::settle(40);
    }
    void TearDown() override
    {
        // The controller goes before the windows it was given. Destroying the frame takes the
        // toolbar and the widget with it, and since a frame is deleted in idle time, the settling
        // lets that happen before the next test.
        controller.reset();
        if (frame != nullptr) {
            frame->Destroy();
        }
        dialog_driving::settle(20);
    }
    // Setting the selection does not update the toolbar by itself, so the notification is sent by
    // hand. Tests that call setSelection directly leave the toolbar as it was.
    void select(int64_t from, int64_t to)
    {
        widget->control()->setSelection({from, to});
        notifyWidgetChange(widget);
    }

    // The frame owns the toolbar and the widget as child windows, so these pointers must not be
    // deleted or used after TearDown.
    wxFrame* frame = nullptr;
    RichTextToolbar* toolbar = nullptr;
    RichTextEditWidget* widget = nullptr;
    std::unique_ptr<RichTextUIController> controller;
};

} // namespace

TEST_F(Editing, TheToolbarShowsMixedPressedAndAlignedStatesOfTheSelection)
{
    make(RichTextUIController::kSingleSelect);
    controller->loadRichText(partlyBold());
    select(0, 11);
    // Mixed and pressed exclude each other here: a partly bold selection shows as mixed and not
    // pressed, a fully bold one as pressed and not mixed.
    EXPECT_TRUE(toolbar->isToolMixed(RichTextToolbar::kBold)) << "partly bold";
    EXPECT_FALSE(toolbar->GetToolState(RichTextToolbar::kBold));
    select(0, 5);
    EXPECT_FALSE(toolbar->isToolMixed(RichTextToolbar::kBold));
    EXPECT_TRUE(toolbar->GetToolState(RichTextToolbar::kBold)) << "all bold";
    EXPECT_FALSE(toolbar->GetToolState(RichTextToolbar::kItalic));

    struct Case {
        std::optional<int32_t> alignment;
        bool left, centre, right;
    };
    // Alignments 0, 1 and 2 press left, centre and right, 3 and 4 press none of the three, and an
    // absent alignment shows as left.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                          {3, false, false, false}, {4, false, false, false}, {std::nullopt, true, false, false}};
    for (const Case& c : cases) {
        auto info = std::make_shared<TextRunInfo>();
        info->alignment = c.alignment;
        // The info goes straight to the toolbar, so the states can be tried without a text that
        // has them.
        toolbar->showRunInfo(info, widget->getScaleInfo());
        EXPECT_EQ(toolbar->GetToolState(RichTextToolbar::kAlignLeft), c.left) << c.alignment.value_or(-1);
        EXPECT_EQ(toolbar->GetToolState(RichTextToolbar::kAlignCentre), c.centre) << c.alignment.value_or(-1);
        EXPECT_EQ(toolbar->GetToolState(RichTextToolbar::kAlignRight), c.right) << c.alignment.value_or(-1);
    }
    // No colour shows light grey; the same colour again builds nothing.
    auto plain = std::make_shared<TextRunInfo>();
    toolbar->showRunInfo(plain, widget->getScaleInfo());
    EXPECT_EQ(toolbar->shownColour(), std::optional<wxColour>(*wxLIGHT_GREY));
    plain->color = rgbColor(200, 0, 0);
    toolbar->showRunInfo(plain, widget->getScaleInfo());
    // Taken after red is first shown, so the change from grey to red is not counted and only the
    // repeated showing is tested.
    const int rebuilds = toolbar->swatchRebuilds();
    toolbar->showRunInfo(plain, widget->getScaleInfo());
    EXPECT_EQ(toolbar->swatchRebuilds(), rebuilds);
    EXPECT_EQ(toolbar->shownColour(), std::optional<wxColour>(wxColour(200, 0, 0)));

    // Another text than the notification's, or another window, leaves the
    // toolbar as it is.
    select(0, 5);
    // The selection now covers the plain "world" while the toolbar still shows bold from before.
    // That difference reveals whether an event was acted on.
    widget->control()->setSelection({6, 11});
    wxUpdateUIEvent other(widget->GetId());
    other.SetEventObject(widget);
    other.SetText("Something else");
    widget->GetEventHandler()->ProcessEvent(other);
    EXPECT_TRUE(toolbar->GetToolState(RichTextToolbar::kBold)) << "not a change notification";
    // The genuine notification makes the toolbar read the selection again, and bold is released.
    notifyWidgetChange(widget);
    EXPECT_FALSE(toolbar->GetToolState(RichTextToolbar::kBold));
    EXPECT_EQ(toolbar->zoomValue(), toolbar->zoomControl()->getZoom());
}

TEST_F(Editing, BoldFlipsASelectionAndTheColourIsChosenOnceOnOKOnly)
{
    make(RichTextUIController::kSingleSelect);
    controller->loadRichText(partlyBold());
    widget->control()->setSelection({0, 11});
    controller->onToggleStyle(RichTextToolbar::kBold);
    // One entry for the whole text: after the toggle both words share a single run.
    EXPECT_EQ(boldRuns(widget->getRichText()), std::vector<bool>{true}) << "a partly bold selection turns bold";
    // The selection has to survive the change, because the next toggle works on the same range.
    EXPECT_EQ(widget->control()->getSelection(), (std::pair<int64_t, int64_t>(0, 11)));
    controller->onToggleStyle(RichTextToolbar::kBold);
    EXPECT_EQ(boldRuns(widget->getRichText()), std::vector<bool>{false}) << "then all plain";

    int changed = 0;
    controller->connectColorChanged([&changed] { ++changed; });
    std::optional<rgbColor> offered;
    std::optional<rgbColor> answer;
    // Stands in for the colour dialog. It notes the colour it was offered and returns the current
    // answer, where an empty one means Cancel.
    controller->setColourChooser([&](std::optional<rgbColor> initial) {
        offered = initial;
        return answer;
    });
    wxCommandEvent press(wxEVT_TOOL, RichTextToolbar::kColour);
    widget->control()->setSelection({0, 5});
    controller->onColor(press);
    EXPECT_EQ(changed, 0) << "a cancelled colour changes nothing";
    ASSERT_TRUE(offered.has_value());
    // The text names no colour, so black is offered and not the red of the colour table.
    EXPECT_EQ(*offered, rgbColor(0, 0, 0)) << "the dialog opens on the selection's colour";
    answer = rgbColor(0, 120, 0);
    controller->onColor(press);
    EXPECT_EQ(changed, 1);
    const host::RichDocument document = documentOf(widget->getRichText());
    ASSERT_FALSE(document.paragraphs[0].runs.empty());
    const auto& first = document.paragraphs[0].runs[0];
    // After the two toggles the text was one plain run. Colouring 0 to 5 splits "Hello" off again.
    EXPECT_EQ(first.text, "Hello");
    // The run holds an index into the document's colour table. It has to be above 0, the default
    // colour's place, before the entry is read.
    ASSERT_GT(first.format.color, 0);
    EXPECT_EQ(*document.colors[size_t(first.format.color)], (host::RichColor{0, 120, 0}));
}

TEST_F(Editing, ZoomTakesTheNearestRatioAndSizesAreNormalisedForEditing)
{
    make(RichTextUIController::kSingleSelect);
    ZoomSpinner* zoom = toolbar->zoomControl();
    ASSERT_NE(zoom, nullptr);
    // 37 percent is just a request. The control zooms by a ratio of two whole numbers, so the
    // nearest one is taken and the spinner is rewritten to that ratio's rounded percentage.
    zoom->setValue(37);
    wxUpdateUIEvent changed(zoom->GetId());
    changed.SetEventObject(zoom);
    // The event's text marks it as a zoom change, in the same way as the widget's change
    // notification is told apart by its text.
    changed.SetText(ZoomSpinner::kZoomChangeText);
    widget->onZoomUpdate(changed);
    const auto ratio = host::RichEditControl::nearestZoom(0.37);
    EXPECT_EQ(widget->control()->getZoom(), ratio);
    EXPECT_EQ(zoom->getZoom(), int(std::lround(100.0 * ratio.first / ratio.second)));
    // The control's scale is half the zoom ratio, so full zoom is a scale of 0.5.
    EXPECT_NEAR(widget->control()->GetScale(), 0.5 * ratio.first / ratio.second, 1e-12);

    struct Case {
        std::string rtf;
        double factor;
    };
    // Text of 10 to 14 points is left alone. Six points, written as \fs12, is doubled to 12 for
    // editing, and the scale remembers the 2.
    const Case cases[] = {{"\\pard\\f0\\fs20 Ten \\fs28 fourteen\\par}", 1.0},
                          {"\\pard\\f0\\fs12 Six points\\par}", 2.0}};
    for (const Case& c : cases) {
        // The scale belongs to the widget and outlives a row, so each one starts again from 1.
        widget->getScaleInfo()->set(1.0);
        RichText text(kHeader + c.rtf);
        widget->setRichText(text);
        const auto before = RichTextAlgorithm(text).getSizeRange();
        controller->normalizeTextSizes();
        EXPECT_DOUBLE_EQ(widget->getScaleInfo()->get(), c.factor) << c.rtf;
        const auto after = RichTextAlgorithm(widget->getRichText()).getSizeRange();
        // Smallest and largest size grow by the same factor, which keeps the proportions within
        // the text.
        EXPECT_NEAR(after.first, before.first * c.factor, 1e-12) << c.rtf;
        EXPECT_NEAR(after.second, before.second * c.factor, 1e-12) << c.rtf;
    }
    // A table is never rescaled.
    widget->getScaleInfo()->set(1.0);
    // The cell holds six-point text, the size that was doubled in the case above, so a scale still
    // at 1 is due to the table.
    widget->setRichText(RichText(kHeader + "\\trowd\\cellx2000\\pard\\intbl\\f0\\fs12 Cell\\cell\\row\\pard\\par}"));
    EXPECT_TRUE(widget->hasTable());
    controller->normalizeTextSizes();
    EXPECT_EQ(widget->getScaleInfo()->get(), 1.0);
}

TEST_F(Editing, TabTypesATabInTheControlAndShiftTabGoesOn)
{
    make(RichTextUIController::kSingleSelect);
    controller->loadRichText(RichText(kHeader + "\\pard\\f0\\fs24 ab\\par}"));
    widget->SetFocus();
    dialog_driving::settle(40);
    // Focus given to the widget lands on its inner control, which is where the tab has to be
    // typed.
    ASSERT_EQ(wxWindow::FindFocus(), widget->control());
    // An empty selection is the typing point, here between a and b.
    widget->control()->setSelection({1, 1});
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    widget->handleTabKey(tab);
    EXPECT_EQ(widget->control()->GetValue(), "a\tb");
    // An event that is not skipped is used up, so the key does not also move the focus.
    EXPECT_FALSE(tab.GetSkipped());
    wxKeyEvent back(wxEVT_KEY_DOWN);
    back.m_keyCode = WXK_TAB;
    back.m_shiftDown = true;
    widget->handleTabKey(back);
    EXPECT_TRUE(back.GetSkipped()) << "Shift+Tab goes on to move the focus";
    EXPECT_EQ(widget->control()->GetValue(), "a\tb");
}

TEST_F(Editing, ATypedSizeIsAppliedBeforeBoldAndSeveralBoxesShareOnlyWhatTheyHave)
{
    make(RichTextUIController::kSingleSelect);
    controller->loadRichText(partlyBold());
    widget->control()->setSelection({6, 11});
    FontSizeComboCtrl& size = toolbar->fontSizeControl();
    // The size field has the focus and holds a size that is not yet applied, as when the user
    // types and then goes straight to a toolbar button.
    size.SetFocus();
    dialog_driving::settle(40);
    ASSERT_EQ(wxWindow::FindFocus(), &size);
    // ChangeValue sends no text event, so the new size stays pending until something applies it.
    size.ChangeValue("0.25");
    // The pending size has to be applied first, while the selection is still on "world". Then the
    // word, plain until now, turns bold.
    controller->onToggleStyle(RichTextToolbar::kBold);
    const host::RichDocument document = documentOf(widget->getRichText());
    ASSERT_FALSE(document.paragraphs[0].runs.empty());
    // The blank before "world" was not selected, so the changed word is a run of its own at the
    // end.
    const auto& world = document.paragraphs[0].runs.back();
    EXPECT_EQ(world.text, "world");
    EXPECT_TRUE(world.format.bold);
    TextSizeMap sizes = widget->getRichText().getSizes();
    // Shown in the edit scale, which follows the text's normalising.
    EXPECT_NEAR(widget->getScaleInfo()->toDisplay(sizes.inchesForTwips(world.format.sizeTwips)), 0.25, 1e-9)
        << "the typed size came first";

    // Several boxes.
    controller.reset();
    // Declared before the boxes that are given its address, so it is destroyed after them.
    Document document2;
    std::unique_ptr<TextBox> small(createDefaultTextBox(&document2));
    std::unique_ptr<TextBox> large(createDefaultTextBox(&document2));
    // The boxes differ in size, 10 and 20 points, but both are bold, so bold is all that the
    // shared info can report of the two.
    small->setSourceText(RichText(kHeader + "\\pard\\f0\\fs20\\b One\\b0\\par}"));
    large->setSourceText(RichText(kHeader + "\\pard\\f0\\fs40\\b Two\\par}"));
    // At a scale of 1 a shown size equals the stored one, so the 0.5 typed below can be compared
    // directly.
    widget->getScaleInfo()->set(1.0);
    controller = createRichTextUIController(RichTextUIController::kMultiSelect, widget, toolbar);
    EXPECT_EQ(toolbar->zoomControl(), nullptr) << "no zoom for several boxes";
    EXPECT_EQ(toolbar->zoomValue(), 100);
    controller->setTexts({small.get(), large.get()});
    auto shared = controller->getRunInfo();
    EXPECT_FALSE(shared->size.has_value()) << "the boxes' sizes differ";
    EXPECT_EQ(shared->bold, std::optional<bool>(true));
    toolbar->showRunInfo(shared, controller->getScaleInfo());
    EXPECT_EQ(size.GetValue(), "") << "the size field shows no size";
    size.SetFocus();
    dialog_driving::settle(40);
    size.ChangeValue("0.5");
    // Losing the focus is the other way a typed size gets applied. It also gives the two boxes a
    // common size, which the next line checks.
    sendKillFocus(&size);
    ASSERT_TRUE(controller->getRunInfo()->size.has_value());
    // Both boxes are bold, so the toggle turns bold off in both.
    controller->onToggleStyle(RichTextToolbar::kBold);
    for (TextBox* box : {small.get(), large.get()}) {
        // The changes reach a box only through this call, so it comes before the box's text is
        // read.
        controller->storeInto(*box);
        RichTextAlgorithm algorithm(box->getEmbeddedText().getSourceText());
        const auto range = algorithm.getSizeRange();
        // Smallest and largest size are both 0.5, so no part of the text kept its old size.
        EXPECT_NEAR(range.first, 0.5, 1e-12);
        EXPECT_NEAR(range.second, 0.5, 1e-12);
        EXPECT_EQ(boldRuns(box->getEmbeddedText().getSourceText()), std::vector<bool>{false});
    }
    EXPECT_EQ(RichTextAlgorithm(small->getEmbeddedText().getSourceText()).findFirstOf(u"O").first, 0)
        << "each box keeps its words";
}

TEST_F(Editing, TheContextMenusCommandsCutCopyPasteAndSelectAllInTheWidget)
{
    make(RichTextUIController::kSingleSelect);
    controller->loadRichText(RichText(kHeader + "\\pard\\f0\\fs24 Hall way\\par}"));
    // Sends the menu event as if the item had been chosen. The result tells whether a handler took
    // it.
    auto command = [this](int id) {
        wxCommandEvent chosen(wxEVT_MENU, id);
        chosen.SetEventObject(widget);
        return widget->GetEventHandler()->ProcessEvent(chosen);
    };
    EXPECT_TRUE(command(kMenuSelectAll));
    const auto all = widget->control()->getSelection();
    EXPECT_EQ(all.first, 0);
    // "Hall way" has 8 characters. The upper end is left open so that a selection reaching past
    // the last one also passes.
    EXPECT_GE(all.second, 8);
    // Takes the blank along with "way", which is why the pasted result starts with a blank.
    widget->control()->setSelection({4, 8});
    EXPECT_TRUE(command(kMenuCut));
    dialog_driving::settle(20);
    EXPECT_EQ(widget->control()->GetValue(), "Hall");
    widget->control()->setSelection({0, 0});
    EXPECT_TRUE(command(kMenuPaste));
    dialog_driving::settle(20);
    EXPECT_EQ(widget->control()->GetValue(), " wayHall") << "the cut words come back at the typing point";
    EXPECT_TRUE(command(kMenuSpellCheck)) << "taken, and nothing done";
    EXPECT_EQ(widget->control()->GetValue(), " wayHall");
}

TEST(RichTextMenu, TheContextMenuHoldsFiveCommandsAndOneSeparator)
{
    testing_support::ensureGui();
    std::unique_ptr<wxMenu> menu(buildRichTextContextMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 6u);
    const wxMenuItemList& items = menu->GetMenuItems();
    std::vector<std::pair<int, std::string>> seen;
    for (const wxMenuItem* item : items) {
        // A separator is noted as -1 in place of its id, and its label is not compared further
        // down.
        seen.emplace_back(item->IsSeparator() ? -1 : item->GetId(), item->GetItemLabel().utf8_string());
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Cut\tCtrl+X"}, {2, "Copy\tCtrl+C"}, {3, "Paste\tCtrl+P"}, {-1, ""}, {4, "Spell Check"},
        {5, "Select All\tCtrl+A"}};
    // Stops the test if the counts differ, since the loop indexes both lists with one counter.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first) << i;
        if (expected[i].first >= 0) {
            EXPECT_EQ(seen[i].second, expected[i].second) << i;
        }
    }
    // A window nobody listens to takes no notification.
    auto* lonely = new wxFrame(nullptr, wxID_ANY, "Lonely");
    EXPECT_FALSE(notifyWidgetChange(lonely));
    lonely->Destroy();
}

TEST(ParagraphOptions, MixedValuesStayOpenTheStyleFollowsTheTypeAndHeightsFollowTheScale)
{
    testing_support::ensureGui();
    auto scale = std::make_shared<TextEditScaleInfo>();
    // At a scale of 2 the dialog shows heights at half their stored value, and a height typed in
    // is doubled when stored.
    scale->set(2.0);
    auto info = std::make_shared<TextRunInfo>();
    // Giving an exact height also makes the spacing exact, so the dialog opens with the user
    // height radio set and its field enabled.
    info->setExactLineSpacing(0.5);
    info->numbering = 0;
    // Alignment and numbering start are mixed: absent.
    ParagraphOptionsDialog dialog(nullptr, scale, info);
    for (wxRadioButton* radio : {dialog.mLeftJustifyRadio, dialog.mCenterJustifyRadio, dialog.mRightJustifyRadio,
                                 dialog.mJustifyRadio}) {
        // None of the four may be checked, because a checked one would count as a choice on OK.
        // The absent alignment at the end depends on this.
        EXPECT_FALSE(radio->GetValue()) << radio->GetLabel();
    }
    EXPECT_TRUE(dialog.mUserLineHeightRadio->GetValue());
    EXPECT_TRUE(dialog.mLineHeight->IsEnabled());
    EXPECT_DOUBLE_EQ(dialog.mLineHeight->getStoredValue(), 0.25) << "shown in the edit scale";
    EXPECT_TRUE(dialog.mNumberingStart->isNoChange());
    EXPECT_FALSE(dialog.mNumberingStyleCombo->IsEnabled()) << "no numbering, no style";
    dialog.mBulletTypeCombo->SetSelection(1);
    // SetSelection sends no event, so the enabling that follows a user's choice has to be asked
    // for by hand.
    dialog.applyEnabling();
    EXPECT_FALSE(dialog.mNumberingStyleCombo->IsEnabled()) << "bullets take no style";
    dialog.mBulletTypeCombo->SetSelection(2);
    dialog.applyEnabling();
    EXPECT_TRUE(dialog.mNumberingStyleCombo->IsEnabled()) << "numbers take a style";
    dialog.mLineHeight->ChangeValue("0.3");

    // Must exist before ShowModal, which blocks until the OK press made here ends the dialog.
    testing_support::WhenShown<ParagraphOptionsDialog> drive([](ParagraphOptionsDialog& shown) {
        dialog_driving::settle(40);
        wxCommandEvent press(wxEVT_BUTTON, shown.mOkButton->GetId());
        press.SetEventObject(shown.mOkButton);
        shown.mOkButton->GetEventHandler()->ProcessEvent(press);
    });
    EXPECT_EQ(dialog.ShowModal(), ParagraphOptionsDialog::kEndOK);
    EXPECT_FALSE(info->alignment.has_value()) << "no alignment was chosen";
    EXPECT_FALSE(info->numberingStart.has_value()) << "the mixed start stays";
    EXPECT_EQ(info->lineSpacing, std::optional<int32_t>(TextRunInfo::kExact));
    ASSERT_TRUE(info->exactLineSpacing.has_value());
    // The 0.3 typed in the edit scale is stored as 0.3 * 2 = 0.6.
    EXPECT_NEAR(*info->exactLineSpacing, 0.6, 1e-12);
    // The list position is stored as the numbering: 0 for none, 1 for bullets and 2 for numbers.
    EXPECT_EQ(info->numbering, std::optional<int32_t>(2));
}

} // namespace rich_text_editing_tests
