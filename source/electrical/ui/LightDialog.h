#pragma once
// The light specification dialog: the lights of every selected object that
// owns lights (plan lights, fixtures, symbols) on a "Light Data" page in
// front of the layer page. The page edits copies of the lights at one index
// of every owner; OK writes the edited settings into the owners' lights.
#include <cstdint>
#include <memory>

#include "dialogs/attributesDlg.h"
#include "shell/FileChooser.h"

class LightPanel;
class edit;

class adjustPLightDialog : public attributesDlg {
public:
    // The layer page.
    static constexpr int32_t kLightDialogPanels = 256;
    // The items of the "Light Data" page.
    static constexpr int32_t kKindItem = 201;
    static constexpr int32_t kColorItem = 202;
    static constexpr int32_t kOnItem = 203;
    static constexpr int32_t kCastsShadowsItem = 204;
    static constexpr int32_t kAttenuatedItem = 205;
    static constexpr int32_t kConstantAttenuationItem = 206;
    static constexpr int32_t kLinearAttenuationItem = 207;
    static constexpr int32_t kQuadraticAttenuationItem = 208;
    static constexpr int32_t kCutOffLabelItem = 209;
    static constexpr int32_t kDropOffLabelItem = 210;
    static constexpr int32_t kCutOffItem = 211;
    static constexpr int32_t kDropOffItem = 212;
    static constexpr int32_t kIntensityTrackbar = 213;
    static constexpr int32_t kFixtureOffset2Item = 215;
    static constexpr int32_t kTiltLabelItem = 216;
    static constexpr int32_t kTiltItem = 217;
    static constexpr int32_t kAutoIntensityItem = 218;
    static constexpr int32_t kDirectionLabelItem = 222;
    static constexpr int32_t kDirectionItem = 223;
    static constexpr int32_t kShowPositionItem = 224;
    static constexpr int32_t kSideOffsetItem = 225;
    static constexpr int32_t kFixtureOffset1Item = 226;
    // The views a light shows in: ray tracing, camera views, all.
    static constexpr int32_t kRaytraceOnlyItem = 227;
    static constexpr int32_t kCameraViewOnlyItem = 228;
    static constexpr int32_t kAllViewsItem = 229;
    static constexpr int32_t kMixedViewsItem = 238;
    static constexpr int32_t kAddLightItem = 233;
    static constexpr int32_t kDeleteLightItem = 234;
    static constexpr int32_t kLightChooserItem = 235;
    static constexpr int32_t kIntensityEdit = 256;

    // With the list locked the page edits the lights the owners have; else
    // it also adds and deletes lights and moves them on their fixtures.
    adjustPLightDialog(edit& controller, coreWindow* owner, int32_t panelMask = kLightDialogPanels,
                       bool lockLightList = true);
    ~adjustPLightDialog() override;

private:
    std::shared_ptr<LightPanel> mPanel;
};

// The custom colours of the light colour choosers: the colour shown, then
// pale yellows.
CustomColours lightChooserColours(const rgbColor& shown);

// The dialog over the edit's light owners; its result (above 0 for OK).
int32_t openLightDialog(edit& controller, coreWindow* owner, bool lockLightList = true);
