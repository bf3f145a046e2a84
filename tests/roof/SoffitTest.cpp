// Soffits: the document's soffit rebuild over the building's footprints,
// the repair of plane outlines, rakes running on into a neighbour, the
// soffit outlines of one plane, and the soffit faces in 3D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/SoffitOutlines.h"
#include "roof/polylineGaps.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

struct SoffitDocument : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        return plane;
    }
    roofParms& roofs() { return document.getRoofParms(); }
    // The outer planes of the floor (soffits included).
    std::vector<Roof*> planes(bool soffits)
    {
        std::vector<Roof*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* p = dynamic_cast<Roof*>(objects.getAt(i));
            if (p != nullptr && p->isSoffit() == soffits && !p->isContained()) {
                found.push_back(p);
            }
        }
        return found;
    }
    // A hip roof over the 360 x 240 walls, its edges analysed.
    void hipRoof()
    {
        loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        document.makeAllRoofs(Document::kRoofQuiet);
        roofs().analyseRoofEdges(false, true);
    }
};

int32_t countSoffits(const Roof& plane)
{
    int32_t n = 0;
    for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
        n += plane.getSoffit(slot) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

// Over four walls each hip plane gets one soffit: its overhang strip, from
// the eave to the walls' outer faces, standing in the floor's picture.
TEST_F(SoffitDocument, EachHipPlaneGetsTheStripOfItsOverhang)
{
    hipRoof();
    const std::vector<Roof*> roofPlanes = planes(false);
    ASSERT_EQ(roofPlanes.size(), 4u);
    document.rebuildSoffits(nullptr);
    for (Roof* plane : roofPlanes) {
        ASSERT_EQ(countSoffits(*plane), 1);
        Roof& soffit = *plane->getSoffit(0);
        EXPECT_TRUE(soffit.isSoffit());
        EXPECT_EQ(soffit.getOwnerPlane(), plane);
        EXPECT_NE(soffit.getPicture(), nullptr);
        EXPECT_EQ(soffit.numEdges(), 4);
        // A trapezoid 18 deep between the 402 long eave and the 366 long
        // wall face.
        const double eave = plane->getLine(0).getLength() > 300.0 ? 402.0 : 282.0;
        EXPECT_NEAR(soffit.getSignedArea(), 18.0 * (eave + eave - 36.0) / 2.0, 1e-6) << eave;
    }
    EXPECT_EQ(planes(true).size(), 4u);
    // Building them again replaces them.
    document.rebuildSoffits(nullptr);
    EXPECT_EQ(planes(true).size(), 4u);
}
