// Foundation piers along a wall: a round pier built as an 18-sided post
// round its centre, a square pad as a box, kinds drawn in plan only (a
// circle on an off-screen bitmap) adding nothing to 3D, and other kinds
// neither drawn nor built.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "openings/pierO.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

using namespace draw_test;

namespace {

// A wall across the bitmap at row 60, 8 thick, and a pier at 100 along it
// (column 100).
struct PierWall {
    PierWall()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 60), Location2(200, 60)), {}, {}, 8.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }
    pierO* pier(int16_t kind, double width)
    {
        auto* made = new pierO(&document, 100.0, width, kind, *wall);
        made->setWall(wall);
        made->setTopHeight(0);
        made->setBottomHeight(-36 * 16);
        wall->addOpening(made, 0, false);
        return made;
    }
    std::vector<const Face*> faces(pierO& built)
    {
        model = std::make_unique<plan3D>(floor, document.getGenInfo());
        built.buildKindFaces(*model);
        std::vector<const Face*> all;
        for (const auto& face : model->getFaces()) {
            if (face != nullptr) {
                all.push_back(face.get());
            }
        }
        return all;
    }

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::unique_ptr<plan3D> model;
};

} // namespace

TEST(PierFaces, ARoundPierIsAnEighteenSidedPostRoundItsCentreAndAPadABox)
{
    PierWall home;
    pierO* round = home.pier(pierO::kRoundPier, 24.0);
    const std::vector<const Face*> post = home.faces(*round);
    int sides = 0;
    int caps = 0;
    double lowest = 1e9;
    double highest = -1e9;
    for (const Face* face : post) {
        for (const Location3& corner : face->getVertices()) {
            EXPECT_NEAR(std::hypot(corner.x - 100.0, corner.y - 60.0), 12.0, 1e-9);
            lowest = std::min(lowest, corner.z);
            highest = std::max(highest, corner.z);
        }
        sides += face->getVertexCount() == 4 ? 1 : 0;
        caps += face->getVertexCount() == 18 ? 1 : 0;
    }
    EXPECT_EQ(sides, 18);
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(post.size(), 20u);
    EXPECT_NEAR(highest - lowest, 36.0, 1e-9);

    round->setPierKind(pierO::kSquarePad);
    const std::vector<const Face*> box = home.faces(*round);
    EXPECT_EQ(box.size(), 6u);
    for (const Face* face : box) {
        for (const Location3& corner : face->getVertices()) {
            // Its sides along and across the wall, 12 from the centre.
            EXPECT_NEAR(std::fabs(corner.x - 100.0), 12.0, 1e-9);
            EXPECT_NEAR(std::fabs(corner.y - 60.0), 12.0, 1e-9);
        }
    }
}

TEST(PierFaces, KindsDrawnInPlanOnlyBuildNothingAndOtherKindsAreNeitherDrawnNorBuilt)
{
    struct Case {
        int16_t kind;
        bool drawn;
        bool built;
    };
    const Case cases[] = {{pierO::kRoundPier, true, true},         {pierO::kRoundInPlanOnly, true, false},
                          {pierO::kSquareInPlanOnly, true, false}, {3, false, false},
                          {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PierWall home;
        pierO* pier = home.pier(c.kind, 24.0);
        EXPECT_EQ(home.faces(*pier).empty(), !c.built);
        Scene scene(200, 120);
        scene.context.setTransform(devTrans());
        scene.context.setLayerDisplayed(pier->getEffectiveLayerId(), true);
        pier->drawObject(scene.context);
        const auto painted = scene.target.painted();
        EXPECT_EQ(!painted.empty(), c.drawn);
        if (c.kind == pierO::kRoundPier || c.kind == pierO::kRoundInPlanOnly) {
            // A circle of radius 12 round the centre: every pixel drawn lies
            // on it, and it reaches all four sides.
            std::set<int> quadrants;
            for (const auto& [x, y] : painted) {
                EXPECT_NEAR(std::hypot(x - 100.0, y - 60.0), 12.0, 2.0) << x << "," << y;
                quadrants.insert((x > 100 ? 1 : 0) + (y > 60 ? 2 : 0));
            }
            EXPECT_EQ(quadrants.size(), 4u);
        }
    }
}

// A pier made in a wall reaches from the floor down by the pier depth of
// the plan's foundation (none without one).
TEST(PierFaces, APierMadeInAWallReachesDownByTheFoundationsPierDepth)
{
    PierWall home;
    {
        pierO bare(&home.document, 50.0, 24.0, pierO::kRoundPier, *home.wall);
        EXPECT_EQ(bare.getTopHeight(), 0);
        EXPECT_EQ(bare.getBottomHeight(), 0);
    }
    home.document.getGenInfo()->ensureDefaultObjects();
    foundation* settings = findDefaultFoundation(home.floor);
    ASSERT_NE(settings, nullptr);
    settings->setPierDepth(30 * 16);
    pierO made(&home.document, 50.0, 24.0, pierO::kRoundPier, *home.wall);
    EXPECT_EQ(made.getTopHeight(), 0);
    EXPECT_EQ(made.getBottomHeight(), -30 * 16);
}
