// The fill style page of the object dialog (under Xvfb): fixture polylines
// with differing fills edited on the page, OK applying only what was set and
// keeping each object's own values where the page shows "No Change".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/attributesDlg.h"
#include "model/fillStyle.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kPatternList = 9402;
constexpr int32_t kSpacingEdit = 9404;
constexpr int32_t kAngleEdit = 9406;
constexpr int32_t kTransparentBox = 9409;
constexpr int32_t kFillColorButton = 9410;
constexpr int32_t kFillColorLabel = 9411;

// A polyline whose fill may be left to the plan's default.
class DefaultablePolyLine : public polyLine {
public:
    bool canUseDefaultFill() const override { return true; }
};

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

class FillStylePageTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    int run(std::vector<lobject*> objects, const std::function<void(attributesDlg&)>& act)
    {
        attributesDlg dialog(std::move(objects), false, nullptr, nullptr, kHasFillStylePanel, -1, -1);
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(kPatternList, 0));
            if (list == nullptr) {
                ADD_FAILURE() << "no pattern list";
                shown.dismissDialog(0);
                return;
            }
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
        ASSERT_NE(entry, wxNOT_FOUND) << text;
        list->SetSelection(entry);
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
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

const std::vector<std::string> kPatterns = {"None (Transparent)", "Solid",        "Horiz. Hatch",
                                            "Vert. Hatch",        "Angle Hatch",  "Angle2 Hatch",
                                            "Cross Hatch",        "Angle Cross Hatch"};

std::vector<std::string> withFirst(std::vector<std::string> first)
{
    first.insert(first.end(), kPatterns.begin(), kPatterns.end());
    return first;
}

TEST_F(FillStylePageTest, DifferingPatternsShowNoChangeAndOKKeepsEachObjectsFill)
{
    polyLine a;
    polyLine b;
    a.setFill(makeFill(2, 16, 45, fillStyle::kBackgroundColor, 7));
    b.setFill(makeFill(6, 32, 45));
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
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        polyLine a;
        polyLine b;
        a.setFill(makeFill(2, 16, 0, fillStyle::kBackgroundColor, 7));
        b.setFill(makeFill(2, 16, 0));
        run({&a, &b}, [&](attributesDlg& dialog) {
            choose(dialog, "Cross Hatch");
            typeInto(dialog, kSpacingEdit, "3");
            clickOn(user, dialog.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_EQ(entries, kPatterns);
        EXPECT_EQ(selected, "Horiz. Hatch");
        for (const polyLine* line : {&a, &b}) {
            EXPECT_EQ(line->getFill().getPattern(), ok ? 6 : 2);
            EXPECT_EQ(line->getFill().getSpacing(), ok ? 48 : 16);
        }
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
    EXPECT_EQ(entries, withFirst({"Use Default"}));
    EXPECT_EQ(selected, "Vert. Hatch");
    EXPECT_EQ(a.getFill().getPattern(), -1);
    EXPECT_EQ(b.getFill().getPattern(), 3);
}

TEST_F(FillStylePageTest, AnIndexBeyondTheListSelectsTheFirstEntry)
{
    struct Case {
        int16_t pattern;
        std::string selected;
    };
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
    a.setFill(makeFill(2, 16, 0, fillStyle::kFlag0));
    struct State {
        bool transparentTicked;
        bool transparentEnabled;
        bool colourEnabled;
        bool colourLabelEnabled;
        bool spacingEnabled;
    };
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
    EXPECT_EQ(a.getFill().getFlags() & fillStyle::kFlag0, 0);
}

TEST_F(FillStylePageTest, TheHiddenAngleIsWrittenBackUnchanged)
{
    polyLine a;
    polyLine b;
    a.setFill(makeFill(4, 16, 30));
    b.setFill(makeFill(4, 16, 60));
    bool angleShown = true;
    EXPECT_EQ(run({&a, &b}, [&](attributesDlg& dialog) {
                  angleShown = dialog.isItemVisible(kAngleEdit, 0);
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
        other.setColor(byLayerColor(rgbColor(50, 60, 70), true));
        b.setFill(other);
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
                EXPECT_EQ(line->getFill().getStoredColor(), byLayerColor(green));
            }
        } else {
            EXPECT_EQ(a.getFill().getStoredColor(), byLayerColor(rgbColor(10, 20, 30)));
            EXPECT_EQ(b.getFill().getStoredColor(), byLayerColor(rgbColor(50, 60, 70), true));
        }
    }
}

} // namespace
