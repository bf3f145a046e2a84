// The real program in this process: a line drawn in a new plan's window,
// then Display Options from the menu, where a click in the Disp cell of the
// line's layer and OK take the line's pixels out of the window; showing the
// layer again brings them back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "dialogs/LayersDialog.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;

constexpr int32_t kDisplayOptions = 406;

void settleInLayersDisplayRun(int milliseconds)
{
    pumpEventsUntil([] { return false; }, milliseconds);
}

void clickAt(wxUIActionSimulator& user, const wxPoint& at)
{
    user.MouseMove(at.x, at.y);
    settleInLayersDisplayRun(40);
    user.MouseClick();
    settleInLayersDisplayRun(80);
}

// The window buffer's pixels as the window last painted them, without
// asking for a paint: what the program itself refreshed.
std::vector<int64_t> pixelsAsPainted(mdiWindow& window)
{
    settleInLayersDisplayRun(300);
    std::vector<int64_t> pixels;
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr) {
        return pixels;
    }
    for (int y = 0; y < kBufferHeight; ++y) {
        for (int x = 0; x < kBufferWidth; ++x) {
            pixels.push_back(device->getPixel(x, y));
        }
    }
    return pixels;
}

// Tools > Display Options; in the dialog the user clicks the Disp cell of the
// layer's row and OK. Answers whether the dialog came and showed the layer.
bool toggleInDisplayOptions(LayerID layer)
{
    wxUIActionSimulator user;
    bool listed = false;
    bool came = false;
    testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& dialog) {
        came = true;
        settleInLayersDisplayRun(100);
        const int row = dialog.findRow(layer);
        listed = row >= 0;
        if (listed) {
            dialog.showRow(row);
            settleInLayersDisplayRun(40);
            const wxRect cell = dialog.getCellScreenRect(row, LayersDialog::kDisp);
            clickAt(user, wxPoint(cell.GetLeft() + cell.GetWidth() / 2, cell.GetTop() + cell.GetHeight() / 2));
        }
        const wxRect ok = dialog.FindWindow(IDOK)->GetScreenRect();
        clickAt(user, wxPoint(ok.GetLeft() + ok.GetWidth() / 2, ok.GetTop() + ok.GetHeight() / 2));
        settleInLayersDisplayRun(50);
        if (dialog.IsShown()) {
            dialog.dismissDialog(0);
        }
    });
    choose(kDisplayOptions);
    settleInLayersDisplayRun(200);
    return came && listed;
}

// Tools > Display Options; in the dialog the user chooses the layer set and
// presses OK. Answers whether the dialog came and offered the set.
bool chooseSetInDisplayOptions(const std::string& name)
{
    wxUIActionSimulator user;
    bool offered = false;
    bool came = false;
    testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& dialog) {
        came = true;
        settleInLayersDisplayRun(100);
        auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(LayersDialog::kSetChoice));
        const int entry = choice != nullptr ? choice->FindString(wxString::FromUTF8(name)) : wxNOT_FOUND;
        offered = entry != wxNOT_FOUND;
        if (offered) {
            // The choice tells the dialog as the toolkit does when the user
            // picks the entry.
            choice->SetSelection(entry);
            wxCommandEvent picked(wxEVT_CHOICE, LayersDialog::kSetChoice);
            picked.SetEventObject(choice);
            picked.SetInt(entry);
            choice->ProcessWindowEvent(picked);
            settleInLayersDisplayRun(50);
        }
        const wxRect ok = dialog.FindWindow(IDOK)->GetScreenRect();
        clickAt(user, wxPoint(ok.GetLeft() + ok.GetWidth() / 2, ok.GetTop() + ok.GetHeight() / 2));
        settleInLayersDisplayRun(50);
        if (dialog.IsShown()) {
            dialog.dismissDialog(0);
        }
    });
    choose(kDisplayOptions);
    settleInLayersDisplayRun(200);
    return came && offered;
}

} // namespace

TEST(LayersDisplayRun, HidingTheLinesLayerTakesItsPixelsOutOfTheWindowAndShowingItBringsThemBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 100, 150, 300, 150);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        const std::vector<Line*> lines = testing_support::linesOf(*floor);
        ASSERT_EQ(lines.size(), 1u);
        Line* line = lines.front();
        const LayerID layer = line->getEffectiveLayerId();
        ASSERT_TRUE(view.getLayerSpecConst(layer)->isDisplayed());
        const devTrans transform = view.getTransform();
        const Location2 a = transform.planToDevice(line->getEndPoint(STARTV));
        const Location2 b = transform.planToDevice(line->getEndPoint(ENDV));
        const Location2 middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        const Location2 quarter((3 * a.x + b.x) / 4, (3 * a.y + b.y) / 4);

        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_GT(inkAround(before, background, middle, 3), 0) << "the drawn line shows";
        ASSERT_GT(inkAround(before, background, quarter, 3), 0);

        ASSERT_TRUE(toggleInDisplayOptions(layer));
        EXPECT_FALSE(view.getLayerSpecConst(layer)->isDisplayed());
        const std::vector<int64_t> hidden = pixelsAsPainted(*window);
        EXPECT_EQ(inkAround(hidden, background, middle, 3), 0) << "the hidden layer's line still shows";
        EXPECT_EQ(inkAround(hidden, background, quarter, 3), 0);
        ASSERT_EQ(testing_support::linesOf(*floor).size(), 1u) << "hiding a layer keeps its objects";

        ASSERT_TRUE(toggleInDisplayOptions(layer));
        EXPECT_TRUE(view.getLayerSpecConst(layer)->isDisplayed());
        const std::vector<int64_t> again = pixelsAsPainted(*window);
        EXPECT_GT(inkAround(again, background, middle, 3), 0) << "the line is back";
        EXPECT_GT(inkAround(again, background, quarter, 3), 0);
    });
}

TEST(LayersSetRun, ASetChosenInDisplayOptionsIsTheOneThePlanIsDrawnWith)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 100, 150, 300, 150);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        const std::vector<Line*> lines = testing_support::linesOf(*floor);
        ASSERT_EQ(lines.size(), 1u);
        const devTrans transform = view.getTransform();
        const Location2 a = transform.planToDevice(lines.front()->getEndPoint(STARTV));
        const Location2 b = transform.planToDevice(lines.front()->getEndPoint(ENDV));
        const Location2 middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        ASSERT_GT(inkAround(bufferPixels(*window), background, middle, 3), 0) << "the drawn line shows";

        // A set of the document where every layer is off.
        layerGroup& group = floor->getLayerGroup();
        const std::string first = group.getCurrentSetName();
        ASSERT_NE(group.createPresetSet(12, "All Off Set", false), nullptr);
        ASSERT_EQ(group.getCurrentSetName(), first);

        ASSERT_TRUE(chooseSetInDisplayOptions("All Off Set"));
        EXPECT_EQ(group.getCurrentSetName(), "All Off Set");
        EXPECT_EQ(inkAround(pixelsAsPainted(*window), background, middle, 3), 0) << "the line is drawn with the new set";

        ASSERT_TRUE(chooseSetInDisplayOptions(first));
        EXPECT_EQ(group.getCurrentSetName(), first);
        EXPECT_GT(inkAround(pixelsAsPainted(*window), background, middle, 3), 0) << "the line is back";
        ASSERT_EQ(testing_support::linesOf(*floor).size(), 1u);
    });
}
