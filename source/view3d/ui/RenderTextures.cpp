// The render window's textures: the records its scene needs after every
// rebuild, their loading before a frame, binding while faces are drawn, the
// texture coordinates of textured faces, and switching textures on and off.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include <GL/gl.h>

#include "document/genPlanInfo.h"
#include "draw/doubleBufferContext.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "host/GlxLayer.h"
#include "images/BillBoard.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/ScreenOverlay.h"
#include "view3d/TextureManager.h"
#include "document/Document.h"
#include "images/Backdrop.h"
#include "shell/fileString.h"
#include "view3d/TextureContinuation.h"
#include "view3d/TextureTransform.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace {

// A repeat size below one plan unit stands for this size.
constexpr double kSmallestTile = 1.0;
constexpr double kSubstituteTile = 20.0;
constexpr float kLargestAnisotropy = 16.0f;

} // namespace

TextureManager& Render3DWindow::getTextureManager()
{
    return *mState->textman;
}

bool Render3DWindow::areTexturesLoaded() const
{
    return mState->texturesLoaded;
}

bool Render3DWindow::imagesInGrey() const
{
    const TovelView* view = getViewPtr();
    // "Always Display Images In Color" keeps pictures in colour even in a
    // view drawn without colour.
    return !getPrefMgr().getFlag(kPrefAlwaysDisplayImagesInColor) && view != nullptr && view->isColorOff();
}

void Render3DWindow::rebuildTextureList()
{
    State& state = *mState;
    TextureManager& textures = *state.textman;
    textures.clearInUseMarks();
    textures.clearExaminedMaterials();
    textures.clearReportedPaths();
    for (const std::vector<Face*>* list : {&state.lists.opaqueFaces, &state.lists.texturedFaces,
                                           &state.lists.translucentFaces, &state.lists.translucentTexturedFaces}) {
        collectMaterialTextures(*list);
    }
    collectBillboardTextures(state.lists.turningImageFaces);
    collectBillboardTextures(state.lists.imageFaces);
    textures.purgeUnused();
    state.texturesLoaded = false;
}

void Render3DWindow::collectMaterialTextures(const std::vector<Face*>& faces)
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    genPlanInfo* defaults = view != nullptr ? view->getGenInfo() : nullptr;
    if (defaults == nullptr || !state.options.textures || drawsVectorView()) {
        return;
    }
    TextureManager& textures = *state.textman;
    const bool grey = view->isColorOff();
    for (const Face* face : faces) {
        const int32_t number = faceMaterialNumber(*face);
        auto* material = number >= 0 ? const_cast<matDesc*>(face->getMaterial(defaults)) : nullptr;
        if (material == nullptr || material->isVacant() || textures.isMissing(material) ||
            material->hasNoTexture()) {
            continue;
        }
        matDesc* checked = textures.checkMaterialTexture(*face, defaults);
        TextureRecord record;
        record.sourceImage = textures.getMaterialImage(checked);
        record.path = checked != nullptr ? checked->getTexturePath() : std::string();
        if (record.path.empty()) {
            continue;
        }
        record.tileWidth = checked->getTextureWidth();
        record.tileHeight = checked->getTextureHeight();
        record.grey = grey ? 1 : 0;
        textures.addById(static_cast<int16_t>(number), record);
    }
}

void Render3DWindow::collectBillboardTextures(const std::vector<Face*>& faces)
{
    TextureManager& textures = *mState->textman;
    const bool grey = imagesInGrey();
    for (const Face* face : faces) {
        const auto* billboard = face->isPictureFace() ? dynamic_cast<const BillBoard*>(face->getOwnerObject()) : nullptr;
        if (billboard == nullptr || billboard->getImagePath().empty()) {
            continue;
        }
        TextureRecord record;
        record.path = billboard->getImagePath();
        record.nearest = 1;
        record.keyColour = billboard->getTransparencyColor();
        record.keyTolerance = billboard->getTransparencyTolerance();
        record.useKeyColour = billboard->usesCustomTransparency() ? 1 : 0;
        record.grey = grey ? 1 : 0;
        textures.addBillboard(BillboardTextureKey::of(*billboard), record);
    }
}

float Render3DWindow::textureAnisotropy() const
{
    if (!mState->options.anisotropicFiltering) {
        return 0.0f;
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr || std::string(extensions).find("GL_EXT_texture_filter_anisotropic") == std::string::npos) {
        return 0.0f;
    }
    float largest = 0.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    return std::min(largest, kLargestAnisotropy);
}

void Render3DWindow::loadTextures()
{
    State& state = *mState;
    if (state.texturesLoaded || !host::hasCurrentGLContext()) {
        return;
    }
    if (state.textman == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "textman != NULL");
        throw std::runtime_error("textman not allocated.");
    }
    // Lists compiled before hold the texture names of then.
    if (state.textman->hasPending()) {
        dropDisplayLists();
    }
    const float anisotropy = textureAnisotropy();
    const auto interrupted = [this] { return isCancelRequested(); };
    bool complete = true;
    if (state.options.textures) {
        complete = state.textman->loadPendingById(anisotropy, interrupted) && complete;
    }
    if (state.options.showImages) {
        complete = state.textman->loadPendingBillboards(anisotropy, interrupted) && complete;
    }
    state.texturesLoaded = complete;
}

bool Render3DWindow::bindMaterialTexture(int32_t material)
{
    State& state = *mState;
    if (material < 0 || !state.options.textures) {
        return false;
    }
    TextureRecord& record = state.textman->findById(material);
    if (material != state.lastTexture) {
        state.lastTexture = material;
        record.bind();
        glAlphaFunc(GL_GREATER, 0.05f);
        if (record.hasAlpha()) {
            glEnable(GL_ALPHA_TEST);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
    }
    return record.state == TextureRecord::kLoaded;
}

bool Render3DWindow::bindBillboardTexture(const BillBoard& billboard)
{
    return mState->textman->findByBillboard(BillboardTextureKey::of(billboard)).bind();
}

void Render3DWindow::resetTextures()
{
    State& state = *mState;
    {
        std::optional<ScopedGLContext> scope;
        if (!host::hasCurrentGLContext() && state.contextCreated) {
            scope.emplace([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
        }
        state.textman->clear();
    }
    state.texturesLoaded = false;
    state.lastTexture = -999;
    markForRebuild();
}

void Render3DWindow::toggleTextures()
{
    RenderPreferenceRecord record = readRenderPreferenceRecord(false);
    record.textures = !record.textures;
    writeRenderPreferenceRecord(false, record);
    refreshMenus();
    resetTextures();
    dropDisplayLists();
    mState->options.loadPreview(readRenderPreferenceRecord(false));
    refreshWindow();
}

bool Render3DWindow::faceTextureCoordinates(const Face& face, int32_t material,
                                            std::vector<std::array<float, 2>>& coordinates) const
{
    const State& state = *mState;
    const TovelView* view = getViewPtr();
    const genPlanInfo* defaults = view != nullptr ? view->getGenInfo() : nullptr;
    double width = kSubstituteTile;
    double height = kSubstituteTile;
    if (material >= 0) {
        const TextureRecord& record = state.textman->findById(material);
        width = static_cast<float>(record.tileWidth);
        height = static_cast<float>(record.tileHeight);
    }
    const size_t n = static_cast<size_t>(face.getVertexCount());
    coordinates.assign(n, {0.0f, 0.0f});
    // A face of its floor's model continues the texture of the faces it
    // touches, and keeps its coordinates for later frames.
    plan3D* model = face.mFloor >= 0 && static_cast<size_t>(face.mFloor) < state.floorModels.size()
                        ? state.floorModels[static_cast<size_t>(face.mFloor)]
                        : nullptr;
    std::vector<std::unique_ptr<Face>>* faces = model != nullptr ? &model->getFaces() : nullptr;
    Face* own = faces != nullptr && face.mListIndex >= 0 && static_cast<size_t>(face.mListIndex) < faces->size()
                    ? (*faces)[static_cast<size_t>(face.mListIndex)].get()
                    : nullptr;
    if (own == &face) {
        std::vector<RenderVertex> records(n);
        mapFaceTextureContinued(*faces, true, defaults, *own, records.data(), width, height, nullptr, 0.0, 0.0,
                                own->hasFlag(Face::kTextureTurned), 0);
        const FaceTexCoords* stored = own->getTexCoords();
        if (own->hasFlag(Face::kTextureSet) && stored != nullptr && stored->coords.size() == n) {
            for (size_t i = 0; i < n; ++i) {
                coordinates[i] = {static_cast<float>(stored->coords[i].first),
                                  static_cast<float>(stored->coords[i].second)};
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                coordinates[i] = {records[i].uv[0], records[i].uv[1]};
            }
        }
        return true;
    }
    // A face of no model (a clipped piece) is mapped on its own.
    const matDesc* description = face.getMaterial(defaults);
    TextureTransform transform;
    const double turn = face.hasFlag(Face::kTextureTurned) ? 270.0 : 0.0;
    if (description != nullptr) {
        transform.setup(&face, turn + description->getTextureRotation(), description->getTextureOffsetX(),
                        description->getTextureOffsetY());
    } else {
        transform.setup(&face, turn, 0.0, 0.0);
    }
    transform.setRanges(width < kSmallestTile ? kSubstituteTile : width,
                        height < kSmallestTile ? kSubstituteTile : height);
    for (int32_t i = 0; i < face.getVertexCount(); ++i) {
        coordinates[static_cast<size_t>(i)] = {static_cast<float>(transform.u(i)), static_cast<float>(transform.v(i))};
    }
    return true;
}

BackdropScreenOverlay& Render3DWindow::getBackdropOverlay()
{
    return *mState->backdropOverlay;
}

bool Render3DWindow::drawBackdrop()
{
    State& state = *mState;
    const int32_t width = state.viewport[4];
    const int32_t height = state.viewport[5];
    if (width < 10 || height < 10 || !showsBackdrop()) {
        return false;
    }
    TovelView* view = getViewPtr();
    genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    if (settings == nullptr) {
        return false;
    }
    const Backdrop& backdrop = settings->getBackdrop();
    if (backdrop.isSphericalPanorama()) {
        return drawSkyDome(backdrop);
    }
    const std::string& path = backdrop.getImagePath();
    const fileString file(path);
    if (!file.exists() && file.getArchivePath().empty()) {
        return false;
    }
    if (state.backdropOverlay->hasDomeTexture()) {
        state.backdropOverlay->releaseDomeTextures();
    }
    state.backdropOverlay->setImage(path, width, height, backdropBrightness(), imagesInGrey());
    state.backdropOverlay->draw(width, height, state.options.textureBackdrop);
    return true;
}

CADScreenOverlay& Render3DWindow::getCADOverlay(bool behind)
{
    return behind ? *mState->cadOverlayBehind : *mState->cadOverlayFront;
}

void Render3DWindow::drawCADOverlay(bool behind)
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr || !scene->isElevationView()) {
        return;
    }
    CadOverlayState overlay;
    overlay.width = state.viewport[4];
    overlay.height = state.viewport[5];
    if (overlay.width < 10 || overlay.height < 10) {
        return;
    }
    overlay.cameraTransform = view->getDevTrans3().getView();
    overlay.colourFlag = !view->isColorOff();
    overlay.vectorView = drawsVectorView();
    overlay.oldOpenGL = currentOpenGLVersion() < OpenGLVersion(1, 2);
    // The objects are drawn off screen through a drawing context of the
    // view, mapped as its 2D drawing is, on white and on black.
    windContext context(view, getBufferKey());
    context.setColorOffView(!overlay.colourFlag);
    std::vector<lobject*> objects;
    const auto collect = [&] {
        objects.clear();
        scene->collectAttachedPlanObjects(behind, objects);
        CADScreenOverlay::Objects found;
        found.count = static_cast<int32_t>(objects.size());
        found.allHidden = std::all_of(objects.begin(), objects.end(),
                                      [&context](const lobject* object) { return object->isHiddenIn(context); });
        return found;
    };
    std::unique_ptr<MemoryContext> memory;
    const auto render = [&](bool onWhite, std::vector<uint8_t>& pixels) {
        if (memory == nullptr) {
            memory = std::make_unique<MemoryContext>(context, host::DevRect{0, 0, overlay.width, overlay.height},
                                                     true, false);
            memory->attachView(view);
            memory->setColorOffView(!overlay.colourFlag);
        }
        if (onWhite) {
            memory->clearWhite();
        } else {
            memory->clearBlack();
        }
        scene->drawAttachedPlanObjects(*memory, behind);
        return memory->readPixels(pixels);
    };
    getCADOverlay(behind).update(overlay, collect, render, state.options.textureBackdrop);
}

void Render3DWindow::invalidateCADOverlays()
{
    mState->cadOverlayBehind->invalidate();
    mState->cadOverlayFront->invalidate();
}

void Render3DWindow::releaseOverlayTextures()
{
    mState->backdropOverlay->releaseTextures();
    mState->cadOverlayBehind->releaseTextures();
    mState->cadOverlayFront->releaseTextures();
}
