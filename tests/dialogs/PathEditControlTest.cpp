// The path field of dialogs on screen (under Xvfb): the browse button starts
// the chooser from what the field holds, a choice that names the same file
// changes nothing, and leaving a field that names a missing file warns once
// and brings the focus back, unless the user went for Cancel or the field
// shows "No Change".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/PathEditControl.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int kPathField = 801;
constexpr int kBrowseButton = 802;
constexpr int kOtherField = 803;
constexpr int kMissingFile = 272001022;

// The override only adds to a counter, so a test can tell a chooser answer that replaced the path
// from one the control took for the same file. It does not call the base version.
class CountingPathControl : public PathEditControl {
public:
    using PathEditControl::PathEditControl;
    void onPathChanged() override { ++changes; }
    int changes = 0;
};

// A small real dialog around the control under test. buildPage makes the child windows, initDialog
// connects the control to them and passes onShown on, so a test has to set onShown before it calls
// doModal.
class PathDialog : public modalDialog {
public:
    PathDialog(std::vector<std::string> paths, int mode = PathEditControl::kChooseFile)
        : modalDialog(nullptr, nullptr, 4630, kDialogBox), mPaths(std::move(paths)),
          path(mode, "Select a File", "Pictures (*.jpg;*.png),*.jpg;*.png,All Files (*.*),*.*", 0, 0, 0, true)
    {
    }

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxTextCtrl(window, kPathField, "", wxDefaultPosition, wxSize(260, -1)), 0, wxALL, 4);
        row->Add(new wxButton(window, kBrowseButton, "Browse..."), 0, wxALL, 4);
        column->Add(row);
        // This second field has no part in the path control. It gives the focus somewhere to go,
        // which is what makes the path field be left.
        column->Add(new wxTextCtrl(window, kOtherField, "other", wxDefaultPosition, wxSize(160, -1)), 0, wxALL, 4);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
        buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
        column->Add(buttons);
        window->SetSizer(column);
    }
    void initDialog(long) override
    {
        path.attach(this, kPathField, kBrowseButton);
        // Paths are merged one by one: a single path shows as it is, while /a/one.jpg followed by
        // /b/two.jpg differ and leave the field at "No Change". An empty list merges nothing.
        for (const std::string& one : mPaths) {
            path.mEditBox.mergeValue(fileString(one));
        }
        dialog_driving::actOnceShown(*this, onShown);
    }

    wxTextCtrl* field(int id) { return static_cast<wxTextCtrl*>(getItemHandle(id)); }

    std::vector<std::string> mPaths;
    CountingPathControl path;
    std::function<void(PathDialog&)> onShown;
};

bool focusReaches(wxWindow* window)
{
    return testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == window; }, 2000);
}

// Opens a dialog whose path field holds path, browses once and answers what
// the field shows afterwards.
std::string browseOnce(const std::string& path, int mode)
{
    PathDialog dialog({path}, mode);
    std::string shown;
    dialog.onShown = [&](PathDialog& d) {
        wxUIActionSimulator user;
        clickOn(user, d.getItemHandle(kBrowseButton));
        shown = d.field(kPathField)->GetValue().utf8_string();
    };
    dialog.doModal();
    return shown;
}

class PathEditControlTest : public testing::Test {
protected:
    // The display's focus is set back as a fresh display has it: after an
    // earlier test's focused window went, a click into the dialog's field
    // can lose the focus to the window manager's revert.
    void SetUp() override
    {
        testing_support::ensureGui();
        testing_support::resetKeyboardFocus();
    }
};

} // namespace

TEST_F(PathEditControlTest, AFolderControlAsksForAFolderAndTheFilterIsSplit)
{
    const PathEditControl folder(PathEditControl::kChooseFolder, "Select a File", "", 0, 0, 0, false);
    EXPECT_EQ(folder.getTitle(), "Select a Folder");
    const PathEditControl file(PathEditControl::kChooseFile, "Select a File", "Text (*.txt),*.txt,All,*.*", 0, 0, 0,
                               false);
    EXPECT_EQ(file.getTitle(), "Select a File");
    // Commas become zero characters and one more closes the list: 12 + 1, 5 + 1, 3 + 1 and 3 + 1
    // characters make 27. The length is given because a std::string made from the bare literal
    // would stop at the first zero.
    EXPECT_EQ(file.getFilter(), std::string("Text (*.txt)\0*.txt\0All\0*.*\0", 27));
}

TEST_F(PathEditControlTest, TheChooserStartsFromWhatTheFieldHolds)
{
    // One file has to exist on disk, because the proposed name depends on it: house.jpg is there
    // and keeps its name, while the missing /x/y.jpg is offered as the pattern *.jpg.
    const std::filesystem::path folder = testing_support::makeTempFolder("pathedit");
    const std::string existing = (folder / "house.jpg").string();
    testing_support::writeFile(existing, "picture");
    const PathEditControl control(PathEditControl::kChooseFile, "Select a File", "", 0, 0, 0, true);
    struct Case {
        std::string path, folder, name;
    };
    // Each row holds the field's path, the folder to start in and the name to offer. /data gains a
    // separator at its end, /data/ gets no second one, and the separator added is '/' even after a
    // drive path, so C:\data becomes C:\data/.
    const std::vector<Case> cases = {
        {existing, folder.string() + "/", "house.jpg"},
        {"/x/y.jpg", "/x/", "*.jpg"},
        {"/data", "/data/", ""},
        {"/data/", "/data/", ""},
        {"C:\\x\\y.jpg", "C:\\x\\", "*.jpg"},
        {"C:\\data\\", "C:\\data\\", ""},
        {"C:\\data", "C:\\data/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A path without an extension is a folder; '\' counts as a separator.
        EXPECT_EQ(control.getInitialFolder(fileString(c.path)), c.folder);
        EXPECT_EQ(control.getInitialFileName(fileString(c.path)), c.name);
    }
}

TEST_F(PathEditControlTest, BrowsingChangesThePathOnlyForAnotherFile)
{
    std::vector<FileChoice> asked;
    // Against /pictures/my house.jpg the first answer differs only in letter case, leading blanks
    // and a run of blanks, so it names the same file. The second is another file.
    std::vector<std::string> answers = {"  /Pictures/My   House.JPG", "/Pictures/garden.png"};
    HookGuard chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice);
        // The request is recorded before this check, so the third call finds 3 > 2 and returns
        // false, which stands for a cancelled chooser; the first two use answers 0 and 1.
        if (asked.size() > answers.size()) {
            return false;
        }
        path = answers[asked.size() - 1];
        return true;
    });
    PathDialog dialog({"/pictures/my house.jpg"});
    std::vector<std::string> shown;
    std::vector<int> changes;
    bool focusBack = false;
    dialog.onShown = [&](PathDialog& d) {
        wxUIActionSimulator user;
        // The counter is read after each click, giving 0 for the same file, 1 for garden.png and
        // still 1 after the cancel, when the field keeps garden.png.
        for (int click = 0; click < 3; ++click) {
            clickOn(user, d.getItemHandle(kBrowseButton));
            shown.push_back(d.field(kPathField)->GetValue().utf8_string());
            changes.push_back(d.path.changes);
        }
        // The cancelled chooser gives the field the focus.
        focusBack = focusReaches(d.field(kPathField));
    };
    testing_support::ReportWatch quiet;
    dialog.doModal();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].folder, "/pictures/");
    EXPECT_EQ(asked[0].title, "Select a File");
    EXPECT_FALSE(asked[0].preview);
    EXPECT_EQ(shown, (std::vector<std::string>{"/pictures/my house.jpg", "/Pictures/garden.png", "/Pictures/garden.png"}));
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(focusBack);
}

TEST_F(PathEditControlTest, ThePreviewModeBrowsesWithThePreviewChooser)
{
    std::vector<FileChoice> asked;
    HookGuard chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice);
        path = "/plans/garden.plan";
        return true;
    });
    const std::string shown = browseOnce("/plans/house.plan", PathEditControl::kChooseFileWithPreview);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].preview);
    EXPECT_EQ(asked[0].folder, "/plans/");
    EXPECT_EQ(shown, "/plans/garden.plan");
}

TEST_F(PathEditControlTest, AFolderChooserStartsInTheFolderAndEndsWithASeparator)
{
    std::vector<std::string> asked;
    HookGuard chooser(setFolderChooserHook, [&](const std::string& title, std::string& path) {
        // Title and start folder are joined so that one comparison covers both. The field holds
        // /data, and the chooser is handed /data/.
        asked.push_back(title + "|" + path);
        path = "/library/objects";
        return true;
    });
    const std::string shown = browseOnce("/data", PathEditControl::kChooseFolder);
    EXPECT_EQ(asked, std::vector<std::string>{"Select a Folder|/data/"});
    EXPECT_EQ(shown, "/library/objects/");
}

TEST_F(PathEditControlTest, LeavingAMissingFileWarnsOnceUnlessForCancel)
{
    testing_support::ReportWatch watch;
    PathDialog dialog({"/no/such/folder/plan.jpg"});
    // The counts start at -1, so an action that never ran or stopped early fails the checks at the
    // end instead of passing for zero warnings.
    int warningsForOther = -1, warningsForCancel = -1;
    bool refocused = false;
    std::string keptPath;
    dialog.onShown = [&](PathDialog& d) {
        wxUIActionSimulator user;
        clickOn(user, d.field(kPathField));
        // The warning comes on leaving the field, so the field must have the focus first. A failed
        // ASSERT here leaves only this lambda, and the checks after doModal still run.
        ASSERT_TRUE(focusReaches(d.field(kPathField)));
        clickOn(user, d.field(kOtherField));
        // Waiting ends at the first warning; the extra settling gives a second one time to show
        // up, for example one caused by bringing the focus back.
        testing_support::pumpEventsUntil([&] { return watch.countCode(kMissingFile) > 0; }, 2000);
        settle(100);
        warningsForOther = watch.countCode(kMissingFile);
        refocused = focusReaches(d.field(kPathField));
        keptPath = d.field(kPathField)->GetValue().utf8_string();
        // The pointer goes to Cancel: pressing it is no reason to warn.
        const wxRect cancel = d.getItemHandle(IDCANCEL)->GetScreenRect();
        // The pointer is moved and settled first, so that it already lies over Cancel when the
        // press takes the focus from the path field.
        user.MouseMove(cancel.GetLeft() + cancel.GetWidth() / 2, cancel.GetTop() + cancel.GetHeight() / 2);
        settle(30);
        user.MouseDown();
        settle(150);
        // Counted while the button is still down, since the release completes the click that ends
        // the dialog. Subtracting the earlier count leaves just the warnings raised by the press.
        warningsForCancel = watch.countCode(kMissingFile) - warningsForOther;
        user.MouseUp();
        settle(60);
    };
    dialog.doModal();
    EXPECT_EQ(warningsForOther, 1);
    EXPECT_TRUE(refocused);
    EXPECT_EQ(keptPath, "/no/such/folder/plan.jpg");
    EXPECT_EQ(warningsForCancel, 0);
}

TEST_F(PathEditControlTest, NoChangeAndAnExistingFileAreNeverReported)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("pathedit2");
    const std::string existing = (folder / "site.png").string();
    testing_support::writeFile(existing, "picture");
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{"/a/one.jpg", "/b/two.jpg"}, std::vector<std::string>{existing}}) {
        SCOPED_TRACE(paths.front());
        testing_support::ReportWatch watch;
        PathDialog dialog(paths);
        bool noChange = false;
        dialog.onShown = [&](PathDialog& d) {
            noChange = d.path.mEditBox.isNoChange();
            wxUIActionSimulator user;
            clickOn(user, d.field(kPathField));
            focusReaches(d.field(kPathField));
            clickOn(user, d.field(kOtherField));
            // There is no event to wait for when nothing should be reported, so a fixed time
            // passes before the count is read.
            settle(200);
        };
        dialog.doModal();
        EXPECT_EQ(noChange, paths.size() > 1);
        EXPECT_EQ(watch.countCode(kMissingFile), 0);
    }
}
