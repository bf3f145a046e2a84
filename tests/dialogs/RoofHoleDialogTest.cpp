// The dialog of a hole in a roof plane on screen: a skylight's frame sizes
// (2 and 4 inches where the skylight has none of its own), disabled for a
// hole that is no skylight; sizes typed as 0 are stored as those defaults;
// "Square Sides" sets the square-rim flag on OK; Cancel after changing the
// rim kind and a material leaves the hole as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/ui/RoofHoleDlg.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// Gives each test a first floor with one pitched roof plane. A test places a hole in it with
// hole(), drives the dialog through run(), then checks the hole itself. run() gives 1 after OK and
// 0 after Cancel.
class RoofHoleDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The last page is static and outlives a dialog, so it is set to 0 here and again in
        // TearDown; otherwise one test could decide the page on which the next one opens.
        roofHoleDlg::setLastPage(0);
        plane = new Roof();
        const Location2 corners[] = {{0, 0}, {0, 200}, {200, 200}, {200, 0}};
        // Each edge starts where the one before ended, and the modulo closes the ring: for i = 3
        // the edge runs from (200, 0) back to (0, 0), the same line as the baseline below.
        for (int i = 0; i < 4; ++i) {
            auto* edge = new Line(pvector(corners[i], corners[(i + 1) % 4]));
            Roof::setRoofSurface(*edge);
            plane->appendEdge(edge);
        }
        plane->setClosed(true);
        plane->getBaseline().setPvector(pvector(Location2(200, 0), Location2(0, 0)));
        plane->setPitchAngle(30.0);
        plane->setBaseHeight(96.0);
        // Comes after the outline, baseline, pitch and base height, since it has to work from
        // their final values.
        plane->recompute();
        floor().addObject(plane, -1, 0);
        plane->setDocument(document);
    }
    void TearDown() override { roofHoleDlg::setLastPage(0); }

    picture& floor() { return document.getFloorPlan(0)->getPicture(); }

    // A skylight drawn in the plane, or a plain hole when skylight is off.
    Roof* hole(const Location2& from, const Location2& to, bool skylight)
    {
        auto made = std::make_unique<Roof>();
        made->setSkylightRectangle(from, to, 1.0, false, nullptr);
        if (!made->placeSkylight(document, &floor(), false)) {
            return nullptr;
        }
        // Ownership is given up only after the placing succeeded; on a refusal the unique_ptr
        // deletes the hole and the caller gets null.
        Roof* placed = made.release();
        if (!skylight) {
            // A plain hole is placed as a skylight too and changed afterwards, keeping the rim
            // kind it was given.
            placed->setHoleKind(placed->getRimKind(), false, false);
        }
        return placed;
    }

    // Opens the dialog on the one hole and hands it to act, which has to close it by OK or Cancel.
    // The caption and first tab are noted before act runs, while the dialog is still up.
    int run(Roof& edited, const std::function<void(roofHoleDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, edited, {&edited}, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<roofHoleDlg*>(&shown);
            // A failed ASSERT leaves only this lambda: act is then not called, and the test goes
            // on with the values its variables started with.
            ASSERT_NE(dialog, nullptr);
            caption = dialog->GetTitle().utf8_string();
            if (wxNotebook* book = dialog->getSheetBook()) {
                firstTab = book->GetPageText(0).utf8_string();
            }
            act(*dialog);
        });
    }
    wxTextCtrl* field(roofHoleDlg& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, 0)); }
    std::string text(roofHoleDlg& dialog, int32_t id) { return dialog.getItemText(id, 0); }
    void enter(roofHoleDlg& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, field(dialog, id), typed);
        // Clicking the other size field takes the focus out of the one typed into, as a user
        // moving on would. After the height the width is clicked, and after the width the height.
        clickOn(user, field(dialog, id == roofHoleDlg::kFrameWidthItem ? roofHoleDlg::kFrameHeightItem
                                                                       : roofHoleDlg::kFrameWidthItem));
        settle(60);
    }
    // Combines the five items into "all" and "any", which are equal only when the items agree.
    // With four enabled and one disabled, all is false and any is true, so the check fails and
    // false is returned.
    bool frameEnabled(roofHoleDlg& dialog)
    {
        bool all = true;
        bool any = false;
        for (int32_t id : {roofHoleDlg::kFrameGroup, roofHoleDlg::kFrameWidthLabel, roofHoleDlg::kFrameHeightLabel,
                           roofHoleDlg::kFrameWidthItem, roofHoleDlg::kFrameHeightItem}) {
            const bool enabled = dialog.isItemEnabled(id, 0);
            all = all && enabled;
            any = any || enabled;
        }
        EXPECT_EQ(all, any) << "the frame's items are enabled together";
        return all;
    }

    // Members are destroyed in reverse order, so the view goes before the document, and this guard
    // outlasts both.
    UnitSystemGuard mUnits{false};
    Document document;
    TovelView view;
    Roof* plane = nullptr;
    wxUIActionSimulator user;
    std::string caption;
    std::string firstTab;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(RoofHoleDialog, ASkylightWithoutAFrameShowsTwoByFourInchesAndOkStoresThem)
{
    Roof* skylight = hole({20, 60}, {68, 36}, true);
    ASSERT_NE(skylight, nullptr);
    // Zero stands for a skylight with no frame size of its own, the case in which the dialog has
    // to supply both numbers.
    skylight->setSkylightFrame(0, 0);
    std::string width, height;
    // These three start opposite to what is expected, so a callback that did not run cannot pass
    // for a right answer.
    bool enabled = false;
    bool square = false;
    bool plumb = true;
    EXPECT_EQ(run(*skylight, [&](roofHoleDlg& dialog) {
                  width = text(dialog, roofHoleDlg::kFrameWidthItem);
                  height = text(dialog, roofHoleDlg::kFrameHeightItem);
                  enabled = frameEnabled(dialog);
                  square = dialog.isItemChecked(roofHoleDlg::kSquareSidesItem, 0);
                  plumb = dialog.isItemChecked(roofHoleDlg::kPlumbSidesItem, 0);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Roof Hole/Skylight Specification");
    EXPECT_EQ(firstTab, "General");
    EXPECT_EQ(width, "2\"");
    EXPECT_EQ(height, "4\"");
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(square) << "a new skylight's rim is square to the roof";
    EXPECT_FALSE(plumb);
    EXPECT_EQ(skylight->getRimKind(), Roof::kRimSquare) << "OK changed the rim";
    // Sizes are stored in sixteenths of an inch: the 2" shown is kept as 32 and the 4" as 64.
    EXPECT_EQ(skylight->getSkylightFrameWidth(), 2 * 16);
    EXPECT_EQ(skylight->getSkylightFrameHeight(), 4 * 16);
    EXPECT_TRUE(skylight->isSkylight());
}

TEST_F(RoofHoleDialog, AHoleThatIsNoSkylightShowsItsFrameDisabledAndKeepsItsSizes)
{
    Roof* plain = hole({100, 60}, {148, 36}, false);
    ASSERT_NE(plain, nullptr);
    // The height comes first and the width second: 7 * 16 = 112 is read back as the height and 5 *
    // 16 = 80 as the width. Neither is a default, so OK overwriting them would show.
    plain->setSkylightFrame(int16_t(7 * 16), int16_t(5 * 16));
    bool enabled = true;
    EXPECT_EQ(run(*plain, [&](roofHoleDlg& dialog) {
                  enabled = frameEnabled(dialog);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(plain->isSkylight());
    EXPECT_EQ(plain->getSkylightFrameHeight(), 7 * 16);
    EXPECT_EQ(plain->getSkylightFrameWidth(), 5 * 16);
}

TEST_F(RoofHoleDialog, SizesTypedAsZeroAreStoredAsTheDefaultsAndSquareSidesSetsTheSquareRim)
{
    Roof* skylight = hole({20, 60}, {68, 36}, true);
    ASSERT_NE(skylight, nullptr);
    // 6 and 3 inches differ from the defaults of 4 and 2, so finding the defaults afterwards
    // proves that the typed zeros were taken.
    skylight->setSkylightFrame(int16_t(6 * 16), int16_t(3 * 16));
    skylight->setHoleKind(Roof::kRimPlumb, true, true);
    // The square flag has to be off beforehand, or the check after OK would pass without the click
    // having done anything.
    ASSERT_EQ(skylight->getRoofFlags() & Roof::kSquareSides, 0u);
    EXPECT_EQ(run(*skylight, [&](roofHoleDlg& dialog) {
                  enter(dialog, roofHoleDlg::kFrameHeightItem, "0");
                  enter(dialog, roofHoleDlg::kFrameWidthItem, "0");
                  clickOn(user, dialog.getItemHandle(roofHoleDlg::kSquareSidesItem, 0));
                  settle(60);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(skylight->getSkylightFrameHeight(), 4 * 16);
    EXPECT_EQ(skylight->getSkylightFrameWidth(), 2 * 16);
    EXPECT_NE(skylight->getRoofFlags() & Roof::kSquareSides, 0u);
    EXPECT_EQ(skylight->getRimKind(), Roof::kRimSquare);
    EXPECT_TRUE(skylight->isSkylight());
}

TEST_F(RoofHoleDialog, CancelAfterChangingTheRimAndAMaterialLeavesTheHoleAsItWas)
{
    Roof* skylight = hole({20, 60}, {68, 36}, true);
    ASSERT_NE(skylight, nullptr);
    skylight->setSkylightFrame(int16_t(6 * 16), int16_t(3 * 16));
    // Set before the dialog opens, so 17 belongs to the state that Cancel has to bring back.
    skylight->setMaterialNumber(0, 17);
    skylight->setHoleKind(Roof::kRimPlumb, true, true);
    // The whole flag word is kept, so a change to any bit is noticed, not just to the rim's.
    const uint32_t flags = skylight->getRoofFlags();
    EXPECT_EQ(run(*skylight, [&](roofHoleDlg& dialog) {
                  clickOn(user, dialog.getItemHandle(roofHoleDlg::kSquareSidesItem, 0));
                  enter(dialog, roofHoleDlg::kFrameHeightItem, "9");
                  // What the material page does to the hole when a material
                  // is chosen there.
                  skylight->setMaterialNumber(0, 23);
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(skylight->getMaterialNumber(0), 17);
    EXPECT_EQ(skylight->getRoofFlags(), flags);
    EXPECT_EQ(skylight->getRimKind(), Roof::kRimPlumb);
    // The typed 9 would have been stored as 144; the height must still be 96.
    EXPECT_EQ(skylight->getSkylightFrameHeight(), 6 * 16);
}
