#include "platform/platForm.h"

#include <functional>

#include "document/plan.h"

namespace {

platForm* findClosedPlatformAt(plan& floor, const Location2& point, const std::function<bool(const platForm&)>& accept)
{
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* candidate = platforms.getAt(i);
        if (candidate != nullptr && accept(*candidate) && candidate->isClosed() && candidate->isInside(point)) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

platForm* platForm::findFloorAt(plan& floor, const Location2& point)
{
    return findClosedPlatformAt(floor, point, [](const platForm&) { return true; });
}

platForm* platForm::findPlatformAt(plan& floor, const Location2& point, bool above)
{
    return findClosedPlatformAt(floor, point, [above](const platForm& p) { return p.isCeiling() == above; });
}
