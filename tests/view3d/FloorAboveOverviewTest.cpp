// A second floor added on top with Build New Floor, made from the floor
// below: its walls, copied up from the first floor's outer walls, show in
// the full overview at the second floor's own elevation.
#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/FloorUtilities.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "shell/UserQuestions.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// Four walls round a 192 x 144 box on the floor, drawn as the wall tool
// draws them, with the room they close.
void drawBoxOfWalls(Document& document, plan& floor)
{
    const Location2 corners[4] = {{300, 200}, {492, 200}, {492, 344}, {300, 344}};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        const WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        const WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, &floor, 8);
        wall->setDocument(document);
        wall->setDefaultHeights();
        walls.push_back(wall);
    }
    floor.rebuildRooms(1, kVersionNewest);
}

// The new floor question answered "from the floor below", as the user
// answers it in the dialog.
int32_t answerFromBelow(TovelView*, int32_t, int32_t, bool& moveRoof, bool)
{
    moveRoof = false;
    return kNewFloorFromBelow;
}

class FromBelowAnswer {
public:
    FromBelowAnswer()
    {
        UserQuestionHooks hooks;
        hooks.askNewFloorKind = &answerFromBelow;
        mPrevious = setUserQuestionHooks(hooks);
    }
    ~FromBelowAnswer() { setUserQuestionHooks(mPrevious); }
    FromBelowAnswer(const FromBelowAnswer&) = delete;
    FromBelowAnswer& operator=(const FromBelowAnswer&) = delete;

private:
    UserQuestionHooks mPrevious;
};

// How many faces of walls the model holds, and the heights they span.
struct WallFaceSpan {
    int count = 0;
    double lowest = DBL_MAX;
    double highest = -DBL_MAX;
};

WallFaceSpan wallFacesOf(plan3D& model)
{
    WallFaceSpan span;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face == nullptr || dynamic_cast<Wall*>(face->getOwnerObject()) == nullptr) {
            continue;
        }
        ++span.count;
        for (const Location3& p : face->getVertices()) {
            span.lowest = std::min(span.lowest, p.z);
            span.highest = std::max(span.highest, p.z);
        }
    }
    return span;
}

TEST(FloorAboveOverview, TheWallsCopiedUpToANewTopFloorShowInTheFullOverviewAtItsElevation)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& first = *document.getFloorPlan(1);
    drawBoxOfWalls(document, first);
    ASSERT_EQ(first.getWalls().countObjects(), 4);

    // Build > Floor > Build New Floor, made from the floor below.
    TovelView view;
    view.setBasePlanPtr(&first);
    plan* second = nullptr;
    {
        const FromBelowAnswer answer;
        second = addTopFloor(document, &view);
    }
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(document.getFloorPlan(2), second);
    ASSERT_EQ(second->getWalls().countObjects(), 4) << "the outer walls were not copied up";
    ASSERT_GT(second->getFloorElevation(), first.getCeilingElevation());

    // 3D > Create Camera View > Full Overview, opened on the first floor:
    // it shows every floor and builds their models.
    viewScene overview(&document, &first, 3, false, false);
    overview.rebuildModels(document, 0, false);
    const std::vector<int32_t> shown = overview.shownFloors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 2), shown.end()) << "the overview leaves out floor 2";
    plan3D* lower = overview.getPlan3D(1);
    plan3D* upper = overview.getPlan3D(2);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr) << "floor 2 has no model in the overview";
    EXPECT_TRUE(upper->isBuilt());

    const WallFaceSpan below = wallFacesOf(*lower);
    const WallFaceSpan above = wallFacesOf(*upper);
    ASSERT_GT(below.count, 0);
    EXPECT_EQ(above.count, below.count) << "floor 2's walls lack faces that floor 1's same walls have";
    // They stand on floor 2's floor and rise to its ceiling, over floor 1's
    // wall tops.
    EXPECT_NEAR(above.lowest, second->getFloorElevation(), 1e-6);
    EXPECT_NEAR(above.highest, second->getCeilingElevation(), 1e-6);
    EXPECT_GT(above.lowest, below.highest);
}

} // namespace
