// The window dialog: the caption and type list of a window's
// dialog and of Window Defaults, the fields where the edited windows differ
// showing "No Change" and left alone on OK, the default marker refused in
// the lengths that take no default, the arch fitted to the window's
// type, and a page that changed the working copy applied at OK however the
// sheet was closed, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/windowDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "shape/ManufacturerTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// Heights in sixteenths: windows 36 high with their tops at 72.
constexpr int32_t kTop = 72 * 16;
constexpr int32_t kBottom = 36 * 16;

class WindowDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        plan* floor = document.getFloorPlan(0);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 24.0, floor, 8);
        wall->setDocument(document);
    }

    nwindow* addWindow(double at, double width, uint8_t type = 0)
    {
        auto* window = new nwindow(&document);
        window->setPositionAlong(at);
        window->setWidth(width);
        window->setTopHeight(kTop);
        window->setBottomHeight(kBottom);
        window->setWindowType(type);
        EXPECT_NE(wall->addOpening(window, Wall::kAddQuiet, false), 0);
        return window;
    }

    Document document;
    TovelView view;
    Wall* wall = nullptr;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(WindowDialog, WindowsOfDifferentWidthsShowNoChangeAndKeepTheirWidthsWhenOnlyTheHeightChanges)
{
    nwindow* narrow = addWindow(60.0, 36.0);
    nwindow* wide = addWindow(160.0, 48.0);
    std::string caption;
    std::string width;
    std::string height;
    std::vector<std::string> tabs;
    const int answer = dialog_driving::openObjectDialog(view, *narrow, {narrow, wide}, [&](attributesDlg& shown) {
        caption = shown.GetTitle().utf8_string();
        for (int page = 1; page <= 8; ++page) {
            tabs.push_back(shown.getPageTitle(page));
        }
        width = shown.getItemText(WindowGeneralPanel::kWidthItem, 0);
        height = shown.getItemText(WindowGeneralPanel::kHeightItem, 0);
        typeInto(user, dynamic_cast<wxTextCtrl*>(shown.getItemHandle(WindowGeneralPanel::kHeightItem, 0)), "40");
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(caption, "Window Specification");
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame", "Lites",
                                              "Arch", "Treatments"}));
    EXPECT_EQ(width, "No Change");
    EXPECT_EQ(height, "36\"");
    // Both keep their widths; both are 40 high below the tops they kept.
    EXPECT_DOUBLE_EQ(narrow->getWidth(), 36.0);
    EXPECT_DOUBLE_EQ(wide->getWidth(), 48.0);
    for (const nwindow* window : {narrow, wide}) {
        EXPECT_EQ(window->getTopHeight(), kTop);
        EXPECT_EQ(window->getBottomHeight(), kTop - 40 * 16);
    }
}

TEST_F(WindowDialog, TheDefaultsDialogOffersNoDefaultTypeAndAWindowsDialogOffersItFirst)
{
    nwindow* window = addWindow(120.0, 36.0);
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults);
        edit controller(view);
        controller.setObject(window);
        windowDlg dialog(controller, nullptr, defaults);
        EXPECT_EQ(dialog.getPageTitle(0), defaults ? "Window Defaults" : "Window Specification");
        const auto entries = dialog.getGeneralPanel().typeEntries();
        ASSERT_FALSE(entries.empty());
        const bool offersDefault = std::any_of(entries.begin(), entries.end(),
                                               [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(offersDefault, !defaults);
        EXPECT_EQ(entries.front().first, defaults ? "Fixed Glass" : "Default");
        // Vent only for a window drawn by a library symbol.
        EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.second == 31; }));
        controller.setObject(nullptr);
    }
}

TEST_F(WindowDialog, TheArchFollowsTheWindowsTypeAndReachesTheWindowsAtOkFromAnyPageOnce)
{
    nwindow* window = addWindow(120.0, 36.0, 7);
    edit controller(view);
    controller.setObject(window);
    windowDlg dialog(controller, nullptr, false);
    opening& working = *dialog.getWorkingWindow();
    struct Case {
        uint8_t windowType;
        uint8_t archType;
        int16_t archHeight; // typed, sixteenths
        uint8_t fittedType;
        int16_t fittedHeight;
        bool usable;
    };
    // The window is 36 wide and 36 high.
    const std::vector<Case> cases = {
        {7, 3, 30 * 16, 3, 18 * 16, true},   // double hung: at most half the height
        {4, 3, 30 * 16, 3, 30 * 16, true},   // fixed glass: up to the height
        {4, 3, 50 * 16, 3, 36 * 16, true},   // never above the window
        {4, 1, 4 * 16, 1, 18 * 16, true},    // a round top rises half the width
        {4, 3, 10 * 16, 3, 18 * 16, true},   // a Gothic arch rises at least half the width
        {4, 5, 30 * 16, 5, 18 * 16, true},   // a flat top arch rises at most half the width
        {4, 9, 4 * 16, 9, 11 * 16, true},    // octagonal: the width over 1 + 2 cos 45, rounded
        {16, 1, 4 * 16, 0, 0, false},        // a sliding window takes no arch
        {18, 3, 10 * 16, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.windowType) << " " << int(c.archType));
        static_cast<nwindow&>(working).setWindowType(c.windowType);
        working.setArchType(c.archType);
        working.setArchHeight(c.archHeight);
        dialog.archChanged = false;
        dialog.getArchPanel().recompute();
        EXPECT_TRUE(dialog.archChanged);
        EXPECT_EQ(working.getArchType(), c.fittedType);
        EXPECT_EQ(working.getArchHeight(), c.fittedHeight);
        EXPECT_EQ(dialog.getArchPanel().isUsable(), c.usable);
    }
    // A Gothic arch set on the working copy reaches the window when OK
    // applies the General page alone.
    static_cast<nwindow&>(working).setWindowType(7);
    working.setArchType(3);
    working.setArchHeight(12 * 16);
    dialog.getArchPanel().recompute();
    dialog.applyPage(windowDlg::kGeneral);
    EXPECT_EQ(window->getArchType(), 3);
    EXPECT_EQ(window->getArchHeight(), 18 * 16);
    EXPECT_FALSE(dialog.archChanged);
    // Once applied it is not applied again unless the arch changes again.
    working.setArchType(1);
    dialog.applyPage(windowDlg::kGeneral);
    EXPECT_EQ(window->getArchType(), 3);
    controller.setObject(nullptr);
}

// "D" typed into the width, height, floor-to-top or movable size: no default
// stands behind them, so the field shows the window's value again; the user
// is told so outside the defaults dialog, and not in it.
TEST_F(WindowDialog, ADefaultMarkerInALengthWithoutDefaultIsRefusedAndTheFieldRestored)
{
    nwindow* window = addWindow(120.0, 36.0, 7);
    window->setMovableSashSize(20 * 16);
    struct Case {
        int32_t item;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {WindowGeneralPanel::kWidthItem, "36\""},
        {WindowGeneralPanel::kHeightItem, "36\""},
        {WindowGeneralPanel::kTopItem, "72\""},
        {WindowGeneralPanel::kMovableItem, "20\""},
    };
    for (const bool defaults : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.item << (defaults ? " in defaults" : ""));
            edit controller(view);
            controller.setObject(window);
            windowDlg dialog(controller, nullptr, defaults);
            testing_support::ReportWatch reports;
            std::string after;
            testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
                settle(60);
                typeInto(user, dynamic_cast<wxTextCtrl*>(shown.getItemHandle(c.item, 0)), "D");
                const int32_t other = c.item == WindowGeneralPanel::kWidthItem ? WindowGeneralPanel::kHeightItem
                                                                               : WindowGeneralPanel::kWidthItem;
                clickOn(user, shown.getItemHandle(other, 0));
                settle(60);
                after = shown.getItemText(c.item, 0);
                clickOn(user, shown.FindWindow(wxID_CANCEL));
            });
            EXPECT_EQ(dialog.doModal(), 0);
            EXPECT_EQ(after, c.shown);
            EXPECT_EQ(reports.countCode(272015411), defaults ? 0 : 1);
            controller.setObject(nullptr);
        }
    }
    EXPECT_DOUBLE_EQ(window->getWidth(), 36.0);
    EXPECT_EQ(window->getMovableSashSize(), 20 * 16);
}

namespace {

// The titles of the window pages the sheet shows, in sheet order.
std::vector<std::string> shownWindowPages(const windowDlg& dialog)
{
    std::vector<std::string> titles;
    for (int page = windowDlg::kGeneral; page <= windowDlg::kTreatment; ++page) {
        const WindowPagePanel* panel = dialog.getPanel(windowDlg::Page(page));
        if (panel != nullptr && panel->getTemplateId() != 0) {
            titles.push_back(panel->getTitle());
        }
    }
    return titles;
}

} // namespace

// What the edited windows are decides the pages, the caption and the shared
// pages: a library symbol anywhere in the selection takes the pages of the
// window's own parts away, a mulled unit the Shape page, a mull group member
// its trim and outline, and a protected manufacturer the Label page.
TEST_F(WindowDialog, TheEditedWindowsDecideThePagesTheCaptionAndTheSharedPages)
{
    constexpr int32_t kLockingMaker = 9731;
    ManufacturerTable::instance().setRecord(kLockingMaker, ManufacturerRecord{.name = "Sealed Sash", .materialLock = true});
    nwindow* plain = addWindow(40.0, 30.0);
    nwindow* other = addWindow(90.0, 30.0);
    nwindow* drawn = addWindow(140.0, 30.0);
    baseSymbol symbol(&document);
    drawn->setSymbolPtr(&symbol);
    baseSymbol locked(&document);
    locked.setManufacturerId(kLockingMaker);
    nwindow* protectedWindow = addWindow(220.0, 20.0);
    protectedWindow->setSymbolPtr(&locked);
    auto* unit = new mullOpening(&document);
    unit->setPositionAlong(180.0);
    unit->setWidth(20.0);
    unit->setTopHeight(kTop);
    unit->setBottomHeight(kBottom);
    ASSERT_NE(wall->addOpening(unit, Wall::kAddQuiet, false), 0);
    nwindow* member = addWindow(10.0, 16.0);
    member->setStateFlags(opening::kMulledMemberFlag, true);

    const std::vector<std::string> all = {"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame",
                                          "Lites", "Shape", "Arch", "Treatments"};
    struct Case {
        const char* name;
        std::vector<opening*> windows;
        std::string caption;
        std::vector<std::string> pages;
        bool label;
    };
    const std::vector<Case> cases = {
        {"one window", {plain}, "Window Specification", all, true},
        {"two windows", {plain, other}, "Window Specification",
         {"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame", "Lites", "Arch", "Treatments"}, true},
        {"with and without a symbol", {plain, drawn}, "Window Specification", {"General", "Options"}, true},
        {"a window, then a mulled unit", {plain, unit}, "Window Specification",
         {"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame", "Lites", "Arch", "Treatments"}, true},
        {"a mulled unit first", {unit, plain}, "Mulled Window Specification",
         {"General", "Options", "Casing", "Lintel && Sill", "Sash && Frame", "Lites", "Arch", "Treatments"}, true},
        // A member whose unit cannot be found has no known place in a
        // stack: it takes no arch either.
        {"a mull group member", {member}, "Window Specification",
         {"General", "Options", "Sash && Frame", "Lites", "Treatments"}, true},
        {"a protected manufacturer's window", {protectedWindow}, "Window Specification", {"General", "Options"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit controller(view);
        if (c.windows.size() == 1) {
            controller.setObject(c.windows.front());
        } else {
            controller.selectObjects(std::vector<lobject*>(c.windows.begin(), c.windows.end()));
        }
        {
            windowDlg dialog(controller, nullptr, false);
            EXPECT_EQ(dialog.getPageTitle(0), c.caption);
            EXPECT_EQ(shownWindowPages(dialog), c.pages);
            EXPECT_EQ(dialog.lockedByManufacturer, !c.label);
            EXPECT_EQ((dialog.getPanelsPresent() & kHasLabelPanel) != 0, c.label);
            EXPECT_NE(dialog.getPanelsPresent() & kHasLayerPanel, 0);
            EXPECT_NE(dialog.getPanelsPresent() & kHasMaterialPanel, 0);
            // The working copy is a copy of the first window.
            EXPECT_EQ(dialog.getWorkingWindow()->which(), c.windows.front()->which());
            EXPECT_DOUBLE_EQ(dialog.getWorkingWindow()->getWidth(), c.windows.front()->getWidth());
        }
        controller.setObject(nullptr);
    }
    drawn->setSymbolPtr(nullptr);
    protectedWindow->setSymbolPtr(nullptr);
}

// Members of a stacked mulled unit: one with another member on its head
// has no Arch page; the top one has, as has a selection of only such.
TEST_F(WindowDialog, AStackedMemberUnderAnotherHasNoArchPage)
{
    auto* stack = new mullOpening(&document);
    stack->setPositionAlong(120.0);
    stack->setWidth(40.0);
    stack->setTopHeight(kTop);
    stack->setBottomHeight(kBottom);
    stack->setUnitFlags(mullOpening::kStacked);
    ASSERT_NE(wall->addOpening(stack, Wall::kAddQuiet, false), 0);
    const auto member = [&](int32_t bottom, int32_t top) {
        auto made = std::make_unique<nwindow>(&document);
        made->setPositionAlong(120.0);
        made->setWidth(40.0);
        made->setBottomHeight(bottom);
        made->setTopHeight(top);
        return static_cast<nwindow*>(stack->addPart(std::move(made)));
    };
    nwindow* low = member(kBottom, kBottom + 16 * 16);
    nwindow* high = member(kBottom + 16 * 16, kTop);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    for (const auto& [edited, arch] : {std::pair{low, false}, std::pair{high, true}}) {
        SCOPED_TRACE(arch ? "the top member" : "the member below");
        edit controller(view);
        controller.setObject(edited);
        {
            windowDlg dialog(controller, nullptr, false);
            EXPECT_TRUE(dialog.inMullGroup);
            EXPECT_EQ(dialog.mullMemberBlocksArch, !arch);
            EXPECT_EQ(dialog.getPanel(windowDlg::kArch)->getTemplateId() != 0, arch);
        }
        controller.setObject(nullptr);
    }
}
