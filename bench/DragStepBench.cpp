// One step of a move drag in a plan window holding N CAD lines, in the real
// program run in this process: File > New Plan, the lines added to its plan,
// Fill Window, one more line (away from the others) selected by a click
// (where a click does not select it, as the click's selection would: the
// counter "clicked" tells which) and pressed at its move handle.
//
// BM_DragStep/N: one mouse move of that drag as the window receives it, and
//   the repaint it asks of the toolkit run at once: what a person waits for
//   between two moves. Moves alternate by one pixel across the line. Beside
//   each step, and timed apart from it, the anchor: the same window
//   invalidated and repainted by the toolkit at once (the full paint of the
//   plan and the copy of the picture to the screen, as BM_ToolkitRepaint/N
//   of PlanRepaintBench). Counters: the medians of both (step_ms,
//   repaint_ms) and of their ratio pair by pair (step_per_repaint), which
//   holds while the machine's speed drifts. A step bounded by its own work
//   stays flat as N grows and far below the repaint.
// BM_DragStepInput/N: the same move without its repaint: the edit's own
//   work (the feedback copy moved to the pointer, the status bar).
//
// Needs a display (run it under Xvfb).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "PlanWindowBench.h"
#include "edit/EditBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditInfo.h"
#include "edit/MoveEditBehavior.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "edit/mouseEvent.h"
#include "foundation/devTrans.h"
#include "host/KeyState.h"

namespace {

CadWindow* gWindow = nullptr;

// The line the drags move, below the others.
Line* gDragged = nullptr;
// Whether a click selected it (else it was selected as a click does it).
bool gClickSelected = false;
const Location2 kDraggedFrom(500.0, bench_support::kPlanHeight + 120.0);
const Location2 kDraggedTo(700.0, bench_support::kPlanHeight + 120.0);

void press(mdiWindow& window, int x, int y)
{
    host::setKeyDown(host::Key::LeftButton, true);
    window.windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(x, y));
}

void moveTo(mdiWindow& window, int x, int y)
{
    window.windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(x, y));
}

void release(mdiWindow& window, int x, int y)
{
    host::setKeyDown(host::Key::LeftButton, false);
    window.windowProc(wm::kLButtonUp, 0, packMousePoint(x, y));
}

void settle()
{
    testing_support::pumpEventsUntil([] { return false; }, 100);
}

Location2 deviceOf(const Location2& planPoint)
{
    return gWindow->getViewPtr()->getTransform().planToDevice(planPoint);
}

// The plan window holding count lines besides the dragged one, fitted.
CadWindow* preparedWindow(benchmark::State& state)
{
    return bench_support::preparePlanWindow(state, gWindow, [](CadWindow& window) {
        gDragged = new Line(pvector(kDraggedFrom, kDraggedTo));
        window.getViewPtr()->getBasePlanPtr()->addObject(gDragged);
    });
}

// A move drag of the dragged line by its move handle, from the press to the
// release.
class MoveDrag {
public:
    explicit MoveDrag(CadWindow& window) : mWindow(window)
    {
        EditInfo& info = *window.getEditInfo();
        const Location2 from = gDragged->getStart();
        const Location2 to = gDragged->getEndPoint(ENDV);
        const Location2 middle = deviceOf(Location2((from.x + to.x) / 2, (from.y + to.y) / 2));
        // A click on the line selects it, unless the last drag left it selected.
        edit* selection = info.getEdit();
        if (!selects(selection)) {
            const int x = static_cast<int>(std::lround(middle.x));
            const int y = static_cast<int>(std::lround(middle.y));
            press(window, x, y);
            release(window, x, y);
            settle();
            selection = info.getEdit();
            gClickSelected = selects(selection);
        }
        if (!selects(selection)) {
            // Selected as a click's selection does it: the line's edit with
            // the behaviours it allows, in the window's edit state.
            selection = new edit(*window.getViewPtr());
            selection->setMode(info.getMode());
            selection->setObject(gDragged);
            addSelectionBehaviors(*selection);
            selection->initialize();
            edit* previous = info.getEdit();
            info.clearEdit();
            if (previous != nullptr) {
                edit::destroy(previous);
            }
            info.setEdit(selection);
            settle();
        }
        // The move behaviour's handle nearest the middle of the line.
        const editHandle* nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const auto& behavior : selection->getBehaviors()) {
            if (dynamic_cast<const MoveLineEditBehaviorGroup*>(behavior.get()) == nullptr &&
                dynamic_cast<const MoveEditBehavior*>(behavior.get()) == nullptr) {
                continue;
            }
            for (const editHandle& handle : behavior->getHandles()) {
                if (handle.hidden || handle.shape == kHandleShapeWholeWindow || handle.shape == kHandleShapeCovered) {
                    continue;
                }
                const double distance = std::hypot(handle.devicePoint.x - middle.x, handle.devicePoint.y - middle.y);
                if (distance < best) {
                    best = distance;
                    nearest = &handle;
                }
            }
        }
        if (nearest == nullptr) {
            mFailure = "the selected line shows no move handle";
            return;
        }
        mX = static_cast<int>(std::lround(nearest->devicePoint.x));
        mY = static_cast<int>(std::lround(nearest->devicePoint.y));
        mStart = gDragged->getStart();
        press(window, mX, mY);
        if (info.getMoveEdit() == nullptr) {
            mFailure = "the press on the move handle started no drag";
            return;
        }
        // Out of the click tolerance, across the line (which its edge drag
        // and its move both follow), in steps as a hand moves.
        for (int step = 1; step <= 6; ++step) {
            moveTo(window, mX, mY - 3 * step);
        }
        mY -= 18;
        settle();
        mDragging = true;
    }
    ~MoveDrag()
    {
        if (mDragging) {
            release(mWindow, mX, mY);
            settle();
        }
    }
    MoveDrag(const MoveDrag&) = delete;
    MoveDrag& operator=(const MoveDrag&) = delete;

    const char* failure() const { return mFailure; }
    // The next pointer position: one pixel across the line and back.
    void step(bool repaint)
    {
        mY += mForth ? 1 : -1;
        mForth = !mForth;
        moveTo(mWindow, mX, mY);
        if (repaint) {
            mWindow.getCanvas()->Update();
        }
    }
    // Ends the drag; whether the line moved with it.
    bool finish()
    {
        release(mWindow, mX, mY);
        settle();
        mDragging = false;
        return gDragged->getStart().x != mStart.x || gDragged->getStart().y != mStart.y;
    }

private:
    static bool selects(const edit* selection) { return selection != nullptr && selection->getObject() == gDragged; }

    CadWindow& mWindow;
    const char* mFailure = nullptr;
    bool mDragging = false;
    bool mForth = true;
    int mX = 0;
    int mY = 0;
    Location2 mStart;
};

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The drag over the prepared window, pressed and moved out of the click
// tolerance; null (the state told why) when it could not start.
std::unique_ptr<MoveDrag> startDrag(benchmark::State& state)
{
    CadWindow* window = preparedWindow(state);
    if (window == nullptr) {
        return nullptr;
    }
    auto drag = std::make_unique<MoveDrag>(*window);
    if (drag->failure() != nullptr) {
        state.SkipWithError(drag->failure());
        return nullptr;
    }
    return drag;
}

void BM_DragStep(benchmark::State& state)
{
    const std::unique_ptr<MoveDrag> drag = startDrag(state);
    if (drag == nullptr) {
        return;
    }
    // 1 when a click selected the line, 0 when it was selected as a click does.
    state.counters["clicked"] = gClickSelected ? 1 : 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> steps;
    std::vector<double> repaints;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        drag->step(true);
        const auto stepped = Clock::now();
        bench_support::repaintWholeWindow(*gWindow);
        const auto repainted = Clock::now();
        const double step = std::chrono::duration<double>(stepped - start).count();
        const double repaint = std::chrono::duration<double>(repainted - stepped).count();
        state.SetIterationTime(step);
        steps.push_back(step);
        repaints.push_back(repaint);
        ratios.push_back(repaint > 0.0 ? step / repaint : 0.0);
    }
    if (!drag->finish()) {
        state.SkipWithError("the drag did not move the line");
    }
    state.counters["step_ms"] = median(steps) * 1e3;
    state.counters["repaint_ms"] = median(repaints) * 1e3;
    state.counters["step_per_repaint"] = median(ratios);
}

void BM_DragStepInput(benchmark::State& state)
{
    const std::unique_ptr<MoveDrag> drag = startDrag(state);
    if (drag == nullptr) {
        return;
    }
    for (auto _ : state) {
        drag->step(false);
    }
    if (!drag->finish()) {
        state.SkipWithError("the drag did not move the line");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The plan only grows: each count is measured before the next is added.
    for (const int count : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_DragStep", BM_DragStep)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DragStepInput", BM_DragStepInput)->Arg(count)->Unit(benchmark::kMillisecond);
    }
    return bench_support::runBenchmarksInProgram(argc, argv);
}
