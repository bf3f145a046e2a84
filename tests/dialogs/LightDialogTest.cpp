// The light specification dialog: the "Light Data" page over the lights of
// the selected light owners, what it shows when they differ, and what OK
// writes into the owners' lights.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ElectricalFloor.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "electrical/ui/LightDialog.h"
#include "shell/TovelView.h"
#include "view3d/plight.h"

namespace light_dialog_tests {
namespace {

using Ids = adjustPLightDialog;

// The tests share one course. They place fixtures or plan lights, open the dialog through open()
// or openUnlocked(), copy what the page shows into locals while it is up, and close it with OK or
// Cancel. The lights themselves are checked afterwards, because the page writes to them at OK.
// Locals often start at the opposite of the expected value, so that an action that did not run
// cannot pass.
class LightDialogs : public testing::Test {
protected:
    // Comes before any fixture is placed, since fixture() needs floor plan 0 in the document.
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A light fixture of the first floor (which owns it) with the lights.
    Electrical* fixture(const std::vector<plight>& lights)
    {
        // The counter moves each fixture 20 further along x, the first to 20 and the second to 40,
        // so that no two lie on the same spot.
        Electrical* item = placeSymbolItem(*document.getFloorPlan(0), "Dome", 0x8 | 0x80, 12.0,
                                           Location2(20.0 * ++placed, 20));
        for (const plight& light : lights) {
            // Lights are added in the order given, so getLightAt(i) answers to the i-th light of
            // the vector. The tests on places in the list rely on this.
            item->addLight(light);
        }
        return item;
    }
    // A plan light of the document.
    plight* planLight(const plight& settings)
    {
        // The raw pointer goes back to the test, which reads the light through it after the dialog
        // has closed. The tests do not delete it.
        auto* light = new plight(settings);
        EXPECT_TRUE(light->attachToDocument(document));
        return light;
    }

    // The light dialog over the selection; the action runs once it shows.
    int open(const std::vector<lobject*>& selection, const std::function<void(attributesDlg&)>& act,
             bool lockLightList = true)
    {
        // A new controller for each opening, so a selection does not carry over from the previous
        // one. Changes to the lights do, because those belong to the fixtures and the document.
        edit controller(view);
        controller.selectObjects(selection);
        // Set up before the dialog opens, because openLightDialog() does not return until the
        // dialog is closed. The action therefore has to end by clicking OK or Cancel.
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
            dialog_driving::settle(60);
            act(shown);
        });
        // The result is 1 after OK and 0 after Cancel, also when OK had nothing to write.
        return openLightDialog(controller, nullptr, lockLightList);
    }
    int openUnlocked(const std::vector<lobject*>& selection, const std::function<void(attributesDlg&)>& act)
    {
        return open(selection, act, false);
    }
    // Clicks the item with the simulated mouse. A failed ASSERT here leaves this helper alone and
    // not the test, so the action goes on and can still close the dialog.
    void click(attributesDlg& dialog, int32_t id)
    {
        wxWindow* control = dialog.getItemHandle(id, 0);
        ASSERT_NE(control, nullptr) << id;
        dialog_driving::clickOn(user, control);
    }
    // Types into a text field found by its id. A field that is missing or of another class is
    // reported, and the action goes on as it does for click().
    void type(attributesDlg& dialog, int32_t id, const std::string& text)
    {
        wxTextCtrl* field = item<wxTextCtrl>(dialog, id);
        ASSERT_NE(field, nullptr) << id;
        dialog_driving::typeInto(user, field, text);
    }
    // The texts of a choice in order, copied for use after the dialog has closed. An item that is
    // not a choice gives an empty list.
    static std::vector<std::string> entries(attributesDlg& dialog, int32_t id)
    {
        std::vector<std::string> texts;
        if (auto* choice = item<wxChoice>(dialog, id)) {
            for (unsigned i = 0; i < choice->GetCount(); ++i) {
                texts.push_back(choice->GetString(i).utf8_string());
            }
        }
        return texts;
    }

    template <class T>
    static T* item(attributesDlg& dialog, int32_t id)
    {
        // The result is null both when there is no such item and when it is a control of another
        // class.
        return dynamic_cast<T*>(dialog.getItemHandle(id, 0));
    }
    void ok(attributesDlg& dialog) { dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK)); }
    void choose(attributesDlg& dialog, int32_t id, int entry)
    {
        wxChoice* choice = item<wxChoice>(dialog, id);
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(entry);
        // wxChoice sends no event when its selection is set from code, so the event a user would
        // cause is built by hand. Without it the box would show the new entry while the page still
        // held the values of the old one.
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        // The entry goes into the event as well, for handlers that ask the event and not the
        // control.
        event.SetInt(entry);
        choice->ProcessWindowEvent(event);
        dialog_driving::settle(30);
    }

    // Builds a light from the few values the tests vary. The settings are read, changed and
    // written back as a whole, so everything but the intensity stays as the light had it.
    static plight light(uint8_t kind, uint8_t flags, float intensity, const rgbColor& colour)
    {
        plight made(0);
        made.setLightKind(kind);
        made.setFlags(flags);
        plight::Settings settings = made.getSettings();
        settings.intensity = intensity;
        made.setSettings(settings);
        made.setColor(colour);
        return made;
    }

    Document document;
    // Declared after the document it shows, so it is destroyed first.
    TovelView view;
    wxUIActionSimulator user;
    int placed = 0;
    // Installs an empty dialog runner for the test, so that the real dialog comes up for WhenShown
    // to drive.
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(LightDialogs, DifferentColoursShowNoChangeAndOkKeepsEachFixturesColour)
{
    const rgbColor red(255, 0, 0);
    const rgbColor blue(0, 0, 255);
    // The fixtures differ in colour alone. Intensity and the on state agree and are shown as they
    // are, while the colour has no common value.
    Electrical* a = fixture({light(plight::kPointLight, plight::kLightOn, 50.0f, red)});
    Electrical* b = fixture({light(plight::kPointLight, plight::kLightOn, 50.0f, blue)});
    std::string caption;
    std::string intensity;
    // Neither red, blue nor the expected white, so a colour button that was not found cannot pass
    // for one that showed white.
    rgbColor swatch(1, 2, 3);
    bool onChecked = false;
    EXPECT_EQ(open({a, b}, [&](attributesDlg& dialog) {
                  caption = dialog.getTitle();
                  intensity = dialog.getItemText(Ids::kIntensityEdit, 0);
                  if (auto* button = item<ColorSampleButton>(dialog, Ids::kColorItem)) {
                      swatch = button->getColor();
                  }
                  onChecked = dialog.isItemChecked(Ids::kOnItem, 0);
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(caption, "Light Specification");
    EXPECT_EQ(intensity, "50");
    EXPECT_TRUE(onChecked);
    EXPECT_EQ(swatch, rgbColor(255, 255, 255)) << "differing colours show white";
    // OK was clicked with the white swatch on the page, yet white must not be written: it stands
    // for colours that differ, and each fixture keeps its own.
    EXPECT_EQ(a->getLightAt(0)->getColor(), red);
    EXPECT_EQ(b->getLightAt(0)->getColor(), blue);
    EXPECT_FLOAT_EQ(a->getLightAt(0)->getSettings().intensity, 50.0f);
}

// A light the ray tracer alone uses is not on the page; OK writes the page
// into the light it shows and leaves the other where it was.
TEST_F(LightDialogs, OkKeepsTheRaytraceOnlyLightInItsPlace)
{
    const rgbColor white(255, 255, 255);
    plight traced = light(plight::kSpotLight, plight::kLightOn | plight::kLightRaytraceOnly, 40.0f, white);
    plight shown = light(plight::kPointLight, plight::kLightOn, 75.0f, white);
    // The raytrace-only light comes first on purpose. The first light on the page is then light 1
    // of the fixture, and writing back by the page's own count would hit light 0.
    Electrical* lamp = fixture({traced, shown});
    std::string intensity;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  intensity = dialog.getItemText(Ids::kIntensityEdit, 0);
                  // The light starts switched on, so a single click switches it off.
                  dialog_driving::clickOn(user, item<wxCheckBox>(dialog, Ids::kOnItem));
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(intensity, "75") << "the page shows the light that is not raytrace only";
    ASSERT_EQ(lamp->lightCount(), 2);
    const plight& first = *lamp->getLightAt(0);
    const plight& second = *lamp->getLightAt(1);
    EXPECT_EQ(first.getFlags(), plight::kLightOn | plight::kLightRaytraceOnly) << "untouched, in its place";
    EXPECT_EQ(first.getLightKind(), plight::kSpotLight);
    EXPECT_FLOAT_EQ(first.getSettings().intensity, 40.0f);
    EXPECT_EQ(second.getFlags() & plight::kLightOn, 0) << "switched off on the page";
    EXPECT_FLOAT_EQ(second.getSettings().intensity, 75.0f);
}

TEST_F(LightDialogs, ASpotLightGetsAConeAndTheAnglesAreStoredAsTheLightKeepsThem)
{
    plight point = light(plight::kPointLight, plight::kLightOn, 60.0f, rgbColor(255, 255, 255));
    // A cone and a drop-off of 0 are no use to a spotlight. They are set here to see the page fill
    // in values of its own, 60 and 7.5, when the kind changes.
    point.setCutOffAngle(0.0);
    plight::Settings settings = point.getSettings();
    settings.dropOffRate = 0.0f;
    // Differs from the angle typed later, so the stored tilt has to come from the page.
    settings.tiltFromNadir = 45.0f;
    point.setSettings(settings);
    plight* lamp = planLight(point);
    std::string cutOff;
    std::string dropOff;
    bool tiltEnabledForAPoint = true;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  tiltEnabledForAPoint = dialog.isItemEnabled(Ids::kTiltItem, 0);
                  // Entry 1 of the kind list is the spotlight. The choice has to come before the
                  // tilt is typed, because that field is disabled for a point light.
                  choose(dialog, Ids::kKindItem, 1);
                  cutOff = dialog.getItemText(Ids::kCutOffItem, 0);
                  dropOff = dialog.getItemText(Ids::kDropOffItem, 0);
                  // The page measures the tilt from the horizontal and the light keeps it from
                  // straight down, so the 0 typed here is stored as 90.
                  dialog_driving::typeInto(user, item<wxTextCtrl>(dialog, Ids::kTiltItem), "0");
                  ok(dialog);
              }),
              1);
    EXPECT_FALSE(tiltEnabledForAPoint) << "a point light has no aim";
    // Looks at the start of the text alone, since the field may add a unit after the number.
    EXPECT_EQ(cutOff.rfind("60", 0), 0u) << cutOff;
    EXPECT_EQ(dropOff.rfind("7.5", 0), 0u) << dropOff;
    EXPECT_EQ(lamp->getLightKind(), plight::kSpotLight);
    // The page shows the whole opening of the cone and the light keeps the angle from its axis to
    // the edge: 60 on the page is 30 in the light.
    EXPECT_FLOAT_EQ(lamp->getCutOffAngle(), 30.0f) << "half the cone";
    EXPECT_FLOAT_EQ(lamp->getSettings().dropOffRate, 7.5f);
    EXPECT_NEAR(lamp->getSettings().tiltFromNadir, 90.0f, 1e-4) << "a tilt of 0 is horizontal";
}

TEST_F(LightDialogs, AnAutomaticIntensityShowsItsLevelAndUncheckedIsStoredFixed)
{
    // The sign of the intensity carries the automatic setting. A stored -75 means automatic at
    // level 75, and the page splits it into a checked box and the number 75.
    plight* lamp = planLight(light(plight::kPointLight, plight::kLightOn, -75.0f, rgbColor(255, 255, 255)));
    std::string intensity;
    bool automatic = false;
    bool sliderEnabled = true;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  intensity = dialog.getItemText(Ids::kIntensityEdit, 0);
                  automatic = dialog.isItemChecked(Ids::kAutoIntensityItem, 0);
                  sliderEnabled = dialog.isItemEnabled(Ids::kIntensityTrackbar, 0);
                  // Unchecking the box keeps the level and drops the sign, so OK stores 75 and not
                  // -75.
                  dialog_driving::clickOn(user, item<wxCheckBox>(dialog, Ids::kAutoIntensityItem));
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(intensity, "75");
    EXPECT_TRUE(automatic);
    EXPECT_FALSE(sliderEnabled) << "an automatic intensity is not set by hand";
    EXPECT_FLOAT_EQ(lamp->getSettings().intensity, 75.0f);
}

TEST_F(LightDialogs, OwnersWithDifferentLightCountsDisableThePageAndOkChangesNothing)
{
    const rgbColor white(255, 255, 255);
    Electrical* one = fixture({light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    Electrical* two = fixture({light(plight::kPointLight, plight::kLightOn, 30.0f, white),
                               light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    // Watches from before the dialog opens, so a report made while the page is being filled is
    // counted too.
    testing_support::ReportWatch watch;
    bool onEnabled = true;
    EXPECT_EQ(open({one, two}, [&](attributesDlg& dialog) {
                  onEnabled = dialog.isItemEnabled(Ids::kOnItem, 0);
                  // OK is clicked and answers 1 although the page is disabled; the flags of the
                  // lights are compared below to see that nothing was written.
                  ok(dialog);
              }),
              1);
    EXPECT_FALSE(onEnabled);
    EXPECT_EQ(watch.count("do not all have the same lights"), 1);
    EXPECT_EQ(one->getLightAt(0)->getFlags(), plight::kLightOn);
    ASSERT_EQ(two->lightCount(), 2);
    EXPECT_EQ(two->getLightAt(1)->getFlags(), plight::kLightOn);

    // A fixture without lights is told so.
    testing_support::ReportWatch lone;
    // Placed directly and not through fixture(), with no light added to it. A second watch counts
    // its message apart from the one about differing lights.
    Electrical* dark = placeSymbolItem(*document.getFloorPlan(0), "Can", 0x20, 4.0, Location2(200, 20));
    open({dark}, [&](attributesDlg& dialog) { ok(dialog); });
    EXPECT_EQ(lone.count("has no lights"), 1);
}

TEST_F(LightDialogs, ASunLightKeepsItsKindAndItsIntensityChoice)
{
    // Built with 1 where light() passes 0. It lives on the stack and is not attached to the
    // document, which is enough for a dialog that is cancelled.
    plight sun(1);
    plight* lamp = &sun;
    bool kindEnabled = true;
    bool autoEnabled = true;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  kindEnabled = dialog.isItemEnabled(Ids::kKindItem, 0);
                  autoEnabled = dialog.isItemEnabled(Ids::kAutoIntensityItem, 0);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_FALSE(kindEnabled);
    EXPECT_FALSE(autoEnabled);
}


// The attenuation terms and the offsets on the fixture are shown; typed
// terms are stored, a term that differs between owners stays each owner's,
// and with the list locked the offsets are shown but not edited.
TEST_F(LightDialogs, AttenuationTermsAreEditedAndDifferingTermsKeptWhileTheOffsetsStay)
{
    const rgbColor white(255, 255, 255);
    plight first = light(plight::kPointLight, plight::kLightOn, 50.0f, white);
    plight::Settings settings = first.getSettings();
    // The three terms and the typed 0.0625 are sums of powers of two, which a float holds exactly,
    // so the texts on the page need no allowance for rounding.
    settings.constantAttenuation = 0.25f;
    settings.linearAttenuation = 0.5f;
    settings.quadraticAttenuation = 0.125f;
    first.setSettings(settings);
    plight::FixtureSettings fixtureSettings = first.getFixtureSettings();
    fixtureSettings.fixtureOffset1 = 3.0;
    fixtureSettings.sideOffset = 2.0;
    fixtureSettings.fixtureOffset2 = 1.5;
    first.setFixtureSettings(fixtureSettings);
    // Copied after the offsets were set, so both lights agree on them. The settings are then
    // changed in one term, which leaves the linear one as the single difference: 0.5 against 0.75.
    plight second = first;
    settings.linearAttenuation = 0.75f;
    second.setSettings(settings);
    Electrical* a = fixture({first});
    Electrical* b = fixture({second});
    std::string constant;
    std::string linear;
    std::string quadratic;
    std::string offset1;
    bool offsetEnabled = true;
    bool termEnabled = false;
    EXPECT_EQ(open({a, b}, [&](attributesDlg& dialog) {
                  constant = dialog.getItemText(Ids::kConstantAttenuationItem, 0);
                  linear = dialog.getItemText(Ids::kLinearAttenuationItem, 0);
                  quadratic = dialog.getItemText(Ids::kQuadraticAttenuationItem, 0);
                  offset1 = dialog.getItemText(Ids::kFixtureOffset1Item, 0);
                  offsetEnabled = dialog.isItemEnabled(Ids::kFixtureOffset1Item, 0);
                  termEnabled = dialog.isItemEnabled(Ids::kConstantAttenuationItem, 0);
                  // Two of the three terms are typed. The linear field is left at its No Change
                  // text, which OK must not turn into a number.
                  type(dialog, Ids::kConstantAttenuationItem, "0.8");
                  type(dialog, Ids::kQuadraticAttenuationItem, "0.0625");
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(constant, "0.25");
    EXPECT_EQ(linear, "No Change");
    EXPECT_EQ(quadratic, "0.125");
    // Searches for the digit alone, because the offset is a length and its text may carry a unit
    // or a format.
    EXPECT_NE(offset1.find('3'), std::string::npos) << offset1;
    EXPECT_FALSE(offsetEnabled) << "a locked list keeps its lights where they are";
    EXPECT_TRUE(termEnabled);
    // Both owners end with the typed 0.8 and 0.0625 and with the offsets 3, 2 and 1.5 they had
    // before.
    for (Electrical* owner : {a, b}) {
        const plight& lit = *owner->getLightAt(0);
        EXPECT_FLOAT_EQ(lit.getSettings().constantAttenuation, 0.8f);
        EXPECT_FLOAT_EQ(lit.getSettings().quadraticAttenuation, 0.0625f);
        EXPECT_DOUBLE_EQ(lit.getFixtureSettings().fixtureOffset1, 3.0);
        EXPECT_DOUBLE_EQ(lit.getFixtureSettings().sideOffset, 2.0);
        EXPECT_DOUBLE_EQ(lit.getFixtureSettings().fixtureOffset2, 1.5);
    }
    // Each owner still has its own linear term, read from the light and not from the page.
    EXPECT_FLOAT_EQ(a->getLightAt(0)->getSettings().linearAttenuation, 0.5f);
    EXPECT_FLOAT_EQ(b->getLightAt(0)->getSettings().linearAttenuation, 0.75f);
}

// Whatever is typed and clicked, Cancel leaves the lights as they were.
TEST_F(LightDialogs, CancelLeavesTheLightsAsTheyWere)
{
    plight shown = light(plight::kSpotLight, plight::kLightOn | plight::kLightCastsShadows, 40.0f,
                         rgbColor(10, 20, 30));
    shown.setCutOffAngle(25.0);
    // Two equal lights, so one copy serves to check both of them, and an edit that reached either
    // one would show as a difference.
    Electrical* lamp = fixture({shown, shown});
    // A copy and not a reference: a reference would follow the light, and the comparison below
    // could not fail.
    const plight before = *lamp->getLightAt(1);
    EXPECT_EQ(openUnlocked({lamp}, [&](attributesDlg& dialog) {
                  type(dialog, Ids::kConstantAttenuationItem, "0.9");
                  type(dialog, Ids::kFixtureOffset1Item, "7");
                  // A cone of 90 would be stored as 45, well away from the 25 the light must still
                  // have at the end.
                  type(dialog, Ids::kCutOffItem, "90");
                  click(dialog, Ids::kOnItem);
                  // Adding moves the page to the new light, so the delete that follows takes that
                  // one away. The edits typed before belong to the first light.
                  click(dialog, Ids::kAddLightItem);
                  click(dialog, Ids::kDeleteLightItem);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    ASSERT_EQ(lamp->lightCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const plight& after = *lamp->getLightAt(i);
        EXPECT_EQ(after.getFlags(), before.getFlags());
        EXPECT_EQ(after.getSettings(), before.getSettings());
        EXPECT_EQ(after.getFixtureSettings(), before.getFixtureSettings());
        EXPECT_FLOAT_EQ(after.getCutOffAngle(), 25.0f);
    }
}

// An unlocked list: a light is added as a copy of the first, edited as the
// chooser's new last entry, and OK gives the fixture both.
TEST_F(LightDialogs, AnUnlockedListAddsALightAsACopyOfTheFirst)
{
    const rgbColor white(255, 255, 255);
    // The camera-view-only flag marks the first light, so that the chooser's text and the flags of
    // the new light both show that it is a copy.
    Electrical* lamp = fixture({light(plight::kPointLight, plight::kLightOn | plight::kLightCameraViewOnly, 30.0f,
                                      white)});
    bool deleteEnabledWithOne = true;
    bool addEnabled = false;
    bool offsetEnabled = false;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int chosen = -1;
    bool deleteEnabledWithTwo = false;
    EXPECT_EQ(openUnlocked({lamp}, [&](attributesDlg& dialog) {
                  before = entries(dialog, Ids::kLightChooserItem);
                  deleteEnabledWithOne = dialog.isItemEnabled(Ids::kDeleteLightItem, 0);
                  addEnabled = dialog.isItemEnabled(Ids::kAddLightItem, 0);
                  offsetEnabled = dialog.isItemEnabled(Ids::kSideOffsetItem, 0);
                  // The add button copies the light on the page's own list. The fixture gets its
                  // second light at OK.
                  click(dialog, Ids::kAddLightItem);
                  after = entries(dialog, Ids::kLightChooserItem);
                  chosen = item<wxChoice>(dialog, Ids::kLightChooserItem)->GetSelection();
                  deleteEnabledWithTwo = dialog.isItemEnabled(Ids::kDeleteLightItem, 0);
                  // Typed after the new light has become the shown one, so the offset of 5 belongs
                  // to light 2 and the first light stays at 0.
                  type(dialog, Ids::kSideOffsetItem, "5");
                  // The copy starts switched on like the first light, so this click switches it
                  // off and leaves the first one on.
                  click(dialog, Ids::kOnItem);
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(before, (std::vector<std::string>{"Light 1 (camera view only)"}));
    EXPECT_FALSE(deleteEnabledWithOne) << "the last light is not deleted";
    EXPECT_TRUE(addEnabled);
    EXPECT_TRUE(offsetEnabled) << "an unlocked point light moves on its fixture";
    EXPECT_EQ(after, (std::vector<std::string>{"Light 1 (camera view only)", "Light 2 (camera view only)"}));
    EXPECT_EQ(chosen, 1) << "the new light is the one shown";
    EXPECT_TRUE(deleteEnabledWithTwo);
    ASSERT_EQ(lamp->lightCount(), 2);
    const plight& first = *lamp->getLightAt(0);
    const plight& added = *lamp->getLightAt(1);
    EXPECT_NE(first.getFlags() & plight::kLightOn, 0) << "the first light was not on the page";
    EXPECT_DOUBLE_EQ(first.getFixtureSettings().sideOffset, 0.0);
    EXPECT_EQ(added.getFlags() & plight::kLightOn, 0);
    EXPECT_NE(added.getFlags() & plight::kLightCameraViewOnly, 0) << "a copy of the first";
    EXPECT_FLOAT_EQ(added.getSettings().intensity, 30.0f);
    EXPECT_DOUBLE_EQ(added.getFixtureSettings().sideOffset, 5.0);
}

// The chooser shows each light in turn; deleting one takes it from the
// fixture and the others, the raytrace-only light among them, stay in their
// places with their settings.
TEST_F(LightDialogs, AnUnlockedListDeletesTheChosenLightAndKeepsTheOthersInPlace)
{
    const rgbColor white(255, 255, 255);
    plight traced = light(plight::kSpotLight, plight::kLightOn | plight::kLightRaytraceOnly, 10.0f, white);
    plight one = light(plight::kPointLight, plight::kLightOn, 20.0f, white);
    plight two = light(plight::kPointLight, plight::kLightOn, 30.0f, white);
    plight three = light(plight::kPointLight, plight::kLightOn, 40.0f, white);
    // The intensities tell the lights apart. The fixture holds 20, 10, 30, 40 and the page leaves
    // out the raytrace-only 10, so its list is 20, 30, 40.
    Electrical* lamp = fixture({one, traced, two, three});
    std::string second;
    std::string third;
    std::string afterDelete;
    std::vector<std::string> chooser;
    EXPECT_EQ(openUnlocked({lamp}, [&](attributesDlg& dialog) {
                  // Entry 1 of the page is the light of 30, which is light 2 of the fixture. The
                  // two counts part company after the raytrace-only light.
                  choose(dialog, Ids::kLightChooserItem, 1);
                  second = dialog.getItemText(Ids::kIntensityEdit, 0);
                  // The page's list is now 20 and 40 and it goes back to entry 0, which is why the
                  // text read next is 20.
                  click(dialog, Ids::kDeleteLightItem);
                  chooser = entries(dialog, Ids::kLightChooserItem);
                  afterDelete = dialog.getItemText(Ids::kIntensityEdit, 0);
                  // Entry 1 is now the light of 40. The click on the on box that follows applies
                  // to it alone.
                  choose(dialog, Ids::kLightChooserItem, 1);
                  third = dialog.getItemText(Ids::kIntensityEdit, 0);
                  click(dialog, Ids::kOnItem);
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(second, "30");
    EXPECT_EQ(chooser.size(), 2u);
    EXPECT_EQ(afterDelete, "20") << "the first light is shown after a delete";
    EXPECT_EQ(third, "40");
    // The fixture is left with 20, 10 and 40: the lights after the deleted one move up, and the 10
    // is still between its old neighbours' places.
    ASSERT_EQ(lamp->lightCount(), 3);
    EXPECT_FLOAT_EQ(lamp->getLightAt(0)->getSettings().intensity, 20.0f);
    EXPECT_NE(lamp->getLightAt(0)->getFlags() & plight::kLightOn, 0);
    EXPECT_FLOAT_EQ(lamp->getLightAt(1)->getSettings().intensity, 10.0f) << "the raytrace-only light stays second";
    EXPECT_EQ(lamp->getLightAt(1)->getLightKind(), plight::kSpotLight);
    EXPECT_FLOAT_EQ(lamp->getLightAt(2)->getSettings().intensity, 40.0f);
    EXPECT_EQ(lamp->getLightAt(2)->getFlags() & plight::kLightOn, 0) << "switched off on the page";
}

// A locked list offers no adding or deleting, nor does a plan light, whose
// list is the light itself; the view choice is kept without being offered.
TEST_F(LightDialogs, LightsAreAddedOnlyToUnlockedListsOfFixtures)
{
    // The first lights of the two fixtures differ in their views and the second lights agree, so
    // one page shows both cases.
    const rgbColor white(255, 255, 255);
    Electrical* a = fixture({light(plight::kPointLight, plight::kLightOn | plight::kLightCameraViewOnly, 30.0f, white),
                             light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    Electrical* b = fixture({light(plight::kPointLight, plight::kLightOn, 30.0f, white),
                             light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    plight* lamp = planLight(light(plight::kPointLight, plight::kLightOn, 30.0f, white));
    // What the page shows on opening. Most values start at the opposite of what the locked page
    // should give, so a page that was not looked at fails.
    struct Seen {
        bool add = true;
        bool remove = true;
        bool chooser = true;
        bool radioShown = true;
        bool cameraOnlyChecked = false;
        bool allViewsChecked = true;
        std::vector<std::string> entries;
    };
    // Reads everything first and clicks the add button last, because on an unlocked page that
    // click changes the chooser and what is enabled. On a page where the button is disabled the
    // click must do nothing, and the light counts afterwards prove it.
    const auto look = [&](attributesDlg& dialog, Seen& seen) {
        seen.add = dialog.isItemEnabled(Ids::kAddLightItem, 0);
        seen.remove = dialog.isItemEnabled(Ids::kDeleteLightItem, 0);
        seen.chooser = dialog.isItemEnabled(Ids::kLightChooserItem, 0);
        seen.radioShown = dialog.isItemVisible(Ids::kCameraViewOnlyItem, 0);
        seen.cameraOnlyChecked = dialog.isItemChecked(Ids::kCameraViewOnlyItem, 0);
        seen.allViewsChecked = dialog.isItemChecked(Ids::kAllViewsItem, 0);
        seen.entries = entries(dialog, Ids::kLightChooserItem);
        click(dialog, Ids::kAddLightItem);
        ok(dialog);
    };
    Seen locked;
    // Opened with the list locked, the default of open(), and with two owners. The first entry
    // reads no change because one light is for the camera view and the other for all views.
    open({a, b}, [&](attributesDlg& dialog) { look(dialog, locked); });
    EXPECT_FALSE(locked.add);
    EXPECT_FALSE(locked.remove);
    EXPECT_FALSE(locked.chooser);
    EXPECT_FALSE(locked.radioShown);
    EXPECT_FALSE(locked.cameraOnlyChecked) << "the first lights differ in their views";
    EXPECT_FALSE(locked.allViewsChecked);
    EXPECT_EQ(locked.entries, (std::vector<std::string>{"Light 1 (no change)", "Light 2 (all views)"}));
    EXPECT_EQ(a->lightCount(), 2);
    EXPECT_EQ(b->lightCount(), 2);

    // Going back from a light shown in all views to one whose views differ
    // leaves no view chosen.
    bool allViewsOfTheSecond = false;
    bool allViewsBackOnTheFirst = true;
    openUnlocked({a, b}, [&](attributesDlg& dialog) {
        // Visits the second light, whose views agree, before going back to the first. A check mark
        // left over from the second would show as a wrong choice there.
        choose(dialog, Ids::kLightChooserItem, 1);
        allViewsOfTheSecond = dialog.isItemChecked(Ids::kAllViewsItem, 0);
        choose(dialog, Ids::kLightChooserItem, 0);
        allViewsBackOnTheFirst = dialog.isItemChecked(Ids::kAllViewsItem, 0);
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(allViewsOfTheSecond);
    EXPECT_FALSE(allViewsBackOnTheFirst);

    Seen unlockedA;
    // One fixture alone, so there is a common view to show. The locked run left its two lights as
    // they were, and the add click now makes three.
    openUnlocked({a}, [&](attributesDlg& dialog) { look(dialog, unlockedA); });
    EXPECT_TRUE(unlockedA.add);
    EXPECT_TRUE(unlockedA.remove);
    EXPECT_TRUE(unlockedA.cameraOnlyChecked);
    EXPECT_FALSE(unlockedA.allViewsChecked);
    EXPECT_EQ(a->lightCount(), 3) << "added on the unlocked page";

    Seen plain;
    // The list is unlocked here too, but the light is its own only entry, so adding and deleting
    // stay disabled.
    openUnlocked({lamp}, [&](attributesDlg& dialog) { look(dialog, plain); });
    EXPECT_FALSE(plain.add);
    EXPECT_FALSE(plain.remove);
    // This light was made without the camera-view-only flag, and that is shown as all views.
    EXPECT_TRUE(plain.allViewsChecked);
    EXPECT_EQ(lamp->getLights().size(), 1u);
}

// A plan light and a fixture selected together open the light dialog over
// both, from the edit's Open Object.
TEST_F(LightDialogs, APlanLightAndAFixtureSelectedTogetherAreEditedInTheLightDialog)
{
    const rgbColor white(255, 255, 255);
    plight* lamp = planLight(light(plight::kPointLight, plight::kLightOn, 30.0f, white));
    Electrical* dome = fixture({light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    edit controller(view);
    controller.selectObjects({dome, lamp});
    // The test needs a selection of mixed kinds. Were it homogeneous, openSelection() might take
    // another way to a dialog and the rest would prove nothing.
    ASSERT_FALSE(controller.isHomogeneous());
    std::string caption;
    // Driven here and not through open(), which would call openLightDialog() directly and pass by
    // openSelection(), the route under test.
    testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
        dialog_driving::settle(60);
        caption = shown.getTitle();
        // Both lights are on, so the page shows one common state and a single click switches both
        // of them off.
        click(shown, Ids::kOnItem);
        ok(shown);
    });
    EXPECT_TRUE(controller.openSelection());
    EXPECT_EQ(caption, "Light Specification");
    EXPECT_EQ(lamp->getFlags() & plight::kLightOn, 0);
    EXPECT_EQ(dome->getLightAt(0)->getFlags() & plight::kLightOn, 0);
}

// An owner of lights edits them through its own route; a plan light's list
// is itself, and it opens nothing that way.
TEST_F(LightDialogs, AFixtureEditsItsLightsThroughItsOwnRouteAndAPlanLightDoesNot)
{
    const rgbColor white(255, 255, 255);
    Electrical* dome = fixture({light(plight::kPointLight, plight::kLightOn, 30.0f, white)});
    plight* lamp = planLight(light(plight::kPointLight, plight::kLightOn, 30.0f, white));
    edit controller(view);
    controller.selectObjects({dome});
    int shown = 0;
    {
        // The inner block ends this driver before the second one is made, so a dialog opened for
        // the plan light would go to the second driver and not add to shown.
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& dialog) {
            ++shown;
            dialog_driving::settle(60);
            click(dialog, Ids::kOnItem);
            ok(dialog);
        });
        // editLights() gives back the dialog's result, 1 for OK here and 0 for the plan light
        // below.
        EXPECT_EQ(dome->editLights(controller, nullptr), 1);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dome->getLightAt(0)->getFlags() & plight::kLightOn, 0);

    edit lone(view);
    lone.selectObjects({lamp});
    bool lampShown = false;
    // No dialog is expected. Should one open after all, this notes it and cancels it, so the test
    // fails instead of waiting for a user.
    testing_support::WhenShown<attributesDlg> refuse([&](attributesDlg& dialog) {
        lampShown = true;
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(lamp->editLights(lone, nullptr), 0);
    EXPECT_FALSE(lampShown) << "a plan light opens nothing as an owner of lights";
    // The plan light keeps its on flag, while the fixture's light was switched off by the same
    // click on its own route.
    EXPECT_NE(lamp->getFlags() & plight::kLightOn, 0);
}

} // namespace
} // namespace light_dialog_tests
