// Grow all Plants on screen: the age the user types shows as years and months
// and holds within 240 months, OK keeps it as the document's plant age and
// every plant image and placed plant symbol of every floor takes the height
// of its plant at that age, Cancel changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "symbols/ui/PlantGrowthDlg.h"
#include "symbols/SymbolObject.h"
#include "symbols/plantSymbol.h"
#include "symbols/plantImage.h"

using dialog_driving::settle;
using testing_support::HookGuard;

namespace {

std::string shownAge(PlantGrowthDlg& dialog)
{
    auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(PlantGrowthDlg::kAgeText));
    return text != nullptr ? text->GetLabel().utf8_string() : std::string("(no text)");
}

int sliderPosition(PlantGrowthDlg& dialog)
{
    auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(PlantGrowthDlg::kAgeSlider));
    return slider != nullptr ? slider->GetValue() : -1;
}

// The user types the months and ends the dialog with the button.
void typeMonthsAndClose(PlantGrowthDlg& dialog, const std::string& months, int button)
{
    wxUIActionSimulator user;
    dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.FindWindow(PlantGrowthDlg::kAgeEdit)), months);
    testing_support::clickControl(dialog, button);
}

plantImage* addPlant(plan& floor, double matureHeight, int32_t matureAge, int32_t startAge, double ratio)
{
    auto* plant = new plantImage(floor.getDocument());
    plant->setMatureHeight(matureHeight);
    plant->setMatureAge(matureAge);
    plant->setStartAge(startAge);
    plant->setWidthToHeightRatio(ratio);
    floor.addBillboard(plant);
    plant->setHeight(160);
    return plant;
}

// A placed plant symbol 50 inches high.
SymbolObject* addPlantSymbol(plan& floor, double matureHeight)
{
    plantSymbol plant(floor.getDocument());
    plant.setMatureHeight(matureHeight);
    plant.setMatureAge(60);
    plant.setDimension(2, 50.0);
    auto* object = new SymbolObject(plant, &floor);
    floor.addCabinet(object);
    return object;
}

double symbolHeight(SymbolObject& object)
{
    return object.getLinkedSymbol() != nullptr ? object.getLinkedSymbol()->getDimension(2) : -1.0;
}

class PlantGrowth : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    dialog_driving::OwnerFrame mOwner;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST(PlantHeight, GrowthIsLinearToMaturityFromTheStartingAge)
{
    struct Case {
        double matureHeight;
        int32_t matureAge;
        int32_t startAge;
        float age;
        double height;
    };
    const Case cases[] = {
        {120.0, 60, 0, 30.0f, 60.0},   {120.0, 60, 0, 0.0f, 0.0},    {120.0, 60, 0, 60.0f, 120.0},
        {120.0, 60, 0, 200.0f, 120.0}, {120.0, 60, 24, 12.0f, 48.0}, {120.0, 60, 24, 36.0f, 72.0},
        {120.0, 0, 0, 30.0f, 120.0},   {0.0, 60, 0, 30.0f, 0.0},
    };
    for (const Case& c : cases) {
        plantObject plant;
        plant.setMatureHeight(c.matureHeight);
        plant.setMatureAge(c.matureAge);
        plant.setStartAge(c.startAge);
        EXPECT_DOUBLE_EQ(plant.heightAtAge(c.age), c.height)
            << c.matureHeight << " " << c.matureAge << " " << c.startAge << " at " << c.age;
    }
}

TEST_F(PlantGrowth, TheAgeShowsAsYearsAndMonthsAndStaysWithinTwentyYears)
{
    struct Case {
        std::string typed;
        int months;
        std::string shown;
    };
    const Case cases[] = {
        {"42", 42, "3 Year(s)  6 Month(s)"},
        {"7", 7, "0 Year(s)  7 Month(s)"},
        {"300", 240, "20 Year(s)  0 Month(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PlantGrowthDlg dialog(30, mOwner.get());
        std::string first;
        int firstPosition = -1;
        std::string after;
        int afterPosition = -1;
        const int result = dialog_driving::runWhenShown<PlantGrowthDlg>(dialog, [&](PlantGrowthDlg& open) {
            first = shownAge(open);
            firstPosition = sliderPosition(open);
            wxUIActionSimulator user;
            dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(open.FindWindow(PlantGrowthDlg::kAgeEdit)),
                                     c.typed);
            after = shownAge(open);
            afterPosition = sliderPosition(open);
            testing_support::clickControl(open, IDOK);
        });
        EXPECT_EQ(first, "2 Year(s)  6 Month(s)");
        EXPECT_EQ(firstPosition, 30);
        EXPECT_EQ(after, c.shown);
        EXPECT_EQ(afterPosition, c.months);
        EXPECT_GT(result, 0);
        EXPECT_EQ(dialog.getMonths(), c.months);
    }
}

TEST_F(PlantGrowth, OkGrowsThePlantsOfEveryFloorAndCancelChangesNothing)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& first = *document.getFloorPlan(1);
    ASSERT_FALSE(first.isMetricDocument());
    // Imperial: 16 fine units to the inch.
    plantImage* halfGrown = addPlant(first, 120.0, 60, 0, 0.5);
    plantImage* noHeight = addPlant(first, 0.0, 60, 0, 1.0);
    plantImage* uneven = addPlant(first, 60.9, 0, 0, 1.0);
    plantImage* upstairs = addPlant(*document.getFloorPlan(2), 120.0, 60, 0, 0.5);
    SymbolObject* tree = addPlantSymbol(first, 120.0);
    SymbolObject* upstairsTree = addPlantSymbol(*document.getFloorPlan(2), 240.0);
    SymbolObject* unknownHeight = addPlantSymbol(*document.getFloorPlan(2), 0.0);

    // Cancel: the age and every plant stay.
    {
        testing_support::WhenShown<PlantGrowthDlg> drive(
            [](PlantGrowthDlg& open) { typeMonthsAndClose(open, "30", IDCANCEL); });
        growAllPlants(&document, mOwner.get());
    }
    EXPECT_EQ(document.getPlantAge(), 0);
    for (const plantImage* plant : {halfGrown, noHeight, uneven, upstairs}) {
        EXPECT_EQ(plant->getHeight(), 160);
    }
    for (SymbolObject* object : {tree, upstairsTree, unknownHeight}) {
        EXPECT_DOUBLE_EQ(symbolHeight(*object), 50.0);
    }

    // OK at 30 months: without an open plan view the end of the command
    // finds no view to draw again.
    {
        testing_support::WhenShown<PlantGrowthDlg> drive(
            [](PlantGrowthDlg& open) { typeMonthsAndClose(open, "30", IDOK); });
        EXPECT_THROW(growAllPlants(&document, mOwner.get()), VixException);
    }
    EXPECT_EQ(document.getPlantAge(), 30);
    struct Expected {
        const plantImage* plant;
        int32_t height;
        double width;
    };
    const Expected expected[] = {
        {halfGrown, 960, 480.0},
        {noHeight, 160, 160.0},
        {uneven, 960, 974.0},
        {upstairs, 960, 480.0},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.plant->getHeight(), e.height);
        EXPECT_DOUBLE_EQ(e.plant->getHalfWidth() * 2.0 * 16.0, e.width);
    }
    EXPECT_DOUBLE_EQ(symbolHeight(*tree), 60.0);
    EXPECT_DOUBLE_EQ(symbolHeight(*upstairsTree), 120.0);
    EXPECT_DOUBLE_EQ(symbolHeight(*unknownHeight), 50.0) << "a plant without a mature height keeps its size";

    // The dialog opens at the age the document keeps.
    std::string shown;
    {
        testing_support::WhenShown<PlantGrowthDlg> drive([&shown](PlantGrowthDlg& open) {
            settle(60);
            shown = shownAge(open);
            testing_support::clickControl(open, IDCANCEL);
        });
        growAllPlants(&document, mOwner.get());
    }
    EXPECT_EQ(shown, "2 Year(s)  6 Month(s)");
}

TEST_F(PlantGrowth, WithoutADocumentNothingOpens)
{
    testing_support::ReportWatch watch(true);
    bool opened = false;
    {
        testing_support::WhenShown<PlantGrowthDlg> drive([&opened](PlantGrowthDlg& open) {
            opened = true;
            testing_support::clickControl(open, IDCANCEL);
        });
        growAllPlants(nullptr, mOwner.get());
        settle(100);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(watch.count("314005329"), 1);
}
