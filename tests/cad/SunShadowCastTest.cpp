// The shadows of sun angle objects: points cast along the sun, the outline
// and merge rules, and the shadows of a walled room and its roof in a plan, by their
// polygons and by their pixels.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPolyLine.h"
#include "PictureTestSupport.h"
#include "rooms/RoomWallSide.h"

namespace {

// A closed square outline, counter-clockwise.
std::vector<Location2> squareAt(double x, double y, double side)
{
    // The corners run counter-clockwise with y up, so the enclosed area is positive; a test that
    // wants the other direction reverses the list.
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// EXPECT_NE records a null outline but does not stop, so callers must ask for a square that
// makeOutline keeps. With side 20 the area is 400, far above the limit of 10.
polyLineS2* squareShadow(double x, double y, double side)
{
    polyLineS2* shadow = sun_shadow::makeOutline(squareAt(x, y, side));
    EXPECT_NE(shadow, nullptr);
    return shadow;
}

// Frees the outlines still in the list. The tests never delete what they pass to merge, so an
// outline that is united with another is merge's to dispose of. Clearing afterwards leaves no
// dangling pointers behind.
void deleteAll(std::vector<polyLineS2*>& shadows)
{
    for (polyLineS2* shadow : shadows) {
        delete shadow;
    }
    shadows.clear();
}

// A floor with a room of four walls 6 thick round a 240 by 160 rectangle of
// centre lines from the origin, and a sun angle object in its picture whose
// sun stands at the altitude, its shadows falling along +y.
struct ShadowFloor {
    // The document takes the plan by unique_ptr, and the raw pointers below are borrowed from the
    // scene. Nothing here deletes them, so they may be used only while this struct lives.
    Document document;
    plan* floor = nullptr;
    sunShadow* sun = nullptr;
    std::vector<Wall*> walls;

    explicit ShadowFloor(double altitude)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const Location2 corners[] = {{0, 0}, {240, 0}, {240, 160}, {0, 160}};
        for (int i = 0; i < 4; ++i) {
            auto* wall = new Wall();
            // Each wall starts at the vertex where the previous one ended, and the fourth also
            // ends at the first wall's starting vertex. This sharing closes the ring; a null
            // pointer leaves that end without a given vertex.
            WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
            WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
            wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, floor, 8);
            wall->setDocument(document);
            walls.push_back(wall);
        }
        // Updating waits until all four walls are linked, since a wall joined at both ends has its
        // second neighbour only once the ring is closed. The rooms are rebuilt after that, from
        // the finished walls.
        for (Wall* wall : walls) {
            wall->update(Wall::kUpdateInPlan);
        }
        floor->rebuildRooms(kVersionNewest);
        sun = new sunShadow();
        poly_test::placed(floor->getPicture(), sun);
        sun->initForPlan(floor, floor);
        // The sun sits in the middle of the room and points along +y. Its position does not limit
        // the shadows, which the tests find beyond the north wall.
        sun->setPvector(pvector(Location2(120, 80), Vector2(0, 1, 50)));
        // Changing a copy and handing it back through setSun leaves the sun's other values as they
        // were.
        SunData data = sun->getSun();
        data.mAltitude = altitude;
        sun->setSun(data);
    }
    // Falls back to 0 when the floor has no room. A test that derives its expected reach from this
    // value should first make sure that a room was found.
    double ceiling() const
    {
        room* space = floor->getRooms().getAt(0);
        return space != nullptr ? space->getCeilingElevation() : 0.0;
    }
};

} // namespace

TEST(SunShadowRules, APointIsCastAlongTheSunByItsHeightOverTheAltitudesTangent)
{
    // The field along is height / tan(altitude): 10 / tan 30 and 30 / tan 60 both give 17.32, and
    // at 45 degrees the distance equals the height. A point at height 0 stays where it is.
    struct Case {
        double altitude;
        double height;
        double along;
    };
    const Case cases[] = {{45.0, 10.0, 10.0}, {30.0, 10.0, 17.320508075688775}, {60.0, 30.0, 17.320508075688775},
                          {30.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        sunShadow object;
        // The direction (0.6, 0.8) has unit length and the separate length is 5, which must not
        // scale the result. At 45 degrees and height 10, the point (3, 4) lands on (9, 12).
        object.setPvector(pvector(Location2(0, 0), Vector2(0.6, 0.8, 5)));
        SunData data = object.getSun();
        data.mAltitude = c.altitude;
        object.setSun(data);
        const Location2 cast = object.castPoint(Location3(3, 4, c.height));
        EXPECT_NEAR(cast.x, 3 + 0.6 * c.along, 1e-9) << c.altitude;
        EXPECT_NEAR(cast.y, 4 + 0.8 * c.along, 1e-9) << c.altitude;
    }
}

TEST(SunShadowRules, OutlinesUnderTenSquareUnitsAreDroppedAndOthersTakeTheOuterOrientation)
{
    UnitSystemGuard imperial(false);
    EXPECT_EQ(sun_shadow::makeOutline(squareAt(0, 0, 3.0)), nullptr) << "9 square inches";
    std::unique_ptr<polyLineS2> kept(sun_shadow::makeOutline(squareAt(0, 0, std::sqrt(11.0))));
    ASSERT_NE(kept, nullptr) << "11 square inches";
    EXPECT_NEAR(std::fabs(kept->getArea()), 11.0, 1e-9);
    EXPECT_TRUE(kept->isClosed());
    EXPECT_EQ(kept->numEdges(), 4);
    // Given clockwise, turned.
    std::vector<Location2> clockwise = squareAt(0, 0, 10);
    // The reversed square has a negative area, so the positive area expected below shows that
    // makeOutline turned it.
    std::reverse(clockwise.begin(), clockwise.end());
    std::unique_ptr<polyLineS2> turned(sun_shadow::makeOutline(clockwise));
    ASSERT_NE(turned, nullptr);
    // Both end in the orientation outer outlines take here.
    EXPECT_GT(turned->getArea(), 0.0);
    EXPECT_GT(kept->getArea(), 0.0);
}

TEST(SunShadowRules, OverlappingShadowsBecomeOneAndDisjointOnesStayApart)
{
    UnitSystemGuard imperial(false);
    std::vector<polyLineS2*> shadows;
    sun_shadow::merge(shadows, squareShadow(0, 0, 20));
    sun_shadow::merge(shadows, squareShadow(50, 0, 20));
    EXPECT_EQ(shadows.size(), 2u) << "apart";
    // This square covers 10 to 30 both ways and shares a 10 by 10 corner with the first: 400 + 400
    // - 100 = 700. The union is read from the back of the list, behind the square that stayed
    // apart.
    sun_shadow::merge(shadows, squareShadow(10, 10, 20));
    ASSERT_EQ(shadows.size(), 2u) << "the third joins the first";
    EXPECT_NEAR(std::fabs(shadows.back()->getArea()), 700.0, 1e-6);
    // One that bridges both joins everything.
    sun_shadow::merge(shadows, squareShadow(15, 2, 45));
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_GT(std::fabs(shadows.front()->getArea()), 45.0 * 45.0);
    deleteAll(shadows);
}

TEST(SunShadowRules, AUnionThatCannotStandAsAShadowLeavesBothAsTheyWere)
{
    UnitSystemGuard imperial(false);
    // Two overlapping strips a fifth of an inch wide: their union loses
    // every edge when its redundant and short edges are removed.
    auto tiny = [](double x, double y) {
        // The strip is put together edge by edge instead of through makeOutline, because its area
        // of 50 * 0.2 = 10 lies right on that function's limit. The modulo brings the last edge
        // back to the first point.
        auto* outline = new polyLineS2();
        const std::vector<Location2> points = {{x, y}, {x + 50, y}, {x + 50, y + 0.2}, {x, y + 0.2}};
        for (size_t i = 0; i < points.size(); ++i) {
            outline->appendEdge(new Line(pvector(points[i], points[(i + 1) % points.size()])));
        }
        outline->setClosed(true);
        outline->recalculate();
        return outline;
    };
    std::vector<polyLineS2*> shadows;
    sun_shadow::merge(shadows, tiny(0, 0));
    // The strips do overlap, over x 10 to 50 and y 0.1 to 0.2, so they stay separate because the
    // union fails and not because they are apart.
    sun_shadow::merge(shadows, tiny(10, 0.1));
    ASSERT_EQ(shadows.size(), 2u) << "both kept";
    EXPECT_NEAR(std::fabs(shadows[0]->getArea()), 10.0, 1e-9);
    EXPECT_NEAR(std::fabs(shadows[1]->getArea()), 10.0, 1e-9);
    deleteAll(shadows);
}

TEST(SunShadowRules, ThinLoops)
{
    UnitSystemGuard imperial(false);
    struct Case {
        double width;
        double length;
        bool thin;
    };
    // Holes (the further loops the test is put to) run against their
    // outline: width -2A/P against min(P/1200, 0.75).
    const Case cases[] = {{0.5, 100, false}, {0.1, 100, true}, {2.0, 100, false}, {0.04, 60, true}, {0.2, 60, false},
                          {0.7, 1000, true}, {0.8, 1000, false}};
    for (const Case& c : cases) {
        polyLineS2 loop;
        const std::vector<Location2> points = {{0, 0}, {c.length, 0}, {c.length, c.width}, {0, c.width}};
        for (size_t i = 0; i < points.size(); ++i) {
            loop.appendEdge(new Line(pvector(points[i], points[(i + 1) % points.size()])));
        }
        loop.setClosed(true);
        loop.recalculate();
        // The points are counter-clockwise, so the area is positive until this call. Without it
        // -2A/P would be negative and lie below the limit whatever the loop's width.
        loop.orientNegative();
        EXPECT_EQ(sun_shadow::isThinLoop(loop), c.thin) << c.width << " by " << c.length;
    }
    // With a perimeter of 0 the width cannot be computed by division, so an empty loop has to
    // count as thin on its own.
    polyLineS2 empty;
    EXPECT_TRUE(sun_shadow::isThinLoop(empty)) << "no perimeter";
}

TEST(SunShadows, AWalledRoomCastsItsShadowAwayFromTheSunOutsideTheRoom)
{
    UnitSystemGuard imperial(false);
    ShadowFloor scene(30.0);
    // Without a room, ceiling() would return 0 and the reach below would be computed from the
    // wrong height.
    ASSERT_EQ(scene.floor->getRooms().size() > 0, true);
    scene.sun->rebuildShadows();
    const std::vector<polyLineS2*> shadows = scene.sun->collectShadows();
    ASSERT_FALSE(shadows.empty());
    // The top of the building is taken as 5 above the ceiling. At 30 degrees the division by the
    // tangent makes the reach about 1.73 times that height.
    const double reach = (scene.ceiling() + 5.0) / std::tan(30.0 * 3.141592653589793 / 180.0);
    double minY = 1e9;
    double maxY = -1e9;
    for (const polyLineS2* shadow : shadows) {
        // A shadow carries its usage as its poly type and the ID of its sun as type value 1, which
        // ties it to the object that cast it.
        EXPECT_EQ(shadow->getPolyType(), sunShadow::kShadowUsage);
        EXPECT_EQ(uint32_t(shadow->getTypeValue(1)), scene.sun->getID().value());
        EXPECT_EQ(shadow->getFill().getPattern(), scene.sun->getFill().getPattern());
        EXPECT_EQ(shadow->getFill().getAngle(), 90) << "the shadow's direction";
        EXPECT_DOUBLE_EQ(shadow->getElevation(), 8.0 * gFineIncrement);
        std::vector<Location2> points;
        shadow->getVertices(points);
        for (const Location2& point : points) {
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
            // Nothing over the building.
            EXPECT_FALSE(point.x > -3 && point.x < 243 && point.y > -3 && point.y < 163) << point.x << ", " << point.y;
        }
    }
    // One band from the north wall's outer face out to where the top of the
    // building is cast.
    EXPECT_EQ(shadows.size(), 1u);
    EXPECT_NEAR(minY, 163.0, 1e-6);
    EXPECT_NEAR(maxY, 163.0 + reach, 1e-6);
    // The band is as wide as the building between its outer faces, 240 + 3 + 3 = 246.
    EXPECT_NEAR(std::fabs(shadows.front()->getArea()), 246.0 * reach, 1e-6);

    // A second rebuild replaces them.
    const size_t count = shadows.size();
    scene.sun->rebuildShadows();
    EXPECT_EQ(scene.sun->collectShadows().size(), count);
    // The 1 is the sun object itself. Shadows left over from the first rebuild would raise this
    // total.
    EXPECT_EQ(poly_test::countObjects(scene.floor->getPicture()), int(1 + count));

    // The attributes follow; the fill keeps each shadow's angle.
    scene.sun->setLineStyle(-7);
    fillStyle fill = scene.sun->getFill();
    fill.setPattern(1);
    // The angle 33 must reach neither side: the sun reports 0 and the shadows keep 90, their own
    // direction. Pattern and line style do pass to existing shadows without a rebuild.
    fill.setAngle(33);
    scene.sun->setFill(fill);
    EXPECT_EQ(scene.sun->getFill().getAngle(), 0);
    for (const polyLineS2* shadow : scene.sun->collectShadows()) {
        EXPECT_EQ(shadow->getLineStyle(), -7);
        EXPECT_EQ(shadow->getFill().getPattern(), 1);
        EXPECT_EQ(shadow->getFill().getAngle(), 90);
    }

    // Below one degree there are none.
    SunData low = scene.sun->getSun();
    // At half a degree a shadow would stretch to about 115 times the height that casts it. The
    // rebuild must also remove the earlier shadows, leaving the sun alone in the picture.
    low.mAltitude = 0.5;
    scene.sun->setSun(low);
    scene.sun->rebuildShadows();
    EXPECT_TRUE(scene.sun->collectShadows().empty());
    EXPECT_EQ(poly_test::countObjects(scene.floor->getPicture()), 1);
}

TEST(SunShadows, DeletingTheSunDeletesItsShadows)
{
    UnitSystemGuard imperial(false);
    ShadowFloor scene(45.0);
    scene.sun->rebuildShadows();
    ASSERT_TRUE(scene.sun->hasShadows());
    // The sun is taken out of the picture before it is deleted, so the picture never holds a
    // pointer to a destroyed object. The count is checked after both steps, and 0 means that the
    // shadows went too.
    scene.floor->getPicture().removeObject(scene.sun, 0);
    delete scene.sun;
    EXPECT_EQ(poly_test::countObjects(scene.floor->getPicture()), 0);
}

TEST(SunShadows, TheWallsShadowShowsBeyondTheNorthWallInThePlan)
{
    UnitSystemGuard imperial(false);
    ShadowFloor scene(45.0);
    scene.sun->rebuildShadows();
    fillStyle fill = scene.sun->getFill();
    fill.setPattern(1);
    fill.setColor(byLayerColor(rgbColor(0, 0, 0), false));
    fill.setFlags(0);
    scene.sun->setFill(fill);
    // The tangent of 45 degrees is 1, so the reach equals the building's height and needs no
    // division.
    const double reach = scene.ceiling() + 5.0;
    // Plan y runs up the picture: the scene shows y from 0 to the shadow's
    // far edge and beyond.
    draw_test::Scene picture(300, 400);
    for (polyLineS2* shadow : scene.sun->collectShadows()) {
        drawingContext::layerSelector layer(picture.context, 0, 1, 0, rgbColor(0, 0, 0));
        shadow->drawObject(picture.context);
    }
    const auto painted = picture.target.painted();
    ASSERT_FALSE(painted.empty());
    // The starting values lie outside the possible extremes, so the first painted pixel replaces
    // them.
    int top = 400;
    int bottom = -1;
    int left = 400;
    int right = -1;
    for (const auto& [x, y] : painted) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // At 45 degrees the band beyond the north wall's outer face (plan y 163)
    // is as deep as the building is high, and as wide as the building.
    EXPECT_EQ(top, 163);
    EXPECT_NEAR(bottom, 163 + reach, 1.0);
    // The band really starts at x = -3, but the picture begins at 0 and cuts that part off.
    EXPECT_EQ(left, 0);
    EXPECT_NEAR(right, 243, 1.0);
    const int middle = (top + bottom) / 2;
    // The row is checked up to x = 241, short of the right edge at 243, where a pixel of rounding
    // is allowed. A gap in the fill would show up here.
    for (int x = 0; x < 242; ++x) {
        EXPECT_EQ(picture.target.at(x, middle), draw_test::kBlack) << x << ", " << middle;
    }
    // Over the building and on its sunny side, nothing.
    for (const int y : {0, 80, 160, 162}) {
        EXPECT_EQ(picture.target.at(120, y), draw_test::kWhite) << y;
    }
}

TEST(SunShadows, ARoofPlaneCastsFromTheHeightOfItsCoveringUnlessItIsLeftOut)
{
    UnitSystemGuard imperial(false);
    // A plane over the room with 20 of overhang all round, rising towards
    // the north (the side the shadows fall on) from 40 above the ceiling.
    for (const bool leftOut : {false, true}) {
        ShadowFloor scene(45.0);
        const double wallsReach = scene.ceiling() + 5.0;
        auto* plane = new Roof();
        // The 20 of overhang is measured from the centre lines; beyond the outer faces, which
        // stand 3 further out, it is 17.
        const std::vector<Location2> corners = {{-20, -20}, {-20, 180}, {260, 180}, {260, -20}};
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
            Roof::setRoofSurface(*edge);
            plane->appendEdge(edge);
        }
        plane->setClosed(true);
        // The baseline lies on the south edge, y = -20, so the base height applies there and the
        // plane climbs across the 200 to the north edge.
        plane->getBaseline().setPvector(pvector(Location2(260, -20), Location2(-20, -20)));
        plane->setPitchAngle(20.0);
        plane->setBaseHeight(scene.ceiling() + 40.0);
        plane->recompute();
        if (leftOut) {
            // The flag is added to those already set, so the two passes differ in this one
            // respect.
            plane->setRoofFlags(plane->getRoofFlags() | Roof::kNotCounted);
        }
        poly_test::placed(scene.floor->getPicture(), plane);
        const double ridge = plane->getHeightAt(0, 180, Roof::kTopOfCovering);
        // The base is 40 above the ceiling, and this asks for more than 45 above it at the north
        // edge. It confirms that the plane rises northwards before its height is used as the
        // expected reach.
        ASSERT_GT(ridge, wallsReach + 40.0);
        scene.sun->rebuildShadows();
        // If no shadow were found, these starting values would remain and the checks below would
        // fail instead of passing unnoticed.
        double minX = 1e9;
        double maxY = -1e9;
        for (const polyLineS2* shadow : scene.sun->collectShadows()) {
            std::vector<Location2> points;
            shadow->getVertices(points);
            for (const Location2& point : points) {
                minX = std::min(minX, point.x);
                maxY = std::max(maxY, point.y);
            }
        }
        if (leftOut) {
            // Only the walls cast.
            EXPECT_NEAR(maxY, 163.0 + wallsReach, 1e-6);
            EXPECT_NEAR(minX, -3.0, 1e-6);
        } else {
            // The overhang's north edge is cast as far as it is high, and
            // its sides stand out beyond the walls'.
            EXPECT_NEAR(maxY, 180.0 + ridge, 1e-6);
            EXPECT_NEAR(minX, -20.0, 1e-6);
        }
    }
}

TEST(SunShadows, AnAtticWallCastsItsElevationOutlineFromItsFace)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool attic;
        bool invisible;
        bool casts;
    };
    // A single wall encloses no room, so the attic setting is what decides whether it casts. The
    // third case shows that being invisible overrides that setting.
    const Case cases[] = {
        {"an attic wall", true, false, true},
        {"a lone wall that is no attic wall", false, false, false},
        {"an invisible attic wall", true, true, false},
    };
    for (const Case& c : cases) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(1);
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        // 96 high from the floor.
        wall->getHeightSegments().clear();
        for (const auto& [kind, height] : {std::pair{1, 96.0}, std::pair{2, 0.0}}) {
            WallHeightSegment segment(kind, height, height);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, wall->getLength());
            wall->getHeightSegments().push_back(segment);
        }
        wall->setAtticWall(c.attic);
        if (c.invisible) {
            wall->setInvisible(true);
        }
        // The attic and invisible settings are made before the update and the room rebuild, so
        // both work on the wall in its final state.
        wall->update(Wall::kUpdateInPlan);
        floor->rebuildRooms(kVersionNewest);
        auto* sun = new sunShadow();
        poly_test::placed(floor->getPicture(), sun);
        sun->initForPlan(floor, floor);
        sun->setPvector(pvector(Location2(120, -80), Vector2(0, 1, 50)));
        SunData data = sun->getSun();
        data.mAltitude = 45.0;
        sun->setSun(data);
        sun->rebuildShadows();
        const std::vector<polyLineS2*> shadows = sun->collectShadows();
        if (!c.casts) {
            EXPECT_TRUE(shadows.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(shadows.size(), 1u) << c.what;
        // At 45 degrees each corner lands as far beyond the face as it is
        // high.
        const std::unique_ptr<WallPolyLine> elevation = WallPolyLine::makeForPart(*wall, 0, 1);
        ASSERT_NE(elevation, nullptr);
        // In the elevation y is the height. Reading the edges' start points is enough, since in a
        // closed outline each corner starts one edge.
        double low = 1e9;
        double high = -1e9;
        for (const Line* edge : elevation->getEdges()) {
            low = std::min(low, edge->getStart().y);
            high = std::max(high, edge->getStart().y);
        }
        ASSERT_GT(high - low, 24.0);
        // The wall runs along y = 0, so the y part of its right normal times the surface offset
        // gives the signed y of the face from which the shadow is cast.
        const double face = wall->getRightNormal().dy * wall->getSurfaceOffset(1, 0);
        std::vector<Location2> points;
        shadows.front()->getVertices(points);
        double minY = 1e9;
        double maxY = -1e9;
        for (const Location2& p : points) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // A corner at height h lands at face + h. The sun shines square to the wall, so the shadow
        // keeps the wall's length of 240 and its area is 240 times the outline's height.
        EXPECT_NEAR(minY, face + low, 1e-6) << c.what;
        EXPECT_NEAR(maxY, face + high, 1e-6) << c.what;
        EXPECT_NEAR(std::fabs(shadows.front()->getArea()), 240.0 * (high - low), 1e-6) << c.what;
    }
}
