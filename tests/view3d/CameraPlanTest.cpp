// A camera in plan views: the symbol's faces by tilt, what it draws on an
// off-screen device and where, its bounds, how it is picked, and how its two
// ends are dragged.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "shell/StringTable.h"
#include "view3d/camera.h"
#include "view3d/cameraPlan.h"

namespace {

constexpr double kPlanDeg = 3.14159265358979323846 / 180.0;

// Counts what a camera asks a plan view's context to draw.
class CountingContext : public drawingContext {
public:
    explicit CountingContext(TovelView* view) : drawingContext(view) {}
    void drawLine(const Location2& a, const Location2& b) override { lines.push_back({a, b}); }
    void drawText(textRecord&) override { ++texts; }
    void drawBlockInstance(cadBlockInst&) override {}
    void drawPolygon(const std::vector<Location2>& points) override { polygons.push_back(points); }
    bool hasDevice() const override { return false; }
    std::vector<std::pair<Location2, Location2>> lines;
    std::vector<std::vector<Location2>> polygons;
    int texts = 0;
};

camera planCamera()
{
    camera c(nullptr);
    c.setKind(camera::kFullCamera);
    c.setPosition(Location2(100.0, 60.0));
    c.setDirection(Vector2(1.0, 0.0, 50.0));
    c.setSymbolSize(10.0);
    return c;
}

TEST(CameraPlan, TheSymbolShowsThreeFacesLevelAndFourLookingUp)
{
    TovelView view;
    CountingContext context(&view);
    EXPECT_EQ(drawCameraSymbol(context, Location2(0, 0), 10.0, 0.0, 0.0), 3);
    EXPECT_EQ(context.polygons.size(), 3u);
    EXPECT_EQ(drawCameraSymbol(context, Location2(0, 0), 10.0, 0.0, -10.0 * kPlanDeg), 4);
    EXPECT_EQ(context.polygons.size(), 7u);
    // Level, the lens top runs from x 10 to 15 ahead of the eye.
    for (const Location2& p : context.polygons[0]) {
        EXPECT_GE(p.x, 10.0 - 1e-9);
        EXPECT_LE(p.x, 15.0 + 1e-9);
    }
    // Looking up, the body front stands at x 10 foreshortened by the tilt.
    const std::vector<Location2>& front = context.polygons[4];
    EXPECT_NEAR(front[0].x, 10.0 * std::cos(10.0 * kPlanDeg) + 15.0 * std::sin(-10.0 * kPlanDeg), 1e-9);
    // A direction angle turns the symbol about the eye.
    const std::array<Location2, 16> turned = projectSymbolPoints(Location2(5, 5), 10.0, 90.0 * kPlanDeg, 0.0);
    EXPECT_NEAR(turned[12].x, 5.0 - 5.0, 1e-9);
    EXPECT_NEAR(turned[12].y, 5.0 + 15.0, 1e-9);
}

TEST(CameraPlan, DrawnInAPlanViewOnlyAndInsideItsBounds)
{
    draw_test::Scene scene(240, 160);
    camera c = planCamera();
    c.setShowFocalPoint(false);
    c.setName("");
    scene.view.setViewType(8);
    {
        testing_support::ReportWatch watch(true);
        c.drawObject(scene.context);
        EXPECT_EQ(watch.count("314009991"), 1) << "a camera drawn outside a plan view is reported";
    }
    EXPECT_TRUE(scene.target.painted().empty()) << "an elevation view draws no camera";

    scene.view.setViewType(1);
    c.drawObject(scene.context);
    const auto painted = scene.target.painted();
    ASSERT_FALSE(painted.empty());
    BoundingBox box;
    c.addToBounds(nullptr, box);
    // The identity transform may flip y; the painted pixels lie within the
    // box in x and within its height about the eye.
    for (const auto& [x, y] : painted) {
        EXPECT_GE(x, box.minX - 1);
        EXPECT_LE(x, box.maxX + 1);
        EXPECT_LE(std::abs(double(y) - 60.0), (box.maxY - box.minY) / 2.0 + 1.0);
    }
}

TEST(CameraPlan, BoundsOfTheSymbolAndItsIndicators)
{
    camera c = planCamera();
    c.setShowFocalPoint(false);
    BoundingBox box;
    c.addToBounds(nullptr, box);
    EXPECT_EQ(box.minX, 70.0);
    EXPECT_EQ(box.maxX, 130.0);
    EXPECT_EQ(box.minY, 30.0);
    EXPECT_EQ(box.maxY, 90.0);

    // The focal point and the field-of-view lines grow it.
    c.setShowFocalPoint(true);
    c.setDirection(Vector2(1.0, 0.0, 150.0));
    c.setPerspective(true);
    c.setFovIndicatorLength(200.0);
    BoundingBox more;
    c.addToBounds(nullptr, more);
    EXPECT_NEAR(more.maxX, 100.0 + 200.0 * std::cos(22.5 * kPlanDeg), 1e-9);
    EXPECT_NEAR(more.maxY, 60.0 + 200.0 * std::sin(22.5 * kPlanDeg), 1e-9);

    // Whatever height the box had, the camera leaves it flat at zero.
    BoundingBox raised;
    raised.extendPoint(Location3(100.0, 60.0, 50.0));
    raised.extendPoint(Location3(100.0, 60.0, 80.0));
    c.addToBounds(nullptr, raised);
    EXPECT_EQ(raised.minZ, 0.0);
    EXPECT_EQ(raised.maxZ, 0.0);
}

TEST(CameraPlan, IndicatorsFollowTheKindAndBackClipping)
{
    TovelView view;
    view.setViewType(1);
    struct Case {
        int32_t kind;
        bool backClip;
        bool perspective;
        size_t lines;
    };
    // A plain camera: focal cross (2) and the dashed line; a perspective one
    // adds its two field-of-view lines; an elevation camera without back
    // clipping has no focal point; with it, the clip indicator's two lines
    // join the cross; a cross section adds one at its eye.
    for (const Case& k : {Case{camera::kFullCamera, false, false, 3}, Case{camera::kFullCamera, false, true, 5},
                          Case{camera::kWallElevationCamera, false, false, 0},
                          Case{camera::kWallElevationCamera, true, false, 5},
                          Case{camera::kCrossSectionCamera, true, false, 7}}) {
        camera c = planCamera();
        c.setKind(k.kind);
        c.setElevationCamera(k.kind == camera::kWallElevationCamera || k.kind == camera::kCrossSectionCamera);
        c.setHasBackClip(k.backClip);
        c.setPerspective(k.perspective);
        CountingContext context(&view);
        c.drawObject(context);
        EXPECT_EQ(context.lines.size(), k.lines) << k.kind << " " << k.backClip;
        EXPECT_EQ(context.polygons.size(), 3u);
    }
}

TEST(CameraPlan, PicksByTheSymbolCentreAndTheFocalLine)
{
    camera c = planCamera();
    // The symbol centre stands 5 ahead of the eye: (105, 60).
    EXPECT_TRUE(c.isPickedAt(Location2(105.0 + 4.5, 60.0 + 4.5)));
    c.setShowFocalPoint(false);
    EXPECT_FALSE(c.isPickedAt(Location2(105.0 + 5.5, 60.0 + 5.5)));
    c.setShowFocalPoint(true);
    EXPECT_FALSE(c.isPickedAt(Location2(105.0 + 5.0, 60.0 + 6.0))) << "11 away and 6 from the line";
    EXPECT_TRUE(c.isPickedAt(Location2(140.0, 64.0))) << "within 5 of the focal line";
    EXPECT_FALSE(c.isPickedAt(Location2(156.0, 60.0))) << "beyond the focal point";

    TovelView view;
    BoundingBox band;
    band.extendXY(Location2(101.0, 50.0));
    band.extendXY(Location2(120.0, 70.0));
    EXPECT_FALSE(c.hitTest(view, band, 0)) << "the band covers the symbol but not the eye";
    band.extendXY(Location2(99.0, 50.0));
    EXPECT_TRUE(c.hitTest(view, band, 0));
}

TEST(CameraPlan, DraggingTheEnds)
{
    camera c = planCamera();
    c.setRefreshFlags(0);
    c.setEndPoint(1, Location2(180.0, 60.0), 0);
    EXPECT_EQ(c.getFocalDistance(), 80.0);
    EXPECT_EQ(c.getRefreshFlags() & camera::kRefreshView, 0) << "straight along the line";
    c.setEndPoint(1, Location2(180.0, 100.0), 0);
    EXPECT_NE(c.getRefreshFlags() & camera::kRefreshView, 0) << "sideways";
    EXPECT_EQ(c.getEndPoint(1).x, 180.0);
    EXPECT_EQ(c.getEndPoint(1).y, 100.0);

    // The start of a plain camera moves with the focal point fixed.
    c.setEndPoint(0, Location2(180.0, 0.0), 0);
    EXPECT_NEAR(c.getEndPoint(1).y, 100.0, 1e-9);
    EXPECT_NEAR(c.getFocalDistance(), 100.0, 1e-9);

    // A back-clipped elevation camera dragged past its focal point keeps a
    // focal distance of 1 and stops clipping.
    camera e = planCamera();
    e.setElevationCamera(true);
    e.setFocalDistance(50.0);
    e.setEndPoint(0, Location2(120.0, 60.0), 0);
    EXPECT_TRUE(e.hasBackClip());
    EXPECT_EQ(e.getFocalDistance(), 30.0);
    EXPECT_EQ(e.getEndPoint(1).x, 150.0);
    e.setEndPoint(0, Location2(170.0, 60.0), 0);
    EXPECT_FALSE(e.hasBackClip());
    EXPECT_EQ(e.getPosition().x, 150.0);
    EXPECT_GE(e.getFocalDistance(), 1.0);
    e.setDirection(Vector2(1.0, 0.0, 0.25));
    e.setFocalDistance(0.0);
    EXPECT_EQ(e.getFocalDistance(), 1.0);
}

} // namespace

// The letter of each technique comes from the program's texts, and a camera
// names its kind by them.
TEST(CameraPlan, TechniqueLettersAndKindNames)
{
    testing_support::ReportWatch watch;
    const char* letters[] = {"S", "G", "E", "D", "T", "P", "V", "W", "L"};
    for (int32_t technique = 0; technique < 9; ++technique) {
        EXPECT_EQ(getTechniqueLetter(technique), letters[technique]) << technique;
    }
    EXPECT_EQ(getTechniqueLetter(9), "");
    const struct {
        int32_t kind;
        bool perspective;
        const char* name;
    } kinds[] = {{8, true, "Floor Camera"},
                 {9, true, "Full Camera"},
                 {4, false, "Wall Elevation Camera"},
                 {6, false, "Cross Section Camera"},
                 {2, true, "Perspective Floor Overview Camera"},
                 {2, false, "Orthographic Floor Overview Camera"},
                 {3, true, "Perspective Full Overview Camera"},
                 {3, false, "Orthographic Full Overview Camera"},
                 {11, false, "Unknown Camera"}};
    for (const auto& k : kinds) {
        camera c(nullptr);
        c.setKind(k.kind);
        c.setPerspective(k.perspective);
        EXPECT_EQ(loadResourceString(c.getTypeNameStringId()), k.name) << k.kind;
        // The type name a camera is listed by is its name in use.
        c.setName("Hall");
        EXPECT_EQ(c.getTypeName(), "Hall") << k.kind;
    }
    // A missing text would have been reported.
    EXPECT_EQ(watch.added().size(), 0u);
}

// A camera made for a floor or full camera view looks in perspective.
TEST(CameraPlan, FloorAndFullCamerasForANewViewLookInPerspective)
{
    for (const int32_t kind : {2, 3, 4, 6, 7, 8, 9}) {
        const camera made(nullptr, false, camera::Position{0.0, 0.0, Vector2(1.0, 0.0, 100.0), 0.0}, kind, 0);
        EXPECT_EQ(made.isPerspective(), kind >= 7) << kind;
    }
}
