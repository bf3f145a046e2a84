// The context edit feedback is drawn through: on the plan it puts lines
// where the window context does; on a face of a 3D view it draws the face's
// points where the view's projection shows them; a surface selected for a
// scope is put back after it; selected polylines draw their faces on them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLineEditSurface.h"
#include "cad/Slab.h"
#include "cad/polyLine.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "edit/EditDrawingContext.h"
#include "edit/EditTestSupport.h"
#include "edit/edit.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "shape/Surface.h"
#include "view3d/viewScene.h"

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

double distanceToSegment(const Location2& p, const Location2& a, const Location2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.distanceTo(Location2(a.x + t * dx, a.y + t * dy));
}

// Whether some painted pixel lies within the distance of the point.
// The default allows for a device line leaving out its last pixel.
bool paintedNear(const Pixels& pixels, const Location2& point, double within = 2.2)
{
    return std::any_of(pixels.begin(), pixels.end(), [&](const auto& p) {
        return Location2(p.first, p.second).distanceTo(point) <= within;
    });
}

class EditDrawingContextTest : public edittest::EditFixture {
protected:
    EditDrawingContextTest()
        : mFlat(useFlatTransform()), mTarget(400, 300), mWindowContext(&mView, mTarget.holder),
          mOther(400, 300), mOtherContext(&mView, mOther.holder)
    {
        for (windContext* context : {&mWindowContext, &mOtherContext}) {
            context->setLayerGroup(&mLayers.mGroup);
            context->setTransform(mFlat);
        }
        mEdit = new edit(mView);
    }
    ~EditDrawingContextTest() override { endEdit(); }

    // The window shows a parallel 3D view from above and aside.
    void view3D()
    {
        mEditWindow.m3D = true;
        mView.getDevTrans3().placeCamera(Location3(5, 5, 0), 100.0, 30.0, 60.0);
        mView.getDevTrans3().zoomBy(20.0);
    }
    Location2 device3D(const Location3& p) const
    {
        double depth = 0.0;
        return mView.getDevTrans3().planToDevice(p, depth);
    }

    devTrans mFlat;
    draw_test::Layers mLayers;
    draw_test::Target mTarget;
    windContext mWindowContext;
    draw_test::Target mOther;
    windContext mOtherContext;
};

} // namespace

TEST_F(EditDrawingContextTest, OnThePlanALineLandsWhereThePlanContextPutsItsPointOfTheSurface)
{
    struct Case {
        const char* name;
        Surface surface;
        Location2 shift; // where the surface puts the plan origin
    };
    const Case cases[] = {
        {"the plan", Surface(), Location2(0, 0)},
        {"a horizontal plane moved aside", Surface(Location3(0.31, -0.22, 0), Location3(1, 0, 0), Location3(0, 1, 0)),
         Location2(0.31, -0.22)},
        {"the top face of a slab", Surface(Location3(0, 0, 8), Location3(1, 0, 0), Location3(0, 1, 0)),
         Location2(0, 0)},
    };
    const Location2 from(-0.43, -0.31);
    const Location2 to(0.52, 0.27);
    for (const Case& c : cases) {
        std::fill(mTarget.bitmap->pixels.begin(), mTarget.bitmap->pixels.end(), draw_test::kWhite);
        std::fill(mOther.bitmap->pixels.begin(), mOther.bitmap->pixels.end(), draw_test::kWhite);
        mEdit->setEditSurface(c.surface);
        {
            EditDrawingContext feedback(mWindowContext, *mEdit);
            draw_test::blackLine(feedback, from, to);
        }
        draw_test::blackLine(mOtherContext, Location2(from.x + c.shift.x, from.y + c.shift.y),
                             Location2(to.x + c.shift.x, to.y + c.shift.y));
        const Pixels drawn = mTarget.painted();
        ASSERT_FALSE(drawn.empty()) << c.name;
        EXPECT_EQ(drawn, mOther.painted()) << c.name;
    }
}

TEST_F(EditDrawingContextTest, OnASideFaceOfA3DViewALineLandsAtTheProjectedPointsOfTheFace)
{
    view3D();
    // The vertical face over the x axis: u along x, v up.
    const Surface face(Location3(0, 0, 0), Location3(1, 0, 0), Location3(0, 0, 1));
    mEdit->setEditSurface(face);
    EditDrawingContext feedback(mWindowContext, *mEdit);
    const Location2 from(-2, 1);
    const Location2 to(6, 5);
    draw_test::blackLine(feedback, from, to);

    const Location2 a = device3D(Location3(-2, 0, 1));
    const Location2 b = device3D(Location3(6, 0, 5));
    ASSERT_GT(a.distanceTo(b), 20.0);
    ASSERT_TRUE(b.x > 2 && b.x < 398 && b.y > 2 && b.y < 298) << b.x << "," << b.y;
    ASSERT_TRUE(a.x > 2 && a.x < 398 && a.y > 2 && a.y < 298) << a.x << "," << a.y;
    const Pixels drawn = mTarget.painted();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(paintedNear(drawn, a));
    EXPECT_TRUE(paintedNear(drawn, b));
    for (const auto& p : drawn) {
        EXPECT_LE(distanceToSegment(Location2(p.first, p.second), a, b), 1.5) << p.first << "," << p.second;
    }
    // Not where the plan point itself would be seen.
    ASSERT_GT(device3D(Location3(to, 0)).distanceTo(b), 10.0);
    EXPECT_FALSE(paintedNear(drawn, device3D(Location3(to, 0)), 3.0));
}

// On a curved wall's face (a cylinder) a line of the plan along u is drawn
// round the face, not along its chord: every pixel lies on the projected
// arc, its middle too.
TEST_F(EditDrawingContextTest, OnACylinderALineAlongItIsDrawnRoundIt)
{
    view3D();
    constexpr double kRadius = 4.0;
    constexpr double kQuarter = 1.5707963267948966;
    mEdit->setEditSurface(
        Surface::cylinder(Location3(5, 5, 0), kRadius, 0.0, 1.0, kRadius, kRadius * kQuarter, true));
    EditDrawingContext feedback(mWindowContext, *mEdit);
    draw_test::blackLine(feedback, Location2(0.0, 1.0), Location2(kRadius * kQuarter, 1.0));

    std::vector<Location2> arc;
    for (int i = 0; i <= 64; ++i) {
        const double a = kQuarter * i / 64.0;
        arc.push_back(device3D(Location3(5 + kRadius * std::cos(a), 5 + kRadius * std::sin(a), 1.0)));
    }
    for (const Location2& p : {arc.front(), arc.back()}) {
        ASSERT_TRUE(p.x > 2 && p.x < 398 && p.y > 2 && p.y < 298) << p.x << "," << p.y;
    }
    // The arc's middle stands well off the chord.
    ASSERT_GT(distanceToSegment(arc[32], arc.front(), arc.back()), 10.0);
    const Pixels drawn = mTarget.painted();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(paintedNear(drawn, arc.front()));
    EXPECT_TRUE(paintedNear(drawn, arc[32]));
    EXPECT_TRUE(paintedNear(drawn, arc.back()));
    for (const auto& p : drawn) {
        double nearest = 1e9;
        for (size_t i = 1; i < arc.size(); ++i) {
            nearest = std::min(nearest, distanceToSegment(Location2(p.first, p.second), arc[i - 1], arc[i]));
        }
        EXPECT_LE(nearest, 1.5) << p.first << "," << p.second;
    }
}

TEST_F(EditDrawingContextTest, ASelectedSurfaceLastsForItsScopeAndIsACopy)
{
    view3D();
    EditDrawingContext feedback(mWindowContext, *mEdit);
    const std::shared_ptr<const Surface> before = feedback.getEditSurface();
    ASSERT_TRUE(before);
    EXPECT_TRUE(sameSurface(before, mEdit->getEditSurface()));
    // The context holds its own copy of the edit's surface.
    EXPECT_NE(before.get(), mEdit->getEditSurface().get());

    const auto face = std::make_shared<const Surface>(Location3(0, 0, 0), Location3(1, 0, 0), Location3(0, 0, 1));
    {
        drawingContext::surfaceSelector selected(feedback, face);
        EXPECT_TRUE(sameSurface(feedback.getEditSurface(), face));
        EXPECT_NE(feedback.getEditSurface().get(), face.get());
        draw_test::blackLine(feedback, Location2(-2, 1), Location2(6, 5));
    }
    EXPECT_TRUE(sameSurface(feedback.getEditSurface(), before));
    EXPECT_FALSE(sameSurface(feedback.getEditSurface(), face));
    // What was drawn in the scope lay on the face.
    EXPECT_TRUE(paintedNear(mTarget.painted(), device3D(Location3(6, 0, 5))));
}

TEST_F(EditDrawingContextTest, OffThePlanFillsAreOutlinesAndFlatDrawingStaysOnThePlan)
{
    mEdit->setEditSurface(Surface(Location3(0.2, 0.1, 0), Location3(1, 0, 0), Location3(0, 1, 0)));
    EditDrawingContext feedback(mWindowContext, *mEdit);
    const std::vector<Location2> square{Location2(-0.3, -0.3), Location2(0.3, -0.3), Location2(0.3, 0.3),
                                       Location2(-0.3, 0.3)};
    {
        drawingContext::layerSelector layer(feedback, 0, 1, 0, rgbColor(0, 0, 0));
        feedback.fillPolygon(square, 1, 0.0, 0.0, rgbColor(0, 0, 0), 0.0, 0.0, 0);
    }
    const Pixels drawn = mTarget.painted();
    ASSERT_FALSE(drawn.empty());
    // The outline through the moved corners, nothing inside.
    EXPECT_TRUE(paintedNear(drawn, mWindowContext.planToDevice(Location2(0.5, 0.4))));
    EXPECT_TRUE(paintedNear(drawn, mWindowContext.planToDevice(Location2(-0.1, -0.2))));
    EXPECT_FALSE(paintedNear(drawn, mWindowContext.planToDevice(Location2(0.2, 0.1)), 3.0));

    // With the flat-drawing flag the plain window line is drawn.
    {
        drawingContext::flatDrawingScope flat(feedback, true);
        draw_test::blackLine(feedback, Location2(-0.6, 0.45), Location2(-0.4, 0.45));
    }
    const Pixels after = mTarget.painted();
    EXPECT_TRUE(paintedNear(after, mWindowContext.planToDevice(Location2(-0.5, 0.45))));
    EXPECT_FALSE(paintedNear(after, mWindowContext.planToDevice(Location2(-0.3, 0.47))));
}

TEST_F(EditDrawingContextTest, ASelectedSideFaceOfASlabIsDrawnOnItsFaceIn3D)
{
    view3D();
    polyLineS2 slab;
    const Location2 p[4] = {Location2(0, 0), Location2(10, 0), Location2(10, 10), Location2(0, 10)};
    for (int i = 0; i < 4; ++i) {
        slab.appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    slab.setClosed(true);
    slab.setElevation(0.0);
    slab.setThickness(4.0);
    slab.recalculate();
    std::shared_ptr<FindInfoData> face;
    makePolylineEditSurfaceData(face, 1);
    // The solid's twelve edges.
    std::vector<std::pair<Location2, Location2>> edges;
    for (int i = 0; i < 4; ++i) {
        const Location2& s = p[i];
        const Location2& e = p[(i + 1) % 4];
        edges.emplace_back(device3D(Location3(s, 0)), device3D(Location3(e, 0)));
        edges.emplace_back(device3D(Location3(s, -4)), device3D(Location3(e, -4)));
        edges.emplace_back(device3D(Location3(s, -4)), device3D(Location3(s, 0)));
    }
    plan floor(&mDocument);
    mView.setBasePlanPtr(&floor);
    // Drawn selected straight into a feedback context, and as the window
    // paints the edit of the slab.
    for (const bool asPainted : {false, true}) {
        std::fill(mTarget.bitmap->pixels.begin(), mTarget.bitmap->pixels.end(), draw_test::kWhite);
        endEdit();
        mEdit = new edit(mView);
        if (asPainted) {
            mEdit->setObject(&slab);
        }
        mEdit->setSurfaceParams(face);
        if (asPainted) {
            mEdit->drawEditFeedback(mWindowContext);
        } else {
            EditDrawingContext feedback(mWindowContext, *mEdit);
            slab.drawSelected(feedback, *mEdit);
        }
        const Pixels drawn = mTarget.painted();
        ASSERT_FALSE(drawn.empty()) << asPainted;
        // Every pixel lies on one of the edges.
        for (const auto& px : drawn) {
            const Location2 q(px.first, px.second);
            double nearest = 1e300;
            for (const auto& [a, b] : edges) {
                nearest = std::min(nearest, distanceToSegment(q, a, b));
            }
            EXPECT_LE(nearest, 2.0) << asPainted << " " << px.first << "," << px.second;
        }
        // The corners of the side face and the bottom outline are shown.
        for (const Location3& corner : {Location3(10, 0, -4), Location3(10, 10, -4), Location3(0, 10, -4)}) {
            EXPECT_TRUE(paintedNear(drawn, device3D(corner)))
                << asPainted << " " << corner.x << "," << corner.y << "," << corner.z;
        }
    }
    endEdit();
    mView.setBasePlanPtr(nullptr);
}

TEST_F(EditDrawingContextTest, AnEditStartsOnTheSurfaceItsViewShows)
{
    viewScene scene(&mDocument, nullptr);
    cadPlan sheet(&mDocument);
    sheet.setViewDirection(Location3(0.0, -3.0, 0.0));

    struct Case {
        const char* name;
        bool window3D;
        bool withScene;
        bool sceneSheet;
        Location3 normal; // the expected normal, up to its sign
    };
    view3D();
    const Location3 sightIn3D = mView.getDevTrans3().getViewDirection().normalized();
    const Case cases[] = {
        {"a plan window", false, true, false, Location3(0, 0, 1)},
        {"a 3D view of a scene", true, true, false, sightIn3D},
        {"a 3D view of an elevation sheet", true, true, true, Location3(0, 1, 0)},
        {"a 3D view without a scene", true, false, false, Location3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        mEditWindow.m3D = c.window3D;
        scene.setCadPlan(c.sceneSheet ? &sheet : nullptr);
        mView.setViewScene(c.withScene ? &scene : nullptr);
        endEdit();
        mEdit = new edit(mView);
        const std::shared_ptr<const Surface> surface = mEdit->getEditSurface();
        ASSERT_TRUE(surface) << c.name;
        EXPECT_NEAR(std::fabs(surface->getNormal().dot(c.normal)), 1.0, 1e-9) << c.name;
        EXPECT_NEAR(surface->getPoint(Location2(0, 0)).magnitude(), 0.0, 1e-9) << c.name;
    }
    mView.setViewScene(nullptr);
}

TEST_F(EditDrawingContextTest, AHandleWhosePointThe3DViewDoesNotShowIsNotDrawn)
{
    mEditWindow.m3D = true;
    devTrans3& view = mView.getDevTrans3();
    CameraPlacement camera;
    // From (0, -50, 20) towards the origin.
    camera.viewSegment = segment3(Location3(0, -50, 20), Location3(0, 50, -20));
    camera.perspective = true;
    camera.fieldOfView = 0.8;
    camera.nearDist = 1.0;
    view.placeFromCamera(camera);
    ASSERT_TRUE(view.isPerspective());

    auto behavior = std::make_unique<edittest::RecordingBehavior>(mLog);
    behavior->addHandle(100.0, 100.0);
    behavior->addHandle(300.0, 200.0);
    // The first in front of the camera, the second behind it.
    behavior->handles()[0].position = Location2(0, 0);
    behavior->handles()[1].position = Location2(0, -80);
    edittest::RecordingBehavior& recording = *behavior;
    mEdit->pushBehavior(std::move(behavior));
    recording.drawHandles(mWindowContext);
    const Pixels drawn = mTarget.painted();
    EXPECT_TRUE(paintedNear(drawn, Location2(100, 100), 5.0));
    EXPECT_FALSE(paintedNear(drawn, Location2(300, 200), 8.0));

    // Seen on the plan, both are drawn.
    mEditWindow.m3D = false;
    recording.drawHandles(mWindowContext);
    EXPECT_TRUE(paintedNear(mTarget.painted(), Location2(300, 200), 5.0));
}
