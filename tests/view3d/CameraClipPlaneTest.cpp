// Elevation and section views of a rendered window cut by the camera's
// planes: which faces a plane cuts away, the crossings kept as section
// segments, and the camera's records of the view scene.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "view3d/CameraClipPlaneFilter.h"
#include "view3d/Face.h"
#include "view3d/RenderScene.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

std::unique_ptr<Face> clipFace(std::vector<Location3> corners)
{
    auto face = std::make_unique<Face>(static_cast<int32_t>(corners.size()));
    face->getVertices() = std::move(corners);
    return face;
}

// A plane through the point with the normal into the cut-away side.
viewScene::ClipPlaneRecord planeAt(int16_t kind, Location3 point, Location3 normal)
{
    viewScene::ClipPlaneRecord record;
    record.kind = kind;
    record.point = point;
    record.normal = Vector3(Location3(0, 0, 0), normal);
    return record;
}

void expectPoint(const Location3& got, const Location3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// The front plane of an elevation camera at the origin looking along +x:
// x < 0 is cut away.
viewScene::ClipPlaneRecord frontAtOrigin()
{
    return planeAt(3, {0, 0, 0}, {-1, 0, 0});
}

TEST(CameraClipPlanes, AFaceIsCutAwayOnlyWhenNoVertexLiesOnTheKeptSide)
{
    struct Case {
        const char* what;
        std::vector<Location3> corners;
        bool cut;
    } cases[] = {
        {"one vertex on the plane, the others kept", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false},
        {"every vertex on the plane", {{0, 0, 0}, {0, 5, 0}, {0, 5, 5}}, true},
        {"wholly before the plane", {{-1, 0, 0}, {-10, 0, 0}, {-10, 5, 0}}, true},
        {"one vertex a hair beyond", {{-1, 0, 0}, {1e-9, 0, 0}, {-10, 5, 0}}, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Face> face = clipFace(c.corners);
        viewScene::ClipPlaneRecord front = frontAtOrigin();
        EXPECT_EQ(classifyFaceAgainstPlane(*face, front), c.cut) << c.what;
    }
}

TEST(CameraClipPlanes, CrossingsBecomeSegmentsFromTheFirstCrossing)
{
    // A rectangle across the plane: its two crossings make one segment.
    std::unique_ptr<Face> across = clipFace({{-10, 0, 0}, {10, 0, 0}, {10, 5, 0}, {-10, 5, 0}});
    viewScene::ClipPlaneRecord front = frontAtOrigin();
    EXPECT_FALSE(classifyFaceAgainstPlane(*across, front));
    ASSERT_EQ(front.segments.size(), 1u);
    EXPECT_EQ(front.segments[0].face, across.get());
    expectPoint(front.segments[0].start, {0, 0, 0});
    expectPoint(front.segments[0].end, {0, 5, 0});

    // A zigzag crossing four times: three segments, each from the first.
    std::unique_ptr<Face> zigzag = clipFace({{-10, 0, 0}, {10, 0, 0}, {-10, 2, 0}, {10, 4, 0}});
    viewScene::ClipPlaneRecord again = frontAtOrigin();
    classifyFaceAgainstPlane(*zigzag, again);
    ASSERT_EQ(again.segments.size(), 3u);
    const Location3 ends[] = {{0, 1, 0}, {0, 3, 0}, {0, 2, 0}};
    for (size_t i = 0; i < 3; ++i) {
        expectPoint(again.segments[i].start, {0, 0, 0});
        expectPoint(again.segments[i].end, ends[i]);
    }

    // A face cut away still leaves its crossings (here it touches the plane
    // along an edge); a face clear of the plane leaves none.
    std::unique_ptr<Face> touching = clipFace({{0, 0, 0}, {0, 5, 0}, {-5, 5, 0}});
    viewScene::ClipPlaneRecord touched = frontAtOrigin();
    EXPECT_TRUE(classifyFaceAgainstPlane(*touching, touched));
    EXPECT_FALSE(touched.segments.empty());
    std::unique_ptr<Face> clear = clipFace({{5, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    viewScene::ClipPlaneRecord untouched = frontAtOrigin();
    classifyFaceAgainstPlane(*clear, untouched);
    EXPECT_TRUE(untouched.segments.empty());
}

struct ElevationCut {
    Document document;
    camera cam{nullptr};
    viewScene scene{&document, nullptr};
    std::unique_ptr<Face> behindCamera = clipFace({{-5, 0, 0}, {-5, 5, 0}, {-5, 5, 5}});
    std::unique_ptr<Face> near = clipFace({{50, 0, 0}, {50, 5, 0}, {50, 5, 5}});
    std::unique_ptr<Face> far = clipFace({{150, 0, 0}, {150, 5, 0}, {150, 5, 5}});
    std::unique_ptr<Face> beyondSide = clipFace({{50, 200, 0}, {50, 205, 0}, {50, 205, 5}});
    // Beyond the side plane and across the front plane: the side plane,
    // tested first, drops it before the front plane sees it.
    std::unique_ptr<Face> beyondSideAcross = clipFace({{-10, 200, 0}, {10, 200, 0}, {10, 205, 0}});
    RenderFaceLists lists;

    ElevationCut()
    {
        cam.setElevationCamera(true);
        cam.setPosition(Location2(0.0, 0.0));
        cam.setDirection(Vector2(1.0, 0.0, 100.0));
        cam.setEyeElevation(0.0);
        scene.setCamera(&cam);
        // A side plane of the view, and stale camera records.
        scene.getClipPlanes().push_back(planeAt(0, {0, 100, 0}, {0, 1, 0}));
        scene.getClipPlanes().push_back(planeAt(3, {-1000, 0, 0}, {-1, 0, 0}));
        scene.getClipPlanes().push_back(planeAt(2, {1000, 0, 0}, {1, 0, 0}));
        for (std::vector<Face*>* list :
             {&lists.opaqueFaces, &lists.texturedFaces, &lists.translucentFaces, &lists.translucentTexturedFaces,
              &lists.imageFaces, &lists.turningImageFaces}) {
            *list = {behindCamera.get(), near.get(), far.get(), beyondSide.get(), beyondSideAcross.get()};
        }
    }
    ~ElevationCut() { scene.setCamera(nullptr); }
    ElevationCut(const ElevationCut&) = delete;
    ElevationCut& operator=(const ElevationCut&) = delete;
    std::vector<int16_t> kinds()
    {
        std::vector<int16_t> got;
        for (const viewScene::ClipPlaneRecord& record : scene.getClipPlanes()) {
            got.push_back(record.kind);
        }
        return got;
    }
};

TEST(CameraClipPlanes, TheFrontPlaneCutsAndBackClippingAddsTheBackPlane)
{
    for (const bool backClip : {false, true}) {
        SCOPED_TRACE(backClip ? "back clipping" : "no back clipping");
        ElevationCut fresh;
        fresh.cam.setHasBackClip(backClip);
        fresh.scene.setViewType(5);
        CameraClipPlaneFilter cut(&fresh.scene, &fresh.cam, fresh.lists);
        const std::vector<int16_t> expectedKinds = backClip ? std::vector<int16_t>{0, 3, 2} : std::vector<int16_t>{0, 3};
        EXPECT_EQ(fresh.kinds(), expectedKinds);
        const std::vector<Face*> kept =
            backClip ? std::vector<Face*>{fresh.near.get()} : std::vector<Face*>{fresh.near.get(), fresh.far.get()};
        for (std::vector<Face*>* list : {&fresh.lists.opaqueFaces, &fresh.lists.texturedFaces,
                                         &fresh.lists.translucentFaces, &fresh.lists.translucentTexturedFaces}) {
            EXPECT_EQ(*list, kept);
        }
        // The image faces are never filtered.
        EXPECT_EQ(fresh.lists.imageFaces.size(), 5u);
        EXPECT_EQ(fresh.lists.turningImageFaces.size(), 5u);
        const viewScene::ClipPlaneRecord* front = fresh.scene.findClipPlane(3);
        ASSERT_NE(front, nullptr);
        expectPoint(front->point, {0, 0, 0});
        EXPECT_TRUE(front->segments.empty());
        if (backClip) {
            const viewScene::ClipPlaneRecord* back = fresh.scene.findClipPlane(2);
            ASSERT_NE(back, nullptr);
            expectPoint(back->point, {100, 0, 0});
        }
    }
}

TEST(CameraClipPlanes, APlanOrCameraViewOnlyLosesTheOldCameraRecords)
{
    for (const int16_t kind : {2, 3, 9}) {
        ElevationCut fresh;
        fresh.scene.setViewType(kind);
        CameraClipPlaneFilter cut(&fresh.scene, &fresh.cam, fresh.lists);
        EXPECT_EQ(fresh.kinds(), std::vector<int16_t>{0}) << kind;
        EXPECT_EQ(fresh.lists.opaqueFaces.size(), 5u) << kind;
    }
    // Without a camera nothing changes.
    ElevationCut unseen;
    unseen.scene.setViewType(5);
    CameraClipPlaneFilter none(&unseen.scene, nullptr, unseen.lists);
    EXPECT_EQ(unseen.kinds(), (std::vector<int16_t>{0, 3, 2}));
    EXPECT_EQ(unseen.lists.opaqueFaces.size(), 5u);
}

} // namespace

namespace {

TEST(CameraClipPlanes, ASidePlaneKeepsTheSideItsNormalPointsAwayFrom)
{
    // Cut away x > 100 (model axes): OpenGL gets (x, z, -y) and keeps the
    // points where the equation is not negative.
    const viewScene::ClipPlaneRecord right = planeAt(1, {100, 20, 5}, {1, 0, 0});
    const std::array<double, 4> plane = sidePlaneEquation(right);
    const auto value = [&plane](const Location3& p) {
        return plane[0] * p.x + plane[1] * p.z + plane[2] * -p.y + plane[3];
    };
    EXPECT_GT(value({50, 0, 0}), 0.0);
    EXPECT_LT(value({150, 0, 0}), 0.0);
    EXPECT_NEAR(value({100, -70, 30}), 0.0, 1e-9);
    // Cut away y < 10: the model's y is OpenGL's -z.
    const viewScene::ClipPlaneRecord near = planeAt(0, {0, 10, 0}, {0, -1, 0});
    const std::array<double, 4> other = sidePlaneEquation(near);
    const auto otherValue = [&other](const Location3& p) {
        return other[0] * p.x + other[1] * p.z + other[2] * -p.y + other[3];
    };
    EXPECT_GT(otherValue({0, 20, 0}), 0.0);
    EXPECT_LT(otherValue({0, 0, 0}), 0.0);
}

} // namespace

// --- The side planes of the room around an elevation's camera ---------------------------

#include "common/ReportWatch.h"
#include "rooms/RoomWallSide.h"
#include "rooms/WallPlanFixture.h"

namespace {

// A room 120 x 96 (walls 6 thick) with a camera standing at (60, 48)
// looking north.
struct RoomElevation : rooms_test::WallPlan {
    std::vector<Wall*> walls;
    camera cam{nullptr};
    std::unique_ptr<viewScene> scene;

    explicit RoomElevation(int16_t kind, Location2 standing = {60, 48}, bool withRoom = true)
    {
        if (withRoom) {
            walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        }
        scene = std::make_unique<viewScene>(&document, floor, kind, false, false);
        devTrans3 view(400.0, 300.0);
        view.placeCamera(Location3(standing.x, standing.y + 48, 48), 100.0, 0.0, 90.0);
        scene->setConv3D(view);
        cam.setPosition(kind == 7 ? Location2(standing.x, standing.y - 20) : standing);
        cam.setDirection(Vector2(0.0, 1.0, 20.0));
        scene->setCamera(&cam);
    }
    ~RoomElevation() { scene->setCamera(nullptr); }
    RoomElevation(const RoomElevation&) = delete;
    RoomElevation& operator=(const RoomElevation&) = delete;

    int32_t keyOf(int i) const { return floor->getWalls().indexOf(walls[size_t(i)]); }
    std::vector<int16_t> kinds() const
    {
        std::vector<int16_t> got;
        for (const viewScene::ClipPlaneRecord& record : scene->getClipPlanes()) {
            got.push_back(record.kind);
        }
        return got;
    }
};

TEST(RoomClipPlanes, AWallElevationKeepsTheSidesAlongItsViewAndBoundsTheRoom)
{
    RoomElevation elevation(4);
    elevation.scene->getClipPlanes().push_back(planeAt(3, {0, 0, 0}, {0, -1, 0}));
    elevation.scene->refreshCameraContext();
    ASSERT_EQ(elevation.scene->getCameraRooms().size(), 1u);
    // Only the bottom wall's side runs across the view the right way; the
    // sides along the view (facing 0) and the top wall's are dropped.
    EXPECT_EQ(elevation.scene->getFacingWalls(), std::vector<int32_t>{elevation.keyOf(0)});
    EXPECT_EQ(elevation.kinds(), (std::vector<int16_t>{3, 0, 1}));
    const viewScene::ClipPlaneRecord* left = elevation.scene->findClipPlane(0);
    const viewScene::ClipPlaneRecord* right = elevation.scene->findClipPlane(1);
    ASSERT_TRUE(left != nullptr && right != nullptr);
    // The room's inner faces: x from 3 to 117.
    expectPoint(left->point, {3, 0, 0});
    expectPoint(right->point, {117, 0, 0});
    EXPECT_NEAR(left->normal.dx, -1.0, 1e-12);
    EXPECT_NEAR(right->normal.dx, 1.0, 1e-12);
    // A second run replaces the two planes.
    elevation.scene->computeRoomClipPlanes();
    EXPECT_EQ(elevation.kinds(), (std::vector<int16_t>{3, 0, 1}));
}

TEST(RoomClipPlanes, TheOtherRoomViewKeepsSidesNearlyAlongItsView)
{
    // Kind 7 stands at the end of the camera's plan segment.
    RoomElevation inside(7);
    inside.scene->refreshCameraContext();
    ASSERT_EQ(inside.scene->getCameraRooms().size(), 1u);
    std::vector<int32_t> facing = inside.scene->getFacingWalls();
    std::sort(facing.begin(), facing.end());
    std::vector<int32_t> expected = {inside.keyOf(0), inside.keyOf(1), inside.keyOf(3)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(facing, expected);
    EXPECT_EQ(inside.kinds(), (std::vector<int16_t>{0, 1}));
}

TEST(RoomClipPlanes, OutsideEveryRoomOrWithoutTheRoomThePlanesStay)
{
    // A floor without walls has no room anywhere.
    RoomElevation outside(4, {60, 48}, false);
    outside.scene->getClipPlanes().push_back(planeAt(0, {7, 0, 0}, {-1, 0, 0}));
    outside.scene->refreshCameraContext();
    EXPECT_TRUE(outside.scene->getCameraRooms().empty());
    EXPECT_TRUE(outside.scene->getFacingWalls().empty());
    ASSERT_EQ(outside.kinds(), std::vector<int16_t>{0});
    expectPoint(outside.scene->getClipPlanes()[0].point, {7, 0, 0});

    // A room index that no longer resolves is reported and skipped.
    testing_support::ReportWatch watch(true);
    outside.scene->getCameraRooms() = {99};
    outside.scene->computeRoomClipPlanes();
    EXPECT_EQ(watch.count("314002002"), 1);
    EXPECT_EQ(outside.kinds(), std::vector<int16_t>{0});
}

} // namespace

namespace {

TEST(RoomClipPlanes, TheCameraSeesIntoTheRoomsBeyondARailing)
{
    for (const bool railing : {false, true}) {
        RoomElevation elevation(4, {30, 48});
        Wall* bottom = elevation.walls[0];
        Wall* top = elevation.walls[2];
        Wall* across = elevation.branch(bottom, {60, 0}, {60, 96}, false);
        top->insertVertexOrdered(elevation.vertexAt({60, 96}));
        across->setRailing(railing);
        across->update();
        elevation.scene->refreshCameraContext();
        EXPECT_EQ(elevation.scene->getCameraRooms().size(), railing ? 2u : 1u) << railing;
        // Across the railing the planes bound both rooms: x from 3 to 117.
        const viewScene::ClipPlaneRecord* right = elevation.scene->findClipPlane(1);
        ASSERT_NE(right, nullptr);
        EXPECT_NEAR(right->point.x, railing ? 117.0 : 57.0, 1e-9) << railing;
    }
}

} // namespace
