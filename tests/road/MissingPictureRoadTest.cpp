// A plan whose picture file has moved, as a person meets it: opening the
// plan asks once where the picture is, though two picture boxes show it;
// Yes, then the file chosen in "Browse For Missing File", and both boxes
// show the picture. Saved again, both boxes keep the file chosen.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "images/bmpBox.h"
#include "images/imageFiles.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMovedOrange = 0xF08C14u; // (240, 140, 20)

bool isMovedOrange(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 200 && g > 100 && g < 180 && b < 60;
}

int orangeIn(const road::Screenshot& shot, const road::Box& area)
{
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            count += isMovedOrange(shot.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Two boxes side by side linked to the picture's old place, nothing kept
// in the plan.
bool writePlanOfMovedPicture(const fs::path& path, const std::string& oldPlace)
{
    auto document = road::documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    for (const double x : {0.0, 300.0}) {
        auto* box = new bmpBox;
        box->resetNew();
        box->setAxis(pvector(Location2(x, 75.0), Vector2(0.0, -1.0, 150.0)));
        box->setWidth(200.0);
        box->setFile(oldPlace);
        box->setEmbedded(false);
        box->initForPlan(floor, floor);
        floor->addObject(box);
    }
    return document->saveToFile(path.string(), true) == 0;
}

} // namespace

TEST(MissingPictureRoad, OpeningAPlanAsksOnceWhereItsMovedPictureIsAndShowsItThere)
{
    road::RoadSession session("road-missing-picture");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder();
    fs::create_directories(folder / "plans");
    fs::create_directories(folder / "moved");
    const std::string oldPlace = (folder / "gone" / "porch-front.png").string();
    const std::string newPlace = (folder / "moved" / "porch-front.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(64, 48, std::vector<uint32_t>(64 * 48, kMovedOrange), newPlace));
    const fs::path path = folder / "plans" / "porch.plan";
    ASSERT_TRUE(writePlanOfMovedPicture(path, oldPlace));

    ASSERT_TRUE(session.startProgram());
    const auto shown = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(shown.has_value());
    const std::string frame = *shown;
    session.settle();
    session.xdotool({"windowactivate", "--sync", frame});
    // File > Open Plan...: the question comes while the plan is read.
    road::menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", path.string(), true);
    const auto question = session.waitForWindow("^(Information|Olvaro)$", 20s);
    ASSERT_TRUE(question.has_value()) << road::otherWindows(session);
    if (const auto asked = session.screenshot()) {
        asked->savePng(road::artifactFolder() / "missing-picture-question.png");
    }
    // Yes (the first button) looks for it.
    session.xdotool({"windowactivate", "--sync", *question});
    session.keys({"Return"});
    road::answerFileDialog(session, "^Browse For Missing File$", newPlace, true);
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [porch: Floor Plan]", 20s)) << road::otherWindows(session);
    // No second question for the second box.
    EXPECT_FALSE(session.waitForWindow("^(Information|Olvaro)$", 3s).has_value()) << "asked again";

    road::menu(session, "w", "f");
    session.settle();
    session.moveOffWindow();
    auto first = session.screenshot();
    ASSERT_TRUE(first.has_value());
    const road::Box canvas = road::planCanvas(*first);
    const auto both = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box left{canvas.left, canvas.top, (canvas.left + canvas.right) / 2, canvas.bottom};
        const road::Box right{(canvas.left + canvas.right) / 2 + 1, canvas.top, canvas.right, canvas.bottom};
        return orangeIn(s, left) > 1000 && orangeIn(s, right) > 1000;
    });
    const auto seen = both.has_value() ? both : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "missing-picture-found.png"));
    ASSERT_TRUE(both.has_value()) << "both boxes do not show the picture found";

    // Saved, both boxes keep the file chosen.
    const fs::path again = folder / "plans" / "porch-again.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    int boxes = 0;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) {
        for (const lobject* object : floor.getAnnotationList()) {
            if (const auto* box = dynamic_cast<const bmpBox*>(object)) {
                ++boxes;
                EXPECT_EQ(box->getPath(), newPlace);
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(session.programRunning());
}
