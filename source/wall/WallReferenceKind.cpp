#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "wall/Wall.h"

namespace {

// The wall centre, the two surfaces and the two faces of the main layer.
constexpr int32_t kLastWallReferenceKind = 4;

} // namespace

int Wall::getReferenceKind() const
{
    const basePlan* sheet = getBasePlanPtr();
    const genPlanInfo* defaults = sheet != nullptr ? sheet->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return 0;
    }
    // A damaged file may carry any number: it reads as the wall centre.
    const int32_t kind = defaults->getWallResizeAbout();
    return kind >= 0 && kind <= kLastWallReferenceKind ? kind : 0;
}
