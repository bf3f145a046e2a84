// The renderer's lights: made from plan lights by kind, and the light set
// that keeps no more lights on than OpenGL offers.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "view3d/OpenglLight.h"
#include "view3d/plight.h"

namespace {

// Makes the renderer's light from a plan light at (10, 20), 96 high, aimed along +x; a tilt of 90
// keeps the aim level. The plan light is a local whose address goes into the call, so callers may
// read the returned light's own values but must not follow anything back to its source.
std::unique_ptr<OpenglLight> lightOf(uint8_t kind, double halfCutOff = 30.0, float tilt = 90.0f)
{
    plight source(0);
    source.setLightKind(kind);
    source.setCutOffAngle(halfCutOff);
    source.setPosition(Location2(10.0, 20.0));
    source.setHeight(96.0);
    source.setDirection(Vector2(1.0, 0.0, 1.0));
    // The settings are copied out, changed and put back whole, after the other setters have run,
    // so the tilt is the one setting that differs.
    plight::Settings settings = source.getSettings();
    settings.tiltFromNadir = tilt;
    source.setSettings(settings);
    return makeOpenglLight(source, &source, 3);
}

// A half angle of 30 gives a cone of 60, while 50 would give 100 and is held at 90. A point light
// ignores the angle: 180 is OpenGL's value for a light without a cone.
TEST(RenderLights, ASpotsCutOffIsTwiceItsHalfAngleUpTo90)
{
    EXPECT_FLOAT_EQ(lightOf(plight::kSpotLight, 50.0)->spotCutoff(), 90.0f);
    EXPECT_FLOAT_EQ(lightOf(plight::kSpotLight, 30.0)->spotCutoff(), 60.0f);
    EXPECT_FLOAT_EQ(lightOf(plight::kPointLight, 30.0)->spotCutoff(), 180.0f);
}

// Tilts outside 0 to 180 are held at the nearer end, so -5 acts as 0 and 200 as 180. At 89.6 the
// cosine is still about 0.007, far above the tolerance of 1e-5, so the expected zero shows that
// nearly level counts as level.
TEST(RenderLights, TheTiltPointsTheLightFromStraightDownToStraightUp)
{
    // OpenGL axes: y is up.
    struct Case {
        float tilt;
        // The direction need not have length one: at 45 degrees the pair is (1, -1), about 1.41
        // long.
        float x, y;
    } cases[] = {
        {0.0f, 0.0f, -1.0f},   {-5.0f, 0.0f, -1.0f}, {180.0f, 0.0f, 1.0f},
        {200.0f, 0.0f, 1.0f},  {90.0f, 1.0f, 0.0f},  {89.6f, 1.0f, 0.0f},
        // 45 degrees from straight down: as far down as along.
        {45.0f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<OpenglLight> spot = lightOf(plight::kSpotLight, 30.0, c.tilt);
        EXPECT_NEAR(spot->direction[0], c.x, 1e-5) << c.tilt;
        EXPECT_NEAR(spot->direction[1], c.y, 1e-5) << c.tilt;
        // The plan light points along +x, so nothing is left for OpenGL's z. The fourth component
        // is 0 because this is a direction.
        EXPECT_NEAR(spot->direction[2], 0.0f, 1e-5) << c.tilt;
        EXPECT_EQ(spot->direction[3], 0.0f);
    }
}

TEST(RenderLights, EachKindGivesOpenGLItsOwnPositionAimAndAttenuation)
{
    const std::unique_ptr<OpenglLight> point = lightOf(plight::kPointLight);
    // (x, height, -y), positional.
    EXPECT_EQ(point->glPosition(), (std::array<float, 4>{10.0f, 96.0f, -20.0f, 1.0f}));
    EXPECT_TRUE(point->isPositional());
    EXPECT_FLOAT_EQ(point->range, 3000.0f);
    EXPECT_FLOAT_EQ(point->constantAttenuation(), 0.6f);
    // OpenGL's own default spot direction; with a cutoff of 180 it has no effect on a point light.
    EXPECT_EQ(point->glSpotDirection(), (std::array<float, 4>{0.0f, 0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(point->ownerIndex, 3);

    const std::unique_ptr<OpenglLight> parallel = lightOf(plight::kParallelLight, 30.0, 45.0f);
    // OpenGL takes a position with fourth component 0 as the direction towards the light, so the
    // light's own direction of travel has to be negated.
    const std::array<float, 4> at = parallel->glPosition();
    EXPECT_EQ(at[3], 0.0f) << "a direction, not a place";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(at[static_cast<size_t>(i)], -parallel->direction[static_cast<size_t>(i)]);
    }
    EXPECT_FLOAT_EQ(parallel->spotCutoff(), 180.0f);
    // Constant 1 with linear and quadratic 0 divides by one at every distance, so a parallel light
    // does not fade.
    EXPECT_FLOAT_EQ(parallel->constantAttenuation(), 1.0f);
    EXPECT_FLOAT_EQ(parallel->linearAttenuation(), 0.0f);
    EXPECT_FLOAT_EQ(parallel->quadraticAttenuation(), 0.0f);
    EXPECT_FLOAT_EQ(parallel->range, 10000.0f);
    EXPECT_FALSE(parallel->isPositional());

    // The watch has to exist before the call it counts. A kind without a renderer light gives null
    // together with one report.
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(lightOf(7), nullptr);
    EXPECT_EQ(watch.count("314007765"), 1);
}

// Lights on with the intensities given, in order.
std::vector<std::unique_ptr<OpenglLight>> lightsOf(const std::vector<float>& intensities)
{
    std::vector<std::unique_ptr<OpenglLight>> lights;
    for (const float intensity : intensities) {
        // Only the intensity is set; being on is how a new OpenglLight starts. Each light is
        // allocated on its own, so the plain pointers given to a LightSet stay valid while the
        // vector grows.
        lights.push_back(std::make_unique<OpenglLight>());
        lights.back()->intensity = intensity;
    }
    return lights;
}

std::vector<bool> onStates(const std::vector<std::unique_ptr<OpenglLight>>& lights)
{
    std::vector<bool> on;
    for (const auto& light : lights) {
        on.push_back(light->on);
    }
    return on;
}

// Ten lights against a limit of 8 means two must go. The dimmest are indices 1 and 4, both 0.2:
// index 4 goes first, then index 1.
TEST(RenderLightSet, TheDimmestLightsGoOffBeyondTheDriversLimitTheLaterOfEqualsFirst)
{
    // Two share the lowest intensity: the later goes first, then the earlier.
    auto lights = lightsOf({0.9f, 0.2f, 0.5f, 0.6f, 0.2f, 0.7f, 0.8f, 0.4f, 0.95f, 0.3f});
    LightSet set(8);
    // The set stores plain pointers and the vector keeps the ownership, so the vector is declared
    // first and outlives the set.
    for (auto& light : lights) {
        ASSERT_TRUE(set.add(light.get()));
    }
    EXPECT_EQ(set.reduce(), 8);
    EXPECT_EQ(onStates(lights),
              (std::vector<bool>{true, false, true, true, false, true, true, true, true, true}));

    // One more on than the limit, with two equal dimmest: only the later.
    auto tied = lightsOf({0.5f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    // Nine lights are one too many. Of the two at 0.1, index 2 goes and index 1 stays, which shows
    // the tie rule apart from the count.
    LightSet tiedSet(8);
    for (auto& light : tied) {
        tiedSet.add(light.get());
    }
    EXPECT_EQ(tiedSet.reduce(), 8);
    EXPECT_TRUE(tied[1]->on);
    EXPECT_FALSE(tied[2]->on);
}

// The result of reduce depends on whether it had work: 0 when the set was within the limit,
// otherwise the number of lights still on, even if that is above the limit.
TEST(RenderLightSet, VeryBrightLightsStayOnAndASetWithinTheLimitIsLeftAlone)
{
    auto bright = lightsOf({100000.0f, 200000.0f, 0.5f});
    LightSet small(8);
    for (auto& light : bright) {
        small.add(light.get());
    }
    EXPECT_EQ(small.reduce(), 0) << "no more lights than the driver has";
    EXPECT_EQ(small.countOn(), 3);

    // Above the limit, lights brighter than 99999 are never taken.
    std::vector<std::unique_ptr<OpenglLight>> many = lightsOf(std::vector<float>(10, 100000.0f));
    LightSet set(8);
    for (auto& light : many) {
        set.add(light.get());
    }
    // False means that no light could be taken. reduce has to stop on that answer, or it would
    // never end with ten lights that may not go off; it returns 10.
    EXPECT_FALSE(set.switchOffDimmest());
    EXPECT_EQ(set.reduce(), 10);
    EXPECT_EQ(set.countOn(), 10);
}

TEST(RenderLightSet, TheSetHoldsAtMost100LightsAndAtLeastEightOpenGLLights)
{
    // One light more than the set can hold, so that the refusal of the 101st can be seen.
    auto lights = lightsOf(std::vector<float>(101, 0.5f));
    LightSet set(2);
    // A request below eight is raised to eight, the least number of lights OpenGL guarantees;
    // larger values are kept.
    EXPECT_EQ(set.getMaxLights(), 8);
    EXPECT_EQ(LightSet(12).getMaxLights(), 12);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(set.add(lights[static_cast<size_t>(i)].get()));
    }
    EXPECT_FALSE(set.add(lights[100].get()));
    EXPECT_EQ(set.size(), 100);
    EXPECT_EQ(set.get(99), lights[99].get());
    EXPECT_EQ(set.get(100), nullptr);
    EXPECT_EQ(set.get(-1), nullptr);
    set.clear();
    EXPECT_EQ(set.size(), 0);
    EXPECT_EQ(set.get(0), nullptr);
}

} // namespace

namespace {

// Sets up a light directly in OpenGL axes, without a plan light. Kind 3 gets a fourth position
// component of 0, which makes it a direction; the aim is straight down.
OpenglLight lightAt(uint8_t kind, std::array<float, 3> at, bool on = true)
{
    OpenglLight light;
    light.kind = kind;
    light.position = {at[0], at[1], at[2], kind == 3 ? 0.0f : 1.0f};
    light.direction = {0.0f, -1.0f, 0.0f, 0.0f};
    light.on = on;
    return light;
}

TEST(RenderLightMarkers, APointShowsARedCrossASpotASmallerOneAndABlueArrow)
{
    const OpenglLight point = lightAt(1, {10, 20, 30});
    const std::vector<OpenglLight::MarkerLine> cross = point.markerLines();
    ASSERT_EQ(cross.size(), 3u);
    for (int axis = 0; axis < 3; ++axis) {
        const OpenglLight::MarkerLine& line = cross[static_cast<size_t>(axis)];
        EXPECT_EQ(line.colour, (std::array<float, 3>{1, 0, 0}));
        std::array<float, 3> from{10, 20, 30};
        std::array<float, 3> to{10, 20, 30};
        // Each line of the cross differs from the centre on its own axis alone, so the line for x
        // runs from (2, 20, 30) to (18, 20, 30).
        from[static_cast<size_t>(axis)] -= 8.0f;
        to[static_cast<size_t>(axis)] += 8.0f;
        EXPECT_EQ(line.from, from) << axis;
        EXPECT_EQ(line.to, to) << axis;
    }

    // A spot pointing down (OpenGL y): the cross of 4, a shaft of 12 and six
    // barbs from the tip to 2 around the point 8 along.
    const OpenglLight spot = lightAt(2, {0, 100, 0});
    const std::vector<OpenglLight::MarkerLine> lines = spot.markerLines();
    ASSERT_EQ(lines.size(), 3u + 1u + 6u);
    EXPECT_EQ(lines[0].from, (std::array<float, 3>{-4, 100, 0}));
    EXPECT_EQ(lines[2].to, (std::array<float, 3>{0, 100, 4}));
    EXPECT_EQ(lines[3].colour, (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(lines[3].from, (std::array<float, 3>{0, 100, 0}));
    EXPECT_EQ(lines[3].to, (std::array<float, 3>{0, 88, 0}));
    for (size_t i = 4; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].from, (std::array<float, 3>{0, 88, 0})) << i;
        const std::array<float, 3>& barb = lines[i].to;
        // The absolute offsets from (0, 92, 0) are added up; for a shift along one axis that is
        // the shift itself. The first and last barbs are pinned exactly below.
        const float off = std::fabs(barb[0]) + std::fabs(barb[1] - 92.0f) + std::fabs(barb[2]);
        EXPECT_FLOAT_EQ(off, 2.0f) << i;
    }
    EXPECT_EQ(lines[4].to, (std::array<float, 3>{2, 92, 0}));
    EXPECT_EQ(lines[9].to, (std::array<float, 3>{0, 92, -2}));

    EXPECT_TRUE(lightAt(3, {0, 0, 0}).markerLines().empty());
}

// Picks the nearest positional light closer than 50 and answers whether it is on; without one the
// answer is false. A strict "less than" gives both edge rules: 10 does not replace an earlier 10,
// and 50 is not within 50.
TEST(RenderLightMarkers, TheNearestLightWithin50InchesDecidesWhetherAFixtureGlows)
{
    const std::array<float, 3> at{0, 0, 0};
    const OpenglLight offNear = lightAt(1, {10, 0, 0}, false);
    const OpenglLight onFar = lightAt(1, {30, 0, 0}, true);
    const OpenglLight onTied = lightAt(2, {0, 10, 0}, true);
    const OpenglLight sunClose = lightAt(3, {1, 0, 0}, true);
    const OpenglLight onAtBound = lightAt(1, {50, 0, 0}, true);
    const OpenglLight onInside = lightAt(1, {0, 0, 49.5f}, true);
    struct Case {
        const char* what;
        std::vector<const OpenglLight*> lights;
        bool on;
    } cases[] = {
        {"the nearer light is off", {&onFar, &offNear}, false},
        {"of equal distances the first wins", {&onTied, &offNear}, true},
        {"of equal distances the first wins, off", {&offNear, &onTied}, false},
        {"parallel lights are passed over", {&sunClose, &onFar}, true},
        {"only a parallel light", {&sunClose}, false},
        {"a light at the bound is too far", {&onAtBound}, false},
        {"a light inside the bound", {&onInside}, true},
        {"no lights", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestLightIsOn(c.lights, at), c.on) << c.what;
    }
}

} // namespace
