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

class LightDialogs : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A light fixture of the first floor (which owns it) with the lights.
    Electrical* fixture(const std::vector<plight>& lights)
    {
        Electrical* item = placeSymbolItem(*document.getFloorPlan(0), "Dome", 0x8 | 0x80, 12.0,
                                           Location2(20.0 * ++placed, 20));
        for (const plight& light : lights) {
            item->addLight(light);
        }
        return item;
    }
    // A plan light of the document.
    plight* planLight(const plight& settings)
    {
        auto* light = new plight(settings);
        EXPECT_TRUE(light->attachToDocument(document));
        return light;
    }

    // The light dialog over the selection; the action runs once it shows.
    int open(const std::vector<lobject*>& selection, const std::function<void(attributesDlg&)>& act)
    {
        edit controller(view);
        controller.selectObjects(selection);
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
            dialog_driving::settle(60);
            act(shown);
        });
        return openLightDialog(controller, nullptr);
    }

    template <class T>
    static T* item(attributesDlg& dialog, int32_t id)
    {
        return dynamic_cast<T*>(dialog.getItemHandle(id, 0));
    }
    void ok(attributesDlg& dialog) { dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK)); }
    void choose(attributesDlg& dialog, int32_t id, int entry)
    {
        wxChoice* choice = item<wxChoice>(dialog, id);
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        event.SetInt(entry);
        choice->ProcessWindowEvent(event);
        dialog_driving::settle(30);
    }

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
    TovelView view;
    wxUIActionSimulator user;
    int placed = 0;
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(LightDialogs, DifferentColoursShowNoChangeAndOkKeepsEachFixturesColour)
{
    const rgbColor red(255, 0, 0);
    const rgbColor blue(0, 0, 255);
    Electrical* a = fixture({light(plight::kPointLight, plight::kLightOn, 50.0f, red)});
    Electrical* b = fixture({light(plight::kPointLight, plight::kLightOn, 50.0f, blue)});
    std::string caption;
    std::string intensity;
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
    Electrical* lamp = fixture({traced, shown});
    std::string intensity;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  intensity = dialog.getItemText(Ids::kIntensityEdit, 0);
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
    point.setCutOffAngle(0.0);
    plight::Settings settings = point.getSettings();
    settings.dropOffRate = 0.0f;
    settings.tiltFromNadir = 45.0f;
    point.setSettings(settings);
    plight* lamp = planLight(point);
    std::string cutOff;
    std::string dropOff;
    bool tiltEnabledForAPoint = true;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  tiltEnabledForAPoint = dialog.isItemEnabled(Ids::kTiltItem, 0);
                  choose(dialog, Ids::kKindItem, 1);
                  cutOff = dialog.getItemText(Ids::kCutOffItem, 0);
                  dropOff = dialog.getItemText(Ids::kDropOffItem, 0);
                  dialog_driving::typeInto(user, item<wxTextCtrl>(dialog, Ids::kTiltItem), "0");
                  ok(dialog);
              }),
              1);
    EXPECT_FALSE(tiltEnabledForAPoint) << "a point light has no aim";
    EXPECT_EQ(cutOff.rfind("60", 0), 0u) << cutOff;
    EXPECT_EQ(dropOff.rfind("7.5", 0), 0u) << dropOff;
    EXPECT_EQ(lamp->getLightKind(), plight::kSpotLight);
    EXPECT_FLOAT_EQ(lamp->getCutOffAngle(), 30.0f) << "half the cone";
    EXPECT_FLOAT_EQ(lamp->getSettings().dropOffRate, 7.5f);
    EXPECT_NEAR(lamp->getSettings().tiltFromNadir, 90.0f, 1e-4) << "a tilt of 0 is horizontal";
}

TEST_F(LightDialogs, AnAutomaticIntensityShowsItsLevelAndUncheckedIsStoredFixed)
{
    plight* lamp = planLight(light(plight::kPointLight, plight::kLightOn, -75.0f, rgbColor(255, 255, 255)));
    std::string intensity;
    bool automatic = false;
    bool sliderEnabled = true;
    EXPECT_EQ(open({lamp}, [&](attributesDlg& dialog) {
                  intensity = dialog.getItemText(Ids::kIntensityEdit, 0);
                  automatic = dialog.isItemChecked(Ids::kAutoIntensityItem, 0);
                  sliderEnabled = dialog.isItemEnabled(Ids::kIntensityTrackbar, 0);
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
    testing_support::ReportWatch watch;
    bool onEnabled = true;
    EXPECT_EQ(open({one, two}, [&](attributesDlg& dialog) {
                  onEnabled = dialog.isItemEnabled(Ids::kOnItem, 0);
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
    Electrical* dark = placeSymbolItem(*document.getFloorPlan(0), "Can", 0x20, 4.0, Location2(200, 20));
    open({dark}, [&](attributesDlg& dialog) { ok(dialog); });
    EXPECT_EQ(lone.count("has no lights"), 1);
}

TEST_F(LightDialogs, ASunLightKeepsItsKindAndItsIntensityChoice)
{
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

} // namespace
} // namespace light_dialog_tests
