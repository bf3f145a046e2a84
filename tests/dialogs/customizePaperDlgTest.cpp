// The paper-size dialogs on screen: the customize-paper dialog works on a
// copy of the program-wide list (new, copy, delete, edit) and writes it only
// on an OK its file allows; the size editor shows and takes one entry.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/timer.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/customizePaperDlg.h"
#include "foundation/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// The list dialog with the size editor answered by the test.
class ScriptedPaperDlg : public customizePaperDlg {
public:
    using customizePaperDlg::customizePaperDlg;
    // What the editor was opened on, and what it answers.
    std::vector<sheetSize> edited;
    // Answers false, as a cancelled editor would, until a test sets its own. The test of New keeps
    // this default, and its new entry stays in the list all the same.
    std::function<bool(sheetSize&)> editor = [](sheetSize&) { return false; };

protected:
    // Records the size before the editor may change it, so edited holds what the editor was opened
    // on and not what it answered: the copy test finds width 8.5 here and 9 in the stored list.
    bool editSize(sheetSize& size) override
    {
        edited.push_back(size);
        return editor(size);
    }
};

// ProcessEvent runs the handlers before it returns, so a test can read the dialog's new state on
// its next line. The ASSERT leaves only this helper, so after a missing control the caller goes
// on.
void clickInCustomizePaperDlg(modalDialog& dialog, int32_t id)
{
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// An empty result stands for an empty list and for a missing list box alike, since the cast gives
// null for both a missing window and one of another kind.
std::vector<std::string> shownNames(modalDialog& dialog)
{
    std::vector<std::string> names;
    if (auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(customizePaperDlg::kListItem))) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            names.push_back(list->GetString(i).utf8_string());
        }
    }
    return names;
}

// -2 marks a missing list box, apart from the -1 that wxListBox returns when nothing is selected.
int shownSelection(modalDialog& dialog)
{
    auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(customizePaperDlg::kListItem));
    return list != nullptr ? list->GetSelection() : -2;
}

// The three buttons agree exactly when all equals any. With one enabled and two disabled, all is
// false and any is true, and the check reports it.
bool entryButtonsEnabled(modalDialog& dialog)
{
    bool all = true;
    bool any = false;
    for (const int32_t id : {customizePaperDlg::kCopyItem, customizePaperDlg::kDeleteItem, customizePaperDlg::kEditItem}) {
        const bool enabled = dialog.FindWindow(id)->IsEnabled();
        all = all && enabled;
        any = any || enabled;
    }
    EXPECT_EQ(all, any) << "copy, delete and edit go together";
    return all;
}

// Runs the action once the dialog is on screen, from its own modal loop.
int runWith(modalDialog& dialog, const std::function<void()>& action)
{
    // The handler holds references to this timer, the dialog and the action, which stay valid
    // because doModal returns before this function does.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Until the dialog is shown the timer starts itself again, every 5 ms, so the action never
        // meets a dialog that is not up yet.
        if (!dialog.IsShown()) {
            timer.StartOnce(5);
            return;
        }
        action();
    });
    // Started before doModal, which blocks until the dialog closes. The action therefore has to
    // end the dialog with OK or Cancel, or the call does not return.
    timer.StartOnce(5);
    return dialog.doModal();
}

class PaperDialogs : public ::testing::Test {
protected:
    // The tests overwrite the program-wide list, so the one saved when the fixture was built is
    // put back after each of them.
    void TearDown() override { getSheetSizeList() = mKept; }
    std::vector<sheetSize> mKept = getSheetSizeList();
    fs::path mFolder = testing_support::makeTempFolder("paper-dialogs");
    dialog_driving::OwnerFrame mOwner;
};

} // namespace

TEST_F(PaperDialogs, CopyAddsTheSelectedSizeAsACopyAndOkWritesTheList)
{
    // Filled before the dialog is made, because the dialog edits a copy and not this list itself.
    getSheetSizeList() = getBuiltInSheetSizes();
    const std::string path = (mFolder / "sizes.sheet").string();
    ScriptedPaperDlg dialog(nullptr, mOwner.get(), path);
    // Changes the width alone and accepts, so 8.5 x 11 becomes 9 x 11 and the name and unit have
    // to come through untouched.
    dialog.editor = [](sheetSize& size) {
        size.width = 9;
        return true;
    };
    std::vector<std::string> before;
    std::vector<std::string> afterCopy;
    // No entry has index -1, so the check for 7 fails if the action never ran.
    int selectedAfterCopy = -1;
    const int result = runWith(dialog, [&] {
        before = shownNames(dialog);
        EXPECT_EQ(shownSelection(dialog), 0);
        EXPECT_TRUE(entryButtonsEnabled(dialog));
        clickInCustomizePaperDlg(dialog, customizePaperDlg::kCopyItem);
        afterCopy = shownNames(dialog);
        selectedAfterCopy = shownSelection(dialog);
        clickInCustomizePaperDlg(dialog, IDOK);
    });
    EXPECT_EQ(result, 1);
    // The sizes are asserted first because front and back on an empty vector are undefined.
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(afterCopy.size(), 8u);
    EXPECT_EQ(afterCopy.back(), before.front() + " Copy");
    // The seven built-in sizes hold indexes 0 to 6; the copy goes to the end, at 7, and becomes
    // the selection.
    EXPECT_EQ(selectedAfterCopy, 7);
    // The editor opened on the new entry, whose answer the entry took.
    ASSERT_EQ(dialog.edited.size(), 1u);
    EXPECT_EQ(dialog.edited.front(), (sheetSize{8.5, 11, false, before.front() + " Copy"}));
    ASSERT_EQ(getSheetSizeList().size(), 8u);
    EXPECT_EQ(getSheetSizeList().back(), (sheetSize{9, 11, false, before.front() + " Copy"}));
    // The list is emptied before the file is read, so the match can come only from what OK wrote.
    const std::vector<sheetSize> written = getSheetSizeList();
    getSheetSizeList().clear();
    readSheetSizes(path);
    EXPECT_EQ(getSheetSizeList(), written);
}

TEST_F(PaperDialogs, NewOnAnEmptyListAddsALetterSizeAndDeletingItEmptiesTheListAgain)
{
    getSheetSizeList().clear();
    const std::string path = (mFolder / "sizes.sheet").string();
    ScriptedPaperDlg dialog(nullptr, mOwner.get(), path);
    // Starts as the opposite of what is expected, as does enabledAfterDelete, so a script that
    // never ran cannot pass.
    bool enabledWhenEmpty = true;
    std::vector<std::string> afterNew;
    int selectedAfterNew = -1;
    bool enabledAfterNew = false;
    std::vector<std::string> afterDelete;
    bool enabledAfterDelete = true;
    const int result = runWith(dialog, [&] {
        enabledWhenEmpty = entryButtonsEnabled(dialog);
        clickInCustomizePaperDlg(dialog, customizePaperDlg::kNewItem);
        afterNew = shownNames(dialog);
        selectedAfterNew = shownSelection(dialog);
        enabledAfterNew = entryButtonsEnabled(dialog);
        // Read from the dialog's own copy while it is still open; the program's list stays empty
        // through the whole test.
        EXPECT_EQ(dialog.getWorkingList(), (std::vector<sheetSize>{{8.5, 11, false, "New 8 1/2 x 11"}}));
        clickInCustomizePaperDlg(dialog, customizePaperDlg::kDeleteItem);
        afterDelete = shownNames(dialog);
        enabledAfterDelete = entryButtonsEnabled(dialog);
        clickInCustomizePaperDlg(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(enabledWhenEmpty);
    EXPECT_EQ(afterNew, std::vector<std::string>{"New 8 1/2 x 11"});
    EXPECT_EQ(selectedAfterNew, 0);
    EXPECT_TRUE(enabledAfterNew);
    EXPECT_EQ(dialog.edited.size(), 1u) << "New opens the editor on the new size";
    EXPECT_TRUE(afterDelete.empty());
    EXPECT_FALSE(enabledAfterDelete);
    // Cancel leaves the program's list and its file alone.
    EXPECT_TRUE(getSheetSizeList().empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PaperDialogs, OkIsRefusedWhileTheFileCannotBeWritten)
{
    getSheetSizeList() = getBuiltInSheetSizes();
    // A folder that does not exist cannot take the file.
    const std::string path = (mFolder / "missing" / "sizes.sheet").string();
    ScriptedPaperDlg dialog(nullptr, mOwner.get(), path);
    bool stayedOpen = false;
    int warnings = 0;
    const int result = runWith(dialog, [&] {
        // Makes the working copy differ from the program's list, so that a list stored in spite of
        // the refusal would show in the last check.
        clickInCustomizePaperDlg(dialog, customizePaperDlg::kDeleteItem);
        testing_support::ReportWatch watch;
        clickInCustomizePaperDlg(dialog, IDOK);
        // Read before Cancel is pressed, since after that the dialog would be closing in either
        // case.
        stayedOpen = dialog.IsModal();
        warnings = watch.countCode(272015536);
        // The refused OK leaves the modal loop running, so Cancel has to end it; that is why the
        // result is 0.
        clickInCustomizePaperDlg(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(getSheetSizeList(), getBuiltInSheetSizes());
}

// The file is stored before OK is taken: when the disk refuses it, the user
// is told, the dialog stays open with the edits, and neither the program's
// list nor the previous file changes. Once the disk takes it, OK goes through.
TEST_F(PaperDialogs, AFailedWriteAtOkKeepsTheDialogOpenTheProgramsListAndTheOldFile)
{
    getSheetSizeList() = getBuiltInSheetSizes();
    const std::string path = (mFolder / "sizes.sheet").string();
    // Puts a complete file in place first, so that the refused OK has something it could damage.
    ASSERT_EQ(writeSheetSizes(path), 0);
    const std::string previous = testing_support::readFile(path);
    ScriptedPaperDlg dialog(nullptr, mOwner.get(), path);
    bool stayedOpen = false;
    int warnings = 0;
    std::vector<sheetSize> listWhileRefused;
    std::string fileWhileRefused;
    std::vector<std::string> shownWhileRefused;
    const int result = runWith(dialog, [&] {
        clickInCustomizePaperDlg(dialog, customizePaperDlg::kDeleteItem);
        {
            // Fails the rename step alone and lets the other file steps through. The hook that was
            // set before is kept and put back right after the click, or the second OK would fail
            // too.
            const FileStepFault kept =
                setFileStepFault([](FileStep asked, const std::string&) { return asked == FileStep::rename; });
            testing_support::ReportWatch watch;
            clickInCustomizePaperDlg(dialog, IDOK);
            setFileStepFault(kept);
            warnings = watch.countCode(272015536);
        }
        stayedOpen = dialog.IsModal();
        listWhileRefused = getSheetSizeList();
        fileWhileRefused = testing_support::readFile(path);
        shownWhileRefused = shownNames(dialog);
        // The same edits are sent again without the fault; this press closes the dialog with 1.
        clickInCustomizePaperDlg(dialog, IDOK);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(listWhileRefused, getBuiltInSheetSizes());
    EXPECT_EQ(fileWhileRefused, previous);
    EXPECT_EQ(shownWhileRefused.size(), getBuiltInSheetSizes().size() - 1) << "the edit is kept for another try";
    EXPECT_EQ(result, 1);
    std::vector<sheetSize> expected = getBuiltInSheetSizes();
    // Entry 0 was selected when Delete was pressed, so the first built-in size is the one missing.
    expected.erase(expected.begin());
    EXPECT_EQ(getSheetSizeList(), expected);
    getSheetSizeList().clear();
    readSheetSizes(path);
    EXPECT_EQ(getSheetSizeList(), expected);
}

TEST_F(PaperDialogs, TheSizeEditorShowsTheSizeAndTakesWhatWasEntered)
{
    // The editor writes its answer back into this variable, which is checked after the dialog has
    // closed.
    sheetSize size{210, 297, true, "ISO A4"};
    editPaperSizeDlg editor(nullptr, mOwner.get(), size);
    std::vector<std::string> shown;
    bool millimetres = false;
    const int result = runWith(editor, [&] {
        for (const int32_t id : {editPaperSizeDlg::kNameItem, editPaperSizeDlg::kWidthItem, editPaperSizeDlg::kHeightItem}) {
            shown.push_back(editor.getItemText(id));
        }
        millimetres = editor.isButtonChecked(editPaperSizeDlg::kMillimetresItem);
        editor.setItemString(editPaperSizeDlg::kNameItem, "Wide");
        editor.setItemString(editPaperSizeDlg::kWidthItem, "14");
        // Both unit buttons are set, one off and one on, so the choice does not hang on one
        // clearing the other.
        editor.setButtonChecked(editPaperSizeDlg::kMillimetresItem, false);
        editor.setButtonChecked(editPaperSizeDlg::kInchesItem, true);
        clickInCustomizePaperDlg(editor, IDOK);
    });
    EXPECT_EQ(result, 1);
    // The indexes below follow the order of the ids in the loop: name, width, height.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "ISO A4");
    // Compared as numbers, so the test does not depend on how many decimals the field shows.
    EXPECT_EQ(std::stod(shown[1]), 210.0);
    EXPECT_EQ(std::stod(shown[2]), 297.0);
    EXPECT_TRUE(millimetres);
    // The height was not touched and keeps its number: 297 stays 297 when the unit turns from
    // millimetres to inches, with no conversion.
    EXPECT_EQ(size, (sheetSize{14, 297, false, "Wide"}));
}
