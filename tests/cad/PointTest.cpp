// CAD points in their picture's list, their snap, the device rectangle
// conversions, and the marker by pixels on an off-screen bitmap.
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "cad/Point.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "draw/DrawFixture.h"
#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"

TEST(Point, ItsKindAndAPointWithoutAPicture)
{
    point lone(Location2(1, 2));
    EXPECT_EQ(lone.which(), 69);
    EXPECT_EQ(lone.getTypeNameStringId(), 6069);
    EXPECT_EQ(lone.getTypeNameStringId2(), 6069);
    EXPECT_TRUE(lone.getPosition() == Location2(1, 2));
    EXPECT_EQ(lone.getBasePlanPtr(), nullptr);
    TovelView view;
    EXPECT_FALSE(lone.belongsToView(view));
    lone.move(Location3(1, 1, 5));
    EXPECT_TRUE(lone.getPosition() == Location2(2, 3));
    std::unique_ptr<lobject> copy(lone.clone());
    EXPECT_TRUE(copy->getPosition() == Location2(2, 3));
}

TEST(Point, DeletingTheSelectedPointSelectsTheFirstRemaining)
{
    picture pic;
    point* a = pic.createPointAt(Location2(0, 0));
    point* b = pic.createPointAt(Location2(5, 0));
    point* c = pic.createPointAt(Location2(10, 0));
    ASSERT_EQ(pic.getPoints().size(), 3u);
    EXPECT_TRUE(c->isSelected());
    EXPECT_FALSE(a->isSelected());
    // A click within 0.001 reuses a point.
    EXPECT_EQ(pic.createPointAt(Location2(5.0004, 0.0005)), b);
    EXPECT_EQ(pic.getPoints().size(), 3u);
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
    pic.setCurrentPoint(b);

    pic.deletePoint(b);
    ASSERT_EQ(pic.getPoints().size(), 2u);
    EXPECT_TRUE(a->isSelected()) << "the first remaining";
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(pic.getCurrentPoint(), nullptr);

    // Deleting an unselected point changes no selection.
    pic.deletePoint(c);
    ASSERT_EQ(pic.getPoints().size(), 1u);
    EXPECT_TRUE(a->isSelected());
    // Something not in the list is left alone.
    point stranger(Location2(0, 0));
    pic.deletePoint(&stranger);
    EXPECT_EQ(pic.getPoints().size(), 1u);
}

TEST(Point, OnlyKindFourSnapsStrictlyWithinTheTolerance)
{
    const point p(Location2(3, 4));
    SnapExtensionList extensions;
    Location2 found;
    EXPECT_TRUE(p.getSnapGeometry(4, Location2(3.5, 4), 0.6, extensions, found));
    EXPECT_TRUE(found == Location2(3, 4));
    EXPECT_FALSE(p.getSnapGeometry(4, Location2(3.5, 4), 0.5, extensions, found)) << "strictly within";
    for (const int32_t kind : {0, 1, 2, 3, 17}) {
        EXPECT_FALSE(p.getSnapGeometry(kind, Location2(3, 4), 1.0, extensions, found)) << kind;
    }
}

TEST(Point, DeviceRectanglesRoundOutwardAndSaturate)
{
    const IntRect r = roundRectToRECT(0.2, 0.2, 3.7, 3.7, false);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 4);
    const IntRect far = roundRectToRECT(-3e9, 0.0, 3e9, 1.0, false);
    EXPECT_EQ(far.left, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(far.right, 2147483647);
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {{-2.5, -3}, {2.5, 3}, {-2.4, -2}, {2.4, 2}, {0.0, 0}, {3e9, 2147483647},
                          {-3e9, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingToLong(c.value, false), c.expected) << c.value;
    }
}

TEST(PointPixels, TheMarkerIsAnXInTheMovingColourWithTheHandleColourInside)
{
    using namespace draw_test;
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setColor(kPrefMovingColor, rgbColor(255, 0, 0));
    getPrefMgr().setColor(kPrefHandleFillColor, rgbColor(0, 0, 255));
    const uint32_t red = rgb(255, 0, 0);
    const uint32_t blue = rgb(0, 0, 255);
    const int32_t h = getPickSettings().mMarkerHalfSize;

    Scene scene;
    point marker(Location2(50, 50));
    marker.drawObject(scene.context);
    EXPECT_EQ(scene.target.at(50, 50), blue) << "the light inner X";
    std::set<uint32_t> colours;
    for (const auto& [x, y] : scene.target.painted()) {
        const uint32_t c = scene.target.at(x, y);
        colours.insert(c);
        // Along the two diagonals, within the square and the pen's reach.
        const int32_t dx = x - 50;
        const int32_t dy = y - 50;
        EXPECT_LE(std::min(std::abs(dx - dy), std::abs(dx + dy)), 4) << x << ", " << y;
        EXPECT_LE(std::abs(dx), h + 2) << x << ", " << y;
        EXPECT_LE(std::abs(dy), h + 2) << x << ", " << y;
    }
    EXPECT_EQ(colours, (std::set<uint32_t>{red, blue})) << "nothing but the two colours";

    // The selected point is the moving colour alone.
    Scene selected;
    marker.setSelected(true);
    marker.drawObject(selected.context);
    EXPECT_EQ(selected.target.at(50, 50), red);
    for (const auto& [x, y] : selected.target.painted()) {
        EXPECT_EQ(selected.target.at(x, y), red) << x << ", " << y;
    }
}
