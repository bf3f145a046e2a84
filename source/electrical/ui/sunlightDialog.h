#pragma once
// "Default Sun Light Specification": the intensity, tilt, direction and
// colour of the sun lights an edit holds. Fields where the lights differ
// show "No Change" and are left alone on OK; Cancel changes nothing.
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/rgbColor.h"

class coreWindow;
class edit;
class plight;
class sliderEditControl;

class sunlightDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 911;
    static constexpr int32_t kIntensityTrackbar = 113;
    static constexpr int32_t kIntensityEdit = 137;
    static constexpr int32_t kTiltItem = 119;
    static constexpr int32_t kDirectionItem = 125;
    static constexpr int32_t kColorItem = 202;

    // The lights among the controller's selection (or its one edited object).
    sunlightDialog(edit& controller, coreWindow* owner);
    ~sunlightDialog() override;

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    const std::vector<plight*>& getLights() const { return mLights; }
    // The colour the swatch shows; white while the lights differ.
    rgbColor getShownColor() const;
    bool isIntensityNoChange() const;
    int32_t getIntensity() const;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void showColor();

    edit& mEdit;
    std::vector<plight*> mLights;
    std::unique_ptr<sliderEditControl> mIntensitySlider;
    // Angles held in radians: the tilt above the horizon and the plan aim.
    PropertyControl<double> mTiltControl{kAngle, -std::numbers::pi / 2.0, std::numbers::pi / 2.0};
    PropertyControl<double> mDirectionControl{kAngle, std::numeric_limits<double>::lowest(),
                                              std::numeric_limits<double>::max()};
    rgbColor mColor{255, 255, 255};
    bool mColorNoChange = false;
};
