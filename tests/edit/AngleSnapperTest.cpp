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

} // namespace
