#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "shell/ToolbarMgr.h"
#include "cad/BoxInterface.h"
#include "shell/statusBar.h"

namespace {

using edittest::EditFixture;
using Fields = std::vector<std::pair<int, std::string>>;

TEST(BoxInterfaceType, BoxLikeTypesAreThoseWhoseClassesAreBoxes)
{
    EXPECT_TRUE(isBoxInterfaceType(36));  // polyline
    EXPECT_FALSE(isBoxInterfaceType(31)); // line
    EXPECT_FALSE(isBoxInterfaceType(0));  // no class
    EXPECT_FALSE(isBoxInterfaceType(-5));
}

TEST(BoxInterfaceType, TheKindAnObjectAnswersGoesByTheSameTable)
{
    // Metafile boxes, ellipses and room boxes are built on boxes, but the
    // edit framework does not take them as boxes of their own kind.
    for (const int16_t kind : {int16_t(295), int16_t(289), int16_t(246)}) {
        EXPECT_FALSE(isBoxInterfaceType(kind)) << kind;
    }
    for (int type = -2; type < 400; ++type) {
        EXPECT_EQ(isBoxInterfaceType(static_cast<int16_t>(type)), isBoxInterfaceType(type)) << type;
    }
}

// Keeps the toolbar manager's edit toolbar and pressed mode.
class ToolbarStateGuard {
public:
    ToolbarStateGuard()
        : mPressed(ToolbarMgr::getInstance().getPressedModeButton()),
          mToolbar(ToolbarMgr::getInstance().getEditToolbar())
    {
    }
    ~ToolbarStateGuard()
    {
        ToolbarMgr::getInstance().pressModeButton(mPressed);
        ToolbarMgr::getInstance().fillEditToolbar(mToolbar);
    }
    ToolbarStateGuard(const ToolbarStateGuard&) = delete;
    ToolbarStateGuard& operator=(const ToolbarStateGuard&) = delete;

private:
    int32_t mPressed;
    std::vector<int32_t> mToolbar;
};

class EditStatusTest : public EditFixture {
protected:
    Fields mFields;
    testing_support::HookGuard<StatusFieldSink> mFieldSink{
        setStatusFieldSink, [this](int field, const std::string& text) { mFields.emplace_back(field, text); }};
    ToolbarStateGuard mToolbar;
};

TEST_F(EditStatusTest, DragStepShowsTheSegmentAndTheCoordinatesWhenShown)
{
    for (const bool shown : {true, false}) {
        mFields.clear();
        testing_support::FlagPreferenceGuard coordinates(116, shown);
        startEdit();
        ASSERT_TRUE(press(200, 150));
        move(260 + (shown ? 0 : 10), 150);
        ASSERT_EQ(mFields.size(), shown ? 2u : 1u);
        EXPECT_EQ(mFields[0].first, statusBar::kDistanceField);
        EXPECT_FALSE(mFields[0].second.empty());
        if (shown) {
            EXPECT_EQ(mFields[1].first, statusBar::kCoordinateField);
            EXPECT_EQ(mFields[1].second.rfind("X: ", 0), 0u);
            EXPECT_NE(mFields[1].second.find(", Y: "), std::string::npos);
            EXPECT_NE(mFields[1].second.find(", Z: "), std::string::npos);
        }
        release(270, 150);
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
    }
}

TEST_F(EditStatusTest, ShortSegmentShowsNoAngle)
{
    statusBar::showSegment(Location2(0, 0), Location2(0.05, 0), 0.0);
    statusBar::showSegment(Location2(0, 0), Location2(0, 10), 0.0);
    ASSERT_EQ(mFields.size(), 2u);
    EXPECT_EQ(mFields[0].second.find("  "), std::string::npos);
    EXPECT_NE(mFields[1].second.find("90"), std::string::npos);
}

TEST_F(EditStatusTest, FinishedCopyReturnsToTheDefaultModeUnlessLocked)
{
    for (const bool locked : {false, true}) {
        mLog.clear();
        startEdit();
        mEdit->setMode(20197);
        mEdit->setFlag(kEditFlagCopyMode, true);
        mEdit->setFlag(kEditFlagLock, locked);
        ASSERT_TRUE(press(200, 150));
        move(230, 150);
        release(230, 150);
        EXPECT_EQ(mEdit->getMode(), locked ? 20197 : mEditWindow.mDefaultMode) << locked;
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
    }
}

TEST_F(EditStatusTest, EditToolbarTakesOnlyKnownPositiveIds)
{
    ToolbarMgr::getInstance().fillEditToolbar({-1, 0, 987654});
    EXPECT_TRUE(ToolbarMgr::getInstance().getEditToolbar().empty());
    // The window's mode button goes to the toolbar manager.
    snaptest::TestWindow window;
    window.pressModeButton(359);
    EXPECT_EQ(ToolbarMgr::getInstance().getPressedModeButton(), 359);
}

// A mode's button shows the mode's prompt; a mode without one empties the
// status bar (and is no failed check).
TEST_F(EditStatusTest, PressingAModesButtonShowsItsPrompt)
{
    testing_support::ReportWatch watch;
    snaptest::TestWindow window;
    window.pressModeButton(20092);
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "Drag from a text object to form an arrow attached to the text.");
    window.pressModeButton(359);
    EXPECT_EQ(mStatus.back(), "Click on any object to select it for moving, resizing, or deleting.");
    window.pressModeButton(987654);
    EXPECT_EQ(mStatus.back(), "");
    EXPECT_TRUE(watch.added().empty());
}

} // namespace

#include "dimensions/dimenLine.h"
#include "host/KeyState.h"

namespace {

TEST_F(EditStatusTest, TemporaryDimensionsAreOwnedAndPlanDimensionsOnlyFlagged)
{
    mEdit = new edit(mView);
    auto* temporary = new dimenLine(nullptr, nullptr);
    temporary->setDimensionKind(5);
    dimenLine planOwned(nullptr, nullptr);
    mEdit->addTempDimension(temporary);
    mEdit->addTempDimension(&planOwned);
    mEdit->addTempDimension(&planOwned);
    EXPECT_TRUE(planOwned.isShownByEdit());
    mEdit->removeTempDimension(&planOwned);
    EXPECT_EQ(mEdit->getTempDimensions(), (std::vector<dimenLine*>{temporary}));
    mEdit->addTempDimension(&planOwned);
    // Clearing deletes the temporary one (a leak checker sees it otherwise)
    // and unflags the plan's.
    mEdit->clearTempDimensions();
    EXPECT_TRUE(mEdit->getTempDimensions().empty());
    EXPECT_FALSE(planOwned.isShownByEdit());
    EXPECT_FALSE(mEdit->isDimensionVisibleAlong(Vector2(1.0, 0.0)));
    edit::destroy(mEdit);
}

TEST_F(EditStatusTest, MouseButtonsDownAreCounted)
{
    EXPECT_FALSE(anyMouseButtonDown());
    host::setKeyDown(host::Key::RightButton, true);
    EXPECT_TRUE(anyMouseButtonDown());
    EXPECT_TRUE(exactlyOneMouseButtonDown());
    host::setKeyDown(host::Key::LeftButton, true);
    EXPECT_FALSE(exactlyOneMouseButtonDown());
}

} // namespace
