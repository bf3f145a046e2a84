// The 3D view document's floors and models: registration in the models'
// view slots, the models of the floors it shows, and the bookkeeping of its
// collected face lists.
#include <algorithm>
#include <cfloat>
#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "electrical/RoomElectricals.h"
#include "materials/SurfaceMaterialPass.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

viewScene::viewScene(Document* document, plan* floorPlan, int16_t viewKind, bool plotPlanView,
                     bool usesPrivateModel)
    : subDocument(document), mFloorPlan(floorPlan)
{
    mViewType = viewKind;
    mPlotPlanView = plotPlanView;
    mUsesPrivateModel = usesPrivateModel;
    // The all-floor views hide the marked seam edges of the floors' models.
    if (isAllFloorKind(viewKind)) {
        mSceneFlags |= kSceneWholeBuilding;
    }
    mFaces.reserve(200);
    mFloorNumber = floorPlan != nullptr ? static_cast<int16_t>(registerWithModel(*floorPlan)) : int16_t(-1);
    if (!usesPrivateModel) {
        mDefaultLayerSetKind = plotPlanView ? 5 : isElevationKind(viewKind) ? 7 : 2;
    }
}

Vector3 viewScene::getDefaultLightDirection()
{
    return Vector3::fromLocation3(Location3(0.3, 1.0, -1.0));
}

bool viewScene::hasLiveCamera() const
{
    return mCamera != nullptr && mCamera->isLive();
}

plan3D* viewScene::getPlan3D(int32_t floor) const
{
    if (floor != mFloorNumber && !isAllFloorKind(mViewType)) {
        return nullptr;
    }
    if (mUsesPrivateModel) {
        return mPrivateModel.get();
    }
    plan* floorPlan = mDocument != nullptr ? mDocument->getFloorPlan(floor) : nullptr;
    if (floorPlan == nullptr && floor == mFloorNumber) {
        floorPlan = mFloorPlan;
    }
    return floorPlan != nullptr ? floorPlan->getPlan3D() : nullptr;
}

int16_t viewScene::getViewSlot3D(int32_t floor) const
{
    const plan3D* model = getPlan3D(floor);
    return model != nullptr ? static_cast<int16_t>(model->indexOfView(this)) : int16_t(-1);
}

int32_t viewScene::registerWithModel(plan& floorPlan)
{
    std::shared_ptr<plan3D> model = mUsesPrivateModel ? mPrivateModel : floorPlan.getPlan3DPointer();
    // A private scene keeps the model it made for this plan; any other plan
    // gets a new one, as does a plan without a model.
    if (model == nullptr || (mUsesPrivateModel && model->getFloorPlan() != &floorPlan)) {
        model = std::make_shared<plan3D>(&floorPlan, floorPlan.getGenInfo());
    }
    if (!model->isLightDirectionSet()) {
        model->setLightDirectionOnce(mSceneLight);
    }
    if (model->indexOfView(this) < 0) {
        int slot = plan3D::kViewSlots - 1;
        while (slot >= 0 && model->getView(slot) != nullptr) {
            --slot;
        }
        if (slot < 0) {
            return -1;
        }
        model->setView(slot, this);
        if (mUsesPrivateModel) {
            mPrivateModel = model;
        } else {
            floorPlan.setPlan3D(model);
        }
        model->invalidateBuild();
    }
    return floorPlan.getFloorNumber();
}

void viewScene::registerWithModels()
{
    if (mDocument == nullptr) {
        if (mFloorPlan != nullptr) {
            registerWithModel(*mFloorPlan);
        }
        return;
    }
    if (isAllFloorKind(mViewType)) {
        for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
            if (plan* floorPlan = mDocument->getFloorPlan(floor)) {
                registerWithModel(*floorPlan);
            }
        }
    } else if (plan* floorPlan = mDocument->getFloorPlan(mFloorNumber)) {
        registerWithModel(*floorPlan);
    } else if (mFloorPlan != nullptr) {
        registerWithModel(*mFloorPlan);
    }
}

std::vector<int32_t> viewScene::shownFloors() const
{
    std::vector<int32_t> floors;
    if (isAllFloorKind(mViewType) && mDocument != nullptr) {
        for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
            floors.push_back(floor);
        }
    } else if (mFloorNumber >= 0) {
        floors.push_back(mFloorNumber);
    }
    return floors;
}

// --- Collected lists ---------------------------------------------------------------

void viewScene::invalidateCollection()
{
    for (int32_t floor : shownFloors()) {
        plan3D* model = getPlan3D(floor);
        if (model != nullptr && model->getCollectedSlot() >= 0 && model->getCollectedSlot() == model->indexOfView(this)) {
            model->invalidateCollectedRect();
        }
    }
    mFaces.clear();
}

void viewScene::resetViewCopies(bool clearHiddenBits)
{
    for (Face* copy : std::exchange(mViewCopies, {})) {
        delete copy;
    }
    if (!clearHiddenBits) {
        return;
    }
    for (int32_t floor : shownFloors()) {
        plan3D* model = getPlan3D(floor);
        const int slot = model != nullptr ? model->indexOfView(this) : -1;
        if (slot < 0) {
            continue;
        }
        for (const std::unique_ptr<Face>& face : model->getFaces()) {
            if (face != nullptr) {
                face->setHiddenInView(slot, false);
            }
        }
    }
}

void viewScene::clearFaceList(std::vector<Face*>& list)
{
    for (Face*& face : list) {
        if (face != nullptr && face->hasFlag(Face::kCutPiece) && !face->hasFlag(Face::kViewPiece)) {
            delete face;
        }
        face = nullptr;
    }
    list.clear();
}

void viewScene::deleteScratchFaces()
{
    for (Face*& face : mScratchFaces) {
        delete std::exchange(face, nullptr);
    }
}

void compactFaceList(std::vector<Face*>& list)
{
    if (list.empty()) {
        return;
    }
    size_t front = 0;
    size_t back = list.size() - 1;
    while (true) {
        while (front < list.size() && list[front] != nullptr) {
            ++front;
        }
        while (back > 0 && list[back] == nullptr) {
            --back;
        }
        if (front >= back) {
            break;
        }
        list[front] = std::exchange(list[back], nullptr);
    }
    while (!list.empty() && list.back() == nullptr) {
        list.pop_back();
    }
}

void removeNullFaces(std::vector<Face*>& list)
{
    std::erase(list, nullptr);
}

void viewScene::getFacesRect(const std::vector<Face*>& faces, const std::array<double, 4>& request,
                             std::array<double, 4>& out)
{
    double x0 = DBL_MAX;
    double y0 = DBL_MAX;
    double x1 = -DBL_MAX;
    double y1 = -DBL_MAX;
    for (const Face* face : faces) {
        if (face == nullptr) {
            continue;
        }
        x0 = std::min(x0, face->getProjectedMinX());
        y0 = std::min(y0, face->getProjectedMinY());
        x1 = std::max(x1, face->getProjectedMaxX());
        y1 = std::max(y1, face->getProjectedMaxY());
    }
    const auto widen = [](double& lo, double& hi) {
        if (lo <= hi) {
            lo -= 1.0;
            hi += 1.0;
        } else {
            lo += 1.0;
            hi -= 1.0;
        }
    };
    widen(x0, x1);
    widen(y0, y1);
    const double left = std::max(request[0], x0);
    const double top = std::max(request[1], y0);
    const double right = std::min(request[2], x1);
    const double bottom = std::min(request[3], y1);
    if (left > right || top > bottom) {
        out = {0.0, 0.0, 0.0, 0.0};
    } else {
        out = {left, top, right, bottom};
    }
}

void viewScene::setFocusObject(int index, lobject* object)
{
    if (index >= 0 && index < 20) {
        mFocusObjects[size_t(index)] = object;
    }
}

// --- The rooms around an elevation's camera ------------------------------------------

namespace {

bool holdsKey(const std::vector<int32_t>& keys, int32_t key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

bool viewScene::isCameraRoom(int32_t key) const
{
    return holdsKey(mCameraRooms, key);
}

bool viewScene::isRoomCabinet(int32_t key) const
{
    return holdsKey(mRoomCabinets, key);
}

bool viewScene::isFacingWall(int32_t key) const
{
    return holdsKey(mFacingWalls, key);
}

void viewScene::collectRoomElectricals()
{
    mRoomElectricals.clear();
    plan3D* model = getPlan3D(mFloorNumber);
    plan* floorPlan = model != nullptr ? model->getFloorPlan() : nullptr;
    if (floorPlan == nullptr) {
        return;
    }
    for (int32_t index : mCameraRooms) {
        if (const room* around = floorPlan->getRooms().getAt(index)) {
            addElectricalsInRoom(*floorPlan, *around, mRoomElectricals);
        }
    }
}

bool viewScene::containsElectrical(const lobject* object) const
{
    return std::find(mRoomElectricals.begin(), mRoomElectricals.end(), object) != mRoomElectricals.end();
}

const viewScene::ClipPlaneRecord* viewScene::findClipPlane(int16_t kind) const
{
    for (const ClipPlaneRecord& record : mClipPlanes) {
        if (record.kind == kind) {
            return &record;
        }
    }
    return nullptr;
}

void viewScene::getElevationLimits(double& left, double& right) const
{
    if (mConv3D == nullptr) {
        return;
    }
    for (const ClipPlaneRecord& record : mClipPlanes) {
        if (record.kind == 0) {
            left = mConv3D->planToDevice3(record.point).x;
        } else if (record.kind == 1) {
            right = mConv3D->planToDevice3(record.point).x;
        }
    }
}

// --- The light of the models ----------------------------------------------------------

void viewScene::setLightDirection(const Vector3& direction)
{
    mSceneLight = direction;
    for (int32_t floor : shownFloors()) {
        if (const plan3D* model = getPlan3D(floor); model != nullptr && model->isLightDirectionSet()) {
            mSceneLight = model->getLightDirection();
        }
    }
    if (plan3D* own = getPlan3D(mFloorNumber)) {
        own->setLightDirectionOnce(mSceneLight);
    }
}

void viewScene::setLightFromView()
{
    const Location3 forward = conv3D().getViewDirection();
    setLightDirection(Vector3::fromLocation3(Location3(forward.x, forward.y, forward.z - 0.8)));
}

int viewScene::applyMaterials(bool force)
{
    for (int32_t floor : shownFloors()) {
        if (plan3D* model = getPlan3D(floor); model != nullptr && (force || !model->areMaterialsApplied())) {
            applySurfaceMaterials(*model);
        }
    }
    if (mContextMode == 0) {
        mContextMode = 1;
        return 1;
    }
    return 0;
}
