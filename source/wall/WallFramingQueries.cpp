// Two wall queries of the framing code that the room outline asks too: the
// material of a part's main layer, and whether the wall is left out of
// framing.
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/matDesc.h"
#include "wall/MaterialCoreFlag.h"
#include "wall/Wall.h"

namespace {

// The plan's default kinds of walls: foundation walls and the others.
constexpr int kFramingFoundationWallKind = 7;
constexpr int kFramingOtherWallKind = 8;

} // namespace

bool hasMaterialCoreFlag(const matDesc& material)
{
    return material.getMaterialType() != matDesc::kTypeFraming;
}

matDesc* Wall::getMainLayerMaterial(int part) const
{
    const plan* floor = getFloor();
    const genPlanInfo* defaults = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return nullptr;
    }
    const WallPart& which = getPart(part);
    int16_t number = 0;
    if (which.getWallTypeIndex() > 0) {
        const WallType& type = which.getWallType();
        number = type.getLayerMaterial(type.getMain());
    } else {
        number = defaults->getDefaultMaterialNumber(isFoundationWall() ? kFramingFoundationWallKind : kFramingOtherWallKind);
    }
    if (number < 0 || number >= defaults->getMaterialCount()) {
        number = 0;
    }
    return defaults->getDefaultMatDesc(number);
}

bool Wall::skipsFraming(int mode) const
{
    // Walls standing on this one are not known to the wall model yet: a wall
    // is taken to carry none, so that only mode 1 (which does not ask)
    // frames a visible wall with a main layer material.
    if (getMainLayerMaterial(1) == nullptr) {
        return true;
    }
    return isInvisible() || mode != 1;
}
