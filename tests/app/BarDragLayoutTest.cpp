// The frame's docking layout while the user drags a bar: with Ctrl held a
// floating bar docks nowhere, without it the layout's own rules hold.
#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/panel.h>

#include "FrameTestSupport.h"
#include "app/BarDragLayout.h"
#include "app/frameWindow.h"
#include "library/libraryManager.h"
#include "library/ui/DockedLibraryPanel.h"
#include "shell/PrefMgr.h"

using testing_support::OpenFrame;

TEST(BarDragLayout, AFloatingBarDraggedWithCtrlHeldDocksNowhere)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    auto* layout = dynamic_cast<BarDragLayout*>(frame.get()->getFrameLayout());
    ASSERT_NE(layout, nullptr) << "the frame does not lay its bars out with the program's rules";
    wxAuiPaneInfo pane;
    // The pane allows docking by its own flags, so a refusal below can come from the key alone.
    pane.Name("floating").Caption("Floating").ToolbarPane().Float().Dockable(true);

    bool control = false;
    // The query reads the local variable by reference. It has to be replaced by the former one
    // before the test returns, or a later drag would read a variable that is gone.
    const BarDragLayout::KeyQuery before = BarDragLayout::setControlKeyQuery([&control] { return control; });
    // Going up, held and up again shows that the key is asked for at each call and its state is
    // not kept.
    for (const bool held : {false, true, false}) {
        control = held;
        EXPECT_EQ(layout->CanDockPanel(pane), !held) << "Ctrl " << (held ? "held" : "up");
    }
    BarDragLayout::setControlKeyQuery(before);
}

TEST(BarDragLayout, TheLibraryBrowserDocksNowhereWhileItsAttributesLetItMoveFreely)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    auto* layout = dynamic_cast<BarDragLayout*>(frame.get()->getFrameLayout());
    ASSERT_NE(layout, nullptr);
    // The value is read before the attribute is switched and written back at the end, so the test
    // leaves the preference as it found it.
    const int32_t attributes = getPrefMgr().getInt(132);
    treeViewTabCtrl* browser = treeViewTabCtrl::getInstance(true);
    ASSERT_NE(browser, nullptr);
    // This is a copy of the browser's pane: floating it leaves the frame's real layout untouched.
    wxAuiPaneInfo pane = layout->GetPane(browser);
    ASSERT_TRUE(pane.IsOk());
    pane.Float().Dockable(true);
    // Ctrl is reported as up throughout, which leaves the attribute as the one reason for a
    // refusal.
    const BarDragLayout::KeyQuery before = BarDragLayout::setControlKeyQuery([] { return false; });
    for (const bool freely : {false, true, false}) {
        libraryManager::setAttribute(libraryManager::kBrowserMovesFreely, freely);
        EXPECT_EQ(layout->CanDockPanel(pane), !freely) << freely;
    }
    // Other bars dock as before.
    libraryManager::setAttribute(libraryManager::kBrowserMovesFreely, true);
    wxAuiPaneInfo other;
    other.Name("other").ToolbarPane().Float().Dockable(true);
    EXPECT_TRUE(layout->CanDockPanel(other));
    BarDragLayout::setControlKeyQuery(before);
    treeViewTabCtrl::destroyInstance();
    getPrefMgr().setInt(132, attributes);
}
