// The start of a file chooser worked out from its initial name and filter,
// the record-file and preview choosers, and the custom colours the colour
// chooser keeps for the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "document/pictIO.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"

namespace {

using testing_support::HookGuard;

// Runs makeFileChooserStart over a table of initial names against two filters. The rows pin down
// that the extension is what follows the last dot, that it is matched to the filters without
// regard to case but handed back as typed, and that filter indexes count from 1.
TEST(ChooserStart, TheNameAndFilterGiveThePatternExtensionAndFilter)
{
    // The second and third filters both cover .layout, differing in case. "x.layout" must give
    // index 2, so the first match wins, while "x.lay0" is listed just in the third and gives 3.
    const std::string plans = "Plan Files,*.plan;*.pl0,Layouts,*.layout,Old Layouts,*.LAYOUT;*.lay0";
    // The length is passed because a string built from a plain literal would end at the first zero
    // and hold just "Plans". The 35 characters are 5+1, 6+1, 8+1 and 11 for the texts and their
    // separators, then the two closing zeros.
    const std::string zeroSeparated = std::string("Plans\0*.plan\0Pictures\0*.png;*.JPG\0\0", 35);
    struct Case {
        const char* name;
        // A reference, so the two filter strings above must outlive the table of cases.
        const std::string& filter;
        const char* shownName;
        const char* pattern;
        const char* extension;
        int index;
    };
    // Without an extension, as in "house" or the empty name, the first filter's first pattern is
    // shown, but its whole list "*.plan;*.pl0" becomes the default extension. An extension that no
    // filter lists, as in "notes.txt", keeps its own pattern "*.txt" and falls back to filter 1.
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

// Here .layout occurs in capitals alone, in the last of three filters. The index must be 3, and
// the default extension must come from the name, in lower case, and not from the filter.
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
    // More than 300 characters, so a path cut to a short fixed length on its way to the hook or
    // back would fail the comparisons below.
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
    // This answer writes a path and then cancels. The caller's variable must still read "/kept"
    // afterwards, so what a cancelled chooser wrote may not reach it.
    HookGuard cancel(setFolderChooserHook, [](const std::string&, std::string& chosen) {
        chosen = "/other";
        return false;
    });
    // The empty title breaks the chooser's precondition, which is reported under the text of the
    // failed condition. The earlier call passed both a window and a title and ran before the watch
    // began.
    EXPECT_FALSE(chooseFolder(window, kept, ""));
    EXPECT_EQ(kept, "/kept");
    EXPECT_EQ(watch.count("window != NULL && !title.empty()"), 1);
    frame->Destroy();
}

TEST(ColourChooser, TheFirstColourSeedsTheCustomColoursForTheRun)
{
    // Other tests of this process may have chosen colours already: start
    // from a run that has kept none, and leave none kept for the next.
    forgetProgramCustomColours();
    // A destructor does the clearing so that it also runs when an ASSERT leaves the test early.
    // Being declared before the hooks, it runs after their guards are gone.
    struct ForgetKeptColours {
        ~ForgetKeptColours() { forgetProgramCustomColours(); }
    } forgetAfterwards;
    // Collects the first custom colour as the hook sees it on each call, before the hook changes
    // anything.
    std::vector<rgbColor> offered;
    HookGuard hook(setColourChooserHook, [&](rgbColor& colour, CustomColours& custom) {
        offered.push_back(custom[0]);
        colour = rgbColor(1, 2, 3);
        custom[5] = rgbColor(9, 9, 9);
        return true;
    });
    // The hook turns this variable into (1, 2, 3), yet slot 0 stays pure red: the seed is taken
    // from the colour passed in, not from the one chosen.
    rgbColor red(255, 0, 0);
    ASSERT_TRUE(chooseColor(nullptr, red, nullptr, false));
    EXPECT_EQ(red, rgbColor(1, 2, 3));
    // The second call starts from blue but is still offered red in slot 0, because the custom
    // colours are seeded once and then kept.
    rgbColor blue(0, 0, 255);
    ASSERT_TRUE(chooseColor(nullptr, blue, nullptr, false));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], rgbColor(255, 0, 0));
    EXPECT_EQ(offered[1], rgbColor(255, 0, 0));

    // Black is passed as a seed to show that it is ignored once colours are kept. Slot 5 holds
    // what the hook stored there during the calls above.
    const CustomColours& kept = programCustomColours(rgbColor(0, 0, 0));
    EXPECT_EQ(kept[0], rgbColor(255, 0, 0));
    EXPECT_EQ(kept[5], rgbColor(9, 9, 9));
    // Slots after the first start as greys falling by 7 per slot from 255: slot 1 is 255 - 7 =
    // 248, slot 2 is 255 - 14 = 241 and slot 15 is 255 - 105 = 150.
    EXPECT_EQ(kept[1], rgbColor(248, 248, 248));
    EXPECT_EQ(kept[2], rgbColor(241, 241, 241));
    EXPECT_EQ(kept[15], rgbColor(150, 150, 150));

    // A caller's own colours are used instead, and a cancel changes nothing.
    CustomColours own{};
    // Changes both the colour and the caller's custom colours before cancelling, so the checks
    // below show that neither change comes through.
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

// Drives chooseFiles through its hook: a successful answer replaces the caller's list, and the
// folder of the first file goes to the given preference. Cancelled and empty answers follow, then
// the fallback to the single-file hook.
TEST(FilesChooser, SeveralChosenFilesComeWholeAndTheFirstOnesFolderIsKept)
{
    constexpr int kFolderPreference = 102;
    const std::string before = getPrefMgr().getText(kFolderPreference);
    const std::string deep = "/plans/" + std::string(280, 'p') + "/";
    // The second file lies in another folder, so the preference check below can tell the first
    // file's folder from that of a later one.
    const std::vector<std::string> answer = {deep + "one.plan", "/elsewhere/two.plan", deep + "three.plan"};
    std::vector<FileChoice> asked;
    // Filled beforehand to show that old entries are replaced by the answer, not added to.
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
        // With answered false, files are written but the dialog is cancelled. With answered true,
        // the list is left untouched, so the call can fail as expected only if the hook is handed
        // an empty list and not the caller's "/left/over".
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
    // The guards of the several-files hook have ended with their blocks, so the call below falls
    // through to this one. Comparing with a list of one true also proves that the hook was asked
    // exactly once.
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

// The user at a system dialog, which runs its own event loop: each step
// runs its delay after the one before (the first once the dialog is up).
// After the last a dialog still open is closed, so that the test fails
// instead of waiting.
class DialogUser {
public:
    // The delay is in milliseconds and counts from the end of the step before, or from
    // construction for the first step.
    struct Step {
        int delay;
        std::function<void(wxUIActionSimulator&)> act;
    };
    // Starts the clock at once, so build it right before the blocking chooser call. With delays of
    // 1500 and 400 the steps run at about 1500 and 1900 ms, and Escape follows at about 3400 ms
    // and every 1500 ms from then on until stop is called.
    explicit DialogUser(std::vector<Step> steps) : mSteps(std::move(steps))
    {
        // A wxTimer without an owner sends its events to itself, hence the binding on the timer.
        // The handler captures this, so the object must stay where it was built while the timer
        // runs.
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator keys;
            if (mNext < mSteps.size()) {
                mSteps[mNext].act(keys);
            } else {
                keys.Char(WXK_ESCAPE);
            }
            // Advanced before the next delay is read, so that the delay belongs to the coming
            // step. It goes on counting past the end of the list, which is why the index is
            // compared with the size before each use.
            ++mNext;
            mTimer.StartOnce(mNext < mSteps.size() ? mSteps[mNext].delay : 1500);
        });
        mTimer.StartOnce(mSteps.empty() ? 1500 : mSteps.front().delay);
    }
    // Call this as soon as the chooser returns. Otherwise a later Escape would go to whatever
    // window has the keyboard by then.
    void stop() { mTimer.Stop(); }

private:
    // Declared before the timer and therefore destroyed after it, so the steps are still there as
    // long as the timer can fire.
    std::vector<Step> mSteps;
    size_t mNext = 0;
    wxTimer mTimer;
};

TEST(FilesChooser, TheUserPicksEveryFileOfTheStartFolderOnScreen)
{
    testing_support::ensureGui();
    // Without a window manager the keys go to the window under the pointer:
    // the pointer in the middle of the screen, where the system dialog opens.
    wxUIActionSimulator().MouseMove(wxGetDisplaySize().GetWidth() / 2, wxGetDisplaySize().GetHeight() / 2);
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("olvaro-files-" + std::to_string(wxGetProcessId()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.plan", "b.plan", "c.plan"}) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the dialog lists it.
        std::ofstream(folder / name) << "plan";
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(300, 200));
    frame->Show();
    testing_support::pumpEventsUntil([&] { return frame->IsShownOnScreen(); }, 2000);
    // Once the system dialog is up, the user selects every file and opens them.
    DialogUser user({{1500, [](wxUIActionSimulator& keys) { keys.Char('a', wxMOD_CONTROL); }},
                     {400, [](wxUIActionSimulator& keys) { keys.Char(WXK_RETURN); }}});
    std::vector<std::string> paths;
    // Blocks in the dialog's own event loop, where the timer of the simulated user fires.
    const bool chosen = chooseFiles(frame, paths, folder.string(), -1, "Open Plans", "Plans,*.plan");
    user.stop();
    frame->Destroy();
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(chosen);
    // The order in which the dialog returns a multiple selection is not part of the test, so the
    // paths are sorted before the comparison.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{(folder / "a.plan").string(), (folder / "b.plan").string(),
                                               (folder / "c.plan").string()}));
}

// --- Record files -----------------------------------------------------------------

std::string readAll(const std::filesystem::path& path)
{
    // The marker keeps a missing file apart from an empty one. The table below needs both:
    // "create" leaves an empty file, while most rows expect no backup at all.
    return std::filesystem::exists(path) ? testing_support::readFile(path) : std::string("<none>");
}

TEST(RecordFileChooser, TheActionDecidesTheDialogAndHowTheChosenFileIsOpened)
{
    constexpr int kFolderPreference = 105;
    testing_support::PreferencesGuard preferences;
    const auto folder = testing_support::makeTempFolder("recordchooser");
    const auto original = folder / "prices.txt";
    const auto other = folder / "other.txt";
    struct Case {
        const char* what;
        // The action passed to chooseRecordFile. It settles whether the open or the save dialog is
        // shown and whether the file is open on return.
        int16_t action;
        // The user's answer: the file chosen, none for Cancel.
        const std::filesystem::path* chosen;
        int expectedMode;
        bool expectedResult;
        bool open;
        // What the original and the chosen file hold afterwards, and the
        // backup of the chosen one.
        const char* originalAfter;
        const char* chosenAfter;
        const char* backupAfter;
    };
    // Action 4 empties the chosen file and moves its old content to the backup: choosing other.txt
    // leaves "" there and "other" in its backup. With the name-only action the save dialog is
    // shown too, but the file is neither opened nor changed.
    const std::vector<Case> cases = {
        {"read", kRecordFileRead, &original, kChooseFileOpen, true, true, "old", "old", "<none>"},
        {"read and write", kRecordFileReadWrite, &other, kChooseFileOpen, true, true, "old", "other", "<none>"},
        {"create", 4, &other, kChooseFileSave, true, true, "old", "", "other"},
        {"create over itself", 4, &original, kChooseFileSave, true, true, "", "", "old"},
        {"name only", kRecordFileNameOnly, &other, kChooseFileSave, true, false, "old", "other", "<none>"},
        {"cancel", 4, nullptr, kChooseFileSave, false, false, "old", "other", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share these files, so contents and backups are reset each time. Without that,
        // the backup made by "create" would still be there when "name only" expects none.
        testing_support::writeFile(original, "old");
        testing_support::writeFile(other, "other");
        std::filesystem::remove(pictIO::backupName(other.string()));
        std::filesystem::remove(pictIO::backupName(original.string()));
        getPrefMgr().setText(kFolderPreference, "/kept/");
        std::vector<FileChoice> asked;
        HookGuard hook(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
            asked.push_back(choice);
            if (c.chosen == nullptr) {
                return false;
            }
            path = c.chosen->string();
            return true;
        });
        pictIO file;
        // The path already set supplies the dialog's initial name and folder. The checks below
        // expect this folder although the folder argument is empty and the preference holds
        // "/kept/".
        file.setPath(original.string());
        testing_support::ReportWatch watch;
        EXPECT_EQ(chooseRecordFile(nullptr, file, "Text,*.txt", "", kFolderPreference, "Export", c.action, 0),
                  c.expectedResult);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].mode, c.expectedMode);
        EXPECT_EQ(asked[0].name, "prices.txt");
        EXPECT_EQ(asked[0].folder, folder.string() + "/");
        EXPECT_EQ(asked[0].title, "Export");
        EXPECT_EQ(file.isOpen(), c.open);
        // A cancel must leave the file object on its original path.
        const std::filesystem::path expectedPath = c.chosen != nullptr ? *c.chosen : original;
        EXPECT_EQ(file.getPath(), expectedPath.string());
        EXPECT_EQ(getPrefMgr().getText(kFolderPreference), c.chosen != nullptr ? folder.string() + "/" : "/kept/");
        // Some rows leave the file open up to here. It is closed before the contents are read back
        // from disk.
        file.close();
        EXPECT_EQ(readAll(original), c.originalAfter);
        // When the original itself was chosen, the check above has already covered its content.
        // The comparison is between pointers into this test's own variables.
        if (c.chosen != nullptr && c.chosen != &original) {
            EXPECT_EQ(readAll(*c.chosen), c.chosenAfter);
        }
        // After a cancel there is no chosen file, so other.txt is checked for not having gained a
        // backup.
        const std::filesystem::path backed = c.chosen != nullptr ? *c.chosen : other;
        EXPECT_EQ(readAll(pictIO::backupName(backed.string())), c.backupAfter);
        EXPECT_TRUE(watch.added().empty());
    }
}

TEST(RecordFileChooser, AFileThatCannotBeOpenedIsReportedByName)
{
    const auto folder = testing_support::makeTempFolder("recordchoosermissing");
    // The folder "gone" is never created, so opening must fail although the user confirmed the
    // choice. The chooser then returns false and makes one report that contains the file name.
    const std::string missing = (folder / "gone" / "prices.txt").string();
    HookGuard hook(setFileChooserHook, [&](const FileChoice&, std::string& path) {
        path = missing;
        return true;
    });
    pictIO file;
    testing_support::ReportWatch watch;
    EXPECT_FALSE(chooseRecordFile(nullptr, file, "Text,*.txt", folder.string(), -1, "Open", kRecordFileRead, 0));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(watch.countCode(272032291), 1);
    EXPECT_EQ(watch.count("prices.txt"), 1);
}

// --- Preview ------------------------------------------------------------------------

void addPictureHandlers()
{
    // Image handlers live in a list global to the process and two tests call this function, so a
    // handler is added only if its type has none yet. The list takes ownership of the new object.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
}

// A picture of one colour, written as a JPEG file.
void writePicture(const std::filesystem::path& path, int width, int height, const wxColour& colour)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_JPEG));
}

// Compares channel by channel, as JPEG compression and smoothing shift colours slightly. The pixel
// is laid out as 0xRRGGBB. Against pure red at tolerance 24, a red of 232 passes (255 - 232 = 23)
// and one of 230 does not (25).
bool near(uint32_t pixel, const wxColour& colour, int tolerance = 24)
{
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return std::abs(red - colour.Red()) <= tolerance && std::abs(green - colour.Green()) <= tolerance &&
           std::abs(blue - colour.Blue()) <= tolerance;
}

struct Drawn {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Pixels are stored row by row, so (60, 20) in a width of 120 is element 20 * 120 + 60 = 2460.
    // Coordinates are not checked and must lie inside the picture.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int count(const wxColour& colour, int tolerance = 24) const
    {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                              [&](uint32_t p) { return near(p, colour, tolerance); }));
    }
};

Drawn drawPreviewOf(const std::string& selected)
{
    Drawn drawn{120, 120, {}};
    wxBitmap bitmap(drawn.width, drawn.height, 24);
    {
        // The device context lives in its own block so that it releases the bitmap before the
        // pixels are read from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The box stands off the bitmap's edges by 10 pixels.
        drawFilePreview(dc, wxRect(10, 10, 100, 100), selected);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Rows on the outside and columns on the inside, to match the order that Drawn::at expects.
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            drawn.pixels.push_back(static_cast<uint32_t>(image.GetRed(x, y)) << 16 |
                                   static_cast<uint32_t>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y));
        }
    }
    return drawn;
}

TEST(PreviewChooser, TheBoxShowsThePlansThumbnailFittedAndFramed)
{
    testing_support::ensureGui();
    addPictureHandlers();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const auto folder = testing_support::makeTempFolder("previewdraw");
    // A wide picture, in the newer naming, and a damaged one.
    writePicture(folder / "house_P.jpg", 80, 40, *wxRED);
    testing_support::writeFile(folder / "house.plan", "plan");
    testing_support::writeFile(folder / "broken_P.jpg", "not a picture at all");
    testing_support::writeFile(folder / "broken.plan", "plan");
    testing_support::writeFile(folder / "bare.plan", "plan");

    const Drawn house = drawPreviewOf((folder / "house.plan").string());
    // The picture fills the box's width, half its height, in the middle.
    EXPECT_TRUE(near(house.at(60, 60), *wxRED));
    EXPECT_TRUE(near(house.at(15, 60), *wxRED));
    EXPECT_TRUE(near(house.at(60, 20), face, 2));
    EXPECT_TRUE(near(house.at(60, 100), face, 2));
    // The frame covers the two outer columns of the picture, 2 * 50 pixels, which leaves about
    // 4900 of the 5000. The tolerance of 200 also takes in blurred edges.
    EXPECT_NEAR(house.count(*wxRED), 100 * 50, 2 * 100);
    // Framed in black, nothing drawn outside the box.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {109, 10}, {10, 109}, {109, 109}, {60, 10},
                                                               {10, 60}}) {
        // The toolkit's painter may soften a corner pixel a little.
        EXPECT_TRUE(near(house.at(x, y), *wxBLACK)) << x << "," << y;
    }
    EXPECT_EQ(house.at(9, 60), 0xFFFFFFu);
    EXPECT_EQ(house.at(110, 60), 0xFFFFFFu);

    // The older naming is looked for first.
    writePicture(folder / "house.pl1.JPG", 40, 40, *wxBLUE);
    const Drawn older = drawPreviewOf((folder / "house.plan").string());
    EXPECT_TRUE(near(older.at(60, 60), *wxBLUE));
    EXPECT_EQ(older.count(*wxRED), 0);

    // A thumbnail that cannot be read says so inside the frame.
    const Drawn broken = drawPreviewOf((folder / "broken.plan").string());
    EXPECT_TRUE(near(broken.at(60, 10), *wxBLACK));
    int dark = 0;
    // The frame lies on coordinates 10 and 109, so scanning 11 to 108 counts the dark pixels of
    // the message alone. The wide tolerance of 80 takes in the softened edges of its letters.
    for (int y = 11; y < 109; ++y) {
        for (int x = 11; x < 109; ++x) {
            dark += near(broken.at(x, y), *wxBLACK, 80) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_TRUE(near(broken.at(12, 12), face, 2));

    // Without a thumbnail (or with no file selected) the box is only filled.
    for (const std::string& selected : {(folder / "bare.plan").string(), std::string()}) {
        SCOPED_TRACE(selected);
        const Drawn bare = drawPreviewOf(selected);
        // Exactly the 100 by 100 box has the face colour and there is no black, so no frame is
        // drawn either. The count relies on the face colour differing from the white around the
        // box by more than 2 in some channel.
        EXPECT_EQ(bare.count(face, 2), 100 * 100);
        EXPECT_EQ(bare.count(*wxBLACK, 0), 0);
    }
}

TEST(PreviewChooser, ThePreviewChooserAsksForAPreviewAndKeepsTheFolder)
{
    testing_support::PreferencesGuard preferences;
    std::vector<FileChoice> asked;
    HookGuard hook(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice);
        path = "/plans/chosen/house.plan";
        return true;
    });
    std::string path;
    EXPECT_TRUE(choosePreviewFile(nullptr, kChooseFileOpen, path, "/plans", "x.layout", 104, "Open",
                                  "Plans,*.plan,Layouts,*.layout"));
    EXPECT_EQ(path, "/plans/chosen/house.plan");
    EXPECT_EQ(getPrefMgr().getText(104), "/plans/chosen/");
    std::string plain;
    // The plain chooser gets the same hook and a similar request, so the preview flag is what
    // tells the two recorded choices apart.
    EXPECT_TRUE(chooseFile(nullptr, kChooseFileOpen, plain, "/plans", "x.layout", -1, "Open", "Plans,*.plan"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].preview);
    EXPECT_EQ(asked[0].name, "x.layout");
    EXPECT_FALSE(asked[1].preview);

    // A cancel leaves no path behind, whatever the answer left in it.
    {
        HookGuard cancel(setFileChooserHook, [](const FileChoice&, std::string& chosen) {
            chosen = "/half/typed.plan";
            return false;
        });
        // Both choosers must keep the same signature, or this list of function pointers no longer
        // compiles. Unlike chooseFolder, which leaves the caller's path alone on a cancel, these
        // two empty it.
        for (const auto chooser : {&chooseFile, &choosePreviewFile}) {
            std::string kept = "/plans/house.plan";
            EXPECT_FALSE(
                chooser(nullptr, kChooseFileOpen, kept, "/plans", "house.plan", -1, "Open", "Plans,*.plan"));
            EXPECT_EQ(kept, "");
        }
    }

    // The plan folders are left to the plan commands while they keep the
    // last folder themselves.
    for (const int32_t useLast : {0, 1}) {
        SCOPED_TRACE(useLast);
        // With 127 at 0 the chosen folder is written to preference 102; with 1 the earlier
        // "/before/" must survive. The hook from the top of the test answers again here, the
        // cancelling one having ended with its block.
        getPrefMgr().setInt(127, useLast);
        getPrefMgr().setText(102, "/before/");
        EXPECT_TRUE(choosePreviewFile(nullptr, kChooseFileOpen, path, "", "", 102, "Open", "Plans,*.plan"));
        EXPECT_EQ(getPrefMgr().getText(102), useLast != 0 ? "/before/" : "/plans/chosen/");
    }
}

// Finds the preview box of the system dialog when it first paints.
class PreviewBoxWatch : public wxEventFilter {
public:
    // The toolkit keeps the bare pointer to the filter, so the destructor must take it out again
    // before the object goes away.
    PreviewBoxWatch() { wxEvtHandler::AddFilter(this); }
    ~PreviewBoxWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT) {
            auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
            if (window != nullptr && window->GetId() == kPreviewBoxId) {
                box = window;
            }
        }
        // Lets the event go on to its normal handlers; the filter just looks on.
        return Event_Skip;
    }
    // Not owned. The window belongs to the dialog, so use it only while the dialog is open; after
    // that the pointer merely tells whether the box was ever painted.
    wxWindow* box = nullptr;
};

TEST(PreviewChooser, TheUserSeesTheThumbnailOfTheSelectedPlanOnScreen)
{
    testing_support::ensureGui();
    addPictureHandlers();
    wxUIActionSimulator().MouseMove(wxGetDisplaySize().GetWidth() / 2, wxGetDisplaySize().GetHeight() / 2);
    const auto folder = testing_support::makeTempFolder("previewscreen");
    // The dialog starts on the first plan, which has no thumbnail.
    testing_support::writeFile(folder / "a.plan", "plan");
    testing_support::writeFile(folder / "house.plan", "plan");
    writePicture(folder / "house_P.jpg", 60, 60, *wxRED);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(300, 200));
    frame->Show();
    testing_support::pumpEventsUntil([&] { return frame->IsShownOnScreen(); }, 2000);

    // Must exist before the dialog opens, since the box is found through its paint events.
    PreviewBoxWatch watch;
    std::vector<uint32_t> before;
    std::vector<uint32_t> shown;
    wxSize boxSize;
    // Gives an empty list while the box has not been painted yet, which the ASSERTs at the end
    // turn into a failure. It also records the box size, needed later to find pixels by
    // coordinates once the window is gone.
    auto grab = [&] {
        if (watch.box == nullptr) {
            return std::vector<uint32_t>();
        }
        const wxRect rect = watch.box->GetScreenRect();
        boxSize = rect.GetSize();
        return testing_support::readScreenPixels(rect.x, rect.y, rect.width, rect.height);
    };
    // The user moves on to the next plan in the file list, looks and opens it.
    DialogUser user({{1500,
                      [&](wxUIActionSimulator& keys) {
                          // Grabbed before the key moves the selection, so this is the box for
                          // a.plan, which has no thumbnail. The second step waits a second for the
                          // new preview to be drawn.
                          before = grab();
                          keys.Char(WXK_DOWN);
                      }},
                     {1000, [&](wxUIActionSimulator& keys) {
                          shown = grab();
                          keys.Char(WXK_RETURN);
                      }}});
    std::string path;
    const bool chosen =
        choosePreviewFile(frame, kChooseFileOpen, path, folder.string(), "", -1, "Open Plan", "Plans,*.plan");
    user.stop();
    frame->Destroy();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, (folder / "house.plan").string());
    ASSERT_NE(watch.box, nullptr);
    ASSERT_FALSE(shown.empty());
    // The box keeps its size in the dialog, and shows the red picture with
    // its black frame once the plan is selected.
    EXPECT_GE(boxSize.GetWidth(), 100);
    EXPECT_GE(boxSize.GetHeight(), 100);
    // One width serves both grabs, as the box is expected to keep its size between them. A box 100
    // wide has its middle pixel at 50 * 100 + 50 = 5050.
    const auto at = [&](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * boxSize.GetWidth() + x)];
    };
    EXPECT_TRUE(near(at(shown, boxSize.GetWidth() / 2, boxSize.GetHeight() / 2), *wxRED));
    // The middle of the left edge lies on the frame and must be pure black, with no tolerance.
    EXPECT_EQ(at(shown, 0, boxSize.GetHeight() / 2), 0u);
    ASSERT_FALSE(before.empty());
    // Proves that the red came with the selection and was not there from the start.
    EXPECT_FALSE(near(at(before, boxSize.GetWidth() / 2, boxSize.GetHeight() / 2), *wxRED));
}

} // namespace
