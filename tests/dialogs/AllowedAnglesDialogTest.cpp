// The allowed angles dialog on screen: the shares of the selection off and
// at the allowed angles and of the first group, the number of angles offered
// for the table (groups above a hundredth of the selection, at most six),
// the user's choice, and Cancel.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/allowedAngDlg.h"
#include "document/genPlanInfo.h"
#include "edit/CreateEditAreaBehavior.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "foundation/Angles.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// The texts are copied out while the dialog is up, because the checks run after ask() has returned
// and the dialog has closed.
struct AngleTexts {
    std::string off;
    std::string movedAway;
    std::string rotate;
    std::string add;
    bool leaveChecked = false;
};

class AllowedAnglesDialog : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // Opens the dialog over the groups; the action works on it while shown.
    int16_t ask(const std::vector<double>& weights, double allowed, int16_t& entries,
                const std::function<void(allowedAngDlg&)>& act)
    {
        // Each weight gets its own angle, 10 x (i + 1), so two weights stand for groups at 10 and
        // 20. The two lists must stay equally long; the shares and counts expected below follow
        // from the weights alone.
        std::vector<double> angles;
        for (size_t i = 0; i < weights.size(); ++i) {
            angles.push_back(10.0 * double(i + 1));
        }
        // The driver has to exist before the call below, which returns only once the dialog is
        // closed. For the same reason act must end by pressing OK or Cancel.
        testing_support::WhenShown<allowedAngDlg> drive([&](allowedAngDlg& shown) {
            settle(60);
            act(shown);
        });
        return askAllowedAnglesAction(nullptr, angles, weights, allowed, entries);
    }

    static AngleTexts read(allowedAngDlg& dialog)
    {
        AngleTexts shown;
        shown.off = dialog.getItemText(allowedAngDlg::kOffShareItem);
        shown.movedAway = dialog.getItemText(allowedAngDlg::kMovedAwayItem);
        shown.rotate = dialog.getItemText(allowedAngDlg::kRotateItem);
        shown.add = dialog.getItemText(allowedAngDlg::kAddEntriesItem);
        shown.leaveChecked = dialog.isButtonChecked(allowedAngDlg::kLeaveItem);
        return shown;
    }

    // The runner hook is left empty for the test, so that the real dialog comes up and the
    // simulated mouse has something to click.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    wxUIActionSimulator user;
};

} // namespace

TEST_F(AllowedAnglesDialog, TheSharesAndTheAnglesOfferedFollowTheGroupsAndOkWithoutAChoiceLeavesTheWalls)
{
    struct Case {
        std::vector<double> weights;
        double allowed;
        const char* off;
        const char* movedAway;
        const char* rotate;
        int16_t entries;
    };
    // Shares are taken of the weights plus the allowed part and rounded to the nearest percent.
    // First case: 6 + 3 + 1 = 10, so 9/10 is off, 1/10 would be moved away and the first group is
    // 6/10. Third case: the sum is 10.05, and 5 / 10.05 = 49.75 % shows as 50. Fourth case: 0.01
    // of 10.01 is about 0.1 %, so the third group is not counted although it holds 40 %.
    const std::vector<Case> cases = {
        {{6.0, 3.0}, 1.0, "90", "10", "60", 2},
        // Seven groups above a hundredth each: six at the most.
        {{1, 1, 1, 1, 1, 1, 1}, 3.0, "70", "30", "10", 6},
        // The second group is half a hundredth of the selection.
        {{5.0, 0.05}, 5.0, "50", "50", "50", 1},
        // Counting stops at the first small group.
        {{4.0, 0.01, 4.0}, 2.0, "80", "20", "40", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        AngleTexts shown;
        // No case expects -5, so a count that was not written shows up as a failure.
        int16_t entries = -5;
        const int16_t answer = ask(c.weights, c.allowed, entries, [&](allowedAngDlg& dialog) {
            shown = read(dialog);
            testing_support::clickControl(dialog, IDOK);
        });
        // No choice was clicked, so OK answers with the button that was checked from the start.
        EXPECT_EQ(answer, allowedAngDlg::kLeave);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(shown.off, std::string(c.off) + "% of selected walls not at allowed angles");
        EXPECT_EQ(shown.movedAway, "This will move " + std::string(c.movedAway) + "% of walls away from allowed angles");
        EXPECT_EQ(shown.rotate, "Rotate " + std::string(c.rotate) + "% of walls in selected area to an allowed angle");
        EXPECT_EQ(shown.add, "Add " + std::to_string(c.entries) + " entries to the allowed angle table");
        EXPECT_TRUE(shown.leaveChecked);
    }
}

TEST_F(AllowedAnglesDialog, TheChosenActionIsAnsweredAndCancelAnswersNoneAndLeavesTheCountAlone)
{
    for (const int32_t item : {allowedAngDlg::kRotateItem, allowedAngDlg::kAddEntriesItem}) {
        SCOPED_TRACE(item);
        int16_t entries = -5;
        const int16_t answer = ask({6.0, 3.0}, 1.0, entries, [&](allowedAngDlg& dialog) {
            clickOn(user, dialog.getItemHandle(item));
            testing_support::clickControl(dialog, IDOK);
        });
        // The answer is the offset of the chosen button from the first one, so rotating answers 0.
        // The button ids and the answers have to keep the same order.
        EXPECT_EQ(answer, item - allowedAngDlg::kRotateItem);
        EXPECT_EQ(entries, 2);
    }
    int16_t entries = -5;
    // A choice is clicked before Cancel, to show that it is dropped: the answer is -1 rather than
    // 0, and the count keeps the -5 it came in with.
    const int16_t answer = ask({6.0, 3.0}, 1.0, entries, [&](allowedAngDlg& dialog) {
        clickOn(user, dialog.getItemHandle(allowedAngDlg::kRotateItem));
        testing_support::clickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(entries, -5);
}

// --- The command of an edit area ------------------------------------------------------------

namespace {

// A floor with a wall at 31 degrees from the origin, and an edit of an
// area over it with the behaviours a selected area offers.
struct OffAngleArea : rooms_test::WallPlan {
    TovelView view;
    edit* controller = nullptr;
    EditAreaPolyline* area = nullptr;
    OffAngleArea()
    {
        // The angle tables are set by free functions and not through the document, so they are
        // prepared before the wall is made and the commands are worked out.
        initStandardAngles();
        configureAngleCodes(false);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
        const double r = 31.0 * std::numbers::pi / 180.0;
        // The wall is 100 long and ends near (85.7, 51.5), so it lies wholly inside the square
        // from -50 to 150 that is selected below.
        wall({0, 0}, {100 * std::cos(r), 100 * std::sin(r)});
        controller = new edit(view);
        auto made = std::make_unique<EditAreaPolyline>();
        made->setFromPoints({{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}, false, true);
        made->initForPlan(floor, nullptr);
        made->setSourceFloor(1);
        // The plain pointer is taken before release() hands the area to the controller. It is
        // there for looking at the area and must not be deleted or used after the controller is
        // destroyed.
        area = made.get();
        controller->setObject(made.release());
        addSelectionBehaviors(*controller);
        // The list of commands has to be built again after the behaviours are added, since the
        // tests look in it for the command that one of them brings.
        controller->rebuildCommandIds();
    }
    ~OffAngleArea()
    {
        // This body runs before the view and the base's document are destroyed, so the controller
        // goes while the view it was built on still exists. The angle codes are then configured as
        // at the start, so that an angle added by one block does not carry over to the next.
        edit::destroy(controller);
        configureAngleCodes(false);
    }
    double wallDegrees() const
    {
        // The wall made in the constructor is the only one this fixture adds, so it is found at
        // index 0. atan2 gives radians from -pi to pi, turned into degrees here.
        const Vector2 d = floor->getWalls().getAt(0)->getDirection();
        return std::atan2(d.dy, d.dx) * 180.0 / std::numbers::pi;
    }
};

} // namespace

TEST_F(AllowedAnglesDialog, TheAreaCommandTurnsTheWallsOntoTheStepOrAddsTheirAngleToThePlan)
{
    {
        OffAngleArea world;
        const std::vector<int32_t>& offered = world.controller->getCommandIds();
        ASSERT_NE(std::find(offered.begin(), offered.end(), EditAreaAllowedAnglesCommand::kCommandId), offered.end())
            << "a wall at 31 degrees offers the command";
        testing_support::WhenShown<allowedAngDlg> drive([&](allowedAngDlg& dialog) {
            settle(60);
            clickOn(user, dialog.getItemHandle(allowedAngDlg::kRotateItem));
            testing_support::clickControl(dialog, IDOK);
        });
        // The command opens the dialog itself, which is why the driver is set up first. The
        // nearest step to 31 degrees is 30, so the wall turns by one degree, and the turn must be
        // finished when the command returns, with no transform left pending on the area.
        world.controller->doCommand(EditAreaAllowedAnglesCommand::kCommandId);
        EXPECT_NEAR(world.wallDegrees(), 30.0, 1e-6) << "the wall turned with the area";
        EXPECT_FALSE(world.area->isTransformPending());
    }
    {
        // A new world is needed, because the wall of the first one has already been turned to 30
        // degrees.
        OffAngleArea world;
        testing_support::WhenShown<allowedAngDlg> drive([&](allowedAngDlg& dialog) {
            settle(60);
            clickOn(user, dialog.getItemHandle(allowedAngDlg::kAddEntriesItem));
            testing_support::clickControl(dialog, IDOK);
        });
        world.controller->doCommand(EditAreaAllowedAnglesCommand::kCommandId);
        EXPECT_NEAR(world.wallDegrees(), 31.0, 1e-6) << "adding angles leaves the walls";
        // The plan keeps the added angle in radians, 31 degrees being about 0.541, in the first
        // extra place.
        EXPECT_NEAR(world.document.getGenInfo()->getExtraAngles()[0], 31.0 * std::numbers::pi / 180.0, 1e-9);
    }
    {
        // Walls on the allowed angles: the command is not offered.
        rooms_test::WallPlan plain;
        TovelView view;
        view.setDocument(&plain.document);
        view.setBasePlanPtr(plain.floor);
        view.setViewType(1);
        // This wall runs along the x axis, at 0 degrees, so there is nothing for the command to
        // turn or add.
        plain.wall({0, 0}, {100, 0});
        edit* controller = new edit(view);
        auto made = std::make_unique<EditAreaPolyline>();
        made->setFromPoints({{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}, false, true);
        made->initForPlan(plain.floor, nullptr);
        controller->setObject(made.release());
        addSelectionBehaviors(*controller);
        controller->rebuildCommandIds();
        const std::vector<int32_t>& offered = controller->getCommandIds();
        EXPECT_EQ(std::find(offered.begin(), offered.end(), EditAreaAllowedAnglesCommand::kCommandId), offered.end());
        // The controller is a plain pointer here and no fixture destroys it, so it must be
        // destroyed by hand before the view and the plan go out of scope at the end of the block.
        edit::destroy(controller);
    }
}
