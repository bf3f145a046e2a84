// A new user draws one wall in the real program (File > New Plan, Build >
// Wall > Straight Wall, one drag) and saves the plan: the saved wall's top
// lies at the floor's base plus the default ceiling of 97 1/8 in (242.8 cm
// in a metric plan) and its bottom at the base, over its whole length, read
// back through the program's own reader.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "foundation/Units.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The height segments of the first floor's walls of a saved plan.
struct SavedWallHeights {
    std::string why;
    double base = 0.0;
    bool metric = false;
    std::vector<double> lengths;
    std::vector<std::vector<WallHeightSegment>> segments;
};

SavedWallHeights readSavedWallHeights(const fs::path& path)
{
    SavedWallHeights saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        saved.base = floor.getFloorElevation();
        saved.metric = gUseMetric != 0;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                saved.lengths.push_back(wall->getLength());
                saved.segments.push_back(wall->getHeightSegments());
            }
        }
    });
    return saved;
}

} // namespace

TEST(WallHeightsRoad, ADrawnWallIsSavedWithItsDefaultTopAndBottom)
{
    road::RoadSession session("road-wallheights");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    road::drawStraightWalls(session, {{cx - 200, cy, cx + 200, cy}});

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "onewall.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);

    const SavedWallHeights saved = readSavedWallHeights(path);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.segments.size(), 1u) << "one drag draws one wall";
    const double length = saved.lengths[0];
    EXPECT_GT(length, 1.0);
    int tops = 0;
    int bottoms = 0;
    for (const WallHeightSegment& s : saved.segments[0]) {
        if (s.getKind() != WallHeightSegment::kTop && s.getKind() != WallHeightSegment::kBase) {
            continue;
        }
        const bool top = s.getKind() == WallHeightSegment::kTop;
        (top ? tops : bottoms) += 1;
        const double want = top ? saved.base + (saved.metric ? 242.8 : 97.125) : saved.base;
        EXPECT_DOUBLE_EQ(s.getHeight(0), want) << (top ? "top" : "bottom");
        EXPECT_DOUBLE_EQ(s.getHeight(1), want) << (top ? "top" : "bottom");
        EXPECT_EQ(s.getPosition(0), 0.0);
        EXPECT_DOUBLE_EQ(s.getPosition(1), length);
    }
    EXPECT_GE(tops, 1) << "the saved wall has no top";
    EXPECT_GE(bottoms, 1) << "the saved wall has no bottom";
}
