// Library object pictures rendered with OpenGL: the state of a render, the
// cache of texture pictures, the grouping of faces by material and
// transparency, and the drawing of faces and picture faces.
#include "view3d/ui/LibraryRender.h"
#include "view3d/OpenGLCapturedBuffer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include <wx/glcanvas.h>
#include <wx/image.h>

#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "host/DrawDevice.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "images/ui/pictureImage.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "view3d/Face.h"
#include "view3d/FaceTexCoords.h"
#include "view3d/RenderBitmapText.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderMaterials.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderUtil.h"
#include "view3d/RenderVertexNormals.h"
#include "view3d/TextureContinuation.h"
#include "view3d/TextureManager.h"

namespace {

// Face kinds of picture faces (plant images and the like).
constexpr int16_t kImageFaceKind = 90;
constexpr int16_t kTurningImageFaceKind = 113;
// The texture size of a face without a material.
constexpr float kUntexturedSize = 20.0f;
// Texture coordinates of a picture face, inset from the picture's edges.
constexpr float kImageInset = 0.001f;

const wxImage* pictureOf(const imageObj* image)
{
    const auto* picture = dynamic_cast<const pictureImage*>(image);
    return picture != nullptr ? &picture->getImage() : nullptr;
}

bool isImageFace(const Face& face)
{
    return face.mKind == kImageFaceKind || face.mKind == kTurningImageFaceKind;
}

} // namespace

void fitCameraDepthRange(devTrans3& camera, const BoundingBox& box)
{
    if (!box.isValid()) {
        camera.setClipDistances(0.0, 1000.0);
        return;
    }
    const Location3 eye = camera.getEyePoint();
    const Location3 direction = camera.getViewDirection();
    double nearest = std::numeric_limits<double>::infinity();
    double farthest = -std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
        const Location3 p((corner & 1) != 0 ? box.maxX : box.minX, (corner & 2) != 0 ? box.maxY : box.minY,
                          (corner & 4) != 0 ? box.maxZ : box.minZ);
        const double depth = Location3::distanceAlong(direction, eye, p);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    // A flat object still needs a range with depth, or its projection has
    // none.
    const double margin = farthest > nearest ? (farthest - nearest) / 100.0 : 1.0;
    camera.setClipDistances(nearest - margin, farthest + margin);
}

TextureImageSize fitTextureImageSize(int32_t width, int32_t height, int32_t maxTextureSize)
{
    const int32_t limit = std::max<int32_t>(maxTextureSize, 1);
    return {roundTextureSideUp(std::min(width, limit)), roundTextureSideUp(std::min(height, limit))};
}

bool isDrawableFace(const Face* face)
{
    return face != nullptr && face->getVertexCount() >= 3 && !face->hasFlag(Face::kDeletedInView) &&
           !face->hasFlag(Face::kSpecialPen) && !face->hasFlag(Face::kHiddenUnfiltered);
}

bool isImageUsable(const imageObj* image)
{
    const wxImage* picture = pictureOf(image);
    return picture != nullptr && picture->IsOk() && picture->GetWidth() > 0 && picture->GetHeight() > 0;
}

bool imageHasTransparency(const imageObj& image)
{
    const wxImage* picture = pictureOf(&image);
    return picture != nullptr && picture->IsOk() && (picture->HasAlpha() || picture->HasMask());
}

bool uploadTextureImage(const imageObj& image)
{
    const wxImage* picture = pictureOf(&image);
    if (picture == nullptr || !picture->IsOk()) {
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const TextureImageSize size = fitTextureImageSize(picture->GetWidth(), picture->GetHeight(), maxSize);
    // Rescaled to that size, rows bottom-up, with alpha when the picture has
    // an alpha channel or a mask.
    const std::shared_ptr<ImageBuffer> pixels =
        makeImageBuffer(&image, std::string(), false, false, size.width, size.height, nullptr);
    if (pixels == nullptr) {
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (currentOpenGLVersion() < OpenGLVersion(2, 0)) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, pixels->bytesPerPixel(), pixels->width, pixels->height, pixels->format,
                          GL_UNSIGNED_BYTE, pixels->pixels.data());
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(pixels->format), pixels->width, pixels->height, 0,
                     pixels->format, GL_UNSIGNED_BYTE, pixels->pixels.data());
    }
    return true;
}

// --- The bound texture ---------------------------------------------------------------------------

TextureSlot::~TextureSlot()
{
    release();
}

void TextureSlot::release()
{
    if (mName != 0) {
        const GLuint name = mName;
        glDeleteTextures(1, &name);
        mName = 0;
    }
}

void TextureSlot::bindImage(const imageObj* image)
{
    release();
    if (!isImageUsable(image)) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    mName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    uploadTextureImage(*image);
}

// --- The renderer -------------------------------------------------------------------------------

LibraryRender::LibraryRender(wxGLCanvas* canvas) : mCanvas(canvas) {}

LibraryRender::~LibraryRender() = default;

const LibraryRender::TextureCacheEntry& LibraryRender::cacheEntry(const matDesc& material)
{
    auto found = mTextureCache.find(&material);
    if (found == mTextureCache.end()) {
        TextureCacheEntry entry;
        entry.material = &material;
        entry.image = const_cast<matDesc&>(material).getTextureImage();
        found = mTextureCache.emplace(&material, std::move(entry)).first;
    }
    return found->second;
}

std::shared_ptr<imageObj> LibraryRender::getTextureImage(const matDesc& material)
{
    return cacheEntry(material).image;
}

bool LibraryRender::preloadTextures(const std::vector<std::unique_ptr<Face>>& faces, const genPlanInfo* defaults)
{
    const auto count = static_cast<size_t>(
        std::count_if(faces.begin(), faces.end(), [](const std::unique_ptr<Face>& face) { return face != nullptr; }));
    if (count >= kSlowFaceCount) {
        return true;
    }
    int32_t loaded = 0;
    for (const std::unique_ptr<Face>& face : faces) {
        const matDesc* material = face != nullptr ? face->getMaterial(defaults) : nullptr;
        if (material == nullptr || mTextureCache.count(material) != 0) {
            continue;
        }
        if (cacheEntry(*material).image != nullptr) {
            ++loaded;
        }
    }
    return loaded >= kSlowTextureCount;
}

bool LibraryRender::isOpaqueFace(const Face* face, const genPlanInfo* defaults)
{
    if (face == nullptr) {
        return true;
    }
    const matDesc* material = face->getMaterial(defaults);
    if (material == nullptr) {
        return true;
    }
    if (material->getTransparency() != 0) {
        return false;
    }
    const std::shared_ptr<imageObj>& image = cacheEntry(*material).image;
    if (image == nullptr) {
        return true;
    }
    const wxImage* picture = pictureOf(image.get());
    if (picture == nullptr || !picture->IsOk()) {
        reportInternalError(__FILE_NAME__, __LINE__, kUnusableTextureImage);
        return false;
    }
    return !imageHasTransparency(*image);
}

LibraryRender::FaceGroups LibraryRender::partitionFaces(const std::vector<std::unique_ptr<Face>>& faces,
                                                        const genPlanInfo* defaults)
{
    FaceGroups groups;
    std::vector<Face*> ordinary;
    for (const std::unique_ptr<Face>& face : faces) {
        if (!isDrawableFace(face.get())) {
            continue;
        }
        (isImageFace(*face) ? groups.images : ordinary).push_back(face.get());
    }
    sortFacesByMaterial(ordinary);
    const auto firstTransparent = std::stable_partition(
        ordinary.begin(), ordinary.end(), [&](const Face* face) { return isOpaqueFace(face, defaults); });
    groups.opaque.assign(ordinary.begin(), firstTransparent);
    groups.transparent.assign(firstTransparent, ordinary.end());
    return groups;
}

void LibraryRender::setUpGlState() const
{
    glDisable(GL_DITHER);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void LibraryRender::showNotice(int32_t width, int32_t height) const
{
    host::Device device(std::make_shared<host::Bitmap>(1, 1));
    host::DeviceObject* previous = device.select(host::getStockObject(host::StockObject::DefaultFont));
    drawBitmapText(device, loadResourceString(kGeneratingPreviewText), width, height, {0.0f, 0.0f, 0.0f}, 1.0f,
                   false);
    if (previous != nullptr) {
        device.select(previous);
    }
    mCanvas->SwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void LibraryRender::setCamera(int32_t width, int32_t height, const devTrans3& camera) const
{
    glViewport(0, 0, width, height);
    loadViewProjection(camera, width, height, projectionDepthRange(camera, nullptr));
    loadModelView(camera.getView());
}

void LibraryRender::setMaterial(const matDesc* material) const
{
    if (material == nullptr) {
        const std::array<float, 4> white{1.0f, 1.0f, 1.0f, 1.0f};
        for (const GLenum which : {GL_DIFFUSE, GL_AMBIENT, GL_SPECULAR, GL_EMISSION}) {
            glMaterialfv(GL_FRONT, which, white.data());
        }
        glMateriali(GL_FRONT, GL_SHININESS, 0);
        return;
    }
    const OglMaterial converted(material->getName(), nullptr, false, false, material);
    const GLMaterialParams params = GLMaterialParams::build(converted, !material->hasNoTexture(), 0.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, params.diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, params.ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, params.specular);
    glMaterialfv(GL_FRONT, GL_EMISSION, params.emission);
    glMateriali(GL_FRONT, GL_SHININESS, params.shininess);
}

void LibraryRender::drawFaces(const std::vector<Face*>& faces, std::vector<std::unique_ptr<Face>>& model,
                              const genPlanInfo* defaults, TextureSlot& slot)
{
    bool first = true;
    const matDesc* previous = nullptr;
    for (Face* face : faces) {
        if (!isDrawableFace(face)) {
            continue;
        }
        const matDesc* material = face->getMaterial(defaults);
        if (first || material != previous) {
            setMaterial(material);
            // A face without a material is drawn plain, not with the
            // texture of the faces before it.
            slot.bindImage(material != nullptr ? cacheEntry(*material).image.get() : nullptr);
            previous = material;
            first = false;
        }
        drawFacePolygon(*face, false, model, defaults);
        if (isTwoSidedFace(*face)) {
            drawFacePolygon(*face, true, model, defaults);
        }
    }
}

void LibraryRender::drawFacePolygon(Face& face, bool reversed, std::vector<std::unique_ptr<Face>>& model,
                                    const genPlanInfo* defaults)
{
    const int32_t n = face.getVertexCount();
    std::vector<RenderVertex> records(static_cast<size_t>(n));
    // Faces of some builders come without a normal; lighting needs one.
    if (face.getNormal().length == 0.0 || !face.getNormal().isNormalized()) {
        face.setNormal(face.computeNormal());
    }
    const matDesc* material = face.getMaterial(defaults);
    float width = kUntexturedSize;
    float height = kUntexturedSize;
    bool usable = false;
    if (material != nullptr) {
        width = static_cast<float>(material->getTextureWidth());
        height = static_cast<float>(material->getTextureHeight());
        usable = isImageUsable(cacheEntry(*material).image.get());
    }
    if (usable || n > 4) {
        mapFaceTextureContinued(model, true, defaults, face, records.data(), width, height, nullptr, 0.0, 0.0,
                                face.hasFlag(Face::kTextureTurned), 0);
        const FaceTexCoords* stored = face.getTexCoords();
        if (face.hasFlag(Face::kTextureValid) && stored != nullptr && stored->mappingKind != 0 &&
            (width == 0.0f || height == 0.0f)) {
            face.normalizeTexCoords(width == 0.0f, height == 0.0f);
        }
    }
    const FaceTexCoords* coordinates = face.hasFlag(Face::kTextureSet) ? face.getTexCoords() : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        RenderVertex& record = records[static_cast<size_t>(i)];
        const Location3& point = face.getVertices()[static_cast<size_t>(i)];
        float position[3] = {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
        toGlAxes(position);
        record.setPosition(position[0], position[1], position[2]);
        // The back of a two-sided face is lit as its front is.
        const std::array<float, 3> normal = computeVertexNormal(face, reversed, i, model);
        record.setNormal(normal[0], normal[1], normal[2]);
        if (coordinates != nullptr) {
            double u = 0.0;
            double v = 0.0;
            coordinates->getScaledCoords(i, width, height, u, v);
            record.setTexCoords(static_cast<float>(u), static_cast<float>(v));
        }
    }
    if (reversed) {
        std::reverse(records.begin(), records.end());
    }
    glBegin(GL_POLYGON);
    for (const RenderVertex& record : records) {
        if (record.hasTexCoords != 0) {
            glTexCoord2f(record.uv[0], record.uv[1]);
        }
        glNormal3f(record.normal[0], record.normal[1], record.normal[2]);
        glVertex3f(record.position[0], record.position[1], record.position[2]);
    }
    glEnd();
}

void LibraryRender::drawImageFaces(const std::vector<Face*>& faces, TextureSlot& slot) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setMaterial(nullptr);
    static const std::vector<std::unique_ptr<Face>> kNoModel;
    constexpr std::array<std::array<float, 2>, 4> kCorners{{{1.0f - kImageInset, kImageInset},
                                                            {kImageInset, kImageInset},
                                                            {kImageInset, 1.0f - kImageInset},
                                                            {1.0f - kImageInset, 1.0f - kImageInset}}};
    for (const Face* face : faces) {
        if (face == nullptr || face->getOwner() == nullptr || face->getVertexCount() < 4) {
            continue;
        }
        const BillBoard* billboard = faceBillBoard(*face);
        if (billboard == nullptr) {
            glBindTexture(GL_TEXTURE_2D, 0);
            continue;
        }
        const std::string& path = billboard->getImagePath();
        std::error_code error;
        if (!path.empty() && std::filesystem::exists(path, error)) {
            const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
            slot.bindImage(picture.get());
        } else {
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        const std::array<float, 3> normal = computeVertexNormal(*face, false, -1, kNoModel);
        glBegin(GL_QUADS);
        glNormal3f(normal[0], normal[1], normal[2]);
        for (size_t i = 0; i < kCorners.size(); ++i) {
            const Location3& point = face->getVertices()[i];
            float position[3] = {static_cast<float>(point.x), static_cast<float>(point.y),
                                 static_cast<float>(point.z)};
            toGlAxes(position);
            glTexCoord2f(kCorners[i][0], kCorners[i][1]);
            glVertex3f(position[0], position[1], position[2]);
        }
        glEnd();
    }
}

void LibraryRender::render(int32_t width, int32_t height, const devTrans3& camera,
                           std::vector<std::unique_ptr<Face>>& faces, const genPlanInfo* defaults)
{
    if (mCanvas == nullptr || width < 1 || height < 1 || !mCanvas->IsShownOnScreen()) {
        return;
    }
    wxGLContext context(mCanvas);
    if (!context.IsOK()) {
        return;
    }
    const ScopedGLContext scope([&] { return mCanvas->SetCurrent(context); });
    if (!scope.isCurrent()) {
        return;
    }
    TextureSlot slot;
    setUpGlState();
    if (mResetTextureCache) {
        mTextureCache.clear();
        if (preloadTextures(faces, defaults)) {
            showNotice(width, height);
        }
    }
    setCamera(width, height, camera);
    const FaceGroups groups = partitionFaces(faces, defaults);
    drawFaces(groups.opaque, faces, defaults, slot);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawFaces(groups.transparent, faces, defaults, slot);
    drawImageFaces(groups.images, slot);

    const OpenGLCapturedBuffer captured(0, 0, width, height, width, height, OpenGLCapturedBuffer::kBackBuffer);
    wxImage picture(width, height, false);
    captured.copyToRGB(picture.GetData());
    mBitmap = wxBitmap(picture);

    mCanvas->SwapBuffers();
    mResetTextureCache = false;
    glFinish();
    slot.release();
}
