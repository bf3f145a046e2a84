// The fireplace specification pages without their windows: the values they
// show for several fireplaces, the limits of the live changes, and OK.
#include <gtest/gtest.h>

#include <vector>

#include "shape/FireplaceSettings.h"
#include "shape/firePlace.h"

TEST(FireplaceSettings, LiveChangesKeepToTheOtherSizes)
{
    firePlace f;
    FireplaceSettings spec({&f}, false);
    struct Case {
        const char* name;
        int16_t (FireplaceSettings::*set)(int16_t);
        int16_t value;
        int16_t shown;
    };
    const Case cases[] = {
        {"height below firebox and hearth", &FireplaceSettings::setHeight, 20, 28},
        {"hearth height above what the firebox leaves", &FireplaceSettings::setHearthHeight, 30, 21},
        {"width two beyond the firebox", &FireplaceSettings::setWidth, 26, 26},
        {"width closer than that", &FireplaceSettings::setWidth, 25, 26},
        {"distance beyond the margin", &FireplaceSettings::setDistance, 20, 11},
        {"firebox wider than the body allows", &FireplaceSettings::setFireboxWidth, 50, 46},
        {"firebox taller than the body allows", &FireplaceSettings::setFireboxHeight, 60, 45},
        {"depth shallower than the firebox", &FireplaceSettings::setDepth, 10, 19},
        {"firebox deeper than the body", &FireplaceSettings::setFireboxDepth, 40, 30},
    };
    for (const Case& c : cases) {
        FireplaceSettings fresh({&f}, false);
        EXPECT_EQ((fresh.*c.set)(c.value), c.shown) << c.name;
    }
    // The width takes the hearth with it; the selected fireplace is left
    // alone until OK.
    spec.setWidth(26);
    EXPECT_EQ(spec.getWorking().mWidth, 26);
    EXPECT_EQ(spec.getWorking().mHearthWidth, 26);
    EXPECT_EQ(f.mWidth, 48);
    // Distance 11 to the right, then Left: -11.
    FireplaceSettings sides({&f}, false);
    EXPECT_EQ(sides.setDistance(20), 11);
    EXPECT_EQ(sides.getWorking().mFireboxOffset, 11);
    sides.setRight(false);
    EXPECT_EQ(sides.getWorking().mFireboxOffset, -11);
    sides.apply();
    EXPECT_EQ(f.mFireboxOffset, -11);
    // A metric plan keeps one more unit behind the firebox.
    firePlace m;
    FireplaceSettings metric({&m}, true);
    EXPECT_EQ(metric.setDepth(10), 20);
    // Now 2 behind an 18 deep firebox: it can grow no deeper.
    EXPECT_EQ(metric.setFireboxDepth(40), 18);
    FireplaceSettings fresh({&m}, true);
    EXPECT_EQ(fresh.setFireboxDepth(40), 29);
}

TEST(FireplaceSettings, ValuesTheFireplacesDoNotShareAreLeftAsTheyWere)
{
    firePlace low;
    firePlace high;
    high.mHeight = 60;
    high.mFireboxOffset = -3;
    FireplaceSettings spec({&low, &high}, false);
    EXPECT_FALSE(spec.getHeight().has_value());
    EXPECT_EQ(spec.getWidth(), int16_t(48));
    EXPECT_FALSE(spec.isRight().has_value());
    EXPECT_FALSE(spec.getDistance().has_value());
    spec.setHearthDepth(12);
    spec.apply();
    EXPECT_EQ(low.mHeight, 48);
    EXPECT_EQ(high.mHeight, 60);
    EXPECT_EQ(low.mHearthDepth, 12);
    EXPECT_EQ(high.mHearthDepth, 12);
    EXPECT_EQ(high.mFireboxOffset, -3);
    // Once edited, the value goes to all of them.
    FireplaceSettings again({&low, &high}, false);
    again.setHeight(50);
    again.apply();
    EXPECT_EQ(low.mHeight, 50);
    EXPECT_EQ(high.mHeight, 50);
}

// Every fireplace ends as deep as the Depth shown, over its own firebox:
// subtracting the first fireplace's firebox from the Depth for all of them
// would give the others a wrong depth.
TEST(FireplaceSettings, EveryFireplaceEndsAsDeepAsTheDepthShown)
{
    firePlace shallowBox;
    shallowBox.mFireboxDepth = 12;
    shallowBox.mBackDepth = 19;
    firePlace deepBox;
    deepBox.mFireboxDepth = 20;
    deepBox.mBackDepth = 11;
    FireplaceSettings spec({&shallowBox, &deepBox}, false);
    ASSERT_EQ(spec.getDepth(), int16_t(31));
    EXPECT_FALSE(spec.getFireboxDepth().has_value());
    spec.setDepth(40);
    spec.apply();
    EXPECT_EQ(shallowBox.getTotalDepth(), 40);
    EXPECT_EQ(deepBox.getTotalDepth(), 40);
    EXPECT_EQ(shallowBox.mFireboxDepth, 12);
    EXPECT_EQ(deepBox.mFireboxDepth, 20);

    // With a new firebox depth for all, each ends with it and the Depth.
    FireplaceSettings both({&shallowBox, &deepBox}, false);
    both.setFireboxDepth(16);
    both.apply();
    EXPECT_EQ(shallowBox.mFireboxDepth, 16);
    EXPECT_EQ(deepBox.mFireboxDepth, 16);
    EXPECT_EQ(shallowBox.getTotalDepth(), 40);
    EXPECT_EQ(deepBox.getTotalDepth(), 40);
}
