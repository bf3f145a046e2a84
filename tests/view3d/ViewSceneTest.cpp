// The 3D view document: registration with the floors' models, its face
// lists, its view transform, face projection, depth range, the collection
// of a floor's faces with clipping, the face filters and the rebuild of the
// models.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Slab.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "rooms/room.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "foundation/Units.h"
#include "foundation/TransformTypes.h"
#include "foundation/pvector.h"
#include "model/layerSpec.h"
#include "openings/door.h"
#include "platform/platForm.h"
#include "platform/frameBox.h"
#include "shell/PrefMgr.h"
#include "shell/ProgressShow.h"
#include "shell/TovelView.h"
#include "shell/UpdateSuspension.h"
#include "shell/WindowShell.h"
#include "common/StateGuards.h"
#include "view3d/Face.h"
#include "view3d/FaceProjectionKernel.h"
#include "view3d/ModelRebuild.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "view3d/FaceObject.h"
#include "wall/Wall.h"

namespace {

// A document with floors 0 .. count - 1.
std::unique_ptr<Document> sceneDocument(int floors)
{
    auto document = std::make_unique<Document>();
    for (int floor = 0; floor < floors; ++floor) {
        document->setFloorPlan(floor, std::make_unique<plan>(document.get()));
    }
    return document;
}

Face* addQuad(plan3D& model, const std::array<Location3, 4>& corners, int32_t kind = 51)
{
    return model.addPolygonFace(corners.data(), nullptr, 4, false, -1, kind, 0, nullptr, false);
}

// A parallel transform of a 400 x 300 device looking down -z from above.
devTrans3 topView()
{
    devTrans3 view(400.0, 300.0);
    view.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
    return view;
}

} // namespace

TEST(ViewSceneTest, ScenesTakeTheHighestFreeSlotAndANinthFails)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    std::vector<std::unique_ptr<viewScene>> scenes;
    for (int i = 0; i < 8; ++i) {
        scenes.push_back(std::make_unique<viewScene>(document.get(), &floorPlan, 2, false, false));
        EXPECT_EQ(scenes.back()->getFloorNumber(), 1);
    }
    plan3D* model = floorPlan.getPlan3D();
    ASSERT_NE(model, nullptr) << "the registration made the floor's model";
    EXPECT_EQ(model->indexOfView(scenes[0].get()), 7);
    EXPECT_EQ(model->indexOfView(scenes[7].get()), 0);
    EXPECT_TRUE(model->isLightDirectionSet());
    viewScene ninth(document.get(), &floorPlan, 2, false, false);
    EXPECT_EQ(ninth.getFloorNumber(), -1);
    EXPECT_EQ(model->indexOfView(&ninth), -1);

    // Registering again changes nothing: slot 7 stays, slot 3 stays while 7 is free.
    EXPECT_EQ(scenes[0]->registerWithModel(floorPlan), 1);
    EXPECT_EQ(model->indexOfView(scenes[0].get()), 7);
    scenes[0].reset();
    EXPECT_EQ(scenes[4]->registerWithModel(floorPlan), 1);
    EXPECT_EQ(model->indexOfView(scenes[4].get()), 3);
    EXPECT_EQ(model->getView(7), nullptr);
}

TEST(ViewSceneTest, KindsChooseFloorsModelsAndLayerSets)
{
    auto document = sceneDocument(3);
    plan& first = *document->getFloorPlan(1);
    viewScene overview(document.get(), &first, 2, false, false);
    viewScene full(document.get(), &first, 3, false, false);
    full.registerWithModels();
    for (int floor = 0; floor < 3; ++floor) {
        EXPECT_EQ(full.getPlan3D(floor), document->getFloorPlan(floor)->getPlan3D()) << floor;
        EXPECT_NE(full.getPlan3D(floor), nullptr) << floor;
        EXPECT_EQ(overview.getPlan3D(floor) != nullptr, floor == 1) << floor;
    }
    EXPECT_GE(full.getViewSlot3D(0), 0);
    EXPECT_EQ(overview.getViewSlot3D(0), -1);

    // A private scene makes a model of its own.
    viewScene own(document.get(), &first, 2, false, true);
    ASSERT_NE(own.getPrivateModel(), nullptr);
    EXPECT_NE(own.getPrivateModel().get(), first.getPlan3D());
    EXPECT_EQ(own.getPlan3D(1), own.getPrivateModel().get());

    struct Case {
        int16_t kind;
        bool plotPlan;
        int32_t set;
    };
    for (const Case& c : {Case{4, false, 7}, Case{5, false, 7}, Case{6, false, 7}, Case{2, true, 5}, Case{9, false, 2},
                          Case{2, false, 2}}) {
        viewScene scene(document.get(), &first, c.kind, c.plotPlan, false);
        EXPECT_EQ(scene.getDefaultLayerSetKind(), c.set) << c.kind;
    }

    // Destroying an all-floor scene frees its slot in every model.
    {
        viewScene passing(document.get(), &first, 9, false, false);
        passing.registerWithModels();
        for (int floor = 0; floor < 3; ++floor) {
            EXPECT_GE(document->getFloorPlan(floor)->getPlan3D()->indexOfView(&passing), 0);
        }
        const viewScene* gone = &passing;
        (void)gone;
    }
    for (int floor = 0; floor < 3; ++floor) {
        for (viewScene* held : document->getFloorPlan(floor)->getPlan3D()->collectViews()) {
            EXPECT_TRUE(held == &full || held == &overview) << floor;
        }
    }
}

TEST(ViewSceneTest, FaceListsCompactAndCountTheirBounds)
{
    Face a(3);
    Face b(3);
    Face c(3);
    std::vector<Face*> list = {&a, nullptr, &b, nullptr, &c};
    std::vector<Face*> ordered = list;
    compactFaceList(list);
    EXPECT_EQ(list, (std::vector<Face*>{&a, &c, &b}));
    removeNullFaces(ordered);
    EXPECT_EQ(ordered, (std::vector<Face*>{&a, &b, &c}));

    std::array<double, 4> out{};
    viewScene::getFacesRect({}, {0, 0, 100, 100}, out);
    EXPECT_EQ(out, (std::array<double, 4>{0, 0, 0, 0})) << "no face: the zero rectangle";
}

TEST(ViewSceneTest, APointRequestInsideTheLastCollectionIsServedByIt)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    addQuad(model, {Location3(-50, 50, 0), Location3(50, 50, 0), Location3(50, -50, 0), Location3(-50, -50, 0)});
    scene.setConv3D(topView());
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    EXPECT_EQ(scene.getFaces().size(), 1u);
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {10, 20, 10, 20}), 0) << "point request reused";
    EXPECT_EQ(scene.getFaces().size(), 1u);
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {10, 20, 11, 21}), 1) << "a rectangle collects again";
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {10, 20, 10, 20}), 0);
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {30, 20, 30, 20}), 1) << "outside the last rectangle";
    scene.refreshScene();
    EXPECT_TRUE(scene.getFaces().empty());
    EXPECT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {10, 20, 10, 20}), 1) << "refresh ended the reuse";
}

TEST(ViewSceneTest, TheWindowFitsTheProjectedFacesAndTransformsAreSavedExplicitly)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    devTrans3 view = topView();
    view.setGeneration(devTrans3::nextGeneration());
    scene.setConv3D(view);
    // Faces projected to 0..400 x 0..100 with the transform's generation.
    Face* left = addQuad(model, {Location3(0, 0, 0), Location3(1, 0, 0), Location3(1, 1, 0), Location3(0, 1, 0)});
    Face* right = addQuad(model, {Location3(0, 0, 0), Location3(1, 0, 0), Location3(1, 1, 0), Location3(0, 1, 0)});
    Face* stale = addQuad(model, {Location3(0, 0, 0), Location3(1, 0, 0), Location3(1, 1, 0), Location3(0, 1, 0)});
    left->getProjected() = {Location3(0, 0, 0), Location3(200, 0, 0), Location3(200, 100, 0)};
    right->getProjected() = {Location3(200, 0, 0), Location3(400, 0, 0), Location3(400, 50, 0)};
    stale->getProjected() = {Location3(-900, -900, 0), Location3(900, 0, 0), Location3(900, 900, 0)};
    for (Face* face : {left, right, stale}) {
        face->updateProjectedBounds();
        face->mProjectionStamp = view.getGeneration();
    }
    stale->mProjectionStamp = static_cast<uint8_t>(view.getGeneration() + 1);
    scene.fitWindowToFaces(nullptr, scene.getFaces());
    const devTrans3::Window2D& window = scene.getConv3D()->getWindow2D();
    EXPECT_DOUBLE_EQ(window.x0, -10.0);
    EXPECT_DOUBLE_EQ(window.y0, -10.0);
    EXPECT_DOUBLE_EQ(window.x1, 410.0);
    EXPECT_DOUBLE_EQ(window.y1, 110.0);

    // Only faces of an old generation: the window stays.
    for (Face* face : {left, right}) {
        face->mProjectionStamp = stale->mProjectionStamp;
    }
    scene.setWindowRect({1, 2, 3, 4});
    scene.fitWindowToFaces(nullptr, scene.getFaces());
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getWindow2D().x1, 3.0);

    // fitToBox keeps a copy but does not mark it saved.
    const Location3 eyeBefore = scene.getConv3D()->getEyePoint();
    DoubleRect box;
    box.x0 = 10;
    box.y0 = 10;
    box.x1 = 50;
    box.y1 = 40;
    scene.fitToBox(box);
    const double scaleFitted = scene.getConv3D()->getScaleX();
    scene.restoreTransform();
    EXPECT_FALSE(scene.isTransformSaved());
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getScaleX(), scaleFitted) << "nothing saved: nothing restored";
    scene.saveTransform();
    devTrans3 moved = *scene.getConv3D();
    moved.placeCamera(Location3(5, 5, 5), 100.0, 30.0, 60.0);
    scene.setConv3D(moved);
    scene.restoreTransform();
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getScaleX(), scaleFitted);
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getEyePoint().z, eyeBefore.z);
}

TEST(ViewSceneTest, TheInvalidatedAreaOfAFaceIsWidenedByThree)
{
    viewScene scene(nullptr, nullptr);
    devTrans3 identity(400.0, 300.0);
    scene.setConv3D(identity);
    Face face(2);
    // Points that the transform maps to (10, 20) and (30, 25).
    face.getVertices() = {identity.deviceToPlan3(Location3(10, 20, -0.5)),
                          identity.deviceToPlan3(Location3(30, 25, -0.5))};
    scene.invalidateFaceArea(&face);
    EXPECT_EQ(scene.getLastInvalidatedArea(), (std::array<int32_t, 4>{7, 17, 33, 28}));
}

namespace {

// Equal bits, or both NaN (which NaN a sum gives is the processor's matter).
bool sameBits(const double a, const double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool samePoint(const Location3& a, const Location3& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// Compares a projected face with what the plain per-point transform and the
// plane-and-bounds pass make of its vertices, bit for bit (the sign of a
// zero and where a NaN lands included). Given the plane the face had before
// its projection, a face whose sum has no length (or is NaN) must still
// have it.
void expectProjectedAsReference(const Face& face, const transform3& points, const std::string& where,
                                const std::array<double, 3>* planeBefore = nullptr)
{
    for (size_t k = 0; k < face.getVertices().size(); ++k) {
        EXPECT_TRUE(samePoint(face.getProjected()[k], points.transformPoint(face.getVertices()[k])))
            << where << ", vertex " << k;
    }
    Face reference(face);
    if (planeBefore != nullptr) {
        std::copy(planeBefore->begin(), planeBefore->end(), reference.mProjectedPlane);
    }
    reference.updateProjectedBounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(sameBits(face.mProjectedPlane[k], reference.mProjectedPlane[k])) << where << ", normal " << k;
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(sameBits(face.mProjectedBounds[k], reference.mProjectedBounds[k])) << where << ", bound " << k;
    }
}

} // namespace

TEST(ViewSceneTest, ParallelProjectionGivesEachVertexItsTransformedPointAndTheirPlaneAndBounds)
{
    devTrans3 view(800.0, 600.0);
    view.placeCamera(Location3(0, 0, 0), 5000.0, 30.0, 60.0);
    view.setGeneration(9);
    // A matrix whose w is the point's x: points with x = 0 (either sign) lie
    // on the eye plane and become the zero point.
    transform3 eyePlane;
    eyePlane.setMatrix({0.5, -0.25, 0.125, 3.0, -1.5, 2.0, 0.75, -4.0, 0.3, 0.2, -0.1, 1.0, 1.0, 0.0, 0.0, 0.0});
    // A matrix that keeps x and y as they are, the sign of a zero included
    // (the translation is -0).
    transform3 keepsZeros;
    keepsZeros.setMatrix({1.0, 0.0, 0.0, -0.0, 0.0, 1.0, 0.0, -0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    const transform3 transforms[] = {view.getComposite(), eyePlane};
    // Each small-face code in turn: the two-wide one, and the four-wide
    // one where the processor has it.
    std::vector<ProjectionKernel> kernels = {ProjectionKernel::TwoWide};
    if (fourWideProjectionAvailable()) {
        kernels.push_back(ProjectionKernel::FourWide);
    }
    struct KernelReset {
        ~KernelReset() { setProjectionKernel(ProjectionKernel::Automatic); }
    } reset;
    for (ProjectionKernel kernel : kernels) {
        setProjectionKernel(kernel);
        const std::string code = kernel == ProjectionKernel::TwoWide ? "two-wide, " : "four-wide, ";
        // Odd and even counts over one to four groups of four, each with
        // vertices at x = 0 and x = -0, a zero image among others, and NaN
        // coordinates in some (where withNaN); tilt moves and tilts the
        // vertices, so that faces of one count have other images, planes
        // and bounds.
        static constexpr std::array<double, 3> planeBefore = {0.5, 0.0, 0.0};
        const auto makeFace = [](int32_t n, double tilt, bool withNaN) {
            auto face = std::make_unique<Face>(n);
            for (int32_t k = 0; k < n; ++k) {
                face->getVertices()[size_t(k)] =
                    Location3(k == 3 ? -0.0 : double(k) - 2.0 - (k > 7 ? 0.5 : 0.0) + tilt,
                              0.5 * k * k - 1.0 - tilt * k, 3.0 - 0.75 * k + tilt * k * k);
            }
            if (withNaN && (n == 7 || n == 13)) {
                face->getVertices()[5].y = std::nan("");
            }
            // A NaN among the first four: it never enters a bound.
            if (withNaN && (n == 3 || n == 4 || n == 9)) {
                face->getVertices()[0].x = std::nan("");
            }
            face->resizeEdgeData();
            std::copy(planeBefore.begin(), planeBefore.end(), face->mProjectedPlane);
            return face;
        };
        for (size_t t = 0; t < 2; ++t) {
            for (int32_t n = 1; n <= 13; ++n) {
                auto face = makeFace(n, 0.0, true);
                face->projectParallel(view, transforms[t]);
                EXPECT_EQ(face->mProjectionStamp, 9);
                expectProjectedAsReference(*face, transforms[t],
                                           code + "transform " + std::to_string(t) + ", " + std::to_string(n) +
                                               " vertices",
                                           &planeBefore);
            }
            // Many faces projected together: small faces of one count go
            // in pairs, the others (and one whose images have no room yet)
            // one by one, each as if alone.
            const int32_t counts[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 3, 4, 2, 2, 5, 4, 4, 13, 3, 3, 3, 1};
            std::vector<std::unique_ptr<Face>> faces;
            std::vector<Face*> list;
            for (int32_t n : counts) {
                faces.push_back(makeFace(n, 0.25 * double(faces.size()), faces.size() % 3 == 0));
                list.push_back(faces.back().get());
            }
            faces[8]->getProjected().clear();
            projectFacesParallel(list.data(), list.size(), view, transforms[t]);
            for (size_t f = 0; f < faces.size(); ++f) {
                EXPECT_EQ(faces[f]->mProjectionStamp, 9);
                expectProjectedAsReference(*faces[f], transforms[t],
                                           code + "together, transform " + std::to_string(t) + ", face " +
                                               std::to_string(f),
                                           &planeBefore);
            }
            // A model's entries, as a collection hands them over: empty
            // slots are passed by, a face already projected with this
            // generation is left as it stands, and the others are each
            // projected as if alone.
            std::vector<std::unique_ptr<Face>> entries;
            for (size_t f = 0; f < std::size(counts); ++f) {
                if (f % 5 == 2) {
                    entries.push_back(nullptr);
                }
                entries.push_back(makeFace(counts[f], 0.25 * double(f), f % 3 == 0));
            }
            Face& projectedBefore = *entries[4];
            projectedBefore.mProjectionStamp = 9;
            std::fill(projectedBefore.getProjected().begin(), projectedBefore.getProjected().end(),
                      Location3(7.0, 7.0, 7.0));
            projectDueFaces(entries.data(), entries.size(), view, transforms[t]);
            for (size_t f = 0; f < entries.size(); ++f) {
                if (entries[f] == nullptr || entries[f].get() == &projectedBefore) {
                    continue;
                }
                EXPECT_EQ(entries[f]->mProjectionStamp, 9);
                expectProjectedAsReference(*entries[f], transforms[t],
                                           code + "due, transform " + std::to_string(t) + ", entry " +
                                               std::to_string(f),
                                           &planeBefore);
            }
            for (const Location3& image : projectedBefore.getProjected()) {
                EXPECT_TRUE(image.x == 7.0 && image.y == 7.0 && image.z == 7.0)
                    << code << "projected before, transform " << t;
            }
            EXPECT_EQ(projectedBefore.mProjectedPlane[0], planeBefore[0]) << code;
        }
        // Least x and greatest y at zero, reached first as -0 and later as
        // +0 in another lane of four: the first one met is the bound.
        for (int32_t n = 5; n <= 9; ++n) {
            Face zeros(n);
            for (int32_t k = 0; k < n; ++k) {
                zeros.getVertices()[size_t(k)] = Location3(1.0 + k, -1.0 - k, -2.0);
            }
            zeros.getVertices()[1] = Location3(-0.0, -0.0, -2.0);
            zeros.getVertices()[size_t(n - 1)] = Location3(0.0, 0.0, -2.0);
            zeros.resizeEdgeData();
            zeros.projectParallel(view, keepsZeros);
            EXPECT_TRUE(std::signbit(zeros.getProjectedMinX())) << code << n << " vertices";
            EXPECT_TRUE(std::signbit(zeros.getProjectedMaxY())) << code << n << " vertices";
            expectProjectedAsReference(zeros, keepsZeros, code + "zeros, " + std::to_string(n) + " vertices");
        }
        // Faces lying in a plane x, y or z = constant, on the side where each
        // of that coordinate's Newell terms is -0: a sum starts from +0, so
        // the normal's coordinate is +0. Two faces of each count go
        // together, each lying in another plane, and then each alone.
        for (int32_t n = 1; n <= 4; ++n) {
            for (int plane = 0; plane < 3; ++plane) {
                Face flat[2] = {Face(n), Face(n)};
                Face* pair[2] = {&flat[0], &flat[1]};
                for (int f = 0; f < 2; ++f) {
                    const int across = (plane + f) % 3;
                    for (int32_t k = 0; k < n; ++k) {
                        const double u = 1.0 + k + 0.5 * f;
                        const double v = -2.0 - 0.25 * k * k;
                        const Location3 inX(3.0, v, u);
                        const Location3 inY(v, 2.0, -u);
                        const Location3 inZ(-u, v, 1.5);
                        flat[f].getVertices()[size_t(k)] = across == 0 ? inX : across == 1 ? inY : inZ;
                    }
                    flat[f].resizeEdgeData();
                }
                for (const bool together : {true, false}) {
                    if (together) {
                        projectFacesParallel(pair, 2, view, keepsZeros);
                    } else {
                        for (Face* face : pair) {
                            face->projectParallel(view, keepsZeros);
                        }
                    }
                    for (int f = 0; f < 2; ++f) {
                        const std::string which = code + (together ? "flat together, " : "flat alone, ") +
                                                  std::to_string(n) + " vertices, plane " +
                                                  std::to_string((plane + f) % 3);
                        if (n > 2) {
                            EXPECT_FALSE(std::signbit(flat[f].mProjectedPlane[(plane + f + 2) % 3])) << which;
                        }
                        expectProjectedAsReference(flat[f], keepsZeros, which);
                    }
                }
            }
        }
        // Two vertices and a point: Newell's sum has no length, the normal stays.
        Face segment(2);
        segment.getVertices() = {Location3(1, 2, 3), Location3(4, 5, 6)};
        segment.resizeEdgeData();
        segment.mProjectedPlane[2] = 0.75;
        segment.projectParallel(view, eyePlane);
        EXPECT_EQ(segment.mProjectedPlane[2], 0.75) << code;
        // Likewise for two such faces projected together.
        Face segments[2] = {Face(2), Face(2)};
        segments[0].getVertices() = {Location3(1, 2, 3), Location3(4, 5, 6)};
        segments[1].getVertices() = {Location3(-1, 2, 3), Location3(-4, 5, 6)};
        Face* pair[2] = {&segments[0], &segments[1]};
        for (Face* face : pair) {
            face->resizeEdgeData();
            face->mProjectedPlane[2] = 0.75;
        }
        projectFacesParallel(pair, 2, view, eyePlane);
        for (const Face& face : segments) {
            EXPECT_EQ(face.mProjectedPlane[2], 0.75) << code;
            expectProjectedAsReference(face, eyePlane, code + "segments together");
        }
        // Four triangles together, whose normals are made unit together:
        // two whose points all meet (none in the last round) keep their
        // normal, the others get theirs, each wherever it stands among the
        // four.
        for (int without = 0; without <= 4; ++without) {
            Face triangles[4] = {Face(3), Face(3), Face(3), Face(3)};
            Face* four[4] = {&triangles[0], &triangles[1], &triangles[2], &triangles[3]};
            for (int k = 0; k < 4; ++k) {
                const bool flat = without < 4 && (k == without || k == (without + 1) % 4);
                const double shift = 0.5 * k;
                triangles[k].getVertices() = {Location3(1 + shift, 2, 3), Location3(flat ? 1 + shift : 4, 5, 6 - shift),
                                              Location3(flat ? 1 + shift : -2, flat ? 2 : 7, flat ? 3 : 1 + shift)};
                triangles[k].resizeEdgeData();
                triangles[k].mProjectedPlane[2] = 0.75;
            }
            projectFacesParallel(four, 4, view, eyePlane);
            for (int k = 0; k < 4; ++k) {
                const std::string which = code + "four together, face " + std::to_string(k) + " of " +
                                          std::to_string(without);
                if (without < 4 && (k == without || k == (without + 1) % 4)) {
                    EXPECT_EQ(triangles[k].mProjectedPlane[2], 0.75) << which;
                }
                expectProjectedAsReference(triangles[k], eyePlane, which);
            }
        }
    }

    // A face large enough for the threaded loop.
    Face large(Face::kParallelProjectionVertices);
    for (int32_t k = 0; k < Face::kParallelProjectionVertices; ++k) {
        large.getVertices()[size_t(k)] = Location3(double(k % 1000) - 500.0, double(k / 1000), double(k % 7));
    }
    large.resizeEdgeData();
    large.projectParallel(view, eyePlane);
    expectProjectedAsReference(large, eyePlane, "threaded");
}

TEST(ViewSceneTest, ProjectionKeepsBehindTheEyeApartAndTurnsPictures)
{
    devTrans3 view(400.0, 300.0);
    CameraPlacement placement;
    placement.viewSegment = segment3(Location3(0, -100, 0), Location3(0, 100, 0));
    placement.perspective = true;
    placement.fieldOfView = 1.0;
    placement.nearDist = 1.0;
    view.placeFromCamera(placement);
    ASSERT_TRUE(view.isPerspective());
    view.setGeneration(7);

    // Wholly behind: empty bounds and a zero projected normal.
    Face behind(3);
    behind.getVertices() = {Location3(0, -200, 0), Location3(1, -200, 0), Location3(1, -200, 1)};
    behind.resizeEdgeData();
    behind.mProjectedPlane[2] = 1.0;
    behind.projectPerspective(view);
    EXPECT_EQ(behind.getProjectedMinX(), DBL_MAX);
    EXPECT_EQ(behind.getProjectedMaxX(), -DBL_MAX);
    EXPECT_EQ(behind.mProjectedPlane[2], 0.0);
    EXPECT_EQ(behind.mProjectionStamp, 7);

    // A vertex on the eye plane (w = 0) counts as behind: unbounded.
    Face crossing(3);
    crossing.getVertices() = {Location3(0, -100, 0), Location3(1, 0, 0), Location3(0, 0, 1)};
    crossing.resizeEdgeData();
    crossing.projectPerspective(view);
    EXPECT_EQ(crossing.getProjectedMinX(), -DBL_MAX);
    EXPECT_EQ(crossing.getProjectedMaxY(), DBL_MAX);

    // Collinear projections keep the old normal.
    Face flat(3);
    flat.getProjected() = {Location3(0, 0, 0), Location3(1, 1, 1), Location3(2, 2, 2)};
    flat.mProjectedPlane[0] = 0.25;
    flat.updateProjectedPlane();
    EXPECT_EQ(flat.mProjectedPlane[0], 0.25);

    // A picture face facing +x turned towards a direction along +y.
    Face picture(4);
    picture.getVertices() = {Location3(0, -1, 0), Location3(0, 1, 0), Location3(0, 1, 2), Location3(0, -1, 2)};
    picture.resizeEdgeData();
    picture.updateBounds();
    picture.mListIndex = 12;
    picture.mSwitchedEdge = 2;
    const Vector3 before = picture.getNormal();
    const pvector along(Location2(0, 0), Vector2(0.0, 1.0));
    std::unique_ptr<Face> copy(picture.rotateTowards(along, 0));
    ASSERT_NE(copy.get(), &picture);
    EXPECT_EQ(copy->mListIndex, -1);
    EXPECT_EQ(copy->mSwitchedEdge, 255);
    EXPECT_DOUBLE_EQ(picture.getVertices()[0].y, -1.0) << "the source stays";
    EXPECT_NEAR(copy->getUnitNormal().dy, 1.0, 1e-12);
    EXPECT_NEAR(copy->getUnitNormal().dx, 0.0, 1e-12);
    Face* same = picture.rotateTowards(along, 2);
    EXPECT_EQ(same, &picture);
    EXPECT_EQ(picture.mListIndex, 12);
    EXPECT_NE(picture.getNormal().dx, before.dx) << "turned in place";
}

TEST(ViewSceneTest, TheDepthRangeFollowsTheSceneOrAClippingCamera)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    scene.setConv3D(topView());
    Location3 hi;
    Location3 lo;
    scene.setDepthRange(hi, lo);
    EXPECT_EQ(hi.x, 1.0);
    EXPECT_EQ(lo.z, -1.0) << "no faces: the unit box";

    // A flat scene seen face-on: every corner at one distance, margin 0.1.
    plan3D& model = *floorPlan.getPlan3D();
    addQuad(model, {Location3(-50, -50, 0), Location3(50, -50, 0), Location3(50, 50, 0), Location3(-50, 50, 0)});
    model.invalidateViews();
    scene.setDepthRange(hi, lo);
    EXPECT_NEAR(scene.getConv3D()->getNearDist(), 500.0 - 0.1, 1e-9);
    EXPECT_NEAR(scene.getConv3D()->getFarDist(), 500.0 + 0.1, 1e-9);

    // An elevation whose camera's back clipping lies before the scene.
    camera elevationCamera(document.get());
    elevationCamera.setElevationCamera(true);
    elevationCamera.setFocalDistance(100.0);
    viewScene elevation(document.get(), &floorPlan, 5, false, false);
    elevation.setConv3D(topView());
    elevation.setCamera(&elevationCamera);
    elevation.setDepthRange(hi, lo);
    EXPECT_DOUBLE_EQ(elevation.getConv3D()->getNearDist(), 500.0 - 0.1);
    EXPECT_DOUBLE_EQ(elevation.getConv3D()->getFarDist(), 500.0 - 0.1 + 1.0);

    // A clipping camera: near one foot, far bounded, in both unit systems.
    camera clipping(document.get());
    clipping.setClipping(true);
    clipping.setNearDistance(1.0);
    scene.setCamera(&clipping);
    struct Case {
        bool metric;
        double nearDistance;
        double farDistance;
    };
    for (const Case& c : {Case{false, 12.0, 2448.0}, Case{true, 30.0, 6120.0}}) {
        UnitSystemGuard units(c.metric);
        scene.setDepthRange(hi, lo);
        EXPECT_DOUBLE_EQ(scene.getConv3D()->getNearDist(), c.nearDistance) << c.metric;
        EXPECT_DOUBLE_EQ(scene.getConv3D()->getFarDist(), c.farDistance) << c.metric;
    }
    clipping.setNearDistance(200000.0);
    scene.setDepthRange(hi, lo);
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getFarDist(), 200000.0 + 120.0) << "at least near + 10 feet";
    clipping.setNearDistance(1.0);
    clipping.setPosition(Location2(-300000.0, 0.0));
    clipping.setDirection(Vector2(1.0, 0.0));
    scene.setDepthRange(hi, lo);
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getFarDist(), 120000.0) << "at most 10,000 feet";
    scene.setCamera(nullptr);
    elevation.setCamera(nullptr);
}

TEST(ViewSceneTest, ACameraClippedCollectionCutsAtTheNearPlane)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    const int slot = model.indexOfView(&scene);
    camera eye(document.get());
    scene.setCamera(&eye);
    devTrans3 view = topView();
    view.setCameraClipped(true);
    view.setDepthRange(100.0, 900.0);
    scene.setConv3D(view);
    // The eye stands at z = 500 looking down: z above 400 is nearer than 100.
    Face* above = addQuad(model, {Location3(-5, 5, 450), Location3(5, 5, 450), Location3(5, -5, 450), Location3(-5, -5, 450)});
    Face* across = addQuad(model, {Location3(-5, 5, 450), Location3(5, 5, 450), Location3(5, -5, 300), Location3(-5, -5, 300)});
    Face* below = addQuad(model, {Location3(-5, 5, 0), Location3(5, 5, 0), Location3(5, -5, 0), Location3(-5, -5, 0)});
    // Kept by the camera's clipping: only the near plane of the volume counts
    // here, since the scene leaves the sides alone.
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    // setDepthRange is skipped only for elevations: a non-clipping camera
    // range would replace the near distance, so the camera clips.
    eye.setClipping(true);
    eye.setNearDistance(100.0);
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    const std::vector<Face*>& got = scene.getFaces();
    EXPECT_EQ(std::find(got.begin(), got.end(), above), got.end());
    EXPECT_TRUE(above->isHiddenInView(slot)) << "wholly nearer than the near plane";
    EXPECT_NE(std::find(got.begin(), got.end(), below), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), across), got.end()) << "replaced by its piece";
    ASSERT_EQ(scene.getViewCopies().size(), 1u);
    const Face* piece = scene.getViewCopies()[0];
    EXPECT_NE(std::find(got.begin(), got.end(), piece), got.end()) << "the piece is collected";
    for (const Location3& p : piece->getVertices()) {
        EXPECT_LE(p.z, 400.0 + 1e-6);
    }
    EXPECT_EQ(piece->mSwitchedEdge, piece->getVertexCount() - 1) << "the cut is its last edge";
    scene.setCamera(nullptr);
}

// A wall-elevation camera clips at the sides of the picture too: a face
// across the near plane and the left side is cut at the near plane, then
// at the left side; only the last piece stays.
TEST(ViewSceneTest, AFaceAcrossTheNearPlaneAndTheLeftSideIsCutAtBoth)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    camera eye(document.get());
    eye.setKind(4);
    eye.setClipping(true);
    eye.setNearDistance(100.0);
    scene.setCamera(&eye);
    devTrans3 view = topView();
    view.setCameraClipped(true);
    view.setDepthRange(100.0, 900.0);
    scene.setConv3D(view);
    // The world x that the left side of the picture shows.
    const double side = view.deviceToPlan3(Location3(0.0, 150.0, view.planToDevice3(Location3(0, 0, 0)).z)).x;
    Face* across = addQuad(model, {Location3(side - 10, 5, 450), Location3(side + 10, 5, 450),
                                   Location3(side + 10, -5, 300), Location3(side - 10, -5, 300)});
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    const std::vector<Face*>& got = scene.getFaces();
    EXPECT_EQ(std::find(got.begin(), got.end(), across), got.end()) << "replaced by its piece";
    ASSERT_EQ(scene.getViewCopies().size(), 1u) << "the middle piece was deleted";
    const Face* piece = scene.getViewCopies()[0];
    EXPECT_NE(std::find(got.begin(), got.end(), piece), got.end());
    bool atNear = false;
    bool atSide = false;
    for (const Location3& p : piece->getVertices()) {
        EXPECT_LE(p.z, 400.0 + 1e-6);
        EXPECT_GE(p.x, side - 1e-6);
        atNear = atNear || std::fabs(p.z - 400.0) < 1e-6;
        atSide = atSide || std::fabs(p.x - side) < 1e-6;
    }
    EXPECT_TRUE(atNear && atSide) << "cut at both planes";
    scene.setCamera(nullptr);
}

// A new transform shows again what the last one hid, and the window it is
// fitted to spans every face of the model, also those the request left out.
TEST(ViewSceneTest, ANewTransformShowsTheHiddenFacesAndFitsTheWindowToTheWholeModel)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    const int slot = model.indexOfView(&scene);
    camera eye(document.get());
    eye.setClipping(true);
    eye.setNearDistance(100.0);
    scene.setCamera(&eye);
    devTrans3 clippedView = topView();
    clippedView.setCameraClipped(true);
    clippedView.setDepthRange(100.0, 900.0);
    scene.setConv3D(clippedView);
    Face* above = addQuad(model, {Location3(-5, 5, 450), Location3(5, 5, 450), Location3(5, -5, 450), Location3(-5, -5, 450)});
    Face* below = addQuad(model, {Location3(-5, 5, 0), Location3(5, 5, 0), Location3(5, -5, 0), Location3(-5, -5, 0)});
    Face* aside = addQuad(model, {Location3(150, 5, 0), Location3(160, 5, 0), Location3(160, -5, 0), Location3(150, -5, 0)});
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    ASSERT_TRUE(above->isHiddenInView(slot)) << "nearer than the near plane";

    // A parallel view without the camera's clipping, asked for the part of
    // the picture left of the face aside.
    scene.setCamera(nullptr);
    devTrans3 plainView(400.0, 300.0);
    plainView.placeCamera(Location3(0, 0, 0), 700.0, 0.0, 0.0);
    scene.setConv3D(plainView);
    const double asideX = plainView.planToDevice3(Location3(155, 0, 0)).x;
    const double belowX = plainView.planToDevice3(Location3(0, 0, 0)).x;
    const double between = (asideX + belowX) / 2.0;
    const std::array<double, 4> part = {asideX > belowX ? -1e6 : between, -1e6, asideX > belowX ? between : 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), part), 1);
    const std::vector<Face*>& got = scene.getFaces();
    const auto has = [&](const Face* f) { return std::find(got.begin(), got.end(), f) != got.end(); };
    EXPECT_FALSE(above->isHiddenInView(slot));
    EXPECT_TRUE(has(above)) << "the new transform shows it";
    EXPECT_TRUE(has(below));
    EXPECT_FALSE(has(aside)) << "outside the request";

    double x0 = DBL_MAX;
    double y0 = DBL_MAX;
    double x1 = -DBL_MAX;
    double y1 = -DBL_MAX;
    for (const Face* face : {above, below, aside}) {
        x0 = std::min(x0, face->getProjectedMinX());
        y0 = std::min(y0, face->getProjectedMinY());
        x1 = std::max(x1, face->getProjectedMaxX());
        y1 = std::max(y1, face->getProjectedMaxY());
    }
    const double margin = (x1 - x0) / 40.0;
    const devTrans3::Window2D& window = scene.getConv3D()->getWindow2D();
    EXPECT_EQ(window.x0, x0 - margin);
    EXPECT_EQ(window.y0, y0 - margin);
    EXPECT_EQ(window.x1, x1 + margin);
    EXPECT_EQ(window.y1, y1 + margin);
}

namespace {

// Seen from above these corners run one way (facing the eye of topView()).
const std::array<Location3, 4> kSeenFromAbove = {Location3(-5, 5, 0), Location3(5, 5, 0), Location3(5, -5, 0),
                                                 Location3(-5, -5, 0)};

// A face seen from the front, and faces seen from behind: plain, two-sided,
// picked from both sides, and picked from both sides with the special pen.
struct FacingFaces {
    Face* front;
    Face* back;
    Face* twoSided;
    Face* keptAway;
    Face* specialBack;
};

FacingFaces addFacingFaces(plan3D& model)
{
    const std::array<Location3, 4> away = {kSeenFromAbove[3], kSeenFromAbove[2], kSeenFromAbove[1],
                                           kSeenFromAbove[0]};
    FacingFaces faces{};
    faces.front = addQuad(model, kSeenFromAbove);
    faces.back = addQuad(model, away);
    faces.twoSided = addQuad(model, away);
    faces.twoSided->setFlag(Face::kTwoSided, 1);
    faces.keptAway = addQuad(model, away);
    faces.keptAway->setFlag(Face::kPickBothSides, 1);
    faces.specialBack = addQuad(model, away);
    faces.specialBack->setFlag(Face::kSpecialPen, 1);
    faces.specialBack->setFlag(Face::kPickBothSides, 1);
    return faces;
}

} // namespace

TEST(ViewSceneTest, BackFacesAndPictureCopiesFollowTheirFlags)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    camera eye(document.get());
    eye.setClipping(true);
    scene.setCamera(&eye);
    devTrans3 view = topView();
    view.setCameraClipped(true);
    scene.setConv3D(view);
    const FacingFaces faces = addFacingFaces(model);
    Face* front = faces.front;
    Face* back = faces.back;
    Face* twoSided = faces.twoSided;
    Face* keptAway = faces.keptAway;
    Face* specialBack = faces.specialBack;
    // Seen from the front the special pen keeps a face once its layer is shown.
    std::shared_ptr<layerSpec> specialLayer = scene.getLayerSpec(-56);
    ASSERT_NE(specialLayer, nullptr);
    specialLayer->setDisplayed(true);
    Face* specialFront = addQuad(model, kSeenFromAbove);
    specialFront->setFlag(Face::kSpecialPen, 1);
    Face* picture = addQuad(model, {Location3(0, -1, 0), Location3(0, 1, 0), Location3(0, 1, 2), Location3(0, -1, 2)}, 90);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    const std::vector<Face*> got = scene.getFaces();
    const auto has = [&](const Face* f) { return std::find(got.begin(), got.end(), f) != got.end(); };
    ASSERT_GT(front->mProjectedPlane[2], 0.0);
    EXPECT_TRUE(has(front));
    EXPECT_FALSE(has(back));
    EXPECT_TRUE(has(twoSided));
    EXPECT_TRUE(has(keptAway)) << "the 17th flag keeps a face seen from behind";
    EXPECT_TRUE(has(specialFront));
    EXPECT_FALSE(has(specialBack)) << "unless it has the special pen";
    EXPECT_FALSE(has(picture)) << "replaced by a turned copy";
    ASSERT_FALSE(scene.getViewCopies().empty());
    const Face* copy = scene.getViewCopies().back();
    EXPECT_GE(copy->mListIndex, 7 + 499);
    EXPECT_EQ(copy->mObjectNumber, picture->mListIndex);
    // The next collection (after a refresh) deletes the old copy.
    scene.refreshScene();
    EXPECT_TRUE(scene.getViewCopies().empty());
    scene.setCamera(nullptr);
}

// Without the camera's clipping or focus objects: faces seen from behind
// stay out unless their flags keep them, and a face hidden in the view's
// slot stays out while the transform is the same.
TEST(ViewSceneTest, AParallelCollectionLeavesOutFacesSeenFromBehindAndFacesHiddenInItsSlot)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    const int slot = model.indexOfView(&scene);
    scene.setConv3D(topView());
    const FacingFaces faces = addFacingFaces(model);
    Face* hidden = addQuad(model, kSeenFromAbove);
    std::shared_ptr<layerSpec> specialLayer = scene.getLayerSpec(-56);
    ASSERT_NE(specialLayer, nullptr);
    specialLayer->setDisplayed(true);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    // The same transform again, with one face hidden in the view's slot.
    hidden->setHiddenInView(slot, true);
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    const std::vector<Face*> got = scene.getFaces();
    const auto has = [&](const Face* f) { return std::find(got.begin(), got.end(), f) != got.end(); };
    ASSERT_GT(faces.front->mProjectedPlane[2], 0.0);
    ASSERT_LT(faces.back->mProjectedPlane[2], 0.0);
    EXPECT_TRUE(has(faces.front));
    EXPECT_FALSE(has(hidden)) << "hidden in the view's slot";
    EXPECT_TRUE(hidden->isHiddenInView(slot));
    EXPECT_FALSE(has(faces.back));
    EXPECT_TRUE(has(faces.twoSided));
    EXPECT_TRUE(has(faces.keptAway));
    EXPECT_FALSE(has(faces.specialBack));
    EXPECT_EQ(got.size(), 3u);
}

namespace {

// A face part that hides its faces from every view.
struct HidingPart : FaceObject {
    lobject* getObject() override { return nullptr; }
    void setFacesValid(bool) override {}
    bool isFaceShownIn(const Face&, const viewScene&) override { return false; }
};

} // namespace

// The collection keeps just the faces the face filter lets through, with
// what the scene shows as it stands at each collection: the marks of the
// face, the special pen's layer, the first floor's layer, the face's owner
// and the rules of its kind.
TEST(ViewSceneTest, TheCollectionKeepsTheFacesTheFaceFilterAccepts)
{
    auto document = sceneDocument(2);
    HidingPart hiding;
    for (int floor : {0, 1}) {
        plan& floorPlan = *document->getFloorPlan(floor);
        viewScene scene(document.get(), &floorPlan, 2, false, false);
        plan3D& model = *floorPlan.getPlan3D();
        scene.setConv3D(topView());
        std::shared_ptr<layerSpec> specialLayer = scene.getLayerSpec(-56);
        std::shared_ptr<layerSpec> firstFloorLayer = scene.getLayerSpec(-31);
        ASSERT_NE(specialLayer, nullptr);
        ASSERT_NE(firstFloorLayer, nullptr);
        Face* plain = addQuad(model, kSeenFromAbove);
        Face* deleted = addQuad(model, kSeenFromAbove);
        deleted->setFlag(Face::kDeletedInView, 1);
        Face* otherType = addQuad(model, kSeenFromAbove);
        otherType->setFlag(Face::kHiddenUnfiltered, 1);
        Face* thisType = addQuad(model, kSeenFromAbove);
        thisType->setFlag(Face::kHiddenFiltered, 1);
        Face* special = addQuad(model, kSeenFromAbove);
        special->setFlag(Face::kSpecialPen, 1);
        Face* hidden = addQuad(model, kSeenFromAbove);
        hidden->setOwner(&hiding);
        Face* roof = addQuad(model, kSeenFromAbove, 70);
        struct Case {
            bool specialShown;
            bool firstFloorShown;
        };
        for (const Case& c : {Case{false, true}, Case{true, false}, Case{true, true}, Case{false, false}}) {
            specialLayer->setDisplayed(c.specialShown);
            firstFloorLayer->setDisplayed(c.firstFloorShown);
            const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
            ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
            const std::vector<Face*> got = scene.getFaces();
            const auto has = [&](const Face* f) { return std::find(got.begin(), got.end(), f) != got.end(); };
            const bool floorShown = floor != 0 || c.firstFloorShown;
            const std::string at = "floor " + std::to_string(floor) + ", special pen layer " +
                                   std::to_string(c.specialShown) + ", first floor layer " +
                                   std::to_string(c.firstFloorShown);
            EXPECT_EQ(has(plain), floorShown) << at;
            EXPECT_FALSE(has(deleted)) << at;
            EXPECT_FALSE(has(otherType)) << at;
            EXPECT_EQ(has(thisType), floorShown) << at;
            EXPECT_EQ(has(special), floorShown && c.specialShown) << at;
            EXPECT_FALSE(has(hidden)) << at;
            EXPECT_FALSE(has(roof)) << at << ": roofs show in the all-floor views only";
            for (const Face* f : {plain, deleted, otherType, thisType, special, hidden, roof}) {
                EXPECT_EQ(has(f), scene.acceptsFace(nullptr, *model.getFaces()[size_t(f->mListIndex)], false))
                    << at << ", face " << f->mListIndex << ": as the single-face answer";
            }
        }
        hidden->setOwner(nullptr);
    }
}

// The request rectangle takes a face whose bounds touch it on any side and
// leaves out one whose bounds stop a step short of it.
TEST(ViewSceneTest, TheCollectionTakesAFaceThatTouchesTheRectangle)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    scene.setConv3D(topView());
    Face* face = addQuad(model, kSeenFromAbove);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    ASSERT_EQ(scene.getFaces().size(), 1u);
    const double minX = face->getProjectedMinX();
    const double minY = face->getProjectedMinY();
    const double maxX = face->getProjectedMaxX();
    const double maxY = face->getProjectedMaxY();
    ASSERT_LT(minX, maxX);
    ASSERT_LT(minY, maxY);
    const double big = 1e6;
    struct Case {
        const char* side;
        std::array<double, 4> touching;
        std::array<double, 4> short_;
    };
    const Case cases[] = {
        {"left", {maxX, -big, big, big}, {std::nextafter(maxX, big), -big, big, big}},
        {"top", {-big, maxY, big, big}, {-big, std::nextafter(maxY, big), big, big}},
        {"right", {-big, -big, minX, big}, {-big, -big, std::nextafter(minX, -big), big}},
        {"bottom", {-big, -big, big, minY}, {-big, -big, big, std::nextafter(minY, -big)}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), c.touching), 1);
        EXPECT_EQ(scene.getFaces().size(), 1u) << "touching on the " << c.side;
        ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), c.short_), 1);
        EXPECT_TRUE(scene.getFaces().empty()) << "short of the " << c.side;
    }
}

// A model face is the model's to delete even when it carries the view-piece
// flag: turning it towards a camera-clipped view hides it and copies it, as
// any model face, and never frees it under the model's own pointer.
TEST(ViewSceneTest, APictureFaceOfTheModelMarkedAsAViewPieceStaysTheModels)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    camera eye(document.get());
    eye.setClipping(true);
    scene.setCamera(&eye);
    devTrans3 view = topView();
    view.setCameraClipped(true);
    scene.setConv3D(view);
    Face* picture = addQuad(model, {Location3(0, -1, 0), Location3(0, 1, 0), Location3(0, 1, 2), Location3(0, -1, 2)}, 90);
    picture->setFlag(Face::kViewPiece, 1);
    const int slot = model.indexOfView(&scene);
    ASSERT_GE(slot, 0);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
        ASSERT_EQ(model.getFaces().back().get(), picture);
        EXPECT_TRUE(picture->isHiddenInView(slot)) << "round " << round;
        EXPECT_TRUE(picture->isCopiedInView(slot)) << "round " << round;
        ASSERT_EQ(scene.getViewCopies().size(), 1u) << "round " << round;
        const Face* copy = scene.getViewCopies().back();
        EXPECT_NE(copy, picture);
        EXPECT_EQ(copy->mObjectNumber, picture->mListIndex);
        EXPECT_EQ(picture->getVertexCount(), 4);
        scene.refreshScene();
    }
    scene.setCamera(nullptr);
}

// Collected again with the same transform and no refresh, a camera-clipped
// view makes its copies and clip pieces afresh: the earlier ones go, and a
// pick finds each face once.
TEST(ViewSceneTest, ACameraClippedViewCollectedAgainHoldsItsCopiesOnce)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    camera eye(document.get());
    eye.setClipping(true);
    scene.setCamera(&eye);
    devTrans3 view = topView();
    view.setCameraClipped(true);
    scene.setConv3D(view);
    addQuad(model, {Location3(0, -1, 0), Location3(0, 1, 0), Location3(0, 1, 2), Location3(0, -1, 2)}, 90);
    addQuad(model, {Location3(3, -1, 0), Location3(3, 1, 0), Location3(3, 1, 2), Location3(3, -1, 2)}, 90);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    std::vector<size_t> copies;
    std::vector<size_t> collected;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
        copies.push_back(scene.getViewCopies().size());
        collected.push_back(scene.getFaces().size());
        std::vector<const Face*> seen(scene.getFaces().begin(), scene.getFaces().end());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a face listed twice, round " << round;
    }
    EXPECT_EQ(copies, (std::vector<size_t>{2, 2, 2}));
    EXPECT_EQ(collected[1], collected[0]);
    EXPECT_EQ(collected[2], collected[0]);
    scene.setCamera(nullptr);
}

TEST(ViewSceneTest, TheFaceFilterRulesTable)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene floorOverview(document.get(), &floorPlan, 2, false, false);
    viewScene fullOverview(document.get(), &floorPlan, 3, false, false);
    Face face(3);
    face.getVertices() = {Location3(0, 0, 0), Location3(1, 0, 0), Location3(0, 1, 0)};
    face.mFloor = 1;
    EXPECT_TRUE(floorOverview.acceptsFace(nullptr, face, false));
    face.setFlag(Face::kDeletedInView, 1);
    EXPECT_FALSE(floorOverview.acceptsFace(nullptr, face, false));
    face.setFlag(Face::kDeletedInView, 0);

    // The flag of the other view type.
    face.setFlag(Face::kHiddenUnfiltered, 1);
    EXPECT_FALSE(floorOverview.acceptsFace(nullptr, face, false));
    floorOverview.setFilterFlag(1);
    EXPECT_TRUE(floorOverview.acceptsFace(nullptr, face, false));
    face.setFlag(Face::kHiddenUnfiltered, 0);
    face.setFlag(Face::kHiddenFiltered, 1);
    EXPECT_FALSE(floorOverview.acceptsFace(nullptr, face, false));
    floorOverview.setFilterFlag(0);
    EXPECT_TRUE(floorOverview.acceptsFace(nullptr, face, false));
    face.setFlag(Face::kHiddenFiltered, 0);

    // A piece whose source face is deleted.
    plan3D& model = *floorPlan.getPlan3D();
    Face* source = addQuad(model, {Location3(0, 0, 0), Location3(1, 0, 0), Location3(1, 1, 0), Location3(0, 1, 0)});
    source->setFlag(Face::kDeletedInView, 1);
    Face piece(face);
    piece.setFlag(Face::kViewPiece, 1);
    piece.mObjectNumber = source->mListIndex;
    EXPECT_FALSE(floorOverview.acceptsFace(nullptr, piece, false));
    source->setFlag(Face::kDeletedInView, 0);
    EXPECT_TRUE(floorOverview.acceptsFace(nullptr, piece, false));

    // Roofs only in the all-floor views.
    face.mKind = 70;
    EXPECT_FALSE(floorOverview.acceptsFace(nullptr, face, false));
    EXPECT_TRUE(fullOverview.acceptsFace(nullptr, face, false));

    // A detail face collapsed on screen with every edge drawn.
    Face detail(4);
    detail.mKind = 45;
    detail.getProjected() = {Location3(0, 0, 0), Location3(0.2, 0, 0), Location3(0.4, 0.4, 0), Location3(0, 0.2, 0)};
    for (int e = 0; e < 4; ++e) {
        detail.setEdgeDrawn(e, true);
    }
    EXPECT_FALSE(viewScene::acceptsSmallFace(detail, false));
    EXPECT_TRUE(viewScene::acceptsSmallFace(detail, true));
    detail.setEdgeDrawn(1, false);
    EXPECT_TRUE(viewScene::acceptsSmallFace(detail, false));
    Face line(2);
    EXPECT_FALSE(viewScene::acceptsSmallFace(line, false));
}

TEST(ViewSceneTest, FramingMembersFarInFrontOfAnElevationCameraAreLeftOut)
{
    auto document = sceneDocument(2);
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene elevation(document.get(), &floorPlan, 4, false, false);
    camera eye(document.get());
    eye.setPosition(Location2(0, 0));
    eye.setDirection(Vector2(0.0, 1.0));
    elevation.setCamera(&eye);
    frameBox member;
    member.setWidth(2.0);
    Face face(3);
    face.mKind = 93;
    face.setOwner(&member);
    struct Case {
        double start;
        double end;
        int16_t depth;
        bool shown;
    };
    for (const Case& c : {Case{30, 40, 24, false}, Case{10, 20, 24, true}, Case{-1, 5, 24, true}, Case{-3, 5, 24, false},
                          Case{30, 40, 0, true}}) {
        member.setAxis(pvector(Location2(0, c.start), Location2(0, c.end)));
        elevation.setFramingViewDepth(c.depth);
        EXPECT_EQ(elevation.acceptsFramingFace(face), c.shown) << c.start << " " << c.depth;
    }
    // Framing is ruled by the plan settings: without them the filter does
    // not answer, in any kind of view.
    document->setGenInfo(nullptr);
    viewScene overview(document.get(), &floorPlan, 3, false, false);
    for (viewScene* scene : {&elevation, &overview}) {
        try {
            (void)scene->acceptsFramingFace(face);
            ADD_FAILURE() << "a framing face was filtered without plan settings";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("'gn'"), std::string::npos) << error.what();
        }
    }
    face.setOwner(nullptr);
    elevation.setCamera(nullptr);
}

namespace {

std::vector<std::string> gProgressMessages;
std::string gProgressTitle;

class RecordingProgress : public ProgressShow {
public:
    bool setValue(double) override { return true; }
    void setMessage(const std::string& text) override { gProgressMessages.push_back(text); }
};

std::unique_ptr<ProgressShow> makeRecordingProgress(int16_t stringId, double, int32_t)
{
    gProgressTitle = std::to_string(stringId);
    return std::make_unique<RecordingProgress>();
}

int gBuilt = 0;
void countingBuild(plan3D& model, Plan3DBuildProgress* progress)
{
    ++gBuilt;
    model.build(progress);
}

// A builder whose allocations fail on the second floor.
void failingBuild(plan3D& model, Plan3DBuildProgress* progress)
{
    if (gBuilt++ == 1) {
        throw std::bad_alloc();
    }
    model.build(progress);
}

struct RebuildHooks {
    ProgressShowMaker oldMaker = setProgressShowMaker(&makeRecordingProgress);
    ModelBuildStep oldStep;
    explicit RebuildHooks(ModelBuildStep step) : oldStep(setModelBuildStep(step))
    {
        gProgressMessages.clear();
        gProgressTitle.clear();
        gBuilt = 0;
    }
    ~RebuildHooks()
    {
        setProgressShowMaker(oldMaker);
        setModelBuildStep(oldStep);
    }
};

} // namespace

TEST(ViewSceneTest, TheModelsInUseAreRebuiltUnderAProgressDialog)
{
    auto document = sceneDocument(3);
    RebuildHooks hooks(&countingBuild);
    // No view uses a model: nothing is rebuilt, even forced.
    document->getFloorPlan(0)->setPlan3D(std::make_shared<plan3D>(document->getFloorPlan(0), nullptr));
    EXPECT_FALSE(rebuildDocument3DModels(*document, true));
    EXPECT_EQ(gBuilt, 0);
    EXPECT_TRUE(gProgressTitle.empty()) << "no dialog";

    viewScene full(document.get(), document->getFloorPlan(1), 9, false, false);
    full.registerWithModels();
    EXPECT_TRUE(rebuildDocument3DModels(*document, false));
    EXPECT_EQ(gBuilt, 3);
    EXPECT_EQ(gProgressTitle, "6822");
    EXPECT_EQ(gProgressMessages, (std::vector<std::string>{"Build 3D Model Floor 0", "Build 3D Model Floor 1",
                                                           "Build 3D Model Floor 2"}));
    // Built and not forced: no dialog.
    gProgressTitle.clear();
    EXPECT_FALSE(rebuildDocument3DModels(*document, false));
    EXPECT_TRUE(gProgressTitle.empty());
}

TEST(ViewSceneTest, RunningOutOfMemoryFreesEveryModelAndRefusesLaterRebuilds)
{
    auto document = sceneDocument(3);
    viewScene full(document.get(), document->getFloorPlan(1), 9, false, false);
    full.registerWithModels();
    for (int floor = 0; floor < 3; ++floor) {
        addQuad(*document->getFloorPlan(floor)->getPlan3D(),
                {Location3(0, 0, 0), Location3(1, 0, 0), Location3(1, 1, 0), Location3(0, 1, 0)});
    }
    RebuildHooks hooks(&failingBuild);
    const auto reportsOf = [](int code) {
        int count = 0;
        for (const auto& entry : getMessagingSystem().history()) {
            count += entry.code == code ? 1 : 0;
        }
        return count;
    };
    const int before = reportsOf(272001044);
    EXPECT_FALSE(rebuildDocument3DModels(*document, true));
    EXPECT_TRUE(document->is3DOutOfMemory());
    for (int floor = 0; floor < 3; ++floor) {
        EXPECT_TRUE(document->getFloorPlan(floor)->getPlan3D()->getFaces().empty()) << floor;
    }
    EXPECT_EQ(reportsOf(272001044), before + 1);
    gBuilt = 0;
    EXPECT_FALSE(rebuildDocument3DModels(*document, false));
    EXPECT_EQ(gBuilt, 0) << "refused";
    EXPECT_EQ(reportsOf(272001044), before + 2);
}

// A build that ran out of memory is refused while the design stays as it
// was; once the design changes (what made the model too large may be gone)
// the models are built again, and build as any other time.
TEST(ViewSceneTest, AfterRunningOutOfMemoryAChangeOfTheDesignLetsTheModelsBuildAgain)
{
    auto document = sceneDocument(3);
    viewScene full(document.get(), document->getFloorPlan(1), 9, false, false);
    full.registerWithModels();
    const auto reportsOf = [](int code) {
        int count = 0;
        for (const auto& entry : getMessagingSystem().history()) {
            count += entry.code == code ? 1 : 0;
        }
        return count;
    };
    {
        RebuildHooks hooks(&failingBuild);
        EXPECT_FALSE(rebuildDocument3DModels(*document, true));
    }
    ASSERT_TRUE(document->is3DOutOfMemory());
    RebuildHooks hooks(&countingBuild);
    EXPECT_FALSE(rebuildDocument3DModels(*document, false));
    EXPECT_EQ(gBuilt, 0) << "refused while nothing changed";

    document->notifyDefaultsChanged();
    EXPECT_FALSE(document->is3DOutOfMemory());
    const int before = reportsOf(272001044);
    EXPECT_TRUE(rebuildDocument3DModels(*document, false));
    EXPECT_EQ(gBuilt, 3) << "every floor the scene shows";
    EXPECT_EQ(reportsOf(272001044), before);
    for (int floor = 0; floor < 3; ++floor) {
        EXPECT_TRUE(document->getFloorPlan(floor)->getPlan3D()->isBuilt()) << floor;
    }
}

TEST(ViewSceneTest, AnElevationKeepsTheElectricalsOfItsCameraRoomsAndItsClipPlanes)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene elevation(document.get(), &floorPlan, 4, false, false);
    auto kitchen = std::make_unique<room>();
    kitchen->setOutline({Location2(0, 0), Location2(100, 0), Location2(100, 100), Location2(0, 100)});
    auto inside = std::make_unique<Electrical>(document.get());
    inside->setStoredPosition(Location2(50, 50));
    auto outside = std::make_unique<Electrical>(document.get());
    outside->setStoredPosition(Location2(150, 50));
    floorPlan.getRooms().setAt(3, kitchen.get());
    floorPlan.getElectricals().push_back(inside.get());
    floorPlan.getElectricals().push_back(outside.get());

    elevation.collectRoomElectricals();
    EXPECT_TRUE(elevation.getRoomElectricals().empty()) << "no camera room yet";
    elevation.getCameraRooms() = {3, 7};
    elevation.collectRoomElectricals();
    EXPECT_EQ(elevation.getRoomElectricals(), (std::vector<lobject*>{inside.get()}));
    EXPECT_TRUE(elevation.containsElectrical(inside.get()));
    EXPECT_FALSE(elevation.containsElectrical(outside.get()));
    EXPECT_TRUE(elevation.isCameraRoom(7));
    EXPECT_FALSE(elevation.isCameraRoom(4));
    elevation.getFacingWalls() = {12};
    EXPECT_TRUE(elevation.isFacingWall(12));
    EXPECT_FALSE(elevation.isRoomCabinet(12));

    // The side planes bound the device x of a wall elevation; the first of a
    // kind is found, a later one of the kind wins the limit.
    devTrans3 view(400.0, 300.0);
    elevation.setConv3D(view);
    elevation.getClipPlanes() = {{0, view.deviceToPlan3(Location3(40, 0, -0.5)), Vector3(), {}},
                                 {1, view.deviceToPlan3(Location3(300, 0, -0.5)), Vector3(), {}},
                                 {1, view.deviceToPlan3(Location3(320, 0, -0.5)), Vector3(), {}}};
    ASSERT_NE(elevation.findClipPlane(1), nullptr);
    EXPECT_EQ(elevation.findClipPlane(1), &elevation.getClipPlanes()[1]);
    EXPECT_EQ(elevation.findClipPlane(2), nullptr);
    double left = -1.0;
    double right = -1.0;
    elevation.getElevationLimits(left, right);
    EXPECT_NEAR(left, 40.0, 1e-9);
    EXPECT_NEAR(right, 320.0, 1e-9);

    floorPlan.getElectricals().clear();
    floorPlan.getRooms().setAt(3, nullptr);
}

TEST(ViewSceneTest, TheFrontFacesUnderTheCellsOfARectangleAreThoseNearestTheViewer)
{
    viewScene scene(nullptr, nullptr);
    const auto flatFace = [](double x0, double y0, double x1, double y1, double depth) {
        auto face = std::make_unique<Face>(4);
        face->getProjected() = {Location3(x0, y0, depth), Location3(x1, y0, depth), Location3(x1, y1, depth),
                                Location3(x0, y1, depth)};
        face->updateProjectedBounds();
        return face;
    };
    // A far face over everything, a nearer one over the top left cell only.
    std::unique_ptr<Face> far = flatFace(-10, -10, 100, 100, -5.0);
    std::unique_ptr<Face> near = flatFace(-10, -10, 20, 20, -1.0);
    // Seen edge-on: projected c 0, wins the cells its bounds meet by its
    // largest depth.
    auto edgeOn = std::make_unique<Face>(4);
    edgeOn->getProjected() = {Location3(85, 0, -0.5), Location3(95, 0, -0.5), Location3(95, 0, -0.2),
                              Location3(85, 0, -0.2)};
    edgeOn->updateProjectedBounds();
    ASSERT_EQ(edgeOn->mProjectedPlane[2], 0.0);
    scene.getFaces() = {far.get(), nullptr, near.get(), edgeOn.get()};
    std::vector<Face*> picked;
    pickFrontFacesInRect(scene, picked, {0, 0, 90, 90});
    EXPECT_EQ(picked, (std::vector<Face*>{near.get(), edgeOn.get(), far.get()}));

    // A face nearest in all five cells is reported once.
    std::unique_ptr<Face> front = flatFace(-10, -10, 100, 100, 0.0);
    scene.getFaces().push_back(front.get());
    pickFrontFacesInRect(scene, picked, {0, 0, 90, 90});
    EXPECT_EQ(picked, (std::vector<Face*>{front.get()}));
    scene.getFaces().clear();
}

TEST(ViewSceneTest, TheLightOfTheModelsAndTheirMaterials)
{
    auto document = sceneDocument(3);
    plan& first = *document->getFloorPlan(1);
    first.setPlan3D(std::make_shared<plan3D>(&first, first.getGenInfo()));
    const Vector3 given = Vector3::fromLocation3(Location3(0.0, 0.0, -1.0));
    first.getPlan3D()->setLightDirectionOnce(given);
    // The model's first light stays; the scene takes it.
    viewScene scene(document.get(), &first, 2, false, false);
    scene.setLightDirection(Vector3::fromLocation3(Location3(1.0, 0.0, 0.0)));
    EXPECT_DOUBLE_EQ(scene.getSceneLightDirection().dz, given.dz);
    EXPECT_DOUBLE_EQ(first.getPlan3D()->getLightDirection().dz, given.dz);

    // A model without a light takes the scene's at registration.
    plan& second = *document->getFloorPlan(2);
    viewScene upper(document.get(), &second, 2, false, false);
    EXPECT_DOUBLE_EQ(second.getPlan3D()->getLightDirection().dx, viewScene::getDefaultLightDirection().dx);

    // Materials: the first call switches to colour, later ones do not, and an
    // applied model is left alone unless forced.
    EXPECT_EQ(scene.applyMaterials(false), 1);
    EXPECT_TRUE(first.getPlan3D()->areMaterialsApplied());
    first.getPlan3D()->setMaterialsApplied(false);
    EXPECT_EQ(scene.applyMaterials(false), 0);
    EXPECT_TRUE(first.getPlan3D()->areMaterialsApplied());
}

TEST(ViewSceneTest, ANewDeviceSizeScalesTheWindowWithTheWidth)
{
    viewScene scene(nullptr, nullptr);
    scene.setConv3D(devTrans3(400.0, 300.0));
    scene.setWindowRect({10, 20, 110, 220});
    scene.setDeviceSize(800.0, 600.0);
    const devTrans3::Window2D& window = scene.getConv3D()->getWindow2D();
    EXPECT_DOUBLE_EQ(window.x0, 20.0);
    EXPECT_DOUBLE_EQ(window.y1, 440.0);
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getXDev(), 800.0);
    scene.setDeviceSize(0.0, 600.0);
    EXPECT_DOUBLE_EQ(scene.getConv3D()->getXDev(), 800.0) << "a zero size changes nothing";
}

// A shaded view never collects faces, yet Fill Window and a new view's
// zoom read the scene's extent: it is the box round the faces of the
// models the scene shows, not round its collected list.
TEST(ViewSceneTest, TheExtentIsTheShownModelsFacesWhetherCollectedOrNot)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    scene.setConv3D(topView());
    BoundingBox none;
    EXPECT_FALSE(scene.getExtents(none)) << "an empty model has no extent";
    EXPECT_FALSE(none.isValid());

    plan3D& model = *floorPlan.getPlan3D();
    addQuad(model, {Location3(-50, -20, 0), Location3(70, -20, 0), Location3(70, 30, 96), Location3(-50, 30, 96)});
    addQuad(model, {Location3(100, 40, 0), Location3(130, 40, 0), Location3(130, 40, 96), Location3(100, 40, 96)});
    model.invalidateViews();
    ASSERT_TRUE(scene.getFaces().empty()) << "nothing was collected";
    BoundingBox box;
    ASSERT_TRUE(scene.getExtents(box));
    EXPECT_EQ(box.minX, -50.0);
    EXPECT_EQ(box.maxX, 130.0);
    EXPECT_EQ(box.minY, -20.0);
    EXPECT_EQ(box.maxY, 40.0);
    EXPECT_EQ(box.minZ, 0.0);
    EXPECT_EQ(box.maxZ, 96.0);

    // The faces of a floor the scene does not show are not its extent.
    viewScene below(document.get(), document->getFloorPlan(0), 2, false, false);
    ASSERT_NE(document->getFloorPlan(0)->getPlan3D(), nullptr);
    plan3D& other = *document->getFloorPlan(0)->getPlan3D();
    addQuad(other, {Location3(500, 500, 0), Location3(600, 500, 0), Location3(600, 600, 0), Location3(500, 600, 0)});
    other.invalidateViews();
    BoundingBox again;
    ASSERT_TRUE(scene.getExtents(again));
    EXPECT_EQ(again.maxX, 130.0);
}

namespace {

// A level perspective view from an eye above the origin, looking along +y.
devTrans3 eyeLevelView(double eyeHeight = 0.0)
{
    devTrans3 view(400.0, 300.0);
    CameraPlacement placed;
    placed.viewSegment = segment3(Location3(0.0, 0.0, eyeHeight), Location3(0.0, 100.0, 0.0));
    placed.perspective = true;
    placed.fieldOfView = 1.0;
    placed.nearDist = 1.0;
    view.placeFromCamera(placed);
    return view;
}

// A curved wall of the plan along an arc of the circle, 1 radian long and
// centred on the angle.
Wall* addCurvedWall(plan& floorPlan, const Location2& centre, double radius, double middleAngle)
{
    auto* wall = new Wall;
    wall->setReferenceLine(cirArc(centre, radius, middleAngle - 0.5, middleAngle + 0.5, false));
    const int32_t slot = floorPlan.getWalls().size();
    floorPlan.getWalls().setAt(slot, wall);
    wall->setPlanIndex(slot);
    return wall;
}

Face filterFaceOf(int16_t kind, int32_t objectNumber, int16_t floor)
{
    Face face(3);
    face.getVertices() = {Location3(0, 10, 0), Location3(1, 10, 0), Location3(0, 10, 1)};
    face.mKind = kind;
    face.mObjectNumber = objectNumber;
    face.mFloor = floor;
    return face;
}

} // namespace

TEST(ViewSceneTest, CurvedWallsRightInFrontOfAPerspectiveEyeAndTheirCabinetsAreLeftOut)
{
    const double kPi = 3.141592653589793;
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    camera eye(document.get());
    scene.setCamera(&eye);
    scene.setConv3D(eyeLevelView());
    ASSERT_GT(eye.getNearWallDistance(), 20.0);

    // Crossed 10 in front of the eye; a straight wall there; a curved wall
    // crossed beyond the near-wall distance; a curved wall beside the eye
    // that the view ray does not cross.
    Wall* near = addCurvedWall(floorPlan, Location2(0, 30), 20.0, -kPi / 2.0);
    auto* straight = new Wall;
    straight->setReferenceLine(pvector(Location2(-20, 5), Location2(20, 5)));
    floorPlan.getWalls().setAt(1, straight);
    straight->setPlanIndex(1);
    addCurvedWall(floorPlan, Location2(0, 300), 20.0, -kPi / 2.0);
    addCurvedWall(floorPlan, Location2(-30, 0), 20.0, 0.0);

    EXPECT_EQ(scene.findWallsNextToCamera(), 1);
    EXPECT_EQ(scene.getFocusObject(0), near);
    EXPECT_EQ(scene.getFocusObject(1), nullptr);

    const int slot = floorPlan.getPlan3D()->indexOfView(&scene);
    ASSERT_GE(slot, 0);
    Face nearFace = filterFaceOf(51, 0, 1);
    EXPECT_TRUE(scene.isFaceOfWallNextToCamera(nearFace));
    EXPECT_TRUE(nearFace.isHiddenInView(slot));
    Face straightFace = filterFaceOf(51, 1, 1);
    EXPECT_FALSE(scene.isFaceOfWallNextToCamera(straightFace));
    EXPECT_FALSE(straightFace.isHiddenInView(slot));
    Face otherKind = filterFaceOf(25, 0, 1);
    EXPECT_FALSE(scene.isFaceOfWallNextToCamera(otherKind));

    // A cabinet standing against the wall goes with it; one against nothing
    // stays, and a face of a cabinet that is gone is not taken for one.
    auto* against = new cabinet(Location2(0, 12), 24 * 16, 24 * 16, 36 * 16, 0, &floorPlan);
    const int32_t againstSlot = floorPlan.addCabinet(against);
    against->setNearWall(2, near);
    auto* free = new cabinet(Location2(50, 50), 24 * 16, 24 * 16, 36 * 16, 0, &floorPlan);
    const int32_t freeSlot = floorPlan.addCabinet(free);
    Face cabinetFace = filterFaceOf(1, againstSlot, 1);
    EXPECT_TRUE(scene.isFaceOfWallNextToCamera(cabinetFace));
    Face freeFace = filterFaceOf(31, freeSlot, 1);
    EXPECT_FALSE(scene.isFaceOfWallNextToCamera(freeFace));
    Face goneFace = filterFaceOf(1, 40, 1);
    EXPECT_FALSE(scene.isFaceOfWallNextToCamera(goneFace));
    against->setNearWall(2, nullptr);

    // A door where the view ray meets the wall lets the wall stay, unless
    // the camera removes walls with openings too.
    auto* doorway = new door(document.get());
    doorway->setWidth(6.0);
    doorway->setPositionAlong(10.0);
    near->addOpening(doorway, Wall::kAddQuiet, false);
    EXPECT_EQ(scene.findWallsNextToCamera(), 0);
    EXPECT_EQ(scene.getFocusObject(0), nullptr);
    eye.setSkipsOpeningTest(true);
    EXPECT_EQ(scene.findWallsNextToCamera(), 1);

    // An eye above the floor's level looks for none, and forgets the last.
    scene.setConv3D(eyeLevelView(5.0));
    EXPECT_EQ(scene.findWallsNextToCamera(), 0);
    EXPECT_EQ(scene.getFocusObject(0), nullptr);
    scene.setCamera(nullptr);
}

TEST(ViewSceneTest, PlatformFacesOfAMonolithicSlabShowOnceInTheAllFloorViews)
{
    auto document = sceneDocument(2);
    plan& ground = *document->getFloorPlan(0);
    viewScene full(document.get(), &ground, 3, false, false);
    viewScene floorOnly(document.get(), &ground, 2, false, false);
    auto* slab = new platForm();
    slab->setPlatFlags(platForm::kMonolithicSlab);
    document->getFloorPlan(1)->getPlatforms().setAt(0, slab);

    struct Case {
        bool fromAbove;
        bool slabFlag;
        bool allFloors;
        bool shown;
    };
    for (const Case& c : {Case{true, true, true, false}, Case{false, true, true, true}, Case{true, false, true, true},
                          Case{true, true, false, true}}) {
        slab->setPlatFlags(c.slabFlag ? platForm::kMonolithicSlab : 0);
        Face face = filterFaceOf(75, 0, 0);
        face.setFlag(Face::kUpperFloor, c.fromAbove ? 1 : 0);
        viewScene& scene = c.allFloors ? full : floorOnly;
        EXPECT_EQ(scene.acceptsFaceKind(face, 0, nullptr, false), c.shown)
            << c.fromAbove << c.slabFlag << c.allFloors;
    }
    // The floor above the top floor is missing: the check fails loudly.
    viewScene top(document.get(), document->getFloorPlan(1), 3, false, false);
    Face fromAboveTop = filterFaceOf(75, 0, 1);
    fromAboveTop.setFlag(Face::kUpperFloor, 1);
    EXPECT_THROW(top.acceptsFaceKind(fromAboveTop, 0, nullptr, false), std::runtime_error);
}

namespace {

// A face part that stands for a plan object it does not derive from.
struct StandIn : FaceObject {
    explicit StandIn(lobject* object) : mObject(object) {}
    lobject* getObject() override { return mObject; }
    void setFacesValid(bool) override {}
    lobject* mObject;
};

} // namespace

TEST(ViewSceneTest, ThePlatformSlabOfAPlotPlanShowsOnlyWhenThePlotPlanAsks)
{
    auto document = sceneDocument(2);
    plan& ground = *document->getFloorPlan(0);
    viewScene full(document.get(), &ground, 3, false, false);
    viewScene plot(document.get(), &ground, 3, true, false);
    viewScene floorOnly(document.get(), &ground, 2, false, false);
    Slab slab;
    slab.setPolyType(4);
    StandIn part(&slab);
    Face face = filterFaceOf(66, 0, 0);
    face.mPartIndex = 101;
    face.setOwner(&part);
    EXPECT_FALSE(full.acceptsFaceKind(face, 0, nullptr, false));
    EXPECT_TRUE(plot.acceptsFaceKind(face, 0, nullptr, false));
    EXPECT_TRUE(floorOnly.acceptsFaceKind(face, 0, nullptr, false));
    face.mPartIndex = 100;
    EXPECT_TRUE(full.acceptsFaceKind(face, 0, nullptr, false));
    face.mPartIndex = 101;
    slab.setPolyType(0);
    EXPECT_TRUE(full.acceptsFaceKind(face, 0, nullptr, false));
    face.setOwner(nullptr);
}

TEST(ViewSceneTest, ACameraClippedPerspectiveCollectionSkipsTheWallsNextToTheEye)
{
    const double kPi = 3.141592653589793;
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 8, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    const int slot = model.indexOfView(&scene);
    camera eye(document.get());
    eye.setClipping(true);
    eye.setNearDistance(1.0);
    scene.setCamera(&eye);
    devTrans3 view = eyeLevelView();
    view.setCameraClipped(true);
    scene.setConv3D(view);
    // Crossed 40 in front of the eye, within the near-wall distance.
    ASSERT_GT(eye.getNearWallDistance(), 40.0);
    addCurvedWall(floorPlan, Location2(0, 60), 20.0, -kPi / 2.0);
    addCurvedWall(floorPlan, Location2(0, 300), 20.0, -kPi / 2.0);
    const auto wallFace = [&](double y, int32_t wall) {
        Face* face = addQuad(model, {Location3(-2, y, -1), Location3(2, y, -1), Location3(2, y, 1), Location3(-2, y, 1)});
        face->mObjectNumber = wall;
        face->setFlag(Face::kTwoSided, 1);
        return face;
    };
    Face* nearWall = wallFace(40.0, 0);
    Face* farWall = wallFace(80.0, 1);
    const std::array<double, 4> all = {-1e6, -1e6, 1e6, 1e6};
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), all), 1);
    const std::vector<Face*>& got = scene.getFaces();
    EXPECT_EQ(std::find(got.begin(), got.end(), nearWall), got.end());
    EXPECT_TRUE(nearWall->isHiddenInView(slot));
    EXPECT_NE(std::find(got.begin(), got.end(), farWall), got.end());

    // The same view made parallel collects every face again, not only the
    // wall found for the perspective view.
    devTrans3 parallel = topView();
    parallel.setCameraClipped(true);
    scene.setConv3D(parallel);
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {-1e6, -1e6, 1e6, 2e6}), 1);
    EXPECT_NE(std::find(got.begin(), got.end(), farWall), got.end());
    EXPECT_EQ(scene.getFocusObject(0), nullptr);
    scene.setConv3D(view);

    // Once the eye stands back from the wall, its faces are collected again.
    eye.setNearWallDistance(30.0);
    ASSERT_EQ(scene.collectFaces(nullptr, scene.getFaces(), {-1e6, -1e6, 1e6, 1e7}), 1);
    EXPECT_NE(std::find(got.begin(), got.end(), nearWall), got.end());
    scene.setCamera(nullptr);
}

namespace {

int gSuspensionDuringBuild = -1;
void buildWatchingRedraws(plan3D& model, Plan3DBuildProgress* progress)
{
    gSuspensionDuringBuild = getUpdateSuspensionCount();
    model.build(progress);
}

std::vector<std::string> gStatusTexts;
void recordStatusText(const std::string& text)
{
    gStatusTexts.push_back(text);
}

} // namespace

TEST(ViewSceneTest, TheRebuildHoldsBackRedrawsAndTimesItselfWhenAsked)
{
    auto document = sceneDocument(2);
    viewScene full(document.get(), document->getFloorPlan(1), 9, false, false);
    full.registerWithModels();
    RebuildHooks hooks(&buildWatchingRedraws);
    WindowShellHooks shell = getWindowShellHooks();
    shell.setMainStatusText = &recordStatusText;
    const WindowShellHooks oldShell = setWindowShellHooks(shell);
    gStatusTexts.clear();
    gSuspensionDuringBuild = -1;
    ASSERT_EQ(getUpdateSuspensionCount(), 0);
    {
        testing_support::FlagPreferenceGuard timed(kPrefShowDrawTime, true);
        EXPECT_TRUE(rebuildDocument3DModels(*document, false));
    }
    EXPECT_EQ(gSuspensionDuringBuild, 1);
    EXPECT_EQ(getUpdateSuspensionCount(), 0);
    // Each of the two floors reports its own build, the whole rebuild last.
    ASSERT_EQ(gStatusTexts.size(), 3u);
    for (const std::string& text : gStatusTexts) {
        EXPECT_EQ(text.rfind("Build Time: ", 0), 0u) << text;
    }

    // Without the preference the time is not shown; a failed rebuild ends
    // the suspension too.
    gStatusTexts.clear();
    for (int floor = 0; floor < 2; ++floor) {
        document->getFloorPlan(floor)->getPlan3D()->invalidateBuild();
    }
    setModelBuildStep(&failingBuild);
    gBuilt = 1;
    EXPECT_FALSE(rebuildDocument3DModels(*document, false));
    EXPECT_EQ(getUpdateSuspensionCount(), 0);
    EXPECT_TRUE(gStatusTexts.empty());
    setWindowShellHooks(oldShell);
}

TEST(ViewSceneTest, TheViewTakesAPlanScaleFramesAnElevationAndAnswersItsRotation)
{
    viewScene scene(nullptr, nullptr);
    devTrans3 view(400.0, 300.0);
    view.placeCamera(Location3(0, 0, 0), 500.0, 30.0, 60.0);
    scene.setConv3D(view);

    // The rotation: unit rows, no translation, the viewing direction onto -z
    // of the view.
    transform3 turn;
    scene.getOrientation(turn);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(std::hypot(turn.get(row, 0), turn.get(row, 1), turn.get(row, 2)), 1.0, 1e-12) << row;
        EXPECT_NEAR(turn.get(row, 3), 0.0, 1e-9) << row;
    }
    const Location3 ahead = turn.transformVector(scene.getConv3D()->getViewDirection());
    EXPECT_NEAR(std::fabs(ahead.z), 1.0, 1e-12);
    EXPECT_NEAR(ahead.x, 0.0, 1e-12);

    // A plan's 2D transform: the view takes its scale and where it puts the
    // origin, and its window.
    devTrans flat(400.0, 300.0, 800.0, 600.0);
    flat.setScale(2.0);
    scene.adopt2DTransform(flat);
    EXPECT_NEAR(scene.getConv3D()->getScaleX(), flat.getScaleX(), 1e-9 * std::fabs(flat.getScaleX()));
    const Location2 origin = flat.planToDevice(Location2(0.0, 0.0));
    const Location3 seen = scene.getConv3D()->planToDevice3(Location3());
    EXPECT_NEAR(seen.x, origin.x, 1e-6);
    EXPECT_NEAR(seen.y, origin.y, 1e-6);
    const DoubleRect& window = flat.getDeviceRect();
    EXPECT_EQ(scene.getConv3D()->getWindow2D().x1, window.x1);
    EXPECT_EQ(scene.getConv3D()->getWindow2D().y0, window.y0);
    // An attached plan takes the 2D transform, and the view's copy.
    cadPlan attached(nullptr);
    scene.setCadPlan(&attached);
    devTrans wider(400.0, 300.0, 1600.0, 1200.0);
    scene.adopt2DTransform(wider);
    EXPECT_TRUE(attached.isTransformSet());
    EXPECT_DOUBLE_EQ(attached.getPlanTransform().getScaleX(), wider.getScaleX());
    EXPECT_NEAR(attached.getSceneTransform().getScaleX(), wider.getScaleX(), 1e-9 * std::fabs(wider.getScaleX()));
    scene.setCadPlan(nullptr);

    // An elevation along a line: parallel, looking along it, and the plot
    // lines of the attached plan are out of date.
    struct NoObjects : ElevationPlanData {
        int32_t objectCount() const override { return 0; }
        bool hasObject(int32_t) const override { return false; }
        bool isExcluded(int32_t) const override { return false; }
        void addObjectPoints(int32_t, std::vector<Location2>&) const override {}
        void addRoomLevels(int32_t, std::vector<RoomLevels>&) const override {}
        bool hasFloorAt(int16_t) const override { return false; }
    } none;
    scene.clearSceneFlags(viewScene::kScenePlotLinesStale);
    scene.frameElevation(pvector(Location2(0.0, -50.0), Vector2(0.0, 1.0, 100.0)), {}, none);
    EXPECT_FALSE(scene.getConv3D()->isPerspective());
    EXPECT_NEAR(scene.getConv3D()->getViewDirection().y, 1.0, 1e-9);
    EXPECT_NE(scene.getSceneFlags() & viewScene::kScenePlotLinesStale, 0u);
}

TEST(ViewSceneTest, TheViewExtentIsTheScenesPictureUnlessTheViewIsOffScreen)
{
    auto document = sceneDocument(2);
    plan& floorPlan = *document->getFloorPlan(1);
    viewScene scene(document.get(), &floorPlan, 2, false, false);
    TovelView view;
    view.getDevTrans3() = topView();
    TwoThreeTrans mapping;
    mapping.defTrans = &view.getDevTrans3();
    mapping.t3d = &view.getDevTrans3();
    mapping.exactBounds = 1;
    DoubleRect rect{0.0, 0.0, 1000.0, 1000.0};
    EXPECT_FALSE(scene.getViewExtent(view, rect, mapping)) << "no faces";
    EXPECT_EQ(rect.x1, 1000.0);

    addQuad(*floorPlan.getPlan3D(), {Location3(-50, -20, 0), Location3(70, -20, 0), Location3(70, 30, 0), Location3(-50, 30, 0)});
    floorPlan.getPlan3D()->invalidateViews();
    ASSERT_TRUE(scene.getViewExtent(view, rect, mapping));
    const devTrans3& t = view.getDevTrans3();
    const Location3 a = t.planToDevice3(Location3(-50, -20, 0));
    const Location3 b = t.planToDevice3(Location3(70, 30, 0));
    EXPECT_NEAR(rect.x0, std::min(a.x, b.x), 1e-9);
    EXPECT_NEAR(rect.x1, std::max(a.x, b.x), 1e-9);
    EXPECT_NEAR(rect.y0, std::min(a.y, b.y), 1e-9);
    EXPECT_NEAR(rect.y1, std::max(a.y, b.y), 1e-9);

    // An attached plan's lines widen it where its own transform draws them.
    cadPlan attached(document.get());
    attached.setPlanTransform(devTrans(400.0, 300.0, 400.0, 300.0));
    attached.addObject(new Line(pvector(Location2(10, 10), Location2(100000, 10))));
    scene.setCadPlan(&attached);
    DoubleRect widened = rect;
    ASSERT_TRUE(scene.getViewExtent(view, widened, mapping));
    const Location2 lineEnd = attached.getPlanTransform().planToDevice(Location2(100000, 10));
    EXPECT_GE(widened.x1, lineEnd.x - 1e-9);
    EXPECT_GT(widened.x1, rect.x1);
    EXPECT_EQ(widened.x0, std::min(rect.x0, attached.getPlanTransform().planToDevice(Location2(10, 10)).x));
    scene.setCadPlan(nullptr);

    view.setOffScreen(true);
    DoubleRect untouched{1.0, 2.0, 3.0, 4.0};
    EXPECT_FALSE(scene.getViewExtent(view, untouched, mapping));
    EXPECT_EQ(untouched.x0, 1.0);
    EXPECT_EQ(untouched.y1, 4.0);
}
