// What an edit area does to what lies inside it when its edit ends: walls
// split at its outline, their inside pieces moved, copied or deleted;
// objects taken by the test of their kind; rooms found again with their
// settings.
#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "document/genPlanInfo.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditAreaMembership.h"
#include "edit/EditAreaPolyline.h"
#include "edit/MoveEditBehavior.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/transform.h"
#include "model/RelativeReference.h"
#include "rooms/WallPlanFixture.h"
#include "text/RichText.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// A floor with walls, a view of it and an edit whose object is an area
// over the rectangle, made as the Edit Area tool makes it.
struct AreaWorld : rooms_test::WallPlan {
    // The edit is built on this view, so the view has to outlive it. The destructor's body runs
    // before the members go, which gives that order.
    TovelView view;
    edit* controller = nullptr;
    EditAreaPolyline* area = nullptr;

    AreaWorld()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
    }
    ~AreaWorld()
    {
        // A world whose test made no area has no edit to destroy. Destroying the edit here also
        // ends the tests' use of the area, which was handed over to it.
        if (controller != nullptr) {
            edit::destroy(controller);
        }
    }
    // Call it once per world, since a second call would overwrite the only pointer to the first
    // edit. The returned reference belongs to the edit and must not be deleted by the test.
    EditAreaPolyline& areaOver(double left, double bottom, double right, double top)
    {
        controller = new edit(view);
        auto made = std::make_unique<EditAreaPolyline>();
        made->setFromPoints({{left, bottom}, {right, bottom}, {right, top}, {left, top}}, false, true);
        made->initForPlan(floor, nullptr);
        made->setSourceFloor(floor->getFloorNumber());
        // The saved document shows the floor as it is at this moment. Tests that copy through the
        // area therefore draw their walls, texts and dimensions before calling areaOver; what is
        // added later is not in it.
        made->setCopiedDocument(document);
        area = made.get();
        // The edit takes over the area here. The plain pointer was stored one line earlier because
        // the smart pointer is empty after release.
        controller->setObject(made.release());
        return *area;
    }
    // The floor's wall list can have empty slots, which are left out. The size of the result is
    // therefore the number of real walls, unlike the size of the list itself.
    std::vector<Wall*> walls() const
    {
        std::vector<Wall*> found;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (Wall* w = floor->getWalls().getAt(i)) {
                found.push_back(w);
            }
        }
        return found;
    }
    // The wall whose reference line runs between the two points (either
    // way), or null.
    Wall* wallBetweenPoints(Location2 a, Location2 b, double tolerance = 1e-6) const
    {
        // Both directions are tried because splitting, joining or turning may leave a wall running
        // the other way from how the test drew it. The first match is returned, so a second wall
        // on the same line goes unnoticed; tests check the number of walls for that.
        for (Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            if ((s.distanceTo(a) < tolerance && e.distanceTo(b) < tolerance) ||
                (s.distanceTo(b) < tolerance && e.distanceTo(a) < tolerance)) {
                return w;
            }
        }
        return nullptr;
    }
    // Lists the walls as they stand now, for the failure messages, where a missing wall alone
    // would not tell what the edit did instead.
    std::string describeWalls() const
    {
        std::string text;
        for (Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            text += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")-(" + std::to_string(e.x) + "," +
                    std::to_string(e.y) + ") ";
        }
        return text;
    }
};

// Copies the area of the world by the offset, as the copy gesture ends: the
// copy is a clone of the area with the saved document of its own.
void copyAreaBy(AreaWorld& world, const Location3& offset)
{
    // The clone lives only until the end of this helper, while the world's edit keeps the source
    // area as its object. The move is recorded on the clone alone, so the source area has nothing
    // pending and its contents stay. A failed ASSERT leaves only this helper, not the test that
    // called it.
    std::unique_ptr<lobject> cloned(world.area->clone());
    auto* copy = dynamic_cast<EditAreaPolyline*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    copy->setSourceFloor(world.floor->getFloorNumber());
    copy->move(offset);
    copy->editEnded(*world.controller);
}

} // namespace

TEST(EditAreaTransfer, AMoveAlongAWallSplitsItMovesTheInsidePieceAndJoinsTheGap)
{
    // An L of two walls; the area holds the end of the long one and the
    // whole short one, and moves 48 along the long one: the house grows.
    AreaWorld world;
    // The outline cuts this wall at x = 200. Its inside piece, 200 to 300, goes to 248 to 348, and
    // the gap from 200 to 248 must be closed by the part left behind.
    world.wall({0, 0}, {300, 0});
    Wall* side = world.wall({300, 0}, {300, 200});
    EditAreaPolyline& area = world.areaOver(200, -50, 350, 250);
    area.move(Location3(48, 0, 0));
    area.editEnded(*world.controller);

    // Compares with the pointer from before the move: a wall lying wholly inside is moved itself
    // and not replaced by a new one, so what refers to it stays valid.
    EXPECT_EQ(world.wallBetweenPoints({348, 0}, {348, 200}), side) << "the short wall moved: " << world.describeWalls();
    ASSERT_NE(world.wallBetweenPoints({348, 0}, {348, 200}), nullptr) << world.describeWalls();
    // The long wall runs from 0 to the moved corner without a gap, on its line.
    double covered = 0.0;
    // How many pieces make up the long wall is left open. Only walls lying on y = 0 are added up,
    // and their lengths must come to 300 + 48 = 348 with one of them ending at the moved corner.
    bool reachesCorner = false;
    for (Wall* w : world.walls()) {
        if (std::abs(w->getEndPoint(0).y) > 1e-9 || std::abs(w->getEndPoint(1).y) > 1e-9) {
            continue;
        }
        covered += w->getReferenceLine().getLength();
        reachesCorner = reachesCorner || w->getEndPoint(1).distanceTo({348, 0}) < 1e-6;
    }
    EXPECT_NEAR(covered, 348.0, 1e-6) << world.describeWalls();
    EXPECT_TRUE(reachesCorner) << world.describeWalls();
    // The corner is one vertex of both walls.
    Wall* upright = world.wallBetweenPoints({348, 0}, {348, 200});
    // Two walls that merely end at the same place would pass the checks above. Sharing the vertex
    // is what keeps the corner joined in later edits.
    const WallVertexPtr corner = world.wallVertexAt({348, 0});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getWalls().size(), 2u) << world.describeWalls();
    EXPECT_NE(std::find(corner->getWalls().begin(), corner->getWalls().end(), upright), corner->getWalls().end());

    EXPECT_FALSE(area.isMovePending());
    EXPECT_EQ(area.getSavedDocument(), nullptr) << "no saved document remains";
    double box[4];
    area.getBox2D(box[0], box[1], box[2], box[3]);
    // The left edge stood at 200, and 200 + 48 = 248: once the edit has ended, the recorded move
    // is applied to the outline too and is no longer pending.
    EXPECT_NEAR(box[0], 248.0, 1e-9) << "the outline stands where the user put it";
}

TEST(EditAreaTransfer, AMoveAlongTheMiddleOfAWallLeavesItWhole)
{
    // The inside piece slides along its own line: the gap behind it is
    // closed and the overlap ahead trimmed, so the wall runs as before.
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 50);
    // The piece from 100 to 200 goes to 148 to 248. It leaves a gap from 100 to 148 and lies over
    // the outside piece from 200 to 248.
    area.move(Location3(48, 0, 0));
    area.editEnded(*world.controller);
    double covered = 0.0;
    double farthest = 0.0;
    for (Wall* w : world.walls()) {
        covered += w->getReferenceLine().getLength();
        farthest = std::max({farthest, w->getEndPoint(0).x, w->getEndPoint(1).x});
    }
    // With the gap closed but the overlap left in place, the lengths would add up to 148 + 100 +
    // 100 = 348. With only the overlap trimmed they would be 252. Just 300 means that both were
    // done.
    EXPECT_NEAR(covered, 300.0, 1e-6) << world.describeWalls();
    EXPECT_NEAR(farthest, 300.0, 1e-6) << world.describeWalls();
}

TEST(EditAreaTransfer, ASidewaysMoveSplitsTheWallAndMovesOnlyTheInsidePiece)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 50);
    // The move runs across the wall, so the moved piece is no longer on the line of the others and
    // nothing is joined: three separate walls remain.
    area.move(Location3(0, 48, 0));
    area.editEnded(*world.controller);
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {100, 0}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({100, 48}, {200, 48}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({200, 0}, {300, 0}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 3u) << world.describeWalls();
}

TEST(EditAreaTransfer, DeletingTheAreaDeletesTheInsidePiecesAndLeavesTheOutsideOnes)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    world.wall({120, 100}, {180, 100});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 150);
    // The first wall is cut at 100 and 200 and loses its middle; the second, from 120 to 180, lies
    // wholly inside and goes entirely. Two outside pieces are left.
    world.controller->deleteSelection(false, false);
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {100, 0}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({200, 0}, {300, 0}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 2u) << world.describeWalls();
    EXPECT_EQ(world.controller->getObject(), &area) << "the area itself stays with its edit";
    // The mark that makes the area delete its contents must be cleared when the deletion is over.
    // Left set, it would turn the next transfer into a deletion as well.
    EXPECT_FALSE(area.isDeletingContents());
}

TEST(EditAreaTransfer, ACopyCuttingAWallCopiesTheInsidePieceOnly)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    world.areaOver(100, -50, 200, 50);
    copyAreaBy(world, Location3(0, 200, 0));
    // The cut is made on the copy of the wall, so the source must not even be split: one whole
    // wall and one copied piece make two, where a split source would give four.
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {300, 0}), nullptr) << "the source wall stays whole: " << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({100, 200}, {200, 200}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 2u) << world.describeWalls();
}

// --- The Edit Area tool, as the window drives it ------------------------------------------------

namespace {

class EditAreaToolFixture : public edittest::ModeFixture {
protected:
    EditAreaToolFixture()
    {
        mView.setViewType(1);
        useFlatTransform();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        // The document owns the floor once it has been handed over, so the pointer is fetched back
        // from it, ready for the view in the next line.
        mFloor = mDocument.getFloorPlan(1);
        mView.setBasePlanPtr(mFloor);
    }
    // Ends the window's edits while the document, the view and the floor in the base class still
    // exist, as a derived destructor runs before that of its base.
    ~EditAreaToolFixture() override { endWindowEdits(); }

    // The window's edit of an edit area, null for none.
    edit* areaEdit()
    {
        for (edit* controller : {info().getEdit(), info().getMoveEdit()}) {
            if (controller != nullptr && controller->isEditArea()) {
                return controller;
            }
        }
        return nullptr;
    }
    // Turns one plan coordinate into a whole device pixel, with 0 for the other axis. That is
    // right only while the view does not mix the axes, which is why the constructor sets the flat
    // transform. The rounding is the reason for tolerances of 0.5 on drawn boxes.
    int x(double planX) { return static_cast<int>(std::lround(deviceAt(Location2(planX, 0)).x)); }
    int y(double planY) { return static_cast<int>(std::lround(deviceAt(Location2(0, planY)).y)); }

    plan* mFloor = nullptr;
};

} // namespace

TEST_F(EditAreaToolFixture, ABandDrawnWithTheToolBecomesAnAreaWhoseMoveCarriesTheWallPieceInside)
{
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(-40, 0), Location2(40, 0)), {}, {}, 4.0, mFloor, 8);
    wall->setDocument(mDocument);
    wall->update(Wall::kUpdateInPlan);
    ASSERT_EQ(mFloor->getWalls().size(), 1);

    enterMode(646);
    // The band runs from (-10, 20) to (10, -10), across the wall on y = 0, so the wall sticks out
    // on both sides and has to be cut twice by the later move.
    ASSERT_TRUE(pressAt(x(-10), y(20)));
    move(x(0), y(0));
    move(x(10), y(-10));
    releaseAt(x(10), y(-10));
    edit* controller = areaEdit();
    ASSERT_NE(controller, nullptr) << "the band made no area";
    auto* area = dynamic_cast<EditAreaPolyline*>(controller->getObject());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->getSavedDocument(), nullptr) << "the area keeps a copy of the document it was drawn over";
    double box[4];
    area->getBox2D(box[0], box[1], box[2], box[3]);
    EXPECT_NEAR(box[0], -10.0, 0.5);
    EXPECT_NEAR(box[2], 10.0, 0.5);
    // The split belongs to the end of the move. Were the wall cut as soon as the band is drawn, an
    // area given up without a move would leave a changed plan.
    EXPECT_EQ(mFloor->getWalls().size(), 1) << "drawing the area changes nothing";

    // The area's move behaviour carries it 12 down; the wall piece inside
    // follows, split at the outline.
    const editHandle* mover = nullptr;
    // A move behaviour counts only if it has a handle to grip. If several qualify, the last one is
    // used.
    for (const auto& behavior : controller->getBehaviors()) {
        if (dynamic_cast<MoveEditBehavior*>(behavior.get()) != nullptr && !behavior->getHandles().empty()) {
            mover = &behavior->getHandles().front();
        }
    }
    ASSERT_NE(mover, nullptr) << "the area offers no move";
    // The grip is copied by value, so it does not depend on the handle still existing when the
    // edit changes slots and the drag begins.
    const Location2 grip = mover->devicePoint;
    mEdit = controller;
    // The drag works on the area as a move edit. Clearing the first slot before filling the second
    // keeps the same edit from being held in both.
    if (info().getEdit() == controller) {
        info().clearEdit();
        info().setMoveEdit(controller);
    }
    // The distance is the difference of two device positions, so the view's origin cancels out and
    // the sign of the device's y axis is taken care of.
    drag(grip, 0, y(-12) - y(0));
    mEdit = nullptr;
    std::vector<std::pair<double, double>> pieces;
    for (int32_t i = 0; i < mFloor->getWalls().size(); ++i) {
        if (Wall* piece = mFloor->getWalls().getAt(i)) {
            pieces.emplace_back(std::min(piece->getEndPoint(0).x, piece->getEndPoint(1).x), piece->getEndPoint(0).y);
        }
    }
    // Pairs sort by their first member, the left end, so the pieces come out as left, inside and
    // right whatever their order in the wall list.
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(pieces.size(), 3u);
    // Compared with the outline as it was really made, read before the drag, and not with -10: the
    // pixel rounding of the band would not allow so small a tolerance.
    EXPECT_NEAR(pieces[1].first, box[0], 1e-6);
    EXPECT_NEAR(pieces[1].second, -12.0, 1e-6) << "the inside piece moved with the area";
    EXPECT_NEAR(pieces[0].second, 0.0, 1e-6);
    EXPECT_NEAR(pieces[2].second, 0.0, 1e-6);
}

TEST_F(EditAreaToolFixture, OutsideFloorPlanViewsTheToolMakesNoArea)
{
    mView.setViewType(2);
    EXPECT_EQ(createEditArea(mView, 10, 10, 100, 100), nullptr);
    mView.setViewType(1);
    edit* made = createEditArea(mView, 10, 10, 100, 100);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isEditArea());
    // The test called createEditArea itself and did not give the edit to the window, so the
    // fixture's clean-up does not reach it.
    edit::destroy(made);
}

// --- Which objects an area takes ------------------------------------------------------------------

namespace {

// A closed polyline through the corners, with an identity in the document.
polyLineS* closedOutline(AreaWorld& world, const std::vector<Location2>& corners)
{
    // The outline is put on the floor's annotation list and returned as a plain pointer, which the
    // test only borrows. The given points are closed into a loop, so the first corner must not be
    // repeated at the end.
    auto* outline = new polyLineS();
    outline->setFromPoints(corners, false, true);
    outline->recalculate();
    outline->setDocument(world.document);
    world.floor->getAnnotationList().push_back(outline);
    return outline;
}

// Asking is not without effect: running the functor can stretch a slab or undo a cabinet's links
// to its neighbours, and tests below check just that. A new functor for each question keeps the
// lists of earlier objects out of the answer.
bool takenBy(AreaWorld& world, lobject& object)
{
    EditAreaFunctor functor(*world.area, world.view);
    functor(object);
    // While the area is deleting its contents the transform list is left out of account and only
    // the insert list decides. The chosen vector is a temporary, kept alive by the const reference
    // until the function returns.
    const auto& taken = world.area->isDeletingContents() ? std::vector<lobject*>() : functor.getTransformList();
    return std::find(taken.begin(), taken.end(), &object) != taken.end() || !functor.getInsertList().empty();
}

} // namespace

TEST(EditAreaMembership, EachKindIsTakenByItsOwnTest)
{
    struct Case {
        const char* what;
        std::function<lobject*(AreaWorld&)> make;
        bool taken;
    };
    // The inner functions capture by value because they run later, inside the case's own world,
    // when the parameters of the outer call are long gone.
    const auto rectangle = [](double left, double bottom, double right, double top) {
        return [=](AreaWorld& world) -> lobject* {
            return closedOutline(world, {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
        };
    };
    const auto dimension = [](double from, double to) {
        return [=](AreaWorld& world) -> lobject* {
            dimenLine* made = dimenLine::makeMeasuring(pvector(Location2(from, 50), Location2(to, 50)), 0.0, 5, world.floor);
            made->setDocument(world.document);
            world.floor->getDimensionList().push_back(made);
            return made;
        };
    };
    const auto line = [](Location2 a, Location2 b) {
        return [=](AreaWorld& world) -> lobject* {
            auto* made = new Line(pvector(a, b));
            made->setDocument(world.document);
            world.floor->getAnnotationList().push_back(made);
            return made;
        };
    };
    // The area is 0 to 100 both ways. The dimension from -10 to 110 is 120 long, so its middle
    // three fifths run from 14 to 86, inside. From -60 to 110 they run from -26 to 76 and stick
    // out. The rectangle from 30 to 130 has 70 of its 100 inside, which is not enough; with 80 of
    // 100 it is.
    const std::vector<Case> cases{
        {"a dimension whose middle three fifths lie inside", dimension(-10, 110), true},
        {"a dimension reaching too far out", dimension(-60, 110), false},
        {"a line with both ends inside", line({10, 10}, {90, 90}), true},
        {"a line with one end outside", line({10, 10}, {190, 90}), false},
        {"80 % of the extent both ways, its middle inside", rectangle(20, 20, 120, 120), true},
        {"exactly 70 % across", rectangle(30, 20, 130, 100), false},
        {"wholly inside", rectangle(10, 10, 90, 90), true},
        {"wholly outside", rectangle(210, 10, 290, 90), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreaWorld world;
        // The area comes first and the object second: membership is judged on the live object, so
        // the saved document need not contain it.
        world.areaOver(0, 0, 100, 100);
        lobject* object = c.make(world);
        EXPECT_EQ(takenBy(world, *object), c.taken);
    }
}

TEST(EditAreaMembership, ATurnedRectangleIsTakenByItsCornersWhenItsExtentPokesOut)
{
    AreaWorld world;
    // A diamond-shaped area; the rectangle inside is turned 45 degrees, its
    // corners inside, the corners of its extent outside.
    world.controller = new edit(world.view);
    // Built by hand because areaOver makes upright rectangles only. It gets no saved document, as
    // the membership test does without one.
    auto made = std::make_unique<EditAreaPolyline>();
    made->setFromPoints({{0, -100}, {100, 0}, {0, 100}, {-100, 0}}, false, true);
    made->initForPlan(world.floor, nullptr);
    made->setSourceFloor(1);
    world.area = made.get();
    world.controller->setObject(made.release());
    // A point is inside the diamond when |x| + |y| is at most 100. The corners reach 70 and are
    // inside, but the corners of the extent, such as (70, 70), come to 140. A test of the extent
    // alone would lose this rectangle.
    polyLineS* turned = closedOutline(world, {{0, -70}, {70, 0}, {0, 70}, {-70, 0}});
    EXPECT_TRUE(takenBy(world, *turned));
    // Poking out at one corner, its extent mostly outside: not taken.
    polyLineS* poking = closedOutline(world, {{90, -70}, {160, 0}, {90, 70}, {20, 0}});
    EXPECT_FALSE(takenBy(world, *poking));
}

TEST(EditAreaMembership, AMovingAreaStretchesASlabAcrossItsOutline)
{
    AreaWorld world;
    world.areaOver(100, 0, 200, 100);
    // The move has to be pending before the functor runs, since the stretch takes its direction
    // and distance from it.
    world.area->move(Location3(30, 0, 0));
    polyLineS* slab = closedOutline(world, {{50, 20}, {150, 20}, {150, 80}, {50, 80}});
    // The slab spans 50 to 150 and the area starts at 100, so two corners are inside and two
    // outside. The inside ones move by 30, from 150 to 180. The functor has changed the slab
    // itself, so it must not be listed as well, or it would be moved a second time.
    EXPECT_FALSE(takenBy(world, *slab)) << "a stretched slab is not taken";
    double box[4];
    slab->getBox2D(box[0], box[1], box[2], box[3]);
    EXPECT_NEAR(box[0], 50.0, 1e-9) << "the edge outside stays";
    EXPECT_NEAR(box[2], 180.0, 1e-9) << "the edge inside moves with the area";
    // The box may give its lower and upper edge in either order, hence min and max. The height
    // from 20 to 80 must survive a move along x.
    EXPECT_NEAR(std::min(box[1], box[3]), 20.0, 1e-9);
    EXPECT_NEAR(std::max(box[1], box[3]), 80.0, 1e-9);

    // Crossing edges that do not run with the move leave the slab alone.
    polyLineS* slanted = closedOutline(world, {{50, 20}, {150, 30}, {150, 80}, {50, 80}});
    EXPECT_FALSE(takenBy(world, *slanted));
    slanted->getBox2D(box[0], box[1], box[2], box[3]);
    EXPECT_NEAR(box[2], 150.0, 1e-9) << "a slab whose crossing edges are not parallel to the move is not stretched";
}

TEST(EditAreaMembership, ObjectsOnHiddenLayersStayWhenTheAreaTakesVisibleLayersOnly)
{
    AreaWorld world;
    world.areaOver(0, 0, 100, 100);
    auto* hidden = new Line(pvector(Location2(10, 10), Location2(90, 90)));
    hidden->setDocument(world.document);
    world.floor->getAnnotationList().push_back(hidden);
    const LayerID layer = hidden->getEffectiveLayerId();
    // Hidden in the view that the functor is given. The object itself is unchanged, so the two
    // answers below differ only through the area's own setting.
    world.view.setLayerDisplayed(layer, false);
    ASSERT_FALSE(world.view.isLayerDisplayed(layer));
    EXPECT_TRUE(takenBy(world, *hidden)) << "every layer takes part by default";
    world.area->setVisibleLayersOnly(true);
    EXPECT_FALSE(takenBy(world, *hidden));
    world.view.setLayerDisplayed(layer, true);
}

TEST(EditAreaMembership, ACarriedCabinetLetsGoOfItsNeighboursOnBothEnds)
{
    AreaWorld world;
    world.areaOver(0, 0, 100, 100);
    auto* inside = new cabinet(Location2(50, 50), 24 * 16, 24 * 16, 36 * 16, 0, world.floor);
    auto* outside = new cabinet(Location2(150, 50), 24 * 16, 24 * 16, 36 * 16, 0, world.floor);
    inside->setDocument(world.document);
    outside->setDocument(world.document);
    world.floor->getCabinets().setAt(0, inside);
    world.floor->getCabinets().setAt(1, outside);
    // The link is held on both cabinets, side 0 of one and side 1 of the other, and so has to be
    // undone on both. If the cabinet left behind kept its half, it would still name a neighbour
    // that has moved away.
    inside->setSideNeighbour(0, outside);
    outside->setSideNeighbour(1, inside);
    world.area->move(Location3(0, 10, 0));
    EXPECT_TRUE(takenBy(world, *inside));
    EXPECT_EQ(inside->getSideNeighbour(0), nullptr);
    EXPECT_EQ(outside->getSideNeighbour(1), nullptr);
    // Asked only after the links were checked. The outside cabinet stands at x = 150, beyond the
    // area's edge at 100, and losing its neighbour does not make it part of the move.
    EXPECT_FALSE(takenBy(world, *outside));
}

TEST(EditAreaTransfer, AWallWhollyInsideACopiedAreaIsCopiedOnceIntoTheWallList)
{
    AreaWorld world;
    world.wall({120, 0}, {180, 0});
    world.areaOver(100, -50, 200, 50);
    copyAreaBy(world, Location3(0, 200, 0));
    EXPECT_NE(world.wallBetweenPoints({120, 0}, {180, 0}), nullptr) << world.describeWalls();
    Wall* copied = world.wallBetweenPoints({120, 200}, {180, 200});
    ASSERT_NE(copied, nullptr) << world.describeWalls();
    // The wall from 120 to 180 is not cut by an outline at 100 and 200, so it takes the path of a
    // whole object. Exactly two walls show that it was not put in once as a wall and again as a
    // general object.
    EXPECT_EQ(world.walls().size(), 2u) << world.describeWalls();
    const auto& others = world.floor->getAnnotationList();
    EXPECT_EQ(std::find(others.begin(), others.end(), copied), others.end()) << "the copy is listed twice";
    // The copy comes out of the area's saved document. Were it still managed by that one, it would
    // point to a document that is dropped when the edit ends.
    EXPECT_EQ(&static_cast<ManagedObject&>(*copied).getManager(), static_cast<managedDocument*>(&world.document))
        << "the copy belongs to the document it was put into";
}

// --- Rooms and turns ----------------------------------------------------------------------------

TEST(EditAreaTransfer, ARoomWhollyInsideAMovedAreaKeepsItsTypeFillAndParameters)
{
    AreaWorld world;
    world.loop({{0, 0}, {120, 0}, {120, 80}, {0, 80}});
    // The walls alone do not make rooms; they have to be found once before the test can give one
    // of them a type to lose.
    world.floor->rebuildRooms(1, rooms_test::WallPlan::kVersionNewestForTests);
    std::vector<room*> before = world.roomsOfType(0);
    for (room* r : world.rooms()) {
        // Only the room enclosed by the rectangle is meant. Rooms of type 0 without a plain
        // outline are left alone, and the check after the loop makes sure that exactly one was
        // changed.
        if (r->getRoomType() == 0 && !r->getPlainOutline().empty()) {
            r->setRoomType(7);
            // The fill is changed on a copy, so it has to be set back for the room to take it
            // over.
            fillStyle fill = r->getFill();
            fill.setPattern(5);
            fill.setAngle(30);
            r->setFill(fill);
        }
    }
    ASSERT_EQ(world.roomsOfType(7).size(), 1u) << "the rectangle made no room";
    world.areaOver(-50, -50, 170, 130);
    world.area->move(Location3(400, 0, 0));
    // Watching begins after the set-up, so only reports raised while the edit ends are counted.
    testing_support::ReportWatch watch(true);
    world.area->editEnded(*world.controller);
    const std::vector<room*> kept = world.roomsOfType(7);
    ASSERT_EQ(kept.size(), 1u) << "the room found again lost its type: " << world.describeWalls();
    const room* moved = kept.front();
    EXPECT_EQ(moved->getFill().getPattern(), 5);
    EXPECT_EQ(moved->getFill().getAngle(), 30);
    // The room was drawn between x = 0 and 120 and moves by 400, to between 400 and 520. A label
    // point beyond 300 can therefore only belong to the new place.
    EXPECT_GT(moved->getLabelPoint().x, 300.0) << "the room stands where the walls went";
    // One report is expected if the room ends up without parameters and none if it has them, so
    // the check holds in either case but ties the report to its cause.
    EXPECT_EQ(watch.count("rP->roomPar != NULL"), moved->getRoomPar() != nullptr ? 0 : 1);
}

TEST(EditAreaTransfer, ATurnedAreaTurnsTheWallsInsideAndItsOutline)
{
    AreaWorld world;
    world.wall({10, 0}, {60, 0});
    EditAreaPolyline& area = world.areaOver(0, -20, 100, 20);
    ::transform quarter;
    // A quarter turn counterclockwise about the origin takes (x, y) to (-y, x): the wall from (10,
    // 0) to (60, 0) ends up from (0, 10) to (0, 60).
    quarter.applyOperation(::transform::kRotate, 0.0, 1.0);
    area.transform(quarter);
    area.editEnded(*world.controller);
    EXPECT_NE(world.wallBetweenPoints({0, 10}, {0, 60}), nullptr) << world.describeWalls();
    double box[4];
    area.getBox2D(box[0], box[1], box[2], box[3]);
    // The outline of 0 to 100 by -20 to 20 becomes -20 to 20 by 0 to 100. The turn may swap which
    // box entry is the smaller one, hence min and max.
    EXPECT_NEAR(std::min(box[0], box[2]), -20.0, 1e-9) << "the outline turned with its contents";
    EXPECT_NEAR(std::max(box[1], box[3]), 100.0, 1e-9);
    EXPECT_FALSE(area.isTransformPending());
}

TEST(EditAreaTransfer, OnAllFloorsEveryFloorIsCarriedAndAFloorTheDestinationLacksIsMade)
{
    AreaWorld world;
    world.wall({120, 0}, {180, 0});
    world.document.setFloorPlan(2, std::make_unique<plan>(&world.document));
    plan* upper = world.document.getFloorPlan(2);
    auto* above = new Wall();
    above->initFromLine(pvector(Location2(110, 10), Location2(190, 10)), {}, {}, 6.0, upper, 8);
    above->setDocument(world.document);
    above->update(Wall::kUpdateInPlan);
    world.areaOver(100, -50, 200, 50);
    // Set on the source before it is cloned, because the clone takes the setting over from it. The
    // saved document was made by areaOver just above and already has both floors.
    world.area->setAllFloors(true);
    std::unique_ptr<lobject> cloned(world.area->clone());
    auto* copy = dynamic_cast<EditAreaPolyline*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->allFloors());
    // The upper floor goes after the area was copied; the copy brings it back.
    world.document.removeFloorPlan(2);
    ASSERT_EQ(world.document.getFloorPlan(2), nullptr);
    copy->move(Location3(0, 200, 0));
    copy->editEnded(*world.controller);
    EXPECT_NE(world.wallBetweenPoints({120, 200}, {180, 200}), nullptr) << world.describeWalls();
    plan* remade = world.document.getFloorPlan(2);
    ASSERT_NE(remade, nullptr) << "the missing floor was not made";
    ASSERT_EQ(remade->getWalls().size(), 1);
    const Wall* carried = remade->getWalls().getAt(0);
    ASSERT_NE(carried, nullptr);
    // The wall was drawn at y = 10 on the upper floor and the copy moved by 200, so the recorded
    // move applies on each carried floor, not just on the one the area was drawn on.
    EXPECT_NEAR(carried->getEndPoint(0).y, 210.0, 1e-9);
    EXPECT_EQ(copy->getSavedDocument(), nullptr);
}

TEST(EditAreaTransfer, ACopiedWallDropsWallTypesTheDestinationLacksAndKeepsItsThickness)
{
    AreaWorld world;
    Wall* source = world.wall({120, 0}, {180, 0});
    const int32_t types = world.document.getGenInfo()->getWallTypeCount();
    // All three indexes lie past the end of the document's wall types, and they differ from each
    // other, so a mix-up between the layers would show.
    const auto missing = static_cast<int16_t>(types + 2);
    source->setWallTypeIndexes(missing, static_cast<int16_t>(missing + 1), static_cast<int16_t>(missing + 2));
    // Read after the indexes were changed, so it is the thickness the source has when it is
    // copied. It must survive although the types are reset to 0 in the copy.
    const double thickness = source->getThickness();
    world.areaOver(100, -50, 200, 50);
    std::unique_ptr<lobject> cloned(world.area->clone());
    auto* copy = dynamic_cast<EditAreaPolyline*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    copy->move(Location3(0, 200, 0));
    copy->editEnded(*world.controller);
    Wall* copied = world.wallBetweenPoints({120, 200}, {180, 200});
    ASSERT_NE(copied, nullptr) << world.describeWalls();
    EXPECT_EQ(copied->getWallTypeIndex(), 0);
    EXPECT_EQ(copied->getLowerWallTypeIndex(), 0);
    EXPECT_EQ(copied->getThirdWallTypeIndex(), 0);
    EXPECT_DOUBLE_EQ(copied->getThickness(), thickness);
    EXPECT_EQ(source->getWallTypeIndex(), missing) << "the source wall keeps its own";
}

// --- References among the copies ----------------------------------------------------------------

namespace {

// The free lines of the floor (a text's arrow is one).
std::vector<Line*> freeLinesOn(plan& where)
{
    // Lines owned by a polyline are its edges and are left out; otherwise each outline on the
    // floor would add its sides to the number of arrows.
    std::vector<Line*> lines;
    where.forEachObject(
        [&lines](lobject& object) {
            if (auto* line = dynamic_cast<Line*>(&object); line != nullptr && line->getOwnerPolyLine() == nullptr) {
                lines.push_back(line);
            }
        },
        VisitReach::member);
    return lines;
}

// A text made with its arrow, as the text tool makes it.
TextBox* textWithArrow(AreaWorld& world)
{
    auto* box = new TextBox(&world.document);
    box->initForPlan(world.floor, nullptr);
    box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Pantry"));
    box->setAxis(pvector(Location2(100.0, 100.0), Vector2(0.0, -1.0, 48.0)));
    // Asked for before the box goes onto the floor and is registered. The tests that call this
    // count the free lines right afterwards and expect exactly one, the arrow.
    box->setAddArrow(true);
    world.floor->addObject(box);
    box->registerWithDocument(world.floor, false);
    return box;
}

// The floor's free line other than the one given (the copy of an arrow).
Line* otherFreeLine(AreaWorld& world, const Line& line)
{
    // Goes through the whole list, so with several other lines the last one is returned, and null
    // with none. Tests that depend on a single copy have to check the count themselves.
    Line* other = nullptr;
    for (Line* found : freeLinesOn(*world.floor)) {
        if (found != &line) {
            other = found;
        }
    }
    return other;
}

// A line with arrows on the floor, its start tied to the wall at the point.
Line* arrowTiedTo(AreaWorld& world, Wall& wall, const Location2& tied, const Location2& free)
{
    auto* arrow = new Line(pvector(tied, free));
    arrow->initForPlan(world.floor, nullptr);
    // The arrow is put on the floor before it is tied, so that it already belongs to the document
    // when the reference to the wall is recorded.
    arrow->setHasArrows(true, world.floor);
    EXPECT_NE(world.floor->addObject(arrow), nullptr);
    RelativeReference reference;
    reference.attach(wall, *arrow, tied, false);
    arrow->setStartAttachment(reference);
    // EXPECT and not ASSERT, because a fatal check can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(wall));
    return arrow;
}

} // namespace

// A text and the arrow drawn from it, copied together by an area: the copied
// arrow starts at the copied text and goes with it, and the text left behind
// keeps its own arrow.
TEST(EditAreaTransfer, ACopiedTextsArrowIsTiedToTheCopiedText)
{
    AreaWorld world;
    TextBox* box = textWithArrow(world);
    ASSERT_EQ(freeLinesOn(*world.floor).size(), 1u);
    Line* arrow = freeLinesOn(*world.floor).front();
    ASSERT_TRUE(arrow->getStartAttachment().refersTo(*box));
    // Large enough to hold both the text at (100, 100) and its arrow. A tighter area could take
    // the arrow alone, which is the case of another test below.
    world.areaOver(-200, -200, 400, 300);
    copyAreaBy(world, Location3(0, 400, 0));

    TextBox* copiedBox = nullptr;
    for (TextBox* found : edittest::textBoxesOf(*world.floor)) {
        if (found != box) {
            copiedBox = found;
        }
    }
    ASSERT_NE(copiedBox, nullptr);
    Line* copiedArrow = nullptr;
    for (Line* line : freeLinesOn(*world.floor)) {
        if (line != arrow) {
            // Inside the loop this fails on the second unknown line, so a doubled arrow is not
            // hidden by the last one found.
            ASSERT_EQ(copiedArrow, nullptr) << "one arrow was copied";
            copiedArrow = line;
        }
    }
    ASSERT_NE(copiedArrow, nullptr);
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*copiedBox)) << "the copied arrow names the copied text";
    EXPECT_FALSE(copiedArrow->getStartAttachment().refersTo(*box));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*box));

    // Moving the copied text takes the copied arrow's start along, and only it.
    const Location2 start = copiedArrow->getEndPoint(STARTV);
    const Location2 originalStart = arrow->getEndPoint(STARTV);
    copiedBox->moveBy(Vector2(0.0, 1.0, 30.0));
    copiedBox->registerWithDocument(world.floor, false);
    EXPECT_LT(copiedArrow->getEndPoint(STARTV).distanceTo(Location2(start.x, start.y + 30.0)), 1e-6);
    EXPECT_EQ(arrow->getEndPoint(STARTV), originalStart);
    // The text left behind still takes its own arrow along, and only it.
    const Location2 copiedStart = copiedArrow->getEndPoint(STARTV);
    box->moveBy(Vector2(1.0, 0.0, 20.0));
    box->registerWithDocument(world.floor, false);
    EXPECT_LT(arrow->getEndPoint(STARTV).distanceTo(Location2(originalStart.x + 20.0, originalStart.y)), 1e-6);
    EXPECT_EQ(copiedArrow->getEndPoint(STARTV), copiedStart);
}

// A dimension measuring two lines, copied with them by an area, measures the
// copies: moving a copied line changes the copied dimension, not the one
// left behind.
TEST(EditAreaTransfer, ACopiedDimensionMeasuresTheCopiedLines)
{
    AreaWorld world;
    const edittest::MeasuredLines measured = edittest::measuredLinesOn(world.document, *world.floor);
    Line* left = measured.left;
    Line* right = measured.right;
    dimenLine* dimension = measured.dimension;
    ASSERT_EQ(dimension->update(0), 0);
    ASSERT_NEAR(dimension->getLength(), 200.0, 1e-9);
    world.areaOver(0, -50, 400, 200);
    copyAreaBy(world, Location3(0, 400, 0));

    dimenLine* copy = nullptr;
    std::vector<Line*> copiedLines;
    world.floor->forEachObject(
        [&](lobject& object) {
            if (auto* found = dynamic_cast<dimenLine*>(&object); found != nullptr && found != dimension) {
                copy = found;
            }
        },
        VisitReach::member);
    for (Line* line : freeLinesOn(*world.floor)) {
        if (line != left && line != right) {
            copiedLines.push_back(line);
        }
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copiedLines.size(), 2u);
    ASSERT_EQ(copy->getMarks().size(), 2u);
    // The length alone would not show a wrong mark: the lines left behind are the same 200 apart
    // as the copies. So each mark is checked for the object it names.
    for (const dimenMark& mark : copy->getMarks()) {
        EXPECT_TRUE(mark.object == copiedLines[0] || mark.object == copiedLines[1])
            << "a mark of the copy names an object left behind";
    }
    EXPECT_NEAR(copy->getLength(), 200.0, 1e-6);
    // The copy measures the copied lines where they stand now.
    Line* moved = copiedLines[0]->getPvector().getStart().x > copiedLines[1]->getPvector().getStart().x ? copiedLines[0]
                                                                                                          : copiedLines[1];
    // The line further right is moved, whichever comes first in the list: 200 + 50 = 250. Moving
    // the left one would shorten the dimension to 150.
    moved->move(Location3(50, 0, 0));
    copy->update(0);
    // The old dimension is measured again too. Without that, its 200 could simply be the value
    // from before the move and would prove nothing.
    dimension->update(0);
    EXPECT_NEAR(copy->getLength(), 250.0, 1e-6);
    EXPECT_NEAR(dimension->getLength(), 200.0, 1e-6);
}

// An arrow copied without the text it starts at keeps naming that text, as a
// pasted arrow does: the text was not copied, so there is no copy to name.
TEST(EditAreaTransfer, AnArrowCopiedWithoutItsTextKeepsNamingTheText)
{
    AreaWorld world;
    TextBox* box = textWithArrow(world);
    ASSERT_EQ(freeLinesOn(*world.floor).size(), 1u);
    Line* arrow = freeLinesOn(*world.floor).front();
    const Location2 start = arrow->getEndPoint(STARTV);
    const Location2 tip = arrow->getEndPoint(ENDV);
    // The area follows the arrow's own extent with a margin of 1, so both ends are strictly
    // inside. min and max are used so that it does not matter which way the arrow points.
    world.areaOver(std::min(start.x, tip.x) - 1.0, std::min(start.y, tip.y) - 1.0, std::max(start.x, tip.x) + 1.0,
                   std::max(start.y, tip.y) + 1.0);
    copyAreaBy(world, Location3(0, 400, 0));

    ASSERT_EQ(edittest::textBoxesOf(*world.floor).size(), 1u) << "the text was not copied";
    ASSERT_EQ(freeLinesOn(*world.floor).size(), 2u);
    Line* copiedArrow = otherFreeLine(world, *arrow);
    ASSERT_NE(copiedArrow, nullptr);
    // The copied arrow stands 400 further up although it still names the old text: keeping the
    // reference must not pull its start back to the text.
    EXPECT_LT(copiedArrow->getEndPoint(STARTV).distanceTo(Location2(start.x, start.y + 400.0)), 1e-6);
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*box));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*box));
}

// An arrow tied to a wall, copied with the wall by an area, is tied to the
// copied wall; the arrow left behind stays tied to its own.
TEST(EditAreaTransfer, ACopiedArrowOnACopiedWallIsTiedToTheCopiedWall)
{
    AreaWorld world;
    Wall* wall = world.wall({120, 0}, {180, 0});
    // The arrow ends at y = 40, below the area's upper edge at 50, so both of its ends are inside
    // and it is taken along with the wall.
    Line* arrow = arrowTiedTo(world, *wall, Location2(150, 0), Location2(150, 40));
    ASSERT_TRUE(arrow->getStartAttachment().refersTo(*wall));
    world.areaOver(100, -50, 200, 50);
    copyAreaBy(world, Location3(0, 400, 0));

    Wall* copiedWall = world.wallBetweenPoints({120, 400}, {180, 400});
    ASSERT_NE(copiedWall, nullptr) << world.describeWalls();
    Line* copiedArrow = otherFreeLine(world, *arrow);
    ASSERT_NE(copiedArrow, nullptr);
    EXPECT_LT(copiedArrow->getEndPoint(STARTV).distanceTo(Location2(150, 400)), 1e-6);
    EXPECT_TRUE(copiedArrow->getStartAttachment().refersTo(*copiedWall)) << "the copied arrow names the copied wall";
    EXPECT_FALSE(copiedArrow->getStartAttachment().refersTo(*wall));
    EXPECT_TRUE(arrow->getStartAttachment().refersTo(*wall));
    std::vector<int> holders;
    // The reference is kept from both sides: the arrow names the wall, and the document lists who
    // hangs on a wall. The list must hold the copied arrow's number and no other. The same vector
    // is used again below, where the result is expected to replace its contents.
    world.document.getRelativeReferences().getOwners(static_cast<ManagedObject&>(*copiedWall).getID(), holders);
    EXPECT_EQ(holders, std::vector<int>{int(static_cast<ManagedObject&>(*copiedArrow).getID().value())})
        << "the copied wall knows the copied arrow hangs on it";
    world.document.getRelativeReferences().getOwners(static_cast<ManagedObject&>(*wall).getID(), holders);
    EXPECT_EQ(holders, std::vector<int>{int(static_cast<ManagedObject&>(*arrow).getID().value())})
        << "the wall left behind keeps its own arrow only";
}

// An arrow on a wall the area cuts: the copy of the wall is split and its
// outside pieces go. The copied arrow hangs on the piece it lies on, whichever
// piece kept the copy's number.
TEST(EditAreaTransfer, ACopiedArrowOnASplitWallIsTiedToThePieceItLiesOn)
{
    // pieceFrom is the left end of the inside piece. A wall from 0 to 300 is cut at 100 and 200,
    // so its piece starts at 100. A wall that begins at 150 is cut only at 200, so its piece
    // starts there, at 150.
    struct Case {
        const char* name;
        Location2 wallStart;
        Location2 wallEnd;
        Location2 tied;
        Location2 free;
        double pieceFrom;
    };
    // The cases vary which piece comes first along the wall: an outside one in the first two, from
    // opposite ends, and the inside one in the third. The arrow must find its piece by position in
    // each.
    for (const Case c : {Case{"on the middle piece", {0, 0}, {300, 0}, {150, 0}, {150, 40}, 100},
                         Case{"wall drawn the other way", {300, 0}, {0, 0}, {150, 0}, {150, 40}, 100},
                         Case{"wall starting inside", {150, 0}, {300, 0}, {180, 0}, {180, 40}, 150}}) {
        SCOPED_TRACE(c.name);
        AreaWorld world;
        Wall* wall = world.wall(c.wallStart, c.wallEnd);
        Line* arrow = arrowTiedTo(world, *wall, c.tied, c.free);
        world.areaOver(100, -50, 200, 50);
        copyAreaBy(world, Location3(0, 400, 0));

        // The search accepts either direction, so the wall drawn from right to left is found with
        // the same two points.
        Wall* piece = world.wallBetweenPoints({c.pieceFrom, 400}, {200, 400});
        ASSERT_NE(piece, nullptr) << world.describeWalls();
        Line* copiedArrow = otherFreeLine(world, *arrow);
        ASSERT_NE(copiedArrow, nullptr);
        const Location2 copiedTie(c.tied.x, c.tied.y + 400);
        EXPECT_LT(copiedArrow->getEndPoint(STARTV).distanceTo(copiedTie), 1e-6);
        std::vector<int> holders;
        world.document.getRelativeReferences().getOwners(static_cast<ManagedObject&>(*piece).getID(), holders);
        EXPECT_TRUE(arrow->getStartAttachment().refersTo(*wall));
        // Compared as pointers to the common base class. Naming just some piece of the copied wall
        // is not enough, since the other pieces are gone after the copy.
        ASSERT_EQ(copiedArrow->getStartAttachment().getTarget().get(), static_cast<lobject*>(piece))
            << "the copied arrow names the copied piece";
        EXPECT_EQ(holders, std::vector<int>{int(static_cast<ManagedObject&>(*copiedArrow).getID().value())})
            << "the piece knows the copied arrow hangs on it";
        // The arrow stays where it was drawn on the piece.
        EXPECT_LT(copiedArrow->getStartAttachment().getPosition().distanceTo(copiedTie), 1e-6);
    }
}

// A copy that fails on its way leaves the document recording nothing: the
// next copy pairs its own copies afresh, without the failed one's pairs and
// without the checks of an unfinished recording firing.
TEST(EditAreaTransfer, ACopyThatFailsLeavesNoRecordingBehind)
{
    AreaWorld world;
    TextBox* box = textWithArrow(world);
    world.areaOver(-200, -200, 400, 300);
    // Made before the failing copy, so reports from that attempt and from the one after it are
    // both counted.
    testing_support::ReportWatch watch;
    {
        // The inner block destroys the failed clone before the next copy starts, so the second
        // attempt shares nothing with it but the document.
        std::unique_ptr<lobject> cloned(world.area->clone());
        auto* copy = dynamic_cast<EditAreaPolyline*>(cloned.get());
        ASSERT_NE(copy, nullptr);
        // A floor the saved document lacks: the transfer gives up.
        copy->setSourceFloor(int16_t(world.floor->getFloorNumber() + 7));
        copy->move(Location3(0, 400, 0));
        EXPECT_THROW(copy->editEnded(*world.controller), VixException);
    }
    // The exception leaves editEnded halfway. If the document were still pairing old and new
    // numbers, the next copy would start with the pairs of this one.
    EXPECT_FALSE(world.document.getIDManager().isRemapping());
    copyAreaBy(world, Location3(0, 400, 0));
    EXPECT_EQ(watch.count("idmIDReMap.empty()"), 0);
    EXPECT_EQ(watch.count("idmIDReverseMap.empty()"), 0);
    EXPECT_FALSE(world.document.getIDManager().isRemapping());
    std::vector<TextBox*> boxes = edittest::textBoxesOf(*world.floor);
    ASSERT_EQ(boxes.size(), 2u);
    // The order of the boxes on the floor is not relied upon; of the two, the one that is not the
    // source is the copy.
    TextBox* copiedBox = boxes[0] == box ? boxes[1] : boxes[0];
    int tiedToCopy = 0;
    // Exactly one line may start at the copied text. None would mean that its arrow still names
    // the source, and two that the failed attempt left an arrow behind or that the source's arrow
    // was tied anew.
    for (Line* line : freeLinesOn(*world.floor)) {
        tiedToCopy += line->getStartAttachment().refersTo(*copiedBox) ? 1 : 0;
    }
    EXPECT_EQ(tiedToCopy, 1);
}
