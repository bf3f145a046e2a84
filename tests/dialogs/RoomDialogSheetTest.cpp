// The room dialog's General and Structure pages, driven under Xvfb as the
// user meets them: the pages a room's type offers, the type rules on the
// ceiling and roof, the ceiling warning over a floor platform, the roof and
// ceiling boxes, the ceiling and lowered-ceiling heights, the slab of a
// foundation room, and what OK stores and Cancel puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/RoomDialog.h"
#include "dialogs/RoomSection.h"
#include "host/DrawDevice.h"
#include "error/MessageRecord.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "platform/DeckFraming.h"
#include "platform/PlatformShapes.h"
#include "platform/frameBox.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int kGeneralPage = 0;

// The type picked in the General page's list, as the list tells it.
void chooseRoomTypeOnGeneral(attributesDlg& dialog, int32_t type)
{
    auto* list = dynamic_cast<wxChoice*>(dialog.getItemHandle(RoomGeneralPanel::kTypeItem, kGeneralPage));
    ASSERT_NE(list, nullptr);
    const auto& codes = roomDialogTypeCodes();
    const auto at = std::find(codes.begin(), codes.end(), type);
    ASSERT_NE(at, codes.end());
    list->SetSelection(int(at - codes.begin()));
    wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(list->GetSelection());
    list->ProcessWindowEvent(chosen);
    dialog_driving::settle(30);
}
constexpr int kStructurePage = 1;
constexpr uint32_t kNoCeiling = 0x2;
constexpr uint32_t kNoRoof = 0x4;
constexpr uint32_t kSlabOmitted = 0x40;

class RoomDialogSheet : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // A room of the type on floor 1 of a two-floor document, its label in
    // the middle of a 200 by 200 square.
    room& makeRoom(int32_t type)
    {
        mRoom = std::make_unique<room>();
        mRoom->setRoomType(static_cast<int16_t>(type));
        mRoom->setLabelPoint(Location2(100, 100));
        mRoom->joinPlan(&mFloors.floor(1));
        return *mRoom;
    }
    std::vector<lobject*> objects() { return {mRoom.get()}; }
    // A room of floor 0 along a foundation wall, its ceiling at the height.
    room& makeFoundationRoom(Wall& wall, uint32_t flags, int32_t ceiling)
    {
        mRoom = std::make_unique<room>();
        mRoom->setRoomType(16);
        mRoom->setLabelPoint(Location2(100, 100));
        mRoom->joinPlan(&mFloors.floor(0));
        mRoom->getRoomPar()->setFlags(flags);
        if (ceiling != 0) {
            mRoom->getRoomPar()->setCeilingHeight(ceiling);
        }
        wall.setFoundationWall(true);
        std::vector<std::unique_ptr<RoomWallSide>> sides;
        sides.push_back(std::make_unique<RoomWallSide>());
        sides.back()->wall = &wall;
        mRoom->setWallSides(std::move(sides));
        return *mRoom;
    }
    void showPage(attributesDlg& dialog, int page)
    {
        dialog.getSheetBook()->SetSelection(size_t(page));
        settle(60);
    }
    void chooseType(attributesDlg& dialog, int32_t type) { chooseRoomTypeOnGeneral(dialog, type); }
    bool checked(attributesDlg& dialog, int32_t id, int page) { return dialog.isItemChecked(id, page); }
    wxTextCtrl* field(attributesDlg& dialog, int32_t id)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, kGeneralPage));
    }
    void pressOK(attributesDlg& dialog) { clickOn(user, dialog.FindWindow(wxID_OK)); }

    FacedFloors mFloors{{0, 1, 2}};
    std::unique_ptr<room> mRoom;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

// The sheet's caption and pages by the room's type: a room of type 0 keeps
// only the shared pages; others have General, Structure and Deck in front.
TEST_F(RoomDialogSheet, TheRoomsTypeDecidesItsOwnPages)
{
    struct Case {
        int32_t type;
        std::vector<std::string> tabs;
    };
    const std::vector<Case> cases = {
        {0, {"Fill Style", "Materials"}},
        {11, {"General", "Structure", "Deck", "Fill Style", "Materials"}},
        {255, {"General", "Structure", "Deck", "Fill Style", "Materials"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        room& r = makeRoom(c.type);
        RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
        std::vector<std::string> tabs;
        std::string caption;
        dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
            caption = d.GetTitle().utf8_string();
            for (size_t i = 0; i < d.getSheetBook()->GetPageCount(); ++i) {
                tabs.push_back(d.getSheetBook()->GetPageText(i).utf8_string());
            }
            d.dismissDialog(0);
        });
        EXPECT_EQ(caption, "Room Specification");
        EXPECT_EQ(tabs, c.tabs);
    }
}

// The type list sets the ceiling and roof boxes at once; OK keeps the new
// type and its flags, Cancel puts the room back.
TEST_F(RoomDialogSheet, TheChosenTypeSetsTheCeilingAndRoofAndCancelPutsTheRoomBack)
{
    struct Case {
        int32_t type;
        bool ceiling;
        bool roof;
        bool deckEditable;
        uint32_t flags;
    };
    const std::vector<Case> cases = {
        {RoomType::kDeck, false, false, true, kNoRoof},
        {RoomType::kAttic, false, true, false, kNoCeiling},
        {11, true, true, false, 0},
        {2, false, false, false, kNoRoof},
    };
    for (const bool ok : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + (ok ? " OK" : " Cancel"));
            room& r = makeRoom(16);
            RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
            bool ceiling = true, roof = true, deck = false;
            const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
                chooseType(d, c.type);
                showPage(d, kStructurePage);
                ceiling = checked(d, RoomStructurePanel::kCeilingOverItem, kStructurePage);
                roof = checked(d, RoomStructurePanel::kRoofOverItem, kStructurePage);
                showPage(d, 2);
                deck = d.isItemEnabled(301, 2);
                if (ok) {
                    pressOK(d);
                } else {
                    d.dismissDialog(0);
                }
            });
            EXPECT_EQ(ceiling, c.ceiling);
            EXPECT_EQ(roof, c.roof);
            EXPECT_EQ(deck, c.deckEditable);
            if (ok) {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(r.getRoomType(), c.type);
                EXPECT_EQ(r.getRoomPar()->getFlags() & (kNoCeiling | kNoRoof), c.flags);
            } else {
                EXPECT_EQ(r.getRoomType(), 16);
                EXPECT_EQ(r.getRoomPar()->getFlags() & (kNoCeiling | kNoRoof), 0u);
            }
        }
    }
}

// Clearing the ceiling over a floor platform is refused once with a warning;
// the second clear goes through. Clearing the roof clears the ceiling and the
// soffit surface and disables the latter.
TEST_F(RoomDialogSheet, TheCeilingAndRoofBoxesFollowTheirRules)
{
    // The floor platform of the floor above, over the room.
    mFloors.add(2, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
    room& r = makeRoom(16);
    testing_support::ReportWatch reports;
    RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
    EXPECT_EQ(dialog.platformKindAtRoom(), 1);
    std::vector<bool> ceiling;
    int warningsAfterFirst = -1;
    bool roofAfter = true, ceilingAfterRoof = true, soffitAfter = true, soffitEnabled = true;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        showPage(d, kStructurePage);
        wxWindow* box = d.getItemHandle(RoomStructurePanel::kCeilingOverItem, kStructurePage);
        clickOn(user, box);
        ceiling.push_back(checked(d, RoomStructurePanel::kCeilingOverItem, kStructurePage));
        warningsAfterFirst = reports.countCode(RoomDialog::kCeilingNeededMessage);
        clickOn(user, box);
        ceiling.push_back(checked(d, RoomStructurePanel::kCeilingOverItem, kStructurePage));
        clickOn(user, box);
        ceiling.push_back(checked(d, RoomStructurePanel::kCeilingOverItem, kStructurePage));
        clickOn(user, d.getItemHandle(RoomStructurePanel::kSoffitItem, kStructurePage));
        clickOn(user, d.getItemHandle(RoomStructurePanel::kRoofOverItem, kStructurePage));
        roofAfter = checked(d, RoomStructurePanel::kRoofOverItem, kStructurePage);
        ceilingAfterRoof = checked(d, RoomStructurePanel::kCeilingOverItem, kStructurePage);
        soffitAfter = checked(d, RoomStructurePanel::kSoffitItem, kStructurePage);
        soffitEnabled = d.isItemEnabled(RoomStructurePanel::kSoffitItem, kStructurePage);
        pressOK(d);
    });
    // Refused (back on), cleared, set again (the ceiling's warning is not
    // given twice).
    EXPECT_EQ(ceiling, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(warningsAfterFirst, 1);
    EXPECT_EQ(reports.countCode(RoomDialog::kCeilingNeededMessage), 1);
    EXPECT_FALSE(roofAfter);
    EXPECT_FALSE(ceilingAfterRoof);
    EXPECT_FALSE(soffitAfter);
    EXPECT_FALSE(soffitEnabled);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.getRoomPar()->getFlags() & (kNoRoof | 0x800), kNoRoof);
}

// The ceiling height B and the lowered ceiling C under it: raising B moves a
// default C along, lowering B below C pulls C down and makes it default again.
TEST_F(RoomDialogSheet, TheLoweredCeilingFollowsTheCeiling)
{
    room& r = makeRoom(16);
    RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
    using H = RoomDialog::Height;
    const int32_t b = dialog.getHeight(H::kB);
    ASSERT_TRUE(dialog.isHeightDefault(H::kC));
    ASSERT_EQ(dialog.getHeight(H::kC), b);
    dialog.enterHeight(H::kB, b + 160);
    EXPECT_EQ(dialog.getHeight(H::kC), b + 160);
    EXPECT_FALSE(dialog.isHeightDefault(H::kB));
    // A lowered ceiling of its own, 2 ft under the ceiling.
    dialog.enterHeight(H::kC, b + 160 - 384);
    EXPECT_FALSE(dialog.isHeightDefault(H::kC));
    dialog.enterHeight(H::kB, b + 320);
    EXPECT_EQ(dialog.getHeight(H::kC), b + 160 - 384) << "a lowered ceiling of its own stays";
    dialog.enterHeight(H::kB, b - 480);
    EXPECT_EQ(dialog.getHeight(H::kC), b - 480);
    EXPECT_TRUE(dialog.isHeightDefault(H::kC));
    // Typed on the page and taken with OK: the room's ceiling height above
    // its floor.
    std::string shown;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        shown = d.getItemText(RoomDialog::heightItem(H::kB), kGeneralPage);
        dialog_driving::typeInto(user, field(d, RoomDialog::heightItem(H::kB)), "96");
        clickOn(user, field(d, RoomGeneralPanel::kNameItem));
        settle(30);
        pressOK(d);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.getRoomPar()->getCeilingHeight(), 96 * 16);
}

// A foundation room lower than six feet keeps no slab: H is disabled and the
// room is stored with its slab omitted; at six feet H is enabled.
TEST_F(RoomDialogSheet, AFoundationRoomUnderSixFeetOmitsItsSlab)
{
    for (const int32_t inches : {71, 72}) {
        SCOPED_TRACE(inches);
        Wall wall;
        makeFoundationRoom(wall, 0, inches * 16);
        RoomDialog dialog(*mRoom, objects(), nullptr, nullptr, Location2(100, 100));
        EXPECT_TRUE(dialog.isFoundationRoom());
        bool slabEnabled = false;
        const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
            slabEnabled = d.isItemEnabled(RoomDialog::heightItem(RoomDialog::kH), kGeneralPage);
            pressOK(d);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(slabEnabled, inches >= 72);
        EXPECT_EQ((mRoom->getRoomPar()->getFlags() & kSlabOmitted) != 0, inches < 72);
        std::vector<std::unique_ptr<RoomWallSide>> none;
        mRoom->setWallSides(std::move(none));
        mRoom.reset();
    }
}

// The name: "Use Room Type" shows the type's name in a disabled field; with
// the box cleared a typed name is the room's, and its label text.
TEST_F(RoomDialogSheet, ATypedNameBecomesTheRoomsNameOnceUseRoomTypeIsCleared)
{
    room& r = makeRoom(255);
    RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
    std::string nameShown;
    bool nameEnabled = true;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        chooseType(d, 11);
        nameShown = d.getItemText(RoomGeneralPanel::kNameItem, kGeneralPage);
        nameEnabled = d.isItemEnabled(RoomGeneralPanel::kNameItem, kGeneralPage);
        clickOn(user, d.getItemHandle(RoomGeneralPanel::kUseTypeItem, kGeneralPage));
        dialog_driving::typeInto(user, field(d, RoomGeneralPanel::kNameItem), "Galley");
        pressOK(d);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(nameShown, "Kitchen");
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(r.getRoomType(), 11);
    EXPECT_FALSE(r.usesDefaultName());
    EXPECT_EQ(r.getName(), "Galley");
    EXPECT_EQ(r.getLabelText(), "Galley");
}

// The section drawing on an off-screen bitmap: a room with a room above is
// drawn otherwise than one without, and the drawing follows the ceiling
// height B as the dialog's rules change it.
TEST_F(RoomDialogSheet, TheSectionShowsTheRoomAboveAndFollowsTheCeilingHeight)
{
    const auto draw = [](const RoomSectionValues& values) {
        auto bitmap = std::make_shared<host::Bitmap>(150, 180);
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x00FFFFFFu);
        host::Device device(bitmap);
        drawRoomSection(device, 150, 180, values);
        return bitmap->pixels;
    };
    const auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            n += a[i] != b[i] ? 1 : 0;
        }
        return n;
    };
    room& r = makeRoom(16);
    RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
    RoomSectionValues alone = dialog.sectionValues();
    ASSERT_FALSE(alone.roomAbove);
    const std::vector<uint32_t> plain = draw(alone);
    int ink = 0;
    int blue = 0;
    for (const uint32_t pixel : plain) {
        ink += (pixel & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        blue += (pixel & 0xFFFFFF) == 0x0000FF ? 1 : 0;
    }
    EXPECT_GT(ink, 300);
    EXPECT_GT(blue, 40) << "no dimension lines";

    RoomSectionValues covered = alone;
    covered.roomAbove = true;
    EXPECT_GT(differing(plain, draw(covered)), 100);

    dialog.enterHeight(RoomDialog::kB, alone.b + 48 * 16);
    EXPECT_EQ(dialog.sectionValues().b, alone.b + 48 * 16);
    EXPECT_GT(differing(plain, draw(dialog.sectionValues())), 100);
}

// A foundation room whose floor reaches the room above measures its heights
// from the stem wall top, and says so.
TEST_F(RoomDialogSheet, AFoundationRoomSupplyingTheFloorAboveMeasuresFromTheStemWallTop)
{
    struct Case {
        uint32_t flags;
        std::string ceilingLabel;
        std::string aboveLabel;
        bool stemNote;
    };
    const std::vector<Case> cases = {
        {0, "Ceiling height (B)", "Floor above height (E)", false},
        {0x20, "Floor to SWT (B)", "SWT height (E)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Wall wall;
        makeFoundationRoom(wall, c.flags, 0);
        RoomDialog dialog(*mRoom, objects(), nullptr, nullptr, Location2(100, 100));
        std::string ceiling, above;
        bool note = !c.stemNote;
        dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
            ceiling = d.getItemText(152, kGeneralPage);
            above = d.getItemText(160, kGeneralPage);
            note = d.isItemEnabled(RoomGeneralPanel::kStemLabel, kGeneralPage);
            d.dismissDialog(0);
        });
        EXPECT_EQ(ceiling, c.ceilingLabel);
        EXPECT_EQ(above, c.aboveLabel);
        EXPECT_EQ(note, c.stemNote);
        mRoom->setWallSides({});
        mRoom.reset();
    }
}

// An unspecified room named by its type loses its label on OK; named by a
// name of its own it keeps it.
TEST_F(RoomDialogSheet, AnUnspecifiedRoomNamedByItsTypeShowsNoLabel)
{
    for (const bool useType : {true, false}) {
        SCOPED_TRACE(useType);
        room& r = makeRoom(255);
        // A label made while the room had a name of its own.
        Wall wall;
        std::vector<std::unique_ptr<RoomWallSide>> sides;
        sides.push_back(std::make_unique<RoomWallSide>());
        sides.back()->wall = &wall;
        r.setWallSides(std::move(sides));
        r.setUsesDefaultName(false);
        r.setName("Den");
        ASSERT_GE(r.getLabelId(), 0) << "the room has no label to begin with";
        r.setUsesDefaultName(useType);
        RoomDialog dialog(r, objects(), nullptr, nullptr, Location2(100, 100));
        const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) { pressOK(d); });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(r.getLabelId() >= 0, !useType);
        r.setWallSides({});
        mRoom.reset();
    }
}

namespace {

// A bedroom on floor 1 under a bedroom of the same outline on floor 2.
struct RoomDialogFloors : rooms_test::TwoFloors {
    room* bedroomAbove()
    {
        drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        room* above = roomAbove({60, 48});
        if (above != nullptr) {
            lower->setRoomType(16);
            above->setRoomType(16);
        }
        return above;
    }
    // Shows the dialog and takes it with OK: its result.
    int showAndPressOK(RoomDialog& dialog)
    {
        HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
        wxUIActionSimulator user;
        return dialog_driving::runWhenShown<RoomDialog>(dialog,
                                                        [&](RoomDialog& d) { clickOn(user, d.FindWindow(wxID_OK)); });
    }
};

} // namespace

// A room under a room of the floor above: the dialog opens with the ceiling
// meeting the floor above. When the floor above rises while the dialog is
// open, OK fits the ceiling up to it and says so, the old height before the
// new one.
TEST_F(RoomDialogFloors, ACeilingRaisedToTheFloorAboveAfterOkIsReportedOldHeightFirst)
{
    testing_support::ensureGui();
    HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
    dialog_driving::InchLengths inches;
    wxUIActionSimulator user;
    room* above = bedroomAbove();
    ASSERT_NE(above, nullptr);
    RoomDialog dialog(*lower, {lower}, nullptr, nullptr, Location2(60, 48));
    ASSERT_EQ(dialog.getRoomAbove(), above);
    const int32_t before = lower->getCeilingHeight(0);
    testing_support::ReportWatch reports;
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        upperPlan->getRoomParam()->setFloorElevation(upperBase() + 16 * gStepsPerInch);
        clickOn(user, d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, 1);
    const int32_t after = lower->getCeilingHeight(0);
    EXPECT_EQ(after, before + 16 * gStepsPerInch);
    ASSERT_EQ(reports.countCode(RoomDialog::kCeilingRaisedMessage), 1);
    for (const MessageRecord& record : reports.added()) {
        if (record.code == RoomDialog::kCeilingRaisedMessage) {
            const size_t old = record.text.find(formatLength(before));
            const size_t raised = record.text.find(formatLength(after));
            EXPECT_NE(old, std::string::npos) << record.text;
            EXPECT_NE(raised, std::string::npos) << record.text;
            EXPECT_LT(old, raised) << record.text;
        }
    }
}

// The floor above height E moves the ceiling B with it; OK stores the new
// floor height on the room above and the new ceiling on the room.
TEST_F(RoomDialogFloors, RaisingTheFloorAboveRaisesTheCeilingWithIt)
{
    testing_support::ensureGui();
    room* above = bedroomAbove();
    ASSERT_NE(above, nullptr);
    RoomDialog dialog(*lower, {lower}, nullptr, nullptr, Location2(60, 48));
    using H = RoomDialog::Height;
    EXPECT_EQ(dialog.getHeight(H::kE), upperBase());
    EXPECT_TRUE(dialog.isHeightDefault(H::kE));
    const int32_t b = dialog.getHeight(H::kB);
    const int32_t ceilingBefore = lower->getCeilingHeight(1);
    dialog.enterHeight(H::kE, upperBase() + 160);
    EXPECT_EQ(dialog.getHeight(H::kB), b + 160);
    EXPECT_FALSE(dialog.isHeightDefault(H::kE));
    EXPECT_FALSE(dialog.isHeightDefault(H::kB));
    // E back at its default: B follows and both are default again.
    dialog.setHeightDefault(H::kE, true);
    EXPECT_EQ(dialog.getHeight(H::kB), b);
    EXPECT_TRUE(dialog.isHeightDefault(H::kE));
    dialog.enterHeight(H::kE, upperBase() + 160);
    EXPECT_EQ(showAndPressOK(dialog), 1);
    EXPECT_EQ(above->getRoomPar()->getFloorHeight(), 160);
    EXPECT_EQ(lower->getCeilingHeight(1), ceilingBefore + 160);
}

// From the room above: the ceiling below F reaches the underside of its
// floor; raising F lifts the floor A and shortens the room B, and OK stores
// the new ceiling below and the new floor.
TEST_F(RoomDialogFloors, RaisingTheCeilingBelowLiftsTheFloorOfTheRoomAbove)
{
    testing_support::ensureGui();
    room* above = bedroomAbove();
    ASSERT_NE(above, nullptr);
    RoomDialog dialog(*above, {above}, nullptr, nullptr, Location2(60, 48));
    ASSERT_EQ(dialog.getRoomBelow(), lower);
    using H = RoomDialog::Height;
    const int32_t a = dialog.getHeight(H::kA);
    const int32_t b = dialog.getHeight(H::kB);
    const int32_t g = dialog.getHeight(H::kG);
    EXPECT_EQ(a, upperBase());
    EXPECT_EQ(dialog.getHeight(H::kF), a - g - lowerBase());
    dialog.enterHeight(H::kF, dialog.getHeight(H::kF) + 160);
    EXPECT_EQ(dialog.getHeight(H::kA), a + 160);
    EXPECT_EQ(dialog.getHeight(H::kB), b - 160);
    EXPECT_FALSE(dialog.isHeightDefault(H::kA));
    EXPECT_EQ(showAndPressOK(dialog), 1);
    EXPECT_EQ(above->getRoomPar()->getFloorHeight(), 160);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), a - g - lowerBase() + 160);
}

namespace {

// A deck joist of the floor below, under the deck at its floor's height.
frameBox* deckJoistBelow(plan& where, double height)
{
    auto* member = new frameBox();
    member->place(pvector(Location2(20, 40), Location2(80, 40)), 1.5, where.getPicture());
    member->setEndHeights(height, height);
    member->setKind(frameBox::Kind::isFloor, true);
    member->setKind(frameBox::Kind::isDeck, true);
    return member;
}

bool floorHolds(plan& where, const lobject* object)
{
    const SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (list.getAt(i) == object) {
            return true;
        }
    }
    return false;
}

} // namespace

// A framed deck over the room below taken off the decks: Cancel keeps the
// deck and the joists under it (they could not be brought back); OK removes
// the joists.
TEST_F(RoomDialogFloors, LeavingDeckRemovesTheFramingUnderItOnOkAndCancelKeepsIt)
{
    testing_support::ensureGui();
    HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
    wxUIActionSimulator user;
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* deck = roomAbove({60, 48});
    ASSERT_NE(deck, nullptr);
    deck->setRoomType(RoomType::kDeck);
    const double e = deck->getFloorElevation();
    platForm* platform = upperPlan->getPlatforms().getAt(
        upperPlan->addPlatform(facedPlatform(box(0, 0, 120, 96), platForm::kFloor, e).release(), -1));
    ASSERT_NE(platform, nullptr);
    markDecksOnPlatform(*upperPlan, *platform, true);
    ASSERT_TRUE(deck->isDeckFramed());
    frameBox* joist = deckJoistBelow(*lowerPlan, e - 1.5);
    auto chooseKitchen = [](RoomDialog& d) { chooseRoomTypeOnGeneral(d, 11); };
    {
        RoomDialog dialog(*deck, {deck}, nullptr, nullptr, deck->getLabelPoint());
        bool framedWhileOpen = false;
        const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
            chooseKitchen(d);
            framedWhileOpen = floorHolds(*lowerPlan, joist);
            clickOn(user, d.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(framedWhileOpen);
        EXPECT_EQ(deck->getRoomType(), RoomType::kDeck);
        EXPECT_TRUE(floorHolds(*lowerPlan, joist)) << "Cancel lost the deck's framing";
        EXPECT_TRUE(deck->isDeckFramed());
    }
    RoomDialog dialog(*deck, {deck}, nullptr, nullptr, deck->getLabelPoint());
    const int result = dialog_driving::runWhenShown<RoomDialog>(dialog, [&](RoomDialog& d) {
        chooseKitchen(d);
        clickOn(user, d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(deck->getRoomType(), 11);
    EXPECT_FALSE(floorHolds(*lowerPlan, joist)) << "the kitchen still stands on deck joists";
    EXPECT_FALSE(deck->isDeckFramed());
}
