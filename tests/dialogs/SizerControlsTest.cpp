// The property controls of sizer-built dialogs on screen (under Xvfb): a
// check box, a colour button and a radio set edit the values of several
// objects, show "No Change" where the objects disagree, and on OK leave
// each object its own value unless the user changed the control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/CheckBox.h"
#include "dialogwidgets/ColorButton.h"
#include "dialogwidgets/PropertyControlRadioSet.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// Ids of the controls under test. The three radio buttons take kFirstRadio and the two ids after
// it, 711 to 713.
constexpr int kShowBox = 701;
constexpr int kColourButton = 702;
constexpr int kFirstRadio = 711;

// A plain object with one value for each control: a flag for the box, a colour for the button and
// a style from 1 to 3 for the radio set.
struct Thing {
    bool shown = false;
    byLayerColor colour;
    long style = 1;
};

// The dialog of the things: every control merges the value of each thing,
// and OK writes back what no longer shows "No Change".
class ThingsDialog : public modalDialog {
public:
    // The dialog keeps a reference to the vector, so the things must outlive it, and OK changes
    // the caller's own objects.
    explicit ThingsDialog(std::vector<Thing>& things)
        : modalDialog(nullptr, nullptr, 4620, kDialogBox), mThings(things)
    {
    }

    // The dialog is created without a parent window, and this override permits that.
    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        box = new CheckBox(window, kShowBox, "Show Outline");
        column->Add(box, 0, wxALL, 6);
        colour = new ColorButton(window, kColourButton, "Colour", wxDefaultPosition, wxSize(80, 30));
        column->Add(colour, 0, wxALL, 6);
        for (int i = 0; i < 3; ++i) {
            // wxRB_GROUP on the first button alone starts one group that the next two join, so
            // checking one unchecks the others. Button i stands for the value i + 1.
            radios[i] = new wxRadioButton(window, kFirstRadio + i, "Style " + std::to_string(i + 1),
                                          wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            column->Add(radios[i], 0, wxALL, 4);
            set.addButton(i + 1, radios[i]);
        }
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
        buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
        column->Add(buttons);
        window->SetSizer(column);
    }
    // Feeds the value of each thing into its control. The first value is taken, and a later one
    // that differs turns the control to "No Change", while equal values leave it as it is.
    void initDialog(long) override
    {
        for (const Thing& thing : mThings) {
            box->mergeValue(thing.shown);
            colour->mergeValue(thing.colour);
            set.mergeValue(thing.style);
        }
        // The test's actions are handed over after the merging, so they meet controls that already
        // show the merged state.
        dialog_driving::actOnceShown(*this, onShown);
    }
    // Writes a control's value to every thing, unless the control still shows "No Change".
    // Skipping it then is what lets each thing keep its own value; writing would level them all to
    // the first one.
    void applyPage(int) override
    {
        for (Thing& thing : mThings) {
            if (!box->isNoChange()) {
                thing.shown = box->getValue();
            }
            if (!colour->isNoChange()) {
                thing.colour = colour->getValue();
            }
            if (!set.isNoChange()) {
                thing.style = set.getValue();
            }
        }
    }

    CheckBox* box = nullptr;
    ColorButton* colour = nullptr;
    wxRadioButton* radios[3] = {};
    PropertyControlRadioSet set;
    // Has to be set before doModal, because initDialog passes it on while the dialog is opening.
    std::function<void(ThingsDialog&)> onShown;

private:
    std::vector<Thing>& mThings;
};

// Neither colour is by layer, so these two differ in the colour alone.
const byLayerColor kSizerControlsRed(rgbColor(200, 10, 10), false);
const byLayerColor kSizerControlsBlue(rgbColor(10, 10, 200), false);

class SizerControlsTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

} // namespace

TEST_F(SizerControlsTest, DisagreeingObjectsShowNoChangeAndOkKeepsTheirValues)
{
    // The two things differ in all three values, so each control has to show "No Change".
    std::vector<Thing> things = {{true, kSizerControlsRed, 1}, {false, kSizerControlsBlue, 2}};
    // A copy made before the dialog can write to the things, for comparison after OK.
    const std::vector<Thing> before = things;
    ThingsDialog dialog(things);
    // These start as the opposite of what is expected, so a callback that never runs fails the
    // test.
    bool boxNoChange = false, colourNoChange = false, setNoChange = false;
    wxCheckBoxState boxState = wxCHK_CHECKED;
    bool anyRadio = true;
    wxColour painted, background;
    byLayerColor colourValue;
    dialog.onShown = [&](ThingsDialog& shown) {
        boxNoChange = shown.box->isNoChange();
        boxState = shown.box->Get3StateValue();
        colourNoChange = shown.colour->isNoChange();
        painted = shown.colour->getPaintColour();
        background = shown.colour->GetParent()->GetBackgroundColour();
        colourValue = shown.colour->getValue();
        setNoChange = shown.set.isNoChange();
        anyRadio = shown.radios[0]->GetValue() || shown.radios[1]->GetValue() || shown.radios[2]->GetValue();
        wxUIActionSimulator user;
        clickOn(user, shown.getItemHandle(IDOK));
    };
    EXPECT_EQ(dialog.doModal(), 1);
    EXPECT_TRUE(boxNoChange);
    EXPECT_EQ(boxState, wxCHK_UNDETERMINED);
    EXPECT_TRUE(colourNoChange);
    // A button without a common colour is painted like its parent's background, so it looks empty.
    EXPECT_EQ(painted, background);
    // The value under "No Change" is still the first one merged, so callers must ask isNoChange
    // before using it, as applyPage does.
    EXPECT_TRUE(colourValue == kSizerControlsRed);
    EXPECT_TRUE(setNoChange);
    EXPECT_FALSE(anyRadio);
    for (size_t i = 0; i < things.size(); ++i) {
        EXPECT_EQ(things[i].shown, before[i].shown);
        EXPECT_TRUE(things[i].colour == before[i].colour);
        EXPECT_EQ(things[i].style, before[i].style);
    }
}

TEST_F(SizerControlsTest, ClickedControlsReachEveryObject)
{
    std::vector<Thing> things = {{true, kSizerControlsRed, 1}, {false, kSizerControlsBlue, 2}};
    std::vector<rgbColor> started;
    // Replaces the colour chooser: it notes the colour the chooser would open with, then picks a
    // green and confirms.
    HookGuard chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        started.push_back(colour);
        colour = rgbColor(0, 120, 0);
        return true;
    });
    ThingsDialog dialog(things);
    bool boxChecked = false, boxNoChange = true, setNoChange = true;
    long setValue = 0;
    wxColour painted;
    dialog.onShown = [&](ThingsDialog& shown) {
        wxUIActionSimulator user;
        clickOn(user, shown.box);
        // The state after the click is recorded and not presumed. The things are later compared
        // with whatever the box showed, and the test only requires that the click ends "No
        // Change".
        boxChecked = shown.box->Get3StateValue() == wxCHK_CHECKED;
        boxNoChange = shown.box->isNoChange();
        clickOn(user, shown.radios[2]);
        setNoChange = shown.set.isNoChange();
        setValue = shown.set.getValue();
        clickOn(user, shown.colour);
        painted = shown.colour->getPaintColour();
        clickOn(user, shown.getItemHandle(IDOK));
    };
    EXPECT_EQ(dialog.doModal(), 1);
    EXPECT_FALSE(boxNoChange);
    EXPECT_FALSE(setNoChange);
    EXPECT_EQ(setValue, 3);
    EXPECT_EQ(painted, wxColour(0, 120, 0));
    // With the colours disagreeing the chooser starts from black.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0] == rgbColor(0, 0, 0));
    for (const Thing& thing : things) {
        EXPECT_EQ(thing.shown, boxChecked);
        // A chosen colour replaces both the red and the blue, and it is stored as not by layer.
        EXPECT_TRUE(thing.colour == byLayerColor(rgbColor(0, 120, 0), false));
        EXPECT_EQ(thing.style, 3);
    }
}

TEST_F(SizerControlsTest, AChosenColourIsNoLongerTheLayers)
{
    // The same red as the constant above but taken from the layer, so the two differ in the flag
    // only.
    const byLayerColor layerRed(rgbColor(200, 10, 10), true);
    struct Case {
        const char* name;
        std::vector<byLayerColor> merged;
        bool noChange;
        bool chosen; // the user picks a colour (else cancels the chooser)
        byLayerColor expected;
    };
    // In the last case both colours are the same red and still count as differing, because the
    // layer flag is part of the comparison. Its expected value is not read, since a "No Change"
    // case is compared with the merged colours.
    const std::vector<Case> cases = {
        {"one by layer, chosen", {layerRed}, false, true, byLayerColor(rgbColor(1, 2, 3), false)},
        {"one by layer, cancelled", {layerRed}, false, false, layerRed},
        {"by layer and not", {layerRed, kSizerControlsRed}, true, false, layerRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Thing> things;
        for (const byLayerColor& colour : c.merged) {
            things.push_back({false, colour, 1});
        }
        std::vector<rgbColor> started;
        // The new colour is written even when the choice is cancelled. A cancelled case therefore
        // passes only if the button ignores that colour once the hook returns false.
        HookGuard chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
            started.push_back(colour);
            colour = rgbColor(1, 2, 3);
            return c.chosen;
        });
        ThingsDialog dialog(things);
        bool noChange = !c.noChange;
        dialog.onShown = [&](ThingsDialog& shown) {
            noChange = shown.colour->isNoChange();
            wxUIActionSimulator user;
            clickOn(user, shown.colour);
            clickOn(user, shown.getItemHandle(IDOK));
        };
        dialog.doModal();
        EXPECT_EQ(noChange, c.noChange);
        ASSERT_EQ(started.size(), 1u);
        // A common colour is what the chooser opens with, here the red of the first entry. Without
        // one it opens with black.
        EXPECT_TRUE(started[0] == (c.noChange ? rgbColor(0, 0, 0) : c.merged[0].colour));
        for (size_t i = 0; i < things.size(); ++i) {
            // Over disagreeing colours a cancelled choice leaves each its own.
            EXPECT_TRUE(things[i].colour == (c.noChange ? c.merged[i] : c.expected));
        }
    }
}

TEST_F(SizerControlsTest, TheRadioSetReadsItsCheckedButton)
{
    std::vector<Thing> things = {{false, kSizerControlsRed, 2}};
    ThingsDialog dialog(things);
    bool kept = false, noChange = true;
    // -1 is no value of the set, so it shows whether the callback really read something.
    long unknownShown = -1, none = -1;
    bool nullRefused = false, noneShown = false, outsideNoChange = false;
    dialog.onShown = [&](ThingsDialog& shown) {
        noChange = shown.set.isNoChange();
        kept = shown.radios[1]->GetValue();
        // A value without a button leaves the buttons as they were.
        shown.set.setValue(7);
        // Still 2: the unknown value 7 neither moves nor clears the checked button.
        unknownShown = shown.set.getValue();
        // Every button unchecked outside "No Change" reads 0.
        shown.set.showNoChange();
        noneShown = !shown.radios[0]->GetValue() && !shown.radios[1]->GetValue() && !shown.radios[2]->GetValue();
        outsideNoChange = !shown.set.isNoChange();
        none = shown.set.getValue();
        // Adding a null button must throw a runtime_error whose message mentions the control. It
        // is caught inside the callback so that it doesn't escape into the event loop.
        try {
            shown.set.addButton(4, nullptr);
        } catch (const std::runtime_error& error) {
            nullRefused = std::string(error.what()).find("control") != std::string::npos;
        }
    };
    dialog.doModal();
    EXPECT_FALSE(noChange);
    EXPECT_TRUE(kept);
    EXPECT_EQ(unknownShown, 2);
    EXPECT_TRUE(noneShown);
    EXPECT_TRUE(outsideNoChange);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(nullRefused);
}
