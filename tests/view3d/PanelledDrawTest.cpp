// Drawing a vector 3D view panel by panel: the panels give the same
// picture as one pass, their status texts, faces across two panels, and
// Esc in the second panel.
#include <algorithm>
#include <array>
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "draw/DrawFixture.h"
#include "host/DebugOutput.h"
#include "host/TickCount.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::SceneFixture;
using hidden_test::square;

namespace {

constexpr uint32_t kPanelGrey = 0x00808080;
constexpr int kPanelPrefUseBsp = 218;
constexpr int kPanelPrefUsePanels = 219;

// A parallel view of a 400 x 300 device looking down from above.
devTrans3 panelViewFromAbove()
{
    devTrans3 view(400.0, 300.0);
    view.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
    return view;
}

// Squares in a grid with smaller ones over them, some across the grid's
// cells. The view shows 300 device units a world unit.
void addPanelScene(SceneFixture& f)
{
    f.scene->setConv3D(panelViewFromAbove());
    constexpr double k = 1.0 / 300.0;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double x = (-150.0 + i * 50.0) * k;
            const double y = (-100.0 + j * 50.0) * k;
            f.add(square(x, y, x + 40.0 * k, y + 40.0 * k, 0.0));
            f.add(square(x + 20.0 * k, y + 10.0 * k, x + 70.0 * k, y + 20.0 * k, (5.0 + i + j) * k));
        }
    }
}

struct PanelPicture {
    draw_test::Scene picture{400, 300, kPanelGrey};
    std::vector<std::string> texts;
};

void drawPanelled(PanelPicture& out, bool useBsp, bool usePanels, int columnFaces, int rowFaces,
              const std::function<bool(const std::vector<std::string>&)>& cancel = {})
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setFlag(kPanelPrefUseBsp, useBsp);
    getPrefMgr().setFlag(kPanelPrefUsePanels, usePanels);
    getPrefMgr().values().setInt(83, columnFaces);
    getPrefMgr().values().setInt(134, rowFaces);
    testing_support::HookGuard<StatusTextSink> sink{setStatusTextSink,
                                                    [&](const std::string& text) { out.texts.push_back(text); }};
    uint32_t now = 0;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&]() { return now += 101; }};
    SceneFixture f;
    addPanelScene(f);
    if (cancel) {
        f.scene->setCancelCheck([&]() { return cancel(out.texts); });
    }
    f.scene->drawForView(out.picture.context, &out.picture.view, {0.0, 0.0, 400.0, 300.0});
}

int countTextsStarting(const std::vector<std::string>& texts, const std::string& start)
{
    int n = 0;
    for (const std::string& text : texts) {
        n += text.rfind(start, 0) == 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(PanelledDraw, PanelsPaintWhatOnePassPaints)
{
    PanelPicture onePass;
    drawPanelled(onePass, true, false, 10000, 2000);
    EXPECT_EQ(countTextsStarting(onePass.texts, "Panel "), 0) << "BSP without panels draws one pass";
    EXPECT_EQ(countTextsStarting(onePass.texts, "Done"), 1);
    ASSERT_GT(onePass.picture.target.painted(kPanelGrey).size(), 1000u);

    PanelPicture panelled;
    drawPanelled(panelled, false, true, 3, 2);
    const int panels = countTextsStarting(panelled.texts, "Panel ");
    EXPECT_GT(panels, 4) << "small limits cut the picture";
    EXPECT_EQ(countTextsStarting(panelled.texts, "Panel 1 of " + std::to_string(panels)), 1);
    EXPECT_EQ(countTextsStarting(panelled.texts, "Optimizing Panels"), 1);
    EXPECT_TRUE(std::equal(panelled.picture.target.bitmap->pixels.begin(), panelled.picture.target.bitmap->pixels.end(),
                           onePass.picture.target.bitmap->pixels.begin()))
        << "faces across panels are drawn in each";

    PanelPicture single;
    drawPanelled(single, false, true, 10000, 2000);
    EXPECT_EQ(countTextsStarting(single.texts, "Panel 1 of 1"), 1);
}

TEST(PanelledDraw, EscInTheSecondPanelKeepsTheFirst)
{
    PanelPicture full;
    drawPanelled(full, false, true, 3, 2);
    PanelPicture cancelled;
    drawPanelled(cancelled, false, true, 3, 2, [](const std::vector<std::string>& texts) {
        return countTextsStarting(texts, "Panel 2 of ") > 0;
    });
    EXPECT_EQ(countTextsStarting(cancelled.texts, "Panel 3 of "), 0) << "no panel after the cancel";
    const auto drawn = cancelled.picture.target.painted(kPanelGrey);
    EXPECT_GT(drawn.size(), 0u) << "the first panel stays drawn";
    EXPECT_LT(drawn.size(), full.picture.target.painted(kPanelGrey).size());
    for (const auto& [x, y] : drawn) {
        ASSERT_EQ(cancelled.picture.target.at(x, y), full.picture.target.at(x, y)) << x << ", " << y;
    }
}

TEST(PanelledDraw, TheOutlinePreparationGivesTheCollectorTheScenesAreaUnlessALayoutKeepsLinesApart)
{
    constexpr double k = 1.0 / 300.0;
    for (const bool useBsp : {false, true}) {
        testing_support::PreferencesGuard preferences;
        getPrefMgr().setFlag(kPanelPrefUseBsp, useBsp);
        std::vector<std::string> debug;
        host::DebugOutputSink saved =
            host::setDebugOutputSink([&](const std::string& text) { debug.push_back(text); });
        SceneFixture f;
        addPanelScene(f);
        TovelView view;
        std::vector<std::pair<viewScene::DeviceRect, double>> handed;
        const auto collector = [&](const viewScene::DeviceRect& area, double tolerance) {
            handed.emplace_back(area, tolerance);
        };
        f.scene->setCancelled(true);
        f.scene->prepareObjectOutline(&view, collector, false);
        EXPECT_FALSE(f.scene->isCancelled());
        ASSERT_EQ(handed.size(), 1u) << useBsp;
        // The squares span x -150 to 170 and y -100 to 90 (in 1/300): their
        // device bounds, widened by one unit.
        const Location3 a = f.scene->getConv3D()->planToDevice3(Location3(-150.0 * k, -100.0 * k, 0.0));
        const Location3 b = f.scene->getConv3D()->planToDevice3(Location3(170.0 * k, 90.0 * k, 0.0));
        const std::array<double, 4> expected{std::min(a.x, b.x) - 1.0, std::min(a.y, b.y) - 1.0,
                                             std::max(a.x, b.x) + 1.0, std::max(a.y, b.y) + 1.0};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(handed[0].first[i], expected[i], 1e-6) << useBsp << " side " << i;
        }
        EXPECT_EQ(handed[0].second, 100000.0 * DBL_EPSILON);
        // Only the tree ordering orders the faces here.
        const auto sorted = std::count_if(debug.begin(), debug.end(), [](const std::string& text) {
            return text.find("Sorted and split") != std::string::npos;
        });
        EXPECT_EQ(sorted, useBsp ? 1 : 0);

        // A layout hands nothing over unless layouts merge their lines.
        getPrefMgr().values().setInt(123, 0);
        f.scene->prepareObjectOutline(&view, collector, true);
        EXPECT_EQ(handed.size(), 1u);
        getPrefMgr().values().setInt(123, 1);
        f.scene->prepareObjectOutline(&view, collector, true);
        EXPECT_EQ(handed.size(), 2u);
        host::setDebugOutputSink(saved);
    }
}
