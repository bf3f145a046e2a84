/*
 * Edits intensity, tilt, direction and colour of the selected sun lights together, one value per
 * field for all of them. The constructor gathers the lights, buildPage creates the controls, and
 * initDialog then binds to those controls by item id and merges the lights' values into them. A
 * field on which the lights differ is held as "no change", and applyPage skips such a field, so
 * each light keeps its own value there. Colour has no edit control of its own: mColor and
 * mColorNoChange carry it from initDialog through the chooser to applyPage.
 */
#include "electrical/ui/sunlightDialog.h"

#include <cmath>

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/FileChooser.h"
#include "dialogs/LinePanels.h"
#include "dialogs/sliderEditControl.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "electrical/ui/LightDialog.h"
#include "shell/StringTable.h"
#include "view3d/plight.h"

namespace {

constexpr int kSunlightNoChangeText = 8068; // "No Change"
// The lights keep angles in degrees while the angle controls work in radians: divide by this on
// the way in, multiply on the way out.
constexpr double kSunlightDegreesPerRadian = 180.0 / std::numbers::pi;

} // namespace

sunlightDialog::sunlightDialog(edit& controller, coreWindow* owner)
    : modalDialog(&controller.getView(), owner, kTemplate, kDialogBox), mEdit(controller)
{
    // Objects of other types are skipped. The pointers kept here are written through in applyPage,
    // so the lights must outlive the dialog.
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* light = dynamic_cast<plight*>(object)) {
            mLights.push_back(light);
        }
    }
}

sunlightDialog::~sunlightDialog() = default;

std::string sunlightDialog::getPageTitle(int page) const
{
    return page == 0 ? "Default Sun Light Specification" : " ";
}

void sunlightDialog::buildPage(int, wxWindow* window)
{
    const auto units = [window](int width, int height) { return window->ConvertDialogToPixels(wxSize(width, height)); };
    auto* grid = new wxFlexGridSizer(3, wxSize(6, 6));
    grid->Add(new wxStaticText(window, wxID_ANY, "Intensity:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxSlider(window, kIntensityTrackbar, 0, 0, 100, wxDefaultPosition, units(80, 15)));
    grid->Add(new wxTextCtrl(window, kIntensityEdit, wxEmptyString, wxDefaultPosition, units(40, 13)));
    grid->Add(new wxStaticText(window, 118, "Tilt Angle:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(window, kTiltItem, wxEmptyString, wxDefaultPosition, units(45, 12)));
    // The grid has three columns; an empty cell fills the third so that the next label starts a
    // new row.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(window, 124, "Dir. Angle:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(window, kDirectionItem, wxEmptyString, wxDefaultPosition, units(45, 12)));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(window, 244, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new ColorSampleButton(window, kColorItem, units(45, 25)));
    grid->AddSpacer(0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 10);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void sunlightDialog::initDialog(long)
{
    mTiltControl.attach(this, kTiltItem);
    mDirectionControl.attach(this, kDirectionItem);
    mIntensitySlider = std::make_unique<sliderEditControl>(this, -1, kIntensityTrackbar, kIntensityEdit, 0, 100, 10,
                                                           0, sliderEditControl::Changed{});
    // The first light sets the reference and later ones are compared with it: levels 40, 40, 60
    // end as mixed. Levels are compared after rounding, so 59.6 and 60.3 agree as 60.
    bool intensityMixed = false;
    int32_t intensity = 0;
    for (size_t i = 0; i < mLights.size(); ++i) {
        const plight& light = *mLights[i];
        // An automatic intensity shows its level.
        const auto level = static_cast<int32_t>(std::lround(std::fabs(light.getSettings().intensity)));
        if (i == 0) {
            intensity = level;
            mColor = light.getColor();
        } else {
            intensityMixed = intensityMixed || level != intensity;
            mColorNoChange = mColorNoChange || !(light.getColor() == mColor);
        }
        // The light measures tilt up from straight down, the page from the horizon: a stored 135
        // is shown as 45 degrees, a stored 90 as 0.
        mTiltControl.mergeValue((light.getSettings().tiltFromNadir - 90.0) / kSunlightDegreesPerRadian);
        mDirectionControl.mergeValue(light.getAimAngle() / kSunlightDegreesPerRadian);
    }
    // With no lights there is nothing to merge, so every field is set to "no change" explicitly.
    if (mLights.empty()) {
        intensityMixed = true;
        mColorNoChange = true;
        mTiltControl.setNoChange();
        mDirectionControl.setNoChange();
    }
    if (intensityMixed) {
        mIntensitySlider->setNoChange(loadResourceString(kSunlightNoChangeText));
    } else {
        mIntensitySlider->setValue(intensity);
    }
    showColor();
}

bool sunlightDialog::isIntensityNoChange() const
{
    // Until initDialog has made the slider, intensity counts as unchanged.
    return mIntensitySlider == nullptr || mIntensitySlider->isNoChange();
}

int32_t sunlightDialog::getIntensity() const
{
    return mIntensitySlider != nullptr ? mIntensitySlider->getValue() : 0;
}

rgbColor sunlightDialog::getShownColor() const
{
    // White stands in for differing colours on the swatch only; mColor still holds the first
    // light's colour.
    return mColorNoChange ? rgbColor(255, 255, 255) : mColor;
}

void sunlightDialog::showColor()
{
    if (auto* swatch = dynamic_cast<ColorSampleButton*>(getItemHandle(kColorItem)); swatch != nullptr) {
        swatch->setColor(getShownColor());
    }
}

void sunlightDialog::onClicked(int32_t itemId, wxWindow* control)
{
    if (itemId != kColorItem) {
        modalDialog::onClicked(itemId, control);
        return;
    }
    // The chooser starts from black.
    CustomColours custom = lightChooserColours(getShownColor());
    rgbColor chosen(0, 0, 0);
    // A cancelled chooser leaves colour and mixed state alone. A chosen colour ends the mixed
    // state, so applyPage gives it to every light.
    if (chooseColor(this, chosen, &custom, false)) {
        mColor = chosen;
        mColorNoChange = false;
        showColor();
    }
}

void sunlightDialog::applyPage(int)
{
    const bool intensity = !isIntensityNoChange();
    const bool tilt = !mTiltControl.isNoChange();
    const bool direction = !mDirectionControl.isNoChange();
    const bool colour = !mColorNoChange;
    for (plight* light : mLights) {
        // The settings are copied, changed and written back whole, which preserves the members
        // this page doesn't edit.
        plight::Settings settings = light->getSettings();
        if (intensity) {
            // A fixed intensity from now on, even where it was automatic.
            settings.intensity = static_cast<float>(mIntensitySlider->getValue());
        }
        if (tilt) {
            // Angles read back within a turn: a tilt below the horizon
            // comes back as its turn less than a full one.
            const double above = std::remainder(mTiltControl.getValue(), 2.0 * std::numbers::pi);
            // Reverses the conversion in initDialog: 350 degrees wraps to -10 and is stored as 80,
            // while 30 is stored as 120.
            settings.tiltFromNadir = static_cast<float>(above * kSunlightDegreesPerRadian + 90.0);
        }
        light->setSettings(settings);
        if (direction) {
            light->setAimAngle(mDirectionControl.getValue() * kSunlightDegreesPerRadian);
        }
        if (colour) {
            light->setColor(mColor);
        }
    }
    // The sun is part of the plan's settings, saved with the plan.
    Document* document = getDocPtr();
    // The test asks whether some field was written to at least one light, not whether the new
    // value differs from the old.
    if (document != nullptr && !mLights.empty() && (intensity || tilt || direction || colour)) {
        document->noteChange();
    }
}
