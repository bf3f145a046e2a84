// The real program in this process: a click on the edge of a closed polyline
// in Select Objects selects it and shows its whole area in the selection
// highlight colour; a click on empty plan takes the highlight away again.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "shell/PrefMgr.h"

using namespace appdraw;

TEST(PolylineSelectRun, AClickedClosedPolylineShowsItsAreaInTheHighlightColour)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        const rgbColor highlight(0, 180, 0);
        getPrefMgr().setColor(kPrefSelectionHighlightColor, highlight);

        // A square from (100, 100) to (200, 200) on the screen.
        const devTrans transform = view.getTransform();
        const Location2 corners[4] = {transform.deviceToPlan(Location2(100, 100)),
                                      transform.deviceToPlan(Location2(200, 100)),
                                      transform.deviceToPlan(Location2(200, 200)),
                                      transform.deviceToPlan(Location2(100, 200))};
        auto* square = new polyLineS2;
        for (int i = 0; i < 4; ++i) {
            square->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        square->setClosed(true);
        square->recalculate();
        square->initForPlan(floor, floor);
        floor->addObject(square);

        const auto at = [](const std::vector<int64_t>& pixels, int x, int y) {
            return pixels[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)];
        };
        // Away from the centre, where the move handle shows.
        const Location2 inside[] = {Location2(120, 180), Location2(110, 190), Location2(190, 110), Location2(180, 130)};
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_GT(inkAround(before, background, Location2(150, 100), 2), 0) << "the polyline is not drawn";
        for (const Location2& p : inside) {
            ASSERT_EQ(at(before, static_cast<int>(p.x), static_cast<int>(p.y)), background);
        }

        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        click(*window, 150, 101);
        ASSERT_NE(info.getEdit(), nullptr) << "the click selected nothing";
        EXPECT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{square});
        const std::vector<int64_t> selected = bufferPixels(*window);
        // The selection shows over the plan a little translucent: every point
        // of the area is one colour, green as the highlight is.
        const int64_t shown = at(selected, 120, 180);
        const int red = static_cast<int>((shown >> 16) & 0xFF);
        const int green = static_cast<int>((shown >> 8) & 0xFF);
        const int blue = static_cast<int>(shown & 0xFF);
        EXPECT_NE(shown, background);
        EXPECT_GT(green, red + 100) << std::hex << shown;
        EXPECT_GT(green, blue + 100) << std::hex << shown;
        for (const Location2& p : inside) {
            EXPECT_EQ(at(selected, static_cast<int>(p.x), static_cast<int>(p.y)), shown) << p.x << ", " << p.y;
        }
        // Outside the square the plan is as it was.
        EXPECT_EQ(at(selected, 250, 150), background);
        EXPECT_EQ(at(selected, 150, 250), background);

        click(*window, 300, 300);
        pumpEventsUntil([&] { return info.getEdit() == nullptr; }, 2000);
        const std::vector<int64_t> after = bufferPixels(*window);
        for (const Location2& p : inside) {
            EXPECT_EQ(at(after, static_cast<int>(p.x), static_cast<int>(p.y)), background) << p.x << ", " << p.y;
        }
    });
}
