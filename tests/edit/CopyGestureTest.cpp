// The copy placing mode's gestures on the test window: a drag leaves a copy
// behind where the selection stood (or nothing when it ends where it began),
// the lock keeps the mode for a chain of copies, a resize that changes
// nothing copies nothing, the gestures the mode offers follow the clipboard,
// and the Copy/Paste tool starts the mode.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyBehaviors.h"
#include "edit/CopyManager.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/PasteAllowedBehaviorsVisitor.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "host/KeyState.h"
#include "shell/CommandIds.h"

namespace {

using edittest::ModeFixture;

class CopyGestureTest : public ModeFixture {
protected:
    CopyGestureTest()
    {
        auto memory = std::make_unique<MemoryClipboard>();
        mClipboard = memory.get();
        mPreviousClipboard = ClipboardAccess::getInstance().setBackend(std::move(memory));
    }
    ~CopyGestureTest() override
    {
        endWindowEdits();
        ClipboardAccess::getInstance().setBackend(std::move(mPreviousClipboard));
    }

    Line* addLine(const Location2& a, const Location2& b)
    {
        auto* line = new Line(pvector(a, b));
        line->initForPlan(&mPlan, nullptr);
        mPlan.addObject(line);
        return line;
    }
    std::vector<Line*> lines()
    {
        std::vector<Line*> found;
        for (lobject* object : mPlan.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                found.push_back(line);
            }
        }
        return found;
    }
    // An edit of the objects in the copy placing mode, the objects copied
    // first, with the gestures the mode offers for them then, made the
    // window's move edit.
    edit& copyModeEdit(const std::vector<lobject*>& objects, bool locked, bool copied = true)
    {
        endWindowEdits();
        edit* made = new edit(mView);
        made->setMode(kCommandCopyMode);
        made->setFlag(kEditFlagLock, locked);
        made->selectObjects(objects);
        if (objects.size() == 1) {
            made->setObject(objects.front());
        }
        if (copied) {
            EXPECT_TRUE(CopyManager::getInstance().copy(*made));
        }
        made->clearBehaviors();
        addSelectionBehaviors(*made);
        made->refreshHandles();
        info().setMoveEdit(made);
        mEdit = made;
        return *made;
    }
    // The move handle of the drag copy among the edit's behaviours.
    std::optional<Location2> dragCopyHandle(edit& controller)
    {
        for (const auto& behavior : controller.getBehaviors()) {
            if (dynamic_cast<DragCopyBehavior*>(behavior.get()) != nullptr && !behavior->getHandles().empty()) {
                return behavior->getHandles().front().devicePoint;
            }
        }
        return std::nullopt;
    }

    // The plan offset of (dx, dy) pixels from the device point.
    Location2 planOffset(const Location2& from, int dx, int dy)
    {
        const Location2 a = at(from.x, from.y);
        const Location2 b = at(from.x + dx, from.y + dy);
        return Location2(b.x - a.x, b.y - a.y);
    }

    MemoryClipboard* mClipboard = nullptr;
    std::unique_ptr<ClipboardBackend> mPreviousClipboard;
};

} // namespace

TEST_F(CopyGestureTest, ADragLeavesACopyWhereTheLineStoodAndADragBackToItsStartCopiesNothing)
{
    Line* line = addLine(at(100, 100), at(200, 120));
    const Location2 start = line->getStart();
    const Location2 end = line->getEndPoint(ENDV);
    {
        edit& controller = copyModeEdit({line}, false);
        const std::optional<Location2> handle = dragCopyHandle(controller);
        ASSERT_TRUE(handle.has_value());
        // Back where it began: nothing is copied or moved.
        drag(*handle, 0, 0);
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(line->getStart(), start);
    }
    {
        // Ended where it began, whatever the window made of the gesture.
        host::setKeyDown(host::Key::Control, true);
        edit& controller = copyModeEdit({line}, false);
        DragCopyBehavior behavior(controller);
        behavior.setStartPoint(start);
        controller.setPlanPoint(start);
        std::vector<lobject*> changed;
        EXPECT_FALSE(behavior.mouseUp(changed, line, nullptr));
        EXPECT_EQ(lines().size(), 1u);
        host::setKeyDown(host::Key::Control, false);
    }
    edit& controller = copyModeEdit({line}, false);
    const std::optional<Location2> handle = dragCopyHandle(controller);
    ASSERT_TRUE(handle.has_value());
    const Location2 offset = planOffset(*handle, 30, -12);
    drag(*handle, 30, -12);
    const std::vector<Line*> now = lines();
    ASSERT_EQ(now.size(), 2u);
    // One line where it stood, one moved by the drag.
    int atStart = 0;
    int moved = 0;
    for (const Line* each : now) {
        if (each->getStart().distanceTo(start) < 1e-9 && each->getEndPoint(ENDV).distanceTo(end) < 1e-9) {
            ++atStart;
        }
        if (each->getStart().distanceTo(Location2(start.x + offset.x, start.y + offset.y)) < 1e-6) {
            ++moved;
        }
    }
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(moved, 1);
}

// With the lock on the mode stays: a second drag copies the first copy
// again, so three lines stand, each drag's copy offset by its own drag from
// the one before. With the lock off the first drag ends the mode.
TEST_F(CopyGestureTest, TheLockKeepsTheModeForAChainOfCopiesAndWithoutItOneDragEndsTheMode)
{
    Line* line = addLine(at(100, 100), at(200, 120));
    const Location2 start = line->getStart();
    edit& controller = copyModeEdit({line}, true);
    std::optional<Location2> handle = dragCopyHandle(controller);
    ASSERT_TRUE(handle.has_value());
    const Location2 first = planOffset(*handle, 30, 0);
    drag(*handle, 30, 0);
    ASSERT_EQ(lines().size(), 2u);
    ASSERT_EQ(info().getMoveEdit(), &controller);
    EXPECT_EQ(controller.getMode(), kCommandCopyMode);
    controller.refreshHandles();
    handle = dragCopyHandle(controller);
    ASSERT_TRUE(handle.has_value());
    const Location2 second = planOffset(*handle, 0, 40);
    drag(*handle, 0, 40);
    const std::vector<Line*> now = lines();
    ASSERT_EQ(now.size(), 3u);
    std::multiset<std::pair<long, long>> starts;
    for (const Line* each : now) {
        starts.insert({std::lround((each->getStart().x - start.x) * 1e6), std::lround((each->getStart().y - start.y) * 1e6)});
    }
    const std::multiset<std::pair<long, long>> expected{
        {0, 0},
        {std::lround(first.x * 1e6), std::lround(first.y * 1e6)},
        {std::lround((first.x + second.x) * 1e6), std::lround((first.y + second.y) * 1e6)},
    };
    EXPECT_EQ(starts, expected);

    edit& unlocked = copyModeEdit({line}, false);
    handle = dragCopyHandle(unlocked);
    ASSERT_TRUE(handle.has_value());
    drag(*handle, 0, -40);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_NE(unlocked.getMode(), kCommandCopyMode);
    // The next drag is an ordinary edit: nothing is copied.
    EXPECT_FALSE(dragCopyHandle(unlocked).has_value());
    ASSERT_FALSE(unlocked.getBehaviors().empty());
}

TEST_F(CopyGestureTest, AResizeThatChangesNothingCopiesNothing)
{
    struct Case {
        double factor;
        bool none;
    };
    const double ulp = kCopyGestureUnit;
    const Case cases[] = {
        {1.0, true}, {0.0, true}, {1.0 + 8 * ulp, true}, {1.0 - 8 * ulp, true},
        {1.0 + 64 * ulp, false}, {2.0, false}, {0.5, false}, {-1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(ResizeCopyBehavior::isNoResize(c.factor), c.none);
    }

    Line* line = addLine(at(100, 100), at(200, 100));
    const double length = line->getLength();
    // The pointer taken as it is, unsnapped.
    host::setKeyDown(host::Key::Control, true);
    struct Gesture {
        // From and to, as distances from the resize's centre along x.
        double from;
        double to;
        size_t lines;
    };
    const Gesture gestures[] = {
        // Released where it was pressed: a factor of 1.
        {10.0, 10.0, 1},
        // Pressed on the centre: a factor of 0.
        {0.0, 10.0, 1},
        // Twice as far from the centre: a copy is left, the line doubled.
        {10.0, 20.0, 2},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.from);
        edit& controller = copyModeEdit({line}, true);
        auto resize = std::make_unique<ResizeCopyBehavior>(&controller);
        const Location2 centre = resize->getResizeCentre();
        resize->setStartPoint(Location2(centre.x + g.from, centre.y));
        controller.setPlanPoint(Location2(centre.x + g.to, centre.y));
        std::vector<lobject*> changed;
        const bool copied = resize->mouseUp(changed, line, nullptr);
        EXPECT_EQ(copied, g.lines == 2);
        EXPECT_EQ(lines().size(), g.lines);
    }
    const std::vector<Line*> now = lines();
    ASSERT_EQ(now.size(), 2u);
    std::vector<double> lengths{now[0]->getLength(), now[1]->getLength()};
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], length, 1e-9);
    EXPECT_NEAR(lengths[1], 2.0 * length, 1e-9);
}

TEST_F(CopyGestureTest, TheModeOffersTheCopyGesturesOnlyWhileThereIsSomethingToPaste)
{
    Line* line = addLine(at(100, 100), at(200, 120));
    Line* other = addLine(at(100, 200), at(200, 220));
    auto allowedFor = [&](const std::vector<lobject*>& objects) {
        edit& controller = copyModeEdit(objects, false, false);
        return collectAllowedBehaviors(controller);
    };
    // Nothing to paste: neither the drag nor the turn copy, nor the paste.
    mClipboard->content() = ClipboardContent();
    std::set<int32_t> offered = allowedFor({line});
    EXPECT_EQ(offered.count(DragCopyBehavior::kBehaviorId), 0u);
    EXPECT_EQ(offered.count(RotateCopyBehavior::kBehaviorId), 0u);
    EXPECT_EQ(offered.count(PasteAllowedBehaviorsVisitor::kPasteAndCopyAgain), 0u);
    EXPECT_EQ(offered.count(PasteAllowedBehaviorsVisitor::kLockSubBehavior), 1u);
    // The ordinary move is not offered in this mode.
    EXPECT_EQ(offered.count(1), 0u);
    {
        edit controller(mView);
        controller.selectObjects({line});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    offered = allowedFor({line});
    for (const int32_t id : {DragCopyBehavior::kBehaviorId, RotateCopyBehavior::kBehaviorId,
                             CornerCopyBehaviorGroup::kBehaviorId, PasteAllowedBehaviorsVisitor::kPasteAndCopyAgain,
                             PasteAllowedBehaviorsVisitor::kLockSubBehavior, PasteAllowedBehaviorsVisitor::kMainEditMode}) {
        EXPECT_EQ(offered.count(id), 1u) << id;
    }
    // Two objects: no corner copy.
    offered = allowedFor({line, other});
    EXPECT_EQ(offered.count(CornerCopyBehaviorGroup::kBehaviorId), 0u);
    EXPECT_EQ(offered.count(DragCopyBehavior::kBehaviorId), 1u);
}

TEST_F(CopyGestureTest, TheCopyPasteToolCopiesTheSelectionAndStartsTheModeThatStays)
{
    Line* line = addLine(at(100, 100), at(200, 120));
    endWindowEdits();
    edit* controller = new edit(mView);
    controller->setObject(line);
    controller->selectObjects({line});
    controller->pushBehavior(EditBehaviorFactory::create(CopyObjectBehavior::kBehaviorId, *controller));
    ASSERT_FALSE(mClipboard->content().planBytes.has_value());
    controller->doCommand(CopyObjectBehavior::kCommandId);
    EXPECT_TRUE(mClipboard->content().planBytes.has_value());
    EXPECT_EQ(controller->getMode(), kCommandCopyMode);
    EXPECT_TRUE(controller->isKeepMode());
    // Nothing was pasted yet.
    EXPECT_EQ(lines().size(), 1u);
    edit::destroy(controller);
}

// Every copy gesture that ends where it began copies nothing: the end of
// each is asked with the pointer back on the press.
TEST_F(CopyGestureTest, EveryCopyGestureEndedAtItsStartCopiesNothingAndEachHasItsId)
{
    Line* line = addLine(at(100, 100), at(200, 120));
    const Location2 start = line->getStart();
    host::setKeyDown(host::Key::Control, true);
    for (const int32_t id : {ConcentricDragCopyBehavior::kBehaviorId, RotateCopyBehavior::kBehaviorId,
                             CornerCopyBehavior::kFreeBehaviorId, CornerCopyBehavior::kBehaviorId,
                             FilletCopyBehavior::kBehaviorId}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(EditBehaviorFactory::isKnown(id));
        edit& controller = copyModeEdit({line}, true);
        std::unique_ptr<EditBehavior> behavior = EditBehaviorFactory::create(id, controller);
        behavior->setStartPoint(start);
        controller.setPlanPoint(start);
        std::vector<lobject*> changed;
        EXPECT_FALSE(behavior->mouseUp(changed, line, nullptr));
        EXPECT_EQ(lines().size(), 1u);
    }
    for (const int32_t id : {DragCopyBehavior::kBehaviorId, RotateCopyElevationCadGroupBehavior::kBehaviorId,
                             ResizeCopyBehavior::kBehaviorId, CornerCopyBehaviorGroup::kBehaviorId,
                             CopyObjectBehavior::kBehaviorId}) {
        EXPECT_TRUE(EditBehaviorFactory::isKnown(id)) << id;
    }
}
