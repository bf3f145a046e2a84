// The window dialog's Lites, Sash & Frame, Options, Shape and Treatments
// pages: what each shows for one window and for several, what the user's
// entries do to the working copy at once, and what OK takes onto the windows
// (only what was set).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "cad/Line.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/WindowPages.h"
#include "dialogs/windowDlg.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "library/LibMgr.h"
#include "openings/bayWindow.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "roof/Roof.h"
#include "shape/moldingObject.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// Heights in sixteenths: windows 36 high with their tops at 72.
constexpr int32_t kPagesTop = 72 * 16;
constexpr int32_t kPagesBottom = 36 * 16;

class WindowPages : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        plan* floor = document.getFloorPlan(0);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 24.0, floor, 8);
        wall->setDocument(document);
    }

    nwindow* addWindow(double at, double width, uint8_t type = 4)
    {
        auto* window = new nwindow(&document);
        window->setPositionAlong(at);
        window->setWidth(width);
        window->setTopHeight(kPagesTop);
        window->setBottomHeight(kPagesBottom);
        window->setWindowType(type);
        EXPECT_NE(wall->addOpening(window, Wall::kAddQuiet, false), 0);
        return window;
    }

    // The sheet page of the title; -1 when the sheet has none.
    static int pageNamed(attributesDlg& shown, const std::string& title)
    {
        for (int page = 0; page < shown.getPageCount(); ++page) {
            if (shown.getPageTitle(page + 1) == title) {
                return page;
            }
        }
        return -1;
    }

    // Window Defaults with the Curtains row's library button clicked on
    // Treatments (the library pick answers) and OK; true after OK.
    bool takeCurtainInWindowDefaults()
    {
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& sheet) {
            settle(60);
            const int page = pageNamed(sheet, "Treatments");
            showPage(sheet, page);
            clickOn(user, sheet.getItemHandle(WindowTreatmentPanel::kFirstSymbolButton, page));
            clickOn(user, sheet.FindWindow(wxID_OK));
        });
        return openWindowDefaultsDialog(&view, nullptr);
    }

    static void showPage(attributesDlg& shown, int page)
    {
        wxNotebook* book = shown.getSheetBook();
        ASSERT_NE(book, nullptr);
        ASSERT_GE(page, 0);
        book->SetSelection(size_t(page));
        settle(100);
    }

    wxTextCtrl* field(attributesDlg& shown, int32_t item, int page)
    {
        return dynamic_cast<wxTextCtrl*>(shown.getItemHandle(item, page));
    }

    // Types into the field, then the focus leaves it for another item.
    void typeAndLeave(attributesDlg& shown, int32_t item, const std::string& text, int32_t other, int page)
    {
        dialog_driving::typeInto(user, field(shown, item, page), text);
        clickOn(user, shown.getItemHandle(other, page));
        settle(60);
    }

    static void choose(attributesDlg& shown, int32_t item, int page, const std::string& text)
    {
        auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(item, page));
        ASSERT_NE(list, nullptr);
        const int entry = list->FindString(wxString::FromUTF8(text));
        ASSERT_NE(entry, wxNOT_FOUND) << text;
        list->SetSelection(entry);
        wxCommandEvent picked(wxEVT_CHOICE, item);
        picked.SetEventObject(list);
        picked.SetInt(entry);
        list->ProcessWindowEvent(picked);
        settle(30);
    }

    // Runs the dialog of the windows (the first one's edit when alone) and
    // acts on it once shown.
    int runDialog(const std::vector<opening*>& windows, bool defaults,
                  const std::function<void(windowDlg&, attributesDlg&)>& act)
    {
        edit controller(view);
        if (windows.size() == 1) {
            controller.setObject(windows.front());
        } else {
            controller.selectObjects(std::vector<lobject*>(windows.begin(), windows.end()));
        }
        int answer = 0;
        {
            windowDlg dialog(controller, nullptr, defaults);
            testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
                settle(60);
                act(dialog, shown);
            });
            answer = dialog.doModal();
        }
        controller.setObject(nullptr);
        return answer;
    }

    Document document;
    TovelView view;
    Wall* wall = nullptr;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(WindowPages, TheSheetOffersEveryBuiltPageAndTheShapePageOnlyForOneWindow)
{
    nwindow* one = addWindow(60.0, 36.0);
    nwindow* two = addWindow(160.0, 36.0);
    std::vector<std::string> alone;
    std::vector<std::string> both;
    for (const auto& [windows, titles] : {std::pair{std::vector<opening*>{one}, &alone},
                                    std::pair{std::vector<opening*>{one, two}, &both}}) {
        runDialog(windows, false, [&, titles = titles](windowDlg&, attributesDlg& shown) {
            for (int page = 1; page <= 7; ++page) {
                titles->push_back(shown.getPageTitle(page));
            }
            clickOn(user, shown.FindWindow(wxID_CANCEL));
        });
    }
    EXPECT_EQ(alone, (std::vector<std::string>{"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame",
                                               "Lites", "Shape"}));
    EXPECT_EQ(both, (std::vector<std::string>{"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame",
                                              "Lites", "Arch"}));
}

// Two windows of 2 and 3 lites across show "No Change": OK keeps both, 4
// typed sets both; the pattern reaches the working copy at once and the
// windows only on OK.
TEST_F(WindowPages, LitesAcrossThatDifferShowNoChangeAndOnlyATypedCountReachesBoth)
{
    nwindow* left = addWindow(60.0, 36.0);
    nwindow* right = addWindow(160.0, 36.0);
    left->setLitesAcross(2);
    right->setLitesAcross(3);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "4 typed" : "untouched");
        std::string shownCount;
        int16_t workingPattern = -1;
        int16_t patternBeforeOk = -1;
        const int answer = runDialog({left, right}, false, [&](windowDlg& dialog, attributesDlg& shown) {
            const int page = pageNamed(shown, "Lites");
            showPage(shown, page);
            shownCount = shown.getItemText(WindowLitesPanel::kAcrossItem, page);
            if (typed) {
                typeAndLeave(shown, WindowLitesPanel::kAcrossItem, "4", WindowLitesPanel::kUpItem, page);
                choose(shown, WindowLitesPanel::kPatternItem, page, "craftsman");
                workingPattern = dialog.getWorkingNWindow()->getLitePattern();
                patternBeforeOk = left->getLitePattern();
            }
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(shownCount, typed ? "No Change" : "No Change");
        if (typed) {
            EXPECT_EQ(left->getLitesAcross() + 1, 4);
            EXPECT_EQ(right->getLitesAcross() + 1, 4);
            EXPECT_EQ(workingPattern, 3);
            EXPECT_EQ(patternBeforeOk, 0);
            EXPECT_EQ(left->getLitePattern(), 3);
            EXPECT_EQ(right->getLitePattern(), 3);
        } else {
            EXPECT_EQ(left->getLitesAcross() + 1, 2);
            EXPECT_EQ(right->getLitesAcross() + 1, 3);
        }
        left->setLitesAcross(2);
        right->setLitesAcross(3);
    }
}

// "D" in a count: told outside Window Defaults, silent inside; the count
// comes back either way.
TEST_F(WindowPages, ADefaultMarkerInALitesCountIsRefusedAndTheCountComesBack)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setLitesAcross(3);
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults ? "Window Defaults" : "a window");
        testing_support::ReportWatch reports;
        std::string after;
        runDialog({window}, defaults, [&](windowDlg&, attributesDlg& shown) {
            const int page = pageNamed(shown, "Lites");
            showPage(shown, page);
            typeAndLeave(shown, WindowLitesPanel::kAcrossItem, "D", WindowLitesPanel::kUpItem, page);
            after = shown.getItemText(WindowLitesPanel::kAcrossItem, page);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(after, "3");
        EXPECT_EQ(reports.countCode(272015411), defaults ? 0 : 1);
        EXPECT_EQ(window->getLitesAcross() + 1, 3);
    }
}

TEST_F(WindowPages, TheLiteControlsAreUnusableForAShapedOutline)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setHeadPoints({{0, 0}, {288, -160}});
    bool across = true;
    bool pattern = true;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Lites");
        showPage(shown, page);
        across = shown.isItemEnabled(WindowLitesPanel::kAcrossItem, page);
        pattern = shown.isItemEnabled(WindowLitesPanel::kPatternItem, page);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(across);
    EXPECT_FALSE(pattern);
}

// A window 12 in high (192 sixteenths): sash widths stay within half its
// height; the bottom's field keeps what was typed.
TEST_F(WindowPages, SashWidthsAreCutToHalfTheWindowsHeight)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setBottomHeight(kPagesTop - 192);
    struct Case {
        int32_t item;
        int index;
        int16_t stored;
        int16_t shown;
    };
    const std::vector<Case> cases = {
        {WindowSashPanel::kSideItem, 1, 96, 96},
        {WindowSashPanel::kTopItem, 3, 94, 94},
        {WindowSashPanel::kBottomItem, 2, 94, 150},
        {WindowSashPanel::kDepthItem, 0, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        int16_t stored = 0;
        short shown = 0;
        runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
            const int page = pageNamed(sheet, "Sash && Frame");
            showPage(sheet, page);
            const int32_t other = c.item == WindowSashPanel::kMiddleItem ? WindowSashPanel::kSideItem
                                                                         : WindowSashPanel::kMiddleItem;
            // 150 sixteenths.
            typeAndLeave(sheet, c.item, "9 3/8", other, page);
            stored = dialog.getSashPanel().workingValue(c.index);
            shown = dialog.getSashPanel().lengthControl(c.index).getValue();
            clickOn(user, sheet.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(shown, c.shown);
    }
}

// "D": the working copy takes the marker and the field the default's value
// with " (D)"; on OK the window follows the default window from then on.
TEST_F(WindowPages, ADefaultMarkerInASashWidthMakesTheWindowFollowTheDefault)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setSashSideWidth(40);
    auto* defaults = const_cast<nwindow*>(dynamic_cast<const nwindow*>(window->getDefaultOpening()));
    ASSERT_NE(defaults, nullptr);
    defaults->setSashSideWidth(24);
    std::string text;
    const int answer = runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Sash && Frame");
        showPage(shown, page);
        typeAndLeave(shown, WindowSashPanel::kSideItem, "D", WindowSashPanel::kMiddleItem, page);
        text = shown.getItemText(WindowSashPanel::kSideItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text, "1 1/2\" (D)");
    EXPECT_EQ(window->getSashSideWidth(), opening::kSizeFromDefault);
    defaults->setSashSideWidth(32);
    EXPECT_EQ(window->getResolvedSashSize(1), 32);
}

TEST_F(WindowPages, OutsideCurvedWallsTheGlassChoiceIsUnusableAndItsFlagStays)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setStateFlags(WindowSashPanel::kCurvedGlassFlag, true);
    bool usable = true;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        EXPECT_FALSE(dialog.allInCurvedWall);
        const int page = pageNamed(shown, "Sash && Frame");
        showPage(shown, page);
        usable = shown.isItemEnabled(WindowSashPanel::kCurvedOffItem, page) ||
                 shown.isItemEnabled(WindowSashPanel::kCurvedOnItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_FALSE(usable);
    EXPECT_NE(window->getStateFlags() & WindowSashPanel::kCurvedGlassFlag, 0u);
}

// The option does nothing for fixed glass: the user is told, the box stays
// checked and OK takes it.
TEST_F(WindowPages, TheOpeningIndicatorOnFixedGlassIsReportedAndStaysChecked)
{
    nwindow* window = addWindow(120.0, 36.0, 4);
    testing_support::ReportWatch reports;
    bool checked = false;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Options");
        showPage(shown, page);
        clickOn(user, shown.getItemHandle(WindowOptionsPanel::kOptionItem, page));
        settle(60);
        checked = shown.isItemChecked(WindowOptionsPanel::kOptionItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(reports.countCode(272028016), 1);
    EXPECT_TRUE(checked);
    EXPECT_NE(window->getWindowFlags() & WindowOptionsPanel::kWindowOption, 0u);
}

// A wall without a layered wall type has no outer layers to wrap: the
// option is unusable and the working copy loses it when the page starts.
TEST_F(WindowPages, TheOuterLayerOptionIsDroppedWhereTheWallHasNoOuterLayers)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setStateFlags(WindowOptionsPanel::kOuterLayersFlag | WindowOptionsPanel::kOuterChoiceFlag, true);
    bool enabled = true;
    uint32_t working = 0;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        const int page = pageNamed(shown, "Options");
        showPage(shown, page);
        enabled = shown.isItemEnabled(WindowOptionsPanel::kOuterLayersItem, page);
        working = dialog.getWorkingWindow()->getStateFlags();
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(enabled);
    EXPECT_EQ(working & (WindowOptionsPanel::kOuterLayersFlag | WindowOptionsPanel::kOuterChoiceFlag), 0u);
    // Cancel leaves the window as it was.
    EXPECT_NE(window->getStateFlags() & WindowOptionsPanel::kOuterLayersFlag, 0u);
}

// The outline model, shown or not.
TEST_F(WindowPages, TheOutlineFollowsTheShapeModelAndTheGeneralHeight)
{
    nwindow* window = addWindow(120.0, 30.0);
    edit controller(view);
    controller.setObject(window);
    windowDlg dialog(controller, nullptr, false);
    opening& working = *dialog.getWorkingWindow();
    WindowShapePanel& shape = dialog.getShapePanel();
    // A rectangle stays one.
    EXPECT_TRUE(working.getHeadPoints().empty());
    EXPECT_EQ(working.getTopHeight(), kPagesTop);
    EXPECT_EQ(working.getBottomHeight(), kPagesBottom);

    // Left 60, right 40: the top at 60 above the bottom, the right end 20
    // below it.
    shape.model().leftHeight = 60 * 16;
    shape.model().rightHeight = 40 * 16;
    shape.applyShapeTo(working);
    ASSERT_EQ(working.getHeadPoints().size(), 2u);
    EXPECT_EQ(working.getTopHeight() - working.getBottomHeight(), 60 * 16);
    EXPECT_EQ(working.getHeadPoints()[0].rise, 0);
    EXPECT_EQ(working.getHeadPoints()[1].rise, -20 * 16);

    // The General height raised by 10: 70 and 50.
    shape.heightChanged(70 * 16);
    EXPECT_EQ(shape.model().leftHeight, 70 * 16);
    EXPECT_EQ(shape.model().rightHeight, 50 * 16);
    EXPECT_EQ(working.getTopHeight() - working.getBottomHeight(), 70 * 16);

    // A left bottom offset above the left height is cut to it.
    shape.model().leftOffset = true;
    shape.model().leftOffsetValue = 90 * 16;
    shape.applyShapeTo(working);
    EXPECT_EQ(shape.model().leftOffsetValue, 70 * 16);
    EXPECT_EQ(working.getSillSlope(), -70 * 16);

    // OK on the General page alone rebuilds the window's outline too.
    dialog.shapeNeedsApply = true;
    dialog.applyPage(windowDlg::kGeneral);
    EXPECT_EQ(window->getHeadPoints().size(), 2u);
    EXPECT_EQ(window->getTopHeight() - window->getBottomHeight(), 70 * 16);
    EXPECT_FALSE(dialog.shapeNeedsApply);
    controller.setObject(nullptr);
}

TEST_F(WindowPages, ShouldersOfANarrowWindowLeaveRoomBetweenThem)
{
    nwindow* window = addWindow(120.0, 30.0);
    edit controller(view);
    controller.setObject(window);
    windowDlg dialog(controller, nullptr, false);
    WindowShapePanel& shape = dialog.getShapePanel();
    shape.model().leftShoulder = true;
    shape.model().rightShoulder = true;
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "the right one edited" : "the left one edited");
        shape.model().leftShoulderWidth = 29 * 16;
        shape.model().rightShoulderWidth = 29 * 16;
        shape.refitShoulders(right);
        const int32_t l = shape.model().leftShoulderWidth;
        const int32_t r = shape.model().rightShoulderWidth;
        EXPECT_LE(l, 28 * 16);
        EXPECT_LE(r, 28 * 16);
        EXPECT_LE(l + r, 29 * 16);
        // The other keeps its cut width; the edited one takes what is left.
        EXPECT_EQ(right ? l : r, 28 * 16);
        EXPECT_EQ(right ? r : l, 1 * 16);
        EXPECT_EQ(dialog.getWorkingWindow()->getHeadPoints().size(), 4u);
    }
    controller.setObject(nullptr);
}

TEST_F(WindowPages, SeveralWindowsGetNoShapePageAndKeepTheirOutlines)
{
    nwindow* left = addWindow(60.0, 30.0);
    nwindow* right = addWindow(160.0, 36.0);
    right->setHeadPoints({{0, 0}, {576, -64}});
    edit controller(view);
    controller.selectObjects({left, right});
    windowDlg dialog(controller, nullptr, false);
    EXPECT_EQ(dialog.getShapePanel().getTemplateId(), 0);
    dialog.getShapePanel().model().leftHeight = 20 * 16;
    dialog.getShapePanel().apply();
    EXPECT_TRUE(left->getHeadPoints().empty());
    ASSERT_EQ(right->getHeadPoints().size(), 2u);
    EXPECT_EQ(right->getHeadPoints()[1].rise, -64);
}

// Shutters on a window whose end meets another window: only the free side
// keeps its shutter; "Set Width by Window" shows half the width and stores
// none; "D" in the width checks it again.
TEST_F(WindowPages, ShuttersStandOnlyOnFreeSidesAndTheirWidthCanFollowTheWindow)
{
    nwindow* window = addWindow(60.0, 36.0);
    nwindow* neighbour = addWindow(96.0, 36.0);
    window->setShutterWidth(100);
    bool widthEnabled = true;
    short shownWidth = 0;
    bool checkedAgain = false;
    uint32_t workingBits = 0;
    const int answer = runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        const int page = pageNamed(shown, "Treatments");
        showPage(shown, page);
        clickOn(user, shown.getItemHandle(WindowTreatmentPanel::kUseShuttersItem, page));
        settle(60);
        workingBits = dialog.getWorkingNWindow()->getTreatmentFlags() & WindowTreatmentPanel::kShutterBits;
        // A typed width, then "D": the width follows the window again.
        typeAndLeave(shown, WindowTreatmentPanel::kWidthItem, "20", WindowTreatmentPanel::kSillItem, page);
        typeAndLeave(shown, WindowTreatmentPanel::kWidthItem, "D", WindowTreatmentPanel::kSillItem, page);
        checkedAgain = shown.isItemChecked(WindowTreatmentPanel::kByWindowItem, page);
        widthEnabled = shown.isItemEnabled(WindowTreatmentPanel::kWidthItem, page);
        shownWidth = dialog.getTreatmentPanel().mWidth.getValue();
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(workingBits, nwindow::kShutterAtStart);
    EXPECT_EQ(window->getTreatmentFlags() & WindowTreatmentPanel::kShutterBits, nwindow::kShutterAtStart);
    EXPECT_TRUE(checkedAgain);
    EXPECT_FALSE(widthEnabled);
    EXPECT_EQ(shownWidth, 288);
    EXPECT_EQ(window->getShutterWidth(), 0);
    EXPECT_EQ(neighbour->getTreatmentFlags() & WindowTreatmentPanel::kShutterBits, 0u);
}

// An untouched Treatments page over two windows that differ changes
// neither.
TEST_F(WindowPages, AnUntouchedTreatmentsPageLeavesWindowsThatDiffer)
{
    nwindow* left = addWindow(40.0, 36.0);
    nwindow* right = addWindow(160.0, 36.0);
    left->setTreatmentFlags(0x3 | 0x10);
    left->setShutterWidth(120);
    std::string use;
    const int answer = runDialog({left, right}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Treatments");
        showPage(shown, page);
        auto* box = dynamic_cast<wxCheckBox*>(shown.getItemHandle(WindowTreatmentPanel::kUseShuttersItem, page));
        use = box != nullptr && box->Get3StateValue() == wxCHK_UNDETERMINED ? "No Change" : "set";
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(use, "No Change");
    EXPECT_EQ(left->getTreatmentFlags(), 0x13u);
    EXPECT_EQ(left->getShutterWidth(), 120);
    EXPECT_EQ(right->getTreatmentFlags(), 0u);
    EXPECT_EQ(right->getShutterWidth(), 0);
}

// "D" in a casing width: a window's dialog stores the marker and shows the
// default window's width with " (D)"; Window Defaults shows the width alone
// and stores it.
TEST_F(WindowPages, ADefaultMarkerInACasingWidthFollowsTheDefaultOutsideWindowDefaults)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setTrimSize(1, 40);
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults ? "Window Defaults" : "a window");
        gWindowViewFromOutside = 1;
        std::string text;
        int16_t working = 0;
        runDialog({window}, defaults, [&](windowDlg& dialog, attributesDlg& shown) {
            const int page = pageNamed(shown, "Casing");
            showPage(shown, page);
            typeAndLeave(shown, WindowCasingPanel::kExtWidthItem, "D", WindowCasingPanel::kExtSignedItem, page);
            text = shown.getItemText(WindowCasingPanel::kExtWidthItem, page);
            working = dialog.getWorkingWindow()->getTrimSize(1);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        // The default window's casing: the plan's casing size, 3.5 in.
        EXPECT_EQ(text, defaults ? "3 1/2\"" : "3 1/2\" (D)");
        EXPECT_EQ(working, defaults ? 56 : opening::kSizeFromDefault);
        EXPECT_EQ(window->getTrimSize(1), defaults ? 56 : opening::kSizeFromDefault);
        window->setTrimSize(1, 40);
    }
}

TEST_F(WindowPages, ANarrowerCasingPullsTheRevealUpToMinusItsWidthAndASillClearedTakesItsApron)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setTrimSize(1, 64);
    window->setTrimSize(5, -60);
    gWindowViewFromOutside = 1;
    int16_t reveal = 0;
    bool apronBefore = false;
    bool apronAfter = true;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        const int page = pageNamed(shown, "Casing");
        showPage(shown, page);
        typeAndLeave(shown, WindowCasingPanel::kExtWidthItem, "2", WindowCasingPanel::kExtSignedItem, page);
        reveal = dialog.getWorkingWindow()->getTrimSize(5);
        apronBefore = shown.isItemEnabled(WindowCasingPanel::kExtApronItem, page);
        clickOn(user, shown.getItemHandle(WindowCasingPanel::kExtSillItem, page));
        settle(60);
        apronAfter = shown.isItemEnabled(WindowCasingPanel::kExtApronItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(reveal, -32);
    EXPECT_TRUE(apronBefore);
    EXPECT_FALSE(apronAfter);
    EXPECT_EQ(window->getTrimSize(1), 32);
    EXPECT_EQ(window->getTrimSize(5), -32);
    EXPECT_NE(window->getThirdOptions() & 0x20, 0);
}

// Two windows with different exterior casing mouldings: the slot shows "No
// Change"; a chosen moulding takes the exterior trim material; going back to
// "No Change" and OK leaves each window's own; a library item that is no
// moulding is refused.
TEST_F(WindowPages, CasingMouldingsThatDifferStayEachWindowsOwnUnlessOneIsChosen)
{
    nwindow* left = addWindow(40.0, 36.0);
    nwindow* right = addWindow(160.0, 36.0);
    moldingObject narrow;
    narrow.setProjection(2.0);
    moldingObject wide;
    wide.setProjection(5.0);
    left->setMolding(1, &narrow);
    right->setMolding(1, &wide);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "back to No Change" : "chosen");
        testing_support::ReportWatch reports;
        bool mixedAtStart = false;
        bool refused = true;
        int16_t material = 0;
        runDialog({left, right}, false, [&](windowDlg& dialog, attributesDlg& shown) {
            const int page = pageNamed(shown, "Casing");
            showPage(shown, page);
            WindowCasingPanel& casing = dialog.getCasingPanel();
            mixedAtStart = casing.moldingNoChange(1);
            moldingObject chosen;
            chosen.setProjection(3.0);
            Wall notAMolding;
            refused = !casing.takeChosenMolding(1, &notAMolding);
            EXPECT_TRUE(casing.takeChosenMolding(1, &chosen));
            material = dialog.getWorkingWindow()->getMolding(1)->getMaterialNumber(0);
            if (keep) {
                casing.revertMolding(1);
                EXPECT_TRUE(casing.moldingNoChange(1));
            }
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_TRUE(mixedAtStart);
        EXPECT_TRUE(refused);
        EXPECT_EQ(reports.countCode(272032116), 1);
        EXPECT_EQ(material, static_cast<int16_t>(65511));
        ASSERT_NE(left->getMolding(1), nullptr);
        ASSERT_NE(right->getMolding(1), nullptr);
        EXPECT_DOUBLE_EQ(left->getMolding(1)->getProjection(), keep ? 2.0 : 3.0);
        EXPECT_DOUBLE_EQ(right->getMolding(1)->getProjection(), keep ? 5.0 : 3.0);
    }
}

// The side shown on the Casing page is the side of the Lintel & Sill page
// too, and the next dialog opens on it.
TEST_F(WindowPages, TheSideChosenOnTheCasingPageHoldsForTheLintelPageAndTheNextDialog)
{
    nwindow* window = addWindow(120.0, 36.0);
    gWindowViewFromOutside = 1;
    bool interiorShown = false;
    bool lintelInterior = false;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        // The Lintel & Sill page is made first, showing the exterior.
        const int lintel = pageNamed(shown, "Lintel && Sill");
        showPage(shown, lintel);
        const int casing = pageNamed(shown, "Casing");
        showPage(shown, casing);
        clickOn(user, shown.getItemHandle(WindowCasingPanel::kInteriorItem, casing));
        settle(60);
        interiorShown = shown.isItemVisible(WindowCasingPanel::kIntWidthItem, casing) &&
                        !shown.isItemVisible(WindowCasingPanel::kExtWidthItem, casing);
        showPage(shown, lintel);
        lintelInterior = shown.isButtonChecked(WindowLintelSillPanel::kInteriorItem, lintel) &&
                         shown.isItemVisible(WindowLintelSillPanel::kIntSizeItem, lintel);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(interiorShown);
    EXPECT_TRUE(lintelInterior);
    EXPECT_EQ(gWindowViewFromOutside, 0);
    bool nextInterior = false;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int casing = pageNamed(shown, "Casing");
        showPage(shown, casing);
        nextInterior = shown.isButtonChecked(WindowCasingPanel::kInteriorItem, casing);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(nextInterior);
    gWindowViewFromOutside = 1;
}

// With an arched top: a lintel option is refused with a message and stays
// off, and a sill box checked is taken off again. Without one: the exterior
// lintel puts the exterior sill on and leaves both sill boxes unusable.
TEST_F(WindowPages, LintelsAndSillsGiveWayToAnArchedTopAndALintelBringsItsSill)
{
    gWindowViewFromOutside = 1;
    {
        nwindow* arched = addWindow(60.0, 36.0);
        arched->setArchType(3);
        arched->setArchHeight(8 * 16);
        arched->setStateFlags(0x200, true);
        arched->setThirdOptions(0x21);
        testing_support::ReportWatch reports;
        bool lintel = true;
        uint8_t sills = 0;
        runDialog({arched}, false, [&](windowDlg& dialog, attributesDlg& shown) {
            const int page = pageNamed(shown, "Lintel && Sill");
            showPage(shown, page);
            clickOn(user, shown.getItemHandle(WindowLintelSillPanel::kExtLintelItem, page));
            settle(60);
            lintel = shown.isItemChecked(WindowLintelSillPanel::kExtLintelItem, page) ||
                     (dialog.getWorkingWindow()->getStateFlags() & 0x100000) != 0;
            // The sill boxes are usable only without a lintel group: the
            // page takes the box's click as the toolkit reports it.
            dialog.getLintelSillPanel().mExtSill.setValue(true);
            dialog.getLintelSillPanel().onCommand(WindowLintelSillPanel::kExtSillItem, 0, nullptr);
            sills = dialog.getWorkingWindow()->getThirdOptions() & 0x21;
            clickOn(user, shown.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(reports.countCode(272015430), 1);
        EXPECT_FALSE(lintel);
        EXPECT_EQ(sills, 0x21);
    }
    {
        nwindow* plain = addWindow(160.0, 36.0);
        plain->setThirdOptions(0x21);
        bool sillOn = false;
        bool extSillUsable = true;
        const int answer = runDialog({plain}, false, [&](windowDlg& dialog, attributesDlg& shown) {
            const int page = pageNamed(shown, "Lintel && Sill");
            showPage(shown, page);
            clickOn(user, shown.getItemHandle(WindowLintelSillPanel::kExtLintelItem, page));
            settle(60);
            sillOn = (dialog.getWorkingWindow()->getThirdOptions() & 0x20) == 0 &&
                     shown.isItemChecked(WindowLintelSillPanel::kExtSillItem, page);
            extSillUsable = shown.isItemEnabled(WindowLintelSillPanel::kExtSillItem, page) ||
                            shown.isItemEnabled(WindowLintelSillPanel::kIntSillItem, page);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(sillOn);
        EXPECT_FALSE(extSillUsable);
        EXPECT_NE(plain->getStateFlags() & 0x100000, 0u);
        EXPECT_EQ(plain->getThirdOptions() & 0x21, 0x01);
    }
}

// "D" in an 8-bit length puts the length back; in the lintel size it stores
// the default marker.
TEST_F(WindowPages, ADefaultMarkerRestoresAByteLengthAndMakesTheLintelSizeFollowTheDefault)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setLintelExtension(1, 24);
    window->setTrimSize(3, 40);
    gWindowViewFromOutside = 1;
    std::string extension;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Lintel && Sill");
        showPage(shown, page);
        // The lintel fields are usable with a lintel.
        clickOn(user, shown.getItemHandle(WindowLintelSillPanel::kExtLintelItem, page));
        settle(60);
        typeAndLeave(shown, WindowLintelSillPanel::kExtLintelLengthItem, "D", WindowLintelSillPanel::kExtSizeItem,
                     page);
        extension = shown.getItemText(WindowLintelSillPanel::kExtLintelLengthItem, page);
        typeAndLeave(shown, WindowLintelSillPanel::kExtSizeItem, "D", WindowLintelSillPanel::kExtLintelLengthItem,
                     page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(extension, "1 1/2\"");
    EXPECT_EQ(window->getLintelExtension(1), 24);
    EXPECT_EQ(window->getTrimSize(3), opening::kSizeFromDefault);
}

// A bottom raised on the Shape model takes the sills away; the Lintel &
// Sill page is applied at OK for it though it was never shown.
TEST_F(WindowPages, ARaisedBottomTakesTheSillsAtOkWithoutTheLintelPageShown)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setThirdOptions(0);
    edit controller(view);
    controller.setObject(window);
    windowDlg dialog(controller, nullptr, false);
    dialog.getShapePanel().model().rightOffset = true;
    dialog.getShapePanel().model().rightOffsetValue = 4 * 16;
    dialog.getShapePanel().applyShapeTo(*dialog.getWorkingWindow());
    dialog.lintelSillNeedsApply = true;
    dialog.applyPage(windowDlg::kGeneral);
    EXPECT_EQ(window->getThirdOptions() & 0x21, 0x21);
    EXPECT_FALSE(dialog.lintelSillNeedsApply);
    controller.setObject(nullptr);
}

// A window in a wall of a bay window: no shutters and no outer-layer
// option; the working copy loses that option's flags as the page starts.
TEST_F(WindowPages, AWindowInABayWindowsWallTakesNoShuttersAndNoOuterLayerOption)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setStateFlags(WindowOptionsPanel::kOuterLayersFlag | WindowOptionsPanel::kOuterChoiceFlag, true);
    bayWindow bay(&document);
    wall->setOwnerObject(&bay);
    std::vector<int32_t> usable;
    uint32_t working = 0;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        const int options = pageNamed(shown, "Options");
        showPage(shown, options);
        if (shown.isItemEnabled(WindowOptionsPanel::kOuterLayersItem, options)) {
            usable.push_back(WindowOptionsPanel::kOuterLayersItem);
        }
        working = dialog.getWorkingWindow()->getStateFlags();
        const int treatments = pageNamed(shown, "Treatments");
        showPage(shown, treatments);
        for (const int32_t id : {WindowTreatmentPanel::kUseShuttersItem, WindowTreatmentPanel::kOutsideCasingItem,
                                 WindowTreatmentPanel::kLouverItem, WindowTreatmentPanel::kByWindowItem,
                                 WindowTreatmentPanel::kWidthItem, WindowTreatmentPanel::kArchShutterItem}) {
            if (shown.isItemEnabled(id, treatments)) {
                usable.push_back(id);
            }
        }
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    wall->setOwnerObject(nullptr);
    EXPECT_TRUE(usable.empty()) << usable.front();
    EXPECT_EQ(working & (WindowOptionsPanel::kOuterLayersFlag | WindowOptionsPanel::kOuterChoiceFlag), 0u);
}

// With a mulled unit among the edited windows the sash and frame lengths
// stay as they were, whatever the working copy took.
TEST_F(WindowPages, ASelectionWithAMulledUnitKeepsItsSashAndFrameLengths)
{
    nwindow* window = addWindow(60.0, 36.0);
    window->setSashSideWidth(40);
    window->setFrameSize(5, 30);
    auto* unit = new mullOpening(&document);
    unit->setPositionAlong(160.0);
    unit->setWidth(36.0);
    unit->setTopHeight(kPagesTop);
    unit->setBottomHeight(kPagesBottom);
    ASSERT_NE(wall->addOpening(unit, Wall::kAddQuiet, false), 0);
    bool sideUsable = true;
    const int answer = runDialog({window, unit}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        EXPECT_TRUE(dialog.isMulledUnit);
        const int page = pageNamed(shown, "Sash && Frame");
        showPage(shown, page);
        sideUsable = shown.isItemEnabled(WindowSashPanel::kSideItem, page);
        // As if typed: the working copy and the fields hold new lengths.
        dialog.getWorkingNWindow()->setSashSideWidth(20);
        dialog.getWorkingNWindow()->setFrameSize(5, 10);
        dialog.getSashPanel().lengthControl(1).setValue(20);
        dialog.getSashPanel().lengthControl(6).setValue(10);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(sideUsable);
    EXPECT_EQ(window->getSashSideWidth(), 40);
    EXPECT_EQ(window->getFrameSize(5), 30);
}

// The exterior sill depth is on two pages: typed on either, the other
// shows it, and OK stores it.
TEST_F(WindowPages, TheExteriorSillDepthTypedOnOnePageShowsOnTheOther)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setThirdOptions(0);
    window->setSillProjectionOf(1, 16);
    gWindowViewFromOutside = 1;
    std::string onLintelPage;
    std::string onTreatments;
    const int answer = runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int lintel = pageNamed(shown, "Lintel && Sill");
        const int treatments = pageNamed(shown, "Treatments");
        showPage(shown, lintel);
        showPage(shown, treatments);
        typeAndLeave(shown, WindowTreatmentPanel::kSillItem, "2", WindowTreatmentPanel::positionItem(1), treatments);
        onLintelPage = shown.getItemText(WindowLintelSillPanel::kExtSillLengthItem, lintel);
        showPage(shown, lintel);
        typeAndLeave(shown, WindowLintelSillPanel::kExtSillLengthItem, "3", WindowLintelSillPanel::kExteriorItem,
                     lintel);
        onTreatments = shown.getItemText(WindowTreatmentPanel::kSillItem, treatments);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(onLintelPage, "2\"");
    EXPECT_EQ(onTreatments, "3\"");
    EXPECT_EQ(window->getSillProjectionOf(1), 48);
}

// The positions a window leaves to the default window show what its
// window symbols are placed by: where the default window holds none
// either, the usual ones (1 in for the curtains, 12 in for the capital's
// and the sill's heights, the capital 12 in wider than this window), each
// marked as the default's; one of the window's own shows plainly.
TEST_F(WindowPages, TreatmentPositionsLeftToTheDefaultShowTheUsualOnes)
{
    nwindow* window = addWindow(120.0, 30.0);
    window->setTreatmentPosition(2, 3 * 16);
    std::vector<std::string> shown;
    const int answer = runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
        const int treatments = pageNamed(sheet, "Treatments");
        showPage(sheet, treatments);
        for (int n = 1; n <= 5; ++n) {
            shown.push_back(sheet.getItemText(WindowTreatmentPanel::positionItem(n), treatments));
        }
        clickOn(user, sheet.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"1\" (D)", "3\"", "12\" (D)", "12\" (D)", "42\" (D)"}));
}

// Shutters switched on for a window of an interior wall are set all the
// same, with a word to the user; an outside wall's window says nothing.
TEST_F(WindowPages, ShuttersOnAWindowOfAnInteriorWallAreSetWithAWarning)
{
    for (const int16_t side : {int16_t{1}, int16_t{3}}) {
        SCOPED_TRACE(side);
        nwindow* window = addWindow(side == 1 ? 40.0 : 160.0, 36.0);
        window->setSide(side);
        testing_support::ReportWatch reports;
        runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
            const int page = pageNamed(shown, "Treatments");
            showPage(shown, page);
            clickOn(user, shown.getItemHandle(WindowTreatmentPanel::kUseShuttersItem, page));
            settle(60);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(reports.countCode(272015417), side > 2 ? 1 : 0);
        EXPECT_EQ(window->getTreatmentFlags() & WindowTreatmentPanel::kShutterBits, 0x3u);
    }
}

// On the Shape page itself: the heights typed at each side give the window
// a sloped top on OK.
TEST_F(WindowPages, HeightsTypedOnTheShapePageSlopeTheWindowsTopOnOk)
{
    nwindow* window = addWindow(120.0, 30.0);
    gWindowViewFromOutside = 1;
    const int answer = runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Shape");
        showPage(shown, page);
        typeAndLeave(shown, WindowShapePanel::kLeftHeightItem, "60", WindowShapePanel::kRightHeightItem, page);
        typeAndLeave(shown, WindowShapePanel::kRightHeightItem, "40", WindowShapePanel::kLeftHeightItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(window->getHeadPoints().size(), 2u);
    EXPECT_EQ(window->getTopHeight() - window->getBottomHeight(), 60 * 16);
    EXPECT_EQ(window->getBottomHeight(), kPagesBottom);
    EXPECT_EQ(window->getHeadPoints()[0].rise, 0);
    EXPECT_EQ(window->getHeadPoints()[1].rise, -20 * 16);
}

namespace {

// The preview's drawn pixels: those that differ from its corner's.
size_t previewInk(windowDlg& dialog)
{
    coreWindow* display = dialog.getDisplayWindow();
    if (display == nullptr) {
        return 0;
    }
    std::unique_ptr<host::Device> device = host::getWindowDevice(display);
    if (device == nullptr || device->target().pixels.empty()) {
        return 0;
    }
    const std::vector<uint32_t>& pixels = device->target().pixels;
    return size_t(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels.front(); }));
}

} // namespace

// The preview beside the pages shows the window from the side chosen under
// it, with its caption; from inside no shutters show; the next dialog opens
// on the side last chosen.
TEST_F(WindowPages, ThePreviewFollowsTheSideChosenUnderItAndTheNextDialogKeepsIt)
{
    nwindow* window = addWindow(120.0, 36.0, 7);
    window->setTreatmentFlags(0x3);
    gWindowViewFromOutside = 1;
    std::string outsideCaption;
    std::string insideCaption;
    bool outsideChecked = false;
    size_t outsideInk = 0;
    size_t treatmentsInk = 0;
    size_t insideInk = 0;
    bool casingInterior = false;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& shown) {
        settle(200);
        ObjectDisplayControl* preview = dialog.getControl();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->getCaption(), nullptr);
        outsideCaption = preview->getCaption()->GetLabel().utf8_string();
        outsideChecked = preview->getExteriorButton()->GetValue();
        outsideInk = previewInk(dialog);
        showPage(shown, pageNamed(shown, "Treatments"));
        settle(100);
        treatmentsInk = previewInk(dialog);
        clickOn(user, preview->getInteriorButton());
        settle(100);
        insideCaption = preview->getCaption()->GetLabel().utf8_string();
        insideInk = previewInk(dialog);
        const int casing = pageNamed(shown, "Casing");
        showPage(shown, casing);
        casingInterior = shown.isButtonChecked(WindowCasingPanel::kInteriorItem, casing);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(outsideCaption, "View From Outside");
    EXPECT_TRUE(outsideChecked);
    EXPECT_GT(outsideInk, 0u);
    // The Treatments page's picture is another: it makes room for the
    // shutters and shows them.
    EXPECT_NE(treatmentsInk, outsideInk);
    EXPECT_EQ(insideCaption, "View From Inside");
    // From inside, at the same scale, the shutters are gone.
    EXPECT_GT(insideInk, 0u);
    EXPECT_LT(insideInk, treatmentsInk);
    EXPECT_TRUE(casingInterior);
    EXPECT_EQ(gWindowViewFromOutside, 0);
    // The working copy's shutters were only hidden from the inside picture.
    EXPECT_EQ(window->getTreatmentFlags() & 0x3u, 0x3u);

    std::string nextCaption;
    bool nextInterior = false;
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg&) {
        settle(200);
        ObjectDisplayControl* preview = dialog.getControl();
        ASSERT_NE(preview, nullptr);
        nextCaption = preview->getCaption()->GetLabel().utf8_string();
        nextInterior = preview->getInteriorButton()->GetValue();
        EXPECT_EQ(dialog.getWorkingNWindow()->getTreatmentFlags() & 0x3u, 0x3u);
        clickOn(user, dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(nextCaption, "View From Inside");
    EXPECT_TRUE(nextInterior);
    gWindowViewFromOutside = 1;
}

// The General page's size rules as the user meets them: the width is held
// between the least window, 96 fine units (6 in, or 96 mm in metric), and
// 288 in or the wall's free span, whichever is less.
TEST_F(WindowPages, TheWidthIsHeldBetweenTheLeastWindowAndTheWallsFreeSpan)
{
    auto* longWall = new Wall();
    longWall->initFromLine(pvector(Location2(0, 100), Location2(600, 100)), {}, {}, 24.0, document.getFloorPlan(0),
                           8);
    longWall->setDocument(document);
    struct Case {
        const char* name;
        bool metric;
        Wall* in;
        const char* typed;
        std::string shown;
        double width; // model units
    };
    const std::vector<Case> cases = {
        {"below the least", false, nullptr, "4", "6\"", 6.0},
        // The wall's ends keep half its thickness and the casing clear.
        {"beyond the wall's free span", false, nullptr, "300", "210\"", 210.0},
        {"beyond the largest", false, longWall, "300", "288\"", 288.0},
        {"within", false, nullptr, "50", "50\"", 50.0},
        {"below the least, metric", true, nullptr, "50", "96 mm", 9.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSystemGuard units(c.metric);
        auto* window = new nwindow(&document);
        window->setPositionAlong(c.in != nullptr ? 300.0 : 120.0);
        window->setWidth(36.0);
        window->setTopHeight(kPagesTop);
        window->setBottomHeight(kPagesBottom);
        ASSERT_NE((c.in != nullptr ? c.in : wall)->addOpening(window, Wall::kAddQuiet, false), 0);
        std::string shown;
        double working = 0.0;
        runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
            typeAndLeave(sheet, WindowGeneralPanel::kWidthItem, c.typed, WindowGeneralPanel::kHeightItem, 0);
            shown = sheet.getItemText(WindowGeneralPanel::kWidthItem, 0);
            working = dialog.getWorkingWindow()->getWidth();
            clickOn(user, sheet.FindWindow(wxID_OK));
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(working, c.width, 1e-9);
        EXPECT_NEAR(window->getWidth(), c.width, 1e-9);
        window->getWall()->unlinkOpening(window);
        delete window;
    }
}

// Heights: a mull group member keeps its bottom, any other window its top.
// Widening a window next to its wall's end moves it back into the wall. A
// single casement always opens on one side. "Vent" is offered only for a
// window a library symbol draws.
TEST_F(WindowPages, TheGeneralPageKeepsTheWindowsRulesAsTyped)
{
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "a mull group member" : "a window");
        nwindow* window = addWindow(120.0, 36.0, 7);
        window->setStateFlags(opening::kMulledMemberFlag, member);
        runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
            typeAndLeave(sheet, WindowGeneralPanel::kHeightItem, "40", WindowGeneralPanel::kTopItem, 0);
            clickOn(user, sheet.FindWindow(wxID_OK));
        });
        EXPECT_EQ(window->getBottomHeight(), member ? kPagesBottom : kPagesTop - 40 * 16);
        EXPECT_EQ(window->getTopHeight(), member ? kPagesBottom + 40 * 16 : kPagesTop);
        window->setStateFlags(opening::kMulledMemberFlag, false);
        wall->unlinkOpening(window);
        delete window;
    }

    nwindow* nearEnd = addWindow(24.0, 36.0, 7);
    runDialog({nearEnd}, false, [&](windowDlg&, attributesDlg& sheet) {
        typeAndLeave(sheet, WindowGeneralPanel::kWidthItem, "60", WindowGeneralPanel::kHeightItem, 0);
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_DOUBLE_EQ(nearEnd->getWidth(), 60.0);
    // Its wall's start keeps 15 clear: half the wall's 24 and 3 of casing.
    EXPECT_DOUBLE_EQ(nearEnd->getPositionAlong(), 45.0);
    wall->unlinkOpening(nearEnd);
    delete nearEnd;

    nwindow* casement = addWindow(120.0, 36.0, 10);
    casement->setWindowFlags((casement->getWindowFlags() & ~0x30000u) | 0x10000u);
    bool otherChecked = false;
    uint32_t flags = 0;
    runDialog({casement}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
        clickOn(user, sheet.getItemHandle(270, 0));
        settle(60);
        otherChecked = sheet.isButtonChecked(271, 0);
        flags = dialog.getWorkingNWindow()->getWindowFlags();
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(otherChecked);
    EXPECT_EQ(flags & 0x30000u, 0x20000u);
    EXPECT_EQ(casement->getWindowFlags() & 0x30000u, 0x20000u);

    baseSymbol symbol(&document);
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn by a symbol" : "plain");
        casement->setSymbolPtr(drawn ? &symbol : nullptr);
        edit controller(view);
        controller.setObject(casement);
        {
            windowDlg dialog(controller, nullptr, false);
            const auto entries = dialog.getGeneralPanel().typeEntries();
            EXPECT_EQ(std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.second == 31; }),
                      drawn);
        }
        controller.setObject(nullptr);
    }
    casement->setSymbolPtr(nullptr);
}

// Only the type chosen reaches windows of different widths: both show "No
// Change" for the width and keep theirs.
TEST_F(WindowPages, ATypeChosenForWindowsOfDifferentWidthsLeavesTheirWidths)
{
    nwindow* narrow = addWindow(60.0, 36.0, 4);
    nwindow* wide = addWindow(160.0, 48.0, 4);
    std::string width;
    runDialog({narrow, wide}, false, [&](windowDlg&, attributesDlg& sheet) {
        width = sheet.getItemText(WindowGeneralPanel::kWidthItem, 0);
        choose(sheet, WindowGeneralPanel::kTypeItem, 0, "Double Hung");
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_EQ(width, "No Change");
    for (const nwindow* window : {narrow, wide}) {
        EXPECT_EQ(window->getOwnWindowType(), 7);
    }
    EXPECT_DOUBLE_EQ(narrow->getWidth(), 36.0);
    EXPECT_DOUBLE_EQ(wide->getWidth(), 48.0);
}

// A mulled unit's own options are on the Options page: one plan label and
// one hole for the whole unit, a unit of doors, and the unit's frame side
// and top, whose default marker only puts the length back. A plain window
// cannot use them.
TEST_F(WindowPages, TheMulledUnitOptionsReachTheUnitAndArePlainWindowsUnusable)
{
    auto* unit = new mullOpening(&document);
    unit->setPositionAlong(160.0);
    unit->setWidth(36.0);
    unit->setTopHeight(kPagesTop);
    unit->setBottomHeight(kPagesBottom);
    unit->setFrameSize(WindowOptionsPanel::kMullTopLength, 24);
    ASSERT_NE(wall->addOpening(unit, Wall::kAddQuiet, false), 0);
    const std::vector<int32_t> unitItems = {WindowOptionsPanel::kMullDoorsItem, WindowOptionsPanel::kMullLabelItem,
                                            WindowOptionsPanel::kMullHoleItem, WindowOptionsPanel::kMullSideItem,
                                            WindowOptionsPanel::kMullTopItem};
    std::vector<bool> usable;
    std::string topBefore;
    std::string topAfter;
    int16_t workingTop = 0;
    const int answer = runDialog({unit}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
        const int page = pageNamed(sheet, "Options");
        showPage(sheet, page);
        for (const int32_t item : unitItems) {
            usable.push_back(sheet.isItemEnabled(item, page));
        }
        clickOn(user, sheet.getItemHandle(WindowOptionsPanel::kMullLabelItem, page));
        clickOn(user, sheet.getItemHandle(WindowOptionsPanel::kMullHoleItem, page));
        typeAndLeave(sheet, WindowOptionsPanel::kMullSideItem, "3", WindowOptionsPanel::kMullTopItem, page);
        topBefore = sheet.getItemText(WindowOptionsPanel::kMullTopItem, page);
        typeAndLeave(sheet, WindowOptionsPanel::kMullTopItem, "D", WindowOptionsPanel::kMullSideItem, page);
        topAfter = sheet.getItemText(WindowOptionsPanel::kMullTopItem, page);
        workingTop = dialog.getWorkingNWindow()->getFrameSize(WindowOptionsPanel::kMullTopLength);
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(usable, std::vector<bool>(unitItems.size(), true));
    EXPECT_NE(unit->getStateFlags() & WindowOptionsPanel::kMullLabelFlag, 0u);
    EXPECT_NE(unit->getStateFlags() & WindowOptionsPanel::kMullHoleFlag, 0u);
    EXPECT_EQ(unit->getStateFlags() & WindowOptionsPanel::kMullDoorsFlag, 0u);
    EXPECT_EQ(unit->getFrameSize(WindowOptionsPanel::kMullSideLength), 48);
    EXPECT_EQ(topAfter, topBefore);
    EXPECT_EQ(workingTop, 24);
    EXPECT_EQ(unit->getFrameSize(WindowOptionsPanel::kMullTopLength), 24);

    nwindow* window = addWindow(60.0, 36.0);
    std::vector<bool> plainUsable;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
        const int page = pageNamed(sheet, "Options");
        showPage(sheet, page);
        for (const int32_t item : unitItems) {
            plainUsable.push_back(sheet.isItemEnabled(item, page));
        }
        clickOn(user, sheet.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(plainUsable, std::vector<bool>(unitItems.size(), false));
}

// The shoulders and the rising bottom as typed on the Shape page: on a
// window 30 wide a lone shoulder reaches at most 29, two at most 28 each and
// 29 together, the one typed giving way; a bottom offset above its side's
// height is cut to it. OK gives the window the outline shown.
TEST_F(WindowPages, ShouldersAndABottomOffsetTypedOnTheShapePageKeepTheirLimits)
{
    nwindow* window = addWindow(120.0, 30.0);
    gWindowViewFromOutside = 1;
    std::string lone;
    std::string left;
    std::string right;
    std::string offset;
    const int answer = runDialog({window}, false, [&](windowDlg&, attributesDlg& shown) {
        const int page = pageNamed(shown, "Shape");
        showPage(shown, page);
        clickOn(user, shown.getItemHandle(WindowShapePanel::kLeftShoulderItem, page));
        typeAndLeave(shown, WindowShapePanel::kLeftShoulderWidthItem, "40", WindowShapePanel::kLeftHeightItem, page);
        lone = shown.getItemText(WindowShapePanel::kLeftShoulderWidthItem, page);
        clickOn(user, shown.getItemHandle(WindowShapePanel::kRightShoulderItem, page));
        typeAndLeave(shown, WindowShapePanel::kRightShoulderWidthItem, "20", WindowShapePanel::kLeftHeightItem,
                     page);
        left = shown.getItemText(WindowShapePanel::kLeftShoulderWidthItem, page);
        right = shown.getItemText(WindowShapePanel::kRightShoulderWidthItem, page);
        clickOn(user, shown.getItemHandle(WindowShapePanel::kLeftOffsetItem, page));
        typeAndLeave(shown, WindowShapePanel::kLeftOffsetValueItem, "100", WindowShapePanel::kLeftHeightItem, page);
        offset = shown.getItemText(WindowShapePanel::kLeftOffsetValueItem, page);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(lone, "29\"");
    EXPECT_EQ(left, "28\"");
    EXPECT_EQ(right, "1\"");
    EXPECT_EQ(offset, "36\"");
    const std::vector<opening::HeadPoint>& head = window->getHeadPoints();
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[0].along, 0);
    EXPECT_EQ(head[1].along, 28 * 16);
    EXPECT_EQ(head[2].along, 29 * 16);
    EXPECT_EQ(head[3].along, 30 * 16);
    // The bottom rises the whole height at the left jamb.
    EXPECT_EQ(std::abs(window->getSillSlope()), 36 * 16);
}

// The option of a window's library symbol is on the Options page for
// windows a symbol draws only; it reaches the symbol on OK, not on Cancel.
TEST_F(WindowPages, TheSymbolOptionReachesTheWindowsSymbolOnOkOnly)
{
    nwindow* window = addWindow(120.0, 36.0);
    baseSymbol symbol(&document);
    window->setSymbolPtr(&symbol);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        bool usable = false;
        runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
            const int page = pageNamed(sheet, "Options");
            showPage(sheet, page);
            usable = sheet.isItemEnabled(WindowOptionsPanel::kSymbolFlagItem, page);
            clickOn(user, sheet.getItemHandle(WindowOptionsPanel::kSymbolFlagItem, page));
            settle(60);
            clickOn(user, sheet.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_TRUE(usable);
        EXPECT_EQ(symbol.getSymbolFlags() & WindowOptionsPanel::kSymbolFlagBit, ok ? 1u : 0u);
    }
    window->setSymbolPtr(nullptr);
    bool plainUsable = true;
    runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
        const int page = pageNamed(sheet, "Options");
        showPage(sheet, page);
        plainUsable = sheet.isItemEnabled(WindowOptionsPanel::kSymbolFlagItem, page);
        clickOn(user, sheet.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(plainUsable);
}

namespace {

std::shared_ptr<libObjectElement> windowSymbolElement(int32_t kind, const std::string& name)
{
    auto symbol = std::make_shared<baseSymbol>(nullptr);
    symbol->setSymbolKind(kind);
    symbol->setSymbolName(name);
    symbol->setDimension(0, 30.0);
    return std::make_shared<libObjectElement>(std::shared_ptr<lobject>(symbol), true);
}

std::vector<std::string> listEntries(attributesDlg& sheet, int32_t item, int page)
{
    std::vector<std::string> texts;
    if (auto* list = dynamic_cast<wxChoice*>(sheet.getItemHandle(item, page))) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            texts.push_back(list->GetString(i).utf8_string());
        }
    }
    return texts;
}

} // namespace

// The five window symbols are chosen on the Treatments page: the default
// window's, none, or a library symbol of the slot's kind (curtains and
// blinds of kind 0, the exterior ones of kind 15). OK gives each window its
// own copy; Cancel puts the working copy's symbols back and leaves the
// windows alone.
TEST_F(WindowPages, TheWindowSymbolChoosersGiveTheWindowsTheirSymbolsOnOkOnly)
{
    nwindow* window = addWindow(120.0, 36.0);
    std::shared_ptr<libObjectElement> offered;
    HookGuard<dlgPartLib::LibraryPick> library(dlgPartLib::setLibraryPick,
                                               [&](coreWindow*, const baseSymbol&) { return offered; });
    std::vector<std::string> entries;
    std::string shownAfterPick;
    bool wrongKindRefused = false;
    const int answer = runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
        const int page = pageNamed(sheet, "Treatments");
        showPage(sheet, page);
        entries = listEntries(sheet, WindowTreatmentPanel::kFirstSymbolList, page);
        // An exterior symbol is no curtain: refused, nothing changes.
        offered = windowSymbolElement(15, "Brick Arch");
        clickOn(user, sheet.getItemHandle(WindowTreatmentPanel::kFirstSymbolButton, page));
        wrongKindRefused = dialog.getWorkingNWindow()->getWindowSymbol(0) == nullptr &&
                           dialog.getWorkingNWindow()->getSymbolStateOf(0) == 0;
        offered = windowSymbolElement(0, "Lace Curtain");
        clickOn(user, sheet.getItemHandle(WindowTreatmentPanel::kFirstSymbolButton, page));
        shownAfterPick = listEntries(sheet, WindowTreatmentPanel::kFirstSymbolList, page).back();
        // The surround follows the default window.
        choose(sheet, WindowTreatmentPanel::kFirstSymbolList + 2, page, "Use Default");
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"Use Default", "None", "Library"}));
    EXPECT_TRUE(wrongKindRefused);
    EXPECT_EQ(shownAfterPick, "Lace Curtain");
    ASSERT_NE(window->getWindowSymbol(0), nullptr);
    EXPECT_EQ(window->getWindowSymbol(0)->getSymbolName(), "Lace Curtain");
    EXPECT_EQ(window->getSymbolStateOf(0), 1);
    EXPECT_EQ(window->getSymbolStateOf(1), 0);
    EXPECT_EQ(window->getSymbolStateOf(2), opening::kSizeFromDefault);

    // Cancel: the curtain chosen away comes back on the working copy, and
    // the window keeps its own.
    const baseSymbol* own = window->getWindowSymbol(0);
    edit controller(view);
    controller.setObject(window);
    {
        windowDlg dialog(controller, nullptr, false);
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& sheet) {
            settle(60);
            const int page = pageNamed(sheet, "Treatments");
            showPage(sheet, page);
            choose(sheet, WindowTreatmentPanel::kFirstSymbolList, page, "None");
            EXPECT_EQ(dialog.getWorkingNWindow()->getSymbolStateOf(0), 0);
            clickOn(user, sheet.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(dialog.doModal(), 0);
        ASSERT_NE(dialog.getWorkingNWindow()->getWindowSymbol(0), nullptr);
        EXPECT_EQ(dialog.getWorkingNWindow()->getWindowSymbol(0)->getSymbolName(), "Lace Curtain");
        EXPECT_EQ(dialog.getWorkingNWindow()->getSymbolStateOf(0), 1);
    }
    controller.setObject(nullptr);
    EXPECT_EQ(window->getWindowSymbol(0), own);
    EXPECT_EQ(window->getSymbolStateOf(0), 1);
}

// The undo snapshot asked for at the end of Window Defaults records the
// plan as OK left it: the default window back in no wall, at its own place,
// and the windows that follow it holding their copies of its new curtain.
TEST_F(WindowPages, TheSnapshotAfterWindowDefaultsHoldsTheWindowsThatTookTheDefaultsCurtain)
{
    nwindow* follows = addWindow(60.0, 36.0);
    follows->setPartToDefault(1);
    const auto* defaults = dynamic_cast<const nwindow*>(document.getGenInfo()->getDefaultObject(3));
    ASSERT_NE(defaults, nullptr);
    const double along = defaults->getPositionAlong();
    std::shared_ptr<libObjectElement> offered = windowSymbolElement(0, "Lace Curtain");
    HookGuard<dlgPartLib::LibraryPick> library(dlgPartLib::setLibraryPick,
                                               [&](coreWindow*, const baseSymbol&) { return offered; });
    // What each snapshot asked for would record.
    struct Recorded {
        bool curtainFollowed;
        bool defaultsInNoWall;
        double defaultsAlong;
    };
    std::vector<Recorded> asked;
    HookGuard<UndoSnapshotHook> snapshots(setUndoSnapshotHook, [&](Document&) {
        asked.push_back({follows->getWindowSymbol(0) != nullptr, defaults->getWall() == nullptr,
                         defaults->getPositionAlong()});
    });
    ASSERT_TRUE(takeCurtainInWindowDefaults());
    ASSERT_NE(follows->getWindowSymbol(0), nullptr);
    ASSERT_FALSE(asked.empty()) << "no snapshot asked for";
    EXPECT_TRUE(asked.back().curtainFollowed) << "the snapshot misses the windows' copies of the curtain";
    EXPECT_TRUE(asked.back().defaultsInNoWall) << "the snapshot has the default window in the made wall";
    EXPECT_DOUBLE_EQ(asked.back().defaultsAlong, along);
}

// A curtain picked in Window Defaults reaches, after OK, every window whose
// curtain follows the default window, as a copy of its own; a window with a
// curtain of its own keeps it. A default without a curtain takes the copy
// away again.
TEST_F(WindowPages, WindowsFollowingTheDefaultTakeTheCurtainPickedInWindowDefaults)
{
    nwindow* follows = addWindow(60.0, 36.0);
    nwindow* own = addWindow(180.0, 36.0);
    follows->setPartToDefault(1);
    auto velvet = std::make_unique<baseSymbol>(nullptr);
    velvet->setSymbolKind(0);
    velvet->setSymbolName("Velvet");
    own->setWindowSymbol(0, std::move(velvet));
    own->setSymbolStateOf(0, 1);
    ASSERT_EQ(follows->getWindowSymbol(0), nullptr);

    std::shared_ptr<libObjectElement> offered = windowSymbolElement(0, "Lace Curtain");
    HookGuard<dlgPartLib::LibraryPick> library(dlgPartLib::setLibraryPick,
                                               [&](coreWindow*, const baseSymbol&) { return offered; });
    ASSERT_TRUE(takeCurtainInWindowDefaults());
    const auto* defaults = dynamic_cast<const nwindow*>(document.getGenInfo()->getDefaultObject(3));
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(defaults->getWindowSymbol(0), nullptr);
    ASSERT_NE(follows->getWindowSymbol(0), nullptr);
    EXPECT_EQ(follows->getWindowSymbol(0)->getSymbolName(), "Lace Curtain");
    EXPECT_NE(follows->getWindowSymbol(0), defaults->getWindowSymbol(0));
    EXPECT_EQ(follows->getSymbolStateOf(0), opening::kSizeFromDefault);
    ASSERT_NE(own->getWindowSymbol(0), nullptr);
    EXPECT_EQ(own->getWindowSymbol(0)->getSymbolName(), "Velvet");

    auto* editable = const_cast<nwindow*>(defaults);
    editable->setSymbolStateOf(0, 0);
    editable->setWindowSymbol(0, nullptr);
    follows->refreshFromDefaults();
    EXPECT_EQ(follows->getWindowSymbol(0), nullptr);
    EXPECT_EQ(follows->getSymbolStateOf(0), opening::kSizeFromDefault);
}

namespace {

Roof* addFlatRoof(plan& floor, double x0, double y0, double x1, double y1, double elevation)
{
    auto made = std::make_unique<Roof>();
    const Location2 p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        made->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    made->setClosed(true);
    made->recalculate();
    made->setElevation(elevation);
    Roof* roof = made.release();
    floor.getPicture().addObject(roof);
    return roof;
}

} // namespace

// "Fit to Roof" on the Shape page takes the heights at which the lowest roof
// plane over each jamb stands above the window's bottom; without a roof
// over it nothing changes, and Window Defaults has no such button.
TEST_F(WindowPages, FitToRoofTakesTheRoofsHeightsOverEachJamb)
{
    nwindow* window = addWindow(120.0, 30.0);
    gWindowViewFromOutside = 1;
    const auto fit = [&](nwindow* edited, bool defaults) {
        bool shown = false;
        runDialog({edited}, defaults, [&](windowDlg&, attributesDlg& sheet) {
            const int page = pageNamed(sheet, "Shape");
            showPage(sheet, page);
            shown = sheet.isItemVisible(WindowShapePanel::kFitToRoofItem, page);
            if (shown) {
                clickOn(user, sheet.getItemHandle(WindowShapePanel::kFitToRoofItem, page));
                settle(60);
            }
            clickOn(user, sheet.FindWindow(wxID_OK));
        });
        return shown;
    };
    EXPECT_FALSE(fit(window, true)) << "Window Defaults offers Fit to Roof";
    // No roof: the window stays a rectangle of its height.
    EXPECT_TRUE(fit(window, false));
    EXPECT_TRUE(window->getHeadPoints().empty() || window->getHeadPoints().size() == 2u);
    EXPECT_EQ(window->getTopHeight(), kPagesTop);

    // Over the left jamb (at 105) a roof at 90, over the right (at 135) one
    // at 100; the window's bottom stands at 36.
    addFlatRoof(*document.getFloorPlan(0), 0, -50, 120, 50, 90.0);
    addFlatRoof(*document.getFloorPlan(0), 120, -50, 240, 50, 100.0);
    int32_t left = 0;
    int32_t right = 0;
    ASSERT_TRUE(window->fitShapeToRoof(left, right));
    EXPECT_EQ(left, 54 * 16);
    EXPECT_EQ(right, 64 * 16);
    EXPECT_TRUE(fit(window, false));
    EXPECT_EQ(window->getBottomHeight(), kPagesBottom);
    EXPECT_EQ(window->getTopHeight(), kPagesBottom + 64 * 16);
    ASSERT_EQ(window->getHeadPoints().size(), 2u);
    EXPECT_EQ(window->getHeadPoints()[0].rise, -10 * 16);
    EXPECT_EQ(window->getHeadPoints()[1].rise, 0);

    // An opening on neither face of its wall finds nothing.
    window->setSide(2);
    EXPECT_FALSE(window->fitShapeToRoof(left, right));
    window->setSide(0);
}

// The General page shows the copyright of the library symbols the windows
// are drawn by; nothing when there is none or the windows' differ.
TEST_F(WindowPages, TheGeneralPageShowsTheCopyrightTheWindowsShare)
{
    nwindow* drawn = addWindow(60.0, 30.0);
    baseSymbol symbol(&document);
    symbol.setCopyright("Sash Works 2026");
    drawn->setSymbolPtr(&symbol);
    baseSymbol same(&document);
    same.setCopyright("Sash Works 2026");
    nwindow* other = addWindow(120.0, 30.0);
    other->setSymbolPtr(&same);
    // A window of its own keeps no copyright.
    nwindow* plain = addWindow(180.0, 30.0);
    struct Case {
        const char* name;
        std::vector<opening*> windows;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the symbol's", {drawn}, true},
        {"the same for both", {drawn, other}, true},
        {"none", {plain}, false},
        {"different", {drawn, plain}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool visible = !c.shown;
        std::string text;
        runDialog(c.windows, false, [&](windowDlg&, attributesDlg& sheet) {
            visible = sheet.isItemVisible(WindowGeneralPanel::kCopyrightText, 0) &&
                      sheet.isItemVisible(WindowGeneralPanel::kCopyrightLabel, 0);
            text = sheet.getItemText(WindowGeneralPanel::kCopyrightText, 0);
            clickOn(user, sheet.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(text, "Sash Works 2026");
        }
    }
    drawn->setSymbolPtr(nullptr);
    other->setSymbolPtr(nullptr);
}

// Widened on the General page until it meets its neighbour, a window with
// shutters on both sides keeps only the free side's after OK.
TEST_F(WindowPages, AWindowWidenedToMeetItsNeighbourLosesThatSidesShutter)
{
    nwindow* window = addWindow(60.0, 36.0);
    window->setTreatmentFlags(0x3);
    addWindow(120.0, 36.0);
    // The neighbour's jamb stands at 102: 84 wide about 60 reaches it.
    runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
        typeAndLeave(sheet, WindowGeneralPanel::kWidthItem, "84", WindowGeneralPanel::kHeightItem, 0);
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_DOUBLE_EQ(window->getWidth(), 84.0);
    EXPECT_EQ(window->getTreatmentFlags() & 0x3u, 0x1u);
}

// A lite pattern chosen on the Lites page is the working copy's at once,
// and the preview beside the page shows it at once.
TEST_F(WindowPages, ALitePatternChosenShowsInThePreviewAtOnce)
{
    nwindow* window = addWindow(120.0, 36.0, 7);
    window->setLitesAcross(3);
    window->setLitesVertical(2);
    gWindowViewFromOutside = 1;
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
    int16_t pattern = -1;
    const auto pixels = [](windowDlg& dialog) {
        std::vector<uint32_t> copy;
        if (coreWindow* display = dialog.getDisplayWindow()) {
            if (std::unique_ptr<host::Device> device = host::getWindowDevice(display)) {
                copy = device->target().pixels;
            }
        }
        return copy;
    };
    runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
        const int page = pageNamed(sheet, "Lites");
        showPage(sheet, page);
        settle(200);
        before = pixels(dialog);
        choose(sheet, WindowLitesPanel::kPatternItem, page, "craftsman");
        settle(100);
        after = pixels(dialog);
        pattern = dialog.getWorkingNWindow()->getLitePattern();
        clickOn(user, sheet.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(pattern, 3);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before, after) << "the preview did not redraw the lites";
    EXPECT_EQ(window->getLitePattern(), 0);
}

// Shutters set by the window's width follow a new width typed on the
// General page.
TEST_F(WindowPages, ShuttersSetByTheWindowFollowANewWidth)
{
    nwindow* window = addWindow(120.0, 36.0);
    window->setTreatmentFlags(0x3);
    window->setShutterWidth(0);
    std::string first;
    std::string followed;
    int16_t working = 0;
    const int answer = runDialog({window}, false, [&](windowDlg& dialog, attributesDlg& sheet) {
        const int treatments = pageNamed(sheet, "Treatments");
        showPage(sheet, treatments);
        first = sheet.getItemText(WindowTreatmentPanel::kWidthItem, treatments);
        showPage(sheet, 0);
        typeAndLeave(sheet, WindowGeneralPanel::kWidthItem, "48", WindowGeneralPanel::kHeightItem, 0);
        showPage(sheet, treatments);
        followed = sheet.getItemText(WindowTreatmentPanel::kWidthItem, treatments);
        working = dialog.getWorkingNWindow()->getShutterWidth();
        clickOn(user, sheet.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(first, "18\"");
    EXPECT_EQ(followed, "24\"");
    EXPECT_EQ(working, 24 * 16);
    // Still set by the window: stored as 0.
    EXPECT_EQ(window->getShutterWidth(), 0);
    EXPECT_DOUBLE_EQ(window->getWidth(), 48.0);
}

// A window drawn by a library symbol is never narrower than half the
// symbol, and at OK the symbol is stretched to the window's width; Cancel
// leaves the symbol as it was.
TEST_F(WindowPages, AWindowsLibrarySymbolTakesTheNewWidthOnOk)
{
    nwindow* window = addWindow(120.0, 40.0);
    baseSymbol symbol(&document);
    symbol.setDimension(0, 40.0);
    window->setSymbolPtr(&symbol);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string shown;
        runDialog({window}, false, [&](windowDlg&, attributesDlg& sheet) {
            typeAndLeave(sheet, WindowGeneralPanel::kWidthItem, "10", WindowGeneralPanel::kHeightItem, 0);
            shown = sheet.getItemText(WindowGeneralPanel::kWidthItem, 0);
            clickOn(user, sheet.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_EQ(shown, "20\"");
        EXPECT_DOUBLE_EQ(window->getWidth(), ok ? 20.0 : 40.0);
        EXPECT_DOUBLE_EQ(symbol.getScale(0), ok ? 0.5 : 1.0);
    }
    window->setSymbolPtr(nullptr);
}
