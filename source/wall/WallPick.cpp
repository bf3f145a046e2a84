// How a wall answers the pointer: the pick of a plan window (the wall, the
// room beside the picked side, or the dormer that owns it), the rectangle
// pick, the side of the wall a 3D pick lands on, and the report a wall
// made by the program gives when it is selected.
#include <cmath>
#include <limits>
#include <memory>

#include "cad/polyLine.h"
#include "edit/EditSurfaceData.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "model/FindInfo.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "wall/Wall.h"

namespace wall_pick {

// "Select Room Before Wall": a pick on a wall's side picks the room there.
constexpr int kPrefSelectRoomBeforeWall = 197;
// The snap pass's search mode, and the mode that looks for curved walls by
// their centres too.
constexpr int32_t kSnapSearchMode = 5;
constexpr int32_t kCentreSearchMode = 3;
// Face kinds of the lower and the third part of a wall.
constexpr int16_t kLowerPartFaceKind = 52;
constexpr int16_t kThirdPartFaceKind = 64;
// Room types that never stand for a wall side they touch.
constexpr int16_t kSuperRoomTypeA = 200;
constexpr int16_t kSuperRoomTypeB = 201;

// The room whose link on the list covers the distance along the wall, with
// the link's index in that room's side list; null for none.
room* roomAtSide(const Wall& wall, int16_t list, double along, int32_t& index)
{
    for (const RoomWallSide* link = wall.getRoomSides(list); link != nullptr; link = link->next) {
        room* beside = link->roomPtr;
        if (beside == nullptr) {
            continue;
        }
        const int16_t type = beside->getRoomType();
        if (type == kSuperRoomTypeA || type == kSuperRoomTypeB || (wall.isRailing() && type == 0)) {
            continue;
        }
        double span[2] = {0.0, 0.0};
        if (link->getSpan(span) || along < span[0] || along > span[1]) {
            continue;
        }
        const auto& sides = beside->getWallSides();
        for (size_t i = 0; i < sides.size(); ++i) {
            if (sides[i].get() == link) {
                index = static_cast<int32_t>(i);
                return beside;
            }
        }
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rIter != rEnd");
        return nullptr;
    }
    return nullptr;
}

} // namespace wall_pick

using namespace wall_pick;

void Wall::findHit(FindInfo& info, FindInfoResult& result)
{
    // A pick on a side surface of the wall finds the room on that side
    // first when the user asked for rooms before walls: the rooms a face
    // looks into are linked in the list of its side's number (side 0, the
    // wall's left, holds the rooms on the left), as its 3D faces take them.
    const auto* surface = dynamic_cast<const WallEditSurfaceData*>(result.mData.get());
    if (surface != nullptr && getPrefMgr().getInt(kPrefSelectRoomBeforeWall) != 0) {
        getPickDistance(info.mPoint, result);
        int32_t index = -1;
        const int16_t list = surface->getSide() == 0 ? 0 : 1;
        if (room* beside = roomAtSide(*this, list, getDistanceFromStart(info.mPoint), index)) {
            result.mObject = beside;
            result.mIndex = index;
        }
        if (info.mMode == kSnapSearchMode && result.mObject == this) {
            result.mObject = nullptr;
        }
        return;
    }
    const double centreDistance = info.mPoint.distanceTo(getPosition());
    if (isCurved() && (info.mMode == kSnapSearchMode || info.mMode == kCentreSearchMode) &&
        centreDistance < info.mTolerance) {
        // The centre of a curved wall was picked.
        result.mDistance = centreDistance;
    } else {
        getPickDistance(info.mPoint, result);
    }
    if (mDormer != nullptr && info.mMode != 0) {
        // Picking a dormer's wall picks the dormer.
        result.mObject = mDormer;
        result.mPart = 2;
        result.mIndex = -1;
        result.mSubObject = nullptr;
        result.mData = FindInfoData::sharedDefault();
        if (info.mView == nullptr) {
            result.mDistance = std::numeric_limits<double>::max();
        }
    }
}

bool Wall::getPickDistance(const Location2& point, FindInfoResult& result) const
{
    result.mDistance = std::numeric_limits<double>::max();
    const polyLineS2* outline = getOutlinePolyLine();
    if (outline == nullptr) {
        return false;
    }
    double nearest = std::numeric_limits<double>::max();
    FindInfo probe(std::numeric_limits<double>::max());
    probe.mPoint = point;
    for (Line* edge : outline->getEdges()) {
        FindInfoResult edgeResult(edge);
        edge->findHit(probe, edgeResult);
        nearest = std::min(nearest, std::fabs(edgeResult.mDistance));
    }
    // Inside the outline the wall is as near as anything can be.
    if (outline->isInsideRegion(point)) {
        nearest = std::numeric_limits<double>::denorm_min();
    }
    result.mDistance = nearest;
    result.mPart = kWallHitPart;
    return true;
}

bool Wall::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    const polyLineS2* outline = getOutlinePolyLine();
    if (outline == nullptr) {
        return lobject::hitTest(view, pickBox, kind);
    }
    // The outline is the wall's own cache; its hit test changes nothing.
    return const_cast<polyLineS2*>(outline)->hitTest(view, pickBox, kind);
}

Location2 Wall::getPosition() const
{
    return mRefLine->getPosition();
}

void Wall::addPositionTo(std::vector<Location2>& points) const
{
    mRefLine->addPositionTo(points);
}

std::shared_ptr<WallEditSurfaceData> Wall::pickEditSurface(int16_t faceKind, int16_t knownSide,
                                                           const Location3& towardViewer, const Location2& point,
                                                           double threshold) const
{
    const int32_t part = faceKind == kLowerPartFaceKind ? 2 : faceKind == kThirdPartFaceKind ? 3 : 1;
    if (!isRailing() && (knownSide == 0 || knownSide == 1)) {
        return std::make_shared<WallEditSurfaceData>(part, knownSide);
    }
    // A railing shows both sides alike: the side that faces the viewer is
    // the one picked.
    const Vector2 left = getLeftNormalAt(point);
    const Vector2 right = getRightNormalAt(point);
    const double length = std::sqrt(towardViewer.x * towardViewer.x + towardViewer.y * towardViewer.y +
                                    towardViewer.z * towardViewer.z);
    if (!(length > 0.0)) {
        return nullptr;
    }
    if ((left.dx * towardViewer.x + left.dy * towardViewer.y) / length >= threshold) {
        return std::make_shared<WallEditSurfaceData>(part, 0);
    }
    if ((right.dx * towardViewer.x + right.dy * towardViewer.y) / length >= threshold) {
        return std::make_shared<WallEditSurfaceData>(part, 1);
    }
    return nullptr;
}

void Wall::getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView& view, const Face& face) const
{
    out.reset();
    const int16_t side = face.mSurfaceSide0 != face.mSurfaceSide1 ? (face.mSurfaceSide0 ? 0 : 1) : -1;
    const Location3 centre = face.getCentroid();
    Vector3 direction = view.getViewDirection();
    direction.ensureNormalized();
    // The view direction runs from the eye into the scene; the viewer lies
    // the other way.
    const Location3 toward(-direction.dx, -direction.dy, -direction.dz);
    out = pickEditSurface(face.mKind, side, toward, Location2(centre.x, centre.y), std::sqrt(0.5));
}

void Wall::reportAutoGenerated() const
{
    if (mAutoGenerated != 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kAutoGeneratedWallMessage);
    }
}
