#include "edit/BoxEditSurfaceData.h"

#include <array>

#include "foundation/Location3.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

constexpr std::array<int32_t, 6> kFaceCodes{0, 1, 3, 2, 7, 8};

const std::array<std::shared_ptr<FindInfoData>, 6>& faceRecords()
{
    static const std::array<std::shared_ptr<FindInfoData>, 6> records = [] {
        std::array<std::shared_ptr<FindInfoData>, 6> made;
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = std::make_shared<BoxEditSurfaceData>(kFaceCodes[i]);
        }
        return made;
    }();
    return records;
}

} // namespace

std::shared_ptr<FindInfoData> getBoxEditSurfaceData(int face)
{
    if (face < 0 || face >= static_cast<int>(kFaceCodes.size())) {
        return FindInfoData::sharedDefault();
    }
    return faceRecords()[static_cast<size_t>(face)];
}

Surface makeEditSurface(const lobject& object, const std::shared_ptr<FindInfoData>& params)
{
    const auto* face = dynamic_cast<const BoxEditSurfaceData*>(params.get());
    if (face == nullptr) {
        return Surface();
    }
    Location3 origin;
    Location3 x;
    Location3 y;
    Location3 z;
    object.getAxes(origin, x, y, z);
    // Each pair of opposite faces lies across one axis: the lower face
    // through the origin, the upper one moved by that axis.
    switch (face->getFaceCode()) {
    case 0:
        return Surface(origin, x, y);
    case 1:
        return Surface(origin + z, x, y);
    case 2:
        return Surface(origin, y, z);
    case 3:
        return Surface(origin + x, y, z);
    case 7:
        return Surface(origin, z, x);
    case 8:
        return Surface(origin + y, z, x);
    default:
        return Surface();
    }
}
