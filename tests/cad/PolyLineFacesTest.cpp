// 3D faces of closed polylines: prisms of slabs in a plan's 3D model.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolyLineEditSurface.h"
#include "cad/PolyLineFaces.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "error/VixException.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::arc;
using poly_test::segment;
using poly_test::outlineWithTwoHoles;

namespace {

// Builds the 3D faces of closed outlines in a fresh plan3D model and checks their number, order,
// heights, kinds and links, then asks an outline which of its edges a face stands on. An outline
// gets its thickness, one of addPolyLineS2Faces, addSideFaces or addExtrusionFaces fills the
// model, and the helpers below split the result by mSide into sides and flat faces. The
// PolyLineFaceEditSurface tests hand over a shared pointer that getFaceEditSurface either sets or
// clears.
constexpr double kPolyLineFacesPi = 3.141592653589793;

// Keeps the model's own order, which the tests rely on: the top comes before the bottom, and the
// sides follow each other round the outline. The pointers stay owned by the model and must not
// outlive it.
std::vector<Face*> facesOf(plan3D& model)
{
    std::vector<Face*> faces;
    for (const auto& face : model.getFaces()) {
        faces.push_back(face.get());
    }
    return faces;
}

std::vector<Face*> sideFaces(plan3D& model)
{
    std::vector<Face*> sides;
    for (Face* face : facesOf(model)) {
        if (face->mSide) {
            sides.push_back(face);
        }
    }
    return sides;
}


} // namespace

// A slab hangs down from its elevation: with elevation 0 and thickness 4 the top lies at z = 0 and
// the bottom at z = -4.
TEST(PolyLineFaces, SquareSlabIsATopABottomAndFourSharpSides)
{
    auto slab = chain<polyLineS2>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    slab->setElevation(0.0);
    slab->setThickness(4.0);
    plan3D model(nullptr, nullptr);
    addPolyLineS2Faces(model, *slab, slab.get(), 7);

    std::vector<Face*> flat;
    for (Face* face : facesOf(model)) {
        if (!face->mSide) {
            flat.push_back(face);
        }
    }
    // An ASSERT, because flat[0] and flat[1] are read next and a shorter list must end the test
    // here.
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_FALSE(flat[0]->mBottom);
    EXPECT_EQ(flat[0]->mKind, 101) << "top of an ordinary surface";
    EXPECT_TRUE(flat[1]->mBottom);
    for (const Location3& v : flat[0]->getVertices()) {
        EXPECT_EQ(v.z, 0.0);
    }
    for (const Location3& v : flat[1]->getVertices()) {
        EXPECT_EQ(v.z, -4.0);
    }
    // The bounds give the face's area only because the square lies along the axes: 10 * 10 = 100.
    const BoundingBox& top = flat[0]->getBounds();
    EXPECT_NEAR((top.maxX - top.minX) * (top.maxY - top.minY), 100.0, 1e-9) << "the whole square";
    EXPECT_NEAR(flat[0]->getNormal().length, 1.0, 1e-12) << "a unit normal";

    const std::vector<Face*> sides = sideFaces(model);
    ASSERT_EQ(sides.size(), 4u);
    for (size_t i = 0; i < sides.size(); ++i) {
        SCOPED_TRACE(i);
        const Face& side = *sides[i];
        ASSERT_EQ(side.getVertexCount(), 4);
        // Vertex 0 belongs to the lower edge and vertex 2 to the upper one.
        EXPECT_EQ(side.getVertices()[0].z, -4.0);
        EXPECT_EQ(side.getVertices()[2].z, 0.0);
        EXPECT_TRUE(side.mSharpStart);
        EXPECT_TRUE(side.mSharpEnd);
        EXPECT_FALSE(side.mSmooth);
        EXPECT_EQ(side.mCategory, 66);
        EXPECT_EQ(side.mBuilderMaterial, 7);
        EXPECT_EQ(side.getOwnerObject(), slab.get());
        // mListIndex counts places in the model's whole list, flat faces included, so it is not
        // the place within sides.
        EXPECT_EQ(model.getFaces()[size_t(side.mListIndex)].get(), &side);
    }
}

TEST(PolyLineFaces, CircleOfTwoHalfArcsGivesASmoothRingOfSides)
{
    auto circle = std::make_unique<polyLineS2>();
    circle->appendEdge(arc({-5, 0}, {5, 0}, {0, 0}, 0));
    circle->appendEdge(arc({5, 0}, {-5, 0}, {0, 0}, 0));
    circle->setClosed(true);
    circle->recalculate();
    circle->setThickness(2.0);
    plan3D model(nullptr, nullptr);
    addPolyLineS2Faces(model, *circle, circle.get(), 0);

    const std::vector<Face*> sides = sideFaces(model);
    ASSERT_EQ(sides.size(), 48u) << "360 degrees in 7.5 degree steps";
    // The chord of one 7.5 degree step on radius 5: 2 * 5 * sin(3.75 degrees), about 0.654.
    const double step = 2.0 * 5.0 * std::sin(3.75 * kPolyLineFacesPi / 180.0);
    for (size_t i = 0; i < sides.size(); ++i) {
        SCOPED_TRACE(i);
        const Face& side = *sides[i];
        const Location3& a = side.getVertices()[0];
        const Location3& b = side.getVertices()[1];
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), step, 1e-9);
        EXPECT_TRUE(side.mSmooth);
        EXPECT_FALSE(side.mSharpStart || side.mSharpEnd);
        // The links hold mListIndex values and close into a ring: side 47 leads to side 0. In the
        // next line sides.size() is added before the 1 is taken off, because i is unsigned and 0 -
        // 1 would wrap to a huge number.
        EXPECT_EQ(side.mNextSide, sides[(i + 1) % sides.size()]->mListIndex);
        EXPECT_EQ(side.mPrevSide, sides[(i + sides.size() - 1) % sides.size()]->mListIndex);
    }
}

TEST(PolyLineFaces, SeamsGiveNoSideAndInvisibleEdgesOfTopAndBottom)
{
    // An L: its flat faces are two pieces joined by a seam.
    auto ell = chain<polyLineS2>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, true);
    ell->setThickness(1.0);
    plan3D model(nullptr, nullptr);
    addPolyLineS2Faces(model, *ell, ell.get(), 0);
    int hidden = 0;
    int flat = 0;
    for (Face* face : facesOf(model)) {
        if (face->mSide) {
            continue;
        }
        ++flat;
        for (int32_t e = 0; e < face->getVertexCount(); ++e) {
            hidden += face->isEdgeHidden(e) ? 1 : 0;
        }
    }
    EXPECT_EQ(flat, 4) << "two pieces at the top, two at the bottom";
    EXPECT_EQ(hidden, 4) << "the seam once in each piece";
    EXPECT_EQ(sideFaces(model).size(), 6u);

    // An outline whose edge is itself a seam gets no side there.
    auto cut = chain<polyLineS>({{0, 0}, {0, 3}, {3, 3}, {3, 0}}, true);
    // Edge 1 runs from (0, 3) to (3, 3). The flag is or-ed in so that the edge keeps its other
    // flags.
    cut->getLine(1).setFlags(uint8_t(cut->getLine(1).getFlags() | kSeamEdge));
    plan3D sidesOnly(nullptr, nullptr);
    addSideFaces(sidesOnly, *cut, nullptr, 66, 0, 0.0, 1.0, 0, 0, nullptr);
    ASSERT_EQ(sidesOnly.getFaces().size(), 3u);
    for (const auto& face : sidesOnly.getFaces()) {
        // Both lower vertices are tested, because the sides next to the seam each touch y = 3 with
        // one of them.
        EXPECT_FALSE(face->getVertices()[0].y == 3.0 && face->getVertices()[1].y == 3.0) << "no side on the seam";
    }
}

// Each case asks for some parts of a unit square and checks how many faces come out and the kind
// of the first. The kind depends on the category as well as on the part: a top is 101 for category
// 66 but 100 for category 12.
TEST(PolyLineFaces, RequestPartsChooseTheFaces)
{
    auto square = chain<polyLineS>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    struct Case {
        int16_t parts;
        int32_t category;
        size_t faces;
        // Compared with the first face in the model, which is a bottom where only kBottom is asked
        // for; -1 skips the check.
        int16_t topKind;
    } cases[] = {
        {FaceRequest::kTop, 66, 1, 101},
        {FaceRequest::kTop, 12, 1, 100},
        {FaceRequest::kTop, 31, 1, 8},
        {FaceRequest::kTop, 36, 1, 8},
        {FaceRequest::kBottom, 66, 1, 100},
        {FaceRequest::kBottom, 4, 1, 9},
        {FaceRequest::kSides, 66, 4, -1},
        {FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides, 66, 6, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts * 1000 + c.category);
        plan3D model(nullptr, nullptr);
        FaceRequest request;
        request.polyline = square.get();
        request.category = c.category;
        request.top = 3.0;
        request.thickness = 1.0;
        request.parts = c.parts;
        std::vector<Face*> list;
        // The faces go into the caller's list as well as into the model, so both counts must
        // agree.
        request.list = &list;
        addExtrusionFaces(model, request);
        ASSERT_EQ(model.getFaces().size(), c.faces);
        EXPECT_EQ(list.size(), c.faces);
        if (c.topKind >= 0) {
            EXPECT_EQ(model.getFaces()[0]->mKind, c.topKind);
        }
    }
    plan3D model(nullptr, nullptr);
    // A request left at its defaults, with no polyline set, must throw rather than add nothing.
    EXPECT_THROW(addExtrusionFaces(model, FaceRequest{}), VixException);
}

namespace {

// An upright quad over the plan segment from a to b, from level 0 to 4.
std::unique_ptr<Face> uprightFace(Location2 a, Location2 b)
{
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {Location3(a, 0.0), Location3(b, 0.0), Location3(b, 4.0), Location3(a, 4.0)};
    // Comes after the vertices are set, since the bounds are derived from them.
    face->updateBounds();
    return face;
}

} // namespace

TEST(PolyLineFaceEditSurface, EachSideFaceNamesTheEdgeItStandsOnAndTopOrBottomNone)
{
    // An L, so that the edges differ in length and direction.
    auto ell = chain<polyLineS2>({{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}}, true);
    ell->setElevation(0.0);
    ell->setThickness(4.0);
    plan3D model(nullptr, nullptr);
    addPolyLineS2Faces(model, *ell, ell.get(), 0);
    TovelView view;

    std::vector<int32_t> named;
    int flat = 0;
    for (Face* face : facesOf(model)) {
        // Starts as a real object, so that the null found for a flat face proves that the call
        // cleared it.
        std::shared_ptr<FindInfoData> surface = std::make_shared<FindInfoData>();
        ell->getFaceEditSurface(surface, view, *face);
        if (!face->mSide) {
            ++flat;
            EXPECT_EQ(surface, nullptr) << "a top or bottom face is edited on no side face";
            continue;
        }
        const int32_t edge = getEditSurfaceEdgeIndex(surface);
        ASSERT_GE(edge, 0);
        ASSERT_LT(edge, ell->numEdges());
        // The face stands over that edge: its centre above the edge's middle.
        const Location3 centre = face->getCentroid();
        // For a straight edge the middle of its box is the middle of the edge: the edge from (0,
        // 0) to (0, 20) gives (0, 10), under the centroid (0, 10, -2).
        EXPECT_NEAR(ell->getLine(edge).getBox().getMidPoint().distanceTo(Location2(centre.x, centre.y)), 0.0, 1e-9)
            << "edge " << edge;
        EXPECT_DOUBLE_EQ(centre.z, -2.0);
        named.push_back(edge);
    }
    EXPECT_GT(flat, 0);
    std::sort(named.begin(), named.end());
    // Sorted first, so this checks that the six sides name the six edges once each, whatever the
    // order of the faces.
    EXPECT_EQ(named, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    // A face standing off the outline names the edge nearest its centre:
    // the inner corner's edge from (10, 10) to (20, 10), not the outer ones.
    auto inner = uprightFace(Location2(14, 11), Location2(16, 11));
    std::shared_ptr<FindInfoData> surface;
    ell->getFaceEditSurface(surface, view, *inner);
    const int32_t edge = getEditSurfaceEdgeIndex(surface);
    ASSERT_GE(edge, 0);
    EXPECT_NEAR(ell->getLine(edge).getBox().getMidPoint().distanceTo(Location2(15, 10)), 0.0, 1e-9);

    // A face tipped almost flat counts as a top or bottom face.
    auto tipped = std::make_unique<Face>(3);
    // A rise of 0.1 over 10: the normal runs along (-1, 0, 100), almost straight up. The surface
    // still holds the last result, so the null below shows that it was cleared.
    tipped->getVertices() = {Location3(0, 0, 0), Location3(10, 0, 0.1), Location3(0, 10, 0)};
    tipped->updateBounds();
    ell->getFaceEditSurface(surface, view, *tipped);
    EXPECT_EQ(surface, nullptr);
}

TEST(PolyLineFaceEditSurface, NoEdgeOrAHoleEdgeNamesNoSideFace)
{
    TovelView view;
    auto face = uprightFace(Location2(2, 3), Location2(2, 5));
    polyLineS2 empty;
    std::shared_ptr<FindInfoData> surface = std::make_shared<FindInfoData>();
    // With no edges there is none to be nearest, and the surface passed in must be cleared, not
    // left as it was.
    empty.getFaceEditSurface(surface, view, *face);
    EXPECT_EQ(surface, nullptr);

    // The face stands on the left edge of the hole at (2, 2): that edge is
    // no slot of the outline's own list.
    auto holed = outlineWithTwoHoles<polyLineS2>();
    // The result must be null and not the nearest edge of the outline itself, which would let an
    // edit move the wrong side.
    holed->getFaceEditSurface(surface, view, *face);
    EXPECT_EQ(surface, nullptr);
    // A face on the outline's own left edge names it.
    auto outer = uprightFace(Location2(0, 9), Location2(0, 11));
    holed->getFaceEditSurface(surface, view, *outer);
    // Guards the getLine call below against a negative index.
    ASSERT_GE(getEditSurfaceEdgeIndex(surface), 0);
    EXPECT_NEAR(holed->getLine(getEditSurfaceEdgeIndex(surface)).getBox().getMidPoint().distanceTo(Location2(0, 10)),
                0.0, 1e-9);
}
