// A window's size code in the plan as a user meets it in the real program:
// Build > Window > Window and a click on a drawn wall show the window's size
// code beside it; the window selected, the label's handle dragged along the
// wall takes the label with it, and the saved plan holds the label's new
// offset along the wall.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedLabel {
    std::string why;
    bool metric = false;
    double wallLength = 0.0;
    int windows = 0;
    int16_t along = 0;
    int16_t across = 0;
    std::string text;
};

SavedLabel readLabel(const fs::path& path)
{
    SavedLabel saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            saved.wallLength = wall->getLength();
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* window = dynamic_cast<const nwindow*>(object)) {
                    ++saved.windows;
                    saved.along = window->getLabelAlong();
                    saved.across = window->getLabelAcross();
                    saved.text = window->getLabel();
                }
            }
        }
    });
    return saved;
}

// The box of the opening-label ink within reach of a point; empty for none.
road::Box labelInk(const road::Screenshot& shot, int cx, int cy, int reach, int& pixels)
{
    road::Box box{cx + reach + 1, cy + reach + 1, cx - reach - 1, cy - reach - 1};
    pixels = 0;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (shot.contains(x, y) && road::isOpeningLabelInk(shot.at(x, y))) {
                ++pixels;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

} // namespace

TEST(WindowLabelRoad, ANewWindowShowsItsSizeCodeBesideItAndTheDraggedLabelIsSavedWhereItWasLeft)
{
    road::RoadSession session("road-window-label");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int wallPixels = 384;
    road::drawStraightWalls(session, {{cx - wallPixels / 2, cy, cx + wallPixels / 2, cy}});
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    int inkBefore = 0;
    labelInk(*before, cx, cy, 60, inkBefore);
    EXPECT_EQ(inkBefore, 0) << "label ink before any window";

    // Build > Window > Window, a click on the middle of the wall.
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "window-label-placed.png"));
    // The size code stands at the window's middle, by its wall.
    int ink = 0;
    const road::Box label = labelInk(*placed, cx, cy, 60, ink);
    ASSERT_GT(ink, 8) << "no size code by the window";
    EXPECT_NEAR((label.left + label.right) / 2.0, cx, 6.0);
    EXPECT_LT(label.right - label.left, 60) << "the label runs wider than a size code";
    EXPECT_LT(std::abs((label.top + label.bottom) / 2 - cy), 20);

    const fs::path first = session.folder() / "plans" / "window-label.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, first)) << session.windowName(*frame);
    const SavedLabel placedLabel = readLabel(first);
    ASSERT_EQ(placedLabel.why, "");
    ASSERT_EQ(placedLabel.windows, 1);
    EXPECT_EQ(placedLabel.along, 0);
    EXPECT_EQ(placedLabel.across, placedLabel.metric ? -30 : -12);
    // A new window is 36 nominal inches wide and as high.
    EXPECT_EQ(placedLabel.text, placedLabel.metric ? "900x900" : "3030");
    ASSERT_GT(placedLabel.wallLength, 0.0);
    const double pixelsPerUnit = wallPixels / placedLabel.wallLength;

    // The window selected in Edit > Select Objects: its label handle shows
    // above its middle.
    road::chooseSelectObjects(session);
    session.settle();
    session.waitPastDoubleClick();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "window-label-selected.png"));
    int handleTop = -1;
    int handleBottom = -1;
    for (int y = cy - 40; y < cy - 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            if ((selected->at(x, y) & 0xFFFFFF) != (placed->at(x, y) & 0xFFFFFF)) {
                handleTop = handleTop < 0 ? y : handleTop;
                handleBottom = y;
            }
        }
    }
    ASSERT_GE(handleTop, 0) << "no label handle above the window";
    const int handleY = (handleTop + handleBottom) / 2;

    // Dragged 10 nominal inches along the wall.
    const double nominalInch = placedLabel.metric ? 2.5 : 1.0;
    const int dragPixels = static_cast<int>(std::lround(10.0 * nominalInch * pixelsPerUnit));
    session.waitPastDoubleClick();
    session.press(cx, handleY);
    session.moveHeld(cx, handleY, cx + dragPixels, handleY);
    session.release();
    session.settle();
    session.waitPastDoubleClick();
    session.click(cx, cy + 120);
    session.moveOffWindow();
    session.settle();
    const auto dragged = session.screenshot();
    ASSERT_TRUE(dragged.has_value());
    EXPECT_TRUE(dragged->savePng(road::artifactFolder() / "window-label-dragged.png"));
    int movedInk = 0;
    const road::Box moved = labelInk(*dragged, cx + dragPixels, cy, 60, movedInk);
    ASSERT_GT(movedInk, 8) << "the label is gone";
    EXPECT_NEAR((moved.left + moved.right) / 2.0, (label.left + label.right) / 2.0 + dragPixels, 3.0)
        << "the label did not follow the drag";

    const fs::path second = session.folder() / "plans" / "window-label-dragged.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, second)) << session.windowName(*frame);
    const SavedLabel draggedLabel = readLabel(second);
    ASSERT_EQ(draggedLabel.why, "");
    ASSERT_EQ(draggedLabel.windows, 1);
    // Ten nominal inches in sub-units, within a pixel's worth of the drag.
    const double subUnitsPerPixel = (placedLabel.metric ? 10.0 : 16.0) / pixelsPerUnit;
    EXPECT_NEAR(draggedLabel.along, placedLabel.metric ? 250 : 160, subUnitsPerPixel);
    EXPECT_TRUE(session.programRunning());
}
