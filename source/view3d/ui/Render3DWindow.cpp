#include "view3d/ui/Render3DWindow.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/mdi.h>

#include <GL/gl.h>

#include "shell/StatusText.h"
#include "app/frameWindow.h"
#include "dialogs/MessageBoxes.h"
#include "document/CameraViews.h"
#include "document/Document.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Timers.h"
#include "host/GlxLayer.h"
#include "shell/StringTable.h"
#include "error/VixException.h"
#include "view3d/ui/AviMovie.h"
#include "view3d/OpenGLCapturedBuffer.h"
#include "view3d/OpenGLInfo.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/ScreenOverlay.h"
#include "view3d/TextureManager.h"
#include "foundation/Location3.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans3.h"
#include "images/ui/pictureImage.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// The attributes of the frame-buffer format the probe chose for the kind
// (0 multisampled, 1 single, 2 double buffered); none when it found none.
bool probedAttributes(int kind, wxGLAttributes& attributes)
{
    int32_t format = 0;
    try {
        format = getOpenGLInfo().choice(kind).pixelFormat;
    } catch (const std::exception&) {
        format = 0;
    }
    if (format == 0) {
        return false;
    }
    attributes.AddAttribute(host::frameBufferConfigIdAttribute());
    attributes.AddAttribute(format);
    attributes.EndList();
    return wxGLCanvas::IsDisplaySupported(attributes);
}

} // namespace

// The OpenGL surface over the window's canvas. The window's input goes on
// to the canvas underneath, which turns it into the window's messages.
class Render3DWindow::Canvas : public wxGLCanvas {
public:
    Canvas(Render3DWindow& owner, wxWindow* parent, const wxGLAttributes& attributes)
        : wxGLCanvas(parent, attributes, wxID_ANY, wxPoint(0, 0), parent->GetClientSize()), mOwner(&owner)
    {
        Bind(wxEVT_PAINT, &Canvas::onPaint, this);
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
              wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_AUX1_DOWN,
              wxEVT_AUX1_UP, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW}) {
            Bind(type, &Canvas::passMouse, this);
        }
        Bind(wxEVT_KEY_DOWN, &Canvas::passKey, this);
        Bind(wxEVT_KEY_UP, &Canvas::passKey, this);
    }

    void detachOwner() { mOwner = nullptr; }

    // Whether the surface is on the screen and can take a context.
    bool onScreen() const { return IsShownOnScreen() && GetXWindow() != 0; }

    bool makeCurrent(wxGLContext& context) { return mOwner != nullptr && onScreen() && SetCurrent(context); }

    // Draws the frame again without showing it and reads the rectangle of
    // it (client coordinates, top row first); an empty image while the
    // surface cannot draw.
    wxImage readBack(const wxRect& wanted)
    {
        if (mOwner == nullptr || !IsShownOnScreen()) {
            return wxImage();
        }
        const wxSize size = GetClientSize() * GetContentScaleFactor();
        const wxRect rect = wanted.Intersect(wxRect(size));
        if (rect.IsEmpty()) {
            return wxImage();
        }
        std::optional<ScopedGLContext> scope;
        if (!host::hasCurrentGLContext()) {
            scope.emplace([this] { return mOwner->makeContextCurrent(); });
            if (!scope->isCurrent()) {
                return wxImage();
            }
        }
        if (!mOwner->drawForCapture(size.x, size.y)) {
            return wxImage();
        }
        try {
            const OpenGLCapturedBuffer captured(rect.x, rect.y, rect.width, rect.height, size.x, size.y,
                                                OpenGLCapturedBuffer::kBackBuffer);
            // The image takes the bytes (allocated as it frees them).
            auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(rect.width) * rect.height * 3));
            if (bytes == nullptr) {
                return wxImage();
            }
            captured.copyToRGB(bytes);
            return wxImage(rect.width, rect.height, bytes, false);
        } catch (const std::bad_alloc&) {
            return wxImage();
        } catch (const VixException&) {
            return wxImage();
        }
    }

private:
    void passMouse(wxMouseEvent& event)
    {
        wxWindow* under = GetParent();
        if (under == nullptr || mOwner == nullptr) {
            return;
        }
        if (event.GetEventType() == wxEVT_LEFT_DOWN || event.GetEventType() == wxEVT_RIGHT_DOWN) {
            under->SetFocus();
        }
        wxMouseEvent passed(event);
        passed.SetEventObject(under);
        passed.SetId(under->GetId());
        under->GetEventHandler()->ProcessEvent(passed);
    }

    void passKey(wxKeyEvent& event)
    {
        wxWindow* under = GetParent();
        if (under == nullptr || mOwner == nullptr) {
            event.Skip();
            return;
        }
        wxKeyEvent passed(event);
        passed.SetEventObject(under);
        under->GetEventHandler()->ProcessEvent(passed);
    }

    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        if (mOwner == nullptr) {
            return;
        }
        const wxRect damaged = GetUpdateRegion().GetBox();
        if (!damaged.IsEmpty()) {
            mOwner->setPaintArea(damaged.GetLeft(), damaged.GetTop(), damaged.GetRight() + 1, damaged.GetBottom() + 1);
        }
        if (mOwner->paint()) {
            mOwner->onAfterPaint();
        }
    }

    Render3DWindow* mOwner;
};

Render3DWindow::Render3DWindow(viewScene* scene, std::shared_ptr<Document> document, const devTrans* transform,
                               uint16_t style, int32_t mode)
    : Base3DWindow(scene, document, transform, style),
      mState(std::make_unique<State>()),
      mMode(mode)
{
    mState->textman = std::make_unique<TextureManager>();
    mState->backdropOverlay = std::make_unique<BackdropScreenOverlay>();
    mState->cadOverlayBehind = std::make_unique<CADScreenOverlay>();
    mState->cadOverlayFront = std::make_unique<CADScreenOverlay>();
    const double inch = document != nullptr && document->isMetric() ? 2.5 : 1.0;
    mState->options = RenderOptions(inch);
    mState->options.loadPreview(readRenderPreferenceRecord(false));
    mState->frontPolygonMode = 2 + (mState->options.wireframe ? 0 : 1);
    try {
        mState->multisample = getOpenGLInfo().multisampleUsable();
        mState->lights = LightSet(getOpenGLInfo().maxLights);
    } catch (const std::exception&) {
        mState->multisample = false;
    }
    if (mode == 7 || mode == 8) {
        if (!offersOcclusionQueries()) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNoOcclusionQueriesMessage);
        }
    }
    // While the window records a walk-through, each frame it draws is one
    // of the movie.
    mState->frameRecorder = [](Render3DWindow& window) {
        if (window.getMovie().isRecording()) {
            window.getMovie().recordFrame(&window);
        }
    };
}

bool Render3DWindow::offersOcclusionQueries()
{
    try {
        return getOpenGLInfo().extensions.find("GL_ARB_occlusion_query") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

Render3DWindow::~Render3DWindow()
{
    if (mCanvas != nullptr) {
        mCanvas->detachOwner();
    }
    if (mState->context != nullptr) {
        // The objects keep no record of a window that is gone.
        forgetDisplayLists();
        // The textures go with the context.
        mState->textman->forgetTextures();
        // The context goes with its canvas: nothing is current afterwards.
        if (host::hasCurrentGLContext()) {
            host::releaseCurrentGLContext();
        }
        mState->context.reset();
    }
}

bool Render3DWindow::create(int32_t kind, const std::string& title)
{
    const int formatKind = mState->multisample ? 0 : (mState->options.doubleBuffer ? 2 : 1);
    wxGLAttributes attributes;
    const bool formatFound = probedAttributes(formatKind, attributes);
    if (!formatFound) {
        // Without an OpenGL format the window cannot draw at all.
        showWarningById(nullptr, 2846, 2845);
        return false;
    }
    if (!Base3DWindow::create(kind, title)) {
        return false;
    }
    wxWindow* under = getCanvas();
    if (under == nullptr) {
        return false;
    }
    mCanvas = new Canvas(*this, under, attributes);
    mCanvas->SetCursor(under->GetCursor());
    mCanvas->Show(true);
    mState->context = std::make_unique<wxGLContext>(mCanvas);
    mState->contextCreated = mState->context->IsOK();
    if (!mState->contextCreated) {
        mState->context.reset();
        showWarningById(nullptr, 2846, 2845);
    }
    const wxSize size = under->GetClientSize();
    mState->viewport[6] = size.x;
    mState->viewport[7] = size.y;
    return true;
}

bool Render3DWindow::canvasOnScreen() const
{
    return mCanvas != nullptr && mCanvas->onScreen();
}

bool Render3DWindow::makeContextCurrent()
{
    return mCanvas != nullptr && mState->context != nullptr && mCanvas->makeCurrent(*mState->context);
}

bool Render3DWindow::resizeViewport(int32_t width, int32_t height)
{
    State& state = *mState;
    if ((width == state.viewport[6] && height == state.viewport[7]) || state.context == nullptr || state.closing) {
        return false;
    }
    state.viewport[6] = width;
    state.viewport[7] = height;
    if (width <= 2 || height <= 2) {
        return false;
    }
    {
        const ScopedGLContext scope([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
        if (scope.isCurrent()) {
            glViewport(0, 0, width, height);
        }
    }
    leaveFinalView();
    if (mCanvas != nullptr) {
        mCanvas->Refresh(false);
    }
    return true;
}

void Render3DWindow::onSize(int32_t width, int32_t height)
{
    if (mCanvas != nullptr && width > 0 && height > 0) {
        mCanvas->SetSize(0, 0, width, height);
    }
    const auto w = static_cast<int16_t>(width);
    const auto h = static_cast<int16_t>(height);
    // A size that came while the window was not yet live reached the
    // viewport but not the view: the view takes it when it comes again.
    const bool viewLacksSize = width >= 2 && height >= 2 && !viewHasDeviceSize(width, height);
    if (resizeViewport(w, h) || mState->context == nullptr || viewLacksSize) {
        Base3DWindow::onSize(width, height);
    }
}

void Render3DWindow::leaveFinalView()
{
    if (!mState->options.previewSettings) {
        dropDisplayLists();
        mState->options.loadPreview(readRenderPreferenceRecord(false));
        mState->rebuildNeeded = true;
    }
}

void Render3DWindow::refreshWindow()
{
    Base3DWindow::refreshWindow();
    if (mCanvas != nullptr) {
        mCanvas->Refresh(false);
    }
}

void Render3DWindow::afterCameraChange()
{
    if (mCanvas != nullptr) {
        mCanvas->Refresh(false);
    }
}

void Render3DWindow::beginInteraction()
{
    mInteracting = true;
}

void Render3DWindow::endInteraction()
{
    if (mInteracting) {
        mInteracting = false;
        refreshWindow();
    }
}

void Render3DWindow::markForRebuild()
{
    ++mRebuilds;
    mState->rebuildNeeded = true;
    if (mCanvas != nullptr) {
        mCanvas->Refresh(false);
    }
}

bool Render3DWindow::onLeftButtonDown(const mouseEvent& event)
{
    return mState->frameDrawn && !mState->drawingScene ? Base3DWindow::onLeftButtonDown(event) : true;
}

bool Render3DWindow::onLeftButtonUp(const mouseEvent& event)
{
    return mState->frameDrawn && !mState->drawingScene ? Base3DWindow::onLeftButtonUp(event) : true;
}

bool Render3DWindow::onMouseMove(const mouseEvent& event)
{
    return mState->frameDrawn && !mState->drawingScene ? Base3DWindow::onMouseMove(event) : true;
}

namespace {

// Sets a flag for its lifetime and puts the old value back.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~FlagScope() { mFlag = mWas; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

constexpr int kFinalViewText = 8354;

} // namespace

bool Render3DWindow::paint()
{
    State& state = *mState;
    if (state.painting) {
        return false;
    }
    const FlagScope painting(state.painting);
    const StatusTextDeferral statusAfterDrawing;
    const showDrawTime timer(7250);
    bool drawn = false;
    try {
        TovelView* view = getViewPtr();
        viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
        if (state.context == nullptr || state.closing || scene == nullptr || mCanvas == nullptr) {
            return false;
        }
        // The floors' models are built before their faces are taken.
        if (scene->buildShownModels()) {
            state.rebuildNeeded = true;
        }
        const wxSize size = mCanvas->GetClientSize() * mCanvas->GetContentScaleFactor();
        state.viewport[6] = size.x;
        state.viewport[7] = size.y;
        // Only the damaged rectangle, where partial repaints are drawn; the
        // line techniques always draw the whole window.
        const bool subRect = state.options.subViewport && mMode != 5 && mMode != 7 && mMode != 8;
        const std::array<int32_t, 4> area =
            state.paintAreaKnown ? state.paintArea : std::array<int32_t, 4>{0, 0, size.x, size.y};
        state.paintAreaKnown = false;
        setViewportRect(subRect, area[0], area[1], area[2], area[3]);
        if (size.x < 1 || size.y < 1 || state.viewport[4] < 1 || state.viewport[5] < 1) {
            return false;
        }
        if (state.viewport[4] < size.x || state.viewport[5] < size.y) {
            // A partial repaint always shows the preview settings.
            leaveFinalView();
        }
        showStatusText(2872);
        const ScopedGLContext scope([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
        if (!scope.isCurrent()) {
            return false;
        }
        applyViewport(subRect);
        // The "Render Final" settings take long: the user is told at once
        // how to stop the frame.
        if (!state.options.previewSettings) {
            drawCenteredMessage(loadResourceString(kFinalViewText), size.x, size.y);
            if (state.options.doubleBuffer) {
                mCanvas->SwapBuffers();
            }
        }
        if (!state.scenePrepared) {
            // The preparation shows its progress over the cleared window.
            clearToBackground();
            if (state.options.doubleBuffer) {
                mCanvas->SwapBuffers();
            }
            glFinish();
            prepareSceneFully();
        }
        setupGLState();
        prepareScene();
        drawScene();
        if (state.frameRecorder) {
            state.frameRecorder(*this);
        }
        if (state.options.doubleBuffer) {
            mCanvas->SwapBuffers();
        }
        glFinish();
        ++state.frames;
        // The glass house counts what it sent; the other techniques the
        // faces drawn. (The face count less the triangles sent would be 0,
        // or less, whenever the faces are sent whole.)
        const int32_t shown = mMode == 1 ? state.triangles : state.surfaces;
        // A frame that ends after its tab was left (the preparation lets the
        // user go on) leaves the status bar to the window now in front.
        if (canvasOnScreen()) {
            setMainStatusText(loadResourceString(2877) + std::to_string(shown) + loadResourceString(2885));
        }
        state.frameDrawn = true;
        drawn = true;
    } catch (const std::bad_alloc&) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kOutOfMemoryMessage);
    } catch (...) {
        if (state.paintErrors == 0) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPaintErrorMessage);
        } else {
            showStatusText(2873);
        }
        ++state.paintErrors;
    }
    return drawn;
}

void Render3DWindow::setViewportRect(bool subRect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    std::array<int32_t, 8>& viewport = mState->viewport;
    const int32_t clientWidth = viewport[6];
    const int32_t clientHeight = viewport[7];
    if (subRect) {
        viewport[0] = left;
        viewport[2] = right;
        viewport[1] = clientHeight - top;
        viewport[3] = clientHeight - bottom;
        viewport[4] = right - left;
        viewport[5] = bottom - top;
    } else {
        viewport[0] = 0;
        viewport[3] = 0;
        viewport[2] = viewport[4] = clientWidth;
        viewport[1] = viewport[5] = clientHeight;
    }
}

void Render3DWindow::applyViewport(bool subRect)
{
    const std::array<int32_t, 8>& viewport = mState->viewport;
    if (subRect && (viewport[4] < viewport[6] || viewport[5] < viewport[7])) {
        glViewport(viewport[0], viewport[3], viewport[4], viewport[5]);
        glScissor(viewport[0], viewport[3], viewport[4], viewport[5]);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glViewport(0, 0, viewport[6], viewport[7]);
        glDisable(GL_SCISSOR_TEST);
    }
}

void Render3DWindow::setPaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    mState->paintArea = {left, top, right, bottom};
    mState->paintAreaKnown = true;
}

bool Render3DWindow::drawForCapture(int32_t width, int32_t height)
{
    State& state = *mState;
    if (state.drawingScene || state.context == nullptr || state.closing) {
        return false;
    }
    glViewport(0, 0, width, height);
    // A capture draws the whole picture, whatever the last paint drew.
    const std::array<int32_t, 8> painted = state.viewport;
    if (painted[4] != painted[6] || painted[5] != painted[7]) {
        setViewportRect(false, 0, 0, painted[6], painted[7]);
    }
    setupGLState();
    prepareScene();
    const bool drawn = drawScene();
    state.viewport = painted;
    return drawn;
}

std::unique_ptr<imageObj> Render3DWindow::captureRect(const wxRect& rect)
{
    if (mCanvas == nullptr) {
        return nullptr;
    }
    wxImage image = mCanvas->readBack(rect);
    if (!image.IsOk()) {
        return nullptr;
    }
    return std::make_unique<pictureImage>(std::move(image));
}

std::unique_ptr<imageObj> Render3DWindow::captureClient(bool update)
{
    if (mCanvas == nullptr) {
        return nullptr;
    }
    if (update) {
        mCanvas->Refresh(false);
        mCanvas->Update();
    }
    return captureRect(wxRect(mCanvas->GetClientSize()));
}

wxWindow* Render3DWindow::getRenderCanvas() const
{
    return mCanvas;
}

int32_t Render3DWindow::getFrameCount() const
{
    return mState->frames;
}

rgbColor Render3DWindow::getBackground() const
{
    return mState->background;
}

RenderOptions& Render3DWindow::getOptions()
{
    return mState->options;
}

const RenderFaceLists& Render3DWindow::getFaceLists() const
{
    return mState->lists;
}

const MaterialTable& Render3DWindow::getMaterials() const
{
    return mState->materials;
}

bool Render3DWindow::isContextCreated() const
{
    return mState->contextCreated;
}

bool Render3DWindow::isFrameDrawn() const
{
    return mState->frameDrawn;
}

int32_t Render3DWindow::getPaintErrors() const
{
    return mState->paintErrors;
}

int32_t Render3DWindow::getTriangleCount() const
{
    return mState->triangles;
}

int32_t Render3DWindow::getSurfaceCount() const
{
    return mState->surfaces;
}

const std::array<int32_t, 8>& Render3DWindow::getViewport() const
{
    return mState->viewport;
}

void Render3DWindow::setFrameRecorder(std::function<void(Render3DWindow&)> recorder)
{
    mState->frameRecorder = std::move(recorder);
}

// --- Opening the windows of a sheet's 3D views --------------------------------------------

namespace {

TovelView* open3DWindow(const View3DWindowRequest& request)
{
    TovelView* planView = request.planView;
    const std::shared_ptr<Document> document =
        planView != nullptr ? planView->getDocumentHolder() : std::shared_ptr<Document>();
    if (document == nullptr || request.scene == nullptr) {
        return nullptr;
    }
    Base3DWindow* window =
        request.rendered
            ? new Render3DWindow(request.scene, document, &request.transform, request.style, request.mode)
            : new Base3DWindow(request.scene, document, &request.transform, request.style);
    TovelView* view = window->isLive() ? window->getViewPtr() : nullptr;
    if (view != nullptr) {
        view->setViewScene(request.scene);
        view->setFloorNumber(request.scene->getFloorNumber());
    }
    if (view == nullptr || !window->create(k3DWindowKind, request.name)) {
        // The scene stays the caller's: the window lets go of it first.
        if (view != nullptr) {
            view->setViewScene(nullptr);
            view->setBasePlanPtr(nullptr);
        }
        if (window->getNativeFrame() == nullptr) {
            delete window;
        } else {
            window->closeWindow();
        }
        return nullptr;
    }
    window->activate();
    // Mouse drags turn the camera of a new 3D window from the start.
    startInStartingMode(*window);
    return view;
}

bool isWindowMaximized(const TovelView& view)
{
    const mdiWindow* window = view.getMdiWindow();
    const wxMDIChildFrame* frame = window != nullptr ? window->getNativeFrame() : nullptr;
    return frame != nullptr && frame->IsMaximized();
}

} // namespace

void installView3DWindows()
{
    View3DWindowHooks installed;
    installed.open = open3DWindow;
    installed.isMaximized = isWindowMaximized;
    installed.zoomToContents = [](TovelView& view) {
        if (auto* window = dynamic_cast<Base3DWindow*>(view.getMdiWindow())) {
            window->zoomToContents();
        }
    };
    setView3DWindowHooks(std::move(installed));
}
