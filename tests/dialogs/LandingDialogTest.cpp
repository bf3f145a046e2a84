// The stair landing dialog on screen: its General page shows the landings'
// elevation and thickness ("No Change" where they differ, the value the
// stairs give marked " (D)" where the landing follows them); the default
// marker typed shows that value and OK lets the landing follow the stairs
// again; a typed value is stored and ends the following, and the heights
// the plan draws the landing at move with a typed elevation only.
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
#include "dialogs/landingDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// Fixture for tests that put real landings on the first floor's plan, open their dialog through
// the view and compare three things afterwards: the typed elevation and thickness, the default
// bits that say which of them follow the stairs, and the top and bottom heights kept in
// sixteenths.
class LandingDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The last page shown is kept by the class and outlives a dialog, so it is put back both
        // before and after each test; otherwise a page left by another test could be the one that
        // opens.
        landingDlg::setLastPage(0);
    }
    void TearDown() override { landingDlg::setLastPage(0); }

    picture& floor() { return document.getFloorPlan(0)->getPicture(); }

    // Puts a stair section with a single edge on the floor. Whatever edges a new section starts
    // with are removed first, so the line from one point to the other is its whole outline. The
    // tread thickness is in sixteenths: 24 is 1 1/2 inches.
    stairSection* flight(const Location2& from, const Location2& to, int16_t treadThickness)
    {
        auto* section = new stairSection();
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(from, to));
        section->appendEdge(edge);
        section->setWidth(36.0);
        section->fields().treadThickness = treadThickness;
        floor().addObject(section, -1, 0);
        return section;
    }
    // A landing joining two flights along x, made as the stair tool makes
    // it, its elevation and thickness typed in before (model units).
    landing* joined(double x, double elevation, double thickness, uint8_t followBits)
    {
        // The flights leave a gap of 36, the same as their width, and the junction is asked for in
        // its middle. With x = 0 they cover 0 to 100 and 136 to 236, and the point is 118.
        flight(Location2(x, 0), Location2(x + 100, 0), 24);
        flight(Location2(x + 136, 0), Location2(x + 236, 0), 24);
        landing* made = makeJunctionAt(kDrawStairsMode, Location2(x + 118, 0), floor(), &document);
        // No landing may come back, in which case null is passed on and the tests stop at their
        // own ASSERT_NE.
        if (made != nullptr) {
            made->setElevation(elevation);
            made->setThickness(thickness);
            made->setDefaultBits(followBits);
            // Elevation and thickness are stored as typed, the top and bottom heights as
            // sixteenths. An elevation of 30 and a thickness of 6 give a top of 480 and a bottom
            // of 384.
            made->setTopElevation(int32_t(elevation * 16));
            made->setBottomElevation(int32_t((elevation - thickness) * 16));
        }
        return made;
    }
    // A landing of its own, linked to no stairs.
    landing* alone(double x, double elevation, uint8_t followBits)
    {
        auto* made = new landing();
        const Location2 corners[] = {{x, 0}, {x + 36, 0}, {x + 36, 36}, {x, 36}};
        pvector sides[4];
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the outline: the fourth side runs from corner 3 back to corner 0.
            sides[i] = pvector(corners[i], corners[(i + 1) % 4]);
        }
        made->setOutlineFromSegments(sides, 4);
        made->setElevation(elevation);
        made->setThickness(8);
        made->setDefaultBits(followBits);
        made->setTopElevation(int32_t(elevation * 16));
        made->setBottomElevation(int32_t((elevation - 8) * 16));
        floor().addObject(made, -1, 0);
        return made;
    }

    // Opens the dialog for the first landing with the whole selection and answers its result, 1
    // for OK and 0 for Cancel. Caption and first tab are noted before act runs, because act
    // normally closes the dialog. The ASSERT inside leaves just this callback, not the test.
    int run(landing& first, const std::vector<lobject*>& selection, const std::function<void(landingDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<landingDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->GetTitle().utf8_string();
            if (wxNotebook* book = dialog->getSheetBook()) {
                firstTab = book->GetPageText(0).utf8_string();
            }
            act(*dialog);
        });
    }
    wxTextCtrl* field(landingDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, 0));
    }
    std::string text(landingDlg& dialog, int32_t id) { return dialog.getItemText(id, 0); }
    // The user types into the field and clicks into the other one.
    void enter(landingDlg& dialog, int32_t id, const std::string& typed)
    {
        typeInto(user, field(dialog, id), typed);
        // The click moves the focus out of the field, which is what makes the dialog take the
        // typed text. The target is the other of the two fields, so neither entry is left pending
        // in the field that was typed into.
        clickOn(user, field(dialog, id == landingDlg::kElevationItem ? landingDlg::kThicknessItem
                                                                    : landingDlg::kElevationItem));
        settle(60);
    }

    UnitSystemGuard mUnits{false};
    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    std::string firstTab;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(LandingDialog, LandingsOfDifferentElevationsShowNoChangeAndOkLeavesBoth)
{
    landing* low = alone(0, 30, 0);
    // The two landings also differ in whether their thickness follows the stairs. The elevation
    // bit is clear in both, and OK on "No Change" has to leave it clear.
    landing* high = alone(100, 42, landing::kThicknessDefault);
    std::string elevation;
    EXPECT_EQ(run(*low, {low, high}, [&](landingDlg& dialog) {
                  elevation = text(dialog, landingDlg::kElevationItem);
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(caption, "Stair Landing Specification");
    EXPECT_EQ(firstTab, "General");
    EXPECT_EQ(elevation, "No Change");
    EXPECT_DOUBLE_EQ(low->getElevation(), 30.0);
    EXPECT_DOUBLE_EQ(high->getElevation(), 42.0);
    EXPECT_EQ(low->getDefaultBits() & landing::kElevationDefault, 0);
    EXPECT_EQ(high->getDefaultBits() & landing::kElevationDefault, 0);
    EXPECT_EQ(low->getTopElevation(), 30 * 16);
    EXPECT_EQ(high->getTopElevation(), 42 * 16);
}

TEST_F(LandingDialog, TheDefaultMarkerShowsTheStairsThicknessAndOkFollowsItAgain)
{
    struct Case {
        bool joinedToStairs;
        std::string automatic;
    };
    // Joined: the flights' treads are 24 sixteenths thick; alone: a foot.
    const Case cases[] = {{true, "1 1/2\" (D)"}, {false, "12\" (D)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.automatic);
        // The starting thicknesses, 6 for the joined landing and 8 for the lone one, both differ
        // from the automatic values, so the field has to change when the marker is typed. The lone
        // landing sits at x = 400, clear of the flights, which end at 236.
        landing* platform = c.joinedToStairs ? joined(0, 30, 6, 0) : alone(400, 30, 0);
        ASSERT_NE(platform, nullptr);
        const int32_t top = platform->getTopElevation();
        std::string before, shown;
        EXPECT_EQ(run(*platform, {platform}, [&](landingDlg& dialog) {
                      before = text(dialog, landingDlg::kThicknessItem);
                      enter(dialog, landingDlg::kThicknessItem, "d");
                      shown = text(dialog, landingDlg::kThicknessItem);
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
                  1);
        EXPECT_NE(before, shown);
        EXPECT_EQ(shown, c.automatic);
        EXPECT_NE(platform->getDefaultBits() & landing::kThicknessDefault, 0);
        EXPECT_EQ(platform->getDefaultBits() & landing::kElevationDefault, 0);
        // The thickness alone went back to following, so the top height must still be the 480 read
        // before the dialog opened.
        EXPECT_EQ(platform->getTopElevation(), top);
    }
}

TEST_F(LandingDialog, ATypedElevationEndsTheFollowingAndMovesTheDrawnHeights)
{
    // Following the stairs in both: the fields show the stored heights
    // marked, the thickness the stairs' treads.
    landing* platform = joined(0, 30, 6, landing::kElevationDefault | landing::kThicknessDefault);
    ASSERT_NE(platform, nullptr);
    // The stored top is moved away from the typed elevation of 30 to tell the two apart: a
    // followed elevation shows 640 / 16 = 40, not 30. The thickness likewise shows 24 / 16 = 1 1/2
    // and not the typed 6.
    platform->setTopElevation(40 * 16);
    std::string elevation, thickness;
    EXPECT_EQ(run(*platform, {platform}, [&](landingDlg& dialog) {
                  elevation = text(dialog, landingDlg::kElevationItem);
                  thickness = text(dialog, landingDlg::kThicknessItem);
                  enter(dialog, landingDlg::kElevationItem, "50");
                  enter(dialog, landingDlg::kThicknessItem, "4");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(elevation, "40\" (D)");
    EXPECT_EQ(thickness, "1 1/2\" (D)");
    EXPECT_DOUBLE_EQ(platform->getElevation(), 50.0);
    EXPECT_DOUBLE_EQ(platform->getThickness(), 4.0);
    EXPECT_EQ(platform->getDefaultBits() & (landing::kElevationDefault | landing::kThicknessDefault), 0);
    EXPECT_EQ(platform->getTopElevation(), 50 * 16);
    // Both heights come from the typed values: the top is 50 * 16 = 800, and the bottom is (50 -
    // 4) * 16 = 736.
    EXPECT_EQ(platform->getBottomElevation(), 46 * 16);
}

TEST_F(LandingDialog, AFollowedElevationKeepsTheDrawnHeightsAndCancelChangesNothing)
{
    landing* platform = alone(0, 30, landing::kElevationDefault);
    // These heights do not fit the elevation of 30, whose top would be 480 and not 528. If OK
    // worked the heights out again from the elevation or the new thickness, the values expected
    // below would be lost.
    platform->setTopElevation(33 * 16);
    platform->setBottomElevation(25 * 16);
    // A typed thickness under a followed elevation.
    EXPECT_EQ(run(*platform, {platform}, [&](landingDlg& dialog) {
                  enter(dialog, landingDlg::kThicknessItem, "10");
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_DOUBLE_EQ(platform->getThickness(), 10.0);
    EXPECT_EQ(platform->getTopElevation(), 33 * 16);
    EXPECT_EQ(platform->getBottomElevation(), 25 * 16);
    EXPECT_NE(platform->getDefaultBits() & landing::kElevationDefault, 0);
    // Cancel after typing both.
    EXPECT_EQ(run(*platform, {platform}, [&](landingDlg& dialog) {
                  enter(dialog, landingDlg::kElevationItem, "70");
                  enter(dialog, landingDlg::kThicknessItem, "2");
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    // The 10 is what the first dialog stored, so Cancel goes back to the state before this dialog,
    // not to the fixture's 8.
    EXPECT_DOUBLE_EQ(platform->getThickness(), 10.0);
    EXPECT_DOUBLE_EQ(platform->getElevation(), 30.0);
    EXPECT_EQ(platform->getTopElevation(), 33 * 16);
    EXPECT_NE(platform->getDefaultBits() & landing::kElevationDefault, 0);
}
