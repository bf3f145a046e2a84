// A stair whose tread width is locked, opened in the real program: its end
// handle dragged to a length that holds no whole number of treads brings up
// "Locked tread width may change" with "Unlock width" and "Retain width".
// "Retain width" keeps the saved tread width and pulls the end back to a
// whole number of treads; a second drag answered with "Unlock width" leaves
// the end where it was dropped and the width unlocked.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StairPixels.h"
#include "road/StairPlans.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLockedTreadQuestion = "^Locked tread width may change$";

struct SavedFlight {
    std::string why;
    int sections = 0;
    Location2 start;
    Location2 end;
    double treadWidth = 0.0;
    int16_t numTreads = 0;
    double walkLength = 0.0;
    bool locked = false;
};

SavedFlight readFlight(const fs::path& path)
{
    SavedFlight saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* section = dynamic_cast<const stairSection*>(object)) {
                ++saved.sections;
                saved.start = section->getEndPoint(0);
                saved.end = section->getEndPoint(1);
                saved.treadWidth = section->fields().treadWidth;
                saved.numTreads = section->fields().numTreads;
                saved.walkLength = section->getSideLength(section->getWalkLineDistance(), 5);
                saved.locked = section->hasOptionBit(stairSection::kFlagLockedTread);
            }
        }
    });
    return saved;
}

// The plan the program saved with one flight along x from (0, 0) to
// (100, 0) rounded inches, its tread width locked and laid out, written by
// the program's writer.
std::string writeLockedFlightPlan(const fs::path& from, const fs::path& to)
{
    return road::rewriteSavedPlan(from, to, [](Document& document, plan& floor) {
        stairSection* section =
            road::addStraightFlight(floor.getPicture(), Location2(0, 0), Location2(100 * gRoundUnitsPerInch, 0));
        section->setOptionBit(stairSection::kFlagLockedTread, true);
        section->updateStaircase(&document);
        return std::string();
    });
}

// Whether the walk line holds a whole number of the treads.
bool wholeTreads(double walkLength, double tread)
{
    return tread > 0.0 && std::fabs(walkLength / tread - std::round(walkLength / tread)) < 1e-6;
}

} // namespace

TEST(StairLockedTreadRoad, ADraggedEndAsksWhetherToRetainTheLockedTreadWidthAndDoesAsAnswered)
{
    road::RoadSession session("road-stair-locked-tread");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "base.plan")) << session.windowName(*frame);
    const fs::path locked = folder / "locked.plan";
    ASSERT_EQ(writeLockedFlightPlan(folder / "base.plan", locked), "");
    const SavedFlight written = readFlight(locked);
    ASSERT_EQ(written.why, "");
    ASSERT_EQ(written.sections, 1);
    ASSERT_TRUE(written.locked);
    ASSERT_TRUE(wholeTreads(written.walkLength, written.treadWidth))
        << written.walkLength << " by " << written.treadWidth;

    ASSERT_TRUE(road::openPlan(session, *frame, locked)) << session.windowName(*frame);
    session.settle();
    const auto shot = road::fillWindowShot(session, "stair-locked-plan.png");
    ASSERT_TRUE(shot.has_value());
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const road::Box drawn = road::drawnBox(*shot);
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn in the opened plan";
    const double length = written.end.x - written.start.x;
    const double ppu = (drawn.right - drawn.left) / length;
    ASSERT_GT(ppu, 1.0);
    const int middleY = (drawn.top + drawn.bottom) / 2;
    auto screenX = [&](double x) { return int(std::lround(drawn.left + (x - written.start.x) * ppu)); };

    // Selected by a click on its band, the flight's end handle dragged back
    // by the distance: the drag stays inside the band's drawing.
    auto dragEndBy = [&](double fromEnd, double along) {
        session.click(screenX(written.start.x + 0.2 * length), middleY);
        session.settle();
        session.waitPastDoubleClick();
        if (const auto selected = session.screenshot()) {
            selected->savePng(road::artifactFolder() / "stair-locked-selected.png");
        }
        const int fromX = screenX(fromEnd);
        session.press(fromX, middleY);
        session.moveHeld(fromX, middleY, fromX + int(std::lround(along * ppu)), middleY, 12);
        session.release();
    };
    const double tread = written.treadWidth;
    // Back by 3.3 treads: 6.7 treads long.
    dragEndBy(written.end.x, -3.3 * tread);
    const std::optional<std::string> question = session.waitForWindow(kLockedTreadQuestion, 10s);
    if (const auto after = session.screenshot()) {
        after->savePng(road::artifactFolder() / "stair-locked-dragged.png");
    }
    ASSERT_TRUE(question.has_value()) << "no question after the drag; shown:" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *question});
    const auto asked = road::dialogShowing(session, {"Unlock width", "Retain width"});
    ASSERT_TRUE(asked.has_value());
    asked->savePng(road::artifactFolder() / "stair-locked-question.png");
    ASSERT_TRUE(road::clickShownText(session, *asked, "Retain width")) << "the question shows no Retain width";
    ASSERT_TRUE(road::waitWindowGone(session, kLockedTreadQuestion));
    session.settle();

    const fs::path retainedPath = folder / "retained.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, retainedPath)) << session.windowName(*frame);
    const SavedFlight retained = readFlight(retainedPath);
    ASSERT_EQ(retained.why, "");
    ASSERT_EQ(retained.sections, 1);
    EXPECT_TRUE(retained.locked) << "retaining the width keeps it locked";
    EXPECT_NEAR(retained.treadWidth, tread, 1e-9) << "the saved tread width changed";
    EXPECT_TRUE(wholeTreads(retained.walkLength, tread)) << retained.walkLength << " by " << tread;
    EXPECT_NEAR(retained.start.x, written.start.x, 1e-6) << "the start moved";
    EXPECT_NEAR(retained.end.x, written.end.x - 3.0 * tread, 1e-6) << "not pulled to the nearest whole tread";
    EXPECT_EQ(retained.numTreads, int16_t(std::lround(retained.walkLength / tread)));
    // On the screen the band now ends at the retained end: its cap is drawn
    // there, and nothing is left of the band where it ended before.
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    shown->savePng(road::artifactFolder() / "stair-locked-retained.png");
    auto drawnRowsAt = [&](int x) {
        int rows = 0;
        for (int y = drawn.top + 3; y <= drawn.bottom - 3; ++y) {
            bool any = false;
            for (int dx = -1; dx <= 1 && !any; ++dx) {
                any = road::isStairPixelDrawn(*shown, x + dx, y);
            }
            rows += any ? 1 : 0;
        }
        return rows;
    };
    const int bandRows = drawn.bottom - drawn.top - 5;
    EXPECT_GT(drawnRowsAt(screenX(retained.end.x)), bandRows * 3 / 4) << "no end cap at the retained end";
    EXPECT_LT(drawnRowsAt(screenX(written.end.x) + 3), bandRows / 4) << "the band's old end is still drawn";

    // Dragged again from where it now ends, back by 1.5 treads, and
    // unlocked: the end stays where it was dropped, between whole treads.
    const double before = retained.end.x;
    dragEndBy(before, -1.5 * tread);
    const std::optional<std::string> again = session.waitForWindow(kLockedTreadQuestion, 10s);
    ASSERT_TRUE(again.has_value()) << "no question after the second drag; shown:" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *again});
    const auto askedAgain = road::dialogShowing(session, {"Unlock width", "Retain width"});
    ASSERT_TRUE(askedAgain.has_value());
    ASSERT_TRUE(road::clickShownText(session, *askedAgain, "Unlock width"));
    ASSERT_TRUE(road::waitWindowGone(session, kLockedTreadQuestion));
    session.settle();
    const fs::path unlockedPath = folder / "unlocked.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, unlockedPath)) << session.windowName(*frame);
    const SavedFlight unlocked = readFlight(unlockedPath);
    ASSERT_EQ(unlocked.why, "");
    EXPECT_FALSE(unlocked.locked) << "unlocking keeps the width locked";
    EXPECT_NEAR(unlocked.end.x, before - 1.5 * tread, 2.0 / ppu) << "the end is not where it was dropped";
    EXPECT_FALSE(wholeTreads(unlocked.walkLength, tread)) << "the end was pulled to whole treads";
    EXPECT_NEAR(unlocked.treadWidth, unlocked.walkLength / unlocked.numTreads, 1e-9);
    EXPECT_TRUE(session.programRunning());
}
