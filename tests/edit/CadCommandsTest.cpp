// The break and move-to-front commands, made by the behaviour factory and run
// as the window runs them: the command is chosen, then the break point is
// clicked; what they leave in the plan is checked.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/CadCommands.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "foundation/pvector.h"

namespace {

constexpr int32_t kMoveToFrontCode = 156;
constexpr int32_t kBreakCode = 157;

class CadCommandFixture : public edittest::ModeFixture {
protected:
    // A line of the plan between the device points.
    Line* placeLine(int x0, int y0, int x1, int y1)
    {
        auto* line = new Line(pvector(at(x0, y0), at(x1, y1)));
        line->initForPlan(&mPlan, &mPlan);
        mPlan.addObject(line);
        return line;
    }
    // An edit of the object whose one behaviour is the factory's for the code.
    edit& editWith(lobject* object, int32_t code)
    {
        // The edit waiting before goes: the new one replaces it.
        endWindowEdits();
        auto* controller = new edit(mView);
        controller->setObject(object);
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        info().setEdit(controller);
        return *controller;
    }
    EditCommandBehavior& commandOf(edit& controller)
    {
        return dynamic_cast<EditCommandBehavior&>(*controller.getBehaviors().front());
    }
    // The user clicks the device point while the command waits.
    bool clickAt(int x, int y)
    {
        if (!pressAt(x, y)) {
            return false;
        }
        return releaseAt(x, y);
    }
    // The plan's objects of the kind, in the plan's order.
    template <class Kind>
    std::vector<Kind*> objectsOf()
    {
        std::vector<Kind*> found;
        for (lobject* object : mPlan.getAnnotationList()) {
            if (auto* wanted = dynamic_cast<Kind*>(object)) {
                found.push_back(wanted);
            }
        }
        return found;
    }
    std::vector<polyLine*> polylines() { return objectsOf<polyLine>(); }
    std::vector<Line*> lines() { return objectsOf<Line>(); }
    void expectNear(const Location2& a, const Location2& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
};

TEST_F(CadCommandFixture, TheBreakCommandArmsThenAClickFormsAJointOfTheLinesTwoHalves)
{
    Line* line = placeLine(100, 100, 300, 100);
    const Location2 start = line->getEndPoint(STARTV);
    const Location2 end = line->getEndPoint(ENDV);
    edit& controller = editWith(line, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(controller));
    std::vector<int32_t> ids;
    breaking.getCommandIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{kBreakObjectCommand});
    EXPECT_TRUE(breaking.isIdle());

    controller.doCommand(kBreakObjectCommand);
    // Armed: nothing broke yet.
    EXPECT_FALSE(breaking.isIdle());
    EXPECT_EQ(breaking.getBreakMode(), BreakObjectBehavior::kFormJoint);
    EXPECT_EQ(lines().size(), 1u);

    ASSERT_TRUE(pressAt(150, 100));
    releaseAt(150, 100);
    const Location2 point = at(150, 100);
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u) << "the halves are one polyline in the plan";
    ASSERT_EQ(polylines().size(), 1u);
    polyLine* joint = polylines().front();
    ASSERT_EQ(joint->numEdges(), 2);
    expectNear(joint->getFirstLine()->getEndPoint(STARTV), start);
    expectNear(joint->getFirstLine()->getEndPoint(ENDV), point);
    expectNear(joint->getLastLine()->getEndPoint(STARTV), point);
    expectNear(joint->getLastLine()->getEndPoint(ENDV), end);
    EXPECT_EQ(joint->getFirstLine()->next(ENDV), joint->getLastLine());
}

TEST_F(CadCommandFixture, ADoubleClickBeforeTheBreakPointBreaksTheLineIntoTwoSeparateLines)
{
    Line* line = placeLine(100, 100, 300, 100);
    edit& controller = editWith(line, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(controller));
    controller.doCommand(kBreakObjectCommand);
    EXPECT_TRUE(breaking.onDoubleClick());
    EXPECT_EQ(breaking.getBreakMode(), BreakObjectBehavior::kCompleteBreak);
    ASSERT_TRUE(pressAt(150, 100));
    releaseAt(150, 100);
    const Location2 point = at(150, 100);
    EXPECT_TRUE(polylines().empty());
    ASSERT_EQ(lines().size(), 2u);
    std::vector<Line*> pieces = lines();
    std::sort(pieces.begin(), pieces.end(),
              [](Line* a, Line* b) { return a->getEndPoint(STARTV).x < b->getEndPoint(STARTV).x; });
    expectNear(pieces[0]->getEndPoint(ENDV), point);
    expectNear(pieces[1]->getEndPoint(STARTV), point);
    EXPECT_EQ(pieces[0]->next(ENDV), nullptr);
    EXPECT_EQ(pieces[1]->next(STARTV), nullptr);
    EXPECT_EQ(pieces[0]->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(pieces[1]->getOwnerPolyLine(), nullptr);
}

// A double click on the line while the command waits: the first click of it
// forms the joint, the double click reaches the command through the edit and
// its point takes the joint apart into two free lines.
TEST_F(CadCommandFixture, ADoubleClickAtTheBreakPointTakesTheJointItsFirstClickFormedApart)
{
    Line* line = placeLine(100, 100, 300, 100);
    const Location2 start = line->getEndPoint(STARTV);
    const Location2 end = line->getEndPoint(ENDV);
    edit& controller = editWith(line, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(controller));
    controller.doCommand(kBreakObjectCommand);
    ASSERT_TRUE(clickAt(150, 100));
    ASSERT_EQ(polylines().size(), 1u) << "the first click forms the joint";

    EXPECT_TRUE(controller.notifyDoubleClick()) << "the command takes the double click";
    EXPECT_FALSE(breaking.isIdle());
    EXPECT_EQ(breaking.getBreakMode(), BreakObjectBehavior::kCompleteBreak);
    // The pointer of the double click is a pixel off the first: still the
    // joint.
    ASSERT_TRUE(clickAt(151, 101));
    EXPECT_TRUE(polylines().empty()) << "the joint is not taken apart";
    ASSERT_EQ(lines().size(), 2u);
    std::vector<Line*> pieces = lines();
    std::sort(pieces.begin(), pieces.end(),
              [](Line* a, Line* b) { return a->getEndPoint(STARTV).x < b->getEndPoint(STARTV).x; });
    const Location2 joint = at(150, 100);
    expectNear(pieces[0]->getEndPoint(STARTV), start);
    expectNear(pieces[0]->getEndPoint(ENDV), pieces[1]->getEndPoint(STARTV));
    EXPECT_NEAR(pieces[0]->getEndPoint(ENDV).distanceTo(joint), 0.0, 1e-9);
    expectNear(pieces[1]->getEndPoint(ENDV), end);
    for (Line* piece : pieces) {
        EXPECT_EQ(piece->getOwnerPolyLine(), nullptr);
        EXPECT_EQ(piece->next(STARTV), nullptr);
        EXPECT_EQ(piece->next(ENDV), nullptr);
    }
    EXPECT_TRUE(breaking.isIdle());
}

// Double clicks that are no part of a use of Break Line are left to the
// window (which opens the object's dialog): on a line whose command was not
// chosen, after a break away from where it broke, and with no command that
// takes double clicks.
TEST_F(CadCommandFixture, ADoubleClickThatNoBehaviourTakesIsLeftToTheWindow)
{
    Line* line = placeLine(100, 100, 300, 100);
    edit& unused = editWith(line, kBreakCode);
    auto& idle = dynamic_cast<BreakObjectBehavior&>(commandOf(unused));
    unused.mouseMoved(Location2(200, 100));
    EXPECT_FALSE(unused.notifyDoubleClick()) << "the command was not chosen";
    EXPECT_TRUE(idle.isIdle());

    edit& broken = editWith(line, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(broken));
    broken.doCommand(kBreakObjectCommand);
    ASSERT_TRUE(clickAt(150, 100));
    ASSERT_EQ(polylines().size(), 1u);
    broken.setPlanPoint(at(260, 100));
    broken.mouseMoved(Location2(260, 100));
    EXPECT_FALSE(broken.notifyDoubleClick()) << "far from the break";
    EXPECT_TRUE(breaking.isIdle());

    Line* other = placeLine(100, 200, 300, 200);
    EXPECT_FALSE(editWith(other, kMoveToFrontCode).notifyDoubleClick());
}

TEST_F(CadCommandFixture, BreakingAPolylineEdgeLeavesThePolylineEditedAndAMissedPointArmsAgain)
{
    auto* poly = new polyLine;
    poly->appendEdge(new Line(pvector(at(100, 100), at(300, 100))));
    poly->appendEdge(new Line(pvector(at(300, 100), at(300, 300))));
    poly->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(poly);
    edit& controller = editWith(poly, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(controller));

    // Far from every edge: nothing changes and the command is idle again.
    controller.doCommand(kBreakObjectCommand);
    ASSERT_TRUE(pressAt(200, 250));
    releaseAt(200, 250);
    EXPECT_TRUE(breaking.isIdle());
    EXPECT_EQ(poly->numEdges(), 2);

    // On the second edge: the edge breaks, the polyline stays the edited
    // object.
    edit& again = editWith(poly, kBreakCode);
    auto& second = dynamic_cast<BreakObjectBehavior&>(commandOf(again));
    std::vector<lobject*> changed;
    EXPECT_FALSE(second.act(changed));
    again.setPlanPoint(at(300, 200));
    EXPECT_TRUE(second.act(changed));
    EXPECT_EQ(again.getObject(), poly) << "the polyline, not its edge, is edited";
    EXPECT_EQ(changed, std::vector<lobject*>{poly});
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    EXPECT_EQ(mPlan.getAnnotationList().front(), poly);
    ASSERT_EQ(poly->numEdges(), 3);
    expectNear(poly->getLine(1).getEndPoint(ENDV), at(300, 200));
    expectNear(poly->getLine(2).getEndPoint(STARTV), at(300, 200));
}

TEST_F(CadCommandFixture, ABreakOfAnObjectThatCannotBreakChangesNothing)
{
    // A box is no line: the break answers nothing.
    auto* box = new CadRect;
    box->setFromCorners(at(100, 100), at(200, 200));
    box->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(box);
    BreakRequest request;
    request.point = at(100, 150);
    EXPECT_EQ(breakObjectAt(*box, request), nullptr);
    edit& controller = editWith(box, kBreakCode);
    auto& breaking = dynamic_cast<BreakObjectBehavior&>(commandOf(controller));
    std::vector<lobject*> changed;
    EXPECT_FALSE(breaking.act(changed));
    EXPECT_FALSE(breaking.act(changed));
    EXPECT_TRUE(breaking.isIdle());
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    EXPECT_EQ(mPlan.getAnnotationList().front(), box);
}

TEST_F(CadCommandFixture, MoveToFrontAppendsTheSelectionInItsOrderAndKeepsItSelected)
{
    Line* a = placeLine(100, 100, 200, 100);
    Line* b = placeLine(100, 120, 200, 120);
    Line* c = placeLine(100, 140, 200, 140);
    Line* d = placeLine(100, 160, 200, 160);
    // An object of no document keeps its place.
    auto* loose = new Line(pvector(at(100, 180), at(200, 180)));
    mPlan.getAnnotationList().push_back(loose);
    auto* controller = new edit(mView);
    controller->selectObjects({c, loose, a});
    controller->pushBehavior(EditBehaviorFactory::create(kMoveToFrontCode, *controller));
    info().setEdit(controller);
    std::vector<int32_t> ids;
    controller->getBehaviors().front()->getCommandIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{kMoveToFrontCommand});
    controller->doCommand(kMoveToFrontCommand);
    EXPECT_EQ(mPlan.getAnnotationList(), (std::vector<lobject*>{b, d, loose, c, a}));
    EXPECT_EQ(controller->getSelection(), (std::vector<lobject*>{c, loose, a}));
}

} // namespace

// An object deleted for good (a discarded new object) leaves the plan's own
// list, and the plan's dimensions let go of its edges: CAD objects drawn on
// the plan know no plan of their own.
TEST_F(CadCommandFixture, DeletingForGoodTakesAnObjectOutOfThePlansListAndItsEdgesOutOfDimensions)
{
    auto* poly = new polyLine;
    poly->appendEdge(new Line(pvector(at(100, 100), at(300, 100))));
    poly->appendEdge(new Line(pvector(at(300, 100), at(300, 300))));
    poly->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(poly);
    Line* free = placeLine(400, 100, 400, 300);
    Line* other = placeLine(500, 100, 500, 300);
    auto* dimension = new dimenLine(&mDocument, nullptr);
    dimension->setBaseSegment(pvector(at(300, 50), at(400, 50)));
    dimension->getMarks().push_back(dimenLine::makeMark(&poly->getLine(1), dimenLine::kStartMark));
    dimension->getMarks().push_back(dimenLine::makeMark(free, dimenLine::kEndMark));
    mPlan.getDimensionList().push_back(dimension);

    const lobject* edge = &poly->getLine(1);
    edit& controller = editWith(poly, kMoveToFrontCode);
    EXPECT_TRUE(controller.deleteSelection(false, false));
    EXPECT_EQ(mPlan.getAnnotationList(), (std::vector<lobject*>{free, other}));
    const auto marksOn = [&](const lobject* object) {
        return std::count_if(dimension->getMarks().begin(), dimension->getMarks().end(),
                             [object](const dimenMark& mark) { return mark.object == object; });
    };
    EXPECT_EQ(marksOn(edge), 0) << "a mark stays on a deleted edge";
    EXPECT_EQ(marksOn(free), 1);

    // Several at once.
    controller.selectObjects({free, other});
    EXPECT_TRUE(controller.deleteSelection(false, false));
    EXPECT_TRUE(mPlan.getAnnotationList().empty());
    EXPECT_EQ(marksOn(free), 0) << "a mark stays on a deleted line";
    mPlan.getDimensionList().clear();
    delete dimension;
}
