#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/format.hpp>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "shell/PrefMgr.h"
#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/Timers.h"
#include "host/DebugOutput.h"
#include "shell/StringTable.h"

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Keeps the debugger output of a timer report instead of writing it out.
class CapturingDebugTimer : public DebugTimer {
public:
    using DebugTimer::DebugTimer;
    void output(const std::string& text) override { captured += text; }
    std::string captured;
};

using testing_support::FlagPreferenceGuard;

} // namespace

TEST(Timers, CounterConstantsAreTheSteadyClocksNanosecondsAndASmallOverhead)
{
    initCounterConstants();
    EXPECT_EQ(gCounterFrequency, 1e9);
    EXPECT_GE(gCounterOverhead, 0.0);
    EXPECT_LT(gCounterOverhead, 1e-3);
}

TEST(Timers, ElapsedTimeIsNearZeroAtOnceAndFollowsTheClockAfterwards)
{
    SimpleTimer timer("t");
    const double atOnce = timer.getElapsedSeconds();
    EXPECT_GT(atOnce, -1e-3);
    EXPECT_LT(atOnce, 0.05);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(timer.getElapsedSeconds(), 0.050 - gCounterOverhead);

    timer.reset();
    EXPECT_LT(timer.getElapsedSeconds(), 0.040);
}

TEST(Timers, LoggingTimerStartsWithTheCreationCheckpointAndMarksInOrder)
{
    CapturingDebugTimer timer("Rebuild");
    timer.mark("walls");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    timer.mark("roofs");

    const auto& checkpoints = timer.getCheckpoints();
    ASSERT_EQ(checkpoints.size(), 3u);
    EXPECT_EQ(checkpoints[0].label, "Timer Creation");
    EXPECT_EQ(checkpoints[1].label, "walls");
    EXPECT_EQ(checkpoints[2].label, "roofs");
    EXPECT_LE(checkpoints[0].seconds, checkpoints[1].seconds);
    EXPECT_GE(checkpoints[2].seconds - checkpoints[1].seconds, 0.002);
    // A plain logging timer writes nothing by itself.
    EXPECT_EQ(timer.captured, "");
}

TEST(Timers, SelfLoggingDebugTimerWritesItsReportToTheDebuggerWhenDestroyed)
{
    testing::internal::CaptureStderr();
    {
        SelfLoggingDebugTimer timer("Rebuild");
        timer.mark("Walls built");
    }
    const std::string report = testing::internal::GetCapturedStderr();

    const std::vector<std::string> lines = splitLines(report);
    ASSERT_EQ(lines.size(), 5u) << report;
    EXPECT_EQ(lines[0], "Rebuild");
    EXPECT_EQ(lines[1], "=======");
    // The label text, dots up to column 60, a space and four decimals.
    const std::regex step1("From Timer Creation to Walls built \\.+ \\d+\\.\\d{4}");
    const std::regex step2("From Walls built to Timer Output \\.+ \\d+\\.\\d{4}");
    const std::regex total("Total time \\.+ \\d+\\.\\d{4}");
    EXPECT_TRUE(std::regex_match(lines[2], step1)) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], step2)) << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], total)) << lines[4];
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find(' ', lines[i].find("..")), 60u) << lines[i];
    }
    EXPECT_EQ(report.back(), '\n');
}

TEST(Timers, SelfLoggingDebugTimerWithoutNameWritesOnlyTheTimes)
{
    testing::internal::CaptureStderr();
    {
        SelfLoggingDebugTimer timer("");
    }
    const std::vector<std::string> lines = splitLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("From Timer Creation to Timer Output ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Total time ", 0), 0u) << lines[1];
}

TEST(Timers, SelfLoggingDebugTimerLinesAreTheStringTableFormatsWhateverTheLabels)
{
    // Labels short and long (past the dots' column), empty, and holding what
    // looks like a directive; each line must be the table's format filled
    // with the labels and the time it shows.
    const std::vector<std::string> labels = {
        "", "x", std::string(40, 'b'), std::string(54, 'c'), std::string(70, 'd'), "50% of %1% %|60T.| %2$.4f"};
    std::vector<std::string> pieces;
    {
        testing_support::HookGuard<host::DebugOutputSink> sink{
            host::setDebugOutputSink, [&pieces](const std::string& text) { pieces.push_back(text); }};
        SelfLoggingDebugTimer timer("A name");
        for (const std::string& label : labels) {
            timer.mark(label);
        }
    }
    // The name, its underline, a line for each step (one more than the
    // labels: the last runs to "Timer Output") and the total, each a piece.
    ASSERT_EQ(pieces.size(), labels.size() + 4);
    EXPECT_EQ(pieces[0], "A name\n");
    EXPECT_EQ(pieces[1], "======\n");
    std::vector<std::string> from = {loadResourceString(8922)};
    from.insert(from.end(), labels.begin(), labels.end());
    std::vector<std::string> to = labels;
    to.push_back(loadResourceString(8923));
    const auto shownTime = [](const std::string& line) {
        const size_t space = line.rfind(' ');
        return space == std::string::npos ? -1.0 : std::stod(line.substr(space + 1));
    };
    for (size_t step = 0; step < from.size(); ++step) {
        const std::string& line = pieces[step + 2];
        SCOPED_TRACE(line);
        const double seconds = shownTime(line);
        EXPECT_GE(seconds, 0.0);
        EXPECT_EQ(line, boost::str(boost::format(loadResourceString(8924)) % from[step] % to[step] % seconds));
    }
    const std::string& total = pieces.back();
    EXPECT_EQ(total, boost::str(boost::format(loadResourceString(8926)) % shownTime(total)));
}

TEST(Timers, ShowDrawTimeWritesTheRoundedTimeIntoTheStatusBarOnlyWhenTheFlagIsOn)
{
    testing_support::ensureGui();
    auto* frame = createMainFrame("Olvaro 9.0");
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);

    struct Case {
        bool on;
        int labelId;
        const char* expected; // a pattern; empty: the status text is left alone
    };
    const Case cases[] = {
        {true, -1, "Time: \\d+(\\.\\d{1,2})? secs"},
        {true, 8922, "Timer Creation\\d+(\\.\\d{1,2})? secs"},
        {false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelId);
        bar->SetStatusText("untouched");
        {
            FlagPreferenceGuard flag(kPrefShowDrawTime, c.on);
            showDrawTime timer(c.labelId);
        }
        const std::string shown = bar->GetStatusText().utf8_string();
        if (*c.expected == '\0') {
            EXPECT_EQ(shown, "untouched");
        } else {
            EXPECT_TRUE(std::regex_match(shown, std::regex(c.expected))) << shown;
        }
    }

    frame->Destroy();
    EXPECT_TRUE(testing_support::pumpEventsUntil([] { return gFrameWindow == nullptr; }));

    // Without a main frame the readout goes nowhere.
    FlagPreferenceGuard flag(kPrefShowDrawTime, true);
    showDrawTime timer(-1);
}
