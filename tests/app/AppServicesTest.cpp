// Texts, filters, labels, prompts, standard colours and the driver check.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "shell/AppServices.h"
#include "shell/CommandLabel.h"
#include "shell/StringTable.h"
#include "app/applicationManager.h"
#include "common/ReportWatch.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"

// The expected text is put together one character at a time at the nulls, because a literal handed
// to std::string ends at its first null and would lose the pattern after it. The comparison takes
// in the length as well, so a filter that ends in one null instead of two fails.
TEST(AppServices, PlanFileFilterHasItsTwoPartsAndTwoEndMarks)
{
    const std::string expected = std::string("Plan Files (*.plan;*.pl1)") + '\0' + "*.plan;*.pl1" + '\0' + '\0';
    EXPECT_EQ(getFileFilter(2390, 1), expected);
}

// The flag decides what becomes of the shortcut behind the tab: false keeps it in square brackets,
// true drops it. The ampersand and the three dots go in both cases, and a label without a tab gets
// no brackets.
TEST(AppServices, CommandLabelsReadAsText)
{
    EXPECT_EQ(cleanCommandLabel("&Open...\tCtrl+O", false), "Open [Ctrl+O]");
    EXPECT_EQ(cleanCommandLabel("&Open...\tCtrl+O", true), "Open");
    EXPECT_EQ(cleanCommandLabel("Save &As...", false), "Save As");
}

// The ids 23550 and 23501 lie well apart and still yield one text.
TEST(AppServices, CommandPromptsOfRangesShareOneString)
{
    std::string prompt = "old";
    EXPECT_TRUE(loadCommandPrompt(23550, prompt));
    EXPECT_EQ(prompt, "Open this plan file.");
    EXPECT_TRUE(loadCommandPrompt(23501, prompt));
    EXPECT_EQ(prompt, "Open this plan file.");
    // The string still holds the prompt found for 23501, so an empty result shows that a failed
    // look-up clears its output instead of leaving the old text.
    EXPECT_FALSE(loadCommandPrompt(0, prompt));
    EXPECT_EQ(prompt, "");
    EXPECT_FALSE(loadCommandPrompt(40000, prompt));
    EXPECT_EQ(prompt, "");
}

TEST(AppServices, StandardColoursClampAndReportBadIndexes)
{
    struct Case {
        int index;
        bool report;
        rgbColor colour;
        int reports;
    };
    // An index below the range gives white and one above it the colour that 16 and 99 share. With
    // the flag off the same clamping happens without a report, as -3 shows in both forms; 5 and 12
    // are in range and report nothing even with the flag on.
    const Case cases[] = {
        {16, true, {128, 0, 128}, 1}, {-3, true, {255, 255, 255}, 1}, {-3, false, {255, 255, 255}, 0},
        {5, true, {128, 0, 0}, 0},    {12, true, {0, 0, 255}, 0},     {99, false, {128, 0, 128}, 0},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        const rgbDefaultColor colour = getStandardColor(c.index, c.report);
        // The colour is compared through its rgbColor part; that it is marked as a default colour
        // is checked apart from it.
        EXPECT_EQ(static_cast<const rgbColor&>(colour), c.colour) << c.index;
        EXPECT_TRUE(colour.isDefault());
        EXPECT_EQ(watch.count("An invalid colour number"), c.reports) << c.index;
    }
}

TEST(AppServices, NamesAndVersions)
{
    EXPECT_EQ(makeAppName(false), "Olvaro");
    EXPECT_EQ(makeAppName(true), "Olvaro 9.0");
    EXPECT_EQ(getMainWindowTitle(), "Olvaro 9.0");
    EXPECT_EQ(getFullVersion(), "9.6.1.1");
    EXPECT_EQ(getBuildText(), "Build: 9.6.1.1");
    EXPECT_THROW(loadResourceStringOrThrow(1), std::runtime_error);
    // The item keeps the blank that follows the comma in the list: items are split at the
    // separator but not trimmed.
    EXPECT_EQ(getStringListItem(2760, 2, ','), " Mini-Client Driver");
}

TEST(AppServices, DriverCheckNamesTheBasicDriverBeforeTheVersion)
{
    struct Case {
        const char* vendor;
        const char* version;
        int basicDriver;
        int oldVersion;
    };
    // The vendor is looked at first: the first row has an old version too, yet yields one message.
    // The limit lies between 1.1 and 1.2, an empty version is not called old, and "microsoft" in
    // small letters does not count as the basic driver, so its 0.9 is judged by version.
    const Case cases[] = {
        {"Microsoft Corporation", "1.1.0", 1, 0}, {"Mesa", "1.1.0", 0, 1}, {"Mesa", "1.2.0", 0, 0},
        {"Mesa", "2.0", 0, 0},                    {"Mesa", "", 0, 0},      {"", "1.1", 0, 1},
        {"microsoft", "0.9", 0, 1},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        checkOpenGLDriverTexts(c.vendor, c.version);
        EXPECT_EQ(watch.count("basic graphics driver"), c.basicDriver) << c.vendor << " " << c.version;
        EXPECT_EQ(watch.count("very old version of OpenGL"), c.oldVersion) << c.vendor << " " << c.version;
    }
}

TEST(AppServices, TraceOutputGoesIntoTheLogOnceAndNotToTheTerminal)
{
    const std::string path = getMessageLog().getPath();
    ASSERT_FALSE(path.empty());
    // The log lives as long as the process: only what this test wrote counts.
    std::error_code noLogYet;
    // On failure file_size returns a huge value and sets the error code, so the size is used in
    // the next line after that code has been looked at.
    const std::uintmax_t sizeAtStart = std::filesystem::file_size(path, noLogYet);
    const std::streamoff start = noLogYet ? 0 : static_cast<std::streamoff>(sizeAtStart);
    const auto logText = [&path, start] {
        std::ifstream in(path, std::ios::binary);
        in.seekg(start);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Counts matches that do not overlap, since the search goes on behind the match just found.
    // The part must not be empty: the position would then stay where it is and the loop would not
    // end.
    const auto occurrences = [](const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    };
    // The sink in place is kept and put back once the trace lines are written, so that later tests
    // find the output as it was.
    host::DebugOutputSink previous = host::setDebugOutputSink({});
    sendTraceOutputToLog();
    testing::internal::CaptureStderr();
    // A timing line and an address without a line break of their own.
    host::outputDebugString("TraceTimingLine 0.000 s\n");
    host::outputDebugString("http://trace.example/cgi-bin/updates?");
    host::outputDebugString("TraceAfterTheAddress\n");
    // A message writes itself into the log: its copy for the debugger is not
    // a second entry.
    getMessagingSystem().report("Trace.cpp", 1, kWarning, 272030116, nullptr, {}, {"/trace/only-once.plan"});
    // The capture ends before the first check, so that failure texts written to the terminal are
    // not swallowed with it.
    const std::string terminal = testing::internal::GetCapturedStderr();
    host::setDebugOutputSink(std::move(previous));

    const std::string logged = logText();
    EXPECT_EQ(occurrences(logged, "TraceTimingLine 0.000 s\n"), 1);
    // The address was sent without a line break and another trace followed it; finding it with a
    // break behind it shows that the log closed the line itself.
    EXPECT_EQ(occurrences(logged, "http://trace.example/cgi-bin/updates?\n"), 1) << "the address has no line of its own";
    EXPECT_EQ(occurrences(logged, "only-once.plan"), 1) << "a message is in the log twice";
    EXPECT_EQ(terminal.find("TraceTimingLine"), std::string::npos) << "the trace went to the terminal";
    EXPECT_EQ(terminal.find("trace.example"), std::string::npos);
}
