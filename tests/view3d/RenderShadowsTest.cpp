// The shadow code's choices without a window: which lights throw shadows,
// which occluders cast one for a light, the stencil bits of the lights, the
// soft-shadow jitter and the progress text.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view3d/Face.h"
#include "view3d/OpenglLight.h"
#include "view3d/RenderShadows.h"

namespace {

// Builds a light that passes every test isShadowLight makes, so a test can spoil one property and
// know that property decided the result. The glLight value matters only in not being -1, which
// ShadowManager::addLight refuses.
OpenglLight shadowLightAt(float x, float y, float z)
{
    OpenglLight light;
    light.kind = 1;
    light.position = {x, y, z, 1.0f};
    light.range = 3000.0f;
    light.intensity = 0.8f;
    light.castsShadows = true;
    light.glLight = 0x4000;
    return light;
}

// A floor face at height z (model axes), its normal pointing up.
std::unique_ptr<Face> floorAt(double z, double size = 10.0)
{
    // The four corners lie in one horizontal plane, so with the default size the centre is (5, 5,
    // z) and the farthest corner from the origin is (10, 10, z).
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {{0, 0, z}, {0, size, z}, {size, size, z}, {size, 0, z}};
    face->updateBounds();
    return face;
}

} // namespace

TEST(ShadowLights, OnlyBrightOnEnabledCastingLightsInRangeThrowShadows)
{
    struct Case {
        std::string what;
        void (*change)(OpenglLight&);
        bool shadow;
    };
    // Each entry changes one property of a passing light. The intensity limit is inclusive: 0.05
    // still throws a shadow, 0.049 does not.
    const std::vector<Case> cases = {
        {"as made", [](OpenglLight&) {}, true},
        {"intensity 0.05", [](OpenglLight& l) { l.intensity = 0.05f; }, true},
        {"intensity 0.04", [](OpenglLight& l) { l.intensity = 0.04f; }, false},
        {"intensity 0.049", [](OpenglLight& l) { l.intensity = 0.049f; }, false},
        {"no shadows", [](OpenglLight& l) { l.castsShadows = false; }, false},
        {"off", [](OpenglLight& l) { l.on = false; }, false},
        {"disabled", [](OpenglLight& l) { l.enabled = false; }, false},
        {"range below 1", [](OpenglLight& l) { l.range = 0.5f; }, false},
    };
    for (const Case& c : cases) {
        // A fresh light for each case keeps one change from leaking into the next.
        OpenglLight light = shadowLightAt(0, 100, 0);
        c.change(light);
        EXPECT_EQ(isShadowLight(light), c.shadow) << c.what;
    }
}

TEST(ShadowLights, TheManagerKeepsEveryLightButCountsOnlyShadowLights)
{
    // The second argument is the number of light entries the manager takes: three go in below and
    // a fourth is refused.
    ShadowManager manager(nullptr, 3, 4);
    OpenglLight dim = shadowLightAt(0, 100, 0);
    dim.intensity = 0.04f;
    OpenglLight bright = shadowLightAt(0, 200, 0);
    OpenglLight unset = shadowLightAt(0, 300, 0);
    unset.glLight = -1;
    // A light too dim for shadows is still accepted and takes an entry; only the counting skips
    // it.
    EXPECT_TRUE(manager.addLight(&dim));
    EXPECT_FALSE(manager.addLight(&unset)) << "a light not set up this frame";
    EXPECT_TRUE(manager.addLight(&bright));
    // The same light may be added twice. Each call makes its own entry, so duplicates use up room
    // and are counted separately.
    EXPECT_TRUE(manager.addLight(&bright));
    EXPECT_FALSE(manager.addLight(&bright)) << "no more than maxl entries";
    EXPECT_EQ(manager.getShadowLights().size(), 3u);
    EXPECT_EQ(manager.countShadowLights(), 2);
    // The index is into the whole list, dim lights included: dim holds entry 0, so the first
    // shadow light is entry 1.
    EXPECT_EQ(manager.firstShadowLight(), 1);
    EXPECT_EQ(manager.getShadowLights()[0].light->colour, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    dim.glLight = -1; // the copies are the manager's own
    EXPECT_EQ(manager.getShadowLights()[0].light->glLight, 0x4000);
    manager.clearLights();
    EXPECT_EQ(manager.firstShadowLight(), -1);
}

TEST(ShadowOccluders, AOneSidedFaceLitFromBehindOrOutOfRangeCastsNoShadow)
{
    ShadowManager manager(nullptr, 8, 4);
    auto floor = floorAt(0.0);
    auto twoSided = floorAt(0.0);
    twoSided->setFlag(Face::kTwoSided, 1);
    auto flat = std::make_unique<Face>(3); // all vertices at the origin: no normal
    ASSERT_TRUE(manager.addOccluder(floor.get()));
    ASSERT_TRUE(manager.addOccluder(twoSided.get()));
    EXPECT_FALSE(manager.addOccluder(flat.get())) << "a face without a normal is never an occluder";
    EXPECT_EQ(manager.getOccluderCount(), 2);
    const ShadowOccluder* occluder = manager.getOccluder(0);
    ASSERT_NE(occluder, nullptr);
    // The model centre (5, 5, 0) becomes (5, 0, -5) in OpenGL axes.
    EXPECT_FLOAT_EQ(occluder->centre[0], 5.0f);
    EXPECT_FLOAT_EQ(occluder->centre[2], -5.0f) << "OpenGL axes: z becomes -y";

    // The floor's normal points up (OpenGL y); a light below lies behind.
    OpenglLight above = shadowLightAt(5, 100, -5);
    OpenglLight below = shadowLightAt(5, -100, -5);
    // A second manager turns the two lights into ShadowLight entries, the form castsShadowFor
    // takes. They are tested against the occluders of the first manager.
    ShadowManager lights(nullptr, 4, 1);
    lights.addLight(&above);
    lights.addLight(&below);
    const ShadowLight& fromAbove = lights.getShadowLights()[0];
    const ShadowLight& fromBelow = lights.getShadowLights()[1];
    // Which light is in front depends on the normal computed from the corners, so its sign is read
    // from the face and the two lights are swapped to match.
    const float up = floor->getNormal().dz > 0 ? 1.0f : -1.0f;
    const ShadowLight& front = up > 0 ? fromAbove : fromBelow;
    const ShadowLight& back = up > 0 ? fromBelow : fromAbove;
    EXPECT_TRUE(manager.castsShadowFor(manager.getOccluder(0), front));
    EXPECT_FALSE(manager.castsShadowFor(manager.getOccluder(0), back)) << "lit from behind";
    EXPECT_TRUE(manager.castsShadowFor(manager.getOccluder(1), back)) << "a two-sided face casts from either side";
    EXPECT_FALSE(manager.castsShadowFor(nullptr, front));

    // One corner just beyond the light's range.
    OpenglLight near = shadowLightAt(0, 0, 0);
    // The light stands on the floor's corner at the origin. The other corners are at most 10 away,
    // so a single corner out of range is enough to refuse the face.
    near.range = 14.0f; // the far corner (10, 10) lies 14.14 away
    ShadowManager ranged(nullptr, 1, 1);
    ranged.addLight(&near);
    EXPECT_FALSE(isWithinLightRange(near, *floor));
    near.range = 14.2f;
    EXPECT_TRUE(isWithinLightRange(near, *floor));
    OpenglLight sun;
    sun.kind = 3;
    sun.direction = {0.0f, -1.0f, 0.0f, 0.0f};
    sun.range = 1.0f;
    EXPECT_TRUE(isWithinLightRange(sun, *floor)) << "parallel light reaches everything";
    // This light shines straight down, so it comes from behind only when the normal points down
    // too.
    EXPECT_EQ(isLightBehind(sun, occluder->centre, occluder->normal), up < 0);
}

TEST(ShadowStencil, EachShadowLightHasItsBitUntilTheBitsRunOut)
{
    // Starts as true to show that the call clears the flag when the bits suffice, not just sets it
    // when they run out.
    bool save = true;
    EXPECT_EQ(shadowStencilBits(8, 3, save), (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_FALSE(save);
    // With one bit for two lights both share mask 1, and the flag reports it. Two bits for two
    // lights still fit exactly.
    EXPECT_EQ(shadowStencilBits(1, 2, save), (std::vector<uint32_t>{1, 1}));
    EXPECT_TRUE(save) << "both masks are saved";
    EXPECT_EQ(shadowStencilBits(2, 2, save), (std::vector<uint32_t>{1, 2}));
    EXPECT_FALSE(save);
}

TEST(ShadowStencil, SoftShadowsMoveTheLightToTheCornersOfASmallCube)
{
    // The pass number's bits pick the signs: pass 4 turns only x negative, pass 3 only y and z,
    // pass 7 all three. The second argument is the offset along each axis.
    EXPECT_EQ(softShadowJitter(3, 2.0f), (std::array<float, 3>{2.0f, -2.0f, -2.0f}));
    EXPECT_EQ(softShadowJitter(0, 2.0f), (std::array<float, 3>{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(softShadowJitter(4, 0.01f), (std::array<float, 3>{-0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(softShadowJitter(7, 2.0f), (std::array<float, 3>{-2.0f, -2.0f, -2.0f}));
    EXPECT_EQ(softShadowJitter(8, 2.0f), (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << "pass 8 on: unchanged";
    EXPECT_EQ(softShadowJitter(-1, 2.0f), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

// Zero passes selects the word Shadowing. The percentage is rounded, not cut off: 0.375 + 0.0625 =
// 0.4375 reads as 44%.
TEST(ShadowStencil, ProgressReadsShadowingOrSmoothingWithTheShareDone)
{
    // Half of one light's 10 occluders, one light entry, no passes.
    EXPECT_EQ(shadowProgressText(5, 10, 1, 0, 0), "Shadowing... 50% complete");
    // Pass 3 of 8, the pass half done: 3/8 + 1/16 of the whole.
    EXPECT_EQ(shadowProgressText(5, 10, 1, 8, 3), "Smoothing... 44% complete");
    // With no occluders and no lights there is nothing to divide by, and the text must still read
    // 0%.
    EXPECT_EQ(shadowProgressText(0, 0, 0, 0, 0), "Shadowing... 0% complete");
}
