/*
 * Puts an OpenGL canvas in the place of a dialog item and paints a square on it in the current
 * material's texture or colour. Setting a material or asking for a refresh just marks the canvas
 * stale and queues a repaint. The next paint makes the context if there is none, rebuilds the
 * texture and display list when they are stale, draws, and keeps the middle pixel for
 * getDrawnCentre. Releasing drops context, list and texture and marks the canvas stale, so that a
 * later paint starts over.
 */
#include "view3d/openglPreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/sizer.h>

#include <GL/gl.h>

#include "dialogs/modalDialog.h"
#include "images/pictureImage.h"
#include "materials/matDesc.h"

namespace {

// The grey the square stands on.
constexpr float kBackground = 0.75f;
// The part of the window's shorter side the square leaves free around it.
constexpr double kOpenglPreviewMargin = 0.1;

// The list has to be closed with EndList before the canvas takes it. Double buffering matters
// beyond flicker: the paint reads its result from the back buffer.
wxGLAttributes previewAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

} // namespace

class openglPreview::Canvas : public wxGLCanvas {
public:
    Canvas(openglPreview& owner, wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
        : wxGLCanvas(parent, previewAttributes(), id, position, size), mOwner(owner)
    {
        Bind(wxEVT_PAINT, &Canvas::onPaint, this);
        // The whole window is drawn by OpenGL: no background erase between.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    }
    ~Canvas() override { release(); }

    void invalidate() { mStale = true; }

    // OpenGL names can be deleted only while their context is current, and a window that is not on
    // screen cannot be relied on for that; then the names are simply dropped with the context. A
    // second call finds no context and changes nothing.
    void release()
    {
        if (mContext != nullptr && (mList != 0 || mTexture != 0) && IsShownOnScreen()) {
            SetCurrent(*mContext);
            if (mList != 0) {
                glDeleteLists(mList, 1);
            }
            if (mTexture != 0) {
                glDeleteTextures(1, &mTexture);
            }
        }
        // Zero makes build and upload ask for new names, since the old ones mean nothing in the
        // next context.
        mList = 0;
        mTexture = 0;
        mContext.reset();
        mStale = true;
    }

    bool drawn = false;
    rgbColor centre;

private:
    void onPaint(wxPaintEvent&)
    {
        // The paint DC must exist even on the early returns below, or Windows keeps sending paint
        // events for the same area.
        wxPaintDC dc(this);
        if (!IsShownOnScreen()) {
            return;
        }
        if (mContext == nullptr) {
            mContext = std::make_unique<wxGLContext>(this);
            mStale = true;
        }
        if (!mContext->IsOK() || !SetCurrent(*mContext)) {
            return;
        }
        // The viewport counts physical pixels: a 100 x 80 client area at a scale factor of 2 gives
        // 200 x 160.
        const wxSize size = GetClientSize() * GetContentScaleFactor();
        glViewport(0, 0, size.x, size.y);
        glClearColor(kBackground, kBackground, kBackground, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with the origin at the bottom left, so build can place the square
        // in pixels.
        glOrtho(0, size.x, 0, size.y, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The context is current only from here on, which is why invalidate sets a flag instead of
        // rebuilding at once.
        if (mStale) {
            build(size);
        }
        if (mList != 0) {
            glCallList(mList);
        }
        glFinish();
        unsigned char pixel[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Read before the swap, because the back buffer's contents are undefined after it.
        glReadBuffer(GL_BACK);
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        centre = rgbColor(pixel[0], pixel[1], pixel[2]);
        drawn = true;
        SwapBuffers();
    }

    // The square of the material, kept in the display list; the texture
    // picture is loaded into the texture.
    void build(const wxSize& size)
    {
        mStale = false;
        if (mList == 0) {
            mList = glGenLists(1);
        }
        const std::shared_ptr<matDesc>& material = mOwner.mMaterial;
        std::shared_ptr<imageObj> picture = material != nullptr ? material->getTextureImage() : nullptr;
        const auto* image = dynamic_cast<const pictureImage*>(picture.get());
        const bool textured = image != nullptr && image->getImage().IsOk();
        // Loaded before the list is opened: inside it the texture calls would be recorded and the
        // pixels sent again at each replay.
        if (textured) {
            upload(image->getImage());
        }
        // For a 200 x 160 window the side is 160 * 0.8 = 128, which puts left at 36 and bottom at
        // 16.
        const double side = std::min(size.x, size.y) * (1.0 - 2.0 * kOpenglPreviewMargin);
        const double left = (size.x - side) / 2.0;
        const double bottom = (size.y - side) / 2.0;
        const double turn = material != nullptr ? material->getTextureRotation() * M_PI / 180.0 : 0.0;
        // Recording replaces what the list held before. Without a material it ends up empty, and
        // the window shows just the background.
        glNewList(mList, GL_COMPILE);
        if (material != nullptr) {
            const rgbColor& colour = material->getColour();
            if (textured) {
                // The picture is tinted when it is loaded, if at all.
                glColor3ub(255, 255, 255);
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, mTexture);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            } else {
                glColor3ub(colour.red, colour.green, colour.blue);
            }
            glBegin(GL_QUADS);
            const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& corner : corners) {
                // The picture turns about the square's middle.
                const double u = corner[0] - 0.5;
                const double v = corner[1] - 0.5;
                // At 90 degrees the corner (0, 0) has u = v = -0.5 and gets the texture coordinate
                // (1, 0). Other angles can leave the range 0 to 1, which the repeat wrapping set
                // in upload takes care of.
                glTexCoord2d(0.5 + u * std::cos(turn) - v * std::sin(turn), 0.5 + u * std::sin(turn) + v * std::cos(turn));
                glVertex2d(left + corner[0] * side, bottom + corner[1] * side);
            }
            glEnd();
            if (textured) {
                glDisable(GL_TEXTURE_2D);
            }
        }
        glEndList();
    }

    void upload(const wxImage& picture)
    {
        if (mTexture == 0) {
            glGenTextures(1, &mTexture);
        }
        glBindTexture(GL_TEXTURE_2D, mTexture);
        // Rows are packed at 3 bytes a pixel, so their length need not be a multiple of the
        // default alignment of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // No mipmaps are loaded, and the default minifying filter would leave the texture
        // incomplete without them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Rows go bottom up in OpenGL.
        const int width = picture.GetWidth();
        const int height = picture.GetHeight();
        std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
        const unsigned char* data = picture.GetData();
        // For a height of 3, row 0 is copied from source row 2, row 1 from row 1 and row 2 from
        // row 0.
        for (int y = 0; y < height; ++y) {
            std::copy_n(data + static_cast<size_t>(height - 1 - y) * width * 3, static_cast<size_t>(width) * 3,
                        rows.data() + static_cast<size_t>(y) * width * 3);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    }

    openglPreview& mOwner;
    std::unique_ptr<wxGLContext> mContext;
    GLuint mList = 0;
    GLuint mTexture = 0;
    bool mStale = true;
};

// Without the item or its parent mCanvas stays null, and the other methods then do nothing or
// return false.
openglPreview::openglPreview(TovelView* view, modalDialog* dialog, int32_t placeholderId, int32_t windowId, int page)
    : mView(view)
{
    wxWindow* placeholder = dialog != nullptr ? dialog->getItemHandle(placeholderId, page) : nullptr;
    if (placeholder == nullptr || placeholder->GetParent() == nullptr) {
        return;
    }
    // An item that has not been laid out yet has no width, so its minimum size is taken.
    const wxSize size = placeholder->GetSize().x > 0 ? placeholder->GetSize() : placeholder->GetMinSize();
    mCanvas = new Canvas(*this, placeholder->GetParent(), windowId, placeholder->GetPosition(), size);
    mCanvas->SetMinSize(size);
    if (wxSizer* sizer = placeholder->GetContainingSizer()) {
        sizer->Replace(placeholder, mCanvas);
    }
    placeholder->Hide();
    mCanvas->MoveAfterInTabOrder(placeholder);
}

openglPreview::~openglPreview()
{
    if (mCanvas != nullptr) {
        mCanvas->release();
    }
}

void openglPreview::setMaterial(std::shared_ptr<matDesc> material)
{
    mMaterial = std::move(material);
    refresh();
}

// Needed also after the same material object was changed in place, as the canvas reads it again
// only when stale.
void openglPreview::refresh()
{
    if (mCanvas != nullptr) {
        mCanvas->invalidate();
        mCanvas->Refresh(false);
    }
}

void openglPreview::release()
{
    if (mCanvas != nullptr) {
        mCanvas->release();
    }
}

wxWindow* openglPreview::getWindow() const
{
    return mCanvas;
}

// Tells of the last paint, not of the current material: after setMaterial the old colour is
// returned until the window has been painted again.
bool openglPreview::getDrawnCentre(rgbColor& colour) const
{
    if (mCanvas == nullptr || !mCanvas->drawn) {
        return false;
    }
    colour = mCanvas->centre;
    return true;
}
