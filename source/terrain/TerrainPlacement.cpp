// Placing a copied terrain into a floor plan whose document has one already.
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// "Replace the plan's terrain?"
constexpr int kReplaceTerrainQuestion = 272031900;

} // namespace

bool Terrain::canPlaceIn(basePlan* target) const
{
    auto* floor = dynamic_cast<plan*>(target);
    genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    Terrain* existing = info != nullptr ? info->getTerrain() : nullptr;
    if (existing == nullptr || existing == this) {
        return true;
    }
    const int answer =
        getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kReplaceTerrainQuestion, kButtonsYesNo);
    if (answer != kAnswerYes) {
        return false;
    }
    info->setTerrain(nullptr);
    if (basePlan* owner = existing->getBasePlanPtr()) {
        owner->removeObject(existing);
    }
    delete existing;
    return true;
}

} // namespace TerrainSpace
