/*
 * Puts an OpenGL canvas over a 3D window's client area, paints the scene's faces on it and reads
 * pictures back from it. A paint event makes the GL context current, draws a complete frame into
 * the back buffer, swaps it and tells the window; a capture draws the same frame but reads it
 * instead of showing it. Camera, size and scene changes therefore only have to request a repaint.
 * Mouse and key events are copied to the canvas underneath. The functions at the end create such
 * windows for a sheet's 3D views and are installed as hooks.
 */
#include "view3d/Render3DWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/mdi.h>

#include <GL/gl.h>

#include "document/CameraViews.h"
#include "foundation/Location3.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans3.h"
#include "images/pictureImage.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/viewScene.h"

namespace {

// Both the support check in create and the canvas itself use these attributes, so what is tested
// is what is asked for.
wxGLAttributes renderAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

// The grey of a face by its shade level (up to 127 where the model shaded
// it); unshaded faces are a light grey.
float faceGrey(const Face& face)
{
    const int level = face.getShadeLevel();
    // Level 10 is raised to 20 and gives about 0.16, level 64 gives about 0.50, and level 0 or
    // below takes the fixed 0.7.
    return level > 0 ? static_cast<float>(std::clamp(level, 20, 127)) / 127.0f : 0.7f;
}

} // namespace

// The OpenGL surface over the window's canvas. The window's input goes on
// to the canvas underneath, which turns it into the window's messages.
class Render3DWindow::Canvas : public wxGLCanvas {
public:
    Canvas(Render3DWindow& owner, wxWindow* parent)
        : wxGLCanvas(parent, renderAttributes(), wxID_ANY, wxPoint(0, 0), parent->GetClientSize()), mOwner(&owner)
    {
        Bind(wxEVT_PAINT, &Canvas::onPaint, this);
        // The empty handler keeps the background from being erased before a paint, which would
        // flicker, since each frame clears the whole surface itself.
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
    // The GL context is released before the wxGLCanvas base it was made for is destroyed.
    ~Canvas() override { mContext.reset(); }

    // From here on makeCurrent refuses and input is no longer passed on, so a late event cannot
    // reach the destroyed window.
    void detachOwner() { mOwner = nullptr; }
    void dropPrepared() { mPrepared = false; }

    // Counts frames that were painted and swapped; those drawn by readBack are left out.
    int32_t frames = 0;
    // Set by drawFrame, so it keeps its default value until the first frame.
    rgbColor background;

    // Draws the frame again without showing it and reads the rectangle of
    // it (client coordinates, top row first); an empty image while the
    // surface cannot draw.
    wxImage readBack(const wxRect& wanted)
    {
        if (!makeCurrent()) {
            return wxImage();
        }
        const wxSize size = GetClientSize() * GetContentScaleFactor();
        const wxRect rect = wanted.Intersect(wxRect(size));
        if (rect.IsEmpty()) {
            return wxImage();
        }
        // The back buffer's content is undefined after a swap, so the frame is drawn anew before
        // it is read.
        drawFrame(size);
        std::vector<unsigned char> rows(static_cast<size_t>(rect.width) * rect.height * 3);
        // The rows are packed tightly. With the default alignment of 4 a row 5 pixels wide would
        // take 16 bytes instead of 15, and the read would run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        // OpenGL counts y from the bottom: in a surface 100 high, a rectangle at y 10 and 20 high
        // starts at 100 - 10 - 20 = 70.
        glReadPixels(rect.x, size.y - rect.y - rect.height, rect.width, rect.height, GL_RGB, GL_UNSIGNED_BYTE,
                     rows.data());
        wxImage image(rect.width, rect.height);
        unsigned char* data = image.GetData();
        const size_t stride = static_cast<size_t>(rect.width) * 3;
        // OpenGL rows go bottom up.
        for (int y = 0; y < rect.height; ++y) {
            std::memcpy(data + static_cast<size_t>(y) * stride,
                        rows.data() + static_cast<size_t>(rect.height - 1 - y) * stride, stride);
        }
        return image;
    }

private:
    void passMouse(wxMouseEvent& event)
    {
        wxWindow* under = GetParent();
        if (under == nullptr || mOwner == nullptr) {
            return;
        }
        if (event.GetEventType() == wxEVT_LEFT_DOWN || event.GetEventType() == wxEVT_RIGHT_DOWN) {
            // The click lands on this surface, so the canvas underneath has to be given the
            // keyboard focus explicitly.
            under->SetFocus();
        }
        // A copy is sent, with the canvas underneath as its source and id. The position needs no
        // change because this surface sits at (0, 0) of its parent.
        wxMouseEvent passed(event);
        passed.SetEventObject(under);
        passed.SetId(under->GetId());
        under->GetEventHandler()->ProcessEvent(passed);
    }

    void passKey(wxKeyEvent& event)
    {
        wxWindow* under = GetParent();
        if (under == nullptr || mOwner == nullptr) {
            // Without an owner the key is left to the default handling.
            event.Skip();
            return;
        }
        wxKeyEvent passed(event);
        passed.SetEventObject(under);
        under->GetEventHandler()->ProcessEvent(passed);
    }

    bool makeCurrent()
    {
        if (mOwner == nullptr || !IsShownOnScreen()) {
            return false;
        }
        // The context is made on first use, after the check that the surface is on screen, because
        // some platforms cannot make a context current on a window not yet shown.
        if (mContext == nullptr) {
            mContext = std::make_unique<wxGLContext>(this);
            mPrepared = false;
        }
        return mContext->IsOK() && SetCurrent(*mContext);
    }

    void onPaint(wxPaintEvent&)
    {
        // A paint handler has to create this DC even when nothing can be drawn; on Windows the
        // area would otherwise stay invalid and paint events would keep coming.
        wxPaintDC dc(this);
        if (!makeCurrent()) {
            return;
        }
        drawFrame(GetClientSize() * GetContentScaleFactor());
        SwapBuffers();
        ++frames;
        // The owner is not null here, since makeCurrent has checked it, and it is told only after
        // the frame is shown.
        mOwner->onAfterPaint();
    }

    // The frame in the back buffer: cleared to the background, then the
    // scene's faces.
    void drawFrame(const wxSize& size)
    {
        // Viewport, background and matrices are set for every frame, so a resize or a new
        // background colour needs nothing but a repaint.
        glViewport(0, 0, size.x, size.y);
        background = WindUtilState::getBackgroundColor();
        glClearColor(background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Device pixels, y down as the view's transform has them; device z
        // runs from 0 on the near plane to -2 on the far one, which this
        // maps to depths from 0.25 to 0.75, the nearer the smaller.
        glOrtho(0.0, size.x, size.y, 0.0, -1.0, 3.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        mPrepared = true;
        drawFaces();
        // Waits until the drawing is complete before the caller swaps or reads the buffer.
        glFinish();
    }

    void drawFaces()
    {
        TovelView* view = mOwner->getViewPtr();
        viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
        if (scene == nullptr) {
            return;
        }
        const devTrans3& transform = view->getDevTrans3();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        for (const Face* face : scene->getFaces()) {
            // Fewer than three vertices make no polygon, so such a face gets no edges either.
            if (face == nullptr || face->getVertices().size() < 3) {
                continue;
            }
            const float grey = faceGrey(*face);
            glColor3f(grey, grey, grey);
            glBegin(GL_POLYGON);
            for (const Location3& point : face->getVertices()) {
                // Points are transformed here for every frame rather than by a GL matrix, so a
                // moved camera takes effect at the next paint.
                const Location3 device = transform.planToDevice3(point);
                glVertex3d(device.x, device.y, device.z);
            }
            glEnd();
            // Edges repeat the transform for each vertex; leaving them out during navigation saves
            // that work.
            if (!mOwner->isInteracting()) {
                glColor3f(0.0f, 0.0f, 0.0f);
                glBegin(GL_LINE_LOOP);
                for (const Location3& point : face->getVertices()) {
                    const Location3 device = transform.planToDevice3(point);
                    glVertex3d(device.x, device.y, device.z);
                }
                glEnd();
            }
        }
        glDisable(GL_DEPTH_TEST);
    }

    // Null once the window is gone; the native surface may outlive it.
    Render3DWindow* mOwner;
    std::unique_ptr<wxGLContext> mContext;
    bool mPrepared = false;
};

Render3DWindow::Render3DWindow(viewScene* scene, std::shared_ptr<Document> document, const devTrans* transform,
                               uint16_t style, int32_t mode)
    : Base3DWindow(scene, std::move(document), transform, style),
      mMode(mode)
{
}

Render3DWindow::~Render3DWindow()
{
    // The canvas is a child window that its wx parent deletes, so it is only detached here.
    if (mCanvas != nullptr) {
        mCanvas->detachOwner();
    }
}

bool Render3DWindow::create(int32_t kind, const std::string& title)
{
    // Checked before the base class makes anything, so a display without support leaves no native
    // window behind.
    if (!wxGLCanvas::IsDisplaySupported(renderAttributes())) {
        return false;
    }
    if (!Base3DWindow::create(kind, title)) {
        return false;
    }
    wxWindow* under = getCanvas();
    if (under == nullptr) {
        return false;
    }
    mCanvas = new Canvas(*this, under);
    // The surface covers the canvas underneath, so it needs that canvas's cursor for the pointer
    // to look the same.
    mCanvas->SetCursor(under->GetCursor());
    mCanvas->Show(true);
    return true;
}

void Render3DWindow::onSize(int32_t width, int32_t height)
{
    Base3DWindow::onSize(width, height);
    // An empty size, as when the window is minimized, is ignored and the surface keeps its last
    // one.
    if (mCanvas != nullptr && width > 0 && height > 0) {
        mCanvas->SetSize(0, 0, width, height);
        mCanvas->Refresh(false);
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
    // An end without a matching begin does nothing, so a repeated call costs no repaint.
    if (mInteracting) {
        mInteracting = false;
        refreshWindow();
    }
}

void Render3DWindow::markForRebuild()
{
    ++mRebuilds;
    if (mCanvas != nullptr) {
        mCanvas->dropPrepared();
        mCanvas->Refresh(false);
    }
}

std::unique_ptr<imageObj> Render3DWindow::captureRect(const wxRect& rect)
{
    if (mCanvas == nullptr) {
        return nullptr;
    }
    wxImage image = mCanvas->readBack(rect);
    // The image is invalid when the surface is not on screen or the rectangle lies wholly outside
    // it; the caller then gets null.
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
        // Update handles the pending paint at once, so the window shows the current state before
        // the picture is read.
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
    return mCanvas != nullptr ? mCanvas->frames : 0;
}

rgbColor Render3DWindow::getBackground() const
{
    return mCanvas != nullptr ? mCanvas->background : rgbColor();
}

// --- Opening the windows of a sheet's 3D views --------------------------------------------

namespace {

// Answers the view of the new window, or null when the document, the scene, the view or the native
// window is lacking. The window is given the scene before create runs, so a paint during creation
// already finds it.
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
        // Without a native frame nothing can be closed, so the object is deleted directly;
        // otherwise the frame has to go too, through closeWindow.
        if (window->getNativeFrame() == nullptr) {
            delete window;
        } else {
            window->closeWindow();
        }
        return nullptr;
    }
    window->activate();
    return view;
}

bool isWindowMaximized(const TovelView& view)
{
    const mdiWindow* window = view.getMdiWindow();
    // A view without a window, or a window without its native frame, counts as not maximized.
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
        // The cast yields null for a view without a window or in another kind of window, and the
        // request is then ignored.
        if (auto* window = dynamic_cast<Base3DWindow*>(view.getMdiWindow())) {
            window->zoomToContents();
        }
    };
    setView3DWindowHooks(std::move(installed));
}
