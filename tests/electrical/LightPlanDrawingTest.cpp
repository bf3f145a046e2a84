// Lights in plan: the symbols of point, spot and parallel lights drawn on
// an off-screen bitmap, their labels, bounds and pick distance, and the
// document's lights drawn on the floors they belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "common/ElectricalFloor.h"
#include "common/ReportWatch.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "view3d/plight.h"

using testing_support::ReportWatch;

namespace {

constexpr double kPi = 3.141592653589793;

// A scene of 200 by 200 pixels at the scale (pixels to the unit).
struct LightScene {
    explicit LightScene(double scale) : scale(scale)
    {
        devTrans transform;
        transform.scaleBy(scale, scale);
        scene.context.setTransform(transform);
    }
    bool paintedAt(double x, double y) const
    {
        // A pixel of the line or next to it.
        const auto px = static_cast<int32_t>(std::lround(x * scale));
        const auto py = static_cast<int32_t>(std::lround(y * scale));
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (pixels.count({px + dx, py + dy}) != 0) {
                    return true;
                }
            }
        }
        return false;
    }
    void take() { pixels = scene.target.painted(); }
    double scale;
    draw_test::Scene scene{200, 200};
    std::set<std::pair<int32_t, int32_t>> pixels;
};

struct PixelBox {
    int32_t left = 1 << 30;
    int32_t top = 1 << 30;
    int32_t right = -1;
    int32_t bottom = -1;
};

PixelBox boxOf(const std::set<std::pair<int32_t, int32_t>>& pixels)
{
    PixelBox box;
    for (const auto& [x, y] : pixels) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

// A light that is off (no label) of the kind at the point, aimed along the
// plan's x axis.
std::unique_ptr<plight> lightAt(uint8_t kind, const Location2& at)
{
    auto light = std::make_unique<plight>(0);
    light->setLightKind(kind);
    light->setPosition(at);
    light->setDirection(Vector2(1.0, 0.0));
    light->setFlags(0);
    return light;
}

Location2 around(const Location2& p, double degrees, double distance)
{
    const double a = degrees * kPi / 180.0;
    return Location2(p.x + std::cos(a) * distance, p.y + std::sin(a) * distance);
}

TEST(LightPlanDrawing, APointLightIsACircleWithEightRays)
{
    const UnitSystemGuard imperial(false);
    const Location2 p(25, 25);
    const auto light = lightAt(plight::kPointLight, p);
    LightScene scene(4.0);
    light->drawObject(scene.scene.context);
    scene.take();
    ASSERT_FALSE(scene.pixels.empty()) << "nothing drawn";
    // Rays end 16 units out: 128 pixels across either way.
    const PixelBox box = boxOf(scene.pixels);
    EXPECT_NEAR(box.right - box.left, 128, 2);
    EXPECT_NEAR(box.bottom - box.top, 128, 2);
    for (int ray = 0; ray < 8; ++ray) {
        SCOPED_TRACE(ray);
        // On the circle of 4 units, on the ray from 8 to 16, not between.
        EXPECT_TRUE(scene.paintedAt(around(p, 45.0 * ray + 10.0, 4.0).x, around(p, 45.0 * ray + 10.0, 4.0).y));
        EXPECT_TRUE(scene.paintedAt(around(p, 45.0 * ray, 12.0).x, around(p, 45.0 * ray, 12.0).y));
        EXPECT_FALSE(scene.paintedAt(around(p, 45.0 * ray, 6.0).x, around(p, 45.0 * ray, 6.0).y));
        EXPECT_FALSE(scene.paintedAt(around(p, 45.0 * ray + 22.5, 12.0).x, around(p, 45.0 * ray + 22.5, 12.0).y));
    }
}

TEST(LightPlanDrawing, ASpotLightIsABoxInFrontAHalfCircleBehindAndItsCone)
{
    const UnitSystemGuard imperial(false);
    const Location2 p(20, 50);
    const auto light = lightAt(plight::kSpotLight, p);
    light->setCutOffAngle(30.0);
    LightScene scene(2.0);
    light->drawObject(scene.scene.context);
    scene.take();
    ASSERT_FALSE(scene.pixels.empty()) << "nothing drawn";
    // The box's front edge 4 units ahead, the half circle 4 units behind.
    EXPECT_TRUE(scene.paintedAt(p.x + 4.0, p.y));
    EXPECT_TRUE(scene.paintedAt(p.x - 4.0, p.y)) << "the half circle lies behind the light";
    EXPECT_TRUE(scene.paintedAt(around(p, 135.0, 4.0).x, around(p, 135.0, 4.0).y));
    EXPECT_FALSE(scene.paintedAt(around(p, 45.0, 4.0).x, around(p, 45.0, 4.0).y)) << "no arc in front";
    // Rays at -30, 0 and +30 degrees from 8 to 32 units.
    for (const double angle : {-30.0, 0.0, 30.0}) {
        SCOPED_TRACE(angle);
        EXPECT_TRUE(scene.paintedAt(around(p, angle, 20.0).x, around(p, angle, 20.0).y));
        EXPECT_FALSE(scene.paintedAt(around(p, angle, 34.0).x, around(p, angle, 34.0).y));
    }
    EXPECT_FALSE(scene.paintedAt(around(p, 15.0, 20.0).x, around(p, 15.0, 20.0).y));
    // A wider cone spreads its rays.
    light->setCutOffAngle(60.0);
    LightScene wide(2.0);
    light->drawObject(wide.scene.context);
    wide.take();
    EXPECT_TRUE(wide.paintedAt(around(p, 60.0, 20.0).x, around(p, 60.0, 20.0).y));
    EXPECT_FALSE(wide.paintedAt(around(p, 30.0, 20.0).x, around(p, 30.0, 20.0).y));
}

TEST(LightPlanDrawing, AParallelLightIsThreeArrowsAlongItsAim)
{
    const UnitSystemGuard imperial(false);
    const Location2 p(50, 50);
    const auto light = lightAt(plight::kParallelLight, p);
    // Aimed up the plan: the arrows run along y, 6 units apart.
    light->setDirection(Vector2(0.0, 1.0));
    LightScene scene(2.0);
    light->drawObject(scene.scene.context);
    scene.take();
    ASSERT_FALSE(scene.pixels.empty()) << "nothing drawn";
    for (const double side : {-6.0, 0.0, 6.0}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(scene.paintedAt(p.x + side, p.y - 12.0));
        EXPECT_TRUE(scene.paintedAt(p.x + side, p.y + 12.0));
    }
    EXPECT_FALSE(scene.paintedAt(p.x + 3.0, p.y)) << "nothing between the shafts";
    const PixelBox box = boxOf(scene.pixels);
    EXPECT_NEAR(box.bottom - box.top, 64, 2) << "shafts 32 units long";

    // A kind the program does not know draws nothing and has no bounds.
    light->setLightKind(7);
    LightScene none(2.0);
    light->drawObject(none.scene.context);
    none.take();
    EXPECT_TRUE(none.pixels.empty());
    BoundingBox bounds;
    light->addToBounds(nullptr, bounds);
    EXPECT_GT(bounds.minX, bounds.maxX) << "an empty box";
}

TEST(LightPlanDrawing, ALightThatIsOnIsLabelledBesideItsSymbol)
{
    const UnitSystemGuard imperial(false);
    const Location2 p(25, 25);
    const auto light = lightAt(plight::kPointLight, p);
    LightScene off(4.0);
    light->drawObject(off.scene.context);
    off.take();
    light->setFlags(plight::kLightOn | plight::kLightCastsShadows);
    ASSERT_EQ(light->getLabel(), "RTS");
    LightScene on(4.0);
    light->drawObject(on.scene.context);
    on.take();
    std::set<std::pair<int32_t, int32_t>> label;
    for (const auto& pixel : on.pixels) {
        if (off.pixels.count(pixel) == 0) {
            label.insert(pixel);
        }
    }
    ASSERT_FALSE(label.empty()) << "no label drawn";
    // The text stands just above the light's level line, centred over the
    // light, letters 2 units (8 pixels) high at the most.
    const PixelBox box = boxOf(label);
    EXPECT_NEAR((box.left + box.right) / 2.0, 100.0, 3.0);
    EXPECT_LT(box.bottom, 100);
    EXPECT_GE(box.top, 100 - 16);
    EXPECT_LE(box.bottom - box.top, 8);
}

TEST(LightPlanDrawing, BoundsHoldTheSymbol)
{
    const UnitSystemGuard imperial(false);
    const Location2 p(10, -5);
    {
        const auto light = lightAt(plight::kPointLight, p);
        BoundingBox box;
        light->addToBounds(nullptr, box);
        EXPECT_DOUBLE_EQ(box.minX, p.x - 16.0);
        EXPECT_DOUBLE_EQ(box.maxX, p.x + 16.0);
        EXPECT_DOUBLE_EQ(box.minY, p.y - 16.0);
        EXPECT_DOUBLE_EQ(box.maxY, p.y + 16.0);
    }
    {
        // The square round it and the cone's rays, the farthest 32 units
        // ahead.
        const auto light = lightAt(plight::kSpotLight, p);
        light->setCutOffAngle(30.0);
        BoundingBox box;
        light->addToBounds(nullptr, box);
        EXPECT_DOUBLE_EQ(box.minX, p.x - 4.0);
        EXPECT_NEAR(box.maxX, p.x + 32.0, 1e-9);
        EXPECT_NEAR(box.maxY, p.y + 32.0 * std::sin(kPi / 6.0), 1e-9);
        EXPECT_NEAR(box.minY, p.y - 32.0 * std::sin(kPi / 6.0), 1e-9);
    }
}

TEST(LightPlanDrawing, APickMeasuresAcrossAndAlongOnTheLightsFloor)
{
    const UnitSystemGuard imperial(false);
    auto light = lightAt(plight::kPointLight, Location2(10, 10));
    const auto distanceFrom = [&](const Location2& point) {
        FindInfo info(1.0);
        info.mPoint = point;
        FindInfoResult result(light.get());
        light->findHit(info, result);
        return result.mDistance;
    };
    EXPECT_DOUBLE_EQ(distanceFrom(Location2(13, 6)), 7.0);
    EXPECT_DOUBLE_EQ(distanceFrom(Location2(10, 10)), 0.0);
    // Shown on another floor's plan: no distance.
    testing_support::ElectricalFloor f;
    TovelView view;
    view.setBasePlanPtr(f.floor);
    light->setFloor(2);
    {
        FindInfo info(1.0);
        info.mPoint = Location2(10, 10);
        info.mView = &view;
        FindInfoResult result(light.get());
        light->findHit(info, result);
        EXPECT_EQ(result.mDistance, std::numeric_limits<double>::max());
        light->setFloor(f.floor->getFloorNumber());
        light->findHit(info, result);
        EXPECT_DOUBLE_EQ(result.mDistance, 0.0) << "on its own floor";
    }
    // A light a fixture owns is never picked on its own.
    light->setFlags(plight::kLightOwnedByObject);
    ReportWatch watch;
    EXPECT_EQ(distanceFrom(Location2(10, 10)), std::numeric_limits<double>::max());
    EXPECT_EQ(watch.count("false"), 1);
}

TEST(LightPlanDrawing, TheDocumentsLightsDrawOnTheirFloors)
{
    const UnitSystemGuard imperial(false);
    testing_support::ElectricalFloor f;
    genPlanInfo& info = *f.document.getGenInfo();
    struct Placed {
        int16_t floor;
        Location2 at;
        bool drawnOnFloor2;
    };
    const Placed placed[] = {{-1, {25, 25}, true}, {2, {75, 25}, true}, {1, {25, 75}, false}};
    std::vector<std::unique_ptr<plight>> lights;
    for (const Placed& each : placed) {
        lights.push_back(lightAt(plight::kPointLight, each.at));
        lights.back()->setFloor(each.floor);
        ASSERT_TRUE(lights.back()->attachToDocument(f.document));
    }
    // A fixture's light that found its way into the list.
    auto owned = lightAt(plight::kPointLight, Location2(75, 75));
    owned->setFlags(plight::kLightOwnedByObject);
    info.addSharedObject(owned.get(), -1);

    LightScene scene(2.0);
    ReportWatch watch(true);
    drawDocumentLights(scene.scene.context, info, 2);
    scene.take();
    for (const Placed& each : placed) {
        SCOPED_TRACE(each.floor);
        EXPECT_EQ(scene.paintedAt(each.at.x + 12.0, each.at.y), each.drawnOnFloor2);
    }
    EXPECT_FALSE(scene.paintedAt(75.0 + 12.0, 75.0)) << "the owned light is passed over";
    EXPECT_EQ(watch.count("314009153"), 1);

    // The floor's own drawing draws them too: on floor 1 the lights of
    // every floor and of floor 1.
    LightScene floorScene(2.0);
    f.floor->draw(floorScene.scene.context, DoubleRect{0.0, 0.0, 100.0, 100.0});
    floorScene.take();
    const int16_t own = f.floor->getFloorNumber();
    for (const Placed& each : placed) {
        SCOPED_TRACE(each.floor);
        EXPECT_EQ(floorScene.paintedAt(each.at.x + 12.0, each.at.y), each.floor < 0 || each.floor == own);
    }

    // By index in list order; beyond the end none.
    EXPECT_EQ(getDocumentLight(1, f.floor), lights[1].get());
    EXPECT_EQ(getDocumentLight(3, f.floor), owned.get());
    EXPECT_EQ(getDocumentLight(4, f.floor), nullptr);
    info.takeSharedObject(owned.get());
    for (auto& light : lights) {
        light->removeFromLightList(f.floor);
    }
    ReportWatch empty(true);
    EXPECT_EQ(getDocumentLight(0, f.floor), nullptr);
    EXPECT_EQ(empty.count("314007782"), 1) << "an empty list is a failed check";
    EXPECT_EQ(getDocumentLight(0, nullptr), nullptr);
    EXPECT_EQ(empty.count("pln != NULL"), 1);
}

// A light put into another floor's plan becomes a light of that floor,
// filed once in the document's list under it; a light of every floor stays
// one. It belongs to the plan views and 3D views of its document only.
TEST(LightPlanDrawing, ALightMovedToAFloorBelongsToItAndToItsDocumentsViews)
{
    const UnitSystemGuard imperial(false);
    testing_support::ElectricalFloor f;
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    plan* second = f.document.getFloorPlan(2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->getFloorNumber(), 1);
    const auto sharedFloorsOf = [&](const plight* light) {
        std::vector<int16_t> floors;
        for (const genPlanInfo::SharedObject& shared : f.document.getGenInfo()->getSharedObjects()) {
            if (shared.object == light) {
                floors.push_back(shared.floor);
            }
        }
        return floors;
    };
    auto light = lightAt(plight::kPointLight, Location2(10, 10));
    light->setFloor(1);
    ASSERT_TRUE(light->attachToDocument(f.document));
    light->moveToPlan(second, f.floor);
    EXPECT_EQ(light->getFloor(), second->getFloorNumber());
    EXPECT_EQ(sharedFloorsOf(light.get()), std::vector<int16_t>{second->getFloorNumber()});

    auto everywhere = lightAt(plight::kPointLight, Location2(20, 10));
    everywhere->moveToPlan(second, nullptr);
    EXPECT_EQ(everywhere->getFloor(), -1);
    EXPECT_EQ(everywhere->getDocument(), &f.document) << "joins the plan's document";
    EXPECT_EQ(sharedFloorsOf(everywhere.get()), std::vector<int16_t>{-1});

    TovelView own;
    own.setDocument(&f.document);
    own.setBasePlanPtr(second);
    EXPECT_TRUE(light->belongsToView(own));
    testing_support::ElectricalFloor other;
    TovelView elsewhere;
    elsewhere.setDocument(&other.document);
    elsewhere.setBasePlanPtr(other.floor);
    EXPECT_FALSE(light->belongsToView(elsewhere));
    for (plight* each : {light.get(), everywhere.get()}) {
        each->removeFromLightList(nullptr);
    }
}

} // namespace
