#pragma once
// Grow all Plants: the user picks one age in months, the document keeps it as
// its plant age, and the plant images and placed plant symbols of every floor
// take the height their plant data give for that age.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/modalDialog.h"

class Document;
class coreWindow;
class sliderEditControl;

class PlantGrowthDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1710;
    static constexpr int32_t kAgeSlider = 1001;
    static constexpr int32_t kAgeEdit = 1002;
    static constexpr int32_t kAgeText = 1003;
    static constexpr int32_t kMostMonths = 240;

    PlantGrowthDlg(int32_t months, coreWindow* owner);
    ~PlantGrowthDlg() override;

    int32_t getMonths() const { return mMonths; }
    // The age as whole years and months: "2 Year(s)  6 Month(s)".
    static std::string describeAge(int32_t months);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void showAge();

    int32_t mMonths;
    std::unique_ptr<sliderEditControl> mSlider;
};

// Shows the dialog from the months; on OK the chosen months are stored and
// true answered, on Cancel the months stay.
bool runPlantGrowthDialog(int32_t& months, coreWindow* owner);

// The command: the document's plants shown at the age the user picks.
void growAllPlants(Document* document, coreWindow* owner);
