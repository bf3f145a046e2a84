// The aerial view's fit of the whole plan, its drags and what it paints
// without a plan view in front.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "app/aerialView.h"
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

struct Frame {
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "aerial")) {}
    ~Frame() { frame->Destroy(); }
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
