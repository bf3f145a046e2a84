// A picture box as a person meets it: in a plan the program wrote, File >
// Import > Picture (BMP,JPG,PNG)... places an orange picture, a double
// click opens its dialog, its grey box is checked and OK pressed: the
// picture turns grey on the screen. Saved and opened again, it is still
// grey, and the saved plan holds one grey picture box with the picture.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "images/bmpBox.h"
#include "images/imageFiles.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kOrange = 0xF08C14u; // (240, 140, 20)

bool isOrange(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 200 && g > 100 && g < 180 && b < 60;
}

// A mid grey: the three channels within a few steps of each other, neither
// white nor black.
bool isMidGrey(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) <= 3 && r > 60 && r < 220;
}

// The box of the pixels that pass the test inside the area, and their count.
std::pair<road::Box, int> pixelsOf(const road::Screenshot& shot, const road::Box& area, bool (*test)(uint32_t))
{
    road::Box box{area.right, area.bottom, area.left, area.top};
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (test(shot.at(x, y))) {
                ++count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return {box, count};
}

} // namespace

TEST(PictureBoxRoad, AnImportedPictureTurnsGreyInItsDialogAndStaysGreyAfterReopening)
{
    road::RoadSession session("road-picture-box");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string picture = (folder / "orange.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(64, 48, std::vector<uint32_t>(64 * 48, kOrange), picture));
    const fs::path path = folder / "picture.plan";
    {
        auto document = road::documentWithFirstFloor();
        ASSERT_EQ(document->saveToFile(path.string(), true), 0);
    }
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const road::Box canvas = road::planCanvas(*opened);

    // File > Import > Picture (BMP,JPG,PNG)...
    road::menu(session, "f", "i");
    session.settle(800ms);
    session.keys({"p"});
    road::answerFileDialog(session, "^Import Picture File$", picture, true);
    session.moveOffWindow();
    const auto placed = session.screenshotWhen(
        [&](const road::Screenshot& s) { return pixelsOf(s, canvas, isOrange).second > 2000; });
    const auto seen = placed.has_value() ? placed : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "picture-box-imported.png"));
    ASSERT_TRUE(placed.has_value()) << "the imported picture does not show";
    const auto [orange, orangeCount] = pixelsOf(*placed, canvas, isOrange);
    // It keeps its shape: 64 by 48.
    const double shape = double(orange.right - orange.left + 1) / double(orange.bottom - orange.top + 1);
    EXPECT_NEAR(shape, 64.0 / 48.0, 0.05);

    // A double click opens its dialog; its grey box is checked and OK pressed.
    const int x = (orange.left + orange.right) / 2;
    const int y = (orange.top + orange.bottom) / 2;
    ASSERT_TRUE(road::doubleClickFor(session, x, y, "^Picture File Box Specification$").has_value())
        << road::otherWindows(session);
    const auto dialog = road::dialogShowing(session, {"OK"});
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(dialog->savePng(road::artifactFolder() / "picture-box-dialog.png"));
    session.keys({"alt+g"});
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *dialog, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Picture File Box Specification$"));
    session.moveOffWindow();
    const auto greyed = session.screenshotWhen([&](const road::Screenshot& s) {
        return pixelsOf(s, canvas, isOrange).second == 0 && pixelsOf(s, canvas, isMidGrey).second > orangeCount / 2;
    });
    const auto after = greyed.has_value() ? greyed : session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "picture-box-grey.png"));
    ASSERT_TRUE(greyed.has_value()) << "the picture does not turn grey";

    // Saved, closed and opened again: still grey.
    const fs::path again = folder / "picture-again.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, frame, again)) << session.windowName(frame);
    session.moveOffWindow();
    const auto reopened = session.screenshotWhen([&](const road::Screenshot& s) {
        return pixelsOf(s, canvas, isMidGrey).second > orangeCount / 2;
    });
    const auto last = reopened.has_value() ? reopened : session.screenshot();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->savePng(road::artifactFolder() / "picture-box-reopened.png"));
    ASSERT_TRUE(reopened.has_value()) << "the reopened plan does not show the grey picture";
    EXPECT_EQ(pixelsOf(*last, canvas, isOrange).second, 0);

    int boxes = 0;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) {
        for (const lobject* object : floor.getAnnotationList()) {
            if (const auto* box = dynamic_cast<const bmpBox*>(object)) {
                ++boxes;
                EXPECT_TRUE(box->isGrey());
                EXPECT_EQ(box->getPath(), picture);
                EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(64, 48)));
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(session.programRunning());
}
