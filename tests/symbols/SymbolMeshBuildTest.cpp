// Library symbol meshes turned into faces of a floor's 3D model: stretched,
// mirrored, placed, given their kinds and sides, and linked.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "common/ReportWatch.h"

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

sym3DFace meshTriangle(const Location3& a, const Location3& b, const Location3& c)
{
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = a;
    face.mVertices[1] = b;
    face.mVertices[2] = c;
    return face;
}

struct MeshBuildFixture {
    Document document;
    std::unique_ptr<plan3D> model;
    baseSymbol symbol{nullptr};

    MeshBuildFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        model = std::make_unique<plan3D>(nullptr, document.getGenInfo());
    }

    std::vector<Face*> build(const sym3DDxf& mesh, bool mirrored, SymbolFaceSettings* settings = nullptr,
                             int32_t kind = 1, std::vector<segment3> planes = {})
    {
        const size_t before = model->getFaces().size();
        SymbolMeshRequest request;
        request.target = model.get();
        request.faceKind = kind;
        request.mirrored = mirrored;
        request.settings = settings;
        request.mesh = &mesh;
        request.clipPlanes = std::move(planes);
        EXPECT_TRUE(symbol.buildSymbolMeshFaces(request));
        std::vector<Face*> made;
        for (size_t i = before; i < model->getFaces().size(); ++i) {
            made.push_back(model->getFaces()[i].get());
        }
        return made;
    }
};

} // namespace

TEST(SymbolMeshBuild, OneStretchPositionGrowsBothWays)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, 20.0);
    symbol.setScale(0, 1.5);
    symbol.setStretchCount(0, 1);
    symbol.setStretchNumber(0, 0, 5 * 16);
    const SymbolMeshStretch stretch = symbol.getMeshStretch(false, 1, nullptr);
    const transform3 identity;
    struct Case {
        double x, placed;
    } cases[] = {{2.0, -3.0}, {8.0, 13.0}, {0.0, -5.0}, {20.0, 25.0}, {5.0, 10.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(stretch, {c.x, 1.0, 2.0}, false, identity).x, c.placed) << c.x;
    }
    EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(stretch, {2.0, 1.0, 2.0}, true, identity).x, 3.0) << "mirrored";

    // Scaled as a whole, and not stretched at all: only the unit scale and the transform.
    const SymbolMeshStretch whole = symbol.getMeshStretch(true, 1, nullptr);
    EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(whole, {2.0, 1.0, 2.0}, false, identity).x, 3.0);
    UnitSystemGuard metric(true);
    baseSymbol plain(nullptr);
    const SymbolMeshStretch none = plain.getMeshStretch(false, 1, nullptr);
    const Location3 moved =
        baseSymbol::placeMeshVertex(none, {2.0, 1.0, 2.0}, false, makeTranslation3(Location3(10.0, 0.0, 0.0)));
    EXPECT_DOUBLE_EQ(moved.x, 15.0);
    EXPECT_DOUBLE_EQ(moved.y, 2.5);
    EXPECT_DOUBLE_EQ(moved.z, 5.0);
}

TEST(SymbolMeshBuild, TwoPositionModeGrowsBetweenThem)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setDimension(1, 20.0);
    symbol.setScale(1, 1.25);
    symbol.setStretchCount(1, baseSymbol::kStretchBetweenTwo);
    symbol.setStretchNumber(1, 0, 10 * 16);
    symbol.setStretchNumber(1, 1, 20 * 16);
    const SymbolMeshStretch stretch = symbol.getMeshStretch(false, 1, nullptr);
    const transform3 identity;
    // Zones 0 and 5, factor 0.5: before the first position nothing moves,
    // between them half of the way, after the second the whole 5.
    EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(stretch, {0, 4.0, 0}, false, identity).y, 4.0);
    EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(stretch, {0, 16.0, 0}, false, identity).y, 19.0);
    EXPECT_DOUBLE_EQ(baseSymbol::placeMeshVertex(stretch, {0, 24.0, 0}, false, identity).y, 29.0);
}

TEST(SymbolMeshBuild, MirroredFacesRunTheOtherWay)
{
    UnitSystemGuard imperial(false);
    MeshBuildFixture fixture;
    sym3DDxf mesh;
    mesh.mFaces.push_back(meshTriangle({0, 0, 0}, {4, 0, 0}, {0, 2, 0}));
    mesh.mFaces[0].mEdgeFlags = 0b101;
    mesh.mFaces[0].mProjection = 0;
    const std::vector<Face*> plainFaces = fixture.build(mesh, false);
    ASSERT_EQ(plainFaces.size(), 1u);
    EXPECT_EQ(plainFaces[0]->mEdgeFlags & 7u, 0b101u);
    EXPECT_EQ(plainFaces[0]->mSideCode, 0);

    const std::vector<Face*> mirrored = fixture.build(mesh, true);
    ASSERT_EQ(mirrored.size(), 1u);
    const Face& face = *mirrored[0];
    EXPECT_EQ(face.mEdgeFlags & 7u, 0b110u);
    EXPECT_EQ(face.getVertex(0).y, 2.0) << "the last vertex comes first";
    EXPECT_EQ(face.getVertex(1).x, -4.0);
    EXPECT_EQ(face.mSideCode, 1) << "projection codes 0 and 1 change places";
}

TEST(SymbolMeshBuild, OpeningKindsFollowTheirTextureRules)
{
    UnitSystemGuard imperial(false);
    MeshBuildFixture fixture;
    fixture.symbol.setMaterials({-32, -22, 5});
    sym3DDxf mesh;
    for (int32_t i = 0; i < 3; ++i) {
        mesh.mFaces.push_back(meshTriangle({0, 0, 0}, {1, 0, double(i)}, {0, 1, 0}));
        mesh.mFaces.back().mMaterialIndex = i;
    }
    SymbolFaceSettings rule10;
    rule10.words = {10, 3, 7, 8, 0, 0, 0, -1};
    std::vector<Face*> faces = fixture.build(mesh, false, &rule10, 41);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0]->mKind, 51);
    EXPECT_EQ(faces[0]->mSideCode, 7);
    EXPECT_TRUE(faces[0]->mGlazingMarkA);
    EXPECT_FALSE(faces[0]->mGlazingMarkB);
    EXPECT_EQ(faces[1]->mKind, 110) << "glass";
    EXPECT_TRUE(faces[1]->mGlass);
    EXPECT_EQ(faces[1]->mSideCode, 3);
    EXPECT_EQ(faces[2]->mMaterialIndex, 5);
    EXPECT_EQ(rule10.words[6] & 1, 1) << "a face kept a plain material";

    rule10.words[4] = 1;
    faces = fixture.build(mesh, false, &rule10, 41);
    EXPECT_TRUE(faces[0]->mGlazingMarkB);
    EXPECT_FALSE(faces[0]->mGlazingMarkA);

    SymbolFaceSettings rule9;
    rule9.words = {9, 4, 1, 0, 0, 0, 0, -1};
    faces = fixture.build(mesh, false, &rule9, 41);
    ASSERT_EQ(faces.size(), 2u) << "faces of material index 2 are left out";
    EXPECT_EQ(faces[0]->mSideCode, 4);

    SymbolFaceSettings badByte;
    badByte.words = {2, 300, 0, 0, 0, 0, 0, -1};
    EXPECT_THROW(fixture.build(mesh, false, &badByte, 45), std::range_error);
}

TEST(SymbolMeshBuild, FacesThatNameEachOtherAreLinkedByModelIndex)
{
    UnitSystemGuard imperial(false);
    MeshBuildFixture fixture;
    // Three triangles: 0 and 1 share an edge, 1 and 2 share another; face 2
    // lies beyond a clip plane.
    sym3DDxf mesh;
    mesh.mFaces.push_back(meshTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    mesh.mFaces.push_back(meshTriangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    mesh.mFaces.push_back(meshTriangle({2, 0, 0}, {5, 0, 0}, {2, 1, 0}));
    for (sym3DFace& face : mesh.mFaces) {
        face.mEdgeFlags = 7 | sym3DFace::kNeighboursValid;
    }
    mesh.mFaces[0].mEdgeNeighbours[1] = 1;
    mesh.mFaces[1].mEdgeNeighbours[2] = 0;
    mesh.mFaces[1].mEdgeNeighbours[0] = 2;
    mesh.mFaces[2].mEdgeNeighbours[2] = 1;
    // Something already in the model shifts the model indices.
    fixture.build(mesh, false);
    const size_t first = fixture.model->getFaces().size();
    const segment3 keepLeft(Location3(1.5, 0.0, 0.0), Location3(-1.0, 0.0, 0.0));
    const std::vector<Face*> faces = fixture.build(mesh, false, nullptr, 1, {keepLeft});
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->getNeighbour(1), int32_t(first + 1));
    EXPECT_EQ(faces[1]->getNeighbour(2), int32_t(first));
    EXPECT_EQ(faces[1]->getNeighbour(0), -1) << "the clipped neighbour";
    EXPECT_EQ(faces[0]->getNeighbour(0), -1);
}

namespace {

// The faces of a model as the linking sees them: the neighbour entries of
// each, and whether it is marked linked.
struct LinkFaces {
    std::vector<std::vector<int32_t>> neighbours;
    std::vector<bool> linked;
};

constexpr int32_t kFaceMissing = 314007705;
constexpr int32_t kFaceNotLinked = 314000105;
constexpr int32_t kEdgeMissing = 314000104;

// The linking done the slow way, entry by entry: for each edge, the entries
// after the entry are searched one by one for the first of the neighbour's
// mesh index. Answers the internal errors met, in order.
std::vector<int32_t> linkOneByOne(LinkFaces& model, const std::vector<std::pair<int32_t, int32_t>>& links)
{
    std::vector<int32_t> errors;
    std::vector<uint32_t> used(links.size(), 0);
    auto faceAt = [&model](int32_t index) {
        return index >= 0 && size_t(index) < model.neighbours.size() ? &model.neighbours[size_t(index)] : nullptr;
    };
    for (size_t p = 0; p < links.size(); ++p) {
        std::vector<int32_t>* f = faceAt(links[p].second);
        if (f == nullptr) {
            errors.push_back(kFaceMissing);
            continue;
        }
        for (size_t e = 0; e < f->size(); ++e) {
            const int32_t x = (*f)[e];
            if (x == -1 || (used[p] >> e & 1u) != 0) {
                continue;
            }
            size_t q = p + 1;
            while (q < links.size() && links[q].first != x) {
                ++q;
            }
            if (q == links.size()) {
                (*f)[e] = -1;
                continue;
            }
            (*f)[e] = links[q].second;
            used[p] |= 1u << e;
            std::vector<int32_t>* g = faceAt(links[q].second);
            if (g == nullptr) {
                errors.push_back(kFaceMissing);
                continue;
            }
            if (!model.linked[size_t(links[q].second)]) {
                errors.push_back(kFaceNotLinked);
            }
            bool matched = false;
            for (size_t j = 0; j < g->size() && !matched; ++j) {
                if ((*g)[j] == links[p].first && (used[q] >> j & 1u) == 0) {
                    used[q] |= 1u << j;
                    (*g)[j] = links[p].second;
                    matched = true;
                }
            }
            if (!matched) {
                errors.push_back(kEdgeMissing);
            }
        }
    }
    return errors;
}

// The same faces in a floor's model, linked by the program; answers the
// internal errors reported, in order, and leaves the faces' entries in the
// given faces.
std::vector<int32_t> linkInModel(LinkFaces& faces, const std::vector<std::pair<int32_t, int32_t>>& links)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan3D model(nullptr, document.getGenInfo());
    for (size_t i = 0; i < faces.neighbours.size(); ++i) {
        auto face = std::make_unique<Face>(int32_t(faces.neighbours[i].size()));
        for (size_t e = 0; e < faces.neighbours[i].size(); ++e) {
            face->setNeighbour(int32_t(e), faces.neighbours[i][e]);
        }
        face->setFlag(Face::kNeighboursValid, faces.linked[i] ? 1 : 0);
        model.addFace(std::move(face));
    }
    std::vector<int32_t> errors;
    {
        testing_support::ReportWatch watch(true);
        linkMeshFaceNeighbours(model, links);
        for (const MessageRecord& record : watch.added()) {
            for (const int32_t code : {kFaceMissing, kFaceNotLinked, kEdgeMissing}) {
                if (record.text.find(std::to_string(code)) != std::string::npos) {
                    errors.push_back(code);
                }
            }
        }
    }
    for (size_t i = 0; i < faces.neighbours.size(); ++i) {
        for (size_t e = 0; e < faces.neighbours[i].size(); ++e) {
            faces.neighbours[i][e] = model.getFaces()[i]->getNeighbour(int32_t(e));
        }
    }
    return errors;
}

} // namespace

// The linking finds, for every edge, what a search of the later entries one
// by one finds, and reports the same faults in the same order: faces that
// share edges, a mesh index listed twice (a mesh built twice into one
// list), a face naming one neighbour on two edges, a neighbour named only
// one way round or listed before the face that names it, a neighbour that
// was not built, a partner not marked linked, a face that is not in the
// model; and meshes of random entries with many repeated indices.
TEST(SymbolMeshBuild, LinkingFindsWhatASearchOfTheLaterEntriesFinds)
{
    struct Case {
        const char* what;
        LinkFaces faces;
        std::vector<std::pair<int32_t, int32_t>> links;
    };
    std::vector<Case> cases = {
        {"a strip of triangles sharing edges",
         {{{-1, 11, -1}, {10, -1, 12}, {-1, 11, 13}, {12, -1, -1}}, {true, true, true, true}},
         {{10, 0}, {11, 1}, {12, 2}, {13, 3}}},
        {"a mesh index listed twice, a neighbour named on two edges",
         {{{1, 1, -1}, {0, 0, 2}, {1, -1, 0}, {0, 1, -1}, {-1, 0, 1}}, {true, true, true, true, true}},
         {{0, 0}, {1, 1}, {2, 2}, {0, 3}, {1, 4}}},
        {"named one way round, named by a later face, named but not built",
         {{{1, -1, 7}, {-1, -1, -1}, {0, 1, -1}, {9, 2, -1}}, {true, true, true, true}},
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a partner not marked linked, a face not in the model, a quad",
         {{{1, 2, -1, 1}, {0, -1, -1}, {0, -1, -1}}, {true, false, true}},
         {{0, 0}, {1, 1}, {2, 7}, {5, -1}, {2, 2}}},
    };
    std::mt19937 random(20270102);
    for (int round = 0; round < 20; ++round) {
        Case c{"random entries", {}, {}};
        const int32_t faceCount = 12 + round;
        std::uniform_int_distribution<int32_t> meshIndex(0, faceCount / 2);
        std::uniform_int_distribution<int32_t> neighbour(-3, faceCount / 2);
        std::uniform_int_distribution<int32_t> corners(3, 5);
        std::uniform_int_distribution<int32_t> sceneIndex(0, faceCount + 1);
        for (int32_t i = 0; i < faceCount; ++i) {
            std::vector<int32_t> entries(size_t(corners(random)));
            for (int32_t& entry : entries) {
                entry = std::max(-1, neighbour(random));
            }
            c.faces.neighbours.push_back(entries);
            c.faces.linked.push_back(random() % 8 != 0);
        }
        for (int32_t i = 0; i < faceCount + 4; ++i) {
            c.links.emplace_back(meshIndex(random), sceneIndex(random));
        }
        cases.push_back(c);
    }
    int32_t linkedEdges = 0;
    int32_t errorsMet = 0;
    for (const Case& c : cases) {
        LinkFaces expected = c.faces;
        const std::vector<int32_t> expectedErrors = linkOneByOne(expected, c.links);
        LinkFaces linked = c.faces;
        EXPECT_EQ(linkInModel(linked, c.links), expectedErrors) << c.what;
        EXPECT_EQ(linked.neighbours, expected.neighbours) << c.what;
        for (const std::vector<int32_t>& entries : expected.neighbours) {
            linkedEdges += int32_t(std::count_if(entries.begin(), entries.end(), [](int32_t e) { return e >= 0; }));
        }
        errorsMet += int32_t(expectedErrors.size());
    }
    // The named cases worked out by hand, which the search above must give.
    struct Worked {
        std::vector<std::vector<int32_t>> neighbours;
        std::vector<int32_t> errors;
    };
    const Worked worked[] = {
        {{{-1, 1, -1}, {0, -1, 2}, {-1, 1, 3}, {2, -1, -1}}, {}},
        {{{1, 1, -1}, {0, 0, 2}, {1, -1, 3}, {-1, 4, -1}, {-1, 3, -1}}, {kEdgeMissing}},
        {{{1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}, {kEdgeMissing}},
        {{{1, 7, -1, 1}, {0, -1, -1}, {-1, -1, -1}},
         {kFaceNotLinked, kFaceMissing, kFaceNotLinked, kEdgeMissing, kFaceMissing, kFaceMissing}},
    };
    for (size_t i = 0; i < std::size(worked); ++i) {
        LinkFaces byHand = cases[i].faces;
        EXPECT_EQ(linkOneByOne(byHand, cases[i].links), worked[i].errors) << cases[i].what;
        EXPECT_EQ(byHand.neighbours, worked[i].neighbours) << cases[i].what;
    }
    EXPECT_GT(linkedEdges, 200);
    EXPECT_GT(errorsMet, 20);
}

namespace {

// A closed box 0..10 on every axis whose sides are grids of 6 x 6 squares,
// each of two triangles: far more faces than a hull of rectangles needs.
sym3DDxf denseBoxMesh(int32_t materialIndex)
{
    constexpr int kCells = 6;
    constexpr double kStep = 10.0 / kCells;
    sym3DDxf mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const double level : {0.0, 10.0}) {
            auto at = [&](int u, int w) {
                double p[3];
                p[axis] = level;
                p[(axis + 1) % 3] = u * kStep;
                p[(axis + 2) % 3] = w * kStep;
                return Location3(p[0], p[1], p[2]);
            };
            for (int u = 0; u < kCells; ++u) {
                for (int w = 0; w < kCells; ++w) {
                    mesh.mFaces.push_back(meshTriangle(at(u, w), at(u + 1, w), at(u + 1, w + 1)));
                    mesh.mFaces.push_back(meshTriangle(at(u, w), at(u + 1, w + 1), at(u, w + 1)));
                }
            }
        }
    }
    for (sym3DFace& face : mesh.mFaces) {
        face.mMaterialIndex = materialIndex;
        face.mEdgeFlags = 0b011;
    }
    return mesh;
}

} // namespace

// A dense mesh also gets its coarse form: a hull of rectangles, placed as
// the mesh is, shown only where the coarse form is wanted, while the mesh's
// own faces are then kept out of those views. A mesh too small for a hull
// stands alone in every view.
TEST(SymbolMeshBuild, ADenseMeshAlsoGetsACoarseHullPlacedAsTheMeshIs)
{
    UnitSystemGuard imperial(false);
    const sym3DDxf mesh = denseBoxMesh(3);
    ASSERT_EQ(mesh.mFaces.size(), 432u);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        MeshBuildFixture fixture;
        SymbolMeshRequest request;
        request.target = fixture.model.get();
        request.mesh = &mesh;
        request.mirrored = mirrored;
        request.transform = makeTranslation3(Location3(100.0, 0.0, 0.0));
        ASSERT_TRUE(fixture.symbol.buildSymbolMeshFaces(request));
        std::vector<const Face*> detailed;
        std::vector<const Face*> coarse;
        for (const auto& face : fixture.model->getFaces()) {
            (face->hasFlag(Face::kHiddenUnfiltered) ? coarse : detailed).push_back(face.get());
        }
        ASSERT_EQ(detailed.size(), 432u);
        for (const Face* face : detailed) {
            EXPECT_TRUE(face->hasFlag(Face::kHiddenFiltered)) << "a mesh face is kept out of coarse views";
        }
        ASSERT_GE(coarse.size(), 6u);
        EXPECT_LE(coarse.size(), 432u / 5) << "the hull is much smaller than the mesh";
        // The hull encloses the placed box, x 100..110 (90..100 mirrored),
        // with the hull's margin of 0.1 all round.
        const double left = mirrored ? 90.0 : 100.0;
        double low[3] = {1e9, 1e9, 1e9};
        double high[3] = {-1e9, -1e9, -1e9};
        std::set<int32_t> sides;
        for (const Face* face : coarse) {
            EXPECT_FALSE(face->hasFlag(Face::kHiddenFiltered));
            ASSERT_EQ(face->getVertexCount(), 4);
            for (int32_t e = 0; e < 4; ++e) {
                EXPECT_TRUE(face->isEdgeDrawn(e)) << "every edge of a hull face shows";
            }
            EXPECT_EQ(face->mBuilderMaterial, 3) << "the material index of the faces it stands for";
            sides.insert(face->mSideCode);
            for (int32_t k = 0; k < 4; ++k) {
                const Location3 p = face->getVertex(k);
                const double c[3] = {p.x, p.y, p.z};
                for (int a = 0; a < 3; ++a) {
                    low[a] = std::min(low[a], c[a]);
                    high[a] = std::max(high[a], c[a]);
                }
            }
        }
        EXPECT_NEAR(low[0], left - 0.1, 1e-9);
        EXPECT_NEAR(high[0], left + 10.1, 1e-9);
        for (int a = 1; a < 3; ++a) {
            EXPECT_NEAR(low[a], -0.1, 1e-9) << a;
            EXPECT_NEAR(high[a], 10.1, 1e-9) << a;
        }
        EXPECT_EQ(sides, (std::set<int32_t>{0, 1, 2, 3, 8, 9})) << "one side code for each way a side faces";
    }

    // One triangle is no reason for a hull: the face shows in every view.
    MeshBuildFixture fixture;
    sym3DDxf small;
    small.mFaces.push_back(meshTriangle({0, 0, 0}, {4, 0, 0}, {0, 2, 0}));
    const std::vector<Face*> faces = fixture.build(small, false);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_FALSE(faces[0]->hasFlag(Face::kHiddenFiltered));
    EXPECT_FALSE(faces[0]->hasFlag(Face::kHiddenUnfiltered));
}
