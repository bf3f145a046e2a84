// The vector 3D window paints its scene with hidden surfaces removed: a box
// fills the outline of its corners, and a box behind a larger one does not
// show, read back from the window's picture. A camera's view opened from a
// plan draws across its window, at each size the window takes, and so does
// a view stored in a window of another size.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/capturedImage.h"
#include "common/BoxFaces.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/CameraViews.h"
#include "document/cadPlan.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "foundation/pvector.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;

namespace {

// The floor's model is built first (its plan holds nothing), as the window
// builds a model it shows: the box's faces are added to a built model.
void addVectorViewBox(plan3D& model, const Location3& low, const Location3& high)
{
    model.build(nullptr);
    testing_support::addBoxFaces(model, low, high);
}

double insideVectorHull(const std::vector<Location2>& points, const Location2& p)
{
    return testing_support::insideConvexOutline(testing_support::convexHull(points), p);
}

class VectorViewWindow : public ::testing::Test {
protected:
    // Opens the window over the scene and reads its picture.
    // The camera looks at the target from the distance, 30 degrees round
    // and 60 down.
    wxImage paint(const Location3& target = Location3(0.5, 0.5, 0.5), double distance = 50.0)
    {
        // A grey window, so that the white fills show.
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(128, 128, 128));
        if (mWindow == nullptr) {
            mWindow = new Base3DWindow(&mScene, mDocument);
            mWindow->getViewPtr()->setViewScene(&mScene);
            EXPECT_TRUE(mWindow->create(kPlanWindowKind, std::string()));
        }
        Base3DWindow* window = mWindow;
        int32_t width = 0;
        int32_t height = 0;
        window->getClientSize(width, height);
        devTrans3 view(width, height);
        view.placeCamera(target, distance, 30.0, 60.0);
        mScene.setConv3D(view);
        window->invalidate();
        testing_support::pumpEventsUntil([] { return false; }, 200);
        const std::unique_ptr<imageObj> captured = window->captureClient(true);
        const auto* image = dynamic_cast<const capturedImage*>(captured.get());
        EXPECT_NE(image, nullptr);
        return image != nullptr ? image->getImage() : wxImage();
    }
    void TearDown() override
    {
        if (mWindow != nullptr && mWindow->getViewPtr() != nullptr) {
            mWindow->getViewPtr()->setViewScene(nullptr);
        }
    }
    std::vector<Location2> cubeCorners() const { return boxCorners(Location3(0, 0, 0), Location3(1, 1, 1)); }
    std::vector<Location2> boxCorners(const Location3& low, const Location3& high) const
    {
        std::vector<Location2> corners;
        const devTrans3* view = mScene.getConv3D();
        for (int i = 0; i < 8; ++i) {
            const Location3 p = view->planToDevice3(
                Location3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z));
            corners.emplace_back(p.x, p.y);
        }
        return corners;
    }

    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
    viewScene mScene{mDocument.get(), mDocument->getFloorPlan(1), 2, false, false};
    Base3DWindow* mWindow = nullptr;
};


} // namespace

TEST_F(VectorViewWindow, ABoxFillsTheOutlineOfItsCorners)
{
    plan3D* model = mScene.getPlan3D(mScene.getFloorNumber());
    ASSERT_NE(model, nullptr);
    addVectorViewBox(*model, Location3(0, 0, 0), Location3(1, 1, 1));
    const wxImage picture = paint();
    ASSERT_TRUE(picture.IsOk());
    const std::vector<Location2> corners = cubeCorners();
    auto pixel = [&](int x, int y) {
        const unsigned char* p = picture.GetData() + (size_t(y) * size_t(picture.GetWidth()) + size_t(x)) * 3;
        return std::array<unsigned char, 3>{p[0], p[1], p[2]};
    };
    // The background is what the window shows far from the box.
    const std::array<unsigned char, 3> far = pixel(1, 1);
    ASSERT_LT(insideVectorHull(corners, Location2(1, 1)), -1.5) << "the corner pixel lies outside the box";
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const double d = insideVectorHull(corners, Location2(x, y));
            if (d > 1.5) {
                ++inside;
                EXPECT_NE(pixel(x, y), far) << x << ", " << y;
            } else if (d < -1.5) {
                ++outside;
                EXPECT_EQ(pixel(x, y), far) << x << ", " << y;
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

double vectorSegmentDistance(const Location2& a, const Location2& b, const Location2& p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

TEST_F(VectorViewWindow, ABoxBehindALargerOneDoesNotShow)
{
    plan3D* model = mScene.getPlan3D(mScene.getFloorNumber());
    ASSERT_NE(model, nullptr);
    addVectorViewBox(*model, Location3(0, 0, 0), Location3(1, 1, 1));
    paint();
    // Far behind the box as the camera looks: along its viewing direction.
    const Location3 eye = mScene.getConv3D()->getEyePoint();
    const Location3 away = Location3(0.5, 0.5, 0.5).difference(eye).normalized().scaled(3.0);
    const Location3 low = Location3(0.3, 0.3, 0.3) + away;
    const Location3 high = Location3(0.7, 0.7, 0.7) + away;
    addVectorViewBox(*model, low, high);
    mScene.refreshScene();
    const wxImage picture = paint();
    ASSERT_TRUE(picture.IsOk());
    const devTrans3* view = mScene.getConv3D();
    auto screen = [&](const Location3& p) {
        const Location3 d = view->planToDevice3(p);
        return Location2(d.x, d.y);
    };
    std::vector<Location2> nearCorners;
    std::vector<Location2> farCorners;
    for (int i = 0; i < 8; ++i) {
        nearCorners.push_back(screen(Location3(i & 1, (i >> 1) & 1, (i >> 2) & 1)));
        farCorners.push_back(screen(Location3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z)));
    }
    // Where the far box's outline would be drawn, away from every edge of
    // the near box, the near box's white fill shows.
    int checked = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const Location2 p(x, y);
            const double d = insideVectorHull(farCorners, p);
            if (d < -1.0 || d > 3.0 || insideVectorHull(nearCorners, p) < 3.0) {
                continue;
            }
            bool nearEdge = false;
            for (int i = 0; i < 8 && !nearEdge; ++i) {
                for (int bit = 1; bit < 8 && !nearEdge; bit <<= 1) {
                    if ((i & bit) == 0) {
                        nearEdge = vectorSegmentDistance(nearCorners[size_t(i)], nearCorners[size_t(i | bit)], p) < 2.0;
                    }
                }
            }
            if (nearEdge) {
                continue;
            }
            const unsigned char* rgb = picture.GetData() + (size_t(y) * size_t(picture.GetWidth()) + size_t(x)) * 3;
            ASSERT_EQ(int(rgb[0]) + int(rgb[1]) + int(rgb[2]), 3 * 255) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST_F(VectorViewWindow, AWallOfAFloorWhoseModelIsNotBuiltYetFillsItsOutline)
{
    // A view opened on a floor that no window has shown in 3D yet: the
    // floor's model is built when the window paints. The view shows 300
    // pixels a plan unit, so the wall is a small one.
    plan* floor = mDocument->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)), {}, {}, 0.1, floor, 8);
    wall->setDocument(*mDocument);
    plan3D* model = mScene.getPlan3D(mScene.getFloorNumber());
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->isBuilt());
    const wxImage picture = paint(Location3(0.5, 0.0, 0.4));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(model->isBuilt());
    // The wall's outline is that of the faces the model built for it; its
    // base line runs inside it.
    const devTrans3* view = mScene.getConv3D();
    std::vector<Location2> corners;
    for (const auto& face : model->getFaces()) {
        if (face != nullptr && face->getOwnerObject() == wall) {
            for (const Location3& p : face->getVertices()) {
                const Location3 d = view->planToDevice3(p);
                corners.emplace_back(d.x, d.y);
            }
        }
    }
    ASSERT_GE(corners.size(), 8u) << "the wall has no faces";
    for (const double along : {0.05, 0.5, 0.95}) {
        const Location3 base = view->planToDevice3(Location3(along, 0.0, 0.0));
        EXPECT_GT(insideVectorHull(corners, Location2(base.x, base.y)), 0.0) << "base at " << along;
    }
    auto pixel = [&](int x, int y) {
        const unsigned char* p = picture.GetData() + (size_t(y) * size_t(picture.GetWidth()) + size_t(x)) * 3;
        return std::array<unsigned char, 3>{p[0], p[1], p[2]};
    };
    const std::array<unsigned char, 3> far = pixel(1, 1);
    ASSERT_LT(insideVectorHull(corners, Location2(1, 1)), -1.5) << "the corner pixel lies outside the wall";
    // Away from the outline by a few pixels, inside is the wall, outside
    // the window's background.
    int inside = 0;
    int shown = 0;
    int outside = 0;
    int stray = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const double d = insideVectorHull(corners, Location2(x, y));
            if (d > 2.5) {
                ++inside;
                shown += pixel(x, y) != far ? 1 : 0;
            } else if (d < -2.5) {
                ++outside;
                stray += pixel(x, y) != far ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(shown, inside) << "of the wall's inside pixels";
    EXPECT_GT(outside, 500);
    EXPECT_EQ(stray, 0) << "drawn outside the wall";
}

namespace {

// A camera's vector view opened from a floor plan window, as a user opens
// one, on a floor holding one wall across the camera's line of sight.
class VectorCameraView : public ::testing::Test {
protected:
    void SetUp() override
    {
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(128, 128, 128));
        getPrefMgr().setFlag(210, false);
        mFloor = mDocument->getFloorPlan(1);
        ASSERT_NE(mFloor, nullptr);
        mWall = new Wall();
        mWall->initFromLine(pvector(Location2(kWallX, -kWallHalfLength), Location2(kWallX, kWallHalfLength)), {}, {},
                            6.0, mFloor, 8);
        mWall->setDocument(*mDocument);
        mPlanWindow = createFloorPlanWindow(mFloor, mDocument, "Plan");
        ASSERT_NE(mPlanWindow, nullptr);
        testing_support::pumpEventsUntil([] { return false; }, 100);
    }

    // Opens the camera's view: standing at the origin, looking along x.
    TovelView* open()
    {
        CameraViewPlacement placement;
        placement.eyeX = 0.0;
        placement.eyeY = 0.0;
        placement.direction = Vector2(1.0, 0.0, 100.0);
        return mFloor->openCameraView(mPlanWindow->getViewPtr(), nullptr, placement, 9, 6, 0, false, false, nullptr,
                                      nullptr);
    }

    // The vector window a view opened in and its scene. Before the toolkit
    // tells the window its size, the view already has the size the window
    // was made with, which is not the saved view's 320 x 200.
    static void expectVectorViewAtTheSizeItWasMadeWith(TovelView* view, Base3DWindow*& window,
                                                       const viewScene*& scene)
    {
        ASSERT_NE(view, nullptr);
        window = dynamic_cast<Base3DWindow*>(view->getMdiWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVectorView());
        scene = view->getViewScene();
        ASSERT_NE(scene, nullptr);
        int32_t madeWidth = 0;
        int32_t madeHeight = 0;
        window->getClientSize(madeWidth, madeHeight);
        ASSERT_GT(madeWidth, 320);
        EXPECT_EQ(scene->getConv3D()->getXDev(), madeWidth) << "as opened";
        EXPECT_EQ(scene->getConv3D()->getYDev(), madeHeight) << "as opened";
        EXPECT_EQ(view->getDevTrans3().getXDev(), madeWidth) << "as opened";
        EXPECT_EQ(view->getDevTrans3().getYDev(), madeHeight) << "as opened";
    }

    // Where an eye looking along x shows a point on a window of the size: a
    // pinhole, its field of view across the shorter side.
    struct Pinhole {
        Location3 eye;
        double fieldOfView = 0.0;
    };
    static Pinhole pinholeOf(const camera& shot)
    {
        const camera::Position& stand = shot.getStandPosition();
        return {Location3(stand.eyeX, stand.eyeY, shot.getEyeElevation()), shot.getFieldOfView()};
    }
    static Location2 seenAt(const Pinhole& shot, const Location3& p, int32_t width, int32_t height)
    {
        const double focal = std::min(width, height) / 2.0 / std::tan(shot.fieldOfView / 2.0);
        const double depth = p.x - shot.eye.x;
        return Location2(width / 2.0 - focal * (p.y - shot.eye.y) / depth,
                         height / 2.0 + focal * (shot.eye.z - p.z) / depth);
    }

    // Checks the window's picture against the wall's faces as the eye sees
    // them: the wall inside their outline, the background beyond.
    void expectWallWhereTheCameraShowsIt(Base3DWindow& window, const camera& shot, int32_t width, int32_t height)
    {
        expectWallWhereSeen(window, pinholeOf(shot), width, height);
    }
    void expectWallWhereSeen(Base3DWindow& window, const Pinhole& shot, int32_t width, int32_t height)
    {
        expectWallWhereProjected(
            window, [&](const Location3& p) { return seenAt(shot, p, width, height); }, width, height);
    }
    void expectWallWhereProjected(Base3DWindow& window, const std::function<Location2(const Location3&)>& project,
                                  int32_t width, int32_t height)
    {
        plan3D* model = mFloor->getPlan3D();
        ASSERT_NE(model, nullptr);
        std::vector<Location2> corners;
        for (const auto& face : model->getFaces()) {
            if (face != nullptr && face->getOwnerObject() == mWall) {
                for (const Location3& p : face->getVertices()) {
                    corners.push_back(project(p));
                }
            }
        }
        ASSERT_GE(corners.size(), 8u) << "the wall has no faces";
        const std::unique_ptr<imageObj> captured = window.captureClient(true);
        const auto* image = dynamic_cast<const capturedImage*>(captured.get());
        ASSERT_NE(image, nullptr);
        const wxImage& picture = image->getImage();
        ASSERT_EQ(picture.GetWidth(), width);
        ASSERT_EQ(picture.GetHeight(), height);
        const std::vector<Location2> outline = testing_support::convexHull(corners);
        int inside = 0;
        int shown = 0;
        int outside = 0;
        int stray = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = picture.GetData() + (size_t(y) * size_t(width) + size_t(x)) * 3;
                const bool background = p[0] == 128 && p[1] == 128 && p[2] == 128;
                const double d = testing_support::insideConvexOutline(outline, Location2(x, y));
                if (d > 2.5) {
                    ++inside;
                    shown += background ? 0 : 1;
                } else if (d < -2.5) {
                    ++outside;
                    stray += background ? 0 : 1;
                }
            }
        }
        EXPECT_GT(inside, 2000);
        EXPECT_EQ(shown, inside) << "of the wall's inside pixels";
        EXPECT_GT(outside, 2000);
        EXPECT_EQ(stray, 0) << "drawn outside the wall";
    }

    static constexpr double kWallX = 250.0;
    static constexpr double kWallHalfLength = 80.0;
    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
    plan* mFloor = nullptr;
    Wall* mWall = nullptr;
    mdiWindow* mPlanWindow = nullptr;
};

} // namespace

// The first picture of the view is drawn at the window's size, and a new
// size of the window sizes the view again: its scene projects the model
// onto the whole window, where the camera sees it.
TEST_F(VectorCameraView, DrawsAtTheWindowsSizeFromTheFirstPictureAndFollowsANewSize)
{
    TovelView* view = open();
    Base3DWindow* window = nullptr;
    const viewScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectVectorViewAtTheSizeItWasMadeWith(view, window, scene));
    const camera* shot = scene->getCamera();
    ASSERT_NE(shot, nullptr);
    testing_support::pumpEventsUntil([] { return false; }, 300);

    auto expectSized = [&](const char* when) {
        SCOPED_TRACE(when);
        int32_t width = 0;
        int32_t height = 0;
        window->getClientSize(width, height);
        ASSERT_GT(width, 100);
        ASSERT_GT(height, 100);
        EXPECT_EQ(scene->getConv3D()->getXDev(), width);
        EXPECT_EQ(scene->getConv3D()->getYDev(), height);
        EXPECT_EQ(view->getDevTrans3().getXDev(), width);
        EXPECT_EQ(view->getDevTrans3().getYDev(), height);
        expectWallWhereTheCameraShowsIt(*window, *shot, width, height);
    };
    expectSized("opened");

    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    // The view fills the frame's client area: a smaller frame makes it
    // smaller.
    mFrame.frame()->SetSize(700, 520);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] {
        int32_t w = 0;
        int32_t h = 0;
        window->getClientSize(w, h);
        return w != width || h != height;
    }, 3000)) << "the window kept its size";
    testing_support::pumpEventsUntil([] { return false; }, 200);
    expectSized("resized");
}

// A camera reopened with the view the user saved in a window of another
// size: the view has this window's size as it opens, and draws the model
// where the saved view looks, not where the camera stands.
TEST_F(VectorCameraView, ASavedViewReopensAtTheWindowsSizeAndDrawsWhereItLooks)
{
    CameraViewPlacement stand;
    stand.eyeX = 0.0;
    stand.eyeY = 0.0;
    stand.direction = Vector2(1.0, 0.0, 100.0);
    stand.depth = 1.0;
    camera* kept = mFloor->createCamera(stand, 9, 0, 6, nullptr, false);
    ASSERT_NE(kept, nullptr);
    mFloor->getCameras().push_back(kept);
    // Saved in a small window, from a point beside the camera.
    const Pinhole savedEye{Location3(0.0, 30.0, kept->getEyeElevation() + 10.0), kept->getFieldOfView()};
    devTrans3 saved(320.0, 200.0);
    CameraPlacement look;
    look.viewSegment = segment3(savedEye.eye, Location3(1.0, 0.0, 0.0));
    look.perspective = true;
    look.fieldOfView = savedEye.fieldOfView;
    look.nearDist = kept->getNearDistance();
    saved.placeFromCamera(look);
    kept->saveView(saved);

    TovelView* view = mFloor->reopenCameraView(mPlanWindow->getViewPtr(), kept);
    Base3DWindow* window = nullptr;
    const viewScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectVectorViewAtTheSizeItWasMadeWith(view, window, scene));
    EXPECT_EQ(scene->getCamera(), kept);
    testing_support::pumpEventsUntil([] { return false; }, 300);

    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    EXPECT_EQ(scene->getConv3D()->getXDev(), width);
    EXPECT_EQ(scene->getConv3D()->getYDev(), height);
    expectWallWhereSeen(*window, savedEye, width, height);
}

// A cross section kept in a CAD plan, its view stored from a window of
// another size, opened again: the view has this window's size as it opens.
// It looks from the stored eye in the stored direction, not from where the
// new camera stands, and, fitted to what it shows, draws the wall where its
// transform projects it on the whole window.
TEST_F(VectorCameraView, AStoredSectionViewReopensAtTheWindowsSizeAndDrawsWhereItLooks)
{
    CameraViewPlacement stand;
    stand.eyeX = 0.0;
    stand.eyeY = 0.0;
    stand.direction = Vector2(1.0, 0.0, 100.0);
    // Stored in a small window, from a point beside where the view opens,
    // looking across the wall and down.
    const Location3 storedEye(0.0, 30.0, 70.0);
    const Location3 storedLook = Location3(1.0, 0.3, -0.1).normalized();
    devTrans3 storedView(320.0, 200.0);
    CameraPlacement look;
    look.viewSegment = segment3(storedEye, storedLook);
    look.perspective = true;
    look.fieldOfView = 0.8;
    look.nearDist = 1.0;
    storedView.placeFromCamera(look);
    cadPlan* stored = mDocument->adoptCadPlan(std::make_unique<cadPlan>(mDocument.get()), true);
    ASSERT_NE(stored, nullptr);
    stored->setViewKind(cadPlan::kViewCrossSection);
    stored->setSaved(1);
    stored->setViewTransform(storedView);

    TovelView* view = mFloor->openCameraView(mPlanWindow->getViewPtr(), nullptr, stand, 6, 6, 0, false, false,
                                             stored, nullptr);
    Base3DWindow* window = nullptr;
    const viewScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectVectorViewAtTheSizeItWasMadeWith(view, window, scene));
    EXPECT_EQ(scene->getCadPlan(), stored);
    EXPECT_EQ(stored->getLinkedView(), view);
    testing_support::pumpEventsUntil([] { return false; }, 300);

    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    const devTrans3* shown = scene->getConv3D();
    EXPECT_EQ(shown->getXDev(), width);
    EXPECT_EQ(shown->getYDev(), height);
    EXPECT_LT(shown->getEyePoint().distanceTo(storedEye), 1e-6);
    EXPECT_LT(shown->getViewDirection().distanceTo(storedLook), 1e-6);
    expectWallWhereProjected(
        *window,
        [&](const Location3& p) {
            const Location3 d = shown->planToDevice3(p);
            return Location2(d.x, d.y);
        },
        width, height);
}
