// The light specification dialog in the real program: a plan holding a plan
// light (a point light, switched on) is opened; in Edit > Select Objects a
// double click on the light opens "Light Specification" with its "Light
// Data" page; "On" clicked off, a new constant attenuation typed and OK
// taken, the plan saved by the program holds the light switched off with
// that term, everything else of it as it was.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "view3d/plight.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Builds a plan with one light directly through the document classes, then drives the running
// program over it with clicks and keys. The same reader turns the plan file into a small record
// before and after the session, so both sides of each comparison come from disk and not from the
// screen. Steps build on each other: screen positions come from earlier screenshots, and fatal
// assertions stop the test before a later step would use a position that was not found.
constexpr float kRoadLightIntensity = 60.0f;

bool writePlanLightPlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    // Only a failed attach leaves the light to be deleted here; after a successful one this
    // function does not free it.
    auto* light = new plight(0);
    light->setLightKind(plight::kPointLight);
    light->setFlags(plight::kLightOn | plight::kLightAttenuated);
    // This is a local copy, so the new intensity reaches the light only through setSettings; the
    // other settings keep their defaults.
    plight::Settings settings = light->getSettings();
    settings.intensity = kRoadLightIntensity;
    light->setSettings(settings);
    light->setPosition({0.0, 0.0});
    light->setHeight(96.0);
    if (!light->attachToDocument(*document)) {
        delete light;
        return false;
    }
    // Zero from saveToFile means the plan was written.
    return document->saveToFile(path.string(), true) == 0;
}

// An empty why means the plan could be read. The light's values mean something only when count is
// 1: with none they keep these zeros, with several they are those of the last one visited.
struct SavedLight {
    std::string why;
    int count = 0;
    uint8_t flags = 0;
    uint8_t kind = 0;
    float intensity = 0.0f;
    float constant = 0.0f;
    float linear = 0.0f;
};

SavedLight readSavedLight(const fs::path& path)
{
    SavedLight saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan&) {
        for (const genPlanInfo::SharedObject& shared : document.getGenInfo()->getSharedObjects()) {
            // Shared objects of other types, and null entries, give a null cast and are passed
            // over.
            if (const auto* light = dynamic_cast<const plight*>(shared.object)) {
                ++saved.count;
                saved.flags = light->getFlags();
                saved.kind = light->getLightKind();
                saved.intensity = light->getSettings().intensity;
                saved.constant = light->getSettings().constantAttenuation;
                saved.linear = light->getSettings().linearAttenuation;
            }
        }
    });
    return saved;
}


} // namespace

TEST(LightDialogRoad, ADoubleClickedPlanLightIsSwitchedOffOnItsLightDataPage)
{
    road::RoadSession session("road-light-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "light.plan";
    ASSERT_TRUE(writePlanLightPlan(start));
    const SavedLight before = readSavedLight(start);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.count, 1);
    // The click on the page toggles, so a light that started switched off would end up on.
    ASSERT_NE(before.flags & plight::kLightOn, 0);

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    shown->savePng(road::artifactFolder() / "light-dialog-plan.png");
    // The light is what the plan draws: its circle with the label inside
    // and its eight rays round it, so its place is the drawn box's middle.
    const road::Box drawn = road::drawnBox(*shown);
    ASSERT_FALSE(drawn.empty()) << "no light drawn";
    ASSERT_GT(drawn.right - drawn.left, 20);
    const int x = (drawn.left + drawn.right) / 2;
    const int y = (drawn.top + drawn.bottom) / 2;

    const auto dialog = road::doubleClickFor(session, x, y, "^Light Specification$");
    // The window list and the screenshot are gathered before the fatal assertion below, which
    // would otherwise end the test without them.
    if (!dialog.has_value()) {
        for (const std::string& name : session.visibleWindowNames()) {
            ADD_FAILURE() << "window: " << name;
        }
        if (const auto shot = session.screenshotWithMenus()) {
            shot->savePng(road::artifactFolder() / "light-dialog-none.png");
        }
    }
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Light Specification";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto page = road::dialogShotShowing(session, {"Light Data", "Casts Shadows", "On", "OK"});
    ASSERT_TRUE(page.has_value()) << "the Light Data page shows no light settings";
    EXPECT_TRUE(page->savePng(road::artifactFolder() / "light-dialog-page.png"));
    const road::Rect all{0, 0, page->width, page->height};
    // "On" is the check box right above "Casts Shadows".
    const auto shadows = road::findMarkedLabel(*page, "Casts Shadows", all, 0.1);
    ASSERT_TRUE(shadows.has_value());
    // The search rectangle takes left, top, right and bottom edges, while a found label gives x,
    // y, width and height. A label at 100, 200 that is 90 wide gives 60, 160, 190, 200, which
    // keeps an "On" elsewhere on the page from matching.
    const road::Rect above{shadows->x - 40, shadows->y - 40, shadows->x + shadows->width, shadows->y};
    const auto on = road::findMarkedLabel(*page, "On", above, 0.1);
    ASSERT_TRUE(on.has_value()) << "no On check box above Casts Shadows";
    session.click(on->x + on->width / 2, on->y + on->height / 2);
    session.settle(500ms);
    // The constant attenuation's field is right of its label.
    const auto constant = road::findMarkedLabel(*page, "Constant:", all, 0.1);
    ASSERT_TRUE(constant.has_value()) << "no constant attenuation on the page";
    // The click lands 30 pixels past the label's right end: for a label at x 100 that is 60 wide,
    // at x 190.
    session.click(constant->x + constant->width + 30, constant->y + constant->height / 2);
    session.settle(200ms);
    // Selecting the old value makes the typed text replace it instead of joining it.
    session.keys({"ctrl+a"});
    session.typeText("0.8");
    session.settle(300ms);
    if (const auto clicked = session.screenshotWithMenus()) {
        clicked->savePng(road::artifactFolder() / "light-dialog-off.png");
    }
    // The button is looked up in the page's first screenshot, so its place must not have changed
    // since then.
    const auto ok = road::findText(*page, "OK", all, 0.1);
    ASSERT_TRUE(ok.has_value());
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    // The wait ends once a look finds no such window or ten seconds have passed; the assertion
    // after it tells the two apart.
    while (session.waitForWindow("^Light Specification$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Light Specification$", 200ms).has_value()) << "OK left the dialog open";

    const fs::path saved = folder / "light-saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedLight after = readSavedLight(saved);
    ASSERT_EQ(after.why, "");
    ASSERT_EQ(after.count, 1);
    EXPECT_EQ(after.flags & plight::kLightOn, 0) << "switched off on the page";
    // Masking the switch bit out of both sides compares just the remaining flags.
    EXPECT_EQ(after.flags & ~plight::kLightOn, before.flags & ~plight::kLightOn) << "its other flags as they were";
    EXPECT_EQ(after.kind, plight::kPointLight);
    EXPECT_FLOAT_EQ(after.intensity, kRoadLightIntensity);
    EXPECT_FLOAT_EQ(after.constant, 0.8f) << "typed on the page";
    // The fixture sets no linear term, so the value read before the session is the reference.
    EXPECT_FLOAT_EQ(after.linear, before.linear);
    road::exitWithFileMenu(session, frame);
}
