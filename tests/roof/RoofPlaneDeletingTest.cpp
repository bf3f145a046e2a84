// A roof plane taken out of its plan as a deletion kept for undo takes it:
// a generated plane leaves the floor's list that holds it, and the other
// planes stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "rooms/WallPlanFixture.h"

namespace {

struct RoofPlaneDeleting : ::testing::Test, rooms_test::WallPlan {};

// The outer planes in the floor's list, soffits left out.
std::vector<Roof*> listedPlanes(picture& floorPicture)
{
    std::vector<Roof*> found;
    const auto& objects = floorPicture.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* p = dynamic_cast<Roof*>(objects.getAt(i));
        if (p != nullptr && !p->isSoffit() && !p->isContained()) {
            found.push_back(p);
        }
    }
    return found;
}

} // namespace

TEST_F(RoofPlaneDeleting, AGeneratedPlaneLeavesTheFloorsListAndTheOthersStay)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    const std::vector<Roof*> built = listedPlanes(floor->getPicture());
    ASSERT_EQ(built.size(), 4u) << "a hip roof over four walls";
    Roof* deleted = built.front();
    // As the roof build leaves it: in the list, without a link of its own.
    ASSERT_EQ(deleted->getPicture(), nullptr);

    deleted->detach();
    const std::vector<Roof*> left = listedPlanes(floor->getPicture());
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(std::find(left.begin(), left.end(), deleted), left.end()) << "the deleted plane is still listed";
    for (size_t i = 1; i < built.size(); ++i) {
        EXPECT_NE(std::find(left.begin(), left.end(), built[i]), left.end()) << "another plane went too";
    }
    // Kept for undo, it is no longer the plan's.
    delete deleted;
}
