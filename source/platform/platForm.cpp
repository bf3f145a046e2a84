#include "platform/platForm.h"

#include "document/plan.h"

platForm* platForm::findFloorAt(plan& floor, const Location2& point)
{
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* candidate = platforms.getAt(i);
        if (candidate != nullptr && candidate->isClosed() && candidate->isInside(point)) {
            return candidate;
        }
    }
    return nullptr;
}
