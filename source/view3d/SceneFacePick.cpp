// Picking faces in a vector 3D view: the face under a point or in a small
// rectangle, found among the faces the view collects, ordered back to front;
// the faces the face deletion tool takes out of the view and gives back; and
// the depth-sorted copy of the scene the dimension tools snap to.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Location2.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/ParallelFaceSort.h"
#include "view3d/SortedSceneFaces.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// Takes a face out of the view or gives it back; the display lists its
// object compiled drew it as it was.
void setDeletedInView(Face& face, bool deleted)
{
    face.setFlag(Face::kDeletedInView, deleted ? 1 : 0);
    if (FaceObject* owner = face.getOwner()) {
        owner->invalidateDisplayLists();
    }
}

// Empties a local face list at the end of a pick, deleting the pieces the
// ordering made for it.
struct LocalFaceList {
    std::vector<Face*> faces;
    LocalFaceList() = default;
    LocalFaceList(const LocalFaceList&) = delete;
    LocalFaceList& operator=(const LocalFaceList&) = delete;
    ~LocalFaceList() { viewScene::clearFaceList(faces); }
};

bool boundsMeetRect(const Face& face, const std::array<double, 4>& rect)
{
    return !(face.getProjectedMaxX() < rect[0] || face.getProjectedMinX() > rect[2] ||
             face.getProjectedMaxY() < rect[1] || face.getProjectedMinY() > rect[3]);
}

bool nearerFirst(const Face* a, const Face* b)
{
    if (a->getProjectedMaxZ() != b->getProjectedMaxZ()) {
        return a->getProjectedMaxZ() > b->getProjectedMaxZ();
    }
    if (a->mFloor != b->mFloor) {
        return a->mFloor < b->mFloor;
    }
    return a->mListIndex < b->mListIndex;
}

} // namespace

Face* viewScene::pickFaceAt(TovelView& view, const Location2& point, const FaceFilter& filter)
{
    // A zero-height request: the last collection serves when its rectangle
    // holds the point, so hovering does not collect the scene again.
    const std::array<double, 4> request{point.x, point.y, point.x, point.y};
    buildFaceList(&view, mFaces, request, 0);
    // Of the faces under the point the one whose plane lies nearest there.
    // The painter's order is not asked for: its occlusion cull and its
    // order can be wrong for faces that cross each other in depth, and
    // every face under a point has its depth there.
    Face* best = nullptr;
    double bestDepth = 0.0;
    for (Face* face : mFaces) {
        if (face == nullptr || !boundsMeetRect(*face, request) || !face->containsProjectedPoint(point)) {
            continue;
        }
        Face* answer = resolveFace(face);
        if (answer == nullptr || (filter && !filter(*answer))) {
            continue;
        }
        double depth = face->depthAt(point.x, point.y);
        if (std::isnan(depth)) {
            depth = face->getProjectedMaxZ();
        }
        if (best == nullptr || depth > bestDepth) {
            best = answer;
            bestDepth = depth;
        }
    }
    return best;
}

Face* viewScene::pickFaceInRect(TovelView& view, const std::array<double, 4>& rect)
{
    buildFaceList(&view, mFaces, rect, 0);
    LocalFaceList local;
    collectFacesInRect(rect, local.faces);
    mCancelled = false;
    const double sortRect[4] = {rect[0], rect[1], rect[2], rect[3]};
    sortFaces(&view, local.faces, sortRect);
    const Location2 centre((rect[0] + rect[2]) / 2.0, (rect[1] + rect[3]) / 2.0);
    for (auto it = local.faces.rbegin(); it != local.faces.rend(); ++it) {
        Face* face = *it;
        if (face == nullptr || !boundsMeetRect(*face, rect)) {
            continue;
        }
        if (face->containsProjectedPoint(centre) || face->edgeMeetsRect(sortRect)) {
            return resolveFace(face);
        }
    }
    return nullptr;
}

// --- Faces deleted from the view ------------------------------------------------------

void viewScene::markFaceDeleted(Face* face, bool continueGroup)
{
    if (face == nullptr || face->getVertexCount() == 0 || face->hasFlag(Face::kDeletedInView) ||
        getPlan3D(face->mFloor) == nullptr) {
        return;
    }
    setDeletedInView(*face, true);
    invalidateFaceArea(face);
    if (viewScene::isPieceOrCopy(*face)) {
        // The model face the piece stands for goes with it.
        Face* source = getModelFace(face->mFloor, face->mObjectNumber);
        if (source == nullptr) {
            return;
        }
        setDeletedInView(*source, true);
        invalidateFaceArea(source);
        face = source;
    }
    if (mFaceDeletions == nullptr) {
        mFaceDeletions = std::make_unique<FaceDeletions>();
    }
    mFaceDeletions->entries.emplace_back(face->mFloor, face->mListIndex);
    if (!continueGroup || mFaceDeletions->groups.empty()) {
        mFaceDeletions->groups.push_back(1);
    } else {
        ++mFaceDeletions->groups.back();
    }
    // The view is collected again without it, and its rendered windows
    // draw without it from now on.
    invalidateCollection();
    markRenderWindowsForRebuild();
}

bool viewScene::undoFaceDeletion()
{
    if (mFaceDeletions == nullptr) {
        return false;
    }
    // A step none of whose faces is still deleted (its floor's model was
    // made again, as Redo reads the floors back) gives nothing back: it is
    // passed over, so that Undo is not spent on it, and with no step left
    // the answer is false and the document's Undo runs.
    FaceDeletions& history = *mFaceDeletions;
    while (!history.groups.empty()) {
        const int32_t count = history.groups.back();
        history.groups.pop_back();
        if (restoreFaceDeletionStep(count) > 0) {
            invalidateCollection();
            markRenderWindowsForRebuild();
            return true;
        }
    }
    return false;
}

int32_t viewScene::restoreFaceDeletionStep(int32_t count)
{
    FaceDeletions& history = *mFaceDeletions;
    int32_t restored = 0;
    for (int32_t i = 0; i < count && !history.entries.empty(); ++i) {
        const auto [floor, index] = history.entries.back();
        history.entries.pop_back();
        Face* face = getModelFace(floor, index);
        if (face == nullptr || !face->hasFlag(Face::kDeletedInView)) {
            continue;
        }
        ++restored;
        setDeletedInView(*face, false);
        invalidateFaceArea(face);
        // The pieces and copies the view made of it come back with it.
        for (std::vector<Face*>* list : {&mFaces, &mViewCopies}) {
            for (Face* piece : *list) {
                if (piece != nullptr && piece != face && viewScene::isPieceOrCopy(*piece) && piece->mFloor == floor &&
                    piece->mObjectNumber == index && piece->hasFlag(Face::kDeletedInView)) {
                    setDeletedInView(*piece, false);
                    invalidateFaceArea(piece);
                }
            }
        }
    }
    return restored;
}

void viewScene::clearFaceDeletions()
{
    if (mFaceDeletions == nullptr) {
        return;
    }
    FaceDeletions& history = *mFaceDeletions;
    while (!history.groups.empty()) {
        const int32_t count = history.groups.back();
        history.groups.pop_back();
        for (int32_t i = 0; i < count && !history.entries.empty(); ++i) {
            const auto [floor, index] = history.entries.back();
            history.entries.pop_back();
            if (Face* face = getModelFace(floor, index)) {
                setDeletedInView(*face, false);
            }
        }
    }
    mFaceDeletions.reset();
    invalidateCollection();
}

// --- The depth-sorted scene of the dimension tools ------------------------------------------

void sortFacesParallel(std::vector<Face*>::iterator first, std::vector<Face*>::iterator last, int maxThreads,
                       const std::function<void(int)>& forkObserver)
{
    if (last - first < 2) {
        return;
    }
    const NestedParallelScope nested;
    parallelQuicksort(&*first, &*first + (last - first), 1, maxThreads, nearerFirst, &forkObserver);
}

void sortFacesParallel(std::vector<Face*>::iterator first, std::vector<Face*>::iterator last)
{
    sortFacesParallel(first, last, parallelSortThreads(), {});
}

SortedSceneFaces::SortedSceneFaces(TovelView& shownIn, viewScene& sorted, const std::array<double, 4>& rect)
    : view(&shownIn), scene(&sorted)
{
    scene->refreshScene();
    scene->setCancelled(false);
    std::vector<Face*>& faces = scene->getFaces();
    scene->buildFaceList(view, faces, rect, 0);
    // Null entries (faces the collection dropped) go before sorting.
    removeNullFaces(faces);
    sortFacesParallel(faces.begin(), faces.end());
}
