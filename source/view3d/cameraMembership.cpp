// A camera's place in its floor plan: the camera list it belongs to, the
// floor it stands on, and what deleting it asks.
#include <algorithm>
#include <limits>
#include <vector>

#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kDeleteElevationCameraQuestion = 272032193;

// Takes the camera out of the camera list of the plan, when it is in it.
void leaveCameraList(basePlan* owner, const camera& member)
{
    auto* floor = dynamic_cast<plan*>(owner);
    if (floor == nullptr) {
        return;
    }
    std::vector<camera*>& cameras = floor->getCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), &member), cameras.end());
}

} // namespace

void camera::addToPlan(plan& floor, bool renumber)
{
    leaveCameraList(mOwnerPlan, *this);
    std::vector<camera*>& cameras = floor.getCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    if (renumber || mNumber == 0) {
        int32_t largest = 0;
        for (const camera* other : cameras) {
            largest = std::max(largest, other != nullptr ? other->getNumber() : 0);
        }
        if (largest < std::numeric_limits<int32_t>::max()) {
            mNumber = largest + 1;
        } else {
            // A number read from a damaged file leaves none above it: the
            // smallest one no other camera has is taken.
            mNumber = 1;
            while (std::any_of(cameras.begin(), cameras.end(), [this](const camera* other) {
                return other != nullptr && other->getNumber() == mNumber;
            })) {
                ++mNumber;
            }
        }
    }
    cameras.push_back(this);
    mOwnerPlan = &floor;
    makeDefaultName();
}

void camera::detach()
{
    leaveCameraList(mOwnerPlan, *this);
    mOwnerPlan = nullptr;
    mWalkStair = nullptr;
    cadPlan* document = mCadPlan;
    mCadPlan = nullptr;
    // A view document the user did not keep goes with the camera; a scene
    // that still shows it lets go of it first, so that none points at it.
    if (document != nullptr && !document->isSaved()) {
        if (document->getCameraObject() == this) {
            document->setCameraObject(nullptr);
        }
        for (int slot = 0; slot < kMaxViews; ++slot) {
            const TovelView* view = ::getViewSlot(slot);
            viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
            if (scene != nullptr && scene->getCadPlan() == document) {
                scene->setCadPlan(nullptr);
            }
        }
        document->setLinkedView(nullptr);
        document->detachFromOwner();
    }
}

bool camera::moveToFloor(int16_t floor)
{
    TovelView* view = findCameraView(*this);
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    plan* target = document != nullptr ? document->getFloorPlan(floor) : nullptr;
    if (target == nullptr) {
        return false;
    }
    auto* listedIn = dynamic_cast<plan*>(mOwnerPlan);
    const bool listed = listedIn != nullptr && std::find(listedIn->getCameras().begin(), listedIn->getCameras().end(),
                                                         this) != listedIn->getCameras().end();
    const bool planChanged = listed ? listedIn != target : mFloorNumber != floor;
    if (listed) {
        listedIn->invalidateObject(this, 0, false);
        mFloorNumber = floor;
        detach();
        mJoinedPlan = target;
        addToPlan(*target, false);
        target->invalidateObject(this, 0, false);
        listedIn->invalidateObject(nullptr, 2, false);
    } else {
        mFloorNumber = floor;
    }
    mRefreshFlags |= kRefreshView | kRefreshScene;
    if (planChanged) {
        // The eye keeps its height above the floor it now stands on.
        const room* under = room::findAt(*target, mPosition);
        if (under != nullptr && under->getRoomType() == 0) {
            under = nullptr;
        }
        setBaseElevation(under != nullptr ? under->getFloorElevation() : getRoomFloorLevel(nullptr, target, true));
    }
    return true;
}

const DeleteCheck& camera::getDeleteCheck() const
{
    static const DeleteCheck neverObjects = [](TovelView&) { return false; };
    // A saved elevation camera keeps a view the user kept: deleting it asks.
    static const DeleteCheck confirmCameraDelete = [](TovelView&) {
        return getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kDeleteElevationCameraQuestion,
                                        ButtonSet{kAnswerYes, kAnswerNo, 0}) == kAnswerNo;
    };
    if ((mStateBits & kSavedCamera) == 0) {
        return neverObjects;
    }
    return mIsElevationCamera ? confirmCameraDelete : lobject::getDeleteCheck();
}
