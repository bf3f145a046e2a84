// The kinds of plane the roof plane class serves: their type names and
// default layers.
#include "model/LayerID.h"
#include "roof/Roof.h"

namespace {

// Type names of the kinds.
constexpr int32_t kSoffitNameId = 6300;
constexpr int32_t kCeilingPlaneNameId = 6302;
constexpr int32_t kCeilingHoleNameId = 6303;
constexpr int32_t kTrussBaseNameId = 6304;
constexpr int32_t kSkylightHoleNameId = 6307;
constexpr int32_t kRoofHoleNameId = 6308;
// Default layers of the kinds.
constexpr int32_t kRoofPlaneLayer = 10;
constexpr int32_t kCeilingPlaneLayer = 11;
constexpr int32_t kTrussBaseLayer = 12;
constexpr int32_t kRoofHoleLayer = 13;
constexpr int32_t kSoffitLayer = 14;

} // namespace

int32_t Roof::getTypeNameStringId() const
{
    if (isSoffit()) {
        return kSoffitNameId;
    }
    if (isCeilingPlane()) {
        return isContained() ? kCeilingHoleNameId : kCeilingPlaneNameId;
    }
    if (isTrussBasePlane()) {
        return kTrussBaseNameId;
    }
    if (isSkylight()) {
        return kSkylightHoleNameId;
    }
    if (isContained()) {
        return kRoofHoleNameId;
    }
    return kRoofPlaneNameId;
}

void Roof::getTypeLayerId(LayerID& id) const
{
    int32_t layer = kRoofPlaneLayer;
    if (isCeilingPlane()) {
        layer = kCeilingPlaneLayer;
    } else if (isTrussBasePlane()) {
        layer = kTrussBaseLayer;
    } else if (isSoffit()) {
        layer = kSoffitLayer;
    } else if (isContained()) {
        layer = kRoofHoleLayer;
    }
    id = LayerID(layer);
}
