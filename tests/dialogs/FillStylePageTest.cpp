// The fill style page of the object dialog (under Xvfb): fixture polylines
// with differing fills edited on the page, OK applying only what was set and
// keeping each object's own values where the page shows "No Change".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "dialogs/ItemSamples.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "host/DrawDevice.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sprinklerObject.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// Ids by which the tests reach the page's controls. They have to agree with the page's own, and
// the list's id also serves as the id of the event that choose sends.
constexpr int32_t kPatternList = 9402;
constexpr int32_t kSpacingEdit = 9404;
constexpr int32_t kAngleEdit = 9406;
constexpr int32_t kTransparentBox = 9409;
constexpr int32_t kFillColorButton = 9410;
constexpr int32_t kFillColorLabel = 9411;

// A polyline whose fill may be left to the plan's default.
class DefaultablePolyLine : public polyLine {
public:
    // One selected object that answers true is enough for the page to list "Use Default"; OK then
    // writes it only to the objects that answer true.
    bool canUseDefaultFill() const override { return true; }
};

// Spacing is in sixteenths of an inch, so 16 is one inch. Flags and the fourth value have defaults
// so that a test can make two fills differ in exactly these, and a test about colour replaces the
// one set here.
fillStyle makeFill(int16_t pattern, int16_t spacing, int16_t angle, uint8_t flags = 0, int16_t fourth = 1)
{
    fillStyle fill;
    fill.setPattern(pattern);
    fill.setSpacing(spacing);
    fill.setAngle(angle);
    fill.setFlags(flags);
    fill.setFourth(fourth);
    fill.setColor(byLayerColor(rgbColor(10, 20, 30)));
    return fill;
}

// The run method shows a dialog with the fill style panel over the given objects, records the
// pattern list and then hands over to the test's callback. Both entries and selected therefore
// describe the page as it opened, not as the callback left it.
class FillStylePageTest : public testing::Test {
protected:
    // The dialogs are built later, in run, so the toolkit is ready by then. A derived fixture that
    // overrides this has to call it first.
    void SetUp() override { testing_support::ensureGui(); }

    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act, TovelView* view = nullptr)
    {
        attributesDlg dialog(std::move(objects), false, view, nullptr, kHasFillStylePanel, -1, -1);
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(kPatternList, 0));
            if (list == nullptr) {
                // The dialog is dismissed by hand before returning, because the callback that
                // would have closed it is skipped. A fatal assertion would return without doing so
                // and leave the dialog open.
                ADD_FAILURE() << "no pattern list";
                shown.dismissDialog(0);
                return;
            }
            // A test may call run several times in a loop; without this the entries of earlier
            // dialogs would pile up.
            entries.clear();
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                entries.push_back(list->GetString(i).utf8_string());
            }
            selected = list->GetStringSelection().utf8_string();
            act(shown);
        });
    }

    // The user picks an entry of the pattern list; the list tells the page as
    // the toolkit does.
    static void choose(attributesDlg& dialog, const std::string& text)
    {
        auto* list = dynamic_cast<wxChoice*>(dialog.getItemHandle(kPatternList, 0));
        const int entry = list->FindString(wxString::FromUTF8(text));
        // On failure this leaves choose alone: the caller's callback goes on and still closes the
        // dialog.
        ASSERT_NE(entry, wxNOT_FOUND) << text;
        list->SetSelection(entry);
        // Setting the selection from code raises no event in wxWidgets. The event is therefore
        // built by hand and sent to the list, from which it travels up to its parents; otherwise
        // the page would not learn of the new pattern and its other controls would stay as they
        // were.
        wxCommandEvent picked(wxEVT_CHOICE, kPatternList);
        picked.SetEventObject(list);
        picked.SetInt(entry);
        list->ProcessWindowEvent(picked);
        settle(30);
    }

    void typeInto(attributesDlg& dialog, int32_t itemId, const std::string& text)
    {
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(itemId, 0)), text);
    }

    void pressOK(attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    std::vector<std::string> entries;
    std::string selected;
    wxUIActionSimulator user;
    // The dialogs have to appear for real, as run and its callbacks work on live controls.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

// The position of a text is the pattern index stored in a fill: "Solid" is 1, "Horiz. Hatch" 2 and
// "Cross Hatch" 6. The order therefore matters to every test that compares an index with a name.
const std::vector<std::string> kPatterns = {"None (Transparent)", "Solid",        "Horiz. Hatch",
                                            "Vert. Hatch",        "Angle Hatch",  "Angle2 Hatch",
                                            "Cross Hatch",        "Angle Cross Hatch"};

// Taken by value because it is extended in place. With {"No Change"} it gives nine entries, so
// each pattern then stands one place further down the list than its index.
std::vector<std::string> withFirst(std::vector<std::string> first)
{
    first.insert(first.end(), kPatterns.begin(), kPatterns.end());
    return first;
}

TEST_F(FillStylePageTest, DifferingPatternsShowNoChangeAndOKKeepsEachObjectsFill)
{
    polyLine a;
    polyLine b;
    // The fills differ in pattern, spacing, flags and fourth value and share only the angle, so
    // writing one object's value to both would show in the comparisons.
    a.setFill(makeFill(2, 16, 45, fillStyle::kBackgroundColor, 7));
    b.setFill(makeFill(6, 32, 45));
    // Copies made before the dialog opens, since the objects themselves are what OK could change.
    const fillStyle aBefore = a.getFill();
    const fillStyle bBefore = b.getFill();
    bool spacingEnabled = true;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  // Without a pattern the hatch values are not offered.
                  spacingEnabled = dialog.isItemEnabled(kSpacingEdit, 0);
                  pressOK(dialog);
              }),
              1);
    EXPECT_EQ(entries, withFirst({"No Change"}));
    EXPECT_EQ(selected, "No Change");
    EXPECT_FALSE(spacingEnabled);
    // Pattern and spacing differ and are kept; neither the background flag
    // nor the fourth value is written.
    EXPECT_EQ(a.getFill(), aBefore);
    EXPECT_EQ(b.getFill(), bBefore);
}

TEST_F(FillStylePageTest, APickedPatternReachesBothAndCancelLeavesThem)
{
    // The same steps end once in OK and once in Cancel. The objects are made anew in each pass, so
    // the second does not start from the first one's edits.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        polyLine a;
        polyLine b;
        a.setFill(makeFill(2, 16, 0, fillStyle::kBackgroundColor, 7));
        b.setFill(makeFill(2, 16, 0));
        run({&a, &b}, [&](attributesDlg& dialog) {
            choose(dialog, "Cross Hatch");
            // Typed in inches and stored in sixteenths: 3 becomes 3 * 16 = 48.
            typeInto(dialog, kSpacingEdit, "3");
            clickOn(user, dialog.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        // Both objects have pattern 2 and neither takes the default, so the list holds just the
        // fixed entries and opens on the shared one.
        EXPECT_EQ(entries, kPatterns);
        EXPECT_EQ(selected, "Horiz. Hatch");
        for (const polyLine* line : {&a, &b}) {
            EXPECT_EQ(line->getFill().getPattern(), ok ? 6 : 2);
            EXPECT_EQ(line->getFill().getSpacing(), ok ? 48 : 16);
        }
        // Only the first object began with the background flag and a fourth value of 7. Both
        // survive even an OK that writes a new pattern and spacing.
        EXPECT_EQ(a.getFill().getFlags(), fillStyle::kBackgroundColor);
        EXPECT_EQ(a.getFill().getFourth(), 7);
    }
}

TEST_F(FillStylePageTest, UseDefaultReachesOnlyTheObjectsThatCanTakeIt)
{
    DefaultablePolyLine a;
    polyLine b;
    a.setFill(makeFill(3, 16, 0));
    b.setFill(makeFill(3, 16, 0));
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  choose(dialog, "Use Default");
                  pressOK(dialog);
              }),
              1);
    // The patterns agree, so the extra first entry is "Use Default" and not "No Change"; it is
    // offered although only one of the two objects can take it.
    EXPECT_EQ(entries, withFirst({"Use Default"}));
    EXPECT_EQ(selected, "Vert. Hatch");
    // The plan's default is stored as index -1. The plain polyline cannot take it and keeps 3,
    // although the page applied the same choice to both.
    EXPECT_EQ(a.getFill().getPattern(), -1);
    EXPECT_EQ(b.getFill().getPattern(), 3);
}

TEST_F(FillStylePageTest, AnIndexBeyondTheListSelectsTheFirstEntry)
{
    struct Case {
        int16_t pattern;
        std::string selected;
    };
    // The list has indices 0 to 7, so 8 is the first one past its end and 20 lies well beyond.
    // Both open on the first entry, and OK then stores that entry's index, 0, in the object. An
    // index of -1 is not treated as out of range: it shows "Use Default" and is still -1 after OK,
    // even on a plain polyline.
    for (const Case& c : {Case{8, "None (Transparent)"}, Case{20, "None (Transparent)"}, Case{-1, "Use Default"}}) {
        SCOPED_TRACE(c.pattern);
        polyLine a;
        a.setFill(makeFill(c.pattern, 16, 0));
        run({&a}, [&](attributesDlg& dialog) { pressOK(dialog); });
        EXPECT_EQ(selected, c.selected);
        // OK on an unchanged page keeps the object's own index.
        EXPECT_EQ(a.getFill().getPattern(), c.selected == "None (Transparent)" ? 0 : c.pattern);
    }
}

TEST_F(FillStylePageTest, SolidClearsTransparentAndEnablesOnlyTheColourButton)
{
    polyLine a;
    // This flag is what ticks the transparent box, so the test starts ticked and can see "Solid"
    // untick it.
    a.setFill(makeFill(2, 16, 0, fillStyle::kFlag0));
    // The dialog is a local of run and is gone when run returns, so the states of its controls are
    // copied out while it is open.
    struct State {
        bool transparentTicked;
        bool transparentEnabled;
        bool colourEnabled;
        bool colourLabelEnabled;
        bool spacingEnabled;
    };
    // Every member starts false, so the checks that expect true in it also prove that the callback
    // ran.
    State before{};
    State after{};
    const auto read = [](attributesDlg& dialog) {
        return State{dialog.isItemChecked(kTransparentBox, 0), dialog.isItemEnabled(kTransparentBox, 0),
                     dialog.isItemEnabled(kFillColorButton, 0), dialog.isItemEnabled(kFillColorLabel, 0),
                     dialog.isItemEnabled(kSpacingEdit, 0)};
    };
    EXPECT_EQ(run({&a}, [&](attributesDlg& dialog) {
                  before = read(dialog);
                  choose(dialog, "Solid");
                  after = read(dialog);
                  pressOK(dialog);
              }),
              1);
    EXPECT_TRUE(before.transparentTicked);
    EXPECT_TRUE(before.transparentEnabled && before.colourEnabled && before.colourLabelEnabled && before.spacingEnabled);
    EXPECT_FALSE(after.transparentTicked);
    EXPECT_FALSE(after.transparentEnabled);
    EXPECT_TRUE(after.colourEnabled);
    EXPECT_FALSE(after.colourLabelEnabled);
    EXPECT_FALSE(after.spacingEnabled);
    EXPECT_EQ(a.getFill().getPattern(), 1);
    // The user never touched the box: picking "Solid" alone clears the flag in the object on OK.
    EXPECT_EQ(a.getFill().getFlags() & fillStyle::kFlag0, 0);
}

TEST_F(FillStylePageTest, TheHiddenAngleIsWrittenBackUnchanged)
{
    polyLine a;
    polyLine b;
    // Only the angles differ. Writing a single angle to both objects would make 30 and 60 equal,
    // which the checks below would catch.
    a.setFill(makeFill(4, 16, 30));
    b.setFill(makeFill(4, 16, 60));
    bool angleShown = true;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  angleShown = dialog.isItemVisible(kAngleEdit, 0);
                  // A real edit, 2 inches stored as 32, shows that OK did write to the fills;
                  // without it the angles might be unchanged merely because nothing was applied.
                  typeInto(dialog, kSpacingEdit, "2");
                  pressOK(dialog);
              }),
              1);
    EXPECT_FALSE(angleShown);
    EXPECT_EQ(a.getFill().getAngle(), 30);
    EXPECT_EQ(b.getFill().getAngle(), 60);
    EXPECT_EQ(a.getFill().getSpacing(), 32);
}

TEST_F(FillStylePageTest, AChosenFillColourReachesBothAndACancelledChoiceKeepsEach)
{
    const rgbColor green(0, 160, 0);
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        polyLine a;
        polyLine b;
        a.setFill(makeFill(1, 16, 0));
        fillStyle other = makeFill(1, 16, 0);
        // The second argument makes the colour follow the layer. The two objects thus differ in
        // colour and in that flag, and a cancelled choice has to keep both differences.
        other.setColor(byLayerColor(rgbColor(50, 60, 70), true));
        b.setFill(other);
        // Takes the place of the colour chooser. It writes green in both passes, so only the
        // returned false tells the page to ignore the colour in the cancelled one.
        HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
            colour = green;
            return chosen;
        });
        EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                      clickOn(user, dialog.getItemHandle(kFillColorButton, 0));
                      pressOK(dialog);
                  }),
                  1);
        if (chosen) {
            for (const polyLine* line : {&a, &b}) {
                // The chosen colour replaces the whole stored value, so the second object no
                // longer follows its layer either.
                EXPECT_EQ(line->getFill().getStoredColor(), byLayerColor(green));
            }
        } else {
            EXPECT_EQ(a.getFill().getStoredColor(), byLayerColor(rgbColor(10, 20, 30)));
            EXPECT_EQ(b.getFill().getStoredColor(), byLayerColor(rgbColor(50, 60, 70), true));
        }
    }
}

// A plan whose patterns the samples draw with.
class FillSampleTest : public FillStylePageTest {
protected:
    void SetUp() override
    {
        // The base fixture brings up the toolkit, which has to happen before the samples are
        // shown. The document receives its plan information before the view is given the document.
        FillStylePageTest::SetUp();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
    }

    // Declared ahead of the view, so it is destroyed after it and the view never outlives the
    // document it was given.
    Document document;
    TovelView view;
};

constexpr uint32_t kWhite = 0x00FFFFFF;

// The rows and the columns of a picture that are wholly the colour, and
// whether every other pixel is white.
struct Lines {
    std::vector<int> rows;
    std::vector<int> columns;
    bool onlyTheColour = true;
};

// Any callable that takes x and y will do for the pixels. The pass over the rows already visits
// every pixel, so it alone checks for stray colours. A solid area yields every row and every
// column, which is why callers test the spacing of the lines as well.
template <class Pixels>
Lines linesOf(const Pixels& at, int width, int height, uint32_t colour)
{
    Lines lines;
    for (int y = 0; y < height; ++y) {
        bool full = true;
        for (int x = 0; x < width; ++x) {
            full = full && at(x, y) == colour;
            lines.onlyTheColour = lines.onlyTheColour && (at(x, y) == colour || at(x, y) == kWhite);
        }
        if (full) {
            lines.rows.push_back(y);
        }
    }
    for (int x = 0; x < width; ++x) {
        bool full = true;
        for (int y = 0; y < height; ++y) {
            full = full && at(x, y) == colour;
        }
        if (full) {
            lines.columns.push_back(x);
        }
    }
    return lines;
}

// Whether the lines stand the step apart, from within one step of the edge.
bool evenlySpaced(const std::vector<int>& lines, int step, int extent)
{
    // No lines at all counts as a failure, so a blank sample cannot pass for a hatch. The first
    // line may lie anywhere from 0 to step - 1.
    if (lines.empty() || lines.front() >= step) {
        return false;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] - lines[i - 1] != step) {
            return false;
        }
    }
    // Catches lines missing at the far end. With an extent of 60 and a step of 20, a last line at
    // 45 leaves 14 pixels and passes, while one at 25 leaves 34 and fails.
    return extent - 1 - lines.back() < step;
}

// A picture seen inside a margin: the swatch's own frame (and the theme's,
// which rounds the window's corners) left out.
struct Inside {
    template <class Picture>
    Inside(const Picture& picture, int margin)
        : at([&picture, margin](int x, int y) { return picture.at(x + margin, y + margin); }),
          width(picture.width - 2 * margin), height(picture.height - 2 * margin)
    {
    }

    // Reads through a reference to the picture, which has to outlive this object. Position (0, 0)
    // here is (margin, margin) in the picture; a 90 by 60 picture with a margin of 1 leaves 88 by
    // 58.
    std::function<uint32_t(int, int)> at;
    int width;
    int height;

    Lines lines(uint32_t colour) const { return linesOf(at, width, height, colour); }
    bool all(uint32_t colour) const
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != colour) {
                    return false;
                }
            }
        }
        // The loops find nothing wrong in an empty area, so a picture no larger than its two
        // margins is refused here.
        return width > 0 && height > 0;
    }
    // Pixel pairs of the colour that step up to the right ("/") and down to
    // the right ("\").
    std::pair<int, int> diagonalSteps(uint32_t colour) const
    {
        int rising = 0;
        int falling = 0;
        // The first and last rows and the last column are left out as starting points, so that
        // both neighbours to the right, one row up and one row down, lie inside the picture. As y
        // grows downwards, y - 1 is the rising step.
        for (int y = 1; y + 1 < height; ++y) {
            for (int x = 0; x + 1 < width; ++x) {
                if (at(x, y) == colour) {
                    rising += at(x + 1, y - 1) == colour ? 1 : 0;
                    falling += at(x + 1, y + 1) == colour ? 1 : 0;
                }
            }
        }
        return {rising, falling};
    }
};

// Gives a bitmap the at, width and height that Inside asks of a picture. Pixels lie row by row, so
// (5, 2) in a bitmap 90 wide is element 185. Only a reference is kept, so the bitmap must stay
// alive.
struct BitmapPixels {
    explicit BitmapPixels(const host::Bitmap& bitmap) : bitmap(bitmap), width(bitmap.width), height(bitmap.height) {}
    uint32_t at(int x, int y) const { return bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)]; }
    const host::Bitmap& bitmap;
    int width;
    int height;
};

// The colour rgbColor(0, 0, 200) as a pixel holds it: 200 is 0xC8, in the lowest byte.
constexpr uint32_t kSampleBlue = 0x0000C8;
// The theme's frame of the sample window and the swatch's one-pixel border.
constexpr int kSampleMargin = 4;

// What the sample window shows on the screen, once it has painted.
testing_support::Picture sampleOnScreen(attributesDlg& dialog)
{
    wxWindow* sample = dialog.getItemHandle(9401, 0);
    // Paints at once whatever is waiting to be redrawn, and the pause lets it reach the screen. A
    // picture taken without them could still show the previous sample.
    sample->Update();
    settle(60);
    return testing_support::screenOf(*sample);
}

TEST_F(FillSampleTest, TheSampleFollowsThePatternAndSpacingTheUserSets)
{
    polyLine a;
    // A horizontal hatch 4 inches apart: the swatch draws 40 pixels an inch
    // of the pattern size in sixteenths, so 10 pixels apart.
    fillStyle fill = makeFill(2, 64, 0);
    fill.setColor(byLayerColor(rgbColor(0, 0, 200)));
    a.setFill(fill);
    // The checks go by position: 0 is the page as opened, 1 after the new spacing, 2 to 5 after
    // each Down key, 6 after Home and 7 after one more Down.
    std::vector<testing_support::Picture> shown;
    EXPECT_EQ(run(
                  {&a},
                  [&](attributesDlg& dialog) {
                      shown.push_back(sampleOnScreen(dialog));
                      // 8 inches typed; Shift+Tab leaves the field for the
                      // pattern list, whose entries the arrow keys step through.
                      typeInto(dialog, kSpacingEdit, "8");
                      wxWindow* list = dialog.getItemHandle(kPatternList, 0);
                      user.Char(WXK_TAB, wxMOD_SHIFT);
                      // Arrow keys go to whichever window has the focus, so the list must have it
                      // before they are sent. The wait also makes the next picture one taken after
                      // the spacing field was left.
                      testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == list; }, 2000);
                      shown.push_back(sampleOnScreen(dialog));
                      // From index 2 the four steps reach 3, 4, 5 and 6, that is "Vert. Hatch",
                      // both angle hatches and "Cross Hatch".
                      for (int step = 0; step < 4; ++step) {
                          user.Char(WXK_DOWN);
                          settle(60);
                          shown.push_back(sampleOnScreen(dialog));
                      }
                      user.Char(WXK_HOME);
                      settle(60);
                      shown.push_back(sampleOnScreen(dialog));
                      user.Char(WXK_DOWN);
                      settle(60);
                      shown.push_back(sampleOnScreen(dialog));
                      clickOn(user, dialog.FindWindow(wxID_CANCEL));
                  },
                  &view),
              0);
    // Fatal, since the checks below read pictures up to index 7.
    ASSERT_EQ(shown.size(), 8u);
    ASSERT_GT(shown[0].width, 40);
    // The result refers to a picture inside the vector, so the vector must not grow from here on.
    const auto inside = [&](size_t index) { return Inside(shown[index], kSampleMargin); };
    {
        SCOPED_TRACE("Horiz. Hatch at 4 inches, then 8");
        // The spacing over 16, times 40 pixels: 4 inches give 10 and 8 inches give 20.
        for (const auto& [index, step] : {std::pair{size_t(0), 10}, std::pair{size_t(1), 20}}) {
            const Lines found = inside(index).lines(kSampleBlue);
            EXPECT_TRUE(found.onlyTheColour);
            EXPECT_TRUE(evenlySpaced(found.rows, step, inside(index).height)) << step;
            EXPECT_TRUE(found.columns.empty());
        }
    }
    {
        SCOPED_TRACE("Vert. Hatch");
        // The 8 inches typed earlier stay in force as the pattern changes, so the step is still
        // 20, now between columns.
        const Lines found = inside(2).lines(kSampleBlue);
        EXPECT_TRUE(found.rows.empty());
        EXPECT_TRUE(evenlySpaced(found.columns, 20, inside(2).width));
    }
    {
        // The swatch's y axis points down: "Angle Hatch" rises to the right
        // as it does in a plan, "Angle2 Hatch" falls.
        SCOPED_TRACE("Angle Hatch and Angle2 Hatch");
        const auto [rising, falling] = inside(3).diagonalSteps(kSampleBlue);
        // The number of steps depends on the size of the swatch, so a floor is enough here, while
        // a single step in the other direction would mean a wrong slope.
        EXPECT_GT(rising, 100);
        EXPECT_EQ(falling, 0);
        const auto [rising2, falling2] = inside(4).diagonalSteps(kSampleBlue);
        EXPECT_EQ(rising2, 0);
        EXPECT_GT(falling2, 100);
    }
    {
        SCOPED_TRACE("Cross Hatch");
        // Where lines cross they share one colour, so each row and column of the hatch still
        // counts as full.
        const Lines found = inside(5).lines(kSampleBlue);
        EXPECT_TRUE(found.onlyTheColour);
        EXPECT_TRUE(evenlySpaced(found.rows, 20, inside(5).height));
        EXPECT_TRUE(evenlySpaced(found.columns, 20, inside(5).width));
    }
    EXPECT_TRUE(inside(6).all(kWhite)) << "None (Transparent)";
    EXPECT_TRUE(inside(7).all(kSampleBlue)) << "Solid";
}

TEST_F(FillSampleTest, NoChangeShowsWhiteAndAChosenColourRepaintsTheSample)
{
    {
        SCOPED_TRACE("two patterns");
        polyLine a;
        polyLine b;
        // Each of these patterns would draw lines by itself, so a wholly white sample shows that
        // neither object's fill was picked for it.
        a.setFill(makeFill(2, 64, 0));
        b.setFill(makeFill(6, 64, 0));
        testing_support::Picture noChange;
        EXPECT_EQ(run(
                      {&a, &b},
                      [&](attributesDlg& dialog) {
                          noChange = sampleOnScreen(dialog);
                          clickOn(user, dialog.FindWindow(wxID_CANCEL));
                      },
                      &view),
                  0);
        EXPECT_EQ(selected, "No Change");
        ASSERT_GT(noChange.width, 40);
        EXPECT_TRUE(Inside(noChange, kSampleMargin).all(kWhite));
    }
    {
        SCOPED_TRACE("solid recoloured");
        polyLine a;
        fillStyle fill = makeFill(1, 64, 0);
        fill.setColor(byLayerColor(rgbColor(0, 0, 200)));
        a.setFill(fill);
        HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
            colour = rgbColor(0, 160, 0);
            return true;
        });
        testing_support::Picture before;
        testing_support::Picture after;
        EXPECT_EQ(run(
                      {&a},
                      [&](attributesDlg& dialog) {
                          // One picture on either side of the choice, both with the dialog open:
                          // the sample has to repaint by itself, without OK.
                          before = sampleOnScreen(dialog);
                          clickOn(user, dialog.getItemHandle(kFillColorButton, 0));
                          after = sampleOnScreen(dialog);
                          clickOn(user, dialog.FindWindow(wxID_CANCEL));
                      },
                      &view),
                  0);
        ASSERT_GT(before.width, 40);
        EXPECT_TRUE(Inside(before, kSampleMargin).all(kSampleBlue));
        // Green 160 is 0xA0, in the middle byte of the pixel.
        EXPECT_TRUE(Inside(after, kSampleMargin).all(0x00A000));
    }
}

TEST_F(FillSampleTest, TheSwatchOfEachIndexOfThePage)
{
    struct Case {
        int32_t pattern;
        // The steps follow from it: 12 / 16 * 40 = 30 and 6 / 16 * 40 = 15, while 0.5 is raised to
        // 2 and gives 5.
        double spacing;
        int rowStep;    // 0: no full rows
        int columnStep; // 0: no full columns
    };
    // 40 pixels an inch of the size in sixteenths; sizes below 2 draw at 2.
    for (const Case& c : {Case{6, 8.0, 20, 20}, Case{6, 12.0, 30, 30}, Case{2, 8.0, 20, 0}, Case{3, 6.0, 0, 15},
                          Case{2, 0.5, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pattern << " at " << c.spacing);
        const auto sample = renderFillSample(&view, c.pattern, rgbColor(0, 0, 200), c.spacing, 0, 90, 60);
        const BitmapPixels pixels(*sample);
        // Drawn straight into a bitmap, so there is no window frame to skip and one pixel for the
        // swatch's border is enough.
        const Inside inside(pixels, 1);
        const Lines lines = inside.lines(kSampleBlue);
        EXPECT_TRUE(lines.onlyTheColour);
        // A step of 0 needs a check of its own, because evenlySpaced fails on an empty list.
        EXPECT_EQ(c.rowStep == 0 ? lines.rows.empty() : evenlySpaced(lines.rows, c.rowStep, inside.height), true);
        EXPECT_EQ(c.columnStep == 0 ? lines.columns.empty() : evenlySpaced(lines.columns, c.columnStep, inside.width),
                  true);
    }
    // "Solid" fills it; "None", "No Change" and "Use Default" show white.
    const auto solid = renderFillSample(nullptr, 1, rgbColor(0, 0, 200), 8.0, 0, 30, 20);
    // This one was drawn with a null view, so a solid fill does not need one.
    const BitmapPixels solidPixels(*solid);
    EXPECT_TRUE(Inside(solidPixels, 1).all(kSampleBlue));
    // Blue is passed in each time, so white proves that the colour is left unused for these
    // indices.
    for (const int32_t white : {0, -1, 65535}) {
        const auto sample = renderFillSample(&view, white, rgbColor(0, 0, 200), 8.0, 0, 30, 20);
        const BitmapPixels pixels(*sample);
        EXPECT_TRUE(Inside(pixels, 1).all(kWhite)) << white;
    }
}

TEST_F(FillSampleTest, ALayerChangeRecoloursOnlyAFillThatFollowsItsLayer)
{
    polyLine a;
    const auto own = view.getLayerSpecConst(a.getEffectiveLayerId());
    ASSERT_NE(own, nullptr);
    // Another layer of another colour.
    LayerID other = -1;
    // Stops at the first layer whose colour differs from the object's own. If none is found, the
    // id stays -1 and the test ends below, since a layer of the same colour could not reveal a
    // repaint.
    for (int32_t id = 0; id <= 32 && other == -1; ++id) {
        const auto spec = view.getLayerSpecConst(id);
        if (spec != nullptr && spec->getColor() != own->getColor()) {
            other = id;
        }
    }
    ASSERT_NE(other.value(), -1);
    const rgbColor otherColour = view.getLayerSpecConst(other)->getColor();
    for (const bool byLayer : {true, false}) {
        SCOPED_TRACE(byLayer ? "by layer" : "own colour");
        fillStyle fill = makeFill(1, 16, 0);
        // The stored colour is the same in both passes and only the flag changes. The button shows
        // the layer's colour when the flag is set and the stored one otherwise.
        fill.setColor(byLayerColor(rgbColor(10, 20, 30), byLayer));
        a.setFill(fill);
        rgbColor shown;
        rgbColor afterChange;
        EXPECT_EQ(run(
                      {&a},
                      [&](attributesDlg& dialog) {
                          auto* button = dynamic_cast<ColorSampleButton*>(dialog.getItemHandle(kFillColorButton, 0));
                          shown = button->getColor();
                          // Called directly to tell the page of the new layer. The button is read
                          // before and after it in the same open dialog, and Cancel then leaves
                          // the object alone.
                          dialog.layerChanged(other);
                          afterChange = button->getColor();
                          clickOn(user, dialog.FindWindow(wxID_CANCEL));
                      },
                      &view),
                  0);
        EXPECT_EQ(shown, byLayer ? own->getColor() : rgbColor(10, 20, 30));
        EXPECT_EQ(afterChange, byLayer ? otherColour : rgbColor(10, 20, 30));
    }
}

} // namespace

// A placed sprinkler head's fill is its head's, and the page edits it; a
// placed fixture has no fill of its own, so the page leaves it alone.
TEST_F(FillStylePageTest, APlacedSymbolsFillIsItsSprinklerHeadsOnly)
{
    sprinklerObject head(nullptr);
    head.setFill(makeFill(2, 16, 0));
    SymbolObject sprinkler(head, nullptr);
    baseSymbol chair(nullptr);
    SymbolObject fixture(chair, nullptr);
    // Set on the placed object itself, with the same values as the others, so any edit that
    // reached it would show as a change from 2.
    fixture.setFill(makeFill(2, 16, 0));
    polyLine line;
    line.setFill(makeFill(2, 16, 0));
    run({&sprinkler, &fixture, &line}, [&](attributesDlg& dialog) {
        choose(dialog, "Cross Hatch");
        pressOK(dialog);
    });
    // The edit is looked for in the symbol that the placed object links to, as that is the fill
    // the page works on; the cast also confirms that it is still a sprinkler head.
    const auto* edited = dynamic_cast<const sprinklerObject*>(sprinkler.getLinkedSymbol());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->getFill().getPattern(), 6);
    EXPECT_EQ(line.getFill().getPattern(), 6);
    EXPECT_EQ(fixture.getFill().getPattern(), 2) << "a fixture's box keeps its fill";
}
