// The start of a file chooser worked out from its initial name and filter,
// and the custom colours the colour chooser keeps for the whole run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "foundation/rgbColor.h"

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

} // namespace
