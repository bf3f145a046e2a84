// The dialog of a library-item button on screen, and its picture list: the
// pictures offered, the object picked in the library chooser, a picture
// file loaded, and what OK and Cancel leave in the toolbar folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/libraryItemButtonDlg.h"
#include "dialogwidgets/iconListBox.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "materials/matDesc.h"
#include "shell/FileChooser.h"
#include "shell/ToolbarFiles.h"
#include "shell/ToolbarMgr.h"

using dialog_driving::settle;
using testing_support::HookGuard;
using testing_support::ReportWatch;
namespace fs = std::filesystem;

namespace {

// Paints a square bitmap in one colour and its top left quarter in another. With side 16 the
// rectangle covers 0 to 7 on both axes, so pixel (2, 2) has the corner colour and (12, 12) the
// main one. The same colour passed twice gives a plain picture. The depth of 24 leaves no alpha
// channel, so whatever turns transparent later does so by colour.
wxBitmap filled(int side, const wxColour& colour, const wxColour& corner)
{
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetPen(wxPen(corner));
    dc.SetBrush(wxBrush(corner));
    dc.DrawRectangle(0, 0, side / 2, side / 2);
    // The bitmap is taken out of the DC before it is returned, because wxWidgets does not want a
    // bitmap used elsewhere while it is still selected into a memory DC.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Reads one pixel by converting the whole bitmap to a wxImage, which gives access to single colour
// bytes. The coordinates must lie inside the bitmap.
wxColour pixel(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The colour the list is expected to treat as transparent when a picture is appended, though not
// when one is replaced.
const wxColour kPictureMagenta(255, 0, 255);
const wxColour kPictureBlue(0, 0, 200);
// What shows through where an appended picture was transparent, as read back from getIconBitmap().
const wxColour kListGrey(192, 192, 192);

// Puts a fresh list in a frame of its own for each test, so that the size fixed by the first
// picture does not carry over from one test to the next. Both pointers are plain because wxWidgets
// windows belong to their parents: destroying the frame deletes the list with it.
class IconList : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "Icons", wxPoint(60, 60), wxSize(240, 200));
        mList = new iconListBox(mFrame, 400, wxPoint(0, 0), wxSize(200, 160));
        mFrame->Show();
        settle();
    }
    void TearDown() override
    {
        // Destroy() on a top level window deletes it later, from the event loop, so the events
        // have to run once more before the next test builds its own frame.
        mFrame->Destroy();
        settle(30);
    }
    wxFrame* mFrame = nullptr;
    iconListBox* mList = nullptr;
};

TEST_F(IconList, TheFirstPictureFixesTheSizeAndMagentaComesOutGrey)
{
    // appendItem() returns the index of the new entry, counted from 0. This picture carries the
    // magenta corner and comes first, so it also decides the size of 16 for the larger one after
    // it.
    EXPECT_EQ(mList->appendItem(filled(16, kPictureBlue, kPictureMagenta), "first"), 0);
    EXPECT_EQ(mList->appendItem(filled(24, kPictureBlue, kPictureBlue), "second"), 1);
    int width = 0;
    int height = 0;
    mList->getIconSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    const wxBitmap first = mList->getIconBitmap(0);
    ASSERT_EQ(first.GetWidth(), 16);
    EXPECT_EQ(pixel(first, 2, 2), kListGrey) << "the magenta corner is transparent";
    EXPECT_EQ(pixel(first, 12, 12), kPictureBlue);
    EXPECT_EQ(mList->getIconBitmap(1).GetWidth(), 16) << "a later picture takes the first one's size";

    // A replaced picture keeps its magenta: it has no transparent parts.
    mList->replaceItem(0, filled(16, kPictureBlue, kPictureMagenta), "replaced");
    // The same pixel that came out grey after appendItem() is magenta here, so the two ways of
    // setting a picture must not be merged into one.
    EXPECT_EQ(pixel(mList->getIconBitmap(0), 2, 2), kPictureMagenta);
    EXPECT_EQ(mList->GetItemText(0).utf8_string(), "replaced");
}

TEST_F(IconList, SelectingTheLastAndBadPicturesThrowTheirCodes)
{
    // An entry whose picture file cannot be read has no picture.
    mList->appendItem(std::string("/no/such/picture.bmp"), "none");
    int width = 0;
    int height = 0;
    mList->getIconSize(width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    // The list throws a plain enum value. Catching it by hand lets the test compare the code, and
    // ADD_FAILURE() covers the path on which nothing is thrown.
    try {
        mList->getIconBitmap(0);
        ADD_FAILURE() << "no code thrown without pictures";
    } catch (iconListBox::errorno code) {
        EXPECT_EQ(code, iconListBox::kBadSize);
    }

    // The rest needs a list without the entry that has no picture. DestroyChildren() deletes the
    // old list, which leaves mList dangling until the next line replaces it.
    mFrame->DestroyChildren();
    mList = new iconListBox(mFrame, 400, wxPoint(0, 0), wxSize(200, 160));
    for (const char* text : {"a", "b", "c"}) {
        mList->appendItem(filled(16, kPictureBlue, kPictureBlue), text);
    }
    EXPECT_EQ(mList->getSelectedItem(), -1);
    // An index of -1 stands for the last entry, and the return value is the index really selected:
    // with three entries that is 2.
    EXPECT_EQ(mList->selectItem(-1), 2);
    EXPECT_EQ(mList->getSelectedItem(), 2);
    EXPECT_EQ(mList->selectItem(0), 0);
    EXPECT_EQ(mList->getSelectedItem(), 0) << "one entry selected at a time";
    try {
        // The pictures have a size by now, so the index is what fails: 5 lies outside 0 to 2, and
        // the code differs from the one thrown by the list without pictures.
        mList->getIconBitmap(5);
        ADD_FAILURE() << "no code thrown for entry 5 of 3";
    } catch (iconListBox::errorno code) {
        EXPECT_EQ(code, iconListBox::kBadIndex);
    }
}

// The dialog over a toolbar folder of the test's own, the button 23004, and
// the toolbar manager's pad state and mode put back afterwards.
class LibraryItemDialog : public ::testing::Test {
protected:
    static constexpr int32_t kButton = 23004;
    // A mode other than the button's own, so that the tests can tell the mode during the dialog
    // from the one put back after it.
    static constexpr int32_t kModeBefore = 359;

    void SetUp() override
    {
        testing_support::ensureGui();
        // The toolbar pictures are PNG files.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            // wxImage takes ownership of the handler and keeps it for the whole process, hence the
            // search first: another test may already have added one.
            wxImage::AddHandler(new wxPNGHandler);
        }
        mFolder = testing_support::makeTempFolder("libitemdlg");
        // Read before the folder is replaced. ToolbarMgr is one shared instance, and TearDown()
        // needs the earlier folder to hand back to it.
        mKeptFolder = toolbars().getToolbarFolder();
        toolbars().setToolbarFolder(mFolder.string() + "/");
        toolbars().setPadState(0, false);
        toolbars().setCurrentMode(kModeBefore);
        // An unbound record that is not registered with the toolbar manager. The test that binds
        // an object registers it first and works on the manager's record instead.
        mButton = libraryItemButton(kButton);
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(0, std::make_unique<plan>(&mDocument));
        mView.setDocument(&mDocument);
    }
    void TearDown() override
    {
        // The error code overload keeps permissions() from throwing when there is no picture file,
        // which is how several tests end.
        std::error_code ignored;
        // One test takes the write permission away from the picture. It is given back here so that
        // it also returns when an ASSERT leaves that test early.
        fs::permissions(customPicture(), fs::perms::owner_all, ignored);
        toolbars().getLibraryItems().clear();
        toolbars().setPadState(-1, false);
        toolbars().setToolbarFolder(mKeptFolder);
        testing_support::parkPointer();
    }
    static ToolbarMgr& toolbars() { return ToolbarMgr::getInstance(); }
    // The file in the toolbar folder that holds the picture of button 23004. The tests write it to
    // give the button a picture and look for it to see what OK stored or deleted.
    std::string customPicture() const { return (mFolder / "cust_4.bmp").string(); }
    // A BMP picture file in the test's folder.
    std::string pictureFile(const std::string& name, const wxColour& colour) const
    {
        const std::string path = (mFolder / name).string();
        // An EXPECT and not an ASSERT, since an ASSERT returns without a value and cannot stand in
        // a function that returns a string.
        EXPECT_TRUE(filled(40, colour, colour).SaveFile(path, wxBITMAP_TYPE_BMP));
        return path;
    }
    // Copies the texts of the entries from top to bottom, so that they can be compared after the
    // dialog is gone. Without a list the result is empty.
    static std::vector<std::string> labels(libraryItemButtonDlg& dialog)
    {
        std::vector<std::string> texts;
        if (iconListBox* list = dialog.getIconList()) {
            for (int i = 0; i < list->GetItemCount(); ++i) {
                texts.push_back(list->GetItemText(i).utf8_string());
            }
        }
        return texts;
    }
    static std::string selectedLabel(libraryItemButtonDlg& dialog)
    {
        iconListBox* list = dialog.getIconList();
        // A missing list counts as nothing selected. That -1 also keeps the next line from using
        // the null pointer.
        const long selected = list != nullptr ? list->getSelectedItem() : -1;
        return selected >= 0 ? list->GetItemText(selected).utf8_string() : "";
    }
    // Shows the dialog for mButton, runs the action while it is up and returns the dialog's
    // result. The dialog is gone when this returns, so an action has to copy out whatever the test
    // wants to compare. mButton stays the same through several runs in one test.
    int run(const std::function<void(libraryItemButtonDlg&)>& act)
    {
        libraryItemButtonDlg dialog(&mView, mButton, mOwner.get());
        return dialog_driving::runWhenShown<libraryItemButtonDlg>(dialog, act);
    }

    fs::path mFolder;
    std::string mKeptFolder;
    libraryItemButton mButton;
    Document mDocument;
    // Declared after the document it points to, so it is destroyed before it.
    TovelView mView;
    dialog_driving::OwnerFrame mOwner;
};

TEST_F(LibraryItemDialog, AnUnboundButtonOffersOnlyTheDefaultAndOkOrCancelChangeNothing)
{
    for (const int32_t closeWith : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(closeWith);
        std::vector<std::string> shown;
        std::string selected;
        int32_t modeWhileOpen = 0;
        wxUIActionSimulator user;
        const int result = run([&](libraryItemButtonDlg& dialog) {
            shown = labels(dialog);
            selected = selectedLabel(dialog);
            modeWhileOpen = toolbars().getCurrentMode(0);
            dialog_driving::clickOn(user, dialog.FindWindow(closeWith));
        });
        // The dialog answers 1 or 0 and not the id of the button that closed it.
        EXPECT_EQ(result, closeWith == IDOK ? 1 : 0);
        EXPECT_EQ(shown, std::vector<std::string>{"Default"});
        EXPECT_EQ(selected, "Default");
        EXPECT_EQ(modeWhileOpen, kButton) << "the button is the mode while its dialog is open";
        EXPECT_EQ(toolbars().getCurrentMode(0), kModeBefore) << "the mode before the dialog comes back";
        EXPECT_FALSE(fs::exists(customPicture()));
        EXPECT_FALSE(mButton.mAssigned);
        EXPECT_FALSE(fs::exists(mFolder / "libraryItems.tbdata"));
    }
}

TEST_F(LibraryItemDialog, TheButtonsOwnPictureIsOfferedAndDefaultDeletesIt)
{
    // The file has to be there before the dialog is built, since it is what makes the second entry
    // appear. In the test of the unbound button, without the file, the list holds Default alone.
    ASSERT_TRUE(filled(20, kPictureBlue, kPictureBlue).SaveFile(customPicture(), wxBITMAP_TYPE_BMP));
    std::vector<std::string> shown;
    std::string selected;
    wxUIActionSimulator user;
    EXPECT_EQ(run([&](libraryItemButtonDlg& dialog) {
                  shown = labels(dialog);
                  selected = selectedLabel(dialog);
                  // Selecting an entry deletes nothing yet; the file goes when OK is clicked. The
                  // selection is set from code, and events get a chance to run before that click.
                  dialog.getIconList()->selectItem(dialog.getDefaultIcon());
                  settle();
                  dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
              }),
              1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Default", "Previously Selected"}));
    EXPECT_EQ(selected, "Previously Selected");
    EXPECT_FALSE(fs::exists(customPicture())) << "Default and OK delete the button's picture";
}

TEST_F(LibraryItemDialog, PictureFilesReplaceEachOtherAndOnlyOkStoresThem)
{
    // Two different colours, so that a pixel of the stored picture tells which file it came from.
    const std::vector<std::string> files{pictureFile("first.bmp", kPictureBlue), pictureFile("second.bmp", wxColour(0, 150, 0))};
    size_t asked = 0;
    std::string title;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        title = choice.title;
        // The files are handed out in turn: the first request gets first.bmp, the second
        // second.bmp, the third first.bmp again. Setting asked to 0 before a run makes it start
        // with first.bmp.
        path = files[asked++ % files.size()];
        return true;
    });
    // Cancel: the picture loaded is not stored.
    wxUIActionSimulator user;
    run([&](libraryItemButtonDlg& dialog) {
        dialog_driving::clickOn(user, dialog.FindWindow(libraryItemButtonDlg::kChooseImageButton));
        dialog_driving::clickOn(user, dialog.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(title, "Select Image File");
    EXPECT_FALSE(fs::exists(customPicture())) << "Cancel stored the picture";

    // Two files in a row leave one entry, the second's, selected; OK stores
    // it as the button's picture.
    asked = 0;
    std::vector<std::string> shown;
    std::string selected;
    run([&](libraryItemButtonDlg& dialog) {
        dialog_driving::clickOn(user, dialog.FindWindow(libraryItemButtonDlg::kChooseImageButton));
        dialog_driving::clickOn(user, dialog.FindWindow(libraryItemButtonDlg::kChooseImageButton));
        shown = labels(dialog);
        selected = selectedLabel(dialog);
        dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Default", "second"}));
    EXPECT_EQ(selected, "second");
    ASSERT_TRUE(fs::exists(customPicture()));
    wxImage stored(customPicture(), wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(stored.IsOk());
    EXPECT_EQ(wxColour(stored.GetRed(5, 5), stored.GetGreen(5, 5), stored.GetBlue(5, 5)), wxColour(0, 150, 0));

    // A picture that may not be written is reported and stays as it was.
    const std::string before = testing_support::readFile(customPicture());
    // The owner may now read the file but not write it. This needs an account that file
    // permissions apply to; root would write it all the same.
    fs::permissions(customPicture(), fs::perms::owner_read);
    ReportWatch watch;
    asked = 0;
    run([&](libraryItemButtonDlg& dialog) {
        dialog_driving::clickOn(user, dialog.FindWindow(libraryItemButtonDlg::kChooseImageButton));
        dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
    });
    EXPECT_EQ(watch.countCode(272003603), 1);
    EXPECT_EQ(testing_support::readFile(customPicture()), before);
}

TEST_F(LibraryItemDialog, APickedObjectIsNamedWithBlanksPreviewedAndBoundAtOk)
{
    // A material: a plan preview, but no faces for a 3D one; the chooser
    // picks it in a library database of the test's own.
    auto element = std::make_shared<libObjectElement>(std::make_shared<matDesc>(), true);
    // The @ in a stored name stands for a blank: the dialog, the command text and the saved record
    // are all expected to say Oak Table.
    element->setName("Oak@Table");
    const fs::path database = mFolder / "user.brolt";
    LibraryItemData item;
    item.databasePath = database.string();
    {
        // The inner block closes the database before the dialog works with it. What remains is the
        // item, the path and the id under which the object was stored.
        LibraryDatabase library(database.string());
        item.id = library.storeLibraryObject(*element);
    }
    ASSERT_TRUE(item.isValid());
    int chooserRuns = 0;
    // Answers in place of the chooser window. It makes the stored item the library's current one
    // and returns the object itself.
    HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t, const LibraryItemData&) {
            ++chooserRuns;
            libraryManager::getInstance().setCurrentItem(item);
            return element;
        });
    toolbars().setLibraryItem(mButton);
    // A reference into the manager's own map, not a copy, so the binding made by OK can be read
    // from it afterwards. The dialog is built here and not through run(), which would use mButton.
    libraryItemButton& record = toolbars().getLibraryItems().at(kButton);
    std::vector<std::string> shown;
    std::string nameShown;
    std::string selected;
    wxUIActionSimulator user;
    libraryItemButtonDlg dialog(&mView, record, mOwner.get());
    dialog_driving::runWhenShown<libraryItemButtonDlg>(dialog, [&](libraryItemButtonDlg& open) {
        dialog_driving::clickOn(user, open.FindWindow(libraryItemButtonDlg::kChooseObjectButton));
        // A longer wait than elsewhere, to let the preview of the picked object reach the list
        // before the labels are read.
        settle(600);
        shown = labels(open);
        selected = selectedLabel(open);
        nameShown = open.FindWindow(libraryItemButtonDlg::kNameText)->GetLabel().utf8_string();
        dialog_driving::clickOn(user, open.FindWindow(IDOK));
    });
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Default", "Automatic 1"}));
    EXPECT_EQ(selected, "Default") << "the selection does not move to the previews";
    EXPECT_EQ(nameShown, "Oak Table");
    EXPECT_TRUE(record.mAssigned);
    EXPECT_EQ(record.getCommandText(), "Place Oak Table");
    EXPECT_EQ(record.mItem.id, item.id);
    EXPECT_TRUE(toolbars().isButtonPressed(kButton));
    // The binding is kept for the next start.
    std::map<int32_t, libraryItemButton> saved;
    // Reads the file back into a map of its own, so the check rests on what was written to disk
    // and not on the manager's records.
    ASSERT_TRUE(readLibraryItemButtons((mFolder / "libraryItems.tbdata").string(), saved));
    ASSERT_EQ(saved.count(kButton), 1u);
    EXPECT_EQ(saved.at(kButton).mName, "Oak Table");
    EXPECT_EQ(saved.at(kButton).mItem.databasePath, database.string());
}

TEST_F(LibraryItemDialog, ANotificationWithNothingSelectedSelectsThePreviousEntryAgain)
{
    ASSERT_TRUE(filled(20, kPictureBlue, kPictureBlue).SaveFile(customPicture(), wxBITMAP_TYPE_BMP));
    std::string afterDeselect;
    std::string afterSecond;
    wxUIActionSimulator user;
    run([&](libraryItemButtonDlg& dialog) {
        iconListBox* list = dialog.getIconList();
        list->selectItem(dialog.getDefaultIcon());
        settle();
        // Clears the selected state behind the dialog's back, which leaves the list with no
        // selection. syncSelection() then has to notice this and select the entry it remembers.
        list->SetItemState(dialog.getDefaultIcon(), 0, wxLIST_STATE_SELECTED);
        dialog.syncSelection();
        settle();
        afterDeselect = selectedLabel(dialog);
        list->selectItem(1);
        // Syncing while entry 1 is selected makes it the remembered one. After the next
        // deselection entry 1 must therefore come back, not Default from the first round.
        dialog.syncSelection();
        list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
        dialog.syncSelection();
        afterSecond = selectedLabel(dialog);
        dialog_driving::clickOn(user, dialog.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(afterDeselect, "Default") << "the entry selected before comes back";
    EXPECT_EQ(afterSecond, "Previously Selected");
    EXPECT_TRUE(fs::exists(customPicture())) << "Cancel deleted the picture";
}

} // namespace
