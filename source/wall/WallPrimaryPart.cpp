// Which part stands for a wall, and the wall's default layer by its kind.
#include <vector>

#include "document/genPlanInfo.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallLayerIds.h"

namespace {

// The plan option that shows pony walls by their lower part.
constexpr int kLowerPartOption = 69;
// Flag-word bits that keep a no-locate wall on its kind's layer.
constexpr uint32_t kNoLocateExceptions = (1u << 7) | (1u << 12);

} // namespace

// Settings are tried in a fixed order: a wall outside a plan answers 2, the footing setting comes
// next, then the wall's own display part, and the plan option last.
int Wall::getPrimaryPartKind() const
{
    if (mPlan == nullptr) {
        return 2;
    }
    if (mShowFootingPart != 0) {
        return 3;
    }
    if (mDisplayPart != 0) {
        // A display part of 2 counts only on a pony wall; on any other wall it falls back to 1.
        return mDisplayPart == 2 && isPonyWall() ? 2 : 1;
    }
    genPlanInfo* info = mPlan->getGenInfo();
    return isPonyWall() && info != nullptr && info->hasDisplayOption(kLowerPartOption) ? 2 : 1;
}

// The first matching kind decides, so the order matters: the narrower railing and foundation cases
// must stand before the general ones.
void Wall::getTypeLayerId(LayerID& id) const
{
    if (isInvisible() || isBeam()) {
        id = wall_layers::kInvisible;
    } else if (isAtticWall()) {
        id = wall_layers::kAttic;
    } else if (isRailing() && (mRailingFlags & 0x6000) != 0) {
        id = wall_layers::kFences;
    } else if (isRailing()) {
        id = wall_layers::kRailings;
    } else if (isFoundationWall() && mShowFootingPart != 0) {
        id = wall_layers::kFootings;
    } else if (isFoundationWall()) {
        id = wall_layers::kFoundation;
    } else if (isNoLocate() && (mWallFlags & kNoLocateExceptions) == 0) {
        id = wall_layers::kNoLocate;
    } else {
        id = wall_layers::kNormal;
    }
}

void Wall::getLayerId(LayerID& id) const
{
    // The footing setting overrides the stored layer without changing it.
    id = isFoundationWall() && mShowFootingPart != 0 ? wall_layers::kFootings : mLayerId;
}

void Wall::collectSameSurfaceFaces(const Face& face, std::vector<Face*>& out) const
{
    plan* floor = getFloor();
    plan3D* model = floor != nullptr ? floor->getPlan3D() : nullptr;
    if (model == nullptr) {
        return;
    }
    // Matches are appended without clearing the list. The pointers stay owned by the model, and
    // the given face is among them when the model holds it.
    for (const std::unique_ptr<Face>& candidate : model->getFaces()) {
        if (candidate && candidate->getOwnerObject() == this && candidate->mLayerIndex == face.mLayerIndex &&
            candidate->mKind == face.mKind) {
            out.push_back(candidate.get());
        }
    }
}
