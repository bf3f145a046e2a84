// The real program in this process: a metafile box in a plan (as a pasted
// metafile puts it there) is double-clicked, its "Metafile Box Specification"
// dialog opens, a length typed there keeps the picture's aspect ratio, and
// after OK the box holds its new size about its centre and the window draws
// it so.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/mdiWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "dialogs/MetaFileBoxDlg.h"
#include "common/MetafileBytes.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/EnhMetaFile.h"
#include "images/MetaFileBox.h"
#include "shell/TovelView.h"

using namespace appdraw;

TEST(BoxDialogRun, ADoubleClickedMetafileBoxTakesATypedLengthWithItsAspectAndIsDrawnAtItsNewSize)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        ASSERT_EQ(gUseMetric, 1);
        const devTrans transform = view.getTransform();
        const Location2 centre = transform.deviceToPlan(Location2(150, 150));
        const Location2 right = transform.deviceToPlan(Location2(250, 150));
        // Whole plan units about 100 pixels long, along the window's x.
        const double length = std::max(1.0, std::round(centre.distanceTo(right)));
        const Vector2 along(right.x - centre.x, right.y - centre.y);
        auto* box = new MetaFileBox;
        box->setAxis(pvector(Location2(centre.x - along.dx * length / 2, centre.y - along.dy * length / 2),
                             Vector2(along.dx, along.dy, length)));
        box->setWidth(length / 2);
        // A picture twice as high as it is wide, filled black.
        const auto picture = convertPlaceableWmf(
            testing_support::WmfBytes(100, 200).windowExt(100, 200).solidBrush(0).select(0).rectangle(0, 0, 100, 200).end());
        ASSERT_NE(picture, nullptr);
        box->setMetafileBytes(picture->getBytes());
        const int32_t pictureWidth = box->getPictureWidth();
        const int32_t pictureHeight = box->getPictureHeight();
        ASSERT_EQ(pictureHeight, 2 * pictureWidth);
        box->initForPlan(floor, floor);
        floor->addObject(box);
        // Placed as a paste places it: one undo step.
        const int32_t stepsBefore = undoSteps(document);
        document.takeUndoSnapshot(true);
        const int32_t stepsPlaced = undoSteps(document);
        ASSERT_EQ(stepsPlaced, stepsBefore + 1);
        const Location2 startSide = transform.planToDevice(box->getAxis().getStart());
        const Location2 newStart = transform.planToDevice(
            Location2(centre.x - along.dx * length, centre.y - along.dy * length));
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_GT(inkAround(before, background, startSide, 2), 0) << "the box is not drawn";
        ASSERT_EQ(inkAround(before, background, newStart, 2), 0);

        wxUIActionSimulator user;
        bool shown = false;
        std::string caption;
        testing_support::WhenShown<MetaFileBoxDlg> drive([&](MetaFileBoxDlg& dialog) {
            dialog_driving::settle(100);
            shown = true;
            caption = dialog.GetTitle().utf8_string();
            auto* lengthField = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(BoxDialogBase::kLengthItem, 0));
            auto* angleField = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(BoxDialogBase::kAngleItem, 0));
            ASSERT_NE(lengthField, nullptr);
            ASSERT_NE(angleField, nullptr);
            // Lengths are typed in millimetres and held in centimetres.
            dialog_driving::typeInto(user, lengthField, std::to_string(static_cast<int>(20 * length)));
            dialog_driving::clickOn(user, angleField);
            dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
        });
        doubleClick(*window, static_cast<int>(std::lround(startSide.x)), static_cast<int>(std::lround(startSide.y)));
        pumpEventsUntil([&] { return shown; }, 3000);
        ASSERT_TRUE(shown) << "the double click opened no dialog";
        EXPECT_EQ(caption, "Metafile Box Specification");
        ASSERT_TRUE(floor->holdsObject(box));
        // The width followed the length by the picture's ratio; the centre
        // the dialog showed (rounded to millimetres) was not typed and stays
        // exact.
        EXPECT_NEAR(box->getLength(), 2 * length, 1e-9);
        EXPECT_NEAR(box->getWidth(), length, 1e-9);
        EXPECT_NEAR(box->getPosition().distanceTo(centre), 0.0, 1e-9);

        const std::vector<int64_t> after = bufferPixels(*window);
        EXPECT_GT(inkAround(after, background, newStart, 2), 0) << "the box is not drawn at its new length";

        EXPECT_EQ(undoSteps(document), stepsPlaced + 1) << "the dialog's change is no undo step";

        // Saved and read back, the box and its picture are as the dialog left
        // them.
        const std::unique_ptr<Document> reread = savedAndReadBack(document, "box-dialog-run");
        ASSERT_NE(reread, nullptr);
        const MetaFileBox* saved = nullptr;
        if (const plan* readFloor = reread->getFloorPlan(floor->getFloorNumber())) {
            for (lobject* object : readFloor->getAnnotationList()) {
                saved = saved != nullptr ? saved : dynamic_cast<const MetaFileBox*>(object);
            }
        }
        ASSERT_NE(saved, nullptr) << "the saved plan holds no metafile box";
        EXPECT_NEAR(saved->getLength(), 2 * length, 1e-9);
        EXPECT_NEAR(saved->getWidth(), length, 1e-9);
        EXPECT_NEAR(saved->getPosition().distanceTo(centre), 0.0, 1e-9);
        EXPECT_EQ(saved->getPictureWidth(), pictureWidth);
        EXPECT_EQ(saved->getPictureHeight(), pictureHeight);

        // Edit > Undo brings the box back at its size before the dialog.
        choose(kCommandUndo);
        pumpEventsUntil([&] { return !document.isSnapshotDeferred(); }, 2000);
        pumpEventsUntil([] { return false; }, 300);
        const MetaFileBox* undone = nullptr;
        if (const basePlan* shown = view.getBasePlanPtr()) {
            for (lobject* object : shown->getAnnotationList()) {
                undone = undone != nullptr ? undone : dynamic_cast<const MetaFileBox*>(object);
            }
        }
        ASSERT_NE(undone, nullptr) << "the undone plan holds no metafile box";
        EXPECT_NEAR(undone->getLength(), length, 1e-9);
        EXPECT_NEAR(undone->getWidth(), length / 2, 1e-9);
        EXPECT_EQ(undone->getPictureHeight(), pictureHeight);
    });
}
