#include "view3d/FaceObject.h"

#include <algorithm>
#include <set>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "model/CADObject.h"
#include "model/lobject.h"
#include "view3d/Face.h"
#include "view3d/SurfaceFaces.h"
#include "view3d/plan3D.h"

FaceObject::~FaceObject()
{
    clearFaces();
    for (const std::shared_ptr<DisplayList>& list : mDisplayLists) {
        list->holder = nullptr;
    }
}

bool FaceObject::isFaceShownIn(const Face&, const viewScene&)
{
    return true;
}

void FaceObject::collectRelatedFaces(const Face&, std::set<Face*>&) {}

void addFacesOfSameSurface(FaceObject& owner, const Face& face, std::set<Face*>& related)
{
    lobject* object = owner.getObject();
    plan* floorPlan = object != nullptr ? dynamic_cast<plan*>(object->getBasePlanPtr()) : nullptr;
    plan3D* model = floorPlan != nullptr ? floorPlan->getPlan3D() : nullptr;
    // Only faces of the model: the pieces and copies a view makes of them
    // share their owner but belong to the view. Objects that do not know
    // their plan tell them by the marks the view gives its pieces.
    const auto inModel = [model](const Face& candidate) {
        if (model == nullptr) {
            return !candidate.hasFlag(Face::kViewPiece) && !candidate.hasFlag(Face::kCutPiece);
        }
        const std::vector<std::unique_ptr<Face>>& listed = model->getFaces();
        const int32_t index = candidate.mListIndex;
        return index >= 0 && size_t(index) < listed.size() && listed[size_t(index)].get() == &candidate;
    };
    for (Face* candidate : owner.getFaces()) {
        if (candidate->mKind == face.mKind && candidate->mSurfaceIndex == face.mSurfaceIndex && inModel(*candidate)) {
            related.insert(candidate);
        }
    }
}

void FaceObject::addFace(Face* face)
{
    mFaces.insert(face);
    invalidateDisplayLists();
}

void FaceObject::removeFace(Face* face)
{
    mFaces.erase(face);
    invalidateDisplayLists();
}

void FaceObject::clearFaces()
{
    // Detaching goes through the face so that it forgets its owner; the set
    // is taken first because each detach erases from it.
    const std::set<Face*> faces = std::move(mFaces);
    mFaces.clear();
    for (Face* face : faces) {
        face->detachOwner();
    }
    mFacesValid = 0;
    invalidateDisplayLists();
}

void FaceObject::invalidateDisplayLists()
{
    for (const std::shared_ptr<DisplayList>& list : mDisplayLists) {
        list->invalidate();
    }
}

std::shared_ptr<DisplayList> FaceObject::getDisplayList(Render3DWindow* window, int32_t key)
{
    for (const std::shared_ptr<DisplayList>& list : mDisplayLists) {
        if (list->window == window && list->key == key) {
            return list;
        }
    }
    auto list = std::make_shared<DisplayList>();
    list->window = window;
    list->holder = this;
    list->key = key;
    mDisplayLists.push_back(list);
    return list;
}

void FaceObject::dropDisplayList(DisplayList* list)
{
    const auto found = std::find_if(mDisplayLists.begin(), mDisplayLists.end(),
                                    [list](const std::shared_ptr<DisplayList>& held) { return held.get() == list; });
    if (found != mDisplayLists.end()) {
        (*found)->holder = nullptr;
        mDisplayLists.erase(found);
    }
}

void FaceObject::invalidatePlanCache()
{
    lobject* object = getObject();
    if (object == nullptr) {
        return;
    }
    // CAD objects (framing members among them) know their plan through the
    // picture they lie in.
    basePlan* base = object->getBasePlanPtr();
    if (base == nullptr) {
        if (const auto* drawn = dynamic_cast<const CADObject*>(object); drawn != nullptr && drawn->getPicture()) {
            base = drawn->getPicture()->getOwner();
        }
    }
    plan* floorPlan = dynamic_cast<plan*>(base);
    if (floorPlan == nullptr) {
        return;
    }
    if (plan3D* model = floorPlan->getPlan3D()) {
        model->invalidateBuild();
    }
}
