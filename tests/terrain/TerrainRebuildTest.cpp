// The staged rebuild of the terrain: the stale stages run in order under the
// progress dialog, each phase with its text and place on the overall gauge;
// a cancel or a failure throws away the stage in progress and every stage
// after it; the automatic rebuild keeps out of a running one and out of a
// document that turned it off.
#include "HeightFloor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "common/ReportWatch.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "terrain/FlatRegion.h"
#include "terrain/TerrainModifier.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "common/StateGuards.h"
#include "images/BillBoard.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"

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
    // text at 25, the interpolator stays as it was. A point added since the
    // last build is in the new data and on the new surface, but not in the
    // interpolator, which is not solved again.
    addPoint(70, 30, 50);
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
    EXPECT_EQ(radial().getPointCount(), 5);
    EXPECT_EQ(terrain.getElevationSource().getElevationPoints().size(), 6u) << "not collected again";
    const Location3* added = terrain.getTerrainSurface().getPointTree().findPoint(70, 30);
    ASSERT_NE(added, nullptr) << "the new point is not on the surface";
    EXPECT_EQ(added->z, 50.0);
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
    // The dialog stands over the program's main window.
    struct MainWindow {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Plan", wxPoint(800, 700), wxSize(220, 140));
        MainWindow() { frame->Show(); }
        ~MainWindow()
        {
            frame->Destroy();
            wxTheApp->ProcessIdle();
        }
    } mainWindow;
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

// The surface follows what stands on the ground and what bends it.
double surfaceHeight(const TerrainSurface& surface, double x, double y)
{
    const TerrainTriangle* t = surface.findTriangleAt(x, y);
    EXPECT_NE(t, nullptr) << x << ", " << y;
    return t != nullptr ? t->heightAt(x, y) : -1e9;
}

TEST_F(HeightFloor, TheSurfaceTakesABreakLinesTwoSidesAsEdgesSoTheGroundStepsBetweenThem)
{
    for (double x : {10.0, 30.0, 50.0, 70.0, 90.0}) {
        for (double y : {10.0, 25.0, 40.0}) {
            addPoint(x, y, 0.0);
            addPoint(x + 1, y + 50, 10.0);
        }
    }
    addBreak({{0, 48}, {100, 48}})->setWidth(60);
    build();
    const TerrainSurface& surface = terrain.getTerrainSurface();
    // One model unit to the right of the line (it runs east) and one to
    // its left.
    std::vector<double> sides;
    for (const TerrainPolygon& outline : surface.getOutlines()) {
        if (outline.getTag() == TerrainSurface::kOutlineBreakSide) {
            ASSERT_GE(outline.size(), 2);
            for (const Location3& v : outline.getVertices()) {
                EXPECT_EQ(v.y, outline.getVertex(0).y);
            }
            sides.push_back(outline.getVertex(0).y);
        }
    }
    EXPECT_EQ(sides, (std::vector<double>{47.0, 49.0}));
    // The ground is level up to each side and steps between them; the
    // points on the sides have their side's height.
    for (double x : {5.0, 33.0, 50.0, 77.0}) {
        EXPECT_NEAR(surfaceHeight(surface, x, 46.5), 0.0, 1e-9) << x;
        EXPECT_NEAR(surfaceHeight(surface, x, 49.5), 10.0, 1e-9) << x;
        const double middle = surfaceHeight(surface, x, 48.0);
        EXPECT_GT(middle, 0.5) << x;
        EXPECT_LT(middle, 9.5) << x;
    }
    ASSERT_NE(surface.getPointTree().findPoint(50, 47), nullptr);
    ASSERT_NE(surface.getPointTree().findPoint(50, 49), nullptr);
}

TEST_F(HeightFloor, TheTerrainsTwoMaterialPartsAreItsOwnAndItsSkirtsEachFallingBackToThePlansDefault)
{
    constexpr int kTerrainMaterialKind = 26;
    document.getGenInfo()->setDefaultMaterialNumber(kTerrainMaterialKind, 17);
    ASSERT_EQ(terrain.numMaterialParts(), 2);
    EXPECT_EQ(terrain.getMaterialPartName(0), "Terrain");
    EXPECT_EQ(terrain.getMaterialPartName(1), "Terrain Skirt");
    terrain.setMaterialNumber(0, int16_t(5));
    terrain.setMaterialNumber(1, lobject::kNoMaterial);
    EXPECT_EQ(terrain.getMaterialNumber(0), 5);
    EXPECT_EQ(terrain.getMaterialNumber(1), lobject::kNoMaterial);
    EXPECT_EQ(terrain.getDefaultMaterialNumber(1), 17);
    std::set<int16_t> used;
    terrain.collectMaterialIds(used);
    EXPECT_EQ(used, (std::set<int16_t>{5, 17}));
    terrain.setMaterialNumber(1, int16_t(9));
    EXPECT_EQ(terrain.getProperties().skirtMaterial, 9);
}

// A terrain round a building of four walls.
struct BuildingOnSite : ::testing::Test, rooms_test::WallPlan {
    BuildingOnSite()
    {
        testing_support::ensureGui();
        terrain.setFromPoints({{-200, -200}, {400, -200}, {400, 400}, {-200, 400}}, false, true);
        terrain.joinPlan(floor);
        terrain.setKernel(0);
        TerrainSpace::TerrainProperties& settings = terrain.getProperties();
        settings.triangleCountMode = TerrainSpace::TerrainProperties::kSizeDecides;
        settings.surfaceTriangleSize = 60.0;
        const double corners[4][3] = {{-150, -150, 0}, {350, -150, 20}, {-150, 350, 40}, {350, 350, 60}};
        for (const auto& c : corners) {
            auto* point = new ElevationPoint(&document, 0);
            point->setCentre(Location2(c[0], c[1]));
            point->setElevation(c[2]);
            floor->addObject(point);
        }
        loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    }
    void build()
    {
        terrain.invalidateAll();
        ASSERT_TRUE(terrain.buildWith(&dialog));
    }
    Terrain terrain;
    progressDlg dialog{nullptr, -1, 0};
};

TEST_F(BuildingOnSite, TheBuildingsFootprintIsCutOutOfTheGroundAndLevelledUnderAPad)
{
    build();
    // The outside of the walls, 6 thick on their lines.
    ASSERT_EQ(terrain.getBuildingFootprints().size(), 1u);
    const polyLineS2& footprint = *terrain.getBuildingFootprints().front();
    EXPECT_GT(footprint.getArea(), 0.0) << "the positive way round";
    TerrainPolygon outline;
    outline.buildFrom(footprint, 7.5, 0.0, 1e9);
    const TerrainSpace::TerrainBox box = outline.getBox();
    EXPECT_NEAR(box.xFrom, -3.0, 1e-9);
    EXPECT_NEAR(box.yFrom, -3.0, 1e-9);
    EXPECT_NEAR(box.xTo, 123.0, 1e-9);
    EXPECT_NEAR(box.yTo, 99.0, 1e-9);

    const TerrainSurface& surface = terrain.getTerrainSurface();
    ASSERT_EQ(surface.getHoles().size(), 1u);
    // Inside the footprint the ground is hidden and has no points; outside
    // it is drawn.
    size_t hidden = 0;
    TerrainSpace::TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        const Location3 inside = t->interiorPoint();
        const bool under = outline.contains(Location2(inside.x, inside.y));
        EXPECT_EQ((t->flags & TerrainTriangle::kHidden) != 0, under) << inside.x << ", " << inside.y;
        hidden += under ? 1 : 0;
    }
    EXPECT_GT(hidden, 1u);
    // A pad levels the ground under the building, and the terrain's
    // elevation follows the first footprint (a plan without a foundation
    // floor stands 12 in above the ground).
    ASSERT_EQ(terrain.getModifiers().getPads().size(), 1u);
    const double level = terrain.getModifiers().getPads().front()->getElevation();
    EXPECT_EQ(terrain.getBaseElevation(), level + 12.0);
    EXPECT_NEAR(surfaceHeight(surface, -3.0, 50.0), level, 1e-6);
    EXPECT_NEAR(surfaceHeight(surface, 60.0, -3.0), level, 1e-6);

    // Not cut: the footprint is no hole and the ground runs under it.
    terrain.getProperties().cutBuildingFootprints = false;
    build();
    ASSERT_EQ(terrain.getBuildingFootprints().size(), 1u);
    EXPECT_TRUE(terrain.getTerrainSurface().getHoles().empty());
    const TerrainTriangle* under = terrain.getTerrainSurface().findTriangleAt(60, 48);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->flags & TerrainTriangle::kHidden, 0);
}

} // namespace

namespace {

// The terrain's faces in a 3D model of its floor.
std::vector<const Face*> terrainFacesOfKind(plan3D& model, uint32_t kind)
{
    std::vector<const Face*> found;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr && face->mKind == kind) {
            found.push_back(face.get());
        }
    }
    return found;
}

// A house with no foundation stands on its first floor's floor, a foot over
// the ground: round the cut the ground rises to it, seen from outside, so
// that nothing shows under its walls; under a foundation floor it does not.
TEST_F(BuildingOnSite, TheGroundRisesToTheFloorOfAHouseWithoutAFoundation)
{
    constexpr uint32_t kSkirtKind = 101;
    terrain.getProperties().skirtDepth = 0.0;
    build();
    ASSERT_EQ(terrain.getTerrainSurface().getHoles().size(), 1u);
    plan3D model(floor, nullptr);
    terrain.buildFaces(model);
    const std::vector<const Face*> sides = terrainFacesOfKind(model, kSkirtKind);
    ASSERT_FALSE(sides.empty()) << "no face closes the cut round the house";
    const double floorLevel = floor->getFloorElevation();
    const Location2 middle(60.0, 48.0);
    double along = 0.0;
    for (const Face* side : sides) {
        double low = 1e9;
        double high = -1e9;
        for (const Location3& p : side->getVertices()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
            // On the footprint: the walls' outer faces, 6 thick on their lines.
            EXPECT_TRUE(std::fabs(p.x + 3.0) < 1e-6 || std::fabs(p.x - 123.0) < 1e-6 || std::fabs(p.y + 3.0) < 1e-6 ||
                        std::fabs(p.y - 99.0) < 1e-6)
                << p.x << ", " << p.y;
        }
        EXPECT_DOUBLE_EQ(high, floorLevel);
        EXPECT_NEAR(low, floorLevel - 12.0, 1e-6) << "the ground lies a foot under the floor";
        const Vector3 n = const_cast<Face*>(side)->computeNormal();
        const Location3& p = side->getVertices().front();
        EXPECT_LT(n.dx * (middle.x - p.x) + n.dy * (middle.y - p.y), 0.0) << "the face looks into the house";
        const Location3& q = side->getVertices()[1];
        along += std::hypot(q.x - p.x, q.y - p.y);
    }
    // All round the footprint.
    EXPECT_NEAR(along, 2 * (126.0 + 102.0), 1e-6);

    // A foundation floor under the first: its walls reach into the ground.
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan3D withFoundation(floor, nullptr);
    terrain.buildFaces(withFoundation);
    EXPECT_TRUE(terrainFacesOfKind(withFoundation, kSkirtKind).empty());
}

} // namespace

TEST_F(Rebuild, APictureOnTheGroundIsBuiltAgainWhenTheRebuildMovesTheGroundUnderIt)
{
    UnitSystemGuard imperial(false);
    document.getGenInfo()->setTerrain(&terrain);
    auto* picture = new BillBoard(&document);
    picture->setPosition(Location2(40.0, 60.0));
    floor->addBillboard(picture);
    plan3D model(nullptr, nullptr);
    const auto built = [&] {
        picture->build3DFaces(model);
        picture->setFacesValid(true);
    };
    built();
    const double before = picture->getBaseElevation();
    WatchedProgress progress;
    ASSERT_TRUE(terrain.rebuildWith(&progress));
    ASSERT_NE(picture->getBaseElevation(), before) << "the rebuild did not move the ground";
    EXPECT_FALSE(picture->areFacesValid()) << "the picture stands where the ground was";
    // Built again on the new ground, a rebuild that moves nothing keeps it.
    picture->clearFaces();
    built();
    WatchedProgress again;
    ASSERT_TRUE(terrain.rebuildWith(&again));
    EXPECT_TRUE(picture->areFacesValid());
    picture->clearFaces();
    document.getGenInfo()->setTerrain(nullptr);
}
