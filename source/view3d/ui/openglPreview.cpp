#include "view3d/openglPreview.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/sizer.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "dialogs/modalDialog.h"
#include "document/genPlanInfo.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "images/ui/pictureImage.h"
#include "materials/matDesc.h"
#include "shell/TovelView.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderMaterials.h"
#include "view3d/RenderUtil.h"

namespace {

constexpr long long kPreviewReleaseFailed = 314007998;
// The ambient level without plan settings.
constexpr float kPreviewDefaultAmbient = 0.67f;
constexpr int kPreviewColumns = 10;
constexpr int kPreviewRows = 16;

wxGLAttributes previewAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

// The step's text when OpenGL flags an error after it.
void checkPreviewStep(const char* step)
{
    if (glGetError() != GL_NO_ERROR) {
        // Later flags belong to the same failure.
        while (glGetError() != GL_NO_ERROR) {
        }
        throw OpenGLException(step);
    }
}

// Forbids the wait cursor for a paint and gives the permission back at its
// end, also when a step fails.
class PreviewWaitCursorScope {
public:
    PreviewWaitCursorScope() : mManager(WaitCursorManager::getInstance()), mEnabled(mManager.isEnabled())
    {
        mManager.setEnabled(false);
    }
    ~PreviewWaitCursorScope() { mManager.setEnabled(mEnabled); }
    PreviewWaitCursorScope(const PreviewWaitCursorScope&) = delete;
    PreviewWaitCursorScope& operator=(const PreviewWaitCursorScope&) = delete;

private:
    WaitCursorManager& mManager;
    bool mEnabled;
};

} // namespace

float openglPreview::ambientLevel(const genPlanInfo* settings)
{
    return settings != nullptr ? static_cast<float>(settings->getLightLevels()[0]) / 100.0f : kPreviewDefaultAmbient;
}

std::vector<openglPreview::SurfaceCorner> openglPreview::surfaceCorners(float textureWidth, float textureHeight,
                                                                        double angleDegrees)
{
    const float w = textureWidth > 0.0f ? textureWidth : kPanelWidth;
    const float h = textureHeight > 0.0f ? textureHeight : kPanelHeight;
    const float sStep = kSquare / w;
    const float tStep = kSquare / h;
    float c = 1.0f;
    float s = 0.0f;
    if (angleDegrees != 0.0) {
        const double angle = -angleDegrees * M_PI / 180.0;
        c = static_cast<float>(std::cos(angle));
        s = static_cast<float>(std::sin(angle));
    }
    std::vector<SurfaceCorner> corners;
    corners.reserve(kPreviewColumns * kPreviewRows * 4);
    for (int i = 0; i < kPreviewColumns; ++i) {
        for (int j = 0; j < kPreviewRows; ++j) {
            // Clockwise seen from the front: up, across, down.
            const int grid[4][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}};
            for (const auto& [a, b] : grid) {
                SurfaceCorner corner;
                corner.x = kSquare * static_cast<float>(a) - kPanelWidth / 2.0f;
                corner.y = kSquare * static_cast<float>(b);
                const float A = static_cast<float>(a) * sStep;
                const float B = static_cast<float>(b) * tStep;
                corner.s = c * A - s * B;
                corner.t = c * B + s * A;
                corners.push_back(corner);
            }
        }
    }
    return corners;
}

class openglPreview::Canvas : public wxGLCanvas {
public:
    Canvas(openglPreview& owner, wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
        : wxGLCanvas(parent, previewAttributes(), id, position, size), mOwner(owner)
    {
        Bind(wxEVT_PAINT, &Canvas::onPaint, this);
        // The whole window is drawn at each paint: no background erase
        // between.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    }
    ~Canvas() override { releaseContext(); }

    bool hasContext() const { return mContext != nullptr && mContext->IsOK(); }

    void releaseContext()
    {
        if (mContext != nullptr && (mSurfaceList != 0 || mLightList != 0 || mTexture != 0)) {
            // The names go with the context in any case; they are deleted
            // first where the context can still be made current.
            if (IsShownOnScreen()) {
                if (!SetCurrent(*mContext)) {
                    reportInternalError(__FILE_NAME__, __LINE__, kPreviewReleaseFailed);
                } else {
                    for (const GLuint list : {mSurfaceList, mLightList}) {
                        if (list != 0) {
                            glDeleteLists(list, 1);
                        }
                    }
                    if (mTexture != 0) {
                        glDeleteTextures(1, &mTexture);
                    }
                }
            }
        }
        mSurfaceList = 0;
        mLightList = 0;
        mTexture = 0;
        mContext.reset();
    }

    bool drawn = false;
    rgbColor centre;

private:
    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        if (!IsShownOnScreen()) {
            return;
        }
        if (mContext == nullptr) {
            mContext = std::make_unique<wxGLContext>(this);
        }
        if (!mOwner.isReady()) {
            paintPlaceholder(dc);
            return;
        }
        try {
            paintPreview();
        } catch (const OpenGLException& failure) {
            mOwner.mLastPaint.failure = failure.getText();
        }
    }

    // White, framed in black.
    void paintPlaceholder(wxDC& dc)
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        const wxSize size = GetClientSize();
        dc.DrawRectangle(0, 0, size.x, size.y);
    }

    void paintPreview()
    {
        const PreviewWaitCursorScope waitCursor;
        const ScopedGLContext scope([this] { return SetCurrent(*mContext); }, [this] { return IsShownOnScreen(); });
        if (!scope.isCurrent()) {
            return;
        }
        // A flag left by an earlier step is not this paint's.
        while (glGetError() != GL_NO_ERROR) {
        }
        const wxSize size = GetClientSize() * GetContentScaleFactor();
        PaintState state;
        setupForDraw();
        if (!setupProjection(size.x, size.y) || !setupModelView()) {
            return;
        }
        setupLights();
        glCallList(mLightList);
        checkPreviewStep("glCallList() in openglPreview::paintPreview()");
        mTextured = setupTexture();
        setupSurfaces();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        checkPreviewStep("glClear() in openglPreview::paintPreview()");
        setupMaterial();
        glCallList(mSurfaceList);
        checkPreviewStep("glCallList() in openglPreview::paintPreview()");
        state.lit = true;
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, state.ambient);
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        state.depthWrites = depthWrites == GL_TRUE;
        state.blending = glIsEnabled(GL_BLEND) == GL_TRUE;
        state.textured = mTextured;
        glGetFloatv(GL_PROJECTION_MATRIX, state.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, state.modelView);
        glFinish();
        checkPreviewStep("glFinish() in openglPreview::paintPreview()");
        unsigned char pixel[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        centre = rgbColor(pixel[0], pixel[1], pixel[2]);
        drawn = true;
        mOwner.mLastPaint = state;
        SwapBuffers();
    }

    void setupForDraw()
    {
        setBaseDrawState();
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT, GL_FILL);
        glShadeModel(GL_SMOOTH);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDepthFunc(GL_LESS);
        glEnable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_TEXTURE_2D);
        checkPreviewStep("openglPreview::setup_for_draw()");
    }

    bool setupProjection(int width, int height)
    {
        if (width <= 0 || height <= 0) {
            return false;
        }
        glViewport(0, 0, width, height);
        checkPreviewStep("glViewport() in openglPreview::setupProjection()");
        glMatrixMode(GL_PROJECTION);
        checkPreviewStep("glMatrixMode() in openglPreview::setupProjection()");
        glLoadIdentity();
        checkPreviewStep("glLoadIdentity() in openglPreview::setupProjection()");
        gluPerspective(mOwner.mFieldOfView, static_cast<float>(width) / static_cast<float>(height), mOwner.mNear,
                       mOwner.mFar);
        checkPreviewStep("gluPerspective() in openglPreview::setupProjection()");
        return true;
    }

    bool setupModelView()
    {
        glMatrixMode(GL_MODELVIEW);
        checkPreviewStep("glMatrixMode() in openglPreview::setup_modelview()");
        glLoadIdentity();
        checkPreviewStep("glLoadIdentity() in openglPreview::setup_modelview()");
        const std::array<float, 9>& c = mOwner.mCamera;
        gluLookAt(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
        checkPreviewStep("gluLookAt() in openglPreview::setup_modelview()");
        return true;
    }

    // A list name kept for the life of the context.
    static void beginList(GLuint& list)
    {
        if (list != 0) {
            glDeleteLists(list, 1);
        } else {
            list = glGenLists(1);
        }
        glNewList(list, GL_COMPILE);
    }

    void setupLights()
    {
        beginList(mLightList);
        const float k = ambientLevel(mOwner.mView != nullptr ? mOwner.mView->getGenInfo() : nullptr);
        const float ambient[4] = {k, k, k, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        const float diffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
        const float dark[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, mOwner.mLightPosition.data());
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
        glLightfv(GL_LIGHT0, GL_SPECULAR, diffuse);
        glEnable(GL_LIGHT0);
        glEndList();
        checkPreviewStep("openglPreview::setupLights()");
    }

    // The material's picture as the texture; false without one.
    bool setupTexture()
    {
        const std::shared_ptr<matDesc>& material = mOwner.mMaterial;
        if (material == nullptr || material->hasNoTexture()) {
            return false;
        }
        const std::shared_ptr<imageObj> picture = material->getTextureImage();
        const auto* image = dynamic_cast<const pictureImage*>(picture.get());
        if (image == nullptr || !image->getImage().IsOk()) {
            return false;
        }
        const wxImage& source = image->getImage();
        if (mTexture == 0) {
            glGenTextures(1, &mTexture);
        }
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Rows go bottom up in OpenGL.
        const int width = source.GetWidth();
        const int height = source.GetHeight();
        std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
        const unsigned char* data = source.GetData();
        for (int y = 0; y < height; ++y) {
            std::copy_n(data + static_cast<size_t>(height - 1 - y) * width * 3, static_cast<size_t>(width) * 3,
                        rows.data() + static_cast<size_t>(y) * width * 3);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        return glGetError() == GL_NO_ERROR;
    }

    void setupSurfaces()
    {
        const std::shared_ptr<matDesc>& material = mOwner.mMaterial;
        const float width = material != nullptr ? static_cast<float>(material->getTextureWidth()) : 0.0f;
        const float height = material != nullptr ? static_cast<float>(material->getTextureHeight()) : 0.0f;
        const double angle = material != nullptr ? material->getTextureRotation() : 0.0;
        beginList(mSurfaceList);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        for (const SurfaceCorner& corner : surfaceCorners(width, height, angle)) {
            if (mTextured) {
                glTexCoord2f(corner.s, corner.t);
            }
            glVertex3f(corner.x, corner.y, 0.0f);
        }
        glEnd();
        glEndList();
        checkPreviewStep("openglPreview::setupSurfaces()");
    }

    void setupMaterial()
    {
        const matDesc* material = mOwner.mMaterial.get();
        if (material == nullptr) {
            return;
        }
        if (mTextured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, mTexture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        if (material->getTransparency() > 0) {
            // What is behind shows through, and the panel hides nothing.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ZERO);
            glDepthMask(GL_TRUE);
        }
        glDepthFunc(GL_LESS);
        const OglMaterial lit(std::string(), nullptr, false, false, material);
        const GLMaterialParams params = GLMaterialParams::build(lit, mTextured, -1.0f);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, params.diffuse);
        glMaterialfv(GL_FRONT, GL_AMBIENT, params.ambient);
        glMaterialfv(GL_FRONT, GL_SPECULAR, params.specular);
        glMaterialfv(GL_FRONT, GL_EMISSION, params.emission);
        glMateriali(GL_FRONT, GL_SHININESS, std::clamp(params.shininess, 0, 128));
        checkPreviewStep("openglPreview::setup_material()");
    }

    openglPreview& mOwner;
    std::unique_ptr<wxGLContext> mContext;
    GLuint mSurfaceList = 0;
    GLuint mLightList = 0;
    GLuint mTexture = 0;
    bool mTextured = false;
};

openglPreview::openglPreview(TovelView* view, modalDialog* dialog, int32_t placeholderId, int32_t windowId, int page)
    : mView(view)
{
    wxWindow* placeholder = dialog != nullptr ? dialog->getItemHandle(placeholderId, page) : nullptr;
    if (placeholder == nullptr || placeholder->GetParent() == nullptr) {
        return;
    }
    // Before the page is laid out the item has the size it asked for.
    const wxSize size = placeholder->GetSize().x > 0 && placeholder->GetSize().y > 0 ? placeholder->GetSize()
                                                                                      : placeholder->GetMinSize();
    if (size.x < 1 || size.y < 1) {
        return;
    }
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
    releaseContext();
}

bool openglPreview::isReady() const
{
    return mCanvas != nullptr && mCanvas->hasContext() && mMaterial != nullptr;
}

void openglPreview::setMaterial(std::shared_ptr<matDesc> material)
{
    mMaterial = std::move(material);
    refresh();
}

void openglPreview::refresh()
{
    if (mCanvas != nullptr) {
        mCanvas->Refresh(false);
    }
}

void openglPreview::releaseContext()
{
    if (mCanvas != nullptr) {
        mCanvas->releaseContext();
    }
}

bool openglPreview::onCommand(int32_t commandId)
{
    if (commandId != kReleaseCommand) {
        return false;
    }
    releaseContext();
    return true;
}

wxWindow* openglPreview::getWindow() const
{
    return mCanvas;
}

bool openglPreview::getDrawnCentre(rgbColor& colour) const
{
    if (mCanvas == nullptr || !mCanvas->drawn) {
        return false;
    }
    colour = mCanvas->centre;
    return true;
}
