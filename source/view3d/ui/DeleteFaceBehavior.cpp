#include "view3d/DeleteFaceBehavior.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "app/Base3DWindow.h"
#include "document/basePlan.h"
#include "draw/FaceHighlight.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "host/KeyState.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

const std::array kDeleteFaceRegistrations{
    ToolRegistration{kDeleteSurfaceCommand, kDeleteFaceBehaviorCode, kDeleteFaceCursor},
};

// The right button, as the edit framework numbers the pressed button.
constexpr int kFaceToolRightButton = 1;

Base3DWindow* windowOf(const edit& controller)
{
    return dynamic_cast<Base3DWindow*>(controller.getView().getWindow());
}

// The face across edge i of the face in its floor's model, when the model
// lists one there.
Face* neighbourAcross(plan3D& model, const Face& face, int32_t edge)
{
    const int32_t index = face.getNeighbour(edge);
    const std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
    return index >= 0 && size_t(index) < faces.size() ? faces[size_t(index)].get() : nullptr;
}

} // namespace

void FaceProxy::drawObject(drawingContext& context)
{
    if (mBehavior != nullptr) {
        mBehavior->drawHighlight(context);
    }
}

DeleteFaceBehavior::DeleteFaceBehavior(edit& owner) : CreationBehavior(owner, false)
{
    auto proxy = std::make_unique<FaceProxy>(this);
    if (basePlan* plan = owner.getPlan()) {
        proxy->attachToPlan(plan);
    }
    owner.setObject(proxy.release());
    int32_t x = 0;
    int32_t y = 0;
    const basePlanWindow* window = owner.getView().getWindow();
    pickAt(window != nullptr && window->getPointerPosition(x, y) ? Location2(x, y) : owner.getCurrentDevicePoint());
}

DeleteFaceBehavior::~DeleteFaceBehavior()
{
    mSurface.clear();
    mPickedFace = nullptr;
}

void DeleteFaceBehavior::trackPointer(const Location2& point)
{
    pickAt(point);
}

void DeleteFaceBehavior::pickAt(const Location2& devicePoint)
{
    mPickedFace = nullptr;
    mSurface.clear();
    mPlaces.clear();
    Base3DWindow* window = windowOf(getEdit());
    if (window == nullptr) {
        return;
    }
    mPickedFace = window->pickObject(devicePoint);
    if (mPickedFace == nullptr) {
        return;
    }
    mPlaces[mPickedFace] = {mPickedFace->mFloor, mPickedFace->mListIndex};
    const viewScene* scene = getEdit().getView().getViewScene();
    if (scene == nullptr || host::isKeyDown(host::Key::Alt)) {
        return;
    }
    collectSurface(*scene, *mPickedFace, mSurface);
    for (const Face* face : mSurface) {
        mPlaces[face] = {face->mFloor, face->mListIndex};
    }
}

bool DeleteFaceBehavior::isStillHeld(const viewScene& scene, const Face* face) const
{
    const auto found = mPlaces.find(face);
    return found != mPlaces.end() && scene.getModelFace(found->second.first, found->second.second) == face;
}

void DeleteFaceBehavior::collectSurface(const viewScene& scene, Face& face, std::set<Face*>& surface)
{
    // Depth first as a recursion would go, on a stack of its own: a terrain
    // joined through shared edges can hold more faces than a call stack.
    struct Visit {
        Face* face;
        plan3D* model;
        int32_t nextEdge;
    };
    std::vector<Visit> stack;
    const auto enter = [&](Face& entered) {
        surface.insert(&entered);
        if (FaceObject* owner = entered.getOwner()) {
            owner->collectRelatedFaces(entered, surface);
        }
        plan3D* model = entered.hasFlag(Face::kNeighboursValid) ? scene.getPlan3D(entered.mFloor) : nullptr;
        if (model != nullptr) {
            stack.push_back(Visit{&entered, model, 0});
        }
    };
    enter(face);
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.nextEdge >= top.face->getVertexCount()) {
            stack.pop_back();
            continue;
        }
        Face* next = neighbourAcross(*top.model, *top.face, top.nextEdge++);
        if (next != nullptr && surface.count(next) == 0) {
            enter(*next);
        }
    }
}

bool DeleteFaceBehavior::mouseDown(lobject* copy)
{
    if (getMouseButton() == kFaceToolRightButton) {
        return false;
    }
    return CreationBehavior::mouseDown(copy);
}

bool DeleteFaceBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    pickAt(controller.getCurrentDevicePoint());
    Base3DWindow* window = windowOf(controller);
    viewScene* scene = controller.getView().getViewScene();
    if (window == nullptr || scene == nullptr) {
        return true;
    }
    if (!isControlDown()) {
        scene->markFaceDeleted(mPickedFace, false);
        for (Face* face : mSurface) {
            scene->markFaceDeleted(face, true);
        }
        if (mPickedFace != nullptr) {
            window->refreshWindow();
        }
        return true;
    }
    const auto mark = [](Face* face) {
        if (face != nullptr) {
            face->mShadeFlags = static_cast<uint8_t>(face->mShadeFlags | kFaceMarkedShadeBit);
        }
    };
    for (Face* face : mSurface) {
        mark(face);
        if (viewScene::isPieceOrCopy(*face)) {
            mark(scene->resolveFace(face));
        }
    }
    mark(mPickedFace);
    return true;
}

void DeleteFaceBehavior::drawHighlight(drawingContext& context) const
{
    const viewScene* scene = getEditPtr() != nullptr ? getEdit().getView().getViewScene() : nullptr;
    if (mPickedFace == nullptr || scene == nullptr) {
        return;
    }
    // Only the faces still held: the pointer has not moved since the
    // models were built again.
    const rgbColor colour = getPrefMgr().getColor(kPrefSelectionHighlightColor);
    if (isStillHeld(*scene, mPickedFace)) {
        drawFaceHighlight(context, *mPickedFace, colour, colour);
    }
    for (const Face* face : mSurface) {
        if (face != mPickedFace && isStillHeld(*scene, face)) {
            drawFaceHighlight(context, *face, colour, colour);
        }
    }
}
