#include "electrical/ui/LightDialog.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "dialogs/dialogPanel.h"
#include "dialogs/sliderEditControl.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "dialogwidgets/PropertyControl.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "electrical/LightSourceOwner.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shell/FileChooser.h"
#include "shell/StringTable.h"
#include "view3d/plight.h"

namespace {

constexpr int kLightDataTemplate = 882;
constexpr int kLightDialogTitle = 8365;
constexpr int kLightDataTitle = 8366;
constexpr int kLightKindNames = 2039;
constexpr int kLightNoChangeEntry = 2851;
constexpr int kLightNoChangeText = 8068;
constexpr int kLightEntryWord = 8846;
constexpr int kRaytraceOnlySuffix = 8843;
constexpr int kCameraViewOnlySuffix = 8844;
constexpr int kAllViewsSuffix = 8845;
constexpr int kMixedViewsSuffix = 10207;
constexpr int kLightsDifferMessage = 272016015;
constexpr int kNoLightsMessage = 272016018;
constexpr const char* kLightDialogSource = "source/lightpanel";

constexpr double kLightDegrees = 180.0 / std::numbers::pi;
constexpr double kLightLowest = std::numeric_limits<double>::lowest();
constexpr double kLightHighest = std::numeric_limits<double>::max();

// The flags the page edits; the others (owned, sun, the views) stay.
constexpr uint8_t kEditedLightFlags = plight::kLightOn | plight::kLightCastsShadows | plight::kLightAttenuated |
                                      plight::kLightShowPosition;
// The kind combo's entry that stands for differing kinds.
constexpr int kMixedKindEntry = 3;

// The page's items that a mismatch of the owners' lights disables.
constexpr int32_t kLightItems[] = {256, 101, 102, 105, 106, 107, 108, 109, 110, 201, 202, 203, 204, 205, 206,
                                   207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 222, 223, 224,
                                   225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 240, 241,
                                   242, 243, 244, 245, 246};

using Ids = adjustPLightDialog;

bool isRaytraceOnly(const plight& light) { return (light.getFlags() & plight::kLightRaytraceOnly) != 0; }

int viewChoiceOf(const plight& light)
{
    if ((light.getFlags() & plight::kLightRaytraceOnly) != 0) {
        return 0;
    }
    return (light.getFlags() & plight::kLightCameraViewOnly) != 0 ? 1 : 2;
}

std::vector<LightSourceOwner*> lightOwnersOf(const edit& controller)
{
    std::vector<LightSourceOwner*> owners;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* owner = dynamic_cast<LightSourceOwner*>(object)) {
            owners.push_back(owner);
        }
    }
    return owners;
}

} // namespace

// The "Light Data" page.
class LightPanel : public dialogPanel {
public:
    LightPanel(adjustPLightDialog* owner, edit& controller, bool lockLightList)
        : dialogPanel(owner), mEdit(controller), mLockLightList(lockLightList),
          mTitle(loadResourceString(kLightDataTitle))
    {
        const std::vector<LightSourceOwner*> owners = lightOwnersOf(controller);
        mUniformLightCount = !owners.empty();
        for (size_t i = 0; i < owners.size(); ++i) {
            std::vector<plight> copies;
            for (const plight* light : owners[i]->getLights()) {
                if (light != nullptr && !isRaytraceOnly(*light)) {
                    copies.push_back(*light);
                }
            }
            if (copies.empty() || (i > 0 && copies.size() != mOwnerLights.back().size())) {
                mUniformLightCount = false;
            }
            mOwnerLights.push_back(std::move(copies));
        }
    }

    int getTemplateId() const override { return kLightDataTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        const auto units = [page](int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); };
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxChoice(page, Ids::kLightChooserItem, wxDefaultPosition, units(96, 14)), 0, wxALL, 8);
        auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
        wxWindow* box = group->GetStaticBox();
        auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
        grid->Add(new wxStaticText(box, 245, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxChoice(box, Ids::kKindItem, wxDefaultPosition, units(96, 14)));
        grid->AddSpacer(0);
        grid->Add(new wxCheckBox(box, Ids::kAutoIntensityItem, "Auto Intensity:", wxDefaultPosition, wxDefaultSize,
                                 wxCHK_3STATE),
                  0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxSlider(box, Ids::kIntensityTrackbar, 0, 0, 100, wxDefaultPosition, units(80, 15)));
        grid->Add(new wxTextCtrl(box, Ids::kIntensityEdit, wxEmptyString, wxDefaultPosition, units(27, 13)));
        grid->Add(new wxStaticText(box, 244, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new ColorSampleButton(box, Ids::kColorItem, units(45, 25)));
        grid->AddSpacer(0);
        group->Add(grid, 0, wxALL, 4);
        auto* lower = new wxBoxSizer(wxHORIZONTAL);
        auto* angles = new wxFlexGridSizer(2, wxSize(6, 4));
        const wxSize field = units(45, 12);
        angles->Add(new wxStaticText(box, Ids::kTiltLabelItem, "Tilt Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kTiltItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kDirectionLabelItem, "Dir. Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kDirectionItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kCutOffLabelItem, "Cut Off Angle:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kCutOffItem, wxEmptyString, wxDefaultPosition, field));
        angles->Add(new wxStaticText(box, Ids::kDropOffLabelItem, "Drop Off Rate:"), 0, wxALIGN_CENTER_VERTICAL);
        angles->Add(new wxTextCtrl(box, Ids::kDropOffItem, wxEmptyString, wxDefaultPosition, field));
        lower->Add(angles, 0, wxRIGHT, 12);
        auto* checks = new wxBoxSizer(wxVERTICAL);
        const auto check = [&](int32_t id, const char* text) {
            checks->Add(new wxCheckBox(box, id, text, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0, wxBOTTOM,
                        4);
        };
        check(Ids::kOnItem, "On");
        check(Ids::kCastsShadowsItem, "Casts Shadows");
        check(Ids::kAttenuatedItem, "Attenuated");
        check(Ids::kShowPositionItem, "Show Position In Camera View");
        lower->Add(checks);
        group->Add(lower, 0, wxALL, 4);
        column->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        if (owner == nullptr) {
            return page;
        }
        if (!mUniformLightCount) {
            disableAll();
            const bool noLights = mOwnerLights.size() == 1 && mOwnerLights.front().empty();
            getMessagingSystem().report(kLightDialogSource, __LINE__, kInformation,
                                        noLights ? kNoLightsMessage : kLightsDifferMessage);
            return page;
        }
        mSunLightSelected = false;
        for (const std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight < lights.size() && (lights[mCurrentLight].getFlags() & plight::kLightIsSun) != 0) {
                mSunLightSelected = true;
            }
        }
        mIntensitySlider = std::make_unique<sliderEditControl>(owner, page, Ids::kIntensityTrackbar,
                                                               Ids::kIntensityEdit, 0, 100, 10, 0,
                                                               sliderEditControl::Changed{});
        mAutoIntensity.attach(owner, Ids::kAutoIntensityItem);
        mAttenuated.attach(owner, Ids::kAttenuatedItem);
        mTilt.attach(owner, Ids::kTiltItem);
        mDirection.attach(owner, Ids::kDirectionItem);
        mCutOff.attach(owner, Ids::kCutOffItem);
        mDropOff.attach(owner, Ids::kDropOffItem);
        mOn.attach(owner, Ids::kOnItem);
        mCastsShadows.attach(owner, Ids::kCastsShadowsItem);
        mShowPosition.attach(owner, Ids::kShowPositionItem);
        if (wxChoice* kinds = kindCombo()) {
            kinds->Clear();
            const std::string names = loadResourceString(kLightKindNames);
            size_t start = 0;
            for (int entry = 0; entry < 3; ++entry) {
                const size_t comma = names.find(',', start);
                kinds->Append(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                start = comma == std::string::npos ? names.size() : comma + 1;
            }
        }
        fillChooser();
        loadControls();
        return page;
    }

    bool validate() override
    {
        return !mUniformLightCount || !mTilt.isAttached() ||
               (mTilt.check() && mDirection.check() && mCutOff.check() && mDropOff.check());
    }

    // The edited settings go into the owners' lights at the indices of the
    // copies; lights used by the ray tracer alone are not on the page and
    // keep their places and settings.
    void apply() override
    {
        if (!mUniformLightCount || !mTilt.isAttached()) {
            return;
        }
        storeControls();
        const std::vector<LightSourceOwner*> owners = lightOwnersOf(mEdit);
        for (size_t o = 0; o < owners.size() && o < mOwnerLights.size(); ++o) {
            const std::vector<plight>& copies = mOwnerLights[o];
            std::vector<plight*> edited;
            for (plight* light : owners[o]->getLights()) {
                if (light != nullptr && !isRaytraceOnly(*light)) {
                    edited.push_back(light);
                }
            }
            if (edited.size() != copies.size()) {
                // The list changed under the page: the raytrace-only lights
                // stay first, then the page's lights.
                std::vector<plight> lights;
                for (const plight* light : owners[o]->getLights()) {
                    if (light != nullptr && isRaytraceOnly(*light)) {
                        lights.push_back(*light);
                    }
                }
                lights.insert(lights.end(), copies.begin(), copies.end());
                owners[o]->setLights(lights);
                continue;
            }
            for (size_t i = 0; i < copies.size(); ++i) {
                takeEditedSettings(*edited[i], copies[i]);
            }
            if (auto* object = dynamic_cast<lobject*>(owners[o])) {
                object->invalidate();
            }
        }
        if (Document* document = getDocument(); document != nullptr && !owners.empty()) {
            document->noteChange();
        }
    }

    void itemChanged(int32_t itemId, wxWindow*) override { handle(itemId); }

    void itemClicked(int32_t itemId, wxWindow*) override
    {
        if (itemId == Ids::kColorItem) {
            chooseLightColor();
            return;
        }
        handle(itemId);
    }

    void redisplayValues() override
    {
        if (mTilt.isAttached()) {
            mTilt.redisplay();
            mDirection.redisplay();
            mCutOff.redisplay();
            mDropOff.redisplay();
        }
    }

private:
    wxChoice* choiceItem(int32_t id) const
    {
        modalDialog* owner = getOwner();
        return owner != nullptr ? dynamic_cast<wxChoice*>(owner->getItemHandle(id, getPage())) : nullptr;
    }
    wxChoice* kindCombo() const { return choiceItem(Ids::kKindItem); }

    void disableAll()
    {
        for (const int32_t id : kLightItems) {
            setItemEnabled(id, false);
        }
    }

    void handle(int32_t itemId)
    {
        if (!mUniformLightCount || !mTilt.isAttached()) {
            return;
        }
        if (itemId == Ids::kKindItem) {
            updateEnables();
            if (chosenKind() == plight::kSpotLight) {
                // A spot light needs a cone: an empty one takes the usual.
                if (!mCutOff.isNoChange() && mCutOff.getValue() * kLightDegrees < 1.0) {
                    mCutOff.setValue(60.0 / kLightDegrees);
                }
                if (!mDropOff.isNoChange() && mDropOff.getValue() < 1.0) {
                    mDropOff.setValue(7.5);
                }
            }
        } else if (itemId == Ids::kAutoIntensityItem) {
            updateEnables();
        } else if (itemId == Ids::kLightChooserItem) {
            if (wxChoice* chooser = choiceItem(Ids::kLightChooserItem); chooser != nullptr &&
                                                                         chooser->GetSelection() >= 0) {
                storeControls();
                mCurrentLight = static_cast<uint32_t>(chooser->GetSelection());
                loadControls();
            }
        }
    }

    // 1 point, 2 spot, 3 parallel; 4 with the combo off or on "No Change".
    int chosenKind() const
    {
        wxChoice* kinds = kindCombo();
        if (kinds == nullptr || !kinds->IsEnabled() || kinds->GetSelection() < 0 ||
            kinds->GetSelection() >= kMixedKindEntry) {
            return 4;
        }
        return kinds->GetSelection() + 1;
    }

    void fillChooser()
    {
        wxChoice* chooser = choiceItem(Ids::kLightChooserItem);
        if (chooser == nullptr || mOwnerLights.empty()) {
            return;
        }
        chooser->Clear();
        for (size_t i = 0; i < mOwnerLights.front().size(); ++i) {
            bool known = false;
            bool differs = false;
            int choice = 0;
            for (const std::vector<plight>& lights : mOwnerLights) {
                if (i >= lights.size()) {
                    continue;
                }
                const int next = viewChoiceOf(lights[i]);
                differs = differs || (known && next != choice);
                choice = next;
                known = true;
            }
            const int suffix = differs        ? kMixedViewsSuffix
                               : choice == 1 ? kCameraViewOnlySuffix
                               : choice == 0 ? kRaytraceOnlySuffix
                                             : kAllViewsSuffix;
            chooser->Append(loadResourceString(kLightEntryWord) + std::to_string(i + 1) + loadResourceString(suffix));
        }
    }

    void loadControls()
    {
        modalDialog* owner = getOwner();
        mAutoIntensity.reset();
        mAttenuated.reset();
        mTilt.reset();
        mDirection.reset();
        mCutOff.reset();
        mDropOff.reset();
        mOn.reset();
        mCastsShadows.reset();
        mShowPosition.reset();
        if (wxChoice* chooser = choiceItem(Ids::kLightChooserItem)) {
            chooser->SetSelection(static_cast<int>(mCurrentLight));
        }
        bool first = true;
        bool kindDiffers = false;
        bool intensityDiffers = false;
        bool viewDiffers = false;
        mColorNoChange = false;
        uint8_t kind = 0;
        int32_t intensity = 0;
        int view = 2;
        for (const std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight >= lights.size()) {
                continue;
            }
            const plight& light = lights[mCurrentLight];
            const plight::Settings& settings = light.getSettings();
            const auto level = static_cast<int32_t>(std::lround(std::fabs(settings.intensity)));
            if (first) {
                kind = light.getLightKind();
                intensity = level;
                view = viewChoiceOf(light);
                mColor = light.getColor();
                first = false;
            } else {
                kindDiffers = kindDiffers || light.getLightKind() != kind;
                intensityDiffers = intensityDiffers || level != intensity;
                viewDiffers = viewDiffers || viewChoiceOf(light) != view;
                mColorNoChange = mColorNoChange || !(light.getColor() == mColor);
            }
            mAutoIntensity.mergeValue(settings.intensity < 0.0f);
            mAttenuated.mergeValue((light.getFlags() & plight::kLightAttenuated) != 0);
            mTilt.mergeValue((settings.tiltFromNadir - 90.0) / kLightDegrees);
            mDirection.mergeValue(light.getAimAngle() / kLightDegrees);
            mCutOff.mergeValue(2.0 * light.getCutOffAngle() / kLightDegrees);
            mDropOff.mergeValue(settings.dropOffRate);
            mOn.mergeValue((light.getFlags() & plight::kLightOn) != 0);
            mCastsShadows.mergeValue((light.getFlags() & plight::kLightCastsShadows) != 0);
            mShowPosition.mergeValue((light.getFlags() & plight::kLightShowPosition) != 0);
        }
        if (wxChoice* kinds = kindCombo()) {
            if (kindDiffers) {
                if (kinds->GetCount() <= 3) {
                    kinds->Append(loadResourceString(kLightNoChangeEntry));
                }
                kinds->SetSelection(kMixedKindEntry);
            } else {
                if (kinds->GetCount() > 3) {
                    kinds->Delete(kMixedKindEntry);
                }
                kinds->SetSelection(kind >= 1 && kind <= 3 ? kind - 1 : kMixedKindEntry);
            }
        }
        if (intensityDiffers) {
            mIntensitySlider->setNoChange(loadResourceString(kLightNoChangeText));
        } else {
            mIntensitySlider->setValue(intensity);
        }
        if (owner != nullptr && !viewDiffers) {
            owner->setItemEnabled(Ids::kShowPositionItem, view != 0, getPage());
        }
        updateEnables();
        showColor();
    }

    void updateEnables()
    {
        if (!mUniformLightCount) {
            disableAll();
            return;
        }
        const int kind = chosenKind();
        const bool spot = kind == plight::kSpotLight;
        const bool aimed = spot || kind == plight::kParallelLight;
        for (const int32_t id : {Ids::kCutOffItem, Ids::kCutOffLabelItem, Ids::kDropOffItem, Ids::kDropOffLabelItem}) {
            setItemEnabled(id, spot);
        }
        for (const int32_t id : {Ids::kTiltItem, Ids::kTiltLabelItem, Ids::kDirectionItem, Ids::kDirectionLabelItem}) {
            setItemEnabled(id, aimed);
        }
        setItemEnabled(Ids::kAttenuatedItem, kind == plight::kPointLight || spot);
        setItemEnabled(Ids::kKindItem, !mSunLightSelected);
        const bool automatic = mAutoIntensity.isNoChange() || mAutoIntensity.getValue();
        mIntensitySlider->setEnabled(!automatic);
        setItemEnabled(Ids::kAutoIntensityItem, !mSunLightSelected);
        setItemEnabled(Ids::kLightChooserItem, !mLockLightList);
    }

    // The page's values into the copies of the light being edited; values
    // left on "No Change" are not written.
    void storeControls()
    {
        wxChoice* kinds = kindCombo();
        const bool kindChosen =
            kinds != nullptr && kinds->IsEnabled() && kinds->GetSelection() >= 0 && kinds->GetSelection() != kMixedKindEntry;
        for (std::vector<plight>& lights : mOwnerLights) {
            if (mCurrentLight >= lights.size()) {
                continue;
            }
            plight& light = lights[mCurrentLight];
            if (kindChosen) {
                light.setLightKind(static_cast<uint8_t>(kinds->GetSelection() + 1));
            }
            uint8_t flags = light.getFlags();
            const auto flag = [&flags](PropertyControl<bool>& control, uint8_t bit) {
                if (!control.isNoChange()) {
                    flags = static_cast<uint8_t>(control.getValue() ? flags | bit : flags & ~bit);
                }
            };
            flag(mOn, plight::kLightOn);
            flag(mCastsShadows, plight::kLightCastsShadows);
            flag(mAttenuated, plight::kLightAttenuated);
            flag(mShowPosition, plight::kLightShowPosition);
            light.setFlags(flags);
            plight::Settings settings = light.getSettings();
            if (!mAutoIntensity.isNoChange()) {
                if (mAutoIntensity.getValue()) {
                    settings.intensity = -static_cast<float>(mIntensitySlider->getValue());
                } else if (mIntensitySlider->isNoChange()) {
                    settings.intensity = std::fabs(settings.intensity);
                } else {
                    settings.intensity = static_cast<float>(mIntensitySlider->getValue());
                }
            }
            if (!mTilt.isNoChange()) {
                settings.tiltFromNadir = static_cast<float>(mTilt.getValue() * kLightDegrees + 90.0);
            }
            if (!mDropOff.isNoChange()) {
                settings.dropOffRate = static_cast<float>(mDropOff.getValue());
            }
            light.setSettings(settings);
            if (!mDirection.isNoChange()) {
                light.setAimAngle(mDirection.getValue() * kLightDegrees);
            }
            if (!mCutOff.isNoChange()) {
                light.setCutOffAngle(mCutOff.getValue() * kLightDegrees / 2.0);
            }
            if (!mColorNoChange) {
                light.setColor(mColor);
            }
        }
    }

    // What the page edits of a light; its floor, height, place, layer,
    // auxiliary values and the flags of owner, sun and views stay.
    static void takeEditedSettings(plight& live, const plight& edited)
    {
        live.setLightKind(edited.getLightKind());
        live.setFlags(static_cast<uint8_t>((live.getFlags() & ~kEditedLightFlags) |
                                           (edited.getFlags() & kEditedLightFlags)));
        plight::Settings settings = live.getSettings();
        const plight::Settings& from = edited.getSettings();
        settings.intensity = from.intensity;
        settings.constantAttenuation = from.constantAttenuation;
        settings.linearAttenuation = from.linearAttenuation;
        settings.quadraticAttenuation = from.quadraticAttenuation;
        settings.tiltFromNadir = from.tiltFromNadir;
        settings.dropOffRate = from.dropOffRate;
        live.setSettings(settings);
        plight::FixtureSettings fixture = live.getFixtureSettings();
        fixture.sideOffset = edited.getFixtureSettings().sideOffset;
        fixture.fixtureOffset1 = edited.getFixtureSettings().fixtureOffset1;
        fixture.fixtureOffset2 = edited.getFixtureSettings().fixtureOffset2;
        live.setFixtureSettings(fixture);
        live.setAimAngle(edited.getAimAngle());
        live.setCutOffAngle(edited.getCutOffAngle());
        live.setColor(edited.getColor());
    }

    rgbColor shownColor() const { return mColorNoChange ? rgbColor(255, 255, 255) : mColor; }

    void showColor()
    {
        modalDialog* owner = getOwner();
        if (auto* swatch = owner != nullptr ? dynamic_cast<ColorSampleButton*>(owner->getItemHandle(Ids::kColorItem,
                                                                                                     getPage()))
                                            : nullptr) {
            swatch->setColor(shownColor());
        }
    }

    void chooseLightColor()
    {
        if (!mUniformLightCount) {
            return;
        }
        // The chooser starts from black.
        CustomColours custom = lightChooserColours(shownColor());
        rgbColor chosen(0, 0, 0);
        if (chooseColor(getOwner(), chosen, &custom, false)) {
            mColor = chosen;
            mColorNoChange = false;
            showColor();
        }
    }

    edit& mEdit;
    bool mLockLightList;
    std::string mTitle;
    uint32_t mCurrentLight = 0;
    std::vector<std::vector<plight>> mOwnerLights;
    bool mSunLightSelected = false;
    bool mUniformLightCount = false;
    std::unique_ptr<sliderEditControl> mIntensitySlider;
    PropertyControl<bool> mAutoIntensity{kPlain, false, true};
    PropertyControl<bool> mAttenuated{kPlain, false, true};
    PropertyControl<double> mTilt{kAngle, -90.0 / kLightDegrees, 90.0 / kLightDegrees};
    PropertyControl<double> mDirection{kAngle, kLightLowest, kLightHighest};
    PropertyControl<double> mCutOff{kAngle, 1.0 / kLightDegrees, 180.0 / kLightDegrees};
    PropertyControl<double> mDropOff{kPlain, kLightLowest, kLightHighest};
    PropertyControl<bool> mOn{kPlain, false, true};
    PropertyControl<bool> mCastsShadows{kPlain, false, true};
    PropertyControl<bool> mShowPosition{kPlain, false, true};
    rgbColor mColor{255, 255, 255};
    bool mColorNoChange = false;
};

CustomColours lightChooserColours(const rgbColor& shown)
{
    CustomColours custom{};
    custom[0] = shown;
    for (size_t k = 1; k < custom.size(); ++k) {
        custom[k] = rgbColor(255, 255, static_cast<uint8_t>(255 - 7 * k));
    }
    return custom;
}

adjustPLightDialog::adjustPLightDialog(edit& controller, coreWindow* owner, int32_t panelMask)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner,
                    panelMask, -1, -1)
{
    setTitle(loadResourceString(kLightDialogTitle));
    mPanel = std::make_shared<LightPanel>(this, controller, true);
    addPanel(mPanel);
}

adjustPLightDialog::~adjustPLightDialog() = default;

int32_t openLightDialog(edit& controller, coreWindow* owner)
{
    // Without the toolkit (the program going down) there is no dialog.
    if (wxTheApp == nullptr) {
        return 0;
    }
    adjustPLightDialog dialog(controller, owner);
    return dialog.doModal();
}

int32_t plight::openDialog(edit& controller) { return openLightDialog(controller, nullptr); }
