/*
 * Checks which objects an edit holds after selecting, toggling, picking, deleting and copying. The
 * fixture sets a plan on the view and registers an edit with info(); objects put in the plan's
 * annotation list can be found by a rectangle, while objects on the stack reach the edit only when
 * passed in directly. An edit works either on a single object or on a list, and setEntryCount(1)
 * before selectObjects() puts it in list form. Edits made by the creation functions or straight
 * from a pick are not registered, so their tests destroy them.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "edit/FrameCommands.h"
#include "edit/ToolRegistry.h"
#include "edit/editEntry.h"
#include "foundation/BoundingBox.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "model/FindInfo.h"
#include "shape/ShapeObject.h"

namespace {

using edittest::CopyableObject;
using edittest::EditFixture;
using Objects = std::vector<lobject*>;

// A plan object with a box around a point and, on request, members.
class BoxedObject : public CopyableObject {
public:
    explicit BoxedObject(const Location2& centre = Location2()) : mCentre(centre) {}
    // The copy shares the member pointers with the original; the members themselves are not
    // cloned.
    lobject* clone() const override { return new BoxedObject(*this); }
    // The box reaches one unit to either side of the centre, so an object at (10, 0) covers x from
    // 9 to 11 and y from -1 to 1.
    void addToBounds(TovelView*, BoundingBox& box) const override
    {
        box.extendXY(Location2(mCentre.x - 1.0, mCentre.y - 1.0));
        box.extendXY(Location2(mCentre.x + 1.0, mCentre.y + 1.0));
    }
    void collectMembers(std::vector<lobject*>& members) override
    {
        members.insert(members.end(), mMembers.begin(), mMembers.end());
    }

    Location2 mCentre;
    std::vector<lobject*> mMembers;
};

// The unit square's four edges: bottom, right, top, left.
class SquareObject : public CopyableObject {
public:
    int32_t numEdges() const override { return 4; }
    pvector getEdgeBox(int32_t edge) const override
    {
        static const Location2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Edge i runs from corner i to the next one. The remainder closes the square: edge 3 goes
        // from (0, 1) back to corner 0.
        return pvector(corners[edge], corners[(edge + 1) % 4]);
    }
};

class EditSelectionTest : public EditFixture {
protected:
    // The plan is set on the view before the edit is built on that view. As a member, mPlan is
    // already constructed when this body runs.
    EditSelectionTest()
    {
        mView.setBasePlanPtr(&mPlan);
        mEdit = new edit(mView);
        info().setEdit(mEdit);
    }

    Objects selection() const { return mEdit->getSelection(); }

    // An object the plan owns.
    template <class T = class BoxedObject>
    T* add(const Location2& centre = Location2())
    {
        T* object = new T;
        object->mCentre = centre;
        mPlan.getAnnotationList().push_back(object);
        return object;
    }

    plan mPlan{&mDocument};
};

// The rectangle spans x from -5 to 25 and so takes in a, b and c, but not the object at 100. With
// a and b selected, toggling drops those two and adds c. The list form survives with one object
// left, and the change is posted once for the whole toggle, not per object.
TEST_F(EditSelectionTest, RectangleTogglesToTheSymmetricDifferenceInPlanOrder)
{
    // The plan order is c, a, b: the result follows it, not the addresses.
    BoxedObject& c = *add(Location2(20, 0));
    BoxedObject& a = *add(Location2(0, 0));
    BoxedObject& b = *add(Location2(10, 0));
    add(Location2(100, 0));
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&b, &a});
    ASSERT_EQ(selection(), (Objects{&b, &a}));
    int posted = 0;
    testing_support::HookGuard<FrameCommandPoster> frame{setFrameCommandPoster, [&](int32_t id) {
                                                           if (id == kEditStateChangedCommand) {
                                                               ++posted;
                                                           }
                                                       }};
    BoundingBox rectangle;
    rectangle.extendXY(Location2(-5, -5));
    rectangle.extendXY(Location2(25, 5));
    EXPECT_FALSE(mEdit->toggleInRect(rectangle));
    EXPECT_EQ(selection(), (Objects{&c}));
    EXPECT_EQ(mEdit->getEntryCount(), 1);
    EXPECT_FALSE(mEdit->isSingleObjectEdit());
    EXPECT_EQ(posted, 1);
    // Toggled again, the two come back in plan order.
    mEdit->toggleSelection({&b, &a});
    EXPECT_EQ(selection(), (Objects{&c, &a, &b}));
}

// A rectangle round the whole sheet takes the drawing on it, not the sheet
// boundary, which stays where it is and unselected.
TEST_F(EditSelectionTest, ARectangleRoundTheSheetLeavesItsBoundaryOut)
{
    // Constructing the frame with the picture is enough for findSheetFrame() to return it; it is
    // not added to the annotation list.
    auto* boundary = new pictframe(pvector(Location2(0, 30), Location2(0, -30)), 40.0, mPlan.getPicture());
    ASSERT_EQ(mPlan.getPicture().findSheetFrame(), boundary);
    BoundingBox own(0);
    boundary->addToBounds(&mView, own);
    // A boundary without valid bounds could be missed by the rectangle for that reason alone, and
    // the test would then prove nothing.
    ASSERT_TRUE(own.isValid()) << "the boundary has bounds inside the rectangle";
    BoxedObject& drawn = *add(Location2(0, 0));
    mEdit->setEntryCount(1);
    BoundingBox rectangle;
    rectangle.extendXY(Location2(-100, -100));
    rectangle.extendXY(Location2(100, 100));
    mEdit->toggleInRect(rectangle);
    EXPECT_EQ(selection(), (Objects{&drawn}));
    EXPECT_EQ(mPlan.getPicture().findSheetFrame(), boundary);
}

// The member comes before its owner in the input and is still dropped, so the filter looks at the
// whole list and not just at earlier objects. The null pointer is skipped without leaving an
// entry.
TEST_F(EditSelectionTest, OwnerAndMemberGiveOneEntryTheOwner)
{
    BoxedObject member;
    BoxedObject owner;
    owner.mMembers = {&member};
    BoxedObject other;
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&member, nullptr, &owner, &other});
    EXPECT_EQ(selection(), (Objects{&owner, &other}));
    ASSERT_EQ(mEdit->getEntries().size(), 2u);
    EXPECT_EQ(mEdit->getEntries().front()->getEEObj(), &owner);
}

// The same call gives two results, depending on the form the edit had before. In list form
// getObject() is null although one object is selected, so callers have to go through the selection
// or the box.
TEST_F(EditSelectionTest, OneObjectKeepsTheShapeOfTheSelection)
{
    BoxedObject a;
    // A single-object edit stays one.
    mEdit->selectObjects({&a});
    EXPECT_TRUE(mEdit->isSingleObjectEdit());
    EXPECT_EQ(mEdit->getObject(), &a);
    EXPECT_EQ(mEdit->getPicked(), &a);
    EXPECT_EQ(mEdit->getEditBoundingBox(), nullptr);
    // A list stays a list of one, with a box around it.
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&a});
    EXPECT_FALSE(mEdit->isSingleObjectEdit());
    EXPECT_EQ(mEdit->getObject(), nullptr);
    EXPECT_EQ(selection(), (Objects{&a}));
    ASSERT_NE(mEdit->getEditBoundingBox(), nullptr);
    BoundingBox bounds;
    mEdit->getEditBoundingBox()->addToBounds(&mView, bounds);
    EXPECT_DOUBLE_EQ(bounds.minX, -1.0);
    EXPECT_DOUBLE_EQ(bounds.maxY, 1.0);
    EXPECT_EQ(mEdit->getPickedOrBox(), mEdit->getEditBoundingBox());
}

// Point (1.5, -0.5) is nearest to corner (1, 0), about 0.707 from both edge 0 and edge 1, so 0
// wins. Point (-0.5, 1.5) ties edges 2 and 3 at the corner (0, 1) in the same way. The last point
// lies 0.1 from the left edge, with no tie.
TEST_F(EditSelectionTest, NearestEdgeTakesTheLowerIndexOnTies)
{
    SquareObject square;
    struct Case {
        Location2 point;
        int32_t edge;
    };
    // Equally far from the bottom (0) and the right edge (1), then from
    // the top (2) and the left edge (3), then nearest the top alone.
    for (const Case& c : {Case{{1.5, -0.5}, 0}, Case{{-0.5, 1.5}, 2}, Case{{0.5, 0.9}, 2}, Case{{0.1, 0.5}, 3}}) {
        // The pick point is set before the object, so that the edge read back can follow from it.
        mEdit->setPickPoint(c.point);
        mEdit->setObject(&square);
        EXPECT_EQ(mEdit->getSelectedEdge(), c.edge) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(mEdit->getSelectedSide(), c.edge);
    }
    // A command-mode edit selects no edge.
    mEdit->setCommandMode(true);
    mEdit->setSelectedEdge(2);
    EXPECT_EQ(mEdit->getSelectedEdge(), -1);
}

// Kinds are compared more loosely than by equal codes: 13 and 17 differ but count as one kind,
// while 13 and 20 do not.
TEST_F(EditSelectionTest, HomogeneousWhenEveryObjectIsOfOneKind)
{
    struct Kind : CopyableObject {
        explicit Kind(int16_t type) : mType(type) {}
        int16_t which() const override { return mType; }
        int16_t mType;
    };
    Kind line13(13);
    Kind line17(17);
    Kind text(20);
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&line13, &line17});
    EXPECT_TRUE(mEdit->isHomogeneous());
    mEdit->selectObjects({&line13, &text});
    EXPECT_FALSE(mEdit->isHomogeneous());
}

TEST_F(EditSelectionTest, DeletionVetoLeavesEverythingInPlace)
{
    struct Vetoing : BoxedObject {
        // A fresh object is made because mCheck captures this. A copied check would still point at
        // the original and count its calls there.
        lobject* clone() const override { return new Vetoing; }
        const DeleteCheck& getDeleteCheck() const override { return mCheck; }
        DeleteCheck mCheck = [this](TovelView&) {
            ++mAsked;
            // True means veto. One vetoing object blocks the deletion of the plain one as well.
            return true;
        };
        int mAsked = 0;
    };
    Vetoing& vetoing = *add<Vetoing>();
    BoxedObject& plain = *add();
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&vetoing, &plain});
    EXPECT_FALSE(mEdit->deleteSelection(true, true));
    EXPECT_EQ(vetoing.mAsked, 1);
    EXPECT_EQ(selection(), (Objects{&vetoing, &plain}));
    EXPECT_EQ(mPlan.getAnnotationList().size(), 2u);
    // Without asking, both leave the plan (kept for undo) and the selection.
    EXPECT_TRUE(mEdit->deleteSelection(true, false));
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(mPlan.getAnnotationList().empty());
    // Deletion took the objects out of the plan without freeing them, so the test takes ownership
    // here. Doing so earlier would give them two owners while the plan still listed them.
    const std::unique_ptr<lobject> keptA(&vetoing);
    const std::unique_ptr<lobject> keptB(&plain);
}

} // namespace

namespace {

class EditCreationTest : public EditSelectionTest {};

// With neither objects nor a valid rectangle there is nothing to edit and the result is null.
// Otherwise the caller gets an edit that is already initialized and whose return mode is the mode
// passed in.
TEST_F(EditCreationTest, RectangleEditIsTheSymmetricDifferenceOrNothing)
{
    BoundingBox empty;
    EXPECT_EQ(newEditForRect(mView, 359, {}, empty, false), nullptr);
    BoxedObject a;
    BoxedObject b;
    edit* made = newEditForRect(mView, 359, {&a, &b}, empty, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSelection(), (Objects{&a, &b}));
    EXPECT_EQ(made->getReturnMode(), 359);
    EXPECT_TRUE(made->isInitialized());
    edit::destroy(made);
    // Objects inside the rectangle that were given drop out; others come in.
    BoxedObject& inside = *add(Location2(0, 0));
    BoundingBox rectangle;
    rectangle.extendXY(Location2(-4, -2));
    rectangle.extendXY(Location2(4, 6));
    made = newEditForRect(mView, 359, {&inside, &a}, rectangle, false);
    ASSERT_NE(made, nullptr);
    // Object a also has its box inside the rectangle, but it is not in the plan, so the search
    // does not find it and it stays selected. The object named inside is both given and found, and
    // cancels out.
    EXPECT_EQ(made->getSelection(), (Objects{&a}));
    EXPECT_FALSE(made->isSingleObjectEdit());
    // The down point is the middle of the rectangle: x from -4 to 4 gives 0, y from -2 to 6 gives
    // 2.
    EXPECT_EQ(made->getDownPoint(), Location2(0, 2));
    edit::destroy(made);
}

// The selection moves instead of being shared, so the source ends up empty but stays usable and is
// filled again below. The source's current mode, 650, becomes the copy's return mode.
TEST_F(EditCreationTest, CopyEditTakesOverTheSelection)
{
    BoxedObject a;
    BoxedObject b;
    edit* source = newEditForList(mView, 359, {&a, &b}, false);
    source->setMode(650);
    edit* copy = copyEdit(mView, *source, false);
    EXPECT_EQ(copy->getSelection(), (Objects{&a, &b}));
    EXPECT_TRUE(source->getSelection().empty());
    EXPECT_EQ(copy->getReturnMode(), 650);
    edit::destroy(copy);
    // A single object becomes a list of one.
    source->setObject(&a);
    copy = copyEdit(mView, *source, false);
    EXPECT_EQ(copy->getEntryCount(), 1);
    EXPECT_EQ(copy->getSelection(), (Objects{&a}));
    edit::destroy(copy);
    edit::destroy(source);
}

} // namespace

#include "roof/Roof.h"

namespace {

// Setting the roof as the object does not mark it; initialize() does. The first round with a plain
// object shows that the same edit can be initialized again after its object changes.
TEST_F(EditSelectionTest, InitialisingAnEditOfARoofPreparesItsRebuild)
{
    Roof roof;
    BoxedObject plain;
    mEdit->setObject(&plain);
    mEdit->initialize();
    mEdit->setObject(&roof);
    EXPECT_FALSE(roof.isRebuildAtSelectionEndDue());
    mEdit->initialize();
    EXPECT_TRUE(roof.isRebuildAtSelectionEndDue());
}

} // namespace

#include "cad/Line.h"
#include "cad/polyLine.h"

namespace {

TEST_F(EditSelectionTest, PolyEditSelectsThePolylineOfAnEdge)
{
    polyLine outline;
    Line edge;
    edge.setOwnerPolyLine(&outline);
    BoxedObject other;
    {
        testing_support::FlagPreferenceGuard polyEdit(24, true);
        mEdit->setEntryCount(1);
        mEdit->selectObjects({&other});
        mEdit->toggleSelection({&edge});
        EXPECT_EQ(selection(), (Objects{&other, &outline}));
    }
    testing_support::FlagPreferenceGuard polyEdit(24, false);
    // The outline is still selected from the block above, so this toggle removes it. The edge then
    // goes in as itself, although it still has an owner polyline.
    mEdit->toggleSelection({&outline});
    mEdit->toggleSelection({&edge});
    EXPECT_EQ(selection(), (Objects{&other, &edge}));
    // The selection is emptied and the link to the outline cut while both local objects are still
    // alive.
    mEdit->clearSelection();
    edge.setOwnerPolyLine(nullptr);
}

} // namespace

#include "cad/CadRect.h"

namespace {

// Part and index are given different values, so the resulting edge tells which one was used: 2 for
// the rectangle comes from the part, 1 for the polyline from the index.
TEST_F(EditSelectionTest, PickOfABoxSideSelectsThatSideAsTheEdge)
{
    CadRect rectangle;
    FindInfoResult onSide(&rectangle);
    onSide.mPart = 2;
    onSide.mIndex = 3;
    edit* picked = new edit(mView, onSide);
    EXPECT_EQ(picked->getObject(), &rectangle);
    EXPECT_EQ(picked->getSelectedEdge(), 2);
    EXPECT_EQ(picked->getSelectedSide(), 2);
    edit::destroy(picked);
    // A polyline's sides are not its edges: the pick's index is taken.
    polyLine outline;
    FindInfoResult onEdge(&outline);
    onEdge.mPart = 2;
    onEdge.mIndex = 1;
    picked = new edit(mView, onEdge);
    EXPECT_EQ(picked->getSelectedEdge(), 1);
    edit::destroy(picked);
}

} // namespace
