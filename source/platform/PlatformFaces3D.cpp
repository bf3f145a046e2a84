// The floor's platforms in the clean-up of their floor's 3D model.
#include "document/plan.h"
#include "platform/platForm.h"
#include "view3d/plan3D.h"

void plan3D::addPlatformFaces()
{
    if (mPlan == nullptr) {
        return;
    }
    SparsePtrArray<platForm*>& platforms = mPlan->getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        if (platForm* platform = platforms.getAt(i); platform != nullptr) {
            addObjectFaces(*platform);
        }
    }
}
