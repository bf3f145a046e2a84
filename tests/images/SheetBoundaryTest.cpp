// The sheet boundary: the frame of a sheet at its drawing scale, its record,
// where it is shown, picked and drawn (by its pixels), and its bounds with
// the paper margin.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/basePlanWindow.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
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
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "model/TaggedObjectStream.h"
#include "platform/CrossBox.h"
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
        // The flag is set for screen drawing and cleared for previews.
        s.scene.context.setPreview(!c.previewContext);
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
    // Drawn as a window draws (the flag set), not as a preview.
    s.scene.context.setPreview(true);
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

namespace {

// The sheet frames a picture's list holds.
std::vector<const pictframe*> framesIn(const picture& frames)
{
    std::vector<const pictframe*> found;
    for (int32_t i = 0; i < frames.getObjectList().size(); ++i) {
        if (const auto* frame = dynamic_cast<const pictframe*>(frames.getObjectList().getAt(i))) {
            found.push_back(frame);
        }
    }
    return found;
}

// The picture's stored form read into the floor's picture.
void readPicture(plan& floor, const std::vector<uint8_t>& bytes)
{
    memoryBufferIOStream in(bytes);
    floor.getPicture().read(in);
    EXPECT_EQ(in.tell(), bytes.size());
}

} // namespace

TEST(PlanSheetFrame, APictureMakesItsFrameInItsListOnDemandAndTheMadeOneCoversNoSheet)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    EXPECT_EQ(frames.getObjectList().size(), 0) << "a new picture holds nothing";
    EXPECT_EQ(frames.findSheetFrame(), nullptr);
    EXPECT_EQ(frames.copySheetFrame(), nullptr);
    try {
        frames.getSheetFrame();
        ADD_FAILURE() << "no exception";
    } catch (const VixException& missing) {
        EXPECT_EQ(missing.getCode(), 272000002);
    }

    auto* line = new Line(pvector(Location2(1.0, 2.0), Location2(50.0, 2.0)));
    frames.addObject(line, -1, 1);
    pictframe* made = frames.ensureSheetFrame();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(frames.getObjectList().getAt(1), made) << "after the last slot";
    EXPECT_EQ(made->getPictureIndex(), 1);
    EXPECT_EQ(frames.getSheetFrameSlot(), 1);
    EXPECT_EQ(&frames.getSheetFrame(), made);
    EXPECT_EQ(made->getPicture(), &frames);
    EXPECT_EQ(made->getLayerNumber(), 0);
    EXPECT_EQ(frames.ensureSheetFrame(), made) << "ensuring again makes no second one";
    EXPECT_EQ(framesIn(frames).size(), 1u);
    // One unit down from the origin, no width.
    expectAxis(*made, 0, 0, 0, -1, 0);
    EXPECT_FALSE(made->coversSheet());

    // Even where the plan shows its sheet, the stub is not shown, adds no
    // bounds and cannot be snapped to: no paper round the origin.
    ASSERT_TRUE(s.first->getSheetSetup().showsSheet());
    EXPECT_TRUE(made->neverDisplayed());
    Scene scene;
    scene.view.setPrintPreview(true);
    EXPECT_TRUE(made->isHiddenIn(scene.context)) << "not even in print preview";
    BoundingBox bounds(0);
    made->addToBounds(&scene.view, bounds);
    EXPECT_FALSE(bounds.isValid());
    Location2 snapped;
    SnapExtensionList extensions;
    EXPECT_FALSE(made->getSnapGeometry(0, Location2(0.0, -0.5), 10.0, extensions, snapped));

    // Fitted, it is the same object covering the sheet.
    s.first->fitPictureFrame(s.first->getSheetSetup());
    EXPECT_EQ(frames.findSheetFrame(), made);
    EXPECT_TRUE(made->coversSheet());
    EXPECT_FALSE(made->neverDisplayed());
    EXPECT_EQ(framesIn(frames).size(), 1u);
}

TEST(PlanSheetFrame, TheFrameIsStoredWithTheObjectsAndReadsBackAsTheOnlyFrame)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    s.first->fitPictureFrame(s.first->getSheetSetup());
    s.first->getPicture().getSheetFrame().moveBy(Vector2(30.0, -12.0));
    auto* line = new Line(pvector(Location2(1.0, 2.0), Location2(50.0, 2.0)));
    s.first->getPicture().addObject(line, -1, 1);
    ASSERT_EQ(line->getPictureIndex(), 1);
    const std::vector<uint8_t> stored = s.pictureBytes(*s.first);

    // Another document's floor holds its own frame and a line of its own
    // before the read: the file's frame takes the place of its own, its
    // line waits for a slot after the read ones.
    TwoFloorSheet other;
    auto* before = new Line(pvector(Location2(-5.0, 0.0), Location2(-5.0, 9.0)));
    other.first->getPicture().addObject(before, -1, 1);
    readPicture(*other.first, stored);
    picture& read = other.first->getPicture();
    const std::vector<const pictframe*> frames = framesIn(read);
    ASSERT_EQ(frames.size(), 1u) << "one frame, not the file's and its own";
    EXPECT_EQ(frames[0]->getPictureIndex(), 0);
    EXPECT_EQ(&read.getSheetFrame(), frames[0]);
    expectAxis(*frames[0], 30, 251.5, 30, -276.5, 408);
    EXPECT_EQ(frames[0]->getPicture(), &read);
    ASSERT_EQ(read.getObjectList().size(), 3);
    EXPECT_EQ(read.getObjectList().getAt(2), before);
    // Written again without the line it held before, the read picture
    // stores as much as the first one did.
    read.takeObjectAt(2);
    delete before;
    // (Only the identities the other document gave differ.)
    EXPECT_EQ(other.pictureBytes(*other.first).size(), stored.size());
    EXPECT_EQ(frames[0]->getLayerNumber(), 0);

    // Read a second time over itself: still one frame.
    readPicture(*other.first, stored);
    EXPECT_EQ(framesIn(other.first->getPicture()).size(), 1u);
}

TEST(PlanSheetFrame, APictureStoredWithoutAFrameReadsWithoutOneAndTheFrameItHeldIsGone)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    // What builds before the frame joined the list wrote: the objects alone
    // and -1 for the frame's slot.
    auto* line = new Line(pvector(Location2(1.0, 2.0), Location2(50.0, 2.0)));
    s.first->getPicture().addObject(line, -1, 1);
    const std::vector<uint8_t> stored = s.pictureBytes(*s.first);

    // The floor it is read into had its sheet fitted: its frame does not
    // outlive the read, and no frame is made by reading.
    s.second->fitPictureFrame(s.first->getSheetSetup());
    ASSERT_EQ(framesIn(s.second->getPicture()).size(), 1u);
    readPicture(*s.second, stored);
    picture& read = s.second->getPicture();
    EXPECT_EQ(framesIn(read).size(), 0u);
    ASSERT_EQ(read.getObjectList().size(), 1);
    EXPECT_NE(dynamic_cast<const Line*>(read.getObjectList().getAt(0)), nullptr);
    EXPECT_EQ(read.findSheetFrame(), nullptr);
    // Fitted after the read, the plan has one frame again.
    s.second->fitPictureFrame(s.first->getSheetSetup());
    ASSERT_EQ(framesIn(read).size(), 1u);
    EXPECT_EQ(read.getSheetFrameSlot(), 1);
}

TEST(PlanSheetFrame, AFrameThatLeftItsSlotIsFoundWhereItIs)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    pictframe* frame = frames.ensureSheetFrame();
    frames.addObject(new Line(pvector(Location2(1.0, 2.0), Location2(50.0, 2.0))), -1, 1);
    ASSERT_TRUE(frames.moveToEnd(frame));
    EXPECT_EQ(frames.findSheetFrame(), frame);
    EXPECT_EQ(frames.getSheetFrameSlot(), 2);

    // A frame whose own slot number is wrong is reported and found by
    // where it lies.
    ASSERT_TRUE(frames.moveBack(frame, 0));
    frame->setPictureIndex(7);
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(frames.findSheetFrame(), frame);
    EXPECT_EQ(frames.getSheetFrameSlot(), 0);
    EXPECT_EQ(watch.count("pf == getCADList().at(pf->getSequence())"), 1);
    frame->setPictureIndex(0);
}

TEST(PlanSheetFrame, CopiedSettingsKeepTheFrameInItsSlotAndAGuardPutsThemBack)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    pictframe* own = frames.ensureSheetFrame();
    const std::unique_ptr<pictframe> loose(makePageFrame(s.first->getSheetSetup(), nullptr));
    EXPECT_EQ(frames.copySheetFrameFrom(*loose), own);
    EXPECT_EQ(frames.findSheetFrame(), own) << "the same object, not a new one";
    EXPECT_EQ(own->getPictureIndex(), 0);
    EXPECT_EQ(own->getPicture(), &frames);
    EXPECT_EQ(loose->getPicture(), nullptr);
    ASSERT_NE(loose->getLayerNumber(), 0);
    EXPECT_EQ(own->getLayerNumber(), 0) << "the plan's frame stays on layer 0, as it reads back";
    expectAxis(*own, 204, 0, 204, -528, 408);
    EXPECT_FALSE(own->neverDisplayed());
    s.first->getSheetSetup().setShowsSheet(false);
    EXPECT_TRUE(own->neverDisplayed());
    s.first->getSheetSetup().setShowsSheet(true);

    // A copy is the caller's, loose.
    const std::unique_ptr<pictframe> copy = frames.copySheetFrame();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), own);
    EXPECT_EQ(copy->getPicture(), nullptr);
    expectAxis(*copy, 204, 0, 204, -528, 408);

    {
        ValueGuard kept = makePictureFrameGuard(frames);
        pictframe printed(*own);
        printed.setHiddenForPrint(true);
        printed.moveBy(Vector2(50.0, 0.0));
        frames.copySheetFrameFrom(printed);
        EXPECT_TRUE(own->isHiddenForPrint());
        EXPECT_EQ(framesIn(frames).size(), 1u);
    }
    EXPECT_EQ(frames.findSheetFrame(), own);
    EXPECT_FALSE(own->isHiddenForPrint());
    expectAxis(*own, 204, 0, 204, -528, 408);

    // Taken out, the frame is gone; a guard then puts back its absence.
    frames.resetSheetFrame();
    EXPECT_EQ(frames.findSheetFrame(), nullptr);
    EXPECT_EQ(framesIn(frames).size(), 0u);
    {
        ValueGuard kept = makePictureFrameGuard(frames);
        frames.copySheetFrameFrom(*loose);
        EXPECT_NE(frames.findSheetFrame(), nullptr);
    }
    EXPECT_EQ(frames.findSheetFrame(), nullptr);
}

TEST(PlanSheetFrame, ADrawingOfItsOwnIsAnObjectButTheFrameCrossBoxesAndReferenceLayerOnes)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    picture& frames = s.first->getPicture();
    EXPECT_FALSE(frames.holdsDrawing()) << "nothing";
    frames.ensureSheetFrame();
    EXPECT_FALSE(frames.holdsDrawing()) << "the frame alone";
    frames.addObject(new CrossBox, -1, 1);
    EXPECT_FALSE(frames.holdsDrawing());
    auto* reference = new CadRect;
    reference->setLayerId(LayerID(9));
    frames.addObject(reference, -1, 1);
    EXPECT_FALSE(frames.holdsDrawing());
    auto* drawn = new CadRect;
    drawn->setLayerId(LayerID(0));
    frames.addObject(drawn, -1, 1);
    EXPECT_TRUE(frames.holdsDrawing());
}

TEST(PlanSheetFrame, TheShownFrameIsNoPartOfThePlansExtent)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    s.first->fitPictureFrame(s.first->getSheetSetup());
    ASSERT_FALSE(s.first->getPicture().getSheetFrame().neverDisplayed());
    s.first->getPicture().addObject(new Line(pvector(Location2(10.0, -20.0), Location2(50.0, -30.0))), -1, 1);
    s.first->invalidateBounds();
    BoundingBox extent(0);
    s.first->addToBounds(nullptr, extent);
    ASSERT_TRUE(extent.isValid());
    EXPECT_NEAR(extent.minX, 10.0, 1e-9);
    EXPECT_NEAR(extent.maxX, 50.0, 1e-9);
    EXPECT_NEAR(extent.minY, -30.0, 1e-9);
    EXPECT_NEAR(extent.maxY, -20.0, 1e-9);
}

TEST(PlanSheetFrame, FittingGivesEveryFloorItsFrameAndAMovedFrameKeepsItsMiddle)
{
    UnitSystemGuard units(false);
    TwoFloorSheet s;
    const sheetSetup& setup = s.first->getSheetSetup();
    s.first->fitPictureFrame(setup);
    for (plan* floor : {s.first, s.second}) {
        const pictframe* frame = floor->getPicture().findSheetFrame();
        ASSERT_NE(frame, nullptr);
        // A new frame keeps the middle of the picture's stub, half a unit
        // below the origin: the sheet lies round the origin.
        expectAxis(*frame, 0, 263.5, 0, -264.5, 408);
        EXPECT_EQ(frame->getPicture(), &floor->getPicture());
    }
    // The first floor's frame is moved over its house; then the paper turns.
    s.first->getPicture().findSheetFrame()->moveBy(Vector2(100.0, 40.0));
    sheetSetup turned = setup;
    turned.setLandscape(true);
    s.first->fitPictureFrame(turned);
    // 528 across and 408 down, about the middles the frames had.
    expectAxis(*s.first->getPicture().findSheetFrame(), 100, 303.5 - 60, 100, 303.5 - 60 - 408, 528);
    expectAxis(*s.second->getPicture().findSheetFrame(), 0, 263.5 - 60, 0, 263.5 - 60 - 408, 528);
}

TEST(SheetBoundaryDrawing, SelectedItShowsItsOutlineAndLeavesTheSheetClear)
{
    struct Case {
        const char* what;
        bool showSheet;
        bool printPreview;
        bool shown;
    };
    const Case cases[] = {
        {"sheet shown", true, false, true},
        {"print preview", false, true, true},
        {"sheet hidden", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameScene s;
        s.floor->getSheetSetup().setShowsSheet(c.showSheet);
        s.scene.view.setPrintPreview(c.printPreview);
        s.scene.context.setPreview(true);
        // Something drawn on the sheet stays in sight under the selection.
        blackLine(s.scene.context, s.scene.context.deviceToPlan(Location2(60, 40)),
                  s.scene.context.deviceToPlan(Location2(140, 40)));
        {
            // As the edit draws its selection: in the selection pen.
            drawingContext::singleColorScope single(s.scene.context);
            edit controller(s.scene.view);
            s.frame->drawSelected(s.scene.context, controller);
        }
        EXPECT_EQ(s.outlineShown(), c.shown);
        EXPECT_EQ(s.scene.target.at(100, 60), kWhite) << "the sheet is not covered";
        EXPECT_EQ(s.scene.target.at(150, 90), kWhite) << "the sheet is not covered";
        EXPECT_EQ(s.scene.target.at(100, 40), kBlack) << "the drawing on the sheet is covered";
    }
}
