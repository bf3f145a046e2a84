#pragma once
// What the edit tests share: a plan window with an edit state, a behaviour
// that records what its gesture got, and a fixture that drives the window
// with mouse-event sequences.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/plan.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "edit/EditBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditHandleData.h"
#include "edit/EditInfo.h"
#include "edit/GenericEditBehavior.h"
#include "edit/GetEditHandlesVisitor.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/devTrans.h"
#include "model/SnapTestSupport.h"
#include "shape/Surface.h"
#include "text/TextBox.h"
#include "wall/Wall.h"

namespace edittest {

// A plan window that edits: it owns its edit state and records what the
// edit state asks of it.
class EditWindow : public snaptest::TestWindow {
public:
    explicit EditWindow(TovelView& view) : mEditInfo(&view) {}

    EditInfo* getEditInfo() override { return &mEditInfo; }
    void endCurrentMode() override { ++mModesEnded; }
    void resetSnapManager() override { ++mSnapResets; }
    void resetPointerState() override { ++mPointerResets; }
    bool postFirstQueuedCommand() override
    {
        if (mQueued.empty()) {
            return false;
        }
        mPosted.push_back(mQueued.front());
        mQueued.erase(mQueued.begin());
        return true;
    }
    int32_t getDefaultMode() const override { return mDefaultMode; }
    void pressModeButton(int32_t mode) override { mPressed.push_back(mode); }
    void discardMoveEdit(bool failed) override { mDiscards.push_back(failed); }
    bool is3DView() const override { return m3D; }
    bool isPlanWindow() const override { return mPlanWindow; }

    int mModesEnded = 0;
    int mSnapResets = 0;
    int mPointerResets = 0;
    std::vector<int32_t> mQueued;
    std::vector<int32_t> mPosted;
    std::vector<int32_t> mPressed;
    std::vector<bool> mDiscards;
    int32_t mDefaultMode = 359;
    bool m3D = false;
    bool mPlanWindow = false;
    // Last: ends its edits while the records above still exist.
    EditInfo mEditInfo;
};

// What a recording behaviour's gesture got, in order: "down", "drag" (its
// plan point kept aside), "up n" (n changed objects).
class RecordingBehavior : public EditBehavior {
public:
    explicit RecordingBehavior(std::vector<std::string>& log) : mLog(log) {}

    void buildHandles() override {}
    bool mouseDown(lobject*) override
    {
        mLog.push_back("down");
        return mAcceptDown;
    }
    bool mouseDrag(lobject*) override
    {
        if (mThrowInDrag) {
            throw std::runtime_error("drag failed");
        }
        mLog.push_back("drag");
        mDragPoints.push_back(getCurrentPoint());
        return true;
    }
    bool mouseUp(std::vector<lobject*>& changed, lobject*, lobject*) override
    {
        mLog.push_back("up " + std::to_string(changed.size()));
        if (mOnUp) {
            mOnUp();
        }
        return true;
    }
    bool actsOnClick() const override { return mActsOnClick; }
    bool isFinished() const override { return mFinished; }

    // A handle at the device point.
    void addHandle(double x, double y, int32_t shape = kHandleShapeRectangle)
    {
        editHandle handle;
        handle.devicePoint = Location2(x, y);
        handle.shape = shape;
        handles().push_back(handle);
    }

    std::vector<std::string>& mLog;
    std::vector<Location2> mDragPoints;
    bool mAcceptDown = true;
    bool mThrowInDrag = false;
    bool mActsOnClick = true;
    bool mFinished = true;
    std::function<void()> mOnUp;
};

// A plan object that can be copied for a gesture.
class CopyableObject : public snaptest::TargetObject {
public:
    lobject* clone() const override { return new CopyableObject(*this); }
};

// The handle descriptions the object gives a generic behaviour of the id on
// the edit.
inline EditHandleDataArray handlesFor(edit* controller, lobject& object, int32_t id)
{
    GenericEditBehavior asking(controller, id, false);
    EditHandleDataArray records;
    GetEditHandlesVisitor visitor(asking, records);
    object.accept(visitor);
    return records;
}

class EditFixture : public snaptest::PlanViewFixture {
protected:
    EditFixture()
    {
        mView.setWindow(&mEditWindow);
        getPrefMgr().values().setInt(228, 3);
        getPrefMgr().values().setInt(133, 4);
        getPrefMgr().values().setInt(164, 2);
    }

    EditInfo& info() { return mEditWindow.mEditInfo; }

    // An edit of the object through the factory's behaviour of the id, with
    // its handles, made the window's move edit; an edit before it ends.
    EditBehavior& factoryEdit(lobject& object, int32_t id)
    {
        endEdit();
        mEdit = new edit(mView);
        mEdit->setObject(&object);
        std::unique_ptr<EditBehavior> behavior = EditBehaviorFactory::create(id, *mEdit);
        EditBehavior& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mEdit->refreshHandles();
        info().setMoveEdit(mEdit);
        return made;
    }
    // Ends the fixture's edit, also as the window's waiting or moving one.
    void endEdit()
    {
        if (mEdit == nullptr) {
            return;
        }
        if (info().getMoveEdit() == mEdit) {
            info().setMoveEdit(nullptr);
        }
        if (info().getEdit() == mEdit) {
            info().setEdit(nullptr);
        }
        edit::destroy(mEdit);
        mEdit = nullptr;
    }

    // A new edit made the move edit of the window, with a recording
    // behaviour that has one handle at the device point (200, 150).
    RecordingBehavior& startEdit()
    {
        mEdit = new edit(mView);
        auto behavior = std::make_unique<RecordingBehavior>(mLog);
        behavior->addHandle(200.0, 150.0);
        RecordingBehavior& recording = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        info().setMoveEdit(mEdit);
        return recording;
    }

    // A press at the device point: offered to the behaviours, then begun.
    bool press(int x, int y)
    {
        const mouseEvent event{x, y, kMouseLeft};
        if (!mEdit->offerPointToBehaviors(x, y)) {
            return false;
        }
        return mEdit->buttonDown(event);
    }
    bool move(int x, int y) { return info().mouseMove(mouseEvent{x, y, kMouseNoButton}); }
    bool release(int x, int y) { return info().finishMoveEdit(mouseEvent{x, y, kMouseLeft}); }
    // Presses on the device point, moves in three steps by (dx, dy) and
    // releases; answers the release.
    bool drag(const Location2& from, int dx, int dy)
    {
        const int x = static_cast<int>(std::lround(from.x));
        const int y = static_cast<int>(std::lround(from.y));
        if (!press(x, y)) {
            return false;
        }
        move(x + dx / 3, y + dy / 3);
        move(x + 2 * dx / 3, y + 2 * dy / 3);
        move(x + dx, y + dy);
        return release(x + dx, y + dy);
    }
    // The window's 2D transform over the same plan as its 3D one; answers
    // it.
    devTrans useFlatTransform()
    {
        const Location2 origin = deviceAt(Location2(0, 0));
        const Location2 unitY = deviceAt(Location2(0, 1));
        devTrans flat;
        flat.scaleBy(mPixelsPerUnit, unitY.y - origin.y);
        flat.translate(origin.x, origin.y);
        mView.setTransform(flat);
        return flat;
    }
    // The plan point under a device point.
    Location2 at(double x, double y)
    {
        const std::optional<Location3> p = projectDevicePoint(mView, Location2(x, y), *mView.getDefaultSurface());
        return p ? Location2(p->x, p->y) : Location2();
    }


    // The fixture's guards come first so that they end after the window.
    testing_support::PointerSpeedGuard mSpeed{10};
    testing_support::KeyStateGuard mKeys;
    testing_support::PreferencesGuard mPreferences;
    int mSnapshots = 0;
    testing_support::HookGuard<UndoSnapshotHook> mUndo{setUndoSnapshotHook,
                                                       [this](Document&) { ++mSnapshots; }};
    std::vector<std::string> mStatus;
    testing_support::HookGuard<StatusTextSink> mStatusSink{
        setStatusTextSink, [this](const std::string& text) { mStatus.push_back(text); }};
    std::vector<std::string> mLog;
    EditWindow mEditWindow{mView};
    edit* mEdit = nullptr;
};

// A window's way with a drawing mode over a plan of its own: a press goes to
// the mode's edit, which becomes the running drag; the release ends it, and
// a drag the window discards makes way for a new edit of the same mode.
class ModeFixture : public EditFixture {
protected:
    ModeFixture() { mView.setBasePlanPtr(&mPlan); }
    ~ModeFixture() override
    {
        // The window's edits end while the plan they draw into exists.
        endWindowEdits();
        for (lobject* object : mPlan.getAnnotationList()) {
            delete object;
        }
        mPlan.getAnnotationList().clear();
    }

    // Ends the window's waiting and running edits.
    void endWindowEdits()
    {
        edit* waiting = info().getEdit();
        info().clearEdit();
        edit::destroy(waiting);
        edit* drag = info().getMoveEdit();
        info().setMoveEdit(nullptr);
        edit::destroy(drag);
    }

    // The mode's edit waits; a finished gesture returns to the return mode
    // (the mode itself by default).
    void enterMode(int32_t mode, int32_t returnMode = 0)
    {
        mMode = mode;
        info().setModeEdit(mEditWindow, mode, returnMode != 0 ? returnMode : mode);
    }
    bool pressAt(int x, int y)
    {
        edit* controller = info().getEdit();
        if (controller == nullptr || !controller->offerPointToBehaviors(x, y)) {
            return false;
        }
        info().clearEdit();
        info().setMoveEdit(controller);
        mEdit = controller;
        return controller->buttonDown(mouseEvent{x, y, kMouseLeft});
    }
    // Without a mode entered, no new edit follows the release.
    bool releaseAt(int x, int y)
    {
        bool handled = false;
        info().endMoveEdit(mouseEvent{x, y, kMouseLeft}, mEditWindow, handled);
        if (mMode != 0 && info().getEdit() == nullptr && info().getMoveEdit() == nullptr) {
            info().setModeEdit(mEditWindow, mMode, mMode);
        }
        mEdit = nullptr;
        return handled;
    }

    plan mPlan{&mDocument};
    int32_t mMode = 0;
};

// Two upright lines 200 apart on the floor (from x 100 and 300, 0 to 100)
// and a dimension measuring them from their starts.
struct MeasuredLines {
    Line* left = nullptr;
    Line* right = nullptr;
    dimenLine* dimension = nullptr;
};
// A dimension the user placed along the base, measuring between the walls
// (a mark on each wall's reference line), on the floor.
inline dimenLine* wallDimensionOn(Document& document, plan& floor, const pvector& base, std::initializer_list<Wall*> walls)
{
    auto* dimension = new dimenLine(&document, nullptr);
    dimension->setDimensionKind(dimenLine::kDimenManual);
    dimension->setBaseSegment(base);
    for (Wall* wall : walls) {
        dimenMark mark = dimenLine::makeMark(wall, 5);
        mark.part = int16_t(wall->getCurrentPart());
        dimension->getMarks().push_back(mark);
    }
    dimension->initForPlan(&floor, nullptr);
    floor.addObject(dimension);
    return dimension;
}
inline MeasuredLines measuredLinesOn(Document& document, plan& floor)
{
    const auto placeLine = [&floor](Location2 from, Location2 to) {
        auto* line = new Line(pvector(from, to));
        line->initForPlan(&floor, nullptr);
        floor.addObject(line);
        return line;
    };
    MeasuredLines made;
    made.left = placeLine(Location2(100, 0), Location2(100, 100));
    made.right = placeLine(Location2(300, 0), Location2(300, 100));
    made.dimension = new dimenLine(&document, nullptr);
    made.dimension->setDimensionKind(dimenLine::kDimenManual);
    made.dimension->setBaseSegment(pvector(Location2(100, 150), Location2(300, 150)));
    made.dimension->getMarks().push_back(dimenLine::makeMark(made.left, dimenLine::kStartMark));
    made.dimension->getMarks().push_back(dimenLine::makeMark(made.right, dimenLine::kStartMark));
    made.dimension->initForPlan(&floor, nullptr);
    floor.addObject(made.dimension);
    return made;
}

// The text boxes of a floor, in its list's order.
inline std::vector<TextBox*> textBoxesOf(plan& floorPlan)
{
    std::vector<TextBox*> boxes;
    floorPlan.forEachObject(
        [&boxes](lobject& object) {
            if (auto* box = dynamic_cast<TextBox*>(&object)) {
                boxes.push_back(box);
            }
        },
        VisitReach::member);
    return boxes;
}

} // namespace edittest
