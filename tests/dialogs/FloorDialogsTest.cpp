// The two dialogs of a new floor on screen: the foundation settings (kind,
// wall thickness and height within their limits, a wall type's thickness,
// what OK and Cancel keep) and the choice between a derived and a blank plan
// for a new floor, with the roof option where the roof may move.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/foundationDlg.h"
#include "dialogs/newWorkingPlanDlg.h"
#include "document/Document.h"
#include "cad/picture.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "error/MessagingTestSupport.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "shell/TovelView.h"
#include "wall/foundation.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::runWhenShown;
using dialog_driving::typeInto;
using testing_support::HookGuard;
using namespace foundation_dialog;
using namespace new_floor_dialog;

class FoundationDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        document.setModified(false);
    }
    std::string text(modalDialog& dialog, int32_t id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id));
        return field != nullptr ? field->GetValue().utf8_string() : "(no field)";
    }
    wxTextCtrl* field(modalDialog& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id)); }

    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::OwnerFrame mOwner{wxPoint(40, 40)};
    dialog_driving::InchLengths mInches;
    MessageModeGuard mDialogMessages{kModeDialog};
    ScriptedAnswers mAnswers;
    Document document;
    TovelView view;
    wxUIActionSimulator user;
};

TEST_F(FoundationDialog, TheTitleFollowsTheModeAndTheFieldsShowTheSettings)
{
    for (const auto& [mode, title] : {std::pair{0, "Build Foundation"}, std::pair{1, "Foundation Defaults"}}) {
        SCOPED_TRACE(title);
        foundation settings;
        foundationDlg dialog(&view, mOwner.get(), settings, mode);
        std::string shownTitle;
        std::string thickness;
        std::string height;
        bool footings = false;
        bool enabled = false;
        runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
            shownTitle = shown.GetTitle().utf8_string();
            thickness = text(shown, kWallThicknessField);
            height = text(shown, kWallHeightField);
            footings = shown.isButtonChecked(kWallsWithFootingsButton) && !shown.isButtonChecked(kMonolithicSlabButton);
            enabled = shown.isItemEnabled(kWallThicknessField) && shown.isItemEnabled(kWallHeightField);
            shown.dismissDialog(0);
        });
        EXPECT_EQ(shownTitle, title);
        EXPECT_EQ(thickness, "8\"");
        EXPECT_EQ(height, "2'0\"");
        EXPECT_TRUE(footings);
        EXPECT_TRUE(enabled);
    }
}

// Each entry is read when the field is left: clamped to the field's limits,
// an empty field as 0, an entry that is no length keeps the value (and is
// reported); OK stores what the fields show.
TEST_F(FoundationDialog, LeftFieldsAreClampedToTheirLimitsAndOKStoresThem)
{
    foundation settings;
    plan* floor = document.getFloorPlan(0);
    floor->setDisplayOption(kDisplayOption, true);
    foundationDlg dialog(&view, mOwner.get(), settings, 0);
    struct Case {
        int32_t id;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{kWallThicknessField, "2", "4\""},   {kWallThicknessField, "121", "120\""},
                          {kWallThicknessField, "abc", "120\""}, {kWallThicknessField, "", "4\""},
                          {kWallHeightField, "1200", "83'4\""},  {kWallHeightField, "", "0'"}};
    std::vector<std::string> shownTexts;
    const int answer = runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
        for (const Case& c : cases) {
            if (*c.typed != 0) {
                typeInto(user, field(shown, c.id), c.typed);
            } else {
                // Typing nothing over the selection would leave it: the
                // user deletes it.
                clickOn(user, field(shown, c.id));
                field(shown, c.id)->SelectAll();
                user.Char(WXK_BACK);
                testing_support::pumpEventsUntil([&] { return field(shown, c.id)->IsEmpty(); }, 3000);
            }
            // Leaving the field for the other one reads it.
            clickOn(user, field(shown, c.id == kWallThicknessField ? kWallHeightField : kWallThicknessField));
            shownTexts.push_back(text(shown, c.id));
        }
        clickOn(user, shown.FindWindow(IDOK));
    });
    ASSERT_EQ(shownTexts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(shownTexts[i], cases[i].shown) << "typed \"" << cases[i].typed << "\"";
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(settings.getWallThickness(), 4 * 16);
    EXPECT_EQ(settings.getWallHeight(), 0);
    EXPECT_EQ(settings.getKind(), foundation::kWallsWithFootings);
    EXPECT_EQ(mAnswers.dialogs.size(), 1u) << "the entry that is no length is reported once";
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(floor->hasDisplayOption(kDisplayOption));
}

// In a metric document lengths are typed and kept in millimetres, and the
// limits are 10 to 300 cm for the thickness and up to 2500 cm for the
// height.
TEST_F(FoundationDialog, MetricEntriesAreClampedToTheMetricLimits)
{
    UnitSystemGuard metric(true);
    foundation settings;
    foundationDlg dialog(&view, mOwner.get(), settings, 1);
    std::vector<std::string> shownTexts;
    const int answer = runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
        shownTexts.push_back(text(shown, kWallThicknessField));
        typeInto(user, field(shown, kWallThicknessField), "5");
        clickOn(user, field(shown, kWallHeightField));
        shownTexts.push_back(text(shown, kWallThicknessField));
        typeInto(user, field(shown, kWallHeightField), "30000");
        clickOn(user, field(shown, kWallThicknessField));
        shownTexts.push_back(text(shown, kWallHeightField));
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"200 mm", "100 mm", "25000 mm"}));
    EXPECT_EQ(settings.getWallThickness(), 100);
    EXPECT_EQ(settings.getWallHeight(), 25000);
}

TEST_F(FoundationDialog, AMonolithicSlabDisablesTheFieldsAndOKClearsTheStemWallFlag)
{
    foundation settings;
    settings.setFlags(foundation::kNewObjectFlag | foundation::kStemWallSlab);
    foundationDlg dialog(&view, mOwner.get(), settings, 1);
    bool slabThickness = true;
    bool slabHeight = true;
    bool wallsHeight = false;
    const int answer = runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
        clickOn(user, shown.FindWindow(kMonolithicSlabButton));
        slabThickness = shown.isItemEnabled(kWallThicknessField) || shown.isItemEnabled(kWallThicknessLabel);
        slabHeight = shown.isItemEnabled(kWallHeightField) || shown.isItemEnabled(kWallHeightLabel);
        clickOn(user, shown.FindWindow(kWallsWithFootingsButton));
        wallsHeight = shown.isItemEnabled(kWallHeightField);
        clickOn(user, shown.FindWindow(kMonolithicSlabButton));
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(slabThickness);
    EXPECT_FALSE(slabHeight);
    EXPECT_TRUE(wallsHeight);
    EXPECT_EQ(settings.getKind(), foundation::kSlab);
    EXPECT_EQ(settings.getFlags(), foundation::kNewObjectFlag);
}

TEST_F(FoundationDialog, AWallTypeGivesTheThicknessWhichCannotBeTyped)
{
    for (const char* name : {"unused", "Block"}) {
        auto type = std::make_shared<WallType>(name);
        WallTypeLayer outside;
        type->addLayer(outside);
        WallTypeLayer inside;
        inside.wloOffset = 10.0;
        type->addLayer(inside);
        document.getGenInfo()->addWallType(type);
    }
    foundation settings;
    settings.setWallTypeIndex(1);
    foundationDlg dialog(&view, mOwner.get(), settings, 0);
    std::string thickness;
    bool thicknessEnabled = true;
    std::string typeShown;
    const int answer = runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
        thickness = text(shown, kWallThicknessField);
        thicknessEnabled = shown.isItemEnabled(kWallThicknessField);
        typeShown = shown.getSelectedListText(kWallTypeList);
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(typeShown, "Block");
    EXPECT_EQ(thickness, "10\"");
    EXPECT_FALSE(thicknessEnabled);
    EXPECT_EQ(settings.getWallThickness(), 10 * 16);
    EXPECT_EQ(settings.getWallTypeIndex(), 1);
}

TEST_F(FoundationDialog, CancelLeavesTheSettingsAndTheDocumentAlone)
{
    foundation settings;
    settings.setFlags(foundation::kNewObjectFlag | foundation::kStemWallSlab);
    foundationDlg dialog(&view, mOwner.get(), settings, 0);
    const int answer = runWhenShown<foundationDlg>(dialog, [&](foundationDlg& shown) {
        typeInto(user, field(shown, kWallThicknessField), "20");
        clickOn(user, field(shown, kWallHeightField));
        clickOn(user, shown.FindWindow(kMonolithicSlabButton));
        clickOn(user, shown.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(settings.getWallThickness(), 8 * 16);
    EXPECT_EQ(settings.getKind(), foundation::kWallsWithFootings);
    EXPECT_EQ(settings.getFlags(), foundation::kNewObjectFlag | foundation::kStemWallSlab);
    EXPECT_FALSE(document.isModified());
}

class NewFloorDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
    }
    plan* addFloor(int32_t n)
    {
        document.setFloorPlan(n, std::make_unique<plan>(&document));
        return document.getFloorPlan(n);
    }
    static void addRoof(plan& floor) { floor.getPicture().addObject(new Roof); }
    std::string label(modalDialog& dialog, int32_t id)
    {
        wxWindow* window = dialog.FindWindow(id);
        return window != nullptr ? window->GetLabel().utf8_string() : "(no item)";
    }

    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::OwnerFrame mOwner{wxPoint(40, 40)};
    Document document;
    TovelView view;
    wxUIActionSimulator user;
};

TEST_F(NewFloorDialog, TheChoicesNameTheNewFloorAndTheFloorItIsDerivedFrom)
{
    struct Case {
        std::vector<int32_t> floors;
        int32_t newFloor;
        bool insert;
        const char* title;
        const char* derive;
        const char* blank;
    };
    const Case cases[] = {
        {{1, 2}, 3, false, "New Floor", "Derive new 3rd Floor plan from the 2nd Floor plan",
         "Make new (blank) plan for the 3rd Floor"},
        {{0}, 1, false, "New Floor", "Derive new 1st Floor plan from the Foundation plan",
         "Make new (blank) plan for the 1st Floor"},
        {{1, 2}, 0, false, "New Floor", "Derive new Foundation plan from the 1st Floor plan",
         "Make new (blank) plan for the Foundation"},
        // Floor 2 has no plan: the search goes on down to the first floor.
        {{1, 3}, 4, true, "Insert Floor", "Derive new 4th Floor plan from the 3rd Floor plan",
         "Make new (blank) plan for the 4th Floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.derive);
        for (int32_t n = 0; n < document.getFloorCount(); ++n) {
            document.setFloorPlan(n, nullptr);
        }
        for (const int32_t n : c.floors) {
            addFloor(n);
        }
        newWorkingPlanDlg dialog(&view, mOwner.get(), c.newFloor, c.newFloor - 1, c.insert);
        std::string title;
        std::string derive;
        std::string blank;
        bool deriveChecked = false;
        runWhenShown<newWorkingPlanDlg>(dialog, [&](newWorkingPlanDlg& shown) {
            title = shown.GetTitle().utf8_string();
            derive = label(shown, kDeriveButton);
            blank = label(shown, kBlankButton);
            deriveChecked = shown.isButtonChecked(kDeriveButton);
            shown.dismissDialog(0);
        });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(derive, c.derive);
        EXPECT_EQ(blank, c.blank);
        EXPECT_TRUE(deriveChecked);
    }
}

TEST_F(NewFloorDialog, TheBlankPlanIsAnsweredAndCancelLeavesTheRoofOptionAlone)
{
    addFloor(1);
    addRoof(*addFloor(2));
    newWorkingPlanDlg dialog(&view, mOwner.get(), 3, 2, false);
    const int ok = runWhenShown<newWorkingPlanDlg>(dialog, [&](newWorkingPlanDlg& shown) {
        clickOn(user, shown.FindWindow(kBlankButton));
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(dialog.getResult(), kNewFloorBlank);

    bool moveRoof = true;
    bool boxChecked = false;
    {
        testing_support::WhenShown<newWorkingPlanDlg> drive([&](newWorkingPlanDlg& shown) {
            dialog_driving::settle(60);
            // The box starts unchecked: a cancel that wrote it back would
            // clear the caller's value.
            boxChecked = shown.isItemChecked(kMoveRoofBox);
            clickOn(user, shown.FindWindow(IDCANCEL));
        });
        EXPECT_EQ(askNewFloorKind(&view, 3, 2, moveRoof, false), 0);
    }
    EXPECT_FALSE(boxChecked);
    EXPECT_TRUE(moveRoof);
}

// The roof may move up only from a source floor that has a roof plane, for
// a floor above the reference floor, when roof lines do not shape rooms;
// the blank plan disables the option, the derived plan enables it again
// where it may move.
TEST_F(NewFloorDialog, TheRoofOptionIsOfferedOnlyWhereTheRoofMayMove)
{
    struct Case {
        const char* name;
        bool roofOnSource;
        int32_t newFloor;
        int32_t reference;
        uint32_t roofFlags;
        bool offered;
    };
    const Case cases[] = {{"a roof on the floor below", true, 3, 2, 0, true},
                          {"no roof plane", false, 3, 2, 0, false},
                          {"the foundation", true, 0, 1, 0, false},
                          {"roof lines shape the rooms", true, 3, 2, roofParms::kAutoRebuildRoofs, false}};
    addFloor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan* second = addFloor(2);
        if (c.roofOnSource) {
            addRoof(*second);
            addRoof(*document.getFloorPlan(1));
        }
        document.getRoofParms().setFlagWord(c.roofFlags);
        newWorkingPlanDlg dialog(&view, mOwner.get(), c.newFloor, c.reference, false);
        bool atFirst = !c.offered;
        bool afterBlank = true;
        bool afterDerive = !c.offered;
        const int answer = runWhenShown<newWorkingPlanDlg>(dialog, [&](newWorkingPlanDlg& shown) {
            atFirst = shown.isItemEnabled(kMoveRoofBox);
            clickOn(user, shown.FindWindow(kBlankButton));
            afterBlank = shown.isItemEnabled(kMoveRoofBox);
            clickOn(user, shown.FindWindow(kDeriveButton));
            afterDerive = shown.isItemEnabled(kMoveRoofBox);
            if (afterDerive) {
                clickOn(user, shown.FindWindow(kMoveRoofBox));
            }
            clickOn(user, shown.FindWindow(IDOK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(atFirst, c.offered);
        EXPECT_FALSE(afterBlank);
        EXPECT_EQ(afterDerive, c.offered);
        EXPECT_EQ(dialog.getResult(), kNewFloorFromBelow);
        EXPECT_EQ(dialog.getMoveRoof(), c.offered);
    }
}

} // namespace
