#include "materials/wallRoomObject.h"

#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kUnset = static_cast<int16_t>(0x8000);
// Faces of the third part and of the lower part of a wall.
constexpr int16_t kThirdPartFace = 64;
constexpr int16_t kLowerPartFace = 52;
// Default material kinds of wall surfaces.
constexpr int kKindFoundation = 7;
constexpr int kKindExteriorWalls = 32;
constexpr int kKindInteriorWalls = 0;
// A layer index that names no layer.
constexpr int32_t kNoLayer = 255;
// Surface offsets this close count as one.
constexpr double kOffsetFactor = 10000.0;

const WallType* wallTypeOf(const genPlanInfo* defaults, int16_t index)
{
    return defaults != nullptr && index != 0 ? defaults->getWallType(index) : nullptr;
}

} // namespace

void wallRoomObject::set(const Face* face, const Wall* wall, const room* owner, int16_t side)
{
    mFace = face;
    mWall = wall;
    mRoom = owner;
    mSide = side > 1 ? static_cast<int16_t>(face != nullptr && face->mSide ? 1 : 0) : side;
    if (wall == nullptr) {
        mWallType = 0;
    } else if (face != nullptr && face->mKind == kThirdPartFace) {
        mWallType = wall->getThirdWallTypeIndex();
    } else if (face != nullptr && face->mKind == kLowerPartFace) {
        mWallType = wall->getLowerWallTypeIndex();
    } else {
        mWallType = wall->getWallTypeIndex();
    }
}

void wallRoomObject::init(const Wall* wall, const room* owner, int16_t wallType, int16_t side)
{
    mFace = nullptr;
    mWall = wall;
    mRoom = owner;
    mWallType = wallType;
    mSide = side > 1 ? 0 : side;
}

wallRoomObject::Answer wallRoomObject::getMaterial(const genPlanInfo* defaults, int32_t part) const
{
    const WallType* type = mWall != nullptr ? wallTypeOf(defaults, mWallType) : nullptr;
    // A wall type the plan does not hold counts as none.
    const bool layered = type != nullptr;
    int32_t layer = 0;
    bool surfaceLayer = true;
    bool inner = false;
    if (layered) {
        const int32_t count = type->getLineCount();
        layer = mSide == 1 ? count - 2 : (mFace != nullptr ? mFace->mLayerIndex : 0);
        const int32_t last = type->getLastLayerIndex();
        inner = layer + 1 == last;
        surfaceLayer = inner || layer == 0;
    }
    if (surfaceLayer) {
        if (mWall != nullptr) {
            int entry = mSide + 1;
            if (layered && !(layer == 0 && inner)) {
                entry = layer == 0 ? 1 : 2;
            }
            if (entry >= 0 && entry <= 2) {
                const int16_t own = mWall->getSideMaterial(entry);
                if (own != kUnset) {
                    return {own, mWall};
                }
            }
        }
        if (mRoom != nullptr) {
            const int16_t own = mRoom->getMaterialNumber(part);
            if (own != kUnset) {
                return {own, mRoom};
            }
        }
    }
    const lobject* owner = mRoom != nullptr && mRoom->getRoomTypeGroup() != 0 ? static_cast<const lobject*>(mRoom)
                                                                               : static_cast<const lobject*>(mWall);
    if (layered && layer != kNoLayer && layer >= 0 && layer < type->getLineCount()) {
        const int16_t number = type->getLine(layer).wloMaterialID;
        if (number != kUnset) {
            return {number, owner};
        }
    }
    int kind = kKindInteriorWalls;
    if (mWall != nullptr && mWall->isFoundationWall()) {
        kind = kKindFoundation;
    } else if (mRoom != nullptr && mRoom->getRoomTypeGroup() == 0) {
        kind = kKindExteriorWalls;
    }
    return {defaults != nullptr ? defaults->getDefaultMaterialNumber(kind) : kUnset, owner};
}

int16_t wallRoomObject::getMaterialNumber(const genPlanInfo* defaults, int32_t part) const
{
    if (part != 0) {
        reportInternalError("SurfMat", 90, kPartOfSurface);
    }
    return getMaterial(defaults, part).number;
}

bool wallRoomObject::differsBetweenParts(const genPlanInfo* defaults) const
{
    if (mWall == nullptr || !mWall->isPonyWall()) {
        return false;
    }
    if (mSide != 0 && mSide != 1) {
        return true;
    }
    if (mWall->getSideMaterial(mSide == 0 ? 1 : 2) != kUnset) {
        return false;
    }
    if (mRoom != nullptr && mRoom->getMaterialNumber(0) != kUnset) {
        return false;
    }
    // Surfaces set apart from each other differ whatever their materials.
    constexpr int kPartMain = 1;
    constexpr int kPartLower = 2;
    if (!nearlyEqual(mWall->getSurfaceOffset(mSide, kPartMain), mWall->getSurfaceOffset(mSide, kPartLower),
                     kOffsetFactor)) {
        return true;
    }
    const WallType* upper = wallTypeOf(defaults, mWall->getWallTypeIndex());
    const WallType* lower = wallTypeOf(defaults, mWall->getLowerWallTypeIndex());
    auto surfaceMaterial = [this](const WallType* type) -> int32_t {
        if (type == nullptr) {
            return -1;
        }
        const int32_t layer = mSide == 1 ? type->getLineCount() - 2 : 0;
        return layer >= 0 && layer < type->getLineCount() ? type->getLine(layer).wloMaterialID : -1;
    };
    return surfaceMaterial(upper) != surfaceMaterial(lower);
}
