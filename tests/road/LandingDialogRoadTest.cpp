// The landing dialog in the real program: a plan holding two flights joined
// by a landing is opened, and in Edit > Select Objects a double click inside
// the landing opens "Stair Landing Specification" on its General page; an
// elevation typed there and taken with OK is the saved landing's own
// elevation, no longer following its stairs. Cancel before it changes
// nothing.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StairPixels.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLandingDialogName = "^Stair Landing Specification$";

struct SavedLanding {
    std::string why;
    bool metric = false;
    int landings = 0;
    double elevation = 0.0;
    int32_t top = 0;
    uint8_t following = 0;
};

SavedLanding readLanding(const fs::path& path)
{
    SavedLanding saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* platform = dynamic_cast<const landing*>(object)) {
                ++saved.landings;
                saved.elevation = platform->getElevation();
                saved.top = platform->getTopElevation();
                saved.following = platform->getDefaultBits() & landing::kElevationDefault;
            }
        }
    });
    return saved;
}

// The plan the program saved with two flights along x joined by a landing
// between 100 and 136 rounded inches, written by the program's writer.
std::string writeLandingPlan(const fs::path& from, const fs::path& to)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    struct PickDistanceGuard {
        double kept = gPickDistance;
        ~PickDistanceGuard() { gPickDistance = kept; }
    } pickDistance;
    Document document;
    fileIOStream stream(from.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    if (!document.readFromStream(stream, cancelled) || cancelled) {
        return "the saved plan did not read";
    }
    plan* floor = document.getFloorPlan(1);
    if (floor == nullptr) {
        return "no first floor";
    }
    const double u = gRoundUnitsPerInch;
    for (const double start : {0.0, 136.0}) {
        auto* section = new stairSection();
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(Location2(start * u, 0), Location2((start + 100) * u, 0)));
        section->appendEdge(edge);
        section->setWidth(36.0 * u);
        floor->getPicture().addObject(section, -1, 0);
    }
    if (makeJunctionAt(kDrawStairsMode, Location2(118 * u, 0), floor->getPicture(), &document) == nullptr) {
        return "no landing was made between the flights";
    }
    return document.saveToFile(to.string(), true) == 0 ? "" : "the plan was not written";
}

} // namespace

TEST(LandingDialogRoad, ADoubleClickedLandingTakesATypedElevationOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-landing-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "base.plan")) << session.windowName(*frame);
    const fs::path stairs = folder / "stairs.plan";
    ASSERT_EQ(writeLandingPlan(folder / "base.plan", stairs), "");
    const SavedLanding written = readLanding(stairs);
    ASSERT_EQ(written.landings, 1) << written.why;

    ASSERT_TRUE(road::openPlan(session, *frame, stairs)) << session.windowName(*frame);
    session.settle();
    const auto shot = road::fillWindowShot(session, "landing-plan.png");
    ASSERT_TRUE(shot.has_value());
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const road::Box drawn = road::drawnBox(*shot);
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn in the opened plan";
    // Across the middle of the staircase the landing is the widest stretch
    // with nothing drawn inside: between the lower band's top and the
    // upper band's first tread.
    const int y = (drawn.top + drawn.bottom) / 2;
    const std::vector<int> across = road::drawnRunsAlongRow(*shot, y, drawn.left, drawn.right);
    ASSERT_GE(across.size(), 3u) << "the bands' ends and the landing's edges are not drawn";
    size_t gap = 0;
    for (size_t i = 1; i + 1 < across.size(); ++i) {
        if (across[i + 1] - across[i] > across[gap + 1] - across[gap]) {
            gap = i;
        }
    }
    const int x = (across[gap] + across[gap + 1]) / 2;
    // The landing's own side edge there: the click picks the outline.
    const int edge = drawn.top;

    // The landing as the opened plan holds it, its heights from the stairs.
    const fs::path opened = folder / "opened.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, opened));
    const SavedLanding before = readLanding(opened);
    ASSERT_EQ(before.landings, 1) << before.why;

    // Cancel: a typed elevation is dropped.
    auto dialog = road::doubleClickFor(session, x, edge, kLandingDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no landing dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Elevation", "Thickness"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "landing-dialog.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Elevation", "Thickness", "1500"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    ASSERT_TRUE(road::waitWindowGone(session, kLandingDialogName)) << "Cancel did not close the dialog";
    const fs::path cancelled = folder / "cancelled.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, cancelled));
    const SavedLanding kept = readLanding(cancelled);
    ASSERT_EQ(kept.landings, 1) << kept.why;
    EXPECT_EQ(kept.elevation, before.elevation);
    EXPECT_EQ(kept.top, before.top);
    EXPECT_EQ(kept.following, before.following);

    // OK: the landing stands at the typed elevation.
    dialog = road::doubleClickFor(session, x, edge, kLandingDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no landing dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Elevation", "Thickness", "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Elevation", "Thickness", "1500"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kLandingDialogName)) << "OK did not close the dialog";
    const fs::path raised = folder / "raised.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, raised));
    const SavedLanding typed = readLanding(raised);
    ASSERT_EQ(typed.landings, 1) << typed.why;
    // 1500 typed in the plan's length unit: millimetres or inches.
    const double expected = typed.metric ? 150.0 : 1500.0;
    EXPECT_NEAR(typed.elevation, expected, 1e-6);
    EXPECT_EQ(typed.top, typed.metric ? 1500 : 1500 * 16);
    EXPECT_EQ(typed.following, 0);
    EXPECT_TRUE(session.programRunning());
}
