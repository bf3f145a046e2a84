// A plan holding a callout ("A1" in a circle) and a marker with a value is
// opened in the real program: the callout's circle and its text are drawn
// in the plan window, the text inside the circle and ink on the radius the
// callout fitted to its text. Saved under a new name and read back, the
// file holds the same callout and the same marker.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/rgbColor.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "text/callout.h"
#include "text/specCallout.h"

namespace fs = std::filesystem;

namespace {

// A red the plan draws nothing else in.
const rgbColor kCalloutRed(230, 0, 0);

struct SavedCallouts {
    std::string why;
    int callouts = 0;
    int markers = 0;
    std::string line1;
    Location2 centre;
    double radius = 0.0;
    double textSize = 0.0;
    double value = 0.0;
};

SavedCallouts readSaved(const fs::path& path)
{
    SavedCallouts saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* note = dynamic_cast<const callout*>(objects.getAt(i))) {
                ++saved.callouts;
                saved.line1 = note->getLine1();
                saved.centre = note->getCentre();
                saved.radius = note->getFittedRadius();
                saved.textSize = note->getTextSize();
            } else if (const auto* marker = dynamic_cast<const specCallout*>(objects.getAt(i));
                       marker != nullptr && marker->which() == 67) {
                ++saved.markers;
                saved.value = marker->getValue();
            }
        }
    });
    return saved;
}

// A new plan whose first floor holds the callout "A1", 12 high, at the
// origin, fitted to its text and drawn red, and a marker of value 42.5 to
// its right.
bool writeCalloutPlan(const fs::path& path, double& radius)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    auto* note = new callout(Location2(0.0, 0.0), "A1", "", 12.0, 0, false, document.get(), floor);
    note->setByLayerColor(byLayerColor(kCalloutRed, false));
    radius = note->getFittedRadius();
    floor->getPicture().addObject(note);
    auto* marker = new specCallout(document.get(), floor);
    marker->setCentre(Location2(60.0, 0.0));
    marker->setValue(42.5);
    floor->getPicture().addObject(marker);
    return document->saveToFile(path.string(), true) == 0;
}

bool isRed(uint32_t pixel)
{
    const int red = int((pixel >> 16) & 0xFF);
    const int green = int((pixel >> 8) & 0xFF);
    const int blue = int(pixel & 0xFF);
    return red > 150 && red - green > 100 && red - blue > 100;
}

// The callout's red ink: its box, and the share of the ring about the
// box's centre at the box's half width that holds ink, and the ink well
// inside the ring (the text).
struct CalloutInk {
    road::Box box;
    int ringHits = 0;
    int ringSamples = 0;
    int inside = 0;
};

CalloutInk calloutInk(const road::Screenshot& shot)
{
    const road::Box canvas = road::planCanvas(shot);
    CalloutInk ink;
    ink.box = road::Box{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot.contains(x, y) && isRed(shot.at(x, y))) {
                ink.box.left = std::min(ink.box.left, x);
                ink.box.right = std::max(ink.box.right, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.bottom = std::max(ink.box.bottom, y);
            }
        }
    }
    if (ink.box.right < ink.box.left) {
        return ink;
    }
    const double cx = (ink.box.left + ink.box.right) / 2.0;
    const double cy = (ink.box.top + ink.box.bottom) / 2.0;
    const double r = (ink.box.right - ink.box.left) / 2.0;
    const auto redNear = [&shot](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (shot.contains(x + dx, y + dy) && isRed(shot.at(x + dx, y + dy))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int k = 0; k < 72; ++k) {
        const double t = k * 3.141592653589793 / 36.0;
        ++ink.ringSamples;
        ink.ringHits += redNear(int(std::lround(cx + r * std::cos(t))), int(std::lround(cy + r * std::sin(t)))) ? 1 : 0;
    }
    for (int y = int(cy - 0.6 * r); y <= int(cy + 0.6 * r); ++y) {
        for (int x = int(cx - 0.6 * r); x <= int(cx + 0.6 * r); ++x) {
            ink.inside += shot.contains(x, y) && isRed(shot.at(x, y)) ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST(CalloutFileRoad, AnOpenedCalloutDrawsItsCircleAndTextAndIsSavedTheSame)
{
    road::RoadSession session("road-callout");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "callout.plan";
    double radius = 0.0;
    ASSERT_TRUE(writeCalloutPlan(start, radius));
    ASSERT_GT(radius, 8.0);

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    opened->savePng(road::artifactFolder() / "callout-opened.png");
    const CalloutInk ink = calloutInk(*opened);
    const int width = ink.box.right - ink.box.left + 1;
    const int height = ink.box.bottom - ink.box.top + 1;
    ASSERT_GT(width, 10) << "the callout is not drawn";
    // A circle: its box is square, the ring through the box's sides is
    // inked nearly all round, and the text lies inside it.
    EXPECT_NEAR(double(width) / double(height), 1.0, 0.1) << width << " x " << height;
    EXPECT_GE(ink.ringHits, ink.ringSamples * 9 / 10) << ink.ringHits << " of " << ink.ringSamples;
    EXPECT_GT(ink.inside, 10) << "no text inside the circle";

    const fs::path saved = folder / "callout-saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedCallouts back = readSaved(saved);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.callouts, 1);
    EXPECT_EQ(back.line1, "A1");
    EXPECT_EQ(back.centre, Location2(0.0, 0.0));
    EXPECT_EQ(back.radius, radius);
    EXPECT_EQ(back.textSize, 12.0);
    EXPECT_EQ(back.markers, 1);
    EXPECT_EQ(back.value, 42.5);

    // Opened again by a new run of the program, the callout is drawn the
    // same way.
    session.stopProgram();
    const auto reopened = road::openPlanInSelectObjects(session, saved, frame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "callout-reopened.png");
    const CalloutInk again = calloutInk(*reopened);
    EXPECT_GE(again.ringHits, again.ringSamples * 9 / 10);
    EXPECT_GT(again.inside, 10);
}
