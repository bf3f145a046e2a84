#pragma once
// Least windows for the view table, and a guard that gives a test the whole
// table empty and puts back what was there.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "foundation/devTrans.h"
#include "view3d/camera.h"

namespace view_test {

// A window that records what the document asks of it.
class TestWindow : public basePlanWindow {
public:
    explicit TestWindow(bool threeD = false, bool planWindow = true) : mThreeD(threeD), mPlanWindow(planWindow) {}

    bool is3DView() const override { return mThreeD; }
    void hitTest(FindInfo&) override {}
    void refreshWindow() override { ++refreshes; }
    bool isPlanWindow() const override { return mPlanWindow; }
    bool requestClose() override
    {
        ++closeRequests;
        closed = !refusesClose;
        return closed;
    }
    void closeNow() override { closed = true; }
    void resetEdit() override { ++editResets; }
    void dropSpacePartitionCache() override { ++cacheDrops; }
    bool getMaterialsListName(std::string& name) const override
    {
        name = listName;
        return !listName.empty();
    }
    void detachMaterialsList() override { listDetached = true; }
    void showViewFacts() override { ++factsShown; }
    EditInfo* getEditInfo() override { return editInfo; }
    void postCommand(int32_t id) override { postedCommands.push_back(id); }
    void activate() override { ++activations; }
    // As after a paint: nothing waits to be drawn again.
    void markPainted() { setClientImageStale(false); }

    bool refusesClose = false;
    bool closed = false;
    int closeRequests = 0;
    int refreshes = 0;
    int editResets = 0;
    int cacheDrops = 0;
    int factsShown = 0;
    int activations = 0;
    std::vector<int32_t> postedCommands;
    bool listDetached = false;
    std::string listName;
    EditInfo* editInfo = nullptr;

private:
    bool mThreeD;
    bool mPlanWindow;
};

// Empties the view table for a test and puts the previous slots and front
// view back when it ends.
class ViewTableGuard {
public:
    ViewTableGuard() : mFront(getFrontView())
    {
        for (int i = 0; i < kMaxViews; ++i) {
            mSaved[static_cast<size_t>(i)] = getViewSlot(i);
            setViewSlot(i, nullptr);
        }
        setFrontView(nullptr);
    }
    ~ViewTableGuard()
    {
        for (int i = 0; i < kMaxViews; ++i) {
            setViewSlot(i, mSaved[static_cast<size_t>(i)]);
        }
        setFrontView(mFront);
    }
    ViewTableGuard(const ViewTableGuard&) = delete;
    ViewTableGuard& operator=(const ViewTableGuard&) = delete;

    // A new view in the slot, shown by the window (owned by the guard).
    TovelView& open(int slot, Document* document, int viewType, TestWindow* window)
    {
        mViews.push_back(std::make_unique<TovelView>());
        TovelView& view = *mViews.back();
        view.setDocument(document);
        view.setViewType(viewType);
        view.setWindow(window);
        setViewSlot(slot, &view);
        return view;
    }

    // A plan view of the sheet in the slot, its window painted, its device
    // showing twice the plan (200 pixels for 100 plan units).
    TovelView& openPlan(int slot, Document* document, basePlan* sheet, TestWindow& window)
    {
        TovelView& view = open(slot, document, 1, nullptr);
        view.setMdiWindow(&window);
        window.markPainted();
        view.setBasePlanPtr(sheet);
        view.setTransform(devTrans(200.0, 200.0, 100.0, 100.0));
        return view;
    }

private:
    std::array<TovelView*, kMaxViews> mSaved{};
    TovelView* mFront;
    std::vector<std::unique_ptr<TovelView>> mViews;
};

// A camera that counts how often it is drawn.
class CountingCamera : public camera {
public:
    using camera::camera;
    void drawObject(drawingContext&) override { ++draws; }
    int draws = 0;
};

} // namespace view_test
