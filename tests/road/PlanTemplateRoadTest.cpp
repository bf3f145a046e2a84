// File > New Plan as a person meets it: the "Create New Plan" dialog lists
// the templates of the Templates folder's list file with their description
// and preview picture; choosing one that is not the first starts an untitled
// plan holding what the template holds, and saving that plan asks for a new
// name instead of writing over the template.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPreviewColour = 0xC02020;

std::string bytesOfTemplateFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int previewColourPixels(const road::Screenshot& shot, uint32_t colour)
{
    int count = 0;
    for (const uint32_t p : shot.pixels) {
        count += (p & 0xFFFFFF) == colour ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(PlanTemplateRoad, AChosenTemplateStartsAnUntitledPlanHoldingItsDrawing)
{
    road::RoadSession session("road-plan-template");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path templates = session.folder() / "home" / "Olvaro 9.0 Data" / "Templates";
    std::string failure;
    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    // The template: a plan with one arrow line, saved and put in the
    // Templates folder with a list file that names it second.
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawArrowLine(session, cx - 200, cy, cx + 200, cy);
    const road::Box line = road::drawnBox(road::screenshotOrFail(session));
    ASSERT_FALSE(line.empty()) << "no line was drawn";
    ASSERT_GT(line.right - line.left, 300) << "no line was drawn";
    const fs::path made = session.folder() / "plans" / "Lined.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, made)) << session.windowName(*frame);
    fs::copy_file(made, templates / "Lined.plan", fs::copy_options::overwrite_existing);
    const std::string templateBytes = bytesOfTemplateFile(templates / "Lined.plan");
    ASSERT_FALSE(templateBytes.empty());
    road::Screenshot picture{40, 30, std::vector<uint32_t>(40 * 30, kPreviewColour)};
    ASSERT_TRUE(picture.savePng(templates / "lined.png"));
    {
        std::ofstream list(templates / "Starts.dat");
        list << "Profile.plan;Plain;;The built-in defaults\n"
             << "Lined.plan;Lined;lined.png;A plan with a line\n";
        list.close();
        ASSERT_FALSE(list.fail()) << "the list file was not written";
    }

    // File > New Plan: the dialog offers the first template, which has no
    // picture; Down in the list (which has the keys) chooses "Lined", whose
    // picture the preview then shows.
    road::menu(session, "f", "n");
    const auto dialog = session.waitForWindow("^Create New Plan$", 15s);
    ASSERT_TRUE(dialog.has_value()) << "no Create New Plan dialog; shown:" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    const auto offered = road::dialogShowing(session, {"Choose Template:", "No Preview"});
    ASSERT_TRUE(offered.has_value());
    offered->savePng(road::artifactFolder() / "plan-template-offered.png");
    ASSERT_TRUE(road::findText(*offered, "No Preview", {0, 0, offered->width, offered->height}, 0.1))
        << "the dialog did not show";
    EXPECT_EQ(previewColourPixels(*offered, kPreviewColour), 0) << "the first template has no picture to show";
    session.keys({"Down"});
    std::optional<road::Screenshot> chosen;
    session.screenshotWhen([&](const road::Screenshot&) {
        chosen = session.screenshotWithMenus();
        return chosen && previewColourPixels(*chosen, kPreviewColour) > 400;
    });
    ASSERT_TRUE(chosen.has_value());
    chosen->savePng(road::artifactFolder() / "plan-template-chosen.png");
    EXPECT_GT(previewColourPixels(*chosen, kPreviewColour), 400) << "the preview does not show the chosen picture";
    EXPECT_FALSE(road::findText(*chosen, "No Preview", {0, 0, chosen->width, chosen->height}, 0.1))
        << "the preview still says it has none";
    EXPECT_TRUE(road::findText(*chosen, "A plan with a line", {0, 0, chosen->width, chosen->height}, 0.1))
        << "the chosen template's description is not shown";

    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*dialog, "", 10s)) << "Return left the dialog open";
    const std::string title = session.waitForNameHolding(*frame, "Untitled", 15s);
    ASSERT_NE(title.find("Untitled"), std::string::npos) << title;
    session.moveOffWindow();
    session.settle();
    const road::Screenshot started = road::screenshotOrFail(session);
    started.savePng(road::artifactFolder() / "plan-template-started.png");
    // The new window shows the template's arrow line (in its own view of
    // the plan): a long, low box of drawing where a plain new plan has none.
    const road::Box drawn = road::drawnBox(started);
    ASSERT_FALSE(drawn.empty()) << "the new plan does not hold the template's line";
    EXPECT_GT(drawn.right - drawn.left, 300);
    EXPECT_LT(drawn.bottom - drawn.top, 40);

    // The new plan is not the template: File > Save asks for a name.
    road::menu(session, "f", "s");
    const fs::path saved = session.folder() / "plans" / "FromTemplate.plan";
    road::answerFileDialog(session, "^Save Plan File$", saved.string(), false);
    EXPECT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [FromTemplate: Floor Plan]", 15s))
        << session.windowName(*frame);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(bytesOfTemplateFile(templates / "Lined.plan"), templateBytes) << "the template was written over";
}
