// Texture coordinates of faces: the record's scaling, turning by the
// material's rotation, normalising, length checks, vertex edits, and the
// continuation of a texture across the faces of one surface.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/genPlanInfo.h"
#include "foundation/pvector3.h"
#include "materials/matDesc.h"
#include "view3d/Face.h"
#include "view3d/RenderContextScope.h"
#include "view3d/TextureContinuation.h"

using testing_support::ReportWatch;

namespace {

// The points go in before updateBounds because the bounds and the normal are derived from the
// vertices. The material is an index into the list of the plan settings handed to the mapping
// calls, so with TurnedMaterials index 1 picks the second rotation.
std::unique_ptr<Face> texturedFaceOf(const std::vector<Location3>& points, int16_t material = 0)
{
    auto face = std::make_unique<Face>(static_cast<int32_t>(points.size()));
    face->getVertices() = points;
    face->updateBounds();
    face->mMaterialIndex = material;
    return face;
}

// Plan settings whose materials have the given texture rotations (degrees)
// and offsets, numbered from 0.
struct TurnedMaterials {
    // Materials are added in the order of the rotations, which is what makes a face's material
    // index select its rotation: with {90, 0} index 0 turns by 90 degrees and index 1 not at all.
    // The offsets are the same for all of them. The member info is initialised before this body
    // runs, although it is declared below.
    explicit TurnedMaterials(const std::vector<int16_t>& rotations, double offsetX = 0.0, double offsetY = 0.0)
    {
        for (size_t i = 0; i < rotations.size(); ++i) {
            auto material = std::make_shared<matDesc>();
            material->setName("T" + std::to_string(i));
            material->setTextureRotation(rotations[i]);
            material->setTextureOffset(offsetX, offsetY);
            info.addSharedMaterial(material);
        }
    }
    genPlanInfo info{nullptr};
};

// A floor model of faces linked across the edges named: {face, edge, other}
// links both ways (the other face's edge given by the fourth entry).
struct LinkedModel {
    // Each face is held by pointer, so the references that add returns stay valid while the list
    // grows.
    std::vector<std::unique_ptr<Face>> faces;

    Face& add(const std::vector<Location3>& points, int16_t material = 0)
    {
        faces.push_back(texturedFaceOf(points, material));
        Face& face = *faces.back();
        // The index equals the position in faces. link stores these positions as neighbour numbers
        // and coordAt takes them too, so faces must not be reordered or removed once linked.
        face.mListIndex = static_cast<int32_t>(faces.size() - 1);
        face.setFlag(Face::kNeighboursValid, 1);
        return face;
    }
    // Both faces must have been added already, since the indices are used unchecked. Each side
    // records the other, so the two faces name each other across the shared edge. Edge e runs from
    // vertex e to the next one, the last edge back to vertex 0.
    void link(int32_t a, int32_t edgeA, int32_t b, int32_t edgeB)
    {
        faces[size_t(a)]->setNeighbour(edgeA, b);
        faces[size_t(b)]->setNeighbour(edgeB, a);
    }
    // Looks a vertex up by position instead of by index, so that two faces can be compared at a
    // shared corner even though the corner has a different number in each. The face must already
    // have texture coordinates: the record is used without a null check.
    const TexCoordPair& coordAt(int32_t face, const Location3& point) const
    {
        const Face& f = *faces[size_t(face)];
        for (int32_t i = 0; i < f.getVertexCount(); ++i) {
            if (f.getVertices()[size_t(i)].distanceTo(point) < 1e-9) {
                return f.getTexCoords()->coords[size_t(i)];
            }
        }
        // A point that is no vertex fails the test but does not stop it; the first pair is
        // returned only because the function has to return a reference to something.
        ADD_FAILURE() << "no vertex at the point";
        return f.getTexCoords()->coords.front();
    }
};

// A wall face in the plane y = 0 from x0 to x1, z0 to z1, facing -y; edge 0
// is its end at x0, edge 2 its end at x1, edge 3 its bottom.
std::vector<Location3> wallAlongX(double x0, double x1, double z0, double z1)
{
    // Starting at the bottom of x0 and going up first is what turns the normal to -y and fixes the
    // edge numbers the links rely on. Reordering the points would make link(0, 2, 1, 0) join the
    // wrong edges.
    return {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
}

// A wall face in the plane x = x from y 0 to y1, facing +x: the side round
// the corner from a wallAlongX ending at x; edge 0 is its end at y 0.
std::vector<Location3> wallAlongY(double x, double y1, double z0, double z1)
{
    return {{x, 0, z0}, {x, 0, z1}, {x, y1, z1}, {x, y1, z0}};
}

} // namespace

TEST(FaceTexCoords, ScaledCoordinatesFollowTheMappingSizeOverTheTextureSize)
{
    FaceTexCoords record(2);
    record.coords = {{3.0, 5.0}, {-1.5, 2.0}};
    struct Case {
        double width, height, textureWidth, textureHeight, u, v;
    };
    // Each direction is scaled on its own by mapping size over texture size: u = 3 * 120 / 60 = 6
    // and v = 5 * 20 / 40 = 2.5. A direction with a zero mapping size, or a texture size of zero
    // or less, keeps its stored value, which also avoids a division by zero.
    const std::vector<Case> cases = {
        {0.0, 0.0, 60.0, 60.0, 3.0, 5.0},    // no mapping size: unscaled
        {120.0, 0.0, 60.0, 40.0, 6.0, 5.0},  // twice the texture in u only
        {120.0, 20.0, 60.0, 40.0, 6.0, 2.5}, // and half in v
        {120.0, 20.0, 0.0, -4.0, 3.0, 5.0},  // a texture without a size: unscaled
    };
    // The same stored pair is read in every case, so a scaling that wrote its result back into the
    // record would spoil the cases after it.
    for (const Case& c : cases) {
        record.width = c.width;
        record.height = c.height;
        double u = 0.0;
        double v = 0.0;
        record.getScaledCoords(0, c.textureWidth, c.textureHeight, u, v);
        EXPECT_DOUBLE_EQ(u, c.u) << c.width << " over " << c.textureWidth;
        EXPECT_DOUBLE_EQ(v, c.v) << c.height << " over " << c.textureHeight;
    }
    std::vector<double> values = {7.0};
    // Two pairs are four numbers, appended behind what the list already holds.
    FaceTexCoords::appendZeroPairs(2, values);
    EXPECT_EQ(values, (std::vector<double>{7.0, 0.0, 0.0, 0.0, 0.0}));
    // The result counts single numbers, not pairs: the record has room for two pairs, so four of
    // the six values are taken and the rest ignored. An empty list copies nothing and gives 0.
    EXPECT_EQ(record.copyCoordsFrom({1.0, 2.0, 3.0, 4.0, 5.0, 6.0}), 4) << "only as far as the array reaches";
    EXPECT_EQ(record.coords[1], TexCoordPair(3.0, 4.0));
    EXPECT_EQ(record.copyCoordsFrom({}), 0);
}

TEST(FaceTexCoords, TheMaterialsRotationTurnsTextureCoordinatesButNotPatternCoordinates)
{
    TurnedMaterials materials({90, 0});
    auto face = texturedFaceOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 0);
    // One call fills both sets from the same list. Only the texture set is turned: by 90 degrees
    // (1, 0) becomes (0, 1) and (0, 1) becomes (-1, 0), while the pattern set keeps (1, 0).
    face->setTexCoordsRotated({{1, 0}, {0, 1}, {2, 3}}, &materials.info, 10.0, 12.0);
    const FaceTexCoords* record = face->getTexCoords();
    ASSERT_NE(record, nullptr);
    // Compared with a tolerance because the cosine of a right angle does not come out as exactly
    // zero in floating point.
    EXPECT_NEAR(record->coords[0].first, 0.0, 1e-15);
    EXPECT_NEAR(record->coords[0].second, 1.0, 1e-15);
    EXPECT_NEAR(record->coords[1].first, -1.0, 1e-15);
    EXPECT_NEAR(record->coords[1].second, 0.0, 1e-15);
    EXPECT_EQ(record->patternCoords[0], TexCoordPair(1, 0));
    EXPECT_EQ(record->width, 10.0);
    EXPECT_EQ(record->height, 12.0);
    EXPECT_TRUE(face->hasFlag(Face::kTextureSet));
    EXPECT_TRUE(face->hasFlag(Face::kPatternSet));
    EXPECT_TRUE(face->hasFlag(Face::kTextureValid));

    auto plain = texturedFaceOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 1);
    plain->setTexCoordsRotated({{1, 0}, {0, 1}, {2, 3}}, &materials.info, 1.0, 1.0);
    EXPECT_EQ(plain->getTexCoords()->coords[0], TexCoordPair(1, 0)) << "a material without rotation turns nothing";
}

TEST(FaceTexCoords, NormalisingStretchesEachAskedCoordinateOverItsRange)
{
    auto face = texturedFaceOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Each coordinate becomes its distance from the smallest value divided by the range: u runs
    // from 10 to 30, so 20 gives (20 - 10) / 20 = 0.5. All v are 4, and a range of zero cannot be
    // divided by.
    face->setTexCoords({{10, 4}, {30, 4}, {20, 4}}, 1, 1);
    face->normalizeTexCoords(true, true);
    const auto& c = face->getTexCoords()->coords;
    EXPECT_EQ(c[0], TexCoordPair(0.0, 4.0)) << "v has no range and stays";
    EXPECT_EQ(c[1], TexCoordPair(1.0, 4.0));
    EXPECT_EQ(c[2], TexCoordPair(0.5, 4.0));

    // Fresh coordinates are needed, as the first normalising overwrote the old ones. Here v runs
    // from 0 to 8, so the third vertex gets 2 / 8 = 0.25.
    face->setTexCoords({{10, 0}, {30, 8}, {20, 2}}, 1, 1);
    face->normalizeTexCoords(false, true);
    EXPECT_EQ(face->getTexCoords()->coords[1], TexCoordPair(30.0, 1.0)) << "u not asked for";
    EXPECT_EQ(face->getTexCoords()->coords[2], TexCoordPair(20.0, 0.25));

    auto bare = texturedFaceOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    bare->normalizeTexCoords(true, true);
    EXPECT_EQ(bare->getTexCoords(), nullptr) << "no record is made";
}

TEST(FaceTexCoords, ListsOfTheWrongLengthAreReportedAndChangeNothing)
{
    auto face = texturedFaceOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // A valid list and size are stored before the watch starts, so that the refused calls below
    // have something they could wrongly overwrite.
    face->setTexCoords({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 5, 6);
    ReportWatch watch;
    // Three pairs for four vertices: the whole call is refused, the size included, so the width
    // stays 5 and does not become 7.
    face->setTexCoords({{9, 9}, {9, 9}, {9, 9}}, 7, 8);
    EXPECT_EQ(watch.countCode(Face::kTexCoordsMismatchMessage), 1);
    EXPECT_EQ(face->getTexCoords()->coords[3], TexCoordPair(4, 4));
    EXPECT_EQ(face->getTexCoords()->width, 5.0);
    face->setPatternCoords({{9, 9}});
    EXPECT_EQ(watch.countCode(Face::kPatternCoordsMismatchMessage), 1);
    EXPECT_EQ(face->getTexCoords()->patternCoords[0], TexCoordPair(0, 0));
    EXPECT_FALSE(face->hasFlag(Face::kPatternSet));
    // The count of two covers the two refused lists above; the empty list adds no third report.
    face->setTexCoords({}, 1, 1);
    EXPECT_EQ(watch.added().size(), 2u) << "an empty list is no fault";
}

TEST(FaceTexCoords, EditsDropTheRecordAndAnInsertedVertexIsInterpolated)
{
    const auto mapped = [] {
        auto face = texturedFaceOf({{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}});
        face->setTexCoords({{0, 0}, {8, 0}, {8, 4}, {0, 4}}, 1, 1);
        face->setPatternCoords({{1, 1}, {1, 5}, {3, 5}, {3, 1}});
        return face;
    };
    // Reversing, removing and clearing each start from a newly mapped face, because the first of
    // these edits already drops the record.
    auto reversed = mapped();
    reversed->reverse();
    EXPECT_EQ(reversed->getTexCoords(), nullptr);
    EXPECT_FALSE(reversed->hasFlag(Face::kTextureValid));
    auto removed = mapped();
    removed->removeVertex(1);
    EXPECT_EQ(removed->getTexCoords(), nullptr);
    auto cleared = mapped();
    cleared->clearVertices();
    EXPECT_EQ(cleared->getTexCoords(), nullptr);

    auto inserted = mapped();
    // The new vertex goes in behind vertex 0 and becomes vertex 1, so the old vertex 1 with its
    // pair (8, 0) moves to index 2.
    inserted->insertVertex(0, {1, 0, 0}, -1);
    const FaceTexCoords* record = inserted->getTexCoords();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 5);
    // One unit along an edge whose coordinates run 8 apart: one unit along
    // the coordinates too (they are in model units).
    EXPECT_EQ(record->coords[1], TexCoordPair(1, 0));
    // The pattern pair runs from (1, 1) to (1, 5), 4 apart over an edge 4 long, so one unit along
    // the edge is one unit here as well.
    EXPECT_EQ(record->patternCoords[1], TexCoordPair(1, 2));
    EXPECT_EQ(record->coords[2], TexCoordPair(8, 0));
    inserted->insertVertex(4, {0, 0, 0.5}, -1); // appended: between the last vertex and the first
    // The new vertex lies 1.5 below the last one, whose pair is (0, 4), on the way to the first
    // with (0, 0): 4 - 1.5 = 2.5. Going by the share of the edge instead would give 1.
    EXPECT_EQ(inserted->getTexCoords()->coords[5], TexCoordPair(0, 2.5));

    const Face copy(*inserted);
    ASSERT_NE(copy.getTexCoords(), nullptr);
    EXPECT_EQ(copy.getTexCoords()->coords, inserted->getTexCoords()->coords);
    EXPECT_NE(copy.getTexCoords(), inserted->getTexCoords()) << "the copy has arrays of its own";
}

TEST(FaceTexCoords, APlanarMappingMeasuresAcrossAndAlongTheTurnedDirection)
{
    TurnedMaterials materials({0, 90});
    // A floor face; the frame points along +y from (1, 1).
    const std::vector<Location3> floor = {{1, 1, 0}, {1, 4, 0}, {3, 4, 0}, {3, 1, 0}};
    auto face = texturedFaceOf(floor, 0);
    // The direction has length 5, yet the expected values below are plain distances, so only where
    // it points matters and not how long it is.
    const pvector3 frame(Location3(1, 1, 0), Vector3(Location3(0, 0, 0), Location3(0, 5, 0)));
    face->mapPlanarBoth(frame, &materials.info);
    const Location3 n(face->getNormal().dx, face->getNormal().dy, face->getNormal().dz);
    // The floor's normal is +z, so across is +x, and the corner (3, 4) gets u = 3 - 1 = 2 and v =
    // 4 - 1 = 3.
    const Location3 across = Location3(0, 1, 0).cross(n);
    const FaceTexCoords* record = face->getTexCoords();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mappingKind, 1);
    for (size_t i = 0; i < floor.size(); ++i) {
        const Location3 d = floor[i].difference(Location3(1, 1, 0));
        EXPECT_NEAR(record->coords[i].first, d.dot(across), 1e-12);
        EXPECT_NEAR(record->coords[i].second, d.y, 1e-12);
        // Both sets agree only because material 0 has no rotation.
        EXPECT_EQ(record->patternCoords[i], record->coords[i]);
    }
    // With the material turned a right angle the direction runs across.
    auto turned = texturedFaceOf(floor, 1);
    turned->mapPlanar(frame, 0, &materials.info);
    for (size_t i = 0; i < floor.size(); ++i) {
        const Location3 d = floor[i].difference(Location3(1, 1, 0));
        // Turning by a right angle swaps the two measures. Magnitudes are compared, which leaves
        // open the side to which the direction turns. The distance along y needs no fabs, as no
        // corner lies below the frame's start.
        EXPECT_NEAR(std::fabs(turned->getTexCoords()->coords[i].second), std::fabs(d.dot(across)), 1e-12);
        EXPECT_NEAR(std::fabs(turned->getTexCoords()->coords[i].first), d.y, 1e-12);
    }
}

TEST(TextureContinuation, TwoWallFacesOfOneMaterialAgreeAtTheirSharedCorner)
{
    TurnedMaterials materials({0, 0, 30}, 3.0, 7.0);
    struct Case {
        std::string what;
        int16_t secondMaterial;
        bool secondTurned;
        bool continues;
    };
    // The second material has the same rotation and offset as the first, so it is the differing
    // index alone that stops the texture at the corner.
    const std::vector<Case> cases = {
        {"one material", 0, false, true},
        {"another material", 1, false, false},
        {"another turn", 0, true, false},
    };
    for (const Case& c : cases) {
        LinkedModel model;
        model.add(wallAlongX(0, 10, 0, 8), 0);
        Face& second = model.add(wallAlongY(10, 6, 0, 8), c.secondMaterial);
        // The flag has to be set before the mapping call, which decides there whether the texture
        // carries on to this face.
        second.setFlag(Face::kTextureTurned, c.secondTurned ? 1 : 0);
        model.link(0, 2, 1, 0);
        std::vector<RenderVertex> records(4);
        // The result is true in all three cases: it tells nothing about whether the neighbour was
        // reached, which is why the flag of the second face is checked separately.
        EXPECT_TRUE(mapFaceTextureContinued(model.faces, true, &materials.info, *model.faces[0], records.data(), 40,
                                            40, nullptr, 0, 0, false, 0))
            << c.what;
        EXPECT_TRUE(model.faces[0]->hasFlag(Face::kTextureSet));
        EXPECT_FLOAT_EQ(records[2].uv[0], static_cast<float>(model.faces[0]->getTexCoords()->coords[2].first));
        EXPECT_EQ(second.hasFlag(Face::kTextureSet), c.continues) << c.what;
        if (c.continues) {
            // Both ends of the shared edge are compared; agreement at one end alone would also
            // allow a texture that is turned about that corner.
            for (const Location3 corner : {Location3(10, 0, 0), Location3(10, 0, 8)}) {
                const TexCoordPair& a = model.coordAt(0, corner);
                const TexCoordPair& b = model.coordAt(1, corner);
                EXPECT_NEAR(a.first, b.first, 1e-12) << c.what;
                EXPECT_NEAR(a.second, b.second, 1e-12) << c.what;
            }
        }
    }
}

TEST(TextureContinuation, PictureFacesAtTheTopAreMappedWithoutTheMaterialsRotation)
{
    TurnedMaterials materials({0, 45});
    // Five vertices: mapped into the records even without storing.
    const std::vector<Location3> wall = {{0, 0, 0}, {6, 0, 0}, {6, 0, 4}, {3, 0, 6}, {0, 0, 4}};
    // Each call builds its own model, so two results can differ only through the kind and the
    // material passed in.
    const auto uvOf = [&](int16_t kind, int16_t material) {
        LinkedModel model;
        Face& face = model.add(wall, material);
        face.mKind = kind;
        std::vector<RenderVertex> records(5);
        mapFaceTextureContinued(model.faces, false, &materials.info, face, records.data(), 10, 10, nullptr, 0, 0,
                                false, 0);
        EXPECT_FALSE(face.hasFlag(Face::kTextureSet)) << "nothing is stored without the store flag";
        std::vector<float> out;
        for (const RenderVertex& r : records) {
            out.push_back(r.uv[0]);
            out.push_back(r.uv[1]);
        }
        return out;
    };
    // Material 1 is turned by 45 degrees and material 0 is not, so equal results mean that the
    // rotation was left out for these two kinds.
    EXPECT_EQ(uvOf(90, 1), uvOf(90, 0));
    EXPECT_EQ(uvOf(113, 1), uvOf(113, 0));
    EXPECT_NE(uvOf(0, 1), uvOf(0, 0)) << "other kinds take the rotation";

    LinkedModel four;
    Face& quad = four.add(wallAlongX(0, 2, 0, 2));
    std::vector<RenderVertex> records(4);
    EXPECT_TRUE(mapFaceTextureContinued(four.faces, false, &materials.info, quad, records.data(), 10, 10, nullptr, 0,
                                        0, false, 0));
    // The call returns true although it leaves the records unfilled, so a caller has to look at
    // hasTexCoords before using them.
    EXPECT_EQ(records[2].hasTexCoords, 0) << "four corners without storing: left to the caller";
}

TEST(TextureContinuation, ADefaultedSizeStretchesTheTextureOnceOverTheWholeSurface)
{
    TurnedMaterials materials({0});
    LinkedModel model;
    model.add(wallAlongX(0, 10, 0, 8));
    model.add(wallAlongY(10, 6, 0, 8));
    model.link(0, 2, 1, 0);
    // No records are passed: with the store flag set, the results are read from the faces
    // themselves.
    ASSERT_TRUE(mapFaceTextureContinued(model.faces, true, &materials.info, *model.faces[0], nullptr, 0.5, 0.5,
                                        nullptr, 0, 0, false, 0));
    // The range is gathered over both walls together. It is the surface as a whole that must run
    // from 0 to 1, not each face by itself.
    double lowU = 1e9, highU = -1e9, lowV = 1e9, highV = -1e9;
    for (const auto& face : model.faces) {
        ASSERT_TRUE(face->hasFlag(Face::kTextureSet));
        for (const TexCoordPair& p : face->getTexCoords()->coords) {
            lowU = std::min(lowU, p.first);
            highU = std::max(highU, p.first);
            lowV = std::min(lowV, p.second);
            highV = std::max(highV, p.second);
        }
    }
    EXPECT_DOUBLE_EQ(lowU, 0.0);
    EXPECT_DOUBLE_EQ(highU, 1.0);
    EXPECT_DOUBLE_EQ(lowV, 0.0);
    EXPECT_DOUBLE_EQ(highV, 1.0);
    // The 16-unit run of the two walls at size 20 spans 0.8 of a texture
    // before stretching, so the shared corner lies at 10/16 of it.
    EXPECT_NEAR(std::fabs(model.coordAt(0, {10, 0, 0}).first - model.coordAt(0, {0, 0, 0}).first), 10.0 / 16.0,
                1e-12);
}

TEST(TextureContinuation, TheSpreadStopsFiveHundredLevelsDeep)
{
    TurnedMaterials materials({0});
    LinkedModel model;
    // The faces form a single chain, each linked only to the one before and the one after, so face
    // i can be reached from face 0 only at level i.
    for (int32_t i = 0; i < 600; ++i) {
        model.add(wallAlongX(i, i + 1, 0, 3));
        if (i > 0) {
            model.link(i - 1, 2, i, 0);
        }
    }
    ASSERT_TRUE(mapFaceTextureContinued(model.faces, true, &materials.info, *model.faces[0], nullptr, 40, 40, nullptr,
                                        0, 0, false, 0));
    EXPECT_TRUE(model.faces[500]->hasFlag(Face::kTextureSet)) << "level 500 is the last reached";
    EXPECT_FALSE(model.faces[501]->hasFlag(Face::kTextureSet));
    EXPECT_FALSE(model.faces[599]->hasFlag(Face::kTextureSet));
    // A later call from the first unmapped face carries on from its mapped
    // neighbour.
    mapFaceTextureContinued(model.faces, true, &materials.info, *model.faces[501], nullptr, 40, 40,
                            model.faces[500].get(), 0, 0, false, 1);
    EXPECT_TRUE(model.faces[501]->hasFlag(Face::kTextureSet));
    EXPECT_NEAR(model.coordAt(501, {501, 0, 0}).first, model.coordAt(500, {501, 0, 0}).first, 1e-9);
}

TEST(TextureContinuation, CornersOrSeamsFartherApartThanTheToleranceDoNotMatch)
{
    TurnedMaterials materials({0});
    struct Case {
        double gap;
        bool continues;
    };
    // The two gaps lie on either side of the tolerance: 0.002 is too far, 0.0004 still counts as
    // touching.
    for (const Case c : {Case{0.002, false}, Case{0.0004, true}}) {
        LinkedModel model;
        model.add(wallAlongX(0, 10, 4, 8));
        // A face below the first, its top edge the gap under the first's
        // bottom edge.
        model.add({{0, 0, 0}, {10, 0, 0}, {10, 0, 4 - c.gap}, {0, 0, 4 - c.gap}});
        // The link is made in both cases, so being neighbours is not enough: the positions of the
        // edges' ends decide whether the texture carries on.
        model.link(0, 3, 1, 2);
        mapFaceTextureContinued(model.faces, true, &materials.info, *model.faces[0], nullptr, 40, 40, nullptr, 0, 0,
                                false, 0);
        EXPECT_EQ(model.faces[1]->hasFlag(Face::kTextureSet), c.continues) << c.gap;
    }
}

TEST(TextureContinuation, AligningGivesEveryFaceOneDirection)
{
    TurnedMaterials materials({0});
    // These faces have no links and no list indices; the aligning works from the list of faces it
    // is given.
    auto floor = texturedFaceOf({{0, 0, 0}, {0, 2, 0}, {8, 2, 0}, {8, 0, 0}});
    auto side = texturedFaceOf({{0, 0, 0}, {8, 0, 0}, {8, 0, 1}, {0, 0, 1}});
    auto end = texturedFaceOf({{8, 0, 0}, {8, 2, 0}, {8, 2, 1}, {8, 0, 1}});
    // Set beforehand so that the check after the call can show that aligning clears it.
    floor->setFlag(Face::kTextureTurned, 1);
    alignFaceTextures({floor.get(), side.get(), end.get()}, nullptr, &materials.info);
    EXPECT_FALSE(floor->hasFlag(Face::kTextureTurned));
    // The longest edge runs along x from (0, 2) on the floor: v counts x on
    // the floor and the side alike.
    for (Face* face : {floor.get(), side.get()}) {
        ASSERT_NE(face->getTexCoords(), nullptr);
        for (int32_t i = 0; i < face->getVertexCount(); ++i) {
            // The sign counts here: v must grow with x on both faces, starting from 0 at x = 0.
            EXPECT_NEAR(face->getTexCoords()->coords[size_t(i)].second, face->getVertices()[size_t(i)].x, 1e-12);
        }
    }
    // The end face does not hold x: it runs along its own shorter first
    // edge, the vertical one from (8, 2, 0).
    ASSERT_NE(end->getTexCoords(), nullptr);
    // With v measured upwards from (8, 2, 0), vertex 2 at height 1 gets 1 and vertex 0 at height 0
    // gets 0. Measured along the longer horizontal edge, vertex 0 would lie 2 away from that
    // start.
    EXPECT_NEAR(end->getTexCoords()->coords[2].second, 1.0, 1e-12);
    EXPECT_NEAR(end->getTexCoords()->coords[0].second, 0.0, 1e-12);
}
