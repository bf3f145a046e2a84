// The plan window of the real program in this process: the pointer and the
// painting agree on where a plan point is, also after the frame is resized;
// a line drawn with a drag lies under the drag, its rubber band shows while
// the button is held and is gone after the release; the wheel keeps the plan
// point under the pointer; Fill Window brings every object back into view.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/mdi.h>
#include <wx/window.h>

#include "app/CadWindow.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"

using testing_support::pumpEventsUntil;

namespace {

constexpr int kTextLineWithArrow = 20092;
constexpr int kFillWindow = 404;

void chooseInPlanViewRun(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

void settle(int milliseconds = 150)
{
    pumpEventsUntil([] { return false; }, milliseconds);
}

// A mouse event of the toolkit sent to the canvas as the toolkit sends it.
void sendMouse(wxWindow* canvas, wxEventType type, int x, int y, bool leftDown, int wheel = 0)
{
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    if (type == wxEVT_MOUSEWHEEL) {
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    }
    canvas->GetEventHandler()->ProcessEvent(event);
}

struct Point {
    int x = 0;
    int y = 0;
};

// What a window's pixel buffer holds, read after a paint.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;
    uint32_t background = 0;

    bool marked(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (data[static_cast<size_t>(y) * width + x] & 0xFFFFFFu) != (background & 0xFFFFFFu);
    }
    // A pixel other than the background within the radius of the point.
    bool markedNear(double x, double y, int radius) const
    {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (marked(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Of the points at tenths along the segment (from the first tenth given,
    // the end left out), how many have a marked pixel within the radius.
    int markedAlong(Point a, Point b, int radius, int firstTenth = 1) const
    {
        int count = 0;
        for (int i = firstTenth; i <= 9; ++i) {
            const double t = i / 10.0;
            count += markedNear(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, radius) ? 1 : 0;
        }
        return count;
    }
    int markedCount() const
    {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += marked(x, y) ? 1 : 0;
            }
        }
        return count;
    }
};

// Repaints the window at once and reads its buffer.
Pixels paintedPixels(mdiWindow& window)
{
    window.invalidate();
    window.getCanvas()->Update();
    settle(100);
    Pixels pixels;
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr) {
        return pixels;
    }
    const host::Bitmap& bitmap = device->target();
    pixels.width = bitmap.width;
    pixels.height = bitmap.height;
    pixels.data = bitmap.pixels;
    const rgbColor colour = WindUtilState::getBackgroundColor();
    pixels.background = host::makeDeviceColor(colour.red, colour.green, colour.blue);
    return pixels;
}

std::vector<const Line*> linesOf(CadWindow& window)
{
    std::vector<const Line*> lines;
    if (basePlan* sheet = window.getViewPtr()->getBasePlanPtr()) {
        forEachSheetObject(*sheet, [&lines](lobject& object) {
            if (const auto* line = dynamic_cast<const Line*>(&object)) {
                lines.push_back(line);
            }
        });
    }
    return lines;
}

// Where the pointer and the painting put a plan point: the largest distance,
// over a few pixels of the client area, between a pixel and the pixel the
// plan point under it (as an edit reads the pointer) is drawn at.
double largestRoundTripError(CadWindow& window)
{
    TovelView& view = *window.getViewPtr();
    int32_t width = 0;
    int32_t height = 0;
    window.getClientSize(width, height);
    edit* probe = new edit(view);
    double worst = 0.0;
    for (const Point pixel : {Point{3, 4}, Point{width / 2, height / 3}, Point{width - 7, height - 5},
                              Point{width / 5, height - 40}}) {
        const Location2 plan = probe->toPlanPoint(Location2(pixel.x, pixel.y));
        const Location2 drawn = view.getTransform().planToDevice(plan);
        worst = std::max(worst, std::hypot(drawn.x - pixel.x, drawn.y - pixel.y));
    }
    edit::destroy(probe);
    return worst;
}

struct DragResult {
    Pixels during;
    Pixels after;
    std::vector<Location2> ends; // device points of the committed line's ends
    size_t lines = 0;
};

// A drag with the line tool from a over c to b, the buffer read while the
// button is held at b and after the release.
DragResult dragLine(CadWindow& window, Point a, Point c, Point b, std::optional<Point> releaseAt = std::nullopt)
{
    DragResult result;
    wxWindow* canvas = window.getCanvas();
    const size_t before = linesOf(window).size();
    sendMouse(canvas, wxEVT_MOTION, a.x, a.y, false);
    sendMouse(canvas, wxEVT_LEFT_DOWN, a.x, a.y, true);
    for (int i = 1; i <= 4; ++i) {
        sendMouse(canvas, wxEVT_MOTION, a.x + (c.x - a.x) * i / 4, a.y + (c.y - a.y) * i / 4, true);
    }
    settle(60);
    for (int i = 1; i <= 4; ++i) {
        sendMouse(canvas, wxEVT_MOTION, c.x + (b.x - c.x) * i / 4, c.y + (b.y - c.y) * i / 4, true);
    }
    result.during = paintedPixels(window);
    const Point up = releaseAt.value_or(b);
    sendMouse(canvas, wxEVT_LEFT_UP, up.x, up.y, false);
    settle(100);
    result.after = paintedPixels(window);
    const std::vector<const Line*> lines = linesOf(window);
    result.lines = lines.size() - before;
    if (lines.size() > before) {
        const Line* line = lines.back();
        const devTrans& transform = window.getViewPtr()->getTransform();
        result.ends = {transform.planToDevice(line->getEndPoint(STARTV)),
                       transform.planToDevice(line->getEndPoint(ENDV))};
    }
    return result;
}

class PlanViewRun : public ::testing::Test {
protected:
    testing_support::PreferencesGuard mPreferences;
    testing_support::KeyStateGuard mKeys;
    UnitSystemGuard mUnits{gUseMetric != 0};
    testing_support::VariableGuard<double> mPickDistance{gPickDistance};
};

CadWindow* openNewPlan()
{
    chooseInPlanViewRun(101);
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 5000);
    if (getChildWindows().size() != 1) {
        return nullptr;
    }
    auto* window = dynamic_cast<CadWindow*>(getChildWindows().front());
    if (window != nullptr) {
        pumpEventsUntil([&] { return window->getEditInfo()->getMode() == 359; }, 3000);
    }
    return window;
}

void closeAll()
{
    if (!getChildWindows().empty()) {
        getChildWindows().front()->windowProc(wm::kCommand, 115, 0);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
    }
}

// A line drawn with a drag after the frame was resized twice.
struct DrawingScenario {
    double errorAtStart = 1e9;
    double errorAfterResize = 1e9;
    double errorAfterMaximize = 1e9;
    int32_t widthAtStart = 0;
    int32_t widthAfterMaximize = 0;
    DragResult drag;
    DragResult quick;
    // Both lines run about 22 degrees off level, clear of the angle guides
    // through their starts.
    const Point quickUp{240, 356};
    const Point a{120, 140};
    const Point c{260, 90};
    const Point b{330, 230};

    void run()
    {
        ASSERT_NE(gFrameWindow, nullptr);
        gFrameWindow->SetSize(700, 560);
        settle(200);
        CadWindow* window = openNewPlan();
        ASSERT_NE(window, nullptr);
        settle(200);
        int32_t height = 0;
        window->getClientSize(widthAtStart, height);
        errorAtStart = largestRoundTripError(*window);

        // The frame grows later: the window refits its plan to the new size.
        gFrameWindow->SetSize(900, 700);
        settle(300);
        errorAfterResize = largestRoundTripError(*window);
        gFrameWindow->Maximize(true);
        settle(400);
        window->getClientSize(widthAfterMaximize, height);
        errorAfterMaximize = largestRoundTripError(*window);

        chooseInPlanViewRun(kTextLineWithArrow);
        settle(100);
        ASSERT_EQ(window->getEditInfo()->getMode(), kTextLineWithArrow);
        drag = dragLine(*window, a, c, b);
        // The toolkit may drop the last moves of a quick drag: the release
        // still ends the line where the button came up.
        quick = dragLine(*window, Point{100, 300}, Point{150, 300}, Point{200, 300}, quickUp);
        closeAll();
    }

    void check() const
    {

        EXPECT_GT(widthAtStart, 100);
        EXPECT_LE(errorAtStart, 0.5);
        EXPECT_LE(errorAfterResize, 0.5);
        EXPECT_LE(errorAfterMaximize, 0.5);
        EXPECT_GT(widthAfterMaximize, widthAtStart) << "the frame did not grow";

        // While the button is held the band runs from the press to the pointer,
        // and the band of the earlier pointer position is gone.
        EXPECT_EQ(drag.during.markedAlong(a, b, 2), 9) << "no rubber band along the drag";
        EXPECT_EQ(drag.during.markedAlong(a, c, 1, 3), 0) << "an earlier band is left behind";
        // The committed line lies under the drag; no band is left anywhere else.
        ASSERT_EQ(drag.lines, 1u);
        ASSERT_EQ(drag.ends.size(), 2u);
        EXPECT_LE(std::hypot(drag.ends[0].x - a.x, drag.ends[0].y - a.y), 3.0);
        EXPECT_LE(std::hypot(drag.ends[1].x - b.x, drag.ends[1].y - b.y), 3.0);
        EXPECT_EQ(drag.after.markedAlong(a, b, 3), 9) << "the committed line is not drawn under the drag";
        EXPECT_EQ(drag.after.markedAlong(a, c, 1, 3), 0);
        int away = 0;
        for (int y = 0; y < drag.after.height; ++y) {
            for (int x = 0; x < drag.after.width; ++x) {
                if (!drag.after.marked(x, y)) {
                    continue;
                }
                // Distance from the segment a-b; arrow heads stay close to it.
                const double vx = b.x - a.x;
                const double vy = b.y - a.y;
                const double t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
                if (std::hypot(a.x + vx * t - x, a.y + vy * t - y) > 20.0) {
                    ++away;
                }
            }
        }
        EXPECT_EQ(away, 0) << "pixels drawn away from the drag";
        ASSERT_EQ(quick.ends.size(), 2u);
        EXPECT_LE(std::hypot(quick.ends[1].x - quickUp.x, quick.ends[1].y - quickUp.y), 3.0)
            << "the line does not end where the button came up";
    }
};

// The wheel and Fill Window on a drawn line.
struct ViewScenario {
    double wheelDrift = 1e9;
    double zoomRatio = 0.0;
    bool outOfViewBeforeFill = false;
    int markedBeforeFill = -1;
    std::vector<Location2> endsAfterFill;
    Pixels filled;
    int32_t width = 0;
    int32_t height = 0;
    // The client size when Fill Window ran: toolbars shown after the plan
    // opened take their room from it.
    int32_t fillWidth = 0;
    int32_t fillHeight = 0;
    // The plan's extents on the screen after Fill Window.
    DoubleRect fillExtent{};
    bool fillExtentFound = false;
    const Point a{100, 100};
    const Point b{260, 180};

    void run()
    {
        ASSERT_NE(gFrameWindow, nullptr);
        gFrameWindow->Maximize(false);
        gFrameWindow->SetSize(800, 600);
        settle(200);
        CadWindow* window = openNewPlan();
        ASSERT_NE(window, nullptr);
        settle(200);
        window->getClientSize(width, height);
        chooseInPlanViewRun(kTextLineWithArrow);
        settle(100);
        const DragResult drag = dragLine(*window, a, Point{180, 140}, b);
        ASSERT_EQ(drag.lines, 1u);
        TovelView& view = *window->getViewPtr();

        // One notch towards the user with the pointer over a point of the
        // client area: the plan point under it stays, as the edit reads it.
        const Point pointer{width / 3, height / 2 + 20};
        edit* probe = new edit(view);
        const Location2 under = probe->toPlanPoint(Location2(pointer.x, pointer.y));
        const double scale = view.getTransform().getDevScale();
        sendMouse(window->getCanvas(), wxEVT_MOUSEWHEEL, pointer.x, pointer.y, false, -120);
        settle(100);
        const Location2 back = view.getTransform().planToDevice(under);
        const Location2 underAfter = probe->toPlanPoint(Location2(pointer.x, pointer.y));
        const Location2 probeBack = view.getTransform().planToDevice(underAfter);
        wheelDrift = std::max(std::hypot(back.x - pointer.x, back.y - pointer.y),
                              std::hypot(probeBack.x - pointer.x, probeBack.y - pointer.y));
        zoomRatio = scale / view.getTransform().getDevScale();
        edit::destroy(probe);

        // Far in about a corner away from the line: the line leaves the view.
        for (int i = 0; i < 25; ++i) {
            sendMouse(window->getCanvas(), wxEVT_MOUSEWHEEL, 5, 5, false, 120);
        }
        settle(100);
        const Pixels zoomedIn = paintedPixels(*window);
        markedBeforeFill = zoomedIn.markedCount();
        const std::vector<const Line*> lines = linesOf(*window);
        ASSERT_EQ(lines.size(), 1u);
        const Location2 start = view.getTransform().planToDevice(lines[0]->getEndPoint(STARTV));
        outOfViewBeforeFill = start.x > width || start.y > height;

        chooseInPlanViewRun(kFillWindow);
        settle(150);
        filled = paintedPixels(*window);
        window->getClientSize(fillWidth, fillHeight);
        fillExtentFound = getSheetDeviceExtents(*view.getBasePlanPtr(), view, fillExtent);
        for (const int16_t end : {STARTV, ENDV}) {
            endsAfterFill.push_back(view.getTransform().planToDevice(lines[0]->getEndPoint(end)));
        }
        closeAll();
    }

    void check() const
    {

        EXPECT_LE(wheelDrift, 1.0);
        EXPECT_NEAR(zoomRatio, 1.1, 5e-3) << "one notch shows 10 % more of the plan";
        EXPECT_TRUE(outOfViewBeforeFill);
        EXPECT_EQ(markedBeforeFill, 0) << "the line is still in view before Fill Window";
        ASSERT_EQ(endsAfterFill.size(), 2u);
        for (const Location2& end : endsAfterFill) {
            EXPECT_GE(end.x, 0.0);
            EXPECT_GE(end.y, 0.0);
            EXPECT_LE(end.x, fillWidth);
            EXPECT_LE(end.y, fillHeight);
        }
        // The line is as large as the window allows: its extents (with its
        // arrowhead) fill the window along the side that limits the fit, the
        // width or, where toolbars leave the window low, the height.
        ASSERT_TRUE(fillExtentFound);
        const double filledAlongLimit = std::max((fillExtent.x1 - fillExtent.x0) / fillWidth,
                                                 (fillExtent.y1 - fillExtent.y0) / fillHeight);
        EXPECT_GT(filledAlongLimit, 0.8) << "window " << fillWidth << " x " << fillHeight;
        EXPECT_LE(filledAlongLimit, 1.0);
        const Point p{static_cast<int>(endsAfterFill[0].x), static_cast<int>(endsAfterFill[0].y)};
        const Point q{static_cast<int>(endsAfterFill[1].x), static_cast<int>(endsAfterFill[1].y)};
        EXPECT_EQ(filled.markedAlong(p, q, 3), 9) << "the line is not drawn where Fill Window put it";
    }
};

} // namespace

// The program starts once per test process: one run holds every case.
TEST_F(PlanViewRun, PointerPaintingWheelAndFillWindowAgreeWithWhatTheUserDid)
{
    DrawingScenario drawing;
    ViewScenario view;
    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        drawing.run();
        view.run();
    });

    EXPECT_TRUE(run.scriptRan);
    for (const host::MessageBoxRequest& box : run.boxes) {
        ADD_FAILURE() << "unexpected box: " << box.caption << ": " << box.text;
    }
    drawing.check();
    view.check();
}
