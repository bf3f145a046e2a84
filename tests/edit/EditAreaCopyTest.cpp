// The copy gesture on an edit area, as the window drives it: the Copy/Paste
// tool on a drawn area, then a drag of the area's move handle, leaves what
// lies inside where it stood and puts a copy of it where the drag let go, in
// one undo step; the tool takes the plan as it stands when it copies; a turn
// copy turns the copy; with the lock the copies chain; an area pasted at a
// click copies its contents there; Paste Hold Position and a corner copy
// copy them in place; a copied dimension measures the copied walls, and a
// copied room shows its label.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "dimensions/dimenLine.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyManager.h"
#include "edit/CopyBehaviors.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "model/RelativeReference.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "shell/CommandIds.h"
#include "text/RichText.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "cad/picture.h"
#include "wall/Wall.h"

namespace {

// What the floor held when an undo step was taken.
struct SnapshotSeen {
    size_t walls = 0;
    size_t texts = 0;
};

class EditAreaCopyTest : public edittest::ModeFixture {
protected:
    EditAreaCopyTest()
    {
        auto memory = std::make_unique<MemoryClipboard>();
        mPreviousClipboard = ClipboardAccess::getInstance().setBackend(std::move(memory));
        mView.setDocument(&mWorld.document);
        mView.setBasePlanPtr(mWorld.floor);
        mView.setViewType(1);
    }
    ~EditAreaCopyTest() override
    {
        endWindowEdits();
        ClipboardAccess::getInstance().setBackend(std::move(mPreviousClipboard));
    }

    // The walls of the floor (the fixture's by default).
    std::vector<Wall*> walls(plan* floor = nullptr) const
    {
        plan& on = floor != nullptr ? *floor : *mWorld.floor;
        std::vector<Wall*> found;
        for (int32_t i = 0; i < on.getWalls().size(); ++i) {
            if (Wall* w = on.getWalls().getAt(i)) {
                found.push_back(w);
            }
        }
        return found;
    }
    std::string describeWalls() const
    {
        std::string text;
        for (const Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            text += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")-(" + std::to_string(e.x) + "," +
                    std::to_string(e.y) + ") ";
        }
        return text;
    }
    // How many walls run between the two points, either way.
    int wallsBetween(const Location2& a, const Location2& b) const
    {
        int count = 0;
        for (const Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            if ((s.distanceTo(a) < 1e-6 && e.distanceTo(b) < 1e-6) || (s.distanceTo(b) < 1e-6 && e.distanceTo(a) < 1e-6)) {
                ++count;
            }
        }
        return count;
    }
    // The arrows of the floor: its lines outside any polyline.
    std::vector<Line*> arrows(plan* floor = nullptr) const
    {
        std::vector<Line*> lines;
        (floor != nullptr ? floor : mWorld.floor)->forEachObject(
            [&lines](lobject& object) {
                if (auto* line = dynamic_cast<Line*>(&object); line != nullptr && line->getOwnerPolyLine() == nullptr) {
                    lines.push_back(line);
                }
            },
            VisitReach::member);
        return lines;
    }
    // A text with its arrow, as the text tool makes it, the text's axis
    // starting at the point.
    TextBox* textWithArrowAt(const Location2& at)
    {
        auto* box = new TextBox(&mWorld.document);
        box->initForPlan(mWorld.floor, nullptr);
        box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Pantry"));
        box->setAxis(pvector(at, Vector2(1.0, 0.0, 30.0)));
        box->setAddArrow(true);
        mWorld.floor->addObject(box);
        box->registerWithDocument(mWorld.floor, false);
        return box;
    }

    // Edit > Edit Area's band over the window rectangle, then the Copy/Paste
    // tool on the area: the edit in the copy placing mode, waiting in the
    // window with the gestures the mode offers.
    edit& copyPlacingArea(int left, int top, int right, int bottom)
    {
        edit& controller = drawnArea(left, top, right, bottom);
        startCopyPlacing(controller);
        return controller;
    }
    // The band alone: the area's edit, waiting in the window.
    edit& drawnArea(int left, int top, int right, int bottom)
    {
        endWindowEdits();
        edit* controller = createEditArea(mView, left, top, right, bottom);
        EXPECT_NE(controller, nullptr);
        info().setEdit(controller);
        return *controller;
    }
    // The Copy/Paste tool on the edit's area.
    void startCopyPlacing(edit& controller)
    {
        controller.pushBehavior(EditBehaviorFactory::create(CopyObjectBehavior::kBehaviorId, controller));
        controller.doCommand(CopyObjectBehavior::kCommandId);
        EXPECT_EQ(controller.getMode(), kCommandCopyMode);
        controller.clearBehaviors();
        addSelectionBehaviors(controller);
        controller.refreshHandles();
    }
    // The first handle of the edit's behaviour of the kind, none when no
    // such behaviour shows one.
    template <class Behavior> static std::optional<Location2> firstHandleOf(edit& controller)
    {
        std::optional<Location2> handle;
        for (const auto& behavior : controller.getBehaviors()) {
            if (dynamic_cast<Behavior*>(behavior.get()) != nullptr && !behavior->getHandles().empty()) {
                handle = behavior->getHandles().front().devicePoint;
            }
        }
        return handle;
    }
    // Drags the handle of the mode's drag copy by so many pixels; answers
    // the drag's plan offset, none when the mode offers no drag copy.
    std::optional<Location2> dragCopy(edit& controller, int dx, int dy)
    {
        const std::optional<Location2> handle = firstHandleOf<DragCopyBehavior>(controller);
        if (!handle) {
            return std::nullopt;
        }
        const Location2 a = at(handle->x, handle->y);
        const Location2 b = at(handle->x + dx, handle->y + dy);
        info().clearEdit();
        info().setMoveEdit(&controller);
        mEdit = &controller;
        drag(*handle, dx, dy);
        return Location2(b.x - a.x, b.y - a.y);
    }

    // Every undo step asked for saw the floor as it was or with all the
    // copies, never a part of them, and none after the copy lacks it.
    void expectOneStepHoldsTheCopies(SnapshotSeen before, SnapshotSeen after) const
    {
        size_t withCopies = 0;
        for (const SnapshotSeen& seen : mSeen) {
            const bool was = seen.walls == before.walls && seen.texts == before.texts;
            const bool copied = seen.walls == after.walls && seen.texts == after.texts;
            EXPECT_TRUE(was || copied) << "a step saw " << seen.walls << " walls and " << seen.texts << " texts";
            EXPECT_FALSE(was && withCopies > 0) << "a step after the copy lacks it";
            withCopies += static_cast<size_t>(copied);
        }
        EXPECT_GT(withCopies, 0u) << "no step holds the copy";
    }

    std::unique_ptr<ClipboardBackend> mPreviousClipboard;
    rooms_test::WallPlan mWorld;
    std::vector<SnapshotSeen> mSeen;
    testing_support::HookGuard<UndoSnapshotHook> mUndoSeen{setUndoSnapshotHook, [this](Document&) {
                                                               mSeen.push_back({walls().size(),
                                                                                edittest::textBoxesOf(*mWorld.floor).size()});
                                                           }};
};

} // namespace

// A walled room of a type, a text and its arrow inside it: the drag copy of
// an area round them puts a copy of each where the drag let go (the room
// found again there with its type, the copied arrow tied to the copied
// text) and leaves the originals as they were; the one undo step the
// gesture takes holds all of it. A drag back to its start copies nothing.
TEST_F(EditAreaCopyTest, ADragCopyPutsACopyOfWhatLiesInsideWhereTheDragLetGoInOneUndoStep)
{
    const Location2 a = at(60, 60);
    const Location2 b = at(160, 60);
    const Location2 c = at(160, 140);
    const Location2 d = at(60, 140);
    // Counter-clockwise in the plan, as the wall tool draws a room.
    const std::vector<Wall*> originals = mWorld.loop({a, d, c, b});
    // The room inside the walls (not the one round their outside).
    for (room* r : mWorld.rooms()) {
        const Location2 label = r->getLabelPoint();
        if (!r->getPlainOutline().empty() && label.x > a.x && label.x < b.x && label.y < a.y && label.y > d.y) {
            r->setRoomType(7);
            break;
        }
    }
    ASSERT_EQ(mWorld.roomsOfType(7).size(), 1u) << "the walls made no room";
    const Location2 textAt = at(90, 100);
    TextBox* text = textWithArrowAt(textAt);
    ASSERT_EQ(arrows().size(), 1u);
    Line* arrow = arrows().front();
    ASSERT_TRUE(arrow->getStartAttachment().refersTo(*text));
    const Location2 arrowStart = arrow->getEndPoint(STARTV);
    const Location2 textStart = text->getAxis().getStart();
    // The steps taken while the plan was made do not count.
    mSeen.clear();

    // Back where it began: nothing is copied and no step is taken.
    {
        edit& controller = copyPlacingArea(40, 40, 180, 160);
        ASSERT_TRUE(dragCopy(controller, 0, 0).has_value()) << "the copy placing mode offers no drag copy";
        EXPECT_EQ(walls().size(), 4u) << describeWalls();
        EXPECT_EQ(edittest::textBoxesOf(*mWorld.floor).size(), 1u);
    }

    edit& controller = copyPlacingArea(40, 40, 180, 160);
    const std::optional<Location2> offset = dragCopy(controller, 200, 30);
    ASSERT_TRUE(offset.has_value()) << "the copy placing mode offers no drag copy";
    ASSERT_GT(std::hypot(offset->x, offset->y), 100.0);
    const auto moved = [&](const Location2& p) { return Location2(p.x + offset->x, p.y + offset->y); };

    // The walls: the four where they stood, four more at the offset.
    ASSERT_EQ(walls().size(), 8u) << describeWalls();
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
        EXPECT_EQ(wallsBetween(from, to), 1) << "an original wall moved: " << describeWalls();
        EXPECT_EQ(wallsBetween(moved(from), moved(to)), 1) << "a wall was not copied: " << describeWalls();
    }
    for (Wall* w : originals) {
        EXPECT_NE(std::find(walls().begin(), walls().end(), w), walls().end()) << "an original wall went";
    }
    // The rooms: the copy found again at the offset, with the type.
    int atPlace = 0;
    int atOffset = 0;
    for (const room* r : mWorld.roomsOfType(7)) {
        const Location2 label = r->getLabelPoint();
        atOffset += static_cast<int>(label.x > std::max(a.x, b.x) + 50.0);
        atPlace += static_cast<int>(label.x < std::max(a.x, b.x));
    }
    EXPECT_GE(atPlace, 1) << "the room left behind lost its type";
    EXPECT_GE(atOffset, 1) << "the copied room has not the type";
    // The text and its arrow: the original in place, the copy at the
    // offset, its arrow tied to it.
    const std::vector<TextBox*> texts = edittest::textBoxesOf(*mWorld.floor);
    ASSERT_EQ(texts.size(), 2u);
    TextBox* copiedText = texts[0] == text ? texts[1] : texts[0];
    EXPECT_LT(text->getAxis().getStart().distanceTo(textStart), 1e-9);
    EXPECT_LT(copiedText->getAxis().getStart().distanceTo(moved(textStart)), 1e-6);
    ASSERT_EQ(arrows().size(), 2u);
    Line* copiedArrow = arrows()[0] == arrow ? arrows()[1] : arrows()[0];
    EXPECT_LT(arrow->getEndPoint(STARTV).distanceTo(arrowStart), 1e-9);
    EXPECT_LT(copiedArrow->getEndPoint(STARTV).distanceTo(moved(arrowStart)), 1e-6);
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*copiedText));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*text));

    // One undo step: every step the gestures asked for saw the plan as it
    // was or with all of the copies, never a part of them.
    expectOneStepHoldsTheCopies({4, 1}, {8, 2});
}

// The Copy/Paste tool takes the plan as it stands when it copies, not as
// it stood when the area was drawn: a wall drawn inside the area after it
// was made is copied too.
TEST_F(EditAreaCopyTest, TheCopyPasteToolCopiesThePlanAsItStandsWhenItCopies)
{
    const Location2 first = at(60, 80);
    const Location2 firstEnd = at(160, 80);
    mWorld.wall(first, firstEnd);
    edit& controller = drawnArea(40, 40, 180, 160);
    // Drawn after the area was made, while the area is selected.
    const Location2 second = at(60, 120);
    const Location2 secondEnd = at(160, 120);
    mWorld.wall(second, secondEnd);
    startCopyPlacing(controller);
    const std::optional<Location2> offset = dragCopy(controller, 0, 100);
    ASSERT_TRUE(offset.has_value());
    const auto moved = [&](const Location2& p) { return Location2(p.x + offset->x, p.y + offset->y); };
    EXPECT_EQ(walls().size(), 4u) << describeWalls();
    EXPECT_EQ(wallsBetween(moved(first), moved(firstEnd)), 1) << describeWalls();
    EXPECT_EQ(wallsBetween(moved(second), moved(secondEnd)), 1) << "the wall drawn later was not copied: " << describeWalls();
}

// Edit > Copy of an area, then Edit > Paste and a click: the pasted area is
// a copy area, and as the paste ends what lay inside the copied area is
// copied to where the click put it, the area's middle on the click; the
// walls copied from stay.
TEST_F(EditAreaCopyTest, AnAreaPastedAtAClickCopiesWhatLayInsideItThereAsThePasteEnds)
{
    const Location2 from = at(60, 80);
    const Location2 to = at(160, 80);
    mWorld.wall(from, to);
    edit& drawn = drawnArea(40, 40, 180, 160);
    ASSERT_TRUE(CopyManager::getInstance().copy(drawn));
    const Location2 middle = at(110, 100);
    endWindowEdits();

    // The paste tool's edit, its click 200 pixels below the area's middle.
    edit* paste = new edit(mView);
    paste->setMode(kCommandPasteMode);
    paste->setCommandMode(true);
    info().setMoveEdit(paste);
    mEdit = paste;
    std::unique_ptr<EditBehavior> tool = EditBehaviorFactory::create(69, *paste);
    const Location2 click = at(110, 300);
    tool->setStartPoint(click);
    paste->setPlanPoint(click);
    std::vector<lobject*> changed;
    ASSERT_TRUE(tool->mouseUp(changed, nullptr, nullptr));
    const Location2 offset(click.x - middle.x, click.y - middle.y);
    EXPECT_EQ(walls().size(), 2u) << describeWalls();
    EXPECT_EQ(wallsBetween(from, to), 1) << describeWalls();
    EXPECT_EQ(wallsBetween(Location2(from.x + offset.x, from.y + offset.y), Location2(to.x + offset.x, to.y + offset.y)), 1)
        << "the wall was not copied to the click: " << describeWalls();
}

// With the lock on the copy placing mode stays, and each drag starts from
// the copy the one before left: two drags leave the wall, a copy by the
// first drag and a copy of that by the second.
TEST_F(EditAreaCopyTest, WithTheLockTwoDragsMakeAChainOfCopiesEachFromTheOneBefore)
{
    const Location2 from = at(60, 80);
    const Location2 to = at(160, 80);
    mWorld.wall(from, to);
    edit& controller = copyPlacingArea(40, 40, 180, 160);
    controller.setFlag(kEditFlagLock, true);
    const std::optional<Location2> first = dragCopy(controller, 0, 150);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(walls().size(), 2u) << describeWalls();
    ASSERT_EQ(info().getMoveEdit(), &controller);
    ASSERT_EQ(controller.getMode(), kCommandCopyMode);
    controller.refreshHandles();
    const std::optional<Location2> second = dragCopy(controller, 250, 0);
    ASSERT_TRUE(second.has_value()) << "the mode ended after the first drag";
    const auto by = [](const Location2& p, double dx, double dy) { return Location2(p.x + dx, p.y + dy); };
    EXPECT_EQ(walls().size(), 3u) << describeWalls();
    EXPECT_EQ(wallsBetween(from, to), 1) << describeWalls();
    EXPECT_EQ(wallsBetween(by(from, first->x, first->y), by(to, first->x, first->y)), 1) << describeWalls();
    const double x = first->x + second->x;
    const double y = first->y + second->y;
    EXPECT_EQ(wallsBetween(by(from, x, y), by(to, x, y)), 1) << "the second copy did not start from the first: " << describeWalls();
}

// The turn copy on an area: its handle dragged a quarter turn about the
// area's middle leaves the wall and puts a copy of it turned with the area.
TEST_F(EditAreaCopyTest, ATurnCopyPutsATurnedCopyOfWhatLiesInside)
{
    // Off the middle, so that the turned copy crosses no wall.
    const Location2 from = at(60, 60);
    const Location2 to = at(100, 60);
    mWorld.wall(from, to);
    edit& controller = copyPlacingArea(40, 40, 180, 160);
    const std::optional<Location2> handle = firstHandleOf<RotateCopyBehavior>(controller);
    ASSERT_TRUE(handle.has_value()) << "the copy placing mode offers no turn copy";
    // The middle of the area, and the handle taken a quarter turn round it.
    const Location2 middle(110, 100);
    const double rx = handle->x - middle.x;
    const double ry = handle->y - middle.y;
    info().clearEdit();
    info().setMoveEdit(&controller);
    mEdit = &controller;
    drag(*handle, static_cast<int>(std::lround(-ry - rx)), static_cast<int>(std::lround(rx - ry)));
    ASSERT_EQ(walls().size(), 2u) << describeWalls();
    EXPECT_EQ(wallsBetween(from, to), 1) << describeWalls();
    // On the window a point (x, y) from the middle goes to (-y, x).
    EXPECT_EQ(wallsBetween(at(150, 50), at(150, 90)), 1) << "no copy turned a quarter turn: " << describeWalls();
}

// Edit > Copy of an area, then Paste Hold Position, the way the command
// drives the window: the paste mode, pasting without a click, gets a press
// and a release at the window's corner. On another floor the pasted area's
// copies of what lay inside it (a wall, a text and its arrow) land where the
// originals stand on theirs, which are left as they were, and the one undo
// step the click takes holds all the copies. On the floor copied from the
// text is copied in place and the wall copy joins the wall it lies on: the
// floor keeps one wall there, the original.
TEST_F(EditAreaCopyTest, PasteHoldPositionOfAnAreaPutsTheCopiesWhereTheOriginalsStandInOneUndoStep)
{
    const Location2 from = at(60, 80);
    const Location2 to = at(160, 80);
    Wall* original = mWorld.wall(from, to);
    TextBox* text = textWithArrowAt(at(90, 120));
    ASSERT_EQ(arrows().size(), 1u);
    Line* arrow = arrows().front();
    const Location2 textStart = text->getAxis().getStart();
    const Location2 arrowStart = arrow->getEndPoint(STARTV);
    const Location2 arrowEnd = arrow->getEndPoint(ENDV);
    edit& drawn = drawnArea(40, 40, 180, 160);
    ASSERT_TRUE(CopyManager::getInstance().copy(drawn));
    endWindowEdits();

    CopyManager& manager = CopyManager::getInstance();
    struct WithoutClick {
        CopyManager& manager;
        bool was;
        ~WithoutClick() { manager.setPastingWithoutClick(was); }
    } restore{manager, manager.isPastingWithoutClick()};
    const auto pasteHoldingPosition = [&] {
        endWindowEdits();
        manager.setPastingWithoutClick(true);
        enterMode(kCommandPasteMode, kCommandSelectObjects);
        ASSERT_TRUE(pressAt(0, 0));
        releaseAt(0, 0);
        manager.setPastingWithoutClick(restore.was);
        mMode = 0;
        endWindowEdits();
    };
    const auto runsBetween = [&](const Wall& w) {
        const Location2 s = w.getEndPoint(0);
        const Location2 e = w.getEndPoint(1);
        return (s.distanceTo(from) < 1e-6 && e.distanceTo(to) < 1e-6) || (s.distanceTo(to) < 1e-6 && e.distanceTo(from) < 1e-6);
    };

    // Floor 2, shown in the window.
    plan* upper = mWorld.document.createFloor(2);
    ASSERT_NE(upper, nullptr);
    mView.setBasePlanPtr(upper);
    mSeen.clear();
    size_t stepsSeen = 0;
    testing_support::HookGuard<UndoSnapshotHook> onUpper{setUndoSnapshotHook, [&](Document&) {
                                                             ++stepsSeen;
                                                             const bool none = walls(upper).empty() &&
                                                                               edittest::textBoxesOf(*upper).empty();
                                                             const bool all = walls(upper).size() == 1 &&
                                                                              edittest::textBoxesOf(*upper).size() == 1 &&
                                                                              arrows(upper).size() == 1;
                                                             EXPECT_TRUE(none || all)
                                                                 << "a step saw " << walls(upper).size() << " walls and "
                                                                 << edittest::textBoxesOf(*upper).size() << " texts";
                                                             mSeen.push_back({walls(upper).size(), static_cast<size_t>(all)});
                                                         }};
    pasteHoldingPosition();
    ASSERT_EQ(walls(upper).size(), 1u) << "no wall was copied to the floor shown";
    EXPECT_TRUE(runsBetween(*walls(upper).front())) << "the copied wall is not where the original stands";
    const std::vector<TextBox*> upperTexts = edittest::textBoxesOf(*upper);
    ASSERT_EQ(upperTexts.size(), 1u);
    EXPECT_LT(upperTexts.front()->getAxis().getStart().distanceTo(textStart), 1e-6) << "the copied text moved";
    const std::vector<Line*> upperLines = arrows(upper);
    ASSERT_EQ(upperLines.size(), 1u);
    EXPECT_LT(upperLines.front()->getEndPoint(STARTV).distanceTo(arrowStart), 1e-6);
    EXPECT_LT(upperLines.front()->getEndPoint(ENDV).distanceTo(arrowEnd), 1e-6);
    EXPECT_TRUE(upperLines.front()->getStartAttachment().refersTo(*upperTexts.front()));
    // Floor 1 as it was.
    ASSERT_EQ(walls().size(), 1u) << describeWalls();
    EXPECT_EQ(walls().front(), original);
    EXPECT_TRUE(runsBetween(*original));
    ASSERT_EQ(edittest::textBoxesOf(*mWorld.floor).size(), 1u);
    EXPECT_LT(text->getAxis().getStart().distanceTo(textStart), 1e-9);
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*text));
    EXPECT_LT(arrow->getEndPoint(STARTV).distanceTo(arrowStart), 1e-9);
    // One step holds the copies; none after it lacks them.
    bool withCopies = false;
    for (const SnapshotSeen& seen : mSeen) {
        EXPECT_FALSE(withCopies && seen.texts == 0) << "a step after the copy lacks it";
        withCopies = withCopies || seen.texts == 1;
    }
    EXPECT_TRUE(withCopies) << "no step holds the copies (" << stepsSeen << " steps)";

    // Floor 1 again: the text is copied in place, the wall copy joins the
    // original.
    mView.setBasePlanPtr(mWorld.floor);
    pasteHoldingPosition();
    ASSERT_EQ(walls().size(), 1u) << describeWalls();
    EXPECT_TRUE(runsBetween(*walls().front())) << describeWalls();
    const std::vector<TextBox*> texts = edittest::textBoxesOf(*mWorld.floor);
    ASSERT_EQ(texts.size(), 2u) << "the text was not copied";
    TextBox* copiedText = texts[0] == text ? texts[1] : texts[0];
    EXPECT_LT(copiedText->getAxis().getStart().distanceTo(textStart), 1e-6);
    EXPECT_LT(text->getAxis().getStart().distanceTo(textStart), 1e-9);
    ASSERT_EQ(arrows().size(), 2u);
    Line* copiedArrow = arrows()[0] == arrow ? arrows()[1] : arrows()[0];
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*copiedText));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*text));
}

// A dimension measuring between two walls, copied with them by the drag
// copy of an area: the copied dimension's marks name the copied walls, so
// moving a copied wall changes the copy's measure and not the original's.
// Both with the walls whole inside the area and with the area cutting them
// (the copies are split, and the marks go to the pieces kept).
TEST_F(EditAreaCopyTest, ACopiedDimensionBetweenTwoWallsMeasuresTheCopiedWalls)
{
    struct Case {
        const char* name;
        int left;
        int right;
    };
    for (const Case& c : {Case{"walls inside", 20, 200}, Case{"walls cut", 70, 150}}) {
        SCOPED_TRACE(c.name);
        endWindowEdits();
        for (Wall* w : walls()) {
            w->deleteFromPlan();
        }
        for (lobject* object : std::vector<lobject*>(mWorld.floor->getAnnotationList().begin(),
                                                     mWorld.floor->getAnnotationList().end())) {
            if (dynamic_cast<dimenLine*>(object) != nullptr) {
                mWorld.floor->removeObject(object);
                delete object;
            }
        }
        ASSERT_TRUE(walls().empty());
        Wall* lower = mWorld.wall(at(40, 140), at(180, 140));
        Wall* upper = mWorld.wall(at(40, 60), at(180, 60));
        dimenLine* dimension =
            edittest::wallDimensionOn(mWorld.document, *mWorld.floor, pvector(at(110, 140), at(110, 60)), {lower, upper});
        ASSERT_EQ(dimension->update(0), 0);
        const double measured = dimension->getLength();
        ASSERT_GT(measured, 50.0);

        edit& controller = copyPlacingArea(c.left, 40, c.right, 160);
        const std::optional<Location2> offset = dragCopy(controller, 250, 0);
        ASSERT_TRUE(offset.has_value());
        endWindowEdits();
        std::vector<dimenLine*> dimensions;
        for (lobject* object : mWorld.floor->getAnnotationList()) {
            if (auto* d = dynamic_cast<dimenLine*>(object)) {
                dimensions.push_back(d);
            }
        }
        ASSERT_EQ(dimensions.size(), 2u) << "the dimension was not copied";
        dimenLine* copy = dimensions[0] == dimension ? dimensions[1] : dimensions[0];
        std::vector<Wall*> copiedWalls;
        for (Wall* w : walls()) {
            if (w->getEndPoint(0).x > at(180, 0).x + 1.0 || w->getEndPoint(1).x > at(180, 0).x + 1.0) {
                copiedWalls.push_back(w);
            }
        }
        ASSERT_EQ(copiedWalls.size(), 2u) << describeWalls();
        ASSERT_EQ(copy->getMarks().size(), 2u);
        for (const dimenMark& mark : copy->getMarks()) {
            EXPECT_TRUE(mark.object == copiedWalls[0] || mark.object == copiedWalls[1])
                << "a copied mark names a wall that is not a copy";
            EXPECT_TRUE(mark.getAttachedObject() == copiedWalls[0] || mark.getAttachedObject() == copiedWalls[1])
                << "a copied mark's identity names a wall that is not a copy";
        }
        copy->update(0);
        EXPECT_NEAR(copy->getLength(), measured, 1e-6);
        Wall* copiedUpper = copiedWalls[0]->getEndPoint(0).y > copiedWalls[1]->getEndPoint(0).y ? copiedWalls[0] : copiedWalls[1];
        copiedUpper->move(Location3(0, 40, 0));
        copy->update(0);
        dimension->update(0);
        EXPECT_NEAR(copy->getLength(), measured + 40.0, 1e-6) << "the copied dimension does not follow the copied wall";
        EXPECT_NEAR(dimension->getLength(), measured, 1e-6) << "the original dimension followed the copied wall";
    }
}

// The corner copy on an area: a corner of the Copy/Paste tool's area
// dragged leaves the area copied from as it was and reshapes the pasted
// one, which moves nothing, so what lay inside is copied where it stands:
// the text twice in one place, the copy's arrow tied to the copy, the wall
// copy joined to the wall it lies on (the floor keeps one wall there), all
// in one undo step.
TEST_F(EditAreaCopyTest, ACornerCopyOfAnAreaCopiesWhatLayInsideWhereItStands)
{
    const Location2 from = at(60, 60);
    const Location2 to = at(100, 60);
    mWorld.wall(from, to);
    TextBox* text = textWithArrowAt(at(90, 120));
    ASSERT_EQ(arrows().size(), 1u);
    Line* arrow = arrows().front();
    const Location2 textStart = text->getAxis().getStart();
    mSeen.clear();
    edit& controller = copyPlacingArea(40, 40, 180, 160);
    const std::optional<Location2> handle = firstHandleOf<CornerCopyBehaviorGroup>(controller);
    ASSERT_TRUE(handle.has_value()) << "the copy placing mode offers no corner copy";
    info().clearEdit();
    info().setMoveEdit(&controller);
    mEdit = &controller;
    drag(*handle, 60, 30);

    ASSERT_EQ(walls().size(), 1u) << describeWalls();
    EXPECT_EQ(wallsBetween(from, to), 1) << describeWalls();
    const std::vector<TextBox*> texts = edittest::textBoxesOf(*mWorld.floor);
    ASSERT_EQ(texts.size(), 2u) << "the text was not copied";
    TextBox* copiedText = texts[0] == text ? texts[1] : texts[0];
    EXPECT_LT(text->getAxis().getStart().distanceTo(textStart), 1e-9);
    EXPECT_LT(copiedText->getAxis().getStart().distanceTo(textStart), 1e-6) << "the copied text moved";
    ASSERT_EQ(arrows().size(), 2u);
    Line* copiedArrow = arrows()[0] == arrow ? arrows()[1] : arrows()[0];
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*copiedText));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*text));
    expectOneStepHoldsTheCopies({1, 1}, {1, 2});
}

// A labelled room copied by the drag copy of an area round its walls: the
// room found again at the copy shows a label of its own, at the copy, with
// the name the room had (its own name, or its type's); the room copied from
// keeps its label.
TEST_F(EditAreaCopyTest, ACopiedRoomShowsItsLabelWithItsName)
{
    struct Case {
        const char* name;
        const char* ownName;
    };
    for (const Case& c : {Case{"named by its type", ""}, Case{"named by the user", "Pantry"}}) {
        SCOPED_TRACE(c.name);
        endWindowEdits();
        for (Wall* w : walls()) {
            w->deleteFromPlan();
        }
        mWorld.loop({at(60, 60), at(60, 140), at(160, 140), at(160, 60)});
        room* original = nullptr;
        for (room* r : mWorld.rooms()) {
            if (!r->getPlainOutline().empty() && original == nullptr) {
                original = r;
            }
        }
        ASSERT_NE(original, nullptr) << "the walls made no room";
        original->setRoomType(7);
        if (*c.ownName != '\0') {
            original->setOwnName(c.ownName);
            original->setUsesDefaultName(false);
        }
        original->refreshLabel();
        ASSERT_NE(original->getRoomText(), nullptr) << "the room shows no label";
        const std::string label = original->getRoomText()->getText();
        ASSERT_FALSE(label.empty());
        const textObj* originalLabel = original->getRoomText();

        edit& controller = copyPlacingArea(40, 40, 180, 160);
        const std::optional<Location2> offset = dragCopy(controller, 250, 0);
        ASSERT_TRUE(offset.has_value());
        endWindowEdits();
        room* copy = nullptr;
        for (room* r : mWorld.roomsOfType(7)) {
            if (r->getLabelPoint().x > at(180, 0).x) {
                copy = r;
            }
        }
        ASSERT_NE(copy, nullptr) << "no room of the type at the copy";
        const textObj* copiedLabel = copy->getRoomText();
        ASSERT_NE(copiedLabel, nullptr) << "the copied room shows no label";
        EXPECT_NE(copiedLabel, originalLabel);
        EXPECT_EQ(copiedLabel->getText(), label);
        EXPECT_GT(copiedLabel->getPosition().x, at(180, 0).x) << "the copied room's label is not at the copy";
        EXPECT_EQ(original->getRoomText(), originalLabel) << "the room copied from lost its label";
    }
}
