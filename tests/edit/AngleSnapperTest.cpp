// The restricted-direction snapper: where it stops a drag at a contact, when
// it lets it pass, and how the move and the edge drag use it.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "shell/PrefMgr.h"
#include "cad/Line.h"
#include "edit/AngleSnapper.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/MoveEditBehavior.h"
#include "edit/WaitCursorManager.h"
#include "openings/opening.h"
#include "shape/Surface.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

class AngleSnapperTest : public EditFixture {
protected:
    AngleSnapperTest() : mLine(pvector(Location2(0.0, 0.0), Location2(4.0, 0.0))) {}

    // An edit of the line, made the window's move edit, with the behaviour
    // pushed on it.
    template <class T>
    T& editLineWith(std::unique_ptr<T> behavior)
    {
        T& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        return made;
    }
    void startLineEdit()
    {
        mEdit = new edit(mView);
        mEdit->setObject(&mLine);
        info().setMoveEdit(mEdit);
    }
    void bumping(bool on) { getPrefMgr().values().setInt(kPrefBumpingOn, on ? 1 : 0); }

    static AngleSnapRay rayAt(double degrees, double distance, lobject* obstacle = nullptr)
    {
        const double radians = degrees * Vector2::kPi / 180.0;
        AngleSnapRay ray(Location2(1.0, 1.0), Vector2(std::cos(radians), std::sin(radians), 1.0));
        ray.distance = distance;
        ray.obstacle = obstacle;
        return ray;
    }

    // An edit of an opening at (10, 0) in a wall from (0, 0) to (20, 0).
    void editOpeningInWall()
    {
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0)));
        mHole.setWall(&mWall);
        mHole.setPosition(Location2(10.0, 0.0));
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        mEdit->setObject(&mHole);
    }

    Wall mWall;
    opening mHole;
    Line mLine;
    Line mObstacle{pvector(Location2(0.0, 5.0), Location2(4.0, 5.0))};
};

TEST_F(AngleSnapperTest, ADragPastAContactByLessThanTheToleranceStopsOnIt)
{
    startLineEdit();
    AngleSnapper snapper;
    snapper.add(rayAt(0.0, 5.0, &mObstacle));
    snapper.add(rayAt(90.0, 1.0));
    struct Case {
        bool bumpingOn;
        double x;
        double y;
        bool snaps;
        double wantX;
        double wantY;
    };
    const double tiny = AngleSnapper::kLeastTravel / 2.0;
    const Case cases[] = {
        {false, 5.5, 0.0, false, 5.5, 0.0},  // bumping off: never changed
        {true, 5.5, 1.2, true, 5.0, 0.0},    // the ray of the largest travel decides
        {true, 6.5, 0.0, false, 6.5, 0.0},   // past by more than the tolerance
        {true, 4.5, 0.0, false, 4.5, 0.0},   // short of the contact
        {true, 0.3, 1.5, true, 0.0, 1.0},    // along the other ray
        {true, tiny, -3.0, false, tiny, -3.0}, // no travel along any ray
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.bumpingOn ? "" : " off"));
        bumping(c.bumpingOn);
        Vector2 d(c.x, c.y);
        lobject* obstacle = &mLine;
        EXPECT_EQ(snapper.snap(*mEdit, 1.0, d, obstacle), c.snaps);
        EXPECT_NEAR(d.dx * d.length, c.wantX, 1e-12);
        EXPECT_NEAR(d.dy * d.length, c.wantY, 1e-12);
        EXPECT_EQ(obstacle, c.snaps && c.wantX > 0.0 ? &mObstacle : nullptr);
    }
    // A contact right at the anchor stops nothing that does not travel.
    AngleSnapper atAnchor;
    atAnchor.add(rayAt(0.0, 0.0));
    bumping(true);
    Vector2 d(tiny, 0.0);
    lobject* obstacle = nullptr;
    EXPECT_FALSE(atAnchor.snap(*mEdit, 1.0, d, obstacle));
}

TEST_F(AngleSnapperTest, PreparingCastsSortedRaysOnlyWithASelectionAndBumpingOn)
{
    startLineEdit();
    AngleSnapper snapper;
    bumping(false);
    snapper.prepare(*mEdit, Location2(2.0, 3.0), {270.0, 90.0}, -1, Vector2());
    EXPECT_TRUE(snapper.getRays().empty());

    bumping(true);
    WaitCursorManager& waitCursor = WaitCursorManager::getInstance();
    const bool enabled = waitCursor.isEnabled();
    snapper.prepare(*mEdit, Location2(2.0, 3.0), {270.0, 0.0, 90.0}, -1, Vector2());
    EXPECT_EQ(waitCursor.isEnabled(), enabled);
    ASSERT_EQ(snapper.getRays().size(), 3u);
    const double wantDy[] = {0.0, 1.0, -1.0};
    for (size_t i = 0; i < 3; ++i) {
        const AngleSnapRay& ray = snapper.getRays()[i];
        ASSERT_TRUE(ray.ray);
        EXPECT_NEAR(ray.ray->getStart().x, 2.0, 1e-12);
        EXPECT_NEAR(ray.ray->getStart().y, 3.0, 1e-12);
        EXPECT_NEAR(ray.ray->getBox().getVector().dy, wantDy[i], 1e-12);
        EXPECT_EQ(ray.distance, std::numeric_limits<double>::max());
    }
    // A copied record owns its own ray.
    AngleSnapRay copy = snapper.getRays()[1];
    ASSERT_TRUE(copy.ray);
    EXPECT_NE(copy.ray.get(), snapper.getRays()[1].ray.get());
    EXPECT_NEAR(copy.ray->getBox().getVector().dy, 1.0, 1e-12);

    // Without anything selected there is nothing to bump.
    info().setMoveEdit(nullptr);
    edit::destroy(mEdit);
    mEdit = new edit(mView);
    info().setMoveEdit(mEdit);
    snapper.prepare(*mEdit, Location2(2.0, 3.0), {0.0}, -1, Vector2());
    EXPECT_TRUE(snapper.getRays().empty());
}

TEST_F(AngleSnapperTest, TheMoveAndTheEdgeDragStopAtAContactWithinTheBumpDistance)
{
    bumping(true);
    startLineEdit();
    auto& mover = editLineWith(std::make_unique<MoveEditBehavior>(mEdit));
    const Location2 start(2.0, 0.0);
    mover.setStartPoint(start);
    ASSERT_TRUE(mover.mouseDown(nullptr));
    const double tolerance = mover.getBumpDistance();
    ASSERT_GT(tolerance, 0.0);
    AngleSnapRay east(start, Vector2(1.0, 0.0, 1.0));
    east.distance = 3.0;
    mover.getAngleSnapper().add(east);
    Location2 out;
    mover.snapPoint(Location2(start.x + 3.0 + tolerance / 2.0, 0.0), out);
    EXPECT_NEAR(out.x, start.x + 3.0, 1e-9);
    EXPECT_NEAR(out.y, 0.0, 1e-9);
    mover.snapPoint(Location2(start.x + 3.0 + 2.0 * tolerance, 0.0), out);
    EXPECT_NEAR(out.x, start.x + 3.0 + 2.0 * tolerance, 1e-9);

    // The edge drag of the line: its rays run across it, and the part of
    // the point along the line is dropped when it bumps.
    auto& edge = editLineWith(std::make_unique<EdgeEditBehavior>(mEdit, false));
    mEdit->refreshHandles();
    ASSERT_FALSE(edge.getHandles().empty());
    edge.selectHandle(0);
    edge.setStartPoint(start);
    ASSERT_TRUE(edge.mouseDown(nullptr));
    ASSERT_EQ(edge.getAngleSnapper().getRays().size(), 2u);
    edge.getAngleSnapper().clear();
    AngleSnapRay south(start, Vector2(0.0, -1.0, 1.0));
    south.distance = 1.0;
    edge.getAngleSnapper().add(south);
    edge.snapPoint(Location2(start.x + 0.3, -(1.0 + tolerance / 2.0)), out);
    EXPECT_NEAR(out.x, start.x, 1e-9);
    EXPECT_NEAR(out.y, -1.0, 1e-9);
}

// An opening selected in a wall from (0, 0) to (20, 0), dragged by a
// displacement, lands on the wall's line when it comes within the tolerance
// of the wall, also beyond the wall's ends; only while the edit works on the
// plan.
TEST_F(AngleSnapperTest, OpeningsNearTheirWallAreDrawnOntoItsLine)
{
    editOpeningInWall();
    opening& hole = mHole;
    AngleSnapper snapper;
    struct Case {
        const char* what;
        Vector2 displacement;
        Location2 lands;
    };
    const Case cases[] = {
        {"beside the wall", Vector2(3.0, 0.5), Location2(13.0, 0.0)},
        {"beyond its end", Vector2(10.5, -0.5), Location2(20.5, 0.0)},
        {"before its start, within reach", Vector2(-10.6, 0.6), Location2(-0.6, 0.0)},
        {"before its start, out of reach", Vector2(-10.8, 0.7), Location2(-0.8, 0.7)},
        {"too far across", Vector2(2.0, 1.5), Location2(12.0, 1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector2 displacement = c.displacement;
        lobject* obstacle = nullptr;
        EXPECT_TRUE(snapper.snapOpeningsToWalls(*mEdit, 1.0, displacement, obstacle));
        const Location2 landed = hole.getPosition() + displacement;
        EXPECT_NEAR(landed.x, c.lands.x, 1e-9);
        EXPECT_NEAR(landed.y, c.lands.y, 1e-9);
    }
    // On a surface of a 3D view nothing is drawn onto the wall.
    mEdit->setEditSurface(Surface(Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0)));
    Vector2 displacement(3.0, 0.5);
    lobject* obstacle = nullptr;
    EXPECT_FALSE(snapper.snapOpeningsToWalls(*mEdit, 1.0, displacement, obstacle));
    EXPECT_NEAR(displacement.dy * displacement.length, 0.5, 1e-12);
    // A selection without an opening in a wall answers false.
    hole.setWall(nullptr);
    mEdit->setEditSurface(*Surface::sharedDefault());
    EXPECT_FALSE(snapper.snapOpeningsToWalls(*mEdit, 1.0, displacement, obstacle));
}

TEST_F(AngleSnapperTest, AnOpeningInAWallGetsRaysAlongItsWallBothWays)
{
    bumping(true);
    editOpeningInWall();
    opening& hole = mHole;
    AngleSnapper snapper;
    snapper.prepare(*mEdit, Location2(10.0, 0.0), {90.0}, -1, Vector2());
    ASSERT_EQ(snapper.getRays().size(), 3u);
    const Vector2& forward = snapper.getRays()[1].ray->getBox().getVector();
    const Vector2& back = snapper.getRays()[2].ray->getBox().getVector();
    EXPECT_NEAR(forward.dx, 1.0, 1e-12);
    EXPECT_NEAR(back.dx, -1.0, 1e-12);
    EXPECT_EQ(snapper.getRays()[1].ray->getBox().getStart(), hole.getPosition());
    // Not in a 3D view.
    mEdit->setEditSurface(Surface(Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0)));
    snapper.prepare(*mEdit, Location2(10.0, 0.0), {90.0}, -1, Vector2());
    EXPECT_EQ(snapper.getRays().size(), 1u);
}

} // namespace
