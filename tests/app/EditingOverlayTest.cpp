// The edit overlay of a plan window: its layered pixels and how they are
// blended over the plan, the exclusive-or form that takes the feedback drawn
// last away before drawing the new, the transparency, the hidden overlay that
// draws only when forced, the kept picture that only a change of the view
// makes anew, and the cross-hair under the pointer that "Cross Hair On"
// switches.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "app/EditingOverlayWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "draw/doubleBufferContext.h"
#include "edit/EditInfo.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "host/KeyState.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocument;
using planwin_test::repaint;
using testing_support::Picture;
using testing_support::bufferOf;
using testing_support::pumpEventsUntil;

namespace {

constexpr int kCrossHairOn = 93;
constexpr int kOverlayTransparency = 214;
constexpr int kTextLineWithArrow = 20092;
constexpr uint32_t kBackground = 0x0AC81E;

int differingPixelsInEditingOverlay(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return count;
}

// Pixels of the row that are not the background.
int markedInRow(const Picture& picture, int y)
{
    int count = 0;
    for (int x = 0; x < picture.width; ++x) {
        count += picture.at(x, y) != kBackground ? 1 : 0;
    }
    return count;
}

// Of the points at tenths along a segment (ends left out), how many show
// something other than the plan's background.
int markedAlongInEditingOverlay(const Picture& picture, int ax, int ay, int bx, int by)
{
    return testing_support::markedAlong(picture, ax, ay, bx, by, kBackground);
}

// An overlay of the test's own over a plan window, which keeps where its
// shown layer changed.
class RecordingOverlay : public EditingOverlayWindow {
public:
    std::vector<WindowRect> changes;

protected:
    void layerChanged(const std::vector<WindowRect>& areas) override
    {
        changes.insert(changes.end(), areas.begin(), areas.end());
        EditingOverlayWindow::layerChanged(areas);
    }
};

// The pixels of the rectangles together (overlaps counted twice).
int64_t pixelsOf(const std::vector<WindowRect>& areas)
{
    int64_t count = 0;
    for (const WindowRect& area : areas) {
        count += int64_t(area.width()) * area.height();
    }
    return count;
}

class EditingOverlay : public ::testing::Test {
protected:
    EditingOverlay()
    {
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(10, 200, 30));
        getPrefMgr().values().setInt(kPrefMouseClickTolerance, 6);
    }

    // A window onto floor 1 of a document with a line across it, in front
    // and painted in full.
    FloorPlanWindow* openWindow()
    {
        mDocument = planwin_test::makeDocumentWithSettings();
        mDocument->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 150), Location2(400, 150))));
        mDocument->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 300))));
        FloorPlanWindow* window = createFloorPlanWindow(mDocument->getFloorPlan(1), mDocument, "Plan");
        if (window == nullptr) {
            return nullptr;
        }
        pumpEventsUntil([] { return false; }, 100);
        window->getNativeFrame()->Maximize(true);
        window->getNativeFrame()->Activate();
        pumpEventsUntil([window] { return getActiveChildWindow() == window; }, 1000);
        pumpEventsUntil([] { return false; }, 200);
        repaint(*window);
        return window;
    }

    // The window's picture once what it asked to paint is painted.
    static Picture shown(mdiWindow& window)
    {
        window.getCanvas()->Update();
        pumpEventsUntil([] { return false; }, 30);
        return bufferOf(window);
    }
    // The picture a paint of the whole window gives.
    static Picture fullyPainted(mdiWindow& window)
    {
        repaint(window, 50);
        return bufferOf(window);
    }

    // The pointer is where the test moves it.
    void move(mdiWindow& window, int x, int y, uint32_t keys = 0)
    {
        mPointer = window.getCanvas()->ClientToScreen(wxPoint(x, y));
        window.windowProc(wm::kMouseMove, keys, packMousePoint(x, y));
    }
    void press(mdiWindow& window, int x, int y)
    {
        host::setKeyDown(host::Key::LeftButton, true);
        move(window, x, y);
        window.windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(x, y));
    }
    void release(mdiWindow& window, int x, int y)
    {
        host::setKeyDown(host::Key::LeftButton, false);
        window.windowProc(wm::kLButtonUp, 0, packMousePoint(x, y));
    }

    ~EditingOverlay() override { host::setPointerSource(mSystemPointer); }

    wxPoint mPointer{-1, -1};
    host::PointerSource mSystemPointer = host::setPointerSource([this](int32_t& x, int32_t& y) {
        x = mPointer.x;
        y = mPointer.y;
        return true;
    });
    testing_support::PreferencesGuard mPreferences;
    testing_support::KeyStateGuard mKeys;
    UnitSystemGuard mUnits{false};
    testing_support::ReportWatch mWatch;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument;
};

} // namespace

TEST(OverlayPixels, LayeredPixelsAndTheirBlendOverThePlan)
{
    // The key colour: the background's red one step up, 254 for 255.
    EXPECT_EQ(overlayKeyColour(0x0AC81E), 0x0BC81Eu);
    EXPECT_EQ(overlayKeyColour(0xFFFFFF), 0xFEFFFFu);
    EXPECT_EQ(overlayKeyColour(0xFE0000), 0xFF0000u);
    struct Case {
        uint32_t pixel;
        uint32_t alpha;
        uint32_t under;
        uint32_t layered;
        uint32_t screen;
    };
    const uint32_t key = 0xFEFFFF;
    const uint32_t plan = 0xFFFFFF;
    for (const Case& c : {
             // The key colour lets the plan through, at any opacity.
             Case{key, 204, 0x123456, 0x00000000, 0x123456},
             // The plan's own colour is fully opaque.
             Case{plan, 204, 0x000000, 0xFFFFFFFF, 0xFFFFFF},
             // Others: premultiplied by alpha / 256, over what alpha leaves.
             Case{0x616060, 204, 0xFFFFFF, 0xCC4D4C4C, 0x807F7F},
             Case{0x616060, 204, 0x000000, 0xCC4D4C4C, 0x4D4C4C},
             Case{0x000000, 255, 0xFFFFFF, 0xFF000000, 0x000000},
             // Fully transparent: the plan shows unchanged.
             Case{0x616060, 0, 0xABCDEF, 0x00000000, 0xABCDEF},
         }) {
        const uint32_t layered = layeredPixel(c.pixel, key, plan, c.alpha);
        EXPECT_EQ(layered, c.layered) << std::hex << c.pixel << " at " << std::dec << c.alpha;
        EXPECT_EQ(layered == 0 ? c.under : blendLayeredPixel(layered, c.under), c.screen)
            << std::hex << c.pixel << " over " << c.under;
    }
}

TEST(OverlayPixels, ChangedAreasFollowThinChangesAndJoinOnlyWhatLiesTogether)
{
    constexpr int w = 100;
    constexpr int h = 60;
    std::vector<uint32_t> before(w * h, 0);
    std::vector<uint32_t> after(w * h, 0);
    EXPECT_TRUE(changedAreas(before.data(), after.data(), w, h).empty());
    // A cross-hair moved from (20, 10) to (70, 40): two whole rows and two
    // columns, not one box over the window.
    for (int x = 0; x < w; ++x) {
        before[10 * w + x] = 1;
        after[40 * w + x] = 1;
    }
    for (int y = 0; y < h; ++y) {
        before[y * w + 20] = 1;
        after[y * w + 70] = 1;
    }
    const std::vector<WindowRect> areas = changedAreas(before.data(), after.data(), w, h);
    int covered = 0;
    for (const WindowRect& area : areas) {
        covered += area.width() * area.height();
    }
    EXPECT_LT(covered, w * h / 2) << areas.size() << " areas";
    // Every differing pixel lies in an area.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (before[y * w + x] == after[y * w + x]) {
                continue;
            }
            bool inside = false;
            for (const WindowRect& a : areas) {
                inside = inside || (x >= a.left && x < a.right && y >= a.top && y < a.bottom);
            }
            EXPECT_TRUE(inside) << x << "," << y;
        }
    }
    const WindowRect box = nonZeroBounds(after.data(), w, h);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, w);
    EXPECT_EQ(box.bottom, h);
}

TEST_F(EditingOverlay, ADragThroughTheLayerShowsTheBandAndEveryPaintGivesTheFullPaintsPixels)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const Picture plan = fullyPainted(*window);
    EditingOverlayWindow* overlay = window->getPlanWindowOverlay();
    ASSERT_NE(overlay, nullptr) << "an active plan window has its overlay";
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(overlay->getTransparency(), 20);

    window->getEditInfo()->setModeEdit(*window, kTextLineWithArrow, kTextLineWithArrow);
    press(*window, 100, 80);
    move(*window, 160, 120, kMouseKeyLeft);
    move(*window, 250, 200, kMouseKeyLeft);
    const Picture held = shown(*window);
    EXPECT_EQ(markedAlongInEditingOverlay(held, 100, 80, 250, 200), 9) << "no band through the overlay";
    EXPECT_GT(markedInRow(held, 200), window->getCanvas()->GetClientSize().GetWidth() * 9 / 10)
        << "no cross-hair row at the pointer";
    // A paint of a part, then of the whole window, in the middle of the drag.
    window->getCanvas()->RefreshRect(wxRect(120, 90, 60, 60), false);
    EXPECT_EQ(differingPixelsInEditingOverlay(shown(*window), held), 0) << "a part painted again differs";
    EXPECT_EQ(differingPixelsInEditingOverlay(fullyPainted(*window), held), 0) << "the full paint differs from the shown picture";
    // More moves: no trace of the band or the cross-hair where they were.
    move(*window, 300, 100, kMouseKeyLeft);
    const Picture later = shown(*window);
    EXPECT_EQ(differingPixelsInEditingOverlay(later, fullyPainted(*window)), 0);
    EXPECT_EQ(markedInRow(later, 200), markedInRow(plan, 200) + 1) << "the old cross-hair row is left";
    release(*window, 300, 100);
    window->onMouseLeave();
    const Picture after = shown(*window);
    EXPECT_EQ(differingPixelsInEditingOverlay(after, fullyPainted(*window)), 0);
    EXPECT_EQ(markedAlongInEditingOverlay(after, 100, 80, 300, 100), 9) << "no line where the drag ended";
    EXPECT_TRUE(mWatch.added().empty());
}

TEST_F(EditingOverlay, WithXorFeedbackAMoveTakesTheFeedbackDrawnLastAwayFirst)
{
    testing_support::FlagPreferenceGuard useXor(kPrefUseXorEditFeedback, true);
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const Picture plan = fullyPainted(*window);
    window->getEditInfo()->setModeEdit(*window, kTextLineWithArrow, kTextLineWithArrow);
    press(*window, 100, 80);
    move(*window, 250, 200, kMouseKeyLeft);
    const Picture first = shown(*window);
    EXPECT_EQ(markedAlongInEditingOverlay(first, 100, 80, 250, 200), 9);
    // The feedback is in the plan window's pixels, combined by exclusive-or:
    // the overlay itself shows nothing.
    EXPECT_TRUE(window->getPlanWindowOverlay()->getLayerBounds().isEmpty());
    move(*window, 120, 250, kMouseKeyLeft);
    const Picture second = shown(*window);
    EXPECT_EQ(markedAlongInEditingOverlay(second, 100, 80, 120, 250), 9);
    // Off the new band and the new cross-hair, the picture is the plan.
    int left = 0;
    for (int i = 2; i <= 8; ++i) {
        const int x = 100 + 150 * i / 10;
        const int y = 80 + 120 * i / 10;
        left += second.at(x, y) != plan.at(x, y) && x != 120 && y != 250 ? 1 : 0;
    }
    EXPECT_EQ(left, 0) << "the band drawn last is left";
    EXPECT_EQ(differingPixelsInEditingOverlay(second, fullyPainted(*window)), 0) << "a full paint differs";
    release(*window, 120, 250);
    window->onMouseLeave();
    EXPECT_EQ(differingPixelsInEditingOverlay(shown(*window), fullyPainted(*window)), 0);
    EXPECT_TRUE(mWatch.added().empty());
}

TEST_F(EditingOverlay, AFullyTransparentOverlayLeavesThePlanAsItIs)
{
    getPrefMgr().setInt(kOverlayTransparency, 100);
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const Picture plan = fullyPainted(*window);
    ASSERT_EQ(window->getPlanWindowOverlay()->getTransparency(), 100);
    window->getEditInfo()->setModeEdit(*window, kTextLineWithArrow, kTextLineWithArrow);
    press(*window, 100, 80);
    move(*window, 250, 200, kMouseKeyLeft);
    EXPECT_EQ(differingPixelsInEditingOverlay(shown(*window), plan), 0);
    release(*window, 250, 200);
    // Out of range is held to 0..100.
    EditingOverlayWindow& overlay = *window->getPlanWindowOverlay();
    overlay.setTransparency(140);
    EXPECT_EQ(overlay.getTransparency(), 100);
    overlay.setTransparency(-3);
    EXPECT_EQ(overlay.getTransparency(), 0);
    EXPECT_EQ(overlay.getOpacity(), 255u);
}

TEST_F(EditingOverlay, AHiddenOverlayDrawsOnlyWhenForcedAndAShowLockRefusesShowing)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EditingOverlayWindow& overlay = *window->getPlanWindowOverlay();
    move(*window, 200, 100);
    shown(*window);
    const int32_t builds = overlay.getCacheBuilds();
    ASSERT_FALSE(overlay.getLayerBounds().isEmpty()) << "the cross-hair is in the layer";
    EXPECT_TRUE(overlay.Show(false));
    overlay.markNeedsRedraw();
    window->onMouseLeave();
    EXPECT_TRUE(overlay.needsRedraw()) << "a hidden overlay drew";
    EXPECT_FALSE(overlay.getLayerBounds().isEmpty());
    overlay.forceDraw();
    EXPECT_FALSE(overlay.needsRedraw());
    EXPECT_FALSE(overlay.isForcedDraw());
    EXPECT_TRUE(overlay.getLayerBounds().isEmpty()) << "the forced draw left the cross-hair";
    EXPECT_EQ(overlay.getCacheBuilds(), builds);

    overlay.setShowLocked(true);
    EXPECT_FALSE(overlay.Show(true));
    EXPECT_FALSE(overlay.IsShown());
    overlay.setShowLocked(false);
    EXPECT_TRUE(overlay.Show(true));
    // The hide guard leaves a shown overlay alone on this system.
    {
        OverlayHider hider(&overlay, true);
        EXPECT_TRUE(overlay.IsShown());
        EXPECT_FALSE(overlay.isShowLocked());
    }
    EXPECT_TRUE(overlay.IsShown());
}

TEST_F(EditingOverlay, ZoomingMakesThePictureAnewAndAMouseMoveKeepsIt)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EditingOverlayWindow& overlay = *window->getPlanWindowOverlay();
    move(*window, 200, 100);
    move(*window, 210, 110);
    const int32_t builds = overlay.getCacheBuilds();
    ASSERT_GE(builds, 1);
    move(*window, 230, 140);
    EXPECT_EQ(overlay.getCacheBuilds(), builds) << "a mouse move made the picture anew";
    ASSERT_TRUE(window->zoomByFactor(2.0, 0, 0));
    move(*window, 240, 150);
    EXPECT_EQ(overlay.getCacheBuilds(), builds + 1) << "the zoomed view kept the old picture";
    move(*window, 250, 160);
    EXPECT_EQ(overlay.getCacheBuilds(), builds + 1);
}

TEST_F(EditingOverlay, TheCrossHairFollowsThePointerWhileCrossHairOnIsANumberOtherThanZero)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const Picture plan = fullyPainted(*window);
    const int width = plan.width;
    const int height = plan.height;
    struct Case {
        int32_t stored;
        bool shows;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{256, true}, Case{-1, true}}) {
        getPrefMgr().setInt(kCrossHairOn, c.stored);
        move(*window, 200, 100);
        move(*window, 201 + (c.stored & 7), 101);
        const Picture picture = shown(*window);
        const int x = 201 + (c.stored & 7);
        int column = 0;
        for (int y = 0; y < height; ++y) {
            column += picture.at(x, y) != plan.at(x, y) ? 1 : 0;
        }
        if (c.shows) {
            EXPECT_GT(markedInRow(picture, 101), width * 9 / 10) << "stored " << c.stored;
            EXPECT_GT(column, height * 9 / 10) << "stored " << c.stored;
        } else {
            EXPECT_EQ(differingPixelsInEditingOverlay(picture, plan), 0) << "stored " << c.stored;
        }
        EXPECT_EQ(differingPixelsInEditingOverlay(picture, fullyPainted(*window)), 0) << "stored " << c.stored;
    }
    // The pointer leaves: the cross-hair goes with it.
    getPrefMgr().setInt(kCrossHairOn, 1);
    move(*window, 150, 150);
    window->onMouseLeave();
    EXPECT_EQ(differingPixelsInEditingOverlay(shown(*window), plan), 0);
}

TEST_F(EditingOverlay, AMoveDrawsOnlyWhereTheFeedbackWasOrIsAndLeavesTheLayerAFreshOverlayDraws)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const Picture plan = fullyPainted(*window);
    const int width = plan.width;
    const int height = plan.height;
    RecordingOverlay overlay;
    overlay.createFor(window);
    // The pointer moves, then the overlay draws.
    const auto drawAt = [&](int x, int y, uint32_t keys) {
        move(*window, x, y, keys);
        overlay.changes.clear();
        overlay.markNeedsRedraw();
        overlay.drawOverlay();
    };
    // What an overlay made now draws at once is what the kept one shows.
    const auto expectFreshLayer = [&](const char* when) {
        EditingOverlayWindow fresh;
        fresh.createFor(window);
        fresh.forceDraw();
        ASSERT_EQ(fresh.getLayer().size(), overlay.getLayer().size()) << when;
        int differing = 0;
        for (size_t i = 0; i < fresh.getLayer().size(); ++i) {
            differing += fresh.getLayer()[i] != overlay.getLayer()[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << when;
    };

    // The cross-hair alone: only its old and new rows and columns change.
    drawAt(200, 100, 0);
    expectFreshLayer("the first cross-hair");
    drawAt(260, 140, 0);
    EXPECT_FALSE(overlay.changes.empty());
    for (const WindowRect& area : overlay.changes) {
        EXPECT_TRUE(area.width() == 1 || area.height() == 1)
            << area.left << "," << area.top << " to " << area.right << "," << area.bottom;
    }
    EXPECT_LE(pixelsOf(overlay.changes), 2 * (width + height));
    EXPECT_LE(pixelsOf(overlay.getLayerAreas()), width + height);
    expectFreshLayer("the moved cross-hair");
    // The same place again: nothing changes, nothing is told.
    drawAt(260, 140, 0);
    EXPECT_TRUE(overlay.changes.empty());

    // A drag: the band and the cross-hair, each move told within the old
    // and the new band's boxes and the arms.
    window->getEditInfo()->setModeEdit(*window, kTextLineWithArrow, kTextLineWithArrow);
    press(*window, 100, 80);
    struct Step {
        int x;
        int y;
    };
    Step last{100, 80};
    for (const Step step : {Step{160, 120}, Step{250, 200}, Step{120, 250}, Step{300, 90}}) {
        drawAt(step.x, step.y, kMouseKeyLeft);
        const int64_t oldBand = int64_t(std::abs(last.x - 100) + 12) * (std::abs(last.y - 80) + 12);
        const int64_t newBand = int64_t(std::abs(step.x - 100) + 12) * (std::abs(step.y - 80) + 12);
        EXPECT_LE(pixelsOf(overlay.changes), oldBand + newBand + 4 * (width + height)) << step.x << "," << step.y;
        expectFreshLayer("a step of the drag");
        last = step;
    }
    release(*window, last.x, last.y);
    window->onMouseLeave();
    overlay.markNeedsRedraw();
    overlay.drawOverlay();
    expectFreshLayer("after the pointer left");
    EXPECT_TRUE(mWatch.added().empty());
}

// The kept picture may come to be smaller than the areas the last draw
// left (here its bitmap is taken from it, so that it draws into the
// device's one-pixel picture): those areas then lie beyond it, and putting
// the background back there must not write past its pixels. Made anew, the
// picture shows what a fresh overlay draws.
TEST_F(EditingOverlay, AreasBeyondAPictureGrownSmallerAreNotFilled)
{
    FloorPlanWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    getPrefMgr().setInt(kCrossHairOn, 1);
    RecordingOverlay overlay;
    overlay.createFor(window);
    const auto drawAt = [&](int x, int y) {
        move(*window, x, y);
        overlay.markNeedsRedraw();
        overlay.drawOverlay();
    };
    // The cross-hair's column reaches the picture's top row, right of its
    // first pixel.
    drawAt(200, 100);
    ASSERT_NE(overlay.getCache(), nullptr);
    host::Bitmap* taken = overlay.getCache()->takeBitmap();
    ASSERT_NE(taken, nullptr);
    const int32_t builds = overlay.getCacheBuilds();
    drawAt(210, 110);
    host::deleteObject(taken);
    ASSERT_NE(overlay.getCache(), nullptr);
    const host::Device* device = overlay.getCache()->getHDC();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->target().width, 1);
    EXPECT_EQ(overlay.getCacheBuilds(), builds) << "the same area and view made the picture anew";

    ASSERT_TRUE(window->zoomByFactor(2.0, 0, 0));
    drawAt(220, 120);
    EXPECT_EQ(overlay.getCacheBuilds(), builds + 1);
    EditingOverlayWindow fresh;
    fresh.createFor(window);
    fresh.forceDraw();
    ASSERT_EQ(fresh.getLayer().size(), overlay.getLayer().size());
    int differing = 0;
    for (size_t i = 0; i < fresh.getLayer().size(); ++i) {
        differing += fresh.getLayer()[i] != overlay.getLayer()[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}
