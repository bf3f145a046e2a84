// The main frame's status bar: its fields by the preferences, the writes
// that leave an unchanged field alone, the command prompts and the
// read-outs of editing.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/statusbr.h>

#include "FrameTestSupport.h"
#include "PlanWindowSupport.h"
#include "common/StateGuards.h"
#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "shell/AppServices.h"
#include "shell/StatusText.h"
#include "shell/TovelView.h"
#include "shell/statusBar.h"

using testing_support::FlagPreferenceGuard;
using testing_support::HookGuard;
using testing_support::OpenFrame;

namespace {

constexpr int kPrefStatusWindow = 1;
constexpr int kPrefShowCoordinates = 116;


// Makes the frame's status bar again, as the frame makes it when it is
// created, with the preferences as they are now.
wxStatusBar* remakeStatusBar(frameWindow* frame)
{
    wxStatusBar* old = frame->GetStatusBar();
    frame->SetStatusBar(nullptr);
    delete old;
    return frame->CreateStatusBar(1, wxSTB_SIZEGRIP, 0);
}

// Every text written to a field, main field included.
class Writes {
public:
    std::vector<std::pair<int, std::string>> all;
    int count(int field) const
    {
        int n = 0;
        for (const auto& [written, text] : all) {
            n += written == field ? 1 : 0;
        }
        return n;
    }

private:
    HookGuard<StatusTextSink> mMain{setStatusTextSink, [this](const std::string& text) { all.emplace_back(0, text); }};
    HookGuard<StatusFieldSink> mFields{setStatusFieldSink,
                                       [this](int field, const std::string& text) { all.emplace_back(field, text); }};
};

// Makes the frame count as minimised for its lifetime.
class MinimisedFrame {
public:
    MinimisedFrame()
    {
        StatusBarHooks hooks = setStatusBarHooks({});
        mWas = hooks;
        hooks.frameMinimised = [] { return true; };
        setStatusBarHooks(hooks);
    }
    ~MinimisedFrame() { setStatusBarHooks(mWas); }
    MinimisedFrame(const MinimisedFrame&) = delete;
    MinimisedFrame& operator=(const MinimisedFrame&) = delete;

private:
    StatusBarHooks mWas;
};

} // namespace

TEST(StatusBar, SixFieldsWhoseCoordinateAndDrawTimeWidthsFollowTheirPreferences)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    const struct {
        bool coordinates;
        bool drawTime;
        int coordinateWidth;
        int drawTimeWidth;
    } cases[] = {{true, false, 225, 0}, {false, false, 0, 0}, {true, true, 225, 100}, {false, true, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinates << c.drawTime);
        FlagPreferenceGuard coordinates(kPrefShowCoordinates, c.coordinates);
        FlagPreferenceGuard drawTime(kPrefShowDrawTime, c.drawTime);
        wxStatusBar* bar = remakeStatusBar(frame.get());
        ASSERT_EQ(bar->GetFieldsCount(), 6);
        const std::vector<int> expected = {-1, 175, 75, 0, c.coordinateWidth, c.drawTimeWidth};
        for (int field = 0; field < 6; ++field) {
            EXPECT_EQ(bar->GetStatusWidth(field), expected[static_cast<size_t>(field)]) << field;
        }
        EXPECT_TRUE(bar->IsShown());
    }
}

TEST(StatusBar, SwitchedOffItKeepsOneFieldDropsTheOthersAndThePromptStillWrites)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    FlagPreferenceGuard off(kPrefStatusWindow, false);
    wxStatusBar* bar = remakeStatusBar(frame.get());
    ASSERT_EQ(bar->GetFieldsCount(), 1);
    EXPECT_FALSE(bar->IsShown());
    for (int field = 1; field < 6; ++field) {
        statusBar::setFieldText(field, "dropped");
        EXPECT_EQ(statusBar::getFieldText(field), "") << field;
    }
    statusBar::setMessage("a message");
    EXPECT_EQ(statusBar::getMessage(), "");
    EXPECT_EQ(statusBar::getFieldText(-1), "");

    statusBar::setPrompt("a prompt");
    EXPECT_EQ(bar->GetStatusText(0), "a prompt");
    EXPECT_FALSE(bar->IsShown());
    // Every prompt applies the preference again.
    getPrefMgr().setFlag(kPrefStatusWindow, true);
    statusBar::setPrompt("shown again");
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetStatusText(0), "shown again");
}

TEST(StatusBar, AFieldIsWrittenOnlyWhenItsTextChanges)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxStatusBar* bar = remakeStatusBar(frame.get());
    ASSERT_EQ(bar->GetFieldsCount(), 6);
    Writes writes;
    statusBar::setMessage("Building");
    statusBar::setMessage("Building");
    EXPECT_EQ(writes.count(statusBar::kMessageField), 1);
    EXPECT_EQ(statusBar::getMessage(), "Building");
    EXPECT_EQ(bar->GetStatusText(1), "Building");
    statusBar::setMessage("Built");
    EXPECT_EQ(writes.count(statusBar::kMessageField), 2);
    statusBar::setDrawTimeText("0.25 s");
    EXPECT_EQ(bar->GetStatusText(statusBar::kDrawTimeField), "0.25 s");
    // An index the bar does not have is ignored.
    statusBar::setFieldText(6, "beyond");
    statusBar::setFieldText(-1, "before");
    EXPECT_EQ(writes.count(6), 0);
    EXPECT_EQ(writes.count(-1), 0);
}

TEST(StatusBar, CommandPromptsAreWrittenOnceForACommandAndAlwaysForNone)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxStatusBar* bar = remakeStatusBar(frame.get());
    statusBar::forgetCommandPrompt();
    Writes writes;
    constexpr int kStartupOptions = 1719;
    statusBar::showCommandPrompt(kStartupOptions);
    EXPECT_EQ(bar->GetStatusText(0), "Open the Startup Options dialog.");
    // Another writer changes the field: the same command again leaves it.
    bar->SetStatusText("elsewhere", 0);
    statusBar::showCommandPrompt(kStartupOptions);
    EXPECT_EQ(writes.count(0), 1);
    EXPECT_EQ(bar->GetStatusText(0), "elsewhere");

    statusBar::showCommandPrompt(0);
    EXPECT_EQ(bar->GetStatusText(0), "");
    bar->SetStatusText("elsewhere", 0);
    statusBar::showCommandPrompt(0);
    EXPECT_EQ(bar->GetStatusText(0), "") << "prompt 0 twice writes twice";
    EXPECT_EQ(writes.count(0), 3);

    // A command without a prompt clears the field.
    statusBar::showCommandPrompt(kStartupOptions);
    ASSERT_EQ(bar->GetStatusText(0), "Open the Startup Options dialog.");
    std::string none;
    ASSERT_FALSE(loadCommandPrompt(31999, none));
    statusBar::showCommandPrompt(31999);
    EXPECT_EQ(bar->GetStatusText(0), "");
}

TEST(StatusBar, NothingIsWrittenToThePromptWhileTheFrameIsMinimised)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxStatusBar* bar = remakeStatusBar(frame.get());
    statusBar::setPrompt("before");
    {
        MinimisedFrame minimised;
        statusBar::setPrompt("while minimised");
        statusBar::forgetCommandPrompt();
        statusBar::showCommandPrompt(1719);
    }
    EXPECT_EQ(bar->GetStatusText(0), "before");
}

TEST(StatusBar, DistanceAndAngleStandInColumns)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    remakeStatusBar(frame.get());
    const auto angle = [](double degrees) { return formatAngleString(degrees, 0, 0); };
    const auto padded = [](std::string text) {
        const int blanks = static_cast<int>((10.0 - static_cast<double>(text.size())) * 1.5);
        return text + std::string(static_cast<size_t>(std::max(blanks, 0)), ' ');
    };

    // At 0.1 or less: the length and one blank, no angle.
    for (const double length : {0.1, 0.05, 0.0}) {
        statusBar::showDistanceAndAngle(Location2(5, 5), Location2(5 + length, 5));
        EXPECT_EQ(statusBar::getMessage(), formatDisplayLength(length) + " ") << length;
    }
    // A short length: the angle in a column of its own.
    statusBar::showDistanceAndAngle(Location2(0, 0), Location2(0, 12));
    const std::string shortLength = formatDisplayLength(12) + " ";
    ASSERT_LT(shortLength.size(), 10u);
    EXPECT_EQ(statusBar::getMessage(), padded(shortLength) + angle(90.0));
    EXPECT_GT(statusBar::getMessage().size(), shortLength.size() + 1 + angle(90.0).size());
    // Downwards is 270 degrees, not -90.
    statusBar::showDistanceAndAngle(Location2(0, 12), Location2(0, 0));
    EXPECT_EQ(statusBar::getMessage(), padded(shortLength) + angle(270.0));
    // Ten characters or more: the angle follows the one blank directly.
    const double longLength = 123456.789;
    const std::string longText = formatDisplayLength(longLength) + " ";
    ASSERT_GE(longText.size(), 10u);
    statusBar::showDistanceAndAngle(Location2(0, 0), Location2(-longLength, 0));
    EXPECT_EQ(statusBar::getMessage(), longText + angle(180.0));
}

TEST(StatusBar, CoordinatesAreLeftAloneWhileBusyOrSwitchedOff)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    remakeStatusBar(frame.get());
    statusBar::showCoordinates(Location3(12, 24, 0));
    const std::string shown = statusBar::getFieldText(statusBar::kCoordinateField);
    EXPECT_EQ(shown, "X: " + formatDisplayLength(12) + ", Y: " + formatDisplayLength(24) + ", Z: " +
                         formatDisplayLength(0));
    {
        BusyScope busy;
        EXPECT_TRUE(isBusy());
        statusBar::showCoordinates(Location3(1, 2, 3));
        EXPECT_EQ(statusBar::getFieldText(statusBar::kCoordinateField), shown);
    }
    EXPECT_FALSE(isBusy());
    {
        FlagPreferenceGuard off(kPrefShowCoordinates, false);
        statusBar::showCoordinates(Location3(1, 2, 3));
        EXPECT_EQ(statusBar::getFieldText(statusBar::kCoordinateField), shown);
    }
}

TEST(StatusBar, TheFloorOfAPlanViewAndNothingForOtherViews)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    remakeStatusBar(frame.get());
    TovelView view;
    view.setViewType(1);
    for (const int16_t floor : {0, 2}) {
        view.setFloorNumber(floor);
        statusBar::showViewFloor(&view);
        EXPECT_EQ(statusBar::getFieldText(statusBar::kFloorField), "Floor: " + std::to_string(floor));
    }
    view.setFloorNumber(-1);
    statusBar::showViewFloor(&view);
    EXPECT_EQ(statusBar::getFieldText(statusBar::kFloorField), "");
    view.setFloorNumber(1);
    statusBar::showViewFloor(&view);
    view.setViewType(4);
    statusBar::showViewFloor(&view);
    EXPECT_EQ(statusBar::getFieldText(statusBar::kFloorField), "");
    statusBar::showViewFloor(&view);
    statusBar::showViewFloor(nullptr);
    EXPECT_EQ(statusBar::getFieldText(statusBar::kFloorField), "");
}

TEST(StatusBar, AKeptMessageComesBackWhenAnExceptionLeavesTheLongStep)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxStatusBar* bar = remakeStatusBar(frame.get());
    ASSERT_EQ(bar->GetFieldsCount(), 6);
    statusBar::setMessage("Length: 10'");
    statusBar::setPrompt("Draw walls.");
    EXPECT_THROW(
        {
            StatusTextSaver saver;
            statusBar::setMessage("Building roof planes");
            setMainStatusText("Build Roof");
            EXPECT_EQ(bar->GetStatusText(1), "Building roof planes");
            throw std::runtime_error("the step failed");
        },
        std::runtime_error);
    EXPECT_EQ(bar->GetStatusText(1), "Length: 10'");
    EXPECT_EQ(bar->GetStatusText(0), "Draw walls.");
}
