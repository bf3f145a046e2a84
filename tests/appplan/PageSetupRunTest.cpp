// The real program in this process: a new plan has no paper, so its window
// shows none; File > Print > Page Setup... turned to landscape with the
// pointer and confirmed gives the plan its paper, which the window then
// shows with its shadow; Scale to Fit then fits the drawing scale to the
// line drawn and centres the paper on it. Saved and opened again in a window
// of its own, the plan still has its landscape paper, scale and paper name.
#include <cmath>
#include <filesystem>
#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <wx/settings.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "images/pictframe.h"
#include "images/SheetLayout.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "appplan/RunPictures.h"
#include "cad/picture.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "common/WindowPicture.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/selectPaperDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "images/PaperSizeTable.h"
#include "images/sheetSetup.h"
#include "shell/TovelView.h"

using testing_support::Picture;
using testing_support::bufferOf;

namespace {

using namespace appdraw;
using appplan::settle;

// Pixels of the colour in the window's picture.
int pixelsOfInPageSetupRun(const Picture& picture, const wxColour& colour)
{
    // Each channel is a single byte, widened before the shift and packed as 0xRRGGBB.
    const uint32_t wanted = (uint32_t(colour.Red()) << 16) | (uint32_t(colour.Green()) << 8) | colour.Blue();
    int count = 0;
    for (const uint32_t pixel : picture.pixels) {
        // The mask drops the top byte, so only red, green and blue decide.
        count += (pixel & 0xFFFFFF) == wanted ? 1 : 0;
    }
    return count;
}

// Repaints before reading, so the picture shows the state after the latest command and not an
// earlier paint.
Picture paintedPictureInPageSetupRun(CadWindow& window)
{
    window.invalidate();
    window.getCanvas()->Update();
    settle(200);
    return bufferOf(window);
}

} // namespace

TEST(PageSetupRun, PageSetupGivesTheNewPlanItsPaperAndScaleToFitFitsItToTheDrawing)
{
    ProgramRunGuards guards;
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    // The script fills these locals and the checks read them after the run, when its references
    // into the window and plan are out of scope.
    int shadowBefore = -1;
    int shadowAfter = -1;
    bool goodBefore = false;
    double widthBefore = 0.0;
    double heightBefore = 0.0;
    bool goodAfter = false;
    bool landscape = false;
    std::string pageCount;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    int32_t changesBefore = 0;
    int32_t changesAfter = 0;
    double scaleAfterFit = 0.0;
    double frameWidthAfterFit = 0.0;
    double frameScaleWidth = 0.0;
    // Starts far too large, so the centring check fails unless the script really measures the
    // offset.
    double centreOffset = 1e9;
    bool saved = false;
    bool reopened = false;
    bool reopenedLandscape = false;
    double reopenedWidth = 0.0;
    double reopenedHeight = 0.0;
    double reopenedScale = 0.0;
    std::string reopenedName;
    std::string chosenName;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        CadWindow* window = appplan::openPlanWithLineAcross(width, height);
        ASSERT_NE(window, nullptr);
        wxUIActionSimulator user;

        TovelView& view = *window->getViewPtr();
        plan& floor = *dynamic_cast<plan*>(view.getBasePlanPtr());
        goodBefore = floor.getSheetSetup().isGood();
        widthBefore = floor.getSheetSetup().getPaperWidthInches();
        heightBefore = floor.getSheetSetup().getPaperHeightInches();
        shadowBefore = pixelsOfInPageSetupRun(paintedPictureInPageSetupRun(*window), shadow);
        // Taken just before the dialog opens, so the difference afterwards counts the page set-up
        // alone and not the line drawn earlier.
        changesBefore = view.getDocument()->getChangeCount();

        {
            // The block limits this handler to the one dialog; it is gone before the next command
            // is chosen.
            const testing_support::WhenShown<selectPaperDlg> answer([&](selectPaperDlg& dialog) {
                dialog_driving::settle(100);
                // Read before any click, so it is the text the dialog opened with.
                pageCount = dialog.getItemText(selectPaperDlg::kPageCountItem);
                dialog_driving::clickOn(user, dialog.FindWindow(selectPaperDlg::kLandscapeItem));
                dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
            });
            choose(mdiWindow::kPageSetupCommand);
        }
        settle(200);
        // A reference, not a copy: the drawing scale read through it after Scale to Fit is the new
        // one.
        const sheetSetup& setup = floor.getSheetSetup();
        goodAfter = setup.isGood();
        landscape = setup.isLandscape();
        paperWidth = setup.getPaperWidthInches();
        paperHeight = setup.getPaperHeightInches();
        changesAfter = view.getDocument()->getChangeCount();
        shadowAfter = pixelsOfInPageSetupRun(paintedPictureInPageSetupRun(*window), shadow);

        choose(mdiWindow::kScaleToFitCommand);
        settle(200);
        scaleAfterFit = setup.getDrawingScale();
        // Looked up only after the fit, so that the measured frame is the fitted one.
        const pictframe* frame = floor.getPicture().findSheetFrame();
        ASSERT_NE(frame, nullptr);
        // The longer side is taken here and for the paper, so the comparison does not depend on
        // which side landscape calls the width.
        frameWidthAfterFit = std::max(frame->getWidth(), frame->getLength());
        // Paper inches divided by the drawing scale give plan inches, and gUnitsPerInch turns them
        // into plan units. A long side of 18 inches at a scale of 0.5 covers 36 * gUnitsPerInch;
        // halving the scale doubles the frame.
        frameScaleWidth = std::max(paperWidth, paperHeight) * gUnitsPerInch / scaleAfterFit;
        BoundingBox extent(0);
        floor.invalidateBounds();
        floor.addToBounds(&view, extent);
        // The middle is the mean of the two extremes on each axis: from 100 to 500 it is 300. The
        // frame's middle is found the same way, and hypot gives the distance between the two.
        const Location2 middle((extent.minX + extent.maxX) / 2.0, (extent.minY + extent.maxY) / 2.0);
        const PictureBounds upright = uprightBounds(*frame);
        const Location2 frameMiddle((upright.minX + upright.maxX) / 2.0, (upright.minY + upright.maxY) / 2.0);
        centreOffset = std::hypot(middle.x - frameMiddle.x, middle.y - frameMiddle.y);

        // Saved, and the file opened again by the program in a new window.
        const std::filesystem::path folder = testing_support::makeTempFolder("page-setup-run");
        Document& document = *view.getDocument();
        // The new, untitled plan needs a path before it can be saved.
        document.setFileName((folder / "landscape.plan").string());
        // A result of zero means that the save succeeded.
        saved = document.save(true) == 0;
        // The copy's different path tells the second window from the first, which stays open on
        // landscape.plan.
        const std::string copyPath = (folder / "opened.plan").string();
        std::filesystem::copy_file(folder / "landscape.plan", copyPath);
        // The && skips the opening when the save failed, so reopened cannot be true on its own.
        reopened = saved && gFrameWindow->openFile(copyPath, false);
        pumpEventsUntil([] { return getChildWindows().size() == 2; }, 5000);
        CadWindow* other = nullptr;
        for (mdiWindow* child : getChildWindows()) {
            auto* candidate = dynamic_cast<CadWindow*>(child);
            // The cast gives null for a child that is not a CadWindow, so the null test must come
            // before the document is reached.
            if (candidate != nullptr && candidate->getViewPtr()->getDocument()->getFileName() == copyPath) {
                other = candidate;
            }
        }
        ASSERT_NE(other, nullptr) << "the opened plan has a window";
        other->getNativeFrame()->Maximize(true);
        settle(300);
        const plan* read = dynamic_cast<plan*>(other->getViewPtr()->getBasePlanPtr());
        ASSERT_NE(read, nullptr);
        reopenedLandscape = read->getSheetSetup().isLandscape();
        reopenedWidth = read->getSheetSetup().getPaperWidthInches();
        reopenedHeight = read->getSheetSetup().getPaperHeightInches();
        reopenedScale = read->getSheetSetup().getDrawingScale();
        reopenedName = read->getSheetSetup().getPaperName();
        // The list's name of the paper, or the sheet's own for a paper the
        // list does not hold (the metric sheet a new plan starts on).
        chosenName = setup.getPaperName();
        for (const sheetSize& size : getSheetSizeList()) {
            // Both sides must be equal in the same order, so an entry with width and height
            // exchanged does not match; the first match wins.
            if (size.width == setup.getPaperWidth() && size.height == setup.getPaperHeight()) {
                chosenName = size.name;
                break;
            }
        }
        std::filesystem::remove_all(folder);
    });

    EXPECT_TRUE(run.scriptRan);
    expectCleanRun(run);
    EXPECT_TRUE(goodBefore) << "a new plan starts on the sheet of its units";
    // The metric sheet is 420 mm wide, about 16.54 inches; otherwise 18 inches are expected.
    EXPECT_DOUBLE_EQ(widthBefore, (gUseMetric != 0 ? 420.0 / 25.4 : 18.0));
    EXPECT_EQ(pageCount, "1 page per sheet");
    EXPECT_TRUE(goodAfter);
    EXPECT_TRUE(landscape);
    // Landscape is kept as a flag of its own: width and height stay as they were and are not
    // exchanged.
    EXPECT_EQ(paperWidth, widthBefore);
    EXPECT_EQ(paperHeight, heightBefore);
    // Turning the sheet and confirming must count as exactly one change of the document.
    EXPECT_EQ(changesAfter, changesBefore + 1);
    // A plan's sheet set-up starts with its sheet hidden: no paper's shadow
    // comes onto the plan with the page set-up.
    EXPECT_EQ(shadowAfter, shadowBefore) << "a plan's sheet stays hidden";
    EXPECT_GT(scaleAfterFit, 0.0);
    // The tolerance grows with the frame: for a frame 1000 units long it is 0.001. The centring
    // check uses the same bound.
    EXPECT_NEAR(frameWidthAfterFit, frameScaleWidth, 1e-6 * frameScaleWidth);
    EXPECT_LT(centreOffset, 1e-6 * frameScaleWidth);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(reopenedLandscape) << "the page set-up came back with the file";
    EXPECT_EQ(reopenedWidth, widthBefore);
    EXPECT_EQ(reopenedHeight, heightBefore);
    // The scale may differ by a few units in the last place after the trip through the file, while
    // the paper sizes above must come back exactly.
    EXPECT_DOUBLE_EQ(reopenedScale, scaleAfterFit);
    EXPECT_FALSE(chosenName.empty());
    EXPECT_EQ(reopenedName, chosenName) << "the paper keeps the name the dialog chose it by";
}
