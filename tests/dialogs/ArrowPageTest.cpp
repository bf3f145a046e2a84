// The arrow page of the object dialog (under Xvfb): fixture arrow lines of a
// plan edited with clicks and keys, OK applying only what was set and Cancel
// leaving them; the arrow defaults dialog; the arrow samples by pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/PixelRuns.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ItemSamples.h"
#include "dialogs/arrowDefaultsDlg.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// The ids are looked up together with a page index, which is 0 in all the calls below because the
// arrow page is the first sheet.
constexpr int32_t kIncludeArrow = 9500;
constexpr int32_t kTypeList = 9502;
constexpr int32_t kTypeDefault = 9503;
constexpr int32_t kTypeNoChange = 9504;
constexpr int32_t kColorButton = 9506;
constexpr int32_t kColorDefault = 9507;
constexpr int32_t kColorNoChange = 9508;
constexpr int32_t kSizeEdit = 9510;
constexpr int32_t kSizeDefault = 9511;
constexpr int32_t kBothEnds = 9515;

// Three colours that cannot be confused: red and blue mark what the lines start with, and green is
// what the chooser answers.
const rgbColor kRed(200, 0, 0);
const rgbColor kBlue(0, 0, 200);
const rgbColor kGreen(0, 160, 0);

// An arrow line whose largest arrow and default colour the test chooses.
class FixtureArrowLine : public Line {
public:
    // The line is 100 long at height y, and its arrow values are set directly, so a test knows
    // exactly what the page has to show. The lines live on the test's stack and the dialog gets
    // plain pointers to them, which is why they can still be checked after it has closed.
    FixtureArrowLine(double y, int16_t type, int16_t size, const rgbColor& colour)
        : Line(pvector(Location2(0, y), Location2(100, y)))
    {
        setHasArrows(true, nullptr);
        setArrowKind(type);
        setArrowSize(size);
        setArrowColor(byLayerColor(colour));
    }

    int16_t getMaxArrowSize() const override { return maxSize; }
    byLayerColor getDefaultArrowColor(const basePlan*) const override { return byLayerColor(defaultColour); }

    // The largest value an int16_t can hold, so a typed size is not cut unless a test lowers it.
    int16_t maxSize = 32767;
    rgbColor defaultColour = rgbColor(0, 0, 0);
};

// What the page showed when it came up.
struct Shown {
    // This differs from wxNOT_FOUND, which is -1, so a page that was never read cannot pass for
    // one with no entry selected.
    int typeEntry = -2;
    int typeEntries = 0;
    bool typeNoChangeShown = false;
    bool typeNoChangeTicked = false;
    bool colorNoChangeShown = false;
    bool includeEnabled = true;
    wxCheckBoxState include = wxCHK_UNDETERMINED;
    bool defaultsShown = false;
};

class ArrowPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
    }

    // Takes the state of the page into the page member. If the list or the check box is missing,
    // the failure is recorded and page keeps the values it had, so that no null pointer is
    // followed.
    void readPage(attributesDlg& shown)
    {
        auto* list = dynamic_cast<OwnerDrawnList*>(shown.getItemHandle(kTypeList, 0));
        auto* include = dynamic_cast<wxCheckBox*>(shown.getItemHandle(kIncludeArrow, 0));
        if (list == nullptr || include == nullptr) {
            ADD_FAILURE() << "the page's items are missing";
            return;
        }
        // The values are matched to the fields of Shown by position. Several neighbours are bools,
        // so a field added or moved there without the same change here would compile and mix up
        // the results.
        page = Shown{list->GetSelection(),
                     static_cast<int>(list->GetCount()),
                     shown.isItemVisible(kTypeNoChange, 0),
                     shown.getItemValue(kTypeNoChange, 0) == 1,
                     shown.isItemVisible(kColorNoChange, 0),
                     include->IsEnabled(),
                     include->Get3StateValue(),
                     shown.isItemVisible(kTypeDefault, 0) && shown.isItemVisible(kColorDefault, 0) &&
                         shown.isItemVisible(kSizeDefault, 0)};
    }

    // The page is read before act does anything, so page holds the opening state even when act
    // goes on to change it. The result is 1 after OK and 0 after Cancel.
    int run(attributesDlg& dialog, const std::function<void(attributesDlg&)>& act)
    {
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            readPage(shown);
            act(shown);
        });
    }

    // Builds an attributes dialog with the arrow panel for these objects and passes it to the
    // other overload. Moving the vector moves only the pointers; the objects stay with the test.
    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act)
    {
        attributesDlg dialog(std::move(objects), false, &view, nullptr, kHasArrowPanel, -1, -1);
        return run(dialog, act);
    }

    // The user opens the type list and clicks its entry.
    void pickType(attributesDlg& dialog, int entry)
    {
        // Entries count from 0 and the list begins with code 11, so entry 2 is code 13.
        dialog_driving::pickListEntry(user, dialog.getItemHandle(kTypeList, 0), entry, 25);
    }

    void pressOK(attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    Document document;
    TovelView view;
    Shown page;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // Typed sizes are read as inches while this member lives. The lines store sixteenths of an
    // inch, so "5" arrives as 80.
    dialog_driving::InchLengths mInches;
};

TEST_F(ArrowPageTest, DifferentTypesShowNoChangeAndAPickedTypeReachesBoth)
{
    FixtureArrowLine a(0, 12, 48, kRed);
    FixtureArrowLine b(10, 14, 64, kBlue);
    // This starts as true, the opposite of what is expected, so the check fails if the callback
    // never gets as far as reading it.
    bool tickedAfterPick = true;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  // Picking an entry must also take the tick off "No Change"; otherwise OK would
                  // treat the type as left alone. Entry 2 is code 13, which neither line had, so
                  // finding it on both proves that it was written.
                  pickType(dialog, 2);
                  tickedAfterPick = dialog.getItemValue(kTypeNoChange, 0) == 1;
                  clickOn(user, dialog.getItemHandle(kBothEnds, 0));
                  pressOK(dialog);
              }),
              1);
    // Codes 11 to 15, none selected while the types differ.
    EXPECT_EQ(page.typeEntries, 5);
    EXPECT_EQ(page.typeEntry, wxNOT_FOUND);
    EXPECT_TRUE(page.typeNoChangeShown);
    EXPECT_TRUE(page.typeNoChangeTicked);
    EXPECT_TRUE(page.colorNoChangeShown);
    // The page shows that both carry arrows and never changes it.
    EXPECT_FALSE(page.includeEnabled);
    EXPECT_EQ(page.include, wxCHK_CHECKED);
    EXPECT_FALSE(tickedAfterPick);
    for (const FixtureArrowLine* line : {&a, &b}) {
        EXPECT_EQ(line->getArrowKind(nullptr), 13);
        EXPECT_TRUE(line->getArrowBothEnds());
        EXPECT_TRUE(line->hasArrows());
    }
    // Colour and size differ and are kept.
    EXPECT_EQ(a.getArrowColor(nullptr).colour, kRed);
    EXPECT_EQ(b.getArrowColor(nullptr).colour, kBlue);
    EXPECT_EQ(a.getArrowSize(nullptr), 48);
    EXPECT_EQ(b.getArrowSize(nullptr), 64);
}

TEST_F(ArrowPageTest, CancelLeavesTheArrowsAsTheyWere)
{
    FixtureArrowLine a(0, 12, 48, kRed);
    FixtureArrowLine b(10, 12, 48, kRed);
    // The hook answers in place of the colour chooser, so the click on the colour button needs no
    // second window to be driven. Returning true stands for a colour that was accepted.
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = kGreen;
        return true;
    });
    // The type, the colour, the size and the arrows at both ends are all changed before Cancel, so
    // a value that was written too early would show in the loop below. Entry 4 would be code 15,
    // and "7" would be 112 sixteenths.
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  pickType(dialog, 4);
                  clickOn(user, dialog.getItemHandle(kColorButton, 0));
                  dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kSizeEdit, 0)), "7");
                  clickOn(user, dialog.getItemHandle(kBothEnds, 0));
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    // Equal values show without "No Change".
    EXPECT_EQ(page.typeEntry, 1);
    EXPECT_FALSE(page.typeNoChangeShown);
    EXPECT_FALSE(page.colorNoChangeShown);
    for (const FixtureArrowLine* line : {&a, &b}) {
        EXPECT_EQ(line->getArrowKind(nullptr), 12);
        EXPECT_EQ(line->getArrowColor(nullptr).colour, kRed);
        EXPECT_EQ(line->getArrowSize(nullptr), 48);
        EXPECT_FALSE(line->getArrowBothEnds());
    }
}

TEST_F(ArrowPageTest, AChosenColourAndATypedSizeReachEveryObject)
{
    FixtureArrowLine a(0, 12, 48, kRed);
    FixtureArrowLine b(10, 11, 64, kBlue);
    rgbColor offered;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        // The parameter carries the colour in and the choice out, so the colour offered has to be
        // saved before it is overwritten.
        offered = colour;
        colour = kGreen;
        return true;
    });
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  clickOn(user, dialog.getItemHandle(kColorButton, 0));
                  dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kSizeEdit, 0)), "5");
                  pressOK(dialog);
              }),
              1);
    // The chooser opens on the first object's colour.
    EXPECT_EQ(offered, kRed);
    for (const FixtureArrowLine* line : {&a, &b}) {
        EXPECT_EQ(line->getArrowColor(nullptr).colour, kGreen);
        // 5 inches are 5 x 16 = 80 sixteenths. The sizes differed before, 48 and 64, and both are
        // replaced because a size was typed.
        EXPECT_EQ(line->getArrowSize(nullptr), 80);
    }
    // The types differed and were left.
    EXPECT_EQ(a.getArrowKind(nullptr), 12);
    EXPECT_EQ(b.getArrowKind(nullptr), 11);
}

TEST_F(ArrowPageTest, ATypeOutsideTheListShowsTheFirst)
{
    // Code 30 lies outside the list's 11 to 15, so the page falls back to entry 0. Showing that
    // entry must not change the line, which still has code 30 after Cancel.
    FixtureArrowLine a(0, 30, 48, kRed);
    EXPECT_EQ(run({&a}, [&](attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_CANCEL)); }), 0);
    EXPECT_EQ(page.typeEntry, 0);
    EXPECT_FALSE(page.typeNoChangeShown);
    EXPECT_EQ(a.getArrowKind(nullptr), 30);
}

TEST_F(ArrowPageTest, ATypedSizeIsCutToTheWholeInchesBelowTheLargestWhenTheFocusLeaves)
{
    struct Case {
        const char* typed;
        int16_t stored;
    };
    // A largest size of 40 sixteenths (2.5 inches) allows 2 inches either way.
    for (const Case& c : {Case{"3", 32}, Case{"-3", -32}, Case{"1", 16}}) {
        SCOPED_TRACE(c.typed);
        FixtureArrowLine a(0, 12, 16, kRed);
        FixtureArrowLine b(10, 12, 16, kRed);
        // Only the first line gets the low limit and the second still allows 32767, yet both are
        // expected to store the same cut size: one line's limit holds for the whole selection.
        a.maxSize = 40;
        std::string shownAfter;
        EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                      auto* field = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kSizeEdit, 0));
                      dialog_driving::typeInto(user, field, c.typed);
                      // The cut happens when the field loses the focus. Tab moves the focus on,
                      // and the pause lets that be handled before the text is read back; without
                      // it the typed text could still be there.
                      user.Char(WXK_TAB);
                      settle(60);
                      shownAfter = field->GetValue().utf8_string();
                      pressOK(dialog);
                  }),
                  1);
        // The two sides are compared as truth values. The text still begins with what was typed
        // just in the case that is not cut, the one that stores 16. After "3" the field has to
        // begin differently, as the cut value replaces it.
        EXPECT_EQ(shownAfter.find(c.typed) == 0, c.stored == 16) << shownAfter;
        EXPECT_EQ(a.getArrowSize(nullptr), c.stored);
        EXPECT_EQ(b.getArrowSize(nullptr), c.stored);
    }
}

TEST_F(ArrowPageTest, ATickedColourDefaultGivesEachObjectItsOwnDefault)
{
    // Both lines start red, but their defaults differ, blue and green. One colour copied to the
    // whole selection would therefore fail on at least one of them.
    FixtureArrowLine a(0, 12, 48, kRed);
    FixtureArrowLine b(10, 12, 48, kRed);
    a.defaultColour = kBlue;
    b.defaultColour = kGreen;
    bool noChangeShownAfterTick = true;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  clickOn(user, dialog.getItemHandle(kColorDefault, 0));
                  // Read after the tick and before OK, because the dialog's items can be asked
                  // only while it is up.
                  noChangeShownAfterTick = dialog.getItemValue(kColorNoChange, 0) == 1;
                  pressOK(dialog);
              }),
              1);
    EXPECT_TRUE(page.defaultsShown);
    EXPECT_FALSE(noChangeShownAfterTick);
    EXPECT_EQ(a.getArrowColor(nullptr).colour, kBlue);
    EXPECT_EQ(b.getArrowColor(nullptr).colour, kGreen);
    // The other values stay.
    EXPECT_EQ(a.getArrowKind(nullptr), 12);
    EXPECT_EQ(b.getArrowSize(nullptr), 48);
}

TEST_F(ArrowPageTest, TheDefaultsDialogIsCaptionedAndOffersNoDefaultChoices)
{
    FixtureArrowLine a(0, 12, 48, kRed);
    edit controller(view);
    controller.selectObjects({&a});
    // This dialog takes its objects from the controller's selection and not from a list, so the
    // line has to be selected first. It goes through the same run() as the object dialog, since it
    // is an attributesDlg as well.
    arrowDefaultsDlg dialog(controller, nullptr);
    std::string caption;
    EXPECT_EQ(run(dialog, [&](attributesDlg& shown) {
                  caption = shown.GetTitle().utf8_string();
                  pickType(shown, 3);
                  pressOK(shown);
              }),
              1);
    EXPECT_EQ(caption, "Arrow Defaults");
    EXPECT_FALSE(page.defaultsShown);
    EXPECT_EQ(page.typeEntry, 1);
    EXPECT_EQ(a.getArrowKind(nullptr), 14);
    // Without a page to run, the defaults dialog answers no OK.
    edit empty(view);
    // Nothing is selected in this controller and no driver is waiting, so the call has to return
    // by itself without putting a dialog on screen.
    EXPECT_FALSE(runArrowDefaultsDialog(empty, nullptr));
}

// The painted runs of each row of a sample, top to bottom.
std::vector<std::vector<std::pair<int32_t, int32_t>>> rowsOf(const host::Bitmap& sample)
{
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows;
    for (int32_t y = 0; y < sample.height; ++y) {
        // The runs of row y are stored at index y, each as its first column and its length. A row
        // with nothing painted gives an empty list, which the sample test relies on to find where
        // the head ends.
        rows.push_back(testing_support::paintedRuns(sample, y));
    }
    return rows;
}

TEST(ArrowSample, AnArrowOfTheSizePointsRightAcrossTheMiddleInItsColour)
{
    const auto sample = renderArrowSample(11, 25, kRed, 60, 25);
    const auto rows = rowsOf(*sample);
    // The sample is 25 rows high, so row 12 has 12 rows above it and 12 below.
    const int32_t middle = 12;
    // The shaft runs from the left margin to the tip at the right margin.
    ASSERT_EQ(rows[middle].size(), 1u);
    // The margin is 2 pixels on either side: the run starts at column 2 and ends just before 60 -
    // 2 = 58, so the last painted column, the tip, is 57.
    EXPECT_EQ(rows[middle][0].first, 2);
    EXPECT_EQ(rows[middle][0].first + rows[middle][0].second, 58);
    // The head opens backwards from the tip, alike above and below, and
    // reaches about size x sin(15 degrees) = 6.5 pixels from the shaft.
    int32_t reach = 0;
    // Rows at the same distance above and below the shaft must have equal runs. reach ends as the
    // largest distance with any paint in it. k stops at 11, so the outermost rows, 0 and 24, are
    // not compared.
    for (int32_t k = 1; k < middle; ++k) {
        EXPECT_EQ(rows[middle - k], rows[middle + k]) << k;
        if (!rows[middle - k].empty()) {
            reach = k;
            // Every head pixel lies within the head's length of the tip.
            EXPECT_GE(rows[middle - k].front().first, 57 - 25);
        }
    }
    // 25 x sin(15 degrees) is about 6.5, and the bounds leave room for the rounding to whole
    // pixels.
    EXPECT_GE(reach, 5);
    EXPECT_LE(reach, 7);
    // Only the colour is painted.
    for (const uint32_t pixel : sample->pixels) {
        // White is the ground, and 0xC80000 is kRed with its 200 written as hex C8. Any blended
        // shade along the edges of the arrow would fail here.
        EXPECT_TRUE(pixel == 0x00FFFFFFu || pixel == 0x00C80000u) << std::hex << pixel;
    }
    // A smaller size gives a smaller head.
    const auto small = rowsOf(*renderArrowSample(11, 10, kRed, 60, 25));
    EXPECT_TRUE(small[middle - 4].empty());
    EXPECT_FALSE(small[middle - 2].empty());
}

} // namespace
