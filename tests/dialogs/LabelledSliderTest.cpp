// The labelled slider on screen: in percent mode the edit shows the
// trackbar's position as a percentage of its maximum and a typed percentage
// moves the trackbar (halves rounded to the even position), a value beyond
// the range is held to it, and objects that differ show "No Change" with the
// trackbar left where the first put it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/modalDialog.h"
#include "dialogs/sliderEditControl.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kTrackbar = 700;
constexpr int32_t kEdit = 701;
constexpr int32_t kOther = 702;

class SliderDialog : public modalDialog {
public:
    explicit SliderDialog(coreWindow* owner) : modalDialog(nullptr, owner, 1190, kDialogBox) {}

    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxSlider(window, kTrackbar, 0, 0, 10, wxDefaultPosition, wxSize(200, -1)), 0, wxALL, 4);
        column->Add(new wxTextCtrl(window, kEdit, wxEmptyString), 0, wxALL, 4);
        column->Add(new wxTextCtrl(window, kOther, wxEmptyString), 0, wxALL, 4);
        column->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
        window->SetSizer(column);
    }
};

class LabelledSliderTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    void run(const std::function<void(SliderDialog&)>& act)
    {
        SliderDialog dialog(mOwner.get());
        dialog_driving::runWhenShown<SliderDialog>(dialog, [&](SliderDialog& shown) {
            act(shown);
            testing_support::clickControl(shown, IDCANCEL);
        });
    }

    static void moveTrackbar(SliderDialog& dialog, int position)
    {
        dialog_driving::moveTrackbar(dynamic_cast<wxSlider*>(dialog.FindWindow(kTrackbar)), position);
    }

    void type(SliderDialog& dialog, const std::string& text)
    {
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kEdit)), text);
        clickOn(user, dialog.FindWindow(kOther));
    }

    static std::string edit(SliderDialog& dialog)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kEdit))->GetValue().utf8_string();
    }
    static int trackbar(SliderDialog& dialog) { return dynamic_cast<wxSlider*>(dialog.FindWindow(kTrackbar))->GetValue(); }

    dialog_driving::OwnerFrame mOwner;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    wxUIActionSimulator user;
};

} // namespace

TEST_F(LabelledSliderTest, PercentModeShowsTheShareOfTheMaximumAndTakesATypedShareBackRoundedToEven)
{
    run([&](SliderDialog& dialog) {
        LabelledSlider slider(&dialog, 0, kTrackbar, kEdit, 1, 755, 0, true);
        moveTrackbar(dialog, 151);
        EXPECT_EQ(edit(dialog), "20");
        EXPECT_EQ(slider.getValue(), 151);
        // 50 % of 755 is 377.5: the even neighbour.
        type(dialog, "50");
        EXPECT_EQ(trackbar(dialog), 378);
        EXPECT_EQ(slider.getValue(), 378);
        EXPECT_EQ(edit(dialog), "50");
        // Beyond 100 % the trackbar goes to its end and the edit says 100.
        type(dialog, "150");
        EXPECT_EQ(trackbar(dialog), 755);
        EXPECT_EQ(edit(dialog), "100");
    });
    // Halves both ways, and a maximum of 100 showing the position itself.
    EXPECT_EQ(LabelledSlider::fromPercent(50, 755), 378);
    EXPECT_EQ(LabelledSlider::fromPercent(10, 5), 0);   // 0.5: to 0
    EXPECT_EQ(LabelledSlider::fromPercent(30, 5), 2);   // 1.5: to 2
    EXPECT_EQ(LabelledSlider::toPercent(151, 755), 20);
    for (int position = 0; position <= 100; ++position) {
        EXPECT_EQ(LabelledSlider::toPercent(position, 100), position);
    }
}

TEST_F(LabelledSliderTest, ObjectsThatDifferShowNoChangeAndLeaveTheTrackbarWhereTheFirstPutIt)
{
    run([&](SliderDialog& dialog) {
        LabelledSlider slider(&dialog, 0, kTrackbar, kEdit, 0, 500, 50, false);
        slider.mergeValue(300);
        slider.mergeValue(300);
        EXPECT_EQ(edit(dialog), "300");
        EXPECT_FALSE(slider.isNoChange());
        slider.mergeValue(900); // held to 500, still a different value
        EXPECT_TRUE(slider.isNoChange());
        EXPECT_EQ(edit(dialog), "No Change");
        EXPECT_EQ(trackbar(dialog), 300);
        // A typed number ends the mixed state.
        type(dialog, "120");
        EXPECT_FALSE(slider.isNoChange());
        EXPECT_EQ(trackbar(dialog), 120);
    });
}
