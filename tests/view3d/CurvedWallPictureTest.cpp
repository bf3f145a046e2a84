// A curved wall as the 3D view paints it: seen from above, its faces cover
// the band of its arc and leave the chord's side of the arc and the ground
// beyond it bare.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "HiddenSurfaceFixture.h"
#include "cad/cirArc.h"
#include "common/WallHeights.h"
#include "draw/DrawFixture.h"
#include "foundation/pvector.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

constexpr uint32_t kGround = 0x00808080;

TEST(CurvedWallPicture, FromAboveTheFacesCoverTheArcsBandAndNotItsChord)
{
    hidden_test::SceneFixture f;
    plan& floor = *f.document->getFloorPlan(0);
    // Half a circle of radius 100 about (150, -150) (the screen's (150,
    // 150)), 6 thick, 96 high, from angle 0 round to pi.
    const Location2 centre(150.0, -150.0);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(250.0, -150.0), Location2(50.0, -150.0)), {}, {}, 6.0, &floor, 8);
    wall->setDocument(*f.document);
    wall->setReferenceLine(cirArc(centre, 100.0, 0.0, std::numbers::pi, false));
    testing_support::setWallHeights(*wall, 0.0, 96.0);
    ASSERT_TRUE(wall->isCurved());
    wall->buildFaces(*f.model);
    std::vector<Face*> faces;
    for (auto& face : f.model->getFaces()) {
        if (face != nullptr && face->getOwnerObject() == wall) {
            f.project(*face);
            faces.push_back(face.get());
        }
    }
    ASSERT_FALSE(faces.empty());
    draw_test::Scene picture(300, 300, kGround);
    const double rect[4] = {0.0, 0.0, 300.0, 300.0};
    f.scene->sortFaces(nullptr, faces, rect);
    f.scene->drawFaces(nullptr, faces, picture.context, 0);
    viewScene::clearFaceList(faces);

    // On screen the centre is (150, 150) and y runs down.
    auto pixelAt = [&](double radius, double angle) {
        const int x = int(std::lround(150.0 + radius * std::cos(angle)));
        const int y = int(std::lround(150.0 - radius * std::sin(angle)));
        return picture.target.at(x, y);
    };
    int covered = 0;
    for (int k = 1; k < 40; ++k) {
        const double angle = std::numbers::pi * k / 40.0;
        // The middle of the band is painted all along the arc.
        EXPECT_NE(pixelAt(100.0, angle), kGround) << angle;
        covered += pixelAt(100.0, angle) != kGround ? 1 : 0;
        // Inside and outside the band, and on the chord between its
        // ends, the ground shows.
        EXPECT_EQ(pixelAt(90.0, angle), kGround) << angle;
        EXPECT_EQ(pixelAt(110.0, angle), kGround) << angle;
    }
    EXPECT_EQ(covered, 39);
    // The straight line between the ends (the chord) stays bare.
    for (int x = 60; x <= 240; x += 10) {
        EXPECT_EQ(picture.target.at(x, 150), kGround) << x;
    }
}

} // namespace
