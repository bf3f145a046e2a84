// A wall's faces in its floor's 3D model: the layers of the parts it shows,
// the faces of its openings and coverings, and the rooms its side faces
// look into (attic walls: the rooms of the floor below).
#include <array>
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

void Wall::build3DFaces(plan3D& model)
{
    buildFaces(model);
}

void Wall::invalidatePartSolids()
{
    mMainPart.invalidateSolids();
    if (isPonyWall()) {
        mLowerPart.invalidateSolids();
    }
    if (isShowingFootingPart()) {
        mFootingPart.invalidateSolids();
    }
}

void Wall::refreshPartSolids()
{
    mMainPart.refreshSolids();
    if (isPonyWall()) {
        mLowerPart.refreshSolids();
    }
    if (isShowingFootingPart()) {
        mFootingPart.refreshSolids();
    }
}

void Wall::buildFaces(plan3D& model)
{
    if ((isInvisible() || isBeam()) && !isRailing()) {
        return;
    }
    findRoomsBelow();
    // The wall's own faces start here; they learn their rooms below.
    const int32_t firstOwnFace = static_cast<int32_t>(model.getFaces().size());
    mMainPart.addSolidFaces(model);
    if (isPonyWall()) {
        mLowerPart.addSolidFaces(model);
    }
    if (isShowingFootingPart()) {
        mFootingPart.addSolidFaces(model);
    }
    const std::vector<lobject*> hosted = mOpenings;
    for (lobject* object : hosted) {
        if (auto* hole = dynamic_cast<opening*>(object)) {
            hole->buildFaces(model);
        }
    }
    tagFaceRooms(model, firstOwnFace);
}

void Wall::findRoomsBelow()
{
    mRoomsBelow = {-1, -1};
    const plan* floor = getFloor();
    if (floor == nullptr || floor->getDocument() == nullptr || floor->getFloorNumber() <= 0) {
        return;
    }
    plan* below = floor->getDocument()->getFloorPlan(floor->getFloorNumber() - 1);
    if (below == nullptr) {
        return;
    }
    const pvector& line = getReferenceLine();
    const double length = line.getLength();
    if (length <= 0.0) {
        return;
    }
    const Vector2& along = line.getVector();
    // Left normal, then right normal.
    const std::array<Location2, 2> normals = {Location2(-along.dy, along.dx), Location2(along.dy, -along.dx)};
    for (size_t side = 0; side < 2; ++side) {
        const room* kept = nullptr;
        double keptAt = 0.0;
        for (const double fraction : {0.5, 0.25, 0.75}) {
            const double at = fraction * length;
            Location2 point = line.getPointAlong(at, STARTV);
            point.offsetBy(normals[side].x * 8.0, normals[side].y * 8.0);
            const room* found = room::findAt(*below, point);
            if (found == nullptr) {
                continue;
            }
            // A room whose flag word is clear wins over one whose is set.
            if (kept == nullptr || (kept->getRoomFlags() != 0 && found->getRoomFlags() == 0)) {
                kept = found;
                keptAt = at;
            }
        }
        if (kept != nullptr && findWallAboveOrBelow(2, getThickness() / 2.0, keptAt) != nullptr) {
            mRoomsBelow[side] = kept->getSequence();
        }
    }
}

void Wall::setFaceRoom(Face& face, const Location3& centroid) const
{
    // The walls of a bay or bow window answer as their window's wall.
    const Wall* wall = this;
    for (int guard = 0; guard < 16; ++guard) {
        const auto* host = dynamic_cast<const opening*>(wall->getOwner());
        if (host == nullptr || host->getWall() == nullptr || host->getWall() == wall) {
            break;
        }
        wall = host->getWall();
    }
    face.mSubIndex = -1;
    if (wall->isAtticWall()) {
        face.mSubIndex = wall->getRoomBelow(face.mSide ? 0 : 1);
        return;
    }
    const int16_t list = face.mSide ? 0 : 1;
    const pvector& line = wall->getReferenceLine();
    const double fromStart = line.distanceAlong(STARTV, Location2(centroid.x, centroid.y));
    // Side lists measure from the wall's start (list 1) or its end (list 0).
    const double distance = list == 1 ? fromStart : line.getLength() - fromStart;
    if (const RoomWallSide* link = wall->findRoomWallSide(list, distance, true);
        link != nullptr && link->roomPtr != nullptr) {
        face.mSubIndex = link->roomPtr->getSequence();
    }
}

void Wall::tagFaceRooms(plan3D& model, int32_t fromIndex) const
{
    auto& faces = model.getFaces();
    if (fromIndex < 0 || fromIndex >= static_cast<int32_t>(faces.size())) {
        return;
    }
    for (size_t i = size_t(fromIndex); i < faces.size(); ++i) {
        Face* face = faces[i].get();
        if (face == nullptr || face->mObjectIndex != getPlanIndex() || face->mKind < 51 || face->mKind > 53) {
            continue;
        }
        setFaceRoom(*face, face->getCentroid());
        model.resolveFaceMaterial(*face);
    }
}
