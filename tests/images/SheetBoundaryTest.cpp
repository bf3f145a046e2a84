// The sheet boundary: the frame of a sheet at its drawing scale, its record,
// where it is shown, picked and drawn (by its pixels), and its bounds with
// the paper margin.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/basePlanWindow.h"
#include "cad/picture.h"
#include "common/TestSupport.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "edit/edit.h"
#include "edit/SnapQuery.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "model/TaggedObjectStream.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

using namespace draw_test;

namespace {

sheetSetup letterSheet(double scale, bool landscape)
{
    sheetSetup setup;
    setup.setPaperWidth(8.5);
    setup.setPaperHeight(11.0);
    setup.setLandscape(landscape);
    setup.setDrawingScale(scale);
    return setup;
}

void expectAxis(const pictframe& frame, double x0, double y0, double x1, double y1, double width)
{
    const pvector& axis = frame.getAxis();
    EXPECT_NEAR(axis.getStart().x, x0, 1e-9);
    EXPECT_NEAR(axis.getStart().y, y0, 1e-9);
    EXPECT_NEAR(axis.getEndPoint(ENDV).x, x1, 1e-9);
    EXPECT_NEAR(axis.getEndPoint(ENDV).y, y1, 1e-9);
    EXPECT_NEAR(frame.getWidth(), width, 1e-9);
}

// A plan of a document with its sheet set-up, and a frame on it seen by a
// window context over a 200 x 120 target showing plan x 0..200, y -120..0.
struct FrameScene {
    FrameScene()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->getSheetSetup() = letterSheet(1.0, false);
        floor->getSheetSetup().setShowsSheet(true);
        scene.view.setDocument(&document);
        scene.view.setBasePlanPtr(floor);
        const devTrans transform(200, 120, 200, 120);
        scene.view.setTransform(transform);
        scene.context.setTransform(transform);
        // The frame's outline runs through device (20, 10) - (180, 110).
        const Location2 top = scene.context.deviceToPlan(Location2(100, 10));
        const Location2 bottom = scene.context.deviceToPlan(Location2(100, 110));
        frame = new pictframe(pvector(top, bottom), scene.context.toPlanLength(160));
        floor->getPicture().addObject(frame, -1, 0);
        frame->setOwner(&floor->getPicture(), false);
    }
    // Whether the frame's outline shows at its left side's middle.
    bool outlineShown() const
    {
        for (int32_t x = 18; x <= 22; ++x) {
            if (scene.target.at(x, 60) != kWhite) {
                return true;
            }
        }
        return false;
    }
    Document document;
    plan* floor = nullptr;
    Scene scene{200, 120};
    pictframe* frame = nullptr;
};

std::vector<uint8_t> frameRecord(pictframe& frame)
{
    memoryBufferIOStream out;
    frame.write(out);
    return out.bytes();
}

} // namespace

TEST(SheetBoundary, ANewFrameIsThePaperAtTheDrawingScaleLyingDownThePlan)
{
    UnitSystemGuard units(false);
    struct Case {
        bool landscape;
        double scale;
        double width;
        double length;
    };
    for (const Case& c : {Case{false, 1.0 / 48.0, 408.0, 528.0}, Case{true, 1.0 / 48.0, 528.0, 408.0},
                          Case{false, 1.0, 8.5, 11.0}}) {
        SCOPED_TRACE(testing::Message() << c.landscape << " " << c.scale);
        std::unique_ptr<pictframe> frame(makePageFrame(letterSheet(c.scale, c.landscape), nullptr));
        ASSERT_NE(frame, nullptr);
        expectAxis(*frame, c.width / 2.0, 0.0, c.width / 2.0, -c.length, c.width);
        EXPECT_FALSE(frame->isHiddenForPrint());
    }
    // A metric sheet in millimetres: A4 at 1/50 in centimetres.
    UnitSystemGuard metric(true);
    sheetSetup a4;
    a4.setPaperWidth(210.0);
    a4.setPaperHeight(297.0);
    a4.setPaperMetric(true);
    a4.setDrawingScale(1.0 / 50.0);
    std::unique_ptr<pictframe> frame(makePageFrame(a4, nullptr));
    expectAxis(*frame, 525.0, 0.0, 525.0, -1485.0, 1050.0);
}

TEST(SheetBoundary, AnExistingFrameKeepsItsPlaceAndVerticalMiddleWhenThePaperTurns)
{
    UnitSystemGuard units(false);
    pictframe old(pvector(Location2(100.0, 50.0), Vector2(0.0, -1.0, 528.0)), 408.0);
    old.setHiddenForPrint(true);
    std::unique_ptr<pictframe> turned(makePageFrame(letterSheet(1.0 / 48.0, true), &old));
    // 408 long now, 528 wide, moved down by half the 120 it lost, so that
    // its middle stays at y = 50 - 264.
    expectAxis(*turned, 100.0, -10.0, 100.0, -418.0, 528.0);
    EXPECT_NEAR(turned->getAxis().getMidPoint().y, old.getAxis().getMidPoint().y, 1e-9);
    EXPECT_TRUE(turned->isHiddenForPrint()) << "a copy of the frame it had";
    // The old frame is left as it was.
    expectAxis(old, 100.0, 50.0, 100.0, -478.0, 408.0);
}

TEST(SheetBoundaryRecord, TheBoxReadsBackOnLayerZeroAndDamagedRecordsAreRefused)
{
    pictframe frame(pvector(Location2(12.5, -3.0), Vector2(0.0, -1.0, 44.0)), 30.0);
    frame.setLayerNumber(7, true);
    frame.setFillStyleNumber(3);
    frame.setHiddenForPrint(true);
    const std::vector<uint8_t> bytes = frameRecord(frame);

    memoryBufferIOStream in(bytes);
    pictframe back;
    back.setLayerNumber(5, true);
    back.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    expectAxis(back, 12.5, -3.0, 12.5, -47.0, 30.0);
    EXPECT_EQ(back.getFillStyleNumber(), 3);
    EXPECT_EQ(back.getLayerNumber(), 0) << "a frame always lies on layer 0";
    EXPECT_FALSE(back.isHiddenForPrint()) << "the printing copy's mark is never stored";
    EXPECT_EQ(frameRecord(back).size(), bytes.size());
    EXPECT_EQ(loadResourceString(back.getTypeNameStringId()), "Sheet Boundary");

    for (const size_t cut : {bytes.size() - 1, bytes.size() - 9, bytes.size() / 2, size_t(3)}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + long(cut));
        memoryBufferIOStream damaged(shorter);
        pictframe refused;
        EXPECT_THROW(refused.read(damaged), baseIOStream::exception) << cut;
    }
}

TEST(SheetBoundaryRecord, AFrameInAPlanFileIsItsOwnKindAndTheNextObjectStillReads)
{
    pictframe frame(pvector(Location2(1.0, 2.0), Vector2(0.0, -1.0, 10.0)), 5.0);
    pictframe second(pvector(Location2(-4.0, 0.0), Vector2(1.0, 0.0, 8.0)), 2.0);
    const std::string path = (testing_support::makeTempFolder("sheet-boundary") / "frames.plan").string();
    {
        fileIOStream out(path, kVersionNewest, baseIOStream::kAccessWrite, true);
        frame.writeObject(out);
        second.writeObject(out);
        out.close();
    }
    fileIOStream in(path, kVersionNewest, baseIOStream::kAccessRead, false);
    std::unique_ptr<lobject> first(readObject(in));
    std::unique_ptr<lobject> next(readObject(in));
    auto* a = dynamic_cast<pictframe*>(first.get());
    auto* b = dynamic_cast<pictframe*>(next.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    expectAxis(*a, 1.0, 2.0, 1.0, -8.0, 5.0);
    expectAxis(*b, -4.0, 0.0, 4.0, 0.0, 2.0);
}

TEST(SheetBoundaryDrawing, ItIsDrawnInItsOwnColourOnlyWhereThePlanShowsItsSheet)
{
    struct Case {
        const char* what;
        bool showSheet;
        bool hiddenForPrint;
        bool printPreview;
        bool previewContext;
        bool shown;
    };
    const Case cases[] = {
        {"sheet shown", true, false, false, false, true},
        {"sheet hidden", false, false, false, false, false},
        {"printing copy", true, true, false, false, false},
        {"printing copy in print preview", true, true, true, false, true},
        {"sheet hidden, print preview", false, false, true, false, true},
        {"a preview draws no frame", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameScene s;
        s.floor->getSheetSetup().setShowsSheet(c.showSheet);
        s.frame->setHiddenForPrint(c.hiddenForPrint);
        s.scene.view.setPrintPreview(c.printPreview);
        s.scene.context.setPreview(c.previewContext);
        // Whatever colour it was given, it is drawn in its own.
        s.frame->setByLayerColor(byLayerColor(rgbColor(0, 0, 255), false));
        s.frame->draw(s.scene.context);
        EXPECT_EQ(s.outlineShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(s.scene.target.at(20, 60), kBlack);
            EXPECT_EQ(s.scene.target.at(100, 110), kBlack);
            EXPECT_EQ(s.scene.target.at(100, 60), kWhite) << "an outline, not filled";
        }
        EXPECT_EQ(s.frame->neverDisplayed(), !(c.showSheet && !c.hiddenForPrint));
    }
    // Without a plan it is never displayed.
    pictframe loose;
    EXPECT_TRUE(loose.neverDisplayed());
    EXPECT_TRUE(loose.alwaysDisplayed());
}

TEST(SheetBoundary, ItCanBePickedAndSnappedToOnlyWhereItIsShown)
{
    FrameScene s;
    const Location2 onLeft = s.scene.context.deviceToPlan(Location2(20, 60));
    const double t = s.scene.context.toPlanLength(2);
    BoundingBox pick;
    pick.extendXY(Location2(onLeft.x - t, onLeft.y - t));
    pick.extendXY(Location2(onLeft.x + t, onLeft.y + t));
    SnapExtensionList extensions;
    Location2 snapped;
    EXPECT_TRUE(s.frame->hitTest(s.scene.view, pick, 0));
    EXPECT_TRUE(s.frame->getSnapGeometry(17, onLeft, t, extensions, snapped));

    s.floor->getSheetSetup().setShowsSheet(false);
    EXPECT_FALSE(s.frame->hitTest(s.scene.view, pick, 0));
    EXPECT_FALSE(s.frame->getSnapGeometry(17, onLeft, t, extensions, snapped));
    s.scene.view.setPrintPreview(true);
    EXPECT_TRUE(s.frame->hitTest(s.scene.view, pick, 0));
}

TEST(SheetBoundary, ItsBoundsCarryThePaperMarginAtTheDrawingScale)
{
    UnitSystemGuard units(false);
    FrameScene s;
    s.floor->getSheetSetup().setDrawingScale(1.0 / 48.0);
    s.frame->setAxis(pvector(Location2(100.0, 0.0), Vector2(0.0, -1.0, 300.0)));
    s.frame->setWidth(200.0);
    BoundingBox box(0);
    s.frame->addToBounds(nullptr, box);
    // 18 plan inches on the right and at the bottom, 6 on the left and top.
    EXPECT_NEAR(box.minX, 0.0 - 6.0, 1e-9);
    EXPECT_NEAR(box.maxX, 200.0 + 18.0, 1e-9);
    EXPECT_NEAR(box.maxY, 0.0 + 6.0, 1e-9);
    EXPECT_NEAR(box.minY, -300.0 - 18.0, 1e-9);
    // The bounds of all three axes (of 3D views) leave the frame out.
    BoundingBox without(BoundingBox::kAllAxes);
    s.frame->addToBounds(nullptr, without);
    EXPECT_FALSE(without.isValid());
}

TEST(SheetBoundary, ItOffersItsSidesToAutomaticDimensionsOnlyWhereItShows)
{
    FrameScene s;
    // Automatic dimensions to the points of objects.
    s.document.getGenInfo()->setDisplayOption(13, true);
    ASSERT_NE(dimenLine::getViewDimensionFlags(s.scene.view), 0u);
    const auto offered = [&]() {
        dimenLine across(&s.document, nullptr);
        const Location2 left = s.scene.context.deviceToPlan(Location2(0, 60));
        const Location2 right = s.scene.context.deviceToPlan(Location2(200, 60));
        across.setBaseSegment(pvector(left, right));
        s.frame->addDimensionPoints(across, s.scene.view);
        return across.getPointCount();
    };
    EXPECT_GT(offered(), 0);
    s.floor->getSheetSetup().setShowsSheet(false);
    EXPECT_EQ(offered(), 0);
    s.scene.view.setPrintPreview(true);
    EXPECT_GT(offered(), 0);
}

namespace {

// A plan window that may be a 3D view, and whose page set-up is answered
// as the test says (through the shell's hook, which the guard installs).
class BoundaryWindow : public basePlanWindow {
public:
    bool is3DView() const override { return threeD; }
    void hitTest(FindInfo&) override {}
    void refreshWindow() override {}
    bool threeD = false;
    int pageSetups = 0;
    bool confirm = false;
};

class PageSetupAnswer {
public:
    PageSetupAnswer()
    {
        WindowShellHooks hooks = getWindowShellHooks();
        hooks.runPageSetup = [](basePlanWindow& window) {
            auto& asked = static_cast<BoundaryWindow&>(window);
            ++asked.pageSetups;
            return asked.confirm;
        };
        mBefore = setWindowShellHooks(hooks);
    }
    ~PageSetupAnswer() { setWindowShellHooks(mBefore); }
    PageSetupAnswer(const PageSetupAnswer&) = delete;
    PageSetupAnswer& operator=(const PageSetupAnswer&) = delete;

private:
    WindowShellHooks mBefore;
};

} // namespace

TEST(SheetBoundary, ADoubleClickRunsItsWindowsPageSetUpAndAnswersWhetherItWasConfirmed)
{
    FrameScene s;
    {
        // Without a window there is nothing to confirm.
        edit controller(s.scene.view);
        EXPECT_EQ(s.frame->openDialog(controller), 0);
    }
    BoundaryWindow window;
    s.scene.view.setWindow(&window);
    {
        PageSetupAnswer answer;
        edit controller(s.scene.view);
        EXPECT_EQ(s.frame->openDialog(controller), 0) << "cancelled";
        EXPECT_EQ(window.pageSetups, 1);
        window.confirm = true;
        EXPECT_EQ(s.frame->openDialog(controller), 1) << "confirmed";
        EXPECT_EQ(window.pageSetups, 2);
    }
    s.scene.view.setWindow(nullptr);
}

TEST(SheetBoundary, A3DWindowNeverShowsIt)
{
    FrameScene s;
    BoundaryWindow window;
    s.scene.view.setWindow(&window);
    window.threeD = true;
    s.scene.view.setPrintPreview(true);
    // Drawn as a window draws, not as a preview.
    s.scene.context.setPreview(false);
    s.frame->draw(s.scene.context);
    EXPECT_FALSE(s.outlineShown());
    EXPECT_TRUE(s.frame->isHiddenIn(s.scene.context));
    window.threeD = false;
    EXPECT_FALSE(s.frame->isHiddenIn(s.scene.context));
    s.frame->draw(s.scene.context);
    EXPECT_TRUE(s.outlineShown());
    s.scene.view.setWindow(nullptr);
}

namespace {

// A document of two floors on a letter sheet at 1/48 that shows its sheet.
struct TwoFloorSheet {
    TwoFloorSheet()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        second = document.getFloorPlan(2);
        first->getSheetSetup() = letterSheet(1.0 / 48.0, false);
        first->getSheetSetup().setShowsSheet(true);
    }
    std::vector<uint8_t> pictureBytes(plan& floor)
    {
        memoryBufferIOStream out;
        floor.getPicture().write(out);
        return out.bytes();
    }
    Document document;
    plan* first = nullptr;
    plan* second = nullptr;
};

} // namespace

TEST(PlanSheetFrame, ThePictureHoldsALinkedCopyApartFromItsObjectsAndItsStoredForm)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    const std::vector<uint8_t> without = s.pictureBytes(*s.first);
    const int32_t slots = frames.getObjectList().size();
    ASSERT_EQ(frames.getSheetFrame(), nullptr);

    const std::unique_ptr<pictframe> loose(makePageFrame(s.first->getSheetSetup(), nullptr));
    frames.setSheetFrame(loose.get());
    const pictframe* held = frames.getSheetFrame();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, loose.get());
    expectAxis(*held, 204, 0, 204, -528, 408);
    // Linked to its picture, the frame knows its plan's sheet.
    EXPECT_EQ(held->getPicture(), &frames);
    EXPECT_EQ(loose->getPicture(), nullptr);
    EXPECT_FALSE(held->neverDisplayed());
    s.first->getSheetSetup().setShowsSheet(false);
    EXPECT_TRUE(held->neverDisplayed());
    s.first->getSheetSetup().setShowsSheet(true);
    // Not one of the objects, and not written with them.
    EXPECT_EQ(frames.getObjectList().size(), slots);
    EXPECT_EQ(s.pictureBytes(*s.first), without);

    // A copy is the caller's, loose.
    const std::unique_ptr<pictframe> copy = frames.copySheetFrame();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), held);
    EXPECT_EQ(copy->getPicture(), nullptr);
    expectAxis(*copy, 204, 0, 204, -528, 408);

    frames.setSheetFrame(nullptr);
    EXPECT_EQ(frames.getSheetFrame(), nullptr);
    EXPECT_EQ(frames.copySheetFrame(), nullptr);
}

TEST(PlanSheetFrame, AGuardPutsBackTheFrameItFoundOrItsAbsence)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    const std::unique_ptr<pictframe> own(makePageFrame(s.first->getSheetSetup(), nullptr));
    frames.setSheetFrame(own.get());
    {
        ValueGuard kept = makePictureFrameGuard(frames);
        pictframe printed(*frames.getSheetFrame());
        printed.setHiddenForPrint(true);
        printed.moveBy(Vector2(50.0, 0.0));
        frames.setSheetFrame(&printed);
        EXPECT_TRUE(frames.getSheetFrame()->isHiddenForPrint());
    }
    ASSERT_NE(frames.getSheetFrame(), nullptr);
    EXPECT_FALSE(frames.getSheetFrame()->isHiddenForPrint());
    expectAxis(*frames.getSheetFrame(), 204, 0, 204, -528, 408);
    EXPECT_EQ(frames.getSheetFrame()->getPicture(), &frames);

    frames.setSheetFrame(nullptr);
    {
        ValueGuard kept = makePictureFrameGuard(frames);
        frames.setSheetFrame(own.get());
    }
    EXPECT_EQ(frames.getSheetFrame(), nullptr);
}

TEST(PlanSheetFrame, FittingGivesEveryFloorItsFrameAndAMovedFrameKeepsItsMiddle)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    const sheetSetup& setup = s.first->getSheetSetup();
    s.first->fitPictureFrame(setup);
    for (plan* floor : {s.first, s.second}) {
        const pictframe* frame = floor->getPicture().getSheetFrame();
        ASSERT_NE(frame, nullptr);
        // A new frame hangs from the origin down the plan.
        expectAxis(*frame, 204, 0, 204, -528, 408);
        EXPECT_EQ(frame->getPicture(), &floor->getPicture());
    }
    // The first floor's frame is moved over its house; then the paper turns.
    s.first->getPicture().getSheetFrame()->moveBy(Vector2(100.0, 40.0));
    sheetSetup turned = setup;
    turned.setLandscape(true);
    s.first->fitPictureFrame(turned);
    // 528 across and 408 down, about the middles the frames had.
    expectAxis(*s.first->getPicture().getSheetFrame(), 304, 40 - 60, 304, 40 - 60 - 408, 528);
    expectAxis(*s.second->getPicture().getSheetFrame(), 204, -60, 204, -468, 528);
}
