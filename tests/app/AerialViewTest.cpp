// The aerial view's fit of the whole plan, its drags and what it paints
// without a plan view in front.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "app/aerialView.h"
#include "app/aerialViewContext.h"
#include "model/layerGroup.h"
#include "model/layerSetPreset.h"
#include "cad/Line.h"
#include "foundation/transform.h"
#include "host/DrawDevice.h"
#include "PlanWindowSupport.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

// An aerial view over fixed plan bounds, counting what it applies.
class BoundedAerialView : public aerialView {
public:
    BoundedAerialView(wxWindow* parent, DoubleRect bounds) : aerialView(parent), mBounds(bounds) {}
    int applied = 0;

protected:
    bool planBounds(DoubleRect& bounds) const override
    {
        bounds = mBounds;
        return true;
    }
    void applyRectangle() override { ++applied; }

private:
    DoubleRect mBounds;
};

// A frame for the test's windows; it and they are gone when the test ends
// (not at the program's exit, after the pictures of the windows).
struct Frame {
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "aerial")) {}
    ~Frame()
    {
        frame->Destroy();
        testing_support::pumpEventsUntil([this] { return wxTopLevelWindows.Find(frame) == nullptr; }, 2000);
    }
    wxFrame* frame;
};

} // namespace

TEST(AerialView, TheWholePlanFitsByTheSmallerRatio)
{
    struct Case {
        int width, height;
        DoubleRect bounds;
        bool valid;
        double scale;
    };
    const Case cases[] = {
        {200, 100, {0, 0, 400, 100}, true, 0.5},
        {200, 100, {-50, -20, 50, 180}, true, 0.5},
        {100, 100, {0, 0, 50, 25}, true, 2.0},
        {200, 100, {0, 0, 0, 100}, false, 0.0},
        {0, 100, {0, 0, 400, 100}, false, 0.0},
    };
    for (const Case& c : cases) {
        const AerialFit fit = fitAerialView(c.width, c.height, c.bounds);
        EXPECT_EQ(fit.valid, c.valid) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.width << "x" << c.height;
    }
    // The plan's top left corner lies at the client's origin, y grows down.
    const AerialFit fit = fitAerialView(200, 100, {0, 0, 400, 100});
    double x = 0, y = 0;
    fit.planToClient(400, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 200);
    EXPECT_DOUBLE_EQ(y, 50);
    fit.clientToPlan(100, 25, x, y);
    EXPECT_DOUBLE_EQ(x, 200);
    EXPECT_DOUBLE_EQ(y, 50);
    EXPECT_FALSE(isAerialPlanView(nullptr));
}

TEST(AerialView, ALeftDragSpansItsCornersAndLeavingAppliesIt)
{
    testing_support::ensureGui();
    Frame frame;
    auto* view = new BoundedAerialView(frame.frame, {0, 0, 400, 200});
    view->SetSize(0, 0, 200, 100);
    ASSERT_EQ(view->GetClientSize(), wxSize(200, 100));
    view->leftDown(50, 40);
    view->motion(30, 60, true, false);
    view->motion(10, 90, true, false);
    const DoubleRect client = view->getClientRectangle();
    EXPECT_DOUBLE_EQ(client.x0, 10);
    EXPECT_DOUBLE_EQ(client.y0, 40);
    EXPECT_DOUBLE_EQ(client.x1, 50);
    EXPECT_DOUBLE_EQ(client.y1, 90);
    // In plan coordinates, smaller corner first.
    EXPECT_DOUBLE_EQ(view->getRectangle().x0, 20);
    EXPECT_DOUBLE_EQ(view->getRectangle().y0, 20);
    EXPECT_DOUBLE_EQ(view->getRectangle().x1, 100);
    EXPECT_DOUBLE_EQ(view->getRectangle().y1, 120);
    EXPECT_EQ(view->applied, 0) << "a drag applies only when it ends";
    view->leave();
    EXPECT_EQ(view->applied, 1);
    EXPECT_FALSE(view->isLeftDragPending());
    view->leftUp();
    EXPECT_EQ(view->applied, 1) << "the drag was already applied";

    // A right drag keeps the size, centres the rectangle on the pointer and
    // applies at every step.
    view->rightDown(100, 50);
    EXPECT_TRUE(view->isRightDragActive());
    view->motion(120, 60, false, true);
    EXPECT_EQ(view->applied, 3);
    const DoubleRect moved = view->getClientRectangle();
    EXPECT_DOUBLE_EQ(moved.x0, 100);
    EXPECT_DOUBLE_EQ(moved.y0, 35);
    EXPECT_DOUBLE_EQ(moved.x1, 140);
    EXPECT_DOUBLE_EQ(moved.y1, 85);
    view->leave();
    EXPECT_FALSE(view->isRightDragActive());
}

namespace {

// An aerial view whose front view is the test's.
class FrontedAerialView : public aerialView {
public:
    FrontedAerialView(wxWindow* parent, TovelView* front) : aerialView(parent), mFront(front) {}

protected:
    TovelView* frontView() const override { return mFront; }

private:
    TovelView* mFront;
};

// The colours of the picture the view paints: how many pixels are not the colour.
int pixelsOtherThan(aerialView& view, const wxColour& colour)
{
    wxBitmap bitmap(60, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    view.paintTo(dc);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    int others = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            others += image.GetRed(x, y) != colour.Red() || image.GetGreen(x, y) != colour.Green() ||
                              image.GetBlue(x, y) != colour.Blue()
                          ? 1
                          : 0;
        }
    }
    return others;
}

} // namespace

TEST(AerialView, ACadDetailInFrontShowsOnlyTheWorkspace)
{
    testing_support::ensureGui();
    Frame frame;
    std::shared_ptr<Document> document = planwin_test::makeDocument();
    TovelView front;
    front.setBasePlanPtr(document->getFloorPlan(1));
    front.setViewType(2);
    auto* view = new FrontedAerialView(frame.frame, &front);
    view->SetSize(0, 0, 60, 40);
    const wxColour workspace = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    EXPECT_EQ(pixelsOtherThan(*view, workspace), 0);
    // The same plan as a plan view is overviewed on the background colour.
    testing_support::PreferencesGuard prefs;
    getPrefMgr().setColor(8, rgbColor(10, 200, 30));
    front.setViewType(1);
    EXPECT_TRUE(isAerialPlanView(&front));
    EXPECT_EQ(pixelsOtherThan(*view, wxColour(10, 200, 30)), 0);
    front.setBasePlanPtr(nullptr);
}

TEST(AerialView, WithoutAPlanViewInFrontOnlyTheWorkspaceShows)
{
    testing_support::ensureGui();
    Frame frame;
    // No plan window is in front in this test: the real front view is asked.
    auto* view = new aerialView(frame.frame);
    view->SetSize(0, 0, 60, 40);
    wxBitmap bitmap(60, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    view->paintTo(dc);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour workspace = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    int others = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            others += image.GetRed(x, y) != workspace.Red() || image.GetGreen(x, y) != workspace.Green() ||
                              image.GetBlue(x, y) != workspace.Blue()
                          ? 1
                          : 0;
        }
    }
    EXPECT_EQ(others, 0);
}

namespace {

// The picture the aerial view drew last, 0x00RRGGBB a pixel.
std::vector<uint32_t> pictureOf(const aerialView& view)
{
    std::unique_ptr<host::Device> device = host::getWindowDevice(view.getBufferKey());
    return device != nullptr ? device->target().pixels : std::vector<uint32_t>();
}

uint32_t pixelAt(const std::vector<uint32_t>& picture, int width, int x, int y)
{
    return picture[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Whether a pixel of the column x, rows y - 1 to y + 1, is not the colour.
bool markedNear(const std::vector<uint32_t>& picture, int width, int x, int y, uint32_t colour)
{
    for (int row = y - 1; row <= y + 1; ++row) {
        if (pixelAt(picture, width, x, row) != colour) {
            return true;
        }
    }
    return false;
}

// A plan 400 wide and 100 high: a long line along y = 0 and a short one at
// the top left; in front as a plan view over a 200 x 100 aerial view.
struct OverviewedPlan {
    OverviewedPlan()
    {
        getPrefMgr().setColor(8, rgbColor(10, 200, 30));
        document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 0))));
        document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 100), Location2(10, 100))));
        front.setDocument(document.get());
        front.setBasePlanPtr(document->getFloorPlan(1));
        front.setViewType(1);
        front.setTransform(devTrans(400.0, 300.0, 400.0, 300.0));
        // As the view of a plan window: it draws with its document's layers.
        front.setOpen(true);
    }
    ~OverviewedPlan() { front.setBasePlanPtr(nullptr); }

    testing_support::PreferencesGuard prefs;
    std::shared_ptr<Document> document = planwin_test::makeDocument();
    TovelView front;
    static constexpr uint32_t kBackground = 0x0AC81E;
};

} // namespace

TEST(AerialView, ThePlanIsDrawnFittedAndTurnsWithTheFrontView)
{
    testing_support::ensureGui();
    Frame frame;
    OverviewedPlan shown;
    auto* view = new FrontedAerialView(frame.frame, &shown.front);
    view->SetSize(0, 0, 200, 100);
    ASSERT_EQ(view->GetClientSize(), wxSize(200, 100));
    const AerialFit fit = view->currentFit();
    ASSERT_TRUE(fit.valid);
    EXPECT_NEAR(fit.scale, 0.5, 0.01);
    view->renderPicture();
    std::vector<uint32_t> picture = pictureOf(*view);
    ASSERT_EQ(picture.size(), 200u * 100u);
    // The long line runs across the middle row; above and below it, and down
    // the middle column, only the background.
    for (const int x : {20, 60, 100, 140, 180}) {
        EXPECT_TRUE(markedNear(picture, 200, x, 50, OverviewedPlan::kBackground)) << "line missing at " << x;
        EXPECT_EQ(pixelAt(picture, 200, x, 25), OverviewedPlan::kBackground) << x;
        EXPECT_EQ(pixelAt(picture, 200, x, 75), OverviewedPlan::kBackground) << x;
    }
    EXPECT_EQ(pixelAt(picture, 200, 100, 15), OverviewedPlan::kBackground);
    EXPECT_EQ(pixelAt(picture, 200, 100, 85), OverviewedPlan::kBackground);

    // The front view turned a quarter: the overview turns with it about its
    // centre, which the long line passes through.
    devTrans turned = shown.front.getTransform();
    ::transform quarter = turned.getTransform();
    quarter.applyOperation(::transform::kRotate, 0.0, 1.0);
    turned.setPlanTransform(quarter);
    shown.front.setTransform(turned);
    const double rotation = shown.front.getTransform().getTransform().getRotation();
    ASSERT_NE(rotation, 0.0);
    EXPECT_NEAR(view->currentFit().transform.getTransform().getRotation(), rotation, 1e-12);
    view->renderPicture();
    picture = pictureOf(*view);
    for (const int y : {15, 30, 70, 85}) {
        bool marked = false;
        for (int x = 99; x <= 101; ++x) {
            marked = marked || pixelAt(picture, 200, x, y) != OverviewedPlan::kBackground;
        }
        EXPECT_TRUE(marked) << "the turned line is missing at row " << y;
    }
    for (const int x : {20, 60, 140, 180}) {
        EXPECT_FALSE(markedNear(picture, 200, x, 50, OverviewedPlan::kBackground)) << "the line did not turn at " << x;
    }
}

TEST(AerialView, TheRectangleDrawnTwiceGivesThePixelsBack)
{
    testing_support::ensureGui();
    Frame frame;
    OverviewedPlan shown;
    auto* view = new FrontedAerialView(frame.frame, &shown.front);
    view->SetSize(0, 0, 200, 100);
    view->renderPicture();
    const std::vector<uint32_t> plain = pictureOf(*view);
    ASSERT_FALSE(view->isRectangleShown());
    // A drag draws the rectangle over the plan, with the plan line crossing it.
    view->leftDown(20, 20);
    view->motion(120, 80, true, false);
    ASSERT_TRUE(view->isRectangleShown());
    const std::vector<uint32_t> shownPicture = pictureOf(*view);
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        changed += plain[i] != shownPicture[i] ? 1 : 0;
    }
    // About its outline (2 x 100 + 2 x 60 pixels) changes, nothing inside.
    EXPECT_GT(changed, 250);
    EXPECT_LT(changed, 400);
    EXPECT_NE(pixelAt(shownPicture, 200, 70, 20), pixelAt(plain, 200, 70, 20));
    EXPECT_NE(pixelAt(shownPicture, 200, 20, 40), pixelAt(plain, 200, 20, 40));
    EXPECT_EQ(pixelAt(shownPicture, 200, 70, 35), pixelAt(plain, 200, 70, 35));
    // Drawn again it is gone, every pixel as the plan alone shows it.
    view->drawRectangle();
    EXPECT_FALSE(view->isRectangleShown());
    EXPECT_EQ(pictureOf(*view), plain);
    view->drawRectangle();
    EXPECT_EQ(pictureOf(*view), shownPicture);
    // A further move erases the old rectangle first: only the new one shows.
    view->motion(60, 90, true, false);
    view->drawRectangle();
    EXPECT_EQ(pictureOf(*view), plain);
}

TEST(AerialView, ItsContextShowsTheOverviewLayersAndPutsBackWhatItChanged)
{
    testing_support::ensureGui();
    OverviewedPlan shown;
    layerGroup& layers = shown.document->getLayerGroup();
    const std::string before = layers.getCurrentSetName();
    // Without a set of its own for overviews the document's set is kept.
    host::setWindowBuffer(&shown, 20, 10);
    {
        aerialViewContext context(&shown.front, std::make_shared<host::DCHolder>(host::getWindowDevice(&shown)));
        EXPECT_TRUE(context.isAerialView());
        EXPECT_EQ(context.getLayerGroup().getCurrentSetName(), before);
    }
    ASSERT_NE(layers.createDefaultPresetSet(kAerialViewSet, *shown.document), nullptr);
    const std::string overview = layers.getCurrentSetName();
    ASSERT_NE(overview, before);
    layers.setCurrentSet(before);
    shown.front.setShowReference(true);
    {
        aerialViewContext context(&shown.front, std::make_shared<host::DCHolder>(host::getWindowDevice(&shown)));
        EXPECT_EQ(&context.getLayerGroup(), &layers);
        EXPECT_EQ(layers.getCurrentSetName(), overview);
        EXPECT_FALSE(shown.front.isShowingReference());
        EXPECT_FALSE(context.isThickLines());
    }
    EXPECT_EQ(layers.getCurrentSetName(), before);
    EXPECT_TRUE(shown.front.isShowingReference());
    host::removeWindowBuffer(&shown);
}
