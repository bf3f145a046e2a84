// The kinds of plane the roof plane class serves, and the members every
// kind keeps: its baseline height, pitch, flags and five materials.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "model/LayerID.h"
#include "roof/Roof.h"

namespace {

struct KindCase {
    const char* name;
    // Sets the kind up on the plane and, for a contained one, chains it to
    // the outer plane.
    std::function<void(Roof& outer, Roof& plane)> make;
    int32_t nameId;
    int32_t layer;
};

} // namespace

TEST(RoofPlaneKinds, EachKindHasItsTypeNameAndDefaultLayerInTestOrder)
{
    const auto contain = [](Roof& outer, Roof& plane) { ASSERT_TRUE(outer.addContained(&plane, true)); };
    const KindCase cases[] = {
        {"roof plane", [](Roof&, Roof&) {}, 6050, 10},
        {"ceiling plane", [](Roof&, Roof& p) { p.setRoofFlags(Roof::kCeilingPlane); }, 6302, 11},
        {"hole in a ceiling plane",
         [&](Roof& o, Roof& p) {
             p.setRoofFlags(Roof::kCeilingPlane);
             contain(o, p);
         },
         6303, 11},
        {"truss base plane", [](Roof&, Roof& p) { p.setRoofFlags(Roof::kTrussBasePlane); }, 6304, 12},
        {"hole in a roof plane", [&](Roof& o, Roof& p) { contain(o, p); }, 6308, 13},
        {"skylight hole",
         [&](Roof& o, Roof& p) {
             p.setSkylight(true);
             contain(o, p);
         },
         6307, 13},
        {"soffit", [](Roof&, Roof& p) { p.setSoffit(true); }, 6300, 14},
        // The orders: soffit before ceiling for the name, ceiling before
        // soffit for the layer; truss base before skylight and hole.
        {"ceiling soffit",
         [](Roof&, Roof& p) {
             p.setSoffit(true);
             p.setRoofFlags(Roof::kCeilingPlane);
         },
         6300, 11},
        {"truss base soffit",
         [](Roof&, Roof& p) {
             p.setSoffit(true);
             p.setRoofFlags(Roof::kTrussBasePlane);
         },
         6300, 12},
        {"contained truss base skylight",
         [&](Roof& o, Roof& p) {
             p.setSkylight(true);
             p.setRoofFlags(Roof::kTrussBasePlane);
             contain(o, p);
         },
         6304, 12},
        {"contained soffit",
         [&](Roof& o, Roof& p) {
             p.setSoffit(true);
             contain(o, p);
         },
         6300, 14},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Roof outer;
        // A contained plane belongs to its outer plane's chain.
        auto* plane = new Roof;
        c.make(outer, *plane);
        std::unique_ptr<Roof> alone(plane->isContained() ? nullptr : plane);
        EXPECT_EQ(plane->getTypeNameStringId(), c.nameId);
        LayerID layer;
        plane->getTypeLayerId(layer);
        EXPECT_EQ(layer.value(), c.layer);
        EXPECT_EQ(outer.getTypeNameStringId(), 6050) << "the outer plane stays a roof plane";
    }
}

TEST(RoofPlaneKinds, EveryKindAnswersTheRoofPlaneNumbers)
{
    Roof plane;
    EXPECT_EQ(plane.which(), 50);
    EXPECT_EQ(plane.getTypeNameStringId2(), 6050);
    EXPECT_EQ(Roof::kKindMessageCode, 272004884);
    plane.setSoffit(true);
    EXPECT_EQ(plane.which(), 50);
    EXPECT_EQ(plane.getTypeNameStringId2(), 6050);
}

TEST(RoofPlaneKinds, PitchBaseHeightAndMaterialsAreThePlanesOwn)
{
    Roof plane;
    EXPECT_EQ(plane.getPitchAngle(), 0.0);
    plane.setPitchAngle(30.0);
    EXPECT_NEAR(plane.getPitch(), std::numbers::pi / 6.0, 1e-15);
    plane.setPitch(std::atan(0.5));
    EXPECT_NEAR(plane.getPitchAngle(), 26.56505117707799, 1e-12);
    plane.setBaseHeight(97.125);
    EXPECT_EQ(plane.getElevation(), 97.125);
    plane.setElevation(12.0);
    EXPECT_EQ(plane.getBaseHeight(), 12.0);
    for (int32_t part = 0; part < Roof::kMaterialCount; ++part) {
        EXPECT_EQ(plane.getMaterialNumber(part), int16_t(0x8000)) << part;
        plane.setMaterialNumber(part, int16_t(10 + part));
    }
    for (int32_t part = 0; part < Roof::kMaterialCount; ++part) {
        EXPECT_EQ(plane.getMaterialNumber(part), int16_t(10 + part)) << part;
    }
    const Roof copy(plane);
    EXPECT_EQ(copy.getMaterialNumber(4), 14);
    EXPECT_EQ(copy.getPitchAngle(), plane.getPitchAngle());
}
