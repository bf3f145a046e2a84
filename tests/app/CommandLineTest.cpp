// The program's command line: an optional file and three switches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cmdline.h>

#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/TestSupport.h"

namespace {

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
    words.insert(words.begin(), "olvaro");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    applicationManager app;
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    app.OnInitCmdLine(parser);
    Parsed parsed;
    if (parser.Parse(false) != 0) {
        return parsed;
    }
    parsed.accepted = app.OnCmdLineParsed(parser);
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
