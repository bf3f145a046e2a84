// The geometry pages of the line, polyline and arc dialogs (under Xvfb): the
// dialogs opened from their objects and driven with clicks and keys; typed
// values reach the lines and arcs on OK, exactly, in both unit systems,
// Cancel leaves them, fields of different objects show "No Change", entries
// that are no value are refused with their message, and the polyline page
// reports perimeter, area and volume.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "dialogs/ArcPanel.h"
#include "cad/Line.h"
#include "dialogs/LinePanels.h"
#include "dialogs/TerrainModifierDialogs.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;
using testing_support::ReportWatch;

// These ids must match the controls of the dialogs, because fields are found by id and zero-based
// page. An id can serve more than one dialog: the page of a polyline's selected edge answers to
// the same length and angle ids as the line dialog, but on page 1.
constexpr int32_t kLineDialogLength = 1033;
constexpr int32_t kLineDialogAngle = 1034;
constexpr int32_t kStartX = 1013;
constexpr int32_t kStartY = 1014;
constexpr int32_t kEndX = 1016;
constexpr int32_t kEndY = 1017;
constexpr int32_t kPerimeter = 1085;
constexpr int32_t kArea = 1084;
constexpr int32_t kVolume = 1086;
constexpr int32_t kRadius = 1037;
constexpr int32_t kArcEndX = 1045;
constexpr int32_t kArcCenterX = 1035;
constexpr int32_t kArcAngle = 1040;
constexpr int32_t kArcLength = 1041;
constexpr int kUnreadableEntry = 272032147;

// A line that shows arrows, so that it counts for its own dialog.
class ArrowLine : public Line {
public:
    // Without arrows a line's openDialog returns 0 and shows nothing, so the tests that drive a
    // line's dialog need this subclass. The arrows are set in the constructor so that the object
    // is ready as soon as it is built.
    ArrowLine(const Location2& from, const Location2& to) : Line(pvector(from, to)) { setHasArrows(true, nullptr); }
};

class ArrowArc : public cirArc {
public:
    // Angles are in radians, and the end angle has to agree with the direction flag. From 0 to
    // pi/2 with clockwise false is a quarter turn, and so is 0 to -pi/2 with clockwise true.
    ArrowArc(const Location2& centre, double radius, double a0, double a1, bool clockwise)
        : cirArc(centre, radius, a0, a1, clockwise)
    {
        setHasArrows(true, nullptr);
    }
};

// The corners run up the left side, across the top and down the right side. With side 10 and close
// false this leaves three edges, (0,0)-(0,10)-(10,10)-(10,0), with a length of 30; closing it adds
// the bottom edge, for 40. The outline has no arrows yet, so its own openDialog would return 0
// until they are set.
std::unique_ptr<polyLineS2> squareInLineDialog(double x, double y, double side, bool close = true)
{
    auto poly = std::make_unique<polyLineS2>();
    poly->setFromPoints({Location2(x, y), Location2(x, y + side), Location2(x + side, y + side), Location2(x + side, y)},
                        false, close);
    poly->setClosed(close);
    return poly;
}

class LineDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The units the program reads as it starts.
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    wxTextCtrl* field(attributesDlg& dialog, int32_t id, int page = 0)
    {
        // The cast gives null when the id belongs to something other than a text control. The page
        // counts from 0 here, whereas getPageTitle is asked for 1 to get the first page.
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, page));
    }

    // The user types into the field and clicks into the next one, so that
    // the first loses the focus.
    void enter(attributesDlg& dialog, int32_t id, const std::string& text, int32_t next, int page = 0)
    {
        typeInto(user, field(dialog, id, page), text);
        // Leaving the field is what makes the page take the entry and refresh its other fields, so
        // tests can read those before OK. The next field therefore has to be on the same page and
        // be a different one, unless the test leaves the entry to the OK click.
        clickOn(user, field(dialog, next, page));
        settle(60);
    }

    std::string text(attributesDlg& dialog, int32_t id, int page = 0) { return dialog.getItemText(id, page); }

    void press(attributesDlg& dialog, int button) { clickOn(user, dialog.FindWindow(button)); }

    // Opens the object's dialog with the objects selected and acts on it once
    // it is on screen; the dialog's answer.
    int open(lobject& first, const std::vector<lobject*>& selection, const std::function<void(attributesDlg&)>& act)
    {
        // The lambda runs while the dialog is on screen, so whatever a test wants to check must be
        // copied out of the controls there; the caption is kept for the same reason. For the line,
        // polyline and arc dialogs the answer is 1 after OK and 0 after Cancel.
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            caption = shown.getTitle();
            act(shown);
        });
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    // As a member it is set up before SetUp runs, so an empty runner is already in place when a
    // test opens its first dialog.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // Expected texts such as 480" rest on this: lengths are written in inches alone, not split
    // into feet and inches.
    dialog_driving::InchLengths mInches;
};

TEST_F(LineDialogTest, TwoLinesShowNoChangeAndATypedLengthGivesBothThatLengthFromTheirOwnStarts)
{
    // The two lines differ in start, direction and length (3 and 4), so the length field has no
    // common value to show, and a wrong shared start or direction would be seen in the results.
    ArrowLine a(Location2(0, 0), Location2(3, 0));
    ArrowLine b(Location2(10, 20), Location2(10, 24));
    std::string shownLength, pageTitle;
    std::string endXAfter;
    // Each flag starts at the opposite of its expected value, so the checks fail if the lambda
    // never reaches the dialog.
    bool startEnabled = true, endEnabled = false, lengthEnabled = false;
    EXPECT_EQ(open(a, {&a, &b}, [&](attributesDlg& dialog) {
                  shownLength = text(dialog, kLineDialogLength);
                  pageTitle = dialog.getPageTitle(1);
                  startEnabled = dialog.isItemEnabled(kStartX, 0) || dialog.isItemEnabled(kStartY, 0);
                  endEnabled = dialog.isItemEnabled(kEndX, 0) && dialog.isItemEnabled(kEndY, 0);
                  lengthEnabled = dialog.isItemEnabled(kLineDialogLength, 0) && dialog.isItemEnabled(kLineDialogAngle, 0);
                  enter(dialog, kLineDialogLength, "5", kLineDialogAngle);
                  endXAfter = text(dialog, kEndX);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Line Specification");
    EXPECT_EQ(pageTitle, "Line");
    EXPECT_EQ(shownLength, "No Change");
    EXPECT_FALSE(startEnabled);
    EXPECT_TRUE(endEnabled);
    EXPECT_TRUE(lengthEnabled);
    // The ends differ in x (5 and 10): the end field shows "No Change".
    EXPECT_EQ(endXAfter, "No Change");
    // The typed 5 is laid off from each line's own start in its own direction: (0,0) along x ends
    // at (5,0), and (10,20) along y ends at (10,25).
    EXPECT_EQ(a.getStart(), Location2(0, 0));
    EXPECT_EQ(a.getEndPoint(ENDV), Location2(5, 0));
    EXPECT_EQ(a.getLength(), 5.0);
    EXPECT_EQ(b.getStart(), Location2(10, 20));
    EXPECT_EQ(b.getEndPoint(ENDV), Location2(10, 25));
    EXPECT_EQ(b.getLength(), 5.0);
}

TEST_F(LineDialogTest, EveryPageAndTheButtonsFitInsideTheSheetWithTheirWholeTexts)
{
    ArrowLine a(Location2(0, 0), Location2(3, 0));
    // Findings are collected here and reported after the dialog has closed, so a single run names
    // all the controls that don't fit, not just the first.
    std::vector<std::string> cut;
    int pages = 0;
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  wxNotebook* book = dialog.getSheetBook();
                  ASSERT_NE(book, nullptr);
                  pages = static_cast<int>(book->GetPageCount());
                  for (int page = 0; page < pages; ++page) {
                      // A page is brought to the front and given time to lay itself out before it
                      // is measured; sizes read from a page not yet shown could be stale.
                      book->SetSelection(static_cast<size_t>(page));
                      settle(120);
                      wxWindow* panel = book->GetPage(static_cast<size_t>(page));
                      const wxSize room = panel->GetClientSize();
                      const std::string title = book->GetPageText(static_cast<size_t>(page)).utf8_string();
                      for (wxWindow* child : panel->GetChildren()) {
                          if (!child->IsShown()) {
                              continue;
                          }
                          const wxRect rect = child->GetRect();
                          const std::string label = child->GetLabel().utf8_string();
                          // GetRight and GetBottom name the last pixel inside the rectangle. In a
                          // page 300 wide a control ending at 299 just fits and one ending at 300
                          // is cut, hence >= and not >.
                          if (rect.GetRight() >= room.x || rect.GetBottom() >= room.y) {
                              cut.push_back(title + ": '" + label + "' reaches out of its page");
                          }
                          // The best size of a labelled control is the room its whole text needs.
                          // Controls without a label are skipped, as they have no text to cut off.
                          if (!label.empty() && rect.width < child->GetBestSize().x) {
                              cut.push_back(title + ": '" + label + "' is narrower than its text");
                          }
                      }
                  }
                  // The sheet has grown to its largest page by now.
                  settle(200);
                  // The buttons are measured last because the sheet's size depends on the pages
                  // shown so far.
                  const wxSize sheet = dialog.GetClientSize();
                  for (const int id : {wxID_OK, wxID_CANCEL}) {
                      const wxRect button = dialog.FindWindow(id)->GetRect();
                      if (button.GetRight() >= sheet.x || button.GetBottom() >= sheet.y) {
                          cut.push_back("the button " + std::to_string(id) + " is cut");
                      }
                  }
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_GT(pages, 1);
    for (const std::string& what : cut) {
        ADD_FAILURE() << what;
    }
}

TEST_F(LineDialogTest, FieldsLeftAtNoChangeKeepEachLineAndCancelKeepsEverything)
{
    ArrowLine a(Location2(0, 0), Location2(3, 0));
    ArrowLine b(Location2(0, 10), Location2(0, 14));
    const pvector oldA = a.getPvector();
    const pvector oldB = b.getPvector();
    // OK after passing through the fields without typing.
    EXPECT_EQ(open(a, {&a, &b}, [&](attributesDlg& dialog) {
                  // The focus passes through fields that show "No Change" or a line's common
                  // value. Leaving a field untouched must not count as an entry, or OK would write
                  // one value into both lines.
                  clickOn(user, field(dialog, kLineDialogLength));
                  clickOn(user, field(dialog, kLineDialogAngle));
                  clickOn(user, field(dialog, kEndX));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(a.getLength(), 3.0);
    EXPECT_EQ(b.getLength(), 4.0);
    EXPECT_EQ(a.getPvector().getVector().dx, oldA.getVector().dx);
    EXPECT_EQ(b.getPvector().getVector().dy, oldB.getVector().dy);
    // Cancel after typing a length and an end.
    EXPECT_EQ(open(a, {&a, &b}, [&](attributesDlg& dialog) {
                  // Both entries are taken by the page as the focus moves on, so this checks that
                  // the page's working values stay apart from the lines until OK. The lines still
                  // have lengths 3 and 4 from the first round.
                  enter(dialog, kLineDialogLength, "7", kLineDialogAngle);
                  enter(dialog, kEndY, "9", kLineDialogLength);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_EQ(a.getEndPoint(ENDV), Location2(3, 0));
    EXPECT_EQ(b.getEndPoint(ENDV), Location2(0, 14));
}

TEST_F(LineDialogTest, EndPointAngleAndNegativeLengthReachTheLineExactly)
{
    // Each case types one value into one field, then reads another field before OK, so it covers
    // both the refresh between fields and the value that reaches the line.
    struct Case {
        const char* name;
        int32_t item;
        const char* typed;
        Location2 end;
        double length;
        int32_t shownItem;
        std::string shown;
    };
    // In floating point 4 * cos(pi/2) is about 2.4e-16 and not 0, so the expected end is computed
    // with the same functions instead of being written as (0, 4).
    const double quarter = std::numbers::pi / 2.0;
    const std::vector<Case> cases = {
        // The end raised to y 3 on (0, 0)-(4, 0): length 5 at atan2(3, 4).
        {"end y", kEndY, "3", Location2(4, 3), 5.0, kLineDialogLength, "5\""},
        {"negative length", kLineDialogLength, "-2", Location2(-2, 0), 2.0, kEndX, "-2\""},
        {"angle", kLineDialogAngle, "90", Location2(4 * std::cos(quarter), 4 * std::sin(quarter)), 4.0, kEndY, "4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowLine a(Location2(0, 0), Location2(4, 0));
        std::string shown;
        EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                      // The click goes to the angle field when the length is being typed and to
                      // the length field otherwise, so the focus really leaves the edited field.
                      enter(dialog, c.item, c.typed, c.item == kLineDialogLength ? kLineDialogAngle : kLineDialogLength);
                      shown = text(dialog, c.shownItem);
                      press(dialog, wxID_OK);
                  }),
                  1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(a.getStart(), Location2(0, 0));
        EXPECT_EQ(a.getEndPoint(ENDV), c.end);
        EXPECT_EQ(a.getLength(), c.length);
        // The direction is compared without tolerance: an end typed as y 3 has to leave dx 4 and
        // dy 3 untouched by rounding through length and angle.
        if (c.item == kEndY) {
            EXPECT_EQ(std::atan2(a.getPvector().getVector().dy, a.getPvector().getVector().dx), std::atan2(3.0, 4.0));
        }
    }
}

TEST_F(LineDialogTest, AMetricLengthIsTypedInMillimetresAndHeldInCentimetres)
{
    // The guard has to be in place before the dialog opens, since the fields are filled in the
    // current unit system.
    UnitSystemGuard metric(true);
    ArrowLine a(Location2(0, 0), Location2(0, 40));
    std::string shown;
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  shown = text(dialog, kLineDialogLength);
                  enter(dialog, kLineDialogLength, "1500", kLineDialogAngle);
                  press(dialog, wxID_OK);
              }),
              1);
    // One drawing unit is 10 mm here: the 40 units show as 400 mm, and the typed 1500 comes back
    // as 150 units along the line's own direction.
    EXPECT_EQ(shown, "400 mm");
    EXPECT_EQ(a.getEndPoint(ENDV), Location2(0, 150));
}

TEST_F(LineDialogTest, AnEntryThatIsNoLengthIsRefusedWithItsMessageAndChangesNothing)
{
    ArrowLine a(Location2(0, 0), Location2(4, 0));
    // The watch must exist before the dialog opens so that it sees the message raised while the
    // field loses the focus.
    ReportWatch watch;
    std::string shown;
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  enter(dialog, kLineDialogLength, "abc", kLineDialogAngle);
                  shown = text(dialog, kLineDialogLength);
                  press(dialog, wxID_OK);
              }),
              1);
    // Exactly one report is expected: the entry is refused when the field is left, and the OK that
    // follows must not complain again. By then the field shows the old 4" once more, so OK closes
    // with 1.
    EXPECT_EQ(watch.countCode(kUnreadableEntry), 1);
    EXPECT_EQ(shown, "4\"");
    EXPECT_EQ(a.getEndPoint(ENDV), Location2(4, 0));
}

TEST_F(LineDialogTest, OnlyLinesThatShowArrowsAndAreNoStructuralLinesOpenTheirDialog)
{
    Line plain(pvector(Location2(0, 0), Location2(4, 0)));
    edit controller(view);
    controller.selectObjects({&plain});
    // openDialog is called directly because there should be no dialog to drive; 0 is the answer
    // when none is opened.
    EXPECT_EQ(plain.openDialog(controller), 0);
    ArrowLine bearing(Location2(0, 0), Location2(4, 0));
    // The flag is added to those already set, so the arrows stay on and the bearing flag alone
    // accounts for the refusal. The cast is needed because | on small integers yields an int.
    bearing.setFlags(static_cast<uint8_t>(bearing.getFlags() | CADObject::kBearingLine));
    EXPECT_EQ(bearing.openDialog(controller), 0);
}

// --- The polyline dialog ---------------------------------------------------------------------

TEST_F(LineDialogTest, ThePolylinePageShowsPerimeterAreaAndVolumeOfAClosedOutlineWithAHole)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        UnitSystemGuard units(metric);
        // 120 by 120 units with a 12 by 12 hole, 12 units thick: imperial
        // 100 sq ft and 100 cu ft; metric 1.44 sq m and 0.1728 cu m.
        std::unique_ptr<polyLineS2> outline = squareInLineDialog(0, 0, 120);
        outline->setThickness(12);
        // The hole is released from its unique_ptr because addContained takes a raw pointer; from
        // here on this test must not delete it.
        polyLineS* hole = squareInLineDialog(50, 50, 12).release();
        hole->setHole(true);
        outline->addContained(hole, true);
        edit controller(view);
        controller.selectObjects({outline.get()});
        // The dialog is built directly: this outline has no arrows, so openDialog would return 0.
        PolyLineDialog dialog(controller, nullptr, kHasLineStylePanel);
        std::string perimeter, area, volume, title;
        dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            title = shown.getPageTitle(1);
            perimeter = text(shown, kPerimeter);
            area = text(shown, kArea);
            volume = text(shown, kVolume);
            press(shown, wxID_CANCEL);
        });
        EXPECT_EQ(title, "Polyline");
        EXPECT_EQ(dialog.getTitle(), "Polyline Specification");
        // The perimeter is that of the outer edges alone: 4 * 120 = 480, without the 48 of the
        // hole.
        EXPECT_EQ(perimeter, metric ? "4800 mm" : "480\"");
        // The area is also the full outline's: 120 * 120 = 14400 square inches, and 14400 / 144 =
        // 100 sq ft, where taking off the hole's 144 would give 99. In metric the same 14400
        // square centimetres are 1.44 sq m.
        EXPECT_EQ(area, metric ? "1.44 sq m" : "100 sq ft");
        // The volume is that area times the thickness: 14400 * 12 = 172800, which is 100 cu ft at
        // 1728 cubic inches each, or 0.1728 cu m.
        EXPECT_EQ(volume, metric ? "0.1728 cu m" : "100 cu ft");
    }
}

TEST_F(LineDialogTest, OpenAndDifferingPolylinesShowNotClosedAndDifferent)
{
    // This local name hides the fixture's open(), so the dialogs below are built and run directly.
    std::unique_ptr<polyLineS2> open = squareInLineDialog(0, 0, 10, false);
    std::unique_ptr<polyLineS2> thin = squareInLineDialog(0, 0, 120);
    std::unique_ptr<polyLineS2> thick = squareInLineDialog(200, 0, 120);
    std::unique_ptr<polyLineS2> longer = squareInLineDialog(400, 0, 130);
    thin->setThickness(1);
    thick->setThickness(12);
    struct Case {
        std::vector<lobject*> selection;
        std::string perimeter, area, volume;
    };
    // "Not closed" wins over "Different": a single open outline in the selection is enough. The
    // thin and thick squares share perimeter and area, but 14400 * 1 and 14400 * 12 give different
    // volumes. The larger square differs in perimeter too, 520 against 480.
    const std::vector<Case> cases = {
        {{open.get()}, "30\"", "Not closed", "Not closed"},
        {{thin.get(), thick.get()}, "480\"", "100 sq ft", "Different"},
        {{thin.get(), open.get()}, "Different", "Not closed", "Not closed"},
        {{thin.get(), longer.get()}, "Different", "Different", "Different"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        edit controller(view);
        controller.selectObjects(cases[i].selection);
        PolyLineDialog dialog(controller, nullptr, kHasLineStylePanel);
        std::string perimeter, area, volume;
        dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            perimeter = text(shown, kPerimeter);
            area = text(shown, kArea);
            volume = text(shown, kVolume);
            press(shown, wxID_OK);
        });
        EXPECT_EQ(perimeter, cases[i].perimeter);
        EXPECT_EQ(area, cases[i].area);
        EXPECT_EQ(volume, cases[i].volume);
    }
    // The page changes nothing.
    EXPECT_EQ(thin->sumEdges(), 480.0);
    EXPECT_EQ(thick->getThickness(), 12.0);
}

TEST_F(LineDialogTest, ASelectedEdgeGetsItsPageAndItsNeighboursFollowUnlessPolyEditIsOn)
{
    for (const bool polyEdit : {false, true}) {
        SCOPED_TRACE(polyEdit ? "Poly Edit" : "plain");
        // Made anew in each pass, so the flag set below doesn't outlive the pass.
        testing_support::PreferencesGuard preferences;
        getPrefMgr().setFlag(kPrefPolyEdit, polyEdit);
        // An open three-edge chain (0,0)-(0,10)-(10,10)-(10,0), its middle
        // edge selected.
        std::unique_ptr<polyLineS2> chain = squareInLineDialog(0, 0, 10, false);
        edit controller(view);
        controller.setObject(chain.get());
        // The edge is a line inside the chain, not a separate object. Naming it to the controller
        // is what adds the "Selected Line" page behind the polyline's own.
        controller.setEdgeLine(&chain->getLine(1));
        PolyLineDialog dialog(controller, nullptr, kHasLineStylePanel);
        std::vector<std::string> titles;
        dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
            for (int page = 0; page < shown.getPageCount(); ++page) {
                // The loop counts pages from 0 while titles are numbered from 1, hence the + 1.
                titles.push_back(shown.getPageTitle(page + 1));
            }
            auto* book = shown.getSheetBook();
            ASSERT_NE(book, nullptr);
            // The edge's page has to be in front before its fields can be clicked, as the
            // simulator works on what is on screen.
            book->SetSelection(1);
            settle(100);
            enter(shown, kLineDialogLength, "6", kLineDialogAngle, 1);
            press(shown, wxID_OK);
        });
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles[0], "Polyline");
        EXPECT_EQ(titles[1], "Selected Line");
        // The middle edge runs from (0, 10) to (10, 10), so a length of 6 brings its end to (6,
        // 10).
        EXPECT_EQ(chain->getLine(1).getEndPoint(ENDV), Location2(6, 10));
        // The next edge starts at the edge's new end, or stays under Poly Edit.
        EXPECT_EQ(chain->getLine(2).getStart(), polyEdit ? Location2(10, 10) : Location2(6, 10));
        // The last edge's far end stays put in both passes: when it follows, its start moves and
        // it runs from (6, 10) to (10, 0). The first edge is untouched because the edited edge
        // keeps its start.
        EXPECT_EQ(chain->getLine(2).getEndPoint(ENDV), Location2(10, 0));
        EXPECT_EQ(chain->getLine(0).getEndPoint(ENDV), Location2(0, 10));
    }
    // The dialog opens on the page shown last.
    EXPECT_EQ(PolyLineDialog::getLastPage(), 1);
    // The last page is shared by all polyline dialogs in the process, so it is put back. Otherwise
    // later dialogs would open on the second page, and the modifier test that expects 0 here would
    // fail.
    PolyLineDialog::setLastPage(0);
}

TEST_F(LineDialogTest, APolylineOpensItsDialogOnlyWithArrowsAndNoStructuralFlag)
{
    std::unique_ptr<polyLineS2> chain = squareInLineDialog(0, 0, 10, false);
    edit controller(view);
    controller.selectObjects({chain.get()});
    EXPECT_EQ(chain->openDialog(controller), 0);
    chain->setHasArrows(true, nullptr);
    // Cancel answers 0 just as a refused dialog does, so the caption checked next is what proves
    // that this one was shown.
    EXPECT_EQ(open(*chain, {chain.get()}, [&](attributesDlg& dialog) { press(dialog, wxID_CANCEL); }), 0);
    EXPECT_EQ(caption, "Polyline Specification");
    caption.clear();
    chain->setFlags(static_cast<uint8_t>(chain->getFlags() | CADObject::kBearingLine));
    EXPECT_EQ(chain->openDialog(controller), 0);
    EXPECT_EQ(caption, "");
}

// --- The arc dialog ---------------------------------------------------------------------------

TEST_F(LineDialogTest, ArcsOfTwoRadiiShowNoChangeAndATypedRadiusGivesBothItFromTheirStarts)
{
    const double pi = std::numbers::pi;
    ArrowArc a(Location2(0, 0), 3, 0, pi / 2, false);
    ArrowArc b(Location2(20, 0), 4, 0, pi / 2, false);
    // The starts, (3, 0) and (24, 0), are noted before the edit because they are the points the
    // new radius has to keep.
    const Location2 startA = a.getEndPoint(STARTV);
    const Location2 startB = b.getEndPoint(STARTV);
    std::string shownRadius;
    bool centreEnabled = true, radiusEnabled = false;
    EXPECT_EQ(open(a, {&a, &b}, [&](attributesDlg& dialog) {
                  shownRadius = text(dialog, kRadius);
                  centreEnabled = dialog.isItemEnabled(kArcCenterX, 0);
                  radiusEnabled = dialog.isItemEnabled(kRadius, 0);
                  enter(dialog, kRadius, "5", kArcEndX);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Arc Specification");
    EXPECT_EQ(shownRadius, "No Change");
    EXPECT_FALSE(centreEnabled);
    EXPECT_TRUE(radiusEnabled);
    // The first pair is spelled out in full so that the braced list has a type; the second is
    // converted to it.
    for (const auto& [arc, start] : {std::pair<cirArc*, Location2>{&a, startA}, {&b, startB}}) {
        EXPECT_DOUBLE_EQ(arc->getRadius(), 5.0);
        EXPECT_EQ(arc->getEndPoint(STARTV), start);
        EXPECT_NEAR(arc->getSweep(), pi / 2, 1e-12);
        // Start and quarter sweep are kept, so the centre is what moves: it lies 5 to the left of
        // each start, at x -2 and x 19. The tolerance allows for rounding in the sines and
        // cosines.
        EXPECT_NEAR(arc->getCenter().x, start.x - 5.0, 1e-12);
        EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(arc->getCenter()), 5.0, 1e-12);
    }
}

TEST_F(LineDialogTest, AnArcEndBeyondTheDiameterIsDroppedAndCancelKeepsTheArc)
{
    const double pi = std::numbers::pi;
    ArrowArc a(Location2(0, 0), 2, 0, pi / 2, false);
    const Location2 end = a.getEndPoint(ENDV);
    std::string shownBefore, shownAfter;
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  shownBefore = text(dialog, kArcEndX);
                  // From the start (2, 0) to x 7 is farther than twice the radius.
                  enter(dialog, kArcEndX, "7", kRadius);
                  shownAfter = text(dialog, kArcEndX);
                  press(dialog, wxID_OK);
              }),
              1);
    // The x distance alone is 5, more than the diameter of 4, so no circle of radius 2 passes
    // through both points. The field goes back to its old text and OK leaves the arc as it was.
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(a.getEndPoint(ENDV), end);
    EXPECT_EQ(a.getRadius(), 2.0);
    // A radius typed and cancelled.
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  enter(dialog, kRadius, "9", kArcEndX);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_EQ(a.getRadius(), 2.0);
    EXPECT_EQ(a.getEndPoint(ENDV), end);
}

TEST_F(LineDialogTest, TheArcAngleOfAClockwiseArcShortensItAboutItsStartAndCentre)
{
    const double pi = std::numbers::pi;
    // Clockwise from angle 0 to -90 degrees about (0, 0), radius 4.
    ArrowArc a(Location2(0, 0), 4, 0, -pi / 2, true);
    const Location2 start = a.getEndPoint(STARTV);
    std::string shownAngle, lengthAfter;
    EXPECT_EQ(open(a, {&a}, [&](attributesDlg& dialog) {
                  shownAngle = text(dialog, kArcAngle);
                  enter(dialog, kArcAngle, "-45", kRadius);
                  lengthAfter = text(dialog, kArcLength);
                  press(dialog, wxID_OK);
              }),
              1);
    // The dialog shows the angle with a sign, negative for clockwise, while getSweep gives the
    // size alone. Just the leading characters are compared, leaving the rest of the format open.
    EXPECT_EQ(shownAngle.substr(0, 3), "-90");
    EXPECT_EQ(a.getEndPoint(STARTV), start);
    EXPECT_EQ(a.getCenter(), Location2(0, 0));
    EXPECT_TRUE(a.isClockwise());
    EXPECT_NEAR(a.getSweep(), pi / 4, 1e-12);
    // Radius 4 times a sweep of pi/4 gives a length of pi, about 3.14, so the length field read
    // before OK has to begin with 3.
    EXPECT_NEAR(a.getLength(), pi, 1e-12);
    EXPECT_NEAR(a.getEndPoint(ENDV).x, 4 * std::cos(-pi / 4), 1e-12);
    EXPECT_NEAR(a.getEndPoint(ENDV).y, 4 * std::sin(-pi / 4), 1e-12);
    EXPECT_EQ(lengthAfter.substr(0, 1), "3");
}

} // namespace

// --- The dialogs of hills and flat regions ------------------------------------------------------

namespace {

constexpr int32_t kHillHeight = 1031;

// Same corner order as the polyline helper, with the base on y 0, but for terrain types that are
// built by default and always closed here.
template <class Modifier>
std::unique_ptr<Modifier> squareModifier(double x, double side)
{
    auto modifier = std::make_unique<Modifier>();
    modifier->setFromPoints({Location2(x, 0), Location2(x, side), Location2(x + side, side), Location2(x + side, 0)},
                            false, true);
    modifier->setClosed(true);
    return modifier;
}

} // namespace

TEST_F(LineDialogTest, TheHillDialogShowsItsTitlesAndATypedHeightGoesToEveryHill)
{
    using TerrainSpace::Hill;
    // The default height belongs to the class and is changed by OK, so it is saved once and put
    // back after each case.
    const double defaultHeight = Hill::getDefaultHeight();
    struct Case {
        bool firstRegion, secondRegion;
        double firstHeight, secondHeight;
        std::string caption, page, shown;
    };
    // The region caption needs both hills to be regions; a mixed pair falls back to the hill one.
    // The height field shows a value when both agree (24 and 24) and "No Change" when they don't
    // (10 and 4).
    const std::vector<Case> cases = {
        {false, false, 10, 4, "Hill / Valley Specification", "Hill / Valley", "No Change"},
        {true, true, 24, 24, "Raised / Lowered Region Specification", "Region", "24\""},
        {true, false, 24, 24, "Hill / Valley Specification", "Hill / Valley", "24\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + " " + c.shown);
        auto first = squareModifier<Hill>(0, 120);
        auto second = squareModifier<Hill>(200, 120);
        first->setRegion(c.firstRegion);
        second->setRegion(c.secondRegion);
        first->setHillHeight(c.firstHeight);
        second->setHillHeight(c.secondHeight);
        std::string page, shown;
        EXPECT_GT(open(*first, {first.get(), second.get()},
                       [&](attributesDlg& dialog) {
                           page = dialog.getPageTitle(1);
                           shown = text(dialog, kHillHeight);
                           // The click lands in the same field, so the focus stays there and the
                           // height is still being edited when OK is clicked; OK itself has to
                           // take the entry.
                           enter(dialog, kHillHeight, "-5", kHillHeight);
                           press(dialog, wxID_OK);
                       }),
                  0);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(first->getHillHeight(), -5.0);
        EXPECT_EQ(second->getHillHeight(), -5.0);
        // A hill given a negative height is a valley; the next new hill
        // starts at the magnitude entered.
        EXPECT_EQ(loadResourceString(second->getTypeNameStringId()), c.secondRegion ? "Lowered Region" : "Valley");
        EXPECT_EQ(Hill::getDefaultHeight(), 5.0);
        Hill::setDefaultHeight(defaultHeight);
    }
}

TEST_F(LineDialogTest, CancelLeavesTheHillsAndEachModifierDialogKeepsItsOwnLastPage)
{
    using TerrainSpace::FlatRegion;
    using TerrainSpace::Hill;
    using TerrainSpace::TerrainFlatRegionDialog;
    using TerrainSpace::TerrainHillDialog;
    auto hill = squareModifier<Hill>(0, 120);
    hill->setHillHeight(10);
    EXPECT_EQ(open(*hill, {hill.get()},
                   [&](attributesDlg& dialog) {
                       // The typed height is left in the field without moving on, so Cancel meets
                       // an entry still being edited and must drop it.
                       typeInto(user, field(dialog, kHillHeight), "30");
                       press(dialog, wxID_CANCEL);
                   }),
              0);
    EXPECT_EQ(hill->getHillHeight(), 10.0);

    auto flat = squareModifier<FlatRegion>(0, 120);
    std::vector<std::string> titles;
    EXPECT_GT(open(*flat, {flat.get()},
                   [&](attributesDlg& dialog) {
                       for (int page = 0; page < dialog.getPageCount(); ++page) {
                           titles.push_back(dialog.getPageTitle(page + 1));
                       }
                       // The second page is in front when OK closes the dialog, which is what the
                       // last page should then remember.
                       dialog.getSheetBook()->SetSelection(1);
                       settle(100);
                       press(dialog, wxID_OK);
                   }),
              0);
    EXPECT_EQ(caption, "Flat Region Specification");
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Polyline");
    // The page shown last is the flat region dialog's own.
    EXPECT_EQ(TerrainFlatRegionDialog::getLastPage(), 1);
    // The other two must still be at 0, which relies on earlier tests putting back the pages they
    // changed.
    EXPECT_EQ(TerrainHillDialog::getLastPage(), 0);
    EXPECT_EQ(PolyLineDialog::getLastPage(), 0);
    TerrainFlatRegionDialog::setLastPage(0);
}
