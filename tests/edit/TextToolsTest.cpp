// The tab stop handles of plain texts and the four justification commands:
// handles only for texts with tabs, a dragged stop that takes the stops after
// it along and widens the text to the right, a refused drag that changes
// nothing, and the commands that align texts and rich text boxes in one
// edit cycle.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "edit/EditBehaviorFactory.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/TextEditTools.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace text_tools_tests {
namespace {

class TextToolsTest : public edittest::ModeFixture {
protected:
    // A text of three tab columns in the plan, its top edge at y 20 from x 0,
    // a character width of 10 pixels.
    textObj& tabbedText(const std::string& text)
    {
        auto* made = new textObj(nullptr);
        const double c = pixels(10.0);
        made->setTextSize(c / rootTextObject::kAverageCharWidthRatio);
        made->setText(text);
        made->setFitFlags(0);
        made->setWidth(60.0 * c);
        made->setAxis(pvector(Location2(30.0 * c, 20.0), Vector2(0.0, -1.0, 4.0 * made->getTextSize())));
        made->countTabColumns();
        mPlan.getAnnotationList().push_back(made);
        return *made;
    }
    static double leftEdge(const textObj& text) { return text.getAxis().getStart().x - text.getWidth() / 2.0; }
    // Drags the handle to the plan point; answers the release.
    bool dragHandle(EditBehavior& tool, size_t handle, const Location2& to)
    {
        const Location2 from = tool.getHandles().at(handle).devicePoint;
        const Location2 target = deviceAt(to);
        const int x = int(std::lround(from.x));
        const int y = int(std::lround(from.y));
        if (!press(x, y)) {
            return false;
        }
        const int tx = int(std::lround(target.x));
        const int ty = int(std::lround(from.y));
        // Straight there: every step of a drag is a move of the stop.
        move(tx, ty);
        return release(tx, ty);
    }
};

} // namespace

TEST_F(TextToolsTest, OnlyTextsWithTabsShowOneHandlePerColumnAlongTheirTopEdge)
{
    textObj& plain = tabbedText("no tabs here");
    EXPECT_TRUE(factoryEdit(plain, TabEditBehavior::kBehaviorId).getHandles().empty());
    textObj& tabbed = tabbedText("a\tb\tc\td");
    EditBehavior& tool = factoryEdit(tabbed, TabEditBehavior::kBehaviorId);
    ASSERT_NE(dynamic_cast<TabEditBehavior*>(&tool), nullptr);
    ASSERT_EQ(tool.getHandles().size(), 3u);
    const double c = tabbed.getAverageCharWidth();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Location2& at = tool.getHandles()[i].position;
        EXPECT_NEAR(at.x, leftEdge(tabbed) + 10.0 * double(i + 1) * c, 1e-9);
        // Half a text size inside the top edge.
        EXPECT_NEAR(at.y, 20.0 - tabbed.getTextSize() / 2.0, 1e-9);
    }
}

TEST_F(TextToolsTest, ADraggedStopMovesTheStopsAfterItAndWidensTheTextToTheRight)
{
    textObj& text = tabbedText("a\tb\tc\td");
    const double c = text.getAverageCharWidth();
    const double left = leftEdge(text);
    const double width = text.getWidth();
    EditBehavior& tool = factoryEdit(text, TabEditBehavior::kBehaviorId);
    ASSERT_EQ(tool.getHandles().size(), 3u);
    EXPECT_TRUE(dragHandle(tool, 1, Location2(left + 24.6 * c, 20.0)));
    EXPECT_EQ(text.getTabStops().at(0), 10);
    EXPECT_EQ(text.getTabStops().at(1), 25);
    EXPECT_EQ(text.getTabStops().at(2), 35);
    EXPECT_NEAR(text.getWidth(), width + 5.0 * c, 1e-9);
    EXPECT_NEAR(leftEdge(text), left, 1e-9);

    // Left of the first stop, or before one character width: nothing moves.
    for (const double to : {8.0, 0.2}) {
        SCOPED_TRACE(to);
        textObj& other = tabbedText("a\tb\tc\td");
        const double otherLeft = leftEdge(other);
        const double otherWidth = other.getWidth();
        EditBehavior& again = factoryEdit(other, TabEditBehavior::kBehaviorId);
        dragHandle(again, to < 1.0 ? 0 : 1, Location2(otherLeft + to * c, 20.0));
        EXPECT_EQ(other.getTabStops().at(0), 10);
        EXPECT_EQ(other.getTabStops().at(1), 20);
        EXPECT_EQ(other.getTabStops().at(2), 30);
        EXPECT_NEAR(other.getWidth(), otherWidth, 1e-9);
        EXPECT_NEAR(leftEdge(other), otherLeft, 1e-9);
    }
}

TEST_F(TextToolsTest, TheCommitTakesTheCopyOnlyWhenOneObjectChanged)
{
    textObj& text = tabbedText("a\tb");
    textObj copy(text);
    copy.setTabStop(0, 14);
    auto& tool = dynamic_cast<TabEditBehavior&>(factoryEdit(text, TabEditBehavior::kBehaviorId));
    Wall wall;
    std::vector<lobject*> two{&text, &wall};
    EXPECT_FALSE(tool.mouseUp(two, &text, &copy));
    EXPECT_EQ(text.getTabStops().at(0), 10);
    std::vector<lobject*> one{&text};
    EXPECT_FALSE(tool.mouseUp(one, &wall, &copy));
    EXPECT_TRUE(tool.mouseUp(one, &text, &copy));
    EXPECT_EQ(text.getTabStops().at(0), 14);
}

TEST_F(TextToolsTest, TheFourCommandsAlignTheSelectedTextsAndBoxesInOneEditCycle)
{
    auto* first = new textObj(nullptr);
    auto* second = new textObj(nullptr);
    auto* box = new TextBox(nullptr);
    box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "one\rtwo"));
    Wall wall;
    for (lobject* object : std::vector<lobject*>{first, second, box}) {
        mPlan.getAnnotationList().push_back(object);
    }
    struct Case {
        int32_t command;
        int32_t justification;
    };
    for (const Case c : {Case{774, 1}, Case{775, 2}, Case{776, 3}, Case{773, 0}}) {
        SCOPED_TRACE(c.command);
        endEdit();
        mEdit = new edit(mView);
        mEdit->selectObjects({first, &wall, second, box});
        mEdit->pushBehavior(EditBehaviorFactory::create(TextAlignBehavior::kBehaviorId, *mEdit));
        info().setMoveEdit(mEdit);
        std::vector<int32_t> ids;
        mEdit->getBehaviors().front()->getCommandIds(ids);
        EXPECT_EQ(ids, (std::vector<int32_t>{773, 774, 775, 776}));
        // The window's command: one undo step for the whole selection.
        const int before = mSnapshots;
        mEdit->doCommand(c.command);
        EXPECT_EQ(mSnapshots, before + 1);
        EXPECT_EQ(first->getJustification(), c.justification);
        EXPECT_EQ(second->getJustification(), c.justification);
        EXPECT_EQ(box->getAlignment(), c.justification);
    }
    // The behaviour never claims the command; another command does nothing.
    EXPECT_FALSE(mEdit->getBehaviors().front()->handlesCommand(774));
    EXPECT_EQ(first->getJustification(), 1);
    first->setJustification(2);
    EXPECT_FALSE(mEdit->getBehaviors().front()->handlesCommand(249));
    EXPECT_EQ(first->getJustification(), 2);
    // The single edited box alone.
    endEdit();
    mEdit = new edit(mView);
    mEdit->setObject(box);
    EXPECT_EQ(collectTextBoxes(*mEdit), std::vector<TextBox*>{box});
    mEdit->setObject(&wall);
    EXPECT_TRUE(collectTextBoxes(*mEdit).empty());
}

} // namespace text_tools_tests
