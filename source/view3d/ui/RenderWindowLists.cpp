// The display lists of a rendered view's face groups: which objects' lists a
// group draws through, kept in step with the face lists, and what happens
// when the driver runs out of list memory.
#include <algorithm>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderDisplayLists.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/TextureManager.h"

namespace {

// Marks the faces of the group whose object's list is compiled next.
constexpr int kGroupMark = Face::kMovedBySort;

void resetMaterialCaches(Render3DWindow::State& state)
{
    state.lastMaterial = -999;
    state.lastTexture = -999;
}

} // namespace

bool Render3DWindow::usesDisplayLists() const
{
    return mState->options.displayLists;
}

void Render3DWindow::onDisplayListFailure()
{
    mState->options.displayLists = false;
    deleteDisplayLists();
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kDisplayListMemoryMessage);
}

void Render3DWindow::deleteDisplayLists()
{
    State& state = *mState;
    for (std::vector<std::shared_ptr<DisplayList>>& group : state.listGroups) {
        std::vector<std::shared_ptr<DisplayList>> held = std::move(group);
        group.clear();
        for (const std::shared_ptr<DisplayList>& list : held) {
            state.triangleCounts.reset(list->name);
            state.surfaceCounts.reset(list->name);
            detachDisplayList(*list);
        }
    }
    if (state.mainList != nullptr) {
        state.triangleCounts.reset(state.mainList->name);
        detachDisplayList(*state.mainList);
        state.mainList.reset();
    }
}

void Render3DWindow::forgetDisplayLists()
{
    for (std::vector<std::shared_ptr<DisplayList>>& group : mState->listGroups) {
        std::vector<std::shared_ptr<DisplayList>> held = std::move(group);
        group.clear();
        for (const std::shared_ptr<DisplayList>& list : held) {
            list->valid = 0;
            list->window = nullptr;
            if (list->holder != nullptr) {
                list->holder->dropDisplayList(list.get());
            }
        }
    }
    if (mState->mainList != nullptr) {
        mState->mainList->valid = 0;
        mState->mainList->window = nullptr;
        mState->mainList.reset();
    }
    mState->triangleCounts.clear();
    mState->surfaceCounts.clear();
}

bool Render3DWindow::canClose()
{
    if (!Base3DWindow::canClose()) {
        return false;
    }
    State& state = *mState;
    if (!state.closing) {
        state.closing = true;
        if (state.context != nullptr) {
            const ScopedGLContext scope([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
            if (scope.isCurrent()) {
                deleteDisplayLists();
                state.textman->clear();
                releaseOverlayTextures();
            }
        }
        forgetDisplayLists();
        state.textman->forgetTextures();
    }
    return true;
}

void Render3DWindow::dropDisplayLists()
{
    for (const std::vector<std::shared_ptr<DisplayList>>& group : mState->listGroups) {
        for (const std::shared_ptr<DisplayList>& list : group) {
            list->invalidate();
        }
    }
    if (mState->mainList != nullptr) {
        mState->mainList->invalidate();
    }
    mState->listsChanged = true;
}

const std::vector<std::shared_ptr<DisplayList>>& Render3DWindow::getListGroup(int32_t index) const
{
    return mState->listGroups[static_cast<size_t>(std::clamp(index, 0, kListGroupCount - 1))];
}

void Render3DWindow::beginListCompile(uint32_t name)
{
    mState->compilingList = name;
    mState->triangleCounts.reset(name);
    mState->surfaceCounts.reset(name);
}

void Render3DWindow::endListCompile()
{
    mState->compilingList = 0;
}

std::function<void()> Render3DWindow::makeGroupDrawer(std::vector<Face*> faces, int32_t index)
{
    if (index == 1) {
        return [this, faces = std::move(faces)] { drawTexturedFaceList(faces); };
    }
    if (index == 2) {
        // The vector view's edge lines.
        return [this, faces = std::move(faces)] { drawFaceLines(faces, false); };
    }
    return [this, faces = std::move(faces)] { drawPlainFaceList(faces); };
}

void Render3DWindow::drawFaceGroup(const std::vector<Face*>& faces, int32_t index)
{
    State& state = *mState;
    if (!state.options.displayLists) {
        resetMaterialCaches(state);
        makeGroupDrawer(faces, index)();
        return;
    }
    std::vector<std::shared_ptr<DisplayList>>& group = state.listGroups[static_cast<size_t>(index)];
    // A list whose object changed its faces takes the faces it holds now.
    const bool stale = std::any_of(group.begin(), group.end(),
                                   [](const std::shared_ptr<DisplayList>& list) { return list->valid == 0; });
    std::vector<Face*> ownerless;
    if (state.listsChanged || stale) {
        std::vector<std::shared_ptr<DisplayList>> old = std::move(group);
        group.clear();
        std::vector<DisplayList*> inUse;
        for (Face* face : faces) {
            FaceObject* owner = face->getOwner();
            if (owner == nullptr) {
                continue;
            }
            face->setFlag(kGroupMark, 1);
            std::shared_ptr<DisplayList> list = owner->getDisplayList(this, index);
            if (std::find(inUse.begin(), inUse.end(), list.get()) != inUse.end()) {
                continue;
            }
            inUse.push_back(list.get());
            group.push_back(list);
            if (list->valid == 0) {
                state.triangleCounts.reset(list->name);
                state.surfaceCounts.reset(list->name);
                for (Face* held : owner->getFaces()) {
                    held->setFlag(kGroupMark, 0);
                }
                face->setFlag(kGroupMark, 1);
            }
        }
        for (const std::shared_ptr<DisplayList>& list : old) {
            if (std::find(inUse.begin(), inUse.end(), list.get()) == inUse.end()) {
                state.triangleCounts.reset(list->name);
                state.surfaceCounts.reset(list->name);
                detachDisplayList(*list);
            }
        }
    }
    // A copy: running out of list memory empties the group on the way.
    const std::vector<std::shared_ptr<DisplayList>> records = group;
    std::vector<const FaceObject*> drawn;
    for (const std::shared_ptr<DisplayList>& list : records) {
        resetMaterialCaches(state);
        drawn.push_back(list->holder);
        if (list->valid != 0) {
            compileOrCall(*list, [] {});
            continue;
        }
        if (list->holder == nullptr) {
            continue;
        }
        std::vector<Face*> marked;
        for (Face* face : list->holder->getFaces()) {
            if (face->getFlag(kGroupMark) != 0) {
                marked.push_back(face);
            }
        }
        // The model's order, not the set's pointer order.
        std::sort(marked.begin(), marked.end(),
                  [](const Face* a, const Face* b) { return a->mListIndex < b->mListIndex; });
        compileOrCall(*list, makeGroupDrawer(std::move(marked), index));
        if (!state.options.displayLists) {
            // Out of list memory: the objects not drawn yet are drawn directly.
            std::vector<Face*> rest;
            for (Face* face : faces) {
                const FaceObject* owner = face->getOwner();
                if (owner != nullptr && std::find(drawn.begin(), drawn.end(), owner) == drawn.end()) {
                    rest.push_back(face);
                }
            }
            resetMaterialCaches(state);
            makeGroupDrawer(std::move(rest), index)();
            break;
        }
    }
    // Faces no object holds cannot be cached: they are drawn as they are.
    for (Face* face : faces) {
        if (face->getOwner() == nullptr) {
            ownerless.push_back(face);
        }
    }
    if (!ownerless.empty()) {
        resetMaterialCaches(state);
        makeGroupDrawer(std::move(ownerless), index)();
    }
}
