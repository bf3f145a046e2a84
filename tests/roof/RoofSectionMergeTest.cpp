// Sections of super rooms that adjoin at one baseline height and roof group
// become one section, so one roof covers them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// A house 480 x 240 (wall centres) split at x = split: the west room may be
// open to the roof (its ceiling raised to the second floor's), the east
// room has a second floor over it.
struct TallRoomBesideTwoStoreys : rooms_test::WallPlan {
    explicit TallRoomBesideTwoStoreys(double split)
    {
        loop({{0, 0}, {480, 0}, {480, 240}, {0, 240}});
        splitAt(split, 240);
        floor->rebuildRooms(1, Document::kCurrentFileVersion);
        tall = floor->findRoomAt({split / 2.0, 120}, -1, nullptr);

        document.setFloorPlan(2, std::make_unique<plan>(&document));
        upper = document.getFloorPlan(2);
        const roomParam& below = *floor->getRoomParam();
        upper->getRoomParam()->setFloorElevation(below.getFloorElevation() + below.getCeilingHeight());
        std::swap(floor, upper);
        std::swap(vertices, upperVertices);
        loop({{split, 0}, {480, 0}, {480, 240}, {split, 240}});
        floor->rebuildRooms(1, Document::kCurrentFileVersion);
        std::swap(floor, upper);
        std::swap(vertices, upperVertices);
        above = upper->findRoomAt({(split + 480) / 2.0, 120}, -1, nullptr);
    }
    // Gives the tall room a ceiling the given inches above the upper
    // floor's ceiling.
    void raiseTallRoom(double aboveUpper)
    {
        const double own = above->getCeilingElevation() + aboveUpper - tall->getFloorElevation();
        tall->getRoomPar()->setCeilingHeight(int32_t(std::lround(own * gLengthSubdivisions)));
    }
    // The roof planes (soffits aside) of both floors.
    std::vector<Roof*> planes()
    {
        std::vector<Roof*> found;
        for (plan* each : {floor, upper}) {
            SparsePtrArray<lobject*>& objects = each->getPicture().getObjectList();
            for (int32_t i = 0; i < objects.size(); ++i) {
                auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
                if (plane != nullptr && !plane->isSoffit()) {
                    found.push_back(plane);
                }
            }
        }
        return found;
    }
    // The sections the build starts from.
    std::vector<roofSec*> sections()
    {
        rebuildAllRoofs(document);
        collectRoofSections(document);
        return document.getRoofParms().getRoofMaster()->presentSections();
    }

    room* tall = nullptr;
    room* above = nullptr;
    plan* upper = nullptr;
    std::vector<std::pair<Location2, WallVertexPtr>> upperVertices;
};

// The west and east extent of a section's outline.
std::pair<double, double> spanInX(const roofSec& section)
{
    double west = 1e300;
    double east = -1e300;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        for (const Location2& p : {section.surface(i)->getStart(), section.surface(i)->getEndPoint(ENDV)}) {
            west = std::min(west, p.x);
            east = std::max(east, p.x);
        }
    }
    return {west, east};
}

} // namespace

// A room open to the roof beside a second storey of the same ceiling
// height and roof group gets one roof with the storey: one section over
// both, one hip roof of four planes. A different height or roof group
// keeps the two roofs apart. Rooms of equal size (split in the middle)
// keep the open room's roof too: its section is not taken for one lying
// under the storey.
TEST(SectionMerging, AdjoiningSectionsOfOneHeightAndRoofGroupAreOneRoof)
{
    struct Case {
        const char* name;
        double split;
        double raise;
        int16_t group;
        size_t sections;
    };
    for (const Case& c : std::vector<Case>{
             {"rooms of equal size", 240, 0, 0, 1},
             {"a smaller open room", 200, 0, 0, 1},
             {"an open room a foot higher", 200, 12, 0, 2},
             {"an open room of another roof group", 200, 0, 1, 2},
         }) {
        SCOPED_TRACE(c.name);
        TallRoomBesideTwoStoreys house(c.split);
        ASSERT_NE(house.tall, nullptr);
        ASSERT_NE(house.above, nullptr);
        ASSERT_NE(house.tall->getRoomPar(), nullptr);
        house.raiseTallRoom(c.raise);
        house.tall->setRoofGroup(c.group);
        const std::vector<roofSec*> found = house.sections();
        EXPECT_EQ(found.size(), c.sections);
        if (found.size() != c.sections || found.empty()) {
            continue;
        }
        // Together the sections span the house, outer wall face to outer
        // wall face.
        double west = 1e300;
        double east = -1e300;
        for (const roofSec* section : found) {
            west = std::min(west, spanInX(*section).first);
            east = std::max(east, spanInX(*section).second);
        }
        EXPECT_NEAR(west, -3.0, 0.01);
        EXPECT_NEAR(east, 483.0, 0.01);
        if (c.sections == 1) {
            EXPECT_NEAR(std::fabs(found.front()->getSignedArea()), 486.0 * 246.0, 1.0);
            EXPECT_EQ(found.front()->numEdges(), 4) << "no edge is left where the two met";
        }
        house.document.makeAllRoofs(Document::kRoofQuiet);
        // One roof is a hip of four planes; two roofs make more.
        if (c.sections == 1) {
            EXPECT_EQ(house.planes().size(), 4u);
        } else {
            EXPECT_GT(house.planes().size(), 4u);
        }
    }
}
