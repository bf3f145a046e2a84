// The real program in this process: "Break Line" chosen from a selected
// line's context menu waits for the break point; the next click on the line
// turns it into a polyline of its two halves joined there, which stays
// selected.
#include <cmath>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "cad/polyLine.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

constexpr int32_t kBreakLine = 275;

} // namespace

TEST(BreakLineRun, BreakLineFromTheContextMenuThenAClickJoinsTheTwoHalvesAtTheClick)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(300, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";
        const Location2 start = line->getEndPoint(STARTV);
        const Location2 end = line->getEndPoint(ENDV);
        const double length = line->getLength();

        const bool offered = chooseFromContextMenu(*window, 170, 151, kBreakLine);
        ASSERT_TRUE(offered) << "the line's context menu has no Break Line";
        // Chosen, the command waits: nothing broke yet.
        ASSERT_EQ(linesOf(*floor).size(), 1u);

        click(*window, 240, 150);
        const std::vector<lobject*>& objects = floor->getAnnotationList();
        ASSERT_EQ(objects.size(), 1u) << "the halves are not one object of the plan";
        auto* joint = dynamic_cast<polyLine*>(objects.front());
        ASSERT_NE(joint, nullptr) << "the line did not become a polyline";
        ASSERT_EQ(joint->numEdges(), 2);
        const Line& first = joint->getLine(0);
        const Line& second = joint->getLine(1);
        EXPECT_NEAR(first.getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
        EXPECT_NEAR(second.getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
        EXPECT_NEAR(first.getEndPoint(ENDV).distanceTo(second.getEndPoint(STARTV)), 0.0, 1e-9);
        // The joint lies where the click was, on the old line.
        const Location2 clicked = view.getTransform().deviceToPlan(Location2(240, 150));
        EXPECT_NEAR(first.getEndPoint(ENDV).distanceTo(clicked), 0.0, length / 50);
        EXPECT_NEAR(first.getLength() + second.getLength(), length, 1e-9);
        ASSERT_NE(info.getEdit(), nullptr) << "nothing stays selected";
        EXPECT_EQ(info.getEdit()->getObject(), joint);
    });
}
