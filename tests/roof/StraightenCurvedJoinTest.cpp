// Straighten the Curved Roof Join: the selected edge loses its curved edges
// on all four layer surfaces; the plane's other curved edges and the
// neighbour's own stay.
#include <gtest/gtest.h>

#include <memory>

#include "cad/Line.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/roofEd.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

roofEd& edgeRecordOf(Roof& plane, int32_t edge)
{
    return *dynamic_cast<roofEd*>(plane.getLine(edge).getUtility());
}

void curveEdgeSlot(Roof& plane, int32_t edge, size_t slot)
{
    edgeRecordOf(plane, edge).setCurvedEdge(slot, std::make_shared<curveRoofEdge>());
}

} // namespace

TEST(StraightenCurvedJoin, OnlyTheEdgesOwnCurvesOnEveryLayerGo)
{
    // Two planes meeting along x = 100: edge 2 of the west plane, edge 0 of
    // the east one.
    std::unique_ptr<Roof> west(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    std::unique_ptr<Roof> east(planeOver({{100, 0}, {100, 100}, {200, 100}, {200, 0}}, {200, 0}, {100, 0}, 30.0, 96.0));
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        curveEdgeSlot(*west, 2, slot);
    }
    curveEdgeSlot(*west, 1, 1);
    curveEdgeSlot(*east, 0, 1);

    // Offered only for an edge with a curve.
    EXPECT_TRUE(Roof::hasCurvedJoin(&west->getLine(2)));
    EXPECT_FALSE(Roof::hasCurvedJoin(&west->getLine(0))) << "an edge without curves";
    EXPECT_FALSE(Roof::hasCurvedJoin(nullptr)) << "no selected edge";
    Line bare(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_FALSE(Roof::hasCurvedJoin(&bare)) << "an edge without a record";
    EXPECT_FALSE(Roof::straightenCurvedJoin(bare));

    ASSERT_TRUE(Roof::straightenCurvedJoin(west->getLine(2)));
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        EXPECT_EQ(edgeRecordOf(*west, 2).getCurvedEdge(slot), nullptr) << "slot " << slot;
    }
    EXPECT_FALSE(Roof::hasCurvedJoin(&west->getLine(2)));
    EXPECT_NE(edgeRecordOf(*west, 1).getCurvedEdge(1), nullptr) << "the plane's other curved edge";
    EXPECT_NE(edgeRecordOf(*east, 0).getCurvedEdge(1), nullptr) << "the neighbour's own curve";
}
