// The size labels of a selected face in a 3D view, by the pixels they leave
// on an off-screen window: only 3D views show them, a face low on a wall has
// no height label and a higher one has, and the leaders run where their
// corners send them.
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "draw/DrawFixture.h"
#include "edit/SizeLabels.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "rooms/room.h"

namespace {

using SizeLabelsPixels = std::set<std::pair<int32_t, int32_t>>;

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;

class SizeLabelsFixture : public edittest::EditFixture {
protected:
    SizeLabelsFixture()
    {
        // Standing on the -y side, looking along +y at the wall plane y = 0.
        const double was = screenAspect;
        screenAspect = -1.0;
        devTrans3 side(kWidth, kHeight);
        side.placeCamera(Location3(0, 0, 10), 100.0, 0.0, 90.0);
        screenAspect = was;
        // Ten pixels a unit, the target (0, 0, 10) in the middle.
        double depth = 0.0;
        const double scale = 10.0 / side.planToDevice(Location3(1, 0, 10), depth).distanceTo(
                                        side.planToDevice(Location3(0, 0, 10), depth));
        side.scaleBy(scale, scale);
        const Location2 centre = side.planToDevice(Location3(0, 0, 10), depth);
        side.translate(kWidth / 2.0 - centre.x, kHeight / 2.0 - centre.y);
        mView.getDevTrans3() = side;
        mView.setBasePlanPtr(&mFloor);
        mEdit = new edit(mView);
        mEdit->setObject(&mOutlet);
    }
    ~SizeLabelsFixture() override
    {
        mEdit->setObject(nullptr);
        edit::destroy(mEdit);
        mView.setBasePlanPtr(nullptr);
    }

    // The pixels the labels of a 4 x 6 face at the height paint.
    SizeLabelsPixels labelsAt(double height, bool withThird = false)
    {
        draw_test::Target target(kWidth, kHeight);
        windContext context(&mView, target.holder);
        drawSizeLabels(context, *mEdit, Location3(-2, 0, height), Location3(0, 0, 6), Location3(4, 0, 0), withThird);
        return target.painted();
    }
    // The face's lowest row on the window.
    double faceBottom(double height)
    {
        double depth = 0.0;
        return mView.getDevTrans3().planToDevice(Location3(-2, 0, height), depth).y;
    }
    static size_t countBelow(const SizeLabelsPixels& pixels, double row)
    {
        size_t n = 0;
        for (const auto& [x, y] : pixels) {
            n += y > row ? 1 : 0;
        }
        return n;
    }

    plan mFloor{&mDocument};
    Line mOutlet{pvector(Location2(-2, 0), Location2(2, 0))};
};

TEST_F(SizeLabelsFixture, OnlyA3DViewShowsThem)
{
    mEditWindow.m3D = false;
    EXPECT_TRUE(labelsAt(10.0, true).empty()) << "a plan view shows size labels";
    mEditWindow.m3D = true;
    EXPECT_FALSE(labelsAt(10.0, true).empty());
}

TEST_F(SizeLabelsFixture, AFaceThreeUnitsUpHasNoHeightLabelAndOneFiveUpHasOne)
{
    mEditWindow.m3D = true;
    struct Case {
        double height;
        bool labelled;
    };
    for (const Case& c : {Case{3.0, false}, Case{4.0, false}, Case{5.0, true}, Case{12.0, true}}) {
        const SizeLabelsPixels pixels = labelsAt(c.height);
        ASSERT_FALSE(pixels.empty()) << c.height;
        // The face's own label stays beside it; the height label hangs below.
        EXPECT_EQ(countBelow(pixels, faceBottom(c.height) + 2.0) > 0, c.labelled) << "height " << c.height;
    }
}

TEST_F(SizeLabelsFixture, TheHeightIsMeasuredFromTheFloorOfTheRoomUnderTheFace)
{
    mEditWindow.m3D = true;
    auto* kitchen = new room();
    kitchen->setOutline({Location2(-10, -10), Location2(10, -10), Location2(10, 10), Location2(-10, 10)});
    kitchen->setFloorAndCeiling(2.0, 100.0);
    mFloor.getRooms().setAt(0, kitchen);
    struct Case {
        double z;
        bool labelled;
    };
    // Three and five above the room's floor.
    for (const Case& c : {Case{5.0, false}, Case{7.0, true}}) {
        EXPECT_EQ(countBelow(labelsAt(c.z), faceBottom(c.z) + 2.0) > 0, c.labelled) << "z " << c.z;
    }
    // The room itself measures from 0.
    mEdit->setObject(kitchen);
    EXPECT_GT(countBelow(labelsAt(5.0), faceBottom(5.0) + 2.0), 0u) << "a room's face measured from its own floor";
    mEdit->setObject(&mOutlet);
}

TEST_F(SizeLabelsFixture, TheThirdLabelAddsTheWidthDimension)
{
    mEditWindow.m3D = true;
    const SizeLabelsPixels two = labelsAt(3.0, false);
    const SizeLabelsPixels three = labelsAt(3.0, true);
    EXPECT_GT(three.size(), two.size());
    for (const auto& pixel : two) {
        EXPECT_EQ(three.count(pixel), 1u) << "the third label took away the others' pixels";
        if (three.count(pixel) != 1u) {
            break;
        }
    }
}

TEST(SizeLabelLeaders, ALeaderPointsAwayAlongTheDominantAxisAndEndsAThirdAlong)
{
    struct Case {
        const char* what;
        Location2 from;
        Location2 away;
        double length;
        Location2 out;
    };
    const Case cases[] = {
        {"right of its partner: dy counts as 1", Location2(100, 50), Location2(40, 50), 30.0, Location2(110, 50 + 1.0 / 6.0)},
        {"left, a slope of a half", Location2(100, 50), Location2(160, 80), 60.0, Location2(80, 40)},
        {"below, y dominant", Location2(100, 50), Location2(110, 10), 30.0, Location2(97.5, 60)},
        {"on the same column: dx counts as 1", Location2(100, 50), Location2(100, 90), 30.0, Location2(100.25, 40)},
    };
    for (const Case& c : cases) {
        draw_test::Target target(kWidth, kHeight);
        FaceCorners corners{c.from, c.away, Location2(), Location2()};
        Location2 out;
        drawLeader(target.device(), corners, 0, 1, c.length, out);
        EXPECT_NEAR(out.x, c.out.x, 1e-9) << c.what;
        EXPECT_NEAR(out.y, c.out.y, 1e-9) << c.what;
        // Drawn from a sixth to a half of the leader: nothing at the corner.
        const SizeLabelsPixels pixels = target.painted();
        EXPECT_FALSE(pixels.empty()) << c.what;
        EXPECT_EQ(pixels.count({static_cast<int32_t>(c.from.x), static_cast<int32_t>(c.from.y)}), 0u) << c.what;
    }
}

} // namespace
