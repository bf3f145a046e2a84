// A wall detail following its wall: positions along the wall line and back,
// the drawing moved and reflected with the wall, and the framing detail of
// the first floor.
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "PictureTestSupport.h"

namespace {

struct DetailFloor {
    Document document;
    plan* floor = nullptr;
    DetailFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
};

} // namespace

TEST(CadDetailWall, PositionsAlongTheWallLineRunFromTheSideShown)
{
    DetailFloor floor;
    cadDetail detail(&floor.document);
    const Line wall(pvector(Location2(10, 3), Vector2(1, 0, 100)));
    struct Case {
        uint8_t side;
        double x;
        double inDetail;
    };
    // Side 1 runs with the line from where the origin falls on it (x = 0,
    // 10 before the start); side 0 against it.
    const Case cases[] = {{1, 15, 25}, {1, -10, 0}, {0, 15, -5}, {0, 40, -30}};
    for (const Case& c : cases) {
        detail.setWallSide(c.side);
        EXPECT_DOUBLE_EQ(detail.wallToDetailX(wall, c.x), c.inDetail) << int(c.side) << " " << c.x;
        EXPECT_DOUBLE_EQ(detail.detailToWallX(wall, c.inDetail), c.x) << int(c.side) << " " << c.x;
    }
}

TEST(CadDetailWall, TheDrawingMovesAndIsReflectedWithItsWall)
{
    DetailFloor floor;
    cadDetail detail(&floor.document);
    detail.setWallSide(1);
    Line* member = poly_test::placed(detail.getPicture(), new Line(pvector(Location2(0, 2), Location2(5, 2))));
    const Line before(pvector(Location2(10, 0), Vector2(1, 0, 100)));
    const Line moved(pvector(Location2(30, 0), Vector2(1, 0, 100)));
    detail.followWallLine(before, moved, 0.0);
    EXPECT_EQ(member->getStart(), Location2(-20, 2));
    // A shift of the start along the line is taken off.
    detail.followWallLine(moved, moved, 4.0);
    EXPECT_EQ(member->getStart(), Location2(-24, 2));
    // Unmoved: nothing.
    detail.followWallLine(moved, moved, 0.0);
    EXPECT_EQ(member->getStart(), Location2(-24, 2));

    // Middles at -10 + 50 and -30 + 50: reflected about x = 30.
    detail.mirrorForWallFlip(before, moved);
    EXPECT_NEAR(member->getStart().x, 84.0, 1e-9);
    EXPECT_NEAR(member->getEndPoint(ENDV).x, 79.0, 1e-9);
    EXPECT_NEAR(member->getStart().y, 2.0, 1e-9);
}

TEST(CadDetailWall, TheFramingDetailIsTheFirstFloorsDetailOfKindThree)
{
    DetailFloor floor;
    EXPECT_EQ(cadDetail::findFramingDetail(floor.document), nullptr);
    auto* ordinary = new cadDetail(&floor.document);
    floor.floor->addCadDetail(ordinary);
    EXPECT_EQ(cadDetail::findFramingDetail(floor.document), nullptr);
    auto* framing = new cadDetail(&floor.document);
    framing->setKind(cadDetail::kFramingKind);
    floor.floor->addCadDetail(framing);
    EXPECT_EQ(cadDetail::findFramingDetail(floor.document), framing);
}

TEST(CadDetailWall, ADetailDeletedWhileItsFloorListsItLeavesTheList)
{
    DetailFloor scene;
    // A second floor above, to which one of the details moves.
    scene.document.setFloorPlan(2, std::make_unique<plan>(&scene.document));
    plan* upper = scene.document.getFloorPlan(2);
    auto* kept = new cadDetail(&scene.document);
    auto* gone = new cadDetail(&scene.document);
    auto* moved = new cadDetail(&scene.document);
    scene.floor->addCadDetail(kept);
    const int32_t goneAt = scene.floor->addCadDetail(gone);
    scene.floor->addCadDetail(moved);
    EXPECT_EQ(gone->getPlanPtr(), scene.floor);
    delete gone;
    EXPECT_EQ(scene.floor->getCadDetails().getAt(goneAt), nullptr) << "the list still holds the deleted detail";
    EXPECT_EQ(scene.floor->getCadDetails().indexOf(kept), 0);

    // Taken out of one floor and into another, it leaves the one it is in.
    scene.floor->removeCadDetail(moved);
    const int32_t movedAt = upper->addCadDetail(moved);
    EXPECT_EQ(moved->getPlanPtr(), upper);
    delete moved;
    EXPECT_EQ(upper->getCadDetails().getAt(movedAt), nullptr);
    EXPECT_EQ(scene.floor->getCadDetails().indexOf(kept), 0) << "the first floor's own detail stays";
}
