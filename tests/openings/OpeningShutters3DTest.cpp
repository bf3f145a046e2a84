// Louver slats over an outline and the shutters beside a window in 3D.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/OpeningShutters3D.h"
#include "openings/OpeningWallFixture.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using opening3d_test::Extent;
using opening3d_test::facesOfCode;

// A window 36 wide in the middle of the wall, 24 to 84 in up, facing side
// 0 (the face at y = 3), with no frame of its own.
struct ShutterFixture : opening3d_test::WallFixture {
    UnitSystemGuard units{false};
    std::unique_ptr<nwindow> window;
    ShutterFixture()
    {
        window = std::make_unique<nwindow>(document.get());
        for (int n = 0; n < 10; ++n) {
            window->setFrameSize(n, 0);
        }
        window->setSide(0);
        window->setBottomHeight(24 * 16);
        window->setTopHeight(84 * 16);
        place(*window, 60.0, 36.0);
    }
    // The window goes before the wall lets go of what it holds.
    ~ShutterFixture()
    {
        auto& list = wall->getOpeningList();
        list.erase(std::remove(list.begin(), list.end(), window.get()), list.end());
        window->setWall(nullptr);
        placed.clear();
    }
};

// The along-wall extents of the shutter faces, one per shutter: the faces
// left and right of the window's middle.
std::pair<Extent, Extent> shutterSides(plan3D& model)
{
    Extent left;
    Extent right;
    for (const auto& face : model.getFaces()) {
        if (face->mKind != uint32_t(opening3d::kCodeShutter) && face->mKind != uint32_t(opening3d::kCodeInner)) {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            (p.x < 60.0 ? left : right).add(p);
        }
        ++(face->getVertices().front().x < 60.0 ? left : right).count;
    }
    return {left, right};
}

} // namespace

TEST(Louvers, SlatsStepUpTheOutlineAtAnEvenPitch)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    // A vertical outline 30 wide and 20 high in the plane y = 0.
    const Location3 outline[4] = {{0, 0, 10}, {0, 0, 30}, {30, 0, 30}, {30, 0, 10}};
    auto model = f.model();
    const opening3d::FaceTags tags{7, 2, nullptr};
    // Slats of a size under one model unit's steps are one nominal inch:
    // (20 - 1/6) / 1 gives 19 of them, about 1.0439 apart.
    const opening3d::LouverLayout layout = opening3d::addLouvers(*model, outline, 4, 1.5, 0, ')', tags);
    EXPECT_EQ(layout.count, 19);
    EXPECT_NEAR(layout.pitch, (20.0 - 1.0 / 6.0) / 19.0 - 0.000001, 1e-12);
    EXPECT_NEAR(layout.pitch, 1.0439, 1e-4);
    ASSERT_EQ(model->getFaces().size(), 19u);
    std::vector<double> lows;
    for (const auto& face : model->getFaces()) {
        EXPECT_EQ(face->mKind, uint32_t(')'));
        EXPECT_EQ(face->mObjectNumber, 7);
        EXPECT_EQ(face->mPartIndex, 2);
        double low = 1e300;
        double high = -1e300;
        double front = -1e300;
        double back = 1e300;
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
            front = std::max(front, p.y);
            back = std::min(back, p.y);
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 30.0 + 1e-9);
        }
        // Each slat rises a sixth of its size over its depth (the size less
        // 0.02), across the outline's plane.
        EXPECT_NEAR(high - low, 1.0 / 6.0, 1e-9);
        EXPECT_NEAR(front - back, 0.98, 1e-9);
        lows.push_back(low);
    }
    std::sort(lows.begin(), lows.end());
    EXPECT_NEAR(lows.front(), 10.0 + layout.pitch, 1e-9);
    for (size_t i = 1; i < lows.size(); ++i) {
        EXPECT_NEAR(lows[i] - lows[i - 1], layout.pitch, 1e-9);
    }

    // Half as big again: 13 slats of 1.5.
    auto large = f.model();
    EXPECT_EQ(opening3d::addLouvers(*large, outline, 4, 1.0, opening3d::kLouversLarge, ')', tags).count, 13);
    // A size of whole model units' steps stands: 16 in slats, one of them.
    auto big = f.model();
    EXPECT_EQ(opening3d::addLouvers(*big, outline, 4, 16.0, 0, ')', tags).count, 1);
}

TEST(Shutters, BesideTheWindowAsWideAsSetOrHalfTheWindow)
{
    // Without shutter flags: nothing.
    {
        ShutterFixture f;
        auto model = f.model();
        EXPECT_EQ(opening3d::addShutters(*model, *f.window, 0), 0);
        EXPECT_TRUE(model->getFaces().empty());
    }
    struct Case {
        int16_t stored;
        double width;
    };
    // Width 0: half the window; 200 steps (12.5 in): whole inches, 12.
    for (const Case& c : {Case{0, 18.0}, Case{200, 12.0}}) {
        SCOPED_TRACE(c.stored);
        ShutterFixture f;
        f.window->setTreatmentFlags(opening3d::kShutterFirstSide | opening3d::kShutterSecondSide);
        f.window->setShutterWidth(c.stored);
        auto model = f.model();
        EXPECT_EQ(opening3d::addShutters(*model, *f.window, 3), 2);
        const auto [left, right] = shutterSides(*model);
        ASSERT_GT(left.count, 0);
        ASSERT_GT(right.count, 0);
        // The outer edges stand the window's width and half a nominal inch
        // from its middle.
        EXPECT_NEAR(left.minX, 60.0 - 36.5, 1e-9);
        EXPECT_NEAR(left.maxX, 60.0 - 36.5 + c.width, 1e-9);
        EXPECT_NEAR(right.maxX, 60.0 + 36.5, 1e-9);
        EXPECT_NEAR(right.minX, 60.0 + 36.5 - c.width, 1e-9);
        // One nominal inch thick, its back 1.1 in off the exterior face, from
        // the bottom to the top of the window.
        EXPECT_NEAR(left.minY, 3.0 + 1.1, 1e-9);
        EXPECT_NEAR(left.maxY, 3.0 + 2.1, 1e-9);
        EXPECT_NEAR(left.minZ, 24.0, 1e-9);
        EXPECT_NEAR(left.maxZ, 84.0, 1e-9);
        for (const auto& face : model->getFaces()) {
            EXPECT_EQ(face->mPartIndex, 3);
        }
    }
}

TEST(Shutters, UnderTheArchOnlyWhenThereIsOneAndLouveredOnesHaveSlats)
{
    ShutterFixture f;
    f.window->setTreatmentFlags(opening3d::kShutterFirstSide | opening3d::kShutterUnderArch);
    auto model = f.model();
    ASSERT_EQ(opening3d::addShutters(*model, *f.window, 0), 1);
    EXPECT_NEAR(facesOfCode(*model, opening3d::kCodeShutter).maxZ, 84.0, 1e-9) << "no arch: up to the top";
    const size_t plainFaces = model->getFaces().size();

    // A round top rising 6 in: the shutter stops where the arch begins.
    f.window->setArchType(1);
    f.window->setArchHeight(6 * 16);
    model = f.model();
    ASSERT_EQ(opening3d::addShutters(*model, *f.window, 0), 1);
    EXPECT_NEAR(facesOfCode(*model, opening3d::kCodeShutter).maxZ, 78.0, 1e-9);
    // Without the flag the shutter follows the arch up.
    f.window->setTreatmentFlags(opening3d::kShutterFirstSide);
    model = f.model();
    ASSERT_EQ(opening3d::addShutters(*model, *f.window, 0), 1);
    EXPECT_GT(facesOfCode(*model, opening3d::kCodeShutter).maxZ, 78.0 + 1.0);

    // Louvered: slats instead of the panel.
    f.window->setArchType(0);
    f.window->setArchHeight(0);
    f.window->setTreatmentFlags(opening3d::kShutterFirstSide | opening3d::kShutterLouvered);
    model = f.model();
    ASSERT_EQ(opening3d::addShutters(*model, *f.window, 0), 1);
    EXPECT_GT(model->getFaces().size(), plainFaces + 40);
}

TEST(Shutters, AWindowBodyCarriesItsShutters)
{
    ShutterFixture f;
    f.window->setWindowType(4);
    auto plain = f.model();
    f.window->build3DFaces(plain.get(), 0);
    EXPECT_EQ(facesOfCode(*plain, opening3d::kCodeShutter).count, 0);
    f.window->setTreatmentFlags(opening3d::kShutterSecondSide);
    auto shuttered = f.model();
    f.window->build3DFaces(shuttered.get(), 0);
    EXPECT_GT(facesOfCode(*shuttered, opening3d::kCodeShutter).count, 0);
}
