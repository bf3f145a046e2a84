// The hats of a callout turned, removed and added through their handles,
// driven on the test window by mouse sequences: the behaviour the factory
// makes for the hat id, the angle read out at the press, the feedback while
// the button is held and what the release leaves.
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "shell/StatusText.h"
#include "shell/statusBar.h"
#include "text/CalloutHatEditBehavior.h"
#include "text/callout.h"

namespace {

using edittest::EditFixture;

constexpr double kHatPi = 3.14159265358979323846;

// What the status bar's fields were last given, while a test runs.
std::vector<std::string>& hatFieldTexts()
{
    static std::vector<std::string> texts(statusBar::kFieldCount);
    return texts;
}

void keepHatFieldText(int field, const std::string& text)
{
    if (field >= 0 && field < statusBar::kFieldCount) {
        hatFieldTexts()[static_cast<size_t>(field)] = text;
    }
}

std::string hatFieldText(int field)
{
    return field >= 0 && field < statusBar::kFieldCount ? hatFieldTexts()[static_cast<size_t>(field)] : std::string();
}

int hatFieldCount()
{
    return statusBar::kFieldCount;
}

void expectDirections(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "hat " << i;
    }
}

class CalloutHatDragTest : public EditFixture {
protected:
    CalloutHatDragTest()
    {
        hatFieldTexts().assign(statusBar::kFieldCount, std::string());
        StatusBarHooks hooks;
        hooks.setFieldText = &keepHatFieldText;
        hooks.fieldText = &hatFieldText;
        hooks.fieldCount = &hatFieldCount;
        mWasHooks = setStatusBarHooks(hooks);
        statusBar::forgetCommandPrompt();

        mCentre = at(300.0, 200.0);
        mRadius = pixels(20.0);
        // The tail points plan east: the spare handle sits on the west of
        // the outline.
        mNote.setGeometry(pvector(mCentre, Vector2(1.0, 0.0, mRadius)));
        mNote.setFittedRadius(mRadius);
        mNote.setDirections({0.0, 0.75 * kHatPi, -0.5 * kHatPi});
    }
    ~CalloutHatDragTest() override
    {
        endEdit();
        setStatusBarHooks(mWasHooks);
    }

    // The hat edit the factory makes, its handles built; null when the
    // factory makes something else.
    CalloutHatEditBehavior* hatEdit()
    {
        return dynamic_cast<CalloutHatEditBehavior*>(&factoryEdit(mNote, CalloutHatEditBehavior::kBehaviorId));
    }
    // The device point of handle i of the running edit.
    Location2 handleAt(const CalloutHatEditBehavior& behavior, size_t i) const
    {
        return behavior.getHandles().at(i).devicePoint;
    }
    // The device point at the plan offset from the centre, in radii.
    Location2 deviceOff(double east, double north) const
    {
        return deviceAt(Location2(mCentre.x + east * mRadius, mCentre.y + north * mRadius));
    }
    // Presses on the handle and drags to the device point in three steps.
    bool dragHandle(const CalloutHatEditBehavior& behavior, size_t i, const Location2& to)
    {
        const Location2 from = handleAt(behavior, i);
        return drag(from, static_cast<int>(std::lround(to.x - from.x)), static_cast<int>(std::lround(to.y - from.y)));
    }

    callout mNote{nullptr, nullptr};
    Location2 mCentre;
    double mRadius = 0.0;
    StatusBarHooks mWasHooks;
};

TEST_F(CalloutHatDragTest, ThePressOnAHatReadsOutThatHatsAngle)
{
    CalloutHatEditBehavior* behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    // Three hats and the spare handle.
    ASSERT_EQ(behavior->getHandles().size(), 4u);
    const struct {
        size_t handle;
        std::string angle;
    } rows[] = {{1, "135"}, {2, "270"}, {0, "0"}, {3, "180"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.handle);
        behavior = hatEdit();
        ASSERT_NE(behavior, nullptr);
        hatFieldTexts()[statusBar::kDistanceField].clear();
        const Location2 point = handleAt(*behavior, row.handle);
        ASSERT_TRUE(press(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))));
        const std::string shown = hatFieldText(statusBar::kDistanceField);
        EXPECT_EQ(shown.rfind(row.angle, 0), 0u) << shown;
        EXPECT_FALSE(shown.size() > row.angle.size() && std::isdigit(static_cast<unsigned char>(shown[row.angle.size()])))
            << shown;
        release(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
    }
}

TEST_F(CalloutHatDragTest, TheSecondOfThreeHatsDraggedDueNorthTurnsAloneAndIsKeptOnce)
{
    CalloutHatEditBehavior* behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    ASSERT_TRUE(dragHandle(*behavior, 1, deviceOff(0.0, 3.0)));
    expectDirections(mNote.getDirections(), {0.0, 0.5 * kHatPi, -0.5 * kHatPi});
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(CalloutHatDragTest, AHatDroppedInTheMarkerGoesAndTheSpareHandleAddsOneOnlyOutside)
{
    CalloutHatEditBehavior* behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    ASSERT_TRUE(dragHandle(*behavior, 0, deviceOff(0.3, 0.2)));
    expectDirections(mNote.getDirections(), {0.75 * kHatPi, -0.5 * kHatPi});

    // The spare handle is the last, now after two hats.
    behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    ASSERT_EQ(behavior->getHandles().size(), 3u);
    dragHandle(*behavior, 2, deviceOff(0.2, -0.3));
    expectDirections(mNote.getDirections(), {0.75 * kHatPi, -0.5 * kHatPi});

    behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    ASSERT_TRUE(dragHandle(*behavior, 2, deviceOff(2.0, 2.0)));
    expectDirections(mNote.getDirections(), {0.75 * kHatPi, -0.5 * kHatPi, 0.25 * kHatPi});
}

TEST_F(CalloutHatDragTest, AHatPulledThroughTheMarkerAndOutAgainLeavesTheOtherHatsWhereTheyAre)
{
    CalloutHatEditBehavior* behavior = hatEdit();
    ASSERT_NE(behavior, nullptr);
    const Location2 from = handleAt(*behavior, 0);
    ASSERT_TRUE(press(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))));
    const Location2 inside = deviceOff(0.2, 0.1);
    move(static_cast<int>(std::lround(inside.x)), static_cast<int>(std::lround(inside.y)));
    const Location2 north = deviceOff(0.0, 3.0);
    move(static_cast<int>(std::lround(north.x)), static_cast<int>(std::lround(north.y)));
    // The feedback shows hat 0 turned north and the others as they were.
    const auto* shown = dynamic_cast<const callout*>(behavior->getEditObjectRecord().getFirst().get());
    ASSERT_NE(shown, nullptr);
    expectDirections(shown->getDirections(), {0.5 * kHatPi, 0.75 * kHatPi, -0.5 * kHatPi});
    // Until the release the callout itself keeps its hats.
    expectDirections(mNote.getDirections(), {0.0, 0.75 * kHatPi, -0.5 * kHatPi});
    ASSERT_TRUE(release(static_cast<int>(std::lround(north.x)), static_cast<int>(std::lround(north.y))));
    expectDirections(mNote.getDirections(), {0.5 * kHatPi, 0.75 * kHatPi, -0.5 * kHatPi});
}

} // namespace
