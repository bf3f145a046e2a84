// The billboard dialog (under Xvfb), driven with clicks and keys: sizes the
// billboards do not share cannot keep one ratio and are left alone, a kept
// ratio brings the width along with a typed height, a picture locked by its
// manufacturer keeps its file, size and symbol but can be moved, a path that
// differs only in letter case or spaces is no new picture, a size below four
// inches is raised to four, and a built-in symbol drops a symbol block.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/cadBlock.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/CopyrightDisplay.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/imageDlg.h"
#include "dialogs/transparencyPanel.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "images/BillBoard.h"
#include "shape/ManufacturerTable.h"
#include "shell/TovelView.h"
#include "symbols/plantImage.h"
#include "symbols/ui/PlantPanels.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// An id of the manufacturer table no built-in record uses.
constexpr int32_t kLockingPictureMaker = 990001;

class ImageDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The length fields are read and written through the unit tables, so these are loaded
        // before a dialog opens.
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    // A billboard at the point, its height and width in inches.
    std::unique_ptr<BillBoard> billboardAt(const Location2& at, int heightInches, int widthInches)
    {
        auto board = std::make_unique<BillBoard>(&document);
        board->setImagePath("/pictures/Person.png");
        board->setPosition(at);
        board->setHeight(heightInches * 16);
        board->setWidth(widthInches * 16);
        // The cast keeps the division from being done in whole numbers: 48 by 96 gives 0.5, where
        // integers would give 0.
        board->setWidthToHeightRatio(double(widthInches) / heightInches);
        return board;
    }

    // The image page is page 0, which is why that number is passed here and in the tests. The
    // result is null if the item is not a text field.
    wxTextCtrl* field(imageDlg& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, 0)); }
    std::string text(imageDlg& dialog, int32_t id) { return dialog.getItemText(id, 0); }
    // The click on the next field takes the focus away from the one typed into, and that is when
    // the dialog works on the entry. Tests that read another field afterwards, such as the width
    // after a height, depend on this step and on the short wait.
    void enter(imageDlg& dialog, int32_t id, const std::string& typed, int32_t next)
    {
        typeInto(user, field(dialog, id), typed);
        clickOn(user, field(dialog, next));
        settle(60);
    }
    // Looks the window up by its id in the whole dialog, so it serves the check boxes of the page
    // as well as OK and Cancel.
    void press(imageDlg& dialog, int32_t item) { clickOn(user, dialog.FindWindow(item)); }
    // Asks the transparency page which picture it holds, to show whether a new path has reached
    // the other pages. Without such a page the answer is empty.
    std::string transparency(imageDlg& dialog)
    {
        for (const auto& panel : dialog.getPanels()) {
            if (const auto* page = dynamic_cast<const transparencyPanel*>(panel.get())) {
                return page->getImagePath();
            }
        }
        return {};
    }

    // Opens the dialog for the selection, runs the steps once it is up and returns its answer, 1
    // after OK and 0 after Cancel. The title ends up in caption, so caption is valid only after a
    // run.
    int run(const std::vector<lobject*>& selection, const std::function<void(imageDlg&)>& act)
    {
        return dialog_driving::openOwnDialog<imageDlg>(view, selection, caption, act);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    // Declared after the document and the view, so it is set up once they exist and is the first
    // of them to go.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

using ImageItems = imagePanel;

TEST_F(ImageDialogTest, BillboardsOfDifferentHeightsKeepThemWhileATypedPlaceReachesBoth)
{
    // Equal widths but different heights: the ratios are 48/96 = 0.5 and 48/120 = 0.4, so there is
    // no common one to keep. The width can still be shown, while the height cannot.
    auto a = billboardAt(Location2(10, 20), 96, 48);
    auto b = billboardAt(Location2(30, 40), 120, 48);
    bool keepEnabled = true, kept = true;
    std::string ratio, height, width;
    EXPECT_EQ(run({a.get(), b.get()}, [&](imageDlg& dialog) {
                  keepEnabled = dialog.isItemEnabled(ImageItems::kKeepRatioCheck, 0);
                  kept = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(ImageItems::kKeepRatioCheck, 0))->GetValue();
                  ratio = text(dialog, ImageItems::kKeepRatioCheck);
                  height = text(dialog, ImageItems::kHeightEdit);
                  width = text(dialog, ImageItems::kWidthEdit);
                  // Entering the height field and leaving it without typing must not turn "No
                  // Change" into a size for both billboards.
                  clickOn(user, field(dialog, ImageItems::kHeightEdit));
                  enter(dialog, ImageItems::kXEdit, "50", ImageItems::kYEdit);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Image Specification");
    EXPECT_FALSE(keepEnabled);
    EXPECT_FALSE(kept);
    // With no shared ratio the label falls back to 1.00, which is the ratio of neither billboard.
    EXPECT_EQ(ratio, "Retain Aspect Ratio of 1.00");
    EXPECT_EQ(height, "No Change");
    EXPECT_NE(width, "No Change");
    // The height getter answers in sixteenths of an inch, while the half width checked below is in
    // inches: 48 / 2 = 24.
    EXPECT_EQ(a->getHeight(), 96 * 16);
    EXPECT_EQ(b->getHeight(), 120 * 16);
    EXPECT_DOUBLE_EQ(a->getHalfWidth(), 24.0);
    EXPECT_DOUBLE_EQ(b->getHalfWidth(), 24.0);
    // The typed x goes to both, while the untouched y stays with its owner: 20 for the first, 40
    // for the second.
    EXPECT_EQ(a->getPosition(), Location2(50, 20));
    EXPECT_EQ(b->getPosition(), Location2(50, 40));
}

TEST_F(ImageDialogTest, AKeptRatioBringsTheWidthAlongWithATypedHeight)
{
    auto board = billboardAt(Location2(0, 0), 96, 48);
    std::string ratio, widthAfter;
    EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                  ratio = text(dialog, ImageItems::kKeepRatioCheck);
                  // At a kept ratio of 0.5 the typed 120 gives a width of 120 * 0.5 = 60 inches.
                  // The width is read before OK, so it must already have followed in the field.
                  enter(dialog, ImageItems::kHeightEdit, "120", ImageItems::kXEdit);
                  widthAfter = text(dialog, ImageItems::kWidthEdit);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(ratio, "Retain Aspect Ratio of 0.50");
    EXPECT_EQ(widthAfter, "60\"");
    EXPECT_EQ(board->getHeight(), 120 * 16);
    // Half of the 60 inches that followed. The ratio stays 0.5 because height and width grew
    // together.
    EXPECT_DOUBLE_EQ(board->getHalfWidth(), 30.0);
    EXPECT_DOUBLE_EQ(board->getWidthToHeightRatio(), 0.5);
}

TEST_F(ImageDialogTest, ALockedPictureKeepsItsFileSizeAndSymbolButCanBeMoved)
{
    ManufacturerRecord maker;
    maker.name = "Locked Pictures";
    maker.materialLock = true;
    // The table is shared through instance(), hence an id that no built-in record uses. The record
    // has to be there before the dialog opens, because the dialog reads the lock through the
    // billboard's reference.
    ManufacturerTable::instance().setRecord(kLockingPictureMaker, maker);
    auto board = billboardAt(Location2(0, 0), 96, 48);
    board->setManufacturerRef(kLockingPictureMaker);
    // States are gathered while the dialog is up and compared after it has closed, so a failed
    // expectation cannot leave it open.
    std::vector<std::pair<int32_t, bool>> enabled;
    EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                  for (const int32_t item : {ImageItems::kPathEdit, ImageItems::kHeightEdit, ImageItems::kWidthEdit,
                                             ImageItems::kSymbolCombo, ImageItems::kBrowseButton, ImageItems::kXEdit, ImageItems::kYEdit,
                                             ImageItems::kElevationEdit}) {
                      enabled.emplace_back(item, dialog.isItemEnabled(item, 0));
                  }
                  // A negative coordinate is a valid place, and a locked picture must still accept
                  // it.
                  enter(dialog, ImageItems::kYEdit, "-12", ImageItems::kXEdit);
                  press(dialog, wxID_OK);
              }),
              1);
    for (const auto& [item, on] : enabled) {
        // The x, y and elevation fields are the ones expected to work; the path, both sizes, the
        // symbol list and the browse button must be barred.
        const bool place = item == ImageItems::kXEdit || item == ImageItems::kYEdit || item == ImageItems::kElevationEdit;
        EXPECT_EQ(on, place) << item;
    }
    EXPECT_EQ(board->getPosition(), Location2(0, -12));
    // The move must not disturb the size: still 96 inches, or 1536 sixteenths.
    EXPECT_EQ(board->getHeight(), 96 * 16);
}

TEST_F(ImageDialogTest, APathDifferingOnlyInLetterCaseOrSpacesIsNoNewPicture)
{
    // Files that are there, so that the typed path is taken: one whose name
    // differs from the billboard's only in letter case and spaces, and a
    // picture twice as wide as high.
    wxInitAllImageHandlers();
    const std::filesystem::path folder = testing_support::makeTempFolder("image-dialog");
    // The two names differ in the double space, in the capitals and in the extension's case. Where
    // file names are case-sensitive they are two separate files, so the dialog cannot find them
    // equal just by opening the same one.
    const std::string own = (folder / "Tall  Person.png").string();
    const std::string same = (folder / "tall person.PNG").string();
    const std::string wide = (folder / "wide.png").string();
    // Both are 10 by 20, the same 0.5 as the 48 by 96 billboard. The ratio alone would not reveal
    // a wrongly taken path, so the path and the changed flag are checked too.
    for (const std::string& path : {own, same}) {
        ASSERT_TRUE(wxImage(10, 20).SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    }
    // At 40 by 20 this picture has a ratio of 2, which makes it easy to tell from the billboard's
    // 0.5.
    ASSERT_TRUE(wxImage(40, 20).SaveFile(wxString::FromUTF8(wide.c_str()), wxBITMAP_TYPE_PNG));
    for (const auto& [typed, isNew] : {std::pair{same, false}, std::pair{wide, true}}) {
        auto board = billboardAt(Location2(0, 0), 96, 48);
        board->setImagePath(own);
        // Starts as the wrong answer for each case, so it must be set by the steps to pass.
        bool changed = !isNew;
        std::string ratioAfter, widthAfter, transparencyPath;
        EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                      // The old path is selected first so that the typed one replaces it and is
                      // not added to it.
                      field(dialog, ImageItems::kPathEdit)->SetFocus();
                      field(dialog, ImageItems::kPathEdit)->SelectAll();
                      typeInto(user, field(dialog, ImageItems::kPathEdit), typed);
                      clickOn(user, field(dialog, ImageItems::kXEdit));
                      // Leaving the field may load a picture, so the wait is longer than the one
                      // in enter().
                      settle(200);
                      changed = dialog.isPathChanged();
                      transparencyPath = transparency(dialog);
                      ratioAfter = text(dialog, ImageItems::kKeepRatioCheck);
                      widthAfter = text(dialog, ImageItems::kWidthEdit);
                      press(dialog, wxID_OK);
                  }),
                  1);
        EXPECT_EQ(changed, isNew) << typed;
        // The transparency page shows the new picture.
        EXPECT_EQ(transparencyPath, isNew ? wide : own) << typed;
        // A new picture brings its own ratio and keeps the height: 96 inches at 2.00 make a width
        // of 192. For the equivalent path the ratio stays 0.50 and the width 48.
        EXPECT_EQ(ratioAfter, isNew ? "Retain Aspect Ratio of 2.00" : "Retain Aspect Ratio of 0.50") << typed;
        EXPECT_EQ(widthAfter, isNew ? "192\"" : "48\"") << typed;
        // Even after OK the billboard keeps its own spelling of the path when the typed one
        // differs only in case and spaces.
        EXPECT_EQ(board->getImagePath(), isNew ? wide : own) << typed;
    }
}

TEST_F(ImageDialogTest, ASizeBelowFourInchesBecomesFourInches)
{
    auto board = billboardAt(Location2(0, 0), 96, 48);
    std::string height;
    EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                  // Each size alone: the ratio is not kept.
                  press(dialog, ImageItems::kKeepRatioCheck);
                  // The height is read right after the field is left, so 2 must already show as 4
                  // there and not first on OK.
                  enter(dialog, ImageItems::kHeightEdit, "2", ImageItems::kWidthEdit);
                  height = text(dialog, ImageItems::kHeightEdit);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(height, "4\"");
    // Four inches in the stored sixteenths: 4 * 16 = 64.
    EXPECT_EQ(board->getHeight(), 64);
}

TEST_F(ImageDialogTest, ABuiltInSymbolDropsTheSymbolBlockAndTheBlockEntryKeepsIt)
{
    auto withBlock = billboardAt(Location2(0, 0), 96, 48);
    auto block = std::make_unique<cadBlock>();
    // The name gives the block an entry of its own in the symbol list. Ownership passes to the
    // billboard with the move below.
    block->setName("Bench Block");
    withBlock->setPrivateSymbolBlock(std::move(block));
    int entries = 0;
    EXPECT_EQ(run({withBlock.get()}, [&](imageDlg& dialog) {
                  auto* combo = dynamic_cast<wxChoice*>(dialog.getItemHandle(ImageItems::kSymbolCombo, 0));
                  entries = int(combo->GetCount());
                  // The block's entry is last and shown; the user picks "Rock".
                  combo->SetSelection(combo->FindString("Rock"));
                  // Setting the selection from code sends no choice event, so the symbol can reach
                  // the billboard only because OK reads the list itself.
                  press(dialog, wxID_OK);
              }),
              1);
    // The block's entry is counted here, so a billboard without a symbol block would offer 13.
    EXPECT_EQ(entries, 14);
    EXPECT_EQ(withBlock->getSymbolStyle(), 4);
    // Picking a built-in symbol must both store its style and clear the block.
    EXPECT_EQ(withBlock->getSymbolBlock(), nullptr);

    auto kept = billboardAt(Location2(0, 0), 96, 48);
    auto second = std::make_unique<cadBlock>();
    second->setName("Bench Block");
    kept->setPrivateSymbolBlock(std::move(second));
    // Here the list is left alone, so the block's entry stays selected. OK must take that as
    // keeping the block and not as a choice of a built-in symbol.
    EXPECT_EQ(run({kept.get()}, [&](imageDlg& dialog) { press(dialog, wxID_OK); }), 1);
    EXPECT_NE(kept->getSymbolBlock(), nullptr);
}

// The fill page serves only symbols drawn with a filled outline: "Tree 1"
// and "Line" are open lines, and choosing one on the image page bars the
// fill, choosing another allows it again; billboards of different symbols
// ("No Change") keep it.
TEST_F(ImageDialogTest, TheFillPageFollowsWhetherTheSymbolHasAFilledOutline)
{
    const struct {
        const char* what;
        // One billboard is made for each style in this list. The pair {0, 9} matters: each symbol
        // alone is an open line and bars the fill, but together they have no common symbol, so the
        // fill stays allowed.
        std::vector<int16_t> stored;
        const char* chosen; // the symbol picked on the image page, or none
        bool filled;
    } cases[] = {
        {"Tree 1", {0}, nullptr, false},
        {"Line", {9}, nullptr, false},
        {"Shrub", {2}, nullptr, true},
        {"two symbols", {0, 9}, nullptr, true},
        {"Tree 1, then Rock chosen", {0}, "Rock", true},
        {"Shrub, then Line chosen", {2}, "Line", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<BillBoard>> boards;
        std::vector<lobject*> selection;
        for (const int16_t symbol : c.stored) {
            // The spacing uses the count before the new one is added, so the first stands at x = 0
            // and the second at x = 10.
            boards.push_back(billboardAt(Location2(10.0 * double(boards.size()), 0), 96, 48));
            boards.back()->setSymbolStyle(symbol);
            // The selection holds plain pointers, and boards owns the objects until the case ends.
            selection.push_back(boards.back().get());
        }
        // Starts opposite to the expected state, so a run that never finds the fill page fails on
        // this value too.
        bool hasFillPage = false, patternEnabled = !c.filled;
        EXPECT_EQ(run(selection, [&](imageDlg& dialog) {
                      if (c.chosen != nullptr) {
                          auto* combo = dynamic_cast<wxChoice*>(dialog.getItemHandle(ImageItems::kSymbolCombo, 0));
                          combo->SetSelection(combo->FindString(c.chosen));
                          // A selection made from code sends no event, and the fill page must
                          // react while the dialog is still open. The event a user's pick would
                          // cause is therefore sent by hand, with the list as its source.
                          wxCommandEvent picked(wxEVT_CHOICE, ImageItems::kSymbolCombo);
                          picked.SetEventObject(combo);
                          combo->GetEventHandler()->ProcessEvent(picked);
                          settle(60);
                      }
                      const auto& panels = dialog.getPanels();
                      // The panel's index also serves as the tab number and as the page of the
                      // item lookup, so the panels and the tabs must be in the same order.
                      for (size_t page = 0; page < panels.size(); ++page) {
                          if (dynamic_cast<FillStylePanel*>(panels[page].get()) == nullptr) {
                              continue;
                          }
                          hasFillPage = true;
                          // The page is brought forward before its state is read, so a change made
                          // on the image page has had its chance to reach it.
                          dialog.getSheetBook()->SetSelection(page);
                          settle(100);
                          patternEnabled = dialog.isItemEnabled(9402, int(page));
                      }
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_TRUE(hasFillPage);
        EXPECT_EQ(patternEnabled, c.filled);
    }
}

// The copyright of the picture's library item shows on its line, and a web
// address it names on the web line; a picture without one shows neither.
TEST_F(ImageDialogTest, TheCopyrightAndItsWebAddressShowOnTheirLines)
{
    const struct {
        const char* copyright;
        const char* copyrightLine;
        const char* webLine;
    } cases[] = {
        {"(c) 2026 Acme Plants - www.acmeplants.example.", "(c) 2026 Acme Plants", "www.acmeplants.example"},
        {"Photo by Jo Lane", "Photo by Jo Lane", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copyright);
        auto board = billboardAt(Location2(0, 0), 96, 48);
        board->setCopyright(c.copyright);
        std::string copyrightText, webText;
        bool copyrightShown = false, webShown = false;
        EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                      copyrightText = text(dialog, ImageItems::kCopyrightText);
                      webText = text(dialog, ImageItems::kWebText);
                      // The labels are checked for visibility besides the texts, because an empty
                      // line must also hide its label.
                      copyrightShown = dialog.getItemHandle(ImageItems::kCopyrightLabel, 0)->IsShown();
                      webShown = dialog.getItemHandle(ImageItems::kWebLabel, 0)->IsShown();
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(copyrightText, c.copyrightLine);
        EXPECT_EQ(webText, c.webLine);
        // The comparison looks at the first character, which is 0 only for an empty string: the
        // label is expected exactly when its line has text.
        EXPECT_EQ(copyrightShown, *c.copyrightLine != 0);
        EXPECT_EQ(webShown, *c.webLine != 0);
    }
}

namespace {

// A picture red (or yellow) in its left half and blue in its right, below a
// white first row: the colour of the top-left pixel is the one a picture
// without a transparency colour of its own leaves out.
std::string writeHalvesPicture(const std::filesystem::path& folder, const char* name, unsigned char leftGreen)
{
    wxImage picture(20, 20);
    // With leftGreen 0 the left half is 220, 0, 0, a red; with 220 it is yellow. Columns 0 to 9
    // are the left half and 10 to 19 the right, so a mirrored picture simply swaps the two
    // colours.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (y == 0) {
                picture.SetRGB(x, y, 255, 255, 255);
            } else if (x < 10) {
                picture.SetRGB(x, y, 220, leftGreen, 0);
            } else {
                picture.SetRGB(x, y, 0, 0, 220);
            }
        }
    }
    const std::string path = (folder / name).string();
    // Saving as PNG needs the image handlers, so wxInitAllImageHandlers must have run before this
    // is called.
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    return path;
}

// The colour in the middle of the preview's left and right halves.
std::pair<uint32_t, uint32_t> previewHalves(imageDlg& dialog)
{
    coreWindow* window = dialog.getDisplayWindow();
    const std::unique_ptr<host::Device> device = window != nullptr ? host::getWindowDevice(window) : nullptr;
    // Two zeros stand for "no preview". No expected pair contains them, so a missing window fails
    // the comparison.
    if (device == nullptr) {
        return {0, 0};
    }
    const host::Bitmap& pixels = device->target();
    // Pixels lie row by row, so the index is y * width + x. The mask leaves the three colour bytes
    // and drops the top one, which would otherwise spoil the comparison.
    const auto at = [&](int x, int y) { return pixels.pixels[size_t(y) * size_t(pixels.width) + size_t(x)] & 0xFFFFFF; };
    // The samples lie at three and five eighths of the width, for example x = 60 and 100 in a
    // preview 160 wide. That keeps them off the edge where the colours meet, and the middle row is
    // far from the white first one.
    return {at(pixels.width / 2 - pixels.width / 8, pixels.height / 2),
            at(pixels.width / 2 + pixels.width / 8, pixels.height / 2)};
}

} // namespace

// Beside the sheet the dialog shows the picture as the pages would leave
// it: mirrored once "Reverse Image" is checked, and the new picture once
// another file is typed; the billboard itself stays as it was until OK.
TEST_F(ImageDialogTest, ThePreviewShowsThePictureAsThePagesWouldLeaveIt)
{
    wxInitAllImageHandlers();
    const std::filesystem::path folder = testing_support::makeTempFolder("image-preview");
    const std::string halves = writeHalvesPicture(folder, "halves.png", 0);
    const std::string yellowHalves = writeHalvesPicture(folder, "yellow.png", 220);
    // The billboard is square like the 20 by 20 pictures, so the halves keep their proportions.
    auto board = billboardAt(Location2(0, 0), 96, 96);
    board->setImagePath(halves);
    std::pair<uint32_t, uint32_t> opened, reversed, another;
    EXPECT_EQ(run({board.get()}, [&](imageDlg& dialog) {
                  // The preview is read from the device's pixels, so it needs time to be drawn
                  // before each sample.
                  settle(200);
                  opened = previewHalves(dialog);
                  press(dialog, ImageItems::kReverseCheck);
                  settle(100);
                  reversed = previewHalves(dialog);
                  field(dialog, ImageItems::kPathEdit)->SetFocus();
                  field(dialog, ImageItems::kPathEdit)->SelectAll();
                  typeInto(user, field(dialog, ImageItems::kPathEdit), yellowHalves);
                  clickOn(user, field(dialog, ImageItems::kXEdit));
                  settle(200);
                  another = previewHalves(dialog);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    // 220 is 0xDC, so red reads as 0xDC0000 and blue as 0x0000DC.
    EXPECT_EQ(opened, std::make_pair(0xDC0000u, 0x0000DCu));
    EXPECT_EQ(reversed, std::make_pair(0x0000DCu, 0xDC0000u));
    // The new picture is shown mirrored too, blue on the left and yellow on the right: the check
    // box keeps its effect when the file changes.
    EXPECT_EQ(another, std::make_pair(0x0000DCu, 0xDCDC00u));
    // Cancel must leave no trace of the check box or of the typed path, although the preview
    // showed both.
    EXPECT_FALSE(board->isReverseImage());
    EXPECT_EQ(board->getImagePath(), halves);
    std::filesystem::remove_all(folder);
}

// Only when every picture is a plant's does the dialog become the plant
// picture's, with the plant's pages and label; a plant picture among other
// pictures is edited as a picture.
TEST_F(ImageDialogTest, ThePlantPagesComeOnlyWhenEveryPictureIsAPlant)
{
    const struct {
        const char* what;
        bool billboard; // a plain billboard is selected beside the plant
        const char* caption;
        bool plantPages;
    } cases[] = {
        {"two plants", false, "Plant Image Specification", true},
        {"a plant and a billboard", true, "Image Specification", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both plants exist in either case, but the elm is selected only when the billboard is
        // not.
        plantImage oak(&document), elm(&document);
        auto board = billboardAt(Location2(40, 0), 96, 48);
        // The two arms of the choice have different pointer types, so one is cast to the common
        // base and the other then converts to it.
        std::vector<lobject*> selection{&oak, c.billboard ? static_cast<lobject*>(board.get()) : &elm};
        bool plantPage = false, labelPage = false, imagePage = false;
        EXPECT_EQ(run(selection, [&](imageDlg& dialog) {
                      for (const auto& panel : dialog.getPanels()) {
                          // Each flag is joined with its earlier value, so a later page of another
                          // kind cannot clear it. Either of the two plant panels is enough for
                          // plantPage.
                          plantPage = plantPage || dynamic_cast<PlantAttributesPanel*>(panel.get()) != nullptr ||
                                      dynamic_cast<PlantDescriptionPanel*>(panel.get()) != nullptr;
                          labelPage = labelPage || dynamic_cast<labelPanel*>(panel.get()) != nullptr;
                          imagePage = imagePage || dynamic_cast<imagePanel*>(panel.get()) != nullptr;
                      }
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(caption, c.caption);
        // The label page is expected exactly when the plant pages are, while the image page must
        // be there in both cases.
        EXPECT_EQ(plantPage, c.plantPages);
        EXPECT_EQ(labelPage, c.plantPages);
        EXPECT_TRUE(imagePage);
    }
}

// Calls the splitting function directly, without a window, so odd texts can be tried quickly.
TEST(CopyrightLines, TheFirstWebAddressMovesToTheWebLine)
{
    const struct {
        const char* text;
        const char* copyright;
        const char* web;
    } cases[] = {
        {"Acme Plants, https://acme.example/trees.", "Acme Plants", "https://acme.example/trees"},
        {"Trees (WWW.Trees.Example) 2026", "Trees 2026", "WWW.Trees.Example"},
        {"  Jo   Lane  ", "Jo Lane", ""},
        {"http://only.example", "", "http://only.example"},
        {"wwwhat is not an address", "wwwhat is not an address", ""},
    };
    for (const auto& c : cases) {
        const CopyrightLines lines = splitCopyrightText(c.text);
        EXPECT_EQ(lines.copyright, c.copyright) << c.text;
        EXPECT_EQ(lines.web, c.web) << c.text;
    }
}

} // namespace
