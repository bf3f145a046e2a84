// What a drag of a dormer works on: the preview of its roof outlines, which
// follows the roof plane under the cursor, turns to face up its slope,
// changes its depth with the slope and widens by the roof type, and never
// adds a wall or plane to the plan; the dormer built again when the drag
// ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "draw/DrawFixture.h"
#include "foundation/transform.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditObjectCopy.h"
#include "foundation/Location3.h"
#include "RoofPlaneFixture.h"
#include "roof/Roof.h"
#include "roof/dormTempDraw.h"
#include "roof/dormerBox.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

double previewPitchOf(double rise)
{
    return std::atan(rise) * 180.0 / std::numbers::pi;
}

// An exterior wall along the x axis from 0 to 720 (its outside +y) under
// three roof planes rising from y 12 into -y, 240 wide each: 6 in 12 from
// x 0, then the given slope, then a third one; a dormer 40 wide built on
// the first one, its front 5 in outside the wall at x 100.
struct Site {
    Site() { house.wall({0, 0}, {720, 0}); }
    Roof* roof(double rise, double x)
    {
        Roof* plane = roof_test::rectanglePlane(240.0, 1000.0, previewPitchOf(rise), 100.0).release();
        plane->move(Location3(x, 12.0, 0.0));
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
        return plane;
    }
    dormerBox* dormer(int32_t type)
    {
        auto* made = new dormerBox();
        made->setWidth(40.0);
        made->setRoofType(type);
        house.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(house.document);
        return made;
    }
    // The plan's walls and the objects of its picture.
    std::pair<int, int> counts() const
    {
        int walls = 0;
        for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
            walls += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        int objects = 0;
        auto& list = house.floor->getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            objects += list.getAt(i) != nullptr ? 1 : 0;
        }
        return {walls, objects};
    }
    static std::vector<Location2> cornersOf(const polyLine& outline)
    {
        std::vector<Location2> corners;
        for (int32_t e = 0; e < outline.numEdges(); ++e) {
            corners.push_back(outline.getLine(e).getStart());
        }
        return corners;
    }
    rooms_test::WallPlan house;
};

} // namespace

namespace {

Location2 shifted(const Location2& p, double dx, double dy)
{
    return Location2(p.x + dx, p.y + dy);
}

// How far edge e of the outline lies beside where the edge of the other
// outline was, along that edge's right normal.
double edgeShift(const polyLine& now, const polyLine& was, int32_t e)
{
    const Line& before = was.getLine(e);
    const Vector2 d = before.getDirection(STARTV);
    const Location2 p = now.getLine(e).getStart();
    const Location2 q = before.getStart();
    return (p.x - q.x) * d.dy - (p.y - q.y) * d.dx;
}

bool sameOutline(const polyLine& a, const polyLine& b, double dx = 0.0, double dy = 0.0)
{
    if (a.numEdges() != b.numEdges()) {
        return false;
    }
    for (int32_t e = 0; e < a.numEdges(); ++e) {
        if (a.getLine(e).getStart().distanceTo(shifted(b.getLine(e).getStart(), dx, dy)) > 1e-9 ||
            a.getLine(e).getEndPoint(ENDV).distanceTo(shifted(b.getLine(e).getEndPoint(ENDV), dx, dy)) > 1e-9) {
            return false;
        }
    }
    return true;
}

} // namespace

// A built Gable dormer gives a preview of its side plane and its mirror,
// standing on the dormer's host plane; the edges where the two meet are
// hidden. A dormer never built has no outlines, no host and slope 1.
TEST(DormerPreview, ThePreviewCopiesTheOutlinesOfTheDormersRoofPlanes)
{
    Site site;
    Roof* host = site.roof(0.5, 0.0);
    dormerBox* made = site.dormer(dormerBox::kGable);
    dormerBox* unbuilt = site.dormer(dormerBox::kGable);
    unbuilt->setAxis(pvector(Location2(500, -100), Vector2(0.0, -1.0, 60.0)));
    ASSERT_EQ(made->buildDormer(*site.house.floor, Location2(100, 5)), 0);
    const EditObjectCopy copy = made->makeEditCopy();
    EXPECT_FALSE(copy.getSecond());
    auto* preview = dynamic_cast<dormTempDraw*>(copy.getFirst().get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getHostPlane(), host);
    EXPECT_NEAR(preview->getHostSlope(), 0.5, 1e-12);
    EXPECT_EQ(preview->getDocument(), &site.house.document);
    EXPECT_EQ(preview->getAxis().getStart().distanceTo(made->getAxis().getStart()), 0.0);
    EXPECT_EQ(preview->getLength(), made->getLength());
    EXPECT_EQ(preview->getWidth(), made->getWidth());
    ASSERT_EQ(preview->getOutlineCount(), 2u);
    EXPECT_TRUE(sameOutline(*preview->getOutline(0), *made->getDormPlane(1)));
    EXPECT_TRUE(sameOutline(*preview->getOutline(1), *made->getDormPlane(3)));
    for (int32_t e = 0; e < preview->getOutline(0)->numEdges(); ++e) {
        EXPECT_EQ((preview->getOutline(0)->getLine(e).getLineFlags() & Line::kLineFlag0) != 0, e == 2) << e;
        EXPECT_EQ(preview->getOutline(1)->getLine(e).getLineFlags() & Line::kLineFlag0, 0) << e;
    }
    // A clone carries its own outlines.
    std::unique_ptr<lobject> cloned(preview->clone());
    auto* twin = dynamic_cast<dormTempDraw*>(cloned.get());
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(twin->getOutlineCount(), 2u);
    EXPECT_NE(twin->getOutline(0), preview->getOutline(0));
    EXPECT_TRUE(sameOutline(*twin->getOutline(0), *preview->getOutline(0)));
    EXPECT_EQ(twin->getHostPlane(), host);

    const EditObjectCopy bare = unbuilt->makeEditCopy();
    auto* empty = dynamic_cast<dormTempDraw*>(bare.getFirst().get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getOutlineCount(), 0u);
    EXPECT_EQ(empty->getHostPlane(), nullptr);
    EXPECT_EQ(empty->getHostSlope(), 1.0);
}

// Dragged onto another plane the preview turns to face up that plane's
// slope and takes the depth that keeps its walls' height: the old slope
// over the new one. Within its plane, onto a slope within 0.01 of its own
// or onto a nearly flat plane, its depth stays.
TEST(DormerPreview, DraggedOntoAnotherPlaneItFacesUpItsSlopeAtTheDepthTheSlopeGives)
{
    struct Case {
        const char* what;
        double rise;     // of the plane the drag ends on, 240 to 480
        bool turned;     // that plane rises into +x instead
        double dx;       // the drag
        double ratio;    // of the depth
    };
    const Case cases[] = {
        {"onto 12 in 12", 1.0, false, 240.0, 0.5},
        {"onto 3 in 12", 0.25, false, 240.0, 2.0},
        {"within its plane", 1.0, false, 40.0, 1.0},
        {"onto a slope less than 0.01 steeper", 0.508, false, 240.0, 1.0},
        {"onto a slope 0.012 steeper", 0.512, false, 240.0, 0.5 / 0.512},
        {"onto a nearly flat plane", 0.005, false, 240.0, 1.0},
        {"onto a plane rising across", 0.5, true, 240.0, 1.0},
        {"onto a steeper plane rising across", 1.0, true, 240.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site site;
        site.roof(0.5, 0.0);
        Roof* next = site.roof(c.rise, 240.0);
        if (c.turned) {
            // Its baseline along its left side, so that it rises into +x.
            next->getBaseline().setFromPoints(Location2(240, -988), Location2(240, 12));
            next->recompute();
        }
        dormerBox* made = site.dormer(dormerBox::kGable);
        ASSERT_EQ(made->buildDormer(*site.house.floor, Location2(100, 5)), 0);
        const EditObjectCopy copy = made->makeEditCopy();
        auto& preview = dynamic_cast<dormTempDraw&>(*copy.getFirst());
        const pvector axis = preview.getAxis();
        const polyLine before(*preview.getOutline(0), true);
        const polyLine mirrorBefore(*preview.getOutline(1), true);

        preview.move(Location3(c.dx, 0.0, 0.0));
        const Location2 origin = shifted(axis.getStart(), c.dx, 0.0);
        EXPECT_LT(preview.getAxis().getStart().distanceTo(origin), 1e-9) << "the origin moves with the drag";
        EXPECT_NEAR(preview.getLength(), axis.getLength() * c.ratio, 1e-9);
        const Vector2 up = preview.getAxis().getDirection(STARTV);
        EXPECT_NEAR(up.dx, c.turned ? 1.0 : 0.0, 1e-9);
        EXPECT_NEAR(up.dy, c.turned ? 0.0 : -1.0, 1e-9);
        EXPECT_EQ(preview.getHostPlane(), c.dx > 100.0 ? next : made->getDormPlane(0)->getContainer());
        if (c.turned) {
            continue;
        }
        // The valley, the first edge of each outline running across the
        // box, is stretched from the front; every other corner moves with
        // the drag.
        const auto expectStretched = [&](const polyLine& now, const polyLine& was, int32_t valley) {
            for (int32_t e = 0; e < was.numEdges(); ++e) {
                const Location2 p = was.getLine(e).getStart();
                const bool onValley = e == valley || e == (valley + 1) % was.numEdges();
                const double t = axis.getStart().y - p.y;
                const Location2 expected(p.x + c.dx, onValley ? axis.getStart().y - t * c.ratio : p.y);
                EXPECT_LT(now.getLine(e).getStart().distanceTo(expected), 1e-6)
                    << "corner " << e << " at " << now.getLine(e).getStart().x << ", " << now.getLine(e).getStart().y;
            }
        };
        expectStretched(*preview.getOutline(0), before, 3);
        expectStretched(*preview.getOutline(1), mirrorBefore, 0);
    }
}

// A width changed on side 0 or 1 goes into the outlines as the roof type
// shapes them: a Shed's side edge; the ridge edges of the roof's two
// halves and the half on the widened side moved across, for a Gambrel its
// upper planes' too; a Mansard's hip ends pulled in. A Hip dormer's end
// is a triangle, which the preview does not carry, so its outlines stay.
// Sides 2 and 3 change nothing.
TEST(DormerPreview, AWidthChangeGoesIntoTheOutlinesByRoofType)
{
    constexpr double kHip = -12.0 / 1.414213562373095;
    struct Case {
        int32_t type;
        int side;
        size_t outlines;
        // (outline, edge, shift along the edge's right normal) expected.
        std::vector<std::tuple<size_t, int32_t, double>> shifts;
        // (outline, distance along the box's right normal) moved across.
        std::vector<std::pair<size_t, double>> moved;
    };
    const Case cases[] = {
        {dormerBox::kShed, 0, 1, {{0, 1, -12.0}}, {}},
        {dormerBox::kShed, 1, 1, {{0, 3, -12.0}}, {}},
        {dormerBox::kGable, 0, 2, {{0, 2, -6.0}, {1, 2, -6.0}}, {{1, -12.0}}},
        {dormerBox::kGable, 1, 2, {{0, 2, -6.0}, {1, 2, -6.0}}, {{0, 12.0}}},
        {dormerBox::kGambrel, 0, 4, {{2, 2, -6.0}, {3, 2, -6.0}}, {{3, -12.0}, {1, -12.0}}},
        {dormerBox::kGambrel, 1, 4, {{2, 2, -6.0}, {3, 2, -6.0}}, {{2, 12.0}, {0, 12.0}}},
        {dormerBox::kMansard, 1, 6, {{3, 2, -6.0}, {5, 2, -6.0}, {4, 2, kHip}, {1, 3, kHip}}, {{3, 12.0}, {0, 12.0}}},
        {dormerBox::kHip, 0, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " side " << c.side);
        Site site;
        site.roof(0.5, 0.0);
        dormerBox* made = site.dormer(c.type);
        ASSERT_EQ(made->buildDormer(*site.house.floor, Location2(100, 5)), 0);
        const EditObjectCopy copy = made->makeEditCopy();
        auto& preview = dynamic_cast<dormTempDraw&>(*copy.getFirst());
        std::vector<std::unique_ptr<polyLine>> before;
        for (size_t i = 0; i < preview.getOutlineCount(); ++i) {
            before.push_back(std::make_unique<polyLine>(*preview.getOutline(i), true));
        }
        ASSERT_EQ(before.size(), c.outlines);
        const double width = preview.getWidth();

        // The ends of the box leave the outlines alone.
        preview.resizeSide(2, preview.getLength() + 12.0);
        preview.resizeSide(3, preview.getLength() + 12.0);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(sameOutline(*preview.getOutline(i), *before[i])) << i;
        }
        EXPECT_EQ(preview.getFittedWidth(), width);

        preview.resizeSide(c.side, width + 12.0);
        EXPECT_EQ(preview.getWidth(), width + 12.0);
        EXPECT_EQ(preview.getFittedWidth(), width + 12.0);
        const Vector2 n = preview.getRightNormal();
        const auto movedBy = [&c](size_t outline) {
            double across = 0.0;
            for (const auto& [which, distance] : c.moved) {
                across += which == outline ? distance : 0.0;
            }
            return across;
        };
        std::vector<bool> changed(before.size(), false);
        for (const auto& [outline, edge, shift] : c.shifts) {
            changed[outline] = true;
            const polyLine& was = *before[outline];
            const Vector2 d = was.getLine(edge).getDirection(STARTV);
            // The outline's move across adds its part along the edge's normal.
            const double moved = movedBy(outline) * (n.dx * d.dy - n.dy * d.dx);
            EXPECT_NEAR(edgeShift(*preview.getOutline(outline), was, edge), shift + moved, 1e-6)
                << "outline " << outline << " edge " << edge;
        }
        for (const auto& [outline, across] : c.moved) {
            changed[outline] = true;
            // A corner off the edges that moved lies across by the offset.
            const Location2 p = before[outline]->getLine(0).getStart();
            const Location2 q = preview.getOutline(outline)->getLine(0).getStart();
            EXPECT_NEAR((q.x - p.x) * n.dx + (q.y - p.y) * n.dy, across, 1e-6) << "outline " << outline;
            EXPECT_NEAR((q.x - p.x) * n.dy - (q.y - p.y) * n.dx, 0.0, 1e-6) << "outline " << outline;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            if (!changed[i]) {
                EXPECT_TRUE(sameOutline(*preview.getOutline(i), *before[i])) << "outline " << i << " changed";
            }
        }
    }
}

// Nothing the preview does adds, moves or removes a wall or a plane of the
// plan; the dormer keeps its parts where they were.
TEST(DormerPreview, ThePreviewNeverChangesThePlan)
{
    Site site;
    site.roof(0.5, 0.0);
    site.roof(1.0, 240.0);
    dormerBox* made = site.dormer(dormerBox::kGable);
    ASSERT_EQ(made->buildDormer(*site.house.floor, Location2(100, 5)), 0);
    const auto counts0 = site.counts();
    const polyLine side(*made->getDormPlane(1), true);
    const Location2 wallStart = made->getWall(dormerBox::kRightWall)->getEndPoint(0);
    const pvector axis = made->getAxis();
    {
        const EditObjectCopy copy = made->makeEditCopy();
        auto& preview = dynamic_cast<dormTempDraw&>(*copy.getFirst());
        preview.move(Location3(240.0, 0.0, 0.0));
        preview.resizeSide(1, 60.0);
        preview.move(Location3(-200.0, -10.0, 0.0));
        std::unique_ptr<lobject> twin(preview.clone());
        EXPECT_EQ(site.counts(), counts0);
    }
    EXPECT_EQ(site.counts(), counts0);
    EXPECT_TRUE(sameOutline(*made->getDormPlane(1), side));
    EXPECT_EQ(made->getWall(dormerBox::kRightWall)->getEndPoint(0).distanceTo(wallStart), 0.0);
    EXPECT_EQ(made->getAxis().getStart().distanceTo(axis.getStart()), 0.0);
    EXPECT_EQ(made->getLength(), axis.getLength());
}

namespace {

// Whether a pixel within one of the point is painted.
bool paintedNear(const draw_test::Target& target, const Location2& p)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (target.at(int(std::lround(p.x)) + dx, int(std::lround(p.y)) + dy) != draw_test::kWhite) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The preview draws its box and the outlines of the dormer's roof, and
// draws them where the drag has taken it. Drawn into a bitmap with the
// plan shifted by (50, 200) so that the dormer lies inside it.
TEST(DormerPreview, ItDrawsItsBoxAndTheRoofOutlinesWhereTheDragTookIt)
{
    Site site;
    site.roof(0.5, 0.0);
    dormerBox* made = site.dormer(dormerBox::kGable);
    dormerBox* unbuilt = site.dormer(dormerBox::kGable);
    ASSERT_EQ(made->buildDormer(*site.house.floor, Location2(100, 5)), 0);
    unbuilt->setAxis(made->getAxis());
    unbuilt->setWidth(made->getWidth());
    const EditObjectCopy copy = made->makeEditCopy();
    const EditObjectCopy bare = unbuilt->makeEditCopy();
    auto& preview = dynamic_cast<dormTempDraw&>(*copy.getFirst());
    auto& boxOnly = dynamic_cast<dormTempDraw&>(*bare.getFirst());
    ASSERT_EQ(preview.getOutlineCount(), 2u);
    ::transform shift;
    shift.setFromSegments(pvector(Location2(0, 0), Location2(1, 0)), pvector(Location2(50, 200), Location2(51, 200)));
    preview.transform(shift);
    boxOnly.transform(shift);
    // The middle of each valley, which only the outlines reach.
    const auto valleyMiddle = [](const polyLine& outline, int32_t e) { return outline.getLine(e).getPvector().getMidPoint(); };
    const Location2 valley = valleyMiddle(*preview.getOutline(0), 3);
    const Location2 mirrorValley = valleyMiddle(*preview.getOutline(1), 0);
    ASSERT_GT(valley.y, 20.0);
    ASSERT_LT(valley.y, preview.getAxis().getEndPoint(ENDV).y - 5.0) << "the valley lies beyond the box";
    const Location2 front = preview.getAxis().getStart();

    const auto draw = [](dormTempDraw& object) {
        auto scene = std::make_unique<draw_test::Scene>(300, 260);
        drawingContext::layerSelector layer(scene->context, 0, 1, 0, rgbColor(0, 0, 0));
        object.drawObject(scene->context);
        return scene;
    };
    const auto shown = draw(preview);
    EXPECT_TRUE(paintedNear(shown->target, valley));
    EXPECT_TRUE(paintedNear(shown->target, mirrorValley));
    EXPECT_TRUE(paintedNear(shown->target, Location2(front.x - 15.0, front.y))) << "the box's front side";
    const auto boxShown = draw(boxOnly);
    EXPECT_TRUE(paintedNear(boxShown->target, Location2(front.x - 15.0, front.y)));
    EXPECT_FALSE(paintedNear(boxShown->target, valley)) << "the box alone reaches the valley";

    // Dragged 24 along the eave, the outlines are drawn there.
    preview.move(Location3(24.0, 0.0, 0.0));
    const auto moved = draw(preview);
    EXPECT_TRUE(paintedNear(moved->target, Location2(valley.x + 24.0, valley.y)));
    EXPECT_TRUE(paintedNear(moved->target, Location2(mirrorValley.x + 24.0, mirrorValley.y)));
    EXPECT_FALSE(paintedNear(moved->target, valley));
}
