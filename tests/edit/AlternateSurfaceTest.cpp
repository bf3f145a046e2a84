// Behaviours made for a roof plane drag in the plane of a plan instead of
// the plane's own slope: a move in an elevation view in the plane of the
// plan the view shows, elsewhere (and a rotation always) in the roof's own
// plan's plane; a plane contained in another outline, and behaviours other
// than move and rotate, keep the edit controller's surface.
#include <memory>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/cadPlan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/AlternateEditSurfaceVisitor.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "shape/Surface.h"
#include "terrain/Terrain.h"

namespace {

class AlternateSurface : public edittest::ModeFixture {
protected:
    AlternateSurface()
    {
        mSheet.setViewDirection(Location3(1.0, 0.0, 0.0));
        mRoof = makeRoof();
        mRoof->initForPlan(&mPlan, &mPlan);
        mPlan.addObject(mRoof);
    }
    static Roof* makeRoof()
    {
        auto* roof = new Roof();
        const Location2 corners[] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
        for (int i = 0; i < 4; ++i) {
            roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        roof->setClosed(true);
        return roof;
    }
    // The surface a behaviour of the id gets for the roof in a view of the
    // type (3D when the type is above 2).
    std::shared_ptr<const Surface> surfaceOf(int32_t id, int viewType, lobject* object)
    {
        mEditWindow.m3D = viewType > 2;
        mView.setViewType(viewType);
        edit controller(mView);
        controller.setObject(object);
        const std::unique_ptr<EditBehavior> behavior = EditBehaviorFactory::create(id, controller);
        return behavior->getEditSurface();
    }
    cadPlan mSheet{&mDocument};
    Roof* mRoof = nullptr;
};

constexpr int32_t kMove = 1;
constexpr int32_t kRotate = 8;
constexpr int32_t kResize = 13;
constexpr int kPlanView = 1;
constexpr int kPerspectiveView = 3;
constexpr int kElevationView = 4;

} // namespace

TEST_F(AlternateSurface, ARoofPlaneMovesInTheShownPlansPlaneInElevationsAndInItsOwnPlansElsewhere)
{
    mView.setBasePlanPtr(&mSheet);
    const Surface vertical = *makePlanSurface(&mSheet);
    const Surface horizontal = *makePlanSurface(&mPlan);
    ASSERT_FALSE(vertical == horizontal) << "the fixture's plans do not tell the planes apart";
    struct Case {
        int32_t id;
        int viewType;
        Surface plane;
    };
    for (const Case& c : {Case{kMove, kElevationView, vertical}, Case{kMove, 5, vertical}, Case{kMove, 6, vertical},
                          Case{kMove, kPerspectiveView, horizontal}, Case{kMove, kPlanView, horizontal},
                          Case{kRotate, kElevationView, horizontal}, Case{kRotate, kPerspectiveView, horizontal}}) {
        const std::shared_ptr<const Surface> surface = surfaceOf(c.id, c.viewType, mRoof);
        ASSERT_NE(surface, nullptr) << c.id << " in view type " << c.viewType;
        EXPECT_TRUE(*surface == c.plane) << c.id << " in view type " << c.viewType;
    }
    mView.setBasePlanPtr(&mPlan);
}

TEST_F(AlternateSurface, AContainedPlaneOtherBehavioursAndOtherObjectsKeepTheControllersSurface)
{
    mView.setBasePlanPtr(&mSheet);
    Roof* inner = makeRoof();
    ASSERT_TRUE(mRoof->addContained(inner, true));
    ASSERT_TRUE(inner->isContained());
    for (const int32_t id : {kMove, kRotate}) {
        EXPECT_EQ(surfaceOf(id, kElevationView, inner), nullptr) << id;
    }
    EXPECT_EQ(surfaceOf(kResize, kElevationView, mRoof), nullptr);
    auto* line = new Line(pvector(Location2(0, 0), Location2(10, 0)));
    line->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(line);
    EXPECT_EQ(surfaceOf(kMove, kElevationView, line), nullptr);
    mView.setBasePlanPtr(&mPlan);
}

TEST(ElevationViewTest, OnlyA3DSceneOfType4To6IsAnElevation)
{
    TovelView view;
    Document document;
    view.setDocument(&document);
    edittest::EditWindow window(view);
    view.setWindow(&window);
    for (int type = 0; type <= 10; ++type) {
        view.setViewType(type);
        window.m3D = true;
        EXPECT_EQ(isElevationView(view), type >= 4 && type <= 6) << type;
        window.m3D = false;
        EXPECT_FALSE(isElevationView(view)) << type;
    }
    view.setWindow(nullptr);
}

namespace {

using TerrainPicks = edittest::ModeFixture;

// Lines and polylines started over the terrain are drawn on its surface;
// elsewhere, and over other objects, the edit keeps its own.
TEST_F(TerrainPicks, AnEditStartedOverTheTerrainTakesItsSurfaceAndOnlyThere)
{
    auto* ground = new TerrainSpace::Terrain();
    ground->setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    ground->setElevation(30.0);
    ground->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(ground);
    auto* other = new Line(pvector(Location2(300, 0), Location2(300, 100)));
    other->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(other);
    // A line nearer the pointer than the outline, just inside it.
    auto* inside = new Line(pvector(Location2(99, 40), Location2(99, 60)));
    inside->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(inside);
    mEditWindow.mObjects = {other, inside, ground};
    const std::shared_ptr<const Surface> groundSurface = makeEditSurface(*ground, FindInfoData::sharedDefault());
    ASSERT_NE(groundSurface, nullptr);
    const double groundHeight = groundSurface->getPoint(Location2(50, 50)).z;

    struct Case {
        const char* where;
        Location2 at;
        bool onGround;
    };
    const Case cases[] = {
        {"on the terrain's outline", Location2(100, 50), true},
        {"on another object", Location2(300, 50), false},
        {"nearer another object than the outline", Location2(99.2, 50), true},
        {"over nothing", Location2(600, 600), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        edit controller(mView);
        const Location2 device = deviceAt(c.at);
        controller.beginAtPoint(int(std::lround(device.x)), int(std::lround(device.y)));
        const double before = controller.getEditSurface()->getPoint(Location2(50, 50)).z;
        EXPECT_EQ(TerrainSpace::Terrain::useTerrainEditSurface(controller), c.onGround);
        const double after = controller.getEditSurface()->getPoint(Location2(50, 50)).z;
        EXPECT_EQ(after, c.onGround ? groundHeight : before);
        if (c.onGround) {
            EXPECT_NE(before, groundHeight) << "the fixture's surface must differ from the ground's";
            EXPECT_NEAR(controller.getPlanPoint().x, c.at.x, 1.0) << "the current point is taken onto the ground";
        }
    }
    mEditWindow.mObjects.clear();
}

} // namespace
