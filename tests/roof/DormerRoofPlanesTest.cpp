// The dormer's own roof planes: their outlines by type and the fall back
// of a two-pitch roof whose break reaches its ridge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "roof/roofBaseline.h"
#include "foundation/segment3.h"
#include "RoofPlaneFixture.h"
#include "rooms/WallPlanFixture.h"

using testing_support::ReportWatch;

namespace {

// A host plane rising into -y from its baseline on the x axis and a dormer
// 40 wide and 60 deep from (100, 0) up it, with a 6 in overhang: its right
// side runs at x 80, its front at y 0.
struct DormerRoof : ::testing::Test {
    void SetUp() override
    {
        host = roof_test::rectanglePlane(240.0, 200.0, 30.0, 100.0).release();
        dormer = new dormerBox();
        dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, -1.0, 60.0)));
        dormer->setWidth(40.0);
        house.floor->getPicture().addObject(host, -1, 0);
        house.floor->getPicture().addObject(dormer, -1, 1);
        host->setDocument(house.document);
        dormer->setDocument(house.document);
        ASSERT_EQ(dormer->getOverhang(), 6.0);
    }
    static std::vector<Location2> cornersOf(const Roof& plane)
    {
        std::vector<Location2> corners;
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            corners.push_back(plane.getLine(i).getStart());
        }
        return corners;
    }
    static void expectCorners(const Roof* plane, const std::vector<Location2>& expected)
    {
        ASSERT_NE(plane, nullptr);
        const std::vector<Location2> corners = cornersOf(*plane);
        ASSERT_EQ(corners.size(), expected.size());
        for (const Location2& p : expected) {
            bool found = false;
            for (const Location2& c : corners) {
                found = found || c.distanceTo(p) < 1e-9;
            }
            EXPECT_TRUE(found) << p.x << ", " << p.y;
        }
    }
    // The front side, from the right corner to the left one.
    pvector front() const { return dormer->getSide(2); }
    // The right side, from the back to the front.
    pvector rightSide() const { return dormer->getSide(1); }

    rooms_test::WallPlan house;
    Roof* host = nullptr;
    dormerBox* dormer = nullptr;
};

} // namespace

TEST_F(DormerRoof, ATwoPitchRoofWhoseBreakReachesTheRidgeFallsBackToOnePitch)
{
    struct Case {
        int32_t type;
        double breakDistance;
        int32_t becomes;
    };
    // The run from the eave line to the ridge: 20 in to the axis and the
    // 6 in overhang.
    const Case cases[] = {
        {dormerBox::kGambrel, 25.0, dormerBox::kGable},   {dormerBox::kGambrel, 24.9, dormerBox::kGambrel},
        {dormerBox::kMansard, 25.0, dormerBox::kHip},     {dormerBox::kMansard, 6.0, dormerBox::kMansard},
        {dormerBox::kCurvedEave, 30.0, dormerBox::kGable}, {dormerBox::kHipCurvedEave, 30.0, dormerBox::kHip},
    };
    for (const Case& c : cases) {
        dormer->setRoofType(c.type);
        dormer->setBreakDistance(c.breakDistance);
        dormerBox::PlaneRecord planes;
        dormerBox::PlaneRecord upper;
        dormer->makeDormerRoofPlanes(*host, planes, upper);
        EXPECT_EQ(dormer->getRoofType(), c.becomes) << c.type << " " << c.breakDistance;
        ASSERT_NE(planes.planes[dormerBox::kMainPlane], nullptr);
        // The main plane reaches the ridge, or stops at the break.
        const double reach = c.becomes == c.type ? c.breakDistance : 26.0;
        double farthest = 0.0;
        for (const Location2& p : cornersOf(*planes.planes[dormerBox::kMainPlane])) {
            farthest = std::max(farthest, p.x - 74.0);
        }
        EXPECT_NEAR(farthest, reach, 1e-9) << c.type << " " << c.breakDistance;
    }
}

TEST_F(DormerRoof, AGableSidePlaneRunsFromTheEaveIntoTheHostAndItsMirrorCoversTheOtherSide)
{
    dormerBox::PlaneRecord planes;
    dormerBox::PlaneRecord upper;
    EXPECT_FALSE(dormer->makeDormerRoofPlanes(*host, planes, upper));
    const Roof* main = planes.planes[dormerBox::kMainPlane];
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(planes.planes[dormerBox::kEndPlane], nullptr);
    EXPECT_EQ(main->getPitchAngle(), 45.0);
    const pvector& baseline = main->getBaseline().getPvector();
    EXPECT_NEAR(baseline.getStart().x, 80.0, 1e-9);
    EXPECT_NEAR(baseline.getVector().dy, 1.0, 1e-12);
    // The eave 6 in beyond the side and over the front; at the back the
    // eave and the ridge run on until they meet the host roof.
    for (const Roof* plane : {main, static_cast<const Roof*>(planes.planes[dormerBox::kOutlinePlane])}) {
        ASSERT_NE(plane, nullptr);
        const std::vector<Location2> corners = cornersOf(*plane);
        ASSERT_EQ(corners.size(), 4u);
        const double eaveX = plane == main ? 74.0 : 126.0;
        int front = 0;
        int back = 0;
        for (const Location2& p : corners) {
            EXPECT_TRUE(std::fabs(p.x - eaveX) < 1e-9 || std::fabs(p.x - 100.0) < 1e-9) << p.x;
            if (std::fabs(p.y - 6.0) < 1e-9) {
                ++front;
                continue;
            }
            ++back;
            EXPECT_LT(p.y, -60.0);
            EXPECT_NEAR(plane->getSurfaceHeightAt(p, 0, -1), host->getSurfaceHeightAt(p, 0, -1), 1e-6)
                << p.x << ", " << p.y;
        }
        EXPECT_EQ(front, 2);
        EXPECT_EQ(back, 2);
    }
}

TEST_F(DormerRoof, APlaneThatCannotReachTheHostSaysSo)
{
    // A flat host high above: the level eave never meets it.
    Roof* flat = roof_test::rectanglePlane(240.0, 200.0, 0.0, 400.0).release();
    house.floor->getPicture().addObject(flat, -1, 0);
    flat->setDocument(house.document);
    {
        ReportWatch watch;
        dormerBox::PlaneRecord planes;
        dormerBox::PlaneRecord upper;
        EXPECT_TRUE(dormer->makeDormerRoofPlanes(*flat, planes, upper));
        EXPECT_EQ(watch.countCode(272003215), 1);
    }
    // A shed steeper than the host runs away from it going up.
    dormer->setRoofType(dormerBox::kShed);
    dormer->setShedPitch(45.0);
    {
        ReportWatch watch;
        dormerBox::PlaneRecord planes;
        dormerBox::PlaneRecord upper;
        EXPECT_TRUE(dormer->makeDormerRoofPlanes(*host, planes, upper));
        EXPECT_EQ(watch.countCode(272003213), 1);
    }
    // At 3 in 12 it reaches the host.
    dormer->setShedPitch(14.036243467926479);
    ReportWatch watch;
    dormerBox::PlaneRecord planes;
    dormerBox::PlaneRecord upper;
    EXPECT_FALSE(dormer->makeDormerRoofPlanes(*host, planes, upper));
    EXPECT_EQ(watch.countCode(272003213) + watch.countCode(272003214) + watch.countCode(272003215), 0);
    ASSERT_NE(planes.planes[dormerBox::kEndPlane], nullptr);
}

TEST_F(DormerRoof, EachTypeGetsTheOutlineOfItsEaveEdge)
{
    struct Case {
        int32_t type;
        bool atFront;
        double breakDistance;
        std::vector<Location2> corners;
    };
    const Case cases[] = {
        // A hip end: a triangle whose apex lies half the eave line inside it.
        {dormerBox::kHip, true, 0.0, {{74, 6}, {126, 6}, {100, -20}}},
        // A mansard's lower end, and a triangle once its top has no length.
        {dormerBox::kMansard, true, 20.0, {{74, 6}, {126, 6}, {106, -14}, {94, -14}}},
        {dormerBox::kMansard, true, 26.0, {{74, 6}, {126, 6}, {100, -20}}},
        // A shed spans the whole box behind its eave.
        {dormerBox::kShed, true, 0.0, {{74, 6}, {126, 6}, {126, -54}, {74, -54}}},
        // A barrel plane is twice the distance from its eave to the axis wide.
        {dormerBox::kBarrel, false, 0.0, {{74, -60}, {74, 0}, {126, 0}, {126, -60}}},
    };
    for (const Case& c : cases) {
        dormer->setRoofType(c.type);
        const Roof* plane = dormer->makeDormerRoofPlane(c.atFront ? front() : rightSide(), 6.0, 6.0, 160.0,
                                                        c.breakDistance);
        SCOPED_TRACE(c.type);
        expectCorners(plane, c.corners);
    }
    // An edge the type has no plane for.
    dormer->setRoofType(dormerBox::kShed);
    ReportWatch watch;
    EXPECT_EQ(dormer->makeDormerRoofPlane(rightSide(), 6.0, 6.0, 160.0, 0.0), nullptr);
    EXPECT_EQ(watch.count("false"), 1);
}

TEST_F(DormerRoof, APlaneTakesTheDormersRoofOptionsAndPitch)
{
    dormer->setRoofType(dormerBox::kShed);
    dormer->setShedPitch(11.0);
    dormer->setRoofFlags(0x02 | 0x04);
    Roof* plane = dormer->makeDormerRoofPlane(front(), 6.0, 6.0, 160.0, 0.0);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getPitchAngle(), 11.0);
    EXPECT_EQ(plane->getRoofFlags() & 0x10000, 0x10000u);
    EXPECT_EQ(plane->getRoofFlags() & 0x20000, 0x20000u);
    EXPECT_EQ(plane->getRoofFlags() & 0x800, 0x800u);
    EXPECT_EQ(plane->getFloor(), house.floor->getFloorNumber());
    dormer->setRoofFlags(0x01);
    plane = dormer->makeDormerRoofPlane(front(), 6.0, 6.0, 160.0, 0.0);
    EXPECT_EQ(plane->getRoofFlags() & (0x10000 | 0x20000 | 0x800), 0u);
}


TEST_F(DormerRoof, ADormerStandsOnItsHostOnlyWhenEveryCornerDoes)
{
    dormer->setAxis(pvector(Location2(100, -10), Vector2(0.0, -1.0, 60.0)));
    {
        ReportWatch watch;
        EXPECT_TRUE(dormer->checkCornersOnHost(*host));
        EXPECT_EQ(watch.countCode(272003206), 0);
    }
    // Half over the host's far edge (x 240).
    dormer->setAxis(pvector(Location2(235, -10), Vector2(0.0, -1.0, 60.0)));
    {
        ReportWatch watch;
        EXPECT_FALSE(dormer->checkCornersOnHost(*host));
        EXPECT_EQ(watch.countCode(272003206), 1);
    }
    // A higher plane over one rear corner only.
    dormer->setAxis(pvector(Location2(100, -10), Vector2(0.0, -1.0, 60.0)));
    Roof* other = roof_test::rectanglePlane(40.0, 40.0, 30.0, 300.0).release();
    other->move(Location3(100.0, -40.0, 0.0));
    house.floor->getPicture().addObject(other, -1, 0);
    other->setDocument(house.document);
    {
        ReportWatch watch;
        EXPECT_FALSE(dormer->checkCornersOnHost(*host));
        EXPECT_EQ(watch.countCode(272003206), 1);
    }
    ASSERT_GE(house.floor->getPicture().removeObject(other, 0), 0);
    delete other;
    // An eyebrow tests its right-hand corners half-way in toward the back
    // of its axis: its right side may stand beyond the host's edge (x 0).
    dormer->setAxis(pvector(Location2(15, -10), Vector2(0.0, -1.0, 70.0)));
    EXPECT_FALSE(dormer->checkCornersOnHost(*host));
    dormer->setRoofType(dormerBox::kEyebrow);
    EXPECT_TRUE(dormer->checkCornersOnHost(*host));
}

TEST_F(DormerRoof, AGambrelsUpperPlaneRisesFromTheBreakAtTheUpperPitch)
{
    dormer->setRoofType(dormerBox::kGambrel);
    dormer->setBreakDistance(6.0);
    dormer->setUpperPitch(20.0);
    dormerBox::PlaneRecord planes;
    dormerBox::PlaneRecord upper;
    EXPECT_FALSE(dormer->makeDormerRoofPlanes(*host, planes, upper));
    const Roof* lower = planes.planes[dormerBox::kMainPlane];
    const Roof* top = upper.planes[dormerBox::kMainPlane];
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPitchAngle(), 20.0);
    EXPECT_NE(upper.planes[dormerBox::kOutlinePlane], nullptr);
    // From the break line (6 in in from the eave at x 74) to the ridge.
    double least = 1e300;
    double most = -1e300;
    for (const Location2& p : cornersOf(*top)) {
        least = std::min(least, p.x);
        most = std::max(most, p.x);
    }
    EXPECT_NEAR(least, 80.0, 1e-9);
    EXPECT_NEAR(most, 100.0, 1e-9);
    // The two surfaces meet at the break.
    const Location2 onBreak(80.0, -20.0);
    EXPECT_NEAR(top->getSurfaceHeightAt(onBreak, 1, -1), lower->getSurfaceHeightAt(onBreak, 1, -1), 1e-6);
    // Its back runs into the host too.
    for (const Location2& p : cornersOf(*top)) {
        if (p.y < -60.0) {
            EXPECT_NEAR(top->getSurfaceHeightAt(p, 0, -1), host->getSurfaceHeightAt(p, 0, -1), 1e-6);
        }
    }
    // A gable has none.
    dormer->setRoofType(dormerBox::kGable);
    dormer->makeDormerRoofPlanes(*host, planes, upper);
    EXPECT_EQ(upper.planes[dormerBox::kMainPlane], nullptr);
}

TEST_F(DormerRoof, AHipDormerIsHippedAtItsFrontAndAMansardsFrontHasAnUpperPartToo)
{
    dormer->setRoofType(dormerBox::kHip);
    dormerBox::PlaneRecord planes;
    dormerBox::PlaneRecord upper;
    EXPECT_FALSE(dormer->makeDormerRoofPlanes(*host, planes, upper));
    // The front triangle's apex half its eave inside it, where the side
    // plane's hip ends.
    expectCorners(planes.planes[dormerBox::kEndPlane], {{74, 6}, {126, 6}, {100, -20}});
    bool meets = false;
    for (const Location2& p : cornersOf(*planes.planes[dormerBox::kMainPlane])) {
        meets = meets || p.distanceTo(Location2(100, -20)) < 1e-9;
    }
    EXPECT_TRUE(meets);
    EXPECT_EQ(upper.planes[dormerBox::kEndPlane], nullptr);

    dormer->setRoofType(dormerBox::kMansard);
    dormer->setBreakDistance(6.0);
    dormer->setUpperPitch(20.0);
    EXPECT_FALSE(dormer->makeDormerRoofPlanes(*host, planes, upper));
    EXPECT_EQ(dormer->getRoofType(), dormerBox::kMansard);
    expectCorners(planes.planes[dormerBox::kEndPlane], {{74, 6}, {126, 6}, {120, 0}, {80, 0}});
    const Roof* topEnd = upper.planes[dormerBox::kEndPlane];
    ASSERT_NE(topEnd, nullptr);
    EXPECT_EQ(topEnd->getPitchAngle(), 20.0);
    expectCorners(topEnd, {{80, 0}, {120, 0}, {100, -20}});
}
