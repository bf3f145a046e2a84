// Roof planes made from the roof surfaces of the roof build.
#include <gtest/gtest.h>

#include <memory>

#include "roof/Roof.h"
#include "roof/RoofFromSurface.h"
#include "roof/roofEd.h"
#include "roof/roofSurf.h"

namespace {

segment3 between(const Location3& from, const Location3& to)
{
    return segment3(from, to.difference(from));
}

// A hip end: a triangle from the eave up to the ridge point.
std::unique_ptr<roofSurf> hipEnd()
{
    auto surface = std::make_unique<roofSurf>(Line(pvector(Location2(0, 0), Location2(0, 240))));
    surface->setBaseHeight(96.0);
    surface->setPitchAngle(26.565);
    surface->computePlane();
    surface->setFloor(1);
    surface->setSurfFlags(roofSurf::kCornerBreaks);
    surface->setMaterial(4, 77);
    surface->setSkylightFrameHeight(70);
    surface->setSkylightFrameWidth(30);
    surface->allocateEdges(3);
    surface->setNumEdges(3);
    surface->setEdgeSegment(0, between({0, 0, 96}, {0, 240, 96}));
    surface->setEdgeSegment(1, between({0, 240, 96}, {120, 120, 156}));
    surface->setEdgeSegment(2, between({120, 120, 156}, {0, 0, 96}));
    surface->setEdgeKind(0, -1);
    surface->setEdgeKind(1, 1);
    surface->setEdgeEaveMatched(0, true);
    surface->setEdgeCornerCollapsed(2, true);
    surface->edge(1)->mLowerOffset = 128;
    surface->edge(1)->mStartCut = 127.0;
    surface->edge(1)->mEndCut = 3.5;
    return surface;
}

} // namespace

TEST(RoofFromSurface, APlaneTakesTheSurfaceOutlineEdgeValuesAndPlane)
{
    auto surface = hipEnd();
    const std::unique_ptr<Roof> plane(makeRoofPlaneFromSurface(*surface));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->numEdges(), 3);
    EXPECT_EQ(plane->getLine(1).getStart().y, 240.0);
    EXPECT_EQ(plane->getLine(1).getEndPoint(ENDV).x, 120.0);
    const auto* middle = dynamic_cast<const roofEd*>(plane->getLine(1).getUtility());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getJoinedPlane(), 1);
    EXPECT_EQ(middle->getLowerOffset(), 0.5);
    EXPECT_EQ(middle->getCut(0), roofEd::kNoCut);
    EXPECT_EQ(middle->getCut(1), 3.5);
    const auto* eave = dynamic_cast<const roofEd*>(plane->getLine(0).getUtility());
    ASSERT_NE(eave, nullptr);
    EXPECT_EQ(eave->getFlag(roofEd::kFree), 1);
    EXPECT_EQ(eave->getJoinedPlane(), -1);
    const auto* last = dynamic_cast<const roofEd*>(plane->getLine(2).getUtility());
    EXPECT_EQ(last->getFlag(roofEd::kJoined), 1);
    EXPECT_EQ(plane->getSourceSurface(), surface.get());
    EXPECT_EQ(plane->getPitchAngle(), 26.565);
    EXPECT_EQ(plane->getBaseHeight(), 96.0);
    EXPECT_EQ(plane->getPlaneConstant(), surface->getPlaneD());
    EXPECT_EQ(plane->getNormal()[0], surface->normal().x);
    EXPECT_EQ(plane->getFloor(), 1);
    EXPECT_EQ(plane->getRoofFlags(), roofSurf::kCornerBreaks);
    EXPECT_EQ(plane->getMaterialNumber(4), 77);
    EXPECT_EQ(plane->getSkylightFrameHeight(), 70);
    EXPECT_EQ(plane->getBaseline().getLength(), 240.0);
}

TEST(RoofFromSurface, WallsBareSurfacesAndSliversMakeNoPlane)
{
    auto wall = hipEnd();
    wall->setSurfFlags(roofSurf::kVertical);
    EXPECT_EQ(makeRoofPlaneFromSurface(*wall), nullptr);
    roofSurf bare(Line(pvector(Location2(0, 0), Location2(0, 240))));
    EXPECT_EQ(makeRoofPlaneFromSurface(bare), nullptr);
    auto sliver = hipEnd();
    sliver->setNumEdges(2);
    EXPECT_EQ(makeRoofPlaneFromSurface(*sliver), nullptr);
}
