// The live preview beside an object dialog's sheet (under Xvfb): where it is
// placed, what it holds, and what its clicks and choices tell the dialog.
#include <gtest/gtest.h>

#include <vector>

#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/attributesDlg.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kPanels = kHasLineStylePanel | kHasLabelPanel;

// An object dialog with a preview, made beside each page that comes to the
// front; it keeps what the preview told it.
class PreviewDialog : public attributesDlg {
public:
    explicit PreviewDialog(std::vector<lobject*> objects)
        : attributesDlg(std::move(objects), false, nullptr, nullptr, kPanels, -1, -1)
    {
    }

    bool showsObjectPreview() const override { return true; }
    void setCurrentPage(int page) override
    {
        attributesDlg::setCurrentPage(page);
        display.createDisplay(this, page);
    }
    void drawObjectPreview(int page) override { drawnPages.push_back(page); }
    void onObjectPreviewClick(int, int32_t x, int32_t y) override { clicks.emplace_back(x, y); }
    void onObjectPreviewSide(bool exterior) override { sides.push_back(exterior); }

    ObjectDisplayInterface display;
    std::vector<int> drawnPages;
    std::vector<wxPoint> clicks;
    std::vector<bool> sides;
};

class ObjectDisplayTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    Line line{pvector(Location2(0, 0), Location2(10, 0))};
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(ObjectDisplayTest, ThePreviewStandsRightOfThePageWithTheSideChoiceAndACaption)
{
    // The same sheet without a preview, for its width.
    int plainWidth = 0;
    {
        attributesDlg plain({&line}, false, nullptr, nullptr, kPanels, -1, -1);
        dialog_driving::runWhenShown<attributesDlg>(plain, [&](attributesDlg& shown) {
            plainWidth = shown.GetSize().x;
            shown.dismissDialog(0);
        });
    }
    PreviewDialog dialog({&line});
    wxRect page;
    wxRect control;
    wxSize surface;
    wxSize sheet;
    bool exteriorFirst = false;
    wxRect interiorButton;
    wxRect exteriorButton;
    int interiorBest = 0;
    wxString caption = "unset";
    bool noShowColor = false;
    size_t drawsBeforeClicks = 0;
    wxRect controlAfterOtherPage;
    std::vector<bool> sidesAfterClicks;
    dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg&) {
        ObjectDisplayControl* shown = dialog.display.getControl();
        ASSERT_NE(shown, nullptr);
        testing_support::pumpEventsUntil([&] { return shown->isLaidOut(); }, 2000);
        settle(100);
        page = dialog.getPageNativeWindow(0)->GetScreenRect();
        control = shown->GetScreenRect();
        surface = shown->getSurface()->GetSize();
        sheet = dialog.GetSize();
        exteriorFirst = shown->getExteriorButton()->GetValue();
        interiorButton = shown->getInteriorButton()->GetRect();
        exteriorButton = shown->getExteriorButton()->GetRect();
        interiorBest = shown->getInteriorButton()->GetBestSize().x;
        caption = shown->getCaption()->GetLabel();
        noShowColor = shown->getShowColorBox() == nullptr && shown->FindWindow(8001) == nullptr;
        drawsBeforeClicks = dialog.drawnPages.size();

        // Another page to the front leaves the preview where it is.
        dialog.getSheetBook()->SetSelection(1);
        settle(100);
        controlAfterOtherPage = shown->GetScreenRect();
        clickOn(user, shown->getInteriorButton());
        clickOn(user, shown->getExteriorButton());
        sidesAfterClicks = dialog.sides;
        clickOn(user, shown->getSurface());
        dialog.dismissDialog(0);
    });
    // Flags 7 lose the "Show Color" box, so colours always show.
    EXPECT_EQ(dialog.display.getDisplayFlags(), 5u);
    EXPECT_TRUE(noShowColor);
    EXPECT_TRUE(dialog.display.isColorShown());
    EXPECT_TRUE(exteriorFirst);
    EXPECT_EQ(caption, "");
    // Ten pixels right of the page, two above it, four taller.
    EXPECT_EQ(control.x, page.GetRight() + 1 + 10);
    EXPECT_EQ(control.y, page.y - 2);
    EXPECT_EQ(control.width, 160);
    EXPECT_EQ(control.height, page.height + 4);
    EXPECT_EQ(surface.x, 140);
    EXPECT_EQ(surface.y, control.height - 60);
    EXPECT_EQ(sheet.x, plainWidth + 170);
    EXPECT_EQ(controlAfterOtherPage, control);
    // Both side labels show whole: the second button starts past the first
    // one's label and ends inside the control.
    EXPECT_GE(interiorButton.x, 0);
    EXPECT_LE(interiorButton.x, 10);
    EXPECT_GE(exteriorButton.x, interiorButton.x + interiorBest);
    EXPECT_LE(exteriorButton.GetRight(), 160);
    // The surface's paint asks the dialog to draw; a click passes its point.
    EXPECT_GE(drawsBeforeClicks, 1u);
    EXPECT_EQ(sidesAfterClicks, (std::vector<bool>{false, true}));
    ASSERT_EQ(dialog.clicks.size(), 1u);
    EXPECT_NEAR(dialog.clicks[0].x, 70, 1);
    EXPECT_NEAR(dialog.clicks[0].y, surface.y / 2, 1);
}

// A preview whose sheet ends before it was ever placed waits for the sheet
// to show again: it leaves no work behind that comes back each time it is
// done, which would keep the event loop from ever finishing the sheet.
TEST_F(ObjectDisplayTest, APreviewWhoseSheetEndsBeforeItIsPlacedLeavesTheEventLoopFree)
{
    PreviewDialog dialog({&line});
    bool hidden = false;
    bool stillPending = true;
    bool laidOutHidden = true;
    dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg&) {
        auto* waiting = new ObjectDisplayControl(&dialog, ObjectDisplayControl::kCaption);
        dialog.EndModal(wxID_CANCEL);
        hidden = !dialog.IsShownOnScreen();
        waiting->layOut(0);
        wxEvtHandler& sheet = static_cast<wxWindow&>(dialog);
        for (int i = 0; i < 5 && wxTheApp->HasPendingEvents(); ++i) {
            sheet.ProcessPendingEvents();
        }
        stillPending = wxTheApp->HasPendingEvents();
        laidOutHidden = waiting->isLaidOut();
    });
    EXPECT_TRUE(hidden) << "the sheet still shows after it ended";
    EXPECT_FALSE(stillPending) << "the preview keeps asking to be placed";
    EXPECT_FALSE(laidOutHidden);
}

TEST_F(ObjectDisplayTest, TheDialogSetsTheCaptionAndTheSide)
{
    ObjectDisplayInterface none;
    // Without a control nothing is shown and colours count as shown.
    EXPECT_EQ(none.getDisplayWindow(), nullptr);
    EXPECT_TRUE(none.isColorShown());
    none.setCaption("ignored");
    none.setExterior(false);

    PreviewDialog dialog({&line});
    wxString caption;
    bool interior = false;
    bool exteriorAgain = false;
    wxWindow* surfaceWindow = nullptr;
    wxWindow* surface = nullptr;
    dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg&) {
        dialog.display.setCaption("Brick Wall");
        caption = dialog.display.getControl()->getCaption()->GetLabel();
        dialog.display.setExterior(false);
        interior = dialog.display.getControl()->getInteriorButton()->GetValue();
        dialog.display.setExterior(true);
        exteriorAgain = dialog.display.getControl()->getExteriorButton()->GetValue();
        surfaceWindow = dialog.display.getDisplayWindow()->getWxWindow();
        surface = dialog.display.getControl()->getSurface();
        dialog.dismissDialog(0);
    });
    EXPECT_EQ(caption, "Brick Wall");
    EXPECT_TRUE(interior);
    EXPECT_TRUE(exteriorAgain);
    // Setting the side in code tells the dialog nothing.
    EXPECT_TRUE(dialog.sides.empty());
    EXPECT_EQ(surfaceWindow, surface);
}

} // namespace
