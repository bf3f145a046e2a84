// The start of a file chooser worked out from its initial name and filter,
// and the custom colours the colour chooser keeps for the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"

namespace {

using testing_support::HookGuard;

TEST(ChooserStart, TheNameAndFilterGiveThePatternExtensionAndFilter)
{
    const std::string plans = "Plan Files,*.plan;*.pl0,Layouts,*.layout,Old Layouts,*.LAYOUT;*.lay0";
    const std::string zeroSeparated = std::string("Plans\0*.plan\0Pictures\0*.png;*.JPG\0\0", 35);
    struct Case {
        const char* name;
        const std::string& filter;
        const char* shownName;
        const char* pattern;
        const char* extension;
        int index;
    };
    const std::vector<Case> cases = {
        {".", plans, "*.*", "*.*", "*", 1},
        {"house", plans, "house", "*.plan", "*.plan;*.pl0", 1},
        {"", plans, "", "*.plan", "*.plan;*.pl0", 1},
        {"x.layout", plans, "x.layout", "*.layout", "layout", 2},
        {"x.lay0", plans, "x.lay0", "*.lay0", "lay0", 3},
        {"a.b.PL0", plans, "a.b.PL0", "*.PL0", "PL0", 1},
        {"photo.jpg", zeroSeparated, "photo.jpg", "*.jpg", "jpg", 2},
        {"notes.txt", zeroSeparated, "notes.txt", "*.txt", "txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileChooserStart start = makeFileChooserStart(c.name, c.filter);
        EXPECT_EQ(start.name, c.shownName);
        EXPECT_EQ(start.pattern, c.pattern);
        EXPECT_EQ(start.defaultExtension, c.extension);
        EXPECT_EQ(start.filterIndex, c.index);
    }
}

TEST(ChooserStart, AThirdFilterListingTheExtensionInCapitalsIsChosen)
{
    const FileChooserStart start =
        makeFileChooserStart("x.layout", "Plans,*.plan,Pictures,*.png,Layouts,*.LAYOUT");
    EXPECT_EQ(start.filterIndex, 3);
    EXPECT_EQ(start.defaultExtension, "layout");
}

TEST(FolderChooser, AFolderChoiceKeepsLongPathsAndAsksForAWindowAndTitle)
{
    testing_support::ensureGui();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner");
    const std::string deep = "/home/user/" + std::string(300, 'd') + "/plans";
    std::vector<std::string> started;
    HookGuard hook(setFolderChooserHook, [&](const std::string&, std::string& path) {
        started.push_back(path);
        path += "/chosen";
        return true;
    });
    std::string path = deep;
    wxWindow* const window = frame;
    EXPECT_TRUE(chooseFolder(window, path, "Select Folder"));
    EXPECT_EQ(started, std::vector<std::string>{deep});
    EXPECT_EQ(path, deep + "/chosen");

    testing_support::ReportWatch watch;
    std::string kept = "/kept";
    HookGuard cancel(setFolderChooserHook, [](const std::string&, std::string& chosen) {
        chosen = "/other";
        return false;
    });
    EXPECT_FALSE(chooseFolder(window, kept, ""));
    EXPECT_EQ(kept, "/kept");
    EXPECT_EQ(watch.count("window != NULL && !title.empty()"), 1);
    frame->Destroy();
}

TEST(ColourChooser, TheFirstColourSeedsTheCustomColoursForTheRun)
{
    std::vector<rgbColor> offered;
    HookGuard hook(setColourChooserHook, [&](rgbColor& colour, CustomColours& custom) {
        offered.push_back(custom[0]);
        colour = rgbColor(1, 2, 3);
        custom[5] = rgbColor(9, 9, 9);
        return true;
    });
    rgbColor red(255, 0, 0);
    ASSERT_TRUE(chooseColor(nullptr, red, nullptr, false));
    EXPECT_EQ(red, rgbColor(1, 2, 3));
    rgbColor blue(0, 0, 255);
    ASSERT_TRUE(chooseColor(nullptr, blue, nullptr, false));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], rgbColor(255, 0, 0));
    EXPECT_EQ(offered[1], rgbColor(255, 0, 0));

    const CustomColours& kept = programCustomColours(rgbColor(0, 0, 0));
    EXPECT_EQ(kept[0], rgbColor(255, 0, 0));
    EXPECT_EQ(kept[5], rgbColor(9, 9, 9));
    EXPECT_EQ(kept[1], rgbColor(248, 248, 248));
    EXPECT_EQ(kept[2], rgbColor(241, 241, 241));
    EXPECT_EQ(kept[15], rgbColor(150, 150, 150));

    // A caller's own colours are used instead, and a cancel changes nothing.
    CustomColours own{};
    HookGuard cancel(setColourChooserHook, [&](rgbColor& colour, CustomColours& custom) {
        custom[0] = rgbColor(7, 7, 7);
        colour = rgbColor(7, 7, 7);
        return false;
    });
    rgbColor green(0, 255, 0);
    EXPECT_FALSE(chooseColor(nullptr, green, &own, false));
    EXPECT_EQ(green, rgbColor(0, 255, 0));
    EXPECT_EQ(own[0], rgbColor());
}

TEST(FilesChooser, SeveralChosenFilesComeWholeAndTheFirstOnesFolderIsKept)
{
    constexpr int kFolderPreference = 102;
    const std::string before = getPrefMgr().getText(kFolderPreference);
    const std::string deep = "/plans/" + std::string(280, 'p') + "/";
    const std::vector<std::string> answer = {deep + "one.plan", "/elsewhere/two.plan", deep + "three.plan"};
    std::vector<FileChoice> asked;
    std::vector<std::string> paths = {"/left/over"};
    {
        HookGuard hook(setFilesChooserHook, [&](const FileChoice& choice, std::vector<std::string>& chosen) {
            asked.push_back(choice);
            chosen = answer;
            return true;
        });
        EXPECT_TRUE(chooseFiles(nullptr, paths, "/start", kFolderPreference, "Import", "Plans,*.plan;*.pl0"));
    }
    EXPECT_EQ(paths, answer);
    EXPECT_EQ(getPrefMgr().getText(kFolderPreference), deep);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, kChooseFileOpen);
    EXPECT_EQ(asked[0].folder, "/start");
    EXPECT_EQ(asked[0].title, "Import");

    // A cancel, or an answer without files, chooses nothing and keeps the folder.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        getPrefMgr().setText(kFolderPreference, "/kept/");
        HookGuard hook(setFilesChooserHook, [&](const FileChoice&, std::vector<std::string>& chosen) {
            if (!answered) {
                chosen = {"/not/taken.plan"};
            }
            return answered;
        });
        paths = {"/left/over"};
        EXPECT_FALSE(chooseFiles(nullptr, paths, "/start", kFolderPreference, "Import", "Plans,*.plan"));
        EXPECT_TRUE(paths.empty());
        EXPECT_EQ(getPrefMgr().getText(kFolderPreference), "/kept/");
    }

    // Without an answer of its own the single chooser's answers, with one file.
    std::vector<bool> several;
    HookGuard single(setFileChooserHook, [&](const FileChoice& choice, std::string& chosen) {
        several.push_back(choice.several);
        chosen = "/one/only.plan";
        return true;
    });
    EXPECT_TRUE(chooseFiles(nullptr, paths, "/start", -1, "Import", "Plans,*.plan"));
    EXPECT_EQ(paths, std::vector<std::string>{"/one/only.plan"});
    EXPECT_EQ(several, std::vector<bool>{true});
    getPrefMgr().setText(kFolderPreference, before);
}

TEST(FilesChooser, TheUserPicksEveryFileOfTheStartFolderOnScreen)
{
    testing_support::ensureGui();
    // Without a window manager the keys go to the window under the pointer:
    // the pointer in the middle of the screen, where the system dialog opens.
    wxUIActionSimulator().MouseMove(wxGetDisplaySize().GetWidth() / 2, wxGetDisplaySize().GetHeight() / 2);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("olvaro-files-" + std::to_string(wxGetProcessId()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.plan", "b.plan", "c.plan"}) {
        std::ofstream(folder / name) << "plan";
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(300, 200));
    frame->Show();
    testing_support::pumpEventsUntil([&] { return frame->IsShownOnScreen(); }, 2000);
    // Once the system dialog is up, the user selects every file and opens them.
    wxTimer user;
    int step = 0;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator keys;
        if (step == 0) {
            keys.Char('a', wxMOD_CONTROL);
        } else if (step == 1) {
            keys.Char(WXK_RETURN);
        } else {
            // A dialog still open is closed, and the test fails instead of waiting.
            keys.Char(WXK_ESCAPE);
        }
        ++step;
        user.StartOnce(step == 1 ? 400 : 1500);
    });
    user.StartOnce(1500);
    std::vector<std::string> paths;
    const bool chosen = chooseFiles(frame, paths, folder.string(), -1, "Open Plans", "Plans,*.plan");
    user.Stop();
    frame->Destroy();
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(chosen);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{(folder / "a.plan").string(), (folder / "b.plan").string(),
                                               (folder / "c.plan").string()}));
}

} // namespace
