// The toolbar windows of the frame: in drop-down mode a mode's button
// clicked while it is pressed stays pressed and runs its mode again; a
// group's button runs the child it shows; a tool's tip is filled on the
// first hover only; the customising window lists what it offers and
// customises the toolbars while it is open.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include "FrameTestSupport.h"
#include "app/ToolbarWindows.h"
#include "dialogs/ToolDlg.h"
#include "common/TestSupport.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

using testing_support::OpenFrame;

namespace {

// The frame's toolbar windows over one toolbar of the test's own, every
// command posted recorded; the manager put back as it was afterwards.
class BarWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(frame.get(), nullptr);
        mFolder = testing_support::makeTempFolder("toolbar-windows");
        manager().setToolbarFolder(mFolder.string() + "/");
        mWasDropDown = manager().isDropDownStyle();
        manager().setDropDownStyle(true);
        mPoster = ToolbarMgr::setCommandPoster([this](int32_t command) { posted.push_back(command); });
        windows = std::make_unique<ToolbarWindows>(frame.get());
        manager().setWindowHost(windows.get());
        manager().resetLayout();
        testing_support::writeFile(mFolder / "test.toolbar",
                                   "Tovel Toolbar File: 9.0\n10 1 64 1\nPlan\t\n0 0 1 0 1 1 0\n359 360 375\n"
                                   "Edit\t\n12 0 1 700 1 1 0\n-1\n\n");
        manager().loadToolbarFile((mFolder / "test.toolbar").string(), {});
    }
    void TearDown() override
    {
        if (ToolDlg* open = ToolDlg::getOpen()) {
            open->Destroy();
        }
        manager().setCustomizing(false);
        manager().resetLayout();
        manager().setWindowHost(nullptr);
        windows.reset();
        manager().setToolbarFolder({});
        manager().setDropDownStyle(mWasDropDown);
        ToolbarMgr::setCommandPoster(mPoster);
        manager().pressModeButton(0);
        manager().setPadState(-1, false);
    }
    static ToolbarMgr& manager() { return ToolbarMgr::getInstance(); }
    // The slot of the toolbar holding the command, -1 for none.
    static int slotHolding(int32_t command)
    {
        for (int slot = 0; slot < manager().getToolbarCount(); ++slot) {
            const ToolbarVar* toolbar = manager().getToolbar(slot);
            if (toolbar != nullptr &&
                std::find(toolbar->buttons.begin(), toolbar->buttons.end(), command) != toolbar->buttons.end()) {
                return slot;
            }
        }
        return -1;
    }

    OpenFrame frame;
    std::unique_ptr<ToolbarWindows> windows;
    std::vector<int32_t> posted;

private:
    std::filesystem::path mFolder;
    bool mWasDropDown = true;
    ToolbarMgr::CommandPoster mPoster;
};

} // namespace

TEST_F(BarWindows, APressedModeButtonClickedAgainStaysPressedAndRunsItsModeAgain)
{
    const int slot = slotHolding(360);
    ASSERT_GE(slot, 0);
    wxAuiToolBar* bar = windows->getBar(slot);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(manager().getControl(360).getKind(), kToolbarModeKind);
    ASSERT_NE(bar->FindTool(360), nullptr);

    // The first click: the toolkit has checked the tool; the mode runs.
    bar->ToggleTool(360, true);
    windows->onToolClicked(slot, 360);
    EXPECT_EQ(posted, (std::vector<int32_t>{360}));
    EXPECT_TRUE(bar->GetToolToggled(360));
    EXPECT_EQ(manager().getPressedModeButton(), 360);

    // Clicked again, the toolkit has unchecked it: it is pressed again and
    // the mode runs once more.
    bar->ToggleTool(360, false);
    windows->onToolClicked(slot, 360);
    EXPECT_EQ(posted, (std::vector<int32_t>{360, 360}));
    EXPECT_TRUE(bar->GetToolToggled(360)) << "the mode's button came out released";
    EXPECT_EQ(manager().getPressedModeButton(), 360);
}

TEST_F(BarWindows, AGroupsButtonRunsTheChildItShowsAndItsTipIsFilledOnTheFirstHoverOnly)
{
    const int slot = slotHolding(375);
    ASSERT_GE(slot, 0);
    wxAuiToolBar* bar = windows->getBar(slot);
    ASSERT_NE(bar, nullptr);
    const ToolbarVar* toolbar = manager().getToolbar(slot);
    ASSERT_NE(toolbar, nullptr);
    const int32_t shown = toolbar->shownCommand(375);
    ASSERT_NE(shown, 375);
    windows->onToolClicked(slot, 375);
    EXPECT_EQ(posted, (std::vector<int32_t>{shown}));

    wxAuiToolBarItem* item = bar->FindTool(375);
    ASSERT_NE(item, nullptr);
    bar->SetSize(bar->GetBestSize());
    bar->Realize();
    const wxRect place = bar->GetToolRect(375);
    ASSERT_FALSE(place.IsEmpty());
    const wxPoint inside = place.GetPosition() + wxPoint(place.width / 2, place.height / 2);
    item->SetShortHelp(wxString());
    windows->onToolHover(slot, *bar, inside);
    const wxString tip = item->GetShortHelp();
    EXPECT_FALSE(tip.empty()) << "the first hover filled no tip";
    // Later hovers leave a filled tip as it is.
    item->SetShortHelp("kept");
    windows->onToolHover(slot, *bar, wxPoint(-50, -50));
    windows->onToolHover(slot, *bar, inside);
    EXPECT_EQ(item->GetShortHelp(), "kept");
}

TEST_F(BarWindows, AParentChildToolbarShowsItsGroupsChildrenInAStripThatDropDownToolbarsDoNotHave)
{
    const int slot = slotHolding(375);
    ASSERT_GE(slot, 0);
    wxAuiToolBar* bar = windows->getBar(slot);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FindTool(ToolbarWindows::stripToolId(360)), nullptr) << "a drop-down toolbar shows a strip";
    const int dropDownWidth = bar->GetBestSize().x;

    manager().setDropDownStyle(false);
    windows->rebuildBar(slot);
    for (const int32_t child : {360, 362, 365, 361, 363}) {
        EXPECT_NE(bar->FindTool(ToolbarWindows::stripToolId(child)), nullptr) << child;
    }
    bar->InvalidateBestSize();
    EXPECT_GT(bar->GetBestSize().x, dropDownWidth + 4 * 20) << "the strip takes no room " << bar->GetMinSize().x;

    // A child clicked in the strip runs, checked there, its group pressed.
    windows->onToolClicked(slot, ToolbarWindows::stripToolId(362));
    EXPECT_EQ(posted, (std::vector<int32_t>{362}));
    EXPECT_TRUE(bar->GetToolToggled(ToolbarWindows::stripToolId(362)));
    EXPECT_FALSE(bar->GetToolToggled(ToolbarWindows::stripToolId(360)));
    EXPECT_TRUE(bar->GetToolToggled(375)) << "the group does not show its child's mode";
    // Clicked again it stays pressed and runs again.
    bar->ToggleTool(ToolbarWindows::stripToolId(362), false);
    windows->onToolClicked(slot, ToolbarWindows::stripToolId(362));
    EXPECT_EQ(posted, (std::vector<int32_t>{362, 362}));
    EXPECT_TRUE(bar->GetToolToggled(ToolbarWindows::stripToolId(362)));

    // Another mode: the group and the strip are released.
    bar->ToggleTool(359, true);
    windows->onToolClicked(slot, 359);
    EXPECT_EQ(posted, (std::vector<int32_t>{362, 362, 359}));
    EXPECT_FALSE(bar->GetToolToggled(375));
    EXPECT_FALSE(bar->GetToolToggled(ToolbarWindows::stripToolId(362)));
    EXPECT_TRUE(bar->GetToolToggled(359));
}

TEST_F(BarWindows, TheCustomisingWindowListsTheToolbarsAndToolsAndCustomisesWhileItIsOpen)
{
    manager().setPadState(0, false);
    EXPECT_FALSE(manager().isCustomizing());
    openToolbarCustomising(frame.get());
    ToolDlg* dialog = ToolDlg::getOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(manager().isCustomizing());
    openToolbarCustomising(frame.get());
    EXPECT_EQ(ToolDlg::getOpen(), dialog) << "a second window opened";

    const int plan = slotHolding(360);
    EXPECT_EQ(dialog->getToolbarRows(), (std::vector<int>{plan}));
    EXPECT_EQ(dialog->getToolbarList()->GetString(0), "Plan");
    EXPECT_EQ(dialog->getToolRows(), manager().offeredTools(0));
    EXPECT_FALSE(dialog->getToolRows().empty());
    // The toolbar shows: it cannot be shown again, but deleted.
    auto* show = wxDynamicCast(dialog->FindWindow(200), wxButton);
    auto* remove = wxDynamicCast(dialog->FindWindow(202), wxButton);
    ASSERT_NE(show, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(show->IsEnabled());
    EXPECT_TRUE(remove->IsEnabled());

    // A tool's row dragged onto no toolbar, outside the window: a toolbar of
    // its own, listed once the drop is done.
    const int count = manager().getToolbarCount();
    dialog->beginToolDrag(0);
    const wxRect place = dialog->GetScreenRect();
    dialog->endToolDrag(place.GetRight() + 200, place.GetBottom() + 100);
    wxYield();
    ASSERT_EQ(manager().getToolbarCount(), count + 1);
    EXPECT_EQ(manager().getToolbar(count)->buttons, (std::vector<int32_t>{dialog->getToolRows().front()}));
    ASSERT_EQ(dialog->getToolbarRows().size(), 2u) << "the new toolbar is not listed";

    // Delete takes the selected toolbar away.
    dialog->getToolbarList()->SetSelection(1);
    wxCommandEvent press(wxEVT_BUTTON, 202);
    press.SetEventObject(remove);
    remove->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(manager().getToolbarCount(), count);
    EXPECT_EQ(dialog->getToolbarRows(), (std::vector<int>{plan}));

    // Closed, the toolbars are no longer customised.
    dialog->Close();
    wxYield();
    EXPECT_EQ(ToolDlg::getOpen(), nullptr);
    EXPECT_FALSE(manager().isCustomizing());
}

TEST_F(BarWindows, EscapeClosesTheCustomisingWindow)
{
    openToolbarCustomising(frame.get());
    ToolDlg* dialog = ToolDlg::getOpen();
    ASSERT_NE(dialog, nullptr);
    dialog->Raise();
    dialog->getToolbarList()->SetFocus();
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == dialog->getToolbarList(); }, 2000);
    wxUIActionSimulator user;
    user.Char(WXK_ESCAPE);
    const bool closed = testing_support::pumpEventsUntil([] { return ToolDlg::getOpen() == nullptr; }, 2000);
    EXPECT_TRUE(closed) << "Escape left the customising window open";
    if (!closed) {
        dialog->Close();
        wxYield();
    }
    EXPECT_FALSE(manager().isCustomizing());
}

// A command's picture shows its light grey ground as see-through, on the bar
// and wherever else the picture is used; the rest of it stays as drawn.
TEST(CommandPictures, TheLightGreyGroundOfACommandsPictureIsSeeThrough)
{
    // Pictures are read and made into bitmaps through the toolkit, running
    // with the picture readers the program adds at its start, whichever test
    // of this program ran before.
    testing_support::ensureGui();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const wxBitmap picture = getCommandImage(359);
    ASSERT_TRUE(picture.IsOk());
    const wxImage image = picture.ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 20);
    int clear = 0;
    int drawn = 0;
    int grey = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool see = image.IsTransparent(x, y);
            clear += see ? 1 : 0;
            drawn += see ? 0 : 1;
            grey += !see && image.GetRed(x, y) == 192 && image.GetGreen(x, y) == 192 && image.GetBlue(x, y) == 192;
        }
    }
    EXPECT_TRUE(image.IsTransparent(0, 0)) << "the corner shows the picture's ground";
    EXPECT_GT(clear, 0);
    EXPECT_GT(drawn, 100) << "the picture itself went see-through";
    EXPECT_EQ(grey, 0) << "light grey ground still shows";
}
