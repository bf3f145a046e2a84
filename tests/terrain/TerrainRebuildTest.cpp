// The staged rebuild of the terrain: the stale stages run in order under the
// progress dialog, each phase with its text and place on the overall gauge;
// a cancel or a failure throws away the stage in progress and every stage
// after it; the automatic rebuild keeps out of a running one and out of a
// document that turned it off.
#include "HeightFloor.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/window.h>

#include "common/ReportWatch.h"
#include "terrain/TerrainModifier.h"

namespace {

using namespace terrain_tests;
using testing_support::ReportWatch;

// A progress dialog that records where each update found the rebuild, and
// lets the test act there as a user's click would (cancel, or anything else
// a pending event may do).
class WatchedProgress : public progressDlg {
public:
    WatchedProgress() : progressDlg(nullptr, Terrain::kBuildingTerrainTitle, 0, kTwoBarTemplate) {}
    void pumpMessage() override
    {
        seen.emplace_back(getMessage(), getProgress());
        if (onPump) {
            onPump(*this);
        }
    }
    void cancel() { cancelDialog(0); }
    // The phase texts in the order the phases began (their first update).
    std::vector<std::pair<std::string, int32_t>> phaseStarts() const
    {
        std::vector<std::pair<std::string, int32_t>> starts;
        for (const auto& entry : seen) {
            if (starts.empty() || starts.back().first != entry.first) {
                starts.push_back(entry);
            }
        }
        return starts;
    }

    std::vector<std::pair<std::string, int32_t>> seen;
    std::function<void(WatchedProgress&)> onPump;
};

using Phases = std::vector<std::pair<std::string, int32_t>>;

struct Rebuild : HeightFloor {
    Rebuild()
    {
        terrain.setKernel(0);
        addCornerPoints(1.5, 5.5, 9.5, 13.5);
        addPoint(47, 52, 20);
    }
    // Cancels at the first update of the phase with the text.
    static void cancelIn(WatchedProgress& progress, const std::string& phase)
    {
        progress.onPump = [phase](WatchedProgress& p) {
            if (p.getMessage() == phase) {
                p.cancel();
            }
        };
    }
    uint32_t flags() const { return terrain.getStageFlags() & Terrain::kAllStagesWait; }
};

TEST_F(Rebuild, EveryStalePhaseRunsInOrderAtItsQuarterOfTheGauge)
{
    WatchedProgress progress;
    ASSERT_TRUE(terrain.rebuildWith(&progress));
    EXPECT_FALSE(terrain.wasCancelled());
    EXPECT_EQ(progress.phaseStarts(), (Phases{{"Interpolating", 0},
                                              {"Generating surface", 25},
                                              {"Contouring", 50},
                                              {"Rebuilding sun shadows", 75}}));
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(progress.getProgress(), 100) << "the last phase ends full";
    EXPECT_EQ(progress.getSecondProgress(), 100);
    EXPECT_GT(terrain.getTerrainSurface().getTriangleCount(), 0);
    EXPECT_FALSE(terrain.isRebuilding());
    EXPECT_EQ(terrain.getProgressDialog(), nullptr);

    // A phase's report: the overall gauge is phase × 25 + percent / 4.
    terrain.setProgressDialog(&progress);
    terrain.setStage(2);
    terrain.reportProgress(39);
    EXPECT_EQ(progress.getProgress(), 59);
    EXPECT_EQ(progress.getSecondProgress(), 39);
    terrain.setProgressDialog(nullptr);
}

TEST_F(Rebuild, OnlyTheStaleStagesRun)
{
    build();
    const std::vector<double> weights = radial().getWeights();
    ASSERT_FALSE(weights.empty());

    // Only the contours: "Contouring" at 50 and nothing else.
    terrain.setStageFlags(Terrain::kDirtyContours);
    WatchedProgress contours;
    ASSERT_TRUE(terrain.rebuildWith(&contours));
    EXPECT_EQ(contours.phaseStarts(), (Phases{{"Contouring", 50}}));
    EXPECT_EQ(flags(), 0u);

    // Only the surface: the data is collected again under the surface's
    // text at 25, the interpolator stays as it was.
    const int32_t triangles = terrain.getTerrainSurface().getTriangleCount();
    terrain.setStageFlags(Terrain::kDirtySurface);
    WatchedProgress surface;
    ASSERT_TRUE(terrain.rebuildWith(&surface));
    const Phases starts = surface.phaseStarts();
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), (std::pair<std::string, int32_t>{"Generating surface", 25}));
    for (const auto& start : starts) {
        EXPECT_NE(start.first, "Interpolating");
    }
    EXPECT_EQ(radial().getWeights(), weights) << "not solved again";
    EXPECT_EQ(terrain.getElevationSource().getElevationPoints().size(), 5u) << "collected again";
    EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), triangles);
    EXPECT_EQ(flags(), 0u) << "the later stages ran after it, without shadows at once";
}

TEST_F(Rebuild, ACancelThrowsAwayTheStageInProgressAndEveryStageAfterIt)
{
    build();
    const double before = heightAt(40, 60);

    // Cancelled while the surface is built: no surface, the surface and
    // what follows stale, the interpolator still answers.
    terrain.setStageFlags(Terrain::kDirtySurface);
    WatchedProgress inSurface;
    cancelIn(inSurface, "Generating surface");
    EXPECT_TRUE(terrain.rebuildWith(&inSurface)) << "a cancel is no refusal";
    EXPECT_TRUE(terrain.wasCancelled());
    EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), 0);
    EXPECT_EQ(flags(), Terrain::kDirtySurface | Terrain::kDirtyContours);
    EXPECT_TRUE(terrain.hasBuiltHeights());
    EXPECT_EQ(heightAt(40, 60), before);
    EXPECT_TRUE(terrain.getModifiers().getActive().empty());

    // Cancelled while interpolating: every stage cleared and stale.
    build();
    terrain.setStageFlags(Terrain::kDirtyInterpolation);
    WatchedProgress inSolve;
    cancelIn(inSolve, "Interpolating");
    EXPECT_TRUE(terrain.rebuildWith(&inSolve));
    EXPECT_TRUE(terrain.wasCancelled());
    EXPECT_EQ(flags(), Terrain::kAllStagesWait);
    EXPECT_EQ(radial().getPointCount(), 0);
    EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), 0);
    EXPECT_FALSE(terrain.hasBuiltHeights());
    EXPECT_EQ(inSolve.phaseStarts(), (Phases{{"Interpolating", 0}})) << "nothing after the cancelled phase";

    // Cancelled in the contours: the surface stays.
    build();
    terrain.setStageFlags(Terrain::kDirtyContours | Terrain::kDirtySunShadows);
    WatchedProgress inContours;
    cancelIn(inContours, "Contouring");
    EXPECT_TRUE(terrain.rebuildWith(&inContours));
    EXPECT_EQ(flags(), Terrain::kDirtyContours | Terrain::kDirtySunShadows);
    EXPECT_GT(terrain.getTerrainSurface().getTriangleCount(), 0);

    // Without a dialog the rebuild ends cancelled at once.
    EXPECT_TRUE(terrain.rebuildWith(nullptr));
    EXPECT_TRUE(terrain.wasCancelled());
}

TEST_F(Rebuild, AFailureInAPhaseIsReportedAndRolledBackLikeACancel)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        int code;
    };
    for (const Case& c : {Case{"out of memory", [] { throw std::bad_alloc(); }, 272032023},
                          Case{"any other", [] { throw std::runtime_error("broken"); }, 272032024}}) {
        SCOPED_TRACE(c.name);
        build();
        terrain.setStageFlags(Terrain::kDirtySurface);
        WatchedProgress progress;
        progress.onPump = [&c](WatchedProgress& p) {
            if (p.getMessage() == "Generating surface") {
                c.fail();
            }
        };
        ReportWatch watch;
        EXPECT_TRUE(terrain.rebuildWith(&progress));
        EXPECT_EQ(watch.countCode(c.code), 1);
        EXPECT_TRUE(terrain.wasCancelled());
        EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), 0);
        EXPECT_EQ(flags(), Terrain::kDirtySurface | Terrain::kDirtyContours);
        EXPECT_FALSE(terrain.isRebuilding());
    }
}

TEST_F(Rebuild, NoSecondRebuildStartsWhileTheFirstRuns)
{
    WatchedProgress progress;
    int tries = 0;
    progress.onPump = [&](WatchedProgress&) {
        ++tries;
        EXPECT_TRUE(terrain.isRebuilding());
        EXPECT_FALSE(terrain.rebuild());
        EXPECT_FALSE(terrain.rebuildIfNeeded());
        WatchedProgress other;
        EXPECT_FALSE(terrain.rebuildWith(&other));
        EXPECT_TRUE(other.seen.empty());
    };
    ASSERT_TRUE(terrain.rebuildWith(&progress));
    EXPECT_GE(tries, 4);
    EXPECT_FALSE(terrain.wasCancelled());
    EXPECT_EQ(flags(), 0u);
}

TEST_F(Rebuild, TheAutomaticRebuildWaitsForStaleStagesAndKeepsOutWhenTheDocumentTurnedItOff)
{
    EXPECT_TRUE(terrain.rebuildIfNeeded());
    EXPECT_EQ(flags(), 0u);
    EXPECT_FALSE(terrain.rebuildIfNeeded()) << "nothing is stale";

    document.getGenInfo()->setDisplayOption(Terrain::kOptionNoAutomaticRebuild, true);
    terrain.setStageFlags(Terrain::kDirtyContours);
    EXPECT_FALSE(terrain.rebuildIfNeeded());
    EXPECT_EQ(flags(), Terrain::kDirtyContours);
    // Build Terrain rebuilds all the same.
    EXPECT_TRUE(terrain.rebuild());
    EXPECT_EQ(flags(), 0u);
}

TEST_F(Rebuild, BuildTerrainRunsUnderItsShownDialogWhoseCancelButtonCancels)
{
    // What the first update of the rebuild lets through: the dialog on
    // screen, and a click on its Cancel button.
    std::string title;
    bool shown = false;
    wxTheApp->CallAfter([&] {
        progressDlg* dialog = progressDlg::getShownProgress();
        if (dialog == nullptr) {
            return;
        }
        title = dialog->getTitle();
        shown = dialog->IsShown();
        wxWindow* cancel = dialog->FindWindow(IDCANCEL);
        if (cancel != nullptr) {
            wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
        }
    });
    EXPECT_TRUE(terrain.rebuild());
    EXPECT_EQ(title, "Building Terrain");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(terrain.wasCancelled()) << "the Cancel click did not reach the rebuild";
    EXPECT_EQ(flags(), Terrain::kAllStagesWait);
    EXPECT_EQ(progressDlg::getShownProgress(), nullptr) << "the dialog went with the rebuild";

    // Left alone, it runs to its end.
    EXPECT_TRUE(terrain.rebuild());
    EXPECT_FALSE(terrain.wasCancelled());
    EXPECT_EQ(flags(), 0u);
}

TEST_F(Rebuild, AnInvalidSettingOrNoPlanRefusesTheRebuild)
{
    ReportWatch watch;
    terrain.getProperties().surfaceTriangleSize = -1.0;
    WatchedProgress progress;
    EXPECT_FALSE(terrain.rebuildWith(&progress));
    EXPECT_TRUE(progress.seen.empty());
    EXPECT_EQ(watch.countCode(272032020), 1);
    EXPECT_EQ(flags(), Terrain::kAllStagesWait);

    Terrain loose;
    EXPECT_FALSE(loose.rebuildWith(&progress)) << "no plan";
}

} // namespace
