// The scene preparation of a rendered 3D view: the rooms around the camera,
// the faces sorted into the face lists with progress and cancel, their
// materials, the textured faces ordered by material, and the scene's bounds.
#include <algorithm>
#include <optional>
#include <string>

#include "shell/StatusText.h"
#include "document/genPlanInfo.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans3.h"
#include "host/GlxLayer.h"
#include "host/TickCount.h"
#include "images/BillBoard.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/fileString.h"
#include "view3d/Face.h"
#include "view3d/CameraClipPlaneFilter.h"
#include "view3d/RenderContextScope.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kProcessingText = 2879;
constexpr int kSurfacesText = 2885;
constexpr int kProcessingSurfacesText = 2887;
// Progress is shown, and a cancel looked for, at most this often.
constexpr int32_t kPreparationProgressMs = 100;

void showPreparationProgress(int32_t count)
{
    static const std::string processing = loadResourceString(kProcessingText);
    static const std::string surfaces = loadResourceString(kSurfacesText);
    setMainStatusText(processing + std::to_string(count) + surfaces);
}

// The steps a full and a per-frame preparation share, in their order.
void runPreparationSteps(Render3DWindow& window)
{
    window.takeSunLight();
    window.collectRoomsAndLights();
    window.collectLights();
    window.collectFloorModels();
    window.classifyAllFaces();
    window.registerMaterials();
    window.rebuildTextureList();
    window.sortTexturedFaces();
    window.readSceneBounds();
}

} // namespace

bool Render3DWindow::isInteriorView() const
{
    return mState->rooms.interior;
}

const RenderRoomScope& Render3DWindow::getRoomScope() const
{
    return mState->rooms;
}

void Render3DWindow::cancelScenePreparation()
{
    mState->cancelPreparation = true;
}

bool Render3DWindow::isScenePrepared() const
{
    return mState->scenePrepared;
}

void Render3DWindow::collectRoomsAndLights()
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        state.rooms.interior = false;
        state.rooms.currentRoom = nullptr;
        state.interior = false;
        return;
    }
    plan* floor = scene->getCameraPlan() != nullptr ? scene->getCameraPlan() : view->getPlanPtr();
    state.rooms.collect(floor, scene->getCamera(), [this] { return isCancelRequested(); });
    state.interior = state.rooms.interior;
}

bool Render3DWindow::isFaceInScope(const Face& face) const
{
    return mState->rooms.isFaceInScope(face);
}

bool Render3DWindow::isFaceShown(const Face& face) const
{
    if (face.getVertexCount() <= 2) {
        return false;
    }
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr || !scene->acceptsFace(view, const_cast<Face&>(face), true)) {
        return false;
    }
    return !face.isPictureFace() || !faceImageName(face).empty();
}

std::string Render3DWindow::faceImageName(const Face& face) const
{
    if (face.isPictureFace()) {
        const auto* billboard = dynamic_cast<const BillBoard*>(face.getOwnerObject());
        return billboard != nullptr ? billboard->getImagePath() : std::string();
    }
    const TovelView* view = getViewPtr();
    genPlanInfo* defaults = view != nullptr ? view->getGenInfo() : nullptr;
    const matDesc* material = defaults != nullptr && face.mMaterialIndex >= 0 ? face.getMaterial(defaults) : nullptr;
    return material != nullptr ? material->getName() : std::string();
}

void Render3DWindow::prepareSceneFully()
{
    State& state = *mState;
    const ScopedWaitCursorDisable noWaitCursor;
    state.cancelPreparation = false;
    state.scenePrepared = false;
    std::optional<ScopedGLContext> scope;
    if (!host::hasCurrentGLContext()) {
        scope.emplace([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
    }
    runPreparationSteps(*this);
    state.rebuildNeeded = false;
    if (!state.cancelPreparation) {
        state.scenePrepared = true;
    }
}

void Render3DWindow::prepareScene()
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene != nullptr && !state.rebuildNeeded) {
        for (const int32_t floor : scene->shownFloors()) {
            plan3D* model = scene->getPlan3D(floor);
            const auto index = static_cast<size_t>(floor);
            const int32_t known = floor >= 0 && index < state.floorFaceCounts.size() ? state.floorFaceCounts[index] : 0;
            if (model != nullptr && static_cast<int32_t>(model->getFaces().size()) != known) {
                state.rebuildNeeded = true;
            }
        }
    }
    if (!state.rebuildNeeded) {
        return;
    }
    const ScopedWaitCursorDisable noWaitCursor;
    state.cancelPreparation = false;
    runPreparationSteps(*this);
    state.rebuildNeeded = false;
}

void Render3DWindow::classifyAllFaces()
{
    State& state = *mState;
    if (state.cancelPreparation) {
        return;
    }
    state.lists.clear();
    state.listsChanged = true;
    // The occluders point into the lists: collected again for the next
    // shadowed frame.
    state.shadowCastersReady = false;
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    FaceSortSettings settings;
    settings.technique = mMode;
    settings.viewKind = scene->getViewType();
    settings.interior = state.interior;
    settings.sunlight = state.options.sunlight;
    settings.textures = state.options.textures;
    settings.viewDirection = view->getDevTrans3().getViewDirection();
    settings.defaults = view->getGenInfo();
    uint32_t clock = host::getTickCount();
    int32_t counted = 0;
    showPreparationProgress(0);
    for (size_t index = 0; index < state.floorModels.size(); ++index) {
        plan3D* model = state.floorModels[index];
        if (model == nullptr) {
            continue;
        }
        if (state.floorFaceCounts.size() <= index) {
            state.floorFaceCounts.resize(index + 1, 0);
        }
        state.floorFaceCounts[index] = static_cast<int32_t>(model->getFaces().size());
        for (const std::unique_ptr<Face>& held : model->getFaces()) {
            Face* face = held.get();
            if (face == nullptr) {
                continue;
            }
            ++counted;
            const int32_t elapsed = host::ticksSince(clock);
            if (elapsed > kPreparationProgressMs || elapsed < 0) {
                if (state.cancelPreparation || isCancelRequested()) {
                    state.cancelPreparation = true;
                    return;
                }
                showPreparationProgress(counted);
                clock = host::getTickCount();
            }
            if (!isFaceShown(*face)) {
                continue;
            }
            // A picture whose file is gone is left out.
            if (face->isPictureFace()) {
                const fileString picture(faceImageName(*face));
                if (!picture.exists() && !picture.existsInArchive()) {
                    continue;
                }
            }
            classifyRenderFace(*face, settings, state.lists);
        }
    }
    showPreparationProgress(counted);
    // Elevations and sections: what lies beyond the camera's planes leaves.
    const CameraClipPlaneFilter cut(scene, scene->getCamera(), state.lists);
    mergeSectionOutline(*scene, view);
}

void Render3DWindow::collectFloorModels()
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const std::vector<int32_t> floors = scene != nullptr ? scene->shownFloors() : std::vector<int32_t>{};
    const int32_t count = floors.empty() ? 0 : std::max(0, floors.back() + 1);
    state.floorModels.assign(static_cast<size_t>(count), nullptr);
    for (int32_t floor = 0; floor < count; ++floor) {
        state.floorModels[static_cast<size_t>(floor)] = scene->getPlan3D(floor);
    }
}

const std::vector<plan3D*>& Render3DWindow::getFloorModels() const
{
    return mState->floorModels;
}

void Render3DWindow::registerMaterials()
{
    State& state = *mState;
    state.materials.clear();
    TovelView* view = getViewPtr();
    const genPlanInfo* defaults = view != nullptr ? view->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return;
    }
    for (const std::vector<Face*>* list : {&state.lists.opaqueFaces, &state.lists.texturedFaces,
                                           &state.lists.translucentFaces, &state.lists.translucentTexturedFaces}) {
        for (const Face* face : *list) {
            const int32_t number = faceMaterialNumber(*face);
            if (number < 0 || state.materials.contains(number)) {
                continue;
            }
            if (const matDesc* material = defaults->getDefaultMatDesc(static_cast<int16_t>(number))) {
                state.materials.add(number, *material);
            }
        }
    }
}

void Render3DWindow::sortTexturedFaces()
{
    sortFacesByMaterial(mState->lists.texturedFaces);
}

void Render3DWindow::getSceneBounds(std::array<float, 3>& minimum, std::array<float, 3>& maximum) const
{
    minimum = mState->sceneMin;
    maximum = mState->sceneMax;
}

double Render3DWindow::getNearDistance() const
{
    return mState->nearDistance;
}

double Render3DWindow::getFarDistance() const
{
    return mState->farDistance;
}

devTrans3& Render3DWindow::pickTransform()
{
    State& state = *mState;
    devTrans3& transform = getViewPtr()->getDevTrans3();
    if (transform.getGeneration() == 0 || !state.pickStamped || state.pickUpdateStamp != transform.getUpdateStamp()) {
        transform.setGeneration(devTrans3::nextGeneration());
        state.pickUpdateStamp = transform.getUpdateStamp();
        state.pickStamped = true;
    }
    return transform;
}

void Render3DWindow::readSceneBounds()
{
    State& state = *mState;
    showStatusText(kProcessingSurfacesText);
    TovelView* view = getViewPtr();
    VIX_ASSERT(view != NULL);
    if (view == nullptr) {
        return;
    }
    viewScene* scene = view->getViewScene();
    BoundingBox box;
    state.sceneBounded = scene != nullptr && scene->getExtents(box);
    if (state.sceneBounded) {
        state.sceneMin = {static_cast<float>(box.minX), static_cast<float>(box.minY), static_cast<float>(box.minZ)};
        state.sceneMax = {static_cast<float>(box.maxX), static_cast<float>(box.maxY), static_cast<float>(box.maxZ)};
    }
    const devTrans3& transform = view->getDevTrans3();
    state.nearDistance = transform.getNearDist();
    state.farDistance = transform.getFarDist();
}
