// The program's command line: an optional file and three switches.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cmdline.h>

#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "shell/PrefMgr.h"

namespace {

// The defaults are what a refused parse reports, so a true quitAtStart shows that the words got
// through the parser.
struct Parsed {
    bool accepted = false;
    std::string file;
    bool multi = false;
    bool quitAtStart = false;
};

Parsed parse(std::vector<std::string> words)
{
    // A second application object makes itself the toolkit's instance: the
    // running one is put back when the guard ends.
    testing_support::AppInstanceGuard instance;
    // The parser takes the first entry as the program's name and reads arguments from the second
    // on. The insert may move the strings, so it comes before their addresses are taken.
    words.insert(words.begin(), "olvaro");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // Declared after the guard, so it is destroyed before the guard ends.
    applicationManager app;
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    app.OnInitCmdLine(parser);
    Parsed parsed;
    // Parse gives 0 for success, -1 for a help request and a positive number for a syntax error;
    // false keeps it from showing the usage text.
    if (parser.Parse(false) != 0) {
        return parsed;
    }
    // A false result does not end the function: for --reg the quit flag is still read below.
    parsed.accepted = app.OnCmdLineParsed(parser);
    // Must run before the file is read, since the expected paths are the unquoted, absolute ones.
    app.cleanCommandLineFile();
    parsed.file = app.getCommandLineFile().str();
    parsed.multi = app.wasMultipleLaunchAsked();
    parsed.quitAtStart = app.isQuitAtStart();
    return parsed;
}

} // namespace

TEST(CommandLine, FileAndSwitches)
{
    testing_support::ensureGui();
    struct Case {
        std::vector<std::string> words;
        bool accepted;
        const char* file;
        bool multi;
        bool quitAtStart;
    };
    const Case cases[] = {
        {{}, true, "", false, false},
        {{"/plans/House.plan"}, true, "/plans/House.plan", false, false},
        {{"--multi", "\"/plans/My House.plan\""}, true, "/plans/My House.plan", true, false},
        {{"--reg"}, false, "", false, true},
        {{"--register_file_extensions"}, false, "", false, true},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        const std::string label = c.words.empty() ? "(none)" : c.words.front();
        EXPECT_EQ(parsed.accepted, c.accepted) << label;
        EXPECT_EQ(parsed.file, c.file) << label;
        EXPECT_EQ(parsed.multi, c.multi) << label;
        EXPECT_EQ(parsed.quitAtStart, c.quitAtStart) << label;
    }
    EXPECT_EQ(gApp, nullptr);
}

TEST(CommandLine, MultiOrTheAllowMultipleLaunchPreferenceSkipsTheHandOver)
{
    testing_support::ensureGui();
    testing_support::AppInstanceGuard instance;
    {
        testing_support::FlagPreferenceGuard allow(kPrefAllowMultipleLaunch, false);
        // The same object answers both questions, so the preference has to be read at each call
        // and not kept from construction.
        applicationManager app;
        EXPECT_FALSE(app.skipsHandOver());
        testing_support::FlagPreferenceGuard allowed(kPrefAllowMultipleLaunch, true);
        EXPECT_TRUE(app.skipsHandOver());
    }
    // With the preference off, only the switch can make the last check true.
    testing_support::FlagPreferenceGuard allow(kPrefAllowMultipleLaunch, false);
    std::vector<std::string> words{"olvaro", "--multi"};
    std::vector<char*> argv{words[0].data(), words[1].data()};
    applicationManager app;
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    app.OnInitCmdLine(parser);
    ASSERT_EQ(parser.Parse(false), 0);
    EXPECT_TRUE(app.OnCmdLineParsed(parser));
    EXPECT_TRUE(app.skipsHandOver());
}

TEST(CommandLine, TheFileLosesOneQuoteEachSideAndBecomesAbsolute)
{
    testing_support::ensureGui();
    const std::string here = std::filesystem::current_path().string();
    // In the third case one quote goes from each side of ""/plans/c.plan"". What is left still
    // begins with a quote and not a slash, so it counts as relative and is joined to the current
    // folder.
    const std::pair<std::string, std::string> cases[] = {
        {"\"/plans/a.plan", "/plans/a.plan"},
        {"/plans/b.plan\"", "/plans/b.plan"},
        {"\"\"/plans/c.plan\"\"", here + "/\"/plans/c.plan\""},
        {"plans/../d.plan", here + "/d.plan"},
        {"/plans/./x/../e.plan", "/plans/e.plan"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(parse({given}).file, expected) << given;
    }
}
