// The staircase dialog on screen, over real flights: a row per flight of the
// staircase, the status line and "Make Reach" following the risers typed,
// the row fields held within their limits as the user leaves them, the rail
// width buttons changing the first flight at once (and Cancel putting it
// back), the runner width cut to the flight, and OK writing the treads and
// the style into every flight of the staircase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/stairDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

constexpr int kStairGeneralPage = 0;
constexpr int kStairStylePage = 1;

class StairDialog : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    picture& floor() { return document.getFloorPlan(0)->getPicture(); }

    // A straight flight along x (model units), 36 in wide, climbing the
    // height to reach with the treads given.
    stairSection* flight(const Location2& from, const Location2& to, int16_t treads, double reach)
    {
        auto* section = new stairSection();
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(from, to));
        section->appendEdge(edge);
        section->setWidth(36.0 * gRoundUnitsPerInch);
        section->fields().numTreads = treads;
        section->fields().heightToReach = reach;
        section->fields().staircaseRise = reach;
        section->fields().riserHeight = reach / (treads + 1);
        section->setEdgeTreads(0, treads);
        floor().addObject(section, -1, 0);
        return section;
    }

    int run(stairSection& edited, const std::function<void(stairDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, edited, {&edited}, [&](attributesDlg& shown) {
            auto* dialog = dynamic_cast<stairDlg*>(&shown);
            ASSERT_NE(dialog, nullptr) << "the flight opened another dialog";
            caption = dialog->GetTitle().utf8_string();
            if (wxNotebook* book = dialog->getSheetBook()) {
                for (size_t i = 0; i < book->GetPageCount(); ++i) {
                    tabs.push_back(book->GetPageText(i).utf8_string());
                }
            }
            act(*dialog);
        });
    }
    wxTextCtrl* field(stairDlg& dialog, int32_t id, int page = kStairGeneralPage)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, page));
    }
    std::string text(stairDlg& dialog, int32_t id, int page = kStairGeneralPage) { return dialog.getItemText(id, page); }
    bool shown(stairDlg& dialog, int32_t id, int page = kStairGeneralPage) { return dialog.isItemVisible(id, page); }
    // The user types into the row field and clicks into another field.
    void enter(stairDlg& dialog, int32_t id, const std::string& typed, int page = kStairGeneralPage)
    {
        typeInto(user, field(dialog, id, page), typed);
        const int32_t other = page == kStairGeneralPage ? (id == stairDlg::kWidthItem ? stairDlg::kLengthItem
                                                                                   : stairDlg::kWidthItem)
                                                   : stairDlg::kRunnerWidthItem;
        if (other == id) {
            clickOn(user, dialog.FindWindow(stairDlg::kLeftRailingItem));
            clickOn(user, dialog.FindWindow(stairDlg::kLeftRailingItem));
        } else {
            clickOn(user, field(dialog, other, page));
        }
        settle(60);
    }
    void showPage(stairDlg& dialog, int page)
    {
        dialog.getSheetBook()->SetSelection(size_t(page));
        settle(80);
    }
    void press(stairDlg& dialog, int32_t id) { clickOn(user, dialog.FindWindow(id)); }

    UnitSystemGuard mUnits{false};
    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    std::vector<std::string> tabs;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(StairDialog, OneStraightFlightShowsOneRowNumberedOneAndHidesTheOthers)
{
    stairSection* section = flight(Location2(0, 0), Location2(150, 0), 15, 109.0);
    std::vector<bool> visible;
    std::string number, treads, sections, landings, column;
    EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                  for (int i = 0; i < stairDlg::kMaxRows; ++i) {
                      visible.push_back(shown(dialog, stairDlg::kRowNumberItem + i) &&
                                        shown(dialog, stairDlg::kLengthItem + i) &&
                                        shown(dialog, stairDlg::kAngleItem + i));
                  }
                  number = text(dialog, stairDlg::kRowNumberItem);
                  treads = text(dialog, stairDlg::kTreadCountItem);
                  sections = text(dialog, stairDlg::kSectionsItem);
                  landings = text(dialog, stairDlg::kLandingsItem);
                  column = text(dialog, stairDlg::kRowColumnLabel);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_EQ(caption, "Staircase Specification");
    ASSERT_GE(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], "General");
    EXPECT_EQ(tabs[1], "Style");
    ASSERT_EQ(visible.size(), size_t(stairDlg::kMaxRows));
    EXPECT_TRUE(visible[0]);
    for (int i = 1; i < stairDlg::kMaxRows; ++i) {
        EXPECT_FALSE(visible[size_t(i)]) << "row " << i + 1;
    }
    EXPECT_EQ(number, "1");
    EXPECT_EQ(treads, "15");
    EXPECT_EQ(sections, "1");
    EXPECT_EQ(landings, "0");
    EXPECT_EQ(column, "Section #");
}

TEST_F(StairDialog, TheStatusLineFollowsTheRisersAgainstTheBestCount)
{
    // 109 in to reach: the best count is round(109 / 7.25 + 1) = 16 risers,
    // one more than the treads of a single flight.
    struct Case {
        int16_t treads;
        std::string status;
        bool makeReach;
    };
    const Case cases[] = {{15, "Staircase reaches next floor", false},
                          {14, "Steep staircase reaches next floor", false},
                          {16, "Shallow staircase reaches next floor", false},
                          // 11 risers of at most 9 in stop at 99 in.
                          {10, "Staircase does NOT reach next floor", true}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        stairSection* section = flight(Location2(x, 0), Location2(x + 150, 0), c.treads, 109.0);
        x += 400;
        std::string status;
        bool makeReach = false;
        EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                      status = text(dialog, stairDlg::kStatusItem);
                      makeReach = shown(dialog, stairDlg::kMakeReachItem);
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(makeReach, c.makeReach);
    }
}

TEST_F(StairDialog, MakeReachSetsTheFirstRowsTreadsToTheBestCountAndOkKeepsThem)
{
    stairSection* section = flight(Location2(0, 0), Location2(150, 0), 10, 109.0);
    std::string treads, status, risers;
    bool makeReach = true;
    EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                  press(dialog, stairDlg::kMakeReachItem);
                  treads = text(dialog, stairDlg::kTreadCountItem);
                  status = text(dialog, stairDlg::kStatusItem);
                  risers = text(dialog, stairDlg::kRisersItem);
                  makeReach = shown(dialog, stairDlg::kMakeReachItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(treads, "15");
    EXPECT_EQ(risers, "16");
    EXPECT_EQ(status, "Staircase reaches next floor");
    EXPECT_FALSE(makeReach) << "Make Reach stays after the staircase reaches";
    EXPECT_EQ(section->fields().numTreads, 15) << "OK did not keep the treads through the layout";
    EXPECT_EQ(section->getStepCount(), 16) << "the flight's steps were not built again";
}

TEST_F(StairDialog, RowFieldsAreHeldWithinTheirLimitsWhenLeft)
{
    struct Case {
        int32_t item;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {{stairDlg::kTreadCountItem, "0", "1"},
                          {stairDlg::kTreadCountItem, "-3", "1"},
                          {stairDlg::kTreadCountItem, "401", "400"},
                          {stairDlg::kLengthItem, "1000'", "60'0\""},
                          {stairDlg::kLengthItem, "3", "6 1/4\""},
                          {stairDlg::kAngleItem, "50", ""},
                          {stairDlg::kAngleItem, "5", ""}};
    stairSection* section = flight(Location2(0, 0), Location2(150, 0), 15, 109.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string after;
        double angle = 0.0;
        int32_t length = 0;
        EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                      enter(dialog, c.item, c.typed);
                      after = text(dialog, c.item);
                      angle = dialog.getRows().front().angle;
                      length = dialog.getRows().front().length;
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        if (c.item == stairDlg::kAngleItem) {
            EXPECT_DOUBLE_EQ(angle, c.typed == "50" ? 42.0 : 8.0);
            EXPECT_NE(after.find(c.typed == "50" ? "42" : "8"), std::string::npos) << after;
            // The flight's 15 treads of the 16 risers climb 15/16 of its
            // rise at that angle; at 8 degrees that is beyond the 60 ft
            // (11,520 sixteenths) a row may be.
            const double rise = 15 * 109.0 / 16;
            const double run = rise / std::tan(angle * std::numbers::pi / 180.0);
            EXPECT_EQ(length, std::min<long>(std::lround(run * 16), 11520)) << "the length does not follow the angle";
        } else {
            EXPECT_EQ(after, c.shown);
        }
    }
    // Cancel left the flight alone.
    EXPECT_EQ(section->fields().numTreads, 15);
}

TEST_F(StairDialog, RailWidthButtonsChangeTheFirstFlightAtOnceAndCancelPutsItBack)
{
    struct Case {
        bool metric;
        double railWidthFine;
        std::string narrow;
        std::string wide;
        int checked; // -1 neither
    };
    const std::string mm = getUnitConv().getUnitName(1);
    const Case cases[] = {{false, 64, "2\"", "4\"", 1},
                          {false, 96, "2\"", "4\"", -1},
                          {false, 32, "2\"", "4\"", 0},
                          // 125 mm: 2.5 steps of 50 mm, halves to even.
                          {true, 125, "50" + mm, "100" + mm, 1}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.railWidthFine);
        UnitSystemGuard units(c.metric);
        stairSection* section = flight(Location2(x, 0), Location2(x + 150, 0), 15, 109.0);
        x += 400;
        section->setHandrailWidth(c.railWidthFine / gLengthSubdivisions);
        std::string narrow, wide;
        bool narrowChecked = false, wideChecked = false;
        double clicked = 0.0;
        EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                      showPage(dialog, kStairStylePage);
                      narrow = text(dialog, stairDlg::kRailNarrowItem, kStairStylePage);
                      wide = text(dialog, stairDlg::kRailWideItem, kStairStylePage);
                      narrowChecked = dialog.isButtonChecked(stairDlg::kRailNarrowItem, kStairStylePage);
                      wideChecked = dialog.isButtonChecked(stairDlg::kRailWideItem, kStairStylePage);
                      press(dialog, c.checked == 0 ? stairDlg::kRailWideItem : stairDlg::kRailNarrowItem);
                      clicked = section->getHandrailWidth();
                      press(dialog, wxID_CANCEL);
                  }),
                  0);
        EXPECT_EQ(narrow, c.narrow);
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(narrowChecked, c.checked == 0);
        EXPECT_EQ(wideChecked, c.checked == 1);
        const double expected = c.checked == 0 ? (c.metric ? 10.0 : 4.0) : (c.metric ? 5.0 : 2.0);
        EXPECT_NEAR(clicked, expected, 1e-9) << "the click did not reach the flight at once";
        EXPECT_NEAR(section->getHandrailWidth(), c.railWidthFine / gLengthSubdivisions, 1e-9)
            << "Cancel did not put the rail width back";
    }
}

TEST_F(StairDialog, TheRunnerWidthIsCutToTheFlightAndNeverNegative)
{
    // 36 in wide with a 1 in nosing: at most 38 in.
    struct Case {
        std::string typed;
        std::string shown;
        int16_t stored;
    };
    const Case cases[] = {{"50", "38\"", 38 * 16}, {"-4", "0\"", 0}, {"30", "30", 30 * 16}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        stairSection* section = flight(Location2(x, 0), Location2(x + 150, 0), 15, 109.0);
        x += 400;
        std::string after;
        EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                      showPage(dialog, kStairStylePage);
                      typeInto(user, field(dialog, stairDlg::kRunnerWidthItem, kStairStylePage), c.typed);
                      clickOn(user, dialog.FindWindow(stairDlg::kLargeStringerItem));
                      clickOn(user, dialog.FindWindow(stairDlg::kLargeStringerItem));
                      after = text(dialog, stairDlg::kRunnerWidthItem, kStairStylePage);
                      press(dialog, wxID_OK);
                  }),
                  1);
        EXPECT_EQ(after, c.shown);
        EXPECT_EQ(section->fields().runnerWidth, c.stored);
    }
}

TEST_F(StairDialog, AStaircaseOfTwoFlightsShowsBothAndOkGivesTheStyleToBoth)
{
    stairSection* lower = flight(Location2(0, 0), Location2(100, 0), 9, 109.0);
    stairSection* upper = flight(Location2(136, 0), Location2(236, 0), 9, 109.0);
    landing* made = makeJunctionAt(kDrawStairsMode, Location2(118, 0), floor(), &document);
    ASSERT_NE(made, nullptr);
    lower->updateStaircase(&document);
    ASSERT_EQ(lower->getLandingAt(1), made);
    std::string secondNumber, landings, sections;
    bool third = true;
    EXPECT_EQ(run(*upper, [&](stairDlg& dialog) {
                  secondNumber = text(dialog, stairDlg::kRowNumberItem + 1);
                  third = shown(dialog, stairDlg::kRowNumberItem + 2);
                  sections = text(dialog, stairDlg::kSectionsItem);
                  landings = text(dialog, stairDlg::kLandingsItem);
                  showPage(dialog, kStairStylePage);
                  press(dialog, stairDlg::kRailWideItem);
                  if (dialog.isItemChecked(stairDlg::kLeftRailingItem, kStairStylePage)) {
                      press(dialog, stairDlg::kLeftRailingItem);
                  }
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(sections, "2");
    EXPECT_EQ(landings, "1");
    EXPECT_EQ(secondNumber, "2");
    EXPECT_FALSE(third);
    for (const stairSection* section : {lower, upper}) {
        EXPECT_NEAR(section->getHandrailWidth(), 4.0, 1e-9);
        EXPECT_FALSE(section->hasOptionBit(stairSection::kFlagRailing0)) << "the left railing stayed";
    }
}

TEST_F(StairDialog, ALongerFirstRowMovesTheFlightsEndAndTheStaircaseBeyond)
{
    stairSection* lower = flight(Location2(0, 0), Location2(100, 0), 9, 109.0);
    stairSection* upper = flight(Location2(136, 0), Location2(236, 0), 9, 109.0);
    landing* made = makeJunctionAt(kDrawStairsMode, Location2(118, 0), floor(), &document);
    ASSERT_NE(made, nullptr);
    lower->updateStaircase(&document);
    const Location2 upperStart = upper->getEndPoint(0);
    // Opened near the lower flight's top end: its end moves.
    edit controller(view);
    controller.selectObjects({lower});
    controller.setPickPoint(Location2(90, 0));
    testing_support::WhenShown<stairDlg> drive([&](stairDlg& dialog) {
        settle(60);
        enter(dialog, stairDlg::kLengthItem, "120");
        press(dialog, wxID_OK);
    });
    EXPECT_EQ(lower->openDialog(controller), 1);
    EXPECT_NEAR(lower->getEndPoint(1).x, 120.0, 1e-6);
    EXPECT_NEAR(lower->getEndPoint(0).x, 0.0, 1e-6);
    EXPECT_NEAR(upper->getEndPoint(0).x, upperStart.x + 20.0, 1e-6) << "the flight beyond did not follow";
}

TEST_F(StairDialog, RevertPutsTheStyleAsItOpenedBackIntoTheFlightAndTheStylePage)
{
    stairSection* section = flight(Location2(0, 0), Location2(150, 0), 15, 109.0);
    section->setHandrailWidth(2.0);
    section->fields().runnerWidth = 20 * 16;
    bool narrowAfter = false;
    double clicked = 0.0, reverted = 0.0;
    std::string runnerAfter;
    EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                  showPage(dialog, kStairStylePage);
                  press(dialog, stairDlg::kRailWideItem);
                  clicked = section->getHandrailWidth();
                  // A walk-line offset the style never had, then Revert on
                  // the General page.
                  section->fields().walklineOffset = 3;
                  showPage(dialog, kStairGeneralPage);
                  press(dialog, stairDlg::kRevertItem);
                  reverted = section->getHandrailWidth();
                  showPage(dialog, kStairStylePage);
                  narrowAfter = dialog.isButtonChecked(stairDlg::kRailNarrowItem, kStairStylePage);
                  runnerAfter = text(dialog, stairDlg::kRunnerWidthItem, kStairStylePage);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    EXPECT_NEAR(clicked, 4.0, 1e-9);
    EXPECT_NEAR(reverted, 2.0, 1e-9) << "Revert left the clicked rail width";
    EXPECT_TRUE(narrowAfter) << "the Style page does not show the reverted rail width";
    EXPECT_EQ(runnerAfter, "20\"");
    EXPECT_EQ(section->fields().walklineOffset, 12 * 16) << "Revert left the walk-line offset";
}

TEST_F(StairDialog, AWiderFlightKeepsTheSideThatStandsAgainstAWall)
{
    struct Case {
        bool wall;
        // The band's sides after widening 36 in to 48 in (y of side 0 and
        // side 1; side 0 is the left going up the +x flight).
        double side0;
        double side1;
    };
    // A wall 6 thick along side 0 (y = 18), its face on the band's side.
    const Case cases[] = {{true, 18.0, -30.0}, {false, 24.0, -24.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall ? "against a wall" : "free");
        Document own;
        TovelView ownView;
        dialog_driving::showFirstFloor(own, ownView);
        plan& level = *own.getFloorPlan(0);
        if (c.wall) {
            auto* wall = new Wall;
            wall->setReferenceLine(pvector(Location2(-10, 21), Location2(160, 21)));
            wall->setThickness(6.0);
            level.getWalls().setAt(0, wall);
        }
        auto* section = new stairSection();
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(Location2(0, 0), Location2(150, 0)));
        section->appendEdge(edge);
        section->setWidth(36.0);
        section->fields().numTreads = 15;
        section->fields().heightToReach = 109.0;
        section->fields().staircaseRise = 109.0;
        level.getPicture().addObject(section, -1, 0);
        edit controller(ownView);
        controller.selectObjects({section});
        testing_support::WhenShown<stairDlg> drive([&](stairDlg& dialog) {
            settle(60);
            enter(dialog, stairDlg::kWidthItem, "48");
            press(dialog, wxID_OK);
        });
        EXPECT_EQ(section->openDialog(controller), 1);
        EXPECT_NEAR(section->getWidth(), 48.0, 1e-9);
        const double y = section->getEndPoint(0).y;
        EXPECT_NEAR(y - section->getSideOffset(0, 0.0), c.side0, 1e-6);
        EXPECT_NEAR(y - section->getSideOffset(1, 0.0), c.side1, 1e-6);
    }
}

TEST_F(StairDialog, InSubsectionModeEveryEdgeIsARowAndOkSumsTheTreadsOfTheFlight)
{
    auto* section = new stairSection();
    section->deleteAllEdges();
    for (const auto& [from, to] : {std::pair{Location2(0, 0), Location2(60, 0)}, std::pair{Location2(60, 0),
                                                                                         Location2(150, 0)}}) {
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(from, to));
        section->appendEdge(edge);
    }
    section->setWidth(36.0);
    section->fields().numTreads = 15;
    section->fields().heightToReach = 109.0;
    section->fields().staircaseRise = 109.0;
    section->setEdgeTreads(0, 6);
    section->setEdgeTreads(1, 9);
    section->setOptionBit(stairDlg::kSubsectionMode, true);
    floor().addObject(section, -1, 0);
    std::string column, rows, firstTreads, secondTreads, secondWidth;
    bool third = true;
    EXPECT_EQ(run(*section, [&](stairDlg& dialog) {
                  column = text(dialog, stairDlg::kRowColumnLabel);
                  rows = text(dialog, stairDlg::kRowNumberItem + 1);
                  third = shown(dialog, stairDlg::kRowNumberItem + 2);
                  firstTreads = text(dialog, stairDlg::kTreadCountItem);
                  secondTreads = text(dialog, stairDlg::kTreadCountItem + 1);
                  // One width for the whole flight: row 2 follows row 1.
                  enter(dialog, stairDlg::kWidthItem, "40");
                  secondWidth = text(dialog, stairDlg::kWidthItem + 1);
                  enter(dialog, stairDlg::kTreadCountItem + 1, "10");
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(column, "Subsec #");
    EXPECT_EQ(rows, "2");
    EXPECT_FALSE(third);
    EXPECT_EQ(firstTreads, "6");
    EXPECT_EQ(secondTreads, "9");
    EXPECT_EQ(secondWidth, "3'4\"");
    EXPECT_EQ(section->getEdgeTreads(1), 10);
    EXPECT_EQ(section->fields().numTreads, 16) << "the flight's treads are not the sum of its rows";
    EXPECT_NEAR(section->getWidth(), 40.0, 1e-9);
}
