// The windows of 3D views opened from a floor in the program's own frame: a
// rendered view is an OpenGL window that clears its whole client area and
// draws again after a camera move, keeps the screen saver away and is read
// back from what OpenGL drew; the vector mode opens a vector window unless
// "OpenGL Vector View" is on; closing the window takes its scene and camera
// with it.
#include <algorithm>
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <new>
#include <stdexcept>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cstring>

#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/basePlanWindow.h"
#include "edit/EditInfo.h"
#include "app/FloorPlanWindowClass.h"
#include "common/AviReading.h"
#include "common/PrintoutRun.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/CameraViews.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "platform/BackdropSettings.h"
#include "shell/StatusText.h"
#include "common/ReportWatch.h"
#include "foundation/BoundingBox.h"
#include "foundation/WindUtilState.h"
#include "host/GlxLayer.h"
#include "view3d/ui/AviMovie.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "images/BillBoard.h"
#include "images/PlanPrint.h"
#include "images/ui/pictureImage.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/ui/FacePicker.h"
#include "cad/Line.h"
#include "draw/drawingContext.h"
#include "images/bmpBox.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "view3d/PlacementPoint3D.h"
#include "shell/PickSettings.h"
#include "foundation/Units.h"
#include "view3d/RenderRooms.h"
#include "view3d/OpenglLight.h"
#include "view3d/plight.h"
#include "document/plan.h"
#include "images/BillBoard.h"
#include "view3d/RenderDisplayLists.h"
#include "view3d/LineRenderStrategy.h"
#include "view3d/FaceObject.h"
#include "model/lobject.h"
#include <GL/gl.h>
#include "view3d/ui/Render3DWindow.h"
#include "view3d/TextureManager.h"
#include "view3d/RenderingTechniqueCommand.h"
#include "view3d/ui/RenderTechniquesDlg.h"
#include "electrical/ui/sunlightDialog.h"
#include "dialogs/prefs3dDlg.h"
#include "edit/UndoSnapshot.h"
#include "common/WhenShown.h"
#include "shell/ToolbarMgr.h"
#include "dialogs/FileChooser.h"
#include "dialogs/cameraDialog.h"
#include "dialogs/LayersDialog.h"
#include "shell/CommandIds.h"
#include <wx/slider.h>
#include <wx/textctrl.h>
#include "view3d/ScreenOverlay.h"
#include "images/Backdrop.h"
#include "view3d/RenderContextScope.h"
#include "app/frameWindow.h"
#include "error/VixException.h"
#include <wx/menu.h>
#include <wx/settings.h>
#include "cad/picture.h"
#include "foundation/devTrans.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "materials/matDesc.h"
#include "view3d/camera.h"
#include "view3d/OpenGLInfo.h"
#include "view3d/RenderOptions.h"
#include "view3d/RenderUtil.h"
#include "view3d/RenderScene.h"
#include "view3d/DeleteFaceBehavior.h"
#include "edit/edit.h"
#include "edit/mouseEvent.h"
#include "host/KeyState.h"
#include "view3d/RenderShadows.h"
#include "view3d/RenderJitter.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::HookGuard;

namespace {

// The background the window cleared its last captured picture to.
rgbColor& capturedBackground()
{
    // One slot for the whole program: drawnPicture writes it with each capture and isFaceDrawn
    // reads it. A picture is therefore judged by the background of the latest capture, not of its
    // own, so two pictures compared through isFaceDrawn need the same background. A capture taken
    // directly from a window leaves the slot as it was until somebody fills it by hand.
    static rgbColor colour;
    return colour;
}

// The picture a rendered window draws now.
wxImage drawnPicture(Render3DWindow& window)
{
    // The capture is asked for at every call and never taken from an earlier one, so a caller that
    // changed an option or a face sees the change in the picture it gets. Some callers throw the
    // result away and use the call only to make the window draw.
    std::unique_ptr<imageObj> picture = window.captureClient(false);
    // The colour is read after the capture, so that it belongs to the frame just drawn. Read
    // before, it would still be the old background in a view whose colour setting has changed
    // since its last frame.
    capturedBackground() = window.getBackground();
    const auto* image = dynamic_cast<const pictureImage*>(picture.get());
    // The cast finds the one kind of picture that holds a wxImage; for another kind, or for no
    // picture, the answer is an empty wxImage, whose IsOk() is false. Callers check that before
    // they read a pixel. Copy gives the caller pixels of its own, as the captured object is freed
    // on return.
    return image != nullptr ? image->getImage().Copy() : wxImage();
}

// Whether a face covers the pixel of the last captured picture: it is not
// the background the window cleared to.
bool isFaceDrawn(const wxImage& image, int x, int y)
{
    // The comparison is exact and one differing channel is enough: against a background of (192,
    // 255, 255) a pixel of (192, 255, 254) counts as drawn. A face shaded to exactly the
    // background colour would count as not drawn, which is why the tests use faces and materials
    // that stand out from it.
    const rgbColor background = capturedBackground();
    return image.GetRed(x, y) != background.red || image.GetGreen(x, y) != background.green ||
           image.GetBlue(x, y) != background.blue;
}

// The model of the scene's own floor: the window draws the faces of its
// floors' models.
plan3D* firstModel(viewScene& scene)
{
    return scene.getPlan3D();
}

// Puts the face into the scene's floor's model, and into the scene's faces,
// which the view fits its window to; answers the face as the model holds it.
Face* showFace(viewScene& scene, std::unique_ptr<Face> face)
{
    // The pointer is null for a scene without a model. The face handed in is then destroyed with
    // the parameter, and the null answer is what callers catch with ASSERT_NE before they use the
    // face.
    plan3D* model = firstModel(scene);
    if (model == nullptr) {
        return nullptr;
    }
    // Into a built model, which a fit or a frame does not build again.
    if (!model->isBuilt()) {
        model->build(nullptr);
    }
    // The bounds come from the vertices, which the caller has filled in by now. A caller that
    // moves vertices later has to call updateBounds again.
    face->updateBounds();
    // Ownership goes to the model here and the parameter is empty afterwards, so the face is
    // reached again through the index the model answers, not through the old pointer.
    const int32_t index = model->appendFace(std::move(face));
    // The model's bounds are worked out again, as after a rebuild; the
    // scene's list keeps the faces shown so far.
    const std::vector<Face*> kept = scene.getFaces();
    // The scene's list is copied before this call and put back after it, so faces shown earlier
    // stay listed whatever the call does to the list. With A and B shown and C added now, the list
    // ends as A, B, C.
    model->invalidateViews();
    scene.getFaces() = kept;
    Face* held = model->getFaces()[static_cast<size_t>(index)].get();
    // The scene's list holds plain pointers while the model's vector owns the faces. The pointers
    // stay good when the vector grows, as each face lies in its own allocation, but not once the
    // face is erased from the model.
    scene.getFaces().push_back(held);
    // As a rebuild of the model does: the render windows sort their faces again.
    scene.markRenderWindowsForRebuild();
    return held;
}

// Takes the faces showFace put in out of the model and the scene again.
void hideFaces(viewScene& scene)
{
    // Only faces that stand in the scene's own list leave the model; faces the model built for
    // itself stay unless they are listed too. Without a model the erasing is skipped and the list
    // is still cleared.
    if (plan3D* model = firstModel(scene)) {
        std::vector<std::unique_ptr<Face>>& faces = model->getFaces();
        for (Face* shown : scene.getFaces()) {
            // Faces are matched by address, not by shape, so two equal squares are told apart.
            // Erasing the unique_ptr destroys the face: every pointer that showFace answered for
            // it is dead from here on, and an owner or picture that the face refers to must still
            // exist at this point.
            std::erase_if(faces, [shown](const std::unique_ptr<Face>& held) { return held.get() == shown; });
        }
        model->invalidateViews();
    }
    // The listed pointers refer to faces destroyed just above, so the list is emptied before the
    // windows are told to sort their faces again; a sort over the old list would follow dead
    // pointers.
    scene.getFaces().clear();
    scene.markRenderWindowsForRebuild();
}

// A square face of the given size in pixels, its centre at a device point
// of the view, in the plane facing the view at a device depth (-1 unless
// given: between the near plane, 0, and the far one, -2).
std::unique_ptr<Face> squareAt(const devTrans3& transform, double x, double y, double halfWidth, double halfHeight,
                               double depth = -1.0)
{
    // The sizes are half sizes, measured from the centre. A centre of (400, 300) with 40 and 30
    // gives corners from x 360 to 440 and from y 270 to 330, a rectangle of 80 x 60 pixels.
    auto square = std::make_unique<Face>(0);
    for (const auto& [dx, dy] : {std::pair{-halfWidth, -halfHeight}, {halfWidth, -halfHeight},
                                 {halfWidth, halfHeight}, {-halfWidth, halfHeight}}) {
        // Each corner is turned back from device to plan space through the view's own transform,
        // so the face lands on the wanted pixels as long as the view keeps that transform. After a
        // zoom, a fill or a camera move the same face appears elsewhere. The corner order decides
        // which side is the front; here the front faces the eye.
        square->getVertices().push_back(transform.deviceToPlan3(Location3(x + dx, y + dy, depth)));
    }
    return square;
}

// Each test gets a fresh document with one plan window on floor 1 and opens its 3D views from
// there. The helpers answer null instead of failing, so that the test itself can stop with an
// ASSERT. Views are told from the plan window by address alone, which works while the test has a
// single view open.
class Render3DWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPlanWindow = createFloorPlanWindow(mDocument->getFloorPlan(1), mDocument, "Plan");
        ASSERT_NE(mPlanWindow, nullptr);
        // The condition is never true, so the call handles events until its limit of 100 is used
        // up. The plan window has then dealt with what its opening left in the queue, before a
        // test opens a view from it.
        testing_support::pumpEventsUntil([] { return false; }, 100);
    }

    TovelView* planView() const { return mPlanWindow->getViewPtr(); }

    // The whole building's overview, once it drew its first frame; null
    // when it did not open or drew nothing.
    Render3DWindow* openOverviewWindow()
    {
        // The call opens the window but answers nothing this code uses, so the new window is
        // looked up among the frame's children afterwards. Tests that look at the state before the
        // first frame open the overview themselves, since this helper waits for one.
        mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
        auto* window = dynamic_cast<Render3DWindow*>(newWindow());
        // The null test comes first, as the condition of the wait reads through the pointer. A
        // window that opened but drew nothing within the limit also gives null and stays open.
        if (window == nullptr ||
            !testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000)) {
            return nullptr;
        }
        return window;
    }

    // The child window that opened since the test began; null for none.
    mdiWindow* newWindow() const
    {
        // The first child other than the plan window is the answer. With two views open it is
        // whichever the list holds first, so a test with two windows keeps the pointer it got when
        // each was opened. The tests also use it the other way round: null means that the closed
        // view is gone from the frame.
        for (mdiWindow* child : getChildWindows()) {
            if (child != mPlanWindow) {
                return child;
            }
        }
        return nullptr;
    }

    TovelView* openCamera(int32_t mode)
    {
        // The eye stands at (10, -200) and looks along +y, the same for every camera view. Tests
        // that put a room, a lamp or a face near the camera take their coordinates from these
        // numbers, so a change here moves what they expect.
        CameraViewPlacement placement;
        placement.eyeX = 10.0;
        placement.eyeY = -200.0;
        placement.direction = Vector2(0.0, 1.0);
        return mDocument->getFloorPlan(1)->openCameraView(planView(), nullptr, placement, 9, mode, 0, false, false,
                                                          nullptr, nullptr);
    }

    // A camera view of the technique, once it drew its first frame; null
    // when it did not open or drew nothing.
    Render3DWindow* openCameraWindow(int32_t mode)
    {
        TovelView* view = openCamera(mode);
        // A null view is turned into a null window before anything is read from it, and the cast
        // also gives null when the mode opened a window that is not a rendered one. Both cases end
        // in the same null answer below.
        auto* window = view != nullptr ? dynamic_cast<Render3DWindow*>(view->getMdiWindow()) : nullptr;
        if (window == nullptr ||
            !testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000)) {
            return nullptr;
        }
        return window;
    }

    size_t identities() const
    {
        // Every slot of the id table is asked in turn, from 0 to the table's size less one, and
        // the occupied ones are counted. The count taken before a view opens and after it closes
        // must match; a higher one means that something of the view is still registered with the
        // document.
        size_t count = 0;
        const idManager& ids = mDocument->getIDManager();
        for (uint32_t id = 0; id < ids.tableSize(); ++id) {
            count += ids.hasObject(simpleID(id)) ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in the reverse of this order: the hold on the document goes first,
    // then the frame guard, and the preferences last. The preferences that a test changes are
    // therefore still in force while its document and frame are taken down.
    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
    // A plain pointer, used to open views and to tell the plan window from other children; the
    // fixture does not delete it. It is null until SetUp has run.
    mdiWindow* mPlanWindow = nullptr;
};

// The test follows one overview through its whole life: opening, first frame, a capture without
// faces, one with a face, a camera move, a spin and the close. The order matters, as the sampled
// background check needs a scene without visible faces and the identity count must be taken before
// the view exists.
TEST_F(Render3DWindows, AnOverviewIsAnOpenGLWindowThatDrawsItsWholeClientArea)
{
    // The attic floor over the top floor, as every platform rebuild leaves
    // it, so that the rebuild the view runs adds no floor of its own.
    if (mDocument->getFloorPlan(2) == nullptr) {
        mDocument->setFloorPlan(2, std::make_unique<plan>(mDocument.get()));
        mDocument->getFloorPlan(2)->setAtticFloor(true);
    }
    // Counted after the attic floor has been added, so that the floor's own entries belong to the
    // starting figure. Counted earlier, the equality after the close could not hold.
    const size_t before = identities();
    // Opened without openOverviewWindow, so that the properties below are checked before any event
    // is handled; the wait for the first frame comes only after them.
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(getChildWindows().size(), 2u);
    EXPECT_TRUE(window->isRenderedView());
    EXPECT_TRUE(window->blocksScreenSaver());
    EXPECT_EQ(window->onEraseBackground(), 0);
    EXPECT_EQ(window->getRenderingMode(), 0);
    TovelView* view = window->getViewPtr();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->is3DView());
    EXPECT_EQ(view->getViewType(), 3);
    ASSERT_NE(view->getViewScene(), nullptr);
    EXPECT_EQ(view->getViewScene()->getViewType(), 3);
    EXPECT_EQ(view->getViewScene()->getCamera()->getViewSlot(), window->getViewIndex());
    EXPECT_EQ(view->getViewKindName(), "Orthographic Full Overview");
    EXPECT_GT(identities(), before);

    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000))
        << "OpenGL drew no frame";
    wxWindow* surface = window->getRenderCanvas();
    ASSERT_NE(surface, nullptr);
    // The rendering surface is a window of its own inside the canvas. Were it smaller than the
    // client area, the rest of the canvas would show pixels that no frame clears.
    EXPECT_EQ(surface->GetSize(), window->getCanvas()->GetClientSize()) << "the surface covers the client area";
    std::unique_ptr<imageObj> picture = window->captureClient(false);
    const auto* image = dynamic_cast<const pictureImage*>(picture.get());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->getImage().IsOk());
    const wxImage& drawn = image->getImage();
    const rgbColor background = window->getBackground();
    // A rendered model stands before the plan's 3D background, its sky
    // colour, not the white of the plan drawing that white walls would melt
    // into.
    EXPECT_EQ(background, mDocument->getGenInfo()->get3DDisplay().getColor());
    EXPECT_EQ(background, rgbColor(192, 255, 255));
    EXPECT_NE(background, WindUtilState::getBackgroundColor());
    // Every fifth pixel in both directions is looked at, 160 x 120 or 19,200 samples in a picture
    // of 800 x 600. A single sample that differs from the background in one channel makes the
    // count non-zero.
    int others = 0;
    for (int y = 0; y < drawn.GetHeight(); y += 5) {
        for (int x = 0; x < drawn.GetWidth(); x += 5) {
            others += drawn.GetRed(x, y) != background.red || drawn.GetGreen(x, y) != background.green ||
                              drawn.GetBlue(x, y) != background.blue
                          ? 1
                          : 0;
        }
    }
    EXPECT_EQ(others, 0) << "every pixel is cleared to the background";
    // The rectangle is given by corner and size, not by two corners: from (2, 3), 10 wide and 7
    // high. The picture must therefore be 10 x 7, not 8 x 4.
    std::unique_ptr<imageObj> part = window->captureRect(wxRect(2, 3, 10, 7));
    ASSERT_NE(dynamic_cast<const pictureImage*>(part.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const pictureImage*>(part.get())->getImage().GetSize(), wxSize(10, 7));

    // A face of the scene is drawn where the view's transform puts it: a
    // square that covers the middle of the window, grey where unshaded.
    const double cx = drawn.GetWidth() / 2.0;
    // The middle is taken from the captured picture, and the square put there reaches 40 pixels to
    // each side and 30 up and down. The probes further down depend on these half sizes.
    const double cy = drawn.GetHeight() / 2.0;
    ASSERT_NE(showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), cx, cy, 40.0, 30.0)), nullptr);
    // Taken while the face is shown but judged only after hideFaces. That works because the
    // captured picture is an object of its own, which later changes of the scene do not touch.
    std::unique_ptr<imageObj> withFace = window->captureClient(false);
    // The first capture after a rebuild is asked for waits for the rebuilt
    // frame: it equals the next one, pixel for pixel.
    window->markForRebuild();
    // Two captures follow each other with nothing changed in between, so any difference between
    // them can only come from the rebuild asked for above.
    const std::unique_ptr<imageObj> afterRebuild = window->captureClient(false);
    const std::unique_ptr<imageObj> next = window->captureClient(false);
    ASSERT_NE(dynamic_cast<const pictureImage*>(afterRebuild.get()), nullptr);
    ASSERT_NE(dynamic_cast<const pictureImage*>(next.get()), nullptr);
    {
        const wxImage& first = dynamic_cast<const pictureImage*>(afterRebuild.get())->getImage();
        const wxImage& second = dynamic_cast<const pictureImage*>(next.get())->getImage();
        ASSERT_EQ(first.GetSize(), second.GetSize());
        // A wxImage holds three bytes for each pixel without padding between rows, so a picture of
        // 800 x 600 is compared over 1,440,000 bytes. The sizes are checked first, since memcmp
        // would read past the end of a smaller second picture.
        const size_t bytes = size_t(first.GetWidth()) * size_t(first.GetHeight()) * 3;
        EXPECT_EQ(std::memcmp(first.GetData(), second.GetData(), bytes), 0);
        EXPECT_TRUE(isFaceDrawn(first, static_cast<int>(cx), static_cast<int>(cy))) << "not a black picture";
    }
    // These captures were taken from the window directly, not through drawnPicture, so the shared
    // background is set by hand for the isFaceDrawn checks that follow.
    capturedBackground() = window->getBackground();
    hideFaces(*view->getViewScene());
    const auto* faceImage = dynamic_cast<const pictureImage*>(withFace.get());
    ASSERT_NE(faceImage, nullptr);
    const wxImage& shown = faceImage->getImage();
    EXPECT_TRUE(isFaceDrawn(shown, static_cast<int>(cx), static_cast<int>(cy)));
    // The second probe lies 20 right and 15 up from the middle, well inside the half sizes of 40
    // and 30. The two after it lie 60 to the right and 45 down, 20 and 15 pixels past the edges,
    // so a face drawn too large fails there.
    EXPECT_TRUE(isFaceDrawn(shown, static_cast<int>(cx) + 20, static_cast<int>(cy) - 15));
    EXPECT_EQ(shown.GetRed(static_cast<int>(cx) + 60, static_cast<int>(cy)), background.red) << "beside the square";
    EXPECT_EQ(shown.GetRed(static_cast<int>(cx), static_cast<int>(cy) + 45), background.red) << "below the square";

    // A camera move draws the next frame.
    const int32_t frames = window->getFrameCount();
    // The frame count was read just before this call. The wait then needs a frame drawn after the
    // move; a count compared with zero would be satisfied by the frames already drawn.
    window->afterCameraChange();
    EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));

    // A spin draws its frames without the faces' edges; a key ends the spin,
    // and with it the frames without edges.
    window->windowProc(wm::kCommand, Base3DWindow::kStartCameraSpin, 0);
    EXPECT_TRUE(window->isInteracting());
    window->onKeyDown('A', 0);
    EXPECT_FALSE(window->isInteracting()) << "the edges come back once the spin ends";

    // Closing the window takes its scene and its camera with it.
    ASSERT_TRUE(window->closeWindow());
    // Closing is not complete when closeWindow returns: the window leaves the frame's children
    // while events are handled. Without this wait the next test step, or the next case of a loop,
    // could still find the old window through newWindow.
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    // The same number as before the opening shows that the view gave back every id it took, its
    // scene's and camera's included.
    EXPECT_EQ(identities(), before);
}

TEST_F(Render3DWindows, FillWindowBringsTheFacesOfTheSceneIntoViewAndUndoZoomTakesItBack)
{
    // An orthographic overview: a small square off to the side grows to fill
    // the window, centred; Undo Zoom gives the picture back as it was.
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    TovelView* view = window->getViewPtr();
    viewScene* scene = view->getViewScene();
    // What follows holds for a parallel view only, where filling the window is a matter of scale
    // and centre. The perspective case moves the eye instead and has a test of its own.
    ASSERT_FALSE(scene->hasPerspectiveCamera());
    // The square's centre is put a quarter of the window beyond the middle both ways: in a window
    // of 800 x 600 at (600, 450), 24 pixels wide and 18 high. The middle is then empty at first,
    // and a face there later must have been brought by the fill.
    const wxSize size = window->getCanvas()->GetClientSize();
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    ASSERT_NE(showFace(*scene, squareAt(view->getDevTrans3(), cx + size.x / 4.0, cy + size.y / 4.0, 12.0, 9.0)),
              nullptr);
    const wxImage before = drawnPicture(*window);
    ASSERT_TRUE(before.IsOk());
    EXPECT_FALSE(isFaceDrawn(before, cx, cy));
    EXPECT_TRUE(isFaceDrawn(before, cx + size.x / 4, cy + size.y / 4));

    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    const wxImage filled = drawnPicture(*window);
    ASSERT_TRUE(filled.IsOk());
    EXPECT_TRUE(isFaceDrawn(filled, cx, cy)) << "the square is in the middle";
    // The box round the scene's faces fills the window one way; the square
    // in it is drawn many times larger than before.
    BoundingBox extents;
    ASSERT_TRUE(scene->getExtents(extents));
    // The scene's box is mapped through the transform the view has now, after the command, so the
    // result is the box's place in the filled window in pixels.
    const BoundingBox picture = mapBox(extents, view->getDevTrans3());
    const wxSize now = window->getCanvas()->GetClientSize();
    ASSERT_EQ(now, size) << "the window keeps its size";
    // The picture keeps a margin of a fortieth of its width on every side.
    // (The window fits the whole-pixel rectangle round picture and margin,
    // one pixel grown, so a small picture magnified fills it to within a
    // few percent.)
    const double margin = (picture.maxX - picture.minX) / 40.0;
    // One direction is enough, because the picture keeps its proportions and the other direction
    // may have room to spare. The margins add a twentieth of the picture's width: in a window 800
    // wide the sum must pass 720, which a picture of about 686 pixels reaches (686 + 34).
    EXPECT_TRUE(picture.maxX - picture.minX + 2 * margin > 0.9 * size.x ||
                picture.maxY - picture.minY + 2 * margin > 0.9 * size.y)
        << (picture.maxX - picture.minX) << " x " << (picture.maxY - picture.minY) << " in " << size.x << " x "
        << size.y;
    // The four checks keep the picture inside the window with its margin, give or take 3 pixels
    // for the rounding to whole pixels. A picture 760 wide has a margin of 19, so its left side
    // must lie beyond 16 and its right side before 784 in a window 800 wide.
    EXPECT_GT(picture.minX, margin - 3.0);
    EXPECT_GT(picture.minY, margin - 3.0);
    EXPECT_LT(picture.maxX, size.x - margin + 3.0);
    EXPECT_LT(picture.maxY, size.y - margin + 3.0);
    // Counts every pixel that differs from the background of the latest capture. Both pictures
    // passed to it come from the same view, whose background did not change between them.
    const auto greyPixels = [](const wxImage& image) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                count += isFaceDrawn(image, x, y) ? 1 : 0;
            }
        }
        return count;
    };
    // The small square covers about 24 x 18 or 432 pixels, so the filled picture needs more than
    // some 4,320. The comparison is made with the count of the first picture, not with a fixed
    // number, so it does not depend on the window's size.
    EXPECT_GT(greyPixels(filled), 10 * greyPixels(before));
    // The camera stands where the fitted view does.
    EXPECT_LT(scene->getCamera()->getEyeLocation().distanceTo(view->getDevTrans3().getEyePoint()), 1e-6);

    EXPECT_EQ(window->windowProc(wm::kCommand, 402, 0), 1);
    const wxImage undone = drawnPicture(*window);
    ASSERT_TRUE(undone.IsOk());
    ASSERT_EQ(undone.GetSize(), before.GetSize());
    // One channel is enough to notice a moved face here, and the limit is zero: the undone
    // transform has to give the very same picture, not one that is off by a rounding step.
    int differing = 0;
    for (int y = 0; y < before.GetHeight(); ++y) {
        for (int x = 0; x < before.GetWidth(); ++x) {
            differing += before.GetRed(x, y) != undone.GetRed(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "Undo Zoom brings the picture back";
    hideFaces(*scene);

    // A scene without faces has nothing to fit: the picture stays.
    const devTrans3 empty = view->getDevTrans3();
    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    EXPECT_EQ(view->getDevTrans3().getEyePoint().distanceTo(empty.getEyePoint()), 0.0);
    // The eye point alone would not show a changed scale, so a second point is mapped through the
    // old and the new transform. Both distances must be exactly 0, which means that the command
    // left the transform alone.
    const Location3 probe(5.0, 7.0, 3.0);
    EXPECT_EQ(view->getDevTrans3().planToDevice3(probe).distanceTo(empty.planToDevice3(probe)), 0.0);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, FillWindowStepsAPerspectiveCameraBackUntilTheFacesAreInSight)
{
    TovelView* view = openCamera(1);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    viewScene* scene = view->getViewScene();
    camera* eye = scene->getCamera();
    // The flag on the camera does not reach the view by itself; refreshCameraView carries it over.
    // The frame waited for below is then one of the perspective view.
    eye->setPerspective(true);
    ASSERT_TRUE(refreshCameraView(view, true));
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    // Kept as a value, since the transform changes with the fill. The comparison at the end needs
    // the direction from before the command.
    const Location3 direction = view->getDevTrans3().getViewDirection();
    // A box of faces far off to the camera's side: the picture shows none
    // of it.
    const Location3 aside(direction.y, -direction.x, 0.0);
    // The vector (direction.y, -direction.x, 0) stands at a right angle to the view in plan. For
    // an eye at (10, -200) that looks along (0, 1, 0) the point is 100 ahead and 3,000 to the
    // side, at (3010, -100), about 88 degrees off the axis. It is normalized because a direction
    // with a z part would make it shorter than 1.
    const Location3 behind = eye->getEyeLocation() + direction.scaled(100.0) + aside.normalized().scaled(3000.0);
    auto front = std::make_unique<Face>(0);
    auto side = std::make_unique<Face>(0);
    // Both faces get the same outline of 80 x 80 in x and z, and the second lies 80 nearer to the
    // eye in y. Together they give the scene a depth, so the step back is worked out for a box,
    // not for a flat sheet.
    for (const auto& [dx, dz] : {std::pair{-40.0, -40.0}, {40.0, -40.0}, {40.0, 40.0}, {-40.0, 40.0}}) {
        front->getVertices().push_back(Location3(behind.x + dx, behind.y, behind.z + dz));
        side->getVertices().push_back(Location3(behind.x + dx, behind.y - 80.0, behind.z + dz));
    }
    // Seen from either side: which side faces the eye is not what this is about.
    front->mFlagBytes[Face::kTwoSided] = 1;
    // The flag has to be set before showFace takes the face over, as the local pointer is empty
    // afterwards.
    side->mFlagBytes[Face::kTwoSided] = 1;
    ASSERT_NE(showFace(*scene, std::move(front)), nullptr);
    ASSERT_NE(showFace(*scene, std::move(side)), nullptr);
    const wxSize size = window->getCanvas()->GetClientSize();
    const wxImage before = drawnPicture(*window);
    ASSERT_TRUE(before.IsOk());
    EXPECT_FALSE(isFaceDrawn(before, size.x / 2, size.y / 2));

    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    const wxImage after = drawnPicture(*window);
    ASSERT_TRUE(after.IsOk());
    EXPECT_TRUE(isFaceDrawn(after, size.x / 2, size.y / 2)) << "the faces are in sight";
    // A pixel near the corner still shows the background. Without this check an eye that ended
    // directly before a face, with the face over the whole picture, would pass as well.
    EXPECT_FALSE(isFaceDrawn(after, 2, 2)) << "and not in front of the eye";
    // The camera looks the same way from where the view now stands.
    const devTrans3& fitted = view->getDevTrans3();
    // Only the position may change: the direction is compared part by part with the one kept from
    // before the command, and the camera object must stand where the view's transform has its eye.
    // A difference there would make the next refresh from the camera jump.
    EXPECT_NEAR(fitted.getViewDirection().x, direction.x, 1e-9);
    EXPECT_NEAR(fitted.getViewDirection().y, direction.y, 1e-9);
    EXPECT_NEAR(fitted.getViewDirection().z, direction.z, 1e-9);
    EXPECT_LT(eye->getEyeLocation().distanceTo(fitted.getEyePoint()), 1e-6);
    hideFaces(*scene);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, TheVectorModeOpensAVectorWindowUnlessOpenGLDrawsVectorViews)
{
    struct Case {
        // The three members are the mode asked for, the state of the preference and whether the
        // window has to be a rendered one. Only mode 6 depends on the preference; mode 1 is
        // rendered although the preference is off.
        int32_t mode;
        bool openGLVectorView;
        bool rendered;
    };
    for (const Case& c : {Case{6, false, false}, Case{6, true, true}, Case{1, false, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " preference " << c.openGLVectorView);
        // Set before the view opens, because the kind of window is chosen during the opening. The
        // fixture's guard puts the preference back after the test.
        getPrefMgr().setFlag(210, c.openGLVectorView);
        TovelView* opened = openCamera(c.mode);
        ASSERT_NE(opened, nullptr);
        mdiWindow* window = opened->getMdiWindow();
        ASSERT_NE(window, nullptr);
        // Both kinds share this base class, so the cast to it succeeds in all three cases, and
        // only the cast to Render3DWindow tells them apart.
        EXPECT_NE(dynamic_cast<Base3DWindow*>(window), nullptr);
        EXPECT_EQ(dynamic_cast<Render3DWindow*>(window) != nullptr, c.rendered);
        EXPECT_TRUE(window->is3DView());
        EXPECT_EQ(opened->getViewKindName(), "Full Camera");
        if (auto* rendered = dynamic_cast<Render3DWindow*>(window)) {
            EXPECT_EQ(rendered->getRenderingMode(), c.mode);
        }
        // The window is closed inside the loop, so that newWindow finds none when the next case
        // opens its view.
        ASSERT_TRUE(window->closeWindow());
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    }
}

// A box of six faces round the centre, each clockwise seen from outside
// (its normal outward), as the floors' models build them.
std::vector<std::unique_ptr<Face>> boxFaces(const Location3& centre, double half)
{
    const double c[2] = {-half, half};
    std::vector<std::unique_ptr<Face>> faces;
    // Each pass fixes one axis and spans the face over the other two, u and v. For axis 0 these
    // are 1 and 2, for axis 1 they are 2 and 0, for axis 2 they are 0 and 1. With two sides for
    // each axis this gives the six faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (const double side : c) {
            auto face = std::make_unique<Face>(0);
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (const auto& [a, b] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
                // The corner is built relative to the centre, with the fixed axis at plus or minus
                // half and the other two taken from a and b. For a half size of 30, axis 2 and the
                // upper side, the corners are (-30, -30, 30), (30, -30, 30), (30, 30, 30) and
                // (-30, 30, 30).
                double p[3] = {0.0, 0.0, 0.0};
                p[axis] = side;
                p[u] = a * half;
                p[v] = b * half;
                face->getVertices().push_back(Location3(centre.x + p[0], centre.y + p[1], centre.z + p[2]));
            }
            const Vector3 normal = face->computeNormal();
            const Location3 middle = face->getCentroid();
            // Both sides of an axis list their corners in the same turning order, so their normals
            // point the same way and one of the two points into the box. The product of the normal
            // with the vector from the box's centre to the face's middle is negative for that one,
            // and it is turned round.
            if (normal.dx * (middle.x - centre.x) + normal.dy * (middle.y - centre.y) +
                    normal.dz * (middle.z - centre.z) <
                0.0) {
                face->reverse();
            }
            faces.push_back(std::move(face));
        }
    }
    return faces;
}

TEST_F(Render3DWindows, FacesAreShadedByHowTheyFaceTheLightAndBackFacesAreNotDrawn)
{
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    const devTrans3& transform = view->getDevTrans3();
    const wxSize size = window->getCanvas()->GetClientSize();
    const Location3 centre = transform.deviceToPlan3(Location3(size.x / 2.0, size.y / 2.0, -1.0));
    // The box is wanted 40 pixels large to each side, but its corners are in plan units. Mapping
    // two points 40 pixels apart back to the plan and measuring between them gives the length at
    // this zoom.
    const double half = transform.deviceToPlan3(Location3(size.x / 2.0 + 40.0, size.y / 2.0, -1.0)).distanceTo(centre);
    std::vector<Face*> shown;
    for (std::unique_ptr<Face>& face : boxFaces(centre, half)) {
        shown.push_back(showFace(scene, std::move(face)));
        ASSERT_NE(shown.back(), nullptr);
    }
    const wxImage picture = drawnPicture(*window);
    ASSERT_TRUE(picture.IsOk());
    // All six are counted, also those turned away: sorting into the lists does not look at the
    // direction of a face. Back faces are dropped only when the frame is drawn.
    EXPECT_EQ(window->getFaceLists().opaqueFaces.size(), 6u) << "every face of the floor's model is sorted in";
    const Location3 looking = transform.getViewDirection();
    std::vector<uint32_t> shades;
    for (const Face* face : shown) {
        const Vector3 n = face->computeNormal();
        // The product is negative for a face turned towards the eye and positive for one turned
        // away. The limit lies a little below zero, so a face seen nearly edge on, which covers
        // too few pixels to be probed in its middle, is left out too.
        if (n.dx * looking.x + n.dy * looking.y + n.dz * looking.z > -0.2) {
            continue; // turned away, or seen nearly edge on
        }
        const Location3 at = transform.planToDevice3(face->getCentroid());
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        ASSERT_TRUE(isFaceDrawn(picture, x, y)) << "a face turned to the eye is drawn";
        // The three channels are packed into one number, red highest, so that shades can be sorted
        // and compared as a whole: (200, 100, 50) becomes 0xC86432.
        shades.push_back(static_cast<uint32_t>(picture.GetRed(x, y)) << 16 | picture.GetGreen(x, y) << 8 |
                         picture.GetBlue(x, y));
    }
    // With a single visible face there would be nothing to compare, so the test stops here unless
    // the view shows at least two.
    ASSERT_GE(shades.size(), 2u);
    std::sort(shades.begin(), shades.end());
    // std::unique removes only equal neighbours, hence the sort before it. For the shades {a, a,
    // b} it leaves two; one remaining value would mean that all faces have the same brightness, as
    // without lighting.
    EXPECT_GT(std::unique(shades.begin(), shades.end()) - shades.begin(), 1)
        << "faces that face differently show different shades";
    hideFaces(scene);

    // One square in the middle: drawn when it faces the eye, not when it
    // turns its back.
    std::unique_ptr<Face> facing = squareAt(transform, size.x / 2.0, size.y / 2.0, 30.0, 30.0);
    // The copy has to be made before the first face is moved into the scene. Both squares then
    // have the same corners and differ only in their turning order, so the missing picture of the
    // second is due to its direction alone.
    std::unique_ptr<Face> away = std::make_unique<Face>(*facing);
    away->reverse();
    showFace(scene, std::move(facing));
    EXPECT_TRUE(isFaceDrawn(drawnPicture(*window), size.x / 2, size.y / 2));
    hideFaces(scene);
    showFace(scene, std::move(away));
    EXPECT_FALSE(isFaceDrawn(drawnPicture(*window), size.x / 2, size.y / 2)) << "its back is culled";
    // Wire frame: the front faces are drawn as lines, their middles empty.
    window->getOptions().wireframe = true;
    hideFaces(scene);
    // A new front face is put in, as the one shown before it was turned away and would be left out
    // in wire frame just the same.
    showFace(scene, squareAt(transform, size.x / 2.0, size.y / 2.0, 30.0, 30.0));
    const wxImage wire = drawnPicture(*window);
    EXPECT_FALSE(isFaceDrawn(wire, size.x / 2, size.y / 2));
    // The square's top edge runs 30 pixels above the middle. The band of five rows around it and
    // 57 columns wide stays clear of the vertical edges, so a line across it gives at least 57
    // hits, and more than 40 are asked for.
    int outline = 0;
    for (int x = size.x / 2 - 28; x <= size.x / 2 + 28; ++x) {
        for (int y = size.y / 2 - 32; y <= size.y / 2 - 28; ++y) {
            outline += isFaceDrawn(wire, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(outline, 40) << "the top edge is drawn";
    hideFaces(scene);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// A parallel view holds everything in depth: faces far beyond its far
// distance and nearer than its near one are drawn as well as those between.
// The status bar counts the faces the frame drew.
TEST_F(Render3DWindows, AParallelViewDrawsFacesWhateverTheirDepthAndTheStatusBarCountsThem)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr) << "no overview, or it drew no frame";
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    // A copy, so that all the squares of this test are placed by the transform of the first frame,
    // whatever the view does with its own later.
    const devTrans3 transform = view->getDevTrans3();
    ASSERT_FALSE(transform.isPerspective());
    const wxSize size = window->getCanvas()->GetClientSize();
    // Side by side: beyond the far plane, between the planes, before the near
    // one; none overlaps another.
    const double depths[] = {-12.0, -1.0, 6.0};
    // In a window 800 wide the centres lie at x 200, 400 and 600 and each square is 40 wide, so
    // 160 pixels stay free between two. Depth -12 lies beyond the far plane at -2, and depth 6
    // before the near plane at 0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(showFace(scene, squareAt(transform, size.x * (i + 1) / 4.0, size.y / 2.0, 20.0, 20.0, depths[i])),
                  nullptr);
    }
    std::vector<std::string> texts;
    // The sink writes into the vector declared before it. As locals end in reverse order, the
    // guard puts the old sink back before the vector goes, also when an ASSERT leaves the test
    // early.
    testing_support::HookGuard<StatusTextSink> sink(setStatusTextSink, [&texts](const std::string& text) { texts.push_back(text); });
    const int32_t frames = window->getFrameCount();
    window->refreshWindow();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    const wxImage picture = drawnPicture(*window);
    ASSERT_TRUE(picture.IsOk());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(isFaceDrawn(picture, size.x * (i + 1) / 4, size.y / 2)) << "the face at depth " << depths[i];
    }
    EXPECT_EQ(window->getSurfaceCount(), 3);
    ASSERT_FALSE(texts.empty());
    // The whole text is compared, spacing included, and it may stand anywhere among the collected
    // ones, since other messages can follow it.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Done:  3 surfaces"), texts.end()) << texts.back();
    // One face less, one less counted.
    hideFaces(scene);
    ASSERT_NE(showFace(scene, squareAt(transform, size.x / 2.0, size.y / 2.0, 20.0, 20.0)), nullptr);
    ASSERT_NE(showFace(scene, squareAt(transform, size.x / 4.0, size.y / 2.0, 20.0, 20.0)), nullptr);
    // Called for the drawing alone; the picture is not used. The surface count read next belongs
    // to this frame.
    drawnPicture(*window);
    EXPECT_EQ(window->getSurfaceCount(), 2);
    // A frame whose window leaves the screen before it ends (its tab left
    // while the scene was prepared) leaves the status bar to the window in
    // front.
    texts.clear();
    // The recorder is called while the frame is still being drawn, so hiding the canvas here puts
    // the change between the preparation of the frame and its end. The paint still answers true,
    // as a hidden canvas is no failure.
    window->setFrameRecorder([](Render3DWindow& drawn) { drawn.getCanvas()->Hide(); });
    EXPECT_TRUE(window->paint());
    // The recorder goes before the canvas is shown again, or the next frame would hide it once
    // more.
    window->setFrameRecorder({});
    window->getCanvas()->Show();
    for (const std::string& text : texts) {
        // A search from the end that may start only at position 0 finds the text just when it
        // begins with it, so npos means that the message does not start with "Done:".
        EXPECT_EQ(text.rfind("Done:", 0), std::string::npos) << "a hidden window's frame wrote " << text;
    }
    hideFaces(scene);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// Keys go to the view: focus that comes to the window's frame (as when its
// tab is brought forward) passes on to the canvas under the OpenGL surface,
// which turns keys into the window's messages.
TEST_F(Render3DWindows, FocusThatComesToTheWindowsFrameGoesOnToItsCanvas)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr) << "no overview, or it drew no frame";
    wxWindow* frame = window->getNativeFrame();
    ASSERT_NE(frame, nullptr);
    frame->SetFocus();
    // The passing on needs events to be handled, so the focus is waited for rather than read at
    // once. On failure the message names the window that has it; a null there means that no window
    // of the program does.
    EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == window->getCanvas(); }, 3000))
        << "the focus stays with " << static_cast<const void*>(wxWindow::FindFocus());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, TheProbeFindsTheDisplaysFormatsAndTheSoftwareDriver)
{
    const OpenGLInfo& info = getOpenGLInfo();
    // The values are read from the shared probe result and not from a window, so they hold before
    // any view has been opened. The window opened at the end then shows that its context can be
    // made with them.
    ASSERT_NE(info.doubleBuffered.pixelFormat, 0) << "the display offers a double-buffered format";
    EXPECT_EQ(info.doubleBuffered.found, 1);
    EXPECT_GE(info.maxLights, 8);
    EXPECT_GE(OpenGLVersion(info.version), OpenGLVersion(1, 2));
    // Asked only for the software renderer, since the words depend on the driver in use; another
    // driver passes without this check.
    if (info.renderer.find("llvmpipe") != std::string::npos) {
        EXPECT_EQ(info.accelerationName(2), "No hardware acceleration");
    }
    // A window opened now draws on the format the probe chose.
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    // Checked right after the opening, without handling events: the context belongs to the opened
    // window already and does not wait for its first frame.
    EXPECT_TRUE(window->isContextCreated());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// Failures are brought about through the frame recorder, which the window calls while it paints:
// what the recorder throws appears to the window as a failure of its own drawing. The counts are
// compared after every step, so the order of the paints is part of the test.
TEST_F(Render3DWindows, APaintThatFailsIsReportedOnceAndTheWindowStaysUsable)
{
    testing_support::ReportWatch watch;
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isContextCreated());
    // Clicks before the first frame do nothing.
    mouseEvent click;
    // The press lies inside the window and would start a drag in a view that has drawn. Before the
    // first frame it is taken, hence the true answer, but it starts neither navigation nor
    // interaction.
    click.x = 20;
    click.y = 20;
    click.leftButton = true;
    EXPECT_FALSE(window->isFrameDrawn());
    EXPECT_TRUE(window->onLeftButtonDown(click));
    EXPECT_FALSE(window->isNavigationDragActive());
    EXPECT_FALSE(window->isInteracting());
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    EXPECT_TRUE(window->isFrameDrawn());

    // A paint inside a paint draws nothing.
    int nested = -1;
    // The variable goes from -1 to -2 and then to the inner paint's answer. Setting it to -2 first
    // keeps the recorder from painting again should the inner paint reach it, which would recurse
    // without end. The final 0 says that the inner paint refused.
    window->setFrameRecorder([&nested](Render3DWindow& drawn) {
        if (nested == -1) {
            nested = -2;
            nested = drawn.paint() ? 1 : 0;
        }
    });
    const int32_t frames = window->getFrameCount();
    EXPECT_TRUE(window->paint());
    EXPECT_EQ(nested, 0);
    // Exactly one more frame: the outer paint counts and the refused inner one does not.
    EXPECT_EQ(window->getFrameCount(), frames + 1);

    // The exception does not leave paint, which answers false. Each such failure raises the
    // window's error count, 1 and then 2, while the report appears just for the first, so a view
    // that fails on every repaint does not flood the user.
    window->setFrameRecorder([](Render3DWindow&) { throw std::runtime_error("driver lost"); });
    EXPECT_FALSE(window->paint());
    EXPECT_EQ(watch.countCode(Render3DWindow::kPaintErrorMessage), 1);
    EXPECT_EQ(window->getPaintErrors(), 1);
    EXPECT_FALSE(window->paint());
    EXPECT_EQ(watch.countCode(Render3DWindow::kPaintErrorMessage), 1) << "only the first failure is a message";
    // The status bar takes the text once the drawing is over (the queued
    // calls only, so that no further paint comes in between).
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(getMainStatusText(), "OpenGL Error! Save your work!");
    EXPECT_EQ(window->getPaintErrors(), 2);
    // Running out of memory has a message of its own and does not add to the error count, which
    // stays at 2.
    window->setFrameRecorder([](Render3DWindow&) { throw std::bad_alloc(); });
    EXPECT_FALSE(window->paint());
    EXPECT_EQ(watch.countCode(Render3DWindow::kOutOfMemoryMessage), 1);
    EXPECT_EQ(window->getPaintErrors(), 2);
    window->setFrameRecorder({});
    EXPECT_TRUE(window->paint()) << "the window goes on drawing";
    // A context left current after a paint would take the OpenGL calls of whatever draws next, so
    // the last paint has to release it, and the ones that threw must not leave it behind either.
    EXPECT_FALSE(host::hasCurrentGLContext()) << "no paint leaves its context current";

    // A client area of 2 x 2 keeps the viewport; a real new size takes it.
    const std::array<int32_t, 8> viewport = window->getViewport();
    EXPECT_FALSE(window->resizeViewport(2, 2));
    EXPECT_FALSE(window->resizeViewport(2, 2)) << "the same size again";
    // Elements 6 and 7 hold the full width and height of the viewport. Adding 10 to each gives a
    // size that surely differs from the present one.
    EXPECT_TRUE(window->resizeViewport(viewport[6] + 10, viewport[7] + 10));
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, TheLineDrawingTechniqueFillsOnlyTheDepthOfItsFaces)
{
    TovelView* view = openCamera(8);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    // The technique the view was opened with must have reached the window, or the checks below
    // would describe another way of drawing.
    ASSERT_EQ(window->getTechnique(), 8);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    // A dark background, so that the default material's white would show.
    mDocument->getGenInfo()->get3DDisplay().setColor(rgbColor(20, 40, 60));
    const wxSize size = window->getCanvas()->GetClientSize();
    auto square = squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 40.0, 30.0);
    // Drawn from both sides, the face cannot be missing because it is turned away. Together with
    // the list total of 1 below, this leaves one explanation for the unchanged pixels: the face is
    // drawn without writing its colour.
    square->mFlagBytes[Face::kTwoSided] = 1;
    showFace(*view->getViewScene(), std::move(square));
    const wxImage picture = drawnPicture(*window);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(window->getFaceLists().total(), 1u);
    EXPECT_FALSE(isFaceDrawn(picture, size.x / 2, size.y / 2)) << "no colour is written for the faces";
    const RenderOptions& options = window->getOptions();
    EXPECT_FALSE(options.textures);
    EXPECT_FALSE(options.lighting);
    EXPECT_FALSE(options.smoothShading);
    EXPECT_FALSE(options.useTriangles);
    EXPECT_FALSE(options.shadows);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ACameraInsideARoomLightsItsFacesWithoutTheSun)
{
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    const wxSize size = window->getCanvas()->GetClientSize();
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    ASSERT_NE(showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), cx, cy, 40.0, 30.0)), nullptr);
    const wxImage outdoors = drawnPicture(*window);
    ASSERT_TRUE(outdoors.IsOk());
    ASSERT_TRUE(isFaceDrawn(outdoors, cx, cy));
    EXPECT_FALSE(window->isInteriorView());
    // The sum of the three channels serves as a brightness between 0 and 765, compared below with
    // that of the same pixel once the camera is in a room.
    const int outdoorLevel = outdoors.GetRed(cx, cy) + outdoors.GetGreen(cx, cy) + outdoors.GetBlue(cx, cy);

    // A room round the camera (at 10, -200, looking along +y).
    plan* floor = mDocument->getFloorPlan(1);
    auto* around = new room;
    around->setOutline({Location2(-100, -300), Location2(120, -300), Location2(120, -100), Location2(-100, -100)});
    // The slot just past the end is used, so no existing room is replaced. The room is told its
    // place as its sequence number before it joins the floor.
    const int32_t slot = floor->getRooms().size();
    floor->getRooms().setAt(slot, around);
    around->setSequence(slot);
    around->joinPlan(floor);
    window->markForRebuild();
    const wxImage indoors = drawnPicture(*window);
    ASSERT_TRUE(indoors.IsOk());
    // The window finds out on its own that the eye stands in a room: the outline reaches from -100
    // to 120 in x and from -300 to -100 in y, and the camera at (10, -200) lies inside it.
    EXPECT_TRUE(window->isInteriorView());
    ASSERT_NE(window->getRoomScope().currentRoom, nullptr);
    EXPECT_EQ(window->getRoomScope().currentRoom->getRoom(0), around);
    EXPECT_EQ(window->getRoomScope().currentRoom->lightCount(), 1) << "the room's own default light";
    ASSERT_TRUE(isFaceDrawn(indoors, cx, cy));
    const int indoorLevel = indoors.GetRed(cx, cy) + indoors.GetGreen(cx, cy) + indoors.GetBlue(cx, cy);
    EXPECT_LT(indoorLevel, outdoorLevel) << "the sun does not shine into the room";

    // The slot is emptied before the room is deleted, so the floor never refers to a dead room.
    // The window still has its old scope, which is why the rebuild is asked for before anything is
    // read or drawn again.
    floor->getRooms().setAt(slot, nullptr);
    delete around;
    window->markForRebuild();
    const wxImage again = drawnPicture(*window);
    EXPECT_FALSE(window->isInteriorView());
    // Exact equality with the first level: the stay indoors left nothing behind in the window's
    // lights.
    EXPECT_EQ(again.GetRed(cx, cy) + again.GetGreen(cx, cy) + again.GetBlue(cx, cy), outdoorLevel);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ThePreparationCountsTheModelsSurfacesOnTheStatusBar)
{
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    const wxSize size = window->getCanvas()->GetClientSize();
    std::vector<std::string> texts;
    // The lambda fills a local vector, so the former sink has to be put back before the test ends.
    // It is, right after the frame that was waited for and before the checks.
    const StatusTextSink previous = setStatusTextSink([&texts](const std::string& text) { texts.push_back(text); });
    showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 10.0, 10.0));
    showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), size.x / 4.0, size.y / 4.0, 10.0, 10.0));
    // Putting faces in asks for a rebuild, so the next frame prepares the scene and writes the
    // progress texts. No repaint is asked for here beyond that.
    const int32_t frames = window->getFrameCount();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    setStatusTextSink(previous);
    // Counted before hideFaces takes the two squares out, since the progress text names the number
    // the preparation saw, the model's own faces included.
    const size_t faces = view->getViewScene()->getPlan3D()->getFaces().size();
    hideFaces(*view->getViewScene());
    // Gives the place of the first text equal to the one asked for. A text that never came gives
    // the number of texts, a place past the end.
    const auto at = [&texts](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    const auto start = at("Processing... 0 surfaces");
    const auto done = at("Processing... " + std::to_string(faces) + " surfaces");
    const auto bounds = at("Processing Surfaces...");
    // A missing text has the size of the list as its place, so comparing with the size shows that
    // the text was written at all. The start, the full count and the bounds then have to follow in
    // this order.
    ASSERT_LT(start, static_cast<std::ptrdiff_t>(texts.size()));
    EXPECT_LT(start, done) << "counted from 0 to every face of the model";
    EXPECT_LT(done, bounds) << "then the scene's bounds";
    EXPECT_LT(bounds, static_cast<std::ptrdiff_t>(texts.size()));
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ThePreparationReadsTheModelOfEveryFloorTheSceneShows)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    const viewScene& scene = *window->getViewPtr()->getViewScene();
    const std::vector<int32_t> floors = scene.shownFloors();
    ASSERT_FALSE(floors.empty());
    const std::vector<plan3D*>& models = window->getFloorModels();
    // The list is indexed by floor number, so it reaches to the highest floor shown. If the
    // scene's last shown floor is 2, it has 3 entries, and an entry may be null where the scene
    // has no model for that floor.
    ASSERT_EQ(models.size(), static_cast<size_t>(floors.back() + 1));
    size_t held = 0;
    for (size_t floor = 0; floor < models.size(); ++floor) {
        EXPECT_EQ(models[floor], scene.getPlan3D(static_cast<int32_t>(floor))) << floor;
        // At least one model has to be there. Without this count the comparison above would also
        // hold for a list of nothing but nulls.
        held += models[floor] != nullptr ? 1 : 0;
    }
    EXPECT_GT(held, 0u);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, TheWheelWidensOrNarrowsAPerspectiveViewsFieldOfViewWhenAskedElseItZooms)
{
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    camera* eye = view->getViewScene()->getCamera();
    // The camera is switched and the view refreshed before the first frame is waited for, because
    // only a perspective view has a field of view for the wheel to change.
    eye->setPerspective(true);
    ASSERT_TRUE(refreshCameraView(view, true));
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    ASSERT_TRUE(view->getViewScene()->hasPerspectiveCamera());
    const double start = eye->getFieldOfView();

    getPrefMgr().setFlag(211, true);
    // One notch of a wheel is 120, and the sign gives the direction. The last two arguments are
    // the pointer's place in the window.
    EXPECT_TRUE(window->onMouseWheel(0, -120, 10, 10));
    const double wider = eye->getFieldOfView();
    EXPECT_GT(wider, start) << "a turn towards the user widens the view";
    // Two notches the other way: the first takes back the widening, the second goes on below the
    // starting angle. A single one could end at about the start and prove nothing.
    EXPECT_TRUE(window->onMouseWheel(0, 120, 10, 10));
    EXPECT_TRUE(window->onMouseWheel(0, 120, 10, 10));
    EXPECT_LT(eye->getFieldOfView(), start) << "a turn away narrows it";
    const double narrowed = eye->getFieldOfView();
    EXPECT_TRUE(window->onMouseWheel(0, 0, 10, 10));
    EXPECT_EQ(eye->getFieldOfView(), narrowed) << "no turn, no change";

    // With the preference off the wheel zooms and keeps the field of view.
    getPrefMgr().setFlag(211, false);
    // Read before the turn, so that the zoom can be seen in the scale while the field of view has
    // to keep the narrowed value exactly.
    const double scale = view->getDevTrans3().getScaleX();
    window->onMouseWheel(0, 120, 10, 10);
    EXPECT_EQ(eye->getFieldOfView(), narrowed);
    EXPECT_NE(view->getDevTrans3().getScaleX(), scale) << "the view zoomed";
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// The driver's extensions are probed once a process: the check runs in a
// second run of this program whose Mesa driver leaves occlusion queries out.
constexpr const char* kWithoutOcclusionRun = "OLVARO_TEST_WITHOUT_OCCLUSION_QUERIES";

// Runs this test program again on one test with the environment added;
// answers its exit status and its output. The second run gets an X server of
// its own: on this one its windows would take the keyboard focus of the
// screen, and the windows of the tests after it would open without it.
std::pair<int, std::string> runThisProgram(const std::string& filter, const std::vector<std::string>& added)
{
    // The added entries come first and the inherited ones after them. The strings are collected
    // completely before any pointer to them is taken.
    std::vector<std::string> environment(added);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // A run split into shards hands its share to its children too: the
        // one test asked for would then fall outside the second run's share.
        const std::string_view text(*entry);
        if (text.starts_with("GTEST_TOTAL_SHARDS=") || text.starts_with("GTEST_SHARD_INDEX=") ||
            text.starts_with("GTEST_SHARD_STATUS_FILE=")) {
            continue;
        }
        environment.emplace_back(*entry);
    }
    // The array points into the strings of the vector above, so that vector may not grow or shrink
    // between here and the start of the child: a reallocation would leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    // posix_spawn finds the end of the environment by this null pointer, as it does for the
    // argument list further down.
    envp.push_back(nullptr);
    std::error_code failure;
    // On Linux this link leads to the file of the running program, wherever it was started from.
    // The overload with an error code reports a failure instead of throwing, and the answer is
    // then a status of -1.
    std::string program = std::filesystem::read_symlink("/proc/self/exe", failure).string();
    if (failure) {
        return {-1, "this program's file not found"};
    }
    std::string server = (std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / ".." / "scripts" / "on-own-display").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    // The script is the program that is started; this test program and the filter are its
    // arguments. The strings are named variables because the array needs writable pointers that
    // stay good until the child has been started.
    char* argv[] = {server.data(), program.data(), filterArgument.data(), nullptr};
    int output[2];
    if (pipe(output) != 0) {
        return {-1, "no pipe"};
    }
    posix_spawn_file_actions_t actions;
    // The child's standard output and error both go into the pipe, so the text holds test results
    // and driver messages in the order they were written. The child closes the reading end, which
    // only this process uses.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, server.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its copy of the writing end before it reads. A pipe reports its end
    // only when no writer is left, so with this copy open the loop below would wait for ever after
    // the child is done.
    close(output[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        // Everything is read before the child is waited for. The other way round, a child with
        // more output than the pipe holds would block on writing while this process blocks on
        // waiting.
        while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(output[0]);
    int status = -1;
    // The wait is skipped when nothing was started, as there is no process to wait for. Otherwise
    // it collects the child, which would stay behind as a zombie without it.
    if (spawned != 0 || waitpid(child, &status, 0) != child) {
        return {-1, "not started"};
    }
    // An exit code is passed on as it is, 0 for a passed run. A child ended by a signal has no
    // exit code, and -1 makes it differ from success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST_F(Render3DWindows, ALineTechniqueWithoutOcclusionQueriesWarnsAndStillOpens)
{
    // The name has to match this test's own exactly: it is the filter for the second run and the
    // text looked for in its output. Renaming the test without changing this string would start a
    // run without tests.
    const std::string name = "Render3DWindows.ALineTechniqueWithoutOcclusionQueriesWarnsAndStillOpens";
    if (std::getenv(kWithoutOcclusionRun) == nullptr) {
        // The environment variable tells the two runs apart. This branch is the first run: it
        // starts the second one and judges it, then checks the ordinary driver here. The second
        // run finds the variable set and goes to the checks below the branch.
        const auto [status, output] =
            runThisProgram(name, {std::string(kWithoutOcclusionRun) + "=1",
                                  "MESA_EXTENSION_OVERRIDE=-GL_ARB_occlusion_query -GL_ARB_occlusion_query2"});
        EXPECT_EQ(status, 0) << output;
        // The exit status alone would not do, as a run whose filter matches no test also ends with
        // 0. The line that reports this very test as passed shows that it ran.
        EXPECT_NE(output.find("[       OK ] " + name), std::string::npos) << output;
        // And here, where the driver has them, no warning.
        testing_support::ReportWatch watch;
        TovelView* view = openCamera(7);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(getOpenGLInfo().extensions.find("GL_ARB_occlusion_query"), std::string::npos);
        EXPECT_EQ(watch.countCode(Render3DWindow::kNoOcclusionQueriesMessage), 0);
        ASSERT_TRUE(view->getMdiWindow()->closeWindow());
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
        return;
    }
    // Makes sure that the override took effect. With the extension still there, the absence of a
    // warning below would be correct behaviour and the failure would point to the wrong place.
    ASSERT_EQ(getOpenGLInfo().extensions.find("GL_ARB_occlusion_query"), std::string::npos)
        << "the driver still offers occlusion queries";
    // The two line techniques, 7 and 8, each give one warning and the standard one, 0, gives none.
    // Every pass of the loop has its own watch, so each count is that of a single opening.
    for (const int32_t technique : {7, 8, 0}) {
        SCOPED_TRACE(technique);
        testing_support::ReportWatch watch;
        TovelView* view = openCamera(technique);
        ASSERT_NE(view, nullptr);
        auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getTechnique(), technique);
        EXPECT_EQ(watch.countCode(Render3DWindow::kNoOcclusionQueriesMessage), technique == 0 ? 0 : 1);
        EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000))
            << "the window opens and draws";
        ASSERT_TRUE(window->closeWindow());
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    }
}

// The display-list calls of the windows counted, each passed on to OpenGL
// unless the test makes it fail; the calls come back at the end.
struct CountedListCalls {
    // The four numbers count calls, not lists: one list called in two passes adds 2 to "called".
    // reset clears them between frames, while the two failure switches below keep their setting.
    int generated = 0;
    int compiled = 0;
    int called = 0;
    int deleted = 0;
    // How often each list was called.
    std::map<uint32_t, int> calls;
    // When set, asking for a list gives 0, the value by which OpenGL says that it made none, and
    // the driver is not asked. The attempt is still counted as generated.
    bool noNames = false;
    // When set, every error query answers "out of memory". Whether a driver really runs out cannot
    // be arranged, so the window is told so at the one place where it would hear of it.
    bool outOfMemory = false;
    DisplayListCalls previous;

    // The wrappers hold a pointer to this object, so it has to stay in place and outlive every
    // drawing that goes through them; the destructor takes them out again. The driver's own calls
    // are copied into each wrapper, which keeps them reachable while the wrappers are installed.
    CountedListCalls()
    {
        DisplayListCalls gl = openGLDisplayListCalls();
        DisplayListCalls counted = gl;
        counted.genLists = [this, gl](int32_t range) {
            ++generated;
            return noNames ? 0u : gl.genLists(range);
        };
        counted.newList = [this, gl](uint32_t name) {
            ++compiled;
            gl.newList(name);
        };
        counted.callList = [this, gl](uint32_t name) {
            ++called;
            ++calls[name];
            gl.callList(name);
        };
        counted.deleteLists = [this, gl](uint32_t name, int32_t range) {
            ++deleted;
            gl.deleteLists(name, range);
        };
        // The driver is asked even when the answer will be replaced, because glGetError clears the
        // error it reports. Left unasked, a real error would turn up in a later query.
        counted.getError = [this, gl] {
            const uint32_t error = gl.getError();
            return outOfMemory ? static_cast<uint32_t>(GL_OUT_OF_MEMORY) : error;
        };
        previous = setDisplayListCalls(std::move(counted));
    }
    ~CountedListCalls() { setDisplayListCalls(std::move(previous)); }
    void reset()
    {
        // The counts for each name go as well, otherwise calledEach would mix the calls of an
        // earlier frame with those of the next.
        generated = compiled = called = deleted = 0;
        calls.clear();
    }
    // Every list in the names called equally often (once a scene pass),
    // and no other list.
    bool calledEach(const std::vector<uint32_t>& names) const
    {
        // Equal sizes rule out a call to a list that is not named, and an empty request is
        // refused, as it would prove nothing.
        if (calls.size() != names.size() || names.empty()) {
            return false;
        }
        // With two lists and two passes the calls {1: 2, 2: 2} are accepted and {1: 2, 2: 1} are
        // not. The number of passes itself is left open, since a window may draw more than one
        // frame between two resets; it only has to be above zero.
        const int first = calls.count(names[0]) != 0 ? calls.at(names[0]) : 0;
        return first > 0 && std::all_of(names.begin(), names.end(), [&](uint32_t name) {
                   return calls.count(name) != 0 && calls.at(name) == first;
               });
    }
};

// A camera view with faces of two objects, one holding two faces and one a
// single face, side by side in the middle of the picture.
struct ListScene {
    // The faces refer to these two objects as their owners but live in the scene's model. The
    // faces have to be taken out while the objects still exist, which is why the tests that use
    // them call hideFaces before they end.
    lobject first;
    lobject second;
    TovelView* view = nullptr;
    Render3DWindow* window = nullptr;
    std::array<Face*, 3> faces{};
    std::array<std::pair<int, int>, 3> centres{};

    bool open(Render3DWindows& test, TovelView* opened)
    {
        view = opened;
        window = view != nullptr ? dynamic_cast<Render3DWindow*>(view->getMdiWindow()) : nullptr;
        if (window == nullptr ||
            !testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000)) {
            return false;
        }
        (void)test;
        const wxSize size = window->getCanvas()->GetClientSize();
        // Faces 0 and 1 belong to the first object and face 2 to the second. That gives two lists
        // for three faces and lets the tests tell a count of objects from a count of faces.
        lobject* owners[3] = {&first, &first, &second};
        for (int i = 0; i < 3; ++i) {
            // In a window 800 wide the centres are at x 200, 400 and 600, all at half the height.
            // The squares are 40 wide and do not touch, so each probe tells about one face.
            centres[static_cast<size_t>(i)] = {size.x * (i + 1) / 4, size.y / 2};
            auto face = squareAt(view->getDevTrans3(), centres[static_cast<size_t>(i)].first, size.y / 2.0, 20.0, 20.0);
            face->setOwner(owners[i]);
            faces[static_cast<size_t>(i)] = showFace(*view->getViewScene(), std::move(face));
        }
        // The last face stands for all three, as showFace answers null only for a scene without a
        // model, and that would hit every one of them.
        return faces[2] != nullptr;
    }
    // A frame drawn again and its picture.
    wxImage nextFrame()
    {
        // The capture at the end may draw as well, so the calls counted over one nextFrame can
        // belong to more than one pass. The tests compare the lists with each other instead of
        // expecting a fixed number of calls.
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000);
        return drawnPicture(*window);
    }
    bool showsAll(const wxImage& picture) const
    {
        return std::all_of(centres.begin(), centres.end(),
                           [&](const auto& at) { return isFaceDrawn(picture, at.first, at.second); });
    }
};

TEST_F(Render3DWindows, AnUnchangedRepaintOnlyCallsOneListPerObject)
{
    CountedListCalls gl;
    ListScene scene;
    ASSERT_TRUE(scene.open(*this, openCamera(0)));
    ASSERT_TRUE(scene.window->usesDisplayLists());
    // The frames drawn while the view opened have made calls of their own. Clearing the counts
    // here leaves just those caused by the three new faces.
    gl.reset();
    const wxImage compiled = scene.nextFrame();
    EXPECT_TRUE(scene.showsAll(compiled));
    EXPECT_EQ(gl.generated, 2) << "one list per object";
    EXPECT_EQ(gl.compiled, 2);
    ASSERT_EQ(scene.first.getDisplayLists().size(), 1u);
    ASSERT_EQ(scene.second.getDisplayLists().size(), 1u);
    // The names are kept to show that later compilations fill the same list again instead of
    // asking for a new one.
    const uint32_t firstName = scene.first.getDisplayLists()[0]->name;
    const uint32_t secondName = scene.second.getDisplayLists()[0]->name;
    EXPECT_NE(firstName, secondName);
    EXPECT_TRUE(gl.calledEach({firstName, secondName}));
    EXPECT_EQ(scene.window->getListGroup(0).size(), 2u);
    EXPECT_EQ(scene.window->getSurfaceCount(), 3);

    gl.reset();
    const wxImage again = scene.nextFrame();
    EXPECT_TRUE(scene.showsAll(again));
    EXPECT_EQ(gl.generated, 0);
    EXPECT_EQ(gl.compiled, 0) << "nothing is compiled again";
    EXPECT_TRUE(gl.calledEach({firstName, secondName})) << "each pass calls each object's list once";
    EXPECT_EQ(scene.window->getSurfaceCount(), 3) << "the lists' faces still count";

    // One object's faces change: only its list is compiled again, under
    // the name it had.
    scene.second.invalidateDisplayLists();
    // One object was marked, so one compilation is expected and no new name. Compiling both would
    // mean that a change to one object makes the whole scene slow again.
    gl.reset();
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    EXPECT_EQ(gl.generated, 0);
    EXPECT_EQ(gl.compiled, 1);
    EXPECT_TRUE(gl.calledEach({firstName, secondName}));
    EXPECT_EQ(scene.second.getDisplayLists().at(0)->name, secondName);

    // An object that leaves the scene: its list is deleted at the next pass
    // and its record lets go of the window.
    std::shared_ptr<DisplayList> record = scene.second.getDisplayLists().at(0);
    // One face is taken out by hand, in the same places that hideFaces empties: the model that
    // owns it and the list of the scene. The record of its list was copied as a shared pointer
    // first, so it can still be examined after the object has let it go.
    std::vector<std::unique_ptr<Face>>& modelFaces = scene.view->getViewScene()->getPlan3D()->getFaces();
    std::erase_if(modelFaces, [&](const std::unique_ptr<Face>& held) { return held.get() == scene.faces[2]; });
    std::erase(scene.view->getViewScene()->getFaces(), scene.faces[2]);
    scene.view->getViewScene()->markRenderWindowsForRebuild();
    gl.reset();
    const wxImage without = scene.nextFrame();
    EXPECT_FALSE(isFaceDrawn(without, scene.centres[2].first, scene.centres[2].second));
    EXPECT_TRUE(isFaceDrawn(without, scene.centres[0].first, scene.centres[0].second));
    // One deletion for the one object without faces left. The record then names neither window nor
    // holder, so nobody who still has it can reach the window through it, and the group holds the
    // other object's list alone.
    EXPECT_EQ(gl.deleted, 1);
    EXPECT_TRUE(gl.calledEach({firstName}));
    EXPECT_EQ(record->window, nullptr);
    EXPECT_EQ(record->holder, nullptr);
    EXPECT_TRUE(scene.second.getDisplayLists().empty());
    EXPECT_EQ(scene.window->getListGroup(0).size(), 1u);
    EXPECT_EQ(scene.window->getSurfaceCount(), 2);

    // The remaining faces leave before the window closes, while the two owning objects still
    // exist. The last check then shows that the close itself took the records away from the
    // objects.
    hideFaces(*scene.view->getViewScene());
    ASSERT_TRUE(scene.window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    EXPECT_TRUE(scene.first.getDisplayLists().empty()) << "a closed window leaves no records with the objects";
}

TEST_F(Render3DWindows, WithDisplayListsOffEveryFrameDrawsItsFacesDirectly)
{
    CountedListCalls gl;
    ListScene scene;
    ASSERT_TRUE(scene.open(*this, openCamera(0)));
    // Switched after the scene is open, so the frames that count are those after the change. Two
    // frames are drawn to show that the second does not start using lists either.
    scene.window->getOptions().displayLists = false;
    for (int frame = 0; frame < 2; ++frame) {
        gl.reset();
        EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
        // The sum of three counts that cannot be negative is 0 only if each is 0, so one
        // comparison covers making, filling and calling lists.
        EXPECT_EQ(gl.generated + gl.compiled + gl.called, 0) << frame;
        EXPECT_GT(scene.window->getFrameCount(), 0);
        EXPECT_EQ(scene.window->getSurfaceCount(), 3);
    }
    EXPECT_TRUE(scene.first.getDisplayLists().empty());
    hideFaces(*scene.view->getViewScene());
    ASSERT_TRUE(scene.window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, WithoutAListNameTheFacesAreDrawnDirectlyAndOutOfListMemoryListsGoOff)
{
    CountedListCalls gl;
    ListScene scene;
    ASSERT_TRUE(scene.open(*this, openCamera(0)));
    // No name, and no error: drawn directly this time, the records stay
    // invalid and are tried again next time.
    gl.noNames = true;
    // The count starts again after the switch is set, as the opening made its lists in the
    // ordinary way.
    gl.reset();
    testing_support::ReportWatch watch;
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    // Each pass asks again, once for each object.
    EXPECT_GT(gl.generated, 0);
    // Two objects ask once in every pass, so the total is even however many passes were drawn: 2
    // for one pass, 4 for two.
    EXPECT_EQ(gl.generated % 2, 0);
    EXPECT_EQ(gl.compiled, 0);
    ASSERT_EQ(scene.first.getDisplayLists().size(), 1u);
    // The record stays with the object but is not valid, so the next frame tries again. A missing
    // name without an error is taken as a passing trouble: lists stay on and the user hears
    // nothing.
    EXPECT_EQ(scene.first.getDisplayLists()[0]->valid, 0);
    EXPECT_TRUE(scene.window->usesDisplayLists());
    EXPECT_EQ(watch.countCode(Render3DWindow::kDisplayListMemoryMessage), 0);
    EXPECT_EQ(scene.window->getSurfaceCount(), 3);

    // Out of list memory: lists go off for the window, its lists are
    // deleted, the user is told once, and the faces are still drawn.
    gl.outOfMemory = true;
    // The error switch is set in addition to the missing names, so the same failed request now
    // comes with an error. That combination is what makes the window give up its lists.
    gl.reset();
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    // Everything about the lists goes at once: the option, the records with both objects and the
    // window's group. The frame in which this happens still shows three surfaces, so no face is
    // lost and none is counted twice.
    EXPECT_FALSE(scene.window->usesDisplayLists());
    EXPECT_EQ(watch.countCode(Render3DWindow::kDisplayListMemoryMessage), 1);
    EXPECT_TRUE(scene.first.getDisplayLists().empty());
    EXPECT_TRUE(scene.second.getDisplayLists().empty());
    EXPECT_EQ(scene.window->getListGroup(0).size(), 0u);
    EXPECT_EQ(scene.window->getSurfaceCount(), 3) << "every face drawn once";
    // Both failures are lifted before the next frame, and still no list is asked for. Lists stay
    // off because the window decided so, not because the driver keeps failing.
    gl.outOfMemory = false;
    gl.noNames = false;
    gl.reset();
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    EXPECT_EQ(gl.generated + gl.compiled + gl.called, 0) << "later frames draw directly";
    hideFaces(*scene.view->getViewScene());
    ASSERT_TRUE(scene.window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// A room of the rectangle on the floor (the camera views stand at 10, -200
// looking along +y).
room* addRoomTo(plan& floor, double x0, double y0, double x1, double y1)
{
    // The room is made with new and handed out as a plain pointer. A caller that takes it away
    // again empties its slot in the floor first and deletes it afterwards.
    auto* around = new room;
    around->setOutline({Location2(x0, y0), Location2(x1, y0), Location2(x1, y1), Location2(x0, y1)});
    // The size of the list is the first free slot; it is also the room's sequence number, by which
    // a caller finds the slot again.
    const int32_t slot = floor.getRooms().size();
    floor.getRooms().setAt(slot, around);
    around->setSequence(slot);
    around->joinPlan(&floor);
    return around;
}

TEST_F(Render3DWindows, RoomLightsShineInsideAndAtNightAndTheSunByDayOutside)
{
    // One window passes through three settings in turn: a large room, a small one and the open, by
    // day and at night. Each change is followed by a rebuild, because lights are worked out when
    // the scene is prepared and not on every frame.
    plan* floor = mDocument->getFloorPlan(1);
    // A room of 200 x 200 inches round the camera.
    room* large = addRoomTo(*floor, -90, -300, 110, -100);
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    // Asks for a rebuild and waits for a frame that comes after it. The frame count is read
    // between the two, so a frame drawn earlier cannot end the wait.
    const auto frame = [&] {
        window->markForRebuild();
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        return testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000);
    };
    ASSERT_TRUE(window->isInteriorView());
    ASSERT_NE(window->getSunLight(), nullptr);
    EXPECT_TRUE(window->getSunLight()->castsShadows) << "the sun always casts shadows";
    EXPECT_FALSE(window->getSunLight()->isPositional());
    EXPECT_FALSE(window->getSunLight()->on) << "the sun does not shine into the room";
    const room_info_object* current = window->getRoomScope().currentRoom;
    ASSERT_EQ(current->lightCount(), 1);
    EXPECT_FLOAT_EQ(current->getLight(0)->intensity, 0.75f) << "40,000 square inches: the base intensity";
    // One light is used out of two held: the sun stays in the set but is off, and the room's own
    // light is on.
    EXPECT_EQ(window->getLightSet().getUsed(), 1);
    EXPECT_EQ(window->getLightSet().size(), 2);
    // The general light is 0.63 in the room, 0.72 outside by day and 0.37 outside at night; the
    // three checks of this value in the test tell the cases apart.
    EXPECT_FLOAT_EQ(window->ambientLight()[0], 0.63f);

    // A room of 20 x 20 inches round the point the camera looks for its room.
    floor->getRooms().setAt(large->getSequence(), nullptr);
    // The room leaves the floor first and is deleted then. The window's scope refers to the old
    // room until the next rebuild, so nothing of it is read before frame() has run.
    delete large;
    room* small = addRoomTo(*floor, 0, -190, 20, -170);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(window->isInteriorView());
    ASSERT_EQ(window->getRoomScope().currentRoom->getRoom(0), small);
    EXPECT_FLOAT_EQ(window->getRoomScope().currentRoom->getLight(0)->intensity, 0.75f * 0.7f);

    // Outside (the room elsewhere), a light in the open: by day the sun
    // shines and the light is off; at night the other way round. (The
    // exterior holds the points outside the outdoor rooms it was given.)
    floor->getRooms().setAt(small->getSequence(), nullptr);
    delete small;
    // The first room lies far from the camera, so the eye is in no room. The second, also far
    // away, is of the exterior type, and it is what lets the window find a scope for the open
    // ground.
    addRoomTo(*floor, 500, 500, 600, 600);
    addRoomTo(*floor, -1000, -1000, -900, -900)->setRoomType(RoomType::kExterior);
    auto* lamp = new plight(0);
    lamp->setPosition(Location2(10, -150));
    mDocument->getGenInfo()->addSharedObject(lamp, -1);
    ASSERT_TRUE(frame());
    ASSERT_FALSE(window->isInteriorView());
    // Fetched again after the rebuild. The pointer kept for the first room belongs to a scope that
    // has been worked out anew since then.
    const room_info_object* outside = window->getRoomScope().currentRoom;
    ASSERT_NE(outside, nullptr);
    ASSERT_EQ(outside->lightCount(), 1);
    EXPECT_TRUE(window->getSunLight()->on);
    EXPECT_FALSE(outside->getLight(0)->on);
    EXPECT_FLOAT_EQ(outside->getLight(0)->intensity, 0.75f);
    // By day and at night one light is in use, but not the same one: first the sun with the lamp
    // off, then the lamp with the sun off. The number alone would not show the change, hence the
    // checks of both switches.
    EXPECT_EQ(window->getLightSet().getUsed(), 1);
    EXPECT_FLOAT_EQ(window->ambientLight()[0], 0.72f);
    window->getOptions().sunlight = false;
    ASSERT_TRUE(frame());
    EXPECT_FALSE(window->getSunLight()->on);
    EXPECT_TRUE(window->getRoomScope().currentRoom->getLight(0)->on);
    EXPECT_EQ(window->getLightSet().getUsed(), 1);
    EXPECT_FLOAT_EQ(window->ambientLight()[0], 0.37f);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ALightThatShowsItsPlaceDrawsARedCrossWhereItStands)
{
    plan* floor = mDocument->getFloorPlan(1);
    // The camera stands inside this room. The lamp added below lies in it too, at y -150 between
    // -300 and -100, so it belongs to the lights of the room that is shown.
    addRoomTo(*floor, -90, -300, 110, -100);
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const camera* eye = view->getViewScene()->getCamera();
    ASSERT_NE(eye, nullptr);
    // A light 50 inches ahead of the camera, at the eye's height.
    auto* lamp = new plight(0);
    // The eye is at (10, -200) and looks along +y, so this point lies straight ahead. With the
    // height set to that of the eye as well, the marker appears in the middle of the picture,
    // where it is looked for.
    lamp->setPosition(Location2(10, -150));
    lamp->setHeight(eye->getEyeElevation());
    mDocument->getGenInfo()->addSharedObject(lamp, -1);
    // Counts pure red pixels in a square of 80 x 80 in the middle. The limits, above 200 for red
    // and below 80 for the others, leave out the greys of walls and the sky, which have about
    // equal or higher green and blue.
    const auto redAroundMiddle = [&] {
        window->markForRebuild();
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
        const wxImage picture = drawnPicture(*window);
        int red = 0;
        const int cx = picture.GetWidth() / 2;
        const int cy = picture.GetHeight() / 2;
        for (int y = cy - 40; y < cy + 40; ++y) {
            for (int x = cx - 40; x < cx + 40; ++x) {
                red += picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) < 80 && picture.GetBlue(x, y) < 80 ? 1 : 0;
            }
        }
        return red;
    };
    EXPECT_EQ(redAroundMiddle(), 0) << "a light that does not show its place draws nothing";
    // The flag is added to those the lamp already has. The cast is needed because joining two
    // bytes gives an int in C++.
    lamp->setFlags(static_cast<uint8_t>(lamp->getFlags() | plight::kLightShowPosition));
    EXPECT_GT(redAroundMiddle(), 20) << "the marker's cross";
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, APartialRepaintDrawsOnlyItsRectangleWhereTheSystemAsksForIt)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getOptions().subViewport) << "this system repaints whole windows";
    // The viewport counts the pixels of the surface, while the client size counts logical units.
    // On a display with a scale factor of 2 a client width of 400 is a viewport width of 800.
    const wxSize size = window->getCanvas()->GetClientSize() * window->getCanvas()->GetContentScaleFactor();
    const int w = size.x;
    const int h = size.y;
    ASSERT_GT(w, 300);
    ASSERT_GT(h, 250);
    using Rect = std::array<int32_t, 8>;
    // The area is set anew before each paint that should have one, as a paint uses it up: the
    // third paint further down has none and covers the whole window again.
    window->setPaintArea(100, 50, 300, 250);
    window->paint();
    EXPECT_EQ(window->getViewport(), (Rect{0, h, w, 0, w, h, w, h})) << "without partial repaints";
    window->getOptions().subViewport = true;
    window->setPaintArea(100, 50, 300, 250);
    window->paint();
    // The entries are left, top, right, bottom, width, height and the full size. OpenGL counts y
    // from the lower edge, so rows are turned round: with a height of 600 the rows 50 and 250
    // become 550 and 350, and the area is 200 x 200.
    EXPECT_EQ(window->getViewport(), (Rect{100, h - 50, 300, h - 250, 200, 200, w, h}));
    // A paint without a damaged rectangle draws the whole window.
    window->paint();
    EXPECT_EQ(window->getViewport(), (Rect{0, h, w, 0, w, h, w, h}));
    window->getOptions().subViewport = false;
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// The positions run from 0 to 1 and are read against the scene's bounds from the high end to the
// low one. The table asks every axis at an end where the result is all or nothing, so it does not
// depend on rounding near a face.
TEST_F(Render3DWindows, ACrossSectionCutsTheSceneAlongItsAxisFromItsMaximumToItsMinimum)
{
    CountedListCalls gl;
    ListScene scene;
    ASSERT_TRUE(scene.open(*this, openCamera(0)));
    ASSERT_TRUE(scene.showsAll(scene.nextFrame()));
    // The value 6 stands for no cross section; a new view starts with it and the end of the test
    // goes back to it.
    EXPECT_EQ(scene.window->getCrossSectionAxis(), 6);
    // Counts how many of the three centres show a face, 0 to 3.
    const auto faceCount = [&](const wxImage& picture) {
        return std::count_if(scene.centres.begin(), scene.centres.end(),
                             [&](const auto& at) { return isFaceDrawn(picture, at.first, at.second); });
    };
    // The camera looks along +y: x runs across the picture, so the faces
    // stand side by side along x.
    struct Case {
        int32_t axis;
        double position;
        long shown;
    } cases[] = {
        {2, 0.0, 0}, {2, 1.0, 3}, {3, 0.0, 3}, {3, 1.0, 0},
        // Across y (the depth the faces share, at the middle of the scene's
        // depth) and z: at the ends all or nothing.
        {0, 0.0, 3}, {1, 0.0, 0}, {4, 1.0, 0}, {5, 1.0, 3},
    };
    for (const Case& c : cases) {
        // Axis 2 keeps what lies above the cut and axis 3 what lies below. At position 0 the cut
        // is at the highest x, so axis 2 shows 0 faces and axis 3 all 3; at position 1 it is at
        // the lowest x and the numbers change places.
        scene.window->setCrossSectionAxis(c.axis);
        scene.window->setCrossSectionPosition(c.position);
        EXPECT_EQ(faceCount(scene.nextFrame()), c.shown) << "axis " << c.axis << " at " << c.position;
    }
    // Half way along x: the face on the low side only, for axis 3.
    scene.window->setCrossSectionAxis(3);
    // The cut runs through the middle of the row, so exactly one of the two outer faces must show.
    // Which one is left open here, and the middle face is not asked, because the cut goes through
    // it.
    scene.window->setCrossSectionPosition(0.5);
    const wxImage half = scene.nextFrame();
    EXPECT_TRUE(isFaceDrawn(half, scene.centres[0].first, scene.centres[0].second) !=
                isFaceDrawn(half, scene.centres[2].first, scene.centres[2].second))
        << "one end of the row is cut away";
    // Back to no cross section: every face, and the lists compiled again.
    gl.reset();
    // The count was cleared just before. Two compilations follow for the two objects, as lists
    // made before or during a cut are not used again after it.
    scene.window->setCrossSectionAxis(6);
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    EXPECT_EQ(gl.compiled, 2) << "leaving the cross section drops the lists";
    hideFaces(*scene.view->getViewScene());
    ASSERT_TRUE(scene.window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, AMessageOverTheFrameIsBlackTextCentredInTheWindow)
{
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    // Drawn over a frame of the sky (no faces), read back before it is shown.
    BitmapTextRect rect;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // The recorder runs inside the frame, with the window's context current, so OpenGL calls work
    // here and would not outside. The message is drawn and read back at once, before the buffers
    // are exchanged.
    window->setFrameRecorder([&](Render3DWindow& drawn) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        rect = drawn.drawCenteredMessage("Drawing final view, hit ESC to cancel", width, height);
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        // The back buffer holds the frame in progress. Reading the front buffer would give what
        // the screen showed before it.
        glReadBuffer(GL_BACK);
        // Rows are packed without padding. With four bytes for each pixel the buffer needs exactly
        // width x height x 4 bytes, which is what was allocated.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    const int32_t frames = window->getFrameCount();
    window->refreshWindow();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    // The recorder refers to locals of this test, so it is taken out as soon as its frame has been
    // drawn.
    window->setFrameRecorder({});
    ASSERT_GT(width, 0);
    // 24 pixels high, centred both ways (origin at the lower left).
    const int textWidth = rect.right - rect.left;
    const int textHeight = rect.top - rect.bottom;
    EXPECT_GT(textWidth, 100);
    EXPECT_GE(textHeight, 20);
    EXPECT_LE(textHeight, 32);
    // For centred text the left and the right edge add up to the width: in a width of 800 a text
    // from 300 to 500 gives 800. A difference of 1 is allowed for an odd remainder.
    EXPECT_LE(std::abs(rect.left + rect.right - width), 1);
    EXPECT_LE(std::abs(rect.bottom + rect.top - height), 1);
    const rgbColor sky = window->getBackground();
    int dark = 0;
    int strayed = 0;
    int skyInside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The rows come from OpenGL with the lowest first, and the rectangle counts from the
            // bottom too, so both can be compared without turning y round.
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            const bool inside = x >= rect.left && x < rect.right && y >= rect.bottom && y < rect.top;
            if (p[0] < 60 && p[1] < 60 && p[2] < 60) {
                dark += inside ? 1 : 0;
            }
            if (inside && p[0] == sky.red && p[1] == sky.green && p[2] == sky.blue) {
                ++skyInside;
            }
            if (!inside && (p[0] != sky.red || p[1] != sky.green || p[2] != sky.blue)) {
                ++strayed;
            }
        }
    }
    EXPECT_GT(dark, 200) << "the text's black pixels";
    // Inside the rectangle more pixels show the sky than ink. A text drawn with a filled
    // background would leave no sky there, yet pass the count of dark pixels.
    EXPECT_GT(skyInside, dark) << "letters, not a black box: the sky shows between them";
    EXPECT_EQ(strayed, 0) << "nothing drawn outside the text's rectangle";
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, HandDrawnEdgesHiddenBehindFacesAreLeftOutAndVisibleOnesDrawn)
{
    TovelView* view = openCamera(0);
    ASSERT_NE(view, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(view->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    const wxSize size = window->getCanvas()->GetClientSize();
    const devTrans3& transform = view->getDevTrans3();
    // A face over the left half of the picture, in the middle of the depth.
    ASSERT_NE(showFace(*view->getViewScene(), squareAt(transform, size.x / 4.0, size.y / 2.0, size.x / 4.0 - 5.0,
                                                       size.y / 2.0 - 5.0, -1.0)),
              nullptr);
    // Two level edges behind the face's depth: one across the face's half,
    // one across the open half.
    const double behind = -1.5;
    // Depth -1.5 lies behind the face at -1. In a window 800 wide the face covers x from 5 to 395,
    // the hidden edge runs from 80 to 320 and the open one from 480 to 720, so both keep well
    // clear of the face's border.
    const Location3 hiddenFrom = transform.deviceToPlan3(Location3(size.x * 0.1, size.y * 0.5, behind));
    const Location3 hiddenTo = transform.deviceToPlan3(Location3(size.x * 0.4, size.y * 0.5, behind));
    const Location3 openFrom = transform.deviceToPlan3(Location3(size.x * 0.6, size.y * 0.5, behind));
    const Location3 openTo = transform.deviceToPlan3(Location3(size.x * 0.9, size.y * 0.5, behind));
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // The viewport and both matrices are read inside the frame, so they are the ones the face was
    // drawn with. The line helper compares its points with the depth of that frame, and other
    // matrices would put the edges somewhere else.
    window->setFrameRecorder([&](Render3DWindow&) {
        GLint viewport[4] = {};
        double modelView[16] = {};
        double projection[16] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        width = viewport[2];
        height = viewport[3];
        // Lighting would change the red of the strokes, and the count at the end looks for nearly
        // pure red. Culling is switched off as well, so the direction of what is drawn does not
        // matter.
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glColor3f(1.0f, 0.0f, 0.0f);
        glLineWidth(3.0f);
        {
            const int32_t port[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
            // The helper lives only inside these braces, so it has finished before the pixels are
            // read below. The recording switch is on just around the two calls, which keeps
            // strokes of other lines out of the list.
            HandDrawnLines lines(0.2, 1.0, 0.1, port, modelView, projection);
            gRecordStrokes = true;
            gRecordedStrokes.clear();
            lines.drawLine(hiddenFrom, hiddenTo);
            lines.drawLine(openFrom, openTo);
            gRecordStrokes = false;
        }
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    const int32_t frames = window->getFrameCount();
    window->refreshWindow();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    window->setFrameRecorder({});
    hideFaces(*view->getViewScene());
    ASSERT_GT(width, 0);
    int redLeft = 0;
    int redRight = 0;
    // Each red pixel is counted for the half of the picture it lies in. The hidden edge is on the
    // left and the open one on the right, so the two counts speak for one edge each.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                (x < width / 2 ? redLeft : redRight) += 1;
            }
        }
    }
    EXPECT_EQ(redLeft, 0) << "the edge behind the face is not drawn";
    EXPECT_GT(redRight, 100) << "the edge in the open is drawn";
    // The hidden edge made no stroke at all; the open one a wobbled one,
    // longer than the edge by its overshoot.
    ASSERT_EQ(gRecordedStrokes.size(), 1u);
    // Of the two edges one stroke was recorded, so the hidden one was dropped before drawing and
    // not merely covered. More than two points make the stroke wobbly, and its ends lie farther
    // apart than those of the edge.
    const std::vector<Location3>& stroke = gRecordedStrokes.front();
    EXPECT_GT(stroke.size(), 2u);
    EXPECT_GT(stroke.front().distanceTo(stroke.back()), openFrom.distanceTo(openTo));
    gRecordedStrokes.clear();
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

// A camera view of the technique with a 120 x 80 pixel square in the middle
// whose four edges are drawn, after a frame that shows it; the picture.
struct OutlinedSquare {
    TovelView* view = nullptr;
    Render3DWindow* window = nullptr;
    wxSize size;
    wxImage picture;

    bool open(TovelView* opened)
    {
        view = opened;
        window = view != nullptr ? dynamic_cast<Render3DWindow*>(view->getMdiWindow()) : nullptr;
        // The first frame has to be over before the square is placed, since the square's corners
        // are worked out from the transform the view has by then.
        if (window == nullptr || !testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000)) {
            return false;
        }
        size = window->getCanvas()->GetClientSize();
        Face* square = showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 60.0, 40.0));
        if (square == nullptr) {
            return false;
        }
        // A face made by hand has no drawn edges of its own accord here; each of the four is
        // switched on. Techniques that draw edges then have an outline to show, and the others
        // must leave it out.
        for (int32_t edge = 0; edge < 4; ++edge) {
            square->setEdgeDrawn(edge, true);
        }
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        if (!testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000)) {
            return false;
        }
        // The picture belongs to a frame drawn after the edges were switched on; the one before it
        // could still show the square without them.
        picture = drawnPicture(*window);
        return true;
    }
};

TEST_F(Render3DWindows, OnlyTheVectorAndHandDrawnTechniquesDrawEdgeLinesOverTheirFaces)
{
    // A square in the middle of a camera view: the watercolor technique
    // strokes its outline, the standard and the other shaded ones do not.
    for (const int32_t mode : {0, 3, 4, 5, 7}) {
        SCOPED_TRACE(testing::Message() << "technique " << mode);
        OutlinedSquare shown;
        ASSERT_TRUE(shown.open(openCamera(mode)));
        TovelView* view = shown.view;
        Render3DWindow* window = shown.window;
        const wxSize size = shown.size;
        const wxImage& picture = shown.picture;
        // Dark pixels along the square's outline.
        int dark = 0;
        // The top edge lies 40 pixels above the middle. The band takes in 12 rows around it, from
        // 46 to 35 above, and 100 columns, and it leaves out the corners, which are 60 from the
        // middle.
        for (int x = size.x / 2 - 50; x < size.x / 2 + 50; ++x) {
            for (int y = size.y / 2 - 46; y < size.y / 2 - 34; ++y) {
                dark += picture.GetRed(x, y) < 40 && picture.GetGreen(x, y) < 40 && picture.GetBlue(x, y) < 40 ? 1 : 0;
            }
        }
        if (mode == 7) {
            EXPECT_GT(window->getLineFacesDrawn(), 0);
            EXPECT_GT(dark, 50) << "the stroked top edge";
        } else {
            // The counter and the picture are both asked: the counter shows that no line pass ran,
            // and the dark pixels show that nothing else drew an outline.
            EXPECT_EQ(window->getLineFacesDrawn(), 0);
            EXPECT_EQ(dark, 0);
        }
        EXPECT_FALSE(window->isQualityTimerRunning());
        // Each technique starts from a new window and an empty scene, so a square of an earlier
        // case cannot show up in the next picture.
        hideFaces(*view->getViewScene());
        ASSERT_TRUE(window->closeWindow());
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    }
}

TEST_F(Render3DWindows, ALinePassLooksForACancelEvery1000FacesAndStopsThere)
{
    Render3DWindow* window = openCameraWindow(7);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    Face* face = showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 30.0, 30.0));
    ASSERT_NE(face, nullptr);
    // The list holds 5,000 pointers to the same face. The pass counts entries and not different
    // faces, so one square is enough to reach several looks for a cancel.
    const std::vector<Face*> faces(5000, face);
    int looks = 0;
    bool finished = true;
    int32_t drawn = -1;
    bool whole = false;
    int32_t drawnWhole = -1;
    bool ran = false;
    window->setFrameRecorder([&](Render3DWindow& w) {
        // The window may paint more than once while the test waits. Without this switch a second
        // frame would go on counting the looks and overwrite the results of the first.
        if (ran) {
            return;
        }
        ran = true;
        // The callback answers true on its third call. The looks come before faces 0, 1000 and
        // 2000, so the pass stops with faces 0 to 1999 drawn.
        finished = w.drawFaceLines(faces, false, [&looks] { return ++looks == 3; });
        drawn = w.getLineFacesDrawn();
        // The count read afterwards is 1500, not 3500: each pass starts its count from zero.
        whole = w.drawFaceLines(std::vector<Face*>(faces.begin(), faces.begin() + 1500), false, [] { return false; });
        drawnWhole = w.getLineFacesDrawn();
    });
    const int32_t frames = window->getFrameCount();
    window->refreshWindow();
    // A longer limit than elsewhere, as this frame draws thousands of stroked faces in addition to
    // its own content.
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 20000));
    window->setFrameRecorder({});
    EXPECT_FALSE(finished);
    EXPECT_EQ(looks, 3) << "at faces 0, 1000 and 2000";
    EXPECT_EQ(drawn, 2000) << "faces 0 to 1999";
    EXPECT_TRUE(whole);
    EXPECT_EQ(drawnWhole, 1500);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, SmoothingDrawsAJitteredFramePerPassAndACancelGivesTheLastPassTheMissingWeight)
{
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<uint32_t, float>> calls;
    // The calls to the accumulation buffer are only noted and not passed on, so what is tested is
    // their order and weights, not the picture. The former function is kept and put back below.
    const AccumulationCall previous =
        setAccumulationCall([&calls](uint32_t operation, float value) { calls.emplace_back(operation, value); });
    // The list is emptied before every frame, so that it holds the calls of the frames drawn since
    // then and nothing older.
    const auto frame = [&] {
        calls.clear();
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 10000));
    };
    window->getOptions().passes = 8;
    frame();
    if (!window->accumulationAvailable()) {
        // This display offers no accumulation buffer: the frame is drawn once.
        EXPECT_TRUE(calls.empty());
    } else {
        // (The window may paint more than once: each frame makes the same calls.)
        ASSERT_FALSE(calls.empty());
        // One frame makes nine calls: eight that add a pass and one that brings the sum back.
        // Several paints give 18, 27 and so on, and the first nine are looked at.
        ASSERT_EQ(calls.size() % 9, 0u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(calls[i].first, static_cast<uint32_t>(GL_ACCUM)) << i;
            EXPECT_FLOAT_EQ(calls[i].second, 0.125f) << i;
        }
        EXPECT_EQ(calls[8].first, static_cast<uint32_t>(GL_RETURN));
        EXPECT_FLOAT_EQ(calls[8].second, 1.0f);
        // Passes are counted from 0, so the last of eight is number 7.
        EXPECT_EQ(window->getAccumulationPass(), 7);
    }
    // A cancel seen in pass 3 of 8 (asked directly, inside a frame).
    window->getOptions().passes = 0;
    bool finished = true;
    bool ran = false;
    std::vector<std::pair<uint32_t, float>> cancelledCalls;
    window->setFrameRecorder([&](Render3DWindow& w) {
        if (ran) {
            return;
        }
        ran = true;
        // The smoothing is asked for inside the recorder while the option outside is 0, so the
        // surrounding frame is drawn once and the only calls recorded are those of this one run.
        w.getOptions().passes = 8;
        int looks = 0;
        calls.clear();
        finished = w.drawAccumulated([&looks] { return ++looks == 4; });
        cancelledCalls = calls;
        w.getOptions().passes = 0;
    });
    frame();
    window->setFrameRecorder({});
    // The former function goes back before the checks, so an ASSERT that ends the test early
    // cannot leave the collecting one installed with a dead list behind it.
    setAccumulationCall(previous);
    EXPECT_FALSE(finished);
    ASSERT_EQ(cancelledCalls.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(cancelledCalls[i].second, 0.125f) << i;
    }
    EXPECT_EQ(cancelledCalls[3].first, static_cast<uint32_t>(GL_ACCUM));
    // The weights have to add up to 1, or the picture would come out too dark. Three passes gave 3
    // x 0.125 = 0.375; the pass in which the cancel is seen takes the weight of the remaining
    // five, 0.625, and the sum is complete.
    EXPECT_FLOAT_EQ(cancelledCalls[3].second, 5 * 0.125f);
    EXPECT_EQ(cancelledCalls[4].first, static_cast<uint32_t>(GL_RETURN));
    EXPECT_EQ(window->getAccumulationPass(), 3);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, TheGlassHouseShowsBlueOutlinesAndTheBackgroundThroughItsFaces)
{
    OutlinedSquare shown;
    ASSERT_TRUE(shown.open(openCamera(1)));
    TovelView* view = shown.view;
    Render3DWindow* window = shown.window;
    const wxSize size = shown.size;
    const wxImage& picture = shown.picture;
    const rgbColor sky = window->getBackground();
    // The camera's glass: (0, 0, 1) lightened by half, half opaque.
    const std::array<float, 4> glass = window->glassHouseFaceColour();
    // Half of full brightness is added to each channel: 0 becomes 0.5 and 1 becomes 1.5. Values
    // above 1 are cut off by OpenGL when the colour is written, so the glass reads as (128, 128,
    // 255).
    EXPECT_FLOAT_EQ(glass[0], 0.5f);
    EXPECT_FLOAT_EQ(glass[2], 1.5f);
    EXPECT_FLOAT_EQ(glass[3], 0.5f);
    // Inside the face: neither the sky nor the glass colour alone.
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    const rgbColor inside(picture.GetRed(cx, cy), picture.GetGreen(cx, cy), picture.GetBlue(cx, cy));
    EXPECT_NE(inside, sky);
    EXPECT_NE(inside, rgbColor(128, 128, 255));
    // At an opacity of a half the result is the average of sky and glass. For a sky red of 192
    // this is (192 + 128) / 2 = 160, and for a blue of 255 it stays 255. Three steps either way
    // are left for rounding.
    EXPECT_NEAR(inside.red, (sky.red + 128) / 2, 3) << int(sky.red) << " " << int(inside.red);
    EXPECT_NEAR(inside.blue, (sky.blue + 255) / 2, 3) << int(sky.blue) << " " << int(inside.blue);
    // Blue along the top edge.
    int blue = 0;
    // The top edge is 40 above the middle, and the band covers six rows around it over 100
    // columns. Strong blue with little red and green sets the line apart from the glass, whose red
    // and green are at 128 or more.
    for (int x = cx - 50; x < cx + 50; ++x) {
        for (int y = cy - 43; y < cy - 37; ++y) {
            blue += picture.GetBlue(x, y) > 200 && picture.GetRed(x, y) < 40 && picture.GetGreen(x, y) < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 50);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, FinalViewCommandsLoadTheRenderFinalSettingsWithOrWithoutShadows)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    // The view has to start with the preview settings, or the change made by the command could not
    // be seen.
    ASSERT_TRUE(window->getOptions().previewSettings);
    ASSERT_TRUE(window->dispatchCommand(320));
    EXPECT_FALSE(window->getOptions().previewSettings);
    EXPECT_EQ(window->getOptions().passes, 8) << "the Render Final record's passes";
    EXPECT_FALSE(window->getOptions().shadows);
    // Leaving brings the preview record back as a whole, so passes return to 0. The second command
    // then starts from the same state as the first and differs from it in the shadows.
    window->leaveFinalView();
    EXPECT_TRUE(window->getOptions().previewSettings);
    EXPECT_EQ(window->getOptions().passes, 0);
    ASSERT_TRUE(window->dispatchCommand(313));
    EXPECT_FALSE(window->getOptions().previewSettings);
    EXPECT_TRUE(window->getOptions().shadows);
    window->leaveFinalView();
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, SmoothFacesShadeAcrossAFaceByTheNormalsAtItsCorners)
{
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    // A fold facing the camera: two faces meeting along a vertical edge
    // through the middle of the picture, the fold farther than their outer
    // edges.
    const devTrans3& transform = view->getDevTrans3();
    const Location3 aim = transform.getViewDirection();
    const Location3 a = transform.deviceToPlan3(Location3(cx - 80, cy, -1.0));
    const Location3 b = transform.deviceToPlan3(Location3(cx, cy, -1.0));
    // The distance of 80 pixels, measured in plan units, times 0.75. The fold is pushed this far
    // along the view direction, so the two faces slope clearly against each other at any zoom.
    const double back = 0.75 * std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    const auto device = [&](double x, double y, bool fold) {
        Location3 p = transform.deviceToPlan3(Location3(x, y, -1.0));
        if (fold) {
            p = Location3(p.x + aim.x * back, p.y + aim.y * back, p.z + aim.z * back);
        }
        return p;
    };
    // In the left face the edge from corner 1 to corner 2 is the fold; in the right face it is the
    // edge from corner 3 back to corner 0. The neighbour entries set below use these two edge
    // numbers.
    auto left = std::make_unique<Face>(0);
    left->getVertices() = {device(cx - 80, cy - 40, false), device(cx, cy - 40, true), device(cx, cy + 40, true),
                           device(cx - 80, cy + 40, false)};
    auto right = std::make_unique<Face>(0);
    right->getVertices() = {device(cx, cy - 40, true), device(cx + 80, cy - 40, false),
                            device(cx + 80, cy + 40, false), device(cx, cy + 40, true)};
    Face* l = showFace(*view->getViewScene(), std::move(left));
    Face* r = showFace(*view->getViewScene(), std::move(right));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    const std::vector<plan3D*>& models = window->getFloorModels();
    // A face names its floor by the model's place in this list, so the place is looked up instead
    // of being assumed.
    const auto found = std::find(models.begin(), models.end(), view->getViewScene()->getPlan3D());
    ASSERT_NE(found, models.end());
    // Each face gets what a built model would have given it: its floor, its bounds, four neighbour
    // entries of -1 for "none", and the flag that makes the entries count. Without the flag the
    // link made below would not be used.
    for (Face* face : {l, r}) {
        face->mFloor = static_cast<int16_t>(found - models.begin());
        face->updateBounds();
        face->getAdjacent().assign(4, -1);
        face->setFlag(Face::kNeighboursValid, 1);
    }
    // The link is made in both directions, each face under its own edge number. The shading at the
    // fold needs the normal of the other face, whichever of the two is drawn.
    l->setNeighbour(1, r->mListIndex);
    r->setNeighbour(3, l->mListIndex);
    const auto frame = [&] {
        const int32_t frames = window->getFrameCount();
        window->refreshWindow();
        EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
        return drawnPicture(*window);
    };
    // Two points of the left face, one near its outer edge, one near the fold.
    const auto shades = [&](const wxImage& picture) {
        const auto colourAt = [&picture](int x, int y) {
            return rgbColor(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
        };
        // The first point lies 4 pixels from the outer edge and the second 6 from the fold, both
        // at the same height, so a difference between them comes from the change of shade across
        // the face.
        return std::pair{colourAt(cx - 76, cy), colourAt(cx - 6, cy)};
    };
    window->getOptions().smoothFaces = false;
    const auto flat = shades(frame());
    EXPECT_TRUE(isFaceDrawn(drawnPicture(*window), cx - 10, cy)) << "the fold faces the camera";
    // With one normal for the whole face and a distant sun both points have the same brightness,
    // so exact equality can be asked for.
    EXPECT_EQ(flat.first, flat.second) << "one normal for the whole face";
    ASSERT_TRUE(window->dispatchCommand(325));
    EXPECT_TRUE(window->getOptions().smoothFaces);
    const auto smooth = shades(frame());
    EXPECT_NE(smooth.first, smooth.second) << "the fold's corners lean towards the other face";
    // The outer corners keep the face's own normal (the point 4 of 80 pixels
    // from them takes a little of the fold's).
    EXPECT_NEAR(smooth.first.red, flat.first.red, 4);
    // A tolerance of 4 steps: the point is a twentieth of the way towards the fold (4 of 80
    // pixels) and takes that small share of the other shade.
    EXPECT_NEAR(smooth.first.green, flat.first.green, 4);
    EXPECT_NEAR(smooth.first.blue, flat.first.blue, 4);
    window->getOptions().smoothFaces = false;
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, BeforeTheFirstPreparationTheWindowIsClearedAndShown)
{
    // What the window shows while its scene is first prepared: read from
    // the shown buffer when the preparation reports its first progress.
    std::vector<std::array<uint8_t, 4>> shown;
    Render3DWindow* opening = nullptr;
    // The sink serves as a hook into the preparation: the status text is written while the first
    // frame is being made, so whatever the lambda reads is what the user sees at that moment.
    const StatusTextSink previous = setStatusTextSink([&](const std::string& text) {
        if (text != "Processing... 0 surfaces") {
            return;
        }
        // The window is searched for among the children, since the call that opens it has not
        // returned yet and the test has no pointer to it.
        for (mdiWindow* child : getChildWindows()) {
            if (auto* rendered = dynamic_cast<Render3DWindow*>(child)) {
                opening = rendered;
            }
        }
        wxWindow* canvas = opening != nullptr ? opening->getRenderCanvas() : nullptr;
        if (canvas == nullptr) {
            return;
        }
        // The screen's pixels under the middle of the surface.
        const wxSize size = canvas->GetClientSize();
        wxClientDC screen(canvas);
        wxBitmap copy(1, 1, 24);
        wxMemoryDC memory(copy);
        memory.Blit(0, 0, 1, 1, &screen, size.x / 2, size.y / 2);
        // The bitmap is taken out of the memory context before it is converted; wxWidgets does not
        // allow a bitmap to be used elsewhere while it is selected into one.
        memory.SelectObject(wxNullBitmap);
        const wxImage pixel = copy.ConvertToImage();
        // Three channels come from the screen; the fourth is a constant that fills the array and
        // is not checked.
        shown.push_back({pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0), 255});
    });
    // A distinct drawing background, so that the clear can be told from
    // anything else (the preferences come back after the test).
    getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(40, 80, 120));
    const rgbColor paper = WindUtilState::getBackgroundColor();
    // Shows that the preference reached the colour the windows draw with. Otherwise the comparison
    // below would be made with an unchanged background.
    ASSERT_EQ(paper, rgbColor(40, 80, 120));
    Render3DWindow* window = openOverviewWindow();
    // The sink refers to locals and is taken out before the first ASSERT that could end the test.
    setStatusTextSink(previous);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(shown.empty()) << "no preparation under the window's context";
    // An overview is no perspective camera view: the drawing background.
    EXPECT_EQ(shown.front()[0], paper.red);
    EXPECT_EQ(shown.front()[1], paper.green);
    EXPECT_EQ(shown.front()[2], paper.blue);
    // The frame afterwards stands before the sky.
    const wxImage picture = drawnPicture(*window);
    EXPECT_EQ(picture.GetRed(picture.GetWidth() / 2, picture.GetHeight() / 2), window->getBackground().red);
    // Clear colour and frame background must differ, or the picture seen during the preparation
    // could not be told from a finished frame.
    EXPECT_NE(window->getBackground(), paper);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

} // namespace

TEST_F(Render3DWindows, PrintPutsThePictureOfTheViewOnThePageAcrossItsWidth)
{
    mDocument->getFloorPlan(1)->openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    // A grey square in the lower right quarter of the picture.
    const double squareX = size.x * 0.75;
    // The square lies three quarters of the way across and down, and the quarter point opposite
    // stays empty. A picture printed upside down or mirrored would therefore fail one of the two
    // probes on the page.
    const double squareY = size.y * 0.75;
    ASSERT_NE(showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), squareX, squareY, 20.0, 15.0)), nullptr);
    const wxImage shown = drawnPicture(*window);
    ASSERT_TRUE(shown.IsOk());
    ASSERT_TRUE(isFaceDrawn(shown, static_cast<int>(squareX), static_cast<int>(squareY)));

    int answer = 0;
    int dialogs = 0;
    std::vector<testing_support::Printed> jobs;
    // The hook stands in for the dialog and answers the value of the local at the time of the
    // call. It is 0 for the first print, a cancel, and is set to 1 before the second.
    testing_support::HookGuard<PrintDialogRunner> dialog(setPrintDialogRunner, [&](wxPrintDialogData&) {
        ++dialogs;
        return answer;
    });
    // Instead of a printer the job is drawn into pictures: a printable area of 800 x 1000 dots at
    // 100 dots to the inch, on a sheet that extends beyond it on every side. The result of the job
    // is whether at least one page came out.
    testing_support::HookGuard<PrintSpooler> spooler(setPrintSpooler, [&](wxPrintout& printout, const wxPrintDialogData&) {
        // A letter sheet at 100 dots per inch.
        jobs.push_back(testing_support::runPrintout(printout, 800, 1000, 100, wxRect(-25, -50, 850, 1100)));
        return !jobs.back().images.empty();
    });
    // Cancelled: nothing is printed.
    EXPECT_EQ(window->windowProc(wm::kCommand, 109, 0), 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(jobs.empty());

    answer = 1;
    // The same command is sent again and only the dialog's answer has changed. That the dialog is
    // counted twice shows that the cancel did not keep it from coming up again.
    EXPECT_EQ(window->windowProc(wm::kCommand, 109, 0), 1);
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title.ToStdString(), "Olvaro: " + mDocument->getTitle(false));
    ASSERT_EQ(jobs[0].pages, 1);
    ASSERT_EQ(jobs[0].images.size(), 1u);
    const wxImage& page = jobs[0].images[0];
    // The picture spans the page's width, its proportions kept.
    const double scale = std::min(800.0 / size.x, 1000.0 / size.y);
    // A window position is turned into one on the page by the common scale. For a window of 1000 x
    // 700 the scale is the smaller of 0.8 and 1.43, so the square's centre at (750, 525) is looked
    // for at (600, 420).
    const auto onPage = [&](double x, double y) {
        return isFaceDrawn(page, static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    EXPECT_TRUE(onPage(squareX, squareY)) << "the square where the window shows it";
    EXPECT_FALSE(onPage(size.x * 0.25, size.y * 0.25)) << "the rest is the view's background";
    const rgbColor background = window->getBackground();
    const int backgroundX = static_cast<int>(size.x * 0.25 * scale);
    const int backgroundY = static_cast<int>(size.y * 0.25 * scale);
    EXPECT_EQ(page.GetRed(backgroundX, backgroundY), background.red);
    EXPECT_EQ(page.GetGreen(backgroundX, backgroundY), background.green);
    EXPECT_EQ(page.GetBlue(backgroundX, backgroundY), background.blue);
    // Counts the square's area on the page. Areas change with the square of the scale: at 0.8 the
    // 1,200 pixels of the window become 768, and 15 percent, about 115, is allowed for the edges.
    int grey = 0;
    // Over the picture, off its scaled edges (the paper round it is white).
    for (int y = 2; y < std::min(page.GetHeight(), static_cast<int>(size.y * scale)) - 2; ++y) {
        for (int x = 2; x < std::min(page.GetWidth(), static_cast<int>(size.x * scale)) - 2; ++x) {
            grey += isFaceDrawn(page, x, y) ? 1 : 0;
        }
    }
    // The 40 x 30 pixel square, scaled.
    EXPECT_NEAR(grey, 40.0 * 30.0 * scale * scale, 0.15 * 40.0 * 30.0 * scale * scale);
    hideFaces(*view->getViewScene());
}

namespace {

// A 16 x 16 checker picture of four 8 x 8 squares, red at the top left and
// bottom right, blue at the others.
std::string writeCheckerPicture(const std::filesystem::path& folder)
{
    wxImage picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both halves are compared and red is where they agree: (0, 0) lies in the first half
            // both ways and is red, (8, 0) is blue and (8, 8) is red again.
            const bool red = (x < 8) == (y < 8);
            picture.SetRGB(x, y, red ? 255 : 0, 0, red ? 0 : 255);
        }
    }
    const std::string path = (folder / "checker.png").string();
    // An empty string means that the file could not be written; callers check for it before they
    // use the path in a material.
    return picture.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

// A picture of one colour saved as "sky.png" in a new temporary folder;
// empty when it could not be written.
std::string writeSkyPicture(const std::string& folderName, int width, int height, int red, int green, int blue)
{
    // wxWidgets writes a PNG file only after its image handlers have been set up, so this comes
    // before the save.
    wxInitAllImageHandlers();
    const std::filesystem::path folder = testing_support::makeTempFolder(folderName);
    const std::string path = (folder / "sky.png").string();
    wxImage sky(width, height);
    sky.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return sky.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

// A floor rectangle in plan units, its vertices clockwise seen from above.
std::unique_ptr<Face> floorRectangle(double x0, double y0, double x1, double y1, double z, int16_t material)
{
    auto face = std::make_unique<Face>(0);
    // The corners go from (x0, y0) up along y, then across and back down. In this order the front
    // of the face is its upper side, which an eye above the floor sees.
    face->getVertices() = {Location3(x0, y0, z), Location3(x0, y1, z), Location3(x1, y1, z), Location3(x1, y0, z)};
    face->mMaterialIndex = material;
    return face;
}

// Whether the pixel is reddish (the red squares) rather than bluish.
bool isRedAt(const wxImage& image, const Location3& device)
{
    const int x = static_cast<int>(std::lround(device.x));
    const int y = static_cast<int>(std::lround(device.y));
    // A lead of 40 over the other channel leaves room for shading and for mixing at the borders of
    // the squares. A grey or white pixel is neither red nor blue, so the tests ask both helpers
    // instead of taking one as the opposite of the other.
    return image.GetRed(x, y) > image.GetBlue(x, y) + 40;
}

bool isBlueAt(const wxImage& image, const Location3& device)
{
    const int x = static_cast<int>(std::lround(device.x));
    const int y = static_cast<int>(std::lround(device.y));
    return image.GetBlue(x, y) > image.GetRed(x, y) + 40;
}

} // namespace

TEST_F(Render3DWindows, ACheckerTextureRepeatsEveryTileWidthAndContinuesAcrossCoplanarFaces)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const std::filesystem::path folder = testing_support::makeTempFolder("render-textures");
    const std::string picture = writeCheckerPicture(folder);
    ASSERT_FALSE(picture.empty());
    // Repetitions of 24 plan units; texture offsets 0, so repetitions
    // start at plan x = 0 and y = 0.
    const double tile = 24.0;
    // White, so that the material's colour does not tint the picture. Each face gets the material
    // through the number that addMatDesc answers.
    auto material = std::make_shared<matDesc>();
    material->setColour(rgbColor(255, 255, 255));
    material->setTexture(picture, true);
    material->setTextureSize(tile, tile);
    const int16_t number = mDocument->getGenInfo()->addMatDesc(material);
    // Two faces of one floor, meeting half way into a repetition.
    const double x0 = 0.0;
    const double y0 = 0.0;
    const double z = 0.0;
    // The faces meet at 36, in the middle of the second repetition. The first covers 0 to 36 and
    // the second 36 to 96. A texture that began anew with each face would be off by half a tile on
    // the second one.
    const double split = x0 + 1.5 * tile;
    ASSERT_NE(showFace(*view->getViewScene(), floorRectangle(x0, y0, split, y0 + 2.0 * tile, z, number)), nullptr);
    ASSERT_NE(showFace(*view->getViewScene(), floorRectangle(split, y0, x0 + 4.0 * tile, y0 + 2.0 * tile, z, number)),
              nullptr);
    // The floor fills the window.
    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    // The transform is taken after the fill command, so the plan points below are turned into the
    // pixels of the picture that is captured next.
    const devTrans3& transform = view->getDevTrans3();
    const wxImage drawn = drawnPicture(*window);
    hideFaces(*view->getViewScene());
    EXPECT_TRUE(window->areTexturesLoaded());
    ASSERT_EQ(window->getTextureManager().getMaterialRecords().count(number), 1u);
    EXPECT_EQ(window->getTextureManager().findById(number).state, TextureRecord::kLoaded);
    // Along x, a quarter and three quarters into each repetition, the two
    // colours alternate the same way on both faces: the pattern repeats
    // every tile width and goes on across the faces' common edge.
    const double v = y0 + 0.25 * tile;
    // Which colour comes first is read from the picture, as it depends on how the texture is laid
    // along y. The loop then checks the alternation only.
    const bool firstRed = isRedAt(drawn, transform.planToDevice3(Location3(x0 + 0.25 * tile, v, z)));
    int checked = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The points lie at x 6 and 18, 30 and 42, 54 and 66, and 78 and 90. The pair for k = 1
        // has one point on each side of the common edge at 36, so it fails if the pattern does not
        // continue there.
        const Location3 first = transform.planToDevice3(Location3(x0 + (k + 0.25) * tile, v, z));
        const Location3 second = transform.planToDevice3(Location3(x0 + (k + 0.75) * tile, v, z));
        // The point has to lie within the picture before its pixel is read, since wxImage does not
        // answer for places outside.
        ASSERT_TRUE(first.x > 0 && first.y > 0 && first.x < drawn.GetWidth() && first.y < drawn.GetHeight());
        EXPECT_EQ(isRedAt(drawn, first), firstRed);
        EXPECT_EQ(isBlueAt(drawn, first), !firstRed);
        EXPECT_EQ(isRedAt(drawn, second), !firstRed);
        EXPECT_EQ(isBlueAt(drawn, second), firstRed);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
    // Half a repetition further along y the colours swap.
    const Location3 above = transform.planToDevice3(Location3(x0 + 0.25 * tile, v + 0.5 * tile, z));
    // The point lies at y 18, half a tile of 12 above the row at 6, where the checker has its
    // other row. A texture stretched along y would show the same colour again.
    EXPECT_EQ(isRedAt(drawn, above), !firstRed);
}

// An object whose faces fall into the plain and the textured group keeps one
// list record for each group, keyed by the group; each is compiled once and
// called once a pass, and the textured group draws through the object's
// second record.
TEST_F(Render3DWindows, AnObjectWithPlainAndTexturedFacesKeepsAListRecordForEachGroup)
{
    // The three faces start out plain. Changing the material of one afterwards makes the first
    // object's faces fall into two groups while the second object keeps a single one, so both
    // cases are seen in one scene.
    const std::filesystem::path folder = testing_support::makeTempFolder("render-list-groups");
    const std::string picture = writeCheckerPicture(folder);
    ASSERT_FALSE(picture.empty());
    auto material = std::make_shared<matDesc>();
    material->setColour(rgbColor(255, 255, 255));
    material->setTexture(picture, true);
    material->setTextureSize(24.0, 24.0);
    const int16_t number = mDocument->getGenInfo()->addMatDesc(material);
    CountedListCalls gl;
    ListScene scene;
    ASSERT_TRUE(scene.open(*this, openCamera(0)));
    ASSERT_TRUE(scene.window->usesDisplayLists());
    // The first object's second face takes the textured material.
    scene.faces[1]->mMaterialIndex = number;
    // The faces are sorted into groups while the scene is prepared. Without this call the changed
    // material number would not move the face to the other group.
    scene.view->getViewScene()->markRenderWindowsForRebuild();
    gl.reset();
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    // A copy of the shared pointers, so that the same two records can be compared with the
    // window's groups and with the calls of the next frame.
    const std::vector<std::shared_ptr<DisplayList>> records = scene.first.getDisplayLists();
    ASSERT_EQ(records.size(), 2u) << "one record per group the object's faces fall into";
    std::set<int32_t> keys;
    for (const std::shared_ptr<DisplayList>& record : records) {
        keys.insert(record->key);
        EXPECT_EQ(record->window, scene.window);
        EXPECT_EQ(record->valid, 1);
    }
    EXPECT_EQ(keys, (std::set<int32_t>{0, 1}));
    ASSERT_EQ(scene.second.getDisplayLists().size(), 1u);
    EXPECT_EQ(scene.second.getDisplayLists()[0]->key, 0);
    // The plain group holds two lists, one for each object, and the textured group one. That makes
    // three lists in all for three faces and two objects.
    EXPECT_EQ(scene.window->getListGroup(0).size(), 2u);
    ASSERT_EQ(scene.window->getListGroup(1).size(), 1u);
    const std::shared_ptr<DisplayList> textured = scene.window->getListGroup(1)[0];
    EXPECT_EQ(textured->key, 1);
    EXPECT_TRUE(textured == records[0] || textured == records[1]) << "the textured group draws another object's list";
    EXPECT_EQ(gl.generated, 3);
    EXPECT_EQ(gl.compiled, 3);
    const uint32_t secondName = scene.second.getDisplayLists()[0]->name;
    // Each of the three lists is called equally often. A group that called both records of the
    // first object would double some of the counts and fail here.
    EXPECT_TRUE(gl.calledEach({records[0]->name, records[1]->name, secondName}));

    gl.reset();
    EXPECT_TRUE(scene.showsAll(scene.nextFrame()));
    EXPECT_EQ(gl.compiled, 0) << "an unchanged repaint compiles nothing";
    EXPECT_TRUE(gl.calledEach({records[0]->name, records[1]->name, secondName}));

    hideFaces(*scene.view->getViewScene());
    ASSERT_TRUE(scene.window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    EXPECT_TRUE(scene.first.getDisplayLists().empty());
}

namespace {

// A menu bar with the technique submenu and "Toggle Textures", as checkable items.
std::unique_ptr<wxMenuBar> techniqueMenuBar()
{
    auto bar = std::make_unique<wxMenuBar>();
    // The menu is made with new because the bar takes it over when it is appended and deletes it
    // in its own destructor.
    auto* menu = new wxMenu;
    menu->AppendCheckItem(RenderingTechniqueCommand::kStandardCommand, "&Standard");
    menu->AppendCheckItem(RenderingTechniqueCommand::kGlassHouseCommand, "&Glass House");
    menu->Append(RenderingTechniqueCommand::kGlassHouseOptionsCommand, "Glass House &Options...");
    menu->AppendCheckItem(23459, "Toggle &Textures");
    bar->Append(menu, "3D");
    return bar;
}

} // namespace

TEST_F(Render3DWindows, TheTechniqueCommandsSwitchTheViewAndItsCameraAndTheirChecksFollow)
{
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    camera* viewCamera = window->getViewPtr()->getViewScene()->getCamera();
    ASSERT_NE(viewCamera, nullptr);
    const std::unique_ptr<wxMenuBar> bar = techniqueMenuBar();
    // Sends the command the way a menu choice arrives, through the window's message handler, so
    // the dispatch is tested together with the command.
    const auto command = [window](int32_t id) {
        return window->windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
    };
    // "Standard" in a standard view changes nothing; the marks are refreshed.
    const int32_t rebuilds = window->getRebuildCount();
    EXPECT_EQ(command(RenderingTechniqueCommand::kStandardCommand), 1);
    EXPECT_EQ(window->getTechnique(), 0);
    EXPECT_EQ(window->getRebuildCount(), rebuilds);
    window->updateMenus(bar.get());
    // The bar shows the technique through its check marks, and they change only when updateMenus
    // is called. The ids belong to the items techniqueMenuBar made for the standard technique and
    // the glass house.
    EXPECT_TRUE(bar->IsChecked(725));
    EXPECT_FALSE(bar->IsChecked(818));

    EXPECT_EQ(command(RenderingTechniqueCommand::kGlassHouseCommand), 1);
    EXPECT_EQ(window->getTechnique(), 1);
    // The technique is kept in the window and in the camera. Both are compared, because the
    // camera's value is the one that remains with the view.
    EXPECT_EQ(viewCamera->getRenderTechnique(), 1);
    EXPECT_GT(window->getRebuildCount(), rebuilds) << "the glass house prepares the scene again";
    window->updateMenus(bar.get());
    EXPECT_FALSE(bar->IsChecked(725));
    EXPECT_TRUE(bar->IsChecked(818));
    EXPECT_TRUE(bar->IsEnabled(816));

    EXPECT_EQ(command(RenderingTechniqueCommand::kStandardCommand), 1);
    EXPECT_EQ(window->getTechnique(), 0);
    EXPECT_EQ(viewCamera->getRenderTechnique(), 0);
    window->updateMenus(bar.get());
    EXPECT_TRUE(bar->IsChecked(725));
    EXPECT_FALSE(bar->IsChecked(818));
    // Any other command id means the standard technique.
    EXPECT_EQ(RenderingTechniqueCommand::techniqueOf(816), 0);
    EXPECT_EQ(RenderingTechniqueCommand::techniqueOf(818), 1);

    // Without the frame window the command fails before the marks.
    frameWindow* frame = gFrameWindow;
    // The pointer is emptied for a single call and put back right after the try block. Nothing
    // between the two lines may leave the test, or everything after it would run without a frame
    // window.
    gFrameWindow = nullptr;
    try {
        RenderingTechniqueCommand::act(window, 818);
        ADD_FAILURE() << "no exception";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), kVixNullPointer);
    }
    gFrameWindow = frame;
    // The switch of the technique had taken place when the exception came, so it stays at 1. A
    // caller that catches the exception cannot take the command for undone.
    EXPECT_EQ(window->getTechnique(), 1) << "the window was switched first";
}

TEST_F(Render3DWindows, InAVectorViewTheTechniqueCommandsNeedOpenGLVectorViews)
{
    // The preference has to be on while the view opens, as the vector mode would otherwise get a
    // window that is not a rendered one and the cast below would give null.
    getPrefMgr().setFlag(kPrefOpenGLVectorView, true);
    TovelView* opened = openCamera(6);
    ASSERT_NE(opened, nullptr);
    auto* window = dynamic_cast<Render3DWindow*>(opened->getMdiWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->drawsVectorView());
    const std::unique_ptr<wxMenuBar> bar = techniqueMenuBar();
    // The preference is read anew each time the states are updated, so the same open window goes
    // from disabled to enabled between the two passes.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        getPrefMgr().setFlag(kPrefOpenGLVectorView, on);
        RenderingTechniqueCommand::updateCommandStates(*window, *bar);
        for (const int32_t id : {725, 818, 816}) {
            EXPECT_EQ(bar->IsEnabled(id), on) << id;
        }
    }
    // In a standard view they are enabled either way.
    getPrefMgr().setFlag(kPrefOpenGLVectorView, false);
    // Only the technique changes here and the preference stays off, so the items are enabled
    // because of the technique.
    window->setRenderingTechnique(0);
    RenderingTechniqueCommand::updateCommandStates(*window, *bar);
    EXPECT_TRUE(bar->IsEnabled(725));
    EXPECT_TRUE(bar->IsChecked(725));
}

TEST_F(Render3DWindows, ToggleTexturesFlipsThePreviewSettingAndItsCheckAndDropsTheTextures)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    const std::unique_ptr<wxMenuBar> bar = techniqueMenuBar();
    // The record is put in by hand and names a file that is never loaded. It gives the command
    // something to drop; an empty manager would be empty before and after.
    TextureRecord record;
    record.path = "/pictures/any.png";
    window->getTextureManager().addById(2, record);
    const bool before = readRenderPreferenceRecord(false).textures;
    EXPECT_EQ(window->windowProc(wm::kCommand, 23459, 0), 1);
    // The command changes the stored preview record and the options of this window. Both are read,
    // as a window that did not load the record again would go on drawing with the old setting.
    EXPECT_EQ(readRenderPreferenceRecord(false).textures, !before);
    EXPECT_EQ(window->getOptions().textures, !before);
    EXPECT_TRUE(window->getTextureManager().getMaterialRecords().empty());
    window->updateMenus(bar.get());
    EXPECT_EQ(bar->IsChecked(23459), !before);
    // The second command puts the stored setting back, so the test ends with the value it started
    // from.
    window->windowProc(wm::kCommand, 23459, 0);
    EXPECT_EQ(readRenderPreferenceRecord(false).textures, before);
    window->updateMenus(bar.get());
    EXPECT_EQ(bar->IsChecked(23459), before);
}

TEST_F(Render3DWindows, ABackdropPictureFillsTheViewportBehindTheModel)
{
    const std::string path = writeSkyPicture("render-backdrop", 64, 48, 30, 160, 60);
    ASSERT_FALSE(path.empty());
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    mDocument->getGenInfo()->getBackdrop().setImagePath(path);
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->showsBackdrop());
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    // The square lies at depth -0.5 and a block slightly larger than it is left out of the samples
    // below: 40 and 30 around the middle against half sizes of 30 and 20.
    ASSERT_NE(showFace(*view->getViewScene(), squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 30.0, 20.0, -0.5)),
              nullptr);
    const wxImage drawn = drawnPicture(*window);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(drawn.IsOk());
    int backdrop = 0;
    int samples = 0;
    for (int y = 2; y < drawn.GetHeight(); y += 9) {
        for (int x = 2; x < drawn.GetWidth(); x += 9) {
            if (std::abs(x - size.x / 2) < 40 && std::abs(y - size.y / 2) < 30) {
                continue;
            }
            ++samples;
            // An exact match is possible because the picture has one colour: scaling it to any
            // size mixes equal pixels.
            backdrop += drawn.GetRed(x, y) == 30 && drawn.GetGreen(x, y) == 160 && drawn.GetBlue(x, y) == 60 ? 1 : 0;
        }
    }
    EXPECT_GT(samples, 100);
    EXPECT_EQ(backdrop, samples) << "the picture covers the whole viewport";
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    EXPECT_FALSE(drawn.GetRed(cx, cy) == 30 && drawn.GetGreen(cx, cy) == 160) << "the model is drawn over it";
    const std::shared_ptr<ImageBuffer> picture = window->getBackdropOverlay().getImage();
    ASSERT_NE(picture, nullptr);
    // The width is rounded up to a multiple of eight: 800 stays 800, while 801 gives (801 + 7) / 8
    // = 101 and so 808. The height follows the same rule.
    EXPECT_EQ(picture->width, (size.x + 7) / 8 * 8);
    EXPECT_EQ(picture->height, (size.y + 7) / 8 * 8);
    // Without a picture file the frame is cleared to the background.
    mDocument->getGenInfo()->getBackdrop().setImagePath((folder / "none.png").string());
    // The path now names a file that does not exist. The frame falls back to the background colour
    // instead of keeping the picture it had.
    const wxImage cleared = drawnPicture(*window);
    const rgbColor background = window->getBackground();
    EXPECT_EQ(cleared.GetGreen(2, 2), background.green);
    EXPECT_EQ(cleared.GetRed(2, 2), background.red);
}

namespace {

// A sheet of CAD objects attached to the window's scene, with one square
// face of the model at (kSquareX, kSquareY); the scene gets its own view kind
// back, without the sheet and the face, when the sheet goes.
class AttachedSheet {
public:
    // A fixed place in device pixels, so that the tests can ask for pixels around it by constants.
    // The window has to be large enough to hold the square, which reaches from 240 to 360 both
    // ways.
    static constexpr int kSquareX = 300;
    static constexpr int kSquareY = 300;
    AttachedSheet(Render3DWindow& window, Document* document)
        : mScene(*window.getViewPtr()->getViewScene()), mKind(mScene.getViewType()), mSheet(document)
    {
        // The sheet is attached first and the face shown after. The view kind was saved when the
        // members were set up, before a test changes it.
        mScene.setAttachedPlan(&mSheet);
        mFace = showFace(mScene, squareAt(window.getViewPtr()->getDevTrans3(), kSquareX, kSquareY, 60.0, 60.0));
    }
    ~AttachedSheet()
    {
        // The order runs back: the face goes, then the scene lets go of the sheet, which is a
        // member and is destroyed right after this body. The scene must still exist here, so the
        // window may not be closed while this object lives.
        hideFaces(mScene);
        mScene.setAttachedPlan(nullptr);
        mScene.setViewType(mKind);
    }
    // Not to be copied: a second object would restore the scene a second time and hold a sheet the
    // scene does not know.
    AttachedSheet(const AttachedSheet&) = delete;
    AttachedSheet& operator=(const AttachedSheet&) = delete;
    cadPlan& sheet() { return mSheet; }
    const Face* face() const { return mFace; }

private:
    viewScene& mScene;
    int16_t mKind;
    cadPlan mSheet;
    const Face* mFace = nullptr;
};

// The pixels of the picture darker than the sky and the model's greys: the
// CAD lines drawn over the frame.
int darkPixels(const wxImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            dark += image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60 ? 1 : 0;
        }
    }
    return dark;
}

} // namespace

TEST_F(Render3DWindows, TheCADLinesOfAnElevationViewAreDrawnOverTheModelAndOnlyThere)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    ASSERT_FALSE(scene.isElevationView());
    // Two lines crossing where the view looks, far beyond the window, and a
    // face of the model where the first line crosses the window.
    AttachedSheet attached(*window, mDocument.get());
    ASSERT_NE(attached.face(), nullptr);
    cadPlan& sheet = attached.sheet();
    // The two lines cross at the plan origin and reach 5,000 units each way, far past the window,
    // so the overlay must cut them off and their ends cannot be seen.
    sheet.addAnnotation(new Line(pvector(Location2(-5000.0, -5000.0), Location2(5000.0, 5000.0))));
    sheet.addAnnotation(new Line(pvector(Location2(-5000.0, 5000.0), Location2(5000.0, -5000.0))));
    constexpr int kSquareX = AttachedSheet::kSquareX;
    constexpr int kSquareY = AttachedSheet::kSquareY;
    // The dark pixels over the face.
    const auto darkOverFace = [](const wxImage& image) {
        int dark = 0;
        for (int y = kSquareY - 25; y <= kSquareY + 25; ++y) {
            for (int x = kSquareX - 25; x <= kSquareX + 25; ++x) {
                dark += image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60 ? 1 : 0;
            }
        }
        return dark;
    };
    // Not an elevation: no overlay.
    window->invalidateCADOverlays();
    const wxImage plain = drawnPicture(*window);
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(window->getCADOverlay(false).getImage(), nullptr);
    EXPECT_TRUE(isFaceDrawn(plain, kSquareX, kSquareY));
    EXPECT_EQ(darkOverFace(plain), 0);
    // An elevation view: the lines over the frame, in front of the model;
    // nothing behind it (lines are drawn in front).
    scene.setViewType(5);
    // The overlays are kept between frames, so after a change of the view kind or the sheet they
    // have to be made anew; this call asks for it. The picture that is judged is the second one
    // after it.
    window->invalidateCADOverlays();
    drawnPicture(*window);
    const wxImage drawn = drawnPicture(*window);
    ASSERT_TRUE(drawn.IsOk());
    ASSERT_NE(window->getCADOverlay(false).getImage(), nullptr);
    EXPECT_EQ(window->getCADOverlay(true).getImage(), nullptr);
    // The comparison is with the plain picture, not with zero, because the model may have dark
    // pixels of its own.
    EXPECT_GT(darkPixels(drawn), darkPixels(plain) + 100) << "no CAD lines in the picture";
    EXPECT_GT(darkOverFace(drawn), 30) << "the line is not drawn over the face";
    EXPECT_TRUE(isFaceDrawn(drawn, kSquareX + 20, kSquareY - 20)) << "the overlay hides the model beside its line";
    // The lines taken out and the overlays invalidated: the picture is
    // plain again.
    std::vector<lobject*> taken;
    // The lines are swapped out of the sheet and kept in this vector, not deleted. They go back in
    // after the picture is taken, so the sheet holds its annotations again when it ends.
    taken.swap(sheet.getAnnotationList());
    window->invalidateCADOverlays();
    drawnPicture(*window);
    const wxImage cleared = drawnPicture(*window);
    sheet.getAnnotationList().swap(taken);
    EXPECT_EQ(window->getCADOverlay(false).getImage(), nullptr);
    EXPECT_EQ(darkPixels(cleared), darkPixels(plain));
}

namespace {

// A picture box whose picture is one colour over a square far larger than
// the window.
class FilledPictureBox : public bmpBox {
public:
    static constexpr uint8_t kRed = 20;
    static constexpr uint8_t kGreen = 170;
    static constexpr uint8_t kBlue = 210;
    // The box draws itself into whatever context the overlay hands it. The filled square reaches
    // 5,000 units from the origin each way, so it covers the window wherever the elevation looks.
    void draw(drawingContext& context) override
    {
        const rgbColor colour(kRed, kGreen, kBlue);
        context.fillPolygonSolid({Location2(-5000.0, -5000.0), Location2(5000.0, -5000.0), Location2(5000.0, 5000.0),
                                  Location2(-5000.0, 5000.0)},
                                 colour, colour);
    }
};

bool isPictureBoxColour(const wxImage& image, int x, int y)
{
    // Each channel may be off by two steps, which allows for the way from the drawn overlay
    // through OpenGL to the picture read back.
    return std::abs(image.GetRed(x, y) - FilledPictureBox::kRed) <= 2 &&
           std::abs(image.GetGreen(x, y) - FilledPictureBox::kGreen) <= 2 &&
           std::abs(image.GetBlue(x, y) - FilledPictureBox::kBlue) <= 2;
}

} // namespace

// The picture boxes of an elevation view's CAD objects lie behind the model:
// the frame shows them wherever no face covers them.
TEST_F(Render3DWindows, ThePictureBoxesOfAnElevationViewAreDrawnBehindTheModel)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    AttachedSheet attached(*window, mDocument.get());
    ASSERT_NE(attached.face(), nullptr);
    attached.sheet().addAnnotation(new FilledPictureBox());
    constexpr int kSquareX = AttachedSheet::kSquareX;
    constexpr int kSquareY = AttachedSheet::kSquareY;
    // The samples of the picture away from the face (60 either side of its
    // centre) that show the box.
    const auto boxSamples = [](const wxImage& image) {
        int shown = 0;
        // A grid of samples 12 pixels apart, without those within 70 of the square's centre both
        // ways. The square reaches 60, so a border of 10 pixels keeps its edges out of the count.
        for (int y = 4; y < image.GetHeight(); y += 12) {
            for (int x = 4; x < image.GetWidth(); x += 12) {
                if (std::abs(x - kSquareX) > 70 || std::abs(y - kSquareY) > 70) {
                    shown += isPictureBoxColour(image, x, y) ? 1 : 0;
                }
            }
        }
        return shown;
    };
    // Not an elevation: no overlay, no box.
    window->invalidateCADOverlays();
    const wxImage plain = drawnPicture(*window);
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(window->getCADOverlay(true).getImage(), nullptr);
    EXPECT_EQ(boxSamples(plain), 0);

    scene.setViewType(5);
    window->invalidateCADOverlays();
    drawnPicture(*window);
    const wxImage drawn = drawnPicture(*window);
    ASSERT_TRUE(drawn.IsOk());
    EXPECT_NE(window->getCADOverlay(true).getImage(), nullptr) << "the box makes the overlay behind the model";
    EXPECT_EQ(window->getCADOverlay(false).getImage(), nullptr) << "and nothing in front of it";
    // Counts the grid points by the same rule as boxSamples, so the two numbers are equal exactly
    // when every one of them shows the box. If one rule is changed, the other has to follow.
    int samples = 0;
    for (int y = 4; y < drawn.GetHeight(); y += 12) {
        for (int x = 4; x < drawn.GetWidth(); x += 12) {
            samples += std::abs(x - kSquareX) > 70 || std::abs(y - kSquareY) > 70 ? 1 : 0;
        }
    }
    EXPECT_GT(samples, 100);
    EXPECT_EQ(boxSamples(drawn), samples) << "the box fills the frame around the face";
    // The centre and two points 45 away lie inside the square, whose sides are 60 from the centre.
    // There the face must win over the box behind it.
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-45, 45}, std::pair{45, -45}}) {
        EXPECT_TRUE(isFaceDrawn(drawn, kSquareX + dx, kSquareY + dy));
        EXPECT_FALSE(isPictureBoxColour(drawn, kSquareX + dx, kSquareY + dy)) << "the face is drawn over the box";
    }
}

// Picture faces are drawn when their billboard names a picture that is
// there: one whose file is gone, one of no billboard and one of a billboard
// without a picture are left out, and only the first gets a texture.
TEST_F(Render3DWindows, PictureFacesOfBillboardsWithTheirPictureAreDrawnAndGetTheirTexture)
{
    const std::string path = writeSkyPicture("render-billboard", 32, 32, 200, 40, 40);
    ASSERT_FALSE(path.empty());
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    window->getOptions().showImages = true;
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    BillBoard shown(mDocument.get());
    shown.setImagePath(path);
    BillBoard gone(mDocument.get());
    gone.setImagePath((std::filesystem::path(path).parent_path() / "gone.png").string());
    BillBoard unnamed(mDocument.get());
    const wxSize size = window->getCanvas()->GetClientSize();
    // Declared after the three billboards and therefore destroyed before them. The faces leave the
    // scene while their owners still exist, also when an ASSERT ends the test in the middle.
    struct Hide {
        viewScene& scene;
        ~Hide() { hideFaces(scene); }
    } hide{scene};
    std::vector<Face*> faces;
    // Four faces at the same place, which differ only in their owner: one with a picture, one
    // whose file is missing, one that names no picture, and one without an owner. The names and
    // the files are asked separately below.
    for (BillBoard* owner : {&shown, &gone, &unnamed, static_cast<BillBoard*>(nullptr)}) {
        auto face = squareAt(view->getDevTrans3(), size.x / 2.0, size.y / 2.0, 20.0, 20.0);
        face->mKind = 113;
        face->setOwner(owner);
        faces.push_back(showFace(scene, std::move(face)));
        ASSERT_NE(faces.back(), nullptr);
    }
    EXPECT_EQ(window->faceImageName(*faces[0]), shown.getImagePath());
    EXPECT_TRUE(window->isFaceShown(*faces[0]));
    EXPECT_TRUE(window->isFaceShown(*faces[1])) << "named, though its file is gone";
    EXPECT_FALSE(window->isFaceShown(*faces[2])) << "a billboard without a picture";
    EXPECT_FALSE(window->isFaceShown(*faces[3])) << "a picture face of no billboard";
    drawnPicture(*window);
    const wxImage drawn = drawnPicture(*window);
    const auto& records = window->getTextureManager().getBillboardRecords();
    // The manager has one record although two billboards name a picture: the missing file does not
    // leave an entry behind.
    ASSERT_EQ(records.size(), 1u) << "only the picture that is there is loaded";
    EXPECT_EQ(records.begin()->second.path, shown.getImagePath());
    EXPECT_EQ(records.begin()->second.state, TextureRecord::kLoaded);
    // Its picture shows where the face stands.
    ASSERT_TRUE(drawn.IsOk());
    EXPECT_GT(drawn.GetRed(size.x / 2, size.y / 2), 150);
    EXPECT_LT(drawn.GetGreen(size.x / 2, size.y / 2), 90);
    // The owners are locals of this test. Taking them out here means that no face refers to a
    // billboard when the billboards end; the faces themselves go with the guard above.
    for (Face* face : faces) {
        face->setOwner(nullptr);
    }
}

TEST_F(Render3DWindows, TheWindowsToggleCommandsFlipTheirRenderOptions)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    struct Toggle {
        int32_t id;
        // A pointer to the member, so one loop body can read any of the switches. It is combined
        // with the window's options at each reading, which gives the value at that moment.
        bool RenderOptions::*flag;
    };
    for (const Toggle& toggle : {Toggle{306, &RenderOptions::useTriangles}, Toggle{308, &RenderOptions::sunlight},
                                 Toggle{309, &RenderOptions::fog}, Toggle{310, &RenderOptions::shadows},
                                 Toggle{325, &RenderOptions::smoothFaces}}) {
        SCOPED_TRACE(toggle.id);
        const bool before = window->getOptions().*toggle.flag;
        EXPECT_EQ(window->windowProc(wm::kCommand, static_cast<uint32_t>(toggle.id), 0), 1);
        EXPECT_EQ(window->getOptions().*toggle.flag, !before);
        // The second command puts the switch back and is checked as well, so the cases do not
        // influence each other.
        window->windowProc(wm::kCommand, static_cast<uint32_t>(toggle.id), 0);
        EXPECT_EQ(window->getOptions().*toggle.flag, before);
    }
    // Repaint: the frame is drawn again.
    const int32_t frames = window->getFrameCount();
    EXPECT_EQ(window->windowProc(wm::kCommand, 400, 0), 1);
    EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
}

TEST_F(Render3DWindows, WithTexturesOffATexturedFloorGetsNoRecordAndDrawsInItsColour)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const std::string picture = writeCheckerPicture(testing_support::makeTempFolder("render-textures-off"));
    ASSERT_FALSE(picture.empty());
    auto material = std::make_shared<matDesc>();
    material->setColour(rgbColor(0, 200, 0));
    material->setTexture(picture, true);
    material->setTextureSize(24.0, 24.0);
    const int16_t number = mDocument->getGenInfo()->addMatDesc(material);
    ASSERT_NE(showFace(*view->getViewScene(), floorRectangle(0, 0, 96, 48, 0, number)), nullptr);
    // The command fits the view to the floor rectangle, so the plan point looked at below lies
    // within the picture.
    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    const bool before = readRenderPreferenceRecord(false).textures;
    // The command flips the setting, so it is sent only when textures are on. The end of the test
    // flips it back under the opposite condition, and the stored preference ends as it began.
    if (before) {
        window->windowProc(wm::kCommand, 23459, 0);
    }
    ASSERT_FALSE(window->getOptions().textures);
    // The capture right after a rebuild was asked for reads back black (the
    // same after markForRebuild alone): the second is the frame.
    drawnPicture(*window);
    const wxImage plain = drawnPicture(*window);
    EXPECT_TRUE(window->getTextureManager().getMaterialRecords().empty()) << "no material record with textures off";
    // The point (6, 6) lies a quarter into the first repetition both ways, in the middle of one
    // checker square. With textures on, the pixel is then pure red or blue and has almost no
    // green, while the bare material has a green of 200.
    const Location3 middle = view->getDevTrans3().planToDevice3(Location3(6, 6, 0));
    const int x = static_cast<int>(std::lround(middle.x));
    const int y = static_cast<int>(std::lround(middle.y));
    EXPECT_GT(plain.GetGreen(x, y), plain.GetRed(x, y) + 40)
        << "the material's own green: " << int(plain.GetRed(x, y)) << " " << int(plain.GetGreen(x, y)) << " "
        << int(plain.GetBlue(x, y));
    // Textures on again: the record is made and loaded, the checker shows.
    window->windowProc(wm::kCommand, 23459, 0);
    drawnPicture(*window);
    const wxImage textured = drawnPicture(*window);
    hideFaces(*view->getViewScene());
    EXPECT_EQ(window->getTextureManager().findById(number).state, TextureRecord::kLoaded);
    EXPECT_LT(textured.GetGreen(x, y), 100) << "the checker's red or blue, not the green";
    if (!before) {
        window->windowProc(wm::kCommand, 23459, 0);
    }
}

TEST_F(Render3DWindows, PicturesTurnGreyInAColourlessViewOnlyWhileImagesInColourIsOff)
{
    const std::string path = writeSkyPicture("render-grey-backdrop", 64, 48, 30, 160, 60);
    ASSERT_FALSE(path.empty());
    mDocument->getGenInfo()->getBackdrop().setImagePath(path);
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    struct Case {
        bool imagesInColour;
        bool colourOff;
        bool grey;
    };
    // All four combinations of the two switches are tried. Grey comes out for one of them alone:
    // colour off in the view while pictures are not exempt.
    for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false},
                         Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "images in colour " << c.imagesInColour << ", colour off " << c.colourOff);
        // The guard ends with each pass of the loop, so the preference returns to its former value
        // before the next case sets it.
        testing_support::FlagPreferenceGuard inColour(kPrefAlwaysDisplayImagesInColor, c.imagesInColour);
        view->setColorOff(c.colourOff);
        EXPECT_EQ(window->imagesInGrey(), c.grey);
        const wxImage drawn = drawnPicture(*window);
        ASSERT_TRUE(drawn.IsOk());
        // A pixel near the corner, where the backdrop shows and no face was put. Its colour in the
        // file is (30, 160, 60), so equal channels can only come from the change to grey.
        const int r = drawn.GetRed(3, 3);
        const int g = drawn.GetGreen(3, 3);
        const int b = drawn.GetBlue(3, 3);
        if (c.grey) {
            EXPECT_TRUE(r == g && g == b) << r << " " << g << " " << b;
        } else {
            EXPECT_EQ(r, 30);
            EXPECT_EQ(g, 160);
        }
    }
    view->setColorOff(false);
}

// The owner of a picture's faces: it answers the picture object.
struct PictureFaceOwner : FaceObject {
    // The object the faces stand for; the struct does not own it. Null means that the faces have
    // an owner but no picture object.
    lobject* picture = nullptr;
    lobject* getObject() override { return picture; }
    void setFacesValid(bool) override {}
};

TEST_F(Render3DWindows, APictureFaceDrawsItsImageWhileImagesShowAndATurningOneIsTurnedAlongTheView)
{
    const std::string path = writeSkyPicture("render-picture-face", 16, 16, 220, 30, 30);
    ASSERT_FALSE(path.empty());
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    BillBoard picture(mDocument.get());
    picture.setImagePath(path);
    PictureFaceOwner owner;
    owner.picture = &picture;
    const devTrans3& transform = view->getDevTrans3();
    const wxSize size = window->getCanvas()->GetClientSize();
    std::unique_ptr<Face> square = squareAt(transform, size.x / 2.0, size.y / 2.0, 30.0, 30.0);
    // The kind and flag 13 are set before the face goes to the scene, and the owner after it. The
    // frames drawn below see all three, as the rebuild asked for by showFace has not been handled
    // yet.
    square->mKind = 113;
    square->setFlag(13, 1);
    Face* shown = showFace(scene, std::move(square));
    ASSERT_NE(shown, nullptr);
    shown->setOwner(&owner);
    const auto reddish = [&](const wxImage& image) {
        const int x = size.x / 2;
        const int y = size.y / 2;
        return image.GetRed(x, y) > image.GetGreen(x, y) + 80 && image.GetRed(x, y) > image.GetBlue(x, y) + 80;
    };
    RenderOptions& options = window->getOptions();
    // Kept, as the option is changed several times, and put back at the end of the test.
    const bool showImages = options.showImages;
    options.showImages = true;
    const wxImage drawn = drawnPicture(*window);
    ASSERT_TRUE(drawn.IsOk());
    EXPECT_EQ(window->getFaceLists().imageFaces.size(), 1u);
    EXPECT_TRUE(reddish(drawn)) << "the picture is drawn over the middle";
    options.showImages = false;
    const wxImage hidden = drawnPicture(*window);
    EXPECT_FALSE(reddish(hidden)) << "images off: the picture is left out";
    // A picture whose file has gone is left out.
    options.showImages = true;
    picture.setImagePath(path + ".gone");
    scene.markRenderWindowsForRebuild();
    // The path names a file that is not there, so the face is left out of the list of image faces
    // altogether. The path is put back afterwards, as the later cases need the picture.
    EXPECT_FALSE(reddish(drawnPicture(*window)));
    EXPECT_TRUE(window->getFaceLists().imageFaces.empty());
    picture.setImagePath(path);
    hideFaces(scene);

    // Seen edge on, a picture that turns to the eye is drawn as a copy
    // turned along the camera's plan direction; one that does not stays a
    // line.
    const camera* eye = scene.getCamera();
    ASSERT_NE(eye, nullptr);
    const Vector2& along = eye->getDirection();
    const Location3 centre = transform.deviceToPlan3(Location3(size.x / 2.0, size.y / 2.0, -1.0));
    // The half side in plan units that corresponds to 40 pixels at this depth, so the picture is
    // large enough for the probe beside its centre.
    const double half = transform.deviceToPlan3(Location3(size.x / 2.0 + 40.0, size.y / 2.0, -1.0)).distanceTo(centre);
    auto edgeOn = std::make_unique<Face>(0);
    // One side of the square runs along the camera's direction and the other straight up. The eye
    // looks along the surface, so without turning it the face covers no more than a line.
    for (const auto& [a, b] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
        edgeOn->getVertices().push_back(
            Location3(centre.x + along.dx * a * half, centre.y + along.dy * a * half, centre.z + b * half));
    }
    edgeOn->setFlag(13, 1);
    const auto besideCentre = [&](const wxImage& image) {
        // The probe lies 12 pixels beside the centre. The line of an unturned face does not reach
        // it, and a face turned to the eye, 40 to each side, covers it.
        const int x = size.x / 2 + 12;
        const int y = size.y / 2;
        return image.GetRed(x, y) > image.GetGreen(x, y) + 80 && image.GetRed(x, y) > image.GetBlue(x, y) + 80;
    };
    for (const int16_t kind : {int16_t{113}, int16_t{90}}) {
        SCOPED_TRACE(kind);
        // Each case starts from a new copy of the square, because the previous one was destroyed
        // by hideFaces. The two differ only in their kind.
        auto face = std::make_unique<Face>(*edgeOn);
        face->mKind = kind;
        shown = showFace(scene, std::move(face));
        ASSERT_NE(shown, nullptr);
        shown->setOwner(&owner);
        scene.markRenderWindowsForRebuild();
        EXPECT_EQ(besideCentre(drawnPicture(*window)), kind == 90);
        EXPECT_EQ(window->getFaceLists().turningImageFaces.size(), kind == 90 ? 1u : 0u);
        hideFaces(scene);
    }
    shown = showFace(scene, squareAt(transform, size.x / 2.0, size.y / 2.0, 30.0, 30.0));
    ASSERT_NE(shown, nullptr);
    shown->mKind = 113;
    shown->setFlag(13, 1);
    scene.markRenderWindowsForRebuild();
    EXPECT_FALSE(reddish(drawnPicture(*window))) << "no owner, no picture";
    options.showImages = showImages;
    hideFaces(scene);
}

TEST_F(Render3DWindows, ABoxOverAFloorThrowsAStencilShadowWhenShadowsAreOn)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    // The floor measures 800 x 800 at height 0. The box is centred at a height of 60 with a half
    // side of 30, so it floats between 30 and 90 and its shadow is not hidden under its own base.
    ASSERT_NE(showFace(scene, floorRectangle(-400, -400, 400, 400, 0, 0)), nullptr);
    for (std::unique_ptr<Face>& face : boxFaces(Location3(0, 0, 60), 30)) {
        ASSERT_NE(showFace(scene, std::move(face)), nullptr);
    }
    window->fillWindow();
    ASSERT_FALSE(window->getOptions().shadows);
    drawnPicture(*window);
    const wxImage plain = drawnPicture(*window);
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(window->windowProc(wm::kCommand, 310, 0), 1);
    ASSERT_TRUE(window->getOptions().shadows);
    // As after a rebuild, the first capture is not the frame (see above).
    drawnPicture(*window);
    const wxImage shadowed = drawnPicture(*window);
    ASSERT_TRUE(shadowed.IsOk());
    ASSERT_NE(window->getShadowManager(), nullptr);
    EXPECT_TRUE(window->areShadowCastersReady());
    // One floor face and six box faces make seven. The count depends on the scene having no other
    // faces, so anything shown in addition changes it.
    EXPECT_EQ(window->getShadowManager()->getOccluderCount(), 7) << "the floor and the box's six faces";
    EXPECT_EQ(window->getShadowManager()->countShadowLights(), 1) << "the sun";
    int darker = 0;
    int lighter = 0;
    for (int y = 0; y < plain.GetHeight(); ++y) {
        for (int x = 0; x < plain.GetWidth(); ++x) {
            const int before = plain.GetRed(x, y) + plain.GetGreen(x, y) + plain.GetBlue(x, y);
            const int after = shadowed.GetRed(x, y) + shadowed.GetGreen(x, y) + shadowed.GetBlue(x, y);
            // The sum of the three channels has to fall by more than 30 for a pixel to count,
            // which keeps small differences of rounding out. No pixel may gain as much, since
            // shadows take light away and never add it.
            darker += after + 30 < before ? 1 : 0;
            lighter += after > before + 30 ? 1 : 0;
        }
    }
    EXPECT_GT(darker, 200) << "the box's shadow darkens part of the floor";
    EXPECT_EQ(lighter, 0);
    // An upper limit as well: if the light were simply lost for the whole floor, far more than a
    // quarter of the picture would be darker.
    EXPECT_LT(darker, plain.GetWidth() * plain.GetHeight() / 4) << "only the shadow, not the whole floor";

    // A shadowed frame in a viewport 9 pixels high draws nothing: what was
    // cleared stays; 10 pixels high it draws.
    struct Strip {
        // The members start with values that no finished strip has, so a recorder that never ran
        // is noticed.
        bool drawn = false;
        int untouched = -1;
    };
    std::vector<Strip> strips;
    window->setFrameRecorder([&strips, &window](Render3DWindow&) {
        // The window can paint again while the test waits; the strips are measured in the first
        // frame alone, and two entries are expected.
        if (!strips.empty()) {
            return;
        }
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The viewport's height is set to 9 and then to 10, the two sides of the limit. Before
        // each try the buffers are cleared to magenta, (255, 0, 255), a colour the scene does not
        // have, so what stays magenta was not drawn on.
        for (const int height : {9, 10}) {
            glViewport(viewport[0], viewport[1], viewport[2], height);
            glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            Strip strip;
            strip.drawn = window->getShadowManager()->drawFrame(0);
            std::vector<uint8_t> pixels(static_cast<size_t>(viewport[2]) * static_cast<size_t>(height) * 4);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(viewport[0], viewport[1], viewport[2], height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            strip.untouched = 0;
            for (size_t i = 0; i < pixels.size(); i += 4) {
                strip.untouched += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255 ? 1 : 0;
            }
            strips.push_back(strip);
        }
        // The full viewport is put back, because the rest of the frame is drawn after the recorder
        // returns.
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    });
    const int32_t frames = window->getFrameCount();
    window->refreshWindow();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    window->setFrameRecorder({});
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_FALSE(strips[0].drawn);
    // Nine rows of the whole width are still magenta, so the refused frame did not touch a single
    // pixel.
    EXPECT_EQ(strips[0].untouched, plain.GetWidth() * 9) << "the 9-pixel frame drew";
    EXPECT_TRUE(strips[1].drawn);
    EXPECT_LT(strips[1].untouched, plain.GetWidth() * 10) << "the 10-pixel frame drew nothing";

    // Faces of kind 25 cast no shadow unless every face does.
    Face marker(*window->getFaceLists().opaqueFaces.front());
    marker.mKind = 25;
    // The second argument says whether the face is treated as translucent. This kind casts nothing
    // by itself, and with the switch for all faces on it casts either way.
    EXPECT_FALSE(window->castsShadow(marker, false));
    EXPECT_EQ(window->windowProc(wm::kCommand, 314, 0), 1);
    EXPECT_TRUE(window->getOptions().allFacesCastShadows);
    EXPECT_TRUE(window->castsShadow(marker, false));
    EXPECT_TRUE(window->castsShadow(marker, true));
    window->windowProc(wm::kCommand, 314, 0);
    window->windowProc(wm::kCommand, 310, 0);
    hideFaces(scene);
}

TEST_F(Render3DWindows, TheContextMenuOffersTheShadowItemsOnlyWithShiftHeldAndShadowsOn)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    // Gives the item's text without its shortcut marks, and a fixed word when the item is missing,
    // so a failed comparison shows which of the two happened.
    const auto labelOf = [](wxMenu& menu, int id) {
        wxMenuItem* item = menu.FindItem(id);
        return item != nullptr ? item->GetItemLabelText().ToStdString() : std::string("(none)");
    };
    window->getOptions().shadows = false;
    // The menu is built anew at each call from the options of that moment, and the caller owns it.
    // The changes of the shadow option below therefore show up only in menus built after them.
    std::unique_ptr<wxMenu> plain = window->buildContextMenu(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->FindItem(310), nullptr);
    EXPECT_EQ(plain->FindItem(314), nullptr);
    std::unique_ptr<wxMenu> shifted = window->buildContextMenu(true);
    EXPECT_NE(shifted->FindItem(310), nullptr) << "Toggle Shadows with Shift";
    EXPECT_EQ(shifted->FindItem(314), nullptr) << "no debug items while shadows are off";
    window->getOptions().shadows = true;
    std::unique_ptr<wxMenu> debug = window->buildContextMenu(true);
    EXPECT_EQ(labelOf(*debug, 314), "All Shadows");
    EXPECT_EQ(labelOf(*debug, 315), "Show Lines");
    EXPECT_EQ(labelOf(*debug, 316), "Show Volumes");
    EXPECT_EQ(labelOf(*debug, 318), "Show Buffers");
    EXPECT_EQ(labelOf(*debug, 317), "Clip Volumes");
    EXPECT_EQ(window->buildContextMenu(false)->FindItem(314), nullptr) << "not without Shift";
    // Each debug item flips the option its text names.
    struct Flip {
        int32_t id;
        // Each row ties a command to the option it must flip and to the text the item shows once
        // the option is on.
        bool RenderOptions::*option;
        const char* after;
    };
    for (const Flip& f : {Flip{315, &RenderOptions::showShadowLines, "Hide Lines"},
                          Flip{316, &RenderOptions::showShadowVolumes, "Hide Volumes"},
                          Flip{318, &RenderOptions::showShadowBuffers, "Hide Buffers"},
                          Flip{317, &RenderOptions::clipShadowVolumes, "Don't Clip Volumes"},
                          Flip{314, &RenderOptions::allFacesCastShadows, "Some Shadows"}}) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(window->windowProc(wm::kCommand, static_cast<uint32_t>(f.id), 0), 1);
        EXPECT_TRUE(window->getOptions().*f.option);
        EXPECT_EQ(labelOf(*window->buildContextMenu(true), f.id), f.after);
        // Sent a second time to switch the option off again, since the items of the following rows
        // are read from a menu that depends on the same options.
        window->windowProc(wm::kCommand, static_cast<uint32_t>(f.id), 0);
        EXPECT_FALSE(window->getOptions().*f.option);
    }
    // The linked debug switch sets all faces casting and clipped volumes.
    window->windowProc(wm::kCommand, 324, 0);
    EXPECT_TRUE(window->getOptions().allFacesCastShadows);
    EXPECT_TRUE(window->getOptions().clipShadowVolumes);
    window->windowProc(wm::kCommand, 324, 0);
    EXPECT_FALSE(window->getOptions().clipShadowVolumes);
    window->getOptions().shadows = false;

    // A right click shows the menu: the sunlight switch outdoors.
    wxMenu* shown = nullptr;
    std::vector<int32_t> ids;
    // The hook receives the menu in place of the user. The ids are copied while the menu exists;
    // afterwards the stored address is only compared with null and not followed.
    ContextMenuHook previous = setContextMenuHook([&](wxMenu& menu, int32_t, int32_t) {
        shown = &menu;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            ids.push_back(item->GetId());
        }
    });
    window->showEditContextMenu(10, 10);
    // The former hook goes back before the checks, as this one refers to locals of the test.
    setContextMenuHook(std::move(previous));
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 308), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 320), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 313), ids.end());
}

TEST_F(Render3DWindows, TheVectorViewDisablesTheRenderedCommandsAndDropsTheCrossSection)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    auto bar = std::make_unique<wxMenuBar>();
    auto* menu = new wxMenu;
    // These items are plain ones; the texture item below can be checked, as its mark is read as
    // well as its state.
    for (const int id : {320, 313, 20065, 427, 109}) {
        menu->Append(id, wxString::Format("Item %d", id));
    }
    menu->AppendCheckItem(23459, "Toggle Textures");
    bar->Append(menu, "3D");
    window->updateMenus(bar.get());
    for (const int id : {320, 313, 23459, 20065}) {
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    }
    EXPECT_FALSE(bar->IsEnabled(427));
    EXPECT_TRUE(bar->IsEnabled(109)) << "a rendered view prints its picture";
    EXPECT_EQ(bar->IsChecked(23459), readRenderPreferenceRecord(false).textures);

    // A cross section is set first, so that its disappearance can be seen when the technique
    // changes. The vector view sets the axis to 6, which means none.
    window->setCrossSectionAxis(2);
    window->setRenderingTechnique(6);
    EXPECT_EQ(window->getCrossSectionAxis(), 6) << "no cross section in the vector view";
    window->updateMenus(bar.get());
    for (const int id : {320, 313, 23459, 20065}) {
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    }
    EXPECT_TRUE(bar->IsEnabled(427));
    EXPECT_TRUE(bar->IsEnabled(109));
    // The null answer tells the caller to use another menu, so it has to be checked for in every
    // use of this function in a vector view.
    EXPECT_EQ(window->buildContextMenu(true), nullptr) << "the plan window's menu instead";
    // Colour is switched off while the vector view is active. Going back to the standard technique
    // must clear that, or the rendered view would stay without colour and offer no way to see why.
    window->getViewPtr()->setColorOff(true);
    window->setRenderingTechnique(0);
    EXPECT_FALSE(window->getViewPtr()->isColorOff()) << "colour comes back with the rendered view";
    window->updateMenus(bar.get());
    EXPECT_TRUE(bar->IsEnabled(320));
}

TEST_F(Render3DWindows, ToggleTexturesInOneWindowReachesASecondWhenItLoadsThePreviewSettings)
{
    Render3DWindow* first = openOverviewWindow();
    ASSERT_NE(first, nullptr);
    // The camera view is opened while the overview stays open. Its pointer comes from the view
    // that openCamera answers, not from newWindow, which could give the first window again.
    Render3DWindow* second = openCameraWindow(0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    const bool before = readRenderPreferenceRecord(false).textures;
    ASSERT_EQ(second->getOptions().textures, before);
    EXPECT_EQ(first->windowProc(wm::kCommand, 23459, 0), 1);
    EXPECT_EQ(second->getOptions().textures, before) << "not before it loads the settings";
    // Entering and leaving the final view makes the second window load the preview record again.
    // Only then does the change made through the first window reach it.
    ASSERT_TRUE(second->dispatchCommand(320));
    second->leaveFinalView();
    EXPECT_EQ(second->getOptions().textures, !before);
    // Flips the stored setting back to what it was before the test.
    first->windowProc(wm::kCommand, 23459, 0);
}

TEST_F(Render3DWindows, DeleteSurfaceStartsItsModeAndChosenAgainKeepsIt)
{
    // The mode's tool shows its own cursor.
    const testing_support::KeyStateGuard keys;
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getEditInfo(), nullptr);
    // The mode must not be on already, or choosing it would be the second choice that is tested
    // further down.
    ASSERT_NE(window->getEditInfo()->getMode(), 481);
    EXPECT_EQ(window->windowProc(wm::kCommand, 481, 0), 1);
    EXPECT_EQ(window->getEditInfo()->getMode(), 481);
    // The false answer means that there was nothing to bring back. It has to leave the mode on,
    // which the next choice of the command relies on.
    EXPECT_FALSE(window->restoreDeletedSurfaces()) << "nothing was deleted in the view";
    EXPECT_EQ(window->windowProc(wm::kCommand, 481, 0), 1);
    EXPECT_EQ(window->getEditInfo()->getMode(), 481) << "chosen again while on: a restore, not a new start";
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ASphericalBackdropIsABandRoundTheEyeAndReplacesTheFlatTiles)
{
    const std::string path = writeSkyPicture("render-sky-dome", 64, 32, 40, 90, 200);
    ASSERT_FALSE(path.empty());
    // A reference to the plan's own backdrop, so later changes through it take effect in the open
    // window at its next frame.
    Backdrop& backdrop = mDocument->getGenInfo()->getBackdrop();
    backdrop.setImagePath(path);
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->showsBackdrop());
    // With this option the flat picture is drawn as textures in tiles, which gives the window
    // something that the dome has to release.
    window->getOptions().textureBackdrop = true;
    drawnPicture(*window);
    drawnPicture(*window);
    ASSERT_TRUE(window->getBackdropOverlay().areTilesMade()) << "the flat picture's tiles";
    // A band over the whole sphere (360 degrees up and round): every pixel
    // shows the picture.
    backdrop.setFlag(1);
    // The two numbers are the extent round and up, in degrees. The full extent both ways leaves no
    // gap wherever the camera looks.
    backdrop.setFromLegacy(path, 360, 360);
    const wxImage dome = drawnPicture(*window);
    ASSERT_TRUE(dome.IsOk());
    EXPECT_FALSE(window->getBackdropOverlay().areTilesMade()) << "the dome releases the flat tiles";
    ASSERT_TRUE(window->getBackdropOverlay().hasDomeTexture());
    EXPECT_EQ(window->getBackdropOverlay().getImage()->width, 2048) << "the largest side the driver takes";
    int covered = 0;
    int samples = 0;
    for (int y = 2; y < dome.GetHeight(); y += 23) {
        for (int x = 2; x < dome.GetWidth(); x += 23) {
            ++samples;
            // As the picture has one colour, every covered pixel has exactly that colour, whatever
            // part of the dome it shows.
            covered += dome.GetRed(x, y) == 40 && dome.GetGreen(x, y) == 90 && dome.GetBlue(x, y) == 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(covered, samples);
    // A narrow band of 20 degrees: above and below it the frame is black.
    backdrop.setFromLegacy(path, 360, 20);
    const wxImage band = drawnPicture(*window);
    const int cx = band.GetWidth() / 2;
    // The probes lie 2 rows from the top and 2 from the bottom, in the middle of the width. The
    // band of 20 degrees passes through the centre of the view and does not reach them.
    EXPECT_EQ(band.GetRed(cx, 2), 0);
    EXPECT_EQ(band.GetBlue(cx, 2), 0);
    EXPECT_EQ(band.GetBlue(cx, band.GetHeight() - 3), 0);
    backdrop.setFlag(0);
}

TEST_F(Render3DWindows, WhileAWalkthroughRecordsEveryFrameDrawnIsOneOfItsMovieUntilTheWindowCloses)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    const std::filesystem::path folder = testing_support::makeTempFolder("render-walkthrough");
    const std::string path = (folder / "overview.avi").string();
    ASSERT_TRUE(window->getMovie().startRecording(path, WalkthroughOptions{}));
    // Read after the recording has begun, so the difference below counts just the frames that
    // could have gone into the movie.
    const int32_t before = window->getFrameCount();
    for (int step = 1; step <= 3; ++step) {
        window->afterCameraChange();
        // Each step waits until its own frame is there before the next change. Changes made at
        // once could be answered by a single frame, and the movie would then have fewer frames
        // than steps.
        ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() >= before + step; }, 5000));
    }
    // The window may have drawn more than three times, so the number is measured and the movie is
    // compared with it.
    const int32_t recorded = window->getFrameCount() - before;
    EXPECT_EQ(window->getMovie().getSamplesWritten(), recorded) << "a frame for every one drawn";
    // Size and background are copied while the window exists; the file is read after the close,
    // when they can no longer be asked for.
    const wxSize size = window->getRenderCanvas()->GetClientSize();
    const rgbColor background = window->getBackground();
    // Closing the window ends the movie with what it has.
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
    // The file is read only after the window is gone, because the close is what completes it. Its
    // size must match the rendering surface and its frames the number counted before.
    const testing_support::AviMovieRead movie = testing_support::readAviMovie(path);
    ASSERT_EQ(movie.failure, "");
    EXPECT_EQ(movie.frames.size(), size_t(recorded));
    EXPECT_EQ(movie.width, size.x);
    EXPECT_EQ(movie.height, size.y);
    // What the window drew: its background colour in a corner of the
    // first frame.
    uint8_t rgb[3];
    movie.pixel(0, 1, 1, rgb);
    EXPECT_EQ(rgb[0], background.red);
    EXPECT_EQ(rgb[1], background.green);
    EXPECT_EQ(rgb[2], background.blue);
}

// --- Picking faces and the placement point -----------------------------------------------

namespace {

// The pick radius for a test's length.
struct PickRadiusGuard {
    // Members with an initializer are set before the constructor's body runs, so the old radius is
    // saved before the new one replaces it.
    int32_t saved = getPickSettings().mPickDistance;
    explicit PickRadiusGuard(int32_t radius) { getPickSettings().mPickDistance = radius; }
    ~PickRadiusGuard() { getPickSettings().mPickDistance = saved; }
};

// A face set of its own for faces of one object.
class PickedOwner : public FaceObject {
public:
    // An owner that only names an object, or none. The picker uses owners to keep faces together,
    // and for that the object itself may be missing.
    explicit PickedOwner(lobject* object = nullptr) : mObject(object) {}
    lobject* getObject() override { return mObject; }
    void setFacesValid(bool) override {}

private:
    lobject* mObject;
};

// A square facing the window's eye round a device point, in the scene.
Face* squareShown(Render3DWindow& window, double x, double y, double half, double depth, int16_t kind = 51)
{
    TovelView* view = window.getViewPtr();
    // The half size counts for both directions, so the face is a real square on the screen. The
    // kind is set before the scene takes it, and the default of 51 is an ordinary face for the
    // picker.
    std::unique_ptr<Face> face = squareAt(view->getDevTrans3(), x, y, half, half, depth);
    face->mKind = kind;
    return showFace(*view->getViewScene(), std::move(face));
}

} // namespace

namespace {

// A control event of the kind as the toolkit sends it when the user works
// the control.
void sendControlEvent(wxWindow& dialog, wxEventType type, int id, int value = 0)
{
    wxWindow* control = dialog.FindWindow(id);
    // An ASSERT in a helper leaves the helper alone; the caller goes on and sees the failure in
    // the test's result. The same holds for typeIntoField below.
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent event(type, id);
    event.SetEventObject(control);
    event.SetInt(value);
    // The event is handled before the call returns, so the caller can look at the effect on the
    // window in its next line.
    control->GetEventHandler()->ProcessEvent(event);
}

void typeIntoField(wxWindow& dialog, int id, const char* text)
{
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    ASSERT_NE(field, nullptr) << id;
    // SetValue sends a text event as typing does, so a dialog that reacts to each change of the
    // field reacts here too.
    field->SetValue(text);
}

} // namespace

TEST_F(Render3DWindows, TheSamplesOfAPickFillTheInsideOfItsRadius)
{
    const std::vector<Location2> one = FacePicker::sampleOffsets(1);
    // The samples form a grid of 9 x 9. With a radius of 1 all 81 fall on the cursor, while a
    // radius of 0 gives none and so can never pick anything.
    ASSERT_EQ(one.size(), 81u) << "a radius of 1 keeps every sample, all at the cursor";
    EXPECT_TRUE(std::all_of(one.begin(), one.end(), [](const Location2& p) { return p.x == 0.0 && p.y == 0.0; }));
    EXPECT_TRUE(FacePicker::sampleOffsets(0).empty());
    const std::vector<Location2> twelve = FacePicker::sampleOffsets(12);
    EXPECT_LT(twelve.size(), 81u) << "the grid's corners lie outside the circle";
    // Looks for an offset by exact comparison, which works because the expected offsets are whole
    // numbers.
    const auto has = [&](double x, double y) {
        return std::any_of(twelve.begin(), twelve.end(), [&](const Location2& p) { return p.x == x && p.y == y; });
    };
    EXPECT_TRUE(has(0.0, 0.0));
    EXPECT_TRUE(has(11.0, 0.0));
    EXPECT_TRUE(has(0.0, -11.0));
    EXPECT_FALSE(has(11.0, 11.0));
    for (const Location2& p : twelve) {
        // Every offset lies strictly inside the circle of 12. The corner (11, 11) has a squared
        // distance of 242 against 144 and is left out, while (11, 0) with 121 stays.
        EXPECT_LT(p.x * p.x + p.y * p.y, 144.0);
        EXPECT_TRUE(has(-p.x, p.y) && has(p.x, -p.y)) << "symmetric about both axes";
    }
    // The winding test counts points on an edge as inside.
    const std::vector<Location2> box{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Location2 point;
        double sign;
        bool inside;
    };
    // The sign gives the turning direction that counts as the front. The same point in the middle
    // is inside for 1 and outside for -1, while (10, 5) on an edge and (0, 0) on a corner count as
    // inside.
    for (const Case& c : {Case{{5, 5}, 1, true}, Case{{5, 5}, -1, false}, Case{{10, 5}, 1, true},
                          Case{{0, 0}, 1, true}, Case{{11, 5}, 1, false}, Case{{5, -1}, 1, false}}) {
        EXPECT_EQ(FacePicker::windsAround(box, c.point, c.sign), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Render3DWindows, ThePickAnswersTheNearestFaceTurnedToTheEyeOncePerObject)
{
    const PickRadiusGuard radius(3);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    const wxSize size = window->getCanvas()->GetClientSize();
    // Whole pixels are used, so the distances between cursor and edges below are exact numbers.
    const double cx = std::round(size.x / 2.0);
    const double cy = std::round(size.y / 2.0);
    // The front square covers x from 20 before the middle to 20 past it, at depth -0.5. The back
    // one is centred 30 to the right, reaches from 30 before the middle to 90 past it and lies
    // deeper, at -1.5. Both are under the middle, and just the back one is 60 to the right.
    Face* front = squareShown(*window, cx, cy, 20.0, -0.5);
    Face* back = squareShown(*window, cx + 30.0, cy, 60.0, -1.5);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(window->pickObject(Location2(cx, cy)), front);
    EXPECT_EQ(window->pickObject(Location2(cx + 60.0, cy)), back);
    EXPECT_EQ(window->pickObject(Location2(3.0, 3.0)), nullptr);
    // The filter refuses the front face and the pick goes on to what lies behind it. A filter
    // applied only to the nearest hit would give null here.
    EXPECT_EQ(window->pickObject(Location2(cx, cy), [&](const Face& f) { return &f != front; }), back);

    // Two faces of one object under the cursor give one ray: the one nearest
    // the cursor; the other object's face gets a ray of its own.
    PickedOwner owner;
    front->setOwner(&owner);
    // Beside the front square and behind it where they overlap.
    Face* beside = squareShown(*window, cx + 24.0, cy, 6.0, -0.6);
    // This square covers 18 to 30 right of the middle. At 19 it lies with the front one under the
    // cursor, and as both now have the same owner they share one ray, which goes to the front
    // face.
    beside->setOwner(&owner);
    {
        const FacePicker picked(*window, Location2(cx + 19.0, cy));
        ASSERT_EQ(picked.getRays().size(), 1u) << "one owner, one ray";
        EXPECT_EQ(picked.firstFace(), front);
        // The ray's position is the cursor's own and not that of another sample, so the sample
        // closest to the cursor decided.
        EXPECT_EQ(picked.getRays()[0].screenX, cx + 19.0);
    }
    // Across the far edge of the beside square: the owner's face and the
    // ownerless face behind, a ray each.
    const FacePicker two(*window, Location2(cx + 31.0, cy));
    // At 31 right of the middle the cursor itself is over the back face, and the owner's face ends
    // one pixel away, within the radius of 3. The front square ends at 20 and is out of reach.
    // Sorting by distance puts the back face first.
    ASSERT_EQ(two.getRays().size(), 2u) << "the owner's face and the ownerless face";
    EXPECT_EQ(two.getRays()[0].hit, back) << "the ray nearest the cursor first";
    EXPECT_EQ(two.getRays()[1].hit, beside);

    // A picture face of kind 113 is answered by its owner's other face
    // (the window shows none yet: picture faces carry no image names).
    EXPECT_EQ(FacePicker::reportedFace(*beside), beside);
    // The picture face is represented by another face of its owner, here the front square. Once
    // that loses its owner no other face is left and the picture face answers for itself.
    beside->mKind = 113;
    EXPECT_EQ(FacePicker::reportedFace(*beside), front);
    front->setOwner(nullptr);
    EXPECT_EQ(FacePicker::reportedFace(*beside), beside) << "without another face it stands for itself";
    beside->setOwner(nullptr);
    EXPECT_EQ(FacePicker::reportedFace(*beside), beside) << "without an owner it stands for itself";
    hideFaces(*window->getViewPtr()->getViewScene());

    // A face turned away is picked only when it is drawn from both sides.
    std::unique_ptr<Face> away = squareAt(window->getViewPtr()->getDevTrans3(), cx, cy, 20.0, 20.0);
    // The corners are turned round before the scene takes the face, so its back is towards the
    // eye. It lies at the same place as the front square did, and the pick fails because of its
    // direction alone.
    away->reverse();
    away->mKind = 51;
    Face* turned = showFace(*window->getViewPtr()->getViewScene(), std::move(away));
    EXPECT_EQ(window->pickObject(Location2(cx, cy)), nullptr);
    turned->setFlag(Face::kTwoSided, 1);
    EXPECT_EQ(window->pickObject(Location2(cx, cy)), turned);
    // Faces of kind 90 are never picked.
    turned->mKind = 90;
    EXPECT_EQ(window->pickObject(Location2(cx, cy)), nullptr);
    hideFaces(*window->getViewPtr()->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, ACrossSectionKeepsThePickOffTheSideItCutsAway)
{
    const PickRadiusGuard radius(1);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    const wxSize size = window->getCanvas()->GetClientSize();
    const double cy = std::round(size.y / 2.0);
    // Two squares far apart across the picture, and the scene's bounds
    // round them.
    Face* left = squareShown(*window, std::round(size.x * 0.25), cy, 10.0, -1.0);
    Face* right = squareShown(*window, std::round(size.x * 0.75), cy, 10.0, -1.0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The cut's position is a fraction of the scene's bounds, so the bounds must be read after
    // both squares are in. With older bounds the middle could lie beside them both.
    window->readSceneBounds();
    const Location2 atLeft(std::round(size.x * 0.25), cy);
    const Location2 atRight(std::round(size.x * 0.75), cy);
    // The side on which x is smaller depends on how the overview is turned. It is worked out from
    // the faces, so the checks below hold for either case.
    const bool leftIsLowX = left->getCentroid().x < right->getCentroid().x;
    Face* lowX = leftIsLowX ? left : right;
    Face* highX = leftIsLowX ? right : left;
    const Location2 atLowX = leftIsLowX ? atLeft : atRight;
    const Location2 atHighX = leftIsLowX ? atRight : atLeft;
    // Axis 2 keeps x at or above the cut halfway through the scene.
    window->setCrossSectionAxis(2);
    // The middle of the scene's extent in x falls between the two squares, so each axis cuts away
    // exactly one of them.
    window->setCrossSectionPosition(0.5);
    EXPECT_EQ(window->pickObject(atLowX), nullptr) << "below the cut x";
    EXPECT_EQ(window->pickObject(atHighX), highX);
    window->setCrossSectionAxis(3);
    EXPECT_EQ(window->pickObject(atLowX), lowX);
    EXPECT_EQ(window->pickObject(atHighX), nullptr);
    // Without a cross section the face that was cut away can be picked again.
    window->setCrossSectionAxis(6);
    EXPECT_EQ(window->pickObject(atHighX), highX);
    hideFaces(*window->getViewPtr()->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, APlacedObjectLandsOnTheFaceItsCommandTakesPushedOffByItsRule)
{
    const PickRadiusGuard radius(1);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    const wxSize size = window->getCanvas()->GetClientSize();
    const int32_t cx = size.x / 2;
    const int32_t cy = size.y / 2;
    const devTrans3& transform = view->getDevTrans3();
    // Where the viewing ray through the middle meets a square facing the eye.
    const Location3 hit = transform.deviceToPlan3(Location3(cx, cy, -1.0));
    // Offsets in the table are in inches, and the plan counts in its own units; this factor turns
    // one into the other.
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* what;
        int32_t mode;
        int16_t kind;
        bool placed;
        double offset; // along the face's normal, in inches
    };
    for (const Case& c : {Case{"a window on a wall side", 341, 52, true, -1.0},
                          Case{"an outlet on a wall side", 462, 52, true, 0.0},
                          Case{"Select Objects on a wall side", 359, 52, true, 1.0},
                          Case{"a window on a floor", 341, 1, false, 0.0},
                          Case{"a door on a door's face", 526, 42, true, -1.0},
                          Case{"a doorway on a door's face", 525, 42, false, 0.0},
                          Case{"Select Objects on a vertical face of kind 29", 359, 29, false, 0.0},
                          Case{"an outlet on a cabinet face", 463, 78, true, 0.0}}) {
        SCOPED_TRACE(c.what);
        Face* face = squareShown(*window, cx, cy, 20.0, -1.0, c.kind);
        ASSERT_NE(face, nullptr);
        // The command being carried out decides which kinds of face are accepted and how far the
        // object is moved off the face, so the mode is set for each case.
        window->getEditInfo()->setMode(c.mode);
        // The floor, the height and the failure flag get values that no outcome leaves in place by
        // accident: 7, -5 and 3. Whatever they hold afterwards has been written by the call, apart
        // from the floor of a failed placement.
        scene.setFloorNumber(7);
        double z = -5.0;
        int16_t failed = 3;
        const Location2 at = getPlacementPoint3D(view, cx, cy, z, failed, false);
        if (c.placed) {
            EXPECT_EQ(failed, 0);
            const Vector3 n = face->getUnitNormal();
            // The point where the viewing ray meets the face, moved along the face's normal. An
            // offset of -1 goes an inch into the wall and 1 an inch out of it, towards the eye.
            const Location3 expected = hit + Location3(n.dx, n.dy, n.dz).scaled(c.offset * inch);
            EXPECT_NEAR(at.x, expected.x, 1e-6);
            EXPECT_NEAR(at.y, expected.y, 1e-6);
            EXPECT_NEAR(z, expected.z, 1e-6);
            EXPECT_EQ(scene.getFloorNumber(), face->mFloor) << "the scene takes the face's floor";
        } else {
            // A refused face gives the origin and a height of 0 along with the flag, so a caller
            // has to look at the flag: (0, 0) could also be a valid place.
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(at.x, 0.0);
            EXPECT_EQ(at.y, 0.0);
            EXPECT_EQ(z, 0.0);
            EXPECT_EQ(scene.getFloorNumber(), 7) << "a failed placement leaves the floor";
        }
        // Without the command's rules every face takes the object.
        EXPECT_EQ((getPlacementPoint3D(view, cx, cy, z, failed, true), failed), 0);
        hideFaces(scene);
    }

    // A face of kind 109 on floor 0 with a floor above: library objects go
    // onto the floor above.
    if (mDocument->getFloorPlan(0) == nullptr) {
        mDocument->setFloorPlan(0, std::make_unique<plan>(mDocument.get()));
    }
    Face* ceiling = squareShown(*window, cx, cy, 20.0, -1.0, 109);
    // The face belongs to floor 0 and the scene is expected on floor 1 afterwards, one above the
    // floor the face names.
    ceiling->mFloor = 0;
    window->getEditInfo()->setMode(455);
    double z = 0.0;
    int16_t failed = 1;
    getPlacementPoint3D(view, cx, cy, z, failed, false);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(scene.getFloorNumber(), 1);
    // A miss: nothing under the point.
    const Location2 missed = getPlacementPoint3D(view, 2, 2, z, failed, false);
    // The point near the corner has no face under it. The outcome is the same as for a refused
    // face, and a missing view below gives it too, without being read.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(missed.x, 0.0);
    EXPECT_EQ(getPlacementPoint3D(nullptr, cx, cy, z, failed, false).y, 0.0);
    EXPECT_EQ(failed, 1);
    hideFaces(scene);
    window->getEditInfo()->setMode(359);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, AnObjectPickInTheWindowAnswersTheOwnerOfTheFaceUnderThePoint)
{
    const PickRadiusGuard radius(1);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    const Location2 middle(std::round(size.x / 2.0), std::round(size.y / 2.0));
    // The line lies near the plan origin and the face that stands for it in the middle of the
    // view. The pick therefore has to go by the face and not by the object's own geometry.
    Line object(pvector(Location2(0, 0), Location2(10, 0)));
    PickedOwner owner(&object);
    Face* face = squareShown(*window, middle.x, middle.y, 20.0, -1.0);
    ASSERT_NE(face, nullptr);
    face->setOwner(&owner);
    // Prepares a query, runs it and answers the object, or null when either step fails. The filter
    // is handed over by moving, so each call gets its own.
    const auto pickAt = [&](const Location2& at, FindInfo::Filter filter) {
        FindInfo query(*view);
        query.mFilter = std::move(filter);
        FindInfoResult result(nullptr);
        const bool prepared = window->preparePickQuery(query, at);
        return prepared && window->pickAtPoint(query, result) ? result.mObject : nullptr;
    };
    EXPECT_EQ(pickAt(middle, {}), &object) << "the face's object, though its plan point lies elsewhere";
    EXPECT_EQ(pickAt(middle, [&](lobject* o) { return o != &object; }), nullptr) << "refused by the filter";
    EXPECT_EQ(pickAt(Location2(3.0, 3.0), {}), nullptr) << "no face there";
    // The owner and its object are locals, so the face lets go of them before the test ends.
    face->setOwner(nullptr);
    hideFaces(*view->getViewScene());
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, QuoinsClickedNearACornerOfTwoWallsGoRoundToTheSideTheOtherWallLeaves)
{
    const PickRadiusGuard radius(1);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    const int32_t cx = size.x / 2;
    const int32_t cy = size.y / 2;
    Face* face = squareShown(*window, cx, cy, 20.0, -1.0, 52);
    ASSERT_NE(face, nullptr);
    // The wall is looked for on the floor the face names, so the face has to name the floor the
    // walls below are added to.
    face->mFloor = 1;
    window->getEditInfo()->setMode(357);
    double z = 0.0;
    int16_t failed = 1;
    // The comma makes one expression of two: the placement runs first and its result is dropped,
    // then the flag it has just written is compared.
    EXPECT_EQ((getPlacementPoint3D(view, cx, cy, z, failed, false), failed), 1) << "no wall behind the face";
    // Where the click lands without the corner rule.
    const Location2 p = getPlacementPoint3D(view, cx, cy, z, failed, true);
    ASSERT_EQ(failed, 0);
    plan& floor = *mDocument->getFloorPlan(1);
    // Makes a wall along a line and hands it to the floor. The unique_ptr gives it up with release
    // before moveToPlan, so from there on the test only uses the pointer and does not delete it.
    const auto addWall = [&](const Location2& a, const Location2& b) {
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(a, b));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(&floor, nullptr);
        wall->setThickness(6.0);
        return wall;
    };
    // Gives the wall's place in the floor's list, or -1 if it is not there. Faces name their wall
    // by this number.
    const auto indexOf = [&](const Wall* wall) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (floor.getWalls().getAt(i) == wall) {
                return i;
            }
        }
        return -1;
    };
    struct Case {
        const char* what;
        double endPastClick; // how far the wall's end lies beyond the click along it
        double otherWallY;   // where the other wall runs from the corner
        bool moved;
    };
    // The clicked wall runs along x with the click 1 to its left; the other
    // wall leaves the corner to the right (the click's other side) or to the
    // left (its side).
    for (const Case& c : {Case{"the other wall on the click's other side", 2.0, -50.0, true},
                          Case{"the other wall on the click's side", 2.0, 50.0, false},
                          Case{"8 inches or more from the corner", 20.0, -50.0, false}}) {
        SCOPED_TRACE(c.what);
        // The corner lies the given distance past the click along the wall and 1 below it. With
        // the wall running towards +x, the click is on its left side.
        const Location2 corner(p.x + c.endPastClick, p.y - 1.0);
        Wall* clicked = addWall(Location2(p.x - 100.0, p.y - 1.0), corner);
        Wall* other = addWall(corner, Location2(corner.x, corner.y + c.otherWallY));
        // The other wall starts at the clicked wall's end vertex.
        WallVertexPtr& start = other->getVertices().front();
        // The start is a reference into the other wall's own list, so this assignment replaces
        // that wall's first vertex by the shared one. After it both walls meet in one vertex,
        // which is how the corner is recognised.
        start = clicked->getVertices().back();
        start->addWall(other, false);
        // The face is tied to the wall of this case. Walls of earlier cases stay on the floor, so
        // the number is looked up anew each time.
        face->mObjectNumber = indexOf(clicked);
        ASSERT_GE(face->mObjectNumber, 0);
        const Location2 at = getPlacementPoint3D(view, cx, cy, z, failed, false);
        ASSERT_EQ(failed, 0);
        if (c.moved) {
            // Back along the wall's end by half its thickness, the distance
            // the click lies before the end and an inch: 3 + 2 + 1.
            const Vector2 tangent = clicked->getEndTangent(1);
            // For a wall 6 thick and a click 2 before its end the distance is 3 + 2 + 1 = 6. The
            // tangent's sign decides the direction; the check after it shows that the move goes
            // along x alone, as the wall does.
            EXPECT_NEAR(at.x, p.x - 6.0 * tangent.dx, 1e-9);
            EXPECT_NEAR(at.y, p.y - 6.0 * tangent.dy, 1e-9);
            EXPECT_NEAR(std::fabs(tangent.dx), 1.0, 1e-12);
        } else {
            EXPECT_NEAR(at.x, p.x, 1e-9);
            EXPECT_NEAR(at.y, p.y, 1e-9);
        }
    }
    hideFaces(*view->getViewScene());
    window->getEditInfo()->setMode(359);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

TEST_F(Render3DWindows, GlassHouseOptionsChangeTheCameraLiveAndCancelPutsThemAndTheTechniqueBack)
{
    Render3DWindow* window = openCameraWindow(1);
    ASSERT_NE(window, nullptr);
    camera* shown = window->getViewPtr()->getViewScene()->getCamera();
    ASSERT_NE(shown, nullptr);
    // A reference into the camera, not a copy, so each reading below shows what the camera holds
    // at that moment, during the dialog and after it.
    camera::GlassHouseParams& glass = shown->getTechniqueBlocks().glassHouse;
    // Start values that differ from those entered later in every part, so both the live change and
    // the return can be seen.
    glass.opacity = 0.25;
    glass.second = 3.0;
    glass.color = {0.0f, 0.0f, 1.0f};
    int32_t shownTransparency = -1;
    int32_t shownThickness = -1;
    int32_t framesBefore = 0;
    bool redrawn = false;
    double liveOpacity = 0.0;
    double liveThickness = 0.0;
    camera::TechniqueColor liveColour;
    testing_support::HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(255, 0, 51);
        return true;
    });
    // The function runs when the dialog comes up, inside the command sent below, which returns
    // only after the dialog is closed. Whatever should be checked from the time it was open is
    // copied into the locals above.
    testing_support::WhenShown<RenderTechniquesDlg> drive([&](RenderTechniquesDlg& dialog) {
        auto* page = dynamic_cast<GlassHousePanel*>(dialog.getCurrentPanel());
        ASSERT_NE(page, nullptr);
        shownTransparency = page->getTransparency();
        shownThickness = page->getLineThickness();
        framesBefore = window->getFrameCount();
        typeIntoField(dialog, GlassHousePanel::kTransparencyEdit, "40");
        typeIntoField(dialog, GlassHousePanel::kLineThicknessEdit, "7");
        testing_support::clickControl(dialog, GlassHousePanel::kColorItem);
        // Copied while the dialog is open. After the cancel the camera has its old values again
        // and nothing would be left to compare.
        liveOpacity = glass.opacity;
        liveThickness = glass.second;
        liveColour = glass.color;
        redrawn = testing_support::pumpEventsUntil([&] { return window->getFrameCount() > framesBefore; }, 5000);
        // The technique changed while the dialog was up goes back too.
        window->setRenderingTechnique(0);
        testing_support::clickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(window->windowProc(wm::kCommand, RenderingTechniqueCommand::kGlassHouseOptionsCommand, 0), 1);
    // The page shows transparency, the opposite of opacity: (1 - 0.25) x 100 = 75. The 40 typed in
    // later becomes an opacity of 0.6 by the same rule.
    EXPECT_EQ(shownTransparency, 75);
    EXPECT_EQ(shownThickness, 3);
    EXPECT_NEAR(liveOpacity, 0.6, 1e-9);
    EXPECT_EQ(liveThickness, 7.0);
    EXPECT_FLOAT_EQ(liveColour.red, 1.0f);
    EXPECT_FLOAT_EQ(liveColour.green, 0.0f);
    // The chosen colour has bytes and the camera fractions: 51 / 255 = 0.2, and 255 becomes 1.
    EXPECT_FLOAT_EQ(liveColour.blue, 0.2f);
    EXPECT_TRUE(redrawn) << "each change draws the view again";
    EXPECT_EQ(glass.opacity, 0.25);
    EXPECT_EQ(glass.second, 3.0);
    EXPECT_FLOAT_EQ(glass.color.blue, 1.0f);
    EXPECT_FLOAT_EQ(glass.color.red, 0.0f);
    EXPECT_EQ(window->getTechnique(), 1);
    EXPECT_EQ(shown->getTechnique(), 1);
}

TEST_F(Render3DWindows, GlassHouseOptionsKeepTheirChangesOnOkAndResetTakesThePlanDefaultCamera)
{
    Render3DWindow* window = openCameraWindow(1);
    ASSERT_NE(window, nullptr);
    camera* shown = window->getViewPtr()->getViewScene()->getCamera();
    ASSERT_NE(shown, nullptr);
    struct Case {
        const char* what;
        bool planDefault;
        int32_t transparency, thickness;
        double opacity, second;
        float green;
    };
    // The plan's default camera's glass house differs from a new camera's
    // 0.5, 2.0 and blue; without one a new camera's values come back.
    for (const Case& c : {Case{"no plan default", false, 50, 2, 0.5, 2.0, 0.0f},
                          Case{"plan default", true, 19, 4, 0.8, 4.0, 0.25f}}) {
        SCOPED_TRACE(c.what);
        if (c.planDefault) {
            auto* planCamera = new camera(mDocument.get());
            planCamera->getTechniqueBlocks().glassHouse = {0.8, 4.0, {0.5f, 0.25f, 0.0f}};
            mDocument->getGenInfo()->setDefaultObject(30, planCamera);
            ASSERT_EQ(shown->getPlanDefaultCamera(), planCamera);
        }
        // Values that neither of the two defaults has, so the reset has to change every one of
        // them.
        shown->getTechniqueBlocks().glassHouse = {0.1, 9.0, {0.9f, 0.9f, 0.9f}};
        int32_t afterReset = -1;
        int32_t thicknessAfterReset = -1;
        testing_support::WhenShown<RenderTechniquesDlg> drive([&](RenderTechniquesDlg& dialog) {
            testing_support::clickControl(dialog, GlassHousePanel::kResetItem);
            auto* page = dynamic_cast<GlassHousePanel*>(dialog.getCurrentPanel());
            afterReset = page != nullptr ? page->getTransparency() : -1;
            thicknessAfterReset = page != nullptr ? page->getLineThickness() : -1;
            testing_support::clickControl(dialog, IDOK);
        });
        EXPECT_EQ(window->windowProc(wm::kCommand, RenderingTechniqueCommand::kGlassHouseOptionsCommand, 0), 1);
        const camera::GlassHouseParams& glass = shown->getTechniqueBlocks().glassHouse;
        // The opacity 0.8 has no exact form in binary, and (1 - 0.8) x 100 comes out just below
        // 20, so its whole part is 19.
        EXPECT_EQ(afterReset, c.transparency) << "the slider shows the whole part of (1 - opacity) * 100";
        EXPECT_EQ(thicknessAfterReset, c.thickness);
        // The exact 0.8 stays in the camera although the page shows 19. Writing the shown number
        // back would give 0.81 and fail here.
        EXPECT_EQ(glass.opacity, c.opacity) << "OK keeps what the page set";
        EXPECT_EQ(glass.second, c.second);
        EXPECT_FLOAT_EQ(glass.color.green, c.green);
    }

    // A view that is no rendered window has no glass house options.
    EXPECT_FALSE(showRenderTechniquesDialog(planView()));
}

TEST_F(Render3DWindows, TheCrossSectionSliderCutsTheViewLiveAndNoneDisablesThePosition)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->dispatchCommand(320));
    ASSERT_FALSE(window->getOptions().previewSettings);
    // Every member starts with the opposite of what is expected, or with a value that cannot
    // occur, so a dialog that never appeared fails all the checks.
    struct Seen {
        bool noneChecked = false;
        bool positionEnabledAtStart = true;
        int32_t axisAfterFront = -1;
        bool positionEnabledAfterFront = false;
        double positionAfterMove = -1.0;
        int32_t axisAfterNone = -1;
        bool positionEnabledAfterNone = true;
        bool previewWhileUp = false;
    } seen;
    testing_support::WhenShown<XSecSliderDlg> drive([&](XSecSliderDlg& dialog) {
        seen.previewWhileUp = window->getOptions().previewSettings;
        seen.noneChecked = dialog.isButtonChecked(XSecSliderDlg::kNoneItem);
        seen.positionEnabledAtStart = dialog.isItemEnabled(XSecSliderDlg::kPositionItem);
        // The button with id 102 sets the axis to 1 at once, while the dialog is still open, and
        // makes the position usable.
        sendControlEvent(dialog, wxEVT_RADIOBUTTON, 102, 1);
        seen.axisAfterFront = window->getCrossSectionAxis();
        seen.positionEnabledAfterFront = dialog.isItemEnabled(XSecSliderDlg::kPositionItem) &&
                                         dialog.isItemEnabled(XSecSliderDlg::kPositionLabel);
        auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(XSecSliderDlg::kPositionItem));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(37);
        // Setting the slider from code does not send an event, so it is sent by hand as the user's
        // movement would. The slider counts in hundredths: 37 gives a position of 0.37.
        sendControlEvent(dialog, wxEVT_SLIDER, XSecSliderDlg::kPositionItem, 37);
        seen.positionAfterMove = window->getCrossSectionPosition();
        sendControlEvent(dialog, wxEVT_RADIOBUTTON, XSecSliderDlg::kNoneItem, 1);
        seen.axisAfterNone = window->getCrossSectionAxis();
        seen.positionEnabledAfterNone = dialog.isItemEnabled(XSecSliderDlg::kPositionItem);
        testing_support::clickControl(dialog, IDOK);
    });
    EXPECT_EQ(window->windowProc(wm::kCommand, 20065, 0), 1);
    EXPECT_TRUE(seen.previewWhileUp) << "the slider leaves the Render Final settings";
    EXPECT_TRUE(seen.noneChecked);
    EXPECT_FALSE(seen.positionEnabledAtStart);
    EXPECT_EQ(seen.axisAfterFront, 1);
    EXPECT_TRUE(seen.positionEnabledAfterFront);
    EXPECT_DOUBLE_EQ(seen.positionAfterMove, 0.37);
    EXPECT_EQ(seen.axisAfterNone, 6);
    EXPECT_FALSE(seen.positionEnabledAfterNone);
    EXPECT_FALSE(showCrossSectionSlider(planView()));
}

TEST_F(Render3DWindows, TheCameraDialogsTechniqueSwitchesTheOpenViewOfItsCamera)
{
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    camera* shown = window->getViewPtr()->getViewScene()->getCamera();
    ASSERT_NE(shown, nullptr);
    // The elevation camera's dialog lists the techniques.
    shown->setElevationCamera(true);
    // Read before the command, so that a rebuild caused by the accepted dialog can be told from
    // those of the opening.
    const int32_t rebuilds = window->getRebuildCount();
    std::vector<std::pair<std::string, int32_t>> choices;
    testing_support::WhenShown<cameraDialog> drive([&](cameraDialog& dialog) {
        // The entries are read with their data, because the number behind an entry is what becomes
        // the technique and the text is only for the user.
        for (int32_t i = 0; i < dialog.getListCount(cameraDialog::kTechniqueItem, false); ++i) {
            choices.emplace_back(dialog.getListEntryText(cameraDialog::kTechniqueItem, i),
                                 dialog.getItemData(cameraDialog::kTechniqueItem, i));
        }
        testing_support::chooseEntry(dialog, cameraDialog::kTechniqueItem, 1);
        testing_support::clickControl(dialog, IDOK);
    });
    EXPECT_EQ(window->windowProc(wm::kCommand, 498, 0), 1);
    // The change reaches the open view while events are handled, so a short time is given for it
    // before the checks.
    testing_support::pumpEventsUntil([] { return false; }, 40);
    const std::vector<std::pair<std::string, int32_t>> listed{{"Standard", 0}, {"Glass House", 1}};
    EXPECT_EQ(choices, listed);
    EXPECT_EQ(shown->getTechnique(), 1);
    EXPECT_EQ(window->getTechnique(), 1) << "the open view draws the glass house";
    EXPECT_GT(window->getRebuildCount(), rebuilds);
}

TEST_F(Render3DWindows, ObjectDetailsSortTheFacesAgainAndDeleteWithoutASelectionChangesNothing)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    // The state is kept instead of assumed, as the toolbar is shared by the whole program and may
    // have the button pressed from before. The second command at the end brings it back.
    const bool pressed = toolbars.isButtonPressed(819);
    const int32_t frames = window->getFrameCount();
    EXPECT_EQ(window->windowProc(wm::kCommand, 819, 0), 1);
    EXPECT_NE(toolbars.isButtonPressed(819), pressed);
    EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000));
    window->windowProc(wm::kCommand, 819, 0);
    EXPECT_EQ(toolbars.isButtonPressed(819), pressed);

    // In the Render Final settings, a delete without an edit keeps them.
    ASSERT_TRUE(window->dispatchCommand(320));
    // The view has the final settings and no selection. The call must return before it changes
    // anything, and the settings still being there shows that it did.
    window->deleteSelection();
    EXPECT_FALSE(window->getOptions().previewSettings);
}

TEST_F(Render3DWindows, DisplayOptionsAcceptedPrepareTheSceneAgainAndSelectObjectsEndsTheMode)
{
    // Delete Surface shows its tool's cursor.
    const testing_support::KeyStateGuard keys;
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The preparation from the opening, or from the case before, has to be finished first. Its
        // rebuild would otherwise be counted as one caused by the dialog.
        testing_support::pumpEventsUntil([&] { return window->isScenePrepared(); }, 5000);
        const int32_t rebuilds = window->getRebuildCount();
        int shown = 0;
        testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& dialog) {
            ++shown;
            testing_support::clickControl(dialog, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(window->windowProc(wm::kCommand, 406, 0), 1);
        EXPECT_EQ(shown, 1);
        // After OK the wait ends as soon as the rebuild comes. After Cancel none should come, and
        // the short limit of 200 gives a wrong one time to show.
        testing_support::pumpEventsUntil([&] { return window->getRebuildCount() > rebuilds; }, ok ? 5000 : 200);
        EXPECT_EQ(window->getRebuildCount() > rebuilds, ok);
    }
    // Select Objects after Delete Surface: the mode ends and selection starts.
    window->windowProc(wm::kCommand, 481, 0);
    ASSERT_EQ(window->getEditInfo()->getMode(), 481);
    EXPECT_EQ(window->windowProc(wm::kCommand, kCommandSelectObjects, 0), 1);
    EXPECT_EQ(window->getEditInfo()->getMode(), kCommandSelectObjects);
}

TEST_F(Render3DWindows, AdjustSunlightAimsTheWindowsSunAnewAfterOkAndCancelLeavesTheViewAlone)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    auto material = std::make_shared<matDesc>();
    material->setColour(rgbColor(220, 220, 220));
    const int16_t number = mDocument->getGenInfo()->addMatDesc(material);
    ASSERT_NE(showFace(*view->getViewScene(), floorRectangle(0, 0, 96, 48, 0, number)), nullptr);
    EXPECT_EQ(window->windowProc(wm::kCommand, 404, 0), 1);
    // The point (48, 24) is the middle of the floor rectangle of 96 x 48. Its pixel is worked out
    // once and stays good, since neither dialog moves the view.
    const Location3 middle = view->getDevTrans3().planToDevice3(Location3(48, 24, 0));
    const int x = static_cast<int>(std::lround(middle.x));
    const int y = static_cast<int>(std::lround(middle.y));
    drawnPicture(*window);
    const wxImage before = drawnPicture(*window);
    // A reference to the plan's default sun, which the dialog edits. The window has a light of its
    // own made from it, so the two are checked separately.
    plight& sun = mDocument->getGenInfo()->getDefaultAs<plight>(10);
    ASSERT_NE(sun.getFlags() & plight::kLightIsSun, 0);
    ASSERT_GT(window->getLightSet().size(), 0);
    // The address serves as a mark: the same address after Cancel means that the window did not
    // make its sun again.
    const OpenglLight* taken = window->getSunLight();
    ASSERT_EQ(window->getLightSet().get(0), taken) << "the sun is the window's first light";

    // Cancel: the plan's sun and the window's stay as they were.
    {
        testing_support::WhenShown<sunlightDialog> cancel([&](sunlightDialog& dialog) {
            EXPECT_EQ(dialog.getLights(), std::vector<plight*>{&sun});
            typeIntoField(dialog, sunlightDialog::kTiltItem, "-5");
            testing_support::clickControl(dialog, IDCANCEL);
        });
        EXPECT_EQ(window->windowProc(wm::kCommand, 311, 0), 1);
    }
    EXPECT_FLOAT_EQ(sun.getSettings().tiltFromNadir, 35.0f);
    EXPECT_EQ(window->getSunLight(), taken) << "nothing taken again after Cancel";

    // OK: the sun lies low, the window takes it again and the floor darkens.
    {
        testing_support::WhenShown<sunlightDialog> ok([&](sunlightDialog& dialog) {
            typeIntoField(dialog, sunlightDialog::kTiltItem, "-5");
            typeIntoField(dialog, sunlightDialog::kDirectionItem, "200");
            testing_support::clickControl(dialog, IDOK);
        });
        EXPECT_EQ(window->windowProc(wm::kCommand, 311, 0), 1);
    }
    // The field takes the height above the horizon and the sun keeps the angle from straight down:
    // -5 gives 90 - 5 = 85. The untouched sun had 35.
    EXPECT_FLOAT_EQ(sun.getSettings().tiltFromNadir, 85.0f);
    EXPECT_NEAR(sun.getAimAngle(), 200.0, 1e-9);
    const OpenglLight* retaken = window->getSunLight();
    ASSERT_NE(retaken, nullptr);
    // A light made from the changed sun in the same way as the window does it. The window's
    // direction is compared with it part by part, so no direction has to be worked out here.
    const std::unique_ptr<OpenglLight> expected = makeOpenglLight(sun, &sun, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(retaken->direction[i], expected->direction[i], 1e-6) << i;
    }
    EXPECT_EQ(window->getLightSet().get(0), retaken);
    drawnPicture(*window);
    const wxImage after = drawnPicture(*window);
    // The red of the floor has to fall by more than 30. A sun this low meets the floor at a small
    // angle and gives it little light.
    EXPECT_LT(after.GetRed(x, y) + 30, before.GetRed(x, y))
        << "the floor under a low sun: " << int(before.GetRed(x, y)) << " -> " << int(after.GetRed(x, y));
}

TEST_F(Render3DWindows, TheBackdropDialogsSolidColourBecomesTheBackgroundOfTheOpenView)
{
    Render3DWindow* window = openCameraWindow(0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getBackground(), rgbColor(192, 255, 255));
    int snapshots = 0;
    testing_support::HookGuard<UndoSnapshotHook> undo(setUndoSnapshotHook, [&](Document&) { ++snapshots; });
    testing_support::HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(30, 60, 200);
        return true;
    });
    // 3D Backdrop: "Solid Color", a colour chosen, then the button.
    const auto chooseSolidColour = [&](int closing) {
        // The helper runs the same steps with either closing button, so the two runs differ only
        // in how the dialog is left.
        testing_support::WhenShown<prefs3dDlg> drive([&](prefs3dDlg& dialog) {
            testing_support::clickControl(dialog, prefs3dDlg::kSolidColorItem);
            testing_support::clickControl(dialog, prefs3dDlg::kSelectItem);
            testing_support::clickControl(dialog, closing);
        });
        EXPECT_EQ(window->windowProc(wm::kCommand, 426, 0), 1);
    };
    // Cancel first: the colour chosen in the dialog must not reach the plan, and no step for Undo
    // may be made. The accepted dialog then makes exactly one.
    chooseSolidColour(IDCANCEL);
    EXPECT_EQ(mDocument->getGenInfo()->get3DDisplay().getColor(), rgbColor(192, 255, 255));
    EXPECT_EQ(snapshots, 0);
    chooseSolidColour(IDOK);
    EXPECT_EQ(mDocument->getGenInfo()->get3DDisplay().getColor(), rgbColor(30, 60, 200));
    EXPECT_EQ(snapshots, 1);
    const int32_t frames = window->getFrameCount();
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > frames; }, 5000))
        << "the view is drawn again";
    drawnPicture(*window);
    const wxImage drawn = drawnPicture(*window);
    EXPECT_EQ(window->getBackground(), rgbColor(30, 60, 200));
    EXPECT_EQ(wxColour(drawn.GetRed(2, 2), drawn.GetGreen(2, 2), drawn.GetBlue(2, 2)), wxColour(30, 60, 200));

    // The plan window opens the same dialog.
    int shown = 0;
    {
        testing_support::WhenShown<prefs3dDlg> fromPlan([&](prefs3dDlg& dialog) {
            ++shown;
            testing_support::clickControl(dialog, IDCANCEL);
        });
        // Sent to the plan window this time. The dialog is cancelled, so the colour chosen before
        // has to remain.
        mPlanWindow->windowProc(wm::kCommand, 426, 0);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(mDocument->getGenInfo()->get3DDisplay().getColor(), rgbColor(30, 60, 200));
}

TEST_F(Render3DWindows, WhichFacesCastShadowsFollowsTheAllFacesSwitchTheirKindAndTheirOpacity)
{
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isInteriorView());
    TovelView* view = window->getViewPtr();
    // Makes a material that differs only in its transparency in percent and answers its number.
    // The other lighting values are passed back unchanged, since they are all set in one call.
    const auto materialOf = [this](uint8_t transparency) {
        auto material = std::make_shared<matDesc>();
        material->setColour(rgbColor(200, 200, 200));
        material->setLighting(material->getAmbient(), material->getDiffuse(), material->getSpecular(),
                              material->getShininess(), material->getEmission(), transparency);
        return mDocument->getGenInfo()->addMatDesc(material);
    };
    const int16_t clear = materialOf(70);
    const int16_t half = materialOf(50);
    Face* clearFace = showFace(*view->getViewScene(), floorRectangle(0, 0, 20, 20, 10, clear));
    Face* halfFace = showFace(*view->getViewScene(), floorRectangle(30, 0, 50, 20, 10, half));
    auto neverKind = floorRectangle(60, 0, 80, 20, 10, half);
    neverKind->mKind = 25;
    Face* kind25 = showFace(*view->getViewScene(), std::move(neverKind));
    ASSERT_TRUE(clearFace != nullptr && halfFace != nullptr && kind25 != nullptr);
    window->markForRebuild();
    drawnPicture(*window);
    // Transparency 70 leaves an opacity of 0.3, and 50 leaves 0.5. The two lie on different sides
    // of the limit for casting a shadow, and the cases below depend on that.
    ASSERT_NEAR(window->faceMaterialAlpha(*clearFace), 0.3f, 1e-6);
    ASSERT_NEAR(window->faceMaterialAlpha(*halfFace), 0.5f, 1e-6);
    struct Case {
        const char* what;
        Face* face;
        // How the caller classes the face is handed over with it, so the same face can be asked
        // both as a translucent and as an opaque one.
        bool translucent;
        bool allFaces;
        bool casts;
    };
    const Case cases[] = {
        {"alpha 0.3 outside", clearFace, true, false, false},
        {"alpha 0.5 outside", halfFace, true, false, true},
        {"an opaque face", clearFace, false, false, true},
        {"kind 25", kind25, false, false, false},
        {"kind 25 with all faces casting", kind25, false, true, true},
        {"alpha 0.3 with all faces casting", clearFace, true, true, true},
    };
    for (const Case& c : cases) {
        // Set anew for every row, so the order of the rows does not matter. It is switched off
        // again after the loop.
        window->getOptions().allFacesCastShadows = c.allFaces;
        EXPECT_EQ(window->castsShadow(*c.face, c.translucent), c.casts) << c.what;
    }
    window->getOptions().allFacesCastShadows = false;
}

// --- Delete Surface ----------------------------------------------------------------------

namespace {

// A click of the tool in the window at a device point, the keys held.
void clickWith(Render3DWindow& window, int x, int y, bool alt, bool ctrl)
{
    host::setKeyDown(host::Key::Alt, alt);
    host::setKeyDown(host::Key::Control, ctrl);
    // The Control key is told to the window twice, as a key held down and as a bit in the mouse
    // message, because code may look at either.
    const uint32_t keys = ctrl ? kMouseKeyControl : 0;
    // The pointer is moved to the place before the button goes down, as the tool works out the
    // face under it while it hovers.
    window.windowProc(wm::kMouseMove, keys, packMousePoint(x, y));
    host::setKeyDown(host::Key::LeftButton, true);
    window.windowProc(wm::kLButtonDown, kMouseKeyLeft | keys, packMousePoint(x, y));
    host::setKeyDown(host::Key::LeftButton, false);
    window.windowProc(wm::kLButtonUp, keys, packMousePoint(x, y));
    // All keys are let go at the end, so a click with Alt or Ctrl does not colour the next one.
    host::releaseAllKeys();
}

// The picture once the window has handled what the click left for it.
wxImage pictureAfterEvents(Render3DWindow& window)
{
    // The click leaves work for later, and 50 are given to handle it before the picture is taken.
    testing_support::pumpEventsUntil([] { return false; }, 50);
    return drawnPicture(window);
}

} // namespace

TEST_F(Render3DWindows, DeleteSurfaceTakesTheClickedSurfaceOutOfTheViewInOneStepThatUndoBringsBack)
{
    const testing_support::KeyStateGuard keys;
    const PickRadiusGuard radius(1);
    Render3DWindow* window = openOverviewWindow();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    viewScene& scene = *view->getViewScene();
    const wxSize size = window->getCanvas()->GetClientSize();
    const int cx = size.x / 2;
    const int cy = size.y / 2;
    // Three faces of a wall side by side: the left two one surface (kind
    // and surface index alike), the right one another surface of the wall.
    Wall wall;
    // The wall is a local that only serves as the owner of three faces. The faces let go of it
    // before the test ends.
    wall.attachToPlan(mDocument->getFloorPlan(1));
    Face* left = squareShown(*window, cx - 60, cy - 40, 20.0, -1.0);
    Face* middle = squareShown(*window, cx, cy - 40, 20.0, -1.0);
    Face* right = squareShown(*window, cx + 60, cy - 40, 20.0, -1.0);
    // Three ownerless faces below, joined through shared edges: the first
    // links the second, which links back and on to the third.
    Face* first = squareShown(*window, cx - 60, cy + 40, 20.0, -1.0, 1);
    Face* second = squareShown(*window, cx, cy + 40, 20.0, -1.0, 1);
    Face* third = squareShown(*window, cx + 60, cy + 40, 20.0, -1.0, 1);
    ASSERT_TRUE(left && middle && right && first && second && third);
    for (Face* face : {left, middle, right}) {
        face->setOwner(&wall);
    }
    // The owner and the kind stay the same, so the different surface number alone separates this
    // face from the other two.
    right->mSurfaceIndex = 1;
    // The faces are of the floor whose model holds them.
    ASSERT_EQ(scene.getPlan3D(1), firstModel(scene));
    for (Face* face : {left, middle, right, first, second, third}) {
        face->mFloor = 1;
    }
    // The links are made one by one: the first face to the second, the second back to the first
    // and on to the third. Reaching the third from the first therefore takes two steps.
    first->setFlag(Face::kNeighboursValid, 1);
    first->setNeighbour(1, second->mListIndex);
    second->setFlag(Face::kNeighboursValid, 1);
    second->setNeighbour(3, first->mListIndex);
    second->setNeighbour(1, third->mListIndex);
    const std::vector<Face*> all{left, middle, right, first, second, third};
    // Gives the removed faces in the order of the list above, so the results can be compared with
    // lists written in that same order.
    const auto deleted = [&] {
        std::vector<Face*> gone;
        for (Face* face : all) {
            if (face->hasFlag(Face::kDeletedInView)) {
                gone.push_back(face);
            }
        }
        return gone;
    };
    // The number of steps that Undo can take back. A view in which nothing was ever removed has no
    // history, and that counts as 0.
    const auto steps = [&] {
        const viewScene::FaceDeletions* history = scene.getFaceDeletions();
        return history != nullptr ? history->groups.size() : size_t(0);
    };

    // 3D > Delete Surface.
    EXPECT_EQ(window->windowProc(wm::kCommand, 481, 0), 1);
    ASSERT_EQ(window->getEditInfo()->getMode(), 481);
    edit* controller = window->getEditInfo()->getEdit();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->getBehaviors().size(), 1u);
    auto* tool = dynamic_cast<DeleteFaceBehavior*>(controller->getBehaviors().front().get());
    ASSERT_NE(tool, nullptr) << "the mode's behaviour is the tool";
    ASSERT_NE(dynamic_cast<FaceProxy*>(controller->getObject()), nullptr) << "the edit draws the tool's proxy";

    // Hovering highlights the face under the pointer and its surface; with
    // Alt only the face.
    window->windowProc(wm::kMouseMove, 0, packMousePoint(cx, cy - 40));
    EXPECT_EQ(tool->getPickedFace(), middle);
    EXPECT_EQ(tool->getSurface(), (std::set<Face*>{left, middle}));
    host::setKeyDown(host::Key::Alt, true);
    // Moved one pixel on, so that the tool gets a new movement and looks at the Alt key again. The
    // face under the pointer is the same.
    window->windowProc(wm::kMouseMove, 0, packMousePoint(cx + 1, cy - 40));
    host::releaseAllKeys();
    EXPECT_EQ(tool->getPickedFace(), middle);
    EXPECT_TRUE(tool->getSurface().empty());

    // A click on nothing removes nothing; with Ctrl the surface is marked,
    // not removed.
    clickWith(*window, 3, 3, false, false);
    EXPECT_EQ(deleted(), std::vector<Face*>{});
    EXPECT_EQ(steps(), 0u);
    clickWith(*window, cx, cy - 40, false, true);
    EXPECT_EQ(deleted(), std::vector<Face*>{}) << "Ctrl removes nothing";
    // The marking covers the whole surface, the clicked face and the one beside it, and stops at
    // the face with another surface number.
    EXPECT_NE(left->mShadeFlags & kFaceMarkedShadeBit, 0);
    EXPECT_NE(middle->mShadeFlags & kFaceMarkedShadeBit, 0);
    EXPECT_EQ(right->mShadeFlags & kFaceMarkedShadeBit, 0) << "another surface of the wall";

    // With Alt only the clicked face goes; Undo brings it back.
    EXPECT_TRUE(isFaceDrawn(pictureAfterEvents(*window), cx, cy - 40));
    clickWith(*window, cx, cy - 40, true, false);
    EXPECT_EQ(deleted(), std::vector<Face*>{middle});
    EXPECT_EQ(steps(), 1u);
    // Removed faces stay in the model with a flag, so the test can go on using their pointers. The
    // picture shows that the flag keeps them from being drawn.
    EXPECT_FALSE(isFaceDrawn(pictureAfterEvents(*window), cx, cy - 40)) << "the background shows where it was";
    EXPECT_TRUE(isFaceDrawn(pictureAfterEvents(*window), cx - 60, cy - 40));
    EXPECT_EQ(window->windowProc(wm::kCommand, kCommandUndo, 0), 1);
    EXPECT_EQ(deleted(), std::vector<Face*>{});
    EXPECT_TRUE(isFaceDrawn(pictureAfterEvents(*window), cx, cy - 40)) << "Undo shows it again";

    // Without Alt the whole surface goes in one step, which one Undo takes
    // back whole; faces linked through shared edges go with the clicked one.
    clickWith(*window, cx, cy - 40, false, false);
    EXPECT_EQ(deleted(), (std::vector<Face*>{left, middle}));
    clickWith(*window, cx - 60, cy + 40, false, false);
    EXPECT_EQ(deleted(), (std::vector<Face*>{left, middle, first, second, third}));
    // Five faces went in two clicks, and each click is one step. The two undos below take them
    // back in the reverse order, first the linked faces and then the wall's surface.
    EXPECT_EQ(steps(), 2u);
    const wxImage bothGone = pictureAfterEvents(*window);
    for (const auto& [x, y] : {std::pair{cx - 60, cy - 40}, {cx, cy - 40}, {cx + 60, cy + 40}}) {
        EXPECT_FALSE(isFaceDrawn(bothGone, x, y)) << x << "," << y;
    }
    EXPECT_TRUE(isFaceDrawn(bothGone, cx + 60, cy - 40)) << "the wall's other surface stays";
    EXPECT_EQ(window->windowProc(wm::kCommand, kCommandUndo, 0), 1);
    EXPECT_EQ(deleted(), (std::vector<Face*>{left, middle}));
    EXPECT_EQ(window->windowProc(wm::kCommand, kCommandUndo, 0), 1);
    EXPECT_EQ(deleted(), std::vector<Face*>{});
    EXPECT_EQ(steps(), 0u);

    window->getEditInfo()->setMode(359);
    // The wall is a local object. Its faces give it up before hideFaces and before it is
    // destroyed.
    for (Face* face : {left, middle, right}) {
        face->setOwner(nullptr);
    }
    hideFaces(scene);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

namespace {

// Whether the pixel, or one of its neighbours across, has the colour: an
// OpenGL line on a pixel boundary may land on either side.
bool hasColourNear(const wxImage& image, int x, int y, const rgbColor& colour)
{
    // Three pixels of one row are looked at, so the tolerance is for lines that run up and down.
    // For a line across the page the row has to be right, and a caller that is not sure of it
    // tries several.
    for (int at = x - 1; at <= x + 1; ++at) {
        if (image.GetRed(at, y) == colour.red && image.GetGreen(at, y) == colour.green &&
            image.GetBlue(at, y) == colour.blue) {
            return true;
        }
    }
    return false;
}

// The colour as 0xRRGGBB, which failures print readably.
uint32_t pixelColour(const wxImage& image, int x, int y)
{
    return uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
}

uint32_t colourValue(const rgbColor& c)
{
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

rgbColor systemColourOf(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return rgbColor(colour.Red(), colour.Green(), colour.Blue());
}

} // namespace

TEST_F(Render3DWindows, TheVectorViewShowsThePaperOfThePageSetUpWithItsPagesAndTheReferenceGridBehindItsLines)
{
    UnitSystemGuard units{false};
    getPrefMgr().setFlag(210, true);
    // A drawing background unlike the workspace colour of the desktop.
    getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(250, 250, 210));
    Render3DWindow* window = openCameraWindow(6);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->drawsVectorView());
    TovelView* view = window->getViewPtr();
    const wxSize size = window->getCanvas()->GetClientSize();
    ASSERT_GT(size.x, 260);
    ASSERT_GT(size.y, 200);
    // The plan origin at the window's top-left corner, 8 pixels to the inch.
    view->setTransform2D(devTrans(size.x, size.y, size.x / 8.0, size.y / 8.0));
    // The sheet's frame at pixels 40 to 200 across and 80 to 160 down.
    sheetSetup& setup = planwin_test::layOutWideSheet(*mDocument->getFloorPlan(1));
    // Both grids are switched off for the first part, so that every pixel there comes from the
    // paper, its pages or the desktop around it.
    editGrid& grid = mDocument->getGenInfo()->getReferenceGrid();
    grid.mShown = false;
    mDocument->getGenInfo()->getSnapGrid().mShown = false;

    const rgbColor paperColour = WindUtilState::getBackgroundColor();
    const uint32_t paper = colourValue(paperColour);
    const uint32_t workspace = colourValue(systemColourOf(wxSYS_COLOUR_APPWORKSPACE));
    const uint32_t shadow = colourValue(systemColourOf(wxSYS_COLOUR_3DDKSHADOW));
    const rgbColor grey(192, 192, 192);
    const rgbColor blue(0, 0, 255);
    // The colours of the desktop come from the system, so it is checked that they can be told from
    // the paper before any pixel is judged by them.
    ASSERT_NE(workspace, paper);
    struct Case {
        int32_t overlap;
        // Where the first two pages meet: 5.25 + share x 8 inches.
        int meetX;
    };
    // An overlap above a fifth counts as a fifth, one below none as none.
    for (const Case& c : std::vector<Case>{{10, 100}, {35, 93}, {-5, 106}}) {
        SCOPED_TRACE(testing::Message() << "overlap " << c.overlap);
        // The second page begins after the first page's share of 8 inches: for an overlap of 10
        // percent 5.25 + 0.9 x 8 = 12.45 inches, or 99.6 pixels at 8 to the inch. 35 counts as 20
        // and gives 93.2; -5 counts as 0 and gives 106.
        getPrefMgr().values().setInt(11, c.overlap);
        const wxImage drawn = drawnPicture(*window);
        ASSERT_TRUE(drawn.IsOk());
        EXPECT_EQ(pixelColour(drawn, 20, 120), workspace);
        EXPECT_EQ(pixelColour(drawn, 60, 120), paper);
        // A quarter inch of shadow right of the paper and below it.
        EXPECT_EQ(pixelColour(drawn, 201, 120), shadow);
        // The paper ends at 160 down and the shadow is 2 pixels thick, so row 161 has its colour
        // and row 164 is the desktop again.
        EXPECT_EQ(pixelColour(drawn, 120, 161), shadow);
        EXPECT_EQ(pixelColour(drawn, 120, 164), workspace);
        EXPECT_TRUE(hasColourNear(drawn, c.meetX, 120, grey));
        EXPECT_EQ(pixelColour(drawn, c.meetX - 3, 120), paper);
        EXPECT_EQ(pixelColour(drawn, c.meetX + 3, 120), paper);
        // The outline of what the pages print, a quarter inch inside.
        EXPECT_TRUE(hasColourNear(drawn, 42, 120, blue));
        // Two pixels left of the paper's edge at 40 the desktop shows: the sheet has no shadow on
        // this side.
        EXPECT_EQ(pixelColour(drawn, 38, 120), workspace);
    }

    // The reference grid over the paper: a step of 2 inches is 16 pixels
    // and drawn in its own colour, NOT-XOR with the paper; a step of 2.5
    // pixels is too fine to draw.
    getPrefMgr().values().setInt(11, 0);
    grid.mShown = true;
    grid.mStyle = false;
    grid.mColor = rgbColor(200, 30, 60);
    grid.mSpacingOverride = 0.0;
    grid.mSpacing = 2.0 * gLengthSubdivisions;
    // The pen joins its bits with those underneath and turns the result round. For a pen of 200 on
    // paper of 250 the differing bits give 50 and the result is 205. The cast cuts the turned int
    // back to one byte.
    const auto notXor = [](uint8_t pen, uint8_t under) { return static_cast<uint8_t>(~(pen ^ under)); };
    const rgbColor line(notXor(grid.mColor.red, paperColour.red), notXor(grid.mColor.green, paperColour.green),
                        notXor(grid.mColor.blue, paperColour.blue));
    const wxImage gridded = drawnPicture(*window);
    ASSERT_TRUE(gridded.IsOk());
    EXPECT_TRUE(hasColourNear(gridded, 128, 100, line)) << "the line at x = 16 inches";
    EXPECT_EQ(pixelColour(gridded, 122, 100), paper);
    EXPECT_TRUE(hasColourNear(gridded, 122, 112, line)) << "the line at y = -14 inches";
    // Dots where the lines of a dotted grid would cross, nothing between.
    grid.mStyle = true;
    const wxImage dotted = drawnPicture(*window);
    // The dot may land one pixel off in either direction, so three rows are tried, each with its
    // three pixels across.
    bool dot = false;
    for (int dy = -1; dy <= 1; ++dy) {
        dot = dot || hasColourNear(dotted, 128, 112 + dy, line);
    }
    EXPECT_TRUE(dot) << "the dot at (16, -14) inches";
    EXPECT_EQ(pixelColour(dotted, 128, 120), paper);
    EXPECT_EQ(pixelColour(dotted, 120, 112), paper);
    grid.mStyle = false;
    // At 6.5 pixels a step the grid is faded towards white by 0.65.
    grid.mSpacing = 6.5 / 8.0 * gLengthSubdivisions;
    // Each channel goes 65 percent of the way to 255, with the fraction cut off: 200 gains 35 of
    // its 55 and becomes 235. The fading comes first and the joining with the paper after it, in
    // this order.
    const auto faded = [](uint8_t c) { return static_cast<uint8_t>(c + static_cast<int>((255 - c) * 0.65)); };
    const rgbColor fadedLine(notXor(faded(grid.mColor.red), paperColour.red),
                             notXor(faded(grid.mColor.green), paperColour.green),
                             notXor(faded(grid.mColor.blue), paperColour.blue));
    const wxImage fine = drawnPicture(*window);
    // The line at x = 13 x 0.8125 inches, 84.5 pixels.
    EXPECT_TRUE(hasColourNear(fine, 84, 100, fadedLine) || hasColourNear(fine, 85, 100, fadedLine));
    grid.mSpacing = 2.5 / 8.0 * gLengthSubdivisions;
    const wxImage tooFine = drawnPicture(*window);
    int notPaper = 0;
    for (int y = 100; y < 110; ++y) {
        for (int x = 110; x < 140; ++x) {
            notPaper += pixelColour(tooFine, x, y) == paper ? 0 : 1;
        }
    }
    EXPECT_EQ(notPaper, 0);

    // Without the sheet shown the window is the drawing background, the
    // grid still over it.
    grid.mSpacing = 2.0 * gLengthSubdivisions;
    // The sheet is switched off at the end, while the grid is back at its coarse step. The places
    // that showed desktop and shadow now have to show the drawing background.
    setup.setShowsSheet(false);
    const wxImage plain = drawnPicture(*window);
    EXPECT_EQ(pixelColour(plain, 20, 120), paper);
    EXPECT_EQ(pixelColour(plain, 201, 120), paper);
    EXPECT_EQ(pixelColour(plain, 100, 120), paper);
    EXPECT_TRUE(hasColourNear(plain, 16, 120, line));
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

namespace {

// A click that comes as soon as the overview opens, before its first frame
// and before its size reached its view, selects what lies under it, as one
// after the frame does.
TEST_F(Render3DWindows, AClickBeforeTheFirstFramePicksTheWallUnderIt)
{
    const PickRadiusGuard radius(1);
    // A wall across the floor, which the overview fits its window to.
    plan& floor = *mDocument->getFloorPlan(1);
    // The wall is built like one drawn by the user: its line, its end vertices, then the floor and
    // the thickness. The update comes last, so that it works with the complete wall before the
    // view opens.
    auto made = std::make_unique<Wall>();
    made->setReferenceLine(pvector(Location2(-120, 0), Location2(120, 0)));
    made->createEndVertices(false);
    Wall* wall = made.release();
    wall->moveToPlan(&floor, nullptr);
    wall->setThickness(6.0);
    wall->update();
    // Opened directly, not through openOverviewWindow, which handles events until a frame is
    // drawn. The frame count of 0 below is the precondition for everything that is tested here.
    floor.openOverview(395, true, planView(), 0);
    auto* window = dynamic_cast<Render3DWindow*>(newWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getFrameCount(), 0) << "the window drew before the click";
    // Both steps are needed before the first frame, where the window may still have to bring its
    // view up to date with its size. Null stands for a query that could not be prepared as well as
    // for one that found nothing.
    const auto pickAt = [&](const Location2& at) {
        FindInfo query(*window->getViewPtr());
        FindInfoResult result(nullptr);
        const bool prepared = window->preparePickQuery(query, at);
        return prepared && window->pickAtPoint(query, result) ? result.mObject : nullptr;
    };
    // The middle is taken from the size the canvas has now, as a user would click what is there on
    // the screen. The wall is expected under it because the overview fits itself to the only thing
    // on the floor.
    const wxSize size = window->getCanvas()->GetClientSize();
    const Location2 middle(std::round(size.x / 2.0), std::round(size.y / 2.0));
    EXPECT_EQ(pickAt(middle), wall) << "the first click picked nothing";
    EXPECT_EQ(pickAt(Location2(3.0, 3.0)), nullptr) << "beside the wall";
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return window->getFrameCount() > 0; }, 5000));
    // The size is read again, since handling the events may have changed it. The pick after the
    // frame has to find the same wall as the one before it.
    const wxSize drawn = window->getCanvas()->GetClientSize();
    const Location2 drawnMiddle(std::round(drawn.x / 2.0), std::round(drawn.y / 2.0));
    EXPECT_EQ(pickAt(drawnMiddle), wall);
    ASSERT_TRUE(window->closeWindow());
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return newWindow() == nullptr; }, 3000));
}

} // namespace
