// The material painter's scope and blend commands of the edit toolbar: each
// stores its setting program-wide and shows it as the check marks of the
// frame's painter menu items, and neither changes the document.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "FrameTestSupport.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "document/Document.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "edit/PainterSettings.h"
#include "edit/edit.h"
#include "shell/TovelView.h"

namespace {

// In the order in which the behaviors offer them, which the test compares as well.
constexpr int32_t kScopes[] = {321, 23441, 23442, 23443, 23444};

// Puts the painter's settings back when the test ends.
struct PainterSettingsGuard {
    // Both settings are read when the guard is made, so it has to come before any command runs.
    int32_t scope = getCurrentScopeCommand();
    bool blending = isBlendingColors();
    ~PainterSettingsGuard()
    {
        setCurrentScopeCommand(scope);
        // Blending can only be toggled, not set; without this comparison an unchanged setting
        // would be flipped.
        if (isBlendingColors() != blending) {
            toggleBlendColors();
        }
    }
};

TEST(PainterCommands, EachScopeCommandChecksItsOwnItemAloneAndTheBlendCommandFlipsItsCheck)
{
    // Declared first, so it is destroyed last, after the controller and the frame.
    PainterSettingsGuard settings;
    testing_support::OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    wxMenuBarWrapper* main = frame.menus().getMenuBar(kMenuMain);
    frame->setMenuBar(main);
    for (const int32_t scope : kScopes) {
        // The checks below dereference these items, so a missing one must end the test here.
        ASSERT_NE(main->FindItem(scope), nullptr) << scope;
    }
    ASSERT_NE(main->FindItem(kPainterBlendCommand), nullptr);

    Document document;
    TovelView view;
    view.setDocument(&document);
    edit controller(view);
    for (int32_t id = 215; id <= 220; ++id) {
        controller.pushBehavior(EditBehaviorFactory::create(id, controller));
    }
    std::vector<int32_t> offered;
    for (const auto& behavior : controller.getBehaviors()) {
        // Adds to the same vector for every behavior, so the comparison after the loop covers all
        // the commands together, their order and any duplicates included.
        behavior->getCommandIds(offered);
        EXPECT_FALSE(behavior->handlesCommand(20000)) << "an id of no painter command did something";
    }
    EXPECT_EQ(offered, (std::vector<int32_t>{321, 23441, 23442, 23443, 23444, kPainterBlendCommand}));

    // Taken once the behaviors are in place, so that only the commands themselves can alter the
    // count.
    const int32_t changes = document.getChangeCount();
    // In an order that leaves each scope behind another.
    for (const int32_t chosen : {23443, 321, 23444, 23441, 23442}) {
        controller.doCommand(chosen);
        EXPECT_EQ(getCurrentScopeCommand(), chosen);
        // Looks at all five items after each command: the chosen one must be checked and the
        // previous one cleared.
        for (const int32_t scope : kScopes) {
            EXPECT_EQ(main->FindItem(scope)->IsChecked(), scope == chosen) << scope << " after " << chosen;
        }
    }
    // The setting may start either way, so the checks compare with this value: one command must
    // reverse it and a second bring it back.
    const bool blending = isBlendingColors();
    controller.doCommand(kPainterBlendCommand);
    EXPECT_NE(isBlendingColors(), blending);
    EXPECT_EQ(main->FindItem(kPainterBlendCommand)->IsChecked(), !blending);
    // 23442 is the last scope the loop chose.
    EXPECT_EQ(getCurrentScopeCommand(), 23442) << "blending leaves the scope";
    controller.doCommand(kPainterBlendCommand);
    EXPECT_EQ(isBlendingColors(), blending);
    EXPECT_EQ(main->FindItem(kPainterBlendCommand)->IsChecked(), blending);
    EXPECT_EQ(document.getChangeCount(), changes) << "painter settings are no change to the plan";
}

} // namespace
