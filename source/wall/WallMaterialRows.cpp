// The wall's own row of the materials list: the wall counted by the length
// of its run and named after its height, ahead of the rows of its footing.
#include <cmath>
#include <string>

#include "document/WallType.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

constexpr int kWoodFrameWallText = 8045;
constexpr int kConcreteWallText = 8046;
// Heights of the wall at a point (Wall::getHeightAt): its top and bottom,
// the lower of its two faces.
constexpr int32_t kTopHeight = 1;
constexpr int32_t kBottomHeight = 2;
constexpr int32_t kLowerFace = 2;

} // namespace

void Wall::addMaterialListRows(matList& list)
{
    if (isInvisible() || (isRailing() && !isSolidRailing())) {
        return;
    }
    matRecord row;
    row.setItemNumber(kWallRowItem);
    row.setItemVariant(0);
    if (getMainPart().getWallTypeIndex() >= 1) {
        row.setDescription(getMainPart().getWallType().getName());
    } else {
        row.setDescription(loadResourceString(isFoundationWall() ? kConcreteWallText : kWoodFrameWallText));
    }

    double run = getLength();
    double middle = run / 2.0;
    if (const auto range = list.getReferenceRange()) {
        run = range->second - range->first;
        middle = (range->first + range->second) / 2.0;
    }
    const Location2 at = getPointAlong(middle);
    bool failed = false;
    const double top = getHeightAt(at, kTopHeight, kLowerFace, failed);
    const double bottom = getHeightAt(at, kBottomHeight, kLowerFace, failed);
    const long height = std::lround((top - bottom) * gLengthSubdivisions);
    if (height <= 0) {
        return;
    }
    const std::string suffix = gUseMetric != 0 ? getUnitConv().getUnitName(1) : std::string();
    row.setSizeText(std::string(formatLength(static_cast<int>(height))) + suffix + " high Wall");
    row.setUnitType(kWallRowUnitType);
    int32_t count = 0;
    list.addRecord(row, isFoundationWall() ? kFoundationWallRowCategory : kWallRowCategory, count,
                   static_cast<int32_t>(std::lround(run)), false, false, false);
}
