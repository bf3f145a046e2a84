// The line style page of the object dialog (under Xvfb): two fixture lines
// edited with clicks on the colour button and the style list, OK giving both
// the page's values, Cancel leaving them, and the list's samples by pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/OutlineInterface.h"
#include "common/PixelRuns.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyleList.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "host/DrawDevice.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kLineStylePageColorButton = 9307;
constexpr int32_t kStyleList = 9301;
constexpr int32_t kGroup = 9331;
constexpr int32_t kOutline = 9324;

const rgbColor kLineStylePageRed(200, 0, 0);
const rgbColor kLineStylePageBlue(0, 0, 200);
const rgbColor kLineStylePageGreen(0, 160, 0);

// A line whose outline option applies, as images have it.
class OutlinedLine : public Line, public OutlineInterface {
public:
    using Line::Line;
    bool isImage() const override { return true; }
    bool showsOutline() const override { return shown; }
    void setShowsOutline(bool on) override { shown = on; }
    bool shown = false;
};

// What the page shows when it comes up.
struct LineStylePageShown {
    int style = -2;
    int entries = -1;
    rgbColor colour;
    bool groupShown = false;
    bool outlineShown = false;
    wxCheckBoxState outline = wxCHK_UNCHECKED;
};

class LineStylePageTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
    }

    static void style(CADObject& object, int16_t lineStyle, const rgbColor& colour, bool byLayer = false)
    {
        object.setLineStyle(lineStyle);
        object.setByLayerColor(byLayerColor(colour, byLayer));
    }

    // Runs the dialog over the objects: reads the page, lets the user act,
    // and answers the dialog's result.
    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act)
    {
        attributesDlg dialog(std::move(objects), false, &view, nullptr, kHasLineStylePanel, -1, -1);
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            auto* list = dynamic_cast<OwnerDrawnList*>(shown.getItemHandle(kStyleList, 0));
            auto* button = dynamic_cast<ColorSampleButton*>(shown.getItemHandle(kLineStylePageColorButton, 0));
            auto* box = dynamic_cast<wxCheckBox*>(shown.getItemHandle(kOutline, 0));
            if (list == nullptr || button == nullptr || box == nullptr) {
                ADD_FAILURE() << "the page's items are missing";
                shown.dismissDialog(0);
                return;
            }
            page = LineStylePageShown{list->GetSelection(),  static_cast<int>(list->GetCount()), button->getColor(),
                         shown.isItemVisible(kGroup, 0), box->IsShown(), box->Get3StateValue()};
            act(shown);
        });
    }

    void pressOK(attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    // The user opens the style list and clicks its entry.
    void pickStyle(attributesDlg& dialog, int entry)
    {
        dialog_driving::pickListEntry(user, dialog.getItemHandle(kStyleList, 0), entry, 20);
    }

    Document document;
    TovelView view;
    LineStylePageShown page;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(LineStylePageTest, TwoLinesShowTheFirstsStyleAndColourAndOKGivesBothThePicked)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    Line b(pvector(Location2(0, 5), Location2(10, 5)));
    style(a, 1, kLineStylePageRed);
    style(b, 0, kLineStylePageBlue);
    LayerID layerA;
    LayerID layerB;
    a.getLayerId(layerA);
    b.getLayerId(layerB);
    int asked = 0;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        ++asked;
        EXPECT_EQ(colour, kLineStylePageRed);
        colour = kLineStylePageGreen;
        return true;
    });
    rgbColor buttonAfter;
    const int result = run({&a, &b}, [&](attributesDlg& dialog) {
        clickOn(user, dialog.getItemHandle(kLineStylePageColorButton, 0));
        buttonAfter = dynamic_cast<ColorSampleButton*>(dialog.getItemHandle(kLineStylePageColorButton, 0))->getColor();
        pickStyle(dialog, 2);
        pressOK(dialog);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(page.style, 1);
    EXPECT_EQ(page.colour, kLineStylePageRed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(buttonAfter, kLineStylePageGreen);
    for (const Line* line : {&a, &b}) {
        EXPECT_EQ(line->getLineStyle(), 2);
        EXPECT_EQ(line->getColor(), kLineStylePageGreen);
        EXPECT_FALSE(line->isColorByLayer());
    }
    LayerID after;
    a.getLayerId(after);
    EXPECT_EQ(after, layerA);
    b.getLayerId(after);
    EXPECT_EQ(after, layerB);
}

TEST_F(LineStylePageTest, CancelAndACancelledColourChangeNothing)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    Line b(pvector(Location2(0, 5), Location2(10, 5)));
    style(a, 1, kLineStylePageRed);
    style(b, 0, kLineStylePageBlue);
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = kLineStylePageGreen;
        return false;
    });
    rgbColor buttonAfter;
    const int result = run({&a, &b}, [&](attributesDlg& dialog) {
        clickOn(user, dialog.getItemHandle(kLineStylePageColorButton, 0));
        buttonAfter = dynamic_cast<ColorSampleButton*>(dialog.getItemHandle(kLineStylePageColorButton, 0))->getColor();
        pickStyle(dialog, 2);
        clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(buttonAfter, kLineStylePageRed);
    EXPECT_EQ(a.getLineStyle(), 1);
    EXPECT_EQ(a.getColor(), kLineStylePageRed);
    EXPECT_EQ(b.getLineStyle(), 0);
    EXPECT_EQ(b.getColor(), kLineStylePageBlue);
}

TEST_F(LineStylePageTest, AByLayerLineShowsItsLayersColourAndStyleAndOKMakesThemItsOwn)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    // The stored colour is not the layer's, so that the two are told apart.
    style(a, CADObject::kByLayer, kLineStylePageRed, true);
    const auto layer = view.getLayerSpecConst(a.getEffectiveLayerId());
    ASSERT_NE(layer, nullptr);
    const rgbColor layerColour = layer->getColor();
    ASSERT_NE(layerColour, kLineStylePageRed);
    const int layerStyle = layer->getLineStyle();
    EXPECT_EQ(run({&a}, [&](attributesDlg& dialog) { pressOK(dialog); }), 1);
    EXPECT_EQ(page.colour, layerColour);
    EXPECT_EQ(page.style, layerStyle);
    EXPECT_EQ(a.getColor(), layerColour);
    EXPECT_FALSE(a.isColorByLayer());
    EXPECT_EQ(a.getLineStyle(), layerStyle);
}

TEST_F(LineStylePageTest, APlanOfSevenStylesOffersFive)
{
    lineStyleList& styles = document.getGenInfo()->getLineStyles();
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        if (styles.size() < 7) {
            styles.addLineStyle(makeLineStyle(std::string("*") + name + "," + name, "A,0.2,-0.1," + std::to_string(styles.size()) + ".1"));
        }
    }
    ASSERT_EQ(styles.size(), 7u);
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    style(a, 4, kLineStylePageRed);
    EXPECT_EQ(run({&a}, [&](attributesDlg& dialog) { dialog.dismissDialog(0); }), 0);
    EXPECT_EQ(page.entries, 5);
    EXPECT_EQ(page.style, 4);
}

TEST_F(LineStylePageTest, TheOutlineOptionShowsOnlyWhereEveryObjectHasIt)
{
    struct Case {
        const char* what;
        bool plainLine;
        bool firstShown;
        bool secondShown;
        bool tick;
        bool groupShown;
        wxCheckBoxState state;
        bool firstAfter;
        bool secondAfter;
    };
    const std::vector<Case> cases = {
        {"one object without the option", true, true, false, false, false, wxCHK_CHECKED, true, false},
        {"differing outlines keep each", false, true, false, false, true, wxCHK_UNDETERMINED, true, false},
        {"a tick reaches both", false, true, false, true, true, wxCHK_UNDETERMINED, true, true},
        {"equal outlines show their value", false, false, false, false, true, wxCHK_UNCHECKED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutlinedLine first(pvector(Location2(0, 0), Location2(10, 0)));
        OutlinedLine second(pvector(Location2(0, 5), Location2(10, 5)));
        Line plain(pvector(Location2(0, 9), Location2(10, 9)));
        first.shown = c.firstShown;
        second.shown = c.secondShown;
        std::vector<lobject*> objects{&first, &second};
        if (c.plainLine) {
            objects = {&first, &plain};
        }
        EXPECT_EQ(run(objects, [&](attributesDlg& dialog) {
                      if (c.tick) {
                          // Clicks step the three-state box round to ticked.
                          auto* box = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(kOutline, 0));
                          for (int click = 0; click < 3 && box->Get3StateValue() != wxCHK_CHECKED; ++click) {
                              clickOn(user, box);
                          }
                      }
                      pressOK(dialog);
                  }),
                  1);
        EXPECT_EQ(page.groupShown, c.groupShown);
        EXPECT_EQ(page.outlineShown, c.groupShown);
        if (c.groupShown) {
            EXPECT_EQ(page.outline, c.state);
        }
        EXPECT_EQ(first.shown, c.firstAfter);
        if (!c.plainLine) {
            EXPECT_EQ(second.shown, c.secondAfter);
        }
    }
}

// --- Samples ----------------------------------------------------------------------------------

// The painted runs of the middle row of a sample.
std::vector<std::pair<int32_t, int32_t>> middleRuns(const host::Bitmap& sample)
{
    return testing_support::paintedRuns(sample, sample.height / 2);
}

TEST_F(LineStylePageTest, TheSamplesDrawEachStyleAcrossTheEntry)
{
    const auto solid = renderLineStyleSample(&view, 0, 120, 16);
    const auto solidRuns = middleRuns(*solid);
    ASSERT_EQ(solidRuns.size(), 1u);
    // Five pixels are kept free at either end.
    EXPECT_EQ(solidRuns[0].first, 5);
    EXPECT_GE(solidRuns[0].second, 108);
    const auto dashed = renderLineStyleSample(&view, 1, 120, 16);
    // One repetition of the pattern spans the line: the dash takes two
    // thirds of the 110 pixels between the margins, the gap the rest.
    const auto dashRuns = middleRuns(*dashed);
    ASSERT_EQ(dashRuns.size(), 1u);
    EXPECT_EQ(dashRuns[0].first, 5);
    EXPECT_NEAR(dashRuns[0].second, 73, 1);
    // The centerline's long dash, gap, short dash and gap.
    const auto centerRuns = middleRuns(*renderLineStyleSample(&view, 2, 120, 16));
    ASSERT_EQ(centerRuns.size(), 2u);
    EXPECT_NEAR(centerRuns[0].second, 83, 1);
    EXPECT_NEAR(centerRuns[1].second, 14, 1);
    // Only the middle row is drawn.
    for (int32_t x = 0; x < dashed->width; ++x) {
        EXPECT_EQ(dashed->pixels[size_t(x)], 0x00FFFFFFu);
    }
    // Without plan defaults the sample stays white.
    TovelView bare;
    EXPECT_TRUE(middleRuns(*renderLineStyleSample(&bare, 1, 120, 16)).empty());
}

} // namespace
