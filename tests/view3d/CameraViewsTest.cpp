// A camera's views and view documents, the names it is shown by, its layer,
// joining and leaving plans, and the edits that act on its eye and look
// vector.
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gp_Ax3.hxx>
#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/ViewTestSupport.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/cameraPlan.h"
#include "view3d/viewScene.h"

namespace {

constexpr double kViewsPi = 3.14159265358979323846;
// Id of the report that findView raises when the camera names a slot in the view table but no view
// turns out to show it. The tests count it through ReportWatch.
constexpr const char* kNoShowingView = "314009890";

// Smallest document a camera can stand in: plan information and one floor at index 1, both owned
// by the document. Tests declare their cameras after it, so the cameras are destroyed first and
// never hold a dead document.
struct OneFloor {
    Document document;
    OneFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    plan& floor() { return *document.getFloorPlan(1); }
    cadPlan& addViewDocument()
    {
        // The floor takes ownership and the caller gets only a reference, which dangles once the
        // camera code deletes the view document.
        return *floor().adoptCadPlan(std::make_unique<cadPlan>(&document), true);
    }
};

// A camera at (100, 50), eye height 60 above floor 0, looking along +x with
// focal distance 40.
void standAt(camera& c)
{
    // The vector holds a unit direction and, as its third value, the focal distance, so the focal
    // point lies at (140, 50). The three elevations agree: floor 0 plus height 60 gives the eye at
    // 60.
    c.setPosition(Location2(100.0, 50.0));
    c.setDirection(Vector2(1.0, 0.0, 40.0));
    c.setBaseElevation(0.0);
    c.setHeightAboveFloor(60.0);
    c.setEyeElevation(60.0);
}

// A live 3D view in a slot of the view table whose scene shows the camera,
// for the length of the scope.
struct ShownInView {
    // Members are destroyed in reverse order: the scene goes first, then the window, and the table
    // guard last. A view in the table therefore outlives the scene it points at, which is why the
    // destructor takes the scene off the view beforehand.
    view_test::ViewTableGuard table;
    view_test::TestWindow window{true};
    viewScene scene;
    TovelView* view = nullptr;
    ShownInView(Document& document, camera& shown, int slot) : scene(&document, nullptr)
    {
        scene.setCamera(&shown);
        view = &table.open(slot, &document, 3, &window);
        view->setOpen(true);
        view->setViewScene(&scene);
    }
    ~ShownInView() { view->setViewScene(nullptr); }
    // The view keeps the address of this object's own scene member, so a copy would leave the view
    // tied to the original.
    ShownInView(const ShownInView&) = delete;
    ShownInView& operator=(const ShownInView&) = delete;
};

} // namespace

// The lookup has two steps: the entry at the camera's own slot, then the first entry whose scene
// shows the camera. The test passes through a slot outside the table, an empty slot 3, a scene in
// slot 5, and at last a live view in slot 3.
TEST(CameraViews, TheShowingViewIsItsEntryOrTheFirstWhoseSceneShowsItElseNoneReported)
{
    OneFloor f;
    camera c(&f.document);
    testing_support::ReportWatch watch(true);
    // Outside the table: none, quietly.
    EXPECT_EQ(c.findView(), nullptr);
    // With false as the argument the answer is true even though findView has just returned
    // nothing.
    EXPECT_TRUE(c.isShownInView(false));
    EXPECT_EQ(watch.count(kNoShowingView), 0);
    // An index whose entry is empty, and no scene shows it: reported.
    c.setViewSlot(3);
    EXPECT_EQ(c.findView(), nullptr);
    EXPECT_EQ(watch.count(kNoShowingView), 1);

    // Declared after the camera, so the scene that points at the camera is torn down before it.
    ShownInView shown(f.document, c, 5);
    EXPECT_EQ(c.findView(), shown.view) << "the scene that shows it";
    EXPECT_TRUE(c.isShownInView(true));
    // Slot 3 is the one the camera names. Once it holds an open view, the answer moves from slot 5
    // to slot 3, although the new view has no scene and so does not show the camera.
    TovelView& own = shown.table.open(3, &f.document, 3, &shown.window);
    own.setOpen(true);
    EXPECT_EQ(c.findView(), &own) << "its own entry first";
    EXPECT_FALSE(c.isShownInView(true)) << "its own entry has no scene";
}

TEST(CameraViews, TheNameInUseIsTheViewDocumentsAndANamelessCameraOfALaterWindowTakesItsNumber)
{
    OneFloor f;
    camera c(&f.document);
    c.setName("Porch");
    EXPECT_EQ(c.getNameRef(), "Porch");
    EXPECT_EQ(c.getDisplayName(), "Porch");

    cadPlan& kept = f.addViewDocument();
    kept.setName("Kept view");
    // From here the camera has two names: its own, read by getName, and the one in use, read by
    // getNameRef. Attaching switches the second to the view document's name, and setName then
    // writes there and leaves "Porch" alone.
    c.attachToViewDocument(kept);
    EXPECT_EQ(c.findViewDocument(), &kept);
    EXPECT_EQ(c.getNameRef(), "Kept view");
    EXPECT_EQ(c.getTypeName(), "Kept view");
    c.setName("Renamed");
    EXPECT_EQ(kept.getTypeName(), "Renamed") << "the name in use is written";
    EXPECT_EQ(c.getName(), "Porch") << "its own name stays";

    // A nameless camera: nothing, or for the second window of its title "2".
    camera nameless(&f.document);
    EXPECT_EQ(nameless.getDisplayName(), "");
    ShownInView shown(f.document, nameless, 2);
    // Window numbers count from 0 while the name shown counts from 1, so number 1 reads "2". The
    // camera names no slot here; its view is found through the scene.
    shown.view->setWindowNumber(0);
    EXPECT_EQ(nameless.getDisplayName(), "") << "the first window";
    shown.view->setWindowNumber(1);
    EXPECT_EQ(nameless.getDisplayName(), "2");
}

TEST(CameraViews, AViewDocumentTakesTheEyeTheLookVectorAndAfterAnEditTheBackClip)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    cadPlan& kept = f.addViewDocument();
    c.attachToViewDocument(kept);
    EXPECT_EQ(c.getCadPlan(), &kept);
    EXPECT_EQ(c.getBasePlanPtr(), &f.floor()) << "it stands on the document's floor";
    EXPECT_TRUE(c.isRegistered());
    EXPECT_DOUBLE_EQ(kept.getEyePoint().x, 100.0);
    EXPECT_DOUBLE_EQ(kept.getEyePoint().z, 60.0);
    // The look vector runs back from the focal point to the eye.
    EXPECT_DOUBLE_EQ(kept.getViewDirection().x, -40.0);
    EXPECT_DOUBLE_EQ(kept.getViewDirection().y, 0.0);

    // The elevation setting has to come before the focal distance. For an elevation camera, a
    // focal distance above 0 turns back clipping on and becomes the far distance, here 30; for
    // other cameras the far distance comes from the clip distance.
    c.setElevationCamera(true);
    c.setFocalDistance(30.0);
    // This bit is set so that the exact comparison after updateViews can show it gone. Testing
    // only the two refresh bits with a mask would miss a leftover.
    c.setRefreshFlags(camera::kKeepTiltWhileWalking);
    c.setPosition(Location2(10.0, 20.0));
    c.updateViews();
    EXPECT_EQ(kept.getCameraSettings().sectionFlag, 1);
    EXPECT_DOUBLE_EQ(kept.getCameraSettings().value, 30.0) << "the far distance";
    EXPECT_EQ(c.getRefreshFlags(), camera::kRefreshView | camera::kRefreshScene);
    EXPECT_DOUBLE_EQ(kept.getEyePoint().x, 10.0);
    EXPECT_EQ(c.update(0), 0);
    c.setTechnique(camera::kGlassHouseTechnique);
    EXPECT_EQ(kept.getCameraSettings().mode, camera::kGlassHouseTechnique) << "the view document keeps it";
}

TEST(CameraViews, MovesTransformsAndMirrorsActOnTheEyeAndLookVector)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.setTilt(10.0 * kViewsPi / 180.0);
    // A shift moves the eye from (100, 50, 60) to (105, 45, 72) and leaves the look vector as it
    // was. The base stays at 0, so the height above the floor rises by the same 12 as the eye.
    c.move(Location3(5.0, -5.0, 12.0));
    EXPECT_DOUBLE_EQ(c.getPosition().x, 105.0);
    EXPECT_DOUBLE_EQ(c.getPosition().y, 45.0);
    EXPECT_DOUBLE_EQ(c.getEyeElevation(), 72.0);
    EXPECT_DOUBLE_EQ(c.getHeightAboveFloor(), 72.0);
    EXPECT_NEAR(c.getFocalDistance(), 40.0, 1e-9);
    EXPECT_NEAR(c.getTilt(), 10.0 * kViewsPi / 180.0, 1e-12);
    EXPECT_EQ(c.getRefreshFlags() & camera::kRefreshView, camera::kRefreshView);

    // A quarter turn about the origin.
    ::transform turn;
    // The rotation is given as cosine and sine, so 0 and 1 make 90 degrees. A point (x, y) goes to
    // (-y, x): the eye (105, 45) lands on (-45, 105) and the direction (1, 0) becomes (0, 1).
    turn.applyOperation(::transform::kRotate, 0.0, 1.0);
    c.transform(turn);
    EXPECT_NEAR(c.getPosition().x, -45.0, 1e-9);
    EXPECT_NEAR(c.getPosition().y, 105.0, 1e-9);
    EXPECT_NEAR(c.getDirection().dx, 0.0, 1e-12);
    EXPECT_NEAR(c.getDirection().dy, 1.0, 1e-12);
    EXPECT_NEAR(c.getFocalDistance(), 40.0, 1e-9);
    EXPECT_NEAR(c.getTilt(), 10.0 * kViewsPi / 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(c.getEyeElevation(), 72.0);

    // Across the vertical plane through the line y = 100 along x.
    c.mirror(Location2(0.0, 100.0), Vector2(1.0, 0.0, 1.0));
    EXPECT_NEAR(c.getPosition().x, -45.0, 1e-9);
    EXPECT_NEAR(c.getPosition().y, 95.0, 1e-9);
    EXPECT_NEAR(c.getDirection().dy, -1.0, 1e-12);
    EXPECT_NEAR(c.getTilt(), 10.0 * kViewsPi / 180.0, 1e-12) << "a mirror keeps the tilt";
    EXPECT_DOUBLE_EQ(c.getWalkDirection().dy, c.getDirection().dy);
}

TEST(CameraViews, AClickPicksTheSymbolOrTheFocalLineThroughItsHitTest)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.setSymbolSize(10.0);
    // The symbol centre is (105, 50).
    const struct {
        // The symbol reaches from the eye at x 100 to x 110, and the focal line runs along y = 50
        // to x 140. At x 130 only the line can be hit: 4 units off it counts and 6 units off does
        // not.
        Location2 point;
        bool hit;
    } cases[] = {{Location2(109.0, 50.0), true},
                 {Location2(110.0, 56.0), false},
                 {Location2(130.0, 54.0), true},
                 {Location2(130.0, 56.0), false}};
    for (const auto& k : cases) {
        FindInfo info(100.0);
        info.mPoint = k.point;
        // A distance of 0 marks a hit. Each point gets a fresh result, so the 0 of one hit cannot
        // pass for the next point's answer.
        FindInfoResult result(&c);
        c.findHit(info, result);
        EXPECT_EQ(result.mDistance == 0.0, k.hit) << k.point.x << ", " << k.point.y;
    }
}

TEST(CameraViews, JoiningAFloorListsOnlyASavedCameraAndMovingForgetsTheViewDocument)
{
    OneFloor f;
    auto* unsaved = new camera(&f.document);
    unsaved->joinPlan(&f.floor());
    EXPECT_EQ(unsaved->getBasePlanPtr(), &f.floor());
    EXPECT_TRUE(f.floor().getCameras().empty()) << "a view's own camera is not listed";
    unsaved->joinPlan(nullptr);
    EXPECT_EQ(unsaved->getBasePlanPtr(), nullptr);
    delete unsaved;

    camera saved(&f.document);
    // This bit decides whether joinPlan puts the camera in the floor's list. The base plan is set
    // either way, as the unsaved camera above shows.
    saved.setStateBits(camera::kSavedCamera);
    saved.joinPlan(&f.floor());
    EXPECT_EQ(f.floor().getCameras(), std::vector<camera*>{&saved});
    EXPECT_EQ(saved.getOwnerPlan(), &f.floor());
    EXPECT_EQ(saved.getName(), "Camera 1");
    // The floor lists the camera by bare pointer and outlives this local, so it has to leave the
    // list before the scope ends.
    saved.detach();

    camera moved(&f.document);
    cadPlan& kept = f.addViewDocument();
    moved.attachToViewDocument(kept);
    // The test sets no saved bit on this camera, yet after the move the floor lists it. The link
    // to the view document is dropped because the camera now stands in the plan itself.
    moved.moveToPlan(&f.floor(), nullptr);
    EXPECT_EQ(moved.getCadPlan(), nullptr);
    EXPECT_EQ(f.floor().getCameras(), std::vector<camera*>{&moved});
    moved.detach();
}

TEST(CameraViews, DeletingFromThePlanTakesItOutOfTheListAndDeletesItsViewDocument)
{
    OneFloor f;
    auto* c = new camera(&f.document);
    c->setStateBits(camera::kSavedCamera);
    c->joinPlan(&f.floor());
    cadPlan& kept = f.addViewDocument();
    kept.setSaved(1);
    kept.setCameraObject(c);
    // Stops the test if the view document is not listed to begin with; otherwise the check for an
    // empty list at the end would prove nothing.
    ASSERT_EQ(f.floor().getFloorCadPlans().size(), 1u);
    // Neither the camera nor the view document is touched after this call. The reference to the
    // document dangles, so the checks go through the floor.
    c->deleteFromPlan();
    EXPECT_TRUE(f.floor().getCameras().empty());
    EXPECT_TRUE(f.floor().getFloorCadPlans().empty()) << "the kept view went with it";
}

TEST(CameraViews, ACameraNoViewShowsLiesOnTheCameraLayer)
{
    OneFloor f;
    camera c(&f.document);
    EXPECT_EQ(c.getEffectiveLayerId(), LayerID(-22));
    std::set<LayerID> layers;
    c.addToLayerList(layers);
    EXPECT_EQ(layers, std::set<LayerID>{LayerID(-22)});

    ShownInView shown(f.document, c, 1);
    EXPECT_NE(c.getEffectiveLayerId(), LayerID(-22)) << "shown, it lies on its own layer";
    // addToLayerList adds to the set it is given, so the layer left from the first call would hide
    // that the second adds nothing.
    layers.clear();
    c.addToLayerList(layers);
    EXPECT_TRUE(layers.empty());
}

TEST(CameraViews, TheClipPlanesStandAtTheNearAndFarDistanceAcrossTheViewDirection)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.setClipDistance(24.0);
    const gp_Ax3 front = c.getClipPlane(true);
    // The front plane is x = 124. Its reference point is the one nearest the origin, so y is 0 and
    // not the eye's 50. Its normal points back at the eye and its X axis to the viewer's right,
    // which is -y when looking along +x.
    EXPECT_NEAR(front.Location().X(), 124.0, 1e-9) << "eye x 100 plus 24 along x";
    EXPECT_NEAR(front.Location().Y(), 0.0, 1e-9) << "the plane point nearest the origin";
    EXPECT_NEAR(front.Direction().X(), -1.0, 1e-12);
    EXPECT_NEAR(front.XDirection().Y(), -1.0, 1e-12);
    const gp_Ax3 back = c.getClipPlane(false);
    // The far distance is the clip distance times e to the fifth, about 148.4: 24 gives about
    // 3561.9, so the plane stands near x = 3661.9. Its normal points away from the eye, opposite
    // to the front plane's.
    EXPECT_NEAR(back.Location().X(), 100.0 + 24.0 * std::exp(5.0), 1e-9);
    EXPECT_NEAR(back.Direction().X(), 1.0, 1e-12);
    // Looking down 30 degrees, the plane turns with the view.
    c.setTilt(30.0 * kViewsPi / 180.0);
    const gp_Ax3 tilted = c.getClipPlane(true);
    // Looking down 30 degrees gives the view direction a z of -sin 30, or -0.5. The front normal
    // is its opposite, hence +0.5.
    EXPECT_NEAR(tilted.Direction().Z(), 0.5, 1e-12);
}

TEST(CameraViews, ClosingTheSceneOfItsViewLeavesASavedCameraListedAndNamingNoView)
{
    OneFloor f;
    camera c(&f.document);
    c.setStateBits(camera::kSavedCamera);
    c.joinPlan(&f.floor());
    viewScene other(&f.document, nullptr);
    {
        ShownInView shown(f.document, c, 4);
        c.setViewSlot(4);
        // Another scene closing leaves it alone.
        camera* reference = &c;
        cameraSceneClosed(reference, other);
        EXPECT_EQ(reference, &c);
        EXPECT_EQ(c.getViewSlot(), 4);
        // The pointer is passed by reference and cleared for the caller, and the camera's slot
        // goes back to -1. The camera itself lives on because it is saved and stays listed on its
        // floor.
        cameraSceneClosed(reference, shown.scene);
        EXPECT_EQ(reference, nullptr);
        EXPECT_EQ(c.getViewSlot(), -1);
    }
    EXPECT_EQ(f.floor().getCameras(), std::vector<camera*>{&c});
    // With no view named any more, looking for one reports nothing.
    testing_support::ReportWatch watch(true);
    // Slot -1 lies outside the table, where a lookup ends without a report. A slot left at 4 would
    // name an empty entry and raise one.
    EXPECT_EQ(c.getDisplayName(), "Camera 1");
    EXPECT_EQ(c.findView(), nullptr);
    EXPECT_EQ(watch.count(kNoShowingView), 0);
    c.detach();
}

namespace {

// The half angle across the width of a w x h window for a vertical field
// of view, from the window's distance to the screen.
double acrossWidth(double fieldOfView, double w, double h)
{
    // The screen lies (h / 2) / tan(fieldOfView / 2) away, and the half width over that distance
    // is the tangent sought. For 60 degrees in a 400 x 200 window: 0.577 * 2 = 1.155, about 49.1
    // degrees. The height must not be 0.
    return std::atan(std::tan(fieldOfView / 2.0) * w / h);
}

} // namespace

TEST(CameraViews, TheFieldOfViewLinesOpenToTheShapeOfTheWindowThatShowsTheCamera)
{
    constexpr double kDeg = kViewsPi / 180.0;
    struct Case {
        // Angles are in radians, and expected is half the angle across the width. In the 100 x 200
        // window 60 degrees is first multiplied by 200 / 100 to 120, which gives about 40.9
        // degrees across; 100 would become 200 and is held at 179.
        double w, h, fieldOfView, expected;
    };
    // A wide window keeps the field of view vertical; a tall one spreads it
    // over its width; beyond 179 degrees it is held there; a window without
    // height keeps the stored angle.
    for (const Case& k : {Case{400, 200, 60 * kDeg, acrossWidth(60 * kDeg, 400, 200)},
                          Case{100, 200, 60 * kDeg, acrossWidth(120 * kDeg, 100, 200)},
                          Case{100, 200, 100 * kDeg, acrossWidth(179 * kDeg, 100, 200)},
                          Case{300, 0, 60 * kDeg, 22.5 * kDeg}}) {
        // A window without height is refused by the view itself; quietly.
        testing_support::ReportWatch quiet(true);
        // A new camera for each case, so the window without height finds the built-in 22.5 degrees
        // and not the angle stored by the case before.
        camera c(nullptr);
        c.setFieldOfView(k.fieldOfView);
        TovelView window;
        window.setDeviceSize(k.w, k.h);
        EXPECT_NEAR(c.updateViewHalfAngle(window), k.expected, 1e-12) << k.w << "x" << k.h;
        EXPECT_NEAR(c.getViewHalfAngle(), k.expected, 1e-12) << "stored";
    }

    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.setPerspective(true);
    c.setShowFovIndicators(true);
    c.setShowFocalPoint(false);
    c.setFovIndicatorLength(200.0);
    c.setFieldOfView(60 * kDeg);
    std::array<Location2, 4> ends;
    // No window shows it: the stored angle.
    ASSERT_TRUE(c.getFovIndicatorEnds(ends));
    // Looking along +x, the left line ends at +y and the right one at -y. Lines of length 200 at
    // 22.5 degrees reach about 76.5 to either side of the eye.
    EXPECT_NEAR(ends[2].y - 50.0, 200.0 * std::sin(22.5 * kDeg), 1e-9);
    EXPECT_NEAR(ends[3].y - 50.0, -200.0 * std::sin(22.5 * kDeg), 1e-9);

    const double wide = acrossWidth(60 * kDeg, 400, 200);
    {
        ShownInView shown(f.document, c, 5);
        // The test does not call updateViewHalfAngle here; asking for the line ends while this
        // view shows the camera is enough. The angle of about 49.1 degrees is also stored, which
        // the check after this block relies on.
        shown.view->setDeviceSize(400, 200);
        ASSERT_TRUE(c.getFovIndicatorEnds(ends));
        EXPECT_NEAR(ends[2].x - 100.0, 200.0 * std::cos(wide), 1e-9);
        EXPECT_NEAR(ends[2].y - 50.0, 200.0 * std::sin(wide), 1e-9);
        // The plan's bounds hold the lines as drawn for that window.
        BoundingBox box;
        c.addToBounds(nullptr, box);
        // 200 * sin 49.1 degrees is about 151.2, so the box runs from about y = -101.2 to 201.2.
        EXPECT_NEAR(box.maxY, 50.0 + 200.0 * std::sin(wide), 1e-9);
        EXPECT_NEAR(box.minY, 50.0 - 200.0 * std::sin(wide), 1e-9);
    }
    // Once the window has gone the camera keeps its last shape.
    ASSERT_TRUE(c.getFovIndicatorEnds(ends));
    EXPECT_NEAR(ends[2].y - 50.0, 200.0 * std::sin(wide), 1e-9);
}

TEST(CameraViews, ThePlanBoundsOfANamedCameraHoldItsLabelInTheView)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.setShowFocalPoint(false);
    c.setName("Kitchen");
    BoundingBox symbol;
    // Measured without a view, so it holds no label although the camera has a name. It is the
    // baseline for both checks below.
    c.addToBounds(nullptr, symbol);
    for (const double turn : {0.0, 90.0}) {
        TovelView view;
        view.setViewType(1);
        view.setTransform(devTrans(200.0, 200.0, 100.0, 100.0));
        // A copy: the turned plan transform takes effect only when the copy is put back with
        // setTransform.
        devTrans turned = view.getTransform();
        ::transform forward = turned.getTransform();
        forward.applyOperation(::transform::kRotate, std::cos(turn * kViewsPi / 180.0),
                               std::sin(turn * kViewsPi / 180.0));
        turned.setPlanTransform(forward);
        view.setTransform(turned);
        const double rotation = view.getTransform().getTransform().getRotation();
        const Location2 at = c.getLabelPosition(rotation);
        const double height = getCameraLabelHeight(&view);
        BoundingBox box;
        c.addToBounds(&view, box);
        // The text at the label height, left to right from its anchor.
        EXPECT_LE(box.minX, at.x - height) << turn;
        // A lower limit for the text width: the seven letters of "Kitchen" at no less than half
        // the label height each. The other sides must leave at least one label height around the
        // anchor.
        EXPECT_GE(box.maxX, at.x + height * 7 * 0.5) << turn;
        EXPECT_LE(box.minY, at.y - height) << turn;
        EXPECT_GE(box.maxY, at.y + height) << turn;
        EXPECT_TRUE(box.minX < symbol.minX || box.minY < symbol.minY || box.maxX > symbol.maxX ||
                    box.maxY > symbol.maxY)
            << "the label reaches out of the symbol's box";
    }
    // Without a name the view adds nothing.
    c.setName("");
    TovelView view;
    view.setViewType(1);
    BoundingBox nameless;
    c.addToBounds(&view, nameless);
    EXPECT_EQ(nameless, symbol);
}

TEST(CameraViews, RedrawingACameraInItsPlanMarksThePlanViewsAndNothingWithoutAPlan)
{
    OneFloor f;
    camera c(&f.document);
    standAt(c);
    c.invalidateInPlan(false);
    view_test::ViewTableGuard table;
    view_test::TestWindow window;
    TovelView& view = table.openPlan(0, &f.document, &f.floor(), window);
    c.invalidateInPlan(false);
    EXPECT_FALSE(window.isCacheStale() || view.hasInvalidArea()) << "a camera in no plan asks for nothing";
    c.addToPlan(f.floor(), false);
    c.setOwnerPlan(&f.floor());
    c.invalidateInPlan(false);
    EXPECT_TRUE(window.isCacheStale() || view.hasInvalidArea()) << "as a whole";
    // Both marks are reset, since either one counts as a redraw request and one left from the
    // first call would let the next check pass by itself.
    window.markPainted();
    view.clearInvalidArea();
    c.invalidateInPlan(true);
    EXPECT_TRUE(window.isCacheStale() || view.hasInvalidArea()) << "its last-drawn area";
    c.detach();
}

TEST(CameraViews, LeavingItsPlanDeletesAViewDocumentTheUserDidNotKeep)
{
    OneFloor f;
    view_test::ViewTableGuard table;
    view_test::TestWindow window{true};
    viewScene scene(&f.document, nullptr);
    TovelView& view = table.open(2, &f.document, 3, &window);
    view.setOpen(true);
    view.setViewScene(&scene);
    // The passes differ only in the saved mark. In each, the document names the camera, and the
    // camera and the scene name the document, so leaving the plan has to settle all three links.
    for (const bool kept : {false, true}) {
        camera c(&f.document);
        c.addToPlan(f.floor(), false);
        cadPlan& document = f.addViewDocument();
        document.setSaved(kept ? 1 : 0);
        document.setCameraObject(&c);
        c.setCadPlan(&document);
        scene.setCadPlan(&document);
        const size_t before = f.floor().getCadPlans().size();
        c.detach();
        EXPECT_EQ(c.getCadPlan(), nullptr) << kept;
        EXPECT_TRUE(f.floor().getCameras().empty()) << kept;
        if (kept) {
            EXPECT_EQ(f.floor().getCadPlans().size(), before) << "a kept view document stays";
            EXPECT_EQ(scene.getCadPlan(), &document);
            EXPECT_EQ(document.getCameraObject(), &c) << "it goes on naming the camera it keeps";
            // The kept document stays on the floor after this pass, but the camera is a local of
            // the loop, so the link is cut before the camera dies.
            document.setCameraObject(nullptr);
        } else {
            // The document is deleted by now and its reference dangles, so this branch looks only
            // at the floor's count and the scene's pointer.
            EXPECT_EQ(f.floor().getCadPlans().size(), before - 1) << "the unkept one is deleted";
            EXPECT_EQ(scene.getCadPlan(), nullptr) << "and no scene points at it";
        }
    }
    // The scene still names the kept document from the second pass. It is also destroyed before
    // the view table, so the view has to let go of it first.
    scene.setCadPlan(nullptr);
    view.setViewScene(nullptr);
}
