// The sun light dialog on screen: what the edited sun lights share shows in
// the fields and what they do not shows "No Change"; OK writes the fields
// that were touched or agreed, an automatic intensity becoming a fixed one;
// Cancel changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/WhenShown.h"
#include "common/TestSupport.h"
#include "dialogs/AdjustLights.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "electrical/ui/sunlightDialog.h"
#include "host/SystemMessageBox.h"
#include "shell/TovelView.h"
#include "view3d/OpenglLight.h"
#include "view3d/plight.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::typeInto;
using testing_support::HookGuard;

class SunlightDialog : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A sun light of the intensity (negative: automatic), tilt from straight
    // down, plan aim (degrees) and colour.
    static std::unique_ptr<plight> sun(float intensity, float tiltFromNadir = 35.0f, double aim = 115.0,
                                       rgbColor colour = rgbColor(255, 255, 255))
    {
        auto light = std::make_unique<plight>(1);
        plight::Settings settings = light->getSettings();
        settings.intensity = intensity;
        settings.tiltFromNadir = tiltFromNadir;
        light->setSettings(settings);
        light->setAimAngle(aim);
        light->setColor(colour);
        return light;
    }

    // The dialog over the lights selected in an edit of the view; the
    // action acts on it once it is on screen. The dialog's answer.
    int run(const std::vector<lobject*>& selection, const std::function<void(sunlightDialog&)>& act)
    {
        edit* controller = new edit(view);
        controller->selectObjects(selection);
        sunlightDialog dialog(*controller, owner.get());
        const int answer = dialog_driving::runWhenShown<sunlightDialog>(dialog, [&](sunlightDialog& shown) {
            caption = shown.GetTitle().utf8_string();
            intensity = text(shown, sunlightDialog::kIntensityEdit);
            tilt = text(shown, sunlightDialog::kTiltItem);
            direction = text(shown, sunlightDialog::kDirectionItem);
            swatch = shown.getShownColor();
            act(shown);
        });
        edit::destroy(controller);
        return answer;
    }
    static std::string text(sunlightDialog& dialog, int32_t id) { return dialog.getItemText(id); }
    // The user replaces a field's text and leaves it for the intensity field.
    void enter(sunlightDialog& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id)), typed);
        clickOn(user, dialog.getItemHandle(id == sunlightDialog::kTiltItem ? sunlightDialog::kDirectionItem
                                                                            : sunlightDialog::kTiltItem));
    }
    void ok(sunlightDialog& dialog) { clickOn(user, dialog.FindWindow(IDOK)); }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    dialog_driving::OwnerFrame owner;
    std::string caption, intensity, tilt, direction;
    rgbColor swatch;
};

} // namespace

TEST_F(SunlightDialog, OneSunShowsItsValuesAndOkMakesAnAutomaticIntensityFixed)
{
    auto light = sun(-75.0f, 35.0f, 115.0, rgbColor(255, 240, 200));
    EXPECT_EQ(run({light.get()}, [&](sunlightDialog& dialog) { ok(dialog); }), 1);
    EXPECT_EQ(caption, "Default Sun Light Specification");
    EXPECT_EQ(intensity, "75") << "an automatic intensity shows its level";
    EXPECT_NE(tilt.find("-55"), std::string::npos) << tilt;
    EXPECT_NE(direction.find("115"), std::string::npos) << direction;
    EXPECT_EQ(swatch, rgbColor(255, 240, 200));
    EXPECT_FLOAT_EQ(light->getSettings().intensity, 75.0f) << "OK stores the level as a fixed intensity";
    EXPECT_FLOAT_EQ(light->getSettings().tiltFromNadir, 35.0f);
    EXPECT_NEAR(light->getAimAngle(), 115.0, 1e-9);
    EXPECT_EQ(light->getColor(), rgbColor(255, 240, 200));
    EXPECT_EQ(document.getUnsavedChanges(), 1) << "the sun is saved with the plan";
}

TEST_F(SunlightDialog, TypedAnglesAndAChosenColourReachEverySunAndDifferingIntensitiesStayTheirOwn)
{
    auto first = sun(80.0f, 35.0f, 115.0);
    auto second = sun(60.0f, 50.0f, 115.0, rgbColor(0, 0, 255));
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours& custom) {
        EXPECT_EQ(colour, rgbColor(0, 0, 0)) << "the chooser starts from black";
        EXPECT_EQ(custom[0], rgbColor(255, 255, 255)) << "the colour shown, white while the suns differ";
        EXPECT_EQ(custom[1], rgbColor(255, 255, 248));
        EXPECT_EQ(custom[15], rgbColor(255, 255, 150));
        colour = rgbColor(255, 200, 100);
        return true;
    });
    EXPECT_EQ(run({first.get(), second.get()},
                  [&](sunlightDialog& dialog) {
                      EXPECT_TRUE(dialog.isIntensityNoChange());
                      enter(dialog, sunlightDialog::kTiltItem, "-55");
                      enter(dialog, sunlightDialog::kDirectionItem, "200");
                      clickOn(user, dialog.getItemHandle(sunlightDialog::kColorItem));
                      EXPECT_EQ(dialog.getShownColor(), rgbColor(255, 200, 100));
                      ok(dialog);
                  }),
              1);
    EXPECT_EQ(intensity, "No Change");
    EXPECT_EQ(tilt, "No Change");
    EXPECT_NE(direction.find("115"), std::string::npos) << "the suns share their aim";
    EXPECT_EQ(swatch, rgbColor(255, 255, 255)) << "differing colours show white";
    EXPECT_FLOAT_EQ(first->getSettings().intensity, 80.0f);
    EXPECT_FLOAT_EQ(second->getSettings().intensity, 60.0f);
    EXPECT_FLOAT_EQ(first->getSettings().tiltFromNadir, 35.0f) << "a tilt of -55 is 35 from straight down";
    EXPECT_FLOAT_EQ(second->getSettings().tiltFromNadir, 35.0f);
    EXPECT_NEAR(first->getAimAngle(), 200.0, 1e-9);
    EXPECT_NEAR(second->getAimAngle(), 200.0, 1e-9);
    EXPECT_EQ(first->getColor(), rgbColor(255, 200, 100));
    EXPECT_EQ(second->getColor(), rgbColor(255, 200, 100));
}

TEST_F(SunlightDialog, AMovedIntensityReachesEverySunAndCancelChangesNothing)
{
    auto first = sun(80.0f);
    auto second = sun(60.0f);
    EXPECT_EQ(run({first.get(), second.get()},
                  [&](sunlightDialog& dialog) {
                      auto* slider = dynamic_cast<wxSlider*>(dialog.getItemHandle(sunlightDialog::kIntensityTrackbar));
                      ASSERT_NE(slider, nullptr);
                      typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(sunlightDialog::kIntensityEdit)),
                               "40");
                      EXPECT_FALSE(dialog.isIntensityNoChange());
                      EXPECT_EQ(slider->GetValue(), 40) << "a typed number moves the trackbar";
                      ok(dialog);
                  }),
              1);
    EXPECT_FLOAT_EQ(first->getSettings().intensity, 40.0f);
    EXPECT_FLOAT_EQ(second->getSettings().intensity, 40.0f);

    auto kept = sun(-75.0f, 35.0f, 115.0, rgbColor(10, 20, 30));
    document.setUnsavedChanges(0);
    EXPECT_EQ(run({kept.get()},
                  [&](sunlightDialog& dialog) {
                      typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(sunlightDialog::kIntensityEdit)),
                               "20");
                      enter(dialog, sunlightDialog::kTiltItem, "10");
                      enter(dialog, sunlightDialog::kDirectionItem, "30");
                      clickOn(user, dialog.FindWindow(IDCANCEL));
                  }),
              0);
    EXPECT_FLOAT_EQ(kept->getSettings().intensity, -75.0f);
    EXPECT_FLOAT_EQ(kept->getSettings().tiltFromNadir, 35.0f);
    EXPECT_NEAR(kept->getAimAngle(), 115.0, 1e-9);
    EXPECT_EQ(kept->getColor(), rgbColor(10, 20, 30));
    EXPECT_EQ(document.getUnsavedChanges(), 0);
}

TEST_F(SunlightDialog, WithoutLightsEveryFieldShowsNoChangeAndOkChangesNothing)
{
    EXPECT_EQ(run({}, [&](sunlightDialog& dialog) {
                  EXPECT_TRUE(dialog.getLights().empty());
                  ok(dialog);
              }),
              1);
    EXPECT_EQ(intensity, "No Change");
    EXPECT_EQ(tilt, "No Change");
    EXPECT_EQ(direction, "No Change");
    EXPECT_EQ(document.getUnsavedChanges(), 0);
}

TEST_F(SunlightDialog, TheFirstLightOfAViewOpensTheSunDialogAndOtherLightsAreNotAdjusted)
{
    testing_support::ReportWatch reports;
    std::vector<std::string> warnings;
    HookGuard<host::MessageBoxAnswerer> boxes(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& box) {
        warnings.push_back(box.caption + ": " + box.text);
        return host::kIdOk;
    });
    int dialogs = 0;
    testing_support::WhenShown<sunlightDialog> drive([&](sunlightDialog& dialog) {
        ++dialogs;
        dialog_driving::settle(60);
        enter(dialog, sunlightDialog::kDirectionItem, "90");
        ok(dialog);
    });

    LightSet lights;
    EXPECT_FALSE(openAdjustLights(&view, owner.get(), &lights));
    EXPECT_FALSE(openAdjustLights(&view, owner.get(), nullptr));
    EXPECT_EQ(reports.countCode(272016014), 2) << "no light to adjust";

    // A room's default light belongs to no object; a light placed in the
    // plan has no dialog here.
    OpenglLight roomLight;
    plight placed(0);
    OpenglLight placedLight;
    placedLight.owner = &placed;
    for (OpenglLight* light : {&roomLight, &placedLight}) {
        lights.clear();
        lights.add(light);
        EXPECT_FALSE(openAdjustLights(&view, owner.get(), &lights));
    }
    EXPECT_EQ(warnings, std::vector<std::string>{"Adjust Lights: Can't adjust default lights."});
    EXPECT_EQ(dialogs, 0);

    auto light = sun(100.0f);
    OpenglLight sunLight;
    sunLight.owner = light.get();
    lights.clear();
    lights.add(&sunLight);
    lights.add(&roomLight);
    EXPECT_TRUE(openAdjustLights(&view, owner.get(), &lights));
    EXPECT_EQ(dialogs, 1);
    EXPECT_NEAR(light->getAimAngle(), 90.0, 1e-9);
    EXPECT_EQ(warnings.size(), 1u);
}
