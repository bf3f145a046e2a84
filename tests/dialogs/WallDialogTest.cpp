// The wall specification dialog (under Xvfb), driven with clicks and keys
// over walls of a plan: its pages by the kind of wall, a typed thickness
// reaching the wall on OK with its neighbours still joined, Cancel changing
// nothing, several walls showing what they share and leaving alone what
// they do not, a typed length keeping the start point, a wall type's
// thickness, and the rooms made again when a wall starts to bound them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/cirArc.h"
#include "cad/Line.h"
#include "common/WindowPicture.h"
#include "common/PanelSymbol.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/wallDlg.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/AngleText.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "rooms/room.h"
#include "wall/WallVertex.h"
#include "shape/firePlaceO.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "symbols/dlgPartLib.h"
#include "library/LibraryDatabase.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "shell/PrefMgr.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// Each case draws walls on the first floor of its own document, then calls run(), which opens the
// real dialog and hands it to a function that plays the user. That function has to close the
// dialog with press(), because run() returns only then: 1 after OK, 0 after Cancel. What the
// dialog showed is copied into locals inside the function and checked afterwards, together with
// the walls themselves.
class WallDialogTest : public testing::Test {
protected:
    // The floor pointer is fetched only after showFirstFloor has set up the document and view. It
    // points into the document, so it is good for as long as the fixture lives.
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
        floor = document.getFloorPlan(0);
        // Every case's sheet opens on General, whatever an earlier one showed.
        wallDlg::setLastActivePage(wallDlg::kGeneralPage);
    }
    // The remembered page is static in wallDlg and outlives the fixture, so it is put back here as
    // well. Tests that run after this one would otherwise inherit the page a case ended on.
    void TearDown() override { wallDlg::setLastActivePage(wallDlg::kGeneralPage); }

    // Four 6-thick walls round a 240 by 160 rectangle, joined at the
    // corners: bottom, right, top, left.
    void drawFourWalls()
    {
        // The corners run round the rectangle, and the modulo closes it: wall 3 goes from
        // corners[3], (0, 160), to corners[4 % 4], (0, 0).
        const Location2 corners[] = {Location2(0, 0), Location2(240, 0), Location2(240, 160), Location2(0, 160)};
        for (int i = 0; i < 4; ++i) {
            auto* wall = new Wall();
            // Neighbours are joined by sharing one vertex object, not by having equal coordinates.
            // Each wall starts with the last vertex of the wall before it, and the fourth also
            // ends on the first vertex of the first wall. The first wall gets no vertices and
            // makes its own.
            WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
            WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
            wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, floor, 8);
            wall->setDocument(document);
            walls.push_back(wall);
        }
        // The updates wait until all four walls exist, since the last wall is what closes the
        // corner at the first one. Updating inside the loop above would work on corners that still
        // lack a wall.
        for (Wall* wall : walls) {
            wall->update(Wall::kUpdateInPlan);
        }
    }
    // No vertices are handed over, so the wall is joined to nothing at either end. Cases that want
    // walls independent of each other use this instead of drawFourWalls.
    Wall* addWall(Location2 a, Location2 b, double thickness)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, thickness, floor, 8);
        wall->setDocument(document);
        wall->update(Wall::kUpdateInPlan);
        return wall;
    }

    // The lookup is limited to the General page. The result is null when the page has no such item
    // or the item is another kind of control, so an id must match the helper it is passed to.
    wxTextCtrl* field(wallDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, dialog.pageOf(wallDlg::kGeneralPage)));
    }
    wxCheckBox* box(wallDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxCheckBox*>(dialog.getItemHandle(id, dialog.pageOf(wallDlg::kGeneralPage)));
    }
    // The user types into the field and clicks into the next one.
    void enter(wallDlg& dialog, int32_t id, const std::string& typed, int32_t next)
    {
        // The click into another field matters as much as the typing: the edited field loses the
        // focus, and that is when the dialog takes the text over. Without it a test would read the
        // values from before the edit. The short settle lets the resulting events run.
        typeInto(user, field(dialog, id), typed);
        clickOn(user, field(dialog, next));
        settle(60);
    }
    // The button is searched from the dialog itself and not from a page, because OK and Cancel
    // stand outside the notebook pages. The same call also finds items with a unique id on a page.
    void press(wallDlg& dialog, int32_t button) { clickOn(user, dialog.FindWindow(button)); }

    // The Roof page brought to the front by a click on its tab.
    int showRoofPage(wallDlg& dialog)
    {
        // pageOf gives a negative number when this kind of wall has no such page, as a fence has
        // no Roof page. That is recorded as a failure and -1 returned, so that the number is never
        // turned into a huge page index by the cast below.
        const int page = dialog.pageOf(wallDlg::kRoofPage);
        wxNotebook* book = dialog.getSheetBook();
        if (book == nullptr || page < 0) {
            ADD_FAILURE() << "no roof page";
            return -1;
        }
        // SetSelection sends the page changing and page changed events, which ChangeSelection
        // would not. The dialog therefore reacts to the new page as it does when the user changes
        // it.
        book->SetSelection(size_t(page));
        settle(100);
        return page;
    }
    wxTextCtrl* roofField(wallDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, dialog.pageOf(wallDlg::kRoofPage)));
    }
    wxCheckBox* roofBox(wallDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxCheckBox*>(dialog.getItemHandle(id, dialog.pageOf(wallDlg::kRoofPage)));
    }
    // Types into a field of the Roof page and clicks into the next one.
    void enterRoof(wallDlg& dialog, int32_t id, const std::string& typed, int32_t next)
    {
        // Deleting text needs its own path, because there is nothing to type. The field is emptied
        // by keyboard so that the dialog sees the user's edit, and then the focus moves on as in
        // the ordinary case.
        if (typed.empty()) {
            // Every character selected and deleted.
            wxTextCtrl* field = roofField(dialog, id);
            clickOn(user, field);
            // The simulated key goes to whichever window has the focus, so the focus is waited for
            // before Delete is pressed. Pressed too early, it would reach another control and
            // leave the text in place.
            testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == field; }, 2000);
            field->SelectAll();
            user.Char(WXK_DELETE);
            testing_support::pumpEventsUntil([&] { return field->GetValue().empty(); }, 3000);
            clickOn(user, roofField(dialog, next));
            settle(60);
            return;
        }
        typeInto(user, roofField(dialog, id), typed);
        clickOn(user, roofField(dialog, next));
        settle(60);
    }
    // The Railing (or Fence Style) page brought to the front by a click on
    // its tab.
    int showRailingPage(wallDlg& dialog)
    {
        // The railing and the fence share this page kind, so one helper serves both. Its position
        // differs: it is page 2 on a railing, after General and Roof, and page 1 on a fence, which
        // has no Roof page.
        const int page = dialog.pageOf(wallDlg::kRailingPage);
        wxNotebook* book = dialog.getSheetBook();
        if (book == nullptr || page < 0) {
            ADD_FAILURE() << "no railing page";
            return -1;
        }
        book->SetSelection(size_t(page));
        settle(100);
        return page;
    }
    // Null means that the page was built without the item. The fence case depends on this to tell
    // that the railing type buttons are absent, so callers that expect the item have to know it is
    // there.
    wxWindow* railingItem(wallDlg& dialog, int32_t id)
    {
        return dialog.getItemHandle(id, dialog.pageOf(wallDlg::kRailingPage));
    }
    wxCheckBox* railingBox(wallDlg& dialog, int32_t id) { return dynamic_cast<wxCheckBox*>(railingItem(dialog, id)); }
    wxTextCtrl* railingField(wallDlg& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(railingItem(dialog, id)); }
    bool checked(wallDlg& dialog, int32_t id)
    {
        // The ids may belong to radio buttons or to check boxes, so both are tried. For a check
        // box only the fully checked state counts; an undetermined box, as several differing
        // railings show it, is reported as not checked.
        if (auto* radio = dynamic_cast<wxRadioButton*>(railingItem(dialog, id))) {
            return radio->GetValue();
        }
        wxCheckBox* box = railingBox(dialog, id);
        return box != nullptr && box->Get3StateValue() == wxCHK_CHECKED;
    }
    // The checked railing type buttons, by id.
    std::vector<int32_t> checkedTypes(wallDlg& dialog)
    {
        std::vector<int32_t> on;
        // The walk depends on the type buttons having consecutive ids from balusters to panels. It
        // returns all that are on rather than the first, so a test comparing with a list of one
        // also proves that the others are off.
        for (int32_t id = wallDlg::kBalustersItem; id <= wallDlg::kPanelsItem; ++id) {
            if (checked(dialog, id)) {
                on.push_back(id);
            }
        }
        return on;
    }
    Wall* addRailing(Location2 a, Location2 b, double thickness, uint32_t flags)
    {
        // setRailingFlags replaces the whole set of flags, so it comes after makeRailing and the
        // wall ends with exactly the flags given. A caller who wants to keep the present ones has
        // to combine them with getRailingFlags().
        Wall* railing = addWall(a, b, thickness);
        railing->makeRailing();
        railing->setRailingFlags(flags);
        return railing;
    }

    // Of the pixels inside a preview frame (its border left out), as the
    // screen shows them, how many the test counts; it is given the pixel and
    // the frame's face.
    static int countInFrame(wxWindow& frame, int& inside, const std::function<bool(uint32_t, uint32_t)>& counts)
    {
        // The picture is taken of the page, not of the frame. A child's rectangle is relative to
        // its parent, so the frame's coordinates can be used on the picture as they are.
        wxWindow* sheetPage = frame.GetParent();
        const wxRect place = frame.GetRect();
        const testing_support::Picture picture = testing_support::screenOf(*sheetPage);
        // One pixel just inside the border stands for the empty background. This relies on nothing
        // being drawn in that corner; a drawing that covered it would be taken for the face and
        // its pixels would not count as marked.
        const uint32_t face = picture.at(place.GetLeft() + 3, place.GetTop() + 3);
        int counted = 0;
        inside = 0;
        // Four pixels and the frame's border are kept out on each side. With a left edge at 10 and
        // a width of 100, GetRight() is 109 and x runs from 14 to 104. Pixels outside the picture
        // are skipped in both counts, so the shares the tests compare stay true when part of the
        // frame is off it.
        for (int y = place.GetTop() + 4; y < place.GetBottom() - 4; ++y) {
            for (int x = place.GetLeft() + 4; x < place.GetRight() - 4; ++x) {
                if (picture.inside(x, y)) {
                    ++inside;
                    counted += counts(picture.at(x, y), face) ? 1 : 0;
                }
            }
        }
        return counted;
    }
    // The pixels that differ from the frame's face.
    static int markedInFrame(wxWindow& frame, int& inside)
    {
        return countInFrame(frame, inside, [](uint32_t pixel, uint32_t face) { return pixel != face; });
    }
    // The pixels drawn in the red of previewRed.
    static bool isPreviewRed(uint32_t pixel)
    {
        // The pixel holds red, green and blue from high byte to low. The limits are loose because
        // a 3D view shades its faces: 0xC02020, or 192, 32, 32, still passes as red, while the
        // grey 0xC0C0C0 fails on its green.
        const int r = int(pixel >> 16) & 0xFF, g = int(pixel >> 8) & 0xFF, b = int(pixel) & 0xFF;
        return r > 150 && g < 90 && b < 90;
    }
    static int redInFrame(wxWindow& frame, int& inside)
    {
        return countInFrame(frame, inside, [](uint32_t pixel, uint32_t) { return isPreviewRed(pixel); });
    }
    // The number of a plain red material in the document's material table.
    int16_t previewRed()
    {
        // The material is looked up before it is added, so repeated calls in one case give the
        // same number. Tests use that to set the material first and to recognise its faces later.
        matDesc red;
        red.setName("Preview Red");
        red.setColour(rgbColor(255, 0, 0));
        return document.getGenInfo()->findOrAddMaterial(red);
    }

    int countCode(const testing_support::ReportWatch& watch, long long code)
    {
        // Counts only reports with the given code among those added since the watch began. A test
        // can thus require exactly one report, or none, without being disturbed by reports of
        // other kinds.
        int n = 0;
        for (const MessageRecord& record : watch.added()) {
            n += record.code == code ? 1 : 0;
        }
        return n;
    }

    // Opens the first wall's dialog over the selection as a double click
    // does, and acts on it once it is on screen; the tabs are kept.
    int run(const std::vector<Wall*>& selection, const std::function<void(wallDlg&)>& act)
    {
        // The selection is made in a controller of its own, and the dialog is opened through its
        // first wall. The list must therefore hold at least one wall.
        edit controller(view);
        controller.selectObjects(std::vector<lobject*>(selection.begin(), selection.end()));
        testing_support::WhenShown<wallDlg> drive([&](wallDlg& shown) {
            settle(60);
            // The title and tabs are read before the test's function runs, because that function
            // closes the dialog. The tab list is cleared first, as one case may call run() several
            // times.
            caption = shown.GetTitle().utf8_string();
            tabs.clear();
            if (wxNotebook* book = shown.getSheetBook()) {
                for (size_t i = 0; i < book->GetPageCount(); ++i) {
                    tabs.push_back(book->GetPageText(i).utf8_string());
                }
            }
            act(shown);
        });
        // openDialog does not return until the dialog is closed. The driver above has to exist
        // before this call, since it is what reacts once the dialog is on screen; made afterwards,
        // it would never get its turn.
        return selection.front()->openDialog(controller);
    }
    // The titles of the sheet of a wall, without showing it.
    std::vector<std::string> titlesOf(Wall& wall)
    {
        edit controller(view);
        controller.selectObjects({&wall});
        // The dialog is constructed but never shown, which is enough to ask for titles. Title 0 is
        // that of the sheet itself and the pages count from 1, so a sheet with four pages gives
        // five texts.
        wallDlg dialog(controller, nullptr);
        std::vector<std::string> titles{dialog.getPageTitle(0)};
        for (int page = 0; page < dialog.getPageCount(); ++page) {
            titles.push_back(dialog.getPageTitle(page + 1));
        }
        return titles;
    }

    // Members are destroyed in reverse order, so the two guards at the end put their settings back
    // while the document and view still exist, and the view goes before the document.
    Document document;
    TovelView view;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    wxUIActionSimulator user;
    std::string caption;
    std::vector<std::string> tabs;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // The cases type bare numbers and count on their being inches: "8" in the thickness field has
    // to become 8.0 in the wall, and 6.0 has to show as 6\".
    dialog_driving::InchLengths mInches;
};

using Titles = std::vector<std::string>;

// A wall updated with its neighbours after a change of thickness: the
// neighbours' updates merge the corner vertices again, and the vertex the
// walk had reached goes while its walls are still being read. The child
// poisons freed memory, so that reading a vertex already gone crashes.
TEST_F(WallDialogTest, AWallUpdatedWithItsNeighboursReadsNoCornerThatWentMeanwhile)
{
    // glibc reads these settings when a process starts, so they are meant for the child of the
    // exit test and not for the running one. Switching off the thread cache sends freed blocks
    // straight back to the allocator, and the perturb value overwrites them with a byte pattern,
    // so a stale pointer no longer finds its old contents.
    ASSERT_EQ(setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165", 1), 0);
    // The block runs in a child process, so a crash ends the child and fails only this case. Since
    // nothing in memory comes back, the check of the two shared corners is packed into the exit
    // code: 0 when bottom still shares its ends with left and right, 1 when not. std::_Exit leaves
    // without running destructors, which keeps teardown out of the result.
    EXPECT_EXIT(
        {
            drawFourWalls();
            Wall* bottom = walls[0];
            const double before = bottom->getThickness();
            bottom->setThickness(8.0);
            bottom->applyThicknessChange(bottom->getBasePlanPtr(), before);
            bottom->updateWithJoinedWalls();
            const bool joined = bottom->getEndVertex(0) != nullptr &&
                                bottom->getEndVertex(0) == walls[3]->getEndVertex(1) &&
                                bottom->getEndVertex(1) == walls[1]->getEndVertex(0);
            std::_Exit(joined ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The variable would be inherited by every process started later, so it is removed once the
    // child is done.
    unsetenv("GLIBC_TUNABLES");
}

TEST_F(WallDialogTest, ATypedThicknessReachesTheWallOnOkAndItsNeighboursStayJoined)
{
    drawFourWalls();
    Wall* bottom = walls[0];
    // The line the plan measures walls by (a surface) keeps its place.
    const Location2 start = bottom->getEditLine(true).getLine().getEndPoint(0);
    // Both ends are copied before the dialog opens, since the wall's line is worked out anew when
    // its thickness changes. They must be the same afterwards: the wall grows to one side of the
    // measured surface.
    const Location2 end = bottom->getEditLine(true).getLine().getEndPoint(1);
    std::string shownThickness, shownLength;
    EXPECT_EQ(run({bottom}, [&](wallDlg& dialog) {
                  shownThickness = dialog.getItemText(wallDlg::kThicknessItem, 0);
                  shownLength = dialog.getItemText(wallDlg::kLengthItem, 0);
                  // Two more inches are typed than the wall has. The length field serves only as
                  // the place to click next and its value stays as it was.
                  enter(dialog, wallDlg::kThicknessItem, "8", wallDlg::kLengthItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Wall Specification");
    EXPECT_EQ(tabs, (Titles{"General", "Roof", "Layer", "Materials"}));
    EXPECT_EQ(shownThickness, "6\"");
    EXPECT_FALSE(shownLength.empty());
    EXPECT_DOUBLE_EQ(bottom->getThickness(), 8.0);
    EXPECT_EQ(bottom->getEditLine(true).getLine().getEndPoint(0), start);
    EXPECT_EQ(bottom->getEditLine(true).getLine().getEndPoint(1), end);
    // Still joined: each end vertex is shared with the neighbour.
    ASSERT_NE(bottom->getEndVertex(0), nullptr);
    ASSERT_NE(bottom->getEndVertex(1), nullptr);
    // This is the arrangement drawFourWalls made: the bottom wall starts where the left one ends,
    // and it ends where the right one starts. Comparing the vertex pointers shows that they are
    // truly joined, where equal coordinates could also belong to two separate corners.
    EXPECT_EQ(bottom->getEndVertex(0), walls[3]->getEndVertex(1));
    EXPECT_EQ(bottom->getEndVertex(1), walls[1]->getEndVertex(0));
    // The new thickness belongs to the edited wall alone. The update of the joined walls may
    // change where they meet it, but not how thick they are.
    for (int i = 1; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(walls[size_t(i)]->getThickness(), 6.0) << i;
    }
}

TEST_F(WallDialogTest, CancelAfterChangingEveryFieldLeavesTheWallAsItWas)
{
    drawFourWalls();
    Wall* right = walls[1];
    // A copy of the line is kept, as a reference would follow the wall and compare equal to
    // itself.
    const pvector line = right->getReferenceLine();
    EXPECT_EQ(run({right}, [&](wallDlg& dialog) {
                  // Each edit is finished by a click elsewhere, so the dialog has really taken the
                  // values over before Cancel is pressed. Cancelling with half typed text would
                  // prove much less.
                  enter(dialog, wallDlg::kThicknessItem, "10", wallDlg::kLengthItem);
                  enter(dialog, wallDlg::kLengthItem, "100", wallDlg::kAngleItem);
                  clickOn(user, box(dialog, wallDlg::kInvisibleItem));
                  clickOn(user, box(dialog, wallDlg::kNoLocateItem));
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_DOUBLE_EQ(right->getThickness(), 6.0);
    EXPECT_EQ(right->getReferenceLine().getEndPoint(0), line.getEndPoint(0));
    EXPECT_EQ(right->getReferenceLine().getEndPoint(1), line.getEndPoint(1));
    EXPECT_FALSE(right->isInvisible());
    EXPECT_FALSE(right->isNoLocate());
}

TEST_F(WallDialogTest, TheSheetShowsThePagesOfTheKindOfWall)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    EXPECT_EQ(titlesOf(*wall), (Titles{"Wall Specification", "General", "Roof", "Layer", "Materials"}));

    Wall* railing = addWall({0, 50}, {120, 50}, 4);
    railing->makeRailing();
    EXPECT_EQ(titlesOf(*railing), (Titles{"Railing Specification", "General", "Roof", "Railing", "Layer", "Materials"}));

    Wall* fence = addWall({0, 100}, {120, 100}, 4);
    fence->makeRailing();
    // The 0x2000 bit turns a railing into a fence. It is added to the flags makeRailing gave, and
    // it changes the title and the pages: Roof goes, and the Railing page is called Fence Style.
    fence->setRailingFlags(fence->getRailingFlags() | 0x2000);
    EXPECT_EQ(titlesOf(*fence), (Titles{"Fencing Specification", "General", "Fence Style", "Layer", "Materials"}));

    Wall* foundation = addWall({0, 150}, {120, 150}, 8);
    foundation->setFoundationWall(true);
    EXPECT_EQ(titlesOf(*foundation), (Titles{"Foundation Wall Specification", "General", "Layer", "Materials"}));

    // A wall of no plan list is a defaults wall.
    Wall defaults;
    // This wall lives on the stack and is put into no list of the floor, it only knows the floor.
    // That is what makes the sheet name it as the defaults, with the same railing, fence and deck
    // variants as a drawn wall.
    defaults.makeRailing();
    defaults.setPlan(floor);
    EXPECT_EQ(titlesOf(defaults).front(), "Railing Defaults");
    defaults.setRailingFlags(defaults.getRailingFlags() | 0x2000);
    EXPECT_EQ(titlesOf(defaults).front(), "Fencing Defaults");
    // Both fence bits, 0x2000 and 0x4000, are cleared before 0x20000 is set. The 0x2000 set just
    // above would otherwise remain next to the deck bit and the case would no longer be about a
    // plain deck railing.
    defaults.setRailingFlags((defaults.getRailingFlags() & ~0x6000u) | 0x20000);
    EXPECT_EQ(titlesOf(defaults).front(), "Deck Railing Defaults");
    // The link to the floor is taken away before the local wall is destroyed, so its destructor
    // does not deal with a plan it was never listed in.
    defaults.setPlan(nullptr);

    Wall* deck = addRailing({0, 200}, {120, 200}, 4, 0x20000 | 0x1);
    EXPECT_EQ(titlesOf(*deck).front(), "Deck Railing Specification");
    Wall* pony = addWall({0, 250}, {120, 250}, 8);
    // A lower wall type is what makes a pony wall. Made a foundation wall as well further down, it
    // keeps the pony title, so that kind is decided first.
    pony->setLowerWallTypeIndex(1);
    EXPECT_EQ(titlesOf(*pony), (Titles{"Pony Wall Specification", "General", "Roof", "Layer", "Materials"}));
    pony->setFoundationWall(true);
    EXPECT_EQ(titlesOf(*pony).front(), "Pony Wall Specification");

    // The texts are the string table's list, the pages the sheet never
    // shows and the roof's "no change" among them.
    const std::vector<std::string> texts = loadCommaFields(2040, 19);
    ASSERT_EQ(texts.size(), 19u);
    EXPECT_EQ(texts[3], "Foundation");
    EXPECT_EQ(texts[4], "Wall Types");
    EXPECT_EQ(texts[6], "Newels/Balusters");
    EXPECT_EQ(texts[size_t(wallDlg::kNoChangeEntry)], "no change");
    // Each entry is compared by its position, because the dialog picks its texts by number. An
    // entry added or dropped in the middle of the list would shift every title after it.
    for (size_t entry = 0; entry < texts.size(); ++entry) {
        EXPECT_EQ(wallDlg::dialogText(int(entry)), texts[entry]);
    }
}

// Each tab of the sheet is on the screen, inside the sheet, and a click on
// it brings its page to the front: none hides behind the strip's scroll
// arrows.
TEST_F(WallDialogTest, EveryTabShowsInsideTheSheetAndAClickOnItBringsItsPageForward)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    Wall* railing = addWall({0, 50}, {120, 50}, 4);
    railing->makeRailing();
    // A railing has one page more than a wall, five tabs against four, so the strip is tried with
    // both widths.
    for (Wall* target : {wall, railing}) {
        std::vector<int> reached;
        size_t count = 0;
        EXPECT_EQ(run({target}, [&](wallDlg& dialog) {
                      wxNotebook* book = dialog.getSheetBook();
                      ASSERT_NE(book, nullptr);
                      count = book->GetPageCount();
                      // Real mouse clicks are used here, unlike in showRoofPage, because the point
                      // is whether a tab can be hit. A tab hidden behind the arrows brings no page
                      // forward and makes this list shorter than the page count.
                      reached = dialog_driving::pagesBroughtForwardByTheirTabs(user, *book);
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(reached.size(), count) << tabs.size() << " tabs";
        EXPECT_GE(count, 4u);
    }
}

TEST_F(WallDialogTest, TwoWallsShowWhatTheyShareAndOkLeavesWhatTheyDoNot)
{
    Wall* thin = addWall({0, 0}, {120, 0}, 4);
    Wall* thick = addWall({0, 60}, {200, 60}, 10);
    thick->setInvisible(true);
    // The starting values are the opposite of what is expected, so the checks also fail if the
    // function inside the dialog never ran.
    bool lengthEnabled = true, angleEnabled = true;
    std::string thickness;
    wxCheckBoxState invisible = wxCHK_CHECKED, noLocate = wxCHK_UNDETERMINED;
    // The walls differ in thickness, length and Invisible, and agree on No Locate. Differing
    // values show as No Change or an undetermined box, and the length and angle fields are
    // switched off for more than one wall. On OK only the box that was clicked is written to both
    // walls.
    EXPECT_EQ(run({thin, thick}, [&](wallDlg& dialog) {
                  thickness = dialog.getItemText(wallDlg::kThicknessItem, 0);
                  lengthEnabled = dialog.isItemEnabled(wallDlg::kLengthItem, 0);
                  angleEnabled = dialog.isItemEnabled(wallDlg::kAngleItem, 0);
                  invisible = box(dialog, wallDlg::kInvisibleItem)->Get3StateValue();
                  noLocate = box(dialog, wallDlg::kNoLocateItem)->Get3StateValue();
                  // Another box is clicked; Invisible is not.
                  clickOn(user, box(dialog, wallDlg::kNoLocateItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Wall Specification");
    EXPECT_NE(thickness.find("No Change"), std::string::npos) << thickness;
    EXPECT_FALSE(lengthEnabled);
    EXPECT_FALSE(angleEnabled);
    EXPECT_EQ(invisible, wxCHK_UNDETERMINED);
    EXPECT_EQ(noLocate, wxCHK_UNCHECKED);
    EXPECT_DOUBLE_EQ(thin->getThickness(), 4.0);
    EXPECT_DOUBLE_EQ(thick->getThickness(), 10.0);
    EXPECT_FALSE(thin->isInvisible());
    EXPECT_TRUE(thick->isInvisible());
    // Both had the box clear, so one click sets it for both. Together with the untouched Invisible
    // states this shows that OK writes changes item by item, not the whole page.
    EXPECT_TRUE(thin->isNoLocate());
    EXPECT_TRUE(thick->isNoLocate());
    EXPECT_DOUBLE_EQ(thin->getLength(), 120.0);
    EXPECT_DOUBLE_EQ(thick->getLength(), 200.0);
}

// The walls of the selection go shortest first, a curved wall by its arc:
// a quarter turn of 10 ft radius (170 in across, 188.5 in round) comes
// after a straight wall of 180 in.
TEST_F(WallDialogTest, SeveralWallsGoShortestFirstACurvedOneByItsArc)
{
    Wall* straight = addWall({0, 300}, {180, 300}, 4);
    Wall* curved = addWall({120, 0}, {0, 120}, 4);
    // addWall makes a straight wall first, and the arc then replaces its reference line. By its
    // chord of about 170 the wall would sort before the straight one of 180, by its arc of 120
    // times pi / 2 it sorts after.
    curved->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, std::numbers::pi / 2.0, false));
    ASSERT_TRUE(curved->isCurved());
    Wall* shortest = addWall({0, 400}, {60, 400}, 4);
    edit controller(view);
    controller.selectObjects({curved, straight, shortest});
    // Constructing the dialog is what sorts, and it sorts the controller's own selection. The
    // walls are therefore handed over in the wrong order and read back from the controller, with
    // nothing shown on screen.
    const wallDlg dialog(controller, nullptr);
    EXPECT_EQ(controller.getSelection(), (std::vector<lobject*>{shortest, straight, curved}));
}

TEST_F(WallDialogTest, ClickingAnIndeterminateBoxSetsItForEveryWall)
{
    Wall* a = addWall({0, 0}, {120, 0}, 6);
    Wall* b = addWall({0, 60}, {120, 60}, 6);
    // Only one of the two is invisible, which makes the box undetermined when the dialog opens.
    b->setInvisible(true);
    EXPECT_EQ(run({a, b}, [&](wallDlg& dialog) {
                  clickOn(user, box(dialog, wallDlg::kInvisibleItem));
                  press(dialog, wxID_OK);
              }),
              1);
    // The test asks only that both walls end up alike. Whether the first click on an undetermined
    // box checks or clears it is left open here.
    EXPECT_EQ(a->isInvisible(), b->isInvisible());
    // Both thicknesses were the same and stay.
    EXPECT_DOUBLE_EQ(a->getThickness(), 6.0);
    EXPECT_DOUBLE_EQ(b->getThickness(), 6.0);
}

TEST_F(WallDialogTest, ANewLengthKeepsTheStartPointAndTheAngle)
{
    Wall* wall = addWall({10, 20}, {130, 20}, 6);
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  // The wall runs 120 along x from (10, 20). At a length of 200 the start stays
                  // and the far end moves to 10 + 200 = 210, with y still 20. The small tolerance
                  // allows for the end being computed from an angle.
                  enter(dialog, wallDlg::kLengthItem, "200", wallDlg::kThicknessItem);
                  press(dialog, wxID_OK);
              }),
              1);
    const pvector line = wall->getReferenceLine();
    EXPECT_NEAR(line.getEndPoint(0).x, 10.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(0).y, 20.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(1).x, 210.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(1).y, 20.0, 1e-9);
}

TEST_F(WallDialogTest, AWallOfAWallTypeTakesTheTypesThicknessAndTheFieldIsDisabled)
{
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    // Wall types are addressed by their place in the list, and index 0 is not an ordinary one: it
    // stands for the wall's own adjustable type. A filler takes that place so that the type under
    // test gets index 1.
    info.addWallType(std::make_shared<WallType>("unused"));
    auto type = std::make_shared<WallType>("Typed");
    // The second offset lies 7 from the first, which makes the type 7 thick as a whole.
    type->setOffset(1, 7.0);
    info.addWallType(type);
    Wall* wall = addWall({0, 0}, {120, 0}, 3);
    wall->setWallTypeIndex(1);
    // The wall is given an outdated thickness of its own after the type is set, so that it
    // disagrees with the type's 7. OK without any edit must still bring it to 7.0, and the field
    // is disabled because the type decides.
    wall->getMainPart().setOwnThickness(3.0);
    bool enabled = true;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  enabled = dialog.isItemEnabled(wallDlg::kThicknessItem, 0);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(wall->getWallTypeIndex(), 1);
    EXPECT_DOUBLE_EQ(wall->getMainPart().getOwnThickness(), 7.0);
    EXPECT_DOUBLE_EQ(wall->getThickness(), 7.0);
}

// The General page shows the working wall's wall type in its preview frame:
// a type whose outer layer is filled red shows red there, the wall's own
// adjustable type none.
TEST_F(WallDialogTest, TheGeneralPageShowsTheWallsTypeInItsPreview)
{
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>("unused"));
    auto type = std::make_shared<WallType>("Red Siding");
    type->setOffset(1, 8.0);
    fillStyle red;
    red.setPattern(1);
    red.setColor(byLayerColor(rgbColor(255, 0, 0)));
    type->getLine(0).wloFill = red;
    info.addWallType(type);
    // The same plan is tried with the red type and with the adjustable one. The second pass shows
    // that the red comes from the wall's type and is not simply present in the frame.
    for (const int16_t index : {1, 0}) {
        Wall* wall = addWall({0, 0}, {120, 0}, 8);
        wall->setWallTypeIndex(index);
        int red = 0, inside = 0;
        EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                      wxWindow* frame = dialog.getItemHandle(wallDlg::kTypePreview, 0);
                      ASSERT_NE(frame, nullptr);
                      wxWindow* page = frame->GetParent();
                      const wxRect place = frame->GetRect();
                      // Both counts start from zero at each look, as the function is called again
                      // and again while waiting. It is true once more than half of the frame is
                      // red. The colour has to match exactly here, since this preview is a flat
                      // drawing without shading.
                      const auto look = [&] {
                          red = inside = 0;
                          const testing_support::Picture picture = testing_support::screenOf(*page);
                          for (int y = place.GetTop() + 4; y < place.GetBottom() - 4; ++y) {
                              for (int x = place.GetLeft() + 4; x < place.GetRight() - 4; ++x) {
                                  if (picture.inside(x, y)) {
                                      ++inside;
                                      red += picture.at(x, y) == 0x00FF0000u ? 1 : 0;
                                  }
                              }
                          }
                          return red > inside / 2;
                      };
                      page->Refresh();
                      // A busy machine paints late: the typed wall's red is waited for.
                      testing_support::pumpEventsUntil(look, index == 1 ? 3000 : 300);
                      // One more count is made after the wait, so the numbers checked below come
                      // from the last state of the screen even when the time ran out. That is the
                      // normal way for the adjustable type, whose frame never turns red.
                      look();
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_GT(inside, 0);
        if (index == 1) {
            // The band of the outer layer: most of the preview's height, less its margins.
            EXPECT_GT(red, inside / 2) << red << " of " << inside;
        } else {
            EXPECT_EQ(red, 0);
        }
    }
}

TEST_F(WallDialogTest, ClearingNoRoomDefinitionMakesTheRoomOfTheJoinedWalls)
{
    drawFourWalls();
    // The room array can have empty slots, so its size is not the number of rooms; only slots that
    // hold a room are counted.
    const auto roomCount = [&] {
        int count = 0;
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            count += rooms.getAt(i) != nullptr ? 1 : 0;
        }
        return count;
    };
    // The count with all four walls bounding serves as the reference. It is taken before anything
    // is changed and has to come back at the end.
    floor->rebuildRooms(1, kVersionNewest);
    const int closed = roomCount();
    // Each wall gives up what it knows of its rooms before the flag is set, so that the second
    // rebuild starts afresh and the open side really takes effect.
    for (Wall* wall : walls) {
        wall->invalidateRooms();
    }
    walls[2]->setNoRoomDefinition(true);
    floor->rebuildRooms(1, kVersionNewest);
    // This guards the rest of the case: if the count had not changed, the final comparison would
    // hold even with a dialog that rebuilds nothing.
    ASSERT_NE(roomCount(), closed) << "a wall without room definition closes no room";
    EXPECT_EQ(run({walls[2]}, [&](wallDlg& dialog) {
                  clickOn(user, box(dialog, wallDlg::kNoRoomDefItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(walls[2]->hasNoRoomDefinition());
    // The test calls no rebuild after the dialog closes, so the room can only have come back
    // through OK itself.
    EXPECT_EQ(roomCount(), closed);
}

// The Railing page shows the working railing in 3D inside its preview
// frame, over the button face, and shows it again after a change of type.
TEST_F(WallDialogTest, TheRailingPageShowsTheWorkingRailingInItsPreview)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    int drawn = 0, middleRail = 0, inside = 0;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  wxWindow* frame = dialog.getItemHandle(wallDlg::kRailingPreview, page);
                  ASSERT_NE(frame, nullptr);
                  ASSERT_TRUE(frame->IsShown());
                  // The count is stored in the variable passed in, and the result says whether
                  // more than one pixel in a hundred is marked. The same function can thus serve
                  // as the waiting condition and take the final number.
                  const auto count = [&](int& out) {
                      out = markedInFrame(*frame, inside);
                      return out > inside / 100;
                  };
                  frame->GetParent()->Refresh();
                  // A busy machine paints late.
                  testing_support::pumpEventsUntil([&] { return count(drawn); }, 3000);
                  count(drawn);
                  clickOn(user, dialog.FindWindow(wallDlg::kMiddleRailItem));
                  settle(60);
                  // The new picture must not only be drawn but also differ in its count. Being
                  // drawn is already true of the old balusters, so waiting for that alone could
                  // end before the repaint.
                  testing_support::pumpEventsUntil([&] { return count(middleRail) && middleRail != drawn; }, 3000);
                  count(middleRail);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    ASSERT_GT(inside, 0);
    // Balusters every few pixels, rails and the ground.
    EXPECT_GT(drawn, inside / 20) << drawn << " of " << inside << " drawn for balusters";
    EXPECT_GT(middleRail, inside / 100) << middleRail << " of " << inside << " drawn with a middle rail";
    EXPECT_NE(middleRail, drawn) << "the preview follows the type";
}

// A click on "Solid" shows the railing as its solid layers, standing from the
// ground to its rail over the whole frame, in the railing's material (red
// here); its balusters showed the frame's face between them.
TEST_F(WallDialogTest, ASolidRailingFillsItsPreviewWithItsFaces)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    const int16_t number = previewRed();
    // All material parts are set to red, so the count does not depend on which part a face of the
    // solid railing belongs to.
    for (int32_t part = 0; part < railing->numMaterialParts(); ++part) {
        railing->setMaterialNumber(part, number);
    }
    int balusters = -1, solid = -1, inside = 0;
    const auto redIn = [&inside](wxWindow& frame) { return redInFrame(frame, inside); };
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  wxWindow* frame = dialog.getItemHandle(wallDlg::kRailingPreview, page);
                  ASSERT_NE(frame, nullptr);
                  frame->GetParent()->Refresh();
                  // The assignment inside the condition keeps the latest count even if the wait
                  // runs out. Of 10000 pixels inside, balusters have to give more than 500 red
                  // ones and fewer than 8000, and the solid railing more than 8000.
                  testing_support::pumpEventsUntil([&] { return (balusters = redIn(*frame)) > inside / 20; }, 3000);
                  clickOn(user, dialog.FindWindow(wallDlg::kSolidItem));
                  settle(60);
                  testing_support::pumpEventsUntil([&] { return (solid = redIn(*frame)) > inside * 8 / 10; }, 3000);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    ASSERT_GT(inside, 0);
    EXPECT_GT(balusters, inside / 20) << balusters << " of " << inside << " red for balusters";
    EXPECT_LT(balusters, inside * 8 / 10) << "the balusters leave the frame's face between them";
    EXPECT_GT(solid, inside * 8 / 10) << "the solid railing's faces fill " << solid << " of " << inside;
}

// A panel taken from the library shows in the preview in its own material
// (red here), standing from the ground to the railing's top over most of the
// frame, whether its mesh is its own or kept in the document's table;
// without it the frame shows no red at all.
TEST_F(WallDialogTest, TheChosenPanelFillsThePreviewInItsMaterial)
{
    enum Panel { kOwnMesh, kMeshInTheDocument, kNoPanel };
    for (const Panel kind : {kOwnMesh, kMeshInTheDocument, kNoPanel}) {
        SCOPED_TRACE(kind == kOwnMesh ? "own mesh" : kind == kMeshInTheDocument ? "mesh in the document" : "no panel");
        const bool withPanel = kind != kNoPanel;
        // The 0x400 flag chooses panels as the railing type. Without a panel in slot 2 this type
        // draws no infill, which is the third case.
        Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x400);
        if (withPanel) {
            // The panel is 36 wide, 2 deep and 36 high. Passing the document stores its mesh in
            // the document's table, passing null leaves the mesh with the symbol. The symbol and
            // then mode 2 go to the railing, the mode that makes it use the symbol in slot 2.
            baseSymbol* panel = testing_support::makePanelSymbol(
                36.0, 2.0, 36.0, previewRed(), kind == kMeshInTheDocument ? &document : nullptr);
            railing->setSymbol(2, panel);
            railing->setSymbolMode(2, 2);
        }
        int red = -1, inside = 0, low = 0, high = 0, tall = 0;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      const int page = showRailingPage(dialog);
                      wxWindow* frame = dialog.getItemHandle(wallDlg::kRailingPreview, page);
                      ASSERT_NE(frame, nullptr);
                      frame->GetParent()->Refresh();
                      // A busy machine paints late: the railing is waited for.
                      testing_support::pumpEventsUntil([&] { return markedInFrame(*frame, inside) > inside / 100; },
                                                       3000);
                      // Only the cases with a panel can wait for red. Without one there is nothing
                      // to wait for but the railing itself, which the wait above has already seen,
                      // so the zero is measured on a finished picture.
                      if (withPanel) {
                          testing_support::pumpEventsUntil([&] { return redInFrame(*frame, inside) > inside / 2; },
                                                           3000);
                      }
                      red = redInFrame(*frame, inside);
                      // The rows the red reaches inside the frame's border.
                      const wxRect place = frame->GetRect();
                      const testing_support::Picture picture = testing_support::screenOf(*frame->GetParent());
                      tall = place.GetHeight() - 8;
                      // The lowest row starts at the frame's height and the highest at 0, so
                      // without any red the difference is negative and cannot pass by accident.
                      // With 200 rows inside the border the red has to span more than 140, which a
                      // stray patch would not do.
                      low = tall;
                      for (int y = place.GetTop() + 4; y < place.GetBottom() - 4; ++y) {
                          for (int x = place.GetLeft() + 4; x < place.GetRight() - 4; ++x) {
                              if (picture.inside(x, y) && isPreviewRed(picture.at(x, y))) {
                                  low = std::min(low, y - place.GetTop());
                                  high = std::max(high, y - place.GetTop());
                              }
                          }
                      }
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        ASSERT_GT(inside, 0);
        if (withPanel) {
            EXPECT_GT(red, inside / 2) << red << " of " << inside << " red for the panel";
            EXPECT_GT(high - low, tall * 7 / 10) << "red from row " << low << " to " << high << " of " << tall;
        } else {
            EXPECT_EQ(red, 0);
        }
    }
}

// OK hands the working wall's panel over to the railing: a library panel
// whose mesh the document's table keeps still finds it there afterwards and
// builds the panel's faces in its material.
TEST_F(WallDialogTest, OkKeepsALibraryPanelWhoseMeshTheDocumentHolds)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x400);
    railing->setSymbol(2, testing_support::makePanelSymbol(36.0, 2.0, 36.0, previewRed(), &document));
    railing->setSymbolMode(2, 2);
    // Kept only to be compared as an address. OK puts the copy from the working wall in its place,
    // so this pointer must not be followed afterwards.
    const baseSymbol* before = railing->getSymbol(2);
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  press(dialog, wxID_OK);
              }),
              1);
    const baseSymbol* panel = railing->getSymbol(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel, before) << "the working wall's copy took its place";
    // The copy must find its mesh through the document's table, since the symbol does not carry
    // one of its own. A copy that lost its link would give null here.
    EXPECT_NE(panel->getMesh(true), nullptr);
    EXPECT_EQ(railing->getSymbolMode(2), 2);
    // The faces are built straight into a 3D model, without a window. The second call of
    // previewRed() gives the number already used for the panel, so a face with that number has the
    // panel's material.
    plan3D model(floor, document.getGenInfo());
    railing->buildRailingFaces(&model, nullptr);
    int painted = 0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        painted += int(face != nullptr && face->mKind == 46 && face->mMaterialIndex == previewRed());
    }
    EXPECT_GT(painted, 0) << "the panel's faces in its own material";
}

// The Materials page shows the railing beside its tree and buttons, where
// the Railing page shows it once that page is laid out (whichever page came
// first), with the note of the section; a plain wall's frame stays empty
// and has no note.
TEST_F(WallDialogTest, TheMaterialsPageShowsTheRailingPreviewBesideItsItems)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    Wall* wall = addWall({0, 50}, {120, 50}, 6);
    // The three orders matter because the Materials page places its frame to match the Railing
    // page, and that page may not have been laid out yet when Materials is shown first.
    enum Order { kMaterialsOnly, kRailingPageFirst, kRailingPageAfter };
    struct Case {
        Wall* target;
        Order order;
        const char* name;
    };
    for (const Case& one : {Case{railing, kMaterialsOnly, "railing"}, Case{railing, kRailingPageFirst, "railing page first"},
                            Case{railing, kRailingPageAfter, "railing page after"}, Case{wall, kMaterialsOnly, "wall"}}) {
        SCOPED_TRACE(one.name);
        // Each pass begins on General. The pass before ended on Materials, and a sheet opening
        // there would no longer follow the order the case describes.
        wallDlg::setLastActivePage(wallDlg::kGeneralPage);
        int drawn = -1, inside = 0;
        bool noteShown = true, overlaps = true;
        std::string note;
        wxRect place, notePlace, railingPlace, railingNote;
        EXPECT_EQ(run({one.target}, [&](wallDlg& dialog) {
                      const auto lookAtRailingPage = [&] {
                          const int page = showRailingPage(dialog);
                          railingPlace = dialog.getItemHandle(wallDlg::kRailingPreview, page)->GetRect();
                          railingNote = dialog.getItemHandle(wallDlg::kSectionNote, page)->GetRect();
                      };
                      if (one.order == kRailingPageFirst) {
                          lookAtRailingPage();
                      }
                      wxNotebook* book = dialog.getSheetBook();
                      // Materials is the last page for each kind of wall, so it is found from the
                      // end: index 4 of a railing's five pages, index 3 of a wall's four.
                      const int page = int(book->GetPageCount()) - 1;
                      book->SetSelection(size_t(page));
                      settle(150);
                      if (one.order == kRailingPageAfter) {
                          lookAtRailingPage();
                          // Looking at the Railing page has moved the book away, so Materials is
                          // brought back. This second visit is when the frame can take over the
                          // other page's position.
                          book->SetSelection(size_t(page));
                          settle(150);
                      }
                      wxWindow* frame = dialog.getItemHandle(attributesDlg::kObjectPreviewFrame, page);
                      ASSERT_NE(frame, nullptr);
                      ASSERT_TRUE(frame->IsShown());
                      place = frame->GetRect();
                      overlaps = false;
                      // Each of the page's own items that is present and visible is tested against
                      // the frame. Hidden ones are passed over, as their rectangles may lie
                      // anywhere without harm.
                      for (const int32_t item : {9110, 9111, 9112, 9113, 9114}) {
                          if (wxWindow* other = dialog.getItemHandle(item, page); other != nullptr && other->IsShown()) {
                              overlaps = overlaps || other->GetRect().Intersects(place);
                          }
                      }
                      noteShown = dialog.isItemVisible(attributesDlg::kObjectPreviewNote, page);
                      note = dialog.getItemText(attributesDlg::kObjectPreviewNote, page);
                      notePlace = dialog.getItemHandle(attributesDlg::kObjectPreviewNote, page)->GetRect();
                      frame->GetParent()->Refresh();
                      // A railing's drawing can be waited for by its pixels. A plain wall has no
                      // drawing to wait for, so it gets a fixed time in which something unwanted
                      // could still appear.
                      if (one.target == railing) {
                          testing_support::pumpEventsUntil([&] { return markedInFrame(*frame, inside) > inside / 20; },
                                                           3000);
                      } else {
                          settle(300);
                      }
                      drawn = markedInFrame(*frame, inside);
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_FALSE(overlaps) << "the frame covers the page's own items";
        ASSERT_GT(inside, 0);
        // The text is set for the plain wall too; what differs is whether the note is visible. The
        // visibility is therefore checked separately below.
        EXPECT_EQ(note, "Representative 5' section shown.");
        EXPECT_EQ(notePlace.GetLeft(), place.GetLeft());
        EXPECT_GT(notePlace.GetTop(), place.GetTop());
        if (one.target == railing) {
            EXPECT_TRUE(noteShown);
            EXPECT_GT(drawn, inside / 20) << drawn << " of " << inside << " drawn for balusters";
        } else {
            EXPECT_FALSE(noteShown);
            // The frame's own border is all there is.
            EXPECT_LT(drawn, inside / 100) << drawn << " of " << inside;
        }
        // Size, top edge and the height of the note must match the Railing page, so the picture
        // does not jump when the tabs are changed. The left edge is not compared, since it depends
        // on the items beside it.
        if (one.order != kMaterialsOnly) {
            EXPECT_EQ(place.GetSize(), railingPlace.GetSize());
            EXPECT_EQ(place.GetTop(), railingPlace.GetTop());
            EXPECT_EQ(notePlace.GetTop(), railingNote.GetTop());
        }
    }
}

// A material chosen on the Materials page shows on its preview: the
// railing's parts drawn in a red material come out red.
TEST_F(WallDialogTest, TheMaterialsPagePreviewShowsTheChosenMaterials)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    const int16_t number = previewRed();
    int before = -1, after = -1, inside = 0;
    const auto redIn = [&inside](wxWindow& frame) { return redInFrame(frame, inside); };
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  wxNotebook* book = dialog.getSheetBook();
                  const int page = int(book->GetPageCount()) - 1;
                  book->SetSelection(size_t(page));
                  settle(150);
                  wxWindow* frame = dialog.getItemHandle(attributesDlg::kObjectPreviewFrame, page);
                  ASSERT_NE(frame, nullptr);
                  frame->GetParent()->Refresh();
                  testing_support::pumpEventsUntil([&] { return markedInFrame(*frame, inside) > inside / 20; }, 3000);
                  before = redIn(*frame);
                  // What the page does when a material is chosen for every part.
                  Wall& working = *dialog.getWorkingWall();
                  // The dialog edits a working copy, and the preview draws that copy. Setting the
                  // materials on the railing itself would change nothing on screen.
                  for (int32_t part = 0; part < working.numMaterialParts(); ++part) {
                      working.setMaterialNumber(part, number);
                  }
                  // Setting a material number directly does not repaint anything, so the preview
                  // is asked to draw again.
                  dialog.drawObjectPreview(page);
                  testing_support::pumpEventsUntil([&] { return redIn(*frame) > inside / 50; }, 3000);
                  after = redIn(*frame);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    ASSERT_GT(inside, 0);
    // No red at the start is what gives the later count its meaning: the red can only come from
    // the materials set while the dialog was open.
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, inside / 50) << after << " of " << inside << " red";
}

TEST_F(WallDialogTest, RoofPitchesAreClampedToTheirLimitsAndASteepOneIsReported)
{
    // Pitches are kept as sixteenths of an inch of rise per foot. 3 becomes 3 * 16 = 48. 100 is
    // cut to 96, stored as 1536 and reported. 0.1 would be 1.6, is raised to the lowest value of
    // 4, a quarter inch, and is not reported.
    struct Case {
        std::string typed;
        int16_t stored;
        int reported;
        std::string shown;
    };
    for (const Case& c : {Case{"100", 1536, 1, "96\""}, Case{"0.1", 4, 0, "1/4\""}, Case{"3", 48, 0, "3\""}}) {
        Wall* wall = addWall({0, 0}, {120, 0}, 6);
        // With an upper pitch the start field takes the focus after typing.
        wall->setDialogUpperPitch(144);
        // A new watch for each case starts its count at zero, so a report from the steep pitch
        // cannot be counted again for the next one.
        testing_support::ReportWatch watch;
        std::string shown, lowerLabel;
        EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                      lowerLabel = dialog.getItemText(wallDlg::kLowerUnitLabel, showRoofPage(dialog));
                      enterRoof(dialog, wallDlg::kLowerPitchItem, c.typed, wallDlg::kUpperStartItem);
                      shown = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                      press(dialog, wxID_OK);
                  }),
                  1);
        EXPECT_EQ(lowerLabel, "in 12");
        EXPECT_EQ(wall->getDialogLowerPitch(), c.stored) << c.typed << " shown as " << shown;
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(countCode(watch, 272029801), c.reported) << c.typed;
    }
}

TEST_F(WallDialogTest, MetricPitchesAreTypedPerThousandAndKeptInMinutes)
{
    // The guard switches to metric for the whole case and restores the former system when it goes
    // out of scope, even if a check ends the test early.
    UnitSystemGuard metric(true);
    // A pitch typed per 1000 is stored as an angle in minutes. 6000 in 1000 is a slope of 6, about
    // 80.54 degrees, and 80.54 * 60 gives 4832. 9000 is cut to 8000: a slope of 8 is about 82.87
    // degrees or 4972 minutes, with one report.
    struct Case {
        std::string typed;
        std::string shown;
        int16_t stored;
        int reported;
    };
    for (const Case& c : {Case{"6000", "6000", 4832, 0}, Case{"9000", "8000", 4972, 1}}) {
        Wall* wall = addWall({0, 0}, {300, 0}, 10);
        // 1800 minutes are 30 degrees. The wall needs an upper pitch so that the start field is
        // enabled and can take the click after typing.
        wall->setDialogUpperPitch(1800);
        testing_support::ReportWatch watch;
        std::string shown, lowerLabel, upperLabel;
        EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                      const int page = showRoofPage(dialog);
                      lowerLabel = dialog.getItemText(wallDlg::kLowerUnitLabel, page);
                      upperLabel = dialog.getItemText(wallDlg::kUpperUnitLabel, page);
                      enterRoof(dialog, wallDlg::kLowerPitchItem, c.typed, wallDlg::kUpperStartItem);
                      shown = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                      press(dialog, wxID_OK);
                  }),
                  1);
        EXPECT_EQ(lowerLabel, "Pitch (in 1000)");
        EXPECT_EQ(upperLabel, "Pitch (in 1000)");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(wall->getDialogLowerPitch(), c.stored) << c.typed;
        EXPECT_EQ(countCode(watch, 272029802), c.reported) << c.typed;
    }
}

// When the angle style changes while the dialog is up (its style dialog),
// the General page shows the wall's angle again in the new style, as a
// dialog opened in that style shows it.
TEST_F(WallDialogTest, TheGeneralPageShowsItsAngleAgainInANewAngleStyle)
{
    // The member initialiser saves the global style before the constructor body changes it, and
    // the destructor puts it back. The setting therefore returns however the test ends.
    struct AngleStyle {
        int16_t style = gAngleDisplayStyle;
        AngleStyle() { gAngleDisplayStyle = kAngleStyleDegreesMinutes; }
        ~AngleStyle() { gAngleDisplayStyle = style; }
    } minutes;
    // Half a degree is chosen on purpose: 12.5 in decimals reads differently from 12 degrees 30
    // minutes. With a whole degree the two styles could be harder to tell apart.
    const double radians = 12.5 * std::numbers::pi / 180.0;
    Wall* wall = addWall({0, 0}, {120 * std::cos(radians), 120 * std::sin(radians)}, 6);
    std::string before, after, thickness;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  before = field(dialog, wallDlg::kAngleItem)->GetValue().utf8_string();
                  // The new style is set first and the handler called after it, since the handler
                  // shows the fields again in whatever style is current.
                  gAngleDisplayStyle = kAngleStyleDecimal;
                  dialog.onStyleButton();
                  after = field(dialog, wallDlg::kAngleItem)->GetValue().utf8_string();
                  thickness = field(dialog, wallDlg::kThicknessItem)->GetValue().utf8_string();
                  press(dialog, wxID_CANCEL);
              }),
              0);
    std::string fresh;
    // A second dialog, opened when the style is already decimal, supplies the expected text. The
    // test thus needs no knowledge of how an angle is written.
    run({wall}, [&](wallDlg& dialog) {
        fresh = field(dialog, wallDlg::kAngleItem)->GetValue().utf8_string();
        press(dialog, wxID_CANCEL);
    });
    EXPECT_NE(before, after);
    EXPECT_EQ(after, fresh);
    // Showing the angle again must not disturb the other fields, so the thickness still has to
    // read as it did.
    EXPECT_EQ(thickness, "6\"");
}

// With the plan showing pitches as angles the page shows and reads degrees:
// a typed angle is kept as the rise per foot (imperial) or in minutes
// (metric), clamped to 1.2..80 degrees, the text rewritten only when the
// clamp moves it by more than a tenth of a degree.
TEST_F(WallDialogTest, PitchesShownAsAnglesAreTypedInDegreesAndClampedToTheirLimits)
{
    document.getGenInfo()->setDisplayOption(34, true);
    struct DecimalAngles {
        int16_t style = gAngleDisplayStyle;
        DecimalAngles() { gAngleDisplayStyle = kAngleStyleDecimal; }
        ~DecimalAngles() { gAngleDisplayStyle = style; }
    } decimal;
    // In inches the stored value is 192 * tan(angle). 45 gives 192. 85 is cut to 80, giving 1089
    // with a report. 1.15 is raised to 1.2, which stores 4, and the text stays because the move is
    // only 0.05. 359 ends at the same 4, but its text is rewritten. In metric the value is
    // minutes: 30 is 1800, and 81 is cut to 80 * 60 = 4800.
    struct Case {
        bool metric;
        std::string typed;
        int16_t stored;
        int reported;
        bool rewritten;
    };
    for (const Case& c : {Case{false, "45", 192, 0, false}, Case{false, "85", 1089, 1, true},
                          Case{false, "1.15", 4, 0, false}, Case{false, "359", 4, 0, true},
                          Case{true, "30", 1800, 0, false}, Case{true, "81", 4800, 1, true}}) {
        UnitSystemGuard units(c.metric);
        Wall* wall = addWall({0, 0}, {300, 0}, 10);
        // The starting pitch is given in the unit of the system under test: 96 sixteenths is a
        // rise of 6 in 12, whose angle is atan(0.5) = 26.565051 degrees, and 1350 minutes divided
        // by 60 is 22.5 degrees.
        wall->setDialogLowerPitch(c.metric ? 1350 : 96);
        wall->setDialogUpperPitch(c.metric ? 1800 : 144);
        testing_support::ReportWatch watch;
        std::string before, shown, lowerLabel, upperLabel;
        EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                      const int page = showRoofPage(dialog);
                      before = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                      lowerLabel = dialog.getItemText(wallDlg::kLowerUnitLabel, page);
                      upperLabel = dialog.getItemText(wallDlg::kUpperUnitLabel, page);
                      enterRoof(dialog, wallDlg::kLowerPitchItem, c.typed, wallDlg::kUpperStartItem);
                      shown = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                      press(dialog, wxID_OK);
                  }),
                  1);
        // 6 in 12, or 22.5 degrees.
        EXPECT_EQ(before, c.metric ? "22.5" : "26.565051") << c.typed;
        EXPECT_EQ(lowerLabel, "Pitch (degrees)");
        EXPECT_EQ(upperLabel, "Pitch (degrees)");
        EXPECT_EQ(wall->getDialogLowerPitch(), c.stored) << c.typed;
        EXPECT_EQ(shown != c.typed, c.rewritten) << c.typed << " shown as " << shown;
        // The two unit systems report a pitch that is too steep under different codes, so the code
        // is chosen along with the system.
        EXPECT_EQ(countCode(watch, c.metric ? 272029802 : 272029801), c.reported) << c.typed;
    }
}

TEST_F(WallDialogTest, AnEmptiedLowerPitchShowsTheDefaultAndStoresNone)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    // 48 sixteenths show as 3\" at first, so the default text that appears later cannot be
    // mistaken for the old value.
    wall->setDialogLowerPitch(48);
    wall->setDialogUpperPitch(144);
    std::string before, after;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  showRoofPage(dialog);
                  before = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                  // The empty text takes the path of enterRoof that deletes the contents. Leaving
                  // the field then fills in the default marked (D), while the wall gets -1,
                  // meaning that it has no pitch of its own.
                  enterRoof(dialog, wallDlg::kLowerPitchItem, "", wallDlg::kUpperStartItem);
                  after = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(before, "3\"");
    EXPECT_EQ(after, "6\" (D)");
    EXPECT_EQ(wall->getDialogLowerPitch(), -1);
}

TEST_F(WallDialogTest, OneRoofOptionAtATimeAndAGableTakesNoPitch)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    bool kneeAfterGable = true, pitchEnabledWithKnee = false, pitchEnabledWithGable = true;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  showRoofPage(dialog);
                  // The two options are clicked one after the other without clearing the first by
                  // hand. Choosing the gable has to switch off the knee wall, and it also disables
                  // the pitch, which the knee wall had left open.
                  clickOn(user, roofBox(dialog, wallDlg::kKneeWallItem));
                  pitchEnabledWithKnee = roofField(dialog, wallDlg::kLowerPitchItem)->IsEnabled();
                  clickOn(user, roofBox(dialog, wallDlg::kFullGableItem));
                  kneeAfterGable = roofBox(dialog, wallDlg::kKneeWallItem)->Get3StateValue() == wxCHK_CHECKED;
                  pitchEnabledWithGable = roofField(dialog, wallDlg::kLowerPitchItem)->IsEnabled();
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_TRUE(pitchEnabledWithKnee);
    EXPECT_FALSE(kneeAfterGable);
    EXPECT_FALSE(pitchEnabledWithGable);
    // The mask 30 covers the four bits 2, 4, 8 and 16. Only 2 may be left, so neither the knee
    // wall's 8 nor another option in that group survives next to the gable.
    EXPECT_EQ(wall->getWallFlags() & 30u, 2u);
}

TEST_F(WallDialogTest, UncheckingUpperRemovesTheUpperPitchAndItsStart)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    wall->setDialogUpperPitch(144);
    // The start height is set as well because it makes no sense without an upper pitch. Clearing
    // the box has to reset both to -1, not just the pitch.
    wall->setDialogUpperPitchStart(5000);
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  showRoofPage(dialog);
                  clickOn(user, roofBox(dialog, wallDlg::kUpperItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(wall->getDialogUpperPitch(), -1);
    EXPECT_EQ(wall->getDialogUpperPitchStart(), -1);
}

TEST_F(WallDialogTest, AStartHeightBelowTheLowestRisesToItAndTheDistanceReadsZero)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    wall->setDialogUpperPitch(144);
    wall->setDialogUpperPitchStart(20000);
    std::string distance;
    int32_t lowest = 0;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  showRoofPage(dialog);
                  // The lowest height is asked of the open dialog, because it depends on the wall
                  // and not on a fixed number.
                  lowest = dialog.minimumStartHeight();
                  enterRoof(dialog, wallDlg::kUpperStartItem, "1", wallDlg::kLowerPitchItem);
                  distance = roofField(dialog, wallDlg::kBaselineItem)->GetValue().utf8_string();
                  press(dialog, wxID_OK);
              }),
              1);
    // The typed 1 inch equals 16 sixteenths. This makes sure that it lay below the limit, as
    // otherwise no value would have been raised. The wall must then hold exactly the limit, with
    // the pitch unchanged.
    EXPECT_GT(lowest, 16);
    EXPECT_EQ(wall->getDialogUpperPitchStart(), lowest);
    EXPECT_EQ(wall->getDialogUpperPitch(), 144);
    EXPECT_TRUE(distance == "0\"" || distance == "0'") << distance;
}

TEST_F(WallDialogTest, SeveralWallsKeepTheirOwnRoofLengthsAndTheirDifferingPitches)
{
    Wall* a = addWall({0, 0}, {120, 0}, 6);
    Wall* b = addWall({0, 60}, {200, 60}, 6);
    // The two walls differ in roof length and in lower pitch, and one length is -1. Nothing but
    // the knee wall box is clicked, so OK may write that option to both and has to leave each wall
    // its own numbers.
    a->setDialogRoofLength(300);
    b->setDialogRoofLength(-1);
    a->setDialogLowerPitch(48);
    b->setDialogLowerPitch(96);
    std::string pitch;
    EXPECT_EQ(run({a, b}, [&](wallDlg& dialog) {
                  showRoofPage(dialog);
                  pitch = roofField(dialog, wallDlg::kLowerPitchItem)->GetValue().utf8_string();
                  clickOn(user, roofBox(dialog, wallDlg::kKneeWallItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(pitch, "no change");
    EXPECT_EQ(a->getDialogRoofLength(), 300);
    EXPECT_EQ(b->getDialogRoofLength(), -1);
    EXPECT_EQ(a->getDialogLowerPitch(), 48);
    EXPECT_EQ(b->getDialogLowerPitch(), 96);
    EXPECT_EQ(a->getWallFlags() & 8u, 8u);
    EXPECT_EQ(b->getWallFlags() & 8u, 8u);
}

// The chooser that a library button opens, driven once it is on screen: a
// click on the entry, then OK (or Cancel).
class ChooserDriver {
public:
    // Must be constructed before the click that opens the chooser. The chooser runs an event loop
    // of its own inside that click, and only a timer already started can act within it.
    ChooserDriver(wxUIActionSimulator& user, std::string title, int entry, bool ok)
        : mUser(user), mTitle(std::move(title)), mEntry(entry), mOk(ok)
    {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        mTimer.StartOnce(20);
    }
    // The timer's handler refers to this object, so the timer is stopped before the object goes,
    // in case the chooser never appeared.
    ~ChooserDriver() { mTimer.Stop(); }
    bool wasShown() const { return mShown; }
    const std::vector<std::string>& entries() const { return mEntries; }

private:
    // Looks once for a visible dialog with the expected title. If there is none, the one-shot
    // timer is started again 20 ms later; once the chooser has been handled, the function returns
    // without restarting it, so a chooser is driven a single time.
    void poll()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog == nullptr || !dialog->IsShown() || dialog->GetTitle().utf8_string() != mTitle) {
                continue;
            }
            // Set before the list is read and clicked, so wasShown() says only that the chooser
            // was found. Callers let some more events run before they use the entries.
            mShown = true;
            wxListBox* list = nullptr;
            for (wxWindow* child : dialog->GetChildren()) {
                // Keeps the first list box among the direct children and ignores later ones.
                list = list != nullptr ? list : dynamic_cast<wxListBox*>(child);
            }
            if (list != nullptr) {
                for (unsigned i = 0; i < list->GetCount(); ++i) {
                    mEntries.push_back(list->GetString(i).utf8_string());
                }
                // Clicks down the list until the entry is the one picked,
                // each click far enough from the last that the two make no
                // double click.
                const wxRect place = list->GetScreenRect();
                // The height of a row is not known here, so the clicks move down in steps of 8
                // pixels until the wanted entry is selected. The rectangle is in screen
                // coordinates because the simulator moves the mouse on the screen.
                for (int y = place.GetTop() + 4; y < place.GetBottom() && list->GetSelection() != mEntry; y += 8) {
                    mUser.MouseMove(place.GetLeft() + 20, y);
                    settle(20);
                    mUser.MouseClick();
                    settle(40);
                }
            }
            clickOn(mUser, dialog->FindWindow(mOk ? 1 : 2));
            return;
        }
        mTimer.StartOnce(20);
    }

    // Held by reference, so the simulator has to outlive the driver. The tests pass the fixture's
    // own.
    wxUIActionSimulator& mUser;
    std::string mTitle;
    int mEntry;
    bool mOk;
    bool mShown = false;
    std::vector<std::string> mEntries;
    wxTimer mTimer;
};

// A railing the dialog turns into a beam has nothing left to set on its
// Railing page: every control there is disabled and the preview hidden. The
// Beam box is hidden on a railing's General page, so the click is sent to
// it as the box would send it; without it the page stays open to changes.
TEST_F(WallDialogTest, ARailingMadeABeamHasItsRailingPageLocked)
{
    for (const bool beam : {false, true}) {
        SCOPED_TRACE(beam ? "made a beam" : "left a railing");
        // Each sheet opens on General, where the Beam box is.
        wallDlg::setLastActivePage(wallDlg::kGeneralPage);
        Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
        bool beamShown = true, solidEnabled = !beam, heightEnabled = !beam, previewShown = !beam;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      beamShown = dialog.isItemVisible(wallDlg::kBeamItem, 0);
                      if (beam) {
                          // The local variable has the same name as the fixture's helper and would
                          // hide it, hence the call through this.
                          wxCheckBox* box = this->box(dialog, wallDlg::kBeamItem);
                          if (box == nullptr) {
                              ADD_FAILURE() << "no Beam box";
                              press(dialog, wxID_CANCEL);
                              return;
                          }
                          // SetValue changes the box without sending an event. The dialog would
                          // not notice it, so the event that a click would cause is built by hand
                          // and sent to the box's handler.
                          box->SetValue(true);
                          wxCommandEvent click(wxEVT_CHECKBOX, wallDlg::kBeamItem);
                          click.SetEventObject(box);
                          click.SetInt(1);
                          box->GetEventHandler()->ProcessEvent(click);
                          settle(60);
                      }
                      const int page = showRailingPage(dialog);
                      solidEnabled = dialog.isItemEnabled(wallDlg::kSolidItem, page);
                      heightEnabled = dialog.isItemEnabled(wallDlg::kRailingHeightItem, page);
                      previewShown = dialog.isItemVisible(wallDlg::kRailingPreview, page);
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_FALSE(beamShown) << "a railing's General page shows no Beam";
        EXPECT_EQ(solidEnabled, !beam);
        EXPECT_EQ(heightEnabled, !beam);
        EXPECT_EQ(previewShown, !beam);
        // Turning it into a beam happened only on the working wall. After Cancel the railing in
        // the plan must still be one.
        EXPECT_TRUE(railing->isRailing());
        EXPECT_FALSE(railing->isBeam());
    }
}

TEST_F(WallDialogTest, TheRailingTypeShownIsTheFirstOfTheWallsTypeBits)
{
    // Several type bits may be set at once, yet one button is shown. 0x5 is 0x1 and 0x4 and shows
    // balusters; 0x102 is 0x100 and 0x2 and shows the middle rail; 0x500 is 0x400 and 0x100 and
    // shows no rail. 0x8 is a post option, not a type, so with no type bit the railing shows as
    // open.
    struct Case {
        uint32_t flags;
        int32_t shown;
    };
    for (const Case& c : {Case{0x5, wallDlg::kBalustersItem}, Case{0x4, wallDlg::kSolidItem},
                          Case{0x102, wallDlg::kMiddleRailItem}, Case{0x500, wallDlg::kNoRailItem},
                          Case{0x400, wallDlg::kPanelsItem}, Case{0x8, wallDlg::kOpenItem}}) {
        Wall* railing = addRailing({0, 0}, {120, 0}, 4, c.flags);
        std::vector<int32_t> on;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      showRailingPage(dialog);
                      on = checkedTypes(dialog);
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(on, std::vector<int32_t>{c.shown}) << std::hex << c.flags;
    }
}

TEST_F(WallDialogTest, SolidTakesPostToRailAndPanelsGiveItUpAndOfferTheirLibrary)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    bool libraryAtFirst = true, railAfterSolid = false, railAfterPanels = true, libraryAfterPanels = false;
    std::vector<int32_t> typesAfterPanels;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  libraryAtFirst = dialog.isItemEnabled(wallDlg::kPanelLibraryItem, dialog.pageOf(wallDlg::kRailingPage));
                  // Solid switches on Post to Rail, and choosing Panels right after switches it
                  // off again, so one pass shows both directions. The library button follows the
                  // type: it is off for balusters and on for panels.
                  clickOn(user, railingItem(dialog, wallDlg::kSolidItem));
                  railAfterSolid = checked(dialog, wallDlg::kPostToRailItem);
                  clickOn(user, railingItem(dialog, wallDlg::kPanelsItem));
                  railAfterPanels = checked(dialog, wallDlg::kPostToRailItem);
                  typesAfterPanels = checkedTypes(dialog);
                  libraryAfterPanels =
                      dialog.isItemEnabled(wallDlg::kPanelLibraryItem, dialog.pageOf(wallDlg::kRailingPage));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(libraryAtFirst);
    EXPECT_TRUE(railAfterSolid);
    EXPECT_FALSE(railAfterPanels);
    EXPECT_EQ(typesAfterPanels, std::vector<int32_t>{wallDlg::kPanelsItem});
    EXPECT_TRUE(libraryAfterPanels);
    // The mask takes in the type bits and the post to rail bit 0x8. Only 0x400 may remain, so the
    // baluster bit and the solid bit passed through on the way are both gone.
    EXPECT_EQ(railing->getRailingFlags() & 0x50F, 0x400u);
    EXPECT_TRUE(railing->isRailing());
}

TEST_F(WallDialogTest, OnePostOptionAtATimeAndPostsToTheCeilingTakeNoNewelHeight)
{
    // The railing starts with Post to Rail on. The height of the newels is then fixed by the rail,
    // so its field is closed from the start.
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1 | 0x8);
    bool newelBefore = true, railAfterCeiling = true, newelAfterCeiling = true, newelAfterUncheck = false;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  newelBefore = dialog.isItemEnabled(wallDlg::kNewelHeightItem, page);
                  clickOn(user, railingBox(dialog, wallDlg::kPostToCeilingItem));
                  railAfterCeiling = checked(dialog, wallDlg::kPostToRailItem);
                  newelAfterCeiling = dialog.isItemEnabled(wallDlg::kNewelHeightItem, page);
                  // Three post options have now been on in turn, and each must have replaced the
                  // one before. The mask 0x38 covers their three bits, and only 0x10, posts to the
                  // beam, may be left.
                  clickOn(user, railingBox(dialog, wallDlg::kPostToBeamItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(newelBefore);
    EXPECT_FALSE(railAfterCeiling);
    EXPECT_FALSE(newelAfterCeiling);
    EXPECT_EQ(railing->getRailingFlags() & 0x38, 0x10u);

    // With no post option left the newel height is the user's again.
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  // The first dialog stored Post to Beam, so a click on that box now clears it.
                  // With none of the three set, the field for the newel height opens.
                  clickOn(user, railingBox(dialog, wallDlg::kPostToBeamItem));
                  newelAfterUncheck = dialog.isItemEnabled(wallDlg::kNewelHeightItem, page);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_TRUE(newelAfterUncheck);
    EXPECT_EQ(railing->getRailingFlags() & 0x38, 0u);
}

TEST_F(WallDialogTest, RaiseShoeAndNoShoeExcludeEachOtherAndSolidRailingsHaveNoShoeChoice)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    bool raisedAfterNoShoe = true, noShoeWhenSolid = true, raiseWhenSolid = true;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  // Raise Shoe is set first and No Shoe after it, so the first has to go off by
                  // itself.
                  clickOn(user, railingBox(dialog, wallDlg::kRaiseShoeItem));
                  clickOn(user, railingBox(dialog, wallDlg::kNoShoeItem));
                  raisedAfterNoShoe = checked(dialog, wallDlg::kRaiseShoeItem);
                  clickOn(user, railingItem(dialog, wallDlg::kSolidItem));
                  noShoeWhenSolid = dialog.isItemEnabled(wallDlg::kNoShoeItem, page);
                  raiseWhenSolid = dialog.isItemEnabled(wallDlg::kRaiseShoeItem, page);
                  // Solid disables both boxes, and the railing is then changed back to balusters
                  // before OK. The earlier choice must have survived the detour: of the two shoe
                  // bits in 0x280 only 0x200, No Shoe, is stored.
                  clickOn(user, railingItem(dialog, wallDlg::kBalustersItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(raisedAfterNoShoe);
    EXPECT_FALSE(noShoeWhenSolid);
    EXPECT_FALSE(raiseWhenSolid);
    EXPECT_EQ(railing->getRailingFlags() & 0x280, 0x200u);
}

TEST_F(WallDialogTest, LargePostsAreHalfAsWideAgainAsTheRailingAndRiseAboveIt)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1 | 0x8);
    railing->setRailingHeight(576);
    // Sizes are in sixteenths of an inch. The newels start 64 wide, which is the railing's
    // thickness of 4, and 576 or 36\" high, level with the rail. The other sizes are passed back
    // as they are, because the call sets all of them.
    railing->setRailingSizes(railing->getNewelSpacing(), railing->getBalusterSpacing(), railing->getBalusterWidth(), 64,
                             576);
    std::string shownNewel;
    bool railAfter = true;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  clickOn(user, railingBox(dialog, wallDlg::kLargePostsItem));
                  shownNewel = railingField(dialog, wallDlg::kNewelHeightItem)->GetValue().utf8_string();
                  railAfter = checked(dialog, wallDlg::kPostToRailItem);
                  press(dialog, wxID_OK);
              }),
              1);
    // Large posts are 64 * 3 / 2 = 96 wide and stand 64 above the rail: 576 + 64 = 640, shown as
    // 40\". They no longer end at the rail, so Post to Rail is switched off while the railing's
    // own height stays.
    EXPECT_EQ(railing->getNewelWidth(), 96);
    EXPECT_EQ(railing->getNewelHeight(), 640);
    EXPECT_EQ(railing->getRailingHeight(), 576);
    EXPECT_EQ(shownNewel, "40\"");
    EXPECT_FALSE(railAfter);
    EXPECT_EQ(railing->getRailingFlags() & 0x8, 0u);

    // Opened again, the posts are large; unchecked they are as wide as the
    // railing is thick and as high as it.
    bool largeShown = false;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  largeShown = checked(dialog, wallDlg::kLargePostsItem);
                  // No flag is asked for directly: that the box is on again in a new dialog shows
                  // that the size alone tells large posts. Clearing it has to lead back to 64 and
                  // 576, the values of the start.
                  clickOn(user, railingBox(dialog, wallDlg::kLargePostsItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_TRUE(largeShown);
    EXPECT_EQ(railing->getNewelWidth(), 64);
    EXPECT_EQ(railing->getNewelHeight(), 576);
}

TEST_F(WallDialogTest, TypedSizesReachTheRailingAndAnEmptiedFieldComesBack)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x1);
    railing->setRailingHeight(576);
    std::string afterEmptying;
    EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  wxTextCtrl* height = railingField(dialog, wallDlg::kRailingHeightItem);
                  clickOn(user, height);
                  // As in enterRoof, the focus has to arrive before the keys are sent. The field
                  // is emptied rather than overtyped because leaving it empty is the case under
                  // test.
                  testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == height; }, 2000);
                  height->SelectAll();
                  user.Char(WXK_DELETE);
                  testing_support::pumpEventsUntil([&] { return height->GetValue().empty(); }, 3000);
                  clickOn(user, railingField(dialog, wallDlg::kBalusterSpacingItem));
                  settle(60);
                  afterEmptying = height->GetValue().utf8_string();
                  typeInto(user, railingField(dialog, wallDlg::kBalusterSpacingItem), "4");
                  typeInto(user, railingField(dialog, wallDlg::kNewelSpacingItem), "48");
                  // Clicking into the height field ends the edit of the newel spacing, the last
                  // value typed. The height itself is not changed by this.
                  clickOn(user, railingField(dialog, wallDlg::kRailingHeightItem));
                  settle(60);
                  press(dialog, wxID_OK);
              }),
              1);
    // An empty height is not accepted, and the old 576 / 16 = 36 inches come back. The typed sizes
    // are stored in sixteenths: 4 becomes 64 and 48 becomes 768.
    EXPECT_EQ(afterEmptying, "36\"");
    EXPECT_EQ(railing->getRailingHeight(), 576);
    EXPECT_EQ(railing->getBalusterSpacing(), 64);
    EXPECT_EQ(railing->getNewelSpacing(), 768);
}

TEST_F(WallDialogTest, TheFencePageHasNoTypeButtonsAndTwoFencesKeepTheirOwnBits)
{
    // The two fences differ in the fence bit, the type bit and the post bit, and also in height.
    // None of this can be changed on the page, since the buttons for it are missing there.
    Wall* a = addRailing({0, 0}, {120, 0}, 4, 0x2000 | 0x4 | 0x8);
    Wall* b = addRailing({0, 60}, {200, 60}, 4, 0x4000 | 0x1 | 0x20);
    a->setRailingHeight(576);
    b->setRailingHeight(800);
    std::string title, heightShown;
    bool hasTypes = true, hasPostOptions = true;
    EXPECT_EQ(run({a, b}, [&](wallDlg& dialog) {
                  const int page = showRailingPage(dialog);
                  title = dialog.getSheetBook()->GetPageText(size_t(page)).utf8_string();
                  hasTypes = railingItem(dialog, wallDlg::kBalustersItem) != nullptr;
                  hasPostOptions = railingItem(dialog, wallDlg::kPostToRailItem) != nullptr;
                  heightShown = railingField(dialog, wallDlg::kRailingHeightItem)->GetValue().utf8_string();
                  // One size is typed so that OK has something to write. Writing it must not carry
                  // the first fence's bits over to the second.
                  typeInto(user, railingField(dialog, wallDlg::kNewelSpacingItem), "60");
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Fencing Specification");
    EXPECT_EQ(title, "Fence Style");
    EXPECT_FALSE(hasTypes);
    EXPECT_FALSE(hasPostOptions);
    EXPECT_NE(heightShown.find("No Change"), std::string::npos) << heightShown;
    // The mask takes in the fence, type and post bits. Each fence must come out with exactly the
    // three it was made with.
    EXPECT_EQ(a->getRailingFlags() & 0x753F, 0x2000u | 0x4u | 0x8u);
    EXPECT_EQ(b->getRailingFlags() & 0x753F, 0x4000u | 0x1u | 0x20u);
    EXPECT_EQ(a->getRailingHeight(), 576);
    EXPECT_EQ(b->getRailingHeight(), 800);
    EXPECT_TRUE(a->isRailing());
    EXPECT_TRUE(b->isRailing());
}

TEST_F(WallDialogTest, TwoRailingsTakeTheCheckedTypeAndStayRailings)
{
    // Only the first railing has 0x40, exterior materials, so that box is undetermined. It is not
    // clicked, and on OK each railing keeps its own state.
    Wall* a = addRailing({0, 0}, {120, 0}, 4, 0x1 | 0x40);
    Wall* b = addRailing({0, 60}, {200, 60}, 4, 0x2);
    wxCheckBoxState exterior = wxCHK_CHECKED;
    EXPECT_EQ(run({a, b}, [&](wallDlg& dialog) {
                  showRailingPage(dialog);
                  exterior = railingBox(dialog, wallDlg::kExteriorMaterialsItem)->Get3StateValue();
                  clickOn(user, railingItem(dialog, wallDlg::kNoRailItem));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(exterior, wxCHK_UNDETERMINED);
    // No Rail is 0x100 and takes the place of 0x1 in one railing and of 0x2 in the other. The 0x40
    // is still there in the first and absent in the second, so the type was written without
    // touching the rest.
    EXPECT_EQ(a->getRailingFlags() & 0x547, 0x100u | 0x40u);
    EXPECT_EQ(b->getRailingFlags() & 0x547, 0x100u);
    EXPECT_TRUE(a->isRailing());
    EXPECT_TRUE(b->isRailing());
}

TEST_F(WallDialogTest, ThePanelLibraryOffersItsChoicesAndOnlyOkKeepsTheChosenOne)
{
    for (const bool ok : {true, false}) {
        Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x400);
        railing->setSymbolMode(2, 0);
        std::vector<std::string> offered;
        bool shown = false;
        // The value -3 stands for a function that never ran, and -2 below for a dialog without a
        // chooser. Both differ from any entry, so a failure tells which it was.
        int choice = -3, modeShown = -3;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      showRailingPage(dialog);
                      ChooserDriver driver(user, "Panel Library", 1, true);
                      clickOn(user, railingItem(dialog, wallDlg::kPanelLibraryItem));
                      testing_support::pumpEventsUntil([&] { return driver.wasShown(); }, 3000);
                      settle(100);
                      shown = driver.wasShown();
                      offered = driver.entries();
                      choice = dialog.getPanelChooser() != nullptr ? dialog.getPanelChooser()->getChoice() : -2;
                      // The choice reaches the working wall as soon as the chooser closes, before
                      // OK or Cancel of the wall dialog. The railing in the plan is compared after
                      // that: it takes mode 1 with OK and keeps 0 with Cancel.
                      modeShown = dialog.getWorkingWall()->getSymbolMode(2);
                      press(dialog, ok ? wxID_OK : wxID_CANCEL);
                  }),
                  ok ? 1 : 0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(offered, (std::vector<std::string>{"solid", "frame", "none"}));
        EXPECT_EQ(choice, 1);
        EXPECT_EQ(modeShown, 1);
        EXPECT_EQ(railing->getSymbolMode(2), ok ? 1 : 0) << (ok ? "OK" : "Cancel");
    }
}

// A library home of its own for one case: the settings and the referenced
// library folder below a temporary folder, holding one library file with a
// railing panel, and no library manager before or after.
class PanelLibraryHome {
public:
    PanelLibraryHome()
        : mRoot(testing_support::makeTempFolder("panel_library")), mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        // A manager left from an earlier case would still hold that case's libraries, so it is
        // ended before the folders change. The new one is created only after the library file is
        // complete.
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
        std::filesystem::create_directories(mRoot / "referenced");
        LibraryDatabase database((mRoot / "referenced" / "Panels.brolt").string());
        LibraryDatabaseTransaction transaction(database);
        database.storeLibraryObject(*panelElement(15));
        // The element is in the file only after the commit. A manager opened before it would find
        // an empty library and the chooser would not offer the Library entry.
        transaction.commit();
        // The program opens its libraries when it starts.
        LibraryDatabaseManager::getInstance();
    }
    ~PanelLibraryHome() { LibraryDatabaseManager::terminate(); }
    // A copy would end the shared library manager a second time and while the other object still
    // needs it, so copying is forbidden.
    PanelLibraryHome(const PanelLibraryHome&) = delete;
    PanelLibraryHome& operator=(const PanelLibraryHome&) = delete;

    // A library element of a panel 36 wide and 40 high, of the category.
    static std::shared_ptr<libSymbolElement> panelElement(int32_t category)
    {
        // The height of 40 matters most: it differs from a new railing's 36, so the tests can see
        // that taking the panel sets the railing height.
        auto symbol = std::make_shared<baseSymbol>(nullptr);
        symbol->setSymbolKind(category);
        symbol->setDimension(0, 36.0);
        symbol->setDimension(1, 2.0);
        symbol->setDimension(2, 40.0);
        auto element = std::make_shared<libSymbolElement>(symbol);
        element->setName("Test Panel");
        element->setKind(category);
        return element;
    }

private:
    // Declared first because the environment guard below is initialised from this path. The
    // destructor body ends the manager before the two guards restore the preferences and the
    // environment.
    std::filesystem::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
};

// With a library holding a railing symbol the panel chooser ends with
// "Library": the symbol the library chooser gives becomes the railing's
// panel in the library mode and sets its railing height, and only OK keeps
// it; a symbol of another category, or the library chooser cancelled,
// changes nothing.
TEST_F(WallDialogTest, ThePanelLibraryTakesARailingSymbolFromALibrary)
{
    // Lives for the whole case, so the library stays open through all passes. Without it the
    // chooser offers three entries instead of four.
    const PanelLibraryHome home;
    struct Case {
        const char* name;
        int32_t category;  // of the symbol the library chooser gives; -1: cancelled
        bool ok;
        bool taken;
    };
    for (const Case& one : {Case{"taken, OK", 15, true, true}, Case{"taken, Cancel", 15, false, true},
                            Case{"another category", 5, true, false}, Case{"library cancelled", -1, true, false}}) {
        SCOPED_TRACE(one.name);
        // Stands in for the library chooser, which would otherwise open as a further dialog. It
        // gives back an element of the category the case names, or null as a cancelled chooser
        // does, and checks on the way which category the dialog asked for. The guard lasts for one
        // pass.
        HookGuard<dlgPartLib::LibraryPick> library(dlgPartLib::setLibraryPick, [&](coreWindow*, const baseSymbol& probe) {
            EXPECT_EQ(probe.getSymbolKind(), 15) << "the library opens on the railing symbols";
            return one.category < 0 ? nullptr
                                    : std::shared_ptr<libObjectElement>(PanelLibraryHome::panelElement(one.category));
        });
        Wall* railing = addRailing({0, 0}, {120, 0}, 4, 0x400);
        railing->setSymbolMode(2, 0);
        std::vector<std::string> offered;
        int modeShown = -3;
        bool symbolShown = false;
        std::string heightShown;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      showRailingPage(dialog);
                      // Entry 3 is Library, the one added after the three fixed choices. Picking
                      // it calls the hook above.
                      ChooserDriver driver(user, "Panel Library", 3, true);
                      clickOn(user, railingItem(dialog, wallDlg::kPanelLibraryItem));
                      testing_support::pumpEventsUntil([&] { return driver.wasShown(); }, 3000);
                      settle(100);
                      offered = driver.entries();
                      modeShown = dialog.getWorkingWall()->getSymbolMode(2);
                      symbolShown = dialog.getWorkingWall()->getSymbol(2) != nullptr;
                      heightShown = railingField(dialog, wallDlg::kRailingHeightItem)->GetValue().utf8_string();
                      press(dialog, one.ok ? wxID_OK : wxID_CANCEL);
                  }),
                  one.ok ? 1 : 0);
        EXPECT_EQ(offered, (std::vector<std::string>{"solid", "frame", "none", "Library"}));
        EXPECT_EQ(symbolShown, one.taken);
        // Category 5 and the cancelled chooser both leave mode 0 and the height of 36\", so
        // neither a wrong symbol nor a missing one counts as a choice.
        EXPECT_EQ(modeShown, one.taken ? 2 : 0);
        EXPECT_EQ(heightShown, one.taken ? "40\"" : "36\"");
        // Taken and kept are two things: with Cancel the open dialog has already shown the panel
        // and its height, but the railing must still have neither. Where both hold, 40 inches are
        // stored as 40 * 16 = 640.
        const bool kept = one.taken && one.ok;
        EXPECT_EQ(railing->getSymbol(2) != nullptr, kept);
        EXPECT_EQ(railing->getSymbolMode(2), kept ? 2 : 0);
        EXPECT_EQ(railing->getRailingHeight(), kept ? 640 : 576);
    }
}

TEST_F(WallDialogTest, OkGivesTheFireplacesOfAFoundationWallEveryOptionAndOthersNone)
{
    Wall* foundation = addWall({0, 0}, {120, 0}, 8);
    foundation->setFoundationWall(true);
    Wall* wall = addWall({0, 60}, {120, 60}, 6);
    // The test owns the fireplaces, while the walls' lists hold bare pointers to them. They have
    // to be taken out of the lists before these owners go at the end of the test.
    auto inFoundation = std::make_unique<firePlaceO>(&document);
    auto inWall = std::make_unique<firePlaceO>(&document);
    foundation->getOpeningList().push_back(inFoundation.get());
    wall->getOpeningList().push_back(inWall.get());
    for (Wall* target : {foundation, wall}) {
        EXPECT_EQ(run({target}, [&](wallDlg& dialog) { press(dialog, wxID_OK); }), 1);
    }
    // Cancel sets nothing.
    auto cancelled = std::make_unique<firePlaceO>(&document);
    // Added only after both OK runs, so the cancelled dialog is the only one that ever sees it. A
    // value other than 0 would have to come from Cancel.
    foundation->getOpeningList().push_back(cancelled.get());
    EXPECT_EQ(run({foundation}, [&](wallDlg& dialog) { press(dialog, wxID_CANCEL); }), 0);
    for (Wall* target : {foundation, wall}) {
        // The walls live on with the document after the local fireplaces are destroyed, so no
        // pointer to one may stay behind. The owners are still alive here, which makes the checks
        // below valid.
        std::erase_if(target->getOpeningList(), [](lobject* placed) { return dynamic_cast<firePlaceO*>(placed) != nullptr; });
    }
    // 0xFF means all eight option bits are set for the foundation wall's fireplace. The ordinary
    // wall's went through the same OK and has none.
    EXPECT_EQ(inFoundation->getOpeningOptions(), 0xFF);
    EXPECT_EQ(inWall->getOpeningOptions(), 0);
    EXPECT_EQ(cancelled->getOpeningOptions(), 0);
}

TEST_F(WallDialogTest, ThePageLastBroughtForwardIsRememberedAfterTheDialog)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    int roof = -1;
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  roof = showRoofPage(dialog);
                  // The sheet is cancelled on purpose: the page is remembered whether or not the
                  // changes are kept.
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_EQ(roof, 1);
    EXPECT_EQ(wallDlg::getLastActivePage(), wallDlg::kRoofPage);
    EXPECT_EQ(run({wall}, [&](wallDlg& dialog) {
                  // A wall's pages are General, Roof, Layer, Materials, so index 2 is Layer. What
                  // is remembered is the kind of page and not this number, as the next case shows
                  // with other walls.
                  dialog.getSheetBook()->SetSelection(2);
                  settle(100);
                  press(dialog, wxID_OK);
              }),
              1);
    // The Layer page, the first of the shared pages.
    EXPECT_EQ(wallDlg::getLastActivePage(), wallDlg::kFirstSharedPage);
}

// The next wall dialog opens on the page last shown, found by what it is: a
// railing's Layer page stands one further on than a wall's, and a fence,
// which has no Roof page, opens on General.
TEST_F(WallDialogTest, TheSheetOpensOnThePageLastShownWhereTheWallHasIt)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    Wall* railing = addRailing({0, 50}, {120, 50}, 4, 0x1);
    Wall* fence = addRailing({0, 100}, {120, 100}, 4, 0x2000 | 0x1);
    // Reports the tab that was in front when the sheet opened, and only then lets the given
    // function move to another page. The page left in front is what the next call starts from, so
    // the calls below form one chain and cannot be reordered.
    const auto opensOn = [&](Wall* target, const std::function<void(wallDlg&)>& then) {
        std::string front;
        run({target}, [&](wallDlg& dialog) {
            wxNotebook* book = dialog.getSheetBook();
            front = book != nullptr && book->GetSelection() != wxNOT_FOUND
                        ? book->GetPageText(size_t(book->GetSelection())).utf8_string()
                        : "";
            then(dialog);
            press(dialog, wxID_CANCEL);
        });
        return front;
    };
    const auto nothing = [](wallDlg&) {};
    EXPECT_EQ(opensOn(wall, [&](wallDlg& dialog) { showRoofPage(dialog); }), "General");
    EXPECT_EQ(opensOn(wall, nothing), "Roof");
    EXPECT_EQ(opensOn(railing, nothing), "Roof");
    EXPECT_EQ(opensOn(fence, nothing), "General");
    // Opening on General for the fence brought General forward.
    EXPECT_EQ(opensOn(wall, [&](wallDlg& dialog) {
                  // The pages before the shared ones are counted, and that count is the index of
                  // the first shared page, Layer. A wall has two such pages and a railing three,
                  // so Layer is index 2 in one and 3 in the other.
                  dialog.getSheetBook()->SetSelection(size_t(dialog.getLeadingPageCount()));
                  settle(100);
              }),
              "General");
    EXPECT_EQ(opensOn(railing, nothing), "Layer");
    EXPECT_EQ(opensOn(fence, [&](wallDlg& dialog) {
                  // The fence's style page and the railing's page are the same kind. Shown last on
                  // a fence, it is therefore where the railing opens next, while the plain wall at
                  // the end has no such page and falls back to General.
                  dialog.getSheetBook()->SetSelection(size_t(dialog.pageOf(wallDlg::kRailingPage)));
                  settle(100);
              }),
              "Layer");
    EXPECT_EQ(opensOn(railing, nothing), "Railing");
    // The page it opens on works as when brought forward by a click.
    int shown = -1;
    opensOn(railing, [&](wallDlg& dialog) {
        auto* height = dynamic_cast<wxTextCtrl*>(
            dialog.getItemHandle(wallDlg::kRailingHeightItem, dialog.pageOf(wallDlg::kRailingPage)));
        // IsShownOnScreen also asks the parents, so the field counts only when its page is the one
        // in front. A field that exists on a page behind gives 0.
        shown = height != nullptr && height->IsShownOnScreen() ? 1 : 0;
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opensOn(wall, nothing), "General");
}

// The Materials page lists the parts the wall names: a wall's two surfaces,
// a railing's rail, newel, baluster and platform edge.
TEST_F(WallDialogTest, TheMaterialsPageListsThePartsOfTheKindOfWall)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 6);
    Wall* railing = addRailing({0, 50}, {120, 50}, 4, 0x1);
    for (Wall* target : {wall, railing}) {
        std::vector<std::string> items;
        bool editsWorkingWall = false;
        // The tree names the wall by its kind without a complaint.
        testing_support::ReportWatch watch;
        EXPECT_EQ(run({target}, [&](wallDlg& dialog) {
                      wxNotebook* book = dialog.getSheetBook();
                      const int page = int(book->GetPageCount()) - 1;
                      book->SetSelection(size_t(page));
                      settle(150);
                      auto* tree = dynamic_cast<wxTreeCtrl*>(dialog.getItemHandle(9114, page));
                      ASSERT_NE(tree, nullptr);
                      // The function calls itself for each child, which is why it is held in a
                      // std::function. Items are listed from the top down, each before its own
                      // children, and every level keeps a cookie of its own. The root's text is
                      // not in the list.
                      std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId item) {
                          wxTreeItemIdValue cookie;
                          for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                               child = tree->GetNextChild(item, cookie)) {
                              items.push_back(tree->GetItemText(child).utf8_string());
                              walk(child);
                          }
                      };
                      walk(tree->GetRootItem());
                      // The page must work on the dialog's copy. If it edited the wall in the
                      // plan, a material chosen there would stay after Cancel.
                      editsWorkingWall = dialog.getMaterialObject() == dialog.getWorkingWall();
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_TRUE(editsWorkingWall);
        EXPECT_TRUE(watch.added().empty()) << watch.added().size() << " reports, the first: " << (watch.added().empty() ? std::string() : watch.added().front().format());
        if (target == wall) {
            EXPECT_EQ(items, (std::vector<std::string>{"Exterior Wall Surface", "Interior Wall Surface"}));
        } else {
            // The parts stand in alphabetical order, so this list fixes both their names and their
            // order.
            EXPECT_EQ(items, (std::vector<std::string>{"Baluster", "Newel", "Platform Edge", "Rail"}));
        }
    }
}

TEST_F(WallDialogTest, TheRailingPageNotesTheLengthOfItsSectionInTheUnitsOfThePlan)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        // The railing is made after the units are switched, and a new one for each system. The
        // length of 300 lies well beyond the section shown in both.
        Wall* railing = addRailing({0, 0}, {300, 0}, 10, 0x1);
        std::string note;
        EXPECT_EQ(run({railing}, [&](wallDlg& dialog) {
                      showRailingPage(dialog);
                      note = dialog.getItemText(wallDlg::kSectionNote, dialog.pageOf(wallDlg::kRailingPage));
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        // The texts are compared whole, including the blank at the end of the one in feet. The
        // note on the Materials page has no such blank.
        EXPECT_EQ(note, metric ? "Representative 1.5m section shown." : "Representative 5' section shown. ");
    }
}

} // namespace
