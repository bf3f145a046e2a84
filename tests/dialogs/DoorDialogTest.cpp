// The door dialog on screen: doors that differ show "No Change" and keep
// their own values, a typed width reaches every door inside its own wall's
// free stretch, the width is limited to that stretch, the default marker is
// refused where no default stands behind a field, types too wide for a
// narrow door are refused, a library leaf follows a new height only on OK,
// a door fixed by its manufacturer keeps its size fields, the Library...
// buttons give the doors a library leaf and hardware on OK only, the lite counts
// are stored less one, an interior door opens the interior casing side,
// and the defaults dialog offers what a default can be.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/doorDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "host/DrawDevice.h"
#include "library/LibMgr.h"
#include "edit/edit.h"
#include "openings/door.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// Doors 80 high from the floor, in sixteenths.
constexpr int32_t kDoorTop = 80 * 16;

class DoorDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        wall = makeWall(240.0);
    }

    Wall* makeWall(double length)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(Location2(0, 0), Location2(length, 0)), {}, {}, 24.0,
                           document.getFloorPlan(0), 8);
        made->setDocument(document);
        return made;
    }

    door* addDoor(double at, double width, Wall* in = nullptr)
    {
        auto* placed = new door(&document);
        placed->setPositionAlong(at);
        placed->setWidth(width);
        placed->setTopHeight(kDoorTop);
        placed->setBottomHeight(0);
        placed->setDoorKind(door::kKindHinged);
        EXPECT_NE((in != nullptr ? in : wall)->addOpening(placed, Wall::kAddQuiet, false), 0);
        return placed;
    }

    wxTextCtrl* field(attributesDlg& shown, int32_t item, int page = 0)
    {
        return dynamic_cast<wxTextCtrl*>(shown.getItemHandle(item, page));
    }

    void typeInto(attributesDlg& shown, int32_t item, const std::string& text, int page = 0)
    {
        dialog_driving::typeInto(user, field(shown, item, page), text);
    }

    // The focus leaves the field for another, so that the page reads it.
    void leaveFor(attributesDlg& shown, int32_t other, int page = 0)
    {
        clickOn(user, shown.getItemHandle(other, page));
        settle(60);
    }

    // The user picks the entry of a choice; the choice tells the page as the
    // toolkit does.
    static void choose(attributesDlg& shown, int32_t item, const std::string& text)
    {
        auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(item, 0));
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

    static void showPage(attributesDlg& shown, int page)
    {
        wxNotebook* book = shown.getSheetBook();
        ASSERT_NE(book, nullptr);
        book->SetSelection(size_t(page));
        settle(100);
    }

    Document document;
    TovelView view;
    Wall* wall = nullptr;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(DoorDialog, DoorsOfDifferentWidthsShowNoChangeAndATypedWidthReachesEachInsideItsOwnSpan)
{
    // The wall leaves its doors free from 15 to 225.
    door* left = addDoor(30.0, 30.0);
    door* right = addDoor(210.0, 32.0);
    std::string caption;
    std::string width;
    std::vector<std::string> tabs;
    int answer = dialog_driving::openObjectDialog(view, *left, {left, right}, [&](attributesDlg& shown) {
        caption = shown.GetTitle().utf8_string();
        for (int page = 1; page <= 4; ++page) {
            tabs.push_back(shown.getPageTitle(page));
        }
        width = shown.getItemText(DoorGeneralPanel::kWidthItem, 0);
        typeInto(shown, DoorGeneralPanel::kHeightItem, "82");
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(caption, "Door Specification");
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Casing", "Frame && Lites", "Hardware"}));
    EXPECT_EQ(width, "No Change");
    EXPECT_DOUBLE_EQ(left->getWidth(), 30.0);
    EXPECT_DOUBLE_EQ(right->getWidth(), 32.0);
    for (const door* each : {left, right}) {
        EXPECT_EQ(each->getTopHeight(), 82 * 16);
        EXPECT_EQ(each->getBottomHeight(), 0);
    }
    EXPECT_DOUBLE_EQ(left->getPositionAlong(), 30.0);
    EXPECT_DOUBLE_EQ(right->getPositionAlong(), 210.0);

    // 40 wide: the left door would reach 5 past the free stretch's start,
    // the right one 6 past its end; each moves back inside.
    answer = dialog_driving::openObjectDialog(view, *left, {left, right}, [&](attributesDlg& shown) {
        typeInto(shown, DoorGeneralPanel::kWidthItem, "40");
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_DOUBLE_EQ(left->getWidth(), 40.0);
    EXPECT_DOUBLE_EQ(right->getWidth(), 40.0);
    EXPECT_DOUBLE_EQ(left->getPositionAlong(), 35.0);
    EXPECT_DOUBLE_EQ(right->getPositionAlong(), 205.0);
    EXPECT_EQ(left->getDoorKind(), door::kKindHinged);

    // Cancel leaves both as they were.
    answer = dialog_driving::openObjectDialog(view, *left, {left, right}, [&](attributesDlg& shown) {
        typeInto(shown, DoorGeneralPanel::kWidthItem, "34");
        leaveFor(shown, DoorGeneralPanel::kHeightItem);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(answer, 0);
    EXPECT_DOUBLE_EQ(left->getWidth(), 40.0);
    EXPECT_DOUBLE_EQ(right->getWidth(), 40.0);
}

TEST_F(DoorDialog, TheWidthIsLimitedToTheFreeSpanOrTheDoorsOwnWidthWhenTheSpanIsUnderSixInches)
{
    struct Case {
        const char* what;
        double wallLength;
        std::vector<std::pair<double, double>> neighbours; // position, width
        double width;
        int32_t maximum;
    };
    const std::vector<Case> cases = {
        // The stretch between the neighbours' edges, 75 to 165.
        {"between neighbours", 240.0, {{60.0, 30.0}, {180.0, 30.0}}, 30.0, 90 * 16},
        {"squeezed", 240.0, {{100.0, 30.0}, {140.0, 30.0}}, 10.0, 10 * 16},
        {"a long wall", 2000.0, {}, 30.0, 20736},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wall* holder = makeWall(c.wallLength);
        for (const auto& [at, width] : c.neighbours) {
            addDoor(at, width, holder);
        }
        door* middle = addDoor(120.0, c.width, holder);
        double start = 0.0;
        double end = 0.0;
        const int16_t limit = maxDoorWidthInWall(middle, start, end);
        const int32_t expected = c.maximum;
        EXPECT_EQ(limit, expected);
        edit controller(view);
        controller.setObject(middle);
        doorDlg dialog(controller, nullptr, false);
        int32_t shownLimit = -1;
        std::string after;
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
            settle(60);
            shownLimit = dialog.getGeneralPanel().getWidthMaximum();
            // A width beyond the limit is held to it.
            typeInto(shown, DoorGeneralPanel::kWidthItem, "3000");
            leaveFor(shown, DoorGeneralPanel::kHeightItem);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(dialog.doModal(), 1);
        EXPECT_EQ(shownLimit, expected);
        EXPECT_NEAR(middle->getWidth(), expected / 16.0, 1e-9);
        controller.setObject(nullptr);
    }
}

// "D" typed into the width, height or thickness: no default stands behind
// them, so the field shows the door's value again; the user is told so
// outside the defaults dialog, and not in it.
TEST_F(DoorDialog, ADefaultMarkerInWidthHeightOrThicknessIsRefusedAndTheFieldRestored)
{
    door* placed = addDoor(120.0, 32.0);
    placed->setThickness(2 * 16);
    struct Case {
        int32_t item;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {DoorGeneralPanel::kWidthItem, "32\""},
        {DoorGeneralPanel::kHeightItem, "80\""},
        {DoorGeneralPanel::kThicknessItem, "2\""},
    };
    for (const bool defaults : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.item << (defaults ? " in defaults" : ""));
            edit controller(view);
            controller.setObject(placed);
            doorDlg dialog(controller, nullptr, defaults);
            testing_support::ReportWatch reports;
            std::string after;
            testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
                settle(60);
                typeInto(shown, c.item, "D");
                leaveFor(shown, c.item == DoorGeneralPanel::kBottomItem ? DoorGeneralPanel::kWidthItem
                                                                         : DoorGeneralPanel::kBottomItem);
                after = shown.getItemText(c.item, 0);
                clickOn(user, shown.FindWindow(wxID_OK));
            });
            EXPECT_EQ(dialog.doModal(), 1);
            EXPECT_EQ(after, c.shown);
            EXPECT_EQ(reports.countCode(272015411), defaults ? 0 : 1);
            controller.setObject(nullptr);
        }
    }
    EXPECT_DOUBLE_EQ(placed->getWidth(), 32.0);
    EXPECT_EQ(placed->getTopHeight(), kDoorTop);
    EXPECT_EQ(placed->getThickness(), 2 * 16);
}

// A garage or sliding door needs two feet: on a door 20 wide each is
// refused with its message and the door stays hinged; a pocket door is
// taken.
TEST_F(DoorDialog, GarageAndSlidingTypesAreRefusedOnADoorUnderTwoFeet)
{
    door* narrow = addDoor(120.0, 20.0);
    const std::vector<std::string>& names = door::getTypeNames();
    ASSERT_EQ(names.size(), 6u);
    testing_support::ReportWatch reports;
    std::vector<std::string> shownAfter;
    const int answer = dialog_driving::openObjectDialog(view, *narrow, {narrow}, [&](attributesDlg& shown) {
        auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(DoorGeneralPanel::kTypeItem, 0));
        ASSERT_NE(list, nullptr);
        for (const size_t kind : {size_t{5}, size_t{2}}) {
            choose(shown, DoorGeneralPanel::kTypeItem, names[kind]);
            shownAfter.push_back(list->GetStringSelection().utf8_string());
        }
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(reports.countCode(272028010), 1);
    EXPECT_EQ(reports.countCode(272028011), 1);
    EXPECT_EQ(shownAfter, (std::vector<std::string>{names[1], names[1]}));
    EXPECT_EQ(narrow->getDoorKind(true), door::kKindHinged);

    // A pocket door needs no such width.
    dialog_driving::openObjectDialog(view, *narrow, {narrow}, [&](attributesDlg& shown) {
        choose(shown, DoorGeneralPanel::kTypeItem, names[3]);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(narrow->getDoorKind(), door::kKindPocket);
}

TEST_F(DoorDialog, TheDefaultsDialogOffersTwoTypesAndNoUseDefaultStyle)
{
    door* placed = addDoor(120.0, 32.0);
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults);
        edit controller(view);
        controller.setObject(placed);
        doorDlg dialog(controller, nullptr, defaults);
        EXPECT_EQ(dialog.getPageTitle(0), defaults ? "Exterior Door Defaults" : "Door Specification");
        std::vector<long> kinds;
        for (const auto& entry : dialog.getGeneralPanel().typeEntries()) {
            kinds.push_back(entry.second);
        }
        EXPECT_EQ(kinds, defaults ? (std::vector<long>{0, 1}) : (std::vector<long>{0, 1, 3, 4, 5, 6}));
        std::vector<long> styles;
        for (const auto& entry : dialog.getGeneralPanel().styleEntries()) {
            styles.push_back(entry.second);
        }
        EXPECT_EQ(styles, defaults ? (std::vector<long>{1, 10, 11, 12, 2})
                                   : (std::vector<long>{door::kFromDefault, 1, 10, 11, 12, 2}));
        controller.setObject(nullptr);
    }
}

// The door's library leaf is stretched to a new height when OK reaches the
// door (it is the door's own symbol, not the dialog's), and Cancel leaves it
// as it was.
TEST_F(DoorDialog, ANewHeightStretchesTheLibraryLeafOnOkOnly)
{
    door* placed = addDoor(120.0, 32.0);
    baseSymbol leaf(&document);
    leaf.setDimension(0, 32.0);
    leaf.setDimension(2, 80.0);
    placed->setSymbolPtr(&leaf);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        double scaleShown = 0.0;
        dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
            typeInto(shown, DoorGeneralPanel::kHeightItem, "96");
            leaveFor(shown, DoorGeneralPanel::kWidthItem);
            scaleShown = leaf.getScale(2);
            clickOn(user, shown.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_DOUBLE_EQ(scaleShown, 1.0) << "the door's leaf changed while the dialog was up";
        EXPECT_NEAR(leaf.getScale(2), ok ? 96.0 / 80.0 : 1.0, 1e-6);
        EXPECT_EQ(placed->getTopHeight(), ok ? 96 * 16 : kDoorTop);
    }
    placed->setSymbolPtr(nullptr);
}

TEST_F(DoorDialog, ADoorFixedByItsManufacturerKeepsItsSizeStyleAndFrameFieldsDisabled)
{
    door* placed = addDoor(120.0, 32.0);
    placed->setDoorStyle(10);
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        edit controller(view);
        controller.setObject(placed);
        doorDlg dialog(controller, nullptr, false);
        dialog.lockedByManufacturer = locked;
        std::vector<bool> general;
        std::vector<bool> frame;
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
            settle(60);
            for (const int32_t id : {DoorGeneralPanel::kStyleItem, DoorGeneralPanel::kTypeItem,
                                     DoorGeneralPanel::kWidthItem, DoorGeneralPanel::kHeightItem,
                                     DoorGeneralPanel::kThicknessItem, DoorGeneralPanel::kBottomItem}) {
                general.push_back(shown.getItemHandle(id, 0)->IsEnabled());
            }
            showPage(shown, 2);
            for (const int32_t id : {DoorFrameLitesPanel::kFrameWidthItem, DoorFrameLitesPanel::kFrameBottomItem,
                                     DoorFrameLitesPanel::kLitesAcrossItem, DoorFrameLitesPanel::kLitesVerticalItem,
                                     DoorFrameLitesPanel::kLiteTypeItem}) {
                frame.push_back(shown.getItemHandle(id, 2)->IsEnabled());
            }
            clickOn(user, shown.FindWindow(wxID_CANCEL));
        });
        dialog.doModal();
        EXPECT_EQ(general, std::vector<bool>(6, !locked));
        EXPECT_EQ(frame, std::vector<bool>(5, !locked));
        controller.setObject(nullptr);
    }
}

// A glass door's lite counts: "D" is refused with its message and the
// count comes back; a typed count is stored less one. A slab door offers no
// lites and no frame.
TEST_F(DoorDialog, ALiteCountTakesNoDefaultAndIsStoredLessOne)
{
    door* glass = addDoor(60.0, 32.0);
    glass->setDoorStyle(10);
    glass->setLites(DoorFrameLitesPanel::withLites(0, 2, 3));
    testing_support::ReportWatch reports;
    std::string restored;
    dialog_driving::openObjectDialog(view, *glass, {glass}, [&](attributesDlg& shown) {
        showPage(shown, 2);
        typeInto(shown, DoorFrameLitesPanel::kLitesAcrossItem, "D", 2);
        leaveFor(shown, DoorFrameLitesPanel::kLitesVerticalItem, 2);
        restored = shown.getItemText(DoorFrameLitesPanel::kLitesAcrossItem, 2);
        typeInto(shown, DoorFrameLitesPanel::kLitesVerticalItem, "5", 2);
        leaveFor(shown, DoorFrameLitesPanel::kLitesAcrossItem, 2);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(restored, "2");
    EXPECT_EQ(reports.countCode(272015411), 1);
    EXPECT_EQ((glass->getLites() >> 5) & 7u, 1u);
    EXPECT_EQ((glass->getLites() >> 2) & 7u, 4u);

    door* slab = addDoor(180.0, 32.0);
    slab->setDoorStyle(1);
    std::vector<bool> enabled;
    dialog_driving::openObjectDialog(view, *slab, {slab}, [&](attributesDlg& shown) {
        showPage(shown, 2);
        for (const int32_t id : {DoorFrameLitesPanel::kFrameWidthItem, DoorFrameLitesPanel::kLitesAcrossItem}) {
            enabled.push_back(shown.getItemHandle(id, 2)->IsEnabled());
        }
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
}

// The casing side is kept from one dialog to the next; an interior door
// shows its interior casing while the side is the exterior one, and the side
// is the exterior one again afterwards.
TEST_F(DoorDialog, AnInteriorDoorOpensOnTheInteriorCasingAndLeavesTheExteriorSideAfterwards)
{
    door* inside = addDoor(120.0, 30.0);
    inside->setSide(2);
    inside->setTrimSize(0, 3 * 16);
    inside->setTrimSize(1, 5 * 16);
    ASSERT_EQ(gCasingSide, 1);
    bool interiorShown = false;
    bool exteriorShown = true;
    std::string casing;
    uint8_t sideDuring = 9;
    dialog_driving::openObjectDialog(view, *inside, {inside}, [&](attributesDlg& shown) {
        showPage(shown, 1);
        interiorShown = shown.getItemHandle(DoorCasingPanel::kInteriorWidthItem, 1)->IsShown();
        exteriorShown = shown.getItemHandle(DoorCasingPanel::kExteriorWidthItem, 1)->IsShown();
        casing = shown.getItemText(DoorCasingPanel::kInteriorWidthItem, 1);
        sideDuring = gCasingSide;
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(interiorShown);
    EXPECT_FALSE(exteriorShown);
    EXPECT_EQ(casing, "3\"");
    EXPECT_EQ(sideDuring, 0);
    EXPECT_EQ(gCasingSide, 1);
}

// Exterior Door Defaults: the plan's default exterior door in the dialog,
// standing in a wall of its own that never joins the plan; OK keeps what was
// typed, Cancel keeps nothing, and a default that followed itself is a slab.
TEST_F(DoorDialog, TheExteriorDoorDefaultsEditThePlansDefaultDoorOutsideThePlansWalls)
{
    addDoor(120.0, 32.0);
    auto* defaults = dynamic_cast<door*>(document.getGenInfo()->getDefault(1));
    ASSERT_NE(defaults, nullptr);
    defaults->setWidth(36.0);
    defaults->setTopHeight(kDoorTop);
    defaults->setDoorStyle(door::kFromDefault);
    const int32_t walls = document.getFloorPlan(0)->getWalls().size();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string caption;
        std::vector<std::string> tabs;
        int32_t wallsDuring = -1;
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
            settle(60);
            caption = shown.GetTitle().utf8_string();
            wallsDuring = document.getFloorPlan(0)->getWalls().size();
            typeInto(shown, DoorGeneralPanel::kWidthItem, "40");
            leaveFor(shown, DoorGeneralPanel::kHeightItem);
            clickOn(user, shown.FindWindow(ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_EQ(editDoorDefaults(&view, nullptr, 1), ok);
        EXPECT_EQ(caption, "Exterior Door Defaults");
        EXPECT_EQ(wallsDuring, walls);
        EXPECT_EQ(document.getFloorPlan(0)->getWalls().size(), walls);
        EXPECT_EQ(defaults->getWall(), nullptr);
        EXPECT_DOUBLE_EQ(defaults->getWidth(), ok ? 40.0 : 36.0);
        EXPECT_EQ(defaults->getDoorStyle(), 1);
    }
}

// The Hardware page: a position that follows the default door shows the
// default's value marked as one, "D" makes a position follow it again and OK
// writes the default's value of the moment; a handle beyond the leaf is held
// to its width; doors whose hardware was never chosen one by one open with
// the exterior handle following the interior one.
TEST_F(DoorDialog, HardwarePositionsFollowTheDefaultDoorAndTheExteriorHandleFollowsTheInteriorOne)
{
    auto* defaults = dynamic_cast<door*>(document.getGenInfo()->getDefault(1));
    ASSERT_NE(defaults, nullptr);
    for (const auto& [n, inches] : {std::pair{0, 3}, std::pair{1, 36}, std::pair{2, 42}, std::pair{3, 7}}) {
        defaults->setHandlePos(n, static_cast<int16_t>(inches * 16));
    }
    door* placed = addDoor(120.0, 32.0);
    ASSERT_EQ(&placed->getDefaultDoor(), defaults);
    placed->setHandlePos(0, 2 * 16);
    placed->setHandleStyle(0, 2);
    placed->setHandleStyle(1, 0);
    placed->setDoorFlags(placed->getDoorFlags() & ~door::kFlagOwnExteriorHandle);
    const std::vector<std::string>& handles = door::getHandleStyleNames(0);
    ASSERT_GE(handles.size(), 3u);
    std::string edge;
    std::string height;
    std::string edgeAfterMarker;
    std::string exterior;
    dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
        showPage(shown, 3);
        edge = shown.getItemText(DoorHardwarePanel::kFirstPositionItem, 3);
        height = shown.getItemText(DoorHardwarePanel::kFirstPositionItem + 1, 3);
        exterior = dynamic_cast<wxChoice*>(shown.getItemHandle(DoorHardwarePanel::kFirstStyleItem + 1, 3))
                       ->GetStringSelection()
                       .utf8_string();
        typeInto(shown, DoorHardwarePanel::kFirstPositionItem, "D", 3);
        leaveFor(shown, DoorHardwarePanel::kFirstPositionItem + 2, 3);
        edgeAfterMarker = shown.getItemText(DoorHardwarePanel::kFirstPositionItem, 3);
        // Beyond the leaf: held to its 32 inches.
        typeInto(shown, DoorHardwarePanel::kFirstPositionItem + 1, "40", 3);
        leaveFor(shown, DoorHardwarePanel::kFirstPositionItem + 2, 3);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(edge, "2\"");
    EXPECT_NE(height.find("36\""), std::string::npos) << height;
    EXPECT_NE(height.find("D"), std::string::npos) << "not marked as the default's: " << height;
    EXPECT_NE(edgeAfterMarker.find("3\""), std::string::npos) << edgeAfterMarker;
    EXPECT_EQ(exterior, handles[2]);
    // OK wrote the default's values of the moment and the typed height.
    EXPECT_EQ(placed->getHandlePos(0), 3 * 16);
    EXPECT_EQ(placed->getHandlePos(1), 40 * 16);
    EXPECT_EQ(placed->getHandlePos(2), 42 * 16);
    EXPECT_EQ(placed->getHandleStyle(1), 2);
    EXPECT_NE(placed->getDoorFlags() & door::kFlagOwnExteriorHandle, 0u);

    // The handle distance is held to the leaf's width.
    dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
        showPage(shown, 3);
        typeInto(shown, DoorHardwarePanel::kFirstPositionItem, "50", 3);
        leaveFor(shown, DoorHardwarePanel::kFirstPositionItem + 1, 3);
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(placed->getHandlePos(0), 32 * 16);
}

namespace {

// The preview's pixels as last shown.
std::vector<uint32_t> doorPreviewPixels(doorDlg& dialog)
{
    coreWindow* display = dialog.getDisplayWindow();
    std::unique_ptr<host::Device> device = display != nullptr ? host::getWindowDevice(display) : nullptr;
    return device != nullptr ? device->target().pixels : std::vector<uint32_t>{};
}

size_t doorPreviewInk(const std::vector<uint32_t>& pixels)
{
    return size_t(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels.front(); }));
}

} // namespace

// Beside the sheet the door is drawn from the casing side's face, under its
// caption; a typed width redraws it wider, a click on the other side shows
// the other face and keeps that side for the next dialog.
TEST_F(DoorDialog, ThePreviewDrawsTheWorkingDoorFromTheChosenSideAndFollowsATypedWidth)
{
    door* placed = addDoor(120.0, 30.0);
    // Trim on the inside only: the two faces differ.
    placed->setStateFlags(DoorCasingPanel::kNoExteriorCasing, true);
    const uint8_t keptSide = gCasingSide;
    gCasingSide = 1;
    std::string outsideCaption, insideCaption;
    std::vector<uint32_t> narrow, wide, inside;
    int answer = dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
        auto* dialog = dynamic_cast<doorDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        settle(200);
        ObjectDisplayControl* preview = dialog->getControl();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->getCaption(), nullptr);
        outsideCaption = preview->getCaption()->GetLabel().utf8_string();
        narrow = doorPreviewPixels(*dialog);
        typeInto(shown, DoorGeneralPanel::kWidthItem, "48");
        leaveFor(shown, DoorGeneralPanel::kHeightItem);
        settle(100);
        wide = doorPreviewPixels(*dialog);
        clickOn(user, preview->getInteriorButton());
        settle(100);
        insideCaption = preview->getCaption()->GetLabel().utf8_string();
        inside = doorPreviewPixels(*dialog);
        clickOn(user, shown.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(outsideCaption, "View From Outside");
    EXPECT_EQ(insideCaption, "View From Inside");
    ASSERT_FALSE(narrow.empty());
    EXPECT_GT(doorPreviewInk(narrow), 0u);
    EXPECT_GT(doorPreviewInk(wide), 0u);
    EXPECT_NE(wide, narrow) << "the preview did not follow the typed width";
    EXPECT_NE(inside, wide) << "the other face looks the same";
    EXPECT_EQ(gCasingSide, 0);
    EXPECT_DOUBLE_EQ(placed->getWidth(), 30.0) << "Cancel keeps the door";
    gCasingSide = keptSide;
}

// A door of a curved wall made a pocket door takes the first reveal option,
// which the Casing page writes into it on OK; in a straight wall, or with a
// reveal option already chosen, the door keeps what it had. The casing side
// stays the exterior one: the focus passing over the page's side buttons
// chooses none.
TEST_F(DoorDialog, APocketDoorInACurvedWallTakesTheFirstRevealOptionThroughTheCasingPage)
{
    constexpr uint32_t kInCurvedWall = 0x2000;
    constexpr uint32_t kRevealA = 0x4000;
    constexpr uint32_t kRevealB = 0x8000;
    struct Case {
        bool curved;
        uint32_t reveal;
        uint32_t after;
    };
    const Case cases[] = {{true, 0, kRevealA}, {false, 0, 0}, {true, kRevealB, kRevealB}};
    const std::vector<std::string>& names = door::getTypeNames();
    ASSERT_EQ(names.size(), 6u);
    const uint8_t keptSide = gCasingSide;
    gCasingSide = 1;
    double at = 40.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.curved) + " " + std::to_string(c.reveal));
        door* placed = addDoor(at, 32.0);
        at += 60.0;
        placed->setStateFlags(kInCurvedWall, c.curved);
        placed->setStateFlags(c.reveal, c.reveal != 0);
        const int answer = dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
            choose(shown, DoorGeneralPanel::kTypeItem, names[3]);
            showPage(shown, 1);
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(placed->getDoorKind(), door::kKindPocket);
        EXPECT_EQ(placed->getStateFlags() & (kRevealA | kRevealB), c.after);
        // Passing over the Casing page's side buttons chose no side.
        EXPECT_EQ(int(gCasingSide), 1);
    }
    gCasingSide = keptSide;
}

namespace {

// A library element holding a symbol of the library category `kind`.
std::shared_ptr<libObjectElement> librarySymbolOf(int32_t kind, const std::string& name)
{
    auto symbol = std::make_shared<baseSymbol>(nullptr);
    symbol->setSymbolKind(kind);
    symbol->setSymbolName(name);
    symbol->setDimension(0, 30.0);
    symbol->setDimension(2, 80.0);
    return std::make_shared<libObjectElement>(std::shared_ptr<lobject>(symbol), true);
}

std::string symbolNameOf(const door& each, int part)
{
    const baseSymbol* symbol = each.getSymbol(part);
    return symbol != nullptr ? symbol->getSymbolName() : std::string("(none)");
}

} // namespace

// Library... beside Door Style and beside the interior handle opens the
// library on doors and on hardware; what it gives reaches both doors on OK
// only, a style picked afterwards wins, and a library left without a choice
// or giving a symbol of another category changes nothing.
TEST_F(DoorDialog, TheLibraryButtonsGiveTheDoorsALibraryLeafAndHandleOnOkOnly)
{
    // Library categories: leaves come from "Doors", handles from "Hardware".
    constexpr int32_t kDoorsCategory = 7;
    constexpr int32_t kHardwareCategory = 14;
    struct Case {
        const char* name;
        bool offer;
        bool wrongKind;
        bool slabAfterwards;
        bool ok;
        // The doors hold a library leaf of their own already.
        bool ownLeaf = false;
    };
    for (const Case& row : {Case{"OK", true, false, false, true}, Case{"Cancel", true, false, false, false},
                            Case{"a slab picked afterwards", true, false, true, true},
                            Case{"nothing chosen", false, false, false, true},
                            Case{"symbols of another category", true, true, false, true},
                            Case{"OK over a leaf of their own", true, false, false, true, true},
                            Case{"Cancel over a leaf of their own", true, false, false, false, true}}) {
        SCOPED_TRACE(row.name);
        door* first = addDoor(60.0, 32.0);
        door* second = addDoor(180.0, 30.0);
        for (door* each : {first, second}) {
            each->setDoorStyle(row.ownLeaf ? 2 : 1);
            each->setHandleStyle(0, 1);
            if (row.ownLeaf) {
                auto* own = new baseSymbol(&document);
                own->setSymbolKind(kDoorsCategory);
                own->setSymbolName("Old Leaf");
                each->setSymbol(1, own, false);
            }
        }
        std::vector<int32_t> probeKinds;
        HookGuard<dlgPartLib::LibraryPick> pickHook(
            dlgPartLib::setLibraryPick, [&](coreWindow*, const baseSymbol& probe) -> std::shared_ptr<libObjectElement> {
                probeKinds.push_back(probe.getSymbolKind());
                if (!row.offer) {
                    return nullptr;
                }
                if (row.wrongKind) {
                    return librarySymbolOf(0, "Curtain");
                }
                return probe.getSymbolKind() == kDoorsCategory ? librarySymbolOf(kDoorsCategory, "Oak Six Panel")
                                                               : librarySymbolOf(kHardwareCategory, "Lever");
            });
        bool leafButtonEnabled = false;
        bool handleButtonEnabled = false;
        std::string styleShown;
        std::vector<std::pair<std::string, long>> styles;
        dialog_driving::openObjectDialog(view, *first, {first, second}, [&](attributesDlg& shown) {
            styles = dynamic_cast<doorDlg&>(shown).getGeneralPanel().styleEntries();
            wxWindow* leafButton = shown.getItemHandle(DoorGeneralPanel::kLibraryButton, 0);
            ASSERT_NE(leafButton, nullptr);
            leafButtonEnabled = leafButton->IsEnabled();
            clickOn(user, leafButton);
            settle(60);
            styleShown = dynamic_cast<wxChoice*>(shown.getItemHandle(DoorGeneralPanel::kStyleItem, 0))
                             ->GetStringSelection()
                             .utf8_string();
            if (row.slabAfterwards) {
                const auto slab = std::find_if(styles.begin(), styles.end(), [](const auto& e) { return e.second == 1; });
                ASSERT_NE(slab, styles.end());
                choose(shown, DoorGeneralPanel::kStyleItem, slab->first);
            }
            showPage(shown, 3);
            wxWindow* handleButton = shown.getItemHandle(DoorHardwarePanel::kFirstLibraryButton, 3);
            ASSERT_NE(handleButton, nullptr);
            handleButtonEnabled = handleButton->IsEnabled();
            clickOn(user, handleButton);
            settle(60);
            clickOn(user, shown.FindWindow(row.ok ? wxID_OK : wxID_CANCEL));
        });
        EXPECT_TRUE(leafButtonEnabled);
        EXPECT_TRUE(handleButtonEnabled);
        EXPECT_EQ(probeKinds, (std::vector<int32_t>{kDoorsCategory, kHardwareCategory}))
            << "the library is not opened on the part's own category";
        const auto library = std::find_if(styles.begin(), styles.end(), [](const auto& e) { return e.second == 2; });
        ASSERT_NE(library, styles.end());
        const auto slab = std::find_if(styles.begin(), styles.end(), [](const auto& e) { return e.second == 1; });
        ASSERT_NE(slab, styles.end());
        const bool takes = row.offer && !row.wrongKind;
        EXPECT_EQ(styleShown, takes || row.ownLeaf ? library->first : slab->first);
        const bool leafTaken = takes && row.ok && !row.slabAfterwards;
        const bool handleTaken = takes && row.ok;
        for (door* each : {first, second}) {
            EXPECT_EQ(each->getDoorStyle(), leafTaken || row.ownLeaf ? 2 : 1);
            EXPECT_EQ(symbolNameOf(*each, 1), leafTaken ? "Oak Six Panel" : row.ownLeaf ? "Old Leaf" : "(none)");
            EXPECT_EQ(each->getHandleStyle(0), handleTaken ? door::libraryStyleOfHardware(0) : 1);
            EXPECT_EQ(symbolNameOf(*each, 2), handleTaken ? "Lever" : "(none)");
        }
        if (leafTaken) {
            EXPECT_NE(first->getSymbol(1), second->getSymbol(1)) << "the two doors share one leaf symbol";
        }
        for (door* each : {first, second}) {
            wall->deleteOpening(each);
        }
    }
}

// The "library" entry of Door Style asks the library as Library... does;
// until a leaf is taken the list keeps showing what it showed, "No Change"
// included, and OK then leaves each door's own style.
TEST_F(DoorDialog, TheLibraryStyleEntryAsksTheLibraryAndKeepsTheShownStyleUntilALeafIsTaken)
{
    constexpr int32_t kDoorsCategory = 7;
    struct Case {
        const char* name;
        bool offer;
        int16_t secondStyle;
    };
    for (const Case& row : {Case{"a leaf taken", true, 1}, Case{"nothing taken", false, 1},
                            Case{"nothing taken over differing styles", false, 11}}) {
        SCOPED_TRACE(row.name);
        door* first = addDoor(60.0, 32.0);
        door* second = addDoor(180.0, 30.0);
        first->setDoorStyle(1);
        second->setDoorStyle(row.secondStyle);
        int asked = 0;
        HookGuard<dlgPartLib::LibraryPick> pickHook(
            dlgPartLib::setLibraryPick, [&](coreWindow*, const baseSymbol& probe) -> std::shared_ptr<libObjectElement> {
                ++asked;
                EXPECT_EQ(probe.getSymbolKind(), kDoorsCategory);
                return row.offer ? librarySymbolOf(kDoorsCategory, "Oak Six Panel") : nullptr;
            });
        std::string shownBefore;
        std::string shownAfter;
        std::string libraryName;
        dialog_driving::openObjectDialog(view, *first, {first, second}, [&](attributesDlg& shown) {
            auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(DoorGeneralPanel::kStyleItem, 0));
            ASSERT_NE(list, nullptr);
            shownBefore = list->GetStringSelection().utf8_string();
            for (const auto& [name, code] : dynamic_cast<doorDlg&>(shown).getGeneralPanel().styleEntries()) {
                if (code == 2) {
                    libraryName = name;
                }
            }
            ASSERT_FALSE(libraryName.empty());
            choose(shown, DoorGeneralPanel::kStyleItem, libraryName);
            shownAfter = list->GetStringSelection().utf8_string();
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(shownAfter, row.offer ? libraryName : shownBefore);
        EXPECT_EQ(first->getDoorStyle(), row.offer ? 2 : 1);
        EXPECT_EQ(second->getDoorStyle(), row.offer ? 2 : row.secondStyle);
        EXPECT_EQ(symbolNameOf(*second, 1), row.offer ? "Oak Six Panel" : "(none)");
        for (door* each : {first, second}) {
            wall->deleteOpening(each);
        }
    }
}

// The library's entry of a hardware list asks the library for the part;
// until one is taken the list keeps showing the style it showed.
TEST_F(DoorDialog, TheLibraryEntryOfAHardwareListAsksTheLibraryForThePart)
{
    constexpr int32_t kHardwareCategory = 14;
    // The hinges: their library style is 2.
    constexpr int kHinges = 4;
    for (const bool offer : {true, false}) {
        SCOPED_TRACE(offer ? "a hinge taken" : "nothing taken");
        door* placed = addDoor(120.0, 32.0);
        placed->setHandleStyle(kHinges, 1);
        int asked = 0;
        HookGuard<dlgPartLib::LibraryPick> pickHook(
            dlgPartLib::setLibraryPick, [&](coreWindow*, const baseSymbol& probe) -> std::shared_ptr<libObjectElement> {
                ++asked;
                EXPECT_EQ(probe.getSymbolKind(), kHardwareCategory);
                return offer ? librarySymbolOf(kHardwareCategory, "Brass Hinge") : nullptr;
            });
        const std::vector<std::string>& names = door::getHandleStyleNames(door::hardwareNameTable(kHinges));
        ASSERT_GE(names.size(), 3u);
        std::string shownBefore;
        std::string shownAfter;
        dialog_driving::openObjectDialog(view, *placed, {placed}, [&](attributesDlg& shown) {
            showPage(shown, 3);
            auto* list = dynamic_cast<wxChoice*>(shown.getItemHandle(DoorHardwarePanel::kFirstStyleItem + kHinges, 3));
            ASSERT_NE(list, nullptr);
            shownBefore = list->GetStringSelection().utf8_string();
            const int entry = list->FindString(wxString::FromUTF8(names[2]));
            ASSERT_NE(entry, wxNOT_FOUND);
            list->SetSelection(entry);
            wxCommandEvent picked(wxEVT_CHOICE, DoorHardwarePanel::kFirstStyleItem + kHinges);
            picked.SetEventObject(list);
            picked.SetInt(entry);
            list->ProcessWindowEvent(picked);
            settle(30);
            shownAfter = list->GetStringSelection().utf8_string();
            clickOn(user, shown.FindWindow(wxID_OK));
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(shownBefore, names[1]);
        EXPECT_EQ(shownAfter, offer ? names[2] : names[1]);
        EXPECT_EQ(placed->getHandleStyle(kHinges), offer ? 2 : 1);
        EXPECT_EQ(symbolNameOf(*placed, 2 + kHinges), offer ? "Brass Hinge" : "(none)");
        wall->deleteOpening(placed);
    }
}
