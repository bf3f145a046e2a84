// The shared face builders: posts, strips and prisms, symbols cut by a
// plane; splitting, clipping and decomposing faces; the voxel hull of a
// dense mesh.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Units.h"
#include "view3d/Face.h"
#include "view3d/FaceBuilders.h"
#include "view3d/FaceClip.h"
#include "view3d/FaceObject.h"
#include "view3d/MeshDecimation.h"
#include "view3d/plan3D.h"

namespace {

// A bare owner for the faces built below. It has no object behind it; the tests only compare its
// address with what a face's getOwner() returns.
class BuilderOwner : public FaceObject {
public:
    lobject* getObject() override { return nullptr; }
    void setFacesValid(bool valid) override { storeFacesValid(valid); }
};

// The angle is in radians, counterclockwise from +x, and jumps from pi to -pi across the -x axis.
// Two such angles are therefore compared through turnBetween and not by plain subtraction.
double cornerAngle(const Location2& p, const Location2& centre)
{
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The live faces of a model.
std::vector<Face*> builtFacesOf(plan3D& model)
{
    // The model owns the faces. Cutting or decomposing leaves empty slots in its list, so an index
    // into this result can differ from a face's slot (mListIndex) once a face has gone.
    std::vector<Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// The faces get object number 7 and part 3, and kind 20 unless another is given. The cutting test
// below looks for the 7 and the 20 on the pieces.
Face* addBuilderQuad(plan3D& model, std::vector<Location3> corners, int32_t kind = 20)
{
    return model.addPolygonFace(corners.data(), nullptr, int32_t(corners.size()), false, 7, kind, 3, nullptr, false);
}

double toDegrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// Differences of angles in (-180, 180].
double turnBetween(double a, double b)
{
    // From 170 to -170 degrees the plain difference is -340, and one turn added gives 20. A
    // difference of exactly -180 comes out as 180, so a half turn has one value only.
    double d = toDegrees(b - a);
    while (d <= -180.0) {
        d += 360.0;
    }
    while (d > 180.0) {
        d -= 360.0;
    }
    return d;
}

} // namespace

TEST(FaceBuilders, RoundPostsHaveAtMostSixteenFlatsTouchingTheirCircle)
{
    // Post radii are passed in fine units, 16 to one model unit, while the distances measured
    // below are in model units.
    UnitSystemGuard imperial(false);
    const PostBaseLine base{{10.0, 5.0}, {0.0, 1.0}};
    // The number of sides asked for and the number of corners expected: 24 is cut down to 16, and
    // smaller numbers are kept.
    struct Case {
        int32_t asked;
        size_t corners;
    };
    for (const Case c : {Case{24, 16}, Case{16, 16}, Case{4, 4}, Case{8, 8}}) {
        // 32 fine units = 2 model units.
        const std::vector<Location2> corners = roundPostCorners(base, 32.0, c.asked);
        ASSERT_EQ(corners.size(), c.corners) << c.asked;
        const double step = 360.0 / double(c.corners);
        // The base line runs along +y, at 90 degrees. The first corner lies half a step clockwise
        // of it and the second half a step past it, so the flat between them faces along the line.
        // With four corners they stand at 45 and 135 degrees.
        EXPECT_NEAR(turnBetween(std::numbers::pi / 2.0, cornerAngle(corners[0], base.point)), -step / 2.0, 1e-9);
        for (size_t k = 0; k < corners.size(); ++k) {
            // The flats touch the circle, not the corners, so a corner lies at the radius divided
            // by the cosine of half a step. For radius 2 that is about 2.83 with four corners and
            // 2.04 with sixteen.
            EXPECT_NEAR(corners[k].distanceTo(base.point), 2.0 / std::cos(step / 2.0 * std::numbers::pi / 180.0),
                        1e-9);
            // The index wraps round, so the step from the last corner back to the first is
            // measured too and the ring is known to close evenly.
            const Location2& next = corners[(k + 1) % corners.size()];
            EXPECT_NEAR(turnBetween(cornerAngle(corners[k], base.point), cornerAngle(next, base.point)), step, 1e-9);
        }
    }
    EXPECT_TRUE(roundPostCorners(base, 0.0, 8).empty());

    plan3D model(nullptr, nullptr);
    BuilderOwner owner;
    buildRoundPost(&model, nullptr, &owner, 47, 9, base, 0.0, 36.0, 32.0, 24, kPostBottomCap, nullptr, 0.0, 0.0);
    const std::vector<Face*> faces = builtFacesOf(model);
    ASSERT_EQ(faces.size(), 17u) << "sixteen sides and the bottom cap";
    for (const Face* face : faces) {
        EXPECT_EQ(face->mKind, 47);
        EXPECT_EQ(face->mObjectNumber, 9);
        EXPECT_EQ(face->getOwner(), &owner);
    }
    // A side reaches up to 36 while the level cap has its highest point at 0. The two checks
    // together also fix the order: sides first, the cap last.
    EXPECT_NEAR(faces[0]->getBounds().maxZ, 36.0, 1e-12);
    EXPECT_NEAR(faces[16]->getBounds().maxZ, 0.0, 1e-12) << "the cap lies at the bottom";

    plan3D none(nullptr, nullptr);
    buildRoundPost(&none, nullptr, &owner, 47, 9, base, 0.0, 36.0, 0.0, 8, 0, nullptr, 0.0, 0.0);
    // The raw list is checked and not builtFacesOf, so not even an empty slot may have been added.
    EXPECT_TRUE(none.getFaces().empty()) << "a radius of 0 builds nothing";
}

TEST(FaceBuilders, HalfRoundPostsRunFromTheRightHandNormalRoundToItsOpposite)
{
    UnitSystemGuard imperial(false);
    // Base line along +x: its right-hand normal points to -y.
    const PostBaseLine base{{0.0, 0.0}, {1.0, 0.0}};
    const double r = 1.0; // 16 fine units
    // Four and five sides share this distance, because both have inner corners 45 degrees apart: 1
    // / cos(22.5 degrees), about 1.082.
    const double far = r / std::cos(std::numbers::pi / 8.0);
    const double theta0 = -90.0;

    // With an even number of sides the half turn is divided into equal steps. Four sides give five
    // corners at 0, 45, 90, 135 and 180 degrees from the normal, all outside the circle.
    const std::vector<Location2> even = halfRoundPostCorners(base, 16.0, 4);
    ASSERT_EQ(even.size(), 5u);
    for (size_t j = 0; j < even.size(); ++j) {
        EXPECT_NEAR(even[j].distanceTo(base.point), far, 1e-12) << j;
        EXPECT_NEAR(turnBetween(theta0 * std::numbers::pi / 180.0, cornerAngle(even[j], base.point)), 45.0 * double(j),
                    1e-9)
            << j;
    }

    // With an odd number the two ends lie on the circle itself and the first and last flats are
    // half as wide as the others: five sides turn by 22.5, 45, 45, 45 and 22.5 degrees, 180
    // together.
    const std::vector<Location2> odd = halfRoundPostCorners(base, 16.0, 5);
    ASSERT_EQ(odd.size(), 6u);
    EXPECT_NEAR(odd.front().distanceTo(base.point), r, 1e-12);
    EXPECT_NEAR(odd.back().distanceTo(base.point), r, 1e-12);
    EXPECT_NEAR(odd.front().y, -1.0, 1e-12);
    EXPECT_NEAR(odd.back().y, 1.0, 1e-12);
    // Degrees from the right-hand normal for the four corners between the ends. They are compared
    // with odd[j + 1] because odd[0] is the end on the circle.
    const double expected[4] = {22.5, 67.5, 112.5, 157.5};
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(odd[j + 1].distanceTo(base.point), far, 1e-12) << j;
        EXPECT_NEAR(turnBetween(theta0 * std::numbers::pi / 180.0, cornerAngle(odd[j + 1], base.point)), expected[j],
                    1e-9)
            << j;
    }
    // No sides or no radius gives an empty list, not a degenerate outline.
    EXPECT_TRUE(halfRoundPostCorners(base, 16.0, 0).empty());
    EXPECT_TRUE(halfRoundPostCorners(base, 0.0, 4).empty());

    plan3D model(nullptr, nullptr);
    buildHalfRoundPost(&model, nullptr, 0.0, 30.0, 16.0, 4, true, 47, 3, nullptr, base);
    EXPECT_EQ(builtFacesOf(model).size(), 6u) << "five flats (the back one closes it) and the bottom cap";
}

TEST(FaceBuilders, StripsFollowTheirPointsAndSlopedBaseLines)
{
    plan3D model(nullptr, nullptr);
    const Location2 points[3] = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}};
    // One part number per point. A quad takes the number of the point it starts from, so the two
    // quads of this open strip get 4 and 5, and 6 is not used.
    const int16_t parts[3] = {4, 5, 6};
    buildFaceStrip(model, points, 3, 0.0, 8.0, false, kStripTextureTurned, 2, 51, parts, false, nullptr, nullptr);
    std::vector<Face*> faces = builtFacesOf(model);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->mPartIndex, 4);
    EXPECT_EQ(faces[1]->mPartIndex, 5);
    EXPECT_EQ(faces[0]->getFlag(Face::kTextureTurned), 1);
    EXPECT_EQ(faces[0]->mSurfaceIndex, 255);
    // Previous top, previous bottom, current bottom, current top.
    EXPECT_EQ(faces[0]->getVertices()[0].z, 8.0);
    EXPECT_EQ(faces[0]->getVertices()[1].z, 0.0);
    EXPECT_EQ(faces[0]->getVertices()[2].x, 10.0);
    for (int e = 0; e < 4; ++e) {
        EXPECT_TRUE(faces[0]->isEdgeDrawn(e));
    }

    plan3D closed(nullptr, nullptr);
    // A base line through the origin along +x that rises by 0.5 for each unit of distance.
    const SlopedBaseLine slope{{0.0, 0.0}, {1.0, 0.0}, 0.5};
    buildFaceStrip(closed, points, 3, 1.0, 8.0, true, kStripBottomCap | kStripTopCap, 2, 51, nullptr, false, &slope,
                   nullptr);
    faces = builtFacesOf(closed);
    // The closed strip adds a quad from the last point back to the first, which makes three. The
    // caps follow the quads, at indexes 3 and 4.
    ASSERT_EQ(faces.size(), 5u) << "three quads and two caps";
    // Vertex 2 is the bottom corner at the point (10, 0), ten units along the line: 1 + 0.5 * 10 =
    // 6.
    EXPECT_DOUBLE_EQ(faces[0]->getVertices()[2].z, 6.0) << "the bottom rises by half the distance along the line";
    EXPECT_DOUBLE_EQ(faces[0]->getVertices()[3].z, 8.0) << "the top stays level without the option";
    EXPECT_LT(faces[3]->getNormal().dz * faces[4]->getNormal().dz, 0.0) << "the caps are wound opposite ways";
}

TEST(FaceBuilders, AFireplaceWallLeavesAHoleInTheEdgeOfItsOpening)
{
    const Location2 outline[4] = {{0, 0}, {0, 30}, {60, 30}, {60, 0}};
    // The hole's height range, the number of faces expected and the bands of wall left in the
    // opening's edge, each as its lowest and highest z.
    struct Case {
        double holeBottom;
        double holeTop;
        int32_t faces;
        std::vector<std::pair<double, double>> opening;
    };
    // The wall runs from 0 to 96 and its three other edges give one face each. A hole from 10 to
    // 40 leaves a band below and one above, five faces in all. A hole that reaches or passes the
    // floor or the top leaves no band there, and one that spans the whole height leaves only the
    // three.
    for (const Case& c : {Case{10.0, 40.0, 5, {{0.0, 10.0}, {40.0, 96.0}}}, Case{0.0, 40.0, 4, {{40.0, 96.0}}},
                          Case{-5.0, 96.0, 3, {}}, Case{20.0, 120.0, 4, {{0.0, 20.0}}}}) {
        plan3D model(nullptr, nullptr);
        EXPECT_EQ(buildOpeningWallFaces(model, outline, 4, 0.0, 96.0, 1, c.holeBottom, c.holeTop, 4, 70, 1, nullptr),
                  c.faces);
        std::vector<std::pair<double, double>> opening;
        for (const Face* face : builtFacesOf(model)) {
            EXPECT_EQ(face->getFlag(Face::kTwoSided), 0);
            EXPECT_EQ(face->getFlag(Face::kPickBothSides), 0);
            // The opening is in edge 1, from (0, 30) to (60, 30). Only a face that lies wholly in
            // y = 30 belongs to it; the two edges beside it touch that line with one end.
            if (face->getBounds().minY == 30.0 && face->getBounds().maxY == 30.0) {
                opening.emplace_back(face->getBounds().minZ, face->getBounds().maxZ);
            } else {
                EXPECT_EQ(face->getBounds().maxZ - face->getBounds().minZ, 96.0) << "the other edges are whole";
            }
        }
        // The comparison depends on the order, so the band below the hole has to be built before
        // the one above it.
        EXPECT_EQ(opening, c.opening) << c.holeBottom << " to " << c.holeTop;
    }
}

TEST(FaceBuilders, PrismsBuildSidesAndBothCapsButNothingForATinyExtrusion)
{
    plan3D model(nullptr, nullptr);
    const Location3 square[4] = {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}};
    const Location3 none;
    // An extrusion of 0.005 is too short to count: the builder answers 0 and files no face at all.
    EXPECT_EQ(buildPrismFaces(model, square, 4, Vector3(Location3(), Location3(0, 0, 0.005)), none, none, 1, 30,
                              nullptr, nullptr, 0, false),
              0);
    EXPECT_TRUE(model.getFaces().empty());

    EXPECT_EQ(buildPrismFaces(model, square, 4, Vector3(Location3(), Location3(0, 0, 10)), none, none, 1, 30, nullptr,
                              nullptr, kPrismTextureTurned, false),
              6);
    const std::vector<Face*> faces = builtFacesOf(model);
    ASSERT_EQ(faces.size(), 6u);
    // The part numbers in the order the faces are built: the four sides first, which do not start
    // from 0, then 8 for the given polygon and 9 for the moved one.
    const int32_t parts[6] = {1, 2, 0, 3, 8, 9};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(faces[i]->mPartIndex, parts[i]) << i;
        EXPECT_EQ(faces[i]->getFlag(Face::kTwoSided), 0);
        EXPECT_EQ(faces[i]->getFlag(Face::kTextureTurned), 1);
    }
    EXPECT_EQ(faces[5]->getBounds().minZ, 10.0);
    // Both caps come from the same outline, so one has to be wound the other way for the two to
    // face apart.
    EXPECT_LT(faces[4]->getNormal().dz * faces[5]->getNormal().dz, 0.0) << "the moved polygon is reversed";

    plan3D grouped(nullptr, nullptr);
    // The same prism with the last argument true: the turned-texture option is passed as before,
    // yet the faces do not carry it.
    buildPrismFaces(grouped, square, 4, Vector3(Location3(), Location3(0, 0, 10)), none, none, 1, 30, nullptr, nullptr,
                    kPrismTextureTurned, true);
    EXPECT_EQ(builtFacesOf(grouped)[0]->getFlag(Face::kTextureTurned), 0) << "the group step leaves the byte";
}

// A new face is filed in the model with its owner, object number, kind and
// part, every edge drawn; while the model collects a build, it also joins
// the build list. No vertices, no face.
TEST(FaceBuilders, ANewFaceIsFiledWithItsOwnerKindAndPartAndJoinsTheBuildUnderWay)
{
    BuilderOwner owner;
    plan3D model(nullptr, nullptr);
    // This face takes slot 0 before the collecting starts. The new face must then get index 1 in
    // the model but be the only entry in the build list.
    addBuilderQuad(model, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    Face* face = nullptr;
    {
        // The scope ends with this block, so the build list is read inside it.
        ScopedPlan3DFaceList scope(model);
        face = newFace(model, &owner, 9, 5, 47, 3);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(model.getBuildList().size(), 1u);
        EXPECT_EQ(model.getBuildList()[0], face);
    }
    ASSERT_EQ(model.getFaces().size(), 2u);
    EXPECT_EQ(model.getFaces()[1].get(), face);
    EXPECT_EQ(face->mListIndex, 1);
    EXPECT_EQ(face->getVertexCount(), 5);
    EXPECT_EQ(face->getOwner(), &owner);
    EXPECT_EQ(face->mObjectNumber, 9);
    EXPECT_EQ(face->mKind, 47);
    EXPECT_EQ(face->mPartIndex, 3);
    for (int32_t e = 0; e < 5; ++e) {
        EXPECT_TRUE(face->isEdgeDrawn(e)) << e;
    }
    // A vertex count of 0 gives null, and the model's list must not grow by an empty slot either.
    EXPECT_EQ(newFace(model, &owner, 9, 0, 47, 3), nullptr);
    EXPECT_EQ(model.getFaces().size(), 2u);
}

TEST(FaceBuilders, ASymbolCutByAPlaneKeepsWhatLiesAheadOfTheCut)
{
    // Three upright squares at x 0-4, 6-10 and 12-16, the second and third
    // linked to each other.
    auto build = [](plan3D& model) {
        addBuilderQuad(model, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
        Face* b = addBuilderQuad(model, {{6, 0, 0}, {6, 0, 4}, {10, 0, 4}, {10, 0, 0}});
        Face* c = addBuilderQuad(model, {{12, 0, 0}, {12, 0, 4}, {16, 0, 4}, {16, 0, 0}});
        // Edge 2 runs from vertex 2 to vertex 3, here the side at x = 10. The link holds the other
        // face's slot in the model, not its address.
        b->setNeighbour(2, c->mListIndex);
        b->setEdgeDrawn(2, false);
    };
    {
        plan3D model(nullptr, nullptr);
        // The plane x = -1 has its normal along +x, so all three squares lie on the side that is
        // kept.
        buildClippedSymbolFaces(model, build, {-1, 0, 0}, Vector3(Location3(), Location3(1, 0, 0)));
        ASSERT_EQ(builtFacesOf(model).size(), 3u);
        EXPECT_EQ(model.getFaces()[0]->getBounds().minX, 0.0) << "a plane that misses keeps every face";
        EXPECT_EQ(model.getFaces()[2]->getBounds().maxX, 16.0);
    }
    {
        plan3D model(nullptr, nullptr);
        // Keeps what lies towards -x of x = 8.
        buildClippedSymbolFaces(model, build, {8, 0, 0}, Vector3(Location3(), Location3(-1, 0, 0)));
        // The slots are read directly here, not through builtFacesOf, because it matters which
        // slot is empty and which is filled again.
        std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
        ASSERT_EQ(faces.size(), 3u);
        ASSERT_NE(faces[0], nullptr);
        EXPECT_EQ(faces[0]->getBounds().maxX, 4.0) << "a face ahead of the cut stays whole";
        ASSERT_NE(faces[1], nullptr);
        EXPECT_DOUBLE_EQ(faces[1]->getBounds().maxX, 8.0) << "the cut face keeps its near half";
        EXPECT_DOUBLE_EQ(faces[1]->getBounds().minX, 6.0);
        // Neighbour links are slot numbers, so a piece that took another slot would leave links to
        // the old face pointing at the wrong one.
        EXPECT_EQ(faces[1]->mListIndex, 1) << "in the old face's slot";
        // The last edge runs from the last vertex back to the first; on a cut piece that is the
        // new side along the plane.
        EXPECT_TRUE(faces[1]->isEdgeDrawn(faces[1]->getVertexCount() - 1)) << "the cut is drawn";
        // The slot is emptied and not erased, so the count stays at 3 and the other faces keep
        // their numbers.
        EXPECT_EQ(faces[2], nullptr) << "a face behind the cut goes";
        EXPECT_EQ(faces[1]->mKind, 20);
        EXPECT_EQ(faces[1]->mObjectNumber, 7);
    }
}

TEST(FaceBuilders, AFaceWhollyCutAwayUnlinksItsNeighbours)
{
    plan3D model(nullptr, nullptr);
    // Filled in by the build callback, so that the face can be compared with what the slot holds
    // after the cut.
    Face* kept = nullptr;
    buildClippedSymbolFaces(
        model,
        [&](plan3D& m) {
            kept = addBuilderQuad(m, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
            Face* gone = addBuilderQuad(m, {{6, 0, 0}, {6, 0, 4}, {10, 0, 4}, {10, 0, 0}});
            kept->setNeighbour(2, gone->mListIndex);
            kept->setEdgeDrawn(2, false);
        },
        {5, 0, 0}, Vector3(Location3(), Location3(-1, 0, 0)));
    ASSERT_EQ(model.getFaces()[1], nullptr);
    // The same pointer shows that a face wholly ahead of the plane is left in place, not copied.
    ASSERT_EQ(model.getFaces()[0].get(), kept);
    // The link named slot 1, which is now empty, so it goes back to -1, no neighbour. The edge had
    // been hidden because a face joined there; now it bounds the shape and must be drawn again.
    EXPECT_EQ(kept->getNeighbour(2), -1);
    EXPECT_TRUE(kept->isEdgeDrawn(2));
}

// --- Splitting, clipping, decomposing ------------------------------------------------------

namespace {

// A square in the plane z = 0 from (x0, 0) to (x1, 1).
std::unique_ptr<Face> cutSquare(double x0, double x1)
{
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {{x0, 0, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, 0, 0}};
    for (int e = 0; e < 4; ++e) {
        face->setEdgeDrawn(e, true);
    }
    // The vertices were written directly, so the bounds have to be worked out again before
    // anything reads them.
    face->updateBounds();
    // The values differ from one another, so a piece that takes over the wrong field shows up in
    // the splitting test.
    face->mKind = 33;
    face->mObjectNumber = 12;
    face->mMaterialPart = 4;
    face->mFloor = 2;
    return face;
}

// A one-vertex face standing for the plane x = at with the normal given.
std::unique_ptr<Face> cutPlaneFace(double at, double nx)
{
    // The cut uses the face as a plane, for which one point and a normal are enough; it has no
    // outline of its own.
    auto face = std::make_unique<Face>(1);
    face->getVertices()[0] = {at, 0, 0};
    Vector3 n(Location3(), Location3(nx, 0, 0));
    n.ensureNormalized();
    face->setNormal(n);
    return face;
}

double pieceMaxX(const Face& face)
{
    return face.getBounds().maxX;
}

} // namespace

TEST(FaceCuts, SplittingGivesThePiecesOnEitherSideOrNullWithTheSideFlag)
{
    const std::unique_ptr<Face> square = cutSquare(0, 4);
    const std::unique_ptr<Face> plane = cutPlaneFace(1, 1);
    // A marker that is not a real face. It shows whether splitByFace writes the pointer: it must
    // set it to a piece or to null on every call, and the marker itself must never be followed or
    // deleted.
    Face* second = reinterpret_cast<Face*>(1);
    int32_t side = -1;
    // Both pieces belong to the caller, so each goes straight into a unique_ptr.
    std::unique_ptr<Face> first(square->splitByFace(*plane, &second, &side, 0));
    std::unique_ptr<Face> other(second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    // The cut at x = 1 leaves one unit of the square against the normal and three units along it,
    // so the side is 1.
    EXPECT_EQ(side, 1) << "most of the square lies where the normal points";
    EXPECT_DOUBLE_EQ(pieceMaxX(*first), 1.0) << "the first piece lies against the normal";
    EXPECT_DOUBLE_EQ(other->getBounds().minX, 1.0);
    EXPECT_DOUBLE_EQ(pieceMaxX(*other), 4.0);
    for (const Face* piece : {first.get(), other.get()}) {
        EXPECT_EQ(piece->mKind, 33);
        EXPECT_EQ(piece->mObjectNumber, 12);
        EXPECT_EQ(piece->mMaterialPart, 4);
        EXPECT_EQ(piece->mFloor, 2);
    }
    EXPECT_EQ(pieceMaxX(*square), 4.0) << "the face itself is not changed";

    second = reinterpret_cast<Face*>(1);
    // With bit 0 set the caller gets just the piece against the normal and has no second one to
    // delete.
    std::unique_ptr<Face> only(square->splitByFace(*plane, &second, &side, 0x1));
    EXPECT_NE(only, nullptr);
    EXPECT_EQ(second, nullptr) << "bit 0 makes no second piece";

    // Touching along its edge x = 4 and at a corner: no cut, but a side.
    for (const auto& touch : {cutPlaneFace(4, 1), cutPlaneFace(4, -1), cutPlaneFace(-2, 1)}) {
        second = reinterpret_cast<Face*>(1);
        EXPECT_EQ(square->splitByFace(*touch, &second, &side, 0), nullptr);
        EXPECT_EQ(second, nullptr);
        // The factor is 1 for a plane left of the square and -1 for one to its right, so the
        // product is positive when the normal points at the square. The three planes give 0, 1 and
        // 1; the one at x = -2 lies clear of the square.
        EXPECT_EQ(side, touch->getNormal().dx * (touch->getVertices()[0].x < 1 ? 1 : -1) > 0 ? 1 : 0);
    }
}

TEST(FaceCuts, ClippingKeepsTheSideTheNormalPointsTo)
{
    // One clip of the square from x = 0 to 4. The bounds given are those after the call; where
    // nothing is kept they are still 0 to 4, as the face is then left unchanged.
    struct Case {
        const char* what;
        Location3 normal;
        Location3 point;
        bool kept;
        double minX;
        double maxX;
    };
    const Case cases[] = {
        {"cut, the right part kept", {1, 0, 0}, {1, 0, 0}, true, 1.0, 4.0},
        {"cut, the left part kept", {-2, 0, 0}, {3, 0, 0}, true, 0.0, 3.0},
        {"wholly on the kept side", {1, 0, 0}, {-5, 0, 0}, true, 0.0, 4.0},
        {"wholly on the other side", {1, 0, 0}, {9, 0, 0}, false, 0.0, 4.0},
        {"no normal", {0, 0, 0}, {1, 0, 0}, false, 0.0, 4.0},
        {"an oblique plane", {1, 1, 0}, {2, 0, 0}, true, 1.0, 4.0},
    };
    // The normals need not have unit length, as the one with -2 shows. The oblique plane keeps x +
    // y >= 2, which reaches x = 1 at the top edge y = 1, hence the lowest x of 1. A zero normal
    // defines no side and answers false.
    for (const Case& c : cases) {
        // Clipping changes the face itself, so each case starts from a fresh square.
        const std::unique_ptr<Face> square = cutSquare(0, 4);
        EXPECT_EQ(square->clipByPlane({c.normal, c.point}), c.kept) << c.what;
        EXPECT_DOUBLE_EQ(square->getBounds().minX, c.minX) << c.what;
        EXPECT_DOUBLE_EQ(square->getBounds().maxX, c.maxX) << c.what;
    }
    const std::unique_ptr<Face> square = cutSquare(0, 4);
    // The planes work together: x >= 1 and x <= 2 leave the strip between them.
    EXPECT_TRUE(square->clipByPlanes({{{1, 0, 0}, {1, 0, 0}}, {{-1, 0, 0}, {2, 0, 0}}}));
    EXPECT_DOUBLE_EQ(square->getBounds().minX, 1.0);
    EXPECT_DOUBLE_EQ(square->getBounds().maxX, 2.0);
    // The square now runs from 1 to 2, so nothing of it lies beyond x = 5 and the call answers
    // false.
    EXPECT_FALSE(square->clipByPlanes({{{1, 0, 0}, {5, 0, 0}}, {{-1, 0, 0}, {2, 0, 0}}}));
}

TEST(FaceCuts, ABowTieBecomesTwoTrianglesAndASimpleFaceStays)
{
    plan3D model(nullptr, nullptr);
    BuilderOwner owner;
    // Upright, in the plane y = 3.
    std::vector<Location3> bowTie = {{0, 3, 0}, {0, 3, 10}, {10, 3, 0}, {10, 3, 10}};
    // Seen in x and z, edge 1 runs from (0, 10) to (10, 0) and edge 3 from (10, 10) to (0, 0).
    // They cross at (5, 5), where the face has to be divided.
    Face* face = model.addPolygonFace(bowTie.data(), nullptr, 4, false, 5, 61, 2, &owner, false);
    face->setEdgeDrawn(1, false);
    // The scope starts after the bow tie is filed, so the build list holds just the two pieces.
    ScopedPlan3DFaceList scope(model);
    ASSERT_TRUE(decomposeSelfIntersectingFace(model, face));
    EXPECT_EQ(model.getFaces()[0], nullptr) << "the bow tie is gone";
    std::vector<Face*> pieces = builtFacesOf(model);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(model.getBuildList().size(), 2u);
    int hidden = 0;
    // This adds up the pieces' widths in x, not their areas: 5 for each triangle, 10 together.
    double area = 0.0;
    for (const Face* piece : pieces) {
        EXPECT_EQ(piece->getVertexCount(), 3);
        EXPECT_EQ(piece->mKind, 61);
        EXPECT_EQ(piece->mObjectNumber, 5);
        EXPECT_EQ(piece->mPartIndex, 2);
        EXPECT_EQ(piece->getOwner(), &owner);
        for (const Location3& v : piece->getVertices()) {
            EXPECT_DOUBLE_EQ(v.y, 3.0);
        }
        for (int e = 0; e < 3; ++e) {
            hidden += piece->isEdgeHidden(e) ? 1 : 0;
        }
        area += piece->getBounds().maxX - piece->getBounds().minX;
    }
    // Edge 1 is divided at the crossing, so each triangle has one half of it and both halves must
    // stay hidden.
    EXPECT_EQ(hidden, 2) << "the hidden diagonal is hidden in both halves";
    EXPECT_DOUBLE_EQ(area, 10.0) << "two halves, each half as wide as the tie";
    // Followed round the bow tie's own outline the two halves turn opposite ways, so one has to be
    // reversed for both normals to point to the same side.
    EXPECT_GT(pieces[0]->getNormal().dy * pieces[1]->getNormal().dy, 0.0) << "both keep one orientation";

    std::vector<Location3> simple = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    Face* plain = model.addPolygonFace(simple.data(), nullptr, 4, false, 5, 61, 2, &owner, false);
    EXPECT_FALSE(decomposeSelfIntersectingFace(model, plain));
    EXPECT_EQ(model.getFaces().back().get(), plain);
}

// --- The voxel hull ---------------------------------------------------------------------

namespace {

// The six sides of a box from the origin to the size, as quads, or split
// into triangles.
std::vector<std::unique_ptr<Face>> voxelBoxFaces(double size, bool triangles, double at = 0.0)
{
    const double a = at;
    const double b = at + size;
    // The sides in the order low z, high z, low y, high y, low x, high x, each wound so that its
    // normal points the same way relative to the box.
    const std::vector<std::vector<Location3>> quads = {
        {{a, a, a}, {a, b, a}, {b, b, a}, {b, a, a}}, {{a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}},
        {{a, a, a}, {b, a, a}, {b, a, b}, {a, a, b}}, {{a, b, a}, {a, b, b}, {b, b, b}, {b, b, a}},
        {{a, a, a}, {a, a, b}, {a, b, b}, {a, b, a}}, {{b, a, a}, {b, b, a}, {b, b, b}, {b, a, b}}};
    std::vector<std::unique_ptr<Face>> faces;
    for (const std::vector<Location3>& q : quads) {
        if (triangles) {
            // Both triangles start at corner 0 and share the diagonal to corner 2, which makes
            // twelve faces out of six.
            for (const std::vector<Location3>& t : {std::vector<Location3>{q[0], q[1], q[2]},
                                                    std::vector<Location3>{q[0], q[2], q[3]}}) {
                auto face = std::make_unique<Face>(3);
                face->getVertices() = t;
                faces.push_back(std::move(face));
            }
        } else {
            auto face = std::make_unique<Face>(4);
            face->getVertices() = q;
            faces.push_back(std::move(face));
        }
    }
    for (const std::unique_ptr<Face>& face : faces) {
        // Both hidden marks are set beforehand, so a test can tell whether decimate() left them
        // (hull accepted) or cleared them (hull refused).
        face->setFlag(Face::kHiddenUnfiltered, 1);
        face->setFlag(Face::kHiddenFiltered, 1);
        // The rectangles of an accepted hull are expected to carry this number as their value.
        face->mMaterialPart = 3;
    }
    return faces;
}

// The decimator gets plain pointers and the vector keeps the faces, so the vector has to outlive
// the decimator's work.
void feedDecimator(Decimator& decimator, const std::vector<std::unique_ptr<Face>>& faces)
{
    for (const std::unique_ptr<Face>& face : faces) {
        decimator.original_surfaces.push_back(face.get());
    }
}

} // namespace

TEST(MeshDecimation, ACubeOfTwelveTrianglesIsAcceptedOnlyAtTheCoarsestGrid)
{
    const auto faces = voxelBoxFaces(10.0, true);
    Decimator decimator;
    feedDecimator(decimator, faces);
    // A box hull has six rectangles. At 16 and 8 they would need five faces each, 30 in all, and
    // there are only twelve. The last grid, 4, asks for two each, which is exactly twelve. The
    // answer is also twelve, two triangles per rectangle.
    EXPECT_EQ(decimator.decimate(16, 4, false), 12);
    EXPECT_EQ(decimator.getGridSize(), (std::array<int32_t, 3>{4, 4, 4}));
    ASSERT_EQ(decimator.getRectangles().size(), 6u) << "one rectangle per side";
    // Codes 0 and 1 are the +x and -x sides, 2 and 3 are +y and -y, 9 and 8 are +z and -z. The
    // first voxel shows the three low sides. The high ones follow as z runs fastest and x slowest:
    // voxel (0, 0, 3) shows +z, (0, 3, 0) shows +y and (3, 0, 0) shows +x.
    std::vector<int16_t> codes;
    for (const auto& rectangle : decimator.getRectangles()) {
        codes.push_back(rectangle->direction);
        EXPECT_EQ(rectangle->value, 3);
        EXPECT_EQ(rectangle->count, 4);
    }
    // In voxel order: the low sides come with the first voxel.
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 3, 8, 9, 2, 0}));
    // The -x side lies on the grid's low x plane and spans the whole box.
    const auto& minusX = decimator.getRectangles()[0];
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(minusX->points[size_t(k)].x, decimator.getMinimum().x);
    }
    // Points 0 and 2 are opposite corners of the rectangle, so these two are enough to show that
    // it spans the box.
    EXPECT_DOUBLE_EQ(minusX->points[0].y, decimator.getMinimum().y);
    EXPECT_DOUBLE_EQ(minusX->points[2].y, decimator.getMaximum().y);
    EXPECT_DOUBLE_EQ(minusX->points[2].z, decimator.getMaximum().z);
    for (const auto& face : faces) {
        EXPECT_EQ(face->getFlag(Face::kHiddenFiltered), 1) << "an accepted hull leaves the faces' bytes";
    }

    Decimator reversed;
    feedDecimator(reversed, faces);
    // With the last argument true the same six sides are expected in exactly the opposite order.
    reversed.decimate(16, 4, true);
    std::vector<int16_t> reversedCodes;
    for (const auto& rectangle : reversed.getRectangles()) {
        reversedCodes.push_back(rectangle->direction);
    }
    EXPECT_EQ(reversedCodes, (std::vector<int16_t>{0, 2, 9, 8, 3, 1}));
}

TEST(MeshDecimation, ACubeOfSixQuadsIsNeverAcceptedAndItsFacesAreShownAgain)
{
    const auto faces = voxelBoxFaces(10.0, false);
    Decimator decimator;
    feedDecimator(decimator, faces);
    // Even the last grid needs two faces for each of the six rectangles, twelve in all, and there
    // are six. The answer is then the number of faces given, with no rectangles, and the hidden
    // marks are cleared so that the faces themselves are seen again.
    EXPECT_EQ(decimator.decimate(16, 4, false), 6);
    EXPECT_TRUE(decimator.getRectangles().empty());
    for (const auto& face : faces) {
        EXPECT_EQ(face->getFlag(Face::kHiddenUnfiltered), 0);
        EXPECT_EQ(face->getFlag(Face::kHiddenFiltered), 0);
    }
    Decimator empty;
    // With no faces there is nothing to build a grid from, and the answer is 0.
    EXPECT_EQ(empty.decimate(16, 4, false), 0);
}

TEST(MeshDecimation, AHollowShellGivesASolidHullAndAFlatMeshAFlatGrid)
{
    const auto faces = voxelBoxFaces(10.0, true);
    Decimator decimator;
    feedDecimator(decimator, faces);
    // Only resolution 8: twelve faces against six rectangles pass there.
    ASSERT_EQ(decimator.decimate(8, 8, false), 12);
    // The first and last resolution are both 8, so this is already the last grid, where two faces
    // per rectangle are enough.
    const auto n = decimator.getGridSize();
    ASSERT_EQ(n, (std::array<int32_t, 3>{8, 8, 8}));
    int solid = 0;
    for (int32_t x = 0; x < n[0]; ++x) {
        for (int32_t y = 0; y < n[1]; ++y) {
            for (int32_t z = 0; z < n[2]; ++z) {
                // A cell can hold other marks as well, so the solid bit is masked out and not
                // compared with the whole value.
                solid += (decimator.getCell(x, y, z) & Decimator::kSolid) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(decimator.getCell(4, 4, 4) & Decimator::kSolid, Decimator::kSolid) << "the inside is filled";
    EXPECT_EQ(solid, 8 * 8 * 8) << "the shell fills its whole grid";
    // Since the inside is filled, no rectangle faces inwards; a hollow hull would have a second
    // set.
    EXPECT_EQ(decimator.getRectangles().size(), 6u) << "only the outer sides";

    // A flat plate: 20 by 20 triangles pairs in z = 0.
    std::vector<std::unique_ptr<Face>> plate;
    // 20 by 20 cells of two triangles make 800 faces. Six rectangles need 30 of them, so the slab
    // is taken at the first grid, 16.
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            for (int t = 0; t < 2; ++t) {
                auto face = std::make_unique<Face>(3);
                const double x = i;
                const double y = j;
                face->getVertices() = t == 0 ? std::vector<Location3>{{x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}}
                                             : std::vector<Location3>{{x, y, 0}, {x + 1, y + 1, 0}, {x + 1, y, 0}};
                plate.push_back(std::move(face));
            }
        }
    }
    Decimator flat;
    feedDecimator(flat, plate);
    EXPECT_EQ(flat.decimate(16, 4, false), 12) << "a slab of one rectangle per side";
    const auto size = flat.getGridSize();
    EXPECT_EQ(size[0], 16);
    // The grid is sized for each axis by itself, so the direction in which the plate has no height
    // gets far fewer cells.
    EXPECT_EQ(size[1], 16);
    EXPECT_LE(size[2], 2) << "a few cells high";
}

// A sphere's hull at the finest grid (16) is blocky and closed; it is taken
// when the mesh has at least five faces for each of its rectangles (a sphere
// of 2,000 triangles, at most 400 rectangles), else the grid is halved. The
// answer is two triangles per rectangle, and the hull holds the sphere.
TEST(MeshDecimation, ASpheresBlockyHullIsTakenAtTheFinestGridWhenFiveFacesStandForEachRectangle)
{
    const double radius = 10.0;
    struct Case {
        int slices;
        size_t faces;
        int32_t grid;
    };
    // 2,000 triangles against more than 400 rectangles at 16: halved to 8.
    // 3,000 against a hull of about the same size: taken at 16.
    for (const Case c : {Case{40, 2000, 8}, Case{60, 3000, 16}}) {
        SCOPED_TRACE(c.faces);
        // The rows at the two poles give one triangle per slice and the 24 between them two, so 50
        // per slice: 2,000 for 40 slices and 3,000 for 60.
        const int stacks = 26;
        auto at = [&](int stack, int slice) {
            const double polar = std::numbers::pi * stack / stacks;
            const double around = 2.0 * std::numbers::pi * slice / c.slices;
            return Location3(radius * std::sin(polar) * std::cos(around),
                             radius * std::sin(polar) * std::sin(around), radius * std::cos(polar));
        };
        std::vector<std::unique_ptr<Face>> sphere;
        auto triangle = [&](const Location3& a, const Location3& b, const Location3& d) {
            auto face = std::make_unique<Face>(3);
            face->getVertices() = {a, b, d};
            face->mMaterialPart = 5;
            sphere.push_back(std::move(face));
        };
        for (int i = 0; i < stacks; ++i) {
            for (int j = 0; j < c.slices; ++j) {
                // At the pole both upper corners are the same point, so this triangle would have
                // no area; the other one is left out in the last row for the same reason.
                if (i > 0) {
                    triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                }
                if (i + 1 < stacks) {
                    triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
                }
            }
        }
        ASSERT_EQ(sphere.size(), c.faces);
        // The hull at 16 alone (the last grid tried is taken at two faces
        // per rectangle).
        Decimator finest;
        feedDecimator(finest, sphere);
        // With 16 as first and last resolution this hull is taken under the easier rule, so its
        // rectangles can be counted even when the run below refuses that grid.
        finest.decimate(16, 16, false);
        const size_t atSixteen = finest.getRectangles().size();
        EXPECT_GT(atSixteen, 400u);
        // This ties the expected grid to the rule itself: 2,000 faces allow 400 rectangles and
        // 3,000 allow 600, so the hull at 16 has to lie between the two.
        EXPECT_EQ(5 * atSixteen <= c.faces, c.grid == 16);

        Decimator decimator;
        feedDecimator(decimator, sphere);
        const int32_t result = decimator.decimate(16, 4, false);
        EXPECT_EQ(decimator.getGridSize(), (std::array<int32_t, 3>{c.grid, c.grid, c.grid}));
        const size_t count = decimator.getRectangles().size();
        ASSERT_GT(count, 6u) << "blocky, not a box";
        EXPECT_LE(5 * count, c.faces);
        EXPECT_EQ(result, int32_t(2 * count));
        // Closed: the sides facing each way add up to the area of those
        // facing the other way; the volume they enclose holds the sphere and
        // stays within a cell's diagonal of it.
        std::array<double, 10> area{};
        double volume = 0.0;
        for (const auto& rectangle : decimator.getRectangles()) {
            const Location3* p = rectangle->points.get();
            // A rectangle lies square to one axis, so one of the three extents is 0 and the other
            // two are its sides.
            const double dx = std::fabs(p[2].x - p[0].x);
            const double dy = std::fabs(p[2].y - p[0].y);
            const double dz = std::fabs(p[2].z - p[0].z);
            const int16_t code = rectangle->direction;
            // The code picks the array entry and the axis below, so an unknown one has to stop the
            // test here.
            ASSERT_TRUE(code == 0 || code == 1 || code == 2 || code == 3 || code == 8 || code == 9) << code;
            const double a = code <= 1 ? dy * dz : code <= 3 ? dx * dz : dx * dy;
            area[size_t(code)] += a;
            // +x (0), +y (2) and +z (9) sides add their plane times their area.
            const double plane = code <= 1 ? p[0].x : code <= 3 ? p[0].y : p[0].z;
            // Each pair of opposite sides adds the volume once, so the sum over three axes is
            // three times the volume. For a cube from 0 to 2, each high side adds 2 * 4 = 8 and
            // each low side 0, which gives 24 for a volume of 8.
            volume += (code == 0 || code == 2 || code == 9 ? 1.0 : -1.0) * plane * a;
            EXPECT_EQ(rectangle->value, 5);
        }
        // In a closed hull every line along an axis leaves as often as it enters, so the sides
        // facing one way cover as much as those facing the other.
        EXPECT_NEAR(area[0], area[1], 1e-9);
        EXPECT_NEAR(area[2], area[3], 1e-9);
        EXPECT_NEAR(area[8], area[9], 1e-9);
        // The edge of one cell, from the box's width made one hundredth larger. For a box 20 wide
        // it is about 2.5 at grid 8 and 1.26 at grid 16.
        const double cell = (decimator.getMaximum().x - decimator.getMinimum().x) * 1.01 / c.grid;
        auto ball = [](double r) { return 4.0 / 3.0 * std::numbers::pi * r * r * r; };
        // The sides' planes times their areas add up to three volumes.
        EXPECT_GT(volume / 3.0, ball(radius));
        // A voxel of the hull touches the ball or lies inside it, so no point of it is farther out
        // than one cell diagonal, the square root of 3 times the edge.
        EXPECT_LT(volume / 3.0, ball(radius + std::sqrt(3.0) * cell));
    }
}

TEST(MeshDecimation, TheFillsStayInsideTheGridAndFollowTheirRules)
{
    Decimator decimator;
    decimator.allocateGrids(3, 3, 3);
    // Reading outside the grid gives 0, an empty voxel, so neighbours can be looked up at the
    // boundary without a test.
    EXPECT_EQ(decimator.getCell(-1, 0, 0), 0);
    // The indexes run from 0 to 2, so this write falls outside the grid and must have no effect.
    decimator.setCell(3, 0, 0, 1);
    EXPECT_EQ(decimator.getCell(3, 0, 0), 0);
    // A voxel with five solid neighbours is filled, one with four is not.
    decimator.setCell(0, 1, 1, 1);
    decimator.setCell(2, 1, 1, 1);
    decimator.setCell(1, 0, 1, 1);
    decimator.setCell(1, 2, 1, 1);
    // The middle voxel has its two neighbours in x and its two in y, four in all, which is one too
    // few.
    decimator.fillHoles(1, 1, 1);
    EXPECT_EQ(decimator.getCell(1, 1, 1), 0);
    // The neighbour below is the fifth. The one above, (1, 1, 2), stays empty, so the sixth is not
    // needed.
    decimator.setCell(1, 1, 0, 1);
    decimator.fillHoles(1, 1, 1);
    EXPECT_EQ(decimator.getCell(1, 1, 1), 1);
    // The outside fill reaches every empty voxel that touches the boundary.
    decimator.floodFill(0, 0, 0, Decimator::kOutside, 0);
    // The far corner is reached round the solid voxels, for example along z to (0, 0, 2), then
    // along y to (0, 2, 2) and along x to (2, 2, 2).
    EXPECT_EQ(decimator.getCell(2, 2, 2), Decimator::kOutside);
    EXPECT_EQ(decimator.getCell(1, 1, 1), 1) << "solid voxels stop it";
}

namespace {

// The edges of a face, drawn or not, as a string of 1s and 0s.
std::string edgePassDrawnEdges(const Face& face)
{
    // Character e stands for the edge from vertex e to the next, and the last one for the edge
    // back to vertex 0.
    std::string drawn;
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        drawn += face.isEdgeDrawn(e) ? '1' : '0';
    }
    return drawn;
}

// A triangle with none of its edges drawn, as a mesh makes it.
Face* addEdgePassTriangle(plan3D& model, const Location3& a, const Location3& b, const Location3& c, int32_t kind = 98)
{
    const Location3 corners[3] = {a, b, c};
    // One byte per edge, 0 for not drawn. The edges the pass draws are therefore its own doing and
    // not left over from the building.
    constexpr uint8_t kNone[3] = {0, 0, 0};
    return model.addPolygonFace(corners, kNone, 3, false, 7, kind, 0, nullptr, false);
}

} // namespace

// The edge pass draws where a set of new faces ends or folds: a square of
// two mesh triangles shows its four sides but not its diagonal; two quads
// bent by 10 degrees hide the edge between them, by 40 degrees draw it
// (framing faces fold at 28); a box shows all twelve edges on each side;
// two faces back to back hide their edges; faces made before the set are
// left as they are.
TEST(FaceBuilders, TheEdgePassDrawsTheEdgesWhereTheNewFacesEndOrFold)
{
    {
        plan3D model(nullptr, nullptr);
        addEdgePassTriangle(model, {0, 0, 0}, {0, 4, 0}, {4, 4, 0});
        addEdgePassTriangle(model, {4, 4, 0}, {4, 0, 0}, {0, 0, 0});
        // The second argument is the model slot where the set begins, and the answer counts the
        // edges drawn. In both triangles edge 2 is the shared diagonal, so each shows its first
        // two edges.
        EXPECT_EQ(markOutlineEdges(model, 0), 4);
        EXPECT_EQ(edgePassDrawnEdges(*model.getFaces()[0]), "110");
        EXPECT_EQ(edgePassDrawnEdges(*model.getFaces()[1]), "110");
        EXPECT_EQ(model.getFaces()[0]->getFlag(Face::kNeighboursValid), 0) << "one plane: no neighbours";
    }
    struct Bend {
        double degrees;
        bool drawn;
    };
    // The cases at 27 and 29 degrees lie on either side of the fold angle of 28 that holds for the
    // kind of face built here.
    for (const Bend bend : {Bend{10.0, false}, Bend{27.0, false}, Bend{29.0, true}, Bend{40.0, true}}) {
        SCOPED_TRACE(bend.degrees);
        plan3D model(nullptr, nullptr);
        // Two quads meeting along the y axis, the second turned up.
        const double angle = bend.degrees * std::numbers::pi / 180.0;
        // The end of the second quad, 4 units from the y axis and turned up by the angle, so the
        // bend lies in the shared edge and nowhere else.
        const Location3 far(4.0 * std::cos(angle), 0.0, 4.0 * std::sin(angle));
        addBuilderQuad(model, {{-4, 0, 0}, {-4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, 98);
        addBuilderQuad(model, {{0, 0, 0}, {0, 4, 0}, {far.x, 4, far.z}, {far.x, 0, far.z}}, 98);
        markOutlineEdges(model, 0);
        const std::string shared = bend.drawn ? "1" : "0";
        const Face& first = *model.getFaces()[0];
        const Face& second = *model.getFaces()[1];
        // The shared edge is number 2 in the first quad and number 0 in the second; the other
        // three edges of each have no face beyond them and are drawn at any angle.
        EXPECT_EQ(edgePassDrawnEdges(first), "11" + shared + "1");
        EXPECT_EQ(edgePassDrawnEdges(second), shared + "111");
        // Faces along a smooth bend are neighbours across it, at a fold not.
        EXPECT_EQ(first.getNeighbour(2), bend.drawn ? -1 : second.mListIndex);
        EXPECT_EQ(second.getNeighbour(0), bend.drawn ? -1 : first.mListIndex);
        // The mark that the neighbours are valid is set only where a link was made, so a sharp
        // fold leaves it at 0.
        EXPECT_EQ(first.getFlag(Face::kNeighboursValid), bend.drawn ? 0 : 1);
    }
    {
        plan3D model(nullptr, nullptr);
        const Location3 none;
        const Location3 square[4] = {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}};
        ASSERT_EQ(buildPrismFaces(model, square, 4, Vector3(Location3(), Location3(0, 0, 10)), none, none, 1, 98,
                                  nullptr, nullptr, 0, false),
                  6);
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            // One edge of each face is hidden first, so the full count shows that the pass turns
            // edges on and does not just leave them as built.
            face->setEdgeDrawn(0, false);
        }
        // Each of the box's twelve edges belongs to two faces and is counted in both: six faces
        // with four edges each.
        EXPECT_EQ(markOutlineEdges(model, 0), 24);
    }
    {
        plan3D model(nullptr, nullptr);
        Face* before = addEdgePassTriangle(model, {0, 0, 0}, {0, 4, 0}, {4, 4, 0});
        addEdgePassTriangle(model, {0, 0, 5}, {0, 4, 5}, {4, 4, 5});
        addEdgePassTriangle(model, {4, 4, 5}, {0, 4, 5}, {0, 0, 5});
        // The set starts at slot 1, so the face in slot 0 is not part of it. The two faces after
        // it have the same corners in opposite order, so each edge finds its partner in the other
        // face.
        EXPECT_EQ(markOutlineEdges(model, 1), 0);
        EXPECT_EQ(edgePassDrawnEdges(*before), "000");
    }
}
