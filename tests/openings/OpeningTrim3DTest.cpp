// The trim of an opening on each face of its wall in 3D: which side gets a
// casing, how wide it is, the reveal strip, the jamb lining, the sill and
// apron, the posts of a door in a railing, and what every face carries.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/pvector.h"
#include "openings/CasingOutline.h"
#include "openings/OpeningWallFixture.h"
#include "openings/OpeningTrim3D.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

using opening3d::buildCasing3D;
using opening3d::getSillParts;
using opening3d::TrimPieces;

using opening3d_test::Extent;

// The shared wall with openings placed at their heights.
struct TrimFixture : opening3d_test::WallFixture {
    UnitSystemGuard units{false};
    TrimFixture() { unsetDefaultCasings(); }
    void place(opening& hole, double at, double width, int32_t bottom, int32_t top)
    {
        hole.setSide(0);
        hole.setBottomHeight(bottom * 16);
        hole.setTopHeight(top * 16);
        WallFixture::place(hole, at, width);
    }
    // A window 36 wide in the middle of the wall, 24 to 84 in up, with no
    // frame of its own.
    void placeWindow(nwindow& window)
    {
        for (int n = 0; n < 10; ++n) {
            window.setFrameSize(n, 0);
        }
        window.setSashDepth(2 * 16);
        place(window, 60.0, 36.0, 24, 84);
    }
};

Extent facesOf(plan3D& model, int32_t code)
{
    return opening3d_test::facesOfCode(model, code);
}

} // namespace

TEST(OpeningTrim, EachSideGetsItsOwnCasingAndBothTheirLinings)
{
    TrimFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window);
    // The interior casing (side 1: the window faces side 0) is suppressed.
    window.setStateFlags(opening::kInteriorCasingSuppressed, true);
    auto outside = f.model();
    const TrimPieces exterior = buildCasing3D(*outside, window, 0, 4);
    auto inside = f.model();
    const TrimPieces interior = buildCasing3D(*inside, window, 1, 4);
    // A rectangle: the casing's two legs and head, the lining round four
    // edges, the sill and the apron.
    EXPECT_EQ(exterior.casing, 3);
    EXPECT_EQ(exterior.jamb, 4);
    EXPECT_EQ(exterior.sill, 1);
    EXPECT_EQ(exterior.apron, 1);
    EXPECT_EQ(interior.casing, 0);
    EXPECT_EQ(interior.jamb, 4);
    // The exterior trim takes the exterior code, one nominal inch out of
    // the side-0 face; the linings reach into the wall up to the sash.
    const Extent out = facesOf(*outside, opening3d::kCodeExteriorTrim);
    ASSERT_GT(out.count, 0);
    EXPECT_EQ(facesOf(*outside, opening3d::kCodeInteriorTrim).count, 0);
    EXPECT_NEAR(out.maxY, 3.0 + 2.0, 1e-9) << "the sill stands out 2 in: the casing width less an inch";
    EXPECT_NEAR(out.minY, 1.0, 1e-9) << "the lining reaches to the sash 2 in in";
    const Extent in = facesOf(*inside, opening3d::kCodeInteriorTrim);
    ASSERT_GT(in.count, 0);
    EXPECT_NEAR(in.maxY, 1.0, 1e-9) << "the other lining reaches to the sash from side 1";
    EXPECT_NEAR(in.minY, -3.0 - 2.0, 1e-9);
    // Every face carries the wall's identity and the index given.
    for (const auto& face : outside->getFaces()) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->mObjectNumber, f.wall->getPlanIndex());
        EXPECT_EQ(face->mPartIndex, 4);
    }
}

TEST(OpeningTrim, UnsetSizesTakeThreeInchesOfCasingAndNoRevealAndOwnSizesMoveTheCasing)
{
    struct Case {
        int16_t casing;
        int16_t reveal;
        double from;
        double to;
        int reveals;
    };
    const Case cases[] = {
        {opening::kSizeFromDefault, opening::kSizeFromDefault, 60.0 - 18.0 - 3.0, 60.0 + 18.0 + 3.0, 0},
        {4 * 16, 16, 60.0 - 18.0 - 1.0 - 4.0, 60.0 + 18.0 + 1.0 + 4.0, 4},
        // A negative reveal lays the casing over the opening, its strip of
        // negative width.
        {3 * 16, -16, 60.0 - 18.0 + 1.0 - 3.0, 60.0 + 18.0 - 1.0 + 3.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reveal);
        TrimFixture f;
        nwindow window(f.document.get());
        f.placeWindow(window);
        window.setExteriorSill(false);
        window.setTrimSize(1, c.casing);
        window.setTrimSize(5, c.reveal);
        auto model = f.model();
        const TrimPieces made = buildCasing3D(*model, window, 0, 0);
        EXPECT_EQ(made.reveal, c.reveals);
        // Only the casing stands out of the face.
        Extent casing;
        for (const auto& face : model->getFaces()) {
            const auto vertices = face->getVertices();
            const bool proud = std::any_of(vertices.begin(), vertices.end(),
                                           [](const Location3& p) { return p.y > 3.0 + 1e-9; });
            for (const Location3& p : vertices) {
                if (proud) {
                    casing.add(p);
                }
            }
        }
        EXPECT_NEAR(casing.minX, c.from, 1e-9);
        EXPECT_NEAR(casing.maxX, c.to, 1e-9);
        // Round the bottom too: the sill is suppressed.
        const double width = c.to - 60.0 - 18.0;
        EXPECT_NEAR(casing.minZ, 24.0 - width, 1e-9);
        EXPECT_NEAR(casing.maxZ, 84.0 + width, 1e-9);
    }
}

TEST(OpeningTrim, WhatGoesUnderTheOpening)
{
    TrimFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window);
    EXPECT_EQ(getSillParts(window, 0), 3);
    EXPECT_EQ(getSillParts(window, 1), 3);
    window.setWindowFlags(window.getWindowFlags() | 0x40);
    EXPECT_EQ(getSillParts(window, 0), 1) << "no apron on the exterior side";
    EXPECT_EQ(getSillParts(window, 1), 3);
    // Suppressed sill: a closed casing frame (four sweeps), no sill or apron.
    window.setExteriorSill(false);
    EXPECT_EQ(getSillParts(window, 0), 4);
    auto model = f.model();
    TrimPieces made = buildCasing3D(*model, window, 0, 0);
    EXPECT_EQ(made.casing, 4);
    EXPECT_EQ(made.sill + made.apron, 0);
    // On the floor: none.
    window.setExteriorSill(true);
    window.setBottomHeight(0);
    EXPECT_EQ(getSillParts(window, 0), 0);
    model = f.model();
    made = buildCasing3D(*model, window, 0, 0);
    EXPECT_EQ(made.casing, 3);
    EXPECT_EQ(made.sill + made.apron, 0);

    // A garage door gets none, another door sill and apron when raised.
    door garage(f.document.get());
    f.place(garage, 20.0, 16.0, 6, 80);
    garage.setDoorKind(6);
    EXPECT_EQ(getSillParts(garage, 0), 0);
    garage.setDoorKind(1);
    EXPECT_EQ(getSillParts(garage, 0), 3);
}

TEST(OpeningTrim, ADoorOnTheFloorHasItsLiningOpenAtTheBottom)
{
    TrimFixture f;
    door shut(f.document.get());
    shut.setDoorKind(1);
    f.place(shut, 60.0, 32.0, 0, 80);
    auto model = f.model();
    const TrimPieces made = buildCasing3D(*model, shut, 1, 0);
    EXPECT_EQ(made.jamb, 3) << "two jambs and the head";
    EXPECT_EQ(made.casing, 3);
    EXPECT_EQ(made.sill, 0);
    // The lining of side 1 reaches to the middle of the wall, where the
    // door's frame stands.
    const Extent lining = facesOf(*model, opening3d::kCodeInteriorTrim);
    EXPECT_NEAR(lining.minY, -3.0 - 1.0, 1e-9);
    EXPECT_NEAR(lining.maxY, 0.0, 1e-9);
    EXPECT_NEAR(lining.minZ, 0.0, 1e-9);
}

TEST(OpeningTrim, ADoorInARailingGetsTwoPostsBelowTheRailInsteadOfCasingAndLining)
{
    TrimFixture f;
    f.wall->setRailing(true);
    door gate(f.document.get());
    gate.setDoorKind(1);
    f.place(gate, 60.0, 36.0, 0, 80);
    auto model = f.model();
    const TrimPieces made = buildCasing3D(*model, gate, 0, 0);
    EXPECT_EQ(made.posts, 4) << "two posts, each with its strip through the railing";
    EXPECT_EQ(made.jamb + made.casing + made.sill, 0);
    const Extent posts = facesOf(*model, opening3d::kCodeExteriorTrim);
    ASSERT_GT(posts.count, 0);
    EXPECT_NEAR(posts.maxZ, f.wall->getRailingHeightLength() - 2.0, 1e-9);
    EXPECT_NEAR(posts.minZ, 0.0, 1e-9);
    EXPECT_NEAR(posts.minY, -3.0, 1e-9) << "the strip reaches through the railing";
    // From side 1 the posts only.
    auto other = f.model();
    EXPECT_EQ(buildCasing3D(*other, gate, 1, 0).posts, 2);
    EXPECT_NEAR(facesOf(*other, opening3d::kCodeInteriorTrim).maxY, -3.0, 1e-9);

    // Built with its railing, or through the entry of one opening's faces,
    // the door gets its posts once.
    auto built = f.model();
    gate.buildFaces(*built);
    const Extent withRailing = facesOf(*built, opening3d::kCodeInteriorTrim);
    EXPECT_GT(facesOf(*built, opening3d::kCodeExteriorTrim).count, 0);
    EXPECT_GT(withRailing.count, 0);
    auto entry = f.model();
    entry->addOpeningFaces(gate, 2, 0);
    EXPECT_EQ(facesOf(*entry, opening3d::kCodeInteriorTrim).count, withRailing.count);
}

TEST(OpeningTrim, AnOpeningWithoutItsWallReportsTheFailedCheckAndGetsNoTrim)
{
    TrimFixture f;
    nwindow window(f.document.get());
    window.setWidth(36.0);
    window.setTopHeight(84 * 16);
    testing_support::ReportWatch watch;
    auto model = f.model();
    const TrimPieces made = buildCasing3D(*model, window, 0, 0);
    EXPECT_EQ(made.total(), 0);
    EXPECT_TRUE(model->getFaces().empty());
    EXPECT_EQ(watch.count("cwall != NULL"), 1);
    // Without width nothing is built and nothing reported.
    window.setWidth(0.0);
    EXPECT_EQ(buildCasing3D(*model, window, 0, 0).total(), 0);
    EXPECT_EQ(watch.count("cwall != NULL"), 1);
}

TEST(OpeningTrim, ALintelLeavesTheCasingItsLegsAndSpansTheHeadPastThem)
{
    TrimFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window);
    // The exterior lintel, its ends 2 in past the reveal (one more than
    // the nominal inch it counts from).
    window.setStateFlags(0x100000, true);
    window.setLintelExtension(window.getSideIndex(0), 2 * 16);
    auto model = f.model();
    const TrimPieces made = buildCasing3D(*model, window, 0, 0);
    EXPECT_EQ(made.casing, 2) << "two legs, no head";
    EXPECT_EQ(made.lintel, 1);
    // Above the head, 3 in high (the lintel width left unset), one inch
    // past the casing at each end; the legs stop under it.
    Extent lintel;
    Extent legs;
    for (const auto& face : model->getFaces()) {
        const auto vertices = face->getVertices();
        const bool proud = std::all_of(vertices.begin(), vertices.end(),
                                       [](const Location3& p) { return p.y > 3.0 - 1e-9 && p.y < 4.0 + 1e-9; });
        const bool high = std::all_of(vertices.begin(), vertices.end(), [](const Location3& p) { return p.z > 84.0 - 1e-9; });
        for (const Location3& p : vertices) {
            if (proud && high) {
                lintel.add(p);
            } else if (proud) {
                legs.add(p);
            }
        }
    }
    EXPECT_NEAR(lintel.minX, 60.0 - 18.0 - 3.0 - 1.0, 1e-9);
    EXPECT_NEAR(lintel.maxX, 60.0 + 18.0 + 3.0 + 1.0, 1e-9);
    EXPECT_NEAR(lintel.minZ, 84.0, 1e-9);
    EXPECT_NEAR(lintel.maxZ, 87.0, 1e-9);
    EXPECT_NEAR(legs.maxZ, 84.0, 1e-9);
    EXPECT_NEAR(legs.minX, 60.0 - 18.0 - 3.0, 1e-9);
    // The other side has none of it.
    auto other = f.model();
    EXPECT_EQ(buildCasing3D(*other, window, 1, 0).lintel, 0);
}

TEST(OpeningTrim, TheCasingsFacesLookOutOfItsBoardsOnBothSides)
{
    TrimFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(side);
        auto model = f.model();
        buildCasing3D(*model, window, side, 0);
        // The boards' fronts (legs, head and apron) stand one nominal inch
        // out of the face, the casing's outer edges 3 in beyond the jambs
        // and the head.
        const double out = side == 0 ? 1.0 : -1.0;
        int fronts = 0;
        int edges = 0;
        for (const auto& face : model->getFaces()) {
            const std::vector<Location3>& points = face->getVertices();
            const Vector3 normal = polygonNormal(points.data(), points.size());
            const auto all = [&points](auto&& test) { return std::all_of(points.begin(), points.end(), test); };
            if (all([&](const Location3& p) { return std::fabs(p.y - out * 4.0) < 1e-9; })) {
                ++fronts;
                EXPECT_GT(normal.dy * out, 0.99) << "a front looks into the wall";
            }
            if (all([](const Location3& p) { return std::fabs(p.z - 87.0) < 1e-9; })) {
                ++edges;
                EXPECT_GT(normal.dz, 0.99) << "the head's top edge does not look up";
            }
            if (all([](const Location3& p) { return std::fabs(p.x - 39.0) < 1e-9; }) &&
                all([](const Location3& p) { return p.z > 24.0 - 1e-9; })) {
                ++edges;
                EXPECT_LT(normal.dx, -0.99) << "a leg's outer edge looks toward the opening";
            }
        }
        EXPECT_EQ(fronts, 4);
        EXPECT_EQ(edges, 2);
        // The inner edge of the casing beside the jamb at x = 42, and the
        // lining one fine step inside the hole, look into the opening.
        for (const double x : {42.0, 42.0 + 1.0 / 16.0}) {
            int found = 0;
            for (const auto& face : model->getFaces()) {
                const std::vector<Location3>& points = face->getVertices();
                if (std::all_of(points.begin(), points.end(), [x](const Location3& p) { return std::fabs(p.x - x) < 1e-9; })) {
                    ++found;
                    EXPECT_GT(polygonNormal(points.data(), points.size()).dx, 0.99) << "a face at " << x << " looks away";
                }
            }
            EXPECT_EQ(found, 1) << x;
        }
    }
}

TEST(OpeningTrim, ACasingCloserThanAnArchsTrimRoomStandsAFineStepOffTheWallAtItsInnerEdge)
{
    TrimFixture f;
    nwindow window(f.document.get());
    f.placeWindow(window);
    // A plain window leaves no room for an arch's trim: its casing's inner
    // edge (beside the jamb at x = 42) stands a sixteenth off the face at
    // y = 3, its outer edge (x = 39) on it.
    ASSERT_LT(opening3d::getArchCasingClearance(window, 0), 0.0);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(side);
        auto model = f.model();
        buildCasing3D(*model, window, side, 0);
        const double face = side == 0 ? 3.0 : -3.0;
        const double off = side == 0 ? 1.0 / 16.0 : -1.0 / 16.0;
        int onFace = 0;
        int stoodOff = 0;
        int outerOnFace = 0;
        for (const auto& made : model->getFaces()) {
            for (const Location3& p : made->getVertices()) {
                if (std::fabs(p.x - 42.0) < 1e-9 && std::fabs(p.y - face) < 1e-9) {
                    ++onFace;
                }
                if (std::fabs(p.x - 42.0) < 1e-9 && std::fabs(p.y - face - off) < 1e-9) {
                    ++stoodOff;
                }
                if (std::fabs(p.x - 39.0) < 1e-9 && std::fabs(p.y - face) < 1e-9) {
                    ++outerOnFace;
                }
            }
        }
        EXPECT_EQ(onFace, 0) << "the casing's inner edge lies on the wall face";
        EXPECT_GT(stoodOff, 0);
        EXPECT_GT(outerOnFace, 0) << "the casing's outer edge left the wall face";
    }
}
