// Edge edits of a wall: in plan they reshape the wall's edit line and the
// wall follows; on a surface they go to the edit's proxy object.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "cad/CadCommands.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "wall/Wall.h"
#include "wall/WallSurfaceEdits.h"
#include "wall/WallVertex.h"
#include "document/plan.h"

namespace {

// What an edit on a surface hands its edge edits to.
class CountingProxy : public lobject {
public:
    int32_t offsetEdge(int32_t edge, double distance, edit*) override
    {
        ++offsets;
        lastEdge = edge;
        lastDistance = distance;
        return 7;
    }
    int32_t update(int32_t flags) override
    {
        updates.push_back(flags);
        return 0;
    }
    bool insertVertex(int32_t edge, const Location2& point) override
    {
        inserted.emplace_back(edge, point);
        return true;
    }
    std::vector<std::pair<int32_t, Location2>> inserted;
    int offsets = 0;
    int32_t lastEdge = -1;
    double lastDistance = 0.0;
    std::vector<int32_t> updates;
};

struct WallEdges : ::testing::Test {
    WallEdges()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        wall.initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, nullptr, 8);
        view.setDocument(&document);
    }
    ~WallEdges() override { edit::destroy(controller); }
    opening* addOpening(double along)
    {
        auto* placed = new opening();
        placed->setPositionAlong(along);
        wall.addOpening(placed, 0, false);
        return placed;
    }

    Document document;
    Wall wall;
    TovelView view;
    edit* controller = new edit(view);
};

TEST_F(WallEdges, InPlanAnEdgeDragMovesTheWallSidewaysAlongItsLeftNormal)
{
    opening* window = addOpening(30.0);
    EXPECT_EQ(wall.offsetEdge(2, 5.0, controller), 1);
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, 5));
    EXPECT_EQ(wall.getEndPoint(1), Location2(120, 5));
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 30.0);
    // A negative distance the other way; no edit at all is a plan edit.
    wall.offsetEdge(0, -8.0);
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, -3));
    EXPECT_EQ(wall.getEndPoint(1), Location2(120, -3));
}

TEST_F(WallEdges, OnASurfaceTheProxyTakesTheEdgeAndIsUpdatedAndWithoutOneTheCheckFails)
{
    // Parameters of a surface of its own, not the plan's default.
    controller->setSurfaceParams(std::make_shared<FindInfoData>());
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(wall.offsetEdge(2, 5.0, controller), 0);
        EXPECT_EQ(watch.count("proxyObject != NULL"), 1);
        EXPECT_EQ(wall.getEndPoint(0), Location2(0, 0));
    }
    auto proxy = std::make_unique<CountingProxy>();
    CountingProxy& seen = *proxy;
    controller->setEditProxy(std::move(proxy));
    EXPECT_EQ(wall.offsetEdge(2, 5.0, controller), 7);
    EXPECT_EQ(seen.offsets, 1);
    EXPECT_EQ(seen.lastEdge, 2);
    EXPECT_DOUBLE_EQ(seen.lastDistance, 5.0);
    EXPECT_EQ(seen.updates, (std::vector<int32_t>{0}));
    // The wall itself is left to the proxy.
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, 0));
}

TEST_F(WallEdges, AnEndEditMovesTheEditLinesEndAndWhatTheWallHoldsKeepsItsPlace)
{
    opening* window = addOpening(30.0);
    // The start 10 out: the opening now 40 from the start.
    EXPECT_EQ(wall.endEdgeOperation(0, 0, Location2(-10, 0), 0), &wall);
    EXPECT_EQ(wall.getEndPoint(0), Location2(-10, 0));
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 40.0);
    EXPECT_EQ(wall.endEdgeOperation(0, 1, Location2(100, 0), 0), &wall);
    EXPECT_EQ(wall.getEndPoint(1), Location2(100, 0));
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 40.0);
    // The edit line's own box, and a question that leaves the wall alone.
    EXPECT_EQ(wall.getEdgeBox(0, 1).getEndPoint(ENDV), Location2(100, 0));
    wall.edgeOperation2(0, 0);
    EXPECT_EQ(wall.getEndPoint(0), Location2(-10, 0));
    EXPECT_EQ(wall.getEndPoint(1), Location2(100, 0));
}

} // namespace

TEST_F(WallEdges, BreakingAndInsertingAVertexGoToTheSurfaceProxyWhichThenAppliesItself)
{
    // In plan: no vertex is inserted, and a break, asked of the proxy that
    // is not there, fails the check and answers the wall.
    EXPECT_FALSE(insertWallVertex(wall, controller, 1, Location2(60, 0)));
    BreakRequest request;
    request.controller = controller;
    request.point = Location2(60, 0);
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(breakWallAt(wall, request), &wall);
        EXPECT_EQ(watch.count("proxyObject != NULL"), 1);
    }
    controller->setSurfaceParams(std::make_shared<FindInfoData>());
    auto proxy = std::make_unique<CountingProxy>();
    CountingProxy& seen = *proxy;
    controller->setEditProxy(std::move(proxy));
    EXPECT_TRUE(insertWallVertex(wall, controller, 3, Location2(40, 12)));
    ASSERT_EQ(seen.inserted.size(), 1u);
    EXPECT_EQ(seen.inserted[0].first, 3);
    EXPECT_EQ(seen.inserted[0].second, Location2(40, 12));
    EXPECT_EQ(seen.updates, (std::vector<int32_t>{0}));
    // A proxy that does not break applies itself and the wall is the answer.
    EXPECT_EQ(breakWallAt(wall, request), &wall);
    EXPECT_EQ(seen.updates, (std::vector<int32_t>{0, 0}));
    // A proxy outline that breaks at the point: the wall stays whole and
    // answers nothing.
    auto edge = std::make_unique<Line>(pvector(Location2(0, 0), Location2(120, 0)));
    Line& line = *edge;
    controller->setEditProxy(std::move(edge));
    EXPECT_EQ(breakWallAt(wall, request), nullptr);
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, 0));
    EXPECT_EQ(wall.getEndPoint(1), Location2(120, 0));
    // The lone line came apart into an outline of the line and its cut-off
    // half; the edit holds that outline as its proxy now.
    auto* outline = dynamic_cast<polyLine*>(controller->getEditProxy());
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->numEdges(), 2);
    EXPECT_EQ(&outline->getLine(0), &line);
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(60, 0));
    EXPECT_EQ(outline->getLine(1).getStart(), Location2(60, 0));
    EXPECT_EQ(outline->getLine(1).getEndPoint(ENDV), Location2(120, 0));
}

// A wall of a closed rectangle moved sideways in plan keeps its corners: the
// two walls joined at its ends follow it. The copy an edit of the wall shows
// while it is dragged moves alone and leaves the plan's walls as they were.
// Four walls 12 thick round a 240 by 160 rectangle of centre lines on the
// document's first floor, joined at the corners; in plan order.
static std::vector<Wall*> addJoinedEdgeRectangle(Document& document)
{
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    const Location2 corners[] = {Location2(0, 0), Location2(240, 0), Location2(240, 160), Location2(0, 160)};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* side = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        side->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 12.0, floor, 8);
        side->setDocument(document);
        walls.push_back(side);
    }
    for (Wall* side : walls) {
        side->update(Wall::kUpdateInPlan);
    }
    return walls;
}

TEST(JoinedWallEdges, AWallMovedSidewaysKeepsItsCornersAndTheDraggedCopyLeavesThePlanAlone)
{
    Document document;
    const std::vector<Wall*> walls = addJoinedEdgeRectangle(document);
    TovelView view;
    view.setDocument(&document);
    edit* controller = new edit(view);
    controller->setObject(walls[0]);

    const std::unique_ptr<Wall> shown(static_cast<Wall*>(walls[0]->clone()));
    shown->offsetEdge(0, -12.0, controller);
    EXPECT_EQ(shown->getEndPoint(0), Location2(0, -12));
    EXPECT_EQ(shown->getEndPoint(1), Location2(240, -12));
    EXPECT_EQ(walls[1]->getEndPoint(0), Location2(240, 0)) << "the dragged copy moved a wall of the plan";
    EXPECT_EQ(walls[3]->getEndPoint(1), Location2(0, 0)) << "the dragged copy moved a wall of the plan";

    walls[0]->offsetEdge(0, -12.0, controller);
    EXPECT_EQ(walls[0]->getEndPoint(0), Location2(0, -12));
    EXPECT_EQ(walls[0]->getEndPoint(1), Location2(240, -12));
    EXPECT_EQ(walls[1]->getEndPoint(0), Location2(240, -12)) << "the wall at the end did not follow";
    EXPECT_EQ(walls[3]->getEndPoint(1), Location2(0, -12)) << "the wall at the start did not follow";
    EXPECT_EQ(walls[1]->getEndPoint(1), Location2(240, 160));
    EXPECT_EQ(walls[3]->getEndPoint(0), Location2(0, 160));
    edit::destroy(controller);
}

// A wall of a closed rectangle stretched at a corner by its end runs on
// past the corner; the corner at its other end stays shared, and the wall it
// met at the stretched corner meets it on a vertex of both. A copy outside
// the plan, as a drag shows, is stretched alone.
TEST(JoinedWallEdges, AWallStretchedAtACornerKeepsItsOtherCornerAndTheWallItMetStillMeetsIt)
{
    Document document;
    const std::vector<Wall*> walls = addJoinedEdgeRectangle(document);
    // The end is dragged along the line the wall is edited by (a face of
    // the wall here), 40 on.
    const Location2 lineEnd = walls[0]->getEditEndPoint(1);
    const Location2 dragged(lineEnd.x + 40.0, lineEnd.y);
    const std::unique_ptr<Wall> shown(static_cast<Wall*>(walls[0]->clone()));
    shown->setEndPoint(1, dragged, 0);
    EXPECT_LT(shown->getEndPoint(1).distanceTo(Location2(280, 0)), 1e-9);
    EXPECT_EQ(walls[0]->getEndPoint(1), Location2(240, 0)) << "the stretched copy moved a wall of the plan";
    EXPECT_EQ(walls[0]->getEndVertex(1), walls[1]->getEndVertex(0)) << "the stretched copy loosened a corner";

    walls[0]->setEndPoint(1, dragged, 0);
    EXPECT_LT(walls[0]->getEndPoint(0).distanceTo(Location2(0, 0)), 1e-9);
    EXPECT_LT(walls[0]->getEndPoint(1).distanceTo(Location2(280, 0)), 1e-9);
    EXPECT_EQ(walls[1]->getEndPoint(0), Location2(240, 0)) << "the wall met at the corner moved";
    EXPECT_EQ(walls[3]->getEndPoint(1), Location2(0, 0));
    ASSERT_NE(walls[0]->getEndVertex(0), nullptr);
    EXPECT_EQ(walls[0]->getEndVertex(0), walls[3]->getEndVertex(1)) << "the corner at the start came loose";
    const std::vector<WallVertexPtr>& along = walls[0]->getVertices();
    const WallVertex* met = walls[1]->getEndVertex(0);
    EXPECT_TRUE(std::any_of(along.begin(), along.end(), [&](const WallVertexPtr& v) { return v.get() == met; }))
        << "the wall met at the stretched corner does not meet the wall";
    EXPECT_NE(walls[0]->getEndVertex(1), met);
}
