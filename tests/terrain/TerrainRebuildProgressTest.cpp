// The terrain's rebuild shows its progress through the display the windows
// install: the phases reach it, its Cancel stops the build, and without one
// installed the build runs to its end, reporting to nobody.
#include <memory>
#include <string>
#include <vector>

#include "HeightFloor.h"
#include "shell/BuildProgress.h"

namespace {

using namespace terrain_tests;

struct RebuildShown {
    std::vector<int16_t> titles;
    std::vector<std::string> messages;
    int updates = 0;
    bool cancel = false;
};

RebuildShown* gRebuildShown = nullptr;

class RebuildRecorder : public BuildProgress {
public:
    void setMessage(const std::string& text) override { gRebuildShown->messages.push_back(text); }
    void setStatusText(const std::string&) override {}
    bool setBothProgress(int32_t, int32_t) override
    {
        ++gRebuildShown->updates;
        return !gRebuildShown->cancel;
    }
    bool isCancelled() const override { return gRebuildShown->cancel; }
};

std::unique_ptr<BuildProgress> makeRebuildRecorder(int16_t stringId)
{
    gRebuildShown->titles.push_back(stringId);
    return std::make_unique<RebuildRecorder>();
}

// Installs a maker for one case and puts the program's back.
class RebuildMakerScope {
public:
    explicit RebuildMakerScope(BuildProgressMaker maker) : mPrevious(setBuildProgressMaker(maker)) {}
    ~RebuildMakerScope() { setBuildProgressMaker(mPrevious); }
    RebuildMakerScope(const RebuildMakerScope&) = delete;
    RebuildMakerScope& operator=(const RebuildMakerScope&) = delete;

private:
    BuildProgressMaker mPrevious;
};

struct RebuildProgress : HeightFloor {
    RebuildProgress()
    {
        addPoint(20, 20, 1);
        addPoint(80, 80, 5);
        addPoint(20, 80, 3);
    }
    RebuildShown shown;
};

TEST_F(RebuildProgress, ThePhasesReachTheInstalledDisplay)
{
    gRebuildShown = &shown;
    RebuildMakerScope scope(&makeRebuildRecorder);
    EXPECT_TRUE(terrain.rebuild());
    EXPECT_FALSE(terrain.needsRebuild());
    EXPECT_GT(terrain.getTerrainSurface().getTriangleCount(), 0);
    ASSERT_EQ(shown.titles.size(), 1u);
    EXPECT_EQ(shown.titles[0], Terrain::kBuildingTerrainTitle);
    ASSERT_FALSE(shown.messages.empty());
    EXPECT_EQ(shown.messages.back(), "Rebuilding sun shadows");
    EXPECT_GT(shown.updates, 0);
    gRebuildShown = nullptr;
}

TEST_F(RebuildProgress, CancelOnTheDisplayLeavesTheTerrainWaiting)
{
    shown.cancel = true;
    gRebuildShown = &shown;
    RebuildMakerScope scope(&makeRebuildRecorder);
    terrain.rebuild();
    EXPECT_TRUE(terrain.needsRebuild());
    EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), 0);
    gRebuildShown = nullptr;
}

TEST_F(RebuildProgress, WithoutADisplayTheBuildRunsToItsEnd)
{
    RebuildMakerScope scope(nullptr);
    EXPECT_TRUE(terrain.rebuild());
    EXPECT_FALSE(terrain.needsRebuild());
    EXPECT_GT(terrain.getTerrainSurface().getTriangleCount(), 0);
}

} // namespace
