// The room an elevation's camera stands in: the rooms open to it, the
// cabinets standing in them, the walls facing the camera and the two side
// planes at the outermost facing walls that cut away the neighbouring rooms.
#include <algorithm>
#include <cfloat>

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "rooms/RoomWallSide.h"
#include "rooms/RoomsOpenToEachOther.h"
#include "rooms/room.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

constexpr long long kMissingCameraRoom = 314002002;
// The rooms an elevation looks into at most.
constexpr size_t kMaxCameraRooms = 39;
// These kinds mark the two planes computeRoomClipPlanes owns, so that it can find and replace them
// among the other records.
constexpr int16_t kLeftSidePlane = 0;
constexpr int16_t kRightSidePlane = 1;

} // namespace

// Fills mCameraRooms with indices into the floor plan's rooms. The cabinet and clip plane methods
// below read that list, so this has to run before them.
void viewScene::findCameraRooms()
{
    if (mViewType != 4 && mViewType != 7) {
        return;
    }
    // Cleared before the remaining checks, so a missing plan or model leaves an empty list rather
    // than the rooms of an earlier call. Other view types have already returned with the list
    // untouched.
    mCameraRooms.clear();
    Location2 standing(0.0, 0.0);
    if (mCamera != nullptr) {
        standing = mCamera->getPosition();
        if (mViewType == 7) {
            const Vector2& ahead = mCamera->getDirection();
            // This view type looks from the far end of the camera's direction: a camera at (10,
            // 20) facing (0, 1) with length 50 stands at (10, 70).
            standing = Location2(standing.x + ahead.dx * ahead.length, standing.y + ahead.dy * ahead.length);
        }
    }
    plan3D* model = getPlan3D(mFloorNumber);
    if (mFloorPlan == nullptr || model == nullptr) {
        return;
    }
    // The camera sees across invisible walls, railings and walls whose
    // layer its model does not show.
    const layerSet& shown = model->getLayerUnion();
    const auto opens = [&shown](const Wall& wall) {
        if (wall.isInvisible() || wall.isRailing()) {
            return true;
        }
        LayerID id;
        wall.getLayerId(id);
        const std::shared_ptr<const layerSpec> spec = shown.getLayerConst(id);
        // A wall whose layer has no entry in the set counts as closed.
        return spec != nullptr && !shown.displays(id, spec->getDisplayedBit());
    };
    std::vector<room*> open;
    openRoomsAt(*mFloorPlan, standing, open, opens);
    for (room* around : open) {
        if (mCameraRooms.size() >= kMaxCameraRooms) {
            break;
        }
        // A room that is not in the plan's own list has no index and is left out.
        const int32_t index = mFloorPlan->getRooms().indexOf(around);
        if (index >= 0) {
            mCameraRooms.push_back(index);
        }
    }
}

void viewScene::collectRoomCabinets()
{
    mRoomCabinets.clear();
    if (mFloorPlan == nullptr) {
        return;
    }
    for (int32_t index : mCameraRooms) {
        room* around = mFloorPlan->getRooms().getAt(index);
        if (around == nullptr) {
            continue;
        }
        // The call below needs its leading :: to reach the free function, because the member of
        // the same name hides it here.
        std::vector<cabinet*> standing;
        ::collectRoomCabinets(*around, standing);
        for (cabinet* item : standing) {
            // Cabinets are kept as plan indices too, and one the plan does not list is dropped.
            const int32_t key = mFloorPlan->getCabinets().indexOf(item);
            if (key >= 0) {
                mRoomCabinets.push_back(key);
            }
        }
    }
}

void viewScene::computeRoomClipPlanes()
{
    mFacingWalls.clear();
    if (mFloorPlan == nullptr || mConv3D == nullptr) {
        return;
    }
    // The horizontal share of the viewing direction and its unit direction.
    const Location3 ahead = mConv3D->getViewDirection();
    const Vector2 u(Location2(0.0, 0.0), Location2(ahead.x, ahead.y));
    // The steeper the camera looks up or down, the smaller h gets, which draws every facing value
    // below towards 0.
    const double h = u.length;
    // With a level view, 0.01 drops walls parallel to the view or turned away, while -0.7 also
    // keeps walls turned away by up to about 44 degrees.
    const double threshold = mViewType == 4 ? 0.01 : -0.7;
    // The lateral axis: the viewing direction turned clockwise.
    const Location3& view = mConv3D->getViewOffset();
    // Looking along (0, 1) gives the axis (1, 0), so distances along it grow to the viewer's
    // right.
    const segment3 lateral(Location3(0.0, 0.0, 0.0), Location3(view.y, -view.x, 0.0));
    // The limits start inverted, so the first wall end sets both.
    double low = DBL_MAX;
    double high = -DBL_MAX;
    for (int32_t index : mCameraRooms) {
        room* around = mFloorPlan->getRooms().getAt(index);
        if (around == nullptr) {
            reportInternalError(__FILE__, __LINE__, kMissingCameraRoom);
            continue;
        }
        const auto& sides = around->getWallSides();
        for (size_t i = 0; i < sides.size(); ++i) {
            const RoomWallSide* side = sides[i].get();
            // The sides form a closed ring, so the one before the first is the last.
            const RoomWallSide* previous = sides[i == 0 ? sides.size() - 1 : i - 1].get();
            if (side == nullptr || side->wall == nullptr) {
                continue;
            }
            const pvector line = side->getEdgeLine();
            const Vector2 s = line.getDirection(STARTV);
            // The cross product of the side's direction and the view, scaled by h. For a level
            // view along (0, 1), a side running (1, 0) gives 1 and is kept, and one running (-1,
            // 0) gives -1 and is skipped.
            const double facing = (s.dx * u.dy - s.dy * u.dx) * h;
            const bool continuation = previous != nullptr && previous->wall == side->wall;
            // Railings, and sides on the same wall as the side before them, are taken whichever
            // way they face.
            if (facing < threshold && !side->wall->isRailing() && !continuation) {
                continue;
            }
            const int32_t key = mFloorPlan->getWalls().indexOf(side->wall);
            mFacingWalls.push_back(key);
            for (const Location2& end : {line.getStart(), line.getEndPoint(ENDV)}) {
                // Both ends are put at height 0, so only their place in plan counts. Ends at 20
                // and 140 along the axis widen the span to at least 20 to 140.
                const double along = lateral.distanceAlong(Location3(end.x, end.y, 0.0), STARTV);
                low = std::min(low, along);
                high = std::max(high, along);
            }
        }
    }
    // True when no wall was taken or the span has no width. The side planes already in mClipPlanes
    // then stay as they are.
    if (!(high > low)) {
        return;
    }
    // The old side planes go first so that repeated calls do not pile them up; records of other
    // kinds are kept.
    mClipPlanes.erase(std::remove_if(mClipPlanes.begin(), mClipPlanes.end(),
                                     [](const ClipPlaneRecord& record) {
                                         return record.kind == kLeftSidePlane || record.kind == kRightSidePlane;
                                     }),
                      mClipPlanes.end());
    const Location3 r = lateral.getOffset().normalized();
    ClipPlaneRecord left;
    left.kind = kLeftSidePlane;
    left.point = lateral.getPointAlong(low, STARTV);
    // Both normals point away from the span. With a span from 20 to 140, the left plane stands at
    // 20 facing along -r and the right one at 140 facing along r, with the room between them.
    left.normal = Vector3(Location3(0.0, 0.0, 0.0), Location3(-r.x, -r.y, 0.0));
    ClipPlaneRecord right;
    right.kind = kRightSidePlane;
    right.point = lateral.getPointAlong(high, STARTV);
    right.normal = Vector3(Location3(0.0, 0.0, 0.0), r);
    mClipPlanes.push_back(left);
    mClipPlanes.push_back(right);
}
